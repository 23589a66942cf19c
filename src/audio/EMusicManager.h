#pragma once
// The music player. A soundtrack is a named set of pieces, each standing for
// an intensity level; the game raises and lowers the music level
// (k7_musiclevel) and the player moves to the piece whose level fits, with
// fades, bridging pieces and synchronised starts. Pieces chain by id, loop,
// return to the piece before an interlude ("prev") or end the music
// ("stop"). Three streaming channels let one piece fade out while another
// fades in.
//
// Soundtracks come from "mod:Audio/Soundtracks/soundtracks.xml". The update
// acts at most every 100 ms of the tick clock; fades advance by the real
// time elapsed. k7_musiclevel belongs to the world settings and is reached by
// name; without it the level reads as 0.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AStream;

// How a level change leaves the playing piece.
enum MusicTransitionMode : int32_t
{
    kMusicFadeStart = 0,      // long fade, the new piece from its start
    kMusicFadeSync = 1,       // long fade, the new piece at the old position
    kMusicShortFadeStart = 2, // short fade, from the start
    kMusicShortFadeSync = 3,  // short fade, at the old position
    kMusicStart = 4,          // everything stops, the new piece at once
};

struct MusicTransition
{
    float mTarget = 0.5f;
    BLWString mFile;
    int32_t mMode = kMusicStart;
};

struct MusicEntry
{
    BLWString mFile;
    float mLevel = 0.5f;
    BLString mId;
    BLString mNext;
    // first transition of each target wins
    std::map<float, MusicTransition> mTransitions;
};

struct MusicSoundtrack
{
    BLString mName;
    // in file order; the pieces keep their addresses while the soundtrack
    // lives, the channels point at them
    std::vector<std::unique_ptr<MusicEntry>> mEntries;
};

class EMusicManager : public BLSingleton<EMusicManager>
{
public:
    static constexpr int32_t kChannelCount = 3;
    static constexpr uint32_t kUpdateIntervalMs = 100;
    static constexpr int32_t kSilence = -10000;

    enum ChannelState : int32_t
    {
        kIdle = 0,
        kFadeInLong = 1,
        kFadeInShort = 2,
        kPlaying = 3,
        kPaused = 4,
        kFadeOutLong = 5,
        kFadeOutShort = 6,
    };

    struct MusicChannel
    {
        AStream* mStream = nullptr;
        const MusicEntry* mEntry = nullptr;
        int32_t mState = kIdle;
        int32_t mSavedState = kIdle;
        float mVolume = 0.0f;
    };

    // The milliseconds clock of the update; the system's tick count unless
    // a test steps its own.
    using Clock = uint32_t (*)();

    EMusicManager();
    virtual ~EMusicManager();
    EMusicManager(const EMusicManager&) = delete;
    EMusicManager& operator=(const EMusicManager&) = delete;

    // 2500 x ln(1.7182819 v + 1) - 2500, truncated toward zero.
    static int32_t FadeToMillibel(float volume);

    void LoadSoundtracks();
    // Stops the music first: the channels and the bridge refer to the
    // pieces that are freed.
    void ReloadSoundtracks();
    void PlaySoundtrack(const BLString& name, float level, bool noLoop);
    // Sets k7_musiclevel; the next update acts on it.
    static void SetMusicLevel(float level);
    bool Update();
    void StopAll();
    void PauseAll();
    void ResumeAll();
    float GetRemainingTime() const;
    BLString GetCurrentSoundtrackName() const;
    const MusicEntry* FindEntryForLevel(const MusicSoundtrack* soundtrack) const;
    const MusicEntry* FindEntryForLevelInAll() const;
    const MusicSoundtrack* FindSoundtrack(const BLString& name) const;

    bool IsPaused() const { return mPaused; }
    float GetLevel() const { return mLevel; }
    int32_t GetCurrentChannel() const { return mCurrentChannel; }
    const MusicChannel& GetChannel(int32_t index) const { return mMusicChannels[index]; }
    int32_t GetSoundtrackCount() const { return static_cast<int32_t>(mSoundtracks.size()); }
    const BLString& GetReturnId() const { return mReturnId; }
    void SetClock(Clock clock) { mClock = clock; }

    // What the callers asked for, kept for the record: the number of stops
    // and the last soundtrack name given to PlaySoundtrack.
    int32_t GetStopCount() const { return mStops; }
    const BLString& GetRequestedTrack() const { return mRequestedTrack; }

private:
    static float MusicLevelSetting();
    static float MusicVolume();
    // Stops and releases the channel's stream; the channel becomes idle.
    void ReleaseChannel(MusicChannel& channel);
    void ApplyMusicVolume(float volume);
    const MusicEntry* FindEntryById(const BLString& id) const;
    // The piece that follows the channel's piece ("prev" goes back).
    BLString NextOf(const MusicEntry& entry) const;
    void StartChained(int32_t index, const MusicEntry& entry, int32_t millibel);
    void HandOverFromBridge(int32_t bridgeChannel, const BLString& next);
    void ChangeLevel(float level, int32_t millibel);
    void NoteReturn(const MusicEntry& entry);

    std::vector<std::unique_ptr<MusicSoundtrack>> mSoundtracks;
    const MusicSoundtrack* mCurrentSoundtrack = nullptr;
    MusicChannel mMusicChannels[kChannelCount];
    float mLevel = 0.0f;
    int32_t mCurrentChannel = 0;
    MusicEntry mBridge;
    bool mPaused = false;
    int32_t mLastMusicMillibel = 0;
    float mLastMusicVolume = -1.0f;
    BLString mReturnId;
    uint32_t mLastUpdate = 0;
    bool mUpdatedOnce = false;
    Clock mClock = nullptr;

    int32_t mStops = 0;
    BLString mRequestedTrack;
};
