// The data tables read from "mod:Specs": materials, the adult
// animation set, the mission infos and the terrain types.

#include "game/objects/EGenericObject.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/PrototypeAnimation.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <string>

namespace
{

// Each test gets its own temporary tree, console and scene. The scene is created after the
// devices, because its loaders read through "mod:", and it is destroyed before the base class
// takes the tree down.
class SpecTablesTest : public FileSystemTest
{
protected:
    // The specs folder is made up front because some tests save a table without having written a
    // spec file first. A failed ASSERT in here keeps the test body from running, so the bodies use
    // mScene without checking it.
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // the loaders' own lines only, not the file system's
        s_debuglevel.SetInt(0);
        std::filesystem::create_directories(Path("game/data/specs"));
        MakeDevices(true);
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        // Drops what set-up itself logged. Several tests compare the whole console with an exact
        // list or expect it to be empty, and a leftover line would fail them.
        mConsole->Forget();
    }
    // Runs for every test, including those that create no terrain table, so
    // ETerrainTable::Destroy() is also called when there is nothing to destroy.
    void TearDown() override
    {
        EScene::Destroy();
        ETerrainTable::Destroy();
        FileSystemTest::TearDown();
    }
    // Below the data folder, where "mod:" falls back to without a
    // modification.
    void WriteSpec(const std::string& name, const std::string& text) const
    {
        WriteFile("game/data/specs/" + name, text);
    }
    // Starts at byte 2 to pass over the byte-order mark and keeps the low byte of each pair, so FF
    // FE 3C 00 becomes "<". This is exact for characters up to U+00FF, which covers what the tests
    // search for. A missing or empty file gives an empty string, and an odd last byte is ignored.
    std::string ReadSpec(const std::string& name) const
    {
        // UTF-16LE with a byte-order mark: narrowed for the comparisons
        const std::string bytes = ReadFile("game/data/specs/" + name);
        std::string text;
        for (size_t k = 2; k + 1 < bytes.size(); k += 2)
            text.push_back(bytes[k]);
        return text;
    }

    // Belongs to EScene's own Create() and Destroy(); the fixture keeps just the pointer and must
    // not delete it.
    EScene* mScene = nullptr;
};

} // namespace

// Four elements go in and four materials come out: "WOOD" is dropped as a duplicate of "Wood", and
// the built-in "Standard" is added. Wood gives no force or radius, so its 40 and 8 follow from
// maxtemp 800, while Gas shows that explicit attributes override such defaults.
TEST_F(SpecTablesTest, MaterialsFirstNameWinsAndDefaultsFollowTheMaximumTemperature)
{
    WriteSpec("materials.xml", "<Materials>\n"
                               "  <material name=\"Wood\" maxtemp=\"800\" explode=\"2\"/>\n"
                               "  <material name=\"WOOD\" maxtemp=\"100\"/>\n"
                               "  <material name=\"Gas\" force=\"7.5\" forceradius=\"3\" explode=\"0\"/>\n"
                               "  <material name=\"Oil\" combustion=\"12.5x\"/>\n"
                               "</Materials>\n");
    mScene->LoadMaterials();
    // Neither the repeated name nor the trailing letter in "12.5x" is worth a message to the
    // loader; the number is read as far as it goes, giving 12.5.
    EXPECT_TRUE(mConsole->Lines().empty());
    const EMaterial* wood = mScene->GetMaterial("wood");
    ASSERT_NE(wood, nullptr);
    // Look-up ignores case, but the record keeps the spelling of the element that was accepted. A
    // maximum temperature of 800 and not 100 confirms that the second element changed nothing.
    EXPECT_EQ(std::string(wood->mName.GetText()), "Wood");
    EXPECT_FLOAT_EQ(wood->mMaxTemperature, 800.0f);
    EXPECT_FLOAT_EQ(wood->mBlastForce, 40.0f);
    EXPECT_FLOAT_EQ(wood->mBlastRadius, 8.0f);
    // Any non-zero number is meant to count here: explode="2" is true and "0" is false. The
    // animation flags further down are stricter and accept just 1.
    EXPECT_TRUE(wood->mExplodes);
    EXPECT_FLOAT_EQ(wood->mCombustion, 1000.0f);
    const EMaterial* gas = mScene->GetMaterial("Gas");
    ASSERT_NE(gas, nullptr);
    EXPECT_FLOAT_EQ(gas->mBlastForce, 7.5f);
    EXPECT_FLOAT_EQ(gas->mBlastRadius, 3.0f);
    EXPECT_FALSE(gas->mExplodes);
    EXPECT_FLOAT_EQ(mScene->GetMaterial("Oil")->mCombustion, 12.5f);
    // the built-in one joins a file without it
    const EMaterial* standard = mScene->GetMaterial("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_FLOAT_EQ(standard->mCombustion, 10000.0f);
    EXPECT_FLOAT_EQ(standard->mMaxTemperature, 200.0f);
    EXPECT_FLOAT_EQ(standard->mChargeTime, 50.0f);
    EXPECT_FLOAT_EQ(standard->mCooling, 10.0f);
    EXPECT_FLOAT_EQ(standard->mBlastForce, 20.0f);
    EXPECT_EQ(mScene->GetMaterials().GetCount(), 4);
}

TEST_F(SpecTablesTest, MissingMaterialsFileSaysSoAndStillGivesStandard)
{
    mScene->LoadMaterials();
    // Comparing the complete list also rules out a second message. The leading "!" is part of the
    // recorded line.
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{"!Failed to open material definitions."});
    EXPECT_NE(mScene->GetMaterial("Standard"), nullptr);
    EXPECT_EQ(mScene->GetMaterials().GetCount(), 1);
}

