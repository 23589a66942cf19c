// Campaign mission 3 on its committed sample disaster site: the generator of
// the map and its vehicle prototypes, and the mission loaded as the mission
// command loads it and run by the controller's frames to its win and its
// losses.

#include "../objects/KindTestFixture.h"
#include "MapRoutes.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/EquipmentFetchCommands.h"
#include "game/commands/MovementCommands.h"
#include "game/commands/ObjectHandlingCommands.h"
#include "game/commands/PlacementCommands.h"
#include "game/commands/RopeAndCraneCommands.h"
#include "game/commands/VehicleFunctionCommands.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPolygon.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission03.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EPrototypeFireChild.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mission03maptest
{

using missiontest::Text;

using missiontest::StepTime;

// ---- The sample disaster site ----
//
// data/data/maps/samples/mission03.k7m holds every name the mission looks
// for, written here by the program's own writers with the vehicle
// prototypes made beside it: the rescuers are civilians made squad members
// whose commands the map gives them, the vehicles carry the function types
// of the supply rows and the reserves wait hidden for their call, the
// right-hand side lies behind a bridge install point, the blocking car and a
// box stand in "ign_area_block", a guest in "hotelarea1", two rubble objects
// hold trapped persons and the two hazard triggers lie over the pipe and the
// sparks; and what play needs besides: the left side's road with the
// squad's entry point and land exit, and the site's scoring values. To
// regenerate them after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='Mission03Map*'

constexpr const char* kMapFile = "Maps/Samples/mission03.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/samples/mission03.k7m";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kParamedicFile = "Prototypes/Persons/Samples/paramedic.k7p";
constexpr const char* kObjectFile = "Prototypes/Objects/Samples/townprop.k7p";
// what the crane lifts has a body to hook
constexpr const char* kCrateFile = "Prototypes/Objects/Samples/crate.k7p";
constexpr const char* kSiteHouseFile = "Prototypes/Houses/Samples/house.k7p";
constexpr const char* kOpenHouseFile = "Prototypes/OpenHouses/Samples/shed_floor.k7p";
// the cabin has a place for the jump cushion in front of it
constexpr const char* kCabinFile = "Prototypes/OpenHouses/Samples/townhouse_floor.k7p";
constexpr const char* kCivilCarFile = "Prototypes/Vehicles/Civil/civilcar.k7p";
constexpr const char* kCraneFile = "Prototypes/Vehicles/Tec/fgrr.k7p";
constexpr const char* kBoatTruckFile = "Prototypes/Vehicles/Tec/fgrb.k7p";

struct SiteVehicle
{
    const char* file;
    const char16_t* title;
    int32_t type;
    // each kind drawn as what it is
    const char16_t* model;
    // an equipment truck takes the model and the parts of the committed
    // truck of its kind; none for the others
    const char* partsOf = nullptr;
};
const SiteVehicle kSiteVehicles[] = {
    {"Prototypes/Vehicles/Disaster/tlf.k7p", u"Fire TLF", EMission03::kTypeTankEngine,
     u"mod:Models/Vehicles/Fire/tlf.model"},
    // the bridge-laying truck with its boat and supports
    {"Prototypes/Vehicles/Disaster/blf.k7p", u"TEC BLF", EMission03::kTypeBoat, nullptr, kBoatTruckFile},
    // the recovery crane
    {"Prototypes/Vehicles/Disaster/bkf.k7p", u"TEC BKF", EMission03::kTypeCrane, nullptr, kCraneFile},
    {"Prototypes/Vehicles/Disaster/gkw.k7p", u"TEC GKW", EMission03::kTypeEngineerTruck,
     u"mod:Models/Vehicles/TEC/gkw.model"},
    {"Prototypes/Vehicles/Disaster/rw.k7p", u"Fire RW", EMission03::kTypeRescueTruck,
     u"mod:Models/Vehicles/Fire/rw.model"},
    {"Prototypes/Vehicles/Disaster/nef.k7p", u"Ambulance NEF", EMission03::kTypeEmergencyDoctor,
     u"mod:Models/Vehicles/Ambulance/nef.model"},
    {"Prototypes/Vehicles/Disaster/rhf.k7p", u"Ambulance RHF", EMission03::kTypeDogVan,
     u"mod:Models/Vehicles/Ambulance/rhf.model"},
    {"Prototypes/Vehicles/Disaster/rtw.k7p", u"Ambulance RTW", EMission03::kTypeAmbulance,
     u"mod:Models/Vehicles/Ambulance/rtw.model"},
};

// The burning hotel: an open house with a fire in it.
constexpr const char* kBurningHotelFile = "Prototypes/OpenHouses/Samples/hotelburning_floor.k7p";

// The vehicle prototypes the generator writes, with their committed copies.
const SampleFile kSitePrototypes[] = {
    {kSiteVehicles[0].file, "data/data/prototypes/vehicles/disaster/tlf.k7p"},
    {kSiteVehicles[1].file, "data/data/prototypes/vehicles/disaster/blf.k7p"},
    {kSiteVehicles[2].file, "data/data/prototypes/vehicles/disaster/bkf.k7p"},
    {kSiteVehicles[3].file, "data/data/prototypes/vehicles/disaster/gkw.k7p"},
    {kSiteVehicles[4].file, "data/data/prototypes/vehicles/disaster/rw.k7p"},
    {kSiteVehicles[5].file, "data/data/prototypes/vehicles/disaster/nef.k7p"},
    {kSiteVehicles[6].file, "data/data/prototypes/vehicles/disaster/rhf.k7p"},
    {kSiteVehicles[7].file, "data/data/prototypes/vehicles/disaster/rtw.k7p"},
    {kBurningHotelFile, "data/data/prototypes/openhouses/samples/hotelburning_floor.k7p"},
};

// What the map's prototypes need that is committed already.
const SampleFile kMapSamples[] = {
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {kParamedicFile, "data/data/prototypes/persons/samples/paramedic.k7p"},
    {kObjectFile, "data/data/prototypes/objects/samples/townprop.k7p"},
    {kCrateFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {kSiteHouseFile, "data/data/prototypes/houses/samples/house.k7p"},
    {kOpenHouseFile, "data/data/prototypes/openhouses/samples/shed_floor.k7p"},
    {kCabinFile, "data/data/prototypes/openhouses/samples/townhouse_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_wall.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_wall.k7p"},
    {"Prototypes/OpenHouses/Samples/townhouse_door.k7p",
     "data/data/prototypes/openhouses/samples/townhouse_door.k7p"},
    {"Models/OpenHouses/door.model", "data/data/models/openhouses/door.model"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Prototypes/Objects/Equipment/jumppad01.k7p", "data/data/prototypes/objects/equipment/jumppad01.k7p"},
    {"Prototypes/Objects/Equipment/jumppad02.k7p", "data/data/prototypes/objects/equipment/jumppad02.k7p"},
    {"Models/Objects/Equipment/jumppad01.MODEL", "data/data/models/objects/equipment/jumppad01.MODEL"},
    {"Models/Objects/Equipment/jumppad02.MODEL", "data/data/models/objects/equipment/jumppad02.MODEL"},
    {"Prototypes/OpenHouses/Samples/shed_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/shed_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_wall.k7p", "data/data/prototypes/openhouses/samples/shed_wall.k7p"},
    {kCivilCarFile, "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Persons/paramedic.model", "data/data/models/persons/paramedic.model"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/Fire/tlf.model", "data/data/models/vehicles/fire/tlf.model"},
    {"Models/Vehicles/TEC/gkw.model", "data/data/models/vehicles/tec/gkw.model"},
    {"Models/Vehicles/Fire/rw.model", "data/data/models/vehicles/fire/rw.model"},
    {"Models/Vehicles/Ambulance/nef.model", "data/data/models/vehicles/ambulance/nef.model"},
    {"Models/Vehicles/Ambulance/rhf.model", "data/data/models/vehicles/ambulance/rhf.model"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kCraneFile, "data/data/prototypes/vehicles/tec/fgrr.k7p"},
    {"Prototypes/Objects/Crane/crane_base.k7p", "data/data/prototypes/objects/crane/crane_base.k7p"},
    {"Prototypes/Objects/Crane/crane_arm.k7p", "data/data/prototypes/objects/crane/crane_arm.k7p"},
    {"Prototypes/Objects/Crane/crane_arm2.k7p", "data/data/prototypes/objects/crane/crane_arm2.k7p"},
    {"Prototypes/Objects/Crane/crane_arm3.k7p", "data/data/prototypes/objects/crane/crane_arm3.k7p"},
    {"Prototypes/Objects/Crane/crane_arm4.k7p", "data/data/prototypes/objects/crane/crane_arm4.k7p"},
    {"Prototypes/Objects/Crane/crane_hook.k7p", "data/data/prototypes/objects/crane/crane_hook.k7p"},
    {"Models/Vehicles/Crane/truck.model", "data/data/models/vehicles/crane/truck.model"},
    {"Models/Vehicles/Crane/base.model", "data/data/models/vehicles/crane/base.model"},
    {"Models/Vehicles/Crane/arm.model", "data/data/models/vehicles/crane/arm.model"},
    {"Models/Vehicles/Crane/arm2.model", "data/data/models/vehicles/crane/arm2.model"},
    {"Models/Vehicles/Crane/arm3.model", "data/data/models/vehicles/crane/arm3.model"},
    {"Models/Vehicles/Crane/arm4.model", "data/data/models/vehicles/crane/arm4.model"},
    {"Models/Vehicles/Crane/hook.model", "data/data/models/vehicles/crane/hook.model"},
    {kBoatTruckFile, "data/data/prototypes/vehicles/tec/fgrb.k7p"},
    {"Prototypes/Objects/Boat/boat_boat.k7p", "data/data/prototypes/objects/boat/boat_boat.k7p"},
    {"Prototypes/Objects/Boat/boat_support1.k7p", "data/data/prototypes/objects/boat/boat_support1.k7p"},
    {"Prototypes/Objects/Boat/boat_support2.k7p", "data/data/prototypes/objects/boat/boat_support2.k7p"},
    {"Prototypes/Vehicles/Tec/fgrb_ponton_super.k7p",
     "data/data/prototypes/vehicles/tec/fgrb_ponton_super.k7p"},
    {"Models/Vehicles/TEC/fgrb.model", "data/data/models/vehicles/tec/fgrb.model"},
    {"Models/Vehicles/Boat/boat.model", "data/data/models/vehicles/boat/boat.model"},
    {"Models/Vehicles/Boat/support.model", "data/data/models/vehicles/boat/support.model"},
    {"Models/Vehicles/Boat/pontoon.model", "data/data/models/vehicles/boat/pontoon.model"},
};

// The rescuers: a command each, the paramedic by its prototype.
struct MapUnit
{
    const char16_t* name;
    const char* command;
    float x;
    float y;
};
const MapUnit kMapUnits[] = {
    {u"doctor", "Heal", 1000.0f, 2000.0f},      {u"paramedic", nullptr, 1400.0f, 2000.0f},
    {u"handler", "CallDog", 1800.0f, 2000.0f},  {u"firefighter", "Extinguish", 2200.0f, 2000.0f},
    {u"engineer1", "Repair", 9600.0f, 7580.0f}, {u"engineer2", "Repair", 3000.0f, 7580.0f},
};
// The player's orders the mission listens to: any target is taken and the
// order itself does nothing here (the actions behind them are not what the
// runs look at).
class SiteOrder : public ECommand
{
public:
    explicit SiteOrder(const char* name) : ECommand(name) {}
    bool CheckTarget(EGenericObject*, EActor*, int32_t) override { return true; }
    void Execute(EGenericObject*, EActor*, int32_t) override {}
};
const char* const kOrders[] = {"Heal", "CallDog", "Extinguish", "Repair", "SendDog"};
// The source flag of a vehicle that carries jump pads.
constexpr uint32_t kCarriesJumpPads = 0x100000;
// The equipment kind of a jump pad.
constexpr int32_t kJumpPad = 8;

const char* const kMapCameraLocations[] = {"cutscene0", "cutscene1", "gondelcamera", "hotelcamera"};

// The left side's road runs west to east in front of the vehicles' row up
// to the river, out of the playing area's west edge to the squad's entry
// point and the land exit beside it.
const kit::Vector kSiteRoad[] = {kit::Vector(100, 5700, 0), kit::Vector(7000, 5700, 0)};
constexpr float kSiteBoundsWest = 600.0f;
const kit::Vector kSiteEntry(350, 5700, 0);
const kit::Vector kSiteExit(150, 5700, 0);
const char* const kSiteSquadVehicles[] = {"bkf", "blf", "tlf"};
constexpr float kSiteSecondsApart = 4.0f;
// The river's crossing to the right side.
const kit::Vector kSiteBridge(7500, 5000, 0);
// The site's scoring values, by index (minimum, maximum and weight in
// percent of injuries, deaths, burnt houses, burnt vehicles, burnt objects
// and minutes played, then the bronze, silver and gold limits). Nobody hurt
// or dead and nothing burnt is worth 70000, and the time makes the rest,
// full within 8 minutes and nothing after 25: the cabin person saved well
// before the countdown and the site cleared quickly is gold.
const std::pair<int32_t, int32_t> kSiteScoring[] = {
    {0, 0},  {1, 4},  {2, 25},  {3, 0},   {4, 2},      {5, 35},     {9, 0},      {10, 2},
    {11, 5}, {15, 8}, {16, 25}, {17, 30}, {21, 50000}, {22, 70000}, {23, 85000},
};

class Mission03MapTest : public KindTest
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
              "game/data/Prototypes/Objects/Samples", "game/data/Prototypes/Vehicles/Disaster",
              "game/data/Prototypes/Vehicles/Civil", "game/data/Prototypes/Vehicles/Samples",
              "game/data/Prototypes/Houses/Samples", "game/data/Prototypes/OpenHouses/Samples",
              "game/data/Prototypes/Vehicles/Tec", "game/data/Prototypes/Objects/Crane",
              "game/data/Prototypes/Objects/Boat"})
            std::filesystem::create_directories(Path(folder));
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        // the player's moves are the real ones
        if (ECommandManager::GetInstance()->Find(BLString("MoveTo")) == nullptr)
            new ECommandMoveTo(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("Use")) == nullptr)
            new ECommandUse(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("GetJumppad")) == nullptr)
            new ECommandGetJumppad(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("UseJumppad")) == nullptr)
            new ECommandUseJumppad(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("Install")) == nullptr)
            new ECommandInstall(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("LiftWithCrane")) == nullptr)
            new ECommandLiftWithCrane(); // the manager owns it
        if (ECommandManager::GetInstance()->Find(BLString("DropWithCrane")) == nullptr)
            new ECommandDropWithCrane(); // the manager owns it
        GetCommandBarHooks().clickedPosition = [this] { return mClickedAt; };
        for (const char* order : kOrders)
        {
            if (ECommandManager::GetInstance()->Find(order) == nullptr)
                new SiteOrder(order); // the manager owns it
        }
        ERouteFinder::Create();
        MissionFactory::Register(EMission03::kMissionNumber, [] { return new EMission03(); });
        SetCoreTimeSource(&mTime);
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        MissionHooks& hooks = GetMissionHooks();
        hooks.showAchievement = [this](int32_t number) { mAchievements.push_back(number); };
        GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EMission::SetHintDisplay(nullptr);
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
        // the opening's camera path moved the main view's camera
        kit::Camera& camera = kit::GetMainRenderContext().GetCamera();
        camera.SetPosition(mCameraPosition);
        camera.SetRotationMatrix(mCameraRotation);
    }

    // The vehicle prototypes, written by the prototype writer.
    void WritePrototypes()
    {
        const BLWString none(u"");
        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 500.0f;
        body.mSize[1] = 240.0f;
        body.mSize[2] = 160.0f;
        body.mPosition[2] = 80.0f;
        // the equipment trucks' parts as the committed trucks have them
        ScanCommittedSamples(kMapSamples);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        for (const SiteVehicle& kind : kSiteVehicles)
        {
            EVehiclePrototype vehicle(none, BLWString(kind.title), Mod(kind.file));
            const EPrototype* truck = kind.partsOf != nullptr
                                          ? EPrototypeManager::GetInstance()->GetPrototype(Mod(kind.partsOf))
                                          : nullptr;
            ASSERT_EQ(truck != nullptr, kind.partsOf != nullptr) << kind.file;
            vehicle.mModelName = truck != nullptr ? truck->mModelName : BLWString(kind.model);
            if (truck != nullptr)
            {
                for (const std::unique_ptr<EPrototypeChild>& part : truck->GetChildren())
                {
                    EPrototypeChild* child = vehicle.AddChild(part->GetPrototype());
                    child->mId = part->mId;
                    child->mName = part->mName;
                    child->SetPosition(part->mPosition);
                    child->SetRotation(part->mRotation);
                }
            }
            vehicle.mMaterial = BLString("Metal");
            vehicle.mTaskType = kind.type;
            vehicle.mPassengerCount = 2;
            vehicle.mTransportCount = 2;
            vehicle.mPhysics.AddRigidBody().mGeoms.push_back(body);
            ASSERT_TRUE(vehicle.Save());
        }
        WriteTheBurningHotel();
    }

    // The hotel on the right side burns until it collapses: its open house
    // holds a wooden fire, which burns down once it is alight.
    void WriteTheBurningHotel()
    {
        EOpenHousePrototype hotel(BLWString(u""), BLWString(u"Burning hotel"), Mod(kBurningHotelFile));
        hotel.mModelName = BLWString(u"mod:Models/OpenHouses/shed.model");
        hotel.AddCommand(BLString("Extinguish"));
        auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Hall"), kit::Vector(0, 0, 50), 40.0f,
                                                          150.0f, BLString("Wood"));
        fire->mId = 1;
        fire->mInHouse = true;
        hotel.AddFireChild(std::move(fire));
        ASSERT_TRUE(hotel.Save());
    }

    void MakeMap()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kPersonFile));
        EPrototype* paramedic = prototypes->GetPrototype(Mod(kParamedicFile));
        EPrototype* object = prototypes->GetPrototype(Mod(kObjectFile));
        EPrototype* crate = prototypes->GetPrototype(Mod(kCrateFile));
        EPrototype* house = prototypes->GetPrototype(Mod(kSiteHouseFile));
        EPrototype* openHouse = prototypes->GetPrototype(Mod(kOpenHouseFile));
        EPrototype* cabin = prototypes->GetPrototype(Mod(kCabinFile));
        EPrototype* civilCar = prototypes->GetPrototype(Mod(kCivilCarFile));
        ASSERT_TRUE(person != nullptr && paramedic != nullptr && object != nullptr && crate != nullptr &&
                    house != nullptr && openHouse != nullptr && cabin != nullptr && civilCar != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        int32_t id = 100;
        const auto place = [&](EPrototype* prototype, const char16_t* name, float x,
                               float y) -> EGenericObject*
        {
            EGenericObject* made = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            EXPECT_NE(made, nullptr) << Text(BLWString(name));
            if (made == nullptr)
                return nullptr;
            made->SetName(BLWString(name));
            made->SetPosition(kit::Vector(x, y, 0.0f));
            // an object's fire objects take the identifiers after it
            id += 10;
            return made;
        };
        for (const MapUnit& unit : kMapUnits)
        {
            auto* placed = static_cast<EPerson*>(
                place(unit.command != nullptr ? person : paramedic, unit.name, unit.x, unit.y));
            ASSERT_NE(placed, nullptr);
            int32_t squad = kPersonRoleSquad;
            placed->SetRole(squad);
            if (unit.command != nullptr)
                placed->AssignCommand(BLString(unit.command), 1);
        }
        // the cabin person, a person of the right side, a guest of the hotel
        ASSERT_NE(place(person, u"g1", 1000.0f, 4000.0f), nullptr);
        ASSERT_NE(place(person, u"rechts_mann", 9000.0f, 4000.0f), nullptr);
        ASSERT_NE(place(person, u"guest", 9150.0f, 6150.0f), nullptr);

        // the units' vehicles, the right side's car and the hidden reserves
        const auto vehicle = [&](int32_t index, const char16_t* name, float x, float y) -> EVehicle*
        {
            EPrototype* prototype = prototypes->GetPrototype(Mod(kSiteVehicles[index].file));
            EXPECT_NE(prototype, nullptr);
            return prototype != nullptr ? static_cast<EVehicle*>(place(prototype, name, x, y)) : nullptr;
        };
        ASSERT_NE(vehicle(0, u"tlf", 1000.0f, 5000.0f), nullptr);
        ASSERT_NE(vehicle(1, u"blf", 1800.0f, 5000.0f), nullptr);
        ASSERT_NE(vehicle(2, u"bkf", 2600.0f, 5000.0f), nullptr);
        ASSERT_NE(place(civilCar, u"rechts_car", 9000.0f, 5000.0f), nullptr);
        float x = 1000.0f;
        for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 7})
        {
            EVehicle* reserve = vehicle(index, u"reserve", x, 13000.0f);
            ASSERT_NE(reserve, nullptr);
            reserve->mStayAtStart = 1;
            x += 800.0f;
        }

        // the named objects; each switch has an engineer beside it
        ASSERT_NE(place(crate, u"blockingcar01", 5100.0f, 2100.0f), nullptr);
        ASSERT_NE(place(object, u"box", 5300.0f, 2300.0f), nullptr);
        ASSERT_NE(place(object, u"gas_elektroswitch", 3000.0f, 7500.0f), nullptr);
        ASSERT_NE(place(object, u"gaspipe", 3600.0f, 9000.0f), nullptr);
        ASSERT_NE(place(object, u"rechts_elektroswitch", 9600.0f, 7500.0f), nullptr);
        ASSERT_NE(place(object, u"rechts_electrosparks", 9600.0f, 9000.0f), nullptr);
        x = 1000.0f;
        for (const char16_t* name : {u"cs1_dust", u"dust", u"debris", u"particle_wave1", u"particle_wave2",
                                     u"particle_wave3", u"particle_wave4", u"particle_wave5"})
        {
            ASSERT_NE(place(object, name, x, 11000.0f), nullptr);
            x += 300.0f;
        }
        x = 10500.0f;
        for (const char16_t* name : {u"piece1", u"piece2", u"piece3"})
        {
            ASSERT_NE(place(object, name, x, 7000.0f), nullptr);
            x += 300.0f;
        }
        x = 6000.0f;
        for (const char16_t* name : {u"rubble1", u"rubble2"})
        {
            EGenericObject* rubble = place(crate, name, x, 4000.0f);
            ASSERT_NE(rubble, nullptr);
            rubble->mLinkName = BLWString(u"trapped");
            rubble->mHasLink = true;
            rubble->SetFlags(EMission03::kFlagTrapped);
            x -= 1000.0f;
        }

        // the cabin, the hotel in its two forms, the ruin and a shop of the
        // right side
        ASSERT_NE(place(cabin, u"gondelhouse", 1000.0f, 3000.0f), nullptr);
        ASSERT_NE(place(openHouse, u"rechts_hotel", 10000.0f, 6500.0f), nullptr);
        EPrototype* burningHotel = prototypes->GetPrototype(Mod(kBurningHotelFile));
        ASSERT_NE(burningHotel, nullptr);
        // the hotel is alight when the squad arrives: the map's maker set
        // its fire burning, and the map keeps the fire's state
        EGenericObject* hotelOnFire = place(burningHotel, u"rechts_hotel_burning", 10000.0f, 6500.0f);
        ASSERT_NE(hotelOnFire, nullptr);
        GetEditorHooks().editorExists = [] { return true; };
        hotelOnFire->IgniteFireObjectById(1);
        GetEditorHooks().editorExists = nullptr;
        ASSERT_TRUE(hotelOnFire->IsBurning());
        ASSERT_NE(place(house, u"crash_ruin", 10000.0f, 6500.0f), nullptr);
        ASSERT_NE(place(house, u"rechts_shop", 11500.0f, 4000.0f), nullptr);

        const auto square = [](EPolygon& outline, float x0, float y0, float side)
        {
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {side, 0.0f}, {side, side}, {0.0f, side}})
                outline.AddPoint(x0 + dx, y0 + dy, 0.0f, false);
        };
        const auto area = [&](const char16_t* name, float x0, float y0)
        {
            auto* made = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(made, nullptr);
            made->SetName(BLWString(name));
            EPolygon outline;
            square(outline, x0, y0, 600.0f);
            made->SetOutline(outline);
        };
        area(u"ign_area_block", 4900.0f, 1900.0f);
        area(u"hotelarea1", 8900.0f, 5900.0f);
        const auto trigger = [&](const char16_t* name, float x0, float y0)
        {
            auto* made = static_cast<ETrigger*>(mScene->CreateTrigger());
            ASSERT_NE(made, nullptr);
            made->SetName(BLWString(name));
            EPolygon outline;
            square(outline, x0, y0, 600.0f);
            made->SetOutline(outline);
            made->RebuildVolume();
            made->mFireMode = ETrigger::kFireAlways;
            made->mDetectFlags = ETrigger::kDetectVehicles | ETrigger::kDetectPersons;
        };
        trigger(u"gasdamagearea", 3300.0f, 8700.0f);
        trigger(u"electrodamagearea", 9300.0f, 8700.0f);
        // the river's crossing to the right side
        auto* bridge = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        ASSERT_NE(bridge, nullptr);
        bridge->SetName(BLWString(u"bridge"));
        bridge->Move(kSiteBridge);

        float at = 1000.0f;
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const char* name : kMapCameraLocations)
        {
            mScene->AddCameraLocation(BLString(name), kit::Vector(at, 1000.0f, 2500.0f), look);
            at += 1000.0f;
        }
        AddSiteRoadAndScoring();
        MakeTheSwitchesUsable();
        ReadyTheCrane();
        ReadyTheCushion();
        PutTheCabinPersonInTheCabin();
        ReadyTheBridge();
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // What play needs of the site besides its names: the road of the left
    // side in front of the vehicles' row, the squad's three vehicles driving
    // in along it from the entry point west of the playing area and leaving
    // by the land exit there, and the site's scoring values.
    void AddSiteRoadAndScoring()
    {
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const kit::Vector& corner :
             {kit::Vector(kSiteBoundsWest, 0, 0), kit::Vector(16000, 0, 0), kit::Vector(16000, 16000, 0),
              kit::Vector(kSiteBoundsWest, 16000, 0)})
            bounds.AddPoint(corner, false);
        EStreet* road = maproutes::AddRoad(*mScene, {kSiteRoad[0], kSiteRoad[1]});
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"site_road"));
        EStartEntryPoint* entry =
            maproutes::AddStartEntry(*mScene, u"squad_entry", kSiteEntry, kit::Vector(1, 0, 0));
        ASSERT_NE(entry, nullptr);
        std::vector<EVehicle*> squad;
        for (const char* name : kSiteSquadVehicles)
        {
            squad.push_back(mScene->FindVehicleByName(name));
            ASSERT_NE(squad.back(), nullptr) << name;
        }
        maproutes::DriveInFrom(*entry, {squad[0], squad[1], squad[2]}, kSiteSecondsApart);
        maproutes::AddLandExit(*mScene, kSiteExit, kit::Vector(-1, 0, 0));
        for (const auto& [index, value] : kSiteScoring)
            mScene->SetScoringValue(index, value);
    }

    // The gas and power switches are objects a person can use: the
    // engineers are sent to them with the use order.
    void MakeTheSwitchesUsable()
    {
        for (const char* name : {"gas_elektroswitch", "rechts_elektroswitch"})
        {
            EGenericObject* object = mScene->FindObjectByName(name);
            ASSERT_NE(object, nullptr) << name;
            object->SetFlags(kObjectFlagUsable);
        }
    }

    // The recovery crane lifts the blocking car off the road and the rubble
    // off the trapped persons: the car is recoverable as the rubble is, and
    // the crane truck takes the lift and drop orders.
    void ReadyTheCrane()
    {
        EGenericObject* car = mScene->FindObjectByName("blockingcar01");
        ASSERT_NE(car, nullptr);
        car->SetFlags(kObjectFlagRecoverable);
        EVehicle* crane = mScene->FindVehicleByName("bkf");
        ASSERT_NE(crane, nullptr);
        for (const char* order : {"LiftWithCrane", "DropWithCrane"})
            crane->AssignCommand(BLString(order), 1);
    }

    // The jump cushion: the tank engine carries one, and the firefighter
    // fetches it and lays it out in front of the cabin.
    void ReadyTheCushion()
    {
        EVehicle* engine = mScene->FindVehicleByName("tlf");
        ASSERT_NE(engine, nullptr);
        engine->SetFlags(kCarriesJumpPads);
        EPerson* firefighter = NamedPerson(u"firefighter");
        ASSERT_NE(firefighter, nullptr);
        for (const char* order : {"GetJumppad", "UseJumppad"})
            firefighter->AssignCommand(BLString(order), 1);
    }

    // The river's crossing is a gap of three pontoons, and the
    // bridge-laying truck takes the install order.
    void ReadyTheBridge()
    {
        EBridgeInstallPoint* bridge = TheBridgePoint();
        ASSERT_NE(bridge, nullptr);
        bridge->SetArea(kit::Vector(303.0f, 200.0f, 50.0f), kSiteBridge, kit::Matrix3());
        EVehicle* truck = mScene->FindVehicleByName("blf");
        ASSERT_NE(truck, nullptr);
        truck->AssignCommand(BLString("Install"), 1);
    }

    // The cabin person stands inside the cabin, between its walls, where
    // the way out to the cushion starts.
    void PutTheCabinPersonInTheCabin()
    {
        EPerson* person = NamedPerson(u"g1");
        EGenericObject* cabin = Named(u"gondelhouse", kActorOpenHouse);
        ASSERT_TRUE(person != nullptr && cabin != nullptr);
        person->SetPosition(cabin->GetPosition() + kit::Vector(150.0f, 0.0f, 0.0f));
    }

    // The committed map loaded as the mission command loads it, and the
    // mission started; parameters of the test's own when given.
    QOR::Game* LoadAndStart(const std::string& parameters = "")
    {
        ScanCommittedSamples(kMapSamples);
        CopyCommittedSamples(kSitePrototypes);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        CopyCommittedSample(kMapFile, kRepoMapFile);
        if (parameters.empty())
            CopyCommittedSample("specs/missions/mission03.xml", "data/data/specs/missions/mission03.xml");
        else
            WriteData("specs/missions/mission03.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + parameters +
                          "</missioninfo>\n");
        return missiontest::LoadAndStartMission(EMission03::kMissionNumber, Mod(kMapFile));
    }
    void Frame(QOR::Game* game) { missiontest::StepFrame(mTime, game); }
    template <typename Fn>
    int32_t FramesUntil(QOR::Game* game, Fn done, int32_t limit)
    {
        return missiontest::FramesUntil(mTime, game, done, limit);
    }
    // The unit alone selected and sent to the point as a click on the
    // ground sends it.
    bool MoveOrder(QOR::Game* game, EGenericObject* unit, const kit::Vector& to)
    {
        mClickedAt = to;
        unit->AssignCommand(BLString("MoveTo"), 1);
        mScene->ClearSelection(false);
        return mScene->AddToSelection(unit, false) &&
               game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("MoveTo")), nullptr, 0, false,
                                  true);
    }
    // The crane alone selected and sent to lift the object: it drives to a
    // stand within reach, puts its supports out and hoists the load.
    void CraneLifts(QOR::Game* game, EVehicle* crane, EGenericObject* load)
    {
        ASSERT_NE(load, nullptr);
        mScene->ClearSelection(false);
        ASSERT_TRUE(mScene->AddToSelection(crane, false));
        ASSERT_TRUE(game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("LiftWithCrane")), load,
                                       0, false, true));
        const kit::Vector from = crane->GetPosition();
        FramesUntil(
            game, [crane] { return crane->GetActionList().GetCount() == 0; }, 20 * 240);
        EXPECT_EQ(crane->GetActionList().GetCount(), 0);
        ASSERT_FALSE(crane->GetContainedIds().empty()) << Text(load->GetName());
        EXPECT_GT((crane->GetPosition() - from).Length(), 0.0f);
    }
    // The load set down at a point beside the crane, as a click there sets
    // it down.
    void CraneDrops(QOR::Game* game, EVehicle* crane)
    {
        const kit::Vector side = crane->GetRotation() * kit::Vector(0.0f, -400.0f, 0.0f);
        mClickedAt = crane->GetPosition() + side;
        mScene->ClearSelection(false);
        ASSERT_TRUE(mScene->AddToSelection(crane, false));
        ASSERT_TRUE(game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("DropWithCrane")),
                                       nullptr, 0, false, true));
        FramesUntil(
            game, [crane] { return crane->GetActionList().GetCount() == 0; }, 20 * 120);
        EXPECT_TRUE(crane->GetContainedIds().empty());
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
    EBridgeInstallPoint* TheBridgePoint() const
    {
        const EScene::ActorMap* points = mScene->GetMapOfKind(kActorBridgeInstallPoint);
        return points != nullptr && points->First() != nullptr
                   ? static_cast<EBridgeInstallPoint*>(points->First()->mValue)
                   : nullptr;
    }
    EPerson* NamedPerson(const char16_t* name) const
    {
        return static_cast<EPerson*>(Named(name, kActorPerson));
    }
    // Through the opening: the objectives come after it.
    void RunOpening(QOR::Game* game, EMission03* mission)
    {
        FramesUntil(
            game,
            [mission] { return mission->mStarted && !mission->GetCutsceneController().IsCutsceneRunning(); },
            3000);
        ASSERT_TRUE(mission->mStarted);
        ASSERT_NE(mission->GetObjectives().Find(BLString("M03_OBJECTIVE_01")), nullptr);
    }

    StepTime mTime;
    std::vector<int32_t> mResults;
    std::vector<int32_t> mAchievements;
    std::vector<std::string> mHints;
    bool mOwnsCommands = false;
    kit::Vector mCameraPosition;
    kit::Matrix3 mCameraRotation;
    kit::Vector mClickedAt{0.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(Mission03MapTest, TheCommittedSamplesAreWhatTheWritersWrite)
{
    WritePrototypes();
    if (vxtest::RegeneratingSamples())
    {
        for (const SampleFile& file : kSitePrototypes)
            CommitSample(file.mod, file.repo);
    }
    CheckCommittedSamples(kSitePrototypes);
    ScanCommittedSamples(kMapSamples);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

TEST_F(Mission03MapTest, OnTheSampleSiteTheMissionFindsEveryName)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission03*>(game->GetMission());
    ASSERT_EQ(m->GetMissionNumber(), 3);
    for (int32_t bound : {m->mBlockingCarId, m->mGasSwitchId, m->mGasPipeId, m->mPowerSwitchId, m->mSparksId,
                          m->mCabinId, m->mCabinPersonId, m->mHotelId, m->mHotelBurningId, m->mRuinId})
        EXPECT_NE(mScene->GetActor(bound), nullptr) << bound;
    for (const std::vector<int32_t>* list : {&m->mStartDust, &m->mDust, &m->mDebris, &m->mPieces[0],
                                             &m->mPieces[1], &m->mPieces[2], &m->mWaves[0], &m->mWaves[4]})
        EXPECT_EQ(list->size(), 1u);
    // the right side: the power switch, the sparks, the person, the car,
    // the two hotels and the shop
    EXPECT_EQ(m->mBlockedRight.size(), 7u);
    ASSERT_EQ(m->mBlockedArea.size(), 1u);
    EXPECT_EQ(Text(mScene->GetActor(m->mBlockedArea[0])->GetName()), "box");
    EXPECT_EQ(m->mTrappedTotal, 2);
    EXPECT_EQ(m->mDoctors, 1);
    EXPECT_EQ(m->mParamedics, 1);
    EXPECT_EQ(m->mDogHandlers, 1);
    EXPECT_EQ(m->mFirefighters, 1);
    EXPECT_EQ(m->mEngineers, 2);
    // the tank engine and its reserve
    EXPECT_EQ(m->mTankEngines, 2);
    EPerson* cabinPerson = mScene->GetPerson(m->mCabinPersonId);
    EXPECT_EQ(cabinPerson->GetHoldCount(), 1);
    EXPECT_EQ(cabinPerson->mHouseId, m->mCabinId);
    // the committed parameter file
    EXPECT_FLOAT_EQ(m->mUseTimeEngineerDeactivateGas, 8.0f);
    EXPECT_FLOAT_EQ(m->mCountdownCabinPerson, 300.0f);
    EXPECT_EQ(m->mSupplyCountDoctor, 2);
    EXPECT_TRUE(m->mInStartCutscene);
}

TEST_F(Mission03MapTest, TheSquadDrivesInAlongTheRoadDuringTheOpening)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission03*>(game->GetMission());
    // the medal limits and the ratings' ranges the win is measured by
    for (const auto& [index, value] : kSiteScoring)
        EXPECT_EQ(mScene->GetScoringValue(index), value) << "scoring value " << index;
    std::vector<EVehicle*> squad;
    for (const char* name : kSiteSquadVehicles)
        squad.push_back(mScene->FindVehicleByName(name));
    const EScene::ActorMap* streets = mScene->GetMapOfKind(kActorStreet);
    ASSERT_TRUE(streets != nullptr && streets->First() != nullptr);
    auto* road = static_cast<EStreet*>(streets->First()->mValue);
    // they wait hidden at the entry point, then drive in one after the other
    // to where the map placed them, those placed further in along the road's
    // lanes (the tank engine stands just inside the edge)
    for (EVehicle* vehicle : squad)
    {
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->IsHidden());
    }
    const auto arrived = [&]
    {
        return std::all_of(squad.begin(), squad.end(),
                           [](EVehicle* vehicle)
                           { return !vehicle->IsHidden() && vehicle->GetActionList().GetCount() == 0; });
    };
    float offRoad = 0.0f;
    int32_t seenOnTheWay = 0;
    FramesUntil(
        game,
        [&]
        {
            for (EVehicle* vehicle : squad)
            {
                const kit::Vector& at = vehicle->GetPosition();
                if (vehicle->IsHidden() || at.x > vehicle->mHomePosition.x - 1000.0f)
                    continue;
                ++seenOnTheWay;
                offRoad = std::max(offRoad, maproutes::DistanceToRoad(*road, at));
            }
            return arrived() && m->mStarted;
        },
        20 * 180);
    ASSERT_TRUE(arrived());
    EXPECT_GT(seenOnTheWay, 20);
    EXPECT_LE(offRoad, maproutes::kRoadWidth + 1.0f);
    for (EVehicle* vehicle : squad)
    {
        const kit::Vector to = vehicle->GetPosition() - vehicle->mHomePosition;
        EXPECT_LT(std::hypot(to.x, to.y), 50.0f) << Text(vehicle->GetName());
    }
    EXPECT_TRUE(mResults.empty());
}

