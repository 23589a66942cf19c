// The save-game list and the front end's load and save menu over save files
// in the test's own save folder: the order, the texts, save mode's new entry
// and its slot, a modification's folder, the limit of 20 save games, the
// rows, the preview and the menu's delete and double-click load.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/EArchive.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorLoadSaveMenu.h"
#include "gui/front/QorLoadingSavegame.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSaveGameList.h"
#include "platform/kit/KitTexture.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Describes one save file for Write. Tests fill it by position, so the order of the fields is part
// of its use: {Slot(1), 12, 0, "twelve", 119} sets the play time last and leaves the picture off.
// New fields belong at the end.
struct SaveFile
{
    std::string name;
    int32_t hour = 12;
    int32_t minute = 0;
    std::string comment = "game";
    int32_t playSeconds = 0;
    bool picture = false;
};

class SaveGameListTest : public CampaignScreensTest
{
protected:
    // The lists and the menu go before the base fixture takes the GUI down. The modification's
    // name is a global setting, so it is emptied here or later tests would look in the wrong save
    // folder.
    void TearDown() override
    {
        mLists.clear();
        if (QORInterface::IsAttached(&GetQorLoadSaveMenu()))
            GetQorLoadSaveMenu().Detach();
        k7_mod.SetWideText(u"");
        CampaignScreensTest::TearDown();
    }

