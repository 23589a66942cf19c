#pragma once
// A menu item that shows a bitmap instead of a text: its caption is the
// bitmap's path, and the item takes the bitmap's size. It opens submenus
// and is chosen as a text item is.

#include "xgui/XGUIMenuItem.h"
#include "xgui/XGUITexture.h"

class XGUIMenuIconItem : public XGUIMenuItem
{
public:
    explicit XGUIMenuIconItem(const BLString& path);

    bool HasIcon() const override { return true; }
    void Draw() override;
    const XGUITexture& GetIcon() const { return mIcon; }

protected:
    void SizeToText() override;

private:
    XGUITexture mIcon;
};
