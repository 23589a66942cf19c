// The stand-in of the windows the tutorial drives: the notice shown at
// once, the sliding windows' buttons, the supervisor's busy state, and the
// rows it installs going away again.

#include "gui/hud/TutorialWindowsStandIn.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/missions/TutorialHooks.h"
#include "gui/hud/HudStandIn.h"
#include "gui/hud/SupervisorPlayer.h"

#include <gtest/gtest.h>

namespace
{

class TutorialWindowsStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHud = HudStandIn::Create();
        HudStandIn::InstallInterfaceHooks();
        TutorialWindowsStandIn::InstallHooks();
    }
    void TearDown() override
    {
        TutorialWindowsStandIn::RemoveHooks();
        HudStandIn::RemoveInterfaceHooks();
        HudStandIn::Destroy();
        // Only the supervisor test creates a player, so the others arrive here with none to
        // destroy.
        if (SupervisorPlayer::GetInstance() != nullptr)
            SupervisorPlayer::Destroy();
    }
    // The recorded button arrays are indexed by the dialog's enum value.
    static size_t Index(HudDialog dialog) { return static_cast<size_t>(dialog); }
    HudStandIn* mHud = nullptr;
};

TEST_F(TutorialWindowsStandInTest, TheNoticeShowsAtOnceAndAnswersThroughItsButton)
{
    ASSERT_TRUE(TutorialWindowsStandIn::HooksInstalled());
    const TutorialHooks& hooks = GetTutorialHooks();
    EXPECT_TRUE(script::IsTutorialNoticeClosed());
    hooks.showTutorialNotice();
    EXPECT_FALSE(script::IsTutorialNoticeClosed());
    // An exact count, so it has to start from zero for each test.
    EXPECT_EQ(TutorialWindowsStandIn::Get().mTutorialNoticeShown, 1);
    EXPECT_FALSE(script::GetTutorialNoticeAnswer());
    mHud->PressNoticeOk();
    EXPECT_TRUE(script::GetTutorialNoticeAnswer());
    // the mission's reset waits for a new answer
    hooks.resetTutorialNotice();
    EXPECT_FALSE(script::GetTutorialNoticeAnswer());
}

TEST_F(TutorialWindowsStandInTest, SlidingWindowButtonsFollowTheRowsAndComeBackAtTheEnd)
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // Held by reference, so the checks below see what later hook calls change.
    const TutorialWindowsStandIn::State& state = TutorialWindowsStandIn::Get();
    hooks.setSlideButtons(HudDialog::Navigator, false, false);
    // The first flag is the open button, the second the close button: false, true leaves only the
    // close button shown.
    hooks.setSlideButtons(HudDialog::Objectives, false, true);
    hooks.setNavigatorButtonsEnabled(false);
    EXPECT_FALSE(state.mOpenButtonShown[Index(HudDialog::Navigator)]);
    EXPECT_FALSE(state.mCloseButtonShown[Index(HudDialog::Navigator)]);
    EXPECT_FALSE(state.mOpenButtonShown[Index(HudDialog::Objectives)]);
    EXPECT_TRUE(state.mCloseButtonShown[Index(HudDialog::Objectives)]);
    EXPECT_FALSE(state.mNavigatorButtonsEnabled);
    // a window the HUD does not hold keeps its buttons as they are
    mHud->GetDialog(HudDialog::InfoBar).mExists = false;
    // Both flags ask for shown, yet the open button stays at its earlier false because the window
    // does not exist.
    hooks.setSlideButtons(HudDialog::InfoBar, true, true);
    EXPECT_FALSE(state.mOpenButtonShown[Index(HudDialog::InfoBar)]);
    // the tutorial's end shows them again
    hooks.restoreTutorialButtons();
    EXPECT_TRUE(state.mOpenButtonShown[Index(HudDialog::Navigator)]);
    EXPECT_TRUE(state.mOpenButtonShown[Index(HudDialog::Objectives)]);
    // Restoring passes over the missing window too.
    EXPECT_FALSE(state.mOpenButtonShown[Index(HudDialog::InfoBar)]);
    EXPECT_TRUE(state.mNavigatorButtonsEnabled);
}

TEST_F(TutorialWindowsStandInTest, TheSupervisorIsBusyWhileHintsWait)
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // The hook has to answer without a player, since none is created until the next line.
    EXPECT_FALSE(hooks.isSupervisorBusy()) << "no player";
    SupervisorPlayer* player = SupervisorPlayer::Create();
    EXPECT_FALSE(hooks.isSupervisorBusy());
    player->PlayHint(BLWString(u"SUPERV_TUTORIAL_04"), BLWString(u"lang:Audio/none.wav"));
    EXPECT_TRUE(hooks.isSupervisorBusy());
    // TearDown removes the hooks again, so a second removal must do no harm.
    TutorialWindowsStandIn::RemoveHooks();
    // Tests whether the row is empty, without calling it.
    EXPECT_FALSE(static_cast<bool>(GetTutorialHooks().isSupervisorBusy));
}

} // namespace
