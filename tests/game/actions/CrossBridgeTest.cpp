// The cross-bridge action: the default speeds, the reach to the nearer end,
// the plan (end point, direction, facing, use mark), one unit at a time, the
// test box ahead with its pause and resume, the release to physics, the
// hand-over to a queued return-to-base, and the saved record with a bridge
// that is gone and with damaged bytes.

#include "../SceneTestFixture.h"
#include "OrderLegTestActions.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionCrossBridge.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

// A person that counts its idle animations and walks at a set speed.
class CrossingPerson : public EPerson
{
public:
    // Counts the call in place of playing anything, which lets the tests prove that a release
    // happens once and is not repeated each tick.
    void PlayIdleAnimation() override { ++idles; }
    float GetMoveSpeed() const override { return speed; }
    float speed = 4.0f;
    int idles = 0;
};

// An action queued behind the crossing.
class QueuedWait final : public EAction
{
    // The class name is what IsClass is asked for in the queue checks. As Update never finishes,
    // the action leaves a list only when something removes it. It also serves as a bare action
    // whose saved record gives the length of the common part.
    VX_ACTION_CLASS("EActionWait")
    int32_t Update() override { return kActionRunning; }
};

// What the route finder's box test was asked.
struct BoxQuery
{
    Vector halfExtents;
    Vector centre;
    kit::Matrix3 rotation;
    int32_t movementClass = -1;
    int32_t flags = -1;
};

// Runs the crossing against a real scene and route finder, with the route finder's three questions
// answered by the fixture. mBlocked decides whether the way ahead is obstructed and mCollides
// whether a released unit overlaps something. A test changes these between updates to steer the
// action.
class CrossBridgeTest : public SceneTest
{
protected:
    // The bridge's box: 100 either side of x = 0 along x, so end A's spot
    // lies at x = 150 + 1.05 r and end B's at -150 - 1.05 r, both at y = 0.
    static constexpr float kHalfLength = 100.0f;

    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        // At 20 ticks a second one tick lasts 0.05 s, which the step lengths in the tests are
        // worked out from: a speed of 4 gives 50 x 4 x 0.05 = 10 a tick.
        k7_tickspersecond.SetInt(20);
        k7_smoothmovement.SetBool(true);
        mGame->GetClock().Tick();
        mRouter = ERouteFinder::GetInstance();
        ASSERT_NE(mRouter, nullptr);
        // Each question is recorded before it is answered, so a test can look at the last box even
        // when the answer was "free".
        mRouter->SetBoxTest(
            [this](const Vector& halfExtents, const Vector& centre, const kit::Matrix3& rotation,
                   int32_t movementClass, int32_t flags)
            {
                mBoxQueries.push_back({halfExtents, centre, rotation, movementClass, flags});
                return mBlocked;
            });
        mRouter->SetCollisionTest([this](EActor*, const Vector&, const kit::Matrix3&, int32_t, int32_t)
                                  { return mCollides; });
        // Stands in for the search with a fixed shift of 80 along y, so a moved unit is easy to
        // tell from one left in place. The expected radius and margin are checked in here, on each
        // call.
        mRouter->SetFreePositionSearch(
            [](EActor*, Vector& position, float radius, float margin, int32_t, const EActor*)
            {
                EXPECT_EQ(radius, 100.0f);
                EXPECT_EQ(margin, 0.5f);
                position = position + Vector(0.0f, 80.0f, 0.0f);
                return true;
            });
        mBridge = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        ASSERT_NE(mBridge, nullptr);
        mBridge->SetArea(Vector(kHalfLength, 50.0f, 10.0f), Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
        // Without this mark the first update fails, as the test with the unbuilt bridge shows.
        mBridge->MarkInstalled();
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture while the route finder is reached through a
        // shared instance. They have to go before the fixture does, or a later call would reach a
        // dead object.
        mRouter->SetBoxTest(nullptr);
        mRouter->SetCollisionTest(nullptr);
        mRouter->SetFreePositionSearch(nullptr);
        mScene->Clear();
        SceneTest::TearDown();
    }

