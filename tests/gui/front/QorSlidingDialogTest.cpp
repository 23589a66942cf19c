// The sliding dialog's three modes on a frame clock: slides with delays and
// reversals, fades, the keep-mode placement, the open state in archives,
// and the page's instant show.

#include "../GuiTestFixture.h"

#include "ge_baselib/EMemoryArchive.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorSlidingDialog.h"
#include "ui/UIManager.h"

namespace guitest
{
namespace
{

// A dialog without a file: Create succeeds and makes no children. It
// leaves the tree when the test is done with it.
class TestDialog : public CQorSlidingDialog
{
public:
    ~TestDialog() override
    {
        // The dialogs are locals of the tests, so they have to be out of the tree before their
        // storage ends. A test that closed its dialog has already detached it, hence the check.
        if (IsAttached())
            Detach();
    }
    bool Create() override
    {
        ++created;
        return true;
    }
    int32_t created = 0;
};

class TestPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

class QorSlidingDialogTest : public GuiTest
{
protected:
    // Open at (100, 50), closed at (100, -200): a slide of 250 up.
    void MakeSliding(TestDialog& dialog, float duration)
    {
        // The dialog is attached and open first, so SetSlide finds it open and it stands at y 50
        // afterwards. The last argument, false, lets SetSlide switch the mode; with true the mode
        // stays as it was.
        dialog.ShowInstantly();
        dialog.SetSlide(100.0f, 50.0f, 100.0f, -200.0f, duration, false);
    }
    static float Y(const TestDialog& dialog) { return dialog.GetPosY(); }
};

TEST_F(QorSlidingDialogTest, ConstructionIsModeNoneShownState)
{
    TestDialog dialog;
    EXPECT_EQ(dialog.GetSlideMode(), CQorSlidingDialog::kModeNone);
    EXPECT_EQ(dialog.GetRate(), 1.0f);
    EXPECT_EQ(dialog.GetDelay(), 0.0f);
    EXPECT_FALSE(dialog.IsSliding());
    // not attached: not open
    EXPECT_FALSE(dialog.IsOpen());
    dialog.ShowInstantly();
    EXPECT_EQ(dialog.created, 1);
    EXPECT_TRUE(dialog.IsAttached());
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Close();
    EXPECT_FALSE(dialog.IsAttached());
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(QorSlidingDialogTest, SlideInWithDelayThenSlideOutWaitsThenCloses)
{
    TestDialog dialog;
    MakeSliding(dialog, 1.0f);
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(Y(dialog), 50.0f);

    // On a dialog that is already open, SlideIn moves nothing but still sets the delay, and the
    // SlideOut after it has to wait for that delay. The frame step of 0.0625 is a power of two, so
    // eight steps add up to exactly 0.5 and the delay can be compared with 0 without a tolerance.
    dialog.SlideIn(0.5f);
    dialog.SlideOut();
    // the delay holds the closing back: nothing moves for half a second
    Run(dialog, 0.5f, 0.0625f);
    EXPECT_EQ(Y(dialog), 50.0f);
    EXPECT_TRUE(dialog.IsSliding());
    EXPECT_EQ(dialog.GetDelay(), 0.0f);
    // then it slides towards the closed position, linearly
    Run(dialog, 0.25f, 0.0625f);
    // Progress runs from 1 (open) to 0 (closed). A quarter second of a one second slide leaves
    // 0.75, which puts y at 50 - 62.5 = -12.5.
    EXPECT_NEAR(dialog.GetProgress(), 0.75f, 1e-4f);
    EXPECT_NEAR(Y(dialog), 50.0f - 250.0f * 0.25f, 1e-3f);
    // A dialog on its way out no longer counts as open, although three quarters of the way is
    // still left.
    EXPECT_FALSE(dialog.IsOpen());
    Run(dialog, 1.0f, 0.0625f);
    EXPECT_FALSE(dialog.IsSliding());
    EXPECT_EQ(dialog.GetProgress(), 0.0f);
    // The rate keeps its sign after the slide ends, so it tells the last direction and not whether
    // the dialog is moving; IsSliding answers that.
    EXPECT_EQ(dialog.GetRate(), -1.0f);
    EXPECT_EQ(Y(dialog), -200.0f);
    // closed in mode 1 is still attached and visible
    EXPECT_TRUE(dialog.IsAttached());
    EXPECT_FALSE(dialog.IsSleeping());
}

TEST_F(QorSlidingDialogTest, IsOpenOnlyOnceTheDelayHasRunOut)
{
    TestDialog dialog;
    MakeSliding(dialog, 1.0f);
    dialog.SnapClosed();
    dialog.SlideIn(0.5f);
    // The rate turns positive at once, while IsOpen also waits for the delay, so the two differ
    // for the first half second.
    EXPECT_GT(dialog.GetRate(), 0.0f);
    EXPECT_FALSE(dialog.IsOpen());
    Run(dialog, 0.25f, 0.0625f);
    EXPECT_FALSE(dialog.IsOpen());
    Run(dialog, 0.25f, 0.0625f);
    // open before it has moved
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.GetProgress(), 0.0f);
    EXPECT_EQ(Y(dialog), -200.0f);
}

TEST_F(QorSlidingDialogTest, ASlideFromHalfWayTakesHalfTheDuration)
{
    TestDialog dialog;
    MakeSliding(dialog, 2.0f);
    dialog.SnapClosed();
    dialog.SlideIn(0.0f);
    Run(dialog, 1.0f, 0.0625f);
    ASSERT_NEAR(dialog.GetProgress(), 0.5f, 1e-4f);
    // reversed there, and back again: the way left is half of it
    dialog.SlideOut();
    // Reversing keeps the progress of 0.5, so half of the 2 seconds is left. After 0.875 s the
    // dialog is still moving; the next 0.1875 s makes 1.0625 s, one frame past the end, where y
    // must be exactly 50.
    dialog.SlideIn(0.0f);
    Run(dialog, 0.875f, 0.0625f);
    EXPECT_TRUE(dialog.IsSliding());
    EXPECT_LT(Y(dialog), 50.0f);
    Run(dialog, 0.1875f, 0.0625f);
    EXPECT_FALSE(dialog.IsSliding());
    EXPECT_EQ(Y(dialog), 50.0f);
    EXPECT_EQ(dialog.GetRate(), 1.0f);
}

TEST_F(QorSlidingDialogTest, FadeModeClosedIsAttachedVisibleAndTransparent)
{
    TestDialog dialog;
    dialog.ShowInstantly();
    dialog.SetColor(BLColor(uint8_t(10), uint8_t(20), uint8_t(30), uint8_t(200)));
    dialog.SetFade(1.0f);
    EXPECT_EQ(dialog.GetSlideMode(), CQorSlidingDialog::kModeFade);
    // SetFade on an open dialog replaces the alpha of 200 set above with the full 255; the fade
    // then owns the alpha channel.
    EXPECT_EQ(dialog.GetOwnState().GetColor().GetAlpha(), 255);
    dialog.SlideOut();
    Run(dialog, 0.5f, 0.0625f);
    // Half of 255 is 127.5, so the tolerance of 1 accepts either way of rounding.
    EXPECT_NEAR(dialog.GetOwnState().GetColor().GetAlpha(), 127, 1);
    Run(dialog, 0.625f, 0.0625f);
    const BLColor& color = dialog.GetOwnState().GetColor();
    EXPECT_EQ(color.GetAlpha(), 0);
    // red, green and blue stay
    EXPECT_EQ(color.GetRed(), 10);
    EXPECT_EQ(color.GetBlue(), 30);
    EXPECT_TRUE(dialog.IsAttached());
    EXPECT_FALSE(dialog.IsSleeping());
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(QorSlidingDialogTest, KeepModeOnModeNonePlacesOnlyAndOpeningStillShowsAndHides)
{
    TestDialog dialog;
    dialog.ShowInstantly();
    dialog.SetSlide(300.0f, 200.0f, 300.0f, 900.0f, 1.0f, true);
    EXPECT_EQ(dialog.GetSlideMode(), CQorSlidingDialog::kModeNone);
    EXPECT_EQ(dialog.GetPosX(), 300.0f);
    EXPECT_EQ(dialog.GetPosY(), 200.0f);
    EXPECT_EQ(dialog.GetOwnState().GetX(), 300.0f);
    // The closed position is kept as an offset from the open one: 900 - 200 = 700.
    EXPECT_EQ(dialog.GetClosedOffsetY(), 700.0f);
    dialog.SlideOut();
    // Without a slide or a fade, closing puts the dialog to sleep, whereas the two animated modes
    // leave it awake when closed.
    EXPECT_TRUE(dialog.IsSleeping());
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_FALSE(dialog.IsSliding());
    dialog.SlideIn(0.5f);
    EXPECT_FALSE(dialog.IsSleeping());
    // The delay of 0.5 has no effect in this mode: the dialog is open before a single frame has
    // run.
    EXPECT_TRUE(dialog.IsOpen());
    // the position never moved
    Run(dialog, 1.0f, 0.1f);
    EXPECT_EQ(dialog.GetPosY(), 200.0f);
}

TEST_F(QorSlidingDialogTest, OpenStateRoundTripsWithoutAnimation)
{
    for (const bool open : {true, false})
    {
        TestDialog written;
        MakeSliding(written, 1.0f);
        if (!open)
            written.SnapClosed();
        EMemoryArchive archive;
        ASSERT_TRUE(written.SaveOpenState(&archive));

        TestDialog read;
        MakeSliding(read, 1.0f);
        // The reading dialog starts in the opposite state to the saved one, so a load that did
        // nothing would fail the checks.
        if (open)
            read.SnapClosed();
        EXPECT_TRUE(read.LoadOpenState(&archive)) << open;
        EXPECT_EQ(read.IsOpen(), open);
        EXPECT_FALSE(read.IsSliding());
        // No frame has run since the load, so the position must have jumped straight to its end.
        EXPECT_EQ(Y(read), open ? 50.0f : -200.0f);
    }
}

TEST_F(QorSlidingDialogTest, AnArchiveWithoutTheBooleanLeavesTheStateAndFails)
{
    TestDialog dialog;
    MakeSliding(dialog, 1.0f);
    EMemoryArchive empty;
    EXPECT_FALSE(dialog.LoadOpenState(&empty));
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(Y(dialog), 50.0f);
    EXPECT_FALSE(dialog.LoadOpenState(nullptr));
}

TEST_F(QorSlidingDialogTest, CenteredPositionIsInVirtualUnits)
{
    float x = 0.0f;
    float y = 0.0f;
    CQorSlidingDialog::GetCenteredPosition(200.0f, 100.0f, x, y);
    // The results fit a virtual screen of 1024 by 768: (1024 - 200) / 2 = 412 and (768 - 100) / 2
    // = 334.
    EXPECT_EQ(x, 412.0f);
    EXPECT_EQ(y, 334.0f);
}

TEST_F(QorSlidingDialogTest, PageShowsInstantlyAtTheTop)
{
    TestPage page;
    // The page is hidden before it is shown, so ShowInstantly has to wake it as well as attach it.
    page.Hide();
    page.ShowInstantly();
    EXPECT_NE(page.GetParent(), nullptr);
    EXPECT_FALSE(page.IsSleeping());
    // Unlike TestDialog, this page has no destructor that detaches it, so the test must take it
    // out of the tree before the local goes away.
    page.Detach();
    EXPECT_EQ(page.GetParent(), nullptr);
}

} // namespace
} // namespace guitest
