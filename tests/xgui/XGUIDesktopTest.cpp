// The desktop by the kit's devices: the mouse and keys go in as a player
// gives them, the input manager's devices step, the desktop dispatches.
// Also the toolkit's start-up and shut-down and the input state's clip.

#include "xgui/XGUIDesktop.h"
#include "XGUIDesktopFixture.h"
#include "XGUITestElements.h"
#include "XGUITestFixture.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"
#include "platform/system/SysTime.h"
#include "xgui/XGUIInput.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIManager.h"
#include "xgui/XGUIPopup.h"
#include "xgui/XGUIToolMenuBar.h"

#include <functional>
#include <gtest/gtest.h>

using xguitest::RecordingListener;
using xguitest::TestBox;
using xguitest::TestElement;

// the screen the mouse device keeps the pointer on
ConsoleVar r_xres("r_xres", 1024, 0);
// The coordinates used below stay inside 1024 by 768; the bar one test builds at y 740 with a
// height of 28 ends exactly on the lower edge.
ConsoleVar r_yres("r_yres", 768, 0);

namespace
{

using xguitest::g_now;
using xguitest::KitKeys;
using xguitest::KitMouse;
using xguitest::kKeyA;
using xguitest::kKeyAUmlaut;
using xguitest::XGUIDesktopTest;

// A popup menu whose children are its plain items.
class TestPopup : public XGUIPopup
{
public:
    explicit TestPopup(const XGUIRect& rect) : XGUIPopup(rect, BLString("menu")) {}
    void Draw() override { ++draws; }
    // Notes the type and reports the event as unused, so the popup itself takes nothing away from
    // the desktop's own handling of a press or release.
    bool HandleInput(const XGUIEvent& event) override
    {
        inputs.push_back(event.type);
        return false;
    }
    // Sorts what the pointer hit: the menu itself is inside, a direct child is an item, and null
    // or anything deeper or foreign is outside. The null check has to come before GetParent, since
    // a hit test may find no element.
    int32_t Classify(XGUIElement* element) override
    {
        if (element == this)
            return kInside;
        return element != nullptr && element->GetParent() == this ? kItem : kOutside;
    }
    // Claims whatever key it is asked about and notes the code. The true it returns is what keeps
    // the key from going on to the background.
    bool HasAcceleratorKey(const XGUIEvent& event) override
    {
        keys.push_back(event.Int1());
        return true;
    }
    // With no submenu to report, this menu is the whole chain of open popups.
    XGUIPopup* GetOpenSubmenu() const override { return nullptr; }

    std::vector<int32_t> inputs;
    std::vector<int32_t> keys;
    int draws = 0;
};

} // namespace

