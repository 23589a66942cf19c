// Campaign mission 1 on a small crossroads made in the test: the actors it
// finds by name, its parameter file, the objective and hint flow driven
// through the hooks the action lists and commands call, the three
// cutscenes, the fading storm, the panic, the win and loss rules and the
// save record.

#include "game/missions/EMission01.h"
#include "../map/AreaTestFixture.h"
#include "../objects/KindTestFixture.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/TutorialHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mission01test
{

using missiontest::StepTime;

using missiontest::Text;

// Drives a campaign mission through the hooks the game would call, on a small map built in code,
// and compares its phase, hints, objectives and result after each step. A test calls
// MakeCrossroads, may write a parameter file, and then calls Started, because the mission looks up
// its actors by name at its start. Stage helpers such as RunIntroduction, PutFireOut and
// RunCrossing carry the story forward in that order. Hooks installed in SetUp record what the
// mission asks of the interface in mLog and mHints, which Has and Hinted search, while mTime is
// the clock stepped by the frame helpers.
class Mission01Test : public AreaTest
{
protected:
    // Puts in place what a mission may reach for when it starts: time source, commands, hooks and
    // singletons. The mission itself is left to Started, so a test can still change the map or the
    // parameter file beforehand.
    void SetUp() override
    {
        AreaTest::SetUp();
        SetCoreTimeSource(&mTime);
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        // Remembers whether the command manager is created here. TearDown destroys it just in that
        // case, so a manager made elsewhere stays with its owner.
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        // MakeCrossroads assigns these commands by name, so they have to be registered first. The
        // Find check keeps a manager that already existed from getting the same name twice.
        for (const char* name : {"Extinguish", "GetShears", "Heal", "LeadAway", "Cool"})
        {
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        // The lambdas from here on capture this fixture, so they are usable until TearDown puts
        // default structs in their place.
        TutorialHooks& tutorial = GetTutorialHooks();
        tutorial.highlightCommand = [this](const BLString& command)
        { mLog.push_back(std::string("highlight ") + command.GetText()); };
        tutorial.clearCommandHighlight = [this] { mLog.push_back("clear highlight"); };
        MissionHooks& hooks = GetMissionHooks();
        hooks.showAchievement = [this](int32_t number)
        { mLog.push_back("achievement " + std::to_string(number)); };
        // Answers from the fixture's own flag, so a test decides how long the achievement window
        // counts as open.
        hooks.isAchievementShowing = [this] { return mAchievementShowing; };
        GetSessionHooks().showCursor = [this](bool visible)
        { mLog.push_back(visible ? "cursor on" : "cursor off"); };
        GetInterfaceHooks().slideOpen = [this](HudDialog dialog, float)
        { mLog.push_back("open " + std::to_string(static_cast<int32_t>(dialog))); };
        // Keeps the text id and drops the second string, so Hinted compares ids and not the
        // wording a player would read.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        // The level is reached through free functions and the mission changes it, for example to
        // 0.4 on a win. The value found here is put back in TearDown so that it does not leak into
        // the next test.
        mMusicLevel = script::GetMusicLevel();
    }
    void TearDown() override
    {
        // The mission goes first. The game deletes it here, while the singletons, the hooks and
        // the time source still exist for anything its destructor may touch.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission = nullptr;
        script::SetMusicLevel(mMusicLevel);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        // The old lambdas hold this fixture's address. Left in the global structs they would point
        // at a dead object as soon as the next test begins.
        GetTutorialHooks() = TutorialHooks();
        GetMissionHooks() = MissionHooks();
        GetSessionHooks() = SessionHooks();
        GetInterfaceHooks() = InterfaceHooks();
        SetCoreTimeSource(nullptr);
        AreaTest::TearDown();
        // Comes after the base class teardown, so the commands, which belong to the manager, stay
        // valid while the rest is taken down.
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    // ---- The crossroads
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // The box starts at x, y and is 40 wide, 40 deep and 100 high: an actor added at 1000,
        // 1000 reaches to 1040, 1040.
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        // Puts the position in the middle of the box's floor, so 1000, 1000 gives 1020, 1020, 0.
        // The compile-time test drops the call for a type not derived from EGenericObject, which
        // lets Add serve such actors too.
        if constexpr (std::is_base_of_v<EGenericObject, T>)
            actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    // A seat count of 0 leaves the number a new vehicle has. A vehicle meant for Squad needs a
    // positive count, since its crew member must find a free seat.
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y, int32_t seats = 0)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        if (seats > 0)
            vehicle->SetNumSeats(seats, true);
        vehicle->SetNumTransportPlaces(2, true);
        return vehicle;
    }
    // Role 1 is what the civilians of this map use, and Squad passes 2 for the crew. The role is
    // set before the person is returned because MakeCrossroads goes on to write through GetRole().
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = 1)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    // Writes state and life directly and plays no accident. The start test expects the two persons
    // prepared this way, and nobody else, in the mission's list of injured.
    static void Injure(EPerson* person, float life)
    {
        person->mLifeState = kPersonInjured;
        person->mLife = life;
    }
    // Creates the person at the vehicle's position and seats him at once, so the crew begins the
    // test inside. A refused passenger is reported as a failure here, yet the person is still
    // returned.
    EPerson* Squad(const char16_t* name, EVehicle* vehicle)
    {
        EPerson* person = Person(name, vehicle->GetPosition().x, vehicle->GetPosition().y, 2);
        EXPECT_TRUE(vehicle->AddPassenger(person));
        return person;
    }
    EPath* MapPath(const char16_t* name)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        path->GetCentreLine().SetRecordUndo(false);
        // Spreads paths along x by the number of actors in the scene, modulo ten: with 23 actors x
        // is 500 + 300 * 3 = 1400. The values run from 500 to 3200 and then repeat.
        const float x = 500.0f + 300.0f * static_cast<float>(mScene->GetActors().GetCount() % 10);
        for (const kit::Vector& point :
             {kit::Vector(x, 5000.0f, 0.0f), kit::Vector(x + 300.0f, 5600.0f, 0.0f)})
            path->GetCentreLine().AddPoint(point, false);
        // the lanes a walker follows
        path->SetWidth(path->GetCentreLine().GetPoint(1), 100.0f);
        return path;
    }
    EVirtualObject* Area(const char16_t* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        EPolygon outline;
        // A square of 200 with x, y as its lower corner, so the area added at 2500, 2500 reaches
        // to 2700, 2700.
        Square(outline, x, y, x + 200.0f, y + 200.0f);
        area->SetOutline(outline);
        return area;
    }

    // Builds the cast under the names the mission searches for, and so has to run before Started.
    // With withVictim false mVictim stays null, which rules out CarryVictimOff for that test.
    void MakeCrossroads(bool withVictim = true)
    {
        mBurning = Vehicle(u"c1_burning", 0, 1000, 1000);
        mEnter = Vehicle(u"tv_car_enter", 0, 1400, 1000);
        mSmash = Vehicle(u"TV_Car_Smash", 0, 1600, 1000);
        mSlice = Vehicle(u"tv_car_slice", 0, 1800, 1000);
        mSmallAmbulance = Vehicle(u"RKLAmbulanceSmall", 24, 3000, 1000, 2);
        mAmbulance = Vehicle(u"RKLAmbulance", 24, 3200, 1000, 2);
        mEngine = Vehicle(u"RKLFiredepartment", 200, 3400, 1000, 2);
        mDoctor = Squad(u"doctor", mSmallAmbulance);
        mDoctor->AssignCommand(BLString("Heal"), 1);
        mDoctor->GetRole()->mCanHeal = 1;
        mParamedic = Squad(u"paramedics", mAmbulance);
        mParamedic->GetRole()->mIsParamedic = 1;
        mFirefighter = Squad(u"firefighter", mEngine);
        // LeadAway and Cool are handed out here so that the crew test can watch
        // OnCrewMemberCreated take them away again.
        for (const char* command : {"Extinguish", "GetShears", "LeadAway", "Cool"})
            mFirefighter->AssignCommand(BLString(command), 1);
        if (withVictim)
        {
            mVictim = Person(u"o1", 1100, 1100);
            Injure(mVictim, 500.0f);
        }
        mInjured = Person(u"injured", 1200, 1100);
        Injure(mInjured, 800.0f);
        mReporter = Person(u"tv_guy", 1300, 1300);
        mPanicA = Person(u"panic_a", 1500, 1500);
        mPanicB = Person(u"PANIC2", 1550, 1500);
        // No pointer is kept, because this person matters by absence: his name contains "panic"
        // but starts with another letter, and he must not appear in mPanicPersons.
        Person(u"apanic", 1600, 1500);
        mReporterPath = MapPath(u"tv_guy");
        // PANIC2 gets no path of his name. The panic test needs this difference to show one person
        // fleeing and the other staying.
        MapPath(u"panic_a");
        mSoundPoint = Area(u"cutscene_cross_sound1", 2000, 2000);
        Area(u"squadblocker", 2500, 2500);
        // The nine marks share one position and direction. What counts for the tests is that each
        // name can be found, since a missing one leaves the cutscene without its camera flight.
        for (const char* marker :
             {"cutscene_cross_1", "cutscene_cross_2", "cutscene_cross_3", "cutscene_cross_4",
              "cutscene_cross_5", "cutscene_cross_6", "cutscene_explosion", "cutscene0", "cutscene1"})
            mScene->AddCameraLocation(BLString(marker), kit::Vector(1000.0f, 1000.0f, 2000.0f),
                                      kit::Vector(45.0f, 30.0f, 0.0f));
        // Three different intensities, so a fade that took its start value from the wrong effect
        // would show up in the start test.
        mScene->GetRain().SetIntensity(0.8f);
        mScene->GetStorm().SetIntensity(0.25f);
        mScene->GetFlash().SetIntensity(0.4f);
    }

    // SetMission passes ownership to the game, which makes mMission a borrowed pointer. A test
    // that drops or replaces the mission must reset mMission itself, and a reference returned from
    // here dies with the mission.
    EMission01& Started()
    {
        mMission = new EMission01();
        mGame->SetMission(mMission);
        mMission->Start();
        return *mMission;
    }
    // Takes the inner elements and adds the XML frame around them. It has to run before Started,
    // and keys left out of the body then read as 0 instead of keeping their initial values.
    void WriteParameters(const std::string& body)
    {
        WriteData("specs/missions/mission01.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    // Fills an action record the way the hooks read it: the owner, an object id in slot 0 and two
    // integers in slots 1 and 2. PutFireOut passes the burning car's id in slot 0, while
    // Info(nullptr) leaves it at -1.
    static EActionInfo Info(EGenericObject* owner, int32_t word0 = -1, int32_t word1 = 0, int32_t word2 = 0)
    {
        EActionInfo info;
        info.mOwner = owner;
        info.SetObjectId(0, word0);
        info.SetInt(1, word1);
        info.SetInt(2, word2);
        return info;
    }
    bool Has(const char* line) const { return std::find(mLog.begin(), mLog.end(), line) != mLog.end(); }
    bool Hinted(const char* hint) const
    {
        return std::find(mHints.begin(), mHints.end(), hint) != mHints.end();
    }
    // True for open and finished objectives alike. It turns false once the mission has taken the
    // objective off its list, as happens to M01_OBJECTIVE_01 after unloading.
    bool Listed(const char* objective) const
    {
        return mMission->GetObjectives().Find(BLString(objective)) != nullptr;
    }
    // False for an open objective and also for one that is not listed, so a negative answer does
    // not prove that the objective exists.
    bool Done(const char* objective) const
    {
        const MissionObjective* found = mMission->GetObjectives().Find(BLString(objective));
        return found != nullptr && found->IsDone();
    }
    // Class names of the queued actions, from index 0 on, so a test can compare the whole plan of
    // an object with one list.
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }

    // Stages of the story, each through the hooks that the game calls.
    void RunIntroduction(EMission01& mission)
    {
        // Calls the timer's hook directly, which spares the test the 2 seconds the timer would
        // run.
        mission.OnTimer("Timer_Cutscene01Activate", 0.0f);
        ASSERT_EQ(mission.mPhase, 1);
        ASSERT_TRUE(mScene->IsCameraPathPlaying());
        // the flight along the camera marks on the game's frames to its end
        for (int32_t frame = 0; frame < 2000 && !mission.mStarted; ++frame)
            missiontest::StepFrame(mTime, mGame);
        // mStarted turns true when the flight has ended. The loop stops after 2000 frames, so a
        // stuck flight fails here instead of hanging the run.
        ASSERT_TRUE(mission.mStarted);
        // the closing letterbox runs on the game's frames to the cutscene's end
        for (int32_t frame = 0; frame < 200 && mission.GetCutsceneController().IsCutsceneRunning(); ++frame)
            missiontest::StepFrame(mTime, mGame);
        // Later stages need the cutscene closed, since an explosion asked for while it still runs
        // is refused and starts nothing. A failed ASSERT leaves just this helper, and the calling
        // test goes on unless it wraps the call.
        ASSERT_FALSE(mission.GetCutsceneController().IsCutsceneRunning());
    }
    void PutFireOut(EMission01& mission)
    {
        // the firefighter out of his engine and the extinguisher fetched out
        // of it, each to its end
        mGame->GetClock().Tick();
        // The story test has already unloaded him, while the test without a victim comes here with
        // him still seated. The branch lets both use this stage.
        if (mFirefighter->IsInVehicle())
        {
            const EAction* leave =
                mFirefighter->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(mEngine));
            ASSERT_NE(leave, nullptr);
            ASSERT_TRUE(missiontest::RunActionToEnd(*mFirefighter, leave, &mTime));
        }
        const EAction* fetch =
            mFirefighter->PushAction<EActionGetEquipment>(0, static_cast<EGenericObject*>(mEngine), 1);
        ASSERT_NE(fetch, nullptr);
        ASSERT_TRUE(missiontest::RunActionToEnd(*mFirefighter, fetch, &mTime));
        ASSERT_EQ(mFirefighter->GetEquipment(), 1);
        mission.OnActionStart("EActionExtinguish", Info(mFirefighter, mBurning->GetId()));
        // This question is also the report that the fire is out. For the burning car, if it is not
        // destroyed, the mission answers true, sets mFireOut and completes M01_OBJECTIVE_03.
        mission.CanExtinguish(mBurning);
    }
    // Needs the victim on the map and a free transport place in the ambulance. Both patients are
    // treated first, so the mission can count them before one of them is loaded.
    void CarryVictimOff(EMission01& mission)
    {
        mVictim->mTreated = 1;
        mVictim->mLife = 900.0f;
        mInjured->mTreated = 1;
        mInjured->mLife = 900.0f;
        // GetResult is more than a query. It counts the patients cared for and moves objectives
        // and hints along, so this call advances the story while it must still answer 0.
        EXPECT_EQ(mission.GetResult(), 0);
        // Loads him directly, without a paramedic or stretcher, into one of the two transport
        // places that Vehicle provides.
        ASSERT_TRUE(mAmbulance->AddTransported(mVictim));
        ASSERT_NO_FATAL_FAILURE(DriveHome(*mAmbulance));
        ASSERT_TRUE(mission.mVictimCarriedOff);
    }
    // The vehicle sent home drives there with what it carries, to the
    // trip's end.
    void DriveHome(EVehicle& vehicle)
    {
        mGame->GetClock().Tick();
        vehicle.ReturnToBase();
        // ReturnToBase queues the trip as an action. Finding it shows that the order was accepted,
        // and running it to its end brings about the arrival that the mission reacts to.
        const EAction* home = vehicle.FindAction("EActionReturnToBase");
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(missiontest::RunActionToEnd(vehicle, home, &mTime));
    }
    // The crossing from its start to its end on the game's frames: each
    // camera move flown, each hold waited out.
    void RunCrossing(EMission01& mission)
    {
        // One tick is enough to begin the crossing, provided the victim is carried off, the fire
        // is out, no achievement window is open and the phase is 0.
        mission.Tick();
        ASSERT_EQ(mission.mPhase, 3);
        std::vector<int32_t> phases{3};
        for (int32_t frame = 0; frame < 4000 && mission.mPhase != 0; ++frame)
        {
            missiontest::StepFrame(mTime, mGame);
            // Notes a phase when it differs from the last one, so 3, 3, 4, 4 becomes 3, 4. A phase
            // skipped or passed within one frame would be missing from the list and fail the
            // comparison below.
            if (phases.back() != mission.mPhase)
                phases.push_back(mission.mPhase);
        }
        EXPECT_EQ(phases, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 0}));
        ASSERT_EQ(mission.mPhase, 0);
    }

    StepTime mTime;
    QOR::Game* mGame = nullptr;
    // owned by the game once started
    EMission01* mMission = nullptr;
    std::vector<std::string> mLog;
    std::vector<std::string> mHints;
    bool mAchievementShowing = false;
    bool mOwnsCommands = false;
    float mMusicLevel = 0.0f;

    // These pointers are null until MakeCrossroads runs and do not own their actors. A test that
    // removes an actor from the scene has to clear the pointer itself, as is done with mInjured.
    EVehicle* mBurning = nullptr;
    EVehicle* mEnter = nullptr;
    EVehicle* mSmash = nullptr;
    EVehicle* mSlice = nullptr;
    EVehicle* mSmallAmbulance = nullptr;
    EVehicle* mAmbulance = nullptr;
    EVehicle* mEngine = nullptr;
    EPerson* mDoctor = nullptr;
    EPerson* mParamedic = nullptr;
    EPerson* mFirefighter = nullptr;
    EPerson* mVictim = nullptr;
    EPerson* mInjured = nullptr;
    EPerson* mReporter = nullptr;
    EPerson* mPanicA = nullptr;
    EPerson* mPanicB = nullptr;
    EPath* mReporterPath = nullptr;
    EVirtualObject* mSoundPoint = nullptr;
};

