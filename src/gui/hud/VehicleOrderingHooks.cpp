/*
 * Plugs the ordering dialogs and vehicle lists into callback tables owned by the input, session,
 * order stack, object, mission and navigator code. InstallHooks fills the tables with lambdas that
 * look up their dialog or list at the moment of the call, so a dialog may come and go while the
 * hooks stay in place. Two hooks, the object release and the money refresh, already had users; the
 * previous function is kept in a global, called first, and put back by RemoveHooks. The fleet
 * counts live in the list entries as a base part and a map part, and the hooks read or change them
 * through the entry or its list. The query functions at the end test groups of hooks for being
 * filled.
 */
#include "gui/hud/VehicleOrderingHooks.h"

#include "gui/front/QORInterface.h"

#include "game/actions/ActionHudHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/OrderStackHudHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPVehicleListEvents.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/ObjectHooks.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"

#include <algorithm>
#include <utility>

namespace vehicleordering
{

namespace
{

// Carries out one operation of the vehicle list events on a list row. The row number goes to the
// list as it came; the hook that calls this has checked just that the list exists.
void RunOnEntry(UIQorVehicleList& list, int32_t entry, VehicleListOp op)
{
    switch (op)
    {
    case VehicleListOp::kBuy:
        list.Buy(entry);
        break;
    case VehicleListOp::kSell:
        list.Sell(entry);
        break;
    case VehicleListOp::kOrdered:
        list.Ordered(entry);
        break;
    case VehicleListOp::kReturned:
        list.Returned(entry);
        break;
    case VehicleListOp::kRemoveDestroyed:
        list.RemoveDestroyed(entry);
        break;
    case VehicleListOp::kBought:
        list.Bought(entry);
        break;
    case VehicleListOp::kSold:
        list.Sold(entry);
        break;
    }
    // Whichever operation ran, the vehicle info dialog gets its prices updated, but not while it
    // is detached or closed.
    if (VehicleInfo* info = VehicleInfo::GetInstance();
        info != nullptr && info->IsAttached() && info->IsOpen())
        info->UpdatePrices();
}

// What the info bar and the mission installed before the lists joined in.
std::function<void(EGenericObject*)> g_releaseBefore;
// Both saved functions may be empty, so the chained lambdas test them before the call.
std::function<void(int32_t)> g_refreshMoneyBefore;

// The prototype file name in wide form is the key by which vehicles in the scene are matched to
// list entries.
BLWString PrototypeOf(const EGenericObject& object)
{
    return object.GetPrototypeFileA().ToWide();
}

// Vehicles of the prototype out on the map: in the scene and no wreck.
int32_t VehiclesOutOf(const BLWString& prototype)
{
    const EScene* scene = EScene::GetInstance();
    // An empty name returns early, as it would otherwise match any vehicle whose own prototype
    // name is empty.
    if (scene == nullptr || prototype.IsEmpty())
        return 0;
    int32_t count = 0;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        // The actor map mixes kinds; the cast gives null for anything that is not a vehicle, and
        // for an empty node too.
        const auto* vehicle = dynamic_cast<const EVehicle*>(node->mValue);
        if (vehicle != nullptr && vehicle->mDestroyed == 0 && PrototypeOf(*vehicle).EqualsNoCase(prototype))
            ++count;
    }
    return count;
}

// Runs the callback at once on each list, which is why callers may capture local names by
// reference.
void ForEachList(const std::function<void(UIQorVehicleList&)>& run)
{
    for (UIQorVehicleList* list : UIQorVehicleList::GetAll())
        run(*list);
}

} // namespace

// The browsers are refilled first, so the fleet counts and the layout of the info dialog are then
// applied to lists that already have their new content.
void SetUnitListMode(int32_t mode)
{
    // a new mission's lists may highlight its new vehicle types; the
    // freeplay's count the fleet in its base
    for (VehicleBrowser* browser : VehicleBrowser::GetAll())
        browser->Refill(mode == 1);
    const QOR::Game* game = QOR::Game::GetInstance();
    // With no game present this counts as not freeplay, and the info dialog leaves its freeplay
    // layout.
    const bool freeplay = game != nullptr && game->IsFreeplay();
    if (freeplay)
        ForEachList([](UIQorVehicleList& list) { list.RefreshFleetCounts(); });
    if (VehicleInfo* info = VehicleInfo::GetInstance())
    {
        if (freeplay)
            info->EnterFreeplayLayout();
        else
            info->LeaveFreeplayLayout();
    }
}

