// Campaign mission 2 on its sample town: the committed map is what the
// program's writers write, the mission binds every name on it, and the game
// controller's frames carry sparks, hurt the roof persons, send the people
// of a burning evacuation house out and burn building 04 down.

#include "../objects/KindTestFixture.h"
#include "MapRoutes.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission02.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/ScenePartHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// data/data/maps/samples/mission02.k7m holds the names the mission binds,
// written here by the program's own writers: houses of a town block whose
// fire objects are "FireObject1" to "FireObject5", props with one fire
// object, the sample shed as every open house, civilians as the named
// persons (the roof persons on the ground at their roof houses' middles:
// the map's persons stand on the ground; the old house's two victims
// injured), one unit of each kind the mission
// counts (a doctor and a firefighter are civilians made squad members with
// their command, the paramedic by its prototype, the police officer with
// the road block), the squad vehicles of the sample set with the town's own
// vehicles of the other counted types, three hidden reserve vehicles, the
// evacuation spawn points and the convoy's truck spawn point with their
// paths, the barricade area and the camera markers; and what play needs
// besides: the town road with the ambulance's entry point and land exit, the
// source house where the fire can spread into it, and the town's scoring
// values. To regenerate it after an intended change of a format:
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
// Building 04 is a town house of the sample town house's parts whose
// entrance is a window upstairs: the turntable ladder's basket docks there.
constexpr const char* kTownHouse = "Prototypes/OpenHouses/Samples/building04_floor.k7p";
constexpr const char* kTownHouseParts = "Prototypes/OpenHouses/Samples/townhouse_";
// The flag of an open house units may enter.
constexpr uint32_t kTownAccessible = 0x40;
constexpr const char* kTownParamedic = "Prototypes/Persons/Samples/paramedic.k7p";
constexpr const char* kTownStretcherCrew = "Prototypes/Persons/Samples/paramedics.k7p";
// The flag of a person the rescue helicopter may winch up.
constexpr uint32_t kTownRopeRescuable = 0x1000000;
// The lift arm the helicopter's rope hangs from.
constexpr const char* kTownLiftArm = "Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p";

// The town's own vehicles: the counted types the sample set lacks, and the
// convoy's truck.
struct TownVehicle
{
    const char* file;
    const char16_t* title;
    int32_t type;
    // each kind drawn as what it is
    const char16_t* model;
};
const TownVehicle kTownVehicleKinds[] = {
    {"Prototypes/Vehicles/Town/nef.k7p", u"Town NEF", 21, u"mod:Models/Vehicles/Ambulance/nef.model"},
    {"Prototypes/Vehicles/Town/rw.k7p", u"Town RW", 7, u"mod:Models/Vehicles/Fire/rw.model"},
    {"Prototypes/Vehicles/Town/asf.k7p", u"Town ASF", 4, u"mod:Models/Vehicles/Fire/asf.model"},
    {"Prototypes/Vehicles/Town/bh.k7p", u"Town BH", 102, u"mod:Models/Vehicles/Heli/bh.model"},
    {"Prototypes/Vehicles/Town/truck.k7p", u"Town truck", 0, u"mod:Models/Vehicles/Civil/truck.model"},
};

