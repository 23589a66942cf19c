// Movement orders: where a unit stands to act on a target (the command
// target position), the planner that turns a goal into legs (with a
// person's way out of and into open houses), the orders that queue one
// movement action per leg, the map path an object follows on its own, the
// pulled object and the linked person, and the route distance the network
// replicates.
//
// The movement classes are pushed by their registered names; each leg hands
// its values to the class through EAction::InitOrderLeg.

#include "game/objects/EGenericObject.h"

#include "game/actions/EActionPush.h"
#include "game/map/EPath.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr const char* kFindPath = "EActionFindPath";
constexpr const char* kMove = "EActionMove";
constexpr const char* kEnterHouse = "EActionEnterHouse";
constexpr const char* kLeaveHouse = "EActionLeaveHouse";
constexpr const char* kCrossBridge = "EActionCrossBridge";

// The legs of one plan, in room kept from plan to plan: units re-plan
// often (a fleeing person every time the danger moves), and the room of
// the last plan serves the next. A plan made while another one's legs are
// still being queued takes room of its own.
class PlannedLegs
{
public:
    // Takes over the spare vector's storage. A second plan made while this one lives finds the
    // spare without that room and grows its own, so queued legs are never overwritten by a nested
    // plan.
    PlannedLegs() { mLegs.swap(Spare()); }
    ~PlannedLegs()
    {
        // Cleared before the swap, so the spare holds room but no legs and the next plan starts
        // empty. The larger room wins: with a nested plan of room 4 and an outer one of room 16,
        // the spare first gets 4, then 16 when the outer plan ends.
        mLegs.clear();
        if (mLegs.capacity() > Spare().capacity())
            mLegs.swap(Spare());
    }
    PlannedLegs(const PlannedLegs&) = delete;
    PlannedLegs& operator=(const PlannedLegs&) = delete;
    std::vector<EGenericObject::Waypoint>& Legs() { return mLegs; }

private:
    static std::vector<EGenericObject::Waypoint>& Spare()
    {
        static std::vector<EGenericObject::Waypoint> spare;
        return spare;
    }
    std::vector<EGenericObject::Waypoint> mLegs;
};

// Approach kinds with a rule of their own.
enum ApproachKind : int32_t
{
    // These values arrive as the kind argument of GetCommandTargetPosition. A kind without a case
    // there keeps the plain edge point; kApproachSameRegion is one of those, and its own rule sits
    // in GoToObject instead.
    kApproachHose = 8,
    kApproachLongRange = 9,
    kApproachEquipmentA = 10,
    kApproachEquipmentB = 11,
    kApproachCentreA = 12,
    kApproachCentreB = 13,
    kApproachStepBack200 = 15,
    kApproachCentreC = 17,
    kApproachBeside = 20,
    kApproachBridgeEnd = 23,
    kApproachSameRegion = 25,
    kApproachFire = 28,
    kApproachFireAny = 29,
    kApproachFireInside = 30,
    kApproachBridgeNear = 31,
    kApproachFireWithEquipment = 33,
    kApproachFireInsideWithEquipment = 34,
    kApproachCentreD = 36,
    kApproachCentreE = 37,
    kApproachCentreF = 38,
    kApproachStepBack500 = 41,
};

// Person equipment bits that decide a step back.
constexpr int32_t kEquipmentExtinguisher = 1;
constexpr int32_t kEquipmentHose = 256;

// Region codes at and above this mean "no region".
constexpr uint8_t kNoRegion = SceneGrid::kAreaBlockedWater;

// The vehicle function types that keep a distance of their own.
constexpr int32_t kFunctionLongRange = 6;

// Directions are built from flattened vectors so that a step back moves a point horizontally and a
// height difference between unit and target does not shorten it.
kit::Vector Flat(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, 0.0f);
}

// The distance a person keeps for its equipment: 140 with the extinguisher,
// 400 with the hose, none with anything else.
float PersonStepBack(const EActor* unit)
{
    // The whole value is compared, not masked. The cast relies on the caller having checked that
    // the unit is a person.
    const int32_t equipment = static_cast<const EPerson*>(unit)->GetEquipment();
    if (equipment == kEquipmentExtinguisher)
        return 140.0f;
    if (equipment == kEquipmentHose)
        return 400.0f;
    return 0.0f;
}

