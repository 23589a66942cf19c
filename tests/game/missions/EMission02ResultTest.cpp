// Campaign mission 2's result, objectives, casualties and supplies, and its
// cutscenes, convoy and timer dispatcher, driven through the hooks the
// controller, the persons, the vehicles and the timers call.

#include "EMission02Fixture.h"

#include <gtest/gtest.h>

namespace mission02test
{

namespace
{

// A mission with one of every counted unit kind and vehicle type, its
// objectives declared.
EMission02& Manned(EMission02& m)
{
    // These twelve counts start at one because GetResult loses the mission when a checked count is
    // exactly zero, so a test can zero a single one and know which loss it caused.
    for (int32_t* count : {&m.mDoctorCount, &m.mParamedicCount, &m.mPoliceCount, &m.mFiremanCount,
                           &m.mVehicleCount21, &m.mVehicleCount24, &m.mVehicleCount6, &m.mVehicleCount7,
                           &m.mVehicleCount16, &m.mVehicleCount17, &m.mVehicleCount4, &m.mVehicleCount102})
        *count = 1;
    m.OnStarted();
    return m;
}

} // namespace

// Each row starts from a fully manned mission, makes one change and takes one step. The result is
// 0 while the mission runs and 2 when it is lost. The reason is 1 for a unit kind, 2 for deaths
// and 3 for a vehicle type.
TEST_F(Mission02Test, TheFailChecksInTheirOrderWithTheirTextsAndVideos)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the rows capture nothing.
        void (*change)(EMission02&);
        int32_t result;
        int32_t reason;
        const char* text;
        const char* video;
    };
    // The rows sit on the limits: five civil deaths lose and four do not. A count of -1 does not
    // lose either, because the check asks for exactly zero, and injuries can push a count below
    // it.
    const Case cases[] = {
        {"nothing lost", [](EMission02&) {}, 0, 0, "UNKNOWN", "UNKNOWN"},
        {"the last doctor", [](EMission02& m) { m.mDoctorCount = 0; }, 2, 1, "TOO_MANY_UNITS_INJURED",
         "SUPERV_M02_FAIL01"},
        {"a police count below 0", [](EMission02& m) { m.mPoliceCount = -1; }, 0, 0, "UNKNOWN", "UNKNOWN"},
        {"five civil deaths", [](EMission02& m) { m.SetCounter("Civil deaths", 5); }, 2, 2, "TOO_MANY_DIED",
         "SUPERV_M02_FAIL01"},
        {"four civil deaths", [](EMission02& m) { m.SetCounter("Civil deaths", 4); }, 0, 0, "UNKNOWN",
         "UNKNOWN"},
        {"four squad deaths", [](EMission02& m) { m.SetCounter("Squad deaths", 4); }, 2, 2, "TOO_MANY_DIED",
         "SUPERV_M02_FAIL01"},
        {"the last airlift helicopter", [](EMission02& m) { m.mVehicleCount102 = 0; }, 2, 3,
         "TOO_MANY_SQUAD_VEHICLES_DESTROYED", "SUPERV_M02_FAIL02"},
        {"a unit kind before a vehicle type",
         [](EMission02& m)
         {
             // The vehicle type and the unit kind are both at zero in the same step. Reason 1
             // instead of 3 shows that the unit check comes first.
             m.mVehicleCount4 = 0;
             m.mFiremanCount = 0;
         },
         2, 1, "TOO_MANY_UNITS_INJURED", "SUPERV_M02_FAIL01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh mission for each row keeps the change of one row out of the next.
        EMission02& m = Manned(Started());
        // The level starts at zero, so the 0.5 expected below can only come from the loss.
        script::SetMusicLevel(0.0f);
        c.change(m);
        // GetResult has to run before the reason, text and video are read, because this step is
        // what sets the fail reason.
        EXPECT_EQ(m.GetResult(), c.result);
        EXPECT_EQ(m.mFailReason, c.reason);
        EXPECT_EQ(m.GetFailReasonText(), BLString(c.text));
        EXPECT_EQ(Text(m.GetFailVideo()), c.video);
        EXPECT_FLOAT_EQ(script::GetMusicLevel(), c.result == 2 ? 0.5f : 0.0f);
    }
    // a map without a unit kind loses at the first step
    EMission02& bare = Started();
    // Manned is skipped here, so the unit counts stay at zero and the unit check ends the mission
    // with reason 1.
    bare.OnStarted();
    EXPECT_EQ(bare.GetResult(), 2);
    EXPECT_EQ(bare.mFailReason, 1);
}

