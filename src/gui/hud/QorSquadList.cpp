/*
 * Builds the list of units for one department and mission and draws its rows. Fill copies the
 * matching catalogue units into mEntries, and a row's SetData later looks its entry up by index to
 * set the button, price and pictures. A press on a row's button goes back to the list as a
 * selection of that same index. The price colour reads the menu's remaining budget at drawing
 * time, so a row shows a changed budget once its SetData runs again.
 */
#include "gui/hud/QorSquadList.h"

#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorTransevacMenu.h"
#include "gui/hud/QorVehicleList.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <memory>

namespace
{

// Null when the id is not found or the object found is not an element; the dynamic_casts in
// OnLoaded pass that null on.
UIElement* FindChild(UIElement& root, const char* id)
{
    UIBase* found = root.FindById(BLString(id));
    return found != nullptr ? found->AsElement() : nullptr;
}

// The unit folder without its closing separator ("%s/browser_on.dds").
BLWString FolderWithoutSeparator(const BLWString& folder)
{
    // The row's picture formats add their own separator, so "units/a/" must become "units/a" or
    // the path would hold two. One separator is removed at most, and an empty folder stays empty.
    if (folder.Length() > 0 && folder.GetAt(folder.Length() - 1) == u'/')
        return folder.Left(folder.Length() - 1);
    return folder;
}

// Copies the fields that both unit types have under the same names. The caller still has to fill
// in vehicle or person to match isVehicle, because the entry's getters read the name, price and
// tooltip from there.
template <class UnitType>
SquadEntry MakeEntry(const UnitType& unit, bool isVehicle, int32_t missionIndex, const BLWString& tooltip)
{
    SquadEntry entry;
    entry.isVehicle = isVehicle;
    entry.unitId = unit.mId;
    entry.folder = unit.mFolder;
    entry.department = unit.mDepartment;
    entry.missionIndex = missionIndex;
    entry.notAvailableTooltip = tooltip;
    return entry;
}

} // namespace

BLWString SquadPortraitKey(const BLWString& unitId, const PersonnelSettings& settings)
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // Without a progress object the unit counts as level 0.
    const int32_t level = progress != nullptr ? progress->GetUnitLevel(unitId.GetText()) : 0;
    // With prototypes for levels 0 and 2, a unit of level 2 gets its own key, while one of level 1
    // is not found and falls back to level 0. If level 0 is absent too, the key is empty and
    // SetData looks up no portrait.
    auto found = settings.mPrototypeLevels.find(level);
    if (found == settings.mPrototypeLevels.end())
        found = settings.mPrototypeLevels.find(0);
    return found != settings.mPrototypeLevels.end() ? found->second.mFirst : BLWString();
}

// ---------------------------------------------------------------- list

bool UIQorSquadList::SetDefaults()
{
    if (!UIList::SetDefaults())
        return false;
    StepRowsByOffset();
    return true;
}

const char* UIQorSquadList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorSquadListElement";
}

// Starts from an empty vector, so marks made by SetAvailableByName are lost and must be set again
// afterwards. The not-available text is copied into each entry here, so SetNotAvailableText has to
// be called before this to have an effect on the new entries.
void UIQorSquadList::Fill(const BLWString& department, int32_t missionIndex)
{
    mDepartment = department;
    mMissionIndex = missionIndex;
    mEntries.clear();
    // A negative index means the name is no department; both loops are then skipped and the list
    // stays empty.
    const int32_t wanted = VehicleListDepartmentIndex(department);
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (catalogue != nullptr && wanted >= 0)
    {
        for (const std::unique_ptr<VehicleUnit>& unit : catalogue->GetVehicles())
        {
            const VehicleSettings* settings = unit->GetSettings(missionIndex, false);
            // The null test comes first because a unit without settings for the mission has
            // nothing to copy into the entry below.
            if (settings == nullptr || unit->mDepartment != wanted ||
                !UnitCatalogue::IsVehicleListedFor(unit.get(), missionIndex))
                continue;
            SquadEntry entry = MakeEntry(*unit, true, mMissionIndex, mNotAvailableText);
            entry.vehicle = *settings;
            mEntries.push_back(std::move(entry));
        }
        for (const std::unique_ptr<PersonnelUnit>& unit : catalogue->GetPersonnel())
        {
            const PersonnelSettings* settings = unit->GetSettings(missionIndex, false);
            if (settings == nullptr || unit->mDepartment != wanted ||
                !UnitCatalogue::IsPersonnelListedFor(unit.get(), missionIndex))
                continue;
            SquadEntry entry = MakeEntry(*unit, false, mMissionIndex, mNotAvailableText);
            entry.person = *settings;
            mEntries.push_back(std::move(entry));
        }
    }
    // A shorter list can leave the old selection past the end: with item 5 selected and 3 entries
    // now, it is cleared. A selection still in range keeps its index, even though another unit may
    // now stand there.
    if (GetSelection() >= GetItemCount())
        ClearSelection();
    UpdateSlider(1);
}

