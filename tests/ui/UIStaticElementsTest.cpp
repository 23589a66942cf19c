// Static texts and bitmaps: attributes and their aliases, default sizes,
// the one-line and the line-by-line drawing, the text setters, textures
// kept, replaced and sized, clipping and visibility.

#include "UITestFixture.h"

#include "platform/kit/KitFile.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"
#include "ui/UIBox.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <map>

namespace uitest
{
namespace
{

using Log = std::vector<std::string>;

// Appends one font record of ten bytes: the code and the four edges of the glyph in the texture,
// two bytes each. The glyph's width is right less left, so 'B' from 8 to 12 is 4 wide.
void AppendStaticGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t top, int16_t right,
                       int16_t bottom)
{
    // The values are widened to one type because the list mixes signed and unsigned ones.
    for (const int32_t v : {int32_t(code), int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)})
    {
        // The low byte goes first: 'A', which is 65, becomes 65 and 0. Masking after the widening
        // also keeps the two low bytes of a negative edge as they are.
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

// The font "base:Fonts/T" (A 8 x 16, B 4 x 16, space 8; line height 16)
// and the picture "pic.dds" (64 x 32).
class UIStaticElementsTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Textures cached by an earlier test would be found by name and never reach the reader set
        // below.
        kit::GetTextureManager().Clear();
        std::vector<uint8_t> def;
        AppendStaticGlyph(def, 'A', 0, 0, 8, 16);
        AppendStaticGlyph(def, 'B', 8, 0, 12, 16);
        AppendStaticGlyph(def, ' ', 16, 0, 24, 16);
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        mFiles["pic.dds"] = vxtest::DdsHeader(64, 32);
        // The reader holds a pointer to this fixture, so it must be removed before the fixture
        // goes; TearDown does that. It is set before the managers are created, so it is there for
        // the first font or picture.
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // Names are matched in lower case, so the keys of mFiles must be written in lower
                // case: "base:Fonts/T" finds "base:fonts/t.def", while a key with a capital would
                // never be found.
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                const auto found = mFiles.find(lower);
                // A name that is not in the map counts as a failed read; the tests use
                // "missing.dds" for this.
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
        BitmapManager::Create();
        TextManager::Create();
        // The rectangle starts at 0, 0, so the tests can take an element's coordinates as screen
        // coordinates.
        mScreen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
        // Messages from the set-up are dropped, so a test sees its own.
        mConsole.Forget();
    }
    void TearDown() override
    {
        // The managers go in the reverse order of their creation.
        TextManager::Destroy();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        UITest::TearDown();
    }