// The distance a vehicle keeps by its function type; withLongRange also
// counts type 6.
float VehicleStepBack(const EActor* unit, bool withLongRange)
{
    switch (static_cast<const EVehicle*>(unit)->GetFunctionType())
    {
    case 8:
        return 650.0f;
    case 10:
        return 2000.0f;
    case 11:
        return 400.0f;
    case kFunctionLongRange:
        return withLongRange ? 650.0f : 0.0f;
    default:
        return 0.0f;
    }
}

// Picks the rule by actor type before either helper casts the unit. Any other type keeps no
// distance, so its point stays where it was.
float UnitStepBack(const EActor* unit, bool withLongRange)
{
    if (unit->GetType() == kActorPerson)
        return PersonStepBack(unit);
    if (unit->GetType() == kActorVehicle)
        return VehicleStepBack(unit, withLongRange);
    return 0.0f;
}

// The callers pass themselves as the target, which is never null, so a person outside every house
// (null house) gives false. Both sides are compared as EActor pointers.
bool IsPersonInside(const EActor* unit, const EGenericObject* target)
{
    return unit->GetType() == kActorPerson &&
           static_cast<const EActor*>(static_cast<const EPerson*>(unit)->GetHouse()) == target;
}

// The fire object of the target whose standing point for the unit (asked
// with askKind) is nearest to the probe point; strictly nearer replaces, so
// the first of equals stays. Only fire objects whose inside flag is
// insideWanted (and that burn, when needBurning) count.
bool NearestFirePoint(const std::vector<EActor*>& fires, const EActor* unit, const kit::Vector& probe,
                      bool needBurning, bool insideWanted, int32_t askKind, kit::Vector& out)
{
    // The out point is written only when a fire object qualifies. On false the caller's vector is
    // untouched and must not be used as a result.
    bool found = false;
    float best = 0.0f;
    for (EActor* actor : fires)
    {
        if (actor == nullptr || actor->GetType() != kActorFireObject)
            continue;
        const auto* fire = static_cast<const EFireObject*>(actor);
        if ((needBurning && !fire->IsFireBurning()) || fire->IsInHouse() != insideWanted)
            continue;
        // Distance is measured from the probe, which lies on the side of the target that faces the
        // unit, so the choice favours fires on that side rather than ones behind the object.
        const kit::Vector point = fire->GetTargetPosition(unit, askKind, nullptr);
        const float distance = (point - probe).Length();
        if (!found || distance < best)
        {
            found = true;
            best = distance;
            out = point;
        }
    }
    return found;
}

} // namespace

// The hint has no effect here; this overload forwards to the one below without asking for the
// direction.
kit::Vector EGenericObject::GetCommandTargetPosition(const EActor* other, int32_t mode,
                                                     const kit::Vector& hint) const
{
    (void)hint;
    return GetCommandTargetPosition(other, mode, nullptr);
}

