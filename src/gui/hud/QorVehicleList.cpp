/*
 * Keeps the vehicle types of each department as list entries, together with the counts of vehicles
 * in base and on the map. Fill builds the entries from the unit catalogue; after that, the methods
 * for orders, returns, losses, purchases and sales change the counts, redraw the row and announce
 * the change. Each row copies its entry into its button and texts in SetData, and a press on the
 * button goes back to the list as the new selection. All lists share one registry, which the free
 * look-up functions at the end search.
 */
#include "gui/hud/QorVehicleList.h"

#include "game/controller/Game.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPVehicleListEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLSystemUtils.h"
#include "gui/front/QorSettings.h"
#include "render/CoreTime.h"
#include "ui/UIContainer.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cmath>

namespace
{

// The position is the department index that Fill compares with a unit's mDepartment, so the order
// must not change. The look-up loop has the length 4 written into it.
constexpr const char16_t* kDepartmentNames[] = {u"Fire Dept", u"Police", u"Ambulance", u"THW"};

std::vector<UIQorVehicleList*>& Lists()
{
    // A function-local static exists from its first use, so a list can register however early it
    // is constructed.
    static std::vector<UIQorVehicleList*> lists;
    return lists;
}

QOR::Game* RunningGame()
{
    return QOR::Game::GetInstance();
}

EMission* RunningMission()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetMission() : nullptr;
}

// Without a running game this is false, so Buy and Sell take the paying branch and stop there
// because no mission is found.
bool IsClient()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsClientGameType(game->GetGameType());
}

// Freeplay outside its missions sub-mode: the owned counts matter.
bool FreeplayWithFleet()
{
    const QOR::Game* game = RunningGame();
    const EFreeplay* freeplay = EFreeplay::GetController();
    return game != nullptr && game->IsFreeplay() && freeplay != nullptr &&
           freeplay->GetSubMode() != EFreeplay::kMissions;
}

UIElement* FindElement(UIElement* root, const char* id)
{
    UIBase* found = root->FindById(BLString(id));
    return found != nullptr ? found->AsElement() : nullptr;
}

} // namespace

int32_t VehicleListDepartmentIndex(const BLWString& name)
{
    for (int32_t i = 0; i < 4; ++i)
        if (name.EqualsNoCase(kDepartmentNames[i]))
            return i;
    return -1;
}

int32_t VehicleBuyPrice(int32_t price, float buyFactor)
{
    // Rounds halves up: a price of 25 at factor 0.5 gives 12.5, and floor(13.0) makes it 13.
    return static_cast<int32_t>(std::floor(static_cast<double>(price) * buyFactor + 0.5));
}

int32_t VehicleSellRefund(int32_t buyPrice, float sellFactor)
{
    // Starts from the buy price that is already rounded: 13 at factor 0.5 gives 6.5, which becomes
    // 7.
    return static_cast<int32_t>(std::floor(static_cast<double>(sellFactor) * buyPrice + 0.5));
}

int32_t VehicleWaitingSeconds(float seconds)
{
    // A started second counts in full, so 12.2 becomes 13 and no time above zero is stored as 0.
    // An input of -1 stays -1, the value that hides the waiting text.
    return static_cast<int32_t>(std::floor(std::ceil(static_cast<double>(seconds)) + 0.5));
}

// ---------------------------------------------------------------- list

UIQorVehicleList::UIQorVehicleList()
{
    Lists().push_back(this);
}

UIQorVehicleList::~UIQorVehicleList()
{
    std::vector<UIQorVehicleList*>& lists = Lists();
    // The registry holds plain pointers, so a list has to leave it before its memory goes;
    // otherwise the look-ups would follow a dead pointer.
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

const std::vector<UIQorVehicleList*>& UIQorVehicleList::GetAll()
{
    return Lists();
}

bool UIQorVehicleList::SetDefaults()
{
    if (!UIList::SetDefaults())
        return false;
    StepRowsByOffset();
    return true;
}

const char* UIQorVehicleList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorVehicleListElement";
}

