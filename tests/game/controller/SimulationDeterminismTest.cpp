// The simulation is deterministic: a small map (crates as obstacles,
// persons and squad cars ordered to far points) loaded through the
// controller and run twice at the fixed step, with a router clock that
// counts work (a fixed step on every read), gives the same positions of
// every unit at every simulated second. The world benchmark checks the
// same on its large map.

#include "../objects/KindTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{

using kit::Vector;

constexpr const char* kMapFile = "Maps/determinism.k7m";
constexpr const char* kCrateFile = "Prototypes/Objects/Samples/crate.k7p";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kSquadFile = "Prototypes/Vehicles/Police/stw.k7p";

const SampleFile kUsed[] = {
    {kCrateFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kSquadFile, "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Models/Vehicles/Police/stw.model", "data/data/models/vehicles/police/stw.model"},
};

// Seconds added on every read of the router's clock: 100 reads count as 1 ms, however fast the
// machine is.
constexpr double kClockStep = 1e-5;
// Must stay 1000 / kTicksPerSecond: the run loop advances the time by this much per frame and
// takes 20 frames for one simulated second.
constexpr int64_t kFrameMs = 50;
constexpr int32_t kTicksPerSecond = 20;
constexpr int32_t kSeconds = 30;
constexpr int32_t kMissionNumber = 20;

class QuietMission : public EMission
{
public:
    QuietMission() { SetMissionNumber(kMissionNumber); }
};

class ManualTime : public ICoreTime
{
public:
    // The time is kept in whole milliseconds and divided only when read, so 600 frames of 50 ms
    // give exactly 30 s with no rounding error piling up.
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

// A minimal scene section: the writer stores just the tag and the reader accepts nothing else, so
// a map read out of step with its writing fails to load. The tag is captured by value because both
// functions outlive this call.
SceneArchivePart TagOnlyPart(int32_t tag)
{
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                return archive->ReadInt(&read) > 0 && read == tag;
            }};
}

// One unit of the map and its order. The same table places the units, gives the orders, picks what
// is hashed and measures the way gone, so a unit added here takes part in all of it.
struct Unit
{
    int32_t id;
    Vector start;
    Vector goal;
    bool vehicle;
};

// Starts and goals lie on opposite sides of x = 0, where the crates stand, so a straight way would
// cross the row. The identifiers are 16 apart, like those of the crates, and begin well above the
// last crate's 356.
const Unit kUnits[] = {
    {1000, Vector(-1500, -600, 0), Vector(1800, 700, 0), false},
    {1016, Vector(-1500, 0, 0), Vector(1900, -400, 0), false},
    {1032, Vector(1500, 900, 0), Vector(-1700, -900, 0), false},
    {2000, Vector(-1600, 800, 0), Vector(2000, 200, 0), true},
    {2016, Vector(1600, -900, 0), Vector(-1900, 600, 0), true},
};

