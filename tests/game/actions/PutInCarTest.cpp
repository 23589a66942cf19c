// Loading persons into a vehicle: the checks of every update, the door
// types and times, who is loaded (the carried person, the led person, the
// owner at the decontamination unit), the refusal of a load that does not
// fit, the prototype without the patient, the vehicles sent home by the
// mission's counters, and the saved record.

#include "EnterCarFixture.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutInCar.h"
#include "game/objects/ObjectHooks.h"

#include <string>
#include <vector>

#include <functional>

namespace
{

using entercartest::EnterCarTest;
using kit::Vector;

// Takes the loading action through its states, from the door opening to the load and the closing,
// one tick of 1/20 s at a time. Each test sets up a vehicle type, an owner and the persons the
// owner carries or leads, then steps the owner until the action ends or is refused. The vehicle
// type selects the door, its time and its sounds, and also who goes in. Mission counters decide
// whether vehicles drive home afterwards, so the tests set them before loading starts.
constexpr int32_t kDecontamination = 5;
constexpr int32_t kPoliceSW = 14;
constexpr int32_t kIntensiveCare = 20;
constexpr int32_t kAmbulance = 24;
constexpr int32_t kPoliceGTW = 300;

// The pair on the first prototype carries a patient; after the loading it has to be on the second
// one.
constexpr const char* kTeamFile = "mod:Prototypes/Persons/Ambulance/paramedicsinjured.k7p";
constexpr const char* kEmptyStretcherFile = "mod:Prototypes/Persons/Ambulance/paramedics.k7p";

// The console line is how the tests see which door was asked for, so this text must match the
// message of the action.
std::string DoorLine(int32_t doorType)
{
    return "?no door found for animation with door-type " + std::to_string(doorType);
}

class PutInCarTest : public EnterCarTest
{
protected:
    // An injured civilian, the kind of person the tests have the owner carry.
    EPerson* Patient(const Vector& at)
    {
        EPerson* patient = Person(at);
        patient->SetRole(kPersonRoleCivilian);
        patient->mLifeState = kPersonInjured;
        return patient;
    }
    EPerson* Gangster(const Vector& at)
    {
        EPerson* gangster = Person(at);
        gangster->SetRole(kPersonRoleGangster);
        return gangster;
    }
    EActionPutInCar* PutIn(EPerson& owner, EVehicle& vehicle)
    {
        EActionPutInCar* action =
            owner.PushAction<EActionPutInCar>(0, static_cast<EGenericObject*>(&vehicle));
        EXPECT_NE(action, nullptr);
        return action;
    }
    // Steps until the action has left the state; the ticks it took.
    static int32_t TicksIn(EPerson& owner, const EActionPutInCar& action, int32_t state)
    {
        int32_t ticks = 0;
        // The cap of 200 ticks is 10 seconds, far beyond the longest door time tested (1.1 s), so
        // a stuck state fails instead of looping forever.
        while (action.GetState() == state && ticks < 200)
        {
            EXPECT_EQ(Step(owner), kActionRunning);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(PutInCarTest, TheDoorTypeTimeAndSoundsFollowTheVehicle)
{
    struct Case
    {
        const char* name;
        int32_t type;
        bool paramedic;
        bool prisoner;
        // The door follows from the vehicle type: intensive care and police van use 2, ambulance
        // and prisoner transporter use 3.
        int32_t door;
        // seconds until the door is open
        float openTime;
        // One sound as the door starts to open; closeSound stands for one as it shuts. Each row
        // has exactly one of the two.
        bool hydraulic;
        bool closeSound;
    };
    const Case cases[] = {
        {"intensive care, paramedic", kIntensiveCare, true, false, 2, 1.1f, true, false},
        {"ambulance, paramedic", kAmbulance, true, false, 3, 0.6f, false, true},
        {"prisoner transporter", kPoliceGTW, false, true, 3, 0.6f, true, false},
        {"police van, prisoner", kPoliceSW, false, true, 2, 0.6f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two rows share each door type, so a line left over from an earlier case would satisfy
        // the check below.
        mConsole->Forget();
        EVehicle* vehicle = Vehicle(c.type, 2, 3);
        EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
        if (c.paramedic)
            owner->GetRole()->mIsParamedic = 1;
        // A prisoner is led and a patient is carried, which are two separate links on the owner.
        EPerson* brought = c.prisoner ? Gangster(Vector(100, 50, 0)) : Patient(Vector(100, 0, 0));
        if (c.prisoner)
            Lead(*owner, *brought);
        else
            Carry(*owner, *brought);
        EActionPutInCar* action = PutIn(*owner, *vehicle);
        // Taken just before the first update, so that only sounds made by the action itself are
        // counted.
        const int32_t sounds = Sounds();
        EXPECT_EQ(Step(*owner), kActionRunning);
        EXPECT_EQ(action->GetDoorType(), c.door);
        EXPECT_TRUE(mConsole->Has(DoorLine(c.door).c_str()));
        EXPECT_EQ(Sounds(), sounds + (c.hydraulic ? 1 : 0));
        // the door is open once the time is exceeded, within a tick of 1/20 s
        const float opened =
            static_cast<float>(TicksIn(*owner, *action, EActionPutInCar::kDoorOpening)) * 0.05f;
        // For 0.6 s, 12 ticks make exactly 0.60 and 13 make 0.65. Whether the 12th already exceeds
        // the limit depends on rounding, so the bounds of 0.599 and 0.651 accept both.
        EXPECT_GT(opened, c.openTime - 0.001f);
        EXPECT_LE(opened, c.openTime + 0.051f);
        int32_t result = kActionRunning;
        RunToEnd(*owner, result);
        EXPECT_EQ(result, kActionDone);
        // The count covers the whole run, so it also shows that no further sound is played between
        // opening and closing.
        EXPECT_EQ(Sounds(), sounds + (c.hydraulic ? 1 : 0) + (c.closeSound ? 1 : 0));
        EXPECT_EQ(vehicle->mTransportPlaces[0], brought->GetId());
    }
}

TEST_F(PutInCarTest, APatientTakesOnePlaceAndTheCarrierStaysOutside)
{
    EVehicle* ambulance = Vehicle(kAmbulance, 2, 3);
    EPerson* patient = Patient(Vector(100, 0, 0));
    EPersonPrototype* team =
        PersonPrototype(kTeamFile, u"paramedicsinjured", kPersonRoleSquad, {"paramedicget"});
    // Registered although the result is not used: the pair changes to this prototype once its
    // patient is in the vehicle.
    PersonPrototype(kEmptyStretcherFile, u"paramedics", kPersonRoleSquad, {"paramedicget"});
    EPerson* pair = Person(Vector(100, 0, 0), {}, team);
    Carry(*pair, *patient);
    // Selected beforehand, so that the check below shows loading takes the patient out of the
    // selection.
    mScene->AddToSelection(patient, false);
    std::vector<EGenericObject*> refreshed;
    // The hooks are global and these capture locals of the test, so they are reset right after the
    // run. Naming the pair as the object on display is what makes the action refresh it.
    GetObjectHooks().getInfoObject = [pair] { return pair; };
    GetObjectHooks().setInfoObject = [&refreshed](EGenericObject* object, bool)
    { refreshed.push_back(object); };
    PutIn(*pair, *ambulance);
    int32_t result = kActionRunning;
    RunToEnd(*pair, result);
    GetObjectHooks() = ObjectHooks();
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(ambulance->GetNumTransported(), 1);
    EXPECT_EQ(ambulance->mTransportPlaces[0], patient->GetId());
    EXPECT_EQ(patient->GetContainer(), ambulance);
    EXPECT_EQ(patient->GetCarrierId(), -1);
    EXPECT_FALSE(patient->IsSelected());
    EXPECT_EQ(pair->mCarriedPersonId, -1);
    EXPECT_FALSE(pair->IsHidden());
    EXPECT_EQ(pair->GetVehicle(), nullptr);
    // Exactly one refresh, although the pair loses both its patient and its prototype.
    EXPECT_EQ(refreshed, std::vector<EGenericObject*>{pair});
    // the prototype offers "paramedicget": the pair puts the stretcher away
    EXPECT_EQ(pair->GetPrototypeFileA(), BLString(kEmptyStretcherFile));
}

TEST_F(PutInCarTest, TheDecontaminationUnitTakesTheLedPersonAndTheOwner)
{
    EVehicle* unit = Vehicle(kDecontamination, 2, 3);
    EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
    EPerson* led = Person(Vector(100, 50, 0));
    led->SetRole(kPersonRoleCivilian);
    Lead(*owner, *led);
    EActionPutInCar* action = PutIn(*owner, *unit);
    int32_t result = kActionRunning;
    EXPECT_EQ(Step(*owner), kActionRunning);
    // This type uses door 3 without a paramedic or a prisoner being involved.
    EXPECT_EQ(action->GetDoorType(), 3);
    // the owner inside is no longer checked for its gap to the unit
    RunToEnd(*owner, result);
    EXPECT_EQ(result, kActionDone);
    EXPECT_FALSE(mConsole->Has("Too far"));
    EXPECT_EQ(unit->GetNumTransported(), 2);
    // The led person takes the first place and the owner the second, so this unit needs two places
    // where other vehicles need one.
    EXPECT_EQ(unit->mTransportPlaces[0], led->GetId());
    EXPECT_EQ(unit->mTransportPlaces[1], owner->GetId());
    EXPECT_TRUE(owner->IsHidden());
}

TEST_F(PutInCarTest, ALoadThatDoesNotFitIsRefusedWithNobodyMoved)
{
    // one place left, a patient carried and a person led
    EVehicle* van = Vehicle(kAmbulance, 2, 2);
    EPerson* earlier = Patient(Vector(0, 0, 0));
    // Two places with one taken leave one free. That passes the check for a free place on each
    // update, so the door opens and only the load itself finds that two persons need room.
    ASSERT_TRUE(van->AddTransported(earlier));
    EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
    EPerson* patient = Patient(Vector(100, 0, 0));
    EPerson* led = Person(Vector(100, 50, 0));
    led->SetRole(kPersonRoleCivilian);
    Carry(*owner, *patient);
    Lead(*owner, *led);
    EActionPutInCar* action = PutIn(*owner, *van);
    // Stops right before the loading update, so that the refusal can be pinned to that single
    // step.
    while (action->GetState() != EActionPutInCar::kLoad)
        ASSERT_EQ(Step(*owner), kActionRunning);
    // The room is counted for the whole load before anyone is moved. Loading one by one would put
    // the patient inside and leave the led person out, with half of the links undone.
    EXPECT_EQ(Step(*owner), kActionFailed);
    EXPECT_EQ(van->GetNumTransported(), 1);
    EXPECT_EQ(owner->mCarriedPersonId, patient->GetId());
    EXPECT_EQ(owner->mLinkedPersonId, led->GetId());
    EXPECT_EQ(patient->GetCarrierId(), owner->GetId());
    EXPECT_NE(patient->GetContainer(), van);
    EXPECT_NE(led->GetContainer(), van);
    EXPECT_FALSE(patient->IsHidden());
    EXPECT_FALSE(led->IsHidden());
}

TEST_F(PutInCarTest, EveryUpdateChecksTheVehicleTheGapAndContamination)
{
    struct Case
    {
        const char* name;
        // Applied after a first update that succeeded, which shows the conditions are checked
        // again and not only at the start.
        std::function<void(EVehicle&, EPerson& owner, EPerson& patient)> change;
        // Only the gap is reported on the console; the other refusals are silent about it.
        bool tooFar;
    };
    const Case cases[] = {
        {"vehicle a wreck", [](EVehicle& v, EPerson&, EPerson&) { v.mDestroyed = 1; }, false},
        {"no place left", [](EVehicle& v, EPerson&, EPerson&) { v.SetNumTransportPlaces(0, true); }, false},
        {"owner moved away",
         [](EVehicle&, EPerson& o, EPerson&) { o.SetTransformRaw(Vector(400, 0, 0), o.GetRotation()); },
         true},
        {"owner contaminated", [](EVehicle&, EPerson& o, EPerson&) { o.mContaminated[0] = 1; }, false},
        {"patient contaminated", [](EVehicle&, EPerson&, EPerson& p) { p.mContaminated[1] = 1; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConsole->Forget();
        EVehicle* vehicle = Vehicle(kAmbulance, 2, 3);
        EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
        EPerson* patient = Patient(Vector(100, 0, 0));
        Carry(*owner, *patient);
        PutIn(*owner, *vehicle);
        ASSERT_EQ(Step(*owner), kActionRunning);
        c.change(*vehicle, *owner, *patient);
        // Measured after the change and before the update, so it is the same gap the action sees.
        // The message shows it cut to a whole number.
        const float gap = owner->GetDistance(vehicle);
        EXPECT_EQ(Step(*owner), kActionFailed);
        const std::string line = "Too far: " + std::to_string(static_cast<int32_t>(gap)) + " (max 100)";
        EXPECT_EQ(mConsole->Has(line), c.tooFar) << line;
        EXPECT_EQ(vehicle->GetNumTransported(), 0);
    }
    // within 100 the gap is no reason
    EVehicle* near = Vehicle(kAmbulance, 2, 3);
    EPerson* nearOwner = Person(Vector(100, 0, 0), {"PutInCar"});
    // States the precondition, so that a changed layout fails here and not in the update that
    // follows.
    ASSERT_LE(nearOwner->GetDistance(near), 100.0f);
    PutIn(*nearOwner, *near);
    EXPECT_EQ(Step(*nearOwner), kActionRunning);
    // a gone vehicle
    EVehicle* vehicle = Vehicle(kAmbulance, 2, 3);
    EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
    PutIn(*owner, *vehicle);
    // The action was accepted while the vehicle existed; once it is gone the next update fails.
    mScene->RemoveActor(vehicle);
    EXPECT_EQ(Step(*owner), kActionFailed);
    // only vehicles are loaded into
    EXPECT_EQ(owner->PushAction<EActionPutInCar>(0, static_cast<EGenericObject*>(Person(Vector(0, 0, 0)))),
              nullptr);
}

TEST_F(PutInCarTest, TheLastGangsterInSendsThePrisonerVehiclesHomeOnlyInCampaigns)
{
    struct Case
    {
        const char* name;
        bool freeplay;
        int32_t gameType;
        // Gangsters still at large according to the mission. The rule applies only when this is 0.
        int32_t gangstersOutside;
        // Whether both vans go home: the one just loaded and the one already holding a gangster.
        // They always go or stay together here.
        bool together;
    };
    const Case cases[] = {
        {"campaign, none left", false, 0, 0, true},
        {"campaign, one left", false, 0, 1, false},
        {"freeplay, none left", true, 0, 0, false},
        {"network, none left", false, 3, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mGame->SetFreeplay(c.freeplay);
        mGame->SetGameType(c.gameType);
        // Set by hand, since the counter and not the persons in the scene tells the action how
        // many are left.
        mBoardingMission->SetCounter(EActionPutInCar::kGangsterCounter, c.gangstersOutside);
        // another police van already holds a gangster
        EVehicle* other = Vehicle(kPoliceSW, 2, 3, Vector(2000, 0, 0));
        // This van takes no part in the loading, so only the mission-wide rule can send it home.
        ASSERT_TRUE(other->AddTransported(Gangster(Vector(2000, 0, 0))));
        // Three places for one prisoner: the van is not full, so a return cannot come from the
        // rule for full vehicles.
        EVehicle* van = Vehicle(kPoliceGTW, 2, 3);
        EPerson* police = Person(Vector(100, 0, 0), {"PutInCar"});
        EPerson* prisoner = Gangster(Vector(100, 50, 0));
        Lead(*police, *prisoner);
        PutIn(*police, *van);
        int32_t result = kActionRunning;
        RunToEnd(*police, result);
        EXPECT_EQ(result, kActionDone);
        EXPECT_EQ(van->mTransportPlaces[0], prisoner->GetId());
        EXPECT_EQ(police->mLinkedPersonId, -1);
        EXPECT_EQ(van->HasAction("EActionReturnToBase"), c.together);
        EXPECT_EQ(other->HasAction("EActionReturnToBase"), c.together);
        // Both vans are taken out so that neither is found again by the rule in the next case.
        mScene->RemoveActor(other);
        mScene->RemoveActor(van);
    }
    // The last row leaves a network game type behind, so the campaign settings are put back.
    mGame->SetFreeplay(false);
    mGame->SetGameType(0);
}

TEST_F(PutInCarTest, AFullVehicleDrivesHomeByItselfOutsideTheMissionsRule)
{
    struct Case
    {
        const char* name;
        int32_t type;
        // One patient is loaded, so 1 means the vehicle is full afterwards and 2 means it has
        // room.
        int32_t places;
        // At 0 the ambulance leaves even with a place free, as nobody is left to fetch; at 2 it
        // leaves only when full.
        int32_t injuredOutside;
        bool returns;
    };
    // Types 12 and 23 stay although they are full. The police van carries a patient here, so the
    // rule for gangsters does not apply and being full is enough.
    const Case cases[] = {
        {"ambulance full", kAmbulance, 1, 2, true},
        {"ambulance room left", kAmbulance, 2, 2, false},
        {"ambulance, last patient", kAmbulance, 2, 0, true},
        {"fire boat full", 12, 1, 2, false},
        {"rescue dog vehicle full", 23, 1, 2, false},
        {"police van full, no gangster aboard", kPoliceSW, 1, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mBoardingMission->SetCounter(EActionEnterCar::kInjuredCounter, c.injuredOutside);
        EVehicle* vehicle = Vehicle(c.type, 2, c.places);
        EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
        EPerson* patient = Patient(Vector(100, 0, 0));
        Carry(*owner, *patient);
        PutIn(*owner, *vehicle);
        int32_t result = kActionRunning;
        RunToEnd(*owner, result);
        EXPECT_EQ(result, kActionDone);
        EXPECT_EQ(vehicle->HasAction("EActionReturnToBase"), c.returns);
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(PutInCarTest, TheRecordRoundTripsAndRefusesDamage)
{
    EVehicle* vehicle = Vehicle(kIntensiveCare, 2, 3);
    EPerson* owner = Person(Vector(100, 0, 0), {"PutInCar"});
    Carry(*owner, *Patient(Vector(100, 0, 0)));
    EActionPutInCar* action = PutIn(*owner, *vehicle);
    // The door of this type needs 1.1 s, so three ticks (0.15 s) leave the action in the middle of
    // opening, with its timer running.
    for (int32_t k = 0; k < 3; ++k)
        ASSERT_EQ(Step(*owner), kActionRunning);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), vehicle->GetId());
    const std::string saved = SaveRecordOf(*action);
    EActionPutInCar loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, saved));
    EXPECT_EQ(loaded.GetVehicleId(), vehicle->GetId());
    EXPECT_EQ(loaded.GetState(), action->GetState());
    EXPECT_EQ(loaded.GetTimer(), action->GetTimer());
    EXPECT_EQ(loaded.GetDoorType(), 2);
    // The loaded action was never initialised with an owner, so this one can only come from the
    // record.
    EXPECT_EQ(loaded.GetOwner(), owner);
    EXPECT_EQ(SaveRecordOf(loaded), saved);
    // Each shorter length is tried, from empty to one byte missing, and reading must report
    // failure for all of them.
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        EActionPutInCar damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, saved.substr(0, cut))) << cut;
    }
}

} // namespace
