// The quest task panel over its shipped layout on a frame clock: each
// state's title and text, a state's time running out, a repeated state
// changing nothing, and the freeplay controller's hooks reaching the panel
// with the campaign quest's current task.

#include "gui/hud/QorTaskPanel.h"
#include "HudLayoutFixture.h"

#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "gui/hud/HudMessageHooks.h"
#include "support/NarrowText.h"
#include "ui/UIStaticText.h"

#include <memory>
#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

class QorTaskPanelTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mClock.meanDelta = 0.5f;
        mPanel = std::make_unique<CQorTaskPanel>();
        mPanel->SetCurrentTaskQuery([this] { return BLWString(mTask.c_str()); });
        // as the HUD makes it
        mPanel->ShowInstantly();
        mPanel->SnapClosed();
        ASSERT_TRUE(mPanel->IsAttached()) << ConsoleText();
        ASSERT_NE(mPanel->GetTitle(), nullptr);
        ASSERT_NE(mPanel->GetText(), nullptr);
    }
    void TearDown() override
    {
        if (mPanel->IsAttached())
            mPanel->Detach();
        mPanel.reset();
        HudLayoutTest::TearDown();
    }
    void Run(double seconds)
    {
        const double until = mClock.time + seconds;
        while (mClock.time + mClock.meanDelta <= until + 1e-6)
        {
            mClock.time += mClock.meanDelta;
            mPanel->Update();
        }
    }
    // Open and standing at its open place (the left edge).
    bool Shown() const { return mPanel->IsOpen() && !mPanel->IsSliding() && mPanel->GetPosX() == 0.0f; }
    // Slid out whole, left of the screen.
    bool Gone() const { return !mPanel->IsOpen() && !mPanel->IsSliding() && mPanel->GetPosX() < -200.0f; }
    std::string Title() const { return Narrow(mPanel->GetTitle()->GetTextId()); }
    std::string Text() const { return Narrow(mPanel->GetText()->GetTextId()); }

    std::u16string mTask = u"TASK_BUY";
    std::unique_ptr<CQorTaskPanel> mPanel;
};

TEST_F(QorTaskPanelTest, EachStateNamesItselfAndOpensThePanel)
{
    EXPECT_TRUE(Gone());
    EXPECT_EQ(mPanel->GetState(), CQorTaskPanel::kNoState);
    struct Case
    {
        int32_t state;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {CQorTaskPanel::kCurrentTask, "ID_TASKPANEL_TITLE_TASK", "TASK_BUY"},
        {CQorTaskPanel::kSpecialMessage, "ID_TASKPANEL_TITLE_NOTE", "TASK_BUY"},
        {CQorTaskPanel::kAllDone, "ID_TASKPANEL_TITLE_DONE", "ID_TASKPANEL_ALLDONE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        mPanel->Reset();
        EXPECT_TRUE(Gone());
        mPanel->ShowState(c.state, 0.0f);
        EXPECT_EQ(mPanel->GetState(), c.state);
        Run(1.0);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Text(), c.text);
    }
    // a state the panel does not know changes nothing
    mPanel->ShowState(3, 10.0f);
    EXPECT_EQ(mPanel->GetState(), CQorTaskPanel::kAllDone);
    EXPECT_EQ(Title(), "ID_TASKPANEL_TITLE_DONE");
}

