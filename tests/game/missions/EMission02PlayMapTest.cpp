// Campaign mission 2 on its sample town played by orders: the win by the
// doctor's cure and the fire found at its source, the helicopter's rope
// airlift, a hurt person carried off, the turntable ladder at building 04
// and the hanging person's jump onto the cushion.

#include "EMission02MapFixture.h"

namespace mission02maptest
{

TEST_F(Mission02MapTest, TheTownIsWonByTheDoctorsCureAndTheFireFoundAtItsSource)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    // the ambulance waits at the entry point and drives in along the town
    // road to its place while the introduction runs
    EVehicle* ambulance = TownAmbulance();
    ASSERT_NE(ambulance, nullptr);
    EXPECT_TRUE(ambulance->IsHidden());
    const kit::Vector home = ambulance->mHomePosition;
    const EScene::ActorMap* streets = mScene->GetMapOfKind(kActorStreet);
    ASSERT_NE(streets, nullptr);
    const auto* roadNode = streets->First();
    ASSERT_NE(roadNode, nullptr);
    auto* road = static_cast<EStreet*>(roadNode->mValue);
    EXPECT_TRUE(road->GetName().EqualsNoCase(BLWString(u"town_road")));
    float offRoad = 0.0f;
    int32_t seenOnTheWay = 0;
    FramesUntil(
        game,
        [&]
        {
            const kit::Vector& at = ambulance->GetPosition();
            if (!ambulance->IsHidden() && at.x > home.x + 2500.0f)
            {
                ++seenOnTheWay;
                offRoad = std::max(offRoad, maproutes::DistanceToRoad(*road, at));
            }
            return !m->GetCutsceneController().IsCutsceneRunning() && !ambulance->IsHidden() &&
                   ambulance->GetActionList().GetCount() == 0;
        },
        20 * 180);
    EXPECT_GT(seenOnTheWay, 5 * 20);
    EXPECT_LE(offRoad, maproutes::kRoadWidth + 1.0f);
    const kit::Vector arrived = ambulance->GetPosition() - home;
    EXPECT_LT(std::hypot(arrived.x, arrived.y), 50.0f);

    // 1. the ill persons fall ill one after another on the illness timer;
    // the doctor walks to each and cures it
    ASSERT_NO_FATAL_FAILURE(CureTheIllOneByOne(game, m));
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    EXPECT_EQ(m->mContaminatedTotal, 3);
    // (once for each ill person cured before the next fell ill)
    EXPECT_GE(std::count(mHints.begin(), mHints.end(), "HINT_M02_OBJ_01"), 1);
    EXPECT_FALSE(m->mOutroStarted);

    // 2. the town's fire breaks out in the source of sparks 03 (the story's
    // start, not a unit's deed): the sparks carry it over, and it spreads
    // into the source house wall to wall with their target
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks03a", kActorHouse), u"FireObject1"));
    EGenericObject* source = Named(u"maxlib", kActorHouse);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->HasBurningFireObject());
    FramesUntil(
        game, [m] { return m->mSourceFireStarted; }, 20 * 120);
    ASSERT_TRUE(m->mSourceFireStarted);
    EXPECT_TRUE(Named(u"sparks03b", kActorHouse)->HasBurningFireObject());
    EXPECT_TRUE(source->HasBurningFireObject());
    EXPECT_EQ(m->GetCounter("Injured Persons"), 0);

    // 3. the three objectives done, the outro's convoy and the win
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 60);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_TRUE(m->mOutroStarted);
    EXPECT_EQ(m->mConvoyCount, 6);
    // nobody hurt, no house burnt out and done within the town's minutes
    // for the full mark: its limits give gold, with a bonus for the time
    // left
    MissionRating rating;
    m->RateMission(rating);
    EXPECT_LT(rating.mMinutes, 8.0f);
    EXPECT_FLOAT_EQ(rating.mTotal, 1.0f);
    EXPECT_GT(rating.mScore, 100000);
    EXPECT_EQ(rating.mMedal, 1);
}

