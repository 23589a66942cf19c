// The tutorial on its committed sample training ground: the map is what
// the writers write, every name binds, the background scenes run on it,
// and the tutorial is played through the controller's frames.

#include "EMissionTutorialFixture.h"
#include "MapRoutes.h"
#include "TutorialPlaythrough.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/DefaultRadar.h"
#include "game/scene/SceneSaveParts.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLRandom.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <algorithm>

namespace tutorialtest
{

// ---- The sample training ground ----
//
// data/data/maps/samples/tutorial.k7m holds every name the tutorial looks
// for, written here by the program's own writers from the committed sample
// prototypes: the street helicopter the rescue helicopter with its crew, the
// other helicopters the police helicopter, the cranes the crane
// truck, the two fire engines the fire engine, the rescue dog its own, the two houses the town block with its
// fire objects; other persons the civilian, other vehicles the van, objects
// the crate. Every path is a round that ends near where it began. It must
// match. To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='TutorialMap*'

constexpr const char* kMapFile = "Maps/Samples/tutorial.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/samples/tutorial.k7m";
constexpr const char* kMapPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kMapVanFile = "Prototypes/Vehicles/Samples/van.k7p";
constexpr const char* kMapHouseFile = "Prototypes/Houses/Samples/house.k7p";
constexpr const char* kMapCrateFile = "Prototypes/Objects/Samples/crate.k7p";
constexpr const char* kMapHeliFile = "Prototypes/Vehicles/Police/phc.k7p";
constexpr const char* kMapCraneFile = "Prototypes/Vehicles/Tec/fgrr.k7p";
constexpr const char* kMapDogFile = "Prototypes/Persons/Ambulance/rescuedog.k7p";
constexpr const char* kMapBlockFile = "Prototypes/Houses/Samples/townblock.k7p";
constexpr const char* kMapEngineFile = "Prototypes/Vehicles/Fire/tlf.k7p";
constexpr const char* kMapHydrantFile = "Prototypes/Objects/Samples/hydrant.k7p";
constexpr const char* kMapRescueHeliFile = "Prototypes/Vehicles/Ambulance/rhc_crew.k7p";

const SampleFile kMapSamples[] = {
    {"Prototypes/Persons/Fire Department/firefightermask.k7p",
     "data/data/prototypes/persons/fire department/firefightermask.k7p"},
    {"Models/Persons/firefighter.model", "data/data/models/persons/firefighter.model"},
    {"Prototypes/Persons/Fire Department/firefighter.k7p",
     "data/data/prototypes/persons/fire department/firefighter.k7p"},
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
    {kMapHouseFile, "data/data/prototypes/houses/samples/house.k7p"},
    {kMapCrateFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {kMapHydrantFile, "data/data/prototypes/objects/samples/hydrant.k7p"},
    {kMapRescueHeliFile, "data/data/prototypes/vehicles/ambulance/rhc_crew.k7p"},
    {"Prototypes/Persons/Ambulance/doctor.k7p", "data/data/prototypes/persons/ambulance/doctor.k7p"},
    {"Models/Persons/doctor.model", "data/data/models/persons/doctor.model"},
    {"Prototypes/Persons/Ambulance/paramedics.k7p", "data/data/prototypes/persons/ambulance/paramedics.k7p"},
    {"Prototypes/Persons/Ambulance/paramedicsinjured.k7p",
     "data/data/prototypes/persons/ambulance/paramedicsinjured.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"specs/missions/tutorial.xml", "data/data/specs/missions/tutorial.xml"},
    {kMapHeliFile, "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model"},
    {"Models/Vehicles/Heli/police.model", "data/data/models/vehicles/heli/police.model"},
    {"Models/Persons/rescuedog.model", "data/data/models/persons/rescuedog.model"},
    {kMapCraneFile, "data/data/prototypes/vehicles/tec/fgrr.k7p"},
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
    {kMapDogFile, "data/data/prototypes/persons/ambulance/rescuedog.k7p"},
    {kMapBlockFile, "data/data/prototypes/houses/samples/townblock.k7p"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {kMapEngineFile, "data/data/prototypes/vehicles/fire/tlf.k7p"},
    {"Models/Vehicles/Fire/tlf.model", "data/data/models/vehicles/fire/tlf.model"},
    {"Prototypes/Vehicles/Parts/cannon.k7p", "data/data/prototypes/vehicles/parts/cannon.k7p"},
    {"Models/Vehicles/cannon.model", "data/data/models/vehicles/cannon.model"},
};

const char16_t* const kMapVehicles[] = {
    u"E4_Crane1",   u"E4_Crane2",        u"E4_Bulldozer",
    u"Fire_Car",    u"Street_Car",       u"Street_Fire_Department",
    u"Street_Heli", u"Heli_Rescue1",     u"Heli_Rescue2",
    u"Heli_SEK",    u"Heli_Tec_Rescue1", u"Heli_Tec_Rescue2",
    u"Heli_Police", u"Tec_Rescue1_Car",  u"Tec_Rescue2_Car",
    u"Police_Car",  u"Intro_Heli",       u"E5_Large_Boat",
};
const char16_t* const kMapPersons[] = {
    u"E4_Rescue_Dog_Leader",
    u"E4_Rescue_Dog",
    u"E5_Diver",
    u"Street_Dummy",
    u"Heli_Rescue1_Medic1",
    u"Heli_Rescue1_Medic2",
    u"Heli_Rescue1_Medic3",
    u"Heli_Rescue2_Medic1",
    u"Heli_SEK_Officer1",
    u"Heli_SEK_Officer2",
    u"SS_1",
    u"SS_1_Target",
    u"SS_1_Target_Visible",
    u"SP_2",
    u"SP_2_Target",
    u"SP_2_Target_Visible",
};
const char16_t* const kMapObjects[] = {
    u"E4_DogDig_Effect",      u"E4_Stone1",         u"E4_Stone2",     u"Intro_Heli_Dest",
    u"Heli_Rescue1_Dest",     u"Heli_Rescue2_Dest", u"Heli_SEK_Dest", u"Heli_Tec_Rescue1_Dest",
    u"Heli_Tec_Rescue2_Dest", u"Heli_Police_Dest",
};
const char16_t* const kMapVirtualObjects[] = {
    u"E4_Stone_Destination1_Left",  u"E4_Stone_Destination1_Right", u"E4_Stone_Destination2_Left",
    u"E4_Stone_Destination2_Right", u"player_heli_landing",
};
const char16_t* const kMapPaths[] = {
    u"E4_Bulldozer_Path1",   u"E4_Bulldozer_Path2",  u"E4_Rescue_Dog_Path1",  u"E4_Rescue_Dog_Path2",
    u"E4_Rescue_Dog_Path3",  u"E4_Rescue_Dog_Path4", u"E4_Rescue_Dog_Path5",  u"E5_Diver_Path1",
    u"E5_Diver_Path2",       u"Fire_Car_Path",       u"Street_Heli_Path",     u"Tec_Rescue1_Path_In",
    u"Tec_Rescue1_Path_Out", u"Tec_Rescue2_Path_In", u"Tec_Rescue2_Path_Out", u"Police_Path_In",
    u"Polcie_Path_Out",
};
// Where each crane stands, with its stone and its two destinations.
struct CraneSite
{
    const char16_t* crane;
    const char16_t* stone;
    const char16_t* left;
    const char16_t* right;
    kit::Vector at;
};
const CraneSite kCraneSites[] = {
    {u"E4_Crane1", u"E4_Stone1", u"E4_Stone_Destination1_Left", u"E4_Stone_Destination1_Right",
     kit::Vector(20000.0f, 2000.0f, 0.0f)},
    {u"E4_Crane2", u"E4_Stone2", u"E4_Stone_Destination2_Left", u"E4_Stone_Destination2_Right",
     kit::Vector(24000.0f, 2000.0f, 0.0f)},
};
// The camera marks: the intro's path ("cutscene1" and "cutscene2" camera
// places in the air on its way, "cutscene3" the ground point it ends
// looking at), and the ground points the exercises' introductions look at.
// The fire exercise's ends on the fire area, where the fire engine's drive
// ends beside the hydrants and the two houses; the accident exercise's on
// the accident area, where the street helicopter's flight ends beside the
// landing and street markers, the crashed car and the street fire engine.
struct CameraMark
{
    const char* name;
    kit::Vector at;
};
const CameraMark kMapCameraLocations[] = {
    {"cutscene1", kit::Vector(1000, 1000, 2500)}, {"cutscene2", kit::Vector(2500, 1000, 2500)},
    {"cutscene3", kit::Vector(4000, 1000, 0)},    {"2_cutscene1", kit::Vector(2400, 2600, 0)},
    {"2_cutscene2", kit::Vector(1200, 8000, 0)},  {"2_cutscene3", kit::Vector(1500, 7500, 0)},
    {"3_cutscene1", kit::Vector(2300, 12450, 0)}, {"3_cutscene2", kit::Vector(4200, 9800, 0)},
    {"3_cutscene3", kit::Vector(2200, 12200, 0)},
};
// The fire engine's drive from its place in the vehicles' row, between the
// rows of persons and crates, to the fire area; the street helicopter's
// flight from its pad to the accident area.
const kit::Vector kFireCarPath[] = {kit::Vector(2400, 2400, 0), kit::Vector(2400, 6800, 0),
                                    kit::Vector(1900, 7300, 0)};
const kit::Vector kStreetHeliAt(4200, 9800, 0);
const kit::Vector kStreetHeliPath[] = {kit::Vector(4200, 10400, 0), kit::Vector(3000, 11800, 0),
                                       kit::Vector(2100, 12700, 0)};
// The accident area's crashed car and the street fire engine beside it.
const kit::Vector kStreetCarAt(2300, 12450, 0);
const kit::Vector kStreetEngineAt(2650, 12000, 0);

// The training ground's road, west to east between the vehicles' row and
// the persons'.
const kit::Vector kTrainingRoad[] = {kit::Vector(200, 2800, 0), kit::Vector(12000, 2800, 0)};

// The two markers' squares by their corners: the landing marker's, and the
// street marker's in front of the crashed car.
const kit::Vector kLandingMarkerAt(1500.0f, 12000.0f, 0.0f);
const kit::Vector kStreetMarkerAt(1950.0f, 11550.0f, 0.0f);
constexpr float kMarkerSize = 400.0f;

class TutorialMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        std::filesystem::create_directories(Path("game/data/Prototypes/Houses/Samples"));
        ScanCommittedSamples(kMapSamples);
        // the program's commands: the map's units list theirs
        ECommandManager::Create()->CreateAll();
        ERouteFinder::Create();
        SetCoreTimeSource(&mTime);
        MissionFactory::Register(EMissionTutorial::kMissionNumber, [] { return new EMissionTutorial(); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        MissionFactory::Clear();
        SetCoreTimeSource(nullptr);
        UnitCatalogue::Destroy();
        GetTutorialHooks() = TutorialHooks();
        GetInterfaceHooks() = InterfaceHooks();
        GetCommandBarHooks() = CommandBarHooks();
        GetFrameHooks() = FrameHooks();
        QOR::ResetCameraInput();
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
        mScene->Clear();
        ECommandManager::Destroy();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    static void Outline(EPolygon& polygon, float x, float y, float size)
    {
        polygon.SetRecordUndo(false);
        polygon.Clear();
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {size, 0.0f}, {size, size}, {0.0f, size}})
            polygon.AddPoint(x + dx, y + dy, 0.0f, false);
    }

    void MakeMap()
    {
        EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
        EPrototype* person = prototypes->GetPrototype(Mod(kMapPersonFile));
        EPrototype* van = prototypes->GetPrototype(Mod(kMapVanFile));
        EPrototype* house = prototypes->GetPrototype(Mod(kMapHouseFile));
        EPrototype* crate = prototypes->GetPrototype(Mod(kMapCrateFile));
        EPrototype* heli = prototypes->GetPrototype(Mod(kMapHeliFile));
        EPrototype* crane = prototypes->GetPrototype(Mod(kMapCraneFile));
        EPrototype* dog = prototypes->GetPrototype(Mod(kMapDogFile));
        EPrototype* block = prototypes->GetPrototype(Mod(kMapBlockFile));
        EPrototype* engine = prototypes->GetPrototype(Mod(kMapEngineFile));
        EPrototype* hydrant = prototypes->GetPrototype(Mod(kMapHydrantFile));
        EPrototype* rescueHeli = prototypes->GetPrototype(Mod(kMapRescueHeliFile));
        ASSERT_TRUE(person != nullptr && van != nullptr && house != nullptr && crate != nullptr &&
                    heli != nullptr && crane != nullptr && dog != nullptr && block != nullptr &&
                    engine != nullptr && hydrant != nullptr && rescueHeli != nullptr)
            << ::testing::PrintToString(mConsole->Lines());
        (void)house;
        const auto vehicleOf = [&](const char16_t* name) -> EPrototype*
        {
            const BLWString text(name);
            if (text == BLWString(u"Street_Heli"))
                return rescueHeli;
            if (text.Length() >= 4 && text.Left(4) == BLWString(u"Heli"))
                return heli;
            if (text == BLWString(u"Intro_Heli"))
                return heli;
            if (text == BLWString(u"E4_Crane1") || text == BLWString(u"E4_Crane2"))
                return crane;
            if (text == BLWString(u"Fire_Car") || text == BLWString(u"Street_Fire_Department"))
                return engine;
            return van;
        };
        int32_t id = 100;
        float x = 1000.0f;
        const auto place = [&](EPrototype* prototype, const char16_t* name, float y)
        {
            EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
            ASSERT_NE(object, nullptr) << TextOf(BLWString(name));
            object->SetName(BLWString(name));
            object->SetPosition(kit::Vector(x, y, 0.0f));
            // each crane's stone lies within its reach
            for (const CraneSite& site : kCraneSites)
            {
                if (BLWString(name) == BLWString(site.crane))
                    object->SetPosition(site.at);
                if (BLWString(name) == BLWString(site.stone))
                    object->SetPosition(site.at + kit::Vector(300.0f, 250.0f, 0.0f));
            }
            x += 400.0f;
            // an object's fire objects take the identifiers after it
            id += 10;
        };
        for (const char16_t* name : kMapVehicles)
            place(vehicleOf(name), name, 2000.0f);
        // the dummy is enclosed in the street car until it is cut open
        EVehicle* streetCar = mScene->FindVehicleByName("Street_Car");
        ASSERT_NE(streetCar, nullptr);
        streetCar->mDriverName = BLWString(u"Street_Dummy");
        // the crashed car stands in the accident area, clear of everything
        // else, so that the dummy cut out of it lies in the open; the street
        // fire engine beside it, the street helicopter on its pad
        streetCar->SetPosition(kStreetCarAt);
        EVehicle* streetEngine = mScene->FindVehicleByName("Street_Fire_Department");
        EVehicle* streetHeli = mScene->FindVehicleByName("Street_Heli");
        ASSERT_TRUE(streetEngine != nullptr && streetHeli != nullptr);
        streetEngine->SetPosition(kStreetEngineAt);
        streetHeli->SetPosition(kStreetHeliAt);
        streetCar->SetFlags(EVehicle::kPersonEnclosedFlag);
        x = 1000.0f;
        for (const char16_t* name : kMapPersons)
            place(BLWString(name) == BLWString(u"E4_Rescue_Dog") ? dog : person, name, 4000.0f);
        // the dummy lies injured in the car: only an injured person may be
        // lifted
        EPerson* dummy = mScene->FindPersonByName("Street_Dummy");
        ASSERT_NE(dummy, nullptr);
        dummy->Injure(kDamageGeneral, true, -1);
        ASSERT_EQ(dummy->mLifeState, kPersonInjured);
        x = 1000.0f;
        for (const char16_t* name : kMapObjects)
            place(crate, name, 6000.0f);
        x = 1000.0f;
        for (const char16_t* name : {u"Fire_House_Burning", u"Fire_House_Coolable"})
            place(block, name, 8000.0f);
        // a hydrant in front of each house for the two hoses
        x = 1000.0f;
        for (const char16_t* name : {u"Hydrant_1", u"Hydrant_2"})
            place(hydrant, name, 7400.0f);

        float at = 1000.0f;
        for (const char16_t* name : kMapVirtualObjects)
        {
            auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
            ASSERT_NE(area, nullptr);
            area->SetName(BLWString(name));
            EPolygon outline;
            Outline(outline, at, 10000.0f, 300.0f);
            // the stone destinations: the right one where the stone lies,
            // the left one across the crane's front
            for (const CraneSite& site : kCraneSites)
            {
                if (BLWString(name) == BLWString(site.left))
                    Outline(outline, site.at.x + 250.0f, site.at.y - 300.0f, 100.0f);
                if (BLWString(name) == BLWString(site.right))
                    Outline(outline, site.at.x + 250.0f, site.at.y + 200.0f, 100.0f);
            }
            // the player's landing area lies around the landing marker
            if (BLWString(name) == BLWString(u"player_heli_landing"))
                Outline(outline, kLandingMarkerAt.x, kLandingMarkerAt.y, kMarkerSize);
            area->SetOutline(outline);
            at += 500.0f;
        }
        for (const auto& [name, corner] : {std::pair{u"Heli_Landemarkierung", kLandingMarkerAt},
                                           std::pair{u"Street_Marker", kStreetMarkerAt}})
        {
            auto* marker = static_cast<ELiquid*>(mScene->CreateLiquid());
            ASSERT_NE(marker, nullptr);
            marker->SetName(BLWString(name));
            EPolygon outline;
            Outline(outline, corner.x, corner.y, kMarkerSize);
            marker->SetPolygon(outline, true);
            marker->SetLevel(0.7f);
        }
        at = 1000.0f;
        for (const char16_t* name : kMapPaths)
        {
            auto* path = static_cast<EPath*>(mScene->CreatePath());
            ASSERT_NE(path, nullptr);
            path->SetName(BLWString(name));
            path->GetCentreLine().SetRecordUndo(false);
            // the units stay on the ground at a path's end
            path->mDeleteAtEnd = false;
            // the background scenes' paths are rounds that end near where
            // they began; the fire engine drives and the street helicopter
            // flies to their exercises' areas
            std::vector<kit::Vector> points = {
                kit::Vector(at, 14000.0f, 0.0f), kit::Vector(at + 300.0f, 14600.0f, 0.0f),
                kit::Vector(at - 100.0f, 14500.0f, 0.0f), kit::Vector(at + 20.0f, 14030.0f, 0.0f)};
            if (BLWString(name) == BLWString(u"Fire_Car_Path"))
                points.assign(std::begin(kFireCarPath), std::end(kFireCarPath));
            if (BLWString(name) == BLWString(u"Street_Heli_Path"))
                points.assign(std::begin(kStreetHeliPath), std::end(kStreetHeliPath));
            for (const kit::Vector& point : points)
                path->GetCentreLine().AddPoint(point, false);
            path->RebuildLanes();
            at += 400.0f;
        }
        // every mark looks north-east, down at 30 degrees
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const CameraMark& mark : kMapCameraLocations)
            mScene->AddCameraLocation(BLString(mark.name), mark.at, look);
        // the training ground's road past the vehicles' row, and the land
        // exit at its west end the vehicles leave by
        EStreet* road = maproutes::AddRoad(*mScene, {kTrainingRoad[0], kTrainingRoad[1]});
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"training_road"));
        maproutes::AddLandExit(*mScene, kTrainingRoad[0], kit::Vector(-1, 0, 0));
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // The error lines but the one the sample vans give every path they
    // are assigned (they have no collision box).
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

    StepTime mTime;
};

TEST_F(TutorialMapTest, TheCommittedMapIsWhatTheWritersWrite)
{
    // a placed casualty draws its lying pose from the game's generator: the
    // map must not depend on the tests that ran before
    BLSRand(1);
    MakeMap();
    if (vxtest::RegeneratingSamples())
        CommitSample(kMapFile, kRepoMapFile);
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / kRepoMapFile, ReadData(kMapFile)));
}