// ---- Start ----

TEST_F(Mission01Test, StartFindsTheNamedActorsAndSetsTheScene)
{
    MakeCrossroads();
    const kit::Vector slicePosition = mSlice->GetPosition();
    const EMission01& mission = Started();
    EXPECT_EQ(mission.GetMissionNumber(), 1);
    const std::pair<int32_t, EActor*> ids[] = {
        {mission.mBurningCarId, mBurning},
        {mission.mTvCarEnterId, mEnter},
        {mission.mTvCarSmashId, mSmash},
        {mission.mTvCarSliceId, mSlice},
        {mission.mAmbulanceSmallId, mSmallAmbulance},
        {mission.mAmbulanceId, mAmbulance},
        {mission.mFireEngineId, mEngine},
        {mission.mVictimId, mVictim},
        {mission.mTvGuyId, mReporter},
        {mission.mTvGuyPathId, mReporterPath},
        {mission.mCrossSoundPointId, mSoundPoint},
    };
    for (const auto& [id, actor] : ids)
        EXPECT_EQ(id, actor->GetId()) << Text(actor->GetName());
    // the prefix ignores case; "apanic" does not begin with it
    EXPECT_EQ(mission.mPanicPersons, (std::vector<int32_t>{mPanicA->GetId(), mPanicB->GetId()}));
    // The order is that in which MakeCrossroads adds them, victim first. The healthy persons on
    // the map stay out of the list.
    EXPECT_EQ(mission.mInjuredPersons, (std::vector<int32_t>{mVictim->GetId(), mInjured->GetId()}));
    // the three squad vehicles; the civil cars are not waited for
    EXPECT_EQ(mission.mVehiclesToArrive, 3);
    EXPECT_TRUE(mBurning->IsDefect());
    // Three vehicles play one car. The entered one is seen first, the smashed one replaces it at
    // move 5 of the crossing, and the sliced one takes over when the car is replaced, so the last
    // two start hidden.
    EXPECT_TRUE(mSlice->IsHidden());
    EXPECT_TRUE(mSmash->IsHidden());
    EXPECT_FALSE(mEnter->IsHidden());
    // taken before the wreck was hidden away
    EXPECT_FLOAT_EQ(mission.mSliceCarPosition[0], slicePosition.x);
    EXPECT_FLOAT_EQ(mission.mSliceCarPosition[1], slicePosition.y);
    EXPECT_EQ(EMusicManager::GetInstance()->GetRequestedTrack(), BLString("1"));
    // the fades start from the map's weather
    EXPECT_FLOAT_EQ(mission.mRain.mStart, 0.8f);
    EXPECT_FLOAT_EQ(mission.mStorm.mStart, 0.25f);
    EXPECT_FLOAT_EQ(mission.mFlash.mStart, 0.4f);
    // without a parameter file the initial values run the timers
    for (const auto& [name, seconds] : {std::pair{"Timer_Hint04", 180.0f},
                                        {"Timer_Achievement", 30.0f},
                                        {"Timer_Cutscene01Activate", 2.0f}})
    {
        const MissionTimer* timer = mMission->GetTimers().Find(BLString(name));
        ASSERT_NE(timer, nullptr) << name;
        EXPECT_TRUE(timer->IsRunning()) << name;
        EXPECT_FLOAT_EQ(timer->GetInterval(), seconds) << name;
    }
}

