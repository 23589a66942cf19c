// The game's small element classes: the simple button's value, the blinking
// text's pulse and restore, and the scroll text's lines, limit, slider and
// wheel.

#include "../GuiTestFixture.h"

#include "gui/front/QorBlinkText.h"
#include "gui/front/QorScrollText.h"
#include "gui/front/QorSimpleButton.h"
#include "ui/UIBox.h"
#include "ui/UIEvents.h"
#include "ui/UISlider.h"
#include "ui/UIStaticText.h"

#include <cmath>
#include <numbers>

namespace guitest
{
namespace
{

using QorElementsTest = GuiTest;

// Builds a simple button, a blinking text and a scroll text directly in the tests, partly from
// short XML strings, and checks them through their getters. Time comes from the fixture's mClock:
// a test sets the time for the pulse's phase and meanDelta for the frame's length, then calls
// Draw. The scroll text's lines sit in a content box that moves inside a window, with a slider
// from 0 to 1 deciding how far. Many tests are one running sequence, where a step relies on the
// state the step before it left.
TEST_F(QorElementsTest, SimpleButtonValueOfZeroCountsAndMinusOneIsNone)
{
    UIQorSimpleButton button;
    EXPECT_FALSE(button.HasValue());
    EXPECT_EQ(button.GetValue(), -1);
    struct Case
    {
        int32_t value;
        bool has;
    };
    // One button runs through the whole table, so each SetValue also has to replace the former
    // value. A negative value counts as none but is stored as given: -5 reads back as -5, not as
    // -1.
    for (const Case& c : {Case{0, true}, Case{7, true}, Case{-1, false}, Case{-5, false}})
    {
        button.SetValue(c.value);
        EXPECT_EQ(button.HasValue(), c.has) << c.value;
        EXPECT_EQ(button.GetValue(), c.value);
    }
    // The loop leaves -5, which already counts as no value; setting 3 first gives ClearValue
    // something to clear.
    button.SetValue(3);
    button.ClearValue();
    EXPECT_FALSE(button.HasValue());
    EXPECT_EQ(button.GetValue(), -1);
}

// Each Draw is one frame of the length in mClock.meanDelta. At kPeak the pulse's angle is 5 x
// pi/10 = pi/2, so its share of the blink colour is 1; at -kPeak the sine is -1 and the share is
// 0.
class BlinkTextTest : public GuiTest
{
protected:
    void Draw(UIQorBlinkText& text) { text.Draw(UIRenderState(), 0); }
    // The time at which the pulse is all the way at the blink colour.
    static constexpr double kPeak = std::numbers::pi / 10.0;
};

TEST_F(BlinkTextTest, BlinksUntilSwitchedOffAndRestoresTheColourItHad)
{
    UIQorBlinkText text;
    // The blink colour is RGB in hex, then the alpha in hex after the colon: blue with alpha 0x80.
    ASSERT_TRUE(text.LoadFromElement(Parse("<QorBlinkText id='t' font='f' blinkcolor='0000ff:80'/>")))
        << ConsoleText();
    const BLColor red(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255));
    // The colour has to be set before the blinking starts, because switching on remembers the
    // colour to restore.
    text.SetTextColor(red);
    // A duration of 0 means no time limit.
    text.SetBlinking(true, 0.0f);
    ASSERT_TRUE(text.IsBlinking());

    // s = 0.5 + 0.5 sin(5t): all blink colour at the peak, half way at 0
    mClock.meanDelta = 0.1f;
    mClock.time = kPeak;
    Draw(text);
    EXPECT_EQ(text.GetTextColor().GetRed(), 0);
    EXPECT_EQ(text.GetTextColor().GetBlue(), 255);
    EXPECT_EQ(text.GetTextColor().GetAlpha(), 0x80);
    // sin(0) = 0 gives s = 0.5, so red and blue both come to 127.5; the tolerance of 1 accepts
    // either rounding.
    mClock.time = 0.0;
    Draw(text);
    EXPECT_NEAR(text.GetTextColor().GetRed(), 127, 1);
    EXPECT_NEAR(text.GetTextColor().GetBlue(), 127, 1);
    // no limit: still blinking after many seconds
    for (int32_t i = 0; i < 100; ++i)
        Draw(text);
    EXPECT_TRUE(text.IsBlinking());