TEST_F(SpecTablesTest, MaterialsRoundTripWithTwoDecimalsAndBothPathFormsResolveAlike)
{
    // No file exists yet, so this load leaves "Standard" alone in the table. The later load has to
    // replace that set with the one read from disk.
    mScene->LoadMaterials();
    EMaterial* added = mScene->AddMaterial("Glass");
    ASSERT_NE(added, nullptr);
    // Adding under a taken name returns null, again without regard to case, so callers must check
    // the result before writing to it.
    EXPECT_EQ(mScene->AddMaterial("GLASS"), nullptr);
    added->mCombustion = 1.23456f;
    added->mExplodes = true;
    ASSERT_TRUE(mScene->SaveMaterials());
    const std::string text = ReadSpec("materials.xml");
    EXPECT_NE(text.find("<Materials>"), std::string::npos);
    EXPECT_NE(text.find("combustion=\"1.23\""), std::string::npos);
    EXPECT_NE(text.find("explode=\"1\""), std::string::npos);
    // written to "mod:Specs/...", read from "mod:/Specs/..."
    mScene->LoadMaterials();
    // Looked up afresh, because the point is what came back from the file: 1.23456 is written as
    // "1.23", so 1.23 here proves that the value was read and is not the one left in memory.
    const EMaterial* glass = mScene->GetMaterial("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_FLOAT_EQ(glass->mCombustion, 1.23f);
    EXPECT_TRUE(glass->mExplodes);
    EXPECT_FLOAT_EQ(glass->mBlastForce, 20.0f);
}

TEST_F(SpecTablesTest, RemovedMaterialStaysUsableAndATakenNameIsRefusedOnRename)
{
    mScene->LoadMaterials();
    EMaterial* wood = mScene->AddMaterial("Wood");
    EMaterial* stone = mScene->AddMaterial("Stone");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(stone, nullptr);

    // Removal takes the name out of the look-up but must not free the record. The pointer obtained
    // from AddMaterial is read again below, which would be a use after free if the record were
    // deleted here.
    mScene->RemoveMaterial("Wood");
    EXPECT_EQ(mScene->GetMaterial("Wood"), nullptr);
    // a fire object holding it still reads a live record
    EXPECT_FLOAT_EQ(wood->mCombustion, 1000.0f);

    // Renaming takes two steps: the caller first overwrites mName, then RenameMaterial moves the
    // look-up entry. If the new name is taken, it logs the name and puts the old one back into
    // mName, so the old name has to be known from somewhere other than mName.
    stone->mName = "Standard";
    mScene->RenameMaterial(stone);
    EXPECT_TRUE(mConsole->Has("Standard"));
    EXPECT_EQ(std::string(stone->mName.GetText()), "Stone");
    EXPECT_EQ(mScene->GetMaterial("Stone"), stone);

    // With a free name the old entry goes and the same record is found under the new one, so
    // pointers held elsewhere stay valid across a rename.
    stone->mName = "Granite";
    mScene->RenameMaterial(stone);
    EXPECT_EQ(mScene->GetMaterial("Stone"), nullptr);
    EXPECT_EQ(mScene->GetMaterial("granite"), stone);
}

// Of the four elements two survive: "WALK" repeats "walk" and the last has no name. "run" carries
// animatealways="2", which reads as false because a flag must be exactly 1, and it has no speed,
// which then defaults to 1.
TEST_F(SpecTablesTest, AnimationInfoReadsFlagsOnlyWhenOneAndKeepsTheSetWhenTheFileIsMissing)
{
    WriteSpec("animationinfo.xml",
              "<animationinfo><adultset>\n"
              "  <animation name=\"walk\" mode=\"2\" speed=\"1.26\" animatealways=\"1\"/>\n"
              "  <animation name=\"WALK\" mode=\"5\"/>\n"
              "  <animation name=\"run\" animatealways=\"2\" forceunique=\"1\"/>\n"
              "  <animation mode=\"3\"/>\n"
              "</adultset></animationinfo>\n");
    mScene->LoadAnimationInfo();
    ASSERT_EQ(mScene->GetAdultAnimations().GetCount(), 2);
    const PrototypeAnimation* walk = mScene->GetAdultAnimation("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->mMode, 2);
    EXPECT_FLOAT_EQ(walk->mSpeed, 1.26f);
    EXPECT_TRUE(walk->mAnimateAlways);
    const PrototypeAnimation* run = mScene->GetAdultAnimation("run");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->mSpeed, 1.0f);
    EXPECT_FALSE(run->mAnimateAlways);
    EXPECT_TRUE(run->mForceUnique);
    // The nameless element must not have been stored under the empty name.
    EXPECT_EQ(mScene->GetAdultAnimation(""), nullptr);

    // the writer keeps one decimal; a round trip gives the same set
    ASSERT_TRUE(mScene->SaveAnimationInfo());
    const std::string text = ReadSpec("animationinfo.xml");
    EXPECT_NE(text.find("speed=\"1.3\""), std::string::npos) << text;
    EXPECT_NE(text.find("animatealways=\"0\""), std::string::npos);

    // The three loaders treat a missing file differently. Animations keep the set already in
    // memory and say nothing, mission infos are emptied silently, and materials log a line and
    // fall back to "Standard".
    std::filesystem::remove(Path("game/data/specs/animationinfo.xml"));
    mScene->LoadAnimationInfo();
    EXPECT_EQ(mScene->GetAdultAnimations().GetCount(), 2);
    EXPECT_TRUE(mConsole->Lines().empty());
}

// A new scene holds no animations, so the set is empty without further preparation. The search
// leaves out the closing bracket, so a self-closing root matches as well.
TEST_F(SpecTablesTest, EmptyAnimationSetIsWrittenAsABareRoot)
{
    ASSERT_TRUE(mScene->SaveAnimationInfo());
    const std::string text = ReadSpec("animationinfo.xml");
    EXPECT_NE(text.find("<animationinfo"), std::string::npos);
    EXPECT_EQ(text.find("adultset"), std::string::npos);
}

// Index 3 comes twice and before index 1. The first 3 must win, so posx stays 10 and not 99, and
// attributes left out, such as pointx of mission 1, read as 0.
TEST_F(SpecTablesTest, MissionInfosFirstIndexWinsAndAreWrittenInAscendingOrder)
{
    WriteSpec("missioninfos.xml", "<?xml version=\"1.0\" ?>\n<infos><missions>\n"
                                  "  <mission index=\"3\" posx=\"10\" posy=\"20\" sizex=\"30\" sizey=\"40\""
                                  " pointx=\"50\" pointy=\"60\"/>\n"
                                  "  <mission index=\"3\" posx=\"99\"/>\n"
                                  "  <mission index=\"1\" posx=\"5\"/>\n"
                                  "</missions></infos>\n");
    mScene->LoadMissionInfos();
    ASSERT_EQ(mScene->GetMissionInfos().GetCount(), 2);
    const MissionInfo* three = mScene->GetMissionInfo(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->mPosX, 10);
    EXPECT_EQ(three->mPointY, 60);
    EXPECT_EQ(mScene->GetMissionInfo(1)->mPointX, 0);

    ASSERT_TRUE(mScene->SaveMissionInfos());
    const std::string text = ReadSpec("missioninfos.xml");
    EXPECT_NE(text.find("<?xml version=\"1.0\" ?>"), std::string::npos) << text;
    EXPECT_EQ(text.find("encoding"), std::string::npos);
    // Mission 1 has to come before mission 3 although it was read after it. A missing "index=3"
    // would give npos, the largest value, and pass the comparison; the attribute search after it
    // catches that case.
    const size_t first = text.find("index=\"1\"");
    const size_t second = text.find("index=\"3\"");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(
        text.find(
            "index=\"3\" posx=\"10\" posy=\"20\" sizex=\"30\" sizey=\"40\" pointx=\"50\" pointy=\"60\""),
        std::string::npos);

    std::filesystem::remove(Path("game/data/specs/missioninfos.xml"));
    mScene->LoadMissionInfos();
    EXPECT_TRUE(mScene->GetMissionInfos().IsEmpty());
    EXPECT_TRUE(mConsole->Lines().empty());
}

// Repeats are resolved in favour of the first at both levels. Inside Road the car value is 1 and
// not 0.5, and the later "ROAD" with car 0 is dropped. A child without a value, here truck, gives
// 0, as does a class that is not listed.
TEST_F(SpecTablesTest, TerrainTypesReadTheFirstChildOfEachNameAndLookUpByClass)
{
    WriteSpec("terrain.xml", "<terrains>\n"
                             "  <terrain name=\"Road\">\n"
                             "    <car value=\"1\"/><car value=\"0.5\"/>\n"
                             "    <truck/>\n"
                             "    <civilian value=\"0.75\"/>\n"
                             "  </terrain>\n"
                             "  <terrain name=\"ROAD\"><car value=\"0\"/></terrain>\n"
                             "  <terrain name=\"Lake\"><boat value=\"1\"/></terrain>\n"
                             "  <terrain><car value=\"1\"/></terrain>\n"
                             "</terrains>\n");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load("mod:Specs/terrain.xml"));
    // a type without a name is not kept where no look-up would find it
    EXPECT_EQ(table->GetTypes().GetCount(), 2);
    EXPECT_TRUE(mConsole->Has("without a name"));
    // Clears the expected message about the nameless type, so that the last check can demand an
    // empty console for everything that follows.
    mConsole->Forget();
    const ETerrainType* road = table->GetTerrainType("road");
    ASSERT_NE(road, nullptr);
    EXPECT_FLOAT_EQ(road->GetValue(kTerrainCar), 1.0f);
    EXPECT_FLOAT_EQ(road->GetValue(kTerrainTruck), 0.0f);
    // The truck value of 0 is enough to make the road not fully passable, even though cars may use
    // it fully.
    EXPECT_FALSE(road->IsFullyPassable());
    EXPECT_FALSE(road->IsWater());
    EXPECT_TRUE(table->GetTerrainType("Lake")->IsWater());
    EXPECT_EQ(table->GetTerrainType(""), nullptr);
    EXPECT_EQ(table->GetTerrainType("Swamp"), nullptr);

    // persons read the civilian value, vehicles the car value
    EPrototype personProto(1, BLWString(u""), BLWString(u"P"), BLWString(u"p.k7p"));
    EPrototype carProto(3, BLWString(u""), BLWString(u"C"), BLWString(u"c.k7p"));
    // The object's actor type picks the value. Civilian 0.75 and car 1 differ on purpose, so
    // reading the wrong column would show. A null object gives 0.
    EGenericObject person(kActorPerson, &personProto);
    EGenericObject car(kActorVehicle, &carProto);
    EXPECT_FLOAT_EQ(road->GetValue(&person), 0.75f);
    EXPECT_FLOAT_EQ(road->GetValue(&car), 1.0f);
    EXPECT_FLOAT_EQ(road->GetValue(nullptr), 0.0f);

    // Filled by looping to kTerrainClassCount, so a class added to the enumeration later is
    // covered here without a change.
    ETerrainType filled;
    for (int32_t k = 0; k < kTerrainClassCount; ++k)
        filled.SetValue(k, 1.0f);
    EXPECT_TRUE(filled.IsFullyPassable());

    std::filesystem::remove(Path("game/data/specs/terrain.xml"));
    // A failed load returns false and also discards the types loaded before; the table does not
    // keep its old contents as the animation set does. The caller learns of it from the return
    // value alone, since nothing is logged.
    EXPECT_FALSE(table->Load("mod:Specs/terrain.xml"));
    EXPECT_TRUE(table->GetTypes().IsEmpty());
    EXPECT_TRUE(mConsole->Lines().empty());
}

