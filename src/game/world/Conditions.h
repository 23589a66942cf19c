#pragma once
// The conditions list of the map; it holds no condition.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class Conditions : public BLSingleton<Conditions>
{
public:
    Conditions() = default;
    virtual ~Conditions() = default;
};
