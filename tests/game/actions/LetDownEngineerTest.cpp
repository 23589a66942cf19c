// Letting an engineer down the technical rescue helicopter's rope: the
// door stays open while no engineer is aboard, the engineer stands on the
// ground taking orders at the end, a vanished engineer leaves the rope
// empty, an abort sets a hanging engineer down, and the saved record.

#include "RescueActionsFixture.h"
#include "game/actions/EActionLetDownEngineer.h"

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;
using rescuetest::RescuePerson;

// Holds one helicopter of type 102 hovering at height 300, with mRope as its rope side. The tests
// push the action onto the helicopter's list but call Update on it themselves, and between updates
// Rope2Arrives moves the rope on, so the steps can be followed by mState without running the game.
class LetDownEngineerTest : public rescuetest::RescueTest
{
protected:
    void SetUp() override
    {
        RescueTest::SetUp();
        mHeli = AddTwin(102, Vector(0.0f, 0.0f, 300.0f));
        // A fatal failure here ends SetUp and gtest skips the test body, so Rescue is not asked
        // about a null helicopter.
        ASSERT_NE(mHeli, nullptr);
        mRope = &Rescue(mHeli);
    }
    // Enters the link on both sides, the helicopter's passengers and the person's container. The
    // commands decide who counts as an engineer: "Repair" gets picked, "Extinguish" does not.
    // EXPECT is used because ASSERT needs a function that returns void.
    RescuePerson* Seated(std::initializer_list<const char*> commands)
    {
        RescuePerson* person = MakePerson(mHeli->GetPosition(), commands);
        EXPECT_TRUE(mHeli->AddPassenger(person));
        person->SetContainer(mHeli);
        return person;
    }
    // Stops as soon as the state is entered, before an update made in that state. It also stops
    // silently at the limit or when the action ends, so callers check mState afterwards.
    void RunTo(EActionLetDownEngineer& action, int32_t state, int32_t limit = 400)
    {
        for (int32_t n = 0; n < limit && action.mState != state; ++n)
        {
            if (action.Update() != kActionRunning)
                break;
            Rope2Arrives(*mRope);
        }
    }

    EVehicle* mHeli = nullptr;
    EVFRescueHelicopter* mRope = nullptr;
};

TEST_F(LetDownEngineerTest, WithoutAnEngineerTheDoorStaysOpenUntilOneBoards)
{
    Seated({"Extinguish"});
    EActionLetDownEngineer* action = mHeli->PushAction<EActionLetDownEngineer>(0);
    ASSERT_NE(action, nullptr);
    // Somebody is aboard but nobody can repair, so after 200 updates the action is still waiting
    // in state 2 and the helicopter takes no orders.
    for (int32_t n = 0; n < 200; ++n)
        ASSERT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 2);
    EXPECT_FALSE(mHeli->IsCommandable());

    RescuePerson* engineer = Seated({"Repair"});
    // A single update leaves the wait: the engineer is chosen, loses his orders and counts as
    // airborne once.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 3);
    EXPECT_EQ(action->mPerson, engineer->GetId());
    EXPECT_FALSE(engineer->mCommandable);
    EXPECT_EQ(engineer->mAirborneCount, 1);
    EXPECT_EQ(RunWhile(*action, 400, [this] { Rope2Arrives(*mRope); }), kActionDone);
    EXPECT_TRUE(engineer->Played("engineer_roping"));
    EXPECT_TRUE(engineer->mCommandable);
    EXPECT_EQ(engineer->mAirborneCount, 0);
    EXPECT_EQ(engineer->GetContainer(), nullptr);
    EXPECT_EQ(engineer->GetPlacement(), EGenericObject::kPlacementCustom);
    EXPECT_TRUE(mHeli->IsCommandable());
    EXPECT_FALSE(mRope->mRope2Active);
    EXPECT_EQ(action->mSoundHandle, 0);
}

TEST_F(LetDownEngineerTest, AVanishedEngineerLeavesTheRopeEmpty)
{
    RescuePerson* engineer = Seated({"Repair"});
    EActionLetDownEngineer* action = mHeli->PushAction<EActionLetDownEngineer>(0);
    ASSERT_NE(action, nullptr);
    RunTo(*action, 4);
    ASSERT_EQ(action->mState, 4);
    // The action knows the engineer by identifier, so from here on it looks for somebody who is
    // gone. That ends in kActionDone, not in a failure.
    mScene->RemoveActor(engineer);
    EXPECT_EQ(RunWhile(*action, 400, [this] { Rope2Arrives(*mRope); }), kActionDone);
    EXPECT_EQ(mRope->mRope2PersonAId, -1);
    EXPECT_TRUE(mHeli->IsCommandable());
}

TEST_F(LetDownEngineerTest, AnAbortSetsTheEngineerDownAndGivesTheOrdersBack)
{
    // The three rounds share one helicopter, so a later round also starts from what the abort
    // before it left behind.
    for (int32_t stage : {3, 4, 5})
    {
        SCOPED_TRACE(stage);
        RescuePerson* engineer = Seated({"Repair"});
        EActionLetDownEngineer* action = mHeli->PushAction<EActionLetDownEngineer>(0);
        ASSERT_NE(action, nullptr);
        RunTo(*action, stage);
        ASSERT_EQ(action->mState, stage);
        // The updates were called straight on the action and not through the list, so it is marked
        // as started by hand before the list aborts it.
        action->SetStarted();
        mHeli->GetActionList().AbortAll(true);
        mHeli->GetActionList().Clear();
        EXPECT_TRUE(engineer->mCommandable);
        EXPECT_EQ(engineer->mAirborneCount, 0);
        EXPECT_FLOAT_EQ(engineer->GetPosition().z, 0.0f);
        EXPECT_EQ(mRope->mRope2PersonAId, -1);
        EXPECT_FALSE(mRope->mRope2Active);
        EXPECT_TRUE(mHeli->IsCommandable());
    }
}

TEST_F(LetDownEngineerTest, TheRecordRoundTripsWithThePersonByIdentifier)
{
    RescuePerson* engineer = Seated({"Repair"});
    EActionLetDownEngineer* action = mHeli->PushAction<EActionLetDownEngineer>(0);
    ASSERT_NE(action, nullptr);
    action->mState = 4;
    action->mTimer = 0.5f;
    action->mPerson = engineer->GetId();
    action->mSoundHandle = 21;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLetDownEngineer loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.mState, 4);
    EXPECT_FLOAT_EQ(loaded.mTimer, 0.5f);
    EXPECT_EQ(loaded.mPerson, engineer->GetId());
    // The old handle 21 belongs to no sound started here; loading has to come up with a playing
    // one.
    EXPECT_NE(loaded.mSoundHandle, 0);
    // a person the scene no longer knows is written and read as none
    mScene->RemoveActor(engineer);
    EMemoryArchive again;
    ASSERT_TRUE(action->SerializeTo(&again));
    EActionLetDownEngineer gone;
    ASSERT_TRUE(gone.SerializeFrom(Readable(again).get()));
    EXPECT_EQ(gone.mPerson, -1);
    EActionLetDownEngineer cut;
    // One short of the full size is enough to fail, and the state 4 from the record must not show
    // in the object.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    EXPECT_EQ(cut.mState, 1);
}

} // namespace
