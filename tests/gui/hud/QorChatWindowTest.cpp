// The chat window over the shipped layout, lines 20 units high: lines
// pushing out the oldest, one line going every 25 seconds without chat,
// the input's cancel, and the lines' stay on the pause page.

#include "gui/hud/QorChatWindow.h"
#include "../front/FrontEndFixture.h"

#include "game/controller/Game.h"
#include "support/NarrowText.h"
#include "ui/UIBox.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <memory>
#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Drives a real CQorChatWindow over a clock the test moves by hand, and reads the outcome back
// through the window's getters. SetUp makes the game before the window and leaves the window
// attached but closed, so a later IsOpen shows that the tested call opened it. Chat lines enter
// through AddLine and the input through OpenInput and CancelInput, while time passes only in
// RunTo, which moves mClock and calls Update once per step. TearDown undoes this in reverse order.
class QorChatWindowTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // Half a second is exact in binary, so adding it up many times brings no rounding drift
        // into the clock.
        mClock.meanDelta = 0.5f;
        QOR::Game::Create()->SetGameType(3);
        mWindow = std::make_unique<CQorChatWindow>();
        // Every line counts as 20 high whatever its text and width, so the positions below follow
        // from plain sums and not from font data.
        mWindow->SetLineMeasure([](const BLWString&, float) { return 20.0f; });
        mWindow->ShowInstantly();
        ASSERT_TRUE(mWindow->IsAttached()) << ConsoleText();
        mWindow->SnapClosed();
        ASSERT_NE(mWindow->GetInput(), nullptr) << ConsoleText();
    }
    void TearDown() override
    {
        mWindow->Detach();
        mWindow.reset();
        QOR::Game::Destroy();
        FrontEndTest::TearDown();
    }
    // Frames up to the clock's time.
    void RunTo(double time)
    {
        // The test looks at where the next frame would end, so the clock never passes the given
        // time: from 24.5, RunTo(25.0) runs one frame and stops, as 25.5 is too late. The small
        // tolerance keeps a last frame that rounding puts just above the limit.
        while (mClock.time + mClock.meanDelta <= time + 1e-6)
        {
            // The clock moves before the update, so the window sees the time at the end of the
            // frame.
            mClock.time += mClock.meanDelta;
            mWindow->Update();
        }
    }
    // GetLine's result is used at once, so the index must lie below GetLineCount; the tests assert
    // the count first.
    std::string Line(int32_t index) const { return Narrow(mWindow->GetLine(index)->GetText()); }

    std::unique_ptr<CQorChatWindow> mWindow;
};

TEST_F(QorChatWindowTest, ALineThatDoesNotFitPushesOutTheOldest)
{
    EXPECT_TRUE(mWindow->GetInput()->IsSleeping());
    EXPECT_TRUE(mWindow->GetBackground()->GetOwnState().GetColor() == mWindow->GetInactiveColour());
    // the text box is 116 high: five lines of 20
    const char16_t* texts[] = {u"one", u"two", u"three", u"four", u"five", u"six"};
    for (const char16_t* text : texts)
        mWindow->AddLine(BLWString(u"Ann"), BLWString(text));
    // Five lines end at 100. A sixth would end at 120, beyond 116, so "one" goes, the others move
    // up by 20 and "six" gets the top at 80.
    ASSERT_EQ(mWindow->GetLineCount(), 5);
    EXPECT_FLOAT_EQ(mWindow->GetNextTop(), 100.0f);
    EXPECT_NE(Line(0).find("two"), std::string::npos);
    EXPECT_NE(Line(4).find("six"), std::string::npos);
    EXPECT_FLOAT_EQ(mWindow->GetLine(4)->GetOwnState().GetOffsetY(), 80.0f);
    // the line is the formatted chat line in the line font
    EXPECT_EQ(Narrow(mWindow->GetLine(4)->GetFont()), CQorChatWindow::kLineFont);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the A of "Ann" would become part of the escape. The five characters are the bracket, the
    // escape and the name.
    EXPECT_EQ(Line(4).substr(0, 5), "<\x1b"
                                    "Ann");
    EXPECT_TRUE(mWindow->IsOpen());
}

