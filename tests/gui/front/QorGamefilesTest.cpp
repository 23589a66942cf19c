// The in-game load and save dialog and the in-game menu, made by the GUI
// root's in-game set over the test's own save folder and driven by clicks:
// saving into the new entry and onto an existing one with and without the
// overwrite question, deleting in save mode, Cancel; the menu in a network
// game, after the mission's end, in the tutorial and during a result.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/missions/EMissionSandbox.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuInGame.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorPauseMenuHooks.h"
#include "gui/front/QorSaveGameList.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "platform/kit/KitTexture.h"
#include "support/NarrowText.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"

#include <string>
#include <tuple>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// A page whose Create succeeds without loading a layout. The in-game set gets it for kPage, so the
// dialogs under test can be made without the contents of a real page.
class EmptyPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

// A null element, or one that is not a UISelectable, counts as disabled.
// EXPECT_FALSE(Disabled(...)) therefore also proves that the button exists and can be selected,
// while EXPECT_TRUE also holds when the id finds nothing.
bool Disabled(UIElement* element)
{
    auto* selectable = dynamic_cast<UISelectable*>(element);
    return selectable == nullptr || selectable->IsDisabled();
}

class InGameSaveTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        // First the maker of each in-game dialog is replaced by one that makes nothing, then the
        // few dialogs wanted here are put back. A null maker means the set's own one, which is why
        // kGamefiles yields a real CQorGamefiles below. All of this has to happen before
        // CreateIngameInterface, which uses the makers.
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), [] { return nullptr; });
        QORInterface::SetIngameMaker(QorIngame::kPage, [] { return new EmptyPage(); });
        QORInterface::SetIngameMaker(QorIngame::kGamefiles, nullptr);
        if (WithPausePage())
            QORInterface::SetIngameMaker(QorIngame::kPausePage, nullptr);
        ASSERT_TRUE(QORInterface::CreateIngameInterface()) << ConsoleText();
        mFiles = dynamic_cast<CQorGamefiles*>(QORInterface::GetIngameDialog(QorIngame::kGamefiles));
        ASSERT_NE(mFiles, nullptr);
        // loaded when it first opens
        EXPECT_FALSE(QORInterface::IsAttached(mFiles));
        mMenu = dynamic_cast<CQorMainMenuInGame*>(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame));
        ASSERT_NE(mMenu, nullptr);
        // The fixture keeps only a raw pointer and never deletes the mission, as the game takes it
        // over in SetMission. Number 3 matters later: the restart test expects it back as the
        // pending load index.
        mMission = new EMissionSandbox();
        mMission->SetMissionNumber(3);
        QOR::Game::GetInstance()->SetMission(mMission);
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has ended SetUp early, so the menu may still be null
        // here. It is a front dialog and not one of the in-game set, so destroying that set is not
        // relied on to take it off the screen.
        if (mMenu != nullptr && QORInterface::IsAttached(mMenu))
            mMenu->Detach();
        QORInterface::DestroyIngameInterface();
        // The makers are static state of QORInterface and outlive this fixture. Without the reset
        // the next test would build its in-game set from the empty makers.
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), nullptr);
        CampaignScreensTest::TearDown();
    }

    // SetUp asks this to decide whether the real pause page is made. The call comes from SetUp and
    // not from a constructor, so the override of a derived fixture takes effect.
    virtual bool WithPausePage() const { return false; }

    // Writes a small save file for the slot: a header with the title, then a single integer as its
    // body. The day is the same for all files, so the hour alone orders them, and the list shows
    // the latest first: hour 11 stands above hour 10. The hour must stay within 0 to 23. A failed
    // ASSERT leaves only this helper, not the test that called it.
    static void Write(int32_t slot, int32_t hour, const char* comment)
    {
        SaveGameHeader header;
        header.version = SaveGameHeader::kVersion;
        header.creationTime = LocalTimeToFileTime(2026, 3, 5, hour, 0, 0, 0);
        SaveGameEntry::SetTitle(header, BLWString(comment));
        const std::vector<uint8_t> bytes = header.ToBytes();
        EArchive archive;
        ASSERT_TRUE(archive.Create(UIQorSaveGameList::SlotPath(slot).GetText(), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), 1));
        ASSERT_TRUE(archive.WriteInt(1) > 0);
        ASSERT_TRUE(archive.Close());
    }
    // The menu opened and a button of it clicked.
    void ClickInMenu(const char* id)
    {
        // A menu that is already open is not opened again. The picture test depends on this,
        // because it opens the menu itself and changes the screen before it clicks.
        if (!QORInterface::IsAttached(mMenu))
            mMenu->ShowInstantly();
        Frames(*mMenu, 0.05f);
        ASSERT_NE(mMenu->GetButton(id), nullptr) << id << ConsoleText();
        Release(mMenu->GetButton(id));
        // The dialog has no list to rely on until it first opens, and the tests dereference
        // GetList() right after this call, so a failed load is reported here together with the
        // console text.
        if (std::string(id) == "savegames" || std::string(id) == "loadgames")
        {
            ASSERT_NE(mFiles->GetList(), nullptr) << ConsoleText();
        }
    }
    // An attached dialog can be asleep and then is not on the screen, so both states are checked.
    bool FilesShown() const { return QORInterface::IsAttached(mFiles) && !mFiles->IsSleeping(); }
    // Saving the sandbox mission fails in these tests, and the console's error line is the
    // evidence that a save was tried and which slot it chose. The console keeps its text, so a
    // test that looks for the same path twice must call mConsole.Forget() in between.
    bool SaveAttempted(const std::string& path) const
    {
        return ConsoleText().find("Serialization to '" + path + "' failed") != std::string::npos;
    }

    CQorGamefiles* mFiles = nullptr;
    CQorMainMenuInGame* mMenu = nullptr;
    EMissionSandbox* mMission = nullptr;
};

