// Text of the sample font drawn off-screen through the OpenGL backend (EGL,
// Mesa's llvmpipe in CI): the glyphs land where the font places them and
// take their markup colours. Without a usable EGL driver the test is
// skipped.

#include "RenderTestFiles.h"

#include "platform/KitOffscreenRenderer.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitRenderer.h"
#include "render/BitmapFont.h"
#include "support/OffscreenGL.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The width is also the row stride that At() uses to index the picture, so both sizes must match
// the frame that is read back.
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 64;

class TextDrawGL : public rendertest::RenderFiles
{
protected:
    void SetUp() override
    {
        RenderFiles::SetUp();
        AddSampleFonts();
        mBackend = kittest::StartOffscreenRenderer(mRenderer, kWidth, kHeight);
        // Returning before mStarted is set keeps TearDown() from shutting down an engine that did
        // not start.
        if (mBackend == nullptr)
            return vxtest::EndWithoutOffscreen(mRenderer.GetLastError());
        mStarted = true;
    }
    void TearDown() override
    {
        if (mStarted)
            mRenderer.DeInitEngine();
        RenderFiles::TearDown();
    }

    struct Rgb
    {
        int r, g, b;
    };
    Rgb At(int x, int y) const
    {
        // Rows are packed from the top at three bytes a pixel: pixel (2, 1) begins at byte (160 +
        // 2) * 3 = 486.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return Rgb{mPicture.rgb[i], mPicture.rgb[i + 1], mPicture.rgb[i + 2]};
    }
    // The brightest pixel of the columns [x1, x2].
    Rgb Brightest(int x1, int x2) const
    {
        // Brightness is the plain sum of the channels, and on a tie the first pixel found stays. A
        // range with no column inside the picture gives black.
        Rgb best{0, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = std::max(x1, 0); x <= std::min(x2, kWidth - 1); ++x)
            {
                const Rgb p = At(x, y);
                if (p.r + p.g + p.b > best.r + best.g + best.b)
                    best = p;
            }
        return best;
    }

    kit::Renderer mRenderer;
    kit::RenderBackend* mBackend = nullptr;
    kit::Image mPicture;
    bool mStarted = false;
};

TEST_F(TextDrawGL, SampleFontTextFillsItsBoxInItsMarkupColours)
{
    TextManager& texts = Texts();
    BitmapFont* font = texts.SetFont(BLWString(u"base:Fonts/default"));
    ASSERT_GT(font->GetLineHeight(), 0.0f);
    texts.SetTextScale(1.0f);
    texts.SetTextColor(BLColor(uint8_t(0), uint8_t(255), uint8_t(0), uint8_t(255)));
    texts.SetPaletteColor(1, BLColor(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255)));
    const float x = 10.0f;
    const float y = 20.0f;
    texts.DrawText(x, y, 1, 0.0f, 0.0f, 0.0f, kWidth, kHeight, BLWString(u"\u00A7(1)HH\u00A7(-1)HH"));
    // The order matters: the flush hands the text to the bitmaps, DrawAll passes them to the
    // renderer, and the frame must be finished before it is read back.
    texts.Flush();
    Bitmaps().DrawAll(mRenderer);
    mRenderer.UpdateScreen();
    ASSERT_TRUE(mBackend->ReadBackBuffer(mPicture));
    ASSERT_EQ(mPicture.width, kWidth);

    // where the font puts four H's
    const FontGlyph& h = font->GetGlyph('H');
    const int left = static_cast<int>(x + h.xOffset);
    // The fourth H starts three advances after the first, and the - 1 makes this its last column.
    // With advance 10, xOffset 1 and width 8, left is 11 and right is 48.
    const int right = static_cast<int>(x + 3 * h.advance + h.xOffset + h.width) - 1;
    const int top = static_cast<int>(y + h.yOffset);
    const int bottom = static_cast<int>(y + h.yOffset + h.height) - 1;
    // The box starts inside out, so a frame without lit pixels leaves x2 and y2 at -1 and fails
    // the checks below.
    int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px)
        {
            const Rgb p = At(px, py);
            // A full red or green pixel sums to 255, so 96 passes over faint glyph edges.
            if (p.r + p.g + p.b > 96)
            {
                x1 = std::min(x1, px);
                y1 = std::min(y1, py);
                x2 = std::max(x2, px);
                y2 = std::max(y2, py);
            }
        }
    // One pixel of slack covers the truncation to int and soft edges.
    EXPECT_NEAR(x1, left, 1);
    EXPECT_NEAR(x2, right, 1);
    EXPECT_NEAR(y1, top, 1);
    EXPECT_NEAR(y2, bottom, 1);

    // the first two in palette colour 1, the last two in the text colour
    const int advance = static_cast<int>(h.advance);
    const Rgb first = Brightest(left, left + advance - 2);
    EXPECT_GT(first.r, 160);
    EXPECT_LT(first.g, 60);
    // The advance is already truncated, so this range can begin slightly before the fourth H: for
    // 9.5 it starts at left + 27, not 28.5. The third H has the same colour, so the result holds.
    const Rgb last = Brightest(left + 3 * advance, right);
    EXPECT_GT(last.g, 160);
    EXPECT_LT(last.r, 60);
}

} // namespace
