// The front end's root screens on the shipped layouts: the notice dialog,
// the main menu with its slides, quit question and update check, the
// counted background layer, the credits column and page, the save-game
// thumbnail and the end screen.

#include "FrontEndFixture.h"

#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorCredits.h"
#include "gui/front/QorCreditsBox.h"
#include "gui/front/QorEndScreen.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorModsMenu.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// A dialog at the top level that records the dialog-closed events that
// reach it.
class ClosedListener : public UINonModalDialog
{
public:
    ~ClosedListener() override
    {
        // The tests keep listeners on the stack, so one that is still in the dialog tree has to
        // leave it before its storage goes.
        if (GetParent() != nullptr)
            Detach();
    }
    bool Create() override { return true; }
    // Returns false for dialog-closed events too, so listening does not claim the event.
    bool OnEvent(const UIEvent& event) override
    {
        if (event.GetType() == kUIEventDialogClosed)
            closed.push_back(event.GetSource());
        return false;
    }
    // Sources are kept as bare addresses, without ownership. They serve to tell which dialog
    // closed and how many such events came.
    std::vector<const UIBase*> closed;
};

using vxtest::Narrow;

// Shared ground for the root-screen tests. It puts its own notice and quit handler into
// program-wide slots, so whatever SetUp or a test places there has to be taken out again in
// TearDown, or the next test would meet pointers into a destroyed fixture.
class FrontEnd : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // A quit request is only counted, so a test can press OK on the quit question and go on.
        // The lambda holds this, which is why TearDown clears the slot.
        GetQorAppServices().requestQuit = [this] { ++mQuits; };
        // The root gets the address of a member of this fixture; screens that raise a notice
        // through the root reach the same object the tests inspect.
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &mNotice);
    }
    // Takes things down in the reverse sense of SetUp: the notice leaves the screen first, then
    // the root forgets it, and the base fixture goes last because the steps before it still use
    // the interface.
    void TearDown() override
    {
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
        // A credits page is registered by single tests and lives on their stack, so the slot is
        // cleared here as well for a test that stopped early.
        QORInterface::SetGlobalDialog(QorGlobal::kCredits, nullptr);
        GetQorAppServices().requestQuit = nullptr;
        // The thumbnail test installs readers here, and this slot outlives the test.
        GetQorSceneCapture().read = nullptr;
        // The edition test turns this variable on; left on, it would change what the campaign and
        // freeplay buttons do in later tests.
        vx4200_mode_active.SetBool(false);
        FrontEndTest::TearDown();
    }

    // Clicks a button the way the screens expect it, as a left-button release whose source is the
    // button. The event goes through the manager, so locks and refusals on the way to the handler
    // count too.
    static void Release(UIBase* source)
    {
        // A fatal assertion leaves only this helper: the event is not sent, but the calling test
        // runs on.
        ASSERT_NE(source, nullptr);
        UIManager::GetInstance()->SendEvent(UIReleaseEvent(source, kUIButtonLeft));
    }

    CQorNotice mNotice;
    // Number of quit requests since SetUp.
    int32_t mQuits = 0;
};

// ---------------------------------------------------------------- notice

TEST_F(FrontEnd, NoticeQuestionMessageAndWaitNoticeShowTheirButtons)
{
    // Expected state of each button per kind of notice; true means visible, while the notice
    // reports the opposite, IsSleeping.
    struct Case
    {
        const char* name;
        int32_t mode; // 0 question, 1 message, 2 message without buttons
        bool ok, cancel, okSingle;
        const char* picture;
    };
    const Case cases[] = {
        {"question", 0, true, true, false, CQorNotice::kQuestionPicture},
        {"message", 1, false, false, true, CQorNotice::kMessagePicture},
        {"no buttons", 2, false, false, false, CQorNotice::kMessagePicture},
    };
    // The one notice is shown again for each case without a Detach between, so a button left over
    // from the case before would be caught. The message after the question must put both question
    // buttons to sleep and wake the single one.
    for (const Case& c : cases)
    {
        // The question passes an empty owner and its own header id; modes 1 and 2 differ only in
        // the third argument of ShowMessage, which removes the button.
        if (c.mode == 0)
            mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, nullptr, BLWString(u"ID_MM_QUIT"));
        else
            mNotice.ShowMessage(BLWString(u"ID_ALREADY_PATCHED"), true, c.mode == 2, nullptr);
        ASSERT_TRUE(QORInterface::IsAttached(&mNotice)) << c.name << "\n" << ConsoleText();
        ASSERT_NE(mNotice.GetOkButton(), nullptr);
        EXPECT_EQ(!mNotice.GetOkButton()->IsSleeping(), c.ok) << c.name;
        EXPECT_EQ(!mNotice.GetCancelButton()->IsSleeping(), c.cancel) << c.name;
        EXPECT_EQ(!mNotice.GetOkSingleButton()->IsSleeping(), c.okSingle) << c.name;
        // the header's text is set and never shown
        EXPECT_TRUE(mNotice.GetHeaderText()->IsSleeping()) << c.name;
        EXPECT_EQ(mNotice.IsQuestion(), c.mode == 0) << c.name;
    }
    // The last case was a message, so its id must have replaced the question's. The id is
    // compared, not the displayed text, which keeps the check independent of the language.
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_ALREADY_PATCHED");
}

