// The generic object's burning: the burning state and its counters, heat
// handed to the fire objects, the burn stages with their models and fuel
// cuts, explosions and destruction, on the program's folder tree with small
// box models.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "game/world/EPrototypeFireChild.h"
#include "platform/kit/KitModel.h"

#include <memory>
#include <vector>

namespace
{

// A mission that hears the object hooks and may refuse explosions.
class BurnMission : public EMission
{
public:
    bool OnObjectStartsBurning(EGenericObject* object) override
    {
        (void)object;
        // Both burning hooks append to the same list, true for a start and false for a stop, so a
        // test can check the order of changes as well as their number.
        changes.push_back(true);
        return true;
    }
    bool OnObjectStopsBurning(EGenericObject* object) override
    {
        (void)object;
        changes.push_back(false);
        return true;
    }
    void OnObjectDamaged(EGenericObject* object, EActor* culprit, int32_t kind) override
    {
        (void)object;
        (void)culprit;
        damageKinds.push_back(kind);
    }
    bool CanExplode(EGenericObject* object) override
    {
        (void)object;
        return allowExplode;
    }
    void OnObjectBurnedDown(EGenericObject* object) override
    {
        (void)object;
        ++burnedOut;
    }
    // Ids are kept instead of pointers, because a destroyed object may already be gone when the
    // test compares the list. The order of the list is the order of destruction.
    void OnObjectDestroyed(EGenericObject* object) override { destroyed.push_back(object->GetId()); }

    std::vector<bool> changes;
    std::vector<int32_t> damageKinds;
    std::vector<int32_t> destroyed;
    // Explode() asks CanExplode first, so clearing this makes the mission refuse the explosion.
    bool allowExplode = true;
    int burnedOut = 0;
};

// Runs each test against a fresh game and a BurnMission, and builds crates whose fire objects come
// from a list of material names. The prototypes stay in the fixture because the objects in the
// scene refer to them by plain pointer.
class BurnTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The two crate models differ in height alone, 25 against 5. The tests tell them apart by
        // file name and not by shape.
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        WriteData("Models/Objects/crate_burned.model", prototest::BoxGltf(25.0f, 25.0f, 5.0f));
        // This is the model an object falls back to when its stage model cannot be found, so it
        // has to be in the folder tree as well.
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mMission = new BurnMission();
        // The mission is passed to the game, and the fixture keeps a plain pointer to read the
        // record from. TearDown does not delete it.
        mGame->SetMission(mMission);
    }

    void TearDown() override
    {
        // the scene's objects go before the kit's entities
        mScene->Clear();
        // The objects were built with plain pointers into this list, so the prototypes may go only
        // after the scene has been cleared.
        mPrototypes.clear();
        QOR::Game::Destroy();
        PrototypeTest::TearDown();
    }

    // A crate whose fire children burn the materials, placed in the scene.
    template <typename T = EObject>
    T* MakeCrate(std::initializer_list<const char*> materials, const char16_t* halfModel = u"",
                 const char16_t* fullModel = u"")
    {
        auto prototype =
            std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Crate"),
                                         BLWString(u"mod:Prototypes/Objects/Crate.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        // The half-burned model is shown at stage 2 and the full-burned one at stage 4. Left
        // empty, as by default, that stage keeps the entity the crate already has.
        prototype->mHalfBurnedModelName = BLWString(halfModel);
        prototype->mFullBurnedModelName = BLWString(fullModel);
        // Ids run from 1 in the order of the materials, while Fire() counts from 0: with three
        // materials the ids are 1, 2 and 3 and the indexes 0, 1 and 2.
        int32_t id = 1;
        for (const char* material : materials)
        {
            // The children share their name, place and sizes and differ in id and material, so a
            // test that needs to find one by name renames it first.
            auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Fire"), kit::Vector(0, 0, 20),
                                                              10.0f, 40.0f, BLString(material));
            fire->mId = id++;
            prototype->AddFireChild(std::move(fire));
        }
        // The prototype is stored before the object is built from it. Growing the vector moves the
        // unique_ptr and not the prototype, so pointers held by earlier crates stay valid.
        mPrototypes.push_back(std::move(prototype));
        T* object = new T(mPrototypes.back().get());
        object->SetPosition(kit::Vector(100.0f, 50.0f, 0.0f));
        mScene->AddActor(object, false);
        // The cast picks the overload that takes a plain string. With null the model comes from
        // the prototype, or from the burn stage if the crate is already in one with its own model.
        object->LoadModel(static_cast<const char*>(nullptr));
        return object;
    }

    static EFireObject* Fire(EGenericObject* object, size_t index)
    {
        // The checked at() throws for an index beyond the crate's materials, which fails the test
        // at once and avoids reading past the end.
        return EActor::AsFireObject(object->mFireObjects.at(index));
    }

    EPerson* MakePerson(int32_t role)
    {
        // The person has no prototype and no model. Its role is set before it joins the scene, and
        // the scene then clears it away with the other actors.
        auto* person = new EPerson();
        person->SetRole(role);
        mScene->AddActor(person, false);
        return person;
    }

    QOR::Game* mGame = nullptr;
    BurnMission* mMission = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

