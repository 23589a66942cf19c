/*
 * Splits picking in two, refusing the ordinary hit test while excluded and answering the hover
 * search with the area itself.
 */
#include "ui/UISensitiveAreaBase.h"

bool UISensitiveAreaBase::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    if (IsExcludedFromHitTest())
        return false;
    return UIElement::HitTest(x, y, parentState, out);
}

bool UISensitiveAreaBase::HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                                           UISensitiveAreaBase** out)
{
    // Cleared before the base test runs, so that test treats an ignoring area as unoccluded.
    if (blocked && IgnoresOcclusion())
        blocked = false;
    if (!UIElement::HitTestSensitive(x, y, parentState, blocked, out))
        return false;
    if (out != nullptr)
        *out = this;
    return true;
}
