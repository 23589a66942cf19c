// The manager's devices, controls, bindings and dispatch.

#include "InputTestFixture.h"

namespace inputtest
{
namespace
{

// Device order matters beyond this test: listings and the inheritance of inversion go through the
// controls in this order. An index past the last device gives nullptr.
TEST_F(InputTest, TheMouseIsDeviceZeroAndTheKeyboardDeviceOneWithTheirControlsInOrder)
{
    EXPECT_EQ(mInput->GetDevice(0), mMouse);
    EXPECT_EQ(mInput->GetDevice(1), mKeyboard);
    EXPECT_EQ(mInput->GetDevice(2), nullptr);
    EXPECT_EQ(mMouse->GetControlCount(), 9);
    EXPECT_EQ(mKeyboard->GetControlCount(), 95);
    // The manager's total is the sum over its devices, 9 + 95 = 104.
    EXPECT_EQ(mInput->GetControlCount(), 104);
    EXPECT_EQ(mMouse->GetKind(), InputDevice::kMouseKind);
    EXPECT_EQ(mKeyboard->GetKind(), InputDevice::kKeyboardKind);

    // a second start keeps the devices
    ASSERT_TRUE(InitInput());
    // The pointers are compared, not just the counts, so pointers taken before a second InitInput
    // still refer to the current devices.
    EXPECT_EQ(mInput->GetDevice(0), mMouse);
    EXPECT_EQ(mInput->GetDevice(2), nullptr);
    EXPECT_EQ(mInput->GetControlCount(), 104);

    mConsole.Forget();
    mInput->ListDevices();
    EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"Input devices:\n", "0: Generic (9 controls)\n",
                                                          "1: Generic (95 controls)\n"}));
}

TEST_F(InputTest, ControlsAreFoundByTypeAndBySerialNameInAnyCase)
{
    InputControl* escape = mInput->FindControl(BLString("keyboard0.escape"));
    ASSERT_NE(escape, nullptr);
    // The lookup ignores case, but the control keeps the spelling it was created with.
    EXPECT_STREQ(escape->GetSerialName().GetText(), "Keyboard0.Escape");
    EXPECT_EQ(escape->GetCode(), 89);
    EXPECT_EQ(mInput->FindControl(BLString("Keyboard0.Nothing")), nullptr);

    // The mouse's buttons take indices 6 to 8, after its other six controls.
    EXPECT_EQ(mMouse->FindControlByType(InputControl::kMouseButton), mMouse->GetControl(6));
    // The index is both the start and the result of the search. The start itself is included: from
    // 7 the search finds control 7 and leaves the index at 7.
    int32_t index = 7;
    EXPECT_EQ(mMouse->FindNextControlByType(InputControl::kMouseButton, index), mMouse->GetControl(7));
    EXPECT_EQ(index, 7);
    // 9 is one past the last mouse control, so the search ends at once with nullptr.
    index = 9;
    EXPECT_EQ(mMouse->FindNextControlByType(InputControl::kMouseButton, index), nullptr);
    EXPECT_EQ(mKeyboard->FindControlByType(InputControl::kMouseButton), nullptr);
}