TEST_F(Mission02Test, TheResultVideoByDeathsAndRating)
{
    EMission02& m = Started();
    MissionRating rating;
    // Deaths outweigh the rating: three deaths give RES02 even at a full 1.0, while two deaths at
    // 0.9 still give RES01.
    for (const auto& [deaths, total, expected] : {std::tuple{3, 1.0f, "SUPERV_M02_RES02"},
                                                  {5, 0.2f, "SUPERV_M02_RES02"},
                                                  {2, 0.9f, "SUPERV_M02_RES01"},
                                                  {0, 0.95f, "SUPERV_M02_RES01"}})
    {
        m.SetCounter("Person deaths", deaths);
        rating.mTotal = total;
        EXPECT_EQ(Text(m.GetResultVideo(rating)), expected) << deaths << " " << total;
    }
    m.SetCounter("Person deaths", 2);
    // Two deaths are too few for RES02 and 0.5 is too low for RES01, so the base chooses. The
    // rfind at position 0 tests only how the key begins and leaves its ending open.
    rating.mTotal = 0.5f;
    // the base's key for the rating's band
    EXPECT_EQ(Text(m.GetResultVideo(rating)).rfind("SUPERV_RES03", 0), 0u);
}

// GetResult doubles as the mission's step: each call recomputes the objectives from the counters
// and sends the messages for those that change. That is why its return value is ignored in several
// places here.
TEST_F(Mission02Test, TheObjectivesFollowTheCountersAndGoBackWhenNewCasesAppear)
{
    EMission02& m = Manned(Started());
    const MissionVariables& objectives = m.GetObjectives();
    const MissionObjective* injured = objectives.Find(BLString("M02_OBJECTIVE_02"));
    const MissionObjective* contaminated = objectives.Find(BLString("M02_OBJECTIVE_01"));
    ASSERT_NE(injured, nullptr);
    ASSERT_NE(contaminated, nullptr);
    // more injured than injuries: the value stays at 0
    m.mExtraInjured = 1;
    // The target is injuries plus extra injured, 3 + 1 = 4. The count is the target minus those
    // still injured, 4 - 5 = -1, which is held at 0.
    m.SetCounter("Person injuries", 3);
    m.SetCounter("Injured Persons", 5);
    // Two contaminated in total with one still ill gives a count of 2 - 1 = 1 against a target of
    // 2.
    m.mContaminatedTotal = 2;
    m.SetCounter("Contaminated Persons", 1);
    EXPECT_EQ(m.GetResult(), 0);
    EXPECT_EQ(injured->GetCount(), 0);
    EXPECT_EQ(injured->GetTarget(), 4);
    EXPECT_FALSE(injured->IsDone());
    EXPECT_EQ(contaminated->GetCount(), 1);
    EXPECT_EQ(contaminated->GetTarget(), 2);
    EXPECT_TRUE(mSupervisor.empty());

    // With nobody left injured the count becomes 4 - 0 = 4, which equals the target and completes
    // the objective.
    m.SetCounter("Injured Persons", 0);
    m.SetCounter("Contaminated Persons", 0);
    m.GetResult();
    EXPECT_TRUE(injured->IsDone());
    EXPECT_EQ(injured->GetCount(), 4);
    EXPECT_TRUE(contaminated->IsDone());
    // objective 2 speaks through the supervisor, objective 1 as a hint
    EXPECT_EQ(mSupervisor, std::vector<std::string>{"HINT_M02_OBJ_03"});
    EXPECT_EQ(HintCount("HINT_M02_OBJ_01"), 1);

    // a new contamination: objective 1 waits one step, then goes back
    mSupervisor.clear();
    m.SetCounter("Injured Persons", 1);
    // The hook raises the contaminated total from 2 to 3 and sets mSkipObjective1. The counter of
    // persons currently ill is separate, so the test sets it itself.
    m.OnContaminated(Person(u"walker", 0, 0), 2);
    m.SetCounter("Contaminated Persons", 1);
    // Objective 2 goes back in this step. Objective 1 is passed over once, keeping its old target
    // of 2, and the skip flag is cleared.
    m.GetResult();
    EXPECT_FALSE(injured->IsDone());
    EXPECT_TRUE(contaminated->IsDone());
    EXPECT_EQ(contaminated->GetTarget(), 2);
    EXPECT_FALSE(m.mSkipObjective1);
    // With the flag gone, objective 1 takes the new total of 3 as its target and is open again.
    m.GetResult();
    EXPECT_FALSE(contaminated->IsDone());
    EXPECT_EQ(contaminated->GetTarget(), 3);
    EXPECT_EQ(mSupervisor, std::vector<std::string>{"HINT_M02_OBJ_04"});
    EXPECT_EQ(HintCount("HINT_M02_OBJ_02"), 1);
}

