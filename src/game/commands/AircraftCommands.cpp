/*
 * Decides when aircraft and drone commands may be given and turns them into actions on the units.
 * The check methods test the unit, the target and the clicked point, which comes from the game
 * through CommandPosition; the execute methods then push actions, mostly onto the unit itself, but
 * also onto a fire plane or drone found by searching the scene. Sending the fire plane takes two
 * commands, linked by which commands the airfield has enabled. The drone commands tell launcher
 * and drone apart by function type and by what a vehicle carries.
 */
#include "game/commands/AircraftCommands.h"

#include "game/actions/EActionFindGangster.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionStartFWDrone.h"
#include "game/actions/EActionUnload.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitInput.h"

#include <cmath>
#include <vector>

namespace
{

constexpr int32_t kFunctionExtinguishingAircraft = 9;
constexpr int32_t kFunctionTechnicalHelicopter = 102;
constexpr int32_t kFunctionAirfield = 201;
constexpr int32_t kFunctionSpecialHelicopter = 301;
constexpr int32_t kFunctionPoliceDrone = 303;
constexpr int32_t kFunctionFireDroneLauncher = 410;
constexpr int32_t kFunctionFireDrone = 411;

// Flying units' movement class at the clicked point.
constexpr int32_t kFlyingMovementClass = 8;
// The drone flies 1000 high; what stands higher than this is in its way.
constexpr float kDroneMaxTargetHeight = 975.0f;
// A drone or launcher called to the other drives up with these values.
constexpr int32_t kCallApproachKind = 25;
constexpr float kCallSightRadius = 0.0f;
constexpr float kCallArrivalGap = 10.0f;
constexpr float kCallHoldGap = 250.0f;
// The fire plane's drop line and the map's extent.
constexpr float kDropLineLength = 50000.0f;
constexpr float kOutlineMargin = 2200.0f;
// An end point at or beyond 32768 is pulled back to 32000, which keeps it clearly inside the
// limit.
constexpr float kMapLimit = 32768.0f;
constexpr float kMapClamp = 32000.0f;

// These names have to match the ones given to FindCommandSettings in the constructors, since the
// commands enable, disable and query each other by name.
const char* const kCommandSendFirePlane = "SendFirePlane";
const char* const kCommandPick = "PickSendFirePlanePosition";
const char* const kCommandCallDrone = "CallDrone";

// Without a game the origin is returned, so callers always get a usable vector but cannot tell the
// two cases apart.
kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
}

// A point counts as flyable when the route finder gives flying units a speed factor above 0 there.
// Without a route finder no point is flyable.
bool IsFlyable(const kit::Vector& point)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->GetSpeedFactor(kFlyingMovementClass, point) > 0.0f;
}

// Types 9 and 102 fall inside these ranges, while 201, 301, 303, 410 and 411 do not, so a drone or
// its launcher is not a department vehicle here.
bool IsDepartmentType(int32_t type)
{
    return (type >= 1 && type <= 24) || (type >= 100 && type <= 102) || type == 200 || type == 300 ||
           type == 400;
}

// Actors that are not vehicles give 0, which matches none of the function types above, so callers
// can compare the result directly. The const_cast only serves AsVehicle's parameter; the vehicle
// is just read.
int32_t FunctionTypeOf(const EActor* actor)
{
    const EVehicle* vehicle = EActor::AsVehicle(const_cast<EActor*>(actor));
    return vehicle != nullptr ? vehicle->GetFunctionType() : 0;
}

// Null counts as carrying nothing.
bool CarriesObjects(const EGenericObject* object)
{
    return object != nullptr && !object->GetContainedIds().empty();
}

// The first object a vehicle carries; null when none or gone.
EGenericObject* FirstCarried(const EGenericObject* object)
{
    const EScene* scene = EScene::GetInstance();
    if (!CarriesObjects(object) || scene == nullptr)
        return nullptr;
    return scene->GetGenericObject(object->GetContainedIds().front());
}

