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

    // Where the model keeps the sequence: the index of its sequence set and
    // of the sequence in that set; -1 while no model sequence was found.
    int32_t mSetIndex = -1;
    int32_t mSequenceIndex = -1;
    // Mode, speed and the two flags came from the scene's adult set.
    bool mFromSceneTable = false;
    // The sequence's kind as the kit reports it (1 vertex, 2 skeletal).
    int32_t mKind = 1;
    // The last build found a sequence of this name.
    bool mSeen = false;
};
