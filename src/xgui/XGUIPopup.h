#pragma once
// What the desktop asks of an open popup menu: the menus derive from it.

#include "xgui/XGUIContainer.h"

class XGUIPopup : public XGUIContainer
{
public:
    // How an element relates to the popup chain.
    enum Kind : int32_t
    {
        // not part of it: a press there closes the popup
        kOutside = 0,
        // part of it, and the popup stays open (a submenu's entry)
        kInside = 1,
        // a plain item: its release closes the popup
        kItem = 2,
    };

    using XGUIContainer::XGUIContainer;

    virtual int32_t Classify(XGUIElement* element) = 0;
    // Whether a key press is one of the chain's accelerators (and ran it).
    virtual bool HasAcceleratorKey(const XGUIEvent& event) = 0;
    // The submenu opened from this one, or null.
    virtual XGUIPopup* GetOpenSubmenu() const = 0;
};