// Names are compared with the settings' name, not with unitId. An unknown name changes nothing.
void UIQorSquadList::SetAvailableByName(const BLWString& name, bool available)
{
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (!mEntries[i].GetName().EqualsNoCase(name))
            continue;
        mEntries[i].notAvailable = !available;
        RefreshItem(static_cast<int32_t>(i));
        return;
    }
}

bool UIQorSquadList::ContainsName(const BLWString& name) const
{
    for (const SquadEntry& entry : mEntries)
        if (entry.GetName().EqualsNoCase(name))
            return true;
    return false;
}

// The pointer leads into mEntries, so it must not be kept across a Fill, which clears and regrows
// the vector.
const SquadEntry* UIQorSquadList::GetEntry(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &mEntries[static_cast<size_t>(index)];
}

bool UIQorSquadList::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        UIBase* over = event.GetSource();
        UIElement* element = over != nullptr ? over->AsElement() : nullptr;
        // The two wheel events scroll one step up or down, but just when their source lies inside
        // this list; otherwise they go on to the base class.
        if (element != nullptr && IsAncestorOf(element))
        {
            Scroll(kind == kUIEventGame1000 ? -1 : 1);
            return true;
        }
    }
    return UIList::OnEvent(event);
}

// ---------------------------------------------------------------- rows

bool UIQorSquadListElement::OnLoaded()
{
    if (!UIListElement::OnLoaded())
        return false;
    // Each child may be missing from the layout or be of another type. Its pointer is then null,
    // which is why the later uses test it.
    mBtnSelect = dynamic_cast<UIGeneralButton*>(FindChild(*this, "btnSelect"));
    mTextPrice = dynamic_cast<UIStaticText*>(FindChild(*this, "textPrice"));
    mImgSlots = dynamic_cast<UIStaticBitmap*>(FindChild(*this, "imgSlots"));
    if (mImgSlots != nullptr)
        mImgSlots->Hide();
    return true;
}

