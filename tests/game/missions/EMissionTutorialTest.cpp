// The tutorial mission on a small training ground made in the test: the
// actors it binds by name, its parameter file, the tick (welcome, camera
// objectives and heading, marker pulse), the camera stages, the result and
// the way out of the session, the save record and the background scenes
// driven through the hooks the action lists call.

#include "game/missions/EMissionTutorial.h"
#include "../map/AreaTestFixture.h"
#include "../objects/KindTestFixture.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionDive.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/CameraControl.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/SessionEndRequest.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/TutorialHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitInput.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tutorialtest
{

using missiontest::StepTime;

std::string TextOf(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

class TutorialTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        SetCoreTimeSource(&mTime);
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        TutorialHooks& hooks = GetTutorialHooks();
        hooks.playSupervisorWithoutText = [this](const BLWString& key)
        { mLog.push_back("play " + TextOf(key)); };
        hooks.resetTutorialNotice = [this]
        {
            mLog.push_back("reset notice");
            mTutorialNoticeAnswer = false;
        };
        hooks.isNoticeAccepted = [this] { return mNoticeAccepted; };
        hooks.highlightCommand = [this](const BLString& command)
        { mLog.push_back(std::string("highlight ") + command.GetText()); };
        hooks.hideCameraIconWindow = [this] { mLog.push_back("hide camera icon"); };
        hooks.restoreTutorialButtons = [this] { mLog.push_back("restore buttons"); };
        InterfaceHooks& ui = GetInterfaceHooks();
        ui.noticeAnswer = [this] { return mTutorialNoticeAnswer; };
        ui.hideHud = [this](bool close) { mLog.push_back(close ? "hide hud closing" : "hide hud"); };
        ui.slideOpen = [this](HudDialog dialog, float delay) { mSlides.push_back({dialog, delay}); };
        ui.hideInstruction = [] {};
        ui.showInstructionText = [this](const char* id)
        {
            mLog.push_back(std::string("instruction ") + id);
            return 16.0f;
        };
        ui.setInstructionY = [this](float y) { mInstructionY.push_back(y); };
        EMusicManager::Create();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission.reset();
        EMusicManager::Destroy();
        GetTutorialHooks() = TutorialHooks();
        GetInterfaceHooks() = InterfaceHooks();
        GetFrameHooks() = FrameHooks();
        QOR::ResetCameraInput();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
        EMissionTutorial::SetPulseRising(true);
        SetCoreTimeSource(nullptr);
        AreaTest::TearDown();
    }

    // ---- The training ground
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        if constexpr (std::is_base_of_v<EGenericObject, T>)
            actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y, int32_t seats = 0)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        if (seats > 0)
            vehicle->SetNumSeats(seats, true);
        return vehicle;
    }
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = 1)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    EPerson* Passenger(const char16_t* name, EVehicle* vehicle)
    {
        EPerson* person = Person(name, vehicle->GetPosition().x, vehicle->GetPosition().y);
        EXPECT_TRUE(vehicle->AddPassenger(person));
        return person;
    }
    EActor* MapPath(const char16_t* name)
    {
        EActor* path = mScene->CreatePath();
        path->SetName(BLWString(name));
        return path;
    }

    // Every named actor of the tutorial, a few of each group.
    void MakeGround()
    {
        mDogLeader = Person(u"E4_Rescue_Dog_Leader", 100, 100);
        mDog = Person(u"e4_rescue_dog", 160, 100, 5); // names ignore case
        mDigEffect = Add(new EObject(), u"E4_DogDig_Effect", 200, 100);
        mCrane1 = Vehicle(u"E4_Crane1", 0, 300, 300);
        mCrane2 = Vehicle(u"E4_Crane2", 0, 300, 800);
        mStone1 = Add(new EObject(), u"E4_Stone1", 400, 300);
        Add(new EObject(), u"E4_Stone2", 400, 800);
        const char16_t* destinations[] = {u"E4_Stone_Destination1_Left", u"E4_Stone_Destination1_Right",
                                          u"E4_Stone_Destination2_Left", u"E4_Stone_Destination2_Right"};
        for (int32_t i = 0; i < 4; ++i)
            mStoneDest[i] = Add(new EVirtualObject(), destinations[i], 500.0f + 200.0f * (i % 2),
                                300.0f + 500.0f * (i / 2));
        mBulldozer = Vehicle(u"E4_Bulldozer", 0, 900, 100);
        mFireCar = Vehicle(u"Fire_Car", 200, 1200, 100, 2);
        mBurning = Add(new EHouse(), u"Fire_House_Burning", 1500, 100);
        mCoolable = Add(new EHouse(), u"Fire_House_Coolable", 1600, 100);
        mCoolable->SetFlags(128);
        mDiver = Person(u"E5_Diver", 1700, 100, 2);
        mStreetCar = Vehicle(u"Street_Car", 0, 1800, 100);
        mDummy = Person(u"Street_Dummy", 1900, 100);
        mStreetEngine = Vehicle(u"Street_Fire_Department", 200, 2000, 100, 2);
        mStreetHeli = Vehicle(u"Street_Heli", 16, 2100, 100);
        mLanding = Add(new ELiquid(), u"Heli_Landemarkierung", 2200, 100);
        mStreetMarker = Add(new ELiquid(), u"Street_Marker", 2300, 100);
        mLanding->SetActive(true);
        mStreetMarker->SetActive(true);
        mIntroHeli = Vehicle(u"Intro_Heli", 16, 2400, 2400);
        mIntroDest = Add(new EObject(), u"Intro_Heli_Dest", 2400, 100);

        const char16_t* helis[] = {u"Heli_Rescue1_A",   u"Heli_Rescue2",     u"Heli_SEK",
                                   u"Heli_Tec_Rescue1", u"Heli_Tec_Rescue2", u"Heli_Police"};
        const char16_t* dests[] = {u"Heli_Rescue1_Dest",     u"Heli_Rescue2_Dest",     u"Heli_SEK_Dest",
                                   u"Heli_Tec_Rescue1_Dest", u"Heli_Tec_Rescue2_Dest", u"Heli_Police_Dest"};
        for (int32_t i = 0; i < 6; ++i)
        {
            mHelis[i] = Vehicle(helis[i], 16, 3000.0f + 300.0f * i, 3000.0f, 4);
            mHeliDests[i] = Add(new EObject(), dests[i], 3000.0f + 300.0f * i, 5000.0f);
        }
        mTecCar1 = Vehicle(u"Tec_Rescue1_Car", 400, 3000, 3500, 2);
        mTecCar2 = Vehicle(u"Tec_Rescue2_Car_B", 400, 3300, 3500, 2);
        mPoliceCar = Vehicle(u"Police_Car", 300, 3600, 3500, 4);
        for (const char16_t* name : {u"Tec1_Crew_A", u"Tec1_Crew_B"})
            Passenger(name, mTecCar1);
        for (const char16_t* name : {u"Police_Crew_A", u"Police_Crew_B", u"Police_Crew_C"})
            Passenger(name, mPoliceCar);
        for (const char16_t* name : {u"Heli_Rescue1_P1", u"Heli_Rescue1_P2", u"Heli_Rescue1_P3"})
            mRescue1Group.push_back(Person(name, 4000, 4000.0f + 50.0f * mRescue1Group.size()));
        Person(u"Heli_Rescue2_P1", 4200, 4000);
        for (const char16_t* name : {u"Heli_SEK_1", u"Heli_SEK_2"})
            mSekGroup.push_back(Person(name, 4400, 4000.0f + 50.0f * mSekGroup.size()));
        // three shooters, the second without its hidden target
        for (int32_t i = 0; i < 4; ++i)
        {
            if (i == 1)
            {
                Person(u"SS_Lonely", 5000, 5200);
                Person(u"SS_Lonely_Target_Visible", 5100, 5200);
                continue;
            }
            const std::u16string base =
                i == 3 ? u"SP_" + std::u16string(1, u'0' + i) : u"SS_" + std::u16string(1, u'0' + i);
            mShooters.push_back(Person(base.c_str(), 5000, 5000.0f + 100.0f * i));
            mHiddenTargets.push_back(Person((base + u"_Target").c_str(), 5500, 5000.0f + 100.0f * i));
            mVisibleTargets.push_back(
                Person((base + u"_Target_Visible").c_str(), 5600, 5000.0f + 100.0f * i));
        }
        for (const char16_t* name :
             {u"E4_Bulldozer_Path1", u"E4_Bulldozer_Path2", u"E4_Rescue_Dog_Path1", u"E4_Rescue_Dog_Path2",
              u"E4_Rescue_Dog_Path3", u"E4_Rescue_Dog_Path4", u"E4_Rescue_Dog_Path5", u"E5_Diver_Path1",
              u"E5_Diver_Path2", u"Tec_Rescue1_Path_In", u"Tec_Rescue1_Path_Out", u"Tec_Rescue2_Path_In",
              u"Tec_Rescue2_Path_Out", u"Police_Path_In", u"Polcie_Path_Out", u"Street_Heli_Path"})
            mPaths.push_back(MapPath(name));
    }
    EActor* PathNamed(const char16_t* name) const
    {
        for (EActor* path : mPaths)
        {
            if (path->GetName() == name)
                return path;
        }
        return nullptr;
    }

    EMissionTutorial& Started()
    {
        mMission = std::make_unique<EMissionTutorial>();
        mMission->Start();
        return *mMission;
    }
    void WriteParameters(const std::string& body)
    {
        WriteData("specs/missions/tutorial.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }
    static float WaitAt(EGenericObject& object, int32_t index)
    {
        const auto* wait = dynamic_cast<const EActionWait*>(object.GetActionList().GetAt(index));
        return wait != nullptr ? wait->GetDuration() : -1.0f;
    }
    static EActionInfo EnterCarInfo(EGenericObject* person, EGenericObject* vehicle)
    {
        EActionInfo info;
        info.mOwner = person;
        info.SetObjectId(0, vehicle->GetId());
        return info;
    }
    static EActionInfo OwnerInfo(EGenericObject* owner)
    {
        EActionInfo info;
        info.mOwner = owner;
        return info;
    }

    StepTime mTime;
    std::unique_ptr<EMissionTutorial> mMission;
    std::vector<std::string> mLog;
    std::vector<std::pair<HudDialog, float>> mSlides;
    std::vector<float> mInstructionY;
    bool mNoticeAccepted = false;
    bool mTutorialNoticeAnswer = false;

    EPerson* mDogLeader = nullptr;
    EPerson* mDog = nullptr;
    EObject* mDigEffect = nullptr;
    EVehicle* mCrane1 = nullptr;
    EVehicle* mCrane2 = nullptr;
    EObject* mStone1 = nullptr;
    EVirtualObject* mStoneDest[4] = {};
    EVehicle* mBulldozer = nullptr;
    EVehicle* mFireCar = nullptr;
    EHouse* mBurning = nullptr;
    EHouse* mCoolable = nullptr;
    EPerson* mDiver = nullptr;
    EVehicle* mStreetCar = nullptr;
    EPerson* mDummy = nullptr;
    EVehicle* mStreetEngine = nullptr;
    EVehicle* mStreetHeli = nullptr;
    ELiquid* mLanding = nullptr;
    ELiquid* mStreetMarker = nullptr;
    EVehicle* mIntroHeli = nullptr;
    EObject* mIntroDest = nullptr;
    EVehicle* mHelis[6] = {};
    EObject* mHeliDests[6] = {};
    EVehicle* mTecCar1 = nullptr;
    EVehicle* mTecCar2 = nullptr;
    EVehicle* mPoliceCar = nullptr;
    std::vector<EPerson*> mRescue1Group;
    std::vector<EPerson*> mSekGroup;
    std::vector<EPerson*> mShooters;
    std::vector<EPerson*> mHiddenTargets;
    std::vector<EPerson*> mVisibleTargets;
    std::vector<EActor*> mPaths;
};

// ---- Start ----

TEST_F(TutorialTest, StartBindsEveryNamedActor)
{
    MakeGround();
    const EMissionTutorial& mission = Started();
    EXPECT_EQ(mission.GetMissionNumber(), 20);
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
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(mHelis[i]->mNumSeats, seats[i]) << i;
    // the police car's crew is counted and, like the technical crews, kept
    // from the player
    EXPECT_EQ(mission.mPoliceCrewCount, 3);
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
    EXPECT_EQ(mission.mCrane2StonesRight.size(), 1u);
    EXPECT_EQ(mission.mLastDogPath, 0);
    EXPECT_FLOAT_EQ(mDummy->mLifeLossRate, 0.0f);
    EXPECT_FALSE(mCoolable->HasFlags(128));
    EXPECT_FALSE(mDogLeader->mSelectable) << "a person of no player unit";
    EXPECT_TRUE(mission.IsCutsceneMode());
}

TEST_F(TutorialTest, StartOnAGroundWithoutTheNamesBindsNothing)
{
    Person(u"Somebody", 100, 100);
    Vehicle(u"Some_Car", 0, 300, 300);
    const EMissionTutorial& mission = Started();
    for (int32_t i = 0; i < EMissionTutorial::kNamedCount; ++i)
        EXPECT_EQ(mission.GetNamedId(static_cast<EMissionTutorial::Named>(i)), 0) << i;
    for (int32_t i = 0; i < EMissionTutorial::kHeliCount; ++i)
        EXPECT_EQ(mission.GetHeli(static_cast<EMissionTutorial::Heli>(i)).mId, -1) << i;
    EXPECT_EQ(mission.mLastDogPath, -1);
    // the intro and the background find nothing to act on
    mMission->Tick();
    EXPECT_EQ(mission.GetCameraStage(), 1);
}

// ---- Parameters ----

TEST_F(TutorialTest, ParametersComeFromTheFileOnlyWhenItOpens)
{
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
        std::filesystem::remove(Path("game/data/specs/missions/tutorial.xml"));
        if (c.withFile)
        {
            // the committed file, less the key
            std::string body =
                vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/tutorial.xml");
            if (c.missingKey != nullptr)
            {
                const size_t at = body.find(std::string("<") + c.missingKey + " ");
                ASSERT_NE(at, std::string::npos);
                body.erase(at, body.find('\n', at) + 1 - at);
            }
            WriteData("specs/missions/tutorial.xml", body);
        }
        const EMissionTutorial& mission = Started();
        const bool factorMissing = c.missingKey != nullptr && std::string(c.missingKey).find("Shooter") == 0;
        const bool transitionMissing = c.missingKey != nullptr && !factorMissing;
        EXPECT_FLOAT_EQ(mission.mShooterMinShootInterval, c.withFile ? 6.0f : 8.0f);
        EXPECT_FLOAT_EQ(mission.mShooterIntervalFactor, factorMissing ? 0.0f : (c.withFile ? 1.5f : 1.1f));
        EXPECT_FLOAT_EQ(mission.mObjectiveMoveCameraXYTime, c.withFile ? 25.0f : 20.0f);
        EXPECT_FLOAT_EQ(mission.mFinalCutsceneTime, c.withFile ? 9.0f : 8.0f);
        EXPECT_FLOAT_EQ(mission.mIntroCameraSpeed, c.withFile ? 600.0f : 500.0f);
        EXPECT_FLOAT_EQ(mission.mTransitionTimes[0], c.withFile ? 4.0f : 5.0f);
        EXPECT_FLOAT_EQ(mission.mTransitionTimes[4], transitionMissing ? 0.0f : (c.withFile ? 3.5f : 5.0f));
        EXPECT_FLOAT_EQ(mission.mStartCutscene03Time, c.withFile ? 4.0f : 5.0f);
        mMission.reset();
    }
}

