// The sandbox mission, headless: the committed map data/data/maps/sandbox.k7m
// (two persons "p1" and "p2", two crates "ToExplode" and one other, the
// camera paths "cam1" and "cam2" with their markers) is written here by the
// program's own writers and must match; the console's "mission" command
// loads it with the sandbox, and the controller's frames run on a core
// clock moved by hand while the test holds the debug keys.
//
// To regenerate the map after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='SandboxMission*'

#include "game/missions/EMissionSandbox.h"
#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitInput.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The same map under two names: its place in the test's own game data, and its place in the
// repository, counted from the source directory.
constexpr const char* kMapFile = "Maps/sandbox.k7m";
constexpr const char* kRepoFile = "data/data/maps/sandbox.k7m";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kCrateFile = "Prototypes/Objects/Samples/crate.k7p";

// Each pair is the name the game uses for a file and the committed file behind it. The map itself
// is not in the list, because one test writes it and the others copy it in StartSandbox().
const SampleFile kUsed[] = {
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kCrateFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"specs/missions/missionSandbox.xml", "data/data/specs/missions/missionSandbox.xml"},
};

// The markers of the two camera paths, far apart.
const kit::Vector kCam1[] = {kit::Vector(1000.0f, 1000.0f, 2000.0f), kit::Vector(3000.0f, 1000.0f, 2000.0f)};
// The first markers of the two paths lie about 9900 units apart on the ground, so the nearest node
// of a flight tells clearly which path is being flown.
const kit::Vector kCam2[] = {kit::Vector(-6000.0f, -6000.0f, 2500.0f),
                             kit::Vector(-8000.0f, -6000.0f, 2500.0f)};

// Time is counted in whole milliseconds, so hundreds of frames add up without rounding drift. It
// stands still until Frame() moves it.
class HandTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

class SandboxMissionTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps"));
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        ScanCommittedSamples(kUsed);
        ERouteFinder::Create();
        // The clock source is a member of this fixture, and TearDown has to withdraw it before the
        // fixture is gone.
        SetCoreTimeSource(&mTime);
        // The console command finds the mission through the factory, so its number has to be
        // registered before StartSandbox() runs.
        MissionFactory::Register(0, [] { return new EMissionSandbox(); });
        GetMissionHooks().showAchievement = [this](int32_t number) { mShown.push_back(number); };
        EAchievements::Create();
        // Unlocking saves to the file of the loaded record; a record that was never loaded cannot
        // be saved, so the load has to come before the first unlock.
        ASSERT_TRUE(
            EAchievements::GetInstance()->Load(FSDevice::FromOsPath(Path("achievements.xml").string())));
    }

    void TearDown() override
    {
        // The keyboard outlives the test. A test that stops at a failed ASSERT may leave a key
        // held, and the next test would start with it down.
        ReleaseKeys();
        // The test that only writes the map never creates a game, so there may be none here.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EAchievements::Destroy();
        // Replaces the hook that captured this fixture, so that no later achievement is written
        // into a destroyed mShown.
        GetMissionHooks() = MissionHooks();
        MissionFactory::Clear();
        SetCoreTimeSource(nullptr);
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    // Two persons, three crates and the two camera paths.
    void MakeMap()
    {
        EPrototype* civilian = EPrototypeManager::GetInstance()->GetPrototype(Mod(kPersonFile));
        ASSERT_NE(civilian, nullptr);
        // Fixed identifiers in steps of ten make the map come out the same in each run: 10 and 20
        // for the persons, 30 to 50 for the crates. The x position follows from them, so
        // identifier 30 stands at 3000.
        int32_t id = 10;
        for (const char16_t* name : {u"p1", u"p2"})
        {
            EPerson* person = EActor::AsPerson(mScene->CreateObject(civilian, id));
            ASSERT_NE(person, nullptr);
            person->SetName(BLWString(name));
            person->SetPosition(kit::Vector(static_cast<float>(id) * 100.0f, 500.0f, 0.0f));
            // a person's fire object takes the next identifier
            id += 10;
        }
        EPrototype* crate = EPrototypeManager::GetInstance()->GetPrototype(Mod(kCrateFile));
        ASSERT_NE(crate, nullptr);
        for (const char16_t* name : {u"ToExplode", u"ToExplode", u"Bystander"})
        {
            EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(crate, id));
            ASSERT_NE(object, nullptr) << ::testing::PrintToString(mConsole->Lines());
            object->SetName(BLWString(name));
            object->SetPosition(kit::Vector(static_cast<float>(id) * 100.0f, 1500.0f, 0.0f));
            id += 10;
        }
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        // A marker's name is the path's name with a number added: "cam11" and "cam12" are the
        // first and second markers of "cam1".
        mScene->AddCameraLocation(BLString("cam11"), kCam1[0], look);
        mScene->AddCameraLocation(BLString("cam12"), kCam1[1], look);
        mScene->AddCameraLocation(BLString("cam21"), kCam2[0], look);
        mScene->AddCameraLocation(BLString("cam22"), kCam2[1], look);
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // The committed map through the console's mission command, and the
    // first frame.
    void StartSandbox()
    {
        // The committed file is played, not a newly written one, so these tests also show that it
        // can still be loaded.
        CopyCommittedSample(kMapFile, kRepoFile);
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        // Forgetting the earlier lines makes the count of lines beginning with '?' refer to this
        // command alone.
        mConsole->Forget();
        ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission sandbox"));
        EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());
        ASSERT_NE(mGame->GetMission(), nullptr);
        ASSERT_EQ(mGame->GetMission()->GetMissionNumber(), 0);
        Frame();
    }

    void Frame()
    {
        // Fifty milliseconds are one step of the game clock, so a frame gives one tick and twenty
        // frames make a second.
        mTime.mMs += 50;
        mGame->UpdateFrame(1);
    }

    static void Key(const char* name, bool down)
    {
        // Keys are looked up by name. A misspelt name gives a negative code and fails here, before
        // it could be used on the keyboard.
        const int32_t code = kit::FindKeyCode(name);
        ASSERT_GE(code, 0) << name;
        kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(code, down);
    }
    static void ReleaseKeys()
    {
        // A key that a test presses has to be in this list, or neither Chord() nor TearDown lets
        // go of it.
        for (const char* name : {"F1", "F2", "F3", "F6", "Space", "LShift", "LCtrl"})
            Key(name, false);
    }
    // Shift+Ctrl with the key, for one frame.
    void Chord(const char* name)
    {
        // All three keys are down before the frame runs, so the mission sees them together;
        // releasing them afterwards lets the next chord count as a new press.
        Key("LShift", true);
        Key("LCtrl", true);
        Key(name, true);
        Frame();
        ReleaseKeys();
    }

    // Valid once StartSandbox() has succeeded; before that there is no game to ask.
    EMission& Mission() { return *mGame->GetMission(); }

    // How near the scene's camera path comes to the point (ground plane).
    float PathDistance(const kit::Vector& point) const
    {
        const ERouterPath& path = mScene->GetCameraPositionPath();
        // The distance is taken to the nodes, not to the lines between them, and the height is
        // ignored. A path without nodes keeps the huge starting value and so counts as near to
        // nothing.
        float nearest = 1e30f;
        for (int32_t i = 0; i < path.GetNodeCount(); ++i)
        {
            const kit::Vector& at = path.GetNode(i).mPosition;
            nearest = std::min(nearest, std::hypot(at.x - point.x, at.y - point.y));
        }
        return nearest;
    }
    // The path flies by the first marker of this path rather than the other's.
    bool PathPasses(const kit::Vector& marker, const kit::Vector& other) const
    {
        return PathDistance(marker) < PathDistance(other);
    }

    HandTime mTime;
    QOR::Game* mGame = nullptr;
    std::vector<int32_t> mShown;
};

TEST_F(SandboxMissionTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    // When regeneration is asked for, the new file is committed first, and the comparison below
    // then runs against it.
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoFile, ReadData(kMapFile)));
}

