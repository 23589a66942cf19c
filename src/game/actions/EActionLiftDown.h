#pragma once
// EActionLiftDown: moves its owner (a lift platform, any generic object)
// straight up or down to a target height at a speed, and carries along
// every object and person standing on it.
//
// Each step: step = tick seconds x speed; the current height is the
// owner's z, or its height offset at free height (placement 0); the new
// height goes by the step towards the target and stops exactly at it. The
// riders are the objects and persons (type mask 18) whose grid cells touch
// the owner's box grown by 10 and whose test point (position, z replaced
// by the height offset at free height) lies inside the owner's box in x, y
// and z; each is moved by the same height change, keeping its rotation.
// The riders are taken from a copy of the grid's result list, since moving
// one re-places it and may query the grid again. Then the owner moves.
// Done on reaching the target (speed value 0); running otherwise (speed
// value step / (tick seconds x 50)). Never refuses. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionLiftDown : public EAction
{
    VX_ACTION_CLASS("EActionLiftDown")

    // How far around the owner's box riders are looked for.
    static constexpr float kRiderMargin = 10.0f;
    // Objects and persons.
    static constexpr int32_t kRiderTypes = 18;

    using EAction::Init;
    // down: true moves down towards the target, false up.
    bool Init(EGenericObject* owner, float targetHeight, float speed, int32_t down);
    int32_t Update() override;
    // The owner and, in word 0, the speed.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then speed, target height and the down flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetSpeed() const { return mSpeed; }
    float GetTargetHeight() const { return mTargetHeight; }
    bool IsDown() const { return mDown; }

private:
    // Moves the riders on the owner by delta in height.
    void CarryRiders(float delta);

    // saved
    float mSpeed = 0.0f;
    float mTargetHeight = 0.0f;
    bool mDown = false;
};
