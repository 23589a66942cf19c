// Every map under data/ has its ground where its objects and units stand.
// Each committed map is read through the game's map load with the shipped
// prototypes, and the physics comes up only after it: the terrain's height
// field from the heights the map brought is then the one body a line down
// can meet. Every placed generic object and every point a unit is put at or
// moves along (paths, streets, spawn, start, waiting and stopping points,
// entry and exit points) must lie on that ground. A writer that leaves the
// terrain at its default height puts the ground 782 units below objects
// placed at z 0.

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EStreet.h"
#include "game/map/EWaitingPoint.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLWorldQuery.h"
#include "render/PhysicsManager.h"
#include "render/Terrain.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// How far (in units, 50 a metre) a standing point may lie from the ground.
constexpr float kTolerance = 0.5f;

// Objects their writers placed beyond the terrain's edge (x above 16384),
// where no ground lies under them: map (below data/data/maps) -> names.
const std::map<std::string, std::multiset<std::string>> kBeyondTheTerrain = {
    {"samples/mission02.k7m", {"sparks08a", "spark07b", "sparks08b", "avoidJumpPad", "reserve"}},
    {"samples/tutorial.k7m", {"E4_Crane1", "E4_Crane2", "E4_Stone1", "E4_Stone2"}},
};

// Persons their writers put on top of an object (a ship's deck) rather than
// on the ground, and a ship riding low in the water with its hull below the
// ground's level: map -> names.
const std::map<std::string, std::set<std::string>> kOnAnObject = {
    {"missions/mission05.k7m",
     {"SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3", "sinkingShip"}},
};

// A point of the map that stands on the ground.
struct Standing
{
    std::string name;
    std::string what;
    kit::Vector at;
};

// The committed maps, below data/data/maps, sorted.
std::vector<std::string> CommittedMaps()
{
    const fs::path root = vxtest::SourceDir() / "data/data/maps";
    std::vector<std::string> maps;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && extension == ".k7m")
            maps.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

void AddLine(std::vector<Standing>& points, const std::string& name, const std::string& what,
             const EPolygon& line)
{
    for (int32_t k = 0; k < line.GetPointCount(); ++k)
        points.push_back({name, what + ", point " + std::to_string(k), line.GetPoint(k)->GetPosition()});
}

// Every placed generic object (one waiting off the map has no position
// yet) and every point units are put at or move along.
std::vector<Standing> StandingPoints(EScene& scene)
{
    std::vector<Standing> points;
    scene.ForEachActor(
        [&](EActor* actor)
        {
            const std::string name = actor->GetNameA().GetText();
            const std::string what = name + " (" + std::to_string(actor->GetId()) + ")";
            if (EGenericObject* object = EActor::AsGenericObject(actor))
            {
                const kit::Vector& at = object->GetPosition();
                if (at.x != kUnsetPosition.x || at.y != kUnsetPosition.y || at.z != kUnsetPosition.z)
                    points.push_back({name, what, at});
            }
            else if (EPath* path = EActor::AsPath(actor))
                AddLine(points, name, what, path->GetCentreLine());
            else if (EStreet* street = EActor::AsStreet(actor))
                AddLine(points, name, what, street->GetCentreLine());
            else if (ESpawnPoint* spawn = EActor::AsSpawnPoint(actor))
                points.push_back({name, what, spawn->GetPosition()});
            else if (EStartEntryPoint* start = EActor::AsStartEntryPoint(actor))
                points.push_back({name, what, start->GetPosition()});
            else if (EWaitingPoint* waiting = EActor::AsWaitingPoint(actor))
                points.push_back({name, what, waiting->GetPosition()});
            else if (EStoppingPoint* stopping = EActor::AsStoppingPoint(actor))
                points.push_back({name, what, stopping->GetPosition()});
        });
    int32_t entry = 0;
    for (const EntryExitPoint* point : scene.GetEntryExitPoints())
    {
        if (point != nullptr)
            points.push_back({"", "entry or exit point " + std::to_string(entry), point->mPosition});
        ++entry;
    }
    return points;
}

class SampleMapGroundTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // the shipped prototypes and models in place of the fixture's
        fs::remove_all(Path("game/data/Prototypes"));
        fs::remove_all(Path("game/data/Models"));
        for (const char* folder : {"prototypes", "models"})
            fs::copy(vxtest::SourceDir() / "data/data" / folder, Path(std::string("game/data/") + folder),
                     fs::copy_options::recursive);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        (void)mHouse.release();
        (void)mBarrel.release();
        mKnown.clear();
        mKnownTypes.clear();
        ERouteFinder::Create();
        ERouteFinder::InstallSceneParts();
    }

    void TearDown() override
    {
        ShutdownPhysics();
        ERouteFinder::RemoveSceneParts();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }
};

TEST_F(SampleMapGroundTest, EveryCommittedMapHasItsGroundWhereItsObjectsAndUnitsStand)
{
    const std::vector<std::string> maps = CommittedMaps();
    ASSERT_FALSE(maps.empty());
    for (const auto& [map, names] : kBeyondTheTerrain)
        EXPECT_TRUE(std::find(maps.begin(), maps.end(), map) != maps.end()) << map << " is gone";

    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    for (const std::string& map : maps)
    {
        SCOPED_TRACE(map);
        CopyCommittedSample("maps/" + map, "data/data/maps/" + map);
        ASSERT_TRUE(game->LoadMap(Mod("maps/" + map)));
        const std::vector<Standing> points = StandingPoints(*mScene);

        // the ground the loaded heights make, without the objects' bodies
        ASSERT_TRUE(InitPhysics());
        Terrain::GetInstance()->BuildPhysicsHeightField(
            mScene->GetHeights().data(), mScene->GetTerrainWidth(), mScene->GetTerrainHeight());
        std::multiset<std::string> beyond;
        const auto aboard = kOnAnObject.find(map);
        for (const Standing& point : points)
        {
            if (aboard != kOnAnObject.end() && aboard->second.count(point.name) != 0)
                continue;
            BLTraceHit hit;
            if (!TraceWorldLine(kit::Vector(point.at.x, point.at.y, 32000.0f),
                                kit::Vector(point.at.x, point.at.y, -32000.0f), kBLTracePhysics, &hit, -1,
                                nullptr))
            {
                beyond.insert(point.name);
                continue;
            }
            EXPECT_NEAR(point.at.z, hit.point.z, kTolerance)
                << point.what << " at " << point.at.x << ", " << point.at.y;
        }
        const auto expected = kBeyondTheTerrain.find(map);
        EXPECT_EQ(beyond,
                  expected != kBeyondTheTerrain.end() ? expected->second : std::multiset<std::string>{});
        ShutdownPhysics();
        mScene->Clear();
    }
}

} // namespace
