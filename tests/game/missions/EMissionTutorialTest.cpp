// The tutorial mission on a small training ground made in the test: the
// actors it binds by name, its parameter file, the tick (welcome, camera
// objectives and heading, marker pulse), the camera stages, the result and
// the way out of the session, the save record and the background scenes
// driven through the hooks the action lists call.

#include "EMissionTutorialFixture.h"
#include "game/actions/EActionEnterCar.h"
#include "game/missions/MissionActorIds.h"

namespace tutorialtest
{

// ---- Start ----

TEST_F(TutorialTest, StartBindsEveryNamedActor)
{
    // The ground must exist before the mission starts, because the start looks the actors up by
    // name. Everything checked below is the state left by that one start, with no tick in between.
    MakeGround();
    const EMissionTutorial& mission = Started();
    EXPECT_EQ(mission.GetMissionNumber(), 20);
    // Pairs a slot of the mission's name table with the actor the ground holds for it, so a
    // failing row points at one binding. The six helicopter destinations are left to the loop
    // further down.
    struct Case
    {
        EMissionTutorial::Named which;
        EActor* actor;
    };
    const Case cases[] = {
        {EMissionTutorial::kDogLeader, mDogLeader},
        {EMissionTutorial::kDog, mDog},
        {EMissionTutorial::kDogDigEffect, mDigEffect},
        {EMissionTutorial::kCrane1, mCrane1},
        {EMissionTutorial::kCrane2, mCrane2},
        {EMissionTutorial::kStoneDest1Left, mStoneDest[0]},
        {EMissionTutorial::kStoneDest1Right, mStoneDest[1]},
        {EMissionTutorial::kStoneDest2Left, mStoneDest[2]},
        {EMissionTutorial::kStoneDest2Right, mStoneDest[3]},
        {EMissionTutorial::kBulldozer, mBulldozer},
        {EMissionTutorial::kFireCar, mFireCar},
        {EMissionTutorial::kBurningHouse, mBurning},
        {EMissionTutorial::kCoolableHouse, mCoolable},
        {EMissionTutorial::kDiver, mDiver},
        {EMissionTutorial::kStreetCar, mStreetCar},
        {EMissionTutorial::kStreetDummy, mDummy},
        {EMissionTutorial::kStreetFireDepartment, mStreetEngine},
        {EMissionTutorial::kStreetHeli, mStreetHeli},
        {EMissionTutorial::kLandingMarker, mLanding},
        {EMissionTutorial::kStreetMarker, mStreetMarker},
        {EMissionTutorial::kTecRescue1Car, mTecCar1},
        {EMissionTutorial::kTecRescue2Car, mTecCar2},
        {EMissionTutorial::kPoliceCar, mPoliceCar},
        {EMissionTutorial::kIntroHeliDest, mIntroDest},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(TextOf(c.actor->GetName()));
        EXPECT_EQ(mission.GetNamedId(c.which), c.actor->GetId());
    }
    // The cast relies on the six destination slots lying next to each other in the enum, in the
    // same order as the helicopters. Inserting a slot between them, or reordering either list,
    // makes this loop compare the wrong pairs.
    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            mission.GetNamedId(static_cast<EMissionTutorial::Named>(EMissionTutorial::kHeliRescue1Dest + i)),
            mHeliDests[i]->GetId());
        const EMissionTutorial::HeliRecord& record = mission.GetHeli(static_cast<EMissionTutorial::Heli>(i));
        EXPECT_EQ(record.mId, mHelis[i]->GetId());
        EXPECT_FLOAT_EQ(record.mPosition.x, mHelis[i]->GetPosition().x);
        EXPECT_FALSE(mHelis[i]->mSelectable);
    }
    // seats: the special unit's 8, the technical rescue 2 each, the police 6
    const int32_t seats[] = {4, 4, 8, 2, 2, 6};
    // The index is the helicopter's enum value, so the seat list has to stay in enum order. The
    // later boarding tests use the same indices.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(mHelis[i]->mNumSeats, seats[i]) << i;
    // the police car's crew is counted and, like the technical crews, kept
    // from the player
    EXPECT_EQ(mission.mPoliceCrewCount, 3);
    // A seat holds a person's identifier and 0 means empty. The police car has more seats than its
    // crew of three, so the zeros are skipped before the person is looked up.
    for (int32_t seat : mPoliceCar->mSeats)
    {
        if (seat != 0)
        {
            EXPECT_FALSE(mScene->GetPerson(seat)->mSelectable);
        }
    }
    // markers: inactive at level 0.5
    for (ELiquid* marker : {mLanding, mStreetMarker})
    {
        EXPECT_FALSE(marker->IsActive());
        EXPECT_FLOAT_EQ(marker->GetLevel(), 0.5f);
    }
    // groups: hidden, not selectable, with their start positions
    ASSERT_EQ(mission.mRescue1Group.size(), 3u);
    // A group may hold a single person, so the group code cannot count on a fixed size. The three
    // groups start here with 3, 1 and 2 members.
    EXPECT_EQ(mission.mRescue2Group.size(), 1u);
    ASSERT_EQ(mission.mSekGroup.size(), 2u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mission.mRescue1Group[i].mPerson, mRescue1Group[i]->GetId());
        EXPECT_FLOAT_EQ(mission.mRescue1Group[i].mPosition.y, mRescue1Group[i]->GetPosition().y);
        EXPECT_TRUE(mRescue1Group[i]->IsHidden());
        EXPECT_FALSE(mRescue1Group[i]->mSelectable);
    }
    // shooters: both targets needed; the hidden one invisible, the visible
    // one shootable; "SP" counts as "SS" does
    ASSERT_EQ(mission.mShooters.size(), 3u);
    // Record i has to belong to shooter i of the ground, since the waiting time is later derived
    // from the record's index. A shooter lacking one of the two targets must not produce a record.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mission.mShooters[i].mShooter, mShooters[i]->GetId());
        EXPECT_EQ(mission.mShooters[i].mVisibleTarget, mVisibleTargets[i]->GetId());
        EXPECT_EQ(mission.mShooters[i].mHiddenTarget, mHiddenTargets[i]->GetId());
        EXPECT_TRUE(mHiddenTargets[i]->mVisibilityHeld);
        EXPECT_FALSE(mVisibleTargets[i]->mVisibilityHeld);
        EXPECT_TRUE(mVisibleTargets[i]->HasFlags(kObjectFlagShootable));
    }
    // the rest of the set-up
    EXPECT_EQ(mission.mCrane1StonesRight, std::vector<int32_t>{mStone1->GetId()});
    // Both cranes begin with one stone on the right and nothing else. The crane test depends on
    // that count, because carrying a single stone empties the list and turns the direction at
    // once.
    EXPECT_EQ(mission.mCrane2StonesRight.size(), 1u);
    // With a dog on the ground the start already records path 0 as taken. On a ground without one
    // the value stays -1, as the next test checks.
    EXPECT_EQ(mission.mLastDogPath, 0);
    EXPECT_FLOAT_EQ(mDummy->mLifeLossRate, 0.0f);
    EXPECT_FALSE(mCoolable->HasFlags(128));
    EXPECT_FALSE(mDogLeader->mSelectable) << "a person of no player unit";
    EXPECT_TRUE(mission.IsCutsceneMode());
}