// What the generator writes.
const SampleFile kTownMade[] = {
    {kTownBlock, "data/data/prototypes/houses/samples/townblock.k7p"},
    {kTownProp, "data/data/prototypes/objects/samples/townprop.k7p"},
    {kTownVehicleKinds[0].file, "data/data/prototypes/vehicles/town/nef.k7p"},
    {kTownVehicleKinds[1].file, "data/data/prototypes/vehicles/town/rw.k7p"},
    {kTownVehicleKinds[2].file, "data/data/prototypes/vehicles/town/asf.k7p"},
    {kTownVehicleKinds[3].file, "data/data/prototypes/vehicles/town/bh.k7p"},
    {kTownVehicleKinds[4].file, "data/data/prototypes/vehicles/town/truck.k7p"},
    {kTownHouse, "data/data/prototypes/openhouses/samples/building04_floor.k7p"},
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
    {"Models/Persons/police.model", "data/data/models/persons/police.model"},
    {kTownShed, "data/data/prototypes/openhouses/samples/shed_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/shed_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_wall.k7p", "data/data/prototypes/openhouses/samples/shed_wall.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
    {"Prototypes/OpenHouses/Samples/townhouse_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_wall.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_wall.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_door.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_door.k7p"},
    {"Models/OpenHouses/door.model", "data/data/models/openhouses/door.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Prototypes/Vehicles/Ambulance/rtw.k7p", "data/data/prototypes/vehicles/ambulance/rtw.k7p"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {"Prototypes/Vehicles/Fire/dlk.k7p", "data/data/prototypes/vehicles/fire/dlk.k7p"},
    {"Prototypes/Objects/Dlk/dlk_base.k7p", "data/data/prototypes/objects/dlk/dlk_base.k7p"},
    {"Prototypes/Objects/Dlk/dlk_l1.k7p", "data/data/prototypes/objects/dlk/dlk_l1.k7p"},
    {"Prototypes/Objects/Dlk/dlk_l2.k7p", "data/data/prototypes/objects/dlk/dlk_l2.k7p"},
    {"Prototypes/Objects/Dlk/dlk_l3.k7p", "data/data/prototypes/objects/dlk/dlk_l3.k7p"},
    {"Prototypes/Objects/Dlk/dlk_l4.k7p", "data/data/prototypes/objects/dlk/dlk_l4.k7p"},
    {"Prototypes/Objects/Dlk/dlk_basket.k7p", "data/data/prototypes/objects/dlk/dlk_basket.k7p"},
    {"Prototypes/Objects/Dlk/dlk_cannon.k7p", "data/data/prototypes/objects/dlk/dlk_cannon.k7p"},
    {"Models/Vehicles/Dlk/truck.model", "data/data/models/vehicles/dlk/truck.model"},
    {"Models/Vehicles/Dlk/base.model", "data/data/models/vehicles/dlk/base.model"},
    {"Models/Vehicles/Dlk/l1.model", "data/data/models/vehicles/dlk/l1.model"},
    {"Models/Vehicles/Dlk/l2.model", "data/data/models/vehicles/dlk/l2.model"},
    {"Models/Vehicles/Dlk/l3.model", "data/data/models/vehicles/dlk/l3.model"},
    {"Models/Vehicles/Dlk/l4.model", "data/data/models/vehicles/dlk/l4.model"},
    {"Models/Vehicles/Dlk/basket.model", "data/data/models/vehicles/dlk/basket.model"},
    {"Models/Vehicles/Dlk/cannon.model", "data/data/models/vehicles/dlk/cannon.model"},
    {"Prototypes/Vehicles/Fire/lf.k7p", "data/data/prototypes/vehicles/fire/lf.k7p"},
    {"Prototypes/Vehicles/Police/phc.k7p", "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Prototypes/Vehicles/Police/stw.k7p", "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Models/Vehicles/Police/stw.model", "data/data/models/vehicles/police/stw.model"},
    {"Prototypes/Vehicles/Ambulance/rhc.k7p", "data/data/prototypes/vehicles/ambulance/rhc.k7p"},
    {"specs/missions/mission02.xml", "data/data/specs/missions/mission02.xml"},
    {kTownParamedic, "data/data/prototypes/persons/samples/paramedic.k7p"},
    {"Models/Persons/paramedic.model", "data/data/models/persons/paramedic.model"},
    {kTownStretcherCrew, "data/data/prototypes/persons/samples/paramedics.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/Ambulance/nef.model", "data/data/models/vehicles/ambulance/nef.model"},
    {"Models/Vehicles/Fire/rw.model", "data/data/models/vehicles/fire/rw.model"},
    {"Models/Vehicles/Fire/asf.model", "data/data/models/vehicles/fire/asf.model"},
    {"Models/Vehicles/Heli/bh.model", "data/data/models/vehicles/heli/bh.model"},
    {"Models/Vehicles/Civil/truck.model", "data/data/models/vehicles/civil/truck.model"},
    {kTownLiftArm, "data/data/prototypes/objects/objectchildren/fgr_t_liftarm01.k7p"},
    {"Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
     "data/data/models/objects/objectchildren/fgr_t_liftarm01.model"},
    {"Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_strap01.k7p"},
    {"Models/Objects/ObjectChildren/fgr_t_strap01.model",
     "data/data/models/objects/objectchildren/fgr_t_strap01.model"},
};
// The unit kinds the mission counts: the command each is given (the
// paramedic is one by its prototype).
struct TownUnit
{
    const char16_t* name;
    const char* prototype;
    const char* command;
};
const TownUnit kTownUnits[] = {
    {u"doctor", kTownPerson, "Heal"},
    {u"paramedic", kTownParamedic, nullptr},
    {u"officer", kTownOfficer, "UseRoadBlock"},
    {u"firefighter", kTownPerson, "Extinguish"},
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

// The town road runs east to west between the persons' and the vehicles'
// rows, out of the playing area's east edge to the squad's entry point and
// the land exit beside it.
// (All within the terrain, which ends at x 16384.)
const kit::Vector kTownRoad[] = {kit::Vector(1000, 7300, 0), kit::Vector(16300, 7300, 0)};
constexpr float kTownBoundsEast = 15400.0f;
const kit::Vector kTownEntry(15800, 7300, 0);
const kit::Vector kTownExit(16200, 7300, 0);
constexpr int32_t kTownAmbulanceType = 24;
// The source house's distance from the target of sparks 03: their fire
// objects are near enough for the heat to pass.
constexpr float kSourceHouseGap = 120.0f;
// How far in front of its house (towards the road) an evacuation spawn
// point stands: out of the burning house's heat, between the props' row and
// the open houses' row, so that the place an evacuee runs off to lies in
// the open, well inside the town.
constexpr float kEvacueeStandOff = 1200.0f;
// The place in the persons' row where the squad's doctor waits.
constexpr int32_t kDoctorSpot = 14;
// The town's scoring values, by index (minimum, maximum and weight in
// percent of injuries, deaths, burnt houses, burnt vehicles, burnt objects
// and minutes played, then the bronze, silver and gold limits). Nobody hurt
// or dead and at most two houses burnt out is worth 70000, and the time
// makes the rest, full within 8 minutes and nothing after 30: the town's
// fire kept small and the ill cured quickly is gold.
const std::pair<int32_t, int32_t> kTownScoring[] = {
    {0, 0},  {1, 5},  {2, 20},  {3, 0},   {4, 3},      {5, 30},     {6, 2},      {7, 8},
    {8, 20}, {15, 8}, {16, 30}, {17, 30}, {21, 50000}, {22, 70000}, {23, 85000},
};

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
        for (const char* folder :
             {"Maps/Samples", "Prototypes/Houses/Samples", "Prototypes/Objects/Samples",
              "Prototypes/OpenHouses/Samples", "specs/missions", "Prototypes/Vehicles/Town"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kTownUsed);
        // the units take their commands by name; orders run the real ones
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
        {
            ECommandManager::Create();
            ECommandManager::GetInstance()->CreateAll();
        }
        EMusicManager::Create();
        GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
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
        GetSessionHooks() = SessionHooks();
        GetMissionHooks() = MissionHooks();
        GetScenePartHooks() = ScenePartHooks();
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
    }

    void MakePrototypes()
    {
        MakeBuilding04();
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

        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 500.0f;
        body.mSize[1] = 240.0f;
        body.mSize[2] = 160.0f;
        body.mPosition[2] = 80.0f;
        for (const TownVehicle& kind : kTownVehicleKinds)
        {
            EVehiclePrototype vehicle(BLWString(u""), BLWString(kind.title), Mod(kind.file));
            vehicle.mModelName = BLWString(kind.model);
            vehicle.mMaterial = BLString("Metal");
            vehicle.mTaskType = kind.type;
            vehicle.mPassengerCount = 2;
            vehicle.mPhysics.AddRigidBody().mGeoms.push_back(body);
            if (kind.type == EMission02::kAirlift)
                FitTheRope(vehicle);
            ASSERT_TRUE(vehicle.Save());
        }
    }
    // Its roof, two side walls and the window upstairs at its east face.
    void MakeBuilding04()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        const auto part = [prototypes](const char* name)
        { return prototypes->GetPrototype(Mod(std::string(kTownHouseParts) + name + ".k7p")); };
        EPrototype* ceiling = part("ceiling");
        EPrototype* wall = part("wall");
        EPrototype* window = part("door");
        ASSERT_TRUE(ceiling != nullptr && wall != nullptr && window != nullptr);
        EOpenHousePrototype house(BLWString(u""), BLWString(u"Town building 04"), Mod(kTownHouse));
        house.mModelName = BLWString(u"mod:Models/OpenHouses/shed.model");
        EPrototypeChild roof(ceiling);
        roof.mId = 21;
        roof.SetPosition(kit::Vector(0, 0, 300));
        house.SetCeiling(roof);
        for (int32_t k = 0; k < 2; ++k)
        {
            EPrototypeChild side(wall);
            side.mId = 22 + k;
            side.SetPosition(kit::Vector(0, k == 0 ? 300.0f : -300.0f, 150));
            house.AddWall(side);
        }
        EPrototypeDoor entrance(window);
        entrance.mId = 31;
        entrance.mEntrance = true;
        entrance.SetPosition(kit::Vector(300, 0, 200));
        house.AddDoor(entrance);
        ASSERT_TRUE(house.Save());
    }
    // The helicopter winches a person off a roof on the rope that hangs
    // from the lift arm at its door, and takes it aboard.
    static void FitTheRope(EVehiclePrototype& helicopter)
    {
        EPrototype liftArm(EPrototype::kTypeObject, BLWString(u""), BLWString(u"liftarm"), Mod(kTownLiftArm));
        EPrototypeChild* arm = helicopter.AddChild(&liftArm);
        arm->mId = 1;
        arm->mName = BLWString(u"liftarm");
        arm->SetPosition(kit::Vector(-10.0f, 80.0f, 35.0f));
        helicopter.mTransportCount = 2;
        for (const char* order : {"FlyTo", "EvacuatePerson"})
            helicopter.AddCommand(BLString(order));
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
        {
            const bool building04 = BLWString(name).EqualsNoCase(BLWString(u"04_building"));
            EGenericObject* house = place(building04 ? kTownHouse : kTownShed, name, TownSpot(2, index++));
            if (building04 && house != nullptr)
                house->SetFlags(kTownAccessible);
        }
        index = 0;
        for (const char16_t* name : kTownPersons)
        {
            auto* person = static_cast<EPerson*>(place(kTownPerson, name, TownSpot(3, index++)));
            ASSERT_NE(person, nullptr);
            // the old house's victims lie injured in it until it explodes
            if (BLWString(name).EqualsNoCase(BLWString(u"s2_08_victim01")) ||
                BLWString(name).EqualsNoCase(BLWString(u"s2_victim02")))
                person->mLifeState = kPersonInjured;
        }
        // the roof persons stand on their roof houses
        const kit::Vector roof1 = TownSpot(0, 11);
        const kit::Vector roof2 = TownSpot(0, 3);
        // (only the helicopter's rope reaches them up there)
        for (const auto& [name, roof] :
             {std::pair{u"06_persononroof01", roof1}, {u"06_persononroof02", roof2}})
        {
            EGenericObject* person = place(kTownPerson, name, roof);
            ASSERT_NE(person, nullptr);
            person->SetFlags(kTownRopeRescuable);
        }
        for (const TownUnit& unit : kTownUnits)
        {
            auto* person = static_cast<EPerson*>(place(unit.prototype, unit.name, TownSpot(3, index++)));
            ASSERT_NE(person, nullptr);
            int32_t squad = kPersonRoleSquad;
            person->SetRole(squad);
            if (unit.command != nullptr && !person->HasCommand(BLString(unit.command)))
                person->AssignCommand(BLString(unit.command), 1);
        }
        index = 0;
        for (const char* file : kTownVehicles)
        {
            EGenericObject* vehicle = place(file, u"unit", TownSpot(4, 2 * index++));
            // the turntable ladder sets up at a house's window
            const auto* ladder = EActor::AsVehicle(vehicle);
            if (ladder != nullptr && ladder->GetFunctionType() == EMission02::kTurntableLadder)
                vehicle->AssignCommand(BLString("Install"), 1);
        }
        for (const TownVehicle& kind : kTownVehicleKinds)
        {
            if (kind.type != 0)
                place(kind.file, u"unit", TownSpot(4, 2 * index++));
        }
        // the reserves wait hidden for the supplies: police, doctor and
        // ambulance
        for (const char* file : {"Prototypes/Vehicles/Police/stw.k7p", kTownVehicleKinds[0].file,
                                 "Prototypes/Vehicles/Ambulance/rtw.k7p"})
        {
            auto* reserve = static_cast<EVehicle*>(place(file, u"reserve", TownSpot(4, 2 * index++)));
            ASSERT_NE(reserve, nullptr);
            reserve->mStayAtStart = 1;
        }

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
            else
            {
                // the convoy's trucks, one a second
                point->mCategory = ESpawnPoint::kCategoryVehicle;
                point->AddEntry(prototypes->GetPrototype(Mod(kTownVehicleKinds[4].file)), 1.0f);
                point->mInterval = 1.0f;
                point->mIntervalVariation = 0.0f;
            }
            point->SetActive(false, true);
            ++index;
        }
        StandTheEvacueesInFrontOfTheirHouses();
        StandTheDoctorBeyondTheIllsReach();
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
        AddTownRoadsAndScoring();
        MakeTheParamedicTheStretcherCrew();
        ASSERT_TRUE(WriteSceneAsMap(kTownMap));
    }

    // Each evacuation spawn point in front of its house, its path moved
    // with it: an evacuee runs off from the house and is hurt a few metres
    // further on, which must lie well inside the town for a person of an
    // adult's size to get there.
    void StandTheEvacueesInFrontOfTheirHouses()
    {
        const char16_t* const houses[] = {u"evak01", u"sparks04a_evak02", u"evak03", u"evak05"};
        const char16_t* const paths[] = {u"evak01_escape", u"evak02_escape", u"evak03_escape",
                                         u"evak05_escape"};
        for (size_t n = 0; n < std::size(houses); ++n)
        {
            const EGenericObject* house = Named(houses[n], kActorHouse);
            ESpawnPoint* point = mScene->FindSpawnPointByName(TownText(BLWString(kTownSpawns[n])).c_str());
            EPath* path = mScene->FindPathByWideName(paths[n]);
            ASSERT_TRUE(house != nullptr && point != nullptr && path != nullptr)
                << TownText(BLWString(houses[n]));
            const kit::Vector at = house->GetPosition() + kit::Vector(0, kEvacueeStandOff, 0);
            const kit::Vector shift = at - point->GetPosition();
            point->SetPositionRaw(at);
            EPolygon& line = path->GetCentreLine();
            for (int32_t i = 0; i < line.GetPointCount(); ++i)
                line.MovePoint(line.GetPoint(i), shift.x, shift.y, 0.0f);
            path->UpdateWidths(true);
        }
    }

    // An idle doctor goes by itself to treat the nearest ill person within
    // its search radius. The squad's doctor waits at the row's far end, out
    // of the town's ill's reach, so that the ill are cured when the player
    // sends it and die when the town is left to itself.
    void StandTheDoctorBeyondTheIllsReach()
    {
        EGenericObject* doctor = Named(u"doctor", kActorPerson);
        ASSERT_NE(doctor, nullptr);
        const kit::Vector at = TownSpot(3, kDoctorSpot);
        const EScene::ActorMap* persons = mScene->GetMapOfKind(kActorPerson);
        for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr;
             node = persons->Next(node))
        {
            const EPerson* ill = mScene->GetPerson(node->mKey);
            if (ill != nullptr && ill->GetName().EqualsNoCase(BLWString(u"ill")))
                ASSERT_GT(std::hypot(ill->GetPosition().x - at.x, ill->GetPosition().y - at.y),
                          2.0f * static_cast<const EPerson*>(doctor)->mPatientSearchRadius);
        }
        doctor->SetPosition(at);
    }

    // What play needs of the town besides its names: the town road in front
    // of the squad's row, the ambulance driving in along it from the entry
    // point east of the playing area and leaving by the land exit there, the
    // source house wall to wall with the target of sparks 03 so that the
    // fire spreads into it, and the town's scoring values.
    void AddTownRoadsAndScoring()
    {
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const kit::Vector& corner : {kit::Vector(0, 0, 0), kit::Vector(kTownBoundsEast, 0, 0),
                                          kit::Vector(kTownBoundsEast, 12000, 0), kit::Vector(0, 12000, 0)})
            bounds.AddPoint(corner, false);
        EStreet* road = maproutes::AddRoad(*mScene, {kTownRoad[0], kTownRoad[1]});
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"town_road"));
        EStartEntryPoint* entry =
            maproutes::AddStartEntry(*mScene, u"squad_entry", kTownEntry, kit::Vector(-1, 0, 0));
        ASSERT_NE(entry, nullptr);
        EVehicle* ambulance = TownAmbulance();
        ASSERT_NE(ambulance, nullptr);
        maproutes::DriveInFrom(*entry, {ambulance}, 0.0f);
        maproutes::AddLandExit(*mScene, kTownExit, kit::Vector(1, 0, 0));
        EGenericObject* source = Named(u"maxlib", kActorHouse);
        EGenericObject* target = Named(u"sparks03b", kActorHouse);
        ASSERT_TRUE(source != nullptr && target != nullptr);
        source->SetPosition(target->GetPosition() + kit::Vector(kSourceHouseGap, 0, 0));
        for (const auto& [index, value] : kTownScoring)
            mScene->SetScoringValue(index, value);
    }
    // The paramedic is the stretcher crew of the ambulance: the pair that
    // lays the hurt on its stretcher and carries them into the ambulance.
    void MakeTheParamedicTheStretcherCrew()
    {
        auto* single = static_cast<EPerson*>(Named(u"paramedic", kActorPerson));
        ASSERT_NE(single, nullptr);
        const kit::Vector at = single->GetPosition();
        mScene->DeleteActor(single);
        EPrototype* crew = EPrototypeManager::GetInstance()->GetPrototype(Mod(kTownStretcherCrew));
        ASSERT_NE(crew, nullptr);
        EPerson* paramedic = EActor::AsPerson(mScene->CreateObject(crew, -1));
        ASSERT_NE(paramedic, nullptr);
        paramedic->SetName(BLWString(u"paramedic"));
        paramedic->SetPosition(at);
        int32_t squad = kPersonRoleSquad;
        paramedic->SetRole(squad);
        for (const char* command : {"Lift", "EnterCar"})
            paramedic->AssignCommand(BLString(command), 1);
    }
    // The town's ambulance on duty (the reserve one waits hidden).
    EVehicle* TownAmbulance() const
    {
        const EScene::ActorMap* vehicles = mScene->GetMapOfKind(kActorVehicle);
        for (const EScene::ActorMap::Node* node = vehicles->First(); node != nullptr;
             node = vehicles->Next(node))
        {
            EVehicle* vehicle = mScene->GetVehicle(node->mKey);
            if (vehicle != nullptr && vehicle->GetFunctionType() == kTownAmbulanceType &&
                vehicle->mStayAtStart == 0)
                return vehicle;
        }
        return nullptr;
    }

    // The committed town loaded as the mission command loads it, and the
    // mission started.
    QOR::Game* LoadAndStart()
    {
        CopyCommittedSamples(kTownMade);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        return missiontest::LoadAndStartMission(EMission02::kMissionNumber, Mod(kTownMap));
    }
    // (the entities' animations move on with the frames: the crews' actions
    // wait for them)
    void Frame(QOR::Game* game) { missiontest::StepFrameAndAnimations(mTime, game); }
    template <typename Fn>
    int32_t FramesUntil(QOR::Game* game, Fn done, int32_t limit)
    {
        return missiontest::StepsUntil([&] { Frame(game); }, done, limit);
    }
    // The intro's flight over the markers to its end.
    void RunIntro(QOR::Game* game, EMission02* mission)
    {
        FramesUntil(
            game, [mission] { return !mission->GetCutsceneController().IsCutsceneRunning(); }, 4000);
        ASSERT_FALSE(mission->GetCutsceneController().IsCutsceneRunning());
    }
    // The ill persons fall ill one after another on the illness timer; the
    // doctor is sent to each and walks there and cures it.
    void CureTheIllOneByOne(QOR::Game* game, EMission02* m)
    {
        auto* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
        ASSERT_NE(doctor, nullptr);
        const auto nextIll = [this, m]() -> EPerson*
        {
            for (const EMission02::IllPerson& record : m->mIllPersons)
            {
                EPerson* person = record.mUsed ? mScene->GetPerson(record.mPerson) : nullptr;
                if (person != nullptr && person->mContaminated[EMission02::kContaminationBiological] != 0)
                    return person;
            }
            return nullptr;
        };
        const auto treating = [doctor]
        {
            const EAction* head = doctor->GetCurrentAction();
            return head != nullptr && std::string(head->GetClassName()) == "EActionTreatPerson";
        };
        for (int32_t cured = 0; cured < 3; ++cured)
        {
            SCOPED_TRACE(cured);
            FramesUntil(
                game, [&] { return nextIll() != nullptr; }, 20 * 240);
            EPerson* ill = nextIll();
            ASSERT_NE(ill, nullptr);
            EXPECT_EQ(m->mContaminatedTotal, cured + 1);
            ASSERT_TRUE(Order(game, doctor, "Heal", ill));
            FramesUntil(game, treating, 20 * 60);
            ASSERT_TRUE(treating());
            EXPECT_LT(doctor->GetDistance(ill), 300.0f);
            FramesUntil(
                game, [ill] { return ill->mContaminated[EMission02::kContaminationBiological] == 0; },
                20 * 60);
            EXPECT_EQ(ill->mContaminated[EMission02::kContaminationBiological], 0);
            EXPECT_EQ(ill->mLifeState, kPersonHealthy);
        }
    }
    // The unit alone selected, the command issued at the target as a click
    // issues it.
    bool Order(QOR::Game* game, EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        ECommand* order = ECommandManager::GetInstance()->Find(BLString(command));
        return order != nullptr && game->IssueCommand(order, target, 0, false, true);
    }
    // The scene's vehicle of this function type (the last in the scene's
    // order where there are several).
    EVehicle* VehicleOfFunction(int32_t type) const
    {
        EVehicle* found = nullptr;
        const EScene::ActorMap* vehicles = mScene->GetMapOfKind(kActorVehicle);
        for (const EScene::ActorMap::Node* node = vehicles->First(); node != nullptr;
             node = vehicles->Next(node))
        {
            EVehicle* vehicle = mScene->GetVehicle(node->mKey);
            if (vehicle != nullptr && vehicle->GetFunctionType() == type)
                found = vehicle;
        }
        return found;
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
    std::vector<int32_t> mResults;
    bool mOwnsCommands = false;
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
    // one vehicle of each counted type, and the police and ambulance
    // reserves besides
    for (int32_t count :
         {m->mVehicleCount6, m->mVehicleCount7, m->mVehicleCount16, m->mVehicleCount4, m->mVehicleCount102})
        EXPECT_EQ(count, 1);
    EXPECT_EQ(m->mVehicleCount21, 2);
    EXPECT_EQ(m->mVehicleCount24, 2);
    EXPECT_EQ(m->mVehicleCount17, 2);
    // the injured victims are hidden: they do not count yet
    EXPECT_EQ(m->mExtraInjured, 0);
    // one unit of each kind
    EXPECT_EQ(m->mDoctorCount, 1);
    EXPECT_EQ(m->mParamedicCount, 1);
    EXPECT_EQ(m->mPoliceCount, 1);
    EXPECT_EQ(m->mFiremanCount, 1);
    // the committed parameter file
    EXPECT_EQ(m->mPeoplePerEvacHouse, 3);
    EXPECT_FLOAT_EQ(m->mSpark01Time, 8.0f);
    for (const char16_t* name : kTownPaths)
        EXPECT_NE(mScene->FindPathByWideName(name), nullptr) << TownText(BLWString(name));
    for (const char* name : kTownMarkers)
        EXPECT_NE(mScene->FindCameraLocation(BLString(name)), nullptr) << name;
    // the medal limits and the ratings' ranges the win is measured by
    for (const auto& [index, value] : kTownScoring)
        EXPECT_EQ(mScene->GetScoringValue(index), value) << "scoring value " << index;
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
    // the map's persons stand on the ground: this one climbs up onto the
    // block's roof (its model rises from the ground to 200)
    const kit::Vector at = onRoof->GetPosition();
    constexpr float kRoofHeight = 200.0f;
    onRoof->SetPlacement(EGenericObject::kPlacementFree);
    onRoof->SetHeightOffset(kRoofHeight);
    onRoof->SetPosition(kit::Vector(at.x, at.y, kRoofHeight));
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
    // held by identifier: a person the scene removes reads as gone
    std::vector<int32_t> evacuees;
    const EScene::ActorMap* persons = mScene->GetMapOfKind(kActorPerson);
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = mScene->GetPerson(node->mKey);
        if (person != nullptr && person->GetName().EqualsNoCase(BLWString(u"evak02_spawn")))
            evacuees.push_back(person->GetId());
    }
    ASSERT_EQ(evacuees.size(), 3u);
    // Each runs off from the house; one that reaches its place is hurt by
    // its tag and let go. A hurt person calls onlookers: a civilian passing
    // within its waiting point's radius stops to look at it one time in
    // two, which takes the place of the run-off, and then walks on along
    // its spawn point's path unhurt. The first one out passes nobody hurt.
    // Frames run until every one is hurt or has passed a hurt one.
    const kit::Vector house = mScene->GetGenericObject(m->mEvacHouseIds[1])->GetPosition();
    const float start = std::hypot(spawn->GetPosition().x - house.x, spawn->GetPosition().y - house.y);
    std::vector<bool> passedTheHurt(evacuees.size(), false);
    const auto settled = [&]
    {
        bool all = true;
        for (size_t i = 0; i < evacuees.size(); ++i)
        {
            const EPerson* p = mScene->GetPerson(evacuees[i]);
            if (p == nullptr || p->mLifeState >= kPersonInjured)
                continue;
            for (int32_t other : evacuees)
            {
                const EPerson* q = mScene->GetPerson(other);
                if (q != nullptr && q != p && q->mLifeState >= kPersonInjured &&
                    q->mWaitingPoint != nullptr &&
                    p->GetDistance(q) <= q->mWaitingPoint->GetRadius() + p->GetRadius2D())
                    passedTheHurt[i] = true;
            }
            all = all && passedTheHurt[i];
        }
        return all;
    };
    FramesUntil(game, settled, 2000);
    EXPECT_TRUE(settled());
    std::sort(evacuees.begin(), evacuees.end());
    int32_t hurt = 0;
    for (size_t i = 0; i < evacuees.size(); ++i)
    {
        SCOPED_TRACE(i);
        const EPerson* person = mScene->GetPerson(evacuees[i]);
        if (i == 0 || (person != nullptr && person->mLifeState >= kPersonInjured))
        {
            ASSERT_NE(person, nullptr);
            EXPECT_EQ(person->mLifeState, kPersonInjured);
            EXPECT_EQ(person->GetHoldCount(), 0);
            EXPECT_GT(std::hypot(person->GetPosition().x - house.x, person->GetPosition().y - house.y),
                      start + 100.0f)
                << "away from the house";
            ++hurt;
        }
        else
        {
            EXPECT_TRUE(passedTheHurt[i]) << "only an onlooker stays unhurt";
        }
    }
    EXPECT_GE(hurt, 1);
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