    // switching on again changes nothing (the remembered colour stays red)
    text.SetBlinking(true, 5.0f);
    // The 5 seconds are not taken over: a blink already running without a limit does not become a
    // timed one.
    EXPECT_EQ(text.GetBlinkTimeLeft(), 0.0f);
    text.SetBlinking(false, 0.0f);
    EXPECT_FALSE(text.IsBlinking());
    // The second switch-on came while the text showed the half-way mix. Had it remembered the
    // colour again, that mix would come back here instead of red.
    EXPECT_EQ(text.GetTextColor().ToRGBA(), red.ToRGBA());
}

TEST_F(BlinkTextTest, ATimedBlinkStopsByItselfWithTheNormalColour)
{
    UIQorBlinkText text;
    const BLColor green(uint8_t(0), uint8_t(200), uint8_t(0), uint8_t(255));
    text.SetTextColor(green);
    // Two seconds at 0.5 per frame last four draws: after three, 0.5 is left, and the fourth uses
    // it up. Both numbers are exact as floats, so the count does not hang on rounding.
    text.SetBlinking(true, 2.0f);
    mClock.time = kPeak;
    mClock.meanDelta = 0.5f;
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        Draw(text);
        EXPECT_TRUE(text.IsBlinking()) << frame;
        EXPECT_NE(text.GetTextColor().ToRGBA(), green.ToRGBA());
    }
    // The draw that uses up the time also puts the normal colour back; no further frame is needed.
    Draw(text);
    EXPECT_FALSE(text.IsBlinking());
    EXPECT_EQ(text.GetTextColor().ToRGBA(), green.ToRGBA());
}

TEST_F(BlinkTextTest, TheBlinkingAttributeStartsThePulseFromWhite)
{
    UIQorBlinkText text;
    ASSERT_TRUE(
        text.LoadFromElement(Parse("<QorBlinkText id='t' font='f' blinking='true' blinkcolor='000000'/>")));
    EXPECT_TRUE(text.IsBlinking());
    // Without a part after the colon the alpha is 255.
    EXPECT_EQ(text.GetBlinkColor().ToRGBA(),
              BLColor(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(255)).ToRGBA());
    // Loading has already started the blink and remembered the default white, so a colour set now
    // does not become the normal one.
    text.SetTextColor(BLColor(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(255)));
    // Here the share of the blink colour is 0 and the normal colour shows alone. Green tells the
    // two candidates apart: 255 in white, 0 in red.
    mClock.time = -kPeak;
    Draw(text);
    // the normal colour is still the default white, not the text's red
    EXPECT_EQ(text.GetTextColor().GetGreen(), 255);
}

// ---------------------------------------------------------------- scroll text

class ScrollTextTest : public GuiTest
{
protected:
    // A window of the height, lines of 20, and the extra attributes.
    std::unique_ptr<UIQorScrollText> Make(float windowHeight, const std::string& attributes)
    {
        // The attributes go on the outer element, so an empty string leaves the defaults for the
        // line space and the limit.
        const std::string xml = "<QorScrollText id='log' " + attributes +
                                "><textwindow id='win' width='200' height='" + std::to_string(windowHeight) +
                                "'/><texttemplate id='line' font='f' width='200' height='20'/>"
                                "<slider id='bar' width='20' height='100' knobWidth='20' knobHeight='20' "
                                "orientation='V'/></QorScrollText>";
        auto text = std::make_unique<UIQorScrollText>();
        // A failed load gives null, which the callers assert on before they use the text.
        if (!text->LoadFromElement(Parse(xml)))
            return nullptr;
        return text;
    }
    static std::vector<std::string> Texts(const UIQorScrollText& text)
    {
        std::vector<std::string> out;
        for (UIStaticText* line : text.GetLines())
            out.push_back(line->GetText().ToNarrow().GetText());
        return out;
    }
    static std::vector<float> Tops(const UIQorScrollText& text)
    {
        std::vector<float> out;
        for (UIStaticText* line : text.GetLines())
            out.push_back(line->GetOwnState().GetTop());
        return out;
    }
    // 0 shows the first line at the window's top; minus the overflow shows the last line at its
    // bottom.
    static float ContentTop(const UIQorScrollText& text) { return text.GetContent()->GetOwnState().GetTop(); }
    static BLColor White() { return BLColor::White(); }
};

TEST_F(ScrollTextTest, LoadsItsPartsWithTheContentBoxInsideTheWindow)
{
    const auto text = Make(100.0f, "");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetTextWindow(), nullptr);
    ASSERT_NE(text->GetContent(), nullptr);
    // The layout names no content box: the load makes it, puts it under the text window and gives
    // it the window's width.
    EXPECT_EQ(text->GetContent()->GetParent(), text->GetTextWindow());
    EXPECT_STREQ(text->GetContent()->GetIdText(), "boxTextContent");
    EXPECT_EQ(text->GetContent()->GetWidth(), 200.0f);
    EXPECT_EQ(text->GetLineSpace(), 4.0f);
    EXPECT_EQ(text->GetMaxNumLines(), 0);
    EXPECT_TRUE(text->GetSlider()->IsSleeping());
}

