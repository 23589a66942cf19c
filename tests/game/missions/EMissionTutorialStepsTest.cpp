// The tutorial's steps on the small training ground: the hint repetition,
// the timers that lead from step to step, the fire and the accident
// exercises through the actions and the hooks they call, and the command
// filters.

#include "EMissionTutorialFixture.h"
#include "game/actions/EActionCool.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/CommandBarHooks.h"

namespace tutorialtest
{

// The jaws of life among the equipment kinds.
constexpr int32_t kShears = 2;

class TutorialStepsTest : public TutorialTest
{
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const char* name : {"Extinguish", "GetShears", "MoveTo", "EnterCar", "EnterHouse", "EmptyCar",
                                 "FlyTo", "FlyToLanding", "LightOn", "LightOff", "LeadAway"})
        {
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(TextOf(textId)); });
        GetTutorialHooks().isSupervisorBusy = [this] { return mSupervisorBusy; };
        MakeGround();
        mFireCrew = {Passenger(u"Fire_Crew_A", mFireCar), Passenger(u"Fire_Crew_B", mFireCar)};
        mDepartmentCrew = {Passenger(u"Department_A", mStreetEngine),
                           Passenger(u"Department_B", mStreetEngine)};
        for (EPerson* person : {mFireCrew[0], mFireCrew[1], mDepartmentCrew[0], mDepartmentCrew[1]})
            MakeFirefighter(*person);
        mStreetHeli->SetNumSeats(3, true);
        mDoctor = Passenger(u"Heli_Doctor", mStreetHeli);
        mDoctor->mRole->mCanHeal = 1;
        mParamedic = Passenger(u"Heli_Paramedic", mStreetHeli);
        mParamedic->mRole->mIsParamedic = 1;
    }
    void TearDown() override
    {
        EMission::SetHintDisplay(nullptr);
        GetCommandBarHooks() = CommandBarHooks();
        TutorialTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }
    static void MakeFirefighter(EPerson& person)
    {
        person.AssignCommand(BLString("Extinguish"), 1);
        person.AssignCommand(BLString("GetShears"), 1);
    }
    // The mission the test started: its own, or the running game's.
    EMissionTutorial* Mission() const
    {
        if (mMission != nullptr)
            return mMission.get();
        QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr ? dynamic_cast<EMissionTutorial*>(game->GetMission()) : nullptr;
    }
    // The hose fetched out of the fire engine, to the fetch's end.
    void FetchHose(EPerson& person)
    {
        const EAction* fetch = person.PushAction<EActionGetEquipment>(
            0, static_cast<EGenericObject*>(mFireCar), firefight::kEquipmentHose);
        ASSERT_NE(fetch, nullptr);
        ASSERT_TRUE(RunToEnd(person, fetch));
        EXPECT_EQ(person.GetEquipment(), firefight::kEquipmentHose);
    }
    // The unit sets about an action: the next step of its list tells the
    // mission that the action starts.
    template <typename Action, typename... Args>
    void SetAbout(EPerson& person, Args... args)
    {
        const EAction* action = person.PushAction<Action>(0, args...);
        ASSERT_NE(action, nullptr);
        person.GetActionList().Update();
    }
    // The steps' hooks as the actions call them.
    int32_t Finished(const char* className, EGenericObject* owner, EActor* target)
    {
        return Mission()->OnActionFinished(className, Info(owner, target));
    }
    static EActionInfo Info(EGenericObject* owner, EActor* target)
    {
        EActionInfo info;
        info.mOwner = owner;
        info.SetObjectId(0, target != nullptr ? target->GetId() : -1);
        return info;
    }
    bool Done(const char* objective) const
    {
        return Mission()->GetObjectives().Find(BLString(objective)) != nullptr &&
               Mission()->GetObjectives().IsSet(BLString(objective));
    }
    bool Listed(const char* objective) const
    {
        return Mission()->GetObjectives().Find(BLString(objective)) != nullptr;
    }
    bool Running(const char* timer) const { return Mission()->GetTimers().IsRunning(BLString(timer)); }
    // The timers' clock moved on in 100 ms steps; the hints of that time.
    std::vector<std::string> Run(float seconds)
    {
        mHints.clear();
        for (int32_t ms = 0; ms < static_cast<int32_t>(seconds * 1000.0f + 0.5f); ms += 100)
            Mission()->GetTimers().Update(100);
        return mHints;
    }
    int32_t Count(const std::string& hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }

    bool mOwnsCommands = false;
    bool mSupervisorBusy = false;
    std::vector<std::string> mHints;
    std::vector<EPerson*> mFireCrew;
    std::vector<EPerson*> mDepartmentCrew;
    EPerson* mDoctor = nullptr;
    EPerson* mParamedic = nullptr;
};

