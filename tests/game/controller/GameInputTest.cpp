// The input manager's actions and bindings, and the game's named actions:
// default keys, group and speed keys, the master and cheat keys, the test
// disasters, pause, Escape, quick load and the route finder's debug key.

#include "../SceneTestFixture.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/EHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/ConfigManager.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using QOR::Game;

// Records handler calls in order as pairs of recorder name and value. It is a global because the
// recorders are free functions with no object of their own, so each fixture's SetUp empties it
// before a test compares its contents.
std::vector<std::pair<std::string, float>> g_calls;
void RecordA(float v)
{
    g_calls.emplace_back("A", v);
}
void RecordB(float v)
{
    g_calls.emplace_back("B", v);
}
void RecordFixed(float v)
{
    g_calls.emplace_back("fixed", v);
}

// The keyboard device takes the key (and the modifier state with it) at its
// update.
void SetKey(const char* name, bool down)
{
    // The kit's state has to change before the device's Update reads it. Tests of the game's
    // actions call handlers directly, with no manager update in between, so a modifier must
    // already be in the device when this function returns.
    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode(name), down);
    InputManager* input = InputManager::GetInstance();
    // With no manager, or a manager without a keyboard, only the kit's state changes.
    if (input != nullptr && input->GetKeyboard() != nullptr)
        input->GetKeyboard()->Update();
}

// Presses and releases a key: the manager polls the kit's keyboard twice.
void Tap(const char* name)
{
    // Each change gets its own manager update. Were the key released before the first update, the
    // manager would find nothing pressed. An action bound in the active context therefore records
    // 1.0 for the press and -1.0 for the release. The manager is used without a null check, so
    // InitInput must have run.
    SetKey(name, true);
    InputManager::GetInstance()->Update();
    SetKey(name, false);
    InputManager::GetInstance()->Update();
}

// Tests the manager without a game: just two recorder actions are registered here, and each test
// makes the bindings it needs. Recorder A answers to ZoomIn and recorder B to Other, which is how
// the expected lists are to be read.
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a null manager.
        ASSERT_TRUE(InitInput());
        mInput = InputManager::GetInstance();
        // Registration comes before any Bind, since Bind refuses the name of an action the manager
        // does not know.
        mInput->RegisterAction(BLString("ZoomIn"), RecordA);
        mInput->RegisterAction(BLString("Other"), RecordB);
    }
    void TearDown() override
    {
        // The manager is rebuilt for each test, so bindings do not carry over. The kit's devices
        // exist apart from it, and some tests end with keys still down, so their state has to be
        // reset separately.
        InputManager::Destroy();
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        kit::GetInputDeviceManager().GetMouse().Reset();
    }

    // Built together with the fixture, so it exists before InitInput runs. Refused bindings are
    // checked through the lines it captures.
    vxtest::ConsoleCapture mConsole;
    InputManager* mInput = nullptr;
};

TEST_F(InputManagerTest, UnknownNamesAreRefusedAndAControlKeepsItsFirstBinding)
{
    // Each refusal is reported twice, by the false result and by a console line. For "ui.Missing"
    // the line names the action alone, because the part before the dot is the context.
    EXPECT_FALSE(mInput->Bind(BLString("Keyboard0.Nope"), BLString("ui.ZoomIn")));
    EXPECT_FALSE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.Missing")));
    EXPECT_FALSE(mInput->UnBind(BLString("Missing")));
    EXPECT_TRUE(mConsole.Has("?InputManager::Bind(): unknown control \"Keyboard0.Nope\""));
    EXPECT_TRUE(mConsole.Has("?InputManager::Bind(): unknown action \"Missing\""));
    EXPECT_TRUE(mConsole.Has("?InputManager::UnBind(): unknown action \"Missing\""));

    // A binding made under "ui" answers only while that context is active, so the Tap below would
    // otherwise record nothing.
    mInput->SetActiveContext(BLString("ui"));
    // Control names are matched without regard to case: this call and the next one mean the same
    // key.
    EXPECT_TRUE(mInput->Bind(BLString("keyboard0.pgup"), BLString("ui.ZoomIn")));
    // The second Bind on an occupied control and context still returns true, yet changes nothing.
    // One binding remains, and the tap reaches recorder A twice and recorder B not at all. The
    // result of Bind alone therefore does not prove that the new action is in place.
    EXPECT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.Other")));
    EXPECT_EQ(mInput->GetBindings().size(), 1u);
    Tap("PgUp");
    EXPECT_EQ(g_calls, (std::vector<std::pair<std::string, float>>{{"A", 1.0f}, {"A", -1.0f}}));
}

