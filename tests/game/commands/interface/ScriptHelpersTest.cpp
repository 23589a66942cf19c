// The interface helpers: console and log lines, console variables by name,
// key states, vectors and text, and the HUD and tutorial rows through a
// small HUD double that keeps what the hooks set.

#include "HandleTestFixture.h"

#include "audio/AManager.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"

#include <cmath>
#include <map>
#include <string>

namespace
{

using handletest::HandleTest;

// Keeps what the interface hooks set; the dialogs in mDialogs exist.
struct HudDouble
{
    // A dialog starts visible and closed, so a test has to write down just what differs from that.
    struct Dialog
    {
        bool visible = true;
        bool open = false;
    };
    // Having an entry is what makes a dialog exist. The hooks read with at(), which throws for an
    // absent key, so a helper that skips dialogExists fails its test. The tests add a dialog by
    // naming dialogs[...] alone, because operator[] inserts a default entry.
    std::map<HudDialog, Dialog> dialogs;
    bool listsLocked = false;
    bool blinkingOnly = false;
    // Starts at 7 because the overlay rows write 0 and 1; a call that never arrives is then
    // visible.
    uint8_t objectivesOption = 7;
    std::vector<std::pair<std::string, int32_t>> ticker;
    std::string instructionText;
    bool instructionShown = false;
    // The negative start values differ from each height and position the tests expect, so a hook
    // that was not called shows up.
    float height = -1.0f;
    float x = -1.0f;
    float y = -1.0f;

