// Campaign mission 2 on its sample town: the committed map is what the
// program's writers write, the mission binds every name on it, and the game
// controller's frames carry sparks, hurt the roof persons, send the people
// of a burning evacuation house out and burn building 04 down.

#include "../objects/KindTestFixture.h"
#include "MissionFrames.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission02.h"
#include "game/missions/MissionFactory.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// data/data/maps/samples/mission02.k7m holds the names the mission binds,
// written here by the program's own writers: houses of a town block whose
// fire objects are "FireObject1" to "FireObject5", props with one fire
// object, the sample shed as every open house, civilians as the named
// persons (the roof persons on the ground at their roof houses' middles:
// the map's persons stand on the ground), a police officer, the squad
// vehicles of the sample set, the evacuation and convoy spawn points with
// their paths, the barricade area and the camera markers. To regenerate it after an intended change of a
// format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='Mission02Map*'

namespace mission02maptest
{

using missiontest::StepTime;

std::string TownText(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

constexpr const char* kTownMap = "Maps/Samples/mission02.k7m";
constexpr const char* kTownBlock = "Prototypes/Houses/Samples/townblock.k7p";
constexpr const char* kTownProp = "Prototypes/Objects/Samples/townprop.k7p";
constexpr const char* kTownPerson = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kTownOfficer = "Prototypes/Persons/Police/officer.k7p";
constexpr const char* kTownShed = "Prototypes/OpenHouses/Samples/shed_floor.k7p";

// What the generator writes.
const SampleFile kTownMade[] = {
    {kTownBlock, "data/data/prototypes/houses/samples/townblock.k7p"},
    {kTownProp, "data/data/prototypes/objects/samples/townprop.k7p"},
    {kTownMap, "data/data/maps/samples/mission02.k7m"},
};
// The committed samples the town uses besides.
const SampleFile kTownUsed[] = {
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {kTownPerson, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kTownOfficer, "data/data/prototypes/persons/police/officer.k7p"},
    {kTownShed, "data/data/prototypes/openhouses/samples/shed_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/shed_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_wall.k7p", "data/data/prototypes/openhouses/samples/shed_wall.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Prototypes/Vehicles/Ambulance/rtw.k7p", "data/data/prototypes/vehicles/ambulance/rtw.k7p"},
    {"Prototypes/Vehicles/Fire/dlk.k7p", "data/data/prototypes/vehicles/fire/dlk.k7p"},
    {"Prototypes/Vehicles/Fire/lf.k7p", "data/data/prototypes/vehicles/fire/lf.k7p"},
    {"Prototypes/Vehicles/Police/phc.k7p", "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Prototypes/Vehicles/Police/stw.k7p", "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Prototypes/Vehicles/Ambulance/rhc.k7p", "data/data/prototypes/vehicles/ambulance/rhc.k7p"},
    {"specs/missions/mission02.xml", "data/data/specs/missions/mission02.xml"},
};

const char16_t* const kTownHouses[] = {u"maxlib",
                                       u"maxlib2",
                                       u"sparks01a",
                                       u"sparks01b_house",
                                       u"sparks03a",
                                       u"sparks03b",
                                       u"sparks04a_evak02",
                                       u"sparks06a",
                                       u"spark06b",
                                       u"sparks07a",
                                       u"sparks09a_09_building01",
                                       u"sparks09b_house",
                                       u"sparks10a",
                                       u"sparks10b",
                                       u"evak01",
                                       u"evak03",
                                       u"evak05",
                                       u"s1_08_before",
                                       u"s2_08_after",
                                       u"09_building02"};
const char16_t* const kTownProps[] = {u"02_tree",
                                      u"sparks01_1",
                                      u"sparks01_2",
                                      u"sparks03",
                                      u"sparks04",
                                      u"sparks06",
                                      u"sparks07",
                                      u"sparks08",
                                      u"sparks09",
                                      u"sparks10_1",
                                      u"sparks10_2",
                                      u"09_explosion01",
                                      u"09_explosion02",
                                      u"s1_glas",
                                      u"s2_glas",
                                      u"08_explosion01",
                                      u"08_explosion02",
                                      u"08_explosion03",
                                      u"08_explosion04",
                                      u"08_explosion05",
                                      u"s1",
                                      u"s2",
                                      u"s2_08_block01",
                                      u"s2_08_block02",
                                      u"sparks08a",
                                      u"spark07b",
                                      u"sparks08b",
                                      u"avoidJumpPad"};
const char16_t* const kTownOpenHouses[] = {
    u"02_op_dlkonly", u"04_building", u"09_oh01_dlkandjumppad", u"09_oh02_dlkandjumppad", u"08_letsburn",
    u"bank",          u"sparks04b"};
const char16_t* const kTownPersons[] = {u"02_cat",
                                        u"04_injured",
                                        u"09_hangingperson01",
                                        u"09_hangingperson02",
                                        u"s2_08_victim01",
                                        u"s2_victim02",
                                        u"ill",
                                        u"ill",
                                        u"ill"};
const char* const kTownVehicles[] = {
    "Prototypes/Vehicles/Ambulance/rtw.k7p", "Prototypes/Vehicles/Fire/dlk.k7p",
    "Prototypes/Vehicles/Fire/lf.k7p",       "Prototypes/Vehicles/Police/phc.k7p",
    "Prototypes/Vehicles/Police/stw.k7p",    "Prototypes/Vehicles/Ambulance/rhc.k7p"};
const char16_t* const kTownPaths[] = {u"02_escapeway",  u"evak01_escape", u"evak02_escape",
                                      u"evak03_escape", u"evak05_escape", u"convoypath01"};
const char16_t* const kTownSpawns[] = {u"evak01_spawn", u"evak02_spawn", u"evak03_spawn", u"evak05_spawn",
                                       u"convoy01"};
const char* const kTownMarkers[] = {"cutscene0",     "cutscene1",     "cutscene2", "09_cutscene01",
                                    "09_cutscene02", "08_cutscene01", "outro01"};

// Where the town puts its things: houses in a row, props and open houses in
// rows of their own; the roof houses carry their persons.
kit::Vector TownSpot(int32_t row, int32_t index)
{
    return kit::Vector(2000.0f + 600.0f * static_cast<float>(index),
                       2000.0f + 1500.0f * static_cast<float>(row), 0.0f);
}

class Mission02MapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder : {"Maps/Samples", "Prototypes/Houses/Samples", "Prototypes/Objects/Samples",
                                   "Prototypes/OpenHouses/Samples", "specs/missions"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kTownUsed);
        ERouteFinder::Create();
        MissionFactory::Register(EMission02::kMissionNumber, [] { return new EMission02(); });
        SetCoreTimeSource(&mTime);
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(TownText(textId)); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EMission::SetHintDisplay(nullptr);
        SetCoreTimeSource(nullptr);
        MissionFactory::Clear();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    void MakePrototypes()
    {
        EPrototype block(EPrototype::kTypeHouse, BLWString(u""), BLWString(u"Town block"), Mod(kTownBlock));
        block.mModelName = BLWString(u"mod:Models/Houses/house.model");
        block.mCollision = true;
        for (int32_t i = 1; i <= 5; ++i)
        {
            auto fire = std::make_unique<EPrototypeFireChild>(
                BLWString::Formatted(u"FireObject%d", i), kit::Vector(0, 0, 40.0f * static_cast<float>(i)),
                40.0f, 150.0f, BLString("Wood"));
            fire->mId = i;
            block.AddFireChild(std::move(fire));
        }
        ASSERT_TRUE(block.Save());
        EPrototype prop(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Town prop"), Mod(kTownProp));
        prop.mModelName = BLWString(u"mod:Models/Objects/crate.model");
        auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"FireObject1"), kit::Vector(0, 0, 20),
                                                          20.0f, 60.0f, BLString("Wood"));
        fire->mId = 1;
        prop.AddFireChild(std::move(fire));
        ASSERT_TRUE(prop.Save());
    }

