// The action list: insert modes, results, aborts, the deferred clear, a head
// that changes its own list while it runs, the removal operations, the
// information record, the hooks without a mission, and the saved state.

#include "game/actions/EActionList.h"
#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/EArchive.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// What happened to the test actions and the mission, in order.
std::vector<std::string> g_log;

// The scripted test actions' class; its type id stands for any id.
constexpr const char* kScriptedClass = "EActionScriptedForTest";
constexpr uint8_t kScriptedTypeId = 77;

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
    uint8_t GetTypeId() const override { return kScriptedTypeId; }
    const char* GetClassName() const override { return kScriptedClass; }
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

// A class the factory knows, with a field of its own behind the common part
// and an information record of every word kind.
constexpr const char* kSavedClass = "EActionSavedForTest";

class SavedAction : public EAction
{
public:
    ~SavedAction() override { g_log.push_back("delete saved " + std::to_string(mValue)); }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return kSavedClass; }
    bool Init(EGenericObject* owner) override
    {
        g_log.push_back("init");
        return EAction::Init(owner);
    }
    int32_t Update() override
    {
        g_log.push_back("update saved " + std::to_string(mValue));
        return kActionRunning;
    }
    void GetInfo(EActionInfo* info) const override
    {
        info->mOwner = mOwner;
        info->SetInt(0, mValue);
        info->SetFloat(1, 2.5f);
        info->SetFlag(2, true);
        info->SetObject(3, mOwner);
        info->SetText(4, mName);
    }
    bool SerializeTo(EArchive* archive) override
    {
        return EAction::SerializeTo(archive) && archive->WriteInt(mValue) > 0;
    }
    bool SerializeFrom(EArchive* archive) override
    {
        return EAction::SerializeFrom(archive) && archive->ReadInt(&mValue) > 0;
    }

    int32_t mValue = 0;
};

void RegisterSavedAction()
{
    static BLClassCreator<SavedAction> creator(kSavedClass);
    BLClassFactory::GetInstance()->Register(&creator);
}

// Answers the hooks from queues (0 when empty, OnTag 1) and logs the
// questions with the record it was shown last.
class HookMission : public EMission
{
public:
    int32_t OnActionStart(const char*, const EActionInfo& info) override
    {
        return Next("start", start, info);
    }
    int32_t OnActionFinished(const char*, const EActionInfo& info) override
    {
        return Next("finished", finished, info);
    }
    int32_t OnActionAborted(const char*, const EActionInfo& info) override
    {
        return Next("aborted", aborted, info);
    }
    int32_t OnTag(EGenericObject* owner, const char* tag) override
    {
        g_log.push_back(std::string("mission tag ") + tag);
        tagOwner = owner;
        return 0;
    }
    std::deque<int32_t> start, finished, aborted;
    EActionInfo lastInfo;
    EGenericObject* tagOwner = nullptr;
    std::function<void()> whileAnswering;

private:
    int32_t Next(const char* what, std::deque<int32_t>& answers, const EActionInfo& info)
    {
        g_log.push_back(std::string("mission ") + what);
        lastInfo = info;
        if (whileAnswering)
            whileAnswering();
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

class ActionListTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_log.clear();
        QOR::Game* game = QOR::Game::Create();
        mMission = new HookMission();
        game->SetMission(mMission);
        RegisterSavedAction();
    }
    void TearDown() override
    {
        s_debug.SetBool(false);
        SceneTest::TearDown();
        g_log.clear();
    }

    // A list of scripted actions, labelled by the letters; the first ones
    // (started of them) have run a step.
    static void Fill(EActionList& list, const char* labels)
    {
        for (const char* p = labels; *p != '\0'; ++p)
            list.Insert(0, new ScriptedAction(std::string(1, *p)));
    }

    HookMission* mMission = nullptr;
};

