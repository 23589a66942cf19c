// The recovery crane's step operations and queries, driven frame by frame
// as the lifting and dropping actions drive them: each frame the parts are
// placed (what the crane's update does), then one step runs.

#include "CraneTest.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cmath>

using cranetest::CraneTest;

namespace
{

constexpr float kDegrees = 57.29578f;
// The base part of a truck at the origin facing +x.
const kit::Vector kBase(-150.0f, 0.0f, 300.0f);

kit::Vector FromBase(float headingDegrees, float distance, float z)
{
    const float h = headingDegrees / kDegrees;
    return kit::Vector(kBase.x + distance * std::cos(h), kBase.y + distance * std::sin(h), z);
}

class CraneStepTest : public CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        mTruck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        mCrane = &Crane(mTruck);
    }

    // One frame: the parts placed, then the step; true once it answers
    // true within the frames.
    template <typename Step>
    bool Run(Step step, int32_t frames, int32_t* used = nullptr)
    {
        for (int32_t k = 1; k <= frames; ++k)
        {
            mCrane->PlaceParts();
            if (step())
            {
                if (used != nullptr)
                    *used = k;
                mCrane->PlaceParts();
                return true;
            }
        }
        return false;
    }

    EVehicle* mTruck = nullptr;
    EVFCrane* mCrane = nullptr;
};

} // namespace

// ---- Turning, aiming, the hook ----

TEST_F(CraneStepTest, TurningMovesAtMostADegreeACall)
{
    EXPECT_TRUE(mCrane->TurnTowards(FromBase(0.5f, 1000.0f, 300.0f)));
    EXPECT_NEAR(mCrane->mYaw, 0.5f, 0.001f);
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->TurnTowards(FromBase(30.5f, 1000.0f, 300.0f)));
    EXPECT_NEAR(mCrane->mYaw, 1.5f, 0.001f);
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->TurnTowards(FromBase(-60.0f, 1000.0f, 300.0f)));
    EXPECT_NEAR(mCrane->mYaw, 0.5f, 0.001f);
}

TEST_F(CraneStepTest, AimingExtendsOnlyInACallWhoseTurnFinished)
{
    EObject* load = AddLoad(FromBase(60.0f, 500.0f, 0.0f));
    float lastYaw = mCrane->mYaw;
    bool extended = false;
    int32_t frames = 0;
    ASSERT_TRUE(Run(
        [&]
        {
            const bool done = mCrane->AimAt(load, false);
            const bool turning = std::fabs(mCrane->mYaw - lastYaw) >= 1.0f;
            lastYaw = mCrane->mYaw;
            if (turning)
            {
                EXPECT_FLOAT_EQ(mCrane->mExtension, 0.0f);
            }
            extended = extended || mCrane->mExtension > 0.0f;
            EXPECT_EQ(mCrane->mBusy, done ? 0 : 1);
            return done;
        },
        1000, &frames));
    EXPECT_TRUE(extended);
    EXPECT_GT(frames, 60);
    // a point below the base leaves the boom level; the telescope reaches
    // the point 100 above the object's top
    EXPECT_FLOAT_EQ(mCrane->mPitch, 0.0f);
    const float need =
        (kit::Vector(load->GetPosition().x, load->GetPosition().y, 200.0f) - kBase).Length() - 400.0f;
    EXPECT_NEAR(mCrane->mExtension, need, 0.01f);
    EXPECT_NEAR(mCrane->GetCurrentHeading(), 60.0f, 1.0f);
    EXPECT_EQ(mCrane->mBlocked, 0);
}

TEST_F(CraneStepTest, AimingAboveTheBaseRaisesTheBoom)
{
    // 400 high: the boom looks at 130 above the aim point 100 over its top
    EObject* tower = AddLoad(FromBase(-30.0f, 500.0f, 0.0f), 100.0f, 100.0f, 400.0f);
    ASSERT_TRUE(Run([&] { return mCrane->AimAt(tower, false); }, 1000));
    const float elevation = -std::atan2(530.0f - 300.0f, 500.0f) * kDegrees;
    EXPECT_NEAR(mCrane->mPitch, elevation, 1.0f);
    EXPECT_NEAR(mCrane->GetCurrentHeading(), 330.0f, 1.0f);
    // the high aim stands 220 above the vehicle, below the base: the boom
    // stays where it is
    const float pitch = mCrane->mPitch;
    ASSERT_TRUE(Run([&] { return mCrane->AimAt(tower, true); }, 1000));
    EXPECT_FLOAT_EQ(mCrane->mPitch, pitch);
}

