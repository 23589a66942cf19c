/*
 * Checks how bitmaps are loaded, sized, coloured and drawn by comparing the renderer's frame
 * records with values worked out by hand. A typical test registers a picture, loads a bitmap by
 * name, sets its state, makes it visible and runs one frame through the fixture. Plain bitmaps and
 * queued glyphs end up in the frame's quad list, while rotated bitmaps and vertex lists end up in
 * its triangle lists, so an empty quad list can be the correct result. The last test covers the 2D
 * transform by itself, without any bitmap.
 */
#include "RenderTestFiles.h"

#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/BitmapManager.h"
#include "render/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using rendertest::Narrow;
using rendertest::RenderFiles;

class BitmapManagerTest : public RenderFiles
{
protected:
    // Passes 2 as the last argument for every bitmap, and the drawing test expects to find that 2
    // again as the blend mode of the record. A failed load comes back as null, so callers assert
    // on the result before they use it.
    ManagedBitmap* Load(const char16_t* name, int32_t kind = 1)
    {
        return Bitmaps().LoadBitmap(BLWString(name), kind, 2);
    }
    // Runs one whole frame and returns its quads. The result is a reference into the renderer's
    // current frame and not a copy, so a test must finish reading it before it calls this again.
    const std::vector<kit::Quad2D>& DrawFrame()
    {
        // The screen update comes first and starts a fresh frame. Without it the quads of an
        // earlier call would still be counted, and tests that draw twice expect one quad each
        // time.
        mRenderer.UpdateScreen();
        Bitmaps().DrawAll(mRenderer);
        return mRenderer.GetCurrentFrame().quads;
    }

    // GoogleTest builds a new fixture for each test, so the frames and the backend set here do not
    // carry over to the next one.
    kit::Renderer mRenderer;
};

// ---- Loading

TEST_F(BitmapManagerTest, LoadExtendsOnlyNamesWithoutAnyDot)
{
    struct Case
    {
        const char16_t* name;
        const char* file;
        const char* stored;
    };
    // The second row is the subtle one. Its dots belong to the "../" at the front and not to an
    // extension, yet they are enough to stop ".dds" from being added, so the picture is registered
    // without an extension.
    const Case cases[] = {
        {u"base:gui/icon", "base:gui/icon.dds", "base:gui/icon.dds"},
        {u"../media/gui/icon", "../media/gui/icon", "../media/gui/icon"},
        {u"base:gui/panel.png", "base:gui/panel.png", "base:gui/panel.png"},
    };
    for (const Case& c : cases)
    {
        AddPicture(c.file, 8, 4);
        ManagedBitmap* bitmap = Load(c.name);
        ASSERT_NE(bitmap, nullptr) << c.file;
        EXPECT_EQ(Narrow(bitmap->GetName()), c.stored);
        // One read under exactly this name shows that the file was opened by the expected path,
        // and that no second attempt with another spelling reached it.
        EXPECT_EQ(ReadsOf(c.file), 1) << c.file;
    }
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 3);
}

TEST_F(BitmapManagerTest, OtherKindsAndMissingTexturesGiveNullAndKeepNothing)
{
    // The picture exists, so the null results for kinds 2 and -1 can come from the kind alone and
    // not from a missing file.
    AddPicture("base:gui/icon.dds", 8, 4);
    EXPECT_EQ(Load(u"base:gui/icon", 2), nullptr);
    EXPECT_EQ(Load(u"base:gui/icon", -1), nullptr);
    // the engine was not asked
    EXPECT_EQ(ReadsOf("base:gui/icon.dds"), 0);
    EXPECT_EQ(kit::GetTextureManager().GetLoadedCount(), 0);
    EXPECT_EQ(Load(u"base:gui/absent"), nullptr);
    // Three loads have failed by now, two by kind and one by a missing file, and none of them may
    // leave an entry behind.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 0);
    // kind 0 is a texture file too
    EXPECT_NE(Load(u"base:gui/icon", 0), nullptr);
    // Releasing null reports false and leaves the one loaded bitmap in place.
    EXPECT_FALSE(Bitmaps().ReleaseBitmap(nullptr));
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 1);
}

