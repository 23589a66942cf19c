/*
 * Runs the front-end page that lists the saved games, previews the selected one and loads or
 * deletes it. Leaving takes two steps: a button starts the slide-out, and Update waits for the
 * movement to end before it loads the game or goes back to the campaign menu. Deleting also takes
 * two events, since the question goes to the shared notice and the answer returns when that
 * closes. Update compares the list's selection with mShownIndex to decide when the preview must be
 * made again; -1 there stands for nothing shown.
 */
#include "gui/front/QorLoadSaveMenu.h"

#include "game/controller/Game.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlideSteps.h"
#include "platform/kit/KitTexture.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace
{

CQorMainMenu* MainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

} // namespace

// Built on the first call and kept until the program ends. The layout can be cleared and created
// again on the same object in between.
CQorLoadSaveMenu& GetQorLoadSaveMenu()
{
    static CQorLoadSaveMenu menu;
    return menu;
}

CQorLoadSaveMenu::CQorLoadSaveMenu()
{
    // The callback lists get a plain pointer to this menu, so the destructor has to take it out of
    // both. Only the release is acted on; the restore needs no work here because Update makes the
    // preview again.
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.RegisterCallback(this);
    callbacks.onRestoreResources.RegisterCallback(this);
}

CQorLoadSaveMenu::~CQorLoadSaveMenu()
{
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.DeregisterCallback(this);
    callbacks.onRestoreResources.DeregisterCallback(this);
}

// One notice serves the whole interface, which is why OnEvent checks the owner before it takes an
// answer as its own.
CQorNotice* CQorLoadSaveMenu::Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

// ---------------------------------------------------------------- opening

bool CQorLoadSaveMenu::Create()
{
    if (!Load(kLayout))
        return false;
    for (Pair& pair : mPairs)
        pair.Bind(*this);
    mScrollDown = FindChildAs<UIElement>(*this, "btnScrollDown");
    mScrollUp = FindChildAs<UIElement>(*this, "btnScrollUp");
    mList = FindChildAs<UIQorSaveGameList>(*this, "listSavegames");
    mThumb = FindChildAs<UIStaticBitmap>(*this, "SavegameThumb");
    mDamaged = FindChildAs<UIStaticText>(*this, "textDamaged");
    mBackgroundHold.Take();
    // The back button's width stands for all three pairs in the wipes, so the layout should give
    // them the same width.
    if (mPairs[kBack].barButton != nullptr)
        mButtonWidth = mPairs[kBack].barButton->GetWidth();
    mSliderTopLeft = FindChildAs<UIElement>(*this, "LoadSaveSliderTopLeft");
    // The home positions must be read before SlideButtonsIn moves the sliders. Read later, they
    // would be a point on the way and the slides would end there.
    mTopLeftHomeX = qorslide::OffsetX(mSliderTopLeft);
    mSliderDownLeft = FindChildAs<UIElement>(*this, "LoadSaveSliderDownLeft");
    mSliderRight = FindChildAs<UIElement>(*this, "LoadSaveRightSlider");
    mRightHomeX = qorslide::OffsetX(mSliderRight);
    if (auto* menu = FindChildAs<UIElement>(*this, "loadsavemenu"))
    {
        menu->CenterOnScreen();
        mMenuWidth = menu->GetWidth();
    }
    // Forced, because the sliders still stand at their home positions from the layout and an
    // unforced call would take them for already in.
    SlideButtonsIn(true);
    return true;
}

void CQorLoadSaveMenu::Attach(UIContainer* container)
{
    CQorSlidingDialog::Attach(container);
    if (!IsAttached())
        return;
    // The list is read again at each opening, so games saved or removed since the last visit are
    // right. The reset index makes the next Update build the preview even if the same row is
    // selected as before.
    ReloadList();
    mShownIndex = -1;
}

void CQorLoadSaveMenu::ReloadList()
{
    if (mList == nullptr)
        return;
    mList->Reload();
    if (mDamaged == nullptr)
        return;
    // The line shows only when there is something to report: with 3 unreadable files the text is
    // followed by " 3", with none it is hidden, also after the last one has been deleted.
    const int32_t unreadable = mList->GetUnreadableCount();
    if (unreadable <= 0)
    {
        mDamaged->Hide();
        return;
    }
    // the text is data: the count goes after it, never through it as a
    // format
    const BLWString text = StringsMetaList::GetInstance()->Lookup(BLWString(u"ID_SAVEGAME_DAMAGED"));
    mDamaged->SetText(text + BLWString::Formatted(u" %d", unreadable));
    mDamaged->Show();
}

// ---------------------------------------------------------------- closing

