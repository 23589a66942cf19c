// The animation interrupt: its set-up (the remembered animation, idle-after
// for persons), its end by time or by the animation, what Stop plays again,
// and its saved state.

#include "../SceneTestFixture.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "ge_baselib/EArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

// A default-made BLString may hold a null text pointer, and building a std::string from null is
// undefined. Null is turned into "" here, so the tests compare an unset name and an empty one in
// the same way.
std::string Text(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// Records what it plays; its running animation and the end of it are set
// by the test.
template <typename Base>
class Animated : public Base
{
public:
    using Base::Base;
    // Each play becomes the name, a blank and the three flags as digits: "cough 100" is cough with
    // looped 1, immediate 0 and wait 0. The base class is not called, so what is heard here
    // depends on the action alone.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.push_back(Text(name) + " " + std::to_string(looped) + std::to_string(immediate) +
                         std::to_string(wait));
        // From now on the played name is also the running one, so an interrupt pushed later would
        // remember it.
        current = Text(name);
    }
    BLString GetCurrentAnimationName() const override { return BLString(current.c_str()); }
    // Nothing in the class changes the flag. An animation runs until the test sets it, and a later
    // play does not clear it.
    bool IsAnimationFinished() const override { return finished; }

    Names played;
    std::string current;
    bool finished = false;
};

class AnimatedPerson : public Animated<EPerson>
{
public:
    using Animated<EPerson>::Animated;
    // The idle is recorded without flag digits, which tells it apart from a named animation, and
    // it leaves the current name as it was.
    void PlayIdleAnimation() override { played.push_back("idle"); }
};
using AnimatedObject = Animated<EObject>;

class InterruptAnimTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        // The prototype knows just cough and gape. Any other name, such as "dance", counts as an
        // animation the person does not have.
        mPrototype =
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p"));
        for (const char* name : {"cough", "gape"})
        {
            PrototypeAnimation animation;
            animation.mName = BLString(name);
            mPrototype->InsertAnimation(animation);
        }
    }
    void TearDown() override
    {
        // The tick rate is a global that outlives the fixture. It goes back to 20 here, or a test
        // that chose 4 would change the timing of the tests that run after it.
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
        // The actors were built with a plain pointer to this prototype, so the scene is torn down
        // before the prototype goes.
        mPrototype.reset();
    }
    void SetTickRate(int32_t ticksPerSecond)
    {
        k7_tickspersecond.SetInt(ticksPerSecond);
        // The clock ticks once after the change and before any action is updated, so the first
        // update already runs at the new rate. With 4 ticks a second the tests count 0.25 s for
        // each update.
        mGame->GetClock().Tick();
    }
    template <typename T>
    T* Add(T* object, const char* running)
    {
        // A failure here is noted but does not stop the helper, because an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        // what joining the scene played does not count
        object->played.clear();
        // This has to come after AddActor: an animation played while joining goes through the
        // recorder and would overwrite the running name the test asked for.
        object->current = running;
        return object;
    }
    AnimatedPerson* Person(const char* running = "walk")
    {
        return Add(new AnimatedPerson(mPrototype.get()), running);
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    // Runs the object's list once and answers the result.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }

    // Borrowed from StartGame and not deleted here, whereas the prototype below is owned by the
    // fixture.
    QOR::Game* mGame = nullptr;
    std::unique_ptr<EPersonPrototype> mPrototype;
};

TEST_F(InterruptAnimTest, AnEmptyNameIsRefusedAndLeavesNothingBehind)
{
    AnimatedPerson* person = Person();
    // Both kinds of empty name are tried, "" and an unset BLString, and with them both forms of
    // the set-up, without and with a duration.
    EXPECT_EQ(person->PushAction<EActionInterruptAnim>(0, BLString(""), false), nullptr);
    EXPECT_EQ(person->PushAction<EActionInterruptAnim>(0, BLString(), 2.0f, false), nullptr);
    EXPECT_TRUE(person->GetActionList().IsEmpty());
    // The same person accepts a real name, which shows that the refusals above came from the name
    // and not from the person.
    EXPECT_NE(person->PushAction<EActionInterruptAnim>(0, BLString("cough"), false), nullptr);
}

