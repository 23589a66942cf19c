/*
 * Lets the player spend a mission's budget on vehicles and crew for a transport, each kind in its
 * own row of slots. Show empties the order, then SetMission sets the budget, orders the mission's
 * preset units and picks a department. Clicks and voice commands end in the same add and remove
 * methods, which keep records, slot pictures, budget and unit list in step. Send hands the order
 * on, and the installed hooks let game code read it by index. The records below the two counts are
 * the order; whatever lies above them is ignored.
 */
#include "gui/hud/QorTransevacMenu.h"

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EScene.h"
#include "game/scene/ModReloadHooks.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLXmlDocument.h"
#include "gui/front/QorBlinkText.h"
#include "gui/hud/QorInfos.h"
#include "ui/UIDefine.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstring>
#include <utility>

namespace
{

// The menu constructed last; GetInstance, the hooks and the voice functions all go through it.
CQorTransevacMenu* g_menu = nullptr;

// The index is the group number, so entry 2 belongs to the button "group2". The texts also serve
// as keys: the squad list is filled by them and SelectDepartment compares against them.
constexpr const char16_t* kDepartments[CQorTransevacMenu::kDepartmentCount] = {u"Fire Dept", u"THW",
                                                                               u"Police", u"Ambulance"};
// The order in which SetMission looks for the department to select.
constexpr int32_t kSelectionOrder[CQorTransevacMenu::kDepartmentCount] = {0, 2, 3, 1};

UIElement* FindChild(UIElement& root, const char* id)
{
    UIBase* found = root.FindById(BLString(id));
    return found != nullptr ? found->AsElement() : nullptr;
}

// The format takes one %d: "crew%d" with index 3 looks for "crew3". Null when there is no such
// element or it is no button.
UIGeneralButton* FindButton(UIElement& root, const char* format, int32_t index)
{
    const BLString id = BLString::Formatted(format, index);
    UIBase* found = root.FindById(id);
    return found != nullptr ? found->AsGeneralButton() : nullptr;
}

BLWString DefineImage(UIContainer& dialog, const char* name)
{
    const UIDefine* define = dialog.FindDefine(BLString(name), false);
    const char16_t* image = define != nullptr ? define->GetAttribute(u"image") : nullptr;
    return image != nullptr ? BLWString(image) : BLWString();
}

// A missing attribute reads as 0, so a unit entry without a count orders nothing.
int32_t IntAttribute(const BLXmlElement& element, const char* name)
{
    int32_t value = 0;
    return element.Attribute(name, &value) != nullptr ? value : 0;
}

BLWString TextAttribute(const BLXmlElement& element, const char* name)
{
    const char16_t* value = element.Attribute(name);
    return value != nullptr ? BLWString(value) : BLWString();
}

void ReadEntries(const BLXmlElement& mission, const char* kind, bool isVehicle,
                 std::vector<TransAidEntry>& entries)
{
    for (const BLXmlElement* element = mission.FirstChildElement(kind); element != nullptr;
         element = element->NextSiblingElement(kind))
        entries.push_back(
            TransAidEntry{isVehicle, TextAttribute(*element, "id"), IntAttribute(*element, "count")});
}

// The settings are copied into the record, so a later removal pays back exactly the price that was
// charged.
SquadEntry VehicleRecord(const VehicleUnit& unit, const VehicleSettings& settings, int32_t missionIndex)
{
    SquadEntry record;
    record.isVehicle = true;
    record.unitId = unit.mId;
    record.folder = unit.mFolder;
    record.department = unit.mDepartment;
    record.vehicle = settings;
    record.missionIndex = missionIndex;
    return record;
}

SquadEntry CrewRecord(const PersonnelUnit& unit, const PersonnelSettings& settings, int32_t missionIndex)
{
    SquadEntry record;
    record.unitId = unit.mId;
    record.folder = unit.mFolder;
    record.department = unit.mDepartment;
    record.person = settings;
    record.missionIndex = missionIndex;
    return record;
}

} // namespace

