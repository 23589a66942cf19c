// Putting a world into play: the map file, the mission object, the start of
// a freeplay or network game, the reload after a modification switch, and
// the "mission" and "campaign" console commands.
//
// Map file container, little-endian int32 values:
//   tag (4 bytes, not compared)
//   version (259 or less)
//   the scene chunk (EScene::LoadMap)
//   the conditions chunk                      from 258
//   int32 shadow value of the objects,
//   int32 shadow value of the terrain         from 259

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/LoadTimeProfiler.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPLoadEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionFactory.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/Conditions.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/StringsMetaList.h"
#include "input/InputManager.h"
#include "render/GameClock.h"

#include <cstdlib>
#include <string>

namespace
{

// Turns a map path into a populated scene and sets up the mission or freeplay session that plays
// on it. StartFreeplay and RunMissionCommand first end the old session and put a controller in
// place, then call LoadMap, and start the controller only once the map is in. When the map does
// not come up, both call ReportMissingMap and EndSession, so the player lands in the front end and
// not in a half-started game. The layers above are reached through optional hooks, and each is
// tested before its call. The console commands at the end check that a game exists and forward to
// it.
constexpr int32_t kMapContainerVersion = 259;
constexpr int32_t kFirstWithConditions = 258;
constexpr int32_t kFirstWithShadowValues = 259;

constexpr const char16_t* kDefaultMapPath = u"mod:Maps/default/default.k7m";
constexpr const char* kMapMissing = "Map not found or is corrupted";

void ResetInputDevices()
{
    if (InputManager* input = InputManager::GetInstance())
        input->ResetDevices();
}

// The value is put together byte by byte, so it does not depend on the byte order of the machine.
// A short read returns false and leaves value as it was. The bytes 03 01 00 00 give 3 + 256 = 259.
bool ReadInt32(BLFile* file, int32_t& value)
{
    uint8_t bytes[4] = {};
    if (file->Read(bytes, 4) != 4)
        return false;
    value =
        static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

// The freeplay map index of a map file name; 0 for any other name.
int32_t FreeplayMapIndex(const BLWString& name)
{
    static const char16_t* const kNames[] = {u"4100_fp1.k7m", u"4100_fp2.k7m", u"4100_fp3.k7m",
                                             u"4100_fpd.k7m", u"4200_fp.k7m"};
    // The bound must match the number of names in the table. The result is the position plus one,
    // which keeps 0 free for "no match": "4100_fpd.k7m" sits at position 3 and gives 4.
    for (int32_t i = 0; i < 5; ++i)
    {
        if (name.EqualsNoCase(kNames[i]))
            return i + 1;
    }
    return 0;
}

// An unlisted sub-mode gives null, and StartFreeplay then leaves the loading text alone.
const char* LoadingTextOf(int32_t subMode)
{
    switch (subMode)
    {
    case 0:
        return "ID_LOADING_FREEPLAY_NEVERENDING";
    case 1:
        return "ID_LOADING_FREEPLAY_CHALLENGE";
    case 2:
        return "ID_LOADING_CAMPAIGN";
    case 3:
        return "ID_LOADING_FREEPLAY_NEVERENDING_MP";
    case 4:
        return "ID_LOADING_FREEPLAY_CHALLENGE_MP";
    default:
        return nullptr;
    }
}

// The default branch gives any other sub-mode the freeplay map, so the result is never null. The
// names carry their extension because StartFreeplay appends them to the folder unchanged.
const char16_t* DefaultMapOf(int32_t subMode)
{
    switch (subMode)
    {
    case 2:
        return u"campaign.k7m";
    case 3:
    case 4:
        return u"multiplayer.k7m";
    default:
        return u"freeplay.k7m";
    }
}

// A map that is missing, refused or did not load: the front end comes back.
void ReportMissingMap()
{
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.closeLoadingScreen)
        hooks.closeLoadingScreen();
    if (hooks.openMainMenu)
        hooks.openMainMenu();
    BLLog::GetInstance()->Printf("%s", kMapMissing);
}

} // namespace