    void MakeMap()
    {
        MakePrototypes();
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        prototypes->ScanPrototypes();
        int32_t id = 100;
        const auto place = [&](const char* file, const char16_t* name,
                               const kit::Vector& at) -> EGenericObject*
        {
            EPrototype* prototype = prototypes->GetPrototype(Mod(file));
            EXPECT_NE(prototype, nullptr) << file;
            EGenericObject* object =
                prototype != nullptr ? EActor::AsGenericObject(mScene->CreateObject(prototype, id)) : nullptr;
            EXPECT_NE(object, nullptr) << TownText(BLWString(name));
            // an object's fire objects take the identifiers after it
            id += 10;
            if (object == nullptr)
                return nullptr;
            object->SetName(BLWString(name));
            object->SetPosition(at);
            return object;
        };
        int32_t index = 0;
        for (const char16_t* name : kTownHouses)
            place(kTownBlock, name, TownSpot(0, index++));
        index = 0;
        for (const char16_t* name : kTownProps)
            place(kTownProp, name, TownSpot(1, index++));
        index = 0;
        for (const char16_t* name : kTownOpenHouses)
            place(kTownShed, name, TownSpot(2, index++));
        index = 0;
        for (const char16_t* name : kTownPersons)
            place(kTownPerson, name, TownSpot(3, index++));
        // the roof persons stand on their roof houses
        const kit::Vector roof1 = TownSpot(0, 11);
        const kit::Vector roof2 = TownSpot(0, 3);
        place(kTownPerson, u"06_persononroof01", roof1);
        place(kTownPerson, u"06_persononroof02", roof2);
        place(kTownOfficer, u"officer", TownSpot(3, index++));
        index = 0;
        for (const char* file : kTownVehicles)
            place(file, u"unit", TownSpot(4, 2 * index++));

        index = 0;
        std::vector<EPath*> paths;
        std::vector<kit::Vector> starts;
        for (const char16_t* name : kTownPaths)
        {
            auto* path = static_cast<EPath*>(mScene->CreatePath());
            ASSERT_NE(path, nullptr);
            path->SetName(BLWString(name));
            path->GetCentreLine().SetRecordUndo(false);
            const kit::Vector from = TownSpot(5, 2 * index++);
            for (const kit::Vector& point : {from, kit::Vector(from.x + 300.0f, from.y + 900.0f, 0.0f)})
                path->GetCentreLine().AddPoint(point, false);
            path->SetWidth(path->GetCentreLine().GetPoint(1), 100.0f);
            paths.push_back(path);
            starts.push_back(from);
        }
        EPrototype* civilian = prototypes->GetPrototype(Mod(kTownPerson));
        index = 0;
        for (const char16_t* name : kTownSpawns)
        {
            auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
            ASSERT_NE(point, nullptr);
            point->SetName(BLWString(name));
            point->SetPositionRaw(starts[index + 1]);
            point->SetStandardPath(paths[index + 1]);
            if (index < 4)
            {
                // the evacuees are people walking off the house's escape path
                point->mCategory = ESpawnPoint::kCategoryPerson;
                point->AddEntry(civilian, 1.0f);
                point->SetEscapePath(paths[0]);
                point->mInterval = 2.0f;
                point->mIntervalVariation = 0.0f;
            }
            point->SetActive(false, true);
            ++index;
        }
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        ASSERT_NE(area, nullptr);
        area->SetName(BLWString(u"s2_08_tobarricade"));
        EPolygon outline;
        outline.SetRecordUndo(false);
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 300.0f}, {0.0f, 300.0f}})
            outline.AddPoint(9000.0f + dx, 9000.0f + dy, 0.0f, false);
        area->SetOutline(outline);
        float at = 1000.0f;
        for (const char* name : kTownMarkers)
        {
            mScene->AddCameraLocation(BLString(name), kit::Vector(at, 1000.0f, 2500.0f),
                                      kit::Vector(45.0f, 30.0f, 0.0f));
            at += 1500.0f;
        }
        ASSERT_TRUE(WriteSceneAsMap(kTownMap));
    }

    // The committed town loaded as the mission command loads it, and the
    // mission started.
    QOR::Game* LoadAndStart()
    {
        CopyCommittedSamples(kTownMade);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        return missiontest::LoadAndStartMission(EMission02::kMissionNumber, Mod(kTownMap));
    }
    void Frame(QOR::Game* game) { missiontest::StepFrame(mTime, game); }
    template <typename Fn>
    int32_t FramesUntil(QOR::Game* game, Fn done, int32_t limit)
    {
        return missiontest::FramesUntil(mTime, game, done, limit);
    }
    // The intro's flight over the markers to its end.
    void RunIntro(QOR::Game* game, EMission02* mission)
    {
        FramesUntil(
            game, [mission] { return !mission->GetCutsceneController().IsCutsceneRunning(); }, 4000);
        ASSERT_FALSE(mission->GetCutsceneController().IsCutsceneRunning());
    }
    EGenericObject* Named(const char16_t* name, int32_t kind) const
    {
        const EScene::ActorMap* map = mScene->GetMapOfKind(kind);
        for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        {
            EGenericObject* object = mScene->GetGenericObject(node->mKey);
            if (object != nullptr && object->GetName().EqualsNoCase(BLWString(name)))
                return object;
        }
        return nullptr;
    }

    StepTime mTime;
    std::vector<std::string> mHints;
};