    std::unique_ptr<UIStaticText> Text(const std::string& attributes)
    {
        // The attributes are pasted in after the id and the font. A caller can give any others,
        // but leaving out the font needs a load of its own, as the 'nofont' case does.
        return LoadAs<UIStaticText>("<StaticText id='t' font='base:Fonts/T' " + attributes + "/>");
    }
    // The glyph quads of the frame.
    const std::vector<kit::Quad2D>& Overlay()
    {
        // UpdateScreen comes first, so the quads of an earlier call are not counted again. The
        // text is flushed before the bitmaps are drawn, or it would be missing from this frame.
        // The reference returned is into the renderer's frame, so use it before calling again.
        mRenderer.UpdateScreen();
        TextManager::GetInstance()->Flush();
        BitmapManager::GetInstance()->DrawAll(mRenderer);
        return mRenderer.GetCurrentFrame().quads;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    kit::Renderer mRenderer;
    UIRenderState mScreen;
};

TEST_F(UIStaticElementsTest, TextAttributesAliasesAndDefaultSize)
{
    struct Case
    {
        const char* attributes;
        float charSpace, lineSpace;
        uint32_t color;
    };
    // The expected colour is parsed from the same string as the attribute, so the test does not
    // depend on how a colour is packed.
    BLColor red;
    red.FromString(u"FF0000");
    const Case cases[] = {
        {"charSpace='3' lineSpace='4' color='FF0000'", 3.0f, 4.0f, red.ToRGBA()},
        {"charSpaceH='3' charSpaceV='4' textcolor='FF0000'", 3.0f, 4.0f, red.ToRGBA()},
        {"", 0.0f, 0.0f, BLColor().ToRGBA()},
    };
    // The first two rows must give the same result, since they differ only in the names of the
    // attributes. The third gives none of them and shows the defaults.
    for (const Case& c : cases)
    {
        auto text = Text(std::string("width='10' height='10' ") + c.attributes);
        ASSERT_NE(text, nullptr) << c.attributes;
        EXPECT_EQ(text->GetCharSpaceH(), c.charSpace) << c.attributes;
        EXPECT_EQ(text->GetLineSpace(), c.lineSpace) << c.attributes;
        EXPECT_EQ(text->GetTextColor().ToRGBA(), c.color) << c.attributes;
        // No row sets the alignment or the line mode, so these are the defaults: centred, and
        // broken into lines.
        EXPECT_EQ(text->GetTextHAlign(), kUIAlignCenter);
        EXPECT_FALSE(text->IsSingleLine());
    }
    auto aligned = Text("textHAlign='left' textVAlign='bottom' singleLine='true' roundcoordinates='false'");
    ASSERT_NE(aligned, nullptr);
    // Left and top stand for the low end of an axis and right and bottom for the high end, so
    // 'left' reads back as Min and 'bottom' as Max.
    EXPECT_EQ(aligned->GetTextHAlign(), kUIAlignMin);
    EXPECT_EQ(aligned->GetTextVAlign(), kUIAlignMax);
    EXPECT_TRUE(aligned->IsSingleLine());
    EXPECT_FALSE(aligned->IsRounding());

    // without a size: the text's width at its text height (taken as pixels
    // here) and that height
    auto sized = Text("text='AB' textheight='16'");
    ASSERT_NE(sized, nullptr);
    // 'A' is 8 wide and 'B' is 4, which makes 12. The text height of 16 equals the font's line
    // height, so nothing is scaled.
    EXPECT_EQ(sized->GetWidth(), 12.0f);
    EXPECT_EQ(sized->GetHeight(), 16.0f);

    mConsole.Forget();
    // A text without a font is refused outright; it does not fall back to some default font.
    EXPECT_EQ(LoadAs<UIStaticText>("<StaticText id='nofont' text='AB'/>"), nullptr);
    EXPECT_EQ(mConsole.Lines(), (Log{"UIStaticText: No font defined for 'nofont'"}));
}

TEST_F(UIStaticElementsTest, TextIsDrawnAsOneLineOrLineByLine)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        std::vector<float> lineTops; // the y of each line's first glyph
        size_t glyphs;
    };
    // the element is 100 x 64; a line is 16 high
    const Case cases[] = {
        {"fits: one line, centred", "text='AB'", {24.0f}, 2},
        {"fits: one line at the bottom", "text='AB' textVAlign='bottom'", {48.0f}, 2},
        {"backslash-n, top", "text='AB\\nAB' textVAlign='top'", {0.0f, 16.0f}, 4},
        {"backslash-n, centred", "text='AB\\nAB'", {16.0f, 32.0f}, 4},
        {"backslash-n, bottom, line space",
         "text='AB\\nAB' textVAlign='bottom' lineSpace='4'",
         {24.0f, 44.0f},
         4},
        {"broken at the width", "text='AB AB AB' width='20' textVAlign='top'", {0.0f, 16.0f, 32.0f}, 8},
    };
    // One centred line starts at (64 - 16) / 2 = 24, and two at (64 - 32) / 2 = 16. The line space
    // is added after each line, the last one too: two lines of 16 + 4 take 40, so at the bottom
    // they start at 64 - 40 = 24, and the second at 44.
    for (const Case& c : cases)
    {
        // The last row gives a width twice, and its second one, 20, has to win: at 100 the text of
        // 52 would fit on one line. At 20 each "AB" gets a line of its own.
        auto text = Text(std::string("width='100' height='64' ") + c.attributes);
        ASSERT_NE(text, nullptr) << c.name;
        // The result is the next free order number. A text takes one number however many lines it
        // has.
        EXPECT_EQ(text->Draw(mScreen, 5), 6) << c.name;
        const std::vector<kit::Quad2D>& quads = Overlay();
        // Spaces count as glyphs: "AB AB AB" has six letters and two spaces, which gives 8 quads.
        ASSERT_EQ(quads.size(), c.glyphs) << c.name;
        std::vector<float> tops;
        for (const kit::Quad2D& quad : quads)
        {
            // Quads next to each other with the same top are one line. This relies on the glyphs
            // coming line by line, as a top that came back later would be listed twice.
            if (tops.empty() || quad.y1 != tops.back())
                tops.push_back(quad.y1);
        }
        EXPECT_EQ(tops, c.lineTops) << c.name;
        // The drawn size differs from row to row, so these are lower bounds; the exact size is
        // checked on a single line below.
        EXPECT_GT(text->mDrawnWidth, 0.0f) << c.name;
        EXPECT_GE(text->mDrawnHeight, 16.0f) << c.name;
    }

    auto text = Text("width='100' height='64' text='AB' textHAlign='left' textVAlign='top'");
    ASSERT_NE(text, nullptr);
    text->Draw(mScreen, 0);
    EXPECT_EQ(text->mDrawnWidth, 12.0f);
    EXPECT_EQ(text->mDrawnHeight, 16.0f);
    // a hidden or empty element draws nothing and takes no order number
    text->Hide();
    EXPECT_EQ(text->Draw(mScreen, 3), 3);
    // Shown again first, so that the zero width is the one reason left for not drawing.
    text->Show();
    text->SetWidth(0.0f);
    EXPECT_EQ(text->Draw(mScreen, 3), 3);
}

