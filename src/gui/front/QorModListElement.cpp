/*
 * Shows one mod entry in a list row and reports a press on the row's button back to the list as a
 * selection. OnLoaded looks up the child elements, then the list hands over an item through
 * SetData, which stores the item number that a later press passes to SetSelection. Every child is
 * optional: one the layout lacks stays null and is skipped.
 */
#include "gui/front/QorModListElement.h"

#include "game/scene/EModManager.h"
#include "gui/front/QorModList.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

void UIQorModListElement::FindChildren()
{
    mSelect = FindChildAs<UIGeneralButton>(*this, "btnSelect");
    mIcon = FindChildAs<UIStaticBitmap>(*this, "bmpIcon");
    mNameNormal = FindChildAs<UIStaticText>(*this, "textNameNormal");
    mNameSelected = FindChildAs<UIStaticText>(*this, "textNameSelected");
    mSelectedBackground = FindChildAs<UIElement>(*this, "bmpSelectedBG");
}

bool UIQorModListElement::OnLoaded()
{
    UIListElement::OnLoaded();
    FindChildren();
    return true;
}

bool UIQorModListElement::OnEvent(const UIEvent& event)
{
    // The source is tested for null first because mSelect is null too when the layout has no
    // button, and the two would then compare equal.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr && event.GetSource() == mSelect)
    {
        if (auto* list = dynamic_cast<UIList*>(GetParent()))
            list->SetSelection(mItemIndex);
        return true;
    }
    return UIListElement::OnEvent(event);
}

void UIQorModListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    mItemIndex = item;
    auto* mods = dynamic_cast<UIQorModList*>(list);
    // A list of another type or an item out of range gives null; the row then keeps its previous
    // icon and texts, and only the base class sees the new data.
    const EModEntry* mod = mods != nullptr ? mods->GetMod(item) : nullptr;
    if (mod != nullptr)
    {
        if (mIcon != nullptr && !mIcon->SetBitmap(mod->mIconPath, false))
            mIcon->SetBitmap(BLWString(kDefaultIcon), false);
        const bool compatible = UIQorModList::IsCompatible(*mod);
        // A selected row that is not compatible takes the other branch and keeps the normal name
        // without the background.
        if (selected && compatible)
        {
            if (mNameNormal != nullptr)
                mNameNormal->Hide();
            if (mNameSelected != nullptr)
            {
                mNameSelected->SetText(mod->mDisplayName);
                mNameSelected->Show();
            }
            if (mSelectedBackground != nullptr)
                mSelectedBackground->Show();
        }
        else
        {
            if (mNameNormal != nullptr)
            {
                mNameNormal->SetText(mod->mDisplayName);
                mNameNormal->Show();
            }
            if (mNameSelected != nullptr)
                mNameSelected->Hide();
            if (mSelectedBackground != nullptr)
                mSelectedBackground->Hide();
        }
        if (mSelect != nullptr)
        {
            if (compatible)
                mSelect->Enable();
            else
                mSelect->Disable();
        }
    }
    UIListElement::SetData(list, item, row, selected);
}
