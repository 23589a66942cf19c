// The recovery crane's lift driven frame by frame over the crane of the
// crane tests: the supports first, the hoist to 75 above the load, the buoy
// beside a load deleted with the rise to 220 above the crane and the
// splash, a buoy over nothing, the mid-air drop requested through the info
// record, the refusals, and the saved record.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/CraneTest.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/missions/EMission.h"
#include "ge_baselib/EMemoryArchive.h"

#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using kit::Vector;

// Keeps the ids the mission callbacks report, in call order and with repeats, so comparing the
// whole vector shows both which load was reported and how often.
class CraneMission : public EMission
{
public:
    void OnDebrisTouched(EGenericObject* object) override { touched.push_back(object->GetId()); }
    void OnDebrisAttached(EGenericObject* object) override { attached.push_back(object->GetId()); }
    std::vector<int32_t> touched;
    std::vector<int32_t> attached;
};

// Each test starts with a fresh mission and a crane truck at the origin whose supports are not yet
// installed. A test that wants to get past state 0 without running an install action sets
// mInstalled to 1 itself.
class LiftWithCraneTest : public cranetest::CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        mMission = new CraneMission();
        QOR::Game::GetInstance()->SetMission(mMission);
        mTruck = AddTruck(Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        mCrane = &Crane(mTruck);
    }

    // Pushes the lift on the truck in mode 0. The tests then call Update on the returned action
    // directly, so the action list neither steps it nor removes it when it is done or has failed.
    EActionLiftWithCrane* Lift(EGenericObject* target)
    {
        return mTruck->PushAction<EActionLiftWithCrane>(0, target);
    }
    // Frames of the parts placed, then one update, while the action runs
    // and its state stays below the limit; the last result.
    int32_t Run(EActionLiftWithCrane& action, int32_t frames, int32_t untilState = 100)
    {
        // The parts are placed before each update so that the action works on the crane's current
        // pose. Running out of frames also returns kActionRunning, the same value as reaching
        // untilState, so callers that pass a limit check mState afterwards. The default of 100
        // lies above the states these tests look at, which leaves only the result or the frame
        // count to end the loop.
        for (int32_t k = 0; k < frames; ++k)
        {
            mCrane->PlaceParts();
            const int32_t result = action.Update();
            if (result != kActionRunning || action.mState >= untilState)
                return result;
        }
        return kActionRunning;
    }
    // A buoy (an object named "fgrr_signal") at the position.
    EObject* AddBuoy(const Vector& at)
    {
        EObject* buoy = AddLoad(at, 20.0f, 20.0f, 20.0f, false);
        buoy->SetName(BLWString(u"fgrr_signal"));
        return buoy;
    }

    CraneMission* mMission = nullptr;
    EVehicle* mTruck = nullptr;
    EVFCrane* mCrane = nullptr;
};

TEST_F(LiftWithCraneTest, TheSetUpNeedsATargetAndTheLiftHoldsOn)
{
    EXPECT_EQ(Lift(nullptr), nullptr);
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    EXPECT_EQ(action->mState, 0);
    EXPECT_EQ(action->mSignal, -1);
    // a push that would replace the lift is refused
    EXPECT_EQ(mTruck->PushAction<EActionDeleteOwner>(4), nullptr);
}

TEST_F(LiftWithCraneTest, ACraneWithoutItsSupportsPutsTheInstallBeforeTheLift)
{
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(mCrane->mInstalled, 0);
    // With the supports missing, the first update does no lifting. It puts an EActionInstall at
    // index 0, moves the lift to index 1 and leaves the lift in state 0 to ask again later.
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 0);
    ASSERT_EQ(mTruck->GetActionCount(), 2);
    EXPECT_STREQ(mTruck->GetActionList().GetAt(0)->GetClassName(), "EActionInstall");
    EXPECT_EQ(mTruck->GetActionList().GetAt(1), action);
    // The flag stands in for a finished install. The install action is still at the head of the
    // list, but the lift is updated directly and therefore moves on to state 1.
    mCrane->mInstalled = 1;
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 1);
}

