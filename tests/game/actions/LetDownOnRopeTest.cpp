// Setting a transported person down from a hovering helicopter: the
// stretcher way (an empty stretcher of type 22 fails), the rope way of the
// technical rescue helicopter with its one person, the drift of the
// helicopter and of the person, a vanished person, aborts that would leave
// a person hanging, and the saved record.

#include "RescueActionsFixture.h"
#include "game/actions/EActionLetDownOnRope.h"

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Covers two ways down that share one action: by stretcher on the first rope, or on the second
// rope, told apart by mByStretcher. Persons are loaded as transported, not as passengers, and the
// tests drive Update by hand while StretcherArrives and Rope2Arrives move the ropes between
// updates.
class LetDownOnRopeTest : public rescuetest::RescueTest
{
protected:
    void SetUp() override
    {
        RescueTest::SetUp();
        mHeli = AddTwin(102, Vector(0.0f, 0.0f, 300.0f));
        ASSERT_NE(mHeli, nullptr);
        mRope = &Rescue(mHeli);
    }
    // The target lies on the ground, by default 50 to the side of a helicopter that hovers over
    // the origin.
    EActionLetDownOnRope* LetDown(EVehicle* heli, float x = 50.0f, float y = 0.0f)
    {
        return heli->PushAction<EActionLetDownOnRope>(0, x, y, 0.0f);
    }
    // Makes a civilian without commands and links him on both sides, in the helicopter's
    // transported list and by his container.
    RescuePerson* Transported(EVehicle* heli)
    {
        RescuePerson* person = MakePerson(heli->GetPosition(), {}, kPersonRoleCivilian);
        EXPECT_TRUE(heli->AddTransported(person));
        person->SetContainer(heli);
        return person;
    }
    // Moves whichever rope the action may be waiting for, as the caller need not know which way
    // was chosen. A helicopter without a second rope gets the stretcher step alone. Callers check
    // mState afterwards, because reaching the limit or an early end is not reported.
    void RunTo(EActionLetDownOnRope& action, int32_t state, EVFHelicopter& rope, int32_t limit = 400)
    {
        for (int32_t n = 0; n < limit && action.mState != state; ++n)
        {
            if (action.Update() != kActionRunning)
                break;
            StretcherArrives(rope);
            if (auto* twin = dynamic_cast<EVFTwinRopeHelicopter*>(&rope))
                Rope2Arrives(*twin);
        }
    }

    EVehicle* mHeli = nullptr;
    EVFRescueHelicopter* mRope = nullptr;
};

TEST_F(LetDownOnRopeTest, AnAmbulanceHelicopterWithAnEmptyStretcherFailsAtTheBottom)
{
    // Nobody is loaded, so the stretcher goes down empty.
    EVehicle* ambulance = AddHeli(22, Vector(0.0f, 0.0f, 300.0f));
    EActionLetDownOnRope* action = LetDown(ambulance);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 2);
    EXPECT_TRUE(Heli(ambulance).mRopeActive);
    EXPECT_FALSE(ambulance->IsCommandable());
    StretcherArrives(Heli(ambulance));
    // The arrival itself still gives a running update; the failure comes with the one after it.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(LetDownOnRopeTest, TheStretcherWaySetsThePersonDownAtAFreePlace)
{
    RescuePerson* person = Transported(mHeli);
    // Being attached to the first rope and hidden sets this person apart from the one in the rope
    // way test, where mByStretcher ends up false.
    mRope->AttachRopePerson(person);
    person->Hide();
    // Stands in for the search for a free place: it expects a radius of 100 and moves the place by
    // 30 in y. The target (50, 0) therefore becomes (50, 30), which shows that the person is put
    // at the place found and not at the place asked for.
    mFreeSpot = [](Vector& position, float radius)
    {
        EXPECT_FLOAT_EQ(radius, 100.0f);
        position.y += 30.0f;
        return true;
    };
    EActionLetDownOnRope* action = LetDown(mHeli);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(RunWhile(*action, 400, [this] { StretcherArrives(*mRope); }), kActionDone);
    EXPECT_TRUE(action->mByStretcher);
    EXPECT_EQ(mHeli->GetNumTransported(), 0);
    EXPECT_FALSE(person->IsHidden());
    EXPECT_NEAR(person->GetPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().y, 30.0f, 1e-3f);
    EXPECT_EQ(mRope->mRopePersonId, -1);
    EXPECT_FALSE(mRope->mRopeActive);
    EXPECT_TRUE(mHeli->IsCommandable());
    EXPECT_EQ(action->mSoundHandle, 0);
}

TEST_F(LetDownOnRopeTest, TheRopeWayLetsTheOnePersonDownAndTellsTheMission)
{
    RescuePerson* person = Transported(mHeli);
    EActionLetDownOnRope* action = LetDown(mHeli);
    ASSERT_NE(action, nullptr);
    // In state 9 the person is on the second rope: the rope holds his identifier, he counts as
    // airborne once and his roping animation has been played.
    RunTo(*action, 9, *mRope);
    ASSERT_EQ(action->mState, 9);
    EXPECT_FALSE(action->mByStretcher);
    EXPECT_EQ(action->mPerson, person->GetId());
    EXPECT_EQ(person->mAirborneCount, 1);
    EXPECT_TRUE(person->Played("engineer_roping"));
    EXPECT_EQ(mRope->mRope2PersonAId, person->GetId());
    EXPECT_EQ(RunWhile(*action, 400, [this] { Rope2Arrives(*mRope); }), kActionDone);
    EXPECT_EQ(person->mAirborneCount, 0);
    EXPECT_FLOAT_EQ(person->GetPosition().z, 0.0f);
    // Comparing the whole list proves that the mission heard of this person once and of nobody
    // else.
    EXPECT_EQ(mRescueMission->letDown, std::vector<int32_t>{person->GetId()});
    EXPECT_EQ(mHeli->GetNumTransported(), 0);
    EXPECT_FALSE(mRope->mRope2Active);
    EXPECT_TRUE(mHeli->IsCommandable());
}

