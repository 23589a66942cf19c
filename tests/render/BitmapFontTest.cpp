/*
 * Checks bitmap fonts from the files on disk to the pages that are drawn. The first tests write
 * small ".def" and ".fnt" files into the fixture's file store, build a font from them and compare
 * its glyphs, advances and line height. The page set tests then follow a font through a frame:
 * sets are taken per layer, filled with quads, submitted, and recycled into a pool for the next
 * frame. The last tests load the sample fonts and measure their glyphs. Console output is
 * captured, so a test can demand a certain message or none.
 */
#include "RenderTestFiles.h"

#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleCapture.h"
#include "render/BitmapFont.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using rendertest::AppendDefGlyph;
using rendertest::Narrow;
using rendertest::RenderFiles;

// Adds to the render fixture a writer for ".def" files and a console capture.
class BitmapFontTest : public RenderFiles
{
protected:
    // Each glyph is its code followed by the left, top, right and bottom edges, not a width and
    // height: {0, 1, 1, 5, 9} is code 0, 4 wide and 8 high. The code travels as int16_t to fit the
    // array and is cast back to unsigned.
    void AddDef(const std::string& name, std::initializer_list<std::array<int16_t, 5>> glyphs)
    {
        std::vector<uint8_t> bytes;
        for (const auto& g : glyphs)
            AppendDefGlyph(bytes, static_cast<uint16_t>(g[0]), g[1], g[2], g[3], g[4]);
        AddFile(name, bytes);
    }

    vxtest::ConsoleCapture mConsole;
};

