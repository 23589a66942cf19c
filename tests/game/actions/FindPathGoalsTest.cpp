// The find-path action's goals: formation cells of units ordered together,
// the group slot, the route target per approach kind and the point goals'
// free spots and reach radii.

#include "FindPathTestFixture.h"
#include "game/map/EStreet.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/EStreetNetwork.h"
#include "game/scene/ETerrainTable.h"
#include "ge_baselib/FSDevice.h"

#include <cmath>
#include <string>
#include <vector>

using namespace findpathtest;

namespace
{

// Stands in for a queued return to base: it carries that action's class name, and Update reports
// running on each call, so it stays in a vehicle's action list without driving it.
class QueuedReturnToBase final : public EAction
{
    VX_ACTION_CLASS("EActionReturnToBase")
    int32_t Update() override { return kActionRunning; }
};

// A mission that gives vehicles of type 11 their own approach radius.
class RadiusMission final : public EMission
{
public:
    // Returning true tells the caller that the mission supplied a radius. The value 777 differs
    // from the 400 expected for type 11 in the approach-kind table, so a test can tell the two
    // sources apart.
    bool GetApproachRadius(EGenericObject* target, float& radius) override
    {
        asked = target;
        radius = 777.0f;
        return true;
    }
    // Stays null until the first query, so comparing it with the target proves both that the
    // mission was asked and which object it was asked about.
    EGenericObject* asked = nullptr;
};

class FindPathGoalsTest : public FindPathTest
{
protected:
    // The free-spot search records its radii and finds a spot only from
    // the given call on (1-based; 0 never), moving the point by 5 in x.
    void RecordFreeSpots(int32_t succeedFrom)
    {
        // The callback captures the fixture and the threshold by value, so each call to this
        // helper sets a new threshold. It does not empty mSpotRadii; a test that counts searches
        // over several rounds has to clear the list itself.
        mRouter->SetFreeSpotSearch(
            [this, succeedFrom](EActor*, kit::Vector& position, float radius, int32_t flags)
            {
                mSpotRadii.push_back(radius);
                EXPECT_EQ(flags, 2);
                // The radius is pushed before this check, so the size is already the 1-based
                // number of the current call. With succeedFrom 2, the first call sees size 1 and
                // fails with the point unmoved, and the second sees size 2 and moves x from 500 to
                // 505.
                if (succeedFrom == 0 || static_cast<int32_t>(mSpotRadii.size()) < succeedFrom)
                    return false;
                position.x += 5.0f;
                return true;
            });
    }
    // Selects the units together for player 0.
    void Select(const std::vector<EGenericObject*>& units)
    {
        // Units are added to whatever is already selected, and their order here is the list order
        // that the leader and list-position tests rely on. A failed assertion leaves only this
        // helper, not the calling test.
        for (EGenericObject* unit : units)
            ASSERT_TRUE(mScene->AddToSelectionOf(0, unit, false));
    }

    std::vector<float> mSpotRadii;
};

} // namespace

// ---- Formations

