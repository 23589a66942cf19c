// The OpenGL backend drawing off-screen (EGL, Mesa's llvmpipe in CI): small
// known scenes, checked by measured properties of the picture read back.
// Without a usable EGL driver every test here is skipped.

#include "KitGLDrawFixture.h"
#include "KitTestModels.h"
#include "KitTestPictures.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitError.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <png.h>

using kit::Vector;
using kittest::Box;
using kittest::kHeight;
using kittest::KitGLDraw;
using kittest::kWidth;
using kittest::PngBytes;
using kittest::Rgb;
using kittest::Square;

TEST_F(KitGLDraw, TexturedQuadShowsItsTextureInItsBox)
{
    // 4x4: the left half red, the right half blue
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
    files["halves.png"] = PngBytes(4, 4, rgba);

    kit::Quad2D quad{10, 8, 50, 40, 0, 0, 1, 1, 0xFFFFFFFFu, "halves.png", ""};
    renderer.Draw2DQuad(quad);
    // a half-transparent green quad over the right part blends
    renderer.DrawSolidQuad(60, 8, 80, 40, 0x8000FF00u);
    Present();

    EXPECT_RGB_NEAR(At(14, 20), 255, 0, 0, 8);
    EXPECT_RGB_NEAR(At(46, 20), 0, 0, 255, 8);
    EXPECT_RGB_NEAR(At(70, 20), 0, 128, 0, 8);
    EXPECT_RGB_NEAR(At(5, 50), 0, 0, 0, 2);
    const Box box = Drawn();
    EXPECT_EQ(box.x1, 10);
    EXPECT_EQ(box.y1, 8);
    EXPECT_EQ(box.x2, 79);
    EXPECT_EQ(box.y2, 39);
}

// Water and the weather give their textures by channel: without a base
// texture the first channel's shows (an effect's too, and an effect whose
// first channel is missing is left out), and a base texture wins over it.
TEST_F(KitGLDraw, AMeshWithoutABaseTextureShowsItsFirstChannel)
{
    files["blue.png"] = PngBytes(1, 1, {0, 0, 255, 255});
    files["red.png"] = PngBytes(1, 1, {255, 0, 0, 255});
    auto square = Square(0xFFFFFFFFu);
    kit::MeshBuffer& buffer = *square->GetMeshBuffer();
    ASSERT_TRUE(buffer.SetChannelTexture(0, "blue.png"));
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 255, 4);

    buffer.SetDefaultTechnique(std::make_shared<kit::Technique>("weather_rain", ""));
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 255, 4);
    buffer.SetChannelTexture(0, "missing.png");
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 0, 2);

    buffer.SetDefaultTechnique(nullptr);
    buffer.SetBaseTexture("red.png");
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 255, 0, 0, 4);
}

// A particle layer or a weather mesh whose texture file cannot be read is
// left out (told once on the console); any other mesh without its texture
// shows its own colour.
TEST_F(KitGLDraw, AnEffectWithoutItsTextureDrawsNothingAndOthersTheirColour)
{
    const struct
    {
        const char* effect;
        const char* texture;
        bool drawn;
    } cases[] = {
        {"hardparticle_alpha", "missing.dds", false}, {"softparticle_add", "missing.dds", false},
        {"weather_rain", "missing.dds", false},       {"hardparticle_alpha", "white.png", true},
        {"model_alphafade", "missing.dds", true},     {nullptr, "missing.dds", true},
    };
    files["white.png"] = PngBytes(1, 1, {255, 255, 255, 255});
    static std::vector<std::string> warnings;
    warnings.clear();
    const kit::ErrorCallback before = kit::GetErrorCallback();
    kit::SetErrorCallback(
        [](kit::ErrorKind, const char* message)
        {
            warnings.emplace_back(message);
            return true;
        });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect ? c.effect : "no technique") + " " + c.texture);
        auto square = Square(0xFF00FF00u);
        square->GetMeshBuffer()->SetBaseTexture(c.texture);
        if (c.effect != nullptr)
            square->GetMeshBuffer()->SetDefaultTechnique(std::make_shared<kit::Technique>(c.effect, ""));
        DrawWorld();
        Present();
        if (c.drawn)
        {
            EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 255, 0, 4);
        }
        else
        {
            EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 0, 2);
        }
    }
    // one line for each kind of effect left out, however often drawn
    for (const char* effect : {"hardparticle_alpha", "softparticle_add", "weather_rain"})
    {
        int lines = 0;
        for (const std::string& line : warnings)
            lines += line.find(effect) != std::string::npos && line.find("not drawn") != std::string::npos;
        EXPECT_EQ(lines, 1) << effect;
    }
    kit::SetErrorCallback(before);
}

// A texture filled in memory has no file behind its name: quads and
// triangle lists given the texture show its pixels, and the pixels of its
// latest update.
TEST_F(KitGLDraw, OverlayRecordsShowATextureFilledInMemory)
{
    std::shared_ptr<kit::Texture> texture =
        kit::GetTextureManager().CreateTexture("Buffer/picture.dds", 4, 2, kit::TextureFormat::Bgra8);
    ASSERT_NE(texture, nullptr);
    // blue, green, red, alpha: the left half red, the right half green
    auto fill = [&](uint8_t leftRed, uint8_t rightGreen)
    {
        std::vector<uint8_t> bgra;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                bgra.insert(bgra.end(),
                            {0, uint8_t(x < 2 ? 0 : rightGreen), uint8_t(x < 2 ? leftRed : 0), 255});
        ASSERT_TRUE(texture->UpdateLevel0(bgra.data(), 16));
    };
    fill(255, 255);
    auto draw = [&]
    {
        kit::Quad2D quad{4, 8, 44, 40, 0, 0, 1, 1, 0xFFFFFFFFu, texture->GetFilename(), ""};
        quad.textureObject = texture;
        renderer.Draw2DQuad(quad);
        kit::TriangleList2D list;
        list.texture = texture->GetFilename();
        list.textureObject = texture;
        const uint32_t white = 0xFFFFFFFFu;
        list.vertices = {{60, 8, 0, 0, white}, {100, 8, 1, 0, white}, {100, 40, 1, 1, white},
                         {50, 8, 0, 0, white}, {90, 40, 1, 1, white}, {50, 40, 0, 1, white}};
        renderer.Draw2DTriangleList(std::move(list));
        Present();
    };
    draw();
    for (int left : {4, 50})
    {
        EXPECT_RGB_NEAR(At(left + 4, 24), 255, 0, 0, 8);
        EXPECT_RGB_NEAR(At(left + 36, 24), 0, 255, 0, 8);
    }
    // the same texture updated: the next frame shows the new pixels
    fill(64, 128);
    draw();
    for (int left : {4, 50})
    {
        EXPECT_RGB_NEAR(At(left + 4, 24), 64, 0, 0, 8);
        EXPECT_RGB_NEAR(At(left + 36, 24), 0, 128, 0, 8);
    }
}

