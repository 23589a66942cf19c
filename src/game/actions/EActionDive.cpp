/*
 * Runs a diver through going under, waiting, surfacing and finishing, one state per stage, with
 * Update calling the helper for the current state. Surface both searches the area and records the
 * find by identifier in mFound, and Finish later turns that identifier back into a person to lift.
 * Objects are marked by a buoy instead, and the buoy's name is what tells later dives that the
 * area already has a find. The diver's orders are withdrawn when he goes down and given back by
 * Finish or Stop. A single splash effect is owned at a time and is replaced or destroyed by the
 * same pair of helpers.
 */
#include "game/actions/EActionDive.h"

#include "game/actions/EActionLiftPerson.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

// The name given in PlaceBuoy is the only thing that identifies a buoy; if the two differed, each
// dive could mark the same find again.
bool IsBuoy(const EActor& actor)
{
    return actor.GetName().EqualsNoCase(EActionDive::kBuoyName);
}

} // namespace

EActionDive::EActionDive()
{
    mInterruptible = false;
}

EActionDive::~EActionDive()
{
    DestroySplash();
}

bool EActionDive::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr)
        return false;
    mDuration = seconds;
    mFound = -1;
    mBuoy = -1;
    mState = 0;
    mTimer = 0.0f;
    DestroySplash();
    return true;
}

EVirtualObject* EActionDive::FindDiveArea() const
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || mOwner == nullptr)
        return nullptr;
    const kit::Vector& at = mOwner->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(at.x, at.y, at.z, kAreaRadius, kActorVirtualObject);
    const std::vector<EActor*> areas = grid.GetResults();
    for (EActor* actor : areas)
    {
        EVirtualObject* area = EActor::AsVirtualObject(actor);
        const ETerrainType* terrain = area != nullptr ? area->GetTerrainType() : nullptr;
        if (terrain != nullptr && terrain->GetValue(kTerrainDiver) > 0.0f)
            return area;
    }
    return nullptr;
}

EGenericObject* EActionDive::FindInArea(EVirtualObject* area) const
{
    if (area == nullptr)
        return nullptr;
    // Refreshes the list that GetInside returns below; without it the search would look at an
    // earlier collection.
    area->CollectInside(kActorObject | kActorVehicle | kActorPerson);
    EGenericObject* found = nullptr;
    for (EActor* actor : area->GetInside())
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        if (object == nullptr || object == mOwner)
            continue;
        // a buoy already marks a find in this area
        if (IsBuoy(*object))
            return nullptr;
        // The loop goes on after a find because a buoy later in the list must still cancel it: a
        // crate followed by a buoy gives null, not the crate.
        if (found != nullptr)
            continue;
        if (const EVehicle* vehicle = EActor::AsVehicle(object);
            vehicle != nullptr && vehicle->GetFunctionType() == kFireBoat)
            continue;
        // A person is decided here alone and never reaches the box test below, so a visible
        // swimmer or another diver is not taken for a sunken object.
        if (const EPerson* person = EActor::AsPerson(object))
        {
            if (!person->CanDive() && (person->GetFlags() & kHiddenFlag) != 0)
                found = object;
            continue;
        }
        const kit::Vector& at = object->GetPosition();
        // The object's position must lie inside the outline and its top at or below the area's
        // top: with the area's top at 0, an object reaching -5 counts and one reaching 3 does not.
        if (area->GetOutline().IsPointInside(at.x, at.y) && area->GetBoxMax().z >= object->GetBoxMax().z)
            found = object;
    }
    return found;
}

int32_t EActionDive::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    switch (mState)
    {
    case 0:
        return GoDown();
    case 1:
        if (mOwner->IsAnimationFinished())
        {
            // Hidden only after the animation, which would otherwise not be seen. He also leaves
            // the selection, since he cannot be commanded until he is back.
            mOwner->Hide();
            if (QOR::Game* game = RunningGame())
                game->RemoveFromSelection(mOwner);
            DestroySplash();
            mState = 2;
        }
        return kActionRunning;
    case 2:
        mTimer += TickSeconds();
        if (mTimer < mDuration)
            return kActionRunning;
        return Surface();
    case 3:
        return Finish();
    default:
        return kActionRunning;
    }
}

