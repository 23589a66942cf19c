/*
 * Exercises pausing, game speed and the screen fade on a Game that the fixture creates anew for
 * each test. A pause shows up as the value 0.001 in k7_gamespeed, and a change of that variable
 * travels on to the animation hook and, for some game types, to an event queued for the clients.
 * Console variables and hooks are global and outlive the Game, so the fixture puts them back after
 * each test. The fade tests replace the clock: they set g_ticks, call UpdateFade and read the
 * state and what the overlay received.
 */
#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPControllerEvents.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using QOR::Game;

// Shared by the fade tests and not reset by the fixture, so a test has to set it before it starts
// a fade.
uint32_t g_ticks = 0;
uint32_t FakeTicks()
{
    return g_ticks;
}

// Writes down what the fade does with its overlay.
class RecordingOverlay : public IFadeOverlay
{
public:
    // The pointers lead to locals of the test, which can then read the last values without keeping
    // hold of the overlay.
    RecordingOverlay(bool* visible, uint32_t* color) : mVisible(visible), mColor(color) {}
    void SetVisible(bool visible) override { *mVisible = visible; }
    void SetColor(uint32_t argb) override { *mColor = argb; }

private:
    bool* mVisible;
    uint32_t* mColor;
};

class GamePauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        k7_gamespeed.SetFloat(1.0f);
        k7_difficulty.SetInt(1);
        AHelper::Create();
        mGame = Game::Create();
        ASSERT_NE(mGame, nullptr);
    }
    void TearDown() override
    {
        Game::Destroy();
        AHelper::Destroy();
        // The hooks hold lambdas that capture locals of the finished test body. They are dropped
        // before the speed is written below, because a speed change can call setAnimationSpeed.
        GetGameHooks() = GameHooks();
        k7_gamespeed.SetFloat(1.0f);
        k7_difficulty.SetInt(1);
    }

    vxtest::ConsoleCapture mConsole;
    Game* mGame = nullptr;
};

TEST_F(GamePauseTest, PauseKeepsTheSpeedFromBeforeTheFirstPause)
{
    k7_gamespeed.SetFloat(2.0f);
    mGame->Pause(false, true);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 0.001f);
    // The second pause finds 0.001 as the current speed. Saving it again would lose the 2.0 that
    // Resume has to bring back.
    mGame->Pause(false, true);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 0.001f);
    EXPECT_TRUE(mGame->IsPaused());
    EXPECT_TRUE(mGame->IsInputLocked());
    EXPECT_TRUE(AHelper::GetInstance()->GetSoundsPaused());
    mGame->Resume();
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    EXPECT_FALSE(mGame->IsPaused());
    EXPECT_FALSE(mGame->IsInputLocked());
    EXPECT_FALSE(AHelper::GetInstance()->GetSoundsPaused());
}

TEST_F(GamePauseTest, ASlowSpeedComesBackAsOne)
{
    k7_gamespeed.SetFloat(0.5f);
    mGame->Pause(false, false);
    EXPECT_FALSE(AHelper::GetInstance()->GetSoundsPaused());
    mGame->Resume();
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
}

TEST_F(GamePauseTest, ResumeWithoutPauseLeavesTheSpeedButResumesTheSounds)
{
    k7_gamespeed.SetFloat(3.0f);
    // The sounds are paused directly, not by Pause, which shows that Resume restarts them even
    // when it has no saved speed to restore.
    AHelper::GetInstance()->PauseSounds(true);
    mGame->Resume();
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 3.0f);
    EXPECT_FALSE(AHelper::GetInstance()->GetSoundsPaused());
}

