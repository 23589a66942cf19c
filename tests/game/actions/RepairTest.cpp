// Repairing a vehicle: the steps with the bag, the vehicle that takes no
// orders while it is repaired, the end only once the energy exceeds the
// maximum, the score of a host, Stop in both cases, the idle engineer's
// push, and the record.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionRepair.h"
#include "game/actions/EActionTurnTo.h"
#include "game/controller/EPlayerInfo.h"
#include "game/objects/ObjectHooks.h"
#include "game/sound/EGameSound.h"

namespace
{

using kit::Vector;
using techwork::WorkPerson;
using Played = std::vector<std::string>;

// These tests drive an EActionRepair one update at a time and look at the engineer, the vehicle
// and the bag after each step. The action marks the vehicle as under repair, puts the bag down,
// works until the energy is above the maximum and takes the bag up again. Stop must undo the marks
// from whatever step was reached. Most tests use ToWork to get to the working step, while others
// cover refusal, the info bar hooks, the idle push and the saved record.
class RepairTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        KnowBag();
    }
    void TearDown() override
    {
        // The hooks are global and may hold lambdas that refer to a finished test's local
        // variables, so they are replaced before the base class takes the scene down.
        GetObjectHooks() = ObjectHooks();
        TechnicalWorkTest::TearDown();
    }
    // A damaged squad vehicle (function 1) next to the point.
    EVehicle* Damaged(const Vector& at)
    {
        // Half energy gives the repair something to do. The vehicle starts out commandable, so a
        // test can see the repair take that away and Stop give it back.
        EVehicle* vehicle = AddVehicle(1, at);
        Box(*vehicle, at, 40.0f, 150.0f);
        vehicle->mEnergy = vehicle->mMaxEnergy / 2.0f;
        vehicle->SetCommandable(true, 0);
        return vehicle;
    }
    // The repair runs to its working step.
    static void ToWork(EActionRepair& repair)
    {
        // Three updates lead from step 0 to 3 when animations finish at once: start putting the
        // bag down, lay it, begin the work. A fatal check here only leaves this helper, which is
        // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (int32_t n = 0; n < 3; ++n)
            ASSERT_EQ(repair.Update(), kActionRunning);
        ASSERT_EQ(repair.GetStep(), 3);
    }
};

// The full run: step 1 holds while the animation is unfinished, step 3 is the work, step 4 takes
// the bag up, and one more update ends the action.
TEST_F(RepairTest, TheVehicleIsRepairedUntilItsEnergyExceedsTheMaximum)
{
    WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
    engineer->SetEquipment(EquipmentBag::kEquipment);
    EVehicle* vehicle = Damaged(Vector(120.0f, 0.0f, 0.0f));
    EActionRepair* repair = engineer->PushAction<EActionRepair>(0, static_cast<EGenericObject*>(vehicle));
    ASSERT_NE(repair, nullptr);
    // Taken before the first update, because the working sound must start exactly once in the
    // whole repair, on entering step 3.
    const int32_t sounds = SoundCount();

    engineer->finished = false;
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_EQ(vehicle->mRepairing, 1);
    EXPECT_FALSE(vehicle->IsCommandable());
    EXPECT_EQ(engineer->GetRepairTarget(), vehicle->GetId());
    EXPECT_EQ(repair->GetStep(), 1);
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_EQ(repair->GetStep(), 1);
    engineer->finished = true;
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_TRUE(repair->GetBag().IsDown());
    EXPECT_EQ(engineer->GetEquipment(), 0);
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_EQ(repair->GetStep(), 3);
    EXPECT_EQ(SoundCount(), sounds + 1);

    // at the maximum it goes on
    vehicle->mEnergy = vehicle->mMaxEnergy;
    // Energy equal to the maximum is not enough, however many updates pass; one point more lets
    // the next update leave the working step.
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_EQ(repair->GetStep(), 3);
    vehicle->mEnergy = vehicle->mMaxEnergy + 1.0f;
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_EQ(repair->GetStep(), 4);
    EXPECT_EQ(repair->Update(), kActionRunning);
    EXPECT_FALSE(repair->GetBag().IsDown());
    EXPECT_EQ(engineer->GetEquipment(), EquipmentBag::kEquipment);
    EXPECT_EQ(repair->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds + 1);
    // Taking the bag up plays the same two animations as putting it down, so the pair stands on
    // both sides of the working loop.
    EXPECT_EQ(engineer->played, (Played{"putobj", "putobj_b", "useobjmidloop", "putobj", "putobj_b"}));
}

