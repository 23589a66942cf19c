/*
 * Loads a dialog from its file and puts it on screen. Load checks the root node and passes it on
 * to LoadElement, which insists on a version before the window reads the rest. Attach runs Create
 * first, so the content is complete when the dialog enters the tree.
 */
#include "ui/UIDialog.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

// Only tests that the attribute is there; its value is checked by CheckVersion once the attributes
// are processed.
bool UIDialog::CheckVersionPresent(const UIBase& owner, const BLXmlElement& element)
{
    if (element.Attribute("version") != nullptr)
        return true;
    // the id is not read yet: the message shows the one held before
    ConsolePrintf("?%s '%s': Version undefined", owner.GetClassName(), owner.GetIdText());
    return false;
}

bool UIDialog::CheckVersion(const UIBase& owner, const char16_t* value)
{
    const int32_t version = ParseInt(value);
    if (version == kFileVersion)
        return true;
    ConsolePrintf("?%s '%s': Invalid version %d", owner.GetClassName(), owner.GetIdText(), version);
    return false;
}

bool UIDialog::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // Only the dialog's own version is checked here; inside a nested node the name goes on to the
    // window.
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"version") == 0)
        return CheckVersion(*this, value);
    return UIWindow::ProcessAttribute(context, name, value);
}

bool UIDialog::LoadElement(const BLXmlElement& element)
{
    if (!CheckVersionPresent(*this, element))
        return false;
    return UIWindow::LoadElement(element);
}

bool UIDialog::Load(const char* path)
{
    BLXmlDocument document;
    if (!document.LoadFile(path))
    {
        ConsolePrintf("?UIDialog: Could not load '%s'", path);
        return false;
    }
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr || BLWString::CompareNoCase(root->Value(), u"dialog") != 0)
    {
        ConsolePrintf("?UIDialog(%s): First XML element is not 'dialog'", path);
        return false;
    }
    return LoadFromElement(*root);
}

void UIDialog::Attach(UIContainer* container)
{
    if (!Create())
        return;
    // Attaching and sending the event run other code that may destroy this dialog. The weak
    // pointer outlives it, so it is tested after each of these calls before the dialog is used
    // again.
    const std::weak_ptr<const char> life = GetLife();
    UIWindow::Attach(container);
    if (life.expired())
        return;
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr)
        return;
    manager->SendEvent(UIKindEvent(kUIEventDialogOpened, this));
    if (life.expired())
        return;
    manager->ResetHot();
}

void UIDialog::Detach()
{
    DetachAndClear(kUIEventDialogClosed);
}