TEST_F(CraneStepTest, TheHookLowersFourACallAndIsBlockedAboveItsRestPoint)
{
    // the rope is in and the object stands higher than the hook
    const float hook = mCrane->GetHook()->GetPosition().z;
    EXPECT_FLOAT_EQ(hook, 330.0f);
    EXPECT_TRUE(mCrane->LowerHookTo(hook + 10.0f));
    EXPECT_EQ(mCrane->mBlocked, 1);
    EXPECT_FLOAT_EQ(mCrane->mRope, 0.0f);

    EXPECT_FALSE(mCrane->LowerHookTo(100.0f));
    EXPECT_EQ(mCrane->mBlocked, 0);
    EXPECT_EQ(mCrane->mBusy, 1);
    EXPECT_FLOAT_EQ(mCrane->mRope, -4.0f);
    int32_t frames = 0;
    float rope = mCrane->mRope;
    ASSERT_TRUE(Run(
        [&]
        {
            const bool done = mCrane->LowerHookTo(100.0f);
            EXPECT_LE(std::fabs(mCrane->mRope - rope), 4.0f);
            rope = mCrane->mRope;
            return done;
        },
        100, &frames));
    // 228 in steps of 4, then the last 2 in the call that reports success
    EXPECT_EQ(frames, 57);
    EXPECT_FLOAT_EQ(mCrane->mRope, -230.0f);
    EXPECT_NEAR(mCrane->GetHook()->GetPosition().z, 100.0f, 0.001f);
    EXPECT_EQ(mCrane->mBusy, 0);
}

TEST_F(CraneStepTest, TheTelescopeStopsAtItsReachAndReportsSuccessThere)
{
    const kit::Vector far(5000.0f, 0.0f, 300.0f);
    int32_t frames = 0;
    ASSERT_TRUE(Run([&] { return mCrane->ExtendTowards(far); }, 200, &frames));
    EXPECT_FLOAT_EQ(mCrane->mExtension, 250.0f);
    EXPECT_EQ(frames, 125);
    // back in: a point inside the boom's own length
    ASSERT_TRUE(Run([&] { return mCrane->ExtendTowards(kit::Vector(0.0f, 0.0f, 300.0f)); }, 200));
    EXPECT_FLOAT_EQ(mCrane->mExtension, 0.0f);
}

// ---- Stowing ----

TEST_F(CraneStepTest, PreparingToStowRaisesTheBoomWhileRopeAndTelescopeComeIn)
{
    mCrane->Extend(200.0f);
    mCrane->MoveRope(-30.0f);
    int32_t frames = 0;
    ASSERT_TRUE(Run([&] { return mCrane->PrepareStow(); }, 200, &frames));
    // the boom is at -40 after 40 calls, the telescope below 100 (40 % of
    // 250) after 51
    EXPECT_EQ(frames, 51);
    EXPECT_FLOAT_EQ(mCrane->mPitch, -40.0f);
    EXPECT_FLOAT_EQ(mCrane->mRope, 0.0f);
    EXPECT_FLOAT_EQ(mCrane->mExtension, 98.0f);
    EXPECT_EQ(mCrane->mBusy, 0);
}