TEST_F(TutorialMapTest, OnTheSampleGroundTheTutorialBindsEveryName)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    game->LoadMission(EMissionTutorial::kMissionNumber);
    ASSERT_NE(game->GetMission(), nullptr);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    game->StartMission();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    ASSERT_EQ(mission->GetMissionNumber(), 20);
    for (int32_t i = 0; i < EMissionTutorial::kNamedCount; ++i)
    {
        const auto which = static_cast<EMissionTutorial::Named>(i);
        const EActor* actor = mScene->GetActor(mission->GetNamedId(which));
        EXPECT_NE(actor, nullptr) << i;
    }
    for (int32_t i = 0; i < EMissionTutorial::kHeliCount; ++i)
        EXPECT_NE(mScene->GetVehicle(mission->GetHeli(static_cast<EMissionTutorial::Heli>(i)).mId), nullptr)
            << i;
    EXPECT_EQ(mission->mRescue1Group.size(), 3u);
    EXPECT_EQ(mission->mRescue2Group.size(), 1u);
    EXPECT_EQ(mission->mSekGroup.size(), 2u);
    EXPECT_EQ(mission->mShooters.size(), 2u);
    EXPECT_EQ(mission->mCrane1StonesRight.size(), 1u);
    EXPECT_EQ(mission->mCrane2StonesRight.size(), 1u);
    // the houses have fire objects to burn and to cool
    for (EMissionTutorial::Named house : {EMissionTutorial::kBurningHouse, EMissionTutorial::kCoolableHouse})
        EXPECT_EQ(mScene->GetGenericObject(mission->GetNamedId(house))->mFireObjects.size(), 5u);
    // the committed parameter file
    EXPECT_FLOAT_EQ(mission->mShooterMinShootInterval, 6.0f);
    for (const char16_t* name : kMapPaths)
        EXPECT_NE(mScene->FindPathByWideName(name), nullptr) << TextOf(BLWString(name));
    EXPECT_NE(mScene->FindVirtualObjectByName("player_heli_landing"), nullptr);

    // the intro starts on the first tick and flies the camera path
    mission->Tick();
    EXPECT_EQ(mission->GetCameraStage(), 1);
    EXPECT_TRUE(mScene->IsCameraPathPlaying());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TutorialMapTest, TheBackgroundRunsOnTheSampleGround)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    QOR::Game* game = missiontest::LoadAndStartMission(EMissionTutorial::kMissionNumber, Mod(kMapFile));
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    EPerson* diver = mScene->GetPerson(mission->GetNamedId(EMissionTutorial::kDiver));
    ASSERT_NE(diver, nullptr);
    const int32_t stone = mission->mCrane1StonesRight.front();
    EVehicle* rescue = mScene->GetVehicle(mission->GetHeli(EMissionTutorial::kHeliRescue1).mId);
    ASSERT_NE(rescue, nullptr);

    // two game minutes, noting what the scenes did
    int32_t craneFlips = 0;
    bool crane = mission->mCrane1Direction;
    std::vector<int32_t> dogPaths{mission->mLastDogPath};
    std::vector<std::string> diverPaths{"E5_Diver_Path1"};
    bool rescueFlew = false;
    for (int32_t i = 0; i < 20 * 120; ++i)
    {
        missiontest::StepFrame(mTime, game);
        ASSERT_EQ(game->GetMission(), mission);
        if (mission->mCrane1Direction != crane)
        {
            crane = mission->mCrane1Direction;
            ++craneFlips;
        }
        if (mission->mLastDogPath != dogPaths.back())
            dogPaths.push_back(mission->mLastDogPath);
        const std::string path =
            diver->mCurrentPath != nullptr ? TextOf(diver->mCurrentPath->GetName()) : "-";
        if (path != diverPaths.back())
            diverPaths.push_back(path);
        rescueFlew = rescueFlew || rescue->HasAction("EActionFlyTo");
    }
    // the crane carried its one stone over and back again, more than once
    EXPECT_GE(craneFlips, 3);
    EXPECT_NE(mScene->GetGenericObject(stone), nullptr);
    // the dog's rounds ended, each on another path than the one before
    ASSERT_GE(dogPaths.size(), 2u);
    for (size_t k = 1; k < dogPaths.size(); ++k)
        EXPECT_NE(dogPaths[k], dogPaths[k - 1]);
    // the diver alternates between its two paths
    ASSERT_GE(diverPaths.size(), 3u);
    EXPECT_EQ(diverPaths[1], "E5_Diver_Path2");
    EXPECT_EQ(diverPaths[2], "E5_Diver_Path1");
    // the rescue group boarded and its helicopter flew off
    EXPECT_TRUE(rescueFlew);
    EXPECT_EQ(mission->mRescue1Boarded, 0);
    std::vector<std::string> errors;
    for (const std::string& line : Errors())
    {
        // the helicopters' dust effect is not among the sample data
        if (line.find("helidust") == std::string::npos)
            errors.push_back(line);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// The tutorial played on the sample ground through the controller's frames:
// the intro, the notice, the camera training with the camera keys, the fire
// area's introduction, the fire engine's drive to its place with the crew
// the mission start gave it, the fire exercise, the accident exercise with
// the dummy cut free, carried to the street marker, set down, treated and
// flown off, the final cutscene, and the hand-over to the campaign.
class TutorialPlayTest : public TutorialMapTest
{
protected:
    using Stretch = void (TutorialPlay::*)();
    static constexpr Stretch kStretches[] = {
        &TutorialPlay::PlayIntroAndCameraTraining,
        &TutorialPlay::PlayFireExercise,
        &TutorialPlay::AwaitStreetHeli,
        &TutorialPlay::OrderTheLanding,
        &TutorialPlay::LandAndFreeTheDummy,
        &TutorialPlay::LiftTheDummyAndSetOff,
        &TutorialPlay::SetDownTreatAndBoard,
        &TutorialPlay::FinishAndHandOver,
    };
    // Every objective's appearance and completion, in order.
    static std::vector<std::string> AllEvents()
    {
        std::vector<std::string> all;
        for (int32_t n = 1; n <= 24; ++n)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", n);
            all.push_back(std::string("add ") + number);
            // the ninth is removed before it is done
            if (n != 9)
                all.push_back(std::string("done ") + number);
        }
        return all;
    }

    // The crews' units, the committed map and the started tutorial.
    void Start()
    {
        CopyCommittedSample(kMapFile, kRepoMapFile);
        for (const char* unit :
             {"Personnel/Fire Department/FIREFIGHTER", "Personnel/Fire Department/FIREFIGHTERMASK",
              "Vehicles/Fire Department/TLF", "Personnel/Ambulance/DOCTOR", "Personnel/Ambulance/PARAMEDICS",
              "Vehicles/Ambulance/RHC"})
        {
            const std::string file = std::string("Units/") + unit + "/unit.xml";
            std::filesystem::create_directories(Path("game/data/" + file).parent_path());
            CopyCommittedSample(file, "data/data/" + file);
        }
        UnitCatalogue::Create()->ScanUnits();
        mPlay.landingAreaCentre = kLandingMarkerAt + kit::Vector(kMarkerSize / 2, kMarkerSize / 2, 0.0f);
        mPlay.InstallHooks();
        ASSERT_NE(missiontest::LoadAndStartMission(EMissionTutorial::kMissionNumber, Mod(kMapFile)), nullptr);
        mPlay.Attach();
        ASSERT_NE(mPlay.mission, nullptr);
    }

    // The stretches from first to last (exclusive); false at the first
    // stretch that fails.
    bool Play(size_t first, size_t last)
    {
        for (size_t i = first; i < last; ++i)
        {
            (mPlay.*kStretches[i])();
            if (::testing::Test::HasFatalFailure())
                return false;
        }
        return true;
    }

    TutorialPlay mPlay{mTime};
};

