// A freeplay started from its menu and a vehicle bought and sent to its
// incident in the real program, by
// keys and clicks through the kit's input script alone: the base keys F1 to
// F4 that open and close their department's fleet, the order menu's strip that
// stays on screen, the police button, the squad car's row in the browser,
// the vehicle dialog's buy button and the question's OK, the dialog's
// order button and then the incident's mark on the radar as the place to
// go. The dialog's crew seats show the two officers that come with the car;
// the car comes onto the map at an entry point with them aboard and drives
// to the incident; the budget on the HUD falls by the car's price and the
// order's. The clicks' pixels come from the element tree's rectangles, and
// each click waits for its effect before the next one goes into the
// script. The log names no file of the game's own data that could not be
// opened and no text id without its text. Off-screen a screenshot shows the officers' pictures in the crew
// seats; without a usable EGL driver the same clicks run headless.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "platform/system/SysTime.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayOrderEndToEnd, ABoughtSquadCarComesOntoTheMapWithItsCrewAndDrivesToTheIncident)
{
    std::string errors;
    // on the program's clock of a frame for each of the game's ticks: the car's drive
    // takes its frames, not seconds of the machine's clock spent drawing as
    // fast as it can
    EXPECT_EQ(apptest::RunPictureChild("FreeplayOrderChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(600),
                                       {{"VX_KIT_FRAME_MS", apptest::kSceneFrameMs}}),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::PixelRect;
using apptest::Rect;
using apptest::ScreenRect;

constexpr const char16_t* kSquadCar = u"mod:Prototypes/Vehicles/Police/stw.k7p";
constexpr const char16_t* kOfficer = u"mod:Prototypes/Persons/Police/officer.k7p";
constexpr const char* kOfficerSeat = "Units/Personnel/Police/PO/icon_po_on.dds";
// where the sample map's ordered vehicles come in
const kit::Vector kEntryPoint(600.0f, 4050.0f, 0.0f);

using vxtest::Narrow;

bool Settled(const CQorSlidingDialog* dialog)
{
    return dialog != nullptr && dialog->IsOpen() && !dialog->IsSliding();
}

// The squad cars on the map, not hidden.
EVehicle* SquadCarOnTheMap()
{
    return apptest::VehicleOnTheMap(kSquadCar);
}

class FreeplayOrderChild : public apptest::FreeplayFromTheMenu<apptest::ScriptedChildTest>
{
protected:
    // The navigator's text of that id.
    static std::string OnTheHud(const char* id)
    {
        UIElement* navigator = QORInterface::GetIngameDialog(QorIngame::kNavigator);
        UIBase* found = navigator != nullptr ? navigator->FindById(BLString(id)) : nullptr;
        const auto* text = dynamic_cast<const UIStaticText*>(found);
        return text != nullptr ? Narrow(text->GetText()) : std::string();
    }

    // Whether the navigator shows the budget (its digits, whatever groups
    // them).
    static bool ShowsBudget(int32_t budget)
    {
        std::string digits;
        for (const char c : OnTheHud("Budget"))
            if (c >= '0' && c <= '9')
                digits += c;
        return digits == std::to_string(budget);
    }

    // The pixels of the officers' blue in the first two crew seats of a
    // screenshot; none may show in the third, which is empty.
    int OfficersBlue(const VehicleInfo& info)
    {
        apptest::Picture shot;
        if (!apptest::TakeScreenShot("crew", shot, kWidth, kHeight))
        {
            ADD_FAILURE() << "no screenshot";
            return 0;
        }
        const auto blue = [&](int seat)
        {
            const Rect rect = ScreenRect(info.GetActiveCrewButton(seat));
            int count = 0;
            for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
                for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                {
                    const uint8_t* p = shot.At(x, y);
                    count +=
                        std::abs(p[0] - 40) < 20 && std::abs(p[1] - 80) < 20 && std::abs(p[2] - 190) < 20;
                }
            return count;
        };
        EXPECT_EQ(blue(2), 0);
        return blue(0) + blue(1);
    }

    // The picture a button shows in its normal state.
    static std::string Picture(const UIGeneralButton* button)
    {
        const ManagedBitmap* image = button != nullptr ? button->GetLook(kUIStateNormal).mImage : nullptr;
        return image != nullptr ? Narrow(image->GetName()) : std::string();
    }
};

} // namespace

TEST_F(FreeplayOrderChild, BuysOrdersAndSendsASquadCarByClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    CQorOrderMenu* menu = CQorOrderMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
    const int32_t budget = Budget();
    ASSERT_GT(budget, 0);

    // the base keys: F1 to F4 open the fleet of their department, a
    // second press closes it again
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    ASSERT_NE(police, nullptr);
    const struct
    {
        const char* key;
        const char16_t* browser;
    } baseKeys[] = {{"F1", u"Fire Dept"}, {"F2", u"Police"}, {"F3", u"Ambulance"}, {"F4", u"THW"}};
    for (const auto& baseKey : baseKeys)
    {
        SCOPED_TRACE(baseKey.key);
        VehicleBrowser* browser = FindVehicleBrowser(BLWString(baseKey.browser));
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(Key(baseKey.key, [&] { return Settled(browser); }));
        EXPECT_GT(browser->GetList()->GetItemCount(), 0);
        ASSERT_TRUE(Key(baseKey.key, [&] { return !browser->IsOpen() && !browser->IsSliding(); }));
    }

    // the order menu's strip, then the police
    ASSERT_TRUE(Click(menu->GetOpenButton(), [&] { return Settled(menu); }));
    ASSERT_TRUE(Click(menu->GetDepartmentButton(1), [&] { return Settled(police); }));
    auto* row = dynamic_cast<UIQorVehicleListElement*>(police->GetList()->GetRow(0));
    ASSERT_NE(row, nullptr);
    VehicleInfo* info = VehicleInfo::GetInstance();
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return Settled(info); }));

    // the car's two officers sit in the dialog's first seats, shown by
    // their picture
    ASSERT_EQ(info->GetActiveCrewCount(), 2);
    for (int seat = 0; seat < 2; ++seat)
    {
        const std::string picture = Picture(info->GetActiveCrewButton(seat));
        EXPECT_NE(picture.find(kOfficerSeat), std::string::npos) << seat << ": " << picture;
    }
    // not owned yet: the seats are shown inactive
    EXPECT_TRUE(info->GetActiveCrewButton(0)->IsDisabled());
    const int greyBefore = mPictures ? OfficersBlue(*info) : 0;
    // bought: the question's OK
    CQorBuySellPopup& popup = GetQorBuySellPopup();
    ASSERT_TRUE(Click(info->GetBuyButton(), [&] { return Settled(&popup); }));
    UIBase* ok = popup.FindById(BLString("btnOk"));
    ASSERT_NE(ok, nullptr);
    VehicleEntry* entry = FindVehicleEntry(BLWString(kSquadCar));
    ASSERT_NE(entry, nullptr);
    const int32_t inBase = entry->inBase;
    ASSERT_TRUE(Click(ok->AsElement(), [&] { return entry->inBase == inBase + 1; }));
    const int32_t bought = Budget();
    // owned: the officers take their seats in their colours
    EXPECT_FALSE(info->GetActiveCrewButton(0)->IsDisabled());
    if (mPictures)
    {
        EXPECT_EQ(greyBefore, 0);
        EXPECT_GT(OfficersBlue(*info), 2 * 300);
    }
    EXPECT_LT(bought, budget);
    EXPECT_TRUE(FramesUntil([&] { return ShowsBudget(bought); }, kStepLimit)) << OnTheHud("Budget");

    // ordered: the order waits for its place
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(FramesUntil([&] { return info->GetOrderButton()->GetState() != 0; }, kStepLimit));
    ASSERT_TRUE(Click(info->GetOrderButton(), [&] { return game->HasPendingAircraftOrders(); }));

    // the place: the incident's mark on the radar
    EFreeplayEvent* incident = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (incident = RunningIncident()) != nullptr; }, 20 * 600));
    const kit::Vector place = incident->GetStartPosition();
    ASSERT_NO_FATAL_FAILURE(PlaceTheOrderOnTheRadar(place));

    // the car comes onto the map with its crew
    EVehicle* car = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (car = SquadCarOnTheMap()) != nullptr; }, 20 * 60));
    EXPECT_LT(std::hypot(car->GetPosition().x - kEntryPoint.x, car->GetPosition().y - kEntryPoint.y), 100.0f);
    ASSERT_EQ(car->GetNumPassengers(), 2);
    for (int seat = 0; seat < 2; ++seat)
    {
        const EPerson* officer = EScene::GetInstance()->GetPerson(car->mSeats[static_cast<size_t>(seat)]);
        ASSERT_NE(officer, nullptr);
        EXPECT_TRUE(officer->GetPrototypeFileA().ToWide().EqualsNoCase(BLWString(kOfficer)));
    }
    const int32_t carId = car->GetId();
    const auto distance = [&]
    {
        const EVehicle* at = EScene::GetInstance()->GetVehicle(carId);
        return at != nullptr ? std::hypot(at->GetPosition().x - place.x, at->GetPosition().y - place.y)
                             : -1.0f;
    };
    const float from = distance();
    // it drives on towards the incident
    ASSERT_TRUE(FramesUntil([&] { return distance() >= 0.0f && distance() < from - 2000.0f; }, 20 * 120))
        << distance() << " from " << from;
    // the car and its crew are paid for: the HUD shows what is left
    EXPECT_LT(Budget(), bought);
    EXPECT_TRUE(ShowsBudget(Budget())) << OnTheHud("Budget");

    // the whole play found every file of the game's own data it asked for
    // and every text it showed
    const std::string faults = apptest::DataFaultsOfThisRun();
    EXPECT_TRUE(faults.empty()) << faults;
}