TEST_F(InputManagerTest, TheActiveContextChoosesTheBindingAndTheEmptyContextIsTheFallback)
{
    // Four cases on four keys: PgUp is bound only in "ui", NP+ only in the empty context, Q only
    // in "menu", and E in both "ui" and the empty context with different actions.
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.NP+"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.Q"), BLString("menu.Other")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.E"), BLString("ui.Other")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.E"), BLString("ZoomIn")));

    // No context has been made active yet, so only the bindings without one answer. NP+ and E give
    // A a press and a release each; PgUp and Q stay silent.
    Tap("PgUp");
    Tap("NP+");
    Tap("Q");
    Tap("E");
    EXPECT_EQ(g_calls, (std::vector<std::pair<std::string, float>>{
                           {"A", 1.0f}, {"A", -1.0f}, {"A", 1.0f}, {"A", -1.0f}}));

    g_calls.clear();
    // The context name is matched without regard to case too. PgUp now reaches A, and E reaches B
    // because the active context wins over the empty one. Q stays silent, since the fallback is
    // the empty context and not just any other context.
    mInput->SetActiveContext(BLString("UI"));
    Tap("PgUp");
    Tap("Q");
    Tap("E");
    EXPECT_EQ(g_calls, (std::vector<std::pair<std::string, float>>{
                           {"A", 1.0f}, {"A", -1.0f}, {"B", 1.0f}, {"B", -1.0f}}));
}

TEST_F(InputManagerTest, ClearedBindingsDispatchNothingWhileFixedCallbacksStay)
{
    mInput->SetActiveContext(BLString("ui"));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.ZoomIn")));
    // HardBind ties a callback straight to the control, with no action name or context. That is
    // why it can share the key with a binding and why ClearBindings leaves it alone.
    ASSERT_TRUE(mInput->HardBind(BLString("Keyboard0.PgUp"), RecordFixed));
    Tap("PgUp");
    // the bound action first, then the fixed callback
    EXPECT_EQ(g_calls, (std::vector<std::pair<std::string, float>>{
                           {"A", 1.0f}, {"fixed", 1.0f}, {"A", -1.0f}, {"fixed", -1.0f}}));

    g_calls.clear();
    // Removes the bindings but not the registered actions: the Bind further down succeeds without
    // registering ZoomIn again.
    mInput->ClearBindings();
    EXPECT_FALSE(mInput->IsActionBound(BLString("ZoomIn")));
    Tap("PgUp");
    EXPECT_EQ(g_calls, (std::vector<std::pair<std::string, float>>{{"fixed", 1.0f}, {"fixed", -1.0f}}));

    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.ZoomIn")));
    // UnBind takes the context together with the action. Afterwards a lookup of the same name
    // finds no control.
    EXPECT_TRUE(mInput->UnBind(BLString("ui.ZoomIn")));
    EXPECT_EQ(mInput->GetControlForAction(BLString("ui.ZoomIn")), nullptr);
}

TEST_F(InputManagerTest, TheWheelHalvesReportTheSizeOfTheMovement)
{
    mInput->SetActiveContext(BLString("ui"));
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Z0+"), BLString("ui.ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Z0-"), BLString("ui.Other")));
    kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    // The two halves of the wheel axis are separate controls. A negative movement fires only
    // "Z0-", and the handler gets the size without the sign: 120 * 5 / 41, about 14.63. Code
    // behind a wheel action must take the direction from the action, not from the sign of the
    // value.
    mouse.AddWheel(-1.0f);
    mInput->Update();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, "B");
    EXPECT_FLOAT_EQ(g_calls[0].second, 120.0f * 5.0f / 41.0f);
}

TEST_F(InputManagerTest, ModifierKeysAreReadFromTheKeyboard)
{
    EXPECT_FALSE(mInput->IsShiftDown() || mInput->IsCtrlDown() || mInput->IsAltDown());
    // The right-hand keys alone are enough for the general Shift test, while the Ctrl tests for
    // one side tell left from right.
    SetKey("RShift", true);
    SetKey("RCtrl", true);
    mInput->Update();
    EXPECT_TRUE(mInput->IsShiftDown());
    EXPECT_TRUE(mInput->IsRightCtrlDown());
    EXPECT_FALSE(mInput->IsLeftCtrlDown());
    SetKey("LAlt", true);
    mInput->Update();
    EXPECT_TRUE(mInput->IsAltDown());
}

// ---- The game's actions.

class FakeCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return seconds; }
    float GetFrameDelta() const override { return 0.0f; }
    // Stands still until a test adds to it, which makes the seconds between two cheat keys exact.
    double seconds = 100.0;
};

// A second clock, in milliseconds and independent of FakeCoreTime: the test disasters are timed by
// this one, the cheat sequence by the other. It is global because the game is given a plain
// function to read it.
uint32_t g_ticks = 0;
uint32_t FakeTicks()
{
    return g_ticks;
}