TransAidTable ReadTransAidTable(const char* path)
{
    TransAidTable table;
    BLXmlDocument document;
    // A file that can't be read gives an empty table: missions then start with no preset units and
    // no unit is marked unavailable.
    if (path == nullptr || !document.LoadFile(path) || document.RootElement() == nullptr)
        return table;
    for (const BLXmlElement* mission = document.RootElement()->FirstChildElement("mission");
         mission != nullptr; mission = mission->NextSiblingElement("mission"))
    {
        const int32_t index = IntAttribute(*mission, "id");
        // The first element with an id wins and later ones are skipped. The test has to come
        // before table[index], which creates the entry.
        if (table.count(index) != 0)
            continue;
        std::vector<TransAidEntry>& entries = table[index];
        // Vehicles are stored before persons whatever their order in the file. SetMission buys in
        // this order, so vehicles get the first claim on the budget.
        ReadEntries(*mission, "vehicle", true, entries);
        ReadEntries(*mission, "person", false, entries);
    }
    return table;
}

const char16_t* CQorTransevacMenu::DepartmentName(int32_t group)
{
    return group >= 0 && group < kDepartmentCount ? kDepartments[group] : u"";
}

CQorTransevacMenu::CQorTransevacMenu()
{
    g_menu = this;
}

CQorTransevacMenu::~CQorTransevacMenu()
{
    // Only the registered menu clears the pointer; if a newer one has taken its place, destroying
    // the older must not unregister it.
    if (g_menu == this)
        g_menu = nullptr;
}

CQorTransevacMenu* CQorTransevacMenu::GetInstance()
{
    return g_menu;
}

// Only a layout that fails to load makes this fail. Elements that are not found stay null, which
// is why the other methods test each pointer before use.
bool CQorTransevacMenu::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?TransEvacMenu.xml failed");
        return false;
    }
    mSlots = FindChild(*this, "transevac_menu");
    UIBase* send = FindById(BLString("btnSend"));
    mSend = send != nullptr ? send->AsGeneralButton() : nullptr;
    mCurrentText = dynamic_cast<UIStaticText*>(FindChild(*this, "currentBudget"));
    mRemainingText = dynamic_cast<UIQorBlinkText*>(FindChild(*this, "remainingBudget"));
    mInfo = FindChild(*this, "info");
    mSquadList = dynamic_cast<UIQorSquadList*>(FindChild(*this, "listSquads"));
    for (int32_t i = 0; i < kDepartmentCount; ++i)
    {
        UIGeneralButton* button = FindButton(*this, "group%d", i);
        mGroups[static_cast<size_t>(i)] = button != nullptr ? button->AsToggleButton() : nullptr;
    }
    // Slots are looked up inside "transevac_menu" and not in the whole dialog; without that
    // container all slot pointers are null.
    for (int32_t i = 0; i < kCrewSlots; ++i)
        mCrewSlots[static_cast<size_t>(i)] = mSlots != nullptr ? FindButton(*mSlots, "crew%d", i) : nullptr;
    for (int32_t i = 0; i < kVehicleSlots; ++i)
        mVehicleSlots[static_cast<size_t>(i)] =
            mSlots != nullptr ? FindButton(*mSlots, "vehicle%d", i) : nullptr;
    mBackground = dynamic_cast<UIStaticBitmap*>(FindChild(*this, "background"));
    if (mSquadList != nullptr)
        mSquadList->SetNotAvailableText(BLWString(u"ID_TOOLTIP_SQUADNOTAVAILABLE"));
    // The pictures of an empty slot come from the layout's defines; Show and the remove methods
    // put them back.
    mEmptyCrewImage = DefineImage(*this, "defButtonImgSlot");
    mEmptyVehicleImage = DefineImage(*this, "defButtonImgSlotVehicle");
    LoadTransAid();
    return true;
}

// Replaces the whole table, also when loading fails, in which case nothing of the old one remains.
// Units already ordered are not touched.
void CQorTransevacMenu::LoadTransAid(const char* path)
{
    mTransAid = ReadTransAidTable(path);
}

void CQorTransevacMenu::SetEmptyLook(UIGeneralButton* slot, const BLWString& image)
{
    if (slot == nullptr)
        return;
    slot->SetImageAllStates(image);
    slot->SetTooltip(BLWString());
}

void CQorTransevacMenu::ShowBudget(UIStaticText* text, int32_t value)
{
    if (text != nullptr)
        text->SetText(FormatNumber(value, true));
}