    // The lambdas hold a pointer to this double, so it has to outlive the installed hooks. They
    // look at the members when called, which lets a test change a dialog after installing.
    void Install()
    {
        InterfaceHooks& hooks = GetInterfaceHooks();
        hooks.dialogExists = [this](HudDialog d) { return dialogs.count(d) != 0; };
        hooks.setVisible = [this](HudDialog d, bool visible) { dialogs.at(d).visible = visible; };
        hooks.isHidden = [this](HudDialog d) { return !dialogs.at(d).visible; };
        hooks.slideOpen = [this](HudDialog d, float) { dialogs.at(d).open = true; };
        hooks.slideClose = [this](HudDialog d) { dialogs.at(d).open = false; };
        // Closing at once and sliding closed share one function here, so the tests cannot tell
        // which of the two a helper used.
        hooks.setClosed = hooks.slideClose;
        hooks.isOpen = [this](HudDialog d) { return dialogs.at(d).open; };
        hooks.setVehicleListsLocked = [this](bool locked) { listsLocked = locked; };
        hooks.lockToBlinkingButtons = [this](bool locked) { blinkingOnly = locked; };
        hooks.setObjectivesOption = [this](uint8_t value) { objectivesOption = value; };
        // Keeps the narrow text and the player number and drops the three floats, so no test can
        // check those through the ticker.
        hooks.addTickerMessage = [this](const BLWString& text, int32_t player, float, float, float)
        { ticker.emplace_back(text.ToNarrow().GetText(), player); };
        hooks.hideInstruction = [this] { instructionShown = false; };
        hooks.showInstructionText = [this](const char* textId)
        {
            instructionShown = true;
            instructionText = textId;
            // A fixed text height; the instruction test builds its expected box height of 52 on
            // it.
            return 32.0f;
        };
        hooks.setInstructionHeight = [this](float h) { height = h; };
        hooks.setInstructionX = [this](float v) { x = v; };
        hooks.setInstructionY = [this](float v) { y = v; };
    }
};

class ScriptHelpersTest : public HandleTest
{
protected:
    void TearDown() override
    {
        // The hooks are global and point into mHud, so they are replaced by empty ones while mHud
        // is still alive. Left in place, they would be called by later tests through a dangling
        // pointer.
        GetInterfaceHooks() = InterfaceHooks();
        HandleTest::TearDown();
    }
    HudDouble mHud;
};

// ---- Console and log

TEST_F(ScriptHelpersTest, PrintfHelpersPrefixTheirSeverityAndReachTheConsoleOrOnlyTheLog)
{
    using Helper = void (*)(const char*, ...);
    struct Case
    {
        Helper helper;
        const char* expected; // null: nothing on the console
    };
    // The first character marks the severity: '!' for a warning, '?' for an error. ScriptPrintf
    // goes out with the warning mark, and LogPrintf leaves the console empty.
    const Case cases[] = {
        {script::ConsoleWarningf, "!warn 7"},
        {script::ConsoleErrorf, "?warn 7"},
        {script::ScriptPrintf, "!warn 7"},
        {script::LogPrintf, nullptr},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        c.helper("warn %d", 7);
        if (c.expected == nullptr)
        {
            EXPECT_TRUE(mConsole->Lines().empty());
        }
        else
        {
            // Has to stop the test when no line arrived, because the next check reads Lines()[0].
            ASSERT_EQ(mConsole->Lines().size(), 1u) << c.expected;
            EXPECT_EQ(mConsole->Lines()[0], c.expected);
        }
    }
}

TEST_F(ScriptHelpersTest, PrintfHelpersCutTheFormattedTextAt1022Characters)
{
    // 2000 characters are well past the cut. The text is shortened rather than dropped or split:
    // one line arrives with 1 severity mark + 1022 characters = 1023. LogPrintf is not in the
    // list, as it puts no line on the console to measure.
    const std::string longText(2000, 'x');
    for (auto helper : {script::ConsoleWarningf, script::ConsoleErrorf, script::ScriptPrintf})
    {
        mConsole->Forget();
        helper("%s", longText.c_str());
        ASSERT_EQ(mConsole->Lines().size(), 1u);
        EXPECT_EQ(mConsole->Lines()[0].size(), 1u + 1022u);
        EXPECT_EQ(mConsole->Lines()[0].substr(1), longText.substr(0, 1022));
    }
}

// ---- Console variables by name

TEST_F(ScriptHelpersTest, ConsoleVariablesAreReadAndSetByNameAndAbsentOnesReadAsZero)
{
    // Constructing the variables is enough for the helpers to find them by name. They are locals,
    // so the names are used only while this test runs.
    ConsoleVar number("script_test_int", int32_t{3});
    ConsoleVar text("script_test_text", "abc");
    ConsoleVar real("script_test_float", 1.5f);

    EXPECT_EQ(script::GetConsoleInt("script_test_int"), 3);
    EXPECT_STREQ(script::GetConsoleString("script_test_text"), "abc");
    EXPECT_FLOAT_EQ(script::GetConsoleFloat("script_test_float"), 1.5f);

    // Written in capitals on purpose: the lookup by name ignores case.
    EXPECT_TRUE(script::SetConsoleInt("SCRIPT_TEST_INT", 9));
    EXPECT_TRUE(script::SetConsoleString("script_test_text", "xyz"));
    EXPECT_TRUE(script::SetConsoleFloat("script_test_float", -2.25f));
    EXPECT_EQ(number.GetInt(), 9);
    EXPECT_EQ(text.GetText(), "xyz");
    EXPECT_FLOAT_EQ(real.GetFloat(), -2.25f);

    EXPECT_EQ(script::GetConsoleInt("script_test_missing"), 0);
    // An absent text variable reads as a null pointer, not as an empty text, so a caller has to
    // check before using it. The numeric readers give 0, which cannot be told from a variable that
    // holds 0.
    EXPECT_EQ(script::GetConsoleString("script_test_missing"), nullptr);
    EXPECT_EQ(script::GetConsoleFloat("script_test_missing"), 0.0f);
    EXPECT_EQ(script::GetConsoleInt(nullptr), 0);
}

TEST_F(ScriptHelpersTest, SettingAnUnknownVariableHandsTheLineToTheSetCommandAndAnswersTrue)
{
    struct Case
    {
        bool (*set)();
    };
    // Lambdas without captures turn into plain function pointers, so three setters with different
    // value types fit into one table.
    const Case cases[] = {
        {[] { return script::SetConsoleInt("script_test_unknown", 5); }},
        {[] { return script::SetConsoleString("script_test_unknown", "five"); }},
        {[] { return script::SetConsoleFloat("script_test_unknown", 5.0f); }},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        // True here does not mean that a value was stored; the console line below reports that the
        // variable was not found. Callers cannot use the answer to learn whether a variable
        // exists.
        EXPECT_TRUE(c.set());
        // the "set" line saw the name and a value after it
        EXPECT_TRUE(mConsole->Has("?variable script_test_unknown not found"));
    }
}

TEST_F(ScriptHelpersTest, ConsoleCommandsRunThroughTheCommandManager)
{
    // An unknown command and a null one both answer false, unlike the setters above, which answer
    // true for an unknown name.
    EXPECT_FALSE(script::ExecuteConsoleCommand("script_test_no_such_command"));
    EXPECT_TRUE(mConsole->Has("?unknown command"));
    EXPECT_FALSE(script::ExecuteConsoleCommand(nullptr));
}

// ---- Keys

TEST(ScriptHelpersKeys, EOrDeleteAndTheModifierKeysReadTheKeyboard)
{
    // The keyboard state belongs to the platform layer and outlives a test, so it is cleared
    // before input starts and again at the end.
    kit::GetInputDeviceManager().GetKeyboard().Reset();
    ASSERT_TRUE(InitInput());
    InputManager* input = InputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    struct Case
    {
        const char* key;
        bool eOrDelete;
        bool leftShift;
        bool rightControl;
    };
    const Case cases[] = {
        {"E", true, false, false},      {"Delete", true, false, false}, {"F", false, false, false},
        {"LShift", false, true, false}, {"RCtrl", false, false, true},
    };
    for (const Case& c : cases)
    {
        kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
        // Without the reset the keys of earlier rows would stay down, and the row for F would
        // still see E and Delete.
        keys.Reset();
        keys.SetKeyDown(kit::FindKeyCode(c.key), true);
        // The key is set on the device first and the manager updated afterwards, so the press has
        // been taken in by the time the helpers ask.
        input->Update();
        EXPECT_EQ(script::IsEOrDeleteKeyDown(), c.eOrDelete) << c.key;
        EXPECT_EQ(script::IsLeftShiftDown(), c.leftShift) << c.key;
        EXPECT_EQ(script::IsRightControlDown(), c.rightControl) << c.key;
        // No row presses the right shift. In the LShift row this also proves that the two shift
        // keys are kept apart.
        EXPECT_FALSE(script::IsRightShiftDown()) << c.key;
    }
    kit::GetInputDeviceManager().GetKeyboard().Reset();
    input->Update();
    EXPECT_FALSE(script::IsEOrDeleteKeyDown());
    // The helpers must cope with input that has been shut down: they answer no instead of relying
    // on a manager.
    DestroyInput();
    EXPECT_FALSE(script::IsEOrDeleteKeyDown());
    kit::GetInputDeviceManager().GetKeyboard().Reset();
    kit::GetInputDeviceManager().GetMouse().Reset();
}

// ---- Vectors, text and records

TEST(ScriptHelpersVectors, NormalizeGivesZeroForVanishingLengthsAndLeavesTheSource)
{
    struct Case
    {
        float in[3];
        float out[3];
    };
    // The first row has length 5, so 3 / 5 = 0.6 and 4 / 5 = 0.8. The last row is not exactly
    // zero, but its length of 0.0000005 is below the cutoff, so it gives zero instead of a unit
    // vector along x.
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0000005f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        float source[3] = {c.in[0], c.in[1], c.in[2]};
        // Filled with 9 so that the zero rows prove a zero was written and not just left standing.
        float out[3] = {9.0f, 9.0f, 9.0f};
        script::VectorNormalize(source, out);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(out[k], c.out[k], 1e-6f);
            EXPECT_EQ(source[k], c.in[k]);
        }
    }
    // normalising in place works too
    float v[3] = {0.0f, 5.0f, 0.0f};
    // Source and target are the same array, so the length has to be worked out before the first
    // component is overwritten; 5 / 5 gives 1.
    script::VectorNormalize(v, v);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
}

