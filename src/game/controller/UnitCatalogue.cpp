/*
 * Builds lists of equipment, personnel and vehicles from one unit.xml per folder and answers
 * lookups and per-mission questions about them. A scan collects the paths, loads each document
 * into a new unit and keeps the unit when that succeeds. Each missions element becomes a settings
 * record, which a campaign or freeplay map then finds by mission number, with number 0 as the
 * fallback. Vehicles point straight at the personnel and equipment they name, so those must be
 * loaded earlier and deleted later. Questions about settings that take no mission number follow
 * the running game's mission, so their answers change with it.
 */
#include "game/controller/UnitCatalogue.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FSDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

// The folder ends in a slash because the scan appends it to a base path and then appends unit
// folder names to the result. The short name is what callers pass in, compared without regard to
// case.
struct Department
{
    const char16_t* folder;
    const char16_t* shortName;
};

// The position in this table is the department number that units store and the scans take, so
// reordering the rows changes the meaning of both those numbers and kScanOrder.
constexpr Department kDepartments[kDepartmentCount] = {
    {u"Fire Department/", u"Fire Dept"},
    {u"Police/", u"Police"},
    {u"Ambulance/", u"Ambulance"},
    {u"TEC/", u"TEC"},
};

// Personnel and vehicles are scanned in this department order.
constexpr int32_t kScanOrder[kDepartmentCount] = {0, 2, 1, 3};

BLWString Concat(const BLWString& a, const char16_t* b)
{
    BLWString result(a);
    result.Append(b);
    return result;
}

BLWString Concat(const BLWString& a, const BLWString& b)
{
    BLWString result(a);
    result.Append(b);
    return result;
}

// Turns a null text into an empty one, since the "%S" arguments and the std::u16string built from
// the result need a real pointer.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

// Keeps the unit's prototype loaded through the prototype manager's
// precache list; without a manager (tools, tests) nothing is kept.
void PrecacheUnitPrototype(const char16_t* name)
{
    if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        manager->PrecacheSinglePrototype(BLWString(name));
}

// The first unit, in load order, that the test accepts; null when none does.
template <typename Unit, typename Test>
Unit* FindFirst(const std::vector<std::unique_ptr<Unit>>& units, Test test)
{
    // When several units match, the one loaded first wins. The pointer stays owned by the list and
    // is valid until the units are deleted.
    for (const auto& unit : units)
    {
        if (test(*unit))
            return unit.get();
    }
    return nullptr;
}

bool Contains(const std::vector<int32_t>& numbers, int32_t number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The running game's mission number, or false without a game or mission.
bool CurrentMission(int32_t* number)
{
    // On false the output is left untouched, so callers set their own starting value. A true
    // answer may still carry -1, which the callers treat as a case of its own.
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission == nullptr)
        return false;
    *number = mission->GetMissionNumber();
    return true;
}

// "value" of a missions element, split as console words are: blanks and
// commas separate, double quotes group; each token read with atoi.
void ReadMissionNumbers(const char16_t* value, std::vector<int32_t>& numbers)
{
    // "1, 2 5" gives 1, 2 and 5. A token that is no number reads as 0, which is also the number of
    // the fallback record.
    const BLTokenizer tokens{BLString(value)};
    for (int32_t index = 0; index < tokens.Count(); ++index)
    {
        const char* token = tokens.GetToken(index).GetText();
        numbers.push_back(static_cast<int32_t>(std::atoi(token != nullptr ? token : "")));
    }
}

// A missing child leaves the output as it was, so the caller's initial value serves as the
// default.
void ReadInt(const BLXmlElement& parent, const char* child, int32_t* out)
{
    if (const BLXmlElement* element = parent.FirstChildElement(child))
        element->Attribute("value", out);
}

BLWString AttributeText(const BLXmlElement& element, const char* name)
{
    const char16_t* value = element.Attribute(name);
    return BLWString(value != nullptr ? value : u"");
}

// The tag suffix ("_" + tag) of a record, and its tag.
BLWString ReadTag(const BLXmlElement& missions, BLWString* tag)
{
    // A tag named "x" gives the suffix "_x". Without a tag element the suffix is empty and the
    // output tag is not written, so the text ids end in the plain unit id.
    const BLXmlElement* element = missions.FirstChildElement("tag");
    if (element == nullptr)
        return BLWString(u"");
    *tag = AttributeText(*element, "name");
    return Concat(BLWString(u"_"), *tag);
}