TEST_F(InputTest, BindingTable)
{
    // unknown names are refused with their lines; nothing changes
    EXPECT_FALSE(mInput->Bind(BLString("Keyboard0.Nope"), BLString("ui.ZoomIn")));
    // Here the control exists and only the action is unknown, which is enough to refuse the
    // binding.
    EXPECT_FALSE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.Missing")));
    EXPECT_FALSE(mInput->UnBind(BLString("ui.Missing")));
    EXPECT_EQ(mConsole.Lines().back(), "?InputManager::UnBind(): unknown action \"Missing\"");
    EXPECT_TRUE(mConsole.Has("?InputManager::Bind(): unknown control \"Keyboard0.Nope\""));
    EXPECT_TRUE(mConsole.Has("?InputManager::Bind(): unknown action \"Missing\""));
    EXPECT_TRUE(mInput->GetBindings().empty());

    // ui.ZoomIn on PgUp, ZoomIn without context on NP+, Other only in
    // "menu" on Q; E has ui.Other and ZoomIn
    ASSERT_TRUE(mInput->Bind(BLString("keyboard0.PGUP"), BLString("UI.zoomin")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.NP+"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.Q"), BLString("menu.Other")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.E"), BLString("ui.Other")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.E"), BLString("ZoomIn")));
    // a control keeps its first binding of a context and still succeeds
    EXPECT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.Other")));
    // RecordA is ZoomIn's handler, so the second Bind returned true without replacing anything. A
    // true result therefore does not prove that the control now runs the action passed in.
    EXPECT_EQ(mInput->FindControl(BLString("Keyboard0.PgUp"))->GetHandler(BLString("ui")), RecordA);

    // A context, a key to tap in it and the calls that must come out. An empty list means the key
    // does nothing there.
    struct Case
    {
        const char* context;
        const char* key;
        Calls expected;
    };
    // Dispatch tries the active context first and then the empty one. In "ui", NP+ has no binding
    // of its own and runs the plain ZoomIn, while E has ui.Other, which hides its plain ZoomIn:
    // just B is called. Bindings of another named context are not considered, so PgUp is silent in
    // "menu".
    const Case cases[] = {
        {"", "PgUp", {}},
        {"", "NP+", {{"A", 1.0f}, {"A", -1.0f}}},
        {"", "Q", {}},
        {"", "E", {{"A", 1.0f}, {"A", -1.0f}}},
        {"UI", "PgUp", {{"A", 1.0f}, {"A", -1.0f}}},
        {"ui", "NP+", {{"A", 1.0f}, {"A", -1.0f}}},
        {"ui", "Q", {}},
        {"ui", "E", {{"B", 1.0f}, {"B", -1.0f}}},
        {"menu", "Q", {{"B", 1.0f}, {"B", -1.0f}}},
        {"menu", "PgUp", {}},
    };
    for (const Case& c : cases)
    {
        // Calls pile up across taps, so each row starts with an empty record.
        g_calls.clear();
        mInput->SetActiveContext(BLString(c.context));
        Tap(c.key);
        EXPECT_EQ(g_calls, c.expected) << c.context << " " << c.key;
    }

    // exactly the context asked for, no fall-back to the empty one
    EXPECT_EQ(mInput->GetControlForAction(BLString("ui.ZoomIn")),
              mInput->FindControl(BLString("Keyboard0.PgUp")));
    // Plain ZoomIn sits on both NP+ and E. Either control is accepted, so the test does not fix
    // which one the lookup returns.
    InputControl* plain = mInput->GetControlForAction(BLString("zoomin"));
    EXPECT_TRUE(plain == mInput->FindControl(BLString("Keyboard0.NP+")) ||
                plain == mInput->FindControl(BLString("Keyboard0.E")));
    // Unlike dispatch, this lookup does not try the empty context, although ZoomIn is bound there.
    EXPECT_EQ(mInput->GetControlForAction(BLString("menu.ZoomIn")), nullptr);
    EXPECT_EQ(mInput->GetControlForAction(BLString("Other")), nullptr);

    // unbinding one context leaves the others; unbinding what is bound
    // nowhere still succeeds
    EXPECT_TRUE(mInput->UnBind(BLString("ZoomIn")));
    EXPECT_EQ(mInput->GetControlForAction(BLString("ZoomIn")), nullptr);
    EXPECT_NE(mInput->GetControlForAction(BLString("ui.ZoomIn")), nullptr);
    // UnBind succeeds for a registered action even when there is nothing left to remove; false is
    // for unknown names.
    EXPECT_TRUE(mInput->UnBind(BLString("ZoomIn")));
    EXPECT_TRUE(mInput->UnBind(BLString("game.Other")));
    g_calls.clear();
    // The loop left "menu" active. The taps below are about the empty context itself, not the
    // fall-back to it.
    mInput->SetActiveContext(BLString(""));
    Tap("NP+");
    EXPECT_TRUE(g_calls.empty());
    // the unbound control takes a new binding of the context
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.NP+"), BLString("Other")));
    Tap("NP+");
    EXPECT_EQ(g_calls, (Calls{{"B", 1.0f}, {"B", -1.0f}}));
}

