// The boarding and transport commands through the game controller: who may
// board which vehicle (energy, function type, the click priority and its
// keys), putting a patient in, loading a low loader from either side,
// emptying a vehicle, the halt signal, the mission counters the loaders
// wait for, and mission 12's rooms.

#include "VehicleCommandFixture.h"

#include "game/actions/ActionHudHooks.h"
#include "game/commands/BoardingCommands.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/missions/EMission12.h"

#include <gtest/gtest.h>

namespace
{

using vehiclecommandtest::VehicleCommandTest;

// Adds two things to the shared vehicle fixture: a record of the ticker messages, and makers for
// vehicles and squad members that set just the properties the boarding rules look at.
class BoardingCommandsTest : public VehicleCommandTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the hook below exists only while
        // the base environment does.
        VehicleCommandTest::SetUp();
        GetActionHudHooks().addMessageForPlayer = [this](const BLWString& id, int32_t, float, float, float)
        { mTicker.emplace_back(BLString(id.GetText()).GetText()); };
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's address. Putting a default hook table in its
        // place drops the lambda before the fixture goes; otherwise a later message would write
        // into a dead object.
        GetActionHudHooks() = ActionHudHooks();
        VehicleCommandTest::TearDown();
    }
    // Seats and transport places are separate counts: EnterCar is refused at zero seats, while
    // PutInCar is refused at zero places even with two seats free. The position matters when a
    // test needs several vehicles at once.
    EVehicle* Car(int32_t functionType, int32_t seats, int32_t places, float x = 300.0f)
    {
        EVehicle* vehicle = AddUnitVehicle(functionType, kit::Vector(x, 0.0f, 0.0f));
        vehicle->SetNumSeats(seats, true);
        vehicle->SetNumTransportPlaces(places, true);
        return vehicle;
    }
    // The command names given here make the person what he is: the checks tell firefighter,
    // engineer or doctor apart by them, as all come with the same squad role.
    EPerson* Squad(std::initializer_list<const char*> commands, float y = 0.0f)
    {
        EPerson* person = AddPerson(kPersonRoleSquad, commands, kit::Vector(0.0f, y, 0.0f));
        person->mCommandable = true;
        return person;
    }

    // Holds the message ids as narrow strings, in order of arrival, so a test can compare the
    // whole list and notice an extra message as well as a missing one.
    std::vector<std::string> mTicker;
};

// The limit is strict: with a maximum of 1000 a tenth is 100, so exactly 100 is refused and 110 is
// accepted. Zero covers the vehicle with no energy left.
TEST_F(BoardingCommandsTest, EnterCarNeedsMoreThanATenthOfTheEnergy)
{
    auto* enterCar = new ECommandEnterCar();
    const struct
    {
        float energy;
        bool accepted;
    } cases[] = {{100.0f, false}, {110.0f, true}, {1000.0f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.energy);
        EPerson* firefighter = Squad({"Extinguish"});
        EVehicle* pump = Car(8, 2, 0);
        VehicleObject(pump).SetMaxEnergy(1000.0f);
        VehicleObject(pump).SetEnergy(c.energy);
        // The check and the full issue must agree on every case, so a vehicle that CheckTarget
        // refuses cannot be boarded by issuing the order anyway.
        EXPECT_EQ(enterCar->CheckTarget(firefighter, pump, 0), c.accepted);
        EXPECT_EQ(Issue(enterCar, firefighter, pump), c.accepted);
        const std::vector<std::string> actions = Actions(firefighter);
        // The empty test comes first because back() on an empty vector is undefined. A refused
        // order passes as long as the last action, if there is one, is not the boarding itself.
        EXPECT_EQ(!actions.empty() && actions.back() == "EActionEnterCar", c.accepted);
    }
}

