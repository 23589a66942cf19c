// The move action's look-ahead checks: the mission's answers, waiting for
// moving units and resuming after the way is free, stopping when blocked,
// persons making way for squad vehicles, the hand-over to find-path actions
// round a standing obstacle (by the house rules, through a narrow entrance
// with the house actions) and the getaway car's ramming.

#include "MoveFixture.h"
#include "OrderLegTestActions.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVFGetawayCar.h"

#include <cmath>
#include <memory>

namespace
{

using namespace movetest;

// Adds to the move fixture what collisions need: a mission with a chosen answer, parked cars, and
// a walker whose move sits in its own action list. Many tests use a move on the stack instead,
// which is enough when nothing gets queued behind it.
class MoveCollisionTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        EActionTypeRegistry& registry = *EActionTypeRegistry::GetInstance();
        ordertest::RegisterOrderTestActions(registry);
    }
    void TearDown() override
    {
        // The mission set by a test is taken off the game before the base fixture is torn down.
        mGame->SetMission(nullptr);
        MoveTest::TearDown();
    }
    // The game gets the new mission and the test keeps the pointer, so it can read afterwards what
    // was asked. A second call replaces the mission of the first.
    CollisionMission* UseMission(int32_t answer)
    {
        auto* mission = new CollisionMission();
        mission->answer = answer;
        mGame->SetMission(mission);
        return mission;
    }
    // A parked car: held by physics, not about to move.
    EVehicle* AddParkedCar(const kit::Vector& at)
    {
        EVehicle* car = AddCar(at, 10.0f);
        SetStanding(car, true);
        return car;
    }
    // The person walks along x on its own head action.
    EActionMove* Walk(EGenericObject* owner, float toX, int32_t mode)
    {
        auto* move = new EActionMove();
        // Inserted at index 0, the move is the current action even if others are already queued,
        // and RouteAround has a head to queue behind. The result is checked with EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        owner->GetActionList().Insert(0, move);
        EXPECT_TRUE(move->InitToPoint(owner, toX, owner->GetPosition().y, 0.0f, mode, 0));
        return move;
    }
};

TEST_F(MoveCollisionTest, TheMissionsAnswerDecidesAboutACollision)
{
    struct Case
    {
        const char* what;
        int32_t answer;
        int32_t result;
        bool moved;
        bool waiting;
    };
    // Read as pairs, 2 and 3 end the move as done and 4 and 5 as failed, where the even answer
    // stays put and the odd one still takes the step. A value outside the list, such as 7, behaves
    // like 1.
    const Case cases[] = {
        {"0: the move decides (mode 1 waits)", 0, kActionRunning, false, true},
        {"1: move on", 1, kActionRunning, true, false},
        {"2: stop, done", 2, kActionDone, false, false},
        {"3: move on, done", 3, kActionDone, true, false},
        {"4: stop, failed", 4, kActionFailed, false, false},
        {"5: move on, failed", 5, kActionFailed, true, false},
        {"7: as 1", 7, kActionRunning, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CollisionMission* mission = UseMission(c.answer);
        auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
        // The walker covers 4 x 50 x 0.05 = 10 units a tick, so a car at 30 is already hit by the
        // check for the step itself. That is why the mission sees step 0 below.
        EVehicle* parked = AddParkedCar(kit::Vector(30.0f, 0.0f, 0.0f));
        AddVolume(parked);
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(person, 2000.0f, 0.0f, 0.0f, 1, 0));
        EXPECT_EQ(move.Update(), c.result);
        EXPECT_EQ(person->GetPosition().x > 0.0f, c.moved);
        EXPECT_EQ(move.mWaiting, c.waiting);
        // The look-ahead points could meet the same car again, yet there is one question per
        // update: the first hit settles it.
        ASSERT_EQ(mission->asked.size(), 1u) << "the first check that hits asks";
        EXPECT_EQ(mission->asked[0].mover, person);
        EXPECT_EQ(mission->asked[0].met, parked);
        EXPECT_EQ(mission->asked[0].step, 0);
        // A volume stands for its actor, as the mission is told which one was met. It goes
        // together with the actor, or the next case would collide with a car that has been
        // removed.
        mVolumes.clear();
        mScene->RemoveActor(person);
        mScene->RemoveActor(parked);
    }

    // moving on to the route's end answers done whatever the mission said
    UseMission(5);
    auto* person = AddWalker(kit::Vector(0.0f, 500.0f, 0.0f), 4.0f);
    AddVolume(AddParkedCar(kit::Vector(5.0f, 500.0f, 0.0f)));
    EActionMove shortMove;
    // The goal is 5 units away and one step is 10, so the first update reaches the end. Answer 5
    // would otherwise give failed.
    ASSERT_TRUE(shortMove.InitToPoint(person, 5.0f, 500.0f, 0.0f, 1, 0));
    EXPECT_EQ(shortMove.Update(), kActionDone);
}

