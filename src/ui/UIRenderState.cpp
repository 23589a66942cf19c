/*
 * Converts between GUI units and view pixels, and keeps the origin, clip rectangle, offset,
 * rotation and colour with which elements draw. Combine turns an element's own state into a
 * derived one by adding the parent's values and cutting the rectangle to the parent's. The drawing
 * helpers then place bitmaps and text from that derived state, and each draw that shows something
 * widens the bounds, which are kept relative to the origin. The view size is read from the
 * settings at each conversion, so a changed resolution counts from the next draw.
 */
#include "ui/UIRenderState.h"

#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"

#include <algorithm>
#include <cmath>

namespace
{

// The test keeps a view without a size from dividing by zero. With 1024 units over a view of 2048
// pixels, pixel 512 becomes unit 256.
float ToVirtual(float pixels, float units, float view)
{
    return view > 0.0f ? pixels * units / view : 0.0f;
}

} // namespace

float UIScreenSetting(const char* name)
{
    const ConsoleVar* var = ConsoleVarHandle::Held(name).Get();
    return var != nullptr ? var->GetFloat() : 0.0f;
}

float UIVirtualToScreenX(float x)
{
    return x * UIScreenSetting("r_xres_view") / UIRenderState::kVirtualWidth;
}

float UIVirtualToScreenY(float y)
{
    return y * UIScreenSetting("r_yres_view") / UIRenderState::kVirtualHeight;
}

float UIScreenToVirtualX(float x)
{
    return ToVirtual(x, UIRenderState::kVirtualWidth, UIScreenSetting("r_xres_view"));
}

float UIScreenToVirtualY(float y)
{
    return ToVirtual(y, UIRenderState::kVirtualHeight, UIScreenSetting("r_yres_view"));
}

void UIApplyTextScale()
{
    if (TextManager* texts = TextManager::GetInstance())
        texts->SetLayoutScale(UIVirtualToScreenX(1.0f), UIVirtualToScreenY(1.0f));
}

// With row vectors the left operand acts first: in A * B a point goes through A and then through
// B.
UIMatrix3 UIMatrix3::operator*(const UIMatrix3& other) const
{
    UIMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    return r;
}

// Inverts by cofactors divided by the determinant. The first row's cofactors serve twice, for the
// determinant and as the first column of the result. The elements are copied out before out is
// written, so out may be the matrix itself.
bool UIMatrix3::Inverse(UIMatrix3& out) const
{
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float c00 = e * i - f * h;
    const float c01 = -(d * i - f * g);
    const float c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    out = UIMatrix3();
    if (det == 0.0f || !std::isfinite(det))
        return false;
    const float k = 1.0f / det;
    out.m[0][0] = c00 * k;
    out.m[0][1] = -(b * i - c * h) * k;
    out.m[0][2] = (b * f - c * e) * k;
    out.m[1][0] = c01 * k;
    out.m[1][1] = (a * i - c * g) * k;
    out.m[1][2] = -(a * f - c * d) * k;
    out.m[2][0] = c02 * k;
    out.m[2][1] = -(a * h - b * g) * k;
    out.m[2][2] = (a * e - b * d) * k;
    return true;
}

UIRenderState::UIRenderState()
{
    UpdateTransform();
}

// Rebuilds the matrix from origin and rotation alone: turn first, then move. At 90 degrees with
// origin (10, 20), the point (1, 0) turns to (0, -1) and lands on (10, 19). Whatever Combine
// multiplied in is replaced, so the setters that call this belong before Combine.
void UIRenderState::UpdateTransform()
{
    const float r = mRotation * kPi / 180.0f;
    UIMatrix3 rotation;
    rotation.m[0][0] = std::cos(r);
    rotation.m[0][1] = -std::sin(r);
    rotation.m[1][0] = std::sin(r);
    rotation.m[1][1] = std::cos(r);
    UIMatrix3 translation;
    translation.m[2][0] = mX;
    translation.m[2][1] = mY;
    mTransform = rotation * translation;
}

void UIRenderState::SetX(float x)
{
    mX = x;
    UpdateTransform();
}