// A result of 0 means either that none are owned or that no list holds the type; RestoreOwnedCount
// tells the two apart by its return value.
int32_t GetOwnedCount(const BLWString& prototype)
{
    const VehicleEntry* entry = FindVehicleEntry(prototype);
    return entry != nullptr ? entry->GetOwned() : 0;
}

// Splits a saved total between map and base. With 5 owned and 2 in the scene the entry gets onMap
// 2 and inBase 3. The scene's vehicles must be in place before this runs, or those out on the map
// are counted as standing in the base.
bool RestoreOwnedCount(const BLWString& prototype, int32_t owned)
{
    VehicleEntry* entry = FindVehicleEntry(prototype);
    if (entry == nullptr)
        return false;
    owned = std::max(owned, 0);
    // The cap keeps inBase from going negative: with 1 owned but 3 in the scene, onMap becomes 1
    // and inBase 0.
    entry->onMap = std::min(VehiclesOutOf(prototype), owned);
    entry->inBase = owned - entry->onMap;
    // The row is redrawn last, after both counts are set.
    entry->list->RefreshItem(entry->index);
    return true;
}

// Fills all the tables in one go. A repeated call first takes the old set out, so the functions
// saved for chaining are again those from before the first install.
void InstallHooks()
{
    // a second install would chain the lists' shares onto themselves
    if (HooksInstalled())
        RemoveHooks();
    InputHooks& input = GetInputHooks();
    input.openOrderMenu = [](int32_t page)
    {
        if (CQorOrderMenu* menu = CQorOrderMenu::GetInstance())
            menu->OpenDepartment(page);
    };
    // Without a dialog the answer is false, so input is not held back.
    input.vehicleInfoHoldsInput = []
    {
        const VehicleInfo* info = VehicleInfo::GetInstance();
        return info != nullptr && info->HasPausedGame();
    };
    VehicleListHooks& lists = GetVehicleListHooks();
    // On an unknown name length and rotation stay untouched; the caller must look at the result
    // before using them. A list found here reports rotation 0.
    lists.findList = [](const BLWString& name, int32_t& length, int32_t& rotation)
    {
        const UIQorVehicleList* list = FindVehicleList(name);
        if (list == nullptr)
            return false;
        length = list->GetItemCount();
        rotation = 0;
        return true;
    };
    // A missing list and a missing row both answer false, the same as an empty base.
    lists.hasVehicleInBase = [](const BLWString& name, int32_t entry)
    {
        UIQorVehicleList* list = FindVehicleList(name);
        const VehicleEntry* found = list != nullptr ? list->GetEntry(entry) : nullptr;
        return found != nullptr && found->inBase > 0;
    };
    // An operation on an unknown list is dropped silently, and the player number plays no part.
    lists.run = [](const BLWString& name, int32_t entry, VehicleListOp op, int32_t /*player*/)
    {
        if (UIQorVehicleList* list = FindVehicleList(name))
            RunOnEntry(*list, entry, op);
    };
    SessionHooks& session = GetSessionHooks();
    session.payEarnings = [] { GetQorEarningPopup().PayEarnings(); };
    // The hook speaks of locking and the list of enabling, hence the negation. Every list is
    // asked, since the unit's name does not tell which one holds it.
    session.lockBuyMenuUnit = [](const BLWString& unit, bool locked)
    {
        for (UIQorVehicleList* list : UIQorVehicleList::GetAll())
            list->SetEnabledByName(unit, !locked);
    };
    session.setUnitListMode = SetUnitListMode;
    // These two form the round trip of a save: the total is read as one number, and the split into
    // base and map is worked out afresh on restoring.
    session.getBuyMenuPurchaseCount = GetOwnedCount;
    session.setBuyMenuPurchaseCount = RestoreOwnedCount;
    GetGameHooks().refreshUnitLists = []
    { ForEachList([](UIQorVehicleList& list) { list.UpdateSlider(1); }); };
    // This hook works one way: it disables the unit and has no path to enable it again, unlike the
    // session and order stack locks.
    GetSaveGameHooks().lockVehicleUnit = [](const char* unit)
    {
        const BLWString name{BLString(unit)};
        ForEachList([&name](UIQorVehicleList& list) { list.SetEnabledByName(name, false); });
    };

    OrderStackHudHooks& orders = GetOrderStackHudHooks();
    orders.setUnitLocked = [](const char16_t* unit, bool locked)
    {
        const BLWString name(unit);
        ForEachList([&](UIQorVehicleList& list) { list.SetEnabledByName(name, !locked); });
    };
    orders.setUnitCountdown = [](const char16_t* unit, float seconds)
    {
        const BLWString name(unit);
        ForEachList([&](UIQorVehicleList& list) { list.SetWaitingSecondsByName(name, seconds); });
    };
    orders.inGamePage = [] { return QORInterface::GetIngameDialog(QorIngame::kPage) != nullptr; };
    orders.incomingUnit = [](int32_t category, int32_t vehicleType, int32_t crew, float travelTime)
    {
        if (CQorNavigator* navigator = CQorNavigator::GetInstance())
            navigator->AddIncomingIcon(category, vehicleType, crew, travelTime);
    };
    // The stock is the base part alone. Of 5 owned with 2 out on the map, the order stack sees 3.
    orders.stock = [](const BLWString& prototype)
    {
        const VehicleEntry* entry = FindVehicleEntry(prototype);
        return entry != nullptr ? entry->inBase : 0;
    };
    orders.takeFromStock = [](const BLWString& prototype)
    {
        // Goes through the entry's own list and index, to the same Ordered call that the kOrdered
        // operation uses, instead of changing the count here.
        if (VehicleEntry* entry = FindVehicleEntry(prototype))
            entry->list->Ordered(entry->index);
    };

    // a vehicle that comes home or is lost changes the freeplay's fleet
    GetActionHudHooks().vehicleReturned = [](EVehicle* vehicle)
    {
        // The vehicle is dereferenced at once, so the caller must pass a live one.
        const BLWString prototype = PrototypeOf(*vehicle);
        ForEachList([&](UIQorVehicleList& list) { list.OnVehicleReturned(prototype); });
    };
    ObjectHooks& objects = GetObjectHooks();
    // The old function has to be saved before the next assignment overwrites it.
    g_releaseBefore = objects.releaseObject;
    objects.releaseObject = [](EGenericObject* object)
    {
        // The earlier user runs first, and the prototype is read from the object afterwards; a
        // function chained here must therefore leave the object alive.
        if (g_releaseBefore)
            g_releaseBefore(object);
        // Releases of other object kinds stop here, so that just vehicles reduce the fleet.
        if (object == nullptr || dynamic_cast<EVehicle*>(object) == nullptr)
            return;
        const BLWString prototype = PrototypeOf(*object);
        ForEachList([&](UIQorVehicleList& list) { list.OnVehicleLost(prototype); });
    };

    // the navigator's turn state and department forwarders
    NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    neighbours.closeVehicleBrowsers = []
    {
        for (VehicleBrowser* browser : VehicleBrowser::GetAll())
            if (browser->IsAttached() && browser->IsOpen())
                browser->SlideOut();
    };
    neighbours.refreshVehicleInfoOrderButton = []
    {
        // Unlike the browsers above, the dialog needs to be attached but not open for its button
        // to be updated.
        if (VehicleInfo* info = VehicleInfo::GetInstance(); info != nullptr && info->IsAttached())
            info->UpdateOrderButton();
    };
    neighbours.openDepartment = [](int32_t department)
    {
        if (CQorOrderMenu* menu = CQorOrderMenu::GetInstance())
            menu->OpenDepartment(department);
    };

    // the dialogs that show money follow every change of the mission's
    MoneyDisplays& money = GetMoneyDisplays();
    money.vehicleInfoOpen = []
    {
        const VehicleInfo* info = VehicleInfo::GetInstance();
        return info != nullptr && info->IsAttached() && info->IsOpen();
    };
    money.refreshVehicleInfo = []
    {
        if (VehicleInfo* info = VehicleInfo::GetInstance())
            info->RefreshCrewAndEquipment();
    };
    money.buySellOpen = [] { return GetQorBuySellPopup().IsAttached() && GetQorBuySellPopup().IsOpen(); };
    money.refreshBuySell = [] { GetQorBuySellPopup().UpdateBudget(); };
    MissionHooks& mission = GetMissionHooks();
    // Chained like the object release: the earlier display gets the new budget first, then the
    // dialogs refresh themselves.
    g_refreshMoneyBefore = mission.refreshMoney;
    mission.refreshMoney = [](int32_t budget)
    {
        if (g_refreshMoneyBefore)
            g_refreshMoneyBefore(budget);
        RefreshMoneyDisplays();
    };

    // Any mode other than kBuy opens the selling side. Name and price are read from the info
    // dialog's current record when the pop-up opens, not when the hook is installed.
    VehicleInfo::BuySellOpener() = [](int32_t mode)
    {
        const VehicleInfoRecord& record = VehicleInfo::GetRecord();
        if (mode == CQorBuySellPopup::kBuy)
            GetQorBuySellPopup().ShowBuy(record.mUnitName, record.mPrice);
        else
            GetQorBuySellPopup().ShowSell(record.mUnitName, record.mPrice);
    };
}

