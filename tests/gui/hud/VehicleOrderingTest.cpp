// The order menu, the vehicle browsers, the vehicle info dialog and the
// freeplay pop-ups over their shipped layouts and the sample units: opening
// departments, the browser's auto close, crew seats and prices, the count
// and buy buttons, placing orders, earnings, the buy / sell texts and the
// info dialog's help buttons.

#include "HudLayoutFixture.h"

#include "game/controller/EOrderStack.h"
#include "game/controller/OrderStackHudHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/HelptextWindow.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "gui/hud/VehicleOrderingHooks.h"
#include "render/BitmapManager.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Wide text becomes a std::string, so the expectations can compare it with plain literals and
// print it on failure. A null text pointer gives "", since a std::string must not be built from
// null. The temporary BLString lives until the return value has copied its characters.
std::string Narrow8(const BLWString& text)
{
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

// A mission that records the departments the order menu opened.
class RecordingMission : public EMission
{
public:
    // Keeps the departments in the order they were reported, so one comparison with the whole
    // vector proves both which department was opened and how often.
    void OnOrderMenuDepartment(int32_t department) override { departments.push_back(department); }
    std::vector<int32_t> departments;
};

// Owns the dialogs the tests drive. A test feeds a release event straight into a dialog or runs
// its Update, then reads the result from the dialog, the mission or the lists. Dialogs made inside
// a test are not in Dialogs(), so the test must detach them itself.
class VehicleOrderingTest : public guitest::HudLayoutTest
{
protected:
    // The order matters: the mod device comes first, then the unit scan, then the dialogs built on
    // the scanned units. The tests expect filled department lists without a refill of their own,
    // except where they switch to freeplay.
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mMod = std::make_unique<FSDeviceMod>();
        UnitCatalogue::Create()->ScanUnits();
        // The game and this class share the mission through plain pointers, and this class does
        // not delete it itself. The budget of 100000 set below is the starting sum the price
        // expectations count down from.
        mRecording = new RecordingMission();
        QOR::Game::GetInstance()->SetMission(mRecording);
        mMission = mRecording;
        mMission->SetBudget(100000);
        // Difficulty and separator are settings shared by the whole program. Both are saved before
        // a test can change them and put back in TearDown, so one test's choice does not leak into
        // the next.
        mDifficulty = k7_difficulty.GetInt();
        mSeparator = s_thousands_separator.GetText().GetText();
        // The names are also the keys Browser() searches by. This order is not that of the menu's
        // buttons: there button 0 is Fire Dept, 1 is Police and 2 is Ambulance.
        for (const char16_t* name : {u"Ambulance", u"Fire Dept", u"Police", u"THW"})
        {
            mBrowsers.push_back(std::make_unique<VehicleBrowser>(BLWString(name)));
            mBrowsers.back()->ShowInstantly();
            // A failed ASSERT leaves only this function. GoogleTest then skips the test body but
            // still calls TearDown, which may find some of the dialogs not yet made.
            ASSERT_TRUE(mBrowsers.back()->IsAttached()) << ConsoleText();
            // Showing a dialog instantly also leaves it open. It is snapped shut without a slide,
            // so every test begins with closed browsers and opens just what it needs.
            mBrowsers.back()->SnapClosed();
        }
        mInfo = std::make_unique<VehicleInfo>();
        mInfo->ShowInstantly();
        ASSERT_TRUE(mInfo->IsAttached()) << ConsoleText();
        mInfo->SnapClosed();
        // The pointer is not owned here; TearDown releases the strings through
        // StringsMetaList::Destroy. The tooltip and portrait tests look their text ids up in it.
        mStrings = StringsMetaList::Create();
        mStrings->AddFile(BLString("base:lang/any/strings.xml"));
        mMenu = std::make_unique<CQorOrderMenu>();
        mMenu->ShowInstantly();
        ASSERT_TRUE(mMenu->IsAttached()) << ConsoleText();
    }
    void TearDown() override
    {
        // Dialogs are detached before they are destroyed, so the interface keeps no pointer to a
        // dead one. The two pop-ups are not owned by the fixture, so detaching is all that happens
        // to them. Null entries come from a SetUp that stopped early.
        for (UIElement* dialog : Dialogs())
            if (dialog != nullptr && QORInterface::IsAttached(dialog))
                dialog->Detach();
        mMenu.reset();
        mInfo.reset();
        mBrowsers.clear();
        // The catalogue goes after the dialogs because the browsers' entries point at its units.
        UnitCatalogue::Destroy();
        StringsMetaList::Destroy();
        mMod.reset();
        k7_difficulty.SetInt(mDifficulty);
        s_thousands_separator.SetText(mSeparator.c_str());
        HudLayoutTest::TearDown();
    }
    std::vector<UIElement*> Dialogs()
    {
        std::vector<UIElement*> all = {mMenu.get(), mInfo.get(), &GetQorEarningPopup(),
                                       &GetQorBuySellPopup()};
        for (auto& browser : mBrowsers)
            all.push_back(browser.get());
        return all;
    }
    // Returns a reference, so a missing browser cannot stop the test with an ASSERT. It records a
    // failure that lists the known departments and hands back the first browser, which lets the
    // test run on without a null pointer.
    VehicleBrowser& Browser(const char16_t* name)
    {
        VehicleBrowser* browser = FindVehicleBrowser(BLWString(name));
        if (browser == nullptr)
        {
            std::string all;
            for (VehicleBrowser* b : VehicleBrowser::GetAll())
                all += "[" + Narrow8(b->GetDepartment()) + "]";
            ADD_FAILURE() << "no browser " << Narrow8(BLWString(name)) << " among " << all;
            return *mBrowsers.front();
        }
        return *browser;
    }
    // Hands the event directly to the dialog, with no pointer position or hit test involved. The
    // source tells the dialog which of its buttons was released.
    void Release(CQorSlidingDialog& dialog, UIBase* source) { dialog.OnEvent(UIReleaseEvent(source, 0)); }
    // The unit belongs to the catalogue and stays valid until TearDown destroys it. Repeated calls
    // for one id can be compared by address, as the buy test does with its list entries.
    const VehicleUnit* Unit(const char16_t* id)
    {
        return UnitCatalogue::GetInstance()->FindVehicle(BLWString(id));
    }
    // Puts a freeplay with the given money in place of the recording mission. The recording
    // pointer is cleared because that mission is no longer the current one. The vehicle lists are
    // not refilled here: a test does that itself with Refill or through the unit list hook.
    EFreeplay& StartFreeplay(int32_t money)
    {
        // the freeplay becomes the game's mission
        auto* freeplay = new EFreeplay();
        QOR::Game::GetInstance()->SetFreeplay(true);
        freeplay->SetBudget(money);
        mMission = freeplay;
        mRecording = nullptr;
        return *freeplay;
    }
    // State 0 is the disabled one. A null button also counts as not enabled, so where existence
    // matters the test needs its own null check, as the seat test has.
    static bool Enabled(const UIGeneralButton* button)
    {
        return button != nullptr && button->GetState() != 0;
    }

    std::unique_ptr<FSDeviceMod> mMod;
    StringsMetaList* mStrings = nullptr;
    RecordingMission* mRecording = nullptr;
    std::vector<std::unique_ptr<VehicleBrowser>> mBrowsers;
    std::unique_ptr<VehicleInfo> mInfo;
    std::unique_ptr<CQorOrderMenu> mMenu;
    int32_t mDifficulty = 1;
    std::string mSeparator;
};