std::string ModelFileOf(const kit::Entity* entity)
{
    // A missing entity or model gives an empty string, so a comparison with a file name fails as
    // an ordinary expectation and does not crash.
    return entity != nullptr && entity->GetModel() != nullptr ? entity->GetModel()->GetFileName()
                                                              : std::string();
}

TEST_F(BurnTest, BurningChangesMoveTheCounterOfTheObjectsKind)
{
    struct Case
    {
        EGenericObject* object;
        // Null marks a kind that moves no counter. For the vehicle just the mission's hooks and
        // the burning state are checked.
        const char* counter;
    };
    auto* object = new EObject();
    auto* house = new EHouse();
    auto* open = new EOpenHouse();
    auto* vehicle = new EVehicle();
    for (EGenericObject* o : std::initializer_list<EGenericObject*>{object, house, open, vehicle})
        mScene->AddActor(o, false);
    for (const Case& c : {Case{object, "Burning Objects"}, Case{house, "Burning Houses"},
                          Case{open, "Burning Houses"}, Case{vehicle, nullptr}})
    {
        SCOPED_TRACE(c.object->GetType());
        // Both kinds of house share one counter, so each case compares with the value it found and
        // not with zero.
        const int32_t before = c.counter != nullptr ? mMission->GetCounter(c.counter) : 0;
        mMission->changes.clear();
        c.object->SetBurning(true);
        // The repeated call must change nothing: the counter goes up by 1 and not by 2, and the
        // mission hears a single start.
        c.object->SetBurning(true);
        EXPECT_TRUE(c.object->IsBurning());
        if (c.counter != nullptr)
        {
            EXPECT_EQ(mMission->GetCounter(c.counter), before + 1);
        }
        // A temperature left over from the fire, which the end of burning has to reset to 0.
        c.object->mAverageFireTemperature = 300.0f;
        c.object->SetBurning(false);
        c.object->SetBurning(false);
        if (c.counter != nullptr)
        {
            EXPECT_EQ(mMission->GetCounter(c.counter), before);
        }
        // each change once
        EXPECT_EQ(mMission->changes, (std::vector<bool>{true, false}));
        EXPECT_FLOAT_EQ(c.object->mAverageFireTemperature, 0.0f);
    }
    EXPECT_EQ(mMission->GetCounter("Burning Houses"), 0);
}

TEST_F(BurnTest, UpdateBurningFollowsTheActiveFireObjects)
{
    EObject* crate = MakeCrate({"Wood", "Wood"});
    crate->UpdateBurning();
    EXPECT_FALSE(crate->IsBurning());
    // Igniting a fire object makes the crate burn and moves the counter without a call to
    // UpdateBurning from the test.
    Fire(crate, 1)->Ignite();
    EXPECT_TRUE(crate->IsBurning());
    EXPECT_EQ(mMission->GetCounter("Burning Objects"), 1);
    // Once its one active fire object is switched off, the update finds none left and takes the
    // crate off the counter again.
    Fire(crate, 1)->SetActive(false);
    crate->UpdateBurning();
    EXPECT_FALSE(crate->IsBurning());
    EXPECT_EQ(mMission->GetCounter("Burning Objects"), 0);
}

