// The operations of both archives that go through the typed ones,
// and the numbered scratch blocks.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <cmath>
#include <cstring>

namespace
{

// The scratch block ids count up across all archives; the first is 1.
int32_t g_lastBlockId = 0;

} // namespace

// ---------------------------------------------------------------- through the virtual operations

int32_t EArchive::WriteCounts(uint32_t a, uint32_t b)
{
    return PutCount(a) + PutCount(b);
}

int32_t EArchive::WriteCounts(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return PutCount(a) + PutCount(b) + PutCount(c) + PutCount(d);
}

int32_t EArchive::ReadCounts(uint32_t* a, uint32_t* b)
{
    return TakeCount(a) + TakeCount(b);
}

int32_t EArchive::ReadCounts(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d)
{
    return TakeCount(a) + TakeCount(b) + TakeCount(c) + TakeCount(d);
}

int32_t EArchive::ReadCountInto(void** slot)
{
    uint32_t count = 0;
    const int32_t n = TakeCount(&count);
    if (n > 0)
        *slot = reinterpret_cast<void*>(static_cast<uintptr_t>(count));
    return n;
}

namespace
{

// Truncated toward zero, then cut to the low 16 bits: 70000 travels as 4464.
int16_t CutToShort(float v)
{
    if (!(std::fabs(v) < 2147483648.0f))
        return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(v))));
}

} // namespace

int32_t EArchive::WritePosition(const float position[3])
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(position[i] - kInvalidPosition[i]) < 0.1f)
            return PutShort(kInvalidPositionMarker);
    }
    int16_t zyx[3] = {CutToShort(position[2]), CutToShort(position[1]), CutToShort(position[0])};
    // A first short of -32768 is the marker: the reader would stop after it
    // and take y and x for the values that follow.
    if (zyx[0] == kInvalidPositionMarker)
        zyx[0] = kInvalidPositionMarker + 1;
    if (PutDirect(zyx, 6))
        return 2;
    PutShort(zyx[0]);
    PutShort(zyx[1]);
    return PutShort(zyx[2]);
}

int32_t EArchive::ReadPosition(float position[3])
{
    int16_t zyx[3] = {0, 0, 0};
    // all three from the read-ahead piece at once, unless the first is the
    // marker that stands alone
    if (mDirectTake && static_cast<int64_t>(mView.size()) - mViewAt >= 6)
    {
        std::memcpy(zyx, mView.data() + mViewAt, 6);
        if (zyx[0] != kInvalidPositionMarker)
        {
            mViewAt += 6;
            position[0] = zyx[2];
            position[1] = zyx[1];
            position[2] = zyx[0];
            return 6;
        }
    }
    const int32_t first = TakeShort(&zyx[0]);
    if (first <= 0)
        return 0;
    if (zyx[0] == kInvalidPositionMarker)
    {
        for (int i = 0; i < 3; ++i)
            position[i] = kInvalidPosition[i];
        return first;
    }
    const int32_t second = TakeShort(&zyx[1]);
    const int32_t third = second > 0 ? TakeShort(&zyx[2]) : 0;
    // A cut-off position leaves the old one in place.
    if (second > 0 && third > 0)
    {
        position[0] = zyx[2];
        position[1] = zyx[1];
        position[2] = zyx[0];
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