// Starts an empty order. Setting the counts to 0 is enough, since records at or above them are not
// read. The mission index becomes -1 and the budget 0, so SetMission has to follow before anything
// can be bought.
void CQorTransevacMenu::Show()
{
    CQorSlidingDialog::Show();
    for (UIGeneralButton* slot : mCrewSlots)
        SetEmptyLook(slot, mEmptyCrewImage);
    for (UIGeneralButton* slot : mVehicleSlots)
        SetEmptyLook(slot, mEmptyVehicleImage);
    mCrewCount = 0;
    mVehicleCount = 0;
    mInitialBudget = 0;
    mRemainingBudget = 0;
    ShowBudget(mRemainingText, 0);
    ShowBudget(mCurrentText, 0);
    mMissionIndex = -1;
    if (UIManager* manager = UIManager::GetInstance())
        manager->UnlockButtons();
    if (mBackground != nullptr)
        mBackground->SetBitmap(BLWString(u"base:gui/black4x4.dds"), false);
}

// The picture is set after Show, which would otherwise replace it with the black one. Mission 3
// gives "bg_m03.dds".
void CQorTransevacMenu::ShowWithBackground(int32_t missionIndex)
{
    Show();
    if (mBackground != nullptr)
        mBackground->SetBitmap(BLWString::Formatted(u"base:gui/loading/bg_m%02d.dds", missionIndex), false);
}

// Call after Show, as the slot counts are not cleared here. With an unknown mission the index and
// budget stay as they were, but the departments are still filled and one is selected.
void CQorTransevacMenu::SetMission(int32_t missionIndex)
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const ECampaignMissionEntry* mission =
        progress != nullptr ? progress->FindMission(missionIndex) : nullptr;
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (mission != nullptr)
    {
        mMissionIndex = missionIndex;
        mInitialBudget = mission->mTransEvacBudget;
        ShowBudget(mCurrentText, mInitialBudget);
        mRemainingBudget = mInitialBudget;
        ShowBudget(mRemainingText, mRemainingBudget);
        auto aid = mTransAid.find(missionIndex);
        if (aid != mTransAid.end() && catalogue != nullptr)
        {
            for (const TransAidEntry& entry : aid->second)
            {
                // a count far beyond the slots ends as soon as nothing more
                // fits: the slots are full or the budget is spent
                if (entry.isVehicle)
                {
                    const VehicleUnit* unit = catalogue->FindVehicle(entry.unit);
                    const VehicleSettings* settings =
                        unit != nullptr ? unit->GetSettings(mMissionIndex, false) : nullptr;
                    // With price 400, budget 1000, count 5 and free slots, two are bought and the
                    // third stops at 200 left. Slots and budget are tested ahead of AddVehicle so
                    // that a preset that doesn't fit ends quietly, without making the budget text
                    // blink. A count of -1 buys nothing; it is the mark RefreshAvailability looks
                    // for.
                    for (int32_t n = 0; settings != nullptr && n < entry.count; ++n)
                        if (mVehicleCount >= kVehicleSlots || mRemainingBudget < settings->mPrice ||
                            !AddVehicle(unit))
                            break;
                }
                else
                {
                    const PersonnelUnit* unit = catalogue->FindPersonnel(entry.unit);
                    const PersonnelSettings* settings =
                        unit != nullptr ? unit->GetSettings(mMissionIndex, false) : nullptr;
                    // Works as for vehicles, but against the crew slots; both kinds draw on the
                    // same budget.
                    for (int32_t n = 0; settings != nullptr && n < entry.count; ++n)
                        if (mCrewCount >= kCrewSlots || mRemainingBudget < settings->mPrice || !AddCrew(unit))
                            break;
                }
            }
        }
    }
    // Each department is filled into the one squad list just to see whether it has units for this
    // mission. Afterwards the list and mSelectedDepartment are left at the last group,
    // "Ambulance".
    std::array<bool, kDepartmentCount> hasUnits{};
    for (int32_t group = 0; group < kDepartmentCount; ++group)
    {
        mSelectedDepartment = BLWString(kDepartments[group]);
        if (mSquadList != nullptr)
        {
            mSquadList->Fill(mSelectedDepartment, mMissionIndex);
            hasUnits[static_cast<size_t>(group)] = mSquadList->GetItemCount() > 0;
        }
        if (UIToggleButton* button = mGroups[static_cast<size_t>(group)])
        {
            if (hasUnits[static_cast<size_t>(group)])
                button->Enable();
            else
                button->Disable();
        }
    }
    // Stays "Dummy" when no department has units. That matches no group, so SelectDepartment
    // leaves every button unchecked.
    BLWString selected(u"Dummy");
    // If only THW (1) and Police (2) have units, the order 0, 2, 3, 1 reaches Police first.
    for (int32_t group : kSelectionOrder)
    {
        if (hasUnits[static_cast<size_t>(group)])
        {
            selected = BLWString(kDepartments[group]);
            break;
        }
    }
    SelectDepartment(selected);
    // the last department filled above may be the one selected, which then
    // is not filled again: its unavailable units are marked here
    RefreshAvailability();
}