TEST_F(BurnTest, CoolingOfKindThreeIsSharedOnlyByTheBurningFireObjects)
{
    struct Case
    {
        bool firstBurns;
        bool secondBurns;
        float first;
        float second;
    };
    // Of a cooling of -10 a burning fire object takes -5, whether the other one burns or not, and
    // one that does not burn takes the full -10. In the middle case the two therefore get -5 and
    // -10.
    const Case cases[] = {
        {true, true, -5.0f, -5.0f}, {true, false, -5.0f, -10.0f}, {false, false, -10.0f, -10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.firstBurns << c.secondBurns);
        // Each case takes a new crate, because ignition and heat input would otherwise carry over
        // from the case before.
        EObject* crate = MakeCrate({"Wood", "Wood"});
        if (c.firstBurns)
            Fire(crate, 0)->Ignite();
        if (c.secondBurns)
            Fire(crate, 1)->Ignite();
        // Cleared after the ignitions, so that the 10 read below can come from AddHeat alone.
        crate->mHeatBarTime = 0;
        crate->AddHeat(3, -10.0f, nullptr);
        // a second's heat, one tick of it
        EXPECT_FLOAT_EQ(Fire(crate, 0)->GetHeatInput(), c.first * TickSeconds());
        EXPECT_FLOAT_EQ(Fire(crate, 1)->GetHeatInput(), c.second * TickSeconds());
        // the heat bar shows cooling of a burning object
        EXPECT_EQ(crate->mHeatBarTime, c.firstBurns ? 10 : 0);
    }
    // Three calls to AddHeat give three reports, one for each call and not one for each of the two
    // fire objects.
    EXPECT_EQ(mMission->damageKinds, (std::vector<int32_t>{3, 3, 3}));
}

TEST_F(BurnTest, HeatKindsReachTheirFireObjectsWithTheControllersFactor)
{
    mGame->SetHeatFactor(2.0f);
    EObject* crate = MakeCrate({"Wood", "Wood"});
    // The first fire object stays outside and the second counts as inside a house. Heat of kind 7
    // reaches the first and kind 8 the second.
    Fire(crate, 1)->SetInHouse(true);
    // the amounts are per second: a tick's share of them, times the factor
    const float tick = TickSeconds();
    // The tick has to lie strictly between 0 and 1. At 0 all the amounts would vanish, and at 1 a
    // heat applied per second would look the same as one applied per tick.
    ASSERT_GT(tick, 0.0f);
    ASSERT_LT(tick, 1.0f);
    // With the factor 2 the 30 becomes 60 a second, of which one tick's share arrives. The 5 of
    // kind 8 becomes 10 in the same way.
    crate->AddHeat(7, 30.0f, nullptr);
    EXPECT_FLOAT_EQ(Fire(crate, 0)->GetHeatInput(), 60.0f * tick);
    EXPECT_FLOAT_EQ(Fire(crate, 1)->GetHeatInput(), 0.0f);
    crate->AddHeat(8, 5.0f, nullptr);
    EXPECT_FLOAT_EQ(Fire(crate, 1)->GetHeatInput(), 10.0f * tick);
    EXPECT_TRUE(crate->IsHeating());
    // a shot marks the object and heats nothing
    EXPECT_FALSE(crate->mHitFlag);
    crate->AddHeat(2, 500.0f, nullptr);
    EXPECT_TRUE(crate->mHitFlag);
    // The first fire object still holds its 60, so neither the heat of kind 8 nor the shot has
    // added to it.
    EXPECT_FLOAT_EQ(Fire(crate, 0)->GetHeatInput(), 60.0f * tick);
}

TEST_F(BurnTest, FireObjectsAreFoundByNameWithoutCaseAndById)
{
    EObject* crate = MakeCrate({"Wood", "Wood", "Wood"});
    Fire(crate, 2)->SetName(BLWString(u"Roof"));
    EXPECT_FALSE(crate->IsFireObjectBurningByName("roof"));
    // The spelling differs from the stored name and from both queries, so the lookup has to ignore
    // case each time.
    crate->IgniteFireObjectsByName("rOOF");
    EXPECT_TRUE(Fire(crate, 2)->IsFireBurning());
    EXPECT_FALSE(Fire(crate, 0)->IsFireBurning());
    EXPECT_TRUE(crate->IsFireObjectBurningByWideName(u"ROOF"));
    EXPECT_FALSE(crate->IsFireObjectBurningById(1));
    crate->IgniteFireObjectById(1);
    EXPECT_TRUE(crate->IsFireObjectBurningById(1));
    // Id 1 must not be taken for index 1: the fire object at that index stays unlit.
    EXPECT_FALSE(Fire(crate, 1)->IsFireBurning());
    // the fires with fuel left that do not burn
    Fire(crate, 1)->SetFuel(0.0f);
    crate->ReigniteFireObjects();
    EXPECT_FALSE(Fire(crate, 1)->IsFireBurning());
}

