// Campaign mission 2 on a small burning town made in the test: the objects
// it binds by name (one house in several roles, the later of two equal
// names), its parameter file, counts and timers, the objectives, the save
// record, and the incidents driven through the hooks the world calls: the
// sparks from house to house, the evacuation houses, the roofs, the cat,
// building 04, the hanging persons and the ill persons.

#include "EMission02Fixture.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionUseEquipment.h"

#include <gtest/gtest.h>

namespace mission02test
{

// ---- Start ----

TEST_F(Mission02Test, StartBindsEveryRoleAndTheLaterOfTwoNamesWins)
{
    // The two names differ in letter case, and both persons still end up in mRoofPersons, so the
    // start compares names without regard to case. The station house below, spelled in capitals,
    // relies on the same rule.
    EPerson* roof1 = Person(u"06_persononroof01", 0, 0);
    EPerson* roof2 = Person(u"06_PersonOnRoof02", 0, 0);
    // This name carries two roles at once. The house must be found both as evacuation house 2
    // (slot 1) and as the source of sparks 04 (slot 2), so the search may not stop at the first
    // role that fits.
    EHouse* evac2 = House(u"sparks04a_evak02", 1000, 0);
    EHouse* station1 = House(u"SPARKS09A_09_building01", 2000, 0);
    EHouse* roofHouse1 = House(u"sparks09b_house", 3000, 0);
    // The returned pointer is dropped on purpose: this house is only there to be overridden by the
    // next one of the same name. If the start kept the first match, both the roof house and the
    // sparks target below would hold this id.
    House(u"sparks01b_house", 4000, 0);
    EHouse* roofHouse2 = House(u"sparks01b_house", 5000, 0);
    EHouse* oldHouse = House(u"s1_08_before", 6000, 0);
    EHouse* ruin = House(u"s2_08_after", 7000, 0);
    // The slots of the sparks arrays do not follow the number in the name. The names run 01, 03,
    // 04, 06, 07, 08, 09, 10 and fill slots 0 to 7, so "sparks08a" lands in slot 5, "spark07b" in
    // slot 4 and "sparks04b" in slot 2.
    EObject* source08 = Object(u"sparks08a", 8000, 0);
    EObject* target07 = Object(u"spark07b", 8500, 0);
    EOpenHouse* target04 = OpenHouse(u"sparks04b", 9000, 0);
    EOpenHouse* pad1 = OpenHouse(u"09_oh01_dlkandjumppad", 10000, 0);
    EObject* s1 = Object(u"s1", 11000, 0);
    EObject* s2 = Object(u"s2", 11500, 0);
    EObject* block = Object(u"s2_08_block02", 12000, 0);
    EObject* newGlass = Object(u"s2_glas", 12500, 0);
    ESpawnPoint* spawn2 = Spawn(u"evak02_spawn");
    ESpawnPoint* convoy = Spawn(u"convoy01");
    // The cast is needed because the object is used here as an EVirtualObject. Its name has to be
    // set before Started() runs, since the start finds objects by name and a later name would
    // leave mBarricadeId at -1.
    auto* barricade = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    barricade->SetName(BLWString(u"s2_08_tobarricade"));

    // Everything placed above must exist before this call, as the binding happens once during the
    // start. An object made afterwards has to be written into its member by hand, as the cat test
    // does with its tree.
    const EMission02& m = Started();
    EXPECT_EQ(m.GetMissionNumber(), 2);
    // one house in several roles
    EXPECT_EQ(m.mEvacHouseIds[1], evac2->GetId());
    EXPECT_EQ(m.mSparksSourceIds[2], evac2->GetId());
    EXPECT_EQ(m.mStationIds[0], station1->GetId());
    EXPECT_EQ(m.mSparksSourceIds[6], station1->GetId());
    EXPECT_EQ(m.mRoofHouseIds[0], roofHouse1->GetId());
    EXPECT_EQ(m.mSparksTargetIds[6], roofHouse1->GetId());
    // the later of the two equal names
    EXPECT_EQ(m.mRoofHouseIds[1], roofHouse2->GetId());
    EXPECT_EQ(m.mSparksTargetIds[0], roofHouse2->GetId());
    // One old house fills two members. Both have to hold its id, while the ruin that takes its
    // place is bound apart and hidden until it is needed.
    EXPECT_EQ(m.mOldHouseId, oldHouse->GetId());
    EXPECT_EQ(m.mOldHouse2Id, oldHouse->GetId());
    EXPECT_EQ(m.mRuinId, ruin->GetId());
    EXPECT_TRUE(ruin->IsHidden());
    EXPECT_FALSE(oldHouse->IsHidden());
    // the objects and the open house among the sparks
    EXPECT_EQ(m.mSparksSourceIds[5], source08->GetId());
    EXPECT_EQ(m.mSparksTargetIds[4], target07->GetId());
    EXPECT_EQ(m.mSparksTargetIds[2], target04->GetId());
    EXPECT_EQ(m.mJumpPadHouseIds[0], pad1->GetId());
    EXPECT_TRUE(pad1->IsHidden());
    EXPECT_EQ(m.mOldStateObjects, std::vector<int32_t>{s1->GetId()});
    // The list of the new state holds "s2" and the block in the order in which they were made. The
    // glass and the ruin also begin with "s2" but have members of their own and stay out of this
    // list, so code that shows the new state must treat them separately.
    EXPECT_EQ(m.mNewStateObjects, (std::vector<int32_t>{s2->GetId(), block->GetId()}));
    EXPECT_TRUE(s2->IsHidden());
    EXPECT_TRUE(block->IsHidden());
    EXPECT_FALSE(s1->IsHidden());
    EXPECT_EQ(m.mNewGlassId, newGlass->GetId());
    EXPECT_TRUE(newGlass->IsHidden());
    EXPECT_EQ(m.mEvacSpawnIds[1], spawn2->GetId());
    EXPECT_EQ(m.mConvoySpawnId, convoy->GetId());
    EXPECT_EQ(m.mBarricadeId, barricade->GetId());
    // the roof houses are written into their persons' records
    ASSERT_EQ(m.mRoofPersons.size(), 2u);
    // The comparison takes in the id, the name and the house of the record. The name is kept as
    // the person spells it, capitals included, and the house is the one whose number matches:
    // person 01 gets "sparks09b_house", person 02 the later "sparks01b_house".
    EXPECT_EQ(m.mRoofPersons[0],
              (EMission02::RoofPerson{roof1->GetId(), roof1->GetName(), roofHouse1->GetId()}));
    EXPECT_EQ(m.mRoofPersons[1],
              (EMission02::RoofPerson{roof2->GetId(), roof2->GetName(), roofHouse2->GetId()}));
    EXPECT_EQ(roof1->GetScriptState(), 1);
    // what the map lacks stays unbound
    for (int32_t id : {m.mCatId, m.mCatTreeId, m.mBuilding04Id, m.mBankId, m.mEvacHouseIds[0],
                       m.mEvacSpawnIds[0], m.mSourceHouseIds[0], m.mHouseExplosionIds[4], m.mRescueLadderId})
        EXPECT_EQ(id, -1);
}

TEST_F(Mission02Test, StartCountsUnitsVehiclesAndPersonsAndSetsTheScene)
{
    struct VehicleCase
    {
        int32_t type;
        bool losesCannon;
    };
    // Types 7, 8 and 6 are to lose both water commands at the start, the others keep them. Type 6
    // stands here twice so that its counter must reach 2, which a mere "seen" flag would not do.
    const VehicleCase vehicles[] = {{7, true},   {8, true},    {6, true},   {6, true}, {24, false},
                                    {21, false}, {102, false}, {16, false}, {3, false}};
    std::vector<EVehicle*> made;
    for (const VehicleCase& c : vehicles)
    {
        EVehicle* vehicle = Vehicle(u"unit", c.type, 0, 0);
        // Every vehicle gets both commands, whatever its type, so that a command missing later can
        // only have been taken away by the start.
        vehicle->AssignCommand(BLString("Extinguish"), 1);
        vehicle->AssignCommand(BLString("Cool"), 1);
        made.push_back(vehicle);
    }
    EPerson* doctor = Person(u"doc", 0, 0, 0, 2);
    doctor->GetRole()->mCanHeal = 1;
    doctor->AssignCommand(BLString("Heal"), 1);
    EPerson* firefighter = Person(u"ff", 0, 0, 0, 2);
    for (const char* command : {"Extinguish", "Cool"})
        firefighter->AssignCommand(BLString(command), 1);
    EPerson* injured = Person(u"civil", 0, 0);
    // The life state is set before the start because the injured are counted there. The same holds
    // for the contamination of the second ill person below.
    injured->mLifeState = kPersonInjured;
    EPerson* victim = Person(u"s2_08_victim01", 0, 0);
    victim->mLifeState = kPersonInjured;
    EPerson* victim2 = Person(u"s2_victim02", 0, 0);
    EPerson* ill = Person(u"ILL", 0, 0);
    EPerson* illAlready = Person(u"ill", 0, 0);
    // This person is contaminated before the mission begins, so its record must start as used and
    // the total must start at 1. Otherwise the illness timer could pick somebody who is ill
    // already.
    illAlready->mContaminated[2] = 1;
    EPerson* hanging = Person(u"09_hangingperson02", 0, 0);
    EPerson* person04 = Person(u"04_injured", 0, 0);
    EPerson* cat = Person(u"02_cat", 0, 0, 0, 5);

    // With false the fixture leaves the intro running, so the cutscene state and the paused timers
    // can be looked at before EndIntro() finishes the flight.
    const EMission02& m = Started(false);
    // The vehicles were pushed in the order of the table, so index i names the same case in both
    // lists.
    for (size_t i = 0; i < made.size(); ++i)
    {
        SCOPED_TRACE(vehicles[i].type);
        EXPECT_EQ(made[i]->HasCommand(BLString("Extinguish")), !vehicles[i].losesCannon);
        EXPECT_EQ(made[i]->HasCommand(BLString("Cool")), !vehicles[i].losesCannon);
    }
    EXPECT_EQ(m.mVehicleCount7, 1);
    EXPECT_EQ(m.mVehicleCount6, 2);
    EXPECT_EQ(m.mVehicleCount24, 1);
    EXPECT_EQ(m.mVehicleCount21, 1);
    EXPECT_EQ(m.mVehicleCount102, 1);
    EXPECT_EQ(m.mVehicleCount16, 1);
    EXPECT_EQ(m.mVehicleCount17, 0);
    EXPECT_EQ(m.mDoctorCount, 1);
    EXPECT_EQ(m.mFiremanCount, 1);
    // A firefighter on foot loses only "Cool", unlike the vehicles of types 6, 7 and 8, which lose
    // "Extinguish" as well. Taking both here would leave the squad without its basic order.
    EXPECT_FALSE(firefighter->HasCommand(BLString("Cool")));
    EXPECT_TRUE(firefighter->HasCommand(BLString("Extinguish")));
    // the injured civilian counts; the injured hidden victim not yet
    EXPECT_EQ(m.mExtraInjured, 1 + 1 - 2);
    EXPECT_EQ(m.mVictim1, victim->GetId());
    EXPECT_EQ(m.mVictim2, victim2->GetId());
    EXPECT_TRUE(victim->IsHidden());
    EXPECT_EQ(m.mContaminatedTotal, 1);
    EXPECT_EQ(m.mIllPersons,
              (std::vector<EMission02::IllPerson>{{ill->GetId(), false}, {illAlready->GetId(), true}}));
    // No parameter file was written, so the drain of 2 is the built-in default, copied from the
    // mission into the person at the start.
    EXPECT_FLOAT_EQ(ill->mContaminationDamageRate, 2.0f);
    EXPECT_EQ(m.mHangingPersonIds[1], hanging->GetId());
    // Hiding and the script flag go together: the flag marks a person hidden by the mission, and
    // revealing the person later clears both.
    EXPECT_TRUE(hanging->IsHidden());
    EXPECT_TRUE(hanging->HasFlags(EMission02::kFlagScriptHidden));
    EXPECT_TRUE(person04->IsHidden());
    EXPECT_EQ(m.mCatId, cat->GetId());
    EXPECT_EQ(Queue(*cat), std::vector<std::string>{"EActionNOP"});

    EXPECT_EQ(EMusicManager::GetInstance()->GetRequestedTrack(), BLString("2"));
    EXPECT_EQ(mScene->GetTimeOfDay(), (SceneTime{11, 0, 0}));
    EXPECT_EQ(mScene->GetTimeSpeed(), 12);
    EXPECT_EQ(m.mCutsceneState, 1);
    EXPECT_TRUE(m.GetCutsceneController().IsCutsceneRunning());
    // the defaults run the timers without a parameter file
    for (const auto& [name, seconds, mode] : {std::tuple{"Timer_Hint03", 30.0f, 1},
                                              {"Timer_Hint09", 90.0f, 1},
                                              {"Timer_Hint14", 75.0f, 1},
                                              {"Timer_Hint24", 90.0f, 1},
                                              {"Timer_CatMeowsTimer", 50.0f, 0},
                                              {"Timer_PersonBecomeIllTimer", 30.0f, 0}})
    {
        SCOPED_TRACE(name);
        // Find() gives null for a timer that was never set, hence the ASSERT before the pointer is
        // used. The four hint timers carry mode 1, the cat's and the illness timer mode 0.
        const MissionTimer* timer = mMission->GetTimers().Find(BLString(name));
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->IsRunning());
        EXPECT_FLOAT_EQ(timer->GetInterval(), seconds);
        EXPECT_EQ(timer->GetMode(), mode);
    }
    // This timer does not exist yet. It is set only when the burning evacuation house 2 gives its
    // hint, and then runs for 120 seconds by default.
    EXPECT_EQ(mMission->GetTimers().Find(BLString("Timer_Hint04")), nullptr);
    EXPECT_EQ(m.mSupplyPolice, 3);
    EXPECT_EQ(m.mPeoplePerEvacHouse, 0);
    // the intro holds the timers until its flight is over
    EXPECT_TRUE(mMission->GetTimers().Find(BLString("Timer_CatMeowsTimer"))->IsPaused());
    EndIntro();
    EXPECT_EQ(m.mCutsceneState, 0);
    EXPECT_FALSE(m.GetCutsceneController().IsCutsceneRunning());
    EXPECT_FALSE(mMission->GetTimers().Find(BLString("Timer_CatMeowsTimer"))->IsPaused());
}

