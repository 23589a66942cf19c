// The campaign's transport-aid mission (5) on its committed sample map: the
// harbour with the three approach paths (road, water, air) and the entry
// points the brought-in squad arrives by. The generator below writes the
// map and the harbour's vehicle prototypes with the program's own writers;
// the tests check the committed copies against it and start the mission as
// the campaign does, which hands the map's approach paths to the HUD's map
// overlay.
//
// The harbour holds every name mission 5 looks for: the sinking ship with
// its three persons, its effect and the explosion objects, the colliding
// ship with its path and triggers, four sunken cars with their bubbles, the
// four high-rise parts with a person in each upper part, six drowning
// persons and a seventh, the whirlpool and the jump points, the camera path
// of the opening flight and the ship's camera place, the squad's units of
// every kind the mission counts, two divers, and the hidden reserves. The
// colliding ship and the first six drowning persons carry the names of the
// paths they follow from the map's start; the boats sail the basin's deep
// water, the divers go down in the water over the cars. The first car lies
// at the quay's edge within the crane's reach, the equipment truck carries
// the shears that cut the cars open, and the sinking ship rides low enough
// for the rope helicopter to take its crew off the deck.
//
// To regenerate the map after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TransportAidMap*'

#include "../objects/KindTestFixture.h"
#include "HarbourSamples.h"
#include "HarbourWater.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLRandom.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kMission = 5;
// where the campaign's entry looks for the map, and its committed copy
using harbour::kMapFile;
using harbour::kRepoMapFile;
constexpr const char* kRepoCampaign = "data/data/specs/campaign.xml";

// The object flag of a person a rope helicopter may evacuate.
constexpr uint32_t kHelicopterRescuable = 0x1000000;
// Where the ship's crew jumps into the water, north of the sinking ship.
constexpr float kJumpY = harbour::kBasinY + 1000.0f;
// how much farther than before the divers' water starts from the berths
constexpr float kBerthClearance = 300.0f;
// How high the sinking ship's deck stands above the water: low enough for
// the rope helicopter to take its crew up.
constexpr float kDeckAboveWater = 15.0f;
// The basin area's height: what stands on the deck lies above the water it
// counts as in (the area reaches 10 above its height).
constexpr float kBasinAreaHeight = 2.0f;
// The object flag of a vehicle the shears are fetched from.
constexpr uint32_t kShearsSource = 0x20000;

using Outline = std::vector<std::pair<float, float>>;
// The approach paths: road (0), water (1), air (2).
const std::array<Outline, 3> kApproaches = {
    Outline{{400.0f, 4000.0f}, {2400.0f, 4000.0f}, {4200.0f, 3200.0f}},
    Outline{{400.0f, 7600.0f}, {3000.0f, 7000.0f}},
    Outline{{0.0f, 0.0f}, {2000.0f, 2000.0f}, {4200.0f, 3400.0f}},
};

class TransportAidMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Missions"));
        std::filesystem::create_directories(Path("game/data/Specs"));
        for (const char* folder :
             {"game/data/Prototypes/Vehicles/Harbour", "game/data/Prototypes/Vehicles/Civil",
              "game/data/Prototypes/Vehicles/Samples", "game/data/Prototypes/Objects/Samples",
              "game/data/Prototypes/Persons/Samples", "game/data/Prototypes/Houses/Samples"})
            std::filesystem::create_directories(Path(folder));
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const harbour::Rescuer& rescuer : harbour::kRescuers)
        {
            if (ECommandManager::GetInstance()->Find(rescuer.command) == nullptr)
                new ECommand(rescuer.command); // the manager owns it
        }
        // the vehicles' orders
        for (const char* order :
             {"MoveTo", "FlyTo", "ShipDropWater", "PickUp", "ShipAnchor", "LiftWithRope", "EvacuatePerson",
              "LetDownOnRope", "PickLetDownOnRopePosition", "Lift", "EnterCar", "EmptyCar", "GoHome",
              "LiftWithCrane", "DropWithCrane", "GetShears", "UseShears"})
        {
            if (ECommandManager::GetInstance()->Find(order) == nullptr)
                new ECommand(order);
        }
        ERouteFinder::Create();
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        GetSessionHooks() = SessionHooks();
        MissionFactory::Clear();
        ECampaignProgress::Destroy();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    static void AddEntry(EScene& scene, int32_t mode, const kit::Vector& at, const kit::Vector& direction,
                         float length)
    {
        auto* entry = new EntryExitPoint();
        entry->mKind = EntryExitPoint::kEntry;
        entry->mMode = mode;
        entry->mVehicleType = 500;
        entry->mPosition = at;
        entry->mDirection = direction;
        entry->mLength = length;
        scene.AddEntryExitPoint(entry);
    }

    // The harbour's vehicle prototypes, by the prototype writers.
    void WritePrototypes()
    {
        const BLWString none(u"");
        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 500.0f;
        body.mSize[1] = 240.0f;
        body.mSize[2] = 160.0f;
        body.mPosition[2] = 80.0f;
        // the boat transporters' children are only named: their files are
        // the shipped fire boat and ramp pose
        EVehiclePrototype carried(none, BLWString(u"FMB"), Mod(harbour::kCarriedBoatFile));
        EPrototype ramp(EPrototype::kTypeObject, none, BLWString(u"ramp_pose"), Mod(harbour::kRampPoseFile));
        EPrototype liftArm(EPrototype::kTypeObject, none, BLWString(u"liftarm"), Mod(harbour::kLiftArmFile));
        for (const harbour::HarbourVehicle& kind : harbour::kVehicles)
        {
            EVehiclePrototype vehicle(none, BLWString(kind.title), Mod(kind.file));
            vehicle.mModelName = BLWString(kind.model);
            vehicle.mMaterial = BLString("Metal");
            vehicle.mTaskType = kind.kind;
            vehicle.mPassengerCount = 2;
            vehicle.mTransportCount = 2;
            vehicle.mPhysics.AddRigidBody().mGeoms.push_back(body);
            // the boats sail the water
            if (kind.kind == EMission05::kFireBoat || kind.kind == EMission05::kRescueBoat)
                vehicle.SetTerrainClass(kTerrainBoat);
            // the player sends them where they are needed
            vehicle.AddCommand(BLString(kind.kind == EMission05::kRopeHelicopter ? "FlyTo" : "MoveTo"));
            if (kind.kind == EMission05::kBoatReserve)
                LoadWithFireBoat(vehicle, carried, ramp);
            if (kind.kind == EMission05::kRopeHelicopter)
                FitTheRope(vehicle, liftArm);
            if (kind.kind == EMission05::kCrane)
                GiveTheCraneItsBoom(vehicle);
            // the rescue boat takes the drowning out of the water and puts
            // them ashore at a landing stage
            if (kind.kind == EMission05::kRescueBoat)
            {
                vehicle.AddCommand(BLString("PickUp"));
                vehicle.AddCommand(BLString("ShipAnchor"));
            }
            ASSERT_TRUE(vehicle.Save());
        }
    }

    // A boat transporter carries the fire boat (its first child) and shows
    // its ramp by the two poses after it; the player has it put the boat
    // into the water at a landing stage.
    static void LoadWithFireBoat(EVehiclePrototype& truck, EPrototype& boat, EPrototype& ramp)
    {
        const char16_t* const names[3] = {u"FMB", u"FMB1", u"FMB2"};
        const kit::Vector at[3] = {kit::Vector(-100.0f, 0.0f, 150.0f), kit::Vector(-420.0f, 0.0f, 80.0f),
                                   kit::Vector(-600.0f, 0.0f, 0.0f)};
        for (int32_t k = 0; k < 3; ++k)
        {
            EPrototypeChild* child = truck.AddChild(k == 0 ? static_cast<EPrototype*>(&boat) : &ramp);
            child->mId = k + 1;
            child->mName = BLWString(names[k]);
            child->SetPosition(at[k]);
        }
        truck.AddCommand(BLString("ShipDropWater"));
    }

    // The harbour's crane is the recovery crane's truck with its boom: it
    // lifts the cars the divers found out of the water and sets them down
    // on the quay.
    void GiveTheCraneItsBoom(EVehiclePrototype& crane)
    {
        ScanCommittedSamples(harbour::kMapSamples);
        const EPrototype* truck =
            EPrototypeManager::GetInstance()->GetPrototype(Mod(harbour::kCraneTruckFile));
        ASSERT_NE(truck, nullptr);
        crane.mModelName = truck->mModelName;
        for (const std::unique_ptr<EPrototypeChild>& part : truck->GetChildren())
        {
            EPrototypeChild* child = crane.AddChild(part->GetPrototype());
            child->mId = part->mId;
            child->mName = part->mName;
            child->SetPosition(part->mPosition);
            child->SetRotation(part->mRotation);
        }
        for (const char* order : {"LiftWithCrane", "DropWithCrane"})
            crane.AddCommand(BLString(order));
    }

    // The first sunken car lies in the water at the quay's edge in front of
    // the crane, within its boom's reach, with water for the divers over it;
    // the divers who stood there wait on either side. The cars
    // hold their drivers: once the crane has set a car down on the quay the
    // firefighter fetches the shears from the equipment truck and cuts it
    // open. A sunken car's lights are out.
    void ReadyTheCarRecovery()
    {
        EVehicle* crane = mScene->FindVehicleByName("crane");
        ASSERT_NE(crane, nullptr);
        for (int32_t n = 1; n <= 4; ++n)
        {
            const BLWString name = BLWString::Formatted(u"sunkencar%d", n);
            EVehicle* car = mScene->FindVehicleByName(name.ToNarrow().GetText());
            ASSERT_NE(car, nullptr) << n;
            car->SetLightsOff(true);
            car->mDriverName = BLWString::Formatted(u"sunkencarDriver%d", n);
            car->SetFlags(EVehicle::kPersonEnclosedFlag);
        }
        const kit::Vector at(crane->GetPosition().x, harbour::kCarsY, 0.0f);
        EObject* bubbles = mScene->FindObjectByName("sunkencarEffect1");
        EPerson* diver = mScene->FindPersonByName("diver1");
        EPerson* second = mScene->FindPersonByName("diver2");
        ASSERT_TRUE(bubbles != nullptr && diver != nullptr && second != nullptr);
        mScene->FindVehicleByName("sunkencar1")->SetPosition(at);
        bubbles->SetPosition(at + kit::Vector(0.0f, 60.0f, 0.0f));
        diver->SetPosition(kit::Vector(at.x - 320.0f, diver->GetPosition().y, 0.0f));
        second->SetPosition(kit::Vector(at.x + 600.0f, second->GetPosition().y, 0.0f));
        auto* water = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        ASSERT_NE(water, nullptr);
        water->SetName(BLWString(u"divingarea_quay"));
        EPolygon outline;
        outline.SetRecordUndo(false);
        for (const auto& [dx, dy] :
             {std::pair{-250.0f, -80.0f}, {250.0f, -80.0f}, {250.0f, 250.0f}, {-250.0f, 250.0f}})
            outline.AddPoint(at.x + dx, at.y + dy, 0.0f, false);
        water->SetOutline(outline);
        water->SetTerrainType(BLString("Water"));
        EVehicle* truck = mScene->FindVehicleByName("rw");
        ASSERT_NE(truck, nullptr);
        truck->SetFlags(kShearsSource);
        EPerson* firefighter = mScene->FindPersonByName("firefighter");
        ASSERT_NE(firefighter, nullptr);
        for (const char* order : {"GetShears", "UseShears"})
            firefighter->AssignCommand(BLString(order), 1);
    }

    // Those brought out of the water are hurt: a doctor treats them, the
    // paramedic pair carries them into the ambulance, which drives them off
    // through the squad's gate and comes back to the quay.
    template <typename Place>
    void AddMedicalCare(const Place& place, int32_t gateId)
    {
        using namespace harbour;
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* ambulance = prototypes->GetPrototype(Mod(kAmbulanceFile));
        ASSERT_NE(ambulance, nullptr);
        auto* rtw = static_cast<EVehicle*>(place(ambulance, u"rtw", kCareX, kQuayY - 900.0f));
        ASSERT_NE(rtw, nullptr);
        rtw->mStartObjectId = gateId;
        // the gate lies outside the playing area: what comes home there is
        // delivered
        EPolygon& bounds = mScene->GetMapBoundary();
        for (const auto& [bx, by] : {std::pair{kPlayingAreaWest, -8000.0f},
                                     {16000.0f, -8000.0f},
                                     {16000.0f, 16000.0f},
                                     {kPlayingAreaWest, 16000.0f}})
            bounds.AddPoint(kit::Vector(bx, by, 0.0f), false);
        const struct
        {
            const char* file;
            const char16_t* name;
            std::initializer_list<const char*> orders;
            float x;
        } crew[] = {{kDoctorFile, u"doctor", {"Heal"}, kCareX - 200.0f},
                    {kParamedicsFile, u"paramedics", {"Lift", "EnterCar"}, kCareX + 100.0f}};
        for (const auto& member : crew)
        {
            EPrototype* prototype = prototypes->GetPrototype(Mod(member.file));
            ASSERT_NE(prototype, nullptr) << member.file;
            auto* person = static_cast<EPerson*>(place(prototype, member.name, member.x, kQuayY - 600.0f));
            ASSERT_NE(person, nullptr);
            int32_t squad = kPersonRoleSquad;
            person->SetRole(squad);
            for (const char* order : member.orders)
                person->AssignCommand(BLString(order), 1);
        }
    }

    // The rope helicopter winches persons up from where no ladder reaches
    // (the high-rise houses, the ship's deck) and lets them down on the
    // ground: its second rope hangs from the lift arm at its door.
    static void FitTheRope(EVehiclePrototype& helicopter, EPrototype& liftArm)
    {
        EPrototypeChild* arm = helicopter.AddChild(&liftArm);
        arm->mId = 1;
        arm->mName = BLWString(u"liftarm");
        arm->SetPosition(kit::Vector(-10.0f, 80.0f, 35.0f));
        for (const char* order :
             {"LiftWithRope", "EvacuatePerson", "LetDownOnRope", "PickLetDownOnRopePosition"})
            helicopter.AddCommand(BLString(order));
    }

    // The landing stage the boat transporter puts its boat into the water
    // at: on the quay's edge, the boat going in north of it.
    void AddLandingStage()
    {
        auto* stage = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        ASSERT_NE(stage, nullptr);
        stage->SetPosition(kit::Vector(harbour::kStageX, harbour::kStageY, 0.0f));
        stage->SetDirection(kit::Vector(0.0f, 1.0f, 0.0f));
        stage->SetRadius(harbour::kStageRadius);
        stage->SetCatchmentRadius(harbour::kStageRadius);
        stage->mKind = EWaitingPoint::kTfmbLandingStage;
        stage->SetActive(true);
    }

    void MakeHarbour()
    {
        using namespace harbour;
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kPersonFile));
        EPrototype* object = prototypes->GetPrototype(Mod(kObjectFile));
        EPrototype* civilCar = prototypes->GetPrototype(Mod(kCivilCarFile));
        ASSERT_TRUE(person != nullptr && object != nullptr && civilCar != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        int32_t id = 100;
        const auto place = [&](EPrototype* prototype, const char16_t* name, float x,
                               float y) -> EGenericObject*
        {
            EGenericObject* made = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            EXPECT_NE(made, nullptr) << BLWString(name).ToNarrow().GetText();
            if (made == nullptr)
                return nullptr;
            made->SetName(BLWString(name));
            made->SetPosition(kit::Vector(x, y, 0.0f));
            id += 10;
            return made;
        };
        const auto vehicle = [&](int32_t kind, const char16_t* name, float x, float y) -> EVehicle*
        {
            for (const HarbourVehicle& entry : kVehicles)
            {
                if (entry.kind != kind)
                    continue;
                EPrototype* prototype = prototypes->GetPrototype(Mod(entry.file));
                EXPECT_NE(prototype, nullptr) << entry.file;
                return prototype != nullptr ? static_cast<EVehicle*>(place(prototype, name, x, y)) : nullptr;
            }
            return nullptr;
        };

        // the squad on the quay and its vehicles; the reserves wait hidden
        float x = 4600.0f;
        for (const Rescuer& rescuer : kRescuers)
        {
            auto* unit = static_cast<EPerson*>(place(person, rescuer.name, x, kQuayY - 300.0f));
            ASSERT_NE(unit, nullptr);
            int32_t squad = kPersonRoleSquad;
            unit->SetRole(squad);
            unit->AssignCommand(BLString(rescuer.command), 1);
            x += 150.0f;
        }
        ASSERT_NE(vehicle(EMission05::kCrane, u"crane", 4600.0f, kQuayY - 900.0f), nullptr);
        ASSERT_NE(vehicle(EMission05::kEquipmentCarrier, u"rw", 5300.0f, kQuayY - 900.0f), nullptr);
        ASSERT_NE(vehicle(EMission05::kRopeHelicopter, u"rescuehc", 6000.0f, kQuayY - 900.0f), nullptr);
        ASSERT_NE(vehicle(EMission05::kFireBoat, u"fireboat", 5000.0f, kBasinY - 900.0f), nullptr);
        ASSERT_NE(vehicle(EMission05::kRescueBoat, u"rescueboat", 5800.0f, kBasinY - 900.0f), nullptr);
        // the reserves start hidden at their gate when the map starts
        auto* gate = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
        ASSERT_NE(gate, nullptr);
        gate->mPosition = kit::Vector(400.0f, 4000.0f, 0.0f);
        gate->SetDirection(kit::Vector(1.0f, 0.0f, 0.0f));
        x = 4600.0f;
        for (int32_t kind : {EMission05::kDiverReserve, EMission05::kFireBoat, EMission05::kBoatReserve})
        {
            EVehicle* reserve = vehicle(kind, u"reserve", x, 1500.0f);
            ASSERT_NE(reserve, nullptr);
            reserve->mStayAtStart = 1;
            reserve->mStartObjectId = gate->GetId();
            x += 800.0f;
        }

        // the sinking ship with its crew, its effect and the explosion
        // objects; the colliding ship west of it
        ASSERT_NE(place(object, u"sinkingShip", 7600.0f, kBasinY + 400.0f), nullptr);
        x = 7500.0f;
        for (const char16_t* name : {u"SCHIFFertrunkener1", u"SCHIFFertrunkener2", u"SCHIFFertrunkener3"})
        {
            ASSERT_NE(place(person, name, x, kBasinY + 450.0f), nullptr);
            x += 100.0f;
        }
        ASSERT_NE(place(object, u"schiffeffekt", 7700.0f, kBasinY + 400.0f), nullptr);
        ASSERT_NE(place(object, u"explosion01", 7500.0f, kBasinY + 300.0f), nullptr);
        ASSERT_NE(place(object, u"explosion01", 7700.0f, kBasinY + 300.0f), nullptr);
        // the colliding ship sails its path from the map's start on
        EVehicle* colliding = vehicle(EMission05::kFireBoat, u"collidingShip", 4400.0f, kBasinY + 900.0f);
        ASSERT_NE(colliding, nullptr);
        colliding->mStandardPath = BLWString(u"kollisionsschiff");

        // the sunken cars in the basin with their bubbles
        x = 5000.0f;
        for (int32_t n = 1; n <= 4; ++n)
        {
            const BLWString car = BLWString::Formatted(u"sunkencar%d", n);
            const BLWString bubbles = BLWString::Formatted(u"sunkencarEffect%d", n);
            ASSERT_NE(place(civilCar, car.GetText(), x, kBasinY), nullptr);
            ASSERT_NE(place(object, bubbles.GetText(), x, kBasinY + 60.0f), nullptr);
            x += 400.0f;
        }

        // the drowning persons in the basin, the seventh beside the ship
        x = 5200.0f;
        for (int32_t n = 1; n <= 7; ++n)
        {
            const BLWString name = BLWString::Formatted(u"ertrunkener%02d", n);
            auto* drowning = static_cast<EPerson*>(place(person, name.GetText(), x, kBasinY + 1200.0f));
            ASSERT_NE(drowning, nullptr);
            int32_t role = kPersonRoleDrowning;
            drowning->SetRole(role);
            // the first six drift along the paths of their names
            if (n <= 6)
                drowning->mPathName = name;
            x += 250.0f;
        }

        AddMedicalCare(place, gate->GetId());
        AddWorldScriptPlaces(place, vehicle);

        // the areas: the basin's deep water the boats sail, the divers'
        // water over the sunken cars up to the whirlpool, the whirlpool
        // and the three jump points
        const auto area = [this](const char16_t* name, float cx, float cy, float half)
        {
            auto* made = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            EXPECT_NE(made, nullptr);
            made->SetName(BLWString(name));
            EPolygon outline;
            outline.SetRecordUndo(false);
            for (const auto& [dx, dy] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
                outline.AddPoint(cx + dx, cy + dy, 0.0f, false);
            made->SetOutline(outline);
            return made;
        };
        // the basin's water is shallow as areas go: those standing on the
        // sinking ship's deck, 15 above the surface, are on board, not in it
        EVirtualObject* basin = area(u"basin", kWhirlpoolX, kBasinY + 1000.0f, 3000.0f);
        basin->SetTerrainType(BLString("Deep Water"));
        basin->SetHeight(kBasinAreaHeight);
        ASSERT_EQ(std::string(mScene->FindVirtualObjectByName("basin")->GetTerrainName().GetText()),
                  "Deep Water");
        area(u"divingarea", kDivingX, kBasinY, kDivingHalf)->SetTerrainType(BLString("Water"));
        ASSERT_EQ(std::string(mScene->FindVirtualObjectByName("divingarea")->GetTerrainName().GetText()),
                  "Water");
        // the whirlpool is the basin's water too: the boats it takes go in
        area(u"strudel", kWhirlpoolX, kWhirlpoolY, 300.0f)->SetTerrainType(BLString("Deep Water"));
        // (far enough off the colliding ship's end for a boat to take up
        // those who jumped and sail away)
        area(u"jump1", 7400.0f, kJumpY, 50.0f);
        area(u"jump2", 7600.0f, kJumpY, 50.0f);
        area(u"jump3", 7800.0f, kJumpY, 50.0f);

        // the triggers: drowning persons near the ship, the colliding ship's
        // two on its way
        const auto trigger = [this](const char16_t* name, float x0, float y0, int32_t detect)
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
            made->mDetectFlags = detect;
            made->mFireMode = ETrigger::kFireAlways;
        };
        trigger(u"hint_08a_trigger", 5000.0f, kBasinY + 1000.0f, ETrigger::kDetectPersons);
        trigger(u"cutscene01trigger", 5400.0f, kBasinY + 700.0f, ETrigger::kDetectVehicles);
        trigger(u"explosion01", 6600.0f, kBasinY + 700.0f, ETrigger::kDetectVehicles);

        // the colliding ship's path along the basin to the sinking ship
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        ASSERT_NE(path, nullptr);
        path->SetName(BLWString(u"kollisionsschiff"));
        path->GetCentreLine().SetRecordUndo(false);
        for (const kit::Vector& p :
             {kit::Vector(4400.0f, kBasinY + 900.0f, 0.0f), kit::Vector(6000.0f, kBasinY + 1000.0f, 0.0f),
              kit::Vector(7400.0f, kBasinY + 500.0f, 0.0f)})
            path->GetCentreLine().AddPoint(p, false);
        path->SetWidth(path->GetCentreLine().GetPoint(1), 200.0f);
        path->mDeleteAtEnd = false;

        // the opening flight along the quay from the south, looking north
        // and 30 degrees down (yaw 90, pitch 30); the last mark is the
        // place the camera ends looking at: the sinking ship in the basin.
        // The ship's camera place is the ship too.
        const kit::Vector north(90.0f, 30.0f, 0.0f);
        mScene->AddCameraLocation(BLString("cutscene0"), kit::Vector(4500.0f, kQuayY - 2000.0f, 1600.0f),
                                  north);
        mScene->AddCameraLocation(BLString("cutscene1"), kit::Vector(6000.0f, kQuayY - 1500.0f, 1400.0f),
                                  north);
        mScene->AddCameraLocation(BLString("cutscene2"), kit::Vector(7600.0f, kBasinY + 400.0f, 0.0f), north);
        mScene->AddCameraLocation(BLString("CutsceneShip"), kit::Vector(7600.0f, kBasinY + 400.0f, 0.0f),
                                  north);
        mScene->GetRain().SetIntensity(0.8f);
        ReadyTheCarRecovery();
        LetTheRopeReachTheCrew();
        ClearTheBerthsOfTheDivingWater();
    }

    // The divers' water keeps its distance from the boats' berths, so that
    // a click just in front of a boat is a move and not a dive.
    void ClearTheBerthsOfTheDivingWater()
    {
        using namespace harbour;
        auto* water = mScene->FindVirtualObjectByName("divingarea");
        ASSERT_NE(water, nullptr);
        const float south = kBasinY - kDivingHalf + kBerthClearance;
        EPolygon outline;
        outline.SetRecordUndo(false);
        for (const auto& [x, y] : {std::pair{kDivingX - kDivingHalf, south},
                                   {kDivingX + kDivingHalf, south},
                                   {kDivingX + kDivingHalf, kBasinY + kDivingHalf},
                                   {kDivingX - kDivingHalf, kBasinY + kDivingHalf}})
            outline.AddPoint(x, y, 0.0f, false);
        water->SetOutline(outline);
    }

    // The sinking ship rides low in the water, its deck a step above the
    // surface, from where the rope helicopter may take its crew up.
    void LetTheRopeReachTheCrew()
    {
        EObject* ship = mScene->FindObjectByName("sinkingShip");
        ASSERT_NE(ship, nullptr);
        const float low = kDeckAboveWater - ship->GetBoxMax().z;
        ship->SetPlacement(EGenericObject::kPlacementFree);
        ship->SetPosition(ship->GetPosition() + kit::Vector(0.0f, 0.0f, low));
        ship->SetHeightOffset(low);
        for (const char* name : {"SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3"})
        {
            EPerson* person = mScene->FindPersonByName(name);
            ASSERT_NE(person, nullptr) << name;
            person->SetPosition(person->GetPosition() + kit::Vector(0.0f, 0.0f, low));
            person->SetHeightOffset(person->GetHeightOffset() + low);
            person->SetFlags(kHelicopterRescuable);
        }
    }

    // The ship's crew side by side along its deck, standing free at the
    // deck's height: a person's size and a hand apart where the deck is long
    // enough, else shoulder to shoulder with every one's feet on it.
    void StandTheCrewOnTheDeck(const EObject& ship)
    {
        const float deck = ship.GetBoxMax().z;
        ASSERT_GT(deck, 0.0f);
        const char* names[] = {"SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3"};
        std::vector<EPerson*> crew;
        float step = 0.0f;
        for (const char* name : names)
        {
            EPerson* person = mScene->FindPersonByName(name);
            ASSERT_NE(person, nullptr) << name;
            crew.push_back(person);
            const kit::Vector size = person->GetBoxMax() - person->GetBoxMin();
            step = std::max({step, size.x + 10.0f, size.y + 10.0f});
        }
        step = std::min(step, (ship.GetBoxMax().x - ship.GetBoxMin().x) / static_cast<float>(crew.size()));
        float crewX = ship.GetPosition().x - step * static_cast<float>(crew.size() - 1) / 2.0f;
        for (EPerson* person : crew)
        {
            person->SetPlacement(EGenericObject::kPlacementFree);
            person->SetPosition(kit::Vector(crewX, ship.GetPosition().y, deck));
            person->SetHeightOffset(deck);
            crewX += step;
        }
    }

    // What the world script acts on: the paths the drowning persons, the
    // "good" floaters, the whirlpool's victims and its boats follow; the
    // high-rise parts east of the quay as houses with fire objects, a
    // person inside each upper part; a boat transporter on the quay.
    template <typename Place, typename Vehicle>
    void AddWorldScriptPlaces(const Place& place, const Vehicle& vehicle)
    {
        using namespace harbour;
        EPrototype* house = EPrototypeManager::GetInstance()->GetPrototype(Mod(kHighriseFile));
        ASSERT_NE(house, nullptr) << ::testing::PrintToString(mConsole->Lines());
        float x = 8800.0f;
        for (const char16_t* name :
             {u"hochhausapart2", u"hochhausapart3", u"hochhausbpart2", u"hochhausbpart3"})
        {
            EGenericObject* part = place(house, name, x, kQuayY - 600.0f);
            ASSERT_NE(part, nullptr);
            ASSERT_FALSE(part->mFireObjects.empty());
            x += 700.0f;
        }
        EPrototype* person = EPrototypeManager::GetInstance()->GetPrototype(Mod(kPersonFile));
        for (const auto& [name, px] : {std::pair{u"highriseAp", kHighriseAX}, {u"highriseBp", kHighriseBX}})
        {
            EGenericObject* inside = place(person, name, px, kQuayY - 600.0f);
            ASSERT_NE(inside, nullptr);
            // the rope helicopter may take them out of the house
            inside->SetFlags(kHelicopterRescuable);
        }
        // the boat transporter west of the landing stage, on its line
        ASSERT_NE(vehicle(EMission05::kBoatReserve, u"boattransporter", kStageX - 1200.0f, kStageY), nullptr);
        AddLandingStage();
        // the ship's crew stands on its deck, to sink with it or jump off
        const EObject* ship = mScene->FindObjectByName("sinkingShip");
        ASSERT_NE(ship, nullptr);
        StandTheCrewOnTheDeck(*ship);
        const auto path = [this](const char16_t* name, std::initializer_list<std::pair<float, float>> points)
        {
            auto* made = static_cast<EPath*>(mScene->CreatePath());
            EXPECT_NE(made, nullptr);
            made->SetName(BLWString(name));
            made->GetCentreLine().SetRecordUndo(false);
            for (const auto& [px, py] : points)
                made->GetCentreLine().AddPoint(kit::Vector(px, py, 0.0f), false);
            made->SetWidth(made->GetCentreLine().GetPoint(0), 100.0f);
            made->mDeleteAtEnd = false;
            return made;
        };
        // the drowning persons drift west from where they float, out of the
        // way of the boats the whirlpool takes round, and slowly enough for
        // the rescue boat to reach them all first; the seventh from the
        // jump points
        // (made after the objects: the map's own identifiers come first)
        x = 5200.0f;
        for (int32_t n = 1; n <= 6; ++n)
        {
            const BLWString name = BLWString::Formatted(u"ertrunkener%02d", n);
            path(name.GetText(),
                 {{x, kBasinY + 1200.0f},
                  {kWhirlpoolX - 2700.0f + 50.0f * static_cast<float>(n), kWhirlpoolY + 300.0f}})
                ->mSpeed = 0.15f;
            x += 250.0f;
        }
        path(u"ertrunkener07", {{7600.0f, kJumpY}, {7300.0f, kWhirlpoolY - 400.0f}});
        for (int32_t n = 1; n <= 4; ++n)
        {
            const BLWString name = BLWString::Formatted(u"gut%02d", n);
            const float gx = 5000.0f + 600.0f * static_cast<float>(n);
            path(name.GetText(), {{gx, kBasinY + 2200.0f},
                                  {kWhirlpoolX + 400.0f * static_cast<float>(n - 2), kWhirlpoolY + 800.0f}});
        }
        // the whirlpool's own two: round its centre and down into it
        path(u"strudel", {{kWhirlpoolX + 700.0f, kWhirlpoolY},
                          {kWhirlpoolX, kWhirlpoolY + 500.0f},
                          {kWhirlpoolX - 300.0f, kWhirlpoolY},
                          {kWhirlpoolX, kWhirlpoolY - 150.0f},
                          {kWhirlpoolX, kWhirlpoolY}});
        // (the boats' round keeps clear of where the colliding ship ends
        // and of the drowning)
        path(u"strudel_FMB", {{kWhirlpoolX + 300.0f, kWhirlpoolY - 200.0f},
                              {kWhirlpoolX - 200.0f, kWhirlpoolY + 250.0f},
                              {kWhirlpoolX - 450.0f, kWhirlpoolY - 50.0f},
                              {kWhirlpoolX, kWhirlpoolY}});
    }

    // The approach paths and an entry by land and by air at the starts of
    // the road and the air path, over the harbour.
    void MakeMap()
    {
        MakeHarbour();
        for (int32_t list = 0; list < EScene::kWaypointLists; ++list)
            for (const auto& [x, y] : kApproaches[static_cast<size_t>(list)])
                mScene->AddWaypoint(list, EScene::MapPoint{x, y});
        AddEntry(*mScene, EntryExitPoint::kLand, kit::Vector(400.0f, 4000.0f, 0.0f),
                 kit::Vector(1.0f, 0.0f, 0.0f), 600.0f);
        AddEntry(*mScene, EntryExitPoint::kAir, kit::Vector(0.0f, 0.0f, 0.0f),
                 kit::Vector(0.70710678f, 0.70710678f, 0.0f), 0.0f);
        harbour::AddHarbourWater(*mScene);
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // The committed map's files as the campaign's start needs them.
    void CopyHarbourSamples()
    {
        ScanCommittedSamples(harbour::kMapSamples);
        CopyCommittedSamples(harbour::kPrototypes);
        EPrototypeManager::GetInstance()->ScanPrototypes();
    }

    bool mOwnsCommands = false;
};

} // namespace

