#pragma once
// One entry of a drop-down menu: a text with an accelerator letter and a
// hotkey, a separator (the caption "-"), or the opener of a submenu, which
// it owns. Choosing it (the left button released over it, its hotkey, or
// enter while it is highlighted) sends notification 5 to its listener.
// '&' in a caption marks the accelerator as '>' does.

#include "xgui/XGUIElement.h"

class XGUIMenu;

class XGUIMenuItem : public XGUIElement
{
public:
    enum Highlight : int32_t
    {
        kNormal = 0,
        kLit = 1,
        // highlighted with its submenu open
        kOpen = 2,
    };

    explicit XGUIMenuItem(const BLString& caption);
    // Detaches and deletes its submenu.
    ~XGUIMenuItem() override;

    // Also makes this item the submenu's owner.
    virtual void SetSubmenu(XGUIMenu* menu);
    virtual XGUIMenu* GetSubmenu() const { return mSubmenu; }
    virtual int32_t GetHighlight() const { return mHighlight; }
    virtual void SetHighlight(int32_t highlight) { mHighlight = highlight; }
    virtual void SetSeparator(bool separator) { mSeparator = separator; }
    virtual bool IsSeparator() const { return mSeparator; }
    virtual bool HasIcon() const { return false; }
    virtual bool IsBarItem() const { return mBarItem; }

    // The inner area: 4 in from the left, 1 from the top.
    void UpdateLayout() override;
    // Both let the menu that holds the item lay itself out again.
    void SetVisible(bool visible) override;
    // Sizes the item by its text in the desktop's fonts.
    void SetText(const BLString& caption) override;
    // Carries the submenu along at the item's right edge.
    void MoveBy(float dx, float dy) override;
    void Draw() override;
    bool HandleInput(const XGUIEvent& event) override;

    // The menu that holds the item; null in a bar or alone.
    XGUIMenu* GetMenu() const;

protected:
    // The text's size; a bar title sizes itself differently.
    virtual void SizeToText();

    bool mSeparator = false;
    XGUIMenu* mSubmenu = nullptr;
    int32_t mHighlight = kNormal;
    bool mBarItem = false;
};

// '&' becomes the accelerator marker '>'.
BLString XGUIMenuCaption(const BLString& caption);
