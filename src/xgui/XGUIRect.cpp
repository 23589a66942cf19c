/*
 * Cuts two rectangles down to their common part, then trims that at the screen's origin.
 */
#include "xgui/XGUIRect.h"

#include <algorithm>

XGUIRect XGUIRect::Intersect(const XGUIRect& a, const XGUIRect& b)
{
    if (a.x > b.x + b.w || a.y > b.y + b.h || b.x > a.x + a.w || b.y > a.y + a.h)
        return XGUIRect();
    XGUIRect r;
    r.x = std::max(a.x, b.x);
    r.y = std::max(a.y, b.y);
    r.w = std::min(a.x + a.w, b.x + b.w) - r.x;
    r.h = std::min(a.y + a.h, b.y + b.h) - r.y;
    // The right edge stays put: x -10 with w 30 becomes x 0 with w 20.
    if (r.x < 0.0f)
    {
        r.w += r.x;
        r.x = 0.0f;
    }
    if (r.y < 0.0f)
    {
        r.h += r.y;
        r.y = 0.0f;
    }
    r.w = std::max(r.w, 0.0f);
    r.h = std::max(r.h, 0.0f);
    return r;
}