TEST_F(QorChatWindowTest, WithoutChatALineGoesEveryTwentyFiveSeconds)
{
    for (const char16_t* text : {u"one", u"two", u"three"})
        mWindow->AddLine(BLWString(u"Ann"), BLWString(text));
    struct Step
    {
        double time;
        int32_t lines;
    };
    // Each pair holds the last frame before a mark and the mark itself. Times must rise, since
    // RunTo goes on from where the step before stopped.
    const Step steps[] = {{24.5, 3}, {25.0, 2}, {49.5, 2}, {50.0, 1}, {74.5, 1}, {75.0, 0}};
    for (const Step& step : steps)
    {
        RunTo(step.time);
        EXPECT_EQ(mWindow->GetLineCount(), step.lines) << "at " << step.time << " s";
    }
    EXPECT_FALSE(mWindow->IsOpen()) << "no lines: the window fades out";
}

TEST_F(QorChatWindowTest, CancellingAnEmptyInputWithoutLinesClosesTheWindow)
{
    // The argument decides whether the field wakes: with 0 it stays asleep, with 1 it wakes and
    // starts editing.
    mWindow->OpenInput(0.0f);
    EXPECT_TRUE(mWindow->GetInput()->IsSleeping());
    mWindow->OpenInput(1.0f);
    EXPECT_FALSE(mWindow->GetInput()->IsSleeping());
    EXPECT_TRUE(mWindow->GetInput()->IsEditing());
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(mWindow->GetBackground()->GetOwnState().GetColor() == mWindow->GetActiveColour());
    mWindow->CancelInput();
    // Neither lines nor typed text are left to show, so cancelling closes the window too.
    EXPECT_FALSE(mWindow->IsOpen());

    // with lines the window stays and the background turns inactive
    mWindow->AddLine(BLWString(u"Ann"), BLWString(u"hi"));
    mWindow->OpenInput(1.0f);
    mWindow->CancelInput();
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(mWindow->GetBackground()->GetOwnState().GetColor() == mWindow->GetInactiveColour());
    EXPECT_EQ(Narrow(mWindow->GetInput()->GetText()), "");
    // the field gives the keyboard back, and the next frame hides it
    EXPECT_FALSE(mWindow->GetInput()->IsEditing());
    // Half a second is one frame at this mean delta, so a single Update has to put the field to
    // sleep.
    RunTo(mClock.time + 0.5);
    EXPECT_TRUE(mWindow->GetInput()->IsSleeping());
}

TEST_F(QorChatWindowTest, ThePausePageBorrowsTheLinesAndGivesThemBack)
{
    UIBox page;
    ASSERT_TRUE(
        page.LoadFromElement(Parse("<Box id='pausepage' width='1024' height='768'>"
                                   "<Box id='chatBox' x='100' y='500' width='420' height='124'/></Box>")));
    // The query refers to the local page, while the window lives on into TearDown; that is why the
    // test clears the query before it ends.
    mWindow->SetPausePageQuery([&page] { return &page; });
    mWindow->AddLine(BLWString(u"Ann"), BLWString(u"one"));
    mWindow->AddLine(BLWString(u"Bob"), BLWString(u"two"));
    UIElement* content = mWindow->GetContent();
    ASSERT_NE(content, nullptr);
    mWindow->LendToPausePage();
    // The content element itself changes parents, so the same pointer is looked up in both trees.
    EXPECT_TRUE(page.IsAncestorOf(content));
    EXPECT_FALSE(mWindow->IsAncestorOf(content));
    mWindow->LendToPausePage();
    EXPECT_TRUE(page.IsAncestorOf(content)) << "lent once";
    mWindow->TakeBackFromPausePage();
    EXPECT_TRUE(mWindow->IsAncestorOf(content));
    EXPECT_FALSE(page.IsAncestorOf(content));
    EXPECT_FALSE(content->IsSleeping());
    // The lines travel inside the content, so they come back with their order and offsets: the
    // second still starts at 20.
    ASSERT_EQ(mWindow->GetLineCount(), 2);
    EXPECT_NE(Line(1).find("two"), std::string::npos);
    EXPECT_FLOAT_EQ(mWindow->GetLine(1)->GetOwnState().GetOffsetY(), 20.0f);

    // without lines the borrowed content hides; the game's end clears all
    mWindow->Clear();
    EXPECT_EQ(mWindow->GetLineCount(), 0);
    EXPECT_FLOAT_EQ(mWindow->GetNextTop(), 0.0f);
    mWindow->LendToPausePage();
    EXPECT_TRUE(content->IsSleeping());
    mWindow->TakeBackFromPausePage();
    mWindow->SetPausePageQuery(nullptr);
}

} // namespace
} // namespace guitest