// ---- Tick ----

TEST_F(TutorialTest, TheWelcomeWaitsForTheNoticeToBeAnswered)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    mission.OnStarted();
    EXPECT_EQ(mLog, std::vector<std::string>{"reset notice"});
    mLog.clear();
    for (int32_t i = 0; i < 5; ++i)
        mission.Tick();
    EXPECT_FALSE(mission.mHint02Played);
    EXPECT_EQ(mission.GetTimers().Find(BLString("Timer_HBB")), nullptr);
    // the intro began on the first tick, once
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "hide camera icon"), 1);
    mLog.clear();

    mTutorialNoticeAnswer = true;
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
    mission.mIntroStarted = true;
    mission.mWatchCameraZoom = true;
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    struct Case
    {
        float heading;
        float ticksPerSecond;
        float afterOneTick;
    };
    // 80 counts as 440: step 2 x 170 / 20 = 17
    for (const Case& c :
         {Case{80.0f, 20.0f, 423.0f}, Case{271.0f, 20.0f, 270.5f}, Case{271.0f, 10.0f, 270.0f},
          Case{260.0f, 20.0f, 261.0f}, Case{269.995f, 20.0f, 269.995f}})
    {
        SCOPED_TRACE(c.heading);
        k7_tickspersecond.SetFloat(c.ticksPerSecond);
        camera->SetPosition(kit::Vector(1000.0f, 1000.0f, 2000.0f));
        camera->SetOrientation(c.heading, 40.0f, 0.0f);
        const kit::Vector lookAt = camera->GetLookAtPoint();
        mission.Tick();
        EXPECT_NEAR(camera->GetOrientation().x, c.afterOneTick, 1e-3f);
        EXPECT_FLOAT_EQ(camera->GetOrientation().y, 40.0f);
        // the camera still looks at the same point
        const kit::Vector after = camera->GetLookAtPoint();
        EXPECT_NEAR(after.x, lookAt.x, 0.5f);
        EXPECT_NEAR(after.y, lookAt.y, 0.5f);
        for (int32_t i = 0; i < 200; ++i)
            mission.Tick();
        EXPECT_NEAR(camera->GetOrientation().x, c.heading == 269.995f ? 269.995f : 270.0f, 1e-4f);
    }
    // the zoom objective itself
    mission.GetObjectives().Create(BLString("TUT_OBJECTIVE_04"));
    mission.mCameraPositionRef = camera->GetPosition();
    camera->SetPosition(camera->GetPosition() + kit::Vector(0.0f, 0.0f, 9.0f));
    mission.Tick();
    EXPECT_FALSE(mission.GetObjectives().IsSet(BLString("TUT_OBJECTIVE_04")));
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
    mission.mStreetMarkerPulse = true;
    mTime.delta = 0.5f; // 0.15 a tick
    std::vector<float> levels;
    for (int32_t i = 0; i < 6; ++i)
    {
        mission.Tick();
        levels.push_back(mLanding->GetLevel());
    }
    const std::vector<float> expected = {0.65f, 0.8f, 0.9f, 0.75f, 0.6f, 0.5f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(levels[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(mLanding->IsActive());
    EXPECT_FALSE(mStreetMarker->IsActive());
    EXPECT_FLOAT_EQ(mStreetMarker->GetLevel(), 0.5f);
    // the direction turned at 0.5 and is shared: the street marker rises
    mission.mLandingMarkerPulse = false;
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
        fire->SetFireBurning(i < 3);
        fire->SetFuel(i == 2 ? 0.0f : 1.0f);
        mBurning->mFireObjects.push_back(fire);
        fires.push_back(fire);
    }
    mission.SetAutoExtinguish(true);
    mission.Tick();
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
    mission.Tick();
    EXPECT_FALSE(mission.IsAutoExtinguishing());
    // a house without fire objects clears it too; a missing house keeps it
    mBurning->mFireObjects.clear();
    mission.SetAutoExtinguish(true);
    mission.Tick();
    EXPECT_FALSE(mission.IsAutoExtinguishing());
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
    for (const char* name : {"2_cutscene1", "2_cutscene2", "2_cutscene3"})
        mScene->AddCameraLocation(BLString(name), kit::Vector(100.0f, 200.0f, 1500.0f), look);
    EMissionTutorial& mission = Started();
    for (const char* id : {"TUT_OBJECTIVE_01", "TUT_OBJECTIVE_04", "TUT_OBJECTIVE_05"})
        mission.GetObjectives().Create(BLString(id));
    mission.SetCameraStage(3);
    mConsole->Forget();
    EXPECT_TRUE(mission.OnCameraPathFinished());
    EXPECT_EQ(mission.GetCameraStage(), 4);
    EXPECT_EQ(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_01")), nullptr);
    EXPECT_EQ(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_04")), nullptr);
    EXPECT_NE(mission.GetObjectives().Find(BLString("TUT_OBJECTIVE_05")), nullptr);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 5);
    EXPECT_EQ(Printed("not found"), 0);
    mission.OnCameraPathFinished();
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
    EXPECT_EQ(mission.GetCameraStage(), 7);
    EXPECT_EQ(Printed("3_cutscene2 not found!"), 1);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 8);
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 0);
    EXPECT_EQ(mSlides.size(), 6u);
    EXPECT_TRUE(::CameraMoveEnabled);
}

