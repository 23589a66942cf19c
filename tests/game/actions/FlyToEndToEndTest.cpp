// Helicopters end to end, headless, with the route finder's own helicopter
// search: one on the ground takes off, flies round a no-flight square,
// lands at its target and stops its rotor; a second one follows it.

#include "../router/RouterEnvironmentTestKit.h"
#include "../world/WorldTestGround.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using kit::Vector;

class FlyToEndToEndTest : public envtest::EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        InstallFlatGround(0.0f);
        mGame = StartGame(0);
        mGame->GetClock().Tick();
        mRouter = ERouteFinder::GetInstance();
    }
    void TearDown() override
    {
        mScene->Clear();
        ClearGround();
        EnvironmentTest::TearDown();
    }
    // A helicopter of 2-D radius 50 standing at the point.
    EVehicle* Helicopter(const Vector& at)
    {
        auto* heli = new EVehicle();
        heli->SetFunctionType(16);
        EXPECT_EQ(mScene->AddActor(heli, false), heli);
        heli->SetTransformRaw(at, kit::Matrix3());
        heli->ResetBoundingBox();
        heli->ExtendBoundingBox(at + Vector(-30.0f, -40.0f, 0.0f), at + Vector(30.0f, 40.0f, 10.0f));
        heli->SetMoveSpeed(20.0f);
        return heli;
    }
    static bool InSquare(const Vector& p, float x, float y, float side)
    {
        return p.x > x && p.x < x + side && p.y > y && p.y < y + side;
    }
    static float Distance2D(const Vector& a, const Vector& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }

    QOR::Game* mGame = nullptr;
    ERouteFinder* mRouter = nullptr;
};

TEST_F(FlyToEndToEndTest, AHelicopterFliesRoundANoFlightSquareLandsAndASecondFollows)
{
    // the square lies across the straight line from start to target
    EVirtualObject* zone = MakeArea(2500.0f, -500.0f, 1000.0f, "Wall");
    zone->SetName(BLWString(u"NoFlight"));
    EVehicle* heli = Helicopter(Vector(0, 0, 0));
    EVehicle* follower = Helicopter(Vector(-600, 400, 0));
    ASSERT_TRUE(heli->GetEquipment()->IsLanded());

    ASSERT_NE(heli->PushAction<EActionFlyTo>(0, 6000.0f, 0.0f, 0.0f, true, 0.0f), nullptr);
    ASSERT_NE(follower->PushAction<EActionHeliFollow>(0, static_cast<EGenericObject*>(heli)), nullptr);

    float highest = 0.0f;
    bool crossed = false;
    int32_t frames = 0;
    std::vector<float> followerGaps;
    while (heli->GetActionCount() > 0 && frames < 4000)
    {
        mRouter->Update();
        heli->GetActionList().Update();
        follower->GetActionList().Update();
        const Vector& at = heli->GetPosition();
        highest = std::max(highest, at.z);
        crossed = crossed || InSquare(at, 2500.0f, -500.0f, 1000.0f);
        followerGaps.push_back(Distance2D(follower->GetPosition(), at));
        ++frames;
    }
    EXPECT_LT(frames, 4000);
    // took off, kept out of the square, landed at the target
    EXPECT_GT(highest, 900.0f);
    EXPECT_FALSE(crossed);
    EXPECT_LT(Distance2D(heli->GetPosition(), Vector(6000, 0, 0)), 60.0f);
    EXPECT_NEAR(heli->GetPosition().z, 0.0f, 1e-3f);
    EXPECT_TRUE(heli->GetEquipment()->IsLanded());
    EXPECT_FALSE(heli->mKinematic);
    EXPECT_FLOAT_EQ(heli->mReplicatedSpeed, 0.0f);

    // the follower is still with it, airborne
    ASSERT_EQ(follower->GetActionCount(), 1);
    EXPECT_TRUE(follower->IsCurrentAction("EActionHeliFollow"));
    EXPECT_GT(follower->GetPosition().z, 100.0f);
    EXPECT_GT(follower->GetPosition().x, 2000.0f);
    EXPECT_LT(followerGaps.back(), 4000.0f);
}

} // namespace
