// The tooltip: the hovered button's text or a text region's, fading in and
// out, the cursor hiding it, the fade time's floor, clamping at the screen
// edges and breaking long texts.

#include "UIInputFixture.h"

#include "render/TextManager.h"
#include "support/TestPictures.h"
#include "ui/GuiFrame.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace uitest
{
namespace
{

void AppendTipGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t right)
{
    for (const int32_t v : {int32_t(code), int32_t(left), 0, int32_t(right), 16})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

// The font "base:Fonts/T" (A 8, B 4 and space 8 wide, 16 high), a button
// with the tooltip "AB" at (100, 100, 64, 32) and the tooltip's look: 24
// pixels from the cursor, a margin of 3, black at 3/4 behind.
class UITooltipTest : public UIInputTest
{
protected:
    void SetUp() override
    {
        UIInputTest::SetUp();
        std::vector<uint8_t> def;
        AppendTipGlyph(def, 'A', 0, 8);
        AppendTipGlyph(def, 'B', 8, 12);
        AppendTipGlyph(def, ' ', 16, 24);
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        AddPicture("white4x4.dds", 4, 4);
        TextManager::Create();
        mTips = ui_tooltips.GetBool();
        mFade = ui_tooltipfadetime.GetFloat();
        ui_tooltipfadetime.SetFloat(0.8f);
        mClock.lastDelta = 0.4f;
        mButton = AddButton("b", 100, 100, 64, 32, "");
        ASSERT_NE(mButton, nullptr);
        mButton->SetTooltip(BLWString(u"AB"));
        Setup(24.0f);
    }
    void TearDown() override
    {
        ui_tooltips.SetBool(mTips);
        ui_tooltipfadetime.SetFloat(mFade);
        // the fonts' pages go back to the bitmap manager first
        TextManager::Destroy();
        UIInputTest::TearDown();
    }
    void Setup(float offset)
    {
        Manager().SetupTooltip(BLWString(u"base:Fonts/T"), BLColor::White(), 10.0f, 0.0f, offset, offset,
                               BLWString(u"white4x4.dds"),
                               BLColor(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(191)), 3.0f, 0.0f);
    }
    ManagedBitmap& Background() { return *Manager().GetTooltipBackground(); }
    float Alpha() const { return UIManager::GetInstance()->GetTooltipAlpha(); }

    UIGeneralButton* mButton = nullptr;
    bool mTips = true;
    float mFade = 0.8f;
};

TEST_F(UITooltipTest, FadesInOverAButtonAndHidesWithTheCursor)
{
    ASSERT_NE(Manager().GetTooltipBackground(), nullptr);
    EXPECT_FALSE(Background().IsVisible());
    MoveTo(110, 110);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"AB"));
    // "AB" is 12 wide, 16 high, with the margins on both sides
    EXPECT_FALSE(Manager().IsTooltipWrapped());
    EXPECT_EQ(Manager().GetTooltipWidth(), 18.0f);
    EXPECT_EQ(Manager().GetTooltipHeight(), 22.0f);
    EXPECT_TRUE(Background().IsVisible());
    EXPECT_EQ(Background().GetLayer(), UIManager::kTooltipBackgroundOrder);
    float x = 0.0f, y = 0.0f;
    Background().GetPosition(&x, &y);
    EXPECT_EQ(x, 131.0f);
    EXPECT_EQ(y, 131.0f);
    EXPECT_NEAR(Background().GetAlpha(), 0.75f, 0.01f);

    // hiding the cursor removes it at once; showing it fades it in again
    Manager().GetCursor()->Hide();
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Background().IsVisible());
    Manager().GetCursor()->Show();
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);

    // a fade time of 0 counts as 0.01 s
    ui_tooltipfadetime.SetFloat(0.0f);
    Manager().ResetTooltipFade();
    mClock.lastDelta = 0.004f;
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.4f);
    mClock.lastDelta = 0.02f;
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // leaving the button fades it out, keeping its text
    MoveTo(600, 600);
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"AB"));
}

TEST_F(UITooltipTest, AStaticTextMadeBeforeLeavesTheTooltipItsHeight)
{
    // the text measures itself at its own height (1), then the manager's
    // height is what it was
    auto text = LoadAs<UIStaticText>("<StaticText id='t' font='base:Fonts/T' text='AB'/>", mDialog);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetHeight(), 1.0f);
    MoveTo(110, 110);
    Frame();
    Frame();
    ASSERT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Manager().GetTooltipHeight(), 22.0f);
}

TEST_F(UITooltipTest, TextRegionsShowWhenButtonTooltipsAreOff)
{
    ui_tooltips.SetBool(false);
    ui_tooltipfadetime.SetFloat(0.0f);
    auto text =
        LoadAs<UIStaticText>("<StaticText id='t' font='base:Fonts/T' width='100' height='32'/>", mDialog);
    ASSERT_NE(text, nullptr);
    text->SetText(BLWString(u"\u00A7{tip}AB\u00A7{}"));
    text->SetPos(0.0f, 0.0f);
    text->SetRect(300.0f, 300.0f, 100.0f, 32.0f);
    mDialog->AddChild(text.get());

    MoveTo(110, 110);
    Frame();
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    // a text not under the mouse records no region
    EXPECT_EQ(TextManager::GetInstance()->GetRegionCount(), 0);
    // the text under the mouse records its region while drawn; the next
    // frame finds it
    MoveTo(345, 315);
    Frame();
    Frame();
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"tip"));
    EXPECT_GT(TextManager::GetInstance()->GetRegionCount(), 0);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    mDialog->RemoveChild(text.get());
}

