// The generic object's animations by name, its default animation and the
// objects linked to it by name.

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTimer.h"
#include "support/VxTest.h"

#include <memory>

namespace
{

using kit::Vector;

// A bare skeletal sequence without key data. Only its name, kind and length matter here; the
// length is in seconds and decides when a stepped animation ends.
std::shared_ptr<kit::AnimSequence> Sequence(const char* name, float length)
{
    auto sequence = std::make_shared<kit::AnimSequence>();
    sequence->mName = name;
    sequence->mKind = kit::AnimKind::Skeletal;
    sequence->mLength = length;
    return sequence;
}

// A triangle rigged to one bone with the skeletal sequences walk (2 s), run
// (1 s), idle (4 s) and wave (1 s).
std::shared_ptr<kit::Model> RigModel()
{
    auto model = std::make_shared<kit::Model>();
    EXPECT_TRUE(
        model->SetGeometry("rig", {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {0, 1, 2}, {}));
    kit::Bone root;
    root.name = "Root";
    model->SetSkeleton(std::make_shared<kit::Skeleton>(std::vector<kit::Bone>{root}));
    auto set = std::make_shared<kit::AnimSequenceSet>();
    // The set takes over the model's own skeleton, so SetSkeleton has to run first.
    set->mSkeleton = model->GetSkeleton();
    // The order fixes the indices that MakePrototype stores: walk 0, run 1, idle 2, wave 3. Moving
    // a sequence here means changing the names array there too.
    set->mSequences = {Sequence("walk", 2.0f), Sequence("run", 1.0f), Sequence("idle", 4.0f),
                       Sequence("wave", 1.0f)};
    model->AddSequenceSet(set);
    return model;
}

// Every object is attached to the one rigged entity, and time passes only through Step. The
// fixture owns the prototypes and objects, so tests work with raw pointers that stay valid until
// TearDown.
class ObjectAnimationTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The timer reads mNow through a lambda that captures the fixture, so TearDown must remove
        // the source again before the fixture is gone.
        kit::GetTimer().SetClockSource([this] { return mNow; });
        k7_animspeed.SetFloat(1.0f);
        mEntity.SetModel(RigModel());
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
    }
    void TearDown() override
    {
        // Objects let go of the shared entity first, then they are destroyed, and their prototypes
        // last, because an object is built on a raw prototype pointer.
        for (auto& object : mObjects)
            object->SetEntity(nullptr);
        mObjects.clear();
        // The scene is emptied before the prototypes go, since a test may have created a scene
        // object from one of them.
        mScene->Clear();
        mPrototypes.clear();
        // The vegetation test ends on a case that runs in a game, so a game can still exist at
        // this point.
        QOR::Game::Destroy();
        kit::GetTimer().SetClockSource(nullptr);
        PrototypeTest::TearDown();
    }

    // A prototype in the group with the four animations (wave of mode 0,
    // the others looping mode 1) and "idle" as its default.
    EPrototype* MakePrototype(const char16_t* group = u"Misc")
    {
        // Held by unique_ptr so that the pointer returned below survives the vector growing with
        // later calls.
        mPrototypes.push_back(std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(group),
                                                           BLWString(u"rig"), BLWString(u"mod:rig.k7p")));
        EPrototype* prototype = mPrototypes.back().get();
        const char* names[] = {"walk", "run", "idle", "wave"};
        for (int32_t i = 0; i < 4; ++i)
        {
            PrototypeAnimation entry;
            entry.mName = names[i];
            entry.mKind = EAnimationPlayer::kKindSkeletal;
            entry.mSetIndex = 0;
            entry.mSequenceIndex = i;
            // Index 3 is wave, which plays once in mode 0; the other three loop in mode 1.
            entry.mMode = i == 3 ? 0 : 1;
            prototype->InsertAnimation(entry);
        }
        prototype->SetDefaultAnimation("idle");
        return prototype;
    }

    // An object of that type showing the rig, its player set up.
    EGenericObject* MakeObject(int32_t type = kActorObject, EPrototype* prototype = nullptr)
    {
        mObjects.push_back(
            std::make_unique<EGenericObject>(type, prototype != nullptr ? prototype : MakePrototype()));
        EGenericObject* object = mObjects.back().get();
        object->SetEntity(&mEntity);
        return object;
    }

    // The order matters: the clock moves, the timer picks up the new time, and only then does the
    // entity advance its animations by the same seconds.
    void Step(float seconds)
    {
        mNow += seconds;
        kit::GetTimer().Update();
        mEntity.HandleAnimations(seconds);
    }

    // The placeholder lets a missing animation be compared as text like any other name, without
    // dereferencing null.
    static BLString Current(const EGenericObject& object)
    {
        return object.mCurrentAnimation != nullptr ? object.mCurrentAnimation->mName : BLString("<none>");
    }

    double mNow = 0.0;
    kit::Entity mEntity;
    // Declared before mObjects, so that even plain member destruction removes the objects ahead of
    // their prototypes.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    std::vector<std::unique_ptr<EGenericObject>> mObjects;
};