    // The actor at the point with a square box of that 2-D radius.
    template <typename T>
    T* Add(T* actor, const Vector& at, float radius)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        actor->SetTransformRaw(at, kit::Matrix3());
        // The half side is the radius divided by the root of 2, so the corner lies one radius from
        // the centre: for 30 the half side is 21.2 and its diagonal is 30 again. The box is placed
        // in world coordinates, so it has to follow the transform above.
        const float half = radius / std::sqrt(2.0f);
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(at.x - half, at.y - half, at.z);
        actor->ExtendBoundingBox(at.x + half, at.y + half, at.z + 100.0f);
        return actor;
    }
    CrossingPerson* AddPerson(const Vector& at, float radius = 30.0f)
    {
        return Add(new CrossingPerson(), at, radius);
    }
    // End A's approach spot for a unit of that radius, moved along x.
    static Vector SpotA(float radius, float dx = 0.0f)
    {
        // For radius 30 this is 100 + 50 + 31.5 = 181.5. A positive dx leads away from the bridge.
        return Vector(kHalfLength + 50.0f + 1.05f * radius + dx, 0.0f, 0.0f);
    }
    static Vector SpotB(float radius, float dx = 0.0f)
    {
        // The mirror of SpotA, -181.5 for radius 30. Here a negative dx leads away from the
        // bridge.
        return Vector(-kHalfLength - 50.0f - 1.05f * radius + dx, 0.0f, 0.0f);
    }
    EActionCrossBridge* Push(EGenericObject* unit)
    {
        return unit->PushAction<EActionCrossBridge>(0, mBridge);
    }
    // Runs the unit's list until the crossing leaves it; the ticks it took.
    int32_t RunToEnd(EGenericObject* unit, int32_t limit = 500)
    {
        int32_t ticks = 0;
        // The action is looked up by name on each pass, not through a kept pointer, because the
        // list drops it when it ends. The limit stops a crossing that never ends, in which case
        // the return value equals the limit.
        while (unit->GetActionList().Find("EActionCrossBridge") != nullptr && ticks < limit)
        {
            unit->GetActionList().Update();
            ++ticks;
        }
        return ticks;
    }

    QOR::Game* mGame = nullptr;
    ERouteFinder* mRouter = nullptr;
    EBridgeInstallPoint* mBridge = nullptr;
    // Grows over the whole test and is never cleared, so the last entry is the one to read.
    std::vector<BoxQuery> mBoxQueries;
    bool mBlocked = false;
    bool mCollides = false;
};

} // namespace

