// The find-path action's goals: formations of units ordered together, the
// goal point and route target per approach kind, and the street end of
// group drives.

#include "game/actions/EActionFindPath.h"

#include "game/actions/ActionSettings.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/EStreetGraph.h"
#include "game/router/EStreetNetwork.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{

// Formation spacing: 1.5 times the largest 2-D radius (a person's doubled).
constexpr float kSpacingFactor = 1.5f;
// Below this many units every assignment of units to cells is tried.
constexpr int32_t kPermutationLimit = 8;
// Formation slots and waiting-point goals are set onto the ground found
// this far above them.
constexpr float kSnapOffset = 150.0f;
// Free-spot query flags of goal points.
constexpr int32_t kGoalQueryFlags = 2;
// Reach radii (squared) of point goals.
constexpr float kPointReachSq = 400.0f;
// Squared, so a vehicle sent to a bare point is there within 50 units, against 20 for
// kPointReachSq.
constexpr float kVehiclePointReachSq = 2500.0f;
// A reach of 500 units, used for vehicles that hold a return-to-base action.
constexpr float kReturnToBaseReachSq = 250000.0f;
// The street-end target of a group street drive.
constexpr float kStreetEndReachSq = 400.0f;
// Kind 27: the goal lies this share of the waiting point's radius back
// along its direction.
constexpr float kWaitingPointBack = 0.7f;
// How far the free-spot search may move the kind 27 spot.
constexpr float kWaitingPointSpotRadius = 100.0f;
// The street-end search: a height gap above this costs ten times itself.
constexpr float kStreetHeightGap = 100.0f;
// The extra cost is this times the whole gap, not just the part above 100: a goal 150 above the
// street adds 1500.
constexpr float kStreetHeightPenalty = 10.0f;
// Equipment value of a person holding only the extinguisher.
constexpr int32_t kEquipmentExtinguisherOnly = 1;
// The sight class of line-of-sight targets.
constexpr uint8_t kSightClass = 16;

// Height counts here, unlike in GroundDistanceSq, so a goal on a bridge is far from the road
// beneath it.
float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The normalised x/y direction from..to; the x axis when both coincide.
kit::Vector GroundDirection(const kit::Vector& from, const kit::Vector& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f)
        return kit::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    return kit::Vector(dx / length, dy / length, 0.0f, 0.0f);
}

// Brings the atan2 result from -pi..pi to the range 0 to 2 pi: direction (0, -1) gives -pi/2 and
// so 3 pi/2. Only x and y matter.
float HeadingOf(const kit::Vector& direction)
{
    float heading = std::atan2(direction.y, direction.x);
    if (heading < 0.0f)
        heading += 2.0f * kit::kPi;
    return heading;
}

// One cell of the formation grid.
struct GridCell
{
    // Steps back from the goal, against the direction of travel. Fractions are normal once the
    // mean has been taken off.
    float mRow = 0.0f;
    float mColumn = 0.0f;
};

// The cells 0 .. n-1 of the grid for n units, relative to the mean cell.
std::vector<GridCell> FormationCells(int32_t n)
{
    // The grid is as near to square as it gets: n = 5 gives u = 2 and, as 4 < 5, c = 3 columns. n
    // must be above zero, as the means are divided by it.
    const int32_t u = static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(n))));
    const int32_t c = u * u < n ? u + 1 : u;
    std::vector<GridCell> cells(static_cast<size_t>(n));
    float meanRow = 0.0f;
    float meanColumn = 0.0f;
    for (int32_t k = 0; k < n; ++k)
    {
        GridCell& cell = cells[static_cast<size_t>(k)];
        // Integer division fills row by row. For n = 5 the rows are -1, -1, -1, 0, 0 and the
        // columns -1, 0, 1, -1, 0.
        cell.mRow = static_cast<float>(k / c - u / 2);
        cell.mColumn = static_cast<float>(k % c - c / 2);
        meanRow += cell.mRow;
        meanColumn += cell.mColumn;
    }
    // Taking the mean off puts the middle of the formation on the goal even when the last row is
    // short. For n = 5 the means are -0.6 and -0.2, so the first cell becomes (-0.4, -0.8).
    meanRow /= static_cast<float>(n);
    meanColumn /= static_cast<float>(n);
    for (GridCell& cell : cells)
    {
        cell.mRow -= meanRow;
        cell.mColumn -= meanColumn;
    }
    return cells;
}