TEST_F(SandboxMissionTest, StartsWithItsObjectivesAndPersonValuesAndNeverEnds)
{
    StartSandbox();
    EMission& mission = Mission();
    EXPECT_TRUE(mission.GetInfo().IsLoaded());
    const MissionVariables& objectives = mission.GetObjectives();
    struct Case
    {
        const char* id;
        int32_t target;
    };
    // Looked up one by one after the first frame: all four counts are still 0, whatever their
    // targets.
    for (const Case& c : {Case{"M03_OBJECTIVE_01", 3}, Case{"M03_OBJECTIVE_02", 0},
                          Case{"M03_OBJECTIVE_03", 4}, Case{"M03_OBJECTIVE_04", 0}})
    {
        SCOPED_TRACE(c.id);
        const MissionObjective* objective = objectives.Find(BLString(c.id));
        ASSERT_NE(objective, nullptr);
        EXPECT_EQ(objective->GetCount(), 0);
        EXPECT_EQ(objective->GetTarget(), c.target);
    }
    // the ticks set the fifth to 2 of 3
    const MissionObjective* fifth = objectives.Find(BLString("M03_OBJECTIVE_05"));
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetCount(), 2);
    EXPECT_EQ(fifth->GetTarget(), 3);

    EXPECT_EQ(mScene->FindPersonByName("p1")->mUpgradeLevel, 1);
    EXPECT_EQ(mScene->FindPersonByName("p2")->mUpgradeLevel, 5);

    const uint32_t ticks = mGame->GetClock().GetTickCount();
    for (int32_t i = 0; i < 400; ++i)
        Frame();
    // Ten ticks of slack are allowed; the point is that the clock kept running for some twenty
    // seconds without the mission ending or pausing the game.
    EXPECT_GE(mGame->GetClock().GetTickCount(), ticks + 390);
    ASSERT_NE(mGame->GetMission(), nullptr);
    EXPECT_EQ(mGame->GetMission()->GetResult(), 0);
    EXPECT_EQ(mGame->GetMission()->GetForcedResult(), 0);
    EXPECT_FALSE(mGame->IsPaused());

    // Starts as false, so the true found afterwards must have been written by the call. The return
    // value is a separate answer and is checked by itself.
    bool allowed = false;
    EXPECT_TRUE(mission.CanEvacuate(allowed, nullptr));
    EXPECT_TRUE(allowed);
    EXPECT_EQ(std::string(mission.GetFailReasonText().GetText()), "TOO_MANY_UNITS_INJURED");
    EXPECT_EQ(mission.GetFailVideo(), BLWString(u"SUPERV_M03_FAIL01"));
    EXPECT_EQ(mission.GetResultVideo(MissionRating()), BLWString(u"SUPERV_M03_RES01"));
}

TEST_F(SandboxMissionTest, F1AndF2MoveTheRainByTwoHundredthsAStep)
{
    StartSandbox();
    WeatherRain& rain = mScene->GetRain();
    rain.SetIntensity(0.5f);
    const uint32_t ticks = mGame->GetClock().GetTickCount();
    Key("F1", true);
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    Key("F1", false);
    // one second at 20 steps
    ASSERT_EQ(mGame->GetClock().GetTickCount(), ticks + 20);
    // Twenty ticks of 0.02 take 0.4 away, from 0.5 to 0.1. The same again would lead to -0.3,
    // which is where the limit at 0 shows; five ticks of F2 then bring back 0.1.
    EXPECT_NEAR(rain.GetIntensity(), 0.1f, 1e-5f);
    // clamped at 0
    Key("F1", true);
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    Key("F1", false);
    EXPECT_FLOAT_EQ(rain.GetIntensity(), 0.0f);
    Key("F2", true);
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    Key("F2", false);
    EXPECT_NEAR(rain.GetIntensity(), 0.1f, 1e-5f);
}

TEST_F(SandboxMissionTest, F3ExplodesEveryObjectNamedToExplode)
{
    StartSandbox();
    std::vector<EGenericObject*> marked;
    EGenericObject* bystander = nullptr;
    // The scene is searched by walking its whole object map, because two crates carry the same
    // name and both are needed.
    const EScene::ActorMap& objects = mScene->GetGenericObjects();
    for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object != nullptr && object->GetName() == BLWString(u"ToExplode"))
            marked.push_back(object);
        else if (object != nullptr && object->GetName() == BLWString(u"Bystander"))
            bystander = object;
    }
    ASSERT_EQ(marked.size(), 2u);
    ASSERT_NE(bystander, nullptr);
    // Checked before the key is pressed, so that stage 4 afterwards is the result of the
    // explosion.
    for (EGenericObject* object : marked)
        EXPECT_NE(object->GetBurnStage(), 4);
    Key("F3", true);
    Frame();
    Key("F3", false);
    for (EGenericObject* object : marked)
        EXPECT_EQ(object->GetBurnStage(), 4);
    EXPECT_NE(bystander->GetBurnStage(), 4);
}

