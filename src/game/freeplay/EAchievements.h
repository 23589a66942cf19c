#pragma once
// The player's achievements: 38 entries, numbers 0 to 37, and three
// counters that the freeplay controller keeps for achievements of its own,
// stored in "save:achievements.xml". Every unlock is saved at once. The
// game's start creates and loads it and the game systems' shutdown deletes
// it; an exit holder deletes it at process end when the shutdown did not.
// Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EAchievements : public BLSingleton<EAchievements>
{
public:
    static constexpr uint32_t kCount = 38;
    static constexpr const char16_t* kFile = u"save:achievements.xml";

    struct Entry
    {
        bool mAchieved = false;
        // the first number of the entry's group; -1 until loaded
        int32_t mGroup = -1;
        // "Title_" and "Text_" followed by the entry's element name
        BLString mTitleId;
        BLString mDescriptionId;
    };

    EAchievements() = default;
    virtual ~EAchievements() = default;

    // Reads the file of the path (default "save:achievements.xml"); a file
    // that cannot be read is replaced by a fresh one with the present state.
    // False when even that cannot be read.
    bool Load();
    bool Load(const BLWString& path);
    // Writes the file; nothing before Load has set the path.
    bool Save() const;
    void Shutdown() {}

    // False for numbers above 37.
    bool IsUnlocked(uint32_t number) const { return number < kCount && mEntries[number].mAchieved; }
    // Sets the entry and saves the file; other numbers are ignored.
    void Unlock(uint32_t number);
    // Entry 0 for numbers above 37.
    const Entry& GetEntry(uint32_t number) const { return mEntries[number < kCount ? number : 0]; }
    const BLWString& GetPath() const { return mPath; }

    int32_t mSinglePlayerSolved = 0;
    int32_t mMultiplayerSolved = 0;
    int32_t mClassMask = 0;

private:
    bool Read();

    Entry mEntries[kCount];
    BLWString mPath;
};
