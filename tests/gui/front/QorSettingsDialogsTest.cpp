// The modifications menu with its list, the microphone calibration dialog
// with a scripted recorder and key, and the download page, each on its
// shipped layout and made by the GUI root as in the program.

#include "FrontEndFixture.h"

#include "game/scene/EModManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorDownload.h"
#include "gui/front/QorModList.h"
#include "gui/front/QorModListElement.h"
#include "gui/front/QorModsMenu.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorOptionsMenu.h"
#include "gui/front/QorVoiceMenu.h"
#include "input/InputManager.h"
#include "input/MouseCursor.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "ui/GuiFrame.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

// The program's version (the application registers it in the program).
ConsoleVar t_verMajor("k7_ver_major", 2);
// A modification's version is compared with these two variables. They live as long as the test
// program, so SetUp restores 2.0 for each test.
ConsoleVar t_verMinor("k7_ver_minor", 0);

using vxtest::Narrow;

// Shared ground for the three groups of tests below: the main menu with its dialogs, a notice
// owned by the fixture, and a frame counter in place of rendering. Derived fixtures call this
// SetUp first and this TearDown after detaching their own dialog, because the dialogs they point
// to come from the main menu.
class SettingsDialogsTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // One test lowers the major number to 0, and without this the following tests would find
        // the sample modification incompatible.
        t_verMajor.SetInt(2);
        t_verMinor.SetInt(0);
        // A requested frame is counted and not drawn. The function holds this fixture's address,
        // which is why TearDown puts default services back.
        GetQorAppServices().renderFrameNow = [this] { ++mFrames; };
        // With the fixture's own notice registered, a test can see whether a question was asked
        // and press its buttons.
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &mNotice);
        ASSERT_TRUE(QORInterface::CreateMainMenu());
    }
    void TearDown() override
    {
        // The dialogs go first, then the notice is detached if a test left it open. It is
        // unregistered last, before the fixture that contains it is destroyed.
        QORInterface::DestroyMainMenu();
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
        GetQorAppServices() = QorAppServices();
        FrontEndTest::TearDown();
    }
    static bool Send(const UIEvent& event) { return UIManager::GetInstance()->SendEvent(event); }
    // A left button release stands for a click. The ASSERT leaves just this helper: a null source
    // is recorded as a failure and nothing is sent, but the calling test runs on.
    static void Release(UIBase* source)
    {
        ASSERT_NE(source, nullptr);
        Send(UIReleaseEvent(source, kUIButtonLeft));
    }

    CQorNotice mNotice;
    int32_t mFrames = 0;
};

// ---------------------------------------------------------------- mods

class ModsMenuTest : public SettingsDialogsTest
{
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        // the repository's sample modification (it asks for 1.0 and has
        // neither an icon nor a key)
        EModManager::Create();
        EModManager::GetInstance()->Initialize();
        // Entry 0 is the game without a modification and entry 1 the sample. The tests use these
        // indices directly, so another count stops here.
        ASSERT_EQ(EModManager::GetInstance()->GetCount(), 2);
        // The pointer is borrowed: the dialog registered with the interface is the same object
        // that GetQorModsMenu returns.
        mMenu = dynamic_cast<CQorModsMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kModsMenu));
        ASSERT_EQ(mMenu, &GetQorModsMenu());
    }
    void TearDown() override
    {
        // The menu is taken off the screen before the manager whose modifications it lists is
        // destroyed, and before the base fixture destroys the main menu.
        if (QORInterface::IsAttached(mMenu))
            mMenu->Detach();
        // The chosen modification is a global variable that the confirming test sets to
        // "samplemod". Left set, it would break the tests that expect it to be empty.
        k7_mod.SetWideText(u"");
        EModManager::Destroy();
        SettingsDialogsTest::TearDown();
    }
    // Kept out of SetUp so that a test can change the program's version before the rows are bound.
    void Open()
    {
        mMenu->ShowInstantly();
        ASSERT_TRUE(QORInterface::IsAttached(mMenu)) << ConsoleText();
        ASSERT_NE(mMenu->GetList(), nullptr);
        Frame();
    }
    // One frame: the list binds its rows when drawn, the menu follows the
    // selection in its update.
    void Frame()
    {
        mMenu->GetList()->UpdateSlider(0);
        mMenu->Update();
    }
    // Gives null if the row is missing or of another type, so a test should check the result
    // before relying on it.
    UIQorModListElement* Row(int32_t row)
    {
        return dynamic_cast<UIQorModListElement*>(mMenu->GetList()->GetRow(row));
    }

    CQorModsMenu* mMenu = nullptr;
};