TEST_F(LetDownOnRopeTest, APersonThatDriftedAwayStaysWhereTheRopeLeftHim)
{
    RescuePerson* person = Transported(mHeli);
    EActionLetDownOnRope* action = LetDown(mHeli);
    ASSERT_NE(action, nullptr);
    RunTo(*action, 9, *mRope);
    // Moves the person 400 away and to height 120 while the action still has him on the rope. The
    // action ends as done, but he is not put on the ground and the mission is not told.
    person->SetTransformRaw(Vector(400.0f, 0.0f, 120.0f), {});
    EXPECT_EQ(RunWhile(*action, 400, [this] { Rope2Arrives(*mRope); }), kActionDone);
    EXPECT_FLOAT_EQ(person->GetPosition().z, 120.0f);
    EXPECT_TRUE(mRescueMission->letDown.empty());
}

TEST_F(LetDownOnRopeTest, TheDriftOfTheHelicopterAndAWrongLoadFail)
{
    Transported(mHeli);
    Transported(mHeli);
    EActionLetDownOnRope* two = LetDown(mHeli);
    ASSERT_NE(two, nullptr);
    // With two persons loaded the very first update fails, before any door or rope step.
    EXPECT_EQ(two->Update(), kActionFailed);
    mHeli->GetActionList().Clear();

    EActionLetDownOnRope* far = LetDown(mHeli, 90.0f, 60.0f);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Update(), kActionFailed);
}

TEST_F(LetDownOnRopeTest, AVanishedPersonClosesTheDoorAgain)
{
    RescuePerson* person = Transported(mHeli);
    EActionLetDownOnRope* action = LetDown(mHeli);
    ASSERT_NE(action, nullptr);
    // State 8 comes before the person is on the rope, so the removal leaves an action that has a
    // helicopter made ready and nobody to let down. It has to finish and give the orders back.
    RunTo(*action, 8, *mRope);
    ASSERT_EQ(action->mState, 8);
    mScene->RemoveActor(person);
    EXPECT_EQ(RunWhile(*action, 400, [this] { Rope2Arrives(*mRope); }), kActionDone);
    EXPECT_EQ(mRope->mRope2PersonAId, -1);
    EXPECT_TRUE(mHeli->IsCommandable());
}

TEST_F(LetDownOnRopeTest, AnAbortWithThePersonSeatedOrOnTheRopeSetsHimDownBelow)
{
    // Stage 8 has the person still seated, stage 9 has him on the rope; both must end with him on
    // the ground.
    for (int32_t stage : {8, 9})
    {
        SCOPED_TRACE(stage);
        RescuePerson* person = Transported(mHeli);
        EActionLetDownOnRope* action = LetDown(mHeli);
        ASSERT_NE(action, nullptr);
        RunTo(*action, stage, *mRope);
        ASSERT_EQ(action->mState, stage);
        // RunTo calls Rope2Arrives after its running updates, so the rope is moved away after
        // RunTo and not before, or the arrival would have the last word.
        Rope2Away(*mRope);
        action->SetStarted();
        mHeli->GetActionList().AbortAll(true);
        mHeli->GetActionList().Clear();
        // The count has to be exactly 0 whichever stage was cut off: the abort may neither leave
        // him airborne nor take off one too many.
        EXPECT_EQ(person->mAirborneCount, 0);
        EXPECT_FLOAT_EQ(person->GetPosition().z, 0.0f);
        EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementCustom);
        EXPECT_TRUE(person->mCommandable);
        EXPECT_EQ(mRope->mRope2PersonAId, -1);
        EXPECT_FALSE(mRope->mRope2Active);
        EXPECT_TRUE(mHeli->IsCommandable());
    }
}

TEST_F(LetDownOnRopeTest, TheRecordRoundTripsAndRestartsTheWinch)
{
    EActionLetDownOnRope* action = LetDown(mHeli, 10.0f, 20.0f);
    ASSERT_NE(action, nullptr);
    action->mState = 9;
    action->mTimer = 1.25f;
    action->mSoundHandle = 13;
    action->mByStretcher = false;
    // No person is made in this test, yet 42 comes back unchanged. This record keeps the bare
    // number, unlike the engineer's, which writes an unknown person as -1.
    action->mPerson = 42;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLetDownOnRope loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), mHeli);
    EXPECT_EQ(loaded.mState, 9);
    EXPECT_FLOAT_EQ(loaded.mTimer, 1.25f);
    EXPECT_FLOAT_EQ(loaded.mPoint.y, 20.0f);
    EXPECT_FALSE(loaded.mByStretcher);
    EXPECT_EQ(loaded.mPerson, 42);
    EXPECT_NE(loaded.mSoundHandle, 0);
    // The saved handle 13 means nothing after loading, so it must be replaced and not copied.
    EXPECT_NE(loaded.mSoundHandle, 13);
    EActionLetDownOnRope cut;
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    EXPECT_EQ(cut.mPerson, -1);
    // A failed read must not have started the winch, as nothing would own the sound.
    EXPECT_EQ(cut.mSoundHandle, 0);
}

} // namespace
