// Campaign mission 5 on its committed harbour map, started as the campaign
// starts it and run by the controller's frames on a clock the test moves,
// the player's part by orders: the names the mission finds, the opening
// flight into the objectives, the colliding ship on its path ramming the
// boat sent into its way, the whirlpool taking the divers sent into it and
// the drowning left alone, the losses these bring, and save games taken
// during the flight, after it and while things sink; the rescues: the boat
// bringing the drowning ashore, the rope helicopter taking the high-rise
// persons out, the doctor, the paramedics and the ambulance taking the
// injured off; the rain fading. (The crane's, the shears' and the deck's
// recoveries are in EMission05RecoveryMapTest.cpp.)

#include "EMission05MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace mission05maptest
{

TEST_F(Mission05MapTest, TheCampaignStartsTheHarbourAndTheMissionFindsEveryName)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(mission->GetMissionNumber(), 5);
    EXPECT_NE(mScene->GetGenericObject(mission->mSinkingShipId), nullptr);
    EXPECT_NE(mScene->GetVehicle(mission->mCollidingShipId), nullptr);
    for (int32_t id : {mission->mHouseA2Id, mission->mHouseA3Id, mission->mHouseB2Id, mission->mHouseB3Id,
                       mission->mWhirlpoolId, mission->mJumpIds[0], mission->mJumpIds[1],
                       mission->mJumpIds[2], mission->mHint08aTriggerId})
        EXPECT_NE(id, -1);
    EXPECT_EQ(mission->mSunkenCarCount, 4);
    for (const EMission05::SunkenCar& car : mission->mSunkenCars)
        EXPECT_NE(mScene->GetGenericObject(car.mEffectId), nullptr) << Text(car.mName);
    EXPECT_EQ(mission->mShipPersonsAtStart, 3);
    EXPECT_EQ(mission->mHighrisePersonsAtStart, 2);
    EXPECT_EQ(mission->mDrowningTotal, 6);
    EXPECT_EQ(mission->mDiversUninjured, 2);
    EXPECT_EQ(mission->mRescueBoatsLeft, 1);
    EXPECT_EQ(mission->mExplosionObjects.size(), 2u);
    EXPECT_EQ(mission->mShipEffects.size(), 1u);
    for (int32_t kind : {EMission05::kDiverReserve, EMission05::kFireBoat, EMission05::kBoatReserve})
        EXPECT_TRUE(mission->HasReserveVehicle(kind)) << kind;
    // the shipped parameter file and the map's rain
    EXPECT_FLOAT_EQ(mission->mHint02Time, 50.0f);
    EXPECT_FLOAT_EQ(mission->mRainStartIntensity, 0.8f);
    EXPECT_EQ(mission->mCutscenePhase, 1);
    EXPECT_TRUE(mScene->IsCameraPathPlaying());
}

// After the flight the player sends the divers into the whirlpool: it takes
// them when they come up, round and down, and with no diver left unhurt the
// mission is lost.
TEST_F(Mission05MapTest, AfterTheFlightDiversLostInTheWhirlpoolLoseTheMission)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    // nothing decides while the camera flies
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_FALSE(mission->mObjectivesCreated);
    RunOpeningFlight(mission);
    EXPECT_NE(mission->GetObjectives().Find(BLString("M05_OBJECTIVE_06")), nullptr);
    // the new units are named once the letterbox has gone, in their order
    const auto named = [this]
    {
        std::vector<std::string> units;
        std::copy_if(mHints.begin(), mHints.end(), std::back_inserter(units),
                     [](const std::string& hint) { return hint.rfind("HINT_M05_NEW_UNIT_", 0) == 0; });
        return units;
    };
    FramesUntil([&named] { return !named().empty(); }, 400);
    EXPECT_EQ(named(), (std::vector<std::string>{"HINT_M05_NEW_UNIT_01", "HINT_M05_NEW_UNIT_02",
                                                 "HINT_M05_NEW_UNIT_03"}));
    // the drowning persons in the trigger by the ship: the first and the next
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M05_08a"), 1);
    // the player sends the divers in: the dive hints keep quiet from now on
    SendDiversIntoTheWhirlpool();
    EXPECT_TRUE(mission->mDiverDived);
    EXPECT_TRUE(mResults.empty());

    FramesUntil([this] { return !mResults.empty(); }, 300 * 20);
    EXPECT_EQ(mission->mDiversLostInWhirl, 2);
    EXPECT_EQ(mission->mDiversUninjured, 0);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->mFailReason, 1);
    EXPECT_STREQ(mission->GetFailReasonText().GetText(), "TOO_MANY_UNITS_INJURED");
    EXPECT_EQ(Text(mission->GetFailVideo()), "SUPERV_M05_FAIL01");
    // the shipped file's second diver loss calls the reserve with the hint
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M03D_SUPPLY_11"), 1);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M05_02"), 0);
}

TEST_F(Mission05MapTest, ASaveDuringTheFlightComesBackInTheFlightWithoutRestartingIt)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    for (int32_t frame = 0; frame < 60; ++frame)
        Frame();
    ASSERT_EQ(mission->mCutscenePhase, 1);
    const int32_t ships = mission->mShipPersonsAtStart;

    EMission05* loaded = SaveAndLoad("harbour.vsg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mCutscenePhase, 1);
    EXPECT_FALSE(loaded->mObjectivesCreated);
    EXPECT_EQ(loaded->mShipPersonsAtStart, ships);
    EXPECT_EQ(loaded->mSunkenCars.size(), 4u);
    EXPECT_EQ(loaded->GetTimers().Find(BLString("Hint03Time")), nullptr);
    EXPECT_NE(loaded->GetTimers().Find(BLString("SinkingShipTime")), nullptr);
    // the flight's end still brings the objectives, once
    mGame = QOR::Game::GetInstance();
    FramesUntil([loaded] { return loaded->mObjectivesCreated; }, 3000);
    EXPECT_TRUE(loaded->mObjectivesCreated);
    EXPECT_EQ(loaded->mCutscenePhase, 0);
}

TEST_F(Mission05MapTest, ASaveAfterTheFlightReachesTheSameLoss)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame();
    EMission05* loaded = SaveAndLoad("harbour2.vsg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->mObjectivesCreated);
    EXPECT_EQ(loaded->mDiversUninjured, 2);
    EXPECT_NE(loaded->GetObjectives().Find(BLString("M05_OBJECTIVE_04")), nullptr);
    mResults.clear();
    SendDiversIntoTheWhirlpool();
    FramesUntil([this] { return !mResults.empty(); }, 300 * 20);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(loaded->mFailReason, 1);
    EXPECT_EQ(loaded->mDiversLostInWhirl, 2);
}

