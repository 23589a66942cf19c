// Energy, hits, repair, the defect state and the car fire of a vehicle.

#include "VehicleDamageTest.h"

#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/EPlayerInfo.h"
#include "game/map/EPolygon.h"
#include "game/objects/EGenericObject.h"
#include "ge_baselib/ConfigManager.h"

#include <cmath>

namespace vehicledamage
{
namespace
{

// Takes a vehicle through hits, the defect state, car fire and repair by calling single steps and
// reading its fields. AddHeat gathers shots in mPendingDamage, and Update takes the sum off
// mEnergy. Once the energy is low enough, ApplyDamage makes the vehicle defect, which sets the
// energy to 0 and starts the car fire. UpdateCarFire then raises mFireIntensity to 10, where the
// mission is asked and the vehicle explodes, while negative damage puts the fire out and leaves
// the energy at 0 for UpdateRepair. Calling these steps by hand lets the tests count frames
// exactly.
TEST_F(VehicleDamageTest, DefectAtElevenPercentOfTheMaximum)
{
    EVehicle* vehicle = AddVehicle(5);
    // 11 % of 5000 is 550. This hit leaves 551, one above the limit, and the next leaves exactly
    // 550, which already counts as defect.
    vehicle->ApplyDamage(4449.0f);
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 551.0f);
    EXPECT_FALSE(vehicle->IsDefect());
    EXPECT_EQ(vehicle->mCarFireActive, 0);

    vehicle->ApplyDamage(1.0f);
    EXPECT_TRUE(vehicle->IsDefect());
    EXPECT_EQ(vehicle->mCarFireActive, 1);
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 0.0f);
    EXPECT_TRUE(vehicle->IsBurning());
    EXPECT_TRUE(vehicle->mRenderDamaged);
    const std::string damaged = "damaged " + std::to_string(vehicle->GetId());
    // One entry for each of the two hits so far; the third hit below must add none.
    EXPECT_EQ(mMission->mLog, (HookLog{damaged, damaged}));

    // energy 0 under a burning car fire: a further hit changes nothing
    vehicle->mFireIntensity = 4.0f;
    vehicle->ApplyDamage(300.0f);
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->mFireIntensity, 4.0f);
    EXPECT_EQ(mMission->mLog.size(), 2u);
}

TEST_F(VehicleDamageTest, WrecksAndFireDronesTakeNoDamage)
{
    EVehicle* drone = AddVehicle(411);
    // On an ordinary vehicle this would leave 200, well under the defect limit of 550, so a
    // missing exception could not go unnoticed.
    drone->ApplyDamage(4800.0f);
    EXPECT_FLOAT_EQ(drone->mEnergy, 5000.0f);
    drone->AddHeat(2, 6000.0f, nullptr);
    // Set by hand so that ApplyDamage has to refuse the damage itself, whatever AddHeat did with
    // the heat before.
    drone->mPendingDamage = 6000.0f;
    drone->ApplyDamage(drone->mPendingDamage);
    EXPECT_FLOAT_EQ(drone->mEnergy, 5000.0f);
    EXPECT_FALSE(drone->IsDefect());

    EVehicle* wreck = AddVehicle(5);
    wreck->SetWrecked(true);
    wreck->ApplyDamage(4800.0f);
    EXPECT_FLOAT_EQ(wreck->mEnergy, 5000.0f);
}

TEST_F(VehicleDamageTest, ShotsAgainstTheResistance)
{
    struct Case
    {
        int32_t kind;
        float amount;
        float pending;
        uint8_t kind10;
    };
    // The resistance is taken off each shot and the rest never falls below 0: 80 - 50 = 30, while
    // 30 - 50 gives 0. Kind 10 is remembered even when the resistance swallows the whole shot.
    const Case cases[] = {
        {2, 30.0f, 0.0f, 0},
        {10, 30.0f, 0.0f, 1},
        {2, 80.0f, 30.0f, 0},
        {10, 80.0f, 30.0f, 1},
    };
    for (const Case& c : cases)
    {
        EVehicle* vehicle = AddVehicle(5);
        vehicle->mShotResistance = 50.0f;
        vehicle->AddHeat(c.kind, c.amount, nullptr);
        EXPECT_FLOAT_EQ(vehicle->mPendingDamage, c.pending) << "kind " << c.kind << " amount " << c.amount;
        EXPECT_EQ(vehicle->mKind10Hit, c.kind10) << "kind " << c.kind << " amount " << c.amount;
        // AddHeat leaves the energy alone for these kinds; it changes when Update runs.
        EXPECT_FLOAT_EQ(vehicle->mEnergy, 5000.0f);
    }
    // the update applies what the frame collected, once
    EVehicle* vehicle = AddVehicle(5);
    // This vehicle has no resistance set, so both shots count in full: 1000 + 1000 = 2000, and
    // 5000 - 2000 = 3000.
    vehicle->AddHeat(2, 1000.0f, nullptr);
    vehicle->AddHeat(10, 1000.0f, nullptr);
    EXPECT_FLOAT_EQ(vehicle->mPendingDamage, 2000.0f);
    vehicle->Update();
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 3000.0f);
    EXPECT_FLOAT_EQ(vehicle->mPendingDamage, 0.0f);
    // energy left: the shot that would have deleted the wreck is forgotten
    EXPECT_EQ(vehicle->mKind10Hit, 0);
}

