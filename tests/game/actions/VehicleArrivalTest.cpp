// Unit vehicles arriving from outside the map and returning to base: the
// moves put in front, the mission's arrival notice (also on abort, never
// for a vehicle the scene is deleting), the treatment warning, the exit
// choice, the restarts towards the start entry point, parking, leaving the
// game and the saved records.

#include "DroneFlightFixture.h"
#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameOrderStackWorld.h"
#include "game/map/EPolygon.h"
#include "game/map/EStartEntryPoint.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

// Stands in for the mission of the game: it notes each arrival and lets a test choose whether
// helicopters land.
class ArrivalMission final : public EMission
{
public:
    void OnVehicleArrived(EVehicle* vehicle) override { arrived.push_back(vehicle->GetId()); }
    bool LandArrivingHelicopters() override { return land; }
    // Ids are kept instead of pointers, so the list can still be compared when a vehicle is gone.
    // A repeated notice would appear as a second entry.
    std::vector<int32_t> arrived;
    bool land = false;
};

class VehicleArrivalTest : public dronetest::DroneFlightTest
{
protected:
    // The base SetUp comes first because the scene and the game are used right after it. The
    // mission goes to the game, and the pointer is kept to set and read it.
    void SetUp() override
    {
        DroneFlightTest::SetUp();
        mArrival = new ArrivalMission();
        mGame->SetMission(mArrival);
        // the map: a square of 2000 around the origin
        EPolygon& boundary = mScene->GetMapBoundary();
        // The corners go round the square in order. A point such as (200, 0) lies inside, one at
        // 5000 outside, and the arrival tests rest on that difference.
        boundary.AddPoint(Vector(-1000, -1000, 0), false);
        boundary.AddPoint(Vector(1000, -1000, 0), false);
        boundary.AddPoint(Vector(1000, 1000, 0), false);
        boundary.AddPoint(Vector(-1000, 1000, 0), false);
        // Messages are noted as "text@player", for example "NEED_TREATMENT@2". The function
        // captures this fixture, so it must not stay in the global hooks once the fixture is gone.
        GetActionHudHooks().addMessageForPlayer =
            [this](const BLWString& text, int32_t player, float, float, float)
        { mTicker.push_back(text.ToNarrow().GetText() + std::string("@") + std::to_string(player)); };
    }
    // The hooks are reset while the fixture they refer to still exists, and the boundary is
    // cleared before the base takes down the scene.
    void TearDown() override
    {
        GetActionHudHooks() = ActionHudHooks();
        mScene->GetMapBoundary().Clear();
        DroneFlightTest::TearDown();
    }
    // Class names from the front of the list to its back. The front one is updated first, so the
    // result reads in the order in which things will happen.
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object.GetActionList().GetCount(); ++i)
            names.emplace_back(object.GetActionList().GetAt(i)->GetClassName());
        return names;
    }
    // The scene creates the point. A vehicle is tied to it by writing its id into mStartObjectId,
    // and the direction becomes the heading of a vehicle parked there.
    EStartEntryPoint* StartPoint(const Vector& at, const Vector& direction)
    {
        auto* point = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
        point->mPosition = at;
        point->SetDirection(direction);
        return point;
    }
    // The mode is compared with the vehicle's movement class (0 ground, 2 air) and the group with
    // its type. Group 500 serves vehicles that have no exit of their own group.
    void AddExit(int32_t mode, int32_t group, const Vector& at)
    {
        auto* point = new EntryExitPoint();
        point->mKind = EntryExitPoint::kExit;
        point->mMode = mode;
        point->mVehicleType = group;
        point->mPosition = at;
        mScene->AddEntryExitPoint(point);
    }
    // The list is emptied first, so whatever stands beside the return action afterwards was put
    // there by it. Returns null if the action refuses its owner.
    EActionReturnToBase* Return(EVehicle* vehicle)
    {
        vehicle->GetActionList().Clear();
        return vehicle->PushAction<EActionReturnToBase>(0);
    }

    ArrivalMission* mArrival = nullptr;
    std::vector<std::string> mTicker;
};

// ---- Arrival

