/*
 * Connects the parts of the program through tables of replaceable functions: game, scene, sound,
 * network and GUI code call a hook, and the functions installed here forward the call to the
 * application, the GUI or a manager. InstallGameWiring fills the tables and RemoveGameWiring
 * empties them, largely in the opposite order, because some entries are chained over others. The
 * installed lambdas capture nothing and look up their target when they are called, so a table may
 * be filled before its target exists. kWiringTable records who provides which hook and pairs the
 * installed rows with a check function.
 */
#include "app/GameWiring.h"

#include "app/EngineApp.h"
#include "app/GameApp.h"
#include "app/RenderSettings.h"
#include "audio/EMusicManager.h"
#include "audio/VoiceTokenHooks.h"
#include "game/actions/EActionExecuteCommand.h"
#include "game/actions/EActionFindPath.h"
#include "game/controller/CameraControl.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/CommandActions.h"
#include "game/controller/ControllerHooks.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/GameOrderStackWorld.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPTransporterEvents.h"
#include "game/incidents/EFPEventCarAccident.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/map/ESunLight.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission01.h"
#include "game/missions/EMission02.h"
#include "game/missions/EMission03.h"
#include "game/missions/EMission04.h"
#include "game/missions/EMission05.h"
#include "game/missions/EMissionSandbox.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/MissionFactory.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/FloorPaintCollector.h"
#include "game/scene/ModReloadHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/ScenePartHooks.h"
#include "game/scene/SceneSaveParts.h"
#include "game/scene/SceneTerrain.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/sound/EVoiceTable.h"
#include "game/sound/SoundHooks.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorFrontEnd.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMultiplayerDialogs.h"
#include "gui/front/QorPauseMenuHooks.h"
#include "gui/front/QorSaveGameHooks.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "gui/hud/HudMessageHooks.h"
#include "gui/hud/HudScriptHooks.h"
#include "gui/hud/HudVoice.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "gui/hud/QorDerrickWindow.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorMapOverlay.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorPopUpMenu.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorTransevacMenu.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "gui/hud/QorTutorialMessage.h"
#include "gui/hud/QorTutorialNotice.h"
#include "gui/hud/QorTutorialOverlay.h"
#include "gui/hud/SupervisorPlayer.h"
#include "gui/hud/VehicleOrderingHooks.h"
#include "gui/hud/VoiceRules.h"
#include "input/InputManager.h"
#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"
#include "net/NetAppHooks.h"
#include "net/NetPerformanceMonitor.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "render/CoreTime.h"
#include "render/GameClock.h"
#include "render/MarkupParser.h"
#include "render/ParticleManager.h"
#include "render/VVFileManager.h"
#include "ui/GuiFrame.h"
#include "ui/UIFadeOverlay.h"
#include "ui/UIManager.h"
#include "ui/UIModalDialog.h"
#include "ui/UIRenderState.h"

#include <memory>

namespace
{

// The order stack's world.
std::unique_ptr<GameOrderStackWorld> g_orderWorld;
// Lives as long as the program, so SetCommandActions can be given its plain address.
// RemoveGameWiring withdraws that address with a null pointer and has nothing to destroy, unlike
// g_orderWorld, which each InstallGameWiring makes anew.
ExecuteCommandActions g_commandActions;
// Whether the wiring registered the sandbox as mission 0.
bool g_sandboxRegistered = false;
// The flags keep what MissionFactory::Register answered for the mission in question.
// RemoveMissionStandIns empties a factory slot only where the flag is true, so a registration that
// was turned down leads to no removal later.
bool g_tutorialRegistered = false;
bool g_mission01Registered = false;
bool g_mission04Registered = false;
bool g_mission02Registered = false;
bool g_mission03Registered = false;
bool g_mission05Registered = false;

// ---- Installers ----

// The scene's render settings, occlusion tests and the game's start reach
// the application.
void InstallSceneAppHooks()
{
    // The fifteen entries set here are the ones SceneAppFilled tests. The table has further
    // members, such as the radar's and the loading page's, that other installers fill, so the
    // members are assigned singly instead of putting a fresh table in place.
    SceneAppHooks& hooks = GetSceneAppHooks();
    hooks.setToneMapping = [](float saturation, float contrast, float brightness)
    {
        // g_app is read when the hook runs, not when it is installed. A setting that arrives while
        // there is no application is dropped and not kept for later.
        if (g_app != nullptr)
            g_app->SetToneMapping(saturation, contrast, brightness);
    };
    hooks.setBloom = [](bool active, float bias, float exponent, float scale, float blurOffset)
    {
        // The cast cuts the fraction of blurOffset toward zero: 2.75 becomes 2 and -0.5 becomes 0.
        if (g_app != nullptr)
            g_app->SetGlow(active, bias, exponent, scale, static_cast<int32_t>(blurOffset));
    };
    hooks.setSunIntensity = [](float intensity)
    {
        if (g_app != nullptr)
            g_app->ApplySunSettings(intensity);
    };
    // The four pointers, dayFraction, hours, minutes and seconds, are handed on as they came.
    // Nothing here reads them, so what a null one means is decided by SetTimeOfDay.
    hooks.timeOfDay = [](const float* dayFraction, const kit::Vector& sunVector,
                         const kit::Vector& lightDirection, const int32_t* hours, const int32_t* minutes,
                         const int32_t* seconds)
    {
        // Two conditions, since an application can be there whose GetTimeOfDay still gives null.
        // The test of g_app has to stay in front, or the second one would be made through a null
        // pointer.
        if (g_app != nullptr && g_app->GetTimeOfDay() != nullptr)
            g_app->GetTimeOfDay()->SetTimeOfDay(dayFraction, sunVector, lightDirection, hours, minutes,
                                                seconds);
    };
    // A true answer means that both sizes were written. On false the caller's width and height
    // keep what they held, because GetSize has not been called.
    hooks.upscaleResolution = [](int32_t& width, int32_t& height)
    {
        if (g_app == nullptr || g_app->GetUpscaleTechnique() == nullptr)
            return false;
        g_app->GetUpscaleContext().GetSize(width, height);
        return true;
    };
    // The spelled-out return type makes the result a shared pointer in both cases: the caller
    // holds a share of its own in the texture, or an empty pointer when there is no application.
    hooks.sceneRenderTargetTexture = []() -> std::shared_ptr<kit::Texture>
    { return g_app != nullptr ? g_app->GetUpscaleTexture() : nullptr; };
    // Answers by the application's presence alone; no render setting or device feature is asked.
    hooks.translucentModelTechniques = [] { return g_app != nullptr; };
    // Scroll Lock's overlay switch hides the compass with the 2D overlay
    hooks.overlaysHidden = [] { return g_app != nullptr && g_app->IsOverlayHidden(); };
    // Without an application the answer is no, so a caller that asks this first has no reason to
    // go on to isOccluded.
    hooks.hasOcclusionQueries = [] { return g_app != nullptr && g_app->HasOcclusionQueries(); };
    // Without an application nothing counts as hidden, which errs toward drawing an object instead
    // of leaving it out. owner is an untyped address that is passed along with the box and not
    // read here.
    hooks.isOccluded = [](const void* owner, const kit::BoundingBox& box)
    { return g_app != nullptr && g_app->IsOccluded(owner, box); };
    // The setting is read at each call, so a changed value shows at the caller's next question
    // without installing the hooks again.
    hooks.lightingDetail = [] { return static_cast<int32_t>(start_lightingdetail.GetInt()); };
    // The values travel together, also when enabled is false: nothing here holds back the colour
    // or the distances of a fog that is being switched off.
    hooks.setDepthFog = [](bool enabled, uint32_t color, float start, float end)
    {
        if (g_app != nullptr)
            g_app->SetDepthFog(enabled, color, start, end);
    };
    hooks.setFlashValue = [](float value)
    {
        if (g_app != nullptr)
            g_app->SetFlashValue(value);
    };
    // Gives a pointer into the renderer node and no copy. It is valid no longer than that node, so
    // a caller should ask again instead of keeping it.
    hooks.rendererNodeContext = []() -> kit::RenderContext*
    {
        // Null can arise twice in a row: no application, or an application without a renderer
        // node. The node is tested before the address of its context is taken, which must not be
        // done through a null pointer.
        RendererNode* node = g_app != nullptr ? g_app->GetRendererNode() : nullptr;
        return node != nullptr ? &node->context : nullptr;
    };
    // a save game read outside a game starts the game first, as the
    // application starts it
    hooks.startGame = [](const BLString& map)
    { GameApp_cl::StartGame(BLWString(map.GetText() != nullptr ? map.GetText() : "")); };
}

// The game speed reaches the application's animation speed, "StartInterface"
// makes the in-game interface, and the controller's frame owes the physics
// step its ticks, takes the camera snapshot and writes the autosave.
// The keyboard's repeat counts the application's frame time.
void InstallInputDeviceHooks()
{
    // The time source is asked for at each call. While none is set the answer is 0 seconds, so a
    // sum of these values stands still: three calls before the source exists add 0.0 in all.
    GetInputDeviceHooks().frameTime = []()
    {
        const ICoreTime* time = GetCoreTimeSource();
        return time != nullptr ? time->GetFrameDelta() : 0.0f;
    };
}

// Finds the control bound to an action and gives its display name. name is written only together
// with a true result; on false, for want of an input manager or of a control for the action, the
// caller's string is untouched. InstallMarkupHooks puts the address of this function into the
// markup table.
bool MarkupControlName(const BLString& action, BLWString& name)
{
    const InputManager* input = InputManager::GetInstance();
    // A missing manager is folded into a null control, so the one test below covers both cases.
    const InputControl* control = input != nullptr ? input->GetControlForAction(action) : nullptr;
    if (control == nullptr)
        return false;
    name = control->GetDisplayName();
    return true;
}

// Check for the MarkupHooks row. Its answer does not depend on InstallGameWiring, which leaves
// this table alone; InstallMarkupHooks and RemoveMarkupHooks decide it.
bool MarkupHooksFilled()
{
    return GetMarkupHooks().controlDisplayName != nullptr;
}

// Fills two entries of GameHooks and five of FrameHooks. InstallNetworkHooks adds four more to
// FrameHooks afterwards, so both functions must assign single members. RemoveGameWiring undoes
// them by putting default tables in place.
void InstallGameHooks()
{
    GameHooks& hooks = GetGameHooks();
    hooks.setAnimationSpeed = [](float speed)
    {
        if (g_app != nullptr)
            g_app->SetAnimationSpeed(speed);
    };
    hooks.startInterface = []() { QORInterface::CreateIngameInterface(); };

    FrameHooks& frame = GetFrameHooks();
    frame.addPhysicsTime = [](float seconds)
    {
        if (g_app != nullptr)
            g_app->AddPhysicsTime(seconds);
    };
    frame.takeCameraSnapshot = []()
    {
        if (g_app != nullptr)
            g_app->TakeCameraSnapshot();
    };
    // GetDefaultSaveGameComment writes into its argument; the wrapper turns that into a returned
    // string, which then belongs to the caller.
    frame.defaultSaveComment = []()
    {
        BLWString comment;
        GetDefaultSaveGameComment(comment);
        return comment;
    };
    // A null path is replaced by an empty text before the BLString is built. The comment goes on
    // by address and stays the caller's, so SaveGame can count on it until the call returns and no
    // longer.
    frame.saveGame = [](const char* path, const BLWString& comment)
    { return SaveGame(BLString(path != nullptr ? path : ""), &comment); };
    // One call per frame serves two windows: first the supervisor player, then the message ticker.
    // Either may be missing without keeping the other from its step.
    frame.updateSupervisor = []()
    {
        if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
            player->Update();
        // the base window's frame drives the ticker while it is there
        CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
        // Keeps the ticker at one step per frame. While a base window drives its neighbours, the
        // ticker gets its Update from there, and a second one here would make it run at double
        // pace. Without such a window this is the ticker's step.
        if (ticker != nullptr && !CQorBaseWindow::DrivesNeighbours())
            ticker->Update();
    };
}

// The network's version check and performance monitor: the controller's
// frame steps them and reports its ticks; the HTTP client reads the core
// time and the monitor's warning becomes the interface's chat line (the
// controller's award lines reach it through the GUI root's own hook); the
// patch notice shows the version the check received and marks its notice
// as noticed.
void InstallNetworkHooks()
{
    NetAppHooks& net = GetNetAppHooks();
    net.coreTime = []
    {
        // The fallback lets network code run without the engine's timer. Times should be compared
        // only if they come from the same source, as nothing here lines the two clocks up.
        const ICoreTime* time = GetCoreTimeSource();
        return time != nullptr ? time->GetCoreTime() : GVerDaxLayer::SteadySeconds();
    };
    net.showChatLine = [](const BLWString& sender, const BLWString& text)
    { QORInterface::ShowChatLine(sender, text); };

    // InstallGameHooks has already put five entries into FrameHooks; the four added here are
    // different members and leave those alone.
    FrameHooks& frame = GetFrameHooks();
    // Steps the version check and reports whether it has a matchmaking server. address may be null
    // when the caller wants just the step and the answer; it is written only when the result is
    // true.
    frame.updateVersionQuery = [](BLString* address)
    {
        EVersionCheck* check = EVersionCheck::GetInstance();
        if (check == nullptr)
            return false;
        // The step comes before the question, so a reply taken in by this Update can be reported
        // in the same frame and not one later.
        check->Update();
        if (!check->HasMatchmakingServer())
            return false;
        if (address != nullptr)
            *address = check->GetMatchmakingServer();
        return true;
    };
    // Reading and clearing are two separate hooks. updateVersionQuery copies the address and does
    // not clear it, so it can report the same one frame after frame until the caller says through
    // this hook that it has been used.
    frame.consumeMasterServerAddress = []
    {
        if (EVersionCheck* check = EVersionCheck::GetInstance())
            check->ClearMatchmakingServer();
    };
    // Builds one NetPerformanceSample per call and hands it to the monitor. A missing source does
    // not stop the step: without a clock the time is 0.0, and without a game the match flags and
    // the ping keep the values the sample was constructed with.
    frame.updateNetQualityMeter = []
    {
        NetPerformanceMonitor* monitor = NetPerformanceMonitor::GetInstance();
        if (monitor == nullptr)
            return;
        NetPerformanceSample sample;
        const GameClock* clock = GameClock::GetExisting();
        sample.now = clock != nullptr ? clock->GetTime() : 0.0;
        // the game clock smooths nothing: both averages keep their start
        sample.blend = 0.0f;
        if (QOR::Game* game = QOR::Game::GetInstance())
        {
            // Read once, so that the three flags of a sample describe the same game type.
            const int32_t type = game->GetGameType();
            sample.matchRunning = IsMatchRunningGameType(type);
            sample.hostSide = IsHostGameType(type);
            sample.clientSide = IsClientGameType(type);
            // The local player's index need not lead to a filled slot. In that case the sample
            // carries a ping of 0.0 and is still passed to the monitor with its flags.
            const EPlayerInfo* player = game->GetPlayerSlot(game->GetLocalPlayerIndex());
            sample.ping = player != nullptr ? player->GetPing() : 0.0f;
        }
        monitor->Update(sample);
    };
    // ran tells whether the tick was executed. A tick noted while the monitor exists leads to
    // exactly one call, to OnTickRun or to OnTickSkipped, so both together give the number of
    // ticks: 60 ticks with 3 left out make 57 and 3.
    frame.noteTick = [](bool ran)
    {
        NetPerformanceMonitor* monitor = NetPerformanceMonitor::GetInstance();
        if (monitor == nullptr)
            return;
        if (ran)
            monitor->OnTickRun();
        else
            monitor->OnTickSkipped();
    };

    InputHooks& input = GetInputHooks();
    // An empty string means that there is no version check. It comes out as well when the check
    // exists but its reply text is empty, so a caller cannot tell the two apart by this hook.
    input.newestVersion = []
    {
        const EVersionCheck* check = EVersionCheck::GetInstance();
        return check != nullptr ? BLWString(check->GetVersionReply().GetText()) : BLWString();
    };
    input.resetVersionQuery = []
    {
        if (EVersionCheck* check = EVersionCheck::GetInstance())
            check->MarkNoticed();
    };
}

// Takes back the InputHooks and NetAppHooks entries. The four FrameHooks entries are not cleared
// here, because RemoveGameWiring resets that whole table right after this call. InputHooks has
// many other owners, so there just the two members go.
void RemoveNetworkHooks()
{
    InputHooks& input = GetInputHooks();
    input.resetVersionQuery = nullptr;
    input.newestVersion = nullptr;
    GetNetAppHooks() = NetAppHooks();
}

// The front end's main menu: the mission and freeplay starts close it, a
// map that does not load opens it again.
void InstallSessionHooks()
{
    // The four entries set here are the ones RemoveGameWiring puts to null by name.
    // InstallCursorHooks later adds five more to the same table, so it must not be replaced as a
    // whole.
    SessionHooks& hooks = GetSessionHooks();
    hooks.isMainMenuOpen = []
    {
        QORInterface* gui = QORInterface::GetInstance();
        // Without an interface the menu counts as closed. The instance test has to stay in front,
        // since GetMainMenu gives a page of that instance.
        return gui != nullptr && gui->GetMainMenu().IsActive();
    };
    hooks.openMainMenu = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->ShowMainMenu();
    };
    hooks.closeMainMenu = [] { CloseMainMenu(); };
    // a campaign mission's start draws one frame between the old game and
    // the new one: the reduced frame, which runs no game update and so
    // cannot start the mission again
    hooks.runApplicationFrame = []
    {
        // The same reduced frame that renderFrameNow draws in InstallGuiAppServices. Without an
        // application no frame is drawn and the caller simply goes on.
        if (g_app != nullptr)
            g_app->UpdateOverlayOnlyFrame();
    };
}

