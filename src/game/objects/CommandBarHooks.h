#pragma once
// What a generic object's command table asks of the in-game interface above
// it: the HUD installs these at start-up and empties them at shutdown. Until
// then nothing is rebuilt. Header only.

#include <cstdint>
#include <functional>

struct CommandBarHooks
{
    // The command bar rebuilds its entries and their enabled states from
    // the selected units (objects pass 1).
    std::function<void(uint8_t rebuild)> refreshCommandBar;
};

inline CommandBarHooks& GetCommandBarHooks()
{
    static CommandBarHooks hooks;
    return hooks;
}
