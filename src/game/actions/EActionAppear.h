#pragma once
// EActionAppear: raises its owner out of the ground. Each step the owner's
// height offset rises by the tick's seconds x the speed, up to the ground
// height under it (probed from 32000); the owner keeps its x, y and
// rotation, and its speed value is the step / (tick seconds x 50). At the
// ground a person or vehicle goes back to its own placement (mode 6), the
// speed value becomes 0 and the action is done; an owner already at or
// above the ground gets there in its first step. Never refuses. Main
// thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionAppear : public EAction
{
    VX_ACTION_CLASS("EActionAppear")

    // The height from which the ground under the owner is probed.
    static constexpr float kProbeHeight = 32000.0f;

    using EAction::Init;
    // The rising speed in units per second.
    bool Init(EGenericObject* owner, float speed);
    int32_t Update() override;
    // The owner and, in word 0, the speed.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the speed.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetSpeed() const { return mSpeed; }

private:
    // saved
    float mSpeed = 0.0f;
};