TEST_F(Mission05MapTest, TheShipSinksAndItsPersonsJumpIntoTheWater)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EGenericObject* ship = mScene->GetGenericObject(mission->mSinkingShipId);
    ASSERT_NE(ship, nullptr);
    const float afloat = ship->GetPosition().z;
    // the crew stands on the deck
    for (const char* name : {"SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3"})
        EXPECT_TRUE(mission->IsStandingOn(Person(name)->GetId(), mission->mSinkingShipId)) << name;
    // the rain fades out over the shipped file's 90 seconds from the start
    EXPECT_FLOAT_EQ(mission->mRainDuration, 90.0f);
    ASSERT_FALSE(mission->mRainFadeDone);
    ASSERT_GT(mission->mRainDuration - mission->mRainElapsed, 2.0f);
    const float pouring = mScene->GetRain().GetIntensity();
    EXPECT_GT(pouring, 0.0f);
    EXPECT_LT(pouring, 0.8f);
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_LT(mScene->GetRain().GetIntensity(), pouring);
    EXPECT_GT(mScene->GetRain().GetIntensity(), 0.0f);
    FramesUntil([mission] { return mission->mRainFadeDone; }, 90 * 20);
    EXPECT_TRUE(mission->mRainFadeDone);
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.0f);
    // the shipped file's cargo time runs out
    const int32_t waited = FramesUntil([mission] { return mission->mShipSinking; }, 400 * 20);
    ASSERT_TRUE(mission->mShipSinking) << waited;
    FramesUntil([mission] { return mission->mShipPersonsJumping; }, 20);
    ASSERT_TRUE(mission->mShipPersonsJumping);
    const auto jumped = [this] { return CrewInTheWater(); };
    FramesUntil([&jumped] { return jumped() == 3; }, 200);
    EXPECT_EQ(jumped(), 3);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M05_07"), 1);
    EXPECT_LT(ship->GetPosition().z, afloat);
    // down to the bottom: its objective goes with it
    FramesUntil([mission] { return mission->mShipSunk; }, 2000 * 20);
    EXPECT_TRUE(mission->mShipSunk);
    EXPECT_TRUE(mission->mShipEffectsStopped);
    EXPECT_EQ(mission->GetObjectives().Find(BLString("M05_OBJECTIVE_05")), nullptr);
}

TEST_F(Mission05MapTest, TheBurningHighRiseHurtsThenKillsItsPerson)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EGenericObject* part = mScene->GetGenericObject(mission->mHouseB3Id);
    ASSERT_NE(part, nullptr);
    ASSERT_FALSE(part->mFireObjects.empty());
    EPerson* inside = Person("highriseBp");
    ASSERT_NE(inside, nullptr);
    const int32_t insideId = inside->GetId();
    // the fire reaches the upper part of house B
    for (EActor* fire : part->mFireObjects)
        EActor::AsFireObject(fire)->Ignite();
    EXPECT_TRUE(mission->mHighriseBCaughtFire);
    FramesUntil(
        [this, insideId]
        {
            const EPerson* person = mScene->GetPerson(insideId);
            return person == nullptr || person->mLifeState >= kPersonInjured;
        },
        10 * 20);
    ASSERT_NE(mScene->GetPerson(insideId), nullptr);
    EXPECT_GE(mScene->GetPerson(insideId)->mLifeState, kPersonInjured);
    EXPECT_GE(mission->GetCounter("Civil injuries"), 1);
    // the part burns down: the person dies and is taken away
    FramesUntil([mission] { return mission->mHighriseBBurntDown; }, 30 * 60 * 20);
    ASSERT_TRUE(mission->mHighriseBBurntDown) << part->GetBurnStage();
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M05_15"), 1);
    FramesUntil([this, insideId] { return mScene->GetPerson(insideId) == nullptr; }, 10 * 20);
    EXPECT_EQ(mScene->GetPerson(insideId), nullptr);
    EXPECT_GE(mission->GetCounter("Person deaths"), 1);
}

TEST_F(Mission05MapTest, ASaveWhileTheShipSinksLoadsAndTheShipGoesDownAllTheSame)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    FramesUntil([mission] { return mission->mShipSinking; }, 400 * 20);
    ASSERT_TRUE(mission->mShipSinking);
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame();
    const EGenericObject* ship = mScene->GetGenericObject(mission->mSinkingShipId);
    ASSERT_NE(ship, nullptr);
    const float saved = ship->GetHeightOffset();
    ASSERT_LT(saved, 0.0f);

    EMission05* loaded = SaveAndLoad("sinking.vsg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->mShipSinking);
    EXPECT_TRUE(loaded->mShipPersonsJumping);
    const EGenericObject* again = mScene->GetGenericObject(loaded->mSinkingShipId);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->GetHeightOffset(), saved, 1e-3f);
    // the ship goes on down from where it was, not from the surface
    mGame = QOR::Game::GetInstance();
    Frame();
    EXPECT_LT(mScene->GetGenericObject(loaded->mSinkingShipId)->GetHeightOffset(), saved);
    // the second of the crew still waited its turn when the game was saved:
    // it jumps after the load as the others did before
    const auto inTheWater = [this] { return CrewInTheWater(); };
    FramesUntil([&inTheWater] { return inTheWater() == 3; }, 200);
    EXPECT_EQ(inTheWater(), 3);
    FramesUntil([loaded] { return loaded->mShipSunk; }, 2000 * 20);
    EXPECT_TRUE(loaded->mShipSunk);
    EXPECT_EQ(loaded->GetObjectives().Find(BLString("M05_OBJECTIVE_05")), nullptr);
}

} // namespace mission05maptest

namespace mission05maptest
{

// The colliding ship sails its path from the map once the opening flight
// has ended; the rescue boat the player sends onto its way is rammed,
// explodes and goes down, and with the last boat of its kind the mission is
// lost.
TEST_F(Mission05MapTest, TheCollidingShipRamsTheRescueBoatAndTheMissionIsLost)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    EVehicle* ship = mScene->GetVehicle(mission->mCollidingShipId);
    ASSERT_NE(ship, nullptr);
    const kit::Vector harbourStart = ship->GetPosition();
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    ASSERT_NE(boat, nullptr);
    const int32_t boatId = boat->GetId();
    ASSERT_TRUE(SendTo(boat, OnTheShipsWay()));
    FramesUntil([this] { return !mResults.empty(); }, 120 * 20);
    EXPECT_NE(mScene->GetVehicle(mission->mCollidingShipId)->GetPosition().x, harbourStart.x);
    EXPECT_TRUE(mission->mShipCutsceneStarted);
    EXPECT_TRUE(mission->mRammingRecorded);
    EXPECT_EQ(mission->mRammedBoatId, boatId);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->mFailReason, 3);
    EXPECT_EQ(mission->mRescueBoatsLeft, 0);
    EXPECT_STREQ(mission->GetFailReasonText().GetText(), "TOO_MANY_SQUAD_VEHICLES_DESTROYED");
    EXPECT_EQ(Text(mission->GetFailVideo()), "SUPERV_M05_FAIL03");
    EXPECT_EQ(Count("HINT_M05_SUPPLY_02"), 1);
}