int32_t EActionDive::GoDown()
{
    // Tested before anything is changed, so a dive that cannot start ends as done with the diver
    // still commandable.
    if (!mOwner->mInWater || FindDiveArea() == nullptr)
        return kActionDone;
    mOwner->PlayAnimation(BLString("diverdown"), 1, 0, 0);
    StartSplash();
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = mOwner->GetPosition();
        sound->PlaySample3D(BLWString(kDownSound), at.x, at.y, at.z, false);
    }
    mOwner->SetCommandable(false, 0);
    mState = 1;
    return kActionRunning;
}

int32_t EActionDive::Surface()
{
    // Set first because this method returns from several places, and each of them must lead to
    // Finish on the next update.
    mState = 3;
    mOwner->Show();
    kit::Vector place = mOwner->GetPosition();
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        // The radii are tried from the smallest up and the loop stops at the first success, which
        // keeps him as near as possible to where he dived.
        for (float radius : kFreePlaceRadii)
        {
            if (finder->FindFreePosition(mOwner, place, radius, kFreePlaceMargin, kFreePlaceFlags, nullptr))
                break;
        }
    }
    mOwner->SetPosition(place);
    mOwner->PlayAnimation(BLString("diverup"), 1, 0, 0);
    StartSplash();

    // The area is looked up again after the move, so the search covers the place where he
    // surfaces. If no dive area lies there, FindInArea gets null and finds nothing.
    EGenericObject* found = FindInArea(FindDiveArea());
    if (found == nullptr)
        return kActionRunning;
    if (EActor::AsPerson(found) != nullptr)
    {
        // Only noted for now; the person stays hidden until Finish, when the diver's animation is
        // over and he can lift.
        mFound = found->GetId();
        return kActionRunning;
    }
    // The object is marked and noted only if the buoy could be placed; without one it stays
    // unmarked and a later dive can find it again.
    if (EGenericObject* buoy = PlaceBuoy(*found))
    {
        found->SetFlags(kRecoverableFlag);
        mFound = found->GetId();
        mBuoy = buoy->GetId();
    }
    return kActionRunning;
}

EGenericObject* EActionDive::PlaceBuoy(EGenericObject& found)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kBuoyPrototype)) : nullptr;
    // Checked before the buoy is created, so a failure leaves no half-made actor in the scene.
    if (scene == nullptr || prototype == nullptr)
    {
        ConsolePrintf("?DIVE: the buoy prototype mod:Prototypes/Objects/Misc/buoy01.k7p cannot be loaded");
        return nullptr;
    }
    auto* buoy = new EObject(prototype);
    buoy->InitInstance();
    buoy->SetName(BLWString(kBuoyName));
    scene->AddActor(buoy, false);

    const kit::Vector centre = found.GetCenter();
    const float ownHeight = buoy->GetBoxMax().z - buoy->GetBoxMin().z;
    // Starts the buoy its own height above the object's top: a top at 70 and a buoy 30 high give
    // 100.
    kit::Vector at(centre.x, centre.y, found.GetBoxMax().z + ownHeight, 1.0f);
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        const float ground = TraceGroundHeight(at.x, at.y);
        // Raises the buoy by 5 until it is free or has passed the ground height, which keeps the
        // loop finite. From 100 with the ground at 112 it tries 105 and 110 and stops at 115, even
        // if it still collides there.
        while (finder->HasCollision(buoy, at, buoy->GetRotation(), kBuoyCollisionMode, 0))
        {
            at.z += kBuoyRaiseStep;
            ConsolePrintf("?DIVE: Buoy is in collision!!!! : %d", static_cast<int32_t>(at.z));
            if (at.z > ground)
                break;
        }
    }
    buoy->SetPosition(at);
    buoy->EnablePhysics();
    // Anchored to the find's position rather than its own, which the loop above may have raised.
    buoy->SetAnchorPosition(found.GetPosition());
    if (kit::Entity* entity = buoy->GetEntity())
    {
        entity->SetTraceAccuracy(kBuoyTraceAccuracy);
        if (const kit::Model* model = entity->GetModel())
        {
            // Widens the picking box sideways on a local copy, leaving the model's own box alone:
            // -10 to 10 becomes -20 to 20 in x and y, while the height stays the same.
            kit::BoundingBox box = model->GetCollisionBoundingBox();
            box.min.x *= 2.0f;
            box.min.y *= 2.0f;
            box.max.x *= 2.0f;
            box.max.y *= 2.0f;
            entity->SetCustomTraceBBox(box);
        }
    }
    return buoy;
}