// Without a "value" attribute the record stays empty: it lists no mission, so LoadUnit enters it
// in no map and no lookup by mission reaches it. The caller must have set mId before, because the
// texts are built from it.
void ParseSettings(const BLXmlElement& missions, const BLWString& iconBase, PersonnelSettings& settings)
{
    const char16_t* value = missions.Attribute("value");
    if (value == nullptr)
        return;
    ReadMissionNumbers(value, settings.mMissions);
    if (const BLXmlElement* prototype = missions.FirstChildElement("prototype"))
    {
        const char16_t* name = prototype->Attribute("name");
        const char16_t* alternative = prototype->Attribute("alternative");
        for (const char16_t* present : {name, alternative})
        {
            if (present != nullptr)
                PrecacheUnitPrototype(present);
        }
        // The single prototype stands for level 0. It is read before the list of levels, so an
        // entry of level 0 in that list replaces it.
        if (settings.mPrototypeLevels.find(0) == settings.mPrototypeLevels.end())
            settings.mPrototypeLevels[0] = StringPair{BLWString(name != nullptr ? name : u""),
                                                      BLWString(alternative != nullptr ? alternative : u"")};
    }
    if (const BLXmlElement* prototypes = missions.FirstChildElement("prototypes"))
    {
        for (const BLXmlElement* prototype = prototypes->FirstChildElement("prototype"); prototype != nullptr;
             prototype = prototype->NextSiblingElement("prototype"))
        {
            const char16_t* name = prototype->Attribute("name");
            const char16_t* alternative = prototype->Attribute("alternative");
            int32_t level = 0;
            prototype->Attribute("level", &level);
            for (const char16_t* present : {name, alternative})
            {
                if (present != nullptr)
                    PrecacheUnitPrototype(present);
            }
            // Assignment lets a later entry of the same level replace an earlier one, unlike the
            // mission maps, where the first record stays.
            settings.mPrototypeLevels[level] =
                StringPair{BLWString(name != nullptr ? name : u""),
                           BLWString(alternative != nullptr ? alternative : u"")};
        }
    }
    ReadInt(missions, "price", &settings.mPrice);
    ReadInt(missions, "space", &settings.mSpace);
    // The tag has to be read before the texts are filled, because its suffix becomes part of each
    // file name and text id except the default one.
    const BLWString suffix = ReadTag(missions, &settings.mTag);
    settings.mTexts.Fill(iconBase, settings.mId, suffix);
}