// Whether an object is carried is not asked of the object: the identifiers held by every generic
// object in the scene are searched for its own. Each call walks all actors, so test cheaper
// conditions such as the function type first, as the callers below do.
bool IsCarried(EGenericObject* object)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    bool carried = false;
    const EScene::ActorMap& actors = scene->GetActors();
    for (auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const EGenericObject* holder = EActor::AsGenericObject(node->mValue);
        if (holder == nullptr)
            continue;
        for (int32_t contained : holder->GetContainedIds())
            carried = carried || contained == object->GetId();
    }
    return carried;
}

// Every vehicle of the scene, in identifier order.
std::vector<EVehicle*> SceneVehicles()
{
    std::vector<EVehicle*> vehicles;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return vehicles;
    const EScene::ActorMap& actors = scene->GetActors();
    for (auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        if (EVehicle* vehicle = EActor::AsVehicle(node->mValue))
            vehicles.push_back(vehicle);
    }
    return vehicles;
}

// Height counts too, so a drone high above a unit is farther away than its place on the map
// suggests.
float Distance3D(const EGenericObject* a, const EGenericObject* b)
{
    const kit::Vector& p = a->GetPosition();
    const kit::Vector& q = b->GetPosition();
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// The first extinguishing aircraft of the scene that has nothing to do.
EVehicle* FindIdleFirePlane()
{
    for (EVehicle* vehicle : SceneVehicles())
        if (vehicle->GetFunctionType() == kFunctionExtinguishingAircraft &&
            vehicle->GetActionList().IsEmpty())
            return vehicle;
    return nullptr;
}

bool IsAirfield(EGenericObject* unit)
{
    return FunctionTypeOf(unit) == kFunctionAirfield;
}

bool KeyDown(const char* name)
{
    // A name without a key code gives a negative number and counts as not pressed.
    const int32_t code = kit::FindKeyCode(name);
    return code >= 0 && kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

} // namespace

// While a remote command is active the answer is false, because the keyboard read here is the
// local one and says nothing about the sender's keys.
bool IsBoardingKeyHeld()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsRemoteCommandActive())
        return false;
    return KeyDown("E") || KeyDown("Delete");
}

// ---- Helicopters

ECommandFlyTo::ECommandFlyTo() : ECommand(FindCommandSettings("FlyTo")) {}

// Refuses the helicopter itself as target, persons that other commands handle and department
// vehicles; whatever remains depends only on whether the clicked point is flyable. An invalid
// target, such as open ground, passes straight to that last test.
bool ECommandFlyTo::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject helicopter(unit);
    if (!helicopter.IsValid() || (target.IsValid() && target.GetId() == unit.GetId()))
        return false;
    PersonObject person(target);
    if (person.IsValid())
    {
        // injured persons and healthy ones the engineer can rescue belong to
        // the rescue commands
        const bool technical = helicopter.GetFunctionType() == kFunctionTechnicalHelicopter;
        // A person with life state above 0 whom nobody carries is refused if the helicopter has a
        // free transport place. The technical helicopter also refuses him without a free place, as
        // long as nothing hangs on its rope.
        if (person.GetLifeState() > 0 && person.IsBeingCarried() == 0 &&
            (helicopter.GetFreeTransportPlaces() > 0 || (technical && helicopter.HasRopeLoad() == 0)))
            return false;
        if (technical && helicopter.HasRepairer() && person.GetLifeState() == 0)
            return false;
        if (person.GetRoleType() == 2)
            return false;
    }
    VehicleObject vehicle(target);
    if (vehicle.IsValid() && IsDepartmentType(vehicle.GetFunctionType()))
        return false;
    return IsFlyable(CommandPosition());
}

