// The sample crane truck the program ships under data/: the truck
// prototype, its six parts (object prototypes under
// Prototypes/Objects/Crane) and their box models. The writer below makes
// the prototypes; the tests check that the committed files are what it
// makes and that the committed truck gets a complete crane.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='CraneSamples*'

#include "CraneTest.h"
#include "EquipmentTruckSamples.h"

#include <filesystem>

namespace
{

// Truck, then the parts in the order of cranetest::kParts.
std::vector<SampleFile> Samples()
{
    std::vector<SampleFile> files = {
        {"Prototypes/Vehicles/Tec/fgrr.k7p", "data/data/prototypes/vehicles/tec/fgrr.k7p"}};
    for (const cranetest::PartSpec& part : cranetest::kParts)
    {
        const std::string name = cranetest::CraneTest::Narrow16(part.name);
        files.push_back({"Prototypes/Objects/Crane/crane_" + name + ".k7p",
                         "data/data/prototypes/objects/crane/crane_" + name + ".k7p"});
    }
    return files;
}

using cranetest::CraneTest;

class CraneSamplesTest : public equipmentsamples::SamplesTest
{
protected:
    void SetUp() override
    {
        SamplesTest::SetUp();
        MakeFolders({"Prototypes/Vehicles/Tec", "Prototypes/Objects/Crane"});
        CopyShippedModels("models/vehicles/crane", "Models/Vehicles/Crane",
                          {"truck", "base", "arm", "arm2", "arm3", "arm4", "hook"});
    }

    static std::string ModelOf(const char16_t* part)
    {
        return "mod:Models/Vehicles/Crane/" + CraneTest::Narrow16(part) + ".model";
    }

    void WriteSamples()
    {
        std::vector<equipmentsamples::Part> parts;
        for (const cranetest::PartSpec& spec : cranetest::kParts)
            parts.push_back({spec.name, ModelOf(spec.name), spec.rest});
        // "TEC FGrR BKF"
        equipmentsamples::Write(
            Samples(), {u"FGrR", u"mod:Models/Vehicles/Crane/truck.model", EVFCrane::kFunctionType}, parts);
    }
};

} // namespace

TEST_F(CraneSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(Samples());
}

TEST_F(CraneSamplesTest, TheSampleTruckGetsACompleteCrane)
{
    CopyCommittedSamples(Samples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Tec/fgrr.k7p"));
    ASSERT_NE(prototype, nullptr);
    EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
    ASSERT_NE(truck, nullptr);
    truck->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(truck->GetFunctionType(), EVFCrane::kFunctionType);
    auto* equipment = dynamic_cast<EVFCrane*>(truck->GetEquipment());
    ASSERT_NE(equipment, nullptr);
    EVFCrane& crane = *equipment;
    ASSERT_TRUE(crane.HasAllParts());
    // the lengths come from the models' boxes
    EXPECT_FLOAT_EQ(crane.mArmLength, 400.0f);
    EXPECT_FLOAT_EQ(crane.mArm2Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mArm3Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mArm4Length, 100.0f);
    EXPECT_FLOAT_EQ(crane.mHookLength, 20.0f);
    EXPECT_FLOAT_EQ(crane.GetMaxExtension(), 250.0f);
    crane.PlaceParts();
    EXPECT_NEAR(crane.GetHook()->GetPosition().z, 330.0f, 0.01f);
}
