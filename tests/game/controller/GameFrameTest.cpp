// The controller's frame update over an injected core timer: the owed time,
// the fixed-step loop, client pacing, the fire walk, the screen message,
// the network blend and the campaign load request.

#include "../SceneTestFixture.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/events/MPSessionEvents.h"
#include "game/objects/EObject.h"
#include "game/scene/EMaterial.h"
#include "game/world/ECrosshair.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapFont.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using QOR::Game;

// The core timer, moved by hand in whole milliseconds.
class FrameTestTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

// Counts its ticks; may end its own game from inside a tick.
class TickCountingMission : public EMission
{
public:
    void Tick() override { ++mTicks; }
    int32_t mTicks = 0;
};

// Writes down its trigger scans and ticks; its result is set by the test.
class StepOrderMission : public EMission
{
public:
    void FixedStep() override
    {
        log.push_back("fixed step");
        EMission::FixedStep();
    }
    void Tick() override
    {
        log.push_back("tick");
        EMission::Tick();
    }
    int32_t GetResult() override { return result != 0 ? result : EMission::GetResult(); }
    std::vector<std::string> log;
    int32_t result = 0;
};

int32_t CountOf(const std::vector<std::string>& log, const std::string& step)
{
    return static_cast<int32_t>(std::count(log.begin(), log.end(), step));
}

class GameFrameTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetCoreTimeSource(&mTime);
        k7_gamespeed.SetFloat(1.0f);
        mGame = StartGame(0);
        mMission = new TickCountingMission();
        mGame->SetMission(mMission);
        // the first frame takes the timer's start (and pays the tick the
        // controller starts with)
        mGame->UpdateFrame(1);
        mMission->mTicks = 0;
    }
    void TearDown() override
    {
        mGame->SetFrameLog(nullptr);
        GetFrameHooks() = FrameHooks();
        SetCoreTimeSource(nullptr);
        k7_gamespeed.SetFloat(1.0f);
        k7_autosave.SetBool(false);
        k7_autoplaygame.SetBool(false);
        k7_firesteps.SetInt(5);
        SceneTest::TearDown();
    }

    // One frame after ms milliseconds; answers the ticks it ran.
    int32_t Frame(int64_t ms)
    {
        const int32_t before = mGame->GetTick();
        mTime.mMs += ms;
        mGame->UpdateFrame(1);
        return mGame->GetTick() - before;
    }

    FrameTestTime mTime;
    Game* mGame = nullptr;
    TickCountingMission* mMission = nullptr;
};