// The win takes three stages: the objectives start the outro, six convoy vehicles start the finish
// timer, and only the end of that timer lets GetResult return 1.
TEST_F(Mission02Test, TheWinComesOnlyAfterTheConvoyAndTheFinishTimer)
{
    ESpawnPoint* convoy = Spawn(u"convoy01");
    EMission02& m = Manned(Started());
    EXPECT_EQ(m.GetResult(), 0);
    EXPECT_FALSE(m.mOutroStarted);
    // Messages from the first step are dropped, so the comparison below holds only what the source
    // fire brings.
    mSupervisor.clear();
    // Setting the flag directly stands for the fire reaching its source, the one condition still
    // open after the first step.
    m.mSourceFireStarted = true;
    script::SetMusicLevel(0.0f);
    // every objective met: the outro starts, the mission is not yet won
    EXPECT_EQ(m.GetResult(), 0);
    EXPECT_EQ(mSupervisor, std::vector<std::string>{"HINT_M02_OBJ_05"});
    EXPECT_TRUE(m.mOutroStarted);
    EXPECT_TRUE(convoy->IsActive());
    EXPECT_TRUE(m.GetCutsceneController().IsCutsceneRunning());
    EXPECT_EQ(m.mCutsceneState, 0);
    // Asking again while the outro runs still gives 0, so polling cannot bring the win forward.
    EXPECT_EQ(m.GetResult(), 0);

    const BLWString path(u"ConvoyPath01");
    const BLWString other(u"evak01_escape");
    EVehicle* truck = Vehicle(u"truck", 0, 0, 0);
    // Only spawns on ConvoyPath01 count. Another path's name and a null name both leave the count
    // at zero.
    m.OnSpawnedVehicle(truck, &other);
    m.OnSpawnedVehicle(truck, nullptr);
    EXPECT_EQ(m.mConvoyCount, 0);
    m.OnSpawnedVehicle(truck, &path);
    EXPECT_EQ(HintCount("HINT_M02_23"), 1);
    // These four calls bring the count from 1 to 5, one short of the number that starts the timer.
    // The same truck serves for all of them, since spawns are counted and not distinct vehicles.
    for (int32_t k = 2; k <= 5; ++k)
        m.OnSpawnedVehicle(truck, &path);
    EXPECT_FALSE(Running("Timer_MissionFinishedTimer"));
    m.OnSpawnedVehicle(truck, &path);
    EXPECT_EQ(m.mConvoyCount, 6);
    EXPECT_EQ(HintCount("HINT_M02_23"), 1);
    EXPECT_EQ(m.mCutsceneState, 7);
    EXPECT_FLOAT_EQ(Interval("Timer_MissionFinishedTimer"), 3.0f);
    EXPECT_EQ(m.GetResult(), 0);
    // 2950 ms is just short of the 3 second timer, and the next 100 ms carry it past the end at
    // 3050 ms.
    RunTimers(2950);
    EXPECT_EQ(m.GetResult(), 0);
    RunTimers(100);
    EXPECT_TRUE(m.mMissionFinished);
    EXPECT_EQ(m.GetResult(), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.6f);
    // the outro starts once
    EXPECT_EQ(std::count(mSupervisor.begin(), mSupervisor.end(), "HINT_M02_OBJ_05"), 1);
}

// ---- Casualties and supplies ----

