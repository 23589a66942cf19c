// Entering vehicles: the fire boat's swimmer and landing stage, the
// paramedic pair at the ambulances with the return and equipment-reset
// rules, prisoners, decontamination, the room and door-type rules, the
// one-time distance check, aborting while a door opens, and the saved
// state.

#include "../SceneTestFixture.h"
#include "EnterCarFixture.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/ObjectHooks.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVFDecontamination.h"
#include "ge_baselib/BLConsole.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using entercartest::EnterCarTest;
using kit::Vector;

// Boards persons into vehicles by ticking the person's action list, then checks seats, transport
// places, links, selection, sounds and follow-up actions. Enter queues the action at the head,
// Step runs one tick, and RunEnter ticks until the action has ended. The vehicles have no door
// parts, so moving a door leaves a console line naming the door type; the tests read that line as
// proof of which door was used, and forget the console where an earlier line would blur the
// answer. The mission's counter of injured persons steers whether ambulances drive home.
constexpr int32_t kFireBoat = 12;
constexpr int32_t kDecontamination = 5;
constexpr int32_t kIntensiveCare = 20;
constexpr int32_t kAmbulance = 24;
constexpr int32_t kPoliceGTW = 300;

// The pair's prototype changes from this file to the next one on delivery: the action derives the
// second name by dropping "injured" from the first.
constexpr const char* kTeamFile = "mod:Prototypes/Persons/Ambulance/paramedicsinjured.k7p";
constexpr const char* kEmptyStretcherFile = "mod:Prototypes/Persons/Ambulance/paramedics.k7p";

// Has to match the console text exactly, question mark included. DoorLine(3) gives "?no door found
// for animation with door-type 3".
std::string DoorLine(int32_t doorType)
{
    return "?no door found for animation with door-type " + std::to_string(doorType);
}

// One person object stands for the pair of paramedics; the patient is a second person linked to it
// as carried.
class EnterCarBoardingTest : public EnterCarTest
{
protected:
    // A paramedic pair carrying an injured patient, standing beside the
    // vehicle.
    EPerson* ParamedicPairWithPatient(EPerson** patientOut, std::initializer_list<const char*> commands = {})
    {
        // both prototypes carry the commands: changing the prototype takes
        // the new one's
        EPersonPrototype* team = PersonPrototype(kTeamFile, u"paramedicsinjured", kPersonRoleSquad, commands);
        // The result isn't needed, but the prototype has to exist under this file name for the
        // pair to change to it after the patient is handed over.
        PersonPrototype(kEmptyStretcherFile, u"paramedics", kPersonRoleSquad, commands);
        EPerson* pair = Person(Vector(100, 0, 0), commands, team);
        // Comes after Person(), which assigns the role that holds this flag.
        pair->GetRole()->mIsParamedic = 1;
        EPerson* patient = Person(Vector(100, 0, 0));
        // Replaces the squad role that Person() gives to whomever it makes.
        patient->SetRole(kPersonRoleCivilian);
        patient->mLifeState = kPersonInjured;
        Carry(*pair, *patient);
        *patientOut = patient;
        return pair;
    }

    // The check is non-fatal and the pointer may be null, so a test that goes on to use it asserts
    // again.
    EActionEnterCar* Enter(EPerson& person, EVehicle& vehicle)
    {
        EActionEnterCar* action = person.PushAction<EActionEnterCar>(0, &vehicle);
        EXPECT_NE(action, nullptr);
        return action;
    }

    // An action that doesn't end within 200 ticks makes RunToEnd answer -1, which trips the
    // expectation here; the result handed back is then still running.
    int32_t RunEnter(EPerson& person)
    {
        int32_t result = kActionRunning;
        EXPECT_GT(RunToEnd(person, result), 0);
        return result;
    }
};

// ---- The fire boat ----