TEST_F(FindPathGoalsTest, ThreeUnitsTakeTheCellsOfATwoColumnGridCentredOnTheGoal)
{
    // three persons side by side in front of a goal far up the y axis
    std::vector<EGenericObject*> units;
    // The x positions are -100, 0 and 100, so the mean of the group is x = 0, which the group
    // centre is compared with below.
    for (int32_t i = 0; i < 3; ++i)
        units.push_back(AddPerson(kit::Vector(-100.0f + 100.0f * static_cast<float>(i), 0.0f, 0.0f)));
    Select(units);
    // Taken as a baseline because the router's count is compared by difference: each of the three
    // InitToPoint calls must add one formation.
    const int32_t formationsBefore = mRouter->GetFormationCount();
    std::vector<EActionFindPath> actions(3);
    float sumBack = 0.0f;
    float sumSide = 0.0f;
    std::vector<std::pair<float, float>> cells;
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(actions[i].InitToPoint(units[i], 0.0f, 5000.0f, 0.0f, 0));
        EXPECT_TRUE(actions[i].mGroupMove);
        EXPECT_FALSE(actions[i].mGroupLeadVehicle) << "no vehicle in the group";
        sumBack += actions[i].mGroupOffsetBack;
        sumSide += actions[i].mGroupOffsetSide;
        cells.emplace_back(actions[i].mGroupOffsetBack, actions[i].mGroupOffsetSide);
        EXPECT_NEAR(actions[i].mGroupCentre.x, 0.0f, 1e-3f);
    }
    EXPECT_EQ(mRouter->GetFormationCount(), formationsBefore + 3);
    // offsets relative to the mean cell sum to nothing
    EXPECT_NEAR(sumBack, 0.0f, 1e-3f);
    EXPECT_NEAR(sumSide, 0.0f, 1e-3f);
    // spacing 1.5 x twice a person's radius (10): cells 0, 1, 2 of a grid of
    // two columns, rows (0, 0, 1) and columns (-1, 0, -1) less their means
    const float s = 1.5f * 2.0f * units[0]->GetRadius2D();
    // Rows 0, 0, 1 have the mean 1/3 and columns -1, 0, -1 the mean -2/3. Cell 1 is therefore (0 -
    // 1/3, 0 + 2/3) times s; with a radius of 10, s is 30 and the three cells are (-10, -10),
    // (-10, 20) and (20, -10).
    std::vector<std::pair<float, float>> expected = {
        {-s / 3.0f, -s / 3.0f}, {-s / 3.0f, 2.0f * s / 3.0f}, {2.0f * s / 3.0f, -s / 3.0f}};
    // Cells are matched in any order, since this test fixes the set of cells and not which unit
    // gets which. The pairwise comparison afterwards rules out two units matching the same cell.
    for (const auto& cell : expected)
    {
        bool found = false;
        for (const auto& got : cells)
            found = found || (std::fabs(got.first - cell.first) < 1e-3f &&
                              std::fabs(got.second - cell.second) < 1e-3f);
        EXPECT_TRUE(found) << cell.first << ", " << cell.second;
    }
    // each unit takes a cell of its own
    EXPECT_FALSE(cells[0] == cells[1] || cells[1] == cells[2] || cells[0] == cells[2]);
}

TEST_F(FindPathGoalsTest, AFormationNeedsTwoSelectedUnitsIncludingTheOwner)
{
    auto* alone = AddPerson();
    auto* other = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f));
    auto* outsider = AddPerson(kit::Vector(200.0f, 0.0f, 0.0f));
    Select({alone});
    EActionFindPath single;
    // The owner is selected but is the only one, so the group has one unit and no formation is
    // made.
    ASSERT_TRUE(single.InitToPoint(alone, 0.0f, 1000.0f, 0.0f, 0));
    EXPECT_FALSE(single.mGroupMove);
    // This adds to the selection, which now holds two units. The outsider still gets no formation
    // because it is not one of them, while the member below does with the same selection.
    Select({other});
    EActionFindPath notSelected;
    ASSERT_TRUE(notSelected.InitToPoint(outsider, 0.0f, 1000.0f, 0.0f, 0));
    EXPECT_FALSE(notSelected.mGroupMove);
    EActionFindPath member;
    ASSERT_TRUE(member.InitToPoint(other, 0.0f, 1000.0f, 0.0f, 0));
    EXPECT_TRUE(member.mGroupMove);
    // a route target given whole takes no formation
    EActionFindPath given;
    const EPositionTarget target(kit::Vector(0.0f, 1000.0f, 0.0f));
    // The owner is the same selected unit that just got a formation from InitToPoint, so the way
    // the goal is handed over is the only thing that differs.
    ASSERT_TRUE(given.InitToTarget(other, &target));
    EXPECT_FALSE(given.mGroupMove);
}

// The person comes first in the selection but is passed over, because the lead goes to the first
// vehicle in list order. The flag is worked out for each action's own owner, so the second
// vehicle's action has it cleared.
TEST_F(FindPathGoalsTest, TheFirstVehicleOfTheSelectionLeadsTheGroup)
{
    auto* person = AddPerson();
    auto* first = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* second = AddVehicle(0, kit::Vector(1000.0f, 0.0f, 0.0f));
    Select({person, first, second});
    EActionFindPath lead;
    ASSERT_TRUE(lead.InitToPoint(first, 0.0f, 5000.0f, 0.0f, 0));
    EXPECT_TRUE(lead.mGroupLeadVehicle);
    EActionFindPath follower;
    ASSERT_TRUE(follower.InitToPoint(second, 0.0f, 5000.0f, 0.0f, 0));
    EXPECT_FALSE(follower.mGroupLeadVehicle);
}

