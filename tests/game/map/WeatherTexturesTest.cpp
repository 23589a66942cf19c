// The weather's textures under data/data/textures: what
// tools/samples/make_weather_textures.py writes, byte for byte, each read by
// the program's own readers, and each showing what a player must see: the
// rain's drop and the hail's pellet only at the lower end of their tall
// triangles (short streaks and pellets, not lines across the view), the
// meteor's white-hot head and orange trail there too, the snow's flake
// inside its triangle, the storm's dust half clear and tiling.

#include "ge_baselib/BLSystemUtils.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kCommitted = "data/data/textures";

struct Texture
{
    kit::DecodedImage image;
    int Alpha(int x, int y) const { return image.rgba[static_cast<size_t>((y * image.width + x) * 4 + 3)]; }
    // the most opaque pixel of the rows from y0 up to y1
    int MaxAlpha(int y0, int y1) const
    {
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width; ++x)
                most = std::max(most, Alpha(x, y));
        return most;
    }
};

struct Case
{
    const char* file;
    std::function<void(const Texture&)> check;
};

const Case kCases[] = {
    {"weather/rainmap.tga",
     [](const Texture& t)
     {
         const int h = t.image.height;
         // only the lowest sixth of the drop shows: a short streak above its apex
         EXPECT_EQ(t.MaxAlpha(0, h * 5 / 6), 0);
         EXPECT_GT(t.Alpha(t.image.width / 2, h - 1), 200);
         EXPECT_LT(t.Alpha(0, h - 1), 32) << "the streak is thin";
     }},
    {"hailmap.tga",
     [](const Texture& t)
     {
         const int h = t.image.height;
         // an opaque pellet on the apex, nothing in the upper three quarters
         EXPECT_EQ(t.MaxAlpha(0, h * 3 / 4), 0);
         EXPECT_GT(t.Alpha(t.image.width / 2, h - 3), 200);
         EXPECT_EQ(t.Alpha(0, h - 3), 0);
     }},
    {"weather/meteor.tga",
     [](const Texture& t)
     {
         const int w = t.image.width;
         const int h = t.image.height;
         // a white-hot head on the apex, an orange trail above it, the upper
         // half clear
         EXPECT_EQ(t.MaxAlpha(0, h / 2), 0);
         const auto at = [&](int x, int y) { return &t.image.rgba[static_cast<size_t>((y * w + x) * 4)]; };
         const uint8_t* head = at(w / 2, h - 3);
         EXPECT_GT(head[3], 200);
         EXPECT_GT(head[2], 150) << "the head is white, not orange";
         const uint8_t* trail = at(w / 2, h * 3 / 4);
         EXPECT_GT(trail[3], 60);
         EXPECT_GT(trail[0], 2 * trail[2]) << "the trail is orange";
         EXPECT_LT(t.Alpha(0, h * 3 / 4), 32) << "the trail is narrow";
     }},
    {"weather/snowmap.dds",
     [](const Texture& t)
     {
         const int w = t.image.width;
         const int h = t.image.height;
         // a round flake inside the triangle (corners (0, 1), (1, 1) and
         // (0.5, 0)), its corners and top row clear
         EXPECT_GT(t.Alpha(w / 2, h * 69 / 100), 200);
         EXPECT_EQ(t.MaxAlpha(0, h / 4), 0);
         EXPECT_EQ(t.Alpha(0, h - 1), 0);
         EXPECT_EQ(t.Alpha(w - 1, h - 1), 0);
     }},
    {"weather/dustmap_layer0.tga", nullptr},
    {"weather/dustmap_layer1.tga", nullptr},
};

// A storm's dust: partly clear so the world shows through, and tiling (the
// last column and row run on into the first).
void CheckDust(const Texture& t)
{
    const int w = t.image.width;
    const int h = t.image.height;
    int clear = 0;
    int most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            clear += t.Alpha(x, y) == 0 ? 1 : 0;
            most = std::max(most, t.Alpha(x, y));
        }
    EXPECT_GT(clear, w * h / 5);
    EXPECT_LT(clear, w * h * 4 / 5);
    EXPECT_LT(most, 200) << "the densest dust still lets the world through";
    for (int k = 0; k < w; ++k)
    {
        EXPECT_LE(std::abs(t.Alpha(k, 0) - t.Alpha(k, h - 1)), 24) << k;
        EXPECT_LE(std::abs(t.Alpha(0, k) - t.Alpha(w - 1, k)), 24) << k;
    }
}

class WeatherTextures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::SetFileReader(
            [](const std::string& name, std::vector<uint8_t>& bytes)
            {
                const std::string text = vxtest::ReadFileBytes(vxtest::SourceDir() / kCommitted / name);
                if (text.empty())
                    return false;
                bytes.assign(text.begin(), text.end());
                return true;
            });
        InstallKitTgaReader();
    }
    void TearDown() override
    {
        kit::SetTgaReader(nullptr);
        kit::SetFileReader(nullptr);
    }
};

} // namespace

TEST_F(WeatherTextures, TheGeneratorWritesEveryCommittedTextureAsItIs)
{
    vxtest::TempDir scratch;
    const fs::path tool = vxtest::SourceDir() / "tools/samples/make_weather_textures.py";
    const std::string command = "python3 '" + tool.string() + "' '" + scratch.Str() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int made = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path()))
        made += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(made, static_cast<int>(std::size(kCases)));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.file);
        const std::string written = vxtest::ReadFileBytes(scratch.Path() / c.file);
        ASSERT_FALSE(written.empty());
        EXPECT_TRUE(written == vxtest::ReadFileBytes(vxtest::SourceDir() / kCommitted / c.file));
    }
}

TEST_F(WeatherTextures, EachShowsOnlyWhatAPlayerMustSee)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.file);
        const std::string bytes = vxtest::ReadFileBytes(vxtest::SourceDir() / kCommitted / c.file);
        Texture t;
        ASSERT_TRUE(kit::DecodeImage(c.file, std::vector<uint8_t>(bytes.begin(), bytes.end()), t.image));
        ASSERT_GT(t.image.width, 0);
        ASSERT_EQ(t.image.rgba.size(), static_cast<size_t>(t.image.width * t.image.height * 4));
        if (c.check)
            c.check(t);
        else
            CheckDust(t);
    }
}