TEST_F(VehicleOrderingTest, TheOrderMenuOpensADepartmentAndClosesItAgain)
{
    EXPECT_EQ(mMenu->GetOpenX(), 0.0f);
    // The menu stands at the left edge, 160 above the bottom of a 768 high screen, so its top is
    // at 608.
    EXPECT_EQ(mMenu->GetOpenY(), 768.0f - 160.0f);
    VehicleBrowser& fire = Browser(u"Fire Dept");
    VehicleBrowser& police = Browser(u"Police");
    ASSERT_TRUE(fire.GetList()->HasEntries());

    // Police is opened first to show that choosing another department closes the browser already
    // open. The same button released again then closes its own browser.
    police.SlideIn(0.0f);
    Release(*mMenu, mMenu->GetDepartmentButton(0));
    EXPECT_TRUE(fire.IsOpen());
    EXPECT_FALSE(police.IsOpen());
    Release(*mMenu, mMenu->GetDepartmentButton(0));
    EXPECT_FALSE(fire.IsOpen());
    // the mission hears of the opening only
    EXPECT_EQ(mRecording->departments, std::vector<int32_t>{0});

    // a department without vehicles does nothing, also to the others
    VehicleBrowser& ambulance = Browser(u"Ambulance");
    // The trip to an unknown department and back proves that the list can be refilled. The
    // emptiness after the second change therefore comes from the department's name and not from a
    // list that failed to load.
    ambulance.SetDepartment(BLWString(u"nobody"));
    ambulance.SetDepartment(BLWString(u"Ambulance"));
    ASSERT_TRUE(ambulance.GetList()->HasEntries());
    ambulance.SetDepartment(BLWString(u"nobody"));
    fire.SlideIn(0.0f);
    // The empty department must be turned down before anything else happens: the fire browser
    // stays open and the mission's record still holds the single 0 from before.
    Release(*mMenu, mMenu->GetDepartmentButton(2));
    EXPECT_TRUE(fire.IsOpen());
    EXPECT_FALSE(ambulance.IsOpen());
    EXPECT_EQ(mRecording->departments, std::vector<int32_t>{0});

    // the tutorial's guide: only the fire brigade button counts
    mMenu->AwaitRelease();
    Release(*mMenu, mMenu->GetDepartmentButton(1));
    EXPECT_FALSE(police.IsOpen());
}

TEST_F(VehicleOrderingTest, TheObjectivesWindowAndABrowserDoNotStandOpenTogether)
{
    CQorObjectives objectives;
    objectives.ShowInstantly();
    ASSERT_TRUE(objectives.IsAttached()) << ConsoleText();
    objectives.SnapClosed();
    objectives.SetupFreeplay();
    UISelectable* open = objectives.GetButton("btnOpen");
    UISelectable* close = objectives.GetButton("btnClose");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);

    // opening the window slides out the first open browser only
    VehicleBrowser* first = VehicleBrowser::GetAll().front();
    VehicleBrowser* last = VehicleBrowser::GetAll().back();
    // Sliding a browser in directly does not close another one; that is the order menu's part. Two
    // can therefore be open here, which the next step needs.
    first->SlideIn(0.0f);
    last->SlideIn(0.0f);
    Release(objectives, open);
    EXPECT_TRUE(objectives.IsOpen());
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(last->IsOpen());

    // a browser sliding in closes the window as its close button does
    first->SlideIn(0.0f);
    EXPECT_FALSE(objectives.IsOpen());
    // The window's two buttons swap with its state: once closed, the open button is awake and the
    // close button sleeps.
    EXPECT_FALSE(open->IsSleeping());
    EXPECT_TRUE(close->IsSleeping());

    // unless the ticker holds it open
    Release(objectives, open);
    ASSERT_TRUE(objectives.IsOpen());
    objectives.SetWantedByTicker(true);
    last->SlideIn(0.0f);
    EXPECT_TRUE(objectives.IsOpen());
    // The window is a local of this test and unknown to TearDown, so it has to leave the interface
    // before it goes out of scope.
    objectives.Detach();
}

TEST_F(VehicleOrderingTest, ANetworkTurnPassingDisablesTheDepartmentsAndClosesABrowser)
{
    QOR::Game* game = QOR::Game::GetInstance();
    VehicleBrowser& fire = Browser(u"Fire Dept");
    fire.SlideIn(0.0f);
    game->SetGameType(3);
    // Player 1 stands for the other side, so the test relies on the local player's index not being
    // 1. One Update of the menu both disables the buttons and closes the browser.
    game->SetActivePlayer(1);
    mMenu->Update();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Enabled(mMenu->GetDepartmentButton(i))) << i;
    EXPECT_FALSE(fire.IsOpen());

    game->SetActivePlayer(game->GetLocalPlayerIndex());
    mMenu->Update();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Enabled(mMenu->GetDepartmentButton(i))) << i;
}