// Only a cutscene running in cutscene mode keeps the input locked: a mission
// that keeps the mode on between cutscenes (the tutorial) lets the player act
// again after a pause, and a mission out of cutscene mode always does.
TEST_F(GamePauseTest, ResumeKeepsTheInputLockedOnlyWhileACutsceneRunsInCutsceneMode)
{
    EMission* mission = new EMission();
    mGame->SetMission(mission);
    // One mission serves all rows, so each row sets its mode anew and ends the cutscene it began.
    const struct
    {
        bool cutsceneMode;
        bool cutsceneRunning;
        bool locked;
    } rows[] = {{false, false, false}, {true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.cutsceneMode << " " << row.cutsceneRunning);
        mission->SetCutsceneMode(row.cutsceneMode);
        if (row.cutsceneRunning)
            mission->GetCutsceneController().BeginCutscene(1, 0);
        // Pause locks the input itself, so the lock seen after Resume is the one Resume chose to
        // leave.
        mGame->Pause(false, false);
        mGame->Resume();
        EXPECT_FALSE(mGame->IsPaused());
        EXPECT_EQ(mGame->IsInputLocked(), row.locked);
        if (row.cutsceneRunning)
            mission->GetCutsceneController().EndCutscene(0, 0);
        // The third row ends locked; clearing the lock lets the fourth start unlocked.
        mGame->SetInputLocked(false);
    }
}

TEST_F(GamePauseTest, CameraWhilePausedNeedsDifficultyZero)
{
    const struct
    {
        bool allow;
        int32_t difficulty;
        bool expected;
    } rows[] = {{true, 0, true}, {true, 1, false}, {true, 2, false}, {false, 0, false}};
    for (const auto& row : rows)
    {
        k7_difficulty.SetInt(row.difficulty);
        mGame->Pause(row.allow, false);
        EXPECT_EQ(mGame->PauseAllowsCamera(), row.expected) << row.allow << " " << row.difficulty;
        mGame->Resume();
        // The permission belongs to the pause and ends with it, also in the first row, where it
        // was granted.
        EXPECT_FALSE(mGame->PauseAllowsCamera());
    }
}

TEST_F(GamePauseTest, PauseAndResumeReachTheInterfaceInOrder)
{
    std::vector<std::string> log;
    GameHooks& hooks = GetGameHooks();
    hooks.pauseInterface = [&] { log.push_back("pause"); };
    hooks.hideListedElements = [&] { log.push_back("hide"); };
    hooks.resumeInterface = [&] { log.push_back("resume"); };
    hooks.showListedElements = [&] { log.push_back("show"); };
    mGame->Pause(true, true);
    mGame->Resume();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "hide", "resume", "show"}));
}

TEST_F(GamePauseTest, SpeedChangesReachTheAnimationSpeedAndServingSimulatingHosts)
{
    float animationSpeed = -1.0f;
    GetGameHooks().setAnimationSpeed = [&](float speed) { animationSpeed = speed; };
    // one character per game type 0 to 12: an event queued
    const std::string expected = "0001000001001";
    std::string got;
    for (int32_t type = 0; type <= 12; ++type)
    {
        // Emptied for each type, so the count below covers this round alone.
        mGame->GetEventsToClients().Clear();
        mGame->SetGameType(type);
        // The speeds run from 1.5 to 13.5, so every round is a real change and an event can be
        // matched to its type: type 3 must carry 4.5.
        const float speed = 1.5f + static_cast<float>(type);
        ASSERT_TRUE(k7_gamespeed.SetFloat(speed));
        EXPECT_FLOAT_EQ(animationSpeed, speed);
        const int32_t count = mGame->GetEventsToClients().GetCount();
        got += count == 1 ? '1' : '0';
        if (count == 1)
        {
            auto* event = static_cast<MPChangeSpeedEvent*>(mGame->GetEventsToClients().GetAt(0));
            EXPECT_EQ(event->GetWireId(), 53);
            EXPECT_FLOAT_EQ(event->GetSpeed(), speed);
        }
    }
    // The ones stand at positions 3, 9 and 12. A type that queued two events would show as 0 here.
    EXPECT_EQ(got, expected);
    // the pause itself goes to the clients as a speed too
    mGame->SetGameType(3);
    mGame->GetEventsToClients().Clear();
    mGame->Pause(false, false);
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<MPChangeSpeedEvent*>(mGame->GetEventsToClients().GetAt(0))->GetSpeed(),
                    0.001f);
    mGame->SetGameType(0);
}