// Differs from the personnel overload in that a vehicle has one prototype pair without levels and
// resolves its crew and equipment ids to pointers at once. An id that is not loaded yet is
// therefore reported and dropped, not looked up again later.
void ParseSettings(const BLXmlElement& missions, const BLWString& iconBase, VehicleSettings& settings)
{
    const char16_t* value = missions.Attribute("value");
    if (value == nullptr)
        return;
    ReadMissionNumbers(value, settings.mMissions);
    if (const BLXmlElement* prototype = missions.FirstChildElement("prototype"))
    {
        if (const char16_t* name = prototype->Attribute("name"))
        {
            settings.mPrototype = BLWString(name);
            PrecacheUnitPrototype(name);
        }
        if (const char16_t* alternative = prototype->Attribute("alternative"))
        {
            settings.mAlternativePrototype = BLWString(alternative);
            PrecacheUnitPrototype(alternative);
        }
    }
    ReadInt(missions, "price", &settings.mPrice);
    ReadInt(missions, "space", &settings.mSpace);
    ReadInt(missions, "loadspace", &settings.mLoadSpace);
    int32_t hidden = 0;
    ReadInt(missions, "hidden", &hidden);
    // Only a value above 0 hides the vehicle; a missing element, 0 or a negative number leaves it
    // visible.
    settings.mHidden = hidden > 0;
    ReadInt(missions, "sendmode", &settings.mSendMode);
    ReadInt(missions, "speed", &settings.mSpeed);
    const BLWString suffix = ReadTag(missions, &settings.mTag);
    settings.mTexts.Fill(iconBase, settings.mId, suffix);

    // References are resolved through the global instance, not through the catalogue that is
    // loading. While there is no instance, each crew and equipment reference counts as unknown.
    UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    if (const BLXmlElement* personnel = missions.FirstChildElement("personnel"))
    {
        for (const BLXmlElement* unit = personnel->FirstChildElement("unit"); unit != nullptr;
             unit = unit->NextSiblingElement("unit"))
        {
            const BLWString id = AttributeText(*unit, "id");
            // The crew entry keeps this pointer without owning it. Further loading does not
            // invalidate it, since the catalogue's list holds the units by unique_ptr and growth
            // moves only those.
            PersonnelUnit* found = catalogue != nullptr ? catalogue->FindPersonnel(id) : nullptr;
            if (found == nullptr)
            {
                ConsolePrintf("%S refers to unknown personnel unit %S", Text(settings.mId), Text(id));
                // One bad reference costs only that crew member; the vehicle and the remaining
                // entries still load.
                continue;
            }
            // The count is 0 unless a "defaultcount" child gives another, so a listed member
            // without one is known to the vehicle but not counted as default crew.
            CrewEntry entry{found, 0};
            ReadInt(*unit, "defaultcount", &entry.mDefaultCount);
            settings.mCrew.push_back(entry);
        }
    }
    if (const BLXmlElement* equipment = missions.FirstChildElement("equipment"))
    {
        for (const BLXmlElement* unit = equipment->FirstChildElement("unit"); unit != nullptr;
             unit = unit->NextSiblingElement("unit"))
        {
            const BLWString id = AttributeText(*unit, "id");
            EquipmentUnit* found = catalogue != nullptr ? catalogue->FindEquipment(id) : nullptr;
            if (found == nullptr)
            {
                ConsolePrintf("%S refers to unknown equipment item %S", Text(settings.mId), Text(id));
                continue;
            }
            settings.mEquipmentItems.push_back(found);
        }
    }
}

// Shared by personnel and vehicles; the overload of ParseSettings is picked by the unit's settings
// type. It empties the unit first and returns false when the root element or its id is missing, in
// which case the caller discards the unit.
template <class UnitType>
bool LoadUnit(UnitType& unit, const BLXmlDocument& document, const BLWString& path, int32_t department,
              const char* kind)
{
    using Settings = typename UnitType::SettingsType;
    unit.mDepartment = department;
    unit.mSettings.clear();
    unit.mCampaignSettings.clear();
    unit.mFreeplaySettings.clear();
    const BLXmlElement* root = document.FirstChildElement("unit");
    if (root == nullptr)
    {
        ConsolePrintf("%S: errorneous unit definition", Text(path));
        return false;
    }
    const BLWSplitPath split(path);
    const BLWString folder = Concat(split.mDevice, split.mDirectory);
    ConsolePrintf("Loading %s %S...", kind, Text(folder));
    const char16_t* id = root->Attribute("id");
    if (id == nullptr)
    {
        ConsolePrintf("%S: missing unit id", Text(path));
        return false;
    }
    unit.mId = BLWString(id);
    unit.mFolder = folder;
    // This base has a slash between device and directory, while mFolder joins the two directly, so
    // the strings are not interchangeable.
    const BLWString iconBase = Concat(Concat(split.mDevice, u"/"), split.mDirectory);
    // Campaign and freeplay sections have the same form, so one loop reads both and differs only
    // in the map it fills. A missing section leaves its map empty.
    const struct
    {
        const char* element;
        std::map<int32_t, Settings*>* map;
    } groups[] = {{"campaign", &unit.mCampaignSettings}, {"freeplay", &unit.mFreeplaySettings}};
    for (const auto& group : groups)
    {
        const BLXmlElement* holder = root->FirstChildElement(group.element);
        if (holder == nullptr)
            continue;
        for (const BLXmlElement* missions = holder->FirstChildElement("missions"); missions != nullptr;
             missions = missions->NextSiblingElement("missions"))
        {
            auto settings = std::make_unique<Settings>();
            settings->mId = unit.mId;
            ParseSettings(*missions, iconBase, *settings);
            // The maps hold plain pointers to a record that mSettings owns; moving the unique_ptr
            // afterwards does not move the record. With the records "1 2" and "2 3", mission 2
            // stays with the first and mission 3 goes to the second.
            for (int32_t number : settings->mMissions)
                group.map->emplace(number, settings.get()); // the first record keeps a number
            unit.mSettings.push_back(std::move(settings));
        }
    }
    return true;
}

