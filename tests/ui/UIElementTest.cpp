// Placed elements: layout attributes, positions in full-screen and pixel
// parents, defaults, sibling order, hit tests and the timed animations on a
// test frame clock.

#include "UITestFixture.h"

#include <cmath>

namespace uitest
{
namespace
{

class UIElementTest : public UITest
{
protected:
    // A box of the size at (0, 0), without parent.
    static std::unique_ptr<TestBox> Box(float width, float height)
    {
        auto box = std::make_unique<TestBox>();
        box->SetRect(0.0f, 0.0f, width, height);
        return box;
    }
};

TEST_F(UIElementTest, XIsAnOriginInFullScreenParentsAndAnOffsetElsewhere)
{
    struct Case
    {
        float parentWidth;
        float parentHeight;
        float originX, originY, offsetX, offsetY;
    };
    const Case cases[] = {
        {1024.0f, 768.0f, 100.0f, 50.0f, 0.0f, 0.0f},
        {400.0f, 768.0f, 0.0f, 0.0f, 100.0f, 50.0f},
        {1024.0f, 767.0f, 0.0f, 0.0f, 100.0f, 50.0f},
    };
    for (const Case& c : cases)
    {
        auto box = Box(c.parentWidth, c.parentHeight);
        auto e = LoadAs<TestBitmap>("<TestBitmap id=\"e\" x=\"100\" y=\"50\"/>", box.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetOwnState().GetX(), c.originX) << c.parentWidth;
        EXPECT_EQ(e->GetOwnState().GetY(), c.originY) << c.parentWidth;
        EXPECT_EQ(e->GetOwnState().GetOffsetX(), c.offsetX) << c.parentWidth;
        EXPECT_EQ(e->GetOwnState().GetOffsetY(), c.offsetY) << c.parentWidth;
    }
}

TEST_F(UIElementTest, EndAttributesUseTheOriginReadBeforeThem)
{
    struct Case
    {
        const char* xml;
        float width;
        float height;
    };
    const Case cases[] = {
        {"<TestBitmap id=\"e\" x=\"100\" xend=\"300\" y=\"10\" yend=\"40\"/>", 200.0f, 30.0f},
        {"<TestBitmap id=\"e\" xend=\"300\" x=\"100\" yend=\"40\" y=\"10\"/>", 300.0f, 40.0f},
    };
    for (const Case& c : cases)
    {
        auto e = LoadAs<TestBitmap>(c.xml);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetWidth(), c.width) << c.xml;
        EXPECT_EQ(e->GetHeight(), c.height) << c.xml;
    }
}

TEST_F(UIElementTest, LayoutAttributesAndDefaults)
{
    auto e = LoadAs<TestBitmap>("<TestBitmap id=\"e\" left=\"3\" top=\"4\" rotation=\"90\" sleeping=\"yes\" "
                                "canbepicked=\"off\" pickmask=\"mask\" alignH=\"right\" alignV=\"top\" "
                                "modulationcolor=\"102030:40\"/>");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetOwnState().GetLeft(), 3.0f);
    EXPECT_EQ(e->GetOwnState().GetTop(), 4.0f);
    EXPECT_EQ(e->GetOwnState().GetRotation(), 90.0f);
    EXPECT_TRUE(e->IsSleeping());
    EXPECT_FALSE(e->CanBePicked());
    EXPECT_STREQ(e->GetPickMaskName().GetText(), "mask");
    EXPECT_EQ(e->GetAlignH(), kUIAlignMax);
    EXPECT_EQ(e->GetAlignV(), kUIAlignMin);
    EXPECT_EQ(e->GetOwnState().GetColor(),
              BLColor(uint8_t(0x10), uint8_t(0x20), uint8_t(0x30), uint8_t(0x40)));
    // no size given: far more than the screen
    EXPECT_EQ(e->GetWidth(), UIElement::kDefaultWidth);
    EXPECT_EQ(e->GetHeight(), UIElement::kDefaultHeight);
    EXPECT_EQ(e->GetWidth(), 3024.0f);

    auto plain = LoadAs<TestBitmap>("<TestBitmap id=\"p\" width=\"0\"/>");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWidth(), 0.0f);
    EXPECT_FALSE(plain->IsSleeping());
    EXPECT_TRUE(plain->CanBePicked());
    EXPECT_EQ(plain->GetAlignH(), kUIAlignFit);
    EXPECT_EQ(plain->GetAlignV(), kUIAlignFit);
}

