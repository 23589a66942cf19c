// The basket-up action of the turntable ladder: who may run it, the
// initial targets, the targets taken from the served object (turn folding,
// reach, the -45 turn), arrival at an open house, the looping sound and the
// saved record.

#include "BasketFixture.h"

#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "platform/kit/KitEntity.h"

#include <cmath>
#include <memory>
#include <string>

using baskettest::BasketTest;
using baskettest::WindowHouse;

namespace
{

constexpr float kRadiansPerDegree = 0.017453292f;

class BasketUpTest : public BasketTest
{
protected:
    // The window seen from the ladder's base part: azimuth relative to the
    // truck's heading and elevation in degrees, at the distance; the basket
    // point is the window raised by 25, so the window lies 25 lower.
    kit::Vector WindowFrom(const EVehicle& truck, float heading, float azimuth, float elevation,
                           float distance)
    {
        const kit::Vector base = Ladder(const_cast<EVehicle*>(&truck)).GetBase()->GetPosition();
        const float turn = (heading + azimuth) * kRadiansPerDegree;
        const float up = elevation * kRadiansPerDegree;
        return kit::Vector(base.x + distance * std::cos(up) * std::cos(turn),
                           base.y + distance * std::cos(up) * std::sin(turn),
                           base.z + distance * std::sin(up) - 25.0f, 1.0f);
    }

    // The reach the basket adds: the base-to-basket distance less 40.
    static float BasketReach(EVFTurntableLadder& ladder)
    {
        return (ladder.GetBase()->GetPosition() - ladder.GetBasket()->GetPosition()).Length() - 40.0f;
    }
};

TEST_F(BasketUpTest, OnlyALadderTruckRunsItAndNoOrderInterruptsIt)
{
    EPerson* person = AddPerson();
    EXPECT_EQ(person->PushAction<EActionBasketUp>(0), nullptr);
    EXPECT_EQ(person->GetActionList().GetCount(), 0);

    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    auto* up = truck->PushAction<EActionBasketUp>(0);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetTypeId(), 7);
    EXPECT_STREQ(up->GetClassName(), "EActionBasketUp");
    EXPECT_FALSE(up->IsInterruptible());
    EXPECT_TRUE(up->IsSoundPending());
    EXPECT_EQ(up->GetSound(), 0);
    // an order that replaces what the truck does is refused
    EXPECT_EQ(truck->PushAction<EActionWait>(4, 1.0f), nullptr);
    EXPECT_EQ(truck->GetActionList().GetHead(), up);

    EActionInfo info;
    up->GetInfo(&info);
    EXPECT_EQ(info.mOwner, truck);
    EXPECT_EQ(info.GetKind(0), EActionInfoKind::kInt);
    EXPECT_EQ(info.GetInt(0), 0);
}

TEST_F(BasketUpTest, WithoutAServedObjectItExtendsTo30RaisesTo30DegreesAndExtendsTo50)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(500.0f, 500.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    auto* up = truck->PushAction<EActionBasketUp>(0);
    ASSERT_NE(up, nullptr);

    // the phases one after the other: no raise before the pre-extension,
    // no second extension before the raise
    int32_t updates = 0;
    int32_t result = kActionRunning;
    while (result == kActionRunning && updates < 500)
    {
        const float extension = ladder.mExtension;
        const float pitch = ladder.mPitch;
        result = up->Update();
        ++updates;
        if (ladder.mPitch != pitch)
        {
            EXPECT_GE(extension, 30.0f) << updates;
        }
        if (ladder.mExtension > 30.0f)
        {
            EXPECT_FLOAT_EQ(ladder.mPitch, -30.0f) << updates;
        }
        if (result == kActionRunning && up->GetState() < 4)
        {
            EXPECT_EQ(ladder.mBasketMoving, 1) << updates;
        }
    }
    EXPECT_EQ(result, kActionDone);
    EXPECT_FLOAT_EQ(up->GetElevationTarget(), -30.0f);
    EXPECT_FLOAT_EQ(up->GetTurnTarget(), 0.0f);
    EXPECT_FLOAT_EQ(up->GetExtensionTarget(), 50.0f);
    EXPECT_FLOAT_EQ(ladder.mExtension, 50.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, -30.0f);
    EXPECT_FLOAT_EQ(ladder.mYaw, 0.0f);
    EXPECT_EQ(ladder.mBasketUp, 1);
    EXPECT_EQ(ladder.mBasketMoving, 0);
    // 15 steps to 30, 30 steps up, the turn phase that has nothing to do,
    // 10 steps to 50, each phase's closing update and the final answer
    EXPECT_EQ(updates, 15 + 1 + 30 + 1 + 1 + 10 + 1 + 1);
}