TEST_F(UIStaticElementsTest, TextSetters)
{
    auto text = Text("width='20' height='64' text='menu_title'");
    ASSERT_NE(text, nullptr);
    // no string table holds the id: the id is the text
    EXPECT_EQ(text->GetTextId(), BLWString(u"menu_title"));
    EXPECT_EQ(text->GetText(), BLWString(u"menu_title"));
    text->SetText(BLWString(u"AB"));
    // Setting a text directly clears the id, so the two do not disagree.
    EXPECT_TRUE(text->GetTextId().IsEmpty());
    EXPECT_EQ(text->GetText(), BLWString(u"AB"));

    // The argument replaces the "%s" and the text after it stays. Without a mark the argument is
    // dropped, and a lone '%' at the end is replaced as well.
    text->SetTextIdWithArgument(BLWString(u"Score %s!"), BLWString(u"ten"));
    EXPECT_EQ(text->GetText(), BLWString(u"Score ten!"));
    text->SetTextIdWithArgument(BLWString(u"no mark"), BLWString(u"ten"));
    EXPECT_EQ(text->GetText(), BLWString(u"no mark"));
    text->SetTextIdWithArgument(BLWString(u"end %"), BLWString(u"ten"));
    EXPECT_EQ(text->GetText(), BLWString(u"end ten"));

    text->SetText(BLWString(u"AB AB"));
    // This is the width on one line, 12 + 8 + 12 = 32, although the element is just 20 wide.
    EXPECT_EQ(text->GetTextWidth(), 32.0f);
    text->SetText(BLWString(u"AB AB AB"));
    // The height does follow the element's width: at 20 the text breaks into three lines of 16,
    // which makes 48.
    EXPECT_EQ(text->GetTextHeight(), 48.0f);

    float height = 0.0f;
    int32_t lines = 0;
    // The breaks are written into the text itself, and single-line mode is switched on so that
    // drawing does not break it again. The space before each break stays in the text, as the
    // comparison below shows.
    text->SetWrappedText(BLWString(u"AB AB AB"), &height, &lines);
    EXPECT_TRUE(text->IsSingleLine());
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(height, 48.0f);
    EXPECT_EQ(text->GetText(), BLWString(u"AB \nAB \nAB"));
    // Switched back by hand, to show that SetWrappedTextCount returns the number of lines and
    // leaves the mode as it was.
    text->SetSingleLine(false);
    EXPECT_EQ(text->SetWrappedTextCount(BLWString(u"AB AB")), 2);
    EXPECT_FALSE(text->IsSingleLine());
    // Both results may be null when the caller does not need them. Unlike SetText, this keeps the
    // id.
    text->SetTextIdWrapped(BLWString(u"AB"), nullptr, nullptr);
    EXPECT_EQ(text->GetTextId(), BLWString(u"AB"));
    EXPECT_TRUE(text->IsSingleLine());
}

