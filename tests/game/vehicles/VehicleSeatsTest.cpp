// Seats and transport places, the enclosed person and the crew a vehicle
// makes from the unit catalogue.

#include "VehicleSeatsFixture.h"

#include <algorithm>

using seatstest::VehicleSeatsTest;

namespace
{

// Turns persons into their ids so that two lists can be compared in order; the entries must not be
// null.
std::vector<int32_t> IdsOf(const std::vector<EPerson*>& persons)
{
    std::vector<int32_t> ids;
    for (const EPerson* person : persons)
        ids.push_back(person->GetId());
    return ids;
}

// The narrow text may be a null pointer, from which a std::string must not be built, so that case
// becomes an empty string.
std::string N(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

} // namespace

// ---- Seats and transport places

// The common set-up fills a seat count of 0 from the prototype and leaves a
// count that is already set (the vehicle's own value) as it is.
TEST_F(VehicleSeatsTest, ThePrototypeSeatCountFillsOnlyAZeroCount)
{
    EVehiclePrototype* prototype =
        VehiclePrototype("mod:Prototypes/Vehicles/Police/three.k7p", u"Three seats");
    prototype->mPassengerCount = 3;
    EVehicle* vehicle = AddVehicle(prototype);
    EXPECT_EQ(vehicle->mNumSeats, 3);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>(3, 0));

    // The count is set directly and not through SetNumSeats, so mSeats still has 3 entries here.
    // InitVehicle has to bring the array to 5 while it leaves the count alone, although the
    // prototype says 3.
    vehicle->mNumSeats = 5;
    vehicle->InitVehicle();
    EXPECT_EQ(vehicle->mNumSeats, 5);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>(5, 0));
}

TEST_F(VehicleSeatsTest, PassengersBoardHiddenAndLinkedAndLeaveShownAndUnlinked)
{
    EVehicle* vehicle = AddVehicle();
    // Nobody has no seat. The check matters because an empty seat is stored as 0, and null must
    // not be matched with such an entry.
    EXPECT_EQ(vehicle->GetSeatIndex(nullptr), -1);
    EPerson* first = AddPerson();
    EPerson* second = AddPerson();
    // no seats at all
    EXPECT_FALSE(vehicle->AddPassenger(first));
    EXPECT_EQ(vehicle->GetSeatIndex(first), -1);
    EXPECT_FALSE(first->IsHidden());

    vehicle->SetNumSeats(3, true);
    EXPECT_EQ(vehicle->GetNumFreeSeats(), 3);
    ASSERT_TRUE(vehicle->AddPassenger(first));
    ASSERT_TRUE(vehicle->AddPassenger(second));
    // Seats hold person ids in boarding order, and 0 marks a free one: two of three are taken, so
    // GetNumPassengers gives 2 and GetNumFreeSeats gives 1.
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>({first->GetId(), second->GetId(), 0}));
    EXPECT_EQ(vehicle->GetSeatIndex(second), 1);
    EXPECT_EQ(vehicle->GetNumPassengers(), 2);
    EXPECT_EQ(vehicle->GetNumFreeSeats(), 1);
    EXPECT_TRUE(first->IsHidden());
    EXPECT_EQ(first->GetVehicle(), vehicle);

    // the first seat is free again and taken first
    ASSERT_TRUE(vehicle->RemovePassenger(first));
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(first->GetVehicle(), nullptr);
    EXPECT_EQ(vehicle->GetSeatIndex(first), -1);
    // Removing the same person twice fails the second time, as the id is no longer in the array.
    EXPECT_FALSE(vehicle->RemovePassenger(first));
    EXPECT_FALSE(vehicle->RemovePassenger(nullptr));
    EPerson* third = AddPerson();
    ASSERT_TRUE(vehicle->AddPassenger(third));
    // Seats 0 and 2 are both free at this point, and the lower one is used; the array is not
    // closed up when somebody leaves.
    EXPECT_EQ(vehicle->GetSeatIndex(third), 0);

    // a person the scene does not know has no identifier to store
    EPerson loose;
    EXPECT_FALSE(vehicle->AddPassenger(&loose));
    EXPECT_FALSE(vehicle->AddTransported(&loose));
    EXPECT_EQ(vehicle->GetNumPassengers(), 2);
}