TEST_F(BasketUpTest, TheServedObjectsBasketPointGivesElevationTurnAndCappedExtension)
{
    struct Case
    {
        const char* what;
        float heading;
        float azimuth;
        float elevation;
        float distance;
        // the turn target as the action folds it
        float turnTarget;
        // where the turn in steps of 2 ends
        float finalTurn;
        // where the raise in steps of 1 ends
        float finalPitch;
        bool beyondReach;
    };
    const Case cases[] = {
        {"ahead to the right, the -45 turn", 0.0f, -45.0f, 44.5f, 700.0f, -45.0f, -46.0f, -45.0f, false},
        {"to the left", 0.0f, 31.0f, 30.5f, 600.0f, 31.0f, 32.0f, -31.0f, false},
        {"behind a truck facing +y, folded", 90.0f, 135.0f, 20.5f, 650.0f, 135.0f, 136.0f, -21.0f, false},
        {"far beyond the ladder's reach", 0.0f, 11.0f, 59.5f, 5000.0f, 11.0f, 12.0f, -60.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f), c.heading);
        ASSERT_NE(truck, nullptr);
        EVFTurntableLadder& ladder = Ladder(truck);
        WindowHouse* house = AddHouse(WindowFrom(*truck, c.heading, c.azimuth, c.elevation, c.distance));
        ladder.SetTarget(house);
        // the segments picked coarsely before
        for (int32_t k = 0; k < 4; ++k)
            ladder.GetSegment(k)->GetEntity()->SetTraceAccuracy(kit::kTraceBox);
        ladder.GetBasket()->GetEntity()->SetTraceAccuracy(kit::kTraceBox);

        auto* up = truck->PushAction<EActionBasketUp>(0);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->Update(), kActionRunning);
        EXPECT_NEAR(up->GetElevationTarget(), -c.elevation, 0.01f);
        EXPECT_NEAR(up->GetTurnTarget(), c.turnTarget, 0.01f);
        const float needed = c.distance - BasketReach(ladder);
        const float expected = c.beyondReach ? ladder.GetMaxExtension() : needed;
        EXPECT_NEAR(up->GetExtensionTarget(), expected, 0.05f);
        if (c.beyondReach)
        {
            EXPECT_GT(needed, ladder.GetMaxExtension());
        }
        EXPECT_EQ(ladder.GetBasket()->GetEntity()->GetTraceAccuracy(), kit::kTraceCustomBox);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(ladder.GetSegment(k)->GetEntity()->GetTraceAccuracy(), kit::kTracePolygons);

        EXPECT_EQ(Run(*up), kActionDone);
        EXPECT_FLOAT_EQ(ladder.mYaw, c.finalTurn);
        EXPECT_FLOAT_EQ(ladder.mPitch, c.finalPitch);
        EXPECT_GE(ladder.mExtension, up->GetExtensionTarget());
        EXPECT_LT(ladder.mExtension, up->GetExtensionTarget() + 2.0f);
        EXPECT_EQ(ladder.mBasketUp, 1);
        truck->GetActionList().Clear();
    }
}

TEST_F(BasketUpTest, ArrivalWithAPersonInTheBasketMarksTheHouse)
{
    for (bool withPerson : {false, true})
    {
        SCOPED_TRACE(withPerson ? "a person in the basket" : "an empty basket");
        EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTurntableLadder& ladder = Ladder(truck);
        WindowHouse* house = AddHouse(WindowFrom(*truck, 0.0f, 10.0f, 40.5f, 600.0f));
        ladder.SetTarget(house);
        if (withPerson)
            ladder.SetBasketPerson(AddPerson());
        auto* up = truck->PushAction<EActionBasketUp>(0);
        ASSERT_NE(up, nullptr);
        int32_t updates = 0;
        while (up->GetState() < 4 && updates++ < 2000)
        {
            EXPECT_EQ(house->mBasketAtHouse, 0);
            up->Update();
        }
        EXPECT_EQ(house->mBasketAtHouse, withPerson ? 1 : 0);
        EXPECT_EQ(ladder.mBasketUp, 1);
        EXPECT_EQ(up->Update(), kActionDone);
        truck->GetActionList().Clear();
    }
}

