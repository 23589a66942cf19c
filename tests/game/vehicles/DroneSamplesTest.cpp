// The sample drones the program ships under data/: the police drone
// "SEKD" (type 303) and the fire drone "FWD" (type 411), both drawn with
// one small drone model. The writer below makes them; the tests check that
// the committed files are what it makes, that each gets its equipment, and
// that the fire drone scans with the shipped scan settings.
//
// To regenerate them after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='DroneSamples*'

#include "EquipmentTruckSamples.h"
#include "HelicopterTestFixture.h"

#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/world/EDroneScanEffect.h"

#include <filesystem>

namespace
{

const SampleFile kPrototypes[] = {
    {"Prototypes/Vehicles/Police/sekd.k7p", "data/data/prototypes/vehicles/police/sekd.k7p"},
    {"Prototypes/Vehicles/Fire/fwd.k7p", "data/data/prototypes/vehicles/fire/fwd.k7p"},
};
const SampleFile kModel = {"Models/Vehicles/Drone/drone.model",
                           "data/data/models/vehicles/drone/drone.model"};
const SampleFile kSettings = {"Specs/firedroneeffects.xml", "data/data/specs/firedroneeffects.xml"};

std::vector<SampleFile> AllSamples()
{
    return {kPrototypes[0], kPrototypes[1], kModel};
}

class DroneSamplesTest : public helitest::HelicopterTest
{
protected:
    void SetUp() override
    {
        HelicopterTest::SetUp();
        FireDroneEffects::Reset();
    }
    void TearDown() override
    {
        HelicopterTest::TearDown();
        FireDroneEffects::Reset();
    }
    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Police", "Prototypes/Vehicles/Fire"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        WriteData(kModel.mod, prototest::BoxGltf(12.0f, 12.0f, 4.0f));
        const std::u16string body = u"mod:Models/Vehicles/Drone/drone.model";
        equipmentsamples::Write({kPrototypes[0]}, {u"SEKD", body.c_str(), EVFPoliceDrone::kType}, {});
        equipmentsamples::Write({kPrototypes[1]}, {u"FWD", body.c_str(), EVFFireDrone::kType}, {});
    }
};

} // namespace

TEST_F(DroneSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(AllSamples());
}

TEST_F(DroneSamplesTest, TheSampleDronesGetTheirEquipmentAndTheFireDroneScans)
{
    CopyCommittedSamples(AllSamples());
    CopyCommittedSample(kSettings.mod, kSettings.repo);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    mConsole->Forget();

    EPrototype* sekd = manager->GetPrototype(Mod(kPrototypes[0].mod));
    ASSERT_NE(sekd, nullptr);
    EVehicle* police = EActor::AsVehicle(mScene->CreateObject(sekd, -1));
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(police->GetFunctionType(), 303);
    ASSERT_NE(dynamic_cast<EVFPoliceDrone*>(police->GetEquipment()), nullptr);
    EXPECT_FALSE(police->GetEquipment()->IsAircraft());

    EPrototype* fwd = manager->GetPrototype(Mod(kPrototypes[1].mod));
    ASSERT_NE(fwd, nullptr);
    EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(fwd, -1));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->GetFunctionType(), 411);
    auto* fire = dynamic_cast<EVFFireDrone*>(vehicle->GetEquipment());
    ASSERT_NE(fire, nullptr);

    // the shipped settings give the scan its radius (25 m); a person a few
    // metres below and beside the hovering drone is highlighted
    Place(*vehicle, kit::Vector(0, 0, 300));
    EPerson* person = AddPerson(kit::Vector(200, 0, 0));
    person->ResetBoundingBox();
    person->ExtendBoundingBox(kit::Vector(190, -10, 0), kit::Vector(210, 10, 40));
    mScene->GetGrid().InsertActor(person);
    fire->mLaunched = true;
    fire->Update();
    EXPECT_GT(FireDroneEffects::GetRadius(), 400.0f);
    EXPECT_TRUE(fire->mHovering);
    EXPECT_TRUE(fire->HasMarker(person->GetId()));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}
