/*
 * Drives the sliding window around the drone camera view. Create finds the child elements, keeps
 * the view hidden and sets the two slide positions. From then on SlideIn and SlideOut are the only
 * places that switch the buttons and the view, so clicks arriving through OnEvent and Toggle and
 * direct calls to the slides leave the same look. A child missing from the layout stays null and
 * is skipped wherever it is used.
 */
#include "gui/hud/QorThermalViewDialog.h"

#include "ge_baselib/BLConsole.h"
#include "gui/front/ThermalView.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

namespace
{

// Null when the root is null, the id is unknown or the element has another type.
template <typename T>
T* FindIn(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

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

bool CQorThermalViewDialog::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?thermalview.xml failed");
        return false;
    }
    mBackground = FindIn<UIElement>(this, "thermalviewbackground");
    mView = FindIn<UIThermalView>(this, "view");
    if (mView != nullptr)
    {
        // hidden until the window opens; the window being made is no close
        // by the player, so a drone already in flight still opens it
        mView->Hide();
        mView->AllowAutoOpen();
    }
    mOpen = FindIn<UIElement>(this, "btnOpen");
    mClose = FindIn<UIElement>(this, "btnClose");
    mViewButton = FindIn<UIElement>(this, "btnView");
    if (UIStaticText* text = FindIn<UIStaticText>(this, "text"))
        text->SetTextId(BLWString(u"ID_HEADLINE_THERMALVIEW"));
    const float width = UIRenderState::kVirtualWidth;
    // Open and closed places differ only in x, by 259 - 23 = 236 units; closed, the left edge
    // stays 23 units inside the right border.
    SetSlide(width - kOpenFromRight, kTop, width - kClosedFromRight, kTop, kSlideTime, false);
    return true;
}

void CQorThermalViewDialog::ShowButtons(bool open)
{
    SetShown(mOpen, !open);
    SetShown(mClose, open);
    SetShown(mView, open);
}

void CQorThermalViewDialog::SlideIn(float delay)
{
    CQorSlidingDialog::SlideIn(delay);
    ShowButtons(true);
}

void CQorThermalViewDialog::SlideOut()
{
    CQorSlidingDialog::SlideOut();
    ShowButtons(false);
}

void CQorThermalViewDialog::Toggle()
{
    if (IsOpen())
        SlideOut();
    else
        SlideIn(0.0f);
}

bool CQorThermalViewDialog::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr)
    {
        const UIBase* source = event.GetSource();
        // The null test keeps a missing button from matching.
        if ((source == mOpen || source == mClose) && source != nullptr)
        {
            Toggle();
            return true;
        }
        if (source == mViewButton && mViewButton != nullptr)
        {
            if (mView != nullptr)
                mView->FlyCameraToDrone();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
