#pragma once
// Where a GUI element lies on the screen, for tests that click its centre
// or measure it in a screenshot: in GUI units (1024 x 768, what the
// layouts say) and in the view's pixels (the units stretched to the view).

#include "ui/UIElement.h"
#include "ui/UIRenderState.h"

#include <cmath>

namespace apptest
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    int CentreX() const { return static_cast<int>(std::lround(x + width * 0.5f)); }
    int CentreY() const { return static_cast<int>(std::lround(y + height * 0.5f)); }
};

inline Rect ScreenRect(const UIElement* element)
{
    Rect rect;
    UIRenderState state;
    element->GetRenderState(state);
    state.GetScreenRect(rect.x, rect.y, rect.width, rect.height);
    return rect;
}

// The element's rectangle in the view's pixels.
inline Rect PixelRect(const UIElement* element)
{
    const Rect units = ScreenRect(element);
    const float left = UIVirtualToScreenX(units.x);
    const float top = UIVirtualToScreenY(units.y);
    return Rect{left, top, UIVirtualToScreenX(units.x + units.width) - left,
                UIVirtualToScreenY(units.y + units.height) - top};
}

} // namespace apptest