TEST_F(Mission02MapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    if (vxtest::RegeneratingSamples())
    {
        for (const SampleFile& file : kTownMade)
            CommitSample(file.mod, file.repo);
    }
    for (const SampleFile& file : kTownMade)
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / file.repo, ReadData(file.mod)))
            << file.repo;
}

TEST_F(Mission02MapTest, OnTheSampleTownTheMissionBindsEveryName)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    ASSERT_EQ(m->GetMissionNumber(), 2);
    for (int32_t bound : {m->mRoofHouseIds[0],
                          m->mRoofHouseIds[1],
                          m->mSourceHouseIds[0],
                          m->mSourceHouseIds[1],
                          m->mCatId,
                          m->mCatTreeId,
                          m->mCatPlatformId,
                          m->mPerson04Id,
                          m->mBuilding04Id,
                          m->mConvoySpawnId,
                          m->mHangingPersonIds[0],
                          m->mHangingPersonIds[1],
                          m->mJumpPadHouseIds[0],
                          m->mJumpPadHouseIds[1],
                          m->mStationIds[0],
                          m->mStationIds[1],
                          m->mStationExplosionIds[1],
                          m->mOldHouse2Id,
                          m->mBankId,
                          m->mOldHouseId,
                          m->mRuinId,
                          m->mOldGlassId,
                          m->mNewGlassId,
                          m->mBurningRuinId,
                          m->mBarricadeId,
                          m->mVictim1,
                          m->mVictim2})
        EXPECT_NE(mScene->GetActor(bound), nullptr) << bound;
    for (int32_t n = 0; n < 4; ++n)
    {
        EXPECT_NE(mScene->GetActor(m->mEvacHouseIds[n]), nullptr) << n;
        EXPECT_NE(mScene->GetSpawnPoint(m->mEvacSpawnIds[n]), nullptr) << n;
    }
    for (int32_t i = 0; i < EMission02::kSparks; ++i)
    {
        EXPECT_NE(mScene->GetActor(m->mSparksSourceIds[i]), nullptr) << i;
        EXPECT_NE(mScene->GetActor(m->mSparksTargetIds[i]), nullptr) << i;
    }
    for (int32_t effect : m->mSparksEffectIds)
        EXPECT_NE(mScene->GetActor(effect), nullptr);
    for (int32_t blast : m->mHouseExplosionIds)
        EXPECT_NE(mScene->GetActor(blast), nullptr);
    // one house in two roles
    EXPECT_EQ(m->mEvacHouseIds[1], m->mSparksSourceIds[2]);
    EXPECT_EQ(m->mStationIds[0], m->mSparksSourceIds[6]);
    EXPECT_EQ(m->mRoofHouseIds[0], m->mSparksTargetIds[6]);
    EXPECT_EQ(m->mRoofPersons.size(), 2u);
    for (const EMission02::RoofPerson& record : m->mRoofPersons)
        EXPECT_TRUE(record.mHouse == m->mRoofHouseIds[0] || record.mHouse == m->mRoofHouseIds[1]);
    EXPECT_EQ(m->mIllPersons.size(), 3u);
    EXPECT_EQ(m->mOldStateObjects.size(), 1u);
    EXPECT_EQ(m->mNewStateObjects.size(), 3u);
    // the sample set's squad vehicles: ambulance, turntable ladder, the two
    // police kinds
    EXPECT_EQ(m->mVehicleCount24, 1);
    EXPECT_EQ(m->mVehicleCount6, 1);
    EXPECT_EQ(m->mVehicleCount16, 1);
    EXPECT_EQ(m->mVehicleCount17, 1);
    // the committed parameter file
    EXPECT_EQ(m->mPeoplePerEvacHouse, 3);
    EXPECT_FLOAT_EQ(m->mSpark01Time, 8.0f);
    for (const char16_t* name : kTownPaths)
        EXPECT_NE(mScene->FindPathByWideName(name), nullptr) << TownText(BLWString(name));
    for (const char* name : kTownMarkers)
        EXPECT_NE(mScene->FindCameraLocation(BLString(name)), nullptr) << name;
}