TEST_F(CraneStepTest, StowingResetsTheOffsetsOnlyInTheCallThatFinishes)
{
    mCrane->RotateYaw(3.0f);
    mCrane->RotatePitch(-2.0f);
    mCrane->Extend(3.0f);
    mCrane->MoveRope(-5.0f);
    // drift of many telescope steps
    mCrane->mArm3Offset.y += 0.5f;
    const float restY = mCrane->mArm3Offset.y - 0.5f;
    int32_t frames = 0;
    ASSERT_TRUE(Run(
        [&]
        {
            const bool done = mCrane->Stow();
            if (!done)
            {
                EXPECT_FLOAT_EQ(mCrane->mArm3Offset.y, restY + 0.5f);
                EXPECT_FALSE(mCrane->IsReadyToDrive());
            }
            return done;
        },
        20, &frames));
    EXPECT_EQ(frames, 4);
    EXPECT_FLOAT_EQ(mCrane->mArm3Offset.y, restY);
    EXPECT_FLOAT_EQ(mCrane->mArm2Offset.x, 10.0f);
    EXPECT_TRUE(mCrane->IsReadyToDrive());
}

TEST_F(CraneStepTest, APathSearchCountsAsFacingForDriving)
{
    mCrane->RotateYaw(20.0f);
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->IsReadyToDrive());
    auto* search = new EActionFindPath();
    ASSERT_TRUE(mTruck->GetActionList().Insert(0, search));
    ASSERT_TRUE(search->InitToPoint(mTruck, 3000.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(mCrane->IsReadyToDrive());
    // a client knows the head action by its replicated kind
    QOR::Game::GetInstance()->SetGameType(6);
    EXPECT_FALSE(mCrane->IsReadyToDrive());
    mTruck->mCurrentActionKind = EActionTypeRegistry::GetInstance()->FindByName("EActionFindPath");
    EXPECT_TRUE(mCrane->IsReadyToDrive());
    QOR::Game::GetInstance()->SetGameType(0);
    // the telescope out is never ready
    mCrane->Extend(2.0f);
    EXPECT_FALSE(mCrane->IsReadyToDrive());
}

// ---- Reach ----

TEST_F(CraneStepTest, TheReachLiesBetweenHalfTheBoomAndTheBoomWithTheTelescope)
{
    const kit::Vector stand(0.0f, 0.0f, 0.0f);
    struct Case
    {
        float distance;
        float z;
        bool reached;
    };
    const Case cases[] = {
        {200.5f, 300.0f, true},
        {199.0f, 300.0f, false},
        {649.9f, 300.0f, true},
        {651.0f, 300.0f, false},
        // 60 degrees above the base is still reachable, steeper is not
        {300.0f, 300.0f + 300.0f * std::tan(59.0f / kDegrees), true},
        {300.0f, 300.0f + 300.0f * std::tan(61.0f / kDegrees), false},
        // far below is fine
        {500.0f, -500.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(mCrane->CanReachFrom(stand, FromBase(45.0f, c.distance, c.z)), c.reached);
        // the same from another stand position: the base moves with it
        const kit::Vector moved(1000.0f, 500.0f, 0.0f);
        kit::Vector target = FromBase(45.0f, c.distance, c.z) + moved;
        EXPECT_EQ(mCrane->CanReachFrom(moved, kit::Vector(target.x, target.y, c.z)), c.reached);
    }
    EXPECT_FLOAT_EQ(mCrane->GetMinReach(), 400.0f * std::cos(60.0f / kDegrees));
    // an object is reached at 100 above its top, and not without a volume
    EObject* load = AddLoad(FromBase(0.0f, 500.0f, 0.0f));
    EXPECT_TRUE(mCrane->CanReachObject(stand, load));
    EObject* ghost = AddLoad(FromBase(90.0f, 500.0f, 0.0f), 100.0f, 100.0f, 100.0f, false);
    EXPECT_FALSE(mCrane->CanReachObject(stand, ghost));
    kit::Vector out;
    EXPECT_TRUE(mCrane->GetTargetHeight(1, ghost, out));
    EXPECT_FALSE(mCrane->GetTargetHeight(2, ghost, out));
    EXPECT_TRUE(mCrane->GetTargetHeight(2, load, out));
    EXPECT_FLOAT_EQ(out.z, 175.0f);
}

// ---- Lifting and dropping ----

TEST_F(CraneStepTest, AScriptedLiftAndDropMovesTheObjectAndStowsTheCrane)
{
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 0.0f));
    const kit::Vector start = mTruck->GetPosition();

    // the lifting action
    ASSERT_EQ(mCrane->GetLoad(), nullptr);
    ASSERT_TRUE(mCrane->CanReachObject(start, load));
    mCrane->mInstalled = 1;
    ASSERT_TRUE(Run([&] { return mCrane->AimAt(load, false); }, 1000));
    kit::Vector top;
    ASSERT_TRUE(mCrane->GetTargetHeight(1, load, top));
    EXPECT_FLOAT_EQ(top.z, 100.0f);
    ASSERT_TRUE(Run([&] { return mCrane->LowerHookTo(top.z); }, 1000));
    ASSERT_EQ(mCrane->mBlocked, 0);
    const kit::Vector hook = mCrane->GetHook()->GetPosition();
    EXPECT_LT(std::hypot(hook.x - 300.0f, hook.y - 250.0f), 50.0f);
    mCrane->SetLoad(load);
    kit::Vector lift;
    ASSERT_TRUE(mCrane->GetTargetHeight(2, load, lift));
    ASSERT_TRUE(Run([&] { return mCrane->LiftStep(lift.z); }, 1000));
    EXPECT_GE(load->GetPosition().z + 100.0f, 175.0f - 0.001f);

    // the dropping action
    kit::Vector drop(300.0f, -300.0f, 0.0f);
    ASSERT_TRUE(mCrane->CanReachFrom(start, drop));
    ASSERT_TRUE(Run([&] { return mCrane->MoveLoadTo(drop); }, 2000));
    EXPECT_FLOAT_EQ(drop.z, 0.0f);
    const kit::Vector over = load->GetPosition();
    EXPECT_LT(over.y, -200.0f);
    ASSERT_TRUE(Run([&] { return mCrane->LowerLoad(); }, 2000));
    EXPECT_EQ(mCrane->mBlocked, 0);
    EXPECT_EQ(mCrane->GetLoad(), nullptr);
    EXPECT_NEAR(load->GetPosition().z, 1.0f, 0.01f);
    EXPECT_NEAR(load->GetPosition().x, over.x, 0.01f);
    EXPECT_FALSE(load->HasFlags(kObjectFlagBlocked));
    EXPECT_EQ(load->GetContainer(), nullptr);
    ASSERT_TRUE(Run([&] { return mCrane->PrepareStow(); }, 1000));
    ASSERT_TRUE(Run([&] { return mCrane->Stow(); }, 1000));
    EXPECT_TRUE(mCrane->IsReadyToDrive());
    EXPECT_EQ(mCrane->mBusy, 0);
}

