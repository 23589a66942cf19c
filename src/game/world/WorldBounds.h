#pragma once
// Where a position read from a map or a save game may lie. The world is the
// scene grid's square, -16384 ... +16384 on x and y; a record may place
// things up to 65536 from the centre on every axis (objects parked past the
// edge, paths that lead in, heights far above any ground). A position outside
// that reach, or one that is not a number, is damage: readers refuse it,
// and the route finder's street splits and grid walks never see one.

#include <cmath>

namespace worldbounds
{

inline constexpr float kWorldHalfExtent = 16384.0f;
inline constexpr float kRecordReach = 4.0f * kWorldHalfExtent;

// False also for a value that is not a number.
inline bool IsRecordCoordinate(float value)
{
    return std::fabs(value) <= kRecordReach;
}

inline bool IsRecordPosition(float x, float y, float z)
{
    return IsRecordCoordinate(x) && IsRecordCoordinate(y) && IsRecordCoordinate(z);
}

} // namespace worldbounds