// The player sends the helicopter to a roof person: it flies over to him,
// winches him up on its rope and takes him aboard, which the mission counts
// as the roof airlift, so that its reminder stays silent.
TEST_F(Mission02MapTest, TheHelicopterTakesARoofPersonUpOnItsRope)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EVehicle* helicopter = VehicleOfFunction(EMission02::kAirlift);
    auto* roof = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_TRUE(helicopter != nullptr && roof != nullptr);
    EXPECT_GT(helicopter->GetDistance(roof), 1000.0f);
    ASSERT_TRUE(Order(game, helicopter, "EvacuatePerson", roof))
        << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(helicopter->HasAction("EActionFlyTo"));
    EXPECT_FALSE(m->mRoofPersonAirlifted);
    FramesUntil(
        game, [helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
    EXPECT_TRUE(m->mRoofPersonAirlifted);
    EXPECT_EQ(helicopter->GetNumTransported(), 1);
    EXPECT_EQ(roof->mLifeState, kPersonHealthy);
    // the reminder's time passes without it
    EXPECT_TRUE(m->GetTimers().IsRunning(BLString("Timer_Hint14")));
    FramesUntil(
        game, [m] { return !m->GetTimers().IsRunning(BLString("Timer_Hint14")); }, 20 * 80);
    EXPECT_FALSE(m->GetTimers().IsRunning(BLString("Timer_Hint14")));
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_14"), 0);
}

TEST_F(Mission02MapTest, AHurtPersonIsCarriedOffByTheAmbulanceAndTheTownIsStillWon)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    EVehicle* ambulance = TownAmbulance();
    ASSERT_NE(ambulance, nullptr);
    FramesUntil(
        game,
        [&]
        {
            return !m->GetCutsceneController().IsCutsceneRunning() && !ambulance->IsHidden() &&
                   ambulance->GetActionList().GetCount() == 0;
        },
        20 * 180);
    ASSERT_FALSE(ambulance->IsHidden());
    ASSERT_NO_FATAL_FAILURE(CureTheIllOneByOne(game, m));
    // a passer-by is hurt where he stands: the town is not won while he is
    // on the map
    auto* hurt = static_cast<EPerson*>(Named(u"02_cat", kActorPerson));
    ASSERT_NE(hurt, nullptr);
    hurt->Injure(0, true, -1);
    const int32_t hurtId = hurt->GetId();
    FramesUntil(
        game, [m] { return m->GetCounter("Injured Persons") == 1; }, 40);
    ASSERT_EQ(m->GetCounter("Injured Persons"), 1);
    EXPECT_FALSE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    // the doctor examines him and brings him round far enough for the
    // stretcher
    auto* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
    ASSERT_NE(doctor, nullptr);
    ASSERT_TRUE(Order(game, doctor, "Heal", hurt));
    FramesUntil(
        game, [&] { return hurt->mClassified != 0 && hurt->mLife >= 0.75f * hurt->mMaxLife; }, 20 * 120);
    ASSERT_NE(hurt->mClassified, 0);
    // the paramedics lay him on their stretcher and carry him into the
    // ambulance; the last patient in, it drives off the map with him
    auto* paramedic = static_cast<EPerson*>(Named(u"paramedic", kActorPerson));
    ASSERT_NE(paramedic, nullptr);
    EXPECT_TRUE(paramedic->HasCommand(BLString("Lift")));
    ASSERT_TRUE(Order(game, paramedic, "Lift", hurt));
    FramesUntil(
        game, [&] { return paramedic->mCarriedPersonId == hurtId; }, 20 * 90);
    ASSERT_EQ(paramedic->mCarriedPersonId, hurtId);
    FramesUntil(
        game, [&] { return paramedic->GetActionList().GetCount() == 0; }, 20 * 20);
    ASSERT_TRUE(Order(game, paramedic, "EnterCar", ambulance));
    FramesUntil(
        game, [&] { return hurt->IsInVehicle(); }, 20 * 90);
    ASSERT_TRUE(hurt->IsInVehicle());
    EXPECT_EQ(hurt->GetVehicle(), ambulance);
    FramesUntil(
        game, [&] { return mScene->GetPerson(hurtId) == nullptr; }, 20 * 180);
    EXPECT_EQ(mScene->GetPerson(hurtId), nullptr);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    EXPECT_TRUE(mResults.empty());

    // the fire found at its source: won, one injury below the full mark
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks03a", kActorHouse), u"FireObject1"));
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 180);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_EQ(m->GetCounter("Person injuries"), 1);
    MissionRating rating;
    m->RateMission(rating);
    EXPECT_LT(rating.mTotal, 1.0f);
}

TEST_F(Mission02MapTest, TheTurntableLadderDrivesToBuilding04AndSecuresItAtItsWindow)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EVehicle* ladder = VehicleOfFunction(EMission02::kTurntableLadder);
    auto* building = static_cast<EOpenHouse*>(Named(u"04_building", kActorOpenHouse));
    ASSERT_TRUE(ladder != nullptr && building != nullptr);
    const kit::Vector start = ladder->GetPosition();
    EXPECT_GT(ladder->GetDistance(building), 2000.0f);
    ASSERT_TRUE(Order(game, ladder, "Install", building)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_FALSE(m->mBuilding04Secured);
    FramesUntil(
        game, [m] { return m->mBuilding04Secured; }, 20 * 180);
    EXPECT_TRUE(m->mBuilding04Secured);
    // it drove there and set up with the house as its ladder's target
    EXPECT_GT(std::hypot(ladder->GetPosition().x - start.x, ladder->GetPosition().y - start.y), 1000.0f);
    EXPECT_LT(ladder->GetDistance(building), 1500.0f);
    EXPECT_EQ(ladder->mLadderTargetId, building->GetId());
}

