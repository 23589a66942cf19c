// The campaign milestone in the real program off-screen at 1024 x 768, in
// user folders of its own on the sample data, acting only through the
// kit's pointer, buttons, keys and typed letters, over a campaign in which
// mission 1 has been played and the tutorial not started.
//
// The whole milestone in one run: the main menu's campaign pair opens the
// campaign menu, whose new-campaign pair asks first; its OK starts the
// tutorial behind its loading page ("ID_20"), whose Start starts it. From
// there on the clocks go 50 ms a frame and the mouse and keys are set
// straight in the frames: the intro flies, and the tutorial is played by
// input to its win with the steps its headless input run plays
// (TutorialByInput.h): the welcome notice's OK and the first objective with
// the HUD, the camera training, the fire exercise, the landing, the rescue
// and the final flight. The win ends the tutorial's session and requests
// mission 1, whose loading page comes next, and the run goes on as below
// to the program's end.
//
// The list path: mission 1 is chosen in the campaign menu's list and
// started, the clocks in steps from its start on. Both then play mission
// 1 to its end: its loading page's Start starts it; after its opening
// cut-scene its crews play it by input (CampaignMilestone.h's
// PlayMissionOneByInput) to its win; the succeeded dialog's
// Continue leads to the medal reward when a medal was earned, then to the
// new high-score entry, where a typed name and Next bring the mission's
// high-score list with the new row highlighted; its main-menu button goes
// back to the main menu, whose Quit asks and OK ends the program by
// itself.
//
// Each screen is shot and measured where the element tree puts its parts.
// Without a usable EGL driver the child skips.

#include "CampaignMilestone.h"

#include "game/freeplay/ECampaignHighscores.h"
#include "game/missions/EMissionTutorial.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

TEST(CampaignMilestoneEndToEnd, ANewCampaignPlaysTheTutorialByInputThenMissionOneToItsHighScoresAndOut)
{
    apptest::milestone::RunChild("CampaignMilestoneChild.PlaysANewCampaignThroughTheTutorialAndMissionOne");
}

TEST(CampaignMilestoneEndToEnd, FromTheMainMenuThroughMissionOneToItsHighScoresAndOut)
{
    apptest::milestone::RunChild("CampaignMilestoneChild.PlaysMissionOneToItsHighScores");
}

// ---- The child's half.

namespace apptest::milestone
{

TEST_F(CampaignMilestoneChild, PlaysANewCampaignThroughTheTutorialAndMissionOne)
{
    // mission 1 played with a low score and no medal, the tutorial not
    // started
    ASSERT_TRUE(WriteProgress(1, 100, 10.0f, 0));
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const int32_t tutorial = progress->GetTutorialMissionIndex();
    ASSERT_EQ(tutorial, EMissionTutorial::kMissionNumber);

    ASSERT_NO_FATAL_FAILURE(EnterCampaignMenu());

    // ---- The new campaign over a campaign with progress: the notice asks
    CQorCampaignMenu& campaign = GetQorCampaignMenu();
    CQorNotice* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Click(campaign.GetButton(CQorCampaignMenu::kNewCampaign, false),
                      [&] { return Settled(notice) && campaign.IsQuestionPending(); }));
    Shot question;
    ASSERT_TRUE(ShotAfterFrames("newcampaign", question));
    ExpectQuestion(question, notice, "the new campaign's question");
    if (mPictures)
    {
        EXPECT_GT(Share(question, Inset(ScreenRect(notice->GetOkButton()), 3), ButtonRed), 0.5) << "its OK";
    }