TEST_F(VehicleOrderingTest, ABrowserClosesFifteenSecondsAfterThePointerLeftUnlessTheInfoDialogIsOpen)
{
    VehicleBrowser& fire = Browser(u"Fire Dept");
    // The clock's mean delta matches the step given to Run. 14 seconds leave the browser open, and
    // 1.5 more make 15.5, just past the limit of 15.
    mClock.meanDelta = 0.5f;
    fire.SlideIn(0.0f);
    Run(fire, 14.0f, 0.5f);
    EXPECT_TRUE(fire.IsOpen());
    Run(fire, 1.5f, 0.5f);
    EXPECT_FALSE(fire.IsOpen());

    fire.SlideIn(0.0f);
    mInfo->ShowVehicleUnit(Unit(u"LF"));
    ASSERT_TRUE(mInfo->IsOpen());
    // 20 seconds would be well past the limit, but the open info dialog holds the browser.
    Run(fire, 20.0f, 0.5f);
    EXPECT_TRUE(fire.IsOpen());

    // a restricted browser keeps its close button shut; an empty list
    // closes it
    fire.DisableAll();
    Release(fire, fire.FindById(BLString("btnClose")));
    EXPECT_TRUE(fire.IsOpen());
    fire.SetDepartment(BLWString(u"nobody"));
    // The empty list closes the browser at its next Update, although the info dialog is still open
    // and the buttons are disabled: emptiness outranks both.
    fire.Update();
    EXPECT_FALSE(fire.IsOpen());
}

TEST_F(VehicleOrderingTest, SeatsFollowTheCapacityAndTheDefaultCrew)
{
    mInfo->ShowVehicleUnit(Unit(u"LF"));
    // LF: four seats, two firefighters by default
    EXPECT_EQ(mInfo->GetActiveCrewCount(), 2);
    for (int32_t i = 0; i < VehicleInfo::kActiveCrewButtons; ++i)
    {
        UIGeneralButton* seat = mInfo->GetActiveCrewButton(i);
        ASSERT_NE(seat, nullptr) << i;
        // Each seat button stays visible whatever the vehicle's capacity. Only a seat with a crew
        // member in it can be clicked, so with two on board the buttons from index 2 on are
        // disabled.
        EXPECT_FALSE(seat->IsSleeping()) << i;
        if (i >= 2)
        {
            EXPECT_FALSE(Enabled(seat)) << i;
        }
    }
    // Reads the picture of look 1. A missing image yields an empty string, so the searches below
    // fail with a message instead of following a null pointer.
    auto picture = [](UIGeneralButton* button)
    {
        const ManagedBitmap* image = button->GetLook(1).mImage;
        return image != nullptr ? Narrow8(image->GetName()) : std::string();
    };
    // With four seats, index 5 lies beyond the capacity and shows the blocked picture. Index 3 is
    // a real seat that nobody has taken, so it shows a different one.
    const std::string blocked = picture(mInfo->GetActiveCrewButton(5));
    const std::string empty = picture(mInfo->GetActiveCrewButton(3));
    EXPECT_NE(blocked.find("infoscreen_ico_blocked"), std::string::npos) << blocked;
    EXPECT_NE(empty.find("infoscreen_ico_leer"), std::string::npos) << empty;

    // Two more of crew type 0 join the two default members, which fills the four seats.
    EXPECT_TRUE(mInfo->AddCrew(0));
    EXPECT_TRUE(mInfo->AddCrew(0));
    // full: a fifth member finds no seat
    EXPECT_FALSE(mInfo->AddCrew(0));
    EXPECT_EQ(mInfo->GetUsedSpace(), 4);
    EXPECT_EQ(mInfo->GetCrewPriceSum(), 400);
    // Four members at 100 each make 400. With the vehicle's 1000 that leaves 98600 of the 100000.
    EXPECT_EQ(mInfo->GetRemainingBudget(), 100000 - 1000 - 400);

    // Removing a member closes the gap: the later ones move down, so occupied seats stay at the
    // front. Seat 1 is filled again and seat 3, the last, reports -1 for empty.
    mInfo->RemoveCrew(1);
    EXPECT_EQ(mInfo->GetActiveCrewCount(), 3);
    EXPECT_EQ(mInfo->GetSeatType(1), 0);
    EXPECT_EQ(mInfo->GetSeatType(3), -1);
    EXPECT_FALSE(Enabled(mInfo->GetActiveCrewButton(3)));
    // removing gives back exactly what adding took
    EXPECT_EQ(mInfo->GetRemainingBudget(), 100000 - 1000 - 300);
    EXPECT_EQ(mInfo->GetCrewPriceSum(), 300);
}

TEST_F(VehicleOrderingTest, CrewPricesGrowInFreeplayAndCountButtonsFollowTheRules)
{
    struct Case
    {
        int32_t base;
        int32_t count;
        int32_t price;
    };
    // The price grows by compound interest and is rounded to the nearest whole number. Three steps
    // of 5 percent on 100 give 115.76, so 116, where plain addition would give 115. One step on
    // 150 gives 157.5, which rounds up to 158.
    for (const Case& c : {Case{100, 2, 110}, Case{100, 3, 116}, Case{100, 0, 100}, Case{150, 1, 158}})
        EXPECT_EQ(VehicleInfo::GrownCrewPrice(c.base, 5.0f, c.count), c.price) << c.base << " " << c.count;

    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    // The count starts at 1, so one release makes it 2, and from there the down button has
    // something to take away.
    Release(*mInfo, mInfo->GetCountUpButton());
    EXPECT_EQ(mInfo->GetCount(), 2);
    EXPECT_TRUE(Enabled(mInfo->GetCountDownButton()));

    // the big fire engine and network games order one at a time
    mInfo->ShowVehicleUnit(Unit(u"LF"));
    EXPECT_FALSE(Enabled(mInfo->GetCountUpButton()));
    EXPECT_FALSE(Enabled(mInfo->GetCountDownButton()));
    // The game type is changed before the unit is shown again, so this ShowVehicleUnit works under
    // the network rule. The same ambulance could be counted up a moment ago.
    QOR::Game::GetInstance()->SetGameType(3);
    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    EXPECT_FALSE(Enabled(mInfo->GetCountUpButton()));
}