void CQorTransevacMenu::SelectDepartment(const BLWString& name)
{
    // The buttons are set before the early return below: SetMission changes mSelectedDepartment
    // without touching them, so the name can already be current while the wrong button is checked.
    // Case is ignored here.
    for (int32_t group = 0; group < kDepartmentCount; ++group)
        if (UIToggleButton* button = mGroups[static_cast<size_t>(group)])
            button->SetChecked(name.EqualsNoCase(BLWString(kDepartments[group])));
    if (name == mSelectedDepartment)
        return;
    mSelectedDepartment = name;
    Refill();
}

// Filling comes first because the unavailable marks are put on the list as it is filled now; each
// new fill needs them set again.
void CQorTransevacMenu::Refill()
{
    if (mSquadList != nullptr)
        mSquadList->Fill(mSelectedDepartment, mMissionIndex);
    RefreshAvailability();
}

// Marks the units that the mission's table lists with count -1 as not available in the squad list.
// Does nothing without a table entry for the mission, a catalogue or a list.
void CQorTransevacMenu::RefreshAvailability()
{
    auto aid = mTransAid.find(mMissionIndex);
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (aid == mTransAid.end() || catalogue == nullptr || mSquadList == nullptr)
        return;
    for (const TransAidEntry& entry : aid->second)
    {
        if (entry.count != -1)
            continue;
        // Only units known to the catalogue and with settings for this mission are marked.
        bool hasSettings = false;
        if (entry.isVehicle)
        {
            const VehicleUnit* unit = catalogue->FindVehicle(entry.unit);
            hasSettings = unit != nullptr && unit->GetSettings(mMissionIndex, false) != nullptr;
        }
        else
        {
            const PersonnelUnit* unit = catalogue->FindPersonnel(entry.unit);
            hasSettings = unit != nullptr && unit->GetSettings(mMissionIndex, false) != nullptr;
        }
        if (hasSettings)
            mSquadList->SetAvailableByName(entry.unit, false);
    }
}

// True means the purchase is refused. With 500 left a price of 500 passes and 501 is refused. A
// refusal makes the remaining budget blink, but a blink already running is not started again.
bool CQorTransevacMenu::RefuseForBudget(int32_t price)
{
    if (mRemainingBudget >= price)
        return false;
    if (mRemainingText != nullptr && !mRemainingText->IsBlinking())
        mRemainingText->SetBlinking(true, kBudgetBlinkTime);
    return true;
}

// Last step of a successful purchase: shows the new budget, ends a blink left from an earlier
// refusal and refills the list. The caller must have lowered mRemainingBudget before.
void CQorTransevacMenu::Chosen()
{
    ShowBudget(mRemainingText, mRemainingBudget);
    if (mRemainingText != nullptr)
        mRemainingText->SetBlinking(false, 0.0f);
    Refill();
}

bool CQorTransevacMenu::AddVehicle(const VehicleUnit* unit)
{
    const VehicleSettings* settings = unit != nullptr ? unit->GetSettings(mMissionIndex, false) : nullptr;
    // The budget test stands last because it has a visible effect: the text blinks only if money
    // is the one thing missing, not when the slots are full or the unit has no settings for the
    // mission.
    if (settings == nullptr || mVehicleCount >= kVehicleSlots || RefuseForBudget(settings->mPrice))
        return false;
    // The old count is the new slot, so ordered records always fill 0 to count - 1 without gaps.
    // The record must be stored before SetVehicleSlotLook, which reads its pictures and tooltip
    // from it.
    const int32_t slot = mVehicleCount++;
    mVehicles[static_cast<size_t>(slot)] = VehicleRecord(*unit, *settings, mMissionIndex);
    SetVehicleSlotLook(slot);
    mRemainingBudget -= settings->mPrice;
    Chosen();
    return true;
}

