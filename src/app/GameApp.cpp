#include "app/GameApp.h"

#include "app/AppSettings.h"
#include "app/RenderSettings.h"
#include "editor/Editor.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLBaseInit.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "input/InputManager.h"
#include "net/NetworkLayer.h"
#include "net/SocketManager.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "render/ParticleManager.h"
#include "xgui/XGUIManager.h"

#include <new>

int32_t GameApp_cl::ChooseMode(const BLString& commandLine)
{
    const BLTokenizer words(commandLine);
    if (words.Count() > 0 && words.GetToken(0).EqualsNoCase("-editor"))
        return kModeEditor;
    return kModeGame;
}

GameApp_cl::~GameApp_cl()
{
    delete mModDevice;
}

bool GameApp_cl::InitApp(int32_t mode)
{
    mMode = mode;
    if (InitAppSteps(mode))
        return true;
    if (GetStartupError().empty())
        SetStartupError("the start-up stopped");
    ConsolePrintf("?Start-up failed: %s", GetStartupError().c_str());
    return false;
}

bool GameApp_cl::InitAppSteps(int32_t mode)
{
    // 1.
    if (mode == kModeNone)
    {
        SetStartupError("no application mode");
        return false;
    }

    // 2.
    s_appname.SetText("Vantorix 4100");
    s_appguid.SetText(kAppGuid);

    // 3.
    if (!EngineApp_cl::InitApp())
        return false;

    // 4.
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->SetGameMode(mode == kModeGame);

    // 5.
    mModDevice = new (std::nothrow) FSDeviceMod();
    if (BLFileSystem* files = BLFileSystem::GetInstance())
        files->Mount(BLWString(u"mod"), BLWString(u"../media"));

    // 6.-7.
    InitNetwork();
    SocketManager::Create();
    if (InputManager* input = InputManager::GetInstance())
        input->ResetDevices();

    // 8.-9.
    CreateGameSystems();
    if (ECommandManager* commands = ECommandManager::GetInstance())
        commands->CreateCommands();

    // 10.
    kit::GetTimer().SetSlowMotion(false);
    kit::GetTimer().SetSlowMotionTimeScale(1.0f);

    // 11.
    if (InputManager* input = InputManager::GetInstance())
    {
        input->HardBind(BLString("Keyboard0.1"), SetGameSpeed1);
        input->HardBind(BLString("Keyboard0.2"), SetGameSpeed2);
        input->HardBind(BLString("Keyboard0.3"), SetGameSpeed3);
    }

    // 12.-13.
    StringsMetaList::GetInstance()->LoadList(BLString("mod:Specs/metastrings.xml"));
    if (EModManager* mods = EModManager::GetInstance())
        mods->Initialize();

    // 14.
    if (mode == kModeEditor)
    {
        StartEditor();
        return true;
    }
    if (mode == kModeGame)
    {
        StartGame(BLWString());
        QORInterface* gui = QORInterface::GetInstance();
        if (gui != nullptr)
        {
            gui->HideHud(false);
            StartupVideoQueue& videos = gui->GetStartupVideos();
            videos.Queue(BLWString(u"../media/video/zt_480p.ogv"), IsMultiProcessor());
            BLWString publisher(u"lang:video/publisher_480p.ogv");
            if (BLFileSystem* files = BLFileSystem::GetInstance())
                publisher = files->TransformFilename(publisher);
            videos.Queue(publisher, IsMultiProcessor());
            videos.Queue(BLWString(u"../media/video/intro_480p.ogg"), IsMultiProcessor());
            gui->ShowMainMenu();
        }
    }
    return true;
}

void GameApp_cl::DeInitApp()
{
    // 1.-2.
    if (IsBaseInitialised())
        ConfigManager::GetInstance()->SaveConfig();
    PrintLoadTimeProfile();

    // 3.-4.
    DestroyGameSystems();
    delete mModDevice;
    mModDevice = nullptr;

    // 5.-6.
    SocketManager::Destroy();
    DestroyNetwork();
    XGUIManager::Shutdown();

    // 7.
    EngineApp_cl::DeInitApp();
}

void GameApp_cl::SetGameSpeed1(float value)
{
    if (value >= 1.0f)
        k7_gamespeed.SetFloat(1.0f);
}

void GameApp_cl::SetGameSpeed2(float value)
{
    if (value >= 1.0f)
        k7_gamespeed.SetFloat(2.0f);
}

void GameApp_cl::SetGameSpeed3(float value)
{
    if (value >= 1.0f)
        k7_gamespeed.SetFloat(3.0f);
}

namespace
{

// The main menu and the loading page cover the whole screen: the game and
// the world wait behind them.
bool FullScreenPageActive()
{
    QORInterface* gui = QORInterface::GetInstance();
    return gui != nullptr && (gui->GetMainMenu().IsActive() || gui->GetLoadingPage().IsActive());
}

void UploadFloorTiles()
{
    // The scene's terrain uploads the floor tiles its baking thread has
    // finished; the scene has no terrain until a map is loaded.
}

} // namespace

bool GameApp_cl::GameTick()
{
    // 1.-2.
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->PollModal();
    Editor* editor = Editor::GetInstance();
    if (editor != nullptr)
        editor->Update();

    // 3.
    QOR::Game* game = QOR::Game::GetInstance();
    const bool playing = game != nullptr && !FullScreenPageActive();
    if (playing)
        game->UpdateFrame(1);

    // 4.
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        UploadFloorTiles();
        if (playing || editor != nullptr)
        {
            UploadFloorTiles();
            scene->WorldTick(GetFrameTimes().smoothDelta);
            UploadFloorTiles();
            scene->PostTickUpdate();
            scene->PostTickCleanup();
            if (ERouteFinder* router = ERouteFinder::GetInstance())
                router->Update();
        }
    }

    // 5.-6.
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->Update();
    if (scene != nullptr)
        UploadFloorTiles();

    // 7.
    if (game != nullptr)
    {
        QORInterface* gui = QORInterface::GetInstance();
        const bool hide = FullScreenPageActive() || (gui != nullptr && gui->GetVideoDialog().IsActive());
        if (hide && IsWorldShown())
            SetWorldShown(false);
        else if (!hide && !IsWorldShown())
            SetWorldShown(true);
    }
    return true;
}

void GameApp_cl::BetweenStepsHook()
{
    if (EScene::GetInstance() != nullptr)
        UploadFloorTiles();
}

void GameApp_cl::PreRenderHook()
{
    // the terrain finishes its floor before the frame is drawn; there is no
    // terrain before a map is loaded
}

void GameApp_cl::DrawDebugOverlay()
{
    if (Editor::GetInstance() != nullptr && GetTimeOfDay() != nullptr)
    {
        kit::Renderer& renderer = kit::GetRenderer();
        const float bottom = static_cast<float>(r_yres.GetInt());
        renderer.DrawSolidQuad(0.0f, bottom - 50.0f, 130.0f, bottom - 25.0f, GetTimeOfDay()->GetSunColor());
        const float day = GetTimeOfDay()->dayTime;
        const int32_t seconds = static_cast<int32_t>(day * 86400.0f);
        const BLString line = BLString::Formatted(
            "%02i:%02i:%02i (%.2f) %.2f", seconds / 3600, (seconds / 60) % 60, seconds % 60, day,
            GetRendererNode() ? GetRendererNode()->sunLightIntensity : 1.0f);
        renderer.DrawText2D(5.0f, bottom - 45.0f, line.GetText(), 0xFFFFFFFFu);
    }
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->Draw();
}
