// How a vehicle stands on the ground, where persons use it, and its
// movement orders: entering the map at its start entry point, returning to
// base, its standard path and its maximum speed.

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EStartEntryPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitProfiling.h"

#include <cmath>

namespace
{

// Function types with their own rules here.
constexpr int32_t kTypeTurntableLadder = 6;
constexpr int32_t kTypeExtinguishingAircraft = 9;
constexpr int32_t kTypeBoat = 10;
constexpr int32_t kTypeFireBoat = 12;
constexpr int32_t kTypeHoseConnectors = 200;
constexpr int32_t kTypePoliceDrone = 303;
constexpr int32_t kTypeFireDrone = 411;

// The drones' hover heights above the surface, probed from 150 above.
constexpr float kPoliceDroneHover = 400.0f;
constexpr float kFireDroneHover = 1000.0f;
// Only the start of the downward probe is raised by this; the hover heights are added to the
// surface found, not to the raised point.
constexpr float kProbeLift = 150.0f;
// The shares of the physics box that the tilt probes reach out.
constexpr float kProbeShareX = 0.3f;
constexpr float kProbeShareY = 0.2f;

// Use positions.
constexpr float kGroundLift = 100.0f;
constexpr float kLoadDoorExtra = 30.0f;
constexpr float kDoorRadiusFactor = 1.1f;
constexpr float kDoorClearance = 20.0f;
constexpr float kDoorDistanceWithoutUnit = 50.0f;
constexpr float kFrontShare = 0.6f;
constexpr float kCarryingExtra = 400.0f * 0.5f;
constexpr float kBackClearance = 100.0f;
constexpr float kConnectorClearance = 10.0f;
const kit::Vector kBasketStandOffset(50.0f, 0.0f, -150.0f);
// A person's free spot near a door.
constexpr float kFreeSpotRadius = 150.0f;
constexpr float kFreeSpotMargin = 10.0f;
constexpr int32_t kFreeSpotFlags = 1024;

// Helicopters enter the map this far above the surface at the entry point.
constexpr float kArrivalHeight = 1000.0f;

// Terrain classes: the two water columns a standard path keeps, and the
// traffic column it takes otherwise.
constexpr int32_t kTerrainBoat = 5;
constexpr int32_t kTerrainShip = 6;
constexpr int32_t kTerrainTraffic = 15;

// Command kinds the vehicle answers itself.
enum UseKind : int32_t
{
    // Numbers with no entry here, such as 6 or 18, reach the default case of
    // GetCommandTargetPosition and are answered by EGenericObject.
    kCrewDoor = 1,
    kLoadDoor = 2,
    kLoadDoorFurther = 3,
    kSecondDoor = 4,
    kLoadDoorAgain = 5,
    kFront = 7,
    kBeside = 11,
    kBasket = 16,
    kCentre = 17,
    kBelowBasket = 19,
    kBack = 21,
    kHoseConnector = 39,
};

// Null while no scene exists, so each caller must test the result before probing heights.
SceneGrid* Grid()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}

bool InFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

const EGenericObject* GenericOf(const EActor* actor)
{
    return actor != nullptr ? EActor::AsGenericObject(const_cast<EActor*>(actor)) : nullptr;
}

// A generic object's position; the centre of other actors.
kit::Vector PositionOf(const EActor& actor)
{
    const EGenericObject* object = GenericOf(&actor);
    return object != nullptr ? object->GetPosition() : actor.GetCenter();
}

// The model's collision box in the entity's frame; false without one.
bool LocalBox(const kit::Entity* entity, kit::BoundingBox& box)
{
    // The box is filled by the call itself, so its contents count only when this returns true.
    return entity != nullptr && entity->GetPhysicsBoundingBox(box) && box.IsValid();
}

kit::Vector Unit(const kit::Vector& v)
{
    // The fourth component is cleared first, so that a point with w = 1 can be passed in and still
    // gives a pure direction.
    kit::Vector d(v.x, v.y, v.z, 0.0f);
    d.Normalize();
    return d;
}