TEST_F(Mission03MapTest, TheWinRunFreesEverythingAndSavesTheCabinPerson)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission03*>(game->GetMission());
    // the hotel on the right side is alight from the map's load on
    EGenericObject* hotel = mScene->GetGenericObject(m->mHotelBurningId);
    ASSERT_NE(hotel, nullptr);
    EXPECT_TRUE(hotel->IsBurning());
    RunOpening(game, m);
    EXPECT_TRUE(hotel->IsBurning());
    EXPECT_EQ(m->GetCounter("Burning Houses"), 1);
    EXPECT_EQ(mResults, std::vector<int32_t>{});

    // the player's orders through the controller, each to the unit alone
    // selected: the dog sent and the blocking car's fire fought are what
    // the mission's hints listen to
    const auto order = [this, game](const char16_t* unit, const char* command, EGenericObject* target)
    {
        EPerson* person = NamedPerson(unit);
        ASSERT_NE(person, nullptr);
        person->AssignCommand(BLString(command), 1);
        mScene->ClearSelection(false);
        ASSERT_TRUE(mScene->AddToSelection(person, false));
        EXPECT_TRUE(
            game->IssueCommand(ECommandManager::GetInstance()->Find(command), target, 0, false, false))
            << command;
    };
    order(u"handler", "SendDog", Named(u"rubble1", kActorObject));
    EXPECT_TRUE(m->mHint02Done);
    EXPECT_TRUE(m->mHint03Done);
    order(u"firefighter", "Extinguish", mScene->GetGenericObject(m->mBlockingCarId));
    EXPECT_TRUE(m->mHint04Done);
    EXPECT_TRUE(m->mHint05Done);

    // the cushion: the firefighter fetches it from the tank engine, lays it
    // out in front of the cabin and it is blown up; the cabin person jumps
    // onto it
    EPerson* firefighter = NamedPerson(u"firefighter");
    order(u"firefighter", "GetJumppad", Named(u"tlf", kActorVehicle));
    EXPECT_TRUE(m->mHint12Done);
    FramesUntil(
        game,
        [firefighter]
        { return firefighter->GetEquipment() == kJumpPad && firefighter->GetActionList().GetCount() == 0; },
        20 * 90);
    ASSERT_EQ(firefighter->GetEquipment(), kJumpPad);
    order(u"firefighter", "UseJumppad", mScene->GetGenericObject(m->mCabinId));
    EXPECT_TRUE(m->mHint13Done);
    FramesUntil(
        game, [m] { return m->mCabinPersonSafe; }, 20 * 90);
    EXPECT_TRUE(m->mCabinPersonSafe);
    EPerson* cabinPerson = mScene->GetPerson(m->mCabinPersonId);
    FramesUntil(
        game, [this] { return !mAchievements.empty(); }, 20 * 90);
    // out of the cabin over the cushion, unhurt
    EXPECT_EQ(cabinPerson->mHouseId, -1);
    EXPECT_EQ(cabinPerson->mLifeState, kPersonHealthy);
    EXPECT_EQ(cabinPerson->GetHoldCount(), 0);
    EXPECT_EQ(mAchievements, std::vector<int32_t>{4});

    auto* crane = static_cast<EVehicle*>(Named(u"bkf", kActorVehicle));
    ASSERT_NE(crane, nullptr);
    // the first rubble off a trapped person while the car still blocks the
    // road: another load lifted leaves the blocked area as it is
    EGenericObject* box = Named(u"box", kActorObject);
    ASSERT_NE(box->GetFlags() & EMission03::kFlagIgnored, 0u);
    const int32_t blockingCar = m->mBlockingCarId;
    ASSERT_NO_FATAL_FAILURE(CraneLifts(game, crane, Named(u"rubble1", kActorObject)));
    EXPECT_EQ(m->mTrappedRemaining, 1);
    EXPECT_EQ(m->mBlockingCarId, blockingCar);
    EXPECT_EQ(m->mBlockedArea.size(), 1u);
    EXPECT_NE(box->GetFlags() & EMission03::kFlagIgnored, 0u);
    EXPECT_NE(mScene->FindVirtualObjectByName("ign_area_block"), nullptr);
    ASSERT_NO_FATAL_FAILURE(CraneDrops(game, crane));
    // the road: the crane drives up to the blocking car, lifts it off and
    // sets it down beside itself
    ASSERT_NO_FATAL_FAILURE(CraneLifts(game, crane, mScene->GetGenericObject(blockingCar)));
    EXPECT_EQ(m->mBlockingCarId, -1);
    EXPECT_EQ(box->GetFlags() & EMission03::kFlagIgnored, 0u);
    EXPECT_EQ(mScene->FindVirtualObjectByName("ign_area_block"), nullptr);
    ASSERT_NO_FATAL_FAILURE(CraneDrops(game, crane));
    // the bridge: the truck drives to the river and lays its pontoons
    auto* blf = static_cast<EVehicle*>(Named(u"blf", kActorVehicle));
    auto* boat = dynamic_cast<EVFBoat*>(blf->GetEquipment());
    ASSERT_NE(boat, nullptr);
    EBridgeInstallPoint* bridge = TheBridgePoint();
    ASSERT_NE(bridge, nullptr);
    mScene->ClearSelection(false);
    ASSERT_TRUE(mScene->AddToSelection(blf, false));
    // a click on the crossing's near end
    mClickedAt = bridge->GetEndA();
    ASSERT_TRUE(game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("Install")), nullptr, 0,
                                   false, true));
    EXPECT_FALSE(m->mBlockedRight.empty());
    FramesUntil(
        game, [m] { return m->mBlockedRight.empty(); }, 20 * 600);
    EXPECT_TRUE(bridge->IsInstalled());
    EXPECT_TRUE(boat->mInstalled);
    EXPECT_TRUE(m->mHint17Done);
    EXPECT_TRUE(m->mBlockedRight.empty());
    EGenericObject* powerSwitch = mScene->GetGenericObject(m->mPowerSwitchId);
    EXPECT_EQ(powerSwitch->GetFlags() & EMission03::kFlagIgnored, 0u);

    // the engineers beside the two switches are sent to them and use them
    // for the file's times
    EPerson* engineer = NamedPerson(u"engineer2");
    EGenericObject* gasSwitch = mScene->GetGenericObject(m->mGasSwitchId);
    ASSERT_NO_FATAL_FAILURE(order(u"engineer2", "Use", gasSwitch));
    EXPECT_TRUE(engineer->HasAction("EActionUse"));
    const int32_t gasFrames = FramesUntil(
        game, [m] { return m->mGasOff; }, 600);
    EXPECT_TRUE(m->mGasOff);
    EXPECT_GE(gasFrames, 8 * 20);
    EXPECT_EQ(mScene->FindTriggerByName("gasdamagearea"), nullptr);
    ASSERT_NO_FATAL_FAILURE(order(u"engineer1", "Use", powerSwitch));
    FramesUntil(
        game, [m] { return m->mPowerOff; }, 600);
    EXPECT_TRUE(m->mPowerOff);
    EXPECT_EQ(mScene->GetActor(m->mSparksId), nullptr);

    // the crane lifts the other rubble off the last trapped person, which
    // wins the site while it is hooked
    EXPECT_EQ(mResults, std::vector<int32_t>{});
    mScene->ClearSelection(false);
    ASSERT_TRUE(mScene->AddToSelection(crane, false));
    ASSERT_TRUE(game->IssueCommand(ECommandManager::GetInstance()->Find(BLString("LiftWithCrane")),
                                   Named(u"rubble2", kActorObject), 0, false, true));
    FramesUntil(
        game, [this] { return !mResults.empty(); }, 20 * 240);
    EXPECT_EQ(m->mTrappedRemaining, 0);
    EXPECT_EQ(mResults, std::vector<int32_t>{1});
    // the countdown finds the person safe: no cabin cutscene
    EXPECT_FALSE(m->mInCabinCutscene);
    // meanwhile the hotel, beyond the squad's reach until the bridge was
    // laid, has burned down and collapsed on its guest
    EXPECT_FALSE(hotel->IsBurning());
    EXPECT_TRUE(hotel->IsHidden());
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M03_23"), 1);
    EXPECT_EQ(m->GetCounter("Person deaths"), 1);
}