TEST_F(ObjectAnimationTest, TheDefaultAnimationPlaysLoopedAndAPendingStartAnimationOnlyOnce)
{
    EGenericObject* object = MakeObject(kActorHouse);
    object->StartDefaultAnimation();
    EXPECT_STREQ(Current(*object).GetText(), "idle");
    EXPECT_TRUE(object->mAnimationLooped);
    EXPECT_FALSE(object->IsAnimationFinished());

    object->mStartAnimation = "walk";
    object->StartDefaultAnimation();
    EXPECT_STREQ(Current(*object).GetText(), "walk");
    EXPECT_TRUE(object->mStartAnimation.IsEmpty());
    // the start animation is used up: the next set-up plays the default
    object->StartDefaultAnimation();
    EXPECT_STREQ(Current(*object).GetText(), "idle");
}

// Three conditions must meet for the animation to be held back: a vegetation group, matched
// ignoring case, a running game, and a detail level below 2. The last three rows each break one of
// them, so walk plays.
TEST_F(ObjectAnimationTest, VegetationInAGameStandsStillBelowDetailTwo)
{
    ConsoleVar level("k7_detaillevel", 2, 0);
    const struct
    {
        const char16_t* group;
        bool inGame;
        int32_t detail;
        const char* expected;
    } kCases[] = {
        {u"Trees", true, 1, "<none>"}, {u"bushes", true, 1, "<none>"}, {u"PLANTS", true, 0, "<none>"},
        {u"Trees", true, 2, "walk"},   {u"Trees", false, 1, "walk"},   {u"Houses", true, 1, "walk"},
    };
    for (const auto& c : kCases)
    {
        // Each case sets the game's presence itself, because the one before may have left the
        // other state: the fourth row runs in a game, the fifth without.
        if (c.inGame)
            QOR::Game::Create();
        else
            QOR::Game::Destroy();
        level.SetInt(c.detail);
        EGenericObject* object = MakeObject(kActorObject, MakePrototype(c.group));
        // The default is idle, so seeing walk proves that the pending start animation was the one
        // played.
        object->mStartAnimation = "walk";
        object->StartDefaultAnimation();
        EXPECT_STREQ(Current(*object).GetText(), c.expected) << c.detail;
        if (std::string(c.expected) == "<none>")
        {
            EXPECT_FALSE(object->mAnimationLooped);
            // the start animation waits for a higher detail level
            EXPECT_STREQ(object->mStartAnimation.GetText(), "walk");
        }
    }
}