// All units stand at the origin, far from both ends for most of them, and Init still succeeds:
// place and reach are judged in the first update, not at set-up. Init stores just the default
// speed and the bridge and leaves the plan pending.
TEST_F(CrossBridgeTest, TheSetUpStoresTheDefaultSpeedOfTheUnitKind)
{
    CrossingPerson* walker = AddPerson(Vector(0, 0, 0));
    CrossingPerson* runner = AddPerson(Vector(0, 0, 0));
    runner->mFleeMode = 2;
    CrossingPerson* carrier = AddPerson(Vector(0, 0, 0));
    // Can run like the runner above, but the load wins: the default drops back from 4 to 2.
    carrier->mFleeMode = 2;
    carrier->mCarriedPersonId = walker->GetId();
    EVehicle* vehicle = Add(new EVehicle(), Vector(0, 0, 0), 100.0f);
    EObject* object = Add(new EObject(), Vector(0, 0, 0), 20.0f);
    struct Case
    {
        const char* what;
        EGenericObject* unit;
        float speed;
    };
    const Case cases[] = {
        {"a person that cannot run", walker, 2.0f},
        {"a person that can run", runner, 4.0f},
        {"a runner carrying another", carrier, 2.0f},
        {"a vehicle", vehicle, 10.0f},
        {"anything else", object, 20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionCrossBridge action;
        ASSERT_TRUE(action.Init(c.unit, mBridge));
        EXPECT_EQ(action.GetDefaultSpeed(), c.speed);
        EXPECT_TRUE(action.IsPlanPending());
        EXPECT_EQ(action.GetBridgeId(), mBridge->GetId());
    }
    // no bridge, no crossing; the push refuses it before anything is made
    EActionCrossBridge none;
    EXPECT_FALSE(none.Init(walker, nullptr));
    EXPECT_EQ(walker->PushAction<EActionCrossBridge>(0, static_cast<EBridgeInstallPoint*>(nullptr)), nullptr);
    EXPECT_EQ(walker->GetActionCount(), 0);

    // the crossing speed: a map path's, else the unit's own, else the default
    EActionCrossBridge onPath;
    ASSERT_TRUE(onPath.Init(walker, mBridge));
    // The speed is looked up when asked for, not fixed by Init. The stored default is 2, so
    // reading 3 and then 7 shows the order: path speed before own speed before default.
    walker->speed = 3.0f;
    EXPECT_EQ(onPath.GetCrossingSpeed(), 3.0f);
    EPath path;
    walker->mCurrentPath = &path;
    walker->mPathSpeed = 7.0f;
    EXPECT_EQ(onPath.GetCrossingSpeed(), 7.0f);
    // The path is a local of this test while the person stays in the scene until tear-down, so the
    // pointer must not outlive it.
    walker->mCurrentPath = nullptr;
    EActionCrossBridge other;
    ASSERT_TRUE(other.Init(object, mBridge));
    EXPECT_EQ(other.GetCrossingSpeed(), 20.0f);
}

// Each case gives the first update's result and checks that the bridge is marked and the unit made
// kinematic only if the crossing starts. From the middle of the bridge either spot is 181.5 away,
// well beyond the reach of 50, so a unit already on the bridge is refused too.
TEST_F(CrossBridgeTest, AUnitMustStandNearTheNearerEnd)
{
    struct Case
    {
        const char* what;
        Vector at;
        bool queueReturn;
        int32_t result;
    };
    // radius 30: the reach is max(36, 50) = 50
    const Case cases[] = {
        {"40 from end A", SpotA(30.0f, 40.0f), false, kActionRunning},
        {"40 from end B", SpotB(30.0f, -40.0f), false, kActionRunning},
        {"60 from end A", SpotA(30.0f, 60.0f), false, kActionFailed},
        {"60 from end B", SpotB(30.0f, -60.0f), false, kActionFailed},
        {"60 from end A, a way home queued", SpotA(30.0f, 60.0f), true, kActionDone},
        {"on the bridge's middle", Vector(0, 0, 0), false, kActionFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CrossingPerson* person = AddPerson(c.at);
        EActionCrossBridge* action = Push(person);
        ASSERT_NE(action, nullptr);
        if (c.queueReturn)
        {
            // Behind the crossing the queue reads wait, wait, return, wait. The hand-over removes
            // the two waits in front of the return, which leaves the crossing, the return and the
            // last wait: three actions.
            person->GetActionList().Insert(0, new QueuedWait());
            person->GetActionList().Insert(0, new QueuedWait());
            person->GetActionList().Insert(0, new EActionReturnToBase());
            person->GetActionList().Insert(0, new QueuedWait());
        }
        // Called on the action and not through the list, so a finished or failed action stays in
        // the list and can still be inspected and stopped below.
        EXPECT_EQ(action->Update(), c.result);
        EXPECT_EQ(mBridge->IsInUse(), c.result == kActionRunning);
        EXPECT_EQ(person->mKinematic, c.result == kActionRunning);
        if (c.queueReturn)
        {
            // the actions before the way home are gone, the ones behind stay
            ASSERT_EQ(person->GetActionCount(), 3);
            EXPECT_TRUE(person->GetActionList().GetSecond()->IsClass("EActionReturnToBase"));
            EXPECT_TRUE(person->GetActionList().GetLast()->IsClass("EActionWait"));
        }
        // All cases share one bridge. A mark left behind would make the next unit wait, and its
        // update would return running for the wrong reason.
        action->Stop(true);
        person->GetActionList().Clear();
        EXPECT_FALSE(mBridge->IsInUse());
        mScene->RemoveActor(person);
    }
}

// With radius 1200 the spots lie at 150 + 1260 = 1410 on either side of the vehicle at 0. The
// reach is 1.2 x 1200 = 1440, so both ends qualify at the same distance and the tie has to be
// settled by the code. The end point is then 1410 + 600 = 2010.
TEST_F(CrossBridgeTest, OnEqualDistancesTheCrossingStartsAtEndB)
{
    // a vehicle so wide that both spots lie within its reach
    const float radius = 1200.0f;
    EVehicle* vehicle = Add(new EVehicle(), Vector(0, 0, 0), radius);
    EActionCrossBridge* action = Push(vehicle);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);
    // from B to A: the end lies half a radius past A's spot
    EXPECT_NEAR(action->GetTarget().x, SpotA(radius).x + 0.5f * radius, 1e-2f);
    EXPECT_NEAR(action->GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(action->GetBridgeRotation().Column(0).x, 1.0f, 1e-5f) << "looks from B to A";
}

// Follows one crossing from plan to release. The first update makes the plan, marks the bridge and
// takes the unit over; later updates move it, and the last one gives everything back.
TEST_F(CrossBridgeTest, ThePlanSetsTheUnitOffTowardsTheFarEnd)
{
    const float radius = 30.0f;
    CrossingPerson* person = AddPerson(SpotA(radius, 10.0f), radius);
    EActionCrossBridge* action = Push(person);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);

    // Half a radius beyond the far spot: -181.5 - 15 = -196.5. The end offset is the same point
    // measured along the direction of travel, -1 x -196.5 = 196.5, hence the changed sign below.
    const float end = SpotB(radius).x - 0.5f * radius;
    EXPECT_NEAR(action->GetTarget().x, end, 1e-2f);
    EXPECT_NEAR(action->GetTarget().y, 0.0f, 1e-3f);
    EXPECT_NEAR(action->GetDirection().x, -1.0f, 1e-5f);
    EXPECT_NEAR(action->GetEndOffset(), -end, 1e-2f);
    EXPECT_FALSE(action->IsPlanPending());
    // Unlike a waiting unit, one that is on its way across cannot be called off by another order.
    EXPECT_FALSE(action->IsInterruptible()) << "a crossing is not interrupted";
    EXPECT_TRUE(mBridge->IsInUse());
    EXPECT_TRUE(person->mKinematic);
    EXPECT_TRUE(person->mPathLocked);
    EXPECT_NEAR(person->GetRotation().Column(0).x, -1.0f, 1e-5f) << "facing the far end";

    // walking at 4: 50 x 4 x 0.05 = 10 a tick, straight along -x
    const Vector before = person->GetPosition();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_NEAR(person->GetPosition().x, before.x - 10.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().y, before.y, 1e-3f);
    EXPECT_EQ(person->mReplicatedSpeed, 4.0f);

    // the box ahead: 1.25 r + 35 long, its centre 0.25 r + 5 back from the
    // end, with the unit's radius as it stands (its box follows its model)
    ASSERT_FALSE(mBoxQueries.empty());
    // The box belongs to the end point and not to the unit's present place. With r = 30 its half
    // length is 37.5 + 35 = 72.5 and its centre lies 12.5 before the end at -184, so it covers
    // -256.5 to -111.5, the landing area beyond end B. The unit is still on the other side when
    // this is asked.
    const BoxQuery& box = mBoxQueries.back();
    const float r = person->GetRadius2D();
    EXPECT_NEAR(box.halfExtents.x, 1.25f * r + 35.0f, 1e-3f);
    EXPECT_NEAR(box.centre.x, end + 0.25f * r + 5.0f, 1e-2f);
    EXPECT_NEAR(box.centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.rotation.Column(0).x, -1.0f, 1e-5f) << "along the crossing";
    EXPECT_EQ(box.movementClass, person->GetTerrainClass());
    EXPECT_EQ(box.flags, 0);
    EXPECT_TRUE(mRouter->Contains(person)) << "registered again after the test";

    // to the end: done where it stands, released, the mark cleared
    const int32_t ticks = RunToEnd(person);
    EXPECT_LT(ticks, 500);
    EXPECT_LE(person->GetPosition().x, end + 1e-2f);
    EXPECT_GT(person->GetPosition().x, end - 10.0f - 1e-2f);
    EXPECT_FALSE(mBridge->IsInUse());
    EXPECT_FALSE(person->mKinematic);
    EXPECT_FALSE(person->mPathLocked);
    EXPECT_EQ(person->mReplicatedSpeed, 0.0f);
    EXPECT_GE(person->idles, 1);
}

// Travel and facing are separate here: the direction is +x while the unit looks along -x. The
// second update shows that walking does not turn the unit round. The carried person stands well
// away, as the id on the carrier is what counts.
TEST_F(CrossBridgeTest, ACarrierCrossesFacingBackwards)
{
    const float radius = 30.0f;
    CrossingPerson* carried = AddPerson(Vector(0, 500, 0));
    CrossingPerson* carrier = AddPerson(SpotB(radius), radius);
    carrier->mCarriedPersonId = carried->GetId();
    EActionCrossBridge* action = Push(carrier);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->Update(), kActionRunning);
    // it walks towards +x facing -x
    EXPECT_NEAR(action->GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(carrier->GetRotation().Column(0).x, -1.0f, 1e-5f);
    const float before = carrier->GetPosition().x;
    action->Update();
    EXPECT_GT(carrier->GetPosition().x, before);
    EXPECT_NEAR(carrier->GetRotation().Column(0).x, -1.0f, 1e-5f);
}

// The bridge's mark belongs to the unit that set it. A second unit in reach keeps returning
// running with its plan pending until the mark is gone, and giving up the wait must not clear a
// mark it never set.
TEST_F(CrossBridgeTest, OneUnitAtATimeAndAWaitingUnitLeavesTheMarkAlone)
{
    CrossingPerson* first = AddPerson(SpotA(30.0f));
    CrossingPerson* second = AddPerson(SpotA(30.0f, 20.0f));
    ASSERT_NE(Push(first), nullptr);
    // Has to run before the second unit is updated, because the mark is set by the update and not
    // by the push.
    first->GetActionList().Update();
    ASSERT_TRUE(mBridge->IsInUse());

    EActionCrossBridge* waiting = Push(second);
    ASSERT_NE(waiting, nullptr);
    for (int32_t tick = 0; tick < 3; ++tick)
        EXPECT_EQ(second->GetActionList().Update(), kActionRunning);
    // While it waits, nothing has been taken over: the unit is not kinematic and can still be
    // given other orders.
    EXPECT_TRUE(waiting->IsPlanPending());
    EXPECT_TRUE(waiting->IsInterruptible()) << "a waiting unit takes other orders";
    EXPECT_FALSE(second->mKinematic);

    // the waiting unit is ordered away: the first one's mark stays
    EXPECT_TRUE(second->GetActionList().AbortAll(true));
    second->GetActionList().Clear();
    EXPECT_TRUE(mBridge->IsInUse());

    // the first one stops: the bridge is free and the second one starts
    first->GetActionList().AbortAll(true);
    first->GetActionList().Clear();
    // The mark has to be gone once the first unit's list is aborted and cleared, even though its
    // crossing was under way.
    EXPECT_FALSE(mBridge->IsInUse());
    EActionCrossBridge* next = Push(second);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(second->GetActionList().Update(), kActionRunning);
    EXPECT_FALSE(next->IsPlanPending());
    EXPECT_TRUE(mBridge->IsInUse());
}

// The unit stands exactly on end A's spot, so the reach cannot be the cause of the failure. The
// push still accepts the unbuilt bridge; it is the update that refuses it.
TEST_F(CrossBridgeTest, ABridgeNotBuiltIsNotCrossed)
{
    auto* unbuilt = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    unbuilt->SetArea(Vector(kHalfLength, 50.0f, 10.0f), Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    CrossingPerson* person = AddPerson(SpotA(30.0f));
    EActionCrossBridge* action = person->PushAction<EActionCrossBridge>(0, unbuilt);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionFailed);
    EXPECT_FALSE(unbuilt->IsInUse());
}

// Each case walks one step, blocks the way, checks the release, then frees the way and checks the
// next step. The two cases differ in whether the released unit collides where it stands and so has
// to be moved to a free spot.
TEST_F(CrossBridgeTest, AnObstacleAheadPausesTheCrossingWhichResumesWhereTheUnitStands)
{
    // (on ground the unit may move on, so the paused crossing takes orders)
    struct Case
    {
        const char* what;
        bool collides;
    };
    const Case cases[] = {
        {"placed where it stands", false},
        {"colliding there, moved to a free spot", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both switches keep their value from the case before, so they are set anew. A way still
        // blocked would pause the crossing too early.
        mBlocked = false;
        mCollides = c.collides;
        CrossingPerson* person = AddPerson(SpotA(30.0f));
        EActionCrossBridge* action = Push(person);
        ASSERT_NE(action, nullptr);
        // The first update plans and the second walks, so the pause comes with the unit already
        // under way.
        person->GetActionList().Update();
        person->GetActionList().Update();
        const Vector walked = person->GetPosition();

        mBlocked = true;
        const int32_t idles = person->idles;
        // A blocked update takes no step and still returns running: the crossing is held, not
        // failed.
        EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
        EXPECT_TRUE(action->IsPaused());
        EXPECT_TRUE(action->IsInterruptible());
        EXPECT_FALSE(person->mKinematic) << "released to physics";
        EXPECT_FALSE(person->mPathLocked);
        EXPECT_EQ(person->mReplicatedSpeed, 0.0f);
        EXPECT_EQ(person->idles, idles + 1);
        EXPECT_TRUE(mRouter->Contains(person));
        EXPECT_TRUE(mBridge->IsInUse()) << "the bridge stays taken while paused";
        const Vector paused = person->GetPosition();
        EXPECT_NEAR(paused.x, walked.x, 1e-3f);
        // The search in the fixture shifts by 80 along y and is used only when the unit collides.
        // Otherwise the unit stays where it stopped.
        EXPECT_NEAR(paused.y, walked.y + (c.collides ? 80.0f : 0.0f), 1e-3f);
        // still blocked: released once only
        person->GetActionList().Update();
        EXPECT_EQ(person->idles, idles + 1);

        mBlocked = false;
        // One update both resumes and walks, so there is no idle tick after the way clears.
        EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
        EXPECT_FALSE(action->IsPaused());
        EXPECT_TRUE(person->mKinematic);
        EXPECT_TRUE(person->mPathLocked);
        // 10 from where it stands, towards the end point
        const Vector resumed = person->GetPosition();
        const Vector target = action->GetTarget();
        // The step follows the straight line from where the unit now stands, not the old line.
        // Paused at (171.5, 80), say, with the end at (-196.5, 0), the way is 368 by 80 and 376.6
        // long, so a step of 10 moves it 9.8 along x and 2.1 along y.
        const float toEnd = std::hypot(target.x - paused.x, target.y - paused.y);
        EXPECT_NEAR(resumed.x, paused.x + 10.0f * (target.x - paused.x) / toEnd, 1e-2f);
        EXPECT_NEAR(resumed.y, paused.y + 10.0f * (target.y - paused.y) / toEnd, 1e-2f);
        // The facing stays along the bridge even when the resumed way runs at an angle to it.
        EXPECT_NEAR(person->GetRotation().Column(0).x, -1.0f, 1e-5f);

        // Gives the bridge back before the next case, whose unit would otherwise find it in use
        // and wait.
        person->GetActionList().AbortAll(false);
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
    }
}

// Saves one crossing under way and one that is waiting. The first has to come back with its whole
// plan; the second is loaded after its bridge has left the scene and must cope without one.
TEST_F(CrossBridgeTest, TheSavedRecordComesBackAndAMissingBridgePlansNothing)
{
    CrossingPerson* person = AddPerson(SpotA(30.0f));
    EActionCrossBridge crossing;
    ASSERT_TRUE(crossing.Init(person, mBridge));
    ASSERT_EQ(crossing.Update(), kActionRunning);
    crossing.Update();
    const std::string bytes = SaveRecordOf(crossing);

    EActionCrossBridge loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), person);
    EXPECT_EQ(loaded.GetBridgeId(), mBridge->GetId());
    EXPECT_EQ(loaded.GetTarget().x, crossing.GetTarget().x);
    EXPECT_EQ(loaded.GetDirection().x, crossing.GetDirection().x);
    EXPECT_EQ(loaded.GetEndOffset(), crossing.GetEndOffset());
    EXPECT_EQ(loaded.GetDefaultSpeed(), crossing.GetDefaultSpeed());
    EXPECT_FALSE(loaded.IsPlanPending());
    EXPECT_FALSE(loaded.IsPaused());
    // Both rotations are compared exactly and element by element: the unit's facing and the
    // bridge's axis are separate values and differ for a carrier.
    for (int32_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(loaded.GetUnitRotation().m[i], crossing.GetUnitRotation().m[i]);
        EXPECT_EQ(loaded.GetBridgeRotation().m[i], crossing.GetBridgeRotation().m[i]);
    }
    // Saving the loaded action again also covers the fields that have no check of their own above,
    // such as the other components of target and direction.
    EXPECT_EQ(SaveRecordOf(loaded), bytes) << "written again, the same record";

    // a waiting action saved, its bridge then gone
    CrossingPerson* other = AddPerson(SpotB(30.0f));
    EActionCrossBridge waiting;
    ASSERT_TRUE(waiting.Init(other, mBridge));
    // The mark set by the first crossing is still there, so this action is saved with its plan
    // pending.
    ASSERT_EQ(waiting.Update(), kActionRunning) << "waits for the first";
    const std::string waitingBytes = SaveRecordOf(waiting);
    // Clears the mark while the bridge still exists, so that can be checked before the bridge is
    // removed.
    crossing.Stop(false);
    ASSERT_FALSE(mBridge->IsInUse());
    mScene->RemoveActor(mBridge);
    // The bridge has left the scene, so the fixture must not keep a pointer to it.
    mBridge = nullptr;

    EActionCrossBridge orphan;
    // A bridge that cannot be found does not make the record invalid: reading succeeds, the id
    // becomes -1 and the failure comes with the first update.
    ASSERT_TRUE(ReadSaveRecord(orphan, waitingBytes));
    EXPECT_EQ(orphan.GetBridgeId(), -1);
    EXPECT_EQ(orphan.GetBridge(), nullptr);
    EXPECT_EQ(orphan.Update(), kActionFailed) << "nothing to plan";
    // Stopping without a bridge has to work as well, since there is no mark to clear. The record
    // then keeps its length, so a missing bridge does not change the layout.
    orphan.Stop(true);
    EXPECT_EQ(SaveRecordOf(orphan).size(), waitingBytes.size());
    // with a way home queued it hands over instead
    EActionCrossBridge* queued = new EActionCrossBridge();
    other->GetActionList().Insert(0, queued);
    ASSERT_TRUE(ReadSaveRecord(*queued, waitingBytes));
    other->GetActionList().Insert(0, new EActionReturnToBase());
    EXPECT_EQ(queued->Update(), kActionDone);
}