// Each row changes the person, the function type or the free seats. The two prisoner van rows show
// that one extra command decides: "Arrest" alone gets into type 17, "Arrest" with
// "GetFlashgrenade" does not.
TEST_F(BoardingCommandsTest, EnterCarFollowsTheFunctionTypeTable)
{
    auto* enterCar = new ECommandEnterCar();
    const struct
    {
        const char* what;
        std::initializer_list<const char*> commands;
        int32_t type;
        int32_t seats;
        bool accepted;
    } cases[] = {
        {"firefighter, pump", {"Extinguish"}, 8, 2, true},
        {"firefighter, intensive care", {"Extinguish"}, 20, 2, false},
        {"firefighter, no free seat", {"Extinguish"}, 8, 0, false},
        {"engineer, technical", {"Repair"}, 3, 2, true},
        {"engineer, pump", {"Repair"}, 8, 2, false},
        {"sharpshooter, police van", {"Aim"}, 14, 2, true},
        {"sharpshooter, command car", {"Aim"}, 15, 2, false},
        {"officer, prisoner van", {"Arrest"}, 17, 2, true},
        {"grenadier, prisoner van", {"Arrest", "GetFlashgrenade"}, 17, 2, false},
        {"dog handler, dog van", {"CallDog"}, 23, 2, true},
        {"doctor, rescue helicopter", {"Heal"}, 22, 2, true},
        {"doctor, full rescue helicopter", {"Heal"}, 22, 0, false},
        {"firefighter, civil car", {"Extinguish"}, 0, 2, false},
    };
    float y = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The step keeps the pairs apart, since nothing is removed between rows: the first person
        // stands at y 100 with his vehicle at x 400, the second at y 200 with his at x 500.
        y += 100.0f;
        EPerson* person = Squad(c.commands, y);
        EVehicle* vehicle = Car(c.type, c.seats, 0, 300.0f + y);
        EXPECT_EQ(enterCar->CheckTarget(person, vehicle, 0), c.accepted);
    }
}

// CheckTarget works out the priority and GetClickPriority reads back the result, so each reading
// has to follow a fresh check made under the conditions being tested.
TEST_F(BoardingCommandsTest, EnterCarPriorityRisesWithTheKeysOnlyForTheLocalPlayer)
{
    auto* enterCar = new ECommandEnterCar();
    EPerson* firefighter = Squad({"Extinguish"});
    EVehicle* pump = Car(8, 2, 0);
    ASSERT_TRUE(enterCar->CheckTarget(firefighter, pump, 0));
    EXPECT_EQ(enterCar->GetClickPriority(), 200);
    for (const char* key : {"E", "Delete"})
    {
        SCOPED_TRACE(key);
        SetKey(key, true);
        ASSERT_TRUE(enterCar->CheckTarget(firefighter, pump, 0));
        EXPECT_EQ(enterCar->GetClickPriority(), 2000);
        // The key is still down here. The priority drops from 2000 to 200 just because the command
        // now counts as remote, so one player's keyboard cannot alter how another player's order
        // is handled.
        mGame->BeginRemoteCommand(mClicked, 0);
        ASSERT_TRUE(enterCar->CheckTarget(firefighter, pump, 0));
        EXPECT_EQ(enterCar->GetClickPriority(), 200);
        mGame->EndRemoteCommand();
        // Releasing the key lets the second pass show that "Delete" raises the priority without
        // help from "E".
        SetKey(key, false);
    }
}

TEST_F(BoardingCommandsTest, PatientGoesIntoIntensiveCareFromTheBackOnceClassified)
{
    auto* putInCar = new ECommandPutInCar();
    EPerson* paramedic = Squad({"paramedicput"});
    EPerson* patient = AddPerson(kPersonRoleCivilian, {}, kit::Vector(0.0f, 20.0f, 0.0f));
    patient->mLifeState = kPersonInjured;
    // Carrying is recorded as the patient's id on the carrier, and that is what makes the
    // paramedic a valid actor for PutInCar.
    paramedic->mCarriedPersonId = patient->GetId();
    EVehicle* intensiveCare = Car(20, 2, 1);
    // Same type and seats as the other vehicle, so the missing transport place is the one relevant
    // difference when it is refused.
    EVehicle* full = Car(20, 2, 0, 900.0f);

    EXPECT_TRUE(putInCar->CheckActor(paramedic));
    EXPECT_FALSE(putInCar->CheckTarget(paramedic, full, 0)) << "no free transport place";
    ASSERT_TRUE(putInCar->CheckTarget(paramedic, intensiveCare, 0));
    // The approach kind is set by the target check: 4 for a carried patient here, 5 for followers
    // in the prisoner transport test.
    EXPECT_EQ(putInCar->GetApproachKind(), 4);

    // not classified yet: the ticker says so and nobody moves
    EXPECT_TRUE(Issue(putInCar, paramedic, intensiveCare));
    // Issue still returned true, so the missing classification is not a failed check. It is caught
    // while the order is carried out, which then ends in a message instead of actions.
    EXPECT_EQ(mTicker, std::vector<std::string>{"ALLM_CLASSIFY_FIRST"});
    EXPECT_TRUE(Actions(paramedic).empty());

    patient->mClassified = 1;
    EXPECT_TRUE(Issue(putInCar, paramedic, intensiveCare));
    const std::vector<std::string> actions = Actions(paramedic);
    // Stops the test before size() - 2 is used as an index, which would wrap round for a shorter
    // list. Other actions may come before the last two, so only the end of the list is pinned
    // down.
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[actions.size() - 2], "EActionTurnTo");
    EXPECT_EQ(actions.back(), "EActionPutInCar");
}

