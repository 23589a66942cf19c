#pragma once
// EActionWaterOn and EActionWaterOff: turn the water of a police water
// thrower (function type 18) on or off in one update. A vehicle without the
// thrower fails (2). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

// Sets the water-on flag of the owner's thrower: 1, or 2 without one.
int32_t SwitchThrowerWater(EGenericObject* owner, bool on);

class EActionWaterOn : public EAction
{
    VX_ACTION_CLASS("EActionWaterOn")

    static constexpr int32_t kWaterThrowerFunction = 18;

    int32_t Update() override { return SwitchThrowerWater(mOwner, true); }
};

class EActionWaterOff : public EAction
{
    VX_ACTION_CLASS("EActionWaterOff")

    int32_t Update() override { return SwitchThrowerWater(mOwner, false); }
};
