// Text drawn for a render state: alignment in its box, the state's colour
// and clipping, and the bounds it leaves, with a small test font read from
// memory.

#include "UITestFixture.h"

#include "platform/kit/KitFile.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"

#include <map>

namespace uitest
{
namespace
{

// ".def" font records: code, left, top, right, bottom (16 bits each).
void AppendGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t top, int16_t right,
                 int16_t bottom)
{
    for (const int32_t v : {int32_t(code), int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

// The font "base:Fonts/T": A 8 x 16, B 4 x 16; line height 16.
class UIRenderStateTextTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        kit::GetTextureManager().Clear();
        std::vector<uint8_t> def;
        AppendGlyph(def, 'A', 0, 0, 8, 16);
        AppendGlyph(def, 'B', 8, 0, 12, 16);
        AppendGlyph(def, ' ', 16, 0, 24, 16);
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                const auto found = mFiles.find(lower);
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
        BitmapManager::Create();
        TextManager::Create();
        mFont = TextManager::GetInstance()->GetFont(BLWString(u"base:Fonts/T"));
        ASSERT_NE(mFont, nullptr);
    }
    void TearDown() override
    {
        TextManager::Destroy();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        UITest::TearDown();
    }

    // The overlay pass: the glyph quads of the frame.
    const std::vector<kit::Quad2D>& Overlay()
    {
        mRenderer.UpdateScreen();
        TextManager::GetInstance()->Flush();
        BitmapManager::GetInstance()->DrawAll(mRenderer);
        return mRenderer.GetCurrentFrame().quads;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    BitmapFont* mFont = nullptr;
    kit::Renderer mRenderer;
};

TEST_F(UIRenderStateTextTest, TextIsAlignedInItsBoxAndClippedToTheState)
{
    struct Case
    {
        const char* name;
        int32_t alignH;
        int32_t alignV;
        float boxWidth;
        bool drawn;
        float x, y, glyphHeight;
    };
    // state offset (10, 20); box at (5, 6), 40 high; "AB" is 12 wide
    const Case cases[] = {
        {"min", kUIAlignMin, kUIAlignMin, 100.0f, true, 15.0f, 26.0f, 16.0f},
        {"centre", kUIAlignCenter, kUIAlignCenter, 100.0f, true, 59.0f, 38.0f, 16.0f},
        {"max", kUIAlignMax, kUIAlignMax, 100.0f, true, 103.0f, 50.0f, 16.0f},
        {"fit", kUIAlignFit, kUIAlignFit, 100.0f, true, 15.0f, 26.0f, 40.0f},
        {"pushed past the clip", kUIAlignMax, kUIAlignMin, 300.0f, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        UIRenderState s;
        s.SetRect(0.0f, 0.0f, 200.0f, 100.0f);
        s.SetOffset(10.0f, 20.0f);
        s.SetColor(BLColor(uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(128)));
        s.DrawText(BLWString(u"AB"), mFont, 1.0f, 0.0f, 0.0f, BLColor(uint8_t(0), uint8_t(255), uint8_t(0)),
                   7, 5.0f, 6.0f, c.boxWidth, 40.0f, c.alignH, c.alignV);
        const std::vector<kit::Quad2D>& quads = Overlay();
        if (!c.drawn)
        {
            EXPECT_TRUE(quads.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(quads.size(), 2u) << c.name;
        EXPECT_EQ(quads[0].x1, c.x) << c.name;
        EXPECT_EQ(quads[0].y1, c.y) << c.name;
        EXPECT_EQ(quads[0].y2 - quads[0].y1, c.glyphHeight) << c.name;
        EXPECT_EQ(quads[0].color, BLColor(uint8_t(0), uint8_t(255), uint8_t(0), uint8_t(128)).ToRGBA());

        // the bounds take the drawn text (virtual units; here one a pixel)
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        s.GetBounds(minX, minY, maxX, maxY);
        EXPECT_EQ(minX, c.x) << c.name;
        EXPECT_EQ(minY, c.y) << c.name;
        EXPECT_EQ(maxY - minY, c.glyphHeight) << c.name;
    }
}

TEST_F(UIRenderStateTextTest, WrappedTextBreaksIntoLinesOfTheWidth)
{
    UIRenderState s;
    s.SetRect(0.0f, 0.0f, 200.0f, 100.0f);
    s.SetOffset(10.0f, 20.0f);
    // "AB AB" is 32 wide: in 20 the second word goes to the next line
    s.DrawTextWrapped(BLWString(u"AB AB"), mFont, 1.0f, 0.0f, 0.0f, BLColor(), 7, 5.0f, 6.0f, 20.0f, 40.0f);
    const std::vector<kit::Quad2D>& quads = Overlay();
    ASSERT_GE(quads.size(), 4u);
    const kit::Quad2D& first = quads.front();
    const kit::Quad2D& last = quads.back();
    EXPECT_EQ(first.x1, 15.0f);
    EXPECT_EQ(first.y1, 26.0f);
    EXPECT_EQ(last.y1, 42.0f);
    EXPECT_EQ(last.x1, 23.0f);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    s.GetBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(maxY - minY, 32.0f);
}

TEST_F(UIRenderStateTextTest, TextUnderAnOriginIsDrawnAndClippedOnTheScreen)
{
    // origin (100, 50), offset (10, 20), text at (30, 6): (140, 76) GUI
    // units, which are pixels at 1024 x 768 and twice as many at 2048 x 1536
    struct Case
    {
        const char* name;
        int32_t screenWidth;
        bool wrapped;
        float clipWidth; // of the state's rectangle
        bool drawn;
    };
    const Case cases[] = {
        {"one line", 1024, false, 200.0f, true},
        {"wrapped", 1024, true, 200.0f, true},
        {"one line, clipped away", 1024, false, 2.0f, false},
        {"wrapped, clipped away", 1024, true, 2.0f, false},
        {"one line, twice the view", 2048, false, 200.0f, true},
        {"wrapped, twice the view", 2048, true, 200.0f, true},
        {"one line, twice the view, clipped away", 2048, false, 2.0f, false},
    };
    for (const Case& c : cases)
    {
        SetScreen(c.screenWidth, c.screenWidth * 3 / 4);
        const float scale = static_cast<float>(c.screenWidth) / 1024.0f;
        UIRenderState s;
        s.SetPosition(100.0f, 50.0f);
        s.SetRect(10.0f, 0.0f, c.clipWidth, 100.0f);
        s.SetOffset(10.0f, 20.0f);
        if (c.wrapped)
            s.DrawTextWrapped(BLWString(u"AB"), mFont, 1.0f, 0.0f, 0.0f, BLColor(), 7, 30.0f, 6.0f, 100.0f,
                              40.0f);
        else
            s.DrawText(BLWString(u"AB"), mFont, 1.0f, 0.0f, 0.0f, BLColor(), 7, 30.0f, 6.0f, 100.0f, 40.0f,
                       kUIAlignMin, kUIAlignMin);
        const std::vector<kit::Quad2D>& quads = Overlay();
        if (!c.drawn)
        {
            // the clip lies at 120 .. 122 units: the text at 140 is outside
            EXPECT_TRUE(quads.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(quads.empty()) << c.name;
        EXPECT_EQ(quads[0].x1, 140.0f * scale) << c.name;
        EXPECT_EQ(quads[0].y1, 76.0f * scale) << c.name;
        // the glyph grows with the view as the layout around it does
        EXPECT_NEAR(quads[0].y2 - quads[0].y1, 16.0f * scale, 1.0f) << c.name;
    }
    SetScreen(1024, 768);
}

} // namespace
} // namespace uitest