TEST_F(Mission02MapTest, TheFramesCarrySparksFromTheRightFireObjectOnly)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EXPECT_EQ(m->mCutsceneState, 0);
    EGenericObject* source = Named(u"sparks03a", kActorHouse);
    EGenericObject* target = Named(u"sparks03b", kActorHouse);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(m->IgniteFireObjectByName(source, u"FireObject2"));
    Frame(game);
    EXPECT_FALSE(m->mSparks03Started);
    EXPECT_TRUE(m->IgniteFireObjectByName(source, u"FireObject1"));
    EXPECT_TRUE(m->mSparks03Started);
    // the sparks fly for the file's nine seconds
    EXPECT_FALSE(target->IsFireObjectBurningByName("FireObject5"));
    const int32_t frames = FramesUntil(
        game, [target] { return target->IsFireObjectBurningByName("FireObject5"); }, 400);
    EXPECT_TRUE(target->IsFireObjectBurningByName("FireObject5"));
    EXPECT_GE(frames, 170);
    EXPECT_LE(frames, 190);
}

TEST_F(Mission02MapTest, AChainOntoARoofHouseHurtsItsRoofPerson)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    auto* onRoof = static_cast<EPerson*>(Named(u"06_persononroof02", kActorPerson));
    ASSERT_NE(onRoof, nullptr);
    // the map's persons stand on the ground: this one climbs up where the
    // vertical trace meets the block
    const kit::Vector at = onRoof->GetPosition();
    onRoof->SetPlacement(EGenericObject::kPlacementFree);
    onRoof->SetHeightOffset(50.0f);
    onRoof->SetPosition(kit::Vector(at.x, at.y, 50.0f));
    ASSERT_TRUE(m->IsStandingOn(onRoof->GetId(), m->mRoofHouseIds[1]));
    auto* other = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_NE(other, nullptr);
    EGenericObject* roof = mScene->GetGenericObject(m->mRoofHouseIds[1]);
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks01a", kActorHouse), u"FireObject4"));
    // the file's eight seconds of sparks
    const int32_t frames = FramesUntil(
        game, [roof] { return roof->IsFireObjectBurningByName("FireObject2"); }, 400);
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 170);
    EXPECT_TRUE(onRoof->HasTagAction("becomeInjured"));
    // the other roof person stands on the other roof house
    EXPECT_FALSE(other->HasTagAction("becomeInjured"));
    FramesUntil(
        game, [onRoof] { return onRoof->mLifeState >= kPersonInjured; }, 400);
    EXPECT_EQ(onRoof->mLifeState, kPersonInjured);
    EXPECT_EQ(other->mLifeState, kPersonHealthy);
}