TEST_F(VehicleDamageTest, HitsOutsideTheBoundsCountOnlyForWater)
{
    // A reference to the scene's own polygon, so the points added here form the 100 by 100 square
    // that both vehicles are tested against.
    EPolygon& bounds = mScene->GetMapInnerBoundary();
    bounds.AddPoint(0.0f, 0.0f, 0.0f, false);
    bounds.AddPoint(100.0f, 0.0f, 0.0f, false);
    bounds.AddPoint(100.0f, 100.0f, 0.0f, false);
    bounds.AddPoint(0.0f, 100.0f, 0.0f, false);
    EVehicle* outside = AddVehicle(5);
    outside->SetPosition(kit::Vector(500.0f, 500.0f, 0.0f));
    EVehicle* inside = AddVehicle(5);
    inside->SetPosition(kit::Vector(50.0f, 50.0f, 0.0f));

    // Outside, kind 2 is dropped before the mission hears of it. Kind 3 reaches the hook but adds
    // nothing to the pending damage, which is why that stays 0 with one log entry.
    outside->AddHeat(2, 500.0f, nullptr);
    outside->AddHeat(3, 10.0f, nullptr);
    inside->AddHeat(2, 500.0f, nullptr);
    EXPECT_FLOAT_EQ(outside->mPendingDamage, 0.0f);
    EXPECT_FLOAT_EQ(inside->mPendingDamage, 500.0f);
    const std::string out = std::to_string(outside->GetId());
    const std::string in = std::to_string(inside->GetId());
    EXPECT_EQ(mMission->mLog, (HookLog{"hit " + out + " kind 3", "hit " + in + " kind 2"}));
}

TEST_F(VehicleDamageTest, HelicopterTakesHeatDamageOnlyWhenLanded)
{
    EVehicle* helicopter = AddVehicle(16);
    ASSERT_TRUE(helicopter->IsHelicopter());
    // In the air the heat is lost entirely. Once landed, kind 1 is taken from the energy at once,
    // without waiting in mPendingDamage: 5000 - 100 = 4900.
    helicopter->mLanded = false;
    helicopter->AddHeat(1, 100.0f, nullptr);
    EXPECT_FLOAT_EQ(helicopter->mEnergy, 5000.0f);
    helicopter->mLanded = true;
    helicopter->AddHeat(1, 100.0f, nullptr);
    EXPECT_FLOAT_EQ(helicopter->mEnergy, 4900.0f);
}