TEST_F(GameFrameTest, AFrameRunsItsStepsAndTheTicksStepsInOrder)
{
    std::vector<std::string> log;
    mGame->SetFrameLog(&log);
    EXPECT_EQ(Frame(50), 1);
    const std::vector<std::string> expected = {
        "version query", "quality meter", "mouse wheel",    "fade",         "camera",
        "cutscene",      "scene camera",  "audio listener", "players",      "direction cursor",
        "tick",          "orders",        "objects",        "fires",        "liquids",
        "spawn points",  "mission",       "clock",          "route finder", "purge effects",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(mMission->mTicks, 1) << "the mission ticks once per tick";
}

TEST_F(GameFrameTest, TheMissionScansItsTriggersBeforeItsTickUntilItIsDecided)
{
    auto* mission = new StepOrderMission();
    mGame->SetMission(mission);
    EXPECT_EQ(Frame(50), 1);
    EXPECT_EQ(mission->log, (std::vector<std::string>{"fixed step", "tick"}));

    // decided by its own answer: the result is latched, the game paused,
    // and once resumed the mission is not ticked again
    mission->result = 1;
    mission->log.clear();
    EXPECT_EQ(Frame(50), 1);
    EXPECT_EQ(mission->log, (std::vector<std::string>{"fixed step", "tick"}));
    EXPECT_TRUE(mGame->IsPaused());
    mGame->Resume();
    mission->log.clear();
    EXPECT_EQ(Frame(50), 1);
    EXPECT_EQ(mission->log, (std::vector<std::string>{"fixed step"}));

    // a forced result stops the trigger scan as well
    auto* won = new StepOrderMission();
    mGame->SetMission(won);
    won->SetWon();
    EXPECT_EQ(Frame(50), 1);
    EXPECT_EQ(won->log, (std::vector<std::string>{"tick"}));
    mGame->Resume();
    won->log.clear();
    EXPECT_EQ(Frame(50), 1);
    EXPECT_TRUE(won->log.empty());
}

TEST_F(GameFrameTest, AStallOwesTheSimulationOnlyOneTick)
{
    // a one-second frame adds 0.05 s: one tick, never a burst after a stall
    EXPECT_EQ(Frame(1000), 1);
    EXPECT_EQ(Frame(1000), 1);
    EXPECT_NEAR(mGame->GetTickAccumulator(), 0.0f, 1e-4f);
    EXPECT_EQ(mGame->GetFrameCount(), 3);
}

TEST_F(GameFrameTest, TheSpeedSetsTheTickStepDownToItsFloor)
{
    struct Case
    {
        float speed;
        float step;
        int32_t ticksIn20Frames;
    };
    // 20 frames of 50 ms owe 1 s of real time; at speed 20 the floor of
    // 0.005 s holds and the cap of ten ticks' worth (0.025 s) leaves 5 ticks
    // a frame
    const Case cases[] = {
        {1.0f, 0.05f, 20}, {3.0f, 0.0166667f, 60}, {10.0f, 0.005f, 200}, {20.0f, 0.0025f, 100}};
    for (const Case& c : cases)
    {
        k7_gamespeed.SetFloat(c.speed);
        EXPECT_NEAR(mGame->GetTickStep(), c.step, 1e-6f) << c.speed;
        int32_t ticks = 0;
        for (int k = 0; k < 20; ++k)
            ticks += Frame(50);
        // a step that does not divide the frame leaves its rest for later
        EXPECT_GE(ticks, c.ticksIn20Frames - 1) << c.speed;
        EXPECT_LE(ticks, c.ticksIn20Frames) << c.speed;
        // the cap: ten ticks' worth at this speed
        EXPECT_LE(mGame->GetTickAccumulator(), 10.0f / 20.0f / c.speed) << c.speed;
    }
}

TEST_F(GameFrameTest, PausedNoTickRunsButTheNetworkAndAnAskingMissionDo)
{
    mGame->Pause(false, false);
    std::vector<std::string> log;
    mGame->SetFrameLog(&log);
    EXPECT_EQ(Frame(1000), 0);
    EXPECT_EQ(mMission->mTicks, 0);
    EXPECT_EQ(CountOf(log, "network"), 0) << "a local game has no network";
    EXPECT_EQ(CountOf(log, "route finder"), 0);

    mGame->SetMissionTicksWhilePaused(true);
    EXPECT_EQ(Frame(50), 0);
    EXPECT_EQ(mMission->mTicks, 1);
    EXPECT_EQ(CountOf(log, "mission while paused"), 1);

    // a paused host match still receives and sends
    mGame->SetGameType(3);
    log.clear();
    EXPECT_EQ(Frame(50), 0);
    EXPECT_EQ(CountOf(log, "network"), 1);
}

TEST_F(GameFrameTest, AfterALongPauseTheFirstFrameCatchesUpTenTicksOnce)
{
    mGame->Pause(false, false);
    for (int k = 0; k < 40; ++k)
        Frame(1000);
    // at speed 0.001 the cap is 500 s: the pause kept owing time
    EXPECT_GT(mGame->GetTickAccumulator(), 1.0f);
    mGame->Resume();
    // ten ticks' worth, paid in float steps (the last may fall just short)
    const int32_t catchUp = Frame(50);
    EXPECT_GE(catchUp, 9);
    EXPECT_LE(catchUp, 10);
    EXPECT_LE(Frame(50), 2);
    EXPECT_EQ(Frame(50), 1);
}

TEST_F(GameFrameTest, OneRouteFinderSliceAFrameHoweverManyTicksRun)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    const int32_t before = router->GetUpdateCount();
    k7_gamespeed.SetFloat(10.0f);
    EXPECT_EQ(Frame(50), 10);
    EXPECT_EQ(router->GetUpdateCount(), before + 1);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_EQ(router->GetUpdateCount(), before + 2);
}

