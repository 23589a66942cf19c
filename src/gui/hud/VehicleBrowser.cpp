/*
 * Lists a department's vehicles in a sliding dialog and passes the chosen entry to the vehicle
 * info dialog. A press on a row, or SelectUnit from code, ends in ShowInInfo; Update then holds
 * the countdown while that dialog is open or has an order, and SlideOut closes both together.
 * Browsers enter a shared list when constructed and leave it when destroyed, and the lookups
 * return the first match in that list. Create has to succeed before the dialog's elements are
 * known; until then their pointers are null, which the methods check for.
 */
#include "gui/hud/VehicleBrowser.h"

#include "ge_baselib/BLConsole.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleInfo.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace
{

constexpr const char* kLayout = "base:gui/VehicleBrowser/VehicleBrowser.xml";
constexpr const char* kButtonIds[VehicleBrowser::kButtonCount] = {
    "btnHelpVehicle", "btnHelpEquip",    "btnCountUp",  "btnCountDown",
    "btnFreeplayBuy", "btnFreeplaySell", "btnTargetOk",
};

// Plain pointers that own nothing: the constructor adds the browser and the destructor takes it
// out, so an entry is valid as long as it is listed.
std::vector<VehicleBrowser*>& Browsers()
{
    static std::vector<VehicleBrowser*> browsers;
    return browsers;
}

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

void SetEnabled(UIElement* element, bool enabled)
{
    auto* selectable = dynamic_cast<UISelectable*>(element);
    if (selectable == nullptr)
        return;
    if (enabled)
        selectable->Enable();
    else
        selectable->Disable();
}

// The pointer is over the dialog: the element under it (the GUI's hot
// element) is one of the dialog's.
bool PointerInside(const UIElement& dialog)
{
    const UIManager* manager = UIManager::GetInstance();
    const auto* hot = manager != nullptr ? dynamic_cast<const UIElement*>(manager->GetHot()) : nullptr;
    // Climbs from the hot element through its parents, so a button deep inside the list counts as
    // inside the dialog. Without a hot element the loop does not run and the result is false.
    for (const UIElement* element = hot; element != nullptr; element = element->GetParent())
        if (element == &dialog)
            return true;
    return false;
}

bool InfoDialogOpen()
{
    const VehicleInfo* info = VehicleInfo::GetInstance();
    return info != nullptr && info->IsAttached() && info->IsOpen();
}

} // namespace

VehicleBrowser::VehicleBrowser(const BLWString& department) : mDepartment(department)
{
    Browsers().push_back(this);
}

VehicleBrowser::~VehicleBrowser()
{
    std::vector<VehicleBrowser*>& browsers = Browsers();
    // std::remove keeps the order of the others, on which FirstOpen and FindVehicleBrowser rely
    // when several browsers match.
    browsers.erase(std::remove(browsers.begin(), browsers.end(), this), browsers.end());
}

const std::vector<VehicleBrowser*>& VehicleBrowser::GetAll()
{
    return Browsers();
}

VehicleBrowser* VehicleBrowser::FirstOpen()
{
    for (VehicleBrowser* browser : Browsers())
        if (browser->IsAttached() && browser->IsOpen())
            return browser;
    return nullptr;
}

VehicleBrowser* FindVehicleBrowser(const BLWString& department)
{
    for (VehicleBrowser* browser : Browsers())
        if (browser->GetDepartment().EqualsNoCase(department))
            return browser;
    return nullptr;
}

bool VehicleBrowser::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?VehicleBrowser.xml failed");
        return false;
    }
    mBtnClose = Find(this, "btnClose");
    mTextChooseVehicle = dynamic_cast<UIStaticText*>(Find(this, "textChooseVehicle"));
    mTextChoosePers = dynamic_cast<UIStaticText*>(Find(this, "textChoosePers"));
    mList = dynamic_cast<UIQorVehicleList*>(Find(this, "listVehicles"));
    SetSlide(0.0f, 0.0f, kClosedX, 0.0f, kSlideTime, false);
    mAutoClose = true;
    // Positions in mButtons follow kButtonIds, so index 1 below is btnHelpEquip; another order of
    // the ids would change which button is detached.
    for (int32_t i = 0; i < kButtonCount; ++i)
        mButtons[static_cast<size_t>(i)] = Find(this, kButtonIds[i]);
    // the equipment help belongs to the info dialog's add-info box
    if (UIElement* equip = mButtons[1]; equip != nullptr && equip->GetParent() != nullptr)
    {
        // Detach has to come first, or the dialog's tree and the unique_ptr would both hold the
        // button. The pointer in mButtons stays valid through mDetachedHelpEquip, and the loop
        // below still disables it.
        equip->Detach();
        mDetachedHelpEquip.reset(equip);
    }
    for (UIElement* button : mButtons)
        SetEnabled(button, false);
    if (mList != nullptr)
        mList->Fill(mDepartment, false);
    return true;
}

void VehicleBrowser::SetDepartment(const BLWString& name)
{
    // A name that differs just in upper and lower case is the same department and does not fill
    // the list again; Refill does that for an unchanged name.
    if (mDepartment.EqualsNoCase(name))
        return;
    mDepartment = name;
    if (mList != nullptr)
        mList->Fill(name, false);
}

void VehicleBrowser::Refill(bool highlight)
{
    if (mList != nullptr)
        mList->Fill(mDepartment, highlight);
}

