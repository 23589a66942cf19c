/*
 * Drives a crane vehicle through lifting an object, one state per stage: 0 checks and setup, 1
 * aiming, 2 lowering the hook, 3 hoisting, 4 lowering a blocked load, 5 and 6 stowing. A
 * successful hoist ends the action in state 3 with the load still on the crane; the later states
 * serve the blocked cases. If the target is a signal buoy, Aim swaps it for a sunken object near
 * it, and mSignalFound then changes the aiming, the raise height and the splash. Target and buoy
 * are held by identifier and looked up when needed.
 */
#include "game/actions/EActionLiftWithCrane.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

// Gives null unless the owner is a vehicle of the crane function type whose equipment really is an
// EVFCrane; Update treats null as failure.
EVFCrane* CraneOf(EGenericObject* owner)
{
    EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFCrane::kFunctionType)
        return nullptr;
    return dynamic_cast<EVFCrane*>(vehicle->GetEquipment());
}

// The name alone, in any case of letters, makes an object a signal.
bool IsSignal(const EActor& actor)
{
    return actor.GetName().EqualsNoCase(EActionLiftWithCrane::kSignalName);
}

// An object whose list is empty or whose head gives way.
bool TakesPush(EGenericObject& object)
{
    const EAction* head = object.GetActionList().GetHead();
    return head == nullptr || head->IsInterruptible();
}

} // namespace

EActionLiftWithCrane::EActionLiftWithCrane()
{
    mInterruptible = false;
}

// The splash lives no longer than the action, however the action ends.
EActionLiftWithCrane::~EActionLiftWithCrane()
{
    DestroySplash();
}

// Without a target it returns false before any field is reset.
bool EActionLiftWithCrane::Init(EGenericObject* owner, EGenericObject* target)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    mState = 0;
    mSignal = -1;
    mTarget = target->GetId();
    mSignalFound = false;
    mSplashStarted = false;
    mDropRequest = 0;
    mWaterLevel = 0.0f;
    return true;
}

// Works in two stages: pick the dive area belonging to the buoy, then the nearest recoverable
// object inside it. Distances in both are measured from q, a point kSunkenSearchDrop below the
// buoy, so depth counts too. Returns -1 if either stage finds nothing. As side effects it sets
// mWaterLevel, and mSignalFound on success.
int32_t EActionLiftWithCrane::FindSunkenObject(const kit::Vector& buoyPosition)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return -1;
    const kit::Vector q(buoyPosition.x, buoyPosition.y, buoyPosition.z - kSunkenSearchDrop, 1.0f);
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(q.x, q.y, q.z, kSunkenSearchRadius, kActorVirtualObject);
    // the grid's next query would overwrite its results
    const std::vector<EActor*> areas = grid.GetResults();
    EVirtualObject* area = nullptr;
    float nearest = 0.0f;
    for (EActor* actor : areas)
    {
        EVirtualObject* candidate = EActor::AsVirtualObject(actor);
        if (candidate == nullptr || !candidate->GetTerrainName().EqualsNoCase(kDiveTerrain))
            continue;
        const float distance = (candidate->GetCenter() - q).Length();
        // Keeps the nearest centre so far: distances 300, 200, 250 select the second area, and the
        // third is skipped before it can change the water level.
        if (area != nullptr && distance >= nearest)
            continue;
        area = candidate;
        nearest = distance;
        // Follows the chosen area, so after the loop it is the top of that area's box. Hoist
        // compares the load's height with it for the splash.
        mWaterLevel = candidate->GetBoxMax().z;
        // An area whose outline holds the point in x and y is taken as the buoy's own, and the
        // search stops there.
        if (candidate->GetOutline().IsPointInside(q.x, q.y))
            break;
    }
    if (area == nullptr)
        return -1;

    // Fills the list that GetInside returns below, so it must run before the loop.
    area->CollectInside(kActorObject | kActorVehicle | kActorPerson);
    EGenericObject* found = nullptr;
    float best = 0.0f;
    for (EActor* actor : area->GetInside())
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        if (object == nullptr || EActor::AsPerson(object) != nullptr)
            continue;
        if (const EVehicle* vehicle = EActor::AsVehicle(object);
            vehicle != nullptr && vehicle->GetFunctionType() == kFireBoat)
            continue;
        // The buoy itself may lie inside the area; skipping signals keeps it from being chosen as
        // its own sunken object.
        if ((object->GetFlags() & kRecoverableFlag) == 0 || IsSignal(*object))
            continue;
        const kit::Vector& at = object->GetPosition();
        const float distance = (kit::Vector(at.x, at.y, at.z, 1.0f) - q).Length();
        if (found == nullptr || distance < best)
        {
            found = object;
            best = distance;
        }
    }
    if (found == nullptr)
        return -1;
    // Set only when there is an object to lift, so later stages can rely on the flag meaning a
    // marked target.
    mSignalFound = true;
    return found->GetId();
}

