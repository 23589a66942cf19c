/*
 * Plays small hand-built models through the animation player and checks slot choice, blending,
 * timing and the entity's animation config. The fixture feeds the engine timer from its own
 * counter, and Step moves that clock and the entity's animation by the same amount, so elapsed
 * time and control time can be checked against exact numbers. Skeletal playing is tested with two
 * slots feeding a mixer, vertex playing with one slot and no mixer. Slots hold the address of the
 * animation passed to Play, so the checks compare pointers rather than contents.
 */
#include "game/world/EAnimationPlayer.h"

#include "game/scene/PrototypeAnimation.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/kit/KitTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using kit::Vector;

// Sets just name, kind and length. The skeletal tests look at times, flags and ease values, so
// their sequences need no bone tracks; the vertex ones get their weights in MorphModel.
std::shared_ptr<kit::AnimSequence> Sequence(const char* name, kit::AnimKind kind, float length)
{
    auto sequence = std::make_shared<kit::AnimSequence>();
    sequence->mName = name;
    sequence->mKind = kind;
    sequence->mLength = length;
    return sequence;
}

// Sequences of the test models, by index in their one set.
enum
{
    kWalk = 0, // 2 s
    kRun = 1,  // 0.25 s
    kIdle = 2, // 4 s
};
enum
{
    kPose = 0, // vertex, length 0: the lift target at 0.5
    kGrow = 1, // vertex, 1 s
};

// A triangle rigged to one bone, with three skeletal sequences.
std::shared_ptr<kit::Model> RigModel()
{
    // The skeleton is set on the model before the sequence set takes it from there, so both share
    // one skeleton object. The order in mSequences has to match kWalk, kRun and kIdle, because the
    // tests pick sequences by index.
    auto model = std::make_shared<kit::Model>();
    EXPECT_TRUE(
        model->SetGeometry("rig", {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {0, 1, 2}, {}));
    kit::Bone root;
    root.name = "Root";
    model->SetSkeleton(std::make_shared<kit::Skeleton>(std::vector<kit::Bone>{root}));
    auto set = std::make_shared<kit::AnimSequenceSet>();
    set->mSkeleton = model->GetSkeleton();
    set->mSequences = {Sequence("walk", kit::AnimKind::Skeletal, 2.0f),
                       Sequence("run", kit::AnimKind::Skeletal, 0.25f),
                       Sequence("idle", kit::AnimKind::Skeletal, 4.0f)};
    model->AddSequenceSet(set);
    return model;
}

// A triangle with one morph target that lifts its first corner by 4.
std::shared_ptr<kit::Model> MorphModel()
{
    auto model = std::make_shared<kit::Model>();
    EXPECT_TRUE(
        model->SetGeometry("morph", {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {0, 1, 2}, {}));
    kit::MorphTarget lift;
    lift.name = "lift";
    lift.deltas = {Vector(0, 0, 4)};
    model->AddMorphTarget(lift);
    auto set = std::make_shared<kit::AnimSequenceSet>();
    auto pose = Sequence("pose", kit::AnimKind::Vertex, 0.0f);
    // One key at time 0 with weight 0.5: the lift of 4 is applied by half, which gives the z of 2
    // that the vertex test expects.
    pose->mWeights = kit::WeightTrack{false, 1, {0.0f}, {0.5f}};
    auto grow = Sequence("grow", kit::AnimKind::Vertex, 1.0f);
    // The weight rises from 0 to 1 over one second, so at sequence time 0.5 the first corner is
    // again at z = 4 * 0.5 = 2.
    grow->mWeights = kit::WeightTrack{false, 1, {0.0f, 1.0f}, {0.0f, 1.0f}};
    set->mSequences = {pose, grow};
    model->AddSequenceSet(set);
    return model;
}

// Kind 1 is used with the vertex sequences and kind 2 with the skeletal ones. The set index is
// fixed at 0 because each test model has a single set.
PrototypeAnimation Anim(int32_t kind, int32_t sequence, int32_t mode = 0, float speed = 1.0f)
{
    PrototypeAnimation a;
    a.mKind = kind;
    a.mSetIndex = 0;
    a.mSequenceIndex = sequence;
    a.mMode = mode;
    a.mSpeed = speed;
    return a;
}

class AnimationPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads mNow through this, and the timer outlives the fixture. TearDown
        // therefore has to clear the source, or the timer would be left with a dangling pointer.
        kit::GetTimer().SetClockSource([this] { return mNow; });
        k7_animspeed.SetFloat(1.0f);
    }
    void TearDown() override
    {
        kit::GetTimer().SetClockSource(nullptr);
        // The console variable is global and one test sets it to 2; putting it back keeps that
        // factor out of later tests.
        k7_animspeed.SetFloat(1.0f);
    }

    // Engine time and the entity's animation move on together.
    void Step(float seconds)
    {
        // The clock moves before Update reads it. Without Update the played fraction and elapsed
        // time would stand still while the control's own time went on.
        mNow += seconds;
        kit::GetTimer().Update();
        mEntity.HandleAnimations(seconds);
    }

    void InitSkeletal()
    {
        mEntity.SetModel(RigModel());
        mPlayer.Init(&mEntity, false, true);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(mPlayer.IsInitialised());
    }

    // Goes through the slot's mixer input, so it needs a skeletal Init; after a vertex Init the
    // mixer is null.
    float Ease(int32_t slot) const
    {
        return mPlayer.GetMixer()->GetEaseValue(mPlayer.GetSlot(slot).mMixerInput);
    }

    double mNow = 0.0;
    // Declared before the player that is given its address, so the player is destroyed first.
    kit::Entity mEntity;
    EAnimationPlayer mPlayer;
    // Mode 1 makes these three loop. As members they live as long as the test, whichever slot
    // still points at them.
    PrototypeAnimation mWalk = Anim(2, kWalk, 1);
    PrototypeAnimation mRun = Anim(2, kRun, 1);
    PrototypeAnimation mIdle = Anim(2, kIdle, 1);
};

} // namespace

