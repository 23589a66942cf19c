#pragma once
// Raw little-endian values of the map records of the world objects: int32,
// IEEE single floats and bytes. Each answers true when all its bytes moved;
// a read that fails leaves its target as it was. Null files fail. And the
// raw blocks and value counts of their save records.

#include "game/world/WorldBounds.h"
#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace maprecord
{

// A float's bits as 4 little-endian bytes of a record buffer, and back.
inline void PutFloat(uint8_t* out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    BLPutLE32(out, bits);
}

inline float GetFloat(const uint8_t* in)
{
    const uint32_t bits = BLGetLE32(in);
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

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

// A position in the world: x, y and z as ReadXyz reads them, refused (false,
// the target unchanged, a line naming the record) when it is not a number or
// lies beyond the world's reach (WorldBounds.h). An id below 0 is left out
// of the line.
inline bool ReadPosition(BLFile* file, float& x, float& y, float& z, const char* record, int32_t id)
{
    float values[3];
    if (!ReadXyz(file, values[0], values[1], values[2]))
        return false;
    if (!worldbounds::IsRecordPosition(values[0], values[1], values[2]))
    {
        const double px = values[0];
        const double py = values[1];
        const double pz = values[2];
        if (id >= 0)
            ConsolePrintf("?%s %d: position (%g, %g, %g) lies outside the world", record, id, px, py, pz);
        else
            ConsolePrintf("?%s: position (%g, %g, %g) lies outside the world", record, px, py, pz);
        return false;
    }
    x = values[0];
    y = values[1];
    z = values[2];
    return true;
}

// A name stored as wide text (wide) or, in older records, as narrow text
// widened byte by byte.
inline bool ReadName(BLFile* file, bool wide, BLWString& name)
{
    BLWString read;
    if (wide)
    {
        if (!ReadWStringFromFile(file, read))
            return false;
    }
    else
    {
        BLString narrow;
        if (!ReadStringFromFile(file, narrow))
            return false;
        read = BLWString(narrow.GetText() != nullptr ? narrow.GetText() : "");
    }
    name = read;
    return true;
}

// What is left of the file (its claimed size for a compressed one).
inline int64_t BytesLeft(const BLFile* file)
{
    return file != nullptr ? file->GetBytesLeft() : 0;
}

// Reads exactly `bytes` bytes into out; memory grows only with data that
// arrived (the size of a compressed file is its header's claim). False (out
// cleared) when the file ends first.
inline bool ReadBytes(BLFile* file, int64_t bytes, std::vector<uint8_t>& out)
{
    out.clear();
    if (file == nullptr || bytes < 0 || bytes > std::numeric_limits<int32_t>::max())
        return false;
    if (!file->ReadExactly(static_cast<int32_t>(bytes), out))
    {
        out.clear();
        return false;
    }
    return true;
}

// Whether an archive read of a value of `bytes` bytes got all of it: a file
// archive answers the bytes it read (fewer at the end of the file), a memory
// archive the bits (all or none).
inline bool ArchiveComplete(int32_t result, int32_t bytes)
{
    return result == bytes || result == 8 * bytes;
}

// One archive value that must arrive whole.
inline bool ReadBool(EArchive* archive, bool& value)
{
    return ArchiveComplete(archive->ReadBool(&value), 1);
}
inline bool ReadInt(EArchive* archive, int32_t& value)
{
    return ArchiveComplete(archive->ReadInt(&value), 4);
}
inline bool ReadFloat(EArchive* archive, float& value)
{
    return ArchiveComplete(archive->ReadFloat(&value), 4);
}
inline bool ReadVector(EArchive* archive, float value[3])
{
    return ArchiveComplete(archive->ReadVector(value), 12);
}

// The next block of a save record when it holds exactly `bytes` bytes; false
// (out empty) for a block of another length. The archive allocates only what
// its stream holds. A file archive answers bytes and a memory archive bits,
// so either count is taken as the block's length.
inline bool ReadArchiveBlock(EArchive* archive, int64_t bytes, std::vector<uint8_t>& out)
{
    out.clear();
    void* block = nullptr;
    const int64_t got = archive->ReadBlock(&block);
    const bool exact = block != nullptr ? (got == bytes || got == 8 * bytes) : bytes == 0;
    if (exact && bytes > 0)
        out.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + bytes);
    kit::HeapFree(block);
    return exact;
}

} // namespace maprecord