// Only a null vehicle is refused by Init, which also makes PushAction return null. The other cases
// pass Init and fail in Update.
TEST_F(RepairTest, AMissingVehicleAnOwnerThatIsNoPersonOrAFarVehicleFails)
{
    WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
    EActionRepair refused;
    EXPECT_FALSE(refused.Init(engineer, nullptr));
    EXPECT_EQ(engineer->PushAction<EActionRepair>(0, static_cast<EGenericObject*>(nullptr)), nullptr);

    EVehicle* far = Damaged(Vector(0.0f, 300.0f, 0.0f));
    EActionRepair tooFar;
    ASSERT_TRUE(tooFar.Init(engineer, far));
    EXPECT_EQ(tooFar.Update(), kActionFailed);
    // The distance is checked before the vehicle is marked, so a repair that fails at 300 units
    // leaves no mark behind.
    EXPECT_EQ(far->mRepairing, 0);

    EVehicle* near = Damaged(Vector(100.0f, 0.0f, 0.0f));
    EVehicle* other = Damaged(Vector(-100.0f, 0.0f, 0.0f));
    EActionRepair byVehicle;
    ASSERT_TRUE(byVehicle.Init(other, near));
    EXPECT_EQ(byVehicle.Update(), kActionFailed);

    EActionRepair gone;
    ASSERT_TRUE(gone.Init(engineer, near));
    EXPECT_EQ(gone.Update(), kActionRunning);
    // The action has already started on this vehicle. The next update must notice that it has left
    // the scene and fail.
    mScene->DeleteActor(near);
    EXPECT_EQ(gone.Update(), kActionFailed);
}

// Stop clears the marks, the stored ids and the lying bag in each case, whether aborted or not.
// Only the return of command depends on the vehicle: it needs a squad function and must not be a
// wreck.
TEST_F(RepairTest, StopLetsASquadVehicleTakeOrdersAgainAndGivesTheBagBack)
{
    struct Case
    {
        const char* what;
        bool aborted;
        bool civil;
        bool destroyed;
        bool commandable;
    };
    const Case cases[] = {
        {"aborted", true, false, false, true},
        {"finished", false, false, false, true},
        {"a civil vehicle", true, true, false, false},
        {"a wreck", true, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
        engineer->SetEquipment(EquipmentBag::kEquipment);
        EVehicle* vehicle = Damaged(Vector(120.0f, 0.0f, 0.0f));
        // Function 0 makes it civil before the repair starts. It was commandable until then, so a
        // false at the end shows that Stop did not hand command back.
        if (c.civil)
            vehicle->SetFunctionType(0);
        EActionRepair repair;
        ASSERT_TRUE(repair.Init(engineer, vehicle));
        ASSERT_NO_FATAL_FAILURE(ToWork(repair));
        ASSERT_TRUE(repair.GetBag().IsDown());
        // Set only after the working step is reached, so that the vehicle is wrecked in the middle
        // of a repair.
        if (c.destroyed)
            vehicle->mDestroyed = 1;
        repair.Stop(c.aborted);
        EXPECT_EQ(vehicle->mRepairing, 0);
        EXPECT_EQ(vehicle->IsCommandable(), c.commandable);
        EXPECT_EQ(engineer->GetRepairTarget(), -1);
        // The equipment is back as soon as Stop returns, with no further update to play the
        // pick-up.
        EXPECT_EQ(engineer->GetEquipment(), EquipmentBag::kEquipment);
        EXPECT_FALSE(repair.GetBag().IsDown());
        EXPECT_EQ(repair.GetVehicleId(), -1);
        // Both are deleted so that the next case can place its own pair on the same spots.
        mScene->DeleteActor(vehicle);
        mScene->DeleteActor(engineer);
    }
}

TEST_F(RepairTest, TheInfoBarShowingTheEngineerIsRefreshed)
{
    WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
    EVehicle* vehicle = Damaged(Vector(120.0f, 0.0f, 0.0f));
    EGenericObject* shown = nullptr;
    std::vector<EGenericObject*> refreshed;
    // The variable is captured by reference, so assigning the engineer to it further down changes
    // the hook's answer without installing it again.
    GetObjectHooks().getInfoObject = [&shown] { return shown; };
    GetObjectHooks().setInfoObject = [&refreshed](EGenericObject* object, bool refresh)
    {
        if (refresh)
            refreshed.push_back(object);
    };
    EActionRepair unseen;
    ASSERT_TRUE(unseen.Init(engineer, vehicle));
    EXPECT_EQ(unseen.Update(), kActionRunning);
    unseen.Stop(true);
    EXPECT_TRUE(refreshed.empty());

    shown = engineer;
    EActionRepair seen;
    ASSERT_TRUE(seen.Init(engineer, vehicle));
    EXPECT_EQ(seen.Update(), kActionRunning);
    seen.Stop(false);
    // One update and one Stop together refresh the bar twice, while the same two calls gave
    // nothing when no object was shown.
    EXPECT_EQ(refreshed, (std::vector<EGenericObject*>{engineer, engineer}));
}

// Reaching the working step adds nothing. After that each update adds one for a host, so three
// updates give before + 3, and in single player the counter stays at before.
TEST_F(RepairTest, AHostCountsScoreEightOnEveryWorkingUpdate)
{
    for (const bool host : {false, true})
    {
        SCOPED_TRACE(host ? "host" : "single player");
        mGame->SetGameType(host ? 1 : 0);
        // the counters count in a freeplay game only
        mGame->SetFreeplay(true);
        ASSERT_EQ(IsHostGameType(mGame->GetGameType()), host);
        WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
        EVehicle* vehicle = Damaged(Vector(120.0f, 0.0f, 0.0f));
        // The score belongs to the player who owns the engineer, so the slot is looked up through
        // the owner.
        EPlayerInfo* player = mGame->GetPlayerSlot(engineer->GetOwner());
        ASSERT_NE(player, nullptr);
        const int32_t before = player->GetCounter(EActionRepair::kScoreCategory);
        EActionRepair repair;
        ASSERT_TRUE(repair.Init(engineer, vehicle));
        ASSERT_NO_FATAL_FAILURE(ToWork(repair));
        EXPECT_EQ(player->GetCounter(EActionRepair::kScoreCategory), before);
        for (int32_t n = 0; n < 3; ++n)
            EXPECT_EQ(repair.Update(), kActionRunning);
        EXPECT_EQ(player->GetCounter(EActionRepair::kScoreCategory), before + (host ? 3 : 0));
        repair.Stop(true);
        mScene->DeleteActor(vehicle);
        mScene->DeleteActor(engineer);
    }
    mGame->SetGameType(0);
    mGame->SetFreeplay(false);
}

// The vehicle stands 400 units away, too far to repair from where the engineer is, so the idle
// update has to queue a walk and a turn ahead of the repair.
TEST_F(RepairTest, AnIdleEngineerWalksToTheDamagedVehicleAndRepairsIt)
{
    new ECommand("Repair"); // the manager owns it
    WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
    engineer->AssignCommand(BLString("Repair"), 1);
    EVehicle* vehicle = Damaged(Vector(400.0f, 0.0f, 0.0f));
    // Set high enough for the idle update to look for work at once. Pushing the repair sets the
    // timer back to zero, as checked at the end.
    engineer->mIdleTimer = 6.0f;
    engineer->UpdateIdle();
    const std::vector<std::string> classes = ActionNames(*engineer);
    ASSERT_GE(classes.size(), 3u);
    // Looks at everything except the last two actions. At least three are required above, so the
    // subtraction below cannot wrap and one walking action or more is checked.
    for (size_t i = 0; i + 2 < classes.size(); ++i)
        EXPECT_TRUE(classes[i] == "EActionFindPath" || classes[i] == "EActionMove") << classes[i];
    EXPECT_EQ(classes[classes.size() - 2], "EActionTurnTo");
    EXPECT_EQ(classes.back(), "EActionRepair");
    EActionList& list = engineer->GetActionList();
    const auto* repair = dynamic_cast<const EActionRepair*>(list.GetAt(list.GetCount() - 1));
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->GetVehicleId(), vehicle->GetId());
    // The repair is only queued at this point; its first update has not run.
    EXPECT_EQ(repair->GetStep(), 0);
    EXPECT_EQ(engineer->mIdleTimer, 0.0f);
}