// Both numbers must be no greater than the program's. 1.5 is an older version than 2.0, yet it is
// refused because its minor 5 exceeds 0; 1.0 passes on both counts.
TEST_F(ModsMenuTest, EachVersionNumberIsComparedOnItsOwn)
{
    struct Case
    {
        int32_t major;
        int32_t minor;
        bool compatible;
    };
    // the program is 2.0
    const Case cases[] = {{1, 5, false}, {2, 0, true}, {1, 0, true}, {2, 1, false}, {3, 0, false}};
    for (const Case& c : cases)
    {
        EModEntry mod;
        mod.mMajor = c.major;
        mod.mMinor = c.minor;
        EXPECT_EQ(UIQorModList::IsCompatible(mod), c.compatible) << c.major << "." << c.minor;
    }
}

TEST_F(ModsMenuTest, RowsShowTheModsAndTheSelectionShowsItsDetails)
{
    Open();
    UIQorModList* list = mMenu->GetList();
    EXPECT_EQ(list->GetItemCount(), 2);
    // no selection: no details, OK disabled
    EXPECT_TRUE(mMenu->GetAuthorText()->IsSleeping());
    EXPECT_TRUE(mMenu->GetCommentText()->IsSleeping());
    EXPECT_TRUE(mMenu->GetOkButton()->IsDisabled());

    UIQorModListElement* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Narrow(row->GetNameNormal()->GetText()), "Sample Modification");
    // the second row's name stands a row below the first's, not clipped
    // away under it
    UIRenderState first;
    UIRenderState second;
    Row(0)->GetNameNormal()->GetRenderState(first);
    row->GetNameNormal()->GetRenderState(second);
    float x0 = 0, y0 = 0, w0 = 0, h0 = 0, x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    first.GetScreenRect(x0, y0, w0, h0);
    second.GetScreenRect(x1, y1, w1, h1);
    // Rows stand 80 apart on the shipped layout. A name clipped by its row would have a smaller
    // height than the first one, hence the comparison of h1 with h0.
    EXPECT_EQ(y1 - y0, 80.0f);
    EXPECT_GT(h1, 0.0f);
    EXPECT_EQ(h1, h0);
    // the sample modification's own icon, from its folder
    ASSERT_NE(row->GetIcon()->GetBitmap(), nullptr);
    EXPECT_EQ(Narrow(row->GetIcon()->GetBitmap()->GetName()), "base:../mods/samplemod/k7mod.dds");

    // the row's button selects it
    Send(UIKindEvent(kUIEventPress, row->GetSelectButton()));
    // The press changes the list's selection at once. The author, the comment and the OK button
    // follow in the menu's Update, so Frame has to run before they are checked.
    EXPECT_EQ(list->GetSelection(), 1);
    Frame();
    EXPECT_FALSE(mMenu->GetAuthorText()->IsSleeping());
    // "%s: %s" with the label's text (the tables are not loaded here: the id)
    EXPECT_EQ(Narrow(mMenu->GetAuthorText()->GetText()), "ID_MOD_INFO_AUTHOR: Vantorix team");
    EXPECT_EQ(Narrow(mMenu->GetCommentText()->GetText()), "A modification that changes nothing.");
    EXPECT_FALSE(mMenu->GetOkButton()->IsDisabled());
    // the selected compatible row in the selected style
    EXPECT_TRUE(row->GetNameNormal()->IsSleeping());
    // A row has two name texts of which one sleeps at a time: the normal one gives way to the
    // selected one, together with its background.
    EXPECT_FALSE(row->GetNameSelected()->IsSleeping());
    EXPECT_FALSE(row->GetSelectedBackground()->IsSleeping());
}