TEST_F(KitGLDraw, QuadsTrianglesAndTriangleListsAreDrawnInTheOrderGiven)
{
    // red everywhere, then a green list over the left half, a blue triangle
    // and a white quad over parts of the green
    renderer.DrawSolidQuad(0, 0, kWidth, kHeight, 0xFF0000FFu);
    kit::TriangleList2D list;
    const uint32_t green = 0xFF00FF00u;
    list.vertices = {{0, 0, 0, 0, green}, {48, 0, 0, 0, green},  {48, 64, 0, 0, green},
                     {0, 0, 0, 0, green}, {48, 64, 0, 0, green}, {0, 64, 0, 0, green}};
    renderer.Draw2DTriangleList(list);
    renderer.Draw2DTriangle(kit::Triangle2D{{4, 20, 4}, {4, 4, 20}, 0xFFFF0000u, ""});
    renderer.DrawSolidQuad(24, 40, 40, 56, 0xFFFFFFFFu);
    Present();

    EXPECT_RGB_NEAR(At(70, 30), 255, 0, 0, 4);
    EXPECT_RGB_NEAR(At(30, 20), 0, 255, 0, 4);
    EXPECT_RGB_NEAR(At(6, 6), 0, 0, 255, 4);
    EXPECT_RGB_NEAR(At(32, 48), 255, 255, 255, 4);
}

TEST_F(KitGLDraw, TextIsDrawnThroughTheFontWhereItWasPut)
{
    renderer.DrawText2D(20, 30, "HHHH", 0xFF00FFFFu);
    Present();
    const Box box = Drawn();
    ASSERT_GE(box.x2, 0) << "no text pixels";
    // a line of four capitals of a 15-pixel font, starting at (20, 30)
    EXPECT_GE(box.x1, 20);
    EXPECT_LE(box.x1, 23);
    EXPECT_GE(box.y1, 30);
    EXPECT_LE(box.y2, 30 + 18);
    EXPECT_GT(box.x2 - box.x1, 25);
    EXPECT_LT(box.x2 - box.x1, 60);
    // the stems are solid yellow
    int yellow = 0;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
        {
            const Rgb p = At(x, y);
            yellow += (p.r > 230 && p.g > 230 && p.b < 20) ? 1 : 0;
        }
    EXPECT_GT(yellow, 40);
}

TEST_F(KitGLDraw, ScreenMaskCoversItsRectangleInItsColour)
{
    auto mask = kit::ScreenMask::Create();
    mask->SetPos(30, 20);
    mask->SetTargetSize(16, 12);
    mask->SetColor(0xFF00C000u);
    renderer.RenderScreenMasks();
    Present();
    EXPECT_RGB_NEAR(At(37, 25), 0, 192, 0, 4);
    const Box box = Drawn();
    EXPECT_EQ(box.x1, 30);
    EXPECT_EQ(box.y1, 20);
    EXPECT_EQ(box.x2, 45);
    EXPECT_EQ(box.y2, 31);
}

TEST_F(KitGLDraw, GltfModelIsLitByTheSunAndTheAmbientLight)
{
    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    ASSERT_NE(Create("box.model", Vector(60, 0, 0)), nullptr);
    // the sun shines from the camera's side: the face towards the camera is lit
    auto sun = kit::LightSource::Create(kit::LightType::Directional, Vector(-1, 0, 0), 0.0f, 1.0f);
    renderer.SetGlobalAmbientColor(0xFF000000u);
    DrawWorld();
    Present();
    const Rgb lit = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.r, 150);
    EXPECT_NEAR(lit.r, lit.g, 4);
    EXPECT_RGB_NEAR(At(2, 2), 0, 0, 0, 2);
    const Box box = Drawn();
    // 20 units wide at 50 in front with 90 degrees across 96 pixels: ~19 px
    EXPECT_NEAR(box.x2 - box.x1 + 1, 19, 3);
    EXPECT_NEAR((box.x1 + box.x2) / 2.0, kWidth / 2.0, 2);
    EXPECT_NEAR((box.y1 + box.y2) / 2.0, kHeight / 2.0, 2);

    // the sun behind the box leaves only the ambient light on that face
    sun->SetPosition(Vector(1, 0, 0));
    renderer.SetGlobalAmbientColor(0xFF202020u);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 26, 26, 26, 6);
}

TEST_F(KitGLDraw, APointLightLightsTheFacesNearItOnlyInTheFramesItShines)
{
    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    ASSERT_NE(Create("box.model", Vector(60, 0, 0)), nullptr);
    renderer.SetGlobalAmbientColor(0xFF000000u);
    // no light at all: the face towards the camera is black
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 0, 2);

    // a point light between the camera and the face, its reach past the face
    auto lamp = kit::LightSource::Create(kit::LightType::Point, Vector(40, 0, 0), 100.0f, 1.0f);
    DrawWorld();
    Present();
    const Rgb lit = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.r, 100);
    EXPECT_NEAR(lit.r, lit.g, 4);

    // switched off, the next frame is dark again; on again, lit as before
    lamp->SetEnabled(false);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 0, 2);
    lamp->SetEnabled(true);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), lit.r, lit.g, lit.b, 2);
}

TEST_F(KitGLDraw, APointLightLightsTheMeshesItReachesAndOnlyThose)
{
    // a white square facing the camera 100 ahead, lit, in its own box
    struct V
    {
        float x, y, z, nx, ny, nz;
    };
    const float s = 30.0f;
    const V corners[4] = {
        {100, s, s, -1, 0, 0}, {100, -s, s, -1, 0, 0}, {100, -s, -s, -1, 0, 0}, {100, s, -s, -1, 0, 0}};
    const V vertices[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    ASSERT_TRUE(buffer->AllocateVertices(layout, 6));
    std::memcpy(buffer->LockVertices(0, 6), vertices, sizeof(vertices));
    buffer->UnlockVertices();
    auto object = kit::MeshBufferObject::Create(buffer);
    object->SetVisibilityBoundingBox(kit::BoundingBox(Vector(100, -s, -s), Vector(100, s, s)));
    renderer.SetGlobalAmbientColor(0xFF000000u);
    auto lamp = kit::LightSource::Create(kit::LightType::Point, Vector(90, 0, 0), 30.0f, 1.0f);
    // 30 up at 100 ahead with 90 degrees across 96 pixels: ~14 px above the middle
    const auto centre = [&] { return At(kWidth / 2, kHeight / 2).g; };
    const auto top = [&]
    {
        int brightest = 0;
        for (int y = kHeight / 2 - 14; y <= kHeight / 2 - 10; ++y)
            brightest = std::max(brightest, static_cast<int>(At(kWidth / 2, y).g));
        return brightest;
    };
    DrawWorld();
    Present();
    EXPECT_GT(centre(), 60);

    // beside the square, out of its reach: dark
    lamp->SetPosition(Vector(90, 200, 0));
    DrawWorld();
    Present();
    EXPECT_LT(centre(), 3);
    EXPECT_LT(top(), 3);

    // reaching only the square's upper edge: that edge lit, its middle dark
    lamp->SetPosition(Vector(97, 0, s + 5.0f));
    lamp->SetRadius(12.0f);
    DrawWorld();
    Present();
    EXPECT_GT(top(), 20);
    EXPECT_LT(centre(), 3);
}

TEST_F(KitGLDraw, DepthFogBlendsTheWorldTowardsTheFogColourWithDistance)
{
    auto square = Square(0xFF0000FFu);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 255, 0, 0, 4);

    // full fog from 50 on: the square at 100 takes the fog colour
    renderer.SetLinearDepthFog(true, 0xFFFF0000u, 10.0f, 50.0f);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 0, 255, 4);

    // half way between start and end: half of each
    renderer.SetLinearDepthFog(true, 0xFFFF0000u, 50.0f, 150.0f);
    DrawWorld();
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 128, 0, 128, 6);
}

