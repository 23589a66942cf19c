// The bridge-laying truck's install action: the segment count, the whole
// build with the real boat function, the turn onto the point, a busy, built
// or blocked point, the distance check, and an abort that gives the point,
// the work point and the truck's commands back.

#include "../vehicles/BoatTestFixture.h"
#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionPush.h"
#include "game/map/EVirtualObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kFrameCap = 40000;

struct TickerLine
{
    BLWString text;
    int32_t player;
};

class PontoonBuildTest : public boattest::BoatTest
{
protected:
    void SetUp() override
    {
        BoatTest::SetUp();
        mPoint = AddInstallPoint();
        // a gap 303 long: three segments
        mPoint->SetArea(kit::Vector(303.0f, 200.0f, 50.0f), boattest::kInstallCentre, kit::Matrix3());
        mTruck = AddWorkingTruck(*mPoint);
        ASSERT_NE(mTruck, nullptr);
        GetActionHudHooks().addMessageForPlayer = [this](const BLWString& textId, int32_t player, float,
                                                         float, float) {
            mTicker.push_back({textId, player});
        };
    }
    void TearDown() override
    {
        GetActionHudHooks().addMessageForPlayer = nullptr;
        BoatTest::TearDown();
    }

    // A truck with the commands the build switches, standing where the
    // point sends it (kind 23: beside the staging end, clear of the gap).
    EVehicle* AddWorkingTruck(const EBridgeInstallPoint& point)
    {
        EVehicle* truck = AddTruck(point.GetEndA());
        if (truck == nullptr)
            return nullptr;
        truck->SetPosition(point.GetCommandTargetPosition(truck, EBridgeInstallPoint::kPurposeEndA, nullptr));
        for (const char* name : {"GoHome", "MoveTo", "Install"})
            truck->AssignCommand(BLString(name), 1);
        return truck;
    }
    static EVFBoat& Function(EVehicle* truck) { return Boat(truck); }

    // One frame: the boat function, then the head action.
    static void Frame(EVehicle& truck)
    {
        Boat(&truck).Update();
        truck.GetActionList().Update();
    }
    // Frames until the condition holds or the truck has nothing left to
    // do; false when the cap was reached first.
    bool RunUntil(EVehicle& truck, const std::function<bool()>& done)
    {
        for (int32_t k = 0; k < kFrameCap; ++k)
        {
            if (done() || !truck.HasActions())
                return true;
            Frame(truck);
        }
        return false;
    }
    static EActionInstall* Install(EVehicle& truck)
    {
        return static_cast<EActionInstall*>(truck.FindAction("EActionInstall"));
    }

    EBridgeInstallPoint* mPoint = nullptr;
    EVehicle* mTruck = nullptr;
    std::vector<TickerLine> mTicker;
};

TEST(PontoonSegments, TheCountIsTwiceTheLengthOverTwoHundredAndTwo)
{
    struct Case
    {
        float length;
        int32_t segments;
    };
    for (const Case& c :
         {Case{303.0f, 3}, Case{202.0f, 2}, Case{201.9f, 1}, Case{101.0f, 1}, Case{100.0f, 0}, Case{1.0f, 0}})
    {
        EXPECT_EQ(EActionInstall::SegmentsFor(c.length), c.segments) << c.length;
    }
}

