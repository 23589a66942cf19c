/*
 * Lists the save files of the current mod and lets the player name a new save. Reload reads the
 * file headers into entries, newest first; the rows draw those entries through SetData, each with
 * its own preview texture. EnterSaveMode puts a new entry in front and selects it, the selected
 * row copies its edit field into the list's edit name on each update, and CommitName moves that
 * text into the entry. LeaveSaveMode removes a new entry that was not committed. The list owns the
 * entries, so row code must not keep pointers to them across a reload.
 */
#include "gui/front/QorSaveGameList.h"

#include "game/scene/EModManager.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FSDevice.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSettings.h"
#include "platform/kit/KitTexture.h"
#include "platform/system/SysLocalTime.h"
#include "render/BitmapManager.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void ShowText(UIStaticText* text, const BLWString& value)
{
    if (text == nullptr)
        return;
    text->SetText(value);
    text->Show();
}

// "folder/name", without a second separator after the device's colon.
BLWString Join(const BLWString& folder, const BLWString& name)
{
    // "save:" and "a.vsg" give "save:a.vsg", while "save:mod" and "a.vsg" give "save:mod/a.vsg".
    const int32_t length = folder.Length();
    if (length > 0 && folder.GetText()[length - 1] == u':')
        return folder + name;
    return folder + u"/" + name;
}

// The stamp is built from local time, so the texts derived from it show the player's wall clock.
uint64_t NowAsFileTime()
{
    const sys::LocalTime now = sys::GetLocalTime();
    return LocalTimeToFileTime(now.year, now.month, now.day, now.hour, now.minute, now.second,
                               now.millisecond);
}

// One buffer shared by all thumbnails: each GetNarrowName that fills it overwrites the name
// before, so a pointer from GetNarrowBuffer shows the latest name only.
char g_narrowName[1024];

} // namespace

// ---------------------------------------------------------------- entries

void SaveGameEntry::SetCreationTime(uint64_t fileTime)
{
    // The header keeps the time even if it cannot be converted; only the two texts are emptied
    // then.
    mHeader.creationTime = fileTime;
    BLCalendarTime time;
    if (!FileTimeToCalendar(fileTime, time))
    {
        mTimeText = BLWString();
        mDateText = BLWString();
        return;
    }
    char text[64];
    // Hour 9 and minute 5 give "09:05"; day and month below are not padded.
    std::snprintf(text, sizeof(text), "%02d:%02d", time.mHour, time.mMinute);
    mTimeText = BLWString(text);
    std::snprintf(text, sizeof(text), "%d.%d.%d", time.mDay, time.mMonth, time.mYear);
    mDateText = BLWString(text);
}

void SaveGameEntry::SetTitleFromGame()
{
    BLWString comment;
    GetDefaultSaveGameComment(comment);
    SetTitle(comment);
}

void SaveGameEntry::SetTitle(SaveGameHeader& header, const BLWString& text)
{
    // Zeroing the whole field first leaves no rest of a longer old title and guarantees a
    // terminator, as at most kCommentUnits - 1 units are copied. Longer titles are cut.
    header.comment.fill(u'\0');
    const char16_t* units = text.GetText();
    const int32_t length = std::min(text.Length(), SaveGameHeader::kCommentUnits - 1);
    for (int32_t i = 0; i < length && units != nullptr; ++i)
        header.comment[static_cast<size_t>(i)] = units[i];
}

BLWString SaveGameEntry::GetTitle() const
{
    std::u16string text;
    // The limit keeps the loop inside the field even when a header read from a file has no
    // terminator.
    for (int32_t i = 0; i < SaveGameHeader::kCommentUnits - 1; ++i)
    {
        const char16_t unit = mHeader.comment[static_cast<size_t>(i)];
        if (unit == u'\0')
            break;
        text.push_back(unit);
    }
    return BLWString(text.c_str());
}

void SaveGameEntry::UpdatePlayTimeText()
{
    char text[32];
    // Whole minutes, rounded down: 119 seconds show as "1 min".
    std::snprintf(text, sizeof(text), "%d min", mHeader.playSeconds / 60);
    mPlayTimeText = BLWString(text);
}

