#pragma once
// The in-game load and save dialog: the save-game list with the selected
// game's picture, date and time, and load, save, delete and back. The
// in-game menu shows it and prepares it for loading or for saving; the
// preparation opens the pause page (which pauses the game), a completed
// save, back and Escape close it again (loading replaces the game).
//
// Saving onto an existing save game asks first when the string table
// knows the question; the new entry is written without one. Files are
// written by the game's save-game writer to the entry's file in the save
// folder; a typed comment only becomes the header's comment, never a path.

#include "gui/front/QorSaveGameList.h"
#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitDeviceCallbacks.h"

#include <cstdint>

class CQorNotice;
class UIStaticBitmap;
class UIStaticText;

class CQorGamefiles : public CQorSlidingDialog, public kit::CallbackHandler
{
public:
    static constexpr const char* kLayout = "base:gui/Gamefiles/gamefiles.xml";

    CQorGamefiles();
    ~CQorGamefiles() override;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorGamefiles"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: the same as back.
    void Close() override;
    // kit::CallbackHandler: the device's release drops the preview.
    void OnHandleCallback(kit::Callback& callback) override;

    void OpenForLoading() { Open(true); }
    void OpenForSaving() { Open(false); }

    UIQorSaveGameList* GetList() const { return mList; }
    UIElement* GetButton(const char* id) const;
    UIStaticText* GetDateText() const { return mTextDate; }
    UIStaticText* GetTimeText() const { return mTextTime; }
    UIStaticText* GetHeader() const { return mHeader; }
    const SaveGamePreview& GetPreview() const { return mPreview; }
    bool IsLoadMode() const { return mLoadMode != 0; }

private:
    void Open(bool loading);
    void Back();
    void Save();
    void Delete();
    void ReleasePreview();
    void ForgetChildren();
    static CQorNotice* Notice();

    UIQorSaveGameList* mList = nullptr;
    UIStaticBitmap* mThumb = nullptr;
    UIElement* mLoad = nullptr;
    UIElement* mSave = nullptr;
    UIElement* mDelete = nullptr;
    UIElement* mBack = nullptr;
    UIStaticText* mTextMission = nullptr;
    UIStaticText* mTextDate = nullptr;
    UIStaticText* mTextTime = nullptr;
    UIElement* mDown = nullptr;
    UIElement* mUp = nullptr;
    UIElement* mPendingQuestion = nullptr;
    UIStaticText* mHeader = nullptr;
    SaveGamePreview mPreview{"gamefiles_preview"};
    int32_t mLoadMode = 1;
    int32_t mShownSelection = -1;
};
