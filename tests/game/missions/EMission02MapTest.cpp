// Campaign mission 2 on its sample town: the committed map is what the
// program's writers write, the mission binds every name on it, and the game
// controller's frames carry sparks, hurt the roof persons, send the people
// of a burning evacuation house out and burn building 04 down, and the
// mission is lost for each of its reasons by play.

#include "EMission02MapFixture.h"

namespace mission02maptest
{

TEST_F(Mission02MapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    if (vxtest::RegeneratingSamples())
    {
        for (const SampleFile& file : kTownMade)
            CommitSample(file.mod, file.repo);
    }
    for (const SampleFile& file : kTownMade)
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / file.repo, ReadData(file.mod)))
            << file.repo;
}

TEST_F(Mission02MapTest, OnTheSampleTownTheMissionBindsEveryName)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    ASSERT_EQ(m->GetMissionNumber(), 2);
    for (int32_t bound : {m->mRoofHouseIds[0],
                          m->mRoofHouseIds[1],
                          m->mSourceHouseIds[0],
                          m->mSourceHouseIds[1],
                          m->mCatId,
                          m->mCatTreeId,
                          m->mCatPlatformId,
                          m->mPerson04Id,
                          m->mBuilding04Id,
                          m->mConvoySpawnId,
                          m->mHangingPersonIds[0],
                          m->mHangingPersonIds[1],
                          m->mJumpPadHouseIds[0],
                          m->mJumpPadHouseIds[1],
                          m->mStationIds[0],
                          m->mStationIds[1],
                          m->mStationExplosionIds[1],
                          m->mOldHouse2Id,
                          m->mBankId,
                          m->mOldHouseId,
                          m->mRuinId,
                          m->mOldGlassId,
                          m->mNewGlassId,
                          m->mBurningRuinId,
                          m->mBarricadeId,
                          m->mVictim1,
                          m->mVictim2})
        EXPECT_NE(mScene->GetActor(bound), nullptr) << bound;
    for (int32_t n = 0; n < 4; ++n)
    {
        EXPECT_NE(mScene->GetActor(m->mEvacHouseIds[n]), nullptr) << n;
        EXPECT_NE(mScene->GetSpawnPoint(m->mEvacSpawnIds[n]), nullptr) << n;
    }
    for (int32_t i = 0; i < EMission02::kSparks; ++i)
    {
        EXPECT_NE(mScene->GetActor(m->mSparksSourceIds[i]), nullptr) << i;
        EXPECT_NE(mScene->GetActor(m->mSparksTargetIds[i]), nullptr) << i;
    }
    for (int32_t effect : m->mSparksEffectIds)
        EXPECT_NE(mScene->GetActor(effect), nullptr);
    for (int32_t blast : m->mHouseExplosionIds)
        EXPECT_NE(mScene->GetActor(blast), nullptr);
    // one house in two roles
    EXPECT_EQ(m->mEvacHouseIds[1], m->mSparksSourceIds[2]);
    EXPECT_EQ(m->mStationIds[0], m->mSparksSourceIds[6]);
    EXPECT_EQ(m->mRoofHouseIds[0], m->mSparksTargetIds[6]);
    EXPECT_EQ(m->mRoofPersons.size(), 2u);
    for (const EMission02::RoofPerson& record : m->mRoofPersons)
        EXPECT_TRUE(record.mHouse == m->mRoofHouseIds[0] || record.mHouse == m->mRoofHouseIds[1]);
    EXPECT_EQ(m->mIllPersons.size(), 3u);
    EXPECT_EQ(m->mOldStateObjects.size(), 1u);
    EXPECT_EQ(m->mNewStateObjects.size(), 3u);
    // one vehicle of each counted type, and the police and ambulance
    // reserves besides
    for (int32_t count :
         {m->mVehicleCount6, m->mVehicleCount7, m->mVehicleCount16, m->mVehicleCount4, m->mVehicleCount102})
        EXPECT_EQ(count, 1);
    EXPECT_EQ(m->mVehicleCount21, 2);
    EXPECT_EQ(m->mVehicleCount24, 2);
    EXPECT_EQ(m->mVehicleCount17, 2);
    // the injured victims are hidden: they do not count yet
    EXPECT_EQ(m->mExtraInjured, 0);
    // one unit of each kind
    EXPECT_EQ(m->mDoctorCount, 1);
    EXPECT_EQ(m->mParamedicCount, 1);
    EXPECT_EQ(m->mPoliceCount, 1);
    EXPECT_EQ(m->mFiremanCount, 1);
    // the committed parameter file
    EXPECT_EQ(m->mPeoplePerEvacHouse, 3);
    EXPECT_FLOAT_EQ(m->mSpark01Time, 8.0f);
    for (const char16_t* name : kTownPaths)
        EXPECT_NE(mScene->FindPathByWideName(name), nullptr) << TownText(BLWString(name));
    for (const char* name : kTownMarkers)
        EXPECT_NE(mScene->FindCameraLocation(BLString(name)), nullptr) << name;
    // the medal limits and the ratings' ranges the win is measured by
    for (const auto& [index, value] : kTownScoring)
        EXPECT_EQ(mScene->GetScoringValue(index), value) << "scoring value " << index;
}