// No settings count as not visible, which lets callers pass on the result of a lookup without
// testing it.
template <class Settings>
bool Visible(const Settings* settings)
{
    return settings != nullptr && !settings->mHidden;
}

// The unit type must be named by the caller, as it cannot be deduced from its nested settings
// type. A unit is new only for a mission not yet played that its record lists by number: a record
// listing only 0 is what the lookup finds for mission 5, but it does not make the unit new there.
template <class UnitType>
bool IsNewFor(const typename UnitType::SettingsType* settings, int32_t m)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (!Visible(settings) || game == nullptr || m < 0 || settings->mMissions.empty())
        return false;
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress != nullptr && progress->IsMissionPlayed(m))
        return false;
    return Contains(settings->mMissions, m);
}

// The number itself must be in the record. Settings reached through the fallback to 0 do not
// count, unlike in IsAvailable.
template <class Settings>
bool IsListedFor(const Settings* settings, int32_t m)
{
    return Visible(settings) && QOR::Game::GetInstance() != nullptr && Contains(settings->mMissions, m);
}

// Mission number -1 passes CurrentMission but is turned down by IsNewFor, which rejects negative
// numbers, so nothing is new in such a mission.
template <class UnitType>
bool IsNew(const UnitType* unit)
{
    int32_t number = 0;
    if (unit == nullptr || !CurrentMission(&number))
        return false;
    return IsNewFor<UnitType>(unit->GetCurrentSettings(), number);
}

// Needs a game with a mission; without either nothing is available, even though GetCurrentSettings
// would still find a record.
template <class Settings>
bool IsAvailable(const Settings* settings)
{
    if (!Visible(settings) || QOR::Game::GetInstance() == nullptr)
        return false;
    int32_t number = 0;
    if (!CurrentMission(&number))
        return false;
    // In mission -1 any visible unit is available. Otherwise the record has to list the mission or
    // 0: in mission 7 a record with "0" passes, and one with "3" does not.
    return number == -1 || Contains(settings->mMissions, number) || Contains(settings->mMissions, 0);
}

} // namespace

// Only the names are put together here; no file or text is looked up. For id "A" and suffix "_x"
// the tooltip is "ID_TOOLTIP_A_x" and the icon is the base followed by "icon_x". The base must end
// in a separator, as none is added.
void UnitTexts::Fill(const BLWString& iconBase, const BLWString& id, const BLWString& suffix)
{
    mDefault = BLWString(u"ID_DEFAULT");
    mIcon = Concat(Concat(iconBase, u"icon"), suffix);
    mImage = Concat(Concat(iconBase, u"unit"), suffix);
    mDatabase = Concat(Concat(BLWString(u"ID_DATABASE_"), id), suffix);
    mTooltip = Concat(Concat(BLWString(u"ID_TOOLTIP_"), id), suffix);
    mPurpose = Concat(Concat(BLWString(u"ID_PURPOSE_"), id), suffix);
}

bool EquipmentUnit::Load(const BLXmlDocument& document, const BLWString& path)
{
    const BLXmlElement* root = document.FirstChildElement("unit");
    if (root == nullptr)
    {
        ConsolePrintf("%S: errorneous unit definition", Text(path));
        return false;
    }
    const BLWSplitPath split(path);
    const BLWString folder = Concat(split.mDevice, split.mDirectory);
    ConsolePrintf("Loading equipment %S...", Text(folder));
    if (const char16_t* id = root->Attribute("id"))
    {
        mFolder = folder;
        mId = BLWString(id);
        // Equipment has no mission records and so no tag: one set of texts with an empty suffix
        // serves the item everywhere.
        mTexts.Fill(folder, mId, BLWString(u""));
        if (const char16_t* prototype = root->Attribute("prototype"))
            mTexts.mPrototype = BLWString(prototype);
    }
    return true;
}

