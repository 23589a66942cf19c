// The operations of both archives that go through the typed virtual ones,
// and the numbered scratch blocks.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <cmath>

namespace
{

// The scratch block ids count up across all archives; the first is 1.
int32_t g_lastBlockId = 0;

} // namespace

// ---------------------------------------------------------------- through the virtual operations

int32_t EArchive::WriteCounts(uint32_t a, uint32_t b)
{
    return WriteCount(a) + WriteCount(b);
}

int32_t EArchive::WriteCounts(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return WriteCount(a) + WriteCount(b) + WriteCount(c) + WriteCount(d);
}

int32_t EArchive::ReadCounts(uint32_t* a, uint32_t* b)
{
    return ReadCount(a) + ReadCount(b);
}

int32_t EArchive::ReadCounts(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d)
{
    return ReadCount(a) + ReadCount(b) + ReadCount(c) + ReadCount(d);
}

int32_t EArchive::ReadCountInto(void** slot)
{
    uint32_t count = 0;
    const int32_t n = ReadCount(&count);
    if (n > 0)
        *slot = reinterpret_cast<void*>(static_cast<uintptr_t>(count));
    return n;
}

int32_t EArchive::WritePosition(const float position[3])
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(position[i] - kInvalidPosition[i]) < 0.1f)
            return WriteShort(kInvalidPositionMarker);
    }
    // Truncated toward zero, then cut to the low 16 bits: 70000 travels as 4464.
    auto cut = [](float v) -> int16_t
    {
        if (!(std::fabs(v) < 2147483648.0f))
            return 0;
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(v))));
    };
    int16_t z = cut(position[2]);
    // A first short of -32768 is the marker: the reader would stop after it
    // and take y and x for the values that follow.
    if (z == kInvalidPositionMarker)
        z = kInvalidPositionMarker + 1;
    WriteShort(z);
    WriteShort(cut(position[1]));
    return WriteShort(cut(position[0]));
}

int32_t EArchive::ReadPosition(float position[3])
{
    int16_t z = 0;
    const int32_t first = ReadShort(&z);
    if (first <= 0)
        return 0;
    if (z == kInvalidPositionMarker)
    {
        for (int i = 0; i < 3; ++i)
            position[i] = kInvalidPosition[i];
        return first;
    }
    int16_t y = 0;
    int16_t x = 0;
    const int32_t second = ReadShort(&y);
    const int32_t third = second > 0 ? ReadShort(&x) : 0;
    // A cut-off position leaves the old one in place.
    if (second > 0 && third > 0)
    {
        position[0] = x;
        position[1] = y;
        position[2] = z;
    }
    return first + second + third;
}

// ---------------------------------------------------------------- scratch blocks

int32_t EArchive::AllocBlock(int32_t size)
{
    void* buffer = kit::HeapAlloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (buffer == nullptr)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    const int32_t id = ++g_lastBlockId;
    if (mBlocks.Find(id) != nullptr || mBlocks.Insert(id, buffer) == nullptr)
        kit::HeapFree(buffer);
    return id;
}

bool EArchive::FreeBlock(int32_t id)
{
    auto* node = mBlocks.Find(id);
    if (node == nullptr)
        return false;
    kit::HeapFree(node->mValue);
    node->mValue = nullptr;
    return mBlocks.Remove(id);
}

void* EArchive::GetBlock(int32_t id) const
{
    auto* node = mBlocks.Find(id);
    return node != nullptr ? node->mValue : nullptr;
}
