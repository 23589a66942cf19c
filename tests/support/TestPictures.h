#pragma once
// Small picture files for tests that load textures by name: the kit reads a
// texture's size from its header, so a header alone serves as the picture.

#include <cstdint>
#include <vector>

namespace vxtest
{

// A DDS header: "DDS ", the header size 124, then the height before the
// width; 128 bytes, no pixels.
inline std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b(128, 0);
    const auto put = [&b](size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'D';
    b[1] = 'D';
    b[2] = 'S';
    b[3] = ' ';
    put(4, 124);
    put(12, height);
    put(16, width);
    return b;
}

// A cursor file of one picture: w x h (at most 255) at the bit depth, a
// table of 2^bits colours for 8 bits and less (entry 1 white, the others
// black), every colour byte 0x40, and the mask's top row transparent.
inline std::vector<uint8_t> CursorFile(uint32_t w, uint32_t h, uint32_t bits, uint32_t hotX, uint32_t hotY)
{
    const uint32_t palette = bits <= 8 ? (1u << bits) : 0;
    const uint32_t colorStride = (w * bits + 31) / 32 * 4;
    const uint32_t maskStride = (w + 31) / 32 * 4;
    const uint32_t dataSize = 40 + palette * 4 + (colorStride + maskStride) * h;
    std::vector<uint8_t> b(22 + dataSize, 0);
    const auto put = [&b](size_t at, uint32_t v, int bytes)
    {
        for (int k = 0; k < bytes; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    put(2, 2, 2);
    put(4, 1, 2);
    put(6, w, 1);
    put(7, h, 1);
    put(10, hotX, 2);
    put(12, hotY, 2);
    put(14, dataSize, 4);
    put(18, 22, 4);
    put(22, 40, 4);
    put(26, w, 4);
    put(30, h * 2, 4);
    put(34, 1, 2);
    put(36, bits, 2);
    const size_t paletteAt = 22 + 40;
    if (palette >= 2)
        put(paletteAt + 4, 0x00FFFFFF, 4);
    const size_t colorAt = paletteAt + palette * 4;
    for (size_t i = colorAt; i < colorAt + colorStride * h; ++i)
        b[i] = 0x40;
    // rows are stored bottom first: the mask's last row is the top one
    const size_t maskAt = colorAt + colorStride * h;
    for (size_t i = 0; i < maskStride; ++i)
        b[maskAt + maskStride * (h - 1) + i] = 0xFF;
    return b;
}

} // namespace vxtest