// Looks for the exact mission first and for record 0 second. With records for 0 and 3, mission 3
// gets its own and mission 4 gets record 0; the result is null when neither exists.
template <class Settings>
const Settings* Unit<Settings>::GetSettings(int32_t mission, bool freeplay) const
{
    const std::map<int32_t, Settings*>& map = freeplay ? mFreeplaySettings : mCampaignSettings;
    auto found = map.find(mission);
    if (found == map.end())
        found = map.find(0);
    return found != map.end() ? found->second : nullptr;
}

// Null when the campaign map has neither a record for the running mission nor one for 0, so
// callers must test the result.
template <class Settings>
const Settings* Unit<Settings>::GetCurrentSettings() const
{
    // No freeplay controller runs yet: the campaign map answers.
    int32_t number = 0;
    if (!CurrentMission(&number))
        number = 0;
    auto found = mCampaignSettings.end();
    // Mission -1 takes the record with the lowest number. On an empty map begin() equals end(), so
    // the fallback below still runs and the result is null.
    if (number == -1)
        found = mCampaignSettings.begin();
    else
        found = mCampaignSettings.find(number);
    if (found == mCampaignSettings.end())
        found = mCampaignSettings.find(0);
    return found != mCampaignSettings.end() ? found->second : nullptr;
}

// The member templates are defined in this source file, so these instantiations are what other
// sources link against; a further settings type needs its own line here.
template class Unit<PersonnelSettings>;
template class Unit<VehicleSettings>;

bool PersonnelUnit::Load(const BLXmlDocument& document, const BLWString& path, int32_t department)
{
    if (!LoadUnit(*this, document, path, department, "personnel"))
        return false;
    const BLXmlElement* root = document.RootElement();
    // The group belongs to the whole unit, not to a mission record. A missing attribute gives an
    // empty group, which ListUpgradeGroup treats as belonging to none.
    const char16_t* group = root != nullptr ? root->Attribute("upgradegroup") : nullptr;
    mUpgradeGroup = BLWString(group != nullptr ? group : u"");
    return true;
}

// The named unit is part of its own result, and the members come in load order. An unknown id or
// an empty group gives an empty list; without that test, all units without a group would count as
// one.
std::vector<const PersonnelUnit*> UnitCatalogue::ListUpgradeGroup(const BLWString& id) const
{
    std::vector<const PersonnelUnit*> members;
    const PersonnelUnit* named = FindPersonnel(id);
    if (named == nullptr || named->mUpgradeGroup.IsEmpty())
        return members;
    for (const auto& unit : mPersonnel)
    {
        if (unit->mUpgradeGroup.EqualsNoCase(named->mUpgradeGroup))
            members.push_back(unit.get());
    }
    return members;
}

bool VehicleUnit::Load(const BLXmlDocument& document, const BLWString& path, int32_t department)
{
    return LoadUnit(*this, document, path, department, "vehicle");
}

// Gives one id per crew entry whatever its default count is, so an entry with count 0 appears too.
// The unit pointer needs no test, because parsing adds no entry for an unknown id.
std::vector<BLWString> VehicleUnit::GetDefaultCrewIds() const
{
    std::vector<BLWString> ids;
    if (const VehicleSettings* settings = GetCurrentSettings())
    {
        for (const CrewEntry& entry : settings->mCrew)
            ids.push_back(entry.mUnit->mId);
    }
    return ids;
}

UnitCatalogue::~UnitCatalogue()
{
    DeleteUnits();
}

// Equipment and personnel must be complete before the first vehicle, or its crew and items are
// dropped as unknown. The scans only append: calling this on a filled catalogue adds each unit a
// second time, which is why Reload deletes first.
void UnitCatalogue::ScanUnits()
{
    ConsolePrintf("Scanning units...");
    ScanEquipment();
    for (int32_t department : kScanOrder)
        ScanPersonnel(department);
    for (int32_t department : kScanOrder)
        ScanVehicles(department);
}

