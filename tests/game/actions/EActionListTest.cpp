// The action list: insert modes, results, aborts, the deferred clear and the
// removal operations.

#include "game/actions/EActionList.h"
#include "game/actions/EAction.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/ConsoleCapture.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace
{

// What happened to the test actions and the mission, in order.
std::vector<std::string> g_log;

EActionRegistrar s_scripted("EActionScriptedForTest");

// An action that answers the results it is given, one per Update (then 0),
// and runs a step of its own first when it has one.
class ScriptedAction : public EAction
{
public:
    explicit ScriptedAction(std::string label, std::deque<int32_t> results = {})
        : mLabel(std::move(label)), mResults(std::move(results))
    {
    }
    ~ScriptedAction() override { g_log.push_back("delete " + mLabel); }
    uint8_t GetTypeId() const override { return s_scripted.GetTypeId(); }
    const char* GetClassName() const override { return s_scripted.GetName(); }
    int32_t Update() override
    {
        g_log.push_back("update " + mLabel + (IsStarted() ? "" : " first"));
        if (step)
            step();
        if (mResults.empty())
            return kActionRunning;
        const int32_t result = mResults.front();
        mResults.pop_front();
        return result;
    }
    void Stop(bool aborted) override { g_log.push_back("stop " + mLabel + (aborted ? " 1" : " 0")); }
    const std::string& GetLabel() const { return mLabel; }

    std::function<void()> step;

private:
    std::string mLabel;
    std::deque<int32_t> mResults;
};

// Answers the hooks from queues (0 when empty) and logs the questions.
class HookMission : public EMission
{
public:
    int32_t OnActionStart(const char*, const EActionInfo&) override { return Next("start", start); }
    int32_t OnActionFinished(const char*, const EActionInfo&) override { return Next("finished", finished); }
    int32_t OnActionAborted(const char*, const EActionInfo&) override { return Next("aborted", aborted); }
    std::deque<int32_t> start, finished, aborted;

private:
    static int32_t Next(const char* what, std::deque<int32_t>& answers)
    {
        g_log.push_back(std::string("mission ") + what);
        if (answers.empty())
            return 0;
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

std::string Labels(const EActionList& list)
{
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        text += static_cast<ScriptedAction*>(list.GetAt(i))->GetLabel();
    return text;
}

using Log = std::vector<std::string>;

class ActionListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        mConsole.emplace();
        QOR::Game* game = QOR::Game::Create();
        mMission = new HookMission();
        game->SetMission(mMission);
    }
    void TearDown() override
    {
        QOR::Game::Destroy();
        s_debug.SetBool(false);
        mConsole.reset();
        g_log.clear();
    }

    HookMission* mMission = nullptr;
    std::optional<vxtest::ConsoleCapture> mConsole;
};

TEST_F(ActionListTest, InsertModesPlaceTheAction)
{
    struct Case
    {
        const char* start;
        int32_t mode;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, "x"},       {"abc", 0, "abcx"}, {"", 1, "x"},      {"abc", 1, "xabc"}, {"", 2, "x"},
        {"abc", 2, "axbc"}, {"", 3, ""},        {"a", 3, "xa"},    {"abc", 3, "abxc"}, {"abc", 4, "x"},
        {"", 5, "x"},       {"a", 5, "x"},      {"abc", 5, "xbc"}, {"abc", 6, "abc"},  {"abc", -1, "abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.start) + " mode " + std::to_string(c.mode));
        EActionList list;
        for (const char* p = c.start; *p != '\0'; ++p)
            list.Insert(0, new ScriptedAction(std::string(1, *p)));
        list.Insert(c.mode, new ScriptedAction("x"));
        EXPECT_EQ(Labels(list), c.expected);
    }
    // null actions: nothing inserted, mode 4 still clears
    EActionList list;
    list.Insert(0, new ScriptedAction("a"));
    list.Insert(0, nullptr);
    EXPECT_EQ(Labels(list), "a");
    list.Insert(4, nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ActionListTest, UpdateRunsTheHeadAndActsOnItsResult)
{
    EActionList list;
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_TRUE(g_log.empty()); // an empty list asks nobody

    list.Insert(0, new ScriptedAction("a", {kActionRunning, kActionDone}));
    list.Insert(0, new ScriptedAction("b", {kActionDoneRemoveOwner}));
    EXPECT_EQ(list.GetHeadTypeId(), s_scripted.GetTypeId());
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_TRUE(list.IsHeadAdmitted());
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(list.Update(), kActionDoneRemoveOwner);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadTypeId(), 0);
    EXPECT_EQ(g_log,
              (Log{"mission start", "update a first", "update a", "mission finished", "stop a 0", "delete a",
                   "mission start", "update b first", "mission finished", "stop b 0", "delete b"}));
}

TEST_F(ActionListTest, AFailedActionAbortsTheWholeList)
{
    EActionList list;
    auto* a = new ScriptedAction("a", {kActionRunning});
    list.Insert(0, a);
    list.Update();
    list.Insert(1, new ScriptedAction("b", {kActionFailed}));
    list.Insert(0, new ScriptedAction("c"));
    g_log.clear();
    EXPECT_EQ(list.Update(), kActionFailed);
    EXPECT_TRUE(list.IsEmpty());
    // the started ones are asked about and stopped; c never started
    EXPECT_EQ(g_log, (Log{"mission start", "update b first", "mission aborted", "stop b 1", "mission aborted",
                          "stop a 1", "delete b", "delete a", "delete c"}));
}

TEST_F(ActionListTest, TheMissionSkipsFailsOrRepeatsAnAction)
{
    EActionList list;
    list.Insert(0, new ScriptedAction("a", {kActionDone, kActionDone}));
    list.Insert(0, new ScriptedAction("b"));
    // skipped: stopped without running, no finish hook
    mMission->start = {1};
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(g_log, (Log{"mission start", "stop a 0", "delete a"}));
    // failed without running
    g_log.clear();
    mMission->start = {2};
    EXPECT_EQ(list.Update(), kActionFailed);
    EXPECT_TRUE(list.IsEmpty());

    // kept to run again: offered to the mission once more
    g_log.clear();
    list.Insert(0, new ScriptedAction("c", {kActionDone, kActionDone}));
    mMission->finished = {1};
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(Labels(list), "c");
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(g_log, (Log{"mission start", "update c first", "mission finished", "mission start", "update c",
                          "mission finished", "stop c 0", "delete c"}));
}

TEST_F(ActionListTest, AbortAllStopsOnlyStartedActionsAndTheMissionCanKeepTheRest)
{
    EActionList list;
    list.Insert(0, new ScriptedAction("a"));
    list.Update();
    list.Insert(1, new ScriptedAction("n"));
    g_log.clear();
    EXPECT_TRUE(list.AbortAll(true));
    EXPECT_EQ(g_log, (Log{"mission aborted", "stop a 1"}));
    EXPECT_EQ(Labels(list), "na");

    // without notify the mission is not asked
    g_log.clear();
    EXPECT_TRUE(list.AbortAll(false));
    EXPECT_EQ(g_log, (Log{"stop a 0"}));

    // the mission keeps what lies behind a: n and a go
    EActionList kept;
    kept.Insert(0, new ScriptedAction("a"));
    kept.Update();
    kept.Insert(0, new ScriptedAction("b"));
    kept.Insert(1, new ScriptedAction("n"));
    mMission->aborted = {1};
    g_log.clear();
    EXPECT_FALSE(kept.AbortAll(true));
    EXPECT_EQ(Labels(kept), "b");
    EXPECT_EQ(g_log, (Log{"mission aborted", "stop a 1", "delete n", "delete a"}));
}

TEST_F(ActionListTest, ARunningActionThatReplacesItsOrdersIsClearedAfterItsStep)
{
    s_debug.SetBool(true);
    EActionList list;
    auto* a = new ScriptedAction("a", {kActionRunning, kActionDone});
    list.Insert(0, a);
    list.Insert(0, new ScriptedAction("b"));
    list.Update();
    a->step = [&] { list.Insert(4, new ScriptedAction("x")); };
    g_log.clear();
    mConsole->Forget();
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(Labels(list), "x");
    EXPECT_FALSE(list.IsHeadAdmitted());
    EXPECT_EQ(g_log, (Log{"update a", "mission aborted", "stop a 1", "mission finished", "stop a 0",
                          "delete a", "delete b"}));
    ASSERT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_NE(mConsole->Lines()[0].find("Deferred actionlist clear"), std::string::npos);

    // a clear of its own list during its step is deferred as well
    auto* x = static_cast<ScriptedAction*>(list.GetHead());
    x->step = [&] { list.Clear(); };
    list.Insert(0, new ScriptedAction("y"));
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ActionListTest, RemovalsAndTruncation)
{
    EActionList list;
    auto* a = new ScriptedAction("a");
    list.Insert(0, a);
    list.Update();
    for (const char* label : {"b", "c", "d", "e"})
        list.Insert(0, new ScriptedAction(label));
    g_log.clear();

    list.Remove(a); // no Stop, even though it started
    EXPECT_EQ(g_log, (Log{"delete a"}));
    ScriptedAction stranger("s");
    list.Remove(&stranger);
    EXPECT_EQ(Labels(list), "bcde");

    list.RemoveSecond();
    list.RemoveLast();
    EXPECT_EQ(Labels(list), "bd");
    list.TruncateToHead();
    EXPECT_EQ(Labels(list), "b");
    list.TruncateToHead();
    list.RemoveSecond();
    EXPECT_EQ(Labels(list), "b");
    list.RemoveHead();
    EXPECT_TRUE(list.IsEmpty());
    list.RemoveHead();
    list.RemoveLast();

    EActionList found;
    found.Insert(0, new ScriptedAction("a"));
    EXPECT_EQ(found.Find("eactionscriptedfortest"), found.GetHead());
    EXPECT_EQ(found.Find("EActionOther"), nullptr);
    EXPECT_EQ(found.GetAt(1), nullptr);
    EXPECT_EQ(found.GetAt(-1), nullptr);
}

TEST_F(ActionListTest, TheRegistryNumbersClassesFromOne)
{
    EActionTypeRegistry& registry = *EActionTypeRegistry::GetInstance();
    EXPECT_GE(s_scripted.GetTypeId(), 1);
    EXPECT_EQ(registry.FindByName("EACTIONSCRIPTEDFORTEST"), s_scripted.GetTypeId());
    EXPECT_EQ(registry.FindByName("EActionNoSuchClass"), 0);
    EXPECT_EQ(registry.FindByName(nullptr), 0);

    ScriptedAction first("f");
    ScriptedAction second("s");
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_TRUE(first.IsInterruptible());
    EXPECT_FALSE(first.IsStarted());
    EXPECT_TRUE(first.InitWithName(nullptr, "fistfight"));
    EXPECT_STREQ(first.GetName().GetText(), "fistfight");
    EActionInfo info;
    info.mParams[3] = 5;
    first.GetInfo(&info);
    EXPECT_EQ(info.mOwner, nullptr);
    EXPECT_EQ(info.mParams[3], 5);
}

} // namespace
