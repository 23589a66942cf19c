// Manning and leaving the basket cannon: both fail on purpose so that the
// person's list empties, and both end at once outside a basket.

#include "FireFightFixture.h"
#include "game/actions/EActionBasket.h"
#include "game/actions/EActionStopUseCannon.h"
#include "game/actions/EActionUseCannon.h"
#include "game/vehicles/EVFTurntableLadder.h"

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

TEST_F(FireFightTest, UsingTheCannonLeavesThePersonWithAnEmptyList)
{
    EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
    EVFTurntableLadder* ladder = basketaction::LadderOf(truck);
    ASSERT_NE(ladder, nullptr);
    ladder->mCannon = std::make_unique<EObject>();
    const kit::Matrix3 cannonRotation = kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), 1.0f);
    ladder->mCannon->SetTransformRaw(kit::Vector(0.0f, 0.0f, 500.0f), cannonRotation);
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 500.0f));
    unit->SetVehicle(truck);

    ASSERT_NE(unit->PushAction<EActionUseCannon>(0), nullptr);
    ASSERT_NE(unit->PushAction<EActionWait>(0, 5.0f), nullptr);
    EXPECT_EQ(unit->GetActionList().Update(), 2);
    EXPECT_EQ(unit->GetActionCount(), 0);
    EXPECT_EQ(ladder->mUsingCannon, 1);
    EXPECT_EQ(unit->animations.back(), "holdobj2");
    EXPECT_EQ(unit->lastLooped, 1);

    ladder->mCannonRotation = cannonRotation;
    ASSERT_NE(unit->PushAction<EActionStopUseCannon>(0), nullptr);
    ASSERT_NE(unit->PushAction<EActionWait>(0, 5.0f), nullptr);
    EXPECT_EQ(unit->GetActionList().Update(), 2);
    EXPECT_EQ(unit->GetActionCount(), 0);
    EXPECT_EQ(ladder->mUsingCannon, 0);
    EXPECT_EQ(unit->idles, 1);
    EXPECT_TRUE(ladder->mCannonRotation.Column(0).IsNear(kit::Vector(1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(unit->GetRotation().Column(0).IsNear(cannonRotation.Column(0), 1e-5f));

    // outside a basket both end at once and leave the list to run on
    unit->SetVehicle(nullptr);
    for (const bool stop : {false, true})
    {
        SCOPED_TRACE(stop);
        if (stop)
            unit->PushAction<EActionStopUseCannon>(0);
        else
            unit->PushAction<EActionUseCannon>(0);
        unit->PushAction<EActionWait>(0, 5.0f);
        EXPECT_EQ(unit->GetActionList().Update(), 1);
        EXPECT_EQ(unit->GetActionCount(), 1);
        unit->ClearActions();
    }
    // the records hold the common part only
    EActionUseCannon use;
    use.Init(unit);
    EXPECT_NE(RoundTrip(use), nullptr);
}

} // namespace
