#pragma once
// The HTTP client of the version service.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class GVerDaxLayer : public BLSingleton<GVerDaxLayer>
{
public:
    GVerDaxLayer() = default;
    virtual ~GVerDaxLayer() = default;
    GVerDaxLayer(const GVerDaxLayer&) = delete;
    GVerDaxLayer& operator=(const GVerDaxLayer&) = delete;

    void Update();
};
