#pragma once
// Raw little-endian values of the map records of the world objects: int32,
// IEEE single floats and bytes. Each answers true when all its bytes moved;
// a read that fails leaves its target as it was. Null files fail.

#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLFile.h"

#include <cstdint>
#include <cstring>

namespace maprecord
{

inline bool WriteInt(BLFile* file, int32_t value)
{
    uint8_t bytes[4];
    BLPutLE32(bytes, static_cast<uint32_t>(value));
    return file != nullptr && file->Write(bytes, 4) == 4;
}

inline bool ReadInt(BLFile* file, int32_t& value)
{
    uint8_t bytes[4];
    if (file == nullptr || file->Read(bytes, 4) != 4)
        return false;
    value = static_cast<int32_t>(BLGetLE32(bytes));
    return true;
}

inline bool WriteFloat(BLFile* file, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return WriteInt(file, static_cast<int32_t>(bits));
}

inline bool ReadFloat(BLFile* file, float& value)
{
    int32_t bits = 0;
    if (!ReadInt(file, bits))
        return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

inline bool WriteByte(BLFile* file, uint8_t value)
{
    return file != nullptr && file->Write(&value, 1) == 1;
}

inline bool ReadByte(BLFile* file, uint8_t& value)
{
    uint8_t byte = 0;
    if (file == nullptr || file->Read(&byte, 1) != 1)
        return false;
    value = byte;
    return true;
}

// x, y and z; w stays the target's.
inline bool WriteXyz(BLFile* file, float x, float y, float z)
{
    return WriteFloat(file, x) && WriteFloat(file, y) && WriteFloat(file, z);
}

inline bool ReadXyz(BLFile* file, float& x, float& y, float& z)
{
    float values[3];
    if (!ReadFloat(file, values[0]) || !ReadFloat(file, values[1]) || !ReadFloat(file, values[2]))
        return false;
    x = values[0];
    y = values[1];
    z = values[2];
    return true;
}

} // namespace maprecord
