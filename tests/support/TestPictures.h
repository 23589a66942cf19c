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

} // namespace vxtest
