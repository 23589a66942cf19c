// The sample transport helicopter (type 400) with its "turbine" and
// "dummydoor" children, their part prototypes and models, and the sample
// extinguishing aircraft (type 9), as the program ships them under data/.
// The writer below makes them; the tests check that the committed files are
// what it makes and that the vehicles get their equipment from them.
//
// To regenerate them after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TransEvacSamples*'

#include "EquipmentTruckSamples.h"
#include "HelicopterTestFixture.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVFTransEvac.h"

#include <filesystem>

namespace
{

const SampleFile kPrototypes[] = {
    {"Prototypes/Vehicles/Ambulance/transevac.k7p", "data/data/prototypes/vehicles/ambulance/transevac.k7p"},
    {"Prototypes/Objects/ObjectChildren/transevac_turbine.k7p",
     "data/data/prototypes/objects/objectchildren/transevac_turbine.k7p"},
    {"Prototypes/Objects/ObjectChildren/transevac_door.k7p",
     "data/data/prototypes/objects/objectchildren/transevac_door.k7p"},
    {"Prototypes/Vehicles/Fire/lf.k7p", "data/data/prototypes/vehicles/fire/lf.k7p"},
};

// The models, each a box of the half extents.
struct ModelSpec
{
    const char* mod;
    const char* repo;
    float x, y, z;
};
const ModelSpec kModels[] = {
    {"Models/Vehicles/Heli/transevac.model", "data/data/models/vehicles/heli/transevac.model", 300.0f, 80.0f,
     80.0f},
    {"Models/Objects/ObjectChildren/transevac_turbine.model",
     "data/data/models/objects/objectchildren/transevac_turbine.model", 40.0f, 40.0f, 4.0f},
    {"Models/Objects/ObjectChildren/transevac_door.model",
     "data/data/models/objects/objectchildren/transevac_door.model", 4.0f, 60.0f, 40.0f},
    {"Models/Vehicles/Plane/lf.model", "data/data/models/vehicles/plane/lf.model", 250.0f, 200.0f, 40.0f},
};

std::vector<SampleFile> AllSamples()
{
    std::vector<SampleFile> files(std::begin(kPrototypes), std::end(kPrototypes));
    for (const ModelSpec& model : kModels)
        files.push_back({model.mod, model.repo});
    return files;
}

class TransEvacSamplesTest : public helitest::HelicopterTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Ambulance", "Prototypes/Vehicles/Fire",
                                   "Prototypes/Objects/ObjectChildren", "Models/Vehicles/Heli",
                                   "Models/Vehicles/Plane", "Models/Objects/ObjectChildren"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        for (const ModelSpec& model : kModels)
            WriteData(model.mod, prototest::BoxGltf(model.x, model.y, model.z));
        // the turbine on the roof, the rear door at the tail
        equipmentsamples::Write(
            {kPrototypes[0], kPrototypes[1], kPrototypes[2]},
            {u"TransEvac", u"mod:Models/Vehicles/Heli/transevac.model", EVFTransEvac::kType},
            {{u"turbine", "mod:Models/Objects/ObjectChildren/transevac_turbine.model",
              kit::Vector(-20.0f, 0.0f, 150.0f)},
             {u"dummydoor", "mod:Models/Objects/ObjectChildren/transevac_door.model",
              kit::Vector(-290.0f, 0.0f, 40.0f)}});
        equipmentsamples::Write({kPrototypes[3]},
                                {u"LF", u"mod:Models/Vehicles/Plane/lf.model", EVFAirExtinguish::kType}, {});
    }
};

} // namespace

TEST_F(TransEvacSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(AllSamples());
}

TEST_F(TransEvacSamplesTest, TheSampleVehiclesGetTheirEquipment)
{
    CopyCommittedSamples(AllSamples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    mConsole->Forget();

    EPrototype* heliPrototype = manager->GetPrototype(Mod(kPrototypes[0].mod));
    ASSERT_NE(heliPrototype, nullptr);
    EVehicle* heli = EActor::AsVehicle(mScene->CreateObject(heliPrototype, -1));
    ASSERT_NE(heli, nullptr);
    auto* evac = dynamic_cast<EVFTransEvac*>(heli->GetEquipment());
    ASSERT_NE(evac, nullptr);
    ASSERT_NE(evac->GetTurbine(), nullptr);
    EXPECT_EQ(evac->GetTurbine()->GetPrototype(), manager->GetPrototype(Mod(kPrototypes[1].mod)));
    EXPECT_EQ(evac->GetDoorPrototype(), manager->GetPrototype(Mod(kPrototypes[2].mod)));
    EXPECT_FALSE(heli->IsHelicopter());
    EXPECT_FALSE(evac->IsAircraft());

    EPrototype* planePrototype = manager->GetPrototype(Mod(kPrototypes[3].mod));
    ASSERT_NE(planePrototype, nullptr);
    EVehicle* plane = EActor::AsVehicle(mScene->CreateObject(planePrototype, -1));
    ASSERT_NE(plane, nullptr);
    auto* air = dynamic_cast<EVFAirExtinguish*>(plane->GetEquipment());
    ASSERT_NE(air, nullptr);
    EXPECT_TRUE(air->IsSoundEnabled());
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}