TEST_F(Mission02MapTest, TheWinRunCuresTheIllStartsTheSourceFireAndWaitsForTheConvoy)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    // an ill person falls ill on the illness timer
    FramesUntil(
        game, [m] { return m->mContaminatedTotal == 1; }, 2000);
    ASSERT_EQ(m->mContaminatedTotal, 1);
    EPerson* ill = nullptr;
    for (const EMission02::IllPerson& record : m->mIllPersons)
    {
        if (record.mUsed)
            ill = mScene->GetPerson(record.mPerson);
    }
    ASSERT_NE(ill, nullptr);
    FramesUntil(
        game, [m] { return m->GetCounter("Contaminated Persons") == 1; }, 40);
    Frame(game);
    EXPECT_FALSE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    // the doctor is ordered to the contaminated person, then cures it
    EPerson* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
    ASSERT_NE(doctor, nullptr);
    EXPECT_TRUE(Order(game, doctor, "Heal", ill));
    EXPECT_TRUE(m->mHealContaminatedOrdered);
    ill->Decontaminate(EMission02::kContaminationBiological);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    EXPECT_FALSE(m->mOutroStarted);

    // a roof person is hurt: objective 2 waits until it has been carried
    // off (the ambulance's trip is not this test's business)
    auto* hurt = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_NE(hurt, nullptr);
    hurt->Injure(0, true, -1);
    FramesUntil(
        game, [m] { return !m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    const MissionObjective* injured = m->GetObjectives().Find(BLString("M02_OBJECTIVE_02"));
    ASSERT_NE(injured, nullptr);
    EXPECT_FALSE(injured->IsDone());
    EXPECT_EQ(injured->GetCount(), 0);
    EXPECT_EQ(injured->GetTarget(), 1);
    mScene->DeleteActor(hurt);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    EXPECT_EQ(injured->GetCount(), 1);
    EXPECT_TRUE(injured->IsDone());
    EXPECT_FALSE(m->mOutroStarted);

    // the source fire: objective 3, then the outro and its convoy
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"maxlib", kActorHouse), u"FireObject1"));
    Frame(game);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_03")));
    EXPECT_TRUE(m->mOutroStarted);
    EXPECT_TRUE(m->GetCutsceneController().IsCutsceneRunning());
    const int32_t toSixth = FramesUntil(
        game, [m] { return m->mConvoyCount == 6; }, 400);
    EXPECT_EQ(m->mConvoyCount, 6);
    EXPECT_GE(toSixth, 100);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_23"), 1);
    EXPECT_EQ(m->mCutsceneState, 7);
    EXPECT_TRUE(mResults.empty());
    // the file's three seconds later the mission is won
    const int32_t toWin = FramesUntil(
        game, [this] { return !mResults.empty(); }, 200);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_GE(toWin, 55);
    EXPECT_LE(toWin, 65);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.6f);
}