TEST_F(Mission02MapTest, TheFramesCarrySparksFromTheRightFireObjectOnly)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EXPECT_EQ(m->mCutsceneState, 0);
    EGenericObject* source = Named(u"sparks03a", kActorHouse);
    EGenericObject* target = Named(u"sparks03b", kActorHouse);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(m->IgniteFireObjectByName(source, u"FireObject2"));
    Frame(game);
    EXPECT_FALSE(m->mSparks03Started);
    EXPECT_TRUE(m->IgniteFireObjectByName(source, u"FireObject1"));
    EXPECT_TRUE(m->mSparks03Started);
    // the sparks fly for the file's nine seconds
    EXPECT_FALSE(target->IsFireObjectBurningByName("FireObject5"));
    const int32_t frames = FramesUntil(
        game, [target] { return target->IsFireObjectBurningByName("FireObject5"); }, 400);
    EXPECT_TRUE(target->IsFireObjectBurningByName("FireObject5"));
    EXPECT_GE(frames, 170);
    EXPECT_LE(frames, 190);
}

TEST_F(Mission02MapTest, AChainOntoARoofHouseHurtsItsRoofPerson)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    auto* onRoof = static_cast<EPerson*>(Named(u"06_persononroof02", kActorPerson));
    ASSERT_NE(onRoof, nullptr);
    // the map's persons stand on the ground: this one climbs up onto the
    // block's roof (its model rises from the ground to 200)
    const kit::Vector at = onRoof->GetPosition();
    constexpr float kRoofHeight = 200.0f;
    onRoof->SetPlacement(EGenericObject::kPlacementFree);
    onRoof->SetHeightOffset(kRoofHeight);
    onRoof->SetPosition(kit::Vector(at.x, at.y, kRoofHeight));
    ASSERT_TRUE(m->IsStandingOn(onRoof->GetId(), m->mRoofHouseIds[1]));
    auto* other = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_NE(other, nullptr);
    EGenericObject* roof = mScene->GetGenericObject(m->mRoofHouseIds[1]);
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks01a", kActorHouse), u"FireObject4"));
    // the file's eight seconds of sparks
    const int32_t frames = FramesUntil(
        game, [roof] { return roof->IsFireObjectBurningByName("FireObject2"); }, 400);
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 170);
    EXPECT_TRUE(onRoof->HasTagAction("becomeInjured"));
    // the other roof person stands on the other roof house
    EXPECT_FALSE(other->HasTagAction("becomeInjured"));
    FramesUntil(
        game, [onRoof] { return onRoof->mLifeState >= kPersonInjured; }, 400);
    EXPECT_EQ(onRoof->mLifeState, kPersonInjured);
    EXPECT_EQ(other->mLifeState, kPersonHealthy);
}

