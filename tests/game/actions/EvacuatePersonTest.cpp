// The technical rescue helicopter's rope evacuation: the whole run with
// the person's wait, the refusals at the start (one person aboard is
// enough), the injured person that leaves the rope empty, the vanished
// person, aborts that would leave a person hanging, and the saved record
// of this and older archive versions.

#include "RescueActionsFixture.h"
#include "game/actions/EActionEvacuatePerson.h"

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Steps a helicopter's rope evacuation through its numbered states and checks the three objects it
// changes: the helicopter's passengers and command flag, the rope's person slot, and the person's
// rescue state, airborne count and placement. Evacuate pushes the action with whatever mPerson
// holds at that moment, so tests that need a new person replace that member first. The tests call
// Update on the action themselves, and the helpers move the rope on between updates. RunTo stops
// at a wanted state, RunToEnd at the final result.
class EvacuatePersonTest : public rescuetest::RescueTest
{
protected:
    void SetUp() override
    {
        RescueTest::SetUp();
        mHeli = AddTwin(102, Vector(0.0f, 0.0f, 300.0f));
        ASSERT_NE(mHeli, nullptr);
        mRope = &Rescue(mHeli);
        mPerson = MakePerson(Vector(0.0f, 0.0f, 0.0f), {}, kPersonRoleCivilian);
    }
    EActionEvacuatePerson* Evacuate() { return mHeli->PushAction<EActionEvacuatePerson>(0, mPerson); }
    // The state is compared before each update, so an action already in the wanted state is not
    // updated. Reaching the limit or the end of the action also returns, without a failure, so a
    // caller that depends on the state has to check it.
    void RunTo(EActionEvacuatePerson& action, int32_t state, int32_t limit = 400)
    {
        for (int32_t n = 0; n < limit && action.mState != state; ++n)
        {
            if (action.Update() != kActionRunning)
                break;
            // The rope is moved after the update and before the next comparison, so on return it
            // has already reacted to the update that set the wanted state.
            Rope2Arrives(*mRope);
        }
    }
    int32_t RunToEnd(EActionEvacuatePerson& action)
    {
        return RunWhile(action, 400, [this] { Rope2Arrives(*mRope); });
    }

    EVehicle* mHeli = nullptr;
    EVFRescueHelicopter* mRope = nullptr;
    RescuePerson* mPerson = nullptr;
};

TEST_F(EvacuatePersonTest, TheEvacuatedPersonSitsOnTheRopeAndIsLoaded)
{
    EActionEvacuatePerson* action = Evacuate();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_FALSE(mHeli->IsCommandable());
    // The first update gives the person a single wait action, while the rescue state stays 0 until
    // the person is seated.
    ASSERT_EQ(mPerson->GetActionCount(), 1);
    EXPECT_STREQ(mPerson->GetActionList().GetHead()->GetClassName(), "EActionWait");
    EXPECT_EQ(mPerson->mRescueState, 0);
    RunTo(*action, 5);
    ASSERT_EQ(action->mState, 5);
    EXPECT_EQ(mPerson->mRescueState, EActionEvacuatePerson::kRescueOnRope);
    EXPECT_EQ(mPerson->mAirborneCount, 1);
    EXPECT_TRUE(mPerson->Played("sitdown"));
    EXPECT_EQ(mPerson->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_EQ(RunToEnd(*action), kActionDone);
    EXPECT_EQ(mHeli->GetNumTransported(), 1);
    EXPECT_EQ(mPerson->GetContainer(), mHeli);
    EXPECT_EQ(mPerson->mRescueState, EActionEvacuatePerson::kRescueTakenIn);
    EXPECT_EQ(mPerson->mAirborneCount, 0);
    EXPECT_EQ(mPerson->GetPlacement(), EGenericObject::kPlacementCustom);
    EXPECT_TRUE(mHeli->IsCommandable());
    EXPECT_EQ(action->mSoundHandle, 0);
    // The slot holds -1 when nobody hangs on the rope; the person now belongs to the helicopter as
    // a passenger.
    EXPECT_EQ(mRope->mRope2PersonAId, -1);
    EXPECT_FALSE(mRope->mRope2Active);
}

TEST_F(EvacuatePersonTest, TheStartRefusesAFullOrBusyHelicopterAndAPersonOutOfReach)
{
    struct Case
    {
        const char* what;
        int32_t places;
        int32_t aboard;
        float distance;
    };
    const Case cases[] = {
        {"one aboard, a place still free", 2, 1, 0.0f},
        {"no place at all", 0, 0, 0.0f},
        {"a gap above 30", 2, 0, 300.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mHeli->SetNumTransportPlaces(c.places, true);
        for (int32_t k = 0; k < c.aboard; ++k)
            mHeli->AddTransported(MakePerson(Vector(0, 0, 0)));
        // The helicopter is placed 300 up and still starts with a person directly below, so height
        // does not count towards the gap. The person is therefore moved sideways.
        mPerson->SetTransformRaw(Vector(c.distance, 0, 0), {});
        EActionEvacuatePerson* action = Evacuate();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), kActionFailed);
        // The refusal comes before the first change of state.
        EXPECT_EQ(action->mState, 1);
        mHeli->GetActionList().Clear();
    }
}

