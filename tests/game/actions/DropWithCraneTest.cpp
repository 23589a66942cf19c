// The recovery crane's drop driven frame by frame over the crane of the
// crane tests: the load set down at the point, the one update of pause,
// folding and rest, the set-down scored only on a hosting machine, the
// refusals, and the saved record.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/CraneTest.h"
#include "game/actions/EActionDropWithCrane.h"
#include "game/actions/EActionPush.h"
#include "game/controller/EPlayerInfo.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// Drives the crane's drop action by hand: each test sets up a truck with its crane installed,
// pushes the action onto the truck's list and calls its Update directly instead of going through
// the list. HangLoad brings the crane to the state a finished lift leaves, and Run then alternates
// placing the crane's parts with one action step, recording the states passed. Because the list
// never sees the results, a finished or failed action stays in it until a test clears it.
class DropWithCraneTest : public cranetest::CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        mTruck = AddTruck(Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        mTruck->SetOwner(1);
        mCrane = &Crane(mTruck);
        mCrane->mInstalled = 1;
    }
    // A load hanging at the hook, lifted as the lift leaves it.
    EObject* HangLoad()
    {
        // The load starts at y = 250, on the opposite side from the drop point at y = -300 used
        // below, so a drop has to swing the crane across.
        EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
        // AimAt, LowerHookTo and LiftStep each advance one step and return true on arrival. The
        // parts are placed again after every unfinished step, and the cap of 2000 ends the loop if
        // the crane never arrives.
        for (int32_t k = 0; k < 2000 && !mCrane->AimAt(load, false); ++k)
            mCrane->PlaceParts();
        Vector top;
        mCrane->GetTargetHeight(1, load, top);
        for (int32_t k = 0; k < 2000 && !mCrane->LowerHookTo(top.z); ++k)
            mCrane->PlaceParts();
        mCrane->SetLoad(load);
        Vector lift;
        // Asked only after SetLoad, so the lift height is taken with the load already on the hook.
        mCrane->GetTargetHeight(2, load, lift);
        for (int32_t k = 0; k < 2000 && !mCrane->LiftStep(lift.z); ++k)
            mCrane->PlaceParts();
        return load;
    }
    // Steps the action until it answers something other than running, or the frames run out, which
    // returns kActionRunning. States are noted after Update and repeats in a row are merged, so
    // updates leaving 1, 1, 2 give {1, 2}. The note comes before the result check, so the final
    // state is included.
    int32_t Run(EActionDropWithCrane& action, int32_t frames, std::vector<int32_t>* states = nullptr)
    {
        for (int32_t k = 0; k < frames; ++k)
        {
            mCrane->PlaceParts();
            const int32_t result = action.Update();
            if (states != nullptr && (states->empty() || states->back() != action.mState))
                states->push_back(action.mState);
            if (result != kActionRunning)
                return result;
        }
        return kActionRunning;
    }

    EVehicle* mTruck = nullptr;
    EVFCrane* mCrane = nullptr;
};

TEST_F(DropWithCraneTest, TheLoadIsSetDownAtThePointAndTheCraneFoldsToRest)
{
    EObject* load = HangLoad();
    ASSERT_EQ(mCrane->GetLoad(), load);
    EActionDropWithCrane* action = mTruck->PushAction<EActionDropWithCrane>(0, 300.0f, -300.0f, 0.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->IsInterruptible());
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 300.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(1), -300.0f);
    std::vector<int32_t> states;
    EXPECT_EQ(Run(*action, 10000, &states), kActionDone);
    // The first update already leaves state 0, so the record begins at 1.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5}), states);
    EXPECT_EQ(mCrane->GetLoad(), nullptr);
    // The target is y = -300; the bound accepts a load that lands up to 100 short of it.
    EXPECT_LT(load->GetPosition().y, -200.0f);
    EXPECT_TRUE(mCrane->IsReadyToDrive());
}

TEST_F(DropWithCraneTest, TheSetDownScoresOnlyOnAHostingMachine)
{
    constexpr int32_t kSinglePlayer = 0;
    constexpr int32_t kHost = 3;
    for (int32_t type : {kSinglePlayer, kHost})
    {
        SCOPED_TRACE(type);
        QOR::Game* game = QOR::Game::GetInstance();
        game->SetGameType(type);
        game->SetFreeplay(true);
        // The game outlives each pass, so the score is compared as a difference. Slot 1 is the
        // owner SetUp gave the truck.
        const int32_t before = game->GetPlayerSlot(1)->GetCounter(EActionDropWithCrane::kSetDownScore);
        EObject* load = HangLoad();
        EActionDropWithCrane* action = mTruck->PushAction<EActionDropWithCrane>(0, 300.0f, -300.0f, 0.0f);
        ASSERT_NE(action, nullptr);
        std::vector<int32_t> states;
        ASSERT_EQ(Run(*action, 10000, &states), kActionDone);
        ASSERT_EQ(states.back(), 5);
        EXPECT_EQ(game->GetPlayerSlot(1)->GetCounter(EActionDropWithCrane::kSetDownScore) - before,
                  type == kHost ? 1 : 0);
        mTruck->GetActionList().Clear();
        // the landing place is free again for the next load
        mWorld.Remove(load);
        mScene->RemoveActor(load);
    }
}

TEST_F(DropWithCraneTest, NoLoadOrAPointOutOfReachFails)
{
    EActionDropWithCrane* empty = mTruck->PushAction<EActionDropWithCrane>(0, 300.0f, -300.0f, 0.0f);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Update(), kActionFailed);
    mTruck->GetActionList().Clear();
    HangLoad();
    EActionDropWithCrane* far = mTruck->PushAction<EActionDropWithCrane>(0, 5000.0f, 0.0f, 0.0f);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Update(), kActionFailed);
}

TEST_F(DropWithCraneTest, TheRecordRoundTrips)
{
    EActionDropWithCrane* action = mTruck->PushAction<EActionDropWithCrane>(0, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(action, nullptr);
    // A value other than the initial 0, so the loaded record can be told from a fresh action.
    action->mState = 4;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionDropWithCrane loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), mTruck);
    EXPECT_EQ(loaded.mState, 4);
    EXPECT_FLOAT_EQ(loaded.mDropPoint.y, 2.0f);
    EXPECT_FLOAT_EQ(loaded.mDropPoint.z, 3.0f);
    EActionDropWithCrane cut;
    // One missing byte at the end is enough for a refusal, and the saved state 4 must not reach
    // the action.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    EXPECT_EQ(cut.mState, 0);
}

} // namespace
