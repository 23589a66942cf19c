#pragma once
// One animation's play settings, as prototypes and the scene's adult
// animation set keep them.

#include "ge_baselib/BLString.h"

#include <cstdint>

struct PrototypeAnimation
{
    BLString mName;
    int32_t mMode = 0;
    float mSpeed = 1.0f;
    bool mAnimateAlways = false;
    bool mForceUnique = false;
};
