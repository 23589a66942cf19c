#pragma once

#include "platform/kit/KitMath.h"

// What EGenericObject::BoundCandidateTilt keeps between calls: the
// ground's slope over a box around the candidates asked before, for the
// next ones nearby; valid while the ground stays as it is (one
// search's drive: the caller clears it).
struct TiltBoundCache
{
    bool valid = false;
    // the box, and SceneGrid::GetSlopeBound's answer for it
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    float alongX = 0.0f, alongY = 0.0f, normalTan = 0.0f;
    // the object's own box as the placement reads it, once taken
    bool boxKnown = false;
    kit::BoundingBox box;
};