TEST_F(ModsMenuTest, AnIncompatibleModCanBeNeitherPickedNorConfirmed)
{
    // the program 0.0 against the sample's 1.0
    t_verMajor.SetInt(0);
    // The version was lowered before this call, so the row is bound as incompatible from the
    // start: the sample's major 1 is greater than 0.
    Open();
    UIQorModListElement* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetSelectButton()->IsDisabled());
    // Selecting through the list gets past the disabled row button, so the menu has to refuse on
    // its own by keeping OK disabled.
    mMenu->GetList()->SetSelection(1);
    Frame();
    EXPECT_TRUE(mMenu->GetOkButton()->IsDisabled());
    // Even as the list's selection, the row keeps its normal style.
    EXPECT_FALSE(row->GetNameNormal()->IsSleeping());
    EXPECT_TRUE(row->GetNameSelected()->IsSleeping());
    // a double click does nothing: no question, no switch
    Send(UIKindEvent(kUIEventDoubleClick, row->GetSelectButton()));
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());
}

// Entry 0 has nothing to be checked, so OK closes the menu without a question and k7_mod stays
// empty.
TEST_F(ModsMenuTest, TheGameWithoutAModificationPassesTheCheckAndCloses)
{
    Open();
    mMenu->GetList()->SetSelection(0);
    Frame();
    Release(mMenu->GetOkButton());
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());
    // the list was rebuilt
    EXPECT_EQ(EModManager::GetInstance()->GetCount(), 2);
}

TEST_F(ModsMenuTest, AFailedCheckAsksAndOnlyItsOwnAnswerSwitches)
{
    Open();
    mMenu->GetList()->SetSelection(1);
    Frame();
    // no key made on this machine: the question
    Release(mMenu->GetOkButton());
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_MOD_CHECK_FAILED");
    // The menu's question names no owner. Further down, a question that does name the menu as its
    // owner switches nothing, so ownership is not what makes an answer count.
    EXPECT_EQ(mNotice.GetOwner(), nullptr);
    // Cancel closes the question alone: the menu stays open and no modification is set.
    Release(mNotice.GetCancelButton());
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());

    // another dialog's question answered OK switches nothing
    UINonModalDialog* other = mMenu;
    // Row 1 is still selected and compatible here, so a menu that acted on any OK would switch
    // now. The different question is all that holds it back.
    mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), true, other, BLWString());
    Release(mNotice.GetOkButton());
    EXPECT_TRUE(k7_mod.GetWideText().IsEmpty());
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));

    // the menu's own question answered OK activates the mod and closes
    Send(UIKindEvent(kUIEventDoubleClick, Row(1)->GetSelectButton()));
    // A double click on the row goes through the same check as the OK button and ends at the same
    // question.
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    Release(mNotice.GetOkButton());
    // The variable receives the modification's folder name and not its title, "Sample
    // Modification".
    EXPECT_EQ(Narrow(k7_mod.GetWideText()), "samplemod");
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
}