void ECommandFlyTo::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // ECommandFlyToLanding passes 1 and a heading of at least 0 in the last two places; a plain
    // flight passes 0 and -1.
    unit.PushFlyTo(4, CommandPosition(), 0, -1.0f);
}

ECommandFlyToLanding::ECommandFlyToLanding() : ECommand(FindCommandSettings("FlyToLanding")) {}

bool ECommandFlyToLanding::CheckActorImpl(GameObject& unit)
{
    return VehicleObject(unit).IsValid();
}

// Besides answering, this stores the landing point in mLanding for ExecuteImpl, so an execution
// must follow a successful check of the same click. The technical and the special helicopter, and
// one with a rope load, are refused before anything is stored.
bool ECommandFlyToLanding::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject helicopter(unit);
    if (!helicopter.IsValid() || (target.IsValid() && target.GetId() == unit.GetId()) || IsBoardingKeyHeld())
        return false;
    const int32_t type = helicopter.GetFunctionType();
    if (type == kFunctionTechnicalHelicopter || type == kFunctionSpecialHelicopter ||
        helicopter.HasRopeLoad() != 0)
        return false;
    const kit::Vector point = CommandPosition();
    GameObject targetObject(target);
    // A negative value means that no landing is possible; anything from 0 up is the heading. It
    // travels in the w component: point (100, 200, 0) with heading 1.5 is kept as (100, 200, 0,
    // 1.5).
    const float heading = helicopter.GetLandingValue(targetObject.IsValid() ? &targetObject : nullptr, point);
    mLanding = kit::Vector(point.x, point.y, point.z, heading);
    return heading >= 0.0f;
}

void ECommandFlyToLanding::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // The point is rebuilt from x, y and z because w holds the heading, which goes in as its own
    // argument.
    unit.PushFlyTo(4, kit::Vector(mLanding.x, mLanding.y, mLanding.z), 1, mLanding.w);
}

ECommandDroneFlyTo::ECommandDroneFlyTo() : ECommand(FindCommandSettings("DroneFlyTo")) {}

bool ECommandDroneFlyTo::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!VehicleObject(unit).IsValid() || (target.IsValid() && target.GetId() == unit.GetId()))
        return false;
    // A target 975 high is still accepted, one of 980 is not.
    if (target.IsValid() && target.GetHeight() > kDroneMaxTargetHeight)
        return false;
    VehicleObject vehicle(target);
    if (vehicle.IsValid() && vehicle.GetFunctionType() == kFunctionFireDroneLauncher)
        return false;
    return IsFlyable(CommandPosition());
}

void ECommandDroneFlyTo::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (unit.IsValid())
        unit.GetGenericObject()->GoToPosition(4, nullptr, CommandPosition(), true);
}

// ---- The extinguishing aircraft

ECommandSendFirePlane::ECommandSendFirePlane() : ECommand(FindCommandSettings("SendFirePlane"))
{
    SetTargetMarker(14);
}

bool ECommandSendFirePlane::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandSendFirePlane::CheckActor(EGenericObject* unit)
{
    return IsAirfield(unit);
}

// The airfield has to be its own target, and an extinguishing aircraft with an empty action list
// must exist at this moment. Execute does not reserve that aircraft; the pick command searches
// again.
bool ECommandSendFirePlane::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr || target != unit || !IsAirfield(unit) || FindIdleFirePlane() == nullptr)
        return false;
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr && mission->IsMarkerBusy();
}

// No aircraft moves yet. The airfield plays its animation and keeps only the pick command, which
// leaves SendFirePlane disabled; that disabled state is what the pick command's checks look for.
void ECommandSendFirePlane::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    unit->PlayAnimation(BLString("up"), 1, 0, 0);
    unit->DisableCommandsExcept(BLString(kCommandPick));
}

ECommandPickSendFirePlanePosition::ECommandPickSendFirePlanePosition()
    : ECommand(FindCommandSettings("PickSendFirePlanePosition"))
{
}

bool ECommandPickSendFirePlanePosition::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