// Slot 0 is taken, so the list holds the new entry at index 0 and "older" at index 1, and the new
// entry gets the first free slot, savegame01. The typed comment has to reach the entry's title,
// and no question may appear on the way.
TEST_F(InGameSaveTest, SavingIntoTheNewEntryAsksNothingAndTakesTheTypedComment)
{
    Write(0, 10, "older");
    ClickInMenu("savegames");
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    ASSERT_TRUE(FilesShown());
    // The menu has closed by now, yet the game must not run on behind the save dialog. The pause
    // ends only when the dialog itself goes, as the last check shows.
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    EXPECT_EQ(Narrow(mFiles->GetHeader()->GetTextId()), "ID_SAVE_LOADSAVE");
    UIQorSaveGameList& list = *mFiles->GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(list.EntryAt(0)->mIsNew);
    Frames(*mFiles, 0.05f);
    EXPECT_TRUE(Disabled(mFiles->GetButton("delete"))) << "the new entry cannot be deleted";
    EXPECT_FALSE(Disabled(mFiles->GetButton("save")));

    list.GetEditName().mText = BLWString(u"before the bridge");
    Release(mFiles->GetButton("save"));
    // The notice is shared by the dialogs and may still hold an earlier question, so it counts
    // only while it is attached.
    EXPECT_FALSE(mNotice.IsQuestion() && QORInterface::IsAttached(&mNotice));
    EXPECT_TRUE(SaveAttempted("save:savegame01.vsg")) << ConsoleText();
    EXPECT_EQ(Narrow(list.EntryAt(0)->GetTitle()), "before the bridge");
    EXPECT_FALSE(FilesShown());
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
}

// The screen as the grab reads it: the game's scene until the in-game
// menu has been drawn over it, the menu's dark panel from then on.
struct ShownScreen
{
    bool menuDrawn = false;
    // Counts the grabs, so that the test can tell a new picture from a kept one.
    int32_t reads = 0;
};

void FillScreen(std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height, const ShownScreen& screen)
{
    width = 320;
    height = 200;
    // Four bytes for each pixel, 320 * 200 * 4 = 256000 in all. The loop sets three of them and
    // the fourth stays 0.
    bgrx.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < bgrx.size(); i += 4)
    {
        // blue, green, red: the scene green-brown, the menu near black
        bgrx[i + 0] = screen.menuDrawn ? 20 : 40;
        bgrx[i + 1] = screen.menuDrawn ? 20 : 150;
        bgrx[i + 2] = screen.menuDrawn ? 24 : 90;
    }
}