// The record is taken at the working step, with the bag on the ground, so the copy read back must
// have a lying bag of its own state and carry on from step 3.
TEST_F(RepairTest, TheRecordKeepsTheRepairAndSetsALyingBagDownAgain)
{
    WorkPerson* engineer = Worker(Vector(0.0f, 0.0f, 0.0f));
    engineer->SetEquipment(EquipmentBag::kEquipment);
    EVehicle* vehicle = Damaged(Vector(120.0f, 0.0f, 0.0f));
    EActionRepair* repair = engineer->PushAction<EActionRepair>(0, static_cast<EGenericObject*>(vehicle));
    ASSERT_NE(repair, nullptr);
    ASSERT_NO_FATAL_FAILURE(ToWork(*repair));
    std::unique_ptr<EActionRepair> read = RoundTrip(*repair);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), engineer);
    EXPECT_EQ(read->GetStep(), 3);
    EXPECT_EQ(read->GetVehicleId(), vehicle->GetId());
    EXPECT_TRUE(read->GetBag().IsDown());
    // the sound is not saved: it is not played again either
    EXPECT_EQ(read->GetSoundHandle(), 0);
    // Well above the maximum, so a single update of the copy must take it from step 3 to 4, which
    // shows it has found the vehicle again.
    vehicle->mEnergy = vehicle->mMaxEnergy * 2.0f;
    EXPECT_EQ(read->Update(), kActionRunning);
    EXPECT_EQ(read->GetStep(), 4);

    // a repair saved before its bag lay reads without one
    EActionRepair early;
    ASSERT_TRUE(early.Init(engineer, vehicle));
    std::unique_ptr<EActionRepair> fresh = RoundTrip(early);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->GetBag().IsDown());
    EXPECT_EQ(fresh->GetStep(), 0);

    ExpectCutsRefused(*repair);
}

} // namespace