// Two kinds of damage: a record that is too short and one of full length with an unusable number
// in it.
TEST_F(CrossBridgeTest, DamagedRecordsAreRefused)
{
    CrossingPerson* person = AddPerson(SpotA(30.0f));
    EActionCrossBridge crossing;
    ASSERT_TRUE(crossing.Init(person, mBridge));
    ASSERT_EQ(crossing.Update(), kActionRunning);
    const std::string bytes = SaveRecordOf(crossing);

    // cut anywhere after the common part: refused
    QueuedWait base;
    ASSERT_TRUE(base.Init(person));
    // The bare action adds nothing of its own, so its length marks where the crossing's own fields
    // begin. Each shorter length from there up to one byte less than the full record must be
    // refused.
    const size_t common = SaveRecordOf(base).size();
    for (size_t cut = common; cut < bytes.size(); ++cut)
    {
        EActionCrossBridge loaded;
        EXPECT_FALSE(ReadSaveRecord(loaded, bytes.substr(0, cut))) << cut;
    }

    // a number that is not one in place of the end offset (found by its
    // bytes behind the common part)
    std::string damaged = bytes;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float offset = crossing.GetEndOffset();
    const std::string offsetBytes(reinterpret_cast<const char*>(&offset), sizeof offset);
    // The search starts behind the common part so that a chance match there is not hit. The
    // target's x holds the same amount with the opposite sign, 196.5 against -196.5, so its bytes
    // do not match either.
    const size_t at = damaged.find(offsetBytes, common);
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same size, so the record keeps its length and can only be refused
    // for the value.
    damaged.replace(at, sizeof nan, std::string(reinterpret_cast<const char*>(&nan), sizeof nan));
    EActionCrossBridge loaded;
    EXPECT_FALSE(ReadSaveRecord(loaded, damaged));
}