TEST_F(BurnTest, AStageWithoutAModelKeepsTheEntityAndOnlyChars)
{
    EObject* crate = MakeCrate({"Wood", "Wood"});
    kit::Entity* entity = crate->GetEntity();
    ASSERT_NE(entity, nullptr);
    const float fuel = Fire(crate, 0)->GetFuel();
    ASSERT_GT(fuel, 0.0f);

    crate->SetBurnStage(2);
    EXPECT_EQ(crate->GetBurnStage(), 2);
    EXPECT_EQ(crate->GetEntity(), entity);
    // The char amount follows the stage: 0 at stage 1, 0.4 at stage 2 and 0.8 at stage 4.
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.4f);
    // without force the fuel stays
    EXPECT_FLOAT_EQ(Fire(crate, 0)->GetFuel(), fuel);

    // the same stage again does nothing, with force it halves the fuel
    crate->mCharAmount = 0.1f;
    crate->SetBurnStage(2);
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.1f);
    // The second argument forces the stage even when the object is already in it, and only then is
    // the fuel cut.
    crate->SetBurnStage(2, 1);
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.4f);
    EXPECT_FLOAT_EQ(Fire(crate, 0)->GetFuel(), fuel * 0.5f);
    EXPECT_FLOAT_EQ(Fire(crate, 1)->GetFuel(), fuel * 0.5f);

    // Forced stage 4 takes the rest of the fuel, where forced stage 2 left half of it.
    crate->SetBurnStage(4, 1);
    EXPECT_EQ(crate->GetEntity(), entity);
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.8f);
    EXPECT_FLOAT_EQ(Fire(crate, 0)->GetFuel(), 0.0f);
}

TEST_F(BurnTest, AStageWithAModelShowsItAndANewModelKeepsTheStage)
{
    EObject* crate = MakeCrate({"Wood"}, u"", u"mod:Models/Objects/crate_burned.model");
    crate->SetBurnStage(4);
    EXPECT_EQ(ModelFileOf(crate->GetEntity()), "mod:Models/Objects/crate_burned.model");
    // The entity showing the stage model must point back to the crate and stand where the crate
    // stands, at the x of 100 set by MakeCrate.
    EXPECT_EQ(crate->GetEntity()->GetUserData(), crate);
    EXPECT_FLOAT_EQ(crate->GetEntity()->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.8f);
    // a reloaded model shows the stage the object is in
    crate->LoadModel(static_cast<const char*>(nullptr));
    EXPECT_EQ(ModelFileOf(crate->GetEntity()), "mod:Models/Objects/crate_burned.model");
    // The stage can also go down: stage 1 brings back the crate's own model and clears the
    // charring.
    crate->SetBurnStage(1);
    EXPECT_EQ(ModelFileOf(crate->GetEntity()), "mod:Models/Objects/crate.model");
    EXPECT_FLOAT_EQ(crate->mCharAmount, 0.0f);

    // a missing stage model says so and takes the empty one
    EObject* broken = MakeCrate({"Wood"}, u"mod:Models/Objects/gone.model");
    // Drops the lines printed so far, so the message found below comes from this change of stage.
    mConsole->Forget();
    broken->SetBurnStage(2);
    EXPECT_TRUE(mConsole->Has("!Model not found: mod:Models/Objects/gone.model"));
    EXPECT_NE(broken->GetEntity(), nullptr);
}