TEST(ScriptHelpersVectors, ArithmeticWritesIntoTheOutVector)
{
    const float a[3] = {1.0f, 2.0f, 3.0f};
    const float b[3] = {0.5f, -1.0f, 2.0f};
    float out[3] = {};
    // One component is checked per operation: 2 + -1 = 1 for the sum, 3 - 2 = 1 for the difference
    // and 1 * 2 = 2 for the scaling.
    script::VectorAdd(a, b, out);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    script::VectorSub(a, b, out);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    script::VectorScale(a, 2.0f, out);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    // out holds a doubled, and the length of a is the root of 1 + 4 + 9 = 14.
    EXPECT_FLOAT_EQ(script::VectorLength(out), 2.0f * std::sqrt(14.0f));
    // VectorCopy takes the target first, while add, subtract and scale take it last. Swapped
    // arguments would not compile here because a is const, but with two plain arrays they would
    // overwrite the source.
    script::VectorCopy(out, a);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    script::VectorClear(out);
    EXPECT_EQ(script::VectorLength(out), 0.0f);
}

TEST(ScriptHelpersText, TextStartsWithIgnoresCaseAndRefusesNull)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        bool expected;
    };
    // The comparison covers more than ASCII: in Latin-1, 0xC4 and 0xE4 are the capital and the
    // small A umlaut and have to match. A prefix longer than the text fails, and a null on either
    // side answers false.
    const Case cases[] = {
        {"FireTruck01", "firetruck", true},
        {"FireTruck01", "FireTruck01", true},
        {"Fire", "FireTruck", false},
        {"Fire", "", true},
        {nullptr, "a", false},
        {"a", nullptr, false},
        {"\xc4pfel", "\xe4p", true},
        {"Truck", "Fire", false},
    };
    // The failure message swaps a null for a word, because a null character pointer must not be
    // put into a stream.
    for (const Case& c : cases)
        EXPECT_EQ(script::TextStartsWith(c.text, c.prefix), c.expected)
            << (c.text ? c.text : "null") << " / " << (c.prefix ? c.prefix : "null");
}