SaveGameThumbnail::SaveGameThumbnail(int32_t slot) : mSlot(slot)
{
    char name[64];
    // The name is a texture name made from the number alone: 3 gives "savegame03.dds". It is not
    // the path of a save file.
    std::snprintf(name, sizeof(name), "base:Textures/Buffer/savegame%02d.dds", slot);
    mTextureName = BLWString(name);
}

bool SaveGameThumbnail::GetNarrowName()
{
    if (mDone == 0)
    {
        const BLString narrow = mTextureName.ToNarrow();
        std::snprintf(g_narrowName, sizeof(g_narrowName), "%s",
                      narrow.GetText() != nullptr ? narrow.GetText() : "");
    }
    return true;
}

const char* SaveGameThumbnail::GetNarrowBuffer()
{
    return g_narrowName;
}

// ---------------------------------------------------------------- preview

std::vector<uint8_t> SaveGamePreview::BuildPixels(const SaveGameHeader* header)
{
    // Starts as a plain grey picture, which is what remains if the header is missing, its size
    // differs from the preview's or its data is too short.
    std::vector<uint8_t> pixels(static_cast<size_t>(kBytes), kGrey);
    if (header == nullptr || header->thumbWidth != kWidth || header->thumbHeight != kHeight ||
        header->thumbnail.size() < static_cast<size_t>(SaveGameHeader::kThumbBytes))
        return pixels;
    const uint8_t* from = header->thumbnail.data();
    uint8_t* to = pixels.data();
    // Widens three bytes per pixel to four with full alpha: pixel 1 is read from bytes 3 to 5 and
    // written to bytes 4 to 7. The channel order is kept.
    for (int32_t i = 0; i < kWidth * kHeight; ++i, from += 3, to += 4)
    {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }
    return pixels;
}

void SaveGamePreview::Show(UIStaticBitmap* element, const SaveGameHeader* header)
{
    // Created on the first show and reused afterwards; later calls only replace the pixels.
    if (!mTexture)
        mTexture = kit::GetTextureManager().CreateTexture(mName, kWidth, kHeight, kit::TextureFormat::Bgra8);
    if (!mTexture)
        return;
    const std::vector<uint8_t> pixels = BuildPixels(header);
    mTexture->UpdateLevel0(pixels.data(), kWidth * 4);
    if (element == nullptr)
        return;
    // An element that already holds this bitmap needs no change, because the bitmap was made from
    // the texture just updated. It is set again if the element shows something else.
    if (mBitmap == nullptr || element->GetBitmap() != mBitmap)
    {
        BitmapManager* bitmaps = BitmapManager::GetInstance();
        if (mBitmap == nullptr && bitmaps != nullptr)
            mBitmap = bitmaps->CreateFromTexture(mTexture);
        if (mBitmap != nullptr)
            element->SetBitmapObject(mBitmap, false);
    }
}

void SaveGamePreview::Release(UIStaticBitmap* element)
{
    // The element lets go of the bitmap before it is released, otherwise it would keep a pointer
    // to a released one. A different bitmap set by others is left alone.
    if (element != nullptr && mBitmap != nullptr && element->GetBitmap() == mBitmap)
        element->SetBitmapObject(nullptr, false);
    if (mBitmap != nullptr)
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mBitmap);
        mBitmap = nullptr;
    }
    mTexture.reset();
}

// ---------------------------------------------------------------- list

UIQorSaveGameList::UIQorSaveGameList() = default;
UIQorSaveGameList::~UIQorSaveGameList() = default;

const char* UIQorSaveGameList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorSaveGameListElement";
}

bool UIQorSaveGameList::SetDefaults()
{
    if (!UIList::SetDefaults())
        return false;
    StepRowsByOffset();
    return true;
}

BLWString UIQorSaveGameList::SaveFolder()
{
    // Each mod has its own folder below the save device; without a mod the device root is used.
    const BLWString mod = k7_mod.GetWideText();
    if (mod.Length() == 0)
        return BLWString(u"save:");
    return BLWString(u"save:") + mod;
}

BLWString UIQorSaveGameList::SlotPath(int32_t slot)
{
    char name[32];
    // Slot 7 becomes "savegame07.vsg". Reload accepts any *.vsg name, so listed files need not
    // follow this pattern.
    std::snprintf(name, sizeof(name), "savegame%02d.vsg", slot);
    return Join(SaveFolder(), BLWString(name));
}

