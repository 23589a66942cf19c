#pragma once
// The vehicle info dialog: the crew seats and types, the equipment, the
// number of vehicles to order and the totals of one vehicle type; in
// freeplay also its buy and sell prices, the parking and the owned count.
// The player adds and removes crew members and places the order, which
// goes to the order stack. In a campaign mission without network the open
// dialog pauses the game (below difficulty 2).
//
// The shown type's data is copied into one VehicleInfoRecord when a row is
// chosen. Layout "base:gui/VehicleBrowser/VehicleInfo.xml". One instance at
// a time, reached through GetInstance. Main thread only.

#include "game/commands/interface/InterfaceHooks.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class UIGeneralButton;
class UIStaticText;
class VehicleUnit;
struct VehicleEntry;

struct VehicleCrewType
{
    BLWString mUnitName;
    BLWString mTooltip;
    BLWString mPrototype;
    BLWString mAlternativePrototype;
    int32_t mSpace = 0;
    int32_t mPrice = 0;
    // 0: the price
    int32_t mFreeplayPrice = 0;
    int32_t mIndex = -1;
    int32_t mDefaultCount = 0;
};

struct VehicleEquipmentType
{
    BLWString mUnitName;
    BLWString mIcon;
    BLWString mTooltip;
    int32_t mIndex = -1;
};

struct VehicleInfoRecord
{
    static constexpr int32_t kMaxTypes = 6;

    std::array<VehicleCrewType, kMaxTypes> mCrew{};
    int32_t mCrewCapacity = 0;
    int32_t mLoadSpace = 0;
    int32_t mPrice = 0;
    int32_t mEquipmentCount = 0;
    int32_t mSpeed = 0;
    bool mOrderable = false;
    bool mSendModeBit0 = false;
    BLWString mUnitName;
    BLWString mPurpose;
    BLWString mIcon;
    BLWString mUnitPath;
    BLWString mPrototype;
    std::array<VehicleEquipmentType, kMaxTypes> mEquipment{};

    // From the unit's settings for the running game; false without them.
    bool Fill(const VehicleUnit& unit);
};

class VehicleInfo : public CQorSlidingDialog
{
public:
    static constexpr float kSlideTime = 0.15f;
    static constexpr float kClosedX = -581.0f;
    static constexpr int32_t kPotentialCrewButtons = 4;
    static constexpr int32_t kActiveCrewButtons = 6;
    static constexpr int32_t kEquipmentButtons = 6;

    VehicleInfo();
    ~VehicleInfo() override;
    VehicleInfo(const VehicleInfo&) = delete;
    VehicleInfo& operator=(const VehicleInfo&) = delete;

    static VehicleInfo* GetInstance();
    static VehicleInfoRecord& GetRecord();
    // The pause rule of Show: below difficulty 2, a game running that is
    // no freeplay and no network game, no cut-scene, game speed above 0.
    static bool ShouldPause();
    // The freeplay crew price growth: floor((1 + growth / 100)^n x base +
    // 0.5).
    static int32_t GrownCrewPrice(int32_t base, float growthPercent, int32_t count);

    // UIBase
    const char* GetClassName() const override { return "VehicleInfo"; }
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    void Show() override;
    void Hide() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: the end of sliding out hides the dialog
    void SlideOut() override;

    void ShowVehicleUnit(const VehicleUnit* unit);
    virtual void Open();
    void RefreshCrewAndEquipment();
    void UpdatePrices();
    bool AddCrew(int32_t type);
    void RemoveCrew(int32_t position);
    bool AddCrewByName(const BLWString& unit);
    bool RemoveCrewByName(const BLWString& unit);
    int32_t GetActiveCrewCount() const { return mActiveCount; }
    bool HasCrewType(const BLWString& unit) const;
    // The crew type index of the active seat, -1 for an empty one.
    int32_t GetSeatType(int32_t position) const;
    int32_t CrewPrice(int32_t type) const;
    void PlaceOrder(bool fromButton);
    void BuyOne();
    void SellOne();
    void EnterFreeplayLayout();
    void LeaveFreeplayLayout() { mFreeplayLayout = false; }
    bool IsFreeplayLayout() const { return mFreeplayLayout; }
    bool HasPausedGame() const;
    bool HasPlacedOrder() const { return mOrderPlaced; }
    // The panel as the scripts see it: its crew entries by unit name, the
    // selection, the slots and the two buttons they set.
    HudVehicleList& GetScriptView() { return mScriptView; }
    void ExpectClick(int32_t activePosition);
    void ExpectClickFirstActive() { ExpectClick(0); }
    void ClearExpectedClick() { mExpectedClick = nullptr; }