TEST_F(BitmapManagerTest, FirstLoadTakesSizeAndSourceRectFromTheTexture)
{
    AddPicture("base:gui/big.dds", 256, 128);
    ManagedBitmap* bitmap = Load(u"base:gui/big");
    ASSERT_NE(bitmap, nullptr);
    // The start values differ from the expected results, so a getter that left one of its outputs
    // untouched would be noticed.
    float w = 0, h = 0, l = -1, t = -1, r = 0, b = 0;
    bitmap->GetSize(w, h);
    bitmap->GetSourceRect(l, t, r, b);
    EXPECT_EQ(w, 256.0f);
    EXPECT_EQ(h, 128.0f);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(r, 256.0f);
    EXPECT_EQ(b, 128.0f);

    // base size: each part replaced only when above 0
    bitmap->GetBaseSize(w, h);
    EXPECT_EQ(w, 256.0f);
    EXPECT_EQ(h, 128.0f);
    // A part that is not above 0 falls back to the texture: the width becomes 100 and the height
    // stays 128.
    bitmap->SetBaseSize(100.0f, -1.0f);
    bitmap->GetBaseSize(w, h);
    EXPECT_EQ(w, 100.0f);
    EXPECT_EQ(h, 128.0f);
    // The width now reads 256 and not the 100 set before, so a value of 0 removes an earlier
    // override instead of keeping it.
    bitmap->SetBaseSize(0.0f, 40.0f);
    EXPECT_EQ(bitmap->GetBaseWidth(), 256.0f);
    EXPECT_EQ(bitmap->GetBaseHeight(), 40.0f);

    // a later load of another size keeps what the caller set
    bitmap->SetSize(10.0f, 20.0f);
    AddPicture("base:gui/big.dds", 64, 64);
    // The texture manager still holds the 256 x 128 texture under this name. Clearing it makes the
    // next load read the 64 x 64 picture.
    kit::GetTextureManager().Clear();
    ASSERT_TRUE(bitmap->Load());
    bitmap->GetSize(w, h);
    EXPECT_EQ(w, 10.0f);
    EXPECT_EQ(h, 20.0f);
    // The texture size follows the new picture, although the drawn size stays at the caller's 10 x
    // 20.
    bitmap->GetTextureSize(w, h);
    EXPECT_EQ(w, 64.0f);
}

TEST_F(BitmapManagerTest, BlendAlphaTruncatesToTheColourByte)
{
    AddPicture("base:a.dds", 4, 4);
    ManagedBitmap* bitmap = Load(u"base:a");
    ASSERT_NE(bitmap, nullptr);
    // The byte is alpha times 255 with the fraction cut off: 0.5 gives 127.5 and so 127, and 0.999
    // gives 254.745 and so 254. Rounding would give 128 and 255.
    const std::pair<float, uint8_t> cases[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {0.999f, 254}};
    for (const auto& [alpha, byte] : cases)
    {
        bitmap->SetBlend(2, alpha);
        EXPECT_EQ(bitmap->GetColorRef().GetAlpha(), byte) << alpha;
        // The float is kept beside the byte, so reading alpha back loses nothing to the
        // truncation.
        EXPECT_EQ(bitmap->GetAlpha(), alpha);
    }
    // the colour setter leaves alpha alone; the reference setter takes it
    bitmap->SetColor(10, 20, 30);
    // 254 is left over from the last row above, alpha 0.999.
    EXPECT_EQ(bitmap->GetColorRef().GetAlpha(), 254);
    bitmap->SetColorRef(BLColor(uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4)));
    uint8_t r = 0, g = 0, b = 0;
    bitmap->GetColor(r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(bitmap->GetColorRef().GetAlpha(), 4);
}

TEST_F(BitmapManagerTest, CreateFromTextureKeepsDefaultRectsAndTakesTheBaseSize)
{
    // A null texture is refused before anything is added to the list, as the count on the next
    // line shows.
    EXPECT_EQ(Bitmaps().CreateFromTexture(nullptr), nullptr);
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 0);
    auto texture = std::make_shared<kit::Texture>("view", 320, 200, kit::TextureFormat::Rgba8, true);
    ManagedBitmap* bitmap = Bitmaps().CreateFromTexture(texture);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetKind(), 1);
    EXPECT_EQ(bitmap->GetBlendMode(), 2);
    EXPECT_EQ(bitmap->GetColorRef().GetAlpha(), 255);
    // Unlike a load from a file, this path leaves the size at 0 x 0 and the source rectangle at 0
    // to 1. The 320 x 200 of the texture shows up in the base size alone.
    float w = -1, h = -1, l = -1, t = -1, r = -1, b = -1;
    bitmap->GetSize(w, h);
    bitmap->GetSourceRect(l, t, r, b);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(b, 1.0f);
    bitmap->GetBaseSize(w, h);
    EXPECT_EQ(w, 320.0f);
    EXPECT_EQ(h, 200.0f);
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 1);
    EXPECT_TRUE(Bitmaps().ReleaseBitmap(bitmap));
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 0);
}

