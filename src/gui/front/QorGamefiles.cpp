/*
 * Drives one dialog that either loads or saves games, depending on the mode given to Open. Update
 * compares the list's selection with the one shown last and refreshes picture, texts and buttons
 * when it has changed; setting mShownSelection to -1 is how other methods ask for that refresh.
 * OnEvent turns button releases into actions, and puts overwriting and deleting behind a question
 * in the shared notice. The answer arrives later as a closing event, and mPendingQuestion tells
 * which action it belongs to. The child pointers are set by Create and emptied by Clear, so the
 * methods check them for null.
 */
#include "gui/front/QorGamefiles.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorPauseMenuHooks.h"
#include "platform/kit/KitTexture.h"
#include "ui/UIEvents.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstring>

namespace
{

void SetEnabled(UIElement* element, bool enabled)
{
    // A missing button gives null from the cast as well, so callers pass their child pointers
    // without testing them.
    auto* selectable = dynamic_cast<UISelectable*>(element);
    if (selectable == nullptr)
        return;
    if (enabled)
        selectable->Enable();
    else
        selectable->Disable();
}

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    // Show and Hide are called only when the state really changes, so repeated calls do not run
    // them again.
    if (shown && element->IsSleeping())
        element->Show();
    else if (!shown && !element->IsSleeping())
        element->Hide();
}

bool StringTableHas(const char16_t* id)
{
    // Compares addresses, not texts: it relies on Lookup handing back the very key it was given
    // when the table has no entry. The key must therefore be a named object that lives through the
    // comparison.
    const BLWString key(id);
    return &StringsMetaList::GetInstance()->Lookup(key) != &key;
}

} // namespace

CQorGamefiles::CQorGamefiles()
{
    // The callbacks keep a pointer to this dialog, so the destructor has to deregister from both.
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.RegisterCallback(this);
    callbacks.onRestoreResources.RegisterCallback(this);
}

CQorGamefiles::~CQorGamefiles()
{
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.DeregisterCallback(this);
    callbacks.onRestoreResources.DeregisterCallback(this);
}

CQorNotice* CQorGamefiles::Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

UIElement* CQorGamefiles::GetButton(const char* id) const
{
    // Buttons the layout lacks are skipped, and before Create or after Clear the result is null
    // for any id.
    for (UIElement* button : {mLoad, mSave, mDelete, mBack, mDown, mUp})
    {
        if (button != nullptr && std::strcmp(button->GetIdText(), id) == 0)
            return button;
    }
    return nullptr;
}

// ---------------------------------------------------------------- opening

bool CQorGamefiles::Create()
{
    if (!Load(kLayout))
        return false;
    mList = FindChildAs<UIQorSaveGameList>(*this, "listSavegames");
    if (mList != nullptr)
        mList->Reload();
    mThumb = FindChildAs<UIStaticBitmap>(*this, "SavegameThumb");
    mLoad = FindChildAs<UIElement>(*this, "load");
    mSave = FindChildAs<UIElement>(*this, "save");
    mDelete = FindChildAs<UIElement>(*this, "delete");
    mBack = FindChildAs<UIElement>(*this, "back");
    mTextMission = FindChildAs<UIStaticText>(*this, "textMission");
    mTextDate = FindChildAs<UIStaticText>(*this, "textDate");
    mTextTime = FindChildAs<UIStaticText>(*this, "textTime");
    mDown = FindChildAs<UIElement>(*this, "btnDown");
    mUp = FindChildAs<UIElement>(*this, "btnUp");
    mHeader = FindChildAs<UIStaticText>(*this, "HeaderTitleLoadSave");
    if (auto* panel = FindChildAs<UIElement>(*this, "gamefiles"))
        panel->CenterOnScreen();
    Show();
    return true;
}

void CQorGamefiles::Open(bool loading)
{
    OpenPauseMenu(false);
    mLoadMode = loading ? 1 : 0;
    SetShown(mSave, !loading);
    SetShown(mLoad, loading);
    if (mList != nullptr)
    {
        // The mode is set after the reload, the same order that Delete keeps when it returns to
        // save mode.
        mList->ClearSelection();
        mList->Reload();
        if (loading)
            mList->LeaveSaveMode();
        else
            mList->EnterSaveMode();
    }
    // Real selections start at 0, so -1 differs from each of them and the next Update fills the
    // dialog even if the same row is chosen again.
    mShownSelection = -1;
    if (mHeader != nullptr)
        mHeader->SetTextId(BLWString(loading ? u"ID_LOAD_SAVEGAME" : u"ID_SAVE_LOADSAVE"));
}