TEST_F(Mission01Test, EveryParameterIsReadAndAMissingOneReadsZero)
{
    MakeCrossroads();
    // Keys count from 1 and the arrays from 0: the value 7.5 under number 3 must arrive at index
    // 2, and the 8 under number 6 at index 5.
    WriteParameters(
        "<AchievementTime value=\"45\"/>\n<Hint04Time value=\"11\"/>\n"
        "<mCutsceneCross_transition_time_3 value=\"7.5\"/>\n<mCutsceneCross_duration6 value=\"8\"/>\n"
        "<TimeRainDuration value=\"12\"/>\n<TimeFlashDuration value=\"-1\"/>\n");
    const EMission01& mission = Started();
    EXPECT_FLOAT_EQ(mission.mAchievementTime, 45.0f);
    EXPECT_FLOAT_EQ(mission.mHint04Time, 11.0f);
    EXPECT_FLOAT_EQ(mission.mCutsceneCross_transition_time[2], 7.5f);
    EXPECT_FLOAT_EQ(mission.mCutsceneCross_duration[5], 8.0f);
    EXPECT_FLOAT_EQ(mission.mRain.mDuration, 12.0f);
    EXPECT_FLOAT_EQ(mission.mFlash.mDuration, -1.0f);
    // absent keys
    EXPECT_FLOAT_EQ(mission.mHint05Time, 0.0f);
    // Without a file this time is 2 seconds, as the explosion test shows. Once a file exists, a
    // key missing from it overwrites that with 0.
    EXPECT_FLOAT_EQ(mission.mTimeMissionFail01Time, 0.0f);
    EXPECT_FLOAT_EQ(mission.mCutsceneCross_transition_time[0], 0.0f);
    EXPECT_FLOAT_EQ(mission.mStorm.mDuration, 0.0f);
    // The timer runs with the 45 from the file and not with the initial 30, so the parameters have
    // to be read before Start creates its timers.
    EXPECT_FLOAT_EQ(mMission->GetTimers().Find(BLString("Timer_Achievement"))->GetInterval(), 45.0f);
}