TEST_F(FrontEnd, NoticeAnswersCloseItAndOnlyTheNewestOwnerIsNamed)
{
    // Stands at the top level beside the notice, where it can receive the closed event.
    ClosedListener listener;
    listener.Attach(nullptr);
    struct Case
    {
        const char* button;
        bool question;
        bool answeredOk;
    };
    // Both OK buttons count as a yes; only btnCancel leaves IsAnsweredOk false.
    const Case cases[] = {{"btnOk", true, true}, {"btnCancel", true, false}, {"btnOkSingle", false, true}};
    for (const Case& c : cases)
    {
        // A made-up address that serves for comparison only. It must be replaced as owner before
        // any answer is sent, which the second ShowQuestion does.
        CQorNotice* owner1 = reinterpret_cast<CQorNotice*>(0x10);
        UIElement* owner2 = reinterpret_cast<UIElement*>(&listener);
        if (c.question)
        {
            mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, owner1, BLWString());
            // a second question replaces the first one's owner
            mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, owner2, BLWString());
        }
        else
            mNotice.ShowMessage(BLWString(u"ID_ALREADY_PATCHED"), true, false, owner2);
        EXPECT_EQ(mNotice.GetOwner(), owner2);
        // Emptied after the notice is shown and before the click, so the count below covers the
        // answer alone.
        listener.closed.clear();
        listener.closed.reserve(4);
        Release(mNotice.FindById(BLString(c.button)));
        EXPECT_FALSE(QORInterface::IsAttached(&mNotice)) << c.button;
        EXPECT_EQ(mNotice.IsAnsweredOk(), c.answeredOk) << c.button;
        // Exactly one event, although the question was shown twice: replacing a question must not
        // queue a second close.
        ASSERT_EQ(listener.closed.size(), 1u) << c.button;
        // The cast turns the notice's address into that of its UIBase part, the type the listener
        // stored.
        EXPECT_EQ(listener.closed[0], static_cast<const UIBase*>(&mNotice));
    }
}

TEST_F(FrontEnd, BlockingNoticeTakesEveryClickAndQuestionButtonsIgnoreTheBlinkLock)
{
    // The lock is set before the question opens, so the buttons have to be exempt from a lock
    // already in force.
    UIManager::GetInstance()->LockToBlinkingButtons();
    mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, nullptr, BLWString());
    EXPECT_FALSE(mNotice.GetOkButton()->IsLockedOut());
    EXPECT_FALSE(mNotice.GetCancelButton()->IsLockedOut());
    // The lock sits in the shared manager, so it is lifted before the second half of the test.
    UIManager::GetInstance()->UnlockButtons();

    const UIRenderState& screen = UIManager::GetInstance()->GetRootState();
    // the corner of the screen is outside the centred window
    UIElement* hit = reinterpret_cast<UIElement*>(0x1);
    // The question was opened with false as its blocking argument, so a point outside its window
    // is left to whatever lies behind.
    EXPECT_FALSE(mNotice.HitTest(2.0f, 2.0f, screen, &hit));
    mNotice.ShowMessage(BLWString(u"ID_WAIT_WHILE_UPDATING"), true, true, nullptr);
    // Starts from a non-null marker, so the null checked below can only have been written by
    // HitTest.
    hit = reinterpret_cast<UIElement*>(0x1);
    // A blocking notice claims the point and reports no element under it: the click is swallowed
    // and reaches nothing.
    EXPECT_TRUE(mNotice.HitTest(2.0f, 2.0f, screen, &hit));
    EXPECT_EQ(hit, nullptr);
    // with no buttons only its caller closes it
    EXPECT_TRUE(mNotice.GetOkSingleButton()->IsSleeping());
    // Without buttons there is no answer to send, so the caller's Detach is the way out.
    mNotice.Detach();
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
}

// ---------------------------------------------------------------- layer

TEST_F(FrontEnd, BackgroundLayerShowsWhileAnyScreenHoldsIt)
{
    CQorMainMenuVideo layer;
    layer.Attach(nullptr);
    ASSERT_TRUE(QORInterface::IsAttached(&layer)) << ConsoleText();
    // Starts from a hidden layer, so that being visible below is the work of ShowCounted.
    layer.Hide();
    // Two holders: the count goes to 2, the first release takes it to 1 and the layer stays, the
    // second takes it to 0 and hides it.
    layer.ShowCounted();
    layer.ShowCounted();
    EXPECT_FALSE(layer.IsSleeping());
    layer.HideCounted(false);
    EXPECT_FALSE(layer.IsSleeping()) << "a nested screen still holds it";
    layer.HideCounted(false);
    EXPECT_TRUE(layer.IsSleeping());
    // One release too many must stop at 0. At -1 the next ShowCounted would only get back to 0 and
    // the layer would stay hidden for a screen that holds it.
    layer.HideCounted(false);
    EXPECT_EQ(layer.GetShowCount(), 0);
    layer.ShowCounted();
    layer.ShowCounted();
    // With true the count drops from 2 to 0 in one call, whoever still holds the layer.
    layer.HideCounted(true);
    EXPECT_TRUE(layer.IsSleeping());
    EXPECT_EQ(layer.GetShowCount(), 0);
    layer.Detach();
}

// ---------------------------------------------------------------- credits

