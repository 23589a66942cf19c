#include "app/GameApp.h"

#include "app/GameWiring.h"

#include "app/AppSettings.h"
#include "audio/AManager.h"
#include "audio/EMusicManager.h"
#include "audio/MicrophoneCalibration.h"
#include "audio/VoiceTokenQueue.h"
#include "editor/Editor.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/SpawnPointRegistry.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/TgaImageCache.h"
#include "game/sound/EVoiceTable.h"
#include "game/world/Conditions.h"
#include "game/world/DataChecksum.h"
#include "game/world/ESceneCamera.h"
#include "game/world/FileMapListCache.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLSplitPath.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFullscreenVideo.h"
#include "gui/hud/SupervisorPlayer.h"
#include "input/InputManager.h"
#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"
#include "net/NetPerformanceMonitor.h"
#include "render/CameraManager.h"
#include "ui/ActionDispatcher.h"
#include "ui/UIFadeOverlay.h"
#include "xgui/XGUIManager.h"

namespace
{

// The name of a system that did not come into being, else null.
template <class T>
const char* Missing(const char* name)
{
    return T::GetInstance() == nullptr ? name : nullptr;
}

} // namespace

bool GameApp_cl::CreateGameSystems(std::string* failed)
{
    BLLog::GetInstance()->Printf("RYX Version %d.%d%s language %S", k7_ver_major.GetInt(),
                                 k7_ver_minor.GetInt(), k7_ver_type.GetText().GetText(),
                                 s_language.GetWideText().GetText());
    // the modification manager first: every later load reads through "mod:"
    if (EModManager* mods = EModManager::Create())
        mods->ScanMods();
    // the seams to the layers above, before the scene that calls them
    InstallGameWiring();
    EScene::Create();
    ECommandManager::Create();
    Conditions::Create();
    if (ETerrainTable* terrain = ETerrainTable::Create())
        terrain->Load("mod:Specs/terrain.xml");
    // the prototypes before the unit catalogue, whose units name them
    if (EPrototypeManager* prototypes = EPrototypeManager::Create())
        prototypes->ScanPrototypes();
    if (UnitCatalogue* units = UnitCatalogue::Create())
        units->ScanUnitFolders();
    // the managers the game, the network and the voice control read
    EMusicManager::Create();
    EVoiceTable::Create();
    ECampaignProgress::Create();
    EAwards::Create();
    SpawnPointRegistry::Create();
    if (ERouteFinder::Create() != nullptr)
        ERouteFinder::InstallSceneParts();
    GVerDaxLayer::Create();
    NetPerformanceMonitor::Create();
    if (FileMapListCache* lists = FileMapListCache::Create())
        lists->Startup();
    EVersionCheck::Create();
    MicrophoneCalibration::Create();
    VoiceTokenQueue::Create();
    EWeatherStateMachine::Create();
    TgaImageCache::Create();
    // the lobby's data checksum, read in the background from now on
    if (DataChecksum* checksum = DataChecksum::Create())
        checksum->Start();
    // the camera manager moves the scene's cameras from now on
    // and the scene camera drives the main view
    if (CameraManager* cameras = CameraManager::GetInstance())
    {
        cameras->AttachCameraSet(EScene::GetInstance());
        if (ESceneCamera* camera =
                EScene::GetInstance() != nullptr ? EScene::GetInstance()->GetCamera() : nullptr)
        {
            cameras->SetActiveCamera(camera);
            camera->Apply();
        }
    }

    // a system that could not be made stops the start-up, in creation order
    const char* const missing[] = {
        Missing<EModManager>("the modification manager"),
        Missing<EScene>("the scene"),
        Missing<ECommandManager>("the command manager"),
        Missing<Conditions>("the conditions list"),
        Missing<ETerrainTable>("the terrain-type table"),
        Missing<EPrototypeManager>("the prototype manager"),
        Missing<UnitCatalogue>("the unit catalogue"),
        Missing<EMusicManager>("the music manager"),
        Missing<ECampaignProgress>("the campaign progress"),
        Missing<EAwards>("the award table"),
        Missing<SpawnPointRegistry>("the spawn-point registry"),
        Missing<ERouteFinder>("the route finder"),
        Missing<GVerDaxLayer>("the version-query HTTP client"),
        Missing<NetPerformanceMonitor>("the multiplayer performance overlay"),
        Missing<FileMapListCache>("the file and map list cache"),
        Missing<EVersionCheck>("the version query"),
        Missing<MicrophoneCalibration>("the microphone input"),
        Missing<VoiceTokenQueue>("the voice-command control"),
        Missing<EWeatherStateMachine>("the weather-state machine"),
        Missing<TgaImageCache>("the TGA image cache"),
        Missing<DataChecksum>("the data checksum"),
    };
    for (const char* name : missing)
    {
        if (name == nullptr)
            continue;
        if (failed != nullptr)
            *failed = name;
        return false;
    }
    return true;
}