TEST_F(VehicleOrderingTest, FullParkingDisablesBuyingAndTheDifficultyDecidesThePause)
{
    // The budget is made large so that money cannot be what disables the buy button; only the
    // parking space is left to decide.
    StartFreeplay(1000000);
    for (auto& browser : mBrowsers)
        browser->Refill(false);
    mInfo->EnterFreeplayLayout();
    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    UIQorVehicleList* list = Browser(u"Ambulance").GetList();
    ASSERT_TRUE(list->HasEntries());
    // The number in the base is written straight into the list entry. The text shows free places
    // over all places, so 29 of 30 taken reads "1/30" and one vehicle may still be bought.
    list->GetEntry(0)->inBase = 29;
    mInfo->Update();
    EXPECT_TRUE(Enabled(mInfo->GetBuyButton()));
    EXPECT_EQ(Narrow8(mInfo->GetParkingText()->GetText()), "1/30");
    list->GetEntry(0)->inBase = 30;
    mInfo->Update();
    EXPECT_FALSE(Enabled(mInfo->GetBuyButton()));
    EXPECT_EQ(Narrow8(mInfo->GetParkingText()->GetText()), "0/30");
}

TEST_F(VehicleOrderingTest, TheInfoDialogPausesACampaignMissionBelowDifficultyTwo)
{
    k7_difficulty.SetInt(1);
    EXPECT_TRUE(VehicleInfo::ShouldPause());
    k7_difficulty.SetInt(2);
    EXPECT_FALSE(VehicleInfo::ShouldPause());
    // The pause state is read beforehand and compared afterwards, so the check does not depend on
    // whether the game was paused when the test began.
    const bool paused = QOR::Game::GetInstance()->IsPaused();
    mInfo->ShowVehicleUnit(Unit(u"LF"));
    EXPECT_EQ(QOR::Game::GetInstance()->IsPaused(), paused);
    EXPECT_FALSE(mInfo->HasPausedGame());
}

TEST_F(VehicleOrderingTest, TheOrderButtonPushesOneOrderPerVehicleWithItsCrew)
{
    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    // Read before ordering, because the dialog resets itself once the order is placed; its count
    // is back at 1 at the end.
    const int32_t crew = mInfo->GetActiveCrewCount();
    Release(*mInfo, mInfo->GetCountUpButton());
    ASSERT_TRUE(Enabled(mInfo->GetOrderButton()));
    Release(*mInfo, mInfo->GetOrderButton());
    const EOrderStack& stack = QOR::Game::GetInstance()->GetOrderStack();
    // An order holds no quantity: a count of 2 pushes two separate orders, each with a full crew
    // of its own.
    ASSERT_EQ(stack.GetPendingAircraft().size(), 2u);
    const EOrder& order = stack.GetPendingAircraft().front();
    const VehicleSettings* settings = Unit(u"RTW")->GetCurrentSettings();
    EXPECT_EQ(Narrow8(order.mPrototype), Narrow8(settings->mPrototype));
    EXPECT_EQ(Narrow8(order.mUnitId), "RTW");
    EXPECT_EQ(static_cast<int32_t>(order.mCrew.size()), crew);
    // The order carries the vehicle's capacity here, not the number of people on board; the crew
    // list above has that.
    EXPECT_EQ(order.mSeats, settings->mSpace);
    // The waiting time shrinks as the vehicle's speed grows: a speed of 60 would give 20, a speed
    // of 120 only 10.
    EXPECT_FLOAT_EQ(order.mTimeLeft, 1200.0f / static_cast<float>(settings->mSpeed));
    EXPECT_TRUE(QOR::Game::GetInstance()->HasPendingAircraftOrders());
    EXPECT_TRUE(mInfo->HasPlacedOrder());
    EXPECT_EQ(mInfo->GetCount(), 1);
}

TEST_F(VehicleOrderingTest, EarningsFillTheBudgetUpToItsMaximum)
{
    // The full earning is 10000, as the client case below shows. On top of 195000 it would pass
    // the maximum of 200000, so just the missing 5000 is paid and named in the message.
    EFreeplay& freeplay = StartFreeplay(195000);
    CQorEarningPopup& popup = GetQorEarningPopup();
    popup.ShowInstantly();
    popup.SnapClosed();
    popup.Hide();
    s_thousands_separator.SetText(".");
    EXPECT_EQ(popup.PayEarnings(), 5000);
    // on screen from its hidden place, off again by its close button
    EXPECT_FALSE(popup.IsSleeping());
    Release(popup, popup.FindById(BLString("btnClose")));
    EXPECT_TRUE(popup.IsSleeping());
    EXPECT_EQ(freeplay.GetBudget(), 200000);
    EXPECT_EQ(Narrow8(popup.GetMessage()->GetText()), "Your budget grew by 5.000,-");
    // At the maximum there is nothing left to pay, so the result is 0 and the budget does not
    // move.
    EXPECT_EQ(popup.PayEarnings(), 0);
    EXPECT_EQ(freeplay.GetBudget(), 200000);

    // a client tells the player and leaves the budget to the host
    freeplay.SetBudget(100000);
    QOR::Game::GetInstance()->SetGameType(6);
    EXPECT_EQ(popup.PayEarnings(), 10000);
    EXPECT_EQ(freeplay.GetBudget(), 100000);
    EXPECT_EQ(Narrow8(popup.GetMessage()->GetText()), "Your budget grew by 10.000,-");
}

TEST_F(VehicleOrderingTest, TheBuySellPopUpShowsPricesAndConfirmsOneVehicle)
{
    StartFreeplay(50000);
    for (auto& browser : mBrowsers)
        browser->Refill(false);
    s_thousands_separator.SetText(".");
    CQorBuySellPopup& popup = GetQorBuySellPopup();
    // attached hidden, as the game GUI leaves it: the buy button's question
    // comes on screen and the answer takes it off again
    popup.ShowInstantly();
    popup.SnapClosed();
    popup.Hide();
    // The buying price is ten times the given 1000. Selling the same vehicle brings 5000, half of
    // that.
    popup.ShowBuy(BLWString(u"RTW"), 1000);
    EXPECT_FALSE(popup.IsSleeping());
    EXPECT_EQ(popup.GetMode(), CQorBuySellPopup::kBuy);
    EXPECT_EQ(Narrow8(popup.GetText("textPriceValue")->GetText()), "10.000,-");
    EXPECT_EQ(Narrow8(popup.GetText("textBudgetValue")->GetText()), "50.000,-");
    EXPECT_EQ(Narrow8(popup.GetText("textParking")->GetText()), "30");
    popup.ShowSell(BLWString(u"RTW"), 1000);
    EXPECT_EQ(Narrow8(popup.GetText("textPriceValue")->GetText()), "5.000,-");

    // OK buys one of the type shown in the info dialog
    mInfo->EnterFreeplayLayout();
    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    // The record is shared by the whole class and filled by ShowVehicleUnit, so the price can be
    // read only after the dialog has shown the unit.
    const int32_t price = VehicleInfo::GetRecord().mPrice;
    popup.ShowBuy(BLWString(u"RTW"), price);
    Release(popup, popup.FindById(BLString("btnOk")));
    EXPECT_EQ(popup.GetMode(), CQorBuySellPopup::kNone);
    EXPECT_TRUE(popup.IsSleeping());
    // The budget falls by the multiplied price, not the record's own: a record price of 1000 would
    // leave 40000.
    EXPECT_EQ(mMission->GetBudget(), 50000 - VehicleBuyPrice(price, 10.0f));
    // the ambulance list's row of the bought type counts it in the base
    const UIQorVehicleList* list = Browser(u"Ambulance").GetList();
    const VehicleEntry* bought = nullptr;
    // The row is found by its unit's address, so the test does not depend on the order in which
    // the list sorts its vehicles.
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
    {
        if (list->GetEntry(i)->unit == Unit(u"RTW"))
            bought = list->GetEntry(i);
    }
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->inBase, 1);
}

