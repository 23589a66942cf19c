// The sample map under data/ with a street and two route tests on an empty
// terrain. The generator below writes it with the program's own writers
// (the scene's map chunk with the route finder's block of route tests); the
// test loads the committed map through the game controller and drives a
// street search over it.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='RouteTestSampleMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EStreet.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouteTest.h"
#include "game/router/ERouterSearch.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLMath.h"

#include <filesystem>
#include <memory>

namespace
{

using kit::Vector;

constexpr const char* kMapFile = "Maps/Samples/routes.k7m";
constexpr const char* kRepoFile = "data/data/maps/samples/routes.k7m";

class RouteTestSampleMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        EPrototypeManager::GetInstance()->ScanPrototypes();
        (void)mHouse.release();
        (void)mBarrel.release();
        mKnown.clear();
        mKnownTypes.clear();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        ERouteFinder::Create();
        // the route finder's own parts in place of the fixture's
        ERouteFinder::InstallSceneParts();
    }

    void TearDown() override
    {
        ERouteFinder::RemoveSceneParts();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // An L-shaped street and two route tests: one with a start and two
    // targets along the street, one without a start.
    void MakeMap()
    {
        auto* street = static_cast<EStreet*>(mScene->CreateActor(kActorStreet, -1, 0, false));
        ASSERT_NE(street, nullptr);
        ASSERT_EQ(mScene->AddActor(street, false), street);
        street->SetName(BLWString(u"Ring Road"));
        for (const Vector& point : {Vector(0, 0, 0), Vector(4000, 0, 0), Vector(4000, 4000, 0)})
            street->GetCentreLine().AddPoint(point, false);
        street->UpdateWidths();
        street->SetTerrainType(BLString("Street"));

        auto along = std::make_unique<ERouteTest>();
        along->SetName(BLString("along the ring"));
        along->SetStart(Vector(-200, 0, 0, 1), MatrixFromEuler(Vector(0, 0, 0)));
        along->AddTarget(Vector(4200, 0, 0, 1));
        along->AddTarget(Vector(4000, 4200, 0, 1));
        along->SetSelected(ERouteTest::kStartSelected);
        auto open = std::make_unique<ERouteTest>();
        open->SetName(BLString("no start yet"));
        open->AddTarget(Vector(2000, 100, 0, 1));
        ERouteFinder::GetInstance()->AddRouteTest(std::move(along));
        ERouteFinder::GetInstance()->AddRouteTest(std::move(open));

        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }
};

TEST_F(RouteTestSampleMapTest, TheGeneratorWritesTheSampleWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(RouteTestSampleMapTest, TheCommittedMapBringsItsRouteTestsAndStreets)
{
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    ERouteFinder* router = ERouteFinder::GetInstance();
    ASSERT_EQ(router->GetRouteTests().size(), 2u);
    const ERouteTest& along = *router->GetRouteTests()[0];
    EXPECT_EQ(along.GetName(), "along the ring");
    ASSERT_TRUE(along.HasStart());
    ASSERT_EQ(along.GetTargetCount(), 2);
    EXPECT_EQ(along.GetSelected(), ERouteTest::kStartSelected);
    const ERouteTest& open = *router->GetRouteTests()[1];
    EXPECT_FALSE(open.HasStart());
    EXPECT_EQ(open.GetTargetCount(), 1);
    EXPECT_EQ(open.GetSelected(), 0);

    // the first test's route over the map's street
    auto* car = new EObject();
    ASSERT_EQ(mScene->AddActor(car, false), car);
    car->SetTerrainClass(1);
    router->StartStreetSearch(car, along.GetStartPosition(), along.GetStartRotation(), along.GetTarget(1), 0,
                              0, 0);
    router->Update();
    ERouterPath path;
    EXPECT_EQ(router->GetSearchResult(car, path), ERouterSearch::kStatusFound);
    EXPECT_GE(path.GetNodeCount(), 3);
}

} // namespace
