// The tutorial's question whether the game's notice dialog was last closed
// with OK, answered by the real notice over its shipped layout: the buttons
// set and clear the answer, every opening clears it, and a completed
// tutorial ends its session only on a standing OK.

#include "../front/FrontEndFixture.h"

#include "game/controller/SessionEndRequest.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/TutorialHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNotice.h"
#include "gui/hud/HudScriptHooks.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

class TutorialNoticeAnswerTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &mNotice);
        InstallHudScriptHooks();
    }
    void TearDown() override
    {
        RemoveHudScriptHooks();
        QOR::CancelSessionEndRequest();
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
        FrontEndTest::TearDown();
    }

    static bool Accepted() { return GetTutorialHooks().isNoticeAccepted(); }

    // One thing the player or a dialog does with the notice.
    void Do(const std::string& step)
    {
        if (step == "question")
            mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, nullptr, BLWString());
        else if (step == "message")
            mNotice.ShowMessage(BLWString(u"ID_ALREADY_PATCHED"), true, false, nullptr);
        else if (step == "wait")
            mNotice.ShowMessage(BLWString(u"ID_WAIT_WHILE_UPDATING"), true, true, nullptr);
        else if (step == "caller closes")
        {
            mNotice.Detach();
            mNotice.Hide();
        }
        else
        {
            // a button's release
            UIBase* button = mNotice.FindById(BLString(step.c_str()));
            ASSERT_NE(button, nullptr) << step;
            UIManager::GetInstance()->SendEvent(UIReleaseEvent(button, kUIButtonLeft));
            ASSERT_FALSE(QORInterface::IsAttached(&mNotice)) << step << " closes the notice";
        }
        ASSERT_EQ(QORInterface::IsAttached(&mNotice), step != "caller closes" && step.rfind("btn", 0) != 0)
            << step << "\n"
            << ConsoleText();
    }

    CQorNotice mNotice;
};

TEST_F(TutorialNoticeAnswerTest, OnlyAnOkThatClosedTheNoticeLastCounts)
{
    ASSERT_TRUE(static_cast<bool>(GetTutorialHooks().isNoticeAccepted));
    struct Case
    {
        std::vector<std::string> steps;
        bool accepted;
    };
    const Case cases[] = {
        {{}, false},
        {{"question", "btnOk"}, true},
        {{"question", "btnCancel"}, false},
        {{"message", "btnOkSingle"}, true},
        {{"question", "btnCancel", "question", "btnOk"}, true},
        // an OK given to an earlier notice does not answer the next one
        {{"question", "btnOk", "question"}, false},
        {{"message", "btnOkSingle", "question"}, false},
        {{"question", "btnOk", "message"}, false},
        {{"message", "btnOkSingle", "wait", "caller closes"}, false},
        {{"question", "btnOk", "question", "caller closes"}, false},
        {{"message", "btnOkSingle", "question", "btnCancel"}, false},
    };
    for (const Case& c : cases)
    {
        // each case from a notice that never answered
        mNotice.ShowQuestion(BLWString(u"ID_REALLY_QUIT"), false, nullptr, BLWString());
        mNotice.Detach();
        std::string trail;
        for (const std::string& step : c.steps)
        {
            ASSERT_NO_FATAL_FAILURE(Do(step));
            trail += step + " ";
        }
        EXPECT_EQ(Accepted(), c.accepted) << trail;
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
    }

    // without the notice dialog nothing was confirmed
    Do("question");
    Do("btnOk");
    ASSERT_TRUE(Accepted());
    QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
    EXPECT_FALSE(Accepted());
}

TEST_F(TutorialNoticeAnswerTest, ACompletedTutorialEndsItsSessionOnlyAfterAnOk)
{
    struct Case
    {
        std::vector<std::string> steps;
        bool ends;
    };
    const Case cases[] = {
        {{"question", "btnOk"}, true},
        {{"question", "btnCancel"}, false},
        {{"question", "btnOk", "question"}, false},
    };
    for (const Case& c : cases)
    {
        std::string trail;
        for (const std::string& step : c.steps)
        {
            ASSERT_NO_FATAL_FAILURE(Do(step));
            trail += step + " ";
        }
        EMissionTutorial tutorial;
        EXPECT_EQ(tutorial.GetResult(), 0);
        EXPECT_FALSE(QOR::IsSessionEndRequested()) << trail;
        tutorial.SetCompleted(true);
        // the win is reported either way
        EXPECT_EQ(tutorial.GetResult(), 1) << trail;
        EXPECT_EQ(QOR::IsSessionEndRequested(), c.ends) << trail;
        QOR::CancelSessionEndRequest();
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
    }
}

} // namespace
} // namespace guitest