TEST_F(ScrollTextTest, AMissingPartFailsTheLoadWithItsLine)
{
    struct Case
    {
        // W, L and S stand for the window, the line template and the slider to put in; the space
        // is ignored.
        const char* parts;
        const char* line;
    };
    const std::string window = "<textwindow id='w' width='10' height='10'/>";
    const std::string line = "<texttemplate id='l' height='5'/>";
    const std::string slider = "<slider id='s' width='10' height='10' knobWidth='4'/>";
    // Only the first missing part is reported, in the order window, template, slider: with all
    // three absent the console still holds a single line.
    const Case cases[] = {
        {"", "UIQorScrollText('log'): 'textwindow' missing"},
        {"L S", "UIQorScrollText('log'): 'textwindow' missing"},
        {"W S", "UIQorScrollText('log'): 'texttemplate' missing"},
        {"W L", "UIQorScrollText('log'): 'slider' missing"},
    };
    for (const Case& c : cases)
    {
        std::string xml = "<QorScrollText id='log'>";
        const std::string parts = c.parts;
        if (parts.find('W') != std::string::npos)
            xml += window;
        if (parts.find('L') != std::string::npos)
            xml += line;
        if (parts.find('S') != std::string::npos)
            xml += slider;
        xml += "</QorScrollText>";
        // The console must hold this case's output alone, since all its lines are compared.
        mConsole.Forget();
        UIQorScrollText text;
        EXPECT_FALSE(text.LoadFromElement(Parse(xml))) << c.parts;
        EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{c.line}) << c.parts;
        // without its parts it takes no lines
        text.AddText(BLWString(u"x"), White());
        EXPECT_TRUE(text.GetLines().empty());
    }
}

TEST_F(ScrollTextTest, ASecondTemplateReplacesTheFirstWithAWarning)
{
    UIQorScrollText text;
    ASSERT_TRUE(text.LoadFromElement(
        Parse("<QorScrollText id='log'><textwindow id='w' width='100' height='100'/>"
              "<texttemplate id='a' font='f' height='5'/><texttemplate id='b' font='f' height='30'/>"
              "<slider id='s' width='10' height='10' knobWidth='4'/></QorScrollText>")));
    EXPECT_EQ(mConsole.Lines(),
              std::vector<std::string>{"UIQorScrollText('log'): multiple texttemplates defined"});
    text.AddText(BLWString(u"one"), White());
    ASSERT_EQ(text.GetLines().size(), 1u) << ConsoleText();
    // 30 is the height of template b; a would have given 5.
    EXPECT_EQ(text.GetLines()[0]->GetHeight(), 30.0f);
}

TEST_F(ScrollTextTest, FittingLinesStackWithTheLineSpaceAndHideTheSlider)
{
    const auto text = Make(100.0f, "");
    ASSERT_NE(text, nullptr);
    const BLColor blue(uint8_t(0), uint8_t(0), uint8_t(255), uint8_t(255));
    text->AddText(BLWString(u"first"), blue);
    text->AddText(BLWString(u"second"), White());
    ASSERT_EQ(text->GetLines().size(), 2u) << ConsoleText();
    // The second line starts after the first one's 20 and the space of 4. The content ends with
    // the last line, without a space below it: 24 + 20 = 44.
    EXPECT_EQ(Tops(*text), (std::vector<float>{0.0f, 24.0f}));
    EXPECT_EQ(text->GetContentHeight(), 44.0f);
    EXPECT_EQ(text->GetContent()->GetHeight(), 44.0f);
    EXPECT_EQ(text->GetLines()[0]->GetTextColor().ToRGBA(), blue.ToRGBA());
    EXPECT_FALSE(text->IsScrollable());
    EXPECT_TRUE(text->GetSlider()->IsSleeping());
    EXPECT_EQ(ContentTop(*text), 0.0f);
}

TEST_F(ScrollTextTest, TheLimitDropsTheOldestAndMovesTheOthersUp)
{
    const auto text = Make(200.0f, "maxnumlines='3' linespace='6'");
    ASSERT_NE(text, nullptr);
    for (const char16_t* line : {u"a", u"b", u"c", u"d"})
        text->AddText(BLWString(line), White());
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"b", "c", "d"}));
    // The lines are 20 + 6 = 26 apart. Dropping "a" moves each of the others up by 26, so the tops
    // start at 0 again, and the height is 3 x 20 + 2 x 6 = 72.
    EXPECT_EQ(Tops(*text), (std::vector<float>{0.0f, 26.0f, 52.0f}));
    EXPECT_EQ(text->GetContentHeight(), 72.0f);
    // The dropped line leaves the content box too, not just the list of lines.
    EXPECT_EQ(text->GetContent()->GetChildCount(), 3);
}

