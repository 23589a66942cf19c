// The sample ladder truck the program ships under data/: the truck
// prototype, its seven parts (object prototypes under
// Prototypes/Objects/Dlk) and their box models. The writer below
// makes the prototypes; the tests check that the committed files are what
// it makes and that the committed truck gets a complete ladder.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TurntableLadderSamples*'

#include "EquipmentTruckSamples.h"
#include "TurntableLadderFixture.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// Truck, then the parts in the order of laddertest::kParts.
std::vector<SampleFile> Samples()
{
    std::vector<SampleFile> files = {
        {"Prototypes/Vehicles/Fire/dlk.k7p", "data/data/prototypes/vehicles/fire/dlk.k7p"}};
    for (const laddertest::PartSpec& part : laddertest::kParts)
    {
        std::string name;
        for (const char16_t* c = part.name; *c != 0; ++c)
            name.push_back(static_cast<char>(*c));
        files.push_back({"Prototypes/Objects/Dlk/dlk_" + name + ".k7p",
                         "data/data/prototypes/objects/dlk/dlk_" + name + ".k7p"});
    }
    return files;
}

const char* const kModels[] = {"truck", "base", "l1", "l2", "l3", "l4", "basket", "cannon"};

class TurntableLadderSamplesTest : public equipmentsamples::SamplesTest
{
protected:
    void SetUp() override
    {
        SamplesTest::SetUp();
        MakeFolders({"Prototypes/Vehicles/Fire", "Prototypes/Objects/Dlk"});
        CopyShippedModels("models/vehicles/dlk", "Models/Vehicles/Dlk", kModels);
    }

    void WriteSamples()
    {
        std::vector<equipmentsamples::Part> parts;
        for (size_t k = 0; k < std::size(laddertest::kParts); ++k)
            parts.push_back({laddertest::kParts[k].name,
                             std::string("mod:Models/Vehicles/Dlk/") + kModels[k + 1] + ".model",
                             laddertest::kParts[k].rest});
        // "FireFighters DLK", standing in the truck model's box: without a
        // collision body the router has no volume to drive it with
        equipmentsamples::Write(Samples(),
                                {u"DLK 23/12", u"mod:Models/Vehicles/Dlk/truck.model",
                                 EVFTurntableLadder::kFunctionType, kit::Vector(800.0f, 240.0f, 300.0f)},
                                parts);
    }
};

} // namespace

TEST_F(TurntableLadderSamplesTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(Samples());
}

TEST_F(TurntableLadderSamplesTest, TheSampleTruckGetsACompleteLadder)
{
    CopyCommittedSamples(Samples());
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(Mod("Prototypes/Vehicles/Fire/dlk.k7p"));
    ASSERT_NE(prototype, nullptr);
    EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetFunctionType(), EVFTurntableLadder::kFunctionType);
    auto* ladder = dynamic_cast<EVFTurntableLadder*>(truck->GetEquipment());
    ASSERT_NE(ladder, nullptr);
    EXPECT_TRUE(ladder->HasAllParts());
    // the segments' lengths come from the models' boxes
    EXPECT_FLOAT_EQ(ladder->mLengths[0], 400.0f);
    EXPECT_FLOAT_EQ(ladder->mLengths[1], 380.0f);
    EXPECT_FLOAT_EQ(ladder->mLengths[2], 360.0f);
    EXPECT_FLOAT_EQ(ladder->mLengths[3], 340.0f);
    EXPECT_FLOAT_EQ(ladder->GetMaxExtension(), 0.8f * (400.0f + 380.0f + 360.0f));
    EXPECT_FLOAT_EQ(EVFTurntableLadder::PartLength(ladder->GetCannon()), 60.0f);
    // the router stands it in one volume of its body's size: a truck without
    // one finds no route anywhere
    ERouterEnvironment::VolumeList volumes;
    ASSERT_EQ(ERouteFinder::GetInstance()->GetEnvironment().CreateVolumes(truck, volumes), 1);
    const ECollisionBox* box = dynamic_cast<const ECollisionBox*>(volumes.front());
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetBox().GetExtents().x, 400.0f, 1.0f);
    EXPECT_NEAR(box->GetBox().GetExtents().y, 120.0f, 1.0f);
    for (ECollisionObject* volume : volumes)
        delete volume;
}