TEST_F(TutorialPlayTest, TheTutorialPlaysFromTheIntroOn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Play(0, std::size(kStretches)));
    EXPECT_EQ(mPlay.events, AllEvents());
}

// ---- A save game in the accident exercise ----

// What a loaded game must have as the saved one had it: the objectives, the
// timers, the tutorial's record, the camera switches, and the state of the
// units the steps switch.
struct TutorialState
{
    std::vector<std::string> lines;
    std::vector<std::pair<int32_t, kit::Vector>> positions;
};

TutorialState StateOf(EScene& scene, EMissionTutorial& mission)
{
    TutorialState state;
    std::vector<std::string>& lines = state.lines;
    const MissionVariables::ObjectiveMap& objectives = mission.GetObjectives().GetObjectives();
    for (const auto* node = objectives.First(); node != nullptr; node = objectives.Next(node))
        lines.push_back(std::string("objective ") + node->mValue->GetName().GetText() +
                        (node->mValue->IsDone() ? " done" : " open"));
    ObjectiveRegistry& timers = mission.GetTimers();
    for (const BLString& name : timers.GetRunningNames())
    {
        const MissionTimer* timer = timers.Find(name);
        lines.push_back(std::string("timer ") + name.GetText() + " mode " + std::to_string(timer->GetMode()) +
                        " every " + std::to_string(timer->GetIntervalMs()) + " ms, " +
                        std::to_string(timer->GetElapsedMs()) + " ms gone" +
                        (timer->IsPaused() ? " paused" : ""));
    }
    // the tutorial's record as a save writes it, word by word
    EMemoryArchive record;
    record.SetVersion(EScene::kSaveBodyVersion);
    EXPECT_TRUE(mission.SerializeTo(&record));
    BLBitStream* bits = record.GetStream();
    bits->SeekRead(0);
    uint32_t word = 0;
    for (uint32_t at = 0; at + 8 <= bits->GetBitLength(); at += 8)
    {
        uint32_t byte = 0;
        bits->ReadUnsigned32(&byte, 8);
        word = word * 31u + byte;
        if ((at / 8) % 16 == 15)
        {
            lines.push_back("record " + std::to_string(at / 128) + ": " + std::to_string(word));
            word = 0;
        }
    }
    lines.push_back("record end: " + std::to_string(word) + " of " + std::to_string(bits->GetBitLength()) +
                    " bits");
    lines.push_back(std::string("camera switches ") + (::CameraMoveEnabled ? "move " : "") +
                    (::CameraZoomEnabled ? "zoom " : "") + (::CameraRotateEnabled ? "rotate " : "") +
                    (::CameraEntryEnabled ? "entry" : ""));
    lines.push_back(std::string("cutscene mode ") + (mission.IsCutsceneMode() ? "on" : "off"));
    // the units the accident exercise switches
    std::vector<int32_t> units = {
        mission.GetNamedId(EMissionTutorial::kStreetHeli), mission.GetNamedId(EMissionTutorial::kStreetDummy),
        mission.GetNamedId(EMissionTutorial::kStreetFireDepartment),
        mission.GetNamedId(EMissionTutorial::kStreetCar), mission.GetNamedId(EMissionTutorial::kFireCar)};
    for (const std::vector<int32_t>* crew :
         {&mission.mFireCarCrew, &mission.mFireDepartmentCrew, &mission.mStreetHeliCrew})
        units.insert(units.end(), crew->begin(), crew->end());
    const EVehicle* heli = scene.GetVehicle(mission.GetNamedId(EMissionTutorial::kStreetHeli));
    if (heli != nullptr)
    {
        for (const int32_t seat : heli->mSeats)
        {
            if (seat != 0)
                units.push_back(seat);
        }
    }
    for (const int32_t id : units)
    {
        const EGenericObject* unit = scene.GetGenericObject(id);
        if (unit == nullptr)
        {
            lines.push_back("unit " + std::to_string(id) + " missing");
            continue;
        }
        std::string line =
            "unit " + std::to_string(id) + " " + TextOf(unit->GetName()) +
            (unit->mSelectable ? " selectable" : "") + (unit->IsCommandable() ? " commandable" : "") +
            (unit->IsHidden() ? " hidden" : "") + " flags " + std::to_string(unit->mFlags) + " commands";
        for (const char* command : {"MoveTo", "EnterCar", "EnterHouse", "FlyTo", "FlyToLanding", "EmptyCar",
                                    "Lift", "GetShears", "UseShears", "Heal"})
        {
            if (unit->HasCommand(BLString(command)))
                line += std::string(" ") + command;
        }
        if (const EPerson* person = EActor::AsPerson(const_cast<EGenericObject*>(unit)))
            line += " carries " + std::to_string(person->mCarriedPersonId) + " equipment " +
                    std::to_string(person->GetEquipment()) + " life " + std::to_string(person->mLifeState) +
                    " energy " + std::to_string(person->mEnergy) + " of " +
                    std::to_string(person->mMaxEnergy);
        if (unit->HasAction("EActionFlyTo"))
            line += " flying";
        lines.push_back(line);
        state.positions.push_back({id, unit->GetPosition()});
    }
    std::sort(lines.begin(), lines.end());
    return state;
}

