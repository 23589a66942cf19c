// Every effect file the repository's data ships loads without a complaint,
// has layers, keeps to one level of nesting, and what the program's own
// writer makes of it reads back as itself.

#include "ParticleTestFiles.h"
#include "platform/kit/KitImageDecode.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using particletest::ParticleFiles;

class ParticleSampleDataTest : public ParticleFiles
{
};

TEST_F(ParticleSampleDataTest, EveryShippedEffectLoadsAndSurvivesASave)
{
    const std::filesystem::path emitters = vxtest::SourceDir() / "data" / "data" / "Emitters";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(emitters))
    {
        if (entry.path().extension() != ".xml")
            continue;
        WriteFile("game/media/Emitters/" + entry.path().filename().string(),
                  vxtest::ReadFileBytes(entry.path()));
        names.push_back(entry.path().stem().string());
    }
    // the fallback, the effect of saved moves and the move markers
    for (const char* needed : {"missing", "default", "unitmove", "unitmove_b"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    // the texture they name: a puff, opaque in its middle and clear at its
    // corners, so that a layer's particles show as soft dots, not squares
    const std::filesystem::path puff =
        vxtest::SourceDir() / "data" / "data" / "textures" / "particles" / "default.dds";
    kit::DecodedImage image;
    const std::string bytes = vxtest::ReadFileBytes(puff);
    ASSERT_TRUE(kit::DecodeImage(puff.string(), std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    ASSERT_GE(image.width, 8);
    ASSERT_GE(image.height, 8);
    const auto alpha = [&image](int x, int y)
    {
        return image
            .rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 +
                  3];
    };
    EXPECT_GT(alpha(image.width / 2, image.height / 2), 200);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(image.width - 1, image.height - 1), 0);

    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ParticleEffectTemplate* loaded = Manager().LoadParticleEffect(name.c_str());
        EXPECT_TRUE(loaded->IsLoaded());
        EXPECT_GE(loaded->GetLayerCount(), 1);
        EXPECT_TRUE(loaded->CheckNesting());

        // what the writer made reads back into the same text: the reader
        // takes every field the writer gives ("%f" rounds only the first
        // time)
        ASSERT_TRUE(loaded->Save(("base:Emitters/copy_" + name + ".xml").c_str()));
        ParticleEffectTemplate copy(name);
        ASSERT_TRUE(copy.Load(("base:Emitters/copy_" + name + ".xml").c_str()));
        EXPECT_EQ(copy.IsSoft(), loaded->IsSoft());
        ASSERT_EQ(copy.GetLayerCount(), loaded->GetLayerCount());
        ASSERT_TRUE(copy.Save(("base:Emitters/again_" + name + ".xml").c_str()));
        EXPECT_EQ(ReadFile("game/media/Emitters/again_" + name + ".xml"),
                  ReadFile("game/media/Emitters/copy_" + name + ".xml"));
    }
    // no effect was missing or refused
    EXPECT_EQ(ConsoleLinesWith("?Particle"), 0u);
}

} // namespace