// Nobody helps: the drowning persons drift along their paths into the
// whirlpool, the ship's crew after them, and at the eighth civilian death
// the mission is lost.
TEST_F(Mission05MapTest, TheDrowningLeftAloneAreLostAndTheMissionWithThem)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    FramesUntil([this] { return !mResults.empty(); }, 900 * 20);
    EXPECT_GE(mission->GetCounter("Civil deaths"), 8);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->mFailReason, 2);
    EXPECT_STREQ(mission->GetFailReasonText().GetText(), "TOO_MANY_DIED");
    EXPECT_EQ(Text(mission->GetFailVideo()), "SUPERV_M05_FAIL02");
}

// The fire boat sent into the colliding ship's way is rammed, explodes and
// goes down; the drowning left alone lose the mission. A save taken while the
// boat sinks loads with the boat and its splash where they were, the boat
// goes on down and the run reaches the result the unbroken one reached.
TEST_F(Mission05MapTest, ASaveWhileTheRammedBoatSinksReachesTheSameResult)
{
    struct Outcome
    {
        std::vector<int32_t> results;
        int32_t reason = 0;
        bool boatGone = false;
    };
    const auto play = [this](bool saveWhileSinking)
    {
        Outcome outcome;
        mResults.clear();
        EMission05* mission = StartFromCampaign();
        mGame = QOR::Game::GetInstance();
        EXPECT_NE(mission, nullptr);
        if (mission == nullptr)
            return outcome;
        RunOpeningFlight(mission);
        EVehicle* boat = mScene->FindVehicleByName("fireboat");
        EXPECT_NE(boat, nullptr);
        if (boat == nullptr)
            return outcome;
        const int32_t boatId = boat->GetId();
        // the fire boat lies further off: it waits near the way's end
        EXPECT_TRUE(SendTo(boat, NearTheShipsWayEnd()));
        // rammed, exploded after the fire boat's three seconds, going down
        FramesUntil(
            [this, mission, boatId]
            {
                const EVehicle* sinking = mScene->GetVehicle(boatId);
                return mission->mRammingTimerDone && sinking != nullptr &&
                       sinking->GetHeightOffset() < -300.0f;
            },
            120 * 20);
        EXPECT_TRUE(mission->mRammingRecorded);
        EXPECT_EQ(mission->mRammedBoatId, boatId);
        EXPECT_TRUE(mResults.empty());
        if (saveWhileSinking)
        {
            const EVehicle* sinking = mScene->GetVehicle(boatId);
            EXPECT_NE(sinking, nullptr);
            const float saved = sinking != nullptr ? sinking->GetHeightOffset() : 0.0f;
            mission = SaveAndLoad("rammed.vsg");
            EXPECT_NE(mission, nullptr);
            if (mission == nullptr)
                return outcome;
            const EVehicle* again = mScene->GetVehicle(boatId);
            EXPECT_NE(again, nullptr);
            if (again == nullptr)
                return outcome;
            EXPECT_NEAR(again->GetHeightOffset(), saved, 1e-3f);
            EXPECT_EQ(mission->mRammedBoatId, boatId);
            // the splash is made anew at the boat
            EXPECT_NE(mission->mRammedSplash, nullptr);
            if (mission->mRammedSplash != nullptr)
            {
                EXPECT_NEAR(mission->mRammedSplash->GetPosition().x, again->GetPosition().x, 1.0f);
                EXPECT_NEAR(mission->mRammedSplash->GetPosition().y, again->GetPosition().y, 1.0f);
            }
            Frame();
            EXPECT_LT(mScene->GetVehicle(boatId)->GetHeightOffset(), saved);
        }
        // down to the bottom and away
        FramesUntil([this, boatId] { return mScene->GetVehicle(boatId) == nullptr; }, 200 * 20);
        outcome.boatGone = mScene->GetVehicle(boatId) == nullptr;
        EXPECT_EQ(mission->mRammedBoatId, -1);
        FramesUntil([this] { return !mResults.empty(); }, 900 * 20);
        outcome.results = mResults;
        outcome.reason = mission->mFailReason;
        // the next run starts the campaign afresh
        mGame->SetMission(nullptr);
        MissionFactory::Clear();
        ECampaignProgress::Destroy();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        mGame = nullptr;
        return outcome;
    };
    const Outcome unbroken = play(false);
    EXPECT_TRUE(unbroken.boatGone);
    EXPECT_EQ(unbroken.results, std::vector<int32_t>{2});
    EXPECT_EQ(unbroken.reason, 2);
    const Outcome loaded = play(true);
    EXPECT_TRUE(loaded.boatGone);
    EXPECT_EQ(loaded.results, unbroken.results);
    EXPECT_EQ(loaded.reason, unbroken.reason);
}

// Nobody in its way: the colliding ship sails to its path's end and sets
// itself and the lower part of high-rise B on fire.
TEST_F(Mission05MapTest, TheCollidingShipsWayEndsInFire)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EGenericObject* lower = mScene->GetGenericObject(mission->mHouseB2Id);
    EGenericObject* ship = mScene->GetGenericObject(mission->mCollidingShipId);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(ship, nullptr);
    const auto burning = [](const EGenericObject& object)
    {
        for (EActor* fire : object.mFireObjects)
        {
            if (EActor::AsFireObject(fire)->IsBurning())
                return true;
        }
        return false;
    };
    EXPECT_FALSE(burning(*lower));
    FramesUntil([&] { return burning(*lower); }, 120 * 20);
    EXPECT_TRUE(burning(*lower));
    EXPECT_TRUE(ship->mFireObjects.empty() || burning(*ship));
    EXPECT_TRUE(mission->mShipCutsceneStarted);
    EXPECT_TRUE(mission->mExplosionDone);
    EXPECT_FALSE(mission->mRammingRecorded);
}

