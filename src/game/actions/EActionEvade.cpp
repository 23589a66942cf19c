/*
 * Hands a vehicle over to the physics simulation for a while and later puts its driving state
 * back. Init records the kinematic and reversing flags before clearing them, and Update watches
 * distance and game time until it may restore both. The start is kept as an absolute game time, so
 * a loaded action goes on counting against the clock of the loaded game.
 */
#include "game/actions/EActionEvade.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

float GameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

} // namespace

bool EActionEvade::Init(EGenericObject* owner, EGenericObject* other)
{
    if (!EAction::Init(owner) || owner == nullptr || other == nullptr)
        return false;
    // Both tests come before the owner's motion is changed, so a refusal leaves its flags and path
    // lock alone.
    if (EActor::AsVehicle(owner) == nullptr || EActor::AsVehicle(other) == nullptr)
        return false;

    mOtherId = other->GetId();
    mStartTime = GameTime();
    // a body still settling counts as driven: the owner gets its kinematic
    // flag back either way once the other has passed
    mWasKinematic = owner->mKinematic || !owner->IsPhysicsSettled();
    mWasReversing = owner->mReversing;

    // The recording above has to come first, since these lines overwrite what it reads.
    owner->SetKinematic(false);
    owner->mReversing = false;
    owner->mInterpolating = false;
    const kit::Vector position = owner->GetPosition();
    const kit::Matrix3 rotation = owner->GetRotation();
    owner->SetTransformAndPlace(position, rotation);
    owner->ClearPathLock();
    owner->mReplicatedSpeed = 0.0f;
    return true;
}

int32_t EActionEvade::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* other = scene != nullptr ? scene->GetGenericObject(mOtherId) : nullptr;
    if (other == nullptr || mOwner == nullptr)
        return kActionDone;

    const float now = GameTime();
    const float distance = (other->GetPosition() - mOwner->GetPosition()).Length();
    // With a start at 100 and a distance of 350, time 104 goes on and time 107 ends it. At a
    // distance of 200 it goes on until the time has passed 125.
    if ((distance > kAwayDistance && now - kMinEvadeTime > mStartTime) || now - kMaxEvadeTime > mStartTime)
    {
        mOwner->SetKinematic(mWasKinematic);
        mOwner->mReversing = mWasReversing;
        mOwner->SetPathLock();
        return kActionDone;
    }
    return kActionRunning;
}

void EActionEvade::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mOtherId);
}

bool EActionEvade::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mOtherId);
    archive->WriteBool(mWasKinematic);
    archive->WriteBool(mWasReversing);
    archive->WriteFloat(mStartTime);
    return true;
}

bool EActionEvade::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t otherId = -1;
    bool wasKinematic = false;
    bool wasReversing = false;
    float startTime = 0.0f;
    // Read in the order of SerializeTo; a failed read stops the chain before a member of this
    // class has changed.
    if (!maprecord::ReadInt(archive, otherId) || !maprecord::ReadBool(archive, wasKinematic) ||
        !maprecord::ReadBool(archive, wasReversing) || !maprecord::ReadFloat(archive, startTime))
        return false;
    mOtherId = otherId;
    mWasKinematic = wasKinematic;
    mWasReversing = wasReversing;
    mStartTime = startTime;
    return true;
}
