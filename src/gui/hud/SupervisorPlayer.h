#pragma once
// The supervisor player: it queues the two kinds of spoken messages, the
// supervisor's videos (shown in the supervisor window at the right edge of
// the screen) and the hints (a voice with a text line), plays one at a
// time, writes each shown line into the message ticker and the objectives
// window, and sends the supervisor's videos to the clients of a network
// game. Hints overtake waiting supervisor messages but keep their order
// among themselves; while a cut-scene runs a hint is shown at once through
// the tutorial instruction.
//
// It also keeps what the missions hand the money displays, the navigator's
// countdown and the achievement window until those windows take them. The
// game's start creates it and the game systems' shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class SupervisorPlayer : public BLSingleton<SupervisorPlayer>
{
public:
    enum Kind : int32_t
    {
        kHint = 0,
        kSupervisor = 1,
        kEvent = 2,
    };
    struct Message
    {
        int32_t kind = kHint;
        BLWString textId;
        BLWString speech;
        BLWString video;
        BLString eventName;
        uint8_t eventState = 0;
    };

    // The seconds before the next message after a cut-scene.
    static constexpr float kDelayAfterCutscene = 3.0f;

    SupervisorPlayer() = default;
    virtual ~SupervisorPlayer() = default;

    // Installs the missions' HUD hooks and hint display, which reach the
    // instance of the moment (nothing without one), and empties them again.
    static void InstallMissionHooks();
    static void RemoveMissionHooks();
    static bool MissionHooksInstalled();

    // The frame's step: the next queued message once nothing plays.
    void Update();
    // A supervisor message by name: its video "lang:Supervisor/<name>.ogv"
    // and voice "lang:Audio/FX/voices/Supervisor/<name>.wav"; the name is
    // also its text id. Nothing for an empty name.
    void Play(const BLWString& name);
    // The same without a text line.
    void PlayWithoutText(const BLWString& name);
    // A hint: queued in front of the first waiting supervisor message, or,
    // while a cut-scene runs, shown and spoken at once.
    void PlayHint(const BLWString& textId, const BLWString& speech);
    // Shows the video in the supervisor window; without a localised video
    // the voice plays over one of the international clips. The host of a
    // network game sends the video to its clients.
    void ShowVideo(const BLWString& video, const BLWString& speech);
    // Drops every queued message, stops the voice and the video and closes
    // the window.
    void Clear();
    // Pause (the paused flag, the window's video paused) and resume after
    // `delay` seconds.
    void Suppress();
    void Resume(float delay);

    // A hint voice plays, or the supervisor window plays a video.
    bool IsPlaying() const;
    // Messages wait in the queue.
    bool IsBusy() const { return !mQueue.empty(); }
    bool IsPaused() const { return mPaused; }
    float GetDelay() const { return mDelay; }
    int32_t GetCurrentSpeech() const { return mCurrentSpeech; }
    const std::deque<Message>& GetQueue() const { return mQueue; }

    const BLWString& GetCurrentHint() const { return mCurrentHint; }
    size_t GetQueuedHints() const;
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
    void Queue(const BLWString& name, const BLWString& textId);
    void ShowHintNow(const BLWString& textId, const BLWString& speech);

    std::deque<Message> mQueue;
    // -1 when no hint voice plays
    int32_t mCurrentSpeech = -1;
    bool mPaused = false;
    float mDelay = 0.0f;

    BLWString mCurrentHint;
    BLWString mLastMessage;
    int32_t mShownBudget = 0;
    BLString mCountdownText;
    float mCountdownColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mAchievementCloses = 0;
    bool mHudCutscene = false;
    float mResumeDelay = -1.0f;
    std::deque<int32_t> mShownAchievements;
};