TEST_F(AnimationPlayerTest, InitTakesOneKindOnlyAndASkeletonForSkeletalPlaying)
{
    mEntity.SetModel(RigModel());
    // The second argument asks for vertex playing, the third for skeletal playing.
    mPlayer.Init(&mEntity, true, false);
    EXPECT_TRUE(mPlayer.IsInitialised());
    EXPECT_EQ(mPlayer.GetSlotCount(), 1);
    EXPECT_EQ(mPlayer.GetMixer(), nullptr);

    mPlayer.Reset();
    mPlayer.Init(&mEntity, false, true);
    EXPECT_TRUE(mPlayer.IsInitialised());
    EXPECT_EQ(mPlayer.GetSlotCount(), 2);
    ASSERT_NE(mPlayer.GetMixer(), nullptr);
    EXPECT_EQ(mPlayer.GetSlot(0).mMixerInput, 0);
    EXPECT_EQ(mPlayer.GetSlot(1).mMixerInput, 1);
    ASSERT_NE(mEntity.GetAnimConfig(), nullptr);
    EXPECT_EQ(mEntity.GetAnimConfig()->GetFinalResult().get(), mPlayer.GetMixer());

    // both kinds, or neither: nothing plays
    for (bool both : {true, false})
    {
        // Passing the same flag twice covers both refused combinations. Play on such a player has
        // to be harmless: it starts nothing and gives the entity no config.
        kit::Entity entity;
        entity.SetModel(RigModel());
        EAnimationPlayer player;
        player.Init(&entity, both, both);
        EXPECT_FALSE(player.IsInitialised());
        player.Play(&mWalk, false, 0.0f);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(entity.GetAnimConfig(), nullptr);
    }

    // a model without a skeleton
    kit::Entity plain;
    plain.SetModel(MorphModel());
    EAnimationPlayer player;
    player.InitSkeletal(&plain);
    EXPECT_FALSE(player.IsInitialised());
    // The entity is kept even though the initialisation was refused, so HasEntity and
    // IsInitialised answer different questions.
    EXPECT_TRUE(player.HasEntity());
    EXPECT_EQ(player.GetSlotCount(), 0);
}