class SimulationDeterminismTest : public KindTest
{
protected:
    // The mission type, the router's scene parts and the tag-only parts have to be in place before
    // the map is written, since the same hooks serve both the writing here and the loading in each
    // run.
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps"));
        ScanCommittedSamples(kUsed);
        ASSERT_TRUE(MissionFactory::Register(kMissionNumber, [] { return new QuietMission(); }));
        GetSessionHooks().campaignCurrentMission = [] { return kMissionNumber; };
        ERouteFinder::Create();
        ERouteFinder::InstallSceneParts();
        ScenePartHooks& parts = GetScenePartHooks();
        parts.sun = TagOnlyPart(25);
        parts.ambientEmitters = TagOnlyPart(40);
        parts.radar = TagOnlyPart(41);
        InstallFlatGround(0.0f);
        SetCoreTimeSource(&mTime);
    }

    void TearDown() override
    {
        // The clock function set by a run captures this fixture, so the router gets an empty one
        // back before the fixture is destroyed.
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->SetClock(ERouteFinder::Clock());
        // The mission is taken from the game while the scene and the controller still exist; only
        // then are the scene, the hooks and the singletons cleared.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mScene->Clear();
        ERouteFinder::RemoveSceneParts();
        MissionFactory::Clear();
        GetSessionHooks() = SessionHooks();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        SetCoreTimeSource(nullptr);
        ClearGround();
        KindTest::TearDown();
    }

    // A row of crates between the two sides, the units on both.
    void MakeMap()
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        EPrototype* crate = manager->GetPrototype(Mod(kCrateFile));
        EPrototype* civilian = manager->GetPrototype(Mod(kPersonFile));
        EPrototype* squad = manager->GetPrototype(Mod(kSquadFile));
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(civilian, nullptr);
        ASSERT_NE(squad, nullptr);
        // (the identifiers after each crate are its fire objects')
        int32_t id = 100;
        // Gives 17 crates from y -1200 to 1200, with identifiers 100, 116 and so on to 356.
        // Multiples of 150 are exact in a float, so the last crate at 1200 is not lost to
        // rounding.
        for (float y = -1200.0f; y <= 1200.0f; y += 150.0f, id += 16)
        {
            EGenericObject* box = EActor::AsGenericObject(mScene->CreateObject(crate, id));
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->GetId(), id);
            box->SetPosition(Vector(0.0f, y, 0.0f));
        }
        for (const Unit& unit : kUnits)
        {
            EGenericObject* actor =
                EActor::AsGenericObject(mScene->CreateObject(unit.vehicle ? squad : civilian, unit.id));
            ASSERT_NE(actor, nullptr);
            ASSERT_EQ(actor->GetId(), unit.id);
            actor->SetPosition(unit.start);
        }
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // An FNV-1a hash over the raw bits of the coordinates, so a difference in the last bit of one
    // float already shows. The bytes are taken by shifting, lowest first, which makes the result
    // independent of the machine's byte order.
    static uint64_t HashPositions(EScene* scene)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const Unit& unit : kUnits)
        {
            const EGenericObject* object = scene->GetGenericObject(unit.id);
            // A unit that is gone counts as standing at (-1, -1, -1), so one lost in only one of
            // the runs normally changes the hash too.
            const Vector at = object != nullptr ? object->GetPosition() : Vector(-1, -1, -1);
            for (const float v : {at.x, at.y, at.z})
            {
                uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                for (int32_t k = 0; k < 4; ++k)
                {
                    hash ^= (bits >> (8 * k)) & 0xFFu;
                    hash *= 1099511628211ull;
                }
            }
        }
        return hash;
    }

    // Loads the map through a fresh controller, orders every unit to its
    // goal and runs the seconds; the hash at every simulated second.
    std::vector<uint64_t> Run(float& moved)
    {
        std::vector<uint64_t> hashes;
        if (QOR::Game::GetInstance() != nullptr)
            QOR::Game::GetInstance()->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
        // Both clocks start again at zero and the generator gets the same seed. If anything
        // carried over from the first run, the second would begin from another state and the
        // comparison would mean nothing.
        mClockTime = 0.0;
        mTime.mMs = 0;
        // the game's formulas draw from the process-wide generator
        BLSRand(4100);
        ERouteFinder::GetInstance()->SetClock(
            [this]()
            {
                mClockTime += kClockStep;
                return mClockTime;
            });
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        EXPECT_TRUE(game->LoadMap(Mod(kMapFile)));
        game->SetMission(MissionFactory::Create(kMissionNumber));
        // One update at time 0 lets the loaded game run with its mission before the orders are
        // given; the loop below then starts at 50 ms.
        game->UpdateFrame(1);
        for (const Unit& unit : kUnits)
        {
            EGenericObject* object = mScene->GetGenericObject(unit.id);
            // Checks in this method are EXPECT, not ASSERT, because a fatal assertion can't be
            // used in a function that returns a value; hence the separate null test.
            EXPECT_NE(object, nullptr);
            if (object != nullptr)
                object->GoToPosition(4, nullptr, unit.goal, false);
        }
        // 600 frames, with a hash after frames 20, 40 and so on to 600: 30 in all.
        for (int32_t frame = 1; frame <= kSeconds * kTicksPerSecond; ++frame)
        {
            mTime.mMs += kFrameMs;
            game->UpdateFrame(1);
            if (frame % kTicksPerSecond == 0)
                hashes.push_back(HashPositions(mScene));
        }
        // Sums the straight distances in x and y between start and final position, not the length
        // of the path. All five units exactly at their goals would give about 18100.
        moved = 0.0f;
        for (const Unit& unit : kUnits)
        {
            if (const EGenericObject* object = mScene->GetGenericObject(unit.id))
                moved += std::hypot(object->GetPosition().x - unit.start.x,
                                    object->GetPosition().y - unit.start.y);
        }
        return hashes;
    }

    ManualTime mTime;
    double mClockTime = 0.0;
};

TEST_F(SimulationDeterminismTest, TwoRunsGiveTheSamePositionsAtEverySecond)
{
    MakeMap();
    float movedFirst = 0.0f;
    float movedSecond = 0.0f;
    const std::vector<uint64_t> first = Run(movedFirst);
    const std::vector<uint64_t> second = Run(movedSecond);
    ASSERT_EQ(first.size(), static_cast<size_t>(kSeconds));
    // the units went a long way, so the hashes saw them move
    EXPECT_GT(movedFirst, 5000.0f);
    EXPECT_EQ(first, second);
    // Compared exactly on purpose: a tolerance would hide the small drift this test looks for.
    EXPECT_EQ(movedFirst, movedSecond);
    // and the positions changed over the run
    EXPECT_NE(first.front(), first.back());
}

} // namespace