void UIQorVehicleList::Fill(const BLWString& department, bool highlight)
{
    mDepartment = department;
    // Entries start over with zero counts, no waiting time and not disabled, and pointers obtained
    // from GetEntry or the Find methods before this call are no longer valid. An unknown
    // department leaves the list empty.
    mEntries.clear();
    const int32_t wanted = VehicleListDepartmentIndex(department);
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const QOR::Game* game = RunningGame();
    const bool freeplay = game != nullptr && game->IsFreeplay();
    if (catalogue != nullptr && wanted >= 0)
    {
        for (const std::unique_ptr<VehicleUnit>& unit : catalogue->GetVehicles())
        {
            if (unit->GetCurrentSettings() == nullptr || unit->mDepartment != wanted ||
                !UnitCatalogue::IsUnitAvailable(unit.get()))
                continue;
            VehicleEntry entry;
            entry.unit = unit.get();
            // New vehicles blink only if the caller asks for it, the game is not freeplay and the
            // setting is on.
            entry.highlight = highlight && !freeplay && UnitCatalogue::IsVehicleNew(unit.get()) &&
                                      k7_highlightnewvehicles.GetBool()
                                  ? 1
                                  : 0;
            // Counts accepted units only: if the first and third catalogue units pass the filter,
            // they get 0 and 1. The change notices name an entry by department and this index
            // alone, so it must stay equal to the position in mEntries.
            entry.index = static_cast<int32_t>(mEntries.size());
            entry.list = this;
            mEntries.push_back(entry);
        }
    }
    mLastRefresh = GetCoreTime();
    UpdateSlider(1);
}

VehicleEntry* UIQorVehicleList::GetEntry(int32_t index)
{
    // Callers may pass an index that fits no entry and get null, which the count methods treat as
    // nothing to do. The pointer is good until the next Fill.
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &mEntries[static_cast<size_t>(index)];
}

const VehicleEntry* UIQorVehicleList::GetEntry(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &mEntries[static_cast<size_t>(index)];
}

// Matches the prototype, the key used by the freeplay vehicle limits and the return and loss
// events, while FindEntryByName matches the settings' id. Case is ignored and the first match
// wins.
VehicleEntry* UIQorVehicleList::FindEntryByPrototype(const BLWString& prototype)
{
    for (VehicleEntry& entry : mEntries)
    {
        const VehicleSettings* settings = entry.unit->GetCurrentSettings();
        if (settings != nullptr && settings->mPrototype.EqualsNoCase(prototype))
            return &entry;
    }
    return nullptr;
}

VehicleEntry* UIQorVehicleList::FindEntryByName(const BLWString& unit)
{
    for (VehicleEntry& entry : mEntries)
    {
        const VehicleSettings* settings = entry.unit->GetCurrentSettings();
        if (settings != nullptr && settings->mId.EqualsNoCase(unit))
            return &entry;
    }
    return nullptr;
}

int32_t UIQorVehicleList::GetTotalOwned() const
{
    int32_t total = 0;
    for (const VehicleEntry& entry : mEntries)
        total += entry.GetOwned();
    return total;
}

void UIQorVehicleList::Changed(int32_t index)
{
    RefreshItem(index);
}

void UIQorVehicleList::Ordered(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    // Moves one vehicle from base to map, so 2 and 1 become 1 and 2. The base count stops at zero
    // while the map count still rises, so 0 and 0 become 0 and 1.
    entry->inBase = std::max(entry->inBase - 1, 0);
    ++entry->onMap;
    Changed(index);
    AnnounceVehicleListChange(VehicleListOp::kOrdered, mDepartment, index);
}

void UIQorVehicleList::Returned(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    // The reverse of Ordered, with the clamp on the map count: a return that was never counted as
    // an order still adds one to the base.
    ++entry->inBase;
    entry->onMap = std::max(entry->onMap - 1, 0);
    Changed(index);
    AnnounceVehicleListChange(VehicleListOp::kReturned, mDepartment, index);
}

void UIQorVehicleList::RemoveDestroyed(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    // The vehicle is gone for good, so the base count stays and the owned total falls: 2 in base
    // and 1 on the map leave 2 owned.
    entry->onMap = std::max(entry->onMap - 1, 0);
    Changed(index);
    AnnounceVehicleListChange(VehicleListOp::kRemoveDestroyed, mDepartment, index);
}