TEST_F(VehicleSeatsTest, AFullSeatArrayRefusesAndLeavesThePersonVisible)
{
    EVehicle* vehicle = AddVehicle();
    vehicle->SetNumSeats(2, true);
    ASSERT_TRUE(vehicle->AddPassenger(AddPerson()));
    ASSERT_TRUE(vehicle->AddPassenger(AddPerson()));
    // A copy from before the refused boarding, to show that the refusal leaves each entry as it
    // was.
    const std::vector<int32_t> seats = vehicle->mSeats;
    EPerson* late = AddPerson();
    EXPECT_FALSE(vehicle->AddPassenger(late));
    EXPECT_FALSE(late->IsHidden());
    EXPECT_EQ(late->GetVehicle(), nullptr);
    EXPECT_EQ(vehicle->mSeats, seats);
    EXPECT_EQ(vehicle->GetNumFreeSeats(), 0);
}

TEST_F(VehicleSeatsTest, ResizingKeepsTheFirstEntriesAndDropsTheRestAsTheyAre)
{
    EVehicle* vehicle = AddVehicle();
    vehicle->SetNumSeats(4, false);
    std::vector<EPerson*> crew;
    for (int k = 0; k < 4; ++k)
    {
        crew.push_back(AddPerson());
        ASSERT_TRUE(vehicle->AddPassenger(crew.back()));
    }

    // Shrinking from 4 to 2 cuts the array at the end and keeps entries 0 and 1. The second
    // argument decides whether the kept entries are cleared as well.
    vehicle->SetNumSeats(2, false);
    EXPECT_EQ(vehicle->mNumSeats, 2);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>({crew[0]->GetId(), crew[1]->GetId()}));
    // the dropped persons are neither shown nor unlinked
    for (EPerson* dropped : {crew[2], crew[3]})
    {
        EXPECT_TRUE(dropped->IsHidden());
        // The person still points to the vehicle although no seat holds the id any more, so
        // GetVehicle alone does not prove that somebody has a seat; GetSeatIndex does.
        EXPECT_EQ(dropped->GetVehicle(), vehicle);
        EXPECT_EQ(vehicle->GetSeatIndex(dropped), -1);
    }

    // growing keeps what is there; clearing empties every entry
    vehicle->SetNumSeats(3, false);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>({crew[0]->GetId(), crew[1]->GetId(), 0}));
    // The count stays at 3, so this shows that clearing works without a change of size.
    vehicle->SetNumSeats(3, true);
    EXPECT_EQ(vehicle->mSeats, std::vector<int32_t>(3, 0));
    // Clearing touches only the array: the person stays hidden, just as after shrinking.
    EXPECT_TRUE(crew[0]->IsHidden());

    // the transport places alike; a negative count leaves an empty array
    vehicle->SetNumTransportPlaces(2, false);
    // This person lost the seat in the shrinking above and still points to the vehicle, which does
    // not stop AddTransported from taking them.
    ASSERT_TRUE(vehicle->AddTransported(crew[2]));
    vehicle->SetNumTransportPlaces(1, false);
    EXPECT_EQ(vehicle->mTransportPlaces, std::vector<int32_t>({crew[2]->GetId()}));
    vehicle->SetNumTransportPlaces(-4, false);
    // The count is stored as 0 and not as -4, so the count and the array's length still agree.
    EXPECT_EQ(vehicle->mNumTransportPlaces, 0);
    EXPECT_TRUE(vehicle->mTransportPlaces.empty());
    EXPECT_EQ(vehicle->GetFreeTransportPlaces(), 0);
}

