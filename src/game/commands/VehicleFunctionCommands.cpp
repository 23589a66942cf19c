/*
 * Checks and queues the orders tied to a vehicle's function: lights, mooring, moving a boat
 * between water and transporter, and setting up or packing up a ladder or pontoon. Where an order
 * needs a place, its target check searches for one and stores it in the command, and the execution
 * reads it back without a new search. That check must therefore be the last one run on the command
 * before it executes, and for the same unit. Push mode 4 opens a sequence by replacing the queue,
 * and mode 0 appends the steps that follow.
 */
#include "game/commands/VehicleFunctionCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTransporter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SceneGrid.h"

namespace
{

constexpr int32_t kFunctionPontoonBoat = 2;
constexpr int32_t kFunctionTurntableLadder = 6;
constexpr int32_t kFunctionFireBoat = 12;
constexpr int32_t kFunctionBoatTransporter = 13;

// The boats' waiting points lie this far along their direction (times
// their radius) from the clicked point's side: the mooring point towards
// the water, the transporter's place towards the shore.
constexpr float kMooringFactor = 0.7f;
constexpr float kShoreFactor = -0.7f;

// Approach kinds of the target positions.
constexpr int32_t kApproachLandingStage = 27;
constexpr int32_t kApproachWindowParking = 18;

constexpr uint32_t kFlagAccessible = 64;

// Both handles must be valid before the ids are compared, so a click on nothing never counts as a
// click on the unit.
bool IsSelf(const GameObject& unit, const ObjectHandle& target)
{
    return unit.IsValid() && target.IsValid() && unit.GetId() == target.GetId();
}

bool IsOneOf(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types)
        if (t == type)
            return true;
    return false;
}

// The loaded flag of a boat transporter or low loader; false for others.
bool IsTransporterLoaded(const VehicleObject& vehicle)
{
    const EVehicle* truck = vehicle.GetVehicle();
    // A missing vehicle counts as not loaded, just like a vehicle of another kind. Callers that
    // look for an empty transporter therefore have to test the function type as well.
    if (truck == nullptr)
        return false;
    const auto* transporter = dynamic_cast<const EVFTransporter*>(truck->GetEquipment());
    return transporter != nullptr && transporter->IsLoaded();
}

// The two switches choose which kinds count: (true, false) accepts only kTfmbLandingStage points,
// (true, true) accepts both. The search ends at the first match.
bool SceneHasActiveWaitingPoint(bool kind6, bool kind7)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* points = scene != nullptr ? scene->GetMapOfKind(kActorWaitingPoint) : nullptr;
    if (points == nullptr)
        return false;
    for (auto* node = points->First(); node != nullptr; node = points->Next(node))
    {
        const EWaitingPoint* point = EActor::AsWaitingPoint(node->mValue);
        // An inactive point does not count, so a scene holding nothing but inactive points answers
        // false.
        if (point == nullptr || !point->IsActive())
            continue;
        if ((kind6 && point->mKind == EWaitingPoint::kTfmbLandingStage) ||
            (kind7 && point->mKind == EWaitingPoint::kFmbLandingStage))
            return true;
    }
    return false;
}

bool SceneHasFreeBridgeInstallPoint()
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* points =
        scene != nullptr ? scene->GetMapOfKind(kActorBridgeInstallPoint) : nullptr;
    if (points == nullptr)
        return false;
    for (auto* node = points->First(); node != nullptr; node = points->Next(node))
    {
        const EBridgeInstallPoint* point = EActor::AsBridgeInstallPoint(node->mValue);
        // A point is free only if it is neither installed nor in use. One free point in the scene
        // is enough.
        if (point != nullptr && !point->IsInstalled() && !point->IsInUse())
            return true;
    }
    return false;
}

kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a game the origin is returned, which callers treat like any other point.
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
}

bool IsVehicleOrPerson(const ObjectHandle& target)
{
    // A click that hit nothing is neither vehicle nor person, so it passes the callers that refuse
    // those two.
    if (!target.IsValid())
        return false;
    const int32_t type = target.GetType();
    // Types are bit flags, so one mask tests for both kinds at once.
    return (type & (kActorVehicle | kActorPerson)) != 0;
}