int32_t EActionLiftWithCrane::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr && mTarget != -1 ? scene->GetGenericObject(mTarget) : nullptr;
    EVFCrane* crane = CraneOf(mOwner);
    // Applies in all states, so a target that vanishes fails the action even while the crane is
    // lowering or stowing. A target identifier of -1 ends here as well.
    if (target == nullptr || crane == nullptr)
        return kActionFailed;

    switch (mState)
    {
    case 0:
        return Aim(*crane, *target);
    case 1:
        if (crane->AimAt(target, mSignalFound))
            mState = 2;
        return kActionRunning;
    case 2:
        return Hook(*crane, *target);
    case 3:
        return Hoist(*crane, *target);
    case 4:
        mInterruptible = false;
        if (crane->LowerLoad())
        {
            // The load is released only once it has been lowered completely.
            crane->SetLoad(nullptr);
            mState = 5;
        }
        return kActionRunning;
    case 5:
        if (crane->PrepareStow())
            mState = 6;
        return kActionRunning;
    case 6:
        return crane->Stow() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

// Runs in state 0 and may run more than once: while the supports are not out the state stays 0,
// and the load and reach checks are made again on the next call. Fails if the crane already
// carries something or cannot reach the target.
int32_t EActionLiftWithCrane::Aim(EVFCrane& crane, EGenericObject& target)
{
    if (crane.GetLoad() != nullptr)
        return kActionFailed;
    if (!crane.CanReachObject(mOwner->GetPosition(), &target))
        return kActionFailed;
    if (crane.mInstalled == 0)
    {
        // the supports go out first; this lift starts again afterwards
        mOwner->PushAction<EActionInstall>(1);
        return kActionRunning;
    }
    mState = 1;
    if (IsSignal(target))
    {
        mSignal = mTarget;
        // The buoy's identifier is kept in mSignal first, since mTarget is overwritten. If nothing
        // sunken is found mTarget becomes -1 and the next Update fails.
        mTarget = FindSunkenObject(target.GetPosition());
        return kActionRunning;
    }
    // The player may pick the object itself instead of its buoy; a signal close by then leads to
    // the same marked lift.
    NoteNearbySignal(target);
    return kActionRunning;
}

// Takes the first signal in the grid's result order, not the nearest one. With no signal in range
// mSignal stays -1 and the lift is an ordinary one.
void EActionLiftWithCrane::NoteNearbySignal(EGenericObject& target)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearActor(&target, kSignalRadius, kActorObject);
    const std::vector<EActor*> near = grid.GetResults();
    for (EActor* actor : near)
    {
        if (actor != nullptr && IsSignal(*actor))
        {
            mSignal = actor->GetId();
            mSignalFound = true;
            return;
        }
    }
}

// Called on each update while the hook goes down, so the flag check also catches a target that
// becomes held or excluded meanwhile. Everything after LowerHookTo runs once, when the hook has
// arrived, because the state then changes to 3 or 5.
int32_t EActionLiftWithCrane::Hook(EVFCrane& crane, EGenericObject& target)
{
    if ((target.GetFlags() & (kHeldFlag | kExcludedFlag)) != 0)
        return kActionFailed;
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->UpdateObject(&target);
    // Starts as the target's position; the height to lower to is read from point.z after
    // GetTargetHeight has had it.
    kit::Vector point = target.GetPosition();
    crane.GetTargetHeight(1, &target, point);
    if (!crane.LowerHookTo(point.z))
        return kActionRunning;
    if (crane.mBlocked != 0)
    {
        // the object stands as high as the crane: nothing is hooked
        mState = 5;
        return kActionRunning;
    }
    crane.SetLoad(&target);
    EMission* mission = RunningMission();
    if (mission != nullptr)
        mission->OnDebrisTouched(&target);
    // Lifting this object frees the one linked to it: Hook refuses anything with kHeldFlag, so
    // clearing the flag allows the linked object to be lifted afterwards. mHasLink is dropped even
    // if no linked object is found, so the link is handled once.
    if (target.mLinkName.Length() > 0 && target.mHasLink)
    {
        if (EGenericObject* linked = EActor::AsGenericObject(target.FindLinkedObject()))
        {
            if (mission != nullptr)
                mission->OnDebrisAttached(linked);
            linked->ClearFlags(kHeldFlag);
        }
        target.mHasLink = false;
    }
    if (target.IsPhysicsDriven())
        target.DisablePhysics();
    mState = 3;

    if (mSignalFound)
    {
        const EScene* scene = EScene::GetInstance();
        EGenericObject* buoy = scene != nullptr && mSignal != -1 ? scene->GetGenericObject(mSignal) : nullptr;
        if (buoy != nullptr && TakesPush(*buoy))
        {
            // a floating buoy is driven by physics, which would refuse the push
            if (buoy->IsPhysicsDriven())
                buoy->DisablePhysics();
            buoy->PushAction<EActionDeleteOwner>(4);
        }
        // The buoy is done with, whether or not it took the delete action. mSignalFound stays set
        // because Hoist still needs it for the splash.
        mSignal = -1;
        // A marked load is raised to a height above the crane's own position; an ordinary one gets
        // its height from the crane. Hoist uses only z of this vector.
        mRaiseTarget.z = mOwner->GetPosition().z + kRaiseAboveCrane;
    }
    else
    {
        crane.GetTargetHeight(2, &target, mRaiseTarget);
    }
    return kActionRunning;
}