TEST_F(AnimationPlayerTest, BlendedPlayCrossFadesOverTheTransitionTimeCutToTheSequence)
{
    // the run sequence is 0.25 s long: shorter than the 0.4 s transition
    struct Case
    {
        PrototypeAnimation* next;
        float ease;
    };
    // The fade lasts the shorter of transition time and new sequence: min(0.4, 0.25) = 0.25 s for
    // the run, min(0.4, 4) = 0.4 s for the idle.
    for (const Case& c : {Case{&mRun, 0.25f}, Case{&mIdle, 0.4f}})
    {
        SCOPED_TRACE(c.ease);
        // Starting over for each case puts the walk in slot 0 and the next animation in slot 1,
        // which the checks below rely on.
        mPlayer.Reset();
        mEntity.SetModel(RigModel());
        mPlayer.Init(&mEntity, false, true);
        mPlayer.Play(&mWalk, false, 0.0f);
        EXPECT_FLOAT_EQ(Ease(0), 1.0f);
        Step(0.5f);

        mPlayer.Play(c.next, true, 0.0f);
        EXPECT_EQ(mPlayer.GetCurrentSlot(), &mPlayer.GetSlot(1));
        EXPECT_EQ(mPlayer.GetCurrentAnimation(), c.next);
        EXPECT_TRUE(mPlayer.GetSlot(0).mEasedOut);
        Step(c.ease / 2.0f);
        // halfway along the smooth step
        EXPECT_NEAR(Ease(1), 0.5f, 1e-4f);
        EXPECT_NEAR(Ease(0), 0.5f, 1e-4f);
        // The extra 1e-4 s carries the fade past its end despite float rounding in the two half
        // steps.
        Step(c.ease / 2.0f + 1e-4f);
        EXPECT_FLOAT_EQ(Ease(1), 1.0f);
        EXPECT_FLOAT_EQ(Ease(0), 0.0f);
        EXPECT_FALSE(mPlayer.GetMixer()->IsInTransition(0));
    }

    // a longer transition time is cut to the sequence as well
    mPlayer.SetTransitionTime(3.0f);
    // The walk lasts 2 s, so the 3 s transition becomes 2 s and one second is its midpoint. Slot 0
    // had eased out in the last case and takes the walk again.
    mPlayer.Play(&mWalk, true, 0.0f);
    Step(1.0f);
    EXPECT_NEAR(Ease(0), 0.5f, 1e-4f);
}

TEST_F(AnimationPlayerTest, UnblendedPlaySwitchesAtOnce)
{
    InitSkeletal();
    mPlayer.Play(&mWalk, false, 0.0f);
    Step(0.5f);
    mPlayer.Play(&mIdle, false, 0.0f);
    EXPECT_FLOAT_EQ(Ease(1), 1.0f);
    EXPECT_FLOAT_EQ(Ease(0), 0.0f);
    EXPECT_FALSE(mPlayer.GetMixer()->IsInTransition(0));
    EXPECT_FALSE(mPlayer.GetMixer()->IsInTransition(1));
    EXPECT_EQ(mPlayer.GetCurrentAnimation(), &mIdle);
    EXPECT_TRUE(mPlayer.IsPlaying());
}