TEST_F(TutorialTest, TheIntrosEndHidesTheHudAndSendsTheIntroHelicopter)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    QOR::GetCameraInput().mMoveX = 3.0f;
    QOR::GetCameraInput().mZoomSpeed = 2.0f;
    mission.Tick();
    ASSERT_EQ(mission.GetCameraStage(), 1);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    mLog.clear();
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.GetCameraStage(), 0);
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
    void SetUp() override
    {
        TutorialTest::SetUp();
        GetFrameHooks().startCampaignMission = [this](int32_t index, bool) { mStarted.push_back(index); };
        mGame = StartGame(0);
        MakeGround();
        auto* mission = new EMissionTutorial();
        mGame->SetMission(mission);
        mission->Start();
        mission->OnStarted();
    }
    void Frame()
    {
        mTime.now += 0.05;
        mGame->UpdateFrame(1);
    }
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
    const int32_t stops = EMusicManager::GetInstance()->GetStopCount();
    Mission()->SetCompleted(true);
    EXPECT_EQ(Mission()->GetResult(), 1);
    Frame();
    // in cutscene mode a win asks for the campaign's first mission
    EXPECT_EQ(mGame->GetPendingLoadIndex(), 1u);
    Frame();
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
    ASSERT_NE(mGame->GetMission(), nullptr) << "the session goes on";
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    EXPECT_EQ(EMusicManager::GetInstance()->GetStopCount(), stops) << "nothing was stopped";
}

TEST_F(TutorialSessionTest, AConfirmedNoticeEndsTheSessionAtTheNextFrame)
{
    Frame();
    mNoticeAccepted = true;
    Mission()->SetCompleted(true);
    mLog.clear();
    Frame();
    // the mission still runs to the end of this frame
    ASSERT_NE(mGame->GetMission(), nullptr);
    EXPECT_TRUE(QOR::IsSessionEndRequested());
    EXPECT_GE(EMusicManager::GetInstance()->GetStopCount(), 2);
    EXPECT_GE(std::count(mLog.begin(), mLog.end(), "hide hud"), 1);
    ASSERT_GT(mScene->GetActors().GetCount(), 0);
    Frame();
    EXPECT_EQ(mGame->GetMission(), nullptr);
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    EXPECT_EQ(mScene->GetActors().GetCount(), 0) << "the scene is reset";
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "restore buttons"), 1);
    // the win's campaign start follows in the same step
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
    Frame();
    EXPECT_EQ(mStarted, std::vector<int32_t>{1});
}

TEST_F(TutorialSessionTest, ASessionThatEndsBeforeTheNextFrameTakesTheRequestAlong)
{
    mNoticeAccepted = true;
    Mission()->SetCompleted(true);
    EXPECT_EQ(Mission()->GetResult(), 1);
    ASSERT_TRUE(QOR::IsSessionEndRequested());
    mGame->EndSession();
    EXPECT_FALSE(QOR::IsSessionEndRequested());
    // a new session is not ended by the old request
    auto* next = new EMissionTutorial();
    mGame->SetMission(next);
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
    for (int32_t i = 0; i < 12 * 20; ++i)
        Frame();
    ASSERT_NE(Mission(), nullptr);
    EXPECT_FALSE(sek->HasAction("EActionWait")) << "the wait is over";
    for (int32_t i = 0; i < 48 * 20; ++i)
        Frame();
    ASSERT_NE(Mission(), nullptr);
    EXPECT_EQ(Mission()->GetResult(), 0);
    EXPECT_EQ(Printed("not found!"), Printed("cutscene not found!"))
        << "only the camera path this ground lacks";
    // the shooters took their turns: each waited and shot at least once
    for (EPerson* shooter : mShooters)
        EXPECT_FALSE(shooter->HasAction("EActionWait") && WaitAt(*shooter, 0) > 8.0f + 1.1f * 3.0f);
    // through the real action lists: the rescue group walked in, each
    // boarding was skipped and counted, and the helicopter took off on the
    // last one; the special unit's helicopter came home
    EXPECT_TRUE(mHelis[EMissionTutorial::kHeliRescue1]->HasAction("EActionFlyTo"));
    EXPECT_EQ(Mission()->mRescue1Boarded, 0);
    EXPECT_EQ(mHelis[EMissionTutorial::kHeliRescue1]->GetNumPassengers(), 0);
    EXPECT_FALSE(Mission()->mHeliPhase[EMissionTutorial::kHeliSek]);
}

// ---- Save record ----

TEST_F(TutorialTest, TheSaveRecordComesBackWholeAndSetsCutsceneMode)
{
    MakeGround();
    EMissionTutorial& source = Started();
    source.mCompleted = true;
    source.mShearsTaken = true;
    source.mParamedicBoarded = true;
    source.mFinalCutsceneTime = 12.5f;
    source.SetCameraStage(7);
    source.mTransitionTimes[5] = 9.25f;
    source.mLastDogPath = 3;
    source.mCrane2Direction = false;
    source.mReservedFlag = true;
    source.mCameraPositionRef = kit::Vector(1.0f, 2.0f, 3.0f, 4.0f);
    source.mCameraRotationRef = kit::Vector(5.0f, 6.0f, 7.0f, 8.0f);
    source.mCameraStartPosition = kit::Vector(9.0f, 10.0f, 11.0f, 12.0f);
    source.mSekBoarded = 2;
    source.mHeliPhase[EMissionTutorial::kHeliPolice] = true;
    source.mShearsAllowed = true;
    source.mFireDepartmentCrew = {41, 42};
    source.mReservedList = {7};
    source.SetAutoExtinguish(true);

    EMissionTutorial loaded;
    EXPECT_FALSE(loaded.IsCutsceneMode());
    ASSERT_TRUE(SaveRoundTrip(source, loaded));
    EXPECT_TRUE(loaded.IsCutsceneMode());
    EXPECT_FALSE(loaded.IsAutoExtinguishing()) << "the automatic extinguishing is not saved";
    EXPECT_TRUE(loaded.mCompleted);
    EXPECT_TRUE(loaded.mShearsTaken);
    EXPECT_TRUE(loaded.mParamedicBoarded);
    EXPECT_FALSE(loaded.mDummyLifted);
    EXPECT_FLOAT_EQ(loaded.mFinalCutsceneTime, 12.5f);
    EXPECT_EQ(loaded.GetCameraStage(), 7);
    EXPECT_FLOAT_EQ(loaded.mTransitionTimes[5], 9.25f);
    EXPECT_EQ(loaded.mLastDogPath, 3);
    EXPECT_TRUE(loaded.mCrane1Direction);
    EXPECT_FALSE(loaded.mCrane2Direction);
    EXPECT_TRUE(loaded.mReservedFlag);
    EXPECT_FLOAT_EQ(loaded.mCameraPositionRef.w, 4.0f);
    EXPECT_FLOAT_EQ(loaded.mCameraRotationRef.x, 5.0f);
    EXPECT_FLOAT_EQ(loaded.mCameraStartPosition.z, 11.0f);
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
    EXPECT_EQ(loaded.mReservedList, std::vector<int32_t>{7});
    ASSERT_EQ(loaded.mShooters.size(), 3u);
    EXPECT_EQ(loaded.mShooters[2].mHiddenTarget, source.mShooters[2].mHiddenTarget);
    EXPECT_EQ(loaded.mShooters[2].mVisibleTarget, source.mShooters[2].mVisibleTarget);
    ASSERT_EQ(loaded.mSekGroup.size(), 2u);
    EXPECT_FLOAT_EQ(loaded.mSekGroup[1].mPosition.y, source.mSekGroup[1].mPosition.y);
}