// The pick command is there only while SendFirePlane is disabled on the airfield, that is between
// the first command and the choice of the point.
bool ECommandPickSendFirePlanePosition::CheckActor(EGenericObject* unit)
{
    return unit != nullptr && !unit->IsCommandEnabled(BLString(kCommandSendFirePlane)) && IsAirfield(unit);
}

bool ECommandPickSendFirePlanePosition::CheckTarget(EGenericObject* unit, EActor* /*target*/,
                                                    int32_t /*childId*/)
{
    return unit != nullptr && !unit->IsCommandEnabled(BLString(kCommandSendFirePlane));
}

// Sends an idle aircraft from its place across the clicked point and on along the same line to the
// edge of the map, then hides it and puts it back where it started.
void ECommandPickSendFirePlanePosition::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    // This runs before the returns below, so the command states are also refreshed when the
    // airfield itself was clicked or no aircraft is idle.
    unit->UpdateCommandStates(true);
    if (target == unit)
        return;
    EVehicle* plane = FindIdleFirePlane();
    if (plane == nullptr)
        return;
    const kit::Vector p = CommandPosition();
    // A hidden aircraft is measured from mPlacedPosition instead of its current position.
    const kit::Vector s = plane->IsHidden() ? plane->mPlacedPosition : plane->GetPosition();
    kit::Vector d(p.x - s.x, p.y - s.y, 0.0f);
    // The direction is stretched to a length of 50000: from (0, 0) through (300, 400) the length
    // is 500 and d becomes (30000, 40000). When start and click coincide the division is skipped
    // and d stays zero.
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f)
        d = kit::Vector(d.x / length * kDropLineLength, d.y / length * kDropLineLength, 0.0f);
    kit::Vector f(s.x + d.x, s.y + d.y, 0.0f);

    bool hit = false;
    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->GetMapBoundary().GetPointCount() >= 3)
    {
        // The flight should end at the map boundary, offset by the aircraft's radius plus 2200.
        // Fewer than three points make no area, so both the boundary and the offset outline are
        // checked for that.
        EPolygon outline;
        scene->GetMapBoundary().BuildInnerOffset(plane->GetRadius2D() + kOutlineMargin, outline);
        float t = 0.0f;
        int32_t edge = -1;
        if (outline.GetPointCount() >= 3 && outline.IntersectSegment(p.x, p.y, f.x, f.y, &t, &edge))
        {
            // The tested segment begins at the clicked point, so t is the share of the way from
            // there to f. With p.x 1000, f.x 41000 and t 0.5 the flight ends at x 21000.
            f = kit::Vector(p.x + (f.x - p.x) * t, p.y + (f.y - p.y) * t, 0.0f);
            hit = true;
        }
    }
    if (!hit)
    {
        // the line runs off the map: it ends on the map's edge instead
        if (std::fabs(f.x) >= kMapLimit && d.x != 0.0f)
        {
            // x is clamped and y recomputed on the same line, so the course over the clicked point
            // stays the same. The test for d.x above keeps this division from dividing by zero.
            f.x = f.x < 0.0f ? -kMapClamp : kMapClamp;
            f.y = p.y + d.y * ((f.x - p.x) / d.x);
        }
        else if (std::fabs(f.y) >= kMapLimit && d.y != 0.0f)
        {
            // The same with the axes swapped. For p (300, 400) and d (30000, 40000) from the
            // origin, y 40000 becomes 32000 and x becomes 300 + 30000 * 0.79 = 24000, still on the
            // line.
            f.y = f.y < 0.0f ? -kMapClamp : kMapClamp;
            f.x = p.x + d.x * ((f.y - p.y) / d.y);
        }
    }

    // the aircraft turns about the vertical axis to face along the line
    GameObject aircraft(plane);
    aircraft.SetHeading(d.x, 0.0f, 0.0f, d.y, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (plane->IsHidden())
        plane->Show();
    // The drop target is the clicked point, not the end of the flight, which lies farther along
    // the line.
    if (auto* function = dynamic_cast<EVFAirExtinguish*>(plane->GetEquipment()))
        function->SetDropTarget(p);
    // This is a copy taken before the flight is queued, so the last action still gets the starting
    // point after the aircraft has moved. The order of the three actions matters: fly, hide, then
    // return to the start.
    const kit::Vector start = plane->GetPosition();
    plane->PushAction<EActionFlyTo>(4, f.x, f.y, 0.0f, false, -1.0f);
    plane->PushAction<EActionShowHide>(0, true, false, 0);
    plane->PushAction<EActionSetInitialPosition>(0, start);
}