TEST_F(FindPathGoalsTest, BelowEightUnitsTheCheapestAssignmentWinsFromEightTheListPosition)
{
    // The units stand around the origin exactly as the cells lie around the
    // goal, but in reverse list order: with seven units the search over all
    // assignments gives the first unit the last cell; with eight the owner
    // takes the cell of its list position.
    for (const int32_t n : {7, 8})
    {
        SCOPED_TRACE(n);
        // The grid has u = floor(sqrt(n)) and one more column when u squared does not hold all
        // units. Both 7 and 8 give u = 2 and c = 3, so the two rounds share a grid shape and
        // differ in how cells are assigned.
        const int32_t u = static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(n))));
        const int32_t c = u * u < n ? u + 1 : u;
        std::vector<float> rows;
        std::vector<float> cols;
        float meanRow = 0.0f;
        float meanCol = 0.0f;
        for (int32_t k = 0; k < n; ++k)
        {
            // The division and the remainder are done in integers before the cast, which is what
            // turns a running index into a cell. With c = 3 and u = 2, k = 5 gives row 5 / 3 - 1 =
            // 0 and column 5 % 3 - 1 = 1.
            rows.push_back(static_cast<float>(k / c - u / 2));
            cols.push_back(static_cast<float>(k % c - c / 2));
            meanRow += rows.back() / static_cast<float>(n);
            meanCol += cols.back() / static_cast<float>(n);
        }
        // A throwaway person that only supplies the radius for the spacing. It is removed before
        // the real units are added, and its pointer is not used after that.
        auto* probe = AddPerson();
        const float s = 1.5f * 2.0f * probe->GetRadius2D();
        mScene->RemoveActor(probe);
        // goal up the y axis: back is -y, the side (-d.y, d.x) is -x
        std::vector<EGenericObject*> units;
        for (int32_t j = 0; j < n; ++j)
        {
            // Unit j stands where cell n - 1 - j belongs. For n = 7, unit 0 takes the position of
            // cell 6, which is row 1 and column -1 less the means -2/7 and -1/7. With s = 30 that
            // is back 38.6 and side -25.7, so it stands at about (25.7, -38.6).
            const int32_t k = n - 1 - j;
            const float back = (rows[static_cast<size_t>(k)] - meanRow) * s;
            const float side = (cols[static_cast<size_t>(k)] - meanCol) * s;
            units.push_back(AddPerson(kit::Vector(-side, -back, 0.0f)));
        }
        Select(units);
        // With eight units, unit 5 stands where cell 2 lies, yet cell 5 is expected. The standing
        // place and the list position thus point to different cells, and only the rule by list
        // position passes. With seven, unit 0 must get cell 6, the one it already mirrors.
        const int32_t owner = n == 7 ? 0 : 5;
        const int32_t cell = n == 7 ? n - 1 : owner;
        EActionFindPath action;
        ASSERT_TRUE(action.InitToPoint(units[static_cast<size_t>(owner)], 0.0f, 10000.0f, 0.0f, 0));
        ASSERT_TRUE(action.mGroupMove);
        EXPECT_NEAR(action.mGroupOffsetBack, (rows[static_cast<size_t>(cell)] - meanRow) * s, 1e-2f);
        EXPECT_NEAR(action.mGroupOffsetSide, (cols[static_cast<size_t>(cell)] - meanCol) * s, 1e-2f);
        // Select only adds, so the selection is emptied before the next round; the group size
        // decides which assignment rule applies and must be exactly eight there.
        mScene->ClearSelection(false);
        for (EGenericObject* unit : units)
            mScene->RemoveActor(unit);
    }
}