TEST_F(EnterCarBoardingTest, ASwimmingDiverBoardsTheFireBoatOnTheSecondTickWithoutDoorsOrSounds)
{
    EVehicle* boat = Vehicle(kFireBoat, 2, 0);
    EPerson* diver = Person(Vector(100, 0, 0), {"Dive"});
    // Being in the water is what lets the diver board directly; from land the boat asks for a
    // landing stage, as the next test shows.
    diver->SetInWater(true);
    EActionEnterCar* enter = Enter(*diver, *boat);
    ASSERT_NE(enter, nullptr);
    const int32_t sounds = Sounds();

    EXPECT_EQ(Step(*diver), kActionRunning);
    EXPECT_EQ(enter->GetState(), EActionEnterCar::kDoorOpening);
    // The state is the usual door-opening one, but without an animation to wait for, so the very
    // next tick completes the boarding.
    EXPECT_TRUE(enter->HasNoDoorAnimation());
    EXPECT_EQ(Step(*diver), kActionDone);

    EXPECT_EQ(boat->GetSeatIndex(diver), 0);
    EXPECT_TRUE(diver->IsHidden());
    EXPECT_EQ(diver->GetContainer(), boat);
    EXPECT_FALSE(diver->HasActions());
    EXPECT_EQ(Sounds(), sounds);
    EXPECT_FALSE(mConsole->Has(DoorLine(2).c_str()));
}

TEST_F(EnterCarBoardingTest, FromLandTheFireBoatIsBoardedOnlyAtItsLandingStage)
{
    // The walker below stands 50 from the boat, well within the ordinary limit of 150, so the
    // refusal is down to the missing stage.
    EVehicle* boat = Vehicle(kFireBoat, 2, 0, Vector(1000, 1000, 0));
    // no stage: refused at once
    EPerson* walker = Person(Vector(1050, 1000, 0));
    Enter(*walker, *boat);
    EXPECT_EQ(Step(*walker), kActionFailed);
    EXPECT_EQ(boat->GetNumPassengers(), 0);

    auto* stage = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    stage->SetPosition(Vector(1200, 1000, 0));
    stage->SetRadius(250.0f);
    stage->SetCatchmentRadius(250.0f);
    stage->mKind = EWaitingPoint::kFmbLandingStage;
    stage->SetActive(true);
    // Guards the rows below: unless the boat's equipment finds this very stage, their results
    // would say nothing about the distance to it.
    ASSERT_EQ(boat->GetEquipment()->FindWaitingPoint(), stage);

    // 1.2 radii from the stage (300) is near enough, however far the boat
    struct Case
    {
        Vector at;
        int32_t result;
    };
    // With the stage at x 1200, x 1499 is 299 away and passes while x 1501 is 301 away and fails.
    // Both are about 500 from the boat, so the ordinary limit of 150 plays no part.
    for (const Case& c :
         {Case{Vector(1499, 1000, 0), kActionRunning}, Case{Vector(1501, 1000, 0), kActionFailed}})
    {
        SCOPED_TRACE(c.at.x);
        EPerson* person = Person(c.at);
        Enter(*person, *boat);
        EXPECT_EQ(Step(*person), c.result);
    }
    // a boat with queued actions, or marked busy, takes nobody
    EPerson* late = Person(Vector(1200, 1000, 0));
    // The person stands at the centre of the stage, which rules out distance as the reason for the
    // failure.
    boat->SetFlags(0x40000000u);
    Enter(*late, *boat);
    EXPECT_EQ(Step(*late), kActionFailed);
}

// ---- The ambulances ----

