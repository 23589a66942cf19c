#pragma once
// The orderable units: equipment items, and the personnel and vehicle units
// of the four departments, each read from its own folder under
// "mod:Units/" with a file "unit.xml". A personnel or vehicle unit carries
// settings records, one per group of campaign missions and one per group of
// freeplay missions; the catalogue answers which record applies in the
// running game and whether a unit may be used now. The game systems'
// start-up creates it and scans the folders; their shutdown deletes it; a
// modification switch reloads it. Pointers to units and records stay valid
// until the next reload. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BLXmlDocument;
class BLXmlElement;
class PersonnelUnit;
class EquipmentUnit;

// Department indices; the folder and short names are in the catalogue.
constexpr int32_t kDepartmentCount = 4;

// The texts of a unit or of one settings record.
struct UnitTexts
{
    BLWString mDefault;   // always "ID_DEFAULT"
    BLWString mIcon;      // icon base + "icon" + tag suffix
    BLWString mImage;     // icon base + "unit" + tag suffix
    BLWString mPurpose;   // "ID_PURPOSE_" + id + suffix
    BLWString mTooltip;   // "ID_TOOLTIP_" + id + suffix
    BLWString mDatabase;  // "ID_DATABASE_" + id + suffix
    BLWString mPrototype; // equipment items only

    void Fill(const BLWString& iconBase, const BLWString& id, const BLWString& suffix);
};

struct StringPair
{
    BLWString mFirst;
    BLWString mSecond;
};

struct PersonnelSettings
{
    BLWString mId;
    int32_t mPrice = 0;
    int32_t mSpace = 0;
    BLWString mTag;
    std::vector<int32_t> mMissions;
    bool mHidden = false;
    UnitTexts mTexts;
    // upgrade level -> {prototype, alternative prototype}
    std::map<int32_t, StringPair> mPrototypeLevels;
};

struct CrewEntry
{
    PersonnelUnit* mUnit = nullptr;
    int32_t mDefaultCount = 0;
};

struct VehicleSettings
{
    BLWString mId;
    BLWString mPrototype;
    BLWString mAlternativePrototype;
    int32_t mPrice = 0;
    int32_t mSpace = 0;
    int32_t mLoadSpace = 0;
    int32_t mSpeed = 0;
    BLWString mTag;
    std::vector<int32_t> mMissions;
    // Two send options for the vehicle dialog (bits 0 and 1).
    int32_t mSendMode = 3;
    bool mHidden = false;
    UnitTexts mTexts;
    std::vector<CrewEntry> mCrew;
    std::vector<EquipmentUnit*> mEquipmentItems;
};

class EquipmentUnit
{
public:
    // Fills the item from its document; false without a root "unit".
    bool Load(const BLXmlDocument& document, const BLWString& path);

    BLWString mId;
    UnitTexts mTexts;
    BLWString mFolder;
};

// The common form of personnel and vehicle units.
template <class Settings>
class Unit
{
public:
    using SettingsType = Settings;

    // The record for the running game, or null.
    const Settings* GetCurrentSettings() const;
    // The record of the mission number in the freeplay or campaign map,
    // else that of 0, else null.
    const Settings* GetSettings(int32_t mission, bool freeplay) const;

    BLWString mId;
    std::vector<std::unique_ptr<Settings>> mSettings;
    std::map<int32_t, Settings*> mCampaignSettings;
    std::map<int32_t, Settings*> mFreeplaySettings;
    int32_t mDepartment = 0;
    BLWString mFolder;
};

class PersonnelUnit : public Unit<PersonnelSettings>
{
public:
    bool Load(const BLXmlDocument& document, const BLWString& path, int32_t department);

    // The upgrade group (the root's "upgradegroup"; empty: none): the
    // campaign's upgrade of one member reaches every member.
    BLWString mUpgradeGroup;
};

class VehicleUnit : public Unit<VehicleSettings>
{
public:
    bool Load(const BLXmlDocument& document, const BLWString& path, int32_t department);
    // The personnel ids of the current record's crew, in crew order.
    std::vector<BLWString> GetDefaultCrewIds() const;
};