    // A save file as the game's writer lays out its header (folder "" is
    // the save folder's root).
    static void Write(const SaveFile& file, const std::string& folder = "")
    {
        SaveGameHeader header;
        header.version = SaveGameHeader::kVersion;
        // The date is fixed and the time comes from the test, so the order of the list does not
        // depend on when the files were written. Built from local time, it gives the same shown
        // hour in any time zone.
        header.creationTime = LocalTimeToFileTime(2026, 3, 5, file.hour, file.minute, 0, 0);
        header.playSeconds = file.playSeconds;
        SaveGameEntry::SetTitle(header, BLWString(file.comment.c_str()));
        if (file.picture)
        {
            // A picture of 250 x 166 pixels with three bytes each, 124500 bytes in all. Each pixel
            // is 10, 20, 30, which the preview test looks for again.
            header.thumbWidth = 250;
            header.thumbHeight = 166;
            header.thumbBytesPerPixel = 3;
            for (size_t i = 0; i < header.thumbnail.size(); ++i)
                header.thumbnail[i] = static_cast<uint8_t>(i % 3 == 0 ? 10 : i % 3 == 1 ? 20 : 30);
        }
        const std::vector<uint8_t> bytes = header.ToBytes();
        const std::string path = "save:" + (folder.empty() ? "" : folder + "/") + file.name;
        // The folder has to exist before the archive is created in it. With folder "Rescue" the
        // path becomes "save:Rescue/savegame00.vsg".
        if (!folder.empty())
            BLFileSystem::GetInstance()->CreateDirectory(BLWString(("save:" + folder).c_str()));
        EArchive archive;
        ASSERT_TRUE(archive.Create(BLWString(path.c_str()).GetText(), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), 1));
        // One integer stands in for the body. That is enough for listing, which reads the header,
        // but loading such a file fails in its body, as the double-click test expects.
        ASSERT_TRUE(archive.WriteInt(1) > 0);
        ASSERT_TRUE(archive.Close());
    }
    static void WriteJunk(const std::string& name)
    {
        BLFile* file =
            BLFileSystem::GetInstance()->Open(BLWString(("save:" + name).c_str()), BLFM_WRITE, false, 0);
        ASSERT_NE(file, nullptr);
        // The 15 bytes are the text without its terminator, so the file holds no valid header.
        file->Write("not a save game", 15);
        BLFileSystem::GetInstance()->Close(file);
    }
    // Gives the same two-digit names as the list's own slots, so Slot(7) is "savegame07.vsg".
    // Files with these names count as taken slots.
    static std::string Slot(int32_t n)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "savegame%02d.vsg", n);
        return name;
    }

    // The list of the opened front-end menu.
    UIQorSaveGameList& OpenMenu()
    {
        // The list is filled while the menu opens, so tests write their files before calling this.
        // The frames let the slide-in end.
        CQorLoadSaveMenu& menu = GetQorLoadSaveMenu();
        menu.ShowInstantly();
        Frames(menu, 0.8f);
        // An expectation, because gtest's fatal asserts cannot be used in a function that returns
        // a value.
        EXPECT_NE(menu.GetList(), nullptr) << ConsoleText();
        return *menu.GetList();
    }
    // A small list of two rows without date and time texts.
    UIQorSaveGameList& MakeList()
    {
        // The layout has no date, time or edit elements, so it also shows that a row binds without
        // them. The list stays empty until the test calls Reload.
        const BLXmlElement& xml = Parse(
            R"(<QorSaveGameList id="l" width="400" height="100" elementHeight="40" numDisplayElements="2" canselect="true">
      <element id="r" width="400" height="40">
        <StaticText id="textNameNormal" width="100" height="20" font="base:/Fonts/arial_10" text=""/>
        <StaticText id="textNameSelected" width="100" height="20" font="base:/Fonts/arial_10" text=""/>
        <StaticText id="textNumberNormal" width="100" height="20" font="base:/Fonts/arial_10" text=""/>
        <StaticText id="textNumberSelected" width="100" height="20" font="base:/Fonts/arial_10" text=""/>
        <Button id="btnSelect" width="400" height="40"/>
      </element><prev id="p" width="10" height="10"/><next id="n" width="10" height="10"/></QorSaveGameList>)");
        // The list is held by pointer, so the returned reference stays valid when the vector grows
        // with the next call.
        mLists.push_back(std::make_unique<UIQorSaveGameList>());
        EXPECT_TRUE(mLists.back()->LoadFromElement(xml)) << ConsoleText();
        return *mLists.back();
    }
    std::vector<std::unique_ptr<UIQorSaveGameList>> mLists;

    // A click on the row showing the item, then the list's refresh of its
    // rows as its drawing does it.
    static UIQorSaveGameListElement* Select(UIQorSaveGameList& list, int32_t item)
    {
        // Rows are matched by the item they show, not by their position. An item that is scrolled
        // out of view has no row and fails here.
        UIQorSaveGameListElement* found = nullptr;
        for (int32_t row = 0; row < list.GetDisplayCount(); ++row)
        {
            auto* element = dynamic_cast<UIQorSaveGameListElement*>(list.GetRow(row));
            if (element != nullptr && element->GetItemIndex() == item)
                found = element;
        }
        EXPECT_NE(found, nullptr) << item;
        if (found == nullptr)
            return nullptr;
        EXPECT_TRUE(found->OnEvent(UIKindEvent(kUIEventPress, found->GetSelectButton())));
        EXPECT_EQ(list.GetSelection(), item);
        // Selecting changes the list's state; this refresh lets the rows follow it, so that
        // callers can read the selected row's texts.
        list.UpdateSlider(0);
        return found;
    }

    // Collects the titles in list order, so one comparison checks the content, the order and the
    // count.
    std::vector<std::string> Comments(const UIQorSaveGameList& list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            out.push_back(Narrow(list.EntryAt(i)->GetTitle()));
        return out;
    }
};

TEST_F(SaveGameListTest, ListsNewestFirstWithTheHeaderTexts)
{
    // Neither the order of writing nor the slot names match the expected order, so the list can
    // only pass by sorting on the header's time.
    Write({Slot(0), 10, 0, "ten", 0});
    Write({Slot(1), 12, 0, "twelve", 119});
    Write({Slot(2), 11, 5, "eleven", 3600});
    WriteJunk("broken.vsg");
    UIQorSaveGameList& list = OpenMenu();
    EXPECT_EQ(Comments(list), (std::vector<std::string>{"twelve", "eleven", "ten"}));
    EXPECT_EQ(Narrow(list.EntryAt(0)->mTimeText), "12:00");
    EXPECT_EQ(Narrow(list.EntryAt(1)->mTimeText), "11:05");
    EXPECT_EQ(Narrow(list.EntryAt(0)->mDateText), "5.3.2026");
    // Minutes are cut, not rounded: 119 seconds are 1 min. They are not turned into hours either,
    // so 3600 seconds are 60 min.
    EXPECT_EQ(Narrow(list.EntryAt(0)->mPlayTimeText), "1 min");
    EXPECT_EQ(Narrow(list.EntryAt(1)->mPlayTimeText), "60 min");
    // the rows number them 1, 2, 3 in that order
    for (int32_t row = 0; row < 3; ++row)
    {
        auto* element = dynamic_cast<UIQorSaveGameListElement*>(list.GetRow(row));
        ASSERT_NE(element, nullptr);
        // The number is the row's place in the list and has nothing to do with the slot: "ten"
        // lies in savegame00.vsg and is shown as 3.
        EXPECT_EQ(Narrow(element->GetTextNumber(false)->GetText()), std::to_string(row + 1));
        EXPECT_EQ(Narrow(element->GetTextNameNormal()->GetText()), Comments(list)[static_cast<size_t>(row)]);
    }
}

