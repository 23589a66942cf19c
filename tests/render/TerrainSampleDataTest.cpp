// The engine's own textures that the terrain and the texture-name fallbacks
// open: the default ground colour, the neutral normal map ("NoNormals.dds",
// the fallback of a missing "_n.dds"), the black specular map ("_black.tga",
// the fallback of a missing "_s.dds") and a flat test normal map. They are
// made here and must match what is shipped under data/media/vbase.

#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitTexture.h"
#include "support/VxTest.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

void PutLe16(std::string& bytes, size_t at, uint32_t v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutLe32(std::string& bytes, size_t at, uint32_t v)
{
    PutLe16(bytes, at, v & 0xFFFF);
    PutLe16(bytes, at + 2, v >> 16);
}

// An uncompressed 32-bit TGA of one colour, rows from the bottom.
std::string PlainTga(int32_t side, uint8_t r, uint8_t g, uint8_t b)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    PutLe16(bytes, 12, static_cast<uint32_t>(side));
    PutLe16(bytes, 14, static_cast<uint32_t>(side));
    bytes[16] = 32;
    bytes[17] = 0x08;
    for (int32_t i = 0; i < side * side; ++i)
        bytes += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), '\xFF'};
    return bytes;
}

// A 4 x 4 DXT1 DDS of one colour.
std::string PlainDds(uint8_t r, uint8_t g, uint8_t b)
{
    std::string bytes(128, '\0');
    bytes.replace(0, 4, "DDS ");
    PutLe32(bytes, 4, 124);
    // caps, height, width, pixel format, linear size
    PutLe32(bytes, 8, 0x81007);
    PutLe32(bytes, 12, 4);
    PutLe32(bytes, 16, 4);
    PutLe32(bytes, 20, 8);
    PutLe32(bytes, 76, 32);
    PutLe32(bytes, 80, 0x4);
    bytes.replace(84, 4, "DXT1");
    PutLe32(bytes, 108, 0x1000);
    std::array<uint8_t, 64> pixels{};
    for (size_t i = 0; i < 16; ++i)
    {
        pixels[i * 4] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = 255;
    }
    uint8_t block[8] = {};
    EXPECT_TRUE(kit::CompressDxtBlock(pixels.data(), kit::TextureFormat::Dxt1, block));
    bytes.append(reinterpret_cast<const char*>(block), sizeof(block));
    return bytes;
}

TEST(TerrainSampleData, TheEnginesTexturesAreWhatTheWritersMake)
{
    struct Sample
    {
        const char* path;
        std::string bytes;
    };
    const Sample samples[] = {
        // a grass green that the off-screen pictures can tell from the floor
        {"data/media/vbase/textures/default_terrain.tga", PlainTga(16, 0x4C, 0x8C, 0x3C)},
        {"data/media/vbase/NoNormals.dds", PlainDds(0x80, 0x80, 0xFF)},
        {"data/media/vbase/_black.tga", PlainTga(4, 0, 0, 0)},
        {"data/media/vbase/_testnormal.tga", PlainTga(4, 0x80, 0x80, 0xFF)},
    };
    for (const Sample& sample : samples)
    {
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / sample.path, sample.bytes))
            << sample.path;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(
            kit::ReadImageSize(std::vector<uint8_t>(sample.bytes.begin(), sample.bytes.end()), width, height))
            << sample.path;
    }
    // the DDS decodes to its colour (DXT1 keeps 5-6-5 bits)
    const std::string dds = PlainDds(0x80, 0x80, 0xFF);
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("NoNormals.dds", std::vector<uint8_t>(dds.begin(), dds.end()), image));
    ASSERT_EQ(image.width, 4);
    EXPECT_NEAR(image.rgba[0], 0x80, 4);
    EXPECT_NEAR(image.rgba[1], 0x80, 4);
    EXPECT_EQ(image.rgba[2], 0xFF);
}

} // namespace