TEST_F(VehicleArrivalTest, ArrivalEndsAtOnceWhereThereIsNothingToDo)
{
    struct Case
    {
        const char* what;
        bool mission;
        bool freeplay;
        int32_t gameType;
        bool person;
        Vector at;
    };
    // Each row breaks one of the conditions for an arrival: a mission, no freeplay, game type 0, a
    // vehicle, a place outside the boundary. The last row fails on the place alone, since 200 is
    // inside the square.
    const Case cases[] = {
        {"no mission", false, false, 0, false, Vector(5000, 0, 0)},
        {"freeplay", true, true, 0, false, Vector(5000, 0, 0)},
        {"network game", true, false, 3, false, Vector(5000, 0, 0)},
        {"not a vehicle", true, false, 0, true, Vector(5000, 0, 0)},
        {"inside the bounds", true, false, 0, false, Vector(200, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mArrival = new ArrivalMission();
        // In the row without a mission the game gets null, so the new object stays with the test
        // and is deleted below.
        mGame->SetMission(c.mission ? mArrival : nullptr);
        if (!c.mission)
            delete mArrival;
        mGame->SetFreeplay(c.freeplay);
        mGame->SetGameType(c.gameType);
        // The two branches have unrelated pointer types, so both are cast to the common base to
        // make the conditional expression valid.
        EGenericObject* owner = c.person ? static_cast<EGenericObject*>(AddPerson(c.at))
                                         : static_cast<EGenericObject*>(AddVehicle(8, c.at));
        // The action is not put into the owner's list, so a count of 0 afterwards shows that it
        // pushed nothing in front.
        EActionUnitArrived action;
        ASSERT_TRUE(action.Init(owner, true));
        EXPECT_EQ(action.Update(), kActionDone);
        EXPECT_EQ(owner->GetActionCount(), 0);
    }
    mGame->SetFreeplay(false);
    mGame->SetGameType(0);
}

// The arrival stays at the back while the vehicle waits and moves. When its turn comes again the
// vehicle is inside the boundary, and it ends as in the test above.
TEST_F(VehicleArrivalTest, OutsideTheBoundaryTheMoveAndAFiveSecondWaitGoInFront)
{
    // The mission's answer must only reach the landing flag. Queue, target and heading are the
    // same with and without landing.
    for (bool land : {true, false})
    {
        SCOPED_TRACE(land);
        mArrival->land = land;
        AnimatedVehicle* heli = AddVehicle(16, Vector(5000, 0, 1000));
        ASSERT_TRUE(heli->IsHelicopter());
        heli->mHomePosition = Vector(300, 200, 0);
        MakeRotationZ(0.5f * kit::kPi, heli->mHomeRotation);
        EActionUnitArrived* action = heli->PushAction<EActionUnitArrived>(0, true);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(heli->GetActionList().Update(), kActionRunning);
        ASSERT_EQ(Queue(*heli),
                  (std::vector<std::string>{"EActionWait", "EActionFlyTo", "EActionUnitArrived"}));
        EXPECT_FLOAT_EQ(static_cast<EActionWait*>(heli->GetActionList().GetAt(0))->GetDuration(), 5.0f);
        // The second entry is the move itself. A helicopter flies to its home position, while the
        // ground vehicle below gets a path search in the same place.
        const auto* fly = static_cast<EActionFlyTo*>(heli->GetActionList().GetAt(1));
        EXPECT_FLOAT_EQ(fly->mTarget.x, 300.0f);
        EXPECT_FLOAT_EQ(fly->mTarget.y, 200.0f);
        EXPECT_EQ(fly->mLand, land);
        EXPECT_NEAR(fly->mLandHeading, 0.5f * kit::kPi, 1e-4f);
    }

    AnimatedVehicle* car = AddVehicle(8, Vector(-5000, 0, 0));
    // The height of 40 is there to be ignored: the path's target has to lie on the ground at 0.
    car->mHomePosition = Vector(-300, 50, 40);
    MakeRotationZ(kit::kPi, car->mHomeRotation);
    ASSERT_NE(car->PushAction<EActionUnitArrived>(0, true), nullptr);
    EXPECT_EQ(car->GetActionList().Update(), kActionRunning);
    ASSERT_EQ(Queue(*car),
              (std::vector<std::string>{"EActionWait", "EActionFindPath", "EActionUnitArrived"}));
    const auto* find = static_cast<EActionFindPath*>(car->GetActionList().GetAt(1));
    // the ground under the arrival position, facing the arrival heading
    EXPECT_FLOAT_EQ(find->mTargetPoint.x, -300.0f);
    EXPECT_FLOAT_EQ(find->mTargetPoint.y, 50.0f);
    EXPECT_NEAR(find->mTargetPoint.z, 0.0f, 0.01f);
    EXPECT_TRUE(find->mHasArrivalHeading);
    EXPECT_NEAR(find->mArrivalHeading, kit::kPi, 1e-4f);
}

// The notice hangs on the end of the action, not on a successful arrival, so a mission waiting for
// the vehicle is not left waiting after an abort. A vehicle being removed is left out, since the
// mission would be handed an object that is about to go.
TEST_F(VehicleArrivalTest, TheMissionHearsOfTheArrivalOnEveryWayOutButNotFromADeletedVehicle)
{
    struct Case
    {
        const char* what;
        // Passed on to the action. When set, the mission hears nothing, whichever way the action
        // ends.
        bool noticeOff;
        std::function<void(AnimatedVehicle&, EActionUnitArrived&)> end;
        bool told;
    };
    const Case cases[] = {
        {"done", false,
         [](AnimatedVehicle& v, EActionUnitArrived&)
         {
             // The origin is inside the boundary, so the next update finds nothing left to do and
             // the list ends the action as done.
             v.SetTransformRaw(Vector(0, 0, 0), kit::Matrix3());
             v.GetActionList().Update();
         },
         true},
        {"aborted", false,
         [](AnimatedVehicle& v, EActionUnitArrived&)
         {
             // outside the map it starts and stays
             v.SetTransformRaw(Vector(5000, 0, 0), kit::Matrix3());
             v.GetActionList().Update();
             // Abort and clear follow each other here, yet the expected list holds the id a single
             // time: the action must not tell the mission twice.
             v.GetActionList().AbortAll(true);
             v.GetActionList().Clear();
         },
         true},
        {"cleared before it ran", false, [](AnimatedVehicle& v, EActionUnitArrived&) { v.ClearActions(); },
         true},
        {"replaced", false,
         [](AnimatedVehicle& v, EActionUnitArrived&) { v.PushAction<EActionWait>(4, 1.0f); }, true},
        {"notice off", true, [](AnimatedVehicle& v, EActionUnitArrived&) { v.ClearActions(); }, false},
        {"the vehicle is deleted", false,
         [this](AnimatedVehicle& v, EActionUnitArrived&) { mScene->RemoveActor(&v); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mArrival->arrived.clear();
        AnimatedVehicle* car = AddVehicle(8, Vector(200, 0, 0));
        // Taken before the vehicle can be removed by the case, after which it must not be read any
        // more.
        const int32_t id = car->GetId();
        EActionUnitArrived* action = car->PushAction<EActionUnitArrived>(0, c.noticeOff);
        ASSERT_NE(action, nullptr);
        c.end(*car, *action);
        if (c.told)
            EXPECT_EQ(mArrival->arrived, std::vector<int32_t>{id});
        else
            EXPECT_TRUE(mArrival->arrived.empty());
    }
}

TEST_F(VehicleArrivalTest, TheArrivalRecordRoundTrips)
{
    AnimatedVehicle* car = AddVehicle(8, Vector(200, 0, 0));
    // Both values are needed: a record that always gave back the same one would pass with a single
    // round.
    for (bool off : {true, false})
    {
        EActionUnitArrived* action = car->PushAction<EActionUnitArrived>(0, off);
        ASSERT_NE(action, nullptr);
        EMemoryArchive written;
        ASSERT_TRUE(action->SerializeTo(&written));
        EActionUnitArrived loaded;
        // Preset to true, so that in the second round the false can only have come from the
        // record.
        loaded.mNoticeOff = true;
        ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
        EXPECT_EQ(loaded.GetOwner(), car);
        EXPECT_EQ(loaded.mNoticeOff, off);
        EActionUnitArrived cut;
        cut.mNoticeOff = !off;
        // The size counts bits, so this takes off the last byte. The member was preset to the
        // opposite of the recorded value and has to keep it when reading fails.
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 8).get()));
        EXPECT_EQ(cut.mNoticeOff, !off);
        // Ending an arrival with the notice on would call the mission, so both actions are
        // silenced before they go.
        loaded.mNoticeOff = true;
        action->mNoticeOff = true;
        car->ClearActions();
    }
}

// ---- Return to base

TEST_F(VehicleArrivalTest, OnlyAVehicleReturnsAndItTakesNoOrdersOnTheWay)
{
    // Init refuses an owner that is no vehicle, so the push gives null and leaves nothing behind
    // in the person's list.
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EXPECT_EQ(person->PushAction<EActionReturnToBase>(0), nullptr);
    EXPECT_EQ(person->GetActionCount(), 0);

    // With an exit to drive to the return keeps running, which leaves something to abort below.
    AddExit(0, 500, Vector(900, 0, 0));
    AnimatedVehicle* car = AddVehicle(8, Vector(0, 0, 0));
    car->SetCommandable(true, 0);
    EActionReturnToBase* action = Return(car);
    ASSERT_NE(action, nullptr);
    // The first update takes the vehicle out of the player's hands and clears mFirstUpdate, so
    // this preparation is not repeated when the action's turn comes again.
    EXPECT_EQ(car->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(car->GetCommandable(), 0);
    EXPECT_FALSE(action->mFirstUpdate);
    // aborted: it takes orders again
    car->GetActionList().AbortAll(true);
    EXPECT_NE(car->GetCommandable(), 0);
}

TEST_F(VehicleArrivalTest, AnAmbulanceWarnsOfAPatientBelowThreeQuartersOfItsEnergy)
{
    struct Case
    {
        int32_t type;
        float share;
        int32_t lifeState;
        bool warned;
    };
    // Types 20, 22, 24 and 102 warn, 21 and 8 do not. The share must lie above 0 and below 0.75,
    // so 0.7 warns while exactly 0.75 and 0 stay silent. Life states 1 and 2 warn, 0 does not.
    const Case cases[] = {
        {24, 0.7f, 1, true},  {20, 0.7f, 2, true},   {22, 0.7f, 1, true},
        {102, 0.7f, 1, true}, {24, 0.75f, 1, false}, {24, 0.7f, 0, false},
        {24, 0.0f, 1, false}, {21, 0.7f, 1, false},  {8, 0.7f, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.share));
        mTicker.clear();
        AnimatedVehicle* ambulance = AddVehicle(c.type, Vector(0, 0, 0));
        // The message has to go to the vehicle's owner, which is why "@2" is expected.
        ambulance->SetOwner(2);
        // The patient is put between two healthy passengers, so a look at only the first or the
        // last one would miss him.
        EPerson* healthy = AddPerson(Vector(0, 0, 0));
        EPerson* patient = AddPerson(Vector(0, 0, 0));
        patient->mLifeState = c.lifeState;
        patient->mEnergy = c.share * patient->mMaxEnergy;
        // The places have to exist before anyone can be added. Three passengers fill them exactly.
        ambulance->SetNumTransportPlaces(3, true);
        ASSERT_TRUE(ambulance->AddTransported(healthy));
        ASSERT_TRUE(ambulance->AddTransported(patient));
        ASSERT_TRUE(ambulance->AddTransported(AddPerson(Vector(0, 0, 0))));
        ASSERT_NE(Return(ambulance), nullptr);
        ambulance->GetActionList().Update();
        if (c.warned)
            EXPECT_EQ(mTicker, std::vector<std::string>{"NEED_TREATMENT@2"});
        else
            EXPECT_TRUE(mTicker.empty());
    }
}

TEST_F(VehicleArrivalTest, TheFunctionTypeDecidesFailureLeavingTheGameLightsAndMovementClass)
{
    // One exit of group 500 for each movement class, so none of the vehicles lacks a destination
    // and the results depend on the type alone.
    AddExit(0, 500, Vector(900, 0, 0));
    AddExit(1, 500, Vector(0, 900, 0));
    AddExit(2, 500, Vector(0, -900, 500));
    struct Case
    {
        int32_t type;
        int32_t result;
        int32_t movementClass;
        bool lightsOff;
    };
    // Type 9 leaves at once, with its class and lights untouched. Of the others, 20, 22 and 24
    // keep their blue lights. Type 102 warns of patients like them but still loses its lights.
    const Case cases[] = {
        {9, kActionDoneRemoveOwner, 0, false}, {10, kActionRunning, 1, true},  {12, kActionRunning, 1, true},
        {16, kActionRunning, 2, true},         {22, kActionRunning, 2, false}, {400, kActionRunning, 2, true},
        {102, kActionRunning, 2, true},        {8, kActionRunning, 0, true},   {20, kActionRunning, 0, false},
        {24, kActionRunning, 0, false},        {5, kActionRunning, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        AnimatedVehicle* vehicle = AddVehicle(c.type, Vector(0, 0, 0));
        // Switched on beforehand, so lights that are off afterwards were turned off by the action.
        vehicle->SetBlueLights(true);
        EActionReturnToBase* action = Return(vehicle);
        ASSERT_NE(action, nullptr);
        // Called on the action directly, so the result is its own answer and not what the list
        // makes of it.
        EXPECT_EQ(action->Update(), c.result);
        EXPECT_EQ(action->mMovementClass, c.movementClass);
        EXPECT_EQ(!vehicle->AreBlueLightsOn(), c.lightsOff);
        if (c.movementClass == EActionReturnToBase::kClassAir)
        {
            // the flight stands in front
            ASSERT_NE(vehicle->GetActionList().GetHead(), nullptr);
            EXPECT_STREQ(vehicle->GetActionList().GetHead()->GetClassName(), "EActionFlyTo");
        }
    }
    // decontamination deployed: failed
    AnimatedVehicle* decon = AddVehicle(5, Vector(0, 0, 0));
    // The cast gives null if the vehicle carries another function, and the assert then stops the
    // test before the write.
    auto* function = dynamic_cast<EVFDecontamination*>(decon->GetEquipment());
    ASSERT_NE(function, nullptr);
    // The same type ran normally in the table above, so being deployed is what makes the return
    // fail.
    function->mDeployed = 1;
    EActionReturnToBase* action = Return(decon);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(VehicleArrivalTest, TheExtinguishingAircraftLeavesTheGameAfterItsUpdateReturned)
{
    AnimatedVehicle* aircraft = AddVehicle(9, Vector(0, 0, 0));
    ASSERT_NE(Return(aircraft), nullptr);
    // the list answers 3 and the object's update asks its owner to remove it
    EXPECT_TRUE(aircraft->Update());
    // The aircraft can still be asked after its update returned: it is hidden by then but not yet
    // deleted. Deleting it at once would destroy an object whose own method is still running.
    EXPECT_TRUE(aircraft->IsHidden());
}

TEST_F(VehicleArrivalTest, AGroundVehicleTakesTheNearestExitOfItsGroupElseOfGroup500)
{
    // A new vehicle at the origin for each question, so distances are counted from 0. The made-up
    // point stands for a failed push, because the fatal asserts cannot be used in a function that
    // returns a value.
    const auto destination = [this](int32_t type)
    {
        AnimatedVehicle* car = AddVehicle(type, Vector(0, 0, 0));
        EActionReturnToBase* action = Return(car);
        EXPECT_NE(action, nullptr);
        if (action == nullptr)
            return Vector(-1, -1, -1);
        // The exit is chosen in the first update. Before it the destination is not yet set.
        action->Update();
        return action->mDestination;
    };
    // Nearer than both exits of group 8, yet it must lose to them: the vehicle's own group is
    // asked first, and distance decides only within a group.
    AddExit(0, 500, Vector(100, 0, 0));
    AddExit(0, 8, Vector(900, 0, 0));
    // Added after the exit at 900, so 600 wins by distance and not by its place in the list.
    AddExit(0, 8, Vector(600, 0, 0));
    // entries and other classes do not count
    AddExit(1, 8, Vector(50, 0, 0));
    EXPECT_FLOAT_EQ(destination(8).x, 600.0f);
    // no exit of group 7: the nearest of group 500
    AddExit(0, 500, Vector(-50, 0, 0));
    // Group 500 now has exits at 100 and at -50. The second is 50 away and therefore the nearer
    // one.
    EXPECT_FLOAT_EQ(destination(7).x, -50.0f);
    // the air class takes the last in list order, however far
    AddExit(2, 16, Vector(10, 0, 0));
    // Farther than the exit at 10 and of the common group instead of the vehicle's own, but added
    // last, and that alone decides for the air class.
    AddExit(2, 500, Vector(-900, 0, 0));
    EXPECT_FLOAT_EQ(destination(16).x, -900.0f);
}

TEST_F(VehicleArrivalTest, WithoutAnyDestinationTheFirstCallOnlyWaits)
{
    AnimatedVehicle* car = AddVehicle(8, Vector(0, 0, 0));
    EActionReturnToBase* action = Return(car);
    ASSERT_NE(action, nullptr);
    // With neither an exit nor a start entry point no move can be put in front, so the return
    // action remains alone in the list.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(car->GetActionCount(), 1);
    // the arrival test runs against the origin: within 5 radii, so it
    // unloads and, without a start entry point, leaves the game
    EXPECT_EQ(action->Update(), kActionDoneRemoveOwner);
    // The unloading was put in front although the same update also asked for the vehicle to leave
    // the game.
    EXPECT_STREQ(car->GetActionList().GetHead()->GetClassName(), "EActionUnload");
}

TEST_F(VehicleArrivalTest, RestartsTowardsTheStartEntryPointFallBackToTerrainClass8)
{
    // No exits are added, so the destination of 900 can only come from the start entry point.
    EStartEntryPoint* gate = StartPoint(Vector(900, 0, 0), Vector(0, 1, 0));
    AnimatedVehicle* car = AddVehicle(8, Vector(-500, 0, 0));
    car->mStartObjectId = gate->GetId();
    car->SetTerrainClass(3);
    EActionReturnToBase* action = Return(car);
    ASSERT_NE(action, nullptr);
    // This first update fixes the destination. The rounds below then play the moments when a move
    // has ended too far from the goal.
    ASSERT_EQ(action->Update(), kActionRunning);
    EXPECT_FLOAT_EQ(action->mDestination.x, 900.0f);
    for (int32_t attempt = 1; attempt <= 3; ++attempt)
    {
        SCOPED_TRACE(attempt);
        // Clearing removes the earlier action and the moves in front of it, so a new action has to
        // be made and given the state it would have reached by now.
        car->GetActionList().Clear();
        ASSERT_TRUE(car->GetActionList().Insert(0, action = new EActionReturnToBase()));
        action->Init(car);
        // Skips the preparation of the first update, so the call goes straight to the arrival test
        // and the restart.
        action->mFirstUpdate = false;
        action->mAttempts = attempt - 1;
        action->mDestination = Vector(900, 0, 0);
        // Rounds 1 and 2 leave the terrain class at 3 and the saved one at its initial 20. The
        // third switches to 8 and saves the 3, so that the vehicle's own class is not lost.
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->mAttempts, attempt);
        EXPECT_EQ(car->GetTerrainClass(), attempt < 3 ? 3 : 8);
        EXPECT_EQ(action->mSavedTerrainClass, attempt < 3 ? 20 : 3);
        ASSERT_GE(car->GetActionCount(), 2);
        // A wait stands in front of the new move, so the vehicle does not start again in the same
        // moment.
        EXPECT_STREQ(car->GetActionList().GetAt(0)->GetClassName(), "EActionWait");
    }
    // Stopping puts the saved class back. Without that the vehicle would keep driving with the
    // fallback class.
    action->Stop(false);
    EXPECT_EQ(car->GetTerrainClass(), 3);
}

TEST_F(VehicleArrivalTest, AtItsStartEntryPointTheVehicleIsParkedHiddenAndUnloads)
{
    EStartEntryPoint* gate = StartPoint(Vector(900, 0, 0), Vector(0, 1, 0));
    // Only 200 from the gate, which counts as arrived, while the 1400 of the restart test did not.
    AnimatedVehicle* car = AddVehicle(8, Vector(700, 0, 0));
    car->mStartObjectId = gate->GetId();
    EActionReturnToBase* action = Return(car);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);
    car->GetActionList().Clear();
    ASSERT_TRUE(car->GetActionList().Insert(0, action = new EActionReturnToBase()));
    action->Init(car);
    action->mFirstUpdate = false;
    action->mDestination = Vector(900, 0, 0);
    // Plain done, not the result that removes the owner: a vehicle with a start entry point stays
    // in the game.
    EXPECT_EQ(action->Update(), kActionDone);
    // A hidden vehicle is moved away from its place, so its position no longer tells where it was
    // parked. mPlacedPosition keeps the spot.
    EXPECT_FLOAT_EQ(car->IsHidden() ? car->mPlacedPosition.x : car->GetPosition().x, 900.0f);
    EXPECT_TRUE(car->IsHidden());
    // The gate's direction (0, 1, 0) corresponds to a heading of 90 degrees.
    EXPECT_NEAR(HeadingFromMatrix(car->GetRotation()), 0.5f * kit::kPi, 1e-4f);
    // The update was called directly, so nothing has taken the finished action off the list. The
    // unloading put in front of it will run on the hidden vehicle.
    ASSERT_EQ(Queue(*car), (std::vector<std::string>{"EActionUnload", "EActionReturnToBase"}));
}

TEST_F(VehicleArrivalTest, InFreeplayTheVehicleDrivesToAnExitAndLeavesTheGame)
{
    mGame->SetFreeplay(true);
    // Outside the mission's square of 1000 but still within the outer boundary, which the last
    // case leaves with its point at (-3000, 3000).
    AddExit(0, 500, Vector(1950, 0, 0));
    struct Case
    {
        const char* what;
        // the distance to the exit in the vehicle's 2-D radii (0: the
        // point below)
        float radii;
        Vector at;
        int32_t result;
    };
    // 6.0 and 4.9 lie on either side of the limit of five radii. Farther away the action simply
    // ends and the vehicle stays in the game; within the limit, or beyond the outer boundary, the
    // vehicle is to be removed.
    const Case cases[] = {
        {"on its way", 6.0f, Vector(), kActionDone},
        {"within five radii", 4.9f, Vector(), kActionDoneRemoveOwner},
        {"outside the outer boundary", 0.0f, Vector(-3000, 3000, 0), kActionDoneRemoveOwner},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimatedVehicle* car = AddVehicle(8, Vector(0, 0, 0));
        car->SetCommandable(true, 0);
        EActionReturnToBase* action = Return(car);
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->Update(), kActionRunning);
        // freeplay keeps the vehicle commandable
        EXPECT_NE(car->GetCommandable(), 0);
        EXPECT_FLOAT_EQ(action->mDestination.x, 1950.0f);
        // the box follows the model once the vehicle is moved
        car->SetTransformRaw(Vector(0, 0, 0), kit::Matrix3());
        const float radius = car->GetRadius2D();
        // The place is counted back from the exit in radii, so the case holds for whatever size
        // the model has: with 4.9 the vehicle stands 4.9 radii before it.
        const Vector at = c.radii > 0.0f ? Vector(1950.0f - c.radii * radius, 0, 0) : c.at;
        car->SetTransformRaw(at, kit::Matrix3());
        // The limit depends on the radius. Had the move changed it, the distance would no longer
        // be the multiple the case names.
        ASSERT_FLOAT_EQ(car->GetRadius2D(), radius);
        EXPECT_EQ(action->Update(), c.result);
    }
    mGame->SetFreeplay(false);
}

