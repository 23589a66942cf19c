// Buttons: loading their looks, drawing a look or the normal one in its
// place, sounds, blinking and the toggle button.

#include "UIInputFixture.h"

#include "render/BitmapManager.h"

#include <cmath>

namespace uitest
{
namespace
{

using Events = std::vector<SeenEvent>;

// Shared setup for the button tests. Buttons loaded through it are tried on their own or put into
// the fixture's dialog, and Draw paints that dialog from the manager's first draw order, which is
// why the layers checked below start there.
class UIButtonTest : public UIInputTest
{
protected:
    void SetUp() override
    {
        UIInputTest::SetUp();
        // All pictures are 64 by 32, which is where the expected default sizes of buttons, looks
        // and masks come from.
        for (const char* name : {"n.dds", "h.dds", "p.dds", "d.dds", "blink.dds", "off.dds", "on.dds"})
            AddPicture(name, 64, 32);
    }
    // Loads the button from the whole text; null when it failed.
    template <typename T = UIGeneralButton>
    std::unique_ptr<T> Load(const std::string& xml)
    {
        // The caller owns the result. The dialog is passed along for loading, but the toggle test
        // still adds its button to it by hand.
        return LoadAs<T>(xml, mDialog);
    }
    // Draws the dialog (the button in it) as the frame does.
    void Draw() { mDialog->Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder); }
};

TEST_F(UIButtonTest, LoadingLooksAndTheirFailures)
{
    struct Case
    {
        const char* xml;
        bool loads;
        std::vector<std::string> lines;
    };
    // "loads" and "lines" are checked separately, because a warning does not fail the load: the
    // last case gives a button and a message. A text height of 0.0005 is refused where 0.5 is
    // accepted.
    const Case cases[] = {
        {"<GeneralButton id='b'><normal image='n.dds' textHeight='0.5' sound='click.wav'/></GeneralButton>",
         true,
         {}},
        {"<GeneralButton id='b'><pressed image='missing.dds'/></GeneralButton>",
         false,
         {"?Could not create bitmap 'missing.dds'"}},
        {"<GeneralButton id='b'><normal textHeight='0.0005'/></GeneralButton>",
         false,
         {"?Invalid textHeight 0.000500 in UIGeneralButton 'b'"}},
        // the normal state's mask is "hotspot"
        {"<GeneralButton id='b'><normal activationMask='m'/></GeneralButton>",
         false,
         {"?Unknown attribute 'activationMask' in UIGeneralButton 'b'", "Context:", "   'normal'",
          "--------"}},
        {"<GeneralButton id='b' hotspot='m'><pressed activationMask='p'/><blinking image='blink.dds'/>"
         "</GeneralButton>",
         true,
         {}},
        {"<GeneralButton id='b'><hover image='n.dds'/></GeneralButton>",
         false,
         {"?Invalid node 'hover' in UIGeneralButton 'b'"}},
        // a text without a font only warns, for the first such state
        {"<GeneralButton id='b'><highlighted text='x'/><pressed text='y'/></GeneralButton>",
         true,
         {"!Text without font in state 'highlighted' of UIGeneralButton 'b'"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        const auto button = Load(c.xml);
        EXPECT_EQ(button != nullptr, c.loads) << c.xml;
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.xml;
    }
    // a failed load leaves no bitmap behind
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);
}

TEST_F(UIButtonTest, AttributesReachTheirLookAndDefaultsFillTheSizes)
{
    const auto button =
        Load("<GeneralButton id='b' selectionpriority='4' tooltip='tip' hotspot='hs' enable='false'>"
             "<normal image='n.dds' wordwrap='false' textMarginX='3' textHAlign='left'/>"
             "<pressed activationMask='pm' imagewidth='10' sound='p.wav'><TestBitmap id='kid'/>"
             "</pressed></GeneralButton>");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSelectionPriority(), 4);
    EXPECT_STREQ(button->GetTooltip().ToNarrow().GetText(), "tip");
    // The state comes from enable='false' in the layout; no frame has run yet.
    EXPECT_EQ(button->GetState(), kUIStateDisabled);
    const UIButtonState& normal = button->GetLook(kUIStateNormal);
    // "wordwrap" switches wrapping on by its presence, whatever its value
    EXPECT_TRUE(normal.mWordWrap);
    // "textMarginX" is one attribute that fills both the left and the right margin.
    EXPECT_EQ(normal.mMarginLeft, 3.0f);
    EXPECT_EQ(normal.mMarginRight, 3.0f);
    EXPECT_EQ(normal.mTextHAlign, kUIAlignMin);
    // the element takes the normal image's size; the looks take the element's
    EXPECT_EQ(button->GetWidth(), 64.0f);
    EXPECT_EQ(button->GetHeight(), 32.0f);
    const UIButtonState& pressed = button->GetLook(kUIStatePressed);
    // The size is handed down step by step: n.dds makes the button 64 by 32, and the button gives
    // that to the pressed look. Its image then takes the height of 32 but keeps the 10 set by
    // "imagewidth".
    EXPECT_EQ(pressed.mWidth, 64.0f);
    EXPECT_EQ(pressed.mImageWidth, 10.0f);
    EXPECT_EQ(pressed.mImageHeight, 32.0f);
    // An element nested in a state node becomes a child of that look.
    EXPECT_EQ(pressed.mChildren.GetChildCount(), 1);
    // masks: names kept, one shape of the element's size per named mask
    EXPECT_STREQ(button->GetActivationMask(kUIStateNormal).mName.GetText(), "hs");
    EXPECT_STREQ(button->GetActivationMask(kUIStatePressed).mName.GetText(), "pm");
    ASSERT_EQ(button->GetActivationMask(kUIStateNormal).mShapes.size(), 1u);
    EXPECT_EQ(button->GetActivationMask(kUIStateNormal).mShapes[0].gridWidth, 64);
    // No mask was named for the highlighted state, so it has no shape at all, not one covering the
    // element.
    EXPECT_TRUE(button->GetActivationMask(kUIStateHighlighted).mShapes.empty());

    // Both start at 0, so the sizes checked below must have been written by the call.
    float w = 0.0f;
    float h = 0.0f;
    EXPECT_TRUE(button->GetImageSize(w, h));
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 32.0f);

