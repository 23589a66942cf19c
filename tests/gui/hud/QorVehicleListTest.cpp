// The vehicle browsers' lists over the sample units: filling per department,
// the fleet books with their network announcements, and freeplay buying and
// selling.

#include "HudLayoutFixture.h"

#include "game/controller/UnitCatalogue.h"
#include "game/events/MPEventIds.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/FSDeviceMod.h"
#include "gui/hud/QorVehicleList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

// Checks the vehicle browsers' lists against a unit catalogue that is scanned anew for each test.
// A test fills lists by department name, drives them through book calls such as Ordered and Sold
// or through Buy and Sell, then reads back the entries' inBase and onMap counters, the mission's
// budget and the game's event queues. The game type decides where a change goes: into the local
// books, additionally to the clients, or as a request to the server. FireList and StartFreeplay
// prepare the shared mList and mMission that these tests work on.
std::string N(const BLWString& text)
{
    // A null text becomes an empty string, because a std::string must not be built from a null
    // pointer.
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

class VehicleListTest : public guitest::HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mMod = std::make_unique<FSDeviceMod>();
        UnitCatalogue::Create()->ScanUnits();
        // A fatal failure here skips the test body, which would otherwise index entries of empty
        // lists.
        ASSERT_FALSE(UnitCatalogue::GetInstance()->GetVehicles().empty());
    }
    void TearDown() override
    {
        // The list goes first because its entries point at units; the catalogue and then the mod
        // device follow, the reverse of SetUp.
        mList.reset();
        UnitCatalogue::Destroy();
        mMod.reset();
        HudLayoutTest::TearDown();
    }

    // Turns the running game into a freeplay whose budget is `money`.
    EFreeplay& StartFreeplay(int32_t money)
    {
        // the freeplay becomes the game's mission
        auto* freeplay = new EFreeplay();
        // The rules for buying are tested against this budget, read back later through mMission.
        QOR::Game::GetInstance()->SetFreeplay(true);
        freeplay->SetBudget(money);
        mMission = freeplay;
        return *freeplay;
    }

    // The fire department's list with the first entry's price set.
    UIQorVehicleList& FireList(int32_t price)
    {
        // Each call replaces the previous list, so a reference returned by an earlier call must
        // not be used afterwards.
        mList = std::make_unique<UIQorVehicleList>();
        mList->Fill(BLWString(u"Fire Dept"), false);
        EXPECT_TRUE(mList->HasEntries());
        // GetCurrentSettings hands out a const pointer, hence the cast; the price is written into
        // the unit's settings and not into the list entry.
        auto* settings = const_cast<VehicleSettings*>(mList->GetEntry(0)->unit->GetCurrentSettings());
        settings->mPrice = price;
        return *mList;
    }

    // TearDown resets both members by hand, since plain member destruction would remove mMod,
    // declared last, before the list.
    std::unique_ptr<UIQorVehicleList> mList;
    std::unique_ptr<FSDeviceMod> mMod;
};

// The department is matched whatever its case: "fire dept" here and "Fire Dept" in FireList select
// the same vehicles.
TEST_F(VehicleListTest, FillsEachDepartmentInCatalogueOrderAndFindsEntries)
{
    UIQorVehicleList fire;
    fire.Fill(BLWString(u"fire dept"), false);
    ASSERT_EQ(fire.GetItemCount(), 3);
    EXPECT_EQ(N(fire.GetEntry(0)->unit->mId), "FMB");
    EXPECT_EQ(N(fire.GetEntry(1)->unit->mId), "LF");
    EXPECT_EQ(N(fire.GetEntry(2)->unit->mId), "TLF");
    EXPECT_EQ(fire.GetEntry(1)->index, 1);
    EXPECT_EQ(fire.GetEntry(1)->list, &fire);
    // A freshly filled entry holds -1, which stays distinct from the 0 that VehicleWaitingSeconds
    // returns for zero seconds.
    EXPECT_EQ(fire.GetEntry(0)->waitingSeconds, -1);

    UIQorVehicleList police;
    police.Fill(BLWString(u"Police"), false);
    EXPECT_EQ(police.GetItemCount(), 1);
    UIQorVehicleList none;
    none.Fill(BLWString(u"TEC"), false);
    EXPECT_FALSE(none.HasEntries());

    const BLWString prototype = fire.GetEntry(1)->unit->GetCurrentSettings()->mPrototype;
    // The lookups take no list, so they search across the lists alive at this point; a department
    // nobody filled gives null.
    EXPECT_NE(FindVehicleEntry(prototype), nullptr);
    EXPECT_EQ(FindVehicleList(BLWString(u"POLICE")), &police);
    EXPECT_EQ(FindVehicleList(BLWString(u"Ambulance")), nullptr);
    EXPECT_EQ(FindVehicleEntry(BLWString(u"mod:nothing.k7p")), nullptr);
}