TEST_F(GameFrameTest, ACampaignLoadRequestTakesTheWholeFrame)
{
    std::vector<std::pair<int32_t, bool>> started;
    GetFrameHooks().startCampaignMission = [&](int32_t index, bool flag)
    { started.emplace_back(index, flag); };
    std::vector<std::string> log;
    mGame->SetFrameLog(&log);
    mGame->SetPendingLoad(3, true);
    EXPECT_EQ(Frame(50), 0);
    EXPECT_EQ(log, std::vector<std::string>{"campaign load"});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(3, true));
    EXPECT_EQ(mGame->GetLastLoadIndex(), 3u);
    EXPECT_EQ(mGame->GetPendingLoadIndex(), 0u);
    EXPECT_FALSE(mGame->IsPendingLoad());
    EXPECT_EQ(mGame->GetFrameCount(), 1);

    // the process-wide request does the same with index 0
    Game::RequestCampaignLoad();
    EXPECT_EQ(Frame(50), 0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], std::make_pair(0, false));
    // the time of the lost frames is owed afterwards, one tick at most
    EXPECT_EQ(Frame(50), 1);
}

// A client beside a host that runs slower than real time (its frames take
// longer than a tick) or at it: the host reports every third tick, heard a
// frame later, as the network tick sends it. The client keeps the host's
// pace from the match's start: never more than 5 ahead of the host's latest
// tick (a client slowed by its lead alone settles 16 ahead of a host at 0.4
// of its speed), never so far behind that it has to jump.
TEST_F(GameFrameTest, AClientKeepsTheHostsPaceWithinFiveTicks)
{
    struct Case
    {
        double hostPace; // host ticks per tick of real time
        int64_t frameMs; // the client's frames
    };
    for (const Case& c : {Case{1.0, 50}, Case{1.0, 16}, Case{0.75, 16}, Case{0.4, 50}, Case{0.4, 16},
                          Case{0.25, 33}, Case{0.1, 20}})
    {
        SCOPED_TRACE(testing::Message()
                     << "host pace " << c.hostPace << ", frames of " << c.frameMs << " ms");
        // the match starts at tick 0 here and at the host
        mGame->OnServerTick(-1);
        mGame->StartClientMatch();
        ASSERT_EQ(mGame->GetGameType(), 6);
        double host = 0.0;
        int32_t reported = 0;
        std::vector<int32_t> inFlight;
        int32_t widestLead = 0;
        int32_t widestLag = 0;
        const int64_t frames = 60000 / c.frameMs;
        for (int64_t frame = 0; frame < frames; ++frame)
        {
            for (int32_t tick : inFlight)
            {
                widestLag = std::max(widestLag, tick - mGame->GetTick());
                MPSyncEvent(tick).Execute();
            }
            inFlight.clear();
            host += c.hostPace * static_cast<double>(c.frameMs) / 50.0;
            for (; reported + 3 <= static_cast<int32_t>(host); reported += 3)
                inFlight.push_back(reported + 3);
            Frame(c.frameMs);
            if (mGame->GetServerTick() >= 0)
                widestLead = std::max(widestLead, mGame->GetTick() - mGame->GetServerTick());
        }
        EXPECT_LE(widestLead, 5);
        EXPECT_LE(widestLag, 5);
        // it did run: within a few ticks of the host at the end
        EXPECT_NEAR(mGame->GetTick(), host, 6.0);
    }
    // a client its pace holds back runs no tick but still hears the host
    mGame->OnServerTick(-1);
    mGame->StartClientMatch();
    mGame->OnServerTick(3);
    mGame->SetTick(7);
    std::vector<std::string> log;
    mGame->SetFrameLog(&log);
    EXPECT_EQ(Frame(50), 0);
    EXPECT_EQ(CountOf(log, "tick"), 0);
    EXPECT_EQ(CountOf(log, "network"), 1);
    mGame->SetFrameLog(nullptr);
}

