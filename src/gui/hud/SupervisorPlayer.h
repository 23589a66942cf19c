#pragma once
// The supervisor video and voice player and the hint line. Until the HUD's
// windows exist it plays the voices only: a supervisor message's voice
// "lang:Audio/FX/voices/Supervisor/<key>.wav" at once, the hints' voices
// one after the other from Update. It also keeps what the missions hand the
// money displays, the navigator's countdown and the achievement window, so
// that the HUD finds it there. The game's start creates it and the game
// systems' shutdown deletes it; an exit holder deletes it at process end
// when the shutdown did not. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

class SupervisorPlayer : public BLSingleton<SupervisorPlayer>
{
public:
    SupervisorPlayer() = default;
    virtual ~SupervisorPlayer() = default;

    // Installs the missions' HUD hooks and hint display, which reach the
    // instance of the moment (nothing without one), and empties them again.
    static void InstallMissionHooks();
    static void RemoveMissionHooks();
    static bool MissionHooksInstalled();

    // The frame's step: the next queued hint's voice once nothing plays.
    void Update();
    // A hint line: queued; the text identifier may be empty (voice only).
    void ShowHint(const BLWString& textId, const BLWString& voiceFile);
    // A supervisor message: its voice starts at once.
    void Play(const BLWString& key);
    // Stops the message that plays.
    void Suppress();
    // The message's sound handle is 0 or more and the sound still plays.
    bool IsPlaying() const;

    const BLWString& GetCurrentHint() const { return mCurrentHint; }
    size_t GetQueuedHints() const { return mHints.size(); }
    const BLWString& GetLastMessage() const { return mLastMessage; }
    int32_t GetShownBudget() const { return mShownBudget; }
    const BLString& GetCountdownText() const { return mCountdownText; }
    const float* GetCountdownColor() const { return mCountdownColor; }
    int32_t GetAchievementWindowCloses() const { return mAchievementCloses; }
    // The cutscene controller's: the HUD's cutscene flag, the delay of the
    // last release after a cutscene (-1 none yet) and the achievements the
    // window was told to show, in order.
    bool IsHudCutscene() const { return mHudCutscene; }
    float GetResumeDelay() const { return mResumeDelay; }
    const std::deque<int32_t>& GetShownAchievements() const { return mShownAchievements; }

private:
    std::deque<std::pair<BLWString, BLWString>> mHints;
    BLWString mCurrentHint;
    int32_t mHintHandle = -1;
    BLWString mLastMessage;
    // -1 when no message sound plays
    int32_t mSoundHandle = -1;
    int32_t mShownBudget = 0;
    BLString mCountdownText;
    float mCountdownColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mAchievementCloses = 0;
    bool mHudCutscene = false;
    float mResumeDelay = -1.0f;
    std::deque<int32_t> mShownAchievements;
};
