#pragma once
// The spawn points of the map by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class SpawnPointRegistry : public BLSingleton<SpawnPointRegistry>
{
public:
    SpawnPointRegistry() = default;
    virtual ~SpawnPointRegistry() = default;
    SpawnPointRegistry(const SpawnPointRegistry&) = delete;
    SpawnPointRegistry& operator=(const SpawnPointRegistry&) = delete;
};
