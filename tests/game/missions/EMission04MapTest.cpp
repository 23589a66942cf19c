// Campaign mission 4 on its committed sample snowfield: the generator of
// the map and its winter prototypes, and the mission loaded as the mission
// command loads it and run by the controller's frames to its wins and
// losses.

#include "../objects/KindTestFixture.h"
#include "MapRoutes.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/MovementCommands.h"
#include "game/commands/RescueDogCommands.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission04.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mission04maptest
{

using missiontest::Text;

// ---- The sample snowfield ----
//
// data/data/maps/samples/mission04.k7m holds every name the mission looks
// for, written here by the program's own writers with the winter sample
// prototypes made beside it: the rescuers are civilians made squad members
// whose commands the map gives them, the paramedic's prototype has the
// stretcher animation, the vehicles carry the function types the mission
// acts on; and what play needs besides: the road with the police
// transports' entry point and land exit, and the snowfield's scoring
// values. To regenerate them after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='Mission04Map*'

using missiontest::StepTime;

constexpr const char* kMapFile = "Maps/Samples/mission04.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/samples/mission04.k7m";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kParamedicFile = "Prototypes/Persons/Samples/paramedic.k7p";
constexpr const char* kSnowbankFile = "Prototypes/Objects/Samples/snowbank.k7p";
constexpr const char* kWolfFile = "Prototypes/Persons/Samples/wolf.k7p";
constexpr const char* kWinterDogFile = "Prototypes/Persons/Samples/winterdog.k7p";

// The intensive-care ambulance's function type.
constexpr int32_t kSnowfieldAmbulanceType = 20;

struct WinterVehicle
{
    const char* file;
    const char16_t* title;
    int32_t type;
    // each kind drawn as what it is
    const char16_t* model;
};
const WinterVehicle kWinterVehicles[] = {
    {"Prototypes/Vehicles/Winter/gtw.k7p", u"Police GTW", EMission04::kPoliceGTW,
     u"mod:Models/Vehicles/Police/gtw.model"},
    {"Prototypes/Vehicles/Winter/rhc.k7p", u"Ambulance RHC", EMission04::kAmbulanceRHC,
     u"mod:Models/Vehicles/Heli/heli.model"},
    {"Prototypes/Vehicles/Winter/sw.k7p", u"Police SW", EMission04::kPoliceSW,
     u"mod:Models/Vehicles/Police/sw.model"},
    {"Prototypes/Vehicles/Winter/rhf.k7p", u"Ambulance RHF", EMission04::kAmbulanceRHF,
     u"mod:Models/Vehicles/Ambulance/rhf.model"},
    {"Prototypes/Vehicles/Winter/loader.k7p", u"TEC FGrR RL", EMission04::kWheelLoader,
     u"mod:Models/Vehicles/wheelloader.model"},
    // the ambulance the paramedic carries the buried into
    {"Prototypes/Vehicles/Winter/rtw.k7p", u"Ambulance RTW", kSnowfieldAmbulanceType,
     u"mod:Models/Vehicles/Ambulance/rhf.model"},
};

// The winter prototypes the generator writes, with their committed copies.
const SampleFile kWinterPrototypes[] = {
    {kParamedicFile, "data/data/prototypes/persons/samples/paramedic.k7p"},
    {kWolfFile, "data/data/prototypes/persons/samples/wolf.k7p"},
    {kWinterDogFile, "data/data/prototypes/persons/samples/winterdog.k7p"},
    {kSnowbankFile, "data/data/prototypes/objects/samples/snowbank.k7p"},
    {kWinterVehicles[0].file, "data/data/prototypes/vehicles/winter/gtw.k7p"},
    {kWinterVehicles[1].file, "data/data/prototypes/vehicles/winter/rhc.k7p"},
    {kWinterVehicles[2].file, "data/data/prototypes/vehicles/winter/sw.k7p"},
    {kWinterVehicles[3].file, "data/data/prototypes/vehicles/winter/rhf.k7p"},
    {kWinterVehicles[4].file, "data/data/prototypes/vehicles/winter/loader.k7p"},
    {kWinterVehicles[5].file, "data/data/prototypes/vehicles/winter/rtw.k7p"},
};

// What the map's prototypes need that is committed already.
const SampleFile kMapSamples[] = {
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Persons/paramedic.model", "data/data/models/persons/paramedic.model"},
    {"Models/Persons/wolf.model", "data/data/models/persons/wolf.model"},
    {"Models/Persons/winterdog.model", "data/data/models/persons/winterdog.model"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/Police/gtw.model", "data/data/models/vehicles/police/gtw.model"},
    {"Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model"},
    {"Models/Vehicles/Police/sw.model", "data/data/models/vehicles/police/sw.model"},
    {"Models/Vehicles/Ambulance/rhf.model", "data/data/models/vehicles/ambulance/rhf.model"},
    {"Models/Vehicles/wheelloader.model", "data/data/models/vehicles/wheelloader.model"},
};

// The rescuers: a command each, the paramedic by its prototype.
struct MapUnit
{
    const char16_t* name;
    const char* command;
};
const MapUnit kMapUnits[] = {
    {u"shooter", "GetFlashgrenade"}, {u"sharpshooter", "AimedShot"}, {u"doctor", "Heal"},
    {u"handler", "CallDog"},         {u"paramedic", nullptr},
};
// Where the wolves and their triggers lie: the pack's homes from kPackX
// east, 200 apart; the trap and "nowolf" as 600 x 600 squares.
constexpr float kPackX = 5600.0f;
constexpr float kPackY = 4000.0f;
constexpr float kTrapX = 7000.0f;
constexpr float kTrapY = 7000.0f;
constexpr float kNoWolfX = 6500.0f;

// The snowfield's road runs east to west between the persons' and the
// vehicles' rows, out of the playing area's east edge to the squad's entry
// point and the land exit beside it (all within the terrain, which ends at
// x 16384).
const kit::Vector kSnowfieldRoad[] = {kit::Vector(500, 5300, 0), kit::Vector(16300, 5300, 0)};
constexpr float kSnowfieldBoundsEast = 15000.0f;
const kit::Vector kSnowfieldEntry(15500, 5300, 0);
const kit::Vector kSnowfieldExit(16100, 5300, 0);
constexpr float kSnowfieldSecondsApart = 4.0f;
const kit::Vector kSnowfieldAmbulancePlace(2600, 5650, 0);
const kit::Vector kSnowfieldOfficerPlace(3400, 2000, 0);
constexpr int32_t kMegaphone = 0x4000;
constexpr float kSnowfieldWalkersX = 8000.0f;
// The west end of each pair of evacuees, and where the officer calls them.
const kit::Vector kSnowfieldEvacueePairs[] = {kit::Vector(1900, 4000, 0), kit::Vector(3300, 4000, 0)};
const kit::Vector kSnowfieldCallPlaces[] = {kit::Vector(2000, 4150, 0), kit::Vector(3400, 4150, 0)};
const kit::Vector kSnowfieldTransportPlaces[] = {kit::Vector(3800, 6000, 0), kit::Vector(4600, 6000, 0)};
// The snowfield's scoring values, by index (minimum, maximum and weight in
// percent of injuries, deaths, burnt houses, burnt vehicles, burnt objects
// and minutes played, then the bronze, silver and gold limits). Nobody hurt
// by the wolves or the frost and nobody dead is worth 70000, and the time
// makes the rest, full within 10 minutes and nothing after 25 (the frost
// comes at 25): a quick clean rescue is gold.
const std::pair<int32_t, int32_t> kSnowfieldScoring[] = {
    {0, 0},   {1, 4},   {2, 30},  {3, 0},      {4, 2},      {5, 40},
    {15, 10}, {16, 25}, {17, 30}, {21, 50000}, {22, 70000}, {23, 85000},
};

const char* const kMapCameraLocations[] = {"cutscene0",  "cutscene1",  "cutscene01", "cutscene02",
                                           "cutscene03", "cutscene04", "cutscene05"};

class Mission04MapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        const kit::Camera& camera = kit::GetMainRenderContext().GetCamera();
        mCameraPosition = camera.GetPosition();
        mCameraRotation = camera.GetRotationMatrix();
        for (const char* folder :
             {"game/data/Maps/Samples", "game/data/specs/missions", "game/data/Prototypes/Persons/Samples",
              "game/data/Prototypes/Objects/Samples", "game/data/Prototypes/Vehicles/Winter",
              "game/data/Prototypes/Persons/Ambulance"})
            std::filesystem::create_directories(Path(folder));
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create()->CreateAll();
        // the dog handler's orders are the real ones
        if (ECommandManager::GetInstance()->Find(BLString("CallDog")) == nullptr)
            new ECommandCallDog(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("SendDog")) == nullptr)
            new ECommandSendDog(); // the manager owns it
        for (const MapUnit& unit : kMapUnits)
        {
            if (unit.command != nullptr && ECommandManager::GetInstance()->Find(unit.command) == nullptr)
                new ECommand(unit.command); // the manager owns it
        }
        // the player's moves are the real ones
        if (ECommandManager::GetInstance()->Find(BLString("MoveTo")) == nullptr)
            new ECommandMoveTo(); // the manager owns it
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
        ERouteFinder::Create();
        MissionFactory::Register(EMission04::kMissionNumber, [] { return new EMission04(); });
        SetCoreTimeSource(&mTime);
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        MissionHooks& hooks = GetMissionHooks();
        hooks.showAchievement = [this](int32_t number) { mAchievements.push_back(number); };
        hooks.isAchievementShowing = [this] { return !mAchievements.empty() && !mWindowClosed; };
        GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        GetSessionHooks() = SessionHooks();
        GetMissionHooks() = MissionHooks();
        GetCommandBarHooks() = CommandBarHooks();
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        SetCoreTimeSource(nullptr);
        MissionFactory::Clear();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
        // the intro's camera path moved the main view's camera
        kit::Camera& camera = kit::GetMainRenderContext().GetCamera();
        camera.SetPosition(mCameraPosition);
        camera.SetRotationMatrix(mCameraRotation);
    }

    // The winter prototypes, written by the prototype writers.
    void WritePrototypes()
    {
        const BLWString none(u"");
        EPersonPrototype paramedic(none, BLWString(u"Paramedic"), Mod(kParamedicFile));
        paramedic.mModelName = BLWString(u"mod:Models/Persons/paramedic.model");
        paramedic.mMaterial = BLString("Standard");
        // a civilian until the map makes it a squad member
        paramedic.mRole = kPersonRoleCivilian;
        paramedic.SetDefaultAnimation(BLString("idle"));
        // the stretcher is laid down once, not in a loop
        PrototypeAnimation put;
        put.mName = BLString("paramedicput");
        put.mMode = 0;
        put.mSpeed = 1.0f;
        paramedic.InsertAnimation(put);
        // the stretcher lift looks for its two moves among the commands
        for (const char* move : {"paramedicput", "paramedicget"})
            paramedic.AddCommand(BLString(move));
        ASSERT_TRUE(paramedic.Save());

        // an animal that howls and bites (and, by the persons' own set,
        // stands, walks and runs), and a rescue dog whose model barks and
        // who answers its handler's whistle by its "bark"
        const auto animal = [&none](const char* file, const char16_t* title, const char16_t* model,
                                    int32_t role, std::initializer_list<const char*> animations,
                                    std::initializer_list<const char*> commands = {})
        {
            EPersonPrototype made(none, BLWString(title), Mod(file));
            made.mModelName = BLWString(model);
            made.mMaterial = BLString("Standard");
            made.mRole = role;
            made.SetDefaultAnimation(BLString("idle"));
            for (const char* name : animations)
            {
                PrototypeAnimation animation;
                animation.mName = BLString(name);
                animation.mMode = 1;
                animation.mSpeed = 1.0f;
                made.InsertAnimation(animation);
            }
            for (const char* name : commands)
                made.AddCommand(BLString(name));
            return made.Save();
        };
        ASSERT_TRUE(animal(kWolfFile, u"Wolf", u"mod:Models/Persons/wolf.model", kPersonRoleAnimal,
                           {"howl", "attack"}));
        ASSERT_TRUE(animal(kWinterDogFile, u"Rescue dog", u"mod:Models/Persons/winterdog.model",
                           kPersonRoleSquad, {"bark"}, {"bark"}));

        EPrototype snowbank(0, none, BLWString(u"Snowbank"), Mod(kSnowbankFile));
        snowbank.mModelName = BLWString(u"mod:Models/Objects/crate.model");
        ASSERT_TRUE(snowbank.Save());

        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 500.0f;
        body.mSize[1] = 240.0f;
        body.mSize[2] = 160.0f;
        body.mPosition[2] = 80.0f;
        for (const WinterVehicle& kind : kWinterVehicles)
        {
            EVehiclePrototype vehicle(none, BLWString(kind.title), Mod(kind.file));
            vehicle.mModelName = BLWString(kind.model);
            vehicle.mMaterial = BLString("Metal");
            vehicle.mTaskType = kind.type;
            vehicle.mPassengerCount = 2;
            vehicle.mTransportCount = 2;
            vehicle.mPhysics.AddRigidBody().mGeoms.push_back(body);
            ASSERT_TRUE(vehicle.Save());
        }
    }

    void MakeMap()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kPersonFile));
        EPrototype* dog = prototypes->GetPrototype(Mod(kWinterDogFile));
        EPrototype* paramedic = prototypes->GetPrototype(Mod(kParamedicFile));
        EPrototype* snowbank = prototypes->GetPrototype(Mod(kSnowbankFile));
        EPrototype* wolf = prototypes->GetPrototype(Mod(kWolfFile));
        ASSERT_TRUE(person != nullptr && dog != nullptr && paramedic != nullptr && snowbank != nullptr &&
                    wolf != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        int32_t id = 100;
        float x = 1000.0f;
        const auto place = [&](EPrototype* prototype, const char16_t* name, float y) -> EGenericObject*
        {
            EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            EXPECT_NE(object, nullptr) << Text(BLWString(name));
            if (object == nullptr)
                return nullptr;
            object->SetName(BLWString(name));
            object->SetPosition(kit::Vector(x, y, 0.0f));
            x += 400.0f;
            id += 10;
            return object;
        };
        // the rescuers and the dog
        for (const MapUnit& unit : kMapUnits)
        {
            auto* placed =
                static_cast<EPerson*>(place(unit.command != nullptr ? person : paramedic, unit.name, 2000));
            ASSERT_NE(placed, nullptr);
            int32_t squad = kPersonRoleSquad;
            placed->SetRole(squad);
            if (unit.command != nullptr)
                placed->AssignCommand(BLString(unit.command), 1);
        }
        ASSERT_NE(place(dog, u"dog", 2000), nullptr);
        // the persons in danger and two more civilians
        x = 1000.0f;
        for (const char16_t* name :
             {u"Versch01", u"Versch02", u"pOnHouse", u"T", u"Unnamed", u"Unnamed", u"walker1", u"walker2"})
            ASSERT_NE(place(person, name, 4000), nullptr);
        // the transports, the wheel loader and the three reserves
        x = 1000.0f;
        EPrototypeManager* manager = prototypes;
        const auto vehicle = [&](int32_t index, const char16_t* name) -> EVehicle*
        {
            EPrototype* prototype = manager->GetPrototype(Mod(kWinterVehicles[index].file));
            EXPECT_NE(prototype, nullptr);
            return prototype != nullptr ? static_cast<EVehicle*>(place(prototype, name, 6000)) : nullptr;
        };
        ASSERT_NE(vehicle(0, u"gtw1"), nullptr);
        ASSERT_NE(vehicle(0, u"gtw2"), nullptr);
        ASSERT_NE(vehicle(4, u"loader"), nullptr);
        for (int32_t index : {1, 2, 3})
        {
            EVehicle* reserve = vehicle(index, u"reserve");
            ASSERT_NE(reserve, nullptr);
            reserve->mStayAtStart = 1;
        }
        // the snowbanks and their areas, the helicopter-only areas each
        // with an object inside
        x = 1000.0f;
        for (const char16_t* name : {u"snowbank01", u"snowbank02", u"snowbank03", u"snowbank04"})
            ASSERT_NE(place(snowbank, name, 8000), nullptr);
        x = 1000.0f;
        for (const char16_t* name : {u"rock01", u"rock02", u"rock03"})
        {
            ASSERT_NE(place(snowbank, name, 12000), nullptr);
            x += 1600.0f;
        }
        const auto area = [this](const char16_t* name, float x0, float y0)
        {
            auto* made = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(made, nullptr);
            made->SetName(BLWString(name));
            EPolygon outline;
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] :
                 {std::pair{0.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 300.0f}, {0.0f, 300.0f}})
                outline.AddPoint(x0 + dx, y0 + dy, 0.0f, false);
            made->SetOutline(outline);
            made->SetTerrainType(BLString("Barricade"));
        };
        area(u"noSelection01", 850.0f, 11850.0f);
        area(u"noSelection02", 2850.0f, 11850.0f);
        area(u"noSelection03", 4850.0f, 11850.0f);
        float at = 850.0f;
        for (const char16_t* name : {u"snowbank01", u"snowbank02", u"snowbank03", u"snowbank04"})
        {
            area(name, at, 7850.0f);
            at += 400.0f;
        }
        // the wolves' spawn points and paths
        at = 1000.0f;
        const char16_t* const points[] = {u"WS1", u"WS2", u"WS3", u"WS4", u"WS5"};
        const char16_t* const paths[] = {u"WP1", u"WP2", u"WP3", u"WP4", u"WP5"};
        for (int32_t n = 0; n < 5; ++n)
        {
            auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
            ASSERT_NE(point, nullptr);
            point->SetName(BLWString(points[n]));
            point->SetPosition(kit::Vector(at, 15000.0f, 0.0f));
            auto* path = static_cast<EPath*>(mScene->CreatePath());
            ASSERT_NE(path, nullptr);
            path->SetName(BLWString(paths[n]));
            path->GetCentreLine().SetRecordUndo(false);
            for (const kit::Vector& p :
                 {kit::Vector(at, 15000.0f, 0.0f), kit::Vector(at + 300.0f, 15600.0f, 0.0f)})
                path->GetCentreLine().AddPoint(p, false);
            path->SetWidth(path->GetCentreLine().GetPoint(1), 100.0f);
            // a wolf stays at the end of its path to attack
            path->mDeleteAtEnd = false;
            at += 600.0f;
        }
        // the wolves: a pack "WR1" of three east of the walkers, whom a
        // shot of 700 injures; the trap "TW2" whose spawn point "WS2" makes
        // a wolf that runs along "WP2"; "nowolf" beside the pack and an
        // empty "dangerousAreaBegins"
        id = 3000;
        for (const float wx : {kPackX, kPackX + 200.0f, kPackX + 400.0f})
        {
            x = wx;
            auto* packWolf = static_cast<EPerson*>(place(wolf, u"WR1", kPackY));
            ASSERT_NE(packWolf, nullptr);
            int32_t animal = kPersonRoleAnimal;
            packWolf->SetRole(animal);
            packWolf->mEnergy = packWolf->mMaxEnergy = 600.0f;
        }
        auto* trap = mScene->FindSpawnPointByName("WS2");
        ASSERT_NE(trap, nullptr);
        trap->mCategory = ESpawnPoint::kCategoryPerson;
        trap->AddEntry(wolf, 1.0f);
        trap->SetStandardPath(mScene->FindPathByName("WP2"));
        const auto trigger = [this](const char16_t* name, float x0, float y0)
        {
            auto* made = static_cast<ETrigger*>(mScene->CreateTrigger());
            ASSERT_NE(made, nullptr);
            made->SetName(BLWString(name));
            EPolygon outline;
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] :
                 {std::pair{0.0f, 0.0f}, {600.0f, 0.0f}, {600.0f, 600.0f}, {0.0f, 600.0f}})
                outline.AddPoint(x0 + dx, y0 + dy, 0.0f, false);
            made->SetOutline(outline);
            made->RebuildVolume();
            made->mDetectFlags = ETrigger::kDetectPersons;
            made->mFireMode = ETrigger::kFireAlways;
        };
        trigger(u"TW2", kTrapX, kTrapY);
        trigger(u"nowolf", kNoWolfX, kPackY - 300.0f);
        trigger(u"dangerousAreaBegins", kTrapX, kTrapY + 2000.0f);

        at = 1000.0f;
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const char* name : kMapCameraLocations)
        {
            mScene->AddCameraLocation(BLString(name), kit::Vector(at, 1000.0f, 2500.0f), look);
            at += 1000.0f;
        }
        mScene->GetSnow().SetIntensity(0.7f);
        AddSnowfieldRoadAndScoring();
        ReadyTheDogSearch();
        ReadyTheStretcher();
        ReadyTheEvacuation();
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // What play needs of the snowfield besides its names: the road in front
    // of the vehicles' row, the two police transports driving in along it
    // from the entry point east of the playing area and leaving by the land
    // exit there, and the snowfield's scoring values.
    void AddSnowfieldRoadAndScoring()
    {
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const kit::Vector& corner :
             {kit::Vector(0, 0, 0), kit::Vector(kSnowfieldBoundsEast, 0, 0),
              kit::Vector(kSnowfieldBoundsEast, 16000, 0), kit::Vector(0, 16000, 0)})
            bounds.AddPoint(corner, false);
        EStreet* road = maproutes::AddRoad(*mScene, {kSnowfieldRoad[0], kSnowfieldRoad[1]});
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"snowfield_road"));
        EStartEntryPoint* entry =
            maproutes::AddStartEntry(*mScene, u"squad_entry", kSnowfieldEntry, kit::Vector(-1, 0, 0));
        ASSERT_NE(entry, nullptr);
        // their places a vehicle's length apart, clear of the loader, so
        // that each can be driven into
        EVehicle* first = mScene->FindVehicleByName("gtw1");
        EVehicle* second = mScene->FindVehicleByName("gtw2");
        ASSERT_TRUE(first != nullptr && second != nullptr);
        first->SetPosition(kSnowfieldTransportPlaces[0]);
        second->SetPosition(kSnowfieldTransportPlaces[1]);
        maproutes::DriveInFrom(*entry, {first, second}, kSnowfieldSecondsApart);
        maproutes::AddLandExit(*mScene, kSnowfieldExit, kit::Vector(1, 0, 0));
        for (const auto& [index, value] : kSnowfieldScoring)
            mScene->SetScoringValue(index, value);
    }

    // The dog search: the handler calls his dog to heel and sends it off,
    // and the persons under the snow lie there hurt, since a rescue dog's
    // search goes for the hurt, the buried first.
    void ReadyTheDogSearch()
    {
        EPerson* handler = mScene->FindPersonByName("handler");
        ASSERT_NE(handler, nullptr);
        handler->AssignCommand(BLString("SendDog"), 1);
        for (const char* name : {"Versch01", "Versch02"})
        {
            EPerson* buried = mScene->FindPersonByName(name);
            ASSERT_NE(buried, nullptr) << name;
            buried->mLifeState = kPersonInjured;
            buried->mEnergy = 0.0f;
            buried->mLife = buried->mMaxLife;
        }
    }

    // The buried carried off: the paramedic lifts a treated person onto his
    // stretcher and carries him into the ambulance by the road, which drives
    // home with the last of the hurt and hands them over there.
    void ReadyTheStretcher()
    {
        EPerson* paramedic = mScene->FindPersonByName("paramedic");
        ASSERT_NE(paramedic, nullptr);
        for (const char* command : {"Lift", "EnterCar"})
            paramedic->AssignCommand(BLString(command), 1);
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(kWinterVehicles[5].file));
        ASSERT_NE(prototype, nullptr);
        auto* ambulance = EActor::AsVehicle(mScene->CreateObject(prototype, 2900));
        ASSERT_NE(ambulance, nullptr);
        ambulance->SetName(BLWString(u"ambulance"));
        ambulance->SetPosition(kSnowfieldAmbulancePlace);
        // it comes in along the road behind the transports, and goes home the
        // way it came
        const EStartEntryPoint* entry = mScene->FindStartEntryPointByName("squad_entry");
        ASSERT_NE(entry, nullptr);
        ambulance->mStartObjectId = entry->GetId();
        ambulance->mStartDelay = 2.0f * kSnowfieldSecondsApart;
    }

    // The evacuees led off: a police officer with his megaphone gathers the
    // civilians round him and puts them into the prisoner transports, which
    // take them home.
    void ReadyTheEvacuation()
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(kPersonFile));
        ASSERT_NE(prototype, nullptr);
        auto* officer = EActor::AsPerson(mScene->CreateObject(prototype, 2910));
        ASSERT_NE(officer, nullptr);
        officer->SetName(BLWString(u"officer"));
        officer->SetPosition(kSnowfieldOfficerPlace);
        int32_t squad = kPersonRoleSquad;
        officer->SetRole(squad);
        for (const char* command : {"MoveTo", "CatchPerson", "UncatchPerson", "PutInCar"})
            officer->AssignCommand(BLString(command), 1);
        officer->SetEquipment(kMegaphone);
        // the shooter draws his pistol against the wolves
        EPerson* shooter = mScene->FindPersonByName("shooter");
        ASSERT_NE(shooter, nullptr);
        for (const char* command : {"DrawWeapon", "HolsterWeapon", "Shoot"})
            shooter->AssignCommand(BLString(command), 1);
        // the evacuees stand in two pairs, one for each transport, so that
        // the officer's call gathers one pair at a time; the two passers-by
        // keep away from them
        const char* const pairs[] = {"pOnHouse", "T"};
        for (int32_t i = 0; i < 2; ++i)
        {
            EPerson* evacuee = mScene->FindPersonByName(pairs[i]);
            ASSERT_NE(evacuee, nullptr) << pairs[i];
            evacuee->SetPosition(kSnowfieldEvacueePairs[0] + kit::Vector(200.0f * i, 0.0f, 0.0f, 0.0f));
        }
        int32_t unnamed = 0;
        mScene->ForEachActor(
            [&unnamed](EActor* actor)
            {
                EPerson* person = EActor::AsPerson(actor);
                if (person == nullptr || !(person->GetName() == BLWString(u"Unnamed")))
                    return;
                person->SetPosition(kSnowfieldEvacueePairs[1] +
                                    kit::Vector(200.0f * unnamed++, 0.0f, 0.0f, 0.0f));
            });
        ASSERT_EQ(unnamed, 2);
        float x = kSnowfieldWalkersX;
        for (const char* name : {"walker1", "walker2"})
        {
            EPerson* walker = mScene->FindPersonByName(name);
            ASSERT_NE(walker, nullptr) << name;
            walker->SetPosition(kit::Vector(x, 2000.0f, 0.0f));
            x += 400.0f;
        }
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : mConsole->Lines())
        {
            // the soundtracks and the particle effects are media the
            // sample data set does not have
            if (!line.empty() && line[0] == '?' && line.find("ONCOLLISION_USERF") == std::string::npos &&
                line.find("soundtracks.xml") == std::string::npos &&
                line.find("LoadParticleEffect") == std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    // The committed map loaded as the mission command loads it, and the
    // mission started; parameters of the test's own when given.
    QOR::Game* LoadAndStart(const std::string& parameters = "")
    {
        ScanCommittedSamples(kMapSamples);
        CopyCommittedSamples(kWinterPrototypes);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        CopyCommittedSample(kMapFile, kRepoMapFile);
        if (parameters.empty())
            CopyCommittedSample("specs/missions/mission04.xml", "data/data/specs/missions/mission04.xml");
        else
            WriteData("specs/missions/mission04.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + parameters +
                          "</missioninfo>\n");
        return missiontest::LoadAndStartMission(EMission04::kMissionNumber, Mod(kMapFile));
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
    // The player's "MoveTo" order for the unit alone, to the clicked place.
    bool MoveOrder(QOR::Game* game, EGenericObject* unit, const kit::Vector& to)
    {
        mClickedAt = to;
        unit->AssignCommand(BLString("MoveTo"), 1);
        mScene->ClearSelection(false);
        return mScene->AddToSelection(unit, false) &&
               game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("MoveTo")), nullptr, 0, false,
                                  true);
    }
    EPerson* Named(const char16_t* name) const
    {
        const BLString narrow = BLWString(name).ToNarrow();
        return mScene->FindPersonByName(narrow.GetText());
    }
    // Through the intro: the objectives and the HUD come after it.
    void RunIntro(QOR::Game* game, EMission04* mission)
    {
        FramesUntil(
            game,
            [mission]
            { return mission->mCutscenePhase == 0 && !mission->GetCutsceneController().IsCutsceneRunning(); },
            3000);
        ASSERT_EQ(mission->mCutscenePhase, 0);
        ASSERT_NE(mission->GetObjectives().Find(BLString("M04_OBJECTIVE_01")), nullptr);
    }
    // The player's order for the unit alone, aimed at the target.
    bool Order(QOR::Game* game, EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        return mScene->AddToSelection(unit, false) &&
               game->IssueCommand(ECommandManager::GetInstance()->Find(BLString(command)), target, 0, false,
                                  true);
    }
    // The handler whistles his dog to heel and, once it is on the leash,
    // sends it off; true when the dog then finds a buried person it had not
    // found before.
    bool SearchWithTheDog(QOR::Game* game, EMission04* mission)
    {
        EPerson* handler = Named(u"handler");
        EPerson* dog = Named(u"dog");
        if (handler == nullptr || dog == nullptr || !Order(game, handler, "CallDog", handler))
            return false;
        FramesUntil(
            game, [&] { return handler->mLinkedPersonId == dog->GetId(); }, 20 * 60);
        if (handler->mLinkedPersonId != dog->GetId() || !Order(game, handler, "SendDog", handler))
            return false;
        const int32_t before = mission->mBuriedFound;
        FramesUntil(
            game, [&] { return mission->mBuriedFound > before; }, 20 * 120);
        return mission->mBuriedFound > before;
    }

    // The buried found by the dog, treated by the doctor and carried on the
    // paramedic's stretcher into the ambulance, one after the other; the
    // ambulance takes the last of them home.
    void RescueTheBuried(QOR::Game* game, EMission04* mission)
    {
        EPerson* doctor = Named(u"doctor");
        EPerson* paramedic = Named(u"paramedic");
        EVehicle* ambulance = mScene->FindVehicleByName("ambulance");
        ASSERT_TRUE(doctor != nullptr && paramedic != nullptr && ambulance != nullptr);
        for (int32_t rescued = 0; rescued < 2; ++rescued)
        {
            // the next one the dog has shown; the dog searches on by itself
            // once its find is carried off, or is sent again
            const auto shown = [this]() -> EPerson*
            {
                for (const char16_t* name : {u"Versch01", u"Versch02"})
                {
                    EPerson* buried = Named(name);
                    if (buried != nullptr && (buried->GetFlags() & kObjectFlagInvisible) == 0 &&
                        !buried->IsInVehicle() && buried->mCarried == 0)
                        return buried;
                }
                return nullptr;
            };
            if (shown() == nullptr)
                ASSERT_TRUE(SearchWithTheDog(game, mission)) << "search " << rescued;
            EPerson* victim = shown();
            ASSERT_NE(victim, nullptr);
            // the doctor sees to him, unless he went on to him by himself
            // from the first one
            const auto cared = [victim]
            { return victim->mClassified != 0 && victim->mLife >= 0.75f * victim->mMaxLife; };
            if (!cared() && victim->mUnderTreatment == 0)
                ASSERT_TRUE(Order(game, doctor, "Heal", victim)) << Text(victim->GetName());
            FramesUntil(game, cared, 20 * 120);
            ASSERT_NE(victim->mClassified, 0);
            ASSERT_TRUE(Order(game, paramedic, "Lift", victim));
            FramesUntil(
                game,
                [&] {
                    return paramedic->mCarriedPersonId == victim->GetId() &&
                           paramedic->GetActionList().GetCount() == 0;
                },
                20 * 90);
            ASSERT_EQ(paramedic->mCarriedPersonId, victim->GetId());
            ASSERT_TRUE(Order(game, paramedic, "EnterCar", ambulance));
            FramesUntil(
                game, [&] { return victim->IsInVehicle(); }, 20 * 90);
            ASSERT_EQ(victim->GetVehicle(), ambulance);
        }
    }
    // The evacuees called together pair by pair by the officer's megaphone
    // and put into a prisoner transport each; with the last of them in, the
    // transports drive home with them.
    void EvacuateTheCivilians(QOR::Game* game)
    {
        EPerson* officer = Named(u"officer");
        ASSERT_NE(officer, nullptr);
        const char* const transports[] = {"gtw1", "gtw2"};
        for (int32_t pair = 0; pair < 2; ++pair)
        {
            EVehicle* transport = mScene->FindVehicleByName(transports[pair]);
            ASSERT_NE(transport, nullptr);
            // the transport has driven in to its place
            FramesUntil(
                game, [&] { return !transport->IsHidden() && transport->GetActionList().GetCount() == 0; },
                20 * 120);
            ASSERT_TRUE(Order(game, officer, "CatchPerson", officer));
            Frame(game);
            ASSERT_EQ(officer->GetFollowTarget(), officer->GetId());
            ASSERT_TRUE(MoveOrder(game, officer, kSnowfieldCallPlaces[pair]));
            FramesUntil(
                game, [&] { return officer->GetActionList().GetCount() == 0; }, 20 * 90);
            // the pair comes over to him
            int32_t following = 0;
            FramesUntil(
                game,
                [&]
                {
                    following = 0;
                    mScene->ForEachActor(
                        [&](EActor* actor)
                        {
                            const EPerson* person = EActor::AsPerson(actor);
                            if (person != nullptr && person != officer && !person->IsInVehicle() &&
                                person->GetFollowTarget() == officer->GetId())
                                ++following;
                        });
                    return following == 2;
                },
                20 * 10);
            ASSERT_EQ(following, 2) << "pair " << pair;
            ASSERT_TRUE(Order(game, officer, "PutInCar", transport));
            EXPECT_TRUE(officer->HasAction("EActionPutFollowerInCar"));
            FramesUntil(
                game, [&] { return transport->GetNumTransported() == 2; }, 20 * 90);
            ASSERT_EQ(transport->GetNumTransported(), 2) << transports[pair];
        }
    }
    // Everybody in danger carried off the snowfield by the squad's orders.
    void RescueEverybody(QOR::Game* game, EMission04* mission)
    {
        EvacuateTheCivilians(game);
        RescueTheBuried(game, mission);
        FramesUntil(
            game, [mission] { return mission->mPersonsToRescue.empty(); }, 20 * 180);
        ASSERT_TRUE(mission->mPersonsToRescue.empty());
    }

    StepTime mTime;
    std::vector<int32_t> mResults;
    std::vector<int32_t> mAchievements;
    bool mWindowClosed = false;
    bool mOwnsCommands = false;
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mCameraPosition;
    kit::Matrix3 mCameraRotation;
};