// The player has the boat transporter put its boat into the water at the
// landing stage and sends the boat towards the whirlpool, which takes it:
// the boat's identifier once it sinks, -1 when a step failed.
int32_t Mission05MapTest::PutABoatIntoTheWhirlpool(EMission05* mission)
{
    EVehicle* truck = mScene->FindVehicleByName("boattransporter");
    EXPECT_NE(truck, nullptr);
    if (truck == nullptr)
        return -1;
    const kit::Vector shore = truck->GetPosition();
    // into the water north of the stage
    const kit::Vector water(harbour::kStageX, harbour::kStageY + 0.7f * harbour::kStageRadius, 0.0f);
    GetCommandBarHooks().clickedPosition = [water] { return water; };
    EXPECT_TRUE(Order(truck, "ShipDropWater", nullptr)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil([mission] { return !mission->mWhirlExposed.empty(); }, 120 * 20);
    EXPECT_EQ(mission->mWhirlExposed.size(), 1u) << ::testing::PrintToString(mConsole->Lines());
    if (mission->mWhirlExposed.empty())
        return -1;
    EXPECT_NE(truck->GetPosition().x, shore.x);
    const int32_t boatId = mission->mWhirlExposed.front();
    EVehicle* boat = mScene->GetVehicle(boatId);
    EXPECT_NE(boat, nullptr);
    if (boat == nullptr)
        return -1;
    EXPECT_EQ(boat->GetFunctionType(), EMission05::kRescueBoat);
    // afloat and the player's once the truck has let it go
    FramesUntil([this, boatId] { return mScene->GetVehicle(boatId)->IsCommandable(); }, 60 * 20);
    EXPECT_TRUE(boat->IsCommandable());
    // east of the divers' water, well inside the whirlpool's pull
    EXPECT_TRUE(SendTo(boat, kit::Vector(harbour::kWhirlpoolX + 300.0f, harbour::kWhirlpoolY, 0.0f)));
    FramesUntil([this] { return Count("HINT_M05_11") > 0; }, 120 * 20);
    EXPECT_EQ(Count("HINT_M05_11"), 1);
    EXPECT_FALSE(mScene->GetVehicle(boatId)->IsCommandable());
    // round the whirlpool to its centre, then down
    FramesUntil(
        [mission, boatId]
        { return std::count(mission->mSinkingBoats.begin(), mission->mSinkingBoats.end(), boatId) > 0; },
        120 * 20);
    EXPECT_EQ(std::count(mission->mSinkingBoats.begin(), mission->mSinkingBoats.end(), boatId), 1);
    return std::count(mission->mSinkingBoats.begin(), mission->mSinkingBoats.end(), boatId) > 0 ? boatId : -1;
}

// The boat the transporter put into the water and the player sent too near
// the whirlpool goes down and is gone.
TEST_F(Mission05MapTest, ABoatPutIntoTheWaterAndSentIntoTheWhirlpoolIsPulledDown)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    const int32_t burnt = mission->GetCounter("Burnt Vehicles");
    const int32_t boatId = PutABoatIntoTheWhirlpool(mission);
    ASSERT_NE(boatId, -1);
    FramesUntil([this, boatId] { return mScene->GetVehicle(boatId) == nullptr; }, 200 * 20);
    EXPECT_EQ(mScene->GetVehicle(boatId), nullptr);
    EXPECT_EQ(mission->GetCounter("Burnt Vehicles"), burnt + 1);
    EXPECT_TRUE(mission->mSinkingBoats.empty());
    // it was a boat of kind 12: its loss calls the reserve transporter, and
    // the harbour counted one such boat at the start, so the mission is lost
    EXPECT_EQ(Count("HINT_M05_SUPPLY_02"), 1);
    FramesUntil([this] { return !mResults.empty(); }, 20);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->mFailReason, 3);
}

// A save taken while the boat goes down in the whirlpool loads with the
// boat where it was and the splash at the whirlpool's centre; the boat goes
// on down and the mission reaches the same loss.
TEST_F(Mission05MapTest, ASaveWhileTheWhirlpoolPullsABoatDownReachesTheSameLoss)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    const int32_t boatId = PutABoatIntoTheWhirlpool(mission);
    ASSERT_NE(boatId, -1);
    FramesUntil([this, boatId] { return mScene->GetVehicle(boatId)->GetHeightOffset() < -300.0f; }, 60 * 20);
    const float saved = mScene->GetVehicle(boatId)->GetHeightOffset();
    ASSERT_LT(saved, -300.0f);

    EMission05* loaded = SaveAndLoad("whirlpool.vsg");
    ASSERT_NE(loaded, nullptr);
    const EVehicle* again = mScene->GetVehicle(boatId);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->GetHeightOffset(), saved, 1e-3f);
    EXPECT_EQ(std::count(loaded->mSinkingBoats.begin(), loaded->mSinkingBoats.end(), boatId), 1);
    ASSERT_NE(loaded->mWhirlSplash, nullptr);
    EXPECT_NEAR(loaded->mWhirlSplash->GetPosition().x, harbour::kWhirlpoolX, 1.0f);
    EXPECT_NEAR(loaded->mWhirlSplash->GetPosition().y, harbour::kWhirlpoolY, 1.0f);
    mGame = QOR::Game::GetInstance();
    mResults.clear();
    Frame();
    EXPECT_LT(mScene->GetVehicle(boatId)->GetHeightOffset(), saved);
    FramesUntil([this, boatId] { return mScene->GetVehicle(boatId) == nullptr; }, 200 * 20);
    EXPECT_EQ(mScene->GetVehicle(boatId), nullptr);
    FramesUntil([this] { return !mResults.empty(); }, 20);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(loaded->mFailReason, 3);
}

// A diver sent down over the sunken cars finds one and marks it with a
// buoy: the dive counts as one that reached a car and the crane's hint
// timer starts.
TEST_F(Mission05MapTest, ADiverSentDownOverTheCarsFindsOne)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EPerson* diver = Person("diver1");
    ASSERT_NE(diver, nullptr);
    const EVehicle* car = mScene->FindVehicleByName("sunkencar3");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(DiveAt(diver, car->GetPosition()));
    EXPECT_TRUE(mission->mDiverDived);
    FramesUntil([mission] { return mission->mDivesReachedCar > 0; }, 120 * 20);
    EXPECT_EQ(mission->mDivesReachedCar, 1);
    EXPECT_NE(mission->GetTimers().Find(BLString("Hint04Time")), nullptr);
    // the car found is marked for the crane, a buoy floats over it
    int32_t marked = 0;
    for (const EMission05::SunkenCar& sunken : mission->mSunkenCars)
    {
        const EGenericObject* found = mScene->GetGenericObject(sunken.mId);
        marked += found != nullptr && (found->GetFlags() & EActionDive::kRecoverableFlag) != 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_NE(mScene->FindObjectByName("fgrr_signal"), nullptr);
    // with the buoy in the water the next dive there finds nothing: it only
    // counts as a dive
    EPerson* second = Person("diver2");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(DiveAt(second, mScene->FindVehicleByName("sunkencar2")->GetPosition()));
    FramesUntil([second] { return second->HasNoActions(); }, 120 * 20);
    EXPECT_TRUE(second->HasNoActions());
    EXPECT_EQ(mission->mDivesReachedCar, 1);
}