TEST_F(MoveCollisionTest, WithoutAMissionTheAnswerIsZeroAndTheChecksLookAhead)
{
    mGame->SetMission(nullptr);
    // Called with no mover and no obstacle: without a mission the answer is 0, which leaves the
    // decision to the move.
    EXPECT_EQ(EActionMove::AskMission(nullptr, nullptr, 0), 0);

    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 2000.0f, 0.0f, 0.0f, 1, 0));
    EXPECT_EQ(move.Update(), kActionRunning);
    // the step, then three steps ahead, each maximum speed x 50 x tick x 5
    // for persons
    ASSERT_EQ(mQueried.size(), 4u);
    // (the curve's points are found to within a fraction of a unit)
    EXPECT_NEAR(mQueried[0].x, 10.0f, 0.25f);
    EXPECT_NEAR(mQueried[1].x, 50.0f, 0.25f);
    EXPECT_NEAR(mQueried[3].x, 150.0f, 0.25f);

    // a vehicle looks ahead 3.3333333 times
    mQueried.clear();
    auto* car = AddCar(kit::Vector(0.0f, 800.0f, 0.0f), 12.0f);
    EActionMove drive;
    ASSERT_TRUE(drive.InitToPoint(car, 5000.0f, 800.0f, 0.0f, 1, 0));
    drive.Update();
    ASSERT_EQ(mQueried.size(), 4u);
    // Speed 12 gives 12 x 50 x 0.05 = 30 a tick, and 30 x 3.3333333 makes 100 between two
    // look-ahead points. Comparing neighbours leaves the car's starting point out of the sum.
    EXPECT_NEAR(mQueried[2].x - mQueried[1].x, 12.0f * 50.0f * kTick * 3.3333333f, 0.5f);
}

TEST_F(MoveCollisionTest, AWalkerMeetingAWalkingPersonWaitsAndResumesAfterTheWayIsFree)
{
    UseMission(0);
    auto* walker = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    auto* other = AddWalker(kit::Vector(40.0f, 0.0f, 0.0f), 4.0f);
    // This flag is what makes the other person a moving unit. With the same mode 2, something that
    // stands still is not waited for but walked round, as the parked car test below shows.
    other->mKinematic = true; // walking
    AddVolume(other);
    EPath* path = AddPath({kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(3000.0f, 0.0f, 0.0f)}, 2);
    EActionMove move;
    ASSERT_TRUE(move.InitToPath(walker, path, true));

    // Several updates are run while blocked to show that waiting is a lasting state: the walker is
    // told to stop when it begins, not again on every tick.
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_TRUE(move.mWaiting) << "bit 1: a moving unit";
    EXPECT_EQ(walker->GetPosition().x, 0.0f);
    EXPECT_EQ(walker->idles, 1) << "stopped once";
    EXPECT_EQ(move.mWaitTime, 0.0f) << "the wait counts only once the way is free";

    // the way is free: it stands until 0.6 s have passed
    mVolumes.clear();
    float waited = 0.0f;
    int freeTicks = 0;
    // The ticks are counted by adding the game's own step in floats, as a plain division could be
    // off by one. 0.6 / 0.05 is 12, but a rounded sum may fall just short and need a thirteenth,
    // hence the "at least 12" below.
    while (waited < EActionMove::kResumeDelay)
    {
        waited += mGame->GetTickStep();
        ++freeTicks;
    }
    for (int tick = 1; tick <= freeTicks; ++tick)
    {
        EXPECT_EQ(move.Update(), kActionRunning);
        // The walker still stands on the last of these ticks, the one that ends the wait. It sets
        // off with the update after that.
        EXPECT_EQ(walker->GetPosition().x, 0.0f) << tick;
    }
    EXPECT_FALSE(move.mWaiting);
    EXPECT_GE(freeTicks, 12);
    EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_GT(walker->GetPosition().x, 0.0f);
}

