#pragma once
// The tail that the house and the plain object add to the generic object's
// map record: a 4-byte version word (written as 257); below 257 a legacy
// text follows (a 4-byte length n, then n characters and a terminating
// zero) that is read and dropped. Versions above 257 carry nothing more.

#include "game/world/MapRecordIO.h"

#include <cstdint>
#include <vector>

namespace kindrecord
{

constexpr uint32_t kVersion = 257;

inline bool WriteTail(BLFile* file)
{
    return maprecord::WriteInt(file, static_cast<int32_t>(kVersion));
}

// False when the file ends early or the legacy text's length is negative
// or longer than what is left of the file (checked before any byte of it
// is read).
inline bool ReadTail(BLFile* file)
{
    int32_t word = 0;
    if (!maprecord::ReadInt(file, word))
        return false;
    if (static_cast<uint32_t>(word) >= kVersion)
        return true;
    int32_t length = 0;
    if (!maprecord::ReadInt(file, length) || length < 0)
        return false;
    const int64_t bytes = static_cast<int64_t>(length) + 1;
    if (bytes > maprecord::BytesLeft(file))
        return false;
    std::vector<uint8_t> dropped;
    return maprecord::ReadBytes(file, bytes, dropped);
}

} // namespace kindrecord