TEST_F(Mission02Test, EveryParameterIsReadAndAMissingOneReadsZero)
{
    // The file has to be written before Started(), which reads it. Several keys go to members of
    // quite different names: "SupplyCounterBH" becomes mSupplyType102 and
    // "NumberOfArrivedTrucksToPlayHint" becomes mTrucksForHint.
    WriteParameters(
        "<Hint03Time value=\"41\"/>\n<SupplyCounterBH value=\"7\"/>\n"
        "<CatMeowsTimeInterval value=\"20\"/>\n<Spark08Time value=\"2.5\"/>\n"
        "<IllPersonContaminationLifeDrain value=\"-1\"/>\n<NumberOfArrivedTrucksToPlayHint value=\"4\"/>\n");
    EPerson* ill = Person(u"ill", 0, 0);
    const EMission02& m = Started();
    EXPECT_FLOAT_EQ(m.mHint03Time, 41.0f);
    EXPECT_EQ(m.mSupplyType102, 7);
    EXPECT_FLOAT_EQ(m.mCatMeowsTimeInterval, 20.0f);
    EXPECT_FLOAT_EQ(m.mSpark08Time, 2.5f);
    EXPECT_EQ(m.mTrucksForHint, 4);
    // a drain below 0 gives none
    EXPECT_FLOAT_EQ(m.mIllLifeDrain, -1.0f);
    // The member keeps the -1 as it was read, but the person gets max(drain, 0). A negative rate
    // passed on unchanged would not mean "no damage" to code that subtracts it from a life value.
    EXPECT_FLOAT_EQ(ill->mContaminationDamageRate, 0.0f);
    // absent keys read 0, "CountPeopleInEvakHouse" among them
    EXPECT_EQ(m.mPeoplePerEvacHouse, 0);
    // There are two different fallbacks. Without any file this value is the default 3; with a file
    // that lacks the key it is 0. Leaving a key out of an existing file therefore does not bring
    // the default back.
    EXPECT_EQ(m.mSupplyPolice, 0);
    EXPECT_FLOAT_EQ(m.mHint09Time, 0.0f);
    EXPECT_EQ(m.mTrucksForEnd, 0);
    EXPECT_FLOAT_EQ(m.mIntroCameraSpeed, 0.0f);
    // The timer is set after the file is read, so it runs with the 20 seconds from the file and
    // not with the default 50.
    EXPECT_FLOAT_EQ(Interval("Timer_CatMeowsTimer"), 20.0f);
    // not read from the file
    EXPECT_EQ(m.mCivilInjuriesForHint, 6);
}

