#pragma once
// Where a GUI element lies on the screen, in pixels, for tests that click
// its centre or measure it in a screenshot.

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

} // namespace apptest
