/*
 * Empties a unit of what it carries, in a way that depends on the owner. Persons and fire boats
 * set down everything in a single Update, while a wheel loader needs several updates per object
 * and keeps its place in the cycle in mStep. Update walks the contained objects from the front
 * each time, so an unfinished object is met again on the next call until LayDown removes it from
 * the loader. Free places come from the route finder, heights from the scene grid.
 */
#include "game/actions/EActionDrop.h"

#include "game/controller/GameQueries.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

float GameTime()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

// A free place near the point, first within the radius, then the second
// radius; the point moves to it. False when neither search found one.
bool FindFreePlace(EGenericObject& object, kit::Vector& point, float radius, float secondRadius, float margin)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return false;
    const kit::Vector start = point;
    if (router->FindFreePosition(&object, point, radius, margin, 0, nullptr))
        return true;
    // The first search may have moved the point, so the wider one starts again from the original
    // place.
    point = start;
    return router->FindFreePosition(&object, point, secondRadius, margin, 0, nullptr);
}

float GroundHeight(const kit::Vector& point, float probe)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return point.z;
    // The height is asked for from a point raised by the probe, so ground somewhat above the given
    // point can still be found.
    return scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + probe, 1.0f));
}

} // namespace

BLWString EActionDrop::HandObjectPrototype(const BLWString& name)
{
    const int32_t dot = name.FindLast(u'.');
    if (dot < 0)
        return name;
    // Left keeps the dot itself: in "box.abc" the dot is at 3, Left(4) gives "box." and the result
    // is "box.k7p".
    return name.Left(dot + 1) + u"k7p";
}

bool EActionDrop::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mDropped = 0;
    // mStartTime needs no reset here, because step 0 sets it before step 1 reads it.
    mStep = 0;
    if (EActor::AsPerson(owner) != nullptr)
        return true;
    const EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr)
        return false;
    const int32_t function = vehicle->GetFunctionType();
    if (function == kWheelLoader)
        SetInterruptible(false);
    return function == kFireBoat || function == kWheelLoader;
}

void EActionDrop::Stop(bool aborted)
{
    if (!aborted || mOwner == nullptr)
        return;
    mOwner->PlayAnimation(BLString("pickup"), 1, 0, 0);
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(kScoopSound), mOwner->GetPosition());
    // With a length of 2.0 seconds the animation is set to 1.9.
    mOwner->SetAnimationTime(mOwner->GetAnimationLength() - 0.1f, true);
}

int32_t EActionDrop::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    const int32_t function = vehicle != nullptr ? vehicle->GetFunctionType() : 0;
    kit::Vector dropPoint = mOwner->GetPosition();
    if (vehicle != nullptr && function == kFireBoat)
    {
        const EVehicleFunction* boat = vehicle->GetEquipment();
        const EWaitingPoint* stage = boat != nullptr ? boat->FindWaitingPoint() : nullptr;
        if (stage == nullptr)
            return kActionDone;
        // The share is negative, so the point lies against the stage's direction: a radius of 500
        // gives -400.
        const float back = stage->GetRadius() * kLandingShare;
        dropPoint = stage->GetPosition() + stage->GetDirection() * back;
        dropPoint.z += kLandingRaise;
        dropPoint.w = 1.0f;
    }

    EScene* scene = EScene::GetInstance();
    // every object set down leaves the list: walk a copy
    const std::vector<int32_t> contained = mOwner->GetContainedIds();
    for (int32_t id : contained)
    {
        EGenericObject* object = scene != nullptr ? scene->GetGenericObject(id) : nullptr;
        if (object == nullptr)
            continue;
        // Any result but kNextObject ends this update at once, with the object and those after it
        // still in the bucket. After kNextObject the loop goes straight on and starts the cycle of
        // the next object in the same update.
        if (vehicle != nullptr && function == kWheelLoader)
        {
            const int32_t result = LayDown(*vehicle, *object);
            if (result != kNextObject)
                return result;
            continue;
        }
        mOwner->RemoveContained(object);
        SetDown(*object, dropPoint);
        if (vehicle != nullptr && (object->GetFlags() & kFlotsamFlag) != 0)
        {
            object->ClearFlags(kFlotsamFlag);
            // RemoveTransported works on the vehicle while this loop runs, so the places are
            // walked as a copy. One piece of flotsam clears out every dummy passenger, not just
            // one.
            const std::vector<int32_t> places = vehicle->mTransportPlaces;
            for (int32_t placeId : places)
            {
                EPerson* passenger = placeId > 0 && scene != nullptr ? scene->GetPerson(placeId) : nullptr;
                if (passenger == nullptr || !passenger->IsDummy())
                    continue;
                // Taken off the vehicle before it is deleted, so the vehicle does not keep a
                // passenger that is gone.
                vehicle->RemoveTransported(passenger);
                scene->DeleteActor(passenger);
            }
        }
        ++mDropped;
    }
    // Only persons go on to the object in their hands, which is not part of the contained list.
    if (vehicle != nullptr)
        return kActionDone;
    if (EPerson* person = EActor::AsPerson(mOwner))
        SetDownHandObject(*person);
    return kActionDone;
}