TEST_F(ObjectAnimationTest, ThePlayRules)
{
    EGenericObject* object = MakeObject(kActorHouse);
    object->StartDefaultAnimation();
    // The numbers after the name are the loop flag, the immediate flag and the wait flag, as the
    // checks on the matching members show.
    object->PlayAnimation("wave", 0, 0, 1);
    const PrototypeAnimation* wave = object->mCurrentAnimation;
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(object->mWaitForAnimation);
    // Half a second is half of wave's length, so it is under way but not finished.
    Step(0.5f);
    const float time = object->GetAnimationTime();
    EXPECT_GT(time, 0.0f);

    // the current animation again is not restarted
    object->PlayAnimation("WAVE", 1, 0, 0);
    EXPECT_EQ(object->mCurrentAnimation, wave);
    EXPECT_FLOAT_EQ(object->GetAnimationTime(), time);
    // The repeated call passed loop 1 and wait 0. The loop flag is taken over, but the wait set by
    // the first call stays.
    EXPECT_TRUE(object->mWaitForAnimation);
    EXPECT_TRUE(object->mAnimationLooped);

    // the wait byte only holds mode-0 animations
    object->PlayAnimation("run", 1, 0, 1);
    EXPECT_FALSE(object->mWaitForAnimation);

    // "none" pauses and clears; an unknown name clears
    object->PlayAnimation("none", 1, 0, 0);
    EXPECT_EQ(object->mCurrentAnimation, nullptr);
    EXPECT_TRUE(object->IsAnimationFinished());
    EXPECT_FALSE(object->mAnimationPlayer.IsPlaying());
    object->PlayAnimation("idle", 1, 0, 0);
    ASSERT_NE(object->mCurrentAnimation, nullptr);
    object->PlayAnimation("juggle", 1, 1, 0);
    EXPECT_EQ(object->mCurrentAnimation, nullptr);
    // The name was not found, yet the call's immediate flag is still stored.
    EXPECT_TRUE(object->mAnimationImmediate);
}