// Walks one popup through its three ways to close: a release on an item, a press outside, and
// being hidden. The same menu object is opened again after each close, so closing must leave it
// usable.
TEST_F(XGUIDesktopTest, APopupTakesThePointerFirstAndClosesByItsItemsOrAPressOutside)
{
    TestBox* window = Window(0, 0, 400, 400, "w");
    auto* field = static_cast<TestElement*>(window->AddChild(new TestElement(XGUIRect{10, 10, 50, 20}, "f")));
    mDesktop->Activate(field);
    // the menu lies over the window; the desktop keeps it, drawn on top
    TestPopup menu(XGUIRect{100, 100, 100, 100});
    // The item's rectangle is relative to the menu at 100,100, so it covers x 100 to 200 and y 100
    // to 120. The point 150,110 therefore hits the item and 150,150 only the menu.
    auto* item = static_cast<TestElement*>(menu.AddChild(new TestElement(XGUIRect{0, 0, 100, 20}, "item")));
    // Has to run while the field still holds the focus: this is the element the desktop gives back
    // once the item is clicked.
    mDesktop->SaveFocus();
    mDesktop->OpenPopup(&menu);
    EXPECT_EQ(mDesktop->GetPopup(), &menu);
    EXPECT_EQ(mDesktop->HitTest(150, 110), item);
    EXPECT_EQ(mDesktop->HitTest(150, 150), &menu);
    XGUIManager::GetInstance()->Draw();
    EXPECT_EQ(menu.draws, 1);
    // keys the focus does not use go to the menu's accelerators, not the
    // background
    Tap(kKeyA);
    ASSERT_EQ(menu.keys.size(), 1u);
    EXPECT_EQ(menu.keys[0], kKeyA);
    EXPECT_EQ(mBackground.Count(XGUIEvent::kKeyPressed), 0);
    // a release on an item closes the menu and gives the saved focus back
    ClickAt(150, 110);
    // The item gets both halves of the click, so the menu must stay open through the press and
    // close only on the release.
    EXPECT_EQ(item->Count(XGUIEvent::kLeftDown), 1);
    EXPECT_EQ(item->Count(XGUIEvent::kLeftUp), 1);
    EXPECT_EQ(mDesktop->GetPopup(), nullptr);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_EQ(mDesktop->GetFocus(), field);
    // The saved focus is spent once it has been given back. The next OpenPopup runs without a
    // SaveFocus, so there is no old focus to return to.
    EXPECT_EQ(mDesktop->GetSavedFocus(), nullptr);
    // a press outside the menu closes it and activates what it hit
    mDesktop->OpenPopup(&menu);
    // The point lies outside the menu, which ends at 200, but inside the window, which ends at
    // 400, and away from the field. The window itself therefore takes the press and the focus.
    ClickAt(300, 300);
    EXPECT_EQ(mDesktop->GetPopup(), nullptr);
    EXPECT_EQ(window->Count(XGUIEvent::kLeftDown), 1);
    EXPECT_EQ(mDesktop->GetFocus(), window);
    // hiding the open menu closes it
    mDesktop->OpenPopup(&menu);
    menu.SetVisible(false);
    EXPECT_EQ(mDesktop->GetPopup(), nullptr);
}

// Runs the same clicks twice, once with a button that uses the double click and once with one that
// leaves it. The difference decides whether the desktop sends a press in its place and whether the
// next click can be a double click again.
TEST_F(XGUIDesktopTest, ASecondClickInTimeIsADoubleClickUsedOrAnsweredAsAPress)
{
    for (const bool used : {true, false})
    {
        SCOPED_TRACE(used);
        TestBox* window = Window(100, 100, 200, 200, "w");
        auto* button =
            static_cast<TestElement*>(window->AddChild(new TestElement(XGUIRect{10, 10, 50, 20}, "b")));
        if (used)
            button->uses.insert(XGUIEvent::kDoubleClick);
        MoveTo(120, 115);
        // Kept as the zero point of the timing, because the later clicks are set relative to this
        // press and not to the frames in between.
        const uint32_t first = g_now;
        Button(true);
        Button(false);
        EXPECT_EQ(button->Count(XGUIEvent::kLeftDown), 1);
        // 200 ms later, 3 pixels away
        g_now = first + 200;
        MoveTo(123, 115);
        // Set once more after the move, so that the press comes exactly 200 ms after the first one
        // whatever the move's frame did to the clock.
        g_now = first + 200;
        Button(true);
        Button(false);
        EXPECT_EQ(button->Count(XGUIEvent::kDoubleClick), 1);
        // A used double click replaces the press, so the count stays at 1. An unused one is
        // followed by an ordinary press, which makes it 2.
        EXPECT_EQ(button->Count(XGUIEvent::kLeftDown), used ? 1 : 2);
        // 150 ms after that: a double click again only when the last was
        // not used
        g_now = first + 350;
        Button(true);
        Button(false);
        // When the double click at 200 ms was used, the click at 350 ms starts afresh as a press:
        // 1 double click and 2 presses. When it was not used, the click at 350 ms pairs up again
        // and falls back to a press once more: 2 and 3.
        EXPECT_EQ(button->Count(XGUIEvent::kDoubleClick), used ? 1 : 2);
        EXPECT_EQ(button->Count(XGUIEvent::kLeftDown), used ? 2 : 3);
        // Three releases in both passes: how the press was answered has no effect on the release.
        EXPECT_EQ(button->Count(XGUIEvent::kLeftUp), 3);
        // too far apart in time: a plain press
        g_now += 1000;
        Button(true);
        Button(false);
        EXPECT_EQ(button->Count(XGUIEvent::kDoubleClick), used ? 1 : 2);
        // Takes the button with it, so the second pass starts with a new button whose counts are
        // zero.
        delete window;
    }
}

