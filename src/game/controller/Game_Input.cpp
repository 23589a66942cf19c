// The game's named input actions, their default keys and the hotkeys: unit
// groups, game speed, the base and pause keys, Escape, quick load, the
// developer and cheat keys. Handlers take the control's value: 1.0 or more
// when a key goes down, negative when it goes up; hotkeys act on the
// release unless said otherwise.

#include "game/controller/CameraControl.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMissionTutorial.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"
#include "render/CoreTime.h"

#include <cstdint>
#include <vector>

namespace QOR
{

// Letters that no default binding uses.
const char* const Game::kCheatKeys[5] = {"Keyboard0.J", "Keyboard0.K", "Keyboard0.L", "Keyboard0.U",
                                         "Keyboard0.Y"};

namespace
{

// Steps of the two key sequences must follow within this time: whole
// seconds of running time for the cheat, milliseconds of the tick count for
// the test disasters.
constexpr int32_t kCheatWindowSeconds = 1000;
constexpr uint32_t kRobotWindowMs = 1000;

// The manager can be null, so callers that use it directly test it first; the two modifier helpers
// below then report the key as up.
InputManager* Input()
{
    return InputManager::GetInstance();
}

// Reads the modifier at the moment of the call. Most hotkeys act on the release, so Shift has to
// be down still when the main key comes up, not merely when it went down.
bool ShiftDown()
{
    InputManager* input = Input();
    return input != nullptr && input->IsShiftDown();
}

bool CtrlDown()
{
    InputManager* input = Input();
    return input != nullptr && input->IsCtrlDown();
}

// Runs a hook that answers a question. A hook that nobody has set counts as "no", so callers must
// phrase their condition so that false is the right answer when the GUI part behind it is not
// attached.
template <typename Fn>
bool Ask(const Fn& hook)
{
    return hook && hook();
}

// Runs a hook that takes no arguments and does nothing when it is unset. Hooks with arguments
// can't go through here; their callers test them on the spot.
template <typename Fn>
void Call(const Fn& hook)
{
    if (hook)
        hook();
}

// The answer cuts both ways: the speed and pause keys are refused while this is true, but
// OnSwitchBase accepts its keys in spite of locked input when it is true.
bool VehicleInfoHoldsInput()
{
    return Ask(GetInputHooks().vehicleInfoHoldsInput);
}

// Enter's and Space's first work: a playing video is skipped, and a ready
// loading page starts the mission.
void SkipVideoAndStart()
{
    InputHooks& hooks = GetInputHooks();
    if (hooks.skipVideo)
        hooks.skipVideo();
    Call(hooks.startFromLoadingPage);
}

// Hides the popup menu only when it is shown and SetPopupMenuPinned has not pinned it. Both the
// objectives key and Escape clear the popup through this.
void HidePopupUnlessPinned(const Game& game)
{
    InputHooks& hooks = GetInputHooks();
    if (!game.IsPopupMenuPinned() && Ask(hooks.isPopupMenuShown))
        Call(hooks.hidePopupMenu);
}

// Cuts the fraction off, so time differences are taken between whole numbers: steps at 10.9 and
// 1010.1 become 10 and 1010, which differ by 1000 although a little less has really passed.
int32_t RunningSeconds()
{
    return static_cast<int32_t>(GetCoreTime());
}

// ---- The action handlers, one plain function each.

void OnLeftClick(float v)
{
    if (Game* game = Game::GetInstance())
        game->OnLeftButton(v);
}
void OnRightClick(float v)
{
    if (Game* game = Game::GetInstance())
        game->OnRightButton(v);
}
void OnTiltCam(float) {}
void OnRight(float v)
{
    OnCameraDirectionKey(CameraKey::kRight, v);
}
void OnLeft(float v)
{
    OnCameraDirectionKey(CameraKey::kLeft, v);
}
void OnUp(float v)
{
    OnCameraDirectionKey(CameraKey::kUp, v);
}
void OnDown(float v)
{
    OnCameraDirectionKey(CameraKey::kDown, v);
}
void OnZoomIn(float v)
{
    OnCameraZoomIn(v);
}
void OnZoomOut(float v)
{
    OnCameraZoomOut(v);
}
void OnToggleRotate(float v)
{
    OnCameraToggleRotate(v);
}
void OnEntry(float v)
{
    if (Game* game = Game::GetInstance())
        game->JumpToEntryPoint(v);
}
void OnJumpToSquad(float v)
{
    if (Game* game = Game::GetInstance())
        game->JumpToNextUnit(v);
}
void OnJumpToIdleSquad(float v)
{
    if (Game* game = Game::GetInstance())
        game->JumpToNextIdleUnit(v);
}

// Moves no camera. The release only skips a video or starts from the loading page, and it needs
// neither a Game instance nor unlocked input, since both can be lacking at that point.
void OnCenterCamZ(float v)
{
    if (v < 0.0f)
        SkipVideoAndStart();
}

void OnSpeedOne(float v)
{
    Game::OnSpeedKey(1, v);
}
void OnSpeedTwo(float v)
{
    Game::OnSpeedKey(2, v);
}
void OnSpeedThree(float v)
{
    Game::OnSpeedKey(3, v);
}
// The group handlers turn the key's number into an index from 0, so the key 1 stores and recalls
// group 0 and the key 6 group 5.
void OnGroupOne(float v)
{
    Game::OnGroupKey(0, v);
}
void OnGroupTwo(float v)
{
    Game::OnGroupKey(1, v);
}
void OnGroupThree(float v)
{
    Game::OnGroupKey(2, v);
}
void OnGroupFour(float v)
{
    Game::OnGroupKey(3, v);
}
void OnGroupFive(float v)
{
    Game::OnGroupKey(4, v);
}
void OnGroupSix(float v)
{
    Game::OnGroupKey(5, v);
}

void OnSwitchBaseFireDept(float v)
{
    Game::OnSwitchBase(Game::kBaseFireDept, v);
}
void OnSwitchBaseTHW(float v)
{
    Game::OnSwitchBase(Game::kBaseTHW, v);
}
void OnSwitchBasePolice(float v)
{
    Game::OnSwitchBase(Game::kBasePolice, v);
}
void OnSwitchBaseAmbulance(float v)
{
    Game::OnSwitchBase(Game::kBaseAmbulance, v);
}

// Forces the mission's result, 1 for a win and 2 for a loss. It needs the cheat mode with Shift
// and Ctrl held at the release, unlocked input and a running mission.
void OnInstantResult(int32_t result, float v)
{
    Game* game = Game::GetInstance();
    if (v >= 0.0f || game == nullptr || !Game::IsMasterKeyHeld() || game->IsInputLocked())
        return;
    EMission* mission = game->GetMission();
    if (mission == nullptr)
        return;
    // A loss ends here. A win also has to close the open incidents below, but only when a freeplay
    // controller runs in its missions mode.
    mission->SetForcedResult(result);
    EFreeplay* freeplay = EFreeplay::GetController();
    if (result != 1 || freeplay == nullptr || freeplay->GetSubMode() != EFreeplay::kMissions)
        return;
    for (EFreeplay::IncidentEntry& entry : freeplay->GetIncidentEntries())
    {
        // Incidents in any other state, and those finished already, keep their values.
        if (!entry.finished && entry.state == 3)
        {
            entry.finished = true;
            entry.timer = 0.0f;
        }
    }
}
void OnInstantWin(float v)
{
    OnInstantResult(1, v);
}
void OnInstantLose(float v)
{
    OnInstantResult(2, v);
}

void OnKill(float v)
{
    Game::OnKillKey(v);
}
void OnSaveGame(float v)
{
    Game::OnQuicksaveKey(v);
}

void OnScrollUp(float v)
{
    if (GetInputHooks().sendWheelToGui)
        GetInputHooks().sendWheelToGui(1000, v);
}
void OnScrollDown(float v)
{
    if (GetInputHooks().sendWheelToGui)
        GetInputHooks().sendWheelToGui(1001, v);
}

void OnRobotKey0(float v)
{
    Game::OnRobotKey(0, v);
}
void OnRobotKey1(float v)
{
    Game::OnRobotKey(1, v);
}
void OnRobotKey2(float v)
{
    Game::OnRobotKey(2, v);
}
void OnRobotKey3(float v)
{
    Game::OnRobotKey(3, v);
}

// Sets the state rather than flipping it: B alone switches the blue lights on for the whole
// selection, Shift+B switches them off. A mixed selection therefore ends up uniform.
void OnToggleBL(float v)
{
    Game* game = Game::GetInstance();
    EScene* scene = EScene::GetInstance();
    if (v >= 0.0f || game == nullptr || scene == nullptr || game->IsInputLocked() || !k7_blkey.GetBool())
        return;
    const bool on = !ShiftDown();
    const bool network = IsNetworkGameType(game->GetGameType());
    // Holds its own copy of the selection, so the loop keeps its footing if the scene's selection
    // changes meanwhile.
    const EScene::Selection selection = scene->GetSelection();
    for (EGenericObject* object : selection)
    {
        // In a network game a selection may hold other players' units; only those of the acting
        // player are switched.
        if (network && object->GetOwner() != game->GetActingPlayerIndex())
            continue;
        object->SetBlueLights(on);
    }
}

void OnEnableHighlightingIcons(float v)
{
    if (v >= 0.0f)
        return;
    // Comes before the lock test on purpose of order: Space must be able to skip a video or leave
    // the loading page even while the game's input is locked.
    SkipVideoAndStart();
    Game* game = Game::GetInstance();
    if (game == nullptr || game->IsInputLocked())
        return;
    game->ToggleHighlightIcons();
}

void OnCheat0(float v)
{
    Game::OnCheatKey(0, v);
}
void OnCheat1(float v)
{
    Game::OnCheatKey(1, v);
}
void OnCheat2(float v)
{
    Game::OnCheatKey(2, v);
}
void OnCheat3(float v)
{
    Game::OnCheatKey(3, v);
}
void OnCheat4(float v)
{
    Game::OnCheatKey(4, v);
}

// Hands the number keys 7, 8, 9 and 0 on to the mission, which decides what they do. Shift and
// Ctrl are passed as they stand at the release. Any key value other than 7, 8 or 9 ends up in
// OnKey0.
void OnMissionKey(int32_t key, float v)
{
    Game* game = Game::GetInstance();
    if (v >= 0.0f || game == nullptr || game->IsInputLocked())
        return;
    EMission* mission = game->GetMission();
    if (mission == nullptr)
        return;
    const bool shift = ShiftDown();
    const bool ctrl = CtrlDown();
    switch (key)
    {
    case 7:
        mission->OnKey7(shift, ctrl);
        break;
    case 8:
        mission->OnKey8(shift, ctrl);
        break;
    case 9:
        mission->OnKey9(shift, ctrl);
        break;
    default:
        mission->OnKey0(shift, ctrl);
        break;
    }
}
void OnKey7(float v)
{
    OnMissionKey(7, v);
}
void OnKey8(float v)
{
    OnMissionKey(8, v);
}
void OnKey9(float v)
{
    OnMissionKey(9, v);
}
void OnKey0(float v)
{
    OnMissionKey(0, v);
}

void OnSendHome(float v)
{
    if (Game* game = Game::GetInstance())
        game->OnSendHomeKey(v);
}

// Flips the setting, then has every generic object drop its bars, whichever way the setting went.
// If the variable isn't registered, the bars are still dropped.
void OnToggleExtinguishBars(float v)
{
    if (v >= 0.0f)
        return;
    if (ConsoleVar* bars = ConfigManager::GetInstance()->FindVar("e_extinguish_bars"))
        bars->SetBool(!bars->GetBool());
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // The pointers are gathered first, so that the calls on the objects don't run while the
    // scene's list is being walked.
    std::vector<EGenericObject*> objects;
    for (auto* node = scene->GetGenericObjects().First(); node != nullptr;
         node = scene->GetGenericObjects().Next(node))
        objects.push_back(static_cast<EGenericObject*>(node->mValue));
    for (EGenericObject* object : objects)
        object->DropExtinguishBars();
}

void OnVoice(float) {}

// Unlocks the campaign progress with the master keys held, but not while a freeplay in missions
// mode is running; other freeplay modes and no freeplay at all let it through.
void OnCheatCAM(float v)
{
    if (v >= 0.0f || !Game::IsMasterKeyHeld())
        return;
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay != nullptr && freeplay->GetSubMode() == EFreeplay::kMissions)
        return;
    if (ECampaignProgress* progress = ECampaignProgress::GetInstance())
        progress->UnlockEverything();
}

// Each release adds 100000 to the current budget, so 5000 becomes 105000 and then 205000. Without
// a mission nothing happens.
void OnCheatMoney(float v)
{
    Game* game = Game::GetInstance();
    if (v >= 0.0f || game == nullptr || !Game::IsMasterKeyHeld())
        return;
    if (EMission* mission = game->GetMission())
        mission->SetBudget(mission->GetBudget() + 100000);
}

// Works on the press, unlike most hotkeys here, and only in network games.
void OnChat(float v)
{
    const Game* game = Game::GetInstance();
    if (v > 0.0f && game != nullptr && IsNetworkGameType(game->GetGameType()))
        Call(GetInputHooks().openChatLine);
}

// Pairs an action's bare name with its handler. The default bindings refer to the same names with
// "ui." in front, while GetAction and UnBind take them bare, so a renamed action has to be changed
// in each of these places.
struct ActionEntry
{
    const char* name;
    ActionHandler handler;
};

// The action table in registration order.
const ActionEntry kActions[] = {
    {"LeftClick", OnLeftClick},
    {"RightClick", OnRightClick},
    {"TiltCamDown", OnTiltCam},
    {"TiltCamUp", OnTiltCam},
    {"Right", OnRight},
    {"Left", OnLeft},
    {"Up", OnUp},
    {"Down", OnDown},
    {"Entry", OnEntry},
    {"ZoomIn", OnZoomIn},
    {"ZoomOut", OnZoomOut},
    {"JumpToSquad", OnJumpToSquad},
    {"CenterCamZ", OnCenterCamZ},
    {"ToggleRotate", OnToggleRotate},
    {"SpeedOne", OnSpeedOne},
    {"SpeedTwo", OnSpeedTwo},
    {"SpeedThree", OnSpeedThree},
    {"GroupOne", OnGroupOne},
    {"GroupTwo", OnGroupTwo},
    {"GroupThree", OnGroupThree},
    {"GroupFour", OnGroupFour},
    {"GroupFive", OnGroupFive},
    {"GroupSix", OnGroupSix},
    {"JumpToIdleSquad", OnJumpToIdleSquad},
    {"SwitchMenu", Game::OnSwitchMenu},
    {"SwitchObjectives", Game::OnSwitchObjectives},
    {"SwitchBaseFireDept", OnSwitchBaseFireDept},
    {"SwitchBaseTHW", OnSwitchBaseTHW},
    {"SwitchBasePolice", OnSwitchBasePolice},
    {"SwitchBaseAmbulance", OnSwitchBaseAmbulance},
    {"InstantWin", OnInstantWin},
    {"InstantLose", OnInstantLose},
    {"Kill", OnKill},
    {"Burn", Game::OnBurnKey},
    {"SaveGame", OnSaveGame},
    {"LoadGame", Game::OnLoadGameKey},
    {"ScrollUp", OnScrollUp},
    {"ScrollDown", OnScrollDown},
    {"RobotKey0", OnRobotKey0},
    {"RobotKey1", OnRobotKey1},
    {"RobotKey2", OnRobotKey2},
    {"RobotKey3", OnRobotKey3},
    {"SwitchPause", Game::OnSwitchPause},
    {"ToggleBL", OnToggleBL},
    {"EnableHighlightingIcons", OnEnableHighlightingIcons},
    {"Cheat0", OnCheat0},
    {"Cheat1", OnCheat1},
    {"Cheat2", OnCheat2},
    {"Cheat3", OnCheat3},
    {"Cheat4", OnCheat4},
    {"OnKey7", OnKey7},
    {"OnKey8", OnKey8},
    {"OnKey9", OnKey9},
    {"OnKey0", OnKey0},
    {"SendHome", OnSendHome},
    {"OnToggleExtinguishBars", OnToggleExtinguishBars},
    {"OnVoice", OnVoice},
    {"CheatCAM", OnCheatCAM},
    {"CheatMoney", OnCheatMoney},
    {"Chat", OnChat},
    // after the table: the route finder's debug drawing, bound to no key
    {"RouteFinderDebug", Game::OnRouteFinderDebugKey},
};

// One row per key. An action may fill several rows, as "Up" does with the arrow key and W; both
// controls then reach the same handler.
struct BindingEntry
{
    const char* action;
    const char* control;
};

// The default bindings in the order they are made.
const BindingEntry kDefaultBindings[] = {
    {"ui.LeftClick", "Mouse0.Button0"},
    {"ui.RightClick", "Mouse0.Button1"},
    {"ui.ZoomIn", "Keyboard0.PgUp"},
    {"ui.ZoomOut", "Keyboard0.PgDown"},
    {"ui.Right", "Keyboard0.Right"},
    {"ui.Left", "Keyboard0.Left"},
    {"ui.Up", "Keyboard0.Up"},
    {"ui.Down", "Keyboard0.Down"},
    {"ui.Up", "Keyboard0.W"},
    {"ui.Left", "Keyboard0.A"},
    {"ui.Down", "Keyboard0.S"},
    {"ui.Right", "Keyboard0.D"},
    {"ui.Entry", "Keyboard0.Home"},
    {"ui.ZoomIn", "Keyboard0.NP+"},
    {"ui.ZoomOut", "Keyboard0.NP-"},
    {"ui.JumpToSquad", "Keyboard0.N"},
    {"ui.CenterCamZ", "Keyboard0.Enter"},
    {"ui.CenterCamZ", "Keyboard0.Return"},
    {"ui.ToggleRotate", "Keyboard0.LCtrl"},
    {"ui.ToggleRotate", "Keyboard0.RCtrl"},
    {"ui.SendHome", "Keyboard0.NP0"},
    {"ui.SpeedOne", "Keyboard0.NP1"},
    {"ui.SpeedTwo", "Keyboard0.NP2"},
    {"ui.SpeedThree", "Keyboard0.NP3"},
    {"ui.GroupOne", "Keyboard0.1"},
    {"ui.GroupTwo", "Keyboard0.2"},
    {"ui.GroupThree", "Keyboard0.3"},
    {"ui.GroupFour", "Keyboard0.4"},
    {"ui.GroupFive", "Keyboard0.5"},
    {"ui.GroupSix", "Keyboard0.6"},
    {"ui.OnKey7", "Keyboard0.7"},
    {"ui.OnKey8", "Keyboard0.8"},
    {"ui.OnKey9", "Keyboard0.9"},
    {"ui.OnKey0", "Keyboard0.0"},
    {"ui.SwitchObjectives", "Keyboard0.Tab"},
    {"ui.SwitchBaseFireDept", "Keyboard0.F1"},
    {"ui.SwitchBasePolice", "Keyboard0.F2"},
    {"ui.SwitchBaseAmbulance", "Keyboard0.F3"},
    {"ui.SwitchBaseTHW", "Keyboard0.F4"},
    {"ui.Kill", "Keyboard0.NP4"},
    {"ui.Burn", "Keyboard0.NP5"},
    {"ui.ToggleBL", "Keyboard0.B"},
    {"ui.EnableHighlightingIcons", "Keyboard0.Space"},
    {"ui.JumpToIdleSquad", "Keyboard0.I"},
    {"ui.SwitchPause", "Keyboard0.P"},
    {"ui.ScrollUp", "Mouse0.Z0+"},
    {"ui.ScrollDown", "Mouse0.Z0-"},
    {"ui.OnToggleExtinguishBars", "Keyboard0.NP/"},
    {"ui.SaveGame", "Keyboard0.F5"},
    {"ui.LoadGame", "Keyboard0.F9"},
    {"ui.Chat", "Keyboard0.T"},
    {"ui.SwitchMenu", "Keyboard0.Escape"},
};

} // namespace

