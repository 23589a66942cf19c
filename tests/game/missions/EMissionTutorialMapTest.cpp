// The tutorial on its committed sample training ground: the map is what
// the writers write, every name binds, the background scenes run on it,
// and the tutorial is played through the controller's frames.

#include "EMissionTutorialFixture.h"
#include "game/controller/UnitCatalogue.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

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
    {"Prototypes/Persons/Ambulance/paramedics.k7p", "data/data/prototypes/persons/ambulance/paramedics.k7p"},
    {"Prototypes/Persons/Ambulance/paramedicsinjured.k7p",
     "data/data/prototypes/persons/ambulance/paramedicsinjured.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"specs/missions/tutorial.xml", "data/data/specs/missions/tutorial.xml"},
    {kMapHeliFile, "data/data/prototypes/vehicles/police/phc.k7p"},
    {"Models/Vehicles/Heli/heli.model", "data/data/models/vehicles/heli/heli.model"},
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
const char* const kMapCameraLocations[] = {
    "cutscene1",   "cutscene2",   "cutscene3",   "2_cutscene1", "2_cutscene2",
    "2_cutscene3", "3_cutscene1", "3_cutscene2", "3_cutscene3",
};

// The two markers' squares: the landing marker's corner, then the street
// marker's 800 along x.
const kit::Vector kLandingMarkerAt(1000.0f, 12000.0f, 0.0f);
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
        at = kLandingMarkerAt.x;
        for (const char16_t* name : {u"Heli_Landemarkierung", u"Street_Marker"})
        {
            auto* marker = static_cast<ELiquid*>(mScene->CreateLiquid());
            ASSERT_NE(marker, nullptr);
            marker->SetName(BLWString(name));
            EPolygon outline;
            Outline(outline, at, kLandingMarkerAt.y, kMarkerSize);
            marker->SetPolygon(outline, true);
            marker->SetLevel(0.7f);
            at += 800.0f;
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
            // every path is a round that ends near where it began: a path's
            // end is reached at its lane's first point
            const std::vector<kit::Vector> points = {
                kit::Vector(at, 14000.0f, 0.0f), kit::Vector(at + 300.0f, 14600.0f, 0.0f),
                kit::Vector(at - 100.0f, 14500.0f, 0.0f), kit::Vector(at + 20.0f, 14030.0f, 0.0f)};
            for (const kit::Vector& point : points)
                path->GetCentreLine().AddPoint(point, false);
            path->RebuildLanes();
            at += 400.0f;
        }
        at = 1000.0f;
        const kit::Vector look(45.0f, 30.0f, 0.0f);
        for (const char* name : kMapCameraLocations)
        {
            mScene->AddCameraLocation(BLString(name), kit::Vector(at, 1000.0f, 2500.0f), look);
            at += 1500.0f;
        }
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
TEST_F(TutorialMapTest, TheTutorialPlaysFromTheIntroOn)
{
    CopyCommittedSample(kMapFile, kRepoMapFile);
    // the units of the fire engines' and the rescue helicopter's crews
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
    bool noticeShown = false;
    bool noticeAccepted = false;
    GetTutorialHooks().showTutorialNotice = [&] { noticeShown = true; };
    InterfaceHooks& ui = GetInterfaceHooks();
    ui.isNoticeAttached = [&] { return noticeShown; };
    ui.noticeAnswer = [&] { return noticeAccepted; };
    // the notice dialog was closed with "btnOk"
    GetTutorialHooks().isNoticeAccepted = [&] { return noticeAccepted; };
    std::vector<int32_t> started;
    GetFrameHooks().startCampaignMission = [&](int32_t index, bool) { started.push_back(index); };
    QOR::Game* game = missiontest::LoadAndStartMission(EMissionTutorial::kMissionNumber, Mod(kMapFile));
    ASSERT_NE(game, nullptr);
    auto* mission = static_cast<EMissionTutorial*>(game->GetMission());
    const auto frames = [&](auto done, int32_t limit)
    { return missiontest::FramesUntil(mTime, game, done, limit) < limit; };
    // objectives in the order they appear and are done
    std::vector<std::string> events;
    const auto note = [&]
    {
        for (int32_t n = 1; n <= 24; ++n)
        {
            char id[32];
            std::snprintf(id, sizeof id, "TUT_OBJECTIVE_%02d", n);
            const MissionObjective* objective = mission->GetObjectives().Find(BLString(id));
            const std::string added = std::string("add ") + (id + 14);
            const std::string done = std::string("done ") + (id + 14);
            if (objective != nullptr && std::find(events.begin(), events.end(), added) == events.end())
                events.push_back(added);
            if (objective != nullptr && objective->IsDone() &&
                std::find(events.begin(), events.end(), done) == events.end())
                events.push_back(done);
        }
        return false;
    };
    // what the program's frame does after the game's: every entity's
    // animations move on by the frame's time
    const auto animate = []
    {
        kit::Game& engine = kit::GetGame();
        for (int32_t i = 0; i < engine.GetEntityCount(); ++i)
        {
            kit::Entity* entity = engine.GetEntity(i);
            if (entity != nullptr && entity->GetAnimConfig() != nullptr)
                entity->HandleAnimations(0.05f);
        }
    };
    const auto until = [&](auto done, int32_t limit)
    {
        return frames(
            [&]
            {
                animate();
                note();
                return done();
            },
            limit);
    };

    // a camera key held for a second through the kit's keyboard and its
    // handler, then let go
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    const auto hold = [&](const char* key, auto handler)
    {
        keys.SetKeyDown(kit::FindKeyCode(key), true);
        handler(1.0f);
        for (int32_t i = 0; i < 20; ++i)
            missiontest::StepFrame(mTime, game);
        keys.SetKeyDown(kit::FindKeyCode(key), false);
        handler(-1.0f);
    };

    // the intro flies its path and hands over to the notice
    ASSERT_TRUE(until([&] { return mission->mIntroStarted && mission->GetCameraStage() == 0; }, 20 * 120));
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
    ASSERT_TRUE(until([&] { return noticeShown; }, 20 * 30));
    noticeAccepted = true;
    // the welcome, the letterbox going, then the move objective
    ASSERT_TRUE(until([&] { return ::CameraMoveEnabled; }, 20 * 40));
    hold("Up", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kUp, value); });
    ASSERT_TRUE(until([&] { return mission->mWatchCameraRotate; }, 20 * 30))
        << ::testing::PrintToString(events);
    // rotation alone, then zoom alone
    EXPECT_FALSE(::CameraMoveEnabled);
    QOR::OnCameraToggleRotate(1.0f);
    hold("Left", [](float value) { QOR::OnCameraDirectionKey(QOR::CameraKey::kLeft, value); });
    QOR::OnCameraToggleRotate(-1.0f);
    ASSERT_TRUE(until([&] { return mission->mWatchCameraZoom; }, 20 * 30))
        << ::testing::PrintToString(events);
    hold("NP+", [](float value) { QOR::OnCameraZoomIn(value); });
    // the fire area's introduction, and the fire engine drives in
    ASSERT_TRUE(until([&] { return mission->mFireCarArrived; }, 20 * 180))
        << ::testing::PrintToString(events);
    EXPECT_EQ(events, (std::vector<std::string>{"add 01", "done 01", "add 02", "done 02", "add 03", "done 03",
                                                "add 04", "done 04", "add 05"}));
    EXPECT_EQ(mission->GetCameraStage(), 0);
    EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled);
    // the player selects the fire engine, which only now may be selected
    EVehicle* engine = mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kFireCar));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(mScene->AddToSelection(engine, false));
    missiontest::StepFrame(mTime, game);
    note();
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"done 05", "add 06"}));
    // the map's fire engines got their crews from the unit catalogue as the
    // tutorial changed the lists: two with masks, two of the street crew
    // holding their gloves
    const auto crew = [&](const EVehicle* vehicle)
    {
        std::vector<std::string> files;
        for (const int32_t seat : vehicle->mSeats)
        {
            const EPerson* person = seat != 0 ? mScene->GetPerson(seat) : nullptr;
            if (person != nullptr)
                files.push_back(
                    std::filesystem::path(person->GetPrototype()->GetFileName().ToNarrow().GetText())
                        .filename()
                        .string());
        }
        return files;
    };
    EXPECT_EQ(crew(engine), (std::vector<std::string>{"firefightermask.k7p", "firefightermask.k7p"}));
    const EVehicle* street = mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetFireDepartment));
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(crew(street), (std::vector<std::string>{"firefighter.k7p", "firefighter.k7p"}));
    for (const int32_t seat : street->mSeats)
    {
        if (seat != 0)
        {
            EXPECT_EQ(mScene->GetPerson(seat)->GetEquipment(), 0x200000);
        }
    }
    // the player empties the fire engine: its crew is out, kept from the
    // player, and the engine locked
    ECommand* emptyCar = ECommandManager::GetInstance()->Find(BLString("EmptyCar"));
    ASSERT_NE(emptyCar, nullptr);
    ASSERT_TRUE(game->IssueCommand(emptyCar, engine, 0, false, false));
    ASSERT_TRUE(until([&] { return mission->mFireCarEmptied; }, 20 * 30)) << ::testing::PrintToString(events);
    EXPECT_EQ(engine->GetNumPassengers(), 0);
    ASSERT_EQ(mission->mFireCarCrew.size(), 2u);
    for (const int32_t id : mission->mFireCarCrew)
        EXPECT_FALSE(mScene->GetPerson(id)->mSelectable);
    // a van of the background may not be selected
    EXPECT_FALSE(
        mScene->AddToSelection(mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetCar)), false));
    EXPECT_EQ(game->GetMission(), mission);
    EXPECT_EQ(mission->GetResult(), 0);

    // ---- The fire exercise: the player's orders go to the selected unit
    // through the controller, as the command bar hands them over
    ECommandManager* commands = ECommandManager::GetInstance();
    const auto command = [&](const char* name)
    {
        ECommand* found = commands->Find(BLString(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    const auto order = [&](EGenericObject* unit, const char* name, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        return game->IssueCommand(command(name), target, 0, false, false);
    };
    auto newEvents = [&, seen = size_t{0}]() mutable
    {
        std::vector<std::string> fresh(events.begin() + static_cast<std::ptrdiff_t>(seen), events.end());
        seen = events.size();
        return fresh;
    };
    newEvents();
    // one crew member is offered, a firefighter
    ASSERT_TRUE(until([&] { return mission->mAwaitFirefighterSelection; }, 20 * 5));
    EPerson* first = mScene->GetPerson(mission->mFireCarCrew[0]);
    EPerson* second = mScene->GetPerson(mission->mFireCarCrew[1]);
    EXPECT_TRUE(first->mSelectable);
    EXPECT_FALSE(second->mSelectable);
    EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), first));
    // selecting him offers the hose; he takes it from the engine
    ASSERT_TRUE(order(first, "GetFirehose", engine));
    EXPECT_TRUE(mission->mFirehoseAllowed);
    ASSERT_TRUE(until([&] { return mission->mFirstHoseTaken; }, 20 * 60)) << ::testing::PrintToString(events);
    EXPECT_EQ(first->GetEquipment() & 256, 256);
    EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), first));
    // the hose goes only at the burning house; the extinguishing man is
    // locked and goes on
    EGenericObject* burning = mScene->GetGenericObject(mission->GetNamedId(EMissionTutorial::kBurningHouse));
    EGenericObject* coolable =
        mScene->GetGenericObject(mission->GetNamedId(EMissionTutorial::kCoolableHouse));
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(coolable, nullptr);
    EXPECT_FALSE(order(first, "Extinguish", coolable));
    ASSERT_TRUE(order(first, "Extinguish", burning));
    ASSERT_TRUE(until([&] { return mission->mExtinguishStarted; }, 20 * 90))
        << ::testing::PrintToString(events);
    EXPECT_FALSE(first->mSelectable);
    EXPECT_TRUE(first->HasAction("EActionExtinguish"));
    // his hose runs from the hydrant the order chose
    EXPECT_NE(first->GetFirehoseId(), -1);
    // five seconds on, the second man is offered and may take a hose
    ASSERT_TRUE(until([&] { return mission->mAwaitSecondHose; }, 20 * 10));
    EXPECT_TRUE(second->mSelectable);
    EXPECT_TRUE(mission->IsCommandAvailable(BLString("GetFirehose"), second));
    ASSERT_TRUE(order(second, "GetFirehose", engine));
    ASSERT_TRUE(until([&] { return mission->mSecondHoseTaken; }, 20 * 60))
        << ::testing::PrintToString(events);
    EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetFirehose"), second));
    // the burning house is no longer to be extinguished by the player; the
    // second man cools the other house
    EXPECT_FALSE(order(second, "Extinguish", burning));
    EXPECT_FALSE(order(second, "Cool", burning));
    ASSERT_TRUE(order(second, "Cool", coolable));
    ASSERT_TRUE(until([&] { return mission->mCoolingStarted; }, 20 * 90)) << ::testing::PrintToString(events);
    EXPECT_FALSE(second->mSelectable);
    // the houses' times run out and the accident exercise is introduced
    ASSERT_TRUE(until([&] { return mission->GetCameraStage() == 6; }, 20 * 120))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 06", "add 07", "done 07", "add 08", "done 08",
                                                     "add 09", "add 10", "done 10", "add 11", "done 11"}));
    EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_09")), nullptr);
    EXPECT_FALSE(burning->IsBurningOutside());
    EXPECT_EQ(burning->mFlags & 128, 0u);
    EXPECT_EQ(coolable->mFlags & 128, 0u);

    // ---- The accident exercise: the street helicopter flies in
    ASSERT_TRUE(until([&] { return mission->mStreetHeliArrived; }, 20 * 180))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"add 12"}));
    EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_10")), nullptr);
    EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_11")), nullptr);

    // the player's helicopter lands inside the landing area, where the
    // command bar's click put the order's point
    EVehicle* heli = mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetHeli));
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(crew(heli), (std::vector<std::string>{"doctor.k7p", "paramedics.k7p"}));
    kit::Vector clicked;
    GetCommandBarHooks().clickedPosition = [&] { return clicked; };
    EXPECT_TRUE(mScene->AddToSelection(heli, false));
    missiontest::StepFrame(mTime, game);
    note();
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 12", "add 13"}));
    const kit::Vector inside = kLandingMarkerAt + kit::Vector(kMarkerSize / 2, kMarkerSize / 2, 0.0f);
    clicked = inside + kit::Vector(0.0f, 2.0f * kMarkerSize, 0.0f);
    EXPECT_FALSE(mission->CanIssueCommand(BLString("FlyToLanding"), heli, nullptr));
    EXPECT_FALSE(game->IssueCommand(command("FlyToLanding"), nullptr, 0, false, false));
    clicked = inside;
    ASSERT_TRUE(game->IssueCommand(command("FlyToLanding"), nullptr, 0, false, false));
    ASSERT_TRUE(until([&] { return mission->mStreetHeliLanded; }, 20 * 120))
        << ::testing::PrintToString(events);
    EXPECT_FALSE(heli->HasCommand(BLString("FlyToLanding")));
    // its crew gets out; a firefighter of the street crew is offered the
    // shears
    ASSERT_TRUE(order(heli, "EmptyCar", heli));
    ASSERT_TRUE(until([&] { return mission->mStreetHeliEmptied; }, 20 * 30))
        << ::testing::PrintToString(events);
    EXPECT_FALSE(heli->mSelectable);
    ASSERT_EQ(mission->mStreetHeliCrew.size(), 2u);
    ASSERT_EQ(mission->mFireDepartmentCrew.size(), 2u);
    EPerson* cutter = mScene->GetPerson(mission->mFireDepartmentCrew[0]);
    EPerson* bearer = mScene->GetPerson(mission->mFireDepartmentCrew[1]);
    EXPECT_TRUE(cutter->mSelectable);
    EXPECT_FALSE(bearer->mSelectable);
    EXPECT_TRUE(mission->IsCommandAvailable(BLString("GetShears"), cutter));
    EVehicle* streetEngine = mScene->GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetFireDepartment));
    ASSERT_TRUE(order(cutter, "GetShears", streetEngine));
    ASSERT_TRUE(until([&] { return mission->mShearsTaken; }, 20 * 60)) << ::testing::PrintToString(events);
    EXPECT_FALSE(mission->IsCommandAvailable(BLString("GetShears"), cutter));
    // he cuts the car open
    EGenericObject* car = mScene->GetGenericObject(mission->GetNamedId(EMissionTutorial::kStreetCar));
    ASSERT_TRUE(order(cutter, "UseShears", car));
    ASSERT_TRUE(until([&] { return mission->mCarOpened; }, 20 * 60)) << ::testing::PrintToString(events);
    EPerson* dummy = mScene->GetPerson(mission->GetNamedId(EMissionTutorial::kStreetDummy));
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->mSelectable);
    EXPECT_FALSE(cutter->mSelectable);
    EXPECT_TRUE(bearer->mSelectable);
    EXPECT_EQ(game->GetMission(), mission);
    EXPECT_EQ(mission->GetResult(), 0);

    // ---- The rescue: the other street firefighter lifts the dummy
    newEvents();
    // the map's dummy lies injured in the car
    EXPECT_EQ(dummy->mLifeState, kPersonInjured);
    ASSERT_TRUE(order(bearer, "Lift", dummy));
    ASSERT_TRUE(until([&] { return mission->mDummyLifted; }, 20 * 60)) << ::testing::PrintToString(events);
    EXPECT_EQ(bearer->mCarriedPersonId, dummy->GetId());
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 17", "add 18", "done 18", "add 19"}));
    // he carries it to the street marker and sets it down there
    const ELiquid* streetMarker = mScene->GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
    ASSERT_NE(streetMarker, nullptr);
    const kit::Vector markerAt = streetMarker->GetCenter();
    clicked = markerAt;
    ASSERT_TRUE(order(bearer, "MoveTo", nullptr));
    const auto near = [&](const EGenericObject* unit, const kit::Vector& at, float reach)
    {
        const kit::Vector position = unit->GetPosition();
        return std::hypot(position.x - at.x, position.y - at.y) <= reach;
    };
    ASSERT_TRUE(until([&] { return near(bearer, markerAt, 100.0f) && !bearer->HasActions(); }, 20 * 120))
        << ::testing::PrintToString(events);
    // the set-down order is given to the bearer himself
    ASSERT_TRUE(order(bearer, "UnloadPerson", bearer));
    ASSERT_TRUE(until([&] { return mission->mDummyUnloaded; }, 20 * 30)) << ::testing::PrintToString(events);
    EXPECT_EQ(bearer->mCarriedPersonId, -1);
    EXPECT_TRUE(near(dummy, markerAt, 150.0f));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 19", "add 20"}));
    // the marker is done with; the street crew is locked and the doctor
    // offered, not the stretcher team
    EXPECT_EQ(mission->GetNamedId(EMissionTutorial::kStreetMarker), 0);
    EXPECT_FALSE(streetMarker->IsActive());
    for (const int32_t id : mission->mFireDepartmentCrew)
    {
        EXPECT_FALSE(mScene->GetPerson(id)->mSelectable);
        EXPECT_FALSE(mScene->GetPerson(id)->IsCommandable());
    }
    EPerson* doctor = nullptr;
    EPerson* paramedic = nullptr;
    for (const int32_t id : mission->mStreetHeliCrew)
    {
        EPerson* member = mScene->GetPerson(id);
        ASSERT_NE(member, nullptr);
        (member->CanHeal() ? doctor : paramedic) = member;
    }
    ASSERT_TRUE(doctor != nullptr && paramedic != nullptr);
    EXPECT_TRUE(paramedic->IsParamedic());
    EXPECT_TRUE(doctor->mSelectable);
    EXPECT_FALSE(paramedic->mSelectable);

    // the doctor treats the dummy until it is stable
    ASSERT_TRUE(order(doctor, "Heal", dummy));
    ASSERT_TRUE(until([&] { return mission->mDummyStabilised; }, 20 * 60))
        << ::testing::PrintToString(events);
    EXPECT_TRUE(mission->mDummyTreated);
    EXPECT_FALSE(doctor->IsCommandable());
    EXPECT_TRUE(doctor->HasAction("EActionTreatPerson"));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 20", "add 21", "done 21", "add 22"}));
    for (const char* gone : {"TUT_OBJECTIVE_17", "TUT_OBJECTIVE_18", "TUT_OBJECTIVE_19", "TUT_OBJECTIVE_20"})
        EXPECT_EQ(mission->GetObjectives().Find(BLString(gone)), nullptr) << gone;
    EXPECT_TRUE(paramedic->mSelectable);

    // the stretcher team lifts it; the doctor is no longer to be chosen
    ASSERT_TRUE(order(paramedic, "Lift", dummy));
    EXPECT_FALSE(doctor->mSelectable);
    ASSERT_TRUE(until([&] { return mission->mDummyLiftedAgain; }, 20 * 60))
        << ::testing::PrintToString(events);
    EXPECT_EQ(paramedic->mCarriedPersonId, dummy->GetId());
    EXPECT_EQ(std::filesystem::path(paramedic->GetPrototype()->GetFileName().ToNarrow().GetText())
                  .filename()
                  .string(),
              "paramedicsinjured.k7p");
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 22", "add 23", "done 23", "add 24"}));
    EXPECT_TRUE(heli->mSelectable);

    // it boards the helicopter with the dummy, which flies off
    ASSERT_TRUE(order(paramedic, "EnterCar", heli));
    ASSERT_TRUE(until([&] { return mission->mParamedicBoarded; }, 20 * 60))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 24"}));
    EXPECT_TRUE(dummy->IsHidden());
    EXPECT_EQ(paramedic->mCarriedPersonId, -1);
    EXPECT_FALSE(paramedic->mSelectable || paramedic->IsCommandable());
    EXPECT_FALSE(heli->mSelectable || heli->IsCommandable());
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled || ::CameraEntryEnabled);
    EXPECT_TRUE(heli->HasAction("EActionFlyTo"));
    const kit::Vector boarded = heli->GetPosition();
    const int32_t heliId = heli->GetId();

    // the final cutscene, its letterbox closing, and the win
    ASSERT_TRUE(until([&] { return mission->mCompleted; }, 20 * (9 + 15 + 5 + 5)))
        << ::testing::PrintToString(events);
    EXPECT_GT(heli->GetPosition().x, boarded.x + 100.0f);
    EXPECT_GT(heli->GetPosition().y, boarded.y + 100.0f);
    EXPECT_TRUE(started.empty());
    // the notice was confirmed: at the next frame the controller ends the
    // session and hands the campaign's first mission on
    missiontest::StepFrame(mTime, game);
    EXPECT_EQ(game->GetMission(), nullptr);
    EXPECT_EQ(started, (std::vector<int32_t>{1}));
    // the scene was reset
    EXPECT_EQ(mScene->GetVehicle(heliId), nullptr);
}

} // namespace tutorialtest
