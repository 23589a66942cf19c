#pragma once
// What the network stream tests look at: a stream's bytes as they stand in
// its blocks.

#include "net/NetBitStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vxtest
{

using OwnedStream = std::unique_ptr<NetBitStream>;

// The (bits + 7) / 8 bytes of the stream; the unused low bits of a partial
// last byte are cleared, since they carry no meaning.
inline std::vector<uint8_t> Bytes(const NetBitStream& s)
{
    std::vector<uint8_t> out;
    const uint32_t n = (s.GetBitLength() + 7) / 8;
    for (uint32_t k = 0; k < n; ++k)
        out.push_back(s.GetBlocks()[k / 32][k % 32]);
    if (s.GetBitLength() % 8 != 0)
        out.back() &= static_cast<uint8_t>(0xFF << (8 - s.GetBitLength() % 8));
    return out;
}

} // namespace vxtest