TEST_F(ModsMenuTest, TheWheelScrollsOnlyOverTheList)
{
    Open();
    UIQorModList* list = mMenu->GetList();
    UIBase* beside = mMenu->FindById(BLString("textComment"));
    ASSERT_NE(beside, nullptr);
    // The list takes a wheel event when the element under the mouse is the list itself or
    // something inside it, such as a row's button. An element beside it, or none at all, leaves
    // the event to others.
    struct Case
    {
        int32_t kind;
        UIBase* over;
        bool taken;
    };
    const Case cases[] = {
        {kUIEventGame1000, list, true},
        {kUIEventGame1001, Row(0)->GetSelectButton(), true},
        {kUIEventGame1001, beside, false},
        {kUIEventGame1000, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list->OnEvent(UIWheelEvent(c.kind, 1.0f, c.over)), c.taken) << c.kind;
    // a value of 0 is taken as well, and scrolls nothing
    EXPECT_TRUE(list->OnEvent(UIWheelEvent(kUIEventGame1001, 0.0f, list)));
    // Two entries give the list nowhere to go: the wheel events taken above have not moved it
    // either.
    EXPECT_EQ(list->GetFirstVisible(), 0);
}

// ---------------------------------------------------------------- voice

class VoiceMenuTest : public SettingsDialogsTest
{
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        mMenu = dynamic_cast<CQorVoiceMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kVoiceMenu));
        ASSERT_EQ(mMenu, &GetQorVoiceMenu());
        // The scripted recorder replaces microphone, key and sound. It writes its calls to mLog,
        // so a test can check their order as well as their number.
        QorVoiceRecorder recorder;
        recorder.isSpaceDown = [this] { return mSpace; };
        recorder.prepare = [this] { mLog.push_back("prepare"); };
        // Runs to its end inside the menu's Update. A key change during the recording can't come
        // from the test body, so it is made here, after the last level, from mSpaceAfterRecording.
        recorder.record = [this](int32_t seconds, const std::function<void(float)>& progress)
        {
            mLog.push_back("record " + std::to_string(seconds));
            for (float level : mLevels)
                progress(level);
            mSpace = mSpaceAfterRecording;
        };
        recorder.playBeep = [this](const BLWString& url) { mLog.push_back("beep " + Narrow(url)); };
        mMenu->SetRecorder(recorder);
        mMenu->ShowInstantly();
        ASSERT_TRUE(QORInterface::IsAttached(mMenu)) << ConsoleText();
    }
    void TearDown() override
    {
        if (QORInterface::IsAttached(mMenu))
            mMenu->Detach();
        SettingsDialogsTest::TearDown();
    }
    // Compares the text's id, which doesn't depend on a loaded string table.
    std::string TextId() { return Narrow(mMenu->GetText()->GetTextId()); }
    bool Shown(const char* id) { return !mMenu->GetButton(id)->IsSleeping(); }
    // Leads from the introduction to the step just before the recording, which takes place in the
    // next Update. It must be called in the introduction, where the start button is shown. Its
    // ASSERTs leave this helper and not the test.
    void Start()
    {
        Release(mMenu->GetButton("btnStart"));
        ASSERT_EQ(mMenu->GetStep(), CQorVoiceMenu::kReady);
        // The menu asks for the key's state in Update, so setting the flag has no effect until the
        // next call.
        mSpace = true;
        mMenu->Update();
        ASSERT_EQ(mMenu->GetStep(), CQorVoiceMenu::kSpacePressed);
        EXPECT_EQ(TextId(), "ID_VOICE_CALIBRATE3");
    }

    CQorVoiceMenu* mMenu = nullptr;
    bool mSpace = false;
    // State of the space bar when the recording ends: false lets the same Update finish, true
    // makes the menu wait in kRecorded.
    bool mSpaceAfterRecording = false;
    std::vector<float> mLevels = {0.1f, 0.2f};
    std::vector<std::string> mLog;
};

TEST_F(VoiceMenuTest, ReleasingTheSpaceBarEarlyFinishesRightAfterTheRecording)
{
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kIntroduction);
    EXPECT_FALSE(Shown("btnOk"));
    EXPECT_FALSE(Shown("btnYes"));
    // nothing happens in step 1 until space is down
    Release(mMenu->GetButton("btnStart"));
    EXPECT_EQ(TextId(), "ID_VOICE_CALIBRATE2");
    EXPECT_FALSE(Shown("btnStart"));
    mMenu->Update();
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kReady);
    // In this step cancel goes one step back and keeps the dialog open; from the introduction it
    // leaves for the options menu.
    Release(mMenu->GetButton("btnCancel"));
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kIntroduction);

    Start();
    // One Update covers the whole recording. The bar is up when record returns, so the step goes
    // from kSpacePressed to kFinished without stopping at kRecorded.
    mMenu->Update();
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kFinished);
    // The first beep comes before the recorder is prepared and the second after the recording has
    // ended. The menu asks for 5 seconds.
    const std::vector<std::string> expected = {"beep mod:Audio/FX/misc/spacebeep.wav", "prepare", "record 5",
                                               "beep mod:Audio/FX/misc/spacebeep.wav"};
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(TextId(), "ID_VOICE_CALIBRATE_RESTART");
    EXPECT_TRUE(Shown("btnYes"));
    EXPECT_TRUE(Shown("btnNo"));
    EXPECT_FALSE(Shown("btnCancel"));
    // the bar shows the last level reported
    EXPECT_FLOAT_EQ(mMenu->GetShownLevel(), 0.2f);
    EXPECT_FLOAT_EQ(mMenu->GetBar()->GetWidth(), 0.2f * mMenu->GetBarFullWidth());
    // yes starts again
    Release(mMenu->GetButton("btnYes"));
    // Yes skips the introduction and waits for the space bar again, with the bar emptied of the
    // last level.
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kReady);
    EXPECT_FLOAT_EQ(mMenu->GetBar()->GetWidth(), 0.0f);
}