// Registration has to come before the bindings: BindDefaultKeys looks the cheat actions up by name
// to bind them hard, and that lookup needs them in place.
void Game::RegisterInputActions()
{
    InputManager* input = Input();
    if (input == nullptr)
        return;
    for (const ActionEntry& entry : kActions)
        input->RegisterAction(BLString(entry.name), entry.handler);
    BindDefaultKeys();
}

// Rebuilds the bindings from scratch, so it can be called again to return to the defaults. The
// order matters: old bindings are cleared first, then the table is bound, then the cheat keys are
// bound hard to their actions.
void Game::BindDefaultKeys()
{
    InputManager* input = Input();
    if (input == nullptr)
        return;
    input->ClearBindings();
    for (const char* action : {"Right", "Left", "Forward", "Backward"})
    {
        // "Forward" and "Backward" are no actions of the game: unbinding
        // them only succeeds when someone registered them
        if (input->IsActionRegistered(BLString(action)))
            input->UnBind(BLString(action));
    }
    // Home and the keys 1 to 3 get game actions from the table right below, so any hard binding on
    // them has to go first.
    for (const char* control :
         {"Keyboard0.Home", "Keyboard0.End", "Keyboard0.1", "Keyboard0.2", "Keyboard0.3"})
        input->HardUnbind(BLString(control));
    for (const BindingEntry& entry : kDefaultBindings)
        input->Bind(BLString(entry.control), BLString(entry.action));
    // The index ties three things together: key i of kCheatKeys, the action "Cheat" plus i, and
    // step i of OnCheatKey. For i = 2 that is Keyboard0.L, Cheat2 and the third step.
    for (int32_t i = 0; i < 5; ++i)
        input->HardBind(BLString(kCheatKeys[i]), input->GetAction(BLString::Formatted("Cheat%d", i)));
    input->HardBind(BLString("Keyboard0.F12"), input->GetAction(BLString("CheatCAM")));
    input->HardBind(BLString("Keyboard0.F11"), input->GetAction(BLString("CheatMoney")));
    input->HardBind(BLString("Keyboard0.F7"), input->GetAction(BLString("InstantWin")));
    input->HardBind(BLString("Keyboard0.F8"), input->GetAction(BLString("InstantLose")));
}