// Takes the mission's place in the game and notes what the input handlers ask of it, so that tests
// can compare the calls afterwards.
class KeyMission : public EMission
{
public:
    void OnKey7(bool shift, bool ctrl) override { keys.push_back({7, shift, ctrl}); }
    void OnKey0(bool shift, bool ctrl) override { keys.push_back({0, shift, ctrl}); }
    // Notes the owner it is asked about and answers no. A test thus learns which object a disaster
    // picked without relying on a fire breaking out.
    bool CanIgnite(EGenericObject* owner, EFireObject*) override
    {
        ignited.push_back(owner);
        return false;
    }
    struct Key
    {
        int32_t key;
        bool shift;
        bool ctrl;
        // Lets whole lists of recorded keys be compared with EXPECT_EQ.
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    std::vector<EGenericObject*> ignited;
};

// Tests the handlers the game registers. They are mostly fetched by name and called directly, so a
// test chooses press or release itself and needs no polling; Shift and Ctrl still come from the
// keyboard device through SetKey.
class GameInputTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(InitInput());
        mInput = InputManager::GetInstance();
        // the application's start-up binding that the game removes
        mInput->HardBind(BLString("Keyboard0.1"), RecordFixed);
        // The source is set before the game starts and points into this fixture, so TearDown has
        // to withdraw it.
        SetCoreTimeSource(&mTime);
        mGame = StartGame(0);
        mGame->SetTickSource(FakeTicks);
        // The fixture never deletes the mission. A test that puts something else in its place sets
        // mMission to null, so the old pointer is not used again.
        mMission = new KeyMission();
        mGame->SetMission(mMission);
        mInput->SetActiveContext(BLString("ui"));
        g_calls.clear();
        // The tick counter and the settings below are globals that outlive a test, so each test
        // begins from known values whatever ran before it.
        g_ticks = 5000;
        k7_gamespeed.SetFloat(1.0f);
        cheat_mastermode.SetBool(false);
    }
    void TearDown() override
    {
        // The actors go first, while the scene and the input manager still exist.
        mScene->Clear();
        SceneTest::TearDown();
        InputManager::Destroy();
        // The fake clock is a member and dies with the fixture; the global source must not keep
        // pointing at it.
        SetCoreTimeSource(nullptr);
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        // Many hooks are lambdas that capture a test's local variables by reference. Those locals
        // are gone by now, so no hook may be left for the next test to call.
        GetInputHooks() = InputHooks();
        GetGameHooks() = GameHooks();
        k7_gamespeed.SetFloat(1.0f);
        cheat_mastermode.SetBool(false);
        cheat_developerkeys.SetBool(false);
    }

    // Calls the handler registered under the bare action name, with 1.0 for a press and -1.0 for a
    // release. The action need not be bound to a key. A failed ASSERT here leaves only this
    // helper, and the test itself goes on.
    void Key(const char* action, float value) const
    {
        ActionHandler handler = mInput->GetAction(BLString(action));
        ASSERT_NE(handler, nullptr) << action;
        handler(value);
    }
    // Some actions work on the press and others on the release. Sending both suits either kind,
    // and also shows that one keystroke does not act twice.
    void Press(const char* action) const
    {
        Key(action, 1.0f);
        Key(action, -1.0f);
    }
    // The cheat and master keys sit on their controls as fixed callbacks, so they are reached by
    // control name. The name must exist, because the control found is used unchecked.
    void HardKey(const char* control, float value) const
    {
        ActionHandler handler = mInput->FindControl(BLString(control))->GetFixedCallback();
        ASSERT_NE(handler, nullptr) << control;
        handler(value);
    }
    // Makes a squad member that can be commanded, for the selection and group tests, with a box
    // from (-1, -1, 0) to (1, 1, 2).
    EPerson* Person()
    {
        auto* person = new EPerson(mPersonPrototype.get());
        person->ExtendBoundingBox(kit::Vector(-1.0f, -1.0f, 0.0f));
        person->ExtendBoundingBox(kit::Vector(1.0f, 1.0f, 2.0f));
        person->SetRole(kPersonRoleSquad);
        person->mCommandable = true;
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return
        // nothing.
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }

    // Shared by the persons a test makes. As a member it outlives them, because TearDown clears
    // the scene before the fixture's members are destroyed.
    std::unique_ptr<EPersonPrototype> mPersonPrototype = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("medic"), BLWString("mod:medic.k7p"));
    FakeCoreTime mTime;
    InputManager* mInput = nullptr;
    Game* mGame = nullptr;
    KeyMission* mMission = nullptr;
};