// The button covers x 110 to 160 and y 110 to 130, the other element y 200 to 220 below it. The
// drag crosses the other element and ends at 500,500, where there is no element at all.
TEST_F(XGUIDesktopTest, ADragStaysWithTheElementWhereItBegan)
{
    TestBox* window = Window(100, 100, 200, 200, "w");
    auto* button =
        static_cast<TestElement*>(window->AddChild(new TestElement(XGUIRect{10, 10, 50, 20}, "b")));
    auto* other =
        static_cast<TestElement*>(window->AddChild(new TestElement(XGUIRect{10, 100, 50, 20}, "o")));
    MoveTo(120, 115);
    EXPECT_EQ(button->Count(XGUIEvent::kMouseEnter), 1);
    Button(true);
    MoveTo(120, 205);
    MoveTo(500, 500);
    Button(false);
    // The pointer passed over this element at 120,205, but with the button held it is not even
    // told of an enter.
    EXPECT_TRUE(other->inputs.empty());
    EXPECT_EQ(window->Count(XGUIEvent::kMouseEnter), 0);
    // Two moves belong to the drag; the bound is a lower one because the move onto the button may
    // count too. It also makes sure that reading back() below finds an entry.
    ASSERT_GE(button->Count(XGUIEvent::kMouseMove), 2);
    EXPECT_EQ(button->inputs.back().type, XGUIEvent::kLeftUp);
    // The release carries the pointer's real position, not one cut to the button's rectangle.
    EXPECT_EQ(button->inputs.back().Float1(), 500.0f);
    // Even after the release the hover has not changed yet; the leave comes with the next move.
    EXPECT_EQ(button->Count(XGUIEvent::kMouseLeave), 0);
    // no button held: the hover moves on
    MoveTo(120, 205);
    EXPECT_EQ(button->Count(XGUIEvent::kMouseLeave), 1);
    EXPECT_EQ(other->Count(XGUIEvent::kMouseEnter), 1);
    EXPECT_EQ(mDesktop->GetHover(), other);
}

// A plain key is offered to the focus's window alone, while one with Ctrl held goes round the
// shown windows until one uses it. The third window is hidden to show that it is passed over.
TEST_F(XGUIDesktopTest, ACtrlHotkeyReachesEveryShownWindowOnce)
{
    TestBox* windows[3] = {Window(0, 0, 100, 100, "a"), Window(200, 0, 100, 100, "b"),
                           Window(400, 0, 100, 100, "c")};
    windows[2]->SetVisible(false);
    ClickAt(50, 50);
    ASSERT_EQ(mDesktop->GetFocus(), windows[0]);
    // a plain key: only the focus's window
    Tap(kKeyA);
    EXPECT_EQ(windows[0]->Count(XGUIEvent::kHotkey), 1);
    EXPECT_EQ(windows[1]->Count(XGUIEvent::kHotkey), 0);
    // Drops what the plain key left behind, so that the counts after the Ctrl key start at zero.
    for (TestBox* w : windows)
        w->inputs.clear();
    // Ctrl is held around the whole tap, since the modifier bit in the hotkey's code comes from
    // its state at that moment.
    Key(xgui::kKeyCtrlLeft, true);
    Tap(kKeyA);
    Key(xgui::kKeyCtrlLeft, false);
    for (int i = 0; i < 3; ++i)
    {
        // Exactly one for each shown window: the focus's window is not asked a second time in the
        // round, and pressing Ctrl alone sends no hotkey of its own.
        EXPECT_EQ(windows[i]->Count(XGUIEvent::kHotkey), i < 2 ? 1 : 0) << i;
        for (const XGUIEvent& e : windows[i]->inputs)
        {
            if (e.type == XGUIEvent::kHotkey)
            {
                EXPECT_EQ(e.Int1(), xgui::kCtrlBit + kKeyA);
            }
        }
    }
    // used by the focus's window: nobody else hears it
    windows[0]->usesHotkey = true;
    Key(xgui::kKeyCtrlLeft, true);
    Tap(kKeyA);
    Key(xgui::kKeyCtrlLeft, false);
    // One from the round before and one now. The second window stays at its earlier 1, because the
    // first window's use ends the round.
    EXPECT_EQ(windows[0]->Count(XGUIEvent::kHotkey), 2);
    EXPECT_EQ(windows[1]->Count(XGUIEvent::kHotkey), 1);
}

