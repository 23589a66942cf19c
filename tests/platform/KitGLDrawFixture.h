/*
 * Brings a renderer up and down around each test and turns a finished frame into pixels that can
 * be measured. A test queues its drawing on `renderer`, with DrawWorld for the 3D scene, and then
 * calls Present, which ends the frame and fills `picture`; At and Drawn look only at that copy, so
 * they show the last frame read. The functions at the end build simple meshes and textures to
 * draw, in a world where the default camera looks along +x with +y to its left and +z up.
 */
#pragma once
// The GL drawing tests' fixture: the off-screen backend at 96 x 64 over the
// kit's fixture, the picture read back by pixel.

#include "KitOffscreenRenderer.h"
#include "KitTestModels.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"

#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace kittest
{

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;

struct Rgb
{
    int r, g, b;
};

struct Box
{
    // Corners are inclusive: a quad from x = 10 to 50 gives x1 = 10 and x2 = 49. The starting
    // values are inside out so that the first pixel sets all four, and x2 = -1 means nothing was
    // drawn.
    int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
};

class KitGLDraw : public kittest::KitFixture
{
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        backend = kittest::StartOffscreenRenderer(renderer, kWidth, kHeight);
        // This leaves only this function. A derived SetUp carries on after it and must ask
        // IsSkipped() before it uses the renderer.
        if (backend == nullptr)
            return vxtest::EndWithoutOffscreen(renderer.GetLastError());
        kit::GetMainRenderContext().SetSize(kWidth, kHeight);
        // The zero angle is worked out from the other one and the size. With 90 degrees across 96
        // pixels, an offset o at distance d lands 48 * o / d pixels from the middle: 30 at 100 is
        // about 14 pixels.
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
    }

    void TearDown() override
    {
        // Runs for skipped tests too, so it must cope with an engine that did not start. The
        // renderer goes down before the fixture beneath it.
        renderer.DeInitEngine();
        KitFixture::TearDown();
    }

    // Presents the frame drawn so far and reads the picture back.
    void Present()
    {
        renderer.UpdateScreen();
        ASSERT_TRUE(backend->ReadBackBuffer(picture));
        // At computes its index from kWidth without a check, so a picture of another size has to
        // fail here.
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
    }

    Rgb At(int x, int y) const
    {
        // Three bytes a pixel, rows from the top without padding: (70, 30) starts at byte (30 * 96
        // + 70) * 3 = 8850. The coordinates must lie inside the picture.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return Rgb{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    }

    // The box of pixels brighter than the black background.
    Box Drawn() const
    {
        Box box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const Rgb p = At(x, y);
                // Up to 8 in each channel still counts as black.
                if (p.r + p.g + p.b > 24)
                {
                    box.x1 = std::min(box.x1, x);
                    box.y1 = std::min(box.y1, y);
                    box.x2 = std::max(box.x2, x);
                    box.y2 = std::max(box.y2, y);
                }
            }
        return box;
    }

    // The main context drawn once, looking along +x from the origin.
    void DrawWorld()
    {
        // The main camera is shared, so it is put back in place at each call.
        kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 0));
        kit::GetMainCamera().SetOrientation(kit::Vector(0, 0, 0));
        renderer.AddContext(&kit::GetMainRenderContext(), "main", 1.0f);
        // The range is wide enough to take in contexts a test has added itself, so they are
        // rendered by this call as well.
        renderer.RenderContexts(-1e30f, 1e30f);
    }

    // Unset for as long as the fixture lives. Declared before the renderer, it is restored only
    // after the renderer is destroyed.
    vxtest::ScopedEnv frames{"VX_KIT_FRAMES", std::nullopt};
    kit::Renderer renderer;
    // Not owned: the renderer holds the backend. A test that gives the renderer another one must
    // set this pointer again, because Present reads through it.
    kit::RenderBackend* backend = nullptr;
    kit::Image picture;
};

// The pixel is copied first, so an argument such as At(x, y) is evaluated once.
#define EXPECT_RGB_NEAR(pixel, R, G, B, tolerance)                                                           \
    do                                                                                                       \
    {                                                                                                        \
        const kittest::Rgb p_ = (pixel);                                                                     \
        EXPECT_NEAR(p_.r, (R), (tolerance));                                                                 \
        EXPECT_NEAR(p_.g, (G), (tolerance));                                                                 \
        EXPECT_NEAR(p_.b, (B), (tolerance));                                                                 \
    } while (0)

// A flat square facing the camera at distance 100, coloured per vertex,
// without normals (unlit), half as wide as given.
inline std::shared_ptr<kit::MeshBufferObject> Square(uint32_t color, float distance = 100.0f,
                                                     float half = 30.0f)
{
    struct V
    {
        float x, y, z;
        // Red is in the lowest byte and alpha in the highest: 0xFF0000FF is opaque red, 0xFFFF0000
        // opaque blue.
        uint32_t color;
    };
    const float s = half;
    // Two triangles, seen from the camera: top left, top right, bottom right, then top left,
    // bottom right, bottom left.
    const V vertices[6] = {{distance, s, s, color}, {distance, -s, s, color},  {distance, -s, -s, color},
                           {distance, s, s, color}, {distance, -s, -s, color}, {distance, s, -s, color}};
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    // Twelve bytes of position come before the colour; the offsets here must follow the struct.
    layout.colorOffset = 12;
    EXPECT_TRUE(buffer->AllocateVertices(layout, 6));
    std::memcpy(buffer->LockVertices(0, 6), vertices, sizeof(vertices));
    buffer->UnlockVertices();
    return kit::MeshBufferObject::Create(buffer);
}

// A 2 x 2 texture of one colour, its texels in blue, green, red, alpha order.
inline std::shared_ptr<kit::Texture> PlainTexture(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255)
{
    std::shared_ptr<kit::Texture> texture =
        kit::GetTextureManager().CreateTexture("<plain>", 2, 2, kit::TextureFormat::Bgra8);
    const uint8_t texels[16] = {b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a};
    // The 8 is the length of a row in bytes, two texels of four bytes.
    EXPECT_TRUE(texture->UpdateLevel0(texels, 8));
    return texture;
}

// A square facing the camera at distance 100, half as wide as given, its
// normals toward the camera, textured once over, its tangent along +u.
inline std::shared_ptr<kit::MeshBuffer> TangentSquare(float half = 30.0f)
{
    struct V
    {
        float x, y, z, nx, ny, nz, u, v, tx, ty, tz;
    };
    const float s = half;
    // u grows from +y to -y, which is why the tangent is (0, -1, 0).
    const V corners[4] = {{100, s, s, -1, 0, 0, 0, 0, 0, -1, 0},
                          {100, -s, s, -1, 0, 0, 1, 0, 0, -1, 0},
                          {100, -s, -s, -1, 0, 0, 1, 1, 0, -1, 0},
                          {100, s, -s, -1, 0, 0, 0, 1, 0, -1, 0}};
    const V vertices[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    layout.texCoordOffset = 24;
    // The tangent travels in the second texture coordinate's slot, right after u and v: 3 + 3 + 2
    // floats make 32 bytes.
    layout.texCoord2Offset = 32;
    EXPECT_TRUE(buffer->AllocateVertices(layout, 6));
    std::memcpy(buffer->LockVertices(0, 6), vertices, sizeof(vertices));
    buffer->UnlockVertices();
    return buffer;
}

} // namespace kittest
