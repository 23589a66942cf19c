// The diver's signal buoy the program ships under data/: its object
// prototype "buoy01" and box model. The writer below makes them; the tests
// check that the committed files are what it makes and that a dive over a
// sunken wreck places the committed buoy.
//
// To regenerate them after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='BuoySample*'

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/actions/EActionDive.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"

#include <filesystem>
#include <vector>

namespace
{

const SampleFile kSamples[] = {
    {"Prototypes/Objects/Misc/buoy01.k7p", "data/data/prototypes/objects/misc/buoy01.k7p"},
    {"Models/Objects/Misc/buoy01.model", "data/data/models/objects/misc/buoy01.model"},
};

class BuoySampleTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Misc"));
        std::filesystem::create_directories(Path("game/data/Models/Objects/Misc"));
    }
    void TearDown() override
    {
        mScene->Clear();
        PrototypeTest::TearDown();
    }

    // A floating buoy: 24 wide, 40 high, standing on its origin.
    void WriteSamples() const
    {
        WriteData(kSamples[1].mod, prototest::BoxGltf(12.0f, 12.0f, 20.0f));
        EPrototype buoy(EPrototype::kTypeObject, BLWString(u""), BLWString(u"buoy01"), Mod(kSamples[0].mod));
        buoy.mModelName = Mod(kSamples[1].mod);
        buoy.mPlacement = 0;
        ASSERT_TRUE(buoy.Save());
    }
};

} // namespace

TEST_F(BuoySampleTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(BuoySampleTest, TheDiveFindsTheCommittedBuoyPrototype)
{
    CopyCommittedSamples(kSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(BLWString(EActionDive::kBuoyPrototype));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetType(), EPrototype::kTypeObject);
    auto* buoy = dynamic_cast<EObject*>(mScene->CreateObject(prototype, -1));
    ASSERT_NE(buoy, nullptr);
    buoy->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(buoy->GetBoxMax().z - buoy->GetBoxMin().z, 40.0f, 0.5f);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}
