#pragma once
// A screenshot the renderer wrote as BMP (24 bits, bottom-up rows),
// decoded to rows of RGB for the off-screen tests to look at.

#include "JpegPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace apptest
{

namespace bmpdetail
{

inline uint32_t Le(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int k = 0; k < size; ++k)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + k])) << (8 * k);
    return value;
}

} // namespace bmpdetail

// False for bytes that are no 24-bit BMP picture.
inline bool DecodeBmp(const std::string& bytes, Picture& out)
{
    using bmpdetail::Le;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || Le(bytes, 28, 2) != 24)
        return false;
    const size_t offset = Le(bytes, 10, 4);
    out.width = static_cast<int>(Le(bytes, 18, 4));
    const int32_t height = static_cast<int32_t>(Le(bytes, 22, 4));
    const bool bottomUp = height > 0;
    out.height = std::abs(height);
    const size_t stride = (static_cast<size_t>(out.width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < offset + stride * out.height)
        return false;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y)
    {
        const size_t row = offset + stride * static_cast<size_t>(bottomUp ? out.height - 1 - y : y);
        for (int x = 0; x < out.width; ++x)
        {
            uint8_t* pixel = &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3];
            pixel[0] = static_cast<uint8_t>(bytes[row + x * 3 + 2]);
            pixel[1] = static_cast<uint8_t>(bytes[row + x * 3 + 1]);
            pixel[2] = static_cast<uint8_t>(bytes[row + x * 3]);
        }
    }
    return true;
}

} // namespace apptest