// Where the cell lies for the goal g, the spacing s and the direction d.
kit::Vector CellPoint(const kit::Vector& goal, const GridCell& cell, float spacing, const kit::Vector& d)
{
    // Positive rows lie behind the goal, positive columns along d turned a quarter from x towards
    // y. With goal (1000, 0), d (1, 0), spacing 100 and cell (1, 1) the point is (900, 100).
    // GetGroupSlotPoint repeats this formula and must stay in step with it.
    const float back = cell.mRow * spacing;
    const float side = cell.mColumn * spacing;
    return kit::Vector(goal.x - back * d.x - side * d.y, goal.y - back * d.y + side * d.x, goal.z, 1.0f);
}

float GroundDistanceSq(const kit::Vector& a, const kit::Vector& b)
{
    // Left squared because the formation search sums squares: one long way costs more than several
    // short ones of the same total length.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

EOpenHouse* OpenHouseOf(const EGenericObject* object)
{
    // Gives null for anything but a person with a house id of zero or more, so PrepareGoal can try
    // the owner first and then the target.
    const EScene* scene = EScene::GetInstance();
    if (object == nullptr || scene == nullptr || object->GetType() != kActorPerson || object->mHouseId < 0)
        return nullptr;
    return EActor::AsOpenHouse(scene->GetActor(object->mHouseId));
}

} // namespace

// ---- Formations ----

void EActionFindPath::SetupFormation()
{
    // Cleared first, so that each early return below leaves the unit moving on its own.
    mGroupMove = false;
    mGroupLeadVehicle = false;
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->AddFormation();

    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || mOwner == nullptr)
        return;
    // A group needs at least two selected units with the owner among them; an order to a unit
    // outside the selection is a single move.
    const EScene::Selection& selection = scene->GetSelectionOf(mOwner->GetOwner());
    if (selection.size() <= 1 || std::find(selection.begin(), selection.end(), mOwner) == selection.end())
        return;

    mGroupMove = true;
    bool vehicleMet = false;
    std::vector<const EGenericObject*> units;
    int32_t ownerIndex = 0;
    kit::Vector centre(0.0f, 0.0f, 0.0f, 1.0f);
    float largestRadius = 0.0f;
    for (const EGenericObject* unit : selection)
    {
        if (unit == nullptr)
            continue;
        const bool isVehicle = unit->GetType() == kActorVehicle;
        const bool isPerson = unit->GetType() == kActorPerson;
        // Only the first vehicle in selection order can be the lead. Each unit's action works this
        // out for itself, so the answer depends on that order.
        if (isVehicle && !vehicleMet)
        {
            vehicleMet = true;
            mGroupLeadVehicle = unit == mOwner;
        }
        if (!isVehicle && !isPerson)
            continue;
        // The index counts only the persons and vehicles kept in units, so it can differ from the
        // place in the selection.
        if (unit == mOwner)
            ownerIndex = static_cast<int32_t>(units.size());
        units.push_back(unit);
        centre.x += unit->GetPosition().x;
        centre.y += unit->GetPosition().y;
        centre.z += unit->GetPosition().z;
        const float radius = unit->GetRadius2D() * (isPerson ? 2.0f : 1.0f);
        largestRadius = std::max(largestRadius, radius);
    }
    const int32_t n = static_cast<int32_t>(units.size());
    if (n == 0)
        return;
    centre.x /= static_cast<float>(n);
    centre.y /= static_cast<float>(n);
    centre.z /= static_cast<float>(n);
    mGroupCentre = centre;
    // One spacing serves the whole group, set by its largest member: a vehicle of radius 200 among
    // persons of radius 50 gives 300.
    const float spacing = kSpacingFactor * largestRadius;

    const std::vector<GridCell> cells = FormationCells(n);
    // From eight units on no search is made and each unit takes the cell of its own index.
    int32_t ownerCell = ownerIndex;
    if (n < kPermutationLimit)
    {
        // every assignment of units to cells; the first with the smallest
        // sum of squared ground distances wins
        const kit::Vector d = GroundDirection(mGroupCentre, mTargetPoint);
        std::vector<kit::Vector> slots;
        for (const GridCell& cell : cells)
            slots.push_back(CellPoint(mTargetPoint, cell, spacing, d));
        // Has to start in ascending order, since next_permutation stops after the last ordering
        // and would otherwise skip the earlier ones. Seven units mean 5040 rounds; eight would
        // mean 40320.
        std::vector<int32_t> permutation(static_cast<size_t>(n));
        std::iota(permutation.begin(), permutation.end(), 0);
        float bestCost = 0.0f;
        bool first = true;
        do
        {
            float cost = 0.0f;
            for (int32_t j = 0; j < n; ++j)
                cost += GroundDistanceSq(units[static_cast<size_t>(j)]->GetPosition(),
                                         slots[static_cast<size_t>(permutation[static_cast<size_t>(j)])]);
            // The strict comparison keeps the earliest of equal assignments. Units that run this
            // with the same list, positions and target so agree on the result, and no two of them
            // take the same cell.
            if (first || cost < bestCost)
            {
                first = false;
                bestCost = cost;
                ownerCell = permutation[static_cast<size_t>(ownerIndex)];
            }
        } while (std::next_permutation(permutation.begin(), permutation.end()));
    }
    const GridCell& cell = cells[static_cast<size_t>(ownerCell)];
    // Kept as offsets rather than as a point, because GetGroupSlotPoint applies them to a goal
    // that may be adjusted later.
    mGroupOffsetBack = cell.mRow * spacing;
    mGroupOffsetSide = cell.mColumn * spacing;
}

