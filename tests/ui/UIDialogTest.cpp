// Dialogs and pages from their files: roots, versions and ids, the opened
// and closed events against tree membership, rebuilding at every attach,
// pages closing pages; modal dialogs capturing the mouse and the keyboard
// navigation; sensitive areas and dual buttons.

#include "UIInputFixture.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "support/VxTest.h"
#include "ui/ActionDispatcher.h"
#include "ui/UIBox.h"
#include "ui/UIButton.h"
#include "ui/UIDualButton.h"
#include "ui/UIModalDialog.h"
#include "ui/UIPage.h"
#include "ui/UISensitiveArea.h"

namespace uitest
{
namespace
{

using Log = std::vector<std::string>;
using Events = std::vector<SeenEvent>;

// A dialog of the given kind whose Create loads its file.
template <typename Base>
class FileDialog : public Base
{
public:
    // Attach calls this each time, so path has to be set before the first Attach. Changing it
    // between two attaches makes the next one load another file.
    bool Create() override
    {
        ++createCount;
        return Base::Load(path.c_str());
    }
    std::string path;
    // Tells a rebuild at every attach apart from a dialog that is loaded once and kept.
    int32_t createCount = 0;
};

class FilePage : public UIPage
{
public:
    bool Create() override { return Load(path.c_str()); }
    std::string path;
};

// A context of the game's that takes no actions.
class GameContext : public ActionContext
{
public:
    // It exists only to be the active context, so that a test can see whether the manager puts it
    // back.
    GameContext() : ActionContext(BLString("TestGame"), BLString("Game")) {}
    void Execute(int32_t, float) override {}
};

// Tells the page what it was asked.
class RecordingController : public UIWindowController
{
public:
    // The list is held by reference, so two controllers given the same one record their codes in a
    // common order.
    explicit RecordingController(std::vector<int32_t>& codes) : mCodes(codes) {}
    void Update() override {}
    bool BlocksInput() const override { return false; }
    // Only records the code and does not close anything, so a page with this controller stays in
    // the tree until it is told otherwise.
    void Notify(int32_t code) override { mCodes.push_back(code); }

private:
    std::vector<int32_t>& mCodes;
};

// An area that records the hover calls it gets.
class RecordingArea : public UISensitiveArea
{
public:
    void OnMouseEnter(float x, float y) override { calls.push_back("enter " + Pos(x, y)); }
    void OnMouseMove(float x, float y) override { calls.push_back("move " + Pos(x, y)); }
    void OnMouseLeave() override { calls.push_back("leave"); }
    Log calls;

private:
    // The cast cuts off fractions, which keeps the expected texts short: 150.0 and 150.0 become
    // "150,150".
    static std::string Pos(float x, float y)
    {
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
};

class UIDialogTest : public UIInputTest
{
protected:
    // The file system is a single shared instance, so it is created only when none exists, and
    // mMadeFileSystem remembers whether TearDown has to destroy it. The local device comes after
    // it because it needs the file system to be there.
    void SetUp() override
    {
        UIInputTest::SetUp();
        mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mMadeFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        AddPicture("bg.dds", 32, 32);
        AddPicture("n.dds", 64, 32);
    }
    void TearDown() override
    {
        // Goes backwards through SetUp: the device first, then the file system, then the base
        // fixture.
        mLocal.reset();
        if (mMadeFileSystem)
            BLFileSystem::Destroy();
        UIInputTest::TearDown();
    }
    // Writes the file and answers its device path.
    std::string File(const std::string& name, const std::string& text)
    {
        // Writing under a name already used replaces the file, which the tables of cases rely on.
        // The text is read only when a dialog loads or attaches, so the file must stay until then.
        mDir.Write(name, text);
        return FSDevice::FromOsPath((mDir.Path() / name).string()).ToNarrow().GetText();
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    bool mMadeFileSystem = false;
};

TEST_F(UIDialogTest, DialogAndPageFilesRootsVersionsAndIds)
{
    // In the expected lines %P stands for the file's path, which is known only once the file has
    // been written.
    struct Case
    {
        bool page;
        const char* text;
        bool loads;
        Log lines;
    };
    // Root tags are matched without regard to case. The version is read as a whole number, so
    // "1.5" passes as 1 and "abc" becomes 0. A missing version is reported with an empty id even
    // when the file has one, because that check comes before the id is set.
    const Case cases[] = {
        {false, "<Dialog version='1' id='d'/>", true, {}},
        {false, "<page version='1' id='d'/>", false, {"?UIDialog(%P): First XML element is not 'dialog'"}},
        {false, "<dialog version='2' id='d'/>", false, {"?UINonModalDialog 'd': Invalid version 2"}},
        {false, "<dialog version='abc' id='d'/>", false, {"?UINonModalDialog 'd': Invalid version 0"}},
        {false, "<dialog id='d'/>", false, {"?UINonModalDialog '': Version undefined"}},
        {false, "<dialog version='1'/>", false, {"UINonModalDialog: missing id"}},
        {true, "<Page version='1.5' id='p'/>", true, {}},
        {true, "<dialog version='1' id='p'/>", false, {"?UIPage(%P): First XML element is not 'page'"}},
        {true, "<page version='2' id='p'/>", false, {"?UIPage 'p': Invalid version 2"}},
        {true, "<page id='p'/>", false, {"?UIPage '': Version undefined"}},
        {true, "<?xml version='1.0'?>", false, {"?UIPage(%P): missing child element"}},
    };
    for (const Case& c : cases)
    {
        const std::string path = File("case.xml", c.text);
        mConsole.Forget();
        bool loaded = false;
        if (c.page)
        {
            FilePage page;
            // Load is called directly, without Attach, so this covers only the reading of the file
            // and no tree or events are involved.
            loaded = page.Load(path.c_str());
        }
        else
        {
            FileDialog<UINonModalDialog> dialog;
            loaded = dialog.Load(path.c_str());
        }
        EXPECT_EQ(loaded, c.loads) << c.text;
        Log expected;
        // The line is taken by value, so filling in the path does not change the table. Lines
        // without %P pass through unchanged.
        for (std::string line : c.lines)
        {
            if (const size_t at = line.find("%P"); at != std::string::npos)
                line.replace(at, 2, path);
            expected.push_back(line);
        }
        EXPECT_EQ(mConsole.Lines(), expected) << c.text;
    }

    mConsole.Forget();
    FileDialog<UINonModalDialog> dialog;
    EXPECT_FALSE(dialog.Load("/nowhere/missing.xml"));
    FilePage page;
    EXPECT_FALSE(page.Load("/nowhere/missing.xml"));
    // A file that cannot be opened gives two messages, first from the file system and then from
    // the loader.
    const std::string refused = "?BLFileSystem::Open(\"/nowhere/missing.xml\",BLFM_READ): Could not open";
    EXPECT_EQ(mConsole.Lines(), (Log{refused, "?UIDialog: Could not load '/nowhere/missing.xml'", refused,
                                     "?UIPage: Could not load '/nowhere/missing.xml'"}));
}

TEST_F(UIDialogTest, AttachBuildsDetachDestroysAndTheEventsSeeTheTree)
{
    FileDialog<UINonModalDialog> dialog;
    dialog.path = File("d.xml", "<dialog version='1' id='d' width='200' height='100'>"
                                "<Box id='box'/><Button id='ok'/></dialog>");
    // what the tree held when each event of the dialog arrived
    std::vector<std::string> seenAt;
    mDialog->onEvent = [&](const UIEvent& event)
    {
        // The fixture's dialog receives the events of others too, so only those sent by the dialog
        // under test are noted.
        if (event.GetSource() != &dialog)
            return;
        seenAt.push_back(std::to_string(event.GetType()) + (dialog.GetParent() ? " in" : " out") +
                         " children " + std::to_string(dialog.GetChildCount()));
    };

    // Without a parent given, the dialog goes under the manager's root, and in front of what is
    // already there.
    dialog.Attach(nullptr);
    ASSERT_EQ(dialog.GetParent(), &Manager().GetRoot());
    EXPECT_EQ(Manager().GetRoot().GetFirstChild(), &dialog);
    ASSERT_EQ(dialog.GetChildCount(), 2);
    EXPECT_STREQ(dialog.GetChildAt(0)->GetClassName(), "UIBox");
    EXPECT_STREQ(dialog.GetChildAt(1)->GetClassName(), "UIButton");
    // The life token expires when its element is destroyed. It lets the test check for destruction
    // later without touching a pointer that may be dead.
    const std::weak_ptr<const char> firstButton = dialog.GetChildAt(1)->GetLife();

    dialog.Detach();
    EXPECT_EQ(dialog.GetParent(), nullptr);
    // Detach destroys the content and resets the id, so the next Attach starts from an empty
    // dialog.
    EXPECT_EQ(dialog.GetChildCount(), 0);
    EXPECT_STREQ(dialog.GetIdText(), "");
    EXPECT_TRUE(firstButton.expired());

    dialog.Attach(nullptr);
    // The second attach read the file again instead of reusing anything from the first.
    EXPECT_EQ(dialog.createCount, 2);
    EXPECT_EQ(dialog.GetChildCount(), 2);
    EXPECT_STREQ(dialog.GetIdText(), "d");
    dialog.Detach();
    // Type 5 arrives when the dialog is in the tree with its content built. Type 6 arrives when it
    // has already left the tree but still has its two children, so a handler of the closed event
    // can still look at them.
    EXPECT_EQ(seenAt, (std::vector<std::string>{"5 in children 2", "6 out children 2", "5 in children 2",
                                                "6 out children 2"}));

    // a failing Create attaches nothing and sends nothing
    seenAt.clear();
    dialog.path = File("bad.xml", "<dialog version='3' id='d'/>");
    dialog.Attach(nullptr);
    EXPECT_EQ(dialog.GetParent(), nullptr);
    EXPECT_TRUE(seenAt.empty());
}

TEST_F(UIDialogTest, PagesPostOnlyTheirClosedEventAndCloseEachOther)
{
    FilePage first;
    FilePage second;
    first.path = File("p1.xml", "<page version='1' id='p1'><Box id='b'/></page>");
    second.path = File("p2.xml", "<page version='1' id='p2'/>");

    first.Attach(nullptr);
    ASSERT_EQ(first.GetParent(), &Manager().GetRoot());
    EXPECT_EQ(first.GetChildCount(), 1);
    // the second page closes the first (no controller: at once)
    second.Attach(nullptr);
    EXPECT_EQ(first.GetParent(), nullptr);
    EXPECT_EQ(first.GetChildCount(), 0);
    EXPECT_EQ(second.GetParent(), &Manager().GetRoot());
    // with a controller the page is asked instead
    std::vector<int32_t> codes;
    second.SetController(std::make_unique<RecordingController>(codes));
    first.SetController(std::make_unique<RecordingController>(codes));
    first.Attach(nullptr);
    // The page to be closed is asked first, then the new one is told to open. Both are in the tree
    // until the old page's controller agrees.
    EXPECT_EQ(codes, (std::vector<int32_t>{UIWindow::kCodeClose, UIWindow::kCodeOpen}));
    EXPECT_EQ(second.GetParent(), &Manager().GetRoot());
    // This is the controller's answer that closing may go ahead, and it takes the page out at
    // once.
    second.OnControllerNotify(UIWindow::kCodeClose);
    EXPECT_EQ(second.GetParent(), nullptr);
    // Without a controller there is nobody to ask, so Close takes effect immediately.
    first.SetController(nullptr);
    first.Close();
    EXPECT_EQ(first.GetParent(), nullptr);

    // The three entries are first closed by second, second closed through its notification, and
    // first closed by hand. The three attaches left no entry, since pages do not post an opened
    // event.
    EXPECT_EQ(mDialog->seen, (Events{{kUIEventPageClosed, "other", -1},
                                     {kUIEventPageClosed, "other", -1},
                                     {kUIEventPageClosed, "other", -1}}));
}

TEST_F(UIDialogTest, StopWithThreeDialogsSendsThreeClosedEventsAndGivesTheContextBack)
{
    // started again over a context of the game's
    Manager().Stop();
    GameContext game;
    // The game's context has to be active before Start, because that is when the manager puts its
    // own in place and remembers the one it replaced.
    ActionDispatcher::GetInstance()->SetActiveContext(&game);
    Manager().Start();
    ASSERT_NE(ActionDispatcher::GetInstance()->GetActiveContext(), &game);
    // The fixture's dialog is attached to the restarted manager so that it can receive the closed
    // events.
    mDialog->Attach(nullptr);
    FileDialog<UINonModalDialog> dialogs[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        dialogs[i].path =
            File("d" + std::to_string(i) + ".xml", "<dialog version='1' id='d" + std::to_string(i) + "'/>");
        dialogs[i].Attach(nullptr);
    }
    int32_t closed = 0;
    // Set after the dialogs are attached, and counting only the closed type, so other events sent
    // during Stop do not matter.
    mDialog->onEvent = [&](const UIEvent& event)
    { closed += event.GetType() == kUIEventDialogClosed ? 1 : 0; };
    // Stop has to close three dialogs while each one leaves the list it is walking through, so a
    // skipped entry would show up as a count below 3.
    Manager().Stop();
    EXPECT_EQ(closed, 3);
    for (const auto& dialog : dialogs)
        EXPECT_EQ(dialog.GetParent(), nullptr);
    EXPECT_EQ(ActionDispatcher::GetInstance()->GetActiveContext(), &game);
    // game is a local object, so it must not stay the active context after the test ends.
    ActionDispatcher::GetInstance()->SetActiveContext(nullptr);
}

TEST_F(UIDialogTest, ModalDialogCapturesMouseHoverAndNavigation)
{
    UIGeneralButton* behind = AddButton("behind", 600, 400, 100, 50);
    ASSERT_NE(behind, nullptr);
    // With 5 against the 1 of the button inside the dialog, this button is a real rival for the
    // navigation, so the check below does not pass for want of a candidate.
    behind->SetSelectionPriority(5);
    // Runs with and without a background because the capture must come from the dialog being
    // modal, not from a picture covering the screen.
    for (const bool withBackground : {true, false})
    {
        SCOPED_TRACE(withBackground);
        auto* area = new RecordingArea();
        area->SetId(BLString("area"));
        // The area covers the same rectangle as the button behind, so one mouse position tests
        // both the hover calls and the hit.
        area->SetRect(600, 400, 100, 50);
        mDialog->AddChildFront(area);

        FileDialog<UIModalDialog> modal;
        modal.path = File("m.xml", std::string("<dialog version='1' id='m' ") +
                                       (withBackground ? "bgimage='bg.dds' bgcolor='203040:80' " : "") +
                                       "width='300' height='200'><Button id='ok' width='100' height='50' "
                                       "selectionPriority='1'><normal image='n.dds'/></Button></dialog>");
        modal.Attach(nullptr);
        ASSERT_EQ(modal.GetChildCount(), 1);
        // Forgets the events from attaching, so that what is checked after the click comes from
        // the click alone.
        mDialog->seen.clear();
        EXPECT_EQ(modal.GetBackground() != nullptr, withBackground);

        // a click outside its children: nothing hovered, pressed or told
        MoveTo(650, 420);
        Frame();
        Click();
        EXPECT_EQ(Manager().GetHot(), nullptr);
        // With no area under the mouse the manager answers with the global one rather than null.
        EXPECT_EQ(Manager().GetSensitiveArea(), &UISensitiveArea::Global());
        EXPECT_TRUE(area->calls.empty());
        EXPECT_TRUE(mDialog->seen.empty());
        // navigation stays inside
        Manager().FocusNext();
        EXPECT_EQ(Manager().GetHot(), modal.GetChildAt(0));
        // The dialog has a single button, so moving on from it comes back to the same one instead
        // of leaving the dialog.
        Manager().FocusNext();
        EXPECT_EQ(Manager().GetHot(), modal.GetChildAt(0));

        // Draws by hand from a known first layer so that the layers can be worked out. The button
        // takes the first, the background the one after it, and higher layers lie further back.
        const int32_t end = Manager().GetRoot().Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder);
        if (withBackground)
        {
            // behind the dialog's children, over the whole screen
            EXPECT_EQ(modal.GetBackground()->GetLayer(), UIManager::kFirstDrawOrder + 1);
            EXPECT_TRUE(modal.GetBackground()->IsVisible());
            float w = 0.0f, h = 0.0f;
            modal.GetBackground()->GetSize(w, h);
            EXPECT_EQ(w, 1024.0f);
            EXPECT_EQ(h, 768.0f);
            // The expected colour goes through the same text conversion as the attribute, so the
            // comparison does not depend on how the channels are packed.
            BLColor tint;
            tint.FromString(u"203040:80");
            EXPECT_EQ(modal.GetBackground()->GetColorRef().ToRGBA(), tint.ToRGBA());
        }
        // The end is 2 past the start with a background and 1 without, so nothing but the button
        // and the background used a layer.
        EXPECT_EQ(end, UIManager::kFirstDrawOrder + (withBackground ? 2 : 1));
        modal.Detach();
        EXPECT_EQ(modal.GetBackground(), nullptr);
        // The hot element was the dialog's button, which Detach destroyed. The next pass has to
        // start with nothing hot.
        Manager().ResetHot();
        mDialog->RemoveChild(area);
        // Once removed, the area belongs to the test. Each pass makes a new one, so its list of
        // calls starts empty.
        delete area;
    }
    // Neither pass may leave a bitmap behind: the button's and the background's go with the
    // dialog.
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);
}

TEST_F(UIDialogTest, SensitiveAreaIsToldEnterMoveLeaveButNeverHit)
{
    auto* area = new RecordingArea();
    area->SetId(BLString("area"));
    area->SetRect(100, 100, 200, 100);
    mDialog->AddChild(area);

    UIElement* hit = nullptr;
    // The point lies inside the area, yet the area refuses the hit, so elements behind it stay
    // reachable.
    EXPECT_FALSE(area->HitTest(150, 150, Manager().GetRootState(), &hit));
    // The hover calls are made from a frame, not from the mouse movement itself, so each position
    // needs its own Frame to be noticed.
    MoveTo(150, 150);
    Frame();
    MoveTo(160, 150);
    Frame();
    Click();
    MoveTo(500, 500);
    Frame();
    // The click between the last move and the leave adds no call of its own.
    EXPECT_EQ(area->calls, (Log{"enter 150,150", "move 160,150", "leave"}));
    EXPECT_EQ(Manager().GetHot(), nullptr);
    EXPECT_TRUE(mDialog->seen.empty());
    // Nothing is drawn, so the layer comes back as it was given.
    EXPECT_EQ(area->Draw(Manager().GetRootState(), 7), 7);
}

TEST_F(UIDialogTest, DualButtonsLightUpTogetherAndOnlyTheFirstPosts)
{
    auto first = LoadAs<UIDualButton>("<DualButton id='a'><normal image='n.dds'/>"
                                      "<highlighted image='bg.dds'/></DualButton>",
                                      mDialog);
    // the partner has no highlighted image: its normal one stands in
    auto second =
        LoadAs<UIDualButton>("<DualButton id='b'><normal image='n.dds'/><highlighted>"
                             "<TestBitmap id='kid' width='8' height='8'/></highlighted></DualButton>",
                             mDialog);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SetRect(100, 100, 64, 32);
    second->SetRect(300, 100, 64, 32);
    // Each button knows only its own partner, so the link has to be set in both directions.
    first->SetPartner(second.get());
    second->SetPartner(first.get());
    // The unique pointers keep ownership while the dialog holds the buttons as children, so they
    // must be removed again before the pointers go out of scope.
    mDialog->AddChild(first.get());
    mDialog->AddChild(second.get());

    // 110,110 is inside first (100 to 164 across) and far from second, which starts at 300. The
    // second can light up only through its partner.
    MoveTo(110, 110);
    Frame();
    EXPECT_EQ(first->GetState(), kUIStateHighlighted);
    EXPECT_EQ(second->GetState(), kUIStateHighlighted);
    Click();
    EXPECT_EQ(second->GetState(), kUIStateHighlighted);
    Frame();
    auto* kid = static_cast<TestBitmap*>(second->GetLook(kUIStateHighlighted).mChildren.GetChildAt(0));
    // Earlier drawing or state changes may already have hidden the child, so the check below
    // compares against this count and not against zero.
    const int32_t hiddenBefore = kid->hideCount;
    // no frame (which would draw) between the change and the look
    Manager().SetHot(nullptr);
    EXPECT_EQ(first->GetState(), kUIStateNormal);
    EXPECT_EQ(second->GetState(), kUIStateNormal);
    // leaving highlighted switched off the partner's normal image (its
    // stand-in) and hid the partner's highlighted children; its next
    // drawing shows the image again
    EXPECT_FALSE(second->GetLook(kUIStateNormal).mImage->IsVisible());
    EXPECT_EQ(kid->hideCount, hiddenBefore + 1);
    // Drawing in the normal state turns the image back on, so the switch-off above lasts only
    // until the next frame.
    mDialog->Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder);
    EXPECT_TRUE(second->GetLook(kUIStateNormal).mImage->IsVisible());
    // Both buttons changed state together, but only the one under the mouse may post. The check
    // that the list is not empty keeps this loop from passing with no events at all.
    for (const SeenEvent& event : mDialog->seen)
        EXPECT_EQ(event.source, "a");
    EXPECT_FALSE(mDialog->seen.empty());
    mDialog->RemoveChild(first.get());
    mDialog->RemoveChild(second.get());
}

} // namespace
} // namespace uitest

