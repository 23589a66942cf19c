#pragma once
// The game's standard push button: a general button under the game's own
// class name, with every look, state, sound and event of its base.

#include "ui/UIGeneralButton.h"

class UIQorButton : public UIGeneralButton
{
public:
    const char* GetClassName() const override { return "UIQorButton"; }
};
