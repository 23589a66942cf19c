#pragma once
// EActionStopUseCannon: the firefighter in the turntable ladder's basket
// leaves its water cannon: idle animation, the cannon no longer manned and
// back in its rest rotation, the person turned as the cannon part. The
// update then fails on purpose (2), which empties the person's list.
// Without a ladder vehicle it ends (1). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionStopUseCannon : public EAction
{
    VX_ACTION_CLASS("EActionStopUseCannon")

    int32_t Update() override;
};