// The mission has to survive a ground with none of its names, including the first tick that starts
// the intro. One person and one vehicle are present, so the lookups run over real actors and
// simply match nothing.
TEST_F(TutorialTest, StartOnAGroundWithoutTheNamesBindsNothing)
{
    Person(u"Somebody", 100, 100);
    Vehicle(u"Some_Car", 0, 300, 300);
    const EMissionTutorial& mission = Started();
    // An unbound name reads 0, while an unbound helicopter record reads -1. The two markers
    // differ, so a check for a missing helicopter cannot borrow the test used for names.
    for (int32_t i = 0; i < EMissionTutorial::kNamedCount; ++i)
        EXPECT_EQ(mission.GetNamedId(static_cast<EMissionTutorial::Named>(i)), 0) << i;
    for (int32_t i = 0; i < EMissionTutorial::kHeliCount; ++i)
        EXPECT_EQ(mission.GetHeli(static_cast<EMissionTutorial::Heli>(i)).mId, -1) << i;
    EXPECT_EQ(mission.mLastDogPath, -1);
    // the intro and the background find nothing to act on
    mMission->Tick();
    // The stage moves to 1 although no actor was found, so the intro's progress does not hang on
    // the bindings.
    EXPECT_EQ(mission.GetCameraStage(), 1);
}

// ---- Parameters ----

TEST_F(TutorialTest, ParametersComeFromTheFileOnlyWhenItOpens)
{
    // One state of the parameter file. The missing key has a meaning only together with the file,
    // and a null pointer leaves the file whole.
    struct Case
    {
        const char* name;
        bool withFile;
        const char* missingKey;
    };
    for (const Case& c :
         {Case{"no file", false, nullptr}, Case{"whole file", true, nullptr},
          Case{"without the shooter factor", true, "Shooter_ShootIntervalMultiplicationFactor"},
          Case{"without a transition time", true, "Cutscene_AccidentTrainingAreaPart2_CameraTransitionTime"}})
    {
        SCOPED_TRACE(c.name);
        // Clears away what the previous round wrote, so each round starts without a file and the
        // withFile flag alone decides whether there is one.
        std::filesystem::remove(Path("game/data/specs/missions/tutorial.xml"));
        if (c.withFile)
        {
            // the committed file, less the key
            std::string body =
                vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/tutorial.xml");
            if (c.missingKey != nullptr)
            {
                // The opening bracket and the trailing space make the search match the whole
                // element name. Without the space, a key that begins with the same letters could
                // be found and removed instead.
                const size_t at = body.find(std::string("<") + c.missingKey + " ");
                ASSERT_NE(at, std::string::npos);
                // Cuts from the bracket through the end of that line, newline included. This
                // counts on the element sitting on a single line of the file.
                body.erase(at, body.find('\n', at) + 1 - at);
            }
            WriteData("specs/missions/tutorial.xml", body);
        }
        const EMissionTutorial& mission = Started();
        // The key is told apart by its beginning: a find result of 0 means the name starts with
        // Shooter. The other key tried here is then the transition time.
        const bool factorMissing = c.missingKey != nullptr && std::string(c.missingKey).find("Shooter") == 0;
        const bool transitionMissing = c.missingKey != nullptr && !factorMissing;
        EXPECT_FLOAT_EQ(mission.mShooterMinShootInterval, c.withFile ? 6.0f : 8.0f);
        // Three outcomes are possible. Without a file the built-in 1.1 stays, with the whole file
        // it is 1.5, and with a file that lacks the key it is 0. A missing key therefore does not
        // fall back to the built-in value.
        EXPECT_FLOAT_EQ(mission.mShooterIntervalFactor, factorMissing ? 0.0f : (c.withFile ? 1.5f : 1.1f));
        EXPECT_FLOAT_EQ(mission.mObjectiveMoveCameraXYTime, c.withFile ? 25.0f : 20.0f);
        EXPECT_FLOAT_EQ(mission.mFinalCutsceneTime, c.withFile ? 9.0f : 8.0f);
        EXPECT_FLOAT_EQ(mission.mIntroCameraSpeed, c.withFile ? 600.0f : 500.0f);
        EXPECT_FLOAT_EQ(mission.mTransitionTimes[0], c.withFile ? 4.0f : 5.0f);
        // Entry 4 of the transition times is the one filled from the removed key, so it alone
        // drops to 0 while entry 0 keeps the file's 4.0. With no file both stay at 5.0.
        EXPECT_FLOAT_EQ(mission.mTransitionTimes[4], transitionMissing ? 0.0f : (c.withFile ? 3.5f : 5.0f));
        EXPECT_FLOAT_EQ(mission.mStartCutscene03Time, c.withFile ? 4.0f : 5.0f);
        // The mission is destroyed before the next round creates its successor. The reference
        // taken above is dead from here on and is bound again in the new round.
        mMission.reset();
    }
}

// ---- Tick ----

