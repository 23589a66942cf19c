#pragma once
// The save-game list of the load and save screens: one row per save game
// of the active modification's save folder, newest first, with number,
// comment, date, time and picture. In save mode a new entry for the game
// about to be saved heads the list, pre-selected, and the selected row's
// comment can be typed in place.
//
// Save games are always listed from, and written to, SaveFolder(): the new
// entry's file, SlotExists and FindFreeSlot use the same folder, so a game
// saved with a modification active shows in the list afterwards. At most
// 20 save games are offered: with 20 listed, or all 20 slot names taken,
// there is no new entry (a slot is never overwritten without a question).
//
// The owning dialog writes the file; the list only reads headers. Main
// thread only.

#include "game/controller/Game.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIList.h"
#include "ui/UITextEdit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ManagedBitmap;
class UIStaticBitmap;
class UIStaticText;
namespace kit
{
class Texture;
}

// One save game as the list shows it: its file, its header and the texts
// derived from the header.
class SaveGameEntry
{
public:
    SaveGameEntry() = default;

    // Stores the creation time (a FILETIME of local time) into the header
    // and derives the time text "%02d:%02d" and the date text "%d.%d.%d"
    // without any time-zone change; a time the calendar lacks leaves both
    // texts empty.
    void SetCreationTime(uint64_t fileTime);
    // The header's comment becomes the running game's default comment.
    void SetTitleFromGame();
    // The header's comment becomes the text, cut to 255 units.
    void SetTitle(const BLWString& text) { SetTitle(mHeader, text); }
    static void SetTitle(SaveGameHeader& header, const BLWString& text);
    // The comment up to its terminator (255 units at most).
    BLWString GetTitle() const;
    // The play-time text "%d min" from the header.
    void UpdatePlayTimeText();

    BLWString mPath;
    SaveGameHeader mHeader;
    BLWString mTimeText;
    BLWString mDateText;
    BLWString mPlayTimeText;
    BLWString mExtraText;
    int32_t mFlags = 0;
    // the new entry of save mode
    bool mIsNew = false;
};

// The picture slot of a list row: it names the row's texture.
class SaveGameThumbnail
{
public:
    explicit SaveGameThumbnail(int32_t slot);

    int32_t GetSlot() const { return mSlot; }
    const BLWString& GetTextureName() const { return mTextureName; }
    // While not done, the texture name converted to the narrow code page
    // into one buffer shared by all slots; true.
    bool GetNarrowName();
    static const char* GetNarrowBuffer();

private:
    int32_t mSlot;
    BLWString mTextureName;
    int32_t mDone = 0;
};

// A picture of a save game on a bitmap element: a texture of 250 x 166
// pixels of four bytes (blue, green, red, alpha) filled from the header's
// thumbnail, or grey 64 when the header has none of that size. The texture
// and its bitmap are made on first use and kept until Release.
class SaveGamePreview
{
public:
    static constexpr int32_t kWidth = SaveGameHeader::kThumbWidth;
    static constexpr int32_t kHeight = SaveGameHeader::kThumbHeight;
    static constexpr int32_t kBytes = kWidth * kHeight * 4;
    static constexpr uint8_t kGrey = 64;

    explicit SaveGamePreview(const char* textureName) : mName(textureName) {}
    ~SaveGamePreview() { Release(nullptr); }
    SaveGamePreview(const SaveGamePreview&) = delete;
    SaveGamePreview& operator=(const SaveGamePreview&) = delete;

    // The four-byte picture of a header (null: none).
    static std::vector<uint8_t> BuildPixels(const SaveGameHeader* header);
    // Uploads the header's picture and puts it on the element (which may be
    // null: the texture is filled all the same).
    void Show(UIStaticBitmap* element, const SaveGameHeader* header);
    // Takes the picture off the element and lets the texture go.
    void Release(UIStaticBitmap* element);

    const std::shared_ptr<kit::Texture>& GetTexture() const { return mTexture; }
    void SetName(const char* name) { mName = name; }

private:
    std::string mName;
    std::shared_ptr<kit::Texture> mTexture;
    ManagedBitmap* mBitmap = nullptr;
};