// Moves its object one step along x in every tick, as a driving unit's
// action does.
class StepMission : public EMission
{
public:
    void Tick() override
    {
        const kit::Vector next = object->GetPosition() + kit::Vector(kStep, 0.0f, 0.0f);
        object->MoveTo(next, object->GetRotation(), false);
    }
    static constexpr float kStep = 10.0f;
    EObject* object = nullptr;
};

// A client that keeps a slow host's pace waits longer between its ticks than
// a tick's game time. What it draws covers each step over that wait: the
// drawn position goes forward frame by frame, never runs two steps ahead and
// snaps back.
TEST_F(GameFrameTest, AClientBelowFullPaceDrawsItsStepsWithoutRunningAheadAndBack)
{
    ASSERT_TRUE(GameEntityClassesRegistered());
    auto* object = new EObject(nullptr);
    kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(), nullptr, "");
    ASSERT_NE(entity, nullptr);
    object->SetEntity(entity);
    ASSERT_EQ(mScene->AddActor(object, false), object);
    object->SetTransform(kit::Vector(0, 0, 0), kit::Matrix3());
    auto* mission = new StepMission();
    mission->object = object;
    mGame->SetMission(mission);
    mMission = nullptr;

    for (double hostPace : {1.0, 0.5, 0.25})
    {
        SCOPED_TRACE(testing::Message() << "host pace " << hostPace);
        mGame->OnServerTick(-1);
        mGame->StartClientMatch();
        double host = 0.0;
        int32_t reported = 0;
        std::vector<int32_t> inFlight;
        float drawnBefore = entity->GetPosition().x;
        float widestBack = 0.0f;
        float widestAhead = 0.0f;
        int32_t ticks = 0;
        constexpr int64_t kFrameMs = 16;
        for (int64_t frame = 0; frame < 20000 / kFrameMs; ++frame)
        {
            for (int32_t tick : inFlight)
                MPSyncEvent(tick).Execute();
            inFlight.clear();
            host += hostPace * static_cast<double>(kFrameMs) / 50.0;
            for (; reported + 3 <= static_cast<int32_t>(host); reported += 3)
                inFlight.push_back(reported + 3);
            ticks += Frame(kFrameMs);
            // the scene's frame moves the drawn transforms after the ticks
            object->InterpolateTransform(static_cast<float>(kFrameMs) / 1000.0f);
            const float drawn = entity->GetPosition().x;
            // measured once the pace is known (from the second second on)
            if (frame * kFrameMs >= 2000)
            {
                widestBack = std::max(widestBack, drawnBefore - drawn);
                widestAhead = std::max(widestAhead, drawn - object->GetPosition().x);
            }
            drawnBefore = drawn;
        }
        EXPECT_GT(ticks, 50);
        EXPECT_LE(widestBack, 0.25f * StepMission::kStep);
        EXPECT_LE(widestAhead, 0.5f * StepMission::kStep);
    }
}

TEST_F(GameFrameTest, ClientPacingSlowsAClientAheadAndStopsItAtTwenty)
{
    struct Case
    {
        int32_t ahead;
        float factor;
    };
    mGame->SetGameType(6);
    mGame->SetServerTick(100);
    for (const Case& c : {Case{-3, 1.0f}, Case{5, 1.0f}, Case{12, 0.65f}, Case{20, 0.25f}, Case{30, 0.25f}})
    {
        mGame->SetTick(100 + c.ahead);
        EXPECT_NEAR(mGame->GetClientSpeedFactor(), c.factor, 1e-6f) << c.ahead;
        EXPECT_EQ(mGame->IsTooFarAhead(), c.ahead >= 20) << c.ahead;
    }
    // a host is never slowed
    mGame->SetGameType(3);
    EXPECT_FLOAT_EQ(mGame->GetClientSpeedFactor(), 1.0f);
    mGame->SetGameType(6);

    // 20 ahead: the loop is not entered, the network still runs
    std::vector<std::string> log;
    mGame->SetFrameLog(&log);
    mGame->SetTick(120);
    EXPECT_EQ(Frame(50), 0);
    EXPECT_EQ(CountOf(log, "tick"), 0);
    EXPECT_EQ(CountOf(log, "network"), 1);

    // a client that fell behind jumps to 5 behind; one ahead keeps its tick
    mGame->SetTick(90);
    mGame->OnServerTick(100);
    EXPECT_EQ(mGame->GetTick(), 95);
    EXPECT_EQ(mGame->GetServerTick(), 100);
    mGame->SetTick(97);
    mGame->OnServerTick(100);
    EXPECT_EQ(mGame->GetTick(), 97);
}