// The save-game body's parts of the sun and the ambient sound emitters (the
// radar installs its own). The router installs its own part when it starts.
void InstallScenePartHooks()
{
    // RemoveGameWiring undoes this by putting empty SceneArchivePart records back into sun and
    // ambientEmitters. SunPartFilled and AmbientPartFilled look at the same two records.
    InstallSunAndAmbientParts();
}

// The music in the save-game body, the voice tables on a modification
// switch, and the application's running flag for the ambient sounds.
void InstallSoundHooks()
{
    // Three tables are touched here: two music entries in ScenePartHooks, two voice entries in
    // ModReloadHooks and isQuitting in SoundHooks. RemoveSoundHooks names the same entries and has
    // to follow a change made here.
    ScenePartHooks& parts = GetScenePartHooks();
    parts.getSoundtrack = []
    {
        // Without a music manager the name is empty, so a save can be written without music and
        // still gets a string to store.
        const EMusicManager* music = EMusicManager::GetInstance();
        return music != nullptr ? music->GetCurrentSoundtrackName() : BLString("");
    };
    parts.playSoundtrack = [](const BLString& name, float level)
    {
        // A name and a level that arrive while there is no music manager are dropped, so a load
        // can go on without music.
        if (EMusicManager* music = EMusicManager::GetInstance())
            music->PlaySoundtrack(name, level, false);
    };
    ModReloadHooks& reload = GetModReloadHooks();
    // The voice table is looked up when the modification changes and not now, so a table created
    // after the wiring is served too. Without one the path is not even converted, and the switch
    // goes on without voices.
    reload.loadVoiceCommands = [](const char16_t* path)
    {
        if (EVoiceTable* voices = EVoiceTable::GetInstance())
            voices->LoadCommands(BLWString(path));
    };
    reload.loadVoiceScreams = [](const char16_t* path)
    {
        if (EVoiceTable* voices = EVoiceTable::GetInstance())
            voices->LoadScreams(BLWString(path));
    };
    // The question is turned round: the sound side wants to know whether the program is ending,
    // while IsRunning says that it is not. As it is evaluated at each call, the answer becomes
    // true as soon as the running flag falls.
    GetSoundHooks().isQuitting = [] { return !IsRunning(); };
}

// SoundHooks is replaced as a whole, since kWiringTable names no other installer for it. The other
// two tables are shared, ScenePartHooks with the router, the sun, the ambient emitters and the
// radar, ModReloadHooks with the transport menu's table and the file stamps. There just the two
// entries of each that InstallSoundHooks set go to null.
void RemoveSoundHooks()
{
    GetSoundHooks() = SoundHooks();
    ModReloadHooks& reload = GetModReloadHooks();
    reload.loadVoiceCommands = nullptr;
    reload.loadVoiceScreams = nullptr;
    ScenePartHooks& parts = GetScenePartHooks();
    parts.getSoundtrack = nullptr;
    parts.playSoundtrack = nullptr;
}

// Saving needs the first hook and loading the second. With one of them missing the music could be
// written but not restored, or the reverse, so half a pair counts as not filled.
bool MusicPartFilled()
{
    const ScenePartHooks& p = GetScenePartHooks();
    return p.getSoundtrack && p.playSoundtrack;
}

// Commands and screams are loaded by separate hooks on a modification switch. One without the
// other would leave part of the voices on the old modification, so both have to be there.
bool VoiceReloadFilled()
{
    const ModReloadHooks& h = GetModReloadHooks();
    return h.loadVoiceCommands && h.loadVoiceScreams;
}

bool SoundHooksFilled()
{
    // The cast is written out for a single hook, because a return statement would not apply an
    // explicit conversion to bool. In the two checks above, && applies it without a cast.
    return static_cast<bool>(GetSoundHooks().isQuitting);
}

// The options menu's vehicle texts are painted only into the pictures this
// list names; without it the build button paints nothing.
bool UserTextureListServes()
{
    // Looks at the file system and not at a hook: the question is whether the list can be found at
    // the moment of the call. The answer can therefore change without anything being installed or
    // removed, and it is false as long as there is no file system.
    BLFileSystem* fs = BLFileSystem::GetInstance();
    return fs != nullptr && fs->Exists(BLWString(u"mod:Specs/userdeftextures.xml"), true);
}

// A mod switch moves every engine file's stamp on, so that the kit reloads its
// textures from the new overlay.
void InstallFileStreamTimeHook()
{
    GetModReloadHooks().resetFileStreamTime = []
    {
        // The result passes on what Touch answered. Without a file manager it is false and no
        // stamp has been moved, so a caller can tell that the textures will not be reloaded by
        // this.
        VVFileManager* files = VVFileManager::Get();
        return files != nullptr && files->Touch();
    };
}

bool FileStreamTimeFilled()
{
    return static_cast<bool>(GetModReloadHooks().resetFileStreamTime);
}

// Mission 0 (a map started by the "mission" command) is the sandbox.
void InstallMissionStandIns()
{
    // Register's answer is kept for each number, because RemoveMissionStandIns relies on it. A
    // creator makes a new mission object at each call and returns a bare pointer; nothing here
    // keeps or deletes the object, so that falls to whoever receives it.
    g_sandboxRegistered = MissionFactory::Register(0, [] { return new EMissionSandbox(); });
    // The number comes from the mission's own class, and the removal uses the same constant. A
    // number typed by hand in one of the two places could leave a creator behind in the factory.
    g_tutorialRegistered =
        MissionFactory::Register(EMissionTutorial::kMissionNumber, [] { return new EMissionTutorial(); });
    g_mission01Registered =
        MissionFactory::Register(EMission01::kMissionNumber, [] { return new EMission01(); });
    // The order of these calls does not matter as long as kMissionNumber differs from class to
    // class; two equal numbers would aim at the same slot of the factory.
    g_mission04Registered =
        MissionFactory::Register(EMission04::kMissionNumber, [] { return new EMission04(); });
    g_mission02Registered =
        MissionFactory::Register(EMission02::kMissionNumber, [] { return new EMission02(); });
    g_mission03Registered =
        MissionFactory::Register(EMission03::kMissionNumber, [] { return new EMission03(); });
    g_mission05Registered =
        MissionFactory::Register(EMission05::kMissionNumber, [] { return new EMission05(); });
}