TEST_F(VehicleListTest, DepartmentNamesAndMoneyRules)
{
    EXPECT_EQ(VehicleListDepartmentIndex(BLWString(u"Fire Dept")), 0);
    EXPECT_EQ(VehicleListDepartmentIndex(BLWString(u"police")), 1);
    EXPECT_EQ(VehicleListDepartmentIndex(BLWString(u"Ambulance")), 2);
    EXPECT_EQ(VehicleListDepartmentIndex(BLWString(u"THW")), 3);
    EXPECT_EQ(VehicleListDepartmentIndex(BLWString(u"TEC")), -1);

    struct Case
    {
        float seconds;
        int32_t stored;
    };
    // Fractions round up, so 124.2 becomes 125 and even 0.01 still counts as 1, while whole
    // numbers stay as they are.
    for (const Case& c : {Case{125.0f, 125}, Case{124.2f, 125}, Case{0.0f, 0}, Case{0.01f, 1}})
        EXPECT_EQ(VehicleWaitingSeconds(c.seconds), c.stored) << c.seconds;
    // 125 seconds are 2 * 60 + 5, and the seconds are padded to two digits.
    EXPECT_EQ(N(UIQorVehicleListElement::FormatWaiting(BLWString(u"%d min %02d s"), 125)), "2 min 05 s");

    EXPECT_EQ(VehicleBuyPrice(400, 10.0f), 4000);
    // 333 * 0.5 is 166.5 and rounds to 167; the refund below rounds the same way, from 500.5 to
    // 501.
    EXPECT_EQ(VehicleBuyPrice(333, 0.5f), 167);
    EXPECT_EQ(VehicleSellRefund(4000, 0.5f), 2000);
    EXPECT_EQ(VehicleSellRefund(1001, 0.5f), 501);

    // Owning none is shown in opaque red, owning one in opaque white.
    const BLColor none = UIQorVehicleListElement::OwnedCountColor(0);
    const BLColor one = UIQorVehicleListElement::OwnedCountColor(1);
    EXPECT_EQ(none.ToRGBA(), BLColor(uint8_t{255}, uint8_t{0}, uint8_t{0}, uint8_t{255}).ToRGBA());
    EXPECT_EQ(one.ToRGBA(), BLColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{255}).ToRGBA());
}

TEST_F(VehicleListTest, BuyingNeedsTheMoneyAndSellingAVehicleInBase)
{
    struct Case
    {
        int32_t money;
        int32_t budgetAfter;
        int32_t inBaseAfter;
    };
    // The price of 400 costs 4000 to buy, so a budget of exactly 4000 is enough and ends at 0,
    // while 3999 leaves both budget and books untouched.
    for (const Case& c : {Case{4000, 0, 1}, Case{3999, 3999, 0}})
    {
        StartFreeplay(c.money);
        UIQorVehicleList& list = FireList(400);
        list.Buy(0);
        EXPECT_EQ(mMission->GetBudget(), c.budgetAfter) << c.money;
        EXPECT_EQ(list.GetEntry(0)->inBase, c.inBaseAfter) << c.money;
    }

    StartFreeplay(100);
    UIQorVehicleList& list = FireList(400);
    // nothing in base: the sale is refused and nothing is paid
    list.Sell(0);
    EXPECT_EQ(mMission->GetBudget(), 100);
    EXPECT_EQ(list.GetEntry(0)->inBase, 0);
    // Sold on an empty base keeps the count at 0 instead of going negative.
    list.Sold(0);
    EXPECT_EQ(list.GetEntry(0)->inBase, 0);

    list.GetEntry(0)->inBase = 1;
    list.Sell(0);
    // The refund is half the buying price of 4000, so 100 becomes 2100.
    EXPECT_EQ(mMission->GetBudget(), 2100);
    EXPECT_EQ(list.GetEntry(0)->inBase, 0);
}

