#pragma once
// EActionChopperCrash: a helicopter spirals down to a crash point and
// explodes there. Every step it tilts a little more, spins 12 degrees
// further, moves towards the point by four times its speed and drops by a
// share of that travel that grows with a fall acceleration; it never goes
// below the point's height and explodes once it is within 25 of it.
//
// - All amounts are per step, not scaled by the frame time.
// - The descent ratio is fixed at set-up (the height over the horizontal
//   distance to the point); a point straight below the helicopter falls
//   at the ratio -1 by the travel the speed gives.
// - The fall acceleration is not saved: a loaded crash goes on from 0.1.
// - It cannot fail while its helicopter exists; one without a helicopter
//   (a record whose vehicle has gone) fails at once.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EVehicle;

class EActionChopperCrash : public EAction
{
    VX_ACTION_CLASS("EActionChopperCrash")

    static constexpr float kStartAcceleration = 0.1f;
    // Below this the acceleration grows by kSlowGrowth, above it by
    // kFastGrowth.
    static constexpr float kAccelerationKnee = 1.5f;
    static constexpr float kSlowGrowth = 0.05f;
    static constexpr float kFastGrowth = 0.15f;
    static constexpr float kTiltStep = 2.0f;
    static constexpr float kSpinStep = 12.0f;
    // Travel and drop factors of one step.
    static constexpr float kTravelFactor = 4.0f;
    static constexpr float kDropFactor = 4.0f;
    // Within this above the crash point the helicopter explodes.
    static constexpr float kExplodeHeight = 25.0f;

    using EAction::Init;
    // The owner falls towards the point with the speed; never refuses.
    bool SetUp(EGenericObject* owner, const kit::Vector& crashPoint, float speed);
    int32_t Update() override;
    // The common part, then crash point, rotation, descent ratio, speed,
    // spin, tilt and the vehicle's identifier. Loading looks the vehicle up
    // among the scene's vehicles; a record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    kit::Vector mCrashPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    float mDescentRatio = 0.0f;
    float mSpeed = 0.0f;
    float mSpin = 0.0f;
    float mTilt = 0.0f;
    // not saved: 0.1 after set-up and after loading
    float mAcceleration = kStartAcceleration;
    // the owner as a vehicle; saved as its identifier
    EVehicle* mVehicle = nullptr;
};

template <>
struct EActionPushTraits<EActionChopperCrash> : EActionPushDefaults<EActionChopperCrash>
{
    static bool SetUp(EActionChopperCrash& action, EGenericObject* owner, const kit::Vector& crashPoint,
                      float speed)
    {
        return action.SetUp(owner, crashPoint, speed);
    }
};
