#pragma once
// Little-endian values of the world objects' map records, read and written
// one at a time. Each answers false when the bytes did not all move. And the
// raw blocks of their save records.

#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace maprecord
{

inline int64_t BytesLeft(const BLFile* file)
{
    const int64_t left = static_cast<int64_t>(file->GetSize()) - file->GetPosition();
    return left > 0 ? left : 0;
}

// Reads exactly `bytes` bytes into out, a chunk at a time, so that memory
// grows only with data that arrived: the size of a compressed file is its
// header's claim. False (out cleared) when the file ends first.
inline bool ReadBytes(BLFile* file, int64_t bytes, std::vector<uint8_t>& out)
{
    constexpr int64_t kChunk = 1 << 20;
    out.clear();
    while (static_cast<int64_t>(out.size()) < bytes)
    {
        const int64_t step = std::min(kChunk, bytes - static_cast<int64_t>(out.size()));
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(step));
        if (file->Read(out.data() + at, static_cast<int32_t>(step)) != step)
        {
            out.clear();
            return false;
        }
    }
    return true;
}

inline bool ReadInt(BLFile* file, int32_t& value)
{
    uint8_t bytes[4];
    if (file->Read(bytes, 4) != 4)
        return false;
    value = static_cast<int32_t>(BLGetLE32(bytes));
    return true;
}

inline bool ReadFloat(BLFile* file, float& value)
{
    int32_t bits = 0;
    if (!ReadInt(file, bits))
        return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

inline bool ReadByte(BLFile* file, uint8_t& value)
{
    return file->Read(&value, 1) == 1;
}

inline bool WriteInt(BLFile* file, int32_t value)
{
    uint8_t bytes[4];
    BLPutLE32(bytes, static_cast<uint32_t>(value));
    return file->Write(bytes, 4) == 4;
}

inline bool WriteFloat(BLFile* file, float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return WriteInt(file, bits);
}

inline bool WriteByte(BLFile* file, uint8_t value)
{
    return file->Write(&value, 1) == 1;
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
