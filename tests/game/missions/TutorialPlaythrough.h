#pragma once
// The tutorial played on the sample training ground through the controller's
// frames, in stretches a test can stop between: the intro and the camera
// training, the fire exercise, the street helicopter's arrival, its landing,
// the dummy cut free, lifted, carried, set down, treated and flown off, and
// the final cutscene with the hand-over to the campaign. Every stretch looks
// its units up anew from the mission, so that a game loaded from a save in
// between plays on the same way.

#include "EMissionTutorialFixture.h"
#include "TutorialChecks.h"
#include "game/actions/EActionFindPath.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "support/ObjectiveLog.h"

#include <cstdio>
#include <functional>

namespace tutorialtest
{

class TutorialPlay : public vxtest::ObjectiveLog
{
public:
    // The middle of the sample map's landing area.
    kit::Vector landingAreaCentre;

    explicit TutorialPlay(StepTime& time) : mTime(time) {}
    TutorialPlay(const TutorialPlay&) = delete;
    TutorialPlay& operator=(const TutorialPlay&) = delete;

    // The notice and the campaign's hand-over as the interface answers them,
    // and the command bar's clicked point; they outlive a loaded game.
    void InstallHooks()
    {
        GetTutorialHooks().showTutorialNotice = [this] { noticeShown = true; };
        InterfaceHooks& ui = GetInterfaceHooks();
        ui.isNoticeAttached = [this] { return noticeShown; };
        ui.noticeAnswer = [this] { return noticeAccepted; };
        // the notice dialog was closed with "btnOk"
        GetTutorialHooks().isNoticeAccepted = [this] { return noticeAccepted; };
        GetFrameHooks().startCampaignMission = [this](int32_t index, bool) { started.push_back(index); };
        GetCommandBarHooks().clickedPosition = [this] { return clicked; };
    }

    // The controller and mission that run now (after a start or a load).
    void Attach()
    {
        game = QOR::Game::GetInstance();
        mission = game != nullptr ? dynamic_cast<EMissionTutorial*>(game->GetMission()) : nullptr;
    }

    // Objectives in the order they appear and are done, each once.
    void Note()
    {
        ObjectiveLog::Note("TUT_OBJECTIVE_", 24,
                           [this](const char* id) { return mission->GetObjectives().Find(BLString(id)); });
    }

    void Frame() { missiontest::StepFrame(mTime, game); }

    // Frames, each followed by what the program's frame does after the
    // game's (every entity's animations move on by the frame's time), until
    // the test holds; false when the limit ran out first.
    template <typename Fn>
    bool Until(Fn done, int32_t limit)
    {
        return missiontest::FramesUntil(
                   mTime, game,
                   [&]
                   {
                       Animate();
                       Note();
                       return done();
                   },
                   limit) < limit;
    }