void UIQorVehicleList::Bought(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    // Only the count changes here; the price has already been checked and paid in Buy.
    ++entry->inBase;
    Changed(index);
    AnnounceVehicleListChange(VehicleListOp::kBought, mDepartment, index);
}

void UIQorVehicleList::Sold(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    // nothing in base: nothing to sell
    if (entry == nullptr || entry->inBase <= 0)
        return;
    --entry->inBase;
    Changed(index);
    AnnounceVehicleListChange(VehicleListOp::kSold, mDepartment, index);
}

void UIQorVehicleList::Buy(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    // A client changes neither money nor counts here and goes straight to the request below.
    // Everyone else pays first and then books the vehicle through Bought, which also announces it.
    if (!IsClient())
    {
        const VehicleSettings* settings = entry->unit->GetCurrentSettings();
        const EFreeplay* freeplay = EFreeplay::GetController();
        EMission* mission = RunningMission();
        if (settings == nullptr || freeplay == nullptr || mission == nullptr)
            return;
        const int32_t price = VehicleBuyPrice(settings->mPrice, freeplay->GetParameters().mBuyFactor);
        // A budget equal to the price is enough. The check comes before the spending, so a refused
        // purchase leaves budget and counts as they were.
        if (mission->GetBudget() < price)
            return;
        mission->SpendBudget(price);
        Bought(index);
    }
    // For a client this is the only step; otherwise it is reached only after a completed purchase,
    // since each refusal above returns early.
    RequestVehicleListChange(VehicleListOp::kBuy, mDepartment, index);
}

void UIQorVehicleList::Sell(int32_t index)
{
    VehicleEntry* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    if (!IsClient())
    {
        const VehicleSettings* settings = entry->unit->GetCurrentSettings();
        const EFreeplay* freeplay = EFreeplay::GetController();
        EMission* mission = RunningMission();
        // a sale needs a vehicle of the type in the base
        if (settings == nullptr || freeplay == nullptr || mission == nullptr || entry->inBase <= 0)
            return;
        const int32_t price = VehicleBuyPrice(settings->mPrice, freeplay->GetParameters().mBuyFactor);
        // The refund is a share of the scaled buy price, not of the plain price in the settings:
        // 1000 at buy factor 1.5 is 1500, and sell factor 0.5 then pays back 750.
        const int32_t refund = VehicleSellRefund(price, freeplay->GetParameters().mSellFactor);
        // The base count was tested before this point because Sold refuses an empty base silently,
        // and by then the money would already have been added.
        mission->SetBudget(mission->GetBudget() + refund);
        Sold(index);
    }
    RequestVehicleListChange(VehicleListOp::kSell, mDepartment, index);
}

void UIQorVehicleList::SetEnabledByName(const BLWString& unit, bool enabled)
{
    if (VehicleEntry* entry = FindEntryByName(unit))
    {
        entry->disabled = !enabled;
        Changed(entry->index);
    }
}

void UIQorVehicleList::SetHighlightByName(const BLWString& unit, int32_t value)
{
    if (VehicleEntry* entry = FindEntryByName(unit))
    {
        entry->highlight = value;
        Changed(entry->index);
    }
}

void UIQorVehicleList::SetWaitingSecondsByName(const BLWString& unit, float seconds)
{
    VehicleEntry* entry = FindEntryByName(unit);
    if (entry == nullptr)
        return;
    const int32_t value = VehicleWaitingSeconds(seconds);
    // Compares whole seconds, so a caller may report the time every frame: 12.7 and 12.2 are both
    // stored as 13 and the row is redrawn once.
    if (value == entry->waitingSeconds)
        return;
    entry->waitingSeconds = value;
    Changed(entry->index);
}

bool UIQorVehicleList::IsSelectedUnit(const BLWString& unit) const
{
    const VehicleEntry* entry = GetEntry(GetSelection());
    if (entry == nullptr)
        return false;
    const VehicleSettings* settings = entry->unit->GetCurrentSettings();
    return settings != nullptr && settings->mId.EqualsNoCase(unit);
}