TEST_F(VehicleDamageTest, ExtinguishingLowersTheIntensityByTimeNotAmount)
{
    // The setting is shared by the whole process, so its old value is kept here and put back at
    // the end.
    const int32_t steps = k7_firesteps.GetInt();
    k7_firesteps.SetInt(5);
    EVehicle* vehicle = AddVehicle(5, 1.5f);
    ASSERT_FLOAT_EQ(vehicle->mSmoke, 1.5f);
    Burn(*vehicle, 5.0f);
    const float t = TickSeconds();
    // What one call takes off, with 1.5 as the vehicle's smoke value: 5 / 1.5 + 5 * 0.166, about
    // 4.16 for each second of frame time. The intensity is no part of it, so the second call
    // lowers it by the same step.
    const float step = t * 5.0f / 1.5f + t * 5.0f * 0.166f;

    vehicle->ApplyDamage(-1.0f);
    EXPECT_NEAR(vehicle->mFireIntensity, 5.0f - step, 1e-5f);
    // Ten thousand times the amount gives the same step; of the amount only the sign counts.
    vehicle->ApplyDamage(-10000.0f);
    EXPECT_NEAR(vehicle->mFireIntensity, 5.0f - 2.0f * step, 1e-5f);
    // extinguishing hits keep the heat bar up
    vehicle->mHeatBarTime = 0;
    vehicle->AddHeat(8, -20.0f, nullptr);
    EXPECT_EQ(vehicle->mHeatBarTime, 10);

    // below 0: out, no longer defect, energy 0 (a repair can start)
    vehicle->mFireIntensity = step * 0.5f;
    vehicle->ApplyDamage(-1.0f);
    EXPECT_EQ(vehicle->mCarFireActive, 0);
    EXPECT_FALSE(vehicle->IsDefect());
    EXPECT_FLOAT_EQ(vehicle->mFireIntensity, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 0.0f);
    EXPECT_EQ(vehicle->mCarFireEffect, nullptr);
    EXPECT_EQ(mMission->mLog.back(), "extinguished " + std::to_string(vehicle->GetId()));
    k7_firesteps.SetInt(steps);
}

// The car fire grows by frame time / smoke: 10 x smoke seconds to the
// explosion; above smoke 1.7 it shows smoke.
TEST_F(VehicleDamageTest, CarFireBurnsTenTimesItsSmokeValue)
{
    struct Case
    {
        float smoke;
        const char* effect;
        float seconds;
    };
    for (const Case& c : {Case{1.5f, "carburns01", 15.0f}, Case{3.0f, "SmokeAccidentCar", 30.0f}})
    {
        EVehicle* vehicle = AddVehicle(5, c.smoke);
        vehicle->SetDefect(true);
        ASSERT_NE(vehicle->mCarFireEffect, nullptr);
        EXPECT_EQ(vehicle->mCarFireEffect->GetName(), c.effect);
        EXPECT_STREQ(vehicle->mCarFireEffectName.GetText(), c.effect);

        // A frame adds t / smoke, so reaching 10 takes 10 * smoke / t updates, which is the
        // seconds of the case divided by the frame time.
        const int32_t expected = static_cast<int32_t>(std::lround(c.seconds / TickSeconds()));
        int32_t updates = 0;
        // The second condition ends the loop if the vehicle never explodes, so the test fails and
        // does not hang.
        while (vehicle->mDestroyed == 0 && updates < expected + 10)
        {
            vehicle->UpdateCarFire();
            ++updates;
        }
        EXPECT_EQ(vehicle->mDestroyed, 1) << c.effect;
        // Adding up many small floats can cross 10 one frame early or late, hence the tolerance of
        // 1.
        EXPECT_NEAR(updates, expected, 1) << c.effect;
        EXPECT_EQ(vehicle->mCarFireActive, 0);
        EXPECT_FALSE(vehicle->IsDefect());
        EXPECT_FALSE(vehicle->mCommandable);
    }
}

TEST_F(VehicleDamageTest, MissionNamesTheCarFireAndEmittersFollowTheIntensity)
{
    mMission->mCarFireEffect = BLString("missionfire");
    EVehicle* vehicle = AddVehicle(5);
    vehicle->SetDefect(true);
    ASSERT_NE(vehicle->mCarFireEffect, nullptr);
    EXPECT_EQ(vehicle->mCarFireEffect->GetName(), "missionfire");

    ParticleLayerDesc layer;
    layer.mBirthRate = 40.0f;
    vehicle->mCarFireEffect->AddLayer(layer);
    // The layer was added after the fire had started, so its full rate is entered by hand. Rates
    // and layers go by the same index.
    vehicle->mEmitterRates = {40.0f};
    vehicle->mFireIntensity = 2.5f;
    vehicle->UpdateCarFireEffect();
    // The rate follows the intensity's share of 10: 40 * 2.5 / 10 = 10.
    EXPECT_FLOAT_EQ(vehicle->mCarFireEffect->GetLayer(0)->GetDesc().mBirthRate, 10.0f);
}

