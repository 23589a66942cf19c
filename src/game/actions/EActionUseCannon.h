#pragma once
// EActionUseCannon: the firefighter in the turntable ladder's basket mans
// its water cannon: he holds it ("holdobj2", looping) and the cannon counts
// as manned. The update then fails on purpose (2), so that the list aborts
// and empties and the person stays at the cannon. Without a ladder vehicle
// (the person is not in a basket) it ends (1). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionUseCannon : public EAction
{
    VX_ACTION_CLASS("EActionUseCannon")

    int32_t Update() override;
};