// The radar's camera-move flag lasts until the next frame, also one that a
// campaign load takes whole.
TEST_F(GameFrameTest, EveryFrameClearsTheRadarsCameraMoveFlag)
{
    for (const bool load : {false, true})
    {
        SCOPED_TRACE(load);
        if (load)
            mGame->SetPendingLoad(2, false);
        mGame->SetCameraMovedByRadar(true);
        EXPECT_TRUE(mGame->IsCameraMovedByRadar());
        Frame(50);
        EXPECT_FALSE(mGame->IsCameraMovedByRadar());
        EXPECT_FALSE(mGame->IsPendingLoad());
    }
}

TEST_F(GameFrameTest, TheLoopStopsWhenTheMissionEnds)
{
    k7_gamespeed.SetFloat(10.0f);
    mGame->SetMission(nullptr);
    EXPECT_EQ(Frame(50), 0);
    // the owed time waits for a mission
    EXPECT_GT(mGame->GetTickAccumulator(), 0.04f);
}

TEST_F(GameFrameTest, ATickClearsTheCrosshairFirst)
{
    ECrosshair* crosshair = mScene->GetCrosshair();
    crosshair->SetShown(1);
    EXPECT_EQ(Frame(50), 1);
    EXPECT_EQ(crosshair->GetShown(), 0);
}

TEST_F(GameFrameTest, TheApplicationIsOwedOneTickOfPhysicsPerTick)
{
    float owed = 0.0f;
    std::vector<bool> notes;
    GetFrameHooks().addPhysicsTime = [&](float seconds) { owed += seconds; };
    GetFrameHooks().noteTick = [&](bool ran) { notes.push_back(ran); };
    k7_gamespeed.SetFloat(3.0f);
    const int32_t ticks = Frame(50) + Frame(50);
    EXPECT_NEAR(owed, 0.05f * static_cast<float>(ticks), 1e-5f);
    EXPECT_EQ(notes, std::vector<bool>(static_cast<size_t>(ticks), true));
}

TEST_F(GameFrameTest, AutosaveWaitsForUnlockedInputAndRearms)
{
    std::vector<std::pair<std::string, BLWString>> saves;
    GetFrameHooks().defaultSaveComment = [] { return BLWString(u"Mission 3"); };
    GetFrameHooks().saveGame = [&](const char* path, const BLWString& comment)
    {
        saves.emplace_back(path, comment);
        return true;
    };
    k7_autosave.SetBool(true);
    k7_autosave_time.SetFloat(0.1f);
    // the countdown (armed at 60 s) runs in game time, per tick
    mGame->SetInputLocked(true);
    k7_gamespeed.SetFloat(10.0f);
    for (int k = 0; k < 200 && mGame->GetAutosaveCountdown() >= 0.0f; ++k)
        Frame(50);
    k7_gamespeed.SetFloat(1.0f);
    ASSERT_LT(mGame->GetAutosaveCountdown(), 0.0f);
    Frame(50);
    EXPECT_TRUE(saves.empty()) << "a locked input (a cutscene) postpones it";
    mGame->SetInputLocked(false);
    Frame(0);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].first, "save:autosave.vsg");
    EXPECT_EQ(std::u16string(saves[0].second.GetText()), u"Autosave Mission 3");
    EXPECT_FLOAT_EQ(mGame->GetAutosaveCountdown(), 0.1f);
    k7_autosave_time.SetFloat(60.0f);
}