// Unpinning also hides the menu at once; pinning changes only the flag and does not open anything.
void Game::SetPopupMenuPinned(bool pinned)
{
    mHotkeys.popupPinned = pinned;
    if (!pinned)
        Call(GetInputHooks().hidePopupMenu);
}

// The common gate of the group, speed and objectives keys: input unlocked, a mission present and
// no cutscene running. OnSwitchBase and OnLoadGameKey make their own tests, because their rules
// differ from this one.
bool Game::IsPlaying() const
{
    const EMission* mission = GetMission();
    return !mInputLocked && mission != nullptr && !mission->IsCutsceneMode();
}

// All three parts are needed: the cheat mode switched on, for instance by the sequence in
// OnCheatKey, and both Shift and Ctrl down.
bool Game::IsMasterKeyHeld()
{
    return cheat_mastermode.GetBool() && ShiftDown() && CtrlDown();
}

// The dirty flag goes up with each flip, so a change can be noticed even if the state is flipped
// twice and ends where it began.
void Game::ToggleHighlightIcons()
{
    mHighlightIconsOn = !mHighlightIconsOn;
    mHighlightDirty = true;
}

// Writes the speed straight into the game speed variable on the release, then has the speed window
// redrawn. Refused in network games, where one player must not change the pace alone. OnGroupKey
// also calls this for Shift with 1 to 3.
void Game::OnSpeedKey(int32_t speed, float value)
{
    Game* game = GetInstance();
    if (value >= 0.0f || game == nullptr || !game->IsPlaying() || IsNetworkGameType(game->mGameType) ||
        VehicleInfoHoldsInput())
        return;
    k7_gamespeed.SetFloat(static_cast<float>(speed));
    Call(GetGameHooks().refreshGameSpeedWindow);
}