// Works in three steps: find the edge point of the target on the unit's side, adjust it by kind,
// then drop it to the ground. Without a unit there is no side to choose, so the plain centre comes
// back and directionOut is left unwritten.
kit::Vector EGenericObject::GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                                     kit::Vector* directionOut) const
{
    const kit::Vector centre = GetCenter();
    kit::Vector r = centre;
    if (unit == nullptr)
        return r;

    const kit::Vector unitCentre = unit->GetCenter();
    // a unit at the target's centre has no direction: it stays zero
    kit::Vector d = Flat(centre - unitCentre).Normalized();
    d.w = 1.0f;
    // The caller gets the unit-to-target direction as it stands now. The fire kinds below may turn
    // d for their step back, and that change does not reach directionOut; the bridge kinds hand
    // the pointer on to the install point.
    if (directionOut != nullptr)
        *directionOut = d;

    const float radius = GetRadius2D();
    // The probe sits just outside the target's circle. With the centre at x = 1000, radius 100 and
    // the unit at x = 0, it is at 890, and the offset from the route finder then corrects it. If
    // the finder gives no answer, both radii are used: a unit of radius 30 stands at 870.
    kit::Vector probe = centre - d * (1.1f * radius);
    probe.z = centre.z;
    kit::Vector offset(0.0f, 0.0f, 0.0f);
    ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder != nullptr && finder->GetNearestVolumeDistance(this, probe, offset, nullptr))
    {
        r = probe - offset;
    }
    else
    {
        r = centre - d * (radius + unit->GetRadius2D());
        r.z = centre.z;
    }
    r.w = 1.0f;

    // Captures r and d by reference, so a case that replaces d before calling it steps along the
    // new direction. Since d points towards the target, subtracting moves the point away from it.
    auto stepBack = [&](float s) { r = r - d * s; };
    const bool unitIsPerson = unit->GetType() == kActorPerson;
    kit::Vector fire;

    switch (kind)
    {
    // Only vehicle function type 6 gets the 5000 distance here. The next group of kinds gives the
    // same vehicle 650, and kApproachFireWithEquipment gives it 0 because it passes false.
    case kApproachLongRange:
        if (unit->GetType() == kActorVehicle &&
            static_cast<const EVehicle*>(unit)->GetFunctionType() == kFunctionLongRange)
            stepBack(5000.0f);
        else
            stepBack(UnitStepBack(unit, true));
        break;
    case kApproachHose:
    case kApproachEquipmentA:
    case kApproachEquipmentB:
        stepBack(UnitStepBack(unit, true));
        break;
    case kApproachCentreA:
    case kApproachCentreB:
    case kApproachCentreC:
    case kApproachCentreD:
    case kApproachCentreE:
    case kApproachCentreF:
        r = centre;
        break;
    case kApproachStepBack200:
        stepBack(200.0f);
        break;
    case kApproachBeside:
        // The side offsets are turned by the person's rotation, so they stay beside the body
        // however it lies. They are added to the edge point found above, not to the centre. Every
        // other target gets a short step back of 25.
        if (GetType() == kActorPerson && static_cast<const EPerson*>(this)->mLifeState >= kPersonInjured)
        {
            // a lying person: the side point nearer to the unit, the
            // second when it is not farther
            const kit::Vector first = mRotation * kit::Vector(10.0f, 37.0f, 0.0f);
            const kit::Vector second = mRotation * kit::Vector(10.0f, -37.0f, 0.0f);
            const float toFirst = (r + first - unitCentre).Length();
            const float toSecond = (r + second - unitCentre).Length();
            r = r + (toSecond <= toFirst ? second : first);
        }
        else
        {
            stepBack(25.0f);
        }
        break;
    case kApproachBridgeEnd:
        // An object without an install point keeps the edge point; the same holds for
        // kApproachBridgeNear.
        if (mBridgeInstallPoint != nullptr)
            r = mBridgeInstallPoint->GetCommandTargetPosition(unit, kApproachBridgeEnd, directionOut);
        break;
    // The first kind wants burning fires, the second accepts those that are out. A person inside
    // this very house sees only its inside fires, everyone else only the outside ones. A hit
    // returns at once and skips the ground step at the end; with no hit the edge point is used.
    case kApproachFire:
    case kApproachFireAny:
        if (NearestFirePoint(mFireObjects, unit, probe, kind == kApproachFire, IsPersonInside(unit, this),
                             kind, fire))
            return fire;
        break;
    case kApproachFireInside:
        // Looks at inside fires even when the person is still outside the house. Units that are
        // not persons fall through to the edge point.
        if (unitIsPerson && NearestFirePoint(mFireObjects, unit, probe, true, true, kApproachFire, fire))
            return fire;
        break;
    case kApproachBridgeNear:
        if (mBridgeInstallPoint != nullptr)
        {
            const EBridgeInstallPoint& bridge = *mBridgeInstallPoint;
            EScene* scene = EScene::GetInstance();
            // The area this object stands in decides the end of the bridge. When it matches
            // neither side, both approach points are asked for and the one nearer to the unit is
            // taken, the second on a tie.
            const uint8_t code = scene != nullptr ? scene->GetGrid().GetAreaIdAt(mPosition) : kNoRegion;
            if (code == bridge.mAreaIdA)
            {
                r = bridge.GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeApproachA,
                                                    directionOut);
            }
            else if (code == bridge.mAreaIdB)
            {
                r = bridge.GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeApproachB,
                                                    directionOut);
            }
            else
            {
                const kit::Vector a = bridge.GetCommandTargetPosition(
                    unit, EBridgeInstallPoint::kPurposeApproachA, directionOut);
                const kit::Vector b =
                    bridge.GetCommandTargetPosition(unit, EBridgeInstallPoint::kPurposeApproachB, nullptr);
                r = (a - unitCentre).Length() < (b - unitCentre).Length() ? a : b;
            }
        }
        break;
    case kApproachFireWithEquipment:
        if (NearestFirePoint(mFireObjects, unit, probe, true, IsPersonInside(unit, this), kApproachFire,
                             fire))
        {
            r = fire;
            // At a house the step must follow the wall, not the unit's line of approach. With the
            // centre at 0, a fire point at 500 and a distance of 140, a person outside ends at
            // 640; inside, the flipped direction gives 360, so the person stays on the room's
            // side.
            if (unitIsPerson && (GetType() == kActorHouse || GetType() == kActorOpenHouse))
            {
                d = Flat(centre - r).Normalized();
                if (IsPersonInside(unit, this))
                    d = -d;
            }
            stepBack(UnitStepBack(unit, false));
        }
        break;
    case kApproachFireInsideWithEquipment:
        if (unitIsPerson && NearestFirePoint(mFireObjects, unit, probe, true, true, kApproachFire, fire))
        {
            r = fire;
            // Here d points outwards from the centre, so the step back goes into the house: a fire
            // point 500 from the centre and the hose distance of 400 leave the person 100 from the
            // centre.
            d = Flat(r - centre).Normalized();
            stepBack(PersonStepBack(unit));
        }
        break;
    case kApproachStepBack500:
        stepBack(500.0f);
        break;
    default:
        break;
    }

    // onto the ground under the point
    r.z += 100.0f;
    if (EScene* scene = EScene::GetInstance())
        r.z = scene->GetGrid().GetGroundHeight(r);
    r.w = 1.0f;
    return r;
}