TEST_F(CraneStepTest, AnOccupiedLandingPlaceEndsTheLoweringWithTheLoadHeld)
{
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 150.0f));
    mCrane->SetLoad(load);
    EObject* blocker = AddLoad(kit::Vector(340.0f, 250.0f, 0.0f), 60.0f, 60.0f, 60.0f);
    ASSERT_NE(blocker, nullptr);
    mCrane->PlaceParts();
    EXPECT_TRUE(mCrane->LowerLoad());
    EXPECT_EQ(mCrane->mBlocked, 1);
    EXPECT_EQ(mCrane->GetLoad(), load);
    EXPECT_FLOAT_EQ(mCrane->mRope, 0.0f);
    // the idle update leaves a held load where it is
    ASSERT_TRUE(mCrane->Update());
    EXPECT_EQ(mCrane->GetLoad(), load);
}

TEST_F(CraneStepTest, UnitsBelowTheLoadHoldItAndTheCraneItselfPushesTheTelescopeOut)
{
    // over the truck's own box: the telescope reaches out by 2 instead
    EObject* load = AddLoad(kit::Vector(300.0f, 100.0f, 150.0f));
    mCrane->SetLoad(load);
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->LowerLoad());
    EXPECT_FLOAT_EQ(mCrane->mExtension, 2.0f);
    EXPECT_FLOAT_EQ(mCrane->mRope, 0.0f);
    EXPECT_EQ(mCrane->mBusy, 1);
    // at full reach the lowering is blocked (the load is not moved out
    // here: no update runs in between)
    mCrane->Extend(248.0f);
    EXPECT_TRUE(mCrane->LowerLoad());
    EXPECT_EQ(mCrane->mBlocked, 1);
    EXPECT_EQ(mCrane->mBusy, 0);
    mCrane->SetLoad(nullptr);
    mCrane->Extend(-250.0f);

    // a unit in a pit just below the landing place makes the load wait
    EObject* other = AddLoad(kit::Vector(300.0f, 400.0f, 150.0f));
    mCrane->SetLoad(other);
    EPerson* person = AddPerson(kit::Vector(300.0f, 400.0f, -182.0f), true);
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->LowerLoad());
    EXPECT_EQ(mCrane->mBlocked, 0);
    EXPECT_FLOAT_EQ(mCrane->mRope, 0.0f);
    // one that takes no commands does not
    person->mCommandable = false;
    mCrane->PlaceParts();
    EXPECT_FALSE(mCrane->LowerLoad());
    EXPECT_FLOAT_EQ(mCrane->mRope, -4.0f);
}