    struct NameCase
    {
        const char16_t* name;
        int32_t state;
    };
    // State words match without case and number from 0 to 3. "blinking" is a look but no state,
    // hence -1.
    for (const NameCase& c : {NameCase{u"DISABLED", 0}, NameCase{u"normal", 1}, NameCase{u"Highlighted", 2},
                              NameCase{u"pressed", 3}, NameCase{u"blinking", -1}})
        EXPECT_EQ(UISelectable::ParseState(c.name), c.state);
    EXPECT_STREQ(UISelectable::StateName(3), "pressed");
    // 4 is the first number past the states and gets a fallback text.
    EXPECT_STREQ(UISelectable::StateName(4), "unknown");
}

TEST_F(UIButtonTest, ALookWithoutImageOrChildrenShowsTheNormalOnes)
{
    UIGeneralButton* button =
        AddButton("b", 100, 100, 64, 32,
                  "<normal image='n.dds'><TestBitmap id='kid' width='8' height='8'/></normal>"
                  "<highlighted image='h.dds'/>");
    ASSERT_NE(button, nullptr);
    const UIButtonState& normal = button->GetLook(kUIStateNormal);
    const UIButtonState& highlighted = button->GetLook(kUIStateHighlighted);
    // The cast holds because the layout puts a single TestBitmap among the normal look's children.
    auto* kid = static_cast<TestBitmap*>(normal.mChildren.GetChildAt(0));
    // The point lies inside the button, which spans 100 to 164 across and 100 to 132 down. The
    // state follows in Frame, so the order is move, frame, draw.
    MoveTo(120, 110);
    Frame();
    ASSERT_EQ(button->GetState(), kUIStateHighlighted);
    Draw();
    EXPECT_TRUE(highlighted.mImage->IsVisible());
    EXPECT_FALSE(normal.mImage->IsVisible());
    // highlighted has no children: the normal look's are drawn
    EXPECT_TRUE(kid->Bitmap().IsVisible());

    // pressed has no image: the normal one shows while pressed
    SetButton(0, true);
    Frame();
    ASSERT_EQ(button->GetState(), kUIStatePressed);
    // Checked before the next Draw: leaving a look already hides its image, so no old picture
    // lingers when the new look is painted.
    EXPECT_FALSE(highlighted.mImage->IsVisible());
    Draw();
    EXPECT_TRUE(normal.mImage->IsVisible());
    EXPECT_EQ(normal.mImage->GetLayer(), UIManager::kFirstDrawOrder);
    // The child is one layer above the image, so it shows on top of it.
    EXPECT_EQ(kid->Bitmap().GetLayer(), UIManager::kFirstDrawOrder + 1);
    SetButton(0, false);
    Frame();

    // detaching hides every look
    Draw();
    // The last draw mixed two looks, the highlighted image with the normal look's child. Hiding
    // the current look alone would leave the child on screen.
    button->HideDrawnObjects();
    EXPECT_FALSE(highlighted.mImage->IsVisible());
    EXPECT_FALSE(kid->Bitmap().IsVisible());
}