// Looks only at the direct subfolders and enters a path for each without checking that the file
// exists; ScanFolder reports the ones that fail to load. Using the path as tree key makes the load
// order independent of the order in which the file system lists the folders.
void UnitCatalogue::CollectUnitFiles(const BLWString& folder, BLMapTree<BLWString, int32_t>& paths)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    FSFinder* finder = fs->FindFirst(Concat(folder, u"*.*"), true);
    if (finder == nullptr)
        return;
    // FindFirst already stands on an entry, so the body runs before the first FindNext.
    do
    {
        const BLWString& name = finder->GetName();
        // In a do-while loop, continue jumps to the condition, so FindNext still moves on from a
        // skipped entry.
        if (!finder->IsDirectory() || name.EqualsNoCase(u".") || name.EqualsNoCase(u"..") ||
            name.EqualsNoCase(u".svn"))
            continue;
        paths.Insert(Concat(Concat(folder, name), u"/unit.xml"), 0);
    } while (fs->FindNext(finder));
    fs->FindClose(finder);
}

namespace
{

// Loads each collected file in ascending order; paths through a ".svn"
// folder are passed over.
template <class Load>
void ScanFolder(const BLWString& folder, const char* scanner, Load load)
{
    BLMapTree<BLWString, int32_t> paths;
    UnitCatalogue::CollectUnitFiles(folder, paths);
    for (auto* node = paths.First(); node != nullptr; node = paths.Next(node))
    {
        // Collecting skips a subfolder named ".svn"; this test covers the whole path, so it also
        // applies when the scanned folder itself lies below one.
        const std::u16string path(Text(node->mKey));
        if (path.find(u"/.svn/") != std::u16string::npos)
            continue;
        BLXmlDocument document;
        if (!document.LoadFile(path.c_str()))
        {
            ConsolePrintf("?%s: %S not found or error in file", scanner, path.c_str());
            // A missing or broken file costs only its own unit; the scan goes on with the next
            // path.
            continue;
        }
        load(document, node->mKey);
    }
}

} // namespace

void UnitCatalogue::ScanEquipment()
{
    ConsolePrintf("Scanning equipment...");
    ScanFolder(BLWString(u"mod:Units/Equipment/"), "ScanEquipment",
               [this](const BLXmlDocument& document, const BLWString& path)
               { LoadEquipment(document, path); });
}

void UnitCatalogue::ScanPersonnel(int32_t department)
{
    // The number indexes kDepartments below, so anything outside the table has to be turned away
    // first. Department 1 scans "mod:Units/Personnel/Police/".
    if (department < 0 || department >= kDepartmentCount)
        return;
    ConsolePrintf("Scanning personnel...");
    ScanFolder(Concat(BLWString(u"mod:Units/Personnel/"), kDepartments[department].folder), "ScanPersonnel",
               [this, department](const BLXmlDocument& document, const BLWString& path)
               { LoadPersonnel(document, path, department); });
}

void UnitCatalogue::ScanVehicles(int32_t department)
{
    if (department < 0 || department >= kDepartmentCount)
        return;
    ConsolePrintf("Scanning vehicles...");
    ScanFolder(Concat(BLWString(u"mod:Units/Vehicles/"), kDepartments[department].folder), "ScanVehicles",
               [this, department](const BLXmlDocument& document, const BLWString& path)
               { LoadVehicle(document, path, department); });
}

void UnitCatalogue::LoadEquipment(const BLXmlDocument& document, const BLWString& path)
{
    // The unit joins the list only after Load succeeded; a failed one is freed when this method
    // returns, so no half-read unit can be found.
    auto unit = std::make_unique<EquipmentUnit>();
    if (unit->Load(document, path))
        mEquipment.push_back(std::move(unit));
    else
        ConsolePrintf("?LoadEquipment: error loading %s", BLString(Text(path)).GetText());
}

void UnitCatalogue::LoadPersonnel(const BLXmlDocument& document, const BLWString& path, int32_t department)
{
    auto unit = std::make_unique<PersonnelUnit>();
    if (unit->Load(document, path, department))
        mPersonnel.push_back(std::move(unit));
    else
        ConsolePrintf("?LoadPersonnel: error loading %s", BLString(Text(path)).GetText());
}