TEST_F(TutorialTest, TheWelcomeWaitsForTheNoticeToBeAnswered)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    // The start hook resets the notice, so an answer left from before cannot count. The test
    // therefore gives its answer only after this call.
    mission.OnStarted();
    EXPECT_EQ(mLog, std::vector<std::string>{"reset notice"});
    mLog.clear();
    // Several ticks pass unanswered to show that the welcome waits for the answer and not for a
    // number of ticks.
    for (int32_t i = 0; i < 5; ++i)
        mission.Tick();
    EXPECT_FALSE(mission.mHint02Played);
    // The timer must not exist yet. It is created together with the welcome, so its seven seconds
    // run from the answer and not from the start of the mission.
    EXPECT_EQ(mission.GetTimers().Find(BLString("Timer_HBB")), nullptr);
    // the intro began on the first tick, once
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "hide camera icon"), 1);
    mLog.clear();

    mTutorialNoticeAnswer = true;
    // The first tick after the answer plays the welcome and the second must not repeat it. That is
    // why the counts below are compared with exactly 1.
    mission.Tick();
    mission.Tick();
    EXPECT_TRUE(mission.mHint02Played);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "play SUPERV_TUTORIAL_02"), 1);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "instruction SUPERV_TUTORIAL_02"), 1);
    EXPECT_EQ(mInstructionY, std::vector<float>{}) << "y -1 is left as it is";
    const MissionTimer* timer = mission.GetTimers().Find(BLString("Timer_HBB"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_FLOAT_EQ(timer->GetInterval(), 7.0f);
    EXPECT_EQ(timer->GetMode(), 1);
}

TEST_F(TutorialTest, TheZoomObjectiveTurnsTheHeadingTo270WithoutOvershoot)
{
    EMissionTutorial& mission = Started();
    // Marks the intro as already begun, so the tick does not start it and move the camera while
    // the heading is being measured. The marker and extinguishing tests do the same.
    mission.mIntroStarted = true;
    mission.mWatchCameraZoom = true;
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    struct Case
    {
        float heading;
        float ticksPerSecond;
        // Worked through: 271 at 20 ticks moves 0.5, although 2 x 1 / 20 would give 0.1, so the
        // turn has a floor of 10 degrees a second. At 10 ticks that floor is a full degree and
        // lands on 270. From 260 the step is 2 x 10 / 20 = 1. At 269.995 the heading is close
        // enough and is left alone.
        float afterOneTick;
    };
    // 80 counts as 440: step 2 x 170 / 20 = 17
    for (const Case& c :
         {Case{80.0f, 20.0f, 423.0f}, Case{271.0f, 20.0f, 270.5f}, Case{271.0f, 10.0f, 270.0f},
          Case{260.0f, 20.0f, 261.0f}, Case{269.995f, 20.0f, 269.995f}})
    {
        SCOPED_TRACE(c.heading);
        // The step is derived from the configured tick rate and not from the frame's time delta,
        // so the rate is what the cases vary.
        k7_tickspersecond.SetFloat(c.ticksPerSecond);
        camera->SetPosition(kit::Vector(1000.0f, 1000.0f, 2000.0f));
        camera->SetOrientation(c.heading, 40.0f, 0.0f);
        // Taken before the tick, because turning the heading alone would swing the view away. The
        // mission has to move the camera's position along with it, which the comparison after the
        // tick checks.
        const kit::Vector lookAt = camera->GetLookAtPoint();
        mission.Tick();
        EXPECT_NEAR(camera->GetOrientation().x, c.afterOneTick, 1e-3f);
        EXPECT_FLOAT_EQ(camera->GetOrientation().y, 40.0f);
        // the camera still looks at the same point
        const kit::Vector after = camera->GetLookAtPoint();
        EXPECT_NEAR(after.x, lookAt.x, 0.5f);
        EXPECT_NEAR(after.y, lookAt.y, 0.5f);
        // Two hundred ticks are ample for the slowest case. The distance shrinks by a tenth per
        // tick at first and is finished off at the minimum step, so a heading that swung around
        // 270 would still show at the end.
        for (int32_t i = 0; i < 200; ++i)
            mission.Tick();
        EXPECT_NEAR(camera->GetOrientation().x, c.heading == 269.995f ? 269.995f : 270.0f, 1e-4f);
    }
    // the zoom objective itself
    mission.GetObjectives().Create(BLString("TUT_OBJECTIVE_04"));
    // The objective measures the camera against this stored position. The last case left the
    // heading in its resting zone, so the ticks below do not shift the camera themselves and the
    // height added by the test is the only change.
    mission.mCameraPositionRef = camera->GetPosition();
    camera->SetPosition(camera->GetPosition() + kit::Vector(0.0f, 0.0f, 9.0f));
    mission.Tick();
    EXPECT_FALSE(mission.GetObjectives().IsSet(BLString("TUT_OBJECTIVE_04")));
    // Adds to the 9 units already moved, giving 11 in total. The distance that fulfils the
    // objective thus lies between 9 and 11, and it is measured from the reference and not from the
    // previous tick.
    camera->SetPosition(camera->GetPosition() + kit::Vector(0.0f, 0.0f, 2.0f));
    mission.Tick();
    EXPECT_TRUE(mission.GetObjectives().IsSet(BLString("TUT_OBJECTIVE_04")));
}

TEST_F(TutorialTest, TheLandingMarkerPulsesFirstAtThreeTenthsAUnitASecond)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    mission.mIntroStarted = true;
    mission.mLandingMarkerPulse = true;
    // Both pulses are switched on together to show the precedence: while the landing marker's flag
    // is set, the street marker stays inactive at its starting level.
    mission.mStreetMarkerPulse = true;
    mTime.delta = 0.5f; // 0.15 a tick
    std::vector<float> levels;
    for (int32_t i = 0; i < 6; ++i)
    {
        mission.Tick();
        levels.push_back(mLanding->GetLevel());
    }
    // The level is held within 0.5 and 0.9. From 0.8 a step would reach 0.95, so it stops at 0.9
    // and turns. On the way down 0.6 would become 0.45, so it stops at 0.5 and turns again.
    const std::vector<float> expected = {0.65f, 0.8f, 0.9f, 0.75f, 0.6f, 0.5f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(levels[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(mLanding->IsActive());
    EXPECT_FALSE(mStreetMarker->IsActive());
    EXPECT_FLOAT_EQ(mStreetMarker->GetLevel(), 0.5f);
    // the direction turned at 0.5 and is shared: the street marker rises
    mission.mLandingMarkerPulse = false;
    // The landing marker ended exactly at its lower limit, so the shared direction already points
    // upwards. The street marker therefore goes from 0.5 to 0.65 on its first tick.
    mission.Tick();
    EXPECT_TRUE(mStreetMarker->IsActive());
    EXPECT_NEAR(mStreetMarker->GetLevel(), 0.65f, 1e-5f);
}

TEST_F(TutorialTest, AutomaticExtinguishingCoolsTheLastBurningFireWithFuel)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    mission.mIntroStarted = true;
    // burning with fuel, burning with fuel, burning without fuel, not burning
    std::vector<EFireObject*> fires;
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        ASSERT_NE(fire, nullptr);
        // The conditions are spread so that the wanted fire is neither the first nor the last in
        // the list. Seen from the end, fire 3 is not burning, fire 2 has no fuel, and fire 1 is
        // the first to meet both.
        fire->SetFireBurning(i < 3);
        fire->SetFuel(i == 2 ? 0.0f : 1.0f);
        mBurning->mFireObjects.push_back(fire);
        fires.push_back(fire);
    }
    mission.SetAutoExtinguish(true);
    mission.Tick();
    // The mission cools through the heat input and does not put the fire out directly, so the fire
    // still burns after this tick and the flag stays set. The others must keep a heat input of 0.
    EXPECT_FLOAT_EQ(fires[1]->GetHeatInput(), -100.0f);
    for (int32_t i : {0, 2, 3})
        EXPECT_FLOAT_EQ(fires[i]->GetHeatInput(), 0.0f) << i;
    EXPECT_TRUE(mission.IsAutoExtinguishing());

    // the unused helper puts out that same fire at once
    EMissionTutorial::ExtinguishLastFire(mBurning);
    EXPECT_FALSE(fires[1]->IsFireBurning());
    EXPECT_TRUE(fires[0]->IsFireBurning());

    // none burning with fuel any more: the flag clears
    fires[0]->SetFireBurning(false);
    // Fire 2 is still burning but has no fuel, so it does not count. That leaves nothing to cool,
    // and the mission ends the automatic extinguishing itself.
    mission.Tick();
    EXPECT_FALSE(mission.IsAutoExtinguishing());
    // a house without fire objects clears it too; a missing house keeps it
    mBurning->mFireObjects.clear();
    mission.SetAutoExtinguish(true);
    mission.Tick();
    EXPECT_FALSE(mission.IsAutoExtinguishing());
    // An identifier of 0 stands for a house that was never bound. The tick then returns without a
    // decision, unlike the case of a bound house with an empty fire list.
    mission.mNamed[EMissionTutorial::kBurningHouse] = 0;
    mission.SetAutoExtinguish(true);
    mission.Tick();
    EXPECT_TRUE(mission.IsAutoExtinguishing());
}

// ---- Camera stages ----

TEST_F(TutorialTest, CameraStagesContinueOnEachMoveEnd)
{
    MakeGround();
    const kit::Vector look(45.0f, 30.0f, 0.0f);
    // These three camera locations are what the first sequence moves through. With them present
    // the console stays silent, which the count of zero below depends on.
    for (const char* name : {"2_cutscene1", "2_cutscene2", "2_cutscene3"})
        mScene->AddCameraLocation(BLString(name), kit::Vector(100.0f, 200.0f, 1500.0f), look);
    EMissionTutorial& mission = Started();
    for (const char* id : {"TUT_OBJECTIVE_01", "TUT_OBJECTIVE_04", "TUT_OBJECTIVE_05"})
        mission.GetObjectives().Create(BLString(id));
    // Enters the sequence in the middle, so the test drives the end of each move by hand and needs
    // neither the intro nor real camera motion.
    mission.SetCameraStage(3);
    // Drops whatever the start printed, so the counts of missing locations cover only the stages
    // run here.
    mConsole->Forget();
    EXPECT_TRUE(mission.OnCameraPathFinished());
    EXPECT_EQ(mission.GetCameraStage(), 4);
    // The step from stage 3 to 4 removes objectives 01 and 04 but leaves 05. All three were
    // created beforehand, so a null result means removed and not never present.
    EXPECT_EQ(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_01")), nullptr);
    EXPECT_EQ(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_04")), nullptr);
    EXPECT_NE(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_05")), nullptr);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 5);
    EXPECT_EQ(Printed("not found"), 0);
    mission.OnCameraPathFinished();
    // Stage 5 is the last of this sequence and returns to 0, the resting state. The camera
    // switches are off after this ending, while the ending after stage 8 leaves them as they were.
    EXPECT_EQ(mission.GetCameraStage(), 0);
    const std::vector<std::pair<HudDialog, float>> slides = {
        {HudDialog::Navigator, 4.0f}, {HudDialog::InfoBar, 2.5f}, {HudDialog::Objectives, 1.0f}};
    EXPECT_EQ(mSlides, slides);
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled || ::CameraEntryEnabled);
    // stage 0 does nothing
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 0);
    EXPECT_EQ(mSlides.size(), 3u);

    // the accident area: the street helicopter's step at stage 6, a missing
    // marker stalls with its console line; its end leaves the camera alone
    ::CameraMoveEnabled = true;
    mission.SetCameraStage(6);
    mission.OnCameraPathFinished();
    // The stage number advances even though the location is missing. Only the move is absent, so
    // the sequence continues here because the test reports the next move's end itself.
    EXPECT_EQ(mission.GetCameraStage(), 7);
    EXPECT_EQ(Printed("3_cutscene2 not found!"), 1);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 8);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 0);
    // The slide record is never cleared, so three entries from the first ending and three from
    // this one make six.
    EXPECT_EQ(mSlides.size(), 6u);
    EXPECT_TRUE(::CameraMoveEnabled);
}