// The counterpart of AddVehicle, with its own slots and count but the shared budget. A null unit
// is refused like one without settings, so callers can pass a catalogue result straight in.
bool CQorTransevacMenu::AddCrew(const PersonnelUnit* unit)
{
    const PersonnelSettings* settings = unit != nullptr ? unit->GetSettings(mMissionIndex, false) : nullptr;
    if (settings == nullptr || mCrewCount >= kCrewSlots || RefuseForBudget(settings->mPrice))
        return false;
    const int32_t slot = mCrewCount++;
    mCrew[static_cast<size_t>(slot)] = CrewRecord(*unit, *settings, mMissionIndex);
    SetCrewSlotLook(slot);
    mRemainingBudget -= settings->mPrice;
    Chosen();
    return true;
}

void CQorTransevacMenu::SetVehicleSlotLook(int32_t slot)
{
    UIGeneralButton* button = GetVehicleSlot(slot);
    if (button == nullptr)
        return;
    const SquadEntry& record = mVehicles[static_cast<size_t>(slot)];
    // Folder and file name are joined without a separator, so the folder text has to bring its own
    // trailing slash.
    const char16_t* folder = record.folder.GetText();
    button->SetStateImage(BLWString::Formatted(u"%sicon_on.dds", folder), 1);
    button->SetStateImage(BLWString::Formatted(u"%sicon_ov.dds", folder), 2);
    button->SetStateImage(BLWString::Formatted(u"%sicon_cl.dds", folder), 3);
    button->SetTooltip(record.vehicle.mTexts.mTooltip);
}

// Crew pictures come from the portrait record and not from the unit's folder: a big name "x" gives
// "icon_x_on.dds" in the portrait's folder. Without a key or portrait only the tooltip is set.
void CQorTransevacMenu::SetCrewSlotLook(int32_t slot)
{
    UIGeneralButton* button = GetCrewSlot(slot);
    if (button == nullptr)
        return;
    const SquadEntry& record = mCrew[static_cast<size_t>(slot)];
    const CQorInfos* infos = CQorInfos::GetInstance();
    const BLWString key = SquadPortraitKey(record.unitId, record.person);
    const CQorInfos::PortraitRecord* portrait =
        infos != nullptr && !key.IsEmpty() ? infos->FindPortrait(key) : nullptr;
    if (portrait != nullptr)
    {
        const char16_t* folder = portrait->mUnitFolder.GetText();
        const char16_t* big = portrait->mBigName.GetText();
        button->SetStateImage(BLWString::Formatted(u"%sicon_%s_on.dds", folder, big), 1);
        button->SetStateImage(BLWString::Formatted(u"%sicon_%s_ov.dds", folder, big), 2);
        button->SetStateImage(BLWString::Formatted(u"%sicon_%s_cl.dds", folder, big), 3);
    }
    button->SetTooltip(record.person.mTexts.mTooltip);
}

void CQorTransevacMenu::RemoveVehicleAt(int32_t slot)
{
    if (slot < 0 || slot >= mVehicleCount)
        return;
    // Refunded before the loop below overwrites this record with its neighbour.
    mRemainingBudget += mVehicles[static_cast<size_t>(slot)].vehicle.mPrice;
    ShowBudget(mRemainingText, mRemainingBudget);
    // Closes the gap so the order stays contiguous. Removing slot 1 of 4 moves 2 to 1 and 3 to 2;
    // then the count drops to 3 and slot 3 gets the empty look. Each moved record has its button
    // redrawn, since buttons stay where they are.
    for (int32_t i = slot; i + 1 < mVehicleCount; ++i)
    {
        mVehicles[static_cast<size_t>(i)] = std::move(mVehicles[static_cast<size_t>(i + 1)]);
        SetVehicleSlotLook(i);
    }
    --mVehicleCount;
    mVehicles[static_cast<size_t>(mVehicleCount)] = SquadEntry();
    SetEmptyLook(GetVehicleSlot(mVehicleCount), mEmptyVehicleImage);
    Refill();
}

// Same steps as RemoveVehicleAt on the crew arrays: refund, close the gap, clear the last slot,
// refill. An index outside the order is ignored.
void CQorTransevacMenu::RemoveCrewAt(int32_t slot)
{
    if (slot < 0 || slot >= mCrewCount)
        return;
    mRemainingBudget += mCrew[static_cast<size_t>(slot)].person.mPrice;
    ShowBudget(mRemainingText, mRemainingBudget);
    for (int32_t i = slot; i + 1 < mCrewCount; ++i)
    {
        mCrew[static_cast<size_t>(i)] = std::move(mCrew[static_cast<size_t>(i + 1)]);
        SetCrewSlotLook(i);
    }
    --mCrewCount;
    mCrew[static_cast<size_t>(mCrewCount)] = SquadEntry();
    SetEmptyLook(GetCrewSlot(mCrewCount), mEmptyCrewImage);
    Refill();
}