TEST_F(BitmapFontTest, CountFontFilesByTheFourRules)
{
    struct Case
    {
        std::vector<std::string> files;
        int32_t count;
    };
    // Numbered files count from 0 up to the first gap: F0, F1 and F3 give 2, while F1 and F2
    // without an F0 give 0.
    const Case cases[] = {
        {{"F.def", "F0.def"}, 1},
        {{"F0.def", "F1.def", "F3.def"}, 2},
        {{"F0.def"}, 1},
        {{"F.fnt"}, 1},
        {{"F0.fnt", "F1.fnt", "F2.fnt"}, 3},
        // the ".def" rules come first
        {{"F0.def", "F.fnt"}, 1},
        {{"F1.def", "F2.def"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        // The cases share one fixture, so files left from the case before would be counted too.
        mFiles.clear();
        // The files are empty, as counting depends on which names exist and not on what is in
        // them.
        for (const std::string& file : c.files)
            AddFile("base:Fonts/" + file, {});
        EXPECT_EQ(CountFontFiles(BLWString(u"base:Fonts/F")), c.count) << c.files.size();
    }
}

TEST_F(BitmapFontTest, DefRecordsAreReadWhileWhole)
{
    std::vector<uint8_t> bytes;
    AppendDefGlyph(bytes, 'A', 0, 0, 8, 16);
    AppendDefGlyph(bytes, ' ', 8, 0, 12, 20);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    // Two records of ten bytes and a tail of five, which is too short for a third. The tail must
    // be dropped without a glyph and, as the end of the test checks, without a console message.
    ASSERT_EQ(bytes.size(), 25u);
    AddFile("base:Fonts/F.def", bytes);
    BitmapFont font(BLWString(u"base:Fonts/F"));
    EXPECT_EQ(font.GetFileCount(), 1);
    EXPECT_EQ(font.GetGlyphCount(), 2);
    const FontGlyph& a = font.GetGlyph('A');
    EXPECT_EQ(a.width, 8.0f);
    EXPECT_EQ(a.height, 16.0f);
    EXPECT_EQ(a.advance, 8.0f);
    EXPECT_FALSE(a.fromXml);
    // The line height is that of the tallest glyph, here the space with 20, not the 16 of 'A'.
    EXPECT_EQ(font.GetLineHeight(), 20.0f);
    // The space runs from 8 to 12, so it advances by 4.
    EXPECT_EQ(font.GetSpaceAdvance(), 4.0f);
    // ".def" glyphs scale to the text height
    EXPECT_EQ(font.GetAdvance('A', false, 32.0f), 16.0f);
    EXPECT_EQ(font.GetName(), BLWString(u"base:Fonts/F"));
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(BitmapFontTest, LookUpFallsBackToCodeZeroTheRootAndTheZeroGlyph)
{
    AddDef("base:Fonts/Z.def", {{{0, 1, 1, 5, 9}}, {{'A', 0, 0, 8, 16}}});
    BitmapFont withZero(BLWString(u"base:Fonts/Z"));
    // 'Q' is not in the file, so the glyph of code 0 answers, with a width of 5 - 1 = 4.
    EXPECT_EQ(withZero.GetGlyph('Q').width, 4.0f);

    AddDef("base:Fonts/R.def", {{{'A', 0, 0, 8, 16}}, {{'B', 0, 0, 6, 16}}, {{'C', 0, 0, 2, 16}}});
    BitmapFont noZero(BLWString(u"base:Fonts/R"));
    const float width = noZero.GetGlyph('Q').width;
    // Without a code 0 the look-up ends at the root of the glyph tree. Which glyph sits there
    // depends on how the tree was built, so any of the three widths is accepted.
    EXPECT_TRUE(width == 8.0f || width == 6.0f || width == 2.0f) << width;

    // No file matches this name. The font can still be built and used, and answers with zeros.
    BitmapFont none(BLWString(u"base:Fonts/none"));
    EXPECT_EQ(none.GetFileCount(), 0);
    EXPECT_EQ(none.GetGlyph('A').width, 0.0f);
    EXPECT_EQ(none.GetLineHeight(), 0.0f);
    EXPECT_EQ(none.GetSpaceAdvance(), 0.0f);
}

TEST_F(BitmapFontTest, NumberedFilesTheFirstDefinitionWinsAndGapsEndTheList)
{
    AddDef("base:Fonts/N0.def", {{{'A', 0, 0, 8, 16}}});
    AddDef("base:Fonts/N1.def", {{{'A', 0, 0, 3, 30}}, {{'B', 0, 0, 5, 10}}});
    AddDef("base:Fonts/N3.def", {{{'C', 0, 0, 7, 40}}});
    BitmapFont font(BLWString(u"base:Fonts/N"));
    // N0 and N1 count; the missing N2 ends the list, so N3 is never opened, as the read count
    // below confirms.
    EXPECT_EQ(font.GetFileCount(), 2);
    EXPECT_EQ(font.GetGlyph('A').width, 8.0f);
    // A glyph's page is the index of the file it came from.
    EXPECT_EQ(font.GetGlyph('B').page, 1);
    // The second 'A' is dropped, which leaves the 'A' of N0 and the 'B' of N1.
    EXPECT_EQ(font.GetGlyphCount(), 2);
    EXPECT_EQ(ReadsOf("base:Fonts/N3.def"), 0);
    // every glyph read raises the line height, also one that was not kept
    EXPECT_EQ(font.GetLineHeight(), 30.0f);
}

TEST_F(BitmapFontTest, FntGlyphsAdvanceBySixMoreThanXAdvance)
{
    AddText("base:Fonts/X.fnt",
            "<font><common lineHeight=\"18\"/><chars count=\"4\">"
            "<char id=\"65\" x=\"1\" y=\"2\" width=\"7\" height=\"12\" xoffset=\"1\" "
            "yoffset=\"3\" xadvance=\"10\" page=\"0\"/>"
            "<char x=\"9\" width=\"99\" height=\"99\"/>"
            "<char id=\"32\" xadvance=\"2\"/>"
            "<char id=\"12288\" width=\"1\" height=\"25\" xadvance=\"14\"/>"
            "</chars><kernings><kerning first=\"65\" second=\"65\" amount=\"-4\"/></kernings>"
            "</font>");
    AddDef("base:Fonts/X.def", {{{'A', 0, 0, 50, 50}}});
    BitmapFont font(BLWString(u"base:Fonts/X"));
    const FontGlyph& a = font.GetGlyph('A');
    EXPECT_TRUE(a.fromXml);
    // The file's xadvance of 10 plus 6.
    EXPECT_EQ(a.advance, 16.0f);
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.yOffset, 3.0f);
    // The text height of 99 has no effect: glyphs from a ".fnt" keep their advance, unlike the
    // scaled ".def" ones.
    EXPECT_EQ(font.GetAdvance('A', false, 99.0f), 16.0f);
    // the element without an id is skipped; the ideographic space sets the
    // space advance after the plain one
    EXPECT_EQ(font.GetGlyphCount(), 3);
    // The ideographic space, code 12288, gives 14 + 6 = 20 and replaces the 2 + 6 = 8 of the plain
    // space.
    EXPECT_EQ(font.GetSpaceAdvance(), 20.0f);
    // The tallest glyph, at 25, raises the line height above the 18 given in the "common" element.
    EXPECT_EQ(font.GetLineHeight(), 25.0f);
    // the ".def" beside it only made the font count one file
    EXPECT_EQ(a.width, 7.0f);

    // a ".fnt" without "chars" counts as not loaded: the ".def" is read
    AddText("base:Fonts/Y.fnt", "<font><common lineHeight=\"18\"/></font>");
    AddDef("base:Fonts/Y.def", {{{'A', 0, 0, 50, 60}}});
    BitmapFont fallback(BLWString(u"base:Fonts/Y"));
    EXPECT_FALSE(fallback.GetGlyph('A').fromXml);
    EXPECT_EQ(fallback.GetGlyph('A').width, 50.0f);
}

TEST_F(BitmapFontTest, AMissingFileIsReportedAndTheNextOneRead)
{
    // An empty "chars" element still counts as loaded, so this file causes no message. Only M1,
    // which does not parse and has no ".def" beside it, is reported.
    AddText("base:Fonts/M0.fnt", "<font><chars/></font>");
    AddText("base:Fonts/M1.fnt", "not a font");
    AddText("base:Fonts/M2.fnt", "<font><chars><char id=\"66\" width=\"3\" height=\"4\"/></chars></font>");
    BitmapFont font(BLWString(u"base:Fonts/M"));
    EXPECT_EQ(font.GetFileCount(), 3);
    EXPECT_TRUE(mConsole.Has("?Could not open font 'base:Fonts/M1.def' or 'base:Fonts/M1.fnt'"));
    EXPECT_EQ(mConsole.CountStartingWith('?'), 1u);
    // Code 66 is 'B'. Finding it shows that reading went on to M2 after M1 failed.
    EXPECT_EQ(font.GetGlyph('B').width, 3.0f);
}

TEST_F(BitmapFontTest, ZeroHeightDefGlyphsAdvanceByNothing)
{
    // The advance is scaled by text height over glyph height, so a height of zero has no usable
    // scale. 'B' has its bottom above its top, 1 - 5 = -4, and must also advance by nothing rather
    // than backwards.
    AddDef("base:Fonts/H.def", {{{'A', 0, 0, 8, 0}}, {{'B', 0, 5, 8, 1}}});
    BitmapFont font(BLWString(u"base:Fonts/H"));
    EXPECT_EQ(font.GetAdvance('A', false, 16.0f), 0.0f);
    EXPECT_EQ(font.GetAdvance('B', false, 16.0f), 0.0f);
}

// ---- Page sets

class FontPageSetTest : public BitmapFontTest
{
protected:
    // The base set-up runs first, because the files are added to what it prepares. Two numbered
    // files make a font of two pages, each with a texture of the same name.
    void SetUp() override
    {
        BitmapFontTest::SetUp();
        AddDef("base:Fonts/P0.def", {{{'A', 0, 0, 8, 16}}});
        AddDef("base:Fonts/P1.def", {{{'B', 0, 0, 8, 16}}});
        AddPicture("base:Fonts/P0.dds", 64, 64);
        AddPicture("base:Fonts/P1.dds", 64, 64);
    }
};

TEST_F(FontPageSetTest, LayersGetTheirOwnPageSetsAndReuseThemFromThePool)
{
    BitmapFont* font = Texts().FindOrLoadFont(BLWString(u"base:fonts/p"));
    // Names are matched without regard to case, so this finds the font that is already loaded
    // instead of making a second one.
    EXPECT_EQ(Texts().FindOrLoadFont(BLWString(u"BASE:Fonts/P")), font);
    FontPageSet* three = font->GetPageSet(3);
    FontPageSet* seven = font->GetPageSet(7);
    ASSERT_NE(three, seven);
    // Asking again for a layer within the same frame returns the same set.
    EXPECT_EQ(font->GetPageSet(3), three);
    ASSERT_EQ(three->pages.size(), 2u);
    ASSERT_NE(three->pages[1].bitmap, nullptr);
    EXPECT_EQ(three->pages[1].bitmap->GetLayer(), 3);
    EXPECT_TRUE(three->pages[1].bitmap->GetRenderFlag());
    // Page names are built from the spelling the font was first loaded with, here the lower-case
    // one.
    EXPECT_EQ(Narrow(three->pages[1].bitmap->GetName()), "base:fonts/p1.dds");
    // Two layers with two pages each.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 4);

    // next frame: both come back from the pool, oldest first
    font->RecyclePageSets();
    EXPECT_EQ(font->GetPooledPageSetCount(), 2);
    // The set made for layer 3 is the oldest in the pool, so the first request gets it, whichever
    // layer asks. Its bitmaps must then move to layer 7.
    EXPECT_EQ(font->GetPageSet(7), three);
    EXPECT_EQ(three->pages[0].bitmap->GetLayer(), 7);
    EXPECT_EQ(font->GetPageSet(3), seven);
    // Reuse creates no further bitmaps. A rising count here would mean that sets pile up frame by
    // frame.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 4);
}

TEST_F(FontPageSetTest, SubmissionShowsPagesWithGlyphsAndRecyclingEmptiesTheOtherBuffer)
{
    BitmapFont* font = Texts().FindOrLoadFont(BLWString(u"base:Fonts/P"));
    FontPageSet* set = font->GetPageSet(1);
    FontPage& first = set->pages[0];
    // One quad more than a single growth step holds, so the buffer has to grow a second time.
    for (int32_t i = 0; i < FontPage::kGrowStep + 1; ++i)
    {
        GlyphQuad& quad = first.Append();
        quad.destWidth = quad.destHeight = 1.0f;
    }
    EXPECT_EQ(first.GetCount(), FontPage::kGrowStep + 1);
    // The buffer's size is its capacity, two steps, and differs from the number of quads in use,
    // which GetCount gives.
    EXPECT_EQ(first.buffers[0].size(), static_cast<size_t>(2 * FontPage::kGrowStep));
    font->SubmitPageSets();
    EXPECT_TRUE(first.bitmap->IsVisible());
    EXPECT_EQ(first.bitmap->GetQueuedQuadCount(), FontPage::kGrowStep + 1);
    // Nothing was added to the second page, so submitting hides it.
    EXPECT_FALSE(set->pages[1].bitmap->IsVisible());

    font->RecyclePageSets();
    // Recycling switches to the other of the page's buffers and empties that one.
    EXPECT_EQ(first.current, 1);
    EXPECT_EQ(first.GetCount(), 0);
    // the pooled set is submitted too: its current buffer is empty now
    font->SubmitPageSets();
    // Without this, text from the last frame would stay on screen after its set went back to the
    // pool.
    EXPECT_FALSE(first.bitmap->IsVisible());
}

TEST_F(FontPageSetTest, ConsoleCommandsPrecacheAndReleasePooledPages)
{
    // Wrong arguments make the commands return false and print their usage line: an empty name,
    // two words, or an argument where none is taken.
    EXPECT_FALSE(PrecacheFontCommand(BLString("")));
    EXPECT_FALSE(PrecacheFontCommand(BLString("a b")));
    EXPECT_FALSE(UncacheFontsCommand(BLString("x")));
    EXPECT_TRUE(mConsole.Has("?Usage: PrecacheFont [FontName]"));
    EXPECT_TRUE(mConsole.Has("?Usage: UncacheFonts"));

    // a font named like its page texture keeps that texture resident
    AddDef("base:Fonts/S.def", {{{'A', 0, 0, 8, 16}}});
    // A font with one unnumbered file uses a texture without a number as well, so font and page
    // share the name that is precached.
    AddPicture("base:Fonts/S.dds", 32, 32);
    EXPECT_TRUE(PrecacheFontCommand(BLString("base:Fonts/S")));
    // Precaching also makes the font the current one, which is how the test gets hold of it.
    BitmapFont* font = Texts().GetCurrentFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsPrecached());
    EXPECT_EQ(Bitmaps().GetPrecachedCount(), 1);

    font->GetPageSet(1);
    font->GetPageSet(2);
    font->RecyclePageSets();
    font->GetPageSet(1);
    // Two sets were made and recycled and one was taken back, so one is active and one pooled,
    // each with a single bitmap.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 2);
    EXPECT_TRUE(UncacheFontsCommand(BLString("")));
    EXPECT_FALSE(font->IsPrecached());
    EXPECT_EQ(font->GetPooledPageSetCount(), 0);
    EXPECT_EQ(font->GetActivePageSetCount(), 1);
    // Only the pooled set's bitmap is released; the set in use keeps its own.
    EXPECT_EQ(Bitmaps().GetBitmapCount(), 1);
    // only a precached font gives its pool back
    font->RecyclePageSets();
    // The first call already cleared the precached mark, so this one succeeds but leaves the
    // recycled set in the pool.
    EXPECT_TRUE(UncacheFontsCommand(BLString("")));
    EXPECT_EQ(font->GetPooledPageSetCount(), 1);
}

} // namespace

