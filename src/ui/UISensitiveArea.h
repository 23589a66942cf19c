#pragma once
// The invisible sensitive area. One instance lives for the whole run: a
// modal dialog answers it to the hover search wherever none of its own
// children is under the mouse, so nothing behind the dialog reacts.

#include "ui/UISensitiveAreaBase.h"

class UISensitiveArea : public UISensitiveAreaBase
{
public:
    int32_t Draw(const UIRenderState& /*parentState*/, int32_t order) override { return order; }

    // The run's single instance.
    static UISensitiveArea& Global();
};
