// A fire in freeplay met by a tanker fire engine bought and ordered through
// the order menu in the real program, by clicks through the kit's input
// script alone: freeplay started from the main menu, the incidents left to
// the random fire (the scheduler starts it by its own draw), then the order
// menu's strip, the fire department's button, the tanker's row in the
// browser, the vehicle dialog's buy button and the question's OK, the
// dialog's order button and the fire's mark on the radar as the place to
// go. The engine comes onto the map at an entry point with its two
// firefighters and drives off; the budget falls by the engine's price and
// the order's. Every vehicle and crew row the order menu offers carries a
// tooltip with its text.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ProgramTestHome.h"
#include "ScreenRect.h"
#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayFireEndToEnd, ATankerFireEngineOrderedByClicksComesOntoTheMapWithItsCrew)
{
    std::string errors;
    // on the program's clock of a frame for each of the game's ticks: the engine's drive
    // takes its frames, not seconds of the machine's clock spent drawing as
    // fast as it can
    EXPECT_EQ(apptest::RunPictureChild("FreeplayFireChild.*", kWidth, kHeight, errors,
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

constexpr const char16_t* kTanker = u"mod:Prototypes/Vehicles/Fire/tlf.k7p";
constexpr const char16_t* kFirefighter = u"mod:Prototypes/Persons/Fire Department/firefighter.k7p";
// where the sample map's ordered vehicles come in
const kit::Vector kEntryPoint(600.0f, 4050.0f, 0.0f);

using vxtest::Narrow;

bool Settled(const CQorSlidingDialog* dialog)
{
    return dialog != nullptr && dialog->IsOpen() && !dialog->IsSliding();
}

// A text id the language files give a text (the lookup answers the id
// itself for none).
bool HasText(const BLWString& id)
{
    const BLWString& text = StringsMetaList::GetInstance()->Lookup(id);
    return &text != &id && !text.IsEmpty() && !(text == id);
}

// a tanker ordered in; the map's own tanker (720) stands in the base from
// the start
EVehicle* TankerOnTheMap()
{
    return apptest::VehicleOnTheMap(kTanker, 720);
}

class FreeplayFireChild : public apptest::FreeplayFromTheMenu<apptest::ScriptedChildTest>
{
protected:
    // The incidents that run, for a failure's message.
    static std::string Running()
    {
        std::string running = "running:";
        for (const auto& event : Freeplay()->GetEvents())
            if (event->IsActive())
                running += " " + Narrow(event->GetClassName());
        const EFreeplay* freeplay = Freeplay();
        return running + ", started " + std::to_string(freeplay->GetTriggeredCount()) + ", attempts " +
               std::to_string(freeplay->GetAttemptCount()) + ", ticks " +
               std::to_string(freeplay->GetTickCount()) + ", level " +
               std::to_string(freeplay->GetCurrentLevelState()) + " of " +
               std::to_string(freeplay->GetUpperRatingLimit());
    }
};

} // namespace

TEST_F(FreeplayFireChild, OrdersATankerByClicksAndSendsItOff)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    EFreeplayEvent* fire = OnlyTheRandomFire();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return fire->IsActive(); }, 20 * 900)) << Running();
    const kit::Vector place = fire->GetStartPosition();

    // every row of the four departments and every crew type shown carries
    // a tooltip with its text
    for (const char16_t* department : {u"Fire Dept", u"Police", u"Ambulance", u"THW"})
    {
        VehicleBrowser* browser = FindVehicleBrowser(BLWString(department));
        ASSERT_NE(browser, nullptr);
        for (int32_t i = 0; i < browser->GetList()->GetItemCount(); ++i)
        {
            const VehicleEntry* entry = browser->GetList()->GetEntry(i);
            ASSERT_NE(entry, nullptr);
            const VehicleSettings* settings = entry->unit->GetCurrentSettings();
            ASSERT_NE(settings, nullptr);
            EXPECT_TRUE(HasText(settings->mTexts.mTooltip)) << Narrow(settings->mTexts.mTooltip);
            for (const auto& crew : settings->mCrew)
            {
                const PersonnelSettings* person = crew.mUnit->GetCurrentSettings();
                ASSERT_NE(person, nullptr);
                EXPECT_TRUE(HasText(person->mTexts.mTooltip)) << Narrow(person->mTexts.mTooltip);
                EXPECT_TRUE(HasText(BLWString(u"ID_NAME_") + person->mId)) << Narrow(person->mId);
            }
        }
    }

    // the order menu's strip, then the fire department and its tanker
    CQorOrderMenu* menu = CQorOrderMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
    VehicleBrowser* fireDept = FindVehicleBrowser(BLWString(u"Fire Dept"));
    ASSERT_NE(fireDept, nullptr);
    const int32_t budget = Budget();
    ASSERT_TRUE(Click(menu->GetOpenButton(), [&] { return Settled(menu); }));
    ASSERT_TRUE(Click(menu->GetDepartmentButton(0), [&] { return Settled(fireDept); }));
    VehicleEntry* entry = FindVehicleEntry(BLWString(kTanker));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->list, fireDept->GetList());
    auto* row = dynamic_cast<UIQorVehicleListElement*>(fireDept->GetList()->GetRow(entry->index));
    ASSERT_NE(row, nullptr);
    VehicleInfo* info = VehicleInfo::GetInstance();
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return Settled(info); }));
    EXPECT_EQ(Narrow(info->GetRecord().mUnitName), "TLF");
    // its two firefighters take the first seats
    ASSERT_EQ(info->GetActiveCrewCount(), 2);

    // bought: the question's OK
    CQorBuySellPopup& popup = GetQorBuySellPopup();
    ASSERT_TRUE(Click(info->GetBuyButton(), [&] { return Settled(&popup); }));
    UIBase* ok = popup.FindById(BLString("btnOk"));
    ASSERT_NE(ok, nullptr);
    const int32_t inBase = entry->inBase;
    ASSERT_TRUE(Click(ok->AsElement(), [&] { return entry->inBase == inBase + 1; }));
    EXPECT_GE(entry->inBase, 1);
    const int32_t bought = Budget();
    EXPECT_LT(bought, budget);

    // ordered: the order button comes on and its click waits for a place
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(FramesUntil([&] { return info->GetOrderButton()->GetState() != 0; }, kStepLimit))
        << "in base " << entry->inBase;
    ASSERT_TRUE(Click(info->GetOrderButton(), [&] { return game->HasPendingAircraftOrders(); }));

    // the place: the fire's mark on the radar
    ASSERT_NO_FATAL_FAILURE(PlaceTheOrderOnTheRadar(place));

    // the engine comes onto the map with its crew
    EVehicle* tanker = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (tanker = TankerOnTheMap()) != nullptr; }, 20 * 60));
    EXPECT_LT(std::hypot(tanker->GetPosition().x - kEntryPoint.x, tanker->GetPosition().y - kEntryPoint.y),
              100.0f);
    ASSERT_EQ(tanker->GetNumPassengers(), 2);
    for (int seat = 0; seat < 2; ++seat)
    {
        const EPerson* firefighter =
            EScene::GetInstance()->GetPerson(tanker->mSeats[static_cast<size_t>(seat)]);
        ASSERT_NE(firefighter, nullptr);
        EXPECT_TRUE(firefighter->GetPrototypeFileA().ToWide().EqualsNoCase(BLWString(kFirefighter)));
    }
    const int32_t tankerId = tanker->GetId();
    const auto distance = [&]
    {
        const EVehicle* at = EScene::GetInstance()->GetVehicle(tankerId);
        return at != nullptr ? std::hypot(at->GetPosition().x - place.x, at->GetPosition().y - place.y)
                             : -1.0f;
    };
    // it drives off towards the place of the order
    const auto fromEntry = [&]
    {
        const EVehicle* at = EScene::GetInstance()->GetVehicle(tankerId);
        return at != nullptr
                   ? std::hypot(at->GetPosition().x - kEntryPoint.x, at->GetPosition().y - kEntryPoint.y)
                   : -1.0f;
    };
    ASSERT_TRUE(FramesUntil([&] { return fromEntry() > 1000.0f; }, 20 * 120)) << fromEntry();
    EXPECT_GE(distance(), 0.0f);
    EXPECT_LT(Budget(), bought);
}