TEST_F(GameInputTest, DefaultBindingsInTheirOrderAndTheHardBindings)
{
    // Each control appears once, while an action may have several, such as Up on the arrow key and
    // on W. The context is left out of the pairs and checked in the loop below.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Mouse0.Button0", "LeftClick"},
        {"Mouse0.Button1", "RightClick"},
        {"Keyboard0.PgUp", "ZoomIn"},
        {"Keyboard0.PgDown", "ZoomOut"},
        {"Keyboard0.Right", "Right"},
        {"Keyboard0.Left", "Left"},
        {"Keyboard0.Up", "Up"},
        {"Keyboard0.Down", "Down"},
        {"Keyboard0.W", "Up"},
        {"Keyboard0.A", "Left"},
        {"Keyboard0.S", "Down"},
        {"Keyboard0.D", "Right"},
        {"Keyboard0.Home", "Entry"},
        {"Keyboard0.NP+", "ZoomIn"},
        {"Keyboard0.NP-", "ZoomOut"},
        {"Keyboard0.N", "JumpToSquad"},
        {"Keyboard0.Enter", "CenterCamZ"},
        {"Keyboard0.Return", "CenterCamZ"},
        {"Keyboard0.LCtrl", "ToggleRotate"},
        {"Keyboard0.RCtrl", "ToggleRotate"},
        {"Keyboard0.NP0", "SendHome"},
        {"Keyboard0.NP1", "SpeedOne"},
        {"Keyboard0.NP2", "SpeedTwo"},
        {"Keyboard0.NP3", "SpeedThree"},
        {"Keyboard0.1", "GroupOne"},
        {"Keyboard0.2", "GroupTwo"},
        {"Keyboard0.3", "GroupThree"},
        {"Keyboard0.4", "GroupFour"},
        {"Keyboard0.5", "GroupFive"},
        {"Keyboard0.6", "GroupSix"},
        {"Keyboard0.7", "OnKey7"},
        {"Keyboard0.8", "OnKey8"},
        {"Keyboard0.9", "OnKey9"},
        {"Keyboard0.0", "OnKey0"},
        {"Keyboard0.Tab", "SwitchObjectives"},
        {"Keyboard0.F1", "SwitchBaseFireDept"},
        {"Keyboard0.F2", "SwitchBasePolice"},
        {"Keyboard0.F3", "SwitchBaseAmbulance"},
        {"Keyboard0.F4", "SwitchBaseTHW"},
        {"Keyboard0.NP4", "Kill"},
        {"Keyboard0.NP5", "Burn"},
        {"Keyboard0.B", "ToggleBL"},
        {"Keyboard0.Space", "EnableHighlightingIcons"},
        {"Keyboard0.I", "JumpToIdleSquad"},
        {"Keyboard0.P", "SwitchPause"},
        {"Mouse0.Z0+", "ScrollUp"},
        {"Mouse0.Z0-", "ScrollDown"},
        {"Keyboard0.NP/", "OnToggleExtinguishBars"},
        {"Keyboard0.F5", "SaveGame"},
        {"Keyboard0.F9", "LoadGame"},
        {"Keyboard0.T", "Chat"},
        {"Keyboard0.Escape", "SwitchMenu"},
    };
    std::vector<std::pair<std::string, std::string>> bound;
    for (const InputManager::Binding& binding : mInput->GetBindings())
    {
        EXPECT_STREQ(binding.context.GetText(), "ui");
        bound.emplace_back(binding.control->GetSerialName().GetText(), binding.action.GetText());
    }
    // the manager keeps its bindings by control, not in the order made
    std::vector<std::pair<std::string, std::string>> sortedExpected = expected;
    std::sort(bound.begin(), bound.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(bound, sortedExpected);
    // The manager's refusals are console lines that begin with a question mark. Searching
    // backwards from position 0 can only match the first character, so a result of 0 means such a
    // line, for example from a misspelt control or action.
    for (const std::string& line : mConsole->Lines())
        EXPECT_NE(line.rfind('?', 0), 0u) << line;

    // the start-up's game-speed binding of "1" is gone: 1 is a group key
    EXPECT_EQ(mInput->FindControl(BLString("Keyboard0.1"))->GetFixedCallback(), nullptr);
    // The cheat keys must hold the handler of the action with the same number, and must not show
    // up among the "ui" bindings as well.
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(mInput->FindControl(BLString(Game::kCheatKeys[i]))->GetFixedCallback(),
                  mInput->GetAction(BLString::Formatted("Cheat%d", i)));
        EXPECT_EQ(mInput->GetControlForAction(BLString::Formatted("ui.Cheat%d", i)), nullptr);
    }
    for (const auto& [control, action] :
         std::vector<std::pair<const char*, const char*>>{{"Keyboard0.F12", "CheatCAM"},
                                                          {"Keyboard0.F11", "CheatMoney"},
                                                          {"Keyboard0.F7", "InstantWin"},
                                                          {"Keyboard0.F8", "InstantLose"}})
        EXPECT_EQ(mInput->FindControl(BLString(control))->GetFixedCallback(),
                  mInput->GetAction(BLString(action)));

    // the route finder's key exists, on no key; SaveGame and Kill exist
    for (const char* action : {"RouteFinderDebug", "SaveGame", "Kill", "SendHome", "RobotKey0", "OnVoice"})
        EXPECT_TRUE(mInput->IsActionRegistered(BLString(action))) << action;
    EXPECT_FALSE(mInput->IsActionBound(BLString("RouteFinderDebug")));

    // a binding the player changed lasts until the next registration
    mInput->UnBind(BLString("ui.Chat"));
    mGame->RegisterInputActions();
    EXPECT_NE(mInput->GetControlForAction(BLString("ui.Chat")), nullptr);
}

