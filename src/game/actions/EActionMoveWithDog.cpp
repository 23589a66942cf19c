/*
 * Coordinates two units by pushing ordinary move actions onto each of them. The first stage turns
 * the handler, works out the side point and sends the dog there; later updates poll the dog and
 * finally queue the handler's own walk. The dog is looked up again through the owner's linked id
 * on every Update, so losing it fails the action in either stage.
 */
#include "game/actions/EActionMoveWithDog.h"

#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

float Length3(const kit::Vector& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

bool EActionMoveWithDog::Init(EGenericObject* owner, float x, float y, float z)
{
    EAction::Init(owner);
    mTarget = kit::Vector(x, y, z, 1.0f);
    mStage = 0;
    mDogPoint = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

int32_t EActionMoveWithDog::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* dog =
        mOwner != nullptr && scene != nullptr ? scene->GetGenericObject(mOwner->mLinkedPersonId) : nullptr;
    if (dog == nullptr || !PrototypeListsCommand(dog->GetPrototype(), "bark"))
        return kActionFailed;

    if (mStage == 0)
    {
        const kit::Vector offset = mTarget - mOwner->GetPosition();
        // The distance includes height, while the heading below uses x and y only.
        if (Length3(offset) < kArrived)
            return kActionDone;
        const float heading = std::atan2(offset.y, offset.x);
        mOwner->SetRotation(kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading));
        // Uses the rotation set just before, so the turn must come first. With the handler at the
        // origin and the target at (100, 0, 0) the heading is 0 and the side point is (0, -35, 0).
        mDogPoint = mOwner->GetPosition() + mOwner->GetRotation() * kit::Vector(0.0f, kDogSide, 0.0f);
        mDogPoint.w = 1.0f;
        const EAction* head = dog->GetCurrentAction();
        if (!dog->IsPhysicsDriven() && (head == nullptr || head->IsInterruptible()))
            dog->PushAction<EActionMove>(4, mDogPoint);
        // The stage advances even if the dog was given no move; its distance from the side point
        // then decides in the next stage.
        mStage = 1;
        return kActionRunning;
    }

    if (dog->mKinematic || !dog->IsPhysicsSettled())
        return kActionRunning;
    // A dog that came to rest farther away leaves the handler without a walk, though the action
    // still reports done.
    if (Length3(dog->GetPosition() - mDogPoint) <= kDogAtSide)
        mOwner->PushAction<EActionMove>(0, mTarget);
    return kActionDone;
}

void EActionMoveWithDog::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTarget.x);
    info->SetFloat(1, mTarget.y);
    info->SetFloat(2, mTarget.z);
}

bool EActionMoveWithDog::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mTarget.x);
    archive->WriteFloat(mTarget.y);
    archive->WriteFloat(mTarget.z);
    archive->WriteInt(mStage);
    // The side point is written as one vector but the target as three single floats, and
    // SerializeFrom reads them back with the matching calls.
    const float point[3] = {mDogPoint.x, mDogPoint.y, mDogPoint.z};
    archive->WriteVector(point);
    return true;
}

bool EActionMoveWithDog::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t stage = 0;
    float point[3] = {0.0f, 0.0f, 0.0f};
    if (!maprecord::ReadFloat(archive, x) || !maprecord::ReadFloat(archive, y) ||
        !maprecord::ReadFloat(archive, z) || !maprecord::ReadInt(archive, stage) ||
        !maprecord::ReadVector(archive, point))
        return false;
    // The fourth component is not saved, so it is set to 1 again for both points.
    mTarget = kit::Vector(x, y, z, 1.0f);
    mStage = stage;
    mDogPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    return true;
}