TEST_F(TutorialTest, TheIntrosEndHidesTheHudAndSendsTheIntroHelicopter)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    // Gives the camera input nonzero values first, so the zeros checked at the end prove a reset.
    // Movement left over from before the switches went off would otherwise remain in the input.
    QOR::GetCameraInput().mMoveX = 3.0f;
    QOR::GetCameraInput().mZoomSpeed = 2.0f;
    mission.Tick();
    ASSERT_EQ(mission.GetCameraStage(), 1);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    mLog.clear();
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 0);
    // The controller's cutscene has ended here, yet the mission's own cutscene mode is still on,
    // as the last line checks. They are two separate states and one must not be read for the
    // other.
    EXPECT_FALSE(mission.GetCutsceneController().IsCutsceneRunning());
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "hide hud"), 1);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "play SUPERV_TUTORIAL_01"), 1);
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled || ::CameraEntryEnabled);
    EXPECT_FLOAT_EQ(QOR::GetCameraInput().mMoveX, 0.0f);
    EXPECT_FLOAT_EQ(QOR::GetCameraInput().mZoomSpeed, 0.0f);
    EXPECT_EQ(Queue(*mIntroHeli), std::vector<std::string>{"EActionFlyTo"});
    const MissionTimer* timer = mission.GetTimers().Find(BLString("Timer_SMAICTF"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->GetInterval(), 26.0f);
    // the tutorial stays in cutscene mode
    EXPECT_TRUE(mission.IsCutsceneMode());
}

// ---- Result and the way out ----

class TutorialSessionTest : public TutorialTest
{
protected:
    // Builds a running session around the mission, so that the result, the pending load and the
    // end of the session pass through the game's own frame step. The hook only records the
    // requested index, so no campaign mission is loaded by the test.
    void SetUp() override
    {
        TutorialTest::SetUp();
        GetFrameHooks().startCampaignMission = [this](int32_t index, bool) { mStarted.push_back(index); };
        mGame = StartGame(0);
        MakeGround();
        // The mission is handed to the game and not deleted here. Once the session has ended, the
        // game no longer returns a mission, so a pointer kept from this point would be stale.
        auto* mission = new EMissionTutorial();
        mGame->SetMission(mission);
        mission->Start();
        mission->OnStarted();
    }
    void Frame()
    {
        // Moves the clock by a twentieth of a second, so 20 frames make one second. The frame
        // counts in the long run below are built on this.
        mTime.now += 0.05;
        mGame->UpdateFrame(1);
    }
    // Asks the game afresh on each use, because the mission can vanish during a frame. Tests that
    // run frames check for null before going on.
    EMissionTutorial* Mission() const { return static_cast<EMissionTutorial*>(mGame->GetMission()); }

    QOR::Game* mGame = nullptr;
    std::vector<int32_t> mStarted;
};

TEST_F(TutorialSessionTest, ACompletedTutorialWithoutTheNoticeConfirmedOnlyReportsTheWin)
{
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    ASSERT_NE(Mission(), nullptr);
    EXPECT_EQ(Mission()->GetResult(), 0);
    // The stop count belongs to a shared manager and may already be above zero, so the test
    // compares with this starting value.
    const int32_t stops = EMusicManager::GetInstance()->GetStopCount();
    Mission()->SetCompleted(true);
    EXPECT_EQ(Mission()->GetResult(), 1);
    Frame();
    // in cutscene mode a win asks for the campaign's first mission
    EXPECT_EQ(mGame->GetPendingLoadIndex(), 1u);
    // The request and its execution are one frame apart. The first frame after the win sets the
    // pending index to 1, and this one passes it to the hook.
    Frame();
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
    ASSERT_NE(mGame->GetMission(), nullptr) << "the session goes on";
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    EXPECT_EQ(EMusicManager::GetInstance()->GetStopCount(), stops) << "nothing was stopped";
}