// Called on every update for the same object until it is down. Step 0 starts the animation, step 1
// waits, and any later step puts the object on the ground. The place is worked out and checked
// again on each call, so a spot that becomes blocked midway ends the action with the object still
// loaded.
int32_t EActionDrop::LayDown(EVehicle& loader, EGenericObject& object)
{
    // The centres end up both radii plus the gap apart: an object of radius 40 and a loader of
    // radius 150 give 40 + 150 + 50 = 240.
    const float radius = object.GetRadius2D();
    kit::Vector point =
        loader.GetPosition() + loader.GetRotation().Column(0) * (radius + loader.GetRadius2D() + kLoaderGap);
    point.w = 1.0f;
    const float ground = GroundHeight(point, kGroundProbe);
    point.z = ground;
    if (object.GetPlacement() != EGenericObject::kPlacementCustom)
    {
        object.SetHeightOffset(0.0f);
        object.SetPlacement(EGenericObject::kPlacementFaceOnGround);
    }
    // Here only the answer counts; the spot found is thrown away and searched for again when the
    // object is really put down.
    kit::Vector spot = point;
    if (!FindFreePlace(object, spot, radius, 2.0f * radius, kLoaderMargin))
        return kActionDone;
    switch (mStep)
    {
    case 0:
        loader.PlayAnimation(BLString("none"), 1, 0, 0);
        loader.PlayAnimation(BLString("laydown"), 1, 0, 0);
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kScoopSound), loader.GetPosition());
        mStep = 1;
        mStartTime = GameTime();
        return kActionRunning;
    case 1:
        // Exactly 1.2 seconds is not enough. Started at 10.0, an update at 11.25 moves to step 2,
        // and the object goes down on the update after that.
        if (GameTime() - mStartTime > kLaydownSeconds)
            mStep = 2;
        return kActionRunning;
    default:
        break;
    }
    object.SetFlags(kRecoverableFlag);
    point.z = ground + kLaydownRaise;
    object.SetRotation(loader.GetRotation());
    object.Show();
    // An object without a terrain class borrows one for the search alone. It is set back to 0
    // before the result is looked at, so the failure path restores it too.
    const bool ownClass = object.GetTerrainClass() != 0;
    if (!ownClass)
        object.SetTerrainClass(kSearchTerrainClass);
    spot = point;
    const bool found = FindFreePlace(object, spot, radius, 2.0f * radius, kLoaderMargin);
    if (!ownClass)
        object.SetTerrainClass(0);
    if (!found)
    {
        // Undoes the Show above, since the object stays in the bucket.
        object.Hide();
        return kActionDone;
    }
    // From here on the drop is certain; removing the object earlier would lose it from the loader
    // when the search fails.
    loader.RemoveContained(&object);
    object.SetPosition(spot);
    object.UpdatePlacement();
    object.SetHeightOffset(0.0f);
    object.SetPlacement(EGenericObject::kPlacementLowestCorner);
    object.UpdatePlacement();
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(kDropSound), object.GetPosition());
    // Back to the start of the cycle, or the next object would skip its animation and wait.
    mStep = 0;
    ++mDropped;
    return kNextObject;
}

void EActionDrop::SetDown(EGenericObject& object, const kit::Vector& point)
{
    kit::Vector spot = point;
    // The result is not looked at: unlike in LayDown, a failed search does not keep the object
    // loaded, and it is placed at whatever the spot holds.
    FindFreePlace(object, spot, kNearRadius, kFarRadius, kNearMargin);
    object.SetPosition(spot);
    object.SetRotation(kit::Matrix3());
    object.Show();
}

void EActionDrop::SetDownHandObject(EPerson& person) const
{
    // A reference to the person's own name, so ClearCarriedObject has to wait until the prototype
    // has been looked up.
    const BLWString& name = person.GetCarriedObjectName();
    if (name.IsEmpty())
        return;
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kObjectFolder) + HandObjectPrototype(name))
                              : nullptr;
    if (prototype != nullptr && scene != nullptr)
    {
        auto* object = new EObject(prototype);
        object->InitInstance();
        scene->AddActor(object, false);
        const kit::Matrix3& turn = person.GetRotation();
        // The offset is turned with the person, so 50 along the first axis is always relative to
        // where the person faces.
        kit::Vector at = person.GetPosition() + turn * kit::Vector(kHandAhead, 0.0f, 0.0f);
        at.w = 1.0f;
        if (const ERouteFinder* router = ERouteFinder::GetInstance())
            router->FindFreePosition(object, at, kNearRadius, kNearMargin, 0, nullptr);
        // Taken after the search, because the free place may lie on different ground.
        at.z = GroundHeight(at, kGroundProbe);
        object->SetPosition(at);
        object->SetRotation(turn * kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        object->Show();
    }
    // Runs even when no object could be made, so the hands are empty afterwards either way. This
    // object is not added to mDropped.
    person.ClearCarriedObject();
}

void EActionDrop::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mDropped);
}

bool EActionDrop::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mDropped);
    archive->WriteInt(mStep);
    // This is a point on the game clock, not time left, so a wait resumed at step 1 relies on the
    // clock going on from its saved value.
    archive->WriteFloat(mStartTime);
    return true;
}

bool EActionDrop::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t dropped = 0;
    int32_t step = 0;
    float startTime = 0.0f;
    in.Int(dropped);
    in.Int(step);
    in.Float(startTime);
    if (!in.Ok())
        return false;
    mDropped = dropped;
    mStep = step;
    mStartTime = startTime;
    return true;
}
