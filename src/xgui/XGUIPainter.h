#pragma once
// The toolkit's painter: bevel frames, gradient fills and its eleven
// bitmaps (check and radio marks, arrows, tree expanders), every colour
// (0xAARRGGBB) with its alpha scaled by a global opacity that fading
// windows set. It draws through the renderer.

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUITexture.h"

#include <cstdint>

struct XGUIRect;

class XGUIPainter : public BLSingleton<XGUIPainter>
{
public:
    enum Bitmap : int32_t
    {
        kCheckOff,
        kCheckOn,
        kCheckOn2,
        kRadioOff,
        kRadioOn,
        kArrowLeft,
        kArrowRight,
        kArrowUp,
        kArrowDown,
        kTreeOpen,
        kTreeClosed,
        kBitmapCount
    };
    // The bitmaps' paths, in the order above.
    static const char* const kBitmapPaths[kBitmapCount];

    // Loads the bitmaps; a missing one stays an empty texture.
    XGUIPainter();
    virtual ~XGUIPainter() = default;

    // The colour unchanged at opacity 255, else its alpha times the opacity
    // / 256.
    uint32_t ApplyOpacity(uint32_t color) const;
    void SetOpacity(int32_t opacity) { mOpacity = opacity; }
    int32_t GetOpacity() const { return mOpacity; }

    void DrawRect(const XGUIRect& rect, uint32_t c) const;
    void FillRect(const XGUIRect& rect, uint32_t c) const;
    // Shows in c1 alone.
    void DrawLine(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) const;
    // Corners (top left, top right, bottom right, bottom left): mode 0 (a,
    // a, b, b), 1 (a, b, b, a), 2 (a, mean, b, mean), others (a, b, 0, 0).
    void FillGradientRect(const XGUIRect& rect, uint32_t a, uint32_t b, int32_t mode) const;
    // Top and left in a; right and bottom by the mode: 0 a and b, 1 b and
    // a, 2 the mean of both, others b and nothing.
    void DrawFrame(const XGUIRect& rect, uint32_t a, uint32_t b, int32_t mode) const;
    // Neither draws anything in this toolkit.
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                      uint32_t c3) const;
    void DrawDecoration(const XGUIRect& rect, float size) const;

    void DrawCheckMark(float x, float y, bool on, uint32_t c);
    void DrawRadioMark(float x, float y, bool on, uint32_t c);
    void DrawArrowLeft(float x, float y, uint32_t c) { DrawBitmap(kArrowLeft, x, y, c); }
    void DrawArrowRight(float x, float y, uint32_t c) { DrawBitmap(kArrowRight, x, y, c); }
    void DrawArrowUp(float x, float y, uint32_t c) { DrawBitmap(kArrowUp, x, y, c); }
    void DrawArrowDown(float x, float y, uint32_t c) { DrawBitmap(kArrowDown, x, y, c); }
    void DrawTreeOpen(float x, float y, uint32_t c) { DrawBitmap(kTreeOpen, x, y, c); }
    void DrawTreeClosed(float x, float y, uint32_t c) { DrawBitmap(kTreeClosed, x, y, c); }
    // '.' the second check mark, '+' the check mark, else the empty box
    // with a letter or digit printed over it (twice, as an embossed mark)
    // in the desktop's third font.
    void DrawStateMark(float x, float y, uint32_t c, char ch);

    const XGUITexture& GetBitmap(Bitmap which) const { return mBitmaps[which]; }

private:
    void DrawBitmap(Bitmap which, float x, float y, uint32_t c);

    XGUITexture mBitmaps[kBitmapCount];
    int32_t mOpacity = 255;
};

// The per-channel mean of two colours, alpha included, each truncated.
uint32_t XGUIColorMean(uint32_t a, uint32_t b);