TEST_F(TutorialSessionTest, AConfirmedNoticeEndsTheSessionAtTheNextFrame)
{
    Frame();
    // The answer has to be in place before the win is reported, since it decides whether the
    // session ends as well or, as in the test above, simply goes on.
    mNoticeAccepted = true;
    Mission()->SetCompleted(true);
    mLog.clear();
    Frame();
    // the mission still runs to the end of this frame
    ASSERT_NE(mGame->GetMission(), nullptr);
    // The win only leaves a request here. Tearing the session down at once would remove the
    // mission while its own frame is still running, so the next frame carries the request out.
    EXPECT_TRUE(QOR::IsSessionEndRequested());
    EXPECT_GE(EMusicManager::GetInstance()->GetStopCount(), 2);
    EXPECT_GE(std::count(mLog.begin(), mLog.end(), "hide hud"), 1);
    // Makes sure the scene holds actors before the end, because otherwise the zero expected after
    // the next frame would prove nothing.
    ASSERT_GT(mScene->GetActors().GetCount(), 0);
    Frame();
    EXPECT_EQ(mGame->GetMission(), nullptr);
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    EXPECT_EQ(mScene->GetActors().GetCount(), 0) << "the scene is reset";
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "restore buttons"), 1);
    // the win's campaign start follows in the same step
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
    // One more frame shows that the campaign start was used up and is not sent a second time.
    Frame();
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
}

TEST_F(TutorialSessionTest, ASessionThatEndsBeforeTheNextFrameTakesTheRequestAlong)
{
    mNoticeAccepted = true;
    Mission()->SetCompleted(true);
    // No frame has run since the win was set, and the request for the session's end already stands
    // once the result is read. Reading the result can therefore have effects beyond returning a
    // number.
    EXPECT_EQ(Mission()->GetResult(), 1);
    ASSERT_TRUE(QOR::IsSessionEndRequested());
    mGame->EndSession();
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    // a new session is not ended by the old request
    auto* next = new EMissionTutorial();
    mGame->SetMission(next);
    // If the old request had survived, this frame would end the new session and the mission would
    // be gone. The comparison by pointer shows that it is still the same one.
    Frame();
    EXPECT_EQ(mGame->GetMission(), next);
}

TEST_F(TutorialSessionTest, TheBackgroundRunsHeadlessForAGameMinute)
{
    EVehicle* sek = mHelis[EMissionTutorial::kHeliSek];
    Frame();
    // the intro's first call: the special unit's helicopter is at its
    // destination, waits 11 s and flies home
    ASSERT_TRUE(Mission()->mHeliPhase[EMissionTutorial::kHeliSek]);
    EXPECT_EQ(Queue(*sek), (std::vector<std::string>{"EActionWait", "EActionFlyTo"}));
    // 12 x 20 frames at 0.05 s are 12 seconds, one more than the helicopter's wait of 11. The
    // margin keeps the check off the exact frame on which the wait runs out.
    for (int32_t i = 0; i < 12 * 20; ++i)
        Frame();
    ASSERT_NE(Mission(), nullptr);
    EXPECT_FALSE(sek->HasAction("EActionWait")) << "the wait is over";
    // Another 48 seconds bring the run to about a minute, long enough for a group to walk in and
    // for the flights and shots to repeat.
    for (int32_t i = 0; i < 48 * 20; ++i)
        Frame();
    ASSERT_NE(Mission(), nullptr);
    EXPECT_EQ(Mission()->GetResult(), 0);
    // Compares two counts instead of demanding zero. They are equal only if all the lines about
    // something missing are the one about the camera path.
    EXPECT_EQ(Printed("not found!"), Printed("cutscene not found!"))
        << "only the camera path this ground lacks";
    // the shooters took their turns: each waited and shot at least once
    for (EPerson* shooter : mShooters)
        EXPECT_FALSE(shooter->HasAction("EActionWait") && WaitAt(*shooter, 0) > 8.0f + 1.1f * 3.0f);
    // through the real action lists: the rescue group walked in, each
    // boarding was skipped and counted, and the helicopter took off on the
    // last one; the special unit's helicopter came home
    EXPECT_TRUE(mHelis[EMissionTutorial::kHeliRescue1]->HasAction("EActionFlyTo"));
    // The counter is back at 0 because the last boarding resets it for the next round, not because
    // nobody arrived. The flight expected above tells the two apart.
    EXPECT_EQ(Mission()->mRescue1Boarded, 0);
    EXPECT_EQ(mHelis[EMissionTutorial::kHeliRescue1]->GetNumPassengers(), 0);
    EXPECT_FALSE(Mission()->mHeliPhase[EMissionTutorial::kHeliSek]);
}

// ---- Save record ----

TEST_F(TutorialTest, TheSaveRecordComesBackWholeAndSetsCutsceneMode)
{
    MakeGround();
    EMissionTutorial& source = Started();
    // The fields get values that differ from what the start leaves, so a field that is skipped or
    // read from the wrong place shows up. Neighbouring flags are deliberately left alone as a
    // contrast.
    source.mCompleted = true;
    source.mShearsTaken = true;
    source.mParamedicBoarded = true;
    source.mFinalCutsceneTime = 12.5f;
    source.SetCameraStage(7);
    source.mTransitionTimes[5] = 9.25f;
    source.mLastDogPath = 3;
    source.mCrane2Direction = false;
    source.mReservedFlag = true;
    // All four components are set, because the record has to carry w as well. A reader that took
    // only three floats would shift everything that follows.
    source.mCameraPositionRef = kit::Vector(1.0f, 2.0f, 3.0f, 4.0f);
    source.mCameraRotationRef = kit::Vector(5.0f, 6.0f, 7.0f, 8.0f);
    source.mCameraStartPosition = kit::Vector(9.0f, 10.0f, 11.0f, 12.0f);
    source.mSekBoarded = 2;
    source.mHeliPhase[EMissionTutorial::kHeliPolice] = true;
    source.mShearsAllowed = true;
    source.mFireDepartmentCrew = {41, 42};
    source.SetAutoExtinguish(true);

    EMissionTutorial loaded;
    // Checked before loading, so that the cutscene mode seen afterwards must have come from
    // reading the record and not from the constructor.
    EXPECT_FALSE(loaded.IsCutsceneMode());
    ASSERT_TRUE(SaveRoundTrip(source, loaded));
    EXPECT_TRUE(loaded.IsCutsceneMode());
    EXPECT_FALSE(loaded.IsAutoExtinguishing()) << "the automatic extinguishing is not saved";
    EXPECT_TRUE(loaded.mCompleted);
    EXPECT_TRUE(loaded.mShearsTaken);
    EXPECT_TRUE(loaded.mParamedicBoarded);
    // Never set in the source, so it must come back false. Together with the true flags around it,
    // this shows a boolean that slipped by one place.
    EXPECT_FALSE(loaded.mDummyLifted);
    EXPECT_FLOAT_EQ(loaded.mFinalCutsceneTime, 12.5f);
    EXPECT_EQ(loaded.GetCameraStage(), 7);
    EXPECT_FLOAT_EQ(loaded.mTransitionTimes[5], 9.25f);
    EXPECT_EQ(loaded.mLastDogPath, 3);
    // Crane 1 keeps the direction from the start while crane 2 was turned, so a swap of the two
    // flags would be noticed.
    EXPECT_TRUE(loaded.mCrane1Direction);
    EXPECT_FALSE(loaded.mCrane2Direction);
    EXPECT_TRUE(loaded.mReservedFlag);
    EXPECT_FLOAT_EQ(loaded.mCameraPositionRef.w, 4.0f);
    EXPECT_FLOAT_EQ(loaded.mCameraRotationRef.x, 5.0f);
    EXPECT_FLOAT_EQ(loaded.mCameraStartPosition.z, 11.0f);
    // This value was not set by the test but counted by the start. The loaded mission never runs
    // its own start, so the number can only come from the record.
    EXPECT_EQ(loaded.mPoliceCrewCount, 3);
    EXPECT_EQ(loaded.mSekBoarded, 2);
    EXPECT_TRUE(loaded.mHeliPhase[EMissionTutorial::kHeliPolice]);
    EXPECT_FALSE(loaded.mHeliPhase[EMissionTutorial::kHeliSek]);
    EXPECT_TRUE(loaded.mShearsAllowed);
    for (int32_t i = 0; i < EMissionTutorial::kNamedCount; ++i)
    {
        const auto which = static_cast<EMissionTutorial::Named>(i);
        EXPECT_EQ(loaded.GetNamedId(which), source.GetNamedId(which)) << i;
    }
    EXPECT_EQ(loaded.GetHeli(EMissionTutorial::kHeliSek).mId, source.GetHeli(EMissionTutorial::kHeliSek).mId);
    EXPECT_EQ(loaded.mCrane1StonesRight, source.mCrane1StonesRight);
    EXPECT_EQ(loaded.mFireDepartmentCrew, (std::vector<int32_t>{41, 42}));
    EXPECT_EQ(loaded.mReservedList, source.mReservedList) << "the locked units the save listed";
    ASSERT_EQ(loaded.mShooters.size(), 3u);
    EXPECT_EQ(loaded.mShooters[2].mHiddenTarget, source.mShooters[2].mHiddenTarget);
    EXPECT_EQ(loaded.mShooters[2].mVisibleTarget, source.mShooters[2].mVisibleTarget);
    ASSERT_EQ(loaded.mSekGroup.size(), 2u);
    EXPECT_FLOAT_EQ(loaded.mSekGroup[1].mPosition.y, source.mSekGroup[1].mPosition.y);
}

