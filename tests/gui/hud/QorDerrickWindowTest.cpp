// The derrick's progress window over its shipped layout (the percentage
// walking to its target on the frame clock, clamping, the open flag in the
// save body) and the map overlay's approach factors and timer.

#include "gui/hud/QorDerrickWindow.h"
#include "HudLayoutFixture.h"
#include "gui/hud/QorMapOverlay.h"

#include "game/controller/FrameHooks.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "ge_baselib/EMemoryArchive.h"
#include "support/NarrowText.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Exercises the derrick window through frames, button events, save data and mission changes, and
// the map overlay through its paths and hooks. SetPercent changes the display at once, while
// SetTarget only sets a goal that the frames of Run approach one percent at a time. InstallHooks
// fills hook tables that outlast a single test, so the tests reach the save code through those
// tables and the hooks have to be removed afterwards. The overlay tests have no fixture and make
// and destroy the overlay themselves.
class QorDerrickWindowTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mWindow = std::make_unique<CQorDerrickWindow>();
        // as the HUD makes it
        mWindow->ShowInstantly();
        mWindow->SnapClosed();
        ASSERT_TRUE(mWindow->IsAttached()) << ConsoleText();
        ASSERT_NE(mWindow->GetPercentText(), nullptr);
        ASSERT_NE(mWindow->GetBar(), nullptr);
    }
    void TearDown() override
    {
        // This runs after every test, so removing hooks must also work when none were installed or
        // when the test has already removed them.
        CQorDerrickWindow::RemoveHooks();
        // Some tests end with a window that is detached already or was never shown.
        if (mWindow->IsAttached())
            mWindow->Detach();
        mWindow.reset();
        HudLayoutTest::TearDown();
    }
    std::string Shown() const { return Narrow(mWindow->GetPercentText()->GetText()); }
    float BarWidth() const { return mWindow->GetBar()->GetWidth(); }

    std::unique_ptr<CQorDerrickWindow> mWindow;
};

TEST_F(QorDerrickWindowTest, CreateStartsAtZeroPercentWithTheSlidePositions)
{
    EXPECT_EQ(Shown(), "0 %");
    EXPECT_EQ(mWindow->GetShownPercent(), 0);
    EXPECT_EQ(mWindow->GetTargetPercent(), 0);
    EXPECT_GT(mWindow->GetFullWidth(), 1.0f);
    EXPECT_FLOAT_EQ(BarWidth(), 1.0f);
    // The closed offset is added to the open position: -91 + 91 = 0, so the window rests at x 0
    // and opens by moving 91 units to the left.
    EXPECT_FLOAT_EQ(mWindow->GetOpenX(), -91.0f);
    EXPECT_FLOAT_EQ(mWindow->GetOpenY(), 0.0f);
    EXPECT_FLOAT_EQ(mWindow->GetClosedOffsetX(), 91.0f);
    EXPECT_FLOAT_EQ(mWindow->GetDuration(), 0.15f);
    UIBase* close = mWindow->FindById(BLString("btnClose"));
    ASSERT_NE(close, nullptr);
    // Just one of the two buttons is awake at a time; a closed window offers btnOpen.
    EXPECT_TRUE(close->AsElement()->IsSleeping());
}

TEST_F(QorDerrickWindowTest, SetPercentClampsAndSizesTheBar)
{
    struct Case
    {
        int32_t percent;
        const char* text;
        float widthShare;
    };
    const float full = mWindow->GetFullWidth();
    // The rows cover both sides of the range: -5 is raised to 0 and 150 lowered to 100, for the
    // text as well as for the bar.
    for (const Case& c : std::vector<Case>{
             {-5, "0 %", 0.0f}, {42, "42 %", 0.42f}, {100, "100 %", 1.0f}, {150, "100 %", 1.0f}})
    {
        SCOPED_TRACE(c.percent);
        // No frame runs between the call and the checks, so the text and bar have to change inside
        // SetPercent.
        mWindow->SetPercent(c.percent);
        EXPECT_EQ(Shown(), c.text);
        // never narrower than one unit
        EXPECT_FLOAT_EQ(BarWidth(), std::max(1.0f, full * c.widthShare));
    }
}