void UIQorSaveGameList::ClearEntries()
{
    mEntries.clear();
}

const SaveGameEntry* UIQorSaveGameList::EntryAt(int32_t item) const
{
    if (item < 0 || item >= GetItemCount())
        return nullptr;
    return mEntries[static_cast<size_t>(item)].get();
}

SaveGameEntry* UIQorSaveGameList::EntryAt(int32_t item)
{
    if (item < 0 || item >= GetItemCount())
        return nullptr;
    return mEntries[static_cast<size_t>(item)].get();
}

void UIQorSaveGameList::Reload()
{
    ClearEntries();
    mUnreadable = 0;
    const BLWString folder = SaveFolder();
    // The names are gathered first, so the search is closed before any header is read.
    std::vector<BLWString> names;
    if (BLFileSystem* fs = BLFileSystem::GetInstance())
    {
        if (FSFinder* finder = fs->FindFirst(Join(folder, BLWString(u"*.vsg")), true))
        {
            // FindFirst already stands on the first match, hence the test at the end of the loop.
            do
            {
                if (!finder->IsDirectory())
                    names.push_back(finder->GetName());
            } while (fs->FindNext(finder));
            fs->FindClose(finder);
        }
    }
    for (const BLWString& name : names)
    {
        auto entry = std::make_unique<SaveGameEntry>();
        entry->mPath = Join(folder, name);
        if (!ReadSaveGameHeader(entry->mPath, entry->mHeader))
        {
            // A file whose header cannot be read is counted but gets no row.
            ++mUnreadable;
            continue;
        }
        // Setting the time again with its own value is what builds the date and time texts.
        entry->SetCreationTime(entry->mHeader.creationTime);
        entry->mIsNew = false;
        entry->UpdatePlayTimeText();
        mEntries.push_back(std::move(entry));
    }
    // Newest first; saves with equal times keep the order in which they were found.
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](const std::unique_ptr<SaveGameEntry>& a, const std::unique_ptr<SaveGameEntry>& b)
                     { return a->mHeader.creationTime > b->mHeader.creationTime; });
    UpdateSlider(1);
    mSaveMode = false;
    // The files may have changed, so the remembered free slot is dropped and searched again when
    // needed.
    mFreeSlot = -1;
}

void UIQorSaveGameList::ResetEditName()
{
    mEditName.mReplaceOnInput = false;
    mEditName.mEditing = true;
    // The cursor goes behind the last unit, so the text has to be set before this is called.
    mEditName.mCursor = mEditName.mText.Length();
}

void UIQorSaveGameList::EnterSaveMode()
{
    // A second call would otherwise put another new entry in front.
    if (mSaveMode)
        return;
    ResetEditName();
    mSaveMode = true;
    ClearSelection();
    // A full list still enters save mode, but with no new entry and nothing selected. The same
    // holds if no slot is free.
    if (GetItemCount() >= kMaxSaveGames)
        return;
    const int32_t slot = FindFreeSlot();
    if (slot < 0)
        return;

    auto entry = std::make_unique<SaveGameEntry>();
    entry->mIsNew = true;
    entry->mPath = SlotPath(slot);
    entry->mHeader.version = SaveGameHeader::kVersion;
    entry->SetTitleFromGame();

    SaveGameHeader& header = entry->mHeader;
    header.thumbBytesPerPixel = 3;
    bool pictured = false;
    if (k7_make_screenshot.GetBool())
    {
        auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
        int32_t width = 0;
        int32_t height = 0;
        int32_t bytesPerPixel = 0;
        // The picture comes from the main menu and is written straight into the header's buffer.
        // Only a positive result counts; the size is taken over from the call.
        if (menu != nullptr &&
            menu->GetSaveGameThumbnail(header.thumbnail.data(), SaveGameHeader::kThumbBytes, &width, &height,
                                       &bytesPerPixel) > 0)
        {
            header.thumbWidth = width;
            header.thumbHeight = height;
            header.thumbBytesPerPixel = bytesPerPixel;
            pictured = true;
        }
    }
    if (!pictured)
    {
        // no picture
        header.thumbWidth = 0;
        // A size of zero does not match the preview's, so BuildPixels draws the grey picture for
        // this entry.
        header.thumbHeight = 0;
        header.thumbBytesPerPixel = 3;
    }
    // The list's edit name takes the default title before the reset, which places the cursor by
    // the text's length.
    mEditName.mText = entry->GetTitle();
    ResetEditName();
    // The new entry has to be at the front: the selection below is index 0, and LeaveSaveMode
    // looks for it only there.
    mEntries.insert(mEntries.begin(), std::move(entry));
    SetSelection(0);
    UpdateSlider(1);
}

