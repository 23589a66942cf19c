#pragma once
// The vehicle browsers' lists: one entry per vehicle type of a department
// that may be used in the running game, drawn by UIQorVehicleListElement
// rows with the type's picture, price, the owned count in freeplay and a
// waiting time. The entries are also the freeplay fleet's books: each
// counts the vehicles of its type in the base and those out on the map.
// A serving host mirrors every count change to the clients; a client in a
// running match asks the host to buy or sell.
//
// Every list registers itself while it exists; FindVehicleEntry and
// FindVehicleList search them in the order the browsers were made.
// Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIList.h"

#include <cstdint>
#include <vector>

class UIGeneralButton;
class UIStaticText;
class UIQorVehicleList;
class VehicleUnit;

// The department index of a browser's name: "Fire Dept" 0, "Police" 1,
// "Ambulance" 2, "THW" 3 (case ignored), -1 otherwise.
int32_t VehicleListDepartmentIndex(const BLWString& name);

// Freeplay money rules: the buy price floor(price x factor + 0.5) and the
// refund floor(factor x buy price + 0.5).
int32_t VehicleBuyPrice(int32_t price, float buyFactor);
int32_t VehicleSellRefund(int32_t buyPrice, float sellFactor);
// The stored waiting seconds of a remaining time: floor(ceil(s) + 0.5).
int32_t VehicleWaitingSeconds(float seconds);

struct VehicleEntry
{
    const VehicleUnit* unit = nullptr;
    bool disabled = false;
    // -1: none; else the waiting time left, shown in the row
    int32_t waitingSeconds = -1;
    // non-zero: the row's button blinks
    int32_t highlight = 0;
    int32_t inBase = 0;
    int32_t onMap = 0;
    int32_t index = 0;
    UIQorVehicleList* list = nullptr;

    int32_t GetOwned() const { return inBase + onMap; }
};

class UIQorVehicleList : public UIList
{
public:
    UIQorVehicleList();
    ~UIQorVehicleList() override;
    UIQorVehicleList(const UIQorVehicleList&) = delete;
    UIQorVehicleList& operator=(const UIQorVehicleList&) = delete;

    // UIBase
    const char* GetClassName() const override { return "UIQorVehicleList"; }
    bool SetDefaults() override;
    // UIElement
    void Update() override;
    // UIList
    const char* GetElementClassName(int32_t kind) const override;
    int32_t GetItemCount() const override { return static_cast<int32_t>(mEntries.size()); }

    // Rebuilds the entries of the department, in catalogue order.
    void Fill(const BLWString& department, bool highlight);

    const BLWString& GetDepartment() const { return mDepartment; }
    VehicleEntry* GetEntry(int32_t index);
    const VehicleEntry* GetEntry(int32_t index) const;
    VehicleEntry* FindEntryByPrototype(const BLWString& prototype);
    int32_t GetTotalOwned() const;
    bool HasEntries() const { return !mEntries.empty(); }

    // The books of an entry; a serving host tells the clients.
    void Ordered(int32_t index);
    void Returned(int32_t index);
    void RemoveDestroyed(int32_t index);
    void Bought(int32_t index);
    // Refused without a vehicle in base.
    void Sold(int32_t index);
    // Buying and selling one vehicle: the host pays or refunds, a client in
    // a running match asks the host. Sell needs a vehicle in base.
    void Buy(int32_t index);
    void Sell(int32_t index);

    void SetEnabledByName(const BLWString& unit, bool enabled);
    void SetHighlightByName(const BLWString& unit, int32_t value);
    void SetWaitingSecondsByName(const BLWString& unit, float seconds);
    bool IsSelectedUnit(const BLWString& unit) const;
    // The in-base counts from the freeplay's base table.
    void RefreshFleetCounts();
    void OnVehicleReturned(const BLWString& prototype);
    void OnVehicleLost(const BLWString& prototype);

    // Every list that exists, in the order they were made.
    static const std::vector<UIQorVehicleList*>& GetAll();
    // The entry of the unit's id (any case); null when none lists it.
    VehicleEntry* FindEntryByName(const BLWString& unit);

private:
    void Changed(int32_t index);

    BLWString mDepartment;
    std::vector<VehicleEntry> mEntries;
    double mLastRefresh = 0.0;
};

class UIQorVehicleListElement : public UIListElement
{
public:
    const char* GetClassName() const override { return "UIQorVehicleListElement"; }
    bool OnLoaded() override;
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    // The owned count's colour: white for vehicles, red for none.
    static BLColor OwnedCountColor(int32_t owned);
    // The waiting text: the format with minutes and seconds.
    static BLWString FormatWaiting(const BLWString& format, int32_t seconds);

    UIGeneralButton* GetSelectButton() const { return mBtnSelect; }
    UIStaticText* GetPriceText() const { return mTextPrice; }
    UIStaticText* GetCountText() const { return mTextCount; }
    UIStaticText* GetWaitingText() const { return mTextWaiting; }
    int32_t GetEntryIndex() const { return mEntryIndex; }
    void SetSelectDisabled(bool disabled) { mSelectDisabled = disabled; }
    bool IsSelectDisabled() const { return mSelectDisabled; }

private:
    UIGeneralButton* mBtnSelect = nullptr;
    UIStaticText* mTextPrice = nullptr;
    UIStaticText* mTextCount = nullptr;
    UIStaticText* mTextWaiting = nullptr;
    int32_t mEntryIndex = -1;
    bool mSelectDisabled = false;
};

// The first entry of the prototype over all lists, or null.
VehicleEntry* FindVehicleEntry(const BLWString& prototype);
// The list of the department name (case ignored), or null.
UIQorVehicleList* FindVehicleList(const BLWString& department);
// Vehicles owned over all lists.
int32_t CountOwnedVehicles();
