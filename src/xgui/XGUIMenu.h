#pragma once
// A drop-down menu: a column of items that the desktop shows as its popup
// (from a menu bar title or from an item of another menu). It fades in,
// keeps itself on the screen by flipping to the other side of its opener
// or by shifting inside the edge, takes the arrow keys, enter and its
// items' accelerator letters while it holds the focus, and passes hotkeys
// on to its items even while closed. Items are added with AddItem and
// AddSubmenu, never with AddChild; they are owned by the menu.

#include "xgui/XGUIPopup.h"

class XGUIMenuItem;
class XGUIMenuIconItem;

class XGUIMenu : public XGUIPopup
{
public:
    explicit XGUIMenu(const BLString& caption);
    // Deletes the items and forgets the owner item's link.
    ~XGUIMenu() override;

    // Records the time (for the fade-in); a shown menu fits itself on the
    // screen first, a hidden one returns to its place and lowers every
    // item; the owner item's highlight follows.
    void SetVisible(bool visible) override;
    // The owner item follows.
    void SetActive(bool active) override;
    void Draw() override;
    bool HandleInput(const XGUIEvent& event) override;
    // Items come through AddItem only.
    XGUIElement* AddChild(XGUIElement*) override { return nullptr; }
    void RemoveChild(XGUIElement*) override {}

    // Stacks the visible items from the top and sizes the menu to them.
    virtual void Relayout();
    // The rectangle (the menu's own when null) lies within the screen.
    virtual bool FitsVertically(const XGUIRect* rect) const;
    virtual bool FitsHorizontally(const XGUIRect* rect) const;
    virtual bool FlipVertical();
    virtual void RestorePosition();
    virtual XGUIMenuItem* AddItem(const BLString& caption);
    // An item showing the bitmap of the path.
    virtual XGUIMenuIconItem* AddIconItem(const BLString& path);
    // An item with the menu's text, accelerator and hotkey opening it.
    virtual XGUIMenu* AddSubmenu(XGUIMenu* menu);
    // A key press that is one of the items' accelerators.
    bool HasAcceleratorKey(const XGUIEvent& event) override;
    virtual void SetOwnerItem(XGUIMenuItem* item) { mOwnerItem = item; }
    virtual XGUIMenuItem* GetOwnerItem() const { return mOwnerItem; }
    virtual bool FlipHorizontal();
    virtual void EnsureOnScreen();
    virtual void SetOpenSubmenu(XGUIMenu* menu) { mOpenSubmenu = menu; }
    XGUIPopup* GetOpenSubmenu() const override { return mOpenSubmenu; }
    // 0 not in the chain, 1 the menu or its open submenu, 2 a plain item,
    // 3 an item with a submenu, 4 a separator; deeper submenus answer for
    // their own.
    int32_t Classify(XGUIElement* element) override;
    bool IsFlippedDown() const { return mFlippedDown; }
    bool IsFlippedRight() const { return mFlippedRight; }

    // Forgets its parent and owner without telling them (the owner item is
    // being destroyed).
    void Detach();

private:
    // The first highlighted item's slot; -1 when none.
    int32_t FindHighlighted() const;
    // The next active, non-separator item from the slot, cyclically.
    int32_t StepItem(int32_t from, int32_t step) const;
    void Send(XGUIElement* element, int32_t type);
    // The item into the first free slot, with the menu's listener.
    template <class Item>
    Item* Take(Item* item);

    uint32_t mOpenTime = 0;
    XGUIMenuItem* mOwnerItem = nullptr;
    XGUIMenu* mOpenSubmenu = nullptr;
    bool mFlippedDown = true;
    bool mFlippedRight = false;
    float mSavedX = -1.0f;
    float mSavedY = -1.0f;
};
