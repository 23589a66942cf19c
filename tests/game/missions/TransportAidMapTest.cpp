// The campaign's transport-aid mission (5) on its committed sample map: an
// empty terrain with the three approach paths (road, water, air) and the
// entry points the brought-in squad arrives by. The generator below writes
// the map with the program's own writers; the tests check the committed
// copy against it and start the mission as the campaign does, which hands
// the map's approach paths to the HUD's map overlay.
//
// To regenerate the map after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TransportAidMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "game/world/EntryExitPoint.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kMission = 5;
// where the campaign's entry looks for the map, and its committed copy
constexpr const char* kMapFile = "Maps/Missions/mission05.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/missions/mission05.k7m";
constexpr const char* kRepoCampaign = "data/data/specs/campaign.xml";

using Outline = std::vector<std::pair<float, float>>;
// The approach paths: road (0), water (1), air (2).
const std::array<Outline, 3> kApproaches = {
    Outline{{400.0f, 4000.0f}, {2400.0f, 4000.0f}, {4200.0f, 3200.0f}},
    Outline{{400.0f, 7600.0f}, {3000.0f, 7000.0f}},
    Outline{{0.0f, 0.0f}, {2000.0f, 2000.0f}, {4200.0f, 3400.0f}},
};

class TransportAidMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Missions"));
        std::filesystem::create_directories(Path("game/data/Specs"));
        ERouteFinder::Create();
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        GetSessionHooks() = SessionHooks();
        MissionFactory::Clear();
        ECampaignProgress::Destroy();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    static void AddEntry(EScene& scene, int32_t mode, const kit::Vector& at, const kit::Vector& direction,
                         float length)
    {
        auto* entry = new EntryExitPoint();
        entry->mKind = EntryExitPoint::kEntry;
        entry->mMode = mode;
        entry->mVehicleType = 500;
        entry->mPosition = at;
        entry->mDirection = direction;
        entry->mLength = length;
        scene.AddEntryExitPoint(entry);
    }

    // The approach paths and an entry by land and by air at the starts of
    // the road and the air path.
    void MakeMap()
    {
        for (int32_t list = 0; list < EScene::kWaypointLists; ++list)
            for (const auto& [x, y] : kApproaches[static_cast<size_t>(list)])
                mScene->AddWaypoint(list, EScene::MapPoint{x, y});
        AddEntry(*mScene, EntryExitPoint::kLand, kit::Vector(400.0f, 4000.0f, 0.0f),
                 kit::Vector(1.0f, 0.0f, 0.0f), 600.0f);
        AddEntry(*mScene, EntryExitPoint::kAir, kit::Vector(0.0f, 0.0f, 0.0f),
                 kit::Vector(0.70710678f, 0.70710678f, 0.0f), 0.0f);
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }
};

} // namespace

TEST_F(TransportAidMapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

// The shipped campaign starts mission 5 on the committed map: it loads
// without an error line, its entry points are the scene's, and the map's
// three approach paths reach the map overlay's outline slots in order.
TEST_F(TransportAidMapTest, TheCampaignStartsTheMissionOnTheMapAndHandsOverItsApproachPaths)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    CopyCommittedSample("Specs/campaign.xml", kRepoCampaign);
    // the map's load purges the prototypes it does not use: the manager
    // owns them, not the fixture
    ScanCommittedSamples({});
    ECampaignProgress* progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign());
    NetInstallBitStreamFactory();
    QOR::Game* game = QOR::Game::Create();
    MissionFactory::Register(kMission, [] { return new EMission(); });

    std::vector<std::pair<int32_t, Outline>> outlines;
    SessionHooks& session = GetSessionHooks();
    session.hasMapOverlay = [] { return true; };
    session.setMapOutline = [&outlines](int32_t slot, const Outline& points)
    { outlines.emplace_back(slot, points); };

    mConsole->Forget();
    ASSERT_TRUE(progress->StartMission(kMission, false));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(mConsole->Has("Load mission mod:/Scripts/Game/Mission/mission05.script"));
    ASSERT_NE(game->GetMission(), nullptr);
    EXPECT_EQ(game->GetMission()->GetMissionNumber(), kMission);

    ASSERT_EQ(outlines.size(), 3u);
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(outlines[static_cast<size_t>(slot)].first, slot);
        EXPECT_EQ(outlines[static_cast<size_t>(slot)].second, kApproaches[static_cast<size_t>(slot)]);
    }
    const EntryExitPoint* land = mScene->FindEntryPoint(EntryExitPoint::kLand, 500);
    ASSERT_NE(land, nullptr);
    EXPECT_FLOAT_EQ(land->mPosition.x, 400.0f);
    EXPECT_FLOAT_EQ(land->mLength, 600.0f);
    EXPECT_NE(mScene->FindEntryPoint(EntryExitPoint::kAir, 500), nullptr);
    EXPECT_EQ(mScene->FindEntryPoint(EntryExitPoint::kSea, 500), nullptr);
}