// Gives the order in which a hotkey is offered: the focus's window, then the attached bar, then
// for Ctrl keys the other windows. An open modal window takes the bar out of that order.
TEST_F(XGUIDesktopTest, AHotkeyTheWindowLeavesGoesToTheMenuBarUnlessAModalWindowIsOpen)
{
    TestBox* window = Window(0, 0, 100, 100, "w");
    auto* bar = new TestBox(XGUIRect{0, 740, 1024, 28}, "bar");
    bar->usesHotkey = true;
    // The bar is only attached here and not added as a window, so the hotkey must reach it through
    // the attachment.
    mDesktop->SetAttached(bar);
    mDesktop->Activate(window);
    Tap(kKeyA);
    EXPECT_EQ(window->Count(XGUIEvent::kHotkey), 1);
    EXPECT_EQ(bar->Count(XGUIEvent::kHotkey), 1);
    // the bar used it: a Ctrl hotkey goes no further either
    TestBox* other = Window(200, 0, 100, 100, "other");
    // Puts the focus back where the check needs it, whatever adding the other window did to it.
    mDesktop->Activate(window);
    Key(xgui::kKeyCtrlLeft, true);
    Tap(kKeyA);
    Key(xgui::kKeyCtrlLeft, false);
    EXPECT_EQ(bar->Count(XGUIEvent::kHotkey), 2);
    EXPECT_EQ(other->Count(XGUIEvent::kHotkey), 0);
    // with a modal window open the bar is not asked
    auto* modal = new TestBox(XGUIRect{300, 300, 100, 100}, "m");
    // Adding the modal window also gives it the focus, so the next key is offered to it without a
    // click.
    mDesktop->AddModal(modal);
    Tap(kKeyA);
    EXPECT_EQ(modal->Count(XGUIEvent::kHotkey), 1);
    EXPECT_EQ(bar->Count(XGUIEvent::kHotkey), 2);
    // the bar's visibility follows the desktop's
    mDesktop->SetVisible(false);
    EXPECT_FALSE(bar->IsVisible());
    mDesktop->SetVisible(true);
    EXPECT_TRUE(bar->IsVisible());
}

// Separates typing from key events: one tap gives a key down, a key up and a single character, and
// a key without a character in the plain range still gives the first two.
TEST_F(XGUIDesktopTest, AKeyTypesOnceAndCharactersAbove127TypeNothing)
{
    TestBox* window = Window(0, 0, 100, 100, "w");
    auto* edit = static_cast<TestElement*>(window->AddChild(new TestElement(XGUIRect{5, 5, 50, 20}, "e")));
    mDesktop->Activate(edit);
    Tap(kKeyA);
    ASSERT_EQ(edit->Count(XGUIEvent::kCharacter), 1);
    // The window saw the character although it is meant for the edit: a parent is asked before its
    // child, and since it did not use it the child got it as well.
    EXPECT_EQ(window->Count(XGUIEvent::kCharacter), 1);
    for (const XGUIEvent& e : edit->inputs)
    {
        if (e.type == XGUIEvent::kCharacter)
        {
            EXPECT_EQ(e.Int1(), 'a');
        }
    }
    EXPECT_EQ(edit->Count(XGUIEvent::kKeyDown), 1);
    EXPECT_EQ(edit->Count(XGUIEvent::kKeyUp), 1);
    Tap(kKeyAUmlaut);
    EXPECT_EQ(edit->Count(XGUIEvent::kCharacter), 1);
    // The umlaut key still counts as pressed, so only the character is held back.
    EXPECT_EQ(edit->Count(XGUIEvent::kKeyDown), 2);
    // the parent that uses it comes first
    window->uses.insert(XGUIEvent::kCharacter);
    Tap(kKeyA);
    EXPECT_EQ(window->Count(XGUIEvent::kCharacter), 2);
    EXPECT_EQ(edit->Count(XGUIEvent::kCharacter), 1);
}