TEST_F(TutorialStepsTest, AHintRepeatsEveryTwentyOneSecondsWhileItsObjectiveIsOpen)
{
    EMissionTutorial& mission = TutorialTest::Started();
    mission.GetObjectives().Create(BLString("TUT_OBJECTIVE_05"));
    mission.StartHintRepetition("Timer_RepeatHint09");
    const std::string hint = "SUPERV_TUTORIAL_09";
    // 1 s, then 21 s of quiet
    EXPECT_EQ(Run(21.9f), std::vector<std::string>{});
    EXPECT_EQ(Run(0.2f), std::vector<std::string>{hint});
    EXPECT_EQ(Run(20.8f), std::vector<std::string>{});
    EXPECT_EQ(Run(0.2f), std::vector<std::string>{hint});
    // an expiry that finds the supervisor busy is skipped, not put off
    mSupervisorBusy = true;
    EXPECT_EQ(Run(21.0f), std::vector<std::string>{});
    mSupervisorBusy = false;
    EXPECT_EQ(Run(21.0f), std::vector<std::string>{hint});
    // once done the next expiry stops the timer; the entry stays
    mission.GetObjectives().Set(BLString("TUT_OBJECTIVE_05"), true);
    EXPECT_EQ(Run(21.0f), std::vector<std::string>{});
    EXPECT_FALSE(Running("Timer_RepeatHint09"));
    EXPECT_NE(mission.GetTimers().Find(BLString("Timer_RepeatHint09")), nullptr);
    EXPECT_EQ(Run(60.0f), std::vector<std::string>{});
}

TEST_F(TutorialStepsTest, ARepetitionEndsByItsObjectiveOrPlaysItsHint)
{
    struct Case
    {
        const char* timer;
        const char* openObjective; // null: none listed
        bool extinguishSeen;
        const char* hint; // null: stopped
    };
    const Case cases[] = {
        {"Timer_RepeatHint04", "TUT_OBJECTIVE_02", false, "SUPERV_TUTORIAL_04"},
        {"timer_repeathint27", "TUT_OBJECTIVE_24", false, "SUPERV_TUTORIAL_27"}, // names ignore case
        {"Timer_RepeatHint13", "TUT_OBJECTIVE_09", false, "SUPERV_TUTORIAL_13B"},
        {"Timer_RepeatHint13", "TUT_OBJECTIVE_09", true, nullptr},  // the first extinguishing ends it
        {"Timer_RepeatHint23", nullptr, false, nullptr},            // a missing objective counts as done
        {"Timer_RepeatHint23", "TUT_OBJECTIVE_18", false, nullptr}, // another objective is not its own
    };
    for (const Case& c : cases)
    {
        EMissionTutorial& mission = TutorialTest::Started();
        if (c.openObjective != nullptr)
            mission.GetObjectives().Create(BLString(c.openObjective));
        mission.mExtinguishSeen = c.extinguishSeen;
        mission.GetTimers().AddOrReplace(BLString(c.timer), 0, 21.0f);
        mission.GetTimers().MarkDone(BLString(c.timer));
        mHints.clear();
        mission.OnTimer(c.timer, 21.0f);
        SCOPED_TRACE(std::string(c.timer) + (c.extinguishSeen ? " seen" : ""));
        EXPECT_EQ(mHints, c.hint != nullptr ? std::vector<std::string>{c.hint} : std::vector<std::string>{});
        EXPECT_EQ(Running(c.timer), c.hint != nullptr);
    }
}