struct SavePoint
{
    const char* name;
    // the stretches played before the save
    size_t before;
};

class TutorialSaveTest : public TutorialPlayTest, public ::testing::WithParamInterface<SavePoint>
{
protected:
    void SetUp() override
    {
        TutorialPlayTest::SetUp();
        // the save-game body's parts: the router's, the scene's sun and
        // ambient emitters, the radar without an interface
        ERouteFinder::InstallSceneParts();
        InstallSunAndAmbientParts();
        InstallDefaultRadarPart(mRadar);
        // the mission's record is compared in memory
        NetInstallBitStreamFactory();
        // the campaign, which started the tutorial, names it for the save
        GetSessionHooks().campaignCurrentMission = [] { return EMissionTutorial::kMissionNumber; };
    }
    void TearDown() override
    {
        GetSessionHooks() = SessionHooks();
        ERouteFinder::RemoveSceneParts();
        TutorialPlayTest::TearDown();
    }

    // The game systems go and fresh ones start, as when the program is
    // started again to load a save game.
    void RestartGameSystems()
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mScene->Clear();
        ERouteFinder::RemoveSceneParts();
        ERouteFinder::Destroy();
        ECommandManager::Destroy();
        Conditions::Destroy();
        QOR::Game::Destroy();
        QOR::ResetCameraInput();
        ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
        ECommandManager::Create()->CreateAll();
        ERouteFinder::Create();
        ERouteFinder::InstallSceneParts();
        QOR::Game::Create()->SetGameType(0);
        mPlay.game = nullptr;
        mPlay.mission = nullptr;
    }

    DefaultRadar mRadar;
};

