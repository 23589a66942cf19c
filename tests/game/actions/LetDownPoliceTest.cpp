// Letting the special-unit police down their helicopter's rope: one by one
// until nobody is aboard, everybody but the last walking 40 away from the
// rope, an abort that sets a hanging passenger down, and the saved record.

#include "RescueActionsFixture.h"
#include "game/actions/EActionLetDownPolice.h"

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Uses a helicopter of type 301 with a whole squad aboard. One action serves the passengers one
// after another, so mPerson changes while it runs and the tests watch that field as well as
// mState. Update is called by hand and Rope2Arrives follows it, as the rope does not move by
// itself here.
class LetDownPoliceTest : public rescuetest::RescueTest
{
protected:
    void SetUp() override
    {
        RescueTest::SetUp();
        mHeli = AddTwin(301, Vector(0.0f, 0.0f, 300.0f));
        ASSERT_NE(mHeli, nullptr);
        mRope = &Police(mHeli);
    }
    // Seats a passenger on both sides of the link; the order of the calls is the order in which
    // the squad is expected to go down.
    RescuePerson* Seated()
    {
        RescuePerson* person = MakePerson(mHeli->GetPosition(), {"Arrest"});
        EXPECT_TRUE(mHeli->AddPassenger(person));
        person->SetContainer(mHeli);
        return person;
    }
    // The state is compared before the update, so the action stops on entering it, with the rope
    // already reported as arrived.
    void RunTo(EActionLetDownPolice& action, int32_t state, int32_t limit = 400)
    {
        for (int32_t n = 0; n < limit && action.mState != state; ++n)
        {
            if (action.Update() != kActionRunning)
                break;
            Rope2Arrives(*mRope);
        }
    }

    EVehicle* mHeli = nullptr;
    EVFPoliceHelicopter* mRope = nullptr;
};

TEST_F(LetDownPoliceTest, EveryPassengerGoesDownInTurnAndAllButTheLastMakeRoom)
{
    std::vector<RescuePerson*> squad = {Seated(), Seated(), Seated()};
    // Refuses a place below radius 200. The search asks with 50, is refused, asks with 200 and
    // succeeds, so 500 is not reached. Three passengers give three questions for either radius.
    mFreeSpot = [](Vector&, float radius) { return radius >= 200.0f; };
    EActionLetDownPolice* action = mHeli->PushAction<EActionLetDownPolice>(0);
    ASSERT_NE(action, nullptr);
    std::vector<int32_t> order;
    int32_t result = kActionRunning;
    for (int32_t n = 0; n < 1000 && result == kActionRunning; ++n)
    {
        // Read before the update, because a passenger is noted when mPerson changes to somebody;
        // changes to -1 between two passengers are skipped.
        const int32_t before = action->mPerson;
        result = action->Update();
        if (action->mPerson != before && action->mPerson != -1)
            order.push_back(action->mPerson);
        Rope2Arrives(*mRope);
    }
    EXPECT_EQ(result, kActionDone);
    ASSERT_EQ(order.size(), 3u);
    for (size_t k = 0; k < squad.size(); ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(order[k], squad[k]->GetId());
        EXPECT_TRUE(squad[k]->Played("roping"));
        EXPECT_TRUE(squad[k]->mCommandable);
        EXPECT_EQ(squad[k]->mAirborneCount, 0);
        EXPECT_EQ(squad[k]->GetContainer(), nullptr);
        // a walk to make room for everybody but the last
        EXPECT_EQ(squad[k]->GetActionCount() > 0, k + 1 < squad.size());
    }
    // the free place was found at the second radius
    EXPECT_EQ(std::count(mFreeRadii.begin(), mFreeRadii.end(), 50.0f), 3);
    EXPECT_EQ(std::count(mFreeRadii.begin(), mFreeRadii.end(), 200.0f), 3);
    EXPECT_EQ(std::count(mFreeRadii.begin(), mFreeRadii.end(), 500.0f), 0);
    EXPECT_TRUE(mHeli->IsCommandable());
    EXPECT_EQ(action->mSoundHandle, 0);
}

TEST_F(LetDownPoliceTest, AnAbortSetsAHangingPassengerDown)
{
    // Both stages already count the passenger as airborne, so the abort has to take that back in
    // either.
    for (int32_t stage : {2, 3})
    {
        SCOPED_TRACE(stage);
        RescuePerson* person = Seated();
        EActionLetDownPolice* action = mHeli->PushAction<EActionLetDownPolice>(0);
        ASSERT_NE(action, nullptr);
        RunTo(*action, stage);
        ASSERT_EQ(action->mState, stage);
        EXPECT_EQ(person->mAirborneCount, 1);
        // Undoes the arrival that RunTo reported last, so that the abort meets a rope that is not
        // at its end.
        Rope2Away(*mRope);
        action->SetStarted();
        mHeli->GetActionList().AbortAll(true);
        mHeli->GetActionList().Clear();
        EXPECT_TRUE(person->mCommandable);
        EXPECT_EQ(person->mAirborneCount, 0);
        EXPECT_FLOAT_EQ(person->GetPosition().z, 0.0f);
        EXPECT_FALSE(mRope->mRope2Active);
        EXPECT_TRUE(mHeli->IsCommandable());
    }
}

TEST_F(LetDownPoliceTest, TheRecordRoundTrips)
{
    RescuePerson* person = Seated();
    EActionLetDownPolice* action = mHeli->PushAction<EActionLetDownPolice>(0);
    ASSERT_NE(action, nullptr);
    // This action starts in state 0, so the 3 set next can reach the loaded object through the
    // record alone.
    EXPECT_EQ(action->mState, 0);
    action->mState = 3;
    action->mTimer = 2.5f;
    action->mPerson = person->GetId();
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLetDownPolice loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), mHeli);
    EXPECT_EQ(loaded.mState, 3);
    EXPECT_FLOAT_EQ(loaded.mTimer, 2.5f);
    EXPECT_EQ(loaded.mPerson, person->GetId());
    // no winch was playing: none starts
    EXPECT_EQ(loaded.mSoundHandle, 0);
    EActionLetDownPolice cut;
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    // The passenger was in the record, but a failed read leaves the object with none.
    EXPECT_EQ(cut.mPerson, -1);
}

} // namespace