// The house has a window the basket docks at: its prototype names an
// entrance door.
bool HasLadderDockingPoint(EOpenHouse* house)
{
    // A missing house or prototype counts as having no docking point.
    const EOpenHousePrototype* prototype = house != nullptr ? house->GetHousePrototype() : nullptr;
    return prototype != nullptr && prototype->FindEntranceDoor() != nullptr;
}

// Goes to where the unit stands to act on the actor with the approach kind.
// Map elements (waiting points, bridge install points) are no generic
// objects: the walk goes to their target position.
void GoToActor(GameObject& unit, int32_t actorId, int32_t kind, int32_t mode)
{
    const EScene* scene = EScene::GetInstance();
    EActor* actor = scene != nullptr ? scene->GetActor(actorId) : nullptr;
    // If the actor has gone since the check, nothing is queued and the unit's old actions stay.
    if (!unit.IsValid() || actor == nullptr)
        return;
    if (EActor::AsGenericObject(actor) != nullptr)
    {
        // The mode is passed on in both branches, so the caller's choice between replacing and
        // appending holds for either kind of target.
        unit.PushMoveToObject(mode, actorId, kind);
        return;
    }
    EGenericObject* self = unit.GetGenericObject();
    // Map elements work out their target position from the unit, the approach kind and the place
    // where the unit stands now.
    const kit::Vector point = actor->GetCommandTargetPosition(self, kind, self->GetPosition());
    self->GoToPosition(mode, nullptr, point, false);
}

} // namespace

// With ignoreHeight set, only the place on the map counts and not the point's height. The boat
// commands ask in this way about clicked points. Without a scene nothing is water.
bool IsPointInWaterArea(const kit::Vector& point, bool ignoreHeight)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetGrid().IsInWater(point.x, point.y, point.z, ignoreHeight);
}

// ---- Spotlight

ECommandLightOff::ECommandLightOff() : ECommand(FindCommandSettings("LightOff")) {}

// Shown only while the spotlight is on. "LightOn" has the opposite test, so one of the two is
// offered at a time.
bool ECommandLightOff::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsSpotlightOn() != 0;
}

bool ECommandLightOff::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The order is given by a click on the vehicle itself. The visibility test is repeated, so
    // switching off a light that is already off is refused.
    return IsSelf(unit, target) && CheckGroupVisibilityImpl(unit);
}

void ECommandLightOff::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Switching is a queued action with mode 4, so it takes the place of whatever the vehicle was
    // doing.
    unit.PushLightOn(4, 0);
}

ECommandLightOn::ECommandLightOn() : ECommand(FindCommandSettings("LightOn")) {}

bool ECommandLightOn::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsSpotlightOn() == 0;
}

bool ECommandLightOn::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Mirrors the check of "LightOff": a click on the vehicle itself while its light is off.
    return IsSelf(unit, target) && CheckGroupVisibilityImpl(unit);
}

void ECommandLightOn::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushLightOn(4, 1);
}

// ---- Search lights

ECommandSearchLightOff::ECommandSearchLightOff() : ECommand(FindCommandSettings("SearchLightOff")) {}

bool ECommandSearchLightOff::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    // Only vehicles of function type 16, 22 or 102 can be offered this, and only while the light
    // is on.
    return vehicle.IsValid() && IsOneOf(vehicle.GetFunctionType(), {16, 22, 102}) &&
           vehicle.GetType4LightState();
}

bool ECommandSearchLightOff::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return IsSelf(unit, target) && CheckGroupVisibilityImpl(unit);
}

void ECommandSearchLightOff::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Sets the lights at once without going through the action queue, so a flight or drive under
    // way carries on.
    if (EGenericObject* object = unit.IsValid() ? unit.GetGenericObject() : nullptr)
        object->SetType4LightsState(0);
}

ECommandSearchLightOn::ECommandSearchLightOn() : ECommand(FindCommandSettings("SearchLightOn")) {}

// Tests only that the light is off. A landed helicopter passes here and is stopped by
// CheckActorImpl.
bool ECommandSearchLightOn::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && !vehicle.GetType4LightState();
}

bool ECommandSearchLightOn::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    // only the helicopters answer the landed test; others count as flying
    return CheckGroupVisibilityImpl(unit) && vehicle.IsLanded() == 0;
}

bool ECommandSearchLightOn::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Goes through the actor test and not just the visibility test, so the landed rule also holds
    // at the moment of the click.
    return IsSelf(unit, target) && CheckActorImpl(unit);
}

