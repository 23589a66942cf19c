#pragma once
// The records of the scene's small side registries: traffic light groups,
// message pools and named voice-control locations.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EObject;

// The lights of one traffic controller, by light number. The lights' own
// update advances the current light from 1 to the number of lights and
// back to 1.
struct TrafficLightGroup
{
    BLMapTree<int32_t, EObject*> mLights;
    int32_t mCurrentLight = 1;
};

// Texts that persons without a pool of their own say; the scene files pools
// by name, ignoring case.
struct MessagePool
{
    // equal to the pool's key in the scene
    BLString mName;
    // in the order they were added
    BLList<BLWString> mMessages;
};

// A place that a voice command can name.
struct VoiceLocation
{
    BLString mName;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mValue = 0;
};
