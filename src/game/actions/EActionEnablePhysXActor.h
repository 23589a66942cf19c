#pragma once
// EActionEnablePhysXActor: hands a person over to its physics simulation
// (the person's own EnablePhysics) in one step; any other owner is left
// alone. Set up with the owner only; never refuses. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionEnablePhysXActor : public EAction
{
    VX_ACTION_CLASS("EActionEnablePhysXActor")

    int32_t Update() override;
};