// Searches the file as plain text. This proves the spelling of each key and that value is its
// first attribute, but not that the XML parses. It matters because a lost key would quietly turn a
// time into 0.
TEST_F(Mission01Test, TheShippedParameterFileHasEveryKey)
{
    const std::filesystem::path file = vxtest::SourceDir() / "data/data/specs/missions/mission01.xml";
    const std::string text = vxtest::ReadFileBytes(file);
    for (const char* key : {"AchievementTime",
                            "Hint04Time",
                            "Hint05Time",
                            "Hint07Time",
                            "TimeCutscene01ActivateTime",
                            "TimeCutscene01WaitingTime",
                            "TimeMissionFail01Time",
                            "Cutscene01_CameraSpeedinMeters",
                            "mCutsceneExplosion_transition_time",
                            "mCutsceneExplosionTime",
                            "mCutsceneCross_transition_time_1",
                            "mCutsceneCross_transition_time_6",
                            "mCutsceneCross_duration1",
                            "mCutsceneCross_duration6",
                            "mCutsceneCross_dusteffects_time",
                            "mCutsceneCross_carreplace_time",
                            "TimeRainDuration",
                            "TimeStormDuration",
                            "TimeFlashDuration",
                            "mStopPanicAfter"})
        EXPECT_NE(text.find(std::string("<") + key + " value="), std::string::npos) << key;
}

// ---- Texts and plain hooks ----

TEST_F(Mission01Test, TextsFollowTheFailReasonAndTheRating)
{
    // Neither started nor handed to the game, so it can live on the stack. The texts asked for
    // here depend on the fail reason and the arguments alone.
    EMission01 mission;
    struct Case
    {
        int32_t reason;
        const char* text;
        const char* video;
    };
    // The cases 0 and 3 lie on either side of the two known reasons and show that other values
    // fall back to UNKNOWN.
    for (const Case& c : {Case{0, "UNKNOWN", "UNKNOWN"}, Case{1, "FAIL_M01_01", "SUPERV_M01_FAIL01"},
                          Case{2, "TOO_MANY_DIED", "SUPERV_M01_FAIL02"}, Case{3, "UNKNOWN", "UNKNOWN"}})
    {
        mission.mFailReason = c.reason;
        EXPECT_EQ(mission.GetFailReasonText(), BLString(c.text)) << c.reason;
        EXPECT_EQ(Text(mission.GetFailVideo()), c.video) << c.reason;
    }
    MissionRating rating;
    // The limit is inclusive: a total of 0.9 earns the first video and 0.89999 no longer does.
    rating.mTotal = 0.9f;
    EXPECT_EQ(Text(mission.GetResultVideo(rating)), "SUPERV_M01_RES01");
    rating.mTotal = 0.89999f;
    EXPECT_NE(Text(mission.GetResultVideo(rating)), "SUPERV_M01_RES01");
    EXPECT_EQ(mission.GetCarFireEffect(nullptr), BLString("carburns01b"));
    EXPECT_FLOAT_EQ(mission.GetRatingFactor(), 1.0f);
}

TEST_F(Mission01Test, CrewMembersAreFittedForTheMission)
{
    MakeCrossroads();
    EMission01& mission = Started();
    // The hook is called by hand because MakeCrossroads seats the crew itself, before there is a
    // mission to be told.
    mission.OnCrewMemberCreated(mFirefighter, mEngine);
    EXPECT_FALSE(mFirefighter->HasCommand(BLString("LeadAway")));
    EXPECT_FALSE(mFirefighter->HasCommand(BLString("Cool")));
    EXPECT_TRUE(mFirefighter->HasCommand(BLString("Extinguish")));
    EXPECT_FLOAT_EQ(mFirefighter->mPatientSearchRadius, 1333.0f);
    mission.OnCrewMemberCreated(mDoctor, mSmallAmbulance);
    EXPECT_FLOAT_EQ(mDoctor->mPatientSearchRadius, 200.0f);
    // Nothing is left to compare after this call. Getting past it shows that the hook accepts a
    // null person.
    mission.OnCrewMemberCreated(nullptr, mEngine);
}

TEST_F(Mission01Test, TheReporterAtHisPathsEndGetsIntoHisCar)
{
    MakeCrossroads();
    EMission01& mission = Started();
    EPath* other = MapPath(u"elsewhere");
    // then the base's answer: a new path removes its walkers at its end
    EXPECT_EQ(mission.OnPathEndReached(other, mReporter), 1);
    EXPECT_TRUE(Queue(*mReporter).empty());
    // The answer is 1 for either path and cannot tell the two cases apart. The difference lies in
    // the queue, which stays empty for the other path and gets the order to enter the car for his
    // own.
    EXPECT_EQ(mission.OnPathEndReached(mReporterPath, mReporter), 1);
    ASSERT_EQ(Queue(*mReporter), std::vector<std::string>{"EActionEnterCar"});
}

// ---- The story ----