TEST_F(KitGLDraw, TerrainTechniquesDrawMemoryTexturesOpaqueAndMirrored)
{
    // 8 x 2 texels filled in memory: the left half red, the right half
    // blue, both with the alpha a terrain colour keeps its specular in
    std::vector<uint8_t> texels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            texels.insert(texels.end(), {uint8_t(x < 4 ? 0 : 255), 0, uint8_t(x < 4 ? 255 : 0), 0x40});
    std::shared_ptr<kit::Texture> texture =
        kit::GetTextureManager().CreateTexture("<memory>", 8, 2, kit::TextureFormat::Bgra8);
    ASSERT_TRUE(texture->UpdateLevel0(texels.data(), 32));

    // a square in its own frame (the plane x = 0, u = 0 on the viewer's
    // left), placed 100 ahead of the camera: its box moves with it
    struct V
    {
        float x, y, z, u, v;
    };
    const float s = 30.0f;
    const V vertices[6] = {{0, s, s, 0, 0}, {0, -s, s, 1, 0},  {0, -s, -s, 1, 1},
                           {0, s, s, 0, 0}, {0, -s, -s, 1, 1}, {0, s, -s, 0, 1}};
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    ASSERT_TRUE(buffer->AllocateVertices(layout, 6));
    std::memcpy(buffer->LockVertices(0, 6), vertices, sizeof(vertices));
    buffer->UnlockVertices();
    buffer->SetBaseTextureObject(texture);
    auto object = kit::MeshBufferObject::Create(buffer);
    object->SetPosition(Vector(100.0f, 0.0f, 0.0f));
    object->SetVisibilityBoundingBox(kit::BoundingBox(Vector(-1.0f, -s, -s), Vector(1.0f, s, s)));

    struct Case
    {
        const char* effect;
        int leftRed;
    };
    for (const Case& c : {Case{"terrain", 255}, Case{"terrain_mirror_x", 0}, Case{"terrain_mirror_y", 255},
                          Case{"terrain_mirror_xy", 0}})
    {
        buffer->SetDefaultTechnique(std::make_shared<kit::Technique>(c.effect, ""));
        DrawWorld();
        Present();
        SCOPED_TRACE(c.effect);
        EXPECT_RGB_NEAR(At(kWidth / 2 - 8, kHeight / 2), c.leftRed, 0, 255 - c.leftRed, 8);
        EXPECT_RGB_NEAR(At(kWidth / 2 + 8, kHeight / 2), 255 - c.leftRed, 0, c.leftRed, 8);
    }
}

// Three one-byte planes filled in memory, Y at full size and Cb and Cr at
// half, turned into colour by "yuv_converter" (BT.601, studio range): the
// left half of the picture red, the right half grey; a missing plane draws
// nothing.
TEST_F(KitGLDraw, YuvConverterQuadShowsThreeOneBytePlanesInColour)
{
    struct Plane
    {
        int width, height;
        uint8_t left, right;
    };
    // red (255, 0, 0) and grey (128, 128, 128) in studio-range Y, Cb, Cr
    const Plane planes[3] = {{8, 4, 81, 126}, {4, 2, 90, 128}, {4, 2, 240, 128}};
    auto technique = std::make_shared<kit::Technique>("yuv_converter", "");
    for (int i = 0; i < 3; ++i)
    {
        const Plane& p = planes[i];
        std::shared_ptr<kit::Texture> texture =
            kit::GetTextureManager().CreateTexture("plane", p.width, p.height, kit::TextureFormat::L8);
        ASSERT_NE(texture, nullptr);
        std::vector<uint8_t> bytes;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                bytes.push_back(x < p.width / 2 ? p.left : p.right);
        ASSERT_TRUE(texture->UpdateLevel0(bytes.data(), p.width));
        technique->SetTexture(i, texture);
    }
    kit::Quad2D quad{10, 8, 90, 40, 0, 0, 1, 1, 0xFFFFFFFFu, "plane", "yuv_converter"};
    quad.techniqueObject = technique;
    renderer.Draw2DQuad(quad);
    Present();
    EXPECT_RGB_NEAR(At(20, 24), 255, 0, 0, 10);
    EXPECT_RGB_NEAR(At(80, 24), 128, 128, 128, 10);
    EXPECT_RGB_NEAR(At(5, 50), 0, 0, 0, 2);

    // without its Cr plane the quad is left out
    technique->SetTexture(2, nullptr);
    renderer.Draw2DQuad(quad);
    Present();
    EXPECT_RGB_NEAR(At(20, 24), 0, 0, 0, 2);
}

// A context rendering into a texture draws the world through its own view
// into the target; a quad on that target shows the picture, transparent
// where the world drew nothing, and the screen's own world is not touched.
TEST_F(KitGLDraw, TargetContextRendersIntoTheTextureItsQuadShows)
{
    auto color =
        kit::GetTextureManager().CreateRenderableTexture("view target", 40, 20, kit::TextureFormat::Rgba8);
    auto depth = kit::GetTextureManager().CreateRenderableTexture("view depth", 40, 20,
                                                                  kit::TextureFormat::DepthStencil);
    ASSERT_NE(color, nullptr);
    kit::Camera camera;
    camera.SetPosition(Vector(0, 0, 0));
    camera.SetOrientation(Vector(0, 0, 0));
    kit::RenderContext context;
    context.SetCamera(&camera);
    context.SetSize(40, 20);
    context.SetFOV(0.0f, 45.0f);
    context.SetRenderTargets(color, depth);
    std::shared_ptr<kit::MeshBufferObject> square = Square(0xFF0000FFu, 200.0f);
    renderer.AddContext(&context, "view", 100.0f);
    renderer.RenderContexts(-1e30f, 1e30f);
    renderer.RemoveContext(&context);

    // blue beneath, the view's quad over it
    renderer.DrawSolidQuad(0, 0, kWidth, kHeight, 0xFFFF0000u);
    kit::Quad2D quad{20, 10, 90, 50, 0, 0, 1, 1, 0xFFFFFFFFu, "view target", ""};
    quad.renderTarget = true;
    renderer.Draw2DQuad(quad);
    Present();
    // the square in the middle of the view, in red
    EXPECT_RGB_NEAR(At(55, 30), 255, 0, 0, 10);
    // around it the target is transparent: the blue shows through
    EXPECT_RGB_NEAR(At(22, 12), 0, 0, 255, 10);
    EXPECT_RGB_NEAR(At(88, 48), 0, 0, 255, 10);
    // outside the quad only the blue; the square was not drawn on screen
    EXPECT_RGB_NEAR(At(5, 5), 0, 0, 255, 2);

    // a target no context rendered into draws nothing
    renderer.DrawSolidQuad(0, 0, kWidth, kHeight, 0xFFFF0000u);
    quad.texture = "never drawn";
    renderer.Draw2DQuad(quad);
    Present();
    EXPECT_RGB_NEAR(At(60, 30), 0, 0, 255, 2);
}

