#pragma once
// EActionPrepareAim: a unit raises its weapon and aims. The least form so
// far holds its stage (2 is the aiming stage) for the aim marker's test;
// the police actions' code grows it in place. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionPrepareAim : public EAction
{
    VX_ACTION_CLASS("EActionPrepareAim")

    static constexpr int32_t kAimingStage = 2;

    int32_t Update() override { return kActionRunning; }
    // In the aiming stage while the owner is selected by anyone.
    bool IsAiming() const;
    void SetStage(int32_t stage) { mStage = stage; }
    int32_t GetStage() const { return mStage; }

private:
    int32_t mStage = 0;
};