// A missing key quietly reads 0 at run time and gives no error, so a key lost from the shipped
// file would only show as odd play. This test turns such a loss into a failure that names the key.
TEST_F(Mission02Test, TheShippedParameterFileHasEveryKey)
{
    const std::string text =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/mission02.xml");
    // The file is searched as plain text, not parsed. The leading "<" and the " value=" behind the
    // key make the match exact, so a longer key that merely begins alike does not count; in return
    // the attribute must follow after exactly one space.
    for (const char* key : {"Hint03Time",
                            "Hint04Time",
                            "Hint09Time",
                            "Hint10Time",
                            "Hint13Time",
                            "Hint14Time",
                            "Hint24Time",
                            "Jumper01WaitingTime",
                            "Jumper02WaitingTime",
                            "HangingPersonRescueTime",
                            "HangingPersonFallDownTime",
                            "SupplyCountPoliceVantorixUnitsHurts",
                            "SupplyCountDoctorUnitsHurts",
                            "SupplyCountParamedicTeamUnitsHurts",
                            "SupplyCountFiremanVantorixUnitsHurts",
                            "SupplyCountDestroyedRTW",
                            "SupplyCountDestroyedDLK",
                            "SupplyCounterRW",
                            "SupplyCountDestroyedPHC",
                            "SupplyCountDestroyedASF",
                            "SupplyCounterBH",
                            "MaxDeadCivilianToMissionFail",
                            "MaxDeadSquadsToMissionFail",
                            "Cutscene_Intro_CameraSpeed",
                            "Cutscene_Station9_CameraTransitionTime",
                            "Cutscene_Station9_WaitingTime",
                            "Cutscene_Station9_PersonWillBeVisibleTime",
                            "Cutscene_FinalCutscene_CameraTransitionTime",
                            "CatMeowsTimeInterval",
                            "CountPeopleInEvakHouse",
                            "MinContaminationTime",
                            "MaxContaminationTime",
                            "Spark01Time",
                            "Spark03Time",
                            "Spark04Time",
                            "Spark06Time",
                            "Spark07Time",
                            "Spark08Time",
                            "Spark09Time",
                            "Spark10Time",
                            "MissionFinishedTime",
                            "NumberOfArrivedTrucksToPlayHint",
                            "NumberOfArrivedTrucksToFadeOutCutscene",
                            "Cutscene_ExplodingHouse_CameraTransitionTime",
                            "Cutscene_ExplodingHouse_WaitingTime",
                            "Cutscene_ExplodingHouse_BlackScreenDurationTime",
                            "IllPersonContaminationLifeDrain"})
        EXPECT_NE(text.find(std::string("<") + key + " value="), std::string::npos) << key;
}

TEST_F(Mission02Test, OnStartedDeclaresTheThreeObjectives)
{
    EMission02& m = Started();
    // The counters are set after the start and before OnStarted(), because the targets are taken
    // from them at that call: 4 contaminated and 9 injured persons become the targets of
    // objectives 1 and 2.
    m.SetCounter("Contaminated Persons", 4);
    m.SetCounter("Injured Persons", 9);
    m.OnStarted();
    const MissionObjective* first = m.GetObjectives().Find(BLString("M02_OBJECTIVE_01"));
    const MissionObjective* second = m.GetObjectives().Find(BLString("M02_OBJECTIVE_02"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetCount(), 0);
    EXPECT_EQ(first->GetTarget(), 4);
    EXPECT_EQ(second->GetTarget(), 9);
    EXPECT_NE(m.GetObjectives().Find(BLString("M02_OBJECTIVE_03")), nullptr);
}

// ---- Save record ----

TEST_F(Mission02Test, TheRecordRoundTripsEveryMemberAndBothListsOfEachKind)
{
    EMission02& source = Started();
    // every member a value other than its default
    float f = 100.0f;
    // The values climb in steps of 1.5 from 101.5 to 116.5. As no two are alike, two members
    // swapped between writing and reading would show, and halves are held exactly in a float.
    for (float* value :
         {&source.mHint03Time, &source.mHint24Time, &source.mCatMeowsTimeInterval,
          &source.mMaxContaminationTime, &source.mSpark10Time, &source.mMissionFinishedTime,
          &source.mIntroCameraSpeed, &source.mFinalTransitionTime, &source.mExplodingHouseTransitionTime,
          &source.mBlackScreenDuration, &source.mIllLifeDrain})
        *value = (f += 1.5f);
    int32_t n = 40;
    // These run from 41 to 62, one number for each member in the list. For the arrays a single
    // element is picked, often at a high index, so that a loop that stops early over the array
    // would lose it.
    for (int32_t* value : {&source.mSupplyPolice,
                           &source.mSupplyType102,
                           &source.mFailReason,
                           &source.mVehicleCount102,
                           &source.mCutsceneState,
                           &source.mRoofHouseIds[0],
                           &source.mCatId,
                           &source.mRescueLadderId,
                           &source.mHangingPersonIds[1],
                           &source.mEvacSpawnIds[3],
                           &source.mBankId,
                           &source.mSparksEffectIds[9],
                           &source.mSparksSourceIds[0],
                           &source.mSparksTargetIds[7],
                           &source.mBarricadeId,
                           &source.mHouseExplosionIds[4],
                           &source.mVictim2,
                           &source.mExtraInjured,
                           &source.mEvac4Count,
                           &source.mPeoplePerEvacHouse,
                           &source.mContaminatedTotal,
                           &source.mTrucksForEnd})
        *value = ++n;
    // mSparks09Started and mMissionFinished are left out so that they stay false. Checked after
    // loading, they would betray flags that are read one place off or all set to true.
    for (bool* flag :
         {&source.mNewUnitHintsDone, &source.mCivilCarMusicDone, &source.mType24Sent, &source.mOutroStarted,
          &source.mPendingHint20, &source.mShearsFetched, &source.mEvac4Done, &source.mHint04TimerStarted,
          &source.mSkipObjective1, &source.mCatLost, &source.mBankBurning, &source.mSparks08Started,
          &source.mExplosionCutsceneStarted})
        *flag = true;
    source.mOldStateObjects = {7, 8};
    source.mNewStateObjects = {9};
    // The second record has no house, and its -1 must survive the trip as a negative number.
    source.mRoofPersons = {{11, BLWString(u"06_persononroof01"), 12},
                           {13, BLWString(u"06_persononroof02"), -1}};
    source.mIllPersons = {{21, true}, {22, false}, {23, true}};
    EMemoryArchive out;
    // The writer and every reader below are given the same version before their first use, so that
    // both sides agree on the record they handle.
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));

    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    EMission02 loaded;
    // reading appends to the lists
    loaded.mOldStateObjects = {1};
    // This object never went through Started(), so everything it holds afterwards comes from the
    // record, apart from the one list entry put in above.
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    EXPECT_FLOAT_EQ(loaded.mHint03Time, source.mHint03Time);
    EXPECT_FLOAT_EQ(loaded.mCatMeowsTimeInterval, source.mCatMeowsTimeInterval);
    EXPECT_FLOAT_EQ(loaded.mSpark10Time, source.mSpark10Time);
    EXPECT_FLOAT_EQ(loaded.mFinalTransitionTime, source.mFinalTransitionTime);
    EXPECT_FLOAT_EQ(loaded.mBlackScreenDuration, source.mBlackScreenDuration);
    EXPECT_FLOAT_EQ(loaded.mIllLifeDrain, source.mIllLifeDrain);
    EXPECT_EQ(loaded.mSupplyType102, source.mSupplyType102);
    EXPECT_EQ(loaded.mCutsceneState, source.mCutsceneState);
    EXPECT_EQ(loaded.mRescueLadderId, source.mRescueLadderId);
    EXPECT_EQ(loaded.mEvacSpawnIds[3], source.mEvacSpawnIds[3]);
    EXPECT_EQ(loaded.mSparksEffectIds[9], source.mSparksEffectIds[9]);
    EXPECT_EQ(loaded.mSparksTargetIds[7], source.mSparksTargetIds[7]);
    EXPECT_EQ(loaded.mHouseExplosionIds[4], source.mHouseExplosionIds[4]);
    EXPECT_EQ(loaded.mExtraInjured, source.mExtraInjured);
    EXPECT_EQ(loaded.mPeoplePerEvacHouse, source.mPeoplePerEvacHouse);
    EXPECT_EQ(loaded.mTrucksForEnd, source.mTrucksForEnd);
    for (bool flag : {loaded.mNewUnitHintsDone, loaded.mCivilCarMusicDone, loaded.mType24Sent,
                      loaded.mOutroStarted, loaded.mPendingHint20, loaded.mShearsFetched, loaded.mEvac4Done,
                      loaded.mHint04TimerStarted, loaded.mSkipObjective1, loaded.mCatLost,
                      loaded.mBankBurning, loaded.mSparks08Started, loaded.mExplosionCutsceneStarted})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(loaded.mSparks09Started);
    EXPECT_FALSE(loaded.mMissionFinished);
    // The 1 was in the list before the read, and 7 and 8 were added behind it. Whoever loads into
    // a mission that is already filled has to empty the lists first or will get every entry twice.
    EXPECT_EQ(loaded.mOldStateObjects, (std::vector<int32_t>{1, 7, 8}));
    EXPECT_EQ(loaded.mNewStateObjects, std::vector<int32_t>{9});
    EXPECT_EQ(loaded.mRoofPersons, source.mRoofPersons);
    EXPECT_EQ(loaded.mIllPersons, source.mIllPersons);

    // a record read back writes the same bytes again: no member is lost
    EMemoryArchive reread(*out.GetStream());
    reread.SetVersion(kSaveVersion);
    EMission02 copy;
    ASSERT_TRUE(copy.SerializeFrom(&reread));
    EMemoryArchive rewritten;
    rewritten.SetVersion(kSaveVersion);
    ASSERT_TRUE(copy.SerializeTo(&rewritten));
    // Comparing the bits also covers the members that no check above names: a value that is
    // written but not read back would appear as its default in the second record.
    EXPECT_EQ(Bits(rewritten), Bits(out));

    // the mission's part begins with the 23 parameters
    EMemoryArchive again(*out.GetStream());
    again.SetVersion(kSaveVersion);
    EMission skipped;
    // Reading with the base class alone uses up just the base part of the record and leaves the
    // archive where the mission's own part begins. The next float must then be mHint03Time, here
    // 101.5, which pins the order of the record.
    ASSERT_TRUE(skipped.SerializeFrom(&again));
    float first = 0.0f;
    ASSERT_GT(again.ReadFloat(&first), 0);
    EXPECT_FLOAT_EQ(first, source.mHint03Time);
}

