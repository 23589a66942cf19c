#pragma once
// EActionExamineVehicle: a one-update check that the unit stands within 50
// (gap) of an intact vehicle: 1 when it does, 2 (failed) at a missing or
// destroyed vehicle or further away. Its result reaches the mission through
// the action hooks. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVehicle;
struct EActionInfo;

class EActionExamineVehicle : public EAction
{
    VX_ACTION_CLASS("EActionExamineVehicle")

    static constexpr float kMaxGap = 50.0f;

    using EAction::Init;
    // False for a missing vehicle; else stores its identifier; true.
    bool Init(EGenericObject* owner, EVehicle* vehicle);
    int32_t Update() override;
    // The owner and the vehicle (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }

private:
    // saved
    int32_t mTarget = 0;
};

template <>
struct EActionPushTraits<EActionExamineVehicle> : EActionPushDefaults<EActionExamineVehicle>
{
    static bool Accepts(const EVehicle* vehicle) { return vehicle != nullptr; }
};