TEST_F(GameInputTest, ShiftWithOneToThreeSetsTheSpeedOnRelease)
{
    SetKey("LShift", true);
    // The press must leave the speed alone; the release then sets it to the key's number, 2.0
    // here.
    Key("GroupTwo", 1.0f);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
    Key("GroupTwo", -1.0f);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    // -1 means that no group was recalled: with Shift held the key is used up by the speed change.
    EXPECT_EQ(mScene->GetLastRecalledGroup(), -1);

    // 4 to 6 have no Shift form
    Key("GroupFour", 1.0f);
    // Groups count from zero, so GroupFour is group 3. The recall happens on the press, even with
    // Shift still held.
    EXPECT_EQ(mScene->GetLastRecalledGroup(), 3);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    Key("GroupFour", -1.0f);

    // a network game keeps its speed; so does a locked input
    mGame->SetGameType(3);
    // Both ways to the speed are tried, the group key with Shift still down and the keypad's own
    // action. Either one would show as 3.0.
    Press("GroupThree");
    Press("SpeedThree");
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    mGame->SetGameType(0);
    // The game type is back to 0, so this hook is the only thing left that can hold the speed.
    GetInputHooks().vehicleInfoHoldsInput = [] { return true; };
    Press("SpeedOne");
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
}

TEST_F(GameInputTest, CtrlStoresAGroupAndTheKeyAloneSelectsItOncePerPress)
{
    EPerson* person = Person();
    ASSERT_TRUE(mScene->AddToSelection(person, false));
    SetKey("LCtrl", true);
    Press("GroupFour");
    // Ctrl has to be up again before the recall below, or the key would store the group instead of
    // selecting it.
    SetKey("LCtrl", false);
    EXPECT_TRUE(mScene->IsInGroup(person, 3));

    // Emptying the selection first makes sure that the person found in it afterwards came from the
    // group.
    mScene->RemoveFromSelection(person);
    Key("GroupFour", 1.0f);
    EXPECT_EQ(mScene->GetSelection(), EScene::Selection{person});
    // held: a second down repeats nothing
    mScene->RemoveFromSelection(person);
    Key("GroupFour", 1.0f);
    EXPECT_TRUE(mScene->GetSelection().empty());
    // The release arms the key again, so the next press selects the group once more.
    Key("GroupFour", -1.0f);
    Key("GroupFour", 1.0f);
    EXPECT_EQ(mScene->GetSelection(), EScene::Selection{person});
    Key("GroupFour", -1.0f);

    // not playing: a cutscene ignores the group keys
    mScene->RemoveFromSelection(person);
    mMission->SetCutsceneMode(true);
    Key("GroupFour", 1.0f);
    EXPECT_TRUE(mScene->GetSelection().empty());
    Key("GroupFour", -1.0f);
    mMission->SetCutsceneMode(false);
}

TEST_F(GameInputTest, MasterKeysNeedTheSettingWithShiftAndCtrl)
{
    // Left Shift with right Ctrl: the two keys need not be on the same side.
    SetKey("LShift", true);
    SetKey("RCtrl", true);
    // The modifiers are right but the setting is off, so neither the result nor the budget may
    // change.
    HardKey("Keyboard0.F7", -1.0f);
    HardKey("Keyboard0.F11", -1.0f);
    EXPECT_EQ(mMission->GetForcedResult(), 0);
    // a new mission's budget is the full one
    EXPECT_EQ(mMission->GetBudget(), 999999);

    cheat_mastermode.SetBool(true);
    // Master keys act on the release. F7 then forces result 1 and F8 result 2, the later one
    // replacing the earlier.
    HardKey("Keyboard0.F7", 1.0f);
    EXPECT_EQ(mMission->GetForcedResult(), 0);
    HardKey("Keyboard0.F7", -1.0f);
    EXPECT_EQ(mMission->GetForcedResult(), 1);
    HardKey("Keyboard0.F8", -1.0f);
    EXPECT_EQ(mMission->GetForcedResult(), 2);
    // F11 adds 100000 on top of the full budget: 999999 becomes 1099999, so the sum is not capped
    // at the starting amount.
    HardKey("Keyboard0.F11", -1.0f);
    EXPECT_EQ(mMission->GetBudget(), 999999 + 100000);

    // without Ctrl it is no master key
    SetKey("RCtrl", false);
    HardKey("Keyboard0.F11", -1.0f);
    EXPECT_EQ(mMission->GetBudget(), 999999 + 100000);
}

TEST_F(GameInputTest, CheatSequenceWithinItsWindowOfRunningSeconds)
{
    // a client does not start it
    mGame->SetGameType(6);
    // All five keys in the right order, yet the step counter stays at 0: for this game type the
    // keys are not even counted.
    for (int32_t i = 0; i < 5; ++i)
        HardKey(Game::kCheatKeys[i], -1.0f);
    EXPECT_FALSE(cheat_mastermode.GetBool());
    EXPECT_EQ(mGame->GetHotkeyState().cheatStep, 0);

    // too late: 1000 whole seconds between two steps
    mGame->SetGameType(0);
    HardKey(Game::kCheatKeys[0], -1.0f);
    HardKey(Game::kCheatKeys[1], -1.0f);
    // The gap falls between the second and third keys. The third comes too late and the progress
    // is lost, so the last two keys no longer fit the sequence.
    mTime.seconds += 1000.0;
    HardKey(Game::kCheatKeys[2], -1.0f);
    HardKey(Game::kCheatKeys[3], -1.0f);
    HardKey(Game::kCheatKeys[4], -1.0f);
    EXPECT_FALSE(cheat_mastermode.GetBool());

    // out of order starts again
    HardKey(Game::kCheatKeys[0], -1.0f);
    // The key with index 1 was due, so this one sets the counter back to 0.
    HardKey(Game::kCheatKeys[2], -1.0f);
    EXPECT_EQ(mGame->GetHotkeyState().cheatStep, 0);

    HardKey(Game::kCheatKeys[0], -1.0f);
    for (int32_t i = 1; i < 5; ++i)
    {
        // The time limit applies to each step, not to the whole sequence: four gaps of 999 seconds
        // make 3996 in all and still succeed, while a single gap of 1000 fails above.
        mTime.seconds += 999.0;
        // Presses neither count as a step nor break the sequence.
        HardKey(Game::kCheatKeys[i], 1.0f);
        HardKey(Game::kCheatKeys[i], -1.0f);
    }
    EXPECT_TRUE(cheat_mastermode.GetBool());
    EXPECT_EQ(mGame->GetScreenMessage(), BLWString("Cheat activated"));
    EXPECT_FLOAT_EQ(mGame->GetScreenMessageTime(), 2.0f);
}