kit::Vector EActionFindPath::GetGroupSlotPoint(const kit::Vector& goal, float radius, int32_t flags,
                                               bool force)
{
    // The formation offset is applied on the first call only, unless force is set; later calls
    // look for room around the goal itself.
    kit::Vector slot = goal;
    if (!mGroupSlotDone || force)
    {
        mGroupSlotDone = true;
        // A unit with two or more actions does not take its slot, yet the slot still counts as
        // done.
        if (mOwner != nullptr && mOwner->GetActionCount() < 2)
        {
            // Measured from the group's centre as stored by SetupFormation, not from this unit, so
            // that all members turn the grid the same way.
            const kit::Vector d = GroundDirection(mGroupCentre, goal);
            slot.x = goal.x - mGroupOffsetBack * d.x - mGroupOffsetSide * d.y;
            slot.y = goal.y - mGroupOffsetBack * d.y + mGroupOffsetSide * d.x;
            // The slot still has the goal's height, which may be wrong for the ground at its own x
            // and y.
            SnapToGround(slot, kSnapOffset);
        }
    }
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return goal;
    // Tried in order: a free spot near the slot, one near the goal, then the goal as given. The
    // last need not be free.
    kit::Vector result = slot;
    if (router->GetEnvironment().FindFreeSpotInAreaOf(mOwner, result, goal, radius,
                                                      static_cast<uint32_t>(flags)))
        return result;
    // The second search has to start from the goal, not from what the first one left in result.
    result = goal;
    if (router->FindFreeSpot(mOwner, result, radius, flags))
        return result;
    return goal;
}

// ---- The goal ----

namespace
{

// The reach radius of an object approach (kinds 8 to 11) by the owner's
// vehicle type; persons by their equipment.
float ObjectApproachRadius(EGenericObject* owner, EGenericObject* object, int32_t kind)
{
    // For persons the kind plays no part.
    if (const EPerson* person = EActor::AsPerson(owner))
        return person->GetEquipment() == kEquipmentExtinguisherOnly ? 140.0f : 400.0f;
    // An owner that is neither person nor vehicle counts as type 0 and ends in the default radius
    // of 0.
    const EVehicle* vehicle = EActor::AsVehicle(owner);
    const int32_t type = vehicle != nullptr ? vehicle->GetFunctionType() : 0;
    switch (type)
    {
    case 6:
    case 8:
        return 650.0f;
    case 10:
        return 2000.0f;
    case 11:
    {
        // Only kind 11 skips the mission. PrepareGoal passes 8 for kinds 8, 9 and 10 alike, so
        // those share the mission's radius.
        if (kind == 11)
            return 400.0f;
        float radius = 400.0f;
        EMission* mission = RunningMission();
        // Set again on failure, so that a value the mission may have written before giving up is
        // not used.
        if (mission == nullptr || !mission->GetApproachRadius(object, radius))
            radius = 400.0f;
        return radius;
    }
    default:
        return 0.0f;
    }
}

std::unique_ptr<ERouteTarget> PositionTarget(const kit::Vector& goal, float radiusSq)
{
    // A radius of 0 does not mean an exact hit: it leaves the reach that EPositionTarget starts
    // with.
    auto target = std::make_unique<EPositionTarget>(goal);
    if (radiusSq > 0.0f)
        target->SetRadiusSqAll(radiusSq);
    return target;
}

} // namespace