TEST_F(Mission02MapTest, TheLossRunsForEachReasonWithTheirTexts)
{
    struct Case
    {
        const char* what;
        int32_t reason;
        const char* text;
        const char* video;
        // the parameter file's civil deaths that lose, 0 for the committed
        // file's
        int32_t maxDeadCivilians = 0;
    };
    const Case cases[] = {
        {"the injured doctor was the last of its kind", 1, "TOO_MANY_UNITS_INJURED", "SUPERV_M02_FAIL01"},
        {"five civil deaths", 2, "TOO_MANY_DIED", "SUPERV_M02_FAIL01"},
        {"the town left to itself: the ill and the fires' victims die", 2, "TOO_MANY_DIED",
         "SUPERV_M02_FAIL01", 3},
        {"the last vehicle of a type destroyed", 3, "TOO_MANY_SQUAD_VEHICLES_DESTROYED", "SUPERV_M02_FAIL02"},
    };
    const std::string parameters =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/mission02.xml");
    const std::string deathsKey = "<MaxDeadCivilianToMissionFail value=\"5\"/>";
    ASSERT_NE(parameters.find(deathsKey), std::string::npos);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mResults.clear();
        std::string file = parameters;
        if (c.maxDeadCivilians != 0)
            file.replace(file.find(deathsKey), deathsKey.size(),
                         "<MaxDeadCivilianToMissionFail value=\"" + std::to_string(c.maxDeadCivilians) +
                             "\"/>");
        WriteData("specs/missions/mission02.xml", file);
        QOR::Game* game = LoadAndStart();
        ASSERT_NE(game, nullptr);
        auto* m = static_cast<EMission02*>(game->GetMission());
        RunIntro(game, m);
        for (int32_t frame = 0; frame < 20; ++frame)
            Frame(game);
        ASSERT_TRUE(mResults.empty());
        if (c.reason == 1)
        {
            auto* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
            ASSERT_NE(doctor, nullptr);
            doctor->Injure(0, false, -1);
            EXPECT_EQ(m->mDoctorCount, 0);
        }
        else if (c.maxDeadCivilians != 0)
        {
            // nobody is sent anywhere: the ill fall ill one after another on
            // the illness timer and their illness drains their lives, and
            // the town's own fires take their victims
            FramesUntil(
                game, [this] { return !mResults.empty(); }, 20 * 1500);
            EXPECT_EQ(m->GetCounter("Civil deaths"), c.maxDeadCivilians);
            EXPECT_EQ(m->GetCounter("Squad deaths"), 0);
            ASSERT_EQ(m->mIllPersons.size(), 3u);
            int32_t illDead = 0;
            for (const EMission02::IllPerson& record : m->mIllPersons)
            {
                EXPECT_TRUE(record.mUsed);
                const EPerson* ill = mScene->GetPerson(record.mPerson);
                illDead += ill == nullptr || ill->mLifeState == kPersonDead ? 1 : 0;
            }
            EXPECT_GE(illDead, 1);
        }
        else if (c.reason == 2)
        {
            // the ill persons and the hidden victims die one after another
            int32_t died = 0;
            for (const char16_t* name : {u"ill", u"ill", u"ill", u"s2_victim02", u"s2_08_victim01"})
            {
                auto* person = static_cast<EPerson*>(Named(name, kActorPerson));
                ASSERT_NE(person, nullptr);
                person->SetName(BLWString(u"dead"));
                person->InjureBy(0, nullptr);
                ++died;
                FramesUntil(
                    game, [m, died] { return m->GetCounter("Civil deaths") == died; }, 10);
                EXPECT_EQ(m->GetCounter("Civil deaths"), died);
                EXPECT_EQ(mResults.empty(), died < 5) << died;
            }
        }
        else
        {
            // the town's own airlift helicopter is the only one
            EVehicle* airlift = VehicleOfFunction(102);
            ASSERT_NE(airlift, nullptr);
            EXPECT_TRUE(airlift->Explode());
            EXPECT_EQ(m->mVehicleCount102, 0);
        }
        FramesUntil(
            game, [this] { return !mResults.empty(); }, 40);
        EXPECT_EQ(mResults, std::vector<int32_t>{2});
        EXPECT_EQ(m->mFailReason, c.reason);
        EXPECT_EQ(m->GetFailReasonText(), BLString(c.text));
        EXPECT_EQ(TownText(m->GetFailVideo()), c.video);
        EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.5f);
        game->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(Mission02MapTest, ASaveGameKeepsWhatTheHangingPersonAndTheTimersNeed)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    m->RevealHangingPerson(1);
    const int32_t hangingId = m->mHangingPersonIds[0];
    EPerson* hanging = mScene->GetPerson(hangingId);
    ASSERT_NE(hanging, nullptr);
    ASSERT_EQ(hanging->GetScriptState(), 1);
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame(game);
    // the world's other parts are the program's business: tags stand in
    ScenePartHooks& parts = GetScenePartHooks();
    for (SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
        *part = {[](EArchive* archive) { return archive->WriteInt(7) > 0; },
                 [](EArchive* archive)
                 {
                     int32_t tag = 0;
                     return archive->ReadInt(&tag) == 4 && tag == 7;
                 }};
    // the campaign names the mission the save game holds
    GetSessionHooks().campaignCurrentMission = [] { return EMission02::kMissionNumber; };
    ASSERT_TRUE(SaveGame(OsPath("town.vsg"), nullptr));

    // the saved game comes back in place of the running one
    mConsole->Forget();
    ASSERT_TRUE(LoadGame(OsPath("town.vsg"))) << ::testing::PrintToString(mConsole->Lines());
    game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    auto* loaded = dynamic_cast<EMission02*>(game->GetMission());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mHangingPersonIds[0], hangingId);
    EXPECT_TRUE(loaded->mPendingHint20);
    EXPECT_EQ(loaded->mDoctorCount, 1);
    hanging = mScene->GetPerson(hangingId);
    ASSERT_NE(hanging, nullptr);
    EXPECT_FALSE(hanging->IsHidden());
    // the state word comes back with the person, and the fall-down timer
    // with the mission: the person still falls and is let go
    EXPECT_EQ(hanging->GetScriptState(), 1);
    ASSERT_TRUE(loaded->GetTimers().IsRunning(BLString("Timer_HangingPerson01FallDown")));
    mHints.clear();
    FramesUntil(
        game, [this] { return std::count(mHints.begin(), mHints.end(), "HINT_M02_22") > 0; }, 1400);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_22"), 1);
    EXPECT_EQ(hanging->GetScriptState(), 2);
    EXPECT_EQ(hanging->GetHoldCount(), 0);
    EXPECT_TRUE(mResults.empty());
}

} // namespace mission02maptest

