// The kit's image decoding: TGA through the installed reader with its row
// order, DDS blocks, and files the decoder refuses.

#include "platform/kit/KitImageDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

TEST(KitImageDecode, TgaGoesThroughTheInstalledReaderWithItsRowOrder)
{
    // bottom row first (descriptor bit 5 clear): blue, green, red
    std::vector<uint8_t> header(18, 0);
    header[2] = 2;
    header[12] = 1;
    header[14] = 2;
    header[16] = 24;
    const std::vector<uint8_t> stored = {255, 0, 0, /* bottom: blue */ 0, 0, 255 /* top: red */};
    kit::SetTgaReader(
        [&](const std::string& name, int32_t& w, int32_t& h, int32_t& bits, std::vector<uint8_t>& pixels)
        {
            if (name != "a.tga")
                return false;
            w = 1;
            h = 2;
            bits = 24;
            pixels = stored;
            return true;
        });
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("a.tga", header, image));
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    // rows from the top as stored
    header[17] = 0x20;
    ASSERT_TRUE(kit::DecodeImage("a.tga", header, image));
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
    EXPECT_FALSE(kit::DecodeImage("b.tga", header, image));
    kit::SetTgaReader(nullptr);
    EXPECT_FALSE(kit::DecodeImage("a.tga", header, image));
}

TEST(KitImageDecode, DdsDxt1AndDamagedFilesAreRefused)
{
    // one DXT1 block: colour 0 pure red (565: 0xF800), colour 1 black, all
    // pixels index 0
    std::vector<uint8_t> dds(128 + 8, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    dds[4] = 124;
    dds[12] = 4; // height
    dds[16] = 4; // width
    dds[80] = 0x4;
    std::memcpy(&dds[84], "DXT1", 4);
    dds[128] = 0x00;
    dds[129] = 0xF8;
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("x.dds", dds, image));
    ASSERT_EQ(image.width, 4);
    EXPECT_EQ(image.rgba[0], 255);
    EXPECT_EQ(image.rgba[1], 0);
    EXPECT_EQ(image.rgba[3], 255);
    // cut short: no pixel data for the block
    dds.resize(130);
    EXPECT_FALSE(kit::DecodeImage("x.dds", dds, image));
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 1, 2};
    EXPECT_FALSE(kit::DecodeImage("x.png", junk, image));
}

} // namespace
