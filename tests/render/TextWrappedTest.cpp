#include "RenderTestFiles.h"

#include "platform/kit/KitRenderer.h"
#include "render/TextManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using rendertest::AppendDefGlyph;
using rendertest::RenderFiles;

// The test font "base:Fonts/W" (".def"): a, b, c and space 8 x 16, W 40 x 16,
// code 0 2 x 16; line height 16. At text height 16 the advances are the
// widths.
class TextWrappedTest : public RenderFiles
{
protected:
    void SetUp() override
    {
        RenderFiles::SetUp();
        std::vector<uint8_t> def;
        AppendDefGlyph(def, 'a', 0, 0, 8, 16);
        AppendDefGlyph(def, 'b', 8, 0, 16, 16);
        AppendDefGlyph(def, 'c', 16, 0, 24, 16);
        AppendDefGlyph(def, ' ', 24, 0, 32, 16);
        AppendDefGlyph(def, 'W', 0, 16, 40, 32);
        AppendDefGlyph(def, 0, 40, 16, 42, 32);
        AddFile("base:Fonts/W.def", def);
        AddPicture("base:Fonts/W.dds", 64, 64);
        AddText("base:Fonts/default.fnt", "<font><common lineHeight=\"10\"/><chars>"
                                          "<char id=\"71\" x=\"0\" y=\"0\" width=\"5\" height=\"10\" "
                                          "xadvance=\"6\"/></chars></font>");
        AddPicture("base:Fonts/default.dds", 32, 32);
        Texts().SetFont(BLWString(u"base:Fonts/W"));
    }

    struct Wrapped
    {
        std::u16string text;
        float height = 0.0f;
        int32_t lines = 0;
    };
    static Wrapped Wrap(const std::u16string& text, float width)
    {
        Wrapped result;
        BLWString out;
        Texts().WrapText(BLWString(text.c_str()), width, out, &result.height, &result.lines);
        result.text = out.GetText();
        return result;
    }
    static int32_t MeasuredLines(const std::u16string& text, float width, float* height = nullptr)
    {
        float total = 0.0f;
        int32_t lines = -7;
        Texts().MeasureWrapped(BLWString(text.c_str()), width, total, lines);
        if (height != nullptr)
            *height = total;
        return lines;
    }
    // The glyph quads of one overlay pass.
    std::vector<kit::Quad2D> Overlay()
    {
        mRenderer.UpdateScreen();
        Texts().Flush();
        Bitmaps().DrawAll(mRenderer);
        return mRenderer.GetCurrentFrame().quads;
    }
    void Draw(const std::u16string& text, float x, float y, float width, float clipWidth = 1024.0f,
              float clipHeight = 768.0f)
    {
        Texts().DrawWrapped(BLWString(text.c_str()), 1, x, y, width, 0.0f, 0.0f, clipWidth, clipHeight, 0.0f);
    }
    // The number of distinct rows the drawn glyphs sit on.
    int32_t DrawnLines(const std::u16string& text, float width)
    {
        Draw(text, 10.0f, 20.0f, width);
        std::set<float> rows;
        for (const kit::Quad2D& quad : Overlay())
            rows.insert(quad.y1);
        return static_cast<int32_t>(rows.size());
    }

    kit::Renderer mRenderer;
};

TEST_F(TextWrappedTest, WrappedTextInsertsLineFeedsWhereTheLayoutBreaks)
{
    struct Case
    {
        const char16_t* text;
        float width;
        const char16_t* wrapped;
        int32_t lines;
    };
    const Case cases[] = {
        // aaa and the space fit, the whole text does not
        {u"aaa bbb", 40.0f, u"aaa \nbbb", 2},
        // a word longer than the width breaks where it reaches the edge
        {u"aaaaaaa", 30.0f, u"aaa\naaa\na", 3},
        // the space reaches the edge: dropped from the layout, kept in the text
        {u"aaa bbb", 30.0f, u"aaa \nbbb", 2},
        // an explicit line feed breaks without an inserted one
        {u"aa\nbb", 100.0f, u"aa\nbb", 2},
        {u"aa\n\nbb", 100.0f, u"aa\n\nbb", 2},
        // markup stays in the text; the colour takes no room
        {u"\u00A7(3)aaa bbb", 40.0f, u"\u00A7(3)aaa \nbbb", 2},
        {u"ab ab ab", 100.0f, u"ab ab ab", 1},
        {u"", 100.0f, u"", 0},
    };
    Texts().SetLineSpacing(50.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(BLWString(c.text).ToNarrow().GetText()) + " in " + std::to_string(c.width));
        const Wrapped wrapped = Wrap(c.text, c.width);
        EXPECT_EQ(wrapped.text, c.wrapped);
        EXPECT_EQ(wrapped.lines, c.lines);
        // no line gap when wrapping into text
        EXPECT_EQ(wrapped.height, 16.0f * static_cast<float>(c.lines));
        EXPECT_EQ(MeasuredLines(c.text, c.width), c.lines);
    }
}

TEST_F(TextWrappedTest, MeasuredHeightCountsLineGapsBetweenLines)
{
    Texts().SetLineSpacing(50.0f);
    float height = 0.0f;
    EXPECT_EQ(MeasuredLines(u"a\nb\nc", 100.0f, &height), 3);
    EXPECT_EQ(height, 3.0f * 24.0f - 8.0f);
    EXPECT_EQ(MeasuredLines(u"", 100.0f, &height), 0);
    EXPECT_EQ(height, -8.0f);
    // a larger text height scales glyphs and gap alike
    Texts().SetTextHeight(32.0f);
    EXPECT_EQ(MeasuredLines(u"aaa bbb", 100.0f, &height), 2);
    EXPECT_EQ(height, 2.0f * 48.0f - 16.0f);
}