TEST_F(BoardingCommandsTest, TheCatchLeaderWithTheMegaphoneLoadsHisFollowersIntoAPrisonerTransport)
{
    auto* putInCar = new ECommandPutInCar();
    // The same bit that the command table demands as required equipment for CatchPerson and
    // UncatchPerson.
    constexpr int32_t kMegaphone = 0x4000;
    EPerson* officer = Squad({"PutInCar"});
    officer->SetEquipment(kMegaphone);
    EVehicle* transport = Car(300, 2, 2);
    EVehicle* patrol = Car(14, 2, 2, 900.0f);
    // not yet the leader of anybody: nothing to put in
    EXPECT_FALSE(putInCar->CheckActor(officer));
    // A leader is marked by following himself: the target is his own id. Before this line he has
    // the megaphone and the command but still fails the actor check.
    officer->SetFollowTarget(officer->GetId());
    EXPECT_TRUE(putInCar->CheckActor(officer));
    EXPECT_FALSE(putInCar->CheckTarget(officer, patrol, 0)) << "only the prisoner transport takes followers";
    ASSERT_TRUE(putInCar->CheckTarget(officer, transport, 0));
    EXPECT_EQ(putInCar->GetApproachKind(), 5);
    EXPECT_TRUE(Issue(putInCar, officer, transport));
    const std::vector<std::string> actions = Actions(officer);
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[actions.size() - 2], "EActionTurnTo");
    EXPECT_EQ(actions.back(), "EActionPutFollowerInCar");
    // without the megaphone in hand he leads no catch
    officer->ClearActions();
    // The transport he could use a moment ago is now refused, so the equipment is read anew on
    // each check and not remembered from the earlier success.
    officer->SetEquipment(0);
    EXPECT_FALSE(putInCar->CheckTarget(officer, transport, 0));
}

// Runs the same pairing twice, first with the wheel loader as the unit and the low loader as the
// target, then the other way round, and compares the orders that come out.
TEST_F(BoardingCommandsTest, UploadVehicleFromEitherSideGivesTheWheelLoaderTheSameOrders)
{
    auto* upload = new ECommandUploadVehicle();
    std::vector<std::vector<std::string>> orders;
    for (bool fromLowLoader : {false, true})
    {
        SCOPED_TRACE(fromLowLoader);
        EVehicle* low = AddUnitVehicle(101, kit::Vector(0.0f, 0.0f, 0.0f));
        EVehicle* wheel = AddUnitVehicle(100, kit::Vector(600.0f, 0.0f, 0.0f));
        EVehicle* unit = fromLowLoader ? low : wheel;
        EVehicle* target = fromLowLoader ? wheel : low;
        ASSERT_TRUE(Issue(upload, unit, target));
        EXPECT_EQ(upload->GetLastWheelLoaderId(), wheel->GetId());
        // Holds even when the low loader is the unit that got the command: the work is passed on
        // to the wheel loader and the low loader stays idle.
        EXPECT_TRUE(Actions(low).empty());
        orders.push_back(Actions(wheel));
        ASSERT_FALSE(orders.back().empty());
        EXPECT_EQ(orders.back().back(), "EActionLoadUp");
        // Both vehicles go before the next pass, which puts a new pair at the same positions.
        // Leftovers could change the orders and spoil the comparison of the two lists.
        mScene->RemoveActor(low);
        mScene->RemoveActor(wheel);
    }
    EXPECT_EQ(orders[0], orders[1]);

    // the wheel loader must be empty, and the pair must be one of each
    EVehicle* low = AddUnitVehicle(101);
    EVehicle* wheel = AddUnitVehicle(100, kit::Vector(600.0f, 0.0f, 0.0f));
    EVehicle* otherLow = AddUnitVehicle(101, kit::Vector(-600.0f, 0.0f, 0.0f));
    EXPECT_FALSE(upload->CheckTarget(low, otherLow, 0));
    // The wheel loader gets a seat so that a driver can be put in. With him inside, the pairing
    // accepted above is refused.
    wheel->SetNumSeats(1, true);
    EPerson* driver = Squad({});
    ASSERT_TRUE(wheel->AddPassenger(driver));
    EXPECT_FALSE(upload->CheckTarget(low, wheel, 0));
}