TEST_F(EvacuatePersonTest, AnInjuredOrVanishedPersonLeavesTheRopeEmpty)
{
    for (bool vanish : {false, true})
    {
        SCOPED_TRACE(vanish);
        // Each pass injures or removes its person, so the next one needs another.
        RescuePerson* person = MakePerson(Vector(0, 0, 0), {}, kPersonRoleCivilian);
        mPerson = person;
        EActionEvacuatePerson* action = Evacuate();
        ASSERT_NE(action, nullptr);
        // State 3 lies after the start checks but before state 5, where the person is seated, so
        // the loss hits a run under way.
        RunTo(*action, 3);
        if (vanish)
            mScene->RemoveActor(person);
        else
            person->mLifeState = kPersonInjured;
        RunTo(*action, 4);
        if (vanish)
        {
            // the rope goes down to the ground under its point
            EXPECT_NEAR(mRope->mRope2Target.z, EVFRescueHelicopter::kRope2TargetRise, 1e-3f);
        }
        RunTo(*action, 6);
        EXPECT_EQ(mRope->mRope2PersonAId, -1);
        // Losing the person is no failure: the rope comes back empty and the action ends as done.
        EXPECT_EQ(RunToEnd(*action), kActionDone);
        EXPECT_EQ(mHeli->GetNumTransported(), 0);
        if (!vanish)
        {
            EXPECT_EQ(person->mAirborneCount, 0);
            EXPECT_EQ(person->mRescueState, 0) << "never seated";
        }
        mHeli->GetActionList().Clear();
    }
}

TEST_F(EvacuatePersonTest, AnAbortWithThePersonOnTheRopeSetsHimDownBelow)
{
    // From state 5 on the person sits on the rope, so an abort in any of these states has to bring
    // him back to the ground.
    for (int32_t stage : {5, 6, 7})
    {
        SCOPED_TRACE(stage);
        RescuePerson* person = MakePerson(Vector(0, 0, 0), {}, kPersonRoleCivilian);
        mPerson = person;
        // The hook accepts every spot after shifting it by 60 in x; the height is left alone.
        mFreeSpot = [](Vector& position, float)
        {
            position.x += 60.0f;
            return true;
        };
        EActionEvacuatePerson* action = Evacuate();
        ASSERT_NE(action, nullptr);
        RunTo(*action, stage);
        ASSERT_EQ(action->mState, stage);
        if (stage == 7)
            Rope2Away(*mRope);
        // Taking command away first shows that the abort itself gives it back.
        person->SetCommandable(false, 0);
        // The action was updated directly and not through the list, so the test marks it as
        // started by hand before the list aborts it.
        action->SetStarted();
        mHeli->GetActionList().AbortAll(true);
        mHeli->GetActionList().Clear();
        EXPECT_EQ(person->mAirborneCount, 0);
        EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementCustom);
        EXPECT_FLOAT_EQ(person->GetPosition().z, 0.0f);
        EXPECT_EQ(person->GetContainer(), nullptr);
        EXPECT_TRUE(person->mCommandable);
        EXPECT_EQ(mRope->mRope2PersonAId, -1);
        EXPECT_FALSE(mRope->mRope2Active);
        EXPECT_TRUE(mHeli->IsCommandable());
        EXPECT_EQ(mHeli->GetNumTransported(), 0);
        mFreeSpot = nullptr;
    }
}

TEST_F(EvacuatePersonTest, TheRecordRoundTripsAndAVersion273RecordHasNoSound)
{
    EActionEvacuatePerson* action = Evacuate();
    ASSERT_NE(action, nullptr);
    action->mState = 6;
    action->mTimer = 0.75f;
    action->mSoundHandle = 41;
    action->mEngineerId = 8;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionEvacuatePerson loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written, 274).get()));
    EXPECT_EQ(loaded.GetOwner(), mHeli);
    EXPECT_EQ(loaded.mPerson, mPerson->GetId());
    EXPECT_EQ(loaded.mState, 6);
    EXPECT_FLOAT_EQ(loaded.mTimer, 0.75f);
    EXPECT_EQ(loaded.mEngineerId, 8);
    // The saved handle 41 is not taken over: the loaded action has a nonzero handle of its own.
    EXPECT_NE(loaded.mSoundHandle, 0);
    EXPECT_NE(loaded.mSoundHandle, 41);

    EActionEvacuatePerson old;
    // The same bytes are read as version 273. The state still comes through, while the engineer
    // and the sound stay at 0.
    ASSERT_TRUE(old.SerializeFrom(Readable(written, 273).get()));
    EXPECT_EQ(old.mState, 6);
    EXPECT_EQ(old.mEngineerId, 0);
    EXPECT_EQ(old.mSoundHandle, 0);
    EActionEvacuatePerson cut;
    // One missing byte at the end is enough for a refusal, and the person's id stays 0 instead of
    // being half loaded.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1, 274).get()));
    EXPECT_EQ(cut.mPerson, 0);
}

} // namespace