class UnitCatalogue : public BLSingleton<UnitCatalogue>
{
public:
    UnitCatalogue() = default;
    virtual ~UnitCatalogue();

    // Start-up's scan of the unit folders, and the shutdown's tear-down.
    void ScanUnitFolders() { ScanUnits(); }
    void Shutdown() { DeleteUnits(); }

    // Loading.
    void ScanUnits();
    void ScanEquipment();
    void ScanPersonnel(int32_t department);
    void ScanVehicles(int32_t department);
    // The "unit.xml" paths of the folder's direct subfolders, ordered
    // without regard to case.
    static void CollectUnitFiles(const BLWString& folder, BLMapTree<BLWString, int32_t>& paths);
    void LoadEquipment(const BLXmlDocument& document, const BLWString& path);
    void LoadPersonnel(const BLXmlDocument& document, const BLWString& path, int32_t department);
    void LoadVehicle(const BLXmlDocument& document, const BLWString& path, int32_t department);
    void DeleteUnits();
    // The units of the active modification's unit folders.
    void Reload();

    // Look-ups, without regard to case; the first match in load order.
    EquipmentUnit* FindEquipment(const BLWString& id) const;
    PersonnelUnit* FindPersonnel(const BLWString& id) const;
    VehicleUnit* FindVehicle(const BLWString& id) const;
    VehicleUnit* FindVehicleBySettingsId(const BLWString& id) const;
    VehicleUnit* FindVehicleByPrototype(const BLWString& prototype) const;
    PersonnelUnit* FindPersonnelByPrototype(const BLWString& prototype) const;
    // The personnel units of the named unit's upgrade group, in load order
    // (the named one among them); empty when it is unknown or in no group.
    std::vector<const PersonnelUnit*> ListUpgradeGroup(const BLWString& id) const;
    // The current speed figure / 0.9 of the first vehicle of the prototype;
    // 15 when none.
    float GetVehicleSpeed(const BLWString& prototype) const;
    // 0 to 3 by short name ("Fire Dept", "Police", "Ambulance", "TEC"); -1.
    static int32_t GetDepartmentIndex(const BLWString& shortName);
    std::vector<PersonnelUnit*> GetPersonnelOfDepartment(const BLWString& shortName) const;
    // Level 0 of the current record; an empty pair when there is none.
    static const StringPair& GetDefaultSettings(const PersonnelUnit* unit);

    // Availability in the running game.
    static bool IsUnitAvailable(const VehicleUnit* unit);
    static bool IsPersonnelAvailable(const PersonnelUnit* unit);
    static bool IsVehicleVisible(const VehicleUnit* unit);
    static bool IsPersonnelVisible(const PersonnelUnit* unit);
    static bool IsVehicleNew(const VehicleUnit* unit);
    static bool IsPersonnelNew(const PersonnelUnit* unit);
    // The same for campaign mission m.
    static bool IsVehicleVisibleFor(const VehicleUnit* unit, int32_t m);
    static bool IsPersonnelVisibleFor(const PersonnelUnit* unit, int32_t m);
    static bool IsVehicleListedFor(const VehicleUnit* unit, int32_t m);
    static bool IsPersonnelListedFor(const PersonnelUnit* unit, int32_t m);
    static bool IsVehicleNewFor(const VehicleUnit* unit, int32_t m);
    static bool IsPersonnelNewFor(const PersonnelUnit* unit, int32_t m);

    const std::vector<std::unique_ptr<EquipmentUnit>>& GetEquipment() const { return mEquipment; }
    const std::vector<std::unique_ptr<PersonnelUnit>>& GetPersonnel() const { return mPersonnel; }
    const std::vector<std::unique_ptr<VehicleUnit>>& GetVehicles() const { return mVehicles; }

private:
    std::vector<std::unique_ptr<EquipmentUnit>> mEquipment;
    std::vector<std::unique_ptr<PersonnelUnit>> mPersonnel;
    std::vector<std::unique_ptr<VehicleUnit>> mVehicles;
};