TEST_F(VehicleDamageTest, RefusedExplosionHoldsTheFireAndAsksAgain)
{
    mMission->mAllowExplosion = false;
    EVehicle* vehicle = AddVehicle(5);
    Burn(*vehicle, 9.99f);
    // The first update reaches the limit. Each refusal holds the intensity at exactly 10 with the
    // fire still active, so the next frame asks again.
    for (int32_t i = 0; i < 3; ++i)
        vehicle->UpdateCarFire();
    EXPECT_EQ(mMission->mExplodeAsked, 3);
    EXPECT_FLOAT_EQ(vehicle->mFireIntensity, 10.0f);
    EXPECT_EQ(vehicle->mDestroyed, 0);
    EXPECT_EQ(vehicle->mCarFireActive, 1);

    mMission->mAllowExplosion = true;
    vehicle->UpdateCarFire();
    EXPECT_EQ(vehicle->mDestroyed, 1);
}

TEST_F(VehicleDamageTest, ShotUpWreckIsDeletedAfterOneAndAHalfSeconds)
{
    EVehicle* vehicle = AddVehicle(5);
    Burn(*vehicle, 9.99f);
    // Stands for a last shot of kind 10. The explosion uses the mark up and queues the deletion,
    // with the wait in front so that the wreck stays visible for that time.
    vehicle->mKind10Hit = 1;
    vehicle->UpdateCarFire();
    ASSERT_EQ(vehicle->mDestroyed, 1);
    EXPECT_EQ(vehicle->mKind10Hit, 0);
    ASSERT_EQ(vehicle->GetActionCount(), 2);
    auto* wait = dynamic_cast<EActionWait*>(vehicle->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetDuration(), 1.5f);
    EXPECT_TRUE(vehicle->GetSecondAction()->IsClass("EActionDeleteOwner"));

    // without the shot the wreck stays
    EVehicle* other = AddVehicle(5);
    Burn(*other, 9.99f);
    other->UpdateCarFire();
    EXPECT_EQ(other->mDestroyed, 1);
    EXPECT_EQ(other->GetActionCount(), 0);
}

TEST_F(VehicleDamageTest, RepairHasNoUpperBound)
{
    EVehicle* vehicle = AddVehicle(5);
    vehicle->mRepairing = 1;
    vehicle->UpdateRepair();
    // One update adds 2.5 here, even to a vehicle already at its full 5000.
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 5002.5f);

    // a put-out fire leaves energy 0 and the damaged look until 10 %
    Burn(*vehicle, 0.0f);
    vehicle->ApplyDamage(-1.0f);
    ASSERT_TRUE(vehicle->mRenderDamaged);
    ASSERT_FLOAT_EQ(vehicle->mEnergy, 0.0f);
    int32_t updates = 0;
    while (vehicle->mRenderDamaged && updates < 1000)
    {
        vehicle->UpdateRepair();
        ++updates;
    }
    // 200 updates of 2.5 reach exactly 500, which is 10 % of 5000. The damaged look ends only
    // above that, so it takes one more, leaving 502.5.
    EXPECT_EQ(updates, 201);
    vehicle->mRepairing = 0;
    vehicle->UpdateRepair();
    EXPECT_FLOAT_EQ(vehicle->mEnergy, 502.5f);
}

TEST_F(VehicleDamageTest, DefectVehicleStopsAndLetsItsOccupantsOut)
{
    mGame->SetGameType(1);
    mGame->SetFreeplay(true);
    EVehicle* vehicle = AddVehicle(5);
    ASSERT_TRUE(vehicle->mCommandable);
    // Becoming defect must clear the two upper bits and leave 0x4 standing, as the check of the
    // flags below shows.
    vehicle->SetFlags(0x30000u | 0x4u);
    EPerson* seated = AddPerson(u"Driver", kPersonRoleSquad);
    EPerson* patient = AddPerson(u"Patient", kPersonRoleCivilian, kPersonInjured);
    ASSERT_TRUE(vehicle->AddPassenger(seated));
    ASSERT_TRUE(vehicle->AddTransported(patient));
    // Gives the vehicle an action in progress, so that the empty action list below means
    // something.
    vehicle->PushWait(0, 20.0f);

    // Leaves 500, under the limit of 550, so this one hit makes the vehicle defect.
    vehicle->ApplyDamage(4500.0f);
    ASSERT_TRUE(vehicle->IsDefect());
    EXPECT_FALSE(vehicle->mCommandable);
    EXPECT_TRUE(vehicle->GetCommands().IsEmpty());
    EXPECT_EQ(vehicle->GetActionCount(), 0);
    EXPECT_EQ(vehicle->GetFlags(), 0x4u);
    EXPECT_EQ(vehicle->mCurrentPath, nullptr);
    EXPECT_EQ(mGame->GetPlayerSlot(0)->GetCounter(18), 1);
    // Seats and transport places are emptied alike: the injured patient gets the same order to
    // leave as the driver.
    for (EPerson* person : {seated, patient})
    {
        auto* leave = dynamic_cast<EActionLeaveCar*>(person->GetCurrentAction());
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetVehicleId(), vehicle->GetId());
        EXPECT_EQ(leave->GetRow(), -1);
    }

    // a second call changes nothing; leaving the state stops the fire
    vehicle->SetDefect(true);
    EXPECT_EQ(mGame->GetPlayerSlot(0)->GetCounter(18), 1);
    vehicle->SetDefect(false);
    EXPECT_FALSE(vehicle->IsDefect());
    EXPECT_EQ(vehicle->mCarFireActive, 0);
}