TEST_F(GameInputTest, TestDisastersWithinTheirMillisecondWindow)
{
    auto* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    auto* wreck = new EVehicle();
    // A vehicle already destroyed must be passed over when a disaster looks for one to break.
    wreck->mDestroyed = true;
    ASSERT_EQ(mScene->AddActor(wreck, false), wreck);
    EPerson* person = Person();
    auto* house = new EHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
    // The link is made in both directions: the fire knows its house, and the house lists the fire.
    fire->SetOwner(house);
    house->mFireObjects.push_back(fire);

    // seeds whose first draw gives each disaster
    uint32_t seeds[3] = {};
    bool found[3] = {};
    // Tries seeds from 1 upwards and keeps the first one for each remainder of 3, until all three
    // are known. The test thus depends on no particular numbers from the generator, only on the
    // disaster being chosen by the first draw.
    for (uint32_t seed = 1; !(found[0] && found[1] && found[2]); ++seed)
    {
        BLSRand(seed);
        const int disaster = BLRand() % 3;
        if (!found[disaster])
        {
            seeds[disaster] = seed;
            found[disaster] = true;
        }
    }

    const auto sequence = [this](uint32_t stepMs)
    {
        for (const char* key : {"RobotKey0", "RobotKey1", "RobotKey2", "RobotKey3"})
        {
            // The clock moves before each key, the first included, so neighbouring keys are
            // exactly stepMs apart.
            g_ticks += stepMs;
            Key(key, -1.0f);
        }
    };

    // nothing without the master mode, nothing when too slow
    BLSRand(seeds[0]);
    // Fast enough, so only the missing master mode can be what stops it.
    sequence(10);
    EXPECT_FALSE(vehicle->IsDefect());
    cheat_mastermode.SetBool(true);
    // With the master mode on, 1000 ms between keys is too long, while the 999 ms below is
    // accepted.
    sequence(1000);
    EXPECT_FALSE(vehicle->IsDefect());
    EXPECT_EQ(mGame->GetHotkeyState().robotStep, 0);

    BLSRand(seeds[0]);
    // Disaster 0 breaks the working vehicle only. The generator is seeded again before each run,
    // since earlier draws would have moved it on.
    sequence(999);
    EXPECT_TRUE(vehicle->IsDefect());
    EXPECT_FALSE(wreck->IsDefect());
    EXPECT_EQ(person->mLifeState, 0);

    BLSRand(seeds[1]);
    sequence(1);
    // Disaster 1 asks the mission about one owner, the house, and leaves the person alone.
    EXPECT_EQ(mMission->ignited, std::vector<EGenericObject*>{house});
    EXPECT_EQ(person->mLifeState, 0);

    BLSRand(seeds[2]);
    sequence(1);
    // Disaster 2 changes the person's life state from 0 to 1. The step counter is back at 0 after
    // a completed sequence, so the keys can be entered again.
    EXPECT_EQ(person->mLifeState, 1);
    EXPECT_EQ(mGame->GetHotkeyState().robotStep, 0);
}

TEST_F(GameInputTest, PauseKeyOnTheHostButNotOnAClient)
{
    int32_t pages = 0;
    int32_t speedWindow = 0;
    GetInputHooks().showPausePage = [&] { ++pages; };
    GetGameHooks().refreshGameSpeedWindow = [&] { ++speedWindow; };
    mGame->SetGameType(6);
    // For game type 6 the key neither pauses nor refreshes the speed window.
    Press("SwitchPause");
    EXPECT_FALSE(mGame->IsPaused());
    EXPECT_EQ(speedWindow, 0);

    mGame->SetGameType(3);
    Press("SwitchPause");
    EXPECT_TRUE(mGame->IsPaused());
    // A press and a release show the page once, so only one of the two acts; otherwise the second
    // would undo the pause.
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(speedWindow, 1);

    // paused, the input is locked: Escape resumes
    int32_t resumed = 0;
    GetInputHooks().resumeFromPausePage = [&] { ++resumed; };
    // Escape works on the press, unlike the master and cheat keys.
    Key("SwitchMenu", 1.0f);
    EXPECT_FALSE(mGame->IsPaused());
    EXPECT_EQ(resumed, 1);
}

