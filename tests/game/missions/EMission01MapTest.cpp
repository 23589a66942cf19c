// Mission 1 on the sample crossroads, run through the controller's frames.

#include "../map/AreaTestFixture.h"
#include "../objects/KindTestFixture.h"
#include "MapRoutes.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/BoardingCommands.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/EquipmentFetchCommands.h"
#include "game/commands/FirefightingCommands.h"
#include "game/commands/MedicalCommands.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission01.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/TutorialHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mission01maptest
{

using missiontest::StepTime;

using missiontest::Text;

// ---- The sample crossroads ----
//
// data/data/maps/samples/mission01.k7m holds every name the mission looks
// for, written here by the program's own writers from the sample
// prototypes (persons the civilian, the civil cars the van, the ambulances
// the ordered ambulance, the fire engine the sample engine), with a storm of
// rain, dust and lightning, and what the route finder needs for the crews
// to drive and walk: the crossroads' two roads, the squad's start entry
// point east of the playing area and a land exit beside it, and a house the
// route finder's volumes keep the walkers out of. To regenerate it after an
// intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='Mission01Map*'

constexpr const char* kMapFile = "Maps/Samples/mission01.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/samples/mission01.k7m";
constexpr const char* kMapPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kMapVanFile = "Prototypes/Vehicles/Samples/van.k7p";
// the ambulance a player orders, with its orders to move, be emptied and
// drive home
constexpr const char* kMapAmbulanceFile = "Prototypes/Vehicles/Ambulance/rtw_crew.k7p";
constexpr const char* kMapEngineFile = "Prototypes/Vehicles/Fire/tlf.k7p";
constexpr const char* kMapHouseFile = "Prototypes/Houses/Samples/house.k7p";
constexpr const char* kCrewDoctorFile = "Prototypes/Persons/Samples/doctor.k7p";
constexpr const char* kCrewParamedicsFile = "Prototypes/Persons/Samples/paramedics.k7p";

const SampleFile kMapSamples[] = {
    {kMapPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kMapVanFile, "data/data/prototypes/vehicles/samples/van.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Prototypes/Vehicles/Samples/van_wheel.k7p", "data/data/prototypes/vehicles/samples/van_wheel.k7p"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Models/Vehicles/van_wheel.model", "data/data/models/vehicles/van_wheel.model"},
    {kMapAmbulanceFile, "data/data/prototypes/vehicles/ambulance/rtw_crew.k7p"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {kMapEngineFile, "data/data/prototypes/vehicles/fire/tlf.k7p"},
    {"Models/Vehicles/Fire/tlf.model", "data/data/models/vehicles/fire/tlf.model"},
    {"Prototypes/Vehicles/Parts/cannon.k7p", "data/data/prototypes/vehicles/parts/cannon.k7p"},
    {"Models/Vehicles/cannon.model", "data/data/models/vehicles/cannon.model"},
    {"specs/missions/mission01.xml", "data/data/specs/missions/mission01.xml"},
    {kMapHouseFile, "data/data/prototypes/houses/samples/house.k7p"},
    // the crews' doctor and paramedic pair with its stretcher
    {kCrewDoctorFile, "data/data/prototypes/persons/samples/doctor.k7p"},
    {kCrewParamedicsFile, "data/data/prototypes/persons/samples/paramedics.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Models/Persons/doctor.model", "data/data/models/persons/doctor.model"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
};

// The crossroads' scoring values, by index: minimum, maximum and weight in
// percent of injuries, deaths, burnt houses, burnt vehicles, burnt objects
// and minutes played, then the bronze, silver and gold limits. The crash
// of the story injures the reporter whatever the player does; nobody else
// hurt and nothing burnt is worth 70000, and the time makes the rest, full
// within 6 minutes and nothing after 20: a quick clean rescue is gold, a
// slow one silver or bronze.
const std::pair<int32_t, int32_t> kMapScoring[] = {
    {0, 1},   {1, 3},  {2, 20},  {3, 0},   {4, 1},      {5, 30},     {9, 0},       {10, 1},
    {11, 20}, {15, 6}, {16, 20}, {17, 30}, {21, 60000}, {22, 85000}, {23, 100000},
};

// The burning car's seconds per fire step on the sample map: ten steps
// burn it out, some eight minutes.
constexpr float kBurningCarSmoke = 50.0f;
// The object flags of a source of the jaws of life and of extinguishers.
constexpr uint32_t kCarriesShears = 0x20000;
constexpr uint32_t kCarriesExtinguishers = 0x10000;
// Where the map places each thing. The scene lies in the north-west corner
// of the crossroads, where the introduction's flight ends on it: the
// burning car with the victim beside it and the other injured around it,
// the squad's places between them and the main road, and a house west of
// them all. The reporter and the bystanders wait north-east of the
// crossroads, the reporter's car south of the main road east of it, and
// the crossing's crash ends in the south-west corner.
struct Placed
{
    const char16_t* name;
    kit::Vector at;
};
const Placed kMapCivilCars[] = {
    {u"c1_burning", kit::Vector(1900, 5050, 0)},
    {u"tv_car_enter", kit::Vector(3700, 2500, 0)},
    {u"tv_car_smash", kit::Vector(2550, 2450, 0)},
    {u"tv_car_slice", kit::Vector(2550, 2450, 0)},
};
const Placed kMapSquad[] = {
    {u"RKLAmbulanceSmall", kit::Vector(1300, 3450, 0)},
    {u"RKLFiredepartment", kit::Vector(1850, 3450, 0)},
    // the ambulance that drives its casualties home and comes back parks
    // nearest the road in
    {u"RKLAmbulance", kit::Vector(2400, 3450, 0)},
};
const Placed kMapPersons[] = {
    {u"o1", kit::Vector(1300, 5050, 0)},        {u"injured_1", kit::Vector(2350, 4800, 0)},
    {u"injured_2", kit::Vector(2650, 4450, 0)}, {u"tv_guy", kit::Vector(3500, 3700, 0)},
    {u"panic_1", kit::Vector(3500, 4100, 0)},   {u"panic_2", kit::Vector(3900, 3800, 0)},
    {u"onlooker", kit::Vector(3400, 4400, 0)},
};
// The reporter runs back to his car; the bystanders flee north and east.
struct PlacedPath
{
    const char16_t* name;
    kit::Vector from;
    kit::Vector to;
};
const PlacedPath kMapPaths[] = {
    {u"tv_guy", kit::Vector(3500, 3650, 0), kit::Vector(3700, 2750, 0)},
    {u"panic_1", kit::Vector(3500, 4150, 0), kit::Vector(3800, 5400, 0)},
    {u"panic_2", kit::Vector(3950, 3800, 0), kit::Vector(5200, 4100, 0)},
};
// The camera marks: the introduction's path ("cutscene0" and "cutscene1"
// camera places in the air on its way, "cutscene2" the ground point it
// ends looking at), and the ground points the cut-scenes' moves look at.
struct CameraMark
{
    const char* name;
    kit::Vector at;
};
const CameraMark kMapCameraLocations[] = {
    {"cutscene0", kit::Vector(4200, 1000, 2400)},
    {"cutscene1", kit::Vector(2600, 1900, 2100)},
    // the scene: the squad's places, the burning car and the victim
    {"cutscene2", kit::Vector(1800, 4250, 0)},
    // the crossroads, the reporter, his run, his car, the crash, and the
    // wreck beside the squad's places for the jaws of life
    {"cutscene_cross_1", kit::Vector(2900, 2900, 0)},
    {"cutscene_cross_2", kit::Vector(3500, 3700, 0)},
    {"cutscene_cross_3", kit::Vector(3600, 3100, 0)},
    {"cutscene_cross_4", kit::Vector(3700, 2500, 0)},
    {"cutscene_cross_5", kit::Vector(2600, 2500, 0)},
    {"cutscene_cross_6", kit::Vector(2200, 3100, 0)},
    {"cutscene_explosion", kit::Vector(1900, 5050, 0)},
};
// The crash sounds at the crossroads; the blocker lies far off the roads.
const Placed kMapVirtualObjects[] = {
    {u"cutscene_cross_sound1", kit::Vector(2450, 2350, 0)},
    {u"squadblocker", kit::Vector(1500, 8000, 0)},
};

// The crossroads' roads: the main road east to west between the crash and
// the squad's places, the cross road north to south past the bystanders;
// the squad drives in from the east end of the main road and leaves by it.
const kit::Vector kMainRoad[] = {kit::Vector(500, 3000, 0), kit::Vector(3000, 3000, 0),
                                 kit::Vector(9500, 3000, 0)};
const kit::Vector kCrossRoad[] = {kit::Vector(3000, 500, 0), kit::Vector(3000, 9000, 0)};
const kit::Vector kSquadEntry(9000, 3300, 0);
// The playing area's east edge, between the crossroads and the entry point.
constexpr float kBoundsEast = 8600.0f;
// The house stands west of the scene, clear of every way the crews walk.
// The ground under a unit is traced from the physics world at the corners
// of 128-unit cells, house roofs included, so the ground rises in a ramp
// from a house's walls up to a cell beyond them; a walker tilted on that
// ramp touches the wall, and no route leads along it.
const kit::Vector kHouseAt(600, 4250, 0);
constexpr float kHouseClearance = 128.0f + 50.0f;
// The victim's life when the crews arrive: below the share that counts as
// cared for, so that the treatment has to bring him round.
constexpr float kVictimLife = 700.0f;
// The seconds between the squad vehicles' drives in: all three are at
// their places when the introduction's flight ends.
constexpr float kSquadSecondsApart = 2.0f;

class Mission01MapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        ScanCommittedSamples(kMapSamples);
        ERouteFinder::Create();
        MissionFactory::Register(EMission01::kMissionNumber, [] { return new EMission01(); });
        SetCoreTimeSource(&mTime);
        // the crews climb out, fetch their equipment, extinguish, heal, lift
        // and drive home as the game's own orders make them
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create()->CreateAll();
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
        EAchievements::Create();
        GetMissionHooks().showAchievement = [this](int32_t number) { mAchievements.push_back(number); };
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EMission::SetHintDisplay(nullptr);
        GetCommandBarHooks() = CommandBarHooks();
        GetMissionHooks() = MissionHooks();
        EAchievements::Destroy();
        SetCoreTimeSource(nullptr);
        MissionFactory::Clear();
        mScene->Clear();
        // the persons' command entries point at the orders
        if (mOwnsCommands)
            ECommandManager::Destroy();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    void MakeMap()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kMapPersonFile));
        EPrototype* van = prototypes->GetPrototype(Mod(kMapVanFile));
        EPrototype* ambulance = prototypes->GetPrototype(Mod(kMapAmbulanceFile));
        EPrototype* engine = prototypes->GetPrototype(Mod(kMapEngineFile));
        ASSERT_TRUE(person != nullptr && van != nullptr && ambulance != nullptr && engine != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        int32_t id = 100;
        const auto place = [&](EPrototype* prototype, const Placed& where) -> EGenericObject*
        {
            EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            EXPECT_NE(object, nullptr) << Text(BLWString(where.name));
            if (object == nullptr)
                return nullptr;
            object->SetName(BLWString(where.name));
            object->SetPosition(where.at);
            // an object's fire objects take the identifiers after it
            id += 10;
            return object;
        };
        for (const Placed& where : kMapCivilCars)
        {
            auto* car = static_cast<EVehicle*>(place(van, where));
            ASSERT_NE(car, nullptr);
            // the burning car holds out long enough for the crews' work
            if (std::u16string(where.name) == u"c1_burning")
                car->mSmoke = kBurningCarSmoke;
        }
        EGenericObject* fireEngine = nullptr;
        for (const Placed& where : kMapSquad)
        {
            const bool isEngine = std::u16string(where.name) == u"RKLFiredepartment";
            EGenericObject* placed = place(isEngine ? engine : ambulance, where);
            if (isEngine)
                fireEngine = placed;
        }
        ASSERT_NE(fireEngine, nullptr);
        fireEngine->SetFlags(kCarriesShears | kCarriesExtinguishers);
        // the squad comes along the main road from its east end, outside
        // the playing area, where its vehicles deliver what they carry home;
        // the one whose place lies farthest west comes first
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const kit::Vector& corner : {kit::Vector(0, 0, 0), kit::Vector(kBoundsEast, 0, 0),
                                          kit::Vector(kBoundsEast, 16000, 0), kit::Vector(0, 16000, 0)})
            bounds.AddPoint(corner, false);
        EStartEntryPoint* entry =
            maproutes::AddStartEntry(*mScene, u"squad_entry", kSquadEntry, kit::Vector(-1, 0, 0));
        ASSERT_NE(entry, nullptr);
        maproutes::DriveInFrom(*entry,
                               {mScene->FindVehicleByName("RKLAmbulanceSmall"),
                                mScene->FindVehicleByName("RKLFiredepartment"),
                                mScene->FindVehicleByName("RKLAmbulance")},
                               kSquadSecondsApart);
        maproutes::AddLandExit(*mScene, kit::Vector(9400, 3000, 0), kit::Vector(1, 0, 0));
        EStreet* mainRoad = maproutes::AddRoad(*mScene, {kMainRoad[0], kMainRoad[1], kMainRoad[2]});
        EStreet* crossRoad = maproutes::AddRoad(*mScene, {kCrossRoad[0], kCrossRoad[1]});
        ASSERT_TRUE(mainRoad != nullptr && crossRoad != nullptr);
        mainRoad->SetName(BLWString(u"main_road"));
        crossRoad->SetName(BLWString(u"cross_road"));
        EPrototype* house = prototypes->GetPrototype(Mod(kMapHouseFile));
        ASSERT_NE(house, nullptr);
        EGenericObject* houseObject = EActor::AsGenericObject(mScene->CreateObject(house, id));
        ASSERT_NE(houseObject, nullptr);
        houseObject->SetName(BLWString(u"house_crossroads"));
        houseObject->SetPosition(kHouseAt);
        id += 10;
        for (const Placed& where : kMapPersons)
        {
            auto* placed = static_cast<EPerson*>(place(person, where));
            ASSERT_NE(placed, nullptr);
            const std::u16string text(where.name);
            if (text == u"o1" || text.rfind(u"injured", 0) == 0)
            {
                // hurt in the crash: the energy spent, the life ebbing (the
                // victim's the most)
                placed->mLifeState = kPersonInjured;
                placed->mEnergy = 0.0f;
                placed->mLife = text == u"o1" ? kVictimLife : placed->mMaxLife;
            }
        }

        for (const Placed& where : kMapVirtualObjects)
        {
            auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(area, nullptr);
            area->SetName(BLWString(where.name));
            EPolygon outline;
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] :
                 {std::pair{0.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 300.0f}, {0.0f, 300.0f}})
                outline.AddPoint(where.at.x + dx, where.at.y + dy, 0.0f, false);
            area->SetOutline(outline);
        }
        for (const PlacedPath& where : kMapPaths)
        {
            auto* path = static_cast<EPath*>(mScene->CreatePath());
            ASSERT_NE(path, nullptr);
            path->SetName(BLWString(where.name));
            path->GetCentreLine().SetRecordUndo(false);
            for (const kit::Vector& point : {where.from, where.to})
                path->GetCentreLine().AddPoint(point, false);
            path->SetWidth(path->GetCentreLine().GetPoint(1), 100.0f);
            // the reporter stays at his path's end to board his car; the
            // bystanders leave the map at theirs
            path->mDeleteAtEnd = std::u16string(where.name) != u"tv_guy";
        }
        // every mark looks north-east, down at 30 degrees
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const CameraMark& mark : kMapCameraLocations)
            mScene->AddCameraLocation(BLString(mark.name), mark.at, look);
        for (const auto& [index, value] : kMapScoring)
            mScene->SetScoringValue(index, value);
        mScene->GetRain().SetIntensity(1.0f);
        mScene->GetStorm().SetIntensity(0.28f);
        mScene->GetFlash().SetIntensity(0.5f);
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : mConsole->Lines())
        {
            if (!line.empty() && line[0] == '?' && line.find("ONCOLLISION_USERF") == std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    // The committed map loaded as the mission command loads it, and the
    // mission started.
    QOR::Game* LoadAndStart()
    {
        CopyCommittedSample(kMapFile, kRepoMapFile);
        return missiontest::LoadAndStartMission(EMission01::kMissionNumber, Mod(kMapFile));
    }
    // A frame of the controller, then what the program's frame does after
    // it: the entities' animations move on by the frame's time (the
    // stretcher waits for them).
    void Frame(QOR::Game* game) { missiontest::StepFrameAndAnimations(mTime, game); }
    template <typename Fn>
    int32_t FramesUntil(QOR::Game* game, Fn done, int32_t limit)
    {
        return missiontest::StepsUntil([&] { Frame(game); }, done, limit);
    }
    // The introduction through the frames: the objectives run after it.
    void RunIntroduction(QOR::Game* game, EMission01* mission)
    {
        FramesUntil(
            game, [mission] { return mission->mStarted; }, 2000);
        ASSERT_TRUE(mission->mStarted);
        EXPECT_NE(mission->GetObjectives().Find(BLString("M01_OBJECTIVE_01")), nullptr);
    }

    // A crew member of the prototype (the sample person by default) aboard
    // its vehicle, made as the vehicle's crew is made.
    EPerson* Crew(EMission01* mission, const char16_t* name, EVehicle* vehicle,
                  std::initializer_list<const char*> commands, const char* file = kMapPersonFile)
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(file));
        EPerson* person =
            prototype != nullptr ? EActor::AsPerson(mScene->CreateObject(prototype, -1)) : nullptr;
        if (person == nullptr || vehicle == nullptr)
            return nullptr;
        person->SetName(BLWString(name));
        int32_t squad = kPersonRoleSquad;
        person->SetRole(squad);
        for (const char* command : commands)
            person->AssignCommand(BLString(command), 1);
        person->SetContainer(vehicle);
        if (!vehicle->AddPassenger(person))
            return nullptr;
        mission->OnCrewMemberCreated(person, vehicle);
        return person;
    }
    // The unit alone selected, the order issued at the target.
    bool Order(QOR::Game* game, EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        ECommand* order = ECommandManager::GetInstance()->Find(BLString(command));
        return order != nullptr && game->IssueCommand(order, target, 0, false, true);
    }
    // The actor of the kind with the name; null when there is none.
    EActor* Named(int32_t kind, const char* name) const
    {
        const EScene::ActorMap* actors = mScene->GetMapOfKind(kind);
        for (const auto* node = actors != nullptr ? actors->First() : nullptr; node != nullptr;
             node = actors->Next(node))
        {
            if (node->mValue->GetName().ToNarrow() == BLString(name))
                return node->mValue;
        }
        return nullptr;
    }
    // How far the point lies outside the object's collision volumes (0
    // inside), at the height of the object's middle.
    static float OutsideOf(EGenericObject* object, const kit::Vector& at)
    {
        kit::Vector offset;
        float distance = -1.0f;
        const kit::Vector point(at.x, at.y, object->GetPosition().z + 50.0f);
        EXPECT_TRUE(ERouteFinder::GetInstance()->GetNearestVolumeDistance(object, point, offset, &distance));
        return distance;
    }
    bool Hinted(const char* hint) const
    {
        return std::find(mHints.begin(), mHints.end(), hint) != mHints.end();
    }

    StepTime mTime;
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f};
    std::vector<int32_t> mResults;
    std::vector<int32_t> mAchievements;
    std::vector<std::string> mHints;
    bool mOwnsCommands = false;
};

