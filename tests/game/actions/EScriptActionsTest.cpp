// The wait, NOP, tag and animation-switch actions: their steps, their hooks
// and their saved state.

#include "game/actions/EScriptActions.h"
#include "../SceneTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/EArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Answers the tag hook with a set value and keeps what it was asked.
class TagMission : public EMission
{
public:
    // The question is stored before the answer goes back, and the tag is copied into a
    // std::string, so a test can still compare it when the action's own text is gone. The answer
    // is passed out as it stands, whatever number the test has set.
    int32_t OnTag(EGenericObject* owner, const char* tag) override
    {
        asked.push_back({owner, tag});
        return answer;
    }
    struct Question
    {
        EGenericObject* owner;
        std::string tag;
    };
    int32_t answer = 1;
    std::vector<Question> asked;
};

// An object whose animations run until the test lets them finish.
class AnimatedObject : public EObject
{
public:
    // Nothing is really played, because the base method is not called. Each call leaves one entry:
    // the name, a space and the three flags as digits in the order looped, immediate, wait. So
    // "senddog" with 1, 0, 0 becomes "senddog 100", and a null name text becomes an empty name.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.push_back(std::string(name.GetText() != nullptr ? name.GetText() : "") + " " +
                         std::to_string(looped) + std::to_string(immediate) + std::to_string(wait));
    }
    // Only the test changes this flag, so an action that waits for the end of the animation can
    // never finish by itself, however often it is updated.
    bool IsAnimationFinished() const override { return finished; }
    std::vector<std::string> played;
    bool finished = false;
};

class ScriptActionsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // SetTickRate() changes this setting and no test puts it back, so it is done here.
        // TearDown() also runs after a failed ASSERT, which a reset at the end of a test body
        // would miss.
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
    }
    // The tick length is 1 / ticks per second from the next tick on.
    void SetTickRate(int32_t ticksPerSecond)
    {
        k7_tickspersecond.SetInt(ticksPerSecond);
        // The clock takes up the new rate only when it ticks. Without this tick the first updates
        // of an action would still count with the former tick length. A rate of 4 gives 0.25
        // seconds per update.
        mGame->GetClock().Tick();
    }
    template <typename T>
    T* Add(T* actor)
    {
        // This has to be an EXPECT: the ASSERT macros return without a value and don't compile in
        // a function that returns one. A refused actor therefore marks the test as failed, but the
        // test goes on with it.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    // Set anew for each test by SetUp(). It must not be used once a test has called
    // Game::Destroy().
    QOR::Game* mGame = nullptr;
};