namespace uitest
{
namespace
{

TEST_F(UIDialogTest, StyleSheetsLoadOncePerChainAndDefinesTakeTheirOrder)
{
    // Both sheets define w, and the second also defines own, which the dialog defines again. Each
    // clash has different numbers, so the resulting size tells which definition was used.
    const std::string a = File("a.xml", "<StyleSheet version='1'><Define id='w' width='10'/>"
                                        "<Define id='h' height='11'/></StyleSheet>");
    const std::string b = File("b.xml", "<stylesheet version='1'><Define id='w' width='20'/>"
                                        "<Define id='own' width='30'/></stylesheet>");
    // the box names sheet a again (in other case): it is not read twice
    std::string upper = a;
    // Only the letters a to z are changed; separators and digits of the path stay as they are, so
    // it still names the same file.
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    FileDialog<UINonModalDialog> dialog;
    // The inner boxes get their sizes only through call, which names the defines to apply; "w;h"
    // applies two of them.
    dialog.path =
        File("d.xml", "<dialog version='1' id='d'><StyleSheet file='" + a + "'/><StyleSheet file='" + b +
                          "'/><Define id='own' width='40'/>"
                          "<Box id='box'><StyleSheet file='" +
                          upper + "'/><Box id='w' call='w;h'/><Box id='own' call='own'/></Box></dialog>");
    mConsole.Forget();
    dialog.Attach(nullptr);
    ASSERT_NE(dialog.GetParent(), nullptr);
    int32_t sheets = 0;
    for (int32_t i = 0; i < dialog.GetChildCount(); ++i)
        sheets += dialog.GetChildAt(i)->IsStyleSheet() ? 1 : 0;
    // Sheets are kept as children of the container that names them. The third mention, inside the
    // box, adds none because the chain above already has that file.
    EXPECT_EQ(sheets, 2);
    auto* box = static_cast<UIContainer*>(dialog.FindById(BLString("box")));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetChildCount(), 2) << ::testing::PrintToString(mConsole.Lines());
    // the earlier sheet wins over the later, the container over both
    EXPECT_EQ(box->GetChildAt(0)->GetWidth(), 10.0f);
    EXPECT_EQ(box->GetChildAt(0)->GetHeight(), 11.0f);
    // own is 30 in the second sheet and 40 in the dialog itself, and the dialog's value wins.
    EXPECT_EQ(box->GetChildAt(1)->GetWidth(), 40.0f);
    // The sheet's id is built from a fixed lower-case tag and the path as first written, even
    // though the file spells the tag as StyleSheet.
    EXPECT_STREQ(dialog.GetChildAt(0)->GetIdText(), ("<stylesheet '" + a + "'>").c_str());
    EXPECT_TRUE(mConsole.Lines().empty());
    // Destroys the dialog's content, so the outer box pointer is dead from here on; the loop below
    // declares its own.
    dialog.Detach();