// The picture has to be taken while the menu opens, before it is drawn. The fake screen turns dark
// right after ShowInstantly, so a grab made at the click on the save button or during the save
// would hold 20, 20, 24 instead of the scene's 40, 150, 90.
TEST_F(InGameSaveTest, TheSavesPictureIsTheGameBehindTheMenu)
{
    ShownScreen screen;
    GetQorSceneCapture().read = [&screen](std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)
    {
        ++screen.reads;
        FillScreen(bgrx, width, height, screen);
        return true;
    };
    const auto isScene = [](const uint8_t* thumb)
    {
        // The thumbnail has three bytes for each pixel where the grab has four, hence the step of
        // 3. The screen has one colour throughout, so scaling it down to the thumbnail does not
        // disturb the comparison.
        for (size_t i = 0; i < static_cast<size_t>(CQorMainMenu::kThumbBytes); i += 3)
            if (thumb[i] != 40 || thumb[i + 1] != 150 || thumb[i + 2] != 90)
                return false;
        return true;
    };
    for (const bool screenshots : {true, false})
    {
        SCOPED_TRACE(screenshots ? "with screenshots" : "without screenshots");
        k7_make_screenshot.SetBool(screenshots);
        // Each pass starts with the plain scene and no reads, so the count of 0 without the
        // setting is not mixed up with the grabs of the first pass.
        screen = ShownScreen();
        // Escape over the running game, the menu drawn, then its save button
        mMenu->ShowInstantly();
        ASSERT_TRUE(QORInterface::IsAttached(mMenu));
        screen.menuDrawn = true;
        ClickInMenu("savegames");
        ASSERT_TRUE(FilesShown());
        UIQorSaveGameList& list = *mFiles->GetList();
        ASSERT_GE(list.GetItemCount(), 1);
        const SaveGameEntry& entry = *list.EntryAt(0);
        ASSERT_TRUE(entry.mIsNew);
        if (!screenshots)
        {
            EXPECT_EQ(screen.reads, 0) << "no grab without the setting";
            EXPECT_NE(entry.mHeader.thumbWidth, 250);
            Release(mFiles->GetButton("back"));
            continue;
        }
        // the dialog's preview and what the writer puts into the file
        EXPECT_EQ(entry.mHeader.thumbWidth, 250);
        EXPECT_TRUE(isScene(entry.mHeader.thumbnail.data())) << "the preview shows the game";
        std::vector<uint8_t> written(CQorMainMenu::kThumbBytes, 0);
        // A grab made now would show the dark menu. Scene colours in this buffer prove that the
        // writer hands out the picture kept since the menu opened.
        ASSERT_EQ(mMainMenu->GetSaveGameThumbnail(written.data(), CQorMainMenu::kThumbBytes, nullptr, nullptr,
                                                  nullptr),
                  CQorMainMenu::kThumbBytes);
        EXPECT_TRUE(isScene(written.data())) << "the save's thumbnail shows the game";
        Release(mFiles->GetButton("save"));
        EXPECT_TRUE(SaveAttempted("save:savegame00.vsg")) << ConsoleText();
        EXPECT_FALSE(FilesShown());

        // the game runs on: a later save takes a new picture of it
        QOR::Game* game = QOR::Game::GetInstance();
        // No simulation runs here, so the tick is moved by hand to make the next request belong to
        // a later moment of the game. It must read the screen once more instead of handing out the
        // kept picture.
        game->SetTick(game->GetTick() + 1);
        const int32_t reads = screen.reads;
        screen.menuDrawn = false;
        ASSERT_EQ(mMainMenu->GetSaveGameThumbnail(written.data(), CQorMainMenu::kThumbBytes, nullptr, nullptr,
                                                  nullptr),
                  CQorMainMenu::kThumbBytes);
        EXPECT_EQ(screen.reads, reads + 1);
    }
    k7_make_screenshot.SetBool(true);
    // The hook holds a reference to the local screen object and must be gone before that object
    // is.
    GetQorSceneCapture().read = nullptr;
}

