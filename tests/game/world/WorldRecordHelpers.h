#pragma once
// Record pieces the world-object tests share: the actor's base record and a
// polygon's record, little-endian, and a round trip through a memory
// archive.

#include "../SceneTestFixture.h"
#include "ge_baselib/EMemoryArchive.h"

#include <string>
#include <utility>
#include <vector>

// The actor's base record of version 259.
inline RecordBytes& ActorRecord(RecordBytes& b, int32_t type, int32_t id, const std::string& name)
{
    b.Int(259).Int(type).Int(id).Wide(name);
    for (float v : {-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f})
        b.Float(v);
    return b;
}

// A polygon record of the given version with the points (x, y pairs at
// z 0), closed, white, box from the points.
inline RecordBytes& PolygonRecord(RecordBytes& b, int32_t version,
                                  const std::vector<std::pair<float, float>>& points)
{
    b.Int(version).Int(static_cast<int32_t>(points.size()));
    for (const auto& [x, y] : points)
        b.Float(x).Float(y).Float(0.0f);
    b.Byte(1).Byte(255).Byte(255).Byte(255);
    for (int i = 0; i < 6; ++i)
        b.Float(0.0f);
    return b;
}

// Writes the object into a memory archive of the version and reads it into
// the other.
template <typename T, typename U>
bool SaveRoundTrip(T& from, U& to, int32_t version = 291)
{
    EMemoryArchive out;
    out.SetVersion(version);
    if (!from.SerializeTo(&out))
        return false;
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(version);
    return to.SerializeFrom(&in);
}
