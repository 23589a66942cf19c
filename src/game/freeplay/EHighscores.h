#pragma once
// Top-ten lists of results: one list per freeplay mode, player count and
// map or modification (EHighscores), one per campaign mission
// (ECampaignHighscores, ECampaignHighscores.h). Both keep their entries in
// a HighscoreTable: the order (higher score first, the older of two equal
// scores first), insertion, the ten-entry limit, the "entry%02d" files and
// the online ranking text are one code.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>
#include <vector>

// One result. The campaign's lists also keep the efficiency in percent and
// the medal; the freeplay lists leave them 0.
struct EHighscoreEntry
{
    // Place in the list, from 1.
    int32_t mRank = 0;
    BLWString mName;
    int32_t mScore = 0;
    float mScorePercent = 0.0f;
    int32_t mMedal = 0;
    int32_t mPlayTimeSeconds = 0;
    // Local date and time of the result, 100 ns steps since 1601.
    BLFileTime mDate = 0;

    // "h:mm:ss", the hours not limited.
    void FormatPlayTime(BLWString& out) const;
    // "day.month.year" without leading zeros.
    void FormatDate(BLWString& out) const;
};

// The current local date and time as a file time; tests set their own.
using HighscoreClock = std::function<BLFileTime()>;
void SetHighscoreClock(HighscoreClock clock);
BLFileTime HighscoreNow();

class HighscoreTable
{
public:
    static constexpr int32_t kMaxEntries = 10;

    // What a file's entries carry besides name, score, play time and date.
    enum class Form
    {
        Freeplay,
        Campaign, // "scoreperc" and "medal" as well
    };

    explicit HighscoreTable(Form form) : mForm(form) {}

    void Clear() { mEntries.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    const EHighscoreEntry& GetEntry(int32_t index) const { return mEntries[static_cast<size_t>(index)]; }
    void AppendEntry(const EHighscoreEntry& entry) { mEntries.push_back(entry); }

    // Reads "entry00", "entry01" ... below the root, in file order and
    // unsorted, until one is missing or lacks an attribute, at most ten.
    // False when the file cannot be read or has no root.
    bool Read(const BLWString& path);
    // Writes the root "highscores" and one element per entry, replacing the
    // file.
    bool Write(const BLWString& path) const;

    // Appends the entry dated now, sorts, keeps ten and numbers them; the
    // rank of the last entry with the new date, 0 when it was dropped.
    int32_t Insert(EHighscoreEntry entry);
    // Fewer than ten entries, or above the last one's score.
    bool Qualifies(int32_t score) const;
    // Groups "{rank,name,score,playtime,date}" of an online ranking reply,
    // at most ten; false for an empty text (the list untouched) or a group
    // with fewer than four commas (the groups before it stay).
    bool ParseRankingText(const char* text);

private:
    Form mForm;
    std::vector<EHighscoreEntry> mEntries;
};

// The path component a modification's name gives below "save:"; false for a
// name that would leave its folder ("/", "\", ":" or "..").
bool IsSafeModFolderName(const BLString& name);

class EHighscores
{
public:
    EHighscores() = default;

    // Empties the list and reads the file of the freeplay sub-mode (0 and 3
    // endless, 1 and 4 challenge), the match's player count and the map
    // number, or of the active modification; other sub-modes read nothing
    // and keep the file name.
    void Load(int32_t subMode, int32_t playerCount, int32_t mapNumber);
    // Nothing without a file name.
    void Save() const;
    int32_t Insert(const BLWString& name, int32_t score, int32_t playTimeSeconds);
    bool IsHighScore(int32_t score) const { return mTable.Qualifies(score); }
    bool ParseOnlineList(const char* text) { return mTable.ParseRankingText(text); }
    int32_t GetCount() const { return mTable.GetCount(); }
    const EHighscoreEntry& GetEntry(int32_t index) const { return mTable.GetEntry(index); }
    const BLWString& GetFileName() const { return mFileName; }

    // The file name for the sub-mode, player count and map number under the
    // modification (empty: none); empty for sub-modes without a list and
    // for a modification name that is no safe folder name.
    static BLWString FileNameFor(int32_t subMode, int32_t playerCount, int32_t mapNumber,
                                 const BLString& mod);

private:
    HighscoreTable mTable{HighscoreTable::Form::Freeplay};
    BLWString mFileName;
};