// The firefighter fetches a jump cushion from the RW and waits in front of
// the station. The station catches fire (the story's, not a unit's, deed):
// its cutscene shows the person hanging at it. The cushion is laid out in
// front of the jump-pad house and blown up, and the person jumps onto it
// and walks away unhurt; the fall-down timer passes without a fall.
TEST_F(Mission02MapTest, TheHangingPersonJumpsOntoTheCushionTheFirefighterLaysOut)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    auto* firefighter = static_cast<EPerson*>(Named(u"firefighter", kActorPerson));
    EVehicle* rw = VehicleOfFunction(kTownRescueTruck);
    EGenericObject* station = mScene->GetGenericObject(m->mStationIds[0]);
    EOpenHouse* pad = mScene->GetOpenHouse(m->mJumpPadHouseIds[0]);
    EPerson* hanging = mScene->GetPerson(m->mHangingPersonIds[0]);
    ASSERT_TRUE(firefighter != nullptr && rw != nullptr && station != nullptr && pad != nullptr &&
                hanging != nullptr);
    EXPECT_EQ(hanging->mHouseId, pad->GetId());
    ASSERT_TRUE(Order(game, firefighter, "GetJumppad", rw));
    FramesUntil(
        game,
        [firefighter] {
            return firefighter->GetEquipment() == kTownJumpPad &&
                   firefighter->GetActionList().GetCount() == 0;
        },
        20 * 90);
    ASSERT_EQ(firefighter->GetEquipment(), kTownJumpPad);
    // the jump-pad house is hidden until its person shows
    EXPECT_TRUE(pad->IsHidden());
    const kit::Vector waitAt = station->GetPosition() + kit::Vector(600.0f, kPadHouseStandOff + 600.0f, 0.0f);
    ASSERT_TRUE(MoveOrder(game, firefighter, waitAt));
    FramesUntil(
        game, [firefighter] { return firefighter->GetActionList().GetCount() == 0; }, 20 * 90);

    ASSERT_TRUE(m->IgniteFireObjectByName(station, u"FireObject1"));
    EXPECT_TRUE(m->mStation1CutsceneStarted);
    FramesUntil(
        game, [&] { return !hanging->IsHidden() && !m->GetCutsceneController().IsCutsceneRunning(); },
        20 * 60);
    ASSERT_FALSE(hanging->IsHidden());
    EXPECT_FALSE(pad->IsHidden());
    EXPECT_EQ(hanging->GetScriptState(), 1);
    EXPECT_EQ(hanging->GetHoldCount(), 1);
    ASSERT_TRUE(m->GetTimers().IsRunning(BLString("Timer_HangingPerson01FallDown")));

    ASSERT_TRUE(Order(game, firefighter, "UseJumppad", pad));
    FramesUntil(
        game, [m] { return m->mHanging1Saved; }, 20 * 60);
    EXPECT_TRUE(m->mHanging1Saved);
    EXPECT_FALSE(m->mHanging2Saved);
    // out of the house over the cushion, unhurt, and let go
    FramesUntil(
        game, [hanging] { return hanging->mHouseId == -1 && hanging->GetActionList().GetCount() == 0; },
        20 * 60);
    EXPECT_EQ(hanging->mHouseId, -1);
    EXPECT_EQ(hanging->mLifeState, kPersonHealthy);
    EXPECT_EQ(hanging->GetScriptState(), 2);
    EXPECT_EQ(hanging->GetHoldCount(), 0);
    FramesUntil(
        game, [m] { return !m->GetTimers().IsRunning(BLString("Timer_HangingPerson01FallDown")); }, 20 * 60);
    EXPECT_FALSE(m->GetTimers().IsRunning(BLString("Timer_HangingPerson01FallDown")));
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_21"), 0);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_22"), 0);
    EXPECT_EQ(hanging->mLifeState, kPersonHealthy);
}

// Building 04 catches fire and its person appears, hurt, inside it: the
// turntable ladder ordered to save her drives up, installs itself at the
// window for the rescue, and the mission counts the building secured.
TEST_F(Mission02MapTest, TheTurntableLadderIsOrderedToSaveBuilding04sPerson)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EVehicle* ladder = VehicleOfFunction(EMission02::kTurntableLadder);
    auto* building = static_cast<EOpenHouse*>(Named(u"04_building", kActorOpenHouse));
    EPerson* person = mScene->GetPerson(m->mPerson04Id);
    ASSERT_TRUE(ladder != nullptr && building != nullptr && person != nullptr);
    ASSERT_TRUE(person->IsHidden());
    EXPECT_EQ(person->mHouseId, building->GetId());
    // the fire reaches the building: she shows, hurt, and stays inside
    m->CanIgnite(building, nullptr);
    ASSERT_FALSE(person->IsHidden());
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_EQ(person->mHouseId, building->GetId());
    EXPECT_EQ(building->GetOccupantCount(), 1);
    ASSERT_TRUE(Order(game, ladder, "Save", building)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(ladder->HasAction("EActionInstallAndSaveWithDLK"));
    FramesUntil(
        game, [m] { return m->mBuilding04Secured; }, 20 * 180);
    EXPECT_TRUE(m->mBuilding04Secured);
    EXPECT_EQ(ladder->mLadderTargetId, building->GetId());
    EXPECT_LT(ladder->GetDistance(building), 1500.0f);
}

} // namespace mission02maptest