TEST_F(GameInputTest, EscapeTestsInOrder)
{
    std::vector<std::string> calls;
    InputHooks& hooks = GetInputHooks();
    bool chat = true;
    bool saveFiles = true;
    // Each hook adds its name, so the list shows the order of the tests. A hook that returns true
    // has taken the key and ends the chain, while false passes it on.
    hooks.chatTakesEscape = [&]
    {
        calls.push_back("chat");
        return chat;
    };
    hooks.frontEndBack = [&]
    {
        calls.push_back("front");
        return false;
    };
    hooks.skipVideo = [&]
    {
        calls.push_back("video");
        return false;
    };
    // This one only answers a question and adds nothing; the list shows the dialog being slid out,
    // not being asked about.
    hooks.isSaveFilesDialogShown = [&] { return saveFiles; };
    hooks.slideOutSaveFilesDialog = [&] { calls.push_back("save files"); };
    hooks.openInGameMenu = [&] { calls.push_back("in-game menu"); };
    hooks.resumeFromPausePage = [&] { calls.push_back("resume"); };

    Key("SwitchMenu", 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chat"}));
    chat = false;
    calls.clear();
    Key("SwitchMenu", 1.0f);
    // The dialog takes the key once the first three have passed it on, so no menu opens behind it.
    EXPECT_EQ(calls, (std::vector<std::string>{"chat", "front", "video", "save files"}));
    saveFiles = false;

    // a campaign mission and the training open the in-game menu; the
    // sandbox and numbers outside the campaign resume
    for (const auto& [number, expected] : {std::pair{3, "in-game menu"},
                                           {1, "in-game menu"},
                                           {20, "in-game menu"},
                                           {0, "resume"},
                                           {13, "resume"}})
    {
        calls.clear();
        mMission->SetMissionNumber(number);
        Key("SwitchMenu", 1.0f);
        ASSERT_FALSE(calls.empty());
        // Only the last entry matters here, since the three front-end tests come before it each
        // time.
        EXPECT_EQ(calls.back(), expected) << "mission " << number;
    }

    // with the freeplay quit dialog attached, Escape reaches it while a game
    // runs, and never before one is loaded (the key that skips the start-up's
    // video)
    hooks.isFreeplayQuitDialogShown = [] { return true; };
    hooks.quitDialogEscape = [&](bool) { calls.push_back("quit dialog"); };
    // Mission 0 would resume, as shown above. Finding "quit dialog" in place of "resume" proves
    // that the dialog is asked first.
    mMission->SetMissionNumber(0);
    calls.clear();
    Key("SwitchMenu", 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chat", "front", "video", "quit dialog"}));
    // The dialog hook still says it is shown, but without a mission the chain ends after the video
    // test.
    mGame->SetMission(nullptr);
    mMission = nullptr;
    calls.clear();
    Key("SwitchMenu", 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chat", "front", "video"}));
    hooks.isFreeplayQuitDialogShown = nullptr;
    hooks.quitDialogEscape = nullptr;

    // locked and not paused: nothing after the front-end tests
    mGame->SetInputLocked(true);
    calls.clear();
    Key("SwitchMenu", 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chat", "front", "video"}));
}

TEST_F(GameInputTest, QuickLoadIsGuardedAndRefusedInFreeplayAndCutscenes)
{
    int32_t loads = 0;
    GetInputHooks().loadGame = [&](const char* path)
    {
        EXPECT_STREQ(path, "save:quicksave.vsg");
        // Counted before the nested key, so a second entry would show. The handler must refuse to
        // run inside itself, or the call below would load again without end.
        ++loads;
        // pressed again while loading
        Key("LoadGame", -1.0f);
        return true;
    };
    // The press does nothing; loading waits for the release.
    Key("LoadGame", 1.0f);
    EXPECT_EQ(loads, 0);
    Key("LoadGame", -1.0f);
    EXPECT_EQ(loads, 1);

    mMission->SetCutsceneMode(true);
    // Cutscene and locked input are tried one at a time, each undone before the next, so each
    // refusal is shown to work by itself.
    Key("LoadGame", -1.0f);
    mMission->SetCutsceneMode(false);
    mGame->SetInputLocked(true);
    Key("LoadGame", -1.0f);
    mGame->SetInputLocked(false);
    EXPECT_EQ(loads, 1);

    // the freeplay controller becomes the game's rule object
    new EFreeplay();
    // Creating the freeplay controller put it in the mission's place, so the old pointer must not
    // be used any more.
    mMission = nullptr;
    Key("LoadGame", -1.0f);
    EXPECT_EQ(loads, 1);
}

TEST_F(GameInputTest, MissionKeysCarryShiftAndCtrl)
{
    // Press and release together leave a single entry for 7. The 0 key then reports both
    // modifiers, held here on opposite sides.
    Key("OnKey7", 1.0f);
    Key("OnKey7", -1.0f);
    SetKey("RShift", true);
    SetKey("LCtrl", true);
    Key("OnKey0", -1.0f);
    EXPECT_EQ(mMission->keys, (std::vector<KeyMission::Key>{{7, false, false}, {0, true, true}}));
}

TEST_F(GameInputTest, RouteFinderDebugKeyCyclesTheSettingFoundByName)
{
    ConsoleVar* debug = &k7_rf_debug;
    // The action looks the setting up by name, so the name has to lead to this same variable.
    ASSERT_EQ(ConfigManager::GetInstance()->FindVar("k7_rf_debug"), debug);
    debug->SetInt(0);
    std::vector<int32_t> values;
    for (int32_t i = 0; i < 3; ++i)
    {
        // One press with its release moves the setting a single step. From 0 the values run 1, 2
        // and back to 0.
        Key("RouteFinderDebug", 1.0f);
        Key("RouteFinderDebug", -1.0f);
        values.push_back(debug->GetInt());
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(GameInputTest, BaseKeysOpenTheirPageUnlessBlocked)
{
    std::vector<int32_t> pages;
    GetInputHooks().openOrderMenu = [&](int32_t page) { pages.push_back(page); };
    for (const char* key : {"SwitchBaseFireDept", "SwitchBasePolice", "SwitchBaseAmbulance", "SwitchBaseTHW"})
        Press(key);
    EXPECT_EQ(pages, (std::vector<int32_t>{Game::kBaseFireDept, Game::kBasePolice, Game::kBaseAmbulance,
                                           Game::kBaseTHW}));

    auto* freeplay = new EFreeplay();
    mMission = nullptr;
    // The freeplay flag and the input lock are tried separately: the flag is cleared only after
    // the lock is on, and the count stays at 4 through both.
    freeplay->SetBlocksBaseKeys(true);
    Press("SwitchBaseFireDept");
    mGame->SetInputLocked(true);
    freeplay->SetBlocksBaseKeys(false);
    Press("SwitchBaseFireDept");
    EXPECT_EQ(pages.size(), 4u);
    // a locked input still opens it while the vehicle window holds the keys
    GetInputHooks().vehicleInfoHoldsInput = [] { return true; };
    Press("SwitchBaseFireDept");
    EXPECT_EQ(pages.size(), 5u);
    // the HUD's ordering lock refuses them all
    bool ordering = true;
    GetInputHooks().isOrderingLocked = [&] { return ordering; };
    // The vehicle window hook is still set, so the ordering lock outranks it. Once the lock is
    // lifted, the same key opens its page again.
    Press("SwitchBasePolice");
    EXPECT_EQ(pages.size(), 5u);
    ordering = false;
    Press("SwitchBasePolice");
    EXPECT_EQ(pages.size(), 6u);
}

} // namespace

// The training tells the player which keys move the camera: each camera hint
// names a key its action is bound to.
TEST_F(GameInputTest, TheTrainingsCameraHintsNameTheKeysTheirActionsAreBoundTo)
{
    const std::string strings = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/lang/any/strings.xml");
    // Cuts the text out of the raw file by searching for its opening and closing tags. An unknown
    // id gives an empty string, in which no hint is found, so the check below fails instead of
    // passing unnoticed.
    const auto text = [&](const std::string& id)
    {
        const std::string open = "<string name=\"" + id + "\">";
        const size_t at = strings.find(open);
        if (at == std::string::npos)
            return std::string();
        const size_t from = at + open.size();
        return strings.substr(from, strings.find("</string>", from) - from);
    };
    // One claim to check: the text under this id contains the named words, and the control is
    // bound to the action. A text that names two ways to do something takes two rows, as the zoom
    // hint does.
    struct Hint
    {
        const char* id;
        const char* action;
        const char* control;
        const char* named;
    };
    const Hint hints[] = {
        {"SUPERV_TUTORIAL_04", "ui.Up", "Keyboard0.Up", "arrow keys"},
        {"SUPERV_TUTORIAL_05", "ui.ToggleRotate", "Keyboard0.LCtrl", "Ctrl"},
        {"SUPERV_TUTORIAL_06", "ui.ZoomIn", "Keyboard0.PgUp", "Page Up"},
        {"SUPERV_TUTORIAL_06", "ui.ZoomIn", "Keyboard0.NP+", "+ and - on the keypad"},
    };
    for (const Hint& hint : hints)
    {
        // Adds the id to failure messages, since the rows share the same checks.
        SCOPED_TRACE(hint.id);
        EXPECT_NE(text(hint.id).find(hint.named), std::string::npos) << text(hint.id);
        bool bound = false;
        // Bindings store the action without its context, so "ui." is put back in front before
        // comparing with the hint. Control names are compared without regard to case.
        for (const InputManager::Binding& binding : mInput->GetBindings())
            bound = bound || (binding.control->GetSerialName().EqualsNoCase(BLString(hint.control)) &&
                              ("ui." + std::string(binding.action.GetText())) == hint.action);
        EXPECT_TRUE(bound) << hint.control << " is not bound to " << hint.action;
    }
}