TEST_F(Mission02Test, ADamagedRecordIsRefusedAndKeepsTheLists)
{
    EMission02& source = Started();
    // One entry in each list is enough: the loaded mission starts with empty lists, so a single
    // leftover entry after a refused read is visible.
    source.mRoofPersons = {{11, BLWString(u"06_persononroof01"), 12}};
    source.mIllPersons = {{21, true}};
    source.mOldStateObjects = {5};
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // The record is cut at a quarter, half and three quarters of its length and one byte before
    // its end. For 800 bits that is 200, 400, 600 and 792. Even the last cut, where nearly
    // everything was read, must be refused and must leave nothing in the lists.
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        EMission02 loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
        EXPECT_TRUE(loaded.mRoofPersons.empty());
        EXPECT_TRUE(loaded.mIllPersons.empty());
        EXPECT_TRUE(loaded.mOldStateObjects.empty());
    }
}

// ---- Sparks ----

TEST_F(Mission02Test, AWronglyNamedFireObjectStartsNoSparksTheRightOneDoesAndTheTimerCarriesTheFire)
{
    // The first fire object has the wrong number, the second the right one in small letters. So
    // index 0 must start nothing and index 1 must start the sparks although its case differs from
    // the usual spelling.
    EHouse* source = House(u"sparks03a", 0, 0, {u"FireObject2", u"fireobject1"});
    // Two fire objects share a name so that the order of choice can be seen, and a third with
    // another name shows that the timer does not simply take whatever comes next.
    EHouse* target = House(u"sparks03b", 1000, 0, {u"FireObject5", u"FireObject5", u"FireObject6"});
    EObject* effect = Object(u"sparks03", 500, 0);
    EMission02& m = Started();
    // The hook answers true both times, so it lets either fire happen. Starting the sparks is a
    // side effect of the question, and the answer says nothing about it.
    EXPECT_TRUE(m.CanIgnite(source, Fire(source, 0)));
    EXPECT_FALSE(m.mSparks03Started);
    EXPECT_FALSE(Running("Timer_Sparks03"));
    EXPECT_TRUE(m.CanIgnite(source, Fire(source, 1)));
    EXPECT_TRUE(m.mSparks03Started);
    EXPECT_TRUE(Running("Timer_Sparks03"));
    EXPECT_FLOAT_EQ(Interval("Timer_Sparks03"), 10.0f);
    (void)effect;

    // the timer ignites the first unburnt fire object of that name
    RunTimers(10050);
    // The run lasted 50 ms longer than the 10 seconds of the timer. One firing lights one fire
    // object, the first of the two called "FireObject5", and leaves its twin for later.
    EXPECT_TRUE(Fire(target, 0)->IsFireBurning());
    EXPECT_FALSE(Fire(target, 1)->IsFireBurning());
    EXPECT_FALSE(Fire(target, 2)->IsFireBurning());
    // Slot 1 is sparks 03. Called by hand, this does what the timer does and moves on to the
    // second "FireObject5", because the first burns already.
    m.CarrySparks(1);
    EXPECT_TRUE(Fire(target, 1)->IsFireBurning());
    // none left of that name
    EXPECT_FALSE(m.IgniteFireObjectByName(target, u"FireObject5"));
    // This one goes by position and not by name, so it reaches "FireObject6", which the sparks'
    // own name never matches.
    m.IgniteLastFireObject(target);
    EXPECT_TRUE(Fire(target, 2)->IsFireBurning());
}

TEST_F(Mission02Test, EachSparksSourceWaitsForItsOwnFireObject)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* fire;
        int32_t index;
    };
    // Each row names the house, the fire object it waits for and its slot. Slots 1 and 5 are
    // missing because sparks 03 and sparks 08 have tests of their own, the latter since it follows
    // another rule.
    const Case cases[] = {{u"sparks01a", u"FireObject4", 0},
                          {u"sparks04a_evak02", u"FireObject1", 2},
                          {u"sparks06a", u"FireObject1", 3},
                          {u"sparks07a", u"FireObject1", 4},
                          {u"sparks09a_09_building01", u"FireObject3", 6},
                          {u"sparks10a", u"FireObject1", 7}};
    std::vector<EHouse*> houses;
    float x = 0.0f;
    for (const Case& c : cases)
        houses.push_back(House(c.source, x += 1000.0f, 0, {u"FireObject9", c.fire}));
    EMission02& m = Started();
    for (size_t i = 0; i < houses.size(); ++i)
    {
        SCOPED_TRACE(Text(BLWString(cases[i].source)));
        // The wrong fire object goes first. In the other order the started flag would already be
        // set, and the check that "FireObject9" does nothing could not be made.
        m.CanIgnite(houses[i], Fire(houses[i], 0));
        EXPECT_FALSE(m.SparksStarted(cases[i].index));
        m.CanIgnite(houses[i], Fire(houses[i], 1));
        EXPECT_TRUE(m.SparksStarted(cases[i].index));
    }
    // sparks 09's house is also station building 1: its cutscene begins
    EXPECT_TRUE(m.mStation1CutsceneStarted);
    EXPECT_EQ(m.mCutsceneState, 2);
    // sparks 04's house is also evacuation house 2
    EXPECT_TRUE(m.mEvac2Burning);
}

TEST_F(Mission02Test, SparksEightStartOnAnyFireObjectUnlessTheObjectBurnsAlready)
{
    // Unlike the houses, this source is a plain object and takes a fire object of any name, which
    // is why the name here is arbitrary.
    EObject* source = Object(u"sparks08a", 0, 0, {u"Anything"});
    EMission02& m = Started();
    // While the object burns, a further ignition is no new beginning and must not set the flag.
    // The refusal leaves no trace either: once the object is out, the same call starts the sparks
    // and their timer.
    source->SetBurning(true);
    m.CanIgnite(source, Fire(source, 0));
    EXPECT_FALSE(m.mSparks08Started);
    source->SetBurning(false);
    m.CanIgnite(source, Fire(source, 0));
    EXPECT_TRUE(m.mSparks08Started);
    EXPECT_TRUE(Running("Timer_Sparks08"));
}