std::vector<uint8_t> Utf16(const std::u16string& text)
{
    // Builds the bytes of a UTF-16 file with the low byte first and adds no byte order mark of its
    // own; a test that wants one writes it into the text. "A" becomes 41 00 and U+FEFF becomes FF
    // FE.
    std::vector<uint8_t> bytes;
    for (char16_t c : text)
    {
        bytes.push_back(static_cast<uint8_t>(c & 0xff));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// A line feed or a zero character ends a line, carriage returns and byte order marks vanish
// wherever they stand, and a line end at the very end of the text adds no empty line.
TEST(QorCreditsLines, FileTextSplitsIntoLines)
{
    // Longer than one line may be: 300 characters are split into 255 and the remaining 45.
    const std::u16string longLine(300, u'x');
    struct Case
    {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // The "marks anywhere" text gives its length, 6, because a string built from the bare literal
    // would stop at the zero character and lose the C.
    const Case cases[] = {
        {"lf", u"A\n\nB", {u"A", u"", u"B"}},
        {"bom and crlf", u"\uFEFFA\r\n\r\nB\r\n", {u"A", u"", u"B"}},
        {"marks anywhere", std::u16string(u"A\uFEFF\rB\0C", 6), {u"AB", u"C"}},
        {"long line", longLine, {std::u16string(255, u'x'), std::u16string(45, u'x')}},
        {"empty", u"", {}},
    };
    for (const Case& c : cases)
    {
        // Starts at the wrong value, so the check fails if SplitLines does not write the flag; the
        // call after the loop does the same the other way round.
        bool truncated = true;
        // The limit of 100 lines is above what any case needs, so none of them may report a cut.
        EXPECT_EQ(UIQorCreditsBox::SplitLines(Utf16(c.text), 100, &truncated), c.lines) << c.name;
        EXPECT_FALSE(truncated) << c.name;
    }
    bool truncated = false;
    // Four lines against a limit of two: the first two are kept and the rest is reported through
    // the flag.
    const auto kept = UIQorCreditsBox::SplitLines(Utf16(u"1\n2\n3\n4"), 2, &truncated);
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_TRUE(truncated);
}

class CreditsBoxTest : public FrontEnd
{
protected:
    // Parses a box element from the given attributes and child elements and loads it. The box is
    // returned even when loading fails, so the result has to be read from mLoaded.
    std::unique_ptr<UIQorCreditsBox> Load(const std::string& attributes, const std::string& inner)
    {
        auto box = std::make_unique<UIQorCreditsBox>();
        // Drops what the console collected before, so the messages a test then finds come from
        // this load.
        mConsole.Forget();
        mLoaded = box->LoadFromElement(Parse("<QorCreditsBox id='c' width='400' height='300' " + attributes +
                                             ">" + inner + "</QorCreditsBox>"));
        return box;
    }
    // Writes the text as a credits file in the test's own directory and returns its path for the
    // creditsfile attribute. A second call in the same test uses the same file name.
    std::string WriteCredits(const std::u16string& text)
    {
        const std::vector<uint8_t> bytes = Utf16(text);
        // The string is built from a pair of iterators because the bytes contain zeros, which
        // would end a C string.
        return mDir.Write("credits.txt", std::string(bytes.begin(), bytes.end())).string();
    }
    vxtest::TempDir mDir;
    bool mLoaded = false;
};

TEST_F(CreditsBoxTest, LinesAtMultiplesOfTheTemplateHeight)
{
    // Three lines: A, an empty one and B.
    const std::string file = WriteCredits(u"\uFEFFA\r\n\r\nB");
    auto box = Load("creditsfile='" + file + "'",
                    "<texttemplate id='t' height='30' width='400' font='base:/Fonts/arial_10'/>");
    ASSERT_TRUE(mLoaded) << ConsoleText();
    // The empty line makes no child but keeps its row. With a height of 30, A stands at 0 x 30 =
    // 0, B at 2 x 30 = 60, and the total is 3 x 30 = 90.
    ASSERT_EQ(box->GetChildCount(), 2);
    auto* a = dynamic_cast<UIStaticText*>(box->GetChildAt(0));
    auto* b = dynamic_cast<UIStaticText*>(box->GetChildAt(1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Narrow(a->GetText()), "A");
    EXPECT_EQ(a->GetOwnState().GetTop(), 0.0f);
    EXPECT_EQ(Narrow(b->GetText()), "B");
    EXPECT_EQ(b->GetOwnState().GetTop(), 60.0f);
    EXPECT_EQ(box->GetTotalHeight(), 90.0f);
}

TEST_F(CreditsBoxTest, BrokenBoxesFailWithTheirMessages)
{
    // A valid file, so the cases that name it can fail only through their template.
    const std::string file = WriteCredits(u"A\n");
    struct Case
    {
        std::string attributes;
        std::string inner;
        std::string message;
    };
    // One broken thing per case: height missing, height too small, no template, no file attribute,
    // a file that cannot be opened. The rest of each box is in order, so the expected message
    // belongs to that one cause.
    const Case cases[] = {
        {"creditsfile='" + file + "'", "<texttemplate id='t'/>",
         "?UIQorCreditsBox::ProcessSubElement(): missing attribute 'height' for tag 'texttemplate'"},
        {"creditsfile='" + file + "'", "<texttemplate id='t' height='0.5'/>",
         "?UIQorCreditsBox::ProcessSubElement(): invalid text height '0.5'"},
        {"creditsfile='" + file + "'", "", "?UIQorCreditsBox::SetDefaults(): element 'texttemplate' missing"},
        {"", "<texttemplate id='t' height='20'/>",
         "?UIQorCreditsBox::SetDefaults(): attribute 'creditsfile' missing"},
        {"creditsfile='/nowhere/credits.txt'", "<texttemplate id='t' height='20'/>",
         "?UIQorCreditsBox: could not open '/nowhere/credits.txt'"},
    };
    for (const Case& c : cases)
    {
        auto box = Load(c.attributes, c.inner);
        EXPECT_FALSE(mLoaded) << c.message;
        EXPECT_TRUE(mConsole.Has(c.message)) << ConsoleText();
    }
}

// The limit counts lines read, not children made, so blank lines use it up as well.
TEST_F(CreditsBoxTest, TooManyLinesAreCutWithOneWarning)
{
    std::u16string text;
    // kMaxLines + 5 blank lines come first, which puts "last" in line kMaxLines + 6, beyond the
    // cut.
    for (size_t i = 0; i < UIQorCreditsBox::kMaxLines + 5; ++i)
        text += u"\n";
    text += u"last";
    const std::string file = WriteCredits(text);
    auto box =
        Load("creditsfile='" + file + "'", "<texttemplate id='t' height='1' font='base:/Fonts/arial_10'/>");
    ASSERT_TRUE(mLoaded) << ConsoleText();
    EXPECT_EQ(box->GetChildCount(), 0) << "the only text line is past the cut";
    // With a template height of 1 the total height equals the number of lines kept.
    EXPECT_EQ(box->GetTotalHeight(), static_cast<float>(UIQorCreditsBox::kMaxLines));
    // Warnings start with '!'. One is expected for the whole file, not one for each of the dropped
    // lines.
    EXPECT_EQ(mConsole.CountStartingWith('!'), 1u) << ConsoleText();
}

// ---------------------------------------------------------------- main menu

class MainMenuTest : public FrontEnd
{
protected:
    // Opens the real main menu with an update check that the test steers through the fixture's
    // fields. The menu is left at the start of its first slide-in, so tests that click call
    // SettleIn first.
    void SetUp() override
    {
        FrontEnd::SetUp();
        // The callbacks read mBusy and mUpdateUrl at the moment the menu asks, so a test can
        // change the outcome while a check is running.
        QorPatchCheck check;
        check.restart = [this] { ++mRestarts; };
        check.poll = [this] { return mBusy; };
        check.updateUrl = [this] { return mUpdateUrl; };
        check.showUpdate = [this](const BLString& url) { mShown.push_back(url.GetText()); };
        // made by the root as in the program: the background layer too
        ASSERT_TRUE(QORInterface::CreateMainMenu());
        // Both pointers are borrowed from the root and are dead after DestroyMainMenu.
        mMenu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
        mLayer = dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo));
        ASSERT_NE(mMenu, nullptr);
        ASSERT_NE(mLayer, nullptr);
        mMenu->SetPatchCheck(check);
        // no credits page unless a test puts its own in
        QORInterface::SetGlobalDialog(QorGlobal::kCredits, nullptr);
        mMenu->ShowInstantly();
        ASSERT_TRUE(QORInterface::IsAttached(mMenu)) << ConsoleText();
    }
    // The menu goes before the base fixture, since it still holds callbacks into this object and
    // needs the interface to leave the screen.
    void TearDown() override
    {
        QORInterface::DestroyMainMenu();
        FrontEnd::TearDown();
    }
    // Frames of 20 ms until the first slide-in is over.
    void SettleIn()
    {
        // 40 frames of 0.02 s.
        Run(*mMenu, 0.8f, 0.02f);
        ASSERT_EQ(mMenu->GetSlideState(), CQorMainMenu::kIdle);
    }
    UIDualButton* Button(const char* id) { return mMenu->GetButton(id); }

    CQorMainMenu* mMenu = nullptr;
    CQorMainMenuVideo* mLayer = nullptr;
    int32_t mRestarts = 0;
    // Starts busy, so a check that is begun keeps running until the test clears this.
    bool mBusy = true;
    BLString mUpdateUrl;
    std::vector<std::string> mShown;
};

// Each bar has a label whose id is the bar's with a 2 added, "quit" and "quit2" for instance, and
// the two must name each other as partner, because a click on either has to act for the pair.
TEST_F(MainMenuTest, CreateLinksPairsAndHidesTheRightSlider)
{
    // The full width that later tests expect once the buttons have slid back in.
    EXPECT_EQ(mMenu->GetButtonWidth(), 300.0f);
    for (const char* bar : {"campaign", "freeplay", "multiplayer", "achievements", "options", "checkpatch",
                            "credits", "quit", "mods"})
    {
        UIDualButton* first = Button(bar);
        UIDualButton* second = Button((std::string(bar) + "2").c_str());
        ASSERT_NE(first, nullptr) << bar;
        EXPECT_EQ(first->GetPartner(), second) << bar;
        EXPECT_EQ(second->GetPartner(), first) << bar;
    }
    auto* slider = dynamic_cast<UIElement*>(mMenu->FindById(BLString("SliderDownRight")));
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsSleeping());
    EXPECT_EQ(mMenu->FindById(BLString("TestMap")), nullptr);
    // no campaign progress: the campaign pair blinks
    EXPECT_TRUE(Button("campaign")->IsBlinking());
    EXPECT_TRUE(Button("campaign2")->IsBlinking());
    EXPECT_TRUE(Button("vx4200")->IsBlinking());
    EXPECT_EQ(Button("vx4200")->GetBlinkLookState(), kUIStateDisabled);
    EXPECT_EQ(mMenu->GetMusicDelay(), 2);
}

// An instruction of the tutorial on screen waits behind the menu and comes
// back when the menu closes.
TEST_F(MainMenuTest, ATutorialInstructionWaitsBehindTheMenu)
{
    // SetUp has already opened the menu; it has to close so that the instruction is on screen
    // before the menu comes up.
    mMenu->Detach();
    // One shared object for the whole program, hence the HideInstruction at the end: a pending
    // instruction would carry over into other tests.
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    instruction.ShowText(BLWString(u"ID_TUTORIAL_WELCOME"));
    ASSERT_TRUE(instruction.IsPending());
    ASSERT_FALSE(instruction.IsSleeping());
    mMenu->ShowInstantly();
    EXPECT_TRUE(instruction.IsSleeping());
    // Closing the menu alone wakes the instruction; nobody shows it again.
    mMenu->Detach();
    EXPECT_FALSE(instruction.IsSleeping());
    instruction.HideInstruction();
    EXPECT_FALSE(instruction.IsPending());
}

// Traces one click: the buttons lock, shrink to nothing within 0.3 s, and at 0.5 s the lock is
// lifted and the target is opened. Here the target is empty, so the slide turns round by itself.
TEST_F(MainMenuTest, BarAndLabelOpenTheSameTargetAfterTheSlideOut)
{
    SettleIn();
    for (const char* clicked : {"credits", "credits2"})
    {
        Release(Button(clicked));
        EXPECT_TRUE(mMenu->AreButtonsLocked()) << clicked;
        // The bar is reported even when the label was clicked, so code that looks at the clicked
        // button has one id per pair to deal with.
        EXPECT_EQ(mMenu->GetClickedButton(), Button("credits")) << clicked;
        EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kSlidingOut);
        // every event is refused meanwhile: no quit question
        Release(Button("quit"));
        EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
        // 15 frames: the widths have reached 0 but the slide-out is not over yet.
        Run(*mMenu, 0.3f, 0.02f);
        EXPECT_EQ(Button("campaign")->GetWidth(), 0.0f) << clicked;
        EXPECT_EQ(Button("quit")->GetWidth(), 0.0f) << clicked;
        // the faded-out campaign pair does not pulse back into sight while
        // the buttons are out
        EXPECT_FALSE(Button("campaign")->IsBlinking()) << clicked;
        EXPECT_FALSE(Button("campaign2")->IsBlinking()) << clicked;
        EXPECT_FALSE(Button("vx4200")->IsBlinking()) << clicked;
        Run(*mMenu, 0.2f, 0.02f);
        EXPECT_FALSE(mMenu->AreButtonsLocked()) << clicked;
        // no credits page: the buttons come back
        EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kSlidingIn);
        // The second pass needs an idle menu, because clicks during a slide are refused. The
        // widths and the blinking must be back as they were before the first click.
        SettleIn();
        EXPECT_EQ(Button("campaign")->GetWidth(), 300.0f);
        EXPECT_TRUE(Button("campaign")->IsBlinking());
        EXPECT_TRUE(Button("campaign2")->IsBlinking());
        EXPECT_TRUE(Button("vx4200")->IsBlinking());
    }
}

