#pragma once
// The supervisor video and voice player.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SupervisorPlayer : public BLSingleton<SupervisorPlayer>
{
public:
    SupervisorPlayer() = default;
    virtual ~SupervisorPlayer() = default;
    SupervisorPlayer(const SupervisorPlayer&) = delete;
    SupervisorPlayer& operator=(const SupervisorPlayer&) = delete;

    void Update();
};