void ECommandSearchLightOn::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Takes effect at once, like switching off, and leaves queued actions alone.
    if (EGenericObject* object = unit.IsValid() ? unit.GetGenericObject() : nullptr)
        object->SetType4LightsState(1);
}

// ---- Boats

ECommandShipAnchor::ECommandShipAnchor() : ECommand(FindCommandSettings("ShipAnchor")) {}

bool ECommandShipAnchor::CheckActorImpl(GameObject& unit)
{
    // Either kind of landing stage will do for mooring, as long as it is active.
    return VehicleObject(unit).IsValid() && SceneHasActiveWaitingPoint(true, true);
}

bool ECommandShipAnchor::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // A click on a vehicle or person is not a mooring order. Other targets and bare ground go on
    // to the tests below.
    if (IsVehicleOrPerson(target))
        return false;
    // Not const, because the waiting point search takes the clicked point and leaves the mooring
    // point in the same variable.
    kit::Vector point = CommandPosition();
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    // Bare water is refused, so a click without a target has to be on the shore. A click on an
    // object skips this test.
    if (!target.IsValid() && IsPointInWaterArea(point, true))
        return false;
    if (!vehicle.FindNearestWaitingPoint(point, kMooringFactor))
        return false;
    // Stored only on success, so a failed check leaves the previous mooring point in place.
    mMooringPoint = point;
    return true;
}

void ECommandShipAnchor::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (!unit.IsValid())
        return;
    // The boat first goes to the mooring point; emptying it and the drop are appended behind that,
    // so neither happens out on the water.
    unit.GetGenericObject()->GoToGroundPoint(4, mMooringPoint, false);
    unit.PushEmptyBoat(0);
    unit.PushDrop(0);
}

ECommandShipDropWater::ECommandShipDropWater() : ECommand(FindCommandSettings("ShipDropWater")) {}

bool ECommandShipDropWater::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    // The function type is tested before the load, so only a loaded boat transporter is offered
    // the order.
    return vehicle.IsValid() && vehicle.GetFunctionType() == kFunctionBoatTransporter &&
           IsTransporterLoaded(vehicle);
}

bool ECommandShipDropWater::CheckActorImpl(GameObject& unit)
{
    // Only the landing stages of the first kind count here, while "ShipAnchor" accepts both.
    return VehicleObject(unit).IsValid() && SceneHasActiveWaitingPoint(true, false);
}

bool ECommandShipDropWater::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    kit::Vector point = CommandPosition();
    const bool self = IsSelf(unit, target);
    // Two clicks are accepted: on the transporter itself or on bare water. Any other object, and
    // bare ground on land, is refused.
    if (!self && (target.IsValid() || !IsPointInWaterArea(point, true)))
        return false;
    if (!CheckGroupVisibilityImpl(unit))
        return false;
    // The negative factor looks for the transporter's place on the shore side of the waiting
    // point. A result of -1 means that none was found.
    mWaitingPoint = VehicleObject(unit).FindWaitingPoint(true, point, kShoreFactor);
    return mWaitingPoint != -1;
}

void ECommandShipDropWater::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (!unit.IsValid())
        return;
    GoToActor(unit, mWaitingPoint, kApproachLandingStage, 4);
    // Names the same waiting point the transporter has just driven to, so the drive has to be
    // queued first.
    unit.PushUnload(0, mWaitingPoint);
}

ECommandShipUpWater::ECommandShipUpWater() : ECommand(FindCommandSettings("ShipUpWater")) {}

bool ECommandShipUpWater::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    const int32_t type = vehicle.GetFunctionType();
    // Offered from both sides: to a boat transporter with nothing loaded, and to the fire boat,
    // whose own state is left to the target check.
    return (type == kFunctionBoatTransporter && !IsTransporterLoaded(vehicle)) || type == kFunctionFireBoat;
}

bool ECommandShipUpWater::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    const EMission* mission = nullptr;
    if (const QOR::Game* game = QOR::Game::GetInstance())
        mission = game->GetMission();
    // The counters belong to the mission, so without a game or mission the order is not available.
    if (!vehicle.IsValid() || mission == nullptr)
        return false;
    // The transporter and the boat each look at a different mission counter, which must be above
    // 0. Vehicles of other types are refused.
    switch (vehicle.GetFunctionType())
    {
    case kFunctionBoatTransporter:
        return mission->GetCounter("Free FMB") > 0;
    case kFunctionFireBoat:
        return mission->GetCounter("Free TFMB") > 0;
    default:
        return false;
    }
}