// Works only while the menu is shown and only for names in the squad list as now filled, so a unit
// of another department needs SelectDepartment first. Slots and budget are still checked by
// AddVehicle.
bool CQorTransevacMenu::AddVehicleByName(const BLWString& name)
{
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (!IsShown() || mSquadList == nullptr || !mSquadList->ContainsName(name) || catalogue == nullptr)
        return false;
    return AddVehicle(catalogue->FindVehicle(name));
}

bool CQorTransevacMenu::AddCrewByName(const BLWString& name)
{
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (!IsShown() || mSquadList == nullptr || !mSquadList->ContainsName(name) || catalogue == nullptr)
        return false;
    return AddCrew(catalogue->FindPersonnel(name));
}

// Removes one unit per call, the match in the lowest slot. It searches the order and not the squad
// list, so the selected department doesn't matter.
bool CQorTransevacMenu::RemoveVehicleByName(const BLWString& name)
{
    if (!IsShown())
        return false;
    for (int32_t i = 0; i < mVehicleCount; ++i)
        if (mVehicles[static_cast<size_t>(i)].GetName().EqualsNoCase(name))
        {
            RemoveVehicleAt(i);
            return true;
        }
    return false;
}

bool CQorTransevacMenu::RemoveCrewByName(const BLWString& name)
{
    if (!IsShown())
        return false;
    for (int32_t i = 0; i < mCrewCount; ++i)
        if (mCrew[static_cast<size_t>(i)].GetName().EqualsNoCase(name))
        {
            RemoveCrewAt(i);
            return true;
        }
    return false;
}

// True for a name that can be seen in the current list or is already ordered, covering both what
// could be added and what could be removed.
bool CQorTransevacMenu::ContainsName(const BLWString& name) const
{
    if (!IsShown())
        return false;
    if (mSquadList != nullptr && mSquadList->ContainsName(name))
        return true;
    for (int32_t i = 0; i < mVehicleCount; ++i)
        if (mVehicles[static_cast<size_t>(i)].GetName().EqualsNoCase(name))
            return true;
    for (int32_t i = 0; i < mCrewCount; ++i)
        if (mCrew[static_cast<size_t>(i)].GetName().EqualsNoCase(name))
            return true;
    return false;
}

// A special mission is already running: its transport helicopter loads the units and the game
// resumes. For another mission, a load of that mission is requested instead. The menu is hidden
// either way.
void CQorTransevacMenu::Send()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const ECampaignMissionEntry* mission =
        progress != nullptr ? progress->FindMission(mMissionIndex) : nullptr;
    QOR::Game* game = QOR::Game::GetInstance();
    if (mission != nullptr && mission->mSpecialMission)
    {
        EVFTransEvac* helicopter = nullptr;
        if (EScene* scene = EScene::GetInstance())
            scene->ForEachActor(
                [&helicopter](EActor* actor)
                {
                    // Once a helicopter is found the remaining actors are passed over, so the
                    // first match is used.
                    auto* vehicle = helicopter == nullptr ? dynamic_cast<EVehicle*>(actor) : nullptr;
                    if (vehicle != nullptr && vehicle->GetFunctionType() == EVFTransEvac::kType)
                        helicopter = dynamic_cast<EVFTransEvac*>(vehicle->GetEquipment());
                });
        if (helicopter != nullptr)
            helicopter->LoadOrderedUnits();
        // The order getters answer only below the counts, so the helicopter has to be served
        // before they are reset.
        ResetCounts();
        if (game != nullptr)
            game->Resume();
    }
    else if (game != nullptr)
    {
        // The counts are kept here: the order must still be readable through the hooks after the
        // menu is hidden.
        game->SetPendingLoad(static_cast<uint32_t>(mMissionIndex), true);
    }
    Hide();
}

