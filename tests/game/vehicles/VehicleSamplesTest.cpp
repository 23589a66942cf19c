// The sample vehicles the program ships under data/: a civil car, a police
// squad car and an ambulance whose units in the sample catalogue have a
// crew, the crew's police officer, the technical service's engineer and the
// rescue dog. The writer below makes them; the tests
// check that the committed files are what it makes and that the squad car
// gets its crew from the sample catalogue.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='VehicleSamples*'

#include "VehicleSeatsFixture.h"

#include <cstdlib>
#include <fstream>

namespace
{

const SampleFile kSamples[] = {
    {"Prototypes/Vehicles/Civil/civilcar.k7p", "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Prototypes/Vehicles/Police/stw.k7p", "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Prototypes/Persons/Police/officer.k7p", "data/data/prototypes/persons/police/officer.k7p"},
    {"Prototypes/Persons/TEC/engineer.k7p", "data/data/prototypes/persons/tec/engineer.k7p"},
    {"Prototypes/Persons/Ambulance/rescuedog.k7p", "data/data/prototypes/persons/ambulance/rescuedog.k7p"},
    {"Prototypes/Vehicles/Ambulance/rtw_crew.k7p", "data/data/prototypes/vehicles/ambulance/rtw_crew.k7p"},
};
// the ambulance's crew, made by the training's crew writer
const SampleFile kAmbulanceCrew[] = {
    {"Prototypes/Persons/Ambulance/paramedics.k7p", "data/data/prototypes/persons/ambulance/paramedics.k7p"},
    {"Prototypes/Persons/Ambulance/doctor.k7p", "data/data/prototypes/persons/ambulance/doctor.k7p"},
};

class VehicleSamplesTest : public seatstest::VehicleSeatsTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder :
             {"Prototypes/Vehicles/Civil", "Prototypes/Vehicles/Police", "Prototypes/Vehicles/Ambulance",
              "Prototypes/Persons/Police", "Prototypes/Persons/Ambulance", "Prototypes/Persons/TEC"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const BLWString none(u"");
        // a car's body for the route finder and the physics: a box of
        // 500 x 240 x 160 standing on the ground
        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 500.0f;
        body.mSize[1] = 240.0f;
        body.mSize[2] = 160.0f;
        body.mPosition[2] = 80.0f;

        EVehiclePrototype civil(none, BLWString(u"Civil car"), Mod("Prototypes/Vehicles/Civil/civilcar.k7p"));
        civil.mModelName = BLWString(u"mod:Models/Vehicles/Civil/car.model");
        civil.mMaterial = BLString("Metal");
        civil.mTaskType = 0;
        civil.mPassengerCount = 4;
        civil.mPhysics.AddRigidBody().mGeoms.push_back(body);
        ASSERT_TRUE(civil.Save());

        EVehiclePrototype squad(none, BLWString(u"STW Squad car"), Mod("Prototypes/Vehicles/Police/stw.k7p"));
        squad.mModelName = BLWString(u"mod:Models/Vehicles/Police/stw.model");
        squad.mMaterial = BLString("Metal");
        // "Police StW"
        squad.mTaskType = 17;
        squad.mPassengerCount = 3;
        squad.mTransportCount = 1;
        // driven, emptied and sent home by the player
        for (const char* command : {"MoveTo", "EmptyCar", "GoHome"})
            squad.AddCommand(BLString(command));
        squad.mPhysics.AddRigidBody().mGeoms.push_back(body);
        ASSERT_TRUE(squad.Save());

        // the ambulance a player orders: the paramedic pair and the doctor
        // ride in front, the patient in the back
        EVehiclePrototype ambulance(none, BLWString(u"RTW Ambulance"),
                                    Mod("Prototypes/Vehicles/Ambulance/rtw_crew.k7p"));
        ambulance.mModelName = BLWString(u"mod:Models/Vehicles/Ambulance/rtw.model");
        ambulance.mMaterial = BLString("Metal");
        // "Ambulance RTW"
        ambulance.mTaskType = 24;
        ambulance.mPassengerCount = 2;
        ambulance.mTransportCount = 1;
        for (const char* command : {"MoveTo", "EmptyCar", "GoHome"})
            ambulance.AddCommand(BLString(command));
        ambulance.mPhysics.AddRigidBody().mGeoms.push_back(body);
        ASSERT_TRUE(ambulance.Save());

        EPersonPrototype officer(none, BLWString(u"Police officer"),
                                 Mod("Prototypes/Persons/Police/officer.k7p"));
        officer.mModelName = BLWString(u"mod:Models/Persons/police.model");
        officer.mMaterial = BLString("Standard");
        officer.mRole = kPersonRoleSquad;
        officer.SetDefaultAnimation(BLString("idle"));
        officer.AddCommand(BLString("AimedShot"));
        officer.AddCommand(BLString("UseRoadBlock"));
        ASSERT_TRUE(officer.Save());