// ---- Drones

ECommandSendDrone::ECommandSendDrone() : ECommand(FindCommandSettings("SendDrone")) {}

// Any vehicle that carries something passes here; CheckTarget narrows this to a police drone as
// the first carried object.
bool ECommandSendDrone::CheckActor(EGenericObject* unit)
{
    return EActor::AsVehicle(unit) != nullptr && CarriesObjects(unit);
}

bool ECommandSendDrone::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return unit != nullptr && target == unit && CheckActor(unit) &&
           FunctionTypeOf(FirstCarried(unit)) == kFunctionPoliceDrone;
}

void ECommandSendDrone::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (EActor::AsVehicle(unit) == nullptr || !CarriesObjects(unit) || unit->GetPrototype() == nullptr)
        return;
    // the drone rides on the launcher as its child model "drone"
    const EPrototypeChild* child = nullptr;
    // The name is compared without regard to case, and as the loop does not stop at a match, the
    // last matching child is used.
    for (const auto& candidate : unit->GetPrototype()->GetChildren())
        if (candidate != nullptr && candidate->mName.EqualsNoCase(BLWString(u"drone")))
            child = candidate.get();
    if (child == nullptr || child->mId < 0)
        return;
    const auto model = unit->GetChildModels().find(child->mId);
    if (model != unit->GetChildModels().end() && model->second.mEntity != nullptr)
    {
        // The child model only shows the drone riding along. It is hidden because the real drone
        // object takes its place below.
        model->second.mEntity->SetVisibleBitmask(0);
        model->second.mEntity->SetTraceAccuracy(0);
    }
    unit->PauseChildEffect(child);

    // The drone has to be fetched before RemoveContained, because FirstCarried reads the
    // launcher's list of contained objects.
    EVehicle* drone = EActor::AsVehicle(FirstCarried(unit));
    if (drone == nullptr || drone->GetFunctionType() != kFunctionPoliceDrone)
        return;
    unit->PushAction<EActionUnload>(4, -1);
    // CallDrone stays available so that the drone can be fetched back; its check needs a launcher
    // that carries nothing.
    unit->DisableCommandsExcept(BLString(kCommandCallDrone));

    unit->RemoveContained(drone);
    drone->SetOwner(unit->GetOwner());
    // This does more than block orders: ECommandCallDrone accepts a police drone only while it is
    // not commandable.
    drone->SetCommandable(false, 0);
    drone->SetPlacement(EGenericObject::kPlacementFree);
    drone->SetInGrid(false);
    if (drone->IsHidden())
        drone->Show();
    // The child's rotation and position are relative to the launcher, so both are turned by its
    // rotation. For an unturned launcher at (100, 200, 10) and a child at (0, 0, 30), the drone
    // appears at (100, 200, 40), where its height offset becomes 40.
    const kit::Matrix3 rotation = unit->GetRotation() * child->mRotation;
    const kit::Vector offset = unit->GetRotation() * child->mPosition;
    const kit::Vector& base = unit->GetPosition();
    const kit::Vector position(base.x + offset.x, base.y + offset.y, base.z + offset.z);
    drone->SetHeightOffset(position.z);
    drone->SetTransform(position, rotation);

    drone->PushAction<EActionFindGangster>(4);
    if (auto* function = dynamic_cast<EVFPoliceDrone*>(drone->GetEquipment()))
        function->mLaunched = true;
}