TEST_F(Mission01MapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

TEST_F(Mission01MapTest, OnTheSampleCrossroadsTheMissionFindsEveryName)
{
    mConsole->Forget();
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    auto* mission = static_cast<EMission01*>(game->GetMission());
    ASSERT_EQ(mission->GetMissionNumber(), 1);
    for (int32_t id :
         {mission->mBurningCarId, mission->mTvCarEnterId, mission->mTvCarSmashId, mission->mTvCarSliceId,
          mission->mAmbulanceSmallId, mission->mAmbulanceId, mission->mFireEngineId, mission->mVictimId,
          mission->mTvGuyId, mission->mTvGuyPathId, mission->mCrossSoundPointId})
        EXPECT_NE(mScene->GetActor(id), nullptr) << id;
    EXPECT_EQ(mission->mPanicPersons.size(), 2u);
    EXPECT_EQ(mission->mInjuredPersons.size(), 3u);
    EXPECT_EQ(mission->mVehiclesToArrive, 3);
    EXPECT_EQ(mScene->GetVehicle(mission->mAmbulanceId)->GetFunctionType(), EMission01::kAmbulanceType);
    // the committed parameter file and the map's storm
    EXPECT_FLOAT_EQ(mission->mAchievementTime, 45.0f);
    EXPECT_FLOAT_EQ(mission->mRain.mStart, 1.0f);
    EXPECT_FLOAT_EQ(mission->mStorm.mStart, 0.28f);
    EXPECT_FLOAT_EQ(mission->mFlash.mStart, 0.5f);
    for (const PlacedPath& path : kMapPaths)
        EXPECT_NE(mScene->FindPathByWideName(path.name), nullptr) << Text(BLWString(path.name));
    for (const CameraMark& mark : kMapCameraLocations)
        EXPECT_NE(mScene->FindCameraLocation(BLString(mark.name)), nullptr) << mark.name;
    EXPECT_NE(mScene->FindVirtualObjectByName("squadblocker"), nullptr);
    // the medal limits and the ratings' ranges the win is measured by
    for (const auto& [index, value] : kMapScoring)
        EXPECT_EQ(mScene->GetScoringValue(index), value) << "scoring value " << index;
    // the crews' straight ways from their places to the injured, the
    // burning car and the wreck keep off the ground the house raises
    EGenericObject* house = EActor::AsGenericObject(Named(kActorHouse, "house_crossroads"));
    ASSERT_NE(house, nullptr);
    for (const Placed& place : kMapSquad)
    {
        for (const char* to : {"o1", "injured_1", "injured_2", "c1_burning", "tv_car_slice"})
        {
            const auto* goal = EActor::AsGenericObject(Named(kActorPerson, to));
            const EGenericObject* end =
                goal != nullptr ? goal : EActor::AsGenericObject(Named(kActorVehicle, to));
            ASSERT_NE(end, nullptr) << to;
            for (float share = 0.0f; share <= 1.0f; share += 0.05f)
            {
                const kit::Vector at = place.at + (end->GetPosition() - place.at) * share;
                EXPECT_GT(OutsideOf(house, at), kHouseClearance)
                    << Text(BLWString(place.name)) << " to " << to;
            }
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(Mission01MapTest, TheControllersFramesRunTheIntroductionAndTheStorm)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission01*>(game->GetMission());
    // the introduction flight starts after its delay on the game clock
    int32_t frames = 0;
    while (mission->mPhase != 1 && frames < 200)
    {
        Frame(game);
        ++frames;
    }
    ASSERT_EQ(mission->mPhase, 1);
    EXPECT_GE(frames, 40);
    EXPECT_TRUE(mission->mInIntro);
    EXPECT_TRUE(mScene->IsCameraPathPlaying());
    // the rain has begun to fade with the frames
    EXPECT_GT(mission->mRain.mElapsed, 2.0f);
    EXPECT_LT(mScene->GetRain().GetIntensity(), 1.0f);
    EXPECT_GT(mScene->GetRain().GetIntensity(), 0.9f);
}

TEST_F(Mission01MapTest, TheControllerLosesTheMissionWhenTheBurningCarExplodes)
{
    GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission01*>(game->GetMission());
    EVehicle* car = mScene->GetVehicle(mission->mBurningCarId);
    ASSERT_NE(car, nullptr);
    // left to burn at a tenth of its pace the car burns out during the
    // introduction: it waits for the flight's end, then the camera goes to
    // it before it blows up
    car->mSmoke = kBurningCarSmoke / 50.0f;
    RunIntroduction(game, mission);
    FramesUntil(
        game, [mission] { return mission->mExplosionStarted; }, 2000);
    EXPECT_EQ(mission->mPhase, 9);
    EXPECT_EQ(car->mDestroyed, 0);
    FramesUntil(
        game, [mission] { return mission->mPhase != 9; }, 400);
    EXPECT_NE(car->mDestroyed, 0);
    // nothing is decided while the explosion is shown; the loss follows
    // its end
    EXPECT_TRUE(mResults.empty());
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 400);
    EXPECT_EQ(mission->mPhase, 0);
    EXPECT_TRUE(mission->mFailTimerExpired);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->GetFailReasonText(), BLString("FAIL_M01_01"));
    GetSessionHooks() = SessionHooks();
}

TEST_F(Mission01MapTest, TheControllerLosesTheMissionWhenSomeoneDies)
{
    GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission01*>(game->GetMission());
    RunIntroduction(game, mission);
    Frame(game);
    EXPECT_TRUE(mResults.empty());
    // the victim's life runs out: the world's statistics count a death
    EPerson* victim = mScene->GetPerson(mission->mVictimId);
    ASSERT_NE(victim, nullptr);
    victim->mLifeState = kPersonDying;
    victim->mLife = -29.5f;
    // decided on the first result check outside a cutscene
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 1000);
    EXPECT_EQ(victim->mLifeState, kPersonDead);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->GetFailReasonText(), BLString("TOO_MANY_DIED"));
    GetSessionHooks() = SessionHooks();
}

