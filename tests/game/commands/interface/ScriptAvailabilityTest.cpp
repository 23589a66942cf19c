// The availability queries: group tests over the mission's counters,
// vehicle searches and the transport check of the enter-vehicle command.

#include "HandleTestFixture.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ScriptAvailability.h"
#include "game/missions/EMission.h"

#include <string>

namespace
{

using handletest::HandleTest;

// Supplies a mission, squad vehicles and squad persons on top of the handle tests' scene. It
// starts no game by itself; a case calls StartMission when it needs counters, which leaves room to
// ask the queries without a mission.
class ScriptAvailabilityTest : public HandleTest
{
protected:
    // Hands the new mission to the game and returns the same pointer, so a case can set counters
    // on the very object the queries read. The cases use it without deleting it.
    EMission* StartMission()
    {
        QOR::Game* game = StartGame(0);
        auto* mission = new EMission();
        game->SetMission(mission);
        return mission;
    }
    // The function type first: the scene files a vehicle under the squad
    // vehicles when it is added.
    EVehicle* AddSquadVehicle(int32_t type, int32_t seats, int32_t places)
    {
        auto* vehicle = new EVehicle();
        vehicle->SetFunctionType(type);
        Add(vehicle);
        Place(*vehicle, kit::Vector(0.0f, 0.0f, 0.0f), 50.0f, 100.0f);
        // Seats and transport places are separate numbers, and the searches ask for them
        // separately. A vehicle with one seat and no place can serve one kind of request and fail
        // the other.
        vehicle->SetNumSeats(seats, true);
        vehicle->SetNumTransportPlaces(places, true);
        return vehicle;
    }
    // The department and the commands together make the unit class the transport check works with:
    // department 1 with "Extinguish" and "GetShears", for example, is the light-gear firefighter
    // used below. The cast to PersonRoleSquad relies on the person having been added with the
    // squad role.
    EPerson* AddSquad(int32_t department, std::initializer_list<const char*> commands)
    {
        EPerson* person = AddPerson(kPersonRoleSquad, commands);
        static_cast<PersonRoleSquad*>(person->GetRole())->mBehaviour = department;
        return person;
    }
};

TEST_F(ScriptAvailabilityTest, FlagGroupsReadTheirCountersAndOtherBitsReadNone)
{
    EMission* mission = StartMission();
    struct Case
    {
        uint32_t flag;
        const char* group;
        const char* nbGroup;
    };
    // Every listed flag has two counter names. The rows with null expect no group, and 0xC is
    // among them: it contains 0x4, which has a group of its own, so the flag must match as a whole
    // and is not taken apart into bits.
    const Case cases[] = {
        {0x4, "Usable Objects", "Usable nb Objects"},
        {0x2000, "Hidden Objects", "Hidden nb Objects"},
        {0x8000, "Carryable by bulldozer Objects", "Carryable by bulldozer nb Objects"},
        {0x10000, "Objects with fireextinguisher", "nb Objects with fireextinguisher"},
        {0x800000, "Objects with fireaxe", "nb Objects with fireaxe"},
        {0x2, nullptr, nullptr},
        {0x4000, nullptr, nullptr},
        {0x1000000, nullptr, nullptr},
        {0xC, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flag);
        if (c.group == nullptr)
        {
            EXPECT_EQ(script::ObjectsWithFlagGroup(c.flag), nullptr);
            EXPECT_EQ(script::NbObjectsWithFlagGroup(c.flag), nullptr);
            EXPECT_FALSE(script::HasObjectsWithFlag(c.flag));
            continue;
        }
        EXPECT_STREQ(script::ObjectsWithFlagGroup(c.flag), c.group);
        EXPECT_STREQ(script::NbObjectsWithFlagGroup(c.flag), c.nbGroup);
        EXPECT_FALSE(script::HasObjectsWithFlag(c.flag));
        // Raising the first counter turns one query true and leaves the other false, which shows
        // that the two groups are read independently.
        mission->SetCounter(c.group, 1);
        EXPECT_TRUE(script::HasObjectsWithFlag(c.flag));
        EXPECT_FALSE(script::HasNbObjectsWithFlag(c.flag));
        mission->SetCounter(c.nbGroup, 2);
        EXPECT_TRUE(script::HasNbObjectsWithFlag(c.flag));
    }
}

TEST_F(ScriptAvailabilityTest, NamedGroupsNeedACounterAboveZero)
{
    struct Case
    {
        bool (*test)();
        const char* group;
    };
    // Pairs each query with the exact counter name it reads. The spelling is part of the contract:
    // underscores and spaces differ from name to name.
    const Case cases[] = {
        {script::HasFreeTFMB, "Free TFMB"},
        {script::HasEmptyFGRRTRL, "Empty FGRR_TRL"},
        {script::HasCoolableObjects, "Coolable_Objects"},
        {script::HasDrowningPersons, "Drowning"},
        {script::HasFreeDLKs, "Free DLKs"},
        {script::HasPickableAnimal, "PickableAnimal"},
        {script::HasInstalledBarriertape, "Installed Barriertape"},
    };
    // without a mission every group is empty
    for (const Case& c : cases)
        EXPECT_FALSE(c.test()) << c.group;
    // The mission has to start after the first loop, because that loop asks the same queries while
    // there is none.
    EMission* mission = StartMission();
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.test()) << c.group;
        // A negative counter tells a test for "above zero" from a test for "not zero"; the second
        // would answer true here.
        mission->SetCounter(c.group, -1);
        EXPECT_FALSE(c.test()) << c.group;
        mission->SetCounter(c.group, 1);
        EXPECT_TRUE(c.test()) << c.group;
    }

    // This query compares two counters: 3 persons with 3 injured leaves nobody uninjured, 4 with 3
    // leaves one.
    mission->SetCounter("Persons", 3);
    mission->SetCounter("Injured Persons", 3);
    EXPECT_FALSE(script::HasUninjuredPersons());
    mission->SetCounter("Persons", 4);
    EXPECT_TRUE(script::HasUninjuredPersons());
}

