// The terrain drawn off-screen through the OpenGL backend (EGL, Mesa's
// llvmpipe in CI) on the shipped default floor, whose one tile lies in the
// middle of the map: over it the streamed floor shows, on its neighbours
// too (borrowed, mirrored); far from it the default ground colour. Without a
// usable EGL driver the test is skipped.

#include "TerrainFloorTestFiles.h"
#include "platform/KitOffscreenRenderer.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/Terrain.h"
#include "support/OffscreenGL.h"

#include <array>
#include <cstdlib>
#include <squish.h>

using namespace floortest;

namespace
{

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;
constexpr const char* kShaderLibrary = "shaders/terraindrawtest";
// the default ground colour of the shipped sample, red, green, blue
constexpr std::array<int, 3> kDefaultGround = {0x4C, 0x8C, 0x3C};

std::string SampleBytes(const char* path)
{
    return vxtest::ReadFileBytes(vxtest::SourceDir() / path);
}

class TerrainDrawGL : public FloorFiles
{
protected:
    void SetUp() override
    {
        FloorFiles::SetUp();
        mHadLibrary = kit::GetShaderLibraryManager().IsLoaded(kShaderLibrary);
        kit::GetShaderLibraryManager().LoadShaderLibrary(kShaderLibrary);
        // the engine's own texture, as shipped
        const std::string tga = SampleBytes("data/media/vbase/textures/default_terrain.tga");
        kit::SetFileReader(
            [tga](const std::string& name, std::vector<uint8_t>& bytes)
            {
                if (name != Terrain::kDefaultColourName)
                    return false;
                bytes.assign(tga.begin(), tga.end());
                return true;
            });
        kit::SetTgaReader(
            [tga](const std::string& name, int32_t& width, int32_t& height, int32_t& bits,
                  std::vector<uint8_t>& pixels)
            {
                if (name != Terrain::kDefaultColourName || tga.size() < 18)
                    return false;
                width = static_cast<uint8_t>(tga[12]) | (static_cast<uint8_t>(tga[13]) << 8);
                height = static_cast<uint8_t>(tga[14]) | (static_cast<uint8_t>(tga[15]) << 8);
                bits = static_cast<uint8_t>(tga[16]);
                pixels.assign(tga.begin() + 18, tga.end());
                return pixels.size() == static_cast<size_t>(width * height * bits / 8);
            });

        mBackend = kittest::StartOffscreenRenderer(mRenderer, kWidth, kHeight);
        if (mBackend == nullptr)
            return vxtest::EndWithoutOffscreen(mRenderer.GetLastError());
        mStarted = true;
        // unlit colours: a white ambient light and nothing else
        mRenderer.SetGlobalAmbientColor(0xFFFFFFFFu);
        kit::GetMainRenderContext().SetSize(kWidth, kHeight);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
    }
    void TearDown() override
    {
        mTerrain.reset();
        if (mStarted)
            mRenderer.DeInitEngine();
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetOrientation(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::SetTgaReader(nullptr);
        kit::SetFileReader(nullptr);
        if (!mHadLibrary)
            kit::GetShaderLibraryManager().ReleaseShaderLibrary(kShaderLibrary);
        FloorFiles::TearDown();
    }

    // One frame looking straight down on the flat ground at (x, y): the
    // visibility update, the floor's streaming and the drawing.
    void DrawAbove(float x, float y)
    {
        const kit::Vector eye(x, y, -782.0f + 1200.0f);
        kit::GetMainCamera().SetPosition(eye);
        kit::GetMainCamera().SetRotationMatrix(
            kit::MatrixLookAt(eye, kit::Vector(x, y, -782.0f), kit::Vector(0.0f, 1.0f, 0.0f)));
        mTerrain->UpdateVisibility();
        mTerrain->UpdateFloor();
        mRenderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
        mRenderer.RenderContexts(-1e30f, 1e30f);
        mRenderer.UpdateScreen();
        ASSERT_TRUE(mBackend->ReadBackBuffer(mPicture));
        ASSERT_EQ(mPicture.width, kWidth);
    }
    std::array<int, 3> PixelAt(float x, float y) const
    {
        float sx = 0.0f;
        float sy = 0.0f;
        EXPECT_TRUE(kit::GetMainRenderContext().Project2D(kit::Vector(x, y, -782.0f), sx, sy));
        const int32_t px = std::clamp(static_cast<int32_t>(sx), 0, kWidth - 1);
        const int32_t py = std::clamp(static_cast<int32_t>(sy), 0, kHeight - 1);
        const size_t i = (static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)) * 3;
        return {mPicture.rgb[i], mPicture.rgb[i + 1], mPicture.rgb[i + 2]};
    }
    static ::testing::AssertionResult Near(const std::array<int, 3>& got, const std::array<int, 3>& want)
    {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 6)
                return ::testing::AssertionFailure()
                       << "got " << got[0] << ", " << got[1] << ", " << got[2] << " for " << want[0] << ", "
                       << want[1] << ", " << want[2];
        return ::testing::AssertionSuccess();
    }

    kit::Renderer mRenderer;
    kit::RenderBackend* mBackend = nullptr;
    kit::Image mPicture;
    std::unique_ptr<Terrain> mTerrain;
    bool mStarted = false;
    bool mHadLibrary = false;
};

TEST_F(TerrainDrawGL, TheStreamedFloorShowsOverItsTileAndItsNeighboursAndTheDefaultFarAway)
{
    mTerrain = std::make_unique<Terrain>();
    ASSERT_TRUE(mTerrain->LoadFloor(
        FSDevice::FromOsPath((vxtest::SourceDir() / "data/data/maps/default/default.vft").string())));
    mTerrain->SetHeights(nullptr, 0, 0);

    // tile (8, 7), centred on (1024, -1024)
    DrawAbove(1024.0f, -1024.0f);
    const std::shared_ptr<kit::Texture> floor = mTerrain->GetMesh(8, 7).GetBaseTexture();
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->GetLevel0().size(), size_t(TerrainFloor::kColourBytes)) << "streamed and uploaded";
    std::array<uint8_t, 64> block{};
    squish::Decompress(block.data(), floor->GetLevel0().data(), squish::kDxt5);
    const std::array<int, 3> colour = {block[0], block[1], block[2]};
    ASSERT_FALSE(Near(colour, kDefaultGround)) << "the floor's colour differs from the default";
    EXPECT_TRUE(Near(PixelAt(1024.0f, -1024.0f), colour)) << "the tile's middle";
    EXPECT_TRUE(Near(PixelAt(600.0f, -1400.0f), colour)) << "inside the tile";
    // the eastern neighbour has no floor data and borrows, mirrored
    ASSERT_EQ(mTerrain->GetMesh(9, 7).GetBaseTexture(), floor);
    EXPECT_EQ(mTerrain->GetMesh(9, 7).GetTechnique(), mTerrain->GetTechnique(1));
    EXPECT_TRUE(Near(PixelAt(2200.0f, -1024.0f), colour)) << "the eastern neighbour";

    // far away no textured tile is in view: the default ground colour
    DrawAbove(-11264.0f, -11264.0f);
    EXPECT_EQ(mTerrain->GetMesh(2, 2).GetBaseTexture(), mTerrain->GetDefaultColour());
    EXPECT_TRUE(Near(PixelAt(-11264.0f, -11264.0f), kDefaultGround));
    EXPECT_TRUE(Near(PixelAt(-10500.0f, -11000.0f), kDefaultGround));
}

} // namespace