TEST_F(Mission01Test, TheStoryRunsFromArrivalToTheWin)
{
    MakeCrossroads();
    EMission01& mission = Started();
    // Result codes used throughout: 0 while the mission is open, 1 for a win and 2 for a loss.
    EXPECT_EQ(mission.GetResult(), 0);
    RunIntroduction(mission);
    EXPECT_TRUE(Listed("M01_OBJECTIVE_01"));

    // arrival: each vehicle at its place reports its arrival at the end of
    // its own arriving; the last of the three plays the first two hints
    mGame->GetClock().Tick();
    for (EVehicle* vehicle : {mEngine, mSmallAmbulance, mAmbulance})
    {
        // Checked before each arrival, so even the third round must find no hint after two
        // vehicles are in. mVehiclesToArrive starts at 3, and the hints belong to the arrival that
        // brings it to 0.
        EXPECT_FALSE(Hinted("HINT_M01_TUTORIAL_01")) << Text(vehicle->GetName());
        const EAction* arriving = ActionPush::PushByName(*vehicle, 0, "EActionUnitArrived",
                                                         [](EAction& action, EGenericObject* owner)
                                                         { return action.InitUnitArrived(owner, 0); });
        ASSERT_NE(arriving, nullptr);
        ASSERT_TRUE(missiontest::RunActionToEnd(*vehicle, arriving, &mTime));
    }
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_01"));
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_02"));
    EXPECT_TRUE(mEngine->HasTutorialHighlight());
    EXPECT_TRUE(mAmbulance->HasTutorialHighlight());

    // unloading: the firefighter out first, then every vehicle empty, each
    // crew member's leaving run to its end
    mGame->GetClock().Tick();
    for (auto [person, vehicle] :
         {std::pair{mFirefighter, mEngine}, {mDoctor, mSmallAmbulance}, {mParamedic, mAmbulance}})
    {
        const EAction* leave = person->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(vehicle));
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(missiontest::RunActionToEnd(*person, leave, &mTime));
        EXPECT_FALSE(person->IsInVehicle());
    }
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_03"));
    EXPECT_TRUE(mission.mObjective01Done);
    // The objective has left the list by now and can no longer be asked whether it is done, so the
    // mission remembers that in mObjective01Done.
    EXPECT_FALSE(Listed("M01_OBJECTIVE_01"));
    EXPECT_TRUE(Listed("M01_OBJECTIVE_02"));
    EXPECT_FALSE(mEngine->HasTutorialHighlight());
    EXPECT_TRUE(mFirefighter->HasTutorialHighlight());
    // selecting asks the command bar to show the extinguisher's button
    mission.CanSelect(mFirefighter);
    mission.Tick();
    EXPECT_TRUE(Has("highlight GetExtinguisher"));

    // the extinguisher, then the fire: achievement 0 within its time
    PutFireOut(mission);
    EXPECT_FALSE(Listed("M01_OBJECTIVE_02"));
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_04"));
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_05"));
    EXPECT_TRUE(Done("M01_OBJECTIVE_03"));
    EXPECT_TRUE(Listed("M01_OBJECTIVE_06"));
    EXPECT_TRUE(mDoctor->HasTutorialHighlight());
    EXPECT_TRUE(Has("achievement 0"));
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(0));
    EXPECT_TRUE(mission.mFireOut);

    // the victim driven off (the paramedics' lift, and its hint, are played
    // by orders on the sample crossroads)
    mission.OnTransportedAdded(mAmbulance, mVictim);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_08"));
    CarryVictimOff(mission);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_06"));
    EXPECT_FALSE(Listed("M01_OBJECTIVE_06"));
    EXPECT_FALSE(Listed("M01_OBJECTIVE_07"));

    // the crossing: six moves and holds
    RunCrossing(mission);
    EXPECT_TRUE(Has("cursor off"));
    EXPECT_TRUE(Has("cursor on"));
    EXPECT_TRUE(mission.mCarReplaced);
    EXPECT_FALSE(mSlice->IsHidden());
    EXPECT_TRUE(mSmash->IsHidden());
    // The area was on the map before the crossing, which removes it, so a lookup by name now finds
    // nothing.
    EXPECT_EQ(mScene->FindVirtualObjectByName("squadblocker"), nullptr);
    EXPECT_TRUE(mission.mCrossFinished);

    // the jaws of life after the closing fade
    mission.OnCutsceneEnd();
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_09"));
    EXPECT_TRUE(Listed("M01_OBJECTIVE_04"));
    EXPECT_TRUE(mission.mShearsStage);
    EXPECT_TRUE(mMission->GetTimers().IsRunning(BLString("Timer_Hint05")));
    // The last argument selects the equipment: 2 for the shears here, where PutFireOut passed 1
    // for the extinguisher. Taking them completes objective 4 and lists objective 5.
    const EAction* shears =
        mFirefighter->PushAction<EActionGetEquipment>(0, static_cast<EGenericObject*>(mEngine), 2);
    ASSERT_NE(shears, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*mFirefighter, shears, &mTime));
    EXPECT_EQ(mFirefighter->GetEquipment(), 2);
    EXPECT_TRUE(Done("M01_OBJECTIVE_04"));
    EXPECT_TRUE(Listed("M01_OBJECTIVE_05"));
    EXPECT_TRUE(mSlice->HasTutorialHighlight());
    // at the wreck's side (this crossroads has no routes to walk), his
    // shears' cut run to its end frees the trapped reporter
    ASSERT_EQ(mSlice->FindDriver(), mReporter);
    mFirefighter->SetPosition(mSlice->GetPosition() + kit::Vector(0.0f, 60.0f, 0.0f));
    const EAction* cut =
        mFirefighter->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(mSlice), 0, 1.0f);
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*mFirefighter, cut, &mTime));
    EXPECT_FALSE(mSlice->HasTutorialHighlight());
    EXPECT_TRUE(mission.mCarCutOpen);
    EXPECT_NE(mReporter->GetVehicle(), mSlice);
    EXPECT_TRUE(Done("M01_OBJECTIVE_05"));
    EXPECT_TRUE(Listed("M01_OBJECTIVE_08"));
    // Freeing the reporter is not yet the win. Objective 8 has just been listed and stays open
    // until an ambulance gets home.
    EXPECT_EQ(mission.GetResult(), 0);

    // an ambulance home wins, with achievement 12
    ASSERT_NO_FATAL_FAILURE(DriveHome(*mSmallAmbulance));
    EXPECT_TRUE(Done("M01_OBJECTIVE_08"));
    EXPECT_EQ(mission.GetResult(), 1);
    EXPECT_TRUE(Has("achievement 12"));
    // 0.4 goes with a won mission. After the loss in the explosion test the level is 0.3.
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.4f);
}

TEST_F(Mission01Test, TheCrossingMovesAndHoldsInTurn)
{
    MakeCrossroads();
    EMission01& mission = Started();
    // The two flags stand in for the fire and the drive home. With the phase at 0 and no
    // achievement window open, the crossing waits for nothing else.
    mission.mVictimCarriedOff = true;
    mission.mFireOut = true;
    mission.Tick();
    ASSERT_EQ(mission.mPhase, 3);
    // No frame has run since the flight was ordered, so it may still be waiting in the queue
    // instead of being the current one. Either will do.
    ASSERT_TRUE(mScene->GetCurrentCameraFlight() != nullptr || !mScene->GetCameraFlights().empty());
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    // each finished move starts its hold; each hold's end the next move
    for (int32_t move = 1; move <= 5; ++move)
    {
        SCOPED_TRACE(move);
        const std::string hold = "cutscene_cross_" + std::to_string(move);
        // Moves and holds are ended through their hooks, without running a frame. This lets the
        // test look at the phase on both sides of each change.
        mission.OnCameraPathFinished();
        const MissionTimer* timer = mMission->GetTimers().Find(BLString(hold.c_str()));
        ASSERT_NE(timer, nullptr);
        EXPECT_FLOAT_EQ(timer->GetInterval(), mission.mCutsceneCross_duration[move - 1]);
        // The phase stays at move + 2 through the flight and its hold, and rises when the hold
        // ends. Move 1 keeps 3 and then gives 4; move 5 keeps 7 and then gives 8.
        EXPECT_EQ(mission.mPhase, move + 2);
        mission.OnTimer(hold.c_str(), 0.0f);
        EXPECT_EQ(mission.mPhase, move + 3);
    }
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.5f);
    // the crash of move 5 trapped the reporter in the wreck
    EXPECT_EQ(mReporter->mLifeState, kPersonInjured);
    EXPECT_EQ(mReporter->GetVehicle(), mSlice);
    EXPECT_EQ(mSlice->FindDriver(), mReporter);
    EXPECT_TRUE(mEnter->IsHidden());
    EXPECT_FALSE(mSmash->IsHidden());
    // Dust and the exchange of the cars are left to timers. No frame has passed yet, so the
    // smashed car is still the one on show.
    EXPECT_TRUE(mMission->GetTimers().IsRunning(BLString("Cutscene02_DustEffects")));
    EXPECT_TRUE(mMission->GetTimers().IsRunning(BLString("Cutscene02_ReplaceCar")));
    // the reporter ran along his path at move 3
    EXPECT_EQ(Text(mReporter->mEscapePathName), "tv_guy");
    // a finished move outside the crossing's phases does nothing
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.mPhase, 8);
    // 2 lies just below the crossing's phases 3 to 8, so a finished move must leave it unchanged.
    mission.mPhase = 2;
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.mPhase, 2);
}

