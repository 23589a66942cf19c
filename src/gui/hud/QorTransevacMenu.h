#pragma once
// The transport and evacuation menu: before a campaign mission marked for
// transport aid the player puts together the squad that is brought in, up
// to 8 vehicles and 12 crew persons chosen per department from the squad
// list and paid from the mission's transport budget. The menu starts
// pre-filled from the transport-aid table ("mod:Specs/transaid.xml"); a
// click on a chosen unit's slot takes it out again with its price back.
// "btnSend" starts the mission, or, for a special mission that runs
// already, lets the transport helicopter bring the squad in.
//
// Layout "base:gui/TransEvacMenu/TransEvacMenu.xml": "transevac_menu" (the
// slots "crew0".."crew11" and "vehicle0".."vehicle7"), "btnSend",
// "currentBudget", "remainingBudget" (a blinking text), "info",
// "listSquads" (UIQorSquadList), the department toggles "group0".."group3"
// and "background"; the defines "defButtonImgSlot" and
// "defButtonImgSlotVehicle" name the empty slots' pictures.
//
// One instance at a time, reached through GetInstance; the game reaches
// it through the hooks that InstallHooks sets (they answer as without a
// menu while there is none). Main thread only.

#include "game/controller/UnitCatalogue.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorSquadList.h"
#include "gui/hud/VoiceRules.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class UIGeneralButton;
class UIQorBlinkText;
class UIStaticBitmap;
class UIStaticText;
class UIToggleButton;

// One unit of a mission's transport aid: its catalogue name and how many
// are pre-chosen (-1: listed, but not available in the mission).
struct TransAidEntry
{
    bool isVehicle = false;
    BLWString unit;
    int32_t count = 0;
};

// Mission index to its entries: the vehicles, then the persons, each in
// file order.
using TransAidTable = std::map<int32_t, std::vector<TransAidEntry>>;

// Reads a transport-aid file: the root's "mission" children ("id"), each
// with "vehicle" and "person" children ("id", "count"); the first
// "mission" of an index wins. A missing or unreadable file gives an empty
// table.
TransAidTable ReadTransAidTable(const char* path);