TEST_F(SandboxMissionTest, ShiftCtrlKeysPlayTheCameraPathsInACutscene)
{
    StartSandbox();
    ECutsceneController& cutscene = Mission().GetCutsceneController();
    ESceneCamera* camera = mScene->GetCamera();
    const kit::Vector start = camera->GetPosition();
    Chord("F1");
    EXPECT_TRUE(cutscene.IsCutsceneRunning());
    ASSERT_TRUE(mScene->IsCameraPathPlaying());
    EXPECT_TRUE(PathPasses(kCam1[0], kCam2[0]));
    // Measured while "cam1" is flown. Once "cam2" has taken over, its marker must be nearer to the
    // path than this.
    const float cam2ByFirst = PathDistance(kCam2[0]);
    // A few frames let the camera leave its starting place. Without them, a path begun from the
    // camera's current position could not be told from one begun at the original place.
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    ASSERT_TRUE(mScene->IsCameraPathPlaying());

    // F2 while "cam1" plays: the camera goes back, a new cutscene plays
    // "cam2"
    Chord("F2");
    EXPECT_TRUE(cutscene.IsCutsceneRunning());
    ASSERT_TRUE(mScene->IsCameraPathPlaying());
    EXPECT_LT(PathDistance(kCam2[0]), cam2ByFirst);
    // the path starts where the camera was before the first cutscene
    const ERouterPath& path = mScene->GetCameraPositionPath();
    EXPECT_NEAR(path.GetNode(0).mPosition.x, start.x, 1.0f);
    EXPECT_NEAR(path.GetNode(0).mPosition.y, start.y, 1.0f);

    Chord("Space");
    EXPECT_FALSE(cutscene.IsCutsceneRunning());

    // F6: the hint
    size_t hints = 0;
    // The lambda holds a reference to a local variable, so the display is taken away again before
    // the test ends.
    EMission::SetHintDisplay([&hints](const BLWString& text, const BLWString&)
                             { hints += text == BLWString(u"HINT_M01_04") ? 1 : 0; });
    Chord("F6");
    EMission::SetHintDisplay(nullptr);
    EXPECT_EQ(hints, 1u);
}

TEST_F(SandboxMissionTest, GetShearsUnlocksAndShowsAchievementZero)
{
    StartSandbox();
    // Another command first, to show that the achievement hangs on this particular command and not
    // on any finished one.
    Mission().OnCommandAfter(BLString("Extinguish"), nullptr, nullptr);
    EXPECT_FALSE(EAchievements::GetInstance()->IsUnlocked(0));
    EXPECT_TRUE(mShown.empty());
    Mission().OnCommandAfter(BLString("GetShears"), nullptr, nullptr);
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(0));
    EXPECT_EQ(mShown, (std::vector<int32_t>{0}));
    // saved at once: a fresh record reads it back
    EAchievements fresh;
    ASSERT_TRUE(fresh.Load(FSDevice::FromOsPath(Path("achievements.xml").string())));
    EXPECT_TRUE(fresh.IsUnlocked(0));
    EXPECT_FALSE(fresh.IsUnlocked(1));
    EXPECT_EQ(fresh.GetEntry(0).mTitleId, BLString("Title_Achievement_1"));
    // Entries 11 and 12 are neighbours in different groups, so this checks that the border between
    // the groups is read from the file as well.
    EXPECT_EQ(fresh.GetEntry(11).mGroup, 0);
    EXPECT_EQ(fresh.GetEntry(12).mGroup, 12);
    EXPECT_EQ(fresh.GetEntry(37).mGroup, 30);
}

TEST(AchievementsTest, NumbersOutsideTheTableAreIgnored)
{
    EAchievements achievements;
    // The last number in use is 37, so 38 is the first one outside. Unlocking it does nothing, and
    // asking for its entry gives entry 0 instead of reading past the end.
    achievements.Unlock(38);
    EXPECT_FALSE(achievements.IsUnlocked(38));
    achievements.Unlock(3);
    // before a load only the memory changes
    EXPECT_TRUE(achievements.IsUnlocked(3));
    EXPECT_FALSE(achievements.Save());
    EXPECT_EQ(&achievements.GetEntry(38), &achievements.GetEntry(0));
}

} // namespace