EAction* PushWithOwner(EGenericObject& object, int32_t mode, const char* className)
{
    return ActionPush::PushByName(object, mode, className,
                                  [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
}

void PushFlyTo(EGenericObject& object, const kit::Vector& target, bool land, float heading)
{
    ActionPush::PushByName(object, 0, "EActionFlyTo",
                           [&target, land, heading](EAction& action, EGenericObject* owner)
                           { return action.InitFlyTo(owner, target, land, heading); });
}

void PushFindPath(EGenericObject& object, const kit::Vector& target, float heading)
{
    // The leg is a local that the initialiser captures by reference, so the initialiser must run
    // before PushByName returns; storing it for later would leave a dangling reference.
    EOrderLeg leg;
    leg.mPoint = target;
    leg.mHasHeading = true;
    leg.mHeading = heading;
    ActionPush::PushByName(object, 0, "EActionFindPath",
                           [&leg](EAction& action, EGenericObject* owner)
                           { return action.InitOrderLeg(owner, leg); });
}

void PushUnitArrived(EGenericObject& object, int32_t flag)
{
    ActionPush::PushByName(object, 0, "EActionUnitArrived",
                           [flag](EAction& action, EGenericObject* owner)
                           { return action.InitUnitArrived(owner, flag); });
}

} // namespace

// ---- Placement ----

void EVehicle::PlaceCustom(kit::Vector& position, kit::Matrix3& rotation)
{
    static const bool registered = []
    {
        // The static initialiser runs this once for the whole program, however many vehicles are
        // placed.
        kit::GetProfiling().AddElement("Vehicle placement");
        return true;
    }();
    (void)registered;
    // Free placement keeps position and rotation exactly as passed in. Arriving helicopters are
    // switched to it in StartFromEntryPoint so that they are not pulled down to the ground.
    if (GetPlacement() == kPlacementFree)
        return;
    SceneGrid* grid = Grid();
    if (grid == nullptr)
        return;

    const int32_t type = GetFunctionType();
    if (type == kTypePoliceDrone || type == kTypeFireDrone)
    {
        const float hover = type == kTypePoliceDrone ? kPoliceDroneHover : kFireDroneHover;
        // Drones follow the surface height rather than the ground height used for the tilt below,
        // and their rotation is left untouched, so they stay as level as the caller set them.
        position.z =
            grid->GetSurfaceHeight(kit::Vector(position.x, position.y, position.z + kProbeLift)) + hover;
        return;
    }

    kit::BoundingBox box;
    if (!LocalBox(mEntity, box))
        return;
    // The probes form a triangle around the vehicle's origin: one point ahead, two behind. With a
    // box from -300 to 300 in x and -100 to 100 in y, ex is 180 and ey is 40, so the front probe
    // lies 180 ahead and the rear ones 180 back and 40 to each side.
    const float ex = (box.max.x - box.min.x) * kProbeShareX;
    const float ey = (box.max.y - box.min.y) * kProbeShareY;
    const kit::Vector c0 = rotation.Column(0);
    const kit::Vector c1 = rotation.Column(1);
    const kit::Vector at(position.x, position.y, position.z);
    kit::Vector front = at + c0 * ex;
    kit::Vector rearLeft = at - c0 * ex + c1 * ey;
    kit::Vector rearRight = at - c0 * ex - c1 * ey;
    // Each probe keeps its x and y and takes the ground height there. The array holds pointers
    // because the three vectors themselves must change.
    for (kit::Vector* probe : {&front, &rearLeft, &rearRight})
        probe->z = grid->GetGroundHeight(kit::Vector(probe->x, probe->y, probe->z + kProbeLift));

    const kit::Vector mid = (rearLeft + rearRight) * 0.5f;
    // Pitch comes from the line between the rear middle and the front probe, roll from the line
    // between the two rear probes.
    const kit::Vector forward = Unit(front - mid);
    kit::Vector side = Unit(rearLeft - rearRight);
    const kit::Vector up = Unit(forward.Cross(side));
    // The measured side need not be at right angles to forward on uneven ground. Rebuilding it
    // from up and forward makes the three columns orthogonal, which a rotation matrix requires.
    side = up.Cross(forward);
    rotation = kit::Matrix3::FromColumns(forward, side, up);
    // The origin lies midway between the front probe and the rear middle, so its height is their
    // mean. With rear heights 10 and 20 and front height 30, mid.z is 15 and the vehicle stands at
    // 22.5.
    position.z = (mid.z + front.z) * 0.5f;
}

// ---- Use positions ----

kit::Vector EVehicle::OnGround(const kit::Vector& point)
{
    // Without a scene the point keeps its own height, so callers still get a usable position.
    kit::Vector out(point.x, point.y, point.z, 1.0f);
    if (SceneGrid* grid = Grid())
        out.z = grid->GetGroundHeight(kit::Vector(point.x, point.y, point.z + kGroundLift));
    return out;
}

const EPrototypeDoor* EVehicle::FindUseDoor(int32_t doorType, const EActor* unit) const
{
    const std::vector<EPrototypeDoor*> doors =
        FindDoors([doorType](const EPrototypeDoor& door) { return door.mDoorType == doorType; });
    if (doors.empty())
        return nullptr;
    // Without a generic object there is no position to measure from, so the first matching door is
    // taken, even if it has no part entity.
    const EGenericObject* object = GenericOf(unit);
    if (object == nullptr)
        return doors.front();
    // the door whose part stands nearest to the unit
    const kit::Vector from = object->GetPosition();
    const EPrototypeDoor* nearest = nullptr;
    float best = 0.0f;
    for (const EPrototypeDoor* door : doors)
    {
        // A door whose part or entity is absent has no place to measure and is skipped. If that
        // applies to all matching doors the result is null, as if the vehicle had none.
        const auto part = mDoorParts.find(door->mId);
        if (part == mDoorParts.end() || part->second.mEntity == nullptr)
            continue;
        // This is the full spatial distance, height included. On a tie the earlier door stays,
        // since only a strictly smaller distance replaces it.
        const float distance = (part->second.mEntity->GetPosition() - from).Length();
        if (nearest == nullptr || distance < best)
        {
            nearest = door;
            best = distance;
        }
    }
    return nearest;
}

bool EVehicle::DoorUsePosition(const EActor* unit, int32_t doorType, float extra, kit::Vector& out) const
{
    const EPrototypeDoor* door = FindUseDoor(doorType, unit);
    if (door == nullptr)
        return false;
    // Larger units stand further off: a radius of 40 gives 40 * 1.1 + 20 = 64, to which the
    // caller's extra is added.
    const float distance =
        unit != nullptr ? unit->GetRadius2D() * kDoorRadiusFactor + kDoorClearance : kDoorDistanceWithoutUnit;
    // across the door's part at the middle of its width
    float y0 = 0.0f;
    const auto part = mDoorParts.find(door->mId);
    kit::BoundingBox box;
    if (part != mDoorParts.end() && LocalBox(part->second.mEntity, box))
        y0 = (box.min.y + box.max.y) * 0.5f;
    // The offset is laid out in the door's frame, turned into the vehicle's frame, then moved to
    // the door. The door's own height is left out because OnGround sets the final height.
    kit::Vector local = door->mRotation * kit::Vector(distance + extra, y0, 0.0f);
    local.x += door->mPosition.x;
    local.y += door->mPosition.y;
    const kit::Vector world = mRotation * local;
    out = OnGround(kit::Vector(mPosition.x + world.x, mPosition.y + world.y, mPosition.z + world.z));
    // Only persons are handed to the route finder for a free spot near the door; other units use
    // the computed point as it is.
    if (unit != nullptr && unit->GetType() == kActorPerson)
    {
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->FindFreePosition(const_cast<EActor*>(unit), out, kFreeSpotRadius, kFreeSpotMargin,
                                     kFreeSpotFlags, nullptr);
    }
    out.w = 1.0f;
    return true;
}

kit::Vector EVehicle::GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                               kit::Vector* directionOut) const
{
    // Turns a point of the vehicle's frame into a world point with w = 1. The input's w is dropped
    // before the rotation, so it cannot affect the result.
    const auto toWorld = [this](const kit::Vector& local)
    {
        const kit::Vector turned = mRotation * kit::Vector(local.x, local.y, local.z);
        return kit::Vector(mPosition.x + turned.x, mPosition.y + turned.y, mPosition.z + turned.z, 1.0f);
    };
    kit::BoundingBox box;

    switch (kind)
    {
    case kCrewDoor:
    case kLoadDoor:
    case kLoadDoorFurther:
    case kSecondDoor:
    case kLoadDoorAgain:
    {
        // Kind 1 looks for door type 1, kind 4 for type 2, and kinds 2, 3 and 5 for type 3. Kinds
        // 2 and 5 give the same position; kind 3 stands 30 further out.
        const int32_t doorType = kind == kCrewDoor ? 1 : kind == kSecondDoor ? 2 : 3;
        const float extra = kind == kLoadDoorFurther ? kLoadDoorExtra : 0.0f;
        kit::Vector out;
        if (DoorUsePosition(unit, doorType, extra, out))
        {
            if (directionOut != nullptr)
                *directionOut = kit::Vector(0.0f, 1.0f, 0.0f);
            return out;
        }
        // the crew doors' stand-in is the second entry door
        if (kind == kCrewDoor)
            return GetCommandTargetPosition(unit, kSecondDoor, directionOut);
        // Reached by the other door kinds when no door was found; they fall through to the base
        // class. A crew door request has already been passed on as kSecondDoor, which cannot
        // recurse again.
        break;
    }
    case kFront:
    {
        if (!LocalBox(mEntity, box))
            break;
        // The point lies on the vehicle's long axis, inside the front of the box: with box.max.x
        // at 250 it is 150 ahead of the origin.
        const kit::Vector p = toWorld(kit::Vector(kFrontShare * box.max.x, 0.0f, 0.0f));
        // The direction runs from the unit to the point before it is lowered to the ground, so it
        // can have a vertical part.
        if (directionOut != nullptr && unit != nullptr)
            *directionOut = Unit(p - unit->GetCenter());
        return OnGround(p);
    }
    case kBeside:
    {
        if (unit == nullptr || !LocalBox(mEntity, box))
            break;
        const kit::Vector p = toWorld(kit::Vector(kFrontShare * box.max.x, 0.0f, 0.0f));
        // the unit's side of the point, in the vehicle's frame: towards it
        // when it stands ahead, else straight out to its side
        const kit::Vector towards = unit->GetCenter() - p;
        // The transpose of a rotation is its inverse, so this brings the world direction into the
        // vehicle's frame, where the sign of x tells ahead from behind.
        kit::Vector d = Unit(mRotation.Transposed() * kit::Vector(towards.x, towards.y, towards.z));
        if (d.x >= 0.0f)
        {
            // A unit standing exactly on the point gives no direction; straight ahead is used so
            // that the offset below does not collapse to zero.
            if (d.Length() == 0.0f)
                d = kit::Vector(1.0f, 0.0f, 0.0f);
        }
        else
        {
            // A unit behind the point is sent to its own side instead of through the vehicle:
            // (-0.6, 0.8, 0) becomes (0, 1, 0). Exactly behind, y = 0 counts as the positive side.
            d = kit::Vector(0.0f, d.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
        }
        d = mRotation * d;
        const bool carrying = unit->GetType() == kActorPerson &&
                              static_cast<const EGenericObject*>(unit)->mCarriedPersonId != -1;
        // Both radii keep the two bodies apart, and a person carrying another gets 200 more. Radii
        // of 300 and 40 give 340, or 540 when carrying.
        const float length = GetRadius2D() + unit->GetRadius2D() + (carrying ? kCarryingExtra : 0.0f);
        const kit::Vector offset = Unit(d) * length;
        return OnGround(kit::Vector(p.x + offset.x, p.y + offset.y, p.z + offset.z));
    }
    case kBasket:
    {
        if (GetFunctionType() != kTypeTurntableLadder)
            break;
        const auto* ladder = static_cast<const EVFTurntableLadder*>(mEquipment.get());
        // The basket's position is returned as it is, without lowering it to the ground. If there
        // is no basket the base class answers.
        if (const EObject* basket = ladder->GetBasket())
            return basket->GetPosition();
        break;
    }
    case kCentre:
        return GetCenter();
    case kBelowBasket:
    {
        if (GetFunctionType() != kTypeTurntableLadder)
            break;
        const auto* ladder = static_cast<const EVFTurntableLadder*>(mEquipment.get());
        // Uses the basket's rest position, not where it is now, so the spot stays fixed to the
        // vehicle while the ladder moves.
        return OnGround(toWorld(ladder->mBasketRestPosition + kBasketStandOffset));
    }
    case kBack:
    {
        if (unit == nullptr || !LocalBox(mEntity, box))
            break;
        const kit::Vector q = toWorld(kit::Vector(box.min.x, 0.0f, 0.0f));
        // Measured backwards from the rear face of the box: a unit of radius 40 stands 140 behind
        // it. The reported direction points away from the vehicle.
        const kit::Vector d = mRotation * kit::Vector(-(unit->GetRadius2D() + kBackClearance), 0.0f, 0.0f);
        if (directionOut != nullptr)
            *directionOut = Unit(d);
        return OnGround(kit::Vector(q.x + d.x, q.y + d.y, q.z + d.z));
    }
    case kHoseConnector:
    {
        if (unit == nullptr || GetFunctionType() != kTypeHoseConnectors)
            break;
        const auto* connectors = static_cast<const EVFHoseConnectors*>(mEquipment.get());
        // A negative index means that no connector is available, and the request then goes to the
        // base class.
        const int32_t index = connectors->FindNearestFreeConnector(PositionOf(*unit));
        const EGenericObject* connector = index >= 0 ? connectors->GetConnector(index) : nullptr;
        if (connector == nullptr)
            break;
        const kit::Vector axis = Unit(connector->GetRotation() * kit::Vector(1.0f, 0.0f, 0.0f));
        // The unit stands out along the connector's own x axis, not the vehicle's, with 10 left
        // between the two radii.
        const kit::Vector d = axis * (connector->GetRadius2D() + unit->GetRadius2D() + kConnectorClearance);
        const kit::Vector& at = connector->GetPosition();
        return OnGround(kit::Vector(at.x + d.x, at.y + d.y, at.z + d.z));
    }
    default:
        break;
    }
    // Shared fallback for unknown kinds and for cases that broke off because a box, unit, door or
    // matching function type was absent.
    return EGenericObject::GetCommandTargetPosition(unit, kind, directionOut);
}

// ---- Orders ----

void EVehicle::StartFromEntryPoint()
{
    // This stands before the mode check, so the aircraft is hidden in network games and freeplay
    // too.
    if (GetFunctionType() == kTypeExtinguishingAircraft)
        Hide();
    if (InNetworkGame() || InFreeplay())
        return;

    EScene* scene = EScene::GetInstance();
    EStartEntryPoint* start =
        scene != nullptr && mStartObjectId >= 0 ? scene->GetStartEntryPoint(mStartObjectId) : nullptr;
    // Home is the place where the vehicle stands now, so it must be stored before the move to the
    // entry point below. It is stored even without an entry point, because ReturnToBase travels to
    // it.
    mHomePosition = kit::Vector(mPosition.x, mPosition.y, mPosition.z, 1.0f);
    mHomeRotation = mRotation;
    if (start == nullptr)
        return;

    kit::Matrix3 rotation;
    MakeRotationZ(start->GetHeading(), rotation);
    const bool helicopter = IsHelicopter();
    if (helicopter)
    {
        SetPlacement(kPlacementFree);
        // The scene needs no test here, since start can only have come from it.
        SetHeightOffset(scene->GetGrid().GetSurfaceHeight(start->mPosition) + kArrivalHeight);
    }
    SetTransformAndPlace(start->mPosition, rotation);
    Hide();
    // Such a vehicle remains hidden at the entry point and receives no arrival orders.
    if (mStayAtStart != 0)
        return;

    const float heading = HeadingFromMatrix(mHomeRotation);
    // Old orders go first, so that the sequence is wait, show, travel home, report arrival.
    ClearActions();
    PushWait(0, mStartDelay);
    PushWithOwner(*this, 0, "EActionShowIfNotColliding");
    if (helicopter)
    {
        EMission* mission = RunningMission();
        // Whether the helicopter lands is the mission's choice; with no running mission it is told
        // not to. The stored heading is passed only on this branch, not to the ground order.
        PushFlyTo(*this, mHomePosition, mission != nullptr && mission->LandArrivingHelicopters(), heading);
    }
    else
    {
        GoToGroundPoint(0, mHomePosition, false);
    }
    PushUnitArrived(*this, 0);
}

void EVehicle::ReturnToBase()
{
    // The player's control ends here: orders are cleared, commands are refused and the vehicle
    // leaves the selection before the return orders are pushed.
    ClearActions();
    SetCommandable(false, 0);
    if (QOR::Game* game = RunningGame())
        game->RemoveFromSelection(this);

    // Read after the clearing, so it is whatever action is still current then. If that one cannot
    // be interrupted, or physics drives the vehicle, the return action is not pushed.
    const EAction* head = GetCurrentAction();
    if (!IsPhysicsDriven() && (head == nullptr || head->IsInterruptible()))
        PushWithOwner(*this, 4, "EActionReturnToBase");

    // In these modes StartFromEntryPoint returns before storing a home position, so the travel
    // orders below would have no valid target.
    if (InFreeplay() || InNetworkGame())
        return;
    const float heading = HeadingFromMatrix(mHomeRotation);
    PushWait(0, mReturnDelay);
    PushWithOwner(*this, 0, "EActionShowIfNotColliding");
    // Unlike on arrival, the helicopter is told to land whatever the mission says, and ground
    // vehicles are given the home heading as well. The arrival report carries 1 here and 0 on
    // first arrival.
    if (IsHelicopter())
        PushFlyTo(*this, mHomePosition, true, heading);
    else
        PushFindPath(*this, mHomePosition, heading);
    PushUnitArrived(*this, 1);
}

void EVehicle::AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions)
{
    // A destroyed vehicle ignores new paths, but a null path still gets through with speed 0, so
    // that it can be taken off the one it follows.
    if (mDestroyed != 0)
    {
        // a wreck only leaves its path
        if (path == nullptr)
            EGenericObject::AssignPath(nullptr, 1, 0.0f, abortActions);
        return;
    }
    EGenericObject::AssignPath(path, forward, speed, abortActions);
    if (path != nullptr)
        SetLightsOff(false);
}

