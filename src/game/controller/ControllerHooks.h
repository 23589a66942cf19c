#pragma once
// What the game controller asks of the layers above it: the in-game
// interface installs these at start-up and empties them at shutdown. Until
// then the turn display is not refreshed and no command position is
// reported. Header only.

#include "platform/kit/KitMath.h"

#include <functional>

struct ControllerHooks
{
    // The HUD's turn display shows the new active player.
    std::function<void()> refreshTurnDisplay;
    // The HUD command bar's current target position; false when there is
    // none.
    std::function<bool(kit::Vector* position)> commandTargetPosition;
    // Whether the acting player's first selected unit is preparing to aim;
    // answered by the selection and the unit's current action.
    std::function<bool()> actingUnitPreparesAim;
};

inline ControllerHooks& GetControllerHooks()
{
    static ControllerHooks hooks;
    return hooks;
}