TEST_F(TextWrappedTest, LayoutsEndForGlyphsWiderThanTheLineAndEmptyWidths)
{
    struct Case
    {
        const char16_t* text;
        float width;
        const char16_t* wrapped;
    };
    // each glyph that cannot fit an empty line takes one alone
    const Case cases[] = {
        {u"W", 30.0f, u"W"},    {u"WaW", 30.0f, u"W\na\nW"},   {u"aW b", 30.0f, u"a\nW \nb"},
        {u"ab", 0.0f, u"a\nb"}, {u"ab c", -5.0f, u"a\nb \nc"}, {u"a", 8.0f, u"a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(BLWString(c.text).ToNarrow().GetText()) + " in " + std::to_string(c.width));
        const Wrapped wrapped = Wrap(c.text, c.width);
        EXPECT_EQ(wrapped.text, c.wrapped);
        const int32_t lines = wrapped.lines;
        EXPECT_EQ(MeasuredLines(c.text, c.width), lines);
        EXPECT_EQ(DrawnLines(c.text, c.width), lines);
    }
}

TEST_F(TextWrappedTest, DrawnMeasuredAndWrappedLayoutsAgree)
{
    const char16_t* texts[] = {u"aaa bbb ccc", u"abc abc\nabc  abc aaaaaaaaaaaa b", u"a b c a b c a b c",
                               u"W a W"};
    const float widths[] = {20.0f, 33.5f, 41.0f, 64.0f, 1000.0f};
    Texts().SetCharSpacing(25.0f);
    Texts().SetLineSpacing(10.0f);
    for (const char16_t* text : texts)
    {
        for (float width : widths)
        {
            SCOPED_TRACE(std::string(BLWString(text).ToNarrow().GetText()) + " in " + std::to_string(width));
            float height = 0.0f;
            const int32_t measured = MeasuredLines(text, width, &height);
            EXPECT_EQ(DrawnLines(text, width), measured);
            EXPECT_EQ(Wrap(text, width).lines, measured);
            float lastWidth = 0.0f;
            float lastHeight = 0.0f;
            Texts().GetLastExtent(lastWidth, lastHeight);
            EXPECT_EQ(lastWidth, width);
            EXPECT_EQ(lastHeight, height);
        }
    }
}

TEST_F(TextWrappedTest, DrawnGlyphsSitOnTheirLinesWithTheGap)
{
    Texts().SetLineSpacing(50.0f);
    Texts().SetCharSpacing(25.0f);
    // spacing 2 pixels after each glyph: "aaa " is 40 wide, the b's move down
    Draw(u"aaa bbb", 10.0f, 20.0f, 45.0f);
    const std::vector<kit::Quad2D> quads = Overlay();
    ASSERT_EQ(quads.size(), 7u);
    const float xs[] = {10.0f, 20.0f, 30.0f, 40.0f, 10.0f, 20.0f, 30.0f};
    for (size_t i = 0; i < quads.size(); ++i)
    {
        EXPECT_EQ(quads[i].x1, xs[i]) << i;
        EXPECT_EQ(quads[i].y1, i < 4 ? 20.0f : 20.0f + 16.0f + 8.0f) << i;
    }
    // a space at the edge is not drawn
    Draw(u"aaa bbb", 10.0f, 20.0f, 38.0f);
    EXPECT_EQ(Overlay().size(), 6u);
}

TEST_F(TextWrappedTest, ScreenSizedClipAndRegionsOfTheWord)
{
    const kit::VideoConfig& screen = kit::GetRenderer().GetVideoConfig();
    const float right = static_cast<float>(screen.width) - 20.0f;
    // a clip width below -1e11 is the screen's; a literal negative one clips all
    Draw(u"ab", right, 0.0f, 100.0f, -2e11f, -2e11f);
    EXPECT_EQ(Overlay().size(), 2u);
    Draw(u"ab", right, 0.0f, 100.0f, -5.0f, 768.0f);
    EXPECT_EQ(Overlay().size(), 0u);

    // the registry keeps four names a word, the same name in any case once
    Texts().ClearRegions();
    Draw(u"\u00A7{Ab}a\u00A7{aB}a\u00A7{c}a\u00A7{d}a\u00A7{e}a\u00A7{g}a\u00A7{} \u00A7{f}b", 0.0f, 0.0f,
         1000.0f);
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < Texts().GetRegionCount(); ++i)
        names.emplace_back(Texts().GetRegion(i).region.name);
    const std::vector<std::u16string> expected = {u"Ab", u"Ab", u"c", u"d", u"e", u"f"};
    EXPECT_EQ(names, expected);
    Overlay();
}

TEST_F(TextWrappedTest, NothingWithoutAFont)
{
    Texts().SetCurrentFont(nullptr);
    BLWString out(u"kept");
    float height = 5.0f;
    int32_t lines = 5;
    Texts().WrapText(BLWString(u"aaa"), 10.0f, out, &height, &lines);
    Texts().MeasureWrapped(BLWString(u"aaa"), 10.0f, height, lines);
    Draw(u"aaa", 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(out, BLWString(u"kept"));
    EXPECT_EQ(height, 5.0f);
    EXPECT_EQ(lines, 5);
    EXPECT_TRUE(Overlay().empty());
}

} // namespace
