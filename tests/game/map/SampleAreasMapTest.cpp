// The sample map under data/ with a trigger, a virtual object and a spawn
// point sending crates along a path, on an empty terrain. The generator
// below writes it with the program's own writers (the scene's map chunk,
// the conditions chunk in the map container); the test loads the committed
// map through the game controller.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='SampleAreasMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// The name under the mod's data, used for writing and loading; the next constant is the committed
// copy in the source tree, and the tests copy between the two.
constexpr const char* kMapFile = "Maps/Samples/areas.k7m";
constexpr const char* kRepoFile = "data/data/maps/samples/areas.k7m";
constexpr const char16_t* kCrateFile = u"mod:Prototypes/Objects/Samples/crate.k7p";

// The committed samples the map uses besides.
const SampleFile kUsed[] = {
    {"Prototypes/Objects/Samples/crate.k7p", "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
};

// Sets up the folders, the crate prototype and the route finder that both tests need. One test
// builds the scene with MakeMap and writes it out, the other loads the committed file and checks
// the same values, so a change in MakeMap needs the sample regenerated and the expectations below
// adjusted.
class SampleAreasMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Samples"));
        // Makes the crate prototype known to the prototype manager, where MakeMap looks it up by
        // file name.
        ScanCommittedSamples(kUsed);
        ERouteFinder::Create();
    }

    // Also runs after the generator test was skipped, when no game was created, so these calls
    // must work without one. The base fixture is taken down last, as it was set up first.
    void TearDown() override
    {
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // Corners run from (x0, y0) over (x1, y0) to (x1, y1) and (x0, y1), so point 2 is the one
    // opposite the start. The first point is not repeated, which makes four points. Clear empties
    // the polygon first, so one that was used before can be passed.
    static void Square(EPolygon& polygon, float x0, float y0, float x1, float y1)
    {
        polygon.SetRecordUndo(false);
        polygon.Clear();
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            polygon.AddPoint(x, y, 0.0f, false);
    }

    // A gate trigger, a pond and a spawn point sending crates.
    void MakeMap()
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        ASSERT_NE(trigger, nullptr);
        trigger->SetName(BLWString(u"Gate"));
        EPolygon gate;
        Square(gate, 1000.0f, 1000.0f, 2000.0f, 1500.0f);
        trigger->SetOutline(gate);
        trigger->SetHeight(300.0f);

        auto* pond = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        ASSERT_NE(pond, nullptr);
        pond->SetName(BLWString(u"Pond"));
        EPolygon shore;
        Square(shore, 4000.0f, 4000.0f, 5000.0f, 4800.0f);
        pond->SetOutline(shore);
        pond->SetHeight(200.0f);
        pond->SetTerrainType(BLString("Water"));

        // Created before the spawn point, which needs the finished path for SetStandardPath.
        auto* road = static_cast<EPath*>(mScene->CreatePath());
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"Delivery"));
        for (const kit::Vector& point : {kit::Vector(3000, 2500, 0), kit::Vector(3000, 3500, 0)})
            road->GetCentreLine().AddPoint(point, false);

        EPrototype* crate = EPrototypeManager::GetInstance()->GetPrototype(BLWString(kCrateFile));
        ASSERT_NE(crate, nullptr);
        auto* spawn = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        ASSERT_NE(spawn, nullptr);
        spawn->SetName(BLWString(u"Crates"));
        // The same place as the first point of the road, so the crates start where the path does.
        spawn->SetPositionRaw(kit::Vector(3000.0f, 2500.0f, 0.0f));
        spawn->mCategory = ESpawnPoint::kCategoryObject;
        spawn->mInterval = 30.0f;
        spawn->mIntervalVariation = 10.0f;
        spawn->AddEntry(crate, 1.0f);
        spawn->SetStandardPath(road);

        // Comes last, since the file holds the scene as it stands at this moment.
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }
};

TEST_F(SampleAreasMapTest, TheGeneratorWritesTheSampleWhenAsked)
{
    // A normal run stops here and leaves the committed file as it is.
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(SampleAreasMapTest, TheCommittedMapLoadsItsTriggerAreaAndSpawnPoint)
{
    // Must come before LoadMap, which reads the copy under the mod's data and not the file in the
    // source tree.
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    // Drops what creating the game printed, so the counts below cover the load alone.
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    // A load can return true and still print problem lines, so these are checked separately.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    EXPECT_EQ(mConsole->CountStartingWith('!'), 0u) << ::testing::PrintToString(mConsole->Lines());

    ETrigger* trigger = mScene->FindTriggerByName("Gate");
    ASSERT_NE(trigger, nullptr);
    EXPECT_FLOAT_EQ(trigger->GetHeight(), 300.0f);
    ASSERT_EQ(trigger->GetOutline().GetPointCount(), 4);
    // Point 2 is the corner opposite the start, so it checks both far edges of the gate, x = 2000
    // and y = 1500.
    EXPECT_FLOAT_EQ(trigger->GetOutline().GetPoint(2)->x, 2000.0f);
    EXPECT_FLOAT_EQ(trigger->GetOutline().GetPoint(2)->y, 1500.0f);

    EVirtualObject* pond = mScene->FindVirtualObjectByName("Pond");
    ASSERT_NE(pond, nullptr);
    EXPECT_FLOAT_EQ(pond->GetHeight(), 200.0f);
    EXPECT_EQ(pond->GetOutline().GetPointCount(), 4);
    ASSERT_NE(pond->GetTerrainType(), nullptr);
    // The map was given the terrain type by name; after loading, the name must have led to a type
    // object again.
    EXPECT_EQ(pond->GetTerrainType()->mName, "Water");
    EXPECT_TRUE(pond->IsActive());

    ESpawnPoint* spawn = mScene->FindSpawnPointByName("Crates");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->mCategory, ESpawnPoint::kCategoryObject);
    EXPECT_FLOAT_EQ(spawn->mInterval, 30.0f);
    EXPECT_FLOAT_EQ(spawn->mIntervalVariation, 10.0f);
    EXPECT_FLOAT_EQ(spawn->GetPosition().x, 3000.0f);
    ASSERT_NE(spawn->GetStandardPath(), nullptr);
    // The reference must lead to the path object loaded from the same map, not just to one with
    // equal values.
    EXPECT_EQ(spawn->GetStandardPath(), mScene->FindPathByName("Delivery"));
    ASSERT_EQ(spawn->GetEntries().size(), 1u);
    ASSERT_NE(spawn->GetEntries().front().prototype, nullptr);
    EXPECT_EQ(spawn->GetEntries().front().prototype->GetFileName(), BLWString(kCrateFile));
}

} // namespace
