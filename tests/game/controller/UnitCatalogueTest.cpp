/*
 * Scans trees of unit.xml files into a UnitCatalogue and checks the resulting lists, lookups and
 * mission rules. The fixture copies the sample units into a temporary game tree, so a test can add
 * good or broken units before it scans. Scanning is left to the tests because what they write, and
 * the active modification, must be in place first. The tests cover the plain sample tree, a
 * modification laid over it with faulty folders, and the way the running mission decides which
 * units are available or new.
 */
#include "game/controller/UnitCatalogue.h"
#include "game/controller/Game.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

// The active modification's name, found by name as the mod device finds it.
ConsoleVar& ModSetting()
{
    if (ConfigManager* registry = ConfigManager::GetExisting())
    {
        if (ConsoleVar* var = registry->FindVar("k7_mod"))
            return *var;
    }
    // Used when no registered variable is found; static, so the returned reference stays valid and
    // later calls reach the same setting.
    static ConsoleVar own("k7_mod", u"", ConsoleVar::kFlagReadOnly);
    return own;
}

// Narrows a wide text for comparing and printing. An empty text may hold a null pointer, which
// std::string can't be built from, so that case gives "".
std::string N(const BLWString& text)
{
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

class UnitCatalogueTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        // the shipped sample tree
        const std::filesystem::path units = vxtest::SourceDir() / "data/data/Units";
        // Copies file by file and keeps the path relative to Units, since the catalogue takes
        // departments and units from the folders.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(units))
        {
            if (entry.is_regular_file())
                WriteFile("game/data/Units/" + std::filesystem::relative(entry.path(), units).string(),
                          vxtest::ReadFileBytes(entry.path()));
        }
        mCatalogue = UnitCatalogue::Create();
    }
    void TearDown() override
    {
        UnitCatalogue::Destroy();
        QOR::Game::Destroy();
        // The setting outlives the fixture; left at "mymod" it would still be active in the next
        // test.
        ModSetting().SetWideText(u"");
        FileSystemTest::TearDown();
    }
    // Makes a mission with this number the current one. The game is created on the first call and
    // reused afterwards, so a test can go through several missions, and one that never calls this
    // runs without a game.
    void StartMission(int32_t number)
    {
        QOR::Game* game =
            QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : QOR::Game::Create();
        auto* mission = new EMission();
        mission->SetMissionNumber(number);
        game->SetMission(mission);
    }
    UnitCatalogue* mCatalogue = nullptr;
};