TEST_F(Mission03MapTest, TheHazardsHarmWhatEntersTheirAreasThroughTheFrames)
{
    QOR::Game* game = LoadAndStart();
    ASSERT_NE(game, nullptr);
    auto* m = static_cast<EMission03*>(game->GetMission());
    RunOpening(game, m);
    EPerson* firefighter = NamedPerson(u"firefighter");
    EPerson* engineer = NamedPerson(u"engineer2");
    auto* tlf = static_cast<EVehicle*>(Named(u"tlf", kActorVehicle));
    firefighter->SetPosition(kit::Vector(3450.0f, 8850.0f, 0.0f));
    engineer->SetPosition(kit::Vector(3750.0f, 8850.0f, 0.0f));
    tlf->SetPosition(kit::Vector(9550.0f, 8950.0f, 0.0f));
    FramesUntil(
        game,
        [firefighter, tlf] { return firefighter->mLifeState >= kPersonInjured && tlf->mDestroyed != 0; }, 40);
    EXPECT_EQ(firefighter->mLifeState, kPersonInjured);
    EXPECT_NE(tlf->mDestroyed, 0);
    // the engineer is sent to the gas switch, unharmed
    EXPECT_TRUE(engineer->HasTagAction("runaway"));
    EXPECT_EQ(engineer->mLifeState, kPersonHealthy);
    for (int32_t frame = 0; frame < 10; ++frame)
        Frame(game);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M03_06"), 1);
    EXPECT_EQ(std::count(mHints.begin(), mHints.end(), "HINT_M03_18"), 1);
    EXPECT_EQ(m->mFirefighters, 0);
    EXPECT_EQ(m->mTankEngines, 1);
}

