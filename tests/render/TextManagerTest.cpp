#include "RenderTestFiles.h"

#include "ge_baselib/ConsoleCapture.h"
#include "platform/kit/KitRenderer.h"
#include "render/BitmapFont.h"
#include "render/TextManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using rendertest::AppendDefGlyph;
using rendertest::RenderFiles;

const BLColor kRed(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255));
const BLColor kGreen(uint8_t(0), uint8_t(255), uint8_t(0), uint8_t(255));

// The test font "base:Fonts/T" (".def", one 64 x 64 page): A 8 x 16, B 4 x 16,
// space 8 x 16, code 0 2 x 16; line height 16, space advance 8. The default
// font (".fnt", one page): G 5 x 10 at offset (1, 2), advance 10.
class TextManagerTest : public RenderFiles
{
protected:
    void SetUp() override
    {
        RenderFiles::SetUp();
        std::vector<uint8_t> def;
        AppendDefGlyph(def, 'A', 0, 0, 8, 16);
        AppendDefGlyph(def, 'B', 8, 0, 12, 16);
        AppendDefGlyph(def, ' ', 16, 0, 24, 16);
        AppendDefGlyph(def, 0, 24, 0, 26, 16);
        AddFile("base:Fonts/T.def", def);
        AddPicture("base:Fonts/T.dds", 64, 64);
        AddText("base:Fonts/default.fnt",
                "<font><common lineHeight=\"10\"/><chars>"
                "<char id=\"71\" x=\"0\" y=\"0\" width=\"5\" height=\"10\" xoffset=\"1\" yoffset=\"2\" "
                "xadvance=\"4\"/></chars></font>");
        AddPicture("base:Fonts/default.dds", 32, 32);
        Texts().SetFont(BLWString(u"base:Fonts/T"));
        Texts().SetTextColor(kGreen);
    }

    // The overlay pass: the text flush, then the bitmaps; the quads drawn.
    const std::vector<kit::Quad2D>& Overlay()
    {
        mRenderer.UpdateScreen();
        Texts().Flush();
        Bitmaps().DrawAll(mRenderer);
        return mRenderer.GetCurrentFrame().quads;
    }
    void Draw(const std::u16string& text, float x = 0.0f, float y = 0.0f, int32_t layer = 1,
              float rotation = 0.0f, float clipX = 0.0f, float clipY = 0.0f, float clipW = 1024.0f,
              float clipH = 768.0f)
    {
        Texts().DrawText(x, y, layer, rotation, clipX, clipY, clipW, clipH, BLWString(text.c_str()));
    }
    float LastWidth() const
    {
        float w = 0.0f;
        float h = 0.0f;
        Texts().GetLastExtent(w, h);
        return w;
    }

    kit::Renderer mRenderer;
};

TEST_F(TextManagerTest, HeightScaleAndSpacingInPixels)
{
    std::vector<uint8_t> def;
    AppendDefGlyph(def, 'A', 0, 0, 10, 20);
    AddFile("base:Fonts/L.def", def);
    TextManager& texts = Texts();
    // the defaults
    EXPECT_EQ(texts.GetTextHeight(), 16.0f);
    EXPECT_TRUE(texts.IsPixelSnapEnabled());
    texts.SetFont(BLWString(u"base:Fonts/L"));
    texts.SetTextScale(0.8f);
    EXPECT_FLOAT_EQ(texts.GetTextHeight(), 16.0f);
    texts.SetTextHeight(12.0f);
    EXPECT_EQ(texts.GetTextHeight(), 12.0f);
    texts.SetTextScale(0.0f);
    EXPECT_EQ(texts.GetTextHeight(), 1.0f);
    texts.SetCurrentFont(nullptr);
    texts.SetTextHeight(30.0f);
    EXPECT_EQ(texts.GetTextHeight(), 1.0f);

    texts.SetFont(BLWString(u"base:Fonts/T"));
    texts.SetTextHeight(32.0f);
    texts.SetCharSpacing(50.0f);
    texts.SetLineSpacing(25.0f);
    EXPECT_EQ(texts.GetCharSpacingPixels(), 8.0f);
    EXPECT_EQ(texts.GetLineGapPixels(), 8.0f);
    // a font without glyphs has no spacing unit
    texts.SetFont(BLWString(u"base:Fonts/none"));
    EXPECT_EQ(texts.GetCharSpacingPixels(), 0.0f);
}

