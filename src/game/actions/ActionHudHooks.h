#pragma once
// What the actions ask of the in-game interface: the message ticker shows a
// localised message to one player. The interface fills the hook in when it
// starts and empties it at shutdown; until then a message goes nowhere.
// Header only; main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

class EVehicle;

struct ActionHudHooks
{
    // The ticker's message of the text identifier for the player, with its
    // three factors; in a network game the ticker sends it as a message
    // event.
    std::function<void(const BLWString& textId, int32_t player, float factor1, float factor2, float factor3)>
        addMessageForPlayer;
    // A vehicle drove back into the base and leaves the map (the freeplay's
    // fleet counts it in the base again).
    std::function<void(EVehicle* vehicle)> vehicleReturned;
};

inline ActionHudHooks& GetActionHudHooks()
{
    static ActionHudHooks hooks;
    return hooks;
}

// Shows the ticker message when the interface is there.
inline void AddTickerMessageForPlayer(const BLWString& textId, int32_t player, float factor1 = 1.0f,
                                      float factor2 = 1.0f, float factor3 = 1.0f)
{
    const ActionHudHooks& hooks = GetActionHudHooks();
    if (hooks.addMessageForPlayer)
        hooks.addMessageForPlayer(textId, player, factor1, factor2, factor3);
}