TEST_F(Mission02Test, TheSourceHousesTheOldHouseAndTheBankSetTheirFlags)
{
    EHouse* source = House(u"maxlib", 0, 0, {u"f"});
    EHouse* old = House(u"s1_08_before", 1000, 0, {u"f"});
    EOpenHouse* bank = OpenHouse(u"bank", 2000, 0);
    EMission02& m = Started();
    m.CanIgnite(source, Fire(source, 0));
    EXPECT_TRUE(m.mSourceFireStarted);
    m.CanIgnite(old, Fire(old, 0));
    EXPECT_TRUE(m.mExplosionCutsceneStarted);
    EXPECT_TRUE(m.mOldHouseBurning);
    EXPECT_EQ(m.mCutsceneState, 4);
    // An open house is asked about with no fire object at all, so the hook must decide from the
    // house alone and must not touch the null pointer.
    m.CanIgnite(bank, nullptr);
    EXPECT_TRUE(m.mBankBurning);
}

// ---- Evacuation ----

TEST_F(Mission02Test, TheBurningEvacuationHouseOpensItsSpawnOnceWithTheHintAndTheMusic)
{
    EHouse* house = House(u"sparks04a_evak02", 0, 0, {u"FireObject1", u"Other"});
    ESpawnPoint* spawn = Spawn(u"evak02_spawn");
    EMission02& m = Started();
    bool allowed = true;
    // The hook answers through the reference. The returned true stays the same whether the house
    // may be evacuated or not, so a caller has to read allowed.
    EXPECT_TRUE(m.CanEvacuate(allowed, house));
    EXPECT_TRUE(allowed);
    m.CanIgnite(house, Fire(house, 0));
    EXPECT_TRUE(m.mSparks04Started);
    EXPECT_TRUE(spawn->IsActive());
    EXPECT_TRUE(m.mEvac2Burning);
    EXPECT_EQ(HintCount("HINT_M02_02"), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.3f);
    EXPECT_TRUE(Running("Timer_Hint04"));
    EXPECT_FLOAT_EQ(Interval("Timer_Hint04"), 120.0f);
    // burning: once only, and no longer a target of "Evacuate"
    spawn->SetActive(false, true);
    m.CanIgnite(house, Fire(house, 1));
    EXPECT_FALSE(spawn->IsActive());
    EXPECT_EQ(HintCount("HINT_M02_02"), 1);
    EXPECT_TRUE(m.CanEvacuate(allowed, house));
    EXPECT_FALSE(allowed);
    // nor anything that is no evacuation house
    EXPECT_TRUE(m.CanEvacuate(allowed, nullptr));
    EXPECT_FALSE(allowed);
}

TEST_F(Mission02Test, AnEvacuationInTimeLetsThePeopleFleeUnhurt)
{
    EHouse* house = House(u"evak03", 0, 0, {u"f"});
    ESpawnPoint* spawn = Spawn(u"evak03_spawn");
    EVehicle* unit = Vehicle(u"police", 17, 500, 500);
    EMission02& m = Started();
    // A result of 0 lets the action itself go on, while the mission only takes note and opens the
    // spawn. Where a hook takes the action over, as with the basket and the cat, it answers 1.
    EXPECT_EQ(m.OnActionStart("EActionEvacuate", Info(unit, house->GetId())), 0);
    EXPECT_TRUE(m.mEvac3Done);
    EXPECT_TRUE(spawn->IsActive());
    bool allowed = true;
    m.CanEvacuate(allowed, house);
    EXPECT_FALSE(allowed);
    // the fire comes later: no hint, the spawn's people flee unhurt
    m.CanIgnite(house, Fire(house, 0));
    EXPECT_TRUE(m.mEvac3Burning);
    EXPECT_FALSE(Hinted("HINT_M02_02"));
    EPerson* evacuee = Person(u"walker", 100, 100);
    // State 1 is set by hand so that the change to 2 can be attributed to the spawn hook.
    evacuee->SetScriptState(1);
    // The house is recognised by the name of the path the person is sent along, again without
    // regard to case.
    const BLWString path(u"EVAK03_escape");
    m.OnSpawnedPerson(evacuee, &path);
    // The counter goes up for people who leave unhurt as well, so it counts everyone who came out
    // and not the injured.
    EXPECT_EQ(m.mEvac3Count, 1);
    EXPECT_EQ(evacuee->GetScriptState(), 2);
    EXPECT_EQ(evacuee->GetHoldCount(), 0);
    EXPECT_FALSE(evacuee->HasTagAction("evakPerson_becomeInjured"));
    // spawns never stop by count at 0
    EXPECT_TRUE(spawn->IsActive());
}

TEST_F(Mission02Test, PeopleOfABurningHouseRunOutHurtAndTheSpawnStopsAtTheCount)
{
    // With a limit of 2 the spawn stays active after the first person, as 1 is below 2, and is
    // switched off by the second. A limit of 0 means no limit, as the test before shows.
    WriteParameters("<CountPeopleInEvakHouse value=\"2\"/>\n");
    EHouse* house = House(u"evak01", 0, 0, {u"f"});
    ESpawnPoint* spawn = Spawn(u"evak01_spawn");
    EMission02& m = Started();
    m.CanIgnite(house, Fire(house, 0));
    ASSERT_TRUE(spawn->IsActive());
    const BLWString path(u"evak01_escape");
    // One person is named after the spawn and the next "walker", and both are counted: it is the
    // path that matters, not the name of the person.
    EPerson* first = Person(u"evak01_spawn", 400, 0);
    m.OnSpawnedPerson(first, &path);
    EXPECT_TRUE(spawn->IsActive());
    // The hold is taken when the person appears and given back by the tag at the end of its run.
    // If the tag were dropped from the queue, the person would stay held for good.
    EXPECT_EQ(first->GetHoldCount(), 1);
    EXPECT_TRUE(first->HasTagAction("evakPerson_becomeInjured"));
    EPerson* second = Person(u"walker", 400, 200);
    m.OnSpawnedPerson(second, &path);
    EXPECT_EQ(m.mEvac1Count, 2);
    EXPECT_FALSE(spawn->IsActive());
    // the tag hurts it and lets the hold go
    EXPECT_EQ(m.OnTag(first, "evakPerson_becomeInjured"), 1);
    EXPECT_EQ(first->mLifeState, kPersonInjured);
    EXPECT_EQ(first->GetHoldCount(), 0);
    // other paths and no path do nothing
    const BLWString other(u"somewhere");
    EPerson* third = Person(u"walker", 0, 0);
    m.OnSpawnedPerson(third, &other);
    m.OnSpawnedPerson(third, nullptr);
    EXPECT_EQ(m.mEvac1Count, 2);
    EXPECT_EQ(third->GetHoldCount(), 0);
}

TEST_F(Mission02Test, OnlyAVehicleStartsTheEvacuationSpawn)
{
    // Names and counters part ways here: the houses are 01, 02, 03 and 05, and "evak05" belongs to
    // the members numbered 4.
    EHouse* house = House(u"evak05", 0, 0);
    ESpawnPoint* spawn = Spawn(u"evak05_spawn");
    EPerson* officer = Person(u"officer", 0, 0, 0, 2);
    EMission02& m = Started();
    // A person on foot marks the house as evacuated, but only a vehicle opens the spawn. The flag
    // alone therefore does not tell whether people will come out.
    m.OnActionStart("EActionEvacuate", Info(officer, house->GetId()));
    EXPECT_TRUE(m.mEvac4Done);
    EXPECT_FALSE(spawn->IsActive());
}

// ---- Roofs ----