// A unit's own save record leaves out whether the player may select it; the
// steps' locks come back with the tutorial's record onto the units a load
// makes anew (all selectable).
TEST_F(TutorialTest, TheSelectionLocksComeBackWithTheRecord)
{
    MakeGround();
    EMissionTutorial& source = Started();
    // a step has offered the diver and the fire engine and locked the dummy
    mDiver->mSelectable = true;
    mFireCar->mSelectable = true;
    mDummy->mSelectable = false;
    std::vector<std::pair<EGenericObject*, bool>> units;
    // Takes both vehicles and persons, and notes each unit's state before anything is written. The
    // comparison at the end uses these notes and not the units, whose flags are overwritten in
    // between.
    for (int32_t kind : {kActorVehicle, kActorPerson})
    {
        for (int32_t id : MissionActorIdsOfKind(kind))
        {
            EGenericObject* unit = mScene->GetGenericObject(id);
            units.emplace_back(unit, unit->mSelectable);
        }
    }
    // the start locked every vehicle and the persons without a squad record
    ASSERT_FALSE(mCrane1->mSelectable);
    ASSERT_FALSE(mStreetEngine->mSelectable);

    // Writing and reading are done separately here, because the units have to change between the
    // two steps. A helper that does both in one call would leave no room for that.
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    // Puts the units into the state they have after a load. Without it the locks would still be in
    // place and the check would pass even if the record restored nothing.
    for (auto& [unit, selectable] : units)
        unit->mSelectable = true;
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    EMissionTutorial loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    for (const auto& [unit, selectable] : units)
        EXPECT_EQ(unit->mSelectable, selectable) << TextOf(unit->GetName());
}

TEST_F(TutorialTest, TheRecordKeepsItsOrder)
{
    // the start of the tutorial's own part, after the base record: seven
    // flags, then the eleven timing values
    EMissionTutorial mission;
    // Sets the third flag and leaves the first alone, so the position within the record is tested
    // and not just the presence of a true value.
    mission.mWatchCameraRotate = true;
    mission.mObjectiveMoveCameraXYTime = 33.0f;
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(mission.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    // A plain base mission reads its own share and leaves the archive at the first bit of the
    // tutorial's part. This works only while the tutorial writes the base record first.
    EMission skipped;
    ASSERT_TRUE(skipped.SerializeFrom(&in));
    bool flags[7] = {};
    // The raw reads must follow the order of writing exactly, since the archive is consumed from
    // front to back. A result above 0 means the value was read.
    for (bool& flag : flags)
        ASSERT_GT(in.ReadBool(&flag), 0);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[2]);
    float first = 0.0f;
    ASSERT_GT(in.ReadFloat(&first), 0);
    // The distinct value 33 shows that the camera movement time is the first of the timing values.
    // Moving or inserting a field before it would break saves that were written in the old order.
    EXPECT_FLOAT_EQ(first, 33.0f);
}

TEST_F(TutorialTest, ADamagedRecordIsRefused)
{
    MakeGround();
    EMissionTutorial& source = Started();
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    // The length is taken in bits, so the cuts can fall inside a value and not just at the border
    // between two of them. The last cut lacks a single byte.
    const uint32_t bits = out.GetStream()->GetBitLength();
    // cut short in the flags, in the identifiers, in the lists and in the
    // last group record
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        // Each cut gets a new mission, so values from a longer record cannot hide what a shorter
        // one failed to deliver. Loading must answer false and not accept the part that was
        // readable.
        EMissionTutorial loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
    }
}

// ---- Background scenes ----

TEST_F(TutorialTest, ARescueHelicopterTakesOffOnTheLastBoardingAndTheFlightHookSendsItHome)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    EVehicle* heli = mHelis[EMissionTutorial::kHeliRescue1];
    // the loop begins: the group walks in after a second
    EXPECT_TRUE(mission.OnRescue1HeliArrived());
    // The phase flag tells the mission which leg the helicopter is on. It is true from the arrival
    // at the pick-up until the far end is reached, where the flight hook clears it.
    EXPECT_TRUE(mission.mHeliPhase[EMissionTutorial::kHeliRescue1]);
    const std::vector<std::string> walk = Queue(*mRescue1Group[0]);
    ASSERT_GE(walk.size(), 4u);
    EXPECT_EQ(walk.front(), "EActionWait");
    EXPECT_FLOAT_EQ(WaitAt(*mRescue1Group[0], 0), 1.0f);
    EXPECT_EQ(walk[1], "EActionShowHide");
    // The end of the queue is checked from the back, because the number of walking steps between
    // showing the person and boarding is not fixed here.
    EXPECT_EQ(walk[walk.size() - 2], "EActionEnterCar");
    EXPECT_EQ(walk.back(), "EActionShowHide");

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EPerson* person = mRescue1Group[i];
        // Moves the person to the helicopter first. Otherwise the person would still stand at the
        // starting position, and being put back there could not be seen.
        person->SetPosition(heli->GetPosition());
        // the boarding is skipped and the person put back where it began
        EXPECT_EQ(mission.OnActionStart("EActionEnterCar", EnterCarInfo(person, heli)), 1);
        EXPECT_FLOAT_EQ(person->GetPosition().y, mission.mRescue1Group[i].mPosition.y);
        // With a group of three the counter runs 1, 2 and then back to 0. The third boarding
        // starts the flight and resets the count in the same step.
        EXPECT_EQ(mission.mRescue1Boarded, i < 2 ? static_cast<int32_t>(i) + 1 : 0);
        EXPECT_EQ(heli->HasAction("EActionFlyTo"), i == 2);
    }
    // arrival at the destination: 11 s, then home; the hook keeps the
    // finished flight out of the queue it replaced
    EXPECT_EQ(mission.OnActionFinished("EActionFlyTo", OwnerInfo(heli)), 1);
    EXPECT_FALSE(mission.mHeliPhase[EMissionTutorial::kHeliRescue1]);
    EXPECT_EQ(Queue(*heli), (std::vector<std::string>{"EActionWait", "EActionFlyTo"}));
    EXPECT_FLOAT_EQ(WaitAt(*heli, 0), 11.0f);
    // a person boarding another vehicle is not the tutorial's
    EXPECT_EQ(mission.OnActionStart("EActionEnterCar", EnterCarInfo(mRescue1Group[0], mFireCar)), 0);
}