TEST_F(EnterCarBoardingTest, AParamedicPairFillingAnAmbulanceHandsThePatientOverAndTheAmbulanceDrivesHome)
{
    // Three are still outside, so this delivery isn't the last one; the drive home has to come
    // from the single transport place being filled.
    mBoardingMission->SetCounter("Injured Persons NotInCar", 3);
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 1);
    EPerson* patient = nullptr;
    EPerson* pair = ParamedicPairWithPatient(&patient);
    // the pair is the only selected unit: the info bar follows it
    mScene->AddToSelection(pair, true);
    std::vector<EGenericObject*> refreshed;
    // The hooks are global and this one holds a reference to a local vector, so they are put back
    // to the default before the test returns.
    GetObjectHooks().setInfoObject = [&refreshed](EGenericObject* object, bool)
    { refreshed.push_back(object); };
    Enter(*pair, *ambulance);

    EXPECT_EQ(RunEnter(*pair), kActionDone);
    GetObjectHooks() = ObjectHooks();
    // One entry exactly: the selected pair is refreshed once for the whole delivery, not once per
    // tick.
    EXPECT_EQ(refreshed, std::vector<EGenericObject*>{pair});
    // the rear door for the stretcher
    EXPECT_TRUE(mConsole->Has(DoorLine(3).c_str()));
    EXPECT_EQ(ambulance->GetNumTransported(), 1);
    EXPECT_EQ(ambulance->mTransportPlaces[0], patient->GetId());
    EXPECT_EQ(patient->GetContainer(), ambulance);
    // The link to the carrier is cut on the patient's side as well as on the pair's, checked
    // further down; one end left behind would make the patient both carried and transported.
    EXPECT_EQ(patient->GetCarrierId(), -1);
    EXPECT_TRUE(patient->IsHidden());
    // the pair stays outside with the empty stretcher
    EXPECT_EQ(pair->mCarriedPersonId, -1);
    EXPECT_FALSE(pair->IsHidden());
    EXPECT_EQ(ambulance->GetNumPassengers(), 0);
    EXPECT_EQ(pair->GetPrototypeFileA(), BLString(kEmptyStretcherFile));
    // the full ambulance goes home
    EXPECT_TRUE(ambulance->HasAction("EActionReturnToBase"));
}

TEST_F(EnterCarBoardingTest, TheLastInjuredPersonInSendsEveryLoadedAmbulanceHome)
{
    // only the patient being delivered is still outside; another ambulance
    // carries a patient already, a third none
    mBoardingMission->SetCounter("Injured Persons NotInCar", 1);
    // Two places each, so one patient leaves room in the first two ambulances and the rule for a
    // full vehicle can't be what sends them home.
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 2);
    EVehicle* loaded = Vehicle(kAmbulance, 2, 2);
    EVehicle* empty = Vehicle(kAmbulance, 2, 2);
    ASSERT_TRUE(loaded->AddTransported(Person(kit::Vector(900, 0, 0))));
    EPerson* patient = nullptr;
    EPerson* pair = ParamedicPairWithPatient(&patient);
    Enter(*pair, *ambulance);

    EXPECT_EQ(RunEnter(*pair), kActionDone);
    EXPECT_EQ(ambulance->mTransportPlaces[0], patient->GetId());
    EXPECT_TRUE(ambulance->HasAction("EActionReturnToBase"));
    EXPECT_TRUE(loaded->HasAction("EActionReturnToBase"));
    // An ambulance without a patient is left where it is; the rule covers loaded ones.
    EXPECT_FALSE(empty->HasAction("EActionReturnToBase"));
    EXPECT_EQ(pair->GetPrototypeFileA(), BLString(kEmptyStretcherFile));
}