// Handles press and release of a group key. The press stores the selection with Ctrl or recalls
// the group without it; the release only clears the held flag. Anything from 0 upwards counts as a
// press.
void Game::OnGroupKey(int32_t group, float value)
{
    Game* game = GetInstance();
    if (game == nullptr || !game->IsPlaying() || group < 0 || group > 5)
        return;
    bool& held = game->mHotkeys.groupHeld[group];
    // Shift turns the keys 1 to 3 into speed keys, unless the key is held
    // as a group key already
    if (group < 3 && ShiftDown() && !held)
    {
        OnSpeedKey(group + 1, value);
        return;
    }
    if (value < 0.0f)
    {
        held = false;
        return;
    }
    // Key repeat sends further presses while the key is down; without this test the group would be
    // recalled again with each one.
    if (held)
        return;
    if (EScene* scene = EScene::GetInstance())
    {
        if (CtrlDown())
            scene->StoreGroup(group);
        else
            scene->RecallGroup(group);
    }
    held = true;
}

// Follows the five-key sequence that turns the cheat mode on. cheatStep holds the index of the key
// expected next: J sets it to 1, K finds 1 and sets 2, L sets 3, U sets 4, and Y finds 4 and
// completes it. K pressed again after L finds 3 instead of 1 and drops the sequence to 0.
void Game::OnCheatKey(int32_t index, float value)
{
    Game* game = GetInstance();
    if (value >= 0.0f || game == nullptr)
        return;
    HotkeyState& state = game->mHotkeys;
    const int32_t now = RunningSeconds();
    // The first key starts the sequence afresh from any step, so a failed attempt needs no pause.
    // Network clients can't start it, nor can it be started once the mode is on.
    if (index == 0)
    {
        if (cheat_mastermode.GetBool() || IsClientGameType(game->mGameType))
            return;
        state.cheatStep = 1;
        state.cheatTime = now;
        return;
    }
    if (state.cheatStep != index || now - state.cheatTime >= kCheatWindowSeconds)
    {
        // out of order or too late: the sequence starts again
        state.cheatStep = 0;
        return;
    }
    state.cheatStep = index + 1;
    // The window runs from one step to the next, not from the first key: each accepted step
    // restarts it.
    state.cheatTime = now;
    if (index == 4)
    {
        cheat_mastermode.SetBool(true);
        game->ShowScreenMessage(BLWString("Cheat activated"), 2.0f);
    }
}

