#pragma once
// The music manager: the soundtrack list and its player.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EMusicManager : public BLSingleton<EMusicManager>
{
public:
    EMusicManager() = default;
    virtual ~EMusicManager() = default;
    EMusicManager(const EMusicManager&) = delete;
    EMusicManager& operator=(const EMusicManager&) = delete;

    bool Update();
};
