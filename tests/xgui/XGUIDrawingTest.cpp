// The drawing front as the recorder sees it: the painter's opacity,
// gradients and frames, the draw layer's lines, the renderer's clip stack,
// bitmaps and the toolkit font.

#include "XGUITestFixture.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitImage.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUITexture.h"

#include <gtest/gtest.h>

using xguitest::XGUITest;

namespace
{

// Each test draws through the painter, the renderer, a texture or a font and then calls Drawn,
// which hands back the kit's record of what was drawn since the call before. The checks read
// boxes, colours, texture names and scissors from that record; only the scissor test goes on to
// turn it into pixels. QuadBox holds the corners a test expects, and ExpectBoxes compares them in
// drawing order, so the order of the quads matters too. Expected colours are written with alpha in
// the top byte and go through XGUIKitColor to match the record.
struct QuadBox
{
    // Two opposite corners, not a corner and a size. The second may be smaller than the first
    // where an edge is drawn backwards.
    float x1, y1, x2, y2;
};

// A failed size check leaves only this helper, not the test that called it, so a caller that
// indexes the quads afterwards needs its own bound. Comparing the floats exactly works because the
// tests use coordinates that floats hold without rounding.
void ExpectBoxes(const kit::FrameRecord& frame, const std::vector<QuadBox>& boxes)
{
    ASSERT_EQ(frame.quads.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.quads[i].x1, boxes[i].x1);
        EXPECT_EQ(frame.quads[i].y1, boxes[i].y1);
        EXPECT_EQ(frame.quads[i].x2, boxes[i].x2);
        EXPECT_EQ(frame.quads[i].y2, boxes[i].y2);
    }
}

} // namespace

// The results fit alpha times opacity over 256, rounded down: 255 * 128 / 256 gives 127, or 0x7f,
// and 255 * 254 / 256 gives 253, or 0xfd. By that rule an opacity of 255 would turn 0xff into
// 0xfe, so full opacity has to leave the colour alone.
TEST_F(XGUITest, OpacityScalesAlphaOnlyAndFullOpacityKeepsTheColour)
{
    XGUIPainter& painter = *XGUIPainter::Create();
    const struct
    {
        int32_t opacity;
        uint32_t in;
        uint32_t out;
    } cases[] = {
        {128, 0xff102030u, 0x7f102030u}, {255, 0xff102030u, 0xff102030u}, {255, 0x12345678u, 0x12345678u},
        {0, 0xff102030u, 0x00102030u},   {0, 0x80ffffffu, 0x00ffffffu},   {254, 0xffffffffu, 0xfdffffffu},
    };
    for (const auto& c : cases)
    {
        painter.SetOpacity(c.opacity);
        EXPECT_EQ(painter.ApplyOpacity(c.in), c.out) << c.opacity;
    }
    // what the painter hands on carries it
    painter.SetOpacity(128);
    // The rectangle is a corner and a size, the recorded quad two corners: 1 + 10 gives 11 and 2 +
    // 20 gives 22.
    painter.FillRect(XGUIRect{1.0f, 2.0f, 10.0f, 20.0f}, 0xff102030u);
    const kit::FrameRecord& frame = Drawn();
    ASSERT_EQ(frame.quads.size(), 1u);
    EXPECT_EQ(frame.quads[0].color, XGUIKitColor(0x7f102030u));
    EXPECT_EQ(frame.quads[0].x2, 11.0f);
    EXPECT_EQ(frame.quads[0].y2, 22.0f);
}