// Either vehicle may be the selected one and the other the target. The check sorts out which of
// them is the boat and notes it in mBoatActs for ExecuteImpl.
bool ECommandShipUpWater::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const kit::Vector point = CommandPosition();
    VehicleObject self(unit);
    VehicleObject other(target);
    if (!self.IsValid() || !other.IsValid())
        return false;
    VehicleObject* boat = nullptr;
    if (self.GetFunctionType() == kFunctionBoatTransporter)
    {
        // With the transporter selected, the click must lie in water as well as hit a fire boat
        // that is not destroyed, and the transporter must be empty by its loaded flag and by its
        // contained ids.
        if (!IsPointInWaterArea(point, true) || other.GetFunctionType() != kFunctionFireBoat ||
            other.IsDestroyed() != 0 || IsTransporterLoaded(self) ||
            !self.GetGenericObject()->GetContainedIds().empty())
            return false;
        boat = &other;
        mBoatActs = false;
    }
    else if (self.GetFunctionType() == kFunctionFireBoat)
    {
        // With the boat selected, the click is on the transporter, so there is no water test. The
        // load test moves to the target, and the destroyed test to the boat itself.
        if (other.GetFunctionType() != kFunctionBoatTransporter || IsTransporterLoaded(other) ||
            self.IsDestroyed() != 0 || !self.GetGenericObject()->GetContainedIds().empty())
            return false;
        boat = &self;
        mBoatActs = true;
    }
    else
    {
        return false;
    }
    // The boat must be empty of people in both cases, passengers as well as transported persons.
    if (boat->GetNumPassengers() > 0 || boat->GetNumTransported() > 0)
        return false;
    kit::Vector near;
    boat->GetPosition(near);
    // Searches from the boat's position and not from the clicked point, so the waiting point suits
    // the boat whichever vehicle was selected.
    mWaitingPoint = self.FindWaitingPoint(true, near, kShoreFactor);
    return mWaitingPoint != -1;
}

void ECommandShipUpWater::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Puts the two vehicles back into their roles. If mBoatActs is true, the unit is the boat and
    // the target is the transporter.
    GameObject transporter = mBoatActs ? GameObject(target) : unit;
    GameObject boat = mBoatActs ? unit : GameObject(target);
    if (!transporter.IsValid() || !boat.IsValid())
        return;
    // The transporter does all the work, even if the order was given to the boat: it drives to the
    // landing stage and then loads. Nothing is pushed to the boat.
    GoToActor(transporter, mWaitingPoint, kApproachLandingStage, 4);
    transporter.PushLoadUp(0, &boat);
}

// ---- Turntable ladder and pontoon

ECommandInstall::ECommandInstall() : ECommand(FindCommandSettings("Install")) {}

bool ECommandInstall::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsDeployed() == 0;
}

bool ECommandInstall::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    // A pontoon boat needs a free install point somewhere in the scene. A ladder can set up where
    // it stands, so it needs nothing from the scene.
    switch (vehicle.GetFunctionType())
    {
    case kFunctionPontoonBoat:
        return SceneHasFreeBridgeInstallPoint();
    case kFunctionTurntableLadder:
        return true;
    default:
        return false;
    }
}

bool ECommandInstall::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    const EVehicle* vehicle = EActor::AsVehicle(unit);
    // Answers for pontoon boats without running the target check, so mInstallPoint and mPoint are
    // not touched by the marker.
    if (vehicle != nullptr && vehicle->GetFunctionType() == kFunctionPontoonBoat)
        return false;
    return CheckTarget(unit, target, childId);
}