TEST_F(InterruptAnimTest, TheRunningAnimationIsRememberedUnlessAPersonIdlesAfter)
{
    // The first four values are the set-up. The last two are what the action must have made of it:
    // the animation to play again ("" for none) and whether it ends in the idle.
    struct Case
    {
        const char* what;
        bool person;
        const char* running;
        bool idleAfter;
        const char* remembered;
        bool idles;
    };
    const Case cases[] = {
        {"a person returns to its walk", true, "walk", false, "walk", false},
        {"a person idles after", true, "walk", true, "", true},
        {"nothing running", true, "", false, "", false},
        {"an object returns to its animation", false, "spin", false, "spin", false},
        // idle-after is for persons only, and it still keeps the object from
        // remembering its animation
        {"an object asked to idle after", false, "spin", true, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EGenericObject* owner = nullptr;
        Names* played = nullptr;
        // Person and object share no recording base, so the loop keeps pointers to the two members
        // it needs and treats both kinds alike from here on.
        bool* finished = nullptr;
        if (c.person)
        {
            AnimatedPerson* person = Person(c.running);
            owner = person;
            played = &person->played;
            finished = &person->finished;
        }
        else
        {
            // The object is given the person's prototype so that it knows cough too. Otherwise the
            // action would end on its first update and the steps below would not fit.
            AnimatedObject* object =
                Add(new AnimatedObject(static_cast<EPrototype*>(mPrototype.get())), c.running);
            owner = object;
            played = &object->played;
            finished = &object->finished;
        }
        auto* anim = owner->PushAction<EActionInterruptAnim>(0, BLString("cough"), c.idleAfter);
        ASSERT_NE(anim, nullptr);
        // The name is remembered when the action is pushed, before its first update. Once cough
        // has started, the current name would be cough itself.
        EXPECT_EQ(Text(anim->GetReturnAnimation()), c.remembered);
        EXPECT_EQ(anim->GetFlag(), c.idles);

        EActionInfo info;
        anim->GetInfo(&info);
        EXPECT_EQ(Text(info.GetText(0)), "cough");
        EXPECT_EQ(Text(info.GetText(1)), c.remembered);
        // The info carries the interrupting animation in slot 0, the remembered one in slot 1 and
        // the idle flag in slot 2.
        EXPECT_EQ(info.GetFlag(2), c.idles);

        // the animation starts, runs to its end, and the list stops the action
        EXPECT_EQ(Step(*owner), kActionRunning);
        EXPECT_EQ(*played, Names{"cough 100"});
        // The second update must neither end the action nor start the animation again. A repeated
        // play would show up as an extra entry in the full comparison at the end.
        EXPECT_EQ(Step(*owner), kActionRunning);
        *finished = true;
        EXPECT_EQ(Step(*owner), kActionDone);
        Names expected{"cough 100"};
        // With nothing remembered nothing is played again. The object asked to idle after gets
        // neither its spin nor an idle, so its list stays at "cough 100".
        if (*c.remembered != 0)
            expected.push_back(std::string(c.remembered) + " 100");
        if (c.idles)
            expected.push_back("idle");
        EXPECT_EQ(*played, expected);
    }
}

TEST_F(InterruptAnimTest, ADurationEndsItWhileTheAnimationStillPlays)
{
    SetTickRate(4);
    struct Case
    {
        float duration;
        int32_t updates;
    };
    // duration 2 at 0.25 s ticks: elapsed reaches 2 in the eighth update;
    // duration 0 waits for the animation, which here never ends
    for (const Case& c : {Case{2.0f, 8}, Case{0.0f, 40}})
    {
        SCOPED_TRACE(c.duration);
        AnimatedPerson* person = Person("walk");
        // Gape is known to the prototype and the finished flag stays false, so nothing but the
        // time can end the action.
        auto* anim = person->PushAction<EActionInterruptAnim>(0, BLString("gape"), c.duration, false);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetDuration(), c.duration);
        int32_t updates = 0;
        // The update that ends the action leaves the loop without being counted. For duration 2
        // that is 7 running updates plus the last one, 8 in all, hence the 1 added below. For
        // duration 0 the limit of 40 ends the loop.
        while (updates < 40 && Step(*person) == kActionRunning)
            ++updates;
        EXPECT_EQ(updates + (c.duration > 0.0f ? 1 : 0), c.updates);
        if (c.duration > 0.0f)
        {
            // the walk again, once the action is done
            EXPECT_EQ(person->played, (Names{"gape 100", "walk 100"}));
            EXPECT_TRUE(person->GetActionList().IsEmpty());
        }
        else
        {
            EXPECT_EQ(person->played, Names{"gape 100"});
        }
    }
}

