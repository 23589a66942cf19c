#pragma once
// A plain container that groups elements in a layout.

#include "ui/UIContainer.h"

class UIBox : public UIContainer
{
public:
    const char* GetClassName() const override { return "UIBox"; }
};