TEST_F(MoveCollisionTest, BlockedWhenItShouldStopEndsInsideTheMap)
{
    auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f);
    AddVolume(AddParkedCar(kit::Vector(60.0f, 0.0f, 0.0f)));
    EActionMove move;
    // The last argument, 1, asks the move to stop when blocked. The tests that pass 0 here keep
    // running and wait instead. This test sets no map boundary, and the stop still applies.
    ASSERT_TRUE(move.InitToPoint(car, 2000.0f, 0.0f, 0.0f, -1, 1));
    EXPECT_EQ(move.Update(), kActionDone);
    EXPECT_EQ(car->GetPosition().x, 0.0f);
    // The car must not be left marked as moving, since other units would then wait for it instead
    // of going round.
    EXPECT_FALSE(car->mKinematic);
}

TEST_F(MoveCollisionTest, OutsideTheMapBoundsTheMissionDecidesInsteadOfTheStop)
{
    // the map ends at x = 1000: a car beyond it goes by the mission's answer
    EPolygon& bounds = mScene->GetMapInnerBoundary();
    // This is the scene's own polygon, changed through a reference, so it is cleared again at the
    // end. The four corners span -1000 to 1000 on both axes and have to be closed to form an area.
    bounds.AddPoint(kit::Vector(-1000.0f, -1000.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(1000.0f, -1000.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(1000.0f, 1000.0f, 0.0f), false);
    bounds.AddPoint(kit::Vector(-1000.0f, 1000.0f, 0.0f), false);
    bounds.SetClosed(true);
    // Answer 1 means move on. Inside the bounds the stop wins over it; outside, the same answer
    // keeps the car going.
    UseMission(1);
    struct Case
    {
        const char* what;
        float x;
        int32_t result;
    };
    const Case cases[] = {
        {"inside: the stop ends the move", 0.0f, kActionDone},
        {"outside: moves on as the mission says", 3000.0f, kActionRunning},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* car = AddCar(kit::Vector(c.x, 0.0f, 0.0f), 10.0f);
        // The obstacle keeps the same 60 units of distance in both cases, so the car's place
        // relative to the bounds is the one difference that can change the result.
        AddVolume(AddParkedCar(kit::Vector(c.x + 60.0f, 0.0f, 0.0f)));
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(car, c.x + 2000.0f, 0.0f, 0.0f, -1, 1));
        EXPECT_EQ(move.Update(), c.result);
        EXPECT_EQ(car->GetPosition().x > c.x, c.result == kActionRunning);
        move.Stop(true);
        mVolumes.clear();
    }
    bounds.Clear();
}

TEST_F(MoveCollisionTest, SquadVehiclesMakePersonsThatMayGiveWayReact)
{
    struct Case
    {
        const char* what;
        int32_t functionType;
        int32_t role;
        int reactions;
    };
    // Both conditions have to hold: the vehicle belongs to the squad and the person is one that
    // gives way. The second row breaks the first condition and the third row the second. Function
    // type 0 means AddCar sets none.
    const Case cases[] = {
        {"a squad vehicle, a civilian", 8, kPersonRoleCivilian, 1},
        {"a civil car, a civilian", 0, kPersonRoleCivilian, 0},
        {"a squad vehicle, a squad member", 8, kPersonRoleSquad, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f, c.functionType);
        // At speed 10 the car steps 25 units and looks about 83 further each time, so a person at
        // 60 is met on the first update.
        auto* person = AddWalker(kit::Vector(60.0f, 0.0f, 0.0f), 2.0f);
        person->SetRole(c.role);
        AddVolume(person);
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(car, 2000.0f, 0.0f, 0.0f, -1, 0));
        move.Update();
        EXPECT_EQ(person->reactions, c.reactions);
        if (c.reactions > 0)
        {
            // The person is told the kind of reaction, its strength and which vehicle caused it.
            // These are compared just when a reaction is due, because the recorded values mean
            // nothing otherwise.
            EXPECT_EQ(person->lastReaction, 5);
            EXPECT_EQ(person->lastStrength, 200.0f);
            EXPECT_EQ(person->lastCause, car);
        }
        move.Stop(true);
        mVolumes.clear();
        mScene->RemoveActor(car);
        mScene->RemoveActor(person);
    }
}