// Walks the whole queue and lets later matches overwrite earlier ones, so the last target remains.
// The target is unchanged when nothing matches; callers therefore fill it with the current
// position first.
bool EGenericObject::FindLastQueuedTarget(bool findPathOnly, kit::Vector& target) const
{
    bool found = false;
    for (int32_t i = 0; i < mActionList.GetCount(); ++i)
    {
        const EAction* action = mActionList.GetAt(i);
        if (action == nullptr)
            continue;
        const bool counts = action->IsClass(kFindPath) || (!findPathOnly && action->IsClass(kMove));
        kit::Vector point;
        if (counts && action->GetOrderTarget(point))
        {
            target = kit::Vector(point.x, point.y, point.z, 1.0f);
            found = true;
        }
    }
    return found;
}

EOpenHouse* EGenericObject::ReplayQueuedHouses(EOpenHouse* house, int32_t mode) const
{
    // Counts how many queued actions come before the new order. For a queue of three, modes 1 and
    // 4 replay none, mode 2 one, mode 3 two and any other mode all three. This must agree with
    // where the same mode inserts legs, or the route would start from the wrong house.
    const int32_t count = mActionList.GetCount();
    int32_t replayed = count;
    if (mode == 1 || mode == 4)
        replayed = 0;
    else if (mode == 2)
        replayed = std::min(1, count);
    else if (mode == 3)
        replayed = std::max(0, count - 1);
    EScene* scene = EScene::GetInstance();
    for (int32_t i = 0; i < replayed; ++i)
    {
        const EAction* action = mActionList.GetAt(i);
        if (action == nullptr)
            continue;
        // Inside a house only a leave action matters, outside only an enter action. An enter
        // action whose id no longer leads to an open house leaves the person outside.
        if (house != nullptr)
        {
            if (action->IsClass(kLeaveHouse))
                house = nullptr;
        }
        else if (action->IsClass(kEnterHouse) && scene != nullptr)
        {
            EGenericObject* object = scene->GetGenericObject(action->GetOrderHouseId());
            if (object != nullptr && object->GetType() == kActorOpenHouse)
                house = static_cast<EOpenHouse*>(object);
        }
    }
    return house;
}

// Probes from 50 above the point to 100 below it, which tolerates a goal slightly off the surface.
// Null means no object was found there, and PlanRoute then treats the goal as outside any house.
EGenericObject* EGenericObject::FindObjectUnder(const kit::Vector& point) const
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    BLTraceHit hit;
    if (!TraceWorldLine(kit::Vector(point.x, point.y, point.z + 50.0f),
                        kit::Vector(point.x, point.y, point.z - 100.0f), kBLTraceEngine, &hit, -1, mEntity) ||
        hit.entity == nullptr)
        return nullptr;
    return scene->FindGenericObjectByEntity(hit.entity);
}

