// Getting out of vehicles: the refusals, the door and exit point by who
// leaves which vehicle, the door times and sounds, the formation slots, the
// free place beside the door, the patient on the stretcher, the dog
// handler's fetch, the abort, and the saved state with its damaged forms.

#include "BoardingFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionGetDog.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The x component of the Euler angles is the heading in degrees, the same component the tests set
// through EulerToMatrix(90.0f, 0.0f, 0.0f).
float Heading(const kit::Matrix3& rotation)
{
    return kit::MatrixToEuler(rotation).x;
}

// Puts people into vehicles without running a boarding action, so a test starts from a finished
// seating. Seated people go through AddPassenger and transported ones through AddTransported. The
// tests read the two apart, by GetSeatIndex and GetNumPassengers or by GetNumTransported.
class LeaveCarTest : public BoardingTest
{
protected:
    // A person seated in the vehicle, with the commands.
    boarding::BoardingPerson* Seated(EVehicle& vehicle, std::initializer_list<const char*> commands = {},
                                     EPrototype* prototype = nullptr)
    {
        // The person is created at the vehicle's own position, so a later position at the exit
        // point can only come from the leaving action.
        auto* person = AddPerson(commands, prototype, vehicle.GetPosition());
        EXPECT_TRUE(vehicle.AddPassenger(person));
        // AddPassenger fills the seat and the container is set here as a separate step. Leaving
        // has to undo both, which the tests check through GetSeatIndex and GetContainer.
        person->SetContainer(&vehicle);
        return person;
    }
    // A person in one of the vehicle's transport places.
    boarding::BoardingPerson* Transported(EVehicle& vehicle, EPrototype* prototype = nullptr)
    {
        auto* person = AddPerson({}, prototype, vehicle.GetPosition());
        EXPECT_TRUE(vehicle.AddTransported(person));
        return person;
    }
    // Pushes the form that takes only the vehicle. Row and slot then stay at -1, which means no
    // formation: the person gets out at the exit point itself.
    EActionLeaveCar* Push(EPerson& person, EVehicle& vehicle)
    {
        return person.PushAction<EActionLeaveCar>(0, static_cast<EGenericObject*>(&vehicle));
    }
    // The prototype of a rescue dog: the command and the animation "bark".
    EPersonPrototype* DogPrototype()
    {
        // The command and the animation share the name "bark" and both are put on the prototype,
        // so a person made from it counts as a dog in the door choice and in the handler's fetch.
        EPersonPrototype* prototype = Prototype({"bark"}, u"dog");
        PrototypeAnimation bark;
        bark.mName = BLString("bark");
        prototype->InsertAnimation(bark);
        return prototype;
    }
    // Whether the console saw a door move of the type since the last
    // Forget.
    bool DoorMoved(int32_t doorType) const
    {
        // The fixture's vehicles have no door animations, so a door move shows up as this console
        // line. Opening and closing write the same text, therefore a test that wants to tell them
        // apart must call Forget between the two.
        return mConsole->Has("?no door found for animation with door-type " + std::to_string(doorType));
    }
};

// ---- Refusals

TEST_F(LeaveCarTest, TheSetUpNeedsAVehicleAndAPerson)
{
    auto* vehicle = AddVehicle(24);
    auto* person = Seated(*vehicle);
    // A push whose set-up is refused returns null and leaves nothing in the person's list, so the
    // count below stays 0.
    EXPECT_EQ(person->PushAction<EActionLeaveCar>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(person->GetActionCount(), 0);

    // a vehicle cannot get out of a vehicle
    auto* other = AddVehicle(24, kit::Vector(1000.0f, 0.0f, 0.0f));
    // Init is called directly here, because the owner is a vehicle and the Push helper takes only
    // a person.
    EActionLeaveCar action;
    EXPECT_FALSE(action.Init(other, vehicle, -1, -1));

    EActionLeaveCar* leave = Push(*person, *vehicle);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->GetVehicleId(), vehicle->GetId());
    EXPECT_EQ(leave->GetRow(), -1);
    EXPECT_EQ(leave->GetSlot(), -1);
    EXPECT_EQ(leave->GetState(), 0);
    // Door type 2 is what the action reports before its first update. The choice between 2 and 3
    // shows only after a run.
    EXPECT_EQ(leave->GetDoorType(), 2);
    EXPECT_FALSE(leave->IsInterruptible());
}