TEST_F(BitmapManagerTest, PrecachedAndReloadedBitmaps)
{
    AddPicture("base:keep.dds", 16, 16);
    Bitmaps().PrecacheTexture(BLWString(u"base:keep"));
    // No picture was registered under this name, so the call adds nothing and the precached count
    // stays at 1.
    Bitmaps().PrecacheTexture(BLWString(u"base:gone"));
    EXPECT_EQ(Bitmaps().GetPrecachedCount(), 1);
    // Precaching holds textures and not bitmaps, so the bitmap list stays empty.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 0);
    EXPECT_TRUE(kit::GetTextureManager().IsLoaded("base:keep.dds"));

    // a bitmap whose texture is gone after a reload draws nothing
    ManagedBitmap* bitmap = Load(u"base:keep");
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetVisible(true);
    EXPECT_EQ(DrawFrame().size(), 1u);
    RemoveFile("base:keep.dds");
    // Both steps are needed before the reload. With the file still there the texture would be read
    // again, and with the cache still filled it could be found without any file.
    kit::GetTextureManager().Clear();
    Bitmaps().ReloadAll();
    EXPECT_EQ(bitmap->GetTexture(), nullptr);
    EXPECT_TRUE(DrawFrame().empty());
    // Clear empties the bitmaps and the precached textures together.
    Bitmaps().Clear();
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 0);
    EXPECT_EQ(Bitmaps().GetPrecachedCount(), 0);
}

// ---- Drawing

TEST_F(BitmapManagerTest, AnUnchangedBitmapSpansOneTexelBeyondItsSourceRect)
{
    // The quad on screen is exactly as large as the picture, from 10 to 10 + 64 = 74 across and
    // from 20 to 20 + 32 = 52 down. Its far texture coordinates reach one texel further, to (64 +
    // 1) / 64 and (32 + 1) / 32.
    AddPicture("base:tile.dds", 64, 32);
    ManagedBitmap* bitmap = Load(u"base:tile");
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPosition(10.0f, 20.0f, 0.5f);
    bitmap->SetVisible(true);
    const auto& quads = DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    const kit::Quad2D& q = quads[0];
    EXPECT_EQ(q.x1, 10.0f);
    EXPECT_EQ(q.y1, 20.0f);
    EXPECT_EQ(q.x2, 74.0f);
    EXPECT_EQ(q.y2, 52.0f);
    EXPECT_EQ(q.u1, 0.0f);
    EXPECT_EQ(q.v1, 0.0f);
    EXPECT_FLOAT_EQ(q.u2, 65.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.v2, 33.0f / 32.0f);
    EXPECT_EQ(q.color, 0xFFFFFFFFu);
    EXPECT_EQ(q.texture, "base:tile.dds");
    EXPECT_EQ(q.blendMode, 2);
    EXPECT_EQ(q.stateFlags, 0u);
    EXPECT_TRUE(q.technique.empty());

    // the render flag and a technique reach the record
    bitmap->SetRenderFlag(true);
    bitmap->SetTechnique(std::make_shared<kit::Technique>("VideoPlane", ""));
    const auto& again = DrawFrame();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].stateFlags, 0x80u);
    EXPECT_EQ(again[0].technique, "VideoPlane");
}