// A render loop's own entities are drawn into its target even when no
// camera of the world sees them (mask 0); a thermal technique draws them
// flat at its "lightness".
TEST_F(KitGLDraw, RenderLoopEntitiesAreDrawnIntoTheTargetAtTheirLightness)
{
    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    kit::Entity* box = Create("box.model", Vector(60, 0, 0));
    ASSERT_NE(box, nullptr);
    box->SetVisibleBitmask(0);
    auto color =
        kit::GetTextureManager().CreateRenderableTexture("loop target", 48, 32, kit::TextureFormat::Rgba8);
    kit::Camera camera;
    camera.SetPosition(Vector(0, 0, 0));
    camera.SetOrientation(Vector(0, 0, 0));
    kit::RenderContext context;
    context.SetCamera(&camera);
    context.SetSize(48, 32);
    context.SetFOV(0.0f, 45.0f);
    context.SetRenderTargets(color, nullptr);
    kit::Technique thermal("thermalview", "");
    thermal.SetConstant("lightness", 0.5f, 0.0f, 0.0f, 0.0f);
    context.SetRenderLoop(
        [&]
        {
            renderer.ClearRenderTarget(0);
            renderer.RenderEntities({box}, &thermal);
        });
    renderer.AddContext(&context, "loop", 100.0f);
    renderer.RenderContexts(-1e30f, 1e30f);
    renderer.RemoveContext(&context);
    kit::Quad2D quad{0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xFFFFFFFFu, "loop target", ""};
    quad.renderTarget = true;
    renderer.Draw2DQuad(quad);
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 128, 128, 128, 6);
    EXPECT_RGB_NEAR(At(2, 2), 0, 0, 0, 2);
}

// A context with a render loop on the screen through the main camera, as
// the weather draws over the scene: it shows only what its loop hands in,
// depth-tested against the scene below it. The ground (seen by every
// filter) stays behind the near square, and the weather's square behind
// the near one is hidden where the near one stands.
TEST_F(KitGLDraw, ALoopContextOverTheSceneDrawsOnlyItsObjectsDepthTested)
{
    auto ground = Square(0xFF00FF00u, 200.0f, 400.0f);
    auto near = Square(0xFF0000FFu, 100.0f, 15.0f);
    near->SetVisibleBitmask(1u);
    constexpr uint32_t kWeatherBit = 1u << 27;
    auto weather = Square(0xFFFF0000u, 150.0f, 45.0f);
    weather->SetVisibleBitmask(kWeatherBit);
    kit::RenderContext context;
    context.SetCamera(&kit::GetMainCamera());
    context.SetSize(kWidth, kHeight);
    context.SetFOV(90.0f, 0.0f);
    context.SetRenderFilterMask(kWeatherBit);
    context.SetRenderLoop([&] { renderer.RenderMeshBufferObjects({weather.get()}, ~0u); });
    renderer.AddContext(&context, "weather", 100.0f);
    DrawWorld();
    renderer.RemoveContext(&context);
    Present();
    // the near square at 100 spans 7 px either side of the middle, the
    // weather's at 150 14 px
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 255, 0, 0, 4);
    EXPECT_RGB_NEAR(At(kWidth / 2 + 11, kHeight / 2), 0, 0, 255, 4);
    EXPECT_RGB_NEAR(At(kWidth / 2 + 30, kHeight / 2), 0, 255, 0, 4);
}

// The scene's context (the renderer node's, at its render size) through
// the main camera draws the world after the main context: the screen shows
// its picture alone. A square that only the main context's wider view sees
// (at its left edge) is not drawn, the one in the middle is.
TEST_F(KitGLDraw, TheSceneContextThroughTheMainCameraIsTheOnlyWorldDrawn)
{
    kit::GetMainRenderContext().SetFOV(0.0f, 45.0f);
    auto middle = Square(0xFF00FF00u, 100.0f, 10.0f);
    // at 100 the main view reaches 62 to the left, the square scene's 41
    auto edge = Square(0xFF0000FFu, 100.0f, 8.0f);
    edge->SetPosition(Vector(0.0f, 52.0f, 0.0f));
    kit::RenderContext scene;
    scene.SetCamera(&kit::GetMainCamera());
    scene.SetSize(kHeight, kHeight);
    scene.SetFOV(0.0f, 45.0f);
    renderer.AddContext(&scene, "renderer node", 10.0f);
    DrawWorld();
    renderer.RemoveContext(&scene);
    Present();
    EXPECT_RGB_NEAR(At(kWidth / 2, kHeight / 2), 0, 255, 0, 4);
    EXPECT_RGB_NEAR(At(7, kHeight / 2), 0, 0, 0, 4);
}

// The thermal camera's picture drawn as the thermal view draws it: the warm
// things' heat in grey into the view's target, then the three passes over
// two scratch targets and back into the view; the view's picture is shown
// over the whole screen, on green.
class KitGLThermal : public KitGLDraw
{
protected:
    void SetUp() override
    {
        KitGLDraw::SetUp();
        if (IsSkipped())
            return;
        // flat grey noise: no grain, so that the colours can be compared
        files["grain.png"] = PngBytes(2, 2, std::vector<uint8_t>(16, 128));
        kit::TextureManager& textures = kit::GetTextureManager();
        view = textures.CreateRenderableTexture("thermal view", kWidth, kHeight, kit::TextureFormat::Rgba8);
        first = textures.CreateRenderableTexture("thermal first", kWidth, kHeight, kit::TextureFormat::Rgba8);
        second =
            textures.CreateRenderableTexture("thermal second", kWidth, kHeight, kit::TextureFormat::Rgba8);
        ASSERT_TRUE(view && first && second);
        post3.SetTexture(0, textures.Load2DTexture("grain.png"));
        post3.SetFilterMode(2);
        camera.SetPosition(Vector(0, 0, 0));
        camera.SetOrientation(Vector(0, 0, 0));
        context.SetCamera(&camera);
        context.SetSize(kWidth, kHeight);
        context.SetFOV(90.0f, 0.0f);
        context.SetRenderTargets(view, nullptr);
    }

    // One run of the loop (after its clear), its picture on the screen.
    void Show(const std::function<void()>& loop)
    {
        context.SetRenderLoop(
            [&]
            {
                renderer.ClearRenderTarget(0);
                loop();
            });
        renderer.AddContext(&context, "thermal", 100.0f);
        renderer.RenderContexts(-1e30f, 1e30f);
        renderer.RemoveContext(&context);
        renderer.DrawSolidQuad(0, 0, kWidth, kHeight, 0xFF00FF00u);
        kit::Quad2D quad{0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xFFFFFFFFu, "thermal view", ""};
        quad.renderTarget = true;
        renderer.Draw2DQuad(quad);
        Present();
    }

    void PostPasses(float fade, float flicker)
    {
        post3.SetConstant("offset", 0.0f, 0.0f, 0.0f, 0.0f);
        post3.SetConstant("visibility", fade, flicker, 0.0f, 0.0f);
        renderer.RenderScreenPass(&post1, view, first);
        renderer.RenderScreenPass(&post2, first, second);
        renderer.RenderScreenPass(&post3, second, view);
    }

    // The pixel where the view shows the point.
    Rgb Seen(const Vector& point)
    {
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_TRUE(context.Project2D(point, x, y));
        return At(static_cast<int>(x), static_cast<int>(y));
    }