TEST_F(QorDerrickWindowTest, TheDisplayStepsOnePercentEveryThreeTenthsOfASecond)
{
    mWindow->SetTarget(100);
    // Steps fall at 0.3 s and 0.6 s and the third only at 0.9 s, so 0.62 s gives 2 with one frame
    // to spare for rounding.
    Run(*mWindow, 0.62f, 0.02f);
    EXPECT_EQ(mWindow->GetShownPercent(), 2);
    // 29.62 s have passed now. Step 98 falls at 29.4 s and step 99 at 29.7 s, so the range below
    // leaves room for the summed error of some 1,500 frames.
    Run(*mWindow, 29.0f, 0.02f);
    EXPECT_LT(mWindow->GetShownPercent(), 100);
    EXPECT_GE(mWindow->GetShownPercent(), 98);
    // At 30.12 s the hundredth step, due at 30.0 s, is done.
    Run(*mWindow, 0.5f, 0.02f);
    EXPECT_EQ(mWindow->GetShownPercent(), 100);
    EXPECT_EQ(Shown(), "100 %");
    EXPECT_FLOAT_EQ(BarWidth(), mWindow->GetFullWidth());
    // Time for six more steps passes, but the display stays at its target.
    Run(*mWindow, 2.0f, 0.02f);
    EXPECT_EQ(mWindow->GetShownPercent(), 100);

    // down again, and nothing moves while a cut-scene runs
    mWindow->SetTarget(99);
    mMission->SetCutsceneMode(true);
    // Three seconds would be enough for ten steps, though a single one would reach 99.
    Run(*mWindow, 3.0f, 0.02f);
    EXPECT_EQ(mWindow->GetShownPercent(), 100);
    mMission->SetCutsceneMode(false);
    // The walk goes on after the cut-scene and needs one step of 0.3 s to arrive.
    Run(*mWindow, 0.4f, 0.02f);
    EXPECT_EQ(mWindow->GetShownPercent(), 99);
}

TEST_F(QorDerrickWindowTest, ReleasingOpenOrCloseToggles)
{
    UIBase* open = mWindow->FindById(BLString("btnOpen"));
    UIBase* close = mWindow->FindById(BLString("btnClose"));
    ASSERT_FALSE(mWindow->IsOpen());
    // The event names the released button as its source. The flag and the buttons are checked
    // without a frame in between, so they must switch in the handler and not when the slide ends.
    EXPECT_TRUE(mWindow->OnEvent(UIReleaseEvent(open, 0)));
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(open->AsElement()->IsSleeping());
    EXPECT_FALSE(close->AsElement()->IsSleeping());
    EXPECT_TRUE(mWindow->OnEvent(UIReleaseEvent(close, 0)));
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FALSE(open->AsElement()->IsSleeping());
    EXPECT_TRUE(close->AsElement()->IsSleeping());
}

TEST_F(QorDerrickWindowTest, TheSaveBodyKeepsTheOpenFlag)
{
    CQorDerrickWindow::InstallHooks();
    // The reference points into the hook table, so it is taken after InstallHooks has filled the
    // entry.
    const SceneArchivePart& part = GetSaveGameHooks().derrickProgress;
    ASSERT_TRUE(part.IsInstalled());
    mWindow->SnapOpen();
    EMemoryArchive archive;
    ASSERT_TRUE(part.write(&archive));
    // Closing the window between write and read makes sure that the open state found afterwards
    // comes from the archive.
    mWindow->SnapClosed();
    ASSERT_TRUE(part.read(&archive));
    EXPECT_TRUE(mWindow->IsOpen());
    // a save body that ends before the flag fails and changes nothing
    EXPECT_FALSE(part.read(&archive));
    EXPECT_TRUE(mWindow->IsOpen());

    // without a window a closed flag is written and a read one dropped
    mWindow->Detach();
    // With the window gone the installed hooks have nothing to ask, yet must still write and read
    // a flag to keep the save body's layout.
    mWindow.reset();
    EMemoryArchive alone;
    ASSERT_TRUE(part.write(&alone));
    bool open = true;
    ASSERT_GT(alone.ReadBool(&open), 0);
    EXPECT_FALSE(open);
    // The closed flag was read off above, so this open one is the next that the hook finds.
    alone.WriteBool(true);
    EXPECT_TRUE(part.read(&alone));
    // TearDown calls through mWindow and needs an object there; this one is never attached, so no
    // Detach follows.
    mWindow = std::make_unique<CQorDerrickWindow>();
}

