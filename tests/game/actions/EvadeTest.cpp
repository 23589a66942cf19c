// A vehicle giving way to another: what it lets go of while it evades, when
// it takes it back, its refusals and its saved state.

#include "../SceneTestFixture.h"
#include "game/actions/EActionEvade.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchive.h"

#include <string>

namespace
{

// Makes one vehicle give way to another and checks what Init takes from the owner and when Update
// gives it back. Init notes the kinematic and reversing flags and the start time, and Update
// measures from that start and looks at the other vehicle. Time comes from the game clock alone,
// which the tests tick by hand at 0.1 s a tick. Advance moves only the clock, while RunToEnd
// updates the action before each tick.
class EvadeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        k7_tickspersecond.SetInt(10);
        mGame->GetClock().Tick();
    }
    void TearDown() override
    {
        mScene->Clear();
        // The tick rate is a setting that outlives the test, so it is put back to 20 for those
        // that follow.
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
    }
    template <typename T>
    T* Add(T* actor, const kit::Vector& at)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        actor->SetTransformRaw(at, kit::Matrix3());
        return actor;
    }
    // Advances the game clock by whole ticks of 0.1 s.
    void Advance(float seconds)
    {
        // Adding a half rounds to the nearest tick: a product of 29.999 would otherwise be cut to
        // 29 instead of giving 30.
        const int ticks = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < ticks; ++i)
            mGame->GetClock().Tick();
    }
    // The game time at which the action ends, stepping 0.1 s a tick; -1 when
    // it still runs after the limit.
    float RunToEnd(EActionEvade& evade, float limit = 40.0f)
    {
        // The limit is a game time, not a duration from the action's start, so the clock has to
        // begin near zero. It also stops the loop when the action never ends.
        while (mGame->GetClock().GetGameTime() < limit)
        {
            if (evade.Update() != kActionRunning)
                return mGame->GetClock().GetGameTime();
            mGame->GetClock().Tick();
        }
        return -1.0f;
    }

    QOR::Game* mGame = nullptr;
};

TEST_F(EvadeTest, InitLetsGoOfTheOwnerAndRecordsWhatItHad)
{
    auto* owner = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
    auto* other = Add(new EVehicle(), kit::Vector(100.0f, 0.0f, 0.0f));
    // Everything Init is to let go of is set first, so the checks below show a change and not a
    // default.
    owner->SetKinematic(true);
    owner->mReversing = true;
    owner->SetPathLock();
    owner->mReplicatedSpeed = 4.0f;
    owner->mInterpolating = true;
    // No tick passes between this reading and Init, so the recorded start must equal it.
    const float start = mGame->GetClock().GetGameTime();

    EActionEvade evade;
    ASSERT_TRUE(evade.Init(owner, other));
    EXPECT_EQ(evade.GetOtherId(), other->GetId());
    EXPECT_TRUE(evade.GetWasKinematic());
    EXPECT_TRUE(evade.GetWasReversing());
    EXPECT_FLOAT_EQ(evade.GetStartTime(), start);
    EXPECT_FALSE(owner->mKinematic);
    EXPECT_FALSE(owner->mReversing);
    EXPECT_FALSE(owner->mPathLocked);
    EXPECT_FALSE(owner->mInterpolating);
    EXPECT_EQ(owner->mReplicatedSpeed, 0.0f);

    EActionInfo info;
    evade.GetInfo(&info);
    EXPECT_EQ(info.mOwner, owner);
    EXPECT_EQ(info.GetObjectId(0), other->GetId());
}