TEST_F(GamePauseTest, SpeedEventOnTheClient)
{
    int opened = 0;
    int closed = 0;
    GetGameHooks().openPauseMenu = [&] { ++opened; };
    GetGameHooks().closePauseMenu = [&] { ++closed; };

    MPChangeSpeedEvent out(0.001f);
    EMemoryArchive archive;
    ASSERT_TRUE(out.Write(&archive));
    MPChangeSpeedEvent in;
    // Reads from the stream just written, so the speed makes a full round trip before the event is
    // executed.
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(in.Read(&reader));
    EXPECT_FLOAT_EQ(in.GetSpeed(), 0.001f);
    MPChangeSpeedEvent empty;
    EMemoryArchive nothing;
    EXPECT_FALSE(empty.Read(&nothing));

    mGame->SetGameType(6);
    in.Execute();
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 0.001f);
    // With the game already paused, a further pause speed must not open the menu again, so the
    // counter stays at 1.
    mGame->Pause(false, false);
    MPChangeSpeedEvent(0.001f).Execute();
    EXPECT_EQ(opened, 1);
    MPChangeSpeedEvent(2.0f).Execute();
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    // type 10 ignores the host's speed
    mGame->SetGameType(10);
    MPChangeSpeedEvent(0.5f).Execute();
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    mGame->SetGameType(0);
}

TEST_F(GamePauseTest, FadeTimeline)
{
    bool visible = false;
    uint32_t color = 0;
    mGame->SetFadeOverlay(new RecordingOverlay(&visible, &color));
    mGame->SetTickSource(FakeTicks);

    // fading out: requested, then 255 to 0 over 2000 ms
    g_ticks = 1000;
    mGame->StartFadeOut();
    EXPECT_EQ(mGame->GetFadeState(), -2);
    EXPECT_TRUE(visible);
    // The 500 ms between request and first update do not count: the fade starts at 1500, when
    // UpdateFade first sees it.
    g_ticks = 1500;
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), -1);
    EXPECT_EQ(mGame->GetFadeStartTicks(), 1500u);
    EXPECT_EQ(color, 0xFFFFFFFFu);
    // Halfway, 255 * 1000 / 2000 is 127 in whole numbers, leaving 128. After 1999 ms it is 254,
    // leaving 1.
    const struct
    {
        uint32_t at;
        uint32_t alpha;
    } out[] = {{1500 + 1000, 128}, {1500 + 1999, 1}};
    for (const auto& step : out)
    {
        g_ticks = step.at;
        mGame->UpdateFade();
        EXPECT_EQ(color >> 24, step.alpha) << step.at;
        EXPECT_EQ(color & 0xFFFFFFu, 0xFFFFFFu);
    }
    g_ticks = 1500 + 2000;
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), 0);
    EXPECT_FALSE(visible);

    // fading in: holds 2000 ms, then 0 to 255 over 2000 ms
    g_ticks = 10000;
    mGame->StartFadeIn();
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), 1);
    // A marker colour: it survives the update at 11999, so nothing is written during the hold.
    color = 0x12345678u;
    g_ticks = 11999;
    mGame->UpdateFade();
    EXPECT_EQ(color, 0x12345678u);
    EXPECT_TRUE(visible);
    g_ticks = 12000;
    mGame->UpdateFade();
    EXPECT_EQ(color, 0x00FFFFFFu);
    // 1000 ms after the hold the alpha is 127, not 128, as the rising value itself is rounded
    // down.
    g_ticks = 13000;
    mGame->UpdateFade();
    EXPECT_EQ(color >> 24, 127u);
    g_ticks = 14000;
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), 0);
    EXPECT_FALSE(visible);
    // idle: nothing changes
    color = 7;
    mGame->UpdateFade();
    EXPECT_EQ(color, 7u);
}

TEST_F(GamePauseTest, FadeRunsWithoutAnOverlayAndAcrossTheTickWrap)
{
    mGame->SetTickSource(FakeTicks);
    // The counter wraps 256 ticks after this start, so 1999 ticks later it reads 1743. Only an
    // unsigned difference still gives 1999; comparing against start plus 2000 directly would go
    // wrong.
    g_ticks = 0xFFFFFF00u;
    mGame->StartFadeOut();
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), -1);
    g_ticks = 0xFFFFFF00u + 1999u;
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), -1);
    g_ticks = 0xFFFFFF00u + 2000u;
    mGame->UpdateFade();
    EXPECT_EQ(mGame->GetFadeState(), 0);
}

} // namespace