TEST_F(Mission01Test, ThePanicTurnsWaitsShoutsAndThenFlees)
{
    MakeCrossroads();
    EMission01& mission = Started();
    EVoiceTable* voices = EVoiceTable::GetInstance();
    mission.OnTimer("Cutscene02_DustEffects", 0.0f);
    EXPECT_TRUE(mission.mPanicStarted);
    // Two requests for the two persons in panic. A third follows below, once the first of them has
    // finished waiting.
    EXPECT_EQ(voices->GetRequestCount(), 2);
    EXPECT_EQ(voices->GetLastRequest().mGroup, BLString("flee"));
    for (EPerson* person : {mPanicA, mPanicB})
        EXPECT_EQ(Queue(*person), (std::vector<std::string>{"EActionTurnTo", "EActionWait"}));
    // a wait of someone else, run to its end, is not the panic's (one tick
    // of the clock sets the waits' tick length)
    mGame->GetClock().Tick();
    const EAction* other = mInjured->PushAction<EActionWait>(0, 1.0f);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*mInjured, other, &mTime));
    EXPECT_FALSE(mission.mStopPanicRequest);
    // the first to end its turn and wait asks the panic to stop
    const EAction* wait = mPanicA->FindAction("EActionWait");
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*mPanicA, wait, &mTime));
    // One finished wait is enough. The request stands until the next tick, which clears it and
    // sends both persons off, although the wait of mPanicB was never run to its end.
    EXPECT_TRUE(mission.mStopPanicRequest);
    EXPECT_EQ(voices->GetRequestCount(), 3);
    // next tick: both escape along a path of their own name; the second has
    // none and stays where it is
    mission.Tick();
    EXPECT_FALSE(mission.mStopPanicRequest);
    for (EPerson* person : {mPanicA, mPanicB})
    {
        EXPECT_EQ(person->GetRole()->mEscapeMode, 1);
        // The path name is taken from the person's own name whether or not such a path exists. The
        // lookup that follows decides who moves.
        EXPECT_EQ(person->mEscapePathName, person->GetName());
    }
    EXPECT_EQ(mPanicA->mCurrentPath, mScene->FindPathByWideName(u"panic_a"));
    EXPECT_EQ(mPanicB->mCurrentPath, nullptr);
}

// ---- Losses ----

TEST_F(Mission01Test, TheBurningCarExplodesAfterTheCameraArrivesAndLoses)
{
    MakeCrossroads();
    EMission01& mission = Started();
    RunIntroduction(mission);
    // the car may not explode before the camera is there
    EXPECT_FALSE(mBurning->Explode());
    // The refusal is also the trigger. Explode asks the mission, which answers no for its burning
    // car, starts the camera move and notes that the explosion is under way.
    EXPECT_TRUE(mission.mExplosionStarted);
    EXPECT_EQ(mission.mPhase, 9);
    EXPECT_EQ(mBurning->mDestroyed, 0);
    EXPECT_TRUE(Has("cursor off"));
    // other objects are not held back
    EXPECT_TRUE(mission.CanExplode(mEnter));
    EXPECT_EQ(mission.GetResult(), 0);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.mPhase, 10);
    // Nobody calls Explode a second time here. The mission blows the car up itself once the camera
    // has arrived.
    EXPECT_NE(mBurning->mDestroyed, 0);
    EXPECT_TRUE(mMission->GetTimers().IsRunning(BLString("Timer_MissionFail01Timer")));
    EXPECT_TRUE(mMission->GetTimers().IsRunning(BLString("Timer_Cutscene_Explosion")));
    mission.OnTimer("Timer_Cutscene_Explosion", 0.0f);
    EXPECT_EQ(mission.mPhase, 0);
    // The end of the cutscene does not lose the mission. The loss waits for its own timer, which
    // was started when the car blew up.
    EXPECT_EQ(mission.GetResult(), 0);
    // 2 s later the mission is lost: 40 ticks of 50 ms
    for (int32_t tick = 0; tick < 39; ++tick)
        mMission->GetTimers().Update(50);
    // 39 ticks make 1950 ms, one tick short of the 2000 at which the timer expires.
    EXPECT_FALSE(mission.mFailTimerExpired);
    EXPECT_EQ(mission.GetResult(), 0);
    mMission->GetTimers().Update(50);
    EXPECT_TRUE(mission.mFailTimerExpired);
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.GetFailReasonText(), BLString("FAIL_M01_01"));
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.3f);
}

TEST_F(Mission01Test, TheExplosionWaitsForTheIntroductionToEnd)
{
    MakeCrossroads();
    EMission01& mission = Started();
    mission.OnTimer("Timer_Cutscene01Activate", 0.0f);
    ASSERT_EQ(mission.mPhase, 1);
    EXPECT_FALSE(mBurning->Explode());
    // Here the refusal starts nothing, unlike one given after the introduction. The phase has to
    // remain 1, or the running introduction would lose its place.
    EXPECT_FALSE(mission.mExplosionStarted);
    EXPECT_EQ(mission.mPhase, 1);
    for (int32_t frame = 0; frame < 2000 && !mission.mStarted; ++frame)
        missiontest::StepFrame(mTime, mGame);
    EXPECT_TRUE(mission.mStarted);
    // while the introduction's letterbox closes the explosion still waits:
    // begun then, that close would end the explosion's cutscene
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    EXPECT_FALSE(mBurning->Explode());
    EXPECT_FALSE(mission.mExplosionStarted);
    for (int32_t frame = 0; frame < 200 && mission.GetCutsceneController().IsCutsceneRunning(); ++frame)
        missiontest::StepFrame(mTime, mGame);
    ASSERT_FALSE(mission.GetCutsceneController().IsCutsceneRunning());
    // the next ask after the close starts the explosion, which keeps the
    // cutscene running
    EXPECT_FALSE(mBurning->Explode());
    EXPECT_TRUE(mission.mExplosionStarted);
    EXPECT_EQ(mission.mPhase, 9);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
}

TEST_F(Mission01Test, ADeathLosesEvenAfterTheLastObjective)
{
    MakeCrossroads();
    EMission01& mission = Started();
    RunIntroduction(mission);
    mission.mObjective08Added = true;
    mMission->GetObjectives().Create(BLString("M01_OBJECTIVE_08"));
    mMission->GetObjectives().Set(BLString("M01_OBJECTIVE_08"), true);
    // With the fail timer expired as well, two reasons for a loss are present besides a finished
    // last objective. The text below shows which one counts: the death goes before the burnt car,
    // and either goes before the win.
    mission.mFailTimerExpired = true;
    // A single dead person is enough to lose.
    mission.SetCounter("Dead Persons", 1);
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.GetFailReasonText(), BLString("TOO_MANY_DIED"));
}

// ---- Edge cases ----

TEST_F(Mission01Test, WithoutTheVictimTheMissionCannotBeWon)
{
    MakeCrossroads(false);
    EMission01& mission = Started();
    RunIntroduction(mission);
    PutFireOut(mission);
    EXPECT_FALSE(mission.mTut05Done);
    ASSERT_TRUE(mAmbulance->AddTransported(mInjured));
    ASSERT_NO_FATAL_FAILURE(DriveHome(*mAmbulance));
    EXPECT_FALSE(mission.mVictimCarriedOff);
    mission.Tick();
    EXPECT_FALSE(mission.mCrossStarted);
    // The other patient's trip home does not replace the victim's. The crossing cannot begin and
    // no win can follow, but this is not a loss either, so the result stays open.
    EXPECT_EQ(mission.GetResult(), 0);
}