TEST_F(Mission02MapTest, TheBurningEvacuationHouseSendsItsPeopleOutHurtUntilTheCount)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    ESpawnPoint* spawn = mScene->GetSpawnPoint(m->mEvacSpawnIds[1]);
    ASSERT_NE(spawn, nullptr);
    ASSERT_FALSE(spawn->IsActive());
    ASSERT_TRUE(m->IgniteFireObjectByName(mScene->GetGenericObject(m->mEvacHouseIds[1]), u"FireObject1"));
    EXPECT_TRUE(m->mSparks04Started);
    EXPECT_TRUE(spawn->IsActive());
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_02"), 1);
    // the file's three persons, then the spawn point stops
    FramesUntil(
        game, [m] { return m->mEvac2Count == 3; }, 1200);
    EXPECT_EQ(m->mEvac2Count, 3);
    EXPECT_FALSE(spawn->IsActive());
    // held by identifier: a person the scene removes reads as gone
    std::vector<int32_t> evacuees;
    const EScene::ActorMap* persons = mScene->GetMapOfKind(kActorPerson);
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = mScene->GetPerson(node->mKey);
        if (person != nullptr && person->GetName().EqualsNoCase(BLWString(u"evak02_spawn")))
            evacuees.push_back(person->GetId());
    }
    ASSERT_EQ(evacuees.size(), 3u);
    // Each runs off from the house; one that reaches its place is hurt by
    // its tag and let go. A hurt person calls onlookers: a civilian passing
    // within its waiting point's radius stops to look at it one time in
    // two, which takes the place of the run-off, and then walks on along
    // its spawn point's path unhurt. The first one out passes nobody hurt.
    // Frames run until every one is hurt or has passed a hurt one.
    const kit::Vector house = mScene->GetGenericObject(m->mEvacHouseIds[1])->GetPosition();
    const float start = std::hypot(spawn->GetPosition().x - house.x, spawn->GetPosition().y - house.y);
    std::vector<bool> passedTheHurt(evacuees.size(), false);
    const auto settled = [&]
    {
        bool all = true;
        for (size_t i = 0; i < evacuees.size(); ++i)
        {
            const EPerson* p = mScene->GetPerson(evacuees[i]);
            if (p == nullptr || p->mLifeState >= kPersonInjured)
                continue;
            for (int32_t other : evacuees)
            {
                const EPerson* q = mScene->GetPerson(other);
                if (q != nullptr && q != p && q->mLifeState >= kPersonInjured &&
                    q->mWaitingPoint != nullptr &&
                    p->GetDistance(q) <= q->mWaitingPoint->GetRadius() + p->GetRadius2D())
                    passedTheHurt[i] = true;
            }
            all = all && passedTheHurt[i];
        }
        return all;
    };
    FramesUntil(game, settled, 2000);
    EXPECT_TRUE(settled());
    std::sort(evacuees.begin(), evacuees.end());
    int32_t hurt = 0;
    for (size_t i = 0; i < evacuees.size(); ++i)
    {
        SCOPED_TRACE(i);
        const EPerson* person = mScene->GetPerson(evacuees[i]);
        if (i == 0 || (person != nullptr && person->mLifeState >= kPersonInjured))
        {
            ASSERT_NE(person, nullptr);
            EXPECT_EQ(person->mLifeState, kPersonInjured);
            EXPECT_EQ(person->GetHoldCount(), 0);
            EXPECT_GT(std::hypot(person->GetPosition().x - house.x, person->GetPosition().y - house.y),
                      start + 100.0f)
                << "away from the house";
            ++hurt;
        }
        else
        {
            EXPECT_TRUE(passedTheHurt[i]) << "only an onlooker stays unhurt";
        }
    }
    EXPECT_GE(hurt, 1);
    EXPECT_EQ(m->mEvac2Count, 3);
}