namespace QOR
{

// Accepts a bare file name and refuses anything that could lead to another folder or device.
// "4200_fp.k7m" passes, while "a/b.k7m", "c:b" and "..b" fail. A null or empty name passes too,
// because StartFreeplay takes an empty name as a request for the default map.
bool Game::IsPlainMapName(const BLWString& name)
{
    const char16_t* text = name.GetText();
    if (text == nullptr)
        return true;
    for (const char16_t* c = text; *c != 0; ++c)
    {
        if (*c == u'/' || *c == u'\\' || *c == u':')
            return false;
        // Reading c[1] stays inside the text: c[0] is not the terminator here, so c[1] is at worst
        // the terminator itself. A single dot is allowed, as in an extension.
        if (c[0] == u'.' && c[1] == u'.')
            return false;
    }
    return true;
}

// Returns false without opening any menu; that is left to the caller. A missing file or a refused
// container version leaves the current scene in place, while a failure after the scene has begun
// to load empties it. mGameType must be set beforehand, since a client skips the start of movement
// below.
bool Game::LoadMap(const BLWString& path)
{
    LoadTimeScope profile("Game::LoadMap");
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.closeInfoBar)
        hooks.closeInfoBar();
    ConsolePrintf("Loading Map '%S'", path.GetText() != nullptr ? path.GetText() : u"");

    EScene* scene = EScene::GetInstance();
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files != nullptr ? files->Open(path, BLFM_READ, true, 0) : nullptr;
    if (file == nullptr || scene == nullptr)
    {
        if (files != nullptr)
            files->Close(file);
        ResetInputDevices();
        return false;
    }
    // The map's readers take a few bytes per call: a plain file is read into
    // memory at once instead of by one system call per field. A compressed
    // file keeps streaming, so that its damaged data fails where it did.
    if (!file->IsCompressed())
        file->LoadToMemory();
    // The shared way out for failures once the file is open. It returns false so that a caller can
    // write "return fail(...)", and emptyScene says whether the scene may already hold parts of
    // the new map.
    auto fail = [&](const char* message, bool emptyScene)
    {
        if (message != nullptr)
            ConsolePrintf("%s", message);
        files->Close(file);
        // no half-read map stays in the scene
        if (emptyScene)
            scene->Clear();
        ResetInputDevices();
        return false;
    };

    // The container version is checked before anything is emptied; the
    // scene empties itself once its own checks have passed.
    int32_t tag = 0;
    int32_t version = 0;
    // The checks run from left to right, so the tag is read first to bring the file to the
    // version. A header cut short gets the same message as a version that is too new: 259 is
    // accepted, 260 is refused.
    if (!ReadInt32(file, tag) || !ReadInt32(file, version) || version > kMapContainerVersion)
        return fail("?Invalid map version", false);

    mFireUpdatePhase = 0;
    mCycleActor = -1;
    if (hooks.closeInfoBar)
        hooks.closeInfoBar();
    if (GetSceneAppHooks().setLoadingProgress)
        GetSceneAppHooks().setLoadingProgress(0.0f);

    // LoadMap of the scene can fail before or after it empties itself, and its return value does
    // not tell which. The counter does: if it stood at 4 and still does, the old map is intact and
    // stays; if it is now 5, a load had begun and the scene is cleared.
    const int32_t loadsBefore = scene->GetMapLoadsBegun();
    if (!scene->LoadMap(file))
        return fail("?Load scene failed", scene->GetMapLoadsBegun() != loadsBefore);

    // The chunks follow each other without a directory, so they must be read in file order. A
    // version 257 file skips both blocks, 258 reads the conditions only, and 259 reads both.
    if (version >= kFirstWithConditions)
    {
        Conditions* conditions = Conditions::GetInstance();
        if (conditions == nullptr)
            conditions = Conditions::Create();
        if (conditions == nullptr || !conditions->ReadMapChunk(file))
            return fail("?Load conditions failed", true);
    }
    if (version >= kFirstWithShadowValues)
    {
        int32_t shadowObject = 0;
        int32_t shadowTerrain = 0;
        // Both values are read before either setting is changed, so a file that ends between them
        // leaves both settings as they were.
        if (!ReadInt32(file, shadowObject) || !ReadInt32(file, shadowTerrain))
            return fail("?Map file cut short", true);
        k7_shadow_object.SetText(std::to_string(shadowObject).c_str());
        k7_shadow_terrain.SetText(std::to_string(shadowTerrain).c_str());
    }
    // This is the last use of the file. The fail helper must not be called below this line,
    // because it would close the file a second time.
    files->Close(file);