// The slot offset is applied on the first call, which also sets mGroupSlotDone. Later calls skip
// the offset and return the goal, unless the last argument forces the placement again.
TEST_F(FindPathGoalsTest, TheSlotIsPlacedOnceUnlessForced)
{
    auto* a = AddPerson(kit::Vector(-50.0f, 0.0f, 0.0f));
    auto* b = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f));
    Select({a, b});
    EActionFindPath action;
    ASSERT_TRUE(action.InitToPoint(a, 0.0f, 1000.0f, 0.0f, 0));
    ASSERT_TRUE(action.mGroupMove);
    // The recorder refuses every search here, so its shift of 5 in x cannot mix with the formation
    // offset being measured.
    RecordFreeSpots(0);
    const kit::Vector goal(0.0f, 1000.0f, 0.0f);
    const kit::Vector first = action.GetGroupSlotPoint(goal, 75.0f, 2, false);
    EXPECT_TRUE(action.mGroupSlotDone);
    // the environment found the slot free: it is the offset goal
    EXPECT_NEAR(first.x, goal.x - action.mGroupOffsetSide * 1.0f, 1e-3f);
    // The goal lies straight up the y axis, so back points along -y and side along -x. That is why
    // both offsets are subtracted from the goal.
    EXPECT_NEAR(first.y, goal.y - action.mGroupOffsetBack, 1e-3f);
    const kit::Vector again = action.GetGroupSlotPoint(goal, 75.0f, 2, false);
    EXPECT_NEAR(again.x, goal.x, 1e-3f) << "a later call starts from the goal itself";
    const kit::Vector forced = action.GetGroupSlotPoint(goal, 75.0f, 2, true);
    EXPECT_NEAR(forced.x, first.x, 1e-3f);
}

// ---- Object goals by approach kind

TEST_F(FindPathGoalsTest, TheApproachKindChoosesTheRouteTarget)
{
    struct Case
    {
        const char* what;
        // The 1000 is added so that a vehicle of type 0, written as 1000, can be told from the 0
        // that means a person.
        int32_t owner; // 0 person, else a vehicle of that function type + 1000
        int32_t kind;
        int32_t type;
        // Compared for the two object target types only; the rows that expect a point leave it at
        // 0.
        float radius;
        // Compared for plain object targets only, not for the line-of-sight target.
        float factor;
        int32_t headingMode;
    };
    // Kinds 8, 9 and 10 depend on the owner as well as the kind: type 6 gets 650 for kind 8 but
    // 5000 for kinds 9 and 10. The other kinds, apart from 11, are listed with a person alone. For
    // kind 25 the expected 45 is just under the 50 passed to InitToObject.
    const Case cases[] = {
        {"kind 1: a point", 0, 1, ERouteTarget::kTypePosition, 0.0f, 0.0f, 0},
        {"kind 8, a person", 0, 8, ERouteTarget::kTypeObject, 400.0f, 0.8f, 0},
        {"kind 9, a person", 0, 9, ERouteTarget::kTypeObject, 400.0f, 0.8f, 0},
        {"kind 8, a tanker", 1008, 8, ERouteTarget::kTypeObject, 650.0f, 0.8f, 0},
        {"kind 8, the fire boat", 1010, 8, ERouteTarget::kTypeObject, 2000.0f, 0.8f, 0},
        {"kind 8, a ladder", 1006, 8, ERouteTarget::kTypeObject, 650.0f, 0.8f, 0},
        {"kind 8, a car", 1000, 8, ERouteTarget::kTypeObject, 0.0f, 0.8f, 0},
        {"kind 9, the ladder reaches far", 1006, 9, ERouteTarget::kTypeObject, 5000.0f, 0.8f, 0},
        {"kind 10, the ladder reaches far", 1006, 10, ERouteTarget::kTypeObject, 5000.0f, 0.8f, 0},
        {"kind 11, a person", 0, 11, ERouteTarget::kTypePosition, 0.0f, 0.0f, 0},
        {"kind 11, type 11", 1011, 11, ERouteTarget::kTypeObject, 400.0f, 0.8f, 0},
        {"kind 12", 0, 12, ERouteTarget::kTypeObject, 30.0f, 0.6f, 0},
        {"kind 37", 0, 37, ERouteTarget::kTypeObject, 30.0f, 0.6f, 0},
        {"kind 15", 0, 15, ERouteTarget::kTypeObject, 200.0f, 0.8f, 0},
        {"kind 17 arrives facing away", 0, 17, ERouteTarget::kTypeObject, 150.0f, 0.75f, 2},
        {"kind 24 needs a line of sight", 0, 24, ERouteTarget::kTypeSightObject, 300.0f, 0.8f, 0},
        {"kind 25 stops short of the arrival gap", 0, 25, ERouteTarget::kTypeObject, 45.0f, 0.8f, 0},
        {"kind 36", 0, 36, ERouteTarget::kTypeObject, 10.0f, 0.8f, 0},
        {"kind 38", 0, 38, ERouteTarget::kTypeObject, 1.0f, 0.8f, 0},
        {"kind 41", 0, 41, ERouteTarget::kTypeObject, 500.0f, 0.8f, 0},
        {"kind 42", 0, 42, ERouteTarget::kTypeObject, 60.0f, 0.8f, 0},
        {"kind 43", 0, 43, ERouteTarget::kTypeObject, 43.0f, 0.8f, 0},
        {"any other kind: a point", 0, 30, ERouteTarget::kTypePosition, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EGenericObject* owner = c.owner == 0 ? static_cast<EGenericObject*>(AddPerson())
                                             : static_cast<EGenericObject*>(AddVehicle(c.owner - 1000));
        auto* target = Add(new EObject(), kit::Vector(2000.0f, 0.0f, 0.0f));
        EActionFindPath action;
        ASSERT_TRUE(action.InitToObject(owner, target, c.kind, 300.0f, 50.0f, 200.0f));
        // Called directly so that mTarget can be examined without pushing the action onto the
        // owner and updating it, as the tests of whole requests do.
        ASSERT_TRUE(action.PrepareGoal());
        ASSERT_NE(action.mTarget, nullptr);
        EXPECT_EQ(action.mTarget->GetType(), c.type);
        if (c.type == ERouteTarget::kTypeObject || c.type == ERouteTarget::kTypeSightObject)
        {
            const auto* objectTarget = static_cast<const EObjectTarget*>(action.mTarget.get());
            EXPECT_EQ(objectTarget->GetObjectId(), target->GetId());
            EXPECT_NEAR(objectTarget->GetRadius(), c.radius, 1e-3f);
            if (c.type == ERouteTarget::kTypeObject)
            {
                EXPECT_NEAR(objectTarget->GetApproachFactor(), c.factor, 1e-6f);
            }
            EXPECT_EQ(objectTarget->GetHeadingMode(0), c.headingMode);
        }
        if (c.kind == 1)
        {
            // The stored value is a square: 400 means a reach of 20 around the point.
            EXPECT_EQ(static_cast<const EPositionTarget*>(action.mTarget.get())->GetRadiusSq(), 400.0f);
        }
        mScene->RemoveActor(owner);
        mScene->RemoveActor(target);
    }
}

TEST_F(FindPathGoalsTest, ApproachKindTenAsksForRequestFlag8000)
{
    auto* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(2000.0f, 0.0f, 0.0f));
    auto* action = person->PushAction<EActionFindPath>(0, static_cast<EActor*>(target), 10);
    ASSERT_NE(action, nullptr);
    // The action is pushed on its owner and updated once, because the flag is checked on the
    // router's search for that person, which exists only after the request is made.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mSetupFlags & 2u, 2u);
    const ERouterSearch* search = mRouter->GetSearch(person);
    ASSERT_NE(search, nullptr);
    // The mask picks out the one bit, so other request flags may be set without failing the test.
    EXPECT_EQ(search->GetFlags() & 0x8000, 0x8000);
}