TEST_F(SaveGameListTest, FilesThatAreNoSaveGamesAreLeftOutAndSaidOnThePage)
{
    Write({Slot(0), 10, 0, "good", 0});
    {
        CQorLoadSaveMenu& menu = GetQorLoadSaveMenu();
        OpenMenu();
        auto* damaged = dynamic_cast<UIElement*>(menu.FindById(BLString("textDamaged")));
        ASSERT_NE(damaged, nullptr);
        EXPECT_TRUE(damaged->IsSleeping()) << "nothing to say";
        // Detached so that the next OpenMenu reads the folder again and meets the two bad files.
        menu.Detach();
    }

    WriteJunk("broken.vsg");
    // a named pipe under a save name: reading it would wait for a writer
    const std::string folder = Narrow(BLFileSystem::GetInstance()->GetRealPath(BLWString(u"save:")));
    // mkfifo is a system call and needs the real path, since it does not know the "save:" prefix.
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(::mkfifo((folder + "/pipe.vsg").c_str(), 0600), 0);
    UIQorSaveGameList& list = OpenMenu();
    EXPECT_EQ(Comments(list), (std::vector<std::string>{"good"}));
    // The text file and the pipe. They are counted but get no row.
    EXPECT_EQ(list.GetUnreadableCount(), 2);
    auto* damaged = dynamic_cast<UIStaticText*>(GetQorLoadSaveMenu().FindById(BLString("textDamaged")));
    ASSERT_NE(damaged, nullptr);
    EXPECT_FALSE(damaged->IsSleeping());
    // Looks for the count alone, so the wording around it may change.
    EXPECT_NE(Narrow(damaged->GetText()).find(" 2"), std::string::npos) << Narrow(damaged->GetText());
}

TEST_F(SaveGameListTest, SaveModeOffersTheFirstFreeSlotOfTheListedFolder)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> slots;
        const char* mod;
        const char* expectedPath;
    };
    // The new entry takes the lowest free number, so with 00 and 02 present it fills the gap at
    // 01. With a modification set, its own folder is searched, and slot 00 there leads to 01.
    const Case cases[] = {
        {"empty folder", {}, "", "save:savegame00.vsg"},
        {"01 deleted", {0, 2}, "", "save:savegame01.vsg"},
        {"a modification's folder", {0}, "Rescue", "save:Rescue/savegame01.vsg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before the files are written and the list reloaded, since the list follows this
        // setting to its folder.
        k7_mod.SetWideText(BLWString(c.mod).GetText());
        for (int32_t slot : c.slots)
            Write({Slot(slot), 9, slot}, c.mod);
        UIQorSaveGameList& list = MakeList();
        list.Reload();
        ASSERT_EQ(list.GetItemCount(), static_cast<int32_t>(c.slots.size()));
        list.EnterSaveMode();
        ASSERT_EQ(list.GetItemCount(), static_cast<int32_t>(c.slots.size()) + 1);
        // The new entry is put in front of the saved games and selected, so the existing ones move
        // down by one.
        EXPECT_TRUE(list.EntryAt(0)->mIsNew);
        EXPECT_EQ(list.GetSelection(), 0);
        EXPECT_EQ(Narrow(list.EntryAt(0)->mPath), c.expectedPath);
        EXPECT_EQ(Narrow(list.EntryAt(0)->GetTitle()), "unknown mission");
        list.LeaveSaveMode();
        EXPECT_EQ(list.GetItemCount(), static_cast<int32_t>(c.slots.size()));
        // Leaving removes the new entry, and the selection does not pass to another game.
        EXPECT_EQ(list.GetSelection(), -1);
        // The cases share one save folder, so each removes its files while k7_mod still names the
        // folder they are in.
        for (int32_t slot : c.slots)
            BLFileSystem::GetInstance()->Delete(UIQorSaveGameList::SlotPath(slot), false);
    }
}

