// The vehicle handle's crane rows on a crane truck with all its parts: the
// ready test at the edge of its one degree, the stand position for lifting
// and the drop test (reach from where the truck stands, then the place).
#include "game/commands/interface/VehicleObject.h"

#include "../../vehicles/CraneTest.h"

#include <cmath>

using cranetest::CraneTest;

namespace
{

class HandleCraneTest : public CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        mTruck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        mCrane = &Crane(mTruck);
    }

    EVehicle* mTruck = nullptr;
    EVFCrane* mCrane = nullptr;
};

TEST_F(HandleCraneTest, ReadyWhileTheSuperstructureFacesWithinLessThanOneDegree)
{
    const VehicleObject handle(mTruck);
    EXPECT_EQ(handle.IsCraneReady(), 1);
    struct Case
    {
        float yaw;
        uint8_t ready;
    };
    for (const Case c : {Case{0.9f, 1}, Case{1.0f, 0}, Case{-0.9f, 1}, Case{-1.0f, 0}})
    {
        SCOPED_TRACE(c.yaw);
        mCrane->RotateYaw(c.yaw);
        mCrane->PlaceParts();
        EXPECT_EQ(handle.IsCraneReady(), c.ready);
        mCrane->RotateYaw(-c.yaw);
        mCrane->PlaceParts();
    }
    // the rope out is never ready
    mCrane->MoveRope(-4.0f);
    EXPECT_EQ(handle.IsCraneReady(), 0);
}

TEST_F(HandleCraneTest, LiftPositionIsTheStandFoundFromTheTrucksPlace)
{
    EObject* wreck = AddLoad(kit::Vector(2000.0f, 0.0f, 0.0f));
    const GameObject target(wreck);
    const VehicleObject handle(mTruck);
    const float firstReach = 250.0f * 0.25f + 400.0f;

    kit::Vector stand(-1.0f, -1.0f, -1.0f);
    ASSERT_TRUE(handle.GetCraneLiftPosition(&target, stand));
    EXPECT_NEAR(stand.x, 2000.0f - firstReach, 0.01f);
    EXPECT_NEAR(stand.y, 0.0f, 0.01f);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(handle.GetCraneLiftPosition(&target, &x, &y, &z));
    EXPECT_NEAR(x, stand.x, 0.01f);

    // nowhere to stand: false, the position untouched
    mWorld.mFreeSpot = [](kit::Vector&) { return false; };
    wreck->SetPosition(kit::Vector(2500.0f, 0.0f, 0.0f));
    kit::Vector none(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(handle.GetCraneLiftPosition(&target, none));
    EXPECT_FLOAT_EQ(none.x, -1.0f);
    // no target
    EXPECT_FALSE(handle.GetCraneLiftPosition(nullptr, none));
    const GameObject empty;
    EXPECT_FALSE(handle.GetCraneLiftPosition(&empty, none));
}

TEST_F(HandleCraneTest, DropNeedsTheReachFromTheTruckAndAFreePlace)
{
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 150.0f));
    mCrane->SetLoad(load);
    mCrane->PlaceParts();
    const VehicleObject handle(mTruck);
    struct Case
    {
        kit::Vector point;
        bool drop;
    };
    const Case cases[] = {
        // 570 from the base: within the boom with its telescope (650)
        {kit::Vector(200.0f, 450.0f, 0.0f), true},
        // on the truck itself
        {kit::Vector(100.0f, 0.0f, 0.0f), false},
        // free ground beyond the boom with its telescope
        {kit::Vector(300.0f, 1500.0f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point.y);
        EXPECT_EQ(handle.CanCraneDropAt(c.point), c.drop);
        EXPECT_EQ(handle.CanCraneDropAt(c.point.x, c.point.y, c.point.z), c.drop);
    }
    // there the place alone would do
    EXPECT_TRUE(mCrane->CheckLoadPlacement(cases[2].point));
    // without a load nothing can be set down
    mCrane->SetLoad(nullptr);
    EXPECT_FALSE(handle.CanCraneDropAt(cases[0].point));
}

} // namespace