// The question is asked only if its text is in the string table. With the text, Save opens the
// notice and nothing is written until OK; without it, the same click saves at once.
TEST_F(InGameSaveTest, OverwritingAsksOnlyWhenTheStringTableHasTheQuestion)
{
    Write(0, 10, "existing");
    for (const bool withQuestion : {true, false})
    {
        SCOPED_TRACE(withQuestion ? "with the question" : "without the question");
        // The table is global, so it is emptied at the start of each pass. Otherwise the second
        // pass would still find the question loaded by the first.
        StringsMetaList::GetInstance()->Clear();
        if (withQuestion)
        {
            ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")))
                << ConsoleText();
        }
        // The first pass leaves the error line for savegame00 in the console, and that line would
        // satisfy the check of the second pass without any save.
        mConsole.Forget();
        ClickInMenu("savegames");
        UIQorSaveGameList& list = *mFiles->GetList();
        // Index 0 is the new entry, so the existing game in slot 0 stands at index 1. The frames
        // after the selection give the dialog an update in which to set its buttons.
        list.SetSelection(1);
        Frames(*mFiles, 0.05f);
        EXPECT_FALSE(Disabled(mFiles->GetButton("delete")));
        Release(mFiles->GetButton("save"));
        if (withQuestion)
        {
            ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
            EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_LOADSAVE_REALLYOVERWRITE");
            EXPECT_EQ(mNotice.GetOwner(), mFiles);
            EXPECT_FALSE(SaveAttempted("save:savegame00.vsg"));
            // Cancel shows the dialog again and writes nothing
            Release(mNotice.GetCancelButton());
            EXPECT_TRUE(FilesShown());
            EXPECT_FALSE(SaveAttempted("save:savegame00.vsg"));
            Release(mFiles->GetButton("save"));
            Release(mNotice.GetOkButton());
        }
        EXPECT_TRUE(SaveAttempted("save:savegame00.vsg")) << ConsoleText();
        EXPECT_FALSE(FilesShown());
    }
}

// With 20 files no slot is free and the list has no new entry. The hour equals the slot number, so
// slot 19 is the latest and stands at index 0.
TEST_F(InGameSaveTest, WithTwentyGamesTheFirstIsOverwrittenOnlyAfterTheQuestion)
{
    for (int32_t slot = 0; slot < 20; ++slot)
        Write(slot, slot, "full");
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    ClickInMenu("savegames");
    UIQorSaveGameList& list = *mFiles->GetList();
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_FALSE(list.EntryAt(0)->mIsNew);
    list.SetSelection(0);
    Frames(*mFiles, 0.05f);
    // Delete stays disabled at index 0 in save mode even though this entry is a real game and not
    // the new one.
    EXPECT_TRUE(Disabled(mFiles->GetButton("delete")));
    Release(mFiles->GetButton("save"));
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_LOADSAVE_REALLYOVERWRITE");
    EXPECT_FALSE(SaveAttempted("save:savegame19.vsg"));
}

// Slots 0 and 1 are taken, so the new entry first points to savegame02. Below it come "second"
// from 11 o'clock and "first" from 10 o'clock, which makes index 2 the file savegame00. Once that
// is deleted, the list is filled again in save mode and the new entry moves to the lowest free
// slot, 00.
TEST_F(InGameSaveTest, DeletingInSaveModeOffersTheFreedSlot)
{
    Write(0, 10, "first");
    Write(1, 11, "second");
    ClickInMenu("savegames");
    UIQorSaveGameList& list = *mFiles->GetList();
    ASSERT_EQ(Narrow(list.EntryAt(0)->mPath), "save:savegame02.vsg");
    list.SetSelection(2);
    Frames(*mFiles, 0.05f);
    Release(mFiles->GetButton("delete"));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_LOADSAVE_REALLYDELETE");
    Release(mNotice.GetOkButton());
    EXPECT_FALSE(BLFileSystem::GetInstance()->Exists(BLWString(u"save:savegame00.vsg"), false));
    ASSERT_TRUE(list.IsSaveMode());
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Narrow(list.EntryAt(0)->mPath), "save:savegame00.vsg");
    EXPECT_EQ(Narrow(list.EntryAt(1)->GetTitle()), "second");
}