TEST_F(Mission04MapTest, TheCommittedSamplesAreWhatTheWritersWrite)
{
    WritePrototypes();
    if (vxtest::RegeneratingSamples())
    {
        for (const SampleFile& file : kWinterPrototypes)
            CommitSample(file.mod, file.repo);
    }
    CheckCommittedSamples(kWinterPrototypes);
    ScanCommittedSamples(kMapSamples);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

TEST_F(Mission04MapTest, OnTheSampleSnowfieldTheMissionFindsEveryName)
{
    mConsole->Forget();
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    auto* mission = static_cast<EMission04*>(game->GetMission());
    ASSERT_EQ(mission->GetMissionNumber(), 4);
    EXPECT_EQ(mission->mFlashGrenadeUnits, 1);
    EXPECT_EQ(mission->mAimedShotUnits, 1);
    EXPECT_EQ(mission->mHealerUnits, 1);
    EXPECT_EQ(mission->mParamedicUnits, 1);
    EXPECT_EQ(mission->mDogHandlerUnits, 1);
    EXPECT_EQ(mission->mBuriedTotal, 2);
    EXPECT_EQ(mission->mExposedCount, 4);
    EXPECT_EQ(mission->mRescueTotal, 6);
    EXPECT_EQ(mission->mEvacueesLeft, 4);
    EXPECT_EQ(mission->mHelicopterOnlyObjects.size(), 3u);
    for (int32_t id : mission->mWolfSpawnPointIds)
        EXPECT_NE(mScene->GetSpawnPoint(id), nullptr);
    EXPECT_FLOAT_EQ(mission->mSnowStartIntensity, 0.7f);
    // the committed parameter file
    EXPECT_FLOAT_EQ(mission->mFreezeCountdownPart4, 1500.0f);
    EXPECT_EQ(mission->mCutscenePhase, 1);
    EXPECT_TRUE(mScene->IsCameraPathPlaying());
    // the dog barks by its model: a rescue dog, safe from bites
    const EPerson* dog = Named(u"dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->IsRescueDog());
    EXPECT_FLOAT_EQ(dog->mResistance[EMission04::kWolfBite], 100000.0f);
    // the pack of three, made wolves
    ASSERT_EQ(mission->mPackWolves.size(), 3u);
    for (const EMission04::PackWolf& record : mission->mPackWolves)
    {
        const EPerson* wolf = mScene->GetPerson(record.mWolf);
        ASSERT_NE(wolf, nullptr);
        EXPECT_TRUE(wolf->IsAnimal());
        EXPECT_EQ(wolf->GetRole()->GetBehaviour(), 14);
        EXPECT_EQ(Text(record.mPack), "WR1");
    }
}

TEST_F(Mission04MapTest, ThePoliceTransportsDriveInAlongTheRoadDuringTheIntro)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    // the medal limits and the ratings' ranges the win is measured by
    for (const auto& [index, value] : kSnowfieldScoring)
        EXPECT_EQ(mScene->GetScoringValue(index), value) << "scoring value " << index;
    std::vector<EVehicle*> transports;
    for (const char* name : {"gtw1", "gtw2"})
        transports.push_back(mScene->FindVehicleByName(name));
    ASSERT_TRUE(transports[0] != nullptr && transports[1] != nullptr);
    const EScene::ActorMap* streets = mScene->GetMapOfKind(kActorStreet);
    ASSERT_TRUE(streets != nullptr && streets->First() != nullptr);
    auto* road = static_cast<EStreet*>(streets->First()->mValue);
    // they wait hidden at the entry point, then drive in one after the other
    // on the road's lanes to where the map placed them
    float offRoad = 0.0f;
    int32_t seenOnTheWay = 0;
    const auto arrived = [&]
    {
        for (EVehicle* vehicle : transports)
        {
            if (vehicle->IsHidden() || vehicle->GetActionList().GetCount() != 0)
                return false;
        }
        return true;
    };
    for (EVehicle* vehicle : transports)
        EXPECT_TRUE(vehicle->IsHidden());
    FramesUntil(
        game,
        [&]
        {
            for (EVehicle* vehicle : transports)
            {
                const kit::Vector& at = vehicle->GetPosition();
                if (vehicle->IsHidden() || at.x < vehicle->mHomePosition.x + 2500.0f)
                    continue;
                ++seenOnTheWay;
                offRoad = std::max(offRoad, maproutes::DistanceToRoad(*road, at));
            }
            return arrived();
        },
        20 * 180);
    ASSERT_TRUE(arrived());
    EXPECT_GT(seenOnTheWay, 2 * 5 * 20);
    EXPECT_LE(offRoad, maproutes::kRoadWidth + 1.0f);
    for (EVehicle* vehicle : transports)
    {
        const kit::Vector to = vehicle->GetPosition() - vehicle->mHomePosition;
        EXPECT_LT(std::hypot(to.x, to.y), 50.0f) << Text(vehicle->GetName());
    }
    EXPECT_TRUE(mResults.empty());
    EXPECT_EQ(mission->mFailReason, 0);
}

TEST_F(Mission04MapTest, EverybodyCarriedOffByOrdersWinsOnceTheAchievementWindowCloses)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    RunIntro(game, mission);
    // the countdown runs on the controller's frames, and the snow fades
    FramesUntil(
        game, [mission] { return mission->mCountdownRemaining <= 1495.0f; }, 400);
    EXPECT_LE(mission->mCountdownRemaining, 1495.0f);
    EXPECT_LT(mScene->GetSnow().GetIntensity(), 0.7f);
    EXPECT_EQ(mission->mEvacueesLeft, 4);

    // the evacuees: each pair put into a transport counts down; with the
    // last of them in, the loaded transports drive home and hand them over,
    // the roof persons among them out of the cold
    EvacuateTheCivilians(game);
    EXPECT_TRUE(mission->mEvacuationStarted);
    EXPECT_EQ(mission->mEvacueesLeft, -1);
    FramesUntil(
        game, [mission] { return mission->mPersonsToRescue.size() == 2; }, 20 * 180);
    EXPECT_EQ(mission->mPersonsToRescue.size(), 2u);
    EXPECT_EQ(mission->mExposedPersons.size(), 2u);
    for (const char16_t* name : {u"pOnHouse", u"T", u"Unnamed"})
        EXPECT_EQ(Named(name), nullptr) << Text(BLWString(name));
    const MissionObjective* rescue = mission->GetObjectives().Find(BLString("M04_OBJECTIVE_03"));
    ASSERT_NE(rescue, nullptr);
    EXPECT_EQ(rescue->GetCount(), 4);
    EXPECT_FALSE(rescue->IsDone());

    // the buried: found by the dog, treated, carried into the ambulance,
    // which drives home with the second and hands both over
    RescueTheBuried(game, mission);
    EXPECT_EQ(mission->mBuriedFound, 2);
    FramesUntil(
        game, [mission] { return mission->mPersonsToRescue.empty(); }, 20 * 180);
    EXPECT_TRUE(mission->mPersonsToRescue.empty());
    EXPECT_TRUE(mission->mExposedPersons.empty());
    Frame(game);
    EXPECT_TRUE(rescue->IsDone());
    EXPECT_FALSE(mission->mCivilianInjured);
    EXPECT_FALSE(mission->mSquadInjured);

    // nobody hurt: the achievement is shown, and the win waits for its window
    FramesUntil(
        game, [this] { return !mAchievements.empty(); }, 100);
    EXPECT_EQ(mAchievements, std::vector<int32_t>{6});
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame(game);
    EXPECT_TRUE(mResults.empty());
    mWindowClosed = true;
    mission->OnAchievementWindowClosed();
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 200);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
}

