#pragma once
// EActionRotateTarget: a script turns another object by Euler angles spread
// over a time, a share of the angles each tick.
//
// - The set-up refuses a missing target or a duration of 0 or less.
// - Each Update applies the tick's share (the tick time over the duration;
//   the last tick only what remains) on top of the target's rotation; the
//   Update after the last share ends the action. One never set up (made by
//   the class factory) ends at once.
// - A target that has gone fails the action.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionRotateTarget : public EAction
{
    VX_ACTION_CLASS("EActionRotateTarget")

    // What remains once the last share is applied.
    static constexpr float kFinished = -0.1f;

    using EAction::Init;
    // The angles in degrees; each share goes to the kit's Euler conversion
    // as (second, first, third).
    bool SetUp(EGenericObject* owner, EGenericObject* target, float first, float second, float third,
               float duration);
    int32_t Update() override;
    // The owner and, in word 0, the target object.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target object, duration, remaining and the
    // three angles.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    float GetDuration() const { return mDuration; }
    float GetRemaining() const { return mRemaining; }

private:
    // saved
    int32_t mTargetId = -1;
    float mDuration = 0.0f;
    float mRemaining = kFinished;
    float mAngles[3] = {0.0f, 0.0f, 0.0f};
};

template <>
struct EActionPushTraits<EActionRotateTarget> : EActionPushDefaults<EActionRotateTarget>
{
    static bool SetUp(EActionRotateTarget& action, EGenericObject* owner, EGenericObject* target, float first,
                      float second, float third, float duration)
    {
        return action.SetUp(owner, target, first, second, third, duration);
    }
};