// In load mode there is no new entry, so index 0 is the saved game itself. Nothing is selected at
// first: the load button is disabled and the date is empty until the selection is set.
TEST_F(InGameSaveTest, LoadingShowsTheLoadButtonAndBackResumes)
{
    Write(0, 10, "only");
    // Escape opens the menu
    GetInputHooks().openInGameMenu();
    ASSERT_TRUE(QORInterface::IsAttached(mMenu));
    ClickInMenu("loadgames");
    ASSERT_TRUE(FilesShown());
    EXPECT_TRUE(GetInputHooks().isSaveFilesDialogShown());
    EXPECT_FALSE(mFiles->GetButton("load")->IsSleeping());
    EXPECT_TRUE(mFiles->GetButton("save")->IsSleeping());
    EXPECT_EQ(Narrow(mFiles->GetHeader()->GetTextId()), "ID_LOAD_SAVEGAME");
    Frames(*mFiles, 0.05f);
    EXPECT_TRUE(Disabled(mFiles->GetButton("load")));
    EXPECT_EQ(Narrow(mFiles->GetDateText()->GetText()), "");
    mFiles->GetList()->SetSelection(0);
    Frames(*mFiles, 0.05f);
    EXPECT_FALSE(Disabled(mFiles->GetButton("load")));
    EXPECT_EQ(Narrow(mFiles->GetDateText()->GetText()), "5.3.2026");
    EXPECT_EQ(Narrow(mFiles->GetTimeText()->GetText()), "10:00");
    // the picture of a header without one is grey, uploaded once
    ASSERT_NE(mFiles->GetPreview().GetTexture(), nullptr);
    EXPECT_EQ(mFiles->GetPreview().GetTexture()->GetUploadCount(), 1);
    EXPECT_EQ(mFiles->GetPreview().GetTexture()->GetLevel0()[0], 64);
    // Escape is back
    GetInputHooks().slideOutSaveFilesDialog();
    EXPECT_FALSE(FilesShown());
    EXPECT_FALSE(GetInputHooks().isSaveFilesDialogShown());
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
}

TEST_F(InGameSaveTest, TheTrainingsFirstStartFlagHoldsNotTheInGameMenu)
{
    // the HUD's state holder, which the program makes at start-up
    struct Made
    {
        // The destructor removes the interface even when an ASSERT leaves the test early, and it
        // does so before TearDown runs.
        ~Made() { QORInterface::Destroy(); }
    } made;
    QORInterface* gui = QORInterface::Create();
    ASSERT_NE(gui, nullptr);
    // the training's whole run keeps the flag up: Escape still brings its
    // menu, with the training's own buttons
    gui->SetFirstStart(true);
    mMission->SetMissionNumber(CQorMainMenuInGame::kTutorialMission);
    GetInputHooks().openInGameMenu();
    ASSERT_TRUE(QORInterface::IsAttached(mMenu));
    EXPECT_FALSE(mMenu->GetButton("tut_continue")->IsSleeping());
    EXPECT_TRUE(mMenu->GetButton("savegames")->IsSleeping());
    // a second Escape closes it again
    GetInputHooks().openInGameMenu();
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    // the navigator's department requests stay held
    EXPECT_TRUE(CQorNavigator::AreHotkeysHeld());
    gui->SetFirstStart(false);
    EXPECT_FALSE(CQorNavigator::AreHotkeysHeld());
}

// The menu is detached and shown again for the second state, because the game type and the
// mission's result are taken into account when it opens. A network game must run on, so there the
// menu does not pause it.
TEST_F(InGameSaveTest, MenuStatesByGameAndMission)
{
    // a network game: no pause, only back and quit usable
    QOR::Game::GetInstance()->SetGameType(1);
    mMenu->ShowInstantly();
    Frames(*mMenu, 0.05f);
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
    for (const char* id : {"loadgames", "savegames", "menu", "restart"})
        EXPECT_TRUE(Disabled(mMenu->GetButton(id))) << id;
    EXPECT_FALSE(Disabled(mMenu->GetButton("back2game")));
    EXPECT_FALSE(Disabled(mMenu->GetButton("quit")));
    mMenu->Detach();

    // a finished mission: back disabled, Escape asks to quit
    QOR::Game::GetInstance()->SetGameType(0);
    mMission->SetWon();
    mMenu->ShowInstantly();
    Frames(*mMenu, 0.05f);
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    EXPECT_TRUE(Disabled(mMenu->GetButton("back2game")));
    // After the mission's end there is no game to go back to, so Close asks whether to quit and
    // leaves the menu attached.
    mMenu->Close();
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_REALLY_QUIT");
    // the question takes every click: no button behind goes on under it
    EXPECT_TRUE(mNotice.IsBlocking());
    // Cancel leaves the menu open and shown
    Release(mNotice.GetCancelButton());
    EXPECT_TRUE(QORInterface::IsAttached(mMenu));
    EXPECT_FALSE(mMenu->IsSleeping());
}

