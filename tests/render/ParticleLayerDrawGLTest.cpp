// A fire layer drawn off-screen through the OpenGL backend (EGL, Mesa's
// llvmpipe in CI): its quads, one indexed strip, leave warm pixels inside
// the layer's projected box and nothing outside it. Without a usable EGL
// driver the test is skipped.

#include "RenderTestFiles.h"

#include "platform/KitOffscreenRenderer.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "render/ParticleLayer.h"
#include "render/ParticleRandom.h"
#include "support/OffscreenGL.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Renders a layer of thirty quads into a 96 by 64 off-screen picture and compares the pixels read
// back with the layer's projected bounding box. SetUp starts the renderer and points the camera
// along +x; the test places the layer ahead of it, steps it twice, renders and reads the picture.
// The same render context then projects box corners and particle points, so projected positions
// can serve as pixel coordinates.
constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;

class ParticleLayerDrawGL : public rendertest::RenderFiles
{
protected:
    void SetUp() override
    {
        RenderFiles::SetUp();
        mBackend = kittest::StartOffscreenRenderer(mRenderer, kWidth, kHeight);
        if (mBackend == nullptr)
            return vxtest::EndWithoutOffscreen(mRenderer.GetLastError());
        // Set only once the backend exists: the early return above leaves it false, and TearDown
        // then skips DeInitEngine.
        mStarted = true;
        kit::GetMainRenderContext().SetSize(kWidth, kHeight);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetOrientation(kit::Vector(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        if (mStarted)
            mRenderer.DeInitEngine();
        RenderFiles::TearDown();
    }

    kit::Renderer mRenderer;
    kit::RenderBackend* mBackend = nullptr;
    kit::Image mPicture;
    bool mStarted = false;
};

TEST_F(ParticleLayerDrawGL, AFireLayerLeavesWarmPixelsWithinItsProjectedBox)
{
    ParticleSRand(21);
    ParticleLayerDesc d;
    d.mBlending = 0;
    d.mMaxParticles = 30;
    // 300 a second over 0.1 s is 30, so a single update can fill the pool.
    d.mBirthRate = 300.0f;
    d.mLifetime = 100.0f;
    d.mLifetimeVariation = 0.0f;
    d.mRadius = kit::Vector(0.0f, 15.0f, 10.0f);
    d.mDirectionVariation = kit::Vector(0.0f, 1.0f, 1.0f);
    d.mNewSpeed = ParticleCurve(1.0f, 1.0f, 1.0f);
    d.mNewSize = ParticleCurve(8.0f, 1.0f, 1.0f);
    // The scales 1, 0.5 and 0.1 order the channels red over green over blue, which the warm-pixel
    // condition below relies on.
    d.mColorRed = ParticleCurve(255.0f, 1.0f, 1.0f);
    d.mColorGreen = ParticleCurve(255.0f, 0.5f, 0.5f);
    d.mColorBlue = ParticleCurve(255.0f, 0.1f, 0.1f);
    d.mColorAlpha = ParticleCurve(255.0f, 1.0f, 1.0f);
    d.mLightType = 2;
    ParticleLayer layer(nullptr);
    layer.SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    layer.Init(d);
    layer.Update(0.1f);
    layer.Update(0.1f);
    ASSERT_EQ(layer.GetLiveCount(), 30);
    // The strip spends four indices on a quad and two on each joint, 6 * 30 - 2 = 178, and a strip
    // has two triangles fewer than indices: 176.
    ASSERT_EQ(layer.GetMeshBuffer()->GetCurrentPrimitiveCount(), 6 * 30 - 4);
    ASSERT_TRUE(layer.GetLight()->IsEnabled());

    mRenderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
    mRenderer.RenderContexts(-1e30f, 1e30f);
    mRenderer.UpdateScreen();
    ASSERT_TRUE(mBackend->ReadBackBuffer(mPicture));
    ASSERT_EQ(mPicture.width, kWidth);

    // the box's corners on the screen
    const kit::BoundingBox& box = layer.GetBoundingBox();
    // Inverted limits, so the first projected corner replaces all four.
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        // The bits of the corner number choose max or min per axis: corner 5 is max x, min y, max
        // z.
        const kit::Vector p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                            (corner & 4) ? box.max.z : box.min.z);
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(kit::GetMainRenderContext().Project2D(p, x, y));
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    ASSERT_GT(x2 - x1, 4.0f);
    int32_t warmInside = 0;
    int32_t litOutside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            // Rows of three bytes per pixel: x 10, y 2 starts at (2 * 96 + 10) * 3 = 606.
            const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
            const int r = mPicture.rgb[i];
            const int g = mPicture.rgb[i + 1];
            const int b = mPicture.rgb[i + 2];
            // One pixel of slack is added to the outward rounding, for quads that touch a
            // neighbouring pixel: an x1 of 40.3 admits columns from 39.
            const bool inside = x >= std::floor(x1) - 1 && x <= std::ceil(x2) + 1 &&
                                y >= std::floor(y1) - 1 && y <= std::ceil(y2) + 1;
            if (inside && r > 100 && r > g && g > b)
                ++warmInside;
            if (!inside && r + g + b > 24)
                ++litOutside;
        }
    }
    EXPECT_GT(warmInside, 20);
    EXPECT_EQ(litOutside, 0);

    // both triangles of every quad are drawn: a point of each particle's
    // second triangle (towards its third corner) is warm
    int32_t missed = 0;
    for (const Particle& p : layer.GetParticles())
    {
        // A quad reaches half its size from the centre, 4 units for size 8, so a quarter (2 units)
        // on both axes stays well inside it.
        const kit::Vector point = p.position + kit::Vector(0.0f, p.size * 0.25f, -p.size * 0.25f);
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(kit::GetMainRenderContext().Project2D(point, x, y));
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        missed += mPicture.rgb[i] <= 100;
    }
    EXPECT_EQ(missed, 0);
}

} // namespace