TEST_F(VehicleSeatsTest, TheMissionHearsOfATransportBeforeThePersonIsStored)
{
    EVehicle* vehicle = AddVehicle();
    vehicle->SetNumTransportPlaces(2, false);
    EPerson* patient = AddPerson();
    EPerson* prisoner = AddPerson();
    ASSERT_TRUE(vehicle->AddTransported(patient));
    ASSERT_TRUE(vehicle->AddTransported(prisoner));
    ASSERT_EQ(mMission->mTransports.size(), 2u);
    // the old place count, and the person still outside
    EXPECT_EQ(mMission->mTransports[0].personId, patient->GetId());
    EXPECT_EQ(mMission->mTransports[0].transported, 0);
    EXPECT_EQ(mMission->mTransports[0].freePlaces, 2);
    EXPECT_FALSE(mMission->mTransports[0].personHidden);
    // The second report already counts the patient: one of two places is taken, which leaves one
    // free. The prisoner being reported is not in either number.
    EXPECT_EQ(mMission->mTransports[1].transported, 1);
    EXPECT_EQ(mMission->mTransports[1].freePlaces, 1);
    EXPECT_TRUE(patient->IsHidden());
    EXPECT_EQ(patient->GetVehicle(), vehicle);

    // full, or nobody: refused without a word to the mission
    EPerson* third = AddPerson();
    EXPECT_FALSE(vehicle->AddTransported(third));
    EXPECT_FALSE(vehicle->AddTransported(nullptr));
    EXPECT_FALSE(third->IsHidden());
    EXPECT_EQ(mMission->mTransports.size(), 2u);

    // taking a person out tells the mission nothing
    ASSERT_TRUE(vehicle->RemoveTransported(patient));
    EXPECT_FALSE(patient->IsHidden());
    EXPECT_EQ(patient->GetVehicle(), nullptr);
    EXPECT_FALSE(vehicle->RemoveTransported(patient));
    // Only the patient left, so the prisoner still counts; the failed second removal took nobody
    // else out.
    EXPECT_EQ(vehicle->GetNumTransported(), 1);
    EXPECT_EQ(mMission->mTransports.size(), 2u);
}

TEST_F(VehicleSeatsTest, ADogInTransportIsASquadPersonWhosePrototypeBarks)
{
    // The three prototypes separate the two conditions: the stray barks but is a civilian, the
    // medic is in the squad but does not bark, and only the rescue dog meets both.
    EPrototype* dog = PersonPrototype("mod:Prototypes/Persons/Ambulance/rescuedog.k7p", u"Rescue dog",
                                      kPersonRoleSquad, {"bark"});
    EPrototype* stray =
        PersonPrototype("mod:Prototypes/Persons/Animals/stray.k7p", u"Stray", kPersonRoleCivilian, {"bark"});
    EPrototype* medic =
        PersonPrototype("mod:Prototypes/Persons/Ambulance/medic.k7p", u"Medic", kPersonRoleSquad);
    EVehicle* vehicle = AddVehicle();
    // Three places, so that the stray and the medic can stay aboard when the dog joins them; the
    // answer then changes because of the dog alone.
    vehicle->SetNumTransportPlaces(3, false);
    ASSERT_TRUE(vehicle->AddTransported(AddPerson(stray)));
    ASSERT_TRUE(vehicle->AddTransported(AddPerson(medic)));
    EXPECT_FALSE(vehicle->HasDogInTransport());
    // a dog on a seat does not count
    vehicle->SetNumSeats(1, false);
    ASSERT_TRUE(vehicle->AddPassenger(AddPerson(dog)));
    EXPECT_FALSE(vehicle->HasDogInTransport());
    EPerson* rescueDog = AddPerson(dog);
    ASSERT_TRUE(vehicle->AddTransported(rescueDog));
    EXPECT_TRUE(vehicle->HasDogInTransport());
    // a place whose person is gone reads as none
    mScene->DeleteActor(rescueDog);
    EXPECT_FALSE(vehicle->HasDogInTransport());
}

// ---- The enclosed person