// The player sends the rescue boat to a drowning person: it sails to him
// and takes him aboard, he is no longer drowning and the objective of the
// drowning counts him; moored at the landing stage, the boat puts him
// ashore on the quay.
TEST_F(Mission05MapTest, TheRescueBoatTakesADrowningPersonOutOfTheWater)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    // the first still afloat: the whirlpool took some during the flight
    EPerson* drowning = nullptr;
    for (const char* name : {"ertrunkener01", "ertrunkener02", "ertrunkener03", "ertrunkener04"})
    {
        drowning = Person(name);
        if (drowning != nullptr && drowning->GetRoleType() == kPersonRoleDrowning)
            break;
    }
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(drowning, nullptr);
    ASSERT_EQ(drowning->GetRoleType(), kPersonRoleDrowning);
    const int32_t before = mission->GetCounter("Drowning");
    ASSERT_GT(before, 0);
    const MissionObjective* saved = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_06"));
    ASSERT_NE(saved, nullptr);
    const int32_t counted = saved->GetCount();
    ASSERT_TRUE(Order(boat, "PickUp", drowning)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil([drowning] { return drowning->GetRoleType() != kPersonRoleDrowning; }, 120 * 20);
    EXPECT_EQ(drowning->GetRoleType(), kPersonRoleCivilian);
    EXPECT_TRUE(std::count(boat->mTransportPlaces.begin(), boat->mTransportPlaces.end(), drowning->GetId()) >
                0);
    Frame();
    EXPECT_LT(mission->GetCounter("Drowning"), before);
    const MissionObjective* objective = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_06"));
    ASSERT_NE(objective, nullptr);
    EXPECT_GT(objective->GetCount(), counted);
    // the player has the boat moor at the landing stage: he goes ashore
    const kit::Vector ashore(harbour::kStageX, harbour::kStageY - 200.0f, 0.0f);
    GetCommandBarHooks().clickedPosition = [ashore] { return ashore; };
    ASSERT_TRUE(Order(boat, "ShipAnchor", nullptr)) << ::testing::PrintToString(mConsole->Lines());
    FramesUntil(
        [boat, drowning] {
            return std::count(boat->mTransportPlaces.begin(), boat->mTransportPlaces.end(),
                              drowning->GetId()) == 0;
        },
        120 * 20);
    EXPECT_EQ(std::count(boat->mTransportPlaces.begin(), boat->mTransportPlaces.end(), drowning->GetId()), 0);
    EXPECT_FALSE(
        mScene->GetGrid().IsInWater(drowning->GetPosition().x, drowning->GetPosition().y, 0.0f, true));
    EXPECT_FALSE(drowning->IsHidden());
}

// The rescue boat goes out again and again, two persons a trip, until
// nobody drowns any more: the objective of the drowning is done. The
// ship's crew jumping into the water turns it back, and once the boat has
// brought them ashore too it is done again.
TEST_F(Mission05MapTest, TheRescueBoatTakesEveryDrowningPersonOutAndTheObjectiveIsDone)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    ASSERT_NE(boat, nullptr);
    const BLString objective("M05_OBJECTIVE_06");
    const auto drowningAfloat = [this]
    {
        std::vector<EPerson*> persons;
        for (const char* name : {"ertrunkener01", "ertrunkener02", "ertrunkener03", "ertrunkener04",
                                 "ertrunkener05", "ertrunkener06", "ertrunkener07", "SCHIFFertrunkener1",
                                 "SCHIFFertrunkener2", "SCHIFFertrunkener3"})
        {
            EPerson* person = Person(name);
            if (person != nullptr && person->GetRoleType() == kPersonRoleDrowning && !person->IsHidden())
                persons.push_back(person);
        }
        return persons;
    };
    const kit::Vector ashore(harbour::kStageX, harbour::kStageY - 200.0f, 0.0f);
    // trips of two until nobody is left in the water; the trips made
    const auto rescueAll = [&]
    {
        int32_t trips = 0;
        while (!drowningAfloat().empty() && trips < 8 && mResults.empty())
        {
            ++trips;
            for (int32_t place = 0; place < 2; ++place)
            {
                const std::vector<EPerson*> persons = drowningAfloat();
                if (persons.empty())
                    break;
                EPerson* next = persons.front();
                EXPECT_TRUE(Order(boat, "PickUp", next));
                FramesUntil([next] { return next->GetRoleType() != kPersonRoleDrowning; }, 120 * 20);
            }
            GetCommandBarHooks().clickedPosition = [ashore] { return ashore; };
            EXPECT_TRUE(Order(boat, "ShipAnchor", nullptr));
            FramesUntil([boat] { return boat->HasNoActions(); }, 120 * 20);
            EXPECT_EQ(boat->GetNumTransported(), 0);
        }
        Frame();
        return trips;
    };
    EXPECT_GE(rescueAll(), 2);
    EXPECT_TRUE(mission->GetObjectives().IsSet(objective));
    EXPECT_EQ(mission->GetCounter("Drowning"), 0);
    // the ship goes down and its crew jumps: the objective turns back
    FramesUntil([this] { return CrewInTheWater() == 3; }, 400 * 20);
    ASSERT_EQ(CrewInTheWater(), 3);
    Frame();
    EXPECT_FALSE(mission->GetObjectives().IsSet(objective));
    EXPECT_EQ(rescueAll(), 2);
    EXPECT_TRUE(mission->GetObjectives().IsSet(objective));
    EXPECT_EQ(mission->GetCounter("Drowning"), 0);
    // nobody was lost to the whirlpool
    EXPECT_EQ(mission->mLostInWater, 0);
    EXPECT_TRUE(mResults.empty());
    // down to the bottom, the ship's objective goes with it; the high-rise
    // persons are still to be rescued
    FramesUntil([mission] { return mission->mShipSunk; }, 2000 * 20);
    ASSERT_TRUE(mission->mShipSunk);
    Frame();
    EXPECT_EQ(mission->GetObjectives().Find(BLString("M05_OBJECTIVE_05")), nullptr);
    EXPECT_TRUE(mission->GetObjectives().IsSet(objective));
    EXPECT_FALSE(mission->GetObjectives().IsSet(BLString("M05_OBJECTIVE_07")));
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission05maptest