class CQorTransevacMenu : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/TransEvacMenu/TransEvacMenu.xml";
    static constexpr const char* kTransAidFile = "mod:Specs/transaid.xml";
    static constexpr int32_t kVehicleSlots = 8;
    static constexpr int32_t kCrewSlots = 12;
    static constexpr int32_t kDepartmentCount = 4;
    static constexpr float kBudgetBlinkTime = 5.0f;
    static constexpr int32_t kDefaultBudget = 10000;

    // The department buttons "group0".."group3" in order.
    static const char16_t* DepartmentName(int32_t group);

    CQorTransevacMenu();
    ~CQorTransevacMenu() override;
    CQorTransevacMenu(const CQorTransevacMenu&) = delete;
    CQorTransevacMenu& operator=(const CQorTransevacMenu&) = delete;

    static CQorTransevacMenu* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorTransevacMenu"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;
    // UIElement: the empty menu (slots, counts, budgets, mission index, the
    // manager's lock to blinking buttons released, a black background).
    void Show() override;

    // Shows the menu over the mission's loading picture.
    void ShowWithBackground(int32_t missionIndex);
    // Takes the mission's budget and transport aid (when the campaign has
    // the mission), then enables the departments that have units and
    // selects the first of them.
    void SetMission(int32_t missionIndex);
    void SelectDepartment(const BLWString& name);
    // False without a unit or settings for the mission, when the slots are
    // full, or when the budget does not cover the price (the remaining
    // budget then blinks).
    bool AddVehicle(const VehicleUnit* unit);
    bool AddCrew(const PersonnelUnit* unit);
    // Takes the chosen unit of the slot out; its price comes back.
    void RemoveVehicleAt(int32_t slot);
    void RemoveCrewAt(int32_t slot);

    // The voice control's operations; only while the menu is open.
    bool AddVehicleByName(const BLWString& name);
    bool AddCrewByName(const BLWString& name);
    bool RemoveVehicleByName(const BLWString& name);
    bool RemoveCrewByName(const BLWString& name);
    bool ContainsName(const BLWString& name) const;
    // Sends the squad (as "btnSend") and hides the menu.
    void Send();

    // The order the transport helicopter reads.
    const SquadEntry* GetCrewRecord(int32_t index) const;
    const SquadEntry* GetVehicleRecord(int32_t index) const;
    void ResetCounts();

    // Reads the transport-aid table again (a modification switch).
    void LoadTransAid(const char* path = kTransAidFile);
    const TransAidTable& GetTransAid() const { return mTransAid; }

    bool IsShown() const { return IsAttached() && !IsSleeping(); }
    int32_t GetCrewCount() const { return mCrewCount; }
    int32_t GetVehicleCount() const { return mVehicleCount; }
    int32_t GetInitialBudget() const { return mInitialBudget; }
    int32_t GetRemainingBudget() const { return mRemainingBudget; }
    int32_t GetMissionIndex() const { return mMissionIndex; }
    const BLWString& GetSelectedDepartment() const { return mSelectedDepartment; }
    UIQorSquadList* GetSquadList() const { return mSquadList; }
    UIGeneralButton* GetVehicleSlot(int32_t slot) const;
    UIGeneralButton* GetCrewSlot(int32_t slot) const;
    UIToggleButton* GetDepartmentButton(int32_t group) const;
    UIGeneralButton* GetSendButton() const { return mSend; }
    UIQorBlinkText* GetRemainingBudgetText() const { return mRemainingText; }
    UIStaticText* GetCurrentBudgetText() const { return mCurrentText; }
    UIStaticBitmap* GetBackground() const { return mBackground; }
    const BLWString& GetEmptyCrewImage() const { return mEmptyCrewImage; }
    const BLWString& GetEmptyVehicleImage() const { return mEmptyVehicleImage; }

    // The game's hooks: the transport helicopter's order, the input's
    // question whether the menu shows, and the table's reload.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    void ShowBudget(UIStaticText* text, int32_t value);
    void SetVehicleSlotLook(int32_t slot);
    void SetCrewSlotLook(int32_t slot);
    void SetEmptyLook(UIGeneralButton* slot, const BLWString& image);
    // The squad list for the selected department again, then the units the
    // transport aid marks unavailable.
    void Refill();
    void RefreshAvailability();
    bool RefuseForBudget(int32_t price);
    void Chosen();

    UIElement* mSlots = nullptr;
    UIGeneralButton* mSend = nullptr;
    UIStaticText* mCurrentText = nullptr;
    UIQorBlinkText* mRemainingText = nullptr;
    UIElement* mInfo = nullptr;
    UIQorSquadList* mSquadList = nullptr;
    std::array<UIToggleButton*, kDepartmentCount> mGroups{};
    std::array<UIGeneralButton*, kCrewSlots> mCrewSlots{};
    std::array<UIGeneralButton*, kVehicleSlots> mVehicleSlots{};
    BLWString mSelectedDepartment;
    UIStaticBitmap* mBackground = nullptr;
    std::array<SquadEntry, kCrewSlots> mCrew;
    std::array<SquadEntry, kVehicleSlots> mVehicles;
    int32_t mCrewCount = 0;
    int32_t mVehicleCount = 0;
    int32_t mInitialBudget = 0;
    int32_t mRemainingBudget = 0;
    BLWString mEmptyCrewImage;
    BLWString mEmptyVehicleImage;
    int32_t mMissionIndex = -1;
    TransAidTable mTransAid;
};

// The voice control's view of the HUD with the transport menu of the
// moment answering its sentences (closed while there is none or it is
// hidden); the other dialogs answer as the base class does.
class TransevacVoiceHud : public VoiceHud
{
public:
    bool IsTransportMenuOpen() override;
    void SetTransportTab(const char* service) override;
    bool TransportPick(const char* name) override;
    bool TransportAddVehicle(const char* name) override;
    bool TransportRemoveVehicle(const char* name) override;
    bool TransportAddCrew(const char* name) override;
    bool TransportRemoveCrew(const char* name) override;
    void TransportSend() override;
};
