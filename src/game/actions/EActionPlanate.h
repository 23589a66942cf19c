#pragma once
// EActionPlanate: the wheel loader (vehicle function 100) flattens a
// bulldozable bush. It pushes into it ("bulldoze") with the caterpillar
// sound, raises the loader's dust after one second and, after two, the
// bush loses its Bulldozable flag and, unless the mission keeps it, becomes
// a flattened bush that blocks nothing. Not interruptible. Only a wheel
// loader may own it. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionPlanate : public EAction
{
    VX_ACTION_CLASS("EActionPlanate")

    static constexpr int32_t kWheelLoaderFunction = 100;
    // The first update fails beyond this gap to the bush.
    static constexpr float kReach = 200.0f;
    static constexpr const char16_t* kSound = u"mod:/Audio/FX/Vehicles/caterpillar02.wav";
    static constexpr const char* kFlatModel = "mod:Models/Objects/Bushes/destroyedbush.MODEL";
    static constexpr float kDustDelay = 1.0f;
    static constexpr float kDustHeight = 20.0f;
    static constexpr float kFlattenDelay = 2.0f;
    static constexpr uint32_t kBulldozableFlag = 0x8u;
    static constexpr int32_t kTerrainClass = 10;

    EActionPlanate();

    using EAction::Init;
    // False for a null bush and for an owner that is no wheel loader.
    bool Init(EGenericObject* owner, EGenericObject* bush);
    int32_t Update() override;
    // The owner, the bush (word 0) and the dust flag (word 1).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the bush id, the dust flag, the timer and the
    // first-update flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }
    bool IsDustStarted() const { return mDustStarted != 0; }
    float GetTimer() const { return mTimer; }

private:
    int32_t mTarget = -1;
    int32_t mDustStarted = 0;
    float mTimer = -1.0f;
    bool mFirst = true;
};

template <>
struct EActionPushTraits<EActionPlanate> : EActionPushWithRequiredObject<EActionPlanate>
{
};