TEST_F(Mission02MapTest, TheBurningEvacuationHouseSendsItsPeopleOutHurtUntilTheCount)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    ESpawnPoint* spawn = mScene->GetSpawnPoint(m->mEvacSpawnIds[1]);
    ASSERT_NE(spawn, nullptr);
    ASSERT_FALSE(spawn->IsActive());
    ASSERT_TRUE(m->IgniteFireObjectByName(mScene->GetGenericObject(m->mEvacHouseIds[1]), u"FireObject1"));
    EXPECT_TRUE(m->mSparks04Started);
    EXPECT_TRUE(spawn->IsActive());
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_02"), 1);
    // the file's three persons, then the spawn point stops
    FramesUntil(
        game, [m] { return m->mEvac2Count == 3; }, 1200);
    EXPECT_EQ(m->mEvac2Count, 3);
    EXPECT_FALSE(spawn->IsActive());
    std::vector<EPerson*> evacuees;
    const EScene::ActorMap* persons = mScene->GetMapOfKind(kActorPerson);
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = mScene->GetPerson(node->mKey);
        if (person != nullptr && person->GetName().EqualsNoCase(BLWString(u"evak02_spawn")))
            evacuees.push_back(person);
    }
    ASSERT_EQ(evacuees.size(), 3u);
    // each runs off and is hurt by its tag
    FramesUntil(
        game,
        [&evacuees]
        {
            return std::all_of(evacuees.begin(), evacuees.end(),
                               [](const EPerson* p) { return p->mLifeState >= kPersonInjured; });
        },
        2000);
    for (const EPerson* person : evacuees)
    {
        EXPECT_EQ(person->mLifeState, kPersonInjured);
        EXPECT_EQ(person->GetHoldCount(), 0);
    }
    EXPECT_EQ(m->mEvac2Count, 3);
}

