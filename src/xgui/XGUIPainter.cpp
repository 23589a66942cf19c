/*
 * Turns rectangles and colours into renderer calls and draws the toolkit's small bitmaps.
 * Rectangles arrive as position and size and go on as two corners. Colours are scaled by
 * ApplyOpacity before they are averaged or handed on, so the helpers expect unscaled ones. Marks
 * and arrows share DrawBitmap, which tints a texture loaded by the constructor.
 */
#include "xgui/XGUIPainter.h"

#include "ge_baselib/BLString.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIRect.h"
#include "xgui/XGUIRenderer.h"

// The constructor loads these by index, so a new Bitmap value needs its path at the same position.
// An entry missing at the end would be a null pointer.
const char* const XGUIPainter::kBitmapPaths[kBitmapCount] = {
    "xgui/bitmaps/check_off.tga", "xgui/bitmaps/check_on.tga",   "xgui/bitmaps/check_on2.tga",
    "xgui/bitmaps/radio_off.tga", "xgui/bitmaps/radio_on.tga",   "xgui/bitmaps/arrow_le.tga",
    "xgui/bitmaps/arrow_ri.tga",  "xgui/bitmaps/arrow_up.tga",   "xgui/bitmaps/arrow_dn.tga",
    "xgui/bitmaps/tree_open.tga", "xgui/bitmaps/tree_closed.tga"};

namespace
{

// Creates the renderer on first use if there is none yet; the drawing methods use the result
// without a check.
XGUIRenderer* Front()
{
    XGUIRenderer* renderer = XGUIRenderer::GetInstance();
    return renderer != nullptr ? renderer : XGUIRenderer::Create();
}

} // namespace

uint32_t XGUIColorMean(uint32_t a, uint32_t b)
{
    uint32_t mean = 0;
    // Each channel is moved down to a byte of its own before adding, so a sum above 255 cannot
    // carry into its neighbour. 0xff804020 and 0xff000000 give 0xff402010.
    for (int32_t shift = 0; shift < 32; shift += 8)
        mean |= ((((a >> shift) & 0xffu) + ((b >> shift) & 0xffu)) / 2u) << shift;
    return mean;
}

XGUIPainter::XGUIPainter()
{
    for (int32_t i = 0; i < kBitmapCount; ++i)
        mBitmaps[i].Load(BLString(kBitmapPaths[i]));
}

uint32_t XGUIPainter::ApplyOpacity(uint32_t color) const
{
    // Full opacity needs its own case, since 255 * 255 / 256 would give 254. At opacity 128 an
    // alpha of 255 becomes 127. The value is not clamped, so it has to lie between 0 and 255.
    if (mOpacity == 255)
        return color;
    const uint32_t alpha = (color >> 24) * static_cast<uint32_t>(mOpacity) / 256u;
    return (color & 0x00ffffffu) | (alpha << 24);
}

void XGUIPainter::DrawRect(const XGUIRect& rect, uint32_t c) const
{
    Front()->DrawRectangle(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, ApplyOpacity(c));
}

void XGUIPainter::FillRect(const XGUIRect& rect, uint32_t c) const
{
    Front()->FillRectangle(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, ApplyOpacity(c));
}

void XGUIPainter::DrawLine(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) const
{
    Front()->DrawLine(x1, y1, x2, y2, ApplyOpacity(c1), ApplyOpacity(c2));
}

void XGUIPainter::FillGradientRect(const XGUIRect& rect, uint32_t a, uint32_t b, int32_t mode) const
{
    a = ApplyOpacity(a);
    b = ApplyOpacity(b);
    // Seen as a whole, mode 0 runs from top to bottom, mode 1 from left to right, and mode 2 from
    // the top left corner to the bottom right.
    uint32_t c[4] = {a, b, 0, 0};
    if (mode == 0)
    {
        c[1] = a;
        c[2] = b;
        c[3] = b;
    }
    else if (mode == 1)
    {
        c[2] = b;
        c[3] = a;
    }
    else if (mode == 2)
    {
        const uint32_t m = XGUIColorMean(a, b);
        c[1] = m;
        c[2] = b;
        c[3] = m;
    }
    Front()->FillGradient(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, c[0], c[1], c[2], c[3]);
}