TEST_F(VoiceMenuTest, HoldingTheSpaceBarWaitsUntilItIsReleased)
{
    mSpaceAfterRecording = true;
    Start();
    mMenu->Update();
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kRecorded);
    // A second Update with the key still down changes nothing: the wait ends with the release and
    // not after a number of frames.
    mMenu->Update();
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kRecorded);
    mSpace = false;
    mMenu->Update();
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kFinished);
    // "no" leaves for the options menu
    Release(mMenu->GetButton("btnNo"));
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(QORInterface::IsAttached(QORInterface::GetFrontDialog(QorFront::kOptionsMenu)));
}

TEST_F(VoiceMenuTest, CancelInTheIntroductionLeavesForTheOptionsMenu)
{
    Release(mMenu->GetButton("btnCancel"));
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(QORInterface::IsAttached(QORInterface::GetFrontDialog(QorFront::kOptionsMenu)));
    EXPECT_EQ(mMenu->GetStep(), CQorVoiceMenu::kIntroduction);
}

// Small changes are dropped, but the full bar is not. From 0.5 to 0.505 the bar stays at 0.5,
// while from 0.995 to 1.0, just as small a step, it fills. Values outside 0 to 1 are clamped
// first: 1.7 shows 1.0 and -0.2 shows 0.0.
TEST_F(VoiceMenuTest, SetLevelDrawsOnlyVisibleChanges)
{
    const float full = mMenu->GetBarFullWidth();
    ASSERT_GT(full, 0.0f);
    struct Case
    {
        float before;
        float level;
        float shown;
    };
    const Case cases[] = {{0.0f, 0.004f, 0.0f},
                          {0.995f, 1.0f, 1.0f},
                          {0.3f, 1.7f, 1.0f},
                          {0.5f, -0.2f, 0.0f},
                          {0.5f, 0.505f, 0.5f}};
    for (const Case& c : cases)
    {
        // Brings the bar to the case's starting point. Each start is either far from the level
        // shown before or equal to it, so it isn't dropped as too small.
        mMenu->SetLevel(c.before);
        mMenu->SetLevel(c.level);
        EXPECT_FLOAT_EQ(mMenu->GetShownLevel(), c.shown) << c.before << " " << c.level;
        EXPECT_FLOAT_EQ(mMenu->GetBar()->GetWidth(), c.shown * full) << c.level;
        // The bar itself may shrink to width 0, but its image keeps a width of at least 1.
        EXPECT_FLOAT_EQ(mMenu->GetBar()->GetImageWidth(), std::max(c.shown * full, 1.0f)) << c.level;
    }
    // closed: nothing
    mMenu->Detach();
    mMenu->SetLevel(0.7f);
    // The last case left 0.5 on the bar, so 0.7 would be a visible change. It is ignored because
    // the menu is detached.
    EXPECT_NE(mMenu->GetShownLevel(), 0.7f);
}

// ---------------------------------------------------------------- download

class DownloadPageTest : public SettingsDialogsTest
{
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        mPage = dynamic_cast<CQorDownload*>(QORInterface::GetFrontDialog(QorFront::kDownload));
        ASSERT_NE(mPage, nullptr);
        // a mouse for the system cursor, which the GUI manager's new start
        // takes
        ASSERT_TRUE(InitInput());
        // The manager makes its cursor in Start, so the variable has to be set before the restart.
        // The cast below shows that the system cursor was chosen.
        ui_hardwarecursor.SetBool(true);
        UIManager::GetInstance()->Stop();
        UIManager::GetInstance()->Start();
        mCursor = dynamic_cast<HardwareMouseCursor*>(UIManager::GetInstance()->GetCursor());
        ASSERT_NE(mCursor, nullptr);
        // The cursor is made visible first; otherwise the page's hiding it could not be told from
        // its having been hidden before.
        mCursor->Show();
        ASSERT_TRUE(mCursor->IsVisible());
    }
    void TearDown() override
    {
        // Input goes last, the reverse of SetUp: the cursor was made while the mouse existed.
        SettingsDialogsTest::TearDown();
        DestroyInput();
    }

    CQorDownload* mPage = nullptr;
    HardwareMouseCursor* mCursor = nullptr;
};