// Passing no list asks only whether the route is possible. The result and the list are separate
// answers: false can come with usable legs, for example up to a locked door. Legs made here are
// kind 1 to walk to a point, 3 to enter a house and 4 to leave one.
bool EGenericObject::PlanRoute(EGenericObject* target, const kit::Vector& goal, int32_t mode,
                               std::vector<Waypoint>* waypoints)
{
    if (waypoints != nullptr)
        waypoints->clear();
    const kit::Vector g(goal.x, goal.y, goal.z, 1.0f);

    kit::Vector start = mPosition;
    // Mode 0 starts where the queued movement ends. The other modes start from the current
    // position.
    if (mode == 0)
        FindLastQueuedTarget(false, start);

    // House handling is for persons; all other objects get a plain path, and the casts to EPerson
    // below depend on this return.
    if (mType != kActorPerson)
        return PlanPath(start, g, waypoints);

    // the house at the goal
    EOpenHouse* targetHouse = nullptr;
    if (target != nullptr)
    {
        switch (target->GetType())
        {
        case kActorOpenHouse:
            // Pointing at an open house does not yet mean going in. The goal counts as inside when
            // the house itself or an object belonging to it lies under the point; another open
            // house found there becomes the goal instead, and anything else leaves the goal
            // outside.
            if (EGenericObject* under = FindObjectUnder(g))
            {
                if (under == target || under->mHouseId == target->GetId())
                    targetHouse = static_cast<EOpenHouse*>(target);
                else if (under->GetType() == kActorOpenHouse)
                    targetHouse = static_cast<EOpenHouse*>(under);
            }
            break;
        case kActorPerson:
            targetHouse = static_cast<EPerson*>(target)->GetHouse();
            break;
        case kActorObject:
            if (EScene* scene = EScene::GetInstance())
            {
                EGenericObject* house =
                    target->mHouseId != -1 ? scene->GetGenericObject(target->mHouseId) : nullptr;
                if (house != nullptr && house->GetType() == kActorOpenHouse)
                    targetHouse = static_cast<EOpenHouse*>(house);
            }
            break;
        default:
            break;
        }
    }

    // the house the queued legs leave the person in
    EOpenHouse* startHouse = ReplayQueuedHouses(static_cast<EPerson*>(this)->GetHouse(), mode);

    auto append = [waypoints](int32_t kind, const kit::Vector& point, EActor* object)
    {
        if (waypoints == nullptr)
            return;
        Waypoint leg;
        leg.mKind = kind;
        leg.mPosition = kit::Vector(point.x, point.y, point.z, 1.0f);
        leg.mObject = object;
        waypoints->push_back(leg);
    };

    if (startHouse != nullptr)
    {
        // Both ends are in one house, so a single walk leg is enough and no door or outside path
        // is involved.
        if (startHouse == targetHouse)
        {
            append(1, g, nullptr);
            return true;
        }
        if (!startHouse->HasGroundEntrance())
            return false;
        const kit::Vector inside = startHouse->GetEntrancePosition(false);
        if (targetHouse == nullptr)
        {
            // The order matters: walk to the inner side of the door, leave, and only then plan
            // from the outer side. PlanPath has to add to the list here, because these two legs
            // are already in it.
            append(1, inside, nullptr);
            append(4, inside, startHouse);
            return PlanPath(startHouse->GetEntrancePosition(true), g, waypoints);
        }
        if (!targetHouse->HasGroundEntrance())
            return false;
        // The person is still led to the door and given the enter leg, but no walk to the goal
        // beyond it. The false result tells GoToObject not to turn the last leg into an object
        // leg.
        if (targetHouse->IsEntranceLocked())
        {
            if (waypoints == nullptr)
                return false;
            append(1, inside, nullptr);
            append(4, inside, startHouse);
            const kit::Vector door = targetHouse->GetEntrancePosition(true);
            if (PlanPath(startHouse->GetEntrancePosition(true), door, waypoints))
                append(3, door, targetHouse);
            return false;
        }
        // A pure query ends here without checking the path between the two doors; true means only
        // that the entrances allow the trip.
        if (waypoints == nullptr)
            return true;
        append(1, inside, nullptr);
        append(4, inside, startHouse);
        const kit::Vector door = targetHouse->GetEntrancePosition(true);
        const bool planned = PlanPath(startHouse->GetEntrancePosition(true), door, waypoints);
        // If no path joins the doors, the legs for leaving the first house stay in the list, and
        // GoToPosition queues them anyway.
        if (planned)
        {
            append(3, door, targetHouse);
            append(1, g, nullptr);
        }
        return planned;
    }

    // From here on the person starts outside, so the legs are the path to the door, the enter leg
    // and the walk inside, under the same entrance rules as above.
    if (targetHouse == nullptr)
        return PlanPath(start, g, waypoints);
    if (!targetHouse->HasGroundEntrance())
        return false;
    if (targetHouse->IsEntranceLocked())
    {
        if (waypoints != nullptr)
        {
            const kit::Vector door = targetHouse->GetEntrancePosition(true);
            if (PlanPath(start, door, waypoints))
                append(3, door, targetHouse);
        }
        return false;
    }
    if (waypoints == nullptr)
        return true;
    const kit::Vector door = targetHouse->GetEntrancePosition(true);
    const bool planned = PlanPath(start, door, waypoints);
    if (planned)
    {
        append(3, door, targetHouse);
        append(1, g, nullptr);
    }
    return planned;
}

