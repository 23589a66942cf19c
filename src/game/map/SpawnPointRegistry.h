#pragma once
// The spawn points of the map by name; it holds no spawn point.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SpawnPointRegistry : public BLSingleton<SpawnPointRegistry>
{
public:
    SpawnPointRegistry() = default;
    virtual ~SpawnPointRegistry() = default;
};