ECommandSendDroneFW::ECommandSendDroneFW() : ECommand(FindCommandSettings("SendDroneFW")) {}

bool ECommandSendDroneFW::CheckActor(EGenericObject* unit)
{
    return EActor::AsVehicle(unit) != nullptr && CarriesObjects(unit);
}

// Differs from ECommandSendDrone only in the type it expects as the first carried object, here a
// fire drone.
bool ECommandSendDroneFW::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return unit != nullptr && target == unit && CheckActor(unit) &&
           FunctionTypeOf(FirstCarried(unit)) == kFunctionFireDrone;
}

void ECommandSendDroneFW::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (EActor::AsVehicle(unit) == nullptr)
        return;
    // An empty action list does not block the start; only a current action that cannot be
    // interrupted does.
    EAction* head = unit->GetActionList().GetHead();
    if (head != nullptr && !head->IsInterruptible())
        return;
    unit->PushAction<EActionStartFWDrone>(4);
}

ECommandCallDrone::ECommandCallDrone() : ECommand(FindCommandSettings("CallDrone")) {}

bool ECommandCallDrone::CheckActor(EGenericObject* unit)
{
    return EActor::AsVehicle(unit) != nullptr && !CarriesObjects(unit);
}

bool ECommandCallDrone::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return unit != nullptr && target == unit && CheckActor(unit);
}

// Searches the whole scene for the nearest drone that nobody carries and gives the action to that
// drone, not to the calling unit.
void ECommandCallDrone::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    EVehicle* nearest = nullptr;
    float best = 0.0f;
    for (EVehicle* vehicle : SceneVehicles())
    {
        const int32_t type = vehicle->GetFunctionType();
        // A police drone must also be not commandable, the state in which ECommandSendDrone leaves
        // it. A fire drone qualifies either way.
        const bool candidate =
            (type == kFunctionPoliceDrone && !IsCarried(vehicle) && !vehicle->GetCommandable()) ||
            (type == kFunctionFireDrone && !IsCarried(vehicle));
        if (!candidate)
            continue;
        const float distance = Distance3D(vehicle, unit);
        // The first candidate is taken whatever its distance, so best needs no large starting
        // value. At equal distance the earlier vehicle stays.
        if (nearest == nullptr || distance < best)
        {
            nearest = vehicle;
            best = distance;
        }
    }
    if (nearest == nullptr)
        return;
    // CheckActor admits only units that carry nothing, so loading is the usual course. If the unit
    // carries something by now, the drone just drives up to it.
    if (CarriesObjects(unit))
        nearest->PushAction<EActionFindPath>(4, static_cast<EActor*>(unit), kCallApproachKind,
                                             kCallSightRadius, kCallArrivalGap, kCallHoldGap);
    else
        nearest->PushAction<EActionLoadUpIntoVehicle>(4, unit);
}

ECommandCallDroneFW::ECommandCallDroneFW() : ECommand(FindCommandSettings("CallDroneFW")) {}

