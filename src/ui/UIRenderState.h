#pragma once
// The draw state of a GUI element and the virtual screen.
//
// The whole GUI is laid out in one unit: a virtual screen of 1024 x 768
// GUI units. Origins, rectangles, offsets, the sizes handed to the drawing
// helpers, hit tests and the text manager's measures are all GUI units, so
// a layout file means the same picture at every resolution. Only the
// drawing helpers turn units into pixels of the render view ("r_xres_view"
// x "r_yres_view", each axis on its own), and only the mouse position is
// turned from pixels into units. An element's own state is combined with
// its parent's derived state (Combine), so origins, offsets, clipping,
// rotation and colour accumulate down the tree; drawing and hit tests
// always work on derived states. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class ManagedBitmap;
class BitmapFont;

// The float value of a render setting ("r_xres", "r_xres_view" ...); 0
// while the settings are not registered.
float UIScreenSetting(const char* name);

// Virtual units and pixels of the render view. A view size of 0 or less
// (before the render set-up) maps every pixel to virtual 0.
float UIVirtualToScreenX(float x);
float UIVirtualToScreenY(float y);
float UIScreenToVirtualX(float x);
float UIScreenToVirtualY(float y);

// Hands the text manager the view's pixels per GUI unit, so that texts
// measured and placed in GUI units land where the layout puts them.
void UIApplyTextScale();

// A 3 x 3 matrix for row vectors: (x, y, 1) x M.
struct UIMatrix3
{
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    UIMatrix3 operator*(const UIMatrix3& other) const;
    // False (and the identity) when the matrix cannot be inverted.
    bool Inverse(UIMatrix3& out) const;
};

class UIRenderState
{
public:
    static constexpr float kVirtualWidth = 1024.0f;
    static constexpr float kVirtualHeight = 768.0f;
    // The bounds of a state that has drawn nothing.
    static constexpr float kNoBounds = 100000000.0f;
    static constexpr float kPi = 3.1415927f;

    UIRenderState();

    void SetX(float x);
    void SetY(float y);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    void GetPosition(float& x, float& y) const
    {
        x = mX;
        y = mY;
    }
    float GetRotation() const { return mRotation; }
    const UIMatrix3& GetTransform() const { return mTransform; }

    void SetRect(float left, float top, float width, float height);
    void GetRect(float& left, float& top, float& width, float& height) const;
    float GetLeft() const { return mLeft; }
    float GetTop() const { return mTop; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    void SetLeft(float v) { mLeft = v; }
    void SetTop(float v) { mTop = v; }
    void SetWidth(float v) { mWidth = v; }
    void SetHeight(float v) { mHeight = v; }

    void SetOffset(float x, float y)
    {
        mOffsetX = x;
        mOffsetY = y;
    }
    void SetOffsetX(float x) { mOffsetX = x; }
    void SetOffsetY(float y) { mOffsetY = y; }
    float GetOffsetX() const { return mOffsetX; }
    float GetOffsetY() const { return mOffsetY; }

    void SetColor(const BLColor& color) { mColor = color; }
    const BLColor& GetColor() const { return mColor; }

    // Four times the virtual screen, centred on it: nothing drawn with the
    // state is clipped.
    void SetNoClip();
    bool IsEmpty() const { return mWidth <= 0.0f || mHeight <= 0.0f; }
    // Moves the origin by (a, b); the rectangle stays where it was.
    void Translate(float a, float b);
    // Derives this (the element's own state) from the parent's derived
    // state.
    void Combine(const UIRenderState& parent);
    // Whether the point (GUI units) lies in the rectangle; the offset
    // counts in whole units (truncated).
    bool Contains(float x, float y) const;
    // Origin plus rectangle plus offset, in GUI units.
    void GetScreenRect(float& x, float& y, float& width, float& height) const;

    void ResetBounds();
    void GetBounds(float& minX, float& minY, float& maxX, float& maxY) const;
    void GetBoundsSize(float& width, float& height) const;
    // Widens the bounds by (x, y) .. (x + width, y + height).
    void ExtendBounds(float x, float y, float width, float height);

    // Through the inverse of the transform (with the homogeneous divide).
    void InverseTransformPoint(float x, float y, float& outX, float& outY) const;
    // Answers the point as given: the GUI's reference points stay
    // untransformed.
    void TransformPoint(float x, float y, float& outX, float& outY) const;

    // The overlap of two rectangles; sizes may come out negative.
    static void Intersect(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh,
                          float& outX, float& outY, float& outW, float& outH);

    // Places the bitmap for the state: clipped to the rectangle, with its
    // texture rectangle cut alike, the colour modulated by the state's,
    // and visible; hidden when nothing of it shows. The caller sets its
    // layer. Position (x, y) is relative to the origin plus offset; the
    // bitmap gets its place on the screen in pixels.
    void DrawBitmap(ManagedBitmap* bitmap, float x, float y, float width, float height, const BLColor& color,
                    bool snap);
    // One line of text through the text manager, aligned in the box
    // (x, y, width, height) with the alignment words' values (0 min, 1
    // centre, 2 max, 3 fit), clipped to the rectangle.
    void DrawText(const BLWString& text, BitmapFont* font, float heightFactor, float charSpacing,
                  float lineSpacing, const BLColor& color, int32_t order, float x, float y, float width,
                  float height, int32_t alignH, int32_t alignV);

    // The text broken into lines of the width at (x, y) through the text
    // manager, clipped to the state's rectangle; line spacing in percent.
    void DrawTextWrapped(const BLWString& text, BitmapFont* font, float heightFactor, float charSpacing,
                         float lineSpacing, const BLColor& color, int32_t order, float x, float y,
                         float width, float height);

private:
    void UpdateTransform();

    float mX = 0.0f;
    float mY = 0.0f;
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mWidth = -1.0f;
    float mHeight = -1.0f;
    float mRotation = 0.0f;
    UIMatrix3 mTransform;
    BLColor mColor;
    float mBoundsMinX = kNoBounds;
    float mBoundsMinY = kNoBounds;
    float mBoundsMaxX = -kNoBounds;
    float mBoundsMaxY = -kNoBounds;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};
