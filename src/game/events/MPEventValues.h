#pragma once
// The payload values that several event classes share: a vector travels as
// its x, y and z; the reader keeps its own fourth component.

#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMath.h"

inline bool WriteEventVector(EMemoryArchive* archive, const kit::Vector& value)
{
    const float xyz[3] = {value.x, value.y, value.z};
    return archive->WriteVector(xyz) > 0;
}

// A vector that cannot be read leaves the destination as it was.
inline bool ReadEventVector(EMemoryArchive* archive, kit::Vector& value)
{
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (archive->ReadVector(xyz) <= 0)
        return false;
    value = kit::Vector(xyz[0], xyz[1], xyz[2], value.w);
    return true;
}
