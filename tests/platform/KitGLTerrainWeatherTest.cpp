// The GL drawer's ground and weather: the terrain lit at its vertices by the
// frame's lights and fog, and the weather's triangles cut to the rows their
// texture shows.

#include "KitGLDrawFixture.h"
#include "KitTestModels.h"
#include "KitTestPictures.h"

#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using kit::Vector;
using kittest::kHeight;
using kittest::KitGLDraw;
using kittest::kWidth;

namespace
{

// A PNG, white, opaque from row `firstShown` down and transparent above.
std::string WhiteBelowPng(int width, int height, int firstShown)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {255, 255, 255, uint8_t(y >= firstShown ? 255 : 0)});
    return kittest::PngBytes(width, height, rgba);
}

} // namespace

// A weather drop is one tall triangle whose texture shows only its lower
// rows. Cut to those rows, the rest of it neither writes nor hides: a
// square behind it, drawn after it, shows where the drop's texture is
// clear, the streak shows at the tip, and the weather pass writes about a
// tenth of the triangle's pixels. A texture that shows every row draws the
// whole triangle, and a triangle whose texture repeats is drawn whole.
TEST_F(KitGLDraw, AWeatherDropIsDrawnOnlyWhereItsTextureShows)
{
    files["streak.png"] = WhiteBelowPng(4, 16, 12);
    files["solid.png"] = WhiteBelowPng(4, 16, 0);
    struct V
    {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    ASSERT_TRUE(buffer->AllocateVertices(layout, 3));
    buffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    buffer->SetDefaultTechnique(std::make_shared<kit::Technique>("weather_rain", ""));
    auto drop = kit::MeshBufferObject::Create(buffer);
    // a green square further away, drawn after the drop
    auto behind = kittest::Square(0xFF00FF00u, 150.0f, 140.0f);
    const auto place = [&](float topV)
    {
        // the top edge 40 above the middle, the tip 40 below
        const V vertices[3] = {{100, 60, 40, 0, topV, 255, 255, 255, 255},
                               {100, -60, 40, 1, topV, 255, 255, 255, 255},
                               {100, 0, -40, 0.5f, 1, 255, 255, 255, 255}};
        std::memcpy(buffer->LockVertices(0, 3), vertices, sizeof(vertices));
        buffer->UnlockVertices();
        buffer->SetPrimitiveCount(1);
    };
    backend->SetPassTiming(true);
    const auto weatherSamples = [&]
    {
        std::vector<kit::PassTime> passes;
        backend->GetPassTimes(passes);
        for (const kit::PassTime& pass : passes)
            if (std::string(pass.name) == "weather")
                return pass.samples;
        ADD_FAILURE() << "no weather pass";
        return uint64_t{0};
    };
    struct Case
    {
        const char* texture;
        float topV;
        bool cut;
    };
    // the whole triangle is about 1,100 pixels; rows from 11 of 16 on
    // (a row of margin) about a tenth of it
    for (const Case& c :
         {Case{"streak.png", 0.0f, true}, Case{"solid.png", 0.0f, false}, Case{"streak.png", -1.0f, false}})
    {
        SCOPED_TRACE(std::string(c.texture) + (c.topV < 0.0f ? ", repeated" : ""));
        buffer->SetChannelTexture(0, c.texture);
        place(c.topV);
        backend->SetPassTiming(false);
        backend->SetPassTiming(true);
        DrawWorld();
        Present();
        const uint64_t written = weatherSamples();
        // 20 above the middle: in the drop's upper part
        const kittest::Rgb upper = At(kWidth / 2, kHeight / 2 - 10);
        if (c.cut)
        {
            EXPECT_RGB_NEAR(upper, 0, 255, 0, 4);
            EXPECT_GT(written, 40u);
            EXPECT_LT(written, 250u);
        }
        else
        {
            EXPECT_GT(written, 900u);
            EXPECT_NE(upper.g - upper.r, 255) << "the square is hidden by the whole drop";
        }
        if (c.topV == 0.0f)
        {
            // near the tip the streak shows in white
            EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2 + 15), 255, 255, 255, 8);
        }
    }
}

// The ground takes the frame's point lights and fog as every lit mesh
// does, with its normal map and without one: dark without light, lit by a
// lamp in front of it and dark again with the lamp beside it, and in the
// fog's colour past the fog's end.
TEST_F(KitGLDraw, TheTerrainTakesThePointLightsAndTheFogOfItsFrame)
{
    const float s = 30.0f;
    auto buffer = kittest::TangentSquare(s);
    auto object = kit::MeshBufferObject::Create(buffer);
    object->SetVisibilityBoundingBox(kit::BoundingBox(Vector(100, -s, -s), Vector(100, s, s)));
    buffer->SetBaseTextureObject(kittest::PlainTexture(255, 255, 255));
    buffer->SetDefaultTechnique(std::make_shared<kit::Technique>("terrain", "specexp=1.0000;specmul=0.0000"));
    renderer.SetGlobalAmbientColor(0xFF000000u);
    const auto centre = [&]
    {
        DrawWorld();
        Present();
        return At(kWidth / 2, kHeight / 2);
    };
    for (const bool mapped : {false, true})
    {
        SCOPED_TRACE(mapped ? "with a normal map" : "without a normal map");
        // (a map of normals a little aslant: one all straight up is drawn as
        // no map)
        buffer->SetChannelTexture(1, mapped ? kittest::PlainTexture(250, 128, 150) : nullptr);
        renderer.SetLinearDepthFog(false, 0, 0.0f, 0.0f);
        EXPECT_RGB_NEAR(centre(), 0, 0, 0, 2);
        auto lamp = kit::LightSource::Create(kit::LightType::Point, Vector(80, 0, 0), 100.0f, 1.0f);
        const kittest::Rgb lit = centre();
        EXPECT_GT(lit.g, 30);
        EXPECT_NEAR(lit.r, lit.b, 4);
        lamp->SetPosition(Vector(80, 300, 0));
        EXPECT_RGB_NEAR(centre(), 0, 0, 0, 2);
        lamp.reset();
        renderer.SetLinearDepthFog(true, 0xFFFF0000u, 10.0f, 50.0f);
        EXPECT_RGB_NEAR(centre(), 0, 0, 255, 4);
    }
}