TEST_F(UnitCatalogueTest, ScansTheSampleTreeInDepartmentOrderAndResolvesCrews)
{
    mCatalogue->ScanUnits();
    ASSERT_EQ(mCatalogue->GetEquipment().size(), 1u);
    const EquipmentUnit& hose = *mCatalogue->GetEquipment()[0];
    EXPECT_EQ(N(hose.mFolder), "mod:Units/Equipment/Hose/");
    EXPECT_EQ(N(hose.mTexts.mIcon), "mod:Units/Equipment/Hose/icon");
    EXPECT_EQ(N(hose.mTexts.mPurpose), "ID_PURPOSE_Hose");
    EXPECT_EQ(N(hose.mTexts.mPrototype), "mod:Prototypes/Objects/Samples/crate.k7p");

    // departments 0, 2, 1, 3
    std::string order;
    for (const auto& unit : mCatalogue->GetPersonnel())
        order += N(unit->mId) + " ";
    EXPECT_EQ(order, "FF FIREFIGHTER FIREFIGHTERMASK DOCTOR PARAMEDICS RS PO TEC ");
    order.clear();
    for (const auto& unit : mCatalogue->GetVehicles())
        order += N(unit->mId) + " ";
    EXPECT_EQ(order, "FMB LF TLF RHC RTW STW GKW RL ");

    // Identifiers are found regardless of case: "lf" finds the unit listed as LF.
    VehicleUnit* lf = mCatalogue->FindVehicle(u"lf");
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(lf->mDepartment, 0);
    const VehicleSettings* settings = lf->GetCurrentSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->mMissions, std::vector<int32_t>({0, 2, 5}));
    EXPECT_EQ(settings->mPrice, 1000);
    EXPECT_EQ(settings->mSendMode, 1);
    EXPECT_EQ(N(settings->mTexts.mIcon), "mod:/Units/Vehicles/Fire Department/LF/icon");
    EXPECT_EQ(N(settings->mTexts.mTooltip), "ID_TOOLTIP_LF");
    ASSERT_EQ(settings->mCrew.size(), 1u);
    // The crew entry points to the catalogue's own personnel unit rather than holding its name, so
    // the personnel must be known when crews are resolved.
    EXPECT_EQ(settings->mCrew[0].mUnit, mCatalogue->FindPersonnel(u"ff"));
    EXPECT_EQ(settings->mCrew[0].mDefaultCount, 2);
    ASSERT_EQ(settings->mEquipmentItems.size(), 1u);
    // The default crew names a kind of person once, although the count above is 2.
    EXPECT_EQ(lf->GetDefaultCrewIds(), std::vector<BLWString>({BLWString(u"FF")}));

    // the sample units share one prototype: the first unit in scan order has it
    EXPECT_EQ(mCatalogue->FindVehicleByPrototype(u"MOD:Prototypes/Vehicles/samples/VAN.k7p"),
              mCatalogue->FindVehicle(u"LF"));
    EXPECT_EQ(mCatalogue->FindVehicleBySettingsId(u"gkw"), mCatalogue->FindVehicle(u"GKW"));
    EXPECT_EQ(mCatalogue->FindPersonnelByPrototype(u"mod:Prototypes/Persons/Samples/civilian.k7p"),
              mCatalogue->FindPersonnel(u"FF"));
    // speed 90 / 0.9
    EXPECT_FLOAT_EQ(mCatalogue->GetVehicleSpeed(u"mod:Prototypes/Vehicles/Samples/van.k7p"), 100.0f);
    // A prototype that no unit uses gives the fallback speed 15, not 0.
    EXPECT_FLOAT_EQ(mCatalogue->GetVehicleSpeed(u"nothing.k7p"), 15.0f);
    EXPECT_EQ(N(UnitCatalogue::GetDefaultSettings(mCatalogue->FindPersonnel(u"PO")).mFirst),
              "mod:Prototypes/Persons/Police/officer.k7p");
    // Departments are looked up by their own names, not by their folder names; an unknown name
    // gives -1 here and an empty list below.
    EXPECT_EQ(UnitCatalogue::GetDepartmentIndex(u"fire dept"), 0);
    EXPECT_EQ(UnitCatalogue::GetDepartmentIndex(u"Fire Department"), -1);
    EXPECT_EQ(mCatalogue->GetPersonnelOfDepartment(u"AMBULANCE").size(), 3u);
    EXPECT_TRUE(mCatalogue->GetPersonnelOfDepartment(u"Navy").empty());

    // the units the sample transporters carry, by the prototypes the trucks hold
    const VehicleUnit* boat = mCatalogue->FindVehicle(u"FMB");
    const VehicleUnit* loader = mCatalogue->FindVehicle(u"RL");
    ASSERT_TRUE(boat != nullptr && loader != nullptr);
    EXPECT_EQ(N(boat->GetCurrentSettings()->mPrototype), "mod:Prototypes/Vehicles/Fire/fmb.k7p");
    EXPECT_EQ(N(loader->GetCurrentSettings()->mPrototype), "mod:Prototypes/Vehicles/Tec/fgrr_rl.k7p");
    EXPECT_EQ(boat->mDepartment, 0);
    EXPECT_EQ(loader->mDepartment, 3);

    // A reload replaces the lists instead of adding to them: still 8 vehicles, not 16. Unit
    // pointers fetched earlier are not used after this.
    mCatalogue->Reload();
    EXPECT_EQ(mCatalogue->GetVehicles().size(), 8u);
}

