/*
 * Builds a hand-made world for tests of the tutorial mission and records what the mission asks of
 * the interface. SetUp swaps the global clock and hook tables for ones that write into the
 * fixture's members, and TearDown puts defaults back, since that state is shared by the whole
 * process. In between, a test calls MakeGround to place the named actors, then Started or
 * StartedInGame to run the mission, and reads the log, the slides and the action queues.
 * MakeGround has to come before the start if the mission is to find its actors by name.
 */
#pragma once
// The small training ground the tutorial's tests build by hand: every named
// actor, a few of each group, the hooks the tutorial reaches recorded.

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
#include "game/missions/EMissionTutorial.h"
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

inline std::string TextOf(const BLWString& text)
{
    // Held in a local so that the text GetText points to outlives the copy into the std::string. A
    // null text becomes "", because building a std::string from null is undefined.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

class TutorialTest : public AreaTest
{
protected:
    // The hooks installed here capture this, so each table touched must be reset in TearDown or a
    // later test would call into a destroyed fixture.
    void SetUp() override
    {
        AreaTest::SetUp();
        // The clock is passed by address and stays installed until TearDown passes null.
        SetCoreTimeSource(&mTime);
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        TutorialHooks& hooks = GetTutorialHooks();
        hooks.playSupervisorWithoutText = [this](const BLWString& key)
        { mLog.push_back("play " + TextOf(key)); };
        hooks.resetTutorialNotice = [this]
        {
            // Besides logging, the reset clears the flag that noticeAnswer reads below. A test
            // that set the answer to true therefore sees it turn false once the mission resets the
            // notice, and must set it again for the next one.
            mLog.push_back("reset notice");
            mTutorialNoticeAnswer = false;
        };
        // Kept apart from the notice answer: no hook clears this flag, so it holds whatever the
        // test last gave it.
        hooks.isNoticeAccepted = [this] { return mNoticeAccepted; };
        hooks.highlightCommand = [this](const BLString& command)
        { mLog.push_back(std::string("highlight ") + command.GetText()); };
        hooks.hideCameraIconWindow = [this] { mLog.push_back("hide camera icon"); };
        hooks.restoreTutorialButtons = [this] { mLog.push_back("restore buttons"); };
        InterfaceHooks& ui = GetInterfaceHooks();
        ui.noticeAnswer = [this] { return mTutorialNoticeAnswer; };
        ui.hideHud = [this](bool close) { mLog.push_back(close ? "hide hud closing" : "hide hud"); };
        ui.slideOpen = [this](HudDialog dialog, float delay) { mSlides.push_back({dialog, delay}); };
        // Does nothing and logs nothing, so hiding an instruction leaves no entry between the
        // others in mLog.
        ui.hideInstruction = [] {};
        ui.showInstructionText = [this](const char* id)
        {
            // Whatever the id, the caller gets 16.0f back, which keeps any value worked out from
            // it predictable in tests.
            mLog.push_back(std::string("instruction ") + id);
            return 16.0f;
        };
        ui.setInstructionY = [this](float y) { mInstructionY.push_back(y); };
        EMusicManager::Create();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
    }
    void TearDown() override
    {
        // Tests that use only Started may have no game at all, hence the check. The mission is
        // taken from the game first, while the hooks, the music manager and the scene are still
        // there for its clean-up.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission.reset();
        EMusicManager::Destroy();
        // Assigning fresh tables drops the lambdas that hold this fixture's address.
        GetTutorialHooks() = TutorialHooks();
        GetInterfaceHooks() = InterfaceHooks();
        GetFrameHooks() = FrameHooks();
        QOR::ResetCameraInput();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
        // The pulse direction is static state of the class and would otherwise carry over into the
        // next test.
        EMissionTutorial::SetPulseRising(true);
        SetCoreTimeSource(nullptr);
        AreaTest::TearDown();
    }

    // ---- The training ground
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // The actor gets a box 40 by 40 and 100 high with its low corner at x, y. For E4_Stone1 at
        // 400, 300 the box runs from (400, 300, 0) to (440, 340, 100).
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        // Types derived from EGenericObject also get a position, in the middle of the box's base:
        // (420, 320, 0) for a corner at 400, 300. For other types the call is dropped at compile
        // time, so they need no SetPosition.
        if constexpr (std::is_base_of_v<EGenericObject, T>)
            actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y, int32_t seats = 0)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        // Zero seats means the vehicle keeps the count it was constructed with.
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
        // The vehicle's position serves as the person's corner, not its centre. A car added at
        // 3000, 3500 has its position at 3020, 3520, so the passenger is first placed at 3040,
        // 3540.
        EPerson* person = Person(name, vehicle->GetPosition().x, vehicle->GetPosition().y);
        // The vehicle needs a free seat. A refusal marks the test as failed but does not stop it,
        // and the person is still returned.
        EXPECT_TRUE(vehicle->AddPassenger(person));
        return person;
    }
    EActor* MapPath(const char16_t* name)
    {
        // Paths come from the scene rather than through Add, so they get a name but no box or
        // position here.
        EActor* path = mScene->CreatePath();
        path->SetName(BLWString(name));
        return path;
    }

    // Every named actor of the tutorial, a few of each group.
    void MakeGround()
    {
        // Call this once per test: the group vectors are appended to, never cleared, and their
        // size also sets where the next member stands.
        mDogLeader = Person(u"E4_Rescue_Dog_Leader", 100, 100);
        mDog = Person(u"e4_rescue_dog", 160, 100, 5); // names ignore case
        mDigEffect = Add(new EObject(), u"E4_DogDig_Effect", 200, 100);
        mCrane1 = Vehicle(u"E4_Crane1", 0, 300, 300);
        mCrane2 = Vehicle(u"E4_Crane2", 0, 300, 800);
        mStone1 = Add(new EObject(), u"E4_Stone1", 400, 300);
        Add(new EObject(), u"E4_Stone2", 400, 800);
        const char16_t* destinations[] = {u"E4_Stone_Destination1_Left", u"E4_Stone_Destination1_Right",
                                          u"E4_Stone_Destination2_Left", u"E4_Stone_Destination2_Right"};
        // Left and right differ in x, the pair number in y: i = 0 gives 500, 300; i = 1 gives 700,
        // 300; i = 2 gives 500, 800; i = 3 gives 700, 800. Each pair is thus level with the crane
        // of the same number.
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

        // The two name arrays are matched by index, so change them together. Each destination
        // shares its helicopter's x and lies 2000 further in y: Heli_SEK, at index 2, stands at
        // 3600, 3000 and its destination at 3600, 5000.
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
        // Crews can only be added once their cars exist with enough seats: two people for two
        // seats here, three for four in the police car.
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
            // This round makes a shooter with a visible target only and stores neither, so the
            // three vectors hold complete sets alone and stay matched by index.
            if (i == 1)
            {
                Person(u"SS_Lonely", 5000, 5200);
                Person(u"SS_Lonely_Target_Visible", 5100, 5200);
                continue;
            }
            // Rounds 0, 2 and 3 give SS_0, SS_2 and SP_3. Adding i to the character u'0' yields a
            // single digit, so this works up to 9.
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
        // Searches only the paths MakeGround stored. An unknown name, or a call before MakeGround,
        // gives null.
        for (EActor* path : mPaths)
        {
            if (path->GetName() == name)
                return path;
        }
        return nullptr;
    }

    EMissionTutorial& Started()
    {
        // This mission belongs to the fixture and is not set on any game; use StartedInGame where
        // finished actions must report back.
        mMission = std::make_unique<EMissionTutorial>();
        mMission->Start();
        return *mMission;
    }
    // The mission as the running game's, so that the action lists report
    // their actions' ends to it as in play.
    EMissionTutorial& StartedInGame()
    {
        QOR::Game* game = QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : StartGame(0);
        // one tick gives the clock its tick length, by which actions time
        game->GetClock().Tick();
        auto* mission = new EMissionTutorial();
        // Set before Start, so actions queued during the start already find the mission in the
        // game. mMission stays empty on this route.
        game->SetMission(mission);
        mission->Start();
        return *mission;
    }
    bool RunToEnd(EGenericObject& owner, const EAction* action)
    {
        // Passes on the same clock SetUp installed as the core time source, so the action and the
        // mission agree on the time.
        return missiontest::RunActionToEnd(owner, action, &mTime);
    }
    void WriteParameters(const std::string& body)
    {
        // The body is inserted unescaped and must be well-formed XML elements. Write it before
        // starting the mission that should read it.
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
        // An action of another kind gives -1, which a test can tell from a real wait of 0.
        const auto* wait = dynamic_cast<const EActionWait*>(object.GetActionList().GetAt(index));
        return wait != nullptr ? wait->GetDuration() : -1.0f;
    }
    static EActionInfo EnterCarInfo(EGenericObject* person, EGenericObject* vehicle)
    {
        EActionInfo info;
        info.mOwner = person;
        // The vehicle is passed by id in slot 0, while the person is passed as a pointer; the
        // vehicle must not be null.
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
    // Both hook tables write here, so a test can check the order of calls across them.
    std::vector<std::string> mLog;
    std::vector<std::pair<HudDialog, float>> mSlides;
    std::vector<float> mInstructionY;
    bool mNoticeAccepted = false;
    bool mTutorialNoticeAnswer = false;

    // The actor pointers stay null until MakeGround runs, and the fixture never deletes them
    // itself.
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
    // The same index in these three vectors means one set: index 1 is SS_2 with its targets, index
    // 2 is SP_3.
    std::vector<EPerson*> mShooters;
    std::vector<EPerson*> mHiddenTargets;
    std::vector<EPerson*> mVisibleTargets;
    std::vector<EActor*> mPaths;
};

} // namespace tutorialtest