TEST_F(VehicleSeatsTest, TheEnclosedPersonIsNamedByTheDriverNameWhileFlagBit0IsSet)
{
    EPerson* driver = AddPerson();
    driver->SetName(BLWString(u"Trapped Driver"));
    EVehicle* vehicle = AddVehicle();
    // Each row gives the flag, the two names and the two expected answers. With the flag set, the
    // driver name decides: in the second row the generic link names a real person and still counts
    // for nothing. Without the flag the driver name is ignored, as the third row shows. The last
    // row separates the answers, since a name can be present while no person bears it.
    const struct
    {
        const char* name;
        bool flag;
        const char16_t* driverName;
        const char16_t* genericLink;
        bool linked;
        bool found;
    } rows[] = {
        {"flag and name, other case", true, u"trapped DRIVER", u"", true, true},
        {"flag without name", true, u"", u"Trapped Driver", false, false},
        {"name without flag", false, u"Trapped Driver", u"", false, false},
        {"a name nobody has", true, u"Nobody", u"", true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // All rows share one vehicle, so the flag left by the row before has to be cleared first.
        vehicle->ClearFlags(EVehicle::kPersonEnclosedFlag);
        if (row.flag)
            vehicle->SetFlags(EVehicle::kPersonEnclosedFlag);
        vehicle->mDriverName = BLWString(row.driverName);
        vehicle->mLinkName = BLWString(row.genericLink);
        // Set in every row, so differences in HasLinkedObjectName come from the flag and the names
        // and not from this field.
        vehicle->mHasLink = true;
        EXPECT_EQ(vehicle->HasLinkedObjectName(), row.linked);
        EXPECT_EQ(vehicle->FindDriver(), row.found ? driver : nullptr);
    }
}

// ---- The crew

class VehicleCrewTest : public VehicleSeatsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the prototypes and unit files below need the test
        // tree it makes.
        VehicleSeatsTest::SetUp();
        mOfficer = PersonPrototype("mod:Prototypes/Persons/Police/officer.k7p", u"Officer", kPersonRoleSquad,
                                   {"AimedShot", "UseRoadBlock"});
        mHandler = PersonPrototype("mod:Prototypes/Persons/Police/handler.k7p", u"Dog handler",
                                   kPersonRoleSquad, {"SendDog"});
        mDog = PersonPrototype("mod:Prototypes/Persons/Ambulance/rescuedog.k7p", u"Rescue dog",
                               kPersonRoleSquad, {"bark"});
        PersonnelUnit("PO", "mod:Prototypes/Persons/Police/officer.k7p");
        PersonnelUnit("DH", "mod:Prototypes/Persons/Police/handler.k7p");
        // The unit exists in the catalogue, but no prototype is entered for its file, so the
        // member fails only when the crew is made.
        PersonnelUnit("GHOST", "mod:Prototypes/Persons/Police/ghost.k7p");
        // These calls only write files. Each test scans for itself, which lets it add further
        // units before the scan.
        VehicleUnit("STW", {"PO", "GHOST", "DH"});
        VehicleUnit("SW", {"PO"});
    }

    // A squad vehicle of the prototype name with three seats and places.
    EVehicle* Vehicle(const char16_t* name, std::initializer_list<const char*> commands = {})
    {
        // The size is read before the new prototype is stored, so each vehicle gets a file of its
        // own: with the three persons from SetUp the first is 3.k7p. The file therefore says
        // nothing about the unit, and the crew has to be found through the prototype's name.
        EVehicle* vehicle = AddVehicle(VehiclePrototype(
            "mod:Prototypes/Vehicles/Police/" + std::to_string(mOwned.size()) + ".k7p", name, 17, commands));
        // Room for the longest crew in these tests, three members, and for a dog besides, so that
        // no member is missing for want of a place.
        vehicle->SetNumSeats(3, true);
        vehicle->SetNumTransportPlaces(2, true);
        vehicle->SetOwner(3);
        return vehicle;
    }

    // Gives the persons in seat order and leaves out free seats, so an index into the result is
    // not always a seat number.
    std::vector<EPerson*> Seated(const EVehicle* vehicle) const
    {
        std::vector<EPerson*> persons;
        for (int32_t id : vehicle->mSeats)
        {
            if (id != 0)
                persons.push_back(mScene->GetPerson(id));
        }
        return persons;
    }

    EPrototype* mOfficer = nullptr;
    EPrototype* mHandler = nullptr;
    EPrototype* mDog = nullptr;
};

