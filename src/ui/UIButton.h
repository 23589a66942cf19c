#pragma once
// The ordinary push button: a general button under its own name.

#include "ui/UIGeneralButton.h"

class UIButton : public UIGeneralButton
{
public:
    const char* GetClassName() const override { return "UIButton"; }
};