TEST_F(MainMenuTest, VersionTextShowsTheProgramsVersionInTranslucentWhite)
{
    ConfigManager* config = ConfigManager::GetInstance();
    ConsoleVar* major = config->FindVar("k7_ver_major");
    ConsoleVar* minor = config->FindVar("k7_ver_minor");
    ASSERT_NE(major, nullptr);
    ASSERT_NE(minor, nullptr);
    // These variables belong to the whole program, so their values are kept and put back.
    const int32_t oldMajor = major->GetInt();
    const int32_t oldMinor = minor->GetInt();
    major->SetInt(3);
    minor->SetInt(12);
    {
        // Needed only while the menu opens and builds its text; it is gone at the closing brace,
        // before the text is read.
        ConsoleVar suffix("k7_ver_type", "b");
        // the text is made when the menu opens
        mMenu->Detach();
        mMenu->ShowInstantly();
    }
    // Restored before the assertions below, so a failing one cannot leave 3.12 behind for other
    // tests.
    major->SetInt(oldMajor);
    minor->SetInt(oldMinor);
    auto* version = dynamic_cast<UIStaticText*>(mMenu->FindById(BLString("textVersion")));
    ASSERT_NE(version, nullptr);
    // Major 3, a dot, minor 12, then the suffix b. The old numbers are already back at this point,
    // so the text must be the one made on opening.
    EXPECT_EQ(Narrow(version->GetText()), "3.12b");
    const BLColor& colour = version->GetTextColor();
    EXPECT_EQ(colour.GetRed(), 255);
    EXPECT_EQ(colour.GetGreen(), 255);
    EXPECT_EQ(colour.GetBlue(), 255);
    EXPECT_EQ(colour.GetAlpha(), 160);
}