TEST_P(TutorialSaveTest, ALoadedSaveGamePlaysOnToTheSameResult)
{
    const SavePoint& point = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Play(0, point.before));
    const TutorialState saved = StateOf(*mScene, *mPlay.mission);
    const BLWString path = OsPath("tutorial.vsg");
    ASSERT_TRUE(SaveGame(path, nullptr)) << ::testing::PrintToString(Errors());

    RestartGameSystems();
    mConsole->Forget();
    ASSERT_TRUE(LoadGame(path)) << ::testing::PrintToString(mConsole->Lines());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    mPlay.Attach();
    ASSERT_NE(mPlay.mission, nullptr);
    const TutorialState loaded = StateOf(*mScene, *mPlay.mission);
    // what the load lost or changed, line by line
    std::vector<std::string> lost;
    std::vector<std::string> changed;
    std::set_difference(saved.lines.begin(), saved.lines.end(), loaded.lines.begin(), loaded.lines.end(),
                        std::back_inserter(lost));
    std::set_difference(loaded.lines.begin(), loaded.lines.end(), saved.lines.begin(), saved.lines.end(),
                        std::back_inserter(changed));
    EXPECT_EQ(lost, changed);
    ASSERT_EQ(loaded.positions.size(), saved.positions.size());
    for (size_t i = 0; i < saved.positions.size(); ++i)
    {
        EXPECT_EQ(loaded.positions[i].first, saved.positions[i].first);
        EXPECT_LT(std::hypot(loaded.positions[i].second.x - saved.positions[i].second.x,
                             loaded.positions[i].second.y - saved.positions[i].second.y),
                  1.0f)
            << loaded.positions[i].first;
    }

    // played on the same way from there, to the same end
    ASSERT_TRUE(Play(point.before, std::size(kStretches)));
    EXPECT_EQ(mPlay.events, AllEvents());
}

