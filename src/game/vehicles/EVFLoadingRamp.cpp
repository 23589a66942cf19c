// The transporters' slide: a straight motion to a target pose.

#include "game/vehicles/EVFLoadingRamp.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/world/SaveRecordIO.h"

#include <cmath>

namespace
{

// The rotation made orthonormal again after the interpolation (columns
// by Gram-Schmidt, the third their cross product).
kit::Matrix3 Orthonormalized(const kit::Matrix3& rotation)
{
    // The first column must have unit length before it is used in the projection. With x = (1, 0,
    // 0) and y = (0.1, 1, 0) the dot product is 0.1, and y becomes (0, 1, 0).
    kit::Vector x = rotation.Column(0).Normalized();
    kit::Vector y = rotation.Column(1);
    y = (y - x * x.Dot(y)).Normalized();
    const kit::Vector z = x.Cross(y);
    return kit::Matrix3::FromColumns(x, y, z);
}

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

void EVFLoadingRamp::Start(const kit::Vector& position, const kit::Matrix3& rotation, float endSpeed,
                           float duration)
{
    mTargetPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mTargetRotation = kit::Quaternion::FromMatrix(rotation);
    mEndSpeed = endSpeed;
    mDuration = duration;
    // The object is not known here, so the first Step takes its pose and speed as the start.
    // Calling Start during a motion therefore begins a new one from wherever the object then is.
    mPending = true;
    mElapsed = 0.0f;
}

bool EVFLoadingRamp::Step(EGenericObject* object)
{
    if (object == nullptr)
        return false;
    if (mPending)
    {
        mPending = false;
        object->Show();
        mStartPosition = object->GetPosition();
        mStartPosition.w = 1.0f;
        mStartRotation = kit::Quaternion::FromMatrix(object->GetRotation());
        mStartSpeed = object->GetMoveSpeed();
        const kit::Vector d = mTargetPosition - mStartPosition;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Leaves before the divisions below, which need a length above zero. The object's speed
        // value is not touched on this path.
        if (length < kMinDistance)
            return false;
        mDistance = length;
        mDirection = kit::Vector(d.x / length, d.y / length, d.z / length, 0.0f);
    }

    // Measured before this call moves the object, so passing the target is noticed one call later.
    float covered = Distance(object->GetPosition(), mStartPosition);
    float t = 0.0f;
    if (mDuration > 0.0f)
    {
        // A timed motion ends at whichever comes first: the time running out or the distance being
        // passed.
        if (mElapsed < mDuration)
        {
            mElapsed += TickSeconds();
            t = mElapsed / mDuration;
        }
        else
        {
            t = 1.0f;
            // One more than the whole distance makes the end test below true, wherever the object
            // is.
            covered = mDistance + 1.0f;
        }
    }
    else
        t = mDistance > 0.0f ? covered / mDistance : 1.0f;

    object->Show();
    // With a start speed of 0.1, an end speed of 0.5 and half the way done, the step is 0.3 in
    // this call.
    const float step = mStartSpeed + (mEndSpeed - mStartSpeed) * t;
    // The step is added to the current position and the object is not set onto the target at the
    // end, so it can stop slightly past it.
    const kit::Vector& at = object->GetPosition();
    kit::Vector position(at.x + mDirection.x * step, at.y + mDirection.y * step, at.z + mDirection.z * step,
                         1.0f);
    // Turns from the stored start rotation each time, not from the object's present one, so errors
    // do not add up over the steps.
    const kit::Matrix3 rotation =
        Orthonormalized(kit::Quaternion::Slerp(mStartRotation, mTargetRotation, t).ToMatrix());
    if (object->GetPlacement() == EGenericObject::kPlacementFree)
        object->SetHeightOffset(position.z);
    object->MoveTo(position, rotation, true);

    // The last call has already moved the object. Exactly on the target is not yet past it, so the
    // motion then runs on for another step.
    if (covered > mDistance)
    {
        object->SetMoveSpeed(mEndSpeed);
        return false;
    }
    return true;
}

bool EVFLoadingRamp::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The fields carry no names in the record: SerializeFrom must read them in exactly this order.
    saverecord::WriteVector(archive, mStartPosition);
    saverecord::WriteQuaternion(archive, mStartRotation);
    saverecord::WriteVector(archive, mTargetPosition);
    saverecord::WriteQuaternion(archive, mTargetRotation);
    archive->WriteFloat(mStartSpeed);
    archive->WriteFloat(mEndSpeed);
    archive->WriteFloat(mDistance);
    saverecord::WriteVector(archive, mDirection);
    archive->WriteBool(mPending);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
    return true;
}

bool EVFLoadingRamp::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    EVFLoadingRamp r;
    saverecord::Reader read(archive);
    read.Vector(r.mStartPosition);
    read.Quaternion(r.mStartRotation);
    read.Vector(r.mTargetPosition);
    read.Quaternion(r.mTargetRotation);
    read.Float(r.mStartSpeed);
    read.Float(r.mEndSpeed);
    read.Float(r.mDistance);
    read.Vector(r.mDirection);
    read.Bool(r.mPending);
    read.Float(r.mDuration);
    read.Float(r.mElapsed);
    if (!read.Ok())
        return false;
    // Whatever the record held, w is 0 as in the direction Step builds.
    r.mDirection.w = 0.0f;
    mStartPosition = r.mStartPosition;
    mStartRotation = r.mStartRotation;
    mTargetPosition = r.mTargetPosition;
    mTargetRotation = r.mTargetRotation;
    mStartSpeed = r.mStartSpeed;
    mEndSpeed = r.mEndSpeed;
    mDistance = r.mDistance;
    mDirection = r.mDirection;
    mPending = r.mPending;
    mDuration = r.mDuration;
    mElapsed = r.mElapsed;
    return true;
}