namespace mission05maptest
{

// The fire has reached the upper part of house B and hurt its person: the
// player sends the rope helicopter, which hovers over him, winches him up,
// and at the second click of its let-down order lets him down on the quay.
// The high-rise objective counts him as rescued.
TEST_F(Mission05MapTest, TheRopeHelicopterLiftsTheHurtPersonOffTheHighRiseAndLetsHimDown)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* helicopter = mScene->FindVehicleByName("rescuehc");
    ASSERT_NE(helicopter, nullptr);
    ASSERT_TRUE(helicopter->IsHelicopter());
    EGenericObject* part = mScene->GetGenericObject(mission->mHouseB3Id);
    ASSERT_NE(part, nullptr);
    for (EActor* fire : part->mFireObjects)
        EActor::AsFireObject(fire)->Ignite();
    EPerson* person = Person("highriseBp");
    ASSERT_NE(person, nullptr);
    const int32_t personId = person->GetId();
    // a sound person is no case for the rope
    EXPECT_FALSE(Order(helicopter, "LiftWithRope", person));
    FramesUntil([person] { return person->mLifeState >= kPersonInjured; }, 20 * 20);
    ASSERT_GE(person->mLifeState, kPersonInjured);
    const MissionObjective* rescued = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_07"));
    ASSERT_NE(rescued, nullptr);
    EXPECT_EQ(rescued->GetCount(), 0);

    ASSERT_TRUE(Order(helicopter, "LiftWithRope", person)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_FALSE(mission->mRescueLiftStepDone);
    // the winch starts over him: his evacuation is under way, and the fire
    // that burns on spares him
    FramesUntil([mission, personId] { return mission->mEvacuatingHighriseId == personId; }, 20 * 120);
    EXPECT_EQ(mission->mEvacuatingHighriseId, personId);
    FramesUntil([mission, personId] { return mission->mLiftedPersonId == personId; }, 20 * 120);
    ASSERT_EQ(mission->mLiftedPersonId, personId);
    EXPECT_TRUE(mission->mRescueLiftStepDone);
    EXPECT_EQ(person->mLinkedVehicleId, helicopter->GetId());
    EXPECT_LT(std::hypot(helicopter->GetPosition().x - harbour::kHighriseBX,
                         helicopter->GetPosition().y - (harbour::kQuayY - 600.0f)),
              300.0f);
    FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 60);

    // the let-down's two clicks: the order, then the point on the quay
    const kit::Vector quay(harbour::kStageX, harbour::kStageY - 600.0f, 0.0f);
    ASSERT_TRUE(LetDownOnRope(helicopter, quay));
    FramesUntil([mission] { return mission->mLiftedPersonId == -1; }, 20 * 120);
    EXPECT_EQ(mission->mLiftedPersonId, -1);
    ASSERT_EQ(mission->mHighrisePersons.size(), 1u);
    EXPECT_NE(mission->mHighrisePersons.front().mPerson, personId);
    EXPECT_NEAR(person->GetPosition().x, quay.x, 50.0f);
    EXPECT_NEAR(person->GetPosition().y, quay.y, 50.0f);
    EXPECT_FALSE(person->IsHidden());
    Frame();
    rescued = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_07"));
    ASSERT_NE(rescued, nullptr);
    EXPECT_EQ(rescued->GetCount(), 1);
    EXPECT_FALSE(mission->GetObjectives().IsSet(BLString("M05_OBJECTIVE_07")));
}

} // namespace mission05maptest

namespace mission05maptest
{

// Before any fire reaches them the player has the rope helicopter take the
// persons out of both high-rise houses, one a flight, and let each down on
// the quay: the objective of the high-rise is done.
TEST_F(Mission05MapTest, TheRopeHelicopterTakesBothHighRisePersonsOutOneAFlight)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* helicopter = mScene->FindVehicleByName("rescuehc");
    ASSERT_NE(helicopter, nullptr);
    const BLString objective("M05_OBJECTIVE_07");
    const kit::Vector quay(harbour::kStageX, harbour::kStageY - 600.0f, 0.0f);
    int32_t flights = 0;
    for (const char* name : {"highriseAp", "highriseBp"})
    {
        SCOPED_TRACE(name);
        EPerson* person = Person(name);
        ASSERT_NE(person, nullptr);
        ASSERT_EQ(person->mLifeState, kPersonHealthy);
        ASSERT_TRUE(Order(helicopter, "EvacuatePerson", person))
            << ::testing::PrintToString(mConsole->Lines());
        FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
        // aboard, and the one being lifted
        EXPECT_EQ(helicopter->GetNumTransported(), 1);
        EXPECT_EQ(mission->mLiftedPersonId, person->GetId());
        EXPECT_EQ(mission->mHighrisePersons.size(), static_cast<size_t>(2 - flights));
        ASSERT_TRUE(LetDownOnRope(helicopter, quay));
        FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
        ++flights;
        EXPECT_EQ(helicopter->GetNumTransported(), 0);
        EXPECT_EQ(mission->mLiftedPersonId, -1);
        EXPECT_EQ(mission->mHighrisePersons.size(), static_cast<size_t>(2 - flights));
        EXPECT_LT(std::hypot(person->GetPosition().x - quay.x, person->GetPosition().y - quay.y), 150.0f);
        EXPECT_FALSE(person->IsHidden());
        Frame();
        EXPECT_EQ(mission->GetObjectives().IsSet(objective), flights == 2);
    }
    const MissionObjective* rescued = mission->GetObjectives().Find(objective);
    ASSERT_NE(rescued, nullptr);
    EXPECT_EQ(rescued->GetCount(), 2);
    EXPECT_EQ(std::count(mSupervisor.begin(), mSupervisor.end(), "HINT_M05_OBJ_05"), 1);
    // nobody was hurt by it
    EXPECT_EQ(mission->GetCorrectionCounter(), 0);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission05maptest

namespace mission05maptest
{

// Once the doctor (sent by the caller, or come by himself) has treated the
// injured person ashore to full life, the paramedic pair lays him on its
// stretcher and carries him into the ambulance, which drives him off
// through the gate and comes back; the player empties it, and the pair is
// ready for the next. A doctor who walks on to the next injured leaves the
// healed one no longer marked as treated, his life falling again slowly:
// the pair fetches him all the same.
void Mission05MapTest::CareFor(EPerson* patient)
{
    EPerson* doctor = Person("doctor");
    EPerson* paramedics = Person("paramedics");
    EVehicle* ambulance = mScene->FindVehicleByName("rtw");
    ASSERT_TRUE(doctor != nullptr && paramedics != nullptr && ambulance != nullptr);
    ASSERT_NE(patient, nullptr);
    const int32_t id = patient->GetId();
    // examined, and healed to full or left by the doctor once he was
    const auto healed = [patient]
    {
        return patient->mTreated2 != 0 && (patient->mLife >= patient->mMaxLife ||
                                           (patient->mMedicId == -1 && patient->mUnderTreatment == 0));
    };
    FramesUntil(healed, 20 * 120);
    ASSERT_TRUE(healed()) << Text(patient->GetName());
    ASSERT_TRUE(Order(paramedics, "Lift", patient)) << Text(patient->GetName());
    FramesUntil([paramedics, id] { return paramedics->mCarriedPersonId == id && paramedics->HasNoActions(); },
                20 * 120);
    ASSERT_EQ(paramedics->mCarriedPersonId, id);
    ASSERT_TRUE(Order(paramedics, "EnterCar", ambulance));
    // delivered where the ambulance leaves the playing area
    FramesUntil([this, id] { return mScene->GetPerson(id) == nullptr; }, 20 * 120);
    ASSERT_EQ(mScene->GetPerson(id), nullptr);
    FramesUntil([ambulance] { return !ambulance->IsHidden() && ambulance->HasNoActions(); }, 20 * 120);
    ASSERT_FALSE(ambulance->IsHidden());
    ASSERT_TRUE(Order(ambulance, "EmptyCar", ambulance));
    FramesUntil([paramedics] { return !paramedics->IsInVehicle() && paramedics->HasNoActions(); }, 20 * 60);
    ASSERT_FALSE(paramedics->IsInVehicle());
}

// A drowning person the rescue boat has brought ashore is injured: the
// doctor treats him, the paramedic pair carries him into the ambulance, and
// the ambulance drives him off through the squad's gate, outside the
// playing area, where he is delivered. The injured objective counts him as
// cared for.
TEST_F(Mission05MapTest, TheAmbulanceTakesTheInjuredBroughtAshoreOff)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    ASSERT_NE(boat, nullptr);
    EPerson* drowning = nullptr;
    for (const char* name : {"ertrunkener01", "ertrunkener02", "ertrunkener03", "ertrunkener07"})
    {
        drowning = Person(name);
        if (drowning != nullptr && drowning->GetRoleType() == kPersonRoleDrowning)
            break;
    }
    ASSERT_NE(drowning, nullptr);
    ASSERT_TRUE(Order(boat, "PickUp", drowning));
    FramesUntil([drowning] { return drowning->GetRoleType() != kPersonRoleDrowning; }, 120 * 20);
    const kit::Vector ashore(harbour::kStageX, harbour::kStageY - 200.0f, 0.0f);
    GetCommandBarHooks().clickedPosition = [ashore] { return ashore; };
    ASSERT_TRUE(Order(boat, "ShipAnchor", nullptr));
    FramesUntil([boat] { return boat->HasNoActions(); }, 120 * 20);
    ASSERT_EQ(boat->GetNumTransported(), 0);
    // ashore he is one of the injured the objective waits for
    EXPECT_GE(drowning->mLifeState, kPersonInjured);
    Frame();
    const int32_t injured = mission->GetCounter("Injured Persons");
    const MissionObjective* care = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_04"));
    ASSERT_NE(care, nullptr);
    const int32_t caredFor = care->GetCount();