void CQorLoadSaveMenu::ReleasePreview()
{
    // The preview lets go of its picture first; only then can the purge find the texture unused.
    // With the index at -1, the next Update of the attached menu sees a selected row as new and
    // reads its picture again.
    mPreview.Release(mThumb);
    kit::GetTextureManager().PurgeUnusedResources();
    mShownIndex = -1;
}

// The pointers lead into the layout's elements and must not outlive them. The pending button,
// slide-out and question go too, so that nothing begun with the old layout is finished on a new
// one.
void CQorLoadSaveMenu::ForgetChildren()
{
    for (Pair& pair : mPairs)
        pair.Forget();
    mScrollDown = nullptr;
    mScrollUp = nullptr;
    mList = nullptr;
    mThumb = nullptr;
    mDamaged = nullptr;
    mSliderTopLeft = nullptr;
    mSliderDownLeft = nullptr;
    mSliderRight = nullptr;
    mPendingButton = nullptr;
    mSlideOutRunning = false;
    mQuestionPending = false;
    mShownIndex = -1;
}

void CQorLoadSaveMenu::Clear()
{
    // The order matters: releasing the preview needs mThumb, which ForgetChildren sets to null,
    // and the base class clears the elements last.
    ReleasePreview();
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

void CQorLoadSaveMenu::OnHandleCallback(kit::Callback& callback)
{
    // the next selection change makes the preview anew
    if (&callback == &kit::GetDeviceCallbacks().onReleaseResources)
        ReleasePreview();
}

void CQorLoadSaveMenu::Close()
{
    // A close during a running slide is ignored. Otherwise it takes the path of the back button,
    // so the menu stays attached until Update sees the end of the slide.
    if (DecorationsAnimating())
        return;
    BeginSlideOut(kBack);
}

// ---------------------------------------------------------------- slides

void CQorLoadSaveMenu::SlideButtonsIn(bool force)
{
    if (mSliderTopLeft == nullptr)
        return;
    // Already at home means already in, and the slide is not started over.
    if (!force && qorslide::OffsetX(mSliderTopLeft) == mTopLeftHomeX)
        return;
    // The left sliders come from beyond the left edge: one 200 wide starts at -200 and moves to
    // its home.
    const float topWidth = mSliderTopLeft->GetWidth();
    qorslide::Slide(mSliderTopLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 0.0f);
    CQorMainMenu::WipeInPair(mPairs[kLoad].barButton, mPairs[kLoad].labelButton, mButtonWidth, 100.0f,
                             140.0f);
    CQorMainMenu::WipeInPair(mPairs[kDelete].barButton, mPairs[kDelete].labelButton, mButtonWidth, 100.0f,
                             180.0f);
    // The lower left slider borrows the width and the home of the upper one, so the layout must
    // place both at the same offset.
    qorslide::Slide(mSliderDownLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 50.0f);
    CQorMainMenu::WipeInPair(mPairs[kBack].barButton, mPairs[kBack].labelButton, mButtonWidth, 100.0f,
                             190.0f);
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mMenuWidth, mRightHomeX, 100.0f);
}

void CQorLoadSaveMenu::SlideButtonsOut()
{
    if (mSliderTopLeft == nullptr)
        return;
    const float topWidth = mSliderTopLeft->GetWidth();
    // Fully out already; a second call would make the sliders jump back in and leave again.
    if (qorslide::OffsetX(mSliderTopLeft) == -topWidth)
        return;
    qorslide::Slide(mSliderTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 250.0f);
    CQorMainMenu::WipeOutPair(mPairs[kLoad].barButton, mPairs[kLoad].labelButton, mButtonWidth, 50.0f, 40.0f);
    CQorMainMenu::WipeOutPair(mPairs[kDelete].barButton, mPairs[kDelete].labelButton, mButtonWidth, 50.0f,
                              80.0f);
    qorslide::Slide(mSliderDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 150.0f);
    CQorMainMenu::WipeOutPair(mPairs[kBack].barButton, mPairs[kBack].labelButton, mButtonWidth, 50.0f, 40.0f);
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mMenuWidth, 50.0f);
}

void CQorLoadSaveMenu::BeginSlideOut(PairIndex pair)
{
    StartSlideOut(mPairs[pair].barButton);
}

// ---------------------------------------------------------------- events

int32_t CQorLoadSaveMenu::PairOf(const UIBase* element) const
{
    return PairHolding(mPairs, element);
}