TEST_F(DownloadPageTest, ProgressDrawsVisibleStepsAndTheFullBarAlways)
{
    // before the page is made nothing happens
    mPage->SetProgress(0.5f, false);
    EXPECT_EQ(mFrames, 0);
    EXPECT_FALSE(mPage->IsCreated());

    mPage->ShowInstantly();
    ASSERT_TRUE(mPage->IsCreated()) << ConsoleText();
    // held and hidden while the page is open
    EXPECT_FALSE(mCursor->IsVisible());
    EXPECT_TRUE(mCursor->IsLocked());
    // the picture centred, the page's box over the whole virtual screen
    auto* picture = dynamic_cast<UIElement*>(mPage->FindById(BLString("bmpBackground")));
    auto* box = dynamic_cast<UIElement*>(mPage->FindById(BLString("downloadpage")));
    ASSERT_NE(picture, nullptr);
    // The id belongs to a box inside the page, not to the page object. This is the element whose
    // size is compared with the virtual screen.
    ASSERT_NE(box, mPage);
    // The place on the screen is the sum of position and offset, so the test checks the sum and
    // leaves open how the page divides it.
    EXPECT_FLOAT_EQ(picture->GetOwnState().GetX() + picture->GetOwnState().GetOffsetX(),
                    (1024.0f - picture->GetWidth()) * 0.5f);
    EXPECT_FLOAT_EQ(picture->GetOwnState().GetY() + picture->GetOwnState().GetOffsetY(),
                    (768.0f - picture->GetHeight()) * 0.5f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 768.0f);
    mPage->SetBriefingText("ID_STATIC_PATCH");
    EXPECT_EQ(Narrow(mPage->GetBriefing()->GetTextId()), "ID_STATIC_PATCH");
    const float full = mPage->GetBarFullWidth();
    ASSERT_GT(full, 0.0f);
    EXPECT_FLOAT_EQ(mPage->GetShownProgress(), 0.0f);

    struct Case
    {
        float progress;
        float shown;
        // Total of frames since the test began, not the number for this case.
        int32_t frames;
    };
    // 0.005 is too small a step and asks for no frame. 1.0 is just 0.005 above 0.995 but is drawn,
    // because it completes the bar, and the same 1.0 again asks for a fourth frame.
    const Case cases[] = {
        {0.005f, 0.0f, 0}, {0.5f, 0.5f, 1}, {0.995f, 0.995f, 2}, {1.0f, 1.0f, 3}, {1.0f, 1.0f, 4}};
    for (const Case& c : cases)
    {
        mPage->SetProgress(c.progress, false);
        EXPECT_FLOAT_EQ(mPage->GetShownProgress(), c.shown) << c.progress;
        EXPECT_FLOAT_EQ(mPage->GetBar()->GetWidth(), c.shown * full) << c.progress;
        EXPECT_EQ(mFrames, c.frames) << c.progress;
    }
    // asked not to render: the bar moves without a frame
    mPage->SetProgress(0.25f, true);
    // The value falls from 1.0 to 0.25 and is shown, so progress may go backwards.
    EXPECT_FLOAT_EQ(mPage->GetBar()->GetWidth(), 0.25f * full);
    EXPECT_EQ(mFrames, 4);

    // shown again: the bar is empty
    mPage->Show();
    EXPECT_FLOAT_EQ(mPage->GetShownProgress(), 0.0f);
    EXPECT_FLOAT_EQ(mPage->GetBar()->GetWidth(), 0.0f);

    // Closing gives the cursor back, visible and unlocked, and returns the page to the state
    // before it was made, in which SetProgress does nothing.
    mPage->Detach();
    EXPECT_TRUE(mCursor->IsVisible());
    EXPECT_FALSE(mCursor->IsLocked());
    EXPECT_FALSE(mPage->IsCreated());
    mPage->SetProgress(0.7f, false);
    EXPECT_EQ(mFrames, 4);
}

} // namespace
} // namespace guitest