TEST_F(TutorialTest, TheRecordKeepsItsOrder)
{
    // the start of the tutorial's own part, after the base record: seven
    // flags, then the eleven timing values
    EMissionTutorial mission;
    mission.mWatchCameraRotate = true;
    mission.mObjectiveMoveCameraXYTime = 33.0f;
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(mission.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kSaveVersion);
    EMission skipped;
    ASSERT_TRUE(skipped.SerializeFrom(&in));
    bool flags[7] = {};
    for (bool& flag : flags)
        ASSERT_GT(in.ReadBool(&flag), 0);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[2]);
    float first = 0.0f;
    ASSERT_GT(in.ReadFloat(&first), 0);
    EXPECT_FLOAT_EQ(first, 33.0f);
}

TEST_F(TutorialTest, ADamagedRecordIsRefused)
{
    MakeGround();
    EMissionTutorial& source = Started();
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // cut short in the flags, in the identifiers, in the lists and in the
    // last group record
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        EMissionTutorial loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
    }
}

// ---- Background scenes ----

TEST_F(TutorialTest, ARescueHelicopterTakesOffOnTheLastBoarding)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    EVehicle* heli = mHelis[EMissionTutorial::kHeliRescue1];
    // the loop begins: the group walks in after a second
    EXPECT_TRUE(mission.OnRescue1HeliArrived());
    EXPECT_TRUE(mission.mHeliPhase[EMissionTutorial::kHeliRescue1]);
    const std::vector<std::string> walk = Queue(*mRescue1Group[0]);
    ASSERT_GE(walk.size(), 4u);
    EXPECT_EQ(walk.front(), "EActionWait");
    EXPECT_FLOAT_EQ(WaitAt(*mRescue1Group[0], 0), 1.0f);
    EXPECT_EQ(walk[1], "EActionShowHide");
    EXPECT_EQ(walk[walk.size() - 2], "EActionEnterCar");
    EXPECT_EQ(walk.back(), "EActionShowHide");

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EPerson* person = mRescue1Group[i];
        person->SetPosition(heli->GetPosition());
        // the boarding is skipped and the person put back where it began
        EXPECT_EQ(mission.OnActionStart("EActionEnterCar", EnterCarInfo(person, heli)), 1);
        EXPECT_FLOAT_EQ(person->GetPosition().y, mission.mRescue1Group[i].mPosition.y);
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
    EActionWait* busy = heli->PushAction<EActionWait>(0, 100.0f);
    ASSERT_NE(busy, nullptr);
    busy->SetInterruptible(false);
    EXPECT_FALSE(mission.OnRescue2HeliArrived());
    ASSERT_GE(heli->GetActionCount(), 1);
    EXPECT_EQ(heli->GetActionList().GetAt(0), busy);
    EXPECT_FLOAT_EQ(WaitAt(*heli, 0), 100.0f);
}

TEST_F(TutorialTest, TechnicalRescueHelicopterLeavesAtTheFirstBoardingThePoliceAtItsCrewCount)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    EVehicle* tec = mHelis[EMissionTutorial::kHeliTecRescue1];
    // the car reaches the end of its way in: the crew walks to the helicopter
    mission.OnPathEndReached(PathNamed(u"Tec_Rescue1_Path_In"), mTecCar1);
    for (int32_t seat : mTecCar1->mSeats)
    {
        if (EPerson* person = mScene->GetPerson(seat))
        {
            const std::vector<std::string> queue = Queue(*person);
            ASSERT_FALSE(queue.empty());
            EXPECT_EQ(queue.front(), "EActionLeaveCar");
            EXPECT_EQ(queue.back(), "EActionEnterCar");
        }
    }
    EXPECT_EQ(Queue(*mTecCar1), std::vector<std::string>{"EActionWait"});
    EXPECT_FLOAT_EQ(WaitAt(*mTecCar1, 0), 5.0f);

    EPerson* crew = mScene->GetPerson(mTecCar1->mSeats[0]);
    EXPECT_EQ(mission.OnActionFinished("EActionEnterCar", EnterCarInfo(crew, tec)), 0);
    EXPECT_TRUE(tec->HasAction("EActionFlyTo")) << "off at the first boarding";

    EVehicle* police = mHelis[EMissionTutorial::kHeliPolice];
    for (int32_t i = 1; i <= 3; ++i)
    {
        mission.OnActionFinished("EActionEnterCar", EnterCarInfo(crew, police));
        EXPECT_EQ(police->HasAction("EActionFlyTo"), i == 3) << i;
        EXPECT_EQ(mission.mPoliceBoarded, i == 3 ? 0 : i);
    }
    // the police wait 10 s at their way in's end
    mission.OnPathEndReached(PathNamed(u"Police_Path_In"), mPoliceCar);
    EXPECT_FLOAT_EQ(WaitAt(*mPoliceCar, 0), 10.0f);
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
    EXPECT_TRUE(mission.mCrane1StonesRight.empty());
    EXPECT_EQ(mission.mCrane1StonesLeft, std::vector<int32_t>{mStone1->GetId()});
    EXPECT_FALSE(mission.mCrane1Direction);
    // the tag carries it back
    EXPECT_EQ(mission.OnTag(mCrane1, "takeNextStone"), 1);
    EXPECT_EQ(mission.mCrane1StonesRight, std::vector<int32_t>{mStone1->GetId()});
    EXPECT_TRUE(mission.mCrane1StonesLeft.empty());
    EXPECT_TRUE(mission.mCrane1Direction);
    // crane 2 waits 2 s; an unknown crane does nothing
    mission.MoveNextStone(mCrane2->GetId());
    EXPECT_FLOAT_EQ(WaitAt(*mCrane2, 1), 2.0f);
    mission.MoveNextStone(mBulldozer->GetId());
    EXPECT_FALSE(mBulldozer->HasAction("EActionLiftWithCrane"));
}

TEST_F(TutorialTest, TheRescueDogNeverTakesTheSamePathTwiceInARow)
{
    MakeGround();
    EMissionTutorial& mission = Started();
    BLSRand(7);
    int32_t last = mission.mLastDogPath;
    std::vector<int32_t> used(5, 0);
    for (int32_t i = 0; i < 60; ++i)
    {
        mission.OnPathEndReached(PathNamed(u"E4_Rescue_Dog_Path1"), mDog);
        ASSERT_NE(mission.mLastDogPath, last) << i;
        ASSERT_GE(mission.mLastDogPath, 0);
        ASSERT_LT(mission.mLastDogPath, 5);
        used[mission.mLastDogPath] += 1;
        last = mission.mLastDogPath;
    }
    for (int32_t n : used)
        EXPECT_GT(n, 0);
    // the dig: 8 s, the dig's end, back to the leader, the leader's call
    const std::vector<std::string> queue = Queue(*mDog);
    ASSERT_GE(queue.size(), 3u);
    EXPECT_FLOAT_EQ(WaitAt(*mDog, 0), 8.0f);
    EXPECT_EQ(queue[1], "EActionTag");
    EXPECT_EQ(queue.back(), "EActionTag");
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
        SCOPED_TRACE(i);
        EXPECT_NEAR(WaitAt(*mShooters[i], 0), 8.0f + 1.1f * static_cast<float>(i), 1e-5f);
        const auto* shot = dynamic_cast<const EActionShoot*>(mShooters[i]->GetActionList().GetAt(1));
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->GetRange(), 9000.0f);
    }
    EXPECT_NEAR(WaitAt(*mShooters[2], 0), 10.2f, 1e-5f);
    // a shooter with a queue gets no new shot
    const int32_t before = mShooters[0]->GetActionCount();
    mission.UpdateShooters();
    EXPECT_EQ(mShooters[0]->GetActionCount(), before);

    // a hit: both targets' values back to their maxima, the visible one
    // plays its hit, the hidden one waits 3 s in front
    mVisibleTargets[1]->mEnergy = 10.0f;
    mHiddenTargets[1]->mLife = 20.0f;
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
    EXPECT_EQ(mission.OnPathEndReached(PathNamed(u"E4_Bulldozer_Path2"), mBulldozer), 0);
    anim = dynamic_cast<const EActionSwitchAnim*>(mBulldozer->GetActionList().GetAt(0));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetAnimation(), BLString("laydown"));
}

