#pragma once
// The achievements table.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EAchievements : public BLSingleton<EAchievements>
{
public:
    EAchievements() = default;
    virtual ~EAchievements() = default;
    EAchievements(const EAchievements&) = delete;
    EAchievements& operator=(const EAchievements&) = delete;

    bool Load();
    void Shutdown();
};