TEST_F(UITooltipTest, ClampedAtTheScreenEdgesAndBrokenPastTheLimit)
{
    MoveTo(110, 110);
    Frame();
    Frame();
    struct Case
    {
        int32_t screenWidth;
        float offset;
        float x, y; // virtual
        float left, top;
    };
    const Case cases[] = {
        // placed in GUI units (offset and margin too), drawn in pixels:
        // 1280 pixels wide is 1.25 pixels a unit
        {1280, 24.0f, 1020.0f, 10.0f, -1.0f, (10.0f + 24.0f - 3.0f) * 1.25f},
        {1024, -60.0f, 10.0f, 10.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SetScreen(c.screenWidth, c.screenWidth * 3 / 4);
        Setup(c.offset);
        Manager().UpdateTooltip(c.x, c.y);
        Manager().UpdateTooltip(c.x, c.y);
        ASSERT_TRUE(Background().IsVisible());
        float left = 0.0f, top = 0.0f;
        Background().GetPosition(&left, &top);
        float width = 0.0f, height = 0.0f;
        Background().GetSize(width, height);
        if (c.left < 0.0f)
            EXPECT_EQ(left + width, static_cast<float>(c.screenWidth));
        else
            EXPECT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(top, c.top);
    }
    SetScreen(1024, 768);

    // 40 words of 20 pixels: past 450, broken into two lines of the limit
    std::u16string longText;
    for (int32_t i = 0; i < 40; ++i)
        longText += u"AB ";
    mButton->SetTooltip(BLWString(longText.c_str()));
    Manager().UpdateTooltip(110, 110);
    EXPECT_TRUE(Manager().IsTooltipWrapped());
    EXPECT_EQ(Manager().GetTooltipWidth(), 450.0f);
    EXPECT_EQ(Manager().GetTooltipHeight(), 2 * 16.0f + 6.0f);
}

// The game's tooltip at the cursor: shown away from buttons while the game
// keeps setting it, the hovered button's own taking its place, gone once
// the game stops setting it.
TEST_F(UITooltipTest, TheGamesCursorTooltipHoldsWhileItIsSetAndYieldsToAButtons)
{
    ui_tooltipfadetime.SetFloat(0.0f);
    mClock.lastDelta = 0.1f;
    MoveTo(600, 600);
    Manager().SetCursorTooltip(BLWString(u"BA"));
    Frame();
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"BA"));
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    MoveTo(110, 110);
    Manager().SetCursorTooltip(BLWString(u"BA"));
    Frame();
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"AB"));
    // not set again: it holds a quarter of a second, then goes
    MoveTo(600, 600);
    Manager().SetCursorTooltip(BLWString(u"BA"));
    Frame();
    Frame();
    EXPECT_EQ(Manager().GetTooltipText(), BLWString(u"BA"));
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Frame();
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    // off with the other tooltips
    ui_tooltips.SetBool(false);
    Manager().SetCursorTooltip(BLWString(u"BA"));
    Frame();
    EXPECT_EQ(Alpha(), 0.0f);
}

// The screen overlay: over the whole screen behind every element, its
// colour and alpha as set, hidden again with the fade's end and while the
// manager is stopped.
TEST_F(UITooltipTest, TheScreenOverlayCoversTheScreenBehindTheTree)
{
    AddPicture("base:gui/black4x4.dds", 4, 4);
    auto picture = LoadAs<UIStaticBitmap>(
        "<StaticBitmap id='p' x='0' y='0' width='64' height='64' image='white4x4.dds'/>", mDialog);
    ASSERT_NE(picture, nullptr);
    mDialog->AddChild(picture.get());
    Frame();
    EXPECT_EQ(Manager().GetScreenOverlay(), nullptr) << "nothing loaded before a fade";
    Manager().SetScreenOverlayVisible(true);
    Manager().SetScreenOverlayColor(BLColor(uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(128)));
    Frame();
    ManagedBitmap* overlay = Manager().GetScreenOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsVisible());
    float width = 0.0f, height = 0.0f;
    overlay->GetSize(width, height);
    EXPECT_EQ(width, 1024.0f);
    EXPECT_EQ(height, 768.0f);
    EXPECT_NEAR(overlay->GetAlpha(), 128.0f / 255.0f, 0.001f);
    // behind the dialog's picture: a later layer is drawn first
    ASSERT_NE(picture->GetBitmap(), nullptr);
    EXPECT_TRUE(picture->GetBitmap()->IsVisible());
    EXPECT_GT(overlay->GetLayer(), picture->GetBitmap()->GetLayer());
    Manager().SetScreenOverlayVisible(false);
    EXPECT_FALSE(overlay->IsVisible());
    Frame();
    EXPECT_FALSE(overlay->IsVisible());
    Manager().SetScreenOverlayVisible(true);
    Frame();
    EXPECT_TRUE(overlay->IsVisible());
    Manager().Stop();
    EXPECT_FALSE(overlay->IsVisible());
    mDialog->RemoveChild(picture.get());
}

} // namespace
} // namespace uitest
