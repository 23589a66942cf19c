#pragma once
// A small picture for the targets that draw into one: a 64 x 32 BMP of 24
// bits, as the user vehicle textures' pictures are stored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxfuzz
{

inline std::vector<uint8_t> CanvasBmp()
{
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kHeight = 32;
    std::vector<uint8_t> b(54, 0);
    const auto put = [&b](size_t at, uint32_t v, int n)
    {
        for (int k = 0; k < n; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (uint32_t i = 0; i < kWidth * kHeight; ++i)
    {
        b.push_back(200);
        b.push_back(40);
        b.push_back(10);
    }
    return b;
}

} // namespace vxfuzz