namespace mission02maptest
{

TEST_F(Mission02MapTest, TheTownIsWonByTheDoctorsCureAndTheFireFoundAtItsSource)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    // the ambulance waits at the entry point and drives in along the town
    // road to its place while the introduction runs
    EVehicle* ambulance = TownAmbulance();
    ASSERT_NE(ambulance, nullptr);
    EXPECT_TRUE(ambulance->IsHidden());
    const kit::Vector home = ambulance->mHomePosition;
    const EScene::ActorMap* streets = mScene->GetMapOfKind(kActorStreet);
    ASSERT_NE(streets, nullptr);
    const auto* roadNode = streets->First();
    ASSERT_NE(roadNode, nullptr);
    auto* road = static_cast<EStreet*>(roadNode->mValue);
    EXPECT_TRUE(road->GetName().EqualsNoCase(BLWString(u"town_road")));
    float offRoad = 0.0f;
    int32_t seenOnTheWay = 0;
    FramesUntil(
        game,
        [&]
        {
            const kit::Vector& at = ambulance->GetPosition();
            if (!ambulance->IsHidden() && at.x > home.x + 2500.0f)
            {
                ++seenOnTheWay;
                offRoad = std::max(offRoad, maproutes::DistanceToRoad(*road, at));
            }
            return !m->GetCutsceneController().IsCutsceneRunning() && !ambulance->IsHidden() &&
                   ambulance->GetActionList().GetCount() == 0;
        },
        20 * 180);
    EXPECT_GT(seenOnTheWay, 5 * 20);
    EXPECT_LE(offRoad, maproutes::kRoadWidth + 1.0f);
    const kit::Vector arrived = ambulance->GetPosition() - home;
    EXPECT_LT(std::hypot(arrived.x, arrived.y), 50.0f);