void VehicleBrowser::SlideIn(float delay)
{
    CQorSlidingDialog::SlideIn(delay);
    mCountdown = kAutoCloseTime;
    mChoosePersVisible = false;
    if (mTextChooseVehicle != nullptr)
    {
        mTextChooseVehicle->SetTextId(BLWString(u"ID_CHOOSE_VEHICLE"));
        mTextChooseVehicle->Show();
    }
    SetVisible(mTextChoosePers, false);
    // Applies the stored choice again, so a close button hidden through ShowButtons(false) stays
    // hidden over a new opening.
    ShowButtons(mButtonsVisible);
    // the objectives window makes room through its own close unless the
    // ticker holds it open
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    if (objectives != nullptr && objectives->IsAttached() && !objectives->IsSleeping() &&
        objectives->IsOpen() && !objectives->IsWantedByTicker())
        objectives->SlideOutWhole();
}

void VehicleBrowser::SlideOut()
{
    CQorSlidingDialog::SlideOut();
    if (mList != nullptr)
        mList->ClearSelection();
    if (VehicleInfo* info = VehicleInfo::GetInstance();
        info != nullptr && info->IsAttached() && info->IsOpen())
        info->SlideOut();
}

void VehicleBrowser::ShowButtons(bool visible)
{
    mButtonsVisible = visible;
    SetVisible(mBtnClose, visible);
}

void VehicleBrowser::SetRowsEnabled(int32_t only, bool enable)
{
    if (mList == nullptr)
        return;
    for (int32_t row = 0; row < mList->GetDisplayCount(); ++row)
    {
        auto* element = dynamic_cast<UIQorVehicleListElement*>(mList->GetRow(row));
        if (element == nullptr || element->GetSelectButton() == nullptr)
            continue;
        // `only` is an entry index, not a row number: RestrictTo(3) leaves on the row whose
        // element holds entry 3, wherever that row stands.
        const bool on = enable || element->GetItemIndex() == only;
        element->SetSelectDisabled(!on);
        SetEnabled(element->GetSelectButton(), on);
    }
    mList->UpdateSlider(1);
}

void VehicleBrowser::RestrictTo(int32_t index)
{
    mRestricted = true;
    SetRowsEnabled(index, false);
}

void VehicleBrowser::DisableAll()
{
    mRestricted = true;
    SetRowsEnabled(-1, false);
}

void VehicleBrowser::EnableAll()
{
    mRestricted = false;
    SetRowsEnabled(-1, true);
}

void VehicleBrowser::HideChoosePersonText()
{
    mChoosePersVisible = false;
    SetVisible(mTextChoosePers, false);
}

void VehicleBrowser::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached() || !IsOpen() || !mAutoClose)
        return;
    // Tested before the pointer, so an emptied list closes the browser even while the pointer
    // rests on it.
    if (mList != nullptr && !mList->HasEntries())
    {
        SlideOut();
        return;
    }
    if (PointerInside(*this))
    {
        mCountdown = kAutoCloseTime;
        return;
    }
    const VehicleInfo* info = VehicleInfo::GetInstance();
    // The countdown stands still here. A fresh start comes from VehicleInfo, which calls
    // ResetAutoClose when it hides without an order.
    if (InfoDialogOpen() || (info != nullptr && info->HasPlacedOrder()))
        return;
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source the countdown does not move. At 0.02 seconds a frame the 15 seconds
    // take 750 frames.
    mCountdown -= time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
    if (mCountdown <= 0.0f)
        SlideOut();
}

bool VehicleBrowser::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    if (event.GetType() == kUIEventRelease && source != nullptr && source == mBtnClose)
    {
        // While the rows are restricted the release is consumed but the browser stays open, so the
        // limited choice remains in view.
        if (!mRestricted)
            SlideOut();
        return true;
    }
    if (event.GetType() == kUIEventPress && mList != nullptr && source != nullptr)
    {
        for (int32_t row = 0; row < mList->GetDisplayCount(); ++row)
        {
            auto* element = dynamic_cast<UIQorVehicleListElement*>(mList->GetRow(row));
            if (element == nullptr || element->GetSelectButton() != source)
                continue;
            // the row selects its entry first
            CQorSlidingDialog::OnEvent(event);
            if (const VehicleEntry* entry = mList->GetEntry(element->GetItemIndex()))
                ShowInInfo(*entry);
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

void VehicleBrowser::ShowInInfo(const VehicleEntry& entry)
{
    VehicleInfo* info = VehicleInfo::GetInstance();
    if (info == nullptr)
        return;
    info->ShowVehicleUnit(entry.unit);
    mChoosePersVisible = true;
    if (mTextChoosePers != nullptr)
    {
        mTextChoosePers->SetTextId(BLWString(u"ID_CHOOSE_PERSONNEL"));
        mTextChoosePers->Show();
    }
}

bool VehicleBrowser::SelectUnit(const BLWString& unitName)
{
    const VehicleEntry* entry = mList != nullptr ? mList->FindEntryByName(unitName) : nullptr;
    // ShowInInfo returns silently without an info dialog, so its absence is tested here to give
    // the caller false.
    if (entry == nullptr || entry->disabled || entry->unit == nullptr ||
        VehicleInfo::GetInstance() == nullptr)
        return false;
    ShowInInfo(*entry);
    return true;
}
