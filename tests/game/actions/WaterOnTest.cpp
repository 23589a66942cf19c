// The water thrower's switch actions and the wheel loader's bucket.

#include "FireFightFixture.h"
#include "game/actions/EActionMoveBucket.h"
#include "game/actions/EActionWaterOn.h"
#include "game/vehicles/EVFWaterThrower.h"
#include "game/vehicles/EVFWheelLoader.h"

using firetest::FireFightTest;

namespace
{

// These tests push water and bucket actions onto equipped vehicles, call Update by hand and
// compare its answer with the state of the equipment function. The water actions answer 1 at once
// when the vehicle carries a thrower and 2 when the owner has none. The bucket action is checked
// earlier, when it is pushed, and then runs over several updates, sharing the up and moving flags
// with the loader's function.
TEST_F(FireFightTest, TheWaterActionsSetTheThrowersFlagOrFail)
{
    EVehicle* thrower = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 18);
    auto* function = dynamic_cast<EVFWaterThrower*>(thrower->GetEquipment());
    ASSERT_NE(function, nullptr);
    struct Step
    {
        bool on;
        bool active;
    };
    // on twice stays on: no toggling
    const Step steps[] = {{true, true}, {true, true}, {false, false}, {false, false}, {true, true}};
    for (const Step& step : steps)
    {
        EAction* action = step.on ? static_cast<EAction*>(thrower->PushAction<EActionWaterOn>(0))
                                  : static_cast<EAction*>(thrower->PushAction<EActionWaterOff>(0));
        ASSERT_NE(action, nullptr);
        // One update is enough: the flag has its new value by the time the answer is 1.
        EXPECT_EQ(action->Update(), 1);
        EXPECT_EQ(function->IsActive(), step.active);
        // The list is emptied so that the next step's action does not queue behind this one.
        thrower->ClearActions();
    }
    EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 900.0f, 0.0f), 8);
    EXPECT_EQ(truck->PushAction<EActionWaterOn>(0)->Update(), 2);
    EXPECT_EQ(truck->PushAction<EActionWaterOff>(0)->Update(), 2);
    EXPECT_EQ(AddObject(kit::Vector(0.0f, 1900.0f, 0.0f), false)->PushAction<EActionWaterOn>(0)->Update(), 2);
    EActionWaterOff off;
    off.Init(thrower);
    EXPECT_NE(RoundTrip(off), nullptr);
}

TEST_F(FireFightTest, TheBucketMovesInThreeUpdatesAndCannotBeInterrupted)
{
    EVehicle* loader = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 100);
    auto* function = dynamic_cast<EVFWheelLoader*>(loader->GetEquipment());
    ASSERT_NE(function, nullptr);
    // Both flags are set by hand, because the refusal below depends on the pair of them.
    function->SetBucketUp(true);
    function->SetBucketMoving(false);

    // already up, nothing pending: refused; other owners too
    EXPECT_EQ(loader->PushAction<EActionMoveBucket>(0, 0, true), nullptr);
    EXPECT_EQ(loader->GetActionCount(), 0);
    EXPECT_EQ(
        AddEquippedVehicle(kit::Vector(0.0f, 900.0f, 0.0f), 8)->PushAction<EActionMoveBucket>(0, 0, false),
        nullptr);
    EActionMoveBucket orphan;
    EXPECT_FALSE(orphan.Init(nullptr, 0, false));

    auto* lower = loader->PushAction<EActionMoveBucket>(0, 7, false);
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(lower->IsInterruptible());
    // The push alone marks the bucket as moving, before any update has run.
    EXPECT_TRUE(function->IsBucketMoving());
    // a second request while the first is pending is taken
    auto* raise = loader->PushAction<EActionMoveBucket>(0, 0, true);
    // The same request was refused above. It is accepted now because the moving flag is set.
    ASSERT_NE(raise, nullptr);
    // modes 4 and 5 are refused behind it
    EXPECT_EQ(loader->PushAction<EActionWait>(4, 1.0f), nullptr);

    EXPECT_EQ(lower->Update(), 0);
    // The first update already flips the bucket and clears the moving flag, yet the action needs
    // two more updates to answer 1.
    EXPECT_FALSE(function->IsBucketUp());
    EXPECT_FALSE(function->IsBucketMoving());
    EXPECT_EQ(lower->GetStep(), 1);
    std::unique_ptr<EActionMoveBucket> read = RoundTrip(*lower);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStep(), 1);
    EXPECT_FALSE(read->IsUpRequested());
    EXPECT_FALSE(read->IsInterruptible());
    ExpectCutRecordsFail(*lower);
    EXPECT_EQ(lower->Update(), 0);
    EXPECT_EQ(lower->Update(), 1);
}

} // namespace
