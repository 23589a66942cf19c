#pragma once
// What the game asks of the in-game interface's command bar above it: the
// HUD installs these at start-up and empties them at shutdown. Until then
// nothing is rebuilt, no command is armed, nothing is under the cursor or
// offered, the clicked position is the "no position" vector, and the check
// of the whole selection lets every command through. Header only.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <vector>

class ECommand;
class EGenericObject;

struct CommandBarHooks
{
    // The command bar rebuilds its entries and their enabled states from
    // the selected units (objects pass 1).
    std::function<void(uint8_t rebuild)> refreshCommandBar;

    // The armed command (null: none); setting null clears it.
    std::function<ECommand*()> armedCommand;
    std::function<void(ECommand* command)> setArmedCommand;
    // The object under the cursor at the screen position (null: none) and
    // the child id of its part that was hit; true when it is a valid target
    // for the armed command.
    std::function<bool(float x, float y, EGenericObject** object, int32_t* childId)> objectUnderCursor;
    // The object under the cursor is one of several selected commandable
    // units.
    std::function<bool()> cursorOnSeveralSelectedUnits;
    // The last clicked world position.
    std::function<kit::Vector()> clickedPosition;
    std::function<void(const kit::Vector& position)> setClickedPosition;
    // Every commandable selected unit accepts the command for the target.
    std::function<bool(ECommand* command, EGenericObject* target, int32_t childId)> canIssueToSelection;
    // The commands offered for what lies under the cursor, in the bar's
    // order, each with its priority.
    struct Offer
    {
        ECommand* mCommand = nullptr;
        int32_t mPriority = 0;
    };
    std::function<std::vector<Offer>(float x, float y)> offeredCommands;
    // The target object the bar shows as hovered, and the object it picked
    // under the cursor (null: none). Without the bar: none.
    std::function<EGenericObject*()> hoveredObject;
    std::function<EGenericObject*()> pickedObject;
};

inline CommandBarHooks& GetCommandBarHooks()
{
    static CommandBarHooks hooks;
    return hooks;
}