    // ---- OK: the menus go and the tutorial loads behind its loading page
    ASSERT_TRUE(Click(
        notice->GetOkButton(), [] { return CQorLoadingPage::IsShown(); }, kLongLimit));
    CQorLoadingPage* page = CQorLoadingPage::Get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Usable(page->GetStartButton(false)); }));
    EXPECT_EQ(progress->GetCurrentMissionIndex(), tutorial);
    EXPECT_EQ(std::string(page->GetBriefing()->GetTextId().ToNarrow().GetText()), "ID_20");
    // the new campaign starts afresh, with the tutorial marked started
    EXPECT_EQ(progress->GetScore(1), -1);
    EXPECT_TRUE(progress->IsTutorialDone());
    Shot loading;
    ASSERT_TRUE(ShotAfterFrames("tutorial-loading", loading));
    ExpectLoadingPage(loading, page, "the tutorial");

    // ---- From the tutorial's start on the game runs as the tutorial's
    // input run drives it: the clocks in steps, the mouse set straight
    BeginSteps();
    ASSERT_TRUE(ClickByDevices(page->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));
    // the intro flies its path with the HUD hidden; then the welcome
    // notice asks
    CQorTutorialNotice* welcome = CQorTutorialNotice::GetInstance();
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(FramesUntil(InCutscene, kStepLimit));
    EXPECT_FALSE(AnyHudShown()) << "the HUD during the intro";
    // (the program's time moves by the frames alone now)
    const float before = GetCoreTime();
    ASSERT_TRUE(Frames(20));
    EXPECT_NEAR(GetCoreTime() - before, 20 * kFrameSeconds, 1e-3);
    ASSERT_TRUE(FramesUntil([&] { return Settled(welcome) && Usable(welcome->GetOkButton()); }));
    Shot welcomeShot;
    ASSERT_TRUE(ShotAfterFrames("tutorial-notice", welcomeShot));
    if (mPictures)
    {
        EXPECT_GT(Count(welcomeShot, ScreenRect(Child(welcome, "textMessage")), Light), 50) << "its text";
        EXPECT_GT(Share(welcomeShot, Inset(ScreenRect(welcome->GetOkButton()), 3), ButtonRed), 0.5)
            << "its OK";
    }

    // ---- The tutorial played by input on the same frames: the welcome
    // notice's OK, after which the HUD comes in with the first objective
    EMission* mission = Mission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_01")), nullptr);
    TutorialByInput play(TutorialPlayer{[this](const std::function<void()>& feed) { return PlayFrame(feed); },
                                        kWidth, kHeight, kFramesPerSecond});
    ASSERT_NO_FATAL_FAILURE(play.PlayTheWelcome());
    EXPECT_TRUE(welcome->IsAnswered());
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_TRUE(play.PlayUntil([&] { return Settled(objectives) && HudAtRest(); }, kLongLimit));
    play.Frames(2);
    Shot objectiveShot;
    ASSERT_TRUE(TakeShot("tutorial-objective", objectiveShot));
    if (mPictures)
    {
        EXPECT_GT(Count(objectiveShot, ScreenRect(Child(objectives, "ob_text_vis3_0")), Light), 30)
            << "the first objective's text";
        // the navigator in its colour beside the dark objectives window
        const std::vector<HudWindow> hud = HudInColour(objectiveShot);
        EXPECT_TRUE(std::any_of(hud.begin(), hud.end(),
                                [](const HudWindow& window) { return window.id == QorIngame::kNavigator; }))
            << "the navigator in the tutorial";
    }

    // ---- On to its win: the camera training, the fire exercise, the
    // landing, the rescue and the final flight, every objective in turn
    ASSERT_NO_FATAL_FAILURE(play.PlayOnToTheWin());
    EXPECT_EQ(play.Events(), TutorialByInput::AllEvents());
    // (the tutorial's end reads the new campaign's answer)
    EXPECT_TRUE(notice->IsAnsweredOk());

    // ---- The win ends the session at the next frame and requests
    // mission 1, whose loading page comes; from there on as after a
    // mission chosen in the list
    ASSERT_TRUE(FramesUntil([] { return CQorLoadingPage::IsShown(); }, kStepLimit));
    PlayMissionOneFromItsLoadingPage();
}

TEST_F(CampaignMilestoneChild, PlaysMissionOneToItsHighScores)
{
    // mission 1 played with a low score and no medal
    ASSERT_TRUE(WriteProgress(1, 100, 10.0f, 0));

    ASSERT_NO_FATAL_FAILURE(EnterCampaignMenu());

    // ---- Mission 1 chosen in the list and started; from its start on the
    // clocks go in steps, as they do after the tutorial
    ASSERT_NO_FATAL_FAILURE(StartThePlayedMissionOne());

    PlayMissionOneFromItsLoadingPage();
    // the play found every file of the game's own data it asked for and
    // every text it showed
    const std::string faults = DataFaultsOfThisRun();
    EXPECT_TRUE(faults.empty()) << faults;
}

} // namespace apptest::milestone