TEST_F(VehicleDamageTest, SetDefectComparesWithTheCarFire)
{
    EVehicle* vehicle = AddVehicle(5);
    // the defect byte alone, without a car fire, does not stop the start
    vehicle->mDefect = 1;
    vehicle->SetDefect(true);
    EXPECT_EQ(vehicle->mCarFireActive, 1);
    // the car fire alone, without the defect byte: nothing happens
    EVehicle* other = AddVehicle(5);
    // SetDefect takes the active fire as the sign that the state is already reached and returns
    // early. The defect byte stays 0 and the vehicle stays commandable.
    other->StartCarFire();
    other->SetDefect(true);
    EXPECT_EQ(other->mDefect, 0);
    EXPECT_TRUE(other->mCommandable);
}

TEST_F(VehicleDamageTest, HaltedCivilVehicleWaitsFiveSecondsThenTakesItsPathAgain)
{
    EVehicle* civil = AddVehicle(0);
    // This actor lives on the stack and is not in the scene, so no vehicle may keep a pointer to
    // it beyond the end of the test.
    EActor path(kActorPath);
    path.SetId(4711);
    civil->mCurrentPath = &path;
    civil->mPathForward = false;
    civil->mPathSpeed = 7.0f;
    civil->mRockTime = 0.5f;
    civil->AddHeat(4, 1.0f, nullptr);

    ASSERT_EQ(civil->GetActionCount(), 2);
    auto* wait = dynamic_cast<EActionWait*>(civil->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetDuration(), 5.0f);
    auto* use = dynamic_cast<EActionUsePath*>(civil->GetSecondAction());
    ASSERT_NE(use, nullptr);
    // Halting clears mCurrentPath, so the queued action has to carry the path's id, direction and
    // speed to resume the drive.
    EXPECT_EQ(use->GetPathId(), path.GetId());
    EXPECT_FALSE(use->IsLeavingPath());
    EXPECT_FALSE(use->GetPathFlag());
    EXPECT_FLOAT_EQ(use->GetSpeed(), 7.0f);
    EXPECT_FLOAT_EQ(civil->mRockTime, 3.0f);
    EXPECT_EQ(civil->mCurrentPath, nullptr);

    // a squad vehicle, and a civil one without a path, are not halted
    EVehicle* squad = AddVehicle(5);
    squad->mCurrentPath = &path;
    squad->AddHeat(4, 1.0f, nullptr);
    EXPECT_EQ(squad->GetActionCount(), 0);
    EXPECT_EQ(squad->mCurrentPath, &path);
    // The squad vehicle outlives the path, as it stays in the scene until TearDown; without this
    // line it would be left with a dangling pointer.
    squad->mCurrentPath = nullptr;
}

TEST_F(VehicleDamageTest, FireQueriesOfTheVehicle)
{
    EVehicle* vehicle = AddVehicle(5);
    EXPECT_TRUE(vehicle->HasFireObjects());
    EXPECT_FALSE(vehicle->IsBurning());
    EXPECT_FLOAT_EQ(vehicle->GetMaxFireTemperature(), 0.0f);
    EXPECT_FALSE(vehicle->IsHeating());
    vehicle->mDefect = 1;
    // Asked through the base class, so the answer must come from the vehicle's override. The
    // defect byte alone is enough for it, without a car fire.
    const EActor* actor = vehicle;
    EXPECT_TRUE(actor->IsBurning());
}

} // namespace
} // namespace vehicledamage