// Each case spoils the vehicle after a successful Init, so the refusal comes from the first Update
// and not from the set-up. The state must stay 0 and the door must stay untouched.
TEST_F(LeaveCarTest, AVehicleThatCannotLetAnybodyOutFailsAtOnce)
{
    struct Case
    {
        const char* what;
        // A std::function rather than a plain function pointer, because the "gone" case captures
        // the fixture to reach the scene.
        std::function<void(EVehicle&)> spoil;
    };
    const Case cases[] = {
        {"kinematic", [](EVehicle& v) { v.mKinematic = true; }},
        {"still moving", [](EVehicle& v) { v.mPhysicsSettled = false; }},
        {"a wreck", [](EVehicle& v) { v.mDestroyed = 1; }},
        {"gone", [this](EVehicle& v) { mScene->RemoveActor(&v); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = AddVehicle(24);
        auto* person = Seated(*vehicle);
        EActionLeaveCar leave;
        ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
        mConsole->Forget();
        // The id is read before the vehicle is spoiled. In the "gone" case the vehicle leaves the
        // scene, and from then on only a lookup by id may tell whether the vehicle and person
        // pointers can still be used.
        const int32_t vehicleId = vehicle->GetId();
        c.spoil(*vehicle);
        EXPECT_EQ(leave.Update(), kActionFailed);
        EXPECT_EQ(leave.GetState(), 0);
        EXPECT_FALSE(DoorMoved(2)) << "no door moved";
        // a vehicle that goes takes its occupants with it
        if (mScene->GetVehicle(vehicleId) == nullptr)
            continue;
        EXPECT_TRUE(person->IsHidden()) << "still inside";
        EXPECT_EQ(vehicle->GetSeatIndex(person), 0);
        // Removing the vehicle also removes the person inside it, so the person needs no removal
        // of its own before the next case.
        mScene->RemoveActor(vehicle);
    }
}

// ---- Doors, times, exit points and sounds

TEST_F(LeaveCarTest, ThePushedFormGetsOutAtTheEntryPointFacingHeadingZero)
{
    auto* vehicle = AddVehicle(24);
    // The vehicle is turned to 90 degrees and the person to 135, so the final heading of 0 cannot
    // be left over from either of them.
    vehicle->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    auto* person = Seated(*vehicle);
    person->SetRotation(kit::EulerToMatrix(135.0f, 0.0f, 0.0f));
    EActionLeaveCar* leave = Push(*person, *vehicle);
    ASSERT_NE(leave, nullptr);
    const int32_t sounds = SoundCount();

    // the door opens for 0.6 s: ticks of 0.25 s
    mConsole->Forget();
    // The first update only opens the door and leaves the timer at 0. The next ones count 0.25,
    // 0.5 and 0.75, and the fourth update is the first to reach 0.6, so that is where the person
    // gets out.
    EXPECT_EQ(leave->Update(), kActionRunning);
    EXPECT_EQ(leave->GetState(), 1);
    EXPECT_TRUE(DoorMoved(2));
    EXPECT_EQ(SoundCount(), sounds) << "a plain door makes no sound when it opens";
    EXPECT_EQ(leave->Update(), kActionRunning);
    EXPECT_EQ(leave->Update(), kActionRunning);
    EXPECT_TRUE(person->IsHidden());
    // The opening has already logged door 2. Without this Forget the check after the next update
    // would pass on the old line.
    mConsole->Forget();
    EXPECT_EQ(leave->Update(), kActionRunning);
    EXPECT_EQ(leave->GetState(), 2);
    EXPECT_TRUE(DoorMoved(2)) << "the door closes as the person gets out";

    // out at the side entry point, asked for the person, facing the x axis
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(vehicle->GetSeatIndex(person), -1);
    EXPECT_EQ(vehicle->GetNumPassengers(), 0);
    EXPECT_EQ(person->GetContainer(), nullptr);
    EXPECT_EQ(person->GetVehicle(), nullptr);
    EXPECT_NEAR(person->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().y, -200.0f, 1e-3f);
    EXPECT_NEAR(AngleDifferenceDegrees(Heading(person->GetRotation()), 0.0f), 0.0f, 1e-3f);
    ASSERT_FALSE(vehicle->asked.empty());
    // Kind 4 is the side entry point and kind 5 the rear one. The unit passed along is the person
    // here, but null when a formation row is given.
    EXPECT_EQ(vehicle->asked.back().kind, 4);
    EXPECT_EQ(vehicle->asked.back().unit, person);
    // The exit point is only a starting value: one search for a free place runs from it, with the
    // person as the object to be placed. Margin 10 is the value for anybody but a paramedic.
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_EQ(mSearches[0].objectId, person->GetId());
    EXPECT_EQ(mSearches[0].radius, 150.0f);
    EXPECT_EQ(mSearches[0].margin, 10.0f);
    EXPECT_EQ(mSearches[0].flags, 0);
    EXPECT_EQ(mSearches[0].holder, nullptr);
    EXPECT_EQ(person->played, (std::vector<std::string>{"<idle>"}));

    // the door closes for 0.3 s, then it sounds
    EXPECT_EQ(leave->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds);
    // Closing counts 0.25 and then 0.5, so the second update passes 0.3 and ends the action. The
    // sound belongs to that last update, not to the moment the door starts to close.
    EXPECT_EQ(leave->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds + 1);
}

// Door and exit point go together: door 2 with point 4, door 3 with point 5. The choice depends on
// the vehicle type, on who the person is, on whether a patient is aboard and on whether the person
// sits or lies in a transport place. The cases pair up so that one of these changes at a time,
// such as the medic with and without a patient.
TEST_F(LeaveCarTest, WhoLeavesWhichVehicleDecidesTheDoorAndTheExitPoint)
{
    struct Case
    {
        const char* what;
        int32_t type;
        // 0 plain, 1 paramedic, 2 medic ("Heal"), 3 dog
        int kind;
        bool patientAboard;
        bool inTransportPlace;
        int32_t doorType;
    };
    const Case cases[] = {
        {"anybody from an ambulance", 24, 0, false, false, 2},
        {"a paramedic", 24, 1, false, false, 3},
        {"a paramedic from the rescue helicopter", 22, 1, false, false, 2},
        {"a medic while a patient is aboard", 24, 2, true, false, 3},
        {"a medic from an empty ambulance", 24, 2, false, false, 2},
        {"a medic from the rescue helicopter", 22, 2, true, false, 2},
        {"a dog", 23, 3, false, true, 3},
        {"a transported person of the decontamination vehicle", 5, 0, false, true, 3},
        {"a seated person of the decontamination vehicle", 5, 0, false, false, 2},
        {"a paramedic from the intensive-care ambulance", 20, 1, true, false, 2},
        {"a dog from the intensive-care ambulance", 20, 3, false, true, 2},
        {"anybody from the technical rescue helicopter", 102, 0, false, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = AddVehicle(c.type);
        // Being a dog comes from the prototype, being a paramedic from MakeParamedic and being a
        // medic from the "Heal" command alone, so the three kinds are set up in three different
        // ways.
        EPrototype* prototype = c.kind == 3 ? DogPrototype() : nullptr;
        auto* person =
            c.inTransportPlace ? Transported(*vehicle, prototype) : Seated(*vehicle, {}, prototype);
        if (c.kind == 1)
            MakeParamedic(*person);
        if (c.kind == 2)
            person->AssignCommand(BLString("Heal"), 1);
        EPerson* patient = c.patientAboard ? Transported(*vehicle) : nullptr;
        EActionLeaveCar leave;
        ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
        mConsole->Forget();
        // Asked points and searches are emptied for each case, because the size checks below
        // expect exactly one entry from this run.
        vehicle->asked.clear();
        mSearches.clear();
        int32_t ticks = 0;
        ASSERT_EQ(RunToEnd(leave, &ticks), kActionDone);
        EXPECT_EQ(leave.GetDoorType(), c.doorType);
        EXPECT_TRUE(DoorMoved(c.doorType));
        // The two door types add up to 5, so 5 minus the expected one is the other door: 5 - 2 = 3
        // and 5 - 3 = 2.
        EXPECT_FALSE(DoorMoved(5 - c.doorType));
        ASSERT_EQ(vehicle->asked.size(), 1u);
        EXPECT_EQ(vehicle->asked[0].kind, c.doorType == 3 ? 5 : 4);
        const kit::Vector& exit = vehicle->points[c.doorType == 3 ? 5 : 4];
        EXPECT_NEAR(person->GetPosition().x, exit.x, 1e-3f);
        EXPECT_NEAR(person->GetPosition().y, exit.y, 1e-3f);
        ASSERT_EQ(mSearches.size(), 1u);
        // A paramedic keeps a margin of 30 whichever door is used. The medic with the "Heal"
        // command keeps 10 like everybody else.
        EXPECT_EQ(mSearches[0].margin, c.kind == 1 ? 30.0f : 10.0f);
        // Only the patient may be left in the transport places. For a dog or a transported person
        // the count must fall to 0, which shows that the place was given up.
        EXPECT_EQ(vehicle->GetNumTransported(), patient != nullptr ? 1 : 0) << "a patient stays aboard";
        EXPECT_FALSE(person->IsHidden());
        // open, the opening, out, closing, done: ticks of 0.25 s
        const float open = EActionLeaveCar::OpenTimeOf(c.type);
        // For type 102 with 1.1 s this is 1 + ceil(4.4) + 2 = 8 ticks, for type 24 with 0.6 s it
        // is 1 + ceil(2.4) + 2 = 6.
        EXPECT_EQ(ticks, 1 + static_cast<int32_t>(std::ceil(open / 0.25f)) + 2);
        // People go before the vehicle. A patient is still aboard at this point, and removing the
        // vehicle first would take the patient along and leave a dangling pointer in this list.
        for (EActor* actor : std::vector<EActor*>{person, patient, vehicle})
        {
            if (actor != nullptr)
                mScene->RemoveActor(actor);
        }
    }
}

// The opening time depends on the vehicle type, and so does the moment of the sound. Either way
// one door makes one sound: a hydraulic door that sounded on opening stays silent on closing.
TEST_F(LeaveCarTest, DoorTimesAndSoundsByVehicle)
{
    struct Case
    {
        int32_t type;
        float open;
        // the sound of the hydraulic door as it opens, else of the door
        // once it has closed
        bool hydraulic;
    };
    const Case cases[] = {{24, 0.6f, false},  {14, 1.5f, false}, {20, 1.1f, true},
                          {102, 1.1f, false}, {300, 0.6f, true}, {15, 0.6f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(EActionLeaveCar::OpenTimeOf(c.type), c.open);
        auto* vehicle = AddVehicle(c.type);
        auto* person = Seated(*vehicle);
        EActionLeaveCar leave;
        ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
        const int32_t sounds = SoundCount();
        ASSERT_EQ(leave.Update(), kActionRunning);
        // The first update opens the door, so a hydraulic sound must be counted already here and
        // not once the door stands open.
        EXPECT_EQ(SoundCount(), sounds + (c.hydraulic ? 1 : 0));
        int32_t ticks = 0;
        // The bound of 20 keeps a door that never finishes from hanging the test. The longest time
        // here, 1.5 s, needs exactly 6 ticks, since a timer equal to the open time is enough.
        while (leave.GetState() == 1 && ticks < 20)
        {
            ++ticks;
            ASSERT_EQ(leave.Update(), kActionRunning);
        }
        // the tick whose timer reaches the open time lets the person out
        EXPECT_EQ(ticks, static_cast<int32_t>(std::ceil(c.open / 0.25f)));
        EXPECT_EQ(SoundCount(), sounds + (c.hydraulic ? 1 : 0));
        EXPECT_EQ(leave.Update(), kActionRunning);
        EXPECT_EQ(leave.Update(), kActionDone);
        EXPECT_EQ(SoundCount(), sounds + 1) << "one sound per door";
        mScene->RemoveActor(person);
        mScene->RemoveActor(vehicle);
    }
}

// ---- Formation

TEST_F(LeaveCarTest, FourPassengersStandAtTheSlotsOfRowZero)
{
    // turned a quarter: the slots turn with the vehicle
    auto* vehicle = AddVehicle(15, kit::Vector(1000.0f, 500.0f, 0.0f));
    vehicle->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // Formation offsets are measured from the exit point, not from the vehicle's centre.
    const kit::Vector exit = vehicle->points[4];
    struct Slot
    {
        float x, y, yaw;
    };
    const Slot slots[] = {
        {0.0f, -75.0f, 270.0f}, {0.0f, -150.0f, 90.0f}, {75.0f, -75.0f, 270.0f}, {75.0f, -150.0f, 90.0f}};
    std::vector<EPerson*> persons;
    std::vector<EActionLeaveCar*> actions;
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        auto* person = Seated(*vehicle);
        // Pushed by class name with row 0 and a slot, since the Push helper leaves both at -1. The
        // four actions are queued first and then run one after another.
        EAction* action = ActionPush::PushByName(*person, 0, "EActionLeaveCar",
                                                 [vehicle, slot](EAction& a, EGenericObject* owner)
                                                 { return a.InitWithObject(owner, vehicle, 0, slot); });
        ASSERT_NE(action, nullptr);
        persons.push_back(person);
        actions.push_back(static_cast<EActionLeaveCar*>(action));
    }
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(actions[slot]->GetRow(), 0);
        EXPECT_EQ(actions[slot]->GetSlot(), slot);
        vehicle->asked.clear();
        ASSERT_EQ(RunToEnd(*actions[slot]), kActionDone);
        // the vehicle's x axis is the world's y axis
        const Slot& s = slots[slot];
        // A quarter turn takes the offset (x, y) to (-y, x). Slot 1 with (0, -150) thus lands 150
        // further along the world's x axis, and slot 2 with (75, -75) moves by 75 on both axes.
        EXPECT_NEAR(persons[slot]->GetPosition().x, exit.x - s.y, 1e-3f);
        EXPECT_NEAR(persons[slot]->GetPosition().y, exit.y + s.x, 1e-3f);
        // The slot's yaw is added to the vehicle's heading. For slot 0 that is 90 + 270 = 360, the
        // same direction as 0, so the check goes through an angle difference and not through the
        // raw numbers.
        EXPECT_NEAR(AngleDifferenceDegrees(Heading(persons[slot]->GetRotation()), 90.0f + s.yaw), 0.0f,
                    1e-2f);
        ASSERT_EQ(vehicle->asked.size(), 1u);
        EXPECT_EQ(vehicle->asked[0].unit, nullptr) << "a formation starts from the door, not from the person";
    }
}

// In row 0 the slots come in pairs with the same x: the even slot stands at y -75 with yaw 270,
// the odd one at -150 with yaw 90, turned half round. The x steps are 0, 75 and 135, and slot 6
// starts again at 0. Row 1 staggers the two lines instead, with x 0, 37.5, 75, 107.5 and 150. Rows
// 2 and 3 give row 0's place for slot 3 but x 0 for slot 5.
TEST_F(LeaveCarTest, TheFormationTable)
{
    struct Case
    {
        int32_t row, slot;
        float x, y, yaw;
    };
    const Case cases[] = {
        {0, 4, 135.0f, -75.0f, 270.0f}, {0, 5, 135.0f, -150.0f, 90.0f}, {0, 6, 0.0f, -75.0f, 270.0f},
        {2, 3, 75.0f, -150.0f, 90.0f},  {1, 0, 0.0f, -75.0f, 270.0f},   {1, 1, 37.5f, -150.0f, 90.0f},
        {1, 2, 75.0f, -75.0f, 270.0f},  {1, 3, 107.5f, -150.0f, 90.0f}, {1, 4, 150.0f, -75.0f, 270.0f},
        {3, 5, 0.0f, -150.0f, 90.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " slot " << c.slot);
        // None of the expected values is -1, so an output that FormationSlot leaves unwritten
        // fails the check.
        float x = -1.0f;
        float y = -1.0f;
        float yaw = -1.0f;
        EActionLeaveCar::FormationSlot(c.row, c.slot, x, y, yaw);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(yaw, c.yaw);
    }
}

// Both offsets are doubled, the one along the vehicle and the one away from it. Row 0 slot 3 goes
// from (75, -150) for type 15 to (150, -300) for types 20, 22 and 24. The vehicle is not turned
// here, so the offsets add straight to the exit point.
TEST_F(LeaveCarTest, AmbulancesSpreadTheFormationTwiceAsWide)
{
    for (int32_t type : {15, 20, 22, 24})
    {
        SCOPED_TRACE(type);
        auto* vehicle = AddVehicle(type);
        auto* person = Seated(*vehicle);
        EActionLeaveCar leave;
        ASSERT_TRUE(leave.Init(person, vehicle, 0, 3));
        ASSERT_EQ(RunToEnd(leave), kActionDone);
        const float factor = type == 15 ? 1.0f : 2.0f;
        const kit::Vector& exit = vehicle->points[4];
        EXPECT_NEAR(person->GetPosition().x, exit.x + 75.0f * factor, 1e-3f);
        EXPECT_NEAR(person->GetPosition().y, exit.y - 150.0f * factor, 1e-3f);
        mScene->RemoveActor(person);
        mScene->RemoveActor(vehicle);
    }
}

// ---- The free place

TEST_F(LeaveCarTest, NoFreePlaceKeepsThePersonInside)
{
    auto* vehicle = AddVehicle(24);
    auto* person = Seated(*vehicle);
    // The search reports that there is no room, whatever position it is asked about.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    person->GetActionList().Insert(0, new EActionLeaveCar());
    auto* leave = static_cast<EActionLeaveCar*>(person->GetCurrentAction());
    ASSERT_TRUE(leave->Init(person, vehicle, -1, -1));
    // One update opens the door and two count to 0.5 s. The fourth would let the person out, so
    // the lack of room shows only then.
    for (int32_t n = 0; n < 3; ++n)
        ASSERT_EQ(leave->Update(), kActionRunning);
    mConsole->Forget();
    EXPECT_EQ(leave->Update(), kActionFailed);
    EXPECT_TRUE(mConsole->Has("?no free position found to leave car"));
    // The state has moved on to 2 although nobody got out. The abort test relies on this to reach
    // state 2 with the person still seated.
    EXPECT_EQ(leave->GetState(), 2);
    EXPECT_EQ(vehicle->GetSeatIndex(person), 0);
    EXPECT_TRUE(person->IsHidden());
    EXPECT_EQ(person->GetVehicle(), vehicle);
    // The idle animation belongs to a person who is out, so a failed attempt must not have started
    // it.
    EXPECT_TRUE(person->played.empty());
}

TEST_F(LeaveCarTest, AVehicleInsideAContainmentVolumeLetsItsPeopleOutInsideIt)
{
    auto* hall = AddVehicle(0, kit::Vector(5000.0f, 0.0f, 0.0f));
    auto* vehicle = AddVehicle(24, kit::Vector(100.0f, 100.0f, 0.0f));
    std::vector<kit::Vector> asked;
    // the hall holds the vehicle's position, not the exit point
    mContainment = [&asked, hall](const kit::Vector& point) -> EActor*
    {
        // Each question is recorded, so the test can prove that the volume is looked up once and
        // at the vehicle's position (100, 100), not at the exit point.
        asked.push_back(point);
        return point.y > 0.0f ? hall : nullptr;
    };
    // The search may change the position it is handed. The shift of 20 shows that the person is
    // placed at the result and not at the point the search started from.
    mFreePlace = [](EActor*, kit::Vector& position)
    {
        position.x += 20.0f;
        return true;
    };
    auto* person = Seated(*vehicle);
    EActionLeaveCar leave;
    ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
    ASSERT_EQ(RunToEnd(leave), kActionDone);
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_EQ(mSearches[0].holder, hall);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].x, 100.0f);
    EXPECT_EQ(asked[0].y, 100.0f);
    // the place the search found
    EXPECT_NEAR(person->GetPosition().x, vehicle->points[4].x + 20.0f, 1e-3f);
}

