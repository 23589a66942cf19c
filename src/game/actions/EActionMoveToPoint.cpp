/*
 * Moves an object along a straight line, one step per Update, while its speed and rotation are
 * blended from stored start values. Init only records the goal; the first Update calls Begin,
 * which measures the path. After that each tick takes its progress from time or from distance,
 * depending on mDuration and mElapsed, and one common end test compares the covered distance with
 * the path length. The working values are saved too, so a loaded move that had already begun goes
 * on without measuring a new start.
 */
#include "game/actions/EActionMoveToPoint.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

// Below this the start and the target count as one point: there is no
// direction to move in.
constexpr float kNoDistance = 1e-6f;
// From this cosine on the rotations are blended with plain weights.
constexpr float kLinearCosine = 0.9999f;

// Returns 0 when there is no game instance; a timed move then gains no progress in that tick.
float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

void WriteVector(EArchive* archive, const kit::Vector& v)
{
    const float values[3] = {v.x, v.y, v.z};
    archive->WriteVector(values);
}

void WriteRotation(EArchive* archive, const kit::Quaternion& q)
{
    const float values[4] = {q.x, q.y, q.z, q.w};
    archive->WriteFloat4(values);
}

bool ReadVector(EArchive* archive, kit::Vector& v)
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (!maprecord::ReadVector(archive, values))
        return false;
    v = kit::Vector(values[0], values[1], values[2]);
    return true;
}

bool ReadRotation(EArchive* archive, kit::Quaternion& q)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // 16 is the size in bytes of the four floats, so a partly read rotation is refused and q stays
    // as it was.
    if (!maprecord::ArchiveComplete(archive->ReadFloat4(values), 16))
        return false;
    q = kit::Quaternion{values[0], values[1], values[2], values[3]};
    return true;
}

} // namespace

bool EActionMoveToPoint::Init(EGenericObject* owner, const kit::Vector& target, const kit::Matrix3& rotation,
                              float targetSpeed, float duration)
{
    EAction::Init(owner);
    mTarget = kit::Vector(target.x, target.y, target.z);
    mTargetRotation = kit::Quaternion::FromMatrix(rotation);
    mTargetSpeed = targetSpeed;
    mDuration = duration;
    mElapsed = 0.0f;
    // Makes the next Update call Begin. Until then the start values, direction and path length are
    // not set for this move.
    mFirstUpdate = true;
    return true;
}

kit::Matrix3 EActionMoveToPoint::Interpolate(const kit::Quaternion& from, const kit::Quaternion& to, float t)
{
    kit::Quaternion end = to;
    float cosine = from.Dot(to);
    // A quaternion and its negative describe the same rotation. Negating the end when the dot
    // product is below 0 makes the blend take the shorter way round.
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        end = kit::Quaternion{-to.x, -to.y, -to.z, -to.w};
    }
    float weightFrom = 1.0f - t;
    float weightTo = t;
    // Spherical weights. Rotations 90 degrees apart have a cosine of 0.7071 and an angle of
    // 0.7854; at t = 0.5 both weights are 0.3827 / 0.7071 = 0.541. Close to a cosine of 1 the sine
    // nears 0 and the division would break down, and rounding above 1 would be outside the range
    // of acos, so such pairs keep the plain weights.
    if (cosine < kLinearCosine)
    {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        weightFrom = std::sin((1.0f - t) * angle) / sine;
        weightTo = std::sin(t * angle) / sine;
    }
    const kit::Quaternion blended{
        from.x * weightFrom + end.x * weightTo, from.y * weightFrom + end.y * weightTo,
        from.z * weightFrom + end.z * weightTo, from.w * weightFrom + end.w * weightTo};
    kit::Matrix3 rotation = blended.ToMatrix();
    for (int c = 0; c < 3; ++c)
    {
        const kit::Vector column = rotation.Column(c);
        const float length = column.Length();
        // A column of length 0 is left alone, as it cannot be scaled to unit length.
        if (length > 0.0f)
            rotation.SetColumn(c, column / length);
    }
    return rotation;
}

void EActionMoveToPoint::Begin()
{
    mFirstUpdate = false;
    const kit::Vector& position = mOwner->GetPosition();
    mStart = kit::Vector(position.x, position.y, position.z);
    mStartRotation = kit::Quaternion::FromMatrix(mOwner->GetRotation());
    mStartSpeed = mOwner->GetMoveSpeed();
    mDirection = mTarget - mStart;
    mPathLength = mDirection.Length();
    // For a shorter path the direction stays undivided; Update returns before it would use it.
    if (mPathLength >= kNoDistance)
        mDirection = mDirection / mPathLength;
}

