#pragma once
// The strip of menu titles along the top of the screen, the desktop's
// attached element. Each title (XGUIMenuBarItem) opens its menu as the
// desktop's popup on a press, or when the mouse moves onto it while another
// menu of the bar is open; alt and the title's marked letter open it from
// the keyboard. Up to 32 menus; a status text sits at the right end.

#include "xgui/XGUIContainer.h"
#include "xgui/XGUIMenuItem.h"

#include <array>

class XGUIMenu;

class XGUIMenuBarItem : public XGUIMenuItem
{
public:
    explicit XGUIMenuBarItem(const BLString& caption);

    // Places its menu right below it.
    void MoveBy(float dx, float dy) override;
    // Only the flag: the bar lays its titles out itself.
    void SetVisible(bool visible) override;
    bool HandleInput(const XGUIEvent& event) override;

protected:
    void SizeToText() override;

private:
    void OpenMenu();
};

class XGUIMenubar : public XGUIContainer
{
public:
    static constexpr int32_t kMenuSlots = 32;

    explicit XGUIMenubar(int32_t leftOffset);
    ~XGUIMenubar() override;

    // The bar spans the parent's client width from the left offset.
    void OnParentResized() override;
    void SetParent(XGUIContainer* parent) override;
    // Hiding releases the menus at the desktop.
    void SetVisible(bool visible) override;
    void Draw() override;
    bool HandleInput(const XGUIEvent& event) override;
    // Menus without a listener take the bar's.
    void SetListener(XGUIListener* listener) override;
    XGUIElement* AddChild(XGUIElement*) override { return nullptr; }
    // Takes a menu (and its title) off the bar.
    void RemoveChild(XGUIElement* menu) override;

    // The menu gets a title at the end of the bar; all 32 taken: not added.
    virtual XGUIMenu* AddMenu(XGUIMenu* menu);
    virtual void SetStatusText(const BLString& text) { mStatusText = text; }
    XGUIMenu* GetMenu(int32_t slot) const;

private:
    void LayoutTitles();

    float mNextItemX = 2.0f;
    std::array<XGUIMenu*, kMenuSlots> mMenus{};
    BLString mStatusText;
    int32_t mLeftOffset = 0;
};