// ---- Carried persons

TEST_F(LeaveCarTest, AParamedicPairWithAPatientLeavesAnAmbulanceByTheRearDoor)
{
    auto* vehicle = AddVehicle(24);
    auto* team = Seated(*vehicle);
    MakeParamedic(*team);
    auto* patient = Transported(*vehicle);
    patient->mLifeState = kPersonInjured;
    // The link is made on the carrier's side only. The patient still holds a transport place of
    // the ambulance, and the action has to free it along with the team's seat.
    team->mCarriedPersonId = patient->GetId();
    EActionLeaveCar leave;
    ASSERT_TRUE(leave.Init(team, vehicle, 0, 1));
    mConsole->Forget();
    ASSERT_EQ(RunToEnd(leave), kActionDone);

    EXPECT_TRUE(DoorMoved(3));
    ASSERT_EQ(vehicle->asked.size(), 1u);
    EXPECT_EQ(vehicle->asked[0].kind, 5);
    // row 0 slot 1 at twice the spacing, margin 30
    EXPECT_NEAR(team->GetPosition().x, vehicle->points[5].x, 1e-3f);
    // Slot 1 of row 0 lies at (0, -150), and an ambulance doubles it to (0, -300), so x stays at
    // the rear point and y drops by 300.
    EXPECT_NEAR(team->GetPosition().y, vehicle->points[5].y - 300.0f, 1e-3f);
    ASSERT_EQ(mSearches.size(), 1u);
    EXPECT_EQ(mSearches[0].margin, 30.0f);
    // the patient is out of the ambulance but lies on the stretcher, hidden
    EXPECT_EQ(vehicle->GetNumTransported(), 0);
    EXPECT_EQ(patient->GetVehicle(), nullptr);
    EXPECT_TRUE(patient->IsHidden());
    EXPECT_FALSE(team->IsHidden());
}