TEST_F(InterruptAnimTest, AnAnimationThePrototypeLacksEndsAtOnceAndStillRestores)
{
    AnimatedPerson* person = Person("walk");
    // The 5 seconds must not be waited out: an unknown animation ends the action on the first
    // update whatever its duration, and "dance" itself is never played.
    ASSERT_NE(person->PushAction<EActionInterruptAnim>(0, BLString("dance"), 5.0f, false), nullptr);
    EXPECT_EQ(Step(*person), kActionDone);
    EXPECT_EQ(person->played, Names{"walk 100"});

    // no prototype at all
    AnimatedObject* bare = Add(new AnimatedObject(), "spin");
    ASSERT_NE(bare->PushAction<EActionInterruptAnim>(0, BLString("cough"), false), nullptr);
    EXPECT_EQ(Step(*bare), kActionDone);
    EXPECT_EQ(bare->played, Names{"spin 100"});
}

TEST_F(InterruptAnimTest, AnAbortedInterruptAlsoRestores)
{
    AnimatedPerson* person = Person("walk");
    ASSERT_NE(person->PushAction<EActionInterruptAnim>(0, BLString("cough"), true), nullptr);
    EXPECT_EQ(Step(*person), kActionRunning);
    // The finished flag is still false here, so the idle can only come from the abort. Because
    // idle-after was asked for, the walk is not played again.
    person->GetActionList().AbortAll(true);
    EXPECT_EQ(person->played, (Names{"cough 100", "idle"}));
}

TEST_F(InterruptAnimTest, ALoadedInterruptGoesOnWhereItWasAndCutRecordsAreRefused)
{
    SetTickRate(4);
    AnimatedPerson* person = Person("walk");
    EActionInterruptAnim anim;
    // The action is set up and updated by hand instead of through the person's list. No list stops
    // it at its end, so nothing is restored, and the recorder can stay empty further down.
    ASSERT_TRUE(anim.Init(person, BLString("gape"), 1.0f, false));
    ASSERT_EQ(anim.Update(), kActionRunning);
    ASSERT_EQ(anim.Update(), kActionRunning);
    const std::string bytes = Save(anim);
    // Both names are written as a length and their characters. Two zero bytes follow, then the
    // duration 1.0 and the elapsed time 0.5, which is two updates of 0.25 s. Only the end of the
    // record is compared, so what precedes these values is left open.
    const std::string tail = RecordBytes().Int(4).Str() + "gape" + RecordBytes().Int(4).Str() + "walk" +
                             RecordBytes().Byte(0).Byte(0).Float(1.0f).Float(0.5f).Str();
    // The sizes are unsigned, so a record shorter than the tail would make the subtraction below
    // wrap round to a huge offset.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    EActionInterruptAnim loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), person);
    EXPECT_EQ(Text(loaded.GetAnimation()), "gape");
    EXPECT_EQ(Text(loaded.GetReturnAnimation()), "walk");
    EXPECT_FALSE(loaded.IsStartPending());
    EXPECT_FLOAT_EQ(loaded.GetElapsed(), 0.5f);
    // Drops the "gape 100" of the first action, so that a second start by the loaded one would be
    // seen.
    person->played.clear();
    // not started again; two more quarter seconds end it
    EXPECT_EQ(loaded.Update(), kActionRunning);
    EXPECT_EQ(loaded.Update(), kActionDone);
    EXPECT_TRUE(person->played.empty());

    // The cuts begin where the action's own values begin and go up to one byte short of the full
    // record, so every length in between is tried.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EActionInterruptAnim cut;
        EXPECT_FALSE(Load(cut, bytes.substr(0, size)));
        // A refused record must leave the action as if newly made, even when the cut lies behind
        // both names and these could have been read.
        EXPECT_EQ(Text(cut.GetAnimation()), "");
        EXPECT_EQ(Text(cut.GetReturnAnimation()), "");
        EXPECT_TRUE(cut.IsStartPending());
        EXPECT_EQ(cut.GetDuration(), 0.0f);
        EXPECT_EQ(cut.GetElapsed(), 0.0f);
    }
}

} // namespace
