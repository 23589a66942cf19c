#pragma once
// The front end's load and save screen: the saved games of the save
// folder, the picture of the selected one, load and delete. Reached from
// the campaign menu and back to it (unless in the second edition's mode).
//
// Like the other front-end screens a click on back or load records the
// pending bar button and slides out; Update acts once the lower-left
// decoration rests. Delete asks first; only the answer to our own question
// counts. The preview texture lives while the menu is open and is let go
// when the video device releases its resources.

#include "gui/front/QorButtonPair.h"
#include "gui/front/QorMenuPage.h"
#include "gui/front/QorSaveGameList.h"
#include "platform/kit/KitDeviceCallbacks.h"

#include <cstdint>

class CQorNotice;
class UIDualButton;
class UIStaticBitmap;
class UIStaticText;

class CQorLoadSaveMenu : public CQorMenuPage, public kit::CallbackHandler
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/LoadSave/loadsavemenu.xml";

    enum PairIndex : int32_t
    {
        kBack,
        kLoad,
        kDelete,
        kPairCount,
    };

    CQorLoadSaveMenu();
    ~CQorLoadSaveMenu() override;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorLoadSaveMenu"; }
    // UIElement
    void Attach(UIContainer* container) override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape goes back unless both left decorations
    // animate.
    void Close() override;
    // kit::CallbackHandler: the device's release drops the preview.
    void OnHandleCallback(kit::Callback& callback) override;

    void SlideButtonsIn(bool force);
    void SlideButtonsOut() override;

    UIDualButton* GetButton(PairIndex pair, bool label) const
    {
        return label ? mPairs[pair].labelButton : mPairs[pair].barButton;
    }
    UIQorSaveGameList* GetList() const { return mList; }
    UIStaticBitmap* GetThumb() const { return mThumb; }
    UIElement* GetScrollButton(bool down) const { return down ? mScrollDown : mScrollUp; }
    const SaveGamePreview& GetPreview() const { return mPreview; }
    int32_t GetShownIndex() const { return mShownIndex; }

private:
    using Pair = QorButtonPair;

    void ForgetChildren();
    void ReleasePreview();
    int32_t PairOf(const UIBase* element) const;
    void BeginSlideOut(PairIndex pair);
    void LoadSelected();
    void DeleteSelected();
    // Reloads the list and says on the page how many files it left out.
    void ReloadList();
    void EnablePair(PairIndex pair, bool enabled);
    static CQorNotice* Notice();

    Pair mPairs[kPairCount] = {
        {"LoadSaveBtnBack", "LoadSaveBtnBack2"},
        {"LoadSaveBtnLoadGame", "LoadSaveBtnLoadGame2"},
        {"LoadSaveBtnDelete", "LoadSaveBtnDelete2"},
    };
    UIElement* mScrollDown = nullptr;
    UIElement* mScrollUp = nullptr;
    UIQorSaveGameList* mList = nullptr;
    UIStaticBitmap* mThumb = nullptr;
    UIStaticText* mDamaged = nullptr;
    UIElement* mSliderRight = nullptr;
    SaveGamePreview mPreview{"loadsave_preview"};
    float mRightHomeX = 0.0f;
    int32_t mShownIndex = -1;
    // our own delete question is on the notice
    bool mQuestionPending = false;
};

// The one load and save menu of the run.
CQorLoadSaveMenu& GetQorLoadSaveMenu();