TEST_F(Mission04MapTest, TheHandlersWhistleBringsTheDogOnTheLeash)
{
    // from where the map has it, and from beside him on every side: the dog
    // comes to within the leash's reach and the handler leads it
    const kit::Vector starts[] = {kit::Vector(0, 0, 0, 0),     kit::Vector(70, 0, 0, 0),
                                  kit::Vector(150, 0, 0, 0),   kit::Vector(0, 150, 0, 0),
                                  kit::Vector(-200, 0, 0, 0),  kit::Vector(0, -120, 0, 0),
                                  kit::Vector(300, 300, 0, 0), kit::Vector(60, 60, 0, 0)};
    for (const kit::Vector& start : starts)
    {
        SCOPED_TRACE(::testing::Message() << "dog at " << start.x << ", " << start.y);
        QOR::Game* game = LoadAndStart();
        ASSERT_NE(game, nullptr);
        auto* mission = static_cast<EMission04*>(game->GetMission());
        RunIntro(game, mission);
        EPerson* handler = Named(u"handler");
        EPerson* dog = Named(u"dog");
        ASSERT_TRUE(handler != nullptr && dog != nullptr);
        const bool asPlaced = start.x == 0.0f && start.y == 0.0f;
        if (!asPlaced)
            dog->SetPosition(handler->GetPosition() + start);
        else
            EXPECT_GT(dog->GetDistance(handler), 600.0f);
        ASSERT_TRUE(Order(game, handler, "CallDog", handler));
        // on the handler's next step the dog sets off over to him
        Frame(game);
        EXPECT_TRUE(dog->HasAction("EActionFindPath"));
        float nearest = 1.0e9f;
        FramesUntil(
            game,
            [&]
            {
                nearest = std::min(nearest, dog->GetDistance(handler));
                return handler->mLinkedPersonId == dog->GetId();
            },
            20 * 30);
        EXPECT_LE(nearest, 50.0f);
        EXPECT_EQ(handler->mLinkedPersonId, dog->GetId());
        EXPECT_EQ(dog->mCarried, 1);
        game->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(Mission04MapTest, SentOffTheDogFindsTheBuriedOneAfterTheOther)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    RunIntro(game, mission);
    std::vector<EPerson*> buried;
    for (const char16_t* name : {u"Versch01", u"Versch02"})
        buried.push_back(Named(name));
    ASSERT_TRUE(buried[0] != nullptr && buried[1] != nullptr);
    for (EPerson* person : buried)
        EXPECT_NE(person->GetFlags() & kObjectFlagInvisible, 0u);
    EXPECT_FALSE(mission->mDogReleased);
    // sent off, the dog runs to the nearer buried person, digs and barks at
    // him: he shows, and the first objective counts him
    ASSERT_TRUE(SearchWithTheDog(game, mission));
    EXPECT_TRUE(mission->mDogReleased);
    EXPECT_TRUE(mission->mHint12Done);
    EXPECT_EQ(mission->mBuriedFound, 1);
    EXPECT_EQ(buried[1]->GetFlags() & kObjectFlagInvisible, 0u);
    EXPECT_NE(buried[0]->GetFlags() & kObjectFlagInvisible, 0u);
    EXPECT_EQ(buried[1]->mFoundByDog, 1);
    // the dog stays barking at its find until the handler calls it back and
    // sends it off again, to the other one
    EPerson* dog = Named(u"dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_LT(dog->GetDistance(buried[1]), 200.0f);
    ASSERT_TRUE(SearchWithTheDog(game, mission));
    EXPECT_EQ(mission->mBuriedFound, 2);
    EXPECT_EQ(buried[0]->GetFlags() & kObjectFlagInvisible, 0u);
    Frame(game);
    const MissionObjective* objective = mission->GetObjectives().Find(BLString("M04_OBJECTIVE_01"));
    ASSERT_NE(objective, nullptr);
    EXPECT_TRUE(objective->IsDone());
    EXPECT_TRUE(mResults.empty());
}

TEST_F(Mission04MapTest, AfterAnInjuryTheRescueWinsAtOnce)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    RunIntro(game, mission);
    EPerson* walker = Named(u"walker1");
    ASSERT_NE(walker, nullptr);
    walker->Injure(0, false, -1);
    EXPECT_TRUE(mission->mCivilianInjured);
    RescueEverybody(game, mission);
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 200);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_TRUE(mAchievements.empty());
}

