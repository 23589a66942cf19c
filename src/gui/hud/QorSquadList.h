#pragma once
// The transport menu's squad list: the vehicle units and then the personnel
// units of the unit catalogue that belong to one department and are listed
// for one campaign mission, each in catalogue order. A row
// (UIQorSquadListElement) shows the unit's browser picture, its price in
// the mission (white while the menu's remaining budget covers it or the
// unit is not available, red otherwise) and for vehicles a picture of the
// crew capacity; a unit that is not available or hidden in the mission
// cannot be picked and shows the not-available tooltip.
//
// The entries hold copies of the units' records and of their settings for
// the mission, so a catalogue reload does not reach into a list already
// filled. The wheel scrolls the list while the pointer is inside it.
// Main thread only.

#include "game/controller/UnitCatalogue.h"
#include "ge_baselib/BLWString.h"
#include "ui/UIList.h"

#include <cstdint>
#include <vector>

class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

struct SquadEntry
{
    bool isVehicle = false;
    // the unit's record: catalogue name, folder (ending with its separator)
    // and department index
    BLWString unitId;
    BLWString folder;
    int32_t department = -1;
    // the unit's settings record for the mission (own or of index 0); the
    // one of the entry's kind is used
    VehicleSettings vehicle;
    PersonnelSettings person;
    bool notAvailable = false;
    int32_t missionIndex = -1;
    BLWString notAvailableTooltip;

    const BLWString& GetName() const { return isVehicle ? vehicle.mId : person.mId; }
    int32_t GetPrice() const { return isVehicle ? vehicle.mPrice : person.mPrice; }
    const BLWString& GetTooltip() const
    {
        return isVehicle ? vehicle.mTexts.mTooltip : person.mTexts.mTooltip;
    }
    bool IsHidden() const { return isVehicle ? vehicle.mHidden : person.mHidden; }
};

// The personnel unit's portrait key for the campaign's level of the unit:
// the settings' prototype of that level, else of level 0 (empty: none).
BLWString SquadPortraitKey(const BLWString& unitId, const PersonnelSettings& settings);

class UIQorSquadList : public UIList
{
public:
    UIQorSquadList() = default;
    UIQorSquadList(const UIQorSquadList&) = delete;
    UIQorSquadList& operator=(const UIQorSquadList&) = delete;

    // UIBase
    const char* GetClassName() const override { return "UIQorSquadList"; }
    bool SetDefaults() override;
    bool OnEvent(const UIEvent& event) override;
    // UIList
    const char* GetElementClassName(int32_t kind) const override;
    int32_t GetItemCount() const override { return static_cast<int32_t>(mEntries.size()); }

    // Rebuilds the entries: the department's vehicle units, then its
    // personnel units, that have settings for the mission and are listed
    // for it. A name that is no department gives an empty list.
    void Fill(const BLWString& department, int32_t missionIndex);
    // The first entry of that settings name (case ignored) becomes (not)
    // available and its row is drawn again.
    void SetAvailableByName(const BLWString& name, bool available);
    bool ContainsName(const BLWString& name) const;

    const SquadEntry* GetEntry(int32_t index) const;
    const BLWString& GetDepartment() const { return mDepartment; }
    int32_t GetMissionIndex() const { return mMissionIndex; }
    void SetNotAvailableText(const BLWString& id) { mNotAvailableText = id; }
    const BLWString& GetNotAvailableText() const { return mNotAvailableText; }

private:
    std::vector<SquadEntry> mEntries;
    BLWString mDepartment;
    int32_t mMissionIndex = -1;
    BLWString mNotAvailableText;
};

class UIQorSquadListElement : public UIListElement
{
public:
    static constexpr const char16_t* kSlotsPicture = u"base:/Gui/VehicleBrowser/slots_%02d.dds";

    const char* GetClassName() const override { return "UIQorSquadListElement"; }
    bool OnLoaded() override;
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    UIGeneralButton* GetSelectButton() const { return mBtnSelect; }
    UIStaticText* GetPriceText() const { return mTextPrice; }
    UIStaticBitmap* GetSlotsPicture() const { return mImgSlots; }
    int32_t GetEntryIndex() const { return mEntryIndex; }

private:
    UIGeneralButton* mBtnSelect = nullptr;
    UIStaticText* mTextPrice = nullptr;
    UIStaticBitmap* mImgSlots = nullptr;
    int32_t mEntryIndex = -1;
};