TEST_F(TutorialTest, AHelicopterWhoseFlightMayNotBeInterruptedIsLeftAlone)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    EVehicle* heli = mHelis[EMissionTutorial::kHeliRescue2];
    mission.mHeliPhase[EMissionTutorial::kHeliRescue2] = true;
    // A long wait stands in for a flight in progress. Since it may not be interrupted, the arrival
    // hook has to return false and must not clear the queue.
    EActionWait* busy = heli->PushAction<EActionWait>(0, 100.0f);
    ASSERT_NE(busy, nullptr);
    busy->SetInterruptible(false);
    EXPECT_FALSE(mission.OnRescue2HeliArrived());
    ASSERT_GE(heli->GetActionCount(), 1);
    // Compares the action's address as well as its time, so a fresh wait with the same 100 seconds
    // would not pass for the old one.
    EXPECT_EQ(heli->GetActionList().GetAt(0), busy);
    EXPECT_FLOAT_EQ(WaitAt(*heli, 0), 100.0f);
}

TEST_F(TutorialTest, TechnicalRescueHelicopterLeavesAtTheFirstBoardingThePoliceAtItsCrewCount)
{
    MakeGround();
    EMissionTutorial& mission = StartedInGame();
    EVehicle* tec = mHelis[EMissionTutorial::kHeliTecRescue1];
    // the car reaches the end of its way in: the crew walks to the helicopter
    mission.OnPathEndReached(PathNamed(u"Tec_Rescue1_Path_In"), mTecCar1);
    std::vector<EPerson*> tecCrew;
    for (int32_t seat : mTecCar1->mSeats)
    {
        // An empty seat gives no person and is passed over. The persons found are collected here
        // because the boarding part below takes them out of the car.
        if (EPerson* person = mScene->GetPerson(seat))
        {
            const std::vector<std::string> queue = Queue(*person);
            ASSERT_FALSE(queue.empty());
            EXPECT_EQ(queue.front(), "EActionLeaveCar");
            EXPECT_EQ(queue.back(), "EActionEnterCar");
            tecCrew.push_back(person);
        }
    }
    EXPECT_EQ(Queue(*mTecCar1), std::vector<std::string>{"EActionWait"});
    EXPECT_FLOAT_EQ(WaitAt(*mTecCar1, 0), 5.0f);
    // the police wait 10 s at their way in's end, their crew walks too
    mission.OnPathEndReached(PathNamed(u"Police_Path_In"), mPoliceCar);
    EXPECT_FLOAT_EQ(WaitAt(*mPoliceCar, 0), 10.0f);
    std::vector<EPerson*> policeCrew;
    for (int32_t seat : mPoliceCar->mSeats)
    {
        if (EPerson* person = mScene->GetPerson(seat))
            policeCrew.push_back(person);
    }
    ASSERT_EQ(policeCrew.size(), 3u);

    // each crew member, set down beside its helicopter, carries out its
    // boarding to the end
    EVehicle* police = mHelis[EMissionTutorial::kHeliPolice];
    // One boarding with the result expected right after it: whether the helicopter now has a
    // flight, and how many police officers are counted as aboard.
    struct Boarding
    {
        const char* what;
        EPerson* person;
        EVehicle* car;
        EVehicle* heli;
        bool flies;
        int32_t policeBoarded;
    };
    // The rows build on each other and must stay in this order. The police count grows to 1 and 2,
    // and the third officer completes the crew of 3, starts the flight and resets it to 0. The
    // technical crew needs one boarding and leaves the police count alone.
    const Boarding boardings[] = {
        {"the first technical crew member", tecCrew.front(), mTecCar1, tec, true, 0},
        {"the first police officer", policeCrew[0], mPoliceCar, police, false, 1},
        {"the second police officer", policeCrew[1], mPoliceCar, police, false, 2},
        {"the last police officer", policeCrew[2], mPoliceCar, police, true, 0},
    };
    for (const Boarding& b : boardings)
    {
        SCOPED_TRACE(b.what);
        // The queue still holds the walk from the path's end, so it is emptied first. The person
        // is then taken out of the car and its container cleared, so that the boarding starts from
        // outside.
        b.person->ClearActions();
        ASSERT_TRUE(b.car->RemovePassenger(b.person));
        b.person->SetContainer(nullptr);
        b.person->SetPosition(b.heli->GetPosition());
        const EAction* boarding =
            b.person->PushAction<EActionEnterCar>(0, static_cast<EGenericObject*>(b.heli));
        ASSERT_NE(boarding, nullptr);
        ASSERT_TRUE(RunToEnd(*b.person, boarding));
        // Here the person really ends up inside, unlike the rescue group, whose boarding the
        // mission skips. The count therefore has to come from an action that runs to its end.
        EXPECT_EQ(b.person->GetContainer(), b.heli) << "boarded";
        EXPECT_EQ(b.heli->HasAction("EActionFlyTo"), b.flies);
        EXPECT_EQ(mission.mPoliceBoarded, b.policeBoarded);
    }
}

TEST_F(TutorialTest, ACraneWithOneStoneFlipsAndCarriesItBack)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    ASSERT_EQ(mission.mCrane1StonesRight.size(), 1u);
    mission.MoveNextStone(mCrane1->GetId());
    EXPECT_EQ(Queue(*mCrane1),
              (std::vector<std::string>{"EActionLiftWithCrane", "EActionWait", "EActionDropWithCrane",
                                        "EActionWait", "EActionTag"}));
    EXPECT_FLOAT_EQ(WaitAt(*mCrane1, 1), 1.0f);
    // The stone changes lists as soon as the work is queued, before the crane has moved at all.
    // The lists describe the plan and not the stone's present position.
    EXPECT_TRUE(mission.mCrane1StonesRight.empty());
    EXPECT_EQ(mission.mCrane1StonesLeft, std::vector<int32_t>{mStone1->GetId()});
    // The right side is empty after this stone, so the direction turns at once. The next call then
    // takes from the left, which is how one stone travels back and forth.
    EXPECT_FALSE(mission.mCrane1Direction);
    // the tag carries it back
    EXPECT_EQ(mission.OnTag(mCrane1, "takeNextStone"), 1);
    EXPECT_EQ(mission.mCrane1StonesRight, std::vector<int32_t>{mStone1->GetId()});
    EXPECT_TRUE(mission.mCrane1StonesLeft.empty());
    EXPECT_TRUE(mission.mCrane1Direction);
    // crane 2 waits 2 s; an unknown crane does nothing
    mission.MoveNextStone(mCrane2->GetId());
    EXPECT_FLOAT_EQ(WaitAt(*mCrane2, 1), 2.0f);
    // The bulldozer's identifier matches neither crane, so the call must leave its queue without
    // any crane work.
    mission.MoveNextStone(mBulldozer->GetId());
    EXPECT_FALSE(mBulldozer->HasAction("EActionLiftWithCrane"));
}