// The counterpart of the 5000 rows in the approach-kind table: for kinds 9 and 10 a vehicle of
// type 8 gets no target at all. The action must then finish in its first update and leave no
// search behind in the router.
TEST_F(FindPathGoalsTest, LongRangeKindsOnAVehicleWithoutALadderEndAtOnce)
{
    for (const int32_t kind : {9, 10})
    {
        SCOPED_TRACE(kind);
        auto* engine = AddVehicle(8);
        auto* target = Add(new EObject(), kit::Vector(2000.0f, 0.0f, 0.0f));
        auto* action = engine->PushAction<EActionFindPath>(0, static_cast<EActor*>(target), kind);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionDone) << "no target: no request";
        EXPECT_EQ(action->mTarget, nullptr);
        EXPECT_EQ(mRouter->GetSearch(engine), nullptr);
        // Update was called by hand, so the finished action is still in the vehicle's list and is
        // cleared here.
        engine->ClearActions();
    }
}

TEST_F(FindPathGoalsTest, AVehicleOfType11AsksTheMissionForItsRadius)
{
    auto* mission = new RadiusMission();
    // Set before PrepareGoal, since the radius is asked for while the goal is being prepared. The
    // query goes to the game's current mission, and its answer reaches the route target unchanged.
    mGame->SetMission(mission);
    auto* vehicle = AddVehicle(11);
    auto* target = Add(new EObject(), kit::Vector(2000.0f, 0.0f, 0.0f));
    EActionFindPath action;
    ASSERT_TRUE(action.InitToObject(vehicle, target, 8, 0.0f, 50.0f, 200.0f));
    ASSERT_TRUE(action.PrepareGoal());
    EXPECT_EQ(mission->asked, target);
    EXPECT_EQ(static_cast<const EObjectTarget*>(action.mTarget.get())->GetRadius(), 777.0f);
    // the base mission has no radius: 400
    EMission base;
    float radius = 5.0f;
    EXPECT_FALSE(base.GetApproachRadius(target, radius));
}