// The click at 50,50 lies over the plain window and far from the modal one at 300,300, yet the
// modal window gets both press and release, and neither the window nor the background hears of it.
TEST_F(XGUIDesktopTest, AModalWindowTakesEveryClick)
{
    TestBox* window = Window(0, 0, 100, 100, "w");
    auto* modal = new TestBox(XGUIRect{300, 300, 100, 100}, "m");
    mDesktop->AddModal(modal);
    EXPECT_EQ(mDesktop->GetFocus(), modal);
    ClickAt(50, 50);
    EXPECT_EQ(window->Count(XGUIEvent::kLeftDown), 0);
    EXPECT_EQ(modal->Count(XGUIEvent::kLeftDown), 1);
    EXPECT_EQ(modal->Count(XGUIEvent::kLeftUp), 1);
    EXPECT_EQ(mBackground.Count(XGUIEvent::kClicked), 0);
    // Deleted without being taken off the desktop first: the destructor has to clear the entry in
    // the modal list, or the next click would go to a dead element.
    delete modal;
    EXPECT_TRUE(mDesktop->GetModalWindows().empty());
    ClickAt(50, 50);
    EXPECT_EQ(window->Count(XGUIEvent::kLeftDown), 1);
}

TEST_F(XGUIDesktopTest, TabMovesTheFocusOnWithinTheWindowAndWraps)
{
    TestBox* window = Window(0, 0, 200, 200, "w");
    TestElement* fields[3];
    // The fields lie at y 5, 35 and 65 and are added in that order; the order of adding is the one
    // Tab follows.
    for (int i = 0; i < 3; ++i)
    {
        fields[i] = new TestElement(XGUIRect{5, 5 + 30.0f * i, 50, 20}, "f");
        fields[i]->focusable = true;
        window->AddChild(fields[i]);
    }
    // Placed after the last field, so the wrap from the third field to the first has to step over
    // it.
    window->AddChild(new TestElement(XGUIRect{100, 5, 50, 20}, "not focusable"));
    // Starting in the middle lets two Tabs show both cases: a plain step from the second to the
    // third, then the wrap to the first.
    mDesktop->Activate(fields[1]);
    Tap(xgui::kKeyTab);
    EXPECT_EQ(mDesktop->GetFocus(), fields[2]);
    EXPECT_TRUE(fields[2]->HasFocusFlag());
    EXPECT_FALSE(fields[1]->HasFocusFlag());
    Tap(xgui::kKeyTab);
    EXPECT_EQ(mDesktop->GetFocus(), fields[0]);
    // The window keeps its flag while the focus moves among its children.
    EXPECT_TRUE(window->HasFocusFlag());
    // the Tab itself goes to no element
    EXPECT_EQ(fields[0]->Count(XGUIEvent::kKeyDown) + fields[2]->Count(XGUIEvent::kKeyDown), 0);
}

// An injected click is spread over frames: the press in the first, the release in the second and
// nothing in the third.
TEST_F(XGUIDesktopTest, AnInjectedClickPressesThenReleasesWithoutAMove)
{
    TestBox* window = Window(0, 0, 50, 50, "w");
    mDesktop->InjectClick(10, 10);
    Frame();
    // One entry means that the press came alone, with no enter or move before it.
    ASSERT_EQ(window->inputs.size(), 1u);
    EXPECT_EQ(window->inputs[0].type, XGUIEvent::kLeftDown);
    EXPECT_EQ(window->inputs[0].Float1(), 10.0f);
    Frame();
    ASSERT_EQ(window->inputs.size(), 2u);
    EXPECT_EQ(window->inputs[1].type, XGUIEvent::kLeftUp);
    Frame();
    EXPECT_EQ(window->inputs.size(), 2u);
}

