// Campaign mission 5 played by a player's means in the real program, off
// screen: the campaign progress with missions 1 to 4 played, written by the
// program's own writer; the main menu's campaign pair, mission 5's row in
// the campaign menu's list and its start; the loading page's Start. After
// the opening flight and the colliding ship's flight a diver is picked by a
// left click and sent into the water over a sunken car by a right click
// there, the dive being the automatic command (it has no button on the
// command bar); he goes under and comes up. Then the rescue boat is picked
// and sent by a right click on the water before the sinking ship. The view
// moves by the radar; every click lands on what shows on the screen, off
// the HUD.

#include "CampaignMilestone.h"

#include "game/actions/EActionDive.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission05.h"
#include "game/objects/EObject.h"
#include "game/scene/EScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

TEST(Mission05ByMouseEndToEnd, ABoatAndADiverAreSentOutByMouseAfterTheCampaignStartedTheHarbour)
{
    apptest::milestone::RunChild("Mission05ByMouseChild.SendsABoatAndADiverByMouse");
}

// ---- The child's half.

namespace apptest::milestone
{

class Mission05ByMouseChild : public CampaignMilestoneChild
{
protected:
    // Missions 1 to 4 played, the tutorial done: mission 5 is the next in
    // the list. Written by the program's writer and read back.
    static bool WriteFourPlayed()
    {
        ECampaignProgress* progress = ECampaignProgress::GetInstance();
        if (progress == nullptr)
            return false;
        progress->ResetProgress(true, true, true);
        progress->SetTutorialDone(true);
        for (int32_t mission = 1; mission <= 4; ++mission)
        {
            progress->SetCurrentMissionIndex(mission);
            progress->RecordScore(100);
            progress->RecordEfficiency(50.0f);
            progress->SetMedal(1);
        }
        progress->SetCurrentMissionIndex(-1);
        if (!progress->SaveProgress())
            return false;
        progress->ResetProgress(true, true, true);
        progress->LoadProgress();
        return progress->GetScore(4) == 100;
    }

    // From the main menu to mission 5 in play after its opening flight.
    void StartMissionFiveFromTheCampaignMenu()
    {
        ASSERT_TRUE(FramesUntil(MainMenuReady));
        CQorCampaignMenu& campaign = GetQorCampaignMenu();
        ASSERT_TRUE(Click(MainMenu()->GetButton("campaign"),
                          [&] { return Settled(&campaign) && campaign.GetList() != nullptr; }));
        UIElement* panel = Child(&campaign, "CampaignMissionselect");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return !panel->IsMoving() && !panel->IsFading(); }, kStepLimit));
        UIQorMissionList* list = campaign.GetList();
        UIQorMissionListElement* row = nullptr;
        for (int32_t i = 0; i < list->GetDisplayCount() && row == nullptr; ++i)
        {
            auto* element = dynamic_cast<UIQorMissionListElement*>(list->GetRow(i));
            if (element != nullptr && element->GetIndex() == 4)
                row = element;
        }
        ASSERT_NE(row, nullptr) << "mission 5's row in the list";
        ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return list->GetSelection() == 4; }));
        BeginSteps();
        ASSERT_TRUE(Click(
            Child(&campaign, "startmission"), [] { return CQorLoadingPage::IsShown(); }, kLongLimit));
        CQorLoadingPage* page = CQorLoadingPage::Get();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return Usable(page->GetStartButton(false)); }));
        EXPECT_EQ(ECampaignProgress::GetInstance()->GetCurrentMissionIndex(), 5);
        ASSERT_TRUE(ClickByDevices(page->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));
        EMission* mission = Mission();
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->GetMissionNumber(), EMission05::kMissionNumber);
        auto* five = static_cast<EMission05*>(mission);
        ASSERT_TRUE(
            FramesUntil([five] { return five->mObjectivesCreated && Playing(); }, 200 * kFramesPerSecond));
        ASSERT_TRUE(FramesUntil(HudAtRest, kStepLimit));
    }
};