TEST_F(TextManagerTest, GlyphsScaleToTheHeightAndSpacingFollowsEachPlainGlyph)
{
    Texts().SetTextHeight(32.0f);
    Texts().SetCharSpacing(50.0f);
    Draw(u"AB", 10.0f, 20.0f);
    // A is 16 wide at height 32, then 8 pixels of spacing; B is 8 wide
    EXPECT_EQ(LastWidth(), 16.0f + 8.0f + 8.0f + 8.0f);
    const auto& quads = Overlay();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].x1, 10.0f);
    EXPECT_EQ(quads[0].x2, 26.0f);
    EXPECT_EQ(quads[0].y2, 52.0f);
    EXPECT_EQ(quads[1].x1, 34.0f);
    EXPECT_EQ(quads[1].x2, 42.0f);
    EXPECT_EQ(quads[0].texture, "base:Fonts/T.dds");
    EXPECT_EQ(quads[0].stateFlags, 0x80u);
    EXPECT_EQ(quads[0].color, kGreen.ToRGBA());

    EXPECT_EQ(Texts().GetTextWidth(BLWString(u"AB")), 32.0f);
    Texts().SetCharSpacing(0.0f);
    Texts().SetTextHeight(16.0f);
    // a line feed is measured as a glyph (here the code-0 glyph)
    EXPECT_EQ(Texts().GetTextWidth(BLWString(u"A\nA")), 18.0f);
}

TEST_F(TextManagerTest, MarkupColoursAndSubstitutionsInTheDefaultFont)
{
    Texts().SetPaletteColor(3, kRed);
    Texts().SetCharSpacing(100.0f);
    Draw(u"\u00A7(3)A\u00A7(-1)B\u00A7(100)A\u00A7[Game.Fire]");
    const auto& quads = Overlay();
    // three glyphs of the test font, then the nine of "Game.Fire" in the
    // default font (its one glyph G stands in for the characters it lacks)
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_EQ(quads[0].color, kRed.ToRGBA());
    EXPECT_EQ(quads[1].color, kGreen.ToRGBA());
    EXPECT_EQ(quads[2].color, kGreen.ToRGBA());
    // spacing of 8 after each plain glyph; the substituted ones are placed
    // at their offsets and advance by 10 without spacing
    EXPECT_EQ(quads[2].x1, 8.0f + 8.0f + 4.0f + 8.0f);
    size_t fromDefault = 0;
    for (const kit::Quad2D& q : quads)
        fromDefault += q.texture == "base:Fonts/default.dds";
    EXPECT_EQ(fromDefault, 9u);
    const float start = 8.0f + 8.0f + 4.0f + 8.0f + 8.0f + 8.0f;
    float first = 1e9f;
    float last = 0.0f;
    for (const kit::Quad2D& q : quads)
    {
        if (q.texture != "base:Fonts/default.dds")
            continue;
        first = std::min(first, q.x1);
        last = std::max(last, q.x1);
        EXPECT_EQ(q.y1, 2.0f);
    }
    EXPECT_EQ(first, start + 1.0f);
    EXPECT_EQ(last, start + 1.0f + 8 * 10.0f);
    EXPECT_EQ(LastWidth(), start + 9 * 10.0f);

    // the palette starts transparent black and can be cleared again
    EXPECT_EQ(Texts().GetColor(3)->ToRGBA(), kRed.ToRGBA());
    EXPECT_EQ(Texts().GetColor(-1)->ToRGBA(), kGreen.ToRGBA());
    EXPECT_EQ(Texts().GetColor(4)->ToRGBA(), 0u);
    Texts().ClearPalette();
    EXPECT_EQ(Texts().GetColor(3)->ToRGBA(), 0u);
}

