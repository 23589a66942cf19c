#pragma once
// EActionDroneFlyUp: a drone starts its rotors and climbs straight up to its
// cruising height above the ground, after which it takes orders again.
//
// - States: 0 starts the rotors ("start"), 1 waits for that animation and
//   then plays "fly", 2 climbs, 3 ends (placement mode 6, commandable).
// - While it climbs the drone is out of the scene grid and at free height.
// - The climb per step is 16 for the fire drone (type 411), 8 for others,
//   eased in to 5 % at the start while the drone has risen less than the
//   minimum climb (300 / 150); it stops exactly at the cruising height
//   (1000 / 400 above the ground under the drone).
// - All amounts are per step, not scaled by the frame time.
// - The large-drone flag is not saved; set-up and loading take it from the
//   owner's equipment.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionDroneFlyUp : public EAction
{
    VX_ACTION_CLASS("EActionDroneFlyUp")

    static constexpr uint32_t kStateStart = 0;
    static constexpr uint32_t kStateWaitForStart = 1;
    static constexpr uint32_t kStateClimb = 2;
    static constexpr uint32_t kStateDone = 3;
    static constexpr int32_t kLargeDroneType = 411;
    // large drone / other drone
    static constexpr float kMinClimbLarge = 300.0f;
    static constexpr float kMinClimbSmall = 150.0f;
    static constexpr float kCruiseLarge = 1000.0f;
    static constexpr float kCruiseSmall = 400.0f;
    static constexpr float kClimbLarge = 16.0f;
    static constexpr float kClimbSmall = 8.0f;
    // The eased climb starts at this share of the climb per step.
    static constexpr float kEaseStart = 0.05f;

    // False unless the owner is a vehicle with equipment.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The common part, then state, start height and time; loading takes the
    // large-drone flag from the owner again. A record cut short, or one with
    // a state beyond 3, changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetMinClimb() const { return mLargeDrone ? kMinClimbLarge : kMinClimbSmall; }
    float GetCruiseHeight() const { return mLargeDrone ? kCruiseLarge : kCruiseSmall; }
    float GetClimbStep() const { return mLargeDrone ? kClimbLarge : kClimbSmall; }

    // saved
    uint32_t mState = kStateStart;
    float mStartHeight = 0.0f;
    float mTime = 0.0f;
    // not saved: taken from the owner's equipment
    bool mLargeDrone = false;

private:
    // One step of the climb.
    void Climb();
    void TakeDroneKind();
};

template <>
struct EActionPushTraits<EActionDroneFlyUp> : EActionPushDefaults<EActionDroneFlyUp>
{
};
