#pragma once
// Steps the front end's sliding pages share for their decorations and
// button pairs: whether one still moves, where it stands across, and a fade
// with a move started together.

#include "ui/UIElement.h"

namespace qorslide
{

// Moving, fading or changing its width: the pages whose bars grow across.
inline bool MovingOrWidening(const UIElement* element)
{
    return element != nullptr && (element->IsMoving() || element->IsWidthAnimating() || element->IsFading());
}

// Moving, fading or changing its height: the pages whose bars grow down.
inline bool MovingOrGrowing(const UIElement* element)
{
    return element != nullptr && (element->IsMoving() || element->IsHeightAnimating() || element->IsFading());
}

// The element's own horizontal offset; 0 without an element.
inline float OffsetX(const UIElement* element)
{
    return element != nullptr ? element->GetOwnState().GetOffsetX() : 0.0f;
}

// Fades and moves a decoration in one go, over 150 milliseconds after the
// delay (milliseconds).
inline void Slide(UIElement* element, float fadeFrom, float fadeTo, float moveFrom, float moveTo, float delay)
{
    if (element == nullptr)
        return;
    element->StartFade(fadeFrom, fadeTo, 150.0f, delay);
    element->StartMove(moveFrom, moveTo, 150.0f, delay);
}

} // namespace qorslide
