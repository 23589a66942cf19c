#include "app/GameApp.h"

#include "app/AppSettings.h"
#include "audio/AManager.h"
#include "audio/EMusicManager.h"
#include "audio/MicrophoneCalibration.h"
#include "audio/VoiceTokenQueue.h"
#include "editor/Editor.h"
#include "game/commands/ECommandManager.h"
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
#include "game/scene/UserVehicleTextureTable.h"
#include "game/world/Conditions.h"
#include "game/world/FileMapListCache.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLLog.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/SupervisorPlayer.h"
#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"
#include "net/NetPerformanceMonitor.h"
#include "render/CameraManager.h"
#include "xgui/XGUIManager.h"

bool GameApp_cl::CreateGameSystems()
{
    // 1.
    BLLog::GetInstance()->Printf("RYX Version %d.%d%s language %S", k7_ver_major.GetInt(),
                                 k7_ver_minor.GetInt(), k7_ver_type.GetText().GetText(),
                                 s_language.GetWideText().GetText());
    // 2.-3.
    if (EModManager* mods = EModManager::Create())
        mods->FirstSetup();
    EScene::Create();
    // 4.
    ECommandManager::Create();
    Conditions::Create();
    if (ETerrainTable* terrain = ETerrainTable::Create())
        terrain->Load("mod:Specs/terrain.xml");
    // 5.-6.
    if (EPrototypeManager* prototypes = EPrototypeManager::Create())
        prototypes->ScanFolders();
    if (UnitCatalogue* units = UnitCatalogue::Create())
        units->ScanUnitFolders();
    // 7.
    EMusicManager::Create();
    ECampaignProgress::Create();
    EAwards::Create();
    SpawnPointRegistry::Create();
    ERouteFinder::Create();
    GVerDaxLayer::Create();
    NetPerformanceMonitor::Create();
    if (FileMapListCache* lists = FileMapListCache::Create())
        lists->Startup();
    EVersionCheck::Create();
    MicrophoneCalibration::Create();
    VoiceTokenQueue::Create();
    EWeatherStateMachine::Create();
    UserVehicleTextureTable::Create();
    // 8.
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->AttachCameraSet(EScene::GetInstance());
    return true;
}

void GameApp_cl::StartEditor()
{
    if (Editor* editor = Editor::Create())
        editor->Setup();
    if (EScene* scene = EScene::GetInstance())
        scene->Reset();
}

void GameApp_cl::StartGame(const BLWString& mapName)
{
    // 1.
    if (XGUIManager* toolkit = XGUIManager::GetInstance())
        toolkit->SetActive(false);
    // 2.-3.
    if (ECampaignProgress* campaign = ECampaignProgress::GetInstance())
        campaign->Load();
    if (EAwards* awards = EAwards::GetInstance())
        awards->Load();
    if (EAchievements* achievements = EAchievements::Create())
        achievements->Load();
    SupervisorPlayer::Create();
    // 4.-6.
    QORInterface::RegisterElementClasses();
    QOR::Game::Create();
    QORInterface::Create();
    // 7.
    if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
        prototypes->PrecacheList(u"mod:Specs/protoprecache.xml");
    // 8. Maps load through the game controller once it reads them.
    (void)mapName;
}

void GameApp_cl::DestroyGameSystems()
{
    // 1.
    if (Editor* editor = Editor::GetInstance())
    {
        editor->Shutdown();
        Editor::Destroy();
    }
    // 2.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(true);
    // 3.
    if (AManager* audio = AManager::GetInstance())
    {
        for (int32_t group = 0; group < 4; ++group)
            audio->StopGroup(group);
    }
    // 4.
    SupervisorPlayer::Destroy();
    QOR::Game::Destroy();
    QORInterface::Destroy();
    // 5.
    EAwards::Destroy();
    if (EAchievements* achievements = EAchievements::GetInstance())
        achievements->Shutdown();
    EAchievements::Destroy();
    ECampaignProgress::Destroy();
    EMusicManager::Destroy();
    // 6.
    ECommandManager::Destroy();
    EScene::Destroy();
    ETerrainTable::Destroy();
    Conditions::Destroy();
    if (UnitCatalogue* units = UnitCatalogue::GetInstance())
        units->Shutdown();
    UnitCatalogue::Destroy();
    // 7.
    SpawnPointRegistry::Destroy();
    EModManager::Destroy();
    EPrototypeManager::Destroy();
    ERouteFinder::Destroy();
    EWeatherStateMachine::Destroy();
    GVerDaxLayer::Destroy();
    FileMapListCache::Destroy();
    EVersionCheck::Destroy();
    NetPerformanceMonitor::Destroy();
    if (UserVehicleTextureTable* textures = UserVehicleTextureTable::GetInstance())
        textures->Clear();
    UserVehicleTextureTable::Destroy();
    // Microphone input and the voice-token queue stay until their exit
    // holders delete them.
}