TEST_F(AnimationPlayerTest, SlotChoiceReusesTheSameAnimationThenAFreeSlotThenTheOldest)
{
    InitSkeletal();
    mPlayer.Play(&mWalk, false, 0.0f);
    Step(1.0f);
    EXPECT_NEAR(mPlayer.GetTime(), 1.0f, 1e-5f);

    // the same animation restarts in its slot
    mPlayer.Play(&mWalk, false, 0.0f);
    EXPECT_EQ(mPlayer.GetCurrentSlot(), &mPlayer.GetSlot(0));
    EXPECT_FLOAT_EQ(mPlayer.GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(mPlayer.GetElapsedTime(), 0.0f);

    // slot 1's control has never played: it is free
    Step(0.1f);
    // The run's fade lasts 0.25 s. The next step covers 0.1 s of it, so neither slot is free when
    // the idle is played.
    mPlayer.Play(&mRun, true, 0.0f);
    EXPECT_EQ(mPlayer.GetCurrentSlot(), &mPlayer.GetSlot(1));

    // while both still count in the mix, the one started first is taken
    Step(0.1f);
    mPlayer.Play(&mIdle, true, 0.0f);
    EXPECT_EQ(mPlayer.GetCurrentSlot(), &mPlayer.GetSlot(0));
    EXPECT_EQ(mPlayer.GetSlot(0).mAnimation, &mIdle);

    // once slot 1 has eased out fully it is free again
    Step(1.0f);
    // Equal in content to mWalk but a separate object, so it does not match the idle in slot 0 and
    // goes to the free slot.
    PrototypeAnimation other = Anim(2, kWalk, 1);
    mPlayer.Play(&other, false, 0.0f);
    EXPECT_EQ(mPlayer.GetCurrentSlot(), &mPlayer.GetSlot(1));
}

TEST_F(AnimationPlayerTest, ControlTakesModeSpeedAndThreadFlags)
{
    InitSkeletal();
    struct Case
    {
        int32_t mode;
        bool loop;
    };
    // Modes 1 and 2 loop, modes 0 and 3 play once.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}})
    {
        PrototypeAnimation a = Anim(2, kWalk, c.mode);
        mPlayer.Play(&a, false, 0.0f);
        const kit::AnimControl* control = mPlayer.GetCurrentSlot()->mControl;
        EXPECT_EQ((control->GetFlags() & kit::kAnimFlagLoop) != 0, c.loop) << c.mode;
        EXPECT_EQ(control->GetFlags() & kit::kAnimFlagWorkerThreads, 0u) << "no worker threads";
    }

    k7_animspeed.SetFloat(2.0f);
    // The control's speed is the product of the animation's speed and the console variable: 0.5 *
    // 2 = 1. The animate-always flag is passed on to the entity.
    PrototypeAnimation slow = Anim(2, kIdle, 0, 0.5f);
    slow.mAnimateAlways = true;
    mPlayer.Play(&slow, false, 0.0f);
    EXPECT_FLOAT_EQ(mPlayer.GetCurrentSlot()->mControl->GetSpeed(), 1.0f);
    EXPECT_TRUE(mEntity.GetAnimateAlways());

    // worker threads and hardware skinning as the renderer's settings say
    ConsoleVar hwSkinning("r_hwskinning", true);
    // With one thread available the control gets the worker flag that the cases above did not
    // have.
    kit::GetThreadManager().SetThreadCount(1);
    mPlayer.Play(&mWalk, false, 0.0f);
    EXPECT_NE(mPlayer.GetCurrentSlot()->mControl->GetFlags() & kit::kAnimFlagWorkerThreads, 0u);
    EXPECT_TRUE(mEntity.GetAnimConfig()->GetHardwareSkinning());
    // The thread manager is shared, so the count goes back to 0 for the tests that follow.
    kit::GetThreadManager().SetThreadCount(0);
}

TEST_F(AnimationPlayerTest, PositionCountsFromTheEndForABackwardsControl)
{
    InitSkeletal();
    PrototypeAnimation back = Anim(2, kWalk, 0, -1.0f);
    mPlayer.Play(&back, false, 0.5f);
    EXPECT_FLOAT_EQ(mPlayer.GetPosition(), 0.5f);
    EXPECT_FLOAT_EQ(mPlayer.GetTime(), 1.0f);
    // With a negative speed the reading is one minus the fraction of time from the start. Half of
    // 2 s reads the same both ways, but time 0 reads as 1.
    mPlayer.SetPosition(0.0f);
    EXPECT_FLOAT_EQ(mPlayer.GetPosition(), 1.0f);

    // forwards: the plain fraction; the played share grows with engine time
    mPlayer.Play(&mWalk, false, 0.25f);
    EXPECT_FLOAT_EQ(mPlayer.GetPosition(), 0.25f);
    EXPECT_FLOAT_EQ(mPlayer.GetPlayedFraction(), 0.0f);
    Step(1.0f);
    // Position includes the start offset, the played fraction does not: time is 0.5 + 1 = 1.5 of 2
    // s, while 1 s of 2 s has been played.
    EXPECT_NEAR(mPlayer.GetPosition(), 0.75f, 1e-5f);
    EXPECT_NEAR(mPlayer.GetPlayedFraction(), 0.5f, 1e-5f);
    EXPECT_NEAR(mPlayer.GetElapsedTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mPlayer.GetDuration(), 2.0f);
    // Six seconds have now passed against a length of 2 s; the fraction stops at 1 although the
    // walk loops.
    Step(5.0f);
    EXPECT_FLOAT_EQ(mPlayer.GetPlayedFraction(), 1.0f);
}

TEST_F(AnimationPlayerTest, PauseResumeSetTimeAndStopLooping)
{
    InitSkeletal();
    mPlayer.Play(&mWalk, false, 0.0f);
    EXPECT_TRUE(mPlayer.IsPlaying());
    mPlayer.PauseAll();
    EXPECT_FALSE(mPlayer.IsPlaying());
    // While paused there is no current animation, though the slot resumes from where it stood.
    EXPECT_EQ(mPlayer.GetCurrentAnimation(), nullptr);
    Step(0.5f);
    EXPECT_FLOAT_EQ(mPlayer.GetTime(), 0.0f);
    mPlayer.ResumeAll();
    Step(0.5f);
    EXPECT_NEAR(mPlayer.GetTime(), 0.5f, 1e-5f);

    // The second argument decides whether the control is paused after the jump; passing false also
    // wakes a paused one.
    mPlayer.SetTime(1.5f, true);
    EXPECT_FLOAT_EQ(mPlayer.GetTime(), 1.5f);
    EXPECT_FALSE(mPlayer.IsPlaying());
    mPlayer.SetTime(1.0f, false);
    EXPECT_TRUE(mPlayer.IsPlaying());

    // the looping walk finishes its pass and stops
    mPlayer.StopLooping();
    // From 1.0 s a step of 1.5 s would reach 2.5 s. With looping off it is held at the end, 2.0 s,
    // instead of wrapping to 0.5 s.
    Step(1.5f);
    EXPECT_FLOAT_EQ(mPlayer.GetTime(), 2.0f);
    EXPECT_FALSE(mPlayer.IsPlaying());

    // nothing to ask without slots
    EAnimationPlayer idle;
    // The duration falls back to 1 rather than 0, and the played fraction to 1, so an empty player
    // reads as finished.
    EXPECT_EQ(idle.GetCurrentSlot(), nullptr);
    EXPECT_FLOAT_EQ(idle.GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(idle.GetPlayedFraction(), 1.0f);
    EXPECT_FLOAT_EQ(idle.GetPosition(), 0.0f);
    idle.SetTime(1.0f, false);
    EXPECT_FALSE(idle.IsPlaying());
}

TEST_F(AnimationPlayerTest, VertexPlayingUsesOneSlotAndAZeroLengthSequenceIsAMorphTarget)
{
    mEntity.SetModel(MorphModel());
    mPlayer.Init(&mEntity, true, false);
    const PrototypeAnimation pose = Anim(1, kPose);
    const PrototypeAnimation grow = Anim(1, kGrow, 0, 2.0f);

    mPlayer.Play(&pose, false, 0.0f);
    ASSERT_NE(mEntity.GetAnimConfig(), nullptr);
    EXPECT_EQ(mEntity.GetAnimConfig()->GetType(), kit::AnimConfig::Type::Morph);
    // A zero-length sequence has nothing to advance: the weight is applied at once and no control
    // exists. IsPlaying is therefore false although the slot records the animation.
    EXPECT_EQ(mPlayer.GetSlot(0).mControl, nullptr);
    EXPECT_EQ(mPlayer.GetSlot(0).mAnimation, &pose);
    EXPECT_FALSE(mPlayer.IsPlaying());
    EXPECT_FLOAT_EQ(mEntity.GetAnimConfig()->GetCurrentVertexPositions()[0].z, 2.0f);

    // a vertex sequence gets a control of its own, replacing the target
    mPlayer.Play(&grow, false, 0.0f);
    ASSERT_EQ(mEntity.GetAnimConfig()->GetType(), kit::AnimConfig::Type::Vertex);
    ASSERT_NE(mPlayer.GetSlot(0).mControl, nullptr);
    EXPECT_TRUE(mPlayer.IsPlaying());
    EXPECT_FLOAT_EQ(mPlayer.GetSlot(0).mControl->GetSpeed(), 2.0f);
    // At speed 2, a step of 0.25 s reaches sequence time 0.5, where the weight is 0.5 and z is 2.
    Step(0.25f);
    EXPECT_NEAR(mEntity.GetAnimConfig()->GetCurrentVertexPositions()[0].z, 2.0f, 1e-5f);
    EXPECT_EQ(mPlayer.GetCurrentAnimation(), &grow);

    // an animation the model does not have changes nothing
    const PrototypeAnimation missing = Anim(1, 7);
    // The set holds two sequences, so index 7 finds none and the slot keeps what it had.
    mPlayer.Play(&missing, false, 0.0f);
    EXPECT_EQ(mPlayer.GetSlot(0).mAnimation, &grow);
}