// Two separate limits are tried. In the first half all slot names are free and the count of 20
// alone blocks the new entry. In the second half 18 games are listed, but no slot name is left.
TEST_F(SaveGameListTest, NoNewEntryWithTwentyGamesOrNoFreeSlot)
{
    // 20 listed games
    for (int32_t i = 0; i < 20; ++i)
        Write({"other" + std::to_string(i) + ".vsg", 8, i});
    UIQorSaveGameList& full = MakeList();
    full.Reload();
    full.EnterSaveMode();
    EXPECT_EQ(full.GetItemCount(), 20);
    EXPECT_FALSE(full.EntryAt(0)->mIsNew);
    EXPECT_EQ(full.GetSelection(), -1);
    for (int32_t i = 0; i < 20; ++i)
        BLFileSystem::GetInstance()->Delete(BLWString(("save:other" + std::to_string(i) + ".vsg").c_str()),
                                            false);

    // all 20 slot names taken, two of them unreadable: 18 listed, no slot
    for (int32_t i = 0; i < 20; ++i)
    {
        // An unreadable file still holds its name. It is not listed, yet its slot is not offered,
        // so a save would not overwrite it.
        if (i == 3 || i == 7)
            WriteJunk(Slot(i));
        else
            Write({Slot(i), 8, i});
    }
    UIQorSaveGameList& slots = MakeList();
    slots.Reload();
    EXPECT_EQ(slots.GetItemCount(), 18);
    EXPECT_EQ(slots.FindFreeSlot(), -1);
    slots.EnterSaveMode();
    EXPECT_EQ(slots.GetItemCount(), 18);
    EXPECT_FALSE(slots.EntryAt(0)->mIsNew);
}

TEST_F(SaveGameListTest, EntryTextsAndThumbnailNames)
{
    SaveGameEntry entry;
    entry.SetCreationTime(LocalTimeToFileTime(2026, 3, 5, 9, 4, 0, 0));
    EXPECT_EQ(Narrow(entry.mTimeText), "09:04");
    // rfind with position 0 tests for a prefix, so this checks the day and month without leading
    // zeros. The time above does have them.
    EXPECT_EQ(Narrow(entry.mDateText).rfind("5.3.", 0), 0u);
    // The comment field keeps its last place, index 255, for the terminator, so 300 characters are
    // cut to 255.
    entry.SetTitle(BLWString(std::string(300, 'x').c_str()));
    EXPECT_EQ(entry.GetTitle().Length(), 255);
    EXPECT_EQ(entry.mHeader.comment[255], u'\0');
    // a damaged comment without its terminator is cut at 255
    entry.mHeader.comment.fill(u'y');
    EXPECT_EQ(entry.GetTitle().Length(), 255);

    for (const auto& [slot, name] : {std::pair{7, "base:Textures/Buffer/savegame07.dds"},
                                     std::pair{12, "base:Textures/Buffer/savegame12.dds"}})
    {
        SaveGameThumbnail thumbnail(slot);
        EXPECT_EQ(Narrow(thumbnail.GetTextureName()), name);
        // The call fills a static buffer shared by all thumbnails, so the result is compared
        // before the next one is made.
        EXPECT_TRUE(thumbnail.GetNarrowName());
        EXPECT_STREQ(SaveGameThumbnail::GetNarrowBuffer(), name);
    }
}