TEST_F(TransportAidMapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    WritePrototypes();
    if (vxtest::RegeneratingSamples())
    {
        for (const SampleFile& file : harbour::kPrototypes)
            CommitSample(file.mod, file.repo);
    }
    CheckCommittedSamples(harbour::kPrototypes);
    ScanCommittedSamples(harbour::kMapSamples);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    // a placed casualty draws its lying pose from the game's generator: the
    // map must not depend on the tests that ran before
    BLSRand(1);
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

// The shipped campaign starts mission 5 on the committed map: it loads
// without an error line, its entry points are the scene's, and the map's
// three approach paths reach the map overlay's outline slots in order.
TEST_F(TransportAidMapTest, TheCampaignStartsTheMissionOnTheMapAndHandsOverItsApproachPaths)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    CopyCommittedSample("Specs/campaign.xml", kRepoCampaign);
    // the map's load purges the prototypes it does not use: the manager
    // owns them, not the fixture
    CopyHarbourSamples();
    ECampaignProgress* progress = ECampaignProgress::Create();
    ASSERT_TRUE(progress->LoadCampaign());
    NetInstallBitStreamFactory();
    QOR::Game* game = QOR::Game::Create();
    MissionFactory::Register(kMission, [] { return new EMission(); });

    std::vector<std::pair<int32_t, Outline>> outlines;
    SessionHooks& session = GetSessionHooks();
    session.hasMapOverlay = [] { return true; };
    session.setMapOutline = [&outlines](int32_t slot, const Outline& points)
    { outlines.emplace_back(slot, points); };

    mConsole->Forget();
    ASSERT_TRUE(progress->StartMission(kMission, false));
    // the boats' wave effects are media the sample data set does not have
    const std::vector<std::string>& lines = mConsole->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return !line.empty() && line[0] == '?' &&
                                       line.find("LoadParticleEffect") == std::string::npos;
                            }),
              0)
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(mConsole->Has("Load mission mod:/Scripts/Game/Mission/mission05.script"));
    ASSERT_NE(game->GetMission(), nullptr);
    EXPECT_EQ(game->GetMission()->GetMissionNumber(), kMission);

    ASSERT_EQ(outlines.size(), 3u);
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(outlines[static_cast<size_t>(slot)].first, slot);
        EXPECT_EQ(outlines[static_cast<size_t>(slot)].second, kApproaches[static_cast<size_t>(slot)]);
    }
    const EntryExitPoint* land = mScene->FindEntryPoint(EntryExitPoint::kLand, 500);
    ASSERT_NE(land, nullptr);
    EXPECT_FLOAT_EQ(land->mPosition.x, 400.0f);
    EXPECT_FLOAT_EQ(land->mLength, 600.0f);
    EXPECT_NE(mScene->FindEntryPoint(EntryExitPoint::kAir, 500), nullptr);
    EXPECT_EQ(mScene->FindEntryPoint(EntryExitPoint::kSea, 500), nullptr);
}