TEST_F(FindPathGoalsTest, AGoneTargetEndsTheActionWhenTheGoalIsPrepared)
{
    auto* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(2000.0f, 0.0f, 0.0f));
    auto* action = person->PushAction<EActionFindPath>(0, static_cast<EActor*>(target), 36);
    ASSERT_NE(action, nullptr);
    // The target disappears between the push and the first update. The goal is prepared in that
    // update, so the action finds no object there and reports done instead of requesting a route.
    mScene->RemoveActor(target);
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(FindPathGoalsTest, KindTwentySevenStandsBackFromTheWaitingPoint)
{
    auto* person = AddPerson();
    auto* point = new EWaitingPoint();
    ASSERT_EQ(mScene->AddActor(point, false), point);
    point->SetPosition(kit::Vector(1000.0f, 0.0f, 0.0f));
    point->SetDirection(kit::Vector(1.0f, 0.0f, 0.0f));
    point->SetRadius(200.0f);
    EActionFindPath action;
    ASSERT_TRUE(action.InitToObject(person, point, 27, 0.0f, 0.0f, 0.0f));
    RecordFreeSpots(0);
    ASSERT_TRUE(action.PrepareGoal());
    ASSERT_EQ(action.mTarget->GetType(), ERouteTarget::kTypePosition);
    // b - 0.7 x s x a, facing against a
    EXPECT_NEAR(action.mTarget->GetPosition(0)->x, 1000.0f - 0.7f * 200.0f, 1e-3f);
    EXPECT_TRUE(action.mTarget->HasHeading(0));
    // Facing against the direction (1, 0) is a heading of half a turn, which is pi.
    EXPECT_NEAR(action.mTarget->GetHeading(0), 3.14159265f, 1e-4f);
    EXPECT_EQ(mSpotRadii.back(), 100.0f);
}

// ---- Point goals