TEST_F(Mission02Test, ASparksChainFromItsSourceHurtsThePersonsOnTheRoofHouse)
{
    EHouse* source = House(u"sparks01a", 0, 0, {u"FireObject1", u"FireObject4"});
    // the block's top is 100 units up
    EHouse* roof = House(u"sparks01b_house", 3000, 0, {u"FireObject2"});
    Object(u"sparks01_1", 1000, 0);
    Object(u"sparks01_2", 1500, 0);
    // Both persons carry the same name, so the name cannot decide who is hurt. This one stands at
    // height 100 on the block's top; the other stands on the ground 400 units to the side and must
    // be left alone.
    EPerson* onRoof = Person(u"06_persononroof02", 3000, 0, 100.0f);
    EPerson* beside = Person(u"06_persononroof02", 3400, 0, 0.0f);
    EMission02& m = Started();
    ASSERT_TRUE(m.IsStandingOn(onRoof->GetId(), roof->GetId()));
    EXPECT_FALSE(m.IsStandingOn(beside->GetId(), roof->GetId()));
    EXPECT_FALSE(m.IsStandingOn(onRoof->GetId(), source->GetId()));
    // An id of -1 stands for an unbound object and must give a plain false, since roof persons
    // whose house is not on the map keep -1 in their record.
    EXPECT_FALSE(m.IsStandingOn(-1, roof->GetId()));

    // the wrong fire object first, then the one the sparks wait for
    EXPECT_TRUE(m.IgniteFireObjectByName(source, u"fireobject1"));
    EXPECT_FALSE(m.mSparks01Started);
    EXPECT_TRUE(m.IgniteFireObjectByName(source, u"FireObject4"));
    EXPECT_TRUE(m.mSparks01Started);
    EXPECT_TRUE(Fire(source, 1)->IsFireBurning());
    EXPECT_TRUE(onRoof->GetActionList().IsEmpty());

    // the sparks fly over and the roof house catches fire
    RunTimers(10050);
    EXPECT_TRUE(Fire(roof, 0)->IsFireBurning());
    // The person is not hurt at once. A wait comes first and the tag behind it does the harm,
    // which leaves the player time for a rescue.
    EXPECT_EQ(Queue(*onRoof), (std::vector<std::string>{"EActionWait", "EActionTag"}));
    EXPECT_TRUE(onRoof->HasTagAction("becomeInjured"));
    EXPECT_TRUE(beside->GetActionList().IsEmpty());

    // burned down: the wait goes and the person dies
    m.OnObjectBurnedDown(roof);
    // The queue has the same two actions as before, but with another tag. The old wait and its
    // "becomeInjured" must be taken out before the new pair goes in, or the person would be hurt
    // first and the queue would hold four actions.
    EXPECT_EQ(Queue(*onRoof), (std::vector<std::string>{"EActionWait", "EActionTag"}));
    EXPECT_TRUE(onRoof->HasTagAction("becomeDead"));
    EXPECT_FALSE(onRoof->HasTagAction("becomeInjured"));
    EXPECT_TRUE(beside->GetActionList().IsEmpty());
}

// ---- Tags ----

TEST_F(Mission02Test, TheTagsHurtKillAndRescue)
{
    EPerson* roof = Person(u"06_persononroof01", 0, 0);
    EPerson* other = Person(u"someone", 0, 0);
    EPerson* cat = Person(u"02_cat", 300, 300, 0, 5);
    cat->SetFlags(EMission02::kFlagCatOnTree);
    EMission02& m = Started();
    // This tag works for anybody, not just for persons recorded on a roof. Its hint is given once:
    // the second injury below leaves the count at 1.
    EXPECT_EQ(m.OnTag(other, "becomeInjured"), 1);
    EXPECT_EQ(other->mLifeState, kPersonInjured);
    EXPECT_EQ(HintCount("HINT_M02_15"), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.4f);
    Person(u"again", 0, 0);
    m.OnTag(roof, "becomeInjured");
    EXPECT_EQ(HintCount("HINT_M02_15"), 1);

    // the dead leave through their own action list
    roof->SetFlags(EMission02::kFlagCountsAsVictim);
    // The hook does not remove the person itself; it is still read on the next lines. It returns a
    // code that asks for the removal, because the tag is normally run by the action list of that
    // very person.
    EXPECT_EQ(m.OnTag(roof, "becomeDead"), kActionDoneRemoveOwner);
    EXPECT_TRUE(m.mRoofPersons.empty());
    EXPECT_FALSE(roof->HasFlags(EMission02::kFlagCountsAsVictim));
    EXPECT_EQ(m.GetCounter("Civil deaths"), 1);
    EXPECT_EQ(m.GetCounter("Person deaths"), 1);
    // For a person already dead the tag ends with the ordinary 1 and counts nothing. Without this
    // check one death could be counted twice if two tags reached the same person.
    roof->mLifeState = kPersonDead;
    EXPECT_EQ(m.OnTag(roof, "becomeDead"), 1);
    EXPECT_EQ(m.GetCounter("Civil deaths"), 1);

    EXPECT_EQ(m.OnTag(cat, "catRescued"), 1);
    EXPECT_FALSE(cat->HasFlags(EMission02::kFlagCatOnTree));
    EXPECT_EQ(Text(cat->mEscapePathName), "02_escapeway");
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(EMission02::kCatAchievement));
    // The list keeps every report of an unlocked achievement. It still has one entry after the
    // second "catRescued", so a repeated rescue reports nothing.
    EXPECT_EQ(mAchievements, std::vector<int32_t>{3});
    m.OnTag(cat, "catRescued");
    EXPECT_EQ(mAchievements, std::vector<int32_t>{3});
}

TEST_F(Mission02Test, ARoofPersonWhoseTagRunsLeavesThroughItsActionList)
{
    EPerson* roof = Person(u"06_persononroof02", 0, 0);
    EMission02& m = Started();
    // Here the tag is a real action in the person's queue, so the whole way is tested: the action
    // calls the mission, the mission answers with the removal code, and the list passes it on.
    ASSERT_NE(roof->PushAction<EActionTag>(0, "becomeDead"), nullptr);
    // the list asks the scene to take the person out once the tag is over
    EXPECT_EQ(roof->GetActionList().Update(), kActionDoneRemoveOwner);
    EXPECT_EQ(roof->GetActionCount(), 0);
    EXPECT_EQ(m.GetCounter("Civil deaths"), 1);
    EXPECT_TRUE(m.mRoofPersons.empty());
}

// ---- The cat ----

TEST_F(Mission02Test, TheCatMeowsAtOneThreeSixAndTenIntervals)
{
    Person(u"02_cat", 0, 0, 0, 5);
    EMission02& m = Started();
    std::vector<int32_t> meows;
    // This must equal the default of 50 seconds. The loop takes a changed interval for a meow, so
    // any other starting value would record a false one in the first second.
    int32_t lastInterval = 50;
    for (int32_t second = 1; second <= 520; ++second)
    {
        RunTimers(1000);
        const int32_t interval = static_cast<int32_t>(Interval("Timer_CatMeowsTimer"));
        if (interval != lastInterval)
        {
            meows.push_back(second);
            lastInterval = interval;
        }
    }
    // After each meow the interval grows by 50 seconds: 50, 100, 150, 200. Added up this gives 50,
    // 150, 300 and 500, which is 1, 3, 6 and 10 times 50.
    EXPECT_EQ(meows, (std::vector<int32_t>{50, 150, 300, 500}));
    // a rescued cat is silent
    m.mCatRescued = true;
    // The next meow would be due at 500 + 250 = 750 seconds. The loop ended at 520 and this adds
    // 300, so the moment passes, and the unchanged 250 proves that the rescued cat did nothing.
    RunTimers(300000);
    EXPECT_FLOAT_EQ(Interval("Timer_CatMeowsTimer"), 250.0f);
}

TEST_F(Mission02Test, TheLadderTakesTheCatDownThroughThePlatform)
{
    EPerson* cat = Person(u"02_cat", 0, 0, 0, 5);
    // The id is kept because a lost cat is taken out of the scene. Looking it up again by id at
    // the end is valid in either case, while the pointer might no longer be.
    const int32_t catId = cat->GetId();
    EOpenHouse* platform = OpenHouse(u"02_op_dlkonly", 0, 0);
    EVehicle* ladder = Vehicle(u"dlk", 6, 800, 800);
    EVehicle* other = Vehicle(u"lf", 7, 900, 900);
    EPerson* firefighter = Person(u"ff", 800, 800, 0, 2);
    firefighter->AssignCommand(BLString("Extinguish"), 1);
    EMission02& m = Started();
    // no ladder yet: the entering runs
    EXPECT_EQ(m.OnActionStart("EActionEnterHouse", Info(firefighter, platform->GetId())), 0);
    // Entering the basket of a type 7 vehicle must not be remembered. Only a type 6 vehicle
    // becomes the rescue ladder, and without one the platform is entered in the usual way.
    m.OnActionStart("EActionEnterBasket", Info(firefighter, other->GetId()));
    EXPECT_EQ(m.mRescueLadderId, -1);
    m.OnActionStart("EActionEnterBasket", Info(firefighter, ladder->GetId()));
    EXPECT_EQ(m.mRescueLadderId, ladder->GetId());
    // The answer 1 means that the mission has replaced the entering with its own actions. The
    // order of events matters: the same call gave 0 above, before the ladder was known.
    EXPECT_EQ(m.OnActionStart("EActionEnterHouse", Info(firefighter, platform->GetId())), 1);
    EXPECT_TRUE(m.mCatRescued);
    EXPECT_EQ(Queue(*firefighter), (std::vector<std::string>{"EActionWait", "EActionBasketDown",
                                                             "EActionUnlinkPerson", "EActionTag"}));
    // The tag hangs on the firefighter, not on the cat, and comes last, after the basket is down
    // and the cat is unlinked. mCatRescued is set earlier, as soon as the ladder takes over, so
    // the cat cannot be lost on the way down.
    EXPECT_TRUE(firefighter->HasTagAction("catRescued"));
    // a rescued cat is never lost
    EObject* tree = Object(u"02_tree", 0, 0, {u"f"});
    // The tree was made after the start and was therefore not bound; its id has to be entered by
    // hand for the fire hook to know it.
    m.mCatTreeId = tree->GetId();
    m.CanIgnite(tree, Fire(tree, 0));
    EXPECT_FALSE(m.mCatLost);
    EXPECT_NE(mScene->GetPerson(catId), nullptr);
}