    ASSERT_TRUE(Order(Person("doctor"), "Heal", drowning));
    CareFor(drowning);
    if (HasFatalFailure())
        return;
    Frame();
    EXPECT_EQ(mission->GetCounter("Injured Persons"), injured - 1);
    care = mission->GetObjectives().Find(BLString("M05_OBJECTIVE_04"));
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(care->GetCount(), caredFor + 1);
    // the ambulance is back at its place with its crew for the next
    EVehicle* ambulance = mScene->FindVehicleByName("rtw");
    EXPECT_LT(std::hypot(ambulance->GetPosition().x - harbour::kCareX,
                         ambulance->GetPosition().y - (harbour::kQuayY - 900.0f)),
              100.0f);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission05maptest

namespace mission05maptest
{

// Two drowning persons brought ashore while the doctor waits on the quay:
// he goes to one by himself, heals him and walks on to the other. The
// paramedic pair fetches the first all the same, though the doctor has left
// him, and the ambulance takes him off.
TEST_F(Mission05MapTest, TheDoctorWalksOnAndThePairFetchesTheOneHeLeft)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    EPerson* doctor = Person("doctor");
    ASSERT_TRUE(boat != nullptr && doctor != nullptr);
    const kit::Vector ashore(harbour::kStageX, harbour::kStageY - 200.0f, 0.0f);
    ASSERT_TRUE(SendTo(doctor, ashore + kit::Vector(-150.0f, -150.0f, 0.0f)));
    std::vector<EPerson*> rescued;
    for (const char* name : {"ertrunkener01", "ertrunkener02", "ertrunkener03", "ertrunkener04",
                             "ertrunkener05", "ertrunkener06", "ertrunkener07"})
    {
        EPerson* person = Person(name);
        if (person != nullptr && person->GetRoleType() == kPersonRoleDrowning && !person->IsHidden() &&
            rescued.size() < 2)
            rescued.push_back(person);
    }
    ASSERT_EQ(rescued.size(), 2u);
    for (EPerson* person : rescued)
    {
        ASSERT_TRUE(Order(boat, "PickUp", person));
        FramesUntil([person] { return person->GetRoleType() != kPersonRoleDrowning; }, 120 * 20);
        ASSERT_NE(person->GetRoleType(), kPersonRoleDrowning);
    }
    GetCommandBarHooks().clickedPosition = [ashore] { return ashore; };
    ASSERT_TRUE(Order(boat, "ShipAnchor", nullptr));
    FramesUntil([boat] { return boat->HasNoActions(); }, 120 * 20);
    ASSERT_EQ(boat->GetNumTransported(), 0);
    Frame();
    const int32_t injured = mission->GetCounter("Injured Persons");
    // nobody ordered him: the doctor starts on one of them by himself
    FramesUntil(
        [&] { return rescued[0]->mMedicId == doctor->GetId() || rescued[1]->mMedicId == doctor->GetId(); },
        20 * 120);
    const bool firstTaken = rescued[0]->mMedicId == doctor->GetId();
    ASSERT_TRUE(firstTaken || rescued[1]->mMedicId == doctor->GetId());
    EPerson* first = firstTaken ? rescued[0] : rescued[1];
    EPerson* second = firstTaken ? rescued[1] : rescued[0];
    // healed, he leaves the first for the second and heals him too
    FramesUntil([second] { return second->mUnderTreatment != 0; }, 20 * 120);
    ASSERT_NE(second->mUnderTreatment, 0);
    EXPECT_EQ(first->mTreated, 0);
    EXPECT_EQ(second->mMedicId, doctor->GetId());
    CareFor(first);
    if (HasFatalFailure())
        return;
    EXPECT_GE(second->mLife, 0.9f * second->mMaxLife);
    Frame();
    EXPECT_EQ(mission->GetCounter("Injured Persons"), injured - 1);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission05maptest

namespace mission05maptest
{

// The win by the player's orders: the rescue boat takes the drowning out of
// the water two a trip and brings them ashore before the whirlpool reaches
// them, the doctor, the paramedic pair and the ambulance take each of them
// off, the rope helicopter takes both high-rise persons out, and once the
// ship goes down the crew that jumped off is brought ashore and taken off
// too. With nobody lost in the water the harbour's achievement is shown;
// when its window has closed the mission is won.
TEST_F(Mission05MapTest, NobodyLostInTheWaterWinsTheMissionWithTheHarbourAchievement)
{
    EMission05* mission = StartFromCampaign();
    ASSERT_NE(mission, nullptr);
    RunOpeningFlight(mission);
    EVehicle* boat = mScene->FindVehicleByName("rescueboat");
    EVehicle* helicopter = mScene->FindVehicleByName("rescuehc");
    EPerson* doctor = Person("doctor");
    ASSERT_TRUE(boat != nullptr && helicopter != nullptr && doctor != nullptr);
    const char* const inTheWater[] = {
        "ertrunkener01", "ertrunkener02", "ertrunkener03",      "ertrunkener04",      "ertrunkener05",
        "ertrunkener06", "ertrunkener07", "SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3"};
    const auto afloat = [&]
    {
        std::vector<EPerson*> persons;
        for (const char* name : inTheWater)
        {
            EPerson* person = Person(name);
            if (person != nullptr && person->GetRoleType() == kPersonRoleDrowning && !person->IsHidden())
                persons.push_back(person);
        }
        return persons;
    };
    const kit::Vector ashore(harbour::kStageX, harbour::kStageY - 200.0f, 0.0f);
    // the identifiers of those brought ashore: the ambulance's delivery
    // takes them out of the world
    std::vector<int32_t> brought;
    // trips of two until nobody is left in the water
    const auto rescueAll = [&]
    {
        for (int32_t trip = 0; trip < 6 && !afloat().empty() && mResults.empty(); ++trip)
        {
            for (int32_t place = 0; place < 2 && !afloat().empty(); ++place)
            {
                EPerson* next = afloat().front();
                ASSERT_TRUE(Order(boat, "PickUp", next)) << Text(next->GetName());
                FramesUntil([next] { return next->GetRoleType() != kPersonRoleDrowning; }, 120 * 20);
                ASSERT_NE(next->GetRoleType(), kPersonRoleDrowning) << Text(next->GetName());
                brought.push_back(next->GetId());
            }
            GetCommandBarHooks().clickedPosition = [ashore] { return ashore; };
            ASSERT_TRUE(Order(boat, "ShipAnchor", nullptr));
            FramesUntil([boat] { return boat->HasNoActions(); }, 120 * 20);
            ASSERT_EQ(boat->GetNumTransported(), 0);
        }
        ASSERT_TRUE(afloat().empty());
        Frame();
    };
    // the injured brought ashore healed and driven off, one by one
    const BLString injuredCaredFor("M05_OBJECTIVE_04");
    const auto careFor = [&]
    {
        for (int32_t id : brought)
        {
            EPerson* person = mScene->GetPerson(id);
            if (person == nullptr || person->mLifeState < kPersonInjured)
                continue;
            // (unless the doctor has gone to him by himself)
            if (person->mMedicId != doctor->GetId())
                ASSERT_TRUE(Order(doctor, "Heal", person)) << Text(person->GetName());
            CareFor(person);
            if (HasFatalFailure())
                return;
        }
    };
    const BLString drowningSaved("M05_OBJECTIVE_06");
    rescueAll();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(mission->GetObjectives().IsSet(drowningSaved));
    EXPECT_EQ(brought.size(), 7u);
    EXPECT_FALSE(mission->GetObjectives().IsSet(injuredCaredFor));
    careFor();
    if (HasFatalFailure())
        return;

    // both high-rise persons out before any fire reaches them
    const kit::Vector quay(harbour::kStageX, harbour::kStageY - 600.0f, 0.0f);
    for (const char* name : {"highriseAp", "highriseBp"})
    {
        EPerson* person = Person(name);
        ASSERT_NE(person, nullptr);
        ASSERT_TRUE(Order(helicopter, "EvacuatePerson", person)) << name;
        FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
        ASSERT_TRUE(LetDownOnRope(helicopter, quay));
        FramesUntil([helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
        ASSERT_EQ(helicopter->GetNumTransported(), 0) << name;
    }
    Frame();
    EXPECT_TRUE(mission->GetObjectives().IsSet(BLString("M05_OBJECTIVE_07")));

    // the cargo time has run out, the ship goes down and its crew jumps:
    // the drowning's objective stands open until they are ashore too
    FramesUntil([this] { return CrewInTheWater() == 3; }, 400 * 20);
    ASSERT_EQ(CrewInTheWater(), 3);
    Frame();
    EXPECT_FALSE(mission->GetObjectives().IsSet(drowningSaved));
    rescueAll();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(mission->GetObjectives().IsSet(drowningSaved));
    EXPECT_EQ(brought.size(), 10u);
    careFor();
    if (HasFatalFailure())
        return;
    Frame();
    EXPECT_EQ(mission->GetCounter("Injured Persons"), 0);
    EXPECT_TRUE(mission->GetObjectives().IsSet(injuredCaredFor));
    FramesUntil([mission] { return mission->mShipSunk; }, 2000 * 20);
    ASSERT_TRUE(mission->mShipSunk);
    EXPECT_EQ(mission->mLostInWater, 0);
    // one doctor and one ambulance: some of those long in the water die
    // before their turn, fewer than the mission allows
    EXPECT_LT(mission->GetCounter("Civil deaths"), 8);

    // the harbour's achievement comes first, the win once its window closed
    // (the window belongs to the front end, which reports its closing)
    FramesUntil([this] { return !mAchievements.empty() || !mResults.empty(); }, 20 * 20);
    EXPECT_EQ(mAchievements, std::vector<int32_t>{5});
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(5));
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_TRUE(mResults.empty());
    mission->OnAchievementWindowClosed();
    FramesUntil([this] { return !mResults.empty(); }, 20 * 20);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_EQ(mission->mFailReason, 0);
    EXPECT_EQ(mAchievements, std::vector<int32_t>{5});
}

} // namespace mission05maptest