TEST_F(Mission02MapTest, Building04BurnsDownWithItsPersonInIt)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EOpenHouse* building = mScene->GetOpenHouse(m->mBuilding04Id);
    EPerson* person = mScene->GetPerson(m->mPerson04Id);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(person, nullptr);
    const int32_t personId = person->GetId();
    ASSERT_TRUE(person->IsHidden());
    m->CanIgnite(building, nullptr);
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_NE(person->mContaminated[EMission02::kContaminationBiological], 0);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_12"), 1);
    // she lies inside, where the vertical trace meets the building
    EXPECT_EQ(person->mHouseId, building->GetId());
    ASSERT_TRUE(m->IsStandingOn(personId, building->GetId()));
    // carried out before it burns down, she is left alone by its end
    const kit::Vector inside = person->GetPosition();
    person->SetPosition(inside + kit::Vector(0.0f, 1000.0f, 0.0f));
    ASSERT_FALSE(m->IsStandingOn(personId, building->GetId()));
    m->OnObjectBurnedDown(building);
    EXPECT_NE(mScene->GetPerson(personId), nullptr);
    EXPECT_EQ(m->GetCounter("Civil deaths"), 0);
    // left inside, she dies with it
    person->SetPosition(inside);
    ASSERT_TRUE(m->IsStandingOn(personId, building->GetId()));
    const int32_t contaminated = m->mContaminatedTotal;
    m->OnObjectBurnedDown(building);
    EXPECT_EQ(mScene->GetPerson(personId), nullptr);
    EXPECT_EQ(m->GetCounter("Civil deaths"), 1);
    EXPECT_EQ(m->GetCounter("Person deaths"), 1);
    EXPECT_EQ(m->mContaminatedTotal, contaminated - 1);
    EXPECT_TRUE(m->mSkipObjective1);
    EXPECT_EQ(building->mAccess, 0);
    // the frames go on without the person
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame(game);
}

TEST_F(Mission02MapTest, TheWinRunCuresTheIllStartsTheSourceFireAndWaitsForTheConvoy)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    // an ill person falls ill on the illness timer
    FramesUntil(
        game, [m] { return m->mContaminatedTotal == 1; }, 2000);
    ASSERT_EQ(m->mContaminatedTotal, 1);
    EPerson* ill = nullptr;
    for (const EMission02::IllPerson& record : m->mIllPersons)
    {
        if (record.mUsed)
            ill = mScene->GetPerson(record.mPerson);
    }
    ASSERT_NE(ill, nullptr);
    FramesUntil(
        game, [m] { return m->GetCounter("Contaminated Persons") == 1; }, 40);
    Frame(game);
    EXPECT_FALSE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    // the doctor is ordered to the contaminated person, then cures it
    EPerson* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
    ASSERT_NE(doctor, nullptr);
    EXPECT_TRUE(Order(game, doctor, "Heal", ill));
    EXPECT_TRUE(m->mHealContaminatedOrdered);
    ill->Decontaminate(EMission02::kContaminationBiological);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    EXPECT_FALSE(m->mOutroStarted);

    // a roof person is hurt: objective 2 waits until it has been carried
    // off (the ambulance's trip is not this test's business)
    auto* hurt = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_NE(hurt, nullptr);
    hurt->Injure(0, true, -1);
    FramesUntil(
        game, [m] { return !m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    const MissionObjective* injured = m->GetObjectives().Find(BLString("M02_OBJECTIVE_02"));
    ASSERT_NE(injured, nullptr);
    EXPECT_FALSE(injured->IsDone());
    EXPECT_EQ(injured->GetCount(), 0);
    EXPECT_EQ(injured->GetTarget(), 1);
    mScene->DeleteActor(hurt);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    EXPECT_EQ(injured->GetCount(), 1);
    EXPECT_TRUE(injured->IsDone());
    EXPECT_FALSE(m->mOutroStarted);

    // the source fire: objective 3, then the outro and its convoy
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"maxlib", kActorHouse), u"FireObject1"));
    Frame(game);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_03")));
    EXPECT_TRUE(m->mOutroStarted);
    EXPECT_TRUE(m->GetCutsceneController().IsCutsceneRunning());
    const int32_t toSixth = FramesUntil(
        game, [m] { return m->mConvoyCount == 6; }, 400);
    EXPECT_EQ(m->mConvoyCount, 6);
    EXPECT_GE(toSixth, 100);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_23"), 1);
    EXPECT_EQ(m->mCutsceneState, 7);
    EXPECT_TRUE(mResults.empty());
    // the file's three seconds later the mission is won
    const int32_t toWin = FramesUntil(
        game, [this] { return !mResults.empty(); }, 200);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_GE(toWin, 55);
    EXPECT_LE(toWin, 65);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.6f);
}