// Follows four keys that set off a random test disaster; the cheat mode must be on. robotStep
// gains one bit per key, going 0, 1, 3, 7, 15. The index goes unchecked into a table of four, so
// callers must pass 0 to 3.
void Game::OnRobotKey(int32_t index, float value)
{
    Game* game = GetInstance();
    if (value >= 0.0f || game == nullptr || !cheat_mastermode.GetBool())
        return;
    HotkeyState& state = game->mHotkeys;
    // A tick source set on the game takes the place of the system's clock.
    const uint32_t now = (game->mTickSource != nullptr ? game->mTickSource : SystemTicks)();
    // Unsigned subtraction stays right when the tick count wraps: from 4294967196 to 400 gives
    // 500, which is in time.
    const bool inTime = now - state.robotTime < kRobotWindowMs;
    static constexpr int32_t kExpectedStep[4] = {0, 1, 3, 7};
    // A key out of order clears the sequence. That includes the first key pressed twice: the
    // second press finds step 1 where 0 is expected.
    if (state.robotStep != kExpectedStep[index])
    {
        state.robotStep = 0;
        state.robotTime = 0;
        return;
    }
    switch (index)
    {
    case 0:
        state.robotStep = 1;
        break;
    case 1:
        if (inTime)
            state.robotStep = 3;
        break;
    case 2:
        if (inTime)
            state.robotStep = 7;
        break;
    default:
        // The last key ends the sequence either way; only the disaster depends on the time.
        if (inTime)
        {
            state.robotStep = 15;
            game->RunTestDisaster(BLRand() % 3);
        }
        state.robotStep = 0;
        state.robotTime = 0;
        return;
    }
    state.robotTime = now;
}