    // 1. the ill persons fall ill one after another on the illness timer;
    // the doctor walks to each and cures it
    ASSERT_NO_FATAL_FAILURE(CureTheIllOneByOne(game, m));
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_01")));
    EXPECT_EQ(m->mContaminatedTotal, 3);
    // (once for each ill person cured before the next fell ill)
    EXPECT_GE(std::count(mHints.begin(), mHints.end(), "HINT_M02_OBJ_01"), 1);
    EXPECT_FALSE(m->mOutroStarted);

    // 2. the town's fire breaks out in the source of sparks 03 (the story's
    // start, not a unit's deed): the sparks carry it over, and it spreads
    // into the source house wall to wall with their target
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks03a", kActorHouse), u"FireObject1"));
    EGenericObject* source = Named(u"maxlib", kActorHouse);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->HasBurningFireObject());
    FramesUntil(
        game, [m] { return m->mSourceFireStarted; }, 20 * 120);
    ASSERT_TRUE(m->mSourceFireStarted);
    EXPECT_TRUE(Named(u"sparks03b", kActorHouse)->HasBurningFireObject());
    EXPECT_TRUE(source->HasBurningFireObject());
    EXPECT_EQ(m->GetCounter("Injured Persons"), 0);

    // 3. the three objectives done, the outro's convoy and the win
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 60);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_TRUE(m->mOutroStarted);
    EXPECT_EQ(m->mConvoyCount, 6);
    // nobody hurt, no house burnt out and done within the town's minutes
    // for the full mark: its limits give gold, with a bonus for the time
    // left
    MissionRating rating;
    m->RateMission(rating);
    EXPECT_LT(rating.mMinutes, 8.0f);
    EXPECT_FLOAT_EQ(rating.mTotal, 1.0f);
    EXPECT_GT(rating.mScore, 100000);
    EXPECT_EQ(rating.mMedal, 1);
}