TEST_F(VehicleCrewTest, TheUnitIsTheFirstWordOfThePrototypeNameAndAMissingMemberIsSkipped)
{
    mCatalogue->ScanUnits();
    // The name is cut at the first blank: "STW Squad car" gives the unit STW, whose list is PO,
    // GHOST, DH.
    EVehicle* vehicle = Vehicle(u"STW Squad car");
    vehicle->CreateCrew();

    ASSERT_EQ(mMission->mCrewVehicle, vehicle);
    // The mission sees all three entries, GHOST included, because it is asked before the members'
    // prototypes are looked up.
    ASSERT_EQ(mMission->mCrewSeen.size(), 3u);
    EXPECT_EQ(N(mMission->mCrewSeen[1]), "GHOST");
    // GHOST's prototype exists in neither form: two members, in list order
    const std::vector<EPerson*> seated = Seated(vehicle);
    ASSERT_EQ(seated.size(), 2u);
    EXPECT_EQ(seated[0]->GetPrototype(), mOfficer);
    EXPECT_EQ(seated[1]->GetPrototype(), mHandler);
    // The mission is told of the two members who were really made, in seat order. The dog is not
    // among them; it shows up as a transport instead.
    EXPECT_EQ(IdsOf(mMission->mMembers), IdsOf(seated));
    EXPECT_EQ(mMission->mMemberVehicles, std::vector<EVehicle*>(2, vehicle));
    for (EPerson* member : seated)
    {
        EXPECT_EQ(member->GetOwner(), 3);
        // A member is tied to the vehicle in two ways, as its content and as its passenger, and
        // takes over the vehicle's owner, which Vehicle set to 3.
        EXPECT_EQ(member->GetContainer(), vehicle);
        EXPECT_EQ(member->GetVehicle(), vehicle);
        EXPECT_TRUE(member->IsHidden());
        EXPECT_FALSE(member->HasFlags(256));
    }

    // the dog handler brings the rescue dog in a transport place
    ASSERT_EQ(vehicle->GetNumTransported(), 1);
    EPerson* dog = mScene->GetPerson(vehicle->mTransportPlaces[0]);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetPrototype(), mDog);
    EXPECT_EQ(dog->GetOwner(), 3);
    EXPECT_EQ(dog->GetContainer(), vehicle);
    EXPECT_TRUE(vehicle->HasDogInTransport());
    // The dog reaches its place with the same report to the mission as any other transported
    // person.
    ASSERT_EQ(mMission->mTransports.size(), 1u);
    EXPECT_EQ(mMission->mTransports[0].personId, dog->GetId());
}

TEST_F(VehicleCrewTest, AnUnknownUnitGetsNoCrewAndANameWithoutBlankIsTheUnit)
{
    mCatalogue->ScanUnits();
    // (each vehicle brings its companion fire object: count generic objects)
    const int32_t actors = mScene->GetGenericObjects().GetCount();
    // "Squad" is no unit; the whole name "STWX" neither
    for (const char16_t* name : {u"Squad STW", u"STWX", u""})
    {
        EVehicle* vehicle = Vehicle(name);
        vehicle->CreateCrew();
        EXPECT_EQ(vehicle->GetNumPassengers(), 0);
    }
    // Without a unit there is no list to offer, so the mission is not asked at all.
    EXPECT_EQ(mMission->mCrewVehicle, nullptr);
    // Three vehicles were added with one companion object each, so any larger number would mean
    // that CreateCrew made something.
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), actors + 3);

    EVehicle* sw = Vehicle(u"SW");
    sw->CreateCrew();
    ASSERT_EQ(Seated(sw).size(), 1u);
    EXPECT_EQ(Seated(sw)[0]->GetPrototype(), mOfficer);
}