TEST_F(ActionListTest, InsertModesPlaceTheAction)
{
    struct Case
    {
        const char* start;
        int32_t mode;
        const char* expected;
        bool inserted;
    };
    const Case cases[] = {
        {"", 0, "x", true},        {"abc", 0, "abcx", true}, {"", 1, "x", true},
        {"abc", 1, "xabc", true},  {"", 2, "x", true},       {"abc", 2, "axbc", true},
        {"", 3, "", false},        {"a", 3, "xa", true},     {"abc", 3, "abxc", true},
        {"", 4, "x", true},        {"abc", 4, "x", true},    {"", 5, "x", true},
        {"a", 5, "x", true},       {"abc", 5, "xbc", true},  {"abc", 6, "abc", false},
        {"abc", -1, "abc", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.start) + " mode " + std::to_string(c.mode));
        EActionList list;
        Fill(list, c.start);
        g_log.clear();
        EXPECT_EQ(list.Insert(c.mode, new ScriptedAction("x")), c.inserted);
        EXPECT_EQ(Labels(list), c.expected);
        // an action that found no place is deleted at once
        if (!c.inserted)
        {
            EXPECT_EQ(g_log.back(), "delete x");
        }
        EXPECT_FALSE(list.IsHeadAdmitted());
    }
    // null actions: nothing inserted, mode 4 still clears
    EActionList list;
    Fill(list, "a");
    for (int32_t mode : {0, 1, 2, 3, 5})
        EXPECT_FALSE(list.Insert(mode, nullptr));
    EXPECT_EQ(Labels(list), "a");
    EXPECT_FALSE(list.Insert(4, nullptr));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ActionListTest, ModeFiveShowsTheHeadAsFinishedAndHandsOnItsAdmission)
{
    EActionList list;
    Fill(list, "ab");
    list.Update();
    ASSERT_TRUE(list.IsHeadAdmitted());
    g_log.clear();
    list.Insert(5, new ScriptedAction("x"));
    // shown as finished, deleted without Stop
    EXPECT_EQ(g_log, (Log{"mission finished", "delete a"}));
    EXPECT_EQ(Labels(list), "xb");
    EXPECT_TRUE(list.IsHeadAdmitted());
    g_log.clear();
    list.Update(); // not offered to the mission again
    EXPECT_EQ(g_log, (Log{"update x first"}));

    // a head that was not admitted passes nothing on
    EActionList fresh;
    Fill(fresh, "a");
    fresh.Insert(5, new ScriptedAction("y"));
    EXPECT_FALSE(fresh.IsHeadAdmitted());
}

TEST_F(ActionListTest, UpdateRunsTheHeadAndActsOnItsResult)
{
    EActionList list;
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_TRUE(g_log.empty()); // an empty list asks nobody

    list.Insert(0, new ScriptedAction("a", {kActionRunning, kActionDone}));
    list.Insert(0, new ScriptedAction("b", {kActionDoneRemoveOwner}));
    EXPECT_EQ(list.GetHeadTypeId(), kScriptedTypeId);
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_TRUE(list.IsHeadAdmitted());
    EXPECT_TRUE(list.GetHead()->IsStarted());
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(list.Update(), kActionDoneRemoveOwner);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadTypeId(), 0);
    EXPECT_EQ(g_log,
              (Log{"mission start", "update a first", "update a", "mission finished", "stop a 0", "delete a",
                   "mission start", "update b first", "mission finished", "stop b 0", "delete b"}));

    // an answer the list does not know: the action runs unadmitted and is
    // asked about again
    g_log.clear();
    list.Insert(0, new ScriptedAction("c"));
    mMission->start = {7, 7};
    list.Update();
    EXPECT_FALSE(list.IsHeadAdmitted());
    list.Update();
    EXPECT_EQ(g_log, (Log{"mission start", "update c first", "mission start", "update c"}));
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

    // the mission keeps the actions behind the failed one
    EActionList kept;
    kept.Insert(0, new ScriptedAction("d", {kActionFailed}));
    Fill(kept, "e");
    mMission->aborted = {1};
    g_log.clear();
    EXPECT_EQ(kept.Update(), kActionFailed);
    EXPECT_EQ(Labels(kept), "e");
    EXPECT_FALSE(kept.IsHeadAdmitted());
    EXPECT_EQ(g_log, (Log{"mission start", "update d first", "mission aborted", "stop d 1", "delete d"}));
}