// One rectangle is drawn in each mode and the colour of every vertex is compared with that of the
// corner it lies on, so the order of the vertices does not matter for the colours.
TEST_F(XGUITest, GradientModesGiveTheCornerColours)
{
    XGUIPainter& painter = *XGUIPainter::Create();
    const uint32_t a = 0xff000000u;
    const uint32_t b = 0xffffffffu;
    // corners: top left, top right, bottom right, bottom left
    const struct
    {
        int32_t mode;
        // Mode 0 runs from top to bottom and mode 1 from left to right. Mode 2 runs across the
        // diagonal, with the mean in the other two corners: (0 + 255) / 2 gives 0x7f, while the
        // alpha stays 0xff. Mode 7 is none of these and leaves the lower corners at 0.
        uint32_t corners[4];
    } cases[] = {
        {0, {a, a, b, b}},
        {1, {a, b, b, a}},
        {2, {a, 0xff7f7f7fu, b, 0xff7f7f7fu}},
        {7, {a, b, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        painter.FillGradientRect(XGUIRect{10.0f, 20.0f, 30.0f, 40.0f}, a, b, c.mode);
        const kit::FrameRecord& frame = Drawn();
        ASSERT_EQ(frame.triangleLists.size(), 1u);
        const std::vector<kit::Vertex2D>& v = frame.triangleLists[0].vertices;
        ASSERT_EQ(v.size(), 6u);
        for (const kit::Vertex2D& vertex : v)
        {
            // Turns a position into the index of its corner, clockwise from the top left. The else
            // branches would accept a stray coordinate, which is why the two checks after it allow
            // only 10 or 40 and 20 or 60.
            const int corner = vertex.y == 20.0f ? (vertex.x == 10.0f ? 0 : 1) : (vertex.x == 40.0f ? 2 : 3);
            EXPECT_TRUE(vertex.x == 10.0f || vertex.x == 40.0f);
            EXPECT_TRUE(vertex.y == 20.0f || vertex.y == 60.0f);
            EXPECT_EQ(vertex.color, XGUIKitColor(c.corners[corner])) << corner;
        }
        // the two triangles share the diagonal of the first and third colours
        EXPECT_EQ(v[2].x, v[5].x);
        EXPECT_EQ(v[1].x, v[3].x);
        EXPECT_EQ(v[2].x, 10.0f);
        EXPECT_EQ(v[1].x, 40.0f);
    }
}

TEST_F(XGUITest, FrameModesColourTheEdges)
{
    XGUIPainter& painter = *XGUIPainter::Create();
    const uint32_t a = 0xff204060u;
    const uint32_t b = 0xff6080a0u;
    // Channel by channel: 0x20 and 0x60 give 0x40, 0x40 and 0x80 give 0x60, 0x60 and 0xa0 give
    // 0x80.
    const uint32_t mean = 0xff406080u;
    // the edges' colours: top, left, right, bottom
    const struct
    {
        int32_t mode;
        // Mode 0 gives only the bottom edge the second colour and mode 1 only the right one. Mode
        // 2 puts the mean on both, and mode 5 leaves the bottom edge at 0.
        uint32_t edges[4];
    } cases[] = {
        {0, {a, a, a, b}},
        {1, {a, a, b, a}},
        {2, {a, a, mean, mean}},
        {5, {a, a, b, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        painter.DrawFrame(XGUIRect{0.0f, 0.0f, 10.0f, 5.0f}, a, b, c.mode);
        const kit::FrameRecord& frame = Drawn();
        // every edge is straight: one quad each, the top and bottom one
        // pixel past the right edge
        ExpectBoxes(frame, {{0, 0, 11, 1}, {0, 0, 1, 5}, {10, 0, 11, 5}, {0, 5, 11, 6}});
        // Bounded by the recorded quads as well, because the box check above does not end this
        // test when the count is wrong.
        for (size_t i = 0; i < 4 && i < frame.quads.size(); ++i)
            EXPECT_EQ(frame.quads[i].color, XGUIKitColor(c.edges[i])) << i;
    }
}

// A slanted line becomes one quad for each pixel, both ends included: from 0,0 to 3,1 there are
// four, with y rounded to 0, 0, 1, 1. A straight line is a single quad that stops at its end
// coordinate, so 5 to 9 is four pixels long.
TEST_F(XGUITest, LinesAreQuadsStraightOrPixelByPixel)
{
    XGUIRenderer& renderer = *XGUIRenderer::GetInstance();
    const struct
    {
        float x1, y1, x2, y2;
        std::vector<QuadBox> boxes;
    } cases[] = {
        {0, 0, 3, 1, {{0, 0, 1, 1}, {1, 0, 2, 1}, {2, 1, 3, 2}, {3, 1, 4, 2}}},
        {5, 5, 5, 9, {{5, 5, 6, 9}}},
        {2, 7, 9, 7, {{2, 7, 9, 8}}},
        // the longer axis leads, whichever way the line runs
        {3, 3, 2, 0, {{3, 3, 4, 4}, {3, 2, 4, 3}, {2, 1, 3, 2}, {2, 0, 3, 1}}},
    };
    for (const auto& c : cases)
    {
        // Packs the four one-digit coordinates into one number to name the case: the last one
        // shows as 3320.
        SCOPED_TRACE(c.x1 * 1000 + c.y1 * 100 + c.x2 * 10 + c.y2);
        // Two different colours go in, and every quad must come out in the first.
        renderer.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xff00ff00u, 0xffff0000u);
        const kit::FrameRecord& frame = Drawn();
        ExpectBoxes(frame, c.boxes);
        for (const kit::Quad2D& quad : frame.quads)
            EXPECT_EQ(quad.color, XGUIKitColor(0xff00ff00u));
    }
    // the outline closes its top edge one pixel past the right
    renderer.DrawRectangle(0, 0, 4, 2, 0xffffffffu);
    // The edges run left, bottom, right, top as one closed path, so the right one goes upwards
    // from 2 to 0 and the top one back from 5 to 0. The recorded corners keep that direction.
    ExpectBoxes(Drawn(), {{0, 0, 1, 2}, {0, 2, 4, 3}, {4, 2, 5, 0}, {5, 0, 0, 1}});
}

// The same fill is drawn five times around two nested clips. Each quad keeps the scissor in force
// when it was drawn, so one record shows the whole course of pushes and pops.
TEST_F(XGUITest, ClipStackPushesOnePixelMoreAndPopRestoresTheClipBefore)
{
    XGUIRenderer& renderer = *XGUIRenderer::GetInstance();
    XGUIDrawLayer& layer = XGUIDrawLayer::Get();
    ASSERT_EQ(renderer.GetClipStack().size(), 1u);
    EXPECT_EQ(renderer.GetClipStack().front().w, 1023.0f);
    EXPECT_EQ(renderer.GetClipStack().front().h, 767.0f);

    renderer.FillRectangle(0, 0, 5, 5, 0xffffffffu);
    renderer.PushClip(XGUIRect{10.0f, 20.0f, 100.0f, 50.0f});
    renderer.FillRectangle(0, 0, 5, 5, 0xffffffffu);
    renderer.PushClip(XGUIRect{30.0f, 30.0f, 10.0f, 10.0f});
    renderer.FillRectangle(0, 0, 5, 5, 0xffffffffu);
    renderer.PopClip();
    renderer.FillRectangle(0, 0, 5, 5, 0xffffffffu);
    renderer.PopClip();
    renderer.FillRectangle(0, 0, 5, 5, 0xffffffffu);
    const kit::FrameRecord& frame = Drawn();
    ASSERT_EQ(frame.quads.size(), 5u);
    // A pushed clip ends at corner plus size plus one: 10 + 100 + 1 gives 111 and 30 + 10 + 1
    // gives 41. The inner clip lies wholly within the outer one, so these values do not show
    // whether nested clips are cut against each other.
    const kit::Scissor2D expected[] = {
        {true, 0, 0, 1024, 768}, {true, 10, 20, 111, 71}, {true, 30, 30, 41, 41},
        {true, 10, 20, 111, 71}, {true, 0, 0, 1023, 767},
    };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(frame.quads[i].scissor, expected[i]) << i;
    // the screen stays at the bottom
    renderer.PopClip();
    // One pop more than there were pushes changes nothing: the screen's entry stays, so the stack
    // is not emptied.
    EXPECT_EQ(renderer.GetClipStack().size(), 1u);
    float x1, y1, x2, y2;
    layer.GetScissor(x1, y1, x2, y2);
    EXPECT_EQ(x2, 1023.0f);
}

TEST_F(XGUITest, ScissorCutsTheRasterizedOverlay)
{
    XGUIRenderer& renderer = *XGUIRenderer::GetInstance();
    renderer.PushClip(XGUIRect{4.0f, 4.0f, 3.0f, 3.0f});
    renderer.FillRectangle(0, 0, 20, 20, 0xffffffffu);
    renderer.PopClip();
    // A copy and not a reference, because the size is changed to 16 by 16 to keep the image small.
    kit::FrameRecord frame = Drawn();
    frame.width = 16;
    frame.height = 16;
    const kit::Image image = kit::RasterizeOverlay(frame);
    // Three bytes for each pixel, row by row. Looking at the first byte is enough, as the fill is
    // white.
    auto lit = [&](int x, int y) { return image.rgb[(static_cast<size_t>(y) * 16 + x) * 3] != 0; };
    EXPECT_TRUE(lit(4, 4));
    // The clip starts at 4 with a size of 3 and gets one pixel more, so 4 to 7 are lit and 8 is
    // the first dark one.
    EXPECT_TRUE(lit(7, 7));
    EXPECT_FALSE(lit(3, 4));
    EXPECT_FALSE(lit(8, 5));
    EXPECT_FALSE(lit(5, 8));
    EXPECT_FALSE(lit(0, 0));
}

TEST_F(XGUITest, TextureLoadsOnceDrawsScaledAndMarksAMissingOne)
{
    XGUITexture texture;
    ASSERT_TRUE(texture.Load(BLString("pic.tga")));
    EXPECT_EQ(texture.GetWidth(), 64.0f);
    EXPECT_EQ(texture.GetHeight(), 32.0f);
    // Remembered so that loading the same name again can be shown to add no further holder of the
    // texture.
    const long held = texture.GetTexture().use_count();
    ASSERT_TRUE(texture.Load(BLString("pic.tga")));
    EXPECT_EQ(texture.GetTexture().use_count(), held);
    EXPECT_FALSE(mConsole.Has("?Texture error"));

    texture.SetColor(0x80ff0000u);
    texture.DrawInRect(XGUIRect{10.0f, 10.0f, 128.0f, 64.0f});
    // The last two values scale the picture's own 64 by 32, so 0.5 and 1 give a quad of 32 by 32.
    // DrawInRect takes its size from the rectangle instead.
    texture.Draw(0.0f, 0.0f, 0.5f, 1.0f);
    const kit::FrameRecord& frame = Drawn();
    ExpectBoxes(frame, {{10, 10, 138, 74}, {0, 0, 32, 32}});
    EXPECT_EQ(frame.quads[0].texture, "pic.tga");
    EXPECT_EQ(frame.quads[0].color, XGUIKitColor(0x80ff0000u));
    EXPECT_EQ(frame.quads[0].u2, 1.0f);

    // a missing file: the error, the size kept, a magenta quad where it is
    // drawn
    EXPECT_FALSE(texture.Load(BLString("gone.tga")));
    EXPECT_TRUE(mConsole.Has("?Texture error"));
    EXPECT_EQ(texture.GetWidth(), 64.0f);
    texture.Draw(0.0f, 0.0f, 1.0f, 1.0f);
    const kit::FrameRecord& missing = Drawn();
    ASSERT_EQ(missing.quads.size(), 1u);
    // The mark ignores the colour set earlier and is opaque, so a missing picture shows up even
    // where its own tint is half transparent.
    EXPECT_EQ(missing.quads[0].color, XGUIKitColor(0xffff00ffu));
    EXPECT_EQ(missing.quads[0].texture, "");
}

// Nine calls leave seven quads: the triangle and the decoration record nothing, which is why the
// triangle lists are checked to be empty too.
TEST_F(XGUITest, PainterBitmapsAreTintedAtTheirPlace)
{
    XGUIPainter& painter = *XGUIPainter::Create();
    painter.DrawCheckMark(5.0f, 6.0f, true, 0xff00ff00u);
    painter.DrawCheckMark(5.0f, 6.0f, false, 0xff00ff00u);
    painter.DrawRadioMark(0.0f, 0.0f, true, 0xffffffffu);
    painter.DrawArrowDown(0.0f, 0.0f, 0xffffffffu);
    painter.DrawTreeClosed(0.0f, 0.0f, 0xffffffffu);
    // The character picks the bitmap: '.' gives check_on2 and '+' gives check_on, the one a set
    // check mark uses.
    painter.DrawStateMark(0.0f, 0.0f, 0xffffffffu, '.');
    painter.DrawStateMark(0.0f, 0.0f, 0xffffffffu, '+');
    painter.DrawTriangle(0, 0, 5, 5, 0, 5, 0xffffffffu, 0xffffffffu, 0xffffffffu);
    painter.DrawDecoration(XGUIRect{0, 0, 10, 10}, 6.0f);
    const kit::FrameRecord& frame = Drawn();
    const char* expected[] = {"xgui/bitmaps/check_on.tga",    "xgui/bitmaps/check_off.tga",
                              "xgui/bitmaps/radio_on.tga",    "xgui/bitmaps/arrow_dn.tga",
                              "xgui/bitmaps/tree_closed.tga", "xgui/bitmaps/check_on2.tga",
                              "xgui/bitmaps/check_on.tga"};
    ASSERT_EQ(frame.quads.size(), 7u);
    EXPECT_TRUE(frame.triangleLists.empty());
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(frame.quads[i].texture, expected[i]) << i;
    EXPECT_EQ(frame.quads[0].x1, 5.0f);
    // The mark was placed at y 6 and the bitmap is 16 high, which gives 22.
    EXPECT_EQ(frame.quads[0].y2, 22.0f);
    EXPECT_EQ(frame.quads[0].color, XGUIKitColor(0xff00ff00u));
}

TEST_F(XGUITest, FontMeasuresAndDrawsGlyphsInsideTheClip)
{
    XGUIFont font(u"base:Fonts/T");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetTextWidth(BLString("AB")), 12.0f);
    // The second argument limits how many characters are measured. A is 8 wide and B is 4, so two
    // characters give 12, and a limit past the end of the text, as in the next check, measures
    // just the text.
    EXPECT_EQ(font.GetTextWidth(BLString("ABA"), 2), 12.0f);
    EXPECT_EQ(font.GetTextWidth(BLString("AB"), 9), 12.0f);
    EXPECT_EQ(font.GetCharWidth('B'), 4.0f);
    EXPECT_EQ(font.GetLineHeight(), 16.0f);
    EXPECT_EQ(font.GetTextHeight(BLString("A")), 16.0f);

    XGUIRenderer::GetInstance()->PushClip(XGUIRect{0.0f, 0.0f, 50.0f, 50.0f});
    font.SetColor(0xff112233u);
    font.DrawText(10.0f, 20.0f, BLString("A B"));
    XGUIRenderer::GetInstance()->PopClip();
    const kit::FrameRecord& frame = Drawn();
    // The space advances by 8 and is recorded as a quad like a letter, so B starts at 10 + 8 + 8 =
    // 26.
    ExpectBoxes(frame, {{10, 20, 18, 36}, {18, 20, 26, 36}, {26, 20, 30, 36}});
    EXPECT_EQ(frame.quads[0].texture, "base:Fonts/T.dds");
    // B starts 8 texels into a texture 64 wide, right after A.
    EXPECT_EQ(frame.quads[2].u1, 8.0f / 64.0f);
    EXPECT_EQ(frame.quads[0].color, XGUIKitColor(0xff112233u));
    EXPECT_EQ(frame.quads[0].scissor, (kit::Scissor2D{true, 0, 0, 51, 51}));

    // a font that is not there measures nothing and draws nothing
    XGUIFont none(u"base:Fonts/none");
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_EQ(none.GetTextWidth(BLString("AB")), 0.0f);
    none.DrawText(0.0f, 0.0f, BLString("AB"));
    EXPECT_TRUE(Drawn().quads.empty());
}