TEST_F(Mission05ByMouseChild, SendsABoatAndADiverByMouse)
{
    ASSERT_TRUE(WriteFourPlayed());
    ASSERT_NO_FATAL_FAILURE(StartMissionFiveFromTheCampaignMenu());
    EScene& scene = *EScene::GetInstance();
    auto* five = static_cast<EMission05*>(Mission());
    TutorialByInput play(TutorialPlayer{[this](const std::function<void()>& feed) { return PlayFrame(feed); },
                                        mWidth, mHeight, kFramesPerSecond});
    const int32_t second = kFramesPerSecond;

    // ---- The colliding ship's flight: the camera follows it to the
    // sinking ship and comes back; the HUD is back with it
    ASSERT_TRUE(play.PlayUntil(
        [five]
        {
            const EScene* scene = EScene::GetInstance();
            return five->mCutscenePhase == 4 && Playing() && HudAtRest() &&
                   scene->GetCameraFlights().empty() && scene->GetCurrentCameraFlight() == nullptr &&
                   !QORInterface::GetIngameDialog(QorIngame::kRadar)->IsSleeping();
        },
        120 * second))
        << "cut-scene phase " << five->mCutscenePhase;

    // ---- A diver picked and a right click on the water over a sunken car,
    // where the automatic command is his dive (it has no button): he walks
    // there, goes under and comes up
    EPerson* diver = scene.FindPersonByName("diver1");
    const EVehicle* car = scene.FindVehicleByName("sunkencar2");
    ASSERT_TRUE(diver != nullptr && car != nullptr);
    ASSERT_TRUE(play.Select(diver));
    const kit::Vector overTheCar(car->GetPosition().x, car->GetPosition().y - 150.0f, 0.0f);
    ASSERT_TRUE(play.CentreByRadar(const_cast<EVehicle*>(car)));
    ASSERT_TRUE(play.OrderAtPoint(overTheCar, [&] { return diver->GetActionCount() > 0; }))
        << TutorialByInput::Doing(diver);
    // (the ground under the water is traced a hair below the divers'
    // water's outline: he counts as in the water all the same)
    ASSERT_TRUE(play.PlayUntil([&] { return diver->IsHidden(); }, 120 * second))
        << TutorialByInput::Doing(diver) << (diver->mInWater ? "" : "; not in the water")
        << "; the divers' water's outline lies at "
        << scene.FindVirtualObjectByName("divingarea")->GetOutline().GetBoundsMin().z;
    EXPECT_TRUE(five->mDiverDived);
    ASSERT_TRUE(play.PlayUntil([&] { return !diver->IsHidden() && diver->HasNoActions(); }, 60 * second))
        << TutorialByInput::Doing(diver);

    // ---- The colliding ship at the end of its way (before, it rams a boat
    // in its way, and that loses the mission); then the rescue boat picked
    // and sent by a right click on the water before the sinking ship, out
    // of the divers' water, where no move is taken
    const EGenericObject* ship = scene.FindObjectByName("sinkingShip");
    EVehicle* colliding = scene.GetVehicle(five->mCollidingShipId);
    EVehicle* boat = scene.FindVehicleByName("rescueboat");
    ASSERT_TRUE(ship != nullptr && colliding != nullptr && boat != nullptr);
    ASSERT_TRUE(play.PlayUntil([&] { return colliding->HasNoActions(); }, 120 * second))
        << TutorialByInput::Doing(colliding);
    ASSERT_TRUE(play.Select(boat));
    const kit::Vector from = boat->GetPosition();
    const kit::Vector before(ship->GetPosition().x - 500.0f, ship->GetPosition().y - 400.0f, 0.0f);
    // the view brought over the ship by its mark on the radar
    ASSERT_TRUE(play.CentreByRadar(const_cast<EGenericObject*>(ship)));
    ASSERT_TRUE(play.OrderAtPoint(before, [&] { return boat->GetActionCount() > 0; }))
        << TutorialByInput::Doing(boat);
    ASSERT_TRUE(play.PlayUntil(
        [&]
        { return std::hypot(boat->GetPosition().x - before.x, boat->GetPosition().y - before.y) < 200.0f; },
        120 * second))
        << TutorialByInput::Doing(boat) << " from " << from.x << ", " << from.y;
    EXPECT_EQ(five->GetResult(), 0);
}

} // namespace apptest::milestone