// Applies one disaster to the whole scene: 0 makes vehicles defect, 1 ignites the fire objects of
// houses, 2 injures persons. Other numbers change nothing.
void Game::RunTestDisaster(int32_t disaster)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    std::vector<EGenericObject*> objects;
    for (auto* node = scene->GetGenericObjects().First(); node != nullptr;
         node = scene->GetGenericObjects().Next(node))
        objects.push_back(static_cast<EGenericObject*>(node->mValue));
    for (EGenericObject* object : objects)
    {
        const int32_t type = object->GetType();
        if (disaster == 0 && type == kActorVehicle)
        {
            EVehicle* vehicle = static_cast<EVehicle*>(object);
            // Destroyed vehicles and those already defect are passed over.
            if (!vehicle->mDestroyed && !vehicle->IsDefect())
                vehicle->SetDefect(true);
        }
        else if (disaster == 1 && (type == kActorHouse || type == kActorOpenHouse))
        {
            // Works on a copy of the list, so that igniting may alter the house's own list without
            // upsetting the loop.
            const std::vector<EActor*> fires = object->mFireObjects;
            for (EActor* fire : fires)
            {
                if (fire != nullptr && fire->GetType() == kActorFireObject)
                    static_cast<EFireObject*>(fire)->Ignite();
            }
        }
        else if (disaster == 2 && type == kActorPerson)
        {
            EPerson* person = static_cast<EPerson*>(object);
            // Persons whose life state is above 0 are left as they are.
            if (person->mLifeState <= 0)
                person->Injure(0, true, -1);
        }
    }
}