TEST_F(MoveCollisionTest, MeetingAParkedCarHandsOverToAFindPathBehindTheHead)
{
    UseMission(0);
    auto* walker = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    AddVolume(AddParkedCar(kit::Vector(40.0f, 0.0f, 0.0f)));
    EActionMove* move = Walk(walker, 2000.0f, 2);
    // Queued behind the move to show where the way round goes: it has to come before whatever the
    // walker was to do next.
    walker->PushAction<EActionWait>(0, 5.0f);
    ASSERT_EQ(walker->GetCurrentAction(), move);

    // Done is returned although the walker has not moved, because that is what lets the list go on
    // to the find-path action. Here Update is called directly, so the finished move is still the
    // head below.
    EXPECT_EQ(move->Update(), kActionDone) << "the find-path takes over";
    EXPECT_EQ(walker->GetPosition().x, 0.0f);
    EXPECT_EQ(Queue(*walker), (std::vector<std::string>{"EActionMove", "EActionFindPath", "EActionWait"}));
    // the end node lies beyond the look-ahead and is free: the own area's
    // node, as a multi-position target
    auto* around = static_cast<EActionFindPath*>(walker->GetActionList().GetAt(1));
    ASSERT_NE(around->mTarget, nullptr);
    EXPECT_EQ(around->mTarget->GetType(), ERouteTarget::kTypeMultiPosition);
    ASSERT_EQ(around->mTarget->GetPositionCount(), 1);
    EXPECT_EQ(around->mTarget->GetPosition(0)->x, 2000.0f);
    walker->GetActionList().Clear();
}

TEST_F(MoveCollisionTest, TheWayRoundTakesAtMostThreeFreeNodesSpacedByTheHouseRules)
{
    auto* walker = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    // nodes at 40 (inside the look-ahead of 3 x 4 x 5), 600, 800 (near
    // 600), 1300 (a parked car stands there), 1500, 2100, 2700
    ERouterPath route(ERouterPath::kTypePolyline);
    // Expected choice: 40 lies within the look-ahead of 60, 600 is taken, 800 is too close to 600,
    // 1300 is occupied, 1500 and 2100 are taken. That makes three, so 2700 is left out although it
    // is free.
    for (float x : {0.0f, 40.0f, 600.0f, 800.0f, 1300.0f, 1500.0f, 2100.0f, 2700.0f})
        route.AppendPoint(kit::Vector(x, 0.0f, 0.0f), 0.0f, x == 0.0f ? 0 : 1);
    // The query reports a hit just for mode 2 with flags 50. If the search asked in any other way,
    // 1300 would look free and turn up among the chosen nodes, so this checks the arguments too.
    ERouteFinder::GetInstance()->SetCollisionTest(
        [](EActor*, const kit::Vector& position, const kit::Matrix3&, int32_t mode, int32_t flags)
        { return mode == 2 && flags == 50 && std::fabs(position.x - 1300.0f) < 1.0f; });
    EActionMove* move = Walk(walker, 2700.0f, 2);
    // With the flag cleared the move counts as begun and keeps the route assigned here instead of
    // planning its own.
    move->mNeedsBegin = false;
    move->mPath = route;
    move->RouteAround();
    ASSERT_EQ(walker->GetActionCount(), 2);
    auto* around = static_cast<EActionFindPath*>(walker->GetActionList().GetAt(1));
    ASSERT_NE(around->mTarget, nullptr);
    ASSERT_EQ(around->mTarget->GetPositionCount(), 3);
    EXPECT_NEAR(around->mTarget->GetPosition(0)->x, 600.0f, 1e-3f);
    EXPECT_NEAR(around->mTarget->GetPosition(1)->x, 1500.0f, 1e-3f);
    EXPECT_NEAR(around->mTarget->GetPosition(2)->x, 2100.0f, 1e-3f);
    // The steering is set straight when the move hands over.
    EXPECT_EQ(walker->mSteerAngle, 0.0f);
    // The list is emptied so that the second half finds its own find-path at index 1 again.
    walker->GetActionList().Clear();

    // nothing free ahead: to the route's last node
    ERouteFinder::GetInstance()->SetCollisionTest(
        [](EActor*, const kit::Vector&, const kit::Matrix3&, int32_t, int32_t) { return true; });
    move = Walk(walker, 2700.0f, 2);
    move->mNeedsBegin = false;
    move->mPath = route;
    move->RouteAround();
    ASSERT_EQ(walker->GetActionCount(), 2);
    around = static_cast<EActionFindPath*>(walker->GetActionList().GetAt(1));
    EXPECT_EQ(around->mTarget, nullptr) << "a point goal, planned when it runs";
    EXPECT_NEAR(around->mTargetPoint.x, 2700.0f, 1e-3f);
    walker->GetActionList().Clear();
}