TEST_F(ActionListTest, TheMissionSkipsFailsOrRepeatsAnAction)
{
    EActionList list;
    list.Insert(0, new ScriptedAction("a", {kActionDone, kActionDone}));
    Fill(list, "b");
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

TEST_F(ActionListTest, AMissionThatClearsTheListWhileAnsweringEndsTheStep)
{
    // the mission clears this very list while it is asked to admit the head
    EActionList list;
    Fill(list, "ab");
    mMission->whileAnswering = [&] { list.Clear(); };
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(g_log, (Log{"mission start", "delete a", "delete b"}));

    // another list cleared meanwhile ends the step as well; the head stays
    EActionList other;
    Fill(other, "o");
    Fill(list, "c");
    mMission->whileAnswering = [&] { other.Clear(); };
    g_log.clear();
    EXPECT_EQ(list.Update(), kActionDone);
    EXPECT_EQ(Labels(list), "c");
    EXPECT_TRUE(list.IsHeadAdmitted());
    EXPECT_EQ(g_log, (Log{"mission start", "delete o"}));

    // the mission clears the list while it hears that the head finished
    EActionList done;
    done.Insert(0, new ScriptedAction("d", {kActionDone}));
    Fill(done, "e");
    mMission->whileAnswering = nullptr;
    done.Update();
    mMission->whileAnswering = [&] { done.Clear(); };
    EXPECT_EQ(done.Update(), kActionDone);
    EXPECT_TRUE(done.IsEmpty());
}

TEST_F(ActionListTest, AbortAllStopsOnlyStartedActionsAndTheMissionCanKeepTheRest)
{
    EActionList list;
    Fill(list, "a");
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
    Fill(kept, "a");
    kept.Update();
    Fill(kept, "b");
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
    Fill(list, "b");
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
    Fill(list, "y");
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ActionListTest, ARunningActionIsDeletedOnlyAfterItsStep)
{
    // The head pushes a mode-4 order and the mission stops the abort at the
    // head: the head leaves the list at once but lives until its step is
    // over; its answer then changes nothing.
    {
        EActionList list;
        auto* a = new ScriptedAction("a", {kActionRunning, kActionDone});
        list.Insert(0, a);
        Fill(list, "b");
        list.Update();
        a->step = [&]
        {
            list.Insert(4, new ScriptedAction("x"));
            g_log.push_back("a still runs " + a->GetLabel());
        };
        mMission->aborted = {1};
        g_log.clear();
        EXPECT_EQ(list.Update(), kActionDone);
        EXPECT_EQ(Labels(list), "x");
        EXPECT_FALSE(list.IsHeadAdmitted());
        EXPECT_EQ(g_log,
                  (Log{"update a", "mission aborted", "stop a 1", "a still runs a", "delete b", "delete a"}));
    }
    // The head replaces itself with mode 5: the new head takes over its
    // admission and runs next without being offered to the mission.
    {
        EActionList list;
        auto* a = new ScriptedAction("a", {kActionRunning, kActionDone});
        list.Insert(0, a);
        Fill(list, "b");
        list.Update();
        a->step = [&] { list.Insert(5, new ScriptedAction("x")); };
        g_log.clear();
        EXPECT_EQ(list.Update(), kActionDone);
        EXPECT_EQ(Labels(list), "xb");
        EXPECT_TRUE(list.IsHeadAdmitted());
        list.Update();
        EXPECT_EQ(g_log, (Log{"update a", "mission finished", "delete a", "update x first"}));
    }
    // The head aborts its own list and the mission keeps what lies behind
    // b: b goes at once, the head after its step; its failure changes
    // nothing then.
    {
        EActionList list;
        Fill(list, "b");
        list.Update();
        auto* a = new ScriptedAction("a", {kActionRunning, kActionFailed});
        list.Insert(1, a);
        Fill(list, "c");
        list.Update();
        a->step = [&] { EXPECT_FALSE(list.AbortAll(true)); };
        mMission->aborted = {0, 1};
        g_log.clear();
        EXPECT_EQ(list.Update(), kActionFailed);
        EXPECT_EQ(Labels(list), "c");
        EXPECT_EQ(g_log, (Log{"update a", "mission aborted", "stop a 1", "mission aborted", "stop b 1",
                              "delete b", "delete a"}));
    }
    // The head removes itself.
    {
        EActionList list;
        auto* a = new ScriptedAction("a", {kActionDone});
        list.Insert(0, a);
        Fill(list, "b");
        a->step = [&]
        {
            list.Remove(a);
            g_log.push_back("removed");
        };
        g_log.clear();
        EXPECT_EQ(list.Update(), kActionDone);
        EXPECT_EQ(Labels(list), "b");
        EXPECT_EQ(g_log, (Log{"mission start", "update a first", "removed", "delete a"}));
    }
}

TEST_F(ActionListTest, RemovalsAndTruncation)
{
    EActionList list;
    auto* a = new ScriptedAction("a");
    list.Insert(0, a);
    list.Update();
    Fill(list, "bcde");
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

    // started actions are stopped on their way out
    Fill(list, "f");
    list.Update();
    g_log.clear();
    list.RemoveHead();
    EXPECT_EQ(g_log, (Log{"stop f 0", "delete f"}));

    EActionList found;
    Fill(found, "a");
    EXPECT_EQ(found.Find("eactionscriptedfortest"), found.GetHead());
    EXPECT_EQ(found.Find("EActionOther"), nullptr);
    EXPECT_EQ(found.GetAt(1), nullptr);
    EXPECT_EQ(found.GetAt(-1), nullptr);
}

TEST_F(ActionListTest, ActionsCountTheirIdsAndNames)
{
    ScriptedAction first("f");
    ScriptedAction second("s");
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_TRUE(first.IsInterruptible());
    EXPECT_FALSE(first.IsStarted());
    EXPECT_TRUE(first.InitWithName(nullptr, "fistfight"));
    EXPECT_STREQ(first.GetName().GetText(), "fistfight");
    // constructed directly: no instance name; made by the factory: its class
    EXPECT_TRUE(first.GetInstanceName().IsEmpty());
    NamedInstance* made = BLClassFactory::GetInstance()->CreateByName("eactionsavedfortest");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetInstanceName().GetText(), kSavedClass);
    EXPECT_GT(static_cast<EAction*>(static_cast<SavedAction*>(made))->GetId(), second.GetId());
    delete made;
}