TEST_F(TextManagerTest, TextLayersSortWithTheBitmaps)
{
    AddPicture("base:gui/panel.dds", 100, 100);
    ManagedBitmap* panel = Bitmaps().LoadBitmap(BLWString(u"base:gui/panel"), 1, 2);
    ASSERT_NE(panel, nullptr);
    panel->SetLayer(5);
    panel->SetVisible(true);
    struct Case
    {
        int32_t layer;
        bool textOnTop;
    };
    for (const Case c : {Case{2, true}, Case{9, false}})
    {
        Draw(u"A", 0.0f, 0.0f, c.layer);
        const auto& quads = Overlay();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[c.textOnTop ? 1 : 0].texture, "base:Fonts/T.dds") << c.layer;
    }
}

TEST_F(TextManagerTest, TextStaysWhileDrawnEachFrameAndGoesWhenAFrameSkipsIt)
{
    const std::vector<size_t> expected = {2, 2, 0, 1};
    const std::vector<std::u16string> texts = {u"AB", u"AB", u"", u"A"};
    for (size_t frame = 0; frame < texts.size(); ++frame)
    {
        if (!texts[frame].empty())
            Draw(texts[frame]);
        EXPECT_EQ(Overlay().size(), expected[frame]) << frame;
    }
    // the flush without text also recycles: one page set in the pool
    BitmapFont* font = Texts().GetCurrentFont();
    EXPECT_EQ(font->GetActivePageSetCount() + font->GetPooledPageSetCount(), 1);
}

TEST_F(TextManagerTest, ClippedGlyphsShrinkTheirSourceInProportion)
{
    struct Case
    {
        float height;
        float clipX;
        float x1, x2;
        float u1, u2;
    };
    const Case cases[] = {
        // A is 8 texels wide: drawn 8 wide, 4 cut; drawn 16 wide, 4 cut
        {16.0f, 4.0f, 4.0f, 8.0f, 4.5f / 64, 8.5f / 64},
        {32.0f, 4.0f, 4.0f, 16.0f, 2.5f / 64, 8.5f / 64},
        // the clip origin is floored
        {16.0f, 4.7f, 4.0f, 8.0f, 4.5f / 64, 8.5f / 64},
    };
    for (const Case& c : cases)
    {
        Texts().SetTextHeight(c.height);
        Draw(u"A", 0.0f, 0.0f, 1, 0.0f, c.clipX, 0.0f, 100.0f, 100.0f);
        const auto& quads = Overlay();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].x1, c.x1);
        EXPECT_EQ(quads[0].x2, c.x2);
        EXPECT_FLOAT_EQ(quads[0].u1, c.u1);
        EXPECT_FLOAT_EQ(quads[0].u2, c.u2);
    }
    // a glyph wholly outside adds nothing
    Draw(u"A", 0.0f, 0.0f, 1, 0.0f, 50.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_TRUE(Overlay().empty());
}

TEST_F(TextManagerTest, LayoutUnitsBecomePixelsOnlyWhereGlyphsLand)
{
    // layout at 16 units high; the screen takes 2 pixels a unit across and
    // 1.5 down
    Texts().SetTextHeight(16.0f);
    const float unscaled = Texts().GetTextWidth(BLWString(u"AB"));
    Texts().SetLayoutScale(2.0f, 1.5f);
    EXPECT_EQ(Texts().GetTextWidth(BLWString(u"AB")), unscaled);
    EXPECT_EQ(Texts().GetTextHeight(), 16.0f);

    // clipped at 4 units from the left: half of A's 8 units stay
    Draw(u"A", 10.0f, 4.0f, 1, 0.0f, 14.0f, 0.0f, 100.0f, 100.0f);
    const auto& quads = Overlay();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].x1, 28.0f);
    EXPECT_EQ(quads[0].x2, 36.0f);
    EXPECT_EQ(quads[0].y1, 6.0f);
    EXPECT_EQ(quads[0].y2, 30.0f);
    EXPECT_EQ(LastWidth(), 8.0f);

    // a scale of 0 or less is no scale
    Texts().SetLayoutScale(0.0f, -1.0f);
    EXPECT_EQ(Texts().GetLayoutScaleX(), 1.0f);
    EXPECT_EQ(Texts().GetLayoutScaleY(), 1.0f);
}