// The player sends the helicopter to a roof person: it flies over to him,
// winches him up on its rope and takes him aboard, which the mission counts
// as the roof airlift, so that its reminder stays silent.
TEST_F(Mission02MapTest, TheHelicopterTakesARoofPersonUpOnItsRope)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EVehicle* helicopter = VehicleOfFunction(EMission02::kAirlift);
    auto* roof = static_cast<EPerson*>(Named(u"06_persononroof01", kActorPerson));
    ASSERT_TRUE(helicopter != nullptr && roof != nullptr);
    EXPECT_GT(helicopter->GetDistance(roof), 1000.0f);
    ASSERT_TRUE(Order(game, helicopter, "EvacuatePerson", roof))
        << ::testing::PrintToString(mConsole->Lines());
    EXPECT_TRUE(helicopter->HasAction("EActionFlyTo"));
    EXPECT_FALSE(m->mRoofPersonAirlifted);
    FramesUntil(
        game, [helicopter] { return helicopter->HasNoActions(); }, 20 * 120);
    EXPECT_TRUE(m->mRoofPersonAirlifted);
    EXPECT_EQ(helicopter->GetNumTransported(), 1);
    EXPECT_EQ(roof->mLifeState, kPersonHealthy);
    // the reminder's time passes without it
    EXPECT_TRUE(m->GetTimers().IsRunning(BLString("Timer_Hint14")));
    FramesUntil(
        game, [m] { return !m->GetTimers().IsRunning(BLString("Timer_Hint14")); }, 20 * 80);
    EXPECT_FALSE(m->GetTimers().IsRunning(BLString("Timer_Hint14")));
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M02_14"), 0);
}