TEST_F(UnitCatalogueTest, ModificationOverlaysSvnFoldersAndBrokenUnits)
{
    const std::string vehicles = "game/data/Units/Vehicles/Fire Department/";
    // a unit folder in the modification and the base game is loaded once,
    // from the modification
    WriteFile(
        "game/mods/mymod/Units/Vehicles/Fire Department/LF/unit.xml",
        "<unit id=\"LF\"><campaign><missions value=\"0\"><price value=\"7\"/></missions></campaign></unit>");
    // DLK exists only in the modification and has no mission records, yet it is listed, in name
    // order among the units of the base game.
    WriteFile("game/mods/mymod/Units/Vehicles/Fire Department/DLK/unit.xml", "<unit id=\"DLK\"/>");
    // Five folders that must not produce a unit: a version control folder, passed over without a
    // message, then a missing identifier, a wrong root element, malformed XML and a folder without
    // unit.xml. The last four are reported, and none of them stops the scan.
    WriteFile(vehicles + ".SVN/unit.xml", "<unit id=\"Hidden\"/>");
    WriteFile(vehicles + "AAA/unit.xml", "<unit><campaign/></unit>");
    WriteFile(vehicles + "BBB/unit.xml", "<notaunit id=\"B\"/>");
    WriteFile(vehicles + "CCC/unit.xml", "<unit id=\"C\"><broken></unit>");
    std::filesystem::create_directories(Path(vehicles + "Empty"));
    // Becomes four records in file order: 0 for missions 3 and 4, 1 for "3 x", 2 without numbers,
    // and 3 from the freeplay part.
    WriteFile(vehicles + "Multi/unit.xml", "<unit id=\"Multi\"><campaign>"
                                           "<missions value=\"3, 4\"><price value=\"1\"/></missions>"
                                           "<missions value=\"3 x\"><price value=\"2\"/></missions>"
                                           "<missions><price value=\"9\"/></missions>"
                                           "</campaign><freeplay><missions value=\"1\"/></freeplay></unit>");
    ModSetting().SetWideText(u"mymod");
    // Drops earlier console lines, so the checks below, above all those for absent text, see only
    // this scan.
    mConsole->Forget();
    mCatalogue->ScanVehicles(0);

    std::string order;
    for (const auto& unit : mCatalogue->GetVehicles())
        order += N(unit->mId) + " ";
    EXPECT_EQ(order, "DLK FMB LF Multi TLF ");
    // 7 is the modification's price; the sample tree's own LF costs 1000.
    EXPECT_EQ(mCatalogue->FindVehicle(u"LF")->GetSettings(0, false)->mPrice, 7);
    EXPECT_FALSE(mConsole->Has("Hidden"));
    EXPECT_TRUE(mConsole->Has("AAA/unit.xml: missing unit id"));
    EXPECT_TRUE(mConsole->Has("?LoadVehicle: error loading mod:Units/Vehicles/Fire Department/AAA/unit.xml"));
    EXPECT_TRUE(mConsole->Has("BBB/unit.xml: errorneous unit definition"));
    EXPECT_TRUE(
        mConsole->Has("?ScanVehicles: mod:Units/Vehicles/Fire Department/CCC/unit.xml not found or error"));
    EXPECT_TRUE(mConsole->Has("?ScanVehicles: mod:Units/Vehicles/Fire Department/Empty/unit.xml not found"));
    // the LF record of the modification names no crew: its base record's
    // crew is not looked up (the personnel is not scanned here)
    EXPECT_FALSE(mConsole->Has("refers to unknown personnel unit FF"));

    // the first record claims 3; "x" reads 0 and makes the second a default;
    // a record without numbers is in neither map
    const VehicleUnit* multi = mCatalogue->FindVehicle(u"multi");
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->mSettings.size(), 4u);
    EXPECT_EQ(multi->GetSettings(3, false)->mPrice, 1);
    EXPECT_EQ(multi->GetSettings(4, false)->mPrice, 1);
    EXPECT_EQ(multi->GetSettings(0, false)->mPrice, 2);
    EXPECT_EQ(multi->GetSettings(8, false)->mPrice, 2);
    EXPECT_EQ(multi->mSettings[2]->mPrice, 0); // not read without "value"
    EXPECT_TRUE(multi->mSettings[2]->mTexts.mIcon.IsEmpty());
    // The second argument selects the freeplay records, which are kept apart from the campaign's.
    // With no freeplay record for 0 there is nothing to fall back on, so mission 2 gives null,
    // while campaign mission 8 above fell back to the record of 0.
    EXPECT_EQ(multi->GetSettings(1, true), multi->mSettings[3].get());
    EXPECT_EQ(multi->GetSettings(2, true), nullptr);
}