TEST_F(VehicleArrivalTest, TheReturnRecordRoundTripsAndACutRecordChangesNothing)
{
    AnimatedVehicle* car = AddVehicle(8, Vector(0, 0, 0));
    EActionReturnToBase* action = Return(car);
    ASSERT_NE(action, nullptr);
    // Flag and counter are set away from their starting values of true and 0, so a field missing
    // from the record would show. The coordinates are exact in binary.
    action->mFirstUpdate = false;
    action->mDestination = Vector(12.5f, -7.0f, 3.0f);
    action->mMovementClass = 2;
    action->mSavedTerrainClass = 4;
    action->mAttempts = 5;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionReturnToBase loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), car);
    EXPECT_FALSE(loaded.mFirstUpdate);
    EXPECT_FLOAT_EQ(loaded.mDestination.x, 12.5f);
    EXPECT_FLOAT_EQ(loaded.mDestination.y, -7.0f);
    EXPECT_FLOAT_EQ(loaded.mDestination.z, 3.0f);
    EXPECT_EQ(loaded.mMovementClass, 2);
    EXPECT_EQ(loaded.mSavedTerrainClass, 4);
    EXPECT_EQ(loaded.mAttempts, 5);
    // Drops one byte more each time, from 8 to 112 bits, so 14 cut records are tried with the end
    // falling in different fields.
    for (int32_t bits = static_cast<int32_t>(written.GetSize()) - 8;
         bits > static_cast<int32_t>(written.GetSize()) - 120; bits -= 8)
    {
        EActionReturnToBase cut;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        // Still at their starting values: a failed read must not leave the action half filled,
        // even when the earlier fields could be read.
        EXPECT_TRUE(cut.mFirstUpdate);
        EXPECT_EQ(cut.mAttempts, 0);
    }
}