TEST_F(Mission02MapTest, TheLossRunsForEachReasonWithTheirTexts)
{
    struct Case
    {
        const char* what;
        int32_t reason;
        const char* text;
        const char* video;
        // the parameter file's civil deaths that lose, 0 for the committed
        // file's
        int32_t maxDeadCivilians = 0;
    };
    const Case cases[] = {
        {"the doctor kept beside the burning house was the last of its kind", 1, "TOO_MANY_UNITS_INJURED",
         "SUPERV_M02_FAIL01"},
        {"five civil deaths", 2, "TOO_MANY_DIED", "SUPERV_M02_FAIL01"},
        {"the town left to itself: the ill and the fires' victims die", 2, "TOO_MANY_DIED",
         "SUPERV_M02_FAIL01", 3},
        {"the only RW parked beside the burning house burnt out", 3, "TOO_MANY_SQUAD_VEHICLES_DESTROYED",
         "SUPERV_M02_FAIL02"},
    };
    const std::string parameters =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/mission02.xml");
    const std::string deathsKey = "<MaxDeadCivilianToMissionFail value=\"5\"/>";
    ASSERT_NE(parameters.find(deathsKey), std::string::npos);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mResults.clear();
        std::string file = parameters;
        if (c.maxDeadCivilians != 0)
            file.replace(file.find(deathsKey), deathsKey.size(),
                         "<MaxDeadCivilianToMissionFail value=\"" + std::to_string(c.maxDeadCivilians) +
                             "\"/>");
        WriteData("specs/missions/mission02.xml", file);
        QOR::Game* game = LoadAndStart();
        ASSERT_NE(game, nullptr);
        auto* m = static_cast<EMission02*>(game->GetMission());
        RunIntro(game, m);
        for (int32_t frame = 0; frame < 20; ++frame)
            Frame(game);
        ASSERT_TRUE(mResults.empty());
        // the house alight since the squad arrived
        EGenericObject* burning = Named(kTownBurningHouse, kActorHouse);
        ASSERT_NE(burning, nullptr);
        ASSERT_TRUE(burning->IsBurning());
        const kit::Vector fire = burning->GetPosition();
        if (c.reason == 1)
        {
            // the doctor is sent up to the house's wall and stays selected
            // there: the fire's heat wears him down until he is hurt
            auto* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
            ASSERT_NE(doctor, nullptr);
            ASSERT_GT(doctor->GetDistance(burning), 3000.0f);
            ASSERT_TRUE(MoveOrder(game, doctor, fire + kit::Vector(0.0f, kBesideTheHouse, 0.0f)));
            FramesUntil(
                game, [doctor] { return doctor->mLifeState >= kPersonInjured; }, 20 * 120);
            EXPECT_EQ(doctor->mLifeState, kPersonInjured);
            EXPECT_LT(std::hypot(doctor->GetPosition().x - fire.x, doctor->GetPosition().y - fire.y),
                      kTownFireReach);
            EXPECT_EQ(m->mDoctorCount, 0);
        }
        else if (c.maxDeadCivilians != 0)
        {
            // nobody is sent anywhere: the ill fall ill one after another on
            // the illness timer and their illness drains their lives, and
            // the town's own fires take their victims
            FramesUntil(
                game, [this] { return !mResults.empty(); }, 20 * 1500);
            EXPECT_EQ(m->GetCounter("Civil deaths"), c.maxDeadCivilians);
            EXPECT_EQ(m->GetCounter("Squad deaths"), 0);
            ASSERT_EQ(m->mIllPersons.size(), 3u);
            int32_t illDead = 0;
            for (const EMission02::IllPerson& record : m->mIllPersons)
            {
                EXPECT_TRUE(record.mUsed);
                const EPerson* ill = mScene->GetPerson(record.mPerson);
                illDead += ill == nullptr || ill->mLifeState == kPersonDead ? 1 : 0;
            }
            EXPECT_GE(illDead, 1);
        }
        else if (c.reason == 2)
        {
            // the ill persons and the hidden victims die one after another
            int32_t died = 0;
            for (const char16_t* name : {u"ill", u"ill", u"ill", u"s2_victim02", u"s2_08_victim01"})
            {
                auto* person = static_cast<EPerson*>(Named(name, kActorPerson));
                ASSERT_NE(person, nullptr);
                person->SetName(BLWString(u"dead"));
                person->InjureBy(0, nullptr);
                ++died;
                FramesUntil(
                    game, [m, died] { return m->GetCounter("Civil deaths") == died; }, 10);
                EXPECT_EQ(m->GetCounter("Civil deaths"), died);
                EXPECT_EQ(mResults.empty(), died < 5) << died;
            }
        }
        else
        {
            // the town's only RW is driven up to the house's side and left
            // there: the heat eats its energy, it catches fire and burns out
            EVehicle* rw = VehicleOfFunction(kTownRescueTruck);
            ASSERT_NE(rw, nullptr);
            ASSERT_GT(rw->GetDistance(burning), 3000.0f);
            ASSERT_TRUE(MoveOrder(game, rw, fire + kit::Vector(-kBesideTheHouse - 50.0f, 0.0f, 0.0f)));
            FramesUntil(
                game, [rw] { return rw->mDestroyed != 0; }, 20 * 120);
            EXPECT_NE(rw->mDestroyed, 0);
            EXPECT_LE(std::hypot(rw->GetPosition().x - fire.x, rw->GetPosition().y - fire.y), kTownFireReach);
            EXPECT_EQ(m->mVehicleCount7, 0);
        }
        FramesUntil(
            game, [this] { return !mResults.empty(); }, 40);
        EXPECT_EQ(mResults, std::vector<int32_t>{2});
        EXPECT_EQ(m->mFailReason, c.reason);
        EXPECT_EQ(m->GetFailReasonText(), BLString(c.text));
        EXPECT_EQ(TownText(m->GetFailVideo()), c.video);
        EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.5f);
        game->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(Mission02MapTest, ASaveGameKeepsWhatTheHangingPersonAndTheTimersNeed)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    m->RevealHangingPerson(1);
    const int32_t hangingId = m->mHangingPersonIds[0];
    EPerson* hanging = mScene->GetPerson(hangingId);
    ASSERT_NE(hanging, nullptr);
    ASSERT_EQ(hanging->GetScriptState(), 1);
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame(game);
    // the world's other parts are the program's business: tags stand in
    ScenePartHooks& parts = GetScenePartHooks();
    for (SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
        *part = {[](EArchive* archive) { return archive->WriteInt(7) > 0; },
                 [](EArchive* archive)
                 {
                     int32_t tag = 0;
                     return archive->ReadInt(&tag) == 4 && tag == 7;
                 }};
    // the campaign names the mission the save game holds
    GetSessionHooks().campaignCurrentMission = [] { return EMission02::kMissionNumber; };
    ASSERT_TRUE(SaveGame(OsPath("town.vsg"), nullptr));

    // the saved game comes back in place of the running one
    mConsole->Forget();
    ASSERT_TRUE(LoadGame(OsPath("town.vsg"))) << ::testing::PrintToString(mConsole->Lines());
    game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    auto* loaded = dynamic_cast<EMission02*>(game->GetMission());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mHangingPersonIds[0], hangingId);
    EXPECT_TRUE(loaded->mPendingHint20);
    EXPECT_EQ(loaded->mDoctorCount, 1);
    hanging = mScene->GetPerson(hangingId);
    ASSERT_NE(hanging, nullptr);
    EXPECT_FALSE(hanging->IsHidden());
    // the state word comes back with the person, and the fall-down timer
    // with the mission: the person still falls and is let go
    EXPECT_EQ(hanging->GetScriptState(), 1);
    ASSERT_TRUE(loaded->GetTimers().IsRunning(BLString("Timer_HangingPerson01FallDown")));
    mHints.clear();
    FramesUntil(
        game, [this] { return std::count(mHints.begin(), mHints.end(), "HINT_M02_22") > 0; }, 1400);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_22"), 1);
    EXPECT_EQ(hanging->GetScriptState(), 2);
    EXPECT_EQ(hanging->GetHoldCount(), 0);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission02maptest