TEST_F(BurnTest, StageFourHarmsTheHealthyFreeCiviliansAndAnimalsOfAnOpenHouse)
{
    // This house never burns. It just holds the list of occupants that the burning house copies
    // further down.
    auto* house = new EOpenHouse(nullptr);
    mScene->AddActor(house, false);
    EPerson* civilian = MakePerson(kPersonRoleCivilian);
    EPerson* animal = MakePerson(kPersonRoleAnimal);
    EPerson* squad = MakePerson(kPersonRoleSquad);
    EPerson* carried = MakePerson(kPersonRoleCivilian);
    // The link is set by hand on the carried civilian alone. That is enough for the burning house
    // to leave the person unharmed.
    carried->mCarrierId = squad->GetId();
    EPerson* dying = MakePerson(kPersonRoleCivilian);
    dying->mLifeState = kPersonDying;
    // The last id belongs to none of the actors made here, so the stage has to skip an occupant it
    // cannot find.
    house->mOccupantIds = {civilian->GetId(), animal->GetId(), squad->GetId(),
                           carried->GetId(),  dying->GetId(),  424242};

    auto prototype = std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"House"),
                                                           BLWString(u"mod:Prototypes/OpenHouses/House.k7p"));
    prototype->mModelName = BLWString(u"mod:Models/Objects/crate.model");
    // The prototype's flag asks for the burned spot that is counted below.
    prototype->mDirtSpot = true;
    auto* burning = new EOpenHouse(prototype.get());
    mPrototypes.push_back(std::move(prototype));
    mScene->AddActor(burning, false);
    burning->LoadModel(static_cast<const char*>(nullptr));
    burning->mOccupantIds = house->mOccupantIds;
    const size_t spots = mScene->GetBurnedSpots().size();

    // No force is given: reaching the stage is enough to harm the occupants and leave the spot.
    burning->SetBurnStage(4);
    EXPECT_EQ(civilian->mLifeState, kPersonInjured);
    EXPECT_EQ(civilian->mInjuryKind, 1);
    EXPECT_EQ(animal->mLifeState, kPersonInjured);
    // The squad member and the carried civilian stay healthy, and the dying one must not be lifted
    // back to injured.
    EXPECT_EQ(squad->mLifeState, kPersonHealthy);
    EXPECT_EQ(carried->mLifeState, kPersonHealthy);
    EXPECT_EQ(dying->mLifeState, kPersonDying);
    // the burned spot under the house
    ASSERT_EQ(mScene->GetBurnedSpots().size(), spots + 1);
    EXPECT_EQ(mScene->GetBurnedSpots().back()->mOwnerId, burning->GetId());
    EXPECT_FLOAT_EQ(mScene->GetBurnedSpots().back()->mLifetime, 180.0f);
    // a new model keeps the stage without a second spot
    burning->LoadModel(static_cast<const char*>(nullptr));
    EXPECT_EQ(burning->GetBurnStage(), 4);
    EXPECT_EQ(mScene->GetBurnedSpots().size(), spots + 1);
}

TEST_F(BurnTest, TheHeavyExplosionSoundIsTheRareOneOnlyAtTheTopDraw)
{
    struct Case
    {
        float forces;
        int32_t draw;
        const char16_t* sound;
    };
    // Forces of 9000 and more count as heavy, 8999 does not. The lighter sounds fit an index of
    // draw * 3 / 32767: 16384 gives 1 and so explosion02, 32766 gives 2, and only 32767 reaches 3.
    // For heavy ones, 32766 still gives explosion06 and 32767 gives explosion05.
    const Case cases[] = {
        {8999.0f, 0, u"mod:Audio/FX/destruction/explosion01.wav"},
        {8999.0f, 16384, u"mod:Audio/FX/destruction/explosion02.wav"},
        {8999.0f, 32766, u"mod:Audio/FX/destruction/explosion03.wav"},
        {8999.0f, 32767, u"mod:Audio/FX/destruction/explosion04.wav"},
        {9000.0f, 0, u"mod:Audio/FX/destruction/explosion06.wav"},
        {9000.0f, 32766, u"mod:Audio/FX/destruction/explosion06.wav"},
        {9000.0f, 32767, u"mod:Audio/FX/destruction/explosion05.wav"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.forces << " " << c.draw);
        // The draw is passed in, so both ends of the range can be tested without a random number.
        EXPECT_EQ(EGenericObject::GetExplosionSound(c.forces, c.draw), BLWString(c.sound));
    }
}

