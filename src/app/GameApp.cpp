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
#include "gui/front/QorFullscreenVideo.h"
#include "gui/front/QorLoadingPage.h"
#include "input/InputManager.h"
#include "net/NetworkLayer.h"
#include "net/SocketManager.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"
#include "render/Terrain.h"
#include "render/TerrainFloor.h"
#include "render/VVFileManager.h"
#include "xgui/XGUIManager.h"

#include <new>
#include <string>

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
    if (mode == kModeNone)
    {
        SetStartupError("no application mode");
        return false;
    }

    // the names the base library start-up and the version query use
    s_appname.SetText("Vantorix 4100");
    s_appguid.SetText(kAppGuid);

    // base library, engine, render pipeline and the devices
    if (!EngineApp_cl::InitApp())
        return false;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->SetGameMode(mode == kModeGame);
    TerrainFloor::SetEditorMode(mode == kModeEditor);

    MountModDevice();
    // the network before the socket manager that uses it
    InitNetwork();
    SocketManager::Create();
    if (InputManager* input = InputManager::GetInstance())
        input->ResetDevices();

    std::string failed;
    if (!CreateGameSystems(&failed))
    {
        SetStartupError("could not create " + failed);
        return false;
    }
    // the commands find the prototypes and the unit catalogue made above
    if (ECommandManager* commands = ECommandManager::GetInstance())
        commands->CreateAll();

    // the engine timer runs at normal speed; the game speed is the game's
    kit::GetTimer().SetSlowMotion(false);
    kit::GetTimer().SetSlowMotionTimeScale(1.0f);
    BindGameSpeedKeys();

    StringsMetaList::GetInstance()->LoadList(BLString("mod:Specs/metastrings.xml"));
    if (EModManager* mods = EModManager::GetInstance())
        mods->Initialize();

    if (mode == kModeEditor)
        StartEditor();
    else if (mode == kModeGame)
        StartGameAtMainMenu();
    return true;
}

void GameApp_cl::MountModDevice()
{
    // "mod:" reads the active modification over "../media"
    mModDevice = new (std::nothrow) FSDeviceMod();
    if (BLFileSystem* files = BLFileSystem::GetInstance())
        files->Mount(BLWString(u"mod"), BLWString(u"../media"));
    // the kit opens its textures, models and sequence sets through the same
    // devices, with the texture fallbacks and the engine's data directories
    InstallEngineFileManager();
    (void)GameEntityClassesRegistered();
}

void GameApp_cl::BindGameSpeedKeys()
{
    InputManager* input = InputManager::GetInstance();
    if (input == nullptr)
        return;
    input->HardBind(BLString("Keyboard0.1"), SetGameSpeed1);
    input->HardBind(BLString("Keyboard0.2"), SetGameSpeed2);
    input->HardBind(BLString("Keyboard0.3"), SetGameSpeed3);
}

void GameApp_cl::StartGameAtMainMenu()
{
    // the game always opens at its main menu, behind the start-up videos
    StartGame(BLWString());
    QORInterface* gui = QORInterface::GetInstance();
    if (gui == nullptr)
        return;
    gui->HideHud(false);
    StartupVideoQueue& videos = gui->GetStartupVideos();
    videos.Queue(BLWString(u"../media/video/zt_480p.ogv"), IsMultiProcessor());
    BLWString publisher(u"lang:video/publisher_480p.ogv");
    if (BLFileSystem* files = BLFileSystem::GetInstance())
        publisher = files->TransformFilename(publisher);
    videos.Queue(publisher, IsMultiProcessor());
    videos.Queue(BLWString(u"../media/video/intro_480p.ogg"), IsMultiProcessor());
    // each plays full screen until it ends, is skipped or the program quits
    for (int32_t i = 0; i < videos.GetCount() && IsRunning(); ++i)
        PlayFullscreenVideo(videos.Get(i));
    videos.Clear();
    gui->ShowMainMenu();
}

void GameApp_cl::DeInitApp()
{
    // the settings are saved first, while every setting still exists
    if (IsBaseInitialised())
        ConfigManager::GetInstance()->SaveConfig();
    PrintLoadTimeProfile();

    DestroyGameSystems();
    delete mModDevice;
    mModDevice = nullptr;

    // the sockets before the network under them, then the editor toolkit
    SocketManager::Destroy();
    DestroyNetwork();
    XGUIManager::Shutdown();

    // the render pipeline, the engine and the base library last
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
    return (gui != nullptr && gui->GetMainMenu().IsActive()) || CQorLoadingPage::IsShown();
}

} // namespace

bool GameApp_cl::GameTick()
{
    // the editor toolkit's modal dialog is polled first; it never stops
    // the tick
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->PollModal();
    Editor* editor = Editor::GetInstance();
    if (editor != nullptr)
        editor->Update();

    // the game and the world wait while a full-screen page covers them;
    // the editor's world always runs
    QOR::Game* game = QOR::Game::GetInstance();
    const bool playing = game != nullptr && !FullScreenPageActive();
    if (playing)
        game->UpdateFrame(1);
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr && (playing || editor != nullptr))
    {
        scene->Tick();
        scene->CollectRenderLists();
        scene->DrawEditorOverlays();
        // the route finder's time slice runs in the controller's frame
        // update; here it only draws
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->DebugDraw();
    }

    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->Update();
    if (game != nullptr)
        UpdateWorldShown();
    return true;
}

void GameApp_cl::UpdateWorldShown()
{
    // the world is hidden behind the full-screen pages and videos; the
    // switch itself skips one frame's rendering, so it happens only on a
    // change
    QORInterface* gui = QORInterface::GetInstance();
    const bool hide = FullScreenPageActive() || (gui != nullptr && gui->GetVideoDialog().IsActive());
    if (hide && IsWorldShown())
        SetWorldShown(false);
    else if (!hide && !IsWorldShown())
        SetWorldShown(true);
}

void GameApp_cl::BetweenStepsHook()
{
    // the floor tiles streamed since the last step
    if (Terrain* terrain = Terrain::GetInstance())
        terrain->UploadStreamedTiles();
}

void GameApp_cl::PreRenderHook()
{
    // the floor's baked or streamed tiles are in place before the frame is
    // drawn
    if (Terrain* terrain = Terrain::GetInstance())
        terrain->UpdateFloor();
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