// The callback holds the leg by reference, and QueueWaypoints keeps that leg for one loop pass
// only, so the action must take its values during the push.
EAction* EGenericObject::PushLeg(const char* className, int32_t mode, const EOrderLeg& leg)
{
    return ActionPush::PushByName(*this, mode, className,
                                  [&leg](EAction& action, EGenericObject* owner)
                                  { return action.InitOrderLeg(owner, leg); });
}

void EGenericObject::QueueWaypoints(const std::vector<Waypoint>& waypoints, int32_t mode, bool useSpeed,
                                    const kit::Vector& target, float speed, bool direct)
{
    const size_t count = waypoints.size();
    // Modes 1 and 2 insert at a fixed place near the front, so legs go in backwards: for A, B, C
    // the pushes are C, B, A and A ends up first. Mode 4 pushes forwards, with mode 4 for A and
    // mode 0 for B and C.
    const bool reversed = mode == 1 || mode == 2;
    for (size_t n = 0; n < count; ++n)
    {
        const Waypoint& waypoint = waypoints[reversed ? count - 1 - n : n];
        // modes 1, 2 and 3 put every leg with the mode; the others only the
        // first, the rest are appended behind it
        const int32_t legMode = reversed || mode == 3 || n == 0 ? mode : 0;
        EOrderLeg leg;
        leg.mPoint = waypoint.mPosition;
        switch (waypoint.mKind)
        {
        case 1:
            if (direct)
            {
                PushLeg(kMove, legMode, leg);
            }
            else
            {
                // The exact comparison works because PlanRoute copies the goal's coordinates
                // unchanged into its final walk leg. Legs to doors or other points on the way
                // differ from the goal and get no speed.
                if (useSpeed && waypoint.mPosition.x == target.x && waypoint.mPosition.y == target.y &&
                    waypoint.mPosition.z == target.z)
                {
                    leg.mForm = EOrderLeg::kPointAtSpeed;
                    leg.mSpeed = speed;
                }
                PushLeg(kFindPath, legMode, leg);
            }
            break;
        case 2:
            if (waypoint.mObject == nullptr)
                break;
            // A direct move gets a point worked out now, once. The path-finding action gets the
            // object itself with its kind and arguments.
            if (direct)
            {
                leg.mPoint =
                    waypoint.mObject->GetCommandTargetPosition(this, waypoint.mCommandKind, kit::Vector());
                PushLeg(kMove, legMode, leg);
            }
            else
            {
                leg.mForm = EOrderLeg::kObject;
                leg.mObject = waypoint.mObject;
                leg.mCommandKind = waypoint.mCommandKind;
                std::copy(std::begin(waypoint.mArgs), std::end(waypoint.mArgs), leg.mArgs);
                PushLeg(kFindPath, legMode, leg);
            }
            break;
        case 3:
        case 4:
        case 5:
            if (waypoint.mObject == nullptr)
                break;
            leg.mForm = EOrderLeg::kObject;
            leg.mObject = waypoint.mObject;
            PushLeg(waypoint.mKind == 3   ? kEnterHouse
                    : waypoint.mKind == 4 ? kLeaveHouse
                                          : kCrossBridge,
                    legMode, leg);
            break;
        default:
            break;
        }
    }
}

