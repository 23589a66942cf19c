// The sample ladder truck the program ships under data/: the truck
// prototype, its seven parts (object prototypes under
// Prototypes/Objects/Dlk) and their box models. The writer below
// makes the prototypes; the tests check that the committed files are what
// it makes and that the committed truck gets a complete ladder.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TurntableLadderSamples*'

#include "TurntableLadderFixture.h"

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

class TurntableLadderSamplesTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        ERouteFinder::Create();
        QOR::Game::Create()->SetGameType(0);
        std::filesystem::create_directories(Path("game/data/Prototypes/Vehicles/Fire"));
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Dlk"));
        for (const char* model : kModels)
            WriteData(std::string("Models/Vehicles/Dlk/") + model + ".model",
                      vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/dlk" /
                                            (std::string(model) + ".model")));
    }
    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        PrototypeTest::TearDown();
    }

    void WriteSamples()
    {
        const std::vector<SampleFile> files = Samples();
        const BLWString none(u"");
        std::vector<std::unique_ptr<EPrototype>> parts;
        for (size_t k = 0; k < std::size(laddertest::kParts); ++k)
        {
            const laddertest::PartSpec& spec = laddertest::kParts[k];
            std::string model = std::string("mod:Models/Vehicles/Dlk/") + kModels[k + 1] + ".model";
            // the parts are plain objects
            auto part = std::make_unique<EPrototype>(EPrototype::kTypeObject, none, BLWString(spec.name),
                                                     Mod(files[k + 1].mod));
            part->mModelName = BLWString(model.c_str());
            part->mPlacement = 0;
            ASSERT_TRUE(part->Save());
            parts.push_back(std::move(part));
        }
        EVehiclePrototype truck(none, BLWString(u"DLK 23/12"), Mod(files[0].mod));
        truck.mModelName = BLWString(u"mod:Models/Vehicles/Dlk/truck.model");
        truck.mMaterial = BLString("Metal");
        // "FireFighters DLK"
        truck.mTaskType = EVFTurntableLadder::kFunctionType;
        truck.mPassengerCount = 2;
        for (size_t k = 0; k < parts.size(); ++k)
        {
            EPrototypeChild* child = truck.AddChild(parts[k].get());
            child->mId = static_cast<int32_t>(k) + 1;
            child->mName = BLWString(laddertest::kParts[k].name);
            child->SetPosition(laddertest::kParts[k].rest);
        }
        ASSERT_TRUE(truck.Save());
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
}