TEST_F(QorTaskPanelTest, AStateWithoutTimeStaysAndFollowsTheCurrentTask)
{
    mPanel->ShowState(CQorTaskPanel::kCurrentTask, 0.0f);
    Run(300.0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(mPanel->GetTimeLeft(), 0.0f);
    // the next task of the quest
    mTask = u"TASK_UPGRADE";
    Run(0.5);
    EXPECT_EQ(Text(), "TASK_UPGRADE");
    // no task left: the text goes
    mTask.clear();
    Run(0.5);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(Narrow(mPanel->GetText()->GetText()).empty());
}

// A special message asked for every tick shows for its 60 seconds once;
// the finished quest's 150 seconds do not start again when asked again.
TEST_F(QorTaskPanelTest, AStatesTimeRunsOutAndARepeatedStateChangesNothing)
{
    mPanel->ShowState(CQorTaskPanel::kSpecialMessage, 60.0f);
    for (int tick = 0; tick < 119; ++tick)
    {
        Run(0.5);
        mPanel->ShowState(CQorTaskPanel::kSpecialMessage, 60.0f);
    }
    EXPECT_TRUE(Shown()) << "59.5 s";
    EXPECT_FLOAT_EQ(mPanel->GetTimeLeft(), 0.5f);
    Run(0.5);
    mPanel->ShowState(CQorTaskPanel::kSpecialMessage, 60.0f);
    Run(1.0);
    EXPECT_TRUE(Gone()) << "60 s: the panel goes";
    EXPECT_EQ(mPanel->GetState(), CQorTaskPanel::kSpecialMessage);
    for (int tick = 0; tick < 20; ++tick)
    {
        mPanel->ShowState(CQorTaskPanel::kSpecialMessage, 60.0f);
        Run(0.5);
    }
    EXPECT_TRUE(Gone()) << "the same state again does not bring it back";

    mPanel->ShowState(CQorTaskPanel::kAllDone, 150.0f);
    Run(100.0);
    mPanel->ShowState(CQorTaskPanel::kAllDone, 150.0f);
    EXPECT_FLOAT_EQ(mPanel->GetTimeLeft(), 50.0f);
    Run(49.5);
    EXPECT_TRUE(Shown());
    Run(1.0);
    EXPECT_TRUE(Gone());
}

TEST_F(QorTaskPanelTest, OpeningSlidesInOnlyAClosedPanel)
{
    mPanel->StartOpening();
    EXPECT_TRUE(mPanel->IsSliding());
    Run(0.5);
    EXPECT_TRUE(Shown());
    mPanel->StartOpening();
    EXPECT_FALSE(mPanel->IsSliding()) << "an open panel stays where it is";
    EXPECT_TRUE(Shown());
    // without a state it has no end of its own
    Run(200.0);
    EXPECT_TRUE(Shown());
}

// The HUD's message hooks hand the freeplay controller's calls to the panel
// of the moment, which names the campaign quest's first task not done.
TEST_F(QorTaskPanelTest, TheControllersHooksReachThePanelWithTheQuestsTask)
{
    InstallHudMessageHooks();
    SessionHooks& hooks = GetSessionHooks();
    ASSERT_TRUE(hooks.showTaskPanel && hooks.openTaskPanelWindow);
    // the controller's campaign quest: the first task done, the second not
    auto* freeplay = new EFreeplay();
    freeplay->SetSubMode(EFreeplay::kMissions);
    auto& tasks = freeplay->GetIncidentEntries();
    tasks.resize(2);
    tasks[0].mTextId = BLWString(u"ID_FP_MISSION01_TASK1");
    tasks[0].finished = true;
    tasks[1].mTextId = BLWString(u"ID_FP_MISSION01_TASK2");
    // the panel as the HUD's maker makes it: no query of its own
    mPanel->Detach();
    mPanel = std::make_unique<CQorTaskPanel>();
    mPanel->ShowInstantly();
    mPanel->SnapClosed();
    ASSERT_EQ(CQorTaskPanel::GetInstance(), mPanel.get());

    hooks.showTaskPanel(CQorTaskPanel::kCurrentTask, 0.0f);
    EXPECT_EQ(mPanel->GetState(), CQorTaskPanel::kCurrentTask);
    EXPECT_EQ(Text(), "ID_FP_MISSION01_TASK2");
    EXPECT_TRUE(mPanel->IsOpen());
    tasks[1].finished = true;
    hooks.showTaskPanel(CQorTaskPanel::kAllDone, 150.0f);
    EXPECT_EQ(Text(), "ID_TASKPANEL_ALLDONE");
    EXPECT_FLOAT_EQ(mPanel->GetTimeLeft(), 150.0f);

    // the session's end takes the state away; the window's open call
    // brings the panel back
    ASSERT_TRUE(hooks.stopSupervisor);
    hooks.stopSupervisor(true);
    EXPECT_EQ(mPanel->GetState(), CQorTaskPanel::kNoState);
    EXPECT_TRUE(Gone());
    hooks.openTaskPanelWindow();
    EXPECT_TRUE(mPanel->IsOpen());

    // outside a campaign mission no task is named
    freeplay->SetSubMode(EFreeplay::kEndless);
    tasks[1].finished = false;
    hooks.showTaskPanel(CQorTaskPanel::kCurrentTask, 0.0f);
    EXPECT_EQ(Text(), "");

    // without a panel the calls go nowhere; the hooks go with the HUD's
    mPanel->Detach();
    mPanel.reset();
    EXPECT_EQ(CQorTaskPanel::GetInstance(), nullptr);
    hooks.showTaskPanel(CQorTaskPanel::kSpecialMessage, 60.0f);
    hooks.openTaskPanelWindow();
    RemoveHudMessageHooks();
    EXPECT_FALSE(hooks.showTaskPanel);
    EXPECT_FALSE(hooks.openTaskPanelWindow);
    mPanel = std::make_unique<CQorTaskPanel>();
}

} // namespace
} // namespace guitest
