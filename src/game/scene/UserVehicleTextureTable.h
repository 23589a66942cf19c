#pragma once
// The user vehicle textures: vehicle textures with service texts written
// over them. The table generates none, so it is always empty.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UserVehicleTextureTable : public BLSingleton<UserVehicleTextureTable>
{
public:
    UserVehicleTextureTable() = default;
    virtual ~UserVehicleTextureTable() = default;

    void Clear();
};