TEST_F(EvadeTest, OnlyVehiclesEvadeVehicles)
{
    auto* vehicle = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
    auto* other = Add(new EVehicle(), kit::Vector(50.0f, 0.0f, 0.0f));
    auto* person = Add(new EPerson(), kit::Vector(20.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* other;
        bool accepted;
    };
    const Case cases[] = {
        {"vehicle for vehicle", vehicle, other, true},
        {"a person as owner", person, other, false},
        {"a person as other", vehicle, person, false},
        {"no other", vehicle, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The accepted case clears this flag, so it is set again for each case; the refused ones
        // are checked against it.
        vehicle->SetKinematic(true);
        EActionEvade evade;
        EXPECT_EQ(evade.Init(c.owner, c.other), c.accepted);
        // a refused set-up leaves the owner as it was
        if (!c.accepted && c.owner == vehicle)
        {
            EXPECT_TRUE(vehicle->mKinematic);
        }
    }
    // the push refuses a missing vehicle before anything is queued
    EXPECT_EQ(vehicle->PushAction<EActionEvade>(1, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(vehicle->GetActionCount(), 0);
    // The other vehicle exists here, so the refusal is due to the person as owner, and again
    // nothing stays queued.
    EXPECT_EQ(person->PushAction<EActionEvade>(1, static_cast<EGenericObject*>(other)), nullptr);
    EXPECT_EQ(person->GetActionCount(), 0);
}

TEST_F(EvadeTest, TheOwnerIsRestoredAfterSixSecondsOnceAwayOrAfterTwentyFive)
{
    struct Case
    {
        const char* what;
        // where the other vehicle stands while the owner evades
        float otherX;
        // the end lies after this time and no more than a tick later
        float endsAfter;
    };
    // At 400 the other counts as away and the six seconds suffice; at 300 it is still too near, so
    // the distance that decides lies between the two. Without enough distance the end comes after
    // 25 seconds.
    const Case cases[] = {
        {"the other drives off at once", 400.0f, 6.0f},
        {"the other stays at 300", 300.0f, 25.0f},
        {"the other stays close", 50.0f, 25.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The runs take about 6, 25 and 25 seconds, together more than RunToEnd's limit of 40, so
        // each case starts the clock anew.
        mGame->GetClock().Reset();
        k7_tickspersecond.SetInt(10);
        mGame->GetClock().Tick();
        auto* owner = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
        auto* other = Add(new EVehicle(), kit::Vector(50.0f, 0.0f, 0.0f));
        owner->SetKinematic(true);
        owner->mReversing = true;
        EActionEvade evade;
        ASSERT_TRUE(evade.Init(owner, other));
        // The other stands at 50 during Init and is moved only afterwards, so only the updates see
        // the new distance.
        other->SetTransformRaw(kit::Vector(c.otherX, 0.0f, 0.0f), kit::Matrix3());
        const float start = evade.GetStartTime();
        const float end = RunToEnd(evade);
        ASSERT_GT(end, 0.0f);
        // The time must be exceeded and not just reached: for 6 seconds the end lies above 6.0 and
        // at most at 6.1, with 0.0001 for rounding.
        EXPECT_GT(end - start, c.endsAfter);
        EXPECT_LE(end - start, c.endsAfter + 0.1001f);
        // physics-driven until the end, then as before with the path locked
        EXPECT_TRUE(owner->mKinematic);
        EXPECT_TRUE(owner->mReversing);
        // The path was not locked before the evasion; the lock is set when the action ends.
        EXPECT_TRUE(owner->mPathLocked);
        // The next pair is placed at the same points, so this one has to leave the scene.
        mScene->RemoveActor(owner);
        mScene->RemoveActor(other);
    }
}

TEST_F(EvadeTest, AVanishedOtherEndsAtOnceWithoutRestoring)
{
    auto* owner = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
    auto* other = Add(new EVehicle(), kit::Vector(50.0f, 0.0f, 0.0f));
    owner->SetKinematic(true);
    EActionEvade evade;
    ASSERT_TRUE(evade.Init(owner, other));
    // One second is well below six, so the action is still running when the other vanishes.
    Advance(1.0f);
    EXPECT_EQ(evade.Update(), kActionRunning);
    mScene->RemoveActor(other);
    EXPECT_EQ(evade.Update(), kActionDone);
    // Init cleared this flag and recorded it as set, but without the other vehicle the action ends
    // with the owner left as Init made it.
    EXPECT_FALSE(owner->mKinematic);
    EXPECT_FALSE(owner->mPathLocked);
}

TEST_F(EvadeTest, TheSavedStateComesBackAndACutRecordIsRefused)
{
    auto* owner = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
    auto* other = Add(new EVehicle(), kit::Vector(50.0f, 0.0f, 0.0f));
    // Only one of the two flags is set, so a record that swapped them would be noticed. The three
    // seconds below likewise keep the start time from being zero.
    owner->mReversing = true;
    Advance(3.0f);
    EActionEvade evade;
    ASSERT_TRUE(evade.Init(owner, other));
    const std::string bytes = SaveRecordOf(evade);

    EActionEvade loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), owner);
    EXPECT_EQ(loaded.GetOtherId(), other->GetId());
    EXPECT_FALSE(loaded.GetWasKinematic());
    EXPECT_TRUE(loaded.GetWasReversing());
    EXPECT_FLOAT_EQ(loaded.GetStartTime(), evade.GetStartTime());
    // Saving the loaded action must give the same bytes, which also covers fields that have no
    // getter checked here.
    EXPECT_EQ(SaveRecordOf(loaded), bytes);

    // Cutting one to nine bytes off the end breaks the record at different points; a reader that
    // accepted a partial last field would fail here.
    for (size_t cut = 1; cut <= 9; ++cut)
    {
        SCOPED_TRACE(cut);
        EActionEvade damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, bytes.size() - cut)));
    }
}

TEST_F(EvadeTest, TheClassIsRegisteredAtItsFixedId)
{
    EXPECT_EQ(EActionEvade::StaticTypeId(), 45);
    // The registry hands out a raw pointer, and the test takes over its deletion. The made object
    // must report the same id as the class.
    std::unique_ptr<EAction> made(EActionTypeRegistry::GetInstance()->CreateByName("EActionEvade"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeId(), 45);
}

} // namespace
