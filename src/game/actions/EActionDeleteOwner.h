#pragma once
// EActionDeleteOwner: takes its owner out of the world in its first step.
// It answers 3: the list reports it finished and deletes it, then the owner
// hides itself and is removed. Set up with the owner only; never refuses.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionDeleteOwner : public EAction
{
    VX_ACTION_CLASS("EActionDeleteOwner")

    int32_t Update() override { return kActionDoneRemoveOwner; }
};