TEST_F(SaveGameListTest, RenamingAnExistingEntryInSaveMode)
{
    Write({Slot(0), 10, 0, "old name"});
    UIQorSaveGameList& list = OpenMenu();
    list.EnterSaveMode();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Save mode put the new entry at 0 and moved the old game to 1. The rows must be refreshed
    // before Select can find item 1 among them.
    list.UpdateSlider(0);
    UIQorSaveGameListElement* selected = Select(list, 1);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(list.GetSelection(), 1);
    Frames(GetQorLoadSaveMenu(), 0.1f);
    // the selected row shows its comment in the edit field
    ASSERT_NE(selected->GetEditName(), nullptr) << ConsoleText();
    EXPECT_FALSE(selected->GetEditName()->IsSleeping());
    EXPECT_EQ(Narrow(selected->GetEditName()->GetText()), "old name");
    // what the field holds reaches the list every frame
    selected->GetEditName()->SetText(BLWString(u"new name"));
    // The frame carries the field's text to the list. Without it CommitName would not yet have the
    // new name.
    Frames(GetQorLoadSaveMenu(), 0.05f);
    EXPECT_TRUE(list.CommitName());
    EXPECT_EQ(Narrow(list.EntryAt(1)->GetTitle()), "new name");
    EXPECT_FALSE(list.EntryAt(1)->mTimeText.Length() == 0);
}

TEST_F(SaveGameListTest, ALayoutWithoutDatesStillBindsItsRows)
{
    Write({Slot(0), 10, 0, "plain"});
    UIQorSaveGameList& list = MakeList();
    list.Reload();
    UIQorSaveGameListElement* row = Select(list, 0);
    ASSERT_NE(row, nullptr);
    // The row has no date element to bind. It must give null here and still fill the name and
    // number texts that the layout does have.
    EXPECT_EQ(row->GetTextDate(true), nullptr);
    ASSERT_NE(row->GetTextNameSelected(), nullptr) << ConsoleText();
    EXPECT_EQ(Narrow(row->GetTextNameSelected()->GetText()), "plain");
    EXPECT_EQ(Narrow(row->GetTextNumber(true)->GetText()), "1");
}

TEST_F(SaveGameListTest, MenuPreviewOncePerSelectionAndGreyWithoutPicture)
{
    // The pictured game is the newer one, so it is item 0 and the plain one is item 1.
    Write({Slot(0), 10, 0, "pictured", 0, true});
    Write({Slot(1), 9, 0, "plain"});
    UIQorSaveGameList& list = OpenMenu();
    CQorLoadSaveMenu& menu = GetQorLoadSaveMenu();
    // nothing selected: load and delete stay disabled
    EXPECT_TRUE(menu.GetButton(CQorLoadSaveMenu::kLoad, false)->IsDisabled());
    EXPECT_TRUE(menu.GetButton(CQorLoadSaveMenu::kDelete, false)->IsDisabled());

    list.SetSelection(0);
    Frames(menu, 0.1f);
    // Kept over the change of selection: the same texture is filled again for the second game,
    // which is why its upload count goes on to 2.
    const auto texture = menu.GetPreview().GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetUploadCount(), 1) << "once per change, not every frame";
    const std::vector<uint8_t>& pixels = texture->GetLevel0();
    // The header's three bytes per pixel become four: 250 * 166 * 4 = 166000. The added fourth
    // byte is 255.
    ASSERT_EQ(pixels.size(), 166000u);
    EXPECT_EQ((std::vector<uint8_t>{pixels[0], pixels[1], pixels[2], pixels[3]}),
              (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_FALSE(menu.GetButton(CQorLoadSaveMenu::kLoad, false)->IsDisabled());

    list.SetSelection(1);
    Frames(menu, 0.1f);
    EXPECT_EQ(texture->GetUploadCount(), 2);
    // A game without a picture gets a plain fill of 64, in the fourth byte too, so the former
    // picture does not stay.
    EXPECT_EQ(texture->GetLevel0()[0], 64);
    EXPECT_EQ(texture->GetLevel0()[3], 64);

    // the device's release drops the preview; the next change makes it anew
    kit::GetDeviceCallbacks().onReleaseResources.TriggerCallbacks();
    EXPECT_EQ(menu.GetPreview().GetTexture(), nullptr);
    Frames(menu, 0.05f);
    EXPECT_NE(menu.GetPreview().GetTexture(), nullptr);
}

TEST_F(SaveGameListTest, MenuDeleteAsksAndCancelChangesNothing)
{
    Write({Slot(0), 10, 0, "keep"});
    Write({Slot(1), 11, 0, "drop"});
    UIQorSaveGameList& list = OpenMenu();
    CQorLoadSaveMenu& menu = GetQorLoadSaveMenu();
    // "drop" is the newer game and therefore item 0, though its file is savegame01.vsg.
    list.SetSelection(0);
    Frames(menu, 0.05f);

    Release(menu.GetButton(CQorLoadSaveMenu::kDelete, true));
    EXPECT_TRUE(mNotice.IsQuestion());
    EXPECT_TRUE(mNotice.IsBlocking());
    EXPECT_EQ(mNotice.GetOwner(), &menu);
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_LOADSAVE_REALLYDELETE");
    Release(mNotice.GetCancelButton());
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(BLFileSystem::GetInstance()->Exists(BLWString(u"save:savegame01.vsg"), false));

    // Cancel kept the selection, so the same entry can be deleted without choosing it again. The
    // other button of the pair is used this time.
    Release(menu.GetButton(CQorLoadSaveMenu::kDelete, false));
    Release(mNotice.GetOkButton());
    EXPECT_EQ(Comments(list), (std::vector<std::string>{"keep"}));
    EXPECT_FALSE(BLFileSystem::GetInstance()->Exists(BLWString(u"save:savegame01.vsg"), false));
}

TEST_F(SaveGameListTest, MenuBackReturnsToTheCampaignMenuAndADoubleClickLoads)
{
    Write({Slot(0), 10, 0, "only"});
    UIQorSaveGameList& list = OpenMenu();
    CQorLoadSaveMenu& menu = GetQorLoadSaveMenu();
    // Escape
    ASSERT_TRUE(GetInputHooks().frontEndBack());
    Frames(menu, 0.8f);
    EXPECT_FALSE(QORInterface::IsAttached(&menu));
    EXPECT_TRUE(QORInterface::IsAttached(&GetQorCampaignMenu()));
    // The campaign menu is taken down so that the load menu can be opened again by itself.
    GetQorCampaignMenu().Detach();

    UIQorSaveGameList& again = OpenMenu();
    (void)list;
    again.SetSelection(0);
    Frames(menu, 0.05f);
    auto* row = dynamic_cast<UIQorSaveGameListElement*>(again.GetRow(0));
    ASSERT_NE(row, nullptr);
    // The event names the row's select button as its source and goes through the UI manager, so it
    // passes from the row to the list and the menu.
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventDoubleClick, row->GetSelectButton()));
    // The double click starts the slide-out first; the game is read when that has ended, which is
    // why more frames follow.
    EXPECT_TRUE(menu.IsSlideOutRunning());
    Frames(menu, 0.8f);
    // the menus closed and the game was read: a file of a header alone
    // fails in its body
    EXPECT_FALSE(QORInterface::IsAttached(&menu));
    EXPECT_FALSE(QORInterface::IsAttached(mMainMenu));
    EXPECT_NE(ConsoleText().find("Serialization failed"), std::string::npos) << ConsoleText();
}