void UIRenderState::SetY(float y)
{
    mY = y;
    UpdateTransform();
}

void UIRenderState::SetPosition(float x, float y)
{
    mX = x;
    mY = y;
    UpdateTransform();
}

void UIRenderState::SetRotation(float degrees)
{
    mRotation = degrees;
    UpdateTransform();
}

void UIRenderState::SetRect(float left, float top, float width, float height)
{
    mLeft = left;
    mTop = top;
    mWidth = width;
    mHeight = height;
}

void UIRenderState::GetRect(float& left, float& top, float& width, float& height) const
{
    left = mLeft;
    top = mTop;
    width = mWidth;
    height = mHeight;
}

void UIRenderState::SetNoClip()
{
    SetRect(-2048.0f, -1536.0f, 4096.0f, 3072.0f);
}

// The rectangle is stored relative to the origin, so it gives back what the origin gains: origin
// 10 with left 5, moved by 3, becomes 13 with left 2, still 15 together. The matrix is multiplied
// on, not rebuilt, which keeps a parent's transform in it.
void UIRenderState::Translate(float a, float b)
{
    mX += a;
    mY += b;
    mLeft -= a;
    mTop -= b;
    UIMatrix3 translation;
    translation.m[2][0] = a;
    translation.m[2][1] = b;
    mTransform = mTransform * translation;
}

void UIRenderState::Combine(const UIRenderState& parent)
{
    // Origins and offsets must be summed first, since the absolute place of the own rectangle
    // below is worked out from the sums.
    mX += parent.mX;
    mY += parent.mY;
    mOffsetX += parent.mOffsetX;
    mOffsetY += parent.mOffsetY;

    // origins, offsets and rectangles are all GUI units, so both
    // rectangles are made absolute in one unit and clip alike at every size
    // of the view
    const float ownX = mLeft + mX + mOffsetX;
    const float ownY = mTop + mY + mOffsetY;
    // For example, a parent at 100 with left 0 and width 200 covers 100 to 300. A child at 150
    // within it, with left 0 and width 100, covers 250 to 350, so the overlap starts at 250 and is
    // 50 wide.
    const float parentX = parent.mLeft + parent.mX + parent.mOffsetX;
    const float parentY = parent.mTop + parent.mY + parent.mOffsetY;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    Intersect(ownX, ownY, mWidth, mHeight, parentX, parentY, parent.mWidth, parent.mHeight, x, y, w, h);
    // Taking the summed origin and offset off again makes the rectangle relative once more. A size
    // of zero or less is kept as it is: IsEmpty reports it, and everything combined below this
    // state stays empty too.
    mLeft = x - (mX + mOffsetX);
    mTop = y - (mY + mOffsetY);
    mWidth = w;
    mHeight = h;

    // Angles simply add up, and the origin above is not turned by the parent's rotation; only the
    // matrix carries that, with the own transform acting before the parent's.
    mRotation += parent.mRotation;
    mTransform = mTransform * parent.mTransform;
    mColor.Modulate(parent.mColor);
    // The derived state starts with no bounds, so they cover only what is drawn through it.
    ResetBounds();
}

// Left and top edges count as inside, right and bottom edges do not, so a point on the edge shared
// by two neighbours hits just one. An offset of 10.7 counts as 10 and -10.7 as -10. Rotation plays
// no part.
bool UIRenderState::Contains(float x, float y) const
{
    const float dx = x - mX - mLeft - std::trunc(mOffsetX);
    const float dy = y - mY - mTop - std::trunc(mOffsetY);
    return dx >= 0.0f && dx < mWidth && dy >= 0.0f && dy < mHeight;
}

void UIRenderState::GetScreenRect(float& x, float& y, float& width, float& height) const
{
    x = mX + mLeft + mOffsetX;
    y = mY + mTop + mOffsetY;
    width = mWidth;
    height = mHeight;
}

// Minimum and maximum start the wrong way round, so the first ExtendBounds replaces both.
void UIRenderState::ResetBounds()
{
    mBoundsMinX = kNoBounds;
    mBoundsMinY = kNoBounds;
    mBoundsMaxX = -kNoBounds;
    mBoundsMaxY = -kNoBounds;
}

