/*
 * Loads a page from an XML file and puts it on or takes it off the screen. Load checks the file
 * and its root, then hands the root to LoadElement, which wants a version there before UIWindow
 * reads the rest. Opening and closing requests go to the controller if one is set.
 */
#include "ui/UIPage.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIDialog.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

bool UIPage::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // The version is checked only while the load context is empty; in any other context the name
    // goes on to UIWindow like the rest.
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"version") == 0)
        return UIDialog::CheckVersion(*this, value);
    return UIWindow::ProcessAttribute(context, name, value);
}

bool UIPage::LoadElement(const BLXmlElement& element)
{
    if (!UIDialog::CheckVersionPresent(*this, element))
        return false;
    return UIWindow::LoadElement(element);
}

bool UIPage::Load(const char* path)
{
    BLXmlDocument document;
    if (!document.LoadFile(path))
    {
        ConsolePrintf("?UIPage: Could not load '%s'", path);
        return false;
    }
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
    {
        ConsolePrintf("?UIPage(%s): missing child element", path);
        return false;
    }
    if (BLWString::CompareNoCase(root->Value(), u"page") != 0)
    {
        ConsolePrintf("?UIPage(%s): First XML element is not 'page'", path);
        return false;
    }
    return LoadFromElement(*root);
}

void UIPage::Attach(UIContainer* container)
{
    if (!Create())
        return;
    // Attaching can end this page's life, so the token is taken first and a page that has expired
    // skips ResetHot.
    const std::weak_ptr<const char> life = GetLife();
    UIWindow::Attach(container);
    if (life.expired())
        return;
    if (UIManager* manager = UIManager::GetInstance())
        manager->ResetHot();
}

void UIPage::Detach()
{
    DetachAndClear(kUIEventPageClosed);
}

void UIPage::Close()
{
    if (UIWindowController* controller = GetController())
        controller->Notify(kCodeClose);
    else
        Detach();
}

void UIPage::OnOpenRequested()
{
    if (UIWindowController* controller = GetController())
        controller->Notify(kCodeOpen);
}
