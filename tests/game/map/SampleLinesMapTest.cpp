// The sample map under data/ with a path and a street on an empty terrain.
// The generator below writes it with the program's own writers (the scene's
// map chunk, the conditions chunk in the map container); the test loads the
// committed map through the game controller.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='SampleLinesMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/EStreet.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{

constexpr const char* kMapFile = "Maps/Samples/lines.k7m";
constexpr const char* kRepoFile = "data/data/maps/samples/lines.k7m";

EStreet* OnlyStreet(EScene& scene)
{
    const EScene::ActorMap* streets = scene.GetMapOfKind(kActorStreet);
    if (streets == nullptr || streets->GetCount() != 1)
        return nullptr;
    return EActor::AsStreet(streets->First()->mValue);
}

class SampleLinesMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // loading a map scans the prototypes again, which lets go of the
        // test's own
        EPrototypeManager::GetInstance()->ScanPrototypes();
        (void)mHouse.release();
        (void)mBarrel.release();
        mKnown.clear();
        mKnownTypes.clear();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        ERouteFinder::Create()->SetStreetUpdate([this](EActor* street, bool)
                                                { mHandedOver.push_back(street); });
    }

    void TearDown() override
    {
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // A patrol path with a segment long enough to be split in game, and a
    // main street on the "Street" terrain.
    void MakeMap()
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        ASSERT_NE(path, nullptr);
        path->SetName(BLWString(u"Patrol"));
        for (const kit::Vector& point :
             {kit::Vector(1000, 1000, 0), kit::Vector(6000, 1000, 0), kit::Vector(6000, 3000, 0)})
            path->GetCentreLine().AddPoint(point, false);
        path->SetKind(kPathPingPong);
        path->SetWidth(path->GetCentreLine().GetPoint(1), 120.0f);
        path->mSpeed = 6.0f;

        auto* street = static_cast<EStreet*>(mScene->CreateActor(kActorStreet, -1, 0, false));
        ASSERT_NE(street, nullptr);
        ASSERT_EQ(mScene->AddActor(street, false), street);
        street->SetName(BLWString(u"Main Street"));
        for (const kit::Vector& point :
             {kit::Vector(0, 2000, 0), kit::Vector(3000, 2000, 0), kit::Vector(3000, 5000, 0)})
            street->GetCentreLine().AddPoint(point, false);
        street->UpdateWidths();
        street->SetWidth(street->GetCentreLine().GetPoint(0), 300.0f, false);
        street->SetTerrainType(BLString("Street"));

        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    std::vector<EActor*> mHandedOver;
};

TEST_F(SampleLinesMapTest, TheGeneratorWritesTheSampleWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(SampleLinesMapTest, TheCommittedMapLoadsItsPathAndStreet)
{
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    EPath* path = mScene->FindPathByName("Patrol");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetKind(), kPathPingPong);
    EXPECT_FLOAT_EQ(path->mSpeed, 6.0f);
    // in game the 5000-unit segment was split at its middle
    const EPolygon& centre = path->GetCentreLine();
    ASSERT_EQ(centre.GetPointCount(), 4);
    EXPECT_FLOAT_EQ(centre.GetPoint(1)->x, 3500.0f);
    EXPECT_FLOAT_EQ(path->GetWidth(centre.GetPoint(1)), 200.0f);
    EXPECT_FLOAT_EQ(path->GetWidth(centre.GetPoint(2)), 120.0f);
    EXPECT_EQ(path->GetLane().GetPointCount(), 4);
    EXPECT_EQ(path->mCollisionMode, EPath::kCollisionUseRouter);

    EStreet* street = OnlyStreet(*mScene);
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->GetNameA(), "Main Street");
    EXPECT_FLOAT_EQ(street->GetWidth(street->GetCentreLine().GetPoint(0)), 300.0f);
    ASSERT_NE(street->GetTerrainType(), nullptr);
    EXPECT_EQ(street->GetTerrainType()->mName, "Street");
    EXPECT_EQ(street->GetSideB().GetPointCount(), 3);
    EXPECT_EQ(mHandedOver, std::vector<EActor*>{street});
}

} // namespace