TEST(ScriptHelpersText, ClearRecord8KeepsTheFirstFieldAndWhatFollowsTheEight)
{
    // Ten fields, so that both neighbours of the cleared range can be watched: indexes 1 to 8
    // become 0, while 0 and 9 keep their 1 and 10. The caller's record needs at least nine fields.
    int32_t record[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    script::ClearRecord8(record);
    EXPECT_EQ(record[0], 1);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(record[k], 0);
    EXPECT_EQ(record[9], 10);

    int a = 1;
    int b = 2;
    int* items[] = {&a, &b};
    // The array is given a count of 2, so indexes 0 and 1 are valid. Index 2 and -1 answer null
    // instead of reading beyond the items.
    const PointerArray<int> array{2, items};
    EXPECT_EQ(array.GetAt(1), &b);
    EXPECT_EQ(array.GetAt(2), nullptr);
    EXPECT_EQ(array.GetAt(-1), nullptr);
}

// ---- HUD dialogs

TEST_F(ScriptHelpersTest, DialogRowsDoNothingWithoutTheDialog)
{
    // no HUD at all
    script::OpenNavigator();
    script::ShowRadar();
    script::CloseVehicleLists();
    EXPECT_FALSE(script::IsNavigatorOpen());
    EXPECT_FALSE(script::IsFireDeptListOpen());
    EXPECT_FALSE(script::IsTutorialMessageShown());
    // With no notice to look at, this question answers yes, while the questions about open or
    // shown dialogs answer no.
    EXPECT_TRUE(script::IsTutorialNoticeClosed());

    // a HUD whose navigator exists but whose radar does not
    mHud.dialogs[HudDialog::Navigator];
    mHud.Install();
    // The radar has no entry, and the double's at() would throw, so these two calls get through
    // only if the helpers ask dialogExists first.
    script::HideRadar();
    script::OpenRadar();
    script::OpenNavigator();
    EXPECT_TRUE(script::IsNavigatorOpen());
    // Looks with count, because dialogs[HudDialog::Radar] would itself create the entry being
    // tested for.
    EXPECT_EQ(mHud.dialogs.count(HudDialog::Radar), 0u);
}

TEST_F(ScriptHelpersTest, OpenSlidesOnlyADialogThatIsNotHidden)
{
    mHud.dialogs[HudDialog::Navigator];
    mHud.dialogs[HudDialog::Radar];
    mHud.Install();
    // Hiding comes first, so the open call below meets a hidden radar and is dropped, while the
    // visible navigator opens through the same kind of call.
    script::SetRadarHidden(true);
    script::OpenRadar();
    script::OpenNavigator();
    EXPECT_FALSE(mHud.dialogs[HudDialog::Radar].open);
    EXPECT_TRUE(mHud.dialogs[HudDialog::Navigator].open);
    script::SetRadarHidden(false);
    // The same call now works, so it was the hidden state that stopped it before and not something
    // about the radar.
    script::OpenRadar();
    EXPECT_TRUE(mHud.dialogs[HudDialog::Radar].open);
}

TEST_F(ScriptHelpersTest, VehicleListLocksCloseTheListsOnlyWhenLocking)
{
    for (HudDialog list :
         {HudDialog::FireDeptList, HudDialog::AmbulanceList, HudDialog::PoliceList, HudDialog::THWList})
        mHud.dialogs[list].open = true;
    mHud.Install();

    // Passing false must leave open lists open as well as not lock them; the fire department list
    // stands for the four.
    script::SetVehicleListsLockedClosing(false);
    EXPECT_TRUE(script::IsFireDeptListOpen());
    EXPECT_FALSE(mHud.listsLocked);

    script::SetVehicleListsLockedClosing(true);
    EXPECT_TRUE(mHud.listsLocked);
    // The map holds just the four lists set up above, so the loop covers each of them and nothing
    // else.
    for (const auto& [dialog, state] : mHud.dialogs)
        EXPECT_FALSE(state.open);

    script::UnlockVehicleLists();
    EXPECT_FALSE(mHud.listsLocked);
    // Opened directly in the double after the unlock, so that the next call has an open list to
    // close as well as a lock to set.
    mHud.dialogs[HudDialog::AmbulanceList].open = true;
    script::CloseAndLockVehicleLists();
    EXPECT_FALSE(script::IsAmbulanceListOpen());
    EXPECT_TRUE(mHud.listsLocked);
}

TEST_F(ScriptHelpersTest, MessageForPlayerNeedsAValidHandleAndAText)
{
    // The ticker exists from the start, so the three refusals below come from the arguments and
    // not from an absent dialog.
    mHud.dialogs[HudDialog::MessageTicker];
    mHud.Install();
    EPerson* person = AddPerson(2);
    // The owner number is what has to come back as the player of the ticker message.
    person->SetOwner(3);
    const GameObject unit(person);
    const GameObject empty;

    // Three different refusals: no text, a handle that refers to nothing, and no handle at all.
    script::ShowMessageForPlayer(&unit, nullptr, 1.0f, 1.0f, 1.0f);
    script::ShowMessageForPlayer(&empty, "MSG", 1.0f, 1.0f, 1.0f);
    script::ShowMessageForPlayer(nullptr, "MSG", 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(mHud.ticker.empty());

    script::ShowMessageForPlayer(&unit, "MSG_UNIT", 1.0f, 0.0f, 0.0f);
    // This row names no unit, and its message carries -1 where the other one carries the owner, 3.
    script::AddTickerMessage("MSG_ALL", 0.0f, 1.0f, 0.0f);
    ASSERT_EQ(mHud.ticker.size(), 2u);
    EXPECT_EQ(mHud.ticker[0], std::make_pair(std::string("MSG_UNIT"), 3));
    EXPECT_EQ(mHud.ticker[1], std::make_pair(std::string("MSG_ALL"), -1));
}

// ---- Tutorial

TEST_F(ScriptHelpersTest, InstructionBoxIsTheTextsHeightPlus20AndMovesOnlyForPositiveCoordinates)
{
    mHud.Install();
    // The hook reports a text height of 32, and 32 + 20 makes the box 52 high.
    script::ShowTutorialInstruction("TUT_A", 100.0f, 200.0f);
    EXPECT_TRUE(mHud.instructionShown);
    EXPECT_EQ(mHud.instructionText, "TUT_A");
    EXPECT_FLOAT_EQ(mHud.height, 52.0f);
    EXPECT_FLOAT_EQ(mHud.x, 100.0f);
    EXPECT_FLOAT_EQ(mHud.y, 200.0f);

    // Each coordinate is judged by itself: -1 leaves x at the 100 of the call before, while y
    // still moves to 50.
    script::ShowTutorialInstruction("TUT_B", -1.0f, 50.0f);
    EXPECT_EQ(mHud.instructionText, "TUT_B");
    EXPECT_FLOAT_EQ(mHud.x, 100.0f);
    EXPECT_FLOAT_EQ(mHud.y, 50.0f);

    // Stopping a hint takes down the box too, even with -1, the value ShowTutorialHint gave back
    // when no voice played.
    script::StopHint(-1);
    EXPECT_FALSE(mHud.instructionShown);
}

TEST_F(ScriptHelpersTest, TutorialHintPlaysTheHintVoiceOrFallsBackAndAlwaysShowsTheBox)
{
    mHud.Install();
    // The audio managers exist before any game does, so the failure of the first hint is down to
    // the controller alone.
    AManager* audio = AManager::Create();
    EGameSound::Create();

    // without a game controller no sample plays: the tutorial folder is
    // tried too and the box still shows
    EXPECT_EQ(script::ShowTutorialHint("HINT_X", -1, 10.0f, 20.0f), -1);
    EXPECT_TRUE(mHud.instructionShown);
    EXPECT_EQ(mHud.instructionText, "HINT_X");
    EXPECT_FLOAT_EQ(mHud.y, 20.0f);

    // with one the hint's own voice plays and nothing else
    StartGame(0);
    // The 5 handed in comes back as the answer when the hint's voice plays.
    EXPECT_EQ(script::ShowTutorialHint("HINT_Y", 5, -1.0f, -1.0f), 5);
    ASSERT_FALSE(audio->GetPlayedSamples().empty());
    EXPECT_EQ(audio->GetPlayedSamples().back().ToNarrow(), "lang:Audio/FX/voices/hints/HINT_Y.wav");
    // One sample over both hints: the first recorded none, and the second did not go on to the
    // tutorial folder after its own voice had started.
    EXPECT_EQ(audio->GetPlayedSamples().size(), 1u);
    EXPECT_EQ(mHud.instructionText, "HINT_Y");

    EGameSound::Destroy();
    AManager::Destroy();
}

TEST_F(ScriptHelpersTest, TutorialFocusLocksTheButtonsAndRestoresTheVehicleInfoSetting)
{
    // Starts as true, so that switching it off and bringing it back can both be seen.
    // BeginTutorialFocus has to remember the old value for EndTutorialFocus, so the two belong
    // together as a pair.
    ConsoleVar addInfo("ui_showvehicleaddinfo", true);
    mHud.dialogs[HudDialog::Radar];
    mHud.dialogs[HudDialog::InfoBar];
    // Open beforehand, as a closed panel could not show that the focus closes it.
    mHud.dialogs[HudDialog::VehicleInfo].open = true;
    mHud.Install();

    script::BeginTutorialFocus();
    EXPECT_TRUE(mHud.blinkingOnly);
    EXPECT_FALSE(mHud.dialogs[HudDialog::Radar].visible);
    EXPECT_FALSE(mHud.dialogs[HudDialog::InfoBar].visible);
    EXPECT_FALSE(mHud.dialogs[HudDialog::VehicleInfo].open);
    EXPECT_FALSE(addInfo.GetBool());

    // Puts a box up during the focus so that its removal by EndTutorialFocus can be checked. Zero
    // is not a positive coordinate, so the box is shown but not moved.
    script::ShowTutorialInstruction("TUT_A", 0.0f, 0.0f);
    script::EndTutorialFocus();
    EXPECT_FALSE(mHud.blinkingOnly);
    EXPECT_TRUE(mHud.dialogs[HudDialog::Radar].visible);
    EXPECT_TRUE(addInfo.GetBool());
    EXPECT_FALSE(mHud.instructionShown);
}

TEST_F(ScriptHelpersTest, OverlaySetsTheObjectivesOptionAndHandsOnPendingOrders)
{
    mHud.dialogs[HudDialog::Objectives];
    mHud.Install();
    QOR::Game* game = StartGame(0);
    // Showing the overlay also has to clear this flag on the controller, which is why the test
    // needs a running game besides the HUD.
    game->SetPendingAircraftOrders(true);
    script::ShowTutorialOverlay();
    EXPECT_EQ(mHud.objectivesOption, 0);
    EXPECT_FALSE(script::HasPendingAircraftOrders());
    script::HideTutorialOverlay();
    EXPECT_EQ(mHud.objectivesOption, 1);
}

} // namespace