TEST_F(LeaveCarTest, ACarriedPersonComesOutWithItsCarrier)
{
    // from the decontamination vehicle the carried person hangs on its
    // carrier; from any other vehicle it is simply out
    for (int32_t type : {5, 15})
    {
        SCOPED_TRACE(type);
        auto* vehicle = AddVehicle(type);
        auto* carrier = Seated(*vehicle);
        auto* carried = Transported(*vehicle);
        carrier->mCarriedPersonId = carried->GetId();
        EActionLeaveCar leave;
        ASSERT_TRUE(leave.Init(carrier, vehicle, -1, -1));
        ASSERT_EQ(RunToEnd(leave), kActionDone);
        EXPECT_EQ(vehicle->GetNumTransported(), 0);
        EXPECT_EQ(carried->GetVehicle(), nullptr);
        // A GetCarrierId of -1 means that nobody carries the person. Only type 5 makes the action
        // set the carrier, although mCarriedPersonId was set for both vehicles.
        EXPECT_EQ(carried->GetCarrierId(), type == 5 ? carrier->GetId() : -1);
        mScene->RemoveActor(carried);
        mScene->RemoveActor(carrier);
        mScene->RemoveActor(vehicle);
    }
}

// The carried person is the one who leaves here, and its carrier already stands outside. The link
// is therefore on the patient, through mCarrierId, and the action has to look at the carrier to
// decide that the patient stays hidden and plays the injured animation instead of the idle one.
TEST_F(LeaveCarTest, APersonCarriedByAParamedicStaysHiddenAndLiesInjured)
{
    auto* vehicle = AddVehicle(15);
    auto* paramedic = AddPerson({}, nullptr, kit::Vector(500.0f, 0.0f, 0.0f));
    MakeParamedic(*paramedic);
    auto* patient = Transported(*vehicle);
    patient->mCarrierId = paramedic->GetId();
    EActionLeaveCar leave;
    ASSERT_TRUE(leave.Init(patient, vehicle, -1, -1));
    ASSERT_EQ(RunToEnd(leave), kActionDone);
    EXPECT_EQ(vehicle->GetNumTransported(), 0);
    EXPECT_TRUE(patient->IsHidden());
    EXPECT_EQ(patient->played, (std::vector<std::string>{"idleinjured02"}));
}