TEST_F(Mission03MapTest, TheLossesThroughTheControllersFrames)
{
    struct Case
    {
        const char* what;
        std::string parameters;
        int32_t reason;
    };
    const Case cases[] = {
        {"the doctor injured", "", 1},
        // the rest of the file missing reads 0: the opening flies at once
        {"the guest lost in the collapse",
         "<FailedNumDeadPersons value=\"1\"/>\n<CutSceneMissionStartCamSpeed value=\"6\"/>\n"
         "<CutSceneHotelEndBlackTime value=\"1\"/>\n<HotelMaxDustRestart value=\"5\"/>\n",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mResults.clear();
        QOR::Game* game = LoadAndStart(c.parameters);
        ASSERT_NE(game, nullptr);
        auto* m = static_cast<EMission03*>(game->GetMission());
        RunOpening(game, m);
        if (c.reason == 1)
        {
            // the doctor is sent across the gas pipe: he walks into the leak
            // and the gas hurts him
            EPerson* doctor = NamedPerson(u"doctor");
            ASSERT_NE(doctor, nullptr);
            ASSERT_TRUE(MoveOrder(game, doctor, kit::Vector(3600.0f, 9000.0f, 0.0f)));
            EXPECT_TRUE(doctor->HasAction("EActionFindPath"));
            FramesUntil(
                game, [doctor] { return doctor->mLifeState >= kPersonInjured; }, 20 * 120);
            EXPECT_EQ(doctor->mLifeState, kPersonInjured);
            // hurt where he entered the leak's area, not at his start
            EXPECT_GT(doctor->GetPosition().y, 8500.0f);
            EXPECT_EQ(m->mDoctors, 0);
        }
        else
        {
            const int32_t guest = NamedPerson(u"guest")->GetId();
            // the hotel, alight since the squad arrived, burns through its
            // fuel and collapses
            EGenericObject* hotel = mScene->GetGenericObject(m->mHotelBurningId);
            ASSERT_NE(hotel, nullptr);
            EXPECT_TRUE(hotel->IsBurning());
            FramesUntil(
                game, [m] { return m->mInHotelCutscene; }, 20 * 900);
            EXPECT_TRUE(m->mInHotelCutscene);
            FramesUntil(
                game, [this, guest] { return mScene->GetActor(guest) == nullptr; }, 2000);
            EXPECT_EQ(mScene->GetActor(guest), nullptr);
            EXPECT_EQ(m->GetCounter("Person deaths"), 1);
            EXPECT_FALSE(m->GetTimers().Find(BLString("Timer_UpdateDust")) != nullptr);
        }
        FramesUntil(
            game, [this] { return !mResults.empty(); }, 400);
        EXPECT_EQ(mResults, std::vector<int32_t>{2});
        EXPECT_EQ(m->mFailReason, c.reason);
        game->SetMission(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

} // namespace mission03maptest