int32_t EActionMoveToPoint::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mFirstUpdate)
        Begin();
    // Nowhere to go: distance and direction would divide by zero.
    if (mPathLength < kNoDistance)
    {
        mOwner->SetMoveSpeed(mTargetSpeed);
        return kActionDone;
    }

    const kit::Vector current = mOwner->GetPosition();
    float covered = (current - mStart).Length();
    float t = 0.0f;
    // While time is running, covered is held at 0 so that the distance cannot end the move early.
    // With a duration of 1 and ticks of 0.25, four updates give t = 0.25, 0.5, 0.75 and 1, and the
    // fifth takes the next branch.
    if (mDuration > 0.0f && mElapsed < mDuration)
    {
        mElapsed += TickTime();
        t = mElapsed / mDuration;
        covered = 0.0f;
    }
    else if (mDuration > 0.0f)
    {
        t = 1.0f;
        // Any value above the path length will do here: it makes the end test below succeed in
        // this same update.
        covered = mPathLength + 1.0f;
    }
    else
    {
        // The division is protected by the path length check above. Being unclamped, t can pass 1:
        // 110 covered on a path of 100 gives 1.1, and a speed going from 10 to 20 is then extended
        // to 21.
        t = covered / mPathLength;
    }

    const float step = mStartSpeed + (mTargetSpeed - mStartSpeed) * t;
    const kit::Vector position = current + mDirection * step;
    const kit::Matrix3 rotation = Interpolate(mStartRotation, mTargetRotation, t);
    if (mOwner->GetPlacement() == EGenericObject::kPlacementFree)
        mOwner->SetHeightOffset(position.z);
    mOwner->MoveTo(position, rotation, true);
    // The blended value is published each tick, whereas the owner's own move speed, read by Begin
    // as the start value, changes only when the move ends.
    mOwner->mReplicatedSpeed = step;

    if (covered > mPathLength)
    {
        mOwner->SetMoveSpeed(mTargetSpeed);
        return kActionDone;
    }
    return kActionRunning;
}

void EActionMoveToPoint::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetSpeed);
}

// The order here is the record layout. ReadFields reads the same values in the same order, so a
// field added to one needs the same place in the other.
void EActionMoveToPoint::WriteFields(EArchive* archive) const
{
    WriteVector(archive, mStart);
    WriteRotation(archive, mStartRotation);
    WriteVector(archive, mTarget);
    WriteRotation(archive, mTargetRotation);
    archive->WriteFloat(mStartSpeed);
    archive->WriteFloat(mTargetSpeed);
    archive->WriteFloat(mPathLength);
    WriteVector(archive, mDirection);
    archive->WriteBool(mFirstUpdate);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
}

bool EActionMoveToPoint::ReadFields(EArchive* archive)
{
    kit::Vector start;
    kit::Quaternion startRotation;
    kit::Vector target;
    kit::Quaternion targetRotation;
    float startSpeed = 0.0f;
    float targetSpeed = 0.0f;
    float pathLength = 0.0f;
    kit::Vector direction;
    bool firstUpdate = true;
    float duration = 0.0f;
    float elapsed = 0.0f;
    // The chain stops at the first failed read, and the members are assigned only after all eleven
    // values have arrived.
    if (!ReadVector(archive, start) || !ReadRotation(archive, startRotation) ||
        !ReadVector(archive, target) || !ReadRotation(archive, targetRotation) ||
        !maprecord::ReadFloat(archive, startSpeed) || !maprecord::ReadFloat(archive, targetSpeed) ||
        !maprecord::ReadFloat(archive, pathLength) || !ReadVector(archive, direction) ||
        !maprecord::ReadBool(archive, firstUpdate) || !maprecord::ReadFloat(archive, duration) ||
        !maprecord::ReadFloat(archive, elapsed))
        return false;
    mStart = start;
    mStartRotation = startRotation;
    mTarget = target;
    mTargetRotation = targetRotation;
    mStartSpeed = startSpeed;
    mTargetSpeed = targetSpeed;
    mPathLength = pathLength;
    mDirection = direction;
    mFirstUpdate = firstUpdate;
    mDuration = duration;
    mElapsed = elapsed;
    return true;
}

bool EActionMoveToPoint::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WriteFields(archive);
    return true;
}

bool EActionMoveToPoint::SerializeFrom(EArchive* archive)
{
    // The common part lies in front of the class's own fields, so it must be read first; if it
    // fails, ReadFields is not called.
    return EAction::SerializeFrom(archive) && ReadFields(archive);
}