// The panel's height depends on the mission: 164 units for the training, 340 for others such as
// mission 1. The gap below the lowest button must be between 18 and 40 units, so in the 340 panel
// the quit button has to end 300 to 322 units below the panel's top.
TEST_F(InGameSaveTest, TheTrainingsPanelEndsBelowItsThreeButtonsAndStaysCentred)
{
    // an element's rectangle in GUI units
    const auto rectOf =
        [](CQorMainMenuInGame& menu, const char* id, float& x, float& y, float& width, float& height)
    {
        UIRenderState state;
        dynamic_cast<UIElement*>(menu.FindById(BLString(id)))->GetRenderState(state);
        state.GetScreenRect(x, y, width, height);
    };
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // The first row names std::tuple and so fixes the element type; the plain braces of the second
    // row are converted to it.
    for (const auto& [mission, panelHeight, lowest] :
         {std::tuple{CQorMainMenuInGame::kTutorialMission, 164.0f, "tut_cancel"}, {1, 340.0f, "quit"}})
    {
        SCOPED_TRACE(mission);
        mMission->SetMissionNumber(mission);
        mMenu->ShowInstantly();
        rectOf(*mMenu, "mainmenuingame", x, y, width, height);
        EXPECT_FLOAT_EQ(height, panelHeight);
        EXPECT_FLOAT_EQ(y, (UIRenderState::kVirtualHeight - panelHeight) / 2.0f);
        float px = 0.0f, py = 0.0f, pw = 0.0f, ph = 0.0f;
        rectOf(*mMenu, "bmpMainMenuInGame", px, py, pw, ph);
        EXPECT_FLOAT_EQ(ph, panelHeight) << "the picture follows the panel";
        float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
        rectOf(*mMenu, lowest, bx, by, bw, bh);
        EXPECT_LE(by + bh + 18.0f, y + height) << "the lowest button lies inside the panel";
        EXPECT_GE(by + bh + 40.0f, y + height) << "no empty room below the lowest button";
        mMenu->Detach();
    }
}

// Cancel asks first and then ends the game, which drops its mission, so the second half needs a
// new sandbox mission before the menu can be used again. Skip asks nothing and only records the
// load: the index 1 is pending and no mission is loaded here.
TEST_F(InGameSaveTest, TutorialCancelGoesToTheMainMenuAndSkipStartsMissionOne)
{
    mMission->SetMissionNumber(CQorMainMenuInGame::kTutorialMission);
    mMenu->ShowInstantly();
    EXPECT_TRUE(mMenu->GetButton("back2game")->IsSleeping());
    EXPECT_FALSE(mMenu->GetButton("tut_cancel")->IsSleeping());
    Release(mMenu->GetButton("tut_cancel"));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_REALLY_QUIT");
    // The menu remembers which button raised the question, since several of them share the one
    // notice.
    EXPECT_EQ(mMenu->GetPendingNoticeButton(), mMenu->GetButton("tut_cancel"));
    Release(mNotice.GetOkButton());
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_EQ(QOR::Game::GetInstance()->GetMission(), nullptr) << "the game ended";
    EXPECT_TRUE(QORInterface::IsAttached(mMainMenu));

    mMainMenu->Detach();
    mMission = new EMissionSandbox();
    mMission->SetMissionNumber(CQorMainMenuInGame::kTutorialMission);
    QOR::Game::GetInstance()->SetMission(mMission);
    ClickInMenu("tut_skip");
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_EQ(QOR::Game::GetInstance()->GetPendingLoadIndex(), 1u);
}

// A restart only records the pending load of the current mission's number, 3 from SetUp. The
// second AskRestart must not add another question: a single OK settles it.
TEST_F(InGameSaveTest, RestartAndEndMissionAskFirst)
{
    ClickInMenu("restart");
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_RESTART_MISSION");
    EXPECT_FALSE(mNotice.IsBlocking());
    // asked once while the notice is up
    mMenu->AskRestart();
    Release(mNotice.GetOkButton());
    EXPECT_TRUE(mMenu->IsSleeping());
    EXPECT_EQ(QOR::Game::GetInstance()->GetPendingLoadIndex(), 3u) << "the same mission again";
    // After OK the menu is asleep but still attached, and ClickInMenu does not show an attached
    // menu again. Detaching it makes the next click open it afresh.
    mMenu->Detach();

    ClickInMenu("menu");
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_QUIT_MISSION");
    Release(mNotice.GetCancelButton());
    EXPECT_NE(QOR::Game::GetInstance()->GetMission(), nullptr);
    Release(mMenu->GetButton("menu"));
    Release(mNotice.GetOkButton());
    EXPECT_EQ(QOR::Game::GetInstance()->GetMission(), nullptr);
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(QORInterface::IsAttached(mMainMenu));
}