void GameApp_cl::StartEditor()
{
    // the editor's windows are the toolkit's: it runs before the editor
    // builds any
    XGUIManager::Startup();
    if (Editor* editor = Editor::Create())
        editor->Setup();
    if (EScene* scene = EScene::GetInstance())
        scene->Reset();
}

void GameApp_cl::StartGame(const BLWString& mapName)
{
    // the editor toolkit stops taking input, and the input layer hears of it
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
    {
        const bool wasActive = toolkit->IsActive();
        toolkit->SetActive(false);
        InputManager* input = InputManager::GetInstance();
        if (wasActive && input != nullptr)
            input->SetToolkitInput(false);
    }
    // the player's records, then the objects that show them
    if (ECampaignProgress* campaign = ECampaignProgress::GetInstance())
        campaign->Load();
    if (EAwards* awards = EAwards::GetInstance())
        awards->Load();
    if (EAchievements* achievements = EAchievements::Create())
        achievements->Load();
    SupervisorPlayer::Create();
    // the GUI's element classes before the GUI that builds them
    QORInterface::RegisterElementClasses();
    // the GUI's navigation actions, for bindings by name
    RegisterControlNavigation();
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->PublishActions();
    QOR::Game::Create();
    // the controller's fade tints the GUI's screen overlay
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetFadeOverlay(new UIFadeOverlay());
    // the multiplayer lobby's state, which the lobby dialog fills and shows
    CQorLobby::Create();
    QORInterface::Create();
    // the in-game dialogs before the front end's
    QORInterface::CreateIngameInterface();
    CQorFullscreenVideo::CreateGlobal();
    QORInterface::CreateMainMenu();
    if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
        prototypes->PrecachePrototypes(BLWString(u"mod:Specs/protoprecache.xml"));
    // a start map: "mod:/maps/<name>.k7m", or "mod:/maps/<folder>/<name>.k7m"
    if (mapName.IsEmpty())
        return;
    const BLWSplitPath split(mapName);
    BLWString folder = split.mDirectory;
    while (!folder.IsEmpty() &&
           (folder.GetText()[folder.Length() - 1] == u'/' || folder.GetText()[folder.Length() - 1] == u'\\'))
        folder = folder.Left(folder.Length() - 1);
    const BLWString path = folder.IsEmpty() ? BLWString(u"mod:/maps/") + split.mName + BLWString(u".k7m")
                                            : BLWString(u"mod:/maps/") + folder + BLWString(u"/") +
                                                  split.mName + BLWString(u".k7m");
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LoadMap(path);
}

void GameApp_cl::DestroyGameSystems()
{
    if (Editor* editor = Editor::GetInstance())
    {
        editor->Shutdown();
        Editor::Destroy();
    }
    // the running game ends (its menus stay) and the sound groups stop
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(true);
    if (AManager* audio = AManager::GetInstance())
    {
        for (int32_t group = 0; group < 4; ++group)
            audio->StopGroup(group);
    }
    // the game controller and its GUI
    SupervisorPlayer::Destroy();
    CQorLobby::Destroy();
    QOR::Game::Destroy();
    // every game dialog, then the GUI manager, the HUD registry, the GUI's
    // context and the action dispatcher
    QORInterface::DestroyInterface();
    CQorFullscreenVideo::DestroyGlobal();
    QORInterface::Destroy();
    // the player's records and the music
    EAwards::Destroy();
    if (EAchievements* achievements = EAchievements::GetInstance())
        achievements->Shutdown();
    EAchievements::Destroy();
    ECampaignProgress::Destroy();
    EMusicManager::Destroy();
    EVoiceTable::Destroy();
    // the commands and the world
    ECommandManager::Destroy();
    EScene::Destroy();
    RemoveGameWiring();
    ETerrainTable::Destroy();
    Conditions::Destroy();
    if (UnitCatalogue* units = UnitCatalogue::GetInstance())
        units->Shutdown();
    UnitCatalogue::Destroy();
    // the remaining managers, in their own fixed order
    SpawnPointRegistry::Destroy();
    EModManager::Destroy();
    EPrototypeManager::Destroy();
    ERouteFinder::RemoveSceneParts();
    ERouteFinder::Destroy();
    EWeatherStateMachine::Destroy();
    GVerDaxLayer::Destroy();
    FileMapListCache::Destroy();
    EVersionCheck::Destroy();
    NetPerformanceMonitor::Destroy();
    if (TgaImageCache* images = TgaImageCache::GetInstance())
        images->Clear();
    TgaImageCache::Destroy();
    DataChecksum::Destroy();
    // Microphone input and the voice-token queue stay until their exit
    // holders delete them.
}