TEST_F(TutorialStepsTest, TheWelcomeLeadsIntoTheCameraTraining)
{
    EMissionTutorial& mission = TutorialTest::Started();
    mission.OnTimer("Timer_HBB", 7.0f);
    EXPECT_TRUE(Running("Timer_ECI"));
    EXPECT_FALSE(Listed("TUT_OBJECTIVE_01"));
    Run(2.0f);
    // the camera training: the windows slide open, objective 01, hint 03
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_01"));
    EXPECT_EQ(mHints, std::vector<std::string>{"SUPERV_TUTORIAL_03"});
    EXPECT_NE(std::find(mSlides.begin(), mSlides.end(), std::pair{HudDialog::Navigator, 4.0f}),
              mSlides.end());
    EXPECT_NE(std::find(mSlides.begin(), mSlides.end(), std::pair{HudDialog::Objectives, 1.0f}),
              mSlides.end());
    EMissionTutorial::SwitchCameraControlsOff();
    // "Timer_O02" after the default 20 s: scrolling comes on
    EXPECT_EQ(Run(19.8f), std::vector<std::string>{});
    EXPECT_EQ(Run(0.3f), std::vector<std::string>{"SUPERV_TUTORIAL_04"});
    EXPECT_TRUE(Done("TUT_OBJECTIVE_01"));
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_02"));
    EXPECT_TRUE(::CameraMoveEnabled && ::CameraEntryEnabled);
    EXPECT_FALSE(::CameraRotateEnabled || ::CameraZoomEnabled);

    // the camera moves 11 units: objective 02 done and "Timer_O03" runs
    mission.mIntroStarted = true;
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    const kit::Vector at = camera->GetPosition();
    camera->SetPosition(kit::Vector(at.x + 5.0f, at.y, at.z));
    mission.Tick();
    EXPECT_FALSE(Done("TUT_OBJECTIVE_02"));
    camera->SetPosition(kit::Vector(at.x, at.y - 11.0f, at.z));
    mission.Tick();
    EXPECT_TRUE(Done("TUT_OBJECTIVE_02"));
    EXPECT_FALSE(mission.mWatchCameraMove);
    EXPECT_TRUE(Running("Timer_O03"));
    // its expiry flies the camera back in a cutscene: stage 2
    mission.OnTimer("Timer_O03", 7.0f);
    EXPECT_EQ(mission.GetCameraStage(), 2);
    EXPECT_TRUE(mission.OnCameraPathFinished());
    EXPECT_TRUE(::CameraRotateEnabled);
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraEntryEnabled);
    EXPECT_TRUE(Running("Timer_RepeatHint05"));
    // the zoom objective switches rotation off and zoom on
    mission.OnTimer("Timer_O04", 7.0f);
    EXPECT_TRUE(::CameraZoomEnabled);
    EXPECT_FALSE(::CameraRotateEnabled);
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_04"));
}