// A notice registered as the mission's success dialog is enough to keep the menu shut, and the
// refused opening must not leave the game paused.
TEST_F(InGameSaveTest, NothingOpensDuringAResultDialog)
{
    CQorNotice result;
    QORInterface::SetGlobalDialog(QorGlobal::kMissionSucceeded, &result);
    result.ShowQuestion(BLWString(u"ID_OK"), false, nullptr, BLWString());
    mMenu->ShowInstantly();
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
    result.Detach();
    // The global table holds a raw pointer to the local notice, so the entry is cleared before the
    // notice goes out of scope.
    QORInterface::SetGlobalDialog(QorGlobal::kMissionSucceeded, nullptr);
}

// The menu puts a shown instruction to sleep and wakes it when it closes. It may wake only a line
// that is still wanted: one hidden before the menu opened must not come back, whether it ends up
// asleep or detached.
TEST_F(InGameSaveTest, ATutorialInstructionWaitsBehindTheMenu)
{
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    instruction.ShowText(BLWString(u"ID_TUTORIAL_WELCOME"));
    ASSERT_TRUE(instruction.IsPending());
    mMenu->ShowInstantly();
    EXPECT_TRUE(instruction.IsSleeping());
    Release(mMenu->GetButton("back2game"));
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_FALSE(instruction.IsSleeping());
    // a line the scripts took away stays away
    instruction.HideInstruction();
    mMenu->ShowInstantly();
    mMenu->Detach();
    EXPECT_TRUE(instruction.IsSleeping() || !instruction.IsAttached());
}

// The in-game set with its pause page: the save dialog pauses the game
// behind the page in menu mode, and the page keeps the game paused when the
// menu closes over it.
class InGameSavePausePageTest : public InGameSaveTest
{
protected:
    bool WithPausePage() const override { return true; }

    // Returns null unless the page exists and is attached, so the first test checks the result
    // before it uses the page.
    CQorPausePage* Page() const
    {
        CQorPausePage* page = CQorPausePage::GetInstance();
        return page != nullptr && QORInterface::IsAttached(page) ? page : nullptr;
    }
};

// The page is attached from the start but asleep, so being attached does not mean being visible.
// The save dialog wakes it in menu mode, where it covers the game without its pause text and
// ignores presses, and Back hides it and resumes the game.
TEST_F(InGameSavePausePageTest, TheDialogShowsThePageInMenuModeAndBackHidesIt)
{
    ASSERT_NE(Page(), nullptr) << ConsoleText();
    EXPECT_TRUE(Page()->IsSleeping());
    EXPECT_FALSE(IsPausePageVisible());
    ClickInMenu("savegames");
    ASSERT_TRUE(FilesShown());
    EXPECT_TRUE(IsPausePageVisible());
    EXPECT_TRUE(Page()->IsMenuMode());
    ASSERT_NE(Page()->GetPauseText(), nullptr);
    EXPECT_TRUE(Page()->GetPauseText()->IsSleeping()) << "no pause text over the dialog";
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    // a click on the page behind the dialog resumes nothing
    Page()->OnEvent(UIKindEvent(kUIEventPress, Page()->GetClickDetector()));
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    EXPECT_TRUE(IsPausePageVisible());

    Release(mFiles->GetButton("back"));
    EXPECT_FALSE(FilesShown());
    EXPECT_FALSE(IsPausePageVisible());
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
}

// Here the game is paused by the page before the menu opens. Closing the menu must leave that
// pause alone, although back2game resumes a game that only the menu had paused; only
// ClosePauseMenu ends it.
TEST_F(InGameSavePausePageTest, ClosingTheMenuOverThePausePageKeepsTheGamePaused)
{
    // the pause key's page
    OpenPauseMenu(true);
    ASSERT_TRUE(IsPausePageVisible());
    EXPECT_FALSE(Page()->IsMenuMode());
    mMenu->ShowInstantly();
    Release(mMenu->GetButton("back2game"));
    EXPECT_FALSE(QORInterface::IsAttached(mMenu));
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    EXPECT_TRUE(IsPausePageVisible());
    ClosePauseMenu();
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
    EXPECT_FALSE(IsPausePageVisible());
}

} // namespace
} // namespace guitest