    // a client receives the objects' running state from the server
    if (!IsClientGameType(mGameType))
    {
        scene->StartPathMovement();
        scene->PlaceVehiclesAtStart();
    }

    const BLWSplitPath split(path);
    // The picture lies beside the map under the same base name: "mod:Maps/campaign.k7m" gives
    // "mod:Maps/campaign.dds". The path is stored even when there is no such file; only the radar
    // call depends on it.
    mMinimapPath = split.mDevice + split.mDirectory + split.mName + BLWString(u".dds");
    if (files->Exists(mMinimapPath, true) && hooks.setRadarPicture)
        hooks.setRadarPicture(mMinimapPath);
    scene->UpdateRadarBounds();
    if (const EScene::ActorMap* bridges = scene->GetMapOfKind(kActorBridgeInstallPoint))
    {
        for (auto* node = bridges->First(); node != nullptr; node = bridges->Next(node))
        {
            auto* point = static_cast<EBridgeInstallPoint*>(node->mValue);
            if (point != nullptr && hooks.addRadarArea)
                hooks.addRadarArea(point->GetArea());
        }
    }
    for (int32_t group = 0; group < EScene::kUnitGroupCount; ++group)
        scene->ClearGroup(group);

    ResetInputDevices();
    return true;
}

// Ends the running session, resets the per-session state and creates the controller, but neither
// loads a map nor starts the mission. The caller does both afterwards, and must have set
// mIsFreeplay before, since it decides which kind of controller is made.
void Game::LoadMission(int32_t number)
{
    LoadTimeScope profile("LoadMission");
    EndSession();
    Resume();

    const StringsMetaList* strings = StringsMetaList::GetInstance();
    mScreenMessage = strings != nullptr ? strings->Lookup(BLWString()) : BLWString();
    mScreenMessageTime = 0.0f;

    k7_gamespeed.SetFloat(1.0f);
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.closeInfoBar)
        hooks.closeInfoBar();
    if (GetGameHooks().refreshGameSpeedWindow)
        GetGameHooks().refreshGameSpeedWindow();
    if (hooks.clearFirstStart)
        hooks.clearFirstStart();

    mServerTick = -1;
    mClientPacer.Reset();
    mMissionName = BLWString();

    if (mIsFreeplay)
    {
        // the freeplay controller registers itself as the mission
        if (mMission == nullptr)
            new EFreeplay();
    }
    else if (EMission* mission = MissionFactory::Create(number))
    {
        SetMission(mission);
    }

    mAutosaveCountdown = k7_autosave_time.GetFloat();
    mInputLocked = false;
    if (hooks.centreCursor)
        hooks.centreCursor();
}