TEST_F(ScriptAvailabilityTest, VehicleSearchesSkipHiddenAndWreckedVehiclesAndCountFreePlaces)
{
    // The only vehicle in the scene: type 5 with two seats and one transport place. All
    // expectations below are measured against these numbers.
    EVehicle* ladder = AddSquadVehicle(5, 2, 1);
    struct Case
    {
        const char* what;
        bool (*search)();
        bool expected;
    };
    // The types come first in the arguments, then the seats, then the places. Asking type 5 for 3
    // seats fails against 2, and asking for 2 places fails against 1. In the searches for several
    // types one matching type is enough, whatever its position.
    const Case cases[] = {
        {"type and places", [] { return script::SquadVehicleExists(5, 2, 1); }, true},
        {"one seat too many", [] { return script::SquadVehicleExists(5, 3, 0); }, false},
        {"one place too many", [] { return script::VehicleExists(5, 0, 2); }, false},
        {"other type", [] { return script::VehicleExists(6, 0, 0); }, false},
        {"second of two types", [] { return script::SquadVehicleExists2(7, 5, 1, 1); }, true},
        {"fourth of four types", [] { return script::VehicleExists4(1, 2, 3, 5, 0, 0); }, true},
        {"none of three types", [] { return script::SquadVehicleExists3(1, 2, 3, 0, 0); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.search(), c.expected) << c.what;

    // hidden by the object flag: never found, even with free places
    ladder->SetFlags(0x2000);
    EXPECT_FALSE(script::SquadVehicleExists(5, 0, 0));
    EXPECT_FALSE(script::VehicleExists(5, 0, 0));
    ladder->ClearFlags(0x2000);
    // Found again once the flag is cleared, so the false answer after the next change is due to
    // mDestroyed alone. Asking for zero seats and places keeps capacity out of it.
    EXPECT_TRUE(script::SquadVehicleExists(5, 0, 0));
    ladder->mDestroyed = 1;
    EXPECT_FALSE(script::SquadVehicleExists(5, 0, 0));
}

TEST_F(ScriptAvailabilityTest, PersonsToRescueAreInjuredNonAnimalsOutsideSquadVehicles)
{
    EPerson* injured = AddPerson(kPersonRoleCivilian);
    injured->mLifeState = 1;
    EPerson* stateThree = AddPerson(kPersonRoleCivilian);
    stateThree->mLifeState = 3;
    AddPerson(kPersonRoleCivilian); // healthy
    EPerson* animal = AddPerson(kPersonRoleAnimal);
    animal->mLifeState = 2;
    EPerson* carried = AddPerson(kPersonRoleCivilian);
    carried->mLifeState = 1;
    EVehicle* boat = AddSquadVehicle(12, 2, 2);
    // The carried person must really be in the boat, or the counts below would mean something
    // else.
    ASSERT_TRUE(boat->AddTransported(carried));
    ASSERT_EQ(carried->GetVehicle(), boat);

    // The two are the civilians with life states 1 and 3. The healthy one, the animal and the one
    // in the squad boat are left out. With true as the argument, one of the two drops out as well.
    EXPECT_EQ(script::CountPersonsToRescue(false), 2);
    EXPECT_EQ(script::CountPersonsToRescue(true), 1);
    // Type 102 does not count as a squad vehicle, so its passenger needs rescue after all and the
    // count rises from 2 to 3.
    boat->SetFunctionType(102);
    EXPECT_EQ(script::CountPersonsToRescue(false), 3);
}

TEST_F(ScriptAvailabilityTest, TransportForRefusesNonPersonsAndFollowsTheUnitClass)
{
    // the rescue helicopter shares class 2's row with type 3
    EVehicle* truck = AddSquadVehicle(102, 1, 0);
    const GameObject vehicleUnit(truck);
    // The scene has a free seat at this point, so the refusal comes from the unit being a vehicle.
    EXPECT_FALSE(script::HasTransportFor(&vehicleUnit));
    EXPECT_FALSE(script::HasTransportFor(nullptr));

    // an engineer (class 2) carrying someone with only a vehicle of its
    // row with one free seat: class 2 ignores carried persons
    EPerson* engineer = AddSquad(4, {"Repair", "Use"});
    EPerson* victim = AddPerson(kPersonRoleCivilian);
    engineer->mCarriedPersonId = victim->GetId();
    const GameObject engineerUnit(engineer);
    EXPECT_TRUE(script::HasTransportFor(&engineerUnit));
    // Taking away the single seat turns the answer, which shows that the seat was what satisfied
    // the check before.
    truck->SetNumSeats(0, true);
    EXPECT_FALSE(script::HasTransportFor(&engineerUnit));
}

TEST_F(ScriptAvailabilityTest, TransportForContaminatedSquadsNeedsDecontaminationPlaces)
{
    EPerson* firefighter = AddSquad(1, {"Extinguish"});
    // Contamination changes what is looked for: transport places count from here on, seats do not.
    firefighter->mContaminated[0] = true;
    const GameObject unit(firefighter);
    // a class 5 vehicle with a seat does not help a contaminated person
    AddSquadVehicle(5, 1, 0);
    EXPECT_FALSE(script::HasTransportFor(&unit));
    // The reverse of the vehicle above, with no seat and one place, and it is accepted.
    EVehicle* decon = AddSquadVehicle(5, 0, 1);
    EXPECT_TRUE(script::HasTransportFor(&unit));
    // leading someone needs two places
    EPerson* led = AddPerson(kPersonRoleCivilian);
    // The link raises the need from one place to two. One place is then refused, and the same
    // vehicle passes once it has two.
    firefighter->mLinkedPersonId = led->GetId();
    EXPECT_FALSE(script::HasTransportFor(&unit));
    decon->SetNumTransportPlaces(2, true);
    EXPECT_TRUE(script::HasTransportFor(&unit));
}

TEST_F(ScriptAvailabilityTest, TransportForFireBrigadeClassesFallThroughToLaterVehicles)
{
    struct Case
    {
        const char* what;
        int32_t vehicleType;
        bool expected;
    };
    // a light-gear firefighter (class 3): type 200, then 5, then 6/7/8/11,
    // then 200 again
    const Case cases[] = {
        {"own type", 200, true},      {"class 5's", 5, true},    {"class 6's", 8, true},
        {"water thrower", 18, false}, {"helicopter", 22, false}, {"any with seats", 12, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Vehicles of earlier cases must go, or the type 200 of the first case would satisfy the
        // "water thrower" and "helicopter" cases, which expect no transport.
        mScene->Clear();
        EPerson* firefighter = AddSquad(1, {"Extinguish", "GetShears"});
        AddSquadVehicle(c.vehicleType, 1, 0);
        const GameObject unit(firefighter);
        EXPECT_EQ(script::HasTransportFor(&unit), c.expected);
        // leading someone: class 3 refuses them all, and the type 12 has no
        // place for the led person
        EPerson* led = AddPerson(kPersonRoleCivilian);
        // The link is set after the first question because it changes the answer. Person and
        // vehicle stay the same for both questions, so the led person is the only difference.
        firefighter->mLinkedPersonId = led->GetId();
        EXPECT_FALSE(script::HasTransportFor(&unit));
    }
}

// Needs three things at once: the paramedic is in the selection of the asking unit's owner, is
// marked as paramedic and carries someone. The steps add them one by one, and the answer turns
// true with the last.
TEST_F(ScriptAvailabilityTest, ParamedicCarryingIsLookedForInTheOwnersSelection)
{
    EPerson* paramedic = AddSquad(3, {"Heal"});
    paramedic->GetRole()->mIsParamedic = 1;
    EPerson* doctor = AddSquad(3, {"Heal"});
    // The owner number decides whose selection is searched, and it matches the 0 passed to
    // AddToSelectionOf below.
    doctor->SetOwner(0);
    const GameObject unit(doctor);
    EXPECT_FALSE(script::HasParamedicCarrying(&unit));
    ASSERT_TRUE(mScene->AddToSelectionOf(0, paramedic, false));
    EXPECT_FALSE(script::HasParamedicCarrying(&unit));
    EPerson* victim = AddPerson(kPersonRoleCivilian);
    paramedic->mCarriedPersonId = victim->GetId();
    EXPECT_TRUE(script::HasParamedicCarrying(&unit));
    const GameObject empty;
    EXPECT_FALSE(script::HasParamedicCarrying(&empty));
}

} // namespace