// ---------------------------------------------------------------- closing

void CQorGamefiles::ReleasePreview()
{
    // The picture is let go first, so that its texture can count as unused when the purge runs.
    mPreview.Release(mThumb);
    kit::GetTextureManager().PurgeUnusedResources();
    mShownSelection = -1;
}

void CQorGamefiles::ForgetChildren()
{
    mList = nullptr;
    mThumb = nullptr;
    mLoad = nullptr;
    mSave = nullptr;
    mDelete = nullptr;
    mBack = nullptr;
    mTextMission = nullptr;
    mTextDate = nullptr;
    mTextTime = nullptr;
    mDown = nullptr;
    mUp = nullptr;
    mHeader = nullptr;
    mPendingQuestion = nullptr;
    mShownSelection = -1;
}

void CQorGamefiles::Clear()
{
    // The preview needs mThumb to let go of its picture, so it is released before the pointers are
    // emptied, and both happen before the base class clears the dialog.
    ReleasePreview();
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

void CQorGamefiles::OnHandleCallback(kit::Callback& callback)
{
    // Only the release needs work. It also resets mShownSelection, so the picture is built again
    // by a later Update and not by the restore callback.
    if (&callback == &kit::GetDeviceCallbacks().onReleaseResources)
        ReleasePreview();
}

void CQorGamefiles::Back()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    // The pause is ended first and independently of the hiding, which needs a mission that is not
    // in cutscene mode.
    if (game->IsPaused())
        ClosePauseMenu();
    // a cutscene keeps the dialog up
    const EMission* mission = game->GetMission();
    if (mission != nullptr && !mission->IsCutsceneMode())
        Hide();
}

void CQorGamefiles::Close()
{
    Back();
}

// ---------------------------------------------------------------- update

void CQorGamefiles::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached() || mList == nullptr)
        return;
    const int32_t selection = mList->GetSelection();
    // With nothing selected no action is possible, so all three buttons are disabled and the texts
    // emptied.
    if (selection < 0)
    {
        SetEnabled(mLoad, false);
        SetEnabled(mSave, false);
        SetEnabled(mDelete, false);
        if (mTextDate != nullptr)
            mTextDate->SetText(BLWString());
        if (mTextTime != nullptr)
            mTextTime->SetText(BLWString());
        mShownSelection = selection;
        return;
    }
    // An unchanged selection ends here, which keeps the save file's header from being read again
    // on each update.
    if (selection == mShownSelection)
        return;
    mShownSelection = selection;
    const SaveGameEntry* entry = mList->EntryAt(selection);
    // Declared out here because shown may point to it until the preview has been set. If the file
    // cannot be read, shown stays null and the preview gets no header.
    SaveGameHeader header;
    // the new entry has no file yet: its own picture shows
    const SaveGameHeader* shown = nullptr;
    if (entry != nullptr && entry->mIsNew)
        shown = &entry->mHeader;
    else if (entry != nullptr && ReadSaveGameHeader(entry->mPath, header))
        shown = &header;
    mPreview.Show(mThumb, shown);
    if (entry != nullptr)
    {
        if (mTextDate != nullptr)
            mTextDate->SetText(entry->mDateText);
        if (mTextTime != nullptr)
            mTextTime->SetText(entry->mTimeText);
    }
    // Load mode offers loading and deleting, save mode saving and deleting. When saving, row 0
    // cannot be deleted but row 1 can.
    if (mLoadMode != 0)
    {
        SetEnabled(mLoad, true);
        SetEnabled(mSave, false);
        SetEnabled(mDelete, mList->GetItemCount() > 0);
    }
    else
    {
        SetEnabled(mLoad, false);
        SetEnabled(mSave, true);
        // item 0 is the new entry (with 20 save games an existing one,
        // which cannot be deleted here either)
        SetEnabled(mDelete, selection >= 1);
    }
}