TEST_F(TutorialTest, TheRescueDogNeverTakesTheSamePathTwiceInARow)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    // A fixed seed makes the choice of paths repeatable, so the check that all five are used
    // cannot fail by chance from run to run.
    BLSRand(7);
    int32_t last = mission.mLastDogPath;
    std::vector<int32_t> used(5, 0);
    for (int32_t i = 0; i < 60; ++i)
    {
        // The dog reports the same finished path in each round. The next choice is compared with
        // the stored last path and not with the path named here.
        mission.OnPathEndReached(PathNamed(u"E4_Rescue_Dog_Path1"), mDog);
        ASSERT_NE(mission.mLastDogPath, last) << i;
        ASSERT_GE(mission.mLastDogPath, 0);
        ASSERT_LT(mission.mLastDogPath, 5);
        used[mission.mLastDogPath] += 1;
        last = mission.mLastDogPath;
    }
    // A choice that merely alternated between two paths would satisfy the check in the loop.
    // Counting the uses shows that all five can be reached.
    for (int32_t n : used)
        EXPECT_GT(n, 0);
    // the dig: 8 s, the dig's end, back to the leader, the leader's call
    const std::vector<std::string> queue = Queue(*mDog);
    ASSERT_GE(queue.size(), 3u);
    EXPECT_FLOAT_EQ(WaitAt(*mDog, 0), 8.0f);
    EXPECT_EQ(queue[1], "EActionTag");
    EXPECT_EQ(queue.back(), "EActionTag");
    // The effect is a single actor that is moved to wherever the dog digs, so its position has to
    // follow the dog's in the same call.
    EXPECT_FLOAT_EQ(mDigEffect->GetPosition().x, mDog->GetPosition().x);
    mission.OnTag(mDog, "sendDog");
    EXPECT_EQ(Queue(*mDogLeader), (std::vector<std::string>{"EActionWait", "EActionSwitchAnim", "EActionWait",
                                                            "EActionSwitchAnim"}));
    EXPECT_FLOAT_EQ(WaitAt(*mDog, 0), 3.0f);
}

TEST_F(TutorialTest, ShootersWaitTheirIntervalByIndexAndTheRangeIsSet)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    mission.UpdateShooters();
    // indices count the records: the lonely shooter has none
    for (size_t i = 0; i < mShooters.size(); ++i)
    {
        // The waits are 8.0, 9.1 and 10.2 seconds for the indices 0, 1 and 2. The growing interval
        // keeps the shooters from firing together.
        SCOPED_TRACE(i);
        EXPECT_NEAR(WaitAt(*mShooters[i], 0), 8.0f + 1.1f * static_cast<float>(i), 1e-5f);
        // The shot lies directly behind the wait in the queue, at index 1. Its range is read from
        // the action itself, so it must be set when the action is queued.
        const auto* shot = dynamic_cast<const EActionShoot*>(mShooters[i]->GetActionList().GetAt(1));
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->GetRange(), 9000.0f);
    }
    EXPECT_NEAR(WaitAt(*mShooters[2], 0), 10.2f, 1e-5f);
    // a shooter with a queue gets no new shot
    const int32_t before = mShooters[0]->GetActionCount();
    // An update during a running turn must add nothing. Otherwise repeated calls would pile up
    // shots behind the first.
    mission.UpdateShooters();
    EXPECT_EQ(mShooters[0]->GetActionCount(), before);

    // a hit: both targets' values back to their maxima, the visible one
    // plays its hit, the hidden one waits 3 s in front
    mVisibleTargets[1]->mEnergy = 10.0f;
    mHiddenTargets[1]->mLife = 20.0f;
    // The hook answers false although shooter and target belong together, and it handles the hit
    // itself by restoring the values and queueing the animations. The two calls with null further
    // down must answer false as well.
    EXPECT_FALSE(mission.CanShootAt(mShooters[1], mVisibleTargets[1], kit::Vector()));
    EXPECT_FLOAT_EQ(mVisibleTargets[1]->mEnergy, mVisibleTargets[1]->mMaxEnergy);
    EXPECT_FLOAT_EQ(mHiddenTargets[1]->mLife, mHiddenTargets[1]->mMaxLife);
    EXPECT_EQ(Queue(*mVisibleTargets[1]),
              (std::vector<std::string>{"EActionSwitchAnim", "EActionWait", "EActionSwitchAnim"}));
    EXPECT_FLOAT_EQ(WaitAt(*mHiddenTargets[1], 0), 3.0f);
    EXPECT_FALSE(mission.CanShootAt(nullptr, mVisibleTargets[1], kit::Vector()));
    EXPECT_FALSE(mission.CanShootAt(mShooters[0], nullptr, kit::Vector()));
}

TEST_F(TutorialTest, TheDiverDivesUnlessBusyAndTheBulldozerShovels)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    mission.OnPathEndReached(PathNamed(u"E5_Diver_Path1"), mDiver);
    EXPECT_EQ(Queue(*mDiver), std::vector<std::string>{"EActionDive"});
    // busy with an uninterruptible action: only the next path
    mDiver->ClearActions();
    // The wait may not be interrupted, so the dive is not queued in its place. The queue still
    // holding just this wait shows that it was neither replaced nor extended.
    EActionWait* busy = mDiver->PushAction<EActionWait>(0, 50.0f);
    busy->SetInterruptible(false);
    mission.OnPathEndReached(PathNamed(u"E5_Diver_Path2"), mDiver);
    EXPECT_EQ(Queue(*mDiver), std::vector<std::string>{"EActionWait"});

    mission.OnPathEndReached(PathNamed(u"E4_Bulldozer_Path1"), mBulldozer);
    EXPECT_EQ(Queue(*mBulldozer), (std::vector<std::string>{"EActionSwitchAnim", "EActionWait"}));
    EXPECT_FLOAT_EQ(WaitAt(*mBulldozer, 1), 5.0f);
    const auto* anim = dynamic_cast<const EActionSwitchAnim*>(mBulldozer->GetActionList().GetAt(0));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetAnimation(), BLString("pickup"));
    // The result is 0 even though the mission acts on the path's end. The second path plays the
    // opposite animation to the first, so the path's name decides which one is used.
    EXPECT_EQ(mission.OnPathEndReached(PathNamed(u"E4_Bulldozer_Path2"), mBulldozer), 0);
    // The action is fetched again, because the second path's end has put a new queue in place and
    // the earlier pointer must not be used any more.
    anim = dynamic_cast<const EActionSwitchAnim*>(mBulldozer->GetActionList().GetAt(0));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetAnimation(), BLString("laydown"));
}

} // namespace tutorialtest