TEST_F(CraneStepTest, CarryingRaisesTheTargetOverLowObstaclesAndPushablesOnly)
{
    struct Case
    {
        const char* what;
        float height;
        bool person;
        uint32_t flags;
        float raised;
    };
    const Case cases[] = {
        {"a flat obstacle", 2.0f, false, 0u, 10.0f},
        {"a tall obstacle", 50.0f, false, 0u, 0.0f},
        {"a person", 180.0f, true, 0u, 10.0f},
        {"a pullable object", 50.0f, false, 32u, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 1.0f));
        mCrane->SetLoad(load);
        mCrane->PlaceParts();
        EActor* obstacle = nullptr;
        if (c.person)
            obstacle = AddPerson(kit::Vector(320.0f, 250.0f, 0.0f), false);
        else
        {
            EObject* object = AddLoad(kit::Vector(320.0f, 250.0f, 0.0f), 60.0f, 60.0f, c.height);
            object->SetFlags(c.flags);
            obstacle = object;
        }
        kit::Vector target(300.0f, 250.0f, 0.0f);
        mCrane->MoveLoadTo(target);
        EXPECT_FLOAT_EQ(target.z, c.raised);
        mCrane->SetLoad(nullptr);
        mWorld.Remove(obstacle);
        mWorld.Remove(load);
        mScene->RemoveActor(obstacle);
        mScene->RemoveActor(load);
    }

    // a load without a volume arrives at once, with a console error
    EObject* ghost = AddLoad(kit::Vector(300.0f, 250.0f, 1.0f), 100.0f, 100.0f, 100.0f, false);
    mCrane->SetLoad(ghost);
    mConsole->Forget();
    kit::Vector target(300.0f, 250.0f, 0.0f);
    EXPECT_TRUE(mCrane->MoveLoadTo(target));
    EXPECT_TRUE(mConsole->Has("?FGRR: Target has no collisionBox!"));
    EXPECT_TRUE(mCrane->LiftStep(1000.0f));
}

TEST_F(CraneStepTest, ALiftStepTestsTheLoadRaisedByItsStepAndPullsTheRopeIn)
{
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 0.0f));
    mCrane->SetLoad(load);
    mCrane->MoveRope(-300.0f);
    mCrane->PlaceParts();
    mWorld.mCollections.clear();
    EXPECT_FALSE(mCrane->LiftStep(175.0f));
    // the load was tested 4 higher, and the rope took it up
    ASSERT_FALSE(mWorld.mCollections.empty());
    EXPECT_EQ(mWorld.mCollections.front().first, load);
    EXPECT_FLOAT_EQ(mWorld.mCollections.front().second.z, load->GetPosition().z + 4.0f);
    EXPECT_FLOAT_EQ(mCrane->mRope, -296.0f);
    EXPECT_EQ(mCrane->mBusy, 1);
    // without a load there is nothing to lift
    mCrane->SetLoad(nullptr);
    EXPECT_TRUE(mCrane->LiftStep(175.0f));
    EXPECT_EQ(mCrane->mBusy, 0);
}

// ---- The stand-position search ----