// The modifications menu leaves the buttons out when it closes: the menu
// brings them back.
TEST_F(MainMenuTest, ModsPairOpensTheModificationsMenuAndItsCloseBringsTheButtonsBack)
{
    auto* mods = dynamic_cast<CQorModsMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kModsMenu));
    ASSERT_NE(mods, nullptr);
    SettleIn();
    // The click is on the label, while the menu reports the bar.
    Release(Button("mods2"));
    EXPECT_EQ(mMenu->GetClickedButton(), Button("mods"));
    Run(*mMenu, 0.3f, 0.02f);
    EXPECT_EQ(Button("mods")->GetWidth(), 0.0f);
    EXPECT_FALSE(QORInterface::IsAttached(mods)) << "opened before the slide-out ended";
    Run(*mMenu, 0.2f, 0.02f);
    ASSERT_TRUE(QORInterface::IsAttached(mods)) << ConsoleText();
    EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kOut);
    // One hold by the main menu and one by the modifications menu above it.
    EXPECT_EQ(mLayer->GetShowCount(), 2);

    mods->Close();
    // Closing takes some frames. The loop stops after 60 of them, 1.2 s, so a menu that never
    // leaves fails the assertion below instead of hanging the test.
    for (int32_t i = 0; i < 60 && QORInterface::IsAttached(mods); ++i)
        Run(*mods, 0.02f, 0.02f);
    ASSERT_FALSE(QORInterface::IsAttached(mods));
    // No frame of the main menu ran since the close, so the slide-in was started by the closing
    // itself.
    EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kSlidingIn);
    SettleIn();
    EXPECT_EQ(Button("mods")->GetWidth(), 300.0f);
    EXPECT_EQ(Button("options")->GetWidth(), 300.0f);
    // The modifications menu has given up its hold and only the main menu's is left.
    EXPECT_EQ(mLayer->GetShowCount(), 1);
}