void EGenericObject::GoToPosition(int32_t mode, EGenericObject* target, const kit::Vector& goal, bool direct)
{
    PlannedLegs planned;
    std::vector<Waypoint>& legs = planned.Legs();
    // the legs that were planned go even when the route is not complete
    PlanRoute(target, goal, mode, &legs);
    if (!legs.empty())
        QueueWaypoints(legs, mode, false, goal, 0.0f, direct);
}

void EGenericObject::GoToObject(int32_t mode, EGenericObject* target, int32_t kind, int32_t arg1,
                                int32_t arg2, int32_t arg3)
{
    if (target == nullptr)
        return;
    // This point serves to plan the route. The last leg carries the target object as well, so the
    // action knows what it is heading for.
    const kit::Vector point = target->GetCommandTargetPosition(this, kind, nullptr);
    PlannedLegs planned;
    std::vector<Waypoint>& legs = planned.Legs();
    auto toObject = [&](Waypoint& leg)
    {
        leg.mKind = 2;
        leg.mPosition = kit::Vector(point.x, point.y, point.z, 1.0f);
        leg.mObject = target;
        leg.mCommandKind = kind;
        leg.mArgs[0] = arg1;
        leg.mArgs[1] = arg2;
        leg.mArgs[2] = arg3;
    };
    // This kind skips the house logic. Legs are planned only between two different valid areas:
    // from area 3 to area 7 PlanPath adds its legs first, while within area 3 the object leg
    // stands alone. The object leg is added in either case, even when planning fails.
    if (kind == kApproachSameRegion)
    {
        kit::Vector start = mPosition;
        if (mode == 0)
            FindLastQueuedTarget(true, start);
        if (EScene* scene = EScene::GetInstance())
        {
            const SceneGrid& grid = scene->GetGrid();
            const uint8_t a = grid.GetAreaIdAt(start);
            const uint8_t b = grid.GetAreaIdAt(point);
            if (a < kNoRegion && b < kNoRegion && a != b)
                PlanPath(start, point, &legs);
        }
        Waypoint leg;
        toObject(leg);
        legs.push_back(leg);
    }
    else
    {
        const bool complete = PlanRoute(target, point, mode, &legs);
        if (legs.empty())
            return;
        // only a complete route ends at the object itself
        if (complete && legs.back().mKind == 1)
            toObject(legs.back());
    }
    QueueWaypoints(legs, mode, false, point, 0.0f, false);
}

void EGenericObject::GoToPositionIgnoringHouses(int32_t mode, const kit::Vector& goal, bool direct)
{
    // Goes straight to PlanPath, so no leg enters or leaves a house. With mode 0 only queued
    // path-finding targets move the start; plain move actions are not counted, unlike in
    // PlanRoute.
    kit::Vector start = mPosition;
    if (mode == 0)
        FindLastQueuedTarget(true, start);
    PlannedLegs planned;
    std::vector<Waypoint>& legs = planned.Legs();
    PlanPath(start, kit::Vector(goal.x, goal.y, goal.z, 1.0f), &legs);
    if (!legs.empty())
        QueueWaypoints(legs, mode, false, goal, 0.0f, direct);
}

void EGenericObject::GoToGroundPointAtSpeed(int32_t mode, const kit::Vector& goal, float speed, bool direct)
{
    PlannedLegs planned;
    std::vector<Waypoint>& legs = planned.Legs();
    // The object under the goal is looked up first because PlanRoute needs it to tell whether the
    // goal lies in a house.
    PlanRoute(FindObjectUnder(goal), goal, mode, &legs);
    if (!legs.empty())
        QueueWaypoints(legs, mode, true, goal, speed, direct);
}

void EGenericObject::GoToGroundPoint(int32_t mode, const kit::Vector& goal, bool direct)
{
    GoToPosition(mode, FindObjectUnder(goal), goal, direct);
}

