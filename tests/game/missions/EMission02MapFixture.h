// Campaign mission 2's sample town and the fixture its map tests share.
#pragma once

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
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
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
#include <tuple>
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
// source house where the fire can spread into it, the town's scoring
// values, the house that burns from the load on (its heat, like every town
// house's, reaching beyond its walls) and the move order of the squad's
// persons and the town's vehicles. To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='Mission02Map*'

namespace mission02maptest
{

using missiontest::StepTime;

inline std::string TownText(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

constexpr const char* kTownMap = "Maps/Samples/mission02.k7m";
constexpr const char* kTownBlock = "Prototypes/Houses/Samples/townblock.k7p";
// The town's houses: the block whose fire heats beyond its walls.
constexpr const char* kTownHouseBlock = "Prototypes/Houses/Samples/townblock02.k7p";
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
// The hanging persons' houses at the station have a place for the jump
// cushion in front of them.
constexpr const char* kTownPadHouse = "Prototypes/OpenHouses/Samples/townhouse_floor.k7p";
// The source flag of a vehicle that carries jump pads, and the equipment
// kind of a jump pad.
constexpr uint32_t kTownCarriesJumpPads = 0x100000;
constexpr int32_t kTownJumpPad = 8;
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
    {kTownHouseBlock, "data/data/prototypes/houses/samples/townblock02.k7p"},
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
    {kTownPadHouse, "data/data/prototypes/openhouses/samples/townhouse_floor.k7p"},
    {"Prototypes/Objects/Equipment/jumppad01.k7p", "data/data/prototypes/objects/equipment/jumppad01.k7p"},
    {"Prototypes/Objects/Equipment/jumppad02.k7p", "data/data/prototypes/objects/equipment/jumppad02.k7p"},
    {"Models/Objects/Equipment/jumppad01.MODEL", "data/data/models/objects/equipment/jumppad01.MODEL"},
    {"Models/Objects/Equipment/jumppad02.MODEL", "data/data/models/objects/equipment/jumppad02.MODEL"},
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
// How far a town house's fire objects heat their surroundings: beyond the
// house's walls (it is 300 across), so that a unit that comes close to a
// burning house is hurt. The training's block heats only its own walls.
constexpr float kTownFireReach = 300.0f;
constexpr float kBlockFireReach = 150.0f;
// The house that burns from the map's load on.
constexpr const char16_t* kTownBurningHouse = u"sparks10b";
// How far from a house's middle a unit stands beside it: 100 from its wall.
constexpr float kBesideTheHouse = 250.0f;
// How far in front of its station building a jump-pad house stands.
constexpr float kPadHouseStandOff = 750.0f;
// The function type of the town's RW.
constexpr int32_t kTownRescueTruck = 7;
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
inline kit::Vector TownSpot(int32_t row, int32_t index)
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
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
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
        GetCommandBarHooks() = CommandBarHooks();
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
        // the block as the training's map uses it, and the town's own
        for (const auto& [file, title, reach] :
             {std::tuple{kTownBlock, u"Town block", kBlockFireReach},
              std::tuple{kTownHouseBlock, u"Town block 02", kTownFireReach}})
        {
            EPrototype block(EPrototype::kTypeHouse, BLWString(u""), BLWString(title), Mod(file));
            block.mModelName = BLWString(u"mod:Models/Houses/house.model");
            block.mCollision = true;
            for (int32_t i = 1; i <= 5; ++i)
            {
                auto fire = std::make_unique<EPrototypeFireChild>(
                    BLWString::Formatted(u"FireObject%d", i),
                    kit::Vector(0, 0, 40.0f * static_cast<float>(i)), 40.0f, reach, BLString("Wood"));
                fire->mId = i;
                block.AddFireChild(std::move(fire));
            }
            ASSERT_TRUE(block.Save());
        }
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
            if (kind.type != 0)
                vehicle.AddCommand(BLString("MoveTo"));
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
            place(kTownHouseBlock, name, TownSpot(0, index++));
        index = 0;
        for (const char16_t* name : kTownProps)
            place(kTownProp, name, TownSpot(1, index++));
        index = 0;
        for (const char16_t* name : kTownOpenHouses)
        {
            const bool building04 = BLWString(name).EqualsNoCase(BLWString(u"04_building"));
            const bool padHouse = BLWString(name).EqualsNoCase(BLWString(u"09_oh01_dlkandjumppad")) ||
                                  BLWString(name).EqualsNoCase(BLWString(u"09_oh02_dlkandjumppad"));
            EGenericObject* house = place(building04 ? kTownHouse
                                          : padHouse ? kTownPadHouse
                                                     : kTownShed,
                                          name, TownSpot(2, index++));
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
            // each is sent about the town by a click on the ground
            person->AssignCommand(BLString("MoveTo"), 1);
        }
        index = 0;
        for (const char* file : kTownVehicles)
        {
            EGenericObject* vehicle = place(file, u"unit", TownSpot(4, 2 * index++));
            // the turntable ladder sets up at a house's window, also to
            // save the person inside
            const auto* ladder = EActor::AsVehicle(vehicle);
            if (ladder != nullptr && ladder->GetFunctionType() == EMission02::kTurntableLadder)
            {
                for (const char* order : {"Install", "Save"})
                    vehicle->AssignCommand(BLString(order), 1);
            }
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
        HangThePersonsAtTheStation();
        LayThePersonOfBuilding04InIt();
        ReadyTheCushion();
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
        SetTheBurningHouseAlight();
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

    // Each jump-pad house stands in front of its station building, out of
    // the station's heat, its cushion's place on the open side; its hanging
    // person is inside it, where the way out over the cushion starts.
    void HangThePersonsAtTheStation()
    {
        const char16_t* const stations[] = {u"sparks09a_09_building01", u"09_building02"};
        const char16_t* const pads[] = {u"09_oh01_dlkandjumppad", u"09_oh02_dlkandjumppad"};
        const char16_t* const hanging[] = {u"09_hangingperson01", u"09_hangingperson02"};
        for (size_t n = 0; n < std::size(stations); ++n)
        {
            const EGenericObject* station = Named(stations[n], kActorHouse);
            EGenericObject* pad = Named(pads[n], kActorOpenHouse);
            EGenericObject* person = Named(hanging[n], kActorPerson);
            ASSERT_TRUE(station != nullptr && pad != nullptr && person != nullptr) << n;
            pad->SetPosition(station->GetPosition() + kit::Vector(0.0f, kPadHouseStandOff, 0.0f));
            person->SetPosition(pad->GetPosition() + kit::Vector(150.0f, 0.0f, 0.0f));
            static_cast<EPerson*>(person)->SetHouse(static_cast<EOpenHouse*>(pad));
        }
    }
    // Building 04's person lies inside it, for the ladder's crew to save.
    void LayThePersonOfBuilding04InIt()
    {
        auto* building = static_cast<EOpenHouse*>(Named(u"04_building", kActorOpenHouse));
        auto* person = static_cast<EPerson*>(Named(u"04_injured", kActorPerson));
        ASSERT_TRUE(building != nullptr && person != nullptr);
        person->SetPosition(building->GetPosition());
        person->SetHouse(building);
    }
    // The town's RW carries jump cushions, and the firefighter fetches one
    // and lays it out.
    void ReadyTheCushion()
    {
        EVehicle* rw = VehicleOfFunction(kTownRescueTruck);
        EGenericObject* firefighter = Named(u"firefighter", kActorPerson);
        ASSERT_TRUE(rw != nullptr && firefighter != nullptr);
        rw->SetFlags(kTownCarriesJumpPads);
        for (const char* order : {"GetJumppad", "UseJumppad"})
            firefighter->AssignCommand(BLString(order), 1);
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
    // The town is on fire when the squad arrives: the house of the last
    // sparks chain burns from the map's load on, one of its fire objects
    // alight, and the map keeps the fire's state.
    void SetTheBurningHouseAlight()
    {
        EGenericObject* house = Named(kTownBurningHouse, kActorHouse);
        ASSERT_NE(house, nullptr);
        GetEditorHooks().editorExists = [] { return true; };
        house->IgniteFireObjectById(1);
        GetEditorHooks().editorExists = nullptr;
        ASSERT_TRUE(house->IsBurning());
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
    // The unit alone selected and sent to the point as a click on the
    // ground sends it.
    bool MoveOrder(QOR::Game* game, EGenericObject* unit, const kit::Vector& to)
    {
        mClickedAt = to;
        mScene->ClearSelection(false);
        return mScene->AddToSelection(unit, false) &&
               game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("MoveTo")), nullptr, 0, false,
                                  true);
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
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::string> mHints;
    std::vector<int32_t> mResults;
    bool mOwnsCommands = false;
};

} // namespace mission02maptest