TEST_F(LiftWithCraneTest, ALoadWithoutABuoyRises75AboveItsTopWithoutASplash)
{
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    mCrane->mInstalled = 1;
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(Run(*action, 3000), kActionDone);
    EXPECT_EQ(mCrane->GetLoad(), load);
    EXPECT_FALSE(action->mSignalFound);
    EXPECT_FALSE(action->mSplashStarted);
    // The load stands at z 0 and its top is at 100, so the target for the top is 100 + 75 = 175.
    EXPECT_FLOAT_EQ(action->mRaiseTarget.z, 175.0f);
    // The target is for the top of the load and not its position, hence the 100 added before
    // comparing. The 0.01 allows for rounding in the last hoisting step.
    EXPECT_GE(load->GetPosition().z + 100.0f, 175.0f - 0.01f);
    // The comparison with a one-element vector also fails if the mission is told about the same
    // load twice.
    EXPECT_EQ(mMission->touched, std::vector<int32_t>{load->GetId()});
}

TEST_F(LiftWithCraneTest, ABuoyBesideTheLoadIsDeletedAndTheLoadRisesAboveTheCraneWithASplash)
{
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    EObject* buoy = AddBuoy(Vector(300.0f, 400.0f, 0.0f));
    mCrane->mInstalled = 1;
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    // Stops as soon as state 3 is reached, before the rise is over, so that the splash can be
    // tried by hand below.
    EXPECT_EQ(Run(*action, 3000, 3), kActionRunning);
    ASSERT_EQ(action->mState, 3);
    EXPECT_TRUE(action->mSignalFound);
    // The buoy's id is dropped once the buoy has been dealt with, while mSignalFound stays true.
    // The flag and not the id tells a lift with a buoy from one without.
    EXPECT_EQ(action->mSignal, -1);
    // With a buoy the height is measured from the crane and not from the load: the truck is at z
    // 0, so the target is 220, against 175 for the same load without one.
    EXPECT_FLOAT_EQ(action->mRaiseTarget.z, mTruck->GetPosition().z + 220.0f);
    // The buoy is not destroyed inside the update. It gets a delete action of its own, which is
    // why it can still be read here.
    ASSERT_EQ(buoy->GetActionCount(), 1);
    EXPECT_STREQ(buoy->GetActionList().GetHead()->GetClassName(), "EActionDeleteOwner");
    // the water surface lies at 0 here: the first rising step splashes
    action->mWaterLevel = load->GetPosition().z + 40.0f;
    mCrane->PlaceParts();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_FALSE(action->mSplashStarted);
    // The level is set again from the load's present position, since the load may have moved in
    // the step before. A surface 40 above the position gives no splash in one step, a surface 30
    // above it does.
    action->mWaterLevel = load->GetPosition().z + 30.0f;
    mCrane->PlaceParts();
    action->Update();
    EXPECT_TRUE(action->mSplashStarted);
}

TEST_F(LiftWithCraneTest, ABuoyOverNothingFailsTheNextUpdate)
{
    EObject* buoy = AddBuoy(Vector(300.0f, 250.0f, 0.0f));
    // AddBuoy passes false as its last argument to AddLoad, and this test enters the buoy in the
    // world itself. The extents of 10 are half of the 20 it was made with.
    mWorld.Add(buoy, Vector(10.0f, 10.0f, 10.0f));
    mCrane->mInstalled = 1;
    EActionLiftWithCrane* action = Lift(buoy);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    // A target that turns out to be a buoy is moved from mTarget to mSignal, and the lift then
    // looks for a load there. Nothing is found, so mTarget is -1 and the failure comes one update
    // later.
    EXPECT_EQ(action->mSignal, buoy->GetId());
    EXPECT_EQ(action->mTarget, -1);
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(LiftWithCraneTest, ADropRequestThroughTheInfoRecordLetsTheLoadGoInMidAir)
{
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    mCrane->mInstalled = 1;
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(Run(*action, 3000, 3), kActionRunning);
    ASSERT_EQ(action->mState, 3);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), load->GetId());
    // Slot 1 hands out a pointer into the running action, so writing through it is enough to make
    // the request. The next update acts on it.
    int32_t* request = info.GetIntRef(1);
    ASSERT_NE(request, nullptr);
    *request = 1;
    mCrane->PlaceParts();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->mState, 4);
    // Letting go clears both sides, the action's target and the crane's load. The update after
    // that has nothing left to lift and reports failure, not success.
    EXPECT_EQ(action->mTarget, -1);
    EXPECT_EQ(mCrane->GetLoad(), nullptr);
    ASSERT_EQ(load->GetActionCount(), 1);
    EXPECT_STREQ(load->GetActionList().GetHead()->GetClassName(), "EActionTag");
    EXPECT_EQ(load->GetActionList().GetHead()->GetName(), BLString("fgrr_debris_touched"));
    EXPECT_EQ(action->Update(), kActionFailed);
}