TEST_F(ActionListTest, TheInformationRecordHoldsTypedWords)
{
    // the base record: the owner, every word zeroed, also over a used record
    EObject* owner = new EObject();
    ASSERT_EQ(mScene->AddActor(owner, false), owner);
    ScriptedAction plain("p");
    plain.Init(owner);
    EActionInfo info;
    info.SetInt(3, 5);
    plain.GetInfo(&info);
    EXPECT_EQ(info.mOwner, owner);
    for (int32_t i = 0; i < EActionInfo::kWordCount; ++i)
        EXPECT_EQ(info.GetKind(i), EActionInfoKind::kNone) << i;

    // a class's words, read as their kinds and as others
    auto* saved = new SavedAction();
    saved->InitWithName(owner, "hose");
    saved->mValue = 42;
    EActionList list;
    list.Insert(0, saved);
    list.Update(); // the mission keeps the record it was shown
    const EActionInfo& shown = mMission->lastInfo;
    EXPECT_EQ(shown.mOwner, owner);
    EXPECT_EQ(shown.GetInt(0), 42);
    EXPECT_FLOAT_EQ(shown.GetFloat(1), 2.5f);
    EXPECT_TRUE(shown.GetFlag(2));
    EXPECT_EQ(shown.GetObjectId(3), owner->GetId());
    EXPECT_STREQ(shown.GetText(4).GetText(), "hose");
    EXPECT_EQ(shown.GetKind(5), EActionInfoKind::kNone);
    EXPECT_EQ(shown.GetFloat(0), 0.0f);
    EXPECT_EQ(shown.GetInt(1), 0);
    EXPECT_EQ(shown.GetObjectId(0), -1);
    EXPECT_TRUE(shown.GetText(0).IsEmpty());
    EXPECT_EQ(shown.GetInt(8), 0);
    EXPECT_EQ(shown.GetKind(-1), EActionInfoKind::kNone);

    // objects the scene does not hold travel as -1
    EActionInfo outside;
    outside.SetObject(0, nullptr);
    outside.SetInt(9, 1); // ignored
    EXPECT_EQ(outside.GetObjectId(0), -1);
    EXPECT_EQ(outside.GetKind(0), EActionInfoKind::kObjectId);
}