TEST_F(UIButtonTest, SoundsPlayOnlyWhenTheStateRises)
{
    // Every state used here has a sound, the normal one too, so silence on the way down is not for
    // lack of one.
    UIGeneralButton* button =
        AddButton("b", 100, 100, 64, 32,
                  "<normal image='n.dds' sound='normal.wav'/><highlighted sound='hover.wav'/>"
                  "<pressed sound='press.wav'/>");
    ASSERT_NE(button, nullptr);
    MoveTo(120, 110);
    Frame();
    // The pointer takes the state from 1 to 2 and plays one sound; the press then goes from 2 to
    // 3. The list keeps growing, so each check also shows that nothing played twice.
    EXPECT_EQ(mSounds, (std::vector<std::string>{"hover.wav"}));
    SetButton(0, true);
    Frame();
    EXPECT_EQ(mSounds, (std::vector<std::string>{"hover.wav", "press.wav"}));
    // back to highlighted, then off to normal: none
    SetButton(0, false);
    Frame();
    // This point is outside the button, so the state drops from highlighted to normal.
    MoveTo(500, 500);
    Frame();
    EXPECT_EQ(button->GetState(), kUIStateNormal);
    EXPECT_EQ(mSounds, (std::vector<std::string>{"hover.wav", "press.wav"}));
}

TEST_F(UIButtonTest, BlinkingShowsTheBlinkLookInTheFirstSecondOfTwoAndPulses)
{
    UIGeneralButton* button = AddButton("b", 100, 100, 64, 32,
                                        "<normal image='n.dds'/><highlighted image='h.dds'/>"
                                        "<blinking image='blink.dds' width='64' height='32'/>");
    ASSERT_NE(button, nullptr);
    button->SetBlinking(true, false);
    const UIButtonState& blink = button->GetLook(UIGeneralButton::kBlinkLook);
    const UIButtonState& highlighted = button->GetLook(kUIStateHighlighted);
    const UIButtonState& normal = button->GetLook(kUIStateNormal);

    struct Case
    {
        double time;
        bool blinkShown;
    };
    // The cycle lasts two seconds: 2.25 is 0.25 into the second cycle and shows the blink look,
    // 3.9 is 1.9 into it and does not. 1.0 still belongs to the shown half.
    const Case cases[] = {{0.5, true}, {1.0, true}, {1.5, false}, {2.25, true}, {3.9, false}};
    for (const Case& c : cases)
    {
        // The clock must be set before Draw, since the draw picks the look and the pulse from the
        // current time.
        mClock.time = c.time;
        Draw();
        EXPECT_EQ(blink.mImage->IsVisible(), c.blinkShown) << c.time;
        // the highlighted look pulses with |sin t|, the normal one is solid
        const double pulse = std::fabs(std::sin(std::fmod(c.time, 2.0 * 3.14159265358979)));
        // At 0.5 the sine is about 0.479, giving an alpha near 122; at 3.9 it is about -0.688, and
        // the absolute value gives about 175. The tolerance leaves room for rounding to a whole
        // alpha value.
        EXPECT_NEAR(highlighted.mImage->GetColorRef().GetAlpha(), pulse * 255.0, 1.5) << c.time;
        EXPECT_EQ(normal.mImage->GetColorRef().GetAlpha(), 255) << c.time;
        // The normal image stays on in both halves of the cycle; the blink look is added to it,
        // not put in its place.
        EXPECT_TRUE(normal.mImage->IsVisible());
    }

    // a press stops it, and so do ResetEffects and ResetState
    button->Press(0);
    EXPECT_FALSE(button->IsBlinking());
    button->SetBlinking(true, false);
    Manager().ResetEffects();
    EXPECT_FALSE(button->IsBlinking());
    button->SetBlinking(true, false);
    // This comes last because it also empties the looks: the normal image is gone afterwards and
    // there is nothing left to draw.
    button->ResetState();
    EXPECT_FALSE(button->IsBlinking());
    EXPECT_EQ(button->GetState(), kUIStateNormal);
    EXPECT_EQ(button->GetLook(kUIStateNormal).mImage, nullptr);
}