TEST_F(UnitCatalogueTest, AvailabilityAndNewUnitsFollowTheMission)
{
    // Late has no record for 0, so it has no default: it is shown in missions 2 and 5, hidden in 7
    // and without settings in the others. Lone is the opposite case, listed for 0 alone.
    WriteFile("game/data/Units/Vehicles/Police/Late/unit.xml",
              "<unit id=\"Late\"><campaign><missions value=\"2 5\"><hidden value=\"0\"/></missions>"
              "<missions value=\"7\"><hidden value=\"1\"/></missions></campaign></unit>");
    WriteFile("game/data/Units/Personnel/Police/Lone/unit.xml",
              "<unit id=\"Lone\"><campaign><missions value=\"0\"/></campaign></unit>");
    mCatalogue->ScanUnits();
    const VehicleUnit* lf = mCatalogue->FindVehicle(u"LF");
    const VehicleUnit* late = mCatalogue->FindVehicle(u"Late");
    const PersonnelUnit* ff = mCatalogue->FindPersonnel(u"FF");
    const PersonnelUnit* lone = mCatalogue->FindPersonnel(u"Lone");
    ASSERT_NE(late, nullptr);
    ASSERT_NE(lone, nullptr);

    // no game: nothing is available
    EXPECT_FALSE(UnitCatalogue::IsUnitAvailable(lf));
    // Visibility needs no running game: LF is judged by its record for 0 and is visible, although
    // it counts as unavailable just above.
    EXPECT_TRUE(UnitCatalogue::IsVehicleVisible(lf));
    EXPECT_EQ(late->GetCurrentSettings(), nullptr); // no record of 0
    EXPECT_FALSE(UnitCatalogue::IsVehicleVisible(late));

    struct Case
    {
        int32_t mission;
        bool lateAvailable;
        bool lateNew;
        bool lfNew;
        bool ffNew;
    };
    // -1 takes the lowest numbered record; the fire fighter is listed for
    // the transport-aid mission 5 besides 0
    for (const Case& c : {Case{1, false, false, false, false}, Case{2, true, true, true, false},
                          Case{5, true, true, true, true}, Case{7, false, false, false, false},
                          Case{-1, true, false, false, false}})
    {
        SCOPED_TRACE(c.mission);
        // In mission 1, LF falls back to its record for 0: available, but not new. In mission 2,
        // LF and Late are listed by number and so are new, while FF is not. In mission 7, Late is
        // listed but hidden, which makes it neither available nor new. For -1, Late's lowest
        // record is that of 2, so it is available but not new.
        StartMission(c.mission);
        EXPECT_TRUE(UnitCatalogue::IsUnitAvailable(lf));
        EXPECT_TRUE(UnitCatalogue::IsPersonnelAvailable(ff));
        EXPECT_EQ(UnitCatalogue::IsUnitAvailable(late), c.lateAvailable);
        EXPECT_EQ(UnitCatalogue::IsVehicleNew(late), c.lateNew);
        EXPECT_EQ(UnitCatalogue::IsVehicleNew(lf), c.lfNew);
        EXPECT_EQ(UnitCatalogue::IsPersonnelNew(ff), c.ffNew);
        EXPECT_FALSE(UnitCatalogue::IsPersonnelNew(lone)); // listed only as 0
    }
    // These forms take the mission as an argument. The running mission is still -1 from the last
    // case, so the answers can't come from it.
    EXPECT_TRUE(UnitCatalogue::IsVehicleVisibleFor(late, 5));
    EXPECT_FALSE(UnitCatalogue::IsVehicleVisibleFor(late, 7));
    EXPECT_TRUE(UnitCatalogue::IsVehicleListedFor(late, 2));
    // Being listed means being named by number: LF has records for 0, 2 and 5, and its default for
    // 0 doesn't count for mission 3.
    EXPECT_FALSE(UnitCatalogue::IsVehicleListedFor(lf, 3));
    EXPECT_TRUE(UnitCatalogue::IsVehicleNewFor(lf, 5));
    EXPECT_TRUE(UnitCatalogue::IsPersonnelNewFor(ff, 5));
    EXPECT_FALSE(UnitCatalogue::IsPersonnelNewFor(ff, 2));
    EXPECT_FALSE(UnitCatalogue::IsPersonnelNewFor(lone, 5));
}

} // namespace
