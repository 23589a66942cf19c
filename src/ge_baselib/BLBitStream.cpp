#include "ge_baselib/BLBitStream.h"

#include <algorithm>

namespace
{

BLBitStreamFactory g_bitStreamFactory = nullptr;

} // namespace

void BLSetBitStreamFactory(BLBitStreamFactory factory)
{
    g_bitStreamFactory = factory;
}

BLBitStream* BLCreateBitStream()
{
    return g_bitStreamFactory ? g_bitStreamFactory() : nullptr;
}

bool BLBitStream::ReadBytesAcross(void* data, uint32_t n)
{
    // The bytes must all be there before the first is taken.
    if (n == 0 || mReadPosition % 8 != 0 || n > (mBitLength - mReadPosition) / 8)
        return false;
    const uint32_t start = mReadPosition;
    auto* out = static_cast<uint8_t*>(data);
    for (;;)
    {
        const uint32_t run = std::min(n, mReadRoom);
        if (run > 0)
        {
            std::memcpy(out, mReadAt, run);
            out += run;
            mReadAt += run;
            mReadRoom -= run;
            mReadPosition += run * 8;
            n -= run;
        }
        if (n == 0)
            return true;
        if (mReadRoom > 0 || !NextReadWindow() || mReadRoom == 0)
            break;
    }
    // No further window although the bytes are there (a stream that gives
    // no windows beyond the first): back to where the read began. The
    // destination keeps the bytes copied so far.
    SeekRead(start);
    return false;
}