// mapName may be empty, bare or with an extension. True means that the map is loaded and the
// controller started; a network game still waits for its start event then. On false the previous
// session is gone as well, because it ends before the map is tried.
bool Game::StartFreeplay(int32_t subMode, const BLWString& mapName)
{
    SessionHooks& hooks = GetSessionHooks();
    if (InputManager* input = InputManager::GetInstance())
        input->ClearDevices();
    mMapFileName = mapName;
    mNetworkSuspended = false;

    EndSession();
    mIsFreeplay = true;
    if (hooks.isMainMenuOpen && hooks.isMainMenuOpen() && hooks.closeMainMenu)
        hooks.closeMainMenu();

    // The constructor may already have registered the object as the mission. The comparison keeps
    // the same pointer from being handed to SetMission again.
    auto* freeplay = new EFreeplay();
    if (mMission.get() != freeplay)
        SetMission(freeplay);
    if (!(hooks.isAlternativeEdition && hooks.isAlternativeEdition()))
    {
        const bool option = hooks.freeplayObjectivesOption && hooks.freeplayObjectivesOption();
        freeplay->SetShowObjectives(option && !IsNetworkGameType(mGameType));
    }

    if (hooks.restoreHud)
        hooks.restoreHud();
    if (hooks.hideHud)
        hooks.hideHud();
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
        scene->StopAllSounds();

    // A name outside the table keeps the former index, so the loading screen still gets a value.
    // "4200_fp.k7m" sets 5.
    if (const int32_t index = FreeplayMapIndex(mapName); index != 0)
        mFreeplayMap = index;
    if (hooks.openLoadingScreen)
        hooks.openLoadingScreen(mFreeplayMap, subMode);
    if (const char* text = LoadingTextOf(subMode); text != nullptr && hooks.setLoadingText)
        hooks.setLoadingText(text);
    if (hooks.showCursor)
        hooks.showCursor(false);

    // An empty name in sub-mode 3 gives "mod:Maps/multiplayer.k7m", "4200_fp" gives
    // "mod:Maps/4200_fp.k7m", and a name with a dot is used as it stands.
    BLWString path(u"mod:Maps/");
    if (mapName.IsEmpty())
        path += BLWString(DefaultMapOf(subMode));
    else if (mapName.Find(u'.') < 0)
        path += mapName + BLWString(u".k7m");
    else
        path += mapName;

    // the name comes from a peer's load event: it must stay inside the maps
    // folder; a map that is missing or does not load ends the session begun
    BLFileSystem* files = BLFileSystem::GetInstance();
    // The order matters: the name is checked before the file system is asked about the path, and
    // LoadMap runs only for a file that exists.
    if (!IsPlainMapName(mapName) || files == nullptr || !files->Exists(path, true) || !LoadMap(path))
    {
        ReportMissingMap();
        EndSession();
        return false;
    }

    mOrderCount = 0;
    mFireUpdatePhase = 0;
    mCycleActor = -1;
    mTick = 0;
    mClock.Reset();
    // the controller's start reads the sub-mode and the map (its parameter
    // files, its music)
    if (EFreeplay* controller = EFreeplay::GetController())
        controller->Initialise(subMode, mapName.IsEmpty() ? BLWString(DefaultMapOf(subMode)) : mapName);
    if (mMission != nullptr)
        mMission->Start();

    if (IsNetworkGameType(mGameType) && scene != nullptr)
        scene->RegisterForNetwork();
    if (hooks.setUnitListMode)
        hooks.setUnitListMode(0);

    // this machine's own map counts among the loaded ones (a client's
    // loading page runs the network only from here on)
    if (EPlayerInfo* local = GetPlayerSlot(mLocalPlayerIndex))
        local->SetMapLoaded();
    if (mGameType == 6 || mGameType == 11)
        QueueEventToServer(new MPMapLoadedEvent());

    // The host's own player is in slot 0, a client's in the slot of its local index. In a game
    // that is neither, no score is cleared here.
    if (IsHostGameType(mGameType))
        mPlayers[0].ClearScore();
    else if (EPlayerInfo* local = IsClientGameType(mGameType) ? GetPlayerSlot(mLocalPlayerIndex) : nullptr)
        local->ClearScore();

    if (hooks.showFreeplayHud)
    {
        const EFreeplay* controller = EFreeplay::GetController();
        hooks.showFreeplayHud(controller != nullptr && controller->GetSubMode() == EFreeplay::kMissions);
    }

    if (IsNetworkGameType(mGameType))
    {
        // the match starts with the lobby's start event
        if (hooks.setLoadingText)
            hooks.setLoadingText("ID_MULTIPLAYER_WAITINGFORPLAYERS");
        if (hooks.showCursor)
            hooks.showCursor(true);
    }
    else
    {
        // Without a network there are no other players to wait for, so play begins within this
        // call.
        BeginPlay();
        if (hooks.setLoadingFinished)
            hooks.setLoadingFinished();
    }

    ResetInputDevices();
    if (hooks.refreshCursor)
        hooks.refreshCursor();
    UpdateObjects();
    if (mMission != nullptr)
        mMission->OnStarted();
    return true;
}

// Marks the moment from which the match counts. The tick is set to zero here again, so that time
// spent waiting after the load is not part of it.
void Game::BeginPlay()
{
    mMatchStartTime = GameClock::Instance()->GetTime();
    StartFadeOut();
    mTick = 0;
    if (GetSessionHooks().restoreHud)
        GetSessionHooks().restoreHud();
    if (GetGameHooks().refreshGameSpeedWindow)
        GetGameHooks().refreshGameSpeedWindow();
}

// The game is left before the map is replaced, and the tables are read again after it. The list
// paths begin with "mod:", so the new modification has to be in force before this is called.
void Game::ResetToDefaultMap()
{
    LeaveGame(true);
    LoadMap(BLWString(kDefaultMapPath));
    if (UnitCatalogue* units = UnitCatalogue::GetInstance())
        units->Reload();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ReloadSoundtracks();
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.reloadModTables)
        hooks.reloadModTables();
    if (StringsMetaList* strings = StringsMetaList::GetInstance())
    {
        // Emptied first, so that no entry of the previous modification stays behind when the new
        // list lacks it.
        strings->Clear();
        strings->LoadList(BLString("mod:Specs/metastrings.xml"));
    }
    BindDefaultKeys();
}