// The hooks the running program installs, over the dialogs of the fixture.
class VehicleOrderingHooksTest : public VehicleOrderingTest
{
protected:
    void SetUp() override
    {
        VehicleOrderingTest::SetUp();
        // An ASSERT that failed in the base SetUp returned only from that function, so the failure
        // has to be asked for here before hooks are set over half-built dialogs.
        if (HasFatalFailure())
            return;
        // Set before InstallHooks, which chains its own share onto the hook it finds. In the
        // reverse order this assignment would replace the installed share.
        GetMissionHooks().refreshMoney = [this](int32_t budget) { mShownBudget = budget; };
        vehicleordering::InstallHooks();
    }
    void TearDown() override
    {
        // The hooks go while the dialogs they reach still exist. The money hook is cleared as
        // well, because its lambda holds a pointer to this fixture.
        vehicleordering::RemoveHooks();
        GetMissionHooks().refreshMoney = nullptr;
        VehicleOrderingTest::TearDown();
    }
    // Looks the row up anew on each call, so no reference has to be kept across a refill of the
    // lists. If the row is missing, the spare entry gives the caller something valid to read or
    // write while the failure is recorded.
    VehicleEntry& Rtw()
    {
        VehicleEntry* entry = FindVehicleEntry(Unit(u"RTW")->GetCurrentSettings()->mPrototype);
        EXPECT_NE(entry, nullptr);
        return entry != nullptr ? *entry : mSpare;
    }

    // Starts at a value no test sets as a budget, so a report that did not come is told apart from
    // a budget of 0.
    int32_t mShownBudget = -1;
    VehicleEntry mSpare;
};

TEST_F(VehicleOrderingHooksTest, AFreeplayStartRefillsTheListsAndTheOrderStackTakesFromTheBase)
{
    // a mission's start leaves the freeplay layout
    mInfo->EnterFreeplayLayout();
    // Mode 1 is the campaign's list and mode 0, used below, the freeplay's. The dialog was put
    // into the freeplay layout first, so that leaving it can be seen.
    GetSessionHooks().setUnitListMode(1);
    EXPECT_FALSE(mInfo->IsFreeplayLayout());
    ASSERT_TRUE(Browser(u"Ambulance").GetList()->HasEntries());

    StartFreeplay(100000);
    GetSessionHooks().setUnitListMode(0);
    EXPECT_TRUE(mInfo->IsFreeplayLayout());
    const BLWString prototype = Unit(u"RTW")->GetCurrentSettings()->mPrototype;
    Rtw().inBase = 2;
    Rtw().onMap = 0;
    const OrderStackHudHooks& orders = GetOrderStackHudHooks();
    EXPECT_EQ(orders.stock(prototype), 2);
    // Taking from the stock moves a vehicle and does not remove it: 2 in the base and 0 on the map
    // become 1 and 1.
    orders.takeFromStock(prototype);
    EXPECT_EQ(Rtw().inBase, 1);
    EXPECT_EQ(Rtw().onMap, 1);
    EXPECT_EQ(orders.stock(BLWString(u"mod:Prototypes/Vehicles/none.k7p")), 0);
}

TEST_F(VehicleOrderingHooksTest, TheOrderStackLocksAUnitsRowsAndShowsItsWaitingTime)
{
    const OrderStackHudHooks& orders = GetOrderStackHudHooks();
    orders.setUnitLocked(u"RTW", true);
    EXPECT_TRUE(Rtw().disabled);
    orders.setUnitCountdown(u"RTW", 124.2f);
    // The waiting time is rounded up to whole seconds, so 124.2 becomes 125 and the display does
    // not run out early.
    EXPECT_EQ(Rtw().waitingSeconds, 125);
    orders.setUnitLocked(u"RTW", false);
    EXPECT_FALSE(Rtw().disabled);
    // a loaded game's cooldown locks the unit by its narrow name
    GetSaveGameHooks().lockVehicleUnit("RTW");
    EXPECT_TRUE(Rtw().disabled);
}

TEST_F(VehicleOrderingHooksTest, AFreeplaySaveKeepsTheOwnedCountsOfTheTypes)
{
    StartFreeplay(100000);
    GetSessionHooks().setUnitListMode(0);
    const BLWString prototype = Unit(u"RTW")->GetCurrentSettings()->mPrototype;
    Rtw().inBase = 2;
    Rtw().onMap = 1;
    // The owned count is the sum of both places: 2 in the base and 1 on the map make 3, which is
    // what a save has to keep.
    EXPECT_EQ(GetSessionHooks().getBuyMenuPurchaseCount(prototype), 3);
    // restored with no vehicle of the type out on the map, or damaged
    struct Case
    {
        int32_t saved;
        int32_t inBase;
    };
    // All saved vehicles come back into the base. The first case starts with one on the map and so
    // also proves that this number is cleared. A damaged count of -4 is raised to 0.
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{-4, 0}})
    {
        EXPECT_TRUE(GetSessionHooks().setBuyMenuPurchaseCount(prototype, c.saved)) << c.saved;
        EXPECT_EQ(Rtw().inBase, c.inBase) << c.saved;
        EXPECT_EQ(Rtw().onMap, 0) << c.saved;
    }
    // A prototype that no list holds is refused by the setter and counts as 0 in the getter.
    EXPECT_FALSE(GetSessionHooks().setBuyMenuPurchaseCount(BLWString(u"mod:none.k7p"), 2));
    EXPECT_EQ(GetSessionHooks().getBuyMenuPurchaseCount(BLWString(u"mod:none.k7p")), 0);
}

