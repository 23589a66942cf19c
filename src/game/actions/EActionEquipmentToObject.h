#pragma once
// EActionEquipmentToObject: a person seems to carry a real object of the
// scene. The equipment model in its hands is hidden and the object follows
// the model's place and turn every update (placed freely, its height the
// model's), with a debug cross drawn at it. It never ends by itself; an
// object that leaves the scene leaves the action running without effect.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionEquipmentToObject : public EAction
{
    VX_ACTION_CLASS("EActionEquipmentToObject")

    // The debug cross: three axis lines of this length, in this colour.
    static constexpr float kCrossLength = 500.0f;

    using EAction::Init;
    // False unless the owner is a person and the object is not null. The
    // object is placed freely at height offset 0.
    bool Init(EGenericObject* owner, EGenericObject* object);
    int32_t Update() override;
    // The owner only.
    void GetInfo(EActionInfo* info) const override;
    // The common part, the step and the object (int32 each); a record cut
    // short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetStep() const { return mStep; }
    int32_t GetObjectId() const { return mObjectId; }
    float GetTimer() const { return mTimer; }

private:
    // saved
    int32_t mStep = 0;
    int32_t mObjectId = -1;
    // not saved
    float mTimer = 0.0f;
};

template <>
struct EActionPushTraits<EActionEquipmentToObject> : EActionPushWithRequiredObject<EActionEquipmentToObject>
{
};