// Opens page 2 of the base window, or closes it if that page is already open. Another open page is
// replaced by page 2 rather than closed.
void Game::OnSwitchObjectives(float value)
{
    Game* game = GetInstance();
    InputHooks& hooks = GetInputHooks();
    if (value >= 0.0f || game == nullptr || !game->IsPlaying() || !Ask(hooks.hasBaseWindow))
        return;
    // A cursor over the GUI blocks the switch unless the objectives themselves own the focus. The
    // popup menu is hidden in both cases.
    if (!(Ask(hooks.isCursorOverGui) && !Ask(hooks.objectivesOwnFocus)))
    {
        if (hooks.baseWindowPage && hooks.baseWindowPage() == 2)
            Call(hooks.closeBaseWindowPage);
        else if (hooks.openBaseWindowPage)
            hooks.openBaseWindowPage(2);
        Call(hooks.refreshObjectives);
    }
    HidePopupUnlessPinned(*game);
}

// Opens the order menu on the given page. A modal GUI, locked ordering, a cutscene or a freeplay
// that blocks the base keys each refuse the key.
void Game::OnSwitchBase(int32_t page, float value)
{
    Game* game = GetInstance();
    InputHooks& hooks = GetInputHooks();
    if (value >= 0.0f || game == nullptr || Ask(hooks.isGuiModal) || Ask(hooks.isOrderingLocked))
        return;
    if (game->mInputLocked && !VehicleInfoHoldsInput())
        return;
    const EMission* mission = game->GetMission();
    if (mission == nullptr || mission->IsCutsceneMode())
        return;
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay != nullptr && freeplay->BlocksBaseKeys())
        return;
    if (hooks.openOrderMenu)
        hooks.openOrderMenu(page);
}

// Pauses the mission and shows the pause page. It never resumes; leaving the pause goes through
// other ways, such as Escape in OnSwitchMenu. Network clients can't pause.
void Game::OnSwitchPause(float value)
{
    Game* game = GetInstance();
    if (value >= 0.0f)
        return;
    if (game != nullptr && (game->mInputLocked || IsClientGameType(game->mGameType)))
        return;
    if (VehicleInfoHoldsInput())
        return;
    if (game != nullptr && game->GetMission() != nullptr)
    {
        game->Pause(true, true);
        Call(GetInputHooks().showPausePage);
        Call(GetInputHooks().setPopupCursor);
    }
    // Reached without a mission or even a game as well; then the window refresh is all that
    // happens.
    Call(GetGameHooks().refreshGameSpeedWindow);
}

// Loads the quicksave, but not during a freeplay, a cutscene or locked input.
void Game::OnLoadGameKey(float value)
{
    // Guards against re-entry: if the load handles input before it returns, a second release of
    // the key must not start another load inside the first.
    static bool running = false;
    Game* game = GetInstance();
    if (value >= 0.0f || running || game == nullptr || EFreeplay::GetController() != nullptr ||
        game->mInputLocked)
        return;
    const EMission* mission = game->GetMission();
    if (mission != nullptr && mission->IsCutsceneMode())
        return;
    InputHooks& hooks = GetInputHooks();
    if (!hooks.loadGame)
        return;
    running = true;
    hooks.loadGame("save:quicksave.vsg");
    running = false;
}

