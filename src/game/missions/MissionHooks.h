#pragma once
// What the mission classes ask of the HUD above them: the supervisor
// player, the money displays, the navigator's countdown and the
// achievement window. The HUD installs these at start-up and empties them
// at shutdown; until then (and in tests without doubles) messages go
// nowhere and the supervisor plays nothing. The hint display is installed
// through EMission::SetHintDisplay. Header only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct MissionHooks
{
    // The supervisor player plays the named message.
    std::function<void(const BLWString&)> playSupervisorMessage;
    // The supervisor player stops what it was told to play.
    std::function<void()> suppressSupervisor;
    // The supervisor player holds a sound that still plays.
    std::function<bool()> isSupervisorPlaying;
    // The open money displays show the budget.
    std::function<void(int32_t)> refreshMoney;
    // The navigator's countdown text and its colour (red, green, blue,
    // alpha); without a navigator nothing.
    std::function<void(const BLString&)> setCountdownText;
    std::function<void(float, float, float, float)> setCountdownColor;
    // A new mission: the HUD's mission dialog is reset and the achievement
    // window closed.
    std::function<void()> resetHudDialog;
    std::function<void()> closeAchievementWindow;
    // A new mission takes the derrick's progress window off the screen.
    std::function<void()> detachDerrickWindow;
    // The cutscene controller: the HUD's cutscene flag, the supervisor
    // player's release after a delay in seconds, and the achievement window
    // showing a newly unlocked achievement.
    std::function<void(bool)> setHudCutscene;
    std::function<void(float)> resumeSupervisor;
    std::function<void(int32_t)> showAchievement;
    // The achievement window still shows an achievement (busy); a mission
    // waits for it before it ends.
    std::function<bool()> isAchievementShowing;
};

inline MissionHooks& GetMissionHooks()
{
    static MissionHooks hooks;
    return hooks;
}