INSTANTIATE_TEST_SUITE_P(AccidentExercise, TutorialSaveTest,
                         ::testing::Values(SavePoint{"TheHelicopterOnItsLandingFlight", 4},
                                           SavePoint{"TheDummyCarriedToTheMarker", 6}),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return info.param.name; });

// ---- The accident exercise's waits, by play ----

// The street helicopter's choice counts only while it has not landed: the
// player who lets it go on its way to the landing area has to choose it
// again, and after the landing letting it go keeps it counted. A dummy set
// down away from the street marker leaves its objective open and the marker
// waiting until it is lifted again and carried there; then the training plays
// on to its end.
TEST_F(TutorialPlayTest, TheTrainingWaitsForTheHelicoptersChoiceAndForTheDummyAtTheStreetMarker)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // to the helicopter's landing flight
    ASSERT_TRUE(Play(0, 4));
    EMissionTutorial* mission = mPlay.mission;
    EScene* scene = EScene::GetInstance();
    EVehicle* heli = mPlay.Vehicle(EMissionTutorial::kStreetHeli);
    ASSERT_NE(heli, nullptr);
    const auto done = [&](const char* id)
    {
        const auto* objective = mission->GetObjectives().Find(BLString(id));
        return objective != nullptr && objective->IsDone();
    };
    ASSERT_TRUE(done("TUT_OBJECTIVE_12"));
    scene->ClearSelection(false);
    EXPECT_FALSE(done("TUT_OBJECTIVE_12")) << "let go on its way";
    EXPECT_TRUE(scene->AddToSelection(heli, false));
    EXPECT_TRUE(done("TUT_OBJECTIVE_12"));
    ASSERT_TRUE(mPlay.Until([&] { return mission->mStreetHeliLanded; }, 20 * 120))
        << ::testing::PrintToString(mPlay.events);
    scene->ClearSelection(false);
    EXPECT_TRUE(done("TUT_OBJECTIVE_12")) << "let go after the landing";

    // the car cut open, the dummy lifted and on its way to the marker
    ASSERT_TRUE(Play(4, 6));
    EPerson* bearer = mPlay.Bearer();
    EPerson* dummy = mPlay.Dummy();
    ASSERT_TRUE(bearer != nullptr && dummy != nullptr);
    const ELiquid* marker = scene->GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
    ASSERT_NE(marker, nullptr);
    const kit::Vector markerAt = marker->GetCenter();
    // he turns off and sets it down 400 from the marker's middle
    mPlay.clicked = markerAt + kit::Vector(0.0f, -400.0f, 0.0f);
    const kit::Vector away = mPlay.clicked;
    ASSERT_TRUE(mPlay.Order(bearer, "MoveTo", nullptr));
    ASSERT_TRUE(mPlay.Until([&] { return TutorialPlay::Near(bearer, away, 30.0f) && !bearer->HasActions(); },
                            20 * 60))
        << TutorialPlay::Describe(bearer);
    ASSERT_TRUE(mPlay.Order(bearer, "UnloadPerson", bearer));
    ASSERT_TRUE(mPlay.Until([&] { return bearer->mCarriedPersonId == -1 && !bearer->HasActions(); }, 20 * 30))
        << TutorialPlay::Describe(bearer);
    EXPECT_FALSE(TutorialPlay::Near(dummy, markerAt, 150.0f));
    EXPECT_FALSE(mission->mDummyUnloaded);
    EXPECT_FALSE(done("TUT_OBJECTIVE_19"));
    EXPECT_EQ(mission->GetNamedId(EMissionTutorial::kStreetMarker), marker->GetId());
    EXPECT_TRUE(marker->IsActive());
    EXPECT_TRUE(bearer->mSelectable) << "the doctor is not offered yet";
    EXPECT_EQ(mPlay.NewEvents(), std::vector<std::string>{});

    // lifted again and carried to the marker, the training goes on
    ASSERT_TRUE(mPlay.Order(bearer, "Lift", dummy));
    ASSERT_TRUE(mPlay.Until(
        [&] { return bearer->mCarriedPersonId == dummy->GetId() && !bearer->HasActions(); }, 20 * 60))
        << TutorialPlay::Describe(bearer);
    mPlay.clicked = markerAt;
    ASSERT_TRUE(mPlay.Order(bearer, "MoveTo", nullptr));
    ASSERT_TRUE(Play(6, std::size(kStretches)));
    EXPECT_EQ(mPlay.events, AllEvents());
}

} // namespace tutorialtest