namespace
{

// Accepts null, so results of AsVehicle can be passed in directly.
bool IsFreeLauncher(EVehicle* vehicle)
{
    return vehicle != nullptr && vehicle->GetFunctionType() == kFunctionFireDroneLauncher &&
           !CarriesObjects(vehicle);
}

// The nearest partner of the unit: a launcher looks for a fire drone that
// is not carried, a drone for a launcher that carries nothing.
EVehicle* NearestPartner(EGenericObject* unit)
{
    const int32_t type = FunctionTypeOf(unit);
    EVehicle* nearest = nullptr;
    float best = 0.0f;
    for (EVehicle* vehicle : SceneVehicles())
    {
        // The unit's own type decides what is searched for: type 410 looks for an uncarried 411,
        // and every other type looks for an empty 410.
        const bool partner = type == kFunctionFireDroneLauncher
                                 ? vehicle->GetFunctionType() == kFunctionFireDrone && !IsCarried(vehicle)
                                 : IsFreeLauncher(vehicle);
        if (!partner || vehicle == unit)
            continue;
        const float distance = Distance3D(vehicle, unit);
        if (nearest == nullptr || distance < best)
        {
            nearest = vehicle;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

// A fire drone may always call, a launcher only while it is empty.
bool ECommandCallDroneFW::CheckActor(EGenericObject* unit)
{
    EVehicle* vehicle = EActor::AsVehicle(unit);
    return vehicle != nullptr &&
           (vehicle->GetFunctionType() == kFunctionFireDrone || IsFreeLauncher(vehicle));
}

// Works in two ways. A click on the unit itself asks whether a partner can be searched for; a
// click on another vehicle asks whether the two form a pair of one fire drone and one empty
// launcher, in either order.
bool ECommandCallDroneFW::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    EVehicle* vehicle = EActor::AsVehicle(unit);
    if (vehicle == nullptr || target == nullptr)
        return false;
    const int32_t type = vehicle->GetFunctionType();
    if (target == unit)
    {
        // For a launcher no search is made here; if Execute then finds no drone, it does nothing.
        if (type == kFunctionFireDroneLauncher)
            return true;
        if (type != kFunctionFireDrone)
            return false;
        // The loop covers all vehicles including the unit, so an uncarried drone sets freeDrone
        // itself. A carried one needs another free drone for that. Destroyed launchers do not
        // count.
        bool freeDrone = false;
        bool freeLauncher = false;
        for (EVehicle* other : SceneVehicles())
        {
            freeDrone = freeDrone || (other->GetFunctionType() == kFunctionFireDrone && !IsCarried(other));
            freeLauncher = freeLauncher || (IsFreeLauncher(other) && other->mDestroyed == 0);
        }
        return freeDrone && freeLauncher;
    }
    EVehicle* other = EActor::AsVehicle(target);
    if (other == nullptr || other->mDestroyed != 0)
        return false;
    // An empty launcher accepts any fire drone that is not destroyed, whether or not another
    // vehicle carries it.
    if (IsFreeLauncher(vehicle))
        return other->GetFunctionType() == kFunctionFireDrone;
    return type == kFunctionFireDrone && IsFreeLauncher(other);
}

void ECommandCallDroneFW::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    EVehicle* vehicle = EActor::AsVehicle(unit);
    if (vehicle == nullptr)
        return;
    // A click on the unit itself means the nearest partner; otherwise the clicked vehicle is the
    // partner.
    EVehicle* partner = target == unit ? NearestPartner(unit) : EActor::AsVehicle(target);
    if (partner == nullptr)
        return;
    // In the first two branches the drone gets the loading action and the launcher is its
    // destination, whichever of them was commanded. The last branch is for a unit that is neither
    // a drone nor an empty launcher, for example one loaded since the check; the partner then only
    // drives up.
    if (IsFreeLauncher(vehicle))
        partner->PushAction<EActionLoadUpIntoVehicle>(4, unit);
    else if (vehicle->GetFunctionType() == kFunctionFireDrone)
        vehicle->PushAction<EActionLoadUpIntoVehicle>(4, static_cast<EGenericObject*>(partner));
    else
        partner->PushAction<EActionFindPath>(4, static_cast<EActor*>(unit), kCallApproachKind,
                                             kCallSightRadius, kCallArrivalGap, kCallHoldGap);
    // Both sides stop taking orders whichever branch ran, so neither can be sent elsewhere while
    // they meet. The returns above come first, so a unit without a partner stays commandable.
    partner->SetCommandable(false, 0);
    vehicle->SetCommandable(false, 0);
}
