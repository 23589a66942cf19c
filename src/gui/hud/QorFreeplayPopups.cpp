/*
 * Runs two freeplay pop-ups: one pays the earnings into the mission's budget and reports the sum,
 * the other asks the player to confirm buying or selling a vehicle. Both are static objects handed
 * out by reference and come and go through Appear and Disappear. For a deal, ShowMode stores the
 * mode and fills the texts, and the OK button turns that mode into a call on VehicleInfo, which
 * carries it out. Either button of that pop-up sets the mode back to kNone.
 */
#include "gui/hud/QorFreeplayPopups.h"

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleInfo.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace
{

constexpr const char* kEarningLayout = "base:gui/Freeplay/Earning.xml";
constexpr const char* kBuySellLayout = "base:gui/Freeplay/FreeplayBuySell.xml";

// The pop-ups open and close where they stand: the game GUI attaches them
// hidden, so their slide alone would never bring them on screen (nor take
// them off it again).
void Appear(CQorSlidingDialog& popup)
{
    popup.Show();
    popup.BringToFront();
    popup.SlideIn(0.0f);
}

void Disappear(CQorSlidingDialog& popup)
{
    popup.SlideOut();
    popup.Hide();
}

UIElement* Find(UIElement* root, const char* id)
{
    // Accepts a null root and returns null for an unknown id, so callers only have to check the
    // result.
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

// Centres the element on the screen.
void Centre(UIElement* element)
{
    if (element == nullptr)
        return;
    // Takes the element's own size, so the layout has to be loaded before it can be centred.
    const UIRenderState& own = element->GetOwnState();
    float x = 0.0f;
    float y = 0.0f;
    CQorSlidingDialog::GetCenteredPosition(own.GetWidth(), own.GetHeight(), x, y);
    element->SetPosX(x, false, true);
    element->SetPosY(y, false, true);
}

BLWString Localized(const char16_t* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

void SetTextId(UIStaticText* text, const BLWString& id)
{
    if (text != nullptr)
        text->SetTextId(id);
}

EMission* RunningMission()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- earning

bool CQorEarningPopup::Create()
{
    if (!Load(kEarningLayout))
    {
        ConsolePrintf("?Earning.xml failed");
        return false;
    }
    Centre(Find(this, "Earning"));
    mBox = Find(this, "box");
    mClose = Find(this, "btnClose");
    mMessage = dynamic_cast<UIStaticText*>(Find(this, "textMessage"));
    SetSlide(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    return true;
}

// Returns the amount earned, or 0 without a mission, without a freeplay controller or with the
// budget already full; in those cases no pop-up appears.
int32_t CQorEarningPopup::PayEarnings()
{
    EMission* mission = RunningMission();
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (mission == nullptr || freeplay == nullptr)
        return 0;
    const FreeplayParameters& parameters = freeplay->GetParameters();
    const int64_t budget = mission->GetBudget();
    // The budget is capped: with a maximum of 50000, a budget of 48000 and earnings of 5000 the
    // target is 50000, so 2000 are paid. The 64-bit budget keeps the sum from overflowing.
    const int64_t target = std::min<int64_t>(parameters.mMaxBudget, budget + parameters.mEarnings);
    // A budget already above the maximum gives a negative difference and is left as it is, not cut
    // down.
    if (target - budget < 1)
        return 0;
    QOR::Game* game = QOR::Game::GetInstance();
    // A network client does not write the budget itself; it only shows the amount.
    if (game == nullptr || !IsClientGameType(game->GetGameType()))
        mission->SetBudget(static_cast<int32_t>(target));
    const int32_t earned = static_cast<int32_t>(target - budget);
    Appear(*this);
    if (mMessage != nullptr)
    {
        // The localized text serves as the format string, so each translation needs a placeholder
        // that takes the integer. The separators are put in afterwards, in the finished text.
        BLWString text = BLWString::Formatted(Localized(u"ID_FREEPLAY_EARNING").GetText(), earned);
        FormatNumberWithSeparator(text);
        mMessage->SetText(text);
    }
    if (game != nullptr)
        game->FlushPendingOrders(true);
    return earned;
}

bool CQorEarningPopup::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr && event.GetSource() == mClose)
    {
        Disappear(*this);
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

CQorEarningPopup& GetQorEarningPopup()
{
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static CQorEarningPopup popup;
    return popup;
}

// ---------------------------------------------------------------- buy / sell

bool CQorBuySellPopup::Create()
{
    if (!Load(kBuySellLayout))
    {
        ConsolePrintf("?FreeplayBuySell.xml failed");
        return false;
    }
    Centre(Find(this, "FreeplayBuySell"));
    mBox = Find(this, "box");
    mOk = dynamic_cast<UIGeneralButton*>(Find(this, "btnOk"));
    mClose = Find(this, "btnClose");
    // No deal is chosen after loading, so OK would only close the pop-up until ShowMode sets a
    // mode.
    mMode = kNone;
    SetSlide(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    return true;
}

UIStaticText* CQorBuySellPopup::GetText(const char* id) const
{
    // Searches the layout at each call instead of keeping pointers. The cast is needed because
    // Find takes a root that is not const; nothing is changed through it here.
    return dynamic_cast<UIStaticText*>(Find(const_cast<CQorBuySellPopup*>(this), id));
}

void CQorBuySellPopup::ShowBuy(const BLWString& unitName, int32_t price)
{
    ShowMode(kBuy, unitName, price);
}

void CQorBuySellPopup::ShowSell(const BLWString& unitName, int32_t price)
{
    ShowMode(kSell, unitName, price);
}

void CQorBuySellPopup::ShowMode(Mode mode, const BLWString& unitName, int32_t price)
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    // Without a controller the default parameters stand in, so the texts and prices can still be
    // filled.
    const FreeplayParameters parameters =
        freeplay != nullptr ? freeplay->GetParameters() : FreeplayParameters();
    // Shows the free spaces, not the used ones: 10 spaces with 7 owned vehicles show 3.
    if (UIStaticText* parking = GetText("textParking"))
        parking->SetText(BLWString::Formatted(u"%d", parameters.mMaxParkingSpace - CountOwnedVehicles()));
    mMode = mode;
    SetTextId(GetText("textObjectTitle"), BLWString(u"ID_FREEPLAY_BUYSELL_VEHICLE"));
    // The name becomes part of a text id, so it has to be the unit's internal name and not a
    // translated one.
    SetTextId(GetText("textObjectName"), BLWString::Formatted(u"ID_NAME_%s", unitName.GetText()));
    const int32_t buy = VehicleBuyPrice(price, parameters.mBuyFactor);
    // The refund is worked out from the buying price, not from the raw price, so both factors
    // affect what a sale shows.
    const int32_t shown = mode == kBuy ? buy : VehicleSellRefund(buy, parameters.mSellFactor);
    SetTextId(GetText("textPriceTitle"),
              BLWString(mode == kBuy ? u"ID_FREEPLAY_BUY_PRICE" : u"ID_FREEPLAY_SELL_PRICE"));
    if (UIStaticText* value = GetText("textPriceValue"))
        value->SetText(FormatNumber(shown, true));
    SetTextId(GetText("textBudgetTitle"), BLWString(u"ID_FREEPLAY_BUYSELL_BUDGET"));
    UpdateBudget();
    SetTextId(GetText("textMessage"),
              BLWString(mode == kBuy ? u"ID_FREEPLAY_BUY_VEHICLE_TITLE" : u"ID_FREEPLAY_SELL_VEHICLE_TITLE"));
    if (mOk != nullptr)
        mOk->SetText(Localized(mode == kBuy ? u"ID_FREEPLAY_BUY" : u"ID_FREEPLAY_SELL"));
    // Comes last, so the pop-up appears with its texts and the button's label already set.
    Appear(*this);
}

void CQorBuySellPopup::UpdateBudget()
{
    // Reads the budget afresh at each call and shows 0 while no mission runs.
    const EMission* mission = RunningMission();
    if (UIStaticText* value = GetText("textBudgetValue"))
        value->SetText(FormatNumber(mission != nullptr ? mission->GetBudget() : 0, true));
}

bool CQorBuySellPopup::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    if (event.GetType() != kUIEventRelease || source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mOk)
    {
        // The name and price on display are not passed on: BuyOne and SellOne take no arguments
        // and work from VehicleInfo's own state. If there is no VehicleInfo, the click just closes
        // the pop-up.
        if (VehicleInfo* info = VehicleInfo::GetInstance())
        {
            if (mMode == kBuy)
                info->BuyOne();
            else if (mMode == kSell)
                info->SellOne();
        }
        Disappear(*this);
        // Forgetting the mode keeps a further release of OK from repeating the deal.
        mMode = kNone;
        return true;
    }
    if (source == mClose)
    {
        Disappear(*this);
        mMode = kNone;
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

CQorBuySellPopup& GetQorBuySellPopup()
{
    static CQorBuySellPopup popup;
    return popup;
}