TEST_F(VehicleOrderingHooksTest, TheOpenInfoDialogShowsTheMissionsNewMoney)
{
    // installed again (the shares chain once, onto what was there before)
    vehicleordering::InstallHooks();
    s_thousands_separator.SetText(".");
    mInfo->ShowVehicleUnit(Unit(u"RTW"));
    // Setting the budget is all the test does; the hook chain must carry it to both the fixture's
    // recorder and the open dialog.
    mMission->SetBudget(12345);
    // the mission's own display still hears of it
    EXPECT_EQ(mShownBudget, 12345);
    auto* budget = dynamic_cast<UIStaticText*>(mInfo->FindById(BLString("budget_p")));
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(Narrow8(budget->GetText()), "12.345,-");
    EXPECT_EQ(mInfo->GetRemainingBudget(), 12345 - VehicleInfo::GetRecord().mPrice);
}

TEST_F(VehicleOrderingTest, TheInfoDialogWaitsForTheOpenBaseWindowAndStandsBehindTheOpenBrowser)
{
    k7_difficulty.SetInt(2);
    auto base = std::make_unique<CQorBaseWindow>();
    base->Attach(nullptr);
    base->Hide();
    ASSERT_TRUE(QORInterface::IsAttached(base.get())) << ConsoleText();
    base->SetVehicleInfo(mInfo.get());
    // The info dialog must find the base window fully open, or it would have no reason to wait.
    // Difficulty 2 above keeps the dialog from pausing the game.
    base->StartOpening(2);
    ASSERT_EQ(base->GetState(), CQorBaseWindow::kOpen);

    VehicleBrowser& police = Browser(u"Police");
    police.SlideIn(0.0f);
    mInfo->ShowVehicleUnit(Unit(u"STW"));
    // The request is only remembered while the base window is told to close. The dialog opens at
    // its own next Update.
    EXPECT_TRUE(mInfo->IsOpenPending());
    EXPECT_FALSE(mInfo->IsOpen());
    EXPECT_NE(base->GetState(), CQorBaseWindow::kOpen) << "the base window was not asked to close";
    mInfo->Update();
    EXPECT_FALSE(mInfo->IsOpenPending());
    EXPECT_TRUE(mInfo->IsOpen());
    // right behind the open browser in their parent's child list
    UIContainer* parent = mInfo->GetParent();
    ASSERT_TRUE(parent != nullptr && parent == police.GetParent());
    int32_t browserAt = -1, infoAt = -1;
    for (int32_t i = 0; i < parent->GetChildCount(); ++i)
    {
        browserAt = parent->GetChildAt(i) == &police ? i : browserAt;
        infoAt = parent->GetChildAt(i) == mInfo.get() ? i : infoAt;
    }
    // A lower child index stands further in front, so the dialog's place directly behind the
    // browser is the browser's index plus one.
    EXPECT_EQ(infoAt, browserAt + 1);
    base->Detach();
}

// Every row of the four browsers shows its own vehicle: the four looks from
// its unit folder, each picture different from every other vehicle's, and
// a tooltip whose id has its text in the shipped language file.
TEST_F(VehicleOrderingTest, EveryBrowserRowShowsItsOwnPicturesAndANamedTooltip)
{
    std::vector<std::string> pictures;
    int32_t rows = 0;
    for (VehicleBrowser* browser : VehicleBrowser::GetAll())
    {
        UIQorVehicleList* list = browser->GetList();
        // Bounded by both counts: a list may have more rows than vehicles or more vehicles than
        // rows, and only a row with an entry can be checked.
        for (int32_t row = 0; row < list->GetDisplayCount() && row < list->GetItemCount(); ++row)
        {
            auto* element = dynamic_cast<UIQorVehicleListElement*>(list->GetRow(row));
            ASSERT_TRUE(element != nullptr && element->GetSelectButton() != nullptr);
            // The entry is taken from the index the row itself holds, since a row's place in the
            // list need not equal its entry's.
            const VehicleEntry* entry = list->GetEntry(element->GetEntryIndex());
            ASSERT_NE(entry, nullptr);
            const std::string folder = Narrow8(entry->unit->mFolder);
            SCOPED_TRACE(folder);
            ++rows;
            // The order follows the button's look indices, with the disabled look at 0.
            const char* looks[] = {"dis", "on", "ov", "cl"};
            for (int32_t state = 0; state < 4; ++state)
            {
                const ManagedBitmap* image = element->GetSelectButton()->GetLook(state).mImage;
                ASSERT_NE(image, nullptr) << looks[state] << ConsoleText();
                const std::string name = Narrow8(image->GetName());
                // Searching backwards from position 0 can match only at the start, so this asks
                // whether the name begins with the unit's folder.
                EXPECT_EQ(name.rfind(folder, 0), 0u) << name;
                EXPECT_TRUE(name.ends_with(std::string("/browser_") + looks[state] + ".dds")) << name;
            }
            BLFile* file = BLFileSystem::GetInstance()->Open(
                BLWString::Formatted(u"%s/browser_on.dds", entry->unit->mFolder.GetText()), BLFM_READ, true,
                0);
            ASSERT_NE(file, nullptr);
            // The whole file is read because the names differ by folder anyway. Only the bytes
            // show whether one vehicle's picture was copied to another.
            std::string bytes(static_cast<size_t>(file->GetSize()), '\0');
            EXPECT_EQ(file->Read(bytes.data(), static_cast<int32_t>(bytes.size())), file->GetSize());
            BLFileSystem::GetInstance()->Close(file);
            for (const std::string& other : pictures)
                EXPECT_NE(bytes, other) << "two vehicles share a picture";
            pictures.push_back(bytes);

            const BLWString& tooltip = element->GetSelectButton()->GetTooltip();
            const std::string name = Narrow8(mStrings->Lookup(tooltip));
            // A looked-up text that equals its own id counts as missing.
            EXPECT_NE(name, Narrow8(tooltip));
            EXPECT_NE(name.find(':'), std::string::npos) << name;
        }
    }
    // the sample fleet: two ambulances, three fire engines, a patrol car at least
    EXPECT_GE(rows, 6);
}

