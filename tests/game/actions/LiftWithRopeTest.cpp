// The technical rescue helicopter's stretcher lift: the whole run from the
// open door to the closed one, the reach, the carried person that skips
// the pauses, a person that vanishes before or after he lies on the
// stretcher, aborts at every stage without a winch loop, and the saved
// record of this and older archive versions.

#include "RescueActionsFixture.h"
#include "game/actions/EActionLiftWithRope.h"

#include <set>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Sets up a helicopter hovering 300 above an injured person. The ropes do not move by themselves
// in these tests: after an update the test reports the stretcher and the second rope as arrived,
// otherwise the action would go on waiting for them.
class LiftWithRopeTest : public rescuetest::RescueTest
{
protected:
    void SetUp() override
    {
        RescueTest::SetUp();
        mHeli = AddTwin(102, Vector(0.0f, 0.0f, 300.0f));
        ASSERT_NE(mHeli, nullptr);
        mRope = &Rescue(mHeli);
        // The person starts as drowning so that the change to a civilian role at the end of a full
        // lift can be seen.
        mPerson = MakePerson(Vector(0.0f, 0.0f, 0.0f), {}, kPersonRoleDrowning);
        mPerson->mLifeState = kPersonInjured;
    }
    EActionLiftWithRope* Lift() { return mHeli->PushAction<EActionLiftWithRope>(0, mPerson); }
    // Updates until the state is reached (ropes arriving at once); the
    // states passed on the way.
    std::set<int32_t> RunTo(EActionLiftWithRope& action, int32_t state, int32_t limit = 400)
    {
        std::set<int32_t> seen;
        // Ends at the wanted state, at the limit or when the action stops running, and does not
        // tell which. Callers that depend on the state check mState themselves.
        for (int32_t n = 0; n < limit && action.mState != state; ++n)
        {
            // The state is noted before the update, so the set holds the states left behind but
            // not the one that was asked for.
            seen.insert(action.mState);
            if (action.Update() != kActionRunning)
                break;
            StretcherArrives(*mRope);
            Rope2Arrives(*mRope);
        }
        return seen;
    }

    EVehicle* mHeli = nullptr;
    EVFRescueHelicopter* mRope = nullptr;
    RescuePerson* mPerson = nullptr;
};

TEST_F(LiftWithRopeTest, TheLiftLoadsThePersonAndEndsWithTheDoorClosed)
{
    EActionLiftWithRope* action = Lift();
    ASSERT_NE(action, nullptr);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), mPerson->GetId());
    ASSERT_NE(info.GetIntRef(1), nullptr);
    *info.GetIntRef(1) = 5;
    EXPECT_EQ(action->mPermit, 5);

    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 2);
    EXPECT_FALSE(mHeli->IsCommandable());
    EXPECT_NE(action->mSoundHandle, 0);
    int32_t result = kActionRunning;
    int32_t updates = 0;
    // Stays -1 until the person is linked to a vehicle, then holds the state whose update linked
    // him. It also chooses the expected link at the top of each round: none before that update,
    // the helicopter without a break after it.
    int32_t fastenedFrom = -1;
    for (; updates < 400 && result == kActionRunning; ++updates)
    {
        const int32_t state = action->mState;
        EXPECT_EQ(mPerson->mLinkedVehicleId, fastenedFrom >= 0 ? mHeli->GetId() : -1) << state;
        // The state was read before this call, because the update may already have moved on to the
        // next one by the time the link shows.
        result = action->Update();
        if (fastenedFrom < 0 && mPerson->mLinkedVehicleId != -1)
            fastenedFrom = state;
        StretcherArrives(*mRope);
        Rope2Arrives(*mRope);
    }
    EXPECT_EQ(result, kActionDone);
    // fastened to the helicopter as the stretcher takes him up
    EXPECT_EQ(fastenedFrom, 10);
    EXPECT_EQ(mPerson->mLinkedVehicleId, mHeli->GetId());
    // two pauses of 2 s at 20 ticks a second
    EXPECT_GE(updates, 80);
    EXPECT_EQ(action->mState, 0);
    EXPECT_EQ(action->mSoundHandle, 0);
    // At the end the person counts as transported and is still the rope's person, although both
    // ropes are inactive by then.
    EXPECT_EQ(mHeli->GetNumTransported(), 1);
    EXPECT_EQ(mRope->mRopePersonId, mPerson->GetId());
    EXPECT_TRUE(mPerson->IsHidden());
    EXPECT_EQ(mPerson->GetRoleType(), kPersonRoleCivilian);
    EXPECT_TRUE(mPerson->Played("<injured>"));
    EXPECT_FALSE(mRope->mRopeActive);
    EXPECT_FALSE(mRope->mRope2Active);
}