TEST_F(Mission02MapTest, Building04BurnsDownWithItsPersonOnIt)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EOpenHouse* building = mScene->GetOpenHouse(m->mBuilding04Id);
    EPerson* person = mScene->GetPerson(m->mPerson04Id);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(person, nullptr);
    const int32_t personId = person->GetId();
    ASSERT_TRUE(person->IsHidden());
    m->CanIgnite(building, nullptr);
    EXPECT_FALSE(person->IsHidden());
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_NE(person->mContaminated[EMission02::kContaminationBiological], 0);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_12"), 1);
    // not on the building: its burning down leaves the person alone
    m->OnObjectBurnedDown(building);
    EXPECT_NE(mScene->GetPerson(personId), nullptr);
    EXPECT_EQ(m->GetCounter("Civil deaths"), 0);

    // the person lies where the vertical trace meets the building
    const kit::Vector at = building->GetPosition();
    person->SetPlacement(EGenericObject::kPlacementFree);
    float height = 0.0f;
    for (; height <= 400.0f && !m->IsStandingOn(personId, building->GetId()); height += 10.0f)
    {
        person->SetHeightOffset(height);
        person->SetPosition(kit::Vector(at.x, at.y, height));
    }
    ASSERT_TRUE(m->IsStandingOn(personId, building->GetId()));
    const int32_t contaminated = m->mContaminatedTotal;
    m->OnObjectBurnedDown(building);
    EXPECT_EQ(mScene->GetPerson(personId), nullptr);
    EXPECT_EQ(m->GetCounter("Civil deaths"), 1);
    EXPECT_EQ(m->GetCounter("Person deaths"), 1);
    EXPECT_EQ(m->mContaminatedTotal, contaminated - 1);
    EXPECT_TRUE(m->mSkipObjective1);
    EXPECT_EQ(building->mAccess, 0);
    // the frames go on without the person
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame(game);
}

} // namespace mission02maptest