TEST_F(MoveCollisionTest, LeavingAHouseWithANarrowEntranceGoesThroughTheHouseActions)
{
    auto* house = Add(new EOpenHouse(), kit::Vector(0.0f, 0.0f, 0.0f), 200.0f);
    auto* walker = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    // The walker has to be inside a house before the route is made, as RouteAround picks the house
    // actions by the house of its owner.
    walker->SetHouse(house);
    ASSERT_EQ(walker->GetHouse(), house);
    // without a prototype the house has no raised entrance: a narrow one
    ASSERT_TRUE(house->HasNarrowEntrance());
    auto* move = Walk(walker, 2000.0f, 2);
    // Begin plans the route that RouteAround then reads. Calling both by hand skips Update and its
    // collision checks, so no obstacle is needed.
    ASSERT_TRUE(move->Begin());
    move->RouteAround();
    // to the entrance, out of the house, then on to the node outside
    EXPECT_EQ(Queue(*walker), (std::vector<std::string>{"EActionMove", "EActionFindPath", "EActionLeaveHouse",
                                                        "EActionFindPath"}));
    auto* leave = dynamic_cast<EActionLeaveHouse*>(walker->GetActionList().GetAt(2));
    ASSERT_NE(leave, nullptr);
    // The leave action refers to the house by id, so it is compared with GetId() and not with the
    // pointer.
    EXPECT_EQ(leave->GetHouseId(), house->GetId());
    auto* onwards = static_cast<EActionFindPath*>(walker->GetActionList().GetAt(3));
    ASSERT_NE(onwards->mTarget, nullptr);
    EXPECT_EQ(onwards->mTarget->GetType(), ERouteTarget::kTypeMultiPosition);
    walker->GetActionList().Clear();

    // a wide entrance (the door a floor up, where the ladder's basket
    // docks): only the find-path to the route's end
    // (the prototype outlives the scene, which the fixture clears later)
    static const auto prototype = []
    {
        auto made = std::make_unique<EOpenHousePrototype>(
            BLWString(u""), BLWString(u"Test house"), BLWString(u"mod:Prototypes/OpenHouses/Test/house.k7p"));
        EPrototypeDoor door;
        door.mId = 21;
        door.mEntrance = true;
        // The entrance is set 400 units up, and the ASSERT on HasNarrowEntrance() below confirms
        // that this house counts as wide before the queue is compared.
        door.SetPosition(kit::Vector(100.0f, 0.0f, 400.0f));
        made->AddDoor(door);
        return made;
    }();
    auto* wide = Add(new EOpenHouse(prototype.get()), kit::Vector(0.0f, 0.0f, 0.0f), 200.0f);
    ASSERT_FALSE(wide->HasNarrowEntrance());
    // The same walker moves over to the second house, which stands at the same point, so the kind
    // of entrance is what makes the queue differ.
    walker->SetHouse(wide);
    move = Walk(walker, 2000.0f, 2);
    ASSERT_TRUE(move->Begin());
    move->RouteAround();
    EXPECT_EQ(Queue(*walker), (std::vector<std::string>{"EActionMove", "EActionFindPath"}));
    walker->GetActionList().Clear();
    // The walker is taken out of the house so that no link to it is left when the scene is
    // cleared.
    walker->SetHouse(nullptr);
}