TEST_F(TextManagerTest, LinesOutsideTheClipQueueNothingAndMeasureNothing)
{
    Texts().SetLineSpacing(50.0f);
    // the second line starts at 24 and the clip ends at 20
    Draw(u"AB\nA", 0.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f);
    EXPECT_EQ(LastWidth(), 0.0f);
    EXPECT_EQ(Overlay().size(), 2u);
    // ends included: a clip ending at 24 touches the second line, which is
    // measured, though its glyph is cut away whole
    Draw(u"AB\nA", 0.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f, 100.0f, 24.0f);
    EXPECT_EQ(LastWidth(), 8.0f);
    EXPECT_EQ(Overlay().size(), 2u);
    // a clip ending at 30 keeps the top 6 rows of it
    Draw(u"AB\nA", 0.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f, 100.0f, 30.0f);
    const auto& quads = Overlay();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].y1, 24.0f);
    EXPECT_EQ(quads[2].y2, 30.0f);
    EXPECT_FLOAT_EQ(quads[2].v2, 6.5f / 64);
}

TEST_F(TextManagerTest, RotatedTextMovesGlyphPositionsOnly)
{
    Draw(u"AB", 100.0f, 100.0f, 1, 90.0f);
    const auto& quads = Overlay();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].x1, 100.0f);
    EXPECT_EQ(quads[0].y1, 100.0f);
    // B's corner (108, 100) turns counter-clockwise to (100, 92); the quad
    // stays upright
    EXPECT_EQ(quads[1].x1, 100.0f);
    EXPECT_EQ(quads[1].y1, 92.0f);
    EXPECT_EQ(quads[1].x2 - quads[1].x1, 4.0f);
    EXPECT_EQ(quads[1].y2 - quads[1].y1, 16.0f);
}

