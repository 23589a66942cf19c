// The cooling action: set-up refusals, endless cooling in reach, the ends,
// the water cannon's wait for its aim and the ladder's heat from the first
// update, the person's side of the target, Stop and the record.

#include "FireFightFixture.h"
#include "game/actions/EActionBasket.h"
#include "game/actions/EActionCool.h"
#include "game/actions/EActionExtinguish.h"
#include "game/controller/GameQueries.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFTurntableLadder.h"

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

constexpr uint32_t kCoolable = 128;

class CoolTest : public FireFightTest
{
protected:
    // A coolable object with one outside and one inside fire object, cold.
    EObject* AddTank(const kit::Vector& at)
    {
        // A second call points mOutside and mInside at the new tank's fire objects, so heat checks
        // read the tank added last.
        EObject* tank = AddObject(at, false);
        tank->SetFlags(kCoolable);
        mOutside = AddFire(tank, at, false);
        mInside = AddFire(tank, at + kit::Vector(5.0f, 0.0f, 0.0f), false, true);
        return tank;
    }
    EActionCool* Push(EGenericObject* unit, EGenericObject* target)
    {
        return unit->PushAction<EActionCool>(0, target);
    }

    EFireObject* mOutside = nullptr;
    EFireObject* mInside = nullptr;
};

// A refused push returns null and leaves the unit's list empty. The tank differs from the plain
// object in its kCoolable flag and its fire objects.
TEST_F(CoolTest, OnlyCoolableTargetsAreTaken)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* plain = AddObject(kit::Vector(100.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(Push(unit, plain), nullptr);
    EXPECT_EQ(Push(unit, nullptr), nullptr);
    EXPECT_EQ(unit->GetActionCount(), 0);
    EObject* tank = AddTank(kit::Vector(100.0f, 0.0f, 0.0f));
    EActionCool* action = Push(unit, tank);
    ASSERT_NE(action, nullptr);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), tank->GetId());
}

// Heat input starts at 0 and must fall on each of the 50 updates, so the cooling adds up. Nothing
// here clears it between updates. The inside fire object stays at 0 because the person is in no
// house.
TEST_F(CoolTest, CoolingInReachNeverEndsByItself)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    unit->mEquipment = 1;
    EObject* tank = AddTank(kit::Vector(200.0f, 0.0f, 0.0f));
    EActionCool* action = Push(unit, tank);
    float previous = 0.0f;
    for (int32_t update = 0; update < 50; ++update)
    {
        ASSERT_EQ(action->Update(), 0) << update;
        EXPECT_LT(mOutside->GetHeatInput(), previous);
        previous = mOutside->GetHeatInput();
    }
    EXPECT_FLOAT_EQ(mInside->GetHeatInput(), 0.0f);
    EXPECT_TRUE(Played(*unit, "useextinguis"));
    EXPECT_TRUE(Role(unit)->IsExtinguisherActive());
    EXPECT_GT(action->GetSoundHandle(), 0);

    // Stop is what switches the extinguisher off and puts the person back in the idle pose with
    // the equipment in hand.
    action->Stop(false);
    EXPECT_EQ(unit->animations.back(), "idleequipped");
    EXPECT_FALSE(Role(unit)->IsExtinguisherActive());
}