// ---- The dog handler

TEST_F(LeaveCarTest, ADogHandlerFetchesTheDogFromTheRescueDogVehicle)
{
    auto* vehicle = AddVehicle(23);
    // Vehicle and handler both start commandable, so the zeros expected further down must come
    // from the action.
    vehicle->SetCommandable(true, 0);
    auto* handler = Seated(*vehicle, {"SendDog"});
    handler->SetCommandable(true, 0);
    auto* dog = Transported(*vehicle, DogPrototype());
    ASSERT_NE(Push(*handler, *vehicle), nullptr);
    EXPECT_GT(TickList(*handler), 0);

    // out, and on the way round to the rear door
    EXPECT_FALSE(handler->IsHidden());
    EXPECT_EQ(vehicle->GetNumTransported(), 1) << "the dog waits inside";
    // Both stay closed to commands while the handler walks round. The get-dog action gives them
    // back when it ends, as its own test below shows.
    EXPECT_EQ(handler->GetCommandable(), 0);
    EXPECT_EQ(vehicle->GetCommandable(), 0);
    // The order matters: the handler walks to the rear point, turns to the vehicle and only then
    // opens the door for the dog. The leaving action itself is already gone from the list.
    EXPECT_EQ(ActionNames(*handler),
              (std::vector<std::string>{"EActionFindPath", "EActionTurnTo", "EActionGetDog"}));
    const auto* walk = dynamic_cast<const EActionFindPath*>(handler->GetActionList().GetAt(0));
    ASSERT_NE(walk, nullptr);
    // No target object, only a point: the walk leads to the rear entry point, and the vehicle
    // becomes a target only for the turn that follows.
    EXPECT_EQ(walk->mTargetId, -1);
    EXPECT_NEAR(walk->mTargetPoint.x, vehicle->points[5].x, 1e-3f);
    EXPECT_NEAR(walk->mTargetPoint.y, vehicle->points[5].y, 1e-3f);
    const auto* turn = dynamic_cast<const EActionTurnTo*>(handler->GetActionList().GetAt(1));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetTargetId(), vehicle->GetId());
    const auto* fetch = dynamic_cast<const EActionGetDog*>(handler->GetActionList().GetAt(2));
    ASSERT_NE(fetch, nullptr);
    EXPECT_EQ(fetch->GetVehicleId(), vehicle->GetId());
    (void)dog;
}

