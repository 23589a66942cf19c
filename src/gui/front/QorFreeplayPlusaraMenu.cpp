/*
 * Loads a dialog with two toggles and two boxes and keeps them in step with one flag,
 * mOriginalChosen. A released toggle goes through ChooseOriginal or ChoosePlusara, which set both
 * toggles, both boxes and the flag together. Cancel and Close detach and ask the GUI root for the
 * main menu, while OK detaches and shows the freeplay menu. Create takes the background hold and
 * Detach gives it back.
 */
#include "gui/front/QorFreeplayPlusaraMenu.h"

#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"

namespace
{

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

CQorFreeplayPlusaraMenu& GetQorFreeplayPlusaraMenu()
{
    static CQorFreeplayPlusaraMenu menu;
    return menu;
}

bool CQorFreeplayPlusaraMenu::Create()
{
    if (!Load(kLayout))
        return false;
    mCancel = FindChildAs<UIElement>(*this, "btnCancel");
    mOk = FindChildAs<UIElement>(*this, "btnOk");
    mSelectOriginal = FindChildAs<UIToggleButton>(*this, "btnSelectOriginal");
    mSelectPlusara = FindChildAs<UIToggleButton>(*this, "btnSelectPlusara");
    mBoxOriginal = FindChildAs<UIElement>(*this, "boxOriginal");
    mBoxPlusara = FindChildAs<UIElement>(*this, "boxPlusara");
    // The flag outlives Clear, so a reloaded layout shows the last choice again.
    if (mOriginalChosen)
        ChooseOriginal();
    else
        ChoosePlusara();
    mBackgroundHold.Take();
    return true;
}

void CQorFreeplayPlusaraMenu::Clear()
{
    mCancel = nullptr;
    mOk = nullptr;
    mSelectOriginal = nullptr;
    mSelectPlusara = nullptr;
    mBoxOriginal = nullptr;
    mBoxPlusara = nullptr;
    CQorSlidingDialog::Clear();
}

void CQorFreeplayPlusaraMenu::Detach()
{
    // Leaving early keeps a repeated Detach from releasing the background hold a second time.
    if (!IsAttached())
        return;
    CQorSlidingDialog::Detach();
    mBackgroundHold.Release();
}

void CQorFreeplayPlusaraMenu::ChooseOriginal()
{
    // Before Create or after Clear the widgets are null; the flag is still set then, and the next
    // Create applies it.
    if (mSelectOriginal != nullptr)
        mSelectOriginal->SetChecked(true);
    if (mSelectPlusara != nullptr)
        mSelectPlusara->SetChecked(false);
    SetShown(mBoxOriginal, true);
    SetShown(mBoxPlusara, false);
    mOriginalChosen = true;
}

void CQorFreeplayPlusaraMenu::ChoosePlusara()
{
    if (mSelectOriginal != nullptr)
        mSelectOriginal->SetChecked(false);
    if (mSelectPlusara != nullptr)
        mSelectPlusara->SetChecked(true);
    SetShown(mBoxOriginal, false);
    SetShown(mBoxPlusara, true);
    mOriginalChosen = false;
}

void CQorFreeplayPlusaraMenu::BackToMainMenu()
{
    Detach();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->ShowMainMenu();
}

void CQorFreeplayPlusaraMenu::Close()
{
    BackToMainMenu();
}

bool CQorFreeplayPlusaraMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    // The null test matters because the button members are null while no layout is loaded, and an
    // event without a source would otherwise match mCancel.
    if (source != nullptr && event.GetType() == kUIEventRelease)
    {
        if (source == mCancel)
        {
            BackToMainMenu();
            return true;
        }
        if (source == mOk)
        {
            Detach();
            if (auto* menu =
                    dynamic_cast<CQorFreeplayMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu)))
                menu->ShowInstantly();
            return true;
        }
        if (source == mSelectOriginal)
        {
            ChooseOriginal();
            return true;
        }
        if (source == mSelectPlusara)
        {
            ChoosePlusara();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