TEST_F(ObjectAnimationTest, WalkAfterRunContinuesAtThePhaseTheRunReached)
{
    // The type matters: a plain object's looping animation would start at a random point and upset
    // the exact positions below.
    EGenericObject* object = MakeObject(kActorHouse);
    object->StartDefaultAnimation();
    object->PlayAnimation("run", 1, 0, 0);
    object->SetAnimationPosition(0.4f);
    object->PlayAnimation("walk", 1, 0, 0);
    EXPECT_NEAR(object->mWalkPhase, 0.4f, 1e-4f);
    // The position carries over unscaled, 0.4 to 0.4, although run lasts 1 second and walk 2.
    EXPECT_NEAR(object->mAnimationPlayer.GetPosition(), 0.4f, 1e-4f);

    // another animation after walking starts at 0 but keeps the phase
    object->SetAnimationPosition(0.25f);
    object->PlayAnimation("wave", 1, 0, 0);
    EXPECT_NEAR(object->mWalkPhase, 0.25f, 1e-4f);
    EXPECT_NEAR(object->mAnimationPlayer.GetPosition(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(object->GetAnimationLength(), 1.0f);
}

TEST_F(ObjectAnimationTest, APlainObjectsLoopingAnimationStartsAtARandomPoint)
{
    const struct
    {
        int32_t type;
        const char* name;
        bool random;
    } kCases[] = {{kActorObject, "idle", true}, {kActorObject, "wave", false}, {kActorHouse, "idle", false}};
    for (const auto& c : kCases)
    {
        EGenericObject* object = MakeObject(c.type);
        // Seeding, drawing once and seeding again predicts the number the object will draw. A draw
        // of 16384, for example, gives a start at about 0.5.
        BLSRand(99);
        const float expected = c.random ? static_cast<float>(BLRand()) / 32767.0f : 0.0f;
        BLSRand(99);
        object->PlayAnimation(c.name, 1, 0, 0);
        object->StartDefaultAnimation();
        // Playing the current animation again does not restart it, so without this the idle cases
        // would skip the start being tested.
        object->mCurrentAnimation = nullptr;
        // The earlier calls may have used up random numbers; seeding again makes the next draw the
        // predicted one.
        BLSRand(99);
        object->PlayAnimation(c.name, 1, 0, 0);
        EXPECT_NEAR(object->mAnimationPlayer.GetPosition(), expected, 1e-4f) << c.type << c.name;
    }
}

// For a person under physics the name goes into mPendingAnimation and the current animation stays.
// The loop and immediate flags are still taken from the call, but the wait is not, even though
// wave is a mode-0 animation.
TEST_F(ObjectAnimationTest, APersonDrivenByPhysicsOnlyKeepsTheName)
{
    EGenericObject* person = MakeObject(kActorPerson);
    person->StartDefaultAnimation();
    const PrototypeAnimation* before = person->mCurrentAnimation;
    person->mPhysicsDriven = true;
    person->PlayAnimation("wave", 0, 1, 1);
    EXPECT_STREQ(person->mPendingAnimation.GetText(), "wave");
    EXPECT_EQ(person->mCurrentAnimation, before);
    EXPECT_FALSE(person->mWaitForAnimation);
    EXPECT_FALSE(person->mAnimationLooped);
    EXPECT_TRUE(person->mAnimationImmediate);

    // a plain object driven by physics still plays
    EGenericObject* crate = MakeObject(kActorObject);
    crate->StartDefaultAnimation();
    crate->mPhysicsDriven = true;
    crate->PlayAnimation("wave", 0, 0, 0);
    EXPECT_STREQ(Current(*crate).GetText(), "wave");
}

TEST_F(ObjectAnimationTest, PausingAndTheFinishedQuery)
{
    EGenericObject* object = MakeObject(kActorHouse);
    EXPECT_TRUE(object->IsAnimationFinished());
    object->StartDefaultAnimation();
    object->PlayAnimation("wave", 0, 0, 1);
    EXPECT_FALSE(object->IsAnimationFinished());
    object->PauseAnimations();
    EXPECT_TRUE(object->AreAnimationsPaused());
    // A paused animation counts as finished, and resuming it makes it unfinished again.
    EXPECT_TRUE(object->IsAnimationFinished());
    object->ResumeAnimations();
    EXPECT_FALSE(object->IsAnimationFinished());
    // the mode-0 wave plays once
    Step(1.5f);
    // The step of 1.5 seconds runs past wave's 1 second, and mode 0 does not start over.
    EXPECT_TRUE(object->IsAnimationFinished());

    // without a current animation resume leaves the players paused
    object->PlayAnimation("idle", 1, 0, 0);
    object->PauseAnimations();
    object->PlayAnimation("none", 1, 0, 0);
    object->ResumeAnimations();
    EXPECT_FALSE(object->mAnimationPlayer.IsPlaying());
}

TEST_F(ObjectAnimationTest, WithoutAnimationDataNothingPlays)
{
    EGenericObject* object = MakeObject(kActorHouse);
    kit::Entity bare;
    object->SetEntity(&bare);
    object->PlayAnimation("idle", 1, 0, 1);
    EXPECT_EQ(object->mCurrentAnimation, nullptr);
    EXPECT_FALSE(object->mWaitForAnimation);
    // Without an animation the length reads as 1, not 0.
    EXPECT_FLOAT_EQ(object->GetAnimationLength(), 1.0f);
    // The bare entity is local to this test, so the object must let go of it before the test
    // returns; TearDown would come too late.
    object->SetEntity(nullptr);
    object->PlayAnimation("idle", 1, 0, 1);
    EXPECT_EQ(object->mCurrentAnimation, nullptr);
}

TEST_F(ObjectAnimationTest, LinkedObjectsAreFoundByNameIgnoringCase)
{
    EPrototype* prototype = MakePrototype();
    // The target is created in the scene, where the link is looked up by name. The scene owns it,
    // so it is not in mObjects.
    auto* target = static_cast<EGenericObject*>(mScene->CreateObject(prototype, -1));
    ASSERT_NE(target, nullptr);
    target->SetName(BLWString(u"Gate North"));
    EGenericObject* object = MakeObject(kActorObject, prototype);
    object->mLinkName = BLWString(u"gate NORTH");
    EXPECT_EQ(object->FindLinkedObject(), nullptr); // the link byte is off
    object->mHasLink = true;
    EXPECT_EQ(object->FindLinkedObject(), target);
    object->mHasLink2 = true;
    EXPECT_EQ(object->FindLinkedObject2(), nullptr); // empty name
    object->mLinkName2 = BLWString(u"Gate South");
    EXPECT_EQ(object->FindLinkedObject2(), nullptr);
    target->SetName(BLWString(u"gate south"));
    EXPECT_EQ(object->FindLinkedObject2(), target);
    // The name is looked up afresh at each call: after the renaming the first link, which found
    // the target before, finds nothing.
    EXPECT_EQ(object->FindLinkedObject(), nullptr);
}

} // namespace
