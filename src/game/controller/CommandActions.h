#pragma once
// What the game controller's order handling asks of the units' action
// lists: whether a unit is free for a new order, and the action that runs
// a named command of a vehicle. The action framework installs it at
// start-up and removes it at shutdown; until then no unit is free for such
// an order. Main thread only.

#include <cstdint>

class EAction;
class EGenericObject;

class ICommandActions
{
public:
    virtual ~ICommandActions() = default;

    // Not blocked from orders, and its current action, if any, can be
    // interrupted.
    virtual bool IsFreeForOrders(EGenericObject* unit) = 0;
    // Inserts the action that runs the named command of the unit with the
    // insert mode (4: abort all, clear, append) and initialises it; answers
    // it (owned by the unit's list), or null when the initialisation failed
    // and the action was removed again. The caller writes the action record.
    virtual EAction* InsertExecuteCommand(EGenericObject* unit, const char* command, int32_t mode) = 0;
};

// The installed action side; null clears it.
void SetCommandActions(ICommandActions* actions);
ICommandActions* GetCommandActions();