bool ECommandInstall::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return false;
    // Kept for ExecuteImpl, which chooses its branch by this value and not by asking the vehicle
    // again.
    mFunctionType = vehicle.GetFunctionType();
    if (mFunctionType == kFunctionTurntableLadder)
    {
        // Nothing is accepted while the basket moves, and a ladder needs a target: a house or
        // itself. Bare ground is refused.
        if (vehicle.IsBasketMoving() != 0 || !target.IsValid())
            return false;
        if ((target.GetType() & kActorOpenHouse) != 0)
        {
            OpenHouseObject house(target);
            EOpenHouse* openHouse = EActor::AsOpenHouse(target.GetActorPointer());
            // The house the ladder is already docked at is refused, so the order always means a
            // change. Narrow houses and those without the accessible flag are ruled out too.
            if (!house.IsValid() || house.HasNarrowEntrance() || !house.HasFlags(kFlagAccessible) ||
                vehicle.GetLadderTargetId() == house.GetId())
                return false;
            return HasLadderDockingPoint(openHouse);
        }
        // setting up in place
        return IsSelf(unit, target) && vehicle.IsDeployed() == 0 && vehicle.IsBasketRaised() == 0;
    }
    if (mFunctionType == kFunctionPontoonBoat)
    {
        // A pontoon boat cannot set up by a click on itself; it has to be sent to an install
        // point.
        if (IsSelf(unit, target) || vehicle.IsBoatFlagSet() != 0)
            return false;
        kit::Vector point = CommandPosition();
        // Starts from the clicked point and leaves in the same variable the place where the boat
        // has to stand, which becomes mPoint. The return value is the install point's id, or -1 if
        // there is none.
        mInstallPoint = vehicle.FindBridgeInstallPoint(point);
        if (mInstallPoint == -1)
            return false;
        mPoint = point;
        return true;
    }
    return false;
}

void ECommandInstall::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return;
    if (mFunctionType == kFunctionPontoonBoat)
    {
        // the check found the place to stand at the install point
        vehicle.GetGenericObject()->GoToPosition(4, nullptr, mPoint, false);
        // Appended behind the move to mPoint, so that the boat is in place before it installs.
        vehicle.PushInstall(0, mInstallPoint);
        return;
    }
    if (mFunctionType != kFunctionTurntableLadder)
        return;
    GameObject targetObject(target);
    EGenericObject* self = vehicle.GetGenericObject();
    // Defaults to the ladder's own position, which matters only when the target is not a house.
    // For a house it is replaced by the house's parking place.
    kit::Vector approach = self->GetPosition();
    if (EGenericObject* house = EActor::AsOpenHouse(target.GetActorPointer()))
        approach = house->GetCommandTargetPosition(self, kApproachWindowParking, nullptr);
    const bool other = !IsSelf(unit, target);
    const bool deployed = vehicle.IsDeployed() != 0;
    const bool raised = vehicle.IsBasketRaised() != 0;
    // Skipped when an undeployed ladder with its basket down sets up in place. Only the install is
    // pushed then, and as it is appended, actions already queued run first.
    if (other || deployed || raised)
    {
        // The first push must carry mode 4 and the later ones 0. Raised and deployed gives basket
        // down (4), pack up (0), drive (0), install (0). Deployed only gives pack up (4), drive
        // (0), install (0). Neither gives drive (4), install (0).
        int32_t mode = 4;
        if (raised)
        {
            // The basket comes down before the supports are packed up and before the ladder
            // drives.
            vehicle.PushBasketDown(4, kit::Vector(0.0f, 0.0f, 0.0f));
            mode = 0;
        }
        if (deployed)
        {
            vehicle.PushDeinstall(mode);
            // Always appended, since the packing up in front of it has already opened the sequence
            // or joined it.
            self->GoToGroundPoint(0, approach, false);
        }
        else
        {
            self->GoToGroundPoint(mode, approach, false);
        }
    }
    // Common last step of every ladder case. For a house it follows the drive to the parking
    // place.
    vehicle.PushInstall(0, &targetObject);
}

ECommandDeinstall::ECommandDeinstall() : ECommand(FindCommandSettings("Deinstall")) {}

bool ECommandDeinstall::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.IsDeployed() != 0;
}

bool ECommandDeinstall::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject vehicle(unit);
    // Stricter than the visibility test: the command shows as soon as the ladder is deployed, but
    // is accepted only with the basket down, at rest and empty.
    return IsSelf(unit, target) && CheckGroupVisibilityImpl(unit) && vehicle.IsBasketRaised() == 0 &&
           vehicle.IsBasketMoving() == 0 && vehicle.IsBasketEmpty();
}

void ECommandDeinstall::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Replaces the whole queue, so an install still waiting there is dropped.
    unit.PushDeinstall(4);
}
