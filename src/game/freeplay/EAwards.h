#pragma once
// The award table; it keeps no award, and loading it succeeds with nothing
// read.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EAwards : public BLSingleton<EAwards>
{
public:
    EAwards() = default;
    virtual ~EAwards() = default;

    bool Load();
};
