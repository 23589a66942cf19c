// The sample helicopters the program ships under data/: a police helicopter
// (type 16), an ambulance helicopter with its stretcher (type 22) and a
// technical rescue helicopter (type 102) with its "liftarm" child; the lift
// arm part, the strap prototype, the body model and the models of the
// stretchers, the lift arm and the strap. The writer below makes them; the
// tests check that the committed files are what it makes and that the
// ambulance helicopter gets its stretcher from them.
//
// To regenerate them after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='HelicopterSamples*'

#include "EquipmentTruckSamples.h"
#include "HelicopterTestFixture.h"

#include <filesystem>

namespace
{

const SampleFile kPrototypes[] = {
    {"Prototypes/Vehicles/Police/phc.k7p", "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Prototypes/Vehicles/Ambulance/rhc.k7p", "data/data/prototypes/vehicles/ambulance/rhc.k7p"},
    {"Prototypes/Vehicles/Tec/fgrt.k7p", "data/data/prototypes/vehicles/tec/fgrt.k7p"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_liftarm01.k7p"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_strap01.k7p"},
};

// The models, each a box of the half extents.
struct ModelSpec
{
    const char* mod;
    const char* repo;
    float x, y, z;
};
const ModelSpec kModels[] = {
    {"Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model", 200.0f, 60.0f, 60.0f},
    {"Models/Vehicles/Heli/police.model", "data/data/models/vehicles/heli/police.model", 200.0f, 60.0f,
     60.0f},
    {"Models/Vehicles/Heli/bh.model", "data/data/models/vehicles/heli/bh.model", 200.0f, 60.0f, 60.0f},
    {"Models/Objects/ObjectChildren/rhc_stretcher_empty.model",
     "data/data/models/objects/objectchildren/rhc_stretcher_empty.model", 20.0f, 8.0f, 3.0f},
    {"Models/Objects/ObjectChildren/rhc_stretcher_full.model",
     "data/data/models/objects/objectchildren/rhc_stretcher_full.model", 20.0f, 8.0f, 6.0f},
    {"Models/Objects/ObjectChildren/fgr_t_stretcher01.model",
     "data/data/models/objects/objectchildren/fgr_t_stretcher01.model", 22.0f, 9.0f, 3.0f},
    {"Models/Objects/ObjectChildren/fgr_t_stretcher02.model",
     "data/data/models/objects/objectchildren/fgr_t_stretcher02.model", 22.0f, 9.0f, 6.0f},
    {"Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
     "data/data/models/objects/objectchildren/fgr_t_liftarm01.model", 30.0f, 4.0f, 4.0f},
    {"Models/Objects/ObjectChildren/fgr_t_strap01.model",
     "data/data/models/objects/objectchildren/fgr_t_strap01.model", 6.0f, 6.0f, 2.0f},
};

std::vector<SampleFile> AllSamples()
{
    std::vector<SampleFile> files(std::begin(kPrototypes), std::end(kPrototypes));
    for (const ModelSpec& model : kModels)
        files.push_back({model.mod, model.repo});
    return files;
}

class HelicopterSamplesTest : public helitest::HelicopterTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Police", "Prototypes/Vehicles/Ambulance",
                                   "Prototypes/Vehicles/Tec", "Prototypes/Objects/ObjectChildren"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        for (const ModelSpec& model : kModels)
            WriteData(model.mod, prototest::BoxGltf(model.x, model.y, model.z));
        // each service's helicopter in its own colours
        const std::u16string body = u"mod:Models/Vehicles/Heli/heli.model";
        const std::u16string police = u"mod:Models/Vehicles/Heli/police.model";
        const std::u16string technical = u"mod:Models/Vehicles/Heli/bh.model";
        // "Police PHC" and "Ambulance RHC": no children
        equipmentsamples::Write({kPrototypes[0]}, {u"PHC", police.c_str(), 16}, {});
        equipmentsamples::Write({kPrototypes[1]}, {u"RHC", body.c_str(), 22}, {});
        // "TEC FGrT BH": the lift arm at the door
        equipmentsamples::Write({kPrototypes[2], kPrototypes[3]}, {u"FGrT BH", technical.c_str(), 102},
                                {{u"liftarm", "mod:Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
                                  kit::Vector(-10.0f, 80.0f, 35.0f)}});
        // the strap hangs freely at the second rope's end
        EPrototype strap(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Strap"),
                         Mod(kPrototypes[4].mod));
        strap.mModelName = BLWString(u"mod:Models/Objects/ObjectChildren/fgr_t_strap01.model");
        strap.mPlacement = 0;
        ASSERT_TRUE(strap.Save());
    }
};

} // namespace

TEST_F(HelicopterSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(AllSamples());
}

TEST_F(HelicopterSamplesTest, TheSampleHelicoptersGetTheirEquipment)
{
    CopyCommittedSamples(AllSamples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    mConsole->Forget();

    struct Case
    {
        const char* file;
        int32_t type;
        bool stretcher;
    };
    for (const Case& c : {Case{"Prototypes/Vehicles/Police/phc.k7p", 16, false},
                          Case{"Prototypes/Vehicles/Ambulance/rhc.k7p", 22, true},
                          Case{"Prototypes/Vehicles/Tec/fgrt.k7p", 102, false}})
    {
        SCOPED_TRACE(c.file);
        EPrototype* prototype = manager->GetPrototype(Mod(c.file));
        ASSERT_NE(prototype, nullptr);
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->GetFunctionType(), c.type);
        EXPECT_TRUE(vehicle->IsHelicopter());
        auto* heli = dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment());
        if (c.type == 102)
        {
            // its own class comes with the second rope
            const auto& children = prototype->GetChildren();
            ASSERT_EQ(children.size(), 1u);
            EXPECT_EQ(children[0]->mName, BLWString(u"liftarm"));
            continue;
        }
        ASSERT_NE(heli, nullptr);
        EXPECT_EQ(heli->GetStretcher() != nullptr, c.stretcher);
    }
    EXPECT_NE(manager->GetPrototype(Mod(kPrototypes[4].mod)), nullptr);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}
