#pragma once
// What the HTTP query client and the performance monitor ask of the layers
// above the network: the application's core time and the interface's chat
// line. The application installs these at start-up and empties them at
// shutdown. Until then the core time is the transports' own steady clock
// and a chat line goes nowhere. Header only.

#include "ge_baselib/BLWString.h"

#include <functional>

struct NetAppHooks
{
    // Seconds of the application's core timer.
    std::function<double()> coreTime;
    // A chat line from the sender (a single U+0001 marks the system's own).
    std::function<void(const BLWString& sender, const BLWString& text)> showChatLine;
};

inline NetAppHooks& GetNetAppHooks()
{
    static NetAppHooks hooks;
    return hooks;
}