TEST_F(UIButtonTest, ToggleButtonFlipsItsFaceEvenWhenLocked)
{
    auto toggle = Load<UIToggleButton>(
        "<ToggleButton id='t' width='64' height='32'><normal image='n.dds'/><false image='off.dds'/>"
        "<true image='on.dds' skipDefaultPaint='true'/></ToggleButton>");
    ASSERT_NE(toggle, nullptr);
    // The test gives up ownership before the dialog takes the pointer, so the unique_ptr will not
    // delete the button as well.
    UIToggleButton* t = toggle.release();
    t->SetRect(100, 100, 64, 32);
    mDialog->AddChild(t);
    EXPECT_FALSE(t->IsChecked());
    // The "false" node sets no size, so the face takes the button's width of 64.
    EXPECT_EQ(t->GetFace(false).mWidth, 64.0f);

    MoveTo(120, 110);
    Frame();
    Draw();
    EXPECT_TRUE(t->GetFace(false).mImage->IsVisible());
    // The unchecked face does not set "skipDefaultPaint", so the button's normal look is drawn
    // along with it.
    EXPECT_TRUE(t->GetLook(kUIStateNormal).mImage->IsVisible());

    // a click flips it; the checked face skips the button's own drawing
    mClock.time = 20.0;
    // Cleared so that the four events counted below belong to this click alone.
    mDialog->seen.clear();
    Click();
    EXPECT_TRUE(t->IsChecked());
    // The flip hides the old face at once, without waiting for a draw.
    EXPECT_FALSE(t->GetFace(false).mImage->IsVisible());
    EXPECT_EQ(mDialog->seen.size(), 4u);
    // The earlier Draw left the normal image visible. Hiding everything first makes the check
    // below show that the checked face's draw did not bring it back.
    t->HideDrawnObjects();
    Draw();
    EXPECT_TRUE(t->GetFace(true).mImage->IsVisible());
    EXPECT_FALSE(t->GetLook(kUIStateNormal).mImage->IsVisible());

    // locked out: it still flips, without a click
    Manager().LockToBlinkingButtons();
    mDialog->seen.clear();
    // The press turns the toggle from checked to unchecked, but the dialog sees no event, so
    // listeners do not hear of this change.
    t->Press(0);
    EXPECT_FALSE(t->IsChecked());
    EXPECT_TRUE(mDialog->seen.empty());
    Manager().UnlockButtons();

    // Setting the value from code sends no event either; a real click sent four.
    t->SetChecked(true);
    EXPECT_TRUE(mDialog->seen.empty());
    // The reset clears the checked value, the face images and the skip flag together, so nothing
    // from the old layout carries over.
    t->ResetState();
    EXPECT_FALSE(t->IsChecked());
    EXPECT_EQ(t->GetFace(true).mImage, nullptr);
    EXPECT_FALSE(t->GetFace(true).mSkipDefaultPaint);
}

} // namespace
} // namespace uitest