TEST_F(UIElementTest, SetPosXInItsFiveCases)
{
    // parent: origin (50, 0), offset (7, 0), 400 wide (not full screen)
    auto parent = Box(400.0f, 300.0f);
    parent->SetXPosition(50.0f, 7.0f);
    auto full = Box(1024.0f, 768.0f);

    struct Case
    {
        const char* name;
        UIContainer* parent;
        bool add;
        bool offsetOnly;
        float origin;
        float offset;
    };
    const Case cases[] = {
        {"offset only", parent.get(), false, true, 11.0f, 20.0f},
        {"no parent", nullptr, false, false, 20.0f, 0.0f},
        {"added to the parent's offset", parent.get(), true, false, 11.0f, 27.0f},
        {"full-screen parent", full.get(), false, false, 20.0f, 0.0f},
        {"pixel parent", parent.get(), false, false, 50.0f, 27.0f},
    };
    for (const Case& c : cases)
    {
        TestBitmap e;
        e.SetXPosition(11.0f, 13.0f);
        if (c.parent != nullptr)
            c.parent->AddChild(&e);
        e.SetPosX(20.0f, c.add, c.offsetOnly);
        EXPECT_EQ(e.GetOwnState().GetX(), c.origin) << c.name;
        EXPECT_EQ(e.GetOwnState().GetOffsetX(), c.offset) << c.name;
        if (c.parent != nullptr)
            c.parent->RemoveChild(&e);
    }
}

TEST_F(UIElementTest, LayoutInParentPlacesPerAlignment)
{
    struct Case
    {
        const char* alignH;
        const char* alignV;
        float offsetX, offsetY, width, height;
    };
    const Case cases[] = {
        {"min", "max", 0.0f, 200.0f, 100.0f, 100.0f},
        {"center", "middle", 150.0f, 100.0f, 100.0f, 100.0f},
        {"fit", "fit", 0.0f, 0.0f, 400.0f, 300.0f},
    };
    for (const Case& c : cases)
    {
        auto parent = Box(400.0f, 300.0f);
        auto e = LoadAs<TestBitmap>(std::string("<TestBitmap id=\"e\" width=\"100\" height=\"100\" "
                                                "adjustToParent=\"1\" alignH=\"") +
                                        c.alignH + "\" alignV=\"" + c.alignV + "\"/>",
                                    parent.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetOwnState().GetOffsetX(), c.offsetX) << c.alignH;
        EXPECT_EQ(e->GetOwnState().GetOffsetY(), c.offsetY) << c.alignV;
        EXPECT_EQ(e->GetWidth(), c.width) << c.alignH;
        EXPECT_EQ(e->GetHeight(), c.height) << c.alignV;
    }
}

