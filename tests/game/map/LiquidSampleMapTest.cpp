// The sample map under data/ with a lake and a river on an empty terrain.
// The generator below writes it with the program's own writers (the scene's
// map chunk, the conditions chunk in the map container); the test loads the
// committed map through the game controller.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='LiquidSampleMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "platform/kit/KitMeshBuffer.h"

#include <filesystem>
#include <string>

namespace
{

constexpr const char* kMapFile = "Maps/Samples/liquids.k7m";
constexpr const char* kRepoFile = "data/data/maps/samples/liquids.k7m";

class LiquidSampleMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        // the map names no prototypes: the manager's scan lets go of the
        // test's own
        ScanCommittedSamples({});
        ERouteFinder::Create();
    }

    void TearDown() override
    {
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    static void Line(EPolygon& polygon, std::initializer_list<std::pair<float, float>> points, float z)
    {
        polygon.SetRecordUndo(false);
        polygon.Clear();
        for (const auto& [x, y] : points)
            polygon.AddPoint(x, y, z, false);
    }

    // A lake with a border and a river without one that runs into it.
    void MakeMap()
    {
        auto* lake = static_cast<ELiquid*>(mScene->CreateLiquid());
        ASSERT_NE(lake, nullptr);
        lake->SetName(BLWString(u"Lake"));
        EPolygon shore;
        Line(shore, {{4000, 4000}, {6000, 4000}, {6500, 5500}, {4500, 6000}}, 20.0f);
        lake->SetPolygon(shore, true);
        lake->SetBorderWidth(80.0f);
        lake->SetLevel(0.8f);
        lake->SetReflectionIntensity(0.7f);
        lake->RaisePaintOrder();

        auto* river = static_cast<ELiquid*>(mScene->CreateLiquid());
        ASSERT_NE(river, nullptr);
        river->SetName(BLWString(u"River"));
        river->SetKind(ELiquid::kKindRiver);
        EPolygon bed;
        Line(bed, {{1000, 1000}, {2500, 2000}, {3500, 3500}, {4200, 4200}}, 20.0f);
        river->SetPolygon(bed, true);
        river->SetWidth(120.0f);
        river->SetBorderWidth(0.0f);
        river->SetFlowSpeed(0.1f);
        river->SetFlowDirX(-0.5f);
        river->SetUpdateHeight(false);

        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    ELiquid* FindLiquid(const char16_t* name) const
    {
        const EScene::ActorMap* liquids = mScene->GetMapOfKind(kActorLiquid);
        for (const EScene::ActorMap::Node* node = liquids->First(); node != nullptr;
             node = liquids->Next(node))
            if (node->mValue->GetName() == BLWString(name))
                return EActor::AsLiquid(node->mValue);
        return nullptr;
    }
};

TEST_F(LiquidSampleMapTest, TheGeneratorWritesTheSampleWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(LiquidSampleMapTest, TheCommittedMapLoadsItsLakeAndRiver)
{
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_EQ(mScene->GetMapOfKind(kActorLiquid)->GetCount(), 2);

    ELiquid* lake = FindLiquid(u"Lake");
    ASSERT_NE(lake, nullptr);
    EXPECT_EQ(lake->GetKind(), ELiquid::kKindArea);
    EXPECT_EQ(lake->GetPolygon().GetPointCount(), 4);
    EXPECT_FLOAT_EQ(lake->GetBorderWidth(), 80.0f);
    EXPECT_FLOAT_EQ(lake->GetLevel(), 0.8f);
    EXPECT_FLOAT_EQ(lake->GetReflectionIntensity(), 0.7f);
    EXPECT_EQ(lake->GetPaintOrder(), 1);
    EXPECT_GT(lake->GetMeshBuffer()->GetVertexCount(), 0);
    EXPECT_TRUE(lake->ContainsPoint(5000.0f, 5000.0f));
    // both stand in the scene grid
    EXPECT_TRUE(mScene->GetGrid().CollectActorsNearPoint(5000.0f, 5000.0f, 0.0f, 1.0f, kActorLiquid));
    EXPECT_TRUE(mScene->GetGrid().CollectActorsNearPoint(2500.0f, 2000.0f, 0.0f, 1.0f, kActorLiquid));

    ELiquid* river = FindLiquid(u"River");
    ASSERT_NE(river, nullptr);
    EXPECT_EQ(river->GetKind(), ELiquid::kKindRiver);
    EXPECT_FALSE(river->GetPolygon().IsClosed());
    EXPECT_FLOAT_EQ(river->GetWidth(), 120.0f);
    EXPECT_FLOAT_EQ(river->GetFlowDirX(), -0.5f);
    EXPECT_FALSE(river->GetUpdateHeight());
    EXPECT_EQ(river->GetMeshBuffer()->GetVertexCount(), 3 * 12);
    EXPECT_TRUE(river->ContainsPoint(2500.0f, 2100.0f));
}

} // namespace
