#pragma once
// The HTTP client of the version service; Update polls the exchange in
// progress, and none is ever started.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class GVerDaxLayer : public BLSingleton<GVerDaxLayer>
{
public:
    GVerDaxLayer() = default;
    virtual ~GVerDaxLayer() = default;

    void Update();
};
