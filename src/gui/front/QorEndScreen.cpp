/*
 * Loads the closing picture, stretches its full-screen layers to the virtual screen, centres the
 * bitmap and turns a press into a request to quit.
 */
#include "gui/front/QorEndScreen.h"

#include "gui/front/QorAppServices.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"

CQorEndScreen::~CQorEndScreen()
{
    if (GetParent() != nullptr)
        Detach();
}

bool CQorEndScreen::Create()
{
    if (!Load(kLayout))
        return false;
    for (const char* id : {"tutorialinstruction", "clickedyclick", "bg_default"})
    {
        UIBase* found = FindById(BLString(id));
        // Each of these elements is optional; an id the layout lacks is passed over.
        if (UIElement* element = found != nullptr ? found->AsElement() : nullptr)
        {
            element->SetHeight(UIRenderState::kVirtualHeight);
            element->SetWidth(UIRenderState::kVirtualWidth);
        }
    }
    UIBase* picture = FindById(BLString("backgroundbitmap"));
    if (UIElement* element = picture != nullptr ? picture->AsElement() : nullptr)
        element->CenterOnScreen();
    return true;
}

bool CQorEndScreen::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress)
    {
        // The press counts as handled even when no quit service is set, so it does not reach
        // UIDialog.
        if (GetQorAppServices().requestQuit)
            GetQorAppServices().requestQuit();
        return true;
    }
    return UIDialog::OnEvent(event);
}

void CQorEndScreen::Open()
{
    Attach(nullptr);
}
