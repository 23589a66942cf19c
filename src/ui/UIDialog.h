#pragma once
// A window whose content comes from a dialog file. Each game dialog
// implements Create by loading its file (Load) and finding the children it
// needs; the content is built at every Attach and destroyed at every
// Detach, so pointers to children are valid only while the dialog is on
// screen.
//
// The dialog file is an XML document whose root is "dialog" (any case):
// the dialog itself, with "version" 1, "id", the layout attributes and one
// child element per GUI element (the class without "UI": StaticText,
// Button ...), defines, style sheets and "if" blocks.
//
// Attaching sends the dialog-opened event (kind 5) once the dialog is in
// the tree; detaching sends the dialog-closed event (kind 6) once it has
// left the tree and before its children are destroyed.

#include "ui/UIWindow.h"

class UIDialog : public UIWindow
{
public:
    UIDialog() = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool LoadElement(const BLXmlElement& element) override;
    const char* GetClassName() const override { return "UIDialog"; }

    // UIElement: nothing happens when Create fails.
    void Attach(UIContainer* container) override;
    void Detach() override;

    // Builds the content; false leaves the dialog detached.
    virtual bool Create() = 0;

    // Loads the dialog file (a device path) into this dialog.
    bool Load(const char* path);

    // The version rules of dialog and page files: "version" required, and
    // read as an integer equal to 1.
    static bool CheckVersionPresent(const UIBase& owner, const BLXmlElement& element);
    static bool CheckVersion(const UIBase& owner, const char16_t* value);
    static constexpr int32_t kFileVersion = 1;
};

// An ordinary dialog beside others; the base of most game dialogs.
class UINonModalDialog : public UIDialog
{
public:
    const char* GetClassName() const override { return "UINonModalDialog"; }
};