// A drop request is handled before the next lift step, so the load does not rise any further once
// the drop is asked for. It is acted on only in this state, and only for the value 1.
int32_t EActionLiftWithCrane::Hoist(EVFCrane& crane, EGenericObject& target)
{
    if (mDropRequest == 1)
    {
        mInterruptible = false;
        mState = 4;
        // The tag is left out if the object is busy with an action that cannot be interrupted; the
        // drop goes ahead anyway.
        if (TakesPush(target))
            target.PushAction<EActionTag>(4, kTouchedTag);
        // Without a target the next Update returns failed before reaching its switch, which ends
        // the lift after a drop.
        mTarget = -1;
        // the load falls where it hangs
        crane.SetLoad(nullptr);
        return kActionRunning;
    }
    // True means the lifting is over, not that it succeeded: mBlocked tells the two apart, and a
    // blocked load is lowered again in state 4.
    if (crane.LiftStep(mRaiseTarget.z))
    {
        if (crane.mBlocked == 0)
            return kActionDone;
        mState = 4;
        return kActionRunning;
    }
    if (mSignalFound && !mSplashStarted)
    {
        const EGenericObject* load = crane.GetLoad();
        // Starts the splash shortly before the load breaks the surface. With the water level at 0
        // and a range of r, it begins once the load's z is at least -r.
        if (load != nullptr && load->GetPosition().z + kSplashRange >= mWaterLevel)
            StartSplash(*load);
    }
    return kActionRunning;
}

void EActionLiftWithCrane::StartSplash(const EGenericObject& load)
{
    // Set before anything can fail, so a missing particle manager or effect is not tried again on
    // later updates. The flag is saved but the effect is not, so a loaded game does not repeat the
    // splash.
    mSplashStarted = true;
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    DestroySplash();
    mSplashEffect = particles->CreateEffect(kSplashEffect);
    if (mSplashEffect == nullptr)
        return;
    mSplashEffect->SetPosition(load.GetPosition());
    BroadcastParticleEffect(mSplashEffect);
}

// May be called repeatedly: the pointer is cleared after the first call. Without a particle
// manager the pointer is merely forgotten.
void EActionLiftWithCrane::DestroySplash()
{
    if (mSplashEffect == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(mSplashEffect);
    mSplashEffect = nullptr;
}

void EActionLiftWithCrane::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
    // the mission may ask for the drop while its hook runs
    info->SetIntRef(1, const_cast<int32_t*>(&mDropRequest));
}

bool EActionLiftWithCrane::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    // The state is written as an unsigned count and cast back on loading; it is never negative
    // here.
    archive->WriteCount(static_cast<uint32_t>(mState));
    archive->WriteInt(mSignal);
    archive->WriteBool(mSignalFound);
    archive->WriteBool(mSplashStarted);
    archive->WriteFloat(mWaterLevel);
    const float raise[3] = {mRaiseTarget.x, mRaiseTarget.y, mRaiseTarget.z};
    archive->WriteVector(raise);
    archive->WriteInt(mDropRequest);
    return true;
}

bool EActionLiftWithCrane::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Reads in exactly the order of SerializeTo. A failure anywhere in the sequence is seen by the
    // single Ok test, and no field of this class has been touched by then.
    saverecord::Reader in(archive);
    int32_t target = 0;
    uint32_t state = 0;
    int32_t signal = -1;
    bool signalFound = false;
    bool splashStarted = false;
    float waterLevel = 0.0f;
    kit::Vector raise;
    int32_t dropRequest = 0;
    in.Int(target);
    in.Count(state);
    in.Int(signal);
    in.Bool(signalFound);
    in.Bool(splashStarted);
    in.Float(waterLevel);
    in.Vector(raise);
    in.Int(dropRequest);
    if (!in.Ok())
        return false;
    mTarget = target;
    mState = static_cast<int32_t>(state);
    mSignal = signal;
    mSignalFound = signalFound;
    mSplashStarted = splashStarted;
    mWaterLevel = waterLevel;
    mRaiseTarget = raise;
    mDropRequest = dropRequest;
    return true;
}