TEST_F(EnterCarBoardingTest, TheIntensiveCareAmbulanceThatStaysSendsItsOwnerOutAgainInEveryGame)
{
    struct Case
    {
        const char* name;
        bool freeplay;
        int32_t places;
        bool returns;
    };
    // The number of places decides whether the one patient fills the vehicle: 1 is full, 2 leaves
    // room. Full in the campaign is the one combination that drives home; in the other three the
    // owner gets out again.
    const Case cases[] = {
        {"campaign, room left", false, 2, false},
        {"campaign, full", false, 1, true},
        {"freeplay, room left", true, 2, false},
        // freeplay knows no return: the owner goes out again all the same
        {"freeplay, full", true, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mGame->SetFreeplay(c.freeplay);
        // Four outside keeps the last-patient rule out of play, so the outcome depends on free
        // places and game mode.
        mBoardingMission->SetCounter("Injured Persons NotInCar", 4);
        EVehicle* ambulance = Vehicle(kIntensiveCare, 2, c.places);
        EPerson* patient = nullptr;
        // the doctor's team boards itself ("Lift")
        EPerson* pair = ParamedicPairWithPatient(&patient, {"Lift"});
        Enter(*pair, *ambulance);
        int32_t result = kActionRunning;
        // Ticks just as long as entering heads the list, so the leave action queued behind it is
        // still unrun when it is examined below.
        while (pair->GetCurrentAction() != nullptr && pair->GetCurrentAction()->IsClass("EActionEnterCar") &&
               result == kActionRunning)
            result = Step(*pair);
        EXPECT_EQ(result, kActionDone);
        // the second entry door, with the hydraulic sound
        EXPECT_TRUE(mConsole->Has(DoorLine(2).c_str()));
        EXPECT_EQ(ambulance->mTransportPlaces[0], patient->GetId());
        // The pair does take a seat before it is sent out again; the leave action starts from
        // inside.
        EXPECT_EQ(ambulance->GetSeatIndex(pair), 0);
        EXPECT_EQ(ambulance->HasAction("EActionReturnToBase"), c.returns);
        if (c.returns)
        {
            // When the ambulance drives home the owner stays aboard with nothing queued, so the
            // checks on leaving don't apply.
            EXPECT_FALSE(pair->HasActions());
            continue;
        }
        ASSERT_EQ(Classes(*pair), std::vector<std::string>{"EActionLeaveCar"});
        // out of this ambulance at its entry point itself
        const auto* leave = dynamic_cast<const EActionLeaveCar*>(pair->GetCurrentAction());
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetVehicleId(), ambulance->GetId());
        // Row and slot of -1 mean no particular place was asked for on the way out.
        EXPECT_EQ(leave->GetRow(), -1);
        EXPECT_EQ(leave->GetSlot(), -1);
        mConsole->Forget();
    }
}

// ---- Prisoners and decontamination ----

TEST_F(EnterCarBoardingTest, APolicemanPutsHisPrisonerIntoATransportPlaceAndTakesASeat)
{
    EVehicle* van = Vehicle(kPoliceGTW, 2, 1);
    EPerson* police = Person(Vector(100, 0, 0), {"PutInCar"});
    EPerson* prisoner = Person(Vector(100, 50, 0));
    prisoner->SetRole(kPersonRoleGangster);
    // Sets both ends of the link, the leader's id of the prisoner and the prisoner's carrier; the
    // checks below expect both to be -1 afterwards.
    Lead(*police, *prisoner);
    mScene->AddToSelection(police, true);
    Enter(*police, *van);
    // Taken before the first tick, because the door sound is played within it.
    const int32_t sounds = Sounds();

    EXPECT_EQ(Step(*police), kActionRunning);
    // the hydraulic door at once, and no door sound at the end
    EXPECT_EQ(Sounds(), sounds + 1);
    EXPECT_EQ(RunEnter(*police), kActionDone);
    // Same count as after the first tick, so the rest of the boarding added no sound.
    EXPECT_EQ(Sounds(), sounds + 1);

    EXPECT_EQ(van->mTransportPlaces[0], prisoner->GetId());
    EXPECT_EQ(prisoner->mCarrierPersonId, -1);
    EXPECT_EQ(police->mLinkedPersonId, -1);
    EXPECT_EQ(van->GetSeatIndex(police), 0);
    EXPECT_EQ(police->GetContainer(), van);
    EXPECT_TRUE(police->IsHidden());
    // the vehicle takes the policeman's place in the selection
    ASSERT_EQ(mScene->GetSelection().size(), 1u);
    EXPECT_EQ(mScene->GetSelection().front(), van);
}