// Fixed callbacks are kept apart from the binding table: ClearBindings leaves them in place and
// HardUnbind is what removes them.
TEST_F(InputTest, ClearedBindingsDispatchNothingWhileFixedCallbacksKeepWorking)
{
    mInput->SetActiveContext(BLString("ui"));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.ZoomIn")));
    // Bound without a context, so it is reachable from the active "ui" through the fall-back. The
    // button press after the clearing relies on this to show that nothing is called.
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Button0"), BLString("Other")));
    ASSERT_TRUE(mInput->HardBind(BLString("keyboard0.pgup"), RecordFixed));
    EXPECT_FALSE(mInput->HardBind(BLString("Keyboard0.Nope"), RecordFixed));
    EXPECT_EQ(mConsole.Lines().back(), "?InputManager::HardBind(): unknown control \"Keyboard0.Nope\"");
    Tap("PgUp");
    // the bound action first, then the fixed callback
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"fixed", 1.0f}, {"A", -1.0f}, {"fixed", -1.0f}}));

    g_calls.clear();
    mInput->ClearBindings();
    EXPECT_TRUE(mInput->GetBindings().empty());
    // The name carries no context, yet it covers the ui.ZoomIn binding made above.
    EXPECT_FALSE(mInput->IsActionBound(BLString("ZoomIn")));
    EXPECT_FALSE(mInput->IsActionBound(BLString("Other")));
    EXPECT_EQ(mInput->FindControl(BLString("Keyboard0.PgUp"))->GetHandler(BLString("ui")), nullptr);
    Tap("PgUp");
    // This button ran Other before the clearing. Its press must now add no "B" to the record,
    // which leaves the two fixed calls from PgUp.
    KitMouse().SetButtonDown(0, true);
    Frame();
    EXPECT_EQ(g_calls, (Calls{{"fixed", 1.0f}, {"fixed", -1.0f}}));

    g_calls.clear();
    mInput->HardUnbind(BLString("Keyboard0.PgUp"));
    Tap("PgUp");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(InputTest, ANewBindingInheritsTheInversionOfTheActionsOtherBindings)
{
    InputControl* pgUp = mInput->FindControl(BLString("Keyboard0.PgUp"));
    InputControl* plus = mInput->FindControl(BLString("Keyboard0.NP+"));
    InputControl* wheel = mInput->FindControl(BLString("Mouse0.Z0+"));
    // ZoomIn has no other binding yet, so there is no flag to inherit and this one starts without
    // inversion.
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.PgUp"), BLString("ui.ZoomIn")));
    EXPECT_FALSE(mInput->IsInverted(pgUp, BLString("ui")));
    mInput->ToggleInverted(pgUp, BLString("UI"));
    EXPECT_TRUE(mInput->IsInverted(pgUp, BLString("ui")));
    // nothing to toggle where there is no binding
    mInput->ToggleInverted(plus, BLString("ui"));
    EXPECT_FALSE(mInput->IsInverted(plus, BLString("ui")));

    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.NP+"), BLString("ZoomIn")));
    // The flag came from ui.ZoomIn on PgUp: inheritance goes by action and crosses contexts.
    EXPECT_TRUE(mInput->IsInverted(plus, BLString("")));
    // Other is bound nowhere else, so ZoomIn's inversion does not touch it.
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.NP-"), BLString("Other")));
    EXPECT_FALSE(mInput->IsInverted(mInput->FindControl(BLString("Keyboard0.NP-")), BLString("")));

    // only the active context's binding inverts: in "ui" NP+ falls back to
    // its empty-context handler without negation
    mInput->SetActiveContext(BLString("ui"));
    Tap("NP+");
    Tap("PgUp");
    // NP+ gives 1 then -1 through the fall-back despite its inverted binding, while PgUp gives -1
    // then 1 from its own inverted "ui" binding.
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"A", -1.0f}, {"A", -1.0f}, {"A", 1.0f}}));
    g_calls.clear();
    mInput->SetActiveContext(BLString(""));
    Tap("NP+");
    EXPECT_EQ(g_calls, (Calls{{"A", -1.0f}, {"A", 1.0f}}));

    // the last binding visited hands on its flag; SetInvertedForAction sets
    // every binding of that context and action
    mInput->SetInvertedForAction(BLString("ui"), BLString("zoomin"), false);
    // The call names context "ui", so PgUp's flag is cleared while NP+, bound in the empty
    // context, keeps its own.
    EXPECT_FALSE(mInput->IsInverted(pgUp, BLString("ui")));
    EXPECT_TRUE(mInput->IsInverted(plus, BLString("")));
    // ZoomIn now has PgUp without inversion and NP+ with it. The two disagree, so the order of the
    // visit decides what the wheel inherits.
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Z0+"), BLString("menu.ZoomIn")));
    // the mouse's control comes first, so the keyboard's NP+ is visited last
    EXPECT_TRUE(mInput->IsInverted(wheel, BLString("menu")));
    mInput->SetInverted(wheel, BLString("menu"), false);
    EXPECT_FALSE(mInput->IsInverted(wheel, BLString("menu")));

    std::map<BLString, std::vector<BLString>, InputNameLess> collected;
    // ZoomIn is also bound in the empty and the "menu" context, but only the "ui" binding is
    // collected. The key is the action's bare name.
    mInput->CollectBindings(BLString("UI"), collected);
    ASSERT_EQ(collected.size(), 1u);
    ASSERT_EQ(collected.begin()->second.size(), 1u);
    EXPECT_STREQ(collected.begin()->first.GetText(), "ZoomIn");
    EXPECT_STREQ(collected.begin()->second[0].GetText(), "Keyboard0.PgUp");
}