void UIRenderState::GetBounds(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = mBoundsMinX;
    minY = mBoundsMinY;
    maxX = mBoundsMaxX;
    maxY = mBoundsMaxY;
}

// Untouched bounds have their maximum below their minimum; the clamp turns that into size 0.
void UIRenderState::GetBoundsSize(float& width, float& height) const
{
    width = std::max(0.0f, mBoundsMaxX - mBoundsMinX);
    height = std::max(0.0f, mBoundsMaxY - mBoundsMinY);
}

void UIRenderState::ExtendBounds(float x, float y, float width, float height)
{
    mBoundsMinX = std::min(mBoundsMinX, x);
    mBoundsMinY = std::min(mBoundsMinY, y);
    mBoundsMaxX = std::max(mBoundsMaxX, x + width);
    mBoundsMaxY = std::max(mBoundsMaxY, y + height);
}

// The result of Inverse needs no test: on failure it leaves the identity, and the point comes back
// unchanged.
void UIRenderState::InverseTransformPoint(float x, float y, float& outX, float& outY) const
{
    UIMatrix3 inverse;
    mTransform.Inverse(inverse);
    const float tx = x * inverse.m[0][0] + y * inverse.m[1][0] + inverse.m[2][0];
    const float ty = x * inverse.m[0][1] + y * inverse.m[1][1] + inverse.m[2][1];
    const float tw = x * inverse.m[0][2] + y * inverse.m[1][2] + inverse.m[2][2];
    outX = tw != 0.0f ? tx / tw : tx;
    outY = tw != 0.0f ? ty / tw : ty;
}

void UIRenderState::TransformPoint(float x, float y, float& outX, float& outY) const
{
    outX = x;
    outY = y;
}

// Rectangles that miss each other give a negative size: 0 to 10 against 20 to 30 starts at 20 with
// width -10. Callers must test the size before use.
void UIRenderState::Intersect(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh,
                              float& outX, float& outY, float& outW, float& outH)
{
    outX = std::max(ax, bx);
    outY = std::max(ay, by);
    outW = std::min(ax + aw, bx + bw) - outX;
    outH = std::min(ay + ah, by + bh) - outY;
}

void UIRenderState::DrawBitmap(ManagedBitmap* bitmap, float x, float y, float width, float height,
                               const BLColor& color, bool snap)
{
    if (bitmap == nullptr)
        return;
    if (IsEmpty())
    {
        bitmap->SetVisible(false);
        return;
    }
    const float imageX = mX + x + mOffsetX;
    const float imageY = mY + y + mOffsetY;
    float vx = 0.0f, vy = 0.0f, vw = 0.0f, vh = 0.0f;
    Intersect(mX + mLeft + mOffsetX, mY + mTop + mOffsetY, mWidth, mHeight, imageX, imageY, width, height, vx,
              vy, vw, vh);
    if (vw <= 0.0f || vh <= 0.0f)
    {
        bitmap->SetVisible(false);
        return;
    }

    float tw = 0.0f, th = 0.0f;
    bitmap->GetBaseSize(tw, th);
    // Maps the visible part back to the bitmap's base size. If an image 100 wide, with a base 64
    // wide, is clipped at its middle, the source runs from 32 to 64. A positive overlap means that
    // width and height are positive, so the divisions hold.
    bitmap->SetSourceRect((vx - imageX) * tw / width, (vy - imageY) * th / height,
                          (vx + vw - imageX) * tw / width, (vy + vh - imageY) * th / height);

    // the bitmap manager places bitmaps in screen pixels; snapping works on
    // those pixels, so that edges stay sharp at every size of the view
    float px = UIVirtualToScreenX(vx);
    float py = UIVirtualToScreenY(vy);
    float pw = UIVirtualToScreenX(vw);
    float ph = UIVirtualToScreenY(vh);
    if (snap)
    {
        // Both edges are rounded down, not the size by itself: 10.6 with width 20.5 ends at 31.1
        // and becomes 10 with width 21. Images sharing an edge thus meet on the same pixel. A
        // sliver that stays within one pixel gets size 0 and is hidden.
        const float fx = std::floor(px);
        const float fy = std::floor(py);
        pw = std::floor(px - fx + pw);
        ph = std::floor(py - fy + ph);
        px = fx;
        py = fy;
        if (pw <= 0.0f || ph <= 0.0f)
        {
            bitmap->SetVisible(false);
            return;
        }
    }

    BLColor drawn = color;
    drawn.Modulate(mColor);
    bitmap->SetColorRef(drawn);
    bitmap->SetPosition(px, py);
    bitmap->SetSize(pw, ph);
    bitmap->SetRotation(mRotation);
    bitmap->SetVisible(true);
    // Bounds take the clipped rectangle in GUI units from before the snapping, relative to the
    // origin.
    ExtendBounds(vx - mX, vy - mY, vw, vh);
}