TEST_F(UIElementTest, ContainersLayOutAdjustingChildrenWhenTheirSizeChanges)
{
    auto box = LoadAs<TestBox>("<TestBox id=\"b\" width=\"200\" height=\"100\">"
                               "<TestBitmap id=\"fill\" adjustToParent=\"true\"/>"
                               "<TestBitmap id=\"fixed\" width=\"5\" height=\"5\"/></TestBox>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetChildAt(0)->GetWidth(), 200.0f);
    box->SetSize(300.0f, 50.0f);
    EXPECT_EQ(box->GetChildAt(0)->GetWidth(), 300.0f);
    EXPECT_EQ(box->GetChildAt(0)->GetHeight(), 50.0f);
    EXPECT_EQ(box->GetChildAt(1)->GetWidth(), 5.0f);
}

TEST_F(UIElementTest, CenterOnScreenCentresInTheVirtualScreenAtEverySize)
{
    SetScreen(1600, 900);
    TestBitmap e;
    e.SetXPosition(30.0f, 5.0f);
    e.SetSize(200.0f, 100.0f);
    e.CenterOnScreen();
    EXPECT_EQ(e.GetOwnState().GetX(), 0.0f);
    EXPECT_EQ(e.GetOwnState().GetY(), 0.0f);
    EXPECT_EQ(e.GetOwnState().GetOffsetX(), 412.0f);
    EXPECT_EQ(e.GetOwnState().GetOffsetY(), 334.0f);
}

TEST_F(UIElementTest, SiblingOrderNeedsAParent)
{
    TestBitmap alone;
    EXPECT_FALSE(alone.BringToFront());
    EXPECT_FALSE(alone.MoveForward());
    EXPECT_FALSE(alone.MoveBackward());

    auto box = LoadAs<TestBox>("<TestBox id=\"b\"><TestBitmap id=\"a\"/><TestBitmap id=\"b\"/>"
                               "<TestBitmap id=\"c\"/></TestBox>");
    ASSERT_NE(box, nullptr);
    auto order = [&box]
    {
        std::string ids;
        for (int32_t i = 0; i < box->GetChildCount(); ++i)
            ids += box->GetChildAt(i)->GetIdText();
        return ids;
    };
    UIElement* a = box->GetChildAt(0);
    UIElement* c = box->GetChildAt(2);
    EXPECT_FALSE(a->MoveForward());
    EXPECT_FALSE(c->MoveBackward());
    EXPECT_TRUE(c->BringToFront());
    EXPECT_EQ(order(), "cab");
    EXPECT_TRUE(c->MoveBackward());
    EXPECT_EQ(order(), "acb");
    EXPECT_TRUE(box->GetChildAt(2)->MoveForward());
    EXPECT_EQ(order(), "abc");
}

TEST_F(UIElementTest, HiddenElementsAreSkippedByHitTestsButStillAnimate)
{
    auto box = LoadAs<TestBox>("<TestBox id=\"root\" width=\"1024\" height=\"768\">"
                               "<TestBitmap id=\"e\" width=\"100\" height=\"100\"/></TestBox>");
    ASSERT_NE(box, nullptr);
    UIRenderState screen;
    screen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
    auto* e = static_cast<TestBitmap*>(box->GetChildAt(0));

    UIElement* hit = nullptr;
    UISensitiveAreaBase* area = reinterpret_cast<UISensitiveAreaBase*>(e);
    EXPECT_TRUE(box->HitTest(50.0f, 50.0f, screen, &hit));
    EXPECT_EQ(hit, e);
    EXPECT_TRUE(box->HitTestSensitive(50.0f, 50.0f, screen, false, &area));
    EXPECT_EQ(area, nullptr);

    e->StartFade(1.0f, 0.0f, 100.0f, 0.0f);
    e->Hide();
    EXPECT_EQ(e->hideCount, 1);
    hit = nullptr;
    EXPECT_FALSE(box->HitTest(50.0f, 50.0f, screen, &hit));
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(box->HitTestSensitive(50.0f, 50.0f, screen, false, &area));

    mClock.meanDelta = 0.05f;
    box->Update();
    EXPECT_TRUE(e->IsFading());
    EXPECT_LT(e->GetOwnState().GetColor().GetAlpha(), 255);
    box->Update();
    EXPECT_FALSE(e->IsFading());
    EXPECT_EQ(e->GetOwnState().GetColor().GetAlpha(), 0);

    e->Show();
    EXPECT_TRUE(box->HitTest(50.0f, 50.0f, screen, &hit));
    // an element that cannot be picked is no selection but still covers
    e->SetCanBePicked(false);
    EXPECT_FALSE(box->HitTest(50.0f, 50.0f, screen, &hit));
    EXPECT_TRUE(box->HitTestSensitive(50.0f, 50.0f, screen, false, &area));
    // outside the element
    EXPECT_FALSE(box->HitTestSensitive(150.0f, 50.0f, screen, false, &area));
}

TEST_F(UIElementTest, SlideRunsFromStartToTarget)
{
    TestBitmap e;
    e.StartMove(0.0f, 0.0f, 500.0f, 0.0f);
    EXPECT_FALSE(e.IsMoving());
    e.StartMove(30.0f, 30.0f, 0.0f, 0.0f);
    EXPECT_FALSE(e.IsMoving());
    EXPECT_EQ(e.GetOwnState().GetOffsetX(), 30.0f);

    struct Case
    {
        float from;
        float to;
    };
    for (const Case& c : {Case{100.0f, 0.0f}, Case{-40.0f, 60.0f}})
    {
        e.StartMove(c.from, c.to, 500.0f, 0.0f);
        EXPECT_TRUE(e.IsMoving());
        EXPECT_EQ(e.GetOwnState().GetOffsetX(), c.from);
        Run(e, 480.0f, 20.0f);
        EXPECT_TRUE(e.IsMoving());
        const float remaining = std::fabs(e.GetOwnState().GetOffsetX() - c.to);
        EXPECT_NEAR(remaining, std::fabs(c.from - c.to) * 20.0f / 500.0f, 0.01f);
        Run(e, 40.0f, 20.0f);
        EXPECT_FALSE(e.IsMoving());
        EXPECT_EQ(e.GetOwnState().GetOffsetX(), c.to);
    }
}

TEST_F(UIElementTest, SlideWaitsOutItsDelay)
{
    TestBitmap e;
    e.StartMove(100.0f, 0.0f, 100.0f, 50.0f);
    Run(e, 60.0f, 20.0f);
    EXPECT_EQ(e.GetOwnState().GetOffsetX(), 100.0f);
    Run(e, 20.0f, 20.0f);
    EXPECT_EQ(e.GetOwnState().GetOffsetX(), 80.0f);
}

TEST_F(UIElementTest, FadeEndsAtItsTarget)
{
    struct Case
    {
        float from, to, duration, delay;
        float stillAt; // milliseconds: still fading, alpha not yet the target
        float doneBy;  // milliseconds: finished
        uint8_t finalAlpha;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 400.0f, 0.0f, 360.0f, 440.0f, 127},
        {0.0f, 1.0f, 400.0f, 100.0f, 460.0f, 540.0f, 255},
        {2.0f, -1.0f, 200.0f, 0.0f, 160.0f, 240.0f, 0},
    };
    for (const Case& c : cases)
    {
        TestBitmap e;
        e.StartFade(c.from, c.to, c.duration, c.delay);
        ASSERT_TRUE(e.IsFading());
        const uint8_t startAlpha = e.GetOwnState().GetColor().GetAlpha();
        EXPECT_EQ(startAlpha, c.from >= 1.0f ? 255 : 0);
        if (c.delay > 0.0f)
        {
            Run(e, c.delay, 20.0f);
            EXPECT_EQ(e.GetOwnState().GetColor().GetAlpha(), startAlpha);
            Run(e, 20.0f, 20.0f);
            EXPECT_NE(e.GetOwnState().GetColor().GetAlpha(), startAlpha);
            Run(e, c.stillAt - c.delay - 20.0f, 20.0f);
        }
        else
        {
            Run(e, c.stillAt, 20.0f);
        }
        EXPECT_TRUE(e.IsFading()) << c.to;
        EXPECT_NE(e.GetOwnState().GetColor().GetAlpha(), c.finalAlpha);
        Run(e, c.doneBy - c.stillAt, 20.0f);
        EXPECT_FALSE(e.IsFading()) << c.to;
        EXPECT_EQ(e.GetOwnState().GetColor().GetAlpha(), c.finalAlpha);
    }

    // no duration: nothing changes
    TestBitmap still;
    still.StartFade(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(still.IsFading());
    EXPECT_EQ(still.GetOwnState().GetColor().GetAlpha(), 255);
}

TEST_F(UIElementTest, SizeAnimationsRestoreTheOffsetUnlessAnEdgeIsKept)
{
    struct Case
    {
        bool keep;
        float offsetDuring;
    };
    for (const Case& c : {Case{false, 25.0f}, Case{true, 10.0f}})
    {
        TestBitmap e;
        e.SetXPosition(0.0f, 10.0f);
        e.SetYPosition(0.0f, 10.0f);
        e.StartHeightAnimation(100.0f, 50.0f, 100.0f, 0.0f, c.keep);
        e.StartWidthAnimation(100.0f, 50.0f, 100.0f, 0.0f, c.keep);
        EXPECT_EQ(e.GetHeight(), 100.0f);
        Run(e, 30.0f, 30.0f);
        EXPECT_FLOAT_EQ(e.GetHeight(), 85.0f);
        EXPECT_FLOAT_EQ(e.GetWidth(), 85.0f);
        EXPECT_FLOAT_EQ(e.GetOwnState().GetOffsetY(), c.offsetDuring);
        EXPECT_FLOAT_EQ(e.GetOwnState().GetOffsetX(), c.offsetDuring);
        Run(e, 90.0f, 30.0f);
        EXPECT_FALSE(e.IsHeightAnimating());
        EXPECT_FALSE(e.IsWidthAnimating());
        EXPECT_EQ(e.GetHeight(), 50.0f);
        EXPECT_EQ(e.GetWidth(), 50.0f);
        EXPECT_EQ(e.GetOwnState().GetOffsetY(), 10.0f);
        EXPECT_EQ(e.GetOwnState().GetOffsetX(), 10.0f);
    }

    // start equal to target runs on, changing nothing
    TestBitmap same;
    same.StartWidthAnimation(40.0f, 40.0f, 100.0f, 0.0f, false);
    Run(same, 500.0f, 20.0f);
    EXPECT_TRUE(same.IsWidthAnimating());
    EXPECT_EQ(same.GetWidth(), 40.0f);
}

} // namespace
} // namespace uitest