    std::shared_ptr<kit::Texture> view;
    std::shared_ptr<kit::Texture> first;
    std::shared_ptr<kit::Texture> second;
    kit::Camera camera;
    kit::RenderContext context;
    kit::Technique thermal{"thermalview", ""};
    kit::Technique noise{"thermalview_noise", ""};
    kit::Technique post1{"thermalview_pp1", ""};
    kit::Technique post2{"thermalview_pp2", ""};
    kit::Technique post3{"thermalview_pp3", ""};
};

// A hot box (0.7, a person) left and a warm one (0.4, a vehicle) right, at
// the same angle from the camera: the picture ramps from a cold blue-black
// through red to yellow, glows around warm things and is opaque; faded out
// it is the heat in grey, and a flicker brightens all of it.
TEST_F(KitGLThermal, ThePassesColourTheHeatWithAGlowAFadeAndAFlicker)
{
    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    kit::Entity* hot = Create("box.model", Vector(60, 22, 0));
    kit::Entity* warm = Create("box.model", Vector(60, -22, 0));
    ASSERT_TRUE(hot && warm);
    hot->SetVisibleBitmask(0);
    warm->SetVisibleBitmask(0);
    const auto draw = [&](float fade, float flicker)
    {
        Show(
            [&]
            {
                thermal.SetConstant("lightness", 0.7f, 0.0f, 0.0f, 0.0f);
                renderer.RenderEntities({hot}, &thermal);
                thermal.SetConstant("lightness", 0.4f, 0.0f, 0.0f, 0.0f);
                renderer.RenderEntities({warm}, &thermal);
                PostPasses(fade, flicker);
            });
    };
    const Vector hotFront(50, 22, 0);
    const Vector warmFront(50, -22, 0);

    // faded out: the heat itself, in grey, on black
    draw(0.0f, 0.0f);
    const Rgb greyHot = Seen(hotFront);
    const Rgb greyWarm = Seen(warmFront);
    EXPECT_RGB_NEAR(At(kWidth / 2, 3), 0, 0, 0, 2);
    EXPECT_NEAR(greyHot.g, greyHot.r, 2);
    EXPECT_NEAR(greyHot.b, greyHot.r, 2);
    ASSERT_GT(greyWarm.r, 40);
    EXPECT_NEAR(static_cast<float>(greyHot.r) / static_cast<float>(greyWarm.r), 0.7f / 0.4f, 0.08f);

    // the thermal picture
    draw(1.0f, 0.0f);
    const Rgb cold = At(kWidth / 2, 3);
    const Rgb hotColour = Seen(hotFront);
    const Rgb warmColour = Seen(warmFront);
    EXPECT_LT(cold.g, 20) << "opaque: the green beneath does not show";
    EXPECT_GT(cold.b, cold.r);
    EXPECT_LT(cold.r + cold.g + cold.b, 90);
    EXPECT_GT(warmColour.r, cold.r + 80);
    EXPECT_GT(warmColour.r, warmColour.b);
    EXPECT_GT(hotColour.r, warmColour.r);
    EXPECT_GT(hotColour.g, warmColour.g + 40) << "hotter is yellower";
    // the glow: a few pixels left of the hot box on its middle row
    const int row = kHeight / 2;
    int edge = 0;
    while (edge < kWidth / 2 && At(edge, row).r < hotColour.r - 20)
        ++edge;
    ASSERT_GT(edge, 6);
    ASSERT_LT(edge, kWidth / 2);
    EXPECT_GT(At(edge - 3, row).r, cold.r + 15);
    EXPECT_RGB_NEAR(At(2, row), cold.r, cold.g, cold.b, 3);

    // a flicker at its strongest
    draw(1.0f, 0.04f);
    const Rgb flash = At(kWidth / 2, 3);
    EXPECT_GT(flash.r, cold.r + 35);
    EXPECT_GT(flash.g, cold.g + 35);
    EXPECT_GT(flash.b, cold.b + 35);
}

// Without a picture the view shows noise: grey, one noise texel a pixel,
// moved by the offset; the passes keep it as it is.
TEST_F(KitGLThermal, TheNoiseScreenShowsTheNoiseMovedByItsOffset)
{
    std::vector<uint8_t> rgba;
    uint32_t seed = 4100;
    for (int i = 0; i < 16 * 16; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(seed >> 16)});
    }
    files["alphanoise.png"] = PngBytes(16, 16, rgba);
    const std::shared_ptr<kit::Texture> source = kit::GetTextureManager().Load2DTexture("alphanoise.png");
    ASSERT_NE(source, nullptr);
    const auto shoot = [&](float x, float y, kit::Image& out)
    {
        Show(
            [&]
            {
                noise.SetConstant("offset", x, y, 0.0f, 0.0f);
                renderer.RenderScreenPass(&noise, source, view);
                PostPasses(0.0f, 0.0f);
            });
        out = picture;
    };
    kit::Image still;
    kit::Image moved;
    shoot(0.0f, 0.0f, still);
    shoot(0.5f, 0.0f, moved);

    const auto pixel = [](const kit::Image& image, int x, int y)
    {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return Rgb{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
    };
    // grey noise over the whole view
    double sum = 0.0;
    double squares = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const Rgb p = pixel(still, x, y);
            ASSERT_NEAR(p.g, p.r, 1) << x << "," << y;
            ASSERT_NEAR(p.b, p.r, 1) << x << "," << y;
            sum += p.r;
            squares += static_cast<double>(p.r) * p.r;
        }
    const double count = static_cast<double>(kWidth) * kHeight;
    const double deviation = std::sqrt(squares / count - (sum / count) * (sum / count));
    EXPECT_GT(deviation, 50.0);

    // half the texture's width on: the pattern moved by eight pixels
    int same = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x + 8 < kWidth; ++x)
            same += std::abs(pixel(moved, x, y).r - pixel(still, x + 8, y).r) <= 1 ? 1 : 0;
    EXPECT_EQ(same, (kWidth - 8) * kHeight);
}