TEST_F(PontoonBuildTest, AGapOf303IsBridgedWithThreeSegments)
{
    EVFBoat& boat = Function(mTruck);
    auto* install = mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint));
    ASSERT_NE(install, nullptr);
    EXPECT_FALSE(install->IsInterruptible());

    // state 0 takes the point and switches the truck's commands off
    Frame(*mTruck);
    EXPECT_EQ(install->GetState(), 1);
    EXPECT_TRUE(mPoint->IsInUse());
    EXPECT_TRUE(mPoint->AreBarricadesActive());
    EXPECT_EQ(boat.GetInstallPoint(), mPoint);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 0);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 0);

    // the arm needs 1.8 s
    const int32_t armFrames = static_cast<int32_t>(std::ceil(1.8f / Dt()));
    for (int32_t k = 0; k < armFrames - 2; ++k)
        Frame(*mTruck);
    EXPECT_EQ(install->GetState(), 1);

    // count the passes through the segment loop (state 9 to 10) and the
    // states seen
    int32_t passes = 0;
    int32_t last = install->GetState();
    std::vector<int32_t> order{last};
    ASSERT_TRUE(RunUntil(*mTruck,
                         [&]
                         {
                             EActionInstall* running = Install(*mTruck);
                             if (running == nullptr)
                                 return true;
                             const int32_t state = running->GetState();
                             if (state != last)
                             {
                                 if (last == 9 && state == 10)
                                     ++passes;
                                 order.push_back(state);
                                 last = state;
                             }
                             return false;
                         }));
    EXPECT_FALSE(mTruck->HasActions());
    EXPECT_EQ(passes, 3);
    const std::vector<int32_t> start = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 9};
    ASSERT_GE(order.size(), start.size());
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + static_cast<long>(start.size())), start);
    const std::vector<int32_t> end = {19, 20, 21, 22, 23, 24};
    EXPECT_EQ(std::vector<int32_t>(order.end() - static_cast<long>(end.size()), order.end()), end);

    // three pontoons lie in the scene; the point is built and free
    EXPECT_EQ(CountObjectsOf(mPontoon), 3);
    EXPECT_TRUE(mPoint->IsInstalled());
    EXPECT_FALSE(mPoint->IsInUse());
    EXPECT_FALSE(mPoint->AreBarricadesActive());
    EXPECT_TRUE(boat.mInstalled);
    EXPECT_EQ(boat.GetInstallPoint(), nullptr);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 1);
    EXPECT_EQ(boat.mState, EVFBoat::kFloating);
    EXPECT_FALSE(boat.IsRopeVisible());
    EXPECT_TRUE(mTicker.empty());

    // a built point takes no second bridge; the blocked message only when
    // the laid bridge blocks the area
    EVehicle* second = AddWorkingTruck(*mPoint);
    ASSERT_NE(second->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*second);
    EXPECT_FALSE(second->HasActions());
    EXPECT_EQ(Function(second).GetInstallPoint(), nullptr);
    EXPECT_EQ(mTicker.empty(), mPoint->IsAreaFree());
    EXPECT_EQ(second->IsCommandEnabled(BLString("GoHome")), 1);
}

TEST_F(PontoonBuildTest, TheTruckTurnsOntoThePointUnlessItWouldCollide)
{
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    for (const bool collides : {false, true})
    {
        SCOPED_TRACE(collides);
        EBridgeInstallPoint* point = AddInstallPoint();
        point->SetArea(kit::Vector(303.0f, 200.0f, 50.0f), kit::Vector(5000.0f, 0.0f, 0.0f), turned);
        EVehicle* truck = AddWorkingTruck(*point);
        ASSERT_NE(truck, nullptr);
        ERouteFinder::GetInstance()->SetCollisionTest(
            [collides](EActor*, const kit::Vector&, const kit::Matrix3&, int32_t, int32_t)
            { return collides; });
        ASSERT_NE(truck->PushAction<EActionInstall>(0, static_cast<EActor*>(point)), nullptr);
        Frame(*truck);
        EXPECT_EQ(Install(*truck)->GetState(), 1);
        EXPECT_EQ(truck->GetRotation().IsNear(turned, 1e-5f), !collides);
        truck->ClearActions();
    }
    ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
}

