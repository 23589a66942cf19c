// The vehicle's physics switches on the recording physics world: no
// physics in a network game while "k7_mp_nophysics" is set, and a body at
// rest hands the vehicle back to the logic.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "../world/WorldTestGround.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "render/PhysicsManager.h"
#include "render/VxPhysXEntity.h"

#include <memory>
#include <vector>

namespace
{

// Runs vehicles and objects against a recording physics world, with box prototypes built in code.
// Each test starts with the physics manager created and the network switch off.
class VehiclePhysicsTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The maker has to be in place before Create, which is what brings up the physics manager
        // the tests use.
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        WriteData("Models/Vehicles/box.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        k7_mp_nophysics.SetBool(false);
    }

    void TearDown() override
    {
        // Goes from dependents to what they depend on: actors first, then the prototypes they
        // point at, then the game and the physics manager. The world maker is put back only once
        // the manager is gone.
        mScene->Clear();
        mPrototypes.clear();
        QOR::Game::Destroy();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        ClearGround();
        // The switch outlives a single test, so it is cleared here as well as in SetUp; a test
        // that sets it cannot influence the next one.
        k7_mp_nophysics.SetBool(false);
        PrototypeTest::TearDown();
    }

    // A prototype with one box body of its own.
    template <typename T>
    T* WithBox(std::unique_ptr<T> prototype)
    {
        prototype->mModelName = BLWString(u"mod:Models/Vehicles/box.model");
        PhysicsObject& description = prototype->mPhysics;
        // The description is filled by hand from a reset state, as a loaded, non-static body with
        // one geometry of size 10 on each axis.
        description.Reset();
        description.mLoaded = true;
        description.mStatic = false;
        description.mUseAlwaysPhysicsGeometry = true;
        PhysicsRigidBody& body = description.AddRigidBody();
        body.mName = BLWString(u"box");
        PhysicsGeom geom;
        geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 10.0f;
        body.mGeoms.push_back(geom);
        // Has to follow the geometry, since the mass is worked out from the shapes the body holds
        // at this moment.
        body.RecomputeMass();
        // Taken before the move below, which leaves the unique_ptr empty.
        T* raw = prototype.get();
        mPrototypes.push_back(std::move(prototype));
        return raw;
    }
    EVehiclePrototype* VehicleBox()
    {
        return WithBox(std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Box"),
                                                           BLWString(u"mod:Prototypes/Vehicles/box.k7p")));
    }
    EPrototype* ObjectBox()
    {
        return WithBox(std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Box"),
                                                    BLWString(u"mod:Prototypes/Objects/box.k7p")));
    }

    template <typename T>
    T* Place(T* object)
    {
        // The object joins the scene first, then gets its model and finally its transform. Tests
        // rely on the physics entity being there when this returns.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->LoadModel(static_cast<const char*>(nullptr));
        object->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
        return object;
    }

    // Type 0 serves as a game outside the network and type 3 as a network game. The game is
    // destroyed in TearDown, not by the caller.
    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

} // namespace

TEST_F(VehiclePhysicsTest, ANetworkGameWithPhysicsSwitchedOffRefusesIt)
{
    k7_mp_nophysics.SetBool(true);
    QOR::Game* game = StartGame(3);
    auto* vehicle = Place(new EVehicle(VehicleBox()));
    // Shows that a physics entity exists, so the refusal below comes from the switch and not from
    // a missing body.
    ASSERT_NE(AsPhysicsEntity(vehicle->GetEntity()), nullptr);
    // Empties the queue of whatever the placing may have sent, so the count of 0 below speaks for
    // the refused call alone.
    game->GetEventsToClients().Clear();
    vehicle->EnablePhysics();
    EXPECT_FALSE(vehicle->IsPhysicsDriven());
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // the switch counts only in network games
    game->SetGameType(0);
    vehicle->EnablePhysics();
    EXPECT_TRUE(vehicle->IsPhysicsDriven());

    // and only while it is set
    vehicle->DisablePhysics();
    // Physics has just been switched off again; otherwise the vehicle would still be driven from
    // the step before and the last check would prove nothing.
    k7_mp_nophysics.SetBool(false);
    game->SetGameType(3);
    vehicle->EnablePhysics();
    EXPECT_TRUE(vehicle->IsPhysicsDriven());
}

TEST_F(VehiclePhysicsTest, ABodyAtRestHandsTheVehicleBackToTheLogic)
{
    StartGame(0);
    auto* vehicle = Place(new EVehicle(VehicleBox()));
    auto* crate = Place(new EObject(ObjectBox()));
    for (EGenericObject* object :
         {static_cast<EGenericObject*>(vehicle), static_cast<EGenericObject*>(crate)})
    {
        object->EnablePhysics();
        ASSERT_TRUE(object->IsPhysicsDriven());
        // Moves only the body. The object's own position changes when it syncs, so reading 100
        // from the vehicle later proves that it followed.
        AsPhysicsEntity(object->GetEntity())->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    }

    // moving: both follow their bodies
    for (int i = 0; i < 2; ++i)
    {
        vehicle->SyncFromPhysics();
        crate->SyncFromPhysics();
    }
    EXPECT_TRUE(vehicle->IsPhysicsDriven());
    EXPECT_FLOAT_EQ(vehicle->GetPosition().x, 100.0f);

    // at rest the vehicle switches physics off; the plain object stays
    for (EGenericObject* object :
         {static_cast<EGenericObject*>(vehicle), static_cast<EGenericObject*>(crate)})
    {
        // Thirteen simulation updates without a new position bring the body to rest. The assertion
        // after the loop makes sure of that before the sync is judged.
        for (int i = 0; i < 13; ++i)
            AsPhysicsEntity(object->GetEntity())->PostSimulationUpdate();
        ASSERT_TRUE(AsPhysicsEntity(object->GetEntity())->IsResting());
        // The hand-over happens in this sync, not when the body comes to rest. The same call on
        // the crate leaves its physics on, which shows that the rule belongs to the vehicle.
        object->SyncFromPhysics();
    }
    EXPECT_FALSE(vehicle->IsPhysicsDriven());
    EXPECT_TRUE(crate->IsPhysicsDriven());

    // without physics the sync leaves the vehicle where the logic puts it
    AsPhysicsEntity(vehicle->GetEntity())->SetPosition(kit::Vector(300.0f, 0.0f, 0.0f));
    // Body and logic now disagree, 300 against 40. A sync that still copied the body would pull
    // the vehicle to 300.
    vehicle->SetPosition(kit::Vector(40.0f, 0.0f, 0.0f));
    vehicle->SyncFromPhysics();
    EXPECT_FLOAT_EQ(vehicle->GetPosition().x, 40.0f);
}