class UIQorSaveGameList : public UIList
{
public:
    static constexpr int32_t kMaxSaveGames = 20;

    UIQorSaveGameList();
    ~UIQorSaveGameList() override;

    const char* GetClassName() const override { return "UIQorSaveGameList"; }
    const char* GetElementClassName(int32_t kind) const override;
    bool SetDefaults() override;
    int32_t GetItemCount() const override { return static_cast<int32_t>(mEntries.size()); }

    // "save:<mod>" with the active modification, else "save:".
    static BLWString SaveFolder();
    // The file of a slot in SaveFolder(): "savegame%02d.vsg".
    static BLWString SlotPath(int32_t slot);

    // Rebuilds the entries from the save folder (unreadable headers left
    // out and counted), newest first; leaves save mode.
    void Reload();
    // The save files the last Reload could not read: damaged, cut short,
    // or not a save game at all (a named pipe is never opened).
    int32_t GetUnreadableCount() const { return mUnreadable; }
    void EnterSaveMode();
    void LeaveSaveMode();
    bool IsSaveMode() const { return mSaveMode; }
    // The typed comment goes into the selected entry (cut at 255); its
    // creation time becomes now. True when a comment was typed.
    bool CommitName();
    bool SlotExists(int32_t slot) const;
    // The first slot 0 ... 19 whose file does not exist, or -1 when every
    // slot is taken.
    int32_t FindFreeSlot();

    const SaveGameEntry* EntryAt(int32_t item) const;
    SaveGameEntry* EntryAt(int32_t item);
    const SaveGameEntry* SelectedEntry() const { return EntryAt(GetSelection()); }
    UITextEditState& GetEditName() { return mEditName; }

private:
    void ClearEntries();
    void ResetEditName();

    std::vector<std::unique_ptr<SaveGameEntry>> mEntries;
    int32_t mFreeSlot = -1;
    int32_t mUnreadable = 0;
    bool mSaveMode = false;
    UITextEditState mEditName;
};

class UIQorSaveGameListElement : public UIListElement
{
public:
    UIQorSaveGameListElement();
    ~UIQorSaveGameListElement() override;

    const char* GetClassName() const override { return "UIQorSaveGameListElement"; }
    bool OnLoaded() override;
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    UIElement* GetSelectButton() const { return mBtnSelect; }
    UITextEdit* GetEditName() const { return mEditName; }
    UIStaticText* GetTextNameNormal() const { return mTextNameNormal; }
    UIStaticText* GetTextNameSelected() const { return mTextNameSelected; }
    UIStaticText* GetTextNumber(bool selected) const
    {
        return selected ? mTextNumberSelected : mTextNumberNormal;
    }
    UIStaticText* GetTextDate(bool selected) const { return selected ? mTextDateSelected : mTextDateNormal; }
    UIStaticText* GetTextTime(bool selected) const { return selected ? mTextTimeSelected : mTextTimeNormal; }
    const SaveGameThumbnail* GetThumbnail() const { return mThumbnail.get(); }
    const SaveGamePreview* GetPicture() const { return mPicture.get(); }
    int32_t GetIndex() const { return mIndex; }

private:
    UIQorSaveGameList* ParentList() const;

    UIElement* mBtnSelect = nullptr;
    UIStaticBitmap* mBmpScreenshot = nullptr;
    UIStaticText* mTextNameNormal = nullptr;
    UIStaticText* mTextNameSelected = nullptr;
    UIStaticText* mTextNumberNormal = nullptr;
    UIStaticText* mTextNumberSelected = nullptr;
    UIStaticText* mTextDateNormal = nullptr;
    UIStaticText* mTextDateSelected = nullptr;
    UIStaticText* mTextTimeNormal = nullptr;
    UIStaticText* mTextTimeSelected = nullptr;
    UIElement* mBmpSelectedBG = nullptr;
    UITextEdit* mEditName = nullptr;
    int32_t mIndex = -1;
    std::unique_ptr<SaveGameThumbnail> mThumbnail;
    std::unique_ptr<SaveGamePreview> mPicture;
};