// ---------------------------------------------------------------- events

bool CQorGamefiles::OnEvent(const UIEvent& event)
{
    // Handles two kinds of event: a released button of this dialog, and the closing of the notice
    // after a question. Apart from a few early returns the event then goes on to the base class.
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventRelease && source != nullptr)
    {
        if (source == mLoad)
        {
            const SaveGameEntry* entry = mList != nullptr ? mList->SelectedEntry() : nullptr;
            if (entry != nullptr)
            {
                // Copied, because the entry belongs to the list and the path is still needed after
                // the dialog has been hidden.
                const BLWString path = entry->mPath;
                Hide();
                LoadGame(path);
            }
            return true;
        }
        if (source == mSave)
        {
            const SaveGameEntry* entry = mList != nullptr ? mList->SelectedEntry() : nullptr;
            CQorNotice* notice = Notice();
            // The question is asked only for an existing save game, and only if both the notice
            // and its text are there. In the other cases, such as the new entry, Save runs at
            // once.
            if (entry != nullptr && !entry->mIsNew && notice != nullptr &&
                StringTableHas(u"ID_LOADSAVE_REALLYOVERWRITE"))
            {
                mPendingQuestion = mSave;
                notice->ShowQuestion(BLWString(u"ID_LOADSAVE_REALLYOVERWRITE"), false, this, BLWString());
            }
            else
                Save();
        }
        else if (source == mDelete)
        {
            // Deleting needs the answer, so without a notice nothing is deleted.
            if (CQorNotice* notice = Notice())
            {
                // Recorded before the question opens, since the closing event has nothing else to
                // tell a delete from an overwrite.
                mPendingQuestion = mDelete;
                notice->ShowQuestion(BLWString(u"ID_LOADSAVE_REALLYDELETE"), false, this, BLWString());
            }
        }
        else if (source == mBack)
            Back();
        else if (source == mDown && mList != nullptr)
            mList->Scroll(1);
        else if (source == mUp && mList != nullptr)
            mList->Scroll(-1);
    }
    else if (kind == kUIEventDialogClosed && source != nullptr && source == Notice())
    {
        CQorNotice* notice = Notice();
        // The notice is shared between dialogs. An answer to a question that another owner asked
        // is passed to the base class and must not start a save or a delete here.
        if (notice->GetOwner() != this)
            return CQorSlidingDialog::OnEvent(event);
        if (mPendingQuestion == nullptr)
            return false;
        // The dialog is shown again whatever the answer was; an accepted overwrite hides it again
        // through Save.
        Show();
        const bool ok = notice->IsAnsweredOk();
        // the question stays recorded until the next one
        UIElement* pending = mPendingQuestion;
        if (ok && pending == mDelete)
            Delete();
        else if (ok && pending == mSave)
            Save();
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorGamefiles::Save()
{
    if (mList == nullptr)
        return;
    // The typed name is committed before the entry is read. If that gives no name, the title is
    // taken from the running game, and this must happen before the comment is copied from the
    // entry.
    const bool named = mList->CommitName();
    SaveGameEntry* entry = mList->EntryAt(mList->GetSelection());
    if (entry == nullptr)
        return;
    if (!named)
        entry->SetTitleFromGame();
    const BLWString path = entry->mPath;
    const BLWString comment = entry->GetTitle();
    SaveGame(path, &comment);
    Hide();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsPaused())
        ClosePauseMenu();
}

void CQorGamefiles::Delete()
{
    if (mList == nullptr)
        return;
    const SaveGameEntry* entry = mList->SelectedEntry();
    // The new entry has no file that could be deleted.
    if (entry == nullptr || entry->mIsNew)
        return;
    const BLWString path = entry->mPath;
    if (BLFileSystem* fs = BLFileSystem::GetInstance())
        fs->Delete(path, true);
    // Read before the reload, so that the list can be put back into save mode afterwards.
    const bool saving = mList->IsSaveMode();
    mList->Reload();
    if (saving)
        mList->EnterSaveMode();
    // After the reload the same index can stand for another save game. If row 2 was deleted and
    // row 2 is selected again, Update would see no change and keep the old picture and texts.
    mShownSelection = -1;
}
