#pragma once
// A rectangle of the editor's toolkit in screen pixels (origin top left, y
// downwards). A point is inside when x <= px < x + w and y <= py < y + h.

struct XGUIRect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(float px, float py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    // The overlap of two rectangles (touching edges overlap); all zero when
    // they lie apart. The result never reaches left of or above the screen,
    // and never has a negative size.
    static XGUIRect Intersect(const XGUIRect& a, const XGUIRect& b);
};