bool Game::RunMissionCommand(const BLString& argument)
{
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.isMainMenuOpen && hooks.isMainMenuOpen() && hooks.closeMainMenu)
        hooks.closeMainMenu();
    // Text that does not begin with a number gives 0, while "12" gives 12. The map further down is
    // found by the text itself, not by this number.
    const int32_t number = std::atoi(argument.GetText() != nullptr ? argument.GetText() : "");

    // A campaign entry is handed over completely: the hooks play its video or start its mission,
    // and the map loading below is not reached.
    if (hooks.hasCampaignEntry && hooks.hasCampaignEntry(number))
    {
        if (hooks.isCampaignVideo && hooks.isCampaignVideo(number))
        {
            if (hooks.playCampaignVideo)
                hooks.playCampaignVideo(number);
            return true;
        }
        const BLWString name = hooks.campaignEntryName ? hooks.campaignEntryName(number) : BLWString();
        ConsolePrintf("Starting campaign mission %i (%S)", number,
                      name.GetText() != nullptr ? name.GetText() : u"");
        if (hooks.startCampaignMission)
            hooks.startCampaignMission(number);
        return true;
    }

    // Must come before LoadMission, which would otherwise create a freeplay controller when the
    // last game was one.
    mIsFreeplay = false;
    LoadMission(number);

    // directories are dropped: only the base name is looked for
    const BLWSplitPath split(BLWString(argument.GetText() != nullptr ? argument.GetText() : ""));
    // The argument "x/m01.k7m" is reduced to "m01" and gives "mod:/Maps/m01.k7m"; the argument
    // "12" gives "mod:/Maps/12.k7m".
    const BLWString path = BLWString(u"mod:/Maps/") + split.mName + BLWString(u".k7m");
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (!IsPlainMapName(split.mName) || files == nullptr || !files->Exists(path, true) || !LoadMap(path))
    {
        ReportMissingMap();
        // LoadMission has already set up a session by now, so it has to be taken down again.
        EndSession();
        return false;
    }

    // the mission gets an in-game interface of its own
    if (GetGameHooks().startInterface)
        GetGameHooks().startInterface();
    if (hooks.hideHud)
        hooks.hideHud();
    if (EScene* scene = EScene::GetInstance())
        scene->StopAllSounds();
    if (hooks.openLoadingScreen)
        hooks.openLoadingScreen(mFreeplayMap, -1);
    if (hooks.setLoadingText)
        hooks.setLoadingText("");
    if (hooks.showCursor)
        hooks.showCursor(false);
    if (hooks.setUnitListMode)
        hooks.setUnitListMode(1);

    // LoadMission only created the mission; it starts here because its map is now in the scene.
    StartMission();
    ResetTickWallTime();
    mTick = 0;

    if (hooks.clearObjectives)
        hooks.clearObjectives(BLWString(u" "));
    if (hooks.restoreHud)
        hooks.restoreHud();
    if (hooks.closeLoadingScreen)
        hooks.closeLoadingScreen();
    ResetInputDevices();
    if (hooks.centreCursor)
        hooks.centreCursor();
    if (hooks.closeConsole)
        hooks.closeConsole();
    return true;
}

} // namespace QOR

namespace
{

// mission <scriptname | mission index>
bool MissionCommand(const BLString& args)
{
    if (args.IsEmpty())
    {
        ConsolePrintf("?Usage: mission <scriptname | mission index>");
        return false;
    }
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
    {
        ConsolePrintf("?Game is not running, use startgame");
        return false;
    }
    return game->RunMissionCommand(args);
}

// campaign: the campaign on its freeplay map
bool CampaignCommand(const BLString& args)
{
    (void)args;
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
    {
        ConsolePrintf("?Game is not running, use startgame");
        return false;
    }
    // The empty name makes StartFreeplay take the map that DefaultMapOf gives for this sub-mode.
    return game->StartFreeplay(EFreeplay::kMissions, BLWString());
}

ConsoleCommand g_mission("mission", MissionCommand);
ConsoleCommand g_campaign("campaign", CampaignCommand);

} // namespace