TEST_F(EnterCarBoardingTest, ADogHandlerBoardsAfterHisDogButAPlainLeaderStaysOutside)
{
    struct Case
    {
        const char* name;
        const char* command;
        bool leaderBoards;
    };
    // The led person goes into the transport place in each row; what differs is whether the
    // leader's command lets him follow. "SendDog" and "PutInCar" do, "Heal" doesn't.
    const Case cases[] = {
        {"dog handler", "SendDog", true},
        {"police officer", "PutInCar", true},
        {"anyone else", "Heal", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EVehicle* vehicle = Vehicle(23, 2, 1);
        EPerson* leader = Person(Vector(100, 0, 0), {c.command});
        EPerson* led = Person(Vector(100, 40, 0));
        Lead(*leader, *led);
        Enter(*leader, *vehicle);
        EXPECT_EQ(RunEnter(*leader), kActionDone);
        EXPECT_EQ(vehicle->mTransportPlaces[0], led->GetId());
        // -1 is the answer for somebody without a seat, here the leader who stays outside.
        EXPECT_EQ(vehicle->GetSeatIndex(leader), c.leaderBoards ? 0 : -1);
        EXPECT_EQ(leader->IsHidden(), c.leaderBoards);
    }
}

TEST_F(EnterCarBoardingTest, AFireFighterBringingAContaminatedPersonGoesThroughDecontaminationToo)
{
    EVehicle* unit = Vehicle(kDecontamination, 2, 4);
    // "PutInCar" would give him a seat in another vehicle, as for the police officer above. Here
    // the contaminated company sends him into a transport place instead.
    EPerson* fighter = Person(Vector(100, 0, 0), {"PutInCar", "Extinguish"});
    EPerson* victim = Person(Vector(100, 50, 0));
    victim->SetRole(kPersonRoleCivilian);
    victim->Contaminate(kContaminationChemical);
    Lead(*fighter, *victim);
    Enter(*fighter, *unit);

    EXPECT_EQ(RunEnter(*fighter), kActionDone);
    EXPECT_TRUE(mConsole->Has(DoorLine(3).c_str()));
    EXPECT_EQ(unit->mTransportPlaces[0], victim->GetId());
    EXPECT_EQ(unit->mTransportPlaces[1], fighter->GetId());
    // Two seats were free, so staying at zero passengers shows the fighter's place was chosen and
    // not forced by lack of room.
    EXPECT_EQ(unit->GetNumPassengers(), 0);
    const auto* equipment = static_cast<const EVFDecontamination*>(unit->GetEquipment());
    EXPECT_EQ(equipment->mDeployed, 1);
}

// ---- Room, distance and doors ----

TEST_F(EnterCarBoardingTest, RoomIsCheckedByVehicleTypeBeforeAnythingOpens)
{
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t seats;
        int32_t places;
        bool leads;
        bool contaminated;
        bool enters;
    };
    // Seats and places are counted apart. A plain person needs a seat and a led one a place. In
    // decontamination a leader and his company both need places, so 1 place fails even with 2
    // seats. Types 302 and 410 look at places alone: 4 seats without a place fail, 0 seats with 1
    // place pass.
    const Case cases[] = {
        {"seats full, places free", kAmbulance, 0, 3, false, false, false},
        {"a seat free", kAmbulance, 1, 0, false, false, true},
        {"led person, no place", kPoliceGTW, 2, 0, true, false, false},
        {"drone carrier without a place", 302, 4, 0, false, false, false},
        {"drone carrier with a place", 410, 0, 1, false, false, true},
        {"decontamination: leader needs two places", kDecontamination, 2, 1, true, false, false},
        {"decontamination: clean person needs a seat", kDecontamination, 0, 4, false, false, false},
        {"decontamination: contaminated person needs a place", kDecontamination, 2, 0, false, true, false},
        {"decontamination: contaminated person with a place", kDecontamination, 0, 1, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EVehicle* vehicle = Vehicle(c.type, c.seats, c.places);
        EPerson* person = Person(Vector(100, 0, 0), {"PutInCar"});
        if (c.leads)
            Lead(*person, *Person(Vector(100, 40, 0)));
        if (c.contaminated)
            person->Contaminate(kContaminationAtomic);
        Enter(*person, *vehicle);
        // A single tick is enough, since a lack of room has to show on the first update, before a
        // door is moved.
        EXPECT_EQ(Step(*person), c.enters ? kActionRunning : kActionFailed);
        if (!c.enters)
        {
            // The list drops the failed action by itself, so the person is free for new orders at
            // once.
            EXPECT_FALSE(person->HasActions());
        }
    }
}

TEST_F(EnterCarBoardingTest, TheGapIsCheckedOnceWithALine)
{
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 0);
    EPerson* far = Person(Vector(400, 0, 0));
    // Measured by the game's own distance rather than taken as 400, because the console line below
    // quotes this value to one decimal.
    const float gap = far->GetDistance(ambulance);
    ASSERT_GT(gap, EActionEnterCar::kMaxDistance);
    Enter(*far, *ambulance);
    EXPECT_EQ(Step(*far), kActionFailed);
    char line[64];
    std::snprintf(line, sizeof(line), "Too far: %.1f (max 150.0)", static_cast<double>(gap));
    EXPECT_TRUE(mConsole->Has(line)) << line;

    // once passed, walking away does not matter any more
    EPerson* near = Person(Vector(100, 0, 0));
    EActionEnterCar* enter = Enter(*near, *ambulance);
    EXPECT_EQ(Step(*near), kActionRunning);
    EXPECT_FALSE(enter->IsDistanceCheckDue());
    // Now 900 away, six times the limit, but the check was used up on the first tick and boarding
    // goes on.
    near->SetTransformRaw(Vector(900, 0, 0), kit::Matrix3());
    EXPECT_EQ(Step(*near), kActionRunning);
}