void UIQorSaveGameList::LeaveSaveMode()
{
    if (!mSaveMode)
        return;
    mSaveMode = false;
    ClearSelection();
    // Only an uncommitted entry is removed. CommitName clears mIsNew, so a committed one stays in
    // the list.
    if (!mEntries.empty() && mEntries.front()->mIsNew)
        mEntries.erase(mEntries.begin());
    UpdateSlider(1);
}

bool UIQorSaveGameList::CommitName()
{
    SaveGameEntry* entry = EntryAt(GetSelection());
    if (entry == nullptr)
        return false;
    // An empty name keeps the old title and makes the result false, yet the entry still gets the
    // new time and stops being new.
    const bool named = mEditName.mText.Length() > 0;
    if (named)
        entry->SetTitle(mEditName.mText);
    // The entry keeps its place here; the order by time is restored by the next Reload.
    entry->SetCreationTime(NowAsFileTime());
    entry->mIsNew = false;
    return named;
}

bool UIQorSaveGameList::SlotExists(int32_t slot) const
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    return fs != nullptr && fs->Exists(SlotPath(slot), true);
}

int32_t UIQorSaveGameList::FindFreeSlot()
{
    // Found once and kept until Reload, which saves asking the file system for each slot again.
    if (mFreeSlot >= 0)
        return mFreeSlot;
    for (int32_t slot = 0; slot < kMaxSaveGames; ++slot)
    {
        // The lowest gap wins: with slots 0, 1 and 3 on disk the answer is 2. If all are taken the
        // result is -1.
        if (!SlotExists(slot))
        {
            mFreeSlot = slot;
            return slot;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- rows

UIQorSaveGameListElement::UIQorSaveGameListElement() = default;
UIQorSaveGameListElement::~UIQorSaveGameListElement()
{
    // Done in the destructor's body, before the members and base classes go, so the element drops
    // the bitmap before the preview is destroyed.
    if (mPicture)
        mPicture->Release(mBmpScreenshot);
}

bool UIQorSaveGameListElement::OnLoaded()
{
    mBtnSelect = FindChildAs<UIElement>(*this, "btnSelect");
    mBmpScreenshot = FindChildAs<UIStaticBitmap>(*this, "bmpScreenshot");
    mTextNameNormal = FindChildAs<UIStaticText>(*this, "textNameNormal");
    mTextNameSelected = FindChildAs<UIStaticText>(*this, "textNameSelected");
    mTextNumberNormal = FindChildAs<UIStaticText>(*this, "textNumberNormal");
    mTextNumberSelected = FindChildAs<UIStaticText>(*this, "textNumberSelected");
    mTextDateNormal = FindChildAs<UIStaticText>(*this, "textDateNormal");
    mTextDateSelected = FindChildAs<UIStaticText>(*this, "textDateSelected");
    mTextTimeNormal = FindChildAs<UIStaticText>(*this, "texttimeNormal");
    mTextTimeSelected = FindChildAs<UIStaticText>(*this, "textTimeSelected");
    mBmpSelectedBG = FindChildAs<UIElement>(*this, "bmpSelectedBG");
    mEditName = FindChildAs<UITextEdit>(*this, "editName");
    // The edit field stays hidden until SetData shows it for the selected row in save mode.
    ShowIf(mEditName, false);
    return UIListElement::OnLoaded();
}

UIQorSaveGameList* UIQorSaveGameListElement::ParentList() const
{
    // Climbs the parents because the row need not be a direct child of the list.
    for (UIContainer* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (auto* list = dynamic_cast<UIQorSaveGameList*>(parent))
            return list;
    }
    return nullptr;
}

bool UIQorSaveGameListElement::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress && mBtnSelect != nullptr && event.GetSource() == mBtnSelect)
    {
        // The row only passes on the item index from its last SetData. The press counts as handled
        // even if no list is found.
        if (UIQorSaveGameList* list = ParentList())
            list->SetSelection(mIndex);
        return true;
    }
    return UIContainer::OnEvent(event);
}

void UIQorSaveGameListElement::Update()
{
    UIListElement::Update();
    // A visible edit field marks the row being named. Its state is copied to the list on each
    // update, so CommitName finds the typed text there without knowing the row.
    if (mEditName != nullptr && !mEditName->IsSleeping())
    {
        if (UIQorSaveGameList* list = ParentList())
            mEditName->SaveState(list->GetEditName());
    }
}

void UIQorSaveGameListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    mIndex = item;
    auto* saves = dynamic_cast<UIQorSaveGameList*>(list);
    const SaveGameEntry* entry = saves != nullptr ? saves->EntryAt(item) : nullptr;
    // Made on the first call, when the row number is known. The texture belongs to the row and not
    // to the item: when row 2 comes to show item 9, it is refilled with that item's picture.
    if (!mThumbnail)
    {
        mThumbnail = std::make_unique<SaveGameThumbnail>(row);
        const BLString name = mThumbnail->GetTextureName().ToNarrow();
        mPicture = std::make_unique<SaveGamePreview>(name.GetText() != nullptr ? name.GetText() : "");
    }
    if (entry != nullptr)
    {
        // the row's picture is the entry's own thumbnail
        mPicture->Show(mBmpScreenshot, &entry->mHeader);
        const BLWString title = entry->GetTitle();
        char number[32];
        // Players see numbers from 1, so item 0 shows "1".
        std::snprintf(number, sizeof(number), "%i", item + 1);
        const BLWString numberText(number);
        const bool bothDates = mTextDateNormal != nullptr && mTextDateSelected != nullptr;
        const bool bothTimes = mTextTimeNormal != nullptr && mTextTimeSelected != nullptr;
        if (selected)
        {
            // In save mode the edit field takes the place of the title. The text is set before the
            // state is saved, so the list's edit name starts from this entry's title. A non-null
            // entry implies that saves is not null.
            if (saves->IsSaveMode() && saves->GetSelection() >= 0 && mEditName != nullptr)
            {
                mEditName->SetText(title);
                mEditName->Show();
                mEditName->SaveState(saves->GetEditName());
                ShowIf(mTextNameSelected, false);
            }
            else
            {
                ShowIf(mEditName, false);
                ShowText(mTextNameSelected, title);
            }
            ShowIf(mTextNameNormal, false);
            ShowIf(mTextNumberNormal, false);
            ShowText(mTextNumberSelected, numberText);
            // The date is swapped only if both variants exist, so a layout with just the normal
            // one keeps showing it on a selected row. The time works the same way.
            if (bothDates)
            {
                ShowText(mTextDateSelected, entry->mDateText);
                ShowIf(mTextDateNormal, false);
            }
            if (bothTimes)
            {
                ShowText(mTextTimeSelected, entry->mTimeText);
                ShowIf(mTextTimeNormal, false);
            }
            ShowIf(mBmpSelectedBG, true);
        }
        else
        {
            ShowText(mTextNameNormal, title);
            ShowIf(mTextNameSelected, false);
            ShowText(mTextNumberNormal, numberText);
            ShowIf(mTextNumberSelected, false);
            if (mTextDateNormal != nullptr)
                ShowText(mTextDateNormal, entry->mDateText);
            ShowIf(mTextDateSelected, false);
            if (mTextTimeNormal != nullptr)
                ShowText(mTextTimeNormal, entry->mTimeText);
            ShowIf(mTextTimeSelected, false);
            ShowIf(mBmpSelectedBG, false);
            // Hiding the edit field also stops Update from copying this row's text over that of
            // the selected one.
            ShowIf(mEditName, false);
        }
    }
    // The base class is told in any case; without an entry the row's own elements stay as they
    // were.
    UIListElement::SetData(list, item, row, selected);
}
