// The tutorial played through the program's input alone, on the headless
// backend: the program starts as it always does (its game systems, its GUI
// with the HUD, its input bindings); the notice's question a new campaign
// over an old one asks is answered by its OK, the tutorial is started by
// its mission command and its loading page's Return, and from then on
// every step of the player goes through the kit's keyboard and mouse
// (TutorialByInput.h) to the tutorial's win. At the next frame the
// controller ends the session and hands the campaign's first mission on.
//
// The child runs the program's own frame loop (SteppedChildTest of
// ChildProgram.h) on the engine timer, and with it the core time, moved
// 50 ms a frame and the route finder on a clock of fixed steps, so the
// game runs the same on a fast or a loaded machine; the player's events
// go straight into the kit's devices within the frame. With
// VX_TUTORIAL_INPUT_TRACE set the child writes its picks and clicks to its
// standard error.
//
// The child is this test program in a program folder of its own, since the
// program's start takes the working folder, the data beside it and a lock
// in its user folder.

#include "ChildProgram.h"
#include "TutorialByInput.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/missions/EMissionTutorial.h"
#include "game/scene/EScene.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorNotice.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(TutorialInputEndToEnd, TheTutorialIsPlayedThroughKeysMouseAndHudToItsResult)
{
    apptest::ChildProgram child;
    // the child's trace of its picks and clicks on its standard error
    const std::map<std::string, std::string> extra =
        apptest::EnvironmentPassedOn({"VX_TUTORIAL_INPUT_TRACE"});
    ASSERT_TRUE(child.Start("TutorialInputChild.PlaysTheTutorial", "",
                            std::to_string(kWidth) + "x" + std::to_string(kHeight), extra));
    EXPECT_EQ(child.Finish(), 0);
}

// ---- The child's half.

namespace
{

class TutorialInputChild : public apptest::SteppedChildTest
{
protected:
    void SetUp() override
    {
        apptest::SteppedChildTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // the clocks in steps from the first frame of the play on
        BeginSteps();
        Mouse().Reset();
        Keys().Reset();
    }

    void TearDown() override
    {
        if (mStarted && mStartCampaignMission)
            GetFrameHooks().startCampaignMission = mStartCampaignMission;
        apptest::SteppedChildTest::TearDown();
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
    std::function<void(int32_t, bool)> mStartCampaignMission;
};

} // namespace

TEST_F(TutorialInputChild, PlaysTheTutorial)
{
    // ---- The question a new campaign over an old one asks, answered by
    // its OK: the tutorial's end reads that answer
    CQorNotice* notice = dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
    ASSERT_NE(notice, nullptr);
    notice->ShowQuestion(BLWString(u"ID_STATIC_REALLY_START_NEW_CAMPAIGN"), true, nullptr,
                         BLWString(u"ID_NEWCAMPAIGN_HEADER"));
    ASSERT_TRUE(mPlay.PlayUntil([&] { return notice->IsAttached() && notice->GetOkButton() != nullptr; },
                                apptest::TutorialByInput::kStepLimit));
    ASSERT_TRUE(mPlay.Click(notice->GetOkButton(), [&] { return !notice->IsAttached(); }));
    EXPECT_TRUE(notice->IsAnsweredOk());

    // ---- The start: the mission command loads the tutorial behind its
    // loading page, Return starts it
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission 20"));
    ASSERT_TRUE(
        mPlay.PlayUntil([] { return CQorLoadingPage::IsShown(); }, apptest::TutorialByInput::kStepLimit));
    ASSERT_NE(mPlay.Tutorial(), nullptr);
    ASSERT_TRUE(mPlay.Key("Return", [] { return !CQorLoadingPage::IsShown(); }));

    // ---- Played to its win; the objectives appeared and were done in the
    // order of the steps (the ninth removed before it is done)
    ASSERT_NO_FATAL_FAILURE(mPlay.PlayToTheWin());
    EXPECT_EQ(mPlay.Events(), apptest::TutorialByInput::AllEvents());
    EMissionTutorial* mission = mPlay.Tutorial();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetResult(), 1);
    EXPECT_TRUE(notice->IsAnsweredOk());

    // ---- The next frame the session ends, the scene is reset and the
    // campaign's first mission is handed on (here only noted)
    struct HandOver
    {
        int32_t index = -1;
        bool sessionEnded = false;
        bool sceneReset = false;
    };
    std::vector<HandOver> handovers;
    const int32_t heliId = mission->GetNamedId(EMissionTutorial::kStreetHeli);
    mStartCampaignMission = GetFrameHooks().startCampaignMission;
    GetFrameHooks().startCampaignMission = [&](int32_t index, bool)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        handovers.push_back(HandOver{index, game != nullptr && game->GetMission() == nullptr,
                                     EScene::GetInstance()->GetVehicle(heliId) == nullptr});
    };
    ASSERT_TRUE(mPlay.Frame());
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].index, 1);
    EXPECT_TRUE(handovers[0].sessionEnded);
    EXPECT_TRUE(handovers[0].sceneReset);
    EXPECT_EQ(QOR::Game::GetInstance()->GetMission(), nullptr);
}
