/*
 * Runs the mod menu from loading its layout to switching the game over. Create finds the children
 * and fills the list, Update notices a changed selection and refreshes the texts and OK, and
 * OnEvent leads OK or a double click into the manager's check. A passed check activates at once,
 * while a failed one puts up a shared notice whose closing event comes back to OnEvent. The
 * selected entry belongs to the manager, so it must not be used after Activate has rebuilt the
 * manager's list.
 */
#include "gui/front/QorModsMenu.h"

#include "game/scene/EModManager.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorModList.h"
#include "gui/front/QorModListElement.h"
#include "gui/front/QorNotice.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

namespace
{

CQorNotice* Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

// Formatting with %s needs a real pointer, so a string without text becomes an empty one.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

} // namespace

CQorModsMenu& GetQorModsMenu()
{
    static CQorModsMenu menu;
    return menu;
}

CQorModsMenu::~CQorModsMenu()
{
    if (IsAttached())
        Detach();
}

bool CQorModsMenu::Create()
{
    if (!Load(kLayout))
        return false;
    mOk = FindChildAs<UIGeneralButton>(*this, "btnOk");
    // OK starts disabled because nothing is selected yet; Update enables it for a compatible
    // selection.
    if (mOk != nullptr)
        mOk->Disable();
    mCancel = FindChildAs<UIGeneralButton>(*this, "btnCancel");
    mScrollUp = FindChildAs<UIGeneralButton>(*this, "btnScrollUp");
    mScrollDown = FindChildAs<UIGeneralButton>(*this, "btnScrollDown");
    mList = FindChildAs<UIQorModList>(*this, "listMods");
    if (mList != nullptr)
        mList->Fill();
    mAuthor = FindChildAs<UIStaticText>(*this, "textAuthor");
    mComment = FindChildAs<UIStaticText>(*this, "textComment");
    if (mAuthor != nullptr)
        mAuthor->Hide();
    if (mComment != nullptr)
        mComment->Hide();
    mShownSelection = -1;
    mQuestionPending = false;
    // This request is paired with HideCounted in Clear. It comes after the early return, so a
    // failed load asks for no background.
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->ShowCounted();
    return true;
}

void CQorModsMenu::Clear()
{
    mOk = nullptr;
    mCancel = nullptr;
    mScrollUp = nullptr;
    mScrollDown = nullptr;
    mList = nullptr;
    mAuthor = nullptr;
    mComment = nullptr;
    mShownSelection = -1;
    mQuestionPending = false;
    CQorSlidingDialog::Clear();
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->HideCounted(false);
}

void CQorModsMenu::Update()
{
    CQorSlidingDialog::Update();
    if (mList == nullptr)
        return;
    int32_t selection = mList->GetSelection();
    // All negative selections become -1, so that the comparison with mShownSelection does not see
    // a change between two values that both mean nothing is selected.
    if (selection < 0)
        selection = -1;
    // Texts and buttons are touched only when the selection changes, not on each update.
    if (selection == mShownSelection)
        return;
    mShownSelection = selection;
    const EModEntry* mod = mList->GetMod(selection);
    if (mod == nullptr)
    {
        if (mAuthor != nullptr)
            mAuthor->Hide();
        if (mComment != nullptr)
            mComment->Hide();
        if (mOk != nullptr)
            mOk->Disable();
        return;
    }
    if (mAuthor != nullptr)
    {
        const StringsMetaList* strings = StringsMetaList::GetInstance();
        // Without a string table the identifier itself serves as the label. With the label
        // "Author" and the author "Sam" the line reads "Author: Sam".
        const BLWString label = strings != nullptr ? strings->Lookup(BLWString(u"ID_MOD_INFO_AUTHOR"))
                                                   : BLWString(u"ID_MOD_INFO_AUTHOR");
        mAuthor->SetText(BLWString::Formatted(u"%s: %s", Text(label), Text(mod->mAuthor)));
        mAuthor->Show();
    }
    if (mComment != nullptr)
    {
        mComment->SetText(mod->mComment);
        mComment->Show();
    }
    if (mOk != nullptr)
    {
        if (UIQorModList::IsCompatible(*mod))
            mOk->Enable();
        else
            mOk->Disable();
    }
}

void CQorModsMenu::CheckAndActivate(const EModEntry& mod)
{
    // No manager counts as a failed check, so the question is asked in that case as well.
    const EModManager* manager = EModManager::GetInstance();
    if (manager != nullptr && manager->CheckMod(mod))
    {
        Activate(mod);
        Close();
        return;
    }
    CQorNotice* notice = Notice();
    if (notice == nullptr)
        return;
    notice->ShowQuestion(BLWString(u"ID_MOD_CHECK_FAILED"), true, nullptr, BLWString());
    // Marks the notice as this menu's, which OnEvent requires before it acts on the answer. When
    // there is no notice the method has already returned, so the flag cannot stay set for a
    // question that was never shown.
    mQuestionPending = true;
}

// The reference may be dead once Initialize has run, and the list's pointers with it, which is why
// the callers do nothing but close the menu afterwards.
void CQorModsMenu::Activate(const EModEntry& mod)
{
    auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
    if (menu != nullptr)
        menu->StopMusic();
    // the entry goes with the manager's list: keep its name first
    const BLWString name = mod.mFolder;
    if (EModManager* manager = EModManager::GetInstance())
    {
        // SwitchMod comes first so that Initialize rebuilds with the new folder name already
        // chosen.
        manager->SwitchMod(name);
        manager->Initialize();
    }
    if (menu != nullptr)
        menu->RestartMusic();
}

bool CQorModsMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventDoubleClick && source != nullptr && source->AsElement() != nullptr)
    {
        const UIContainer* parent = source->AsElement()->GetParent();
        if (parent != nullptr &&
            BLString(parent->GetClassName()).EqualsNoCase(BLString("UIQorModListElement")))
        {
            // The entry comes from the list's selection, not from the clicked row; the row sets
            // that selection when its button is pressed. A double click on an incompatible row is
            // used up without effect.
            const EModEntry* mod = mList != nullptr ? mList->GetSelectedMod() : nullptr;
            if (mod != nullptr && UIQorModList::IsCompatible(*mod))
                CheckAndActivate(*mod);
            return true;
        }
    }
    if (kind == kUIEventRelease && source != nullptr)
    {
        if (source == mOk)
        {
            // Compatibility is not asked again here, since Update keeps OK disabled for an
            // incompatible entry.
            if (const EModEntry* mod = mList != nullptr ? mList->GetSelectedMod() : nullptr)
                CheckAndActivate(*mod);
            return true;
        }
        if (source == mScrollDown || source == mScrollUp)
        {
            if (mList != nullptr)
                mList->Scroll(source == mScrollDown ? 1 : -1);
            return true;
        }
        if (source == mCancel)
        {
            Close();
            return true;
        }
    }
    if (kind == kUIEventDialogClosed && source != nullptr)
    {
        CQorNotice* notice = Notice();
        // The notice is shared by other screens, so its closing alone does not say whose question
        // was answered. Returning false leaves the event unhandled and skips the base class too.
        if (notice != nullptr && source == notice)
        {
            // only the answer to this menu's own question
            if (!mQuestionPending || notice->GetOwner() != nullptr)
                return false;
            mQuestionPending = false;
            const EModEntry* mod = mList != nullptr ? mList->GetSelectedMod() : nullptr;
            // The entry is looked up afresh instead of being kept from the time of the question.
            // Any answer but OK leaves the menu open with the current mod unchanged.
            if (notice->IsAnsweredOk() && mod != nullptr)
            {
                Activate(*mod);
                Close();
            }
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