void XGUIPainter::DrawFrame(const XGUIRect& rect, uint32_t a, uint32_t b, int32_t mode) const
{
    a = ApplyOpacity(a);
    b = ApplyOpacity(b);
    // Here c becomes the right edge's first colour and d the bottom edge's. These starting values
    // already are mode 1, which is why it has no branch below.
    uint32_t c = b;
    uint32_t d = a;
    if (mode == 0)
    {
        c = a;
        d = b;
    }
    else if (mode == 2)
    {
        c = XGUIColorMean(a, b);
        d = c;
    }
    else if (mode != 1)
    {
        c = b;
        b = 0;
        d = 0;
    }
    XGUIRenderer* front = Front();
    const float x = rect.x;
    const float y = rect.y;
    // The horizontal lines run one unit further to take in the right-hand corners: with x 10 and
    // width 100 they go to 111, while the right edge stands at 110.
    front->DrawLine(x, y, x + rect.w + 1.0f, y, a, c);
    front->DrawLine(x, y, x, y + rect.h, a, c);
    front->DrawLine(x + rect.w, y, x + rect.w, y + rect.h, c, b);
    front->DrawLine(x, y + rect.h, x + rect.w + 1.0f, y + rect.h, d, b);
}

void XGUIPainter::DrawTriangle(float, float, float, float, float, float, uint32_t, uint32_t, uint32_t) const
{
}

void XGUIPainter::DrawDecoration(const XGUIRect&, float) const {}

void XGUIPainter::DrawCheckMark(float x, float y, bool on, uint32_t c)
{
    DrawBitmap(on ? kCheckOn : kCheckOff, x, y, c);
}

void XGUIPainter::DrawRadioMark(float x, float y, bool on, uint32_t c)
{
    DrawBitmap(on ? kRadioOn : kRadioOff, x, y, c);
}

void XGUIPainter::DrawStateMark(float x, float y, uint32_t c, char ch)
{
    if (ch == '.')
    {
        DrawBitmap(kCheckOn2, x, y, c);
        return;
    }
    if (ch == '+')
    {
        DrawBitmap(kCheckOn, x, y, c);
        return;
    }
    DrawBitmap(kCheckOff, x, y, c);
    // Scaled only after the box is drawn, because DrawBitmap applies the opacity itself and would
    // otherwise dim the box twice.
    c = ApplyOpacity(c);
    const bool letterOrDigit =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    // Other characters, such as a space, leave the box empty.
    if (!letterOrDigit || desktop == nullptr)
        return;
    // embossed: a light copy down and right, the dark one over it
    XGUIFont& font = desktop->GetFontC();
    // The font is shared with other users of the desktop, so its colour is put back at the end.
    const uint32_t kept = font.GetColor();
    const char text[2] = {ch, 0};
    // The mask clears the two lowest alpha bits, turning 0xff into 0xfc.
    font.SetColor(ColorBrighten(c, 8) & ~0x03000000u);
    font.DrawText(x + 5.0f, y + 2.0f, BLString(text));
    font.SetColor(ColorDarken(c, 191));
    font.DrawText(x + 4.0f, y + 1.0f, BLString(text));
    font.SetColor(kept);
}

void XGUIPainter::DrawBitmap(Bitmap which, float x, float y, uint32_t c)
{
    XGUITexture& bitmap = mBitmaps[which];
    // The tint is set for every draw, as the texture would otherwise keep the one from its last
    // use.
    bitmap.SetColor(ApplyOpacity(c));
    bitmap.Draw(x, y, 1.0f, 1.0f);
}