// A particle layer's mesh is drawn as it stood when the loop drew it (the
// view turns the layers to its camera and back right after), covered where
// its texture's alpha covers, at its lightness.
TEST_F(KitGLThermal, FlameMeshesAreDrawnAsTheyStoodWhereTheirTextureCovers)
{
    // four texels across: covered on the left half only
    files["flame.png"] = PngBytes(4, 1, {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    struct V
    {
        float x, y, z;
        float u, v;
        uint32_t color;
    };
    const float s = 20.0f;
    // u runs from the camera's left (+y) to its right
    const V corners[6] = {{60, s, s, 0, 0, ~0u}, {60, -s, s, 1, 0, ~0u},  {60, -s, -s, 1, 1, ~0u},
                          {60, s, s, 0, 0, ~0u}, {60, -s, -s, 1, 1, ~0u}, {60, s, -s, 0, 1, ~0u}};
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    ASSERT_TRUE(buffer->AllocateVertices(layout, 6));
    std::memcpy(buffer->LockVertices(0, 6), corners, sizeof(corners));
    buffer->UnlockVertices();
    ASSERT_TRUE(buffer->SetBaseTexture("flame.png"));
    std::shared_ptr<kit::MeshBufferObject> flame = kit::MeshBufferObject::Create(buffer);
    kit::Technique alpha("thermalview_alpha", "");
    alpha.SetConstant("lightness", 1.0f, 0.0f, 0.0f, 0.0f);
    Show(
        [&]
        {
            renderer.RenderMeshBufferObjects({flame.get()}, ~0u, &alpha);
            // turned away again before the frame is shown
            V* moved = reinterpret_cast<V*>(buffer->LockVertices(0, 6));
            for (int i = 0; i < 6; ++i)
                moved[i].x = -60.0f;
            buffer->UnlockVertices();
        });
    EXPECT_RGB_NEAR(Seen(Vector(60, s * 0.7f, 0)), 255, 255, 255, 4);
    // not covered: the green shows
    EXPECT_RGB_NEAR(Seen(Vector(60, -s * 0.7f, 0)), 0, 255, 0, 4);
    EXPECT_RGB_NEAR(At(2, 2), 0, 255, 0, 2);
}

TEST_F(KitGLDraw, TheTerrainReadsItsNormalMapAlongTheTangentAndItsSpecularValues)
{
    // a grey square facing the camera 100 ahead, its tangent along +u
    auto buffer = kittest::TangentSquare();
    auto object = kit::MeshBufferObject::Create(buffer);
    buffer->SetBaseTextureObject(kittest::PlainTexture(128, 128, 128, 255));
    // the sun shines from the camera's side
    auto sun = kit::LightSource::Create(kit::LightType::Directional, Vector(-1, 0, 0), 0.0f, 1.0f);
    renderer.SetGlobalAmbientColor(0xFF202020u);
    auto draw = [&](std::shared_ptr<kit::Texture> normalMap, const char* parameters)
    {
        buffer->SetChannelTexture(1, std::move(normalMap));
        buffer->SetDefaultTechnique(std::make_shared<kit::Technique>("terrain", parameters));
        DrawWorld();
        Present();
        return At(kWidth / 2, kHeight / 2).g;
    };
    const int flat = draw(kittest::PlainTexture(255, 128, 128, 255), "specexp=1.0000;specmul=0.0000");
    // a map whose normals lie along the tangent: the sun grazes the square
    const int tilted = draw(kittest::PlainTexture(128, 128, 255, 255), "specexp=1.0000;specmul=0.0000");
    const int shiny = draw(kittest::PlainTexture(255, 128, 128, 255), "specexp=1.0000;specmul=1.0000");
    EXPECT_GT(flat, 120);
    EXPECT_LT(tilted, 40);
    EXPECT_GT(shiny, flat + 60);

    // a colour and a normal map both read for the first time in one frame:
    // the square shows its colour, not the map's
    buffer->SetBaseTextureObject(kittest::PlainTexture(0, 0, 255, 255));
    draw(kittest::PlainTexture(255, 128, 128, 255), "specexp=1.0000;specmul=0.0000");
    const Rgb centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.b, 40);
}

TEST_F(KitGLDraw, ScreenshotHoldsTheWorldNotOnlyTheOverlay)
{
    auto square = Square(0xFF00FF00u);
    DrawWorld();
    renderer.DrawSolidQuad(0, 0, 10, 10, 0xFFFFFFFFu);
    renderer.UpdateScreen();
    vxtest::TempDir dir;
    const std::string path = (dir.Path() / "shot.bmp").string();
    ASSERT_TRUE(renderer.SaveScreenShot(path, false, 100, true));
    const std::string bmp = vxtest::ReadFileBytes(path);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    // 24-bit rows, bottom first, padded to 4 bytes; blue, green, red
    const size_t row = (kWidth * 3 + 3) / 4 * 4;
    auto pixel = [&](int x, int y)
    {
        const size_t at = 54 + static_cast<size_t>(kHeight - 1 - y) * row + static_cast<size_t>(x) * 3;
        return Rgb{uint8_t(bmp[at + 2]), uint8_t(bmp[at + 1]), uint8_t(bmp[at])};
    };
    EXPECT_RGB_NEAR(pixel(kWidth / 2, kHeight / 2), 0, 255, 0, 4);
    EXPECT_RGB_NEAR(pixel(4, 4), 255, 255, 255, 2);
}

TEST_F(KitGLDraw, DebugLinesAndLabelsAreDrawnThroughTheView)
{
    kit::GetMainCamera().SetPosition(Vector(0, 0, 0));
    kit::GetMainCamera().SetOrientation(Vector(0, 0, 0));
    // a vertical line straight ahead, a label to its left
    renderer.DrawSingleLine(Vector(50, 0, -20), Vector(50, 0, 20), 0xFF0000FFu, 1.0f);
    renderer.DrawText3D(Vector(50, 30, 0), "L", 0xFFFFFFFFu);
    Present();
    int redInCentreColumn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2 - 1; x <= kWidth / 2; ++x)
            redInCentreColumn += At(x, y).r > 200 && At(x, y).g < 40 ? 1 : 0;
    EXPECT_GT(redInCentreColumn, 20);
    int whiteLeft = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2 - 8; ++x)
            whiteLeft += At(x, y).g > 200 ? 1 : 0;
    EXPECT_GT(whiteLeft, 3);
}