TEST_F(TutorialStepsTest, TheFireExerciseRunsOnItsCrewsActions)
{
    EMissionTutorial& mission = StartedInGame();
    EMissionTutorial::SwitchCameraControlsOff();
    // the fire engine arrives
    EXPECT_EQ(mission.OnPathEndReached(MapPath(u"Fire_Car_Path"), mFireCar), 0);
    EXPECT_TRUE(mFireCar->mSelectable);
    EXPECT_TRUE(mission.mFireCarArrived);
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_05"));
    EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled && ::CameraEntryEnabled);
    EXPECT_TRUE(mission.CanSelect(mFireCar));
    EXPECT_TRUE(Done("TUT_OBJECTIVE_05"));
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_06"));

    // the crew leaves, each to the end of his own leaving: locked,
    // fireproof and kept; the engine once empty
    for (EPerson* person : mFireCrew)
    {
        const EAction* leave = person->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(mFireCar));
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(RunToEnd(*person, leave));
        EXPECT_FALSE(person->IsInVehicle());
        EXPECT_FALSE(person->mSelectable);
        EXPECT_FALSE(person->HasCommand(BLString("MoveTo")));
        EXPECT_FLOAT_EQ(person->mResistance[kDamageFire], 999999.0f);
    }
    EXPECT_EQ(mission.mFireCarCrew.size(), 2u);
    EXPECT_TRUE(mission.mFireCarEmptied);
    EXPECT_FALSE(mFireCar->mSelectable);
    EXPECT_TRUE(Running("FFLC"));
    mission.OnTimer("FFLC", 1.0f);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_06"));
    EXPECT_TRUE(mBurning->HasFlags(128));
    EXPECT_TRUE(mFireCrew[0]->mSelectable && mFireCrew[0]->HasTutorialHighlight());
    EXPECT_FALSE(mFireCrew[1]->mSelectable);

    // the first hose: available once a firefighter is chosen
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[0]));
    mission.CanSelect(mFireCrew[0]);
    EXPECT_FALSE(mFireCrew[0]->HasTutorialHighlight());
    EXPECT_TRUE(Done("TUT_OBJECTIVE_07"));
    EXPECT_TRUE(mission.IsCommandAvailable(BLString("getfirehose"), mFireCrew[0]));
    ASSERT_NO_FATAL_FAILURE(FetchHose(*mFireCrew[0]));
    EXPECT_TRUE(Done("TUT_OBJECTIVE_08"));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[0]));

    // extinguishing: the unit is locked, the house refused to others after
    EXPECT_TRUE(mission.CanIssueCommand(BLString("Extinguish"), mFireCrew[0], mBurning));
    ASSERT_NO_FATAL_FAILURE(
        SetAbout<EActionExtinguish>(*mFireCrew[0], static_cast<EGenericObject*>(mBurning), 1.0f));
    EXPECT_FALSE(mFireCrew[0]->mSelectable || mFireCrew[0]->mCommandable);
    EXPECT_FALSE(mission.CanIssueCommand(BLString("Extinguish"), mFireCrew[1], mBurning));
    EXPECT_TRUE(Running("GTNTAFHBTETBH"));
    Run(5.1f);
    // the second crew member, without a hose, is offered with the hose
    EXPECT_TRUE(mFireCrew[1]->mSelectable && mFireCrew[1]->HasTutorialHighlight());
    EXPECT_TRUE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[1]));
    ASSERT_NO_FATAL_FAILURE(FetchHose(*mFireCrew[1]));
    EXPECT_TRUE(Done("TUT_OBJECTIVE_10"));
    for (const char* removed : {"TUT_OBJECTIVE_05", "TUT_OBJECTIVE_07", "TUT_OBJECTIVE_09"})
        EXPECT_FALSE(Listed(removed)) << removed;
    EXPECT_TRUE(mCoolable->HasFlags(128));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[1]));

    // cooling the neighbour: both houses let go on their timers
    EXPECT_FALSE(mission.CanIssueCommand(BLString("Cool"), mFireCrew[1], mBurning));
    EXPECT_TRUE(mission.CanIssueCommand(BLString("Cool"), mFireCrew[1], mCoolable));
    ASSERT_NO_FATAL_FAILURE(SetAbout<EActionCool>(*mFireCrew[1], static_cast<EGenericObject*>(mCoolable)));
    EXPECT_FALSE(mFireCrew[1]->mSelectable);
    Run(4.1f);
    EXPECT_TRUE(mission.IsAutoExtinguishing());
    EXPECT_FALSE(mBurning->HasFlags(128));
    Run(6.0f);
    EXPECT_FALSE(mCoolable->HasFlags(128));
    EXPECT_TRUE(Done("TUT_OBJECTIVE_11"));
    EXPECT_TRUE(Running("Timer_CS03"));
}