TEST_F(EnterCarBoardingTest, TheDoorTypeFollowsTheOrderedRules)
{
    struct Case
    {
        const char* name;
        int32_t type;
        bool paramedic;
        bool carries;
        bool leads;
        bool contaminated;
        int32_t door;
    };
    // Door 2 is the default and 3 the exception. A paramedic gets 3, except at type 22 and at the
    // intensive-care ambulance, where it is 2. Carrying or being contaminated gives 3, while
    // leading does so at decontamination but not at the police van. Type 102 gives 3 to a plain
    // person too.
    const Case cases[] = {
        {"plain person", kAmbulance, false, false, false, false, 2},
        {"paramedic", kAmbulance, true, false, false, false, 3},
        {"paramedic at the rescue helicopter", 22, true, false, false, false, 2},
        {"carrying someone", kPoliceGTW, false, true, false, false, 3},
        {"leading someone into decontamination", kDecontamination, false, false, true, false, 3},
        {"leading someone elsewhere", kPoliceGTW, false, false, true, false, 2},
        {"contaminated", kAmbulance, false, false, false, true, 3},
        {"paramedic at the intensive-care ambulance", kIntensiveCare, true, false, false, false, 2},
        {"anyone at the technical helicopter", 102, false, false, false, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this a line from an earlier row with the same door type would satisfy the check.
        mConsole->Forget();
        EVehicle* vehicle = Vehicle(c.type, 2, 4);
        EPerson* person = Person(Vector(100, 0, 0));
        person->GetRole()->mIsParamedic = c.paramedic ? 1 : 0;
        if (c.carries)
            Carry(*person, *Person(Vector(100, 0, 0)));
        if (c.leads)
            Lead(*person, *Person(Vector(100, 40, 0)));
        if (c.contaminated)
            person->Contaminate(kContaminationBiological);
        EActionEnterCar* enter = Enter(*person, *vehicle);
        EXPECT_EQ(Step(*person), kActionRunning);
        EXPECT_EQ(enter->GetDoorType(), c.door);
        EXPECT_TRUE(mConsole->Has(DoorLine(c.door).c_str()));
    }
}

TEST_F(EnterCarBoardingTest, AHealerTakesTheNearerOfTheTwoEntryPoints)
{
    // without door parts both entry points are the vehicle's own answer:
    // equal distances take the rear door
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 0);
    EPerson* doctor = Person(Vector(100, 0, 0), {"Heal"});
    EActionEnterCar* enter = Enter(*doctor, *ambulance);
    EXPECT_EQ(Step(*doctor), kActionRunning);
    // A plain person at the same kind of ambulance gets door 2, so the 3 here comes from the
    // comparison of the two entry points that "Heal" brings in.
    EXPECT_EQ(enter->GetDoorType(), 3);
}