TEST_F(XGUIDesktopTest, ActivatingTheBottomWindowRaisesItAndClosesTheGaps)
{
    TestBox* a = Window(0, 0, 10, 10, "a");
    TestBox* gap = Window(0, 0, 10, 10, "gap");
    TestBox* b = Window(0, 0, 10, 10, "b");
    TestBox* c = Window(0, 0, 10, 10, "c");
    // Taking a child out leaves its slot empty and does not move the later ones up: the bar is in
    // 0, a in 1, nothing in 2, b in 3 and c in 4.
    mDesktop->RemoveChild(gap);
    delete gap;
    // slot 0 holds the application menu bar, the first window shown
    XGUIElement* bar = mDesktop->GetAttached();
    ASSERT_EQ(mDesktop->GetChild(0), bar);
    ASSERT_EQ(mDesktop->GetChild(2), nullptr);
    RecordingListener heard;
    a->SetListener(&heard);
    // Raising a moves it behind c and packs the rest, which gives bar, b, c, a. The bar keeps slot
    // 0 although windows are raised past it.
    mDesktop->Activate(a);
    EXPECT_EQ(mDesktop->GetChild(0), bar);
    EXPECT_EQ(mDesktop->GetChild(1), b);
    EXPECT_EQ(mDesktop->GetChild(2), c);
    EXPECT_EQ(mDesktop->GetChild(3), a);
    for (int i = 4; i < mDesktop->GetChildSlotCount(); ++i)
        EXPECT_EQ(mDesktop->GetChild(i), nullptr) << i;
    EXPECT_EQ(mDesktop->GetTopWindow(), a);
    EXPECT_EQ(mDesktop->GetFocus(), a);
    EXPECT_GE(heard.Count(XGUIEvent::kActivated), 1);
    // a press activates what it hits
    ClickAt(5, 5);
    EXPECT_EQ(mDesktop->GetTopWindow(), a);
}

TEST_F(XGUIDesktopTest, HidingReleasesCaptureHoverAndFocusOfTheChildrenToo)
{
    TestBox* window = Window(0, 0, 100, 100, "w");
    TestBox* below = Window(200, 0, 100, 100, "below");
    mDesktop->Activate(window);
    auto* child = window->AddChild(new TestElement(XGUIRect{5, 5, 50, 20}, "c"));
    MoveTo(10, 10);
    EXPECT_EQ(mDesktop->GetHover(), child);
    // The child now holds hover, capture and, with the next call, the focus. Hiding is done on the
    // window, so all three must be released for an element that was not hidden itself.
    mDesktop->SetCapture(child);
    mDesktop->Activate(child);
    window->SetVisible(false);
    EXPECT_EQ(mDesktop->GetCapture(), nullptr);
    EXPECT_EQ(mDesktop->GetHover(), nullptr);
    EXPECT_NE(mDesktop->GetFocus(), child);
    // The focus passes on to the other window, which is still shown, and does not stay with the
    // hidden one.
    EXPECT_EQ(mDesktop->GetFocus(), below);
    // a destroyed focus leaves nothing behind: the focus goes to the slot
    // just below the highest one left (the hidden window's), the menu bar's
    mDesktop->Activate(below);
    // Until here the bar is in slot 0, the hidden window in 1 and this one in 2. It is deleted
    // while it has the focus and without RemoveChild.
    delete below;
    EXPECT_EQ(mDesktop->GetFocus(), mDesktop->GetAttached());
}