// Puts an empty Creator under each number whose registration succeeded and lowers the flag. If
// Register had answered true for 0 and false for the tutorial, slot 0 is emptied and the
// tutorial's slot is left to whoever holds it. As the flags all end up false, a second call in a
// row changes nothing.
void RemoveMissionStandIns()
{
    if (g_sandboxRegistered)
        MissionFactory::Register(0, MissionFactory::Creator());
    g_sandboxRegistered = false;
    if (g_tutorialRegistered)
        MissionFactory::Register(EMissionTutorial::kMissionNumber, MissionFactory::Creator());
    g_tutorialRegistered = false;
    if (g_mission01Registered)
        MissionFactory::Register(EMission01::kMissionNumber, MissionFactory::Creator());
    g_mission01Registered = false;
    if (g_mission04Registered)
        MissionFactory::Register(EMission04::kMissionNumber, MissionFactory::Creator());
    g_mission04Registered = false;
    if (g_mission02Registered)
        MissionFactory::Register(EMission02::kMissionNumber, MissionFactory::Creator());
    g_mission02Registered = false;
    if (g_mission03Registered)
        MissionFactory::Register(EMission03::kMissionNumber, MissionFactory::Creator());
    g_mission03Registered = false;
    if (g_mission05Registered)
        MissionFactory::Register(EMission05::kMissionNumber, MissionFactory::Creator());
    g_mission05Registered = false;
}

// ---- Checks of the installed rows ----

template <typename... Fns>
bool AllSet(const Fns&... functions)
{
    // Folds the conversion to bool over the arguments with &&, so hooks of different types fit
    // into one call. AllSet(a, b, c) with b empty is true && false && the rest, hence false. With
    // no argument at all the fold gives true.
    return (static_cast<bool>(functions) && ...);
}

// Reports what Register answered at the installation, not what the factory holds now: a creator
// put under 0 by someone else afterwards would not show here.
bool SandboxRegistered()
{
    return g_sandboxRegistered;
}

bool TutorialRegistered()
{
    return g_tutorialRegistered;
}

// ---- The mouse cursor: the GUI manager's, when there is one; without it
// the controller's hooks answer as they do uninstalled (the pointer is the
// kit mouse's, no cursor object, nothing else happens).
MouseCursor* GuiCursor()
{
    // Looked up anew for each use, so that no hook keeps a cursor beyond the life of its GUI
    // manager. Two cases give null, no manager and a manager without a cursor, and the callers
    // treat them alike.
    UIManager* gui = UIManager::GetInstance();
    return gui != nullptr ? gui->GetCursor() : nullptr;
}

void InstallCursorHooks()
{
    // Spreads eleven entries over three tables: five in SessionHooks, four in ClickHooks and two
    // in CameraHooks. RemoveCursorHooks and CursorHooksFilled name the same eleven, so an entry
    // added or dropped in one of the three functions has to change in all of them.
    SessionHooks& session = GetSessionHooks();
    session.showCursor = [](bool visible)
    {
        // The conditional serves as a statement here: it picks one of the two calls, and its value
        // is not used.
        if (MouseCursor* cursor = GuiCursor())
            visible ? cursor->Show() : cursor->Hide();
    };
    session.setCursorPicture = [](const char* picture)
    {
        // The zeros stand where the camera's setCursorPicture passes hotX and hotY, so a picture
        // set by the session has its hot spot at 0, 0. The enabled state of the picture is not
        // touched here, in contrast to setCursorImage on the click side.
        if (MouseCursor* cursor = GuiCursor())
            cursor->SetImage(BLWString(picture), 0, 0);
    };
    session.centreCursor = []
    {
        // The middle is half the configured width and height, cut to whole pixels: 1366 by 767
        // gives 683 and 383.5, hence 683, 383. Both numbers come from the screen settings, not
        // from the window or the cursor.
        if (MouseCursor* cursor = GuiCursor())
            cursor->SetPosition(static_cast<int32_t>(UIScreenSetting("r_xres") / 2.0f),
                                static_cast<int32_t>(UIScreenSetting("r_yres") / 2.0f));
    };
    // Freezing and unfreezing are forwarded one to one as Lock and Unlock. Nothing is counted
    // here, so what two freezes followed by one unfreeze lead to is the cursor's own affair.
    session.freezeCursor = []
    {
        if (MouseCursor* cursor = GuiCursor())
            cursor->Lock();
    };
    session.unfreezeCursor = []
    {
        if (MouseCursor* cursor = GuiCursor())
            cursor->Unlock();
    };
    ClickHooks& click = GetClickHooks();
    // Both pointers are written without a test, so the caller must pass two valid addresses. One
    // source supplies both values: the GUI cursor when there is one, else the kit mouse. The GUI
    // cursor's whole numbers are widened, 640 and 360 becoming 640.0 and 360.0, while the mouse's
    // values pass as they are.
    click.cursorPosition = [](float* x, float* y)
    {
        if (MouseCursor* cursor = GuiCursor())
        {
            int32_t cx = 0;
            int32_t cy = 0;
            cursor->GetPosition(cx, cy);
            *x = static_cast<float>(cx);
            *y = static_cast<float>(cy);
            // Ends the hook once the GUI cursor has answered. Without this return the kit mouse's
            // position below would overwrite the values just stored.
            return;
        }
        const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
        *x = mouse.GetX();
        *y = mouse.GetY();
    };
    // a new picture is a usable one: the "not allowed" mark of a refused
    // place goes with it
    click.setCursorImage = [](const char* image, int32_t /*argument*/)
    {
        if (MouseCursor* cursor = GuiCursor())
        {
            cursor->SetImage(BLWString(image), 0, 0);
            cursor->SetImageEnabled(true);
        }
    };
    // "not allowed": the cursor's picture disabled, which the software
    // cursor marks with its alternative picture over it
    click.setCursorNotAllowed = [](bool on)
    {
        // The flag is turned round on the way: on = true disables the picture, on = false enables
        // it again.
        if (MouseCursor* cursor = GuiCursor())
            cursor->SetImageEnabled(!on);
    };
    // The tooltip is set on the GUI manager and not on the cursor object, so the manager alone is
    // needed: the text is passed on even when GetCursor would give null.
    click.setCursorTooltip = [](const char* textId)
    {
        if (UIManager* gui = UIManager::GetInstance())
            gui->SetCursorTooltip(BLWString(textId));
    };
    QOR::CameraHooks& camera = QOR::GetCameraHooks();
    // Lets the camera code tell apart what the entry below passes over in silence: without a
    // cursor object setting a picture does nothing.
    camera.hasCursorObject = [] { return GuiCursor() != nullptr; };
    // Here the caller chooses the hot spot, where the session's and the click side's versions fix
    // it at 0, 0. An arrow to the right in a 32 by 32 picture could, for example, ask for its tip
    // at 31, 16.
    camera.setCursorPicture = [](const char* picture, int32_t hotX, int32_t hotY)
    {
        if (MouseCursor* cursor = GuiCursor())
            cursor->SetImage(BLWString(picture), hotX, hotY);
    };
}

// The GUI counts as modal while a modal dialog is on the screen: one that is
// attached to the tree and awake, with every container above it awake.
bool HoldsModalDialog(const UIContainer& container)
{
    // Searches the tree below container depth first and ends at the first hit. container itself is
    // not tested, neither for its kind nor for sleep. With an awake panel under the root and an
    // awake dialog in the panel the result is true; put the panel to sleep and it is false,
    // although the dialog's own state has not changed.
    for (int32_t i = 0; i < container.GetChildCount(); ++i)
    {
        const UIElement* child = container.GetChildAt(i);
        // A sleeping child is passed over together with all that lies below it, which is what
        // makes the state of the containers above a dialog count. Null children are tolerated and
        // skipped the same way.
        if (child == nullptr || child->IsSleeping())
            continue;
        // Tested before the descent, so a dialog found here ends the search without going through
        // its own children.
        if (dynamic_cast<const UIModalDialog*>(child) != nullptr)
            return true;
        // A child that is no container gives a null pointer, and the loop goes on to the next one.
        // A container without a dialog does not end the search either, since a sibling further on
        // may still hold one.
        if (const auto* inner = dynamic_cast<const UIContainer*>(child);
            inner != nullptr && HoldsModalDialog(*inner))
            return true;
    }
    return false;
}

// Puts the tree search behind isGuiModal. The tree is searched afresh at each question, so no flag
// has to follow the opening, closing or falling asleep of dialogs; in return the cost grows with
// the number of awake elements. Without a GUI manager the answer is not modal.
void InstallGuiModalQuestion()
{
    GetInputHooks().isGuiModal = []
    {
        UIManager* gui = UIManager::GetInstance();
        return gui != nullptr && HoldsModalDialog(gui->GetRoot());
    };
}

bool GuiModalQuestionFilled()
{
    return static_cast<bool>(GetInputHooks().isGuiModal);
}

// The find-path action's tether test reaches the unit's hose and its
// drive-through step the virtual objects' dust effects.
void InstallFollowHooks()
{
    // Both entries get the address of a static function directly, with no lambda in between, so a
    // change to the parameters of either function has to fit the hook as well. The table's
    // bulldoze entry is not filled here, as its row in kWiringTable says.
    EActionFindPath::FollowHooks& hooks = EActionFindPath::GetFollowHooks();
    hooks.outOfReach = EFirehose::IsBeyondReachOf;
    hooks.driveThroughEffect = EVirtualObject::DriveThroughEffectOf;
}

// A running match reports the command position while the acting player's
// first selected unit prepares to aim (its head action's kind, as the
// network knows it).
void InstallAimQuestion()
{
    GetControllerHooks().actingUnitPreparesAim = []
    {
        const EScene* scene = EScene::GetInstance();
        // The empty test has to come before front(), which must not be called on an empty
        // container. No scene and no selection both mean that nobody prepares to aim.
        if (scene == nullptr || scene->GetSelection().empty())
            return false;
        // The front of the selection alone decides: with the first unit idle and the second one
        // preparing to aim, the answer is false.
        const EGenericObject* first = scene->GetSelection().front();
        // The kind is compared by name, as text. If the action's name changes, this literal has to
        // follow, because the compiler cannot notice the mismatch and the hook would just go on
        // answering false.
        return first != nullptr && first->IsCurrentActionKindNamed("EActionPrepareAim");
    };
}

// Clears the two entries that InstallFollowHooks set. The table is not reset as a whole, so a
// bulldoze entry set by someone else would remain.
void RemoveFollowHooks()
{
    EActionFindPath::FollowHooks& hooks = EActionFindPath::GetFollowHooks();
    hooks.outOfReach = nullptr;
    hooks.driveThroughEffect = nullptr;
}

bool AimQuestionFilled()
{
    return static_cast<bool>(GetControllerHooks().actingUnitPreparesAim);
}

bool FollowHooksFilled()
{
    const EActionFindPath::FollowHooks& hooks = EActionFindPath::GetFollowHooks();
    return hooks.outOfReach != nullptr && hooks.driveThroughEffect != nullptr;
}

// The eleven entries go to null one by one, because the three tables have other owners: resetting
// SessionHooks here would also take the loading page's and the campaign's entries. The cursor
// itself is not called, so a picture or a lock set through the hooks earlier is not taken back.
void RemoveCursorHooks()
{
    SessionHooks& session = GetSessionHooks();
    session.showCursor = nullptr;
    session.setCursorPicture = nullptr;
    session.centreCursor = nullptr;
    session.freezeCursor = nullptr;
    session.unfreezeCursor = nullptr;
    GetClickHooks().cursorPosition = nullptr;
    GetClickHooks().setCursorImage = nullptr;
    GetClickHooks().setCursorNotAllowed = nullptr;
    GetClickHooks().setCursorTooltip = nullptr;
    QOR::GetCameraHooks().hasCursorObject = nullptr;
    QOR::GetCameraHooks().setCursorPicture = nullptr;
}

// Four rows of the table share this check, so one missing entry among the eleven makes all four
// count as unfilled. It tells that the hooks are installed, not that a cursor exists; GuiCursor
// can still give null.
bool CursorHooksFilled()
{
    const SessionHooks& s = GetSessionHooks();
    const ClickHooks& c = GetClickHooks();
    const QOR::CameraHooks& k = QOR::GetCameraHooks();
    return AllSet(s.showCursor, s.setCursorPicture, s.centreCursor, s.freezeCursor, s.unfreezeCursor,
                  c.cursorPosition, c.setCursorImage, c.setCursorNotAllowed, c.setCursorTooltip,
                  k.hasCursorObject, k.setCursorPicture);
}