// The off-screen backend draws a picture only when something reads it. A
// short sequence of frames drawn by it and by a backend drawing every frame
// reads the same pictures, to the bit: render targets drawn in one frame
// and shown in a later one, a loop that makes no clear, frames that draw
// nothing. Between a frame's presentation and the read the scene changes
// (the box moves, the memory texture and the square's vertices are filled
// anew, the sun turns) as a program's next frame changes it before its
// screenshot; the picture read is still the frame that was presented.
TEST_F(KitGLDraw, PicturesDrawnOnlyWhenReadAreThoseOfEveryFrameDrawn)
{
    struct Step
    {
        // the render loop draws the box into the target, with or without a
        // clear of its own
        bool loop = false;
        bool clear = false;
        // a quad shows the target; the main context draws the world; the
        // overlay shows a texture filled in memory, a text and a debug line
        bool show = false;
        bool world = false;
        bool overlay = false;
        bool read = false;
    };
    constexpr Step kLoop{true, true};
    constexpr Step kLoopNoClear{true, false};
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    auto with = [](Step step, bool show, bool world, bool overlay, bool read)
    {
        step.show = show;
        step.world = world;
        step.overlay = overlay;
        step.read = read;
        return step;
    };
    const Step nothing;
    const Case cases[] = {
        {"a target drawn in the first frame and shown in the third",
         {kLoop, with(nothing, false, false, true, false), with(nothing, true, false, false, true),
          with(nothing, true, true, false, true)}},
        {"a loop without a clear of its own",
         {with(kLoop, true, false, false, false), with(kLoopNoClear, true, false, true, true),
          with(nothing, true, false, false, true)}},
        {"everything in every frame, read at the end",
         {with(kLoop, true, true, true, false), with(kLoop, true, true, true, false),
          with(kLoopNoClear, true, true, true, false), with(kLoop, true, true, true, true)}},
        {"a frame that draws nothing between two that do",
         {with(nothing, false, true, true, true), with(nothing, false, false, false, true),
          with(kLoop, true, true, false, true)}},
    };

    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    kit::VideoConfig config;
    config.width = kWidth;
    config.height = kHeight;
    auto run = [&](kit::OffscreenDrawing drawing, const Case& c)
    {
        renderer.DeInitEngine();
        auto owned = kit::CreateOffscreenBackend(std::make_unique<kit::HeadlessBackend>(), drawing);
        backend = owned.get();
        renderer.SetBackend(std::move(owned));
        EXPECT_TRUE(renderer.InitEngine(config));
        renderer.SetGlobalAmbientColor(0xFF303030u);
        kit::GetMainCamera().SetPosition(Vector(0, 0, 0));
        kit::GetMainCamera().SetOrientation(Vector(0, 0, 0));

        kit::Entity* box = Create("box.model", Vector(60, 10, 0));
        auto sun = kit::LightSource::Create(kit::LightType::Directional, Vector(-1, 0.5f, 0.2f), 0.0f, 1.0f);
        auto square = Square(0xFF0000FFu, 150.0f);
        std::shared_ptr<kit::Texture> texture =
            kit::GetTextureManager().CreateTexture("Buffer/kept.dds", 4, 2, kit::TextureFormat::Bgra8);
        auto target = kit::GetTextureManager().CreateRenderableTexture("kept target", 48, 32,
                                                                       kit::TextureFormat::Rgba8);
        kit::Camera camera;
        camera.SetPosition(Vector(0, 0, 0));
        camera.SetOrientation(Vector(0, 0, 0));
        kit::RenderContext context;
        context.SetCamera(&camera);
        context.SetSize(48, 32);
        context.SetFOV(0.0f, 45.0f);
        context.SetRenderTargets(target, nullptr);
        kit::Technique thermal("thermalview", "");

        // the scene as it stands after frame `n` was presented
        auto change = [&](int n)
        {
            box->SetPosition(Vector(60.0f, 10.0f - 6.0f * static_cast<float>(n), 0.0f));
            sun->SetPosition(Vector(-1.0f, 0.5f - 0.3f * static_cast<float>(n), 0.2f));
            std::vector<uint8_t> bgra;
            for (int i = 0; i < 8; ++i)
                bgra.insert(bgra.end(), {uint8_t(40 * n), uint8_t(i * 30), uint8_t(255 - 50 * n), 255});
            EXPECT_TRUE(texture->UpdateLevel0(bgra.data(), 16));
            kit::MeshBuffer& buffer = *square->GetMeshBuffer();
            uint8_t* vertices = buffer.LockVertices(0, 6);
            const uint32_t color = 0xFF000000u | (uint32_t(60 * n) << 8) | uint32_t(255 - 40 * n);
            for (int v = 0; v < 6; ++v)
                std::memcpy(vertices + v * 16 + 12, &color, 4);
            buffer.UnlockVertices();
        };
        change(0);

        std::vector<std::vector<uint8_t>> pictures;
        for (size_t n = 0; n < c.steps.size(); ++n)
        {
            const Step& step = c.steps[n];
            thermal.SetConstant("lightness", 0.3f + 0.2f * static_cast<float>(n), 0.0f, 0.0f, 0.0f);
            context.SetRenderLoop(
                [&]
                {
                    if (step.clear)
                        renderer.ClearRenderTarget(0xFF202020u + static_cast<uint32_t>(n) * 0x30);
                    renderer.RenderEntities({box}, &thermal);
                });
            if (step.loop)
                renderer.AddContext(&context, "kept", 100.0f);
            if (step.world)
                renderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
            renderer.RenderContexts(-1e30f, 1e30f);
            renderer.RemoveContext(&context);
            renderer.RemoveContext(&kit::GetMainRenderContext());
            if (step.overlay)
            {
                kit::Quad2D quad{4, 36, 40, 60, 0, 0, 1, 1, 0xFFFFFFFFu, texture->GetFilename(), ""};
                quad.textureObject = texture;
                renderer.Draw2DQuad(quad);
                renderer.DrawText2D(4, 2, "Kept", 0xFF00FFFFu);
                renderer.DrawSingleLine(Vector(50, -20, -20), Vector(50, 20, 20), 0xFF00FF00u, 1.0f);
            }
            if (step.show)
            {
                kit::Quad2D quad{48, 0, 96, 32, 0, 0, 1, 1, 0xFFFFFFFFu, "kept target", ""};
                quad.renderTarget = true;
                renderer.Draw2DQuad(quad);
            }
            renderer.UpdateScreen();
            change(static_cast<int>(n) + 1);
            if (!step.read)
                continue;
            EXPECT_TRUE(backend->ReadBackBuffer(picture));
            pictures.push_back(picture.rgb);
            // a second read of the same frame reads the same picture
            EXPECT_TRUE(backend->ReadBackBuffer(picture));
            EXPECT_EQ(picture.rgb, pictures.back());
        }
        kit::GetGame().Clear();
        return pictures;
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto every = run(kit::OffscreenDrawing::kEveryFrame, c);
        const auto onRead = run(kit::OffscreenDrawing::kWhenRead, c);
        ASSERT_EQ(every.size(), onRead.size());
        size_t read = 0;
        for (size_t n = 0; n < c.steps.size(); ++n)
        {
            const Step& step = c.steps[n];
            if (!step.read)
                continue;
            SCOPED_TRACE("frame " + std::to_string(n + 1));
            const std::vector<uint8_t>& a = every[read];
            const std::vector<uint8_t>& b = onRead[read];
            ++read;
            ASSERT_EQ(a.size(), static_cast<size_t>(kWidth * kHeight * 3));
            ASSERT_EQ(b.size(), a.size());
            size_t lit = 0;
            size_t differing = 0;
            for (size_t i = 0; i < a.size(); ++i)
            {
                lit += a[i] > 8 ? 1 : 0;
                differing += a[i] != b[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u);
            // something was drawn where the frame shows anything
            if (step.show || step.world || step.overlay)
                EXPECT_GT(lit, 100u);
            else
                EXPECT_EQ(lit, 0u);
        }
    }
}

// The environment's drawing choice for the off-screen backend: every frame
// drawn as it is presented, or (the default) a picture drawn only when it is
// read, and that once however often it is read. A choice of neither kind is
// refused before any backend is made.
TEST_F(KitGLDraw, TheEnvironmentChoosesWhetherEveryFrameIsDrawn)
{
    struct Case
    {
        std::optional<std::string> draw;
        // pictures drawn after four frames, then after a read of the fourth
        // read twice, then after a fifth frame
        int64_t afterFrames, afterRead, afterFifth;
    };
    const Case cases[] = {
        {"every-frame", 4, 4, 5},
        {"when-read", 0, 1, 1},
        {"", 0, 1, 1},
        {std::nullopt, 0, 1, 1},
    };
    kit::VideoConfig config;
    config.width = kWidth;
    config.height = kHeight;
    vxtest::ScopedEnv name("VX_KIT_BACKEND", "offscreen");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.draw.value_or("(unset)"));
        vxtest::ScopedEnv draw("VX_KIT_DRAW", c.draw);
        renderer.DeInitEngine();
        std::string error;
        auto made = kit::Renderer::CreateBackendFromEnvironment(error);
        ASSERT_NE(made, nullptr) << error;
        EXPECT_STREQ(made->GetName(), "offscreen");
        backend = made.get();
        renderer.SetBackend(std::move(made));
        ASSERT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        for (int n = 0; n < 4; ++n)
        {
            renderer.DrawText2D(4, 2, "Drawn", 0xFFFFFFFFu);
            renderer.UpdateScreen();
        }
        EXPECT_EQ(backend->GetPicturesDrawn(), c.afterFrames);
        ASSERT_TRUE(backend->ReadBackBuffer(picture));
        ASSERT_TRUE(backend->ReadBackBuffer(picture));
        EXPECT_EQ(backend->GetPicturesDrawn(), c.afterRead);
        // the text of the fourth frame, drawn either way
        EXPECT_LE(Drawn().x1, 8);
        renderer.UpdateScreen();
        EXPECT_EQ(backend->GetPicturesDrawn(), c.afterFifth);
    }

    for (const char* bad : {"always", "every_frame", "Every-Frame", "1"})
    {
        vxtest::ScopedEnv draw("VX_KIT_DRAW", bad);
        std::string error;
        EXPECT_EQ(kit::Renderer::CreateBackendFromEnvironment(error), nullptr) << bad;
        EXPECT_NE(error.find("VX_KIT_DRAW"), std::string::npos) << error;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// The pass timing gives each pass of the picture the driver's time of its
// draw calls and the fragments they wrote: a world box lands in the
// entities, a screen of overlay quads in the overlay (twenty fragments a
// pixel), a render target in its own pass; every timed picture is counted,
// drawn every frame or only when read, and switching the timing off and on
// forgets the times.
TEST_F(KitGLDraw, ThePassTimingNamesThePassesThatDrew)
{
    files["box.model"] = kittest::BoxGltf(Vector(10, 10, 10));
    kit::VideoConfig config;
    config.width = kWidth;
    config.height = kHeight;
    auto find = [](const std::vector<kit::PassTime>& passes, const std::string& name)
    {
        for (const kit::PassTime& pass : passes)
            if (name == pass.name)
                return pass;
        ADD_FAILURE() << "no pass " << name;
        return kit::PassTime{"", -1.0, 0, 0};
    };
    auto gpuMs = [&](const std::vector<kit::PassTime>& passes, const std::string& name)
    { return find(passes, name).gpuMs; };
    auto samples = [&](const std::vector<kit::PassTime>& passes, const std::string& name)
    { return find(passes, name).samples; };
    for (const kit::OffscreenDrawing drawing :
         {kit::OffscreenDrawing::kEveryFrame, kit::OffscreenDrawing::kWhenRead})
    {
        const bool every = drawing == kit::OffscreenDrawing::kEveryFrame;
        SCOPED_TRACE(every ? "every frame" : "when read");
        renderer.DeInitEngine();
        auto owned = kit::CreateOffscreenBackend(std::make_unique<kit::HeadlessBackend>(), drawing);
        backend = owned.get();
        renderer.SetBackend(std::move(owned));
        ASSERT_TRUE(renderer.InitEngine(config));
        kit::GetMainRenderContext().SetSize(kWidth, kHeight);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
        kit::GetMainCamera().SetPosition(Vector(0, 0, 0));
        kit::GetMainCamera().SetOrientation(Vector(0, 0, 0));
        kit::Entity* box = Create("box.model", Vector(60, 0, 0));
        ASSERT_NE(box, nullptr);
        auto target = kit::GetTextureManager().CreateRenderableTexture("timed target", 48, 32,
                                                                       kit::TextureFormat::Rgba8);
        kit::Camera camera;
        kit::RenderContext context;
        context.SetCamera(&camera);
        context.SetSize(48, 32);
        context.SetFOV(0.0f, 45.0f);
        context.SetRenderTargets(target, nullptr);
        context.SetRenderLoop([&] { renderer.ClearRenderTarget(0xFF202020u); });

        // an untimed frame, then the timed ones: without a world, with the
        // box, then with the box, a target and the screen covered by quads
        renderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
        renderer.UpdateScreen();
        std::vector<kit::PassTime> passes;
        backend->GetPassTimes(passes);
        EXPECT_TRUE(passes.empty());
        backend->SetPassTiming(true);
        renderer.RemoveContext(&kit::GetMainRenderContext());
        renderer.UpdateScreen();
        ASSERT_TRUE(backend->ReadBackBuffer(picture));
        backend->GetPassTimes(passes);
        ASSERT_EQ(passes.size(), 9u);
        const char* const names[] = {"render targets", "clear",   "entities", "terrain", "other meshes",
                                     "effects",        "weather", "debug",    "overlay"};
        for (size_t i = 0; i < passes.size(); ++i)
        {
            EXPECT_STREQ(passes[i].name, names[i]);
            EXPECT_EQ(passes[i].pictures, 1);
        }
        EXPECT_GT(gpuMs(passes, "clear"), 0.0);
        EXPECT_EQ(gpuMs(passes, "entities"), 0.0) << "no world drawn";
        EXPECT_EQ(gpuMs(passes, "render targets"), 0.0);

        renderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
        renderer.AddContext(&context, "timed", 100.0f);
        for (int n = 0; n < 3; ++n)
        {
            for (int q = 0; q < 20; ++q)
                renderer.Draw2DQuad(kit::Quad2D{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight),
                                                0, 0, 1, 1, 0x40FFFFFFu, "", ""});
            renderer.RenderContexts(-1e30f, 1e30f);
            renderer.UpdateScreen();
            // drawn only when read: the frames not read are not drawn
            if (n == 2 || every)
                ASSERT_TRUE(backend->ReadBackBuffer(picture));
        }
        renderer.RemoveContext(&context);
        renderer.RemoveContext(&kit::GetMainRenderContext());
        backend->GetPassTimes(passes);
        ASSERT_EQ(passes.size(), 9u);
        EXPECT_EQ(passes.front().pictures, every ? 4 : 2);
        EXPECT_GT(gpuMs(passes, "entities"), 0.0);
        EXPECT_GT(gpuMs(passes, "overlay"), 0.0);
        EXPECT_GT(gpuMs(passes, "render targets"), 0.0);
        EXPECT_EQ(gpuMs(passes, "terrain"), 0.0);
        EXPECT_EQ(gpuMs(passes, "debug"), 0.0);
        // the quads of the pictures drawn with them (all three, or the one
        // read), over every pixel
        const uint64_t screen = static_cast<uint64_t>(kWidth) * kHeight;
        const uint64_t quadded = every ? 3 : 1;
        EXPECT_GE(samples(passes, "overlay"), quadded * 20 * screen);
        EXPECT_LT(samples(passes, "overlay"), (quadded * 20 + 1) * screen);
        EXPECT_GT(samples(passes, "entities"), 0u);
        EXPECT_LT(samples(passes, "entities"), quadded * screen);
        EXPECT_EQ(samples(passes, "terrain"), 0u);

        backend->SetPassTiming(false);
        backend->GetPassTimes(passes);
        EXPECT_TRUE(passes.empty());
        backend->SetPassTiming(true);
        backend->GetPassTimes(passes);
        ASSERT_EQ(passes.size(), 9u);
        EXPECT_EQ(passes.front().pictures, 0);
        EXPECT_EQ(gpuMs(passes, "overlay"), 0.0);
        EXPECT_EQ(samples(passes, "overlay"), 0u);
        kit::GetGame().Clear();
    }
}

TEST(KitImageDecode, TheSampleDdsOfTheDataFolderDecodesToItsFourQuadrants)
{
    const std::string bytes = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/textures/kitsample.dds");
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("kitsample.dds", std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    auto at = [&](int x, int y)
    {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_RGB_NEAR(at(1, 1), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(6, 1), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(at(1, 6), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(at(6, 6), 255, 255, 255, 0);
}