TEST_F(SaveGameListTest, TheWriterShowsAndClosesTheMainMenusNotice)
{
    // The writer reaches the notice through hooks and passes a text id. It is a plain message with
    // no owner, so no dialog waits for an answer and the writer closes it itself.
    GetSaveGameHooks().showSaveNotice("ID_GAME_IS_SAVED");
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_GAME_IS_SAVED");
    EXPECT_FALSE(mNotice.IsQuestion());
    EXPECT_EQ(mNotice.GetOwner(), nullptr);
    GetSaveGameHooks().closeSaveNotice();
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
}

TEST_F(SaveGameListTest, LoadingSavegameDialogShowsItsTwoTexts)
{
    CQorLoadingSavegame& dialog = GetQorLoadingSavegame();
    EXPECT_EQ(QORInterface::GetGlobalDialog(QorGlobal::kLoadingSavegame), &dialog);
    dialog.ShowInstantly();
    // The text elements are bound when the dialog is shown and released by Detach, so the name and
    // time are set between the two.
    ASSERT_NE(dialog.GetNameText(), nullptr) << ConsoleText();
    dialog.SetName(BLWString(u"Mission 3"));
    dialog.SetCreationTime(BLWString(u"5.3.2026 09:04"));
    EXPECT_EQ(Narrow(dialog.GetNameText()->GetText()), "Mission 3");
    EXPECT_EQ(Narrow(dialog.GetCreationTimeText()->GetText()), "5.3.2026 09:04");
    dialog.Detach();
    EXPECT_EQ(dialog.GetNameText(), nullptr);
}

} // namespace
} // namespace guitest