TEST_F(GameFrameTest, TheTestRunStartsTheNextCampaignMission)
{
    std::vector<std::pair<int32_t, bool>> started;
    GetFrameHooks().startCampaignMission = [&](int32_t index, bool flag)
    { started.emplace_back(index, flag); };
    int32_t next = -1;
    GetFrameHooks().nextTestRunMission = [&] { return next; };
    k7_autoplaygame.SetBool(true);
    k7_autoplaygame_time.SetFloat(0.0f);
    // the countdown (armed at 120 s) runs out in game time
    k7_gamespeed.SetFloat(10.0f);
    for (int k = 0; k < 400 && mGame->GetAutoplayCountdown() >= 0.0f; ++k)
        Frame(50);
    k7_gamespeed.SetFloat(1.0f);
    Frame(50);
    EXPECT_TRUE(started.empty()) << "no mission to play";
    next = 4;
    Frame(50);
    Frame(50);
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0], std::make_pair(4, true));
    k7_autoplaygame_time.SetFloat(120.0f);
}

TEST_F(GameFrameTest, TheScreenMessageFadesByTheUnclampedSeconds)
{
    // the message's font: one glyph for every character, a page of 16 x 16
    std::vector<uint8_t> font;
    for (const int32_t v : {0, 0, 0, 6, 12})
    {
        font.push_back(static_cast<uint8_t>(v));
        font.push_back(0);
    }
    kit::SetFileReader(
        [&font](const std::string& name, std::vector<uint8_t>& bytes)
        {
            if (name == "base:Fonts/small.def")
                bytes = font;
            else if (name == "base:Fonts/small.dds")
                bytes = vxtest::DdsHeader(16, 16);
            else
                return false;
            return true;
        });
    BitmapManager::Create();
    TextManager::Create();
    mGame->ShowScreenMessage(BLWString(u"ID_TEST"), 1.5f);
    EXPECT_FLOAT_EQ(mGame->GetScreenMessageTime(), 1.5f);
    // a one-second frame: the message loses 0.2 s (its own clamp), not the
    // tick length the simulation gets
    Frame(1000);
    EXPECT_NEAR(mGame->GetScreenMessageTime(), 1.3f, 1e-5f);
    // drawn in the small font: the text over its shadow, each glyph 6 wide
    TextManager* texts = TextManager::GetInstance();
    ASSERT_NE(texts->GetCurrentFont(), nullptr);
    EXPECT_EQ(texts->GetCurrentFont()->GetName(), BLWString(u"base:Fonts/small"));
    float width = 0.0f;
    float height = 0.0f;
    texts->GetLastExtent(width, height);
    EXPECT_EQ(width, 6.0f * static_cast<float>(mGame->GetScreenMessage().Length()));
    EXPECT_EQ(height, 12.0f);
    EXPECT_EQ(texts->GetCurrentFont()->GetActivePageSetCount(), 2);
    TextManager::Destroy();
    BitmapManager::Destroy();
    kit::SetFileReader(nullptr);
    kit::GetTextureManager().Clear();
    Frame(100);
    EXPECT_NEAR(mGame->GetScreenMessageTime(), 1.2f, 1e-5f);
    // at a higher speed it fades slower
    k7_gamespeed.SetFloat(2.0f);
    Frame(100);
    EXPECT_NEAR(mGame->GetScreenMessageTime(), 1.15f, 1e-5f);
    for (int k = 0; k < 100; ++k)
        Frame(200);
    EXPECT_FLOAT_EQ(mGame->GetScreenMessageTime(), 0.0f);
}