TEST_F(VehicleCrewTest, TheMissionMayChangeTheCrewList)
{
    mCatalogue->ScanUnits();
    // The catalogue's list for SW is only PO, so the handler and the second officer can come from
    // nowhere but this change. The lower-case "dh" shows that unit ids are matched without regard
    // to case.
    mMission->mChangeCrew = [](std::vector<BLWString>& crew)
    {
        crew.clear();
        crew.emplace_back(u"dh");
        crew.emplace_back(u"PO");
        crew.emplace_back(u"PO");
    };
    EVehicle* vehicle = Vehicle(u"SW Water thrower");
    vehicle->CreateCrew();
    const std::vector<EPerson*> seated = Seated(vehicle);
    ASSERT_EQ(seated.size(), 3u);
    EXPECT_EQ(seated[0]->GetPrototype(), mHandler);
    EXPECT_EQ(seated[1]->GetPrototype(), mOfficer);
    // The same id twice makes two persons of one prototype, each in a seat of their own.
    EXPECT_EQ(seated[2]->GetPrototype(), mOfficer);
    // The dog depends on the member actually made and not on the catalogue's list: the handler put
    // in by the mission brings it too.
    EXPECT_EQ(vehicle->GetNumTransported(), 1);
}

TEST_F(VehicleCrewTest, DronesAreLoadedForTheDroneCommands)
{
    mCatalogue->ScanUnits();
    EPrototype* policeDrone = VehiclePrototype("mod:Prototypes/Vehicles/Police/sekd.k7p", u"SEKD drone", 303);
    EPrototype* fireDrone =
        VehiclePrototype("mod:Prototypes/Vehicles/Fire Department/FWD.k7p", u"FWD drone", 411);
    const struct
    {
        const char* command;
        EPrototype* drone;
    } rows[] = {{"SendDrone", policeDrone}, {"SendDroneFW", fireDrone}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.command);
        // Every row makes a new vehicle with a prototype of its own, so the command of the first
        // row is not carried into the second.
        EVehicle* vehicle = Vehicle(u"SW", {row.command});
        vehicle->CreateCrew();
        ASSERT_EQ(vehicle->GetContainedIds().size(), 1u);
        const EGenericObject* drone = mScene->GetGenericObject(vehicle->GetContainedIds()[0]);
        ASSERT_NE(drone, nullptr);
        EXPECT_EQ(drone->GetPrototype(), row.drone);
        // The officer of the unit SW is on a seat, while the drone is the one entry in the
        // contained ids; neither takes the other's room.
        EXPECT_EQ(vehicle->GetNumPassengers(), 1);
    }
}