TEST_F(PontoonBuildTest, ASecondTruckAtABusyFreePointFailsAtOnceWithoutAMessage)
{
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*mTruck);
    ASSERT_TRUE(mPoint->IsInUse());

    // the area itself is free: the busy point fails without a message
    ERouteFinder::GetInstance()->SetBoxTest(
        [](const kit::Vector&, const kit::Vector&, const kit::Matrix3&, int32_t, int32_t) { return false; });
    EVehicle* second = AddWorkingTruck(*mPoint);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*second);
    ERouteFinder::GetInstance()->SetBoxTest(nullptr);
    EXPECT_FALSE(second->HasActions());
    EXPECT_TRUE(mTicker.empty());
    // the first keeps the point, the second's commands stay on
    EXPECT_TRUE(mPoint->IsInUse());
    EXPECT_EQ(Function(mTruck).GetInstallPoint(), mPoint);
    EXPECT_EQ(Function(second).GetInstallPoint(), nullptr);
    EXPECT_EQ(second->IsCommandEnabled(BLString("GoHome")), 1);
    EXPECT_EQ(Install(*mTruck)->GetState(), 1);
}

TEST_F(PontoonBuildTest, ABlockedPointFailsWithTheTickerMessageToTheTrucksPlayer)
{
    mTruck->SetOwner(2);
    ERouteFinder::GetInstance()->SetBoxTest(
        [](const kit::Vector&, const kit::Vector&, const kit::Matrix3&, int32_t, int32_t) { return true; });
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*mTruck);
    EXPECT_FALSE(mTruck->HasActions());
    ASSERT_EQ(mTicker.size(), 1u);
    EXPECT_EQ(mTicker[0].text, BLWString(u"ALLM_FGRB_BLOCKED"));
    EXPECT_EQ(mTicker[0].player, 2);
    EXPECT_FALSE(mPoint->IsInUse());
    EXPECT_FALSE(mPoint->AreBarricadesActive());
    EXPECT_EQ(Function(mTruck).GetInstallPoint(), nullptr);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
    ERouteFinder::GetInstance()->SetBoxTest(nullptr);
}

TEST_F(PontoonBuildTest, ABuildAbortedInStateNineLeavesThePointFreeAndGoHomeOn)
{
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    ASSERT_TRUE(RunUntil(*mTruck, [this] { return Install(*mTruck)->GetState() == 9; }));
    ASSERT_TRUE(mTruck->HasActions());
    ASSERT_EQ(Install(*mTruck)->GetState(), 9);
    ASSERT_TRUE(mPoint->AreBarricadesActive());
    const int32_t gapId = mPoint->GetGapBarricade()->GetId();
    const int32_t approachId = mPoint->GetApproachBarricade()->GetId();

    // an order that replaces everything: abort, then clear
    mTruck->ClearActions();
    EXPECT_FALSE(mTruck->HasActions());
    EXPECT_FALSE(mPoint->IsInUse());
    EXPECT_FALSE(mPoint->IsInstalled());
    EXPECT_FALSE(mPoint->AreBarricadesActive());
    EXPECT_EQ(mPoint->GetGapBarricade(), nullptr);
    EXPECT_EQ(mScene->GetActor(gapId), nullptr);
    EXPECT_EQ(mScene->GetActor(approachId), nullptr);
    EXPECT_EQ(Function(mTruck).GetInstallPoint(), nullptr);
    EXPECT_FALSE(Function(mTruck).mInstalled);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 1);

    // the point can be worked again
    EVehicle* second = AddWorkingTruck(*mPoint);
    ASSERT_NE(second->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*second);
    EXPECT_EQ(Install(*second)->GetState(), 1);
    EXPECT_TRUE(mPoint->IsInUse());
}

TEST_F(PontoonBuildTest, ATruckDrivenOutOfReachFailsAndGivesThePointBack)
{
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    Frame(*mTruck);
    ASSERT_TRUE(mPoint->IsInUse());
    // 1.5 x the radius from the staging end is the limit
    const float reach = 1.5f * mTruck->GetRadius();
    mTruck->SetPosition(mPoint->GetEndA() + kit::Vector(reach - 1.0f, 0.0f, 0.0f));
    Frame(*mTruck);
    ASSERT_TRUE(mTruck->HasActions());
    mTruck->SetPosition(mPoint->GetEndA() + kit::Vector(reach + 1.0f, 0.0f, 0.0f));
    Frame(*mTruck);
    EXPECT_FALSE(mTruck->HasActions());
    EXPECT_FALSE(mPoint->IsInUse());
    EXPECT_EQ(Function(mTruck).GetInstallPoint(), nullptr);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
}