// Called on every update in state 3; everything after the first test runs once, when the surfacing
// animation is over.
int32_t EActionDive::Finish()
{
    if (!mOwner->IsAnimationFinished())
        return kActionRunning;
    DestroySplash();
    if (QOR::Game* game = RunningGame())
        game->SelectWithHint(mOwner, nullptr);
    if (mRestoreCommandable)
        mOwner->SetCommandable(true, 0);
    if (EPerson* diver = EActor::AsPerson(mOwner))
        diver->PlayIdleAnimation();
    const EScene* scene = EScene::GetInstance();
    // Looked up again by identifier, as the person may have left the scene since the search.
    // mFound can also name a sunken object; only a person returned by the scene is lifted.
    if (EPerson* person = scene != nullptr && mFound != -1 ? scene->GetPerson(mFound) : nullptr)
    {
        // The flag is what FindInArea looks for, so clearing it also keeps this person from being
        // found by another dive.
        person->ClearFlags(kHiddenFlag);
        mOwner->PushAction<EActionLiftPerson>(0, static_cast<EGenericObject*>(person));
    }
    return kActionDone;
}

// What to undo follows from mState, not from the argument: in states 1 and 2 the diver may be
// hidden and out of the selection, while in state 3 Surface has already shown him.
void EActionDive::Stop(bool aborted)
{
    (void)aborted;
    DestroySplash();
    if (mOwner == nullptr)
        return;
    // under water he would stay hidden and out of reach of any order
    if (mState == 1 || mState == 2)
    {
        mOwner->Show();
        if (QOR::Game* game = RunningGame())
            game->SelectWithHint(mOwner, nullptr);
    }
    if (mRestoreCommandable)
        mOwner->SetCommandable(true, 0);
}

// Drops the previous splash first, since only one pointer is kept and a second effect would
// otherwise lose the first. It is placed at the diver's current position, so Surface must move him
// before calling this.
void EActionDive::StartSplash()
{
    DestroySplash();
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    mSplashEffect = particles->CreateEffect(kSplashEffect);
    if (mSplashEffect == nullptr)
        return;
    mSplashEffect->SetPosition(mOwner->GetPosition());
    BroadcastParticleEffect(mSplashEffect);
}

// Clearing the pointer lets Update, Finish, Stop and the destructor all call this without
// destroying an effect twice.
void EActionDive::DestroySplash()
{
    if (mSplashEffect == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(mSplashEffect);
    mSplashEffect = nullptr;
}

void EActionDive::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mFound);
    info->SetObjectId(1, mBuoy);
    // Searched anew on each call, so word 2 follows the diver's present position and is not a
    // stored result.
    const EVirtualObject* area = FindDiveArea();
    info->SetObjectId(2, area != nullptr ? area->GetId() : -1);
}

bool EActionDive::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads in exactly this order, including both durations; leaving one out would
    // shift every value after it.
    archive->WriteFloat(mDuration);
    archive->WriteInt(mState);
    archive->WriteInt(mFound);
    archive->WriteInt(mBuoy);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mTimer);
    archive->WriteBool(mRestoreCommandable);
    return true;
}

bool EActionDive::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    float first = 0.0f;
    int32_t state = 0;
    int32_t found = -1;
    int32_t buoy = -1;
    float duration = 0.0f;
    float timer = 0.0f;
    bool restore = true;
    in.Float(first);
    in.Int(state);
    in.Int(found);
    in.Int(buoy);
    in.Float(duration);
    in.Float(timer);
    in.Bool(restore);
    // One test covers all the reads above, and the members are assigned only after it, so a short
    // record cannot leave them half loaded.
    if (!in.Ok())
        return false;
    // the second duration is the one kept
    mDuration = duration;
    mState = state;
    mFound = found;
    mBuoy = buoy;
    mTimer = timer;
    mRestoreCommandable = restore;
    return true;
}