TEST_F(TextManagerTest, HitRegionsFrontmostOldestAndSwitchedOff)
{
    Draw(u"\u00A7{a}AAAA", 0.0f, 0.0f, 4);
    Draw(u"\u00A7{b}AAAA", 10.0f, 0.0f, 2);
    Draw(u"\u00A7{c}AAAA", 10.0f, 0.0f, 2);
    Draw(u"\u00A7^t^A", 0.0f, 0.0f, 0);
    ASSERT_EQ(Texts().GetRegionCount(), 13);
    struct Case
    {
        float x, y;
        int32_t kind;
        const char16_t* name;
    };
    const Case cases[] = {
        {12.0f, 5.0f, 0, u"b"},    {5.0f, 5.0f, 0, u"a"}, {8.0f, 16.0f, 0, u"a"},
        {45.0f, 5.0f, 0, nullptr}, {3.0f, 3.0f, 1, u"t"}, {12.0f, 5.0f, 1, nullptr},
        {5.0f, 17.0f, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        const char16_t* found = Texts().FindRegion(c.x, c.y, c.kind);
        if (c.name == nullptr)
            EXPECT_EQ(found, nullptr) << c.x;
        else
            EXPECT_EQ(found != nullptr ? std::u16string(found) : u"-", std::u16string(c.name)) << c.x;
    }
    Texts().ClearRegions();
    Texts().DisableRegions();
    Draw(u"\u00A7{a}A");
    EXPECT_EQ(Texts().GetRegionCount(), 0);
    Texts().EnableRegions();
    // the region's position is the unrounded one
    Texts().DisablePixelSnap();
    Draw(u"\u00A7{a}A", 0.25f, 0.0f);
    ASSERT_EQ(Texts().GetRegionCount(), 1);
    EXPECT_EQ(Texts().GetRegion(0).x, 0.25f);
    EXPECT_EQ(Overlay()[0].x1, 0.0f);
}

TEST_F(TextManagerTest, PrintfFormsAreCutAndPlainFormsKeepPercentSigns)
{
    const std::string many(2000, 'A');
    Texts().DrawTextAt(0.0f, 0.0f, 1, "%s", many.c_str());
    EXPECT_EQ(LastWidth(), 1023.0f * 8.0f);
    EXPECT_EQ(Texts().GetTextWidth(u"%s%d", u"AB", 7), 8.0f + 4.0f + 2.0f);
    // '%' has no glyph: measured as the code-0 glyph
    EXPECT_EQ(Texts().GetTextWidth(BLString("A%sA")), 8.0f + 2.0f + 2.0f + 8.0f);
    Texts().DrawTextAt(0.0f, 0.0f, 1, BLString("B%d"));
    EXPECT_EQ(LastWidth(), 4.0f + 2.0f + 2.0f);
    Texts().DrawTextAt(0.0f, 0.0f, 1, BLWString(u"%s"));
    EXPECT_EQ(LastWidth(), 4.0f);

    // nothing without a font or with an empty text
    Texts().SetCurrentFont(nullptr);
    EXPECT_EQ(Texts().GetTextWidth(BLWString(u"AB")), 0.0f);
    Texts().DrawTextAt(0.0f, 0.0f, 1, BLWString(u"AB"));
    EXPECT_EQ(LastWidth(), 4.0f);
}

TEST_F(TextManagerTest, GlyphsOfMissingPagesAdvanceWithoutDrawing)
{
    // a one-file ".fnt" font whose second glyph names page 1
    AddText("base:Fonts/Pg.fnt", "<font><common lineHeight=\"10\"/><chars>"
                                 "<char id=\"65\" width=\"5\" height=\"10\" xadvance=\"0\"/>"
                                 "<char id=\"66\" width=\"5\" height=\"10\" xadvance=\"0\" page=\"1\"/>"
                                 "</chars></font>");
    AddPicture("base:Fonts/Pg.dds", 16, 16);
    Texts().SetFont(BLWString(u"base:Fonts/Pg"));
    Draw(u"BA");
    EXPECT_EQ(LastWidth(), 12.0f);
    const auto& quads = Overlay();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].x1, 6.0f);

    // a font whose page texture is missing draws nothing and measures as usual
    std::vector<uint8_t> def;
    AppendDefGlyph(def, 'A', 0, 0, 8, 16);
    AddFile("base:Fonts/NoPage.def", def);
    Texts().SetFont(BLWString(u"base:Fonts/NoPage"));
    Draw(u"AA");
    EXPECT_EQ(LastWidth(), 16.0f);
    EXPECT_TRUE(Overlay().empty());
}

TEST_F(TextManagerTest, FontsAreCachedWithoutRegardToCaseAndUnloaded)
{
    vxtest::ConsoleCapture console;
    BitmapFont* font = Texts().GetFont(BLWString(u"BASE:FONTS/t"));
    EXPECT_EQ(font, Texts().GetCurrentFont());
    EXPECT_EQ(Texts().GetFontCount(), 1);
    BitmapFont* defaults = Texts().GetDefaultFont();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(Texts().GetDefaultFont(), defaults);
    EXPECT_EQ(Texts().GetFontCount(), 2);
    Texts().UnloadFonts();
    EXPECT_EQ(Texts().GetFontCount(), 0);
    EXPECT_EQ(Texts().GetCurrentFont(), nullptr);
    EXPECT_TRUE(console.Lines().empty());
}

} // namespace
