#pragma once
// Picture files written by the tests through libpng, for the kit's decoders
// and for textures loaded by name.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

namespace kittest
{

// PNG bytes of an RGBA image, four bytes a pixel, row by row from the top.
inline std::string PngBytes(int32_t width, int32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

} // namespace kittest