void EVehicle::ApplyStandardPath()
{
    // Without a standard path the terrain class is left unchanged as well.
    if (mStandardPath.IsEmpty())
        return;
    SetPathByWideName(mStandardPath, true, 0.0f);
    // only the vehicle's own class counts here, not its prototype's
    if (mTerrainClass != kTerrainBoat && mTerrainClass != kTerrainShip)
        mTerrainClass = kTerrainTraffic;
}

float EVehicle::GetMaxSpeed() const
{
    float factor = 1.0f;
    const int32_t type = GetFunctionType();
    const EScene* scene = EScene::GetInstance();
    if ((type == kTypeBoat || type == kTypeFireBoat) && scene != nullptr)
    {
        // The entity's rotation is preferred over the stored one; the stored one serves while
        // there is no entity.
        kit::Vector heading =
            mEntity != nullptr ? mEntity->GetRotationMatrix().Column(0) : mRotation.Column(0);
        // In reverse the vehicle travels against its own x axis, so the current must be judged for
        // the opposite direction.
        if (mReversing)
            heading = heading * -1.0f;
        factor = scene->GetCurrentFactor(heading);
    }
    // Equipment, when present, replaces the vehicle's own move speed rather than adding to it. The
    // current scales either one: a speed of 200 with a factor of 0.5 gives 100, while vehicles
    // other than the two boat types keep the factor 1.
    return (mEquipment != nullptr ? mEquipment->GetMaxSpeed() : GetMoveSpeed()) * factor;
}