// The info dialog's pictures of a vehicle and of its crew (the portrait's
// unit folder + "big_order.dds") are there for every vehicle and crew type
// the sample fleet offers, and each portrait's name has its text.
TEST_F(VehicleOrderingTest, EveryVehicleAndCrewPortraitHasItsOrderPictureAndName)
{
    CQorInfos infos;
    infos.LoadPortraits("mod:Specs/portraits.xml");
    ASSERT_GT(infos.GetPortraitCount(), 0);
    std::vector<std::string> checked;
    for (const auto& unit : UnitCatalogue::GetInstance()->GetVehicles())
    {
        VehicleInfoRecord record;
        if (unit->GetCurrentSettings() == nullptr || !record.Fill(*unit))
            continue;
        // The vehicle's own prototype is checked together with those of its crew types. Unused
        // crew slots have an empty path and are left out.
        std::vector<BLWString> prototypes = {record.mPrototype};
        for (const VehicleCrewType& crew : record.mCrew)
            if (!crew.mPrototype.IsEmpty())
                prototypes.push_back(crew.mPrototype);
        for (const BLWString& prototype : prototypes)
        {
            const CQorInfos::PortraitRecord* portrait = infos.FindPortrait(prototype);
            // A prototype without a portrait or folder is passed over and does not fail. The count
            // at the end therefore makes sure that some pictures were really looked at.
            if (portrait == nullptr || portrait->mUnitFolder.IsEmpty())
                continue;
            const std::string picture = Narrow8(portrait->mUnitFolder) + "big_order.dds";
            BLFile* file = BLFileSystem::GetInstance()->Open(
                BLWString::Formatted(u"%sbig_order.dds", portrait->mUnitFolder.GetText()), BLFM_READ, true,
                0);
            EXPECT_NE(file, nullptr) << picture;
            if (file != nullptr)
                BLFileSystem::GetInstance()->Close(file);
            EXPECT_NE(Narrow8(mStrings->Lookup(portrait->mNameTextId)), Narrow8(portrait->mNameTextId))
                << picture;
            checked.push_back(picture);
        }
    }
    // the fire engines and the ambulances' crews at least
    EXPECT_GE(checked.size(), 4u);
}

// The info dialog's equipment buttons show the equipment unit's three
// pictures (icon base + ".dds", "_active.dds", "_down.dds") and a tooltip
// with its text for every piece of equipment a sample vehicle carries: the
// fire engine's hose at least.
TEST_F(VehicleOrderingTest, EveryEquipmentButtonOfTheInfoDialogFindsItsThreePictures)
{
    std::vector<std::string> checked;
    for (const auto& unit : UnitCatalogue::GetInstance()->GetVehicles())
    {
        VehicleInfoRecord record;
        if (unit->GetCurrentSettings() == nullptr || !record.Fill(*unit))
            continue;
        for (int32_t i = 0; i < record.mEquipmentCount; ++i)
        {
            const VehicleEquipmentType& type = record.mEquipment[static_cast<size_t>(i)];
            ASSERT_FALSE(type.mIcon.IsEmpty()) << Narrow8(unit->mId);
            // Holds the full contents of the files already read for this one piece of equipment.
            // It starts empty for each piece, so two vehicles may carry the same icon, but its
            // three looks must differ.
            std::vector<std::string> sums;
            for (const char16_t* suffix : {u".dds", u"_active.dds", u"_down.dds"})
            {
                const BLWString name = BLWString::Formatted(u"%s%s", type.mIcon.GetText(), suffix);
                BLFile* file = BLFileSystem::GetInstance()->Open(name, BLFM_READ, true, 0);
                ASSERT_NE(file, nullptr) << Narrow8(name);
                std::string bytes(static_cast<size_t>(file->GetSize()), '\0');
                EXPECT_EQ(file->Read(bytes.data(), static_cast<int32_t>(bytes.size())), file->GetSize());
                BLFileSystem::GetInstance()->Close(file);
                for (const std::string& other : sums)
                    EXPECT_NE(bytes, other) << Narrow8(name) << ": two looks are the same picture";
                sums.push_back(bytes);
                checked.push_back(Narrow8(name));
            }
            EXPECT_NE(Narrow8(mStrings->Lookup(type.mTooltip)), Narrow8(type.mTooltip))
                << "the tooltip of " << Narrow8(type.mUnitName) << " has no text";
        }
    }
    // The down picture is the last of the three suffixes and each open is asserted, so finding it
    // means the hose's other two pictures were there as well.
    EXPECT_NE(std::find_if(checked.begin(), checked.end(),
                           [](const std::string& name)
                           { return name.find("/Hose/icon_down.dds") != std::string::npos; }),
              checked.end());
}

TEST_F(VehicleOrderingTest, AHoveredRowComesToTheFrontOfItsList)
{
    UIQorVehicleList* list = Browser(u"Fire Dept").GetList();
    ASSERT_GE(list->GetDisplayCount(), 2);
    auto* second = dynamic_cast<UIQorVehicleListElement*>(list->GetRow(1));
    ASSERT_TRUE(second != nullptr && second->GetSelectButton() != nullptr);
    // The first Update runs without a highlight and shows that updating alone does not move the
    // row. Only the highlighted button makes the next Update bring it to the front.
    second->Update();
    EXPECT_NE(list->GetFirstChild(), second) << "a row nobody points at stays where it is";
    second->GetSelectButton()->Highlight();
    second->Update();
    EXPECT_EQ(list->GetFirstChild(), second);
}

TEST_F(VehicleOrderingTest, TheNavigatorsNeighboursReachTheBrowsersAndTheOrderMenu)
{
    // This fixture installs no hooks itself, so the test does so here and removes them at its end.
    vehicleordering::InstallHooks();
    NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    neighbours.openDepartment(1);
    EXPECT_TRUE(Browser(u"Police").IsOpen());
    neighbours.closeVehicleBrowsers();
    EXPECT_FALSE(Browser(u"Police").IsOpen());
    // the order button follows its rule: no money, no order
    mInfo->ShowVehicleUnit(Unit(u"STW"));
    ASSERT_TRUE(Enabled(mInfo->GetOrderButton()));
    mMission->SetBudget(0);
    mInfo->RefreshCrewAndEquipment();
    // The button is enabled by hand after the budget dropped to 0. If it is disabled afterwards,
    // the neighbours' refresh has done it and not an earlier step.
    mInfo->GetOrderButton()->Enable();
    neighbours.refreshVehicleInfoOrderButton();
    EXPECT_FALSE(Enabled(mInfo->GetOrderButton()));
    vehicleordering::RemoveHooks();
}