// The upload test above sets no mission and the loaders are free to work. Once a mission is set,
// each loader needs its own counter, and a counter that was not set keeps it locked.
TEST_F(BoardingCommandsTest, LoadersWaitForTheirMissionCounters)
{
    auto* upload = new ECommandUploadVehicle();
    auto* mission = new EMission();
    mGame->SetMission(mission);
    EVehicle* low = AddUnitVehicle(101);
    EVehicle* wheel = AddUnitVehicle(100, kit::Vector(600.0f, 0.0f, 0.0f));
    EXPECT_FALSE(upload->CheckActor(low));
    EXPECT_FALSE(upload->CheckActor(wheel));
    // This counter frees type 101 alone; the one below frees type 100. A vehicle of type 8 stays
    // refused with both set, because it is neither kind of loader.
    mission->SetCounter("Empty FGRR_RL", 1);
    EXPECT_TRUE(upload->CheckActor(low));
    EXPECT_FALSE(upload->CheckActor(wheel));
    mission->SetCounter("Empty FGRR_TRL", 1);
    EXPECT_TRUE(upload->CheckActor(wheel));
    EXPECT_FALSE(upload->CheckActor(AddUnitVehicle(8)));
}

TEST_F(BoardingCommandsTest, UnloadIsRefusedWhenOneLoadWouldCollideAtItsDropPoint)
{
    auto* unload = new ECommandUnload();
    EVehicle* truck = AddUnitVehicle(1);
    EXPECT_FALSE(unload->CheckActor(truck)) << "nothing loaded";
    EObject* first = AddObject(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* second = AddObject(kit::Vector(0.0f, 0.0f, 0.0f));
    truck->AddContained(first);
    truck->AddContained(second);

    // The collision lambda captures this by reference, so assigning an id later changes its answer
    // without installing it again. The value -1 stands for no blocked load.
    int32_t blocked = -1;
    std::vector<float> turns;
    ERouteFinder::GetInstance()->SetCollisionTest(
        [&](EActor* object, const kit::Vector&, const kit::Matrix3& rotation, int32_t, int32_t)
        {
            // The first matrix element is the cosine for a turn about the vertical axis, so half a
            // turn shows up as -1 and no turn as 1.
            turns.push_back(rotation.m[0]);
            return object->GetId() == blocked;
        });
    // The first load fits and the second does not. One collision is enough to refuse the whole
    // unloading, and no action is queued for the load that would fit.
    blocked = second->GetId();
    EXPECT_FALSE(unload->CheckTarget(truck, truck, 0));
    EXPECT_FALSE(Issue(unload, truck, truck));
    EXPECT_TRUE(Actions(truck).empty());

    blocked = -1;
    // The refused attempts above also recorded turns, so the list is emptied to count just the
    // next check. It is compared before Issue, which could add more.
    turns.clear();
    ASSERT_TRUE(unload->CheckTarget(truck, truck, 0));
    // both loads were tried, each turned half round
    EXPECT_EQ(turns, (std::vector<float>{-1.0f, -1.0f}));
    ASSERT_TRUE(Issue(unload, truck, truck));
    EXPECT_EQ(Actions(truck), std::vector<std::string>{"EActionUnload"});
    // The route finder outlives this test, while the lambda refers to its local variables, so the
    // collision test has to be taken out again.
    ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
}

// The order is spread over several units: the vehicle gets the wait, and each passenger gets his
// own action for leaving. An empty vehicle fails the actor check, a destroyed one the target
// check.
TEST_F(BoardingCommandsTest, EmptyCarSendsEveryPassengerOutAfterAShortWait)
{
    auto* emptyCar = new ECommandEmptyCar();
    EVehicle* pump = Car(8, 3, 0);
    EXPECT_FALSE(emptyCar->CheckActor(pump)) << "nobody inside";
    EPerson* first = Squad({"Extinguish"});
    EPerson* second = Squad({"Extinguish"}, 50.0f);
    ASSERT_TRUE(pump->AddPassenger(first));
    ASSERT_TRUE(pump->AddPassenger(second));
    EXPECT_TRUE(emptyCar->CheckActor(pump));
    ASSERT_TRUE(Issue(emptyCar, pump, pump));
    EXPECT_EQ(Actions(pump), std::vector<std::string>{"EActionWait"});
    EXPECT_EQ(Actions(first), std::vector<std::string>{"EActionLeaveCar"});
    EXPECT_EQ(Actions(second), std::vector<std::string>{"EActionLeaveCar"});
    pump->mDestroyed = 1;
    EXPECT_FALSE(emptyCar->CheckTarget(pump, pump, 0));
}

// Equipment as such is no obstacle: 4096 passes just like 0, while 64 and 256 are refused. The
// officer is his own target, and a refused order must leave his action list empty.
TEST_F(BoardingCommandsTest, HaltSignalNeedsFreeHands)
{
    auto* halt = new ECommandHaltVehicle();
    const struct
    {
        int32_t equipment;
        bool accepted;
    } cases[] = {{0, true}, {4096, true}, {64, false}, {256, false}};
    float y = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.equipment);
        EPerson* officer = Squad({}, y += 100.0f);
        GameObject(officer).SetEquipment(c.equipment);
        EXPECT_EQ(halt->CheckActor(officer), c.accepted);
        EXPECT_EQ(Issue(halt, officer, officer), c.accepted);
        EXPECT_EQ(Actions(officer),
                  c.accepted ? std::vector<std::string>{"EActionHalt"} : std::vector<std::string>{});
    }
}

