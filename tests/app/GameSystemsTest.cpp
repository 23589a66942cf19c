/*
 * Starts and stops the program's systems through GameApp_cl's static functions and checks the
 * singletons around these steps. A test calls CreateGameSystems, then StartGame or StartEditor,
 * looks at the instances and ends with DestroyGameSystems. The instances belong to the whole
 * process, so a test without the shutdown would hand its systems on to the next one. Checks after
 * the shutdown ask GetInstance again instead of using pointers taken before it.
 */
#include "app/GameApp.h"

#include "audio/EMusicManager.h"
#include "audio/MicrophoneCalibration.h"
#include "audio/VoiceTokenQueue.h"
#include "editor/Editor.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/TgaImageCache.h"
#include "game/world/DataChecksum.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/SupervisorPlayer.h"
#include "input/InputManager.h"
#include "net/EVersionCheck.h"
#include "xgui/XGUIManager.h"

#include <gtest/gtest.h>

TEST(GameSystems, ShutdownLeavesOnlyMicrophoneAndVoiceTokensToTheirExitHolders)
{
    // Asserted, because StartGame and the checks after it need the systems: a failed creation ends
    // the test here.
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    EXPECT_NE(EScene::GetInstance(), nullptr);
    EXPECT_NE(DataChecksum::GetInstance(), nullptr);
    EXPECT_NE(QOR::Game::GetInstance(), nullptr);
    EXPECT_NE(EAchievements::GetInstance(), nullptr);
    EXPECT_NE(SupervisorPlayer::GetInstance(), nullptr);
    EXPECT_NE(QORInterface::GetInstance(), nullptr);
    // Starting the game makes no editor; StartEditor does, as the next test shows.
    EXPECT_EQ(Editor::GetInstance(), nullptr);

    GameApp_cl::DestroyGameSystems();
    EXPECT_EQ(EModManager::GetInstance(), nullptr);
    EXPECT_EQ(DataChecksum::GetInstance(), nullptr);
    EXPECT_EQ(EScene::GetInstance(), nullptr);
    EXPECT_EQ(ECommandManager::GetInstance(), nullptr);
    EXPECT_EQ(EPrototypeManager::GetInstance(), nullptr);
    EXPECT_EQ(UnitCatalogue::GetInstance(), nullptr);
    EXPECT_EQ(EMusicManager::GetInstance(), nullptr);
    EXPECT_EQ(ECampaignProgress::GetInstance(), nullptr);
    EXPECT_EQ(ERouteFinder::GetInstance(), nullptr);
    EXPECT_EQ(EVersionCheck::GetInstance(), nullptr);
    EXPECT_EQ(TgaImageCache::GetInstance(), nullptr);
    EXPECT_EQ(EAchievements::GetInstance(), nullptr);
    EXPECT_EQ(SupervisorPlayer::GetInstance(), nullptr);
    EXPECT_EQ(QOR::Game::GetInstance(), nullptr);
    EXPECT_EQ(QORInterface::GetInstance(), nullptr);
    // The destroyed flag is kept apart from the null instance, and it is what the exit holder goes
    // by further down.
    EXPECT_TRUE(EScene::IsDestroyed());

    EXPECT_NE(MicrophoneCalibration::GetInstance(), nullptr);
    EXPECT_NE(VoiceTokenQueue::GetInstance(), nullptr);
    EXPECT_FALSE(VoiceTokenQueue::IsDestroyed());
    // the holders at exit: the explicit shutdown's flag keeps them off
    EScene::DestroyAtExit();
    // No explicit shutdown has taken this one, so here the holder does the work: the instance goes
    // and the flag turns true.
    MicrophoneCalibration::DestroyAtExit();
    EXPECT_EQ(MicrophoneCalibration::GetInstance(), nullptr);
    EXPECT_TRUE(MicrophoneCalibration::IsDestroyed());
}

TEST(GameSystems, TheEditorStartsWithItsOwnSetUp)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartEditor();
    ASSERT_NE(Editor::GetInstance(), nullptr);
    GameApp_cl app;
    // One tick on fresh systems must bring both counters from 0 to 1, the editor's frames and the
    // scene's ticks.
    app.GameTick();
    EXPECT_EQ(Editor::GetInstance()->GetFrameCount(), 1);
    // the editor runs the world tick without a game controller
    EXPECT_EQ(EScene::GetInstance()->GetTickCount(), 1);
    GameApp_cl::DestroyGameSystems();
    EXPECT_EQ(Editor::GetInstance(), nullptr);
}

TEST(GameSystems, StartingTheGameTellsTheInputLayerTheToolkitTakesNoInput)
{
    // Input comes up before the toolkit and the toolkit before the game; the end of the test takes
    // them down in reverse.
    ASSERT_TRUE(InitInput());
    ASSERT_NE(XGUIManager::Create(), nullptr);
    InputManager* input = InputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    // Checked before the start, so that the false below proves a change and not just the initial
    // value.
    EXPECT_TRUE(input->IsToolkitInput());
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    EXPECT_FALSE(XGUIManager::GetInstance()->IsActive());
    EXPECT_FALSE(input->IsToolkitInput());
    GameApp_cl::DestroyGameSystems();
    XGUIManager::Shutdown();
    DestroyInput();
}

// The HUD's stand-in takes what the missions hand the supervisor, the hint
// line, the money display, the countdown and the achievement window from
// the game's start to its shutdown.
TEST(GameSystems, TheMissionsReachTheSupervisorStandIn)
{
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    SupervisorPlayer* player = SupervisorPlayer::GetInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(SupervisorPlayer::MissionHooksInstalled());
    {
        // The count is taken first because only the difference matters: constructing the mission
        // closes the window once more. The block ends the mission's life before the shutdown,
        // while the supervisor and its hooks still exist.
        const int32_t closes = player->GetAchievementWindowCloses();
        EMission mission;
        EXPECT_EQ(player->GetAchievementWindowCloses(), closes + 1);
        mission.PlaySupervisor(BLWString(u"SUPERV_RES01A"));
        EXPECT_EQ(player->GetLastMessage(), BLWString(u"SUPERV_RES01A"));
        EXPECT_FALSE(mission.IsSupervisorPlaying());
        mission.SetBudget(1234);
        EXPECT_EQ(player->GetShownBudget(), 1234);
        mission.StartCountdown(2);
        // One mission tick takes the countdown from 2 to 1, shown as 00:00:01.
        mission.Tick();
        EXPECT_EQ(BLString(player->GetCountdownText().GetText()), BLString("00:00:01"));
        mission.SetCountdownColor(1.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(player->GetCountdownColor()[1], 0.0f);
        mission.PlayHint(BLWString(u"HINT_X"));
        // A hint waits in the queue until the player's Update makes it the current one.
        EXPECT_EQ(player->GetQueuedHints(), 1u);
        player->Update();
        EXPECT_EQ(player->GetQueuedHints(), 0u);
        EXPECT_EQ(player->GetCurrentHint(), BLWString(u"HINT_X"));
    }
    GameApp_cl::DestroyGameSystems();
    EXPECT_FALSE(SupervisorPlayer::MissionHooksInstalled());
}