    struct Case
    {
        const char* sheet; // null: no file
        Log lines;
    };
    const Case cases[] = {
        {"<styles version='1'/>", {"?UIStyleSheet(%P): First XML element is not 'stylesheet'"}},
        {"<stylesheet version='2'/>", {"?UIStyleSheet(%P): Wrong version '2', expected 1"}},
        {"<stylesheet/>", {"?UIStyleSheet(%P): No version defined"}},
    };
    for (const Case& c : cases)
    {
        const std::string path = File("bad.xml", c.sheet);
        auto box = LoadAs<UIBox>("<Box id='x'><StyleSheet file='" + path + "'/><Box id='kid'/></Box>");
        ASSERT_NE(box, nullptr) << c.sheet;
        // the sheet is dropped, the rest loads
        ASSERT_EQ(box->GetChildCount(), 1) << c.sheet;
        EXPECT_STREQ(box->GetChildAt(0)->GetIdText(), "kid");
        Log expected;
        // Every line in this table must contain %P: without it, find gives npos and replace
        // throws.
        for (std::string line : c.lines)
            expected.push_back(line.replace(line.find("%P"), 2, path));
        EXPECT_EQ(mConsole.Lines(), expected) << c.sheet;
        // Forgets at the end of the pass because the list is known to be empty before the loop;
        // this also leaves it empty for the load after it.
        mConsole.Forget();
    }
    // A sheet that cannot be opened and one without a file attribute are both dropped, and the box
    // still loads, now without children.
    auto missing = LoadAs<UIBox>("<Box id='x'><StyleSheet file='/nowhere/s.xml'/><StyleSheet/></Box>");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetChildCount(), 0);
    EXPECT_EQ(mConsole.Lines(), (Log{"?BLFileSystem::Open(\"/nowhere/s.xml\",BLFM_READ): Could not open",
                                     "?UIStyleSheet: Could not load '/nowhere/s.xml'",
                                     "?UIStyleSheet: Missing attribute 'file'"}));
}

} // namespace
} // namespace uitest