TEST_F(FindPathGoalsTest, APointGoalLooksForAFreeSpotAtAThirdThenAtTheWholeRadius)
{
    struct Case
    {
        const char* what;
        bool person;
        int32_t movementClass;
        float radius;
        float reachSq;
    };
    const Case cases[] = {
        {"a person", true, 0, 75.0f, 25.0f},
        {"a car", false, 1, 300.0f, 2500.0f},
        {"a boat", false, 5, 150.0f, 2500.0f},
        {"a ship", false, 6, 800.0f, 2500.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EGenericObject* unit = c.person ? static_cast<EGenericObject*>(AddPerson())
                                        : static_cast<EGenericObject*>(AddVehicle(0));
        // The three vehicles are all created with type 0, so the movement class set here is what
        // makes their search radii differ.
        unit->SetTerrainClass(c.movementClass);
        // The number of searches is checked exactly, so radii from the previous round must not
        // remain.
        mSpotRadii.clear();
        RecordFreeSpots(2);
        EActionFindPath action;
        ASSERT_TRUE(action.InitToPoint(unit, 500.0f, 0.0f, 0.0f, 0));
        ASSERT_TRUE(action.PrepareGoal());
        ASSERT_EQ(mSpotRadii.size(), 2u);
        // For a person with radius 75 the searches use 25 and then 75. The first one is made to
        // fail so that the second is reached, and its shifted point 505 becomes the goal.
        EXPECT_NEAR(mSpotRadii[0], c.radius / 3.0f, 1e-3f);
        EXPECT_NEAR(mSpotRadii[1], c.radius, 1e-3f);
        const auto* target = static_cast<const EPositionTarget*>(action.mTarget.get());
        EXPECT_EQ(target->GetPosition(0)->x, 505.0f) << "the free spot found";
        // Squared reach: 25 is 5 for a person and 2500 is 50 for the vehicles, whatever their
        // search radius.
        EXPECT_EQ(target->GetRadiusSq(), c.reachSq);
        mScene->RemoveActor(unit);
    }

    // no free spot at all: the goal stays
    auto* person = AddPerson();
    RecordFreeSpots(0);
    EActionFindPath stuck;
    ASSERT_TRUE(stuck.InitToPointWithHeading(person, 500.0f, 0.0f, 0.0f, 2.0f));
    // When both searches fail, preparing the goal still succeeds: the action keeps the ordered
    // point and its heading.
    ASSERT_TRUE(stuck.PrepareGoal());
    EXPECT_EQ(stuck.mTarget->GetPosition(0)->x, 500.0f);
    EXPECT_TRUE(stuck.mTarget->HasHeading(0));
    EXPECT_EQ(stuck.mTarget->GetHeading(0), 2.0f);
}

TEST_F(FindPathGoalsTest, AVehicleReturningToBaseAimsAtTheExactPoint)
{
    auto* vehicle = AddVehicle(8);
    vehicle->GetActionList().Insert(0, new QueuedReturnToBase());
    // The search would succeed at once and move the goal to 505, so a goal of exactly 500 together
    // with an empty list shows that it was never consulted.
    RecordFreeSpots(1);
    EActionFindPath action;
    ASSERT_TRUE(action.InitToPointWithHeading(vehicle, 500.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(action.PrepareGoal());
    EXPECT_TRUE(mSpotRadii.empty()) << "no free spot is looked for";
    const auto* target = static_cast<const EPositionTarget*>(action.mTarget.get());
    EXPECT_EQ(target->GetPosition(0)->x, 500.0f);
    // The squared reach of 250000 is a distance of 500, ten times the 50 that vehicles get in the
    // point-goal test.
    EXPECT_EQ(target->GetRadiusSq(), 250000.0f);
    EXPECT_TRUE(target->HasHeading(0));
    vehicle->GetActionList().Clear();
}

// A selected group with its goal 5000 away gets a second target for the street end, kept at the
// ordered point until AdjustStreetEnd runs. The goal at 1000 gets none. Preparing the far goal
// also marks the group slot as done.
TEST_F(FindPathGoalsTest, AFarGroupDriveGetsAStreetEndTarget)
{
    auto* first = AddVehicle(0);
    auto* second = AddVehicle(0, kit::Vector(300.0f, 0.0f, 0.0f));
    Select({first, second});
    EActionFindPath far;
    ASSERT_TRUE(far.InitToPoint(first, 0.0f, 5000.0f, 0.0f, 0));
    ASSERT_TRUE(far.PrepareGoal());
    EXPECT_TRUE(far.mStreetEndAdjusted);
    ASSERT_NE(far.mStreetEndTarget, nullptr);
    EXPECT_EQ(far.mStreetEndTarget->GetPosition(0)->y, 5000.0f);
    EXPECT_TRUE(far.mGroupSlotDone);

    EActionFindPath near;
    ASSERT_TRUE(near.InitToPoint(second, 0.0f, 1000.0f, 0.0f, 0));
    ASSERT_TRUE(near.PrepareGoal());
    EXPECT_FALSE(near.mStreetEndAdjusted);
    EXPECT_EQ(near.mStreetEndTarget, nullptr);

    // without street points nearby the adjustment is dropped
    far.AdjustStreetEnd();
    // A failed attempt clears the adjusted flag but sets the tried flag, so an attempt that found
    // nothing is told apart from one not yet made.
    EXPECT_FALSE(far.mStreetEndAdjusted);
    EXPECT_TRUE(far.mStreetEndTried);
}

// ---- The street end of group drives

namespace
{

class FindPathStreetEndTest : public FindPathTest
{
protected:
    void SetUp() override
    {
        FindPathTest::SetUp();
        // The table is created and filled before a test lays its street, which names a terrain
        // type.
        ETerrainTable* table = ETerrainTable::Create();
        const std::string file = (vxtest::SourceDir() / "data/data/specs/terrain.xml").string();
        ASSERT_TRUE(table->Load(FSDevice::FromOsPath(file).ToNarrow().GetText()));
    }
    void TearDown() override
    {
        // Clears the scene while the terrain table still exists, so the street laid by the test
        // does not outlive it.
        mScene->Clear();
        ETerrainTable::Destroy();
        FindPathTest::TearDown();
    }
    // A car street along the x axis from 0 to 10000, in the router's car
    // network.
    void LayStreet()
    {
        auto* street = static_cast<EStreet*>(mScene->CreateStreet());
        street->SetStreetType(EStreet::kCarStreet);
        street->SetTerrainType(BLString(EStreet::kDefaultTerrain));
        street->GetCentreLine().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
        street->GetCentreLine().AddPoint(kit::Vector(10000.0f, 0.0f, 0.0f), false);
        // The loop leaves after its first pass, so the width is set through the first centre-line
        // point only.
        for (const EPolygonPoint* point : street->GetCentreLine().GetPoints())
        {
            street->SetWidth(point, 200.0f, false);
            break;
        }
        EStreetNetwork& network = mRouter->GetEnvironment().GetStreetNetwork(0);
        // The street may already be in the network by now. It is then not added twice; the network
        // is rebuilt instead, so that it takes in the centre line and width set after the street
        // was created.
        if (!network.HasStreet(street))
            network.AddStreet(street, true);
        else
            network.Rebuild();
        ASSERT_GT(network.GetNodeCount(), 0);
    }
    // A group drive whose street end lies at the point; the main route
    // ends at the street's start.
    void Prepare(EActionFindPath& action, const kit::Vector& end)
    {
        // Sets by hand the state that preparing a far group goal would leave, so a single
        // unselected vehicle is enough. The goal and the street end are separate objects at the
        // same point, because AdjustStreetEnd moves both.
        action.mStreetEndAdjusted = true;
        action.mTarget = std::make_unique<EPositionTarget>(end);
        action.mStreetEndTarget = std::make_unique<EPositionTarget>(end);
        action.mMainPath = StraightRoute(kit::Vector(0, -2000, 0), kit::Vector(0, 0, 0), 2);
    }
};

} // namespace

TEST_F(FindPathStreetEndTest, TheGoalMovesOntoTheStreetWithinTheGroupDistanceOnly)
{
    LayStreet();
    auto* vehicle = AddVehicle(0);
    EActionFindPath near;
    ASSERT_TRUE(near.InitToPoint(vehicle, 5000.0f, 300.0f, 0.0f, 0));
    Prepare(near, kit::Vector(5000.0f, 300.0f, 0.0f));
    near.AdjustStreetEnd();
    EXPECT_TRUE(near.mStreetEndAdjusted);
    EXPECT_TRUE(near.mStreetEndTried);
    // the nearest point of the street, moved onto its lane: sideways to the
    // way from the main route's end (the origin), by the edge's lane offset
    const EStreetNetwork& network = mRouter->GetEnvironment().GetStreetNetwork(0);
    // The lane offset is read from the first edge of the first node, so that edge has to exist
    // before it is indexed.
    ASSERT_GT(network.GetNode(0)->GetEdgeCount(), 0);
    const float lane = network.GetNode(0)->GetEdges()[0].GetLaneOffset();
    EXPECT_NEAR(near.mTarget->GetPosition(0)->x, 5000.0f, 1e-2f);
    // The way from the origin to x = 5000 runs along +x, and the lane lies to its right, hence the
    // negative y.
    EXPECT_NEAR(near.mTarget->GetPosition(0)->y, -lane, 1e-2f);
    EXPECT_NEAR(near.mStreetEndTarget->GetPosition(0)->y, -lane, 1e-2f);
    // once per action
    near.mStreetEndTarget->SetPosition(0, kit::Vector(5000.0f, 300.0f, 0.0f));
    // The street end was put back to y = 300, still within reach of the street. It stays there
    // because mStreetEndTried is already set and the second call does nothing.
    near.AdjustStreetEnd();
    EXPECT_NEAR(near.mStreetEndTarget->GetPosition(0)->y, 300.0f, 1e-2f);

    EActionFindPath far;
    ASSERT_TRUE(far.InitToPoint(vehicle, 5000.0f, 800.0f, 0.0f, 0));
    Prepare(far, kit::Vector(5000.0f, 800.0f, 0.0f));
    // The same street and route as before, but 800 away instead of 300. The adjustment is dropped
    // and the goal stays where it was ordered.
    far.AdjustStreetEnd();
    EXPECT_FALSE(far.mStreetEndAdjusted) << "the street lies beyond 500";
    EXPECT_NEAR(far.mTarget->GetPosition(0)->y, 800.0f, 1e-2f);
}