// Tables filled entirely by InstallHooks are replaced with fresh ones; in the others just the
// fields set there are cleared, which leaves hooks of other users in the same table alone.
void RemoveHooks()
{
    InputHooks& input = GetInputHooks();
    input.openOrderMenu = nullptr;
    input.vehicleInfoHoldsInput = nullptr;
    GetVehicleListHooks() = VehicleListHooks();
    SessionHooks& session = GetSessionHooks();
    session.payEarnings = nullptr;
    session.lockBuyMenuUnit = nullptr;
    session.setUnitListMode = nullptr;
    session.getBuyMenuPurchaseCount = nullptr;
    session.setBuyMenuPurchaseCount = nullptr;
    GetGameHooks().refreshUnitLists = nullptr;
    GetSaveGameHooks().lockVehicleUnit = nullptr;
    GetOrderStackHudHooks() = OrderStackHudHooks();
    GetActionHudHooks().vehicleReturned = nullptr;
    // The exchange hands back the earlier function and empties the global in one step. The globals
    // are empty when nothing was installed, and the call would then clear these two hooks;
    // InstallHooks tests HooksInstalled before it calls RemoveHooks.
    GetObjectHooks().releaseObject = std::exchange(g_releaseBefore, nullptr);
    GetMissionHooks().refreshMoney = std::exchange(g_refreshMoneyBefore, nullptr);
    GetMoneyDisplays() = MoneyDisplays();
    NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    neighbours.closeVehicleBrowsers = nullptr;
    neighbours.refreshVehicleInfoOrderButton = nullptr;
    neighbours.openDepartment = nullptr;
    VehicleInfo::BuySellOpener() = nullptr;
}