// ---- Steps, timers and filters ----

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
    // The steps' hooks as the actions call them.
    int32_t Started(const char* className, EGenericObject* owner, EActor* target)
    {
        return mMission->OnActionStart(className, Info(owner, target));
    }
    int32_t Finished(const char* className, EGenericObject* owner, EActor* target)
    {
        return mMission->OnActionFinished(className, Info(owner, target));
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
        return mMission->GetObjectives().Find(BLString(objective)) != nullptr &&
               mMission->GetObjectives().IsSet(BLString(objective));
    }
    bool Listed(const char* objective) const
    {
        return mMission->GetObjectives().Find(BLString(objective)) != nullptr;
    }
    bool Running(const char* timer) const { return mMission->GetTimers().IsRunning(BLString(timer)); }
    // The timers' clock moved on in 100 ms steps; the hints of that time.
    std::vector<std::string> Run(float seconds)
    {
        mHints.clear();
        for (int32_t ms = 0; ms < static_cast<int32_t>(seconds * 1000.0f + 0.5f); ms += 100)
            mMission->GetTimers().Update(100);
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

TEST_F(TutorialStepsTest, TheFireExerciseRunsOnItsHooks)
{
    EMissionTutorial& mission = TutorialTest::Started();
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

    // the crew leaves: locked, fireproof and kept; the engine once empty
    for (EPerson* person : mFireCrew)
    {
        EXPECT_EQ(Started("EActionLeaveCar", person, mFireCar), 0);
        mFireCar->RemovePassenger(person);
        person->SetContainer(nullptr);
        EXPECT_FALSE(person->mSelectable);
        EXPECT_FALSE(person->HasCommand(BLString("MoveTo")));
        EXPECT_FLOAT_EQ(person->mResistance[kDamageFire], 999999.0f);
        Finished("EActionLeaveCar", person, mFireCar);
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
    mFireCrew[0]->mEquipment = 256;
    Finished("EActionGetEquipment", mFireCrew[0], nullptr);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_08"));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[0]));

    // extinguishing: the unit is locked, the house refused to others after
    EXPECT_TRUE(mission.CanIssueCommand(BLString("Extinguish"), mFireCrew[0], mBurning));
    Started("EActionExtinguish", mFireCrew[0], mBurning);
    EXPECT_FALSE(mFireCrew[0]->mSelectable || mFireCrew[0]->mCommandable);
    EXPECT_FALSE(mission.CanIssueCommand(BLString("Extinguish"), mFireCrew[1], mBurning));
    EXPECT_TRUE(Running("GTNTAFHBTETBH"));
    Run(5.1f);
    // the second crew member, without a hose, is offered with the hose
    EXPECT_TRUE(mFireCrew[1]->mSelectable && mFireCrew[1]->HasTutorialHighlight());
    EXPECT_TRUE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[1]));
    mFireCrew[1]->mEquipment = 256;
    Finished("EActionGetEquipment", mFireCrew[1], nullptr);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_10"));
    for (const char* removed : {"TUT_OBJECTIVE_05", "TUT_OBJECTIVE_07", "TUT_OBJECTIVE_09"})
        EXPECT_FALSE(Listed(removed)) << removed;
    EXPECT_TRUE(mCoolable->HasFlags(128));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetFirehose"), mFireCrew[1]));

    // cooling the neighbour: both houses let go on their timers
    EXPECT_FALSE(mission.CanIssueCommand(BLString("Cool"), mFireCrew[1], mBurning));
    EXPECT_TRUE(mission.CanIssueCommand(BLString("Cool"), mFireCrew[1], mCoolable));
    Started("EActionCool", mFireCrew[1], mCoolable);
    EXPECT_FALSE(mFireCrew[1]->mSelectable);
    Run(4.1f);
    EXPECT_TRUE(mission.IsAutoExtinguishing());
    EXPECT_FALSE(mBurning->HasFlags(128));
    Run(6.0f);
    EXPECT_FALSE(mCoolable->HasFlags(128));
    EXPECT_TRUE(Done("TUT_OBJECTIVE_11"));
    EXPECT_TRUE(Running("Timer_CS03"));
}