// Department buttons act on press, slots and the send button on release. What they don't take goes
// to the base class, and a press it handled may then be a purchase from the squad list.
bool CQorTransevacMenu::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (source != nullptr && kind == kUIEventPress)
    {
        for (int32_t group = 0; group < kDepartmentCount; ++group)
            if (source == mGroups[static_cast<size_t>(group)])
            {
                SelectDepartment(BLWString(kDepartments[group]));
                return true;
            }
    }
    if (source != nullptr && kind == kUIEventRelease)
    {
        // Only occupied slots are compared; a release on an empty one goes on to the base class.
        // The loop must end after a removal, which changes the count and shifts the records.
        for (int32_t slot = 0; slot < mVehicleCount; ++slot)
            if (source == mVehicleSlots[static_cast<size_t>(slot)])
            {
                RemoveVehicleAt(slot);
                return true;
            }
        for (int32_t slot = 0; slot < mCrewCount; ++slot)
            if (source == mCrewSlots[static_cast<size_t>(slot)])
            {
                RemoveCrewAt(slot);
                return true;
            }
        if (source == mSend)
        {
            Send();
            return true;
        }
    }
    // The base class goes first, and the list's selection is read only after it has handled the
    // press.
    const bool handled = CQorSlidingDialog::OnEvent(event);
    if (handled && kind == kUIEventPress && source != nullptr && mSquadList != nullptr)
    {
        const UIElement* element = source->AsElement();
        const UIContainer* parent = element != nullptr ? element->GetParent() : nullptr;
        // Only a press on a direct child of a list row buys; other handled presses end here.
        if (parent != nullptr && std::strcmp(parent->GetClassName(), "UIQorSquadListElement") == 0)
        {
            if (const SquadEntry* entry = mSquadList->GetEntry(mSquadList->GetSelection()))
            {
                // The unit is fetched from the catalogue by id because adding it refills the squad
                // list, so the list's entry must not be used after the call.
                const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
                if (catalogue != nullptr && entry->isVehicle)
                    AddVehicle(catalogue->FindVehicle(entry->unitId));
                else if (catalogue != nullptr)
                    AddCrew(catalogue->FindPersonnel(entry->unitId));
            }
        }
    }
    return handled;
}

// Null from the count upwards, even if an old record still lies there. The pointer is into the
// menu's own array, and later adds, removals or resets change what it shows.
const SquadEntry* CQorTransevacMenu::GetCrewRecord(int32_t index) const
{
    return index >= 0 && index < mCrewCount ? &mCrew[static_cast<size_t>(index)] : nullptr;
}

const SquadEntry* CQorTransevacMenu::GetVehicleRecord(int32_t index) const
{
    return index >= 0 && index < mVehicleCount ? &mVehicles[static_cast<size_t>(index)] : nullptr;
}

// Forgets the order without touching budget, records or slot pictures; the next Show sets the
// visible side right again.
void CQorTransevacMenu::ResetCounts()
{
    mCrewCount = 0;
    mVehicleCount = 0;
}

// Bounded by the number of slots and not by the order, because the remove methods need the button
// of a slot that has just become empty.
UIGeneralButton* CQorTransevacMenu::GetVehicleSlot(int32_t slot) const
{
    return slot >= 0 && slot < kVehicleSlots ? mVehicleSlots[static_cast<size_t>(slot)] : nullptr;
}

UIGeneralButton* CQorTransevacMenu::GetCrewSlot(int32_t slot) const
{
    return slot >= 0 && slot < kCrewSlots ? mCrewSlots[static_cast<size_t>(slot)] : nullptr;
}

UIToggleButton* CQorTransevacMenu::GetDepartmentButton(int32_t group) const
{
    return group >= 0 && group < kDepartmentCount ? mGroups[static_cast<size_t>(group)] : nullptr;
}