TEST_F(ScrollTextTest, OverflowShowsTheSliderAtTheNewestLine)
{
    const auto text = Make(50.0f, "");
    ASSERT_NE(text, nullptr);
    for (const char16_t* line : {u"a", u"b", u"c", u"d"})
        text->AddText(BLWString(line), White());
    // 4 x 20 + 3 x 4 = 92 in a window of 50
    EXPECT_EQ(text->GetOverflow(), 42.0f);
    EXPECT_TRUE(text->IsScrollable());
    EXPECT_FALSE(text->GetSlider()->IsSleeping());
    // Adding lines past the window's height scrolls to the end, where the slider's value is 1.
    EXPECT_EQ(text->GetSlider()->GetValue(), 1.0f);
    EXPECT_EQ(ContentTop(*text), -42.0f);
    // the knob is the window's share of the content
    EXPECT_NEAR(text->GetSlider()->GetKnobHeight(), 100.0f * 50.0f / 92.0f, 0.01f);

    // SetScroll moves the content at once, to 0.5 x -42; a value set on the slider itself waits
    // for the next draw.
    text->SetScroll(0.5f);
    EXPECT_EQ(ContentTop(*text), -21.0f);
    // the clear keeps the slider and the content where they are
    text->Clear();
    EXPECT_TRUE(text->GetLines().empty());
    EXPECT_EQ(text->GetContent()->GetChildCount(), 0);
    EXPECT_FALSE(text->IsScrollable());
    EXPECT_EQ(ContentTop(*text), -21.0f);
    EXPECT_EQ(text->GetSlider()->GetValue(), 0.5f);
}

TEST_F(ScrollTextTest, WheelScrollsOnlyOverItsOwnDescendants)
{
    const auto text = Make(50.0f, "");
    ASSERT_NE(text, nullptr);
    UIBox elsewhere;
    // the text fits: a wheel over it is swallowed without effect
    text->AddText(BLWString(u"a"), White());
    ASSERT_EQ(text->GetLines().size(), 1u) << ConsoleText();
    // The pointer stays good while more lines are added, because this text has no limit that would
    // drop its first line.
    UIElement* line = text->GetLines()[0];
    EXPECT_TRUE(text->OnEvent(UIWheelEvent(kUIEventGame1001, 1.0f, line)));
    EXPECT_EQ(ContentTop(*text), 0.0f);

    for (const char16_t* more : {u"b", u"c", u"d"})
        text->AddText(BLWString(more), White());
    struct Case
    {
        int32_t kind;
        UIElement* over;
        bool handled;
        float value;
    };
    // The rows build on each other, starting from 1.0 after the overflow. One notch is 0.05:
    // kUIEventGame1000 goes back towards the older lines, kUIEventGame1001 towards the newest.
    // Reordering the rows changes the expected values.
    const Case cases[] = {
        {kUIEventGame1000, line, true, 0.95f},
        {kUIEventGame1000, text->GetContent(), true, 0.90f},
        {kUIEventGame1001, line, true, 0.95f},
        // not over the text: it goes on to the children, which ignore it
        {kUIEventGame1000, &elsewhere, false, 0.95f},
        {kUIEventGame1000, nullptr, false, 0.95f},
        {kUIEventGame1001, line, true, 1.0f},
        // held at the end
        {kUIEventGame1001, line, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(text->OnEvent(UIWheelEvent(c.kind, 1.0f, c.over)), c.handled);
        EXPECT_NEAR(text->GetSlider()->GetValue(), c.value, 1e-5f);
        // The content follows the slider in the same event: 0.95 puts its top at -39.9.
        EXPECT_NEAR(ContentTop(*text), -c.value * 42.0f, 1e-3f);
    }
    // the wheel's action handed straight to the text scrolls it as well
    EXPECT_TRUE(text->OnEvent(UIActionEvent(kUIEventAction, kUIEventGame1000, 1.0f)));
    EXPECT_NEAR(text->GetSlider()->GetValue(), 0.95f, 1e-5f);
    // An action the text does not know is left unhandled.
    EXPECT_FALSE(text->OnEvent(UIActionEvent(kUIEventAction, 77, 1.0f)));
}

TEST_F(ScrollTextTest, DrawingFollowsTheDraggedSlider)
{
    const auto text = Make(50.0f, "");
    ASSERT_NE(text, nullptr);
    for (const char16_t* line : {u"a", u"b", u"c", u"d"})
        text->AddText(BLWString(line), White());
    // Only the slider changes here; the content stays at -42 until Draw reads the value and moves
    // it to 0.25 x -42 = -10.5.
    text->GetSlider()->SetValue(0.25f, false);
    EXPECT_EQ(ContentTop(*text), -42.0f);
    text->Draw(UIRenderState(), 0);
    EXPECT_EQ(ContentTop(*text), -10.5f);
}

} // namespace
} // namespace guitest
