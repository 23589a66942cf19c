#pragma once
// The GUI manager: elements, dialogs and their input. Update is the frame's
// GUI step and answers true (false would end the frame's later steps); the
// frame skips the step while no instance exists.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UIManager : public BLSingleton<UIManager>
{
public:
    // The GUI's default context "ui" becomes the input manager's active
    // context, so the game's bindings in "ui" are in force.
    UIManager();
    virtual ~UIManager() = default;

    bool Update();
};