// Asks for the fifteen entries of InstallSceneAppHooks and serves two rows, that of the render
// settings and that of overlaysHidden. An entry added to the installer has to be added here as
// well, or its absence goes unnoticed.
bool SceneAppFilled()
{
    const SceneAppHooks& h = GetSceneAppHooks();
    return AllSet(h.setToneMapping, h.setBloom, h.setSunIntensity, h.timeOfDay, h.upscaleResolution,
                  h.sceneRenderTargetTexture, h.translucentModelTechniques, h.hasOcclusionQueries,
                  h.isOccluded, h.lightingDetail, h.setDepthFog, h.setFlashValue, h.rendererNodeContext,
                  h.startGame, h.overlaysHidden);
}

// The router's archive record and its two map-chunk functions are separate members, so all three
// are asked. The IRouteVolumeQuery row uses the same check: its query is installed along with
// these parts, and their presence stands for it.
bool RouterPartsFilled()
{
    const ScenePartHooks& p = GetScenePartHooks();
    return p.router.IsInstalled() && AllSet(p.writeRouterMapChunk, p.readRouterMapChunk);
}

// sun, ambientEmitters and radar are records that answer through IsInstalled, unlike plain
// function entries such as getSoundtrack, which convert to bool. The router's record in the check
// above is asked in the same way.
bool SunPartFilled()
{
    return GetScenePartHooks().sun.IsInstalled();
}

bool AmbientPartFilled()
{
    return GetScenePartHooks().ambientEmitters.IsInstalled();
}

bool RadarPartFilled()
{
    return GetScenePartHooks().radar.IsInstalled();
}

bool GameHooksFilled()
{
    const GameHooks& h = GetGameHooks();
    return AllSet(h.setAnimationSpeed, h.startInterface);
}

// Covers four of the five FrameHooks entries set by InstallGameHooks. The fifth, updateSupervisor,
// has a row and a check of its own in SupervisorFrameFilled, and the network's four are asked in
// NetworkFrameFilled.
bool FrameHooksFilled()
{
    const FrameHooks& h = GetFrameHooks();
    return AllSet(h.addPhysicsTime, h.takeCameraSnapshot, h.defaultSaveComment, h.saveGame);
}

// True here does not mean that a version check or a monitor is running. The four hooks look for
// their instance when they are called and return without effect if there is none.
bool NetworkFrameFilled()
{
    const FrameHooks& h = GetFrameHooks();
    return AllSet(h.updateVersionQuery, h.consumeMasterServerAddress, h.updateNetQualityMeter, h.noteTick);
}

bool NetAppFilled()
{
    const NetAppHooks& h = GetNetAppHooks();
    return AllSet(h.coreTime, h.showChatLine);
}

// InputHooks is filled by many installers, so each group has its own check and a false answer
// points at one of them. This one belongs to InstallNetworkHooks.
bool VersionInputFilled()
{
    const InputHooks& h = GetInputHooks();
    return AllSet(h.newestVersion, h.resetVersionQuery);
}

bool InputFrameTimeFilled()
{
    return GetInputDeviceHooks().frameTime != nullptr;
}

// Depends on live objects and not on a hook entry: the ticker must exist and have a host, which
// the table puts down to CQorObjectives::Create. Before there is an in-game interface, false is
// therefore an ordinary answer even after InstallGameWiring.
bool TickerHostBound()
{
    const CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    return ticker != nullptr && ticker->GetHost() != nullptr;
}

bool SupervisorFrameFilled()
{
    return static_cast<bool>(GetFrameHooks().updateSupervisor);
}

// Leaves out runApplicationFrame, the fourth entry of InstallSessionHooks, which has its own row
// and its own check in ApplicationFrameFilled.
bool SessionMenuFilled()
{
    const SessionHooks& h = GetSessionHooks();
    return AllSet(h.isMainMenuOpen, h.openMainMenu, h.closeMainMenu);
}

// These entries come with the creation of ECampaignProgress and not from InstallGameWiring, so
// false is the expected answer before the game systems are made. reloadModTables has a second
// contributor, the info bar's portraits; being set, it does not by itself prove the campaign's
// share, and the other six entries have to show that.
bool CampaignEntriesFilled()
{
    const SessionHooks& h = GetSessionHooks();
    return AllSet(h.hasCampaignEntry, h.isCampaignVideo, h.playCampaignVideo, h.campaignEntryName,
                  h.setCampaignCurrentMission, h.campaignCurrentMission, h.reloadModTables);
}

// A campaign's start spans two tables. The controller's frame and the session both have an entry
// named startCampaignMission, and the row counts as filled only when both of them and
// nextTestRunMission are set.
bool CampaignStartFilled()
{
    const FrameHooks& f = GetFrameHooks();
    return AllSet(f.startCampaignMission, f.nextTestRunMission, GetSessionHooks().startCampaignMission);
}

bool ApplicationFrameFilled()
{
    return static_cast<bool>(GetSessionHooks().runApplicationFrame);
}

// This check and the next two read one table that three different installers fill. A false answer
// therefore names the step that has not run: the start of the physics, the construction of the
// scene or the making of the render singletons.
bool PhysicsRaycastFilled()
{
    return static_cast<bool>(GetWorldHooks().physicsRaycast);
}

bool GridGroundHeightFilled()
{
    return static_cast<bool>(GetWorldHooks().gridGroundHeight);
}

bool DrawLineFilled()
{
    return static_cast<bool>(GetWorldHooks().drawLine3D);
}

// The single entry editorExists stands for what the editor installs. In the game without the
// editor false is normal, which is why the row is marked EditorOnly and not Installed.
bool EditorHooksFilled()
{
    return static_cast<bool>(GetEditorHooks().editorExists);
}

// Tests for null alone, so another world, such as one set by a test, passes as well. Four rows
// share the check, because one GameOrderStackWorld object answers for all of them.
bool OrderWorldFilled()
{
    return EOrderStack::GetWorld() != nullptr;
}

bool CommandActionsFilled()
{
    return GetCommandActions() != nullptr;
}

bool CoreTimeFilled()
{
    return GetCoreTimeSource() != nullptr;
}

// Needs the particle manager and a listener set on it. The table names the creation of QOR::Game
// as the moment the listener is set, so before that the answer can be false although particles
// already work.
bool ParticleListenerFilled()
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    return particles != nullptr && particles->GetListener() != nullptr;
}

// The voice-command rules see the in-game interface while the game's GUI
// exists: the transport menu, the navigator's switches, the vehicle
// browsers, the vehicle info dialog, the base window and the radar's
// bookmarks answer (each as closed while it is not on the screen).
HudVoice g_voiceHud;

// The rules of the spoken sentences; a send-to word that goes releases the
// orders still waiting for their target.
void InstallVoiceControl()
{
    // The rules get a lookup function instead of a pointer, so the interface can be made and
    // destroyed while the rules stay installed. g_voiceHud itself exists all the time; the lookup
    // decides when it is handed out, and null tells the rules that there is no interface to ask.
    voice::InstallRules([]() -> VoiceHud*
                        { return QORInterface::GetInstance() != nullptr ? &g_voiceHud : nullptr; });
    GetVoiceTokenHooks().flushPendingOrders = [](bool refresh)
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->FlushPendingOrders(refresh);
    };
}

// Mirrors InstallVoiceControl. According to the table the other entries of the token hooks belong
// to voice::InstallRules and are left to RemoveRules, so just the one that was set directly is
// cleared by hand.
void RemoveVoiceControl()
{
    voice::RemoveRules();
    GetVoiceTokenHooks().flushPendingOrders = nullptr;
}

// Asks whether rules are installed. That can be true while no interface exists and the lookup
// handed to the rules would return null.
bool VoiceHudFilled()
{
    return voice::RulesInstalled();
}

bool VoiceOrderReleaseFilled()
{
    return static_cast<bool>(GetVoiceTokenHooks().flushPendingOrders);
}

// The application's services for the game GUI: quitting, a frame drawn
// out of turn, the processor count, the video modes and the gamma.
void InstallGuiAppServices()
{
    // Seven services are set here. GuiAppServicesFilled names the same seven, and RemoveGameWiring
    // clears them together by putting a default table in place.
    QorAppServices& services = GetQorAppServices();
    services.requestQuit = [] { RequestQuit(); };
    // Draws through the same call as runApplicationFrame in the session's table, so a dialog that
    // draws from inside a loop of its own runs no game update either.
    services.renderFrameNow = []
    {
        if (g_app != nullptr)
            g_app->UpdateOverlayOnlyFrame();
    };
    // a quit request, or the renderer's own end (its window closed, its
    // frame limit reached) that frames drawn out of turn would never see
    services.wantsToQuit = [] { return !IsRunning() || kit::GetRenderer().WantsToQuit(); };
    // Without an application the answer is false, as on a machine with one processor, so a caller
    // does not count on a second one that nobody has confirmed.
    services.isMultiProcessor = [] { return g_app != nullptr && g_app->IsMultiProcessor(); };
    // The caller's vector goes on by reference. Whether the modes found replace what it holds or
    // are added to it is decided in ListVideoModes, not here.
    services.listVideoModes = [](std::vector<kit::VideoMode>& out, int32_t minHeight)
    { ListVideoModes(out, minHeight); };
    services.setDisplayGamma = [](float gamma)
    {
        if (g_app != nullptr)
            g_app->SetGamma(gamma);
    };
    services.resetRawFrameTime = []
    {
        if (g_app != nullptr)
            g_app->ResetRawFrameTime();
    };
}

bool GuiAppServicesFilled()
{
    const QorAppServices& s = GetQorAppServices();
    return AllSet(s.requestQuit, s.renderFrameNow, s.wantsToQuit, s.isMultiProcessor, s.listVideoModes,
                  s.setDisplayGamma, s.resetRawFrameTime);
}

// The full-screen player's hooks sit in ClickHooks, InputHooks and SessionHooks, and each table
// has its own check here. By the table's account they come with CQorFullscreenVideo::CreateGlobal
// and go with QORInterface::DestroyInterface, so the three answers follow the player's life and
// not InstallGameWiring.
bool FullscreenVideoClicksFilled()
{
    const ClickHooks& hooks = GetClickHooks();
    return AllSet(hooks.fullscreenVideoPlaying, hooks.stopFullscreenVideo);
}

bool FullscreenVideoSkipFilled()
{
    return static_cast<bool>(GetInputHooks().skipVideo);
}

bool FullscreenVideoPlayerFilled()
{
    return static_cast<bool>(GetSessionHooks().playFullscreenVideo);
}

// The front end's installer writes into several tables at the creation of the main menu. Each
// table gets its own check, here and in the functions that follow, so that a table cleared by
// someone else shows up in its own row instead of failing all of them.
bool FrontEndInputFilled()
{
    const InputHooks& h = GetInputHooks();
    return AllSet(h.isMainMenuActive, h.slideBackMainMenu, h.frontEndBack, h.hideMainMenuPage,
                  h.showPatchNotice);
}

bool FrontEndSessionFilled()
{
    return static_cast<bool>(GetSessionHooks().isAlternativeEdition);
}

bool FrontEndMenuReturnFilled()
{
    return GetSessionHooks().releaseMainMenuVideo && GetSessionHooks().showMenuWithCredits;
}

bool FrontEndThumbnailFilled()
{
    return static_cast<bool>(GetSaveGameHooks().captureThumbnail);
}

bool FrontEndCaptureFilled()
{
    return static_cast<bool>(GetQorSceneCapture().read);
}

bool InputChatFilled()
{
    return static_cast<bool>(GetInputHooks().showChatLine);
}

// Showing and sending are asked together, since a chat with one of them missing would either
// swallow incoming lines or have no way out. The chat line of InputHooks is a separate entry with
// its own check in InputChatFilled.
bool ChatHooksFilled()
{
    const ChatHooks& h = GetChatHooks();
    return AllSet(h.showChatLine, h.sendChatLine);
}