TEST_F(Mission02Test, SuppliesWithTheDefaultsSendTheirReserveVehiclesOnce)
{
    EPerson* officers[4];
    for (EPerson*& officer : officers)
    {
        // The UseRoadBlock command makes this person count as police. The doctor and the paramedic
        // below are told by flags in their role instead.
        officer = Person(u"officer", 0, 0, 0, 2);
        officer->AssignCommand(BLString("UseRoadBlock"), 1);
    }
    EPerson* doctor = Person(u"doc", 0, 0, 0, 2);
    doctor->GetRole()->mCanHeal = 1;
    EPerson* paramedic = Person(u"para", 0, 0, 0, 2);
    paramedic->GetRole()->mIsParamedic = 1;
    EVehicle* ladder = Vehicle(u"dlk", 6, 0, 0);
    EVehicle* ambulance = Vehicle(u"rtw", 24, 0, 0);
    EMission02& m = Manned(Started());
    // the reserves come after the start: they are not counted
    const auto reserve = [this](int32_t type)
    {
        EVehicle* vehicle = Vehicle(u"reserve", type, 0, 0);
        // A hidden vehicle with mStayAtStart set is a reserve waiting to be sent.
        vehicle->mStayAtStart = 1;
        vehicle->Hide();
        return vehicle;
    };
    // Types 17 and 24 get two reserves each, so that the second one can show that no further
    // vehicle is sent.
    EVehicle* police = reserve(17);
    EVehicle* police2 = reserve(17);
    EVehicle* doctors = reserve(21);
    EVehicle* ambulances = reserve(24);
    EVehicle* ambulances2 = reserve(24);
    EVehicle* ladders = reserve(6);
    // A reserve has no actions while it waits, so any action on it means that it has been ordered
    // out.
    const auto sent = [](const EVehicle* vehicle) { return vehicle->GetActionCount() > 0; };

    // the third injured police unit, a fourth nothing
    m.OnPersonInjured(officers[0]);
    m.OnPersonInjured(officers[1]);
    EXPECT_FALSE(sent(police));
    m.OnPersonInjured(officers[2]);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_01"), 1);
    EXPECT_TRUE(sent(police));
    // The supply is sent when its countdown hits zero exactly. The fourth injury takes it below
    // zero, so neither the hint nor the second car follows.
    m.OnPersonInjured(officers[3]);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_01"), 1);
    EXPECT_FALSE(sent(police2));
    // Manned set the count to 1 and four injuries bring it to -3. Supplies sent do not add to it.
    EXPECT_EQ(m.mPoliceCount, 1 - 4);

    // the second injured doctor sends 21 and 24 and zeroes both counters
    m.OnPersonInjured(doctor);
    m.OnPersonInjured(paramedic);
    EXPECT_FALSE(sent(doctors));
    EXPECT_EQ(m.mSupplyParamedic, 1);
    // Doctors and paramedics share one supply. The doctor countdown reaches zero first and takes
    // the paramedic one, still at 1, down with it, so the next paramedic injury cannot send the
    // same supply again.
    m.OnPersonInjured(doctor);
    EXPECT_EQ(m.mSupplyDoctor, 0);
    EXPECT_EQ(m.mSupplyParamedic, 0);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_02"), 1);
    EXPECT_TRUE(sent(doctors));
    EXPECT_TRUE(sent(ambulances));
    EXPECT_TRUE(m.mType24Sent);
    m.OnPersonInjured(paramedic);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_02"), 1);
    // a type-24 loss then sends nothing more
    m.OnVehicleDestroyed(ambulance);
    // Two losses of type 24 would normally bring SUPPLY_04, but mType24Sent is already set by the
    // doctors' supply and holds it back.
    m.OnVehicleDestroyed(ambulance);
    EXPECT_FALSE(sent(ambulances2));
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_04"), 0);

    // the turntable ladder is replaced at once and still loses the mission
    m.OnVehicleDestroyed(ladder);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_05"), 1);
    EXPECT_TRUE(sent(ladders));
    // The replacement is on its way but does not raise the count, so the type still stands at zero
    // for the fail check.
    EXPECT_EQ(m.mVehicleCount6, 0);
    // The losses above have moved these counts away from one. They are put back so that the
    // missing ladder is the only possible cause of the result.
    m.mPoliceCount = 1;
    m.mDoctorCount = 1;
    m.mParamedicCount = 1;
    m.mVehicleCount24 = 1;
    EXPECT_EQ(m.GetResult(), 2);
    EXPECT_EQ(m.mFailReason, 3);
}