TEST_F(GameFrameTest, NetBlendApproachesAValueInDividerSteps)
{
    ConsoleVar* divider = &k7_nettickdivider;
    divider->SetInt(3);
    mGame->ResetNetBlend();
    float value = 0.0f;
    // the first step takes a third of the way, then half the rest, then all
    const float expected[] = {10.0f, 20.0f, 30.0f};
    for (float e : expected)
    {
        mGame->AdvanceNetBlend();
        value = mGame->NetBlend(value, 30.0f);
        EXPECT_NEAR(value, e, 1e-4f);
    }
    EXPECT_FLOAT_EQ(mGame->GetNetBlend(), 1.0f);
    EXPECT_FLOAT_EQ(mGame->NetBlend(5.0f, 7.0f), 7.0f);

    // rotations the same way: a third of the turn, then the target
    mGame->ResetNetBlend();
    mGame->AdvanceNetBlend();
    const kit::Quaternion from{0.0f, 0.0f, 0.0f, 1.0f};
    const kit::Quaternion to{0.0f, 0.0f, 1.0f, 0.0f}; // 180 degrees about z
    kit::Quaternion result;
    mGame->NetBlendStep(result, from, to);
    const kit::Quaternion third = kit::Quaternion::Slerp(from, to, 1.0f / 3.0f);
    EXPECT_NEAR(result.z, third.z, 1e-5f);
    EXPECT_NEAR(result.w, third.w, 1e-5f);
    mGame->AdvanceNetBlend();
    mGame->AdvanceNetBlend();
    mGame->BlendRotation(result, from, to);
    EXPECT_FLOAT_EQ(result.z, 1.0f);
}

TEST_F(GameFrameTest, TheVersionQuerysNewAddressIsAppliedAndConsumed)
{
    bool consumed = false;
    GetFrameHooks().updateVersionQuery = [](BLString* address)
    {
        *address = "10.1.2.3:80";
        return true;
    };
    GetFrameHooks().consumeMasterServerAddress = [&] { consumed = true; };
    Frame(50);
    EXPECT_STREQ(master_server_addr.GetText().GetText(), "10.1.2.3");
    EXPECT_TRUE(consumed);
    master_server_addr.SetText("127.0.0.1");
}

// ---- The fire walk

class GameFireWalkTest : public GameFrameTest
{
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        ParticleManager::Create();
        mMaterial = mScene->GetMaterial("Standard");
        ASSERT_NE(mMaterial, nullptr);
        *mMaterial = EMaterial();
        mMaterial->mName = "Standard";
    }
    void TearDown() override
    {
        mFires.clear();
        ParticleManager::Destroy();
        GameFrameTest::TearDown();
    }
    // A burning fire object, in the fire list.
    EFireObject* MakeBurning(float x)
    {
        mFires.push_back(
            std::make_unique<EFireObject>(kit::Vector(x, 0.0f, 0.0f), 50.0f, 100.0f, "Standard"));
        EFireObject* fire = mFires.back().get();
        fire->AddHeat(mMaterial->mCombustion + 401.0f, 1.0f, nullptr);
        fire->Simulate();
        fire->SetTemperature(400.0f);
        return fire;
    }

    EMaterial* mMaterial = nullptr;
    std::vector<std::unique_ptr<EFireObject>> mFires;
};

TEST_F(GameFireWalkTest, ThePhaseWrapsAtTheFireSteps)
{
    k7_firesteps.SetInt(5);
    int32_t phase = mGame->GetFireUpdatePhase();
    int32_t wraps = 0;
    for (int k = 0; k < 10; ++k)
    {
        mGame->UpdateFires();
        const int32_t next = mGame->GetFireUpdatePhase();
        EXPECT_EQ(next, phase == 4 ? 0 : phase + 1);
        wraps += phase == 4;
        phase = next;
    }
    EXPECT_EQ(wraps, 2);
}

TEST_F(GameFireWalkTest, EachFireIsUpdatedOnceInEveryRoundOfTheSteps)
{
    std::vector<EFireObject*> fires;
    for (int k = 0; k < 7; ++k)
        fires.push_back(MakeBurning(static_cast<float>(k) * 5000.0f));
    std::vector<float> fuel;
    for (EFireObject* fire : fires)
        fuel.push_back(fire->GetFuel());
    for (int tick = 0; tick < 5; ++tick)
        mGame->UpdateFires();
    // one step of burning each: the same loss for all
    const float loss = fuel[0] - fires[0]->GetFuel();
    EXPECT_GT(loss, 0.0f);
    for (size_t k = 0; k < fires.size(); ++k)
        EXPECT_NEAR(fuel[k] - fires[k]->GetFuel(), loss, 1e-6f) << k;
}

} // namespace
