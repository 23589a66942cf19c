// The element model: captions and hotkeys, coordinates, child slots, hit
// tests, resize notifications, focus order and the colour helpers.

#include "XGUITestElements.h"
#include "ge_baselib/ConsoleCapture.h"
#include "xgui/XGUIKeys.h"

#include <gtest/gtest.h>
#include <memory>

using xguitest::RecordingListener;
using xguitest::TestBox;
using xguitest::TestElement;

namespace
{

// Builds small trees of TestBox and TestElement without a desktop, changes them by direct calls
// and reads the state back from the elements or from what a RecordingListener heard. Key names are
// filled before each test, because a hotkey in a caption is looked up by name, and the console is
// captured so that warnings can be counted. A box deletes the children it still has, while a child
// taken out again belongs to the test. The rectangle test at the end uses none of this.
class XGUIElementTest : public ::testing::Test
{
protected:
    void SetUp() override { xgui::FillKeyNames(); }
    vxtest::ConsoleCapture mConsole;
};

} // namespace

TEST_F(XGUIElementTest, CaptionsSplitOffTheirHotkeyAndMarkTheirAccelerator)
{
    const struct
    {
        const char* caption;
        const char* text;
        const char* hotkeyText;
        // The key's code plus a bit for each modifier: 0x10000 for shift, 0x20000 for ctrl and
        // 0x40000 for alt. The letters follow one another from a at 127, so Ctrl+Shift+F is
        // 0x30000 + 132. Case does not matter, and strg counts as ctrl.
        int32_t hotkey;
        // The code of the character after a single '>', without modifier bits: 'O' gives 141. A
        // doubled '>>' marks nothing, so in ">>x>y" only the y counts. The marker stays in the
        // text either way, unlike the hotkey's brackets.
        int32_t accelerator;
    } cases[] = {
        {"&File[Ctrl+Shift+F]", "&File", "Ctrl+Shift+F", 0x30000 + 132, 0},
        {"[x]", "[x]", "", 0, 0},
        {">Open", ">Open", "", 0, 141},
        {"a>>b", "a>>b", "", 0, 0},
        {"Save[ctrl+s]", "Save", "ctrl+s", 0x20000 + 145, 0},
        {"Quit[ALT+F4]", "Quit", "ALT+F4", 0x40000 + 175, 0},
        {"Run[strg+shift+alt+enter]", "Run", "strg+shift+alt+enter", 0x70000 + 75, 0},
        {"Go[esc]", "Go", "esc", 89, 0},
        // a later marker wins; an escaped one marks nothing
        {">a >b", ">a >b", "", 0, 128},
        {">>x>y", ">>x>y", "", 0, 151},
        {"Sa>ve[f1]", "Sa>ve", "f1", 172, 148},
        // not closed by the last character: the brackets stay
        {"a[b]c", "a[b]c", "", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        TestElement e(XGUIRect{0, 0, 10, 10}, c.caption);
        EXPECT_STREQ(e.GetText()->GetText(), c.text);
        EXPECT_STREQ(e.GetHotkeyText()->GetText(), c.hotkeyText);
        EXPECT_EQ(e.GetHotkey(), c.hotkey);
        EXPECT_EQ(e.GetAccelerator(), c.accelerator);
    }
    // A caption without a hotkey, or with brackets that are none, must not cause a warning.
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(XGUIElementTest, AnUnknownHotkeyKeyIsWarnedOnceAndKeepsItsModifiers)
{
    TestElement e(XGUIRect{0, 0, 10, 10}, "Find");
    // The name f13 is not known, but ctrl has been taken in by then, so its bit stays set without
    // a key code.
    e.SetHotkey(BLString("ctrl+f13"));
    EXPECT_EQ(e.GetHotkey(), 0x20000);
    ASSERT_EQ(mConsole.Lines().size(), 1u);
    EXPECT_EQ(mConsole.Lines()[0], "!Illegal hotkey \"ctrl+f13\" defined for GUI element \"Find\".");
    // bits are only ever added
    e.SetHotkey(BLString("shift+a"));
    // The ctrl bit from the failed call is still there: 0x20000 and 0x10000 and the 127 for a.
    EXPECT_EQ(e.GetHotkey(), 0x30000 + 127);
    EXPECT_EQ(mConsole.Lines().size(), 1u);
}

// The caption gives one element both ways in: 'O' alone as the accelerator and Ctrl with it as the
// hotkey. Hiding the parent switches off only the first, while making the element inactive
// switches off both.
TEST_F(XGUIElementTest, HotkeysMatchWhenActiveAndAcceleratorsOnlyWhenShown)
{
    TestBox parent(XGUIRect{0, 0, 100, 100}, "parent");
    auto* e = new TestElement(XGUIRect{0, 0, 10, 10}, ">Open[ctrl+o]");
    parent.AddChild(e);
    const XGUIEvent accelerator = XGUIEvent::Ints(XGUIEvent::kHotkey, nullptr, 141, 0);
    const XGUIEvent hotkey = XGUIEvent::Ints(XGUIEvent::kHotkey, nullptr, 0x20000 + 141, 0);
    // The same code as the hotkey but sent as a key down, to show that the type of the event
    // counts as well.
    const XGUIEvent pressed = XGUIEvent::Ints(XGUIEvent::kKeyDown, nullptr, 0x20000 + 141, 0);
    EXPECT_TRUE(e->MatchesHotkey(accelerator));
    EXPECT_TRUE(e->MatchesHotkey(hotkey));
    EXPECT_FALSE(e->MatchesHotkey(pressed));
    // The element's own flag stays set; being shown depends on its parents too.
    parent.SetVisibleFlag(false);
    EXPECT_FALSE(e->MatchesHotkey(accelerator));
    EXPECT_TRUE(e->MatchesHotkey(hotkey));
    e->SetActive(false);
    EXPECT_FALSE(e->MatchesHotkey(hotkey));
}

// A child's rectangle is given relative to the parent's client area but stored in screen
// coordinates. With a frame of 5 around the client area, 100 + 5 + 10 gives 115 and 50 + 5 + 20
// gives 75.
TEST_F(XGUIElementTest, ChildrenKeepTheirPlaceInTheParentsClientArea)
{
    TestBox parent(XGUIRect{100, 50, 200, 100}, "parent", 5.0f);
    auto* child = new TestElement(XGUIRect{10, 20, 30, 40}, "child");
    parent.AddChild(child);
    EXPECT_EQ(child->GetRect()->x, 115.0f);
    EXPECT_EQ(child->GetRect()->y, 75.0f);
    // Relative again, although GetRect answers in screen coordinates: 1 and 2 become 106 and 57.
    // Passing a rectangle from GetRect back in would shift the child.
    child->SetRect(XGUIRect{1, 2, 3, 4});
    EXPECT_EQ(child->GetRect()->x, 106.0f);
    EXPECT_EQ(child->GetRect()->y, 57.0f);
    // the parent's moves carry it
    parent.MoveBy(10, -10);
    EXPECT_EQ(child->GetRect()->x, 116.0f);
    EXPECT_EQ(child->GetRect()->y, 47.0f);
    parent.SetRect(XGUIRect{0, 0, 200, 100});
    EXPECT_EQ(child->GetRect()->x, 6.0f);
    EXPECT_EQ(child->GetRect()->y, 7.0f);
    // to another parent with its relative position
    TestBox other(XGUIRect{300, 300, 50, 50}, "other");
    parent.RemoveChild(child);
    EXPECT_EQ(child->GetParent(), nullptr);
    // Without a parent the rectangle falls back to the relative position, 1 and 2, which the next
    // parent then adds to its own: 300 + 1 gives 301.
    EXPECT_EQ(child->GetRect()->x, 1.0f);
    other.AddChild(child);
    EXPECT_EQ(child->GetRect()->x, 301.0f);
    EXPECT_EQ(child->GetRect()->y, 302.0f);
    EXPECT_EQ(child->GetClientRect()->x, 301.0f);
}

// Slots come in blocks of 32, so the 33rd child brings the second block. Removing a child leaves a
// hole that callers going through the slots meet as null.
TEST_F(XGUIElementTest, SlotsGrowByThirtyTwoAndFreedSlotsAreReused)
{
    TestBox box(XGUIRect{0, 0, 10, 10}, "box");
    EXPECT_EQ(box.GetChildSlotCount(), 32);
    std::vector<TestElement*> children;
    for (int i = 0; i < 33; ++i)
    {
        children.push_back(new TestElement());
        EXPECT_EQ(box.AddChild(children.back()), children.back());
    }
    EXPECT_EQ(box.GetChildSlotCount(), 64);
    EXPECT_EQ(box.GetChild(32), children[32]);
    EXPECT_EQ(box.GetChild(33), nullptr);
    box.RemoveChild(children[5]);
    EXPECT_EQ(box.GetChild(5), nullptr);
    // RemoveChild hands the child back without deleting it, so the test has to own it from here.
    std::unique_ptr<TestElement> removed(children[5]);
    auto* next = new TestElement();
    // Goes into the hole at 5 and not behind the last child, so the order of the slots need not be
    // the order of adding.
    box.AddChild(next);
    EXPECT_EQ(box.GetChild(5), next);
    EXPECT_EQ(box.GetChildSlotCount(), 64);
    EXPECT_EQ(box.AddChild(nullptr), nullptr);
    // not a child: nothing happens
    box.RemoveChild(removed.get());
    EXPECT_EQ(box.GetChild(5), next);
}

// With a frame of 10 the low child covers 10 to 60 and the high one 30 to 80 in both directions.
// At 35,35 they overlap and the later slot wins; at 100 the box has already ended, since the far
// edge does not belong to it.
TEST_F(XGUIElementTest, HitTestsFindTheTopmostActiveShownChildElseTheContainer)
{
    TestBox box(XGUIRect{0, 0, 100, 100}, "box", 10.0f);
    auto* low = box.AddChild(new TestElement(XGUIRect{0, 0, 50, 50}, "low"));
    auto* high = box.AddChild(new TestElement(XGUIRect{20, 20, 50, 50}, "high"));
    const struct
    {
        float x, y;
        XGUIElement* expected;
    } cases[] = {
        {5, 5, &box},       // the frame outside the client area
        {15, 15, low},      // only the low child
        {35, 35, high},     // both: the one drawn last
        {95, 50, &box},     // the client area, no child
        {100, 50, nullptr}, // outside
        {-1, 50, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
    // a point only the high child covers
    EXPECT_EQ(box.HitTest(75, 75), high);
    // An inactive child lets the point through to whatever lies under it: the box at 75,75 and the
    // low child at 35,35.
    high->SetActive(false);
    EXPECT_EQ(box.HitTest(75, 75), &box);
    EXPECT_EQ(box.HitTest(35, 35), low);
    high->SetActive(true);
    high->SetVisibleFlag(false);
    EXPECT_EQ(box.HitTest(75, 75), &box);
    // Searching by text ignores case and finds the child although it is hidden at this point.
    EXPECT_EQ(box.FindChildByText(BLString("HIGH")), high);
    EXPECT_EQ(box.FindChildByText(BLString("none")), nullptr);
}

TEST_F(XGUIElementTest, ResizingNotifiesOnceAndTellsEveryChild)
{
    RecordingListener listener;
    TestBox box(XGUIRect{0, 0, 100, 40}, "box");
    box.SetListener(&listener);
    auto* a = new TestElement();
    auto* b = new TestElement();
    box.AddChild(a);
    box.AddChild(b);
    // Adding a child without a listener gives it the container's.
    EXPECT_EQ(a->GetListener(), &listener);
    // Drops what setting up the box may have sent, so that the count of one below belongs to the
    // resize alone.
    listener.events.clear();
    // The event carries the new size and not the change: 100 + 10 gives 110, and the height stays
    // 40.
    box.ResizeBy(10, 0);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].type, XGUIEvent::kResized);
    EXPECT_EQ(listener.events[0].source, &box);
    EXPECT_EQ(listener.events[0].Float1(), 110.0f);
    EXPECT_EQ(listener.events[0].Float2(), 40.0f);
    EXPECT_EQ(a->parentResized, 1);
    EXPECT_EQ(b->parentResized, 1);
    box.SetSize(50, 50);
    EXPECT_EQ(listener.events.back().Float1(), 50.0f);
    // a new listener reaches the children that had the old one
    RecordingListener other;
    b->SetListener(&other);
    RecordingListener third;
    // Replaces the listener only in children that still shared the box's old one; b has its own by
    // now and keeps it.
    box.SetListener(&third);
    EXPECT_EQ(a->GetListener(), &third);
    EXPECT_EQ(b->GetListener(), &other);
}

// The two directions differ. Forward skips inactive and hidden children and gives null when there
// is nowhere to go, while backward looks only at whether a child is focusable and gives the start
// element back.
TEST_F(XGUIElementTest, FocusOrderRunsCyclicallyForwardAndBackward)
{
    TestBox box(XGUIRect{0, 0, 100, 100}, "box");
    TestElement* e[4];
    for (TestElement*& child : e)
    {
        child = new TestElement();
        child->focusable = true;
        box.AddChild(child);
    }
    e[1]->SetActive(false);
    EXPECT_EQ(box.FindNextFocusable(e[0]), e[2]);
    EXPECT_EQ(box.FindNextFocusable(e[3]), e[0]);
    e[2]->SetVisibleFlag(false);
    EXPECT_EQ(box.FindNextFocusable(e[0]), e[3]);
    // backward takes any focusable child
    EXPECT_EQ(box.FindPrevFocusable(e[3]), e[2]);
    EXPECT_EQ(box.FindPrevFocusable(e[0]), e[3]);
    TestElement stranger;
    // An element that is not a child has no place in the order, so the same two answers come back:
    // null forward and the element itself backward. A caller has to expect both.
    EXPECT_EQ(box.FindNextFocusable(&stranger), nullptr);
    EXPECT_EQ(box.FindPrevFocusable(&stranger), &stranger);
    for (TestElement* child : e)
        child->focusable = false;
    EXPECT_EQ(box.FindNextFocusable(e[0]), nullptr);
    EXPECT_EQ(box.FindPrevFocusable(e[0]), e[0]);
}

// The step is cut to what the most extreme channel still allows and then applied to all three
// alike. Darkening 0x406080 by 0x50 can take only 0x40, which gives 0x002040. Brightening 0xF01020
// by 32 has room for 15, which gives 0xFF1F2F. With a channel already at the limit nothing
// changes.
TEST_F(XGUIElementTest, ColourHelpersKeepTheChannelDifferencesAndTheAlpha)
{
    const struct
    {
        bool darken;
        uint32_t in;
        int32_t n;
        uint32_t out;
    } cases[] = {
        {true, 0xFFFF0000u, 10, 0xFFFF0000u},   {false, 0x80F0F0F0u, 32, 0x80FFFFFFu},
        {true, 0xFF808080u, 64, 0xFF404040u},   {false, 0x00102030u, 16, 0x00203040u},
        {true, 0x12406080u, 0x50, 0x12002040u}, {false, 0xFFF01020u, 32, 0xFFFF1F2Fu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.darken ? ColorDarken(c.in, c.n) : ColorBrighten(c.in, c.n), c.out) << std::hex << c.in;
}

TEST_F(XGUIElementTest, AContainerDeletesItsChildrenAndTheChildListenerIsDropped)
{
    struct Counted : TestElement
    {
        explicit Counted(int& n) : count(n) {}
        ~Counted() override { ++count; }
        // A reference to the test's counter, so the count can still be read once the element is
        // gone.
        int& count;
    };
    int deleted = 0;
    Counted* kept = nullptr;
    {
        TestBox box(XGUIRect{0, 0, 10, 10}, "box");
        box.AddChild(new Counted(deleted));
        kept = new Counted(deleted);
        // This listener comes from the box, and kept outlives the box, so kept must not go on
        // using it after the scope ends.
        kept->SetListener(box.GetChildListener());
        box.AddChild(kept);
        box.RemoveChild(kept);
        box.AddChild(new Counted(deleted));
    }
    // Only the two elements still in the box are deleted with it; the one taken out before is left
    // to the test.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(kept->GetParent(), nullptr);
    delete kept;
    EXPECT_EQ(deleted, 3);
}

// Rectangles that just touch give an empty one at the line of contact, here at x 10 with width 0,
// while a gap of one pixel gives all zeros. Anything left of or above 0 is cut away: x from -5 to
// 5 becomes 0 to 5.
TEST(XGUIRectTest, IntersectionTouchesAndClipsToTheScreen)
{
    const struct
    {
        XGUIRect a, b, out;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},   {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},    {{-5, -5, 10, 10}, {-8, -2, 20, 20}, {0, 0, 5, 5}},
        {{-5, 4, 10, 10}, {-8, -2, 20, 8}, {0, 4, 5, 2}},
    };
    for (const auto& c : cases)
    {
        const XGUIRect r = XGUIRect::Intersect(c.a, c.b);
        EXPECT_EQ(r.x, c.out.x);
        EXPECT_EQ(r.y, c.out.y);
        EXPECT_EQ(r.w, c.out.w);
        EXPECT_EQ(r.h, c.out.h);
    }
    // The left and top edges belong to the rectangle, the right and bottom ones do not.
    EXPECT_TRUE((XGUIRect{0, 0, 2, 2}).Contains(0, 1.99f));
    EXPECT_FALSE((XGUIRect{0, 0, 2, 2}).Contains(2, 1));
}