TEST_F(LiftWithRopeTest, APersonOutOfReachOrMissingOrTheWrongHelicopterFails)
{
    // The person is moved 200 to the side of the helicopter. The push still succeeds, since the
    // reach is tested only by the update.
    mPerson->SetTransformRaw(Vector(200, 0, 0), {});
    EActionLiftWithRope* far = Lift();
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Update(), kActionFailed);
    // The failed action was updated directly and is still in the list, so it is taken out before
    // the next push.
    mHeli->GetActionList().Clear();
    mPerson->SetTransformRaw(Vector(0, 0, 0), {});

    EVehicle* ambulance = AddHeli(22, Vector(0, 0, 300));
    EActionLiftWithRope* wrong = ambulance->PushAction<EActionLiftWithRope>(0, mPerson);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->Update(), kActionFailed);

    EActionLiftWithRope* action = Lift();
    ASSERT_NE(action, nullptr);
    RunTo(*action, 5);
    // At state 5 the person is not yet on the stretcher, and losing him fails the lift. Once he is
    // on it, as at state 11, the lift carries on and ends as done.
    mScene->RemoveActor(mPerson);
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(LiftWithRopeTest, ACarriedPersonSkipsThePauseStates)
{
    for (bool carried : {false, true})
    {
        SCOPED_TRACE(carried);
        RescuePerson* carrier = MakePerson(Vector(0, 0, 0));
        if (carried)
            mPerson->SetCarrier(carrier, false);
        EActionLiftWithRope* action = Lift();
        ASSERT_NE(action, nullptr);
        const std::set<int32_t> seen = RunTo(*action, 11);
        // Each count is 0 or 1, so the sum is 3 when all three states were passed and 0 when none
        // was. A carried person who went through only one of them would fail the check.
        EXPECT_EQ(seen.count(7) + seen.count(8) + seen.count(9), carried ? 0u : 3u);
        EXPECT_EQ(action->mState, 11);
        // Both rounds use the same person and helicopter. The carrier, the list, the transport and
        // the rope are all released, or the second round would start with the person already
        // loaded.
        mPerson->SetCarrier(nullptr, false);
        mHeli->GetActionList().Clear();
        mHeli->RemoveTransported(mPerson);
        mRope->AttachRopePerson(nullptr);
    }
}

TEST_F(LiftWithRopeTest, APersonVanishedFromTheStretcherLetsItComeUpEmpty)
{
    EActionLiftWithRope* action = Lift();
    ASSERT_NE(action, nullptr);
    RunTo(*action, 11);
    // Makes sure that the person really is on the stretcher before he is removed. Otherwise the
    // test would only repeat the early loss, which fails the action.
    ASSERT_EQ(mRope->mRopePersonId, mPerson->GetId());
    mScene->RemoveActor(mPerson);
    EXPECT_EQ(RunWhile(*action, 400,
                       [this]
                       {
                           StretcherArrives(*mRope);
                           Rope2Arrives(*mRope);
                       }),
              kActionDone);
    EXPECT_EQ(mHeli->GetNumTransported(), 0);
    EXPECT_EQ(mRope->mRopePersonId, -1);
}

TEST_F(LiftWithRopeTest, AnAbortAtAnyStageEndsTheWinchAndGivesTheOrdersBack)
{
    for (int32_t stage : {2, 4, 11, 14, 17})
    {
        SCOPED_TRACE(stage);
        // Each round gets a new person, because the later stages leave the previous one loaded.
        // Lift reads mPerson, so the assignment is all it needs.
        mPerson = MakePerson(Vector(0.0f, 0.0f, 0.0f), {}, kPersonRoleCivilian);
        EActionLiftWithRope* action = Lift();
        ASSERT_NE(action, nullptr);
        RunTo(*action, stage);
        ASSERT_EQ(action->mState, stage);
        // The winch is heard at every stage tried except 17, where its handle is already 0.
        // Stopping there must cope with having no sound to end.
        EXPECT_EQ(action->mSoundHandle != 0, stage != 17);
        // what the list's abort does
        action->Stop(true);
        EXPECT_EQ(action->mSoundHandle, 0);
        EXPECT_TRUE(mHeli->IsCommandable());
        mHeli->GetActionList().Clear();
        mHeli->RemoveTransported(mPerson);
        mRope->AttachRopePerson(nullptr);
    }
}

TEST_F(LiftWithRopeTest, TheRecordRoundTripsAndAVersion273RecordHasNoEngineerId)
{
    EActionLiftWithRope* action = Lift();
    ASSERT_NE(action, nullptr);
    action->mState = 14;
    action->mTimer = 1.5f;
    action->mPermit = 3;
    action->mSoundHandle = 77;
    action->mEngineerId = 9;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLiftWithRope loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written, 274).get()));
    EXPECT_EQ(loaded.GetOwner(), mHeli);
    EXPECT_EQ(loaded.mPerson, mPerson->GetId());
    EXPECT_EQ(loaded.mState, 14);
    EXPECT_FLOAT_EQ(loaded.mTimer, 1.5f);
    EXPECT_EQ(loaded.mPermit, 3);
    // Two separate fields: mEngineerId comes back as 9 from the record, while mEngineer is -1
    // after loading.
    EXPECT_EQ(loaded.mEngineer, -1);
    EXPECT_EQ(loaded.mEngineerId, 9);
    // the winch plays again under a handle of its own
    EXPECT_NE(loaded.mSoundHandle, 0);
    EXPECT_NE(loaded.mSoundHandle, 77);

    EActionLiftWithRope old;
    // The same bytes are read again as version 273. The engineer id is then not taken from them
    // and stays 0 although 9 was written, while the state is still read correctly.
    ASSERT_TRUE(old.SerializeFrom(Readable(written, 273).get()));
    EXPECT_EQ(old.mState, 14);
    EXPECT_EQ(old.mEngineerId, 0);
    EActionLiftWithRope cut;
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1, 274).get()));
    EXPECT_EQ(cut.mPerson, 0);
    // A refused record must not start the winch either, since no running action would be there to
    // stop it.
    EXPECT_EQ(cut.mSoundHandle, 0);
}

} // namespace