TEST_F(EnterCarBoardingTest, AbortingClosesOnlyADoorThatIsOpening)
{
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));

    // state 0: nothing
    {
        // Built and initialised outside a list, so that Update and Stop can be called at an exact
        // state and nothing else ticks the action.
        EActionEnterCar enter;
        ASSERT_TRUE(enter.Init(person, ambulance));
        enter.Stop(true);
        EXPECT_FALSE(mConsole->Has(DoorLine(2).c_str()));
    }
    // state 1: the door closes again
    {
        EActionEnterCar enter;
        ASSERT_TRUE(enter.Init(person, ambulance));
        EXPECT_EQ(enter.Update(), kActionRunning);
        ASSERT_EQ(enter.GetState(), EActionEnterCar::kDoorOpening);
        ASSERT_TRUE(mConsole->Has(DoorLine(2).c_str()));
        // Opening has just written the same line that closing would write; forgetting it leaves
        // Stop as the sole source of the next one.
        mConsole->Forget();
        enter.Stop(true);
        EXPECT_TRUE(mConsole->Has(DoorLine(2).c_str()));
        EXPECT_EQ(ambulance->GetNumPassengers(), 0);
    }
    // state 2: the door is closing already
    {
        EPerson* other = Person(Vector(100, 0, 0));
        EActionEnterCar enter;
        ASSERT_TRUE(enter.Init(other, ambulance));
        // Ticks until the closing state is reached, with 100 as a bound so that an action stuck in
        // opening fails the assertion instead of looping on.
        for (int32_t tick = 0; tick < 100 && enter.GetState() != EActionEnterCar::kDoorClosing; ++tick)
            EXPECT_EQ(enter.Update(), kActionRunning);
        ASSERT_EQ(enter.GetState(), EActionEnterCar::kDoorClosing);
        mConsole->Forget();
        enter.Stop(true);
        // No new line: the door was already on its way shut, and Stop must not start it a second
        // time.
        EXPECT_FALSE(mConsole->Has(DoorLine(2).c_str()));
    }
    // through the list: the abort reaches the action
    EPerson* listed = Person(Vector(100, 0, 0));
    Enter(*listed, *ambulance);
    EXPECT_EQ(Step(*listed), kActionRunning);
    mConsole->Forget();
    // Clearing the list has to stop the running action first, which the returning door line
    // proves.
    listed->ClearActions();
    EXPECT_TRUE(mConsole->Has(DoorLine(2).c_str()));
}