// The cast tells the GUI's overlay from another class that the game might hold. A null overlay
// also gives a null result, so it needs no test of its own. Without a game the && ends before
// GetFadeOverlay is called.
bool FadeOverlayFilled()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && dynamic_cast<const UIFadeOverlay*>(game->GetFadeOverlay()) != nullptr;
}

// clang-format off
const WiringRow kWiringTable[] = {
    // ---- base library
    {"BLWorldHooks", "physicsRaycast", WiringState::Installed, "InitPhysics (the physics manager's start)", PhysicsRaycastFilled},
    {"BLWorldHooks", "gridGroundHeight", WiringState::Installed, "the scene's construction (InstallSceneGridHook)", GridGroundHeightFilled},
    {"BLWorldHooks", "drawLine3D", WiringState::Installed, "the render singletons (InstallDrawLine3DHook)", DrawLineFilled},
    {"BLWorldHooks", "screenToWorldRay", WiringState::TestSeam, "the main render context's ray answers; the editor's own view ray comes with its viewport", nullptr},
    // ---- render
    {"ICoreTime", "", WiringState::Installed, "EngineApp_cl (the core timer) at the engine's start", CoreTimeFilled},
    {"IParticleEffectListener", "", WiringState::Installed, "QOR::Game at its creation", ParticleListenerFilled},
    {"MarkupHooks", "controlDisplayName", WiringState::Installed, "EngineApp_cl after InitInput (InstallMarkupHooks)", MarkupHooksFilled},
    // ---- net
    {"NetAppHooks", "coreTime, showChatLine", WiringState::Installed, "GameWiring: the core timer and QORInterface::ShowChatLine", NetAppFilled},
    // ---- input
    {"InputDeviceHooks", "frameTime", WiringState::Installed, "GameWiring", InputFrameTimeFilled},
    {"InputDeviceHooks", "tickCountMs", WiringState::TestSeam, "the system's tick count answers; tests step their own clock", nullptr},
    // ---- game: scene
    {"SceneAppHooks", "render settings, time of day, upscaling, occlusion, lighting detail, fog, flash, renderer node, startGame", WiringState::Installed, "GameWiring", SceneAppFilled},
    {"SceneAppHooks", "setRadarWorldBounds, setRadarMarker", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the radar of the moment", CQorRadar::HooksInstalled},
    {"SceneAppHooks", "overlaysHidden", WiringState::Installed, "GameWiring: the application's overlay switch (Scroll Lock), which hides the compass with the 2D overlay", SceneAppFilled},
    {"SceneAppHooks", "keepsWaterRenderList", WiringState::Open, "a render list of the water pass of its own; until then the main pass draws liquids", nullptr},
    {"ScenePartHooks", "router, writeRouterMapChunk, readRouterMapChunk", WiringState::Installed, "ERouteFinder::InstallSceneParts (CreateGameSystems)", RouterPartsFilled},
    {"ScenePartHooks", "sun", WiringState::Installed, "GameWiring: the scene's ESunLight record", SunPartFilled},
    {"ScenePartHooks", "ambientEmitters", WiringState::Installed, "GameWiring: the scene's EAmbientSoundManager record", AmbientPartFilled},
    {"ScenePartHooks", "radar", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the in-game radar's state, else a DefaultRadar record that keeps what a load read", RadarPartFilled},
    {"ScenePartHooks", "getSoundtrack, playSoundtrack", WiringState::Installed, "GameWiring: EMusicManager", MusicPartFilled},
    {"EditorHooks", "", WiringState::EditorOnly, "Editor::Setup", EditorHooksFilled},
    {"EditorHooks", "loadMap", WiringState::Open, "the editor's map loader; until it comes a script's map load in the editor answers false", nullptr},
    {"ModReloadHooks", "loadVoiceCommands, loadVoiceScreams", WiringState::Installed, "GameWiring: EVoiceTable", VoiceReloadFilled},
    {"ModReloadHooks", "loadTransAid", WiringState::Installed, "GameWiring: CQorTransevacMenu::InstallHooks, the transport menu's table read", CQorTransevacMenu::HooksInstalled},
    {"ModReloadHooks", "resetFileStreamTime", WiringState::Installed, "GameWiring: VVFileManager::Touch", FileStreamTimeFilled},
    // ---- game: world
    {"IRouteVolumeQuery", "", WiringState::Installed, "ERouteFinder::InstallSceneParts (the scene grid's volume query, with the router's parts)", RouterPartsFilled},
    {"DataChecksumHooks", "beforeBlockingScan", WiringState::Open, "the static element that shows the data scan and the main menu's playing sample, neither of which the main menu has yet; until then the scan finishes at once without hiding or stopping anything", nullptr},
    // ---- game: controller
    {"IOrderStackWorld", "", WiringState::Installed, "GameWiring: GameOrderStackWorld (the mission's budget and arrival hook)", OrderWorldFilled},
    {"IOrderStackWorld", "freeplay stock", WiringState::Installed, "GameOrderStackWorld through OrderStackHudHooks: the vehicle lists' fleet in the base", vehicleordering::OrderStackHooksInstalled},
    {"IOrderStackWorld", "in-game page", WiringState::Installed, "GameOrderStackWorld through OrderStackHudHooks: the in-game page of QORInterface's in-game set, the map overlay's approach factor over the order's speed and the navigator's incoming-unit call (the overlay makes no icon elements)", vehicleordering::OrderStackHooksInstalled},
    {"IOrderStackWorld", "vehicle browser", WiringState::Installed, "GameOrderStackWorld through OrderStackHudHooks: the lists' unit locks and waiting times", vehicleordering::OrderStackHooksInstalled},
    {"IOrderStackWorld", "arrival voice", WiringState::Installed, "GameWiring: GameOrderStackWorld, \"VehicleArrived\" on the voice table's commands in the voice set of the vehicle's prototype", OrderWorldFilled},
    {"IOrderStackWorld", "turn passing", WiringState::Installed, "GameWiring: GameOrderStackWorld, the controller's request for the next active player", OrderWorldFilled},
    {"EOrderStack", "ReannounceOrders", WiringState::Installed, "GameWiring: GameOrderStackWorld, the navigator's hook for a loaded game's orders under way, which shows no icon again: they show as they arrive", OrderWorldFilled},
    {"ICommandActions", "", WiringState::Installed, "GameWiring: ExecuteCommandActions (EActionExecuteCommand)", CommandActionsFilled},
    {"IFadeOverlay", "", WiringState::Installed, "the game systems' creation, after QOR::Game::Create: UIFadeOverlay, the UI manager's screen overlay", FadeOverlayFilled},
    {"GameHooks", "setAnimationSpeed, startInterface", WiringState::Installed, "GameWiring", GameHooksFilled},
    {"GameHooks", "refreshOrderDisplay", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the navigator's pending-target mode following the parked orders", CQorNavigator::OrderAndHighlightHooksInstalled},
    // ---- the transport menu, the map overlay and the derrick window
    {"GameHooks", "hasTransportMenu, transportVehicleOrder, transportPersonOrder, clearTransportOrder", WiringState::Installed, "GameWiring: CQorTransevacMenu::InstallHooks, the order of the transport menu of the moment", CQorTransevacMenu::HooksInstalled},
    {"InputHooks", "isUnitTransportMenuShown", WiringState::Installed, "GameWiring: CQorTransevacMenu::InstallHooks", CQorTransevacMenu::HooksInstalled},
    {"GameHooks", "approachFactor", WiringState::Installed, "GameWiring: CQorMapOverlay::InstallHooks, the overlay's approach factor that GameOrderStackWorld answers the order stack with", CQorMapOverlay::HooksInstalled},
    {"SaveGameHooks", "restoreStrategicMap", WiringState::Installed, "GameWiring: CQorMapOverlay::InstallHooks, the scene's approach paths", CQorMapOverlay::HooksInstalled},
    {"SaveGameHooks", "derrickProgress; MissionHooks detachDerrickWindow", WiringState::Installed, "GameWiring: CQorDerrickWindow::InstallHooks, the derrick window's open flag and its detaching by a new mission", CQorDerrickWindow::HooksInstalled},
    {"FrameHooks", "addPhysicsTime, takeCameraSnapshot, defaultSaveComment, saveGame", WiringState::Installed, "GameWiring", FrameHooksFilled},
    {"FrameHooks", "updateVersionQuery, consumeMasterServerAddress, updateNetQualityMeter, noteTick", WiringState::Installed, "GameWiring: EVersionCheck and NetPerformanceMonitor", NetworkFrameFilled},
    {"FrameHooks", "updateSupervisor", WiringState::Installed, "GameWiring: the supervisor player and the message ticker", SupervisorFrameFilled},
    {"FrameHooks", "advanceStrategicMapTimer", WiringState::Installed, "GameWiring: CQorMapOverlay::InstallHooks, the overlay's AddTime", CQorMapOverlay::HooksInstalled},
    {"FrameHooks", "startCampaignMission, nextTestRunMission; SessionHooks startCampaignMission", WiringState::Installed, "ECampaignProgress at its creation (CreateGameSystems): StartMission and GetMissionAfterCurrent", CampaignStartFilled},
    {"SessionHooks", "isMainMenuOpen, openMainMenu, closeMainMenu", WiringState::Installed, "GameWiring: QORInterface's main menu page", SessionMenuFilled},
    {"SessionHooks", "closeConsole", WiringState::Open, "a console window of the game's own, which the program does not have; until then a session's start has no console to close", nullptr},
    {"SessionHooks", "highlightCountdown, highlightBudget, highlightPoints", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the pulse of the navigator's texts", CQorNavigator::OrderAndHighlightHooksInstalled},
    {"SessionHooks", "showIncidentList", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the objectives window, which lists the incidents, shown when it is hidden", HudMessageHooksInstalled},
    {"SessionHooks", "showEarningsPopup", WiringState::TestSeam, "the earning pop-up pays and shows the earnings through payEarnings in the running program; the two steps serve a controller without the HUD", nullptr},
    {"SessionHooks", "setRadarPicture, addRadarMarker, addRadarArea", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks (an area is a bridge install point's spot)", CQorRadar::HooksInstalled},
    {"SessionHooks", "showCursor, setCursorPicture, centreCursor, freezeCursor, unfreezeCursor", WiringState::Installed, "GameWiring: the GUI manager's mouse cursor, when the GUI manager exists", CursorHooksFilled},
    {"SessionHooks", "hasCampaignEntry, isCampaignVideo, playCampaignVideo (the entry's video on the full-screen player), campaignEntryName, setCampaignCurrentMission, campaignCurrentMission, reloadModTables (the campaign's share)", WiringState::Installed, "ECampaignProgress at its creation (CreateGameSystems)", CampaignEntriesFilled},
    {"NetworkMatchHooks", "finishNetworkMatch", WiringState::Installed, "GameWiring: InstallFreeplayEvents, the client's freeplay taking the host's points and ending with its texts", MatchFinishInstalled},
    {"NetworkMatchHooks", "playersBelowTwo, turnTimerRuns", WiringState::Open, "the HUD's multiplayer display of a lone player and the turn display that lets the turn's time run, which the HUD's descriptions leave open; until then a lone player goes unshown and the turn's time does not run", nullptr},
    {"MissionFactory", "mission 0", WiringState::Installed, "GameWiring: EMissionSandbox", SandboxRegistered},
    {"MissionFactory", "mission 20", WiringState::Installed, "GameWiring: EMissionTutorial", TutorialRegistered},
    {"SaveGameHooks", "navigator", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, an empty block (the navigator keeps nothing across a save)", CQorNavigator::OrderAndHighlightHooksInstalled},
    {"SaveGameHooks", "radar", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the radar's open state and bookmarks, the record the scene's body keeps too", CQorRadar::HooksInstalled},
    {"SaveGameHooks", "showSaveNotice, closeSaveNotice", WiringState::Installed, "InstallSaveGameGuiHooks: the in-game notice while the in-game set has one, else the main menu's", SaveGameGuiHooksInstalled},
    {"InputHooks", "newestVersion, resetVersionQuery", WiringState::Installed, "GameWiring: EVersionCheck", VersionInputFilled},
    {"InputHooks", "isGuiModal", WiringState::Installed, "GameWiring: a modal dialog (UIModalDialog) awake in the UI manager's tree", GuiModalQuestionFilled},
    {"ClickHooks", "cursorPosition, setCursorImage", WiringState::Installed, "GameWiring: the GUI manager's mouse cursor; without it the kit mouse's position", CursorHooksFilled},
    {"ClickHooks", "setCursorNotAllowed, setCursorTooltip", WiringState::Installed, "GameWiring: the GUI manager's mouse cursor, its picture disabled (a new picture enables it again), and the GUI manager's tooltip at the cursor", CursorHooksFilled},
    {"ClickHooks", "setCursorAnimated", WiringState::Open, "an animated cursor picture; the GUI manager's cursor shows still pictures only, so until then the picture stays still", nullptr},
    {"ClickHooks", "resetCommandBar", WiringState::Installed, "GameWiring: CQorActions::InstallHooks, the command bar's Reset (no listed commands, no armed one)", CQorActions::HooksInstalled},
    {"ClickHooks", "showCommandTooltip", WiringState::Open, "a command line of the info bar that clears again: the descriptions send the armed command's tooltip there every tick but never say when it goes; until then the info bar shows no command", nullptr},
    {"ClickHooks", "pendingOrdersBlocked", WiringState::Open, "what of a campaign entry or the freeplay controller's state blocks cancelling parked orders, which their descriptions leave open; until then a click cancels them", nullptr},
    {"ClickHooks", "missionWantsCursorAnimation", WiringState::Open, "the mission's question for the cursor's animation, which no mission's description asks and which the still cursor could not show; until then it answers false", nullptr},
    {"ClickHooks", "cameraSpecialMode, orderSelection", WiringState::Open, "the camera's special mode and the scene's order of a group selection, which the camera's and the scene's descriptions leave open; until then Shift-click adds look-alikes and a group keeps the order it was selected in", nullptr},
    {"CameraHooks", "hasCursorObject, setCursorPicture", WiringState::Installed, "GameWiring: the GUI manager's mouse cursor", CursorHooksFilled},
    {"CameraHooks", "setDirectionMode", WiringState::Open, "the mouse cursor's direction mode, which its description gives only as on and off with no look of its own; the edge scroll's direction pictures show all the same", nullptr},
    {"ControllerHooks", "actingUnitPreparesAim", WiringState::Installed, "GameWiring: the acting player's first selected unit's head action kind against EActionPrepareAim", AimQuestionFilled},
    // ---- game: objects, vehicles, actions, missions
    {"ObjectHooks", "getInfoObject, setInfoObject, releaseObject", WiringState::Installed, "GameWiring: CQorInfos::InstallHooks, the info bar of the moment", CQorInfos::HooksInstalled},
    {"CommandBarHooks", "", WiringState::Installed, "GameWiring: CQorActions::InstallHooks, the command bar of the moment; without one every command passes the selection check", CQorActions::HooksInstalled},
    {"OverheadIconHooks", "", WiringState::Installed, "GameWiring: CQorCameraUnderHeliIcon::InstallHooks, the icon of the moment", CQorCameraUnderHeliIcon::HooksInstalled},
    {"ActionHudHooks", "", WiringState::Installed, "GameWiring: InstallFreeplayEvents, the ticker's network front (PostTickerMessage), which shows through MPEventHooks", FreeplayEventsInstalled},
    {"FreeplayNetHooks", "", WiringState::Installed, "GameWiring: InstallFreeplayEvents, the freeplay and weather events", FreeplayEventsInstalled},
    {"MissionHooks", "supervisor, money displays, countdown, achievement window, hint display, HUD cutscene flag, supervisor release, achievement shown", WiringState::Installed, "GameWiring: SupervisorPlayer::InstallMissionHooks, the supervisor's voices and the values the HUD's dialogs show", SupervisorPlayer::MissionHooksInstalled},
    {"TutorialHooks", "", WiringState::Installed, "GameWiring: InstallHudScriptHooks (gui/hud), the command bar's highlight, the sliding windows' open and close buttons, the navigator's buttons, the objectives window's restore and the camera icon's window by the HUD's own dialogs; the notice's answer is CQorNotice's", HudTutorialHooksInstalled},
    {"InterfaceHooks", "dialogs and HUD state", WiringState::Installed, "GameWiring: InstallHudScriptHooks (gui/hud), the in-game dialogs of the moment (a department's list by its vehicle browser): showing, sliding, the ordering and blinking locks, the command bar's, lists' and info panel's script view, the pop-up menu's blinking command, the radar's map and colour, the ticker's float option, the objectives' option byte, the cursor and the navigator's points", HudScriptHooksInstalled},
    {"VehicleHooks", "", WiringState::Open, "what the network controller does with a vehicle's hit in a network game, which the vehicles' description leaves open (it only says the hook is told); until then a hit is not passed on", nullptr},
    {"TransporterHooks", "", WiringState::Installed, "GameWiring: InstallTransporterEvents, the transfer events", TransporterEventsInstalled},
    {"FlyToSearchHooks", "", WiringState::TestSeam, "the route finder's own helicopter search answers; tests drive the searches through it", nullptr},
    {"FollowHooks", "outOfReach, driveThroughEffect", WiringState::Installed, "GameWiring: EFirehose::IsBeyondReachOf, the unit's hose as its tether, and EVirtualObject::DriveThroughEffectOf, the virtual objects' dust effects", FollowHooksFilled},
    {"FollowHooks", "bulldoze", WiringState::Open, "what the wheel loader's equipment does with a bulldozable object on its way, which its description leaves open; until then the object is only driven through", nullptr},
    // ---- the application's quitting flag and the options menu's vehicle texts
    {"SoundHooks", "isQuitting", WiringState::Installed, "GameWiring: the application's running flag", SoundHooksFilled},
    {"EUserTextureBuilder", "the user vehicle texture table", WiringState::Installed, "CQorOptionsMenu's build and clear buttons over the list \"mod:Specs/userdeftextures.xml\" and the pictures below textures/userdef of the sample data (tools/samples/make_userdef_bmps.py)", UserTextureListServes},
    // ---- the GUI manager's cursor questions
    {"SessionHooks", "refreshCursor", WiringState::Installed, "InstallGuiHooks (ui/GuiFrame.cpp), run by InitUIFramework at the game start and emptied by ShutdownGui", GuiHooksInstalled},
    {"CameraHooks", "hudHoldsCursor", WiringState::Installed, "InstallGuiHooks (ui/GuiFrame.cpp), run by InitUIFramework: the GUI manager's element under the mouse or pressed selectable", GuiHooksInstalled},
    {"ClickHooks", "cursorOverHud, hudCapturesCursor", WiringState::Installed, "InstallGuiHooks (ui/GuiFrame.cpp), run by InitUIFramework: the GUI manager's element under the mouse and pressed selectable", GuiHooksInstalled},
    {"InputHooks", "isCursorOverGui, sendWheelToGui, resetCursor", WiringState::Installed, "InstallGuiHooks (ui/GuiFrame.cpp), run by InitUIFramework: the GUI manager's hover and its element under the mouse", GuiHooksInstalled},
    {"ObjectHooks", "guiScale", WiringState::Installed, "InstallGuiHooks (ui/GuiFrame.cpp), run by InitUIFramework: screen pixels to the GUI's virtual units", GuiHooksInstalled},
    {"TerrainFloorHooks", "collectPaintObjects", WiringState::Installed, "GameWiring: the scene's FloorPaintCollector; the floor bakes once the terrain makes it", IsFloorPaintCollectorInstalled},
    {"TerrainFloorHooks", "messageBox", WiringState::Open, "the editor's message box; until then an import error is a console warning", nullptr},
    // ---- the network's vehicle lists and radar pings
    {"RadarPingHooks", "", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the radar's ping blip and sound", CQorRadar::HooksInstalled},
    // ---- voice control
    {"snd::CaptureBackend", "", WiringState::TestSeam, "the sound layer's own ALSA mixer and capture; tests install a fake card", nullptr},
    {"VoiceTokenHooks", "wordArrival, wordSentence, letterArrival, gridSentence, vehicleArrival, vehicleSentence, crewArrival, crewSentence, locationSentence", WiringState::Installed, "GameWiring: voice::InstallRules while the game's GUI exists; HudVoice answers for the transport menu, the navigator's department switches and the ordering lock, the vehicle browsers' open state and closing, the base window's closing and the radar's camera bookmarks", voice::RulesInstalled},
    {"VoiceHud", "the vehicle info dialog's order and crew, a browser's unit pick, the navigator's pending-target mode", WiringState::Installed, "GameWiring: HudVoice over the vehicle info dialog, the browsers and the navigator", VoiceHudFilled},
    {"VoiceHud", "the navigator's in-game menu", WiringState::Installed, "GameWiring: HudVoice, the navigator's menu button's in-game menu, left open when it already is", VoiceHudFilled},
    {"VoiceTokenHooks", "flushPendingOrders", WiringState::Installed, "GameWiring: Game::FlushPendingOrders", VoiceOrderReleaseFilled},
    // ---- the game GUI root
    {"QorAppServices", "", WiringState::Installed, "GameWiring: the application's quit, out-of-turn frame, processor count, video modes and gamma", GuiAppServicesFilled},
    {"ChatHooks", "", WiringState::Installed, "QORInterface::CreateIngameInterface, emptied by QORInterface::DestroyInterface", ChatHooksFilled},
    {"InputHooks", "showChatLine", WiringState::Installed, "QORInterface::CreateIngameInterface (QORInterface::ShowChatLine), emptied by QORInterface::DestroyInterface", InputChatFilled},
    // ---- the full-screen video dialog
    {"ClickHooks", "fullscreenVideoPlaying, stopFullscreenVideo", WiringState::Installed, "CQorFullscreenVideo::CreateGlobal at the game start, emptied by QORInterface::DestroyInterface", FullscreenVideoClicksFilled},
    {"InputHooks", "skipVideo", WiringState::Installed, "CQorFullscreenVideo::CreateGlobal at the game start, emptied by QORInterface::DestroyInterface", FullscreenVideoSkipFilled},
    // ---- the terrain
    {"TerrainHooks", "specularValues, heights", WiringState::Installed, "the scene's constructor (game/scene/SceneTerrain.cpp); the terrain answers as without a scene before it", SceneTerrainHooksInstalled},
    // ---- the HUD's pop-up menu and default cursor
    {"ClickHooks", "showDefaultCursor, closePopupIfOutside, closePopupUnlessPinned", WiringState::Installed, "GameWiring: CQorPopUpMenu::InstallHooks, the pop-up menu of the moment", CQorPopUpMenu::HooksInstalled},
    {"InputHooks", "isPopupMenuShown, hidePopupMenu, setPopupCursor", WiringState::Installed, "GameWiring: CQorPopUpMenu::InstallHooks", CQorPopUpMenu::HooksInstalled},
    {"FrameHooks", "popupMenuExists", WiringState::Installed, "GameWiring: CQorPopUpMenu::InstallHooks", CQorPopUpMenu::HooksInstalled},
    {"ClickHooks", "showInInfoBar", WiringState::Installed, "GameWiring: CQorInfos::InstallHooks", CQorInfos::HooksInstalled},
    {"SessionHooks", "closeInfoBar, reloadModTables (the portraits' share, chained before the campaign's)", WiringState::Installed, "GameWiring: CQorInfos::InstallHooks", CQorInfos::HooksInstalled},
    {"GameHooks", "closeInfoBar", WiringState::Installed, "GameWiring: CQorInfos::InstallHooks", CQorInfos::HooksInstalled},
    {"SaveGameHooks", "infoBar, showInfoObject", WiringState::Installed, "GameWiring: CQorInfos::InstallHooks, the bar's open flag", CQorInfos::HooksInstalled},
    {"ControllerHooks", "commandTargetPosition", WiringState::Installed, "GameWiring: CQorActions::InstallHooks, the command bar's picked position", CQorActions::HooksInstalled},
    // ---- the network's sound, video, ticker and score events
    {"MPEventHooks", "showTickerMessage, showSupervisorVideo", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the message ticker and the supervisor player", HudMessageHooksInstalled},
    {"InputHooks", "isMainMenuActive, slideBackMainMenu, frontEndBack, hideMainMenuPage, showPatchNotice", WiringState::Installed, "InstallFrontEndHooks (gui/front/QorFrontEnd.cpp), run by QORInterface::CreateMainMenu, emptied by QORInterface::DestroyInterface", FrontEndInputFilled},
    {"SessionHooks", "isAlternativeEdition", WiringState::Installed, "InstallFrontEndHooks: the edition mode", FrontEndSessionFilled},
    {"SaveGameHooks", "captureThumbnail", WiringState::Installed, "InstallFrontEndHooks: the main menu's thumbnail of its scene grab", FrontEndThumbnailFilled},
    {"QorSceneCapture", "read", WiringState::Installed, "InstallFrontEndHooks: the renderer's back buffer", FrontEndCaptureFilled},
    // ---- the loading page
    {"SessionHooks", "openLoadingScreen, setLoadingText, showMissionLoading, setLoadingTitle, setLoadingFinished, isLoadingScreenOpen, closeLoadingScreen", WiringState::Installed, "CQorLoadingPage::InstallHooks, run by QORInterface::CreateMainMenu, emptied by QORInterface::DestroyInterface", CQorLoadingPage::HooksInstalled},
    {"SceneAppHooks", "setLoadingProgress", WiringState::Installed, "CQorLoadingPage::InstallHooks: the page's progress bar, drawn by a frame of its own", CQorLoadingPage::HooksInstalled},
    {"InputHooks", "startFromLoadingPage, isLoadingPageShown", WiringState::Installed, "CQorLoadingPage::InstallHooks: the start and confirm keys", CQorLoadingPage::HooksInstalled},
    // ---- a campaign mission's start, the campaign's end, the quest panel
    {"SessionHooks", "runApplicationFrame", WiringState::Installed, "GameWiring: the application's reduced frame", ApplicationFrameFilled},
    {"SessionHooks", "releaseMainMenuVideo, showMenuWithCredits", WiringState::Installed, "InstallFrontEndHooks: the menus' backdrop let go, the main menu under the credits page", FrontEndMenuReturnFilled},
    {"SessionHooks", "playFullscreenVideo", WiringState::Installed, "CQorFullscreenVideo::CreateGlobal at the game start, emptied by QORInterface::DestroyInterface: a mission's video and the outro through PlayFullscreenVideo", FullscreenVideoPlayerFilled},
    {"SessionHooks", "showTaskPanel, openTaskPanelWindow", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the campaign quest's task panel (CQorTaskPanel)", HudMessageHooksInstalled},
    {"SessionHooks", "hasMapOverlay, setMapOutline", WiringState::Installed, "QORInterface::CreateIngameInterface (CQorMapOverlay::InstallOutlineHooks), emptied by QORInterface::DestroyInterface: the overlay's three paths", CQorMapOverlay::OutlineHooksInstalled},
    // ---- the radar, the navigator and the pause page
    {"GameHooks", "pingRadar", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the radar's mark", CQorRadar::HooksInstalled},
    {"GameHooks", "openPauseMenu, closePauseMenu, endOrderPlacement", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the navigator of the moment", CQorNavigator::HooksInstalled},
    {"InputHooks", "showPausePage, resumeFromPausePage", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the pause page of the moment", CQorNavigator::HooksInstalled},
    {"ControllerHooks", "refreshTurnDisplay", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the multiplayer alarm's player rows", CQorNavigator::HooksInstalled},
    {"MissionHooks", "setCountdownText, setCountdownColor (the navigator's share)", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, after the SupervisorPlayer stand-in's, which still keeps the values", CQorNavigator::HooksInstalled},
    {"NavigatorNeighbours", "closeVehicleBrowsers, refreshVehicleInfoOrderButton, openDepartment", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the vehicle browsers, the info dialog's order button and the order menu", vehicleordering::NeighboursInstalled},
    // ---- the HUD's windows at a mission's start and around the pause page
    {"SessionHooks", "setObjectivesTitle, closeObjectivesDialog", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the objectives window's title and slide-out, the navigator's with it", HudMessageHooksInstalled},
    {"SessionHooks", "holdNavigator", WiringState::Installed, "GameWiring: CQorNavigator::InstallHooks, the navigator of the moment", CQorNavigator::HooksInstalled},
    {"NavigatorNeighbours", "pauseSupervisorVideo, resumeSupervisorVideo", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the supervisor window's video", HudMessageHooksInstalled},
    {"PausePageChatHooks", "", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the chat window lends its lines to the pause page", HudMessageHooksInstalled},
    {"ClickHooks", "updateCapturedCursor", WiringState::Installed, "GameWiring: CQorRadar::InstallHooks, the radar's armed move cursor over its map and the navigator's command look-up", CQorRadar::HooksInstalled},
    // ---- the HUD's message windows: ticker, objectives, supervisor, chat
    {"ActionHudHooks", "addMessageForPlayer", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the message ticker, which sends through PostTickerMessage", HudMessageHooksInstalled},
    {"InputHooks", "addTickerMessage, openChatLine, chatTakesEscape, refreshObjectives, isOrderingLocked", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the message ticker, the objectives window and the chat fields", HudMessageHooksInstalled},
    {"SessionHooks", "clearObjectives, stopSupervisor, addIncidentEntry, finishIncidentEntry", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the objectives window, the supervisor and the session end's clearing", HudMessageHooksInstalled},
    {"GameHooks", "pauseInterface, resumeInterface", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the ticker halts, the supervisor video and the chat lines follow the pause", HudMessageHooksInstalled},
    {"SaveGameHooks", "objectives, messageTicker, setMissionTexts", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the objectives window's and the ticker's records", HudMessageHooksInstalled},
    {"LobbyViewHooks", "formatChatLine", WiringState::Installed, "InstallHudMessageHooks (gui/hud): FormatChatLine", HudMessageHooksInstalled},
    {"InterfaceHooks", "addTickerMessage, setObjectivesText, addObjectiveMessage, markObjectiveMessage", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the scripts' ticker messages, objectives text and freeplay messages (the objectives window's incident list)", HudMessageHooksInstalled},
    {"ITickerHost", "", WiringState::Installed, "CQorObjectives::Create (gui/hud): the objectives window hosts the ticker's line", TickerHostBound},
    // ---- the save-game dialogs
    {"InputHooks", "isSaveFilesDialogShown, slideOutSaveFilesDialog, openInGameMenu, loadGame", WiringState::Installed, "InstallSaveGameGuiHooks (gui/front/QorSaveGameHooks.cpp), run by QORInterface::CreateMainMenu, emptied by QORInterface::DestroyInterface", SaveGameGuiHooksInstalled},
    {"QorPauseMenuHooks", "", WiringState::Installed, "InstallSaveGameGuiHooks: the in-game set's pause page through the navigator, in menu mode behind the in-game load and save dialog", QorPauseMenuHooksInstalled},
    {"GameHooks", "refreshGameSpeedWindow", WiringState::Installed, "GameWiring: CQorGameSpeedWindow::InstallHooks, the speed window of the moment (else the navigator's speed buttons)", CQorGameSpeedWindow::HooksInstalled},
    {"InputHooks", "hasBaseWindow, baseWindowPage, closeBaseWindowPage, openBaseWindowPage, objectivesOwnFocus", WiringState::Installed, "GameWiring: CQorBaseWindow::InstallHooks, the base window of the moment (the toggle key) and the objectives window's hovered button", CQorBaseWindow::HooksInstalled},
    {"SaveGameHooks", "baseWindow", WiringState::Installed, "GameWiring: CQorBaseWindow::InstallHooks, the keep-open byte and the open mode", CQorBaseWindow::HooksInstalled},
    {"SessionHooks", "showTips", WiringState::Installed, "GameWiring: CQorBaseWindow::InstallHooks, the tips scroller in the base window", CQorBaseWindow::HooksInstalled},
    {"GameHooks", "prepareTutorialStart; SessionHooks clearFirstStart", WiringState::Installed, "GameWiring: CQorBaseWindow::InstallHooks, the base window's page reset and QORInterface's first-start flag", CQorBaseWindow::HooksInstalled},
    {"BaseWindowNeighbours", "updateTickerAndObjectives", WiringState::Installed, "InstallHudMessageHooks (gui/hud): the base window's frame drives the message ticker and the objectives window's rows; without a base window on the screen they run from the supervisor's frame hook and the window's own frame", HudMessageHooksInstalled},
    {"InterfaceHooks", "instruction box", WiringState::Installed, "GameWiring: CQorTutorialInstruction::InstallHooks", CQorTutorialInstruction::HooksInstalled},
    {"InterfaceHooks", "tutorial message box", WiringState::Installed, "GameWiring: CQorTutorialMessage::InstallHooks", CQorTutorialMessage::HooksInstalled},
    {"InterfaceHooks", "setOverlayBackdrop", WiringState::Installed, "GameWiring: CQorTutorialOverlay::InstallHooks", CQorTutorialOverlay::HooksInstalled},
    {"InterfaceHooks", "openNotice, closeNotice, isNoticeAttached, noticeAnswer", WiringState::Installed, "GameWiring: CQorTutorialNotice::InstallHooks, the tutorial notice of the moment", CQorTutorialNotice::HooksInstalled},
    {"TutorialHooks", "resetTutorialNotice, showTutorialNotice", WiringState::Installed, "GameWiring: CQorTutorialNotice::InstallHooks", CQorTutorialNotice::HooksInstalled},
    // ---- the freeplay's buy menus
    // ---- the multiplayer dialogs
    {"QueryHooks", "isLobbyOpen, lobbyGameMode, addServer, isMessageBoxShowing, showMessageBox", WiringState::Installed, "InstallMultiplayerHooks (gui/front/QorMultiplayerDialogs.cpp), run by QORInterface::CreateMainMenu, emptied by QORInterface::DestroyInterface: the lobby's state, the matchmaking dialog's server list and the main menu's notice", MultiplayerHooksInstalled},
    {"LobbyViewHooks", "all but formatChatLine", WiringState::Installed, "InstallMultiplayerHooks: the lobby dialog (CQorLobbyDialog)", MultiplayerHooksInstalled},
    {"SessionHooks", "closeLobbyDialogs", WiringState::Installed, "InstallMultiplayerHooks: the lobby and lobby-finish dialogs", MultiplayerHooksInstalled},
    {"MPEventHooks", "scorePublished, scoreNotPublished", WiringState::Installed, "InstallMultiplayerHooks: the lobby-finish dialog", MultiplayerHooksInstalled},
    {"OnlineScoreHooks", "publishScore", WiringState::Installed, "InstallHighscoreHooks (gui/front/QorShowLocalHighscore.cpp), run by QORInterface::CreateMainMenu and CreateIngameInterface, emptied by QORInterface::DestroyInterface", HighscoreHooksInstalled},
    // ---- vehicle ordering: order menu, vehicle browsers and lists, vehicle info, freeplay pop-ups
    {"VehicleListHooks", "", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the vehicle browsers' lists", vehicleordering::HooksInstalled},
    {"InputHooks", "openOrderMenu, vehicleInfoHoldsInput", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the order menu and the vehicle info dialog", vehicleordering::HooksInstalled},
    {"SessionHooks", "payEarnings, lockBuyMenuUnit", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the earning pop-up and the lists' locks", vehicleordering::HooksInstalled},
    // ---- the freeplay menu, result dialogs and quit menu
    {"SessionHooks", "freeplayObjectivesOption, showLoseDialog, showFreeplayResult", WiringState::Installed, "InstallFreeplayDialogHooks (gui/front/QorFreeplayResult.cpp), run by QORInterface::CreateMainMenu and CreateIngameInterface, emptied by QORInterface::DestroyInterface", FreeplayDialogHooksInstalled},
    {"InputHooks", "isFreeplayQuitDialogShown, quitDialogEscape", WiringState::Installed, "CQorFreeplayQuit::InstallHooks, with the freeplay's dialog hooks", FreeplayDialogHooksInstalled},
    {"FreeplayHighscoreStep", "", WiringState::Installed, "InstallHighscoreHooks (gui/front/QorShowLocalHighscore.cpp), with the high-score dialogs handed to the GUI root", HighscoreHooksInstalled},
    // ---- the achievement popup
    {"MissionHooks", "closeAchievementWindow, showAchievement, isAchievementShowing", WiringState::Installed, "CQorAchievementWindow, made with the in-game set (over the HUD stand-in's entries, given back when it goes)", CQorAchievementWindow::MissionHooksInstalled},
    // ---- the HUD as a whole and the mission result dialogs
    {"SessionHooks", "hideHud, restoreHud, resetHudDialogs, showFreeplayHud, setOptionalHudDialogs, missionResultDue", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, the HUD's hiding, restoring, reset and freeplay set-ups and the result dialogs' requests", QORInterface::HudHooksInstalled},
    {"GameHooks", "hideListedElements, showListedElements, refreshInterfaceForMission", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, the extra HUD dialogs and the campaign set-up", QORInterface::HudHooksInstalled},
    {"InputHooks", "showAwardNotice", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, the multiplayer award notice", QORInterface::HudHooksInstalled},
    {"SaveGameHooks", "refreshHud", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, the vehicle browsers' highlight", QORInterface::HudHooksInstalled},
    {"ObjectHooks", "releaseObject", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks after CQorInfos::InstallHooks (QORInterface::OnObjectRemoved)", QORInterface::HudHooksInstalled},
    {"ResultHooks", "showNewCampaignHighscore, showLocalCampaignHighscore", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, the campaign high-score entry and list handed to the GUI root", QORInterface::HudHooksInstalled},
    {"ResultHooks", "openTransportMenu", WiringState::Installed, "GameWiring: QORInterface::InstallHudHooks, CQorTransevacMenu's ShowWithBackground and SetMission for a transport mission", QORInterface::HudHooksInstalled},
    {"SessionHooks", "setUnitListMode, getBuyMenuPurchaseCount, setBuyMenuPurchaseCount", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the lists refilled at a mission's or freeplay's start and the fleet's counts through a freeplay save", vehicleordering::ListHooksInstalled},
    {"GameHooks", "refreshUnitLists", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the lists' rows redrawn", vehicleordering::ListHooksInstalled},
    {"SaveGameHooks", "lockVehicleUnit", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the lists' rows of the unit locked", vehicleordering::ListHooksInstalled},
    {"ActionHudHooks", "vehicleReturned", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the freeplay fleet's vehicle back in the base", vehicleordering::ListHooksInstalled},
    {"ObjectHooks", "releaseObject (the lists' share)", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, after the info bar's: a lost vehicle leaves the freeplay fleet", vehicleordering::ListHooksInstalled},
    {"OrderStackHudHooks", "", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, GameOrderStackWorld's unit locks, waiting times and freeplay stock answered by the lists", vehicleordering::OrderStackHooksInstalled},
    {"MoneyDisplays", "", WiringState::Installed, "GameWiring: vehicleordering::InstallHooks, the vehicle info dialog and the buy/sell pop-up refreshed after the mission's refreshMoney", vehicleordering::MoneyDisplaysInstalled},
};
// clang-format on

} // namespace

// Returns a view of kWiringTable and no copy; the array lasts as long as the program, so the view
// stays valid. No check is run here: a reader calls a row's check when it wants the present state.
// Rows marked Open or TestSeam carry a null pointer in that place, so it has to be tested before
// the call. As several rows can share one check, the number of true answers is not a number of
// installers.
std::span<const WiringRow> GetWiringTable()
{
    return kWiringTable;
}

// The order matters where two installers share an entry. Three sequences have to be kept:
// CQorInfos, then QORInterface, then vehicleordering for releaseObject; SupervisorPlayer before
// CQorNavigator for the countdown; InstallHudScriptHooks before the base window and the tutorial's
// boxes. Hooks that come with other objects, such as the router's, the campaign's or the main
// menu's, are not set here.
void InstallGameWiring()
{
    InstallInputDeviceHooks();
    InstallSceneAppHooks();
    InstallGameHooks();
    // Writes into FrameHooks like InstallGameHooks above, but into different members, so neither
    // call undoes the other.
    InstallNetworkHooks();
    InstallSessionHooks();
    InstallScenePartHooks();
    InstallSoundHooks();
    InstallMissionStandIns();
    // the freeplay incidents for the controller's factory
    RegisterMedicalIncidents();
    RegisterFireIncidents();
    RegisterCarAccidents();
    // Has to come before CQorNavigator::InstallHooks: the navigator puts its share of
    // setCountdownText and setCountdownColor over the entries made here, which go on keeping the
    // values.
    SupervisorPlayer::InstallMissionHooks();
    InstallHudScriptHooks();
    // Can run before there is a GUI manager, because the cursor is looked up at each use and not
    // now.
    InstallCursorHooks();
    InstallGuiModalQuestion();
    InstallFollowHooks();
    InstallAimQuestion();
    // The unique pointer owns the world, and EOrderStack gets a bare pointer on the next line. The
    // object must exist before SetWorld is called, and RemoveGameWiring has to withdraw the
    // pointer before it lets the object go.
    g_orderWorld = std::make_unique<GameOrderStackWorld>();
    EOrderStack::SetWorld(g_orderWorld.get());
    SetCommandActions(&g_commandActions);
    InstallFloorPaintCollector();
    InstallTransporterEvents();
    InstallVoiceControl();
    InstallFreeplayEvents();
    InstallFileStreamTimeHook();
    InstallGuiAppServices();
    CQorActions::InstallHooks();
    CQorPopUpMenu::InstallHooks();
    // The info bar's entry for releaseObject has to be there first. QORInterface::InstallHudHooks
    // and vehicleordering::InstallHooks both take a share in the same entry further down, and
    // moved in front of them this call would come last in the chain.
    CQorInfos::InstallHooks();
    // after the info bar's: the object's release reaches the HUD as a whole
    QORInterface::InstallHudHooks();
    CQorRadar::InstallHooks();
    // Follows SupervisorPlayer::InstallMissionHooks, since the navigator adds to countdown entries
    // that exist by then. In the other order the supervisor's entries would be the ones laid on
    // top.
    CQorNavigator::InstallHooks();
    InstallHudMessageHooks();
    CQorGameSpeedWindow::InstallHooks();
    CQorCameraUnderHeliIcon::InstallHooks();
    // after the script rows: the base window and the tutorial's boxes answer
    // their own rows
    CQorBaseWindow::InstallHooks();
    CQorTutorialInstruction::InstallHooks();
    CQorTutorialMessage::InstallHooks();
    CQorTutorialOverlay::InstallHooks();
    CQorTutorialNotice::InstallHooks();
    // Stands late for two shared matters: the lists' part of releaseObject follows the info bar's,
    // so a lost vehicle leaves the freeplay fleet after the bar has let go of it, and the money
    // displays are refreshed after the mission's refreshMoney.
    vehicleordering::InstallHooks();
    CQorTransevacMenu::InstallHooks();
    CQorMapOverlay::InstallHooks();
    CQorDerrickWindow::InstallHooks();
}

// Takes the hooks away, mostly in the opposite order of their installation. The sequence is strict
// where entries were chained: vehicleordering goes before QORInterface and that before CQorInfos,
// so releaseObject is unwound from the last share to the first, and the navigator goes before
// SupervisorPlayer. Tables with other owners lose single members; FrameHooks, GameHooks and
// SceneAppHooks are reset whole at the end.
void RemoveGameWiring()
{
    CQorDerrickWindow::RemoveHooks();
    CQorMapOverlay::RemoveHooks();
    CQorTransevacMenu::RemoveHooks();
    CQorTutorialNotice::RemoveHooks();
    CQorTutorialOverlay::RemoveHooks();
    CQorTutorialMessage::RemoveHooks();
    CQorTutorialInstruction::RemoveHooks();
    // Goes ahead of RemoveHudScriptHooks further down, as do the tutorial's boxes above. They were
    // installed after the script rows, so they have to be taken off first.
    CQorBaseWindow::RemoveHooks();
    CQorCameraUnderHeliIcon::RemoveHooks();
    CQorGameSpeedWindow::RemoveHooks();
    vehicleordering::RemoveHooks();
    CQorNavigator::RemoveHooks();
    CQorRadar::RemoveHooks();
    RemoveHudMessageHooks();
    QORInterface::RemoveHudHooks();
    CQorInfos::RemoveHooks();
    CQorPopUpMenu::RemoveHooks();
    CQorActions::RemoveHooks();
    // A default table clears all seven services at one stroke. No other installer is listed for
    // it, so no foreign entry is lost.
    GetQorAppServices() = QorAppServices();
    RemoveFreeplayEvents();
    RemoveVoiceControl();
    RemoveFloorPaintCollector();
    RemoveTransporterEvents();
    // Just this member, since the table is shared: RemoveSoundHooks below clears the two voice
    // loaders, and loadTransAid belongs to CQorTransevacMenu.
    GetModReloadHooks().resetFileStreamTime = nullptr;
    // Null ends the use of g_commandActions, while the object itself stays alive and can be set
    // again by the next InstallGameWiring. CommandActionsFilled turns false here.
    SetCommandActions(nullptr);
    // The order stack loses its pointer first, then the object is destroyed. The other way round
    // EOrderStack would for a moment hold the address of a deleted world, and code run by the
    // destructor could still reach it there.
    EOrderStack::SetWorld(nullptr);
    g_orderWorld.reset();
    RemoveFollowHooks();
    GetControllerHooks().actingUnitPreparesAim = nullptr;
    RemoveCursorHooks();
    GetInputHooks().isGuiModal = nullptr;
    RemoveHudScriptHooks();
    SupervisorPlayer::RemoveMissionHooks();
    RemoveMissionStandIns();
    UnregisterMedicalIncidents();
    UnregisterFireIncidents();
    UnregisterCarAccidents();
    RemoveSoundHooks();
    // The sun and the ambient emitters get empty records, which undoes InstallScenePartHooks. The
    // table is not reset as a whole: the music has gone with RemoveSoundHooks, the radar has its
    // own removal, and the router's parts come from ERouteFinder and are not this function's to
    // clear.
    ScenePartHooks& parts = GetScenePartHooks();
    parts.ambientEmitters = SceneArchivePart();
    parts.sun = SceneArchivePart();
    // The four entries of InstallSessionHooks are cleared singly. The campaign, the loading page
    // and the full-screen video have entries in the same table that were set elsewhere and may
    // still be in use.
    SessionHooks& session = GetSessionHooks();
    session.closeMainMenu = nullptr;
    session.runApplicationFrame = nullptr;
    session.openMainMenu = nullptr;
    session.isMainMenuOpen = nullptr;
    // Undoes the input and network application entries; the four network entries in FrameHooks
    // fall with the reset on the next line. Both lines are needed to take back InstallNetworkHooks
    // completely.
    RemoveNetworkHooks();
    // These whole-table resets also drop entries that InstallGameWiring did not set, if they are
    // still there: the campaign's startCampaignMission and nextTestRunMission in FrameHooks and
    // the loading page's setLoadingProgress in SceneAppHooks. A new InstallGameWiring alone does
    // not bring those back; their own installers have to run again.
    GetFrameHooks() = FrameHooks();
    GetGameHooks() = GameHooks();
    GetSceneAppHooks() = SceneAppHooks();
    // Just the one entry set by InstallInputDeviceHooks. tickCountMs of the same table is left as
    // it is, so a clock set by a test outlasts the removal.
    GetInputDeviceHooks().frameTime = nullptr;
}

// Kept apart from InstallGameWiring because, by the table's account, the engine calls it after
// InitInput. The input manager is looked up at each call of MarkupControlName, so a hook installed
// earlier would merely answer false until the manager exists.
void InstallMarkupHooks()
{
    GetMarkupHooks().controlDisplayName = MarkupControlName;
}

// Counterpart of InstallMarkupHooks and no part of RemoveGameWiring, so it has to be called
// separately. From here until the next installation MarkupHooksFilled is false.
void RemoveMarkupHooks()
{
    GetMarkupHooks().controlDisplayName = nullptr;
}