// Takes the first goal there is: the target actor, then a route target already set, then the plain
// point. False means there is nothing to go to.
bool EActionFindPath::PrepareGoal()
{
    if (mOwner == nullptr)
        return false;
    const EScene* scene = EScene::GetInstance();
    ERouteFinder* router = ERouteFinder::GetInstance();
    const bool isPerson = mOwner->GetType() == kActorPerson;
    const bool isVehicle = mOwner->GetType() == kActorVehicle;
    const int32_t movementClass = mOwner->GetTerrainClass();

    if (mTargetId != -1)
    {
        // Dropped before the lookup, so that a return of false cannot leave the target of an
        // earlier call behind.
        mTarget.reset();
        EActor* actor = scene != nullptr ? scene->GetActor(mTargetId) : nullptr;
        if (actor == nullptr)
            return false;
        EGenericObject* object = EActor::AsGenericObject(actor);

        kit::Vector goal;
        // Stays zero unless the generic object's query fills it in; kind 23 then gets heading 0.
        kit::Vector direction(0.0f, 0.0f, 0.0f, 0.0f);
        if (mViaEntrance)
        {
            if (object == nullptr)
                return false;
            // Leaving comes before entering: while the owner is in a house its own entrance is the
            // goal, even if the target is in one too.
            if (EOpenHouse* own = OpenHouseOf(mOwner))
                goal = own->GetEntrancePosition(false);
            else if (EOpenHouse* theirs = OpenHouseOf(object))
                goal = theirs->GetEntrancePosition(true);
            else
                goal = object->GetCommandTargetPosition(mOwner, mApproachKind, &direction);
        }
        else if (object != nullptr)
        {
            goal = object->GetCommandTargetPosition(mOwner, mApproachKind, &direction);
        }
        else
        {
            goal = actor->GetCommandTargetPosition(mOwner, mApproachKind, kit::Vector());
        }
        goal.w = 1.0f;

        // Persons search within 75 units, movement class 6 within 300, the rest within 100.
        const float spotRadius = isPerson ? 75.0f : (movementClass == 6 ? 300.0f : 100.0f);
        if (mGroupMove)
            goal = GetGroupSlotPoint(goal, spotRadius, kGoalQueryFlags, false);
        else if (router != nullptr)
            router->FindFreeSpot(mOwner, goal, spotRadius, kGoalQueryFlags);
        // Stored after the spot search, so it holds the adjusted point. Targets built on the
        // object itself do not use it; kind 27 replaces it.
        mTargetPoint = goal;

        if (mApproachKind == 10)
            mSetupFlags |= kSetupRequest8000;
        const int32_t functionType = isVehicle ? static_cast<EVehicle*>(mOwner)->GetFunctionType() : 0;
        // Holds goal by reference and so sees the adjusted point; it must not outlive this block.
        // Without a generic object, radius and factor are dropped and the point is the target.
        auto objectTarget = [object, &goal](float radius, float factor) -> std::unique_ptr<ERouteTarget>
        {
            if (object == nullptr)
                return std::make_unique<EPositionTarget>(goal);
            return std::make_unique<EObjectTarget>(object, radius, factor);
        };
        switch (mApproachKind)
        {
        case 1:
        case 2:
        case 4:
        case 5:
            mTarget = PositionTarget(goal, kPointReachSq);
            break;
        case 9:
        case 10:
            if (isVehicle)
            {
                // only the turntable ladder has a long-range approach; any
                // other vehicle has no target to go to, and the action ends
                if (functionType != 6)
                    return false;
                mTarget = objectTarget(5000.0f, 0.8f);
                break;
            }
            [[fallthrough]];
        case 8:
            // Persons arrive here for kinds 9 and 10 as well, and get 140 or 400 by their
            // equipment.
            mTarget = objectTarget(ObjectApproachRadius(mOwner, object, 8), 0.8f);
            break;
        case 11:
            if (isPerson)
                mTarget = PositionTarget(goal, 0.0f);
            else
                mTarget = objectTarget(ObjectApproachRadius(mOwner, object, 11), 0.8f);
            break;
        case 12:
        case 13:
        case 37:
            mTarget = objectTarget(30.0f, 0.6f);
            break;
        case 15:
            mTarget = objectTarget(200.0f, 0.8f);
            break;
        case 17:
            if (object != nullptr)
                mTarget = std::make_unique<EObjectTarget>(object, 150.0f, ERouteTarget::kHeadingFaceAway);
            else
                mTarget = PositionTarget(goal, 0.0f);
            break;
        case 23:
            mTarget = std::make_unique<EPositionTarget>(goal, HeadingOf(direction));
            break;
        case 24:
            if (mViaEntrance || object == nullptr)
                mTarget = PositionTarget(goal, 0.0f);
            else
                mTarget = std::make_unique<ESightObjectTarget>(object, kSightClass, mSightRadius);
            break;
        case 25:
            // A tenth less than the gap, so the route ends inside it: a gap of 200 gives a radius
            // of 180.
            if (mViaEntrance)
                mTarget = PositionTarget(goal, 0.0f);
            else
                mTarget = objectTarget(0.9f * mArrivalGap, 0.8f);
            break;
        case 27:
        {
            const EWaitingPoint* point = EActor::AsWaitingPoint(actor);
            if (point == nullptr)
            {
                mTarget = PositionTarget(goal, 0.0f);
                break;
            }
            const kit::Vector& a = point->GetDirection();
            const kit::Vector& b = point->GetPosition();
            const float s = point->GetRadius();
            // For a point at (1000, 0) with direction (1, 0, 0) and radius 200 the spot is (860,
            // 0), and the unit ends up facing pi, away from the point.
            kit::Vector spot(b.x - kWaitingPointBack * s * a.x, b.y - kWaitingPointBack * s * a.y,
                             b.z - kWaitingPointBack * s * a.z, 1.0f);
            // Moving back along the direction also shifts the height, so the spot is put on the
            // ground before the search.
            SnapToGround(spot, kSnapOffset);
            if (router != nullptr)
                router->FindFreeSpot(mOwner, spot, kWaitingPointSpotRadius, kGoalQueryFlags);
            // Replaces the point stored above, group slot included; members of a group are kept
            // apart here only by the free-spot search.
            mTargetPoint = spot;
            mTarget = std::make_unique<EPositionTarget>(spot, HeadingOf(kit::Vector(-a.x, -a.y, -a.z, 0.0f)));
            break;
        }
        case 36:
            mTarget = objectTarget(10.0f, 0.8f);
            break;
        case 38:
            mTarget = objectTarget(1.0f, 0.8f);
            break;
        case 41:
            mTarget = objectTarget(500.0f, 0.8f);
            break;
        case 42:
            mTarget = objectTarget(60.0f, 0.8f);
            break;
        case 43:
            mTarget = objectTarget(43.0f, 0.8f);
            break;
        default:
            mTarget = PositionTarget(goal, isVehicle ? kPointReachSq : 0.0f);
            break;
        }
        return true;
    }

    // a route target given whole
    if (mTarget != nullptr)
        return true;

    // a point goal
    kit::Vector goal = mTargetPoint;
    goal.w = 1.0f;
    // Adds the ordered arrival heading if there is one; both the final target and the street-end
    // target are built with it.
    auto pointTarget = [this](const kit::Vector& at) -> std::unique_ptr<ERouteTarget>
    {
        if (mHasArrivalHeading)
            return std::make_unique<EPositionTarget>(at, mArrivalHeading);
        return std::make_unique<EPositionTarget>(at);
    };
    // Comes before the slot and free-spot code, so the goal is not moved. A vehicle that also has
    // a bridge crossing is handled as an ordinary point goal.
    if (isVehicle && mOwner->HasAction("EActionReturnToBase") && !mOwner->HasAction("EActionCrossBridge"))
    {
        // home exactly, with a wide reach
        mTarget = pointTarget(goal);
        mTarget->SetRadiusSqAll(kReturnToBaseReachSq);
        return true;
    }
    const float radius =
        isPerson ? 75.0f : (movementClass == 6 ? 800.0f : (movementClass == 5 ? 150.0f : 300.0f));
    if (mGroupMove)
    {
        // Only long group drives by vehicles get a street end. It is built before goal is replaced
        // by the slot, so it keeps the point shared by the group.
        if (isVehicle && !mLocalOnly &&
            Distance3D(mOwner->GetPosition(), goal) >= k7_rf_minstreetdist.GetFloat())
        {
            mStreetEndAdjusted = true;
            mStreetEndTarget = pointTarget(goal);
            mStreetEndTarget->SetRadiusSqAll(kStreetEndReachSq);
        }
        goal = GetGroupSlotPoint(goal, radius, kGoalQueryFlags, false);
    }
    else if (router != nullptr)
    {
        kit::Vector spot = goal;
        // The inner third is tried first to stay close to the order: a person searches 25 units,
        // then 75. If both fail the goal is kept as it is.
        if (router->FindFreeSpot(mOwner, spot, radius / 3.0f, kGoalQueryFlags))
            goal = spot;
        else
        {
            spot = goal;
            if (router->FindFreeSpot(mOwner, spot, radius, kGoalQueryFlags))
                goal = spot;
        }
    }
    // mTargetPoint is not changed on this path and still holds the ordered point, unlike with a
    // target actor.
    mTarget = pointTarget(goal);
    if (isVehicle)
        mTarget->SetRadiusSqAll(kVehiclePointReachSq);
    return true;
}