TEST_F(BasketUpTest, TheLoopingSoundLastsAsLongAsTheActionNotUntilStop)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    auto up = std::make_unique<EActionBasketUp>();
    ASSERT_TRUE(up->Init(truck));
    up->Update();
    const int32_t handle = up->GetSound();
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(EGameSound::IsNetworkHandle(handle));
    EXPECT_FALSE(up->IsSoundPending());
    // a second update starts nothing new
    up->Update();
    EXPECT_EQ(up->GetSound(), handle);

    AHelper::GetInstance()->StartSample(handle, truck->GetPosition());
    up->Stop(true);
    EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(handle));
    up.reset();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(handle));
}

TEST_F(BasketUpTest, ALoadedActionGoesOnAndRestartsItsSound)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    WindowHouse* house = AddHouse(WindowFrom(*truck, 0.0f, -45.0f, 44.5f, 700.0f));
    ladder.SetTarget(house);

    // saved before its first update: no sound yet, none after loading
    EActionBasketUp fresh;
    ASSERT_TRUE(fresh.Init(truck));
    {
        EActionBasketUp loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, SaveRecordOf(fresh)));
        EXPECT_EQ(loaded.GetSound(), 0);
        EXPECT_TRUE(loaded.IsSoundPending());
    }

    // saved in the middle of the raise
    EActionBasketUp running;
    ASSERT_TRUE(running.Init(truck));
    while (running.GetState() < 1 || ladder.mPitch > -20.0f)
        ASSERT_EQ(running.Update(), kActionRunning);
    const std::string bytes = SaveRecordOf(running);

    EActionBasketUp loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), truck);
    EXPECT_EQ(loaded.GetState(), 1);
    EXPECT_FALSE(loaded.IsSoundPending());
    EXPECT_FLOAT_EQ(loaded.GetElevationTarget(), running.GetElevationTarget());
    EXPECT_FLOAT_EQ(loaded.GetTurnTarget(), running.GetTurnTarget());
    EXPECT_FLOAT_EQ(loaded.GetExtensionTarget(), running.GetExtensionTarget());
    EXPECT_FLOAT_EQ(loaded.GetPreExtension(), 30.0f);
    EXPECT_FALSE(loaded.IsInterruptible());
    // the sound plays again under a handle of this session
    EXPECT_NE(loaded.GetSound(), 0);
    EXPECT_NE(loaded.GetSound(), running.GetSound());

    EXPECT_EQ(Run(loaded), kActionDone);
    EXPECT_FLOAT_EQ(ladder.mYaw, -46.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, -45.0f);
    EXPECT_EQ(ladder.mBasketUp, 1);

    // a cut record is refused and leaves the action as it was
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EActionBasketUp cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, length))) << length;
        EXPECT_EQ(cut.GetState(), 0) << length;
        EXPECT_EQ(cut.GetSound(), 0) << length;
        EXPECT_FLOAT_EQ(cut.GetElevationTarget(), -30.0f) << length;
    }
}

TEST_F(BasketUpTest, ALadderTooShortForItsTargetsEndsItsPhasesAtTheTop)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    // at most 24: short of both the pre-extension (30) and the target (50)
    ladder.mLengths = {10.0f, 10.0f, 10.0f, 10.0f};
    ASSERT_FLOAT_EQ(ladder.GetMaxExtension(), 24.0f);
    auto* up = truck->PushAction<EActionBasketUp>(0);
    ASSERT_NE(up, nullptr);
    int32_t updates = 0;
    EXPECT_EQ(Run(*up, &updates, 1000), kActionDone);
    EXPECT_LT(updates, 1000);
    EXPECT_FLOAT_EQ(ladder.mExtension, 24.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, -30.0f);
    EXPECT_EQ(ladder.mBasketUp, 1);
}

} // namespace
