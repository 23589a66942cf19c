/*
 * Turns an owner on the spot towards a point or an object's position, either within one update or
 * spread over a time. An Init form stores the point, the target's identifier and the time of a
 * half turn; the first Update refreshes the point and has Begin prepare the turn, and from then on
 * the turn time alone decides between TurnAtOnce and TurnStep. The owner is kinematic from the
 * first Update until Stop clears that mark or leaves it to the next action. The scaled time and
 * both rotations are saved, so a turn saved midway continues without a second Begin.
 */
#include "game/actions/EActionTurnTo.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

// Nearer than this the owner has nothing to turn to.
constexpr float kNothingToTurn = 0.01f;
// The room a vehicle needs after turning at once.
constexpr float kRoomRadius = 10.0f;
constexpr float kRoomMargin = 0.5f;
// The collision test of a smooth step, and the softer one that lets it
// wait.
constexpr int32_t kStepTestFlags = 0;
constexpr int32_t kSofterTestFlags = 2;
// The actions that take over the self-moving mark at a normal end.
constexpr const char* kMovingFollowers[] = {"EActionFindPath", "EActionMove", "EActionLeaveHouse",
                                            "EActionEnterHouse"};

// Without a game the tick is 0, so a step leaves the elapsed time unchanged.
float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

// Only x and y count, so a difference in height never tilts the owner. An offset of (0, 5) gives
// atan2(5, 0), a quarter turn about the z axis.
kit::Matrix3 HeadingRotation(const kit::Vector& offset)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), std::atan2(offset.y, offset.x));
}

// The helicopters turn with an easing in and out.
bool EasesTurn(int32_t functionType)
{
    return functionType == 16 || functionType == 22 || functionType == 29 || functionType == 102;
}

// The value is assigned only once all 16 bytes, four floats, have been read; a short read leaves
// it as it was.
bool ReadQuaternion(EArchive* archive, kit::Quaternion& value)
{
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!maprecord::ArchiveComplete(archive->ReadFloat4(q), 16))
        return false;
    value = kit::Quaternion{q[0], q[1], q[2], q[3]};
    return true;
}

void WriteQuaternion(EArchive* archive, const kit::Quaternion& value)
{
    const float q[4] = {value.x, value.y, value.z, value.w};
    archive->WriteFloat4(q);
}

} // namespace

bool EActionTurnTo::InitToObject(EGenericObject* owner, EGenericObject* target, float halfTurnTime)
{
    if (target == nullptr)
        return false;
    EAction::Init(owner);
    const kit::Vector& at = target->GetPosition();
    // This position serves GetInfo and saving until the first Update reads it again through the
    // identifier.
    mTargetPoint = kit::Vector(at.x, at.y, at.z, at.w);
    mTargetId = target->GetId();
    mElapsed = 0.0f;
    mTurnTime = halfTurnTime;
    return true;
}

bool EActionTurnTo::InitToPoint(EGenericObject* owner, float x, float y, float z, float halfTurnTime)
{
    EAction::Init(owner);
    mTargetPoint = kit::Vector(x, y, z, mTargetPoint.w);
    // With -1 Update keeps the given point and looks up no object.
    mTargetId = -1;
    mElapsed = 0.0f;
    mTurnTime = halfTurnTime;
    return true;
}

bool EActionTurnTo::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                   int32_t value2)
{
    (void)value1;
    (void)value2;
    // A half-turn time of 0 leads Update to TurnAtOnce.
    return InitToObject(owner, object, 0.0f);
}

int32_t EActionTurnTo::Begin(const kit::Vector& offset)
{
    // An offset of nearly no length has no usable heading. Leaving here, before the terrain tilt
    // is suspended, means there is nothing to resume.
    if (offset.Length() < kNothingToTurn)
        return kActionDone;
    if (mTurnTime > 0.0f)
    {
        const kit::Matrix3& rotation = mOwner->GetRotation();
        const kit::Matrix3 target = HeadingRotation(offset);
        mStartRotation = kit::Quaternion::FromMatrix(rotation);
        mTargetRotation = kit::Quaternion::FromMatrix(target);
        // The absolute difference makes the time the same for left and right turns. With a
        // half-turn time of 2, a turn of 90 degrees takes 90 * 2 / 180 = 1. An angle of 0 gives a
        // time of 0, which Update then handles through TurnAtOnce.
        const float angle =
            std::fabs(AngleDifferenceDegrees(kit::MatrixToEuler(rotation).x, kit::MatrixToEuler(target).x));
        mTurnTime = angle * mTurnTime / 180.0f;
    }
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        vehicle->SuspendTerrainTilt();
    return -1;
}

int32_t EActionTurnTo::TurnAtOnce(const kit::Vector& offset)
{
    // This has to be a copy, because the owner's rotation is replaced on the next line and may
    // have to be put back.
    const kit::Matrix3 old = mOwner->GetRotation();
    mOwner->SetRotation(HeadingRotation(offset));
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        kit::Vector position = mOwner->GetPosition();
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        // The search is handed the owner but no rotation, so the new one is set beforehand. If no
        // place is found, or there is no route finder, the vehicle turns back, and the action
        // still ends as done.
        if (finder != nullptr &&
            finder->FindFreePosition(mOwner, position, kRoomRadius, kRoomMargin, 0, nullptr))
            mOwner->SetPosition(position);
        else
            mOwner->SetRotation(old);
        vehicle->ResumeTerrainTilt();
    }
    return kActionDone;
}

