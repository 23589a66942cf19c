/*
 * Puts a bitmap in the place of a menu entry's text: the constructor loads it, the item takes its
 * width and height, and Draw lays the lit band, frame and submenu arrow over it.
 */
#include "xgui/XGUIMenuIconItem.h"

#include "xgui/XGUIKeys.h"
#include "xgui/XGUIMenu.h"
#include "xgui/XGUIPainter.h"

XGUIMenuIconItem::XGUIMenuIconItem(const BLString& path) : XGUIMenuItem(path)
{
    mIcon.Load(path);
    // The base constructor could only reach the base SizeToText, which measures the path as text,
    // so size and client area are worked out again from the loaded bitmap.
    SizeToText();
    UpdateLayout();
}

void XGUIMenuIconItem::SizeToText()
{
    mSeparator = false;
    mRect.w = mIcon.GetWidth();
    mRect.h = mIcon.GetHeight();
}

void XGUIMenuIconItem::Draw()
{
    XGUIPainter* painter = XGUIPainter::GetInstance();
    if (painter == nullptr)
        return;
    mIcon.SetColor(IsActive() ? 0xffffffffu : 0x80ffffffu);
    mIcon.Draw(mRect.x, mRect.y, 1.0f, 1.0f);
    if (mHighlight != kNormal)
    {
        // a see-through lit band over the picture
        const uint32_t band = (mColor & 0x00ffffffu) | 0x80000000u;
        painter->FillGradientRect(mRect, ColorBrighten(band, 64), ColorDarken(band, 32), 1);
        painter->DrawFrame(mRect, ColorBrighten(band, 96), ColorDarken(band, 96), 2);
    }
    if (mSubmenu != nullptr && !mBarItem)
    {
        const uint32_t arrow = IsActive() ? mTextColor : ((mTextColor & 0x00ffffffu) | 0x40000000u);
        painter->DrawArrowRight(mClientRect.x + mClientRect.w - 10.0f, mClientRect.y + 3.0f, arrow);
    }
}