TEST_F(Mission01Test, WithoutSquadVehiclesTheArrivalHookNeverPlaysTheHints)
{
    // A map with one person and no vehicles, so the start has to cope with names that it cannot
    // find.
    Person(u"o1", 100, 100);
    EMission01& mission = Started();
    EXPECT_EQ(mission.mVehiclesToArrive, 0);
    mission.OnActionFinished("EActionUnitArrived", Info(nullptr));
    // The hints play when an arrival brings the count down to exactly 0. Starting from 0, the two
    // arrivals give -1 and -2, so that moment never comes. The records also carry no owner, which
    // the hook has to accept.
    EXPECT_EQ(mission.mVehiclesToArrive, -1);
    mission.OnActionFinished("EActionUnitArrived", Info(nullptr));
    EXPECT_FALSE(Hinted("HINT_M01_TUTORIAL_01"));
    EXPECT_FALSE(mission.mArrivalHintsDone);
}

TEST_F(Mission01Test, TheAchievementWindowHoldsBackTheWinAndTheCrossing)
{
    MakeCrossroads();
    EMission01& mission = Started();
    RunIntroduction(mission);
    mAchievementShowing = true;
    // the crossing waits for the window and for any other cutscene
    mission.mVictimCarriedOff = true;
    mission.mFireOut = true;
    mission.Tick();
    EXPECT_FALSE(mission.mCrossStarted);
    mAchievementShowing = false;
    // A phase other than 0 counts as a cutscene in progress. 9 is the camera move towards the
    // explosion.
    mission.mPhase = 9;
    mission.Tick();
    EXPECT_FALSE(mission.mCrossStarted);
    mission.mPhase = 0;
    mission.Tick();
    EXPECT_TRUE(mission.mCrossStarted);
    // Ends the crossing by hand, so that its phase does not stand in the way of the result checked
    // below.
    mission.mPhase = 0;

    mission.mObjective08Added = true;
    mMission->GetObjectives().Create(BLString("M01_OBJECTIVE_08"));
    ASSERT_NO_FATAL_FAILURE(DriveHome(*mSmallAmbulance));
    mAchievementShowing = true;
    // Asked twice while the window is open: both answers must hold the win back, and the repeated
    // call must not show achievement 12 again.
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "achievement 12"), 1);
    mAchievementShowing = false;
    EXPECT_EQ(mission.GetResult(), 1);
}

TEST_F(Mission01Test, TheFireGoingOutCountsOnlyForTheIntactCarInTime)
{
    struct Case
    {
        const char* label;
        bool destroyed;
        bool late;
        bool achievement;
        bool objective;
    };
    for (const Case& c : {Case{"in time", false, false, true, true}, Case{"late", false, true, false, true},
                          Case{"destroyed", true, false, false, false}})
    {
        SCOPED_TRACE(c.label);
        // Each case needs its own map, log and achievements. An achievement unlocked by the first
        // case would otherwise still count as unlocked in the late one.
        mScene->Clear();
        mLog.clear();
        EAchievements::Destroy();
        EAchievements::Create();
        MakeCrossroads();
        EMission01& mission = Started();
        mMission->GetObjectives().Create(BLString("M01_OBJECTIVE_03"));
        // Firing the timer closes the time window. The fire then still completes the objective but
        // no longer earns the achievement.
        if (c.late)
            mission.OnTimer("Timer_Achievement", 0.0f);
        mBurning->mDestroyed = c.destroyed ? 1 : 0;
        // The answer is true in each of the three cases, even for the destroyed car. The cases
        // differ in what the mission records while answering.
        EXPECT_TRUE(mission.CanExtinguish(mBurning));
        EXPECT_EQ(EAchievements::GetInstance()->IsUnlocked(0), c.achievement);
        EXPECT_EQ(Done("M01_OBJECTIVE_03"), c.objective);
        EXPECT_EQ(mission.mFireOut, c.objective);
        // other objects change nothing
        EXPECT_TRUE(mission.CanExtinguish(mEnter));
        // The mission is dropped before the next round clears the scene, and the pointer is reset
        // because the game has deleted the object.
        mGame->SetMission(nullptr);
        mMission = nullptr;
    }
}

TEST_F(Mission01Test, ObjectiveSixCompletesWhenTheFirstInjuredAreCaredFor)
{
    MakeCrossroads();
    EMission01& mission = Started();
    RunIntroduction(mission);
    // The 3 injuries counted here and the 2 persons injured at the start make up the target of 5
    // expected below.
    mission.AddToCounter("Person injuries", 3);
    mission.mInjuredAtStart = 2;
    mMission->GetObjectives().CreateWithCounts(BLString("M01_OBJECTIVE_06"), 0, 2);
    // Marks the victim's stage as already played, so his treatment does not set it off in the
    // middle of the count.
    mission.mTut06Done = true;
    // one of two cared for
    mVictim->mTreated = 1;
    mVictim->mLife = 900.0f;
    EXPECT_EQ(mission.GetResult(), 0);
    const MissionObjective* six = mMission->GetObjectives().Find(BLString("M01_OBJECTIVE_06"));
    EXPECT_EQ(six->GetCount(), 1);
    EXPECT_EQ(six->GetTarget(), 5);
    EXPECT_FALSE(six->IsDone());
    // the second gone from the scene counts too: done though 2 < 5
    mScene->RemoveActor(mInjured);
    mInjured = nullptr;
    // Called for its effect and not for its answer, because the recount of the patients happens
    // inside.
    mission.GetResult();
    EXPECT_EQ(six->GetCount(), 2);
    // Completion depends on the persons in mInjuredPersons, here two of two. The target of 5
    // belongs to the displayed count and does not hold the objective open.
    EXPECT_TRUE(six->IsDone());
}

TEST_F(Mission01Test, ALoadedGameKeepsItsInjuredAndTheVictimStage)
{
    MakeCrossroads();
    EMission01& source = Started();
    RunIntroduction(source);
    source.GetObjectives().CreateWithCounts(BLString("M01_OBJECTIVE_06"), 0, 2);
    // A copy, because source refers to a mission that the game deletes when the new one is set.
    // The reference must not be used after that.
    const std::vector<int32_t> injured = source.mInjuredPersons;
    ASSERT_EQ(injured.size(), 2u);
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    mMission = new EMission01();
    // the game deletes the mission it ran
    mGame->SetMission(mMission);
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    // The new mission is never started. Its list of injured and its actor ids come from the record
    // alone, and they fit because the scene has stayed the same.
    ASSERT_TRUE(mMission->SerializeFrom(&in));
    EXPECT_EQ(mMission->mInjuredPersons, injured);
    // nobody cared for yet: the objective stays open
    EXPECT_EQ(mMission->GetResult(), 0);
    EXPECT_FALSE(Done("M01_OBJECTIVE_06"));
    EXPECT_FALSE(mMission->mTut06Done);
    // the victim treated: the victim stage follows as in the running game
    mVictim->mTreated = 1;
    mVictim->mLife = 900.0f;
    EXPECT_EQ(mMission->GetResult(), 0);
    EXPECT_TRUE(mMission->mTut06Done);
    EXPECT_TRUE(Listed("M01_OBJECTIVE_07"));
    EXPECT_FALSE(Done("M01_OBJECTIVE_06"));
}