// Ignites the fire objects of whatever lies under the mouse cursor. A ray from the cursor into the
// world finds an entity, and the scene maps it to its object; a miss or an entity without an
// object ends it. Holding Shift suppresses the effect.
void Game::OnBurnKey(float value)
{
    Game* game = GetInstance();
    if (value >= 0.0f || !cheat_developerkeys.GetBool() || (game != nullptr && game->mInputLocked))
        return;
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    kit::Vector start;
    kit::Vector end;
    ScreenToWorldRay(mouse.GetX(), mouse.GetY(), start, end);
    BLTraceHit hit;
    if (!TraceWorldLine(start, end, kBLTraceEngine, &hit, 0, nullptr))
        return;
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->FindGenericObjectByEntity(hit.entity) : nullptr;
    if (object == nullptr || ShiftDown())
        return;
    const std::vector<EActor*> fires = object->mFireObjects;
    for (EActor* fire : fires)
    {
        if (fire != nullptr && fire->GetType() == kActorFireObject)
            static_cast<EFireObject*>(fire)->Ignite();
    }
}

// Steps the debug level round with each release: 0, 1, 2 and back to 0.
void Game::OnRouteFinderDebugKey(float value)
{
    if (value >= 0.0f)
        return;
    ConsoleVar* debug = ConfigManager::GetInstance()->FindVar("k7_rf_debug");
    if (debug == nullptr)
        return;
    debug->SetInt((debug->GetInt() + 1) % 3);
}

// Escape works on the press and is answered by the first taker: chat, front end, save dialog, main
// menu, and only then the game itself. The order of the tests is the priority, so moving one
// changes which window closes first.
void Game::OnSwitchMenu(float value)
{
    Game* game = GetInstance();
    InputHooks& hooks = GetInputHooks();
    if (value > 0.0f)
    {
        // The front end isn't asked once the chat has taken the key, so one press can't close
        // both.
        if (Ask(hooks.chatTakesEscape) || Ask(hooks.frontEndBack))
            return;
        if (hooks.skipVideo)
            hooks.skipVideo();
        if (Ask(hooks.isSaveFilesDialogShown))
        {
            Call(hooks.slideOutSaveFilesDialog);
            return;
        }
        if (Ask(hooks.isLoadingPageShown) || Ask(hooks.isUnitTransportMenuShown))
            return;
        if (game != nullptr && game->mInputLocked && Ask(hooks.isMainMenuActive))
        {
            Call(hooks.slideBackMainMenu);
            return;
        }
    }
    if (game == nullptr)
        return;
    // Locked input normally stops Escape here, but a paused game gets through, or the key could
    // not reach the Resume call below.
    if (game->mInputLocked && !game->mPaused)
        return;
    if (value <= 0.0f)
        return;
    HidePopupUnlessPinned(*game);
    Call(hooks.resetCursor);
    const EMission* mission = game->GetMission();
    const EFreeplay* freeplay = EFreeplay::GetController();
    // the training is a campaign mission too: its menu offers its own three
    // buttons (continue, skip, cancel)
    const int32_t number = mission != nullptr ? mission->GetMissionNumber() : -1;
    const bool campaignMission =
        mission != nullptr && freeplay == nullptr &&
        ((number >= 1 && number <= 12) || number == EMissionTutorial::kMissionNumber);
    const bool campaignFreeplay = freeplay != nullptr && freeplay->GetSubMode() == EFreeplay::kMissions;
    // Campaign play outside the network gets the in-game menu; everything else goes on to the main
    // menu and freeplay handling below.
    if ((campaignMission || campaignFreeplay) && !IsNetworkGameType(game->mGameType))
    {
        Call(hooks.openInGameMenu);
        return;
    }
    if (Ask(hooks.isMainMenuActive))
    {
        Call(hooks.slideBackMainMenu);
        return;
    }
    if (!Ask(hooks.isFreeplayQuitDialogShown))
    {
        game->Resume();
        Call(hooks.resumeFromPausePage);
        Call(GetGameHooks().refreshGameSpeedWindow);
        return;
    }
    // Before any map is loaded (the start-up's videos, the main menu on its
    // way in) there is no freeplay to quit: the dialog, always attached,
    // would otherwise open over the videos on the key that skips them.
    if (hooks.quitDialogEscape && game->GetMission() != nullptr)
        hooks.quitDialogEscape(!game->IsClient());
}

} // namespace QOR