TEST_F(TutorialStepsTest, TheAccidentExerciseRunsToTheEnd)
{
    EMissionTutorial& mission = TutorialTest::Started();
    mission.mFireDepartmentCrew = {mDepartmentCrew[0]->GetId(), mDepartmentCrew[1]->GetId()};
    // the street helicopter arrives and is selected
    Finished("EActionFlyTo", mStreetHeli, nullptr);
    EXPECT_TRUE(mStreetHeli->mSelectable);
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_12"));
    mission.CanSelect(mStreetHeli);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_12"));
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_13"));
    EXPECT_TRUE(mission.mLandingMarkerPulse);
    mission.CanDeselect(mStreetHeli);
    EXPECT_FALSE(Done("TUT_OBJECTIVE_12"));
    mission.CanSelect(mStreetHeli);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_12"));
    // a landing farther than 300 from the marker changes nothing
    const kit::Vector marker = mLanding->GetCenter();
    mStreetHeli->SetPosition(kit::Vector(marker.x + 301.0f, marker.y, marker.z));
    Finished("EActionFlyTo", mStreetHeli, nullptr);
    EXPECT_FALSE(mission.mStreetHeliLanded);
    mStreetHeli->SetPosition(kit::Vector(marker.x + 200.0f, marker.y + 200.0f, marker.z));
    Finished("EActionFlyTo", mStreetHeli, nullptr);
    ASSERT_TRUE(mission.mStreetHeliLanded);
    EXPECT_TRUE(mStreetHeli->HasCommand(BLString("EmptyCar")));
    EXPECT_FALSE(mStreetHeli->HasCommand(BLString("FlyToLanding")));
    EXPECT_FALSE(mission.mLandingMarkerPulse);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_13"));
    mission.CanDeselect(mStreetHeli);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_12")) << "after the landing a deselection keeps it";

    // the crew gets out; the shears are offered
    for (EPerson* person : {mDoctor, mParamedic})
    {
        Started("EActionLeaveCar", person, mStreetHeli);
        mStreetHeli->RemovePassenger(person);
        person->SetContainer(nullptr);
        Finished("EActionLeaveCar", person, mStreetHeli);
    }
    EXPECT_EQ(mission.mStreetHeliCrew.size(), 2u);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_14"));
    EXPECT_TRUE(mission.IsCommandAvailable(BLString("GetShears"), mDepartmentCrew[0]));
    EXPECT_TRUE(mDepartmentCrew[0]->mSelectable);
    mDepartmentCrew[0]->mEquipment = 2;
    Finished("EActionGetEquipment", mDepartmentCrew[0], nullptr);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_15"));
    EXPECT_FALSE(mission.IsCommandAvailable(BLString("GetShears"), mDepartmentCrew[1]));

    // the car cut open: the dummy and the member without shears offered
    EActionInfo use = Info(mDepartmentCrew[0], mStreetCar);
    use.SetInt(2, 1);
    mission.OnActionFinished("EActionUseEquipment", use);
    EXPECT_FALSE(mission.mCarOpened) << "another equipment kind";
    use.SetInt(2, 2);
    mission.OnActionFinished("EActionUseEquipment", use);
    ASSERT_TRUE(mission.mCarOpened);
    EXPECT_FLOAT_EQ(mDummy->mEnergy, 2.0f * mDummy->mMaxEnergy);
    EXPECT_TRUE(mDummy->mSelectable);
    EXPECT_FALSE(mDepartmentCrew[0]->mSelectable);
    EXPECT_TRUE(mDepartmentCrew[1]->mSelectable && mDepartmentCrew[1]->HasTutorialHighlight());
    mission.CanSelect(mDepartmentCrew[1]);
    EXPECT_TRUE(Listed("TUT_OBJECTIVE_18"));
    EXPECT_FALSE(Listed("TUT_OBJECTIVE_12"));
    // lift: refused without gloves
    EXPECT_FALSE(mission.CanIssueCommand(BLString("Lift"), mDepartmentCrew[1], mDummy));
    mDepartmentCrew[1]->mEquipment = 0x200000;
    EXPECT_TRUE(mission.CanIssueCommand(BLString("Lift"), mDepartmentCrew[1], mDummy));
    mDepartmentCrew[1]->RemoveCommand(BLString("MoveTo"));
    Finished("EActionLiftPerson", mDepartmentCrew[1], mDummy);
    EXPECT_TRUE(mission.mStreetMarkerPulse);
    EXPECT_TRUE(mDepartmentCrew[1]->HasCommand(BLString("MoveTo")));
    // set down at the street marker: 150 in the ground plane
    const kit::Vector street = mStreetMarker->GetCenter();
    mDepartmentCrew[1]->SetPosition(kit::Vector(street.x + 151.0f, street.y, street.z + 500.0f));
    Finished("EActionUnloadPerson", mDepartmentCrew[1], mDummy);
    EXPECT_FALSE(mission.mDummyUnloaded);
    mDepartmentCrew[1]->SetPosition(kit::Vector(street.x + 149.0f, street.y, street.z + 500.0f));
    Finished("EActionUnloadPerson", mDepartmentCrew[1], mDummy);
    ASSERT_TRUE(mission.mDummyUnloaded);
    EXPECT_EQ(mission.GetNamedId(EMissionTutorial::kStreetMarker), 0);
    EXPECT_FALSE(mDepartmentCrew[1]->mSelectable || mDepartmentCrew[1]->mCommandable);
    EXPECT_TRUE(mDoctor->mSelectable && mDoctor->HasTutorialHighlight());
    EXPECT_FALSE(mParamedic->mSelectable);

    // treatment and the paramedic
    mission.CanSelect(mDoctor);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_20"));
    mHints.clear();
    Started("EActionTreatPerson", mDoctor, mDummy);
    EXPECT_EQ(Count("SUPERV_TUTORIAL_25"), 1);
    EXPECT_FALSE(mDoctor->mCommandable);
    mission.OnPersonTreated(mDummy);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_21"));
    EXPECT_TRUE(mParamedic->mSelectable && mParamedic->HasTutorialHighlight());
    mission.CanSelect(mParamedic);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_22"));
    EXPECT_FALSE(mDoctor->mSelectable);
    Finished("EActionLiftPerson", mParamedic, mDummy);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_23"));
    EXPECT_TRUE(mStreetHeli->mSelectable);

    // the paramedic boards with the dummy: the final flight
    mParamedic->mCarriedPersonId = mDummy->GetId();
    EXPECT_EQ(Started("EActionEnterCar", mParamedic, mStreetHeli), 0);
    EXPECT_TRUE(mDummy->IsHidden());
    EXPECT_EQ(mParamedic->mCarriedPersonId, -1);
    const kit::Vector from = mStreetHeli->GetPosition();
    Finished("EActionEnterCar", mParamedic, mStreetHeli);
    EXPECT_TRUE(Done("TUT_OBJECTIVE_24"));
    EXPECT_FALSE(::CameraMoveEnabled);
    const auto* flight = dynamic_cast<const EActionFlyTo*>(mStreetHeli->GetActionList().GetAt(0));
    ASSERT_NE(flight, nullptr);
    EXPECT_FLOAT_EQ(flight->GetTargetPoint().x, from.x + 5000.0f);
    EXPECT_FLOAT_EQ(flight->GetTargetPoint().y, from.y + 5000.0f);
    EXPECT_FALSE(mStreetHeli->mSelectable);
    // 8 + 15 + 5 s of timers to the end
    Run(8.1f);
    EXPECT_TRUE(Running("Timer_OEOFCS"));
    Run(15.1f);
    EXPECT_FALSE(mission.IsCompleted());
    Run(5.1f);
    EXPECT_TRUE(mission.IsCompleted());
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

// ---- The sample training ground ----
//
// data/data/maps/samples/tutorial.k7m holds every name the tutorial looks
// for, written here by the program's own writers from the committed sample
// prototypes: the helicopters the police helicopter, the cranes the crane
// truck, the two fire engines the fire engine, the rescue dog its own, the two houses the town block with its
// fire objects; other persons the civilian, other vehicles the van, objects
// the crate. Every path is a round that ends near where it began. It must
// match. To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TutorialMap*'

constexpr const char* kMapFile = "Maps/Samples/tutorial.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/samples/tutorial.k7m";
constexpr const char* kMapPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kMapVanFile = "Prototypes/Vehicles/Samples/van.k7p";
constexpr const char* kMapHouseFile = "Prototypes/Houses/Samples/house.k7p";
constexpr const char* kMapCrateFile = "Prototypes/Objects/Samples/crate.k7p";
constexpr const char* kMapHeliFile = "Prototypes/Vehicles/Police/phc.k7p";
constexpr const char* kMapCraneFile = "Prototypes/Vehicles/Tec/fgrr.k7p";
constexpr const char* kMapDogFile = "Prototypes/Persons/Ambulance/rescuedog.k7p";
constexpr const char* kMapBlockFile = "Prototypes/Houses/Samples/townblock.k7p";
constexpr const char* kMapEngineFile = "Prototypes/Vehicles/Fire/tlf.k7p";

const SampleFile kMapSamples[] = {
    {kMapPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kMapVanFile, "data/data/prototypes/vehicles/samples/van.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Prototypes/Vehicles/Samples/van_wheel.k7p", "data/data/prototypes/vehicles/samples/van_wheel.k7p"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Models/Vehicles/van_wheel.model", "data/data/models/vehicles/van_wheel.model"},
    {kMapHouseFile, "data/data/prototypes/houses/samples/house.k7p"},
    {kMapCrateFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"specs/missions/tutorial.xml", "data/data/specs/missions/tutorial.xml"},
    {kMapHeliFile, "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model"},
    {kMapCraneFile, "data/data/prototypes/vehicles/tec/fgrr.k7p"},
    {"Prototypes/Objects/Crane/crane_base.k7p", "data/data/prototypes/objects/crane/crane_base.k7p"},
    {"Prototypes/Objects/Crane/crane_arm.k7p", "data/data/prototypes/objects/crane/crane_arm.k7p"},
    {"Prototypes/Objects/Crane/crane_arm2.k7p", "data/data/prototypes/objects/crane/crane_arm2.k7p"},
    {"Prototypes/Objects/Crane/crane_arm3.k7p", "data/data/prototypes/objects/crane/crane_arm3.k7p"},
    {"Prototypes/Objects/Crane/crane_arm4.k7p", "data/data/prototypes/objects/crane/crane_arm4.k7p"},
    {"Prototypes/Objects/Crane/crane_hook.k7p", "data/data/prototypes/objects/crane/crane_hook.k7p"},
    {"Models/Vehicles/Crane/truck.model", "data/data/models/vehicles/crane/truck.model"},
    {"Models/Vehicles/Crane/base.model", "data/data/models/vehicles/crane/base.model"},
    {"Models/Vehicles/Crane/arm.model", "data/data/models/vehicles/crane/arm.model"},
    {"Models/Vehicles/Crane/arm2.model", "data/data/models/vehicles/crane/arm2.model"},
    {"Models/Vehicles/Crane/arm3.model", "data/data/models/vehicles/crane/arm3.model"},
    {"Models/Vehicles/Crane/arm4.model", "data/data/models/vehicles/crane/arm4.model"},
    {"Models/Vehicles/Crane/hook.model", "data/data/models/vehicles/crane/hook.model"},
    {kMapDogFile, "data/data/prototypes/persons/ambulance/rescuedog.k7p"},
    {kMapBlockFile, "data/data/prototypes/houses/samples/townblock.k7p"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {kMapEngineFile, "data/data/prototypes/vehicles/fire/tlf.k7p"},
    {"Prototypes/Vehicles/Parts/cannon.k7p", "data/data/prototypes/vehicles/parts/cannon.k7p"},
    {"Models/Vehicles/cannon.model", "data/data/models/vehicles/cannon.model"},
};

const char16_t* const kMapVehicles[] = {
    u"E4_Crane1",   u"E4_Crane2",        u"E4_Bulldozer",
    u"Fire_Car",    u"Street_Car",       u"Street_Fire_Department",
    u"Street_Heli", u"Heli_Rescue1",     u"Heli_Rescue2",
    u"Heli_SEK",    u"Heli_Tec_Rescue1", u"Heli_Tec_Rescue2",
    u"Heli_Police", u"Tec_Rescue1_Car",  u"Tec_Rescue2_Car",
    u"Police_Car",  u"Intro_Heli",       u"E5_Large_Boat",
};
const char16_t* const kMapPersons[] = {
    u"E4_Rescue_Dog_Leader",
    u"E4_Rescue_Dog",
    u"E5_Diver",
    u"Street_Dummy",
    u"Heli_Rescue1_Medic1",
    u"Heli_Rescue1_Medic2",
    u"Heli_Rescue1_Medic3",
    u"Heli_Rescue2_Medic1",
    u"Heli_SEK_Officer1",
    u"Heli_SEK_Officer2",
    u"SS_1",
    u"SS_1_Target",
    u"SS_1_Target_Visible",
    u"SP_2",
    u"SP_2_Target",
    u"SP_2_Target_Visible",
};
const char16_t* const kMapObjects[] = {
    u"E4_DogDig_Effect",      u"E4_Stone1",         u"E4_Stone2",     u"Intro_Heli_Dest",
    u"Heli_Rescue1_Dest",     u"Heli_Rescue2_Dest", u"Heli_SEK_Dest", u"Heli_Tec_Rescue1_Dest",
    u"Heli_Tec_Rescue2_Dest", u"Heli_Police_Dest",
};
const char16_t* const kMapVirtualObjects[] = {
    u"E4_Stone_Destination1_Left",  u"E4_Stone_Destination1_Right", u"E4_Stone_Destination2_Left",
    u"E4_Stone_Destination2_Right", u"player_heli_landing",
};
const char16_t* const kMapPaths[] = {
    u"E4_Bulldozer_Path1",   u"E4_Bulldozer_Path2",  u"E4_Rescue_Dog_Path1",  u"E4_Rescue_Dog_Path2",
    u"E4_Rescue_Dog_Path3",  u"E4_Rescue_Dog_Path4", u"E4_Rescue_Dog_Path5",  u"E5_Diver_Path1",
    u"E5_Diver_Path2",       u"Fire_Car_Path",       u"Street_Heli_Path",     u"Tec_Rescue1_Path_In",
    u"Tec_Rescue1_Path_Out", u"Tec_Rescue2_Path_In", u"Tec_Rescue2_Path_Out", u"Police_Path_In",
    u"Polcie_Path_Out",
};
// Where each crane stands, with its stone and its two destinations.
struct CraneSite
{
    const char16_t* crane;
    const char16_t* stone;
    const char16_t* left;
    const char16_t* right;
    kit::Vector at;
};
const CraneSite kCraneSites[] = {
    {u"E4_Crane1", u"E4_Stone1", u"E4_Stone_Destination1_Left", u"E4_Stone_Destination1_Right",
     kit::Vector(20000.0f, 2000.0f, 0.0f)},
    {u"E4_Crane2", u"E4_Stone2", u"E4_Stone_Destination2_Left", u"E4_Stone_Destination2_Right",
     kit::Vector(24000.0f, 2000.0f, 0.0f)},
};
const char* const kMapCameraLocations[] = {
    "cutscene1",   "cutscene2",   "cutscene3",   "2_cutscene1", "2_cutscene2",
    "2_cutscene3", "3_cutscene1", "3_cutscene2", "3_cutscene3",
};

class TutorialMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        std::filesystem::create_directories(Path("game/data/Prototypes/Houses/Samples"));
        ScanCommittedSamples(kMapSamples);
        ERouteFinder::Create();
        SetCoreTimeSource(&mTime);
        MissionFactory::Register(EMissionTutorial::kMissionNumber, [] { return new EMissionTutorial(); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        MissionFactory::Clear();
        SetCoreTimeSource(nullptr);
        GetTutorialHooks() = TutorialHooks();
        GetInterfaceHooks() = InterfaceHooks();
        QOR::ResetCameraInput();
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    static void Outline(EPolygon& polygon, float x, float y, float size)
    {
        polygon.SetRecordUndo(false);
        polygon.Clear();
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {size, 0.0f}, {size, size}, {0.0f, size}})
            polygon.AddPoint(x + dx, y + dy, 0.0f, false);
    }

    void MakeMap()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kMapPersonFile));
        EPrototype* van = prototypes->GetPrototype(Mod(kMapVanFile));
        EPrototype* house = prototypes->GetPrototype(Mod(kMapHouseFile));
        EPrototype* crate = prototypes->GetPrototype(Mod(kMapCrateFile));
        EPrototype* heli = prototypes->GetPrototype(Mod(kMapHeliFile));
        EPrototype* crane = prototypes->GetPrototype(Mod(kMapCraneFile));
        EPrototype* dog = prototypes->GetPrototype(Mod(kMapDogFile));
        EPrototype* block = prototypes->GetPrototype(Mod(kMapBlockFile));
        EPrototype* engine = prototypes->GetPrototype(Mod(kMapEngineFile));
        ASSERT_TRUE(person != nullptr && van != nullptr && house != nullptr && crate != nullptr &&
                    heli != nullptr && crane != nullptr && dog != nullptr && block != nullptr &&
                    engine != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        (void)house;
        const auto vehicleOf = [&](const char16_t* name) -> EPrototype*
        {
            const BLWString text(name);
            if (text.Length() >= 4 && text.Left(4) == BLWString(u"Heli"))
                return heli;
            if (text == BLWString(u"Street_Heli") || text == BLWString(u"Intro_Heli"))
                return heli;
            if (text == BLWString(u"E4_Crane1") || text == BLWString(u"E4_Crane2"))
                return crane;
            if (text == BLWString(u"Fire_Car") || text == BLWString(u"Street_Fire_Department"))
                return engine;
            return van;
        };
        int32_t id = 100;
        float x = 1000.0f;
        const auto place = [&](EPrototype* prototype, const char16_t* name, float y)
        {
            EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            ASSERT_NE(object, nullptr) << TextOf(BLWString(name));
            object->SetName(BLWString(name));
            object->SetPosition(kit::Vector(x, y, 0.0f));
            // each crane's stone lies within its reach
            for (const CraneSite& site : kCraneSites)
            {
                if (BLWString(name) == BLWString(site.crane))
                    object->SetPosition(site.at);
                if (BLWString(name) == BLWString(site.stone))
                    object->SetPosition(site.at + kit::Vector(300.0f, 250.0f, 0.0f));
            }
            x += 400.0f;
            // an object's fire objects take the identifiers after it
            id += 10;
        };
        for (const char16_t* name : kMapVehicles)
            place(vehicleOf(name), name, 2000.0f);
        x = 1000.0f;
        for (const char16_t* name : kMapPersons)
            place(BLWString(name) == BLWString(u"E4_Rescue_Dog") ? dog : person, name, 4000.0f);
        x = 1000.0f;
        for (const char16_t* name : kMapObjects)
            place(crate, name, 6000.0f);
        x = 1000.0f;
        for (const char16_t* name : {u"Fire_House_Burning", u"Fire_House_Coolable"})
            place(block, name, 8000.0f);

        float at = 1000.0f;
        for (const char16_t* name : kMapVirtualObjects)
        {
            auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(area, nullptr);
            area->SetName(BLWString(name));
            EPolygon outline;
            Outline(outline, at, 10000.0f, 300.0f);
            // the stone destinations: the right one where the stone lies,
            // the left one across the crane's front
            for (const CraneSite& site : kCraneSites)
            {
                if (BLWString(name) == BLWString(site.left))
                    Outline(outline, site.at.x + 250.0f, site.at.y - 300.0f, 100.0f);
                if (BLWString(name) == BLWString(site.right))
                    Outline(outline, site.at.x + 250.0f, site.at.y + 200.0f, 100.0f);
            }
            area->SetOutline(outline);
            at += 500.0f;
        }
        at = 1000.0f;
        for (const char16_t* name : {u"Heli_Landemarkierung", u"Street_Marker"})
        {
            auto* marker = static_cast<ELiquid*>(mScene->CreateLiquid());
            ASSERT_NE(marker, nullptr);
            marker->SetName(BLWString(name));
            EPolygon outline;
            Outline(outline, at, 12000.0f, 400.0f);
            marker->SetPolygon(outline, true);
            marker->SetLevel(0.7f);
            at += 800.0f;
        }
        at = 1000.0f;
        for (const char16_t* name : kMapPaths)
        {
            auto* path = static_cast<EPath*>(mScene->CreatePath());
            ASSERT_NE(path, nullptr);
            path->SetName(BLWString(name));
            path->GetCentreLine().SetRecordUndo(false);
            // the units stay on the ground at a path's end
            path->mDeleteAtEnd = false;
            // every path is a round that ends near where it began: a path's
            // end is reached at its lane's first point
            const std::vector<kit::Vector> points = {
                kit::Vector(at, 14000.0f, 0.0f), kit::Vector(at + 300.0f, 14600.0f, 0.0f),
                kit::Vector(at - 100.0f, 14500.0f, 0.0f), kit::Vector(at + 20.0f, 14030.0f, 0.0f)};
            for (const kit::Vector& point : points)
                path->GetCentreLine().AddPoint(point, false);
            path->RebuildLanes();
            at += 400.0f;
        }
        at = 1000.0f;
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const char* name : kMapCameraLocations)
        {
            mScene->AddCameraLocation(BLString(name), kit::Vector(at, 1000.0f, 2500.0f), look);
            at += 1500.0f;
        }
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // The error lines but the one the sample vans give every path they
    // are assigned (they have no collision box).
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : mConsole->Lines())
        {
            if (!line.empty() && line[0] == '?' && line.find("ONCOLLISION_USERF") == std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    StepTime mTime;
};

TEST_F(TutorialMapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

TEST_F(TutorialMapTest, OnTheSampleGroundTheTutorialBindsEveryName)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    game->LoadMission(EMissionTutorial::kMissionNumber);
    ASSERT_NE(game->GetMission(), nullptr);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    game->StartMission();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    ASSERT_EQ(mission->GetMissionNumber(), 20);
    for (int32_t i = 0; i < EMissionTutorial::kNamedCount; ++i)
    {
        const auto which = static_cast<EMissionTutorial::Named>(i);
        const EActor* actor = mScene->GetActor(mission->GetNamedId(which));
        EXPECT_NE(actor, nullptr) << i;
    }
    for (int32_t i = 0; i < EMissionTutorial::kHeliCount; ++i)
        EXPECT_NE(mScene->GetVehicle(mission->GetHeli(static_cast<EMissionTutorial::Heli>(i)).mId), nullptr)
            << i;
    EXPECT_EQ(mission->mRescue1Group.size(), 3u);
    EXPECT_EQ(mission->mRescue2Group.size(), 1u);
    EXPECT_EQ(mission->mSekGroup.size(), 2u);
    EXPECT_EQ(mission->mShooters.size(), 2u);
    EXPECT_EQ(mission->mCrane1StonesRight.size(), 1u);
    EXPECT_EQ(mission->mCrane2StonesRight.size(), 1u);
    // the houses have fire objects to burn and to cool
    for (EMissionTutorial::Named house : {EMissionTutorial::kBurningHouse, EMissionTutorial::kCoolableHouse})
        EXPECT_EQ(mScene->GetGenericObject(mission->GetNamedId(house))->mFireObjects.size(), 5u);
    // the committed parameter file
    EXPECT_FLOAT_EQ(mission->mShooterMinShootInterval, 6.0f);
    for (const char16_t* name : kMapPaths)
        EXPECT_NE(mScene->FindPathByWideName(name), nullptr) << TextOf(BLWString(name));
    EXPECT_NE(mScene->FindVirtualObjectByName("player_heli_landing"), nullptr);

    // the intro starts on the first tick and flies the camera path
    mission->Tick();
    EXPECT_EQ(mission->GetCameraStage(), 1);
    EXPECT_TRUE(mScene->IsCameraPathPlaying());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

} // namespace tutorialtest

namespace tutorialtest
{

TEST_F(TutorialMapTest, TheBackgroundRunsOnTheSampleGround)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    QOR::Game* game = missiontest::LoadAndStartMission(EMissionTutorial::kMissionNumber, Mod(kMapFile));
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    EPerson* diver = mScene->GetPerson(mission->GetNamedId(EMissionTutorial::kDiver));
    ASSERT_NE(diver, nullptr);
    const int32_t stone = mission->mCrane1StonesRight.front();
    EVehicle* rescue = mScene->GetVehicle(mission->GetHeli(EMissionTutorial::kHeliRescue1).mId);
    ASSERT_NE(rescue, nullptr);

    // two game minutes, noting what the scenes did
    int32_t craneFlips = 0;
    bool crane = mission->mCrane1Direction;
    std::vector<int32_t> dogPaths{mission->mLastDogPath};
    std::vector<std::string> diverPaths{"E5_Diver_Path1"};
    bool rescueFlew = false;
    for (int32_t i = 0; i < 20 * 120; ++i)
    {
        missiontest::StepFrame(mTime, game);
        ASSERT_EQ(game->GetMission(), mission);
        if (mission->mCrane1Direction != crane)
        {
            crane = mission->mCrane1Direction;
            ++craneFlips;
        }
        if (mission->mLastDogPath != dogPaths.back())
            dogPaths.push_back(mission->mLastDogPath);
        const std::string path =
            diver->mCurrentPath != nullptr ? TextOf(diver->mCurrentPath->GetName()) : "-";
        if (path != diverPaths.back())
            diverPaths.push_back(path);
        rescueFlew = rescueFlew || rescue->HasAction("EActionFlyTo");
    }
    // the crane carried its one stone over and back again, more than once
    EXPECT_GE(craneFlips, 3);
    EXPECT_NE(mScene->GetGenericObject(stone), nullptr);
    // the dog's rounds ended, each on another path than the one before
    ASSERT_GE(dogPaths.size(), 2u);
    for (size_t k = 1; k < dogPaths.size(); ++k)
        EXPECT_NE(dogPaths[k], dogPaths[k - 1]);
    // the diver alternates between its two paths
    ASSERT_GE(diverPaths.size(), 3u);
    EXPECT_EQ(diverPaths[1], "E5_Diver_Path2");
    EXPECT_EQ(diverPaths[2], "E5_Diver_Path1");
    // the rescue group boarded and its helicopter flew off
    EXPECT_TRUE(rescueFlew);
    EXPECT_EQ(mission->mRescue1Boarded, 0);
    std::vector<std::string> errors;
    for (const std::string& line : Errors())
    {
        // the helicopters' dust effect is not among the sample data
        if (line.find("helidust") == std::string::npos)
            errors.push_back(line);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

} // namespace tutorialtest

namespace tutorialtest
{

// The tutorial played on the sample ground through the controller's frames:
// the intro, the notice, the camera training with the camera keys, the fire
// area's introduction and the fire engine's drive to its place.
TEST_F(TutorialMapTest, TheTutorialPlaysFromTheIntroToTheFireEngine)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    bool noticeShown = false;
    bool noticeAccepted = false;
    GetTutorialHooks().showTutorialNotice = [&] { noticeShown = true; };
    InterfaceHooks& ui = GetInterfaceHooks();
    ui.isNoticeAttached = [&] { return noticeShown; };
    ui.noticeAnswer = [&] { return noticeAccepted; };
    QOR::Game* game = missiontest::LoadAndStartMission(EMissionTutorial::kMissionNumber, Mod(kMapFile));
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    const auto frames = [&](auto done, int32_t limit)
    { return missiontest::FramesUntil(mTime, game, done, limit) < limit; };
    // objectives in the order they appear and are done
    std::vector<std::string> events;
    const auto note = [&]
    {
        for (int32_t n = 1; n <= 24; ++n)
        {
            char id[32];
            std::snprintf(id, sizeof id, "TUT_OBJECTIVE_%02d", n);
            const MissionObjective* objective = mission->GetObjectives().Find(BLString(id));
            const std::string added = std::string("add ") + (id + 14);
            const std::string done = std::string("done ") + (id + 14);
            if (objective != nullptr && std::find(events.begin(), events.end(), added) == events.end())
                events.push_back(added);
            if (objective != nullptr && objective->IsDone() &&
                std::find(events.begin(), events.end(), done) == events.end())
                events.push_back(done);
        }
        return false;
    };
    const auto until = [&](auto done, int32_t limit)
    {
        return frames(
            [&]
            {
                note();
                return done();
            },
            limit);
    };

    // a camera key held for a second through the kit's keyboard and its
    // handler, then let go
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    const auto hold = [&](const char* key, auto handler)
    {
        keys.SetKeyDown(kit::FindKeyCode(key), true);
        handler(1.0f);
        for (int32_t i = 0; i < 20; ++i)
            missiontest::StepFrame(mTime, game);
        keys.SetKeyDown(kit::FindKeyCode(key), false);
        handler(-1.0f);
    };

    // the intro flies its path and hands over to the notice
    ASSERT_TRUE(until([&] { return mission->mIntroStarted && mission->GetCameraStage() == 0; }, 20 * 120));
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
    ASSERT_TRUE(until([&] { return noticeShown; }, 20 * 30));
    noticeAccepted = true;
    // the welcome, the letterbox going, then the move objective
    ASSERT_TRUE(until([&] { return ::CameraMoveEnabled; }, 20 * 40));
    hold("Up", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kUp, value); });
    ASSERT_TRUE(until([&] { return mission->mWatchCameraRotate; }, 20 * 30))
        << ::testing::PrintToString(events);
    // rotation alone, then zoom alone
    EXPECT_FALSE(::CameraMoveEnabled);
    QOR::OnCameraToggleRotate(1.0f);
    hold("Left", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kLeft, value); });
    QOR::OnCameraToggleRotate(-1.0f);
    ASSERT_TRUE(until([&] { return mission->mWatchCameraZoom; }, 20 * 30))
        << ::testing::PrintToString(events);
    hold("NP+", [](float value) { QOR::OnCameraZoomIn(value); });
    // the fire area's introduction, and the fire engine drives in
    ASSERT_TRUE(until([&] { return mission->mFireCarArrived; }, 20 * 180))
        << ::testing::PrintToString(events);
    EXPECT_EQ(events, (std::vector<std::string>{"add 01", "done 01", "add 02", "done 02", "add 03", "done 03",
                                                "add 04", "done 04", "add 05"}));
    EXPECT_EQ(mission->GetCameraStage(), 0);
    EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled);
    // the player selects the fire engine, which only now may be selected
    EVehicle* engine = mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kFireCar));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(mScene->AddToSelection(engine, false));
    missiontest::StepFrame(mTime, game);
    note();
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"done 05", "add 06"}));
    // a van of the background may not be selected
    EXPECT_FALSE(
        mScene->AddToSelection(mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetCar)), false));
    EXPECT_EQ(game->GetMission(), mission);
    EXPECT_EQ(mission->GetResult(), 0);
}

} // namespace tutorialtest