// ---- The street end of group drives ----

void EActionFindPath::AdjustStreetEnd()
{
    if (!mStreetEndAdjusted || mStreetEndTried || mStreetEndTarget == nullptr || mTarget == nullptr)
        return;
    // Set before the checks, so a failed attempt is not repeated on the next call.
    mStreetEndTried = true;
    ERouteFinder* router = ERouteFinder::GetInstance();
    const kit::Vector* endPosition = mStreetEndTarget->GetPosition(0);
    if (router == nullptr || endPosition == nullptr || mStreetNetwork < 0 || mStreetNetwork > 1)
    {
        mStreetEndAdjusted = false;
        return;
    }
    // A copy, because SetPosition below changes the target that endPosition points into.
    const kit::Vector goal = *endPosition;
    const EStreetNetwork& network = router->GetEnvironment().GetStreetNetwork(mStreetNetwork);

    bool found = false;
    float bestDistance = 0.0f;
    kit::Vector best;
    float bestLaneOffset = 0.0f;
    for (int32_t i = 0; i < network.GetNodeCount(); ++i)
    {
        const EStreetNode* node = network.GetNode(i);
        if (node == nullptr)
            continue;
        for (const EStreetEdge& edge : node->GetEdges())
        {
            // The nearest point on the edge, not its nearer end, so long edges are judged fairly.
            const kit::Vector projection = NearestSegmentPoint(goal, edge.GetFrom(), edge.GetTo());
            float distance = Distance3D(goal, projection);
            const float dz = goal.z - projection.z;
            // Only a goal above the street is penalised. At 150 straight above, an edge costs 150
            // + 1500 = 1650 and loses to a level one 1000 away.
            if (dz > kStreetHeightGap)
                distance += kStreetHeightPenalty * dz;
            if (!found || distance < bestDistance)
            {
                found = true;
                bestDistance = distance;
                best = projection;
                bestLaneOffset = edge.GetLaneOffset();
            }
        }
    }
    // Without a main path there is no direction of arrival, and the point stays on the edge's own
    // line.
    if (found && mMainPath.GetNodeCount() > 0)
    {
        // onto the lane: sideways to the way from the street's end
        const kit::Vector& last = mMainPath.GetNode(mMainPath.GetNodeCount() - 1).mPosition;
        kit::Vector d(best.x - last.x, best.y - last.y, best.z - last.z, 0.0f);
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // When the path already ends on the found point there is no direction to shift across, and
        // dividing would fail.
        if (length > 0.0f)
        {
            d = kit::Vector(d.x / length, d.y / length, d.z / length, 0.0f);
            // Sideways is (d.y, -d.x): heading along x with an offset of 50, the point moves 50
            // towards negative y.
            best.x += bestLaneOffset * d.y;
            best.y -= bestLaneOffset * d.x;
            best.z -= bestLaneOffset * d.z;
        }
    }
    // Measured again because bestDistance may include the height penalty and does not know the
    // lane shift.
    if (found && Distance3D(best, goal) <= k7_rf_groupstreettargetdist.GetFloat())
    {
        best.w = 1.0f;
        // Both targets get the same point, so the final target gives up its formation slot for the
        // place on the street.
        mTarget->SetPosition(0, best);
        mStreetEndTarget->SetPosition(0, best);
        return;
    }
    // No street is near enough: both targets keep their positions, and the cleared flag shows that
    // no adjustment holds.
    mStreetEndAdjusted = false;
}