void UnitCatalogue::LoadVehicle(const BLXmlDocument& document, const BLWString& path, int32_t department)
{
    // The vehicle is not in the list while it loads, but the personnel and equipment lists are
    // already searched for its references.
    auto unit = std::make_unique<VehicleUnit>();
    if (unit->Load(document, path, department))
        mVehicles.push_back(std::move(unit));
    else
        ConsolePrintf("?LoadVehicle: error loading %s", BLString(Text(path)).GetText());
}

// All unit and settings pointers handed out before dangle after this, so code that keeps a unit
// has to look it up again by id.
void UnitCatalogue::DeleteUnits()
{
    ConsolePrintf("Deleting units...");
    // vehicles refer to personnel and equipment: they go first
    mVehicles.clear();
    mPersonnel.clear();
    mEquipment.clear();
}

void UnitCatalogue::Reload()
{
    DeleteUnits();
    ScanUnits();
}

EquipmentUnit* UnitCatalogue::FindEquipment(const BLWString& id) const
{
    return FindFirst(mEquipment, [&id](const EquipmentUnit& unit) { return unit.mId.EqualsNoCase(id); });
}

// An id used twice resolves to the unit loaded first. Across departments that follows the scan
// order: with the same id in departments 1 and 2, the unit of department 2 is found.
PersonnelUnit* UnitCatalogue::FindPersonnel(const BLWString& id) const
{
    return FindFirst(mPersonnel, [&id](const PersonnelUnit& unit) { return unit.mId.EqualsNoCase(id); });
}

VehicleUnit* UnitCatalogue::FindVehicle(const BLWString& id) const
{
    return FindFirst(mVehicles, [&id](const VehicleUnit& unit) { return unit.mId.EqualsNoCase(id); });
}

// Searches through the current settings, so a vehicle with no record for the running mission and
// none for 0 is not found here, although FindVehicle finds it.
VehicleUnit* UnitCatalogue::FindVehicleBySettingsId(const BLWString& id) const
{
    return FindFirst(mVehicles,
                     [&id](const VehicleUnit& unit)
                     {
                         const VehicleSettings* settings = unit.GetCurrentSettings();
                         return settings != nullptr && settings->mId.EqualsNoCase(id);
                     });
}

// Compares only the main prototype of the current settings; the alternative one does not lead to
// the vehicle.
VehicleUnit* UnitCatalogue::FindVehicleByPrototype(const BLWString& prototype) const
{
    return FindFirst(mVehicles,
                     [&prototype](const VehicleUnit& unit)
                     {
                         const VehicleSettings* settings = unit.GetCurrentSettings();
                         return settings != nullptr && settings->mPrototype.EqualsNoCase(prototype);
                     });
}

// The prototype depends on the unit's upgrade level, so the same name can find a unit at one level
// and miss it at another. A level without an entry falls back to level 0: at level 2 with entries
// for 0 and 1, the names of level 0 are compared.
PersonnelUnit* UnitCatalogue::FindPersonnelByPrototype(const BLWString& prototype) const
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    for (const auto& unit : mPersonnel)
    {
        const PersonnelSettings* settings = unit->GetCurrentSettings();
        if (settings == nullptr)
            continue;
        const int32_t level = progress != nullptr ? progress->GetUnitLevel(Text(unit->mId)) : 0;
        auto entry = settings->mPrototypeLevels.find(level);
        if (entry == settings->mPrototypeLevels.end())
        {
            // Level 0 was just searched for and is missing, so there is nothing to fall back to.
            if (level == 0)
                continue;
            entry = settings->mPrototypeLevels.find(0);
            if (entry == settings->mPrototypeLevels.end())
                continue;
        }
        const StringPair& names = entry->second;
        // The test for an empty second name keeps an empty search text from matching a unit merely
        // because it has no alternative.
        if (names.mFirst.EqualsNoCase(prototype) ||
            (!names.mSecond.IsEmpty() && names.mSecond.EqualsNoCase(prototype)))
            return unit.get();
    }
    return nullptr;
}

// A configured speed of 18 comes out as about 20; a prototype that no vehicle currently uses gets
// 15. The settings are read without a null test because the lookup accepts only vehicles whose
// current settings exist.
float UnitCatalogue::GetVehicleSpeed(const BLWString& prototype) const
{
    if (const VehicleUnit* unit = FindVehicleByPrototype(prototype))
        return static_cast<float>(static_cast<float>(unit->GetCurrentSettings()->mSpeed) / 0.9f);
    return 15.0f;
}

