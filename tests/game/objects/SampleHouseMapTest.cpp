// The sample map under data/: a house, a plain object, a person and an open
// house (the sample shed, its entrance locked) on an empty terrain, with the
// house's prototype (its model is the one tools/samples/make_models.py
// writes). The generator below makes them with the program's own writers
// (the prototype writer, the scene's map chunk, the conditions chunk in the
// map container); the test loads the committed map through the game
// controller.
//
// To regenerate them after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='SampleHouseMap*'

#include "KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/world/Conditions.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace
{

// What the generator writes.
const SampleFile kMade[] = {
    {"Prototypes/Houses/Samples/house.k7p", "data/data/prototypes/houses/samples/house.k7p"},
    {"Maps/Samples/houses.k7m", "data/data/maps/samples/houses.k7m"},
};
// The committed samples the map uses besides.
const SampleFile kUsed[] = {
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Prototypes/Objects/Samples/crate.k7p", "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Prototypes/Persons/Samples/civilian.k7p", "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {"Prototypes/OpenHouses/Samples/shed_floor.k7p",
     "data/data/prototypes/openhouses/samples/shed_floor.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_ceiling.k7p",
     "data/data/prototypes/openhouses/samples/shed_ceiling.k7p"},
    {"Prototypes/OpenHouses/Samples/shed_wall.k7p", "data/data/prototypes/openhouses/samples/shed_wall.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Models/OpenHouses/shed.model", "data/data/models/openhouses/shed.model"},
    {"Models/OpenHouses/panel.model", "data/data/models/openhouses/panel.model"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
};

constexpr const char16_t* kMapPath = u"mod:Maps/Samples/houses.k7m";
constexpr int32_t kHouseId = 100;
constexpr int32_t kCrateId = 200;
constexpr int32_t kPersonId = 300;
constexpr int32_t kShedId = 400;
// the open house's traits: its entrance locked, and accessible
constexpr uint32_t kShedFlags = 0x2 | 0x40;

class SampleHouseMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        for (const char* folder : {"Prototypes/Houses/Samples", "Prototypes/OpenHouses/Samples",
                                   "Prototypes/Vehicles/Samples", "Maps/Samples"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        ScanCommittedSamples(kUsed);
    }

    void TearDown() override
    {
        Conditions::Destroy();
        QOR::Game::Destroy();
        KindTest::TearDown();
    }

    void MakeHousePrototype()
    {
        EPrototype house(EPrototype::kTypeHouse, BLWString(u""), BLWString(u"Sample house"),
                         Mod("Prototypes/Houses/Samples/house.k7p"));
        house.mModelName = BLWString(u"mod:Models/Houses/house.model");
        house.mCollision = true;
        // the walls the route finder's volume is made of: the sample
        // house's footprint and height
        PhysicsGeom walls;
        walls.mClass = 1;
        walls.mSize[0] = 300.0f;
        walls.mSize[1] = 300.0f;
        walls.mSize[2] = 200.0f;
        walls.mPosition[2] = 100.0f;
        house.mPhysics.AddRigidBody().mGeoms.push_back(walls);
        house.AddCommand(BLString("Extinguish"));
        auto roof = std::make_unique<EPrototypeFireChild>(BLWString(u"Roof"), kit::Vector(0, 0, 200), 40.0f,
                                                          150.0f, BLString("Wood"));
        roof->mId = 1;
        // the flames a player sees: the small fire's as it starts, the
        // large fire's as it takes hold
        roof->AddSmallFireEffect(BLString("smallfire01"), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0));
        roof->AddLargeFireEffect(BLString("largefire01"), kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
        house.AddFireChild(std::move(roof));
        auto hall = std::make_unique<EPrototypeFireChild>(BLWString(u"Hall"), kit::Vector(0, 0, 50), 40.0f,
                                                          120.0f, BLString("Wood"));
        hall->mId = 2;
        hall->mInHouse = true;
        hall->AddSmallFireEffect(BLString("smallfire01"), kit::Vector(0, 0, 0), kit::Vector(0, 0, 0));
        hall->AddLargeFireEffect(BLString("largefire01"), kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
        house.AddFireChild(std::move(hall));
        ASSERT_TRUE(house.Save());
    }

    // The scene's objects written as a map file: the container's tag and
    // version, the scene chunk, the conditions chunk, the shadow values.
    void MakeMap()
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        manager->ScanPrototypes();
        struct Placed
        {
            const char16_t* prototype;
            int32_t id;
            const char16_t* name;
            kit::Vector position;
        };
        const Placed placed[] = {
            {u"mod:Prototypes/Houses/Samples/house.k7p", kHouseId, u"Sample house",
             kit::Vector(2000, 2000, 0)},
            {u"mod:Prototypes/Objects/Samples/crate.k7p", kCrateId, u"Crate", kit::Vector(2300, 2000, 0)},
            {u"mod:Prototypes/Persons/Samples/civilian.k7p", kPersonId, u"Walker",
             kit::Vector(2300, 2200, 0)},
            {u"mod:Prototypes/OpenHouses/Samples/shed_floor.k7p", kShedId, u"Sample shed",
             kit::Vector(2600, 2600, 0)},
        };
        for (const Placed& p : placed)
        {
            EPrototype* prototype = manager->GetPrototype(BLWString(p.prototype));
            ASSERT_NE(prototype, nullptr) << U(BLWString(p.prototype));
            EActor* actor = mScene->CreateObject(prototype, p.id);
            ASSERT_NE(actor, nullptr);
            ASSERT_EQ(actor->GetId(), p.id);
            actor->SetName(BLWString(p.name));
            EActor::AsGenericObject(actor)->SetPosition(p.position);
        }
        EActor::AsGenericObject(mScene->GetActor(kShedId))->SetFlagWord(kShedFlags);
        // the house's record stores its fire states: the roof burns, the
        // hall is switched off
        for (EActor* actor : EActor::AsGenericObject(mScene->GetActor(kHouseId))->mFireObjects)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            ASSERT_NE(fire, nullptr);
            const bool roof = fire->GetFireChildId() == 1;
            fire->SetActive(roof);
            fire->SetFireBurning(roof);
        }
        ASSERT_TRUE(WriteSceneAsMap("Maps/Samples/houses.k7m"));
    }
};

TEST_F(SampleHouseMapTest, TheGeneratorWritesTheSamplesWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeHousePrototype();
    MakeMap();
    for (const SampleFile& file : kMade)
        CommitSample(file.mod, file.repo);
}

TEST_F(SampleHouseMapTest, TheCommittedMapLoadsItsHouseObjectAndPerson)
{
    CopyCommittedSamples(kMade);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    // a running mission lets stored fires burn again
    game->SetMission(new EMission());
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(BLWString(kMapPath)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);

    EHouse* house = EActor::AsHouse(mScene->GetActor(kHouseId));
    EObject* crate = EActor::AsObject(mScene->GetActor(kCrateId));
    EPerson* person = EActor::AsPerson(mScene->GetActor(kPersonId));
    ASSERT_NE(house, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(person, nullptr);
    // their own prototypes, not the dummies
    EXPECT_EQ(house->GetPrototypeFileA(), "mod:Prototypes/Houses/Samples/house.k7p");
    EXPECT_EQ(crate->GetPrototypeFileA(), "mod:Prototypes/Objects/Samples/crate.k7p");
    EXPECT_EQ(person->GetPrototypeFileA(), "mod:Prototypes/Persons/Samples/civilian.k7p");
    EXPECT_TRUE(house->mMissingPrototypeFile.IsEmpty());
    EXPECT_EQ(house->GetNameA(), "Sample house");
    EXPECT_FLOAT_EQ(person->GetPosition().y, 2200.0f);
    EXPECT_NE(house->GetEntity(), nullptr);
    EXPECT_NE(crate->GetEntity(), nullptr);

    // the open house, from its own prototype, with its traits
    EOpenHouse* shed = mScene->GetOpenHouse(kShedId);
    ASSERT_NE(shed, nullptr);
    EXPECT_EQ(shed->GetPrototypeFileA(), "mod:Prototypes/OpenHouses/Samples/shed_floor.k7p");
    EXPECT_EQ(shed->GetFlags(), kShedFlags);
    EXPECT_FLOAT_EQ(shed->GetPosition().x, 2600.0f);
    EXPECT_NE(shed->GetEntity(), nullptr);
    // its entrance door, once the house has a state for it, is locked
    ASSERT_NE(shed->GetHousePrototype(), nullptr);
    const EPrototypeDoor* entrance = shed->GetHousePrototype()->FindEntranceDoor();
    ASSERT_NE(entrance, nullptr);
    const auto state = shed->GetDoorStates().find(entrance->mId);
    if (state != shed->GetDoorStates().end())
    {
        EXPECT_EQ(state->second.mState, EOpenHouse::kDoorLocked);
    }

    // the house has its prototype's fire objects, with the states its record
    // stored; the active one stands at its description's point
    ASSERT_EQ(house->mFireObjects.size(), 2u);
    EFireObject* roof = nullptr;
    EFireObject* hall = nullptr;
    for (EActor* actor : house->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(mScene->GetFireObject(fire->GetId()), fire);
        EXPECT_EQ(fire->GetOwner(), house);
        (fire->GetFireChildId() == 1 ? roof : hall) = fire;
    }
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(roof->IsActive());
    EXPECT_TRUE(roof->IsFireBurning());
    EXPECT_TRUE(roof->IsRegistered());
    EXPECT_FALSE(hall->IsActive());
    EXPECT_FALSE(hall->IsFireBurning());
    EXPECT_TRUE(hall->IsInHouse());
    EXPECT_FLOAT_EQ(roof->GetPosition().x, 2000.0f);
    EXPECT_FLOAT_EQ(roof->GetPosition().z, 200.0f);
    // the water cannon aims at the burning roof, not at the house's own point
    const kit::Vector aim = house->GetCommandTargetPosition(crate, 26, nullptr);
    EXPECT_FLOAT_EQ(aim.x, roof->GetPosition().x);
    EXPECT_FLOAT_EQ(aim.z, 200.0f);
    // written again, the record keeps the same states
    house->mFireStates.clear();
    ASSERT_FALSE(WriteRecord(*house).empty());
    const std::map<int32_t, std::pair<bool, bool>> stored = {{1, {true, true}}, {2, {false, false}}};
    EXPECT_EQ(house->mFireStates, stored);
}

} // namespace

namespace
{

TEST_F(SampleHouseMapTest, PlainObjectsNamedAsTrafficLightsSetThemselvesUpAfterLoadingInAGame)
{
    EPrototype* crate = EPrototypeManager::GetInstance()->GetPrototype(
        BLWString(u"mod:Prototypes/Objects/Samples/crate.k7p"));
    ASSERT_NE(crate, nullptr);
    const char16_t* names[] = {u"traffic_1_1_10", u"TRAFFIC_1_2_10", u"Crate"};
    for (int32_t k = 0; k < 3; ++k)
    {
        EActor* actor = mScene->CreateObject(crate, kCrateId + 10 * k);
        ASSERT_NE(actor, nullptr);
        ASSERT_EQ(actor->GetId(), kCrateId + 10 * k);
        actor->SetName(BLWString(names[k]));
    }
    ASSERT_TRUE(WriteSceneAsMap("Maps/Samples/traffic.k7m"));

    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(BLWString(u"mod:Maps/Samples/traffic.k7m")));
    EObject* first = EActor::AsObject(mScene->GetActor(kCrateId));
    EObject* second = EActor::AsObject(mScene->GetActor(kCrateId + 10));
    EObject* plain = EActor::AsObject(mScene->GetActor(kCrateId + 20));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(first->mTrafficState, 0);
    EXPECT_FLOAT_EQ(first->mTrafficDuration, 10.0f);
    EXPECT_EQ(second->mTrafficState, 2);
    EXPECT_EQ(second->mTrafficIndex, 2);
    EXPECT_TRUE(mConsole->Has("No virtual object with name traffic_1_1 found for traffic light"));
    EXPECT_TRUE(mConsole->Has("No virtual object with name traffic_1_2 found for traffic light"));
    EXPECT_EQ(plain->mTrafficGroup, -1);
    auto* group = mScene->GetTrafficLightGroups().Find(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mValue.mLights.GetCount(), 2);
    EXPECT_EQ(group->mValue.mLights.FindValue(1), first);
}

} // namespace