// The fetch needs three things at once: a vehicle of type 23, the "SendDog" command and a dog
// aboard. Each case takes away one and keeps the other two. The handler then simply gets out, with
// an empty list and with commands still allowed.
TEST_F(LeaveCarTest, NoFetchWithoutTheDogTheCommandOrTheRescueDogVehicle)
{
    struct Case
    {
        const char* what;
        int32_t type;
        bool command;
        bool dogAboard;
    };
    const Case cases[] = {
        {"no dog aboard", 23, true, false},
        {"no command to send the dog", 23, false, true},
        {"another vehicle", 24, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = AddVehicle(c.type);
        vehicle->SetCommandable(true, 0);
        // Two calls instead of one, because a braced list cannot be an operand of the conditional
        // operator.
        auto* handler = c.command ? Seated(*vehicle, {"SendDog"}) : Seated(*vehicle);
        handler->SetCommandable(true, 0);
        EPerson* dog = c.dogAboard ? Transported(*vehicle, DogPrototype()) : nullptr;
        ASSERT_NE(Push(*handler, *vehicle), nullptr);
        EXPECT_GT(TickList(*handler), 0);
        EXPECT_EQ(handler->GetActionCount(), 0);
        EXPECT_EQ(handler->GetCommandable(), 1);
        EXPECT_EQ(vehicle->GetCommandable(), 1);
        for (EActor* actor : std::vector<EActor*>{handler, dog, vehicle})
        {
            if (actor != nullptr)
                mScene->RemoveActor(actor);
        }
    }
}

// ---- Abort

TEST_F(LeaveCarTest, AnAbortBeforeTheDoorClosesShutsItAtOnce)
{
    auto* vehicle = AddVehicle(24);
    auto* person = Seated(*vehicle);
    // nobody gets out: the person stays in its seat for every case
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    for (int32_t state = 0; state <= 2; ++state)
    {
        for (bool aborted : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "state " << state << (aborted ? " aborted" : " stopped"));
            // A fresh action for each pair, while the same seated person serves them all.
            EActionLeaveCar leave;
            ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
            if (state >= 1)
            {
                ASSERT_EQ(leave.Update(), kActionRunning);
            }
            if (state == 2)
            {
                ASSERT_EQ(RunToEnd(leave), kActionFailed);
            }
            ASSERT_EQ(leave.GetState(), state);
            // From state 1 on, the run up to here has already logged door 2, so the log must be
            // emptied just before Stop.
            mConsole->Forget();
            leave.Stop(aborted);
            EXPECT_EQ(DoorMoved(2), aborted && state < 2);
        }
    }
}

