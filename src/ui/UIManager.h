#pragma once
// The GUI manager: elements, dialogs and their input.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UIManager : public BLSingleton<UIManager>
{
public:
    UIManager() = default;
    virtual ~UIManager() = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    bool Update();
};