namespace uitest
{
namespace
{

// Counts its updates against the window's children and may block.
class BlockingController : public UIWindowController
{
public:
    // The clock is shared with the child's callback. Each side stores the value it gets after
    // raising the clock, so the smaller number belongs to the one that ran first.
    BlockingController(int32_t& clock, int32_t& updatedAt) : mClock(clock), mUpdatedAt(updatedAt) {}
    void Update() override { mUpdatedAt = ++mClock; }
    bool BlocksInput() const override { return blocks; }
    void Notify(int32_t) override {}
    bool blocks = false;

private:
    int32_t& mClock;
    int32_t& mUpdatedAt;
};

TEST_F(UIDialogTest, WindowControllerUpdatesFirstBlocksHitsAndClosesOnCodeTwo)
{
    auto* window = new UIWindow();
    window->SetId(BLString("w"));
    window->SetRect(0, 0, 200, 200);
    auto* child = new TestBitmap();
    child->SetRect(10, 10, 50, 50);
    window->AddChild(child);
    int32_t clock = 0;
    int32_t controllerAt = 0;
    int32_t childAt = 0;
    child->onUpdate = [&](TestBitmap&) { childAt = ++clock; };
    auto controller = std::make_unique<BlockingController>(clock, controllerAt);
    // The window takes over the controller, so this plain pointer is valid only as long as the
    // window keeps it. It is needed to switch blocking on later.
    BlockingController* raw = controller.get();
    window->SetController(std::move(controller));
    window->Attach(nullptr);

    // Called on the window itself, so the clock counts one controller update and one child update:
    // 1 and then 2.
    window->Update();
    EXPECT_EQ(controllerAt, 1);
    EXPECT_EQ(childAt, 2);
    UIElement* hit = nullptr;
    // 20,20 lies inside the child (10 to 60 on both axes). This first hit shows that the later
    // miss is due to the blocking alone.
    EXPECT_TRUE(window->HitTest(20, 20, Manager().GetRootState(), &hit));
    EXPECT_EQ(hit, child);
    raw->blocks = true;
    // Reset so that a null afterwards proves that the blocked test wrote no result.
    hit = nullptr;
    EXPECT_FALSE(window->HitTest(20, 20, Manager().GetRootState(), &hit));
    EXPECT_EQ(hit, nullptr);

    // The open code leaves the attached window where it is; only the close code takes it out of
    // the tree.
    window->OnControllerNotify(UIWindow::kCodeOpen);
    EXPECT_EQ(window->GetParent(), &Manager().GetRoot());
    window->OnControllerNotify(UIWindow::kCodeClose);
    EXPECT_EQ(window->GetParent(), nullptr);
    // The window has left the root by now, so the test still owns it and deletes it, and the
    // controller goes with it.
    delete window;
}

} // namespace
} // namespace uitest