// Checks both directions against a sample kept with the sources: the writer has to produce it and
// the reader has to accept it. The set-up here is part of the sample, so a change to the spot, the
// radius, the updates or the order in which actors are added can break the match.
TEST_F(CrossBridgeTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    // a person 10 past end A's spot, one tick into its crossing
    CrossingPerson* person = AddPerson(SpotA(30.0f, 10.0f));
    EActionCrossBridge crossing;
    ASSERT_TRUE(crossing.Init(person, mBridge));
    ASSERT_EQ(crossing.Update(), kActionRunning);
    // The second update takes the first step, so the record is that of a unit on its way and not
    // of one that has just planned.
    ASSERT_EQ(crossing.Update(), kActionRunning);
    {
        // the file is committed when the archive goes
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("crossing.arc"), nullptr, 0, 1));
        ASSERT_TRUE(crossing.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "crossing.arc");
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/cross_bridge_action.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    // The reader works on a copy in the test's own directory and not on the sample itself.
    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    EActionCrossBridge back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetOwner(), person);
    EXPECT_EQ(back.GetBridge(), mBridge);
    EXPECT_FALSE(back.IsPlanPending());
    // End B's spot less half the radius: -181.5 - 15 = -196.5.
    EXPECT_NEAR(back.GetTarget().x, SpotB(30.0f).x - 15.0f, 1e-2f);
    EXPECT_NEAR(back.GetDirection().x, -1.0f, 1e-5f);
    // The default of a person that cannot run, not the 4 it walks at: the record carries the
    // stored default.
    EXPECT_EQ(back.GetDefaultSpeed(), 2.0f);
}