TEST_F(MoveCollisionTest, TheGetawayCarRamsWhatItMeets)
{
    struct Case
    {
        const char* what;
        int32_t kind; // 0 road block, 1 other object, 2 vehicle, 3 gangster, 4 civilian, 5 waiting
                      // civilian, 6 hidden civilian
        bool blocks;
        bool runOver;
    };
    // Three outcomes are possible: driven through (road block, hidden civilian), blocked and
    // waiting (object, vehicle, gangster, waiting civilian), or run over while driving on (a
    // civilian). No row both blocks and runs over.
    const Case cases[] = {
        {"a road block", 0, false, false},
        {"another object", 1, true, false},
        {"a vehicle", 2, true, false},
        {"a gangster", 3, true, false},
        {"a civilian is run over", 4, false, true},
        {"a waiting civilian", 5, true, false},
        {"a hidden civilian", 6, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f, EVFGetawayCar::kFunctionType);
        auto* getaway = static_cast<EVFGetawayCar*>(car->GetEquipment());
        ASSERT_NE(getaway, nullptr);
        // The getaway equipment has a speed of its own, set here to match the car's move speed of
        // 10.
        getaway->mSpeed = 10.0f;
        EActor* met = nullptr;
        MovePerson* person = nullptr;
        switch (c.kind)
        {
        case 0:
        case 1:
        {
            auto* object = Add(new EObject(), kit::Vector(40.0f, 0.0f, 0.0f), 10.0f);
            // Kinds 0 and 1 are the same object in the same place. This flag alone decides between
            // driving through with a burst tyre and being blocked.
            object->mIsRoadBlock = c.kind == 0;
            met = object;
            break;
        }
        case 2:
            met = AddParkedCar(kit::Vector(40.0f, 0.0f, 0.0f));
            break;
        default:
            person = AddWalker(kit::Vector(40.0f, 0.0f, 0.0f), 2.0f);
            person->SetRole(c.kind == 3 ? kPersonRoleGangster : kPersonRoleCivilian);
            // The queued wait is what separates this civilian from the one in kind 4: it blocks
            // the car instead of being run over.
            if (c.kind == 5)
                person->PushAction<EActionWait>(0, 10.0f);
            // A hidden person keeps its volume, so the collision query still reports it, and the
            // move itself has to ignore it.
            if (c.kind == 6)
                person->Hide();
            met = person;
            break;
        }
        AddVolume(met);
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(car, 2000.0f, 0.0f, 0.0f, -1, 0));
        EXPECT_EQ(move.Update(), kActionRunning);
        // Ramming is set in every case, including those where the car ends up waiting, so it does
        // not tell whether the car got through.
        EXPECT_TRUE(move.mRamming);
        EXPECT_EQ(move.mWaiting, c.blocks);
        EXPECT_EQ(car->GetPosition().x > 0.0f, !c.blocks);
        EXPECT_EQ(getaway->mTyreBurst != 0, c.kind == 0);
        if (person != nullptr)
        {
            // The counter comes from the fixture's EnablePhysics override. Being handed to physics
            // and losing the healthy state go together, and both must stay out when the person
            // merely blocks.
            EXPECT_EQ(person->physics > 0, c.runOver) << "handed to physics";
            EXPECT_EQ(person->mLifeState != kPersonHealthy, c.runOver);
            person->GetActionList().Clear();
        }
        move.Stop(true);
        mVolumes.clear();
        mScene->RemoveActor(car);
        mScene->RemoveActor(met);
    }
}

TEST_F(MoveCollisionTest, AnArmedGetawayCarAimsAtTheVehicleItRams)
{
    // The rifle is a local whose address goes to the car's equipment, so the car is removed at the
    // end of the test, while the prototype still exists.
    EPrototype rifle(2, BLWString(u""), BLWString(u"rifle"), BLWString(u"rifle.k7p"));
    EVehicle* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f, EVFGetawayCar::kFunctionType);
    auto* getaway = static_cast<EVFGetawayCar*>(car->GetEquipment());
    getaway->mSpeed = 10.0f;
    ASSERT_TRUE(getaway->CreateRifle(&rifle, kit::Vector(0.0f, 0.0f, 50.0f), kit::Matrix3()));
    EVehicle* other = AddParkedCar(kit::Vector(60.0f, 0.0f, 0.0f));
    // The expected shot strength below is a fifth of this value: 3000 / 5 = 600.
    other->mMaxEnergy = 3000.0f;
    AddVolume(other);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(car, 2000.0f, 0.0f, 0.0f, -1, 0));
    EXPECT_EQ(move.Update(), kActionRunning);
    // The armed car waits at the obstacle like an unarmed one, and takes out the rifle in the same
    // update.
    EXPECT_TRUE(move.mWaiting);
    EXPECT_EQ(getaway->mRifleState, EVFGetawayCar::kRifleTakenOut);
    EXPECT_EQ(getaway->mShotTargetId, other->GetId());
    EXPECT_FLOAT_EQ(getaway->mShotStrength, 600.0f);

    // an unarmed car only stops
    getaway->mRifleState = EVFGetawayCar::kRifleIdle;
    getaway->mArmed = 0;
    EActionMove again;
    ASSERT_TRUE(again.InitToPoint(car, 2000.0f, 0.0f, 0.0f, -1, 0));
    again.Update();
    EXPECT_EQ(getaway->mRifleState, EVFGetawayCar::kRifleIdle);
    // Both moves live on the stack and refer to the car, so they are stopped before it is removed.
    move.Stop(true);
    again.Stop(true);
    mVolumes.clear();
    mScene->RemoveActor(car);
}

} // namespace