TEST_F(InputTest, ModeResetAndClearReachEveryDeviceAsStated)
{
    mInput->SetMode(2);
    EXPECT_EQ(mMouse->GetMode(), 2);
    EXPECT_EQ(mKeyboard->GetMode(), 2);
    // an unchanged mode is not passed on again
    mKeyboard->SetMode(1);
    // The manager compares with the mode it passed on last, not with the device's own. It still
    // holds 2 after the keyboard was set to 1 directly, so this call does not reach the keyboard.
    mInput->SetMode(2);
    EXPECT_EQ(mKeyboard->GetMode(), 1);

    // reset and clear change nothing in these devices
    SetKey("A", true);
    KitMouse().SetButtonDown(1, true);
    Frame();
    mInput->ResetDevices();
    mInput->ClearDevices();
    mInput->ResetOrClearDevices(true);
    // Both the key and the button were pressed before the three calls and must still read as held.
    EXPECT_EQ(mKeyboard->IsKeyDown(kit::FindKeyCode("A")), 1);
    EXPECT_TRUE(mMouse->IsButtonHeld(1));

    // while the kit's devices are down the update does nothing
    mInput->SetMode(0);
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.B"), BLString("Other")));
    // Taking down the mouse alone stops the keyboard's processing too, and Update still returns
    // true.
    kit::GetInputDeviceManager().GetMouse().DeInit();
    SetKey("B", true);
    EXPECT_TRUE(mInput->Update());
    EXPECT_TRUE(g_calls.empty());
    KitMouse().Init(2, true, true);
    // B has been down in the kit all along. The first working update sees it as a new press, so
    // the press is delayed and not lost.
    Frame();
    EXPECT_EQ(g_calls, (Calls{{"B", 1.0f}}));
}

TEST_F(InputTest, ModifierStateComesFromTheKeyboardDevicesKeyBytes)
{
    SetKey("RShift", true);
    SetKey("LCtrl", true);
    // SetKey changes the kit's state, and the device copies it during Update. Before the first
    // frame the modifiers still read as up.
    EXPECT_FALSE(mInput->IsShiftDown());
    Frame();
    // The right key is enough for the general question; the left and right queries below tell the
    // sides apart.
    EXPECT_TRUE(mInput->IsShiftDown());
    EXPECT_TRUE(mInput->IsLeftCtrlDown());
    EXPECT_FALSE(mInput->IsRightCtrlDown());
    EXPECT_FALSE(mInput->IsAltDown());
    mInput->ReleaseAll();
    // No frame runs in between and the kit still has both keys down: ReleaseAll clears the
    // device's own copy.
    EXPECT_FALSE(mInput->IsShiftDown());
    EXPECT_FALSE(mInput->IsCtrlDown());
}

} // namespace
} // namespace inputtest