// The sample "Specs" files the program ships load through the
// loaders.
TEST_F(SpecTablesTest, ShippedSamplesLoad)
{
    // The samples are copied into the test tree, so the loaders reach them through "mod:" as usual
    // and the source folder is just read.
    const std::filesystem::path specs = vxtest::SourceDir() / "data/data/specs";
    for (const char* name : {"materials.xml", "terrain.xml", "animationinfo.xml", "missioninfos.xml"})
        WriteSpec(name, vxtest::ReadFileBytes(specs / name));
    mScene->LoadMaterials();
    mScene->LoadAnimationInfo();
    mScene->LoadMissionInfos();
    // Checked before the terrain table is loaded, so it vouches for the first three files only.
    EXPECT_TRUE(mConsole->Lines().empty());
    EXPECT_NE(mScene->GetMaterial("Standard"), nullptr);
    // the burning bottle's blast
    EXPECT_NE(mScene->GetMaterial("Molotov"), nullptr);
    EXPECT_GE(mScene->GetMaterials().GetCount(), 2);
    EXPECT_FALSE(mScene->GetAdultAnimations().IsEmpty());
    EXPECT_FALSE(mScene->GetMissionInfos().IsEmpty());
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load("mod:Specs/terrain.xml"));
    // Names are looked up one by one instead of counting the types, so the sample can gain types
    // without breaking the test.
    for (const char* name :
         {"Barricade", "Barricade No Shootblocker", "Street", "Water", "Road", "TLRed", "Road Block"})
        EXPECT_NE(table->GetTerrainType(name), nullptr) << name;
    EXPECT_TRUE(table->GetTerrainType("Water")->IsWater());
    // a red traffic light closes its area to vehicles, not to persons
    for (const char* name : {"TLRed", "Road Block"})
    {
        EXPECT_FLOAT_EQ(table->GetTerrainType(name)->GetValue(kTerrainCar), 0.0f) << name;
        EXPECT_FLOAT_EQ(table->GetTerrainType(name)->GetValue(kTerrainCivilian), 1.0f) << name;
    }
    // The counterpart to the closed types above: if every car value read as 0, those checks would
    // still pass, but this one would not.
    EXPECT_FLOAT_EQ(table->GetTerrainType("Road")->GetValue(kTerrainCar), 1.0f);
}
