#pragma once
// Decoding texture files into RGBA pixels for a drawing backend: PNG through
// libpng, JPEG through libjpeg, DDS (DXT1, DXT3, DXT5 and uncompressed
// 32-bit) through libsquish, and TGA through the reader the program installs
// (its base library has one; the kit does not read TGA itself).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit
{

struct DecodedImage
{
    int32_t width = 0;
    int32_t height = 0;
    // Top row first, 4 bytes per pixel: red, green, blue, alpha.
    std::vector<uint8_t> rgba;
};

// Reads an uncompressed TGA file by name: its size, its bits per pixel (24
// or 32) and the pixels as the file stores them (blue, green, red[, alpha],
// rows in the file's order). False when the file cannot be read.
using TgaReader = std::function<bool(const std::string& name, int32_t& width, int32_t& height,
                                     int32_t& bitsPerPixel, std::vector<uint8_t>& pixels)>;

// Null removes the reader; TGA files then do not decode.
void SetTgaReader(TgaReader reader);

// Decodes a file's bytes (the name picks nothing: the bytes tell the format,
// the name only serves the TGA reader). False for an unknown or damaged
// image or one larger than 16384 pixels either way.
bool DecodeImage(const std::string& name, const std::vector<uint8_t>& bytes, DecodedImage& out);

} // namespace kit