// The counterpart to the pause on ordinary ground. A paused crossing takes orders only where the
// unit could move on; here the speed factor is not above 0, so the pause stays closed to them.
TEST_F(CrossBridgeTest, APauseWhereTheUnitCannotMoveTakesNoOtherOrders)
{
    // deep water round end A's spot: nothing may move there
    mDir.Write("terrain.xml", "<terrains>\n  <terrain name=\"Deep\"></terrain>\n</terrains>\n");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
    const Vector spot = SpotA(30.0f);
    auto* area = new EVirtualObject();
    EPolygon& outline = area->GetOutline();
    // The square spans 200 to each side of the spot, from -18.5 to 381.5 along x, so the unit is
    // inside it both at the start and when it pauses. The bounds are recalculated once all points
    // are in.
    outline.AddPoint(spot.x - 200.0f, -200.0f, 0.0f, false);
    outline.AddPoint(spot.x + 200.0f, -200.0f, 0.0f, false);
    outline.AddPoint(spot.x + 200.0f, 200.0f, 0.0f, false);
    outline.AddPoint(spot.x - 200.0f, 200.0f, 0.0f, false);
    outline.SetClosed(true);
    outline.RecalcBounds();
    area->SetTerrainType(BLString("Deep"));
    area->SetHeight(100.0f);
    ASSERT_EQ(mScene->AddActor(area, false), area);

    CrossingPerson* person = AddPerson(spot);
    // Confirms the ground before the crossing is tried. If the unit could move here, the checks
    // below would be testing the other kind of pause.
    ASSERT_LE(mRouter->GetSpeedFactorFor(person, person->GetPosition()), 0.0f);
    EActionCrossBridge* action = Push(person);
    ASSERT_NE(action, nullptr);
    // The crossing starts although nothing may move on this ground, so the terrain does not hold
    // back the plan.
    person->GetActionList().Update();
    mBlocked = true;
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_TRUE(action->IsPaused());
    EXPECT_FALSE(action->IsInterruptible());
    EXPECT_EQ(person->PushAction<EActionCrossBridge>(4, mBridge), nullptr) << "a replacing order is refused";

    person->GetActionList().AbortAll(false);
    person->GetActionList().Clear();
    // The person and the area leave the scene before the terrain table is destroyed, so neither is
    // left in a scene whose table is gone.
    mScene->RemoveActor(person);
    mScene->RemoveActor(area);
    ETerrainTable::Destroy();
}
