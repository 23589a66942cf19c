#pragma once
// The GUI manager: elements, dialogs and their input. Update is the frame's
// GUI step and answers true (false would end the frame's later steps); the
// frame skips the step while no instance exists.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UIManager : public BLSingleton<UIManager>
{
public:
    UIManager() = default;
    virtual ~UIManager() = default;

    bool Update();
};
