#pragma once
// EActionMoveToPoint: glides the owner in a straight line to a point while
// turning it to a rotation and blending its speed value, without the route
// finder. Missions and the object interface use it for staged moves.
//
// The start (position, rotation, speed value) is taken at the first Update.
// Each Update the owner steps along the start-to-target direction by the
// blended speed value: a distance per tick, not scaled by the tick time.
// The progress t is elapsed / duration when a duration above 0 is given
// (the tick reaching the duration is followed by one more step at t = 1),
// otherwise the distance covered / the path length measured before the
// step; t is not clamped. When the move ends the target speed becomes the
// owner's speed value. A target at the start position (path length 0)
// hands over the target speed and ends at once.
//
// Pushed even while the owner's physics runs. Never refuses, never fails.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionMoveToPoint : public EAction
{
    VX_ACTION_CLASS("EActionMoveToPoint")

    using EAction::Init;
    // The rotation is the end orientation (row by row, as every rotation
    // matrix); a duration of 0 or less moves by distance. Never refuses.
    bool Init(EGenericObject* owner, const kit::Vector& target, const kit::Matrix3& rotation,
              float targetSpeed, float duration);
    int32_t Update() override;
    // The owner and, in word 0, the target speed.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then start position, start rotation, target
    // position, target rotation, start speed, target speed, path length,
    // direction, first update pending, duration and elapsed. Positions
    // travel without their fourth component; rotations as four floats
    // (x, y, z, w).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The orientation between two rotations at t: the shorter arc, plain
    // weights 1 - t and t once the cosine between them reaches 0.9999, the
    // quaternion left unnormalised and the matrix's columns scaled to unit
    // length instead. t may lie outside 0..1.
    static kit::Matrix3 Interpolate(const kit::Quaternion& from, const kit::Quaternion& to, float t);

    const kit::Vector& GetTarget() const { return mTarget; }
    const kit::Quaternion& GetTargetRotation() const { return mTargetRotation; }
    const kit::Vector& GetStart() const { return mStart; }
    const kit::Quaternion& GetStartRotation() const { return mStartRotation; }
    const kit::Vector& GetDirection() const { return mDirection; }
    float GetTargetSpeed() const { return mTargetSpeed; }
    float GetStartSpeed() const { return mStartSpeed; }
    float GetPathLength() const { return mPathLength; }
    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    bool IsFirstUpdatePending() const { return mFirstUpdate; }

private:
    // Takes the start values from the owner.
    void Begin();
    // The class's own fields of the saved state; reading leaves them as they
    // were when the record is cut short.
    void WriteFields(EArchive* archive) const;
    bool ReadFields(EArchive* archive);

    // saved
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mTargetRotation;
    kit::Vector mStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mStartRotation;
    kit::Vector mDirection{0.0f, 0.0f, 0.0f, 1.0f};
    float mTargetSpeed = 0.0f;
    float mStartSpeed = 0.0f;
    float mPathLength = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mFirstUpdate = true;
};
