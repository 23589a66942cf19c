// Voice control in the real program: a freeplay started from its menu, and
// a squad car ordered by spoken words. The recogniser's words arrive as the
// token commands on the program's command manager, one sentence after the
// other, as a speech recogniser would issue them: "police" opens the police
// fleet's browser, the squad car's number picks it there and so opens the
// vehicle dialog on it, and after the purchase (the buy button and the
// question's OK, which no word asks for) "send to" with a grid cell of the
// incident places the order there. The car comes onto the map at an entry
// point with its two officers and drives off towards the incident; the
// budget falls by the car's price and then by the order's. A word the
// moment does not allow (a vehicle number while no browser is open) changes
// nothing. Without a usable EGL driver the same play runs headless.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "audio/VoiceTokenQueue.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "ui/UIGeneralButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(VoiceOrderEndToEnd, SpokenWordsOpenTheVehicleDialogAndSendABoughtSquadCarToTheIncident)
{
    std::string errors;
    EXPECT_EQ(apptest::RunPictureChild("VoiceOrderChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(600), {{"VX_KIT_FRAME_MS", apptest::kFrameMs}}),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

constexpr const char16_t* kSquadCar = u"mod:Prototypes/Vehicles/Police/stw.k7p";
// the squad car's vehicle number among the spoken vehicle words
constexpr int32_t kSquadCarWord = 9;
// where the sample map's ordered vehicles come in
const kit::Vector kEntryPoint(600.0f, 4050.0f, 0.0f);

bool Settled(const CQorSlidingDialog* dialog)
{
    return dialog != nullptr && dialog->IsOpen() && !dialog->IsSliding();
}

bool Closed(const CQorSlidingDialog* dialog)
{
    return dialog != nullptr && !dialog->IsOpen() && !dialog->IsSliding();
}

// The voice grid's cell (its letter and row as the position word says
// them) whose centre lies nearest the point.
std::string NearestCell(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    std::string best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t column = 1; column <= 26; ++column)
        for (int32_t row = 1; row <= 99; ++row)
        {
            kit::Vector centre;
            if (!scene->GetVoiceGridCellCentre(column, row, &centre))
                continue;
            const float distance = std::hypot(centre.x - point.x, centre.y - point.y);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = std::string(1, static_cast<char>('a' + column - 1)) + std::to_string(row);
            }
        }
    return best;
}

class VoiceOrderChild : public apptest::FreeplayFromTheMenu<apptest::ScriptedChildTest>
{
protected:
    // One spoken word, as the recogniser issues it, and the frames until
    // the next: no one speaks two words within a frame.
    void Say(const std::string& word)
    {
        ASSERT_TRUE(CommandManager::GetInstance()->Execute(BLString(word.c_str()))) << word;
        ASSERT_TRUE(Frames(3));
    }
};

} // namespace

TEST_F(VoiceOrderChild, OrdersASquadCarByVoice)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    VehicleInfo* info = VehicleInfo::GetInstance();
    VehicleEntry* entry = FindVehicleEntry(BLWString(kSquadCar));
    ASSERT_NE(police, nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(entry, nullptr);
    const int32_t inBase = entry->inBase;
    EFreeplayEvent* incident = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (incident = RunningIncident()) != nullptr; }, 20 * 600));
    const int32_t budget = Budget();
    ASSERT_GT(budget, 0);

    // the squad car's number with no browser open is refused and forgotten
    ASSERT_FALSE(police->IsOpen());
    ASSERT_NO_FATAL_FAILURE(Say("vehicletoken " + std::to_string(kSquadCarWord)));
    EXPECT_FALSE(info->IsOpen());
    EXPECT_EQ(VoiceTokenQueue::GetInstance()->Count(), 0);

    // "police" opens the police fleet, the car's number its dialog
    ASSERT_NO_FATAL_FAILURE(Say("switchtoken pol"));
    ASSERT_TRUE(FramesUntil([&] { return Settled(police); }, kStepLimit));
    ASSERT_NO_FATAL_FAILURE(Say("vehicletoken " + std::to_string(kSquadCarWord)));
    ASSERT_TRUE(FramesUntil([&] { return Settled(info); }, kStepLimit));
    EXPECT_EQ(info->GetActiveCrewCount(), 2) << "the car's two officers";

    // not owned yet: "send to" is refused while nothing can be ordered
    ASSERT_NO_FATAL_FAILURE(Say("sendtotoken"));
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(info->IsOpen());
    // nor when the recogniser gives the car's number and "send to" on one
    // command line, within the frame that shows the car again
    ASSERT_NO_FATAL_FAILURE(Say("vehicletoken " + std::to_string(kSquadCarWord) + ";sendtotoken"));
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(info->IsOpen());
    EXPECT_EQ(entry->inBase, inBase);

    // bought by the player's clicks: the car shown is the squad car
    CQorBuySellPopup& popup = GetQorBuySellPopup();
    ASSERT_TRUE(Click(info->GetBuyButton(), [&] { return Settled(&popup); }));
    UIBase* ok = popup.FindById(BLString("btnOk"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(Click(ok->AsElement(), [&] { return entry->inBase == inBase + 1; }));
    const int32_t bought = Budget();
    EXPECT_LT(bought, budget);
    ASSERT_TRUE(FramesUntil([&] { return info->GetOrderButton()->GetState() != 0; }, kStepLimit));

    // "send to" places the order waiting for its place and closes the
    // dialog; the incident's grid cell is the place
    ASSERT_NO_FATAL_FAILURE(Say("sendtotoken"));
    EXPECT_TRUE(game->HasPendingAircraftOrders());
    ASSERT_TRUE(FramesUntil([&] { return Closed(info); }, kStepLimit));
    const kit::Vector place = incident->GetStartPosition();
    const std::string cell = NearestCell(place);
    ASSERT_FALSE(cell.empty());
    ASSERT_NO_FATAL_FAILURE(Say("postoken " + cell));
    EXPECT_FALSE(game->HasPendingAircraftOrders()) << cell;
    EXPECT_EQ(VoiceTokenQueue::GetInstance()->Count(), 0);

    // the car comes onto the map with its crew and drives off towards the
    // incident
    EVehicle* car = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (car = apptest::VehicleOnTheMap(kSquadCar)) != nullptr; }, 20 * 60));
    EXPECT_LT(std::hypot(car->GetPosition().x - kEntryPoint.x, car->GetPosition().y - kEntryPoint.y), 100.0f);
    EXPECT_EQ(car->GetNumPassengers(), 2);
    ASSERT_NO_FATAL_FAILURE(DrivesTowards(car->GetId(), place));
    // the order is paid for as well
    EXPECT_LT(Budget(), bought);
}