TEST_F(BurnTest, AnExplosionBurnsTheObjectOutUnlessTheMissionRefuses)
{
    // Gas is the exploding material here and Wood an ordinary one, which lets the test see both
    // ways the fuel is treated.
    EObject* tank = MakeCrate({"Gas", "Wood"});
    const float gasFuel = Fire(tank, 0)->GetFuel();
    mMission->allowExplode = false;
    EXPECT_FALSE(tank->Explode());
    // A refusal has to leave everything as it was: the first stage and the wood's fuel.
    EXPECT_EQ(tank->GetBurnStage(), 1);
    EXPECT_GT(Fire(tank, 1)->GetFuel(), 0.0f);

    mMission->allowExplode = true;
    EXPECT_TRUE(tank->Explode());
    EXPECT_EQ(tank->GetBurnStage(), 4);
    EXPECT_EQ(mMission->burnedOut, 1);
    // the exploding material keeps its fuel to burn; the others lose theirs
    EXPECT_FLOAT_EQ(Fire(tank, 0)->GetFuel(), gasFuel);
    EXPECT_FLOAT_EQ(Fire(tank, 1)->GetFuel(), 0.0f);
}

TEST_F(BurnTest, DestroyingAVehicleDestroysItsPassengers)
{
    auto* vehicle = new EVehicle();
    mScene->AddActor(vehicle, false);
    EPerson* driver = MakePerson(kPersonRoleSquad);
    EPerson* passenger = MakePerson(kPersonRoleCivilian);
    vehicle->AddContained(driver);
    vehicle->AddContained(passenger);
    // The ids are copied now, because the persons no longer exist once the vehicle has been
    // destroyed.
    const int32_t ids[] = {driver->GetId(), passenger->GetId()};

    vehicle->OnDestroyed();
    for (int32_t id : ids)
        EXPECT_EQ(mScene->GetActor(id), nullptr) << id;
    EXPECT_TRUE(vehicle->GetContainedIds().empty());
    // The passengers are reported before the vehicle and in the order they got in.
    EXPECT_EQ(mMission->destroyed, (std::vector<int32_t>{ids[0], ids[1], vehicle->GetId()}));
}

TEST_F(BurnTest, ACarriedPersonGoesWithItsCarrierUnlessBothSitInOneVehicle)
{
    for (bool sameVehicle : {false, true})
    {
        SCOPED_TRACE(sameVehicle);
        auto* vehicle = new EVehicle();
        mScene->AddActor(vehicle, false);
        EPerson* carrier = MakePerson(kPersonRoleSquad);
        EPerson* carried = MakePerson(kPersonRoleCivilian);
        carrier->AddContained(carried);
        ASSERT_EQ(carrier->mCarriedPersonId, carried->GetId());
        if (sameVehicle)
        {
            // The container ids are written directly, without AddContained, so the vehicle does
            // not list the two. The shared id is what keeps the carried person alive.
            carrier->mContainerId = vehicle->GetId();
            carried->mContainerId = vehicle->GetId();
        }
        // Read beforehand, since in the first round the carried person is gone after the next
        // line.
        const int32_t carriedId = carried->GetId();
        carrier->OnDestroyed();
        EXPECT_EQ(mScene->GetActor(carriedId) != nullptr, sameVehicle);
        // The carrier forgets a person who went with it, which leaves -1, and keeps the id of one
        // who stayed.
        EXPECT_EQ(carrier->mCarriedPersonId, sameVehicle ? carriedId : -1);
    }
}

TEST_F(BurnTest, TheHostScoresAVehicleDestroyedInsideAnother)
{
    mGame->SetGameType(3);
    mGame->SetFreeplay(true);
    auto* ship = new EVehicle();
    mScene->AddActor(ship, false);
    ship->SetOwner(1);
    auto* cargo = new EVehicle();
    // The test gives the cargo no owner of its own; only the ship is given to player 1.
    mScene->AddActor(cargo, false);
    ship->AddContained(cargo);
    ship->OnDestroyed();
    // Two vehicles go, but player 1 is credited with one and player 0 with none.
    EXPECT_EQ(mGame->GetPlayerSlot(1)->GetCounter(9), 1);
    EXPECT_EQ(mGame->GetPlayerSlot(0)->GetCounter(9), 0);
}

} // namespace
