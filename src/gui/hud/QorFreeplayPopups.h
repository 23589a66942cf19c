#pragma once
// The two small freeplay windows, both centred on the screen: the earning
// pop-up pays the periodic earnings into the budget and tells the player
// how much came in; the buy / sell pop-up asks to confirm buying or selling
// one vehicle of the type shown in the vehicle info dialog.
//
// Layouts "base:gui/Freeplay/Earning.xml" and
// "base:gui/Freeplay/FreeplayBuySell.xml". Both are global objects that
// live as long as the program. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticText;
class UIGeneralButton;

class CQorEarningPopup : public CQorSlidingDialog
{
public:
    // UIBase
    const char* GetClassName() const override { return "CQorEarningPopup"; }
    bool OnEvent(const UIEvent& event) override;
    // UIDialog
    bool Create() override;

    // Pays the earnings up to the maximum budget; the amount earned, 0 when
    // the budget is at its maximum (nothing is shown then). A network
    // client shows the text and leaves the budget to the host.
    int32_t PayEarnings();

    UIStaticText* GetMessage() const { return mMessage; }

private:
    UIElement* mBox = nullptr;
    UIElement* mClose = nullptr;
    UIStaticText* mMessage = nullptr;
};

class CQorBuySellPopup : public CQorSlidingDialog
{
public:
    enum Mode : int32_t
    {
        kNone = -1,
        kBuy = 0,
        kSell = 1,
    };

    // UIBase
    const char* GetClassName() const override { return "CQorBuySellPopup"; }
    bool OnEvent(const UIEvent& event) override;
    // UIDialog
    bool Create() override;

    // For the vehicle type of that name and price.
    void ShowBuy(const BLWString& unitName, int32_t price);
    void ShowSell(const BLWString& unitName, int32_t price);
    void UpdateBudget();

    int32_t GetMode() const { return mMode; }
    UIStaticText* GetText(const char* id) const;

private:
    void ShowMode(Mode mode, const BLWString& unitName, int32_t price);

    UIElement* mBox = nullptr;
    UIGeneralButton* mOk = nullptr;
    UIElement* mClose = nullptr;
    Mode mMode = kNone;
};

CQorEarningPopup& GetQorEarningPopup();
CQorBuySellPopup& GetQorBuySellPopup();