    ECommand* Command(const char* name)
    {
        ECommand* found = ECommandManager::GetInstance()->Find(BLString(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The player's order to one unit, through the controller as the command
    // bar hands it over.
    bool Order(EGenericObject* unit, const char* name, EGenericObject* target)
    {
        Scene()->ClearSelection(false);
        if (unit == nullptr || !Scene()->AddToSelection(unit, false))
            return false;
        return game->IssueCommand(Command(name), target, 0, false, false);
    }

    // File names of the persons in a vehicle's seats.
    std::vector<std::string> Crew(const EVehicle* vehicle) const
    {
        std::vector<std::string> files;
        for (const int32_t seat : vehicle->mSeats)
        {
            const EPerson* person = seat != 0 ? Scene()->GetPerson(seat) : nullptr;
            if (person != nullptr)
                files.push_back(FileOf(person));
        }
        return files;
    }

    static std::string FileOf(const EGenericObject* object)
    {
        return std::filesystem::path(object->GetPrototype()->GetFileName().ToNarrow().GetText())
            .filename()
            .string();
    }

    // Where a unit stands and what it does, for a failure's message.
    static std::string Describe(EGenericObject* unit)
    {
        const kit::Vector at = unit->GetPosition();
        std::string text =
            TextOf(unit->GetName()) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " doing";
        for (int32_t k = 0; k < unit->GetActionCount(); ++k)
        {
            const EAction* action = unit->GetActionList().GetAt(k);
            text += std::string(" ") + action->GetClassName();
            if (const auto* find = dynamic_cast<const EActionFindPath*>(action))
                text += " (state " + std::to_string(find->mState) + ", speed " +
                        std::to_string(find->mSpeed) + ", waiting " + std::to_string(find->mWaiting) +
                        ", nodes " + std::to_string(find->mJoinPath.GetNodeCount()) + "/" +
                        std::to_string(find->mMainPath.GetNodeCount()) + "/" +
                        std::to_string(find->mFinalPath.GetNodeCount()) + ", segment " +
                        std::to_string(find->mSegment) + ")";
        }
        return text;
    }

    static bool Near(const EGenericObject* unit, const kit::Vector& at, float reach)
    {
        const kit::Vector position = unit->GetPosition();
        return std::hypot(position.x - at.x, position.y - at.y) <= reach;
    }

    EVehicle* Vehicle(EMissionTutorial::Named which) const
    {
        return Scene()->GetVehicle(mission->GetNamedId(which));
    }
    EGenericObject* Object(EMissionTutorial::Named which) const
    {
        return Scene()->GetGenericObject(mission->GetNamedId(which));
    }
    EPerson* Dummy() const { return Scene()->GetPerson(mission->GetNamedId(EMissionTutorial::kStreetDummy)); }
    // The street crew's firefighter who cuts the car open, and the one who
    // carries the dummy.
    EPerson* Cutter() const { return CrewMember(mission->mFireDepartmentCrew, 0); }
    EPerson* Bearer() const { return CrewMember(mission->mFireDepartmentCrew, 1); }
    // The helicopter crew's doctor and paramedic.
    EPerson* Doctor() const { return HeliCrewMember(true); }
    EPerson* Paramedic() const { return HeliCrewMember(false); }

    // ---- The stretches, in playing order ----

    // The intro flies its path and hands over to the notice; the camera
    // training with the camera keys; the fire area's introduction; the fire
    // engine drives in.
    void PlayIntroAndCameraTraining()
    {
        ASSERT_TRUE(
            Until([&] { return mission->mIntroStarted && mission->GetCameraStage() == 0; }, 20 * 120));
        EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
        ASSERT_TRUE(Until([&] { return noticeShown; }, 20 * 30));
        noticeAccepted = true;
        // the welcome, the letterbox going, then the move objective
        ASSERT_TRUE(Until([&] { return ::CameraMoveEnabled; }, 20 * 40));
        Hold("Up", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kUp, value); });
        ASSERT_TRUE(Until([&] { return mission->mWatchCameraRotate; }, 20 * 30))
            << ::testing::PrintToString(events);
        // rotation alone, then zoom alone
        EXPECT_FALSE(::CameraMoveEnabled);
        QOR::OnCameraToggleRotate(1.0f);
        Hold("Left", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kLeft, value); });
        QOR::OnCameraToggleRotate(-1.0f);
        ASSERT_TRUE(Until([&] { return mission->mWatchCameraZoom; }, 20 * 30))
            << ::testing::PrintToString(events);
        Hold("NP+", [](float value) { QOR::OnCameraZoomIn(value); });
        // the fire area's introduction, and the fire engine drives in
        ASSERT_TRUE(Until([&] { return mission->mFireCarArrived; }, 20 * 180))
            << ::testing::PrintToString(events);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"add 01", "done 01", "add 02", "done 02", "add 03",
                                                         "done 03", "add 04", "done 04", "add 05"}));
        EXPECT_EQ(mission->GetCameraStage(), 0);
        EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled);
    }

    // The fire engine selected and emptied, both hoses taken, the burning
    // house extinguished and the other cooled, until the accident area's
    // introduction.
    void PlayFireExercise()
    {
        // the player selects the fire engine, which only now may be selected
        EVehicle* engine = Vehicle(EMissionTutorial::kFireCar);
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(Scene()->AddToSelection(engine, false));
        Frame();
        Note();
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 05", "add 06"}));
        // the map's fire engines got their crews from the unit catalogue as
        // the tutorial changed the lists: two with masks, two of the street
        // crew holding their gloves
        EXPECT_EQ(Crew(engine), (std::vector<std::string>{"firefightermask.k7p", "firefightermask.k7p"}));
        const EVehicle* street = Vehicle(EMissionTutorial::kStreetFireDepartment);
        ASSERT_NE(street, nullptr);
        EXPECT_EQ(Crew(street), (std::vector<std::string>{"firefighter.k7p", "firefighter.k7p"}));
        for (const int32_t seat : street->mSeats)
        {
            if (seat != 0)
            {
                EXPECT_EQ(Scene()->GetPerson(seat)->GetEquipment(), 0x200000);
            }
        }
        // the player empties the fire engine: its crew is out, kept from the
        // player, and the engine locked
        ASSERT_TRUE(game->IssueCommand(Command("EmptyCar"), engine, 0, false, false));
        ASSERT_TRUE(Until([&] { return mission->mFireCarEmptied; }, 20 * 30))
            << ::testing::PrintToString(events);
        EXPECT_EQ(engine->GetNumPassengers(), 0);
        ASSERT_EQ(mission->mFireCarCrew.size(), 2u);
        for (const int32_t id : mission->mFireCarCrew)
            EXPECT_FALSE(Scene()->GetPerson(id)->mSelectable);
        // a van of the background may not be selected
        EXPECT_FALSE(Scene()->AddToSelection(Vehicle(EMissionTutorial::kStreetCar), false));
        EXPECT_EQ(game->GetMission(), mission);
        EXPECT_EQ(mission->GetResult(), 0);

        // one crew member is offered, a firefighter
        ASSERT_TRUE(Until([&] { return mission->mAwaitFirefighterSelection; }, 20 * 5));
        EPerson* first = Scene()->GetPerson(mission->mFireCarCrew[0]);
        EPerson* second = Scene()->GetPerson(mission->mFireCarCrew[1]);
        EXPECT_TRUE(first->mSelectable);
        EXPECT_FALSE(second->mSelectable);
        EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), first));
        // selecting him offers the hose; he takes it from the engine
        ASSERT_TRUE(Order(first, "GetFirehose", engine));
        EXPECT_TRUE(mission->mFirehoseAllowed);
        ASSERT_TRUE(Until([&] { return mission->mFirstHoseTaken; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_EQ(first->GetEquipment() & 256, 256);
        EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), first));
        // the hose goes only at the burning house; the extinguishing man is
        // locked and goes on
        EGenericObject* burning = Object(EMissionTutorial::kBurningHouse);
        EGenericObject* coolable = Object(EMissionTutorial::kCoolableHouse);
        ASSERT_NE(burning, nullptr);
        ASSERT_NE(coolable, nullptr);
        EXPECT_FALSE(Order(first, "Extinguish", coolable));
        ASSERT_TRUE(Order(first, "Extinguish", burning));
        ASSERT_TRUE(Until([&] { return mission->mExtinguishStarted; }, 20 * 90))
            << ::testing::PrintToString(events);
        EXPECT_FALSE(first->mSelectable);
        EXPECT_TRUE(first->HasAction("EActionExtinguish"));
        // his hose runs from the hydrant the order chose
        EXPECT_NE(first->GetFirehoseId(), -1);
        // five seconds on, the second man is offered and may take a hose
        ASSERT_TRUE(Until([&] { return mission->mAwaitSecondHose; }, 20 * 10));
        EXPECT_TRUE(second->mSelectable);
        EXPECT_TRUE(mission->IsCommandAvailable(BLString("GetFirehose"), second));
        ASSERT_TRUE(Order(second, "GetFirehose", engine));
        ASSERT_TRUE(Until([&] { return mission->mSecondHoseTaken; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), second));
        // the burning house is no longer to be extinguished by the player;
        // the second man cools the other house
        EXPECT_FALSE(Order(second, "Extinguish", burning));
        EXPECT_FALSE(Order(second, "Cool", burning));
        ASSERT_TRUE(Order(second, "Cool", coolable));
        ASSERT_TRUE(Until([&] { return mission->mCoolingStarted; }, 20 * 90))
            << ::testing::PrintToString(events);
        EXPECT_FALSE(second->mSelectable);
        // the houses' times run out and the accident exercise is introduced
        ASSERT_TRUE(Until([&] { return mission->GetCameraStage() == 6; }, 20 * 120))
            << ::testing::PrintToString(events);
        EXPECT_EQ(NewEvents(),
                  (std::vector<std::string>{"done 06", "add 07", "done 07", "add 08", "done 08", "add 09",
                                            "add 10", "done 10", "add 11", "done 11"}));
        EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_09")), nullptr);
        EXPECT_FALSE(burning->IsBurningOutside());
        EXPECT_EQ(burning->mFlags & 128, 0u);
        EXPECT_EQ(coolable->mFlags & 128, 0u);
    }

    // The street helicopter flies in along its path.
    void AwaitStreetHeli()
    {
        ASSERT_TRUE(Until([&] { return mission->mStreetHeliArrived; }, 20 * 180))
            << ::testing::PrintToString(events);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"add 12"}));
        EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_10")), nullptr);
        EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_11")), nullptr);
        const EVehicle* heli = Vehicle(EMissionTutorial::kStreetHeli);
        ASSERT_NE(heli, nullptr);
        EXPECT_EQ(Crew(heli), (std::vector<std::string>{"doctor.k7p", "paramedics.k7p"}));
    }

    // The player selects it and orders the landing, refused outside the
    // landing area and accepted inside, where the command bar's click put
    // the order's point; it takes off.
    void OrderTheLanding()
    {
        EVehicle* heli = Vehicle(EMissionTutorial::kStreetHeli);
        ASSERT_NE(heli, nullptr);
        EXPECT_TRUE(Scene()->AddToSelection(heli, false));
        Frame();
        Note();
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 12", "add 13"}));
        clicked = landingAreaCentre + kit::Vector(0.0f, 800.0f, 0.0f);
        EXPECT_FALSE(mission->CanIssueCommand(BLString("FlyToLanding"), heli, nullptr));
        EXPECT_FALSE(game->IssueCommand(Command("FlyToLanding"), nullptr, 0, false, false));
        clicked = landingAreaCentre;
        ASSERT_TRUE(game->IssueCommand(Command("FlyToLanding"), nullptr, 0, false, false));
        // a few frames into the flight
        for (int32_t i = 0; i < 10; ++i)
            Frame();
        EXPECT_TRUE(heli->HasAction("EActionFlyTo"));
        EXPECT_FALSE(mission->mStreetHeliLanded);
    }

    // It lands; its crew gets out; a firefighter of the street crew fetches
    // the shears and cuts the car open.
    void LandAndFreeTheDummy()
    {
        ASSERT_TRUE(Until([&] { return mission->mStreetHeliLanded; }, 20 * 120))
            << ::testing::PrintToString(events);
        EVehicle* heli = Vehicle(EMissionTutorial::kStreetHeli);
        ASSERT_NE(heli, nullptr);
        EXPECT_FALSE(heli->HasCommand(BLString("FlyToLanding")));
        ASSERT_TRUE(Order(heli, "EmptyCar", heli));
        ASSERT_TRUE(Until([&] { return mission->mStreetHeliEmptied; }, 20 * 30))
            << ::testing::PrintToString(events);
        EXPECT_FALSE(heli->mSelectable);
        ASSERT_EQ(mission->mStreetHeliCrew.size(), 2u);
        ASSERT_EQ(mission->mFireDepartmentCrew.size(), 2u);
        EPerson* cutter = Cutter();
        EPerson* bearer = Bearer();
        EXPECT_TRUE(cutter->mSelectable);
        EXPECT_FALSE(bearer->mSelectable);
        EXPECT_TRUE(mission->IsCommandAvailable(BLString("GetShears"), cutter));
        ASSERT_TRUE(Order(cutter, "GetShears", Vehicle(EMissionTutorial::kStreetFireDepartment)));
        ASSERT_TRUE(Until([&] { return mission->mShearsTaken; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetShears"), cutter));
        // he cuts the car open
        ASSERT_TRUE(Order(cutter, "UseShears", Object(EMissionTutorial::kStreetCar)));
        ASSERT_TRUE(Until([&] { return mission->mCarOpened; }, 20 * 60)) << ::testing::PrintToString(events);
        EPerson* dummy = Dummy();
        ASSERT_NE(dummy, nullptr);
        EXPECT_TRUE(dummy->mSelectable);
        EXPECT_FALSE(cutter->mSelectable);
        EXPECT_TRUE(bearer->mSelectable);
        EXPECT_EQ(game->GetMission(), mission);
        EXPECT_EQ(mission->GetResult(), 0);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 13", "add 14", "done 14", "add 15", "done 15",
                                                         "add 16", "done 16", "add 17"}));
    }

    // The other street firefighter lifts the dummy and sets off for the
    // street marker with it.
    void LiftTheDummyAndSetOff()
    {
        EPerson* dummy = Dummy();
        EPerson* bearer = Bearer();
        ASSERT_TRUE(dummy != nullptr && bearer != nullptr);
        // the map's dummy lies injured in the car
        EXPECT_EQ(dummy->mLifeState, kPersonInjured);
        ASSERT_TRUE(Order(bearer, "Lift", dummy));
        ASSERT_TRUE(Until([&] { return mission->mDummyLifted; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_EQ(bearer->mCarriedPersonId, dummy->GetId());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 17", "add 18", "done 18", "add 19"}));
        const ELiquid* streetMarker =
            Scene()->GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
        ASSERT_NE(streetMarker, nullptr);
        clicked = streetMarker->GetCenter();
        ASSERT_TRUE(Order(bearer, "MoveTo", nullptr));
        // a few frames on the way
        for (int32_t i = 0; i < 10; ++i)
            Frame();
        EXPECT_TRUE(bearer->HasActions());
    }

    // He carries it to the street marker and sets it down there; the doctor
    // treats it until it is stable; the stretcher team lifts it and boards
    // the helicopter, which flies off.
    void SetDownTreatAndBoard()
    {
        EPerson* dummy = Dummy();
        EPerson* bearer = Bearer();
        ASSERT_TRUE(dummy != nullptr && bearer != nullptr);
        ELiquid* streetMarker = Scene()->GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
        ASSERT_NE(streetMarker, nullptr);
        const kit::Vector markerAt = streetMarker->GetCenter();
        ASSERT_TRUE(Until([&] { return Near(bearer, markerAt, 100.0f) && !bearer->HasActions(); }, 20 * 120))
            << Describe(bearer) << " to " << markerAt.x << ", " << markerAt.y;
        EXPECT_EQ(bearer->mCarriedPersonId, dummy->GetId());
        // a few paces on towards the side the medics come from, so that he
        // does not stand between them and the casualty once it is down
        clicked = markerAt + kit::Vector(-60.0f, 0.0f, 0.0f);
        ASSERT_TRUE(Order(bearer, "MoveTo", nullptr));
        ASSERT_TRUE(Until([&] { return Near(bearer, clicked, 30.0f) && !bearer->HasActions(); }, 20 * 20))
            << Describe(bearer);
        // the set-down order is given to the bearer himself
        ASSERT_TRUE(Order(bearer, "UnloadPerson", bearer));
        ASSERT_TRUE(Until([&] { return mission->mDummyUnloaded; }, 20 * 30))
            << ::testing::PrintToString(events);
        EXPECT_EQ(bearer->mCarriedPersonId, -1);
        EXPECT_TRUE(Near(dummy, markerAt, 150.0f));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 19", "add 20"}));
        // the marker is done with; the street crew is locked and the doctor
        // offered, not the stretcher team
        EXPECT_EQ(mission->GetNamedId(EMissionTutorial::kStreetMarker), 0);
        EXPECT_FALSE(streetMarker->IsActive());
        for (const int32_t id : mission->mFireDepartmentCrew)
        {
            EXPECT_FALSE(Scene()->GetPerson(id)->mSelectable);
            EXPECT_FALSE(Scene()->GetPerson(id)->IsCommandable());
        }
        EPerson* doctor = Doctor();
        EPerson* paramedic = Paramedic();
        ASSERT_TRUE(doctor != nullptr && paramedic != nullptr);
        EXPECT_TRUE(paramedic->IsParamedic());
        EXPECT_TRUE(doctor->mSelectable);
        EXPECT_FALSE(paramedic->mSelectable);

        // the doctor treats the dummy until it is stable
        ASSERT_TRUE(Order(doctor, "Heal", dummy));
        ASSERT_TRUE(Until([&] { return mission->mDummyStabilised; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_TRUE(mission->mDummyTreated);
        EXPECT_FALSE(doctor->IsCommandable());
        EXPECT_TRUE(doctor->HasAction("EActionTreatPerson"));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 20", "add 21", "done 21", "add 22"}));
        for (const char* gone :
             {"TUT_OBJECTIVE_17", "TUT_OBJECTIVE_18", "TUT_OBJECTIVE_19", "TUT_OBJECTIVE_20"})
            EXPECT_EQ(mission->GetObjectives().Find(BLString(gone)), nullptr) << gone;
        EXPECT_TRUE(paramedic->mSelectable);

        // the stretcher team lifts it; the doctor is no longer to be chosen
        ASSERT_TRUE(Order(paramedic, "Lift", dummy));
        EXPECT_FALSE(doctor->mSelectable);
        ASSERT_TRUE(Until([&] { return mission->mDummyLiftedAgain; }, 20 * 60))
            << Describe(paramedic) << "; dummy carried by " << dummy->GetCarrierId() << ", carried "
            << int(dummy->mCarried) << ", linked vehicle " << dummy->mLinkedVehicleId << ", life "
            << dummy->mLifeState << ", " << Describe(dummy);
        EXPECT_EQ(paramedic->mCarriedPersonId, dummy->GetId());
        EXPECT_EQ(FileOf(paramedic), "paramedicsinjured.k7p");
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 22", "add 23", "done 23", "add 24"}));
        EVehicle* heli = Vehicle(EMissionTutorial::kStreetHeli);
        ASSERT_NE(heli, nullptr);
        EXPECT_TRUE(heli->mSelectable);

        // it boards the helicopter with the dummy, which flies off
        ASSERT_TRUE(Order(paramedic, "EnterCar", heli));
        ASSERT_TRUE(Until([&] { return mission->mParamedicBoarded; }, 20 * 60))
            << ::testing::PrintToString(events);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 24"}));
        vxtest::ExpectBoardedAndFlyingOff(*dummy, *paramedic, *heli);
    }

    // The final cutscene, its letterbox closing, and the win; the notice was
    // confirmed, so at the next frame the controller ends the session and
    // hands the campaign's first mission on.
    void FinishAndHandOver()
    {
        EVehicle* heli = Vehicle(EMissionTutorial::kStreetHeli);
        ASSERT_NE(heli, nullptr);
        const kit::Vector boarded = heli->GetPosition();
        const int32_t heliId = heli->GetId();
        ASSERT_TRUE(Until([&] { return mission->mCompleted; }, 20 * (9 + 15 + 5 + 5)))
            << ::testing::PrintToString(events);
        EXPECT_GT(heli->GetPosition().x, boarded.x + 100.0f);
        EXPECT_GT(heli->GetPosition().y, boarded.y + 100.0f);
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(mission->GetResult(), 1);
        Frame();
        EXPECT_EQ(game->GetMission(), nullptr);
        EXPECT_EQ(started, (std::vector<int32_t>{1}));
        // the scene was reset
        EXPECT_EQ(Scene()->GetVehicle(heliId), nullptr);
    }

    QOR::Game* game = nullptr;
    EMissionTutorial* mission = nullptr;
    std::vector<int32_t> started;
    bool noticeShown = false;
    bool noticeAccepted = false;
    kit::Vector clicked;

private:
    static void Animate()
    {
        kit::Game& engine = kit::GetGame();
        for (int32_t i = 0; i < engine.GetEntityCount(); ++i)
        {
            kit::Entity* entity = engine.GetEntity(i);
            if (entity != nullptr && entity->GetAnimConfig() != nullptr)
                entity->HandleAnimations(0.05f);
        }
    }

    // A camera key held for a second through the kit's keyboard and its
    // handler, then let go.
    template <typename Handler>
    void Hold(const char* key, Handler handler)
    {
        kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
        keys.SetKeyDown(kit::FindKeyCode(key), true);
        handler(1.0f);
        for (int32_t i = 0; i < 20; ++i)
            Frame();
        keys.SetKeyDown(kit::FindKeyCode(key), false);
        handler(-1.0f);
    }

    EPerson* CrewMember(const std::vector<int32_t>& crew, size_t index) const
    {
        return index < crew.size() ? Scene()->GetPerson(crew[index]) : nullptr;
    }

    EPerson* HeliCrewMember(bool healer) const
    {
        for (const int32_t id : mission->mStreetHeliCrew)
        {
            EPerson* member = Scene()->GetPerson(id);
            if (member != nullptr && member->CanHeal() == healer)
                return member;
        }
        return nullptr;
    }

    static EScene* Scene() { return EScene::GetInstance(); }

    StepTime& mTime;
};

} // namespace tutorialtest