void EGenericObject::AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions)
{
    // Assigning the path already followed does nothing at all: actions, direction and speed stay
    // as they are.
    if (path == mCurrentPath)
        return;
    // Happens before the path is checked, so the actions are gone even when the path is null or
    // turned down below.
    if (abortActions != 0)
        ClearActions();
    mCurrentPath = path;
    auto* mapPath = path != nullptr && path->GetType() == kActorPath ? static_cast<EPath*>(path) : nullptr;
    // Both lanes need at least one point; otherwise the object ends up with no path and its old
    // direction and speed values remain.
    if (mapPath == nullptr || mapPath->GetLane().GetPointCount() == 0 ||
        mapPath->GetOppositeLane().GetPointCount() == 0)
    {
        mCurrentPath = nullptr;
        return;
    }

    const bool isUnit = mType == kActorPerson || mType == kActorVehicle;
    // The default is written into the path itself, so the first object assigned settles it for
    // later ones: 2 from a person, 1 from a vehicle, 0 from anything else.
    if (mapPath->mCollisionMode == -1)
        mapPath->mCollisionMode = mType == kActorPerson ? 2 : mType == kActorVehicle ? 1 : 0;
    // Router handling needs a unit that has a collision object in the route finder. If either is
    // lacking, the path falls back to mode 0 and the console names it.
    if (mapPath->mCollisionMode == EPath::kCollisionUseRouter)
    {
        const std::string name = mapPath->GetName().ToNarrow().GetText();
        if (!isUnit)
        {
            mapPath->mCollisionMode = 0;
            ConsolePrintf("?LD: never use ONCOLLISION_USERF-Paths with non-units!!! (path=%s)", name.c_str());
        }
        else
        {
            ERouteFinder* finder = ERouteFinder::GetInstance();
            if (finder == nullptr || finder->GetCollisionObject(this) == nullptr)
            {
                mapPath->mCollisionMode = 0;
                ConsolePrintf(
                    "?LD: never use ONCOLLISION_USERF-Paths with units without collisionbox!!! (path=%s)",
                    name.c_str());
            }
        }
    }
    mPathForward = forward != 0;
    // A speed below 0.01, such as 0, selects the path's own speed.
    mPathSpeed = speed < 0.01f ? mapPath->mSpeed : speed;
}

void EGenericObject::SetPulledObject(int32_t id)
{
    // The id is stored even when no object has it; the offset and rotation then keep their former
    // values.
    mPulledObjectId = id;
    EScene* scene = EScene::GetInstance();
    EGenericObject* pulled = scene != nullptr ? scene->GetGenericObject(id) : nullptr;
    if (pulled == nullptr)
        return;
    // The offset is in world axes, not turned into this object's frame: with this object at x =
    // 100 and the pulled one at x = 40 it is -60. The rotation is kept as the difference of the
    // two sets of angles.
    mPullOffset = pulled->mPosition - mPosition;
    mPullOffset.w = 1.0f;
    mPullRotation = kit::EulerToMatrix(kit::MatrixToEuler(pulled->mRotation) - kit::MatrixToEuler(mRotation));
    if (pulled->mPhysicsDriven)
        pulled->DisablePhysics();
}

void EGenericObject::SetLinkedPerson(int32_t id)
{
    mLinkedPersonId = id;
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        // The route finder's entry is rebuilt before the search for a free spot, so the search
        // works with the new state. An id of -1 means no person and causes no move; without a free
        // spot the object stays put.
        finder->RebuildObject(this);
        kit::Vector spot = mPosition;
        if (id != -1 && finder->FindFreePosition(this, spot, 100.0f, 0.5f, 0, nullptr))
            SetPositionXYZ(spot.x, spot.y, spot.z);
    }
    ObjectHooks& hooks = GetObjectHooks();
    // Either hook may be unset, so both are tested before use. If this object is the one currently
    // shown, it is set again to refresh the display.
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == this)
        hooks.setInfoObject(this, true);
}

float EGenericObject::GetRouteDistance() const
{
    // Only the action at the head counts. Movement queued behind some other action gives 0, as
    // does an empty queue.
    const EAction* head = mActionList.GetHead();
    if (head == nullptr)
        return 0.0f;
    if (head->IsClass(kFindPath) || head->IsClass(kMove) || head->IsClass("EActionFlyTo") ||
        head->IsClass("EActionHeliFollow"))
        return head->GetOrderDistance();
    return 0.0f;
}