// The hooks capture nothing and ask GetInstance at each call, so they may be installed before a
// menu exists and stay valid after it is gone. Without a menu they return false or do nothing.
void CQorTransevacMenu::InstallHooks()
{
    GameHooks& game = GetGameHooks();
    game.hasTransportMenu = [] { return GetInstance() != nullptr; };
    game.transportVehicleOrder = [](int32_t index, TransportVehicleOrder& entry)
    {
        const CQorTransevacMenu* menu = GetInstance();
        const SquadEntry* record = menu != nullptr ? menu->GetVehicleRecord(index) : nullptr;
        // False tells the caller there is no order at this index; the entry is then left
        // unchanged.
        if (record == nullptr)
            return false;
        entry.mPrototype = record->vehicle.mPrototype;
        entry.mAlternativePrototype = record->vehicle.mAlternativePrototype;
        entry.mSeats = record->vehicle.mSpace;
        entry.mTransportPlaces = record->vehicle.mLoadSpace;
        entry.mSpeed = static_cast<float>(record->vehicle.mSpeed);
        return true;
    };
    // A person is passed on by unit id alone, while a vehicle order carries prototypes, places and
    // speed.
    game.transportPersonOrder = [](int32_t index, BLWString& unitName)
    {
        const CQorTransevacMenu* menu = GetInstance();
        const SquadEntry* record = menu != nullptr ? menu->GetCrewRecord(index) : nullptr;
        if (record == nullptr)
            return false;
        unitName = record->unitId;
        return true;
    };
    game.clearTransportOrder = []
    {
        if (CQorTransevacMenu* menu = GetInstance())
            menu->ResetCounts();
    };
    GetInputHooks().isUnitTransportMenuShown = []
    {
        const CQorTransevacMenu* menu = GetInstance();
        return menu != nullptr && menu->IsShown();
    };
    // Reads the table again from the default path, so changed presets apply from the next
    // SetMission.
    GetModReloadHooks().loadTransAid = []
    {
        if (CQorTransevacMenu* menu = GetInstance())
            menu->LoadTransAid();
    };
}

// Has to clear the same six hooks that InstallHooks sets; a new hook belongs in both and in
// HooksInstalled.
void CQorTransevacMenu::RemoveHooks()
{
    GameHooks& game = GetGameHooks();
    game.hasTransportMenu = nullptr;
    game.transportVehicleOrder = nullptr;
    game.transportPersonOrder = nullptr;
    game.clearTransportOrder = nullptr;
    GetInputHooks().isUnitTransportMenuShown = nullptr;
    GetModReloadHooks().loadTransAid = nullptr;
}

bool CQorTransevacMenu::HooksInstalled()
{
    const GameHooks& game = GetGameHooks();
    return game.hasTransportMenu && game.transportVehicleOrder && game.transportPersonOrder &&
           game.clearTransportOrder && GetInputHooks().isUnitTransportMenuShown &&
           GetModReloadHooks().loadTransAid;
}

// ---------------------------------------------------------------- voice

namespace
{

// The gate for all voice functions: a menu that exists but is hidden counts as none, so commands
// then return false or do nothing.
CQorTransevacMenu* OpenMenu()
{
    CQorTransevacMenu* menu = CQorTransevacMenu::GetInstance();
    return menu != nullptr && menu->IsShown() ? menu : nullptr;
}

// Null becomes an empty text.
BLWString Wide(const char* text)
{
    return BLWString(text != nullptr ? text : "");
}

} // namespace

bool TransevacVoiceHud::IsTransportMenuOpen()
{
    return OpenMenu() != nullptr;
}

void TransevacVoiceHud::SetTransportTab(const char* service)
{
    if (CQorTransevacMenu* menu = OpenMenu())
        menu->SelectDepartment(Wide(service));
}

// Only asks whether the name is listed or ordered; nothing is selected or bought.
bool TransevacVoiceHud::TransportPick(const char* name)
{
    const CQorTransevacMenu* menu = OpenMenu();
    return menu != nullptr && menu->ContainsName(Wide(name));
}

// False also when the unit is not in the department now shown, the slots are full or the budget is
// too small.
bool TransevacVoiceHud::TransportAddVehicle(const char* name)
{
    CQorTransevacMenu* menu = OpenMenu();
    return menu != nullptr && menu->AddVehicleByName(Wide(name));
}

bool TransevacVoiceHud::TransportRemoveVehicle(const char* name)
{
    CQorTransevacMenu* menu = OpenMenu();
    return menu != nullptr && menu->RemoveVehicleByName(Wide(name));
}

bool TransevacVoiceHud::TransportAddCrew(const char* name)
{
    CQorTransevacMenu* menu = OpenMenu();
    return menu != nullptr && menu->AddCrewByName(Wide(name));
}

bool TransevacVoiceHud::TransportRemoveCrew(const char* name)
{
    CQorTransevacMenu* menu = OpenMenu();
    return menu != nullptr && menu->RemoveCrewByName(Wide(name));
}

// Same path as a release of the send button, with no check that anything has been ordered.
void TransevacVoiceHud::TransportSend()
{
    if (CQorTransevacMenu* menu = OpenMenu())
        menu->Send();
}
