#pragma once
// A full-screen page (loading, download and in-game pages). A window, not
// a dialog: its file's root is "page" (any case) with the dialog file's
// rules otherwise; attaching posts nothing, detaching posts the
// page-closed event (kind 14) and destroys the content. Attaching a page
// to the top level closes the pages already there.

#include "ui/UIWindow.h"

class UIPage : public UIWindow
{
public:
    UIPage() = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool LoadElement(const BLXmlElement& element) override;
    const char* GetClassName() const override { return "UIPage"; }
    bool IsPage() const override { return true; }
    const UIPage* AsPage() const override { return this; }
    UIPage* AsPage() override { return this; }

    // UIElement
    void Attach(UIContainer* container) override;
    void Detach() override;

    virtual bool Create() = 0;
    // Through the controller when there is one (code 2), else detaches at
    // once.
    virtual void Close();
    // Through the controller when there is one (code 1), else nothing.
    virtual void OnOpenRequested();

    // Loads the page file (a device path) into this page.
    bool Load(const char* path);
};