TEST_F(VehicleArrivalTest, TheExtinguishingAircraftFliesItsPassAndThenReturns)
{
    AnimatedVehicle* aircraft = AddVehicle(9, Vector(0, 0, 1000));
    GameOrderStackWorld world;
    // The points hold x and y only. The far one at 32000 lies well beyond the map, so the flight
    // leads across the target and out.
    const float target[2] = {500.0f, 0.0f};
    const float far[2] = {32000.0f, 0.0f};
    world.FlyPass(aircraft, target, far);
    // The return waits behind the flight. For this type its first update already takes the
    // aircraft out of the game, so it must not run before the pass is flown.
    EXPECT_EQ(Queue(*aircraft), (std::vector<std::string>{"EActionFlyTo", "EActionReturnToBase"}));
}

TEST_F(VehicleArrivalTest, AVehicleWaitingHiddenForItsEntrySpotIsTestedThereNotWhereItIsParked)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    ASSERT_NE(router, nullptr);
    // Both vehicles start on the same spot, so the waiting one is blocked from the beginning.
    AnimatedVehicle* first = AddVehicle(17, Vector(0, 0, 0));
    AnimatedVehicle* waiting = AddVehicle(17, Vector(0, 0, 0));
    // the environment's stand-in: another vehicle is in the way within 500
    // of the first one's centre
    std::vector<Vector> asked;
    // The replacement notes each place it is asked about. It refers to local variables of this
    // test, so it has to be taken out of the router before they go.
    router->SetCollisionTest(
        [&](EActor* object, const Vector& at, const kit::Matrix3&, int32_t, int32_t)
        {
            asked.push_back(at);
            const Vector& other = first->GetPosition();
            // The first vehicle never blocks itself, and a distance of exactly 500 would count as
            // clear.
            return object != first && std::hypot(at.x - other.x, at.y - other.y) < 500.0f;
        });
    GameOrderStackWorld world;
    ASSERT_TRUE(world.HasCollision(waiting, 0, 10.0f));
    // Hiding moves the vehicle away. A collision test at its current position would then find the
    // spot free whatever stands on it.
    world.SetHidden(waiting, true);
    // hidden, it is parked far off the map
    ASSERT_GT(std::hypot(waiting->GetPosition().x, waiting->GetPosition().y), 10000.0f);

    // the first vehicle drives in: the spot stays taken until it is clear
    const struct
    {
        float firstAt;
        bool taken;
    } cases[] = {{0.0f, true}, {150.0f, true}, {450.0f, true}, {600.0f, false}};
    // Distances of 0, 150 and 450 are below 500 and keep the spot taken. Only at 600 is it clear.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.firstAt);
        Place(*first, Vector(c.firstAt, 0, 0));
        asked.clear();
        EXPECT_EQ(world.HasCollision(waiting, 0, 10.0f), c.taken);
        // One question per call, asked at the spot (0, 0). The list is emptied before each call,
        // so an earlier answer cannot pass for this one.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FLOAT_EQ(asked.front().x, 0.0f);
        EXPECT_FLOAT_EQ(asked.front().y, 0.0f);
    }
    // shown again, it comes out at its spot
    world.SetHidden(waiting, false);
    EXPECT_FLOAT_EQ(waiting->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(waiting->GetPosition().y, 0.0f);
    router->SetCollisionTest(nullptr);
}

} // namespace