TEST_F(MainMenuTest, CreditsPairOpensTheCreditsPageWhichScrollsAndReturns)
{
    // Lives on this test's stack, so the root's slot has to be emptied again before the end of the
    // scope.
    CQorCredits credits;
    QORInterface::SetGlobalDialog(QorGlobal::kCredits, &credits);
    SettleIn();
    EXPECT_EQ(mLayer->GetShowCount(), 1);
    EXPECT_FALSE(mLayer->IsSleeping());
    Release(Button("credits2"));
    // 25 frames, enough for the whole slide-out, after which the page opens.
    Run(*mMenu, 0.5f, 0.02f);
    ASSERT_TRUE(QORInterface::IsAttached(&credits)) << ConsoleText();
    ASSERT_NE(credits.GetBox(), nullptr);
    ASSERT_GT(credits.GetBox()->GetChildCount(), 0);
    // the menu and the page both hold the background layer
    EXPECT_EQ(mLayer->GetShowCount(), 2);

    // 50 frames a second: 0.4 units up each frame
    mClock.meanDelta = 0.02f;
    // The offset is read first because the page has already moved by some amount; only the step of
    // one Update matters. 0.4 units in 0.02 s is a speed of 20 units a second, and upwards means a
    // smaller offset.
    const float before = credits.GetBox()->GetOwnState().GetOffsetY();
    credits.Update();
    EXPECT_NEAR(credits.GetBox()->GetOwnState().GetOffsetY(), before - 0.4f, 1e-4f);

    Run(credits, 0.3f, 0.02f);
    // The back button answers to a press, unlike the menu's buttons, which take a release.
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, credits.GetBackButton()));
    EXPECT_TRUE(credits.IsSwitchPending());
    // a second press changes nothing
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, credits.GetBackButton()));
    // The page leaves after a delay, not at the press, and its leaving starts the menu's slide-in.
    Run(credits, 0.5f, 0.02f);
    EXPECT_FALSE(QORInterface::IsAttached(&credits));
    EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kSlidingIn);
    EXPECT_EQ(mLayer->GetShowCount(), 1);
    EXPECT_FALSE(mLayer->IsSleeping());
    // The menu still holds the layer once; true hides it regardless.
    mLayer->HideCounted(true);
    EXPECT_TRUE(mLayer->IsSleeping());
    QORInterface::SetGlobalDialog(QorGlobal::kCredits, nullptr);
}

// The campaign's end comes back to the menu with its buttons out under the
// credits page; a mission's start lets the backdrop go whoever holds it.
TEST_F(MainMenuTest, TheCampaignsEndShowsTheMenuUnderTheCreditsAndAStartReleasesTheBackdrop)
{
    // Declared before handBack, so it is destroyed after it. A shared_ptr made with a deleter runs
    // that deleter even for a null pointer, and it does so when an assertion leaves the test
    // early.
    CQorCredits credits;
    QORInterface::SetGlobalDialog(QorGlobal::kCredits, &credits);
    // the page leaves the root before it is destroyed, whatever fails
    const std::shared_ptr<void> handBack(nullptr, [](void*)
                                         { QORInterface::SetGlobalDialog(QorGlobal::kCredits, nullptr); });
    SettleIn();
    // the game ran without the menu
    mMenu->Detach();
    // The menu's hold went with its Detach, so the count of 2 further down is built up by the hook
    // alone: one from the menu and one from the credits page.
    ASSERT_EQ(mLayer->GetShowCount(), 0);
    ASSERT_TRUE(GetSessionHooks().showMenuWithCredits);
    GetSessionHooks().showMenuWithCredits();
    ASSERT_TRUE(QORInterface::IsAttached(mMenu));
    ASSERT_TRUE(QORInterface::IsAttached(&credits)) << ConsoleText();
    // The menu is told to slide out although the credits page is already open, the reverse of the
    // order after a click.
    EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kSlidingOut);
    Run(*mMenu, 0.6f, 0.02f);
    EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kOut);
    for (const char* id : {"campaign", "quit"})
        EXPECT_EQ(Button(id)->GetWidth(), 0.0f) << id;
    EXPECT_EQ(mLayer->GetShowCount(), 2);
    // nothing was clicked: the buttons stay out until the credits close
    EXPECT_FALSE(mMenu->AreButtonsLocked());
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, credits.GetBackButton()));
    // Only the credits page gets frames here; the menu gets its own afterwards, to slide in.
    Run(credits, 0.5f, 0.02f);
    EXPECT_FALSE(QORInterface::IsAttached(&credits));
    Run(*mMenu, 0.8f, 0.02f);
    EXPECT_EQ(Button("campaign")->GetWidth(), 300.0f);

    // a campaign mission starts from the menu
    ASSERT_TRUE(GetSessionHooks().releaseMainMenuVideo);
    // The menu is still attached and holding the layer, yet one call brings the count to 0.
    GetSessionHooks().releaseMainMenuVideo();
    EXPECT_EQ(mLayer->GetShowCount(), 0);
    EXPECT_TRUE(mLayer->IsSleeping());
}

