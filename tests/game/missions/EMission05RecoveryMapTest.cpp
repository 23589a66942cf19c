// Campaign mission 5 on its committed harbour map, the recoveries the
// player orders besides the rescues from the water: the car a diver finds
// lifted out by the crane, set down on the quay and cut open with the
// shears, and a seaman winched off the sinking ship's deck by the rope
// helicopter.

#include "EMission05MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mission05maptest
{

// The cars in the basin, recovered as a player recovers them: a diver finds
// a car and marks it with his buoy, the crane drives to a stand within its
// reach, lifts the car out of the water and sets it down on the quay, and
// the firefighter fetches the shears from the equipment truck and cuts it
// open. Each step counts for its objective.
TEST_F(Mission05MapTest, TheCraneSetsAFoundCarDownAndTheShearsCutItOpen)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EPerson* diver = Person("diver1");
    EVehicle* crane = mScene->FindVehicleByName("crane");
    EVehicle* truck = mScene->FindVehicleByName("rw");
    EPerson* firefighter = Person("firefighter");
    ASSERT_TRUE(diver != nullptr && crane != nullptr && truck != nullptr && firefighter != nullptr);
    EVehicle* car = mScene->FindVehicleByName("sunkencar1");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(DiveAt(diver, car->GetPosition() + kit::Vector(0.0f, 150.0f, 0.0f)));
    FramesUntil([mission] { return mission->mDivesReachedCar > 0; }, 120 * 20);
    ASSERT_EQ(mission->mDivesReachedCar, 1);
    // the car the diver found
    EVehicle* found = nullptr;
    for (const EMission05::SunkenCar& sunken : mission->mSunkenCars)
    {
        EVehicle* vehicle = mScene->GetVehicle(sunken.mId);
        if (vehicle != nullptr && (vehicle->GetFlags() & EActionDive::kRecoverableFlag) != 0)
            found = vehicle;
    }
    ASSERT_NE(found, nullptr);
    const int32_t foundId = found->GetId();
    const auto listed = [mission, foundId]
    {
        return std::count_if(mission->mSunkenCars.begin(), mission->mSunkenCars.end(),
                             [foundId](const EMission05::SunkenCar& sunken)
                             { return sunken.mId == foundId; });
    };
    ASSERT_EQ(listed(), 1);
    int32_t bubblesId = -1;
    for (const EMission05::SunkenCar& sunken : mission->mSunkenCars)
        bubblesId = sunken.mId == foundId ? sunken.mEffectId : bubblesId;
    const EGenericObject* bubbles = mScene->GetGenericObject(bubblesId);

    // the crane lifts it: the bubbles stop
    ASSERT_TRUE(Order(crane, "LiftWithCrane", found)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil([crane] { return crane->HasNoActions(); }, 240 * 20);
    ASSERT_FALSE(crane->GetContainedIds().empty()) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(mission->mCraneLifted);
    if (bubbles != nullptr)
        EXPECT_TRUE(bubbles->IsParticleEffectStopped());
    // and sets it down on the quay behind it, where the player clicks (a
    // click it cannot set the car down at gives no order)
    bool dropped = false;
    for (const kit::Vector& offset : {kit::Vector(-450.0f, 0.0f, 0.0f), kit::Vector(-350.0f, 300.0f, 0.0f),
                                      kit::Vector(-350.0f, -300.0f, 0.0f)})
    {
        const kit::Vector at = crane->GetPosition() + crane->GetRotation() * offset;
        GetCommandBarHooks().clickedPosition = [at] { return at; };
        if (Order(crane, "DropWithCrane", nullptr))
        {
            dropped = true;
            break;
        }
    }
    ASSERT_TRUE(dropped);
    FramesUntil([crane] { return crane->HasNoActions(); }, 120 * 20);
    EXPECT_TRUE(crane->GetContainedIds().empty());
    EXPECT_FALSE(mScene->GetGrid().IsInWater(found->GetPosition().x, found->GetPosition().y, 0.0f, true));
    EXPECT_EQ(mission->mCarsSetDown, 1);
    EXPECT_TRUE(mission->mObjective03Created);
    EXPECT_NE(mission->GetObjectives().Find(BLString("M05_OBJECTIVE_03")), nullptr);
    Frame();
    EXPECT_EQ(mission->GetObjectives().Find(BLString("M05_OBJECTIVE_01"))->GetCount(), 1);

    // the shears from the equipment truck, then the car cut open
    ASSERT_TRUE(Order(firefighter, "GetShears", truck)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil([firefighter] { return firefighter->HasNoActions(); }, 120 * 20);
    ASSERT_EQ(firefighter->GetEquipment(), EMission05::kShears);
    ASSERT_TRUE(Order(firefighter, "UseShears", found)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(mission->mShearsUsed);
    FramesUntil([mission] { return mission->mCarsCutOpen > 0; }, 120 * 20);
    EXPECT_EQ(mission->mCarsCutOpen, 1);
    EXPECT_FALSE(found->HasFlags(EVehicle::kPersonEnclosedFlag));
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(mission->mSunkenCars.size(), 3u);
    Frame();
    const MissionObjective* cut = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_03"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetCount(), 1);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission05maptest

namespace mission05maptest
{

// The player sends the rope helicopter to one of the ship's crew: it hovers
// over the deck, winches him up off the sinking ship and lets him down on the
// quay. He counts as taken off the ship, and when the ship goes down he
// stays ashore.
TEST_F(Mission05MapTest, TheRopeHelicopterTakesASeamanOffTheDeck)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* helicopter = mScene->FindVehicleByName("rescuehc");
    EPerson* seaman = Person("SCHIFFertrunkener2");
    ASSERT_TRUE(helicopter != nullptr && seaman != nullptr);
    const int32_t seamanId = seaman->GetId();
    ASSERT_TRUE(mission->IsStandingOn(seamanId, mission->mSinkingShipId));
    ASSERT_TRUE(Order(helicopter, "EvacuatePerson", seaman)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
    ASSERT_EQ(mission->mLiftedPersonId, seamanId);
    EXPECT_TRUE(mission->mShipPersonLifted);
    EXPECT_TRUE(mission->mRescueLiftStepDone);
    EXPECT_EQ(helicopter->GetNumTransported(), 1);

    const kit::Vector quay(harbour::kStageX, harbour::kStageY - 600.0f, 0.0f);
    ASSERT_TRUE(LetDownOnRope(helicopter, quay));
    FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
    EXPECT_EQ(helicopter->GetNumTransported(), 0);
    EXPECT_EQ(mission->mLiftedPersonId, -1);
    EXPECT_EQ(mission->mShipPersons.size(), 2u);
    EXPECT_TRUE(std::none_of(mission->mShipPersons.begin(), mission->mShipPersons.end(),
                             [seamanId](const EMission05::ShipPerson& entry)
                             { return entry.mId == seamanId; }));
    EXPECT_LT(std::hypot(seaman->GetPosition().x - quay.x, seaman->GetPosition().y - quay.y), 150.0f);
    EXPECT_FALSE(seaman->IsHidden());
    Frame();
    const MissionObjective* taken = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_05"));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetCount(), 1);

    // the ship goes down: he stays ashore, neither jumping nor sinking
    int32_t jumped = 0;
    FramesUntil(
        [this, mission, &jumped]
        {
            jumped = std::max(jumped, CrewInTheWater());
            return mission->mShipSunk;
        },
        2000 * 20);
    ASSERT_TRUE(mission->mShipSunk);
    EXPECT_EQ(jumped, 2);
    ASSERT_EQ(mScene->GetPerson(seamanId), seaman);
    EXPECT_NE(seaman->GetRoleType(), kPersonRoleDrowning);
    EXPECT_FALSE(mScene->GetGrid().IsInWater(seaman->GetPosition().x, seaman->GetPosition().y, 0.0f, true));
}

// The divers' water keeps clear of the berths: a click just in front of a
// boat sends it there.
TEST_F(Mission05MapTest, AClickJustInFrontOfABoatSendsItThere)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("fireboat");
    ASSERT_NE(boat, nullptr);
    const kit::Vector berth = boat->GetPosition();
    const kit::Vector ahead(berth.x, berth.y + 250.0f, 0.0f);
    ASSERT_TRUE(SendTo(boat, ahead)) << ::testing::PrintToString(mConsole->Lines());
    const auto offBerth = [boat, berth]
    { return std::hypot(boat->GetPosition().x - berth.x, boat->GetPosition().y - berth.y); };
    FramesUntil([&offBerth] { return offBerth() > 150.0f; }, 20 * 30);
    EXPECT_GT(offBerth(), 150.0f);
    EXPECT_LT(std::hypot(boat->GetPosition().x - ahead.x, boat->GetPosition().y - ahead.y), 150.0f);
}

} // namespace mission05maptest