// Each row loses one vehicle fewer than its limit, then the one that reaches it, then one more, to
// show that the supply comes at exactly zero and only once.
TEST_F(Mission02Test, SupplyRowsForFiremenAndVehicleTypesCountDownToExactlyZero)
{
    struct Case
    {
        int32_t type;
        int32_t losses;
        const char* hint;
    };
    // defaults: type 24 twice, 7 twice, 16 once, 4 twice, 102 once
    const Case cases[] = {{24, 2, "HINT_M02_SUPPLY_04"},
                          {7, 2, "HINT_M02_SUPPLY_06"},
                          {16, 1, "HINT_M02_SUPPLY_07"},
                          {4, 2, "HINT_M02_SUPPLY_08"},
                          {102, 1, "HINT_M02_SUPPLY_09"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        mHints.clear();
        EMission02& m = Manned(Started());
        EVehicle* lost = Vehicle(u"unit", c.type, 0, 0);
        EVehicle* waiting = Vehicle(u"reserve", c.type, 0, 0);
        waiting->mStayAtStart = 1;
        waiting->Hide();
        // This stops one loss short of the limit: one call for type 24, and none for type 16,
        // whose first loss already sends the supply.
        for (int32_t k = 1; k < c.losses; ++k)
            m.OnVehicleDestroyed(lost);
        EXPECT_EQ(HintCount(c.hint), 0);
        EXPECT_EQ(waiting->GetActionCount(), 0);
        m.OnVehicleDestroyed(lost);
        EXPECT_EQ(HintCount(c.hint), 1);
        EXPECT_GT(waiting->GetActionCount(), 0);
        // This loss takes the countdown below zero, so the hint is not played a second time.
        m.OnVehicleDestroyed(lost);
        EXPECT_EQ(HintCount(c.hint), 1);
    }
    // the third injured firefighter, without a reserve waiting: the hint
    // plays all the same
    mHints.clear();
    EMission02& m = Manned(Started());
    EPerson* firefighter = Person(u"ff", 0, 0, 0, 2);
    firefighter->AssignCommand(BLString("Extinguish"), 1);
    // The Extinguish command makes the person count as a firefighter. Each report counts, even for
    // the same person, so three of them use up the countdown.
    for (int32_t k = 0; k < 3; ++k)
        m.OnPersonInjured(firefighter);
    EXPECT_EQ(HintCount("HINT_M02_SUPPLY_03"), 1);
    EXPECT_EQ(m.mFiremanCount, 1 - 3);
}

TEST_F(Mission02Test, CasualtiesPlayTheirOneTimeHintsAndCountTheContaminated)
{
    EPerson* civil = Person(u"civil", 0, 0);
    EPerson* squad = Person(u"ff", 0, 0, 0, 2);
    squad->AssignCommand(BLString("Extinguish"), 1);
    squad->AssignCommand(BLString("Cool"), 1);
    EPerson* sick = Person(u"sick", 0, 0);
    // Index 2 is the biological kind, the same number that OnContaminated receives further down.
    sick->mContaminated[2] = 1;
    EVehicle* squadCar = Vehicle(u"lf", 3, 0, 0);
    EVehicle* civilCar = Vehicle(u"car", 0, 0, 0);
    EVehicle* drivenCar = Vehicle(u"driven", 0, 0, 0);
    // The driver hint needs a car set up with a driver's name and the enclosed flag. The plain
    // civil car has neither and brings no hint.
    drivenCar->mDriverName = BLWString(u"driver");
    drivenCar->SetFlags(EVehicle::kPersonEnclosedFlag);
    EMission02& m = Manned(Started());
    const auto music = [] { return script::GetMusicLevel(); };

    // The hint's limit is six civil injuries. The test sets the counter itself, and the hook reads
    // it when a person is reported.
    m.SetCounter("Civil injuries", 5);
    m.OnPersonInjured(civil);
    EXPECT_EQ(HintCount("HINT_M02_07"), 0);
    m.SetCounter("Civil injuries", 6);
    m.OnPersonInjured(civil);
    m.OnPersonInjured(civil);
    EXPECT_EQ(HintCount("HINT_M02_07"), 1);
    EXPECT_FLOAT_EQ(music(), 0.1f);
    // The squad hint needs no number of injuries: the first report plays it and the second adds
    // nothing.
    m.OnPersonInjured(squad);
    m.OnPersonInjured(squad);
    EXPECT_EQ(HintCount("HINT_M02_00"), 1);
    EXPECT_FLOAT_EQ(music(), 0.2f);
    m.OnPersonInjured(sick);
    EXPECT_EQ(HintCount("HINT_M02_06"), 1);
    EXPECT_FLOAT_EQ(music(), 0.3f);

    // deaths: the hint at the third civil death; a contaminated death
    // lowers the total
    m.SetCounter("Civil deaths", 3);
    m.OnPersonDied(civil);
    m.OnPersonDied(civil);
    EXPECT_EQ(HintCount("HINT_M02_08"), 1);
    // Only the death of a contaminated person touches objective 1, so two ordinary civil deaths
    // leave the skip flag unset.
    EXPECT_FALSE(m.mSkipObjective1);
    // The dead person can no longer be cured, so the total falls from 4 to 3. The skip flag makes
    // objective 1 wait a step before it follows the new total.
    m.mContaminatedTotal = 4;
    m.OnPersonDied(sick);
    EXPECT_EQ(m.mContaminatedTotal, 3);
    EXPECT_TRUE(m.mSkipObjective1);

    // contamination: biological, of a person not yet flagged, counts once
    m.mSkipObjective1 = false;
    // Three reports that must not count: a person already flagged, a kind other than 2, and no
    // person at all.
    m.OnContaminated(sick, 2);
    m.OnContaminated(civil, 1);
    m.OnContaminated(nullptr, 2);
    EXPECT_EQ(m.mContaminatedTotal, 3);
    EXPECT_FALSE(m.mSkipObjective1);
    m.OnContaminated(civil, 2);
    EXPECT_EQ(m.mContaminatedTotal, 4);
    EXPECT_TRUE(m.mSkipObjective1);

    // vehicles: the first squad loss, every civil car with its driver
    m.OnVehicleDestroyed(civilCar);
    EXPECT_EQ(HintCount("HINT_M02_01"), 0);
    EXPECT_EQ(HintCount("HINT_M02_11"), 0);
    m.OnVehicleDestroyed(squadCar);
    m.OnVehicleDestroyed(squadCar);
    EXPECT_EQ(HintCount("HINT_M02_01"), 1);
    // Resetting the level before each loss separates the two effects: the driver hint plays both
    // times, but only the first loss changes the music.
    script::SetMusicLevel(0.0f);
    m.OnVehicleDestroyed(drivenCar);
    EXPECT_FLOAT_EQ(music(), 0.3f);
    script::SetMusicLevel(0.0f);
    m.OnVehicleDestroyed(drivenCar);
    EXPECT_EQ(HintCount("HINT_M02_11"), 2);
    EXPECT_FLOAT_EQ(music(), 0.0f);

    m.OnPersonEnergyLow1(civil);
    m.OnPersonEnergyLow1(squad);
    EXPECT_EQ(HintCount("HINT_M02_05"), 1);

    // a new crew's firefighter cannot cool either
    m.OnCrewMemberCreated(squad, squadCar);
    // Creating the crew member takes away Cool alone, and the other commands such as Extinguish
    // must stay.
    EXPECT_FALSE(squad->HasCommand(BLString("Cool")));
    EXPECT_TRUE(squad->HasCommand(BLString("Extinguish")));
}

// ---- Cutscenes and timers ----

TEST_F(Mission02Test, TheFirstCutsceneEndGivesTheNewUnitHintsByLanguage)
{
    for (const char* language : {"de", "en", "fr"})
    {
        SCOPED_TRACE(language);
        mHints.clear();
        mSupervisor.clear();
        s_language.SetText(language);
        // With false the first cutscene end is still to come. After a plain Started, as used at
        // the end of this test, it no longer gives the new unit hints.
        EMission02& m = Started(false);
        m.OnCutsceneEnd();
        // The second end must add nothing, so the exact lists below also prove that the hints play
        // once.
        m.OnCutsceneEnd();
        if (std::string(language) == "de")
        {
            // German gets a single message through the supervisor in place of the four separate
            // hints.
            EXPECT_TRUE(mHints.empty());
            EXPECT_EQ(mSupervisor, std::vector<std::string>{"HINT_M02_NEW_UNIT_01"});
        }
        else
        {
            EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M02_NEW_UNIT_01", "HINT_M02_NEW_UNIT_02",
                                                        "HINT_M02_NEW_UNIT_03", "HINT_M02_NEW_UNIT_04"}));
            EXPECT_TRUE(mSupervisor.empty());
        }
    }
    // both pending hints at one end, in their order, once
    EMission02& m = Started();
    mHints.clear();
    // The flags are set in reverse, 20 before 19, so the expected order comes from the mission and
    // not from the order of setting.
    m.mPendingHint20 = true;
    m.mPendingHint19 = true;
    m.OnCutsceneEnd();
    m.OnCutsceneEnd();
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M02_19", "HINT_M02_20"}));
}