// The accident exercise's two reaches, at the hooks the ends of the flight
// and of the set-down call: the street helicopter has landed when its flight
// ends within 300 of the landing marker, measured in space; the dummy is set
// down when its bearer stands within 150 of the street marker, measured on the
// ground. Between them the crew's leaving, the shears and the cut are the
// units' own actions. The whole exercise, the treatment and the flight off
// included, is played by orders on the sample training ground
// (TutorialPlayTest).
TEST_F(TutorialStepsTest, TheFlightAndSetDownHooksCountOnlyWithinReachOfTheirMarkers)
{
    EMissionTutorial& mission = StartedInGame();
    // the street helicopter arrives and is chosen
    Finished("EActionFlyTo", mStreetHeli, nullptr);
    ASSERT_TRUE(mStreetHeli->mSelectable);
    mission.CanSelect(mStreetHeli);
    ASSERT_TRUE(Done("TUT_OBJECTIVE_12"));
    struct Flight
    {
        const char* what;
        kit::Vector offset;
        bool landed;
    };
    const Flight flights[] = {
        {"301 off on the ground", kit::Vector(301.0f, 0.0f, 0.0f), false},
        {"250 off and 250 up", kit::Vector(250.0f, 0.0f, 250.0f), false},
        {"212 off in x and y", kit::Vector(212.0f, 212.0f, 0.0f), true},
    };
    const kit::Vector landing = mLanding->GetCenter();
    for (const Flight& flight : flights)
    {
        mStreetHeli->SetPosition(landing + flight.offset);
        Finished("EActionFlyTo", mStreetHeli, nullptr);
        EXPECT_EQ(mission.mStreetHeliLanded, flight.landed) << flight.what;
        EXPECT_EQ(Done("TUT_OBJECTIVE_13"), flight.landed) << flight.what;
        EXPECT_EQ(mStreetHeli->HasCommand(BLString("EmptyCar")), flight.landed) << flight.what;
        EXPECT_EQ(mission.mLandingMarkerPulse, !flight.landed) << flight.what;
    }

    // the crew gets out, each to the end of his own leaving; the shears are
    // offered and fetched
    mission.mFireDepartmentCrew = {mDepartmentCrew[0]->GetId(), mDepartmentCrew[1]->GetId()};
    for (EPerson* person : {mDoctor, mParamedic})
    {
        const EAction* leave =
            person->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(mStreetHeli));
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(RunToEnd(*person, leave));
    }
    ASSERT_TRUE(Done("TUT_OBJECTIVE_14"));
    EPerson* cutter = mDepartmentCrew[0];
    EPerson* bearer = mDepartmentCrew[1];
    const EAction* shears =
        cutter->PushAction<EActionGetEquipment>(0, static_cast<EGenericObject*>(mStreetEngine), kShears);
    ASSERT_NE(shears, nullptr);
    ASSERT_TRUE(RunToEnd(*cutter, shears));
    ASSERT_TRUE(Done("TUT_OBJECTIVE_15"));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetShears"), bearer));

    // the car cut open: only the shears' cut opens it; the dummy and the
    // member without shears are offered
    const auto useOnCar = [this](EPerson& person)
    {
        const EAction* use =
            person.PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(mStreetCar), 0, 1.0f);
        return use != nullptr && RunToEnd(person, use);
    };
    ASSERT_TRUE(useOnCar(*bearer));
    EXPECT_FALSE(mission.mCarOpened) << "another equipment kind";
    ASSERT_TRUE(useOnCar(*cutter));
    ASSERT_TRUE(mission.mCarOpened);
    EXPECT_FLOAT_EQ(mDummy->mEnergy, 2.0f * mDummy->mMaxEnergy);
    EXPECT_TRUE(mDummy->mSelectable);
    EXPECT_FALSE(cutter->mSelectable);
    EXPECT_TRUE(bearer->mSelectable && bearer->HasTutorialHighlight());

    // the lift's end gives the bearer his move order back
    bearer->RemoveCommand(BLString("MoveTo"));
    Finished("EActionLiftPerson", bearer, mDummy);
    ASSERT_TRUE(mission.mDummyLifted);
    EXPECT_TRUE(mission.mStreetMarkerPulse);
    EXPECT_TRUE(bearer->HasCommand(BLString("MoveTo")));
    struct SetDown
    {
        const char* what;
        kit::Vector offset;
        bool counted;
    };
    const SetDown setDowns[] = {
        {"151 off on the ground", kit::Vector(151.0f, 0.0f, 500.0f), false},
        {"149 off on the ground, 500 up", kit::Vector(149.0f, 0.0f, 500.0f), true},
    };
    const kit::Vector street = mStreetMarker->GetCenter();
    for (const SetDown& setDown : setDowns)
    {
        bearer->SetPosition(street + setDown.offset);
        Finished("EActionUnloadPerson", bearer, mDummy);
        EXPECT_EQ(mission.mDummyUnloaded, setDown.counted) << setDown.what;
        EXPECT_EQ(Done("TUT_OBJECTIVE_19"), setDown.counted) << setDown.what;
        EXPECT_EQ(mission.GetNamedId(EMissionTutorial::kStreetMarker) == 0, setDown.counted) << setDown.what;
    }
}

