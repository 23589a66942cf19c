#pragma once
// EActionPush: a person gives an object under physics simulation one push
// away from himself. It fails (2) when the object is missing or not nearer
// than 100; an object that physics does not drive is left alone and the
// action ends (1). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionPush : public EAction
{
    VX_ACTION_CLASS("EActionPush")

    static constexpr float kReach = 100.0f;
    static constexpr float kDefaultForce = 200.0f;
    // From this archive version on the record carries the force.
    static constexpr int32_t kForceVersion = 262;

    using EAction::Init;
    // Refuses a null target and an owner that is no person.
    bool Init(EGenericObject* owner, EGenericObject* target, float force = kDefaultForce);
    int32_t Update() override;
    // The owner and the target (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the target (int32) and the force (float; archives
    // before 262 carry none: nothing written, 200 read).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTarget() const { return mTarget; }
    float GetForce() const { return mForce; }

private:
    // saved
    int32_t mTarget = -1;
    float mForce = kDefaultForce;
};

template <>
struct EActionPushTraits<EActionPush> : EActionPushWithRequiredObject<EActionPush>
{
};