// Runs for whichever entry the row is to show, so states left by an earlier entry have to be
// overwritten: the button is enabled as well as disabled, and the slots picture hidden as well as
// shown.
void UIQorSquadListElement::SetData(UIList* list, int32_t item, int32_t row, bool selected)
{
    mEntryIndex = item;
    const auto* squads = dynamic_cast<UIQorSquadList*>(list);
    const SquadEntry* entry = squads != nullptr ? squads->GetEntry(item) : nullptr;
    if (entry != nullptr && mBtnSelect != nullptr)
    {
        // Either reason blocks the pick, and both show the same tooltip.
        const bool blocked = entry->notAvailable || entry->IsHidden();
        if (blocked)
            mBtnSelect->Disable();
        else
            mBtnSelect->Enable();
        mBtnSelect->SetTooltip(blocked ? entry->notAvailableTooltip : entry->GetTooltip());
        if (mTextPrice != nullptr)
        {
            const CQorTransevacMenu* menu = CQorTransevacMenu::GetInstance();
            const int32_t budget = menu != nullptr ? menu->GetRemainingBudget() : 0;
            const int32_t price = entry->GetPrice();
            mTextPrice->SetText(FormatNumber(price, true));
            // A budget equal to the price still counts as enough: 500 against 500 is white, 499
            // against 500 is red. Without a menu the budget is 0, so any price above 0 turns red
            // unless the entry is marked not available.
            const bool white = budget >= price || entry->notAvailable;
            const uint8_t full = 255;
            const uint8_t none = 0;
            mTextPrice->SetTextColor(white ? BLColor(full, full, full, full)
                                           : BLColor(full, none, none, full));
        }
        if (entry->isVehicle)
        {
            const BLWString folder = FolderWithoutSeparator(entry->folder);
            // The last argument is the button state the picture belongs to: 0 disabled, 1 normal,
            // 2 and 3 the "ov" and "cl" pictures. Update tests the same numbers.
            mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_on.dds", folder.GetText()), 1);
            mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_dis.dds", folder.GetText()), 0);
            mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_ov.dds", folder.GetText()), 2);
            mBtnSelect->SetStateImage(BLWString::Formatted(u"%s/browser_cl.dds", folder.GetText()), 3);
            if (mImgSlots != nullptr)
            {
                // The number is padded to two digits, so a space of 6 loads slots_06.dds; a
                // vehicle with space 0 has no picture.
                if (entry->vehicle.mSpace != 0)
                {
                    mImgSlots->SetBitmap(BLWString::Formatted(kSlotsPicture, entry->vehicle.mSpace), false);
                    mImgSlots->Show();
                }
                else
                    mImgSlots->Hide();
            }
        }
        else
        {
            const CQorInfos* infos = CQorInfos::GetInstance();
            // The portrait depends on the campaign level at drawing time, not at Fill, so it is
            // looked up anew on each call.
            const BLWString key = SquadPortraitKey(entry->unitId, entry->person);
            const CQorInfos::PortraitRecord* record =
                infos != nullptr && !key.IsEmpty() ? infos->FindPortrait(key) : nullptr;
            if (record != nullptr)
            {
                const char16_t* folder = record->mUnitFolder.GetText();
                const char16_t* big = record->mBigName.GetText();
                // Here the folder goes straight before "browser_", so the record's folder has to
                // bring its own separator, unlike the vehicle paths above.
                mBtnSelect->SetStateImage(BLWString::Formatted(u"%sbrowser_%s_on.dds", folder, big), 1);
                mBtnSelect->SetStateImage(BLWString::Formatted(u"%sbrowser_%s_ov.dds", folder, big), 2);
                mBtnSelect->SetStateImage(BLWString::Formatted(u"%sbrowser_%s_cl.dds", folder, big), 3);
                mBtnSelect->SetStateImage(BLWString::Formatted(u"%sbrowser_%s_dis.dds", folder, big), 0);
            }
            if (mImgSlots != nullptr)
                mImgSlots->Hide();
        }
    }
    UIListElement::SetData(list, item, row, selected);
}

// Raises the row while its button is in state 2 or 3, so that neighbouring rows do not cover it.
// It is checked on each update because the button changes state by itself.
void UIQorSquadListElement::Update()
{
    UIListElement::Update();
    if (mBtnSelect != nullptr && (mBtnSelect->GetState() == 2 || mBtnSelect->GetState() == 3))
        BringToFront();
}

bool UIQorSquadListElement::OnEvent(const UIEvent& event)
{
    // The null test keeps an event without a source from matching a missing button.
    if (event.GetType() == kUIEventPress && mBtnSelect != nullptr && event.GetSource() == mBtnSelect)
    {
        if (auto* list = dynamic_cast<UIQorSquadList*>(GetParent()))
        {
            // mEntryIndex is the item from the last SetData, so the selection follows the entry
            // now shown, not the row's place on screen. The refresh comes second so that the row
            // is drawn with the new selection.
            list->SetSelection(mEntryIndex);
            list->RefreshItem(mEntryIndex);
        }
        return true;
    }
    return UIListElement::OnEvent(event);
}