TEST_F(MainMenuTest, EscapeAsksTheQuitQuestionOnlyWhenIdle)
{
    // the first slide-in runs: nothing
    Run(*mMenu, 0.05f, 0.02f);
    // Close on this menu does not close it. It asks the quit question, and only in the idle state;
    // during a slide the call has no effect.
    mMenu->Close();
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
    SettleIn();
    mMenu->Close();
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_TRUE(mNotice.IsQuestion());
    // it takes every click: no button behind opens a screen under it
    EXPECT_TRUE(mNotice.IsBlocking());
    EXPECT_EQ(mNotice.GetOwner(), mMenu);
    // The menu remembers which button the open notice belongs to. The quit button is noted even
    // though nobody clicked it.
    EXPECT_EQ(mMenu->GetPendingNoticeButton(), Button("quit"));
    // a notice on screen: no second question
    mNotice.ShowMessage(BLWString(u"ID_ALREADY_PATCHED"), false, false, nullptr);
    // The message on screen has a null owner. A new question would have set the owner to the menu,
    // so the null below shows that none was asked.
    mMenu->Close();
    EXPECT_EQ(mNotice.GetOwner(), nullptr);
}

TEST_F(MainMenuTest, QuitQuestionCancelShowsTheMenuOkQuits)
{
    SettleIn();
    // No frames are run before the next check: the question comes at once, without a slide-out.
    Release(Button("quit2"));
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    Release(mNotice.GetCancelButton());
    EXPECT_EQ(mQuits, 0);
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));
    // The remembered button is cleared by the answer, so a later notice's OK is not taken for a
    // yes to quitting.
    EXPECT_EQ(mMenu->GetPendingNoticeButton(), nullptr);

    Release(Button("quit"));
    // The same notice asked a second time; the earlier cancel must not stick.
    Release(mNotice.GetOkButton());
    EXPECT_EQ(mQuits, 1);
}

TEST_F(MainMenuTest, UpdateCheckEndsInAMessageOrTheUpdateNotice)
{
    SettleIn();
    Release(Button("checkpatch"));
    // The click begins a fresh check exactly once, and the wait notice has no button, so only the
    // end of the check can remove it.
    EXPECT_EQ(mRestarts, 1);
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_TRUE(mNotice.IsBlocking());
    EXPECT_TRUE(mNotice.GetOkSingleButton()->IsSleeping());
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_WAIT_WHILE_UPDATING");
    // Five frames with mBusy still true: the check must keep running.
    Run(*mMenu, 0.1f, 0.02f);
    EXPECT_TRUE(mMenu->IsPatchCheckRunning());

    // no update: the message with its OK button, owned by the menu
    mBusy = false;
    // One frame is enough to notice the end of the check and swap the wait notice for the message.
    Run(*mMenu, 0.02f, 0.02f);
    EXPECT_FALSE(mMenu->IsPatchCheckRunning());
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_ALREADY_PATCHED");
    EXPECT_FALSE(mNotice.GetOkSingleButton()->IsSleeping());
    EXPECT_EQ(mNotice.GetOwner(), mMenu);
    // This answer reaches the menu just as the quit question's does, which is why the quit count
    // is checked next.
    Release(mNotice.GetOkSingleButton());
    EXPECT_EQ(mQuits, 0) << "OK on the update message only shows the menu";

    // an update: the player is told where, no message
    mUpdateUrl = BLString("https://example.invalid/update");
    // mBusy is false already, so this check ends in its first frame. The wait notice must go away
    // and the address must be handed over once.
    Release(Button("checkpatch2"));
    Run(*mMenu, 0.02f, 0.02f);
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(mShown, std::vector<std::string>{"https://example.invalid/update"});
}

TEST_F(MainMenuTest, EditionModeOpensNothingForCampaignAndFreeplay)
{
    // Switched off again in the base fixture's TearDown.
    vx4200_mode_active.SetBool(true);
    SettleIn();
    for (const char* pair : {"campaign", "freeplay2"})
    {
        // The buttons slide out as for any click, but no screen opens. The lock is lifted and the
        // menu rests in kOut, since there is no closing screen to bring the buttons back.
        Release(Button(pair));
        Run(*mMenu, 0.6f, 0.02f);
        EXPECT_FALSE(mMenu->AreButtonsLocked()) << pair;
        EXPECT_EQ(mMenu->GetSlideState(), CQorMainMenu::kOut) << pair;
        // Brings the buttons back by hand, so the next pair starts from an idle menu.
        mMenu->SlideButtonsIn(true);
        SettleIn();
    }
}

TEST_F(MainMenuTest, PatchNoticeShowsItsTextAsItStandsWithOk)
{
    ASSERT_TRUE(GetInputHooks().showPatchNotice);
    // a text that happens to be a text id is not looked up
    GetInputHooks().showPatchNotice(BLWString(u"ID_OK"));
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    // GetText is compared, not GetTextId: the words passed in must appear unchanged, here the
    // letters of an id and not its translation.
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetText()), "ID_OK");
    EXPECT_FALSE(mNotice.GetOkSingleButton()->IsSleeping());
    EXPECT_TRUE(mNotice.IsBlocking());
}

// ---------------------------------------------------------------- capture