TEST_F(ActionListTest, WithoutAMissionEveryHookAnswersItsBaseValue)
{
    QOR::Game::GetInstance()->SetMission(nullptr);
    for (bool game : {true, false})
    {
        SCOPED_TRACE(game ? "game without mission" : "no game");
        if (!game)
            QOR::Game::Destroy();
        const EActionInfo info;
        EXPECT_EQ(MissionOnActionStart("EActionWait", info), 0);
        EXPECT_EQ(MissionOnActionFinished("EActionWait", info), 0);
        EXPECT_EQ(MissionOnActionAborted("EActionWait", info), 0);
        EXPECT_EQ(MissionOnTag(nullptr, "magneto"), 1);

        EActionList list;
        list.Insert(0, new ScriptedAction("a", {kActionRunning, kActionDone}));
        Fill(list, "b");
        EXPECT_EQ(list.Update(), kActionRunning);
        EXPECT_TRUE(list.IsHeadAdmitted());
        list.Insert(5, new ScriptedAction("c", {kActionFailed}));
        EXPECT_EQ(list.Update(), kActionFailed);
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST_F(ActionListTest, TheTagHookReachesTheCurrentMission)
{
    EObject* owner = new EObject();
    ASSERT_EQ(mScene->AddActor(owner, false), owner);
    EXPECT_EQ(MissionOnTag(owner, "takeNextStone"), 0);
    EXPECT_EQ(mMission->tagOwner, owner);
    EXPECT_EQ(g_log, (Log{"mission tag takeNextStone"}));
    EMission base;
    EXPECT_EQ(base.OnTag(owner, "x"), 1);
}

// ---------------------------------------------------------------- saved state

class ActionListSaveTest : public ActionListTest
{
protected:
    std::string Save(EActionList& list)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("list.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(list.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "list.vsg");
    }
    bool Load(EActionList& list, const std::string& bytes)
    {
        mDir.Write("read.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        return list.SerializeFrom(&archive);
    }
    // A saved action that has run, with an owner in the scene.
    SavedAction* MakeSaved(int32_t value, EGenericObject* owner)
    {
        auto* action = new SavedAction();
        action->InitWithName(owner, ("n" + std::to_string(value)).c_str());
        action->mValue = value;
        return action;
    }
    static SavedAction* SavedAt(const EActionList& list, int32_t index)
    {
        return static_cast<SavedAction*>(list.GetAt(index));
    }

    // Where the values begin: the flag byte and the empty header's length.
    static constexpr size_t kValuesAt = 5;
};

TEST_F(ActionListSaveTest, AListComesBackBehindWhatIsThere)
{
    EObject* owner = new EObject();
    ASSERT_EQ(mScene->AddActor(owner, false), owner);
    EActionList list;
    list.Insert(0, MakeSaved(1, owner));
    list.Insert(0, MakeSaved(2, nullptr));
    list.GetAt(1)->SetInterruptible(false);
    list.Update(); // the head has run and is admitted
    const int32_t savedId = list.GetAt(1)->GetId();
    const std::string bytes = Save(list);

    EActionList loaded;
    Fill(loaded, "k");
    g_log.clear();
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_TRUE(g_log.empty()); // no Init, no hook
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(static_cast<ScriptedAction*>(loaded.GetHead())->GetLabel(), "k");
    const SavedAction* first = SavedAt(loaded, 1);
    const SavedAction* second = SavedAt(loaded, 2);
    EXPECT_EQ(first->mValue, 1);
    EXPECT_STREQ(first->GetName().GetText(), "n1");
    EXPECT_EQ(first->GetOwner(), owner);
    EXPECT_TRUE(first->IsStarted());
    EXPECT_TRUE(first->IsInterruptible());
    EXPECT_STREQ(first->GetInstanceName().GetText(), kSavedClass);
    EXPECT_EQ(second->mValue, 2);
    EXPECT_EQ(second->GetOwner(), nullptr);
    EXPECT_FALSE(second->IsStarted());
    EXPECT_FALSE(second->IsInterruptible());
    // fresh ids, never the saved ones
    EXPECT_GT(second->GetId(), savedId);
    // the saved head was admitted: the loaded head is admitted, although it
    // is the one that was there before
    EXPECT_TRUE(loaded.IsHeadAdmitted());
}

TEST_F(ActionListSaveTest, AnAdmittedHeadIsNotAskedAgainAndAnUnadmittedOneIs)
{
    for (bool admitted : {true, false})
    {
        SCOPED_TRACE(admitted ? "admitted" : "not admitted");
        EActionList list;
        list.Insert(0, MakeSaved(7, nullptr));
        if (admitted)
            list.Update();
        const std::string bytes = Save(list);
        EActionList loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        EXPECT_EQ(loaded.IsHeadAdmitted(), admitted);
        g_log.clear();
        loaded.Update();
        const Log expected = admitted ? Log{"update saved 7"} : Log{"mission start", "update saved 7"};
        EXPECT_EQ(g_log, expected);
        g_log.clear();
    }
    // an empty list saves a count and the flag
    EActionList empty;
    EActionList loaded;
    ASSERT_TRUE(Load(loaded, Save(empty)));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(ActionListSaveTest, DamagedRecordsAreRefusedAndLeaveTheListAsItWas)
{
    EActionList list;
    list.Insert(0, MakeSaved(1, nullptr));
    list.Insert(0, MakeSaved(2, nullptr));
    list.Update();
    const std::string good = Save(list);

    auto check = [&](const std::string& bytes, const char* line)
    {
        EActionList loaded;
        Fill(loaded, "k");
        loaded.Update();
        mConsole->Forget();
        g_log.clear();
        EXPECT_FALSE(Load(loaded, bytes));
        EXPECT_EQ(Labels(loaded), "k");
        EXPECT_TRUE(loaded.IsHeadAdmitted());
        if (line != nullptr)
        {
            EXPECT_TRUE(mConsole->Has(line)) << (mConsole->Lines().empty() ? "" : mConsole->Lines()[0]);
        }
        EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
    };

    // a class nobody registered: named on the console
    {
        SCOPED_TRACE("unknown class");
        std::string bytes = good;
        const size_t at = bytes.find(kSavedClass);
        ASSERT_NE(at, std::string::npos);
        bytes[at + 1] = 'X';
        check(bytes, "unknown action class \"EXctionSavedForTest\"");
    }
    // a count beyond the bytes left, and a negative one
    for (int32_t count : {1000000, -1})
    {
        SCOPED_TRACE(count);
        std::string bytes = good;
        std::memcpy(&bytes[kValuesAt], &count, 4);
        check(bytes, "EActionList::SerializeFrom failed");
    }
    // cut short anywhere
    for (size_t size = kValuesAt; size < good.size(); ++size)
    {
        SCOPED_TRACE(size);
        check(good.substr(0, size), "EActionList::SerializeFrom failed");
    }
}

} // namespace
