/*
 * Gathers wolves in a den area and sends them off once enough have arrived. Update first walks the
 * owner in, with the walk put ahead of this action, then counts on each tick the persons whose
 * head action is this same class. No object stands for the pack: each wolf counts for itself and
 * queues its own departure. The den is held by id and looked up again every tick.
 */
#include "game/actions/EActionWolfpackWait.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <vector>

bool EActionWolfpackWait::Init(EGenericObject* owner, EActor* den, int32_t packSize)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || den == nullptr || den->GetType() != kActorVirtualObject)
        return false;
    mDenId = den->GetId();
    mPackSize = packSize;
    mFinished = false;
    mGoingToDen = true;
    return true;
}

// The calling wolf is counted too when it is inside. With a pack size of 3 and five wolves waiting
// the result is 3; a size of 0 gives 0, which Update takes as a complete pack.
int32_t EActionWolfpackWait::CountWaiting(EVirtualObject& den) const
{
    den.CollectInside(kInsideMask);
    int32_t count = 0;
    for (EActor* actor : den.GetInside())
    {
        if (count >= mPackSize)
            break;
        const EPerson* person = EActor::AsPerson(actor);
        if (person != nullptr && person->IsCurrentAction(StaticClassName()))
            ++count;
    }
    return count;
}

// Queued in reverse: each push lands directly behind the head and moves the earlier ones back.
// Without a current path nothing is queued, yet the action still finishes.
void EActionWolfpackWait::SetOff()
{
    EActor* path = mOwner->mCurrentPath;
    if (path == nullptr)
        return;
    const bool forward = mOwner->mPathForward;
    const float speed = mOwner->mPathSpeed;
    // each goes right after the head: walk, wait, then the path
    ActionPush::PushByName(*mOwner, 2, "EActionUsePath",
                           [path, forward, speed](EAction& action, EGenericObject* owner)
                           { return action.InitUsePath(owner, path, forward, speed); });
    mOwner->PushAction<EActionWait>(2, BLRand01());
    const EPath* mapPath = EActor::AsPath(path);
    if (mapPath == nullptr)
        return;
    // A backward path swaps the lanes: going forward on it gives false here, so the walk aims at
    // the opposite lane's first point.
    const bool forwardLane = mapPath->GetKind() == kPathBackward ? !forward : forward;
    const EPolygon& lane = forwardLane ? mapPath->GetLane() : mapPath->GetOppositeLane();
    if (const EPolygonPoint* first = lane.GetPoint(0))
        mOwner->GoToGroundPoint(2, first->GetPosition(), false);
}

int32_t EActionWolfpackWait::Update()
{
    const EScene* scene = EScene::GetInstance();
    EVirtualObject* den = scene != nullptr ? scene->GetVirtualObject(mDenId) : nullptr;
    if (den == nullptr || mOwner == nullptr)
        return kActionFailed;
    if (mFinished)
        return kActionDone;

    if (mGoingToDen)
    {
        den->CollectInside(kInsideMask);
        const std::vector<EActor*> inside = den->GetInside();
        if (std::find(inside.begin(), inside.end(), mOwner) == inside.end())
        {
            mOwner->GoToGroundPoint(1, den->GetCenter(), false);
            return kActionRunning;
        }
        if (EPerson* wolf = EActor::AsPerson(mOwner))
            wolf->PlayIdleAnimation();
        // Not set again by Update: a wolf that leaves the area later is not sent back.
        mGoingToDen = false;
    }

    if (CountWaiting(*den) < mPackSize)
        return kActionRunning;
    SetOff();
    // Still running for this tick, so this action stays the head and wolves updated later in the
    // tick count this one as well. Ending at once could leave them one short.
    mFinished = true;
    return kActionRunning;
}

void EActionWolfpackWait::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mDenId);
    info->SetInt(1, mPackSize);
}

bool EActionWolfpackWait::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mDenId);
    archive->WriteInt(mPackSize);
    archive->WriteBool(mFinished);
    archive->WriteBool(mGoingToDen);
    return true;
}

bool EActionWolfpackWait::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t den = -1;
    int32_t size = 0;
    bool finished = false;
    bool going = true;
    in.Int(den);
    in.Int(size);
    in.Bool(finished);
    in.Bool(going);
    if (!in.Ok())
    {
        ConsolePrintf("?EActionWolfpackWait::SerializeFrom failed");
        return false;
    }
    // Assigned only after all four values arrived, so a cut-short record leaves these fields as
    // they were.
    mDenId = den;
    mPackSize = size;
    mFinished = finished;
    mGoingToDen = going;
    return true;
}
