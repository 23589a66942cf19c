// The slider: loading and set-up with their failures, the knob's place
// and travel, the value, pressing, dragging and drawing the track.

#include "UIInputFixture.h"

#include "render/BitmapManager.h"
#include "ui/UISlider.h"

namespace uitest
{
namespace
{

// Sliders are tested inside the dialog of the input fixture, which records the events it receives
// in its seen list. The pictures have known sizes, so places and widths can be worked out by hand.
class UISliderTest : public UIInputTest
{
protected:
    void SetUp() override
    {
        UIInputTest::SetUp();
        AddPicture("knob.dds", 20, 16);
        AddPicture("bg.dds", 200, 16);
        AddPicture("cap.dds", 6, 16);
        AddPicture("mid.dds", 4, 16);
        AddPicture("hbg.dds", 200, 16);
    }
    // The dialog serves as the parent for loading, but the slider is not added to it: the caller
    // owns the result, and it goes with the pointer.
    std::unique_ptr<UISlider> Load(const std::string& xml) { return LoadAs<UISlider>(xml, mDialog); }
    // The slider loaded into the dialog; null when it failed.
    UISlider* Add(const std::string& xml)
    {
        std::unique_ptr<UISlider> slider = Load(xml);
        if (!slider)
            return nullptr;
        // Ownership passes to the dialog here. The raw pointer is for looking at the slider and
        // must not be deleted by the test.
        UISlider* raw = slider.release();
        mDialog->AddChild(raw);
        return raw;
    }
    // Starting from the first order number makes the layers predictable: the first image drawn
    // gets exactly kFirstDrawOrder.
    void Draw() { mDialog->Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder); }
    int32_t MovedEvents() const
    {
        // Other kinds of event in the list are passed over. The list keeps growing, so a test
        // clears it before the step it wants to count.
        int32_t count = 0;
        for (const SeenEvent& event : mDialog->seen)
            count += event.kind == kUIEventSliderMoved ? 1 : 0;
        return count;
    }
};

TEST_F(UISliderTest, LoadingChecksAttributesAndKnobSize)
{
    struct Case
    {
        const char* xml;
        bool loads;
        // The complete console output expected, in order. In these cases a line with '?' goes with
        // a slider that is refused, and one with '!' with a slider that still loads.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"<Slider id='s' width='200' height='20' knobWidth='20' orientation='H'/>", true, {}},
        {"<Slider id='s' width='200' height='20' knobWidth='20' orientation='diagonal'/>",
         false,
         {"?UISlider 's': Invalid orientation 'diagonal'"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20' extent='0'/>",
         false,
         {"?UISlider 's': Invalid extent 0.000000"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20' minknobsize='0.5'/>",
         false,
         {"?UISlider 's': Invalid minKnobSize 0.500000"}},
        {"<Slider id='s' width='200' height='20' knobWidth='-3'/>",
         false,
         {"?UISlider 's': Invalid knob width -3.000000"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20' knobHeight='0'/>",
         false,
         {"?UISlider 's': Invalid knob height 0.000000"}},
        // a horizontal knob needs a width, a vertical one a height
        {"<Slider id='s' width='200' height='20'/>", false, {"?UISlider 's': Explicit knob width required"}},
        {"<Slider id='s' width='20' height='200' orientation='vert'/>",
         false,
         {"?UISlider 's': Explicit knob height required"}},
        {"<Slider id='s' width='200' height='20'><normal image='knob.dds'/></Slider>", true, {}},
        // track groups and their failures
        {"<Slider id='s' width='200' height='20' knobWidth='20'><normal background='nothere.dds'/></Slider>",
         false,
         {"?UISlider 's': Could not create bitmap 'nothere.dds'"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20'><normal><left image='cap.dds' width='0'/>"
         "</normal></Slider>",
         false,
         {"?UISlider 's': Invalid image width '0'"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20'><pressed><bottom height='x'/></pressed>"
         "</Slider>",
         false,
         {"?UISlider 's': Invalid image height 'x'"}},
        {"<Slider id='s' width='200' height='20' knobWidth='20'><normal><center activationMask='m'/>"
         "</normal></Slider>",
         true,
         {"!UISlider 's': Unused activation mask 'm'"}},
        // attributes under a node that is no state fail without a word
        {"<Slider id='s' width='200' height='20' knobWidth='20'><blinking image='knob.dds'/></Slider>",
         false,
         {}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        // The slider dies at the end of each round, so whatever it loaded has to be released
        // before the bitmap count below.
        const auto slider = Load(c.xml);
        EXPECT_EQ(slider != nullptr, c.loads) << c.xml;
        // The whole list is compared, so a surplus message fails the case as much as a missing
        // one.
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.xml;
    }
    // This covers the refused sliders too: one that fails after loading some of its pictures must
    // give them back.
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);

    // a vertical knob without a width takes the slider's; the normal image
    // gives the knob its size
    const auto vertical = Load("<Slider id='s' width='24' height='200' orientation='v' knobHeight='30'/>");
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->IsVertical());
    EXPECT_FLOAT_EQ(vertical->GetKnobWidth(), 24.0f);
    // With no extent given, a slider takes its length along its direction, here the height of 200.
    EXPECT_FLOAT_EQ(vertical->GetExtent(), 200.0f);
    const auto imaged = Load("<Slider id='s' width='200' height='40'><normal image='knob.dds'/></Slider>");
    ASSERT_NE(imaged, nullptr);
    EXPECT_FLOAT_EQ(imaged->GetKnobWidth(), 20.0f);
    // The height of 16 comes from the picture, not from the slider, which is 40 high.
    EXPECT_FLOAT_EQ(imaged->GetKnobHeight(), 16.0f);
}

TEST_F(UISliderTest, ValueKnobPlaceAndRatio)
{
    UISlider* slider = Add("<Slider id='s' width='200' height='20' knobWidth='20'/>");
    ASSERT_NE(slider, nullptr);
    // The travel is the length less the knob: 200 - 20 = 180.
    EXPECT_FLOAT_EQ(slider->GetTravel(), 180.0f);
    float x = 0.0f;
    float y = 0.0f;
    // The centre is measured from the slider's own corner. At value 0 it lies half a knob in, at
    // 10, and half the height down, at 10.
    slider->GetKnobCenter(x, y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 10.0f);

    struct Case
    {
        float set;
        float stored;
        int32_t events;
    };
    // clamped; an unchanged value posts nothing
    const Case cases[] = {
        {1.7f, 1.0f, 1}, {1.0f, 1.0f, 0}, {5.0f, 1.0f, 0}, {0.25f, 0.25f, 1}, {-2.0f, 0.0f, 1}};
    // The rows share one slider and depend on their order, since each starts from the value the
    // last one left. 5.0 posts nothing because it is clamped to 1.0 first and then found equal to
    // the stored 1.0; -2.0 changes 0.25 to 0.0 and posts once.
    for (const Case& c : cases)
    {
        mDialog->seen.clear();
        slider->SetValue(c.set, true);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.stored) << c.set;
        EXPECT_EQ(MovedEvents(), c.events) << c.set;
    }
    slider->SetValue(1.0f, false);
    slider->GetKnobCenter(x, y);
    // At value 1 the centre has moved by the full travel: 10 + 180 = 190.
    EXPECT_FLOAT_EQ(x, 190.0f);

    const auto ratio = Load("<Slider id='r' width='100' height='10' knobWidth='20' minknobsize='8'/>");
    ASSERT_NE(ratio, nullptr);
    // The ratio is of the slider's length: 0.05 x 100 = 5 is below the minimum of 8, so 8 is used.
    // Next, 0.5 x 100 = 50 is taken as it is. The height, across the direction of travel, stays at
    // 10.
    ratio->SetKnobSizeRatio(0.05f);
    EXPECT_FLOAT_EQ(ratio->GetKnobWidth(), 8.0f);
    ratio->SetKnobSizeRatio(0.5f);
    EXPECT_FLOAT_EQ(ratio->GetKnobWidth(), 50.0f);
    EXPECT_FLOAT_EQ(ratio->GetKnobHeight(), 10.0f);
}

TEST_F(UISliderTest, PressingTheKnobKeepsTheGrabAndElsewhereJumps)
{
    UISlider* slider = Add("<Slider id='s' x='100' y='100' width='200' height='20' knobWidth='20'/>");
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.5f, false);
    // the knob's centre is at 200; press 5 right of it
    MoveTo(205, 110);
    // The move gets a frame of its own, so the press in the next frame finds the pointer already
    // in place.
    Frame();
    SetButton(0, true);
    Frame();
    ASSERT_EQ(slider->GetState(), kUIStatePressed);
    // The press landed 5 off the centre, yet the value has not changed: grabbing the knob does not
    // pull it to the pointer.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    float x = 0.0f;
    float y = 0.0f;
    // dragging 45 further keeps the pointer 5 right of the centre
    MoveTo(250, 110);
    Frame();
    slider->GetKnobCenter(x, y);
    // GetKnobCenter counts from the slider, so its x of 100 is added to compare with the screen.
    // 250 - 5 = 245 is 145 within the slider, and (145 - 10) / 180 = 0.75.
    EXPECT_FLOAT_EQ(x + 100.0f, 245.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    // past the end: clamped
    MoveTo(299, 110);
    Frame();
    // The centre would go to 299 - 5 = 294, or 194 within the slider, and (194 - 10) / 180 is
    // about 1.02, which is cut to 1.
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    // The release ends the grab; the 5 pixels kept for this drag must not carry over to the next
    // press.
    SetButton(0, false);
    Frame();

    // a press off the knob puts its centre under the pointer
    mDialog->seen.clear();
    // At value 1 the knob covers 280 to 300, so 146 is well off it.
    MoveTo(146, 110);
    Frame();
    SetButton(0, true);
    Frame();
    slider->GetKnobCenter(x, y);
    EXPECT_FLOAT_EQ(x + 100.0f, 146.0f);
    // 146 is 46 within the slider, and (46 - 10) / 180 = 0.2.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);
    EXPECT_EQ(MovedEvents(), 1);
    SetButton(0, false);
    Frame();
}

TEST_F(UISliderTest, DrawsKnobThenTrackFallingBackToTheNormalRecord)
{
    // The highlighted state defines no more than a start cap and a colour, so the rest of its look
    // has to come from the normal state. No knob width is needed, since knob.dds supplies 20 x 16.
    UISlider* slider = Add(
        "<Slider id='s' x='100' y='100' width='200' height='16'>"
        "<normal image='knob.dds' background='bg.dds'><left image='cap.dds'/><right image='cap.dds'/>"
        "<middle image='mid.dds'/></normal>"
        "<highlighted backgroundcolor='ff0000'><left image='cap.dds' width='10'/></highlighted></Slider>");
    ASSERT_NE(slider, nullptr);
    // These are references into the slider, so the checks after the second draw see its current
    // images.
    const UISlider::Track& normal = slider->GetTrack(kUIStateNormal);
    const UISlider::Track& highlighted = slider->GetTrack(kUIStateHighlighted);
    // unset colours take the normal one
    EXPECT_EQ(slider->GetTrack(kUIStatePressed).mBackgroundColor, BLColor::White());

    Draw();
    const int32_t first = UIManager::kFirstDrawOrder;
    // Each image takes the next number: knob, start, end, middle, background. An image added to
    // this chain shifts all the numbers after it.
    EXPECT_EQ(slider->GetLook(kUIStateNormal).mImage->GetLayer(), first);
    EXPECT_EQ(normal.mPieces[UISlider::kPieceStart].mImage->GetLayer(), first + 1);
    EXPECT_EQ(normal.mPieces[UISlider::kPieceEnd].mImage->GetLayer(), first + 2);
    EXPECT_EQ(normal.mPieces[UISlider::kPieceMiddle].mImage->GetLayer(), first + 3);
    EXPECT_EQ(normal.mBackground->GetLayer(), first + 4);
    // the pieces' places on the screen (the slider stands at 100): caps at
    // both ends, the middle between them
    struct Place
    {
        ManagedBitmap* image;
        float x;
        float width;
    };
    // The caps keep their picture's width of 6. The end cap starts at 100 + 200 - 6 = 294, and the
    // middle is stretched from 4 to what is left, 200 - 6 - 6 = 188.
    const Place places[] = {{normal.mPieces[UISlider::kPieceStart].mImage, 100.0f, 6.0f},
                            {normal.mPieces[UISlider::kPieceEnd].mImage, 294.0f, 6.0f},
                            {normal.mPieces[UISlider::kPieceMiddle].mImage, 106.0f, 188.0f}};
    for (const Place& place : places)
    {
        float px = 0.0f;
        float py = 0.0f;
        place.image->GetPosition(&px, &py);
        float width = 0.0f;
        float height = 0.0f;
        place.image->GetSize(width, height);
        EXPECT_FLOAT_EQ(px, place.x);
        EXPECT_FLOAT_EQ(width, place.width);
        EXPECT_TRUE(place.image->IsVisible());
    }

    // hovered: its own start cap, the normal record's other images, tinted
    // with the hovered colour
    MoveTo(250, 108);
    // The knob stands at value 0 and covers 100 to 120, so the pointer at 250 is over the bare
    // track; that is enough to highlight the slider.
    Frame();
    ASSERT_EQ(slider->GetState(), kUIStateHighlighted);
    Draw();
    ManagedBitmap* ownStart = highlighted.mPieces[UISlider::kPieceStart].mImage;
    EXPECT_TRUE(ownStart->IsVisible());
    // The normal cap was shown by the first draw. It has to be hidden when another takes its
    // place, or both would stand at the left end.
    EXPECT_FALSE(normal.mPieces[UISlider::kPieceStart].mImage->IsVisible());
    EXPECT_TRUE(normal.mBackground->IsVisible());
    EXPECT_TRUE(normal.mPieces[UISlider::kPieceMiddle].mImage->IsVisible());
    // The fallback uses the normal state's own bitmap and recolours it, not a copy. The colour
    // therefore has to be set again on each change of state.
    EXPECT_EQ(normal.mBackground->GetColorRef(), BLColor(uint8_t(255), uint8_t(0), uint8_t(0)));
    float width = 0.0f;
    float height = 0.0f;
    ownStart->GetSize(width, height);
    // The width in the layout overrides the 6 of the picture.
    EXPECT_FLOAT_EQ(width, 10.0f);

    // hiding leaves no track image on screen
    slider->HideDrawnObjects();
    // The last draw mixed images of two states, so hiding has to reach both and not just the
    // current one.
    EXPECT_FALSE(ownStart->IsVisible());
    EXPECT_FALSE(normal.mBackground->IsVisible());
    EXPECT_FALSE(normal.mPieces[UISlider::kPieceMiddle].mImage->IsVisible());
    EXPECT_FALSE(slider->GetLook(kUIStateNormal).mImage->IsVisible());
}

TEST_F(UISliderTest, TheFactoryMakesSliders)
{
    // The factory hands out the base type, so the class name is checked to tell what was made. No
    // dialog owns the element, and the test has to give it back itself.
    UIBase* made = UIManager::CreateElement("UISlider", true);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), "UISlider");
    UIManager::DestroyElement(made);
}

} // namespace
} // namespace uitest
