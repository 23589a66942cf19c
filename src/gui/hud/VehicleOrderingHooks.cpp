#include "gui/hud/VehicleOrderingHooks.h"

#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPVehicleListEvents.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleInfo.h"

namespace vehicleordering
{

namespace
{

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
    if (VehicleInfo* info = VehicleInfo::GetInstance();
        info != nullptr && info->IsAttached() && info->IsOpen())
        info->UpdatePrices();
}

} // namespace

void InstallHooks()
{
    InputHooks& input = GetInputHooks();
    input.openOrderMenu = [](int32_t page)
    {
        if (CQorOrderMenu* menu = CQorOrderMenu::GetInstance())
            menu->OpenDepartment(page);
    };
    input.vehicleInfoHoldsInput = []
    {
        const VehicleInfo* info = VehicleInfo::GetInstance();
        return info != nullptr && info->HasPausedGame();
    };
    VehicleListHooks& lists = GetVehicleListHooks();
    lists.findList = [](const BLWString& name, int32_t& length, int32_t& rotation)
    {
        const UIQorVehicleList* list = FindVehicleList(name);
        if (list == nullptr)
            return false;
        length = list->GetItemCount();
        rotation = 0;
        return true;
    };
    lists.hasVehicleInBase = [](const BLWString& name, int32_t entry)
    {
        UIQorVehicleList* list = FindVehicleList(name);
        const VehicleEntry* found = list != nullptr ? list->GetEntry(entry) : nullptr;
        return found != nullptr && found->inBase > 0;
    };
    lists.run = [](const BLWString& name, int32_t entry, VehicleListOp op, int32_t /*player*/)
    {
        if (UIQorVehicleList* list = FindVehicleList(name))
            RunOnEntry(*list, entry, op);
    };
    SessionHooks& session = GetSessionHooks();
    session.payEarnings = [] { GetQorEarningPopup().PayEarnings(); };
    session.lockBuyMenuUnit = [](const BLWString& unit, bool locked)
    {
        for (UIQorVehicleList* list : UIQorVehicleList::GetAll())
            list->SetEnabledByName(unit, !locked);
    };
    VehicleInfo::BuySellOpener() = [](int32_t mode)
    {
        const VehicleInfoRecord& record = VehicleInfo::GetRecord();
        if (mode == CQorBuySellPopup::kBuy)
            GetQorBuySellPopup().ShowBuy(record.mUnitName, record.mPrice);
        else
            GetQorBuySellPopup().ShowSell(record.mUnitName, record.mPrice);
    };
}

void RemoveHooks()
{
    InputHooks& input = GetInputHooks();
    input.openOrderMenu = nullptr;
    input.vehicleInfoHoldsInput = nullptr;
    GetVehicleListHooks() = VehicleListHooks();
    SessionHooks& session = GetSessionHooks();
    session.payEarnings = nullptr;
    session.lockBuyMenuUnit = nullptr;
    VehicleInfo::BuySellOpener() = nullptr;
}

bool HooksInstalled()
{
    return static_cast<bool>(GetInputHooks().openOrderMenu) && static_cast<bool>(GetVehicleListHooks().run);
}

} // namespace vehicleordering