TEST_F(Mission02MapTest, AHurtPersonIsCarriedOffByTheAmbulanceAndTheTownIsStillWon)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    EVehicle* ambulance = TownAmbulance();
    ASSERT_NE(ambulance, nullptr);
    FramesUntil(
        game,
        [&]
        {
            return !m->GetCutsceneController().IsCutsceneRunning() && !ambulance->IsHidden() &&
                   ambulance->GetActionList().GetCount() == 0;
        },
        20 * 180);
    ASSERT_FALSE(ambulance->IsHidden());
    ASSERT_NO_FATAL_FAILURE(CureTheIllOneByOne(game, m));
    // a passer-by is hurt where he stands: the town is not won while he is
    // on the map
    auto* hurt = static_cast<EPerson*>(Named(u"02_cat", kActorPerson));
    ASSERT_NE(hurt, nullptr);
    hurt->Injure(0, true, -1);
    const int32_t hurtId = hurt->GetId();
    FramesUntil(
        game, [m] { return m->GetCounter("Injured Persons") == 1; }, 40);
    ASSERT_EQ(m->GetCounter("Injured Persons"), 1);
    EXPECT_FALSE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    // the doctor examines him and brings him round far enough for the
    // stretcher
    auto* doctor = static_cast<EPerson*>(Named(u"doctor", kActorPerson));
    ASSERT_NE(doctor, nullptr);
    ASSERT_TRUE(Order(game, doctor, "Heal", hurt));
    FramesUntil(
        game, [&] { return hurt->mClassified != 0 && hurt->mLife >= 0.75f * hurt->mMaxLife; }, 20 * 120);
    ASSERT_NE(hurt->mClassified, 0);
    // the paramedics lay him on their stretcher and carry him into the
    // ambulance; the last patient in, it drives off the map with him
    auto* paramedic = static_cast<EPerson*>(Named(u"paramedic", kActorPerson));
    ASSERT_NE(paramedic, nullptr);
    EXPECT_TRUE(paramedic->HasCommand(BLString("Lift")));
    ASSERT_TRUE(Order(game, paramedic, "Lift", hurt));
    FramesUntil(
        game, [&] { return paramedic->mCarriedPersonId == hurtId; }, 20 * 90);
    ASSERT_EQ(paramedic->mCarriedPersonId, hurtId);
    FramesUntil(
        game, [&] { return paramedic->GetActionList().GetCount() == 0; }, 20 * 20);
    ASSERT_TRUE(Order(game, paramedic, "EnterCar", ambulance));
    FramesUntil(
        game, [&] { return hurt->IsInVehicle(); }, 20 * 90);
    ASSERT_TRUE(hurt->IsInVehicle());
    EXPECT_EQ(hurt->GetVehicle(), ambulance);
    FramesUntil(
        game, [&] { return mScene->GetPerson(hurtId) == nullptr; }, 20 * 180);
    EXPECT_EQ(mScene->GetPerson(hurtId), nullptr);
    FramesUntil(
        game, [m] { return m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")); }, 40);
    EXPECT_TRUE(m->GetObjectives().IsSet(BLString("M02_OBJECTIVE_02")));
    EXPECT_TRUE(mResults.empty());

    // the fire found at its source: won, one injury below the full mark
    ASSERT_TRUE(m->IgniteFireObjectByName(Named(u"sparks03a", kActorHouse), u"FireObject1"));
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 180);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    EXPECT_EQ(m->GetCounter("Person injuries"), 1);
    MissionRating rating;
    m->RateMission(rating);
    EXPECT_LT(rating.mTotal, 1.0f);
}

TEST_F(Mission02MapTest, TheTurntableLadderDrivesToBuilding04AndSecuresItAtItsWindow)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission02*>(game->GetMission());
    RunIntro(game, m);
    EVehicle* ladder = VehicleOfFunction(EMission02::kTurntableLadder);
    auto* building = static_cast<EOpenHouse*>(Named(u"04_building", kActorOpenHouse));
    ASSERT_TRUE(ladder != nullptr && building != nullptr);
    const kit::Vector start = ladder->GetPosition();
    EXPECT_GT(ladder->GetDistance(building), 2000.0f);
    ASSERT_TRUE(Order(game, ladder, "Install", building)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_FALSE(m->mBuilding04Secured);
    FramesUntil(
        game, [m] { return m->mBuilding04Secured; }, 20 * 180);
    EXPECT_TRUE(m->mBuilding04Secured);
    // it drove there and set up with the house as its ladder's target
    EXPECT_GT(std::hypot(ladder->GetPosition().x - start.x, ladder->GetPosition().y - start.y), 1000.0f);
    EXPECT_LT(ladder->GetDistance(building), 1500.0f);
    EXPECT_EQ(ladder->mLadderTargetId, building->GetId());
}

} // namespace mission02maptest