// ---- Saved state

TEST_F(LeaveCarTest, ALoadedActionLetsItsPersonOutAtTheEntryPoint)
{
    auto* vehicle = AddVehicle(24);
    auto* person = Seated(*vehicle);
    EActionLeaveCar leave;
    ASSERT_TRUE(leave.Init(person, vehicle, 1, 3));
    leave.SetStarted();
    ASSERT_EQ(leave.Update(), kActionRunning);
    // The first update opens the door, the second brings the timer to the 0.25 that the loaded
    // action must show.
    ASSERT_EQ(leave.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(leave);

    // made by its registered name, as the save body makes it
    std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName("EActionLeaveCar"));
    auto* loaded = dynamic_cast<EActionLeaveCar*>(made.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(ReadSaveRecord(*loaded, saved));
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(loaded->GetVehicleId(), vehicle->GetId());
    EXPECT_EQ(loaded->GetState(), 1);
    EXPECT_EQ(loaded->GetTimer(), 0.25f);
    EXPECT_EQ(loaded->GetDoorType(), 2);
    EXPECT_FALSE(loaded->IsInterruptible());
    EXPECT_EQ(loaded->GetRow(), -1);
    EXPECT_EQ(loaded->GetSlot(), -1);
    // Saving the loaded action again must give the same bytes, which also covers fields that have
    // no getter here.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);

    // it goes on where it stood and lets the person out at the entry point
    ASSERT_EQ(loaded->Update(), kActionRunning);
    EXPECT_EQ(loaded->GetState(), 1);
    ASSERT_EQ(loaded->Update(), kActionRunning);
    ASSERT_EQ(loaded->GetState(), 2);
    EXPECT_NEAR(person->GetPosition().x, vehicle->points[4].x, 1e-3f);
    EXPECT_NEAR(person->GetPosition().y, vehicle->points[4].y, 1e-3f);
}

// Cuts the record at each length from empty to one byte short. Each of these must be refused as a
// whole, without a half-loaded action.
TEST_F(LeaveCarTest, ADamagedSavedStateIsRefused)
{
    auto* vehicle = AddVehicle(24);
    auto* person = Seated(*vehicle);
    EActionLeaveCar leave;
    ASSERT_TRUE(leave.Init(person, vehicle, -1, -1));
    ASSERT_EQ(leave.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(leave);
    ASSERT_GT(saved.size(), 16u);
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        EActionLeaveCar loaded;
        // The target differs from the record on purpose: it has state 0 and row 2, while the saved
        // action has state 1 and a load would reset the row to -1. Either value changing would
        // show that a part was taken.
        ASSERT_TRUE(loaded.Init(person, vehicle, 2, 2));
        EXPECT_FALSE(ReadSaveRecord(loaded, saved.substr(0, cut)));
        // nothing of the record was taken
        EXPECT_EQ(loaded.GetState(), 0);
        EXPECT_EQ(loaded.GetRow(), 2);
    }
}

// ---- The get-dog action

TEST_F(LeaveCarTest, TheGetDogActionTakesTheDogOutOnTheLeash)
{
    auto* vehicle = AddVehicle(23);
    // The handler stands outside from the start, so this runs the fetch alone, without leaving the
    // vehicle or walking to the door first.
    auto* handler = AddPerson({"SendDog"}, nullptr, kit::Vector(-300.0f, 0.0f, 0.0f));
    auto* dog = Transported(*vehicle, DogPrototype());
    dog->SetRole(kPersonRoleSquad);
    EXPECT_EQ(handler->PushAction<EActionGetDog>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EActionGetDog* fetch = handler->PushAction<EActionGetDog>(0, static_cast<EGenericObject*>(vehicle));
    ASSERT_NE(fetch, nullptr);
    EXPECT_EQ(fetch->GetVehicleId(), vehicle->GetId());
    EXPECT_TRUE(fetch->IsFirstTick());
    // Puts both into the state in which the leaving action hands over, so that the return of the
    // commands at the end can be seen.
    handler->SetCommandable(false, 0);
    vehicle->SetCommandable(false, 0);

    mConsole->Forget();
    int32_t ticks = 0;
    EXPECT_EQ(RunToEnd(*fetch, &ticks), kActionDone);
    EXPECT_TRUE(DoorMoved(3));
    // open, three ticks of opening, take, close, two of closing
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(vehicle->GetNumTransported(), 0);
    EXPECT_FALSE(dog->IsHidden());
    // The leash is a link kept on both sides with different fields, mLinkedPersonId on the handler
    // and mCarrierPersonId on the dog. Both have to name the other.
    EXPECT_EQ(handler->mLinkedPersonId, dog->GetId());
    EXPECT_EQ(dog->mCarrierPersonId, handler->GetId());
    EXPECT_EQ(handler->GetCommandable(), 1);
    EXPECT_EQ(vehicle->GetCommandable(), 1);
}

TEST_F(LeaveCarTest, GettingTheDogFromAVehicleWithoutOneFailsWithTheHandlerIdle)
{
    auto* vehicle = AddVehicle(23);
    auto* handler = AddPerson({"SendDog"});
    EActionGetDog fetch;
    ASSERT_TRUE(fetch.Init(handler, vehicle));
    mConsole->Forget();
    // The dog is looked for before the door is touched, so the first update fails, sets the stage
    // to -1 and logs no door move.
    EXPECT_EQ(fetch.Update(), kActionFailed);
    EXPECT_EQ(fetch.GetStage(), -1);
    EXPECT_FALSE(DoorMoved(3));
    EXPECT_EQ(handler->played, (std::vector<std::string>{"<idle>"}));
}

TEST_F(LeaveCarTest, TheGetDogActionsSavedStateRoundTripsAndRefusesDamage)
{
    auto* vehicle = AddVehicle(23);
    auto* handler = AddPerson({"SendDog"});
    auto* dog = Transported(*vehicle, DogPrototype());
    dog->SetRole(kPersonRoleSquad);
    EActionGetDog fetch;
    ASSERT_TRUE(fetch.Init(handler, vehicle));
    ASSERT_EQ(fetch.Update(), kActionRunning);
    // The second update counts the first 0.25 s of the opening, so stage and elapsed time both
    // differ from those of a new action and the first-tick mark is cleared.
    ASSERT_EQ(fetch.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(fetch);

    std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName("EActionGetDog"));
    auto* loaded = dynamic_cast<EActionGetDog*>(made.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(ReadSaveRecord(*loaded, saved));
    EXPECT_EQ(loaded->GetVehicleId(), vehicle->GetId());
    EXPECT_EQ(loaded->GetStage(), 1);
    EXPECT_EQ(loaded->GetElapsed(), 0.25f);
    EXPECT_FALSE(loaded->IsFirstTick());
    EXPECT_EQ(SaveRecordOf(*loaded), saved);

    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        // This action has had no Init and stands at stage 0. The record holds stage 1, so a 0
        // after the refusal shows that the stage was not taken from the cut record.
        EActionGetDog damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, saved.substr(0, cut)));
        EXPECT_EQ(damaged.GetStage(), 0);
    }
}

} // namespace