void UIRenderState::DrawText(const BLWString& text, BitmapFont* font, float heightFactor, float charSpacing,
                             float lineSpacing, const BLColor& color, int32_t order, float x, float y,
                             float width, float height, int32_t alignH, int32_t alignV)
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return;
    UIApplyTextScale();
    texts->SetCurrentFont(font);
    BLColor drawn = color;
    drawn.Modulate(mColor);
    texts->SetTextColor(drawn);
    texts->SetTextScale(heightFactor);

    // Measured only after font and scale are set, as the vertical alignment depends on it. In a
    // box 40 high, a line of 16 moves down 12 when centred and 24 at the bottom.
    const float lineHeight = texts->GetTextHeight();
    float a = mX + x + mOffsetX;
    float b = mY + y + mOffsetY;

    // alignment values as the layout words give them: 0 min, 1 centre,
    // 2 max, 3 fit
    if (alignV == 1)
        b += (height - lineHeight) * 0.5f;
    else if (alignV == 2)
        b += height - lineHeight;
    else if (alignV == 3)
        texts->SetTextHeight(height);

    // Set before the width is measured, so that measuring and drawing use the same spacing. Text
    // of 140 centred in a box of 100 starts 20 left of it. Fit changes nothing horizontally.
    texts->SetCharSpacing(charSpacing);
    if (alignH == 1)
        a += (width - texts->GetTextWidth(text)) * 0.5f;
    else if (alignH == 2)
        a += width - texts->GetTextWidth(text);

    texts->SetLineSpacing(lineSpacing);
    // the text manager lays out and clips in GUI units too
    texts->DrawText(a, b, order, mRotation, mX + mLeft + mOffsetX, mY + mTop + mOffsetY, mWidth, mHeight,
                    text);

    float drawnWidth = 0.0f, drawnHeight = 0.0f;
    texts->GetLastExtent(drawnWidth, drawnHeight);
    // The extent is taken as the text manager reports it; unlike for bitmaps, no clipping is
    // applied here.
    ExtendBounds(a - mX, b - mY, drawnWidth, drawnHeight);
}

// Text starts at the top left of (x, y) without alignment. The height is not used, so only the
// state's rectangle limits how far down the lines show.
void UIRenderState::DrawTextWrapped(const BLWString& text, BitmapFont* font, float heightFactor,
                                    float charSpacing, float lineSpacing, const BLColor& color, int32_t order,
                                    float x, float y, float width, float /*height*/)
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return;
    UIApplyTextScale();
    texts->SetCurrentFont(font);
    BLColor drawn = color;
    drawn.Modulate(mColor);
    texts->SetTextColor(drawn);
    texts->SetTextScale(heightFactor);
    texts->SetCharSpacing(charSpacing);
    texts->SetLineSpacing(lineSpacing);
    // placed and clipped in GUI units, as DrawText's
    const float px = mX + x + mOffsetX;
    const float py = mY + y + mOffsetY;
    texts->DrawWrapped(text, order, px, py, width, mX + mLeft + mOffsetX, mY + mTop + mOffsetY, mWidth,
                       mHeight, mRotation);
    float drawnWidth = 0.0f, drawnHeight = 0.0f;
    texts->GetLastExtent(drawnWidth, drawnHeight);
    ExtendBounds(px - mX, py - mY, drawnWidth, drawnHeight);
}
