// The sample special-unit helicopter (type 301, "Police SEKHC") the program
// ships under data/, with its "liftarm" child over the second rope's
// attachment; and the equipment the technical rescue and special-unit
// sample helicopters get from the committed files. The writer below makes
// the sample; the tests check that the committed file is what it makes.
//
// To regenerate it after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests
//   --gtest_filter='RescueHelicopterSamples*'

#include "EquipmentTruckSamples.h"
#include "RescueHelicopterFixture.h"

#include <filesystem>

namespace
{

const SampleFile kSpecialUnit[] = {
    {"Prototypes/Vehicles/Police/sekhc.k7p", "data/data/prototypes/vehicles/police/sekhc.k7p"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_liftarm01.k7p"},
};

// What the helicopters of both types need of the committed samples.
const SampleFile kUsed[] = {
    {"Prototypes/Vehicles/Police/sekhc.k7p", "data/data/prototypes/vehicles/police/sekhc.k7p"},
    {"Prototypes/Vehicles/Tec/fgrt.k7p", "data/data/prototypes/vehicles/tec/fgrt.k7p"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_liftarm01.k7p"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_strap01.k7p"},
    {"Models/Vehicles/Heli/police.model", "data/data/models/vehicles/heli/police.model"},
    {"Models/Vehicles/Heli/bh.model", "data/data/models/vehicles/heli/bh.model"},
    {"Models/Objects/ObjectChildren/fgr_t_stretcher01.model",
     "data/data/models/objects/objectchildren/fgr_t_stretcher01.model"},
    {"Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
     "data/data/models/objects/objectchildren/fgr_t_liftarm01.model"},
    {"Models/Objects/ObjectChildren/fgr_t_strap01.model",
     "data/data/models/objects/objectchildren/fgr_t_strap01.model"},
};

class RescueHelicopterSamplesTest : public helitest::HelicopterTest
{
protected:
    void WriteSamples()
    {
        for (const char* folder : {"Prototypes/Vehicles/Police", "Prototypes/Objects/ObjectChildren"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        // "Police SEKHC": the lift arm over the second rope's attachment
        equipmentsamples::Write({kSpecialUnit[0], kSpecialUnit[1]},
                                {u"SEKHC", u"mod:Models/Vehicles/Heli/police.model", 301},
                                {{u"liftarm", "mod:Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
                                  kit::Vector(10.0f, 20.0f, 35.0f)}});
    }
};

} // namespace

TEST_F(RescueHelicopterSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSpecialUnit);
}

TEST_F(RescueHelicopterSamplesTest, TheSampleHelicoptersGetBothRopesTheLiftArmAndTheStrap)
{
    CopyCommittedSamples(kUsed);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    mConsole->Forget();

    struct Case
    {
        const char* file;
        int32_t type;
        float armY;
    };
    for (const Case& c : {Case{"Prototypes/Vehicles/Tec/fgrt.k7p", 102, 80.0f},
                          Case{"Prototypes/Vehicles/Police/sekhc.k7p", 301, 20.0f}})
    {
        SCOPED_TRACE(c.file);
        EPrototype* prototype = manager->GetPrototype(Mod(c.file));
        ASSERT_NE(prototype, nullptr);
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->GetFunctionType(), c.type);
        auto* heli = dynamic_cast<EVFTwinRopeHelicopter*>(vehicle->GetEquipment());
        ASSERT_NE(heli, nullptr);
        EXPECT_EQ(dynamic_cast<EVFRescueHelicopter*>(heli) != nullptr, c.type == 102);
        EXPECT_EQ(dynamic_cast<EVFPoliceHelicopter*>(heli) != nullptr, c.type == 301);
        ASSERT_NE(heli->GetLiftArm(), nullptr);
        EXPECT_NEAR(heli->mLiftArmPosition.y, c.armY, 1e-4f);
        ASSERT_NE(heli->GetStrap(), nullptr);
        EXPECT_NE(heli->GetStrap()->GetEntity(), nullptr);
        ASSERT_NE(heli->GetStretcher(), nullptr);
        EXPECT_NE(heli->GetStretcher()->GetModel(), nullptr);
        EXPECT_NE(heli->GetRope2Mesh(), nullptr);
    }
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}