TEST_F(Mission02Test, TheCatIsLostByFireOrChainsawOnTheFlaggedTree)
{
    struct Case
    {
        bool fire;
        int32_t equipment;
        bool flagged;
        bool catThere;
        bool lost;
    };
    // Fire needs no flag on the tree. Cutting needs both equipment 4 and the flag, so rows three
    // and four each lack one of the two. In the last row the cat is not there and the loss is
    // noted all the same.
    const Case cases[] = {{true, 0, false, true, true},
                          {false, 4, true, true, true},
                          {false, 4, false, true, false},
                          {false, 1, true, true, false},
                          {true, 0, false, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fire << c.equipment << c.flagged << c.catThere);
        // The scene is emptied first in each round. Objects left from the round before would have
        // the same names and could be bound again or keep their flags.
        mScene->Clear();
        EPerson* cat = c.catThere ? Person(u"02_cat", 0, 0, 0, 5) : nullptr;
        EObject* tree = Object(u"02_tree", 0, 0, {u"f"});
        EOpenHouse* platform = OpenHouse(u"02_op_dlkonly", 0, 0);
        if (c.flagged)
            tree->SetFlags(EMission02::kFlagCuttable);
        EPerson* cutter = Person(u"ff", 0, 0, 0, 2);
        cutter->mEquipment = c.equipment;
        EMission02& m = Started();
        // This is read before the tree burns or falls, since a lost cat is removed from the scene
        // and its pointer must not be used after that.
        const int32_t catId = cat != nullptr ? cat->GetId() : -1;
        if (c.fire)
            m.CanIgnite(tree, Fire(tree, 0));
        else
        {
            // the cutter uses what he holds on the tree, to the cut's end
            mGame->GetClock().Tick();
            const EAction* cut =
                cutter->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(tree), 0, 1.0f);
            ASSERT_NE(cut, nullptr);
            ASSERT_TRUE(missiontest::RunActionToEnd(*cutter, cut));
        }
        EXPECT_EQ(m.mCatLost, c.lost);
        // Losing the cat also sets the platform's access to 0; in the cases where the cat is kept
        // the value stays other than 0.
        EXPECT_EQ(platform->mAccess == 0, c.lost);
        if (c.catThere)
        {
            EXPECT_EQ(mScene->GetPerson(catId) == nullptr, c.lost);
        }
    }
}

// ---- Building 04 ----

TEST_F(Mission02Test, Building04RevealsItsPersonOnceRefusesTheJumpPadAndItsInstallHookCountsNoOtherTruck)
{
    EPerson* person = Person(u"04_injured", 0, 0);
    EOpenHouse* building = OpenHouse(u"04_building", 0, 0);
    EObject* avoid = Object(u"AVOIDJUMPPAD", 500, 0);
    EObject* free = Object(u"free", 900, 0);
    EVehicle* truck = Vehicle(u"rw", 7, 0, 0);
    EMission02& m = Started();
    ASSERT_TRUE(person->IsHidden());
    // The open house is passed without a fire object. The first call shows the hidden person,
    // injured and contaminated, and starts the timer for the next hint.
    m.CanIgnite(building, nullptr);
    EXPECT_TRUE(m.mPerson04Revealed);
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_NE(person->mContaminated[2], 0);
    EXPECT_EQ(HintCount("HINT_M02_12"), 1);
    EXPECT_TRUE(Running("Timer_Hint13"));
    // mPerson04Revealed guards the second call. Without it each new ignition of the building would
    // give the hint again.
    m.CanIgnite(building, nullptr);
    EXPECT_EQ(HintCount("HINT_M02_12"), 1);

    const BLString jumppad("UseJumppad");
    // Two targets are refused, the building itself and an object whose name tells the pad to stay
    // away. The rule concerns this command alone: "Extinguish" on the same building passes. The
    // caller is null, so the hook must not rely on it.
    EXPECT_FALSE(m.CanIssueCommand(jumppad, nullptr, building));
    EXPECT_FALSE(m.CanIssueCommand(jumppad, nullptr, avoid));
    EXPECT_TRUE(m.CanIssueCommand(jumppad, nullptr, free));
    EXPECT_TRUE(m.CanIssueCommand(BLString("Extinguish"), nullptr, building));
    EXPECT_FALSE(m.IsCommandAvailable(BLString("getfirehose"), nullptr));
    EXPECT_TRUE(m.IsCommandAvailable(BLString("Extinguish"), nullptr));

    // (the ladder's install and its rescue install are played on the
    // sample town; the hook counts them for a ladder only)
    m.OnActionFinished("EActionInstallAndSaveWithDLK", Info(truck, building->GetId()));
    EXPECT_FALSE(m.mBuilding04Secured);
}

// ---- The hanging persons ----

TEST_F(Mission02Test, AHangingPersonIsRevealedFallsUnlessRescuedAndIsLetGoByItsJump)
{
    EPerson* first = Person(u"09_hangingperson01", 0, 0, 300);
    EPerson* second = Person(u"09_hangingperson02", 500, 0, 300);
    EOpenHouse* pad1 = OpenHouse(u"09_oh01_dlkandjumppad", 0, 0);
    EOpenHouse* pad2 = OpenHouse(u"09_oh02_dlkandjumppad", 500, 0);
    EHouse* station = House(u"09_building02", 500, 0);
    EMission02& m = Started();
    // The console is emptied after the start so that the count of messages below covers only what
    // the reveal prints.
    mConsole->Forget();
    m.RevealHangingPerson(2);
    EXPECT_FALSE(pad2->IsHidden());
    // Each person has its own pad and timers, picked by the number passed in. Pad 1 and person 1
    // must stay hidden when number 2 is revealed.
    EXPECT_TRUE(pad1->IsHidden());
    EXPECT_FALSE(second->IsHidden());
    EXPECT_EQ(second->GetHoldCount(), 1);
    EXPECT_EQ(second->GetScriptState(), 1);
    EXPECT_FALSE(second->HasFlags(EMission02::kFlagScriptHidden));
    EXPECT_TRUE(m.mPendingHint20);
    // The two timers start together: the rescue timer ends after 30 seconds and the fall after 60,
    // so the reminder comes while there is still time to act.
    EXPECT_FLOAT_EQ(Interval("Timer_HangingPerson02Rescue"), 30.0f);
    EXPECT_FLOAT_EQ(Interval("Timer_HangingPerson02FallDown"), 60.0f);
    // The test's house has no child of that name. The reveal prints one message and carries on
    // with everything else, so a house without the effect does not stop the mission.
    EXPECT_EQ(Printed("?HouseChild not found explodsmut at house 09_building02"), 1);
    (void)station;
    EXPECT_TRUE(first->IsHidden());

    // nobody comes (the rescue over the blown-up cushion is played on the
    // sample town): the reminder, then person 2 jumps and is hurt
    RunTimers(60050);
    EXPECT_EQ(HintCount("HINT_M02_21"), 1);
    EXPECT_EQ(HintCount("HINT_M02_22"), 1);
    // The fall is a jump followed by the injury, in that order, so the person is hurt on landing.
    // State 2 and the released hold are in place as soon as the actions are queued.
    EXPECT_EQ(Queue(*second), (std::vector<std::string>{"EActionJump", "EActionBecomeInjured"}));
    EXPECT_EQ(second->GetScriptState(), 2);
    EXPECT_EQ(second->GetHoldCount(), 0);
    // person 1, revealed later and held, jumps down before its time: the
    // jump's end, down to the ground, lets it go
    m.RevealHangingPerson(1);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(first->GetScriptState(), 1);
    EXPECT_EQ(first->GetHoldCount(), 1);
    const EAction* jump = first->PushAction<EActionJump>(0, 0.0f, 200.0f, 0.0f, false);
    ASSERT_NE(jump, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*first, jump));
    EXPECT_EQ(first->GetScriptState(), 2);
    EXPECT_EQ(first->GetHoldCount(), 0);
    // Getting down by a jump lets the person go but is no rescue. Only the hold and the state
    // change, and the saved flag stays false.
    EXPECT_FALSE(m.mHanging1Saved);
}