TEST_F(VehicleListTest, BooksMoveBetweenBaseAndMapAndOnlyAServingHostAnnounces)
{
    QOR::Game* game = QOR::Game::GetInstance();
    UIQorVehicleList& list = FireList(400);
    list.GetEntry(1)->inBase = 2;

    list.Ordered(1);
    EXPECT_EQ(list.GetEntry(1)->inBase, 1);
    EXPECT_EQ(list.GetEntry(1)->onMap, 1);
    list.Returned(1);
    EXPECT_EQ(list.GetEntry(1)->inBase, 2);
    EXPECT_EQ(list.GetEntry(1)->onMap, 0);
    // With nothing on the map the counter stays at 0 instead of dropping below it.
    list.RemoveDestroyed(1);
    EXPECT_EQ(list.GetEntry(1)->onMap, 0);
    // With the game type the fixture starts with, the books change but no event is queued.
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    EXPECT_EQ(list.GetTotalOwned(), 2);

    // From here each book call adds one event to the clients' queue, in call order.
    game->SetGameType(3);
    list.Ordered(1);
    list.Bought(1);
    list.Sold(1);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 3);
    EXPECT_EQ(game->GetEventsToClients().GetAt(0)->GetWireId(), kMPVehicleOrderedEvent);
    EXPECT_EQ(game->GetEventsToClients().GetAt(1)->GetWireId(), kMPVehicleBoughtEvent);
    EXPECT_EQ(game->GetEventsToClients().GetAt(2)->GetWireId(), kMPVehicleSoldEvent);
}

TEST_F(VehicleListTest, AClientOnlyAsksTheHostAndOnlyInARunningMatch)
{
    QOR::Game* game = QOR::Game::GetInstance();
    StartFreeplay(10000);
    struct Case
    {
        int32_t gameType;
        int32_t requests;
    };
    for (const Case& c : {Case{4, 0}, Case{6, 2}, Case{11, 2}})
    {
        game->SetGameType(c.gameType);
        // The queue outlives a round of the loop, so the requests of the previous case are dropped
        // before counting.
        game->GetEventsToServer().Clear();
        UIQorVehicleList& list = FireList(400);
        // One vehicle in base means that an empty base cannot be the reason for a missing sell
        // request.
        list.GetEntry(0)->inBase = 1;
        list.Buy(0);
        list.Sell(0);
        // the host keeps the books: nothing changes here
        EXPECT_EQ(mMission->GetBudget(), 10000) << c.gameType;
        EXPECT_EQ(list.GetEntry(0)->inBase, 1) << c.gameType;
        ASSERT_EQ(game->GetEventsToServer().GetCount(), c.requests) << c.gameType;
        if (c.requests == 2)
        {
            EXPECT_EQ(game->GetEventsToServer().GetAt(0)->GetWireId(), kMPBuyVehicleEvent);
            EXPECT_EQ(game->GetEventsToServer().GetAt(1)->GetWireId(), kMPSellVehicleEvent);
        }
    }
}

TEST_F(VehicleListTest, WaitingSecondsEnabledAndHighlightByName)
{
    UIQorVehicleList& list = FireList(400);
    // The lower-case name still finds LF, and 124.3 is rounded up to 125.
    list.SetWaitingSecondsByName(BLWString(u"lf"), 124.3f);
    EXPECT_EQ(list.GetEntry(1)->waitingSeconds, 125);
    list.SetEnabledByName(BLWString(u"LF"), false);
    EXPECT_TRUE(list.GetEntry(1)->disabled);
    list.SetHighlightByName(BLWString(u"FMB"), 1);
    EXPECT_EQ(list.GetEntry(0)->highlight, 1);
    EXPECT_FALSE(list.IsSelectedUnit(BLWString(u"LF")));
    // An unknown name changes no entry and is not an error.
    list.SetEnabledByName(BLWString(u"unknown"), false);
    EXPECT_FALSE(list.GetEntry(0)->disabled);
}

} // namespace