TEST_F(BoardingCommandsTest, MissionTwelveRoomsAreEnteredFromTheirEntry)
{
    auto* enterRoom = new ECommandM12EnterRoom();
    EPerson* unit = Squad({});
    EObject* room = AddObject(kit::Vector(1000.0f, 0.0f, 0.0f));
    EObject* entry = AddObject(kit::Vector(900.0f, 0.0f, 0.0f));
    EObject* other = AddObject(kit::Vector(-900.0f, 0.0f, 0.0f));
    EXPECT_FALSE(enterRoom->CheckTarget(unit, room, 0)) << "no mission";

    auto* mission = new EMission12();
    // A room is stored as ids, first the room object and then its entry object, and not as
    // pointers. The entry is looked up in the scene when the entry point is asked for.
    mission->AddRoom({room->GetId(), entry->GetId(), 0});
    mGame->SetMission(mission);
    // The command stays out of the group's visible commands although the target check below
    // accepts the room, so the two answers must not be taken for each other.
    EXPECT_FALSE(enterRoom->CheckGroupVisibility(unit));
    EXPECT_TRUE(enterRoom->CheckTarget(unit, room, 0));
    EXPECT_FALSE(enterRoom->CheckTarget(unit, other, 0));
    EXPECT_FALSE(enterRoom->CheckTarget(unit, nullptr, 0));
    EXPECT_FLOAT_EQ(mission->GetRoomEntryPoint(room).x, 900.0f);
    // An object that was not added as a room gives its own position. For the real room the answer
    // was 900, the entry's place, and not the room's 1000.
    EXPECT_FLOAT_EQ(mission->GetRoomEntryPoint(other).x, -900.0f);
    // With no object at all the result is still usable as a point, with its fourth component at 1.
    EXPECT_FLOAT_EQ(mission->GetRoomEntryPoint(nullptr).w, 1.0f);

    // an entry object the scene lost leaves the room's own centre
    mission->AddRoom({other->GetId(), 123456, 0});
    EXPECT_FLOAT_EQ(mission->GetRoomEntryPoint(other).x, -900.0f);

    // Execute is called directly here, without the controller. The test asks just for some action,
    // not for a particular sequence.
    enterRoom->Execute(unit, room, 0);
    EXPECT_FALSE(Actions(unit).empty());
}

} // namespace