TEST_F(Mission02Test, TheLadderTakesAHangingPersonOffItsPad)
{
    EPerson* hanging = Person(u"09_hangingperson01", 0, 0, 300);
    EOpenHouse* pad = OpenHouse(u"09_oh01_dlkandjumppad", 0, 0);
    EVehicle* ladder = Vehicle(u"dlk", 6, 100, 100);
    EPerson* firefighter = Person(u"ff", 100, 100, 0, 2);
    firefighter->AssignCommand(BLString("Extinguish"), 1);
    EMission02& m = Started();
    // The reveal has to come before the ladder arrives: it takes the hold on the person which the
    // rescue then gives back.
    m.RevealHangingPerson(1);
    m.OnActionStart("EActionEnterBasket", Info(firefighter, ladder->GetId()));
    ASSERT_EQ(m.mRescueLadderId, ladder->GetId());
    EXPECT_EQ(m.OnActionStart("EActionEnterHouse", Info(firefighter, pad->GetId())), 1);
    EXPECT_TRUE(m.mHanging1Saved);
    EXPECT_FALSE(m.mHanging2Saved);
    EXPECT_EQ(hanging->GetScriptState(), 2);
    EXPECT_EQ(hanging->GetHoldCount(), 0);
    const std::vector<std::string> queue = Queue(*firefighter);
    ASSERT_FALSE(queue.empty());
    // The firefighter's queue ends with the unlinking. The cat's rescue adds a tag after it,
    // whereas here the flag, the state and the hold were already settled when the entering was
    // taken over.
    EXPECT_EQ(queue.back(), "EActionUnlinkPerson");
    EXPECT_TRUE(firefighter->HasAction("EActionBasketDown"));
    // saved: neither the hint nor the fall
    RunTimers(60050);
    // The run passes both the 30 and the 60 second mark, so the two timers would have acted by
    // now. The saved flag must keep them quiet.
    EXPECT_FALSE(Hinted("HINT_M02_21"));
    EXPECT_FALSE(hanging->HasAction("EActionJump"));
}

// ---- Illness ----

TEST_F(Mission02Test, IllPersonsAreContaminatedOneAtATimeUntilAllAreUsed)
{
    // The upper limit lies below the lower one, which leaves no range to draw from. The delay is
    // then the minimum of 30, which makes the intervals below exact.
    WriteParameters("<MinContaminationTime value=\"30\"/>\n<MaxContaminationTime value=\"0\"/>\n"
                    "<IllPersonContaminationLifeDrain value=\"2\"/>\n");
    std::vector<EPerson*> ill;
    for (int32_t i = 0; i < 3; ++i)
        ill.push_back(Person(u"ill", 100.0f * i, 0));
    EMission02& m = Started();
    // A fixed seed makes the draws repeatable. The checks hold for whichever person is drawn, as
    // they count the used records and do not look at which ones they are.
    BLSRand(7);
    for (int32_t round = 1; round <= 3; ++round)
    {
        m.ContaminateIllPerson();
        const auto used = std::count_if(m.mIllPersons.begin(), m.mIllPersons.end(),
                                        [](const EMission02::IllPerson& p) { return p.mUsed; });
        // One call uses up exactly one record. The delay is added to the timer's interval instead
        // of replacing it: starting from 30, the rounds give 60, 90 and 120.
        EXPECT_EQ(used, round);
        // with no range the delay is the least one
        EXPECT_FLOAT_EQ(Interval("Timer_PersonBecomeIllTimer"), 30.0f + 30.0f * round);
        // the contamination hook would count it
        m.mContaminatedTotal = round;
    }
    for (EPerson* person : ill)
        EXPECT_NE(person->mContaminated[2], 0);
    // all used: the timer keeps running and nothing changes
    const float interval = Interval("Timer_PersonBecomeIllTimer");
    // Setting the total back to 0 does not free anyone, as the records stay used. The call finds
    // nobody but still adds its 30 seconds, taking the interval from 120 to 150.
    m.mContaminatedTotal = 0;
    m.ContaminateIllPerson();
    EXPECT_FLOAT_EQ(Interval("Timer_PersonBecomeIllTimer"), interval + 30.0f);
    EXPECT_TRUE(Running("Timer_PersonBecomeIllTimer"));
    // the old house burning stops it
    m.mOldHouseBurning = true;
    // With the old house burning the call returns without adding to the interval, which therefore
    // stays at 150.
    m.ContaminateIllPerson();
    EXPECT_FLOAT_EQ(Interval("Timer_PersonBecomeIllTimer"), interval + 30.0f);
}

TEST_F(Mission02Test, TheCoinChoosesTheLastOrTheFirstUnusedIllPerson)
{
    Person(u"ill", 0, 0);
    Person(u"ill", 100, 0);
    Person(u"ill", 200, 0);
    EMission02& m = Started();
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        // The records are cleared but the persons stay contaminated from earlier seeds. They can
        // still be chosen, so the choice goes by mUsed and not by the state of the person.
        for (EMission02::IllPerson& record : m.mIllPersons)
            record.mUsed = false;
        m.mIllPersons[1].mUsed = false;
        m.mContaminatedTotal = 0;
        BLSRand(seed);
        // The draw is looked at in advance, then the same seed is set again so that the mission
        // draws the same number. This holds only as long as the coin is the first random number
        // ContaminateIllPerson() takes.
        const bool odd = (BLRand() & 1) != 0;
        BLSRand(seed);
        m.ContaminateIllPerson();
        // An odd draw takes the last unused record, index 2, an even one the first, index 0. The
        // middle one can never be the first victim while both ends are free.
        EXPECT_EQ(m.mIllPersons[odd ? 2 : 0].mUsed, true) << seed;
        EXPECT_FALSE(m.mIllPersons[1].mUsed) << seed;
    }
}

// ---- Other notices ----

TEST_F(Mission02Test, TheFetchTheAirliftHookAndTheHealOrderSetTheirFlags)
{
    EPerson* roof = Person(u"06_persononroof01", 0, 0);
    EPerson* squad = Person(u"ff", 0, 0, 0, 2);
    EPerson* civil = Person(u"civil", 0, 0, 0, 1);
    EVehicle* heli = Vehicle(u"bh", 102, 0, 0);
    EVehicle* truck = Vehicle(u"rw", 7, 0, 0);
    EMission02& m = Started();
    // the shears fetched out of the truck to the fetch's end: only a squad
    // member's fetch counts
    struct Fetch
    {
        const char* what;
        EPerson* person;
        bool fetched;
    };
    // The civilian has to come first. The flag is never taken back, so after the squad member's
    // fetch the civilian's could no longer be seen to do nothing.
    const Fetch fetches[] = {{"a civilian", civil, false}, {"a squad member", squad, true}};
    for (const Fetch& f : fetches)
    {
        SCOPED_TRACE(f.what);
        const EAction* fetch =
            f.person->PushAction<EActionGetEquipment>(0, static_cast<EGenericObject*>(truck), 2);
        ASSERT_NE(fetch, nullptr);
        ASSERT_TRUE(missiontest::RunActionToEnd(*f.person, fetch));
        EXPECT_EQ(f.person->GetEquipment(), 2);
        EXPECT_EQ(m.mShearsFetched, f.fetched);
    }

    // Each of these two calls meets one condition and misses the other: a roof person with a
    // truck, then a type 102 helicopter with somebody who was not on a roof. Only both together
    // set the flag.
    m.OnActionFinished("EActionEvacuatePerson", Info(truck, roof->GetId()));
    m.OnActionFinished("EActionEvacuatePerson", Info(heli, civil->GetId()));
    EXPECT_FALSE(m.mRoofPersonAirlifted);
    m.OnActionFinished("EActionEvacuatePerson", Info(heli, roof->GetId()));
    EXPECT_TRUE(m.mRoofPersonAirlifted);

    // The order is right but the target is not contaminated yet. The next call has the
    // contamination but the wrong order, so the flag is shown to need both.
    m.OnCommandAfter(BLString("heal"), squad, civil);
    EXPECT_FALSE(m.mHealContaminatedOrdered);
    civil->mContaminated[2] = 1;
    m.OnCommandAfter(BLString("Extinguish"), squad, civil);
    EXPECT_FALSE(m.mHealContaminatedOrdered);
    m.OnCommandAfter(BLString("heal"), squad, civil);
    EXPECT_TRUE(m.mHealContaminatedOrdered);
}

} // namespace mission02test