// The info dialog as the settings leave it with the crew's add-info box
// on: its crew help button stays in the layout.
class VehicleInfoHelpTest : public VehicleOrderingTest
{
protected:
    void SetUp() override
    {
        // The setting is saved and switched on before the base SetUp, because the info dialog is
        // built there and decides then whether the crew help button stays.
        mAddInfo = ui_showvehicleaddinfo.GetBool();
        ui_showvehicleaddinfo.SetBool(true);
        VehicleOrderingTest::SetUp();
        if (HasFatalFailure())
            return;
        mHelp = std::make_unique<HelptextWindow>();
        mHelp->ShowInstantly();
        mHelp->SnapClosed();
        ASSERT_TRUE(mHelp->IsAttached()) << ConsoleText();
        // Remembers whether the manager was made here, so TearDown destroys only its own and
        // leaves one that already existed.
        mMadePrototypes = EPrototypeManager::GetInstance() == nullptr;
        if (mMadePrototypes)
            EPrototypeManager::Create();
    }
    void TearDown() override
    {
        if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
        {
            // The directories hold plain pointers to the two prototype members below, which end
            // with the fixture. They are emptied even when the manager itself lives on.
            prototypes->GetDirectory(mVehicle.GetType(), BLWString(u"help")).Clear();
            prototypes->GetDirectory(mPerson.GetType(), BLWString(u"help")).Clear();
            if (mMadePrototypes)
                EPrototypeManager::Destroy();
        }
        if (mHelp != nullptr && mHelp->IsAttached())
            mHelp->Detach();
        mHelp.reset();
        VehicleOrderingTest::TearDown();
        ui_showvehicleaddinfo.SetBool(mAddInfo);
    }
    // The prototypes of the shown unit's record, known under its paths.
    void KnowPrototypes()
    {
        // The unit has to be shown first, since the paths come from the record ShowVehicleUnit
        // fills. Only crew type 0 is entered, so a test may ask help for that type alone.
        const VehicleInfoRecord& record = VehicleInfo::GetRecord();
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        prototypes->GetDirectory(mVehicle.GetType(), BLWString(u"help")).Insert(record.mPrototype, &mVehicle);
        prototypes->GetDirectory(mPerson.GetType(), BLWString(u"help"))
            .Insert(record.mCrew[0].mPrototype, &mPerson);
    }
    UIElement* Button(const char* id) { return FindChildAs<UIElement>(*mInfo, id); }
    // Returns the id of the header's text and not the text, so the check is independent of the
    // language.
    std::string Header() { return Narrow8(mHelp->GetText("unithelpequipmentheader")->GetTextId()); }

    bool mAddInfo = false;
    bool mMadePrototypes = false;
    std::unique_ptr<HelptextWindow> mHelp;
    // a tanker fire engine in the vehicle's place, a plain person in the
    // crew's
    EVehiclePrototype mVehicle{BLWString("vehicles"), BLWString("tanker"),
                               BLWString("mod:Prototypes/tanker.k7p")};
    EPersonPrototype mPerson{BLWString("persons"), BLWString("crew"), BLWString("mod:Prototypes/crew.k7p")};
};

TEST_F(VehicleInfoHelpTest, TheHelpButtonsDescribeTheVehicleTypeAndTheChosenCrewType)
{
    // The task type is what selects the vehicle's help texts; the names ending in TLF expected
    // below belong to this value.
    mVehicle.mTaskType = 8;
    mInfo->ShowVehicleUnit(Unit(u"LF"));
    KnowPrototypes();
    UIElement* vehicleHelp = Button("btnHelpVehicle");
    UIElement* crewHelp = Button("btnHelpEquip");
    ASSERT_NE(vehicleHelp, nullptr);
    ASSERT_NE(crewHelp, nullptr);

    // no crew type chosen yet: the crew's help has nothing to describe
    EXPECT_TRUE(mInfo->OnEvent(UIReleaseEvent(crewHelp, 0)));
    // The help window arrives by sliding, so either state counts as shown and neither may be true
    // here. The event is still reported as handled.
    EXPECT_FALSE(mHelp->IsOpen() || mHelp->IsSliding());

    // the vehicle's help: the vehicle form with its code's texts
    EXPECT_TRUE(mInfo->OnEvent(UIReleaseEvent(vehicleHelp, 0)));
    EXPECT_TRUE(mHelp->IsOpen() || mHelp->IsSliding());
    EXPECT_EQ(Narrow8(mHelp->GetVehicleEntry().name), "ID_NAME_TLF");
    EXPECT_EQ(Narrow8(mHelp->GetVehicleEntry().purpose), "ID_PURPOSE_TLF");
    EXPECT_EQ(Header(), "ID_UNITHELP_CARRY_EQUIPMENT_HEADER");
    // The two forms use different picture elements: the vehicle form wakes vehiclePic and puts
    // v_bitmap_p to sleep, and the person form below does the opposite.
    EXPECT_FALSE(FindChildAs<UIElement>(*mHelp, "vehiclePic")->IsSleeping());
    EXPECT_TRUE(FindChildAs<UIElement>(*mHelp, "v_bitmap_p")->IsSleeping());
    mHelp->CloseHelp();

    // a crew type chosen by its seat button: the crew's help shows the
    // person form of that type's prototype
    UIGeneralButton* seat = mInfo->GetPotentialCrewButton(0);
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(mInfo->OnEvent(UIReleaseEvent(seat, 0)));
    EXPECT_TRUE(mInfo->OnEvent(UIReleaseEvent(crewHelp, 0)));
    EXPECT_TRUE(mHelp->IsOpen() || mHelp->IsSliding());
    EXPECT_EQ(Header(), "ID_UNITHELP_EQUIPMENT_HEADER");
    // The window is used again for the person, so the vehicle's name from the earlier help must be
    // gone.
    EXPECT_TRUE(mHelp->GetVehicleEntry().name.IsEmpty());
    EXPECT_TRUE(FindChildAs<UIElement>(*mHelp, "vehiclePic")->IsSleeping());
    EXPECT_FALSE(FindChildAs<UIElement>(*mHelp, "v_bitmap_p")->IsSleeping());
}

} // namespace