TEST_F(VehicleCrewTest, AMissingCrewPrototypeIsRetriedInItsUpgradedForm)
{
    // The file is cut at ".k7p", and "_upgraded2" goes before a "_m" or "_f" that ends the
    // remaining name, or else at its end: "officer_m.k7p" becomes "officer_upgraded2_m.k7p" and
    // "officer.k7p" becomes "officer_upgraded2.k7p". Both the suffix and the extension must be in
    // lower case, so "_M" is treated as part of the name. An empty result means that there is no
    // other form to try.
    const struct
    {
        const char16_t* file;
        const char16_t* upgraded;
    } rows[] = {
        {u"mod:Prototypes/Persons/Police/officer_m.k7p",
         u"mod:Prototypes/Persons/Police/officer_upgraded2_m.k7p"},
        {u"mod:Prototypes/Persons/Police/officer_f.k7p",
         u"mod:Prototypes/Persons/Police/officer_upgraded2_f.k7p"},
        {u"mod:Prototypes/Persons/Police/officer.k7p",
         u"mod:Prototypes/Persons/Police/officer_upgraded2.k7p"},
        // the suffix counts only right before the extension
        {u"mod:Prototypes/Persons/Police/of_mficer.k7p",
         u"mod:Prototypes/Persons/Police/of_mficer_upgraded2.k7p"},
        {u"mod:Prototypes/Persons/Police/officer_M.k7p",
         u"mod:Prototypes/Persons/Police/officer_M_upgraded2.k7p"},
        {u"_m.k7p", u"_upgraded2_m.k7p"},
        {u".k7p", u"_upgraded2.k7p"},
        // what follows the extension is not kept
        {u"mod:a/officer_f.k7p.bak", u"mod:a/officer_upgraded2_f.k7p"},
        // no extension: no second try
        {u"mod:Prototypes/Persons/Police/officer_m", u""},
        {u"mod:Prototypes/Persons/Police/officer.K7P", u""},
        {u"", u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(N(EVehicle::UpgradedCrewFile(BLWString(row.file))), N(BLWString(row.upgraded)))
            << N(BLWString(row.file));

    // the crew finds the upgraded prototype of a file that does not exist
    EPrototype* upgraded =
        PersonPrototype("mod:Prototypes/Persons/Police/cadet_upgraded2_f.k7p", u"Cadet", kPersonRoleSquad);
    // The unit names cadet_f.k7p, which is not in the index; only the upgraded form entered above
    // is, so a seated member proves that the second lookup took place.
    PersonnelUnit("CA", "mod:Prototypes/Persons/Police/cadet_f.k7p");
    VehicleUnit("CAR", {"CA"});
    mCatalogue->ScanUnits();
    EVehicle* vehicle = Vehicle(u"CAR");
    vehicle->CreateCrew();
    ASSERT_EQ(Seated(vehicle).size(), 1u);
    EXPECT_EQ(Seated(vehicle)[0]->GetPrototype(), upgraded);
}

TEST_F(VehicleCrewTest, TheFirstApplicableStartingEquipment)
{
    // Most rows drop the leading command of the row before, so each new value shows which command
    // comes next in rank. "Extinguish" and "GetShears" lead to the same equipment and therefore
    // have a row each. "Dive" is a command without starting equipment and gives 0, just as no
    // command at all does.
    const struct
    {
        std::vector<const char*> commands;
        int32_t equipment;
    } rows[] = {
        {{"Heal", "AimedShot", "Repair", "ScoutHouse", "Extinguish", "UseRoadBlock", "GetFlashgrenade"},
         0x400},
        {{"AimedShot", "Repair", "ScoutHouse", "Extinguish", "UseRoadBlock", "GetFlashgrenade"}, 0x80},
        {{"Repair", "ScoutHouse", "Extinguish", "UseRoadBlock", "GetFlashgrenade"}, 0x2000},
        {{"ScoutHouse", "Extinguish", "UseRoadBlock", "GetFlashgrenade"}, 0x20000},
        {{"Extinguish", "UseRoadBlock", "GetFlashgrenade"}, 0x200000},
        {{"GetShears", "UseRoadBlock", "GetFlashgrenade"}, 0x200000},
        {{"UseRoadBlock", "GetFlashgrenade"}, 0x1000},
        {{"GetFlashgrenade"}, 0x800000},
        {{"Dive"}, 0},
        {{}, 0},
    };
    int unit = 0;
    for (const auto& row : rows)
    {
        const std::string id = "U" + std::to_string(unit++);
        const std::string file = "mod:Prototypes/Persons/Police/" + id + ".k7p";
        EPersonPrototype* prototype = PersonPrototype(file, u"Member", kPersonRoleSquad);
        // Added one by one because the commands are in a vector, which PersonPrototype's
        // initializer list parameter cannot take.
        for (const char* command : row.commands)
            prototype->AddCommand(BLString(command));
        PersonnelUnit(id, file);
        // Each row gets a vehicle unit with a single member, so row 3 is person unit U3 in vehicle
        // unit VU3, and the seated person can be checked against that row.
        VehicleUnit("V" + id, {id});
    }
    mCatalogue->ScanUnits();
    for (int k = 0; k < unit; ++k)
    {
        SCOPED_TRACE(k);
        // Builds the name with a single digit, which works for k from 0 to 9 and so just covers
        // the ten rows. An eleventh row would give "VU:" while its unit is called VU10, and no
        // crew would be found.
        const std::u16string name = u"VU" + std::u16string(1, static_cast<char16_t>(u'0' + k));
        EVehicle* vehicle = Vehicle(name.c_str());
        vehicle->CreateCrew();
        ASSERT_EQ(Seated(vehicle).size(), 1u);
        EXPECT_EQ(Seated(vehicle)[0]->GetEquipment(), rows[k].equipment);
        // Asking the function directly about the seated person gives the same value, so the
        // equipment follows from the person's commands and not from the vehicle or the seat.
        EXPECT_EQ(EVehicle::CrewStartingEquipment(*Seated(vehicle)[0]), rows[k].equipment);
    }
}