TEST_F(EnterCarBoardingTest, TheActionCannotBeInterruptedAndRefusesWhatIsNoVehicle)
{
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    EPerson* other = Person(Vector(100, 0, 0));
    // Refused at the push, before anything is queued: a null target, a target that is a person,
    // and, further down, a vehicle as owner. That is why the person's list is still empty
    // afterwards.
    EXPECT_EQ(person->PushAction<EActionEnterCar>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(person->PushAction<EActionEnterCar>(0, other), nullptr);
    // a vehicle cannot board
    EXPECT_EQ(ambulance->PushAction<EActionEnterCar>(0, ambulance), nullptr);
    EXPECT_FALSE(person->HasActions());

    EActionEnterCar* enter = person->PushAction<EActionEnterCar>(0, ambulance);
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(enter->IsInterruptible());
    EXPECT_EQ(enter->GetVehicleId(), ambulance->GetId());
    // Refused as well, and the count of 1 shows that the action already queued is left alone.
    EXPECT_EQ(person->PushAction<EActionEnterCar>(4, ambulance), nullptr);
    EXPECT_EQ(person->GetActionCount(), 1);

    // pushed by name, as the civil traffic does
    EAction* named = ActionPush::PushByName(*other, 0, "EActionEnterCar",
                                            [ambulance](EAction& action, EGenericObject* owner)
                                            { return action.InitWithObject(owner, ambulance, 0, 0); });
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(static_cast<EActionEnterCar*>(named)->GetVehicleId(), ambulance->GetId());

    // a vehicle gone or wrecked fails the next tick
    ambulance->mDestroyed = 1;
    EXPECT_EQ(Step(*person), kActionFailed);

    EActionInfo info;
    // This action has not had a tick yet, so owner and target must come from its initialisation
    // alone.
    named->GetInfo(&info);
    EXPECT_EQ(info.mOwner, other);
    EXPECT_EQ(info.GetObjectId(0), ambulance->GetId());
}

// Needs no scene or fixture, because the name is worked out by a static function from the path
// alone.
TEST(EnterCarPrototypeTest, APairGoesBackToThePrototypeWithoutItsPatient)
{
    struct Case
    {
        const char16_t* file;
        const char16_t* expected;
    };
    // The word "injured" is found whatever its case, and the rest of the name keeps its own:
    // "ParamedicsINJURED" becomes "Paramedics". A name without the word comes back unchanged, and
    // one made up of nothing else keeps just its extension.
    const Case cases[] = {
        {u"mod:Prototypes/Persons/Ambulance/paramedicsinjured.k7p",
         u"mod:Prototypes/Persons/Ambulance/paramedics.k7p"},
        {u"mod:Prototypes/Persons/Ambulance/ParamedicsINJURED.k7p",
         u"mod:Prototypes/Persons/Ambulance/Paramedics.k7p"},
        {u"mod:Prototypes/Persons/Ambulance/paramedics.k7p",
         u"mod:Prototypes/Persons/Ambulance/paramedics.k7p"},
        // the device is not doubled when there is no directory
        {u"mod:teaminjured.k7p", u"mod:team.k7p"},
        {u"injured.k7p", u".k7p"},
        {u"", u""},
    };
    for (const Case& c : cases)
    {
        const BLWString got = EActionEnterCar::PrototypeWithoutPatient(BLWString(c.file));
        EXPECT_TRUE(got == BLWString(c.expected)) << BLString(got).GetText();
    }
}

// ---- Saved state ----

TEST_F(EnterCarBoardingTest, ALoadedActionGoesOnWhereItWasAndCutRecordsAreRefused)
{
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    EActionEnterCar* enter = Enter(*person, *ambulance);
    EXPECT_EQ(Step(*person), kActionRunning);
    // A second tick leaves the door still opening, so the record is taken in the middle of that
    // state with its timer running.
    EXPECT_EQ(Step(*person), kActionRunning);
    ASSERT_EQ(enter->GetState(), EActionEnterCar::kDoorOpening);

    const std::string bytes = SaveRecordOf(*enter);
    // The part of the record this action adds at the end, in order: vehicle id, state 1 (door
    // opening), timer, two bytes, door type 2 and a string. What precedes it is not compared.
    const std::string tail =
        RecordBytes().Int(ambulance->GetId()).Int(1).Float(enter->GetTimer()).Byte(0).Byte(0).Int(2).Str();
    // Keeps the subtraction below from wrapping around, as both sizes are unsigned.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionEnterCar");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->GetTypeId(), 39);
    auto* loaded = static_cast<EActionEnterCar*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(loaded->GetVehicleId(), ambulance->GetId());
    EXPECT_EQ(loaded->GetState(), EActionEnterCar::kDoorOpening);
    EXPECT_FLOAT_EQ(loaded->GetTimer(), enter->GetTimer());
    EXPECT_FALSE(loaded->IsDistanceCheckDue());
    EXPECT_EQ(loaded->GetDoorType(), 2);
    // Writing the loaded action again must give identical bytes, which also covers fields that
    // have no getter checked here.
    EXPECT_EQ(SaveRecordOf(*loaded), bytes);

    // the loaded action finishes the boarding
    person->ClearActions();
    person->GetActionList().Insert(0, loaded);
    // At 900 a renewed distance check would fail, so finishing from here proves that the record
    // kept the check as done.
    person->SetTransformRaw(Vector(900, 0, 0), kit::Matrix3());
    int32_t result = kActionRunning;
    EXPECT_GT(RunToEnd(*person, result), 0);
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(ambulance->GetSeatIndex(person), 0);

    // Cuts from the start of this action's own part up to one byte short of the whole, so a break
    // inside each of its fields is tried.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionEnterCar cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        // After a refusal the action has to look like a new one, with no half-read values: id 0,
        // first state, distance check still due, door 2.
        EXPECT_EQ(cut.GetVehicleId(), 0);
        EXPECT_EQ(cut.GetState(), EActionEnterCar::kOpenDoor);
        EXPECT_TRUE(cut.IsDistanceCheckDue());
        EXPECT_EQ(cut.GetDoorType(), 2);
    }
}

} // namespace