// A 640 x 480 scene of four colour quarters: top left red, top right
// green, bottom left blue, bottom right white.
bool ReadQuarters(std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)
{
    width = 640;
    height = 480;
    // Four bytes a pixel, 640 x 480 x 4 = 1,228,800 in all.
    bgrx.assign(static_cast<size_t>(width * height * 4), 0);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &bgrx[static_cast<size_t>((y * width + x) * 4)];
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            // Red is set in the top left and bottom right quarters, green in the right half, blue
            // in the bottom half. Pixel (500, 100) is right and not bottom, which gives red 0,
            // green 255, blue 0.
            const uint8_t r = !bottom && !right ? 255 : bottom && right ? 255 : 0;
            const uint8_t g = !bottom && right ? 255 : bottom && right ? 255 : 0;
            const uint8_t b = bottom ? 255 : 0;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            // The fourth byte is not zero, so a copy that took it for a colour would show up in
            // the thumbnail's pixels.
            p[3] = 7;
        }
    }
    return true;
}

TEST_F(MainMenuTest, ThumbnailShrinksTheCaptureTopRowFirstInBlueGreenRed)
{
    // Ten bytes more than needed, filled with 0xAA, to show whether anything is written past the
    // end.
    std::vector<uint8_t> thumb(CQorMainMenu::kThumbBytes + 10, 0xAA);
    int32_t w = 0, h = 0, bpp = 0;
    // nothing to read: no thumbnail
    EXPECT_EQ(mMenu->GetSaveGameThumbnail(thumb.data(), CQorMainMenu::kThumbBytes, &w, &h, &bpp), -1);

    GetQorSceneCapture().read = ReadQuarters;
    // The return value is the number of bytes written: 250 x 166 x 3 = 124,500. The size and bytes
    // per pixel come back through the pointers.
    ASSERT_EQ(mMenu->GetSaveGameThumbnail(thumb.data(), static_cast<int32_t>(thumb.size()), &w, &h, &bpp),
              124500);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(h, 166);
    EXPECT_EQ(bpp, 3);
    EXPECT_TRUE(mMenu->IsCaptured());
    // Reads a pixel from rows of 250 x 3 bytes without padding, in stored order, so red appears as
    // {0, 0, 255}.
    auto pixel = [&](int32_t x, int32_t y)
    {
        const uint8_t* p = &thumb[static_cast<size_t>((y * 250 + x) * 3)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The sample points lie well inside each quarter, away from the edges where shrinking may
    // blend two colours. A picture upside down or mirrored would swap them.
    EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 255})) << "top left red";
    EXPECT_EQ(pixel(240, 10), (std::vector<int>{0, 255, 0})) << "top right green";
    EXPECT_EQ(pixel(10, 160), (std::vector<int>{255, 0, 0})) << "bottom left blue";
    EXPECT_EQ(pixel(240, 160), (std::vector<int>{255, 255, 255})) << "bottom right white";
    EXPECT_EQ(thumb[124500], 0xAA) << "nothing written past the thumbnail";
    // the save-game writer's hook: the same picture, only at the thumbnail's size
    std::vector<uint8_t> saved(CQorMainMenu::kThumbBytes, 0);
    ASSERT_TRUE(GetSaveGameHooks().captureThumbnail);
    // A width of 200 is refused, not scaled to.
    EXPECT_FALSE(GetSaveGameHooks().captureThumbnail(saved.data(), 200, 166));
    EXPECT_TRUE(GetSaveGameHooks().captureThumbnail(saved.data(), 250, 166));
    // The range covers kThumbBytes only; the ten guard bytes of thumb are not part of the picture.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), thumb.begin()));

    // a buffer too short and a capture smaller than the thumbnail
    EXPECT_EQ(mMenu->GetSaveGameThumbnail(thumb.data(), 124499, &w, &h, &bpp), -1);
    // 200 x 100 is below 250 x 166 in both directions, and the capture is only ever shrunk, so the
    // answer is -1.
    GetQorSceneCapture().read = [](std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)
    {
        width = 200;
        height = 100;
        bgrx.assign(200 * 100 * 4, 0x40);
        return true;
    };
    // The earlier capture is kept and would be used again; it has to be dropped before the new
    // reader is asked.
    mMenu->InvalidateCapture();
    EXPECT_EQ(mMenu->GetSaveGameThumbnail(thumb.data(), static_cast<int32_t>(thumb.size()), &w, &h, &bpp),
              -1);
    // a failing read leaves no capture
    GetQorSceneCapture().read = [](std::vector<uint8_t>&, int32_t&, int32_t&) { return false; };
    mMenu->InvalidateCapture();
    // Called directly, so the flag shows the result of this read and not of a thumbnail request.
    mMenu->CaptureScreen();
    EXPECT_FALSE(mMenu->IsCaptured());
}

// ---------------------------------------------------------------- end

TEST_F(FrontEnd, EndScreenEndsTheProgramOnAPressOnly)
{
    CQorEndScreen screen;
    screen.Open();
    ASSERT_TRUE(QORInterface::IsAttached(&screen)) << ConsoleText();
    auto* picture = dynamic_cast<UIElement*>(screen.FindById(BLString("clickedyclick")));
    ASSERT_NE(picture, nullptr);
    UIManager::GetInstance()->SendEvent(UIReleaseEvent(picture, kUIButtonLeft));
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventDoubleClick, picture));
    EXPECT_EQ(mQuits, 0);
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, picture));
    EXPECT_EQ(mQuits, 1);
    // The screen is a local object and has to leave the interface before the scope ends.
    screen.Detach();
}

} // namespace
} // namespace guitest
