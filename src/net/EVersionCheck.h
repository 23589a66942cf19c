#pragma once
// The version check against the version service; it sends no query.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EVersionCheck : public BLSingleton<EVersionCheck>
{
public:
    EVersionCheck() = default;
    virtual ~EVersionCheck() = default;
};
