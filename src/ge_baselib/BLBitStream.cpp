#include "ge_baselib/BLBitStream.h"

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