// Computes the orientation for the elapsed share of the turn from the two stored rotations, not
// from the owner's current one, so errors do not add up from step to step. The turn time must not
// be 0 here, since it is the divisor; Update sees to that.
int32_t EActionTurnTo::TurnStep()
{
    mElapsed = std::min(mElapsed, mTurnTime);
    float t = mElapsed / mTurnTime;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // Two parabolas that meet at one half: t = 0.25 becomes 0.125 and t = 0.75 becomes 0.875, so
    // the turn is slow at both ends and fastest in the middle.
    if (vehicle != nullptr && EasesTurn(vehicle->GetFunctionType()))
        t = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);

    const kit::Matrix3 orientation = kit::Quaternion::Slerp(mStartRotation, mTargetRotation, t).ToMatrix();
    const kit::Vector position = mOwner->GetPosition();
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // The orientation is tested before it is applied. Without a route finder the step is taken
    // untested.
    if (finder == nullptr || !finder->HasCollision(mOwner, position, orientation, kStepTestFlags, 0))
    {
        mOwner->MoveTo(position, orientation, true);
        // Time advances only with a step that was taken, so a waiting owner tries the same
        // orientation again in the next update.
        mElapsed += TickTime();
    }
    else if (finder->HasCollision(mOwner, position, orientation, kSofterTestFlags, 0))
    {
        // blocked for good: the turn ends where it is
        return kActionDone;
    }

    if (mElapsed > mTurnTime)
    {
        if (vehicle != nullptr)
            vehicle->ResumeTerrainTilt();
        mOwner->mInterpolating = false;
        return kActionDone;
    }
    return kActionRunning;
}

int32_t EActionTurnTo::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    if (mFirstUpdate)
    {
        // Cleared before the preparation, which must run only once: Begin overwrites the half-turn
        // time with the scaled one, and a second pass would scale it again.
        mFirstUpdate = false;
        mOwner->SetKinematic(true);
        mOwner->mReplicatedSpeed = 0.0f;
        if (mTargetId != -1)
        {
            // The target is held by identifier rather than by pointer, as it may have gone while
            // this action waited in the queue.
            const EScene* scene = EScene::GetInstance();
            const EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
            if (target == nullptr)
                return kActionFailed;
            mTargetPoint = target->GetPosition();
        }
        const int32_t result = Begin(mTargetPoint - mOwner->GetPosition());
        // Begin answers -1 to go on; a result of 0 or more ends the action here.
        if (result >= 0)
            return result;
    }
    // Tested after Begin, so it catches both a given time of 0 and one scaled down to 0.
    if (mTurnTime == 0.0f)
        return TurnAtOnce(mTargetPoint - mOwner->GetPosition());
    return TurnStep();
}

// After a normal end, a following action from the list above keeps the owner kinematic, so the
// mark does not drop between the two and a person does not fall into the idle animation. An
// aborted turn clears the mark whatever comes next.
void EActionTurnTo::Stop(bool aborted)
{
    if (mOwner == nullptr)
        return;
    if (!aborted)
    {
        const EAction* next = mOwner->GetSecondAction();
        if (next != nullptr)
        {
            for (const char* follower : kMovingFollowers)
            {
                if (next->IsClass(follower))
                    return;
            }
        }
    }
    mOwner->SetKinematic(false);
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionTurnTo::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, mTargetPoint.z);
    info->SetObjectId(3, mTargetId);
}

// The order must match SerializeFrom. The first-update flag also tells how to read the turn time:
// the time of a half turn while it is set, the scaled time afterwards.
bool EActionTurnTo::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    const float point[3] = {mTargetPoint.x, mTargetPoint.y, mTargetPoint.z};
    archive->WriteVector(point);
    archive->WriteInt(mTargetId);
    archive->WriteBool(mFirstUpdate);
    WriteQuaternion(archive, mStartRotation);
    WriteQuaternion(archive, mTargetRotation);
    archive->WriteFloat(mTurnTime);
    archive->WriteFloat(mElapsed);
    return true;
}

// Everything is read into locals first, so an incomplete archive leaves this class's members
// untouched.
bool EActionTurnTo::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float point[3] = {0.0f, 0.0f, 0.0f};
    int32_t targetId = -1;
    bool firstUpdate = true;
    kit::Quaternion start;
    kit::Quaternion target;
    float turnTime = 0.0f;
    float elapsed = 0.0f;
    if (!maprecord::ReadVector(archive, point) || !maprecord::ReadInt(archive, targetId) ||
        !maprecord::ReadBool(archive, firstUpdate) || !ReadQuaternion(archive, start) ||
        !ReadQuaternion(archive, target) || !maprecord::ReadFloat(archive, turnTime) ||
        !maprecord::ReadFloat(archive, elapsed))
        return false;
    mTargetPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    mTargetId = targetId;
    mFirstUpdate = firstUpdate;
    mStartRotation = start;
    mTargetRotation = target;
    mTurnTime = turnTime;
    mElapsed = elapsed;
    return true;
}