TEST_F(QorDerrickWindowTest, ANewMissionTakesTheWindowOffTheScreen)
{
    CQorDerrickWindow::InstallHooks();
    ASSERT_TRUE(CQorDerrickWindow::HooksInstalled());
    {
        // Making the mission is the whole trigger: the hook runs while it is constructed. The
        // block ends its life before the second one is made.
        EMission next;
        EXPECT_FALSE(mWindow->IsAttached());
    }
    // a second mission finds it detached already
    EMission after;
    EXPECT_FALSE(mWindow->IsAttached());
    CQorDerrickWindow::RemoveHooks();
    EXPECT_FALSE(CQorDerrickWindow::HooksInstalled());
}

// ---------------------------------------------------------------- overlay

TEST(QorMapOverlayTest, TheApproachFactorIsOneForEveryKindBeforeAndAfterAPath)
{
    CQorMapOverlay overlay;
    EXPECT_TRUE(overlay.Init());
    const std::vector<CQorMapOverlay::Point> road = {{0.0f, 0.0f, 0.0f}, {300.0f, 400.0f, 0.0f}};
    // The first pass checks the factors with no path set and then sets all paths; the second
    // repeats the checks with them in place.
    for (int32_t step = 0; step < 2; ++step)
    {
        // The kinds -1 and 3 lie outside 0 to 2 and must give the neutral factor as well.
        for (int32_t kind : {0, 1, 2, -1, 3})
        {
            SCOPED_TRACE(kind);
            EXPECT_FLOAT_EQ(overlay.GetApproachFactor(kind), 1.0f);
        }
        for (int32_t path = 0; path < CQorMapOverlay::kPathCount; ++path)
            overlay.SetPath(path, road);
        EXPECT_FALSE(overlay.IsActive());
    }
    EXPECT_EQ(overlay.GetPath(1).size(), 2u);
    // The loop filled every index below kPathCount, so an empty answer shows that 7 is out of
    // range and yields an empty path.
    EXPECT_TRUE(overlay.GetPath(7).empty());
}

TEST(QorMapOverlayTest, TheTimerAddsUpUntilTheUpdateWhichTouchesNoElement)
{
    // The hooks work on this single instance, which the test has to create and destroy itself.
    CQorMapOverlay::CreateInstance();
    CQorMapOverlay::InstallHooks();
    ASSERT_TRUE(CQorMapOverlay::HooksInstalled());
    GetFrameHooks().advanceStrategicMapTimer(0.25f);
    GetFrameHooks().advanceStrategicMapTimer(0.5f);
    CQorMapOverlay* overlay = CQorMapOverlay::GetInstance();
    ASSERT_NE(overlay, nullptr);
    // 0.25 + 0.5 = 0.75: the hook adds frame times up, and Update below uses up the sum and sets
    // it back to 0.
    EXPECT_FLOAT_EQ(overlay->GetElapsed(), 0.75f);
    EXPECT_FLOAT_EQ(GetGameHooks().approachFactor(2), 1.0f);
    overlay->Update();
    EXPECT_FLOAT_EQ(overlay->GetElapsed(), 0.0f);
    EXPECT_EQ(overlay->GetMissionPointCount(), 0);
    // a save load without a scene leaves empty paths
    GetSaveGameHooks().restoreStrategicMap();
    EXPECT_TRUE(overlay->GetPath(0).empty());

    // without the overlay the hooks answer as if there were none
    CQorMapOverlay::DestroyInstance();
    // The hooks are still installed although their instance is gone, so the time is dropped and
    // the factor falls back to 1.
    GetFrameHooks().advanceStrategicMapTimer(1.0f);
    EXPECT_FLOAT_EQ(GetGameHooks().approachFactor(0), 1.0f);
    CQorMapOverlay::RemoveHooks();
    EXPECT_FALSE(CQorMapOverlay::HooksInstalled());
}

} // namespace
} // namespace guitest
