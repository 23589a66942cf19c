#pragma once
// TGA files for the tests, made byte by byte: the 18-byte header, an
// optional image-ID field and colour map, then the pixels as given.

#include <cstdint>
#include <string>
#include <vector>

struct TgaSpec
{
    int32_t type = 2;
    int32_t bits = 32;
    int32_t width = 2;
    int32_t height = 2;
    // bit 5 set: rows top-down
    uint8_t descriptor = 0x20;
    std::string id;
    // entries of a colour map of 24-bit entries; 0 for none
    int32_t colorMapEntries = 0;
};

// Pixel (x, y) of the test pattern in stored order: blue x, green y, red
// 10 + x + y, alpha 200 + x.
inline uint32_t TgaPattern(int32_t x, int32_t y)
{
    return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 8) |
           (static_cast<uint32_t>(10 + x + y) << 16) | (static_cast<uint32_t>(200 + x) << 24);
}

// A file whose stored row r, column x holds TgaPattern(x, r); pixelBytes
// cuts the pixel block (-1: all of it).
inline std::string MakeTga(const TgaSpec& spec, int64_t pixelBytes = -1)
{
    std::string bytes(18, '\0');
    bytes[0] = static_cast<char>(spec.id.size());
    bytes[1] = static_cast<char>(spec.colorMapEntries > 0 ? 1 : 0);
    bytes[2] = static_cast<char>(spec.type);
    bytes[5] = static_cast<char>(spec.colorMapEntries & 0xFF);
    bytes[6] = static_cast<char>(spec.colorMapEntries >> 8);
    bytes[7] = static_cast<char>(spec.colorMapEntries > 0 ? 24 : 0);
    bytes[12] = static_cast<char>(spec.width & 0xFF);
    bytes[13] = static_cast<char>(spec.width >> 8);
    bytes[14] = static_cast<char>(spec.height & 0xFF);
    bytes[15] = static_cast<char>(spec.height >> 8);
    bytes[16] = static_cast<char>(spec.bits);
    bytes[17] = static_cast<char>(spec.descriptor);
    bytes += spec.id;
    bytes += std::string(static_cast<size_t>(spec.colorMapEntries) * 3, '\x7f');
    std::string pixels;
    const int32_t step = spec.bits / 8;
    const auto wanted = static_cast<size_t>(pixelBytes);
    for (int32_t r = 0; r < spec.height; ++r)
        for (int32_t x = 0; x < spec.width && (pixelBytes < 0 || pixels.size() < wanted); ++x)
        {
            const uint32_t p = TgaPattern(x, r);
            for (int32_t k = 0; k < step; ++k)
                pixels.push_back(static_cast<char>((p >> (8 * k)) & 0xFF));
        }
    if (pixelBytes >= 0 && pixelBytes < static_cast<int64_t>(pixels.size()))
        pixels.resize(static_cast<size_t>(pixelBytes));
    return bytes + pixels;
}