TEST_F(PontoonBuildTest, AMissingOrWrongTargetFailsAndTakesNothing)
{
    EObject* pontoon = static_cast<EObject*>(mScene->CreateObject(mPontoon, -1));
    ASSERT_NE(pontoon, nullptr);
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EGenericObject*>(pontoon)), nullptr);
    Frame(*mTruck);
    EXPECT_FALSE(mTruck->HasActions());

    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    mScene->RemoveActor(mPoint);
    mPoint = nullptr;
    Frame(*mTruck);
    EXPECT_FALSE(mTruck->HasActions());
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
}

} // namespace

namespace
{

TEST_F(PontoonBuildTest, ABuildLoadedMidwayKeepsItsPlaceAndStillGivesThePointBack)
{
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    ASSERT_TRUE(RunUntil(*mTruck,
                         [this]
                         {
                             const EActionInstall* install = Install(*mTruck);
                             return install->GetState() == 9 && install->GetSegments() == 1;
                         }));
    const EActionInstall* saved = Install(*mTruck);
    ASSERT_NE(saved, nullptr);
    const float timer = saved->GetTimer();

    // the list as a save game holds it, read back into the emptied list
    // (which drops the action without giving anything back, as loading does)
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->GetActionList().SerializeTo(&written));
    mTruck->GetActionList().Clear();
    ASSERT_TRUE(mPoint->IsInUse());
    ASSERT_TRUE(mTruck->GetActionList().SerializeFrom(archivecuts::Readable(written).get()));
    EActionInstall* loaded = Install(*mTruck);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTargetId(), mPoint->GetId());
    EXPECT_EQ(loaded->GetState(), 9);
    EXPECT_EQ(loaded->GetSegments(), 1);
    EXPECT_FLOAT_EQ(loaded->GetTimer(), timer);
    EXPECT_FALSE(loaded->IsInterruptible());

    // it goes on where it was, and an abort still gives the point back
    ASSERT_TRUE(RunUntil(*mTruck, [this] { return Install(*mTruck)->GetState() == 10; }));
    EXPECT_EQ(Install(*mTruck)->GetState(), 10);
    mTruck->ClearActions();
    EXPECT_FALSE(mPoint->IsInUse());
    EXPECT_FALSE(mPoint->AreBarricadesActive());
    EXPECT_EQ(Function(mTruck).GetInstallPoint(), nullptr);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 1);
}

} // namespace

namespace
{

TEST_F(PontoonBuildTest, TheCraneSoundPlaysWhenTheArmSwingsAndTheWinchStarts)
{
    EGameSound* sound = EGameSound::GetInstance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(mTruck->PushAction<EActionInstall>(0, static_cast<EActor*>(mPoint)), nullptr);
    const int32_t before = sound->GetCounter();
    Frame(*mTruck);
    // the arm swings out
    EXPECT_EQ(sound->GetCounter(), before + 1);
    // the winch pays out for the boat, then lifts it after "put"; nothing
    // else sounds until the boat is launched
    ASSERT_TRUE(RunUntil(*mTruck, [this] { return Install(*mTruck)->GetState() == 4; }));
    EXPECT_EQ(sound->GetCounter(), before + 2);
    ASSERT_TRUE(RunUntil(*mTruck, [this] { return Install(*mTruck)->GetState() == 6; }));
    EXPECT_EQ(sound->GetCounter(), before + 3);
    EXPECT_EQ(Function(mTruck).mState, EVFBoat::kHanging);
    EXPECT_TRUE(Function(mTruck).IsBoatCarried());
}

} // namespace
