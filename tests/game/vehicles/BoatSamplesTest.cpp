// The sample bridge-laying truck and fire boat the program ships under
// data/: the truck prototype with its boat and two supports (object
// prototypes under Prototypes/Objects/Boat), the pontoon prototype the
// truck looks up, the fire boat, and their box models. The writer below
// makes the prototypes; the tests check that the committed files are what
// it makes and that the committed truck gets its boat and pontoon.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='BoatSamples*'

#include "BoatTestFixture.h"
#include "EquipmentTruckSamples.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EquipmentParts.h"

#include <filesystem>

namespace
{

const char* const kModels[] = {"truck", "boat", "support", "pontoon", "fireboat"};

// The truck, then its parts in the order of boattest::kParts.
std::vector<SampleFile> TruckSamples()
{
    std::vector<SampleFile> files = {
        {"Prototypes/Vehicles/Tec/fgrb.k7p", "data/data/prototypes/vehicles/tec/fgrb.k7p"}};
    for (const boattest::PartSpec& part : boattest::kParts)
    {
        const std::string name = boattest::BoatTest::Narrow16(part.name);
        files.push_back({"Prototypes/Objects/Boat/boat_" + name + ".k7p",
                         "data/data/prototypes/objects/boat/boat_" + name + ".k7p"});
    }
    return files;
}

const SampleFile kPontoon = {"Prototypes/Vehicles/Tec/fgrb_ponton_super.k7p",
                             "data/data/prototypes/vehicles/tec/fgrb_ponton_super.k7p"};
const SampleFile kFireBoat = {"Prototypes/Vehicles/Fire/fmb.k7p",
                              "data/data/prototypes/vehicles/fire/fmb.k7p"};

class BoatSamplesTest : public equipmentsamples::SamplesTest
{
protected:
    void SetUp() override
    {
        SamplesTest::SetUp();
        MakeFolders({"Prototypes/Vehicles/Tec", "Prototypes/Vehicles/Fire", "Prototypes/Objects/Boat"});
        CopyShippedModels("models/vehicles/boat", "Models/Vehicles/Boat", kModels);
        MakeFolders({"Models/Vehicles/TEC"});
        CopyShippedModels("models/vehicles/tec", "Models/Vehicles/TEC", {"fgrb"});
    }

    static std::string ModelOf(const char* name)
    {
        return "mod:Models/Vehicles/Boat/" + std::string(name) + ".model";
    }

    void WriteSamples()
    {
        std::vector<equipmentsamples::Part> parts;
        for (const boattest::PartSpec& spec : boattest::kParts)
        {
            const bool boat = std::u16string(spec.name) == u"boat";
            parts.push_back({spec.name, ModelOf(boat ? "boat" : "support"), spec.rest});
        }
        // "TEC FGrB BLF"
        equipmentsamples::Write(
            TruckSamples(), {u"FGrB", u"mod:Models/Vehicles/TEC/fgrb.model", EVFBoat::kFunctionType}, parts);
        WriteFireBoat();
        EPrototype pontoon(EPrototype::kTypeObject, BLWString(u""), BLWString(u"fgrb_ponton_super"),
                           Mod(kPontoon.mod));
        pontoon.mModelName = BLWString(ModelOf("pontoon").c_str());
        pontoon.mPlacement = 0;
        ASSERT_TRUE(pontoon.Save());
    }

    // "FireFighters FMB": the boat a boat transporter puts into the water
    // sails it and takes the player's move orders.
    static void WriteFireBoat()
    {
        EVehiclePrototype boat(BLWString(u""), BLWString(u"FMB"), Mod(kFireBoat.mod));
        boat.mModelName = BLWString(u"mod:Models/Vehicles/Boat/fireboat.model");
        boat.mMaterial = BLString("Metal");
        boat.mTaskType = EVFFireBoat::kFunctionType;
        boat.mPassengerCount = 2;
        // a hull as long and wide as the model, on the water line
        PhysicsGeom hull;
        hull.mClass = 1;
        hull.mSize[0] = 700.0f;
        hull.mSize[1] = 200.0f;
        hull.mSize[2] = 160.0f;
        hull.mPosition[2] = 80.0f;
        boat.mPhysics.AddRigidBody().mGeoms.push_back(hull);
        boat.SetTerrainClass(kTerrainBoat);
        boat.AddCommand(BLString("MoveTo"));
        ASSERT_TRUE(boat.Save());
    }

    static std::vector<SampleFile> AllSamples()
    {
        std::vector<SampleFile> files = TruckSamples();
        files.push_back(kPontoon);
        files.push_back(kFireBoat);
        return files;
    }
};

} // namespace

TEST_F(BoatSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(AllSamples());
}

TEST_F(BoatSamplesTest, TheSampleTruckGetsItsBoatSupportsAndPontoonAndTheFireBoatItsEquipment)
{
    CopyCommittedSamples(AllSamples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Tec/fgrb.k7p"));
    ASSERT_NE(prototype, nullptr);
    EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetFunctionType(), EVFBoat::kFunctionType);
    auto* boat = dynamic_cast<EVFBoat*>(truck->GetEquipment());
    ASSERT_NE(boat, nullptr);
    EXPECT_TRUE(boat->Init());
    ASSERT_NE(boat->GetBoat(), nullptr);
    EXPECT_NE(boat->GetSupport1(), nullptr);
    EXPECT_NE(boat->GetSupport2(), nullptr);
    ASSERT_NE(boat->mPontoonPrototype, nullptr);
    // the lengths the manoeuvre works with come from the models' boxes
    EXPECT_FLOAT_EQ(equipmentparts::CollisionExtent(*boat->GetBoat()).x, boattest::kBoatLength);

    EPrototype* fireBoat = manager->GetPrototype(Mod(kFireBoat.mod));
    ASSERT_NE(fireBoat, nullptr);
    EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(fireBoat, -1));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NE(dynamic_cast<EVFFireBoat*>(vehicle->GetEquipment()), nullptr);
}