TEST_F(ScriptActionsTest, WaitEndsInTheTickThatReachesItsDuration)
{
    struct Case
    {
        const char* what;
        int32_t ticksPerSecond;
        float seconds;
        int32_t updatesToEnd;
    };
    // Each update adds one tick length and then compares. At 4 ticks per second 5.0 / 0.25 makes
    // 20 updates. At 2 ticks per second a wait of 1.2 passes 0.5 and 1.0 and ends at 1.5, the
    // third update. A zero or negative duration still takes one update to end.
    const Case cases[] = {
        {"five seconds of quarter ticks", 4, 5.0f, 20},
        {"a long tick ends it early", 1, 0.3f, 1},
        {"past the duration", 2, 1.2f, 3},
        {"no duration", 4, 0.0f, 1},
        {"a negative duration", 4, -2.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetTickRate(c.ticksPerSecond);
        EObject owner;
        EActionWait wait;
        ASSERT_TRUE(wait.Init(&owner, c.seconds));
        EXPECT_EQ(wait.GetOwner(), &owner);
        EXPECT_EQ(wait.GetDuration(), c.seconds);
        EXPECT_EQ(wait.GetElapsed(), 0.0f);
        for (int32_t i = 1; i < c.updatesToEnd; ++i)
            ASSERT_EQ(wait.Update(), kActionRunning) << "update " << i;
        EXPECT_EQ(wait.Update(), kActionDone);
        // The elapsed time is not cut back to the duration: the wait of 1.2 seconds ends with 3 /
        // 2 = 1.5, and the one without a duration with 0.25.
        EXPECT_FLOAT_EQ(wait.GetElapsed(), static_cast<float>(c.updatesToEnd) / c.ticksPerSecond);
    }
}

TEST_F(ScriptActionsTest, WaitCountsGameTimeOnly)
{
    EObject owner;
    EActionWait wait;
    // SetTickRate() must not be called in this test: it ticks the clock, and the loop below relies
    // on a tick length that is still 0. With any real length a duration of 1.0 would be reached
    // sooner or later.
    wait.Init(&owner, 1.0f);
    // before the first tick the tick length is 0: nothing passes
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(wait.Update(), kActionRunning);
    EXPECT_EQ(wait.GetElapsed(), 0.0f);
    // without a game no time passes either
    QOR::Game::Destroy();
    EXPECT_EQ(wait.Update(), kActionRunning);
    EXPECT_EQ(wait.GetElapsed(), 0.0f);
}

TEST_F(ScriptActionsTest, NopHoldsTheHeadUntilReplaced)
{
    EObject owner;
    EActionList& list = owner.GetActionList();
    auto* nop = new EActionNOP();
    nop->Init(&owner);
    // Mode 0 appends. The list gets heap objects, and the test deletes none of them itself.
    list.Insert(0, nop);
    for (int32_t i = 0; i < 50; ++i)
        ASSERT_EQ(list.Update(), kActionRunning);
    EXPECT_EQ(list.GetHead(), nop);
    EXPECT_TRUE(nop->IsInterruptible());
    // Nothing in this test calls SetStarted(), so the flag comes from the list's own handling of
    // its head.
    EXPECT_TRUE(nop->IsStarted());

    // a replacement of the head and an abort-and-append both take its place
    for (int32_t mode : {5, 4})
    {
        SCOPED_TRACE(mode);
        auto* wait = new EActionWait();
        wait->Init(&owner, 1.0f);
        auto* next = new EActionNOP();
        next->Init(&owner);
        list.Insert(0, next);
        list.Insert(mode, wait);
        EXPECT_EQ(list.GetHead(), wait);
        // The order of the modes matters. In the mode 5 pass the list holds the first NOP and then
        // next. Only the head is replaced, so next is still found behind the wait. The mode 4 pass
        // starts from the cleared list with next alone, and the abort takes it away, so no NOP is
        // left to find.
        EXPECT_EQ(list.Find("EActionNOP"), mode == 5 ? next : nullptr);
        list.Clear();
    }
}

TEST_F(ScriptActionsTest, TagAsksTheMissionAndMagnetoMakesAPersonFollowItself)
{
    struct Case
    {
        const char* what;
        bool person;
        const char* tag;
        int32_t answer;
        bool follows;
    };
    // The person follows itself only when the owner is a person and the whole tag is exactly
    // "magneto", with case and length both counting. The last two rows use another tag to show
    // that the answers 2 and 3 come through unchanged as well.
    const Case cases[] = {
        {"magneto on a person", true, "magneto", 1, true},
        {"another letter case", true, "Magneto", 1, false},
        {"a longer text", true, "magnetos", 0, false},
        {"another tag", true, "sendDog", 0, false},
        {"magneto on an object", false, "magneto", 1, false},
        {"the mission fails the list", false, "x", 2, false},
        {"done for good", true, "x", 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* mission = new TagMission();
        mission->answer = c.answer;
        mGame->SetMission(mission);
        EGenericObject* owner = c.person ? static_cast<EGenericObject*>(Add(new EPerson()))
                                         : static_cast<EGenericObject*>(Add(new EObject()));
        EActionTag tag;
        ASSERT_TRUE(tag.InitWithName(owner, c.tag));
        EXPECT_EQ(std::string(tag.GetTag().GetText()), c.tag);

        // The tag action has no result of its own while there is a mission: the mission's answer
        // becomes the result of the update, also for "magneto". One update must ask exactly once.
        EXPECT_EQ(tag.Update(), c.answer);
        ASSERT_EQ(mission->asked.size(), 1u);
        EXPECT_EQ(mission->asked[0].owner, owner);
        EXPECT_EQ(mission->asked[0].tag, c.tag);
        if (c.person)
        {
            // -1 stands for no target. The check of the owner's id after this one gives the
            // comparison its force: with an id of -1, following itself and following nobody would
            // look the same.
            EXPECT_EQ(static_cast<EPerson*>(owner)->GetFollowTarget(), c.follows ? owner->GetId() : -1);
            EXPECT_NE(owner->GetId(), -1);
        }
    }
}

TEST_F(ScriptActionsTest, TagWithoutAMissionEndsAtOnce)
{
    EPerson* person = Add(new EPerson());
    EActionTag tag;
    tag.InitWithName(person, "magneto");
    EXPECT_EQ(tag.Update(), kActionDone);
    // Following itself does not depend on a mission being there to ask. Only the result falls back
    // to done.
    EXPECT_EQ(person->GetFollowTarget(), person->GetId());

    // an empty tag and no owner at all
    EActionTag bare;
    // Init with null for both owner and text has to be accepted, and the update must then pass
    // over the mission and the follow step without touching the owner.
    bare.InitWithName(nullptr, nullptr);
    EXPECT_EQ(bare.Update(), kActionDone);
}

TEST_F(ScriptActionsTest, SwitchAnimStartsOnceAndWaitsWhenAsked)
{
    AnimatedObject owner;
    EActionSwitchAnim holding;
    ASSERT_TRUE(holding.Init(&owner, "senddog", true));
    // Init() only notes that a start is due. The first update plays the animation and clears the
    // mark, and later updates do no more than ask whether it has finished. That is why three
    // updates leave a single entry in played.
    EXPECT_TRUE(holding.IsStartPending());
    EXPECT_TRUE(owner.played.empty());
    EXPECT_EQ(holding.Update(), kActionRunning);
    EXPECT_FALSE(holding.IsStartPending());
    EXPECT_EQ(holding.Update(), kActionRunning);
    owner.finished = true;
    EXPECT_EQ(holding.Update(), kActionDone);
    // played once, looped, neither at once nor held
    EXPECT_EQ(owner.played, std::vector<std::string>{"senddog 100"});

    // without waiting it is done in the first update, even while the
    // animation runs
    owner.finished = false;
    EActionSwitchAnim passing;
    passing.Init(&owner, "Idle", false);
    EXPECT_EQ(passing.Update(), kActionDone);
    EXPECT_EQ(owner.played.back(), "Idle 100");
}

TEST_F(ScriptActionsTest, SwitchAnimOnAnObjectWithoutAnimationsEndsAtOnce)
{
    EObject owner;
    EActionSwitchAnim anim;
    // The wait flag is on, so the done result shows that an owner without animations cannot hold
    // up its list for ever.
    anim.Init(&owner, "die", true);
    EXPECT_EQ(anim.Update(), kActionDone);
}

TEST_F(ScriptActionsTest, TagAndSwitchAnimShowTheirTextToTheMission)
{
    EObject* owner = Add(new EObject());
    EActionTag tag;
    tag.InitWithName(owner, "takeNextStone");
    EActionSwitchAnim anim;
    anim.Init(owner, "senddog", true);
    EActionWait wait;
    wait.Init(owner, 2.0f);
    struct Case
    {
        const EAction* action;
        const char* text;
    };
    // None of the three actions has been updated, so the text must be there from Init() on. The
    // wait stands for an action without text: its empty string goes with the kind kNone, not with
    // an empty kText.
    for (const Case& c : {Case{&tag, "takeNextStone"}, Case{&anim, "senddog"}, Case{&wait, ""}})
    {
        SCOPED_TRACE(c.action->GetClassName());
        EActionInfo info;
        c.action->GetInfo(&info);
        EXPECT_EQ(info.mOwner, owner);
        EXPECT_EQ(std::string(info.GetText(0).GetText() != nullptr ? info.GetText(0).GetText() : ""), c.text);
        EXPECT_EQ(info.GetKind(0), *c.text != 0 ? EActionInfoKind::kText : EActionInfoKind::kNone);
        for (int32_t i = 1; i < EActionInfo::kWordCount; ++i)
            EXPECT_EQ(info.GetKind(i), EActionInfoKind::kNone) << i;
    }
}

TEST_F(ScriptActionsTest, SavedStatesComeBackAndGoOnWhereTheyWere)
{
    SetTickRate(4);
    // The loaded actions know their owner only from the saved bytes, so the owner has to be in the
    // scene to be found again. A bare stack object, as in the tests above, would not do.
    EPerson* owner = Add(new EPerson());
    const int32_t ownerId = owner->GetId();

    EActionWait wait;
    wait.Init(owner, 1.0f);
    wait.SetStarted();
    ASSERT_EQ(wait.Update(), kActionRunning);
    ASSERT_EQ(wait.Update(), kActionRunning);
    const std::string waitBytes = Save(wait);
    // duration and elapsed follow the common part
    EXPECT_EQ(waitBytes.substr(waitBytes.size() - 8), RecordBytes().Float(1.0f).Float(0.5f).Str());
    EActionWait loadedWait;
    ASSERT_TRUE(Load(loadedWait, waitBytes));
    EXPECT_EQ(loadedWait.GetOwner(), owner);
    EXPECT_TRUE(loadedWait.IsStarted());
    EXPECT_EQ(loadedWait.GetDuration(), 1.0f);
    EXPECT_EQ(loadedWait.GetElapsed(), 0.5f);
    EXPECT_EQ(loadedWait.Update(), kActionRunning);
    EXPECT_EQ(loadedWait.Update(), kActionDone);

    EActionTag tag;
    tag.InitWithName(owner, "magneto");
    // Actions are interruptible by default, as the NOP test shows. Only the other value proves
    // that the flag comes from the record and not from the new object.
    tag.SetInterruptible(false);
    EActionTag loadedTag;
    ASSERT_TRUE(Load(loadedTag, Save(tag)));
    EXPECT_EQ(std::string(loadedTag.GetTag().GetText()), "magneto");
    EXPECT_FALSE(loadedTag.IsInterruptible());
    EXPECT_EQ(loadedTag.Update(), kActionDone);
    // The first tag was never updated, so the follow target can only have been set by the loaded
    // one.
    EXPECT_EQ(owner->GetFollowTarget(), ownerId);

    EActionNOP nop;
    nop.Init(owner);
    EActionNOP loadedNop;
    ASSERT_TRUE(Load(loadedNop, Save(nop)));
    EXPECT_EQ(loadedNop.GetOwner(), owner);
}

TEST_F(ScriptActionsTest, ARestoredSwitchAnimStartsItsAnimationOnlyWhenItHadNotYet)
{
    AnimatedObject* owner = Add(new AnimatedObject());
    for (bool started : {false, true})
    {
        SCOPED_TRACE(started);
        owner->played.clear();
        owner->finished = false;
        EActionSwitchAnim anim;
        anim.Init(owner, "senddog", true);
        if (started)
        {
            ASSERT_EQ(anim.Update(), kActionRunning);
        }
        const std::string bytes = Save(anim);
        // The class's own part for this name is 4 bytes of length, 7 letters, the wait flag and
        // the start-pending flag, 13 bytes in all. The last byte is 1 before the first update and
        // 0 after it.
        const std::string tail =
            RecordBytes().Int(7).Str() + "senddog" + RecordBytes().Byte(1).Byte(started ? 0 : 1).Str();
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        // Forgetting the calls of the saved action leaves only those of the loaded one to be
        // compared further down.
        owner->played.clear();

        EActionSwitchAnim loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        EXPECT_EQ(std::string(loaded.GetAnimation().GetText()), "senddog");
        EXPECT_TRUE(loaded.IsWaitingForEnd());
        EXPECT_EQ(loaded.IsStartPending(), !started);
        EXPECT_EQ(loaded.Update(), kActionRunning);
        // An action saved after its start must not play the animation again, as that would begin
        // it anew. It only goes on waiting for the end.
        EXPECT_EQ(owner->played,
                  started ? std::vector<std::string>{} : std::vector<std::string>{"senddog 100"});
        owner->finished = true;
        EXPECT_EQ(loaded.Update(), kActionDone);
    }
}

TEST_F(ScriptActionsTest, ACutShortRecordIsRefusedAndLeavesTheOwnFieldsAsTheyWere)
{
    EObject* owner = Add(new EObject());
    EActionWait wait;
    wait.Init(owner, 3.0f);
    const std::string waitBytes = Save(wait);
    EActionSwitchAnim anim;
    anim.Init(owner, "Idle", true);
    const std::string animBytes = Save(anim);

    // every cut inside the class's own numbers and flags (the common part's
    // own cuts belong to the base)
    for (size_t size = waitBytes.size() - 8; size < waitBytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EActionWait loaded;
        // The 7.0 is a mark that no record here contains. With cuts in the last 4 bytes the
        // duration can be read in full and only the elapsed time is short. Even then the duration
        // must stay at 7.0, so both values have to be read before either is stored.
        loaded.Init(nullptr, 7.0f);
        EXPECT_FALSE(Load(loaded, waitBytes.substr(0, size)));
        EXPECT_EQ(loaded.GetDuration(), 7.0f);
        EXPECT_EQ(loaded.GetElapsed(), 0.0f);
    }
    // the name's length word, then its flags ("Idle": 4 + 4 bytes, 2 flags)
    std::vector<size_t> cuts = {animBytes.size() - 10, animBytes.size() - 9, animBytes.size() - 7,
                                animBytes.size() - 2, animBytes.size() - 1};
    // Counted from the end, the cuts leave nothing of the length word, then one byte and three
    // bytes of it, then the whole name without flags, and last the name with the wait flag only.
    // None falls inside the four letters.
    for (size_t size : cuts)
    {
        SCOPED_TRACE(size);
        EActionSwitchAnim loaded;
        loaded.Init(nullptr, "walk", false);
        EXPECT_FALSE(Load(loaded, animBytes.substr(0, size)));
        EXPECT_EQ(std::string(loaded.GetAnimation().GetText()), "walk");
        EXPECT_FALSE(loaded.IsWaitingForEnd());
        EXPECT_TRUE(loaded.IsStartPending());
    }
    // an empty animation name is a whole record
    EActionSwitchAnim unnamed;
    unnamed.Init(owner, "", false);
    EActionSwitchAnim loaded;
    // The start values are the opposite of the record's, so a field that the load passed over
    // would show.
    loaded.Init(nullptr, "walk", true);
    ASSERT_TRUE(Load(loaded, Save(unnamed)));
    EXPECT_TRUE(loaded.GetAnimation().IsEmpty());
    EXPECT_FALSE(loaded.IsWaitingForEnd());
}

} // namespace

namespace
{

// The four classes are registered under their table ids and are made by name
// from the registry and the class factory alike.
TEST_F(ScriptActionsTest, TheScriptActionsAreMadeByNameUnderTheirFixedIds)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    struct Case
    {
        const char* name;
        uint8_t id;
    };
    // The NOP is looked up as "EActionNop" here, while EActionList::Find() is given "EActionNOP"
    // in the test above.
    for (const Case& c : {Case{"EActionNop", 85}, Case{"EActionSwitchAnim", 116}, Case{"EActionTag", 117},
                          Case{"EActionWait", 137}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry->FindByName(c.name), c.id);
        std::unique_ptr<EAction> made(registry->CreateByName(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeId(), c.id);
    }
    std::unique_ptr<NamedInstance> fromFactory(BLClassFactory::GetInstance()->CreateByName("EActionWait"));
    // The factory hands out the base type, and the cast proves the class. The wait pointer is only
    // borrowed: fromFactory stays the owner and deletes the object.
    auto* wait = dynamic_cast<EActionWait*>(fromFactory.get());
    ASSERT_NE(wait, nullptr);
    EXPECT_STREQ(wait->GetInstanceName().GetText(), "EActionWait");
    EXPECT_EQ(wait->GetDuration(), 0.0f);
    EXPECT_EQ(wait->GetElapsed(), 0.0f);
}

// Pushed through the object, a NOP holds the head until a mode-4 or mode-5
// push takes its place; the tag push sets the text up.
TEST_F(ScriptActionsTest, PushedScriptActionsTakeTheHeadAsTheirModesSay)
{
    EObject owner;
    for (int32_t mode : {4, 5})
    {
        SCOPED_TRACE(mode);
        ASSERT_NE(owner.PushAction<EActionNOP>(0), nullptr);
        EActionWait* wait = owner.PushAction<EActionWait>(mode, 2.0f);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(owner.GetActionList().GetHead(), wait);
        EXPECT_EQ(wait->GetDuration(), 2.0f);
        // Each mode must start from an empty list, or the wait of the first pass and not the NOP
        // would be at the head in the second.
        owner.GetActionList().Clear();
    }
    // the object's own wait and animation pushes go the same way
    EAction* wait = owner.PushWait(0, 600.0f);
    ASSERT_NE(wait, nullptr);
    // PushWait() returns the base type, so the cast relies on it having made an EActionWait.
    EXPECT_EQ(static_cast<EActionWait*>(wait)->GetDuration(), 600.0f);
    EAction* stand = owner.PushSwitchAnim(0, BLString("standup2"));
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetTypeId(), EActionSwitchAnim::kTypeId);
    owner.GetActionList().Clear();
    EActionTag* tag = owner.PushAction<EActionTag>(0, "magneto");
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(tag->GetName().GetText(), "magneto");
}

} // namespace
