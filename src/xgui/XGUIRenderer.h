#pragma once
// The toolkit's drawing front: the painter and the widgets draw lines,
// rectangles and gradients through it, and every element's drawing is
// bracketed by its clip stack, which keeps the drawing inside the element.
// It forwards to the draw layer and owns that layer's lifetime. The bottom
// of the clip stack is the screen; callers keep pushes and pops balanced.
// Colours are 0xAARRGGBB, passed through unchanged.

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUIRect.h"

#include <cstdint>
#include <deque>

class XGUIRenderer : public BLSingleton<XGUIRenderer>
{
public:
    // Makes the draw layer when there is none and puts the screen (less
    // its last column and row) at the bottom of the clip stack.
    XGUIRenderer();
    // Deletes the draw layer (once) and clears the clip stack.
    virtual ~XGUIRenderer();

    // A line in the first colour; the second is not used.
    virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, uint32_t second);
    virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t color);
    // The outline x1,y1 - x1,y2 - x2,y2 - x2,y1 and back from x2 + 1, y1.
    virtual void DrawRectangle(float x1, float y1, float x2, float y2, uint32_t color);
    virtual void FillRectangle(float x1, float y1, float x2, float y2, uint32_t color);
    // One colour per corner: c1 top left, c2 top right, c3 bottom right, c4
    // bottom left.
    virtual void FillGradient(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4);
    virtual int32_t GetScreenWidth() const;
    virtual int32_t GetScreenHeight() const;
    // Pushes {x, y, w + 1, h + 1} and clips the drawing to it.
    virtual void PushClip(const XGUIRect& rect);
    // Drops the top entry and clips to the one below.
    virtual void PopClip();

    const std::deque<XGUIRect>& GetClipStack() const { return mClips; }

private:
    void ApplyTop();

    std::deque<XGUIRect> mClips;
};