TEST_F(Mission01MapTest, TheControllersFramesAndOrdersRunTheStoryToTheWin)
{
    GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission01*>(game->GetMission());
    EVehicle* car = mScene->GetVehicle(m->mBurningCarId);
    EVehicle* engine = mScene->GetVehicle(m->mFireEngineId);
    EVehicle* small = mScene->GetVehicle(m->mAmbulanceSmallId);
    EVehicle* ambulance = mScene->GetVehicle(m->mAmbulanceId);
    EVehicle* slice = mScene->GetVehicle(m->mTvCarSliceId);
    ASSERT_TRUE(car != nullptr && engine != nullptr && small != nullptr && ambulance != nullptr &&
                slice != nullptr);
    // the squad waits at the entry point and drives in along the main road
    // to its places while the introduction runs
    std::vector<kit::Vector> homes;
    for (EVehicle* vehicle : {engine, small, ambulance})
    {
        EXPECT_TRUE(vehicle->IsHidden());
        homes.push_back(vehicle->mHomePosition);
    }
    auto* mainRoad = static_cast<EStreet*>(Named(kActorStreet, "main_road"));
    ASSERT_NE(mainRoad, nullptr);
    // every vehicle seen east of the crossing keeps to the main road's lanes
    float offRoad = 0.0f;
    int32_t seenEast = 0;
    FramesUntil(
        game,
        [&]
        {
            for (EVehicle* vehicle : {engine, small, ambulance})
            {
                const kit::Vector& at = vehicle->GetPosition();
                if (vehicle->IsHidden() || at.x < 4000.0f)
                    continue;
                ++seenEast;
                offRoad = std::max(offRoad, maproutes::DistanceToRoad(*mainRoad, at));
            }
            return m->mArrivalHintsDone && m->mStarted;
        },
        20 * 120);
    ASSERT_TRUE(m->mStarted);
    EXPECT_GT(seenEast, 3 * 20);
    EXPECT_LE(offRoad, maproutes::kRoadWidth + 1.0f);
    int32_t index = 0;
    for (EVehicle* vehicle : {engine, small, ambulance})
    {
        EXPECT_FALSE(vehicle->IsHidden());
        const kit::Vector to = vehicle->GetPosition() - homes[index++];
        EXPECT_LT(std::hypot(to.x, to.y), 50.0f) << Text(vehicle->GetName());
    }
    EXPECT_NE(m->GetObjectives().Find(BLString("M01_OBJECTIVE_01")), nullptr);
    EXPECT_NE(car->mCarFireActive, 0);

    // the crews aboard; the firefighter does not lead away or cool here
    EPerson* firefighter =
        Crew(m, u"firefighter", engine,
             {"GetExtinguisher", "Extinguish", "GetShears", "UseShears", "LeadAway", "Cool"});
    EPerson* doctor = Crew(m, u"doctor", small, {"Heal"}, kCrewDoctorFile);
    EPerson* paramedic = Crew(m, u"paramedics", ambulance, {"Lift", "EnterCar"}, kCrewParamedicsFile);
    ASSERT_TRUE(firefighter != nullptr && doctor != nullptr && paramedic != nullptr);
    EXPECT_TRUE(doctor->CanHeal());
    EXPECT_TRUE(paramedic->IsParamedic());
    EXPECT_FALSE(firefighter->HasCommand(BLString("LeadAway")));
    EXPECT_FALSE(firefighter->HasCommand(BLString("Cool")));

    // 1. arrival (during the introduction): the third vehicle's arrival
    // played the first two hints
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_01"));
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_02"));
    EXPECT_EQ(m->mVehiclesToArrive, 0);

    // 2. unloading: the player empties each vehicle, and the crews climb
    // out through the frames
    for (EVehicle* vehicle : {engine, small, ambulance})
    {
        vehicle->AssignCommand(BLString("EmptyCar"), 1);
        ASSERT_TRUE(Order(game, vehicle, "EmptyCar", vehicle));
    }
    FramesUntil(
        game, [m] { return m->mObjective01Done; }, 20 * 30);
    for (EVehicle* vehicle : {engine, small, ambulance})
        EXPECT_EQ(vehicle->GetNumPassengers(), 0);
    for (EPerson* person : {firefighter, doctor, paramedic})
        EXPECT_FALSE(person->IsInVehicle());
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_03"));
    EXPECT_TRUE(m->mObjective01Done);

    // 3. the firefighter walks to the engine for an extinguisher, and then
    // is sent to the burning car
    ASSERT_TRUE(Order(game, firefighter, "GetExtinguisher", engine));
    FramesUntil(
        game, [m] { return m->mExtinguisherTaken; }, 20 * 60);
    ASSERT_TRUE(m->mExtinguisherTaken);
    EXPECT_EQ(firefighter->GetEquipment(), EMission01::kExtinguisher);
    EXPECT_NE(m->GetObjectives().Find(BLString("M01_OBJECTIVE_03")), nullptr);
    EXPECT_TRUE(Order(game, firefighter, "Extinguish", car));
    EXPECT_TRUE(m->mHint04Done);
    // he walks to the car's side and starts extinguishing
    FramesUntil(
        game, [this] { return Hinted("HINT_M01_TUTORIAL_05"); }, 20 * 60);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_05"));
    EXPECT_TRUE(firefighter->HasAction("EActionExtinguish"));

    // 4. his extinguisher puts the fire out within the achievement's time
    FramesUntil(
        game, [m] { return m->mFireOut; }, 20 * 45);
    EXPECT_TRUE(m->mFireOut);
    EXPECT_EQ(car->mCarFireActive, 0);
    EXPECT_EQ(car->mDestroyed, 0);
    EXPECT_EQ(mAchievements, std::vector<int32_t>{0});

    // 5. the victim treated by the doctor and driven off by the paramedics
    EPerson* victim = mScene->GetPerson(m->mVictimId);
    ASSERT_NE(victim, nullptr);
    EXPECT_TRUE(Order(game, doctor, "Heal", victim));
    // he walks up to the victim, keeping off the ground the house raises
    // round its walls, and begins the treatment where he lies
    EGenericObject* house = EActor::AsGenericObject(Named(kActorHouse, "house_crossroads"));
    ASSERT_NE(house, nullptr);
    float nearestToHouse = 1.0e9f;
    FramesUntil(
        game,
        [&]
        {
            nearestToHouse = std::min(nearestToHouse, OutsideOf(house, doctor->GetPosition()));
            return m->mTreatmentStarted;
        },
        20 * 120);
    EXPECT_GT(nearestToHouse, kHouseClearance);
    EXPECT_TRUE(m->mTreatmentStarted);
    EXPECT_TRUE(doctor->HasAction("EActionTreatPerson"));
    EXPECT_LT(doctor->GetDistance(victim), 300.0f);
    // his care brings the victim round: counted as cared for, the
    // paramedics are called for
    FramesUntil(
        game, [m] { return m->mTut06Done; }, 20 * 180);
    ASSERT_TRUE(m->mTut06Done);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_06"));
    EXPECT_NE(m->GetObjectives().Find(BLString("M01_OBJECTIVE_07")), nullptr);
    // the paramedic pair lays the victim on its stretcher ...
    ASSERT_TRUE(Order(game, paramedic, "Lift", victim));
    FramesUntil(
        game, [&] { return paramedic->mCarriedPersonId == victim->GetId(); }, 20 * 90);
    ASSERT_EQ(paramedic->mCarriedPersonId, victim->GetId());
    FramesUntil(
        game, [&] { return paramedic->GetActionList().GetCount() == 0; }, 20 * 20);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_07"));
    // ... and carries it into the ambulance, which is full and drives home
    // along the main road to the entry point
    ASSERT_TRUE(Order(game, paramedic, "EnterCar", ambulance));
    FramesUntil(
        game, [&] { return victim->IsInVehicle(); }, 20 * 90);
    EXPECT_EQ(victim->GetVehicle(), ambulance);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_08"));
    FramesUntil(
        game, [m] { return m->mVictimCarriedOff; }, 20 * 120);
    EXPECT_TRUE(m->mVictimCarriedOff);
    // delivered at home: the victim leaves the scene
    const int32_t victimId = m->mVictimId;
    FramesUntil(
        game, [&] { return mScene->GetPerson(victimId) == nullptr; }, 20 * 5);
    EXPECT_EQ(mScene->GetPerson(victimId), nullptr);
    EXPECT_TRUE(mResults.empty());

    // 6. the crossing through the frames: the six moves and holds in turn
    std::vector<int32_t> phases;
    FramesUntil(
        game,
        [m, &phases]
        {
            if (phases.empty() || phases.back() != m->mPhase)
                phases.push_back(m->mPhase);
            return m->mCrossFinished;
        },
        4000);
    ASSERT_TRUE(m->mCrossFinished);
    // (it may have begun in the frames that brought the ambulance home)
    if (!phases.empty() && phases.front() == 0)
        phases.erase(phases.begin());
    EXPECT_EQ(phases, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 0}));
    EXPECT_TRUE(m->mCarReplaced);
    EXPECT_FALSE(slice->IsHidden());
    EXPECT_EQ(mScene->FindVirtualObjectByName("squadblocker"), nullptr);

    // 7. the jaws of life once the cutscene has ended
    FramesUntil(
        game, [m] { return m->mShearsStage; }, 400);
    ASSERT_TRUE(m->mShearsStage);
    EXPECT_TRUE(Hinted("HINT_M01_TUTORIAL_09"));
    EXPECT_TRUE(Order(game, firefighter, "GetShears", engine));
    EXPECT_FALSE(m->mShearsStage);
    // he walks to the engine and takes the shears from it
    FramesUntil(
        game, [m] { return m->mShearsTaken; }, 20 * 90);
    ASSERT_TRUE(m->mShearsTaken);
    EXPECT_EQ(firefighter->GetEquipment(), EMission01::kJawsOfLife);
    EXPECT_NE(m->GetObjectives().Find(BLString("M01_OBJECTIVE_05")), nullptr);
    // the crash left the reporter trapped in the car the shears cut open
    EXPECT_TRUE(Order(game, firefighter, "UseShears", slice));
    EXPECT_TRUE(m->mHint05Done);
    FramesUntil(
        game, [m] { return m->mCarCutOpen; }, 20 * 60);
    ASSERT_TRUE(m->mCarCutOpen);
    EXPECT_NE(m->GetObjectives().Find(BLString("M01_OBJECTIVE_08")), nullptr);
    EXPECT_TRUE(mResults.empty());

    // 8. the ambulance has come back to its place with its paramedics; the
    // doctor sees to another injured person, the paramedics carry it into
    // the ambulance, and its drive home wins, with achievement 12
    FramesUntil(
        game, [&] { return !ambulance->IsHidden() && ambulance->GetActionList().GetCount() == 0; }, 20 * 120);
    ASSERT_FALSE(ambulance->IsHidden());
    ASSERT_TRUE(Order(game, ambulance, "EmptyCar", ambulance));
    FramesUntil(
        game, [&] { return !paramedic->IsInVehicle(); }, 20 * 30);
    ASSERT_FALSE(paramedic->IsInVehicle());
    EPerson* injured = mScene->FindPersonByName("injured_1");
    ASSERT_NE(injured, nullptr);
    ASSERT_TRUE(Order(game, doctor, "Heal", injured));
    // examined and brought round far enough for the stretcher
    FramesUntil(
        game, [&] { return injured->mClassified != 0 && injured->mLife >= 0.75f * injured->mMaxLife; },
        20 * 120);
    ASSERT_TRUE(Order(game, paramedic, "Lift", injured));
    FramesUntil(
        game, [&] { return paramedic->mCarriedPersonId == injured->GetId(); }, 20 * 90);
    ASSERT_EQ(paramedic->mCarriedPersonId, injured->GetId());
    FramesUntil(
        game, [&] { return paramedic->GetActionList().GetCount() == 0; }, 20 * 20);
    ASSERT_TRUE(Order(game, paramedic, "EnterCar", ambulance));
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 180);
    EXPECT_EQ(mResults, std::vector<int32_t>{1}) << m->GetFailReasonText().GetText();
    EXPECT_EQ(mAchievements, (std::vector<int32_t>{0, 12}));
    EXPECT_EQ(car->mDestroyed, 0);
    // nobody hurt, nothing burnt and done within the minutes for the full
    // mark: the crossroads' limits give gold, with a bonus for the time left
    MissionRating rating;
    m->RateMission(rating);
    EXPECT_LT(rating.mMinutes, 6.0f);
    EXPECT_FLOAT_EQ(rating.mTotal, 1.0f);
    EXPECT_GT(rating.mScore, 100000);
    EXPECT_EQ(rating.mMedal, 1);
    GetSessionHooks() = SessionHooks();
}

} // namespace mission01maptest