// Feeds each kind of input to a spot without a window and compares the whole list of
// notifications, so an extra or missing one fails as well as a wrong order.
TEST_F(XGUIDesktopTest, WhatNoWindowTakesReachesTheListenerAsBackgroundNotifications)
{
    Window(0, 0, 100, 100, "w");
    MoveTo(500, 500);
    Button(true);
    MoveTo(510, 505);
    Button(false);
    Frame([] { KitMouse().AddWheel(1.0f); });
    Frame([] { KitMouse().SetButtonDown(1, true); });
    Frame([] { KitMouse().SetButtonDown(1, false); });
    Frame([] { KitMouse().SetButtonDown(2, true); });
    Frame([] { KitMouse().SetButtonDown(2, false); });
    // This click is on the window and must add nothing to the expected list.
    ClickAt(50, 50);
    // With the desktop itself as the focus no element can use the key, so it comes out as the last
    // two notifications.
    mDesktop->SetFocus(mDesktop);
    Tap(kKeyA);
    // the window shares the listener: its activations are left out
    std::vector<XGUIEvent> background;
    for (const XGUIEvent& e : mBackground.events)
        if (e.type != XGUIEvent::kActivated)
            background.push_back(e);
    // The filtered list replaces the recorded one, so the fixed indexes below match the expected
    // order: 0 the press, 1 the drag, 3 the wheel, 8 the key.
    mBackground.events = background;
    std::vector<int32_t> types;
    for (const XGUIEvent& e : mBackground.events)
    {
        EXPECT_EQ(e.source, mDesktop);
        types.push_back(e.type);
    }
    const std::vector<int32_t> expected = {XGUIEvent::kClicked,          XGUIEvent::kLeftDrag,
                                           XGUIEvent::kBackgroundLeftUp, XGUIEvent::kBackgroundWheel,
                                           XGUIEvent::kRightPressed,     XGUIEvent::kBackgroundRightUp,
                                           XGUIEvent::kMiddlePressed,    XGUIEvent::kBackgroundMiddleUp,
                                           XGUIEvent::kKeyPressed,       XGUIEvent::kKeyReleased};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(mBackground.events[0].Float1(), 500.0f);
    EXPECT_EQ(mBackground.events[1].Float2(), 505.0f);
    // One step on the wheel arrives in the device's units, not as 1.
    EXPECT_EQ(mBackground.events[3].Int2(), MouseDevice::kWheelUnitsPerStep);
    EXPECT_EQ(mBackground.events[8].Int1(), kKeyA);
    // the frame hook's notification
    XGUIManager::GetInstance()->Update();
    EXPECT_EQ(mBackground.events.back().type, XGUIEvent::kFrame);
}

// The far edge of the clip does not belong to it: a clip from 100 with a size of 50 holds the
// pointer at 149 at most. The pointer at 300,20 goes to 149,100 without a frame in between.
TEST_F(XGUIDesktopTest, TheInputClipHoldsThePointerAtOnce)
{
    XGUIInput& input = *XGUIInput::GetInstance();
    MoveTo(300, 20);
    EXPECT_EQ(input.GetMouseX(), 300);
    input.SetClip(XGUIRect{100, 100, 50, 50});
    EXPECT_EQ(input.GetMouseX(), 149);
    EXPECT_EQ(input.GetMouseY(), 100);
    MoveTo(120, 300);
    EXPECT_EQ(input.GetMouseX(), 120);
    EXPECT_EQ(input.GetMouseY(), 149);
    input.ResetClip();
    // Lifting the clip does not bring back the place the pointer was held from, so the move is
    // made again to reach 300.
    MoveTo(120, 300);
    EXPECT_EQ(input.GetMouseY(), 300);
    input.SetHorizontalLock(true);
    EXPECT_TRUE(input.IsHorizontalLock());
    EXPECT_FALSE(input.IsVerticalLock());
}