TEST_F(TutorialStepsTest, CommandFilters)
{
    QOR::Game* game = StartGame(0);
    EMissionTutorial& mission = TutorialTest::Started();
    EPerson* person = mFireCrew[0];
    // IsCommandAvailable
    struct Available
    {
        const char* command;
        EGenericObject* unit;
        bool expected;
    };
    const Available available[] = {
        {"MoveTo", nullptr, false},         {"GetGloves", mFireCar, true}, {"GetGloves", person, false},
        {"getextinguisher", person, false}, {"GetJumppad", person, false}, {"GetChainsaw", person, false},
        {"GetFirehose", person, false},     {"GetShears", person, false},  {"MoveTo", person, true},
    };
    for (const Available& c : available)
        EXPECT_EQ(mission.IsCommandAvailable(BLString(c.command), c.unit), c.expected) << c.command;

    // Extinguish and FlyToLanding
    EVirtualObject* landing = Add(new EVirtualObject(), u"player_heli_landing", 6000, 6000);
    CommandBarHooks& bar = GetCommandBarHooks();
    kit::Vector clicked(0.0f, 0.0f, 0.0f);
    bar.clickedPosition = [&clicked] { return clicked; };
    person->mSelectable = true;
    EVehicle* otherHeli = mHelis[0];
    struct Issue
    {
        const char* what;
        const char* command;
        EGenericObject* unit;
        EGenericObject* target;
        kit::Vector click;
        bool expected;
    };
    const kit::Vector inside(6100.0f, 6100.0f, 0.0f);
    const kit::Vector outside(6500.0f, 6100.0f, 0.0f);
    const Issue before[] = {
        {"extinguish the burning house", "Extinguish", person, mBurning, inside, true},
        {"a selectable unit at another object", "Extinguish", person, mCoolable, inside, false},
        {"a scripted unit at another object", "Extinguish", mDiver, mCoolable, inside, true},
        {"cool without a target", "Cool", person, nullptr, inside, false},
        {"landing area without a polygon", "FlyToLanding", mStreetHeli, nullptr, inside, false},
    };
    for (const Issue& c : before)
    {
        clicked = c.click;
        EXPECT_EQ(mission.CanIssueCommand(BLString(c.command), c.unit, c.target), c.expected) << c.what;
    }
    EPolygon outline;
    Outline(outline, {{6000.0f, 6000.0f}, {6300.0f, 6000.0f}, {6300.0f, 6300.0f}, {6000.0f, 6300.0f}});
    landing->SetOutline(outline);
    mission.mExtinguishStarted = true;
    const Issue after[] = {
        {"another vehicle", "FlyToLanding", otherHeli, nullptr, inside, false},
        {"inside the landing polygon", "flytolanding", mStreetHeli, nullptr, inside, true},
        {"outside the landing polygon", "FlyToLanding", mStreetHeli, nullptr, outside, false},
        {"the burning house after the first extinguishing", "Extinguish", person, mBurning, inside, false},
        {"a scripted unit after the first extinguishing", "Extinguish", mDiver, mCoolable, inside, false},
        {"lift by a vehicle", "Lift", mFireCar, mDummy, inside, true},
        {"lift by a firefighter without gloves", "Lift", person, mDummy, inside, false},
        {"lift by a civilian", "Lift", mDiver, mDummy, inside, true},
    };
    for (const Issue& c : after)
    {
        clicked = c.click;
        EXPECT_EQ(mission.CanIssueCommand(BLString(c.command), c.unit, c.target), c.expected) << c.what;
    }
    // without a landing area the street helicopter lands anywhere
    mScene->RemoveActor(landing);
    clicked = outside;
    EXPECT_TRUE(mission.CanIssueCommand(BLString("FlyToLanding"), mStreetHeli, nullptr));
    (void)game;
}