TEST_F(CraneStepTest, TheStandSearchTriesALineThenARingAndRemembersItsLastAnswer)
{
    EObject* object = AddLoad(kit::Vector(2000.0f, 0.0f, 0.0f));
    const float firstReach = 250.0f * 0.25f + 400.0f;

    // the line: the first stand towards the point
    kit::Vector point(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mCrane->FindCranePosition(point, object));
    EXPECT_NEAR(point.x, 2000.0f - firstReach, 0.01f);
    EXPECT_NEAR(point.y, 0.0f, 0.01f);
    EXPECT_EQ(mWorld.mFreeSpotQueries.size(), 1u);
    EXPECT_FLOAT_EQ(mWorld.mFreeSpotRadius, 50.0f);

    // the ring: nothing on the line is free; of the free ones the nearest
    // to the point, the later angle of two as near
    mWorld.mFreeSpot = [](kit::Vector& position) { return std::fabs(position.y) > 1.0f; };
    mWorld.mFreeSpotQueries.clear();
    kit::Vector ring(0.0f, 0.0f, 0.0f, 1.0f);
    ring.z = 1.0f;
    ASSERT_TRUE(mCrane->FindCranePosition(ring, object));
    EXPECT_EQ(mWorld.mFreeSpotQueries.size(), 5u + 19u);
    EXPECT_NEAR(ring.x, 2000.0f - firstReach * std::cos(20.0f / kDegrees), 0.01f);
    EXPECT_NEAR(ring.y, -firstReach * std::sin(20.0f / kDegrees), 0.01f);

    // the same question again: the same answer without a search
    mWorld.mFreeSpotQueries.clear();
    kit::Vector again(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(mCrane->FindCranePosition(again, object));
    EXPECT_TRUE(mWorld.mFreeSpotQueries.empty());
    EXPECT_NEAR(again.y, ring.y, 0.001f);

    // nowhere free: false, the point stays, and asked again the remembered
    // false comes without a search
    mWorld.mFreeSpot = [](kit::Vector&) { return false; };
    kit::Vector none(0.0f, 0.0f, 2.0f);
    EXPECT_FALSE(mCrane->FindCranePosition(none, object));
    EXPECT_EQ(mWorld.mFreeSpotQueries.size(), 5u + 5u * 19u);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    mWorld.mFreeSpotQueries.clear();
    mWorld.mFreeSpot = nullptr;
    EXPECT_FALSE(mCrane->FindCranePosition(none, object));
    EXPECT_TRUE(mWorld.mFreeSpotQueries.empty());
    // the object moved: a new search
    object->SetPosition(kit::Vector(2000.0f, 10.0f, 0.0f));
    EXPECT_TRUE(mCrane->FindCranePosition(none, object));
    EXPECT_FALSE(mWorld.mFreeSpotQueries.empty());
}

TEST_F(CraneStepTest, ALoadMayBeSetDownOnFreeOrPassableGroundOnly)
{
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 150.0f));
    mCrane->SetLoad(load);
    mCrane->PlaceParts();
    EXPECT_TRUE(mCrane->CheckLoadPlacement(kit::Vector(300.0f, 500.0f, 0.0f)));
    // on the truck itself
    EXPECT_FALSE(mCrane->CheckLoadPlacement(kit::Vector(100.0f, 0.0f, 0.0f)));
    // a unit taking commands stands there
    AddPerson(kit::Vector(300.0f, 700.0f, 0.0f), true);
    EXPECT_FALSE(mCrane->CheckLoadPlacement(kit::Vector(300.0f, 700.0f, 0.0f)));
    // an object whose terrain gives no movement class a speed
    EObject* crate = AddLoad(kit::Vector(600.0f, 500.0f, 0.0f), 60.0f, 60.0f, 60.0f);
    EXPECT_FALSE(mCrane->CheckLoadPlacement(kit::Vector(600.0f, 500.0f, 0.0f)));
    (void)crate;
    mCrane->SetLoad(nullptr);
    EXPECT_FALSE(mCrane->CheckLoadPlacement(kit::Vector(300.0f, 500.0f, 0.0f)));
}
