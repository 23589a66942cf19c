#pragma once
// The straight slide that carries a transporter's dummy between the truck
// and the ground: a small motion record that moves an object in a line to
// a target pose, turning it on the way. Start stores the target; the first
// Step takes the object's pose as the start; every later Step moves it by
// a step length that grows from the object's speed value at the start to
// the end speed with the progress (a step per call, not per second), until
// it has passed the target. Main thread only.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

class EGenericObject;

class EVFLoadingRamp : public ISerializable
{
public:
    // A target closer than this to the start ends the motion at once.
    static constexpr float kMinDistance = 0.001f;

    EVFLoadingRamp() = default;
    ~EVFLoadingRamp() override = default;

    // Start position and rotation, target position and rotation, start and
    // end speed, distance, direction, the pending flag, duration and time
    // run so far.
    bool SerializeTo(EArchive* archive) override;
    // Nothing changes when the record cannot be read whole.
    bool SerializeFrom(EArchive* archive) override;

    // A new motion to the pose; a duration of 0 measures progress by
    // distance.
    void Start(const kit::Vector& position, const kit::Matrix3& rotation, float endSpeed, float duration);
    // One step of the object; true while the motion runs, false once it has
    // ended (the object's speed value is then the end speed, unless the
    // target lay at the start).
    bool Step(EGenericObject* object);

    kit::Vector mTargetPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mTargetRotation;
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mStartRotation;
    kit::Vector mDirection{0.0f, 0.0f, 0.0f, 0.0f};
    float mEndSpeed = 0.0f;
    float mStartSpeed = 0.0f;
    float mDistance = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mPending = false;
};
