#pragma once
// The supervisor video and voice player: the game controller's frame calls
// Update, which would start the next queued message; nothing is queued.
// The game's start creates it and the game systems' shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SupervisorPlayer : public BLSingleton<SupervisorPlayer>
{
public:
    SupervisorPlayer() = default;
    virtual ~SupervisorPlayer() = default;

    void Update();
};