TEST_F(Mission04MapTest, TheWolvesAreDrivenOffAndShotAndTheRescueWins)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    RunIntro(game, mission);
    std::vector<EPerson*> pack;
    for (const EMission04::PackWolf& record : mission->mPackWolves)
        pack.push_back(mScene->GetPerson(record.mWolf));
    ASSERT_EQ(pack.size(), 3u);

    // one wolf of the pack strays into "nowolf": the whole pack turns home
    pack[0]->SetPosition(kit::Vector(kNoWolfX + 300.0f, kPackY, 0.0f));
    const auto allReturning = [mission]
    {
        return std::all_of(mission->mPackWolves.begin(), mission->mPackWolves.end(),
                           [](const EMission04::PackWolf& record) { return record.mReturning; });
    };
    FramesUntil(game, allReturning, 20);
    EXPECT_TRUE(allReturning());

    // a walker in the trap wakes "WS2" once; its wolf comes with the one
    // spawn cutscene and goes for him
    EPerson* walker = Named(u"walker1");
    ASSERT_NE(walker, nullptr);
    walker->SetPosition(kit::Vector(kTrapX + 300.0f, kTrapY + 300.0f, 0.0f));
    FramesUntil(
        game,
        [mission] { return mission->mSpawnedWolves.size() == 1 && mission->mSpawnedWolves[0].mWolf != -1; },
        400);
    ASSERT_EQ(mission->mSpawnedWolves.size(), 1u);
    EXPECT_TRUE(mission->mTrapSprung[1]);
    EXPECT_EQ(mission->mSpawnedWolves[0].mVictim, walker->GetId());
    EPerson* trapWolf = mScene->GetPerson(mission->mSpawnedWolves[0].mWolf);
    ASSERT_NE(trapWolf, nullptr);
    EXPECT_EQ(trapWolf->GetRole()->GetBehaviour(), 14);
    EXPECT_TRUE(mission->mSpawnCutsceneShown);
    EXPECT_FALSE(mScene->FindSpawnPointByName("WS2")->IsActive());
    FramesUntil(
        game,
        [mission]
        { return mission->mCutscenePhase == 4 && !mission->GetCutsceneController().IsCutsceneRunning(); },
        400);
    EXPECT_EQ(mission->mCutscenePhase, 4);

    // the shooter's pistol shots as the mission values them: the
    // parameter file's 650 each, more than a wolf's 600
    EPerson* shooter = Named(u"shooter");
    ASSERT_NE(shooter, nullptr);
    // he takes up a place south of the pack, out of the wolves' reach and
    // within his pistol's, draws it and shoots each wolf of the pack: a hit
    // brings a wolf down
    ASSERT_TRUE(MoveOrder(game, shooter, kit::Vector(kPackX + 200.0f, kPackY - 600.0f, 0.0f)));
    FramesUntil(
        game, [shooter] { return shooter->GetActionList().GetCount() == 0; }, 20 * 90);
    ASSERT_TRUE(Order(game, shooter, "DrawWeapon", shooter));
    FramesUntil(
        game, [shooter] { return shooter->GetActionList().GetCount() == 0; }, 20 * 10);
    for (EPerson* wolf : pack)
    {
        EXPECT_FLOAT_EQ(mission->GetShotDamage(shooter, wolf), 650.0f);
        // a shot may go wide: he shoots again until the wolf is down
        for (int32_t order = 0; order < 5 && wolf->mLifeState == kPersonHealthy; ++order)
        {
            ASSERT_TRUE(Order(game, shooter, "Shoot", wolf)) << "order " << order;
            FramesUntil(
                game,
                [&] { return wolf->mLifeState >= kPersonInjured || !shooter->HasAction("EActionShoot"); },
                20 * 90);
        }
        EXPECT_GE(wolf->mLifeState, kPersonInjured);
    }
    // the trap wolf shot dead: it fades and its trap is armed again
    EXPECT_EQ(shooter->mLifeState, kPersonHealthy);
    const int32_t trapWolfId = trapWolf->GetId();
    ASSERT_TRUE(Order(game, shooter, "Shoot", trapWolf));
    FramesUntil(
        game, [mission] { return mission->mSpawnedWolves[0].mVictim == -1; }, 20 * 120);
    EXPECT_EQ(mission->mSpawnedWolves[0].mVictim, -1);
    const EPerson* dead = mScene->GetPerson(trapWolfId);
    EXPECT_TRUE(dead != nullptr && dead->HasAction("EActionDisappear"));

    RescueEverybody(game, mission);
    FramesUntil(
        game, [this] { return !mAchievements.empty(); }, 100);
    mWindowClosed = true;
    mission->OnAchievementWindowClosed();
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 200);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
}