// Overwrites the base counts alone; the map counts stay and no change is announced. An entry
// without settings gets 0, and without a freeplay controller the others get -1. The whole list is
// redrawn once at the end instead of row by row.
void UIQorVehicleList::RefreshFleetCounts()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    for (VehicleEntry& entry : mEntries)
    {
        const VehicleSettings* settings = entry.unit->GetCurrentSettings();
        if (settings == nullptr)
            entry.inBase = 0;
        else
            entry.inBase = freeplay != nullptr ? freeplay->GetVehicleLimit(settings->mPrototype) : -1;
    }
    UpdateSlider(1);
}

void UIQorVehicleList::OnVehicleReturned(const BLWString& prototype)
{
    // Outside freeplay with a fleet the counts are not kept, so the event is dropped.
    if (!FreeplayWithFleet())
        return;
    if (VehicleEntry* entry = FindEntryByPrototype(prototype))
        Returned(entry->index);
}

void UIQorVehicleList::OnVehicleLost(const BLWString& prototype)
{
    if (!FreeplayWithFleet())
        return;
    if (VehicleEntry* entry = FindEntryByPrototype(prototype))
        RemoveDestroyed(entry->index);
}

void UIQorVehicleList::Update()
{
    UIList::Update();
    if (!FreeplayWithFleet())
        return;
    const double now = GetCoreTime();
    // Redraws at most once a second. The second test handles a clock that jumps back: with a last
    // refresh at 50.0, a time of 50.4 waits, but 3.0 refreshes at once instead of waiting until
    // 51.0.
    if (now - mLastRefresh < 1.0 && now >= mLastRefresh)
        return;
    mLastRefresh = now;
    UpdateSlider(1);
}

// ---------------------------------------------------------------- rows

BLColor UIQorVehicleListElement::OwnedCountColor(int32_t owned)
{
    const uint8_t full = 255;
    const uint8_t none = 0;
    return owned != 0 ? BLColor(full, full, full, full) : BLColor(full, none, none, full);
}

BLWString UIQorVehicleListElement::FormatWaiting(const BLWString& format, int32_t seconds)
{
    // The format must take two integers, minutes first: 125 seconds are passed as 2 and 5.
    return BLWString::Formatted(format.GetText(), seconds / 60, seconds % 60);
}

bool UIQorVehicleListElement::OnLoaded()
{
    if (!UIListElement::OnLoaded())
        return false;
    // An element that is absent or of another type leaves its pointer null, and the later methods
    // skip that part of the row.
    mBtnSelect = dynamic_cast<UIGeneralButton*>(FindElement(this, "btnSelect"));
    mTextPrice = dynamic_cast<UIStaticText*>(FindElement(this, "textPrice"));
    mTextCount = dynamic_cast<UIStaticText*>(FindElement(this, "textCount"));
    mTextWaiting = dynamic_cast<UIStaticText*>(FindElement(this, "textWaiting"));
    if (mTextCount != nullptr)
        mTextCount->Hide();
    if (mTextWaiting != nullptr)
        mTextWaiting->Hide();
    return true;
}

void UIQorVehicleListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    // Rows are given new entries as the list is redrawn, so the index is noted each time for
    // OnEvent to know which entry a press means.
    mEntryIndex = item;
    auto* vehicles = dynamic_cast<UIQorVehicleList*>(list);
    const VehicleEntry* entry = vehicles != nullptr ? vehicles->GetEntry(item) : nullptr;
    if (entry != nullptr && mBtnSelect != nullptr)
    {
        const VehicleSettings* settings = entry->unit->GetCurrentSettings();
        // A type without settings or marked hidden is drawn like a disabled one, whatever its
        // disabled flag says.
        const bool hidden = settings == nullptr || settings->mHidden;
        if (entry->disabled || hidden)
        {
            mBtnSelect->Disable();
            if (mTextWaiting != nullptr)
            {
                if (entry->waitingSeconds >= 0)
                {
                    // Setting the id again brings back the text with its placeholders. The next
                    // line replaces it with the finished time, so without this step a later redraw
                    // would format the old result.
                    mTextWaiting->SetTextId(BLWString(u"ID_PLANE_DURATION"));
                    mTextWaiting->SetText(FormatWaiting(mTextWaiting->GetText(), entry->waitingSeconds));
                    mTextWaiting->Show();
                }
                else
                    mTextWaiting->Hide();
            }
        }
        else
        {
            if (mTextWaiting != nullptr)
                mTextWaiting->Hide();
            // A row locked through SetSelectDisabled is merely not enabled here; this branch does
            // not disable a button that is already enabled.
            if (!mSelectDisabled)
                mBtnSelect->Enable();
        }
        // the unit folder ends with its separator
        BLWString folder = entry->unit->mFolder;
        // The formats below add their own slash, so "a/b/" is cut to "a/b" and gives
        // "a/b/browser_on.dds".
        if (folder.Length() > 0 && folder.GetAt(folder.Length() - 1) == u'/')
            folder = folder.Left(folder.Length() - 1);
        mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_on.dds", folder.GetText()), 1);
        mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_dis.dds", folder.GetText()), 0);
        mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_ov.dds", folder.GetText()), 2);
        mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_cl.dds", folder.GetText()), 3);
        mBtnSelect->SetBlinking(entry->highlight != 0, true);
        if (settings != nullptr)
        {
            // This is the plain price from the settings, without the freeplay buy factor that Buy
            // applies.
            if (mTextPrice != nullptr)
                mTextPrice->SetText(FormatNumber(settings->mPrice, false));
            mBtnSelect->SetTooltip(settings->mTexts.mTooltip);
        }
        if (mTextCount != nullptr)
        {
            // Checked on each redraw, so the count appears or goes when the freeplay sub-mode
            // changes.
            if (FreeplayWithFleet())
            {
                mTextCount->SetText(BLWString::Formatted(u"%d", entry->GetOwned()));
                mTextCount->SetTextColor(OwnedCountColor(entry->GetOwned()));
                mTextCount->Show();
            }
            else
                mTextCount->Hide();
        }
    }
    UIListElement::SetData(list, item, row, selected);
}

void UIQorVehicleListElement::Update()
{
    UIListElement::Update();
    // a row under the pointer or pressed comes to the front of its list
    const int32_t state = mBtnSelect != nullptr ? mBtnSelect->GetState() : 0;
    UIContainer* parent = GetParent();
    // The test for the first child avoids reordering the siblings every frame while the pointer
    // rests on the row.
    if ((state == kUIStateHighlighted || state == kUIStatePressed) && parent != nullptr &&
        parent->GetFirstChild() != this)
        parent->MoveChildToFront(this);
}

bool UIQorVehicleListElement::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress && mBtnSelect != nullptr && event.GetSource() == mBtnSelect)
    {
        auto* list = dynamic_cast<UIQorVehicleList*>(GetParent());
        if (list != nullptr)
        {
            list->SetSelection(mEntryIndex);
            // Choosing a vehicle ends its highlight. The refresh has to follow, because the button
            // stops blinking only when SetData reads the cleared value.
            if (VehicleEntry* entry = list->GetEntry(mEntryIndex))
                entry->highlight = 0;
            list->RefreshItem(mEntryIndex);
        }
    }
    return UIListElement::OnEvent(event);
}

// ---------------------------------------------------------------- look-ups

VehicleEntry* FindVehicleEntry(const BLWString& prototype)
{
    // Lists are searched in the order they were constructed, so a prototype present in two of them
    // resolves to the older list.
    for (UIQorVehicleList* list : Lists())
        if (VehicleEntry* entry = list->FindEntryByPrototype(prototype))
            return entry;
    return nullptr;
}

UIQorVehicleList* FindVehicleList(const BLWString& department)
{
    for (UIQorVehicleList* list : Lists())
        if (list->GetDepartment().EqualsNoCase(department))
            return list;
    return nullptr;
}

// Adds vehicles in base and on the map, so sending one out does not change the sum.
int32_t CountOwnedVehicles()
{
    int32_t total = 0;
    for (const UIQorVehicleList* list : Lists())
        total += list->GetTotalOwned();
    return total;
}