bool CQorLoadSaveMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventRelease && source != nullptr)
    {
        switch (PairOf(source))
        {
        case kBack:
            BeginSlideOut(kBack);
            return true;
        case kLoad:
            BeginSlideOut(kLoad);
            return true;
        case kDelete:
            if (CQorNotice* notice = Notice())
            {
                // Deleting waits for the answer. The flag marks the question as ours, and without
                // a notice nothing is asked and nothing deleted.
                mQuestionPending = true;
                notice->ShowQuestion(BLWString(u"ID_LOADSAVE_REALLYDELETE"), true, this, BLWString());
            }
            return true;
        default:
            break;
        }
        if (mList != nullptr && source == mScrollDown)
        {
            mList->Scroll(1);
            return true;
        }
        if (mList != nullptr && source == mScrollUp)
        {
            mList->Scroll(-1);
            return true;
        }
    }
    if (kind == kUIEventDoubleClick && source != nullptr)
    {
        const UIElement* element = source->AsElement();
        const UIContainer* parent = element != nullptr ? element->GetParent() : nullptr;
        // The click lands on a child of a row, so the parent is tested. Double clicks elsewhere,
        // such as on the buttons, go on to the base class.
        if (dynamic_cast<const UIQorSaveGameListElement*>(parent) != nullptr)
        {
            BeginSlideOut(kLoad);
            return true;
        }
    }
    if (kind == kUIEventDialogClosed && source != nullptr && source == Notice())
    {
        CQorNotice* notice = Notice();
        // The notice also closes after questions of other dialogs. Only an answer to our own open
        // question is taken, and it is used up whether it was yes or no.
        if (notice->GetOwner() == this && mQuestionPending)
        {
            mQuestionPending = false;
            if (notice->IsAnsweredOk())
                DeleteSelected();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorLoadSaveMenu::DeleteSelected()
{
    if (mList == nullptr)
        return;
    const SaveGameEntry* entry = mList->SelectedEntry();
    if (entry != nullptr)
    {
        const BLWString path = entry->mPath;
        if (BLFileSystem* fs = BLFileSystem::GetInstance())
            fs->Delete(path, true);
    }
    // Read again whether or not the file could be deleted, so the list and the damaged count match
    // the folder.
    ReloadList();
}

// ---------------------------------------------------------------- update

void CQorLoadSaveMenu::EnablePair(PairIndex pair, bool enabled)
{
    // Bar and label act as one button to the player, so both change together; a missing half is
    // skipped.
    for (UIDualButton* button : {mPairs[pair].barButton, mPairs[pair].labelButton})
    {
        if (button == nullptr)
            continue;
        if (enabled)
            button->Enable();
        else
            button->Disable();
    }
}

void CQorLoadSaveMenu::Update()
{
    // The base class runs first and may change whether the menu is attached, hence the test after
    // it.
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;

    // The lower left slider stands for the whole slide-out: once it rests, the waiting action
    // runs. The flag is cleared first so that it runs once.
    if (mSlideOutRunning && !qorslide::MovingOrGrowing(mSliderDownLeft))
    {
        mSlideOutRunning = false;
        if (mPendingButton != nullptr && mPendingButton == mPairs[kLoad].barButton)
        {
            LoadSelected();
            return;
        }
        // Whatever is not a load ends as back.
        mPendingButton = mPairs[kBack].barButton;
        Detach();
        if (!IsVx4200Mode())
        {
            if (auto* campaign =
                    dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kCampaignMenu));
                campaign != nullptr && !QORInterface::IsAttached(campaign))
                campaign->ShowInstantly();
        }
        return;
    }

    if (mList == nullptr)
        return;
    const int32_t selection = mList->GetSelection();
    if (selection < 0)
    {
        EnablePair(kLoad, false);
        EnablePair(kDelete, false);
    }
    // The header is read from disk only when the selection changes, not at each update: going from
    // row 2 to row 5 reads one file.
    if (selection != mShownIndex)
    {
        mShownIndex = selection;
        const SaveGameEntry* entry = mList->EntryAt(selection);
        SaveGameHeader header;
        const bool read = entry != nullptr && ReadSaveGameHeader(entry->mPath, header);
        // A header that cannot be read shows no picture, but the buttons below depend on the
        // selection alone, so a damaged game can still be deleted.
        mPreview.Show(mThumb, read ? &header : nullptr);
        if (selection >= 0)
        {
            EnablePair(kLoad, true);
            EnablePair(kDelete, true);
        }
    }
}

void CQorLoadSaveMenu::LoadSelected()
{
    const SaveGameEntry* entry = mList != nullptr ? mList->SelectedEntry() : nullptr;
    if (entry == nullptr)
    {
        // The menu has already slid out by now. With nothing to load it is brought back, or the
        // page would stay empty.
        SlideButtonsIn(true);
        return;
    }
    // Copied so that the path does not depend on the list entry once the menu is detached.
    const BLWString path = entry->mPath;
    if (CQorMainMenu* menu = MainMenu())
    {
        menu->StopMusic();
        if (QORInterface::IsAttached(menu))
            menu->Detach();
    }
    Detach();
    // a game that does not load leaves the main menu open
    LoadGame(path);
}