TEST_F(Mission04MapTest, WolvesKeepingTheDogFromTheBuriedLoseTheMissionToTheFrost)
{
    // the frost comes 40 s after the start; the wolves keep their values
    QOR::Game* game = LoadAndStart("<CountdownPersonsFreezePart4 value=\"40\"/>\n"
                                   "<IntroCutscene_CameraSpeedInMeters value=\"4\"/>\n"
                                   "<MaxDeadCivilian value=\"8\"/>\n<AttackRadiusWolf value=\"6\"/>\n"
                                   "<BarkOnVehicleRadius value=\"6\"/>\n<HurtFactorWolf value=\"0.15\"/>\n"
                                   "<ShootPowerIfShooterShootOnWolf value=\"700\"/>\n"
                                   "<DisappearTimeForDeadWolf value=\"5\"/>\n");
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMission04*>(game->GetMission());
    RunIntro(game, mission);
    EPerson* dog = Named(u"dog");
    EPerson* handler = Named(u"handler");
    ASSERT_TRUE(dog != nullptr && handler != nullptr);
    // the handler brought the dog in his car
    mission->mDogHandlers.push_back({dog->GetId(), handler->GetId()});

    // the dog searches beside the pack: the wolves go for it, the handler
    // calls it back, and it is not bitten
    dog->SetPosition(kit::Vector(kPackX + 200.0f, kPackY + 100.0f, 0.0f));
    bool attacked = false;
    bool called = false;
    FramesUntil(
        game,
        [&]
        {
            for (const EMission04::PackWolf& record : mission->mPackWolves)
            {
                const EPerson* wolf = mScene->GetPerson(record.mWolf);
                const auto* attack =
                    wolf != nullptr
                        ? static_cast<const EActionWolfAttack*>(wolf->FindAction("EActionWolfAttack"))
                        : nullptr;
                attacked = attacked || (attack != nullptr && attack->GetVictimId() == dog->GetId());
            }
            called = called || handler->HasAction("EActionCallDog");
            return attacked && called;
        },
        100);
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(called);
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 1200);
    EXPECT_EQ(mResults, std::vector<int32_t>{2});
    EXPECT_EQ(mission->mFailReason, 1);
    EXPECT_EQ(mission->mBuriedFound, 0);
    EXPECT_EQ(dog->mLifeState, kPersonHealthy);
}