TEST_F(BitmapManagerTest, LargerLayersDrawFirstAndHiddenBitmapsNever)
{
    struct Case
    {
        // Both lists run in parallel, with one entry for each bitmap in the order of loading.
        std::vector<int32_t> layers;
        std::vector<bool> visible;
    };
    // The second row hides the bitmap with the largest layer, so 5 and 1 remain. The long row
    // mixes in a negative layer and the layer 9 twice. The two nines give the same x position, so
    // the order between equal layers is not checked.
    const Case cases[] = {
        {{1, 5}, {true, true}},
        {{5, 1, 9}, {true, true, false}},
        {{3, 9, 1, 9, 5, 7, 2, 8, 0, 4, 6, -3, 12, 11, 10, 13, 14, 15, 16, 17}, std::vector<bool>(20, true)},
    };
    for (const Case& c : cases)
    {
        // Bitmaps of the row before would otherwise still be drawn and would add to the result.
        Bitmaps().Clear();
        std::vector<int32_t> expected;
        for (size_t i = 0; i < c.layers.size(); ++i)
        {
            const std::string file = "base:b" + std::to_string(i) + ".dds";
            AddPicture(file, 4, 4);
            ManagedBitmap* bitmap = Bitmaps().LoadBitmap(BLWString(file.c_str()), 1, 2);
            ASSERT_NE(bitmap, nullptr);
            // the x position names the layer in the record
            bitmap->SetPosition(static_cast<float>(c.layers[i]), 0.0f);
            bitmap->SetLayer(c.layers[i]);
            bitmap->SetVisible(c.visible[i]);
            if (c.visible[i])
                expected.push_back(c.layers[i]);
        }
        // Sorting through reverse iterators puts the largest layer first, which is the order the
        // quads must come in.
        std::sort(expected.rbegin(), expected.rend());
        std::vector<int32_t> drawn;
        for (const kit::Quad2D& q : DrawFrame())
            drawn.push_back(static_cast<int32_t>(q.x1));
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(BitmapManagerTest, QueuedQuadsDrawOnceInPlaceOfTheOwnQuad)
{
    AddPicture("base:Fonts/page.dds", 128, 64);
    ManagedBitmap* page = Load(u"base:Fonts/page");
    ASSERT_NE(page, nullptr);
    page->SetColor(10, 20, 30);
    page->SetVisible(true);
    GlyphQuad glyphs[2];
    glyphs[0].srcX = 3.0f;
    glyphs[0].srcY = 5.0f;
    glyphs[0].srcWidth = 8.0f;
    glyphs[0].srcHeight = 10.0f;
    glyphs[0].destX = 100.0f;
    glyphs[0].destY = 200.0f;
    glyphs[0].destWidth = 16.0f;
    glyphs[0].destHeight = 20.0f;
    glyphs[0].color = BLColor(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255));
    glyphs[0].ownColor = true;
    // The second glyph is a copy that differs in its colour switch and its rotation alone, so any
    // difference between the two records comes from those.
    glyphs[1] = glyphs[0];
    glyphs[1].ownColor = false;
    glyphs[1].rotation = 45.0f;
    page->AddQuads(glyphs, 2);
    EXPECT_TRUE(page->HasQueuedQuads());

    const auto& quads = DrawFrame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].x1, 100.0f);
    EXPECT_EQ(quads[0].y2, 220.0f);
    // Glyph coordinates are shifted by half a texel at both ends: (3 + 0.5) / 128 on the left and
    // (3 + 8 + 0.5) / 128 on the right. The one extra texel of a whole bitmap is not added here.
    EXPECT_FLOAT_EQ(quads[0].u1, 3.5f / 128.0f);
    EXPECT_FLOAT_EQ(quads[0].v1, 5.5f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].u2, 11.5f / 128.0f);
    EXPECT_FLOAT_EQ(quads[0].v2, 15.5f / 64.0f);
    // Red sits in the lowest byte and alpha in the highest, so opaque red reads 0xFF0000FF.
    EXPECT_EQ(quads[0].color, 0xFF0000FFu);
    // without its own colour a glyph takes the page's; its rotation is not
    // applied here
    EXPECT_EQ(quads[1].color, BLColor(uint8_t(10), uint8_t(20), uint8_t(30), uint8_t(255)).ToRGBA());
    EXPECT_EQ(quads[1].x1, 100.0f);
    // Drawing empties the queue, so text has to be queued again for each frame in which it should
    // appear.
    EXPECT_FALSE(page->HasQueuedQuads());
    EXPECT_EQ(page->GetQueuedQuadCount(), 0);

    // the next frame without new quads shows the whole page
    const auto& next = DrawFrame();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].x2, 128.0f);
}

