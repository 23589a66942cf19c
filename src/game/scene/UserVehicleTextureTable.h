#pragma once
// The user vehicle textures: vehicle textures with service texts written over them.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UserVehicleTextureTable : public BLSingleton<UserVehicleTextureTable>
{
public:
    UserVehicleTextureTable() = default;
    virtual ~UserVehicleTextureTable() = default;
    UserVehicleTextureTable(const UserVehicleTextureTable&) = delete;
    UserVehicleTextureTable& operator=(const UserVehicleTextureTable&) = delete;

    void Clear();
};