        // the technical service's crews
        EPersonPrototype engineer(none, BLWString(u"TEC engineer"),
                                  Mod("Prototypes/Persons/TEC/engineer.k7p"));
        engineer.mModelName = BLWString(u"mod:Models/Persons/engineer.model");
        engineer.mMaterial = BLString("Standard");
        engineer.mRole = kPersonRoleSquad;
        engineer.SetDefaultAnimation(BLString("idle"));
        ASSERT_TRUE(engineer.Save());

        EPersonPrototype dog(none, BLWString(u"Rescue dog"),
                             Mod("Prototypes/Persons/Ambulance/rescuedog.k7p"));
        dog.mModelName = BLWString(u"mod:Models/Persons/rescuedog.model");
        dog.mMaterial = BLString("Standard");
        dog.mRole = kPersonRoleSquad;
        // "Animal"
        dog.mGender = 3;
        dog.SetDefaultAnimation(BLString("idle"));
        PrototypeAnimation bark;
        bark.mName = BLString("bark");
        bark.mMode = 1;
        bark.mSpeed = 1.0f;
        dog.InsertAnimation(bark);
        dog.AddCommand(BLString("bark"));
        ASSERT_TRUE(dog.Save());
    }

    // The committed samples and the sample unit catalogue in the test's
    // data folder.
    void CopyCommitted() const
    {
        CopyCommittedSamples(kSamples);
        CopyCommittedSamples(kAmbulanceCrew);
        const std::filesystem::path units = vxtest::SourceDir() / "data/data/Units";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(units))
        {
            if (entry.is_regular_file())
                WriteData("Units/" + std::filesystem::relative(entry.path(), units).string(),
                          vxtest::ReadFileBytes(entry.path()));
        }
    }
};

} // namespace

TEST_F(VehicleSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(VehicleSamplesTest, TheSampleSquadCarGetsItsCrewAndTheCivilCarNone)
{
    CopyCommitted();
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    mCatalogue->ScanUnits();
    mConsole->Forget();

    EPrototype* squadPrototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Police/stw.k7p"));
    EPrototype* civilPrototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Civil/civilcar.k7p"));
    ASSERT_NE(squadPrototype, nullptr);
    ASSERT_NE(civilPrototype, nullptr);
    EXPECT_EQ(mCatalogue->FindVehicleByPrototype(Mod("Prototypes/Vehicles/Police/stw.k7p")),
              mCatalogue->FindVehicle(u"STW"));

    EVehicle* squad = AddVehicle(squadPrototype);
    squad->SetNumSeats(3, true);
    squad->CreateCrew();
    ASSERT_EQ(squad->GetNumPassengers(), 1);
    const EPerson* officer = mScene->GetPerson(squad->mSeats[0]);
    ASSERT_NE(officer, nullptr);
    EXPECT_TRUE(
        officer->GetPrototype()->GetFileName().EqualsNoCase(Mod("Prototypes/Persons/Police/officer.k7p")));
    EXPECT_TRUE(officer->IsSquad());
    // a marksman first
    EXPECT_EQ(officer->GetEquipment(), 0x80);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    EVehicle* civil = AddVehicle(civilPrototype);
    civil->SetNumSeats(4, true);
    const int32_t actors = mScene->GetActors().GetCount();
    civil->CreateCrew();
    EXPECT_EQ(civil->GetNumPassengers(), 0);
    EXPECT_EQ(mScene->GetActors().GetCount(), actors);

    // the ordered ambulance brings the paramedic pair, who carry a patient,
    // and the doctor, who examines one; the back stays free for the patient
    EPrototype* ambulancePrototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Ambulance/rtw_crew.k7p"));
    ASSERT_NE(ambulancePrototype, nullptr);
    EXPECT_EQ(mCatalogue->FindVehicleByPrototype(Mod("Prototypes/Vehicles/Ambulance/rtw_crew.k7p")),
              mCatalogue->FindVehicle(u"RTW"));
    EVehicle* ambulance = AddVehicle(ambulancePrototype);
    ambulance->SetNumSeats(2, true);
    ambulance->CreateCrew();
    ASSERT_EQ(ambulance->GetNumPassengers(), 2);
    for (size_t seat = 0; seat < 2; ++seat)
    {
        const EPerson* person = mScene->GetPerson(ambulance->mSeats[seat]);
        ASSERT_NE(person, nullptr) << seat;
        EXPECT_TRUE(person->GetPrototype()->GetFileName().EqualsNoCase(Mod(kAmbulanceCrew[seat].mod)))
            << seat;
        EXPECT_TRUE(person->IsSquad()) << seat;
    }
    // driven to a place, emptied and sent home by the player
    for (const char* command : {"MoveTo", "EmptyCar", "GoHome"})
        EXPECT_TRUE(ambulance->HasCommand(BLString(command))) << command;
    EXPECT_EQ(ambulance->GetNumTransported(), 0);

    // the sample dog counts as a dog in transport
    EPerson* dog = AddPerson(manager->GetPrototype(Mod("Prototypes/Persons/Ambulance/rescuedog.k7p")));
    ASSERT_NE(dog, nullptr);
    squad->SetNumTransportPlaces(1, true);
    ASSERT_TRUE(squad->AddTransported(dog));
    EXPECT_TRUE(squad->HasDogInTransport());
}