TEST_F(UIStaticElementsTest, BitmapSizesClippingAndOwnership)
{
    struct Case
    {
        const char* attributes;
        float width, height;  // the element
        float imageW, imageH; // the bitmap's image size
    };
    const Case cases[] = {
        {"image='pic.dds'", 64.0f, 32.0f, 64.0f, 32.0f},
        {"image='pic.dds' width='100' height='50'", 100.0f, 50.0f, 100.0f, 50.0f},
        {"image='pic.dds' imagewidth='16'", 16.0f, 32.0f, 16.0f, 32.0f},
        {"image='pic.dds' width='100' height='50' fullsize='true'", 100.0f, 50.0f, 64.0f, 32.0f},
    };
    // A missing element size comes from the image: 64 x 32, or 16 x 32 with an image width of 16.
    // A given size stretches the image to 100 x 50, unless fullsize keeps it at the picture's own
    // size.
    for (const Case& c : cases)
    {
        auto bitmap = LoadAs<UIStaticBitmap>(std::string("<StaticBitmap id='b' ") + c.attributes + "/>");
        ASSERT_NE(bitmap, nullptr) << c.attributes;
        ASSERT_NE(bitmap->GetBitmap(), nullptr) << c.attributes;
        EXPECT_EQ(bitmap->GetWidth(), c.width) << c.attributes;
        EXPECT_EQ(bitmap->GetHeight(), c.height) << c.attributes;
        float w = 0.0f, h = 0.0f;
        bitmap->GetBitmap()->GetBaseSize(w, h);
        EXPECT_EQ(w, c.imageW) << c.attributes;
        EXPECT_EQ(h, c.imageH) << c.attributes;
    }
    // Each element owned the bitmap it loaded and released it at the end of its round.
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);

    // a texture that cannot be loaded only warns
    mConsole.Forget();
    auto missing = LoadAs<UIStaticBitmap>("<StaticBitmap id='m' image='missing.dds' width='8' height='8'/>");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetBitmap(), nullptr);
    // With no bitmap there is nothing to draw, so the order number comes back unchanged.
    EXPECT_EQ(missing->Draw(mScreen, 4), 4);
    ASSERT_FALSE(mConsole.Lines().empty());
    // Only the last line is compared, which leaves room for messages logged earlier during the
    // load.
    EXPECT_EQ(mConsole.Lines().back(), "!UIStaticBitmap::SetBitmap: failed to load 'missing.dds'");

    // the same name in other case keeps the bitmap
    auto bitmap = LoadAs<UIStaticBitmap>("<StaticBitmap id='b' image='pic.dds' imagecolor='00FF00'/>");
    ASSERT_NE(bitmap, nullptr);
    ManagedBitmap* kept = bitmap->GetBitmap();
    // Names are compared without regard to case, so "PIC.DDS" is the picture already shown, and
    // the same pointer below proves that it was not loaded anew.
    EXPECT_TRUE(bitmap->SetBitmap(BLWString(u"PIC.DDS"), true));
    EXPECT_EQ(bitmap->GetBitmap(), kept);
    // A replacement that fails does not bring back the old picture: it is released first or along
    // with the failure, and the element is left without a bitmap.
    EXPECT_FALSE(bitmap->SetBitmap(BLWString(u"missing.dds"), true));
    EXPECT_EQ(bitmap->GetBitmap(), nullptr);
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);

    // clipping to a parent of 20 x 20, and drawing past it
    UIRenderState small;
    // Smaller than the 64 x 32 picture in both directions, so clipping has to cut both sides.
    small.SetRect(0.0f, 0.0f, 20.0f, 20.0f);
    for (const bool clip : {true, false})
    {
        auto drawn =
            LoadAs<UIStaticBitmap>(std::string("<StaticBitmap id='c' image='pic.dds' useClipping='") +
                                   (clip ? "true" : "false") + "'/>");
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->Draw(small, 9), 10);
        // The bitmap gets the number passed in, 9, and Draw returns the one after it.
        EXPECT_EQ(drawn->GetBitmap()->GetLayer(), 9);
        EXPECT_TRUE(drawn->GetBitmap()->IsVisible());
        float w = 0.0f, h = 0.0f;
        drawn->GetBitmap()->GetSize(w, h);
        // Clipped, the picture is cut from 64 x 32 to 20 x 20; unclipped, it keeps its size and
        // reaches past the parent.
        EXPECT_EQ(w, clip ? 20.0f : 64.0f);
        EXPECT_EQ(h, clip ? 20.0f : 32.0f);
        drawn->Hide();
        // Hide and Show reach the bitmap at once, without another draw.
        EXPECT_FALSE(drawn->GetBitmap()->IsVisible());
        drawn->Show();
        EXPECT_TRUE(drawn->GetBitmap()->IsVisible());
    }

    // a bitmap of the caller's stays when the element goes
    ManagedBitmap* own = BitmapManager::GetInstance()->LoadBitmap(BLWString(u"pic.dds"), 1, 2);
    ASSERT_NE(own, nullptr);
    {
        auto borrowed = LoadAs<UIStaticBitmap>("<StaticBitmap id='o' width='10' height='10'/>");
        ASSERT_NE(borrowed, nullptr);
        // The element shows the bitmap without owning it. The image is still fitted to the
        // element, so the caller's bitmap is 10 wide from here on.
        borrowed->SetBitmapObject(own, true);
        EXPECT_FALSE(borrowed->OwnsBitmap());
        float w = 0.0f, h = 0.0f;
        own->GetBaseSize(w, h);
        EXPECT_EQ(w, 10.0f);
    }
    // The element has gone with its block, and the one bitmap left is the caller's. The caller
    // releases it below.
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 1);
    BitmapManager::GetInstance()->ReleaseBitmap(own);
}

TEST_F(UIStaticElementsTest, LayoutsMakeThemByTag)
{
    // Neither child has a size in the layout: the text takes it from its font and the bitmap from
    // its picture. Both come out in the order of their tags.
    auto box = LoadAs<UIBox>("<Box id='x'><StaticText id='t' font='base:Fonts/T' text='AB'/>"
                             "<StaticBitmap id='p' image='pic.dds'/></Box>");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetChildCount(), 2);
    EXPECT_STREQ(box->GetChildAt(0)->GetClassName(), "UIStaticText");
    EXPECT_STREQ(box->GetChildAt(1)->GetClassName(), "UIStaticBitmap");
}

} // namespace
} // namespace uitest