TEST_F(BitmapManagerTest, ARotatedQuadTurnsCounterClockwiseAboutItsTopLeftCorner)
{
    AddPicture("base:arrow.dds", 20, 10);
    ManagedBitmap* bitmap = Load(u"base:arrow");
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPosition(100.0f, 50.0f);
    bitmap->SetRotation(90.0f);
    bitmap->SetTechnique(std::make_shared<kit::Technique>("Ignored", ""));
    bitmap->SetVisible(true);
    // A rotated bitmap cannot be stored as an upright rectangle. It leaves the quad list empty and
    // arrives as two triangles in the triangle list.
    EXPECT_TRUE(DrawFrame().empty());
    const auto& lists = mRenderer.GetCurrentFrame().triangleLists;
    ASSERT_EQ(lists.size(), 1u);
    const auto& v = lists[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // corner (x, y, u, v) after turning: right goes up, down goes right
    struct Corner
    {
        float x, y, u, v;
    };
    // The picture is 20 x 10 with its corner at (100, 50), and y grows downwards. After 90 degrees
    // the right edge lies 20 above the corner at y 30, and the lower edge lies 10 to the right at
    // x 110.
    const Corner expected[] = {{100, 50, 0, 0},
                               {100, 30, 21.0f / 20, 0},
                               {110, 30, 21.0f / 20, 11.0f / 10},
                               {110, 50, 0, 11.0f / 10}};
    for (const Corner& e : expected)
    {
        // The order of the six vertices is left open. Two corners are shared by both triangles, so
        // a corner may match more than once.
        const auto uses =
            std::count_if(v.begin(), v.end(),
                          [&](const kit::Vertex2D& p)
                          {
                              return std::fabs(p.x - e.x) < 1e-3f && std::fabs(p.y - e.y) < 1e-3f &&
                                     std::fabs(p.u - e.u) < 1e-6f && std::fabs(p.v - e.v) < 1e-6f;
                          });
        EXPECT_GE(uses, 1) << e.x << "," << e.y;
    }
    // two triangles over the quad: together they cover its area
    float area = 0.0f;
    // Each triangle adds half of 20 x 10, which is 100. The absolute value makes the winding
    // irrelevant, and a triangle collapsed to a line would lower the sum.
    for (size_t i = 0; i < 6; i += 3)
        area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                          (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
                2.0f;
    EXPECT_NEAR(area, 200.0f, 1e-2f);
    EXPECT_EQ(lists[0].texture, "base:arrow.dds");
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
}

TEST_F(BitmapManagerTest, AVertexListIsScaledFromTheVirtualScreenAndDrawnAlone)
{
    mRenderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
    kit::VideoConfig config;
    // The expected positions follow from a virtual screen of 1024 x 768: x is doubled and y is
    // halved. So 512 becomes 1024 and 768 becomes 384, and the bitmap's position of 5 and 7 is
    // added afterwards without being scaled.
    config.width = 2048;
    config.height = 384;
    ASSERT_TRUE(mRenderer.InitEngine(config));
    AddPicture("base:shape.dds", 8, 8);
    ManagedBitmap* bitmap = Load(u"base:shape");
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPosition(5.0f, 7.0f);
    bitmap->SetRenderFlag(true);
    bitmap->SetVisible(true);
    const BitmapVertex vertices[3] = {{0.0f, 0.0f, 0.0f, 0.0f, BLColor()},
                                      {512.0f, 0.0f, 1.0f, 0.0f, BLColor()},
                                      {512.0f, 768.0f, 1.0f, 1.0f, BLColor::Clear()}};
    bitmap->SetVertices(vertices, 3);
    GlyphQuad glyph;
    glyph.destWidth = glyph.destHeight = glyph.srcWidth = glyph.srcHeight = 1.0f;
    // A glyph is queued as well, to show that the vertex list takes precedence: neither the glyph
    // nor the bitmap's own quad appears in this frame.
    bitmap->AddQuads(&glyph, 1);
    EXPECT_TRUE(DrawFrame().empty());
    const auto& lists = mRenderer.GetCurrentFrame().triangleLists;
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].vertices.size(), 3u);
    EXPECT_EQ(lists[0].vertices[1].x, 1024.0f + 5.0f);
    EXPECT_EQ(lists[0].vertices[2].y, 384.0f + 7.0f);
    EXPECT_EQ(lists[0].vertices[2].color, 0u);
    EXPECT_EQ(lists[0].stateFlags, 0x80u);
    // cleared, the bitmap draws its quad again
    bitmap->SetVertices(nullptr, 0);
    EXPECT_EQ(bitmap->GetVertexCount(), 0);
    EXPECT_EQ(DrawFrame().size(), 1u);
    mRenderer.DeInitEngine();
}

TEST(Transform2D, RotationAndTranslationsComposeInRowVectorOrder)
{
    Transform2D t;
    // The three steps turn points about (10, 20). The point (20, 20) first becomes (10, 0), then
    // (0, -10) after the turn by -90 degrees, and finally (10, 10).
    t.Translate(-10.0f, -20.0f);
    t.Rotate(-90.0f);
    t.Translate(10.0f, 20.0f);
    float x = 0, y = 0;
    t.TransformPoint(20.0f, 20.0f, x, y);
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    EXPECT_NEAR(y, 10.0f, 1e-4f);
    Transform2D r;
    r.SetRotation(30.0f);
    // With row vectors the sine stands in row 0, column 1, and its negative in row 1, column 0.
    // The sine of 30 degrees is 0.5.
    EXPECT_NEAR(r.Get(0, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(r.Get(1, 0), -0.5f, 1e-6f);
    Transform2D m;
    // A new transform is the identity, so multiplying it by a rotation must give that rotation
    // exactly.
    m.Multiply(r);
    EXPECT_EQ(m.Get(0, 1), r.Get(0, 1));
}

} // namespace