    int32_t GetCount() const { return mCount; }
    int32_t GetRemainingBudget() const { return mRemainingBudget; }
    int32_t GetCrewPriceSum() const { return mCrewPriceSum; }
    int32_t GetUsedSpace() const { return mUsedSpace; }
    UIGeneralButton* GetActiveCrewButton(int32_t i) const { return mActive[static_cast<size_t>(i)]; }
    UIGeneralButton* GetPotentialCrewButton(int32_t i) const { return mPotential[static_cast<size_t>(i)]; }
    UIGeneralButton* GetOrderButton() const { return mBtnTargetOk; }
    UIGeneralButton* GetCountUpButton() const { return mBtnCountUp; }
    UIGeneralButton* GetCountDownButton() const { return mBtnCountDown; }
    UIGeneralButton* GetBuyButton() const { return mBtnFreeplayBuy; }
    UIGeneralButton* GetSellButton() const { return mBtnFreeplaySell; }
    UIStaticText* GetParkingText() const { return mTextParking; }
    UIStaticText* GetTotalPriceText() const { return mTextTotalPrice; }

    // Where the buy and sell buttons lead (the freeplay pop-up); mode 0
    // buys, 1 sells.
    static std::function<void(int32_t mode)>& BuySellOpener();

    // The order button's enabled state by its rule.
    void UpdateOrderButton();
    // The opening waits for the fully open base window to close.
    bool IsOpenPending() const { return mOpenPending; }

private:
    VehicleEntry* Entry() const;
    // The help window on the vehicle type or the add-info box's crew type.
    void ShowHelpFor(bool vehicle);
    void UpdateBuyButton();
    void ResetCrew();
    void ShowCrewInfo(int32_t type);
    void SetCrewPictures(UIGeneralButton* button, const VehicleCrewType& type);
    void ClearSeat(UIGeneralButton* button, bool blocked);
    int32_t CountInScene(const VehicleCrewType& type) const;

    UIStaticText* mBudget = nullptr;
    UIStaticText* mTextRemainingBudget = nullptr;
    UIStaticText* mTextVehicleCounter = nullptr;
    UIStaticText* mTextTotalPrice = nullptr;
    UIGeneralButton* mBtnHelpVehicle = nullptr;
    UIGeneralButton* mBtnHelpEquip = nullptr;
    UIGeneralButton* mBtnTargetOk = nullptr;
    UIStaticText* mTextPrice = nullptr;
    UIStaticText* mVehicleName = nullptr;
    UIGeneralButton* mBtnCountUp = nullptr;
    UIGeneralButton* mBtnCountDown = nullptr;
    UIStaticText* mTextCount = nullptr;
    std::array<UIGeneralButton*, kPotentialCrewButtons> mPotential{};
    std::array<UIGeneralButton*, kActiveCrewButtons> mActive{};
    std::array<UIGeneralButton*, kEquipmentButtons> mEquipment{};
    UIElement* mPersonnelPic = nullptr;
    UIElement* mVehiclePic = nullptr;
    UIStaticText* mTextAddInfoPrice = nullptr;
    UIStaticText* mTextAddInfoCounter = nullptr;
    UIStaticText* mTextAddInfoName = nullptr;
    UIElement* mBoxAddInfoName = nullptr;
    UIElement* mBoxFreeplay = nullptr;
    UIGeneralButton* mBtnFreeplayBuy = nullptr;
    UIGeneralButton* mBtnFreeplaySell = nullptr;
    UIStaticText* mTextParking = nullptr;

    // the crew type index of each active seat (-1 empty)
    std::array<int32_t, kActiveCrewButtons> mSeatType{};
    int32_t mTotalPrice = 0;
    int32_t mCrewPriceSum = 0;
    int32_t mRemainingBudget = 0;
    int32_t mCount = 1;
    int32_t mActiveCount = 0;
    int32_t mUsedSpace = 0;
    bool mCrewInfoShown = false;
    int32_t mAddInfoType = -1;
    bool mPausedByMe = false;
    bool mOpenPending = false;
    bool mFreeplayLayout = false;
    bool mOrderPlaced = false;
    HudVehicleList mScriptView;
    bool mSlidingOut = false;
    bool mOpening = false;
    UIElement* mExpectedClick = nullptr;
    // btnHelpEquip once it left the dialog
    std::unique_ptr<UIElement> mDetachedHelpEquip;
};