namespace
{

// The fonts of data/, read as the program finds them below "base:".
class SampleFontTest : public rendertest::RenderFiles
{
protected:
    // The sample fonts go in after the base set-up, which prepares the file store they are added
    // to.
    void SetUp() override
    {
        RenderFiles::SetUp();
        AddSampleFonts();
    }
    vxtest::ConsoleCapture mConsole;
};

TEST_F(SampleFontTest, EverySampleFontHasItsPrintableGlyphsOnItsPage)
{
    struct Case
    {
        const char16_t* name;
        bool fromXml;
    };
    for (const Case& c : {Case{u"base:Fonts/default", true}, Case{u"base:Fonts/small", true},
                          Case{u"base:Fonts/cells", false}})
    {
        BitmapFont* font = Texts().FindOrLoadFont(BLWString(c.name));
        EXPECT_EQ(font->GetFileCount(), 1);
        EXPECT_GT(font->GetLineHeight(), 8.0f);
        EXPECT_GT(font->GetSpaceAdvance(), 0.0f);
        FontPageSet* set = font->GetPageSet(1);
        // Fatal, because the lines below index the first page and use its bitmap.
        ASSERT_EQ(set->pages.size(), 1u);
        ASSERT_NE(set->pages[0].bitmap, nullptr) << rendertest::Narrow(BLWString(c.name));
        float pageWidth = 0.0f;
        float pageHeight = 0.0f;
        set->pages[0].bitmap->GetTextureSize(pageWidth, pageHeight);
        // Codes 33 to 126 are the printable ASCII characters without the space, which has no ink
        // to measure.
        for (uint16_t code = 33; code < 127; ++code)
        {
            const FontGlyph& glyph = font->GetGlyph(code);
            EXPECT_EQ(glyph.fromXml, c.fromXml);
            EXPECT_GT(glyph.width, 0.0f) << code;
            EXPECT_GT(glyph.height, 0.0f) << code;
            // The glyph's rectangle must end inside the texture, or drawing it would sample beyond
            // the page's edge.
            EXPECT_LE(glyph.x + glyph.width, pageWidth) << code;
            EXPECT_LE(glyph.y + glyph.height, pageHeight) << code;
            EXPECT_EQ(glyph.page, 0);
            EXPECT_GT(font->GetAdvance(code, false, font->GetLineHeight()), 0.0f) << code;
        }
        // the markup's section sign and the Latin-1 letters are there too
        EXPECT_GT(font->GetGlyph(0xA7).height, 0.0f);
        EXPECT_GT(font->GetGlyph(0xE9).height, 0.0f);
    }
    EXPECT_TRUE(mConsole.Lines().empty());
}

// The tooltip's text is drawn at -60 % char spacing at its font's line
// height: in its own font with the widened cells a letter's ink runs into
// the next one's only in a few pairs where the plain 10-pixel font's do at
// no spacing too (such as "Tj"), while at the tooltip's spacing nearly all
// of the plain font's letters run into each other (which is why the tooltip
// does not use it).
TEST_F(SampleFontTest, TheTooltipsFontKeepsItsLettersApartAtItsSpacing)
{
    constexpr float kTooltipSpacing = -60.0f;
    // Tries each of the 62 * 62 = 3844 ordered pairs and returns those whose ink overlaps, written
    // as two letters and a space, so three characters a pair.
    const auto overlaps = [&](const char16_t* name, float spacingPercent)
    {
        BitmapFont* font = Texts().FindOrLoadFont(BLWString(name));
        Texts().SetCurrentFont(font);
        Texts().SetTextHeight(font->GetLineHeight());
        Texts().SetCharSpacing(spacingPercent);
        // Read after the font, height and spacing are set, so the pixel value belongs to this
        // font. These settings are shared, and each call of the lambda overwrites them.
        const float spacing = Texts().GetCharSpacingPixels();
        std::string pairs;
        const std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (const char16_t left : letters)
        {
            const FontGlyph& a = font->GetGlyph(left);
            for (const char16_t right : letters)
            {
                const FontGlyph& b = font->GetGlyph(right);
                const float step = font->GetAdvance(left, false, font->GetLineHeight()) + spacing;
                // Compares the right end of the left letter's ink with the left start of the next
                // one's. With an offset of 1, a width of 9 and a step of 9, ink ends at 10 and
                // runs into a letter that starts at 9 + 0.
                if (a.xOffset + a.width > step + b.xOffset)
                    pairs += static_cast<char>(left), pairs += static_cast<char>(right), pairs += ' ';
            }
        }
        return pairs;
    };
    const std::string plain = overlaps(u"base:Fonts/arial_10", 0.0f);
    const std::string tooltip = overlaps(u"base:Fonts/tooltip_10", kTooltipSpacing);
    // Walks the list a pair at a time. The space is part of the text searched for, so a match
    // can't straddle two pairs in the plain font's list.
    for (size_t at = 0; at + 2 < tooltip.size(); at += 3)
        EXPECT_NE(plain.find(tooltip.substr(at, 3)), std::string::npos) << tooltip.substr(at, 2);
    // Fewer than 16 pairs may touch at the tooltip's spacing. The plain font must exceed 62 * 50 =
    // 3100 of the 3844 pairs at that same spacing.
    EXPECT_LT(tooltip.size(), 3u * 16u) << tooltip;
    // (the plain font at that spacing: nearly every pair)
    EXPECT_GT(overlaps(u"base:Fonts/arial_10", kTooltipSpacing).size(), 3u * 62u * 50u);
    // the same height and line as the plain font
    EXPECT_EQ(Texts().FindOrLoadFont(BLWString(u"base:Fonts/tooltip_10"))->GetLineHeight(),
              Texts().FindOrLoadFont(BLWString(u"base:Fonts/arial_10"))->GetLineHeight());
    EXPECT_TRUE(mConsole.Lines().empty());
}

} // namespace