// Each case changes one thing between the push and the first update, then reads that update's
// result: 0 goes on, 1 ends. For the limits, 310 - 21.2 = 288.8 lies within 300 and 330 - 21.2 =
// 308.8 does not; 760 gives 738.8 within 750 and 780 gives 758.8 beyond it. Empty hands are not
// held to either limit, as 5000 still returns 0.
TEST_F(CoolTest, TheActionEndsWhenTheTargetOrTheMeansGo)
{
    struct Case
    {
        const char* what;
        int32_t equipment;
        float distance;
        std::function<void(EObject*, SquadPerson*)> arrange;
        int32_t result;
    };
    // the gap is the distance of the centres less both half diagonals (21.2)
    const Case cases[] = {
        {"extinguisher in reach", 1, 310.0f, [](EObject*, SquadPerson*) {}, 0},
        {"extinguisher beyond 300", 1, 330.0f, [](EObject*, SquadPerson*) {}, 1},
        {"hose in reach", 256, 760.0f, [](EObject*, SquadPerson*) {}, 0},
        {"hose beyond 750", 256, 780.0f, [](EObject*, SquadPerson*) {}, 1},
        {"hose taken away", 256, 100.0f,
         [this](EObject*, SquadPerson* p) { mScene->RemoveFirehose(p->GetFirehoseId()); }, 1},
        {"empty hands far away", 0, 5000.0f, [](EObject*, SquadPerson*) {}, 0},
        {"no longer coolable", 1, 100.0f, [](EObject* t, SquadPerson*) { t->ClearFlags(kCoolable); }, 1},
        {"target gone", 1, 100.0f, [this](EObject* t, SquadPerson*) { mScene->RemoveActor(t); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Empties the scene so that no unit, hose or tank of the last case remains. The fixture's
        // fire pointers are stale from here until AddTank sets them again.
        mScene->Clear();
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.equipment == 256)
            GiveHose(unit, AddObject(kit::Vector(-900.0f, 0.0f, 0.0f), false));
        unit->mEquipment = c.equipment;
        EObject* tank = AddTank(kit::Vector(c.distance, 0.0f, 0.0f));
        EActionCool* action = Push(unit, tank);
        ASSERT_NE(action, nullptr);
        c.arrange(tank, unit);
        // Set again after arrange, so "hose taken away" updates with 256 still in hand and has to
        // end because the hose itself is gone.
        unit->mEquipment = c.equipment;
        EXPECT_EQ(action->Update(), c.result);
    }
    // a vehicle with neither cannon
    EVehicle* truck = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    // The set-up takes a vehicle without a cannon; it is the first update that ends the action.
    EXPECT_EQ(Push(truck, AddTank(kit::Vector(300.0f, 0.0f, 0.0f)))->Update(), 1);
}

// One update per case, so the heat input is exactly one tick's share. For the hose that is 40 x 10
// = 400 a second, negative because it cools, times the factor.
TEST_F(CoolTest, RatesAndSidesByUnit)
{
    // extinguisher, hose and empty hands at rates 15, 40, 15 (times 10);
    // inside a house only the inside fire objects
    struct Case
    {
        const char* what;
        int32_t equipment;
        bool inHouse;
        float heat;
    };
    const Case cases[] = {
        {"extinguisher", 1, false, -150.0f},
        {"hose", 256, false, -400.0f},
        {"empty hands", 0, false, -150.0f},
        {"inside a house", 1, true, -150.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.equipment == 256)
            GiveHose(unit, AddObject(kit::Vector(-900.0f, 0.0f, 0.0f), false));
        unit->mEquipment = c.equipment;
        // The house stands 3000 away from both the person and the tank. The side to cool therefore
        // follows from the house set on the person, not from where anything stands.
        if (c.inHouse)
            unit->SetHouse(AddHouse(kit::Vector(0.0f, 3000.0f, 0.0f)));
        EObject* tank = AddTank(kit::Vector(100.0f, 0.0f, 0.0f));
        ASSERT_EQ(Push(unit, tank)->Update(), 0);
        // a second's rate, one tick of it
        const float factor = TickSeconds() * RunningGame()->GetHeatFactor();
        // The other fire object is checked for exactly 0, so cooling both sides at once would fail
        // too.
        EFireObject* cooled = c.inHouse ? mInside : mOutside;
        EFireObject* spared = c.inHouse ? mOutside : mInside;
        EXPECT_FLOAT_EQ(cooled->GetHeatInput(), c.heat * factor);
        EXPECT_FLOAT_EQ(spared->GetHeatInput(), 0.0f);
        if (c.equipment == 256)
        {
            EXPECT_TRUE(Role(unit)->IsJetActive());
            EXPECT_EQ(unit->animations.back(), "usehose");
        }
    }
}

// The cannon's first update only hands over the target; heat and sound wait until it is on target.
// The ladder cools in its first update. Both expect 25 x 10 = 250 a second.
TEST_F(CoolTest, TheCannonWaitsForItsAimAndTheLadderCoolsAtOnce)
{
    EVehicle* tanker = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 8);
    EVFCannon* cannon = firefight::CannonOf(tanker);
    ASSERT_NE(cannon, nullptr);
    cannon->mReach = 1250.0f;
    cannon->mCoolingPower = 25.0f;
    cannon->SetAutoCannon(false);
    EObject* tank = AddTank(kit::Vector(1000.0f, 0.0f, 0.0f));
    EActionCool* action = Push(tanker, tank);
    EXPECT_EQ(action->Update(), 0);
    EXPECT_FLOAT_EQ(mOutside->GetHeatInput(), 0.0f);
    EXPECT_EQ(cannon->mCannonTargetId, tank->GetId());
    EXPECT_EQ(action->GetSoundHandle(), 0);
    // Set by hand, as nothing in this test turns the cannon towards its target.
    cannon->mOnTarget = 1;
    EXPECT_EQ(action->Update(), 0);
    // a second's rate, one tick of it
    const float factor = TickSeconds() * RunningGame()->GetHeatFactor();
    EXPECT_FLOAT_EQ(mOutside->GetHeatInput(), -250.0f * factor);
    EXPECT_GT(action->GetSoundHandle(), 0);
    // the record restarts the loop
    std::unique_ptr<EActionCool> read = RoundTrip(*action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTargetId(), tank->GetId());
    EXPECT_GT(read->GetSoundHandle(), 0);
    EXPECT_EQ(read->GetFireObject(), nullptr);
    ExpectCutRecordsFail(*action);
    action->Stop(false);
    // Stop has to release the cannon's target as well, or the cannon would keep aiming at the tank
    // after the order ended.
    EXPECT_EQ(cannon->mCannonTargetId, -1);
    // out of the cannon's range
    tank->SetTransformRaw(kit::Vector(1400.0f, 0.0f, 0.0f), kit::Matrix3());
    // The tank's box is moved along with its position. At 1400 the tank lies beyond the reach of
    // 1250 even after both sizes are taken off, so the update returns 1.
    Place(*tank, kit::Vector(1400.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    EXPECT_EQ(action->Update(), 1);

    EVehicle* ladderTruck = AddEquippedVehicle(kit::Vector(0.0f, 4000.0f, 0.0f), 6);
    EVFTurntableLadder* ladder = basketaction::LadderOf(ladderTruck);
    ASSERT_NE(ladder, nullptr);
    // From here mOutside belongs to this second tank, so the heat checked below is the ladder's
    // alone.
    EObject* other = AddTank(kit::Vector(800.0f, 4000.0f, 0.0f));
    EActionCool* ladderCool = Push(ladderTruck, other);
    EXPECT_EQ(ladderCool->Update(), 0);
    EXPECT_FLOAT_EQ(mOutside->GetHeatInput(), -250.0f * factor);
    EXPECT_EQ(ladder->GetCannonTargetId(), other->GetId());
    ladderCool->Stop(false);
    EXPECT_EQ(ladder->GetCannonTargetId(), -1);

    // a sample only for a saved handle above 0
    EActionCool quiet;
    // Init without an update never starts the sound, so the record is saved without a handle above
    // 0 and loading it must not start one.
    quiet.Init(ladderTruck, other);
    std::unique_ptr<EActionCool> silent = RoundTrip(quiet);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetSoundHandle(), 0);
}

} // namespace