TEST_F(Mission04MapTest, TheLossesThroughTheControllersFrames)
{
    struct Case
    {
        const char* what;
        std::string parameters;
        int32_t reason;
    };
    const Case cases[] = {
        // the rest of the file missing reads 0: no hint waits, no snow
        {"frostbite",
         "<CountdownPersonsFreezePart4 value=\"3\"/>\n<IntroCutscene_CameraSpeedInMeters value=\"4\"/>\n"
         "<MaxDeadCivilian value=\"8\"/>\n",
         1},
        {"the flash-grenade unit", "", 2},
        // the frost far off, and two dead enough: the buried left untreated
        // under the snow die of their injuries
        {"the civil deaths",
         "<CountdownPersonsFreezePart4 value=\"1500\"/>\n<IntroCutscene_CameraSpeedInMeters value=\"4\"/>\n"
         "<MaxDeadCivilian value=\"2\"/>\n",
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mResults.clear();
        QOR::Game* game = LoadAndStart(c.parameters);
        ASSERT_NE(game, nullptr);
        auto* mission = static_cast<EMission04*>(game->GetMission());
        RunIntro(game, mission);
        if (c.reason == 2)
        {
            // the only flash-grenade unit is sent into the pack's ground:
            // the wolves go for him and bite him
            EPerson* shooter = Named(u"shooter");
            ASSERT_NE(shooter, nullptr);
            ASSERT_TRUE(MoveOrder(game, shooter, kit::Vector(kPackX + 200.0f, kPackY - 150.0f, 0.0f)));
            EXPECT_TRUE(shooter->HasAction("EActionFindPath"));
            bool bitten = false;
            FramesUntil(
                game,
                [&]
                {
                    for (const EMission04::PackWolf& record : mission->mPackWolves)
                    {
                        const EPerson* wolf = mScene->GetPerson(record.mWolf);
                        const auto* attack =
                            wolf != nullptr
                                ? static_cast<const EActionWolfAttack*>(wolf->FindAction("EActionWolfAttack"))
                                : nullptr;
                        bitten = bitten || (attack != nullptr && attack->GetVictimId() == shooter->GetId());
                    }
                    return shooter->mLifeState >= kPersonInjured;
                },
                20 * 120);
            EXPECT_TRUE(bitten);
            EXPECT_EQ(shooter->mLifeState, kPersonInjured);
            // hurt on his way, away from where he stood
            EXPECT_GT(shooter->GetPosition().y, 3000.0f);
        }
        FramesUntil(
            game, [this] { return !mResults.empty(); }, c.reason == 3 ? 20 * 600 : 400);
        EXPECT_EQ(mResults, std::vector<int32_t>{2});
        EXPECT_EQ(mission->mFailReason, c.reason);
        if (c.reason == 3)
        {
            EXPECT_EQ(mission->GetCounter("Civil deaths"), 2);
            for (const char16_t* name : {u"Versch01", u"Versch02"})
            {
                const EPerson* buried = Named(name);
                EXPECT_TRUE(buried == nullptr || buried->mLifeState == kPersonDead) << Text(BLWString(name));
            }
        }
        game->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

} // namespace mission04maptest