TEST_F(LiftWithCraneTest, TheRefusalsFailTheLift)
{
    struct Case
    {
        const char* what;
        std::function<void(EObject& load, EObject& other)> set;
    };
    const Case cases[] = {
        {"the crane holds a load already", [this](EObject&, EObject& other) { mCrane->SetLoad(&other); }},
        {"the load lies out of reach", [](EObject& load, EObject&) { load.SetPosition(Vector(3000, 0, 0)); }},
        {"the load is held by another carrier", [](EObject& load, EObject&) { load.SetFlags(0x80000000u); }},
        {"the load is excluded", [](EObject& load, EObject&) { load.SetFlags(0x40000000u); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
        EObject* other = AddLoad(Vector(-300.0f, 250.0f, 0.0f), 50.0f, 50.0f, 50.0f, false);
        mCrane->mInstalled = 1;
        EActionLiftWithCrane* action = Lift(load);
        ASSERT_NE(action, nullptr);
        // The obstacle is set up only after the push, because the push has to succeed. The refusal
        // must come from an update.
        c.set(*load, *other);
        EXPECT_EQ(Run(*action, 3000), kActionFailed);
        // The first case leaves a load on the crane and each case leaves its failed lift in the
        // list. Both are removed, or the next case could fail for the wrong reason.
        mCrane->SetLoad(nullptr);
        mTruck->GetActionList().Clear();
    }
}

TEST_F(LiftWithCraneTest, TheRecordRoundTripsWithoutTheSplash)
{
    EObject* load = AddLoad(Vector(300.0f, 250.0f, 0.0f));
    EActionLiftWithCrane* action = Lift(load);
    ASSERT_NE(action, nullptr);
    action->mState = 3;
    action->mSignal = 77;
    action->mSignalFound = true;
    // The flag is saved but the effect is not: the loaded action knows that the splash has
    // started, yet its mSplashEffect is null.
    action->mSplashStarted = true;
    action->mWaterLevel = -12.5f;
    action->mRaiseTarget = Vector(1.0f, 2.0f, 520.0f, 1.0f);
    action->mDropRequest = 1;
    EMemoryArchive written;
    ASSERT_TRUE(action->SerializeTo(&written));
    EActionLiftWithCrane loaded;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), mTruck);
    EXPECT_EQ(loaded.mTarget, load->GetId());
    EXPECT_EQ(loaded.mState, 3);
    EXPECT_EQ(loaded.mSignal, 77);
    EXPECT_TRUE(loaded.mSignalFound);
    EXPECT_TRUE(loaded.mSplashStarted);
    EXPECT_FLOAT_EQ(loaded.mWaterLevel, -12.5f);
    EXPECT_FLOAT_EQ(loaded.mRaiseTarget.z, 520.0f);
    EXPECT_EQ(loaded.mDropRequest, 1);
    EXPECT_EQ(loaded.mSplashEffect, nullptr);
    EActionLiftWithCrane cut;
    // One byte short is enough to refuse the record. The fields checked below are 0 although the
    // drop request was written as 1, so a refused record leaves no half-read values in them.
    EXPECT_FALSE(cut.SerializeFrom(Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
    EXPECT_EQ(cut.mTarget, 0);
    EXPECT_EQ(cut.mDropRequest, 0);
}

} // namespace