TEST_F(XGUIDesktopTest, TheDesktopDrawsItsShownWindowsInsideTheirClip)
{
    TestBox* low = Window(10, 10, 100, 100, "low");
    TestBox* hidden = Window(20, 20, 100, 100, "hidden");
    hidden->SetVisible(false);
    Drawn();
    XGUIManager::GetInstance()->Draw();
    EXPECT_EQ(low->draws, 1);
    EXPECT_EQ(hidden->draws, 0);
    // Drawing must be closed again when the manager returns, so that the next frame can open it.
    EXPECT_FALSE(XGUIDrawLayer::Get().IsDrawing());
    mDesktop->SetVisible(false);
    // Zero stands for hidden. Showing the desktop again stamps the current time, and while it is
    // hidden its windows are not drawn.
    EXPECT_EQ(mDesktop->GetShownTime(), 0u);
    XGUIManager::GetInstance()->Draw();
    EXPECT_EQ(low->draws, 1);
    mDesktop->SetVisible(true);
    EXPECT_EQ(mDesktop->GetShownTime(), g_now);
}

// Uses no fixture, because the fixture's toolkit would hide what Startup and Shutdown do
// themselves. The input manager has to exist first, since Startup changes the keyboard's mode and
// turns on the toolkit input.
TEST(XGUIManagerTest, StartUpMakesTheToolkitAndShutDownUndoesIt)
{
    vxtest::ConsoleCapture console;
    // Shutting down with nothing started must work and print just its one line.
    XGUIManager::Shutdown();
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0], "Destroy XGUI...");
    // Emptied so that the later search for the same line can only find the one from the second
    // shutdown.
    console.Forget();

    ASSERT_TRUE(InitInput());
    // Set to another mode beforehand, so that the 2 found after the start is Startup's work.
    InputManager::GetInstance()->GetKeyboard()->SetMode(0);
    EXPECT_TRUE(XGUIManager::Startup());
    EXPECT_TRUE(console.Has("Init XGUI..."));
    EXPECT_NE(XGUIInput::GetInstance(), nullptr);
    EXPECT_NE(XGUIRenderer::GetInstance(), nullptr);
    EXPECT_NE(XGUIPainter::GetInstance(), nullptr);
    ASSERT_NE(XGUIDesktop::GetInstance(), nullptr);
    // the application menu bar, attached to the desktop and activated as
    // it was added
    ASSERT_NE(XGUIToolMenuBar::GetInstance(), nullptr);
    XGUIElement* bar = XGUIDesktop::GetInstance()->GetAttached();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, XGUIToolMenuBar::GetInstance()->GetMenubar());
    EXPECT_EQ(XGUIDesktop::GetInstance()->GetFocus(), bar);
    EXPECT_TRUE(InputManager::GetInstance()->IsToolkitInput());
    EXPECT_EQ(XGUIDesktop::GetInstance()->GetColor(), 0u);
    EXPECT_EQ(xgui::GetKeyNameCount(), 54);
    // the keyboard queues what the desktop reads
    EXPECT_EQ(InputManager::GetInstance()->GetKeyboard()->GetMode(), 2);
    // a second start keeps what exists; the names keep their codes
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    EXPECT_TRUE(XGUIManager::Startup());
    EXPECT_EQ(XGUIDesktop::GetInstance(), desktop);
    // The same 54 as after the first start: filling the names again adds no duplicates.
    EXPECT_EQ(xgui::GetKeyNameCount(), 54);
    int32_t code = 0;
    ASSERT_TRUE(xgui::FindKeyName(BLString("enter"), code));
    EXPECT_EQ(code, 75);
    ASSERT_TRUE(xgui::FindKeyName(BLString("f12"), code));
    EXPECT_EQ(code, 183);

    XGUIManager::Shutdown();
    EXPECT_EQ(XGUIManager::GetInstance(), nullptr);
    EXPECT_EQ(XGUIToolMenuBar::GetInstance(), nullptr);
    EXPECT_EQ(XGUIDesktop::GetInstance(), nullptr);
    EXPECT_EQ(XGUIPainter::GetInstance(), nullptr);
    EXPECT_EQ(XGUIInput::GetInstance(), nullptr);
    EXPECT_EQ(XGUIRenderer::GetInstance(), nullptr);
    EXPECT_EQ(XGUIDrawLayer::GetInstance(), nullptr);
    EXPECT_TRUE(console.Has("Destroy XGUI..."));
    // The input goes last, the reverse of the start, so the toolkit is gone before the devices it
    // reads.
    DestroyInput();
}
