#pragma once
// The achievements table; it keeps no achievement, and loading it succeeds
// with nothing read. The game's start creates and loads it and the game
// systems' shutdown deletes it; an exit holder deletes it at process end when
// the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EAchievements : public BLSingleton<EAchievements>
{
public:
    EAchievements() = default;
    virtual ~EAchievements() = default;

    bool Load();
    void Shutdown();
};