TEST_F(TutorialStepsTest, IgnitingTheHouseLightsItsLastUnburntFireWithFuel)
{
    // a fire asks the running mission whether it may burn
    QOR::Game* game = StartGame(0);
    auto* mission = new EMissionTutorial();
    game->SetMission(mission);
    mission->Start();
    // unburnt with fuel, unburnt with fuel, unburnt without fuel, burning
    std::vector<EFireObject*> fires;
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        ASSERT_NE(fire, nullptr);
        fire->SetFireBurning(i == 3);
        fire->SetFuel(i == 2 ? 0.0f : 1.0f);
        mBurning->mFireObjects.push_back(fire);
        fires.push_back(fire);
    }
    mBurning->ClearFlags(128);
    EMissionTutorial::IgniteHouse(mBurning);
    EXPECT_TRUE(fires[1]->IsFireBurning());
    EXPECT_FALSE(fires[0]->IsFireBurning());
    EXPECT_FALSE(fires[2]->IsFireBurning());
    EXPECT_TRUE(mBurning->HasFlags(128));
    // a house without fire objects is only marked
    mCoolable->ClearFlags(128);
    EMissionTutorial::IgniteHouse(mCoolable);
    EXPECT_TRUE(mCoolable->HasFlags(128));
    EMissionTutorial::IgniteHouse(nullptr);
}

TEST_F(TutorialStepsTest, TwoCrewVehiclesGetTheirTwoUnits)
{
    EMissionTutorial& mission = TutorialTest::Started();
    const auto crewOf = [&](EVehicle* vehicle, std::vector<BLWString> crew)
    {
        mission.OnVehicleCrew(vehicle, crew);
        std::vector<std::string> names;
        for (const BLWString& name : crew)
            names.push_back(TextOf(name));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(crewOf(mFireCar, {BLWString(u"A"), BLWString(u"B"), BLWString(u"C")}),
              (Names{"FIREFIGHTERMASK", "FIREFIGHTERMASK"}));
    EXPECT_EQ(crewOf(mFireCar, {}), (Names{"FIREFIGHTERMASK", "FIREFIGHTERMASK"}));
    EXPECT_EQ(crewOf(mStreetEngine, {BLWString(u"A")}), (Names{"FIREFIGHTER", "FIREFIGHTER"}));
    EXPECT_EQ(crewOf(mStreetCar, {BLWString(u"A")}), (Names{"A"}));
}

} // namespace tutorialtest