TEST_F(Mission01Test, AMissingMarkerStallsTheCutscene)
{
    MakeCrossroads();
    // Taken away after MakeCrossroads and before the start, so the mission meets the gap when it
    // asks for the first camera move.
    mScene->RemoveCameraLocation(BLString("cutscene_cross_1"));
    EMission01& mission = Started();
    RunIntroduction(mission);
    mission.mVictimCarriedOff = true;
    mission.mFireOut = true;
    // Drops earlier console lines, so the message found below must come from the tick that
    // follows.
    mConsole->Forget();
    mission.Tick();
    EXPECT_TRUE(mConsole->Has("cutscene_cross_1 not found!"));
    EXPECT_EQ(mission.mPhase, 3);
    for (int32_t frame = 0; frame < 50; ++frame)
    {
        mScene->UpdateCamera(0.1f);
        mission.Tick();
    }
    // The phase was entered although its flight could not be made. Without a flight no finished
    // move is reported, so the crossing stays at 3 and the mission remains open.
    EXPECT_EQ(mission.mPhase, 3);
    EXPECT_EQ(mission.GetResult(), 0);
}

TEST_F(Mission01Test, EachFadeReachesZeroAndSwitchesItsEffectOff)
{
    MakeCrossroads();
    WriteParameters("<TimeRainDuration value=\"3\"/>\n<TimeStormDuration value=\"2\"/>\n"
                    "<TimeFlashDuration value=\"0\"/>\n");
    EMission01& mission = Started();
    // a fade without a positive duration ends at once at 0
    mTime.delta = 0.5f;
    mission.Tick();
    EXPECT_TRUE(mission.mFlash.mDone);
    EXPECT_FALSE(mScene->GetFlash().IsEnabled());
    // The fades are linear. After 0.5 of 3 seconds, 2.5 / 3 of the rain's 0.8 is left, about
    // 0.667; the storm after 0.5 of 2 seconds has 1.5 / 2 of 0.25, which is 0.1875.
    EXPECT_FLOAT_EQ(mission.mRain.mNow, 0.8f * 2.5f / 3.0f);
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.8f * 2.5f / 3.0f);
    EXPECT_FLOAT_EQ(mission.mStorm.mNow, 0.25f * 1.5f / 2.0f);
    // Five more ticks of 0.5 bring the total to 3.0 seconds, exactly the rain's duration. The
    // storm was already through at 2.0, after the fourth tick.
    for (int32_t frame = 0; frame < 5; ++frame)
        mission.Tick();
    for (const EMission01::Fade* fade : {&mission.mRain, &mission.mStorm, &mission.mFlash})
    {
        EXPECT_TRUE(fade->mDone);
        // Compared exactly, because a finished fade must be at 0 and not at a small remainder.
        EXPECT_EQ(fade->mNow, 0.0f);
    }
    EXPECT_EQ(mScene->GetRain().GetIntensity(), 0.0f);
    EXPECT_FALSE(mScene->GetRain().IsActive());
    EXPECT_FALSE(mScene->GetStorm().IsVisible());
    // a done fade no longer touches its effect
    mScene->GetRain().SetIntensity(0.6f);
    mission.Tick();
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.6f);
}

// ---- Save record ----

TEST_F(Mission01Test, TheRecordRoundTripsItsSixteenBlocks)
{
    MakeCrossroads();
    EMission01& source = Started();
    RunIntroduction(source);
    source.mRain.mNow = 0.4f;
    // Order of the values: done, start, now, duration, elapsed. This fade is over, with 11 seconds
    // elapsed of 10 and nothing left, so saving must set the storm to 0.
    source.mStorm = {true, 0.2f, 0.0f, 10.0f, 11.0f};
    source.mFlash.mElapsed = 7.0f;
    source.mHint07Time = 12.0f;
    source.mShearsTaken = true;
    source.mFailReason = 2;
    source.mPhase = 7;
    source.mCutsceneCross_duration[4] = 9.5f;
    source.mInjuredAtStart = 4;
    source.mParamedicsHighlighted = true;
    // A negative count is a state the mission can reach, as the test without squad vehicles shows,
    // so the sign has to survive the record.
    source.mVehiclesToArrive = -1;
    source.mSliceCarPosition[2] = 33.0f;
    source.mStopPanicAfter = 6.0f;
    source.mFireOut = true;
    // the never-saved members
    source.mSliceCarPositionW = 5.0f;
    source.mShearsStage = true;
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    // writing sets each fade's current value on its effect again
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.4f);
    EXPECT_EQ(mScene->GetStorm().GetIntensity(), 0.0f);

    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    // Never started, so what it holds afterwards comes from its constructor or from the record.
    EMission01 loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    EXPECT_TRUE(loaded.mStarted);
    EXPECT_FLOAT_EQ(loaded.mRain.mNow, 0.4f);
    EXPECT_TRUE(loaded.mStorm.mDone);
    EXPECT_FLOAT_EQ(loaded.mStorm.mElapsed, 11.0f);
    EXPECT_FLOAT_EQ(loaded.mFlash.mElapsed, 7.0f);
    EXPECT_EQ(loaded.mBurningCarId, mBurning->GetId());
    EXPECT_EQ(loaded.mCrossSoundPointId, mSoundPoint->GetId());
    EXPECT_EQ(loaded.mPanicPersons, source.mPanicPersons);
    EXPECT_FLOAT_EQ(loaded.mHint07Time, 12.0f);
    EXPECT_TRUE(loaded.mShearsTaken);
    EXPECT_EQ(loaded.mFailReason, 2);
    EXPECT_EQ(loaded.mPhase, 7);
    EXPECT_FLOAT_EQ(loaded.mCutsceneCross_duration[4], 9.5f);
    EXPECT_EQ(loaded.mInjuredAtStart, 4);
    EXPECT_TRUE(loaded.mParamedicsHighlighted);
    EXPECT_EQ(loaded.mVehiclesToArrive, -1);
    EXPECT_EQ(loaded.mTvGuyPathId, mReporterPath->GetId());
    EXPECT_FLOAT_EQ(loaded.mSliceCarPosition[2], 33.0f);
    EXPECT_FLOAT_EQ(loaded.mStopPanicAfter, 6.0f);
    EXPECT_TRUE(loaded.mFireOut);
    EXPECT_EQ(loaded.mInjuredPersons, source.mInjuredPersons);
    EXPECT_FALSE(loaded.mInjuredPersons.empty());
    // The source held 5 and true in these two members. The values found here are those of a fresh
    // mission, which shows that the record does not carry them.
    EXPECT_FLOAT_EQ(loaded.mSliceCarPositionW, 0.0f);
    EXPECT_FALSE(loaded.mShearsStage);

    // the mission's part begins with mStarted and the rain fade
    EMemoryArchive again(*out.GetStream());
    again.SetVersion(kSaveVersion);
    // A plain base mission reads its own part and leaves the archive where the derived part
    // begins. The three raw reads that follow then pin the order of the first fields.
    EMission skipped;
    ASSERT_TRUE(skipped.SerializeFrom(&again));
    bool started = false;
    bool done = true;
    float start = 0.0f;
    // A read returns a positive number on success. Stopping here keeps the test from comparing the
    // preset values as if they had been read.
    ASSERT_GT(again.ReadBool(&started), 0);
    ASSERT_GT(again.ReadBool(&done), 0);
    ASSERT_GT(again.ReadFloat(&start), 0);
    EXPECT_TRUE(started);
    EXPECT_FALSE(done);
    // 0.8 is the intensity the rain had at the start. The current value was set to 0.4, so a
    // record that wrote the two in the other order would fail here.
    EXPECT_FLOAT_EQ(start, 0.8f);
}

TEST_F(Mission01Test, ADamagedRecordIsRefused)
{
    MakeCrossroads();
    EMission01& source = Started();
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // Cuts at a quarter, a half and three quarters of the record, and one that drops just the last
    // 8 bits. The last cut shows that even the final byte is missed.
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        // A new mission for each cut, because a refused load may leave the object partly filled.
        EMission01 loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
    }
}

} // namespace mission01test
