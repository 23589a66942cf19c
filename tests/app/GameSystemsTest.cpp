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
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    EXPECT_NE(EScene::GetInstance(), nullptr);
    EXPECT_NE(DataChecksum::GetInstance(), nullptr);
    EXPECT_NE(QOR::Game::GetInstance(), nullptr);
    EXPECT_NE(EAchievements::GetInstance(), nullptr);
    EXPECT_NE(SupervisorPlayer::GetInstance(), nullptr);
    EXPECT_NE(QORInterface::GetInstance(), nullptr);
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
    EXPECT_TRUE(EScene::IsDestroyed());

    EXPECT_NE(MicrophoneCalibration::GetInstance(), nullptr);
    EXPECT_NE(VoiceTokenQueue::GetInstance(), nullptr);
    EXPECT_FALSE(VoiceTokenQueue::IsDestroyed());
    // the holders at exit: the explicit shutdown's flag keeps them off
    EScene::DestroyAtExit();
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
    app.GameTick();
    EXPECT_EQ(Editor::GetInstance()->GetFrameCount(), 1);
    // the editor runs the world tick without a game controller
    EXPECT_EQ(EScene::GetInstance()->GetTickCount(), 1);
    GameApp_cl::DestroyGameSystems();
    EXPECT_EQ(Editor::GetInstance(), nullptr);
}

TEST(GameSystems, StartingTheGameTellsTheInputLayerTheToolkitTakesNoInput)
{
    ASSERT_TRUE(InitInput());
    ASSERT_NE(XGUIManager::Create(), nullptr);
    InputManager* input = InputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsToolkitInput());
    ASSERT_TRUE(GameApp_cl::CreateGameSystems());
    GameApp_cl::StartGame(BLWString());
    EXPECT_FALSE(XGUIManager::GetInstance()->IsActive());
    EXPECT_FALSE(input->IsToolkitInput());
    GameApp_cl::DestroyGameSystems();
    XGUIManager::Shutdown();
    DestroyInput();
}
