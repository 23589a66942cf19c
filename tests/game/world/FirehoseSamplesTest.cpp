// The files the fire hose reads that the program ships under data/: the two
// connector models and the ribbon's three textures (4 x 4 DXT1 of one
// colour each). The writer below makes them; the test checks that the
// committed files are what it makes and that the kit reads them.
//
// To regenerate them after an intended change:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='FirehoseSamples*'

#include "../scene/PrototypeTestModels.h"
#include "game/world/EFirehose.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitModel.h"
#include "support/VxTest.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A 4 x 4 DXT1 texture of one 5-6-5 colour: the 128-byte header, then one
// block whose indices all pick its first colour.
std::string SolidDxt1(uint16_t colour)
{
    uint32_t header[32] = {};
    std::memcpy(&header[0], "DDS ", 4);
    header[1] = 124;     // header size
    header[2] = 0x81007; // caps, height, width, pixel format, linear size
    header[3] = 4;       // height
    header[4] = 4;       // width
    header[5] = 8;       // bytes of the one block
    header[19] = 32;     // pixel format size
    header[20] = 4;      // four-character code
    std::memcpy(&header[21], "DXT1", 4);
    header[27] = 0x1000; // a texture
    std::string bytes(reinterpret_cast<const char*>(header), sizeof(header));
    const uint8_t block[8] = {
        static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>(colour >> 8), 0, 0, 0, 0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(block), sizeof(block));
    return bytes;
}

struct Sample
{
    const char* repo;
    std::string bytes;
    bool model;
};

std::vector<Sample> MakeSamples()
{
    return {
        {"data/data/models/objects/equipment/firehose_connector01.MODEL",
         prototest::BoxGltf(6.0f, 5.0f, 5.0f), true},
        {"data/data/models/objects/equipment/firehose_connector02.MODEL",
         prototest::BoxGltf(5.0f, 4.0f, 4.0f), true},
        // canvas red, the flat normal, a dull shine
        {"data/data/textures/firehose_c.dds", SolidDxt1(0xA145), false},
        {"data/data/textures/firehose_n.dds", SolidDxt1(0x841F), false},
        {"data/data/textures/firehose_s.dds", SolidDxt1(0x4208), false},
    };
}

TEST(FirehoseSamplesTest, TheWriterMakesTheCommittedFilesAndTheKitReadsThem)
{
    for (const Sample& sample : MakeSamples())
    {
        SCOPED_TRACE(sample.repo);
        const std::filesystem::path committed = vxtest::SourceDir() / sample.repo;
        EXPECT_TRUE(vxtest::MatchesCommittedSample(committed, sample.bytes));
        const std::string stored = vxtest::ReadFileBytes(committed);
        const std::vector<uint8_t> bytes(stored.begin(), stored.end());
        if (sample.model)
        {
            // the committed model is the sample generator's, with the box of
            // the writer's stand-in
            kit::Model model;
            ASSERT_TRUE(model.LoadFromBytes(bytes, sample.repo));
            kit::Model standIn;
            ASSERT_TRUE(standIn.LoadFromBytes(std::vector<uint8_t>(sample.bytes.begin(), sample.bytes.end()),
                                              sample.repo));
            EXPECT_GT(model.GetTriangleCount(), 0);
            EXPECT_TRUE(model.GetBoundingBox().min.IsNear(standIn.GetBoundingBox().min, 1e-4f));
            EXPECT_TRUE(model.GetBoundingBox().max.IsNear(standIn.GetBoundingBox().max, 1e-4f));
        }
        else
        {
            kit::DecodedImage image;
            ASSERT_TRUE(kit::DecodeImage(sample.repo, bytes, image));
            EXPECT_EQ(image.width, 4);
            EXPECT_EQ(image.height, 4);
            // every pixel the block's one colour, opaque
            for (size_t p = 0; p + 3 < image.rgba.size(); p += 4)
                EXPECT_EQ(image.rgba[p + 3], 255) << p;
        }
    }
    // the names the hose asks for are these files below the data folders
    EXPECT_STREQ(EFirehose::kSourceConnectorModel,
                 "mod:/Models/Objects/Equipment/firehose_connector01.MODEL");
    EXPECT_STREQ(EFirehose::kDiffuseTexture, "base:textures/firehose_c.dds");
}

} // namespace