int32_t UnitCatalogue::GetDepartmentIndex(const BLWString& shortName)
{
    for (int32_t index = 0; index < kDepartmentCount; ++index)
    {
        if (shortName.EqualsNoCase(kDepartments[index].shortName))
            return index;
    }
    return -1;
}

std::vector<PersonnelUnit*> UnitCatalogue::GetPersonnelOfDepartment(const BLWString& shortName) const
{
    std::vector<PersonnelUnit*> units;
    // An unknown name gives -1, which no scanned unit carries, so the list comes back empty.
    const int32_t department = GetDepartmentIndex(shortName);
    for (const auto& unit : mPersonnel)
    {
        if (unit->mDepartment == department)
            units.push_back(unit.get());
    }
    return units;
}

// Returns a reference, so the empty pair has to be static to outlive the call. A filled pair lives
// inside the unit's settings and lasts only until the units are deleted.
const StringPair& UnitCatalogue::GetDefaultSettings(const PersonnelUnit* unit)
{
    static const StringPair kEmpty;
    const PersonnelSettings* settings = unit != nullptr ? unit->GetCurrentSettings() : nullptr;
    if (settings == nullptr)
        return kEmpty;
    const auto entry = settings->mPrototypeLevels.find(0);
    return entry != settings->mPrototypeLevels.end() ? entry->second : kEmpty;
}

bool UnitCatalogue::IsUnitAvailable(const VehicleUnit* unit)
{
    return unit != nullptr && IsAvailable(unit->GetCurrentSettings());
}

bool UnitCatalogue::IsPersonnelAvailable(const PersonnelUnit* unit)
{
    return unit != nullptr && IsAvailable(unit->GetCurrentSettings());
}

// Unlike availability this needs no running game and does not check the mission list: any current
// record that is not hidden will do.
bool UnitCatalogue::IsVehicleVisible(const VehicleUnit* unit)
{
    return unit != nullptr && Visible(unit->GetCurrentSettings());
}

bool UnitCatalogue::IsPersonnelVisible(const PersonnelUnit* unit)
{
    return unit != nullptr && Visible(unit->GetCurrentSettings());
}

bool UnitCatalogue::IsVehicleNew(const VehicleUnit* unit)
{
    return IsNew(unit);
}

bool UnitCatalogue::IsPersonnelNew(const PersonnelUnit* unit)
{
    return IsNew(unit);
}

// Asks about a given mission instead of the running one, and always in the campaign map. The
// fallback to record 0 counts here.
bool UnitCatalogue::IsVehicleVisibleFor(const VehicleUnit* unit, int32_t m)
{
    return unit != nullptr && Visible(unit->GetSettings(m, false));
}

bool UnitCatalogue::IsPersonnelVisibleFor(const PersonnelUnit* unit, int32_t m)
{
    return unit != nullptr && Visible(unit->GetSettings(m, false));
}

// Stricter than IsVehicleVisibleFor: for mission 5 a visible record listing only 0 makes the
// vehicle visible but not listed. It also needs a game instance.
bool UnitCatalogue::IsVehicleListedFor(const VehicleUnit* unit, int32_t m)
{
    return unit != nullptr && IsListedFor(unit->GetSettings(m, false), m);
}

bool UnitCatalogue::IsPersonnelListedFor(const PersonnelUnit* unit, int32_t m)
{
    return unit != nullptr && IsListedFor(unit->GetSettings(m, false), m);
}

// Adds to the listing test that the mission has not been played; without campaign progress no
// mission counts as played.
bool UnitCatalogue::IsVehicleNewFor(const VehicleUnit* unit, int32_t m)
{
    return unit != nullptr && IsNewFor<VehicleUnit>(unit->GetSettings(m, false), m);
}

bool UnitCatalogue::IsPersonnelNewFor(const PersonnelUnit* unit, int32_t m)
{
    return unit != nullptr && IsNewFor<PersonnelUnit>(unit->GetSettings(m, false), m);
}