// Two hooks stand for the whole set, which works because InstallHooks and RemoveHooks set and
// clear them all together.
bool HooksInstalled()
{
    return static_cast<bool>(GetInputHooks().openOrderMenu) && static_cast<bool>(GetVehicleListHooks().run);
}

// Covers list mode, fleet counts, refreshes, the save game lock and returning vehicles; the
// earnings and buy menu lock hooks are not part of the test.
bool ListHooksInstalled()
{
    const SessionHooks& session = GetSessionHooks();
    return static_cast<bool>(session.setUnitListMode) && static_cast<bool>(session.getBuyMenuPurchaseCount) &&
           static_cast<bool>(session.setBuyMenuPurchaseCount) &&
           static_cast<bool>(GetGameHooks().refreshUnitLists) &&
           static_cast<bool>(GetSaveGameHooks().lockVehicleUnit) &&
           static_cast<bool>(GetActionHudHooks().vehicleReturned);
}

bool OrderStackHooksInstalled()
{
    const OrderStackHudHooks& orders = GetOrderStackHudHooks();
    return static_cast<bool>(orders.setUnitLocked) && static_cast<bool>(orders.setUnitCountdown) &&
           static_cast<bool>(orders.stock) && static_cast<bool>(orders.takeFromStock) &&
           static_cast<bool>(orders.inGamePage) && static_cast<bool>(orders.incomingUnit);
}

bool NeighboursInstalled()
{
    const NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    return static_cast<bool>(neighbours.closeVehicleBrowsers) &&
           static_cast<bool>(neighbours.refreshVehicleInfoOrderButton) &&
           static_cast<bool>(neighbours.openDepartment);
}

// Tests the two refresh functions and leaves out the two that report whether a dialog is open.
bool MoneyDisplaysInstalled()
{
    return static_cast<bool>(GetMoneyDisplays().refreshVehicleInfo) &&
           static_cast<bool>(GetMoneyDisplays().refreshBuySell);
}

} // namespace vehicleordering