TEST_F(Mission02Test, TheHintTimersPlayUnderTheirConditionsAndOtherNamesDoNothing)
{
    struct Case
    {
        const char* timer;
        // Puts the mission in the state where the hint is no longer needed, so its timer must stay
        // silent.
        void (*block)(EMission02&);
        const char* hint;
    };
    // The capitals in TIMER_HINT04 show that timer names are matched without regard to case.
    const Case cases[] = {
        {"Timer_Hint03", [](EMission02& m) { m.mEvac3Done = true; }, "HINT_M02_03"},
        {"TIMER_HINT04", [](EMission02& m) { m.mEvac1Done = true; }, "HINT_M02_04"},
        {"Timer_Hint09", [](EMission02& m) { m.mShearsFetched = true; }, "HINT_M02_09"},
        {"Timer_Hint10", [](EMission02& m) { m.mShearsFetched = true; }, "HINT_M02_10"},
        {"Timer_Hint13", [](EMission02& m) { m.mBuilding04Secured = true; }, "HINT_M02_13"},
        {"Timer_Hint14", [](EMission02& m) { m.mRoofPersonAirlifted = true; }, "HINT_M02_14"},
        {"Timer_Hint24", [](EMission02& m) { m.mHealContaminatedOrdered = true; }, "HINT_M02_24"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        EMission02& blocked = Started();
        c.block(blocked);
        mHints.clear();
        blocked.OnTimer(c.timer, 0.0f);
        EXPECT_TRUE(mHints.empty());
        // A second mission without the blocking state proves that the same timer does play its
        // hint, so the silence above is due to the condition.
        EMission02& m = Started();
        mHints.clear();
        m.OnTimer(c.timer, 0.0f);
        EXPECT_EQ(mHints, std::vector<std::string>{c.hint});
    }
    EMission02& m = Started();
    m.OnTimer("Timer_Hint09", 0.0f);
    // Hint 09 sets up hint 10 to follow 30 seconds later, and both are blocked by the same flag.
    EXPECT_FLOAT_EQ(Interval("Timer_Hint10"), 30.0f);
    m.OnTimer("Timer_Hint24", 0.0f);
    // Playing the hint sets the very flag that blocks it, so a later run of the timer stays
    // silent.
    EXPECT_TRUE(m.mHealContaminatedOrdered);

    // a name of nobody's, such as the base's own, changes nothing
    mHints.clear();
    // A state other than zero is chosen so that a reset by an unknown timer would show.
    m.mCutsceneState = 4;
    for (const char* name : {"Timer_Unknown", "Countdown", "Timer_Sparks02", ""})
        m.OnTimer(name, 1.0f);
    EXPECT_TRUE(mHints.empty());
    EXPECT_EQ(m.mCutsceneState, 4);
    EXPECT_FALSE(m.mMissionFinished);
    EXPECT_FALSE(m.GetCutsceneController().IsCutsceneRunning());
}

TEST_F(Mission02Test, AStationCutsceneBlowsTheStationAndRevealsItsPerson)
{
    EHouse* station = House(u"09_building02", 0, 0);
    EObject* blast = Object(u"09_explosion02", 0, 0);
    EPerson* hanging = Person(u"09_hangingperson02", 0, 0, 300);
    EMission02& m = Started();
    // The mission has stored the explosion object's id by the time it is started. The names
    // numbered 02 belong to index 1 of its arrays.
    EXPECT_EQ(m.mStationExplosionIds[1], blast->GetId());
    m.CanIgnite(station, nullptr);
    EXPECT_TRUE(m.mStation2CutsceneStarted);
    EXPECT_EQ(m.mCutsceneState, 3);
    EXPECT_TRUE(m.GetCutsceneController().IsCutsceneRunning());
    // Ignition can be reported again while the station burns, and the cutscene already started
    // must carry on undisturbed.
    m.CanIgnite(station, nullptr);
    EXPECT_EQ(m.mCutsceneState, 3);

    // the camera arrives
    m.OnCameraPathFinished();
    EXPECT_EQ(m.mCutsceneState, 0);
    EXPECT_FLOAT_EQ(Interval("Cutscene_Station9_02_WaitingTimer"), 3.0f);
    EXPECT_FLOAT_EQ(Interval("Cutscene_Station9_02_PersonWillBeVisibleTimer"), 3.0f);
    EXPECT_TRUE(hanging->IsHidden());
    // Both timers run for 3 seconds, so 3050 ms ends them together.
    RunTimers(3050);
    // the waiting ends the cutscene, the other timer shows the person
    EXPECT_EQ(m.mCutsceneState, 6);
    EXPECT_FALSE(hanging->IsHidden());
    // The hint is only marked here, and OnCutsceneEnd plays it once the cutscene is over.
    EXPECT_TRUE(m.mPendingHint20);
    EXPECT_TRUE(Running("Timer_HangingPerson02FallDown"));
    // a flight ending in another state does nothing
    m.OnCameraPathFinished();
    EXPECT_EQ(m.mCutsceneState, 6);
}

TEST_F(Mission02Test, TheOldHouseExplodesPushesAndDamagesAndBecomesTheBurningRuin)
{
    EHouse* house = House(u"s1_08_before", 1000, 1000);
    EHouse* ruin = House(u"s2_08_after", 1000, 1000, {u"FireObject1", u"FireObject2"});
    EObject* blasts[5];
    for (int32_t i = 0; i < 5; ++i)
        blasts[i] = Object(BLWString::Formatted(u"08_explosion0%d", i + 1).GetText(), 1000, 1000);
    EObject* oldState = Object(u"s1", 1200, 1000);
    EObject* newState = Object(u"s2", 1200, 1000);
    EObject* oldGlass = Object(u"s1_glas", 1200, 1000);
    EObject* newGlass = Object(u"s2_glas", 1200, 1000);
    EPerson* victim = Person(u"s2_08_victim01", 1100, 1000);
    EPerson* bystander = Person(u"bystander", 1100, 1100);
    EVehicle* pushed = Vehicle(u"pushed", 3, 1150, 1000);
    EVehicle* damaged = Vehicle(u"damaged", 3, 1150, 1050);
    EVehicle* far = Vehicle(u"far", 3, 5000, 5000);
    auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    area->SetName(BLWString(u"s2_08_tobarricade"));
    for (EGenericObject* unit : std::initializer_list<EGenericObject*>{bystander, pushed, damaged, far})
    {
        // Each unit gets a box reaching 50 to every side and 100 up, and is then entered in the
        // scene's grid by the test itself.
        unit->ExtendBoundingBox(kit::Vector(-50, -50, 0), kit::Vector(50, 50, 100));
        mScene->GetGrid().InsertActor(unit);
    }
    EMission02& m = Started();
    m.OnStarted();
    pushed->mPhysicsDriven = true;
    // One reading serves for all three vehicles, which are of the same type 3 and undamaged.
    const float energy = pushed->mEnergy;
    // A 60 second wait outlasts the test, so an empty action list after the blast can only mean
    // that the explosion cleared it.
    bystander->PushAction<EActionWait>(0, 60.0f);
    ASSERT_EQ(bystander->GetActionCount(), 1);

    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m.mHouseExplosionIds[i], blasts[i]->GetId());
    m.CanIgnite(house, nullptr);
    EXPECT_TRUE(m.mExplosionCutsceneStarted);
    EXPECT_EQ(m.mCutsceneState, 4);
    // The explosion happens when the camera arrives, not when the house ignites, so the damage is
    // checked only after this call.
    m.OnCameraPathFinished();
    EXPECT_EQ(m.mCutsceneState, 0);
    // pushed under physics, not damaged; the other vehicle damaged; the
    // person thrown over
    EXPECT_FLOAT_EQ(pushed->mEnergy, energy);
    EXPECT_LT(damaged->mEnergy, energy);
    EXPECT_FLOAT_EQ(far->mEnergy, energy);
    EXPECT_EQ(bystander->GetActionCount(), 0);
    EXPECT_FLOAT_EQ(Interval("Cutscene_ExplodingHouse_WaitingTimer"), 4.0f);

    // The scene goes on in two steps: the 4 second wait starts a 2 second fade, and the ruin stays
    // hidden until that fade has ended.
    RunTimers(4050);
    EXPECT_FLOAT_EQ(Interval("Cutscene_ExplodingHouse_FadeOutBarTimer"), 2.0f);
    EXPECT_TRUE(ruin->IsHidden());
    // Read just before the swap, so that the rise by one below belongs to the victim who appears
    // with the ruin.
    const int32_t extra = m.mExtraInjured;
    RunTimers(2050);
    EXPECT_TRUE(house->IsHidden());
    EXPECT_FALSE(ruin->IsHidden());
    EXPECT_TRUE(Fire(ruin, 1)->IsFireBurning());
    EXPECT_TRUE(oldState->IsHidden());
    EXPECT_FALSE(newState->IsHidden());
    EXPECT_TRUE(oldGlass->IsHidden());
    EXPECT_FALSE(newGlass->IsHidden());
    EXPECT_FALSE(victim->IsHidden());
    // The victim counts as an extra injured person, which raises the target of objective 2 without
    // an injury being reported.
    EXPECT_EQ(m.mExtraInjured, extra + 1);
    ASSERT_NE(area->GetTerrainType(), nullptr);
    EXPECT_EQ(area->GetTerrainType()->mName, BLString("Barricade"));
    EXPECT_EQ(m.mCutsceneState, 8);
    EXPECT_TRUE(m.mPendingHint19);
}

TEST_F(Mission02Test, WithoutTheOldHouseTheExplosionStillEndsItsStep)
{
    EVehicle* near = Vehicle(u"near", 3, 0, 0);
    near->ExtendBoundingBox(kit::Vector(-50, -50, 0), kit::Vector(50, 50, 100));
    mScene->GetGrid().InsertActor(near);
    EMission02& m = Started();
    const float energy = near->mEnergy;
    // Called directly, as there is no house here whose ignition could start it.
    m.StartExplosionCutscene();
    EXPECT_EQ(m.mCutsceneState, 4);
    m.OnCameraPathFinished();
    // Without the house nothing is damaged, but the state is still reset and the waiting timer
    // started, so the cutscene can move on instead of standing still.
    EXPECT_EQ(m.mCutsceneState, 0);
    EXPECT_FLOAT_EQ(near->mEnergy, energy);
    EXPECT_TRUE(Running("Cutscene_ExplodingHouse_WaitingTimer"));
}

} // namespace mission02test
