// The generic object's defaults, construction, InitInstance and clean-up.

#include "game/objects/EGenericObject.h"
#include "../SceneTestFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/WorldSettings.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Counts the model loads that InitInstance asks for.
class LoadCountingObject : public EObject
{
public:
    using EObject::EObject;
    // Returning false makes InitInstance see a failed load, so no model file is needed. The null
    // test is stored because InitInstance is expected to pass no file name and leave the choice to
    // LoadModel.
    bool LoadModel(const char* modelFile) override
    {
        ++loads;
        lastNameWasNull = modelFile == nullptr;
        return false;
    }
    int loads = 0;
    bool lastNameWasNull = false;
};

// Adds a particle manager to the scene fixture. It is created after the base set-up and destroyed
// before the base tear-down, so the scene is there for the manager's whole life.
class GenericObjectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
    }
    void TearDown() override
    {
        // The hooks are global and outlive a test body. The passenger test installs lambdas that
        // capture its locals by reference and leaves its vehicle in the scene, so the hooks must
        // be emptied before the base tear-down can destroy that vehicle and call into dead locals.
        GetObjectHooks() = ObjectHooks();
        k7_fakeshadow.SetBool(false);
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // Registers the actor with the scene and hands it back.
    template <typename T>
    T* Add(T* actor)
    {
        // AddActor answers the actor it was given when it accepts it. Callers do not delete what
        // they add: they take it out with RemoveActor or leave it to the scene.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }

    // Kind and name are the parameters because tests depend on both: the kind picks the class, and
    // the name decides markers such as mIsHydrant. The folder and file stay the same.
    EPrototype MakePrototype(int32_t type, const char16_t* name) const
    {
        return EPrototype(type, BLWString(u"mod:Prototypes/Objects"), BLWString(name),
                          BLWString(u"mod:Prototypes/Objects/thing.k7p"));
    }
};

// The unset position has a positive y between a negative x and z, and w is 1. Exact comparison
// works because 65500 is a whole number that a float holds without rounding.
bool IsUnset(const kit::Vector& v)
{
    return v.x == -65500.0f && v.y == 65500.0f && v.z == -65500.0f && v.w == 1.0f;
}

TEST_F(GenericObjectTest, EveryKindStartsWithTheSameDefaults)
{
    struct Case
    {
        const char* what;
        // A factory rather than a ready object, so that the object is built inside the loop, under
        // its own trace label, and freed before the next row.
        std::function<EGenericObject*()> make;
        int32_t type;
        float moveSpeed;
    };
    const Case cases[] = {
        {"object", [] { return new EObject(); }, kActorObject, 10.0f},
        {"house", [] { return new EHouse(); }, kActorHouse, 10.0f},
        {"open house", [] { return new EOpenHouse(); }, kActorOpenHouse, 10.0f},
        // a vehicle sets its own speed
        {"vehicle", [] { return new EVehicle(); }, kActorVehicle, 15.0f},
        {"person", [] { return new EPerson(); }, kActorPerson, 4.0f},
        {"by type", [] { return new EGenericObject(kActorObject, uint8_t{3}); }, kActorObject, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Deletes through the base pointer at the end of the pass. None of these objects joins the
        // scene, so the test owns them.
        std::unique_ptr<EGenericObject> o(c.make());
        EXPECT_EQ(o->GetType(), c.type);
        EXPECT_EQ(o->GetPrototype(), nullptr);
        for (const kit::Vector& v :
             {o->GetPosition(), o->mLastTrackPosition, o->mSavedPosition, o->mDivePosition})
            EXPECT_TRUE(IsUnset(v));
        // In these links and saved numbers -1 stands for "none", so 0 would count as a value.
        for (int32_t id :
             {o->mCarrierId, o->mHouseId, o->mCarriedPersonId, o->mPulledObjectId, o->mLinkedPersonId,
              o->mCulpritId, o->mIncidentRole, o->mSavedIntA, o->mReplicatedInt})
            EXPECT_EQ(id, -1);
        // The container link differs from the others: its empty value is 0, not -1. Code that
        // clears or tests it must not use the -1 convention.
        EXPECT_EQ(o->mContainerId, 0);
        EXPECT_EQ(o->GetBurnStage(), 1);
        // the stored speed (a person answers its role's speed)
        EXPECT_FLOAT_EQ(o->EGenericObject::GetMoveSpeed(), c.moveSpeed);
        EXPECT_FLOAT_EQ(o->mPathSpeed, 5.0f);
        EXPECT_FLOAT_EQ(o->mLastFuelSum, 1e30f);
        EXPECT_FLOAT_EQ(o->mSavedFloat, 100.0f);
        EXPECT_FLOAT_EQ(o->mSavedVector[0], -1e30f);
        EXPECT_FLOAT_EQ(o->mRouteDistance, -1.0f);
        EXPECT_FLOAT_EQ(o->mRouteDistanceServer, -1.0f);
        EXPECT_FLOAT_EQ(o->mRouteSentDistance, -1.0f);
        EXPECT_FLOAT_EQ(o->mRouteCatchUp, 1.0f);
        EXPECT_FLOAT_EQ(o->mProgress, -1.0f);
        EXPECT_FLOAT_EQ(o->mWalkPhase, -1.0f);
        EXPECT_TRUE(o->mCanTakeOrders);
        EXPECT_TRUE(o->mAnimationLooped);
        EXPECT_TRUE(o->mInGrid);
        EXPECT_TRUE(o->mPhysicsSettled);
        EXPECT_EQ(o->mSpareIntA, 1);
        EXPECT_EQ(o->mTargetHighlightIcon, -1);
        EXPECT_EQ(o->GetFlags(), 0u);
        EXPECT_EQ(o->GetOwner(), 0);
        // The box starts inside out, with the minimum at the largest float and the maximum at the
        // lowest. Whatever point is merged first then replaces both ends, with no special case for
        // an empty box.
        EXPECT_FLOAT_EQ(o->mShadowBoxMin.x, 3.4028235e38f);
        EXPECT_FLOAT_EQ(o->mShadowBoxMax.z, -3.4028235e38f);
        EXPECT_FALSE(o->HasActions());
        // The path object exists from construction, merely with no nodes, so this has to hold
        // before the node count can be read.
        ASSERT_NE(o->GetRouterPath(), nullptr);
        EXPECT_EQ(o->GetRouterPath()->GetNodeCount(), 0);
    }
    // Checked on a separate temporary because just one row of the table passes a creation flag to
    // the constructor.
    EXPECT_EQ(EGenericObject(kActorObject, uint8_t{3}).GetCreationFlag(), 3);
}

TEST_F(GenericObjectTest, APrototypeGivesPlacementFlagsPhysicsEffectTerrainAndKindMarkers)
{
    struct Case
    {
        // The rows differ in nothing but the name, so the three markers must come from it. The
        // match has to tolerate a trailing number, as in "Hydrant 03", and "jump pad 02" shows
        // that lower case is accepted.
        const char16_t* name;
        bool hydrant, jumpPad, barrierTape;
    };
    for (const Case& c : {Case{u"Hydrant 03", true, false, false}, Case{u"jump pad 02", false, true, false},
                          Case{u"Barrier Tape 2", false, false, true}, Case{u"Crate", false, false, false}})
    {
        // Declared before the object, so it is destroyed after it. The object keeps a pointer to
        // the prototype, not a copy.
        EPrototype prototype = MakePrototype(EPrototype::kTypeObject, c.name);
        prototype.mPlacement = 4;
        prototype.SetDefaultObjectFlags(0x8010);
        // An object without a prototype starts with mInGrid true, so a false here can be told
        // apart from a default that was never overwritten.
        prototype.mGridMember = false;
        prototype.mPhysics.mEnabled = false;
        prototype.mPhysicsDriven = true;
        prototype.mEffectFile = BLString("glass");
        prototype.SetTerrainClass(7);
        EObject object(&prototype, 1);
        EXPECT_EQ(object.GetPrototype(), &prototype);
        EXPECT_EQ(object.mPlacement, 4);
        EXPECT_EQ(object.GetFlags(), 0x8010u);
        EXPECT_FALSE(object.mInGrid);
        EXPECT_FALSE(object.mPrototypePhysics);
        EXPECT_TRUE(object.mPhysicsDriven);
        EXPECT_STREQ(object.mEffectFile.GetText(), "glass");
        EXPECT_EQ(object.GetTerrainClass(), 7);
        EXPECT_EQ(object.GetCreationFlag(), 1);
        EXPECT_EQ(object.mIsHydrant, c.hydrant);
        EXPECT_EQ(object.mIsJumpPad, c.jumpPad);
        EXPECT_EQ(object.mIsBarrierTape, c.barrierTape);
        // No terrain type name was given to this prototype, and the road block marker depends on
        // the terrain, not on the object's name alone.
        EXPECT_FALSE(object.mIsRoadBlock);
        // A prototype describes a kind of object and not a place in the world, so the position
        // stays unset.
        EXPECT_TRUE(IsUnset(object.GetPosition()));
    }
}

// A command of a group; the manager owns it.
class GroupCommand : public ECommand
{
public:
    // The base constructor takes just the name, so the group is written afterwards.
    GroupCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

TEST_F(GenericObjectTest, APrototypesCommandsArriveEnabledInListOrderWithinTheirGroups)
{
    // The manager has to exist before the commands are created, because they are handed to nobody
    // here and reach it through their own construction.
    ECommandManager::Create();
    // The creation order deliberately differs from the prototype's list below: MoveTo is made
    // before Extinguish but listed after it. The result can therefore show which of the two orders
    // counts.
    new GroupCommand("GetChainsaw", 100);
    new GroupCommand("LeadAway", 1);
    new GroupCommand("MoveTo", 0);
    new GroupCommand("Extinguish", 0);
    EPrototype prototype = MakePrototype(EPrototype::kTypePerson, u"Firefighter");
    for (const char* name : {"GetChainsaw", "Extinguish", "LeadAway", "MoveTo", "NoSuchCommand"})
        prototype.AddCommand(BLString(name));
    // Drops earlier console output, so that the count below covers only what constructing the
    // person writes.
    mConsole->Forget();
    EPerson person(&prototype);
    std::vector<std::string> order;
    const EGenericObject::CommandTable& table = person.GetCommands();
    // The table is walked group by group, and the entries of a group form a list of their own.
    for (auto* group = table.First(); group != nullptr; group = table.Next(group))
    {
        for (const EGenericObject::CommandEntry& entry : group->mValue)
        {
            order.emplace_back(entry.mCommand->GetName().GetText());
            EXPECT_EQ(entry.mEnabled, 1);
        }
    }
    // Groups come in ascending order: 0, 1, 100. Within group 0 the prototype's list decides, so
    // Extinguish precedes MoveTo. GetChainsaw is listed first but belongs to group 100 and ends up
    // last.
    EXPECT_EQ(order, (std::vector<std::string>{"Extinguish", "MoveTo", "LeadAway", "GetChainsaw"}));
    // The unknown name costs one console line and is left out of the table. The commands listed
    // before it still arrive.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
    EXPECT_TRUE(mConsole->Has("NoSuchCommand"));
    // the network's change marker goes back after a send
    EXPECT_EQ(person.GetCommandsChanged(), 1);
    person.ResetNetworkState();
    EXPECT_EQ(person.GetCommandsChanged(), 0);
    ECommandManager::Destroy();
}

TEST_F(GenericObjectTest, TheSceneMakesTheClassOfThePrototypesKind)
{
    struct Case
    {
        int32_t kind;
        int32_t type;
    };
    for (const Case& c :
         {Case{EPrototype::kTypeObject, kActorObject}, Case{EPrototype::kTypePerson, kActorPerson},
          Case{EPrototype::kTypeHouse, kActorHouse}, Case{EPrototype::kTypeVehicle, kActorVehicle},
          Case{EPrototype::kTypeOpenHouse, kActorOpenHouse}})
    {
        EPrototype prototype = MakePrototype(c.kind, u"Thing");
        prototype.SetDefaultObjectFlags(0x4);
        // The unique_ptr is declared after the prototype, so the object is gone before the
        // prototype it points to.
        std::unique_ptr<EGenericObject> object(mScene->CreateObjectFromPrototype(&prototype, -1));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetType(), c.type);
        EXPECT_EQ(object->GetPrototype(), &prototype);
        EXPECT_EQ(object->GetFlags(), 0x4u);
    }
}

TEST_F(GenericObjectTest, TheProfilingElementsAreRegisteredOnce)
{
    // Two different kinds are built, so a registration repeated per object or per class would both
    // show up as a second "Placement".
    EObject first;
    EPerson second;
    int placement = 0;
    // The element list is global and may hold entries from elsewhere. Counting by name keeps the
    // test independent of the total.
    for (int32_t id = 0; id < kit::GetProfiling().GetElementCount(); ++id)
        placement += kit::GetProfiling().GetElementName(id) == "Placement" ? 1 : 0;
    EXPECT_EQ(placement, 1);
}

TEST_F(GenericObjectTest, InitInstanceLoadsTheModelOnlyWithoutAnEntity)
{
    kit::Entity entity;
    LoadCountingObject withEntity;
    // The entity must be set before InitInstance, which decides by its presence whether to load.
    // It is declared before the object and so outlives it.
    withEntity.SetEntity(&entity);
    withEntity.InitInstance();
    EXPECT_EQ(withEntity.loads, 0);

    LoadCountingObject without;
    // Without an entity there is one load request. It fails here, and InitInstance must not try
    // again.
    without.InitInstance();
    EXPECT_EQ(without.loads, 1);
    EXPECT_TRUE(without.lastNameWasNull);
}

TEST_F(GenericObjectTest, InitInstanceHidesAnInvisibleObjectAndResetsTheEditorBytes)
{
    kit::Entity entity;
    EObject object;
    object.SetEntity(&entity);
    // These three get values other than their reset state, so that the zeros below can only come
    // from InitInstance.
    object.mEditorLift = 30.0f;
    object.mMarkerColourMode = 2;
    object.mSavedByteD = 1;
    object.mFlags = kObjectFlagInvisible;
    object.InitInstance();
    // A mask of 0 has no bit set and hides the entity. The visible object further down gets all 32
    // bits.
    EXPECT_EQ(entity.GetVisibleBitmask(), 0u);
    EXPECT_FLOAT_EQ(object.mEditorLift, 0.0f);
    EXPECT_EQ(object.mMarkerColourMode, 0);
    EXPECT_EQ(object.mSavedByteD, 0);

    kit::Entity shown;
    EObject visible;
    visible.SetEntity(&shown);
    visible.InitInstance();
    EXPECT_EQ(shown.GetVisibleBitmask(), 0xFFFFFFFFu);
}

TEST_F(GenericObjectTest, SelectionMarkersOnlyForSquadUnitsInAGame)
{
    struct Case
    {
        // Two conditions must hold together: a running game and a squad unit. The first two rows
        // keep the same person and change only the game, while the later rows keep the game and
        // change the unit.
        const char* what;
        bool game;
        std::function<EGenericObject*()> make;
        bool markers;
    };
    const Case cases[] = {
        {"squad person, no game", false,
         []
         {
             auto* p = new EPerson();
             p->SetRole(2);
             return p;
         },
         false},
        {"squad person", true,
         []
         {
             auto* p = new EPerson();
             p->SetRole(2);
             return p;
         },
         true},
        {"civilian", true, [] { return new EPerson(); }, false},
        {"fire engine", true,
         []
         {
             auto* v = new EVehicle();
             v->SetFunctionType(5);
             return v;
         },
         true},
        {"taxi", true,
         []
         {
             auto* v = new EVehicle();
             v->SetFunctionType(27);
             return v;
         },
         false},
        {"plain object", true, [] { return new EObject(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The game must be running before InitInstance, which is where the markers are created or
        // left out.
        if (c.game)
            StartGame(0);
        std::unique_ptr<EGenericObject> object(c.make());
        object->InitInstance();
        // Both markers exist or neither does. This has to stop the test on a mismatch, because the
        // loop below dereferences them.
        ASSERT_EQ(object->mSelectionMarker != nullptr, c.markers);
        ASSERT_EQ(object->mSelectionMarker2 != nullptr, c.markers);
        if (c.markers)
        {
            for (const auto& marker : {object->mSelectionMarker, object->mSelectionMarker2})
            {
                // A new marker starts hidden, so InitInstance on its own puts nothing on screen.
                EXPECT_EQ(marker->GetVisibleBitmask(), 0u);
                EXPECT_EQ(marker->GetOrderStage(), 0x800000);
                EXPECT_EQ(marker->GetOrderSortKey(), 0);
                // Both markers draw the one mesh held by the object, so changing that mesh affects
                // the two together.
                EXPECT_EQ(marker->GetMeshBuffer(), object->mSelectionMarkerMesh);
            }
        }
        // Ends the game on each pass, so no row inherits the game of the row before it. The first
        // row gets here without having started one.
        QOR::Game::Destroy();
    }
}

TEST_F(GenericObjectTest, InitInstanceKeepsTheBaseValuesOfEveryParticleLayer)
{
    ParticleEffect* effect = ParticleManager::GetInstance()->CreateEffect("smoke");
    ASSERT_NE(effect, nullptr);
    // The second layer doubles all values of the first. A mix-up of layers, or one layer stored
    // twice, would then be visible.
    for (float k : {1.0f, 2.0f})
    {
        ParticleLayerDesc layer;
        layer.mBirthRate = 10.0f * k;
        layer.mStartSpeed = 1.0f * k;
        layer.mEndSpeed = 2.0f * k;
        layer.mStartSize = 3.0f * k;
        layer.mEndSize = 4.0f * k;
        effect->AddLayer(layer);
    }
    // Checked before the entity is requested, because the emitter is asked for by its class name.
    ASSERT_TRUE(GameEntityClassesRegistered());
    kit::Entity* entity = kit::GetGame().CreateEntity("Emitter_cl", kit::Vector(), nullptr, "");
    Emitter* emitter = AsEmitter(entity);
    ASSERT_NE(emitter, nullptr);
    // The effect must be on the emitter before InitInstance runs, since the base values are copied
    // from its layers at that moment.
    emitter->SetParticleEffect(effect);

    EPrototype smoke = MakePrototype(EPrototype::kTypeObject, u"Smoke");
    smoke.SetParticle(true);
    EObject object(&smoke);
    object.SetEntity(entity);
    object.InitInstance();
    ASSERT_EQ(object.mParticleLayerBase.size(), 2u);
    // The array order is birth rate, start speed, end speed, start size, end size. With a factor
    // of 1 that gives 10, 1, 2, 3, 4, and with 2 it gives 20, 2, 4, 6, 8.
    EXPECT_EQ(object.mParticleLayerBase[0], (std::array<float, 5>{10.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(object.mParticleLayerBase[1], (std::array<float, 5>{20.0f, 2.0f, 4.0f, 6.0f, 8.0f}));

    // no particle prototype, or an entity that is no emitter: nothing
    kit::Entity plain;
    // Uses the same particle prototype as before, so the entity's class is the one thing that can
    // stop the copying.
    EObject other(&smoke);
    other.SetEntity(&plain);
    other.InitInstance();
    EXPECT_TRUE(other.mParticleLayerBase.empty());
}

TEST_F(GenericObjectTest, InitInstanceTakesTheFireMaterialsTemperatureUnlessASaveGameIsRead)
{
    EMaterial* hot = mScene->AddMaterial("Hot");
    ASSERT_NE(hot, nullptr);
    hot->mMaxTemperature = 600.0f;
    EMaterial* warm = mScene->AddMaterial("Warm");
    ASSERT_NE(warm, nullptr);
    warm->mMaxTemperature = 200.0f;

    for (const bool reading : {false, true})
    {
        SCOPED_TRACE(reading);
        EObject* object = Add(new EObject());
        for (const char* material : {"Hot", "Warm"})
        {
            auto* fire = new EFireObject(kit::Vector(), 10.0f, 20.0f, material);
            // The link between fire and object has two sides, the fire's owner and the object's
            // list, and the test sets both by hand.
            fire->SetOwner(object);
            object->mFireObjects.push_back(fire);
        }
        mScene->SetReadingSaveGame(reading);
        object->InitInstance();
        // Switched back at once, so that the removal below and the next pass do not run in the
        // loading state.
        mScene->SetReadingSaveGame(false);
        // The two fires burn at up to 600 and 200, so the average is (600 + 200) / 2 = 400. While
        // a save game is read the value stays at 0.
        EXPECT_FLOAT_EQ(object->mAverageMaxTemperature, reading ? 0.0f : 400.0f);
        mScene->RemoveActor(object);
    }
    // With no fires there is nothing to average. The result must stay 0 and not become a division
    // by a count of zero.
    EObject none;
    none.InitInstance();
    EXPECT_FLOAT_EQ(none.mAverageMaxTemperature, 0.0f);
}

TEST_F(GenericObjectTest, ADestroyedPassengerLeavesTheVehicleAndEveryPlayersSelection)
{
    StartGame(0);
    // Records every call to the setter hook along with its refresh flag, so the test can check how
    // often the panel was changed as well as what it shows.
    std::vector<std::pair<EGenericObject*, bool>> shown;
    EGenericObject* infoObject = nullptr;
    GetObjectHooks().getInfoObject = [&] { return infoObject; };
    GetObjectHooks().setInfoObject = [&](EGenericObject* o, bool refresh)
    {
        shown.emplace_back(o, refresh);
        infoObject = o;
    };

    EVehicle* vehicle = Add(new EVehicle());
    EPerson* crate = Add(new EPerson());
    EObject* barrel = Add(new EObject());
    vehicle->AddContained(crate);
    vehicle->AddContained(barrel);
    // Players 0 and 2 are chosen with a gap between them, so the clean-up has to go through all
    // the slots and not stop at the first hit or the first empty one.
    for (int32_t player : {0, 2})
        ASSERT_TRUE(mScene->AddToSelectionOf(player, crate, false));
    infoObject = crate;

    // Destroys the passenger, so its pointer must not be used from here on. The vehicle, the
    // selections and the panel all have to let go of it during this call.
    mScene->RemoveActor(crate);
    EXPECT_EQ(vehicle->GetContainedIds(), std::vector<int32_t>{barrel->GetId()});
    for (int32_t player = 0; player < EScene::kPlayerSlots; ++player)
        EXPECT_TRUE(mScene->GetSelectionOf(player).empty());
    // The panel showed the destroyed object, so it is cleared exactly once, with null and a
    // refresh.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, nullptr);
    EXPECT_TRUE(shown[0].second);

    // another object shown in the panel stays there
    infoObject = vehicle;
    // The barrel leaves the vehicle too, but the panel shows the vehicle, so the setter must not
    // run and the record stays at one call.
    mScene->RemoveActor(barrel);
    EXPECT_TRUE(vehicle->GetContainedIds().empty());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(GenericObjectTest, ADestroyedVehicleLeavesItsPassengersWithoutContainer)
{
    EVehicle* vehicle = Add(new EVehicle());
    EPerson* driver = Add(new EPerson());
    EObject* crate = Add(new EObject());
    vehicle->AddContained(driver);
    vehicle->AddContained(crate);
    // Confirms the link was made first. Otherwise the zeros checked after the removal would prove
    // nothing.
    ASSERT_EQ(driver->GetContainer(), vehicle);
    mScene->RemoveActor(vehicle);
    EXPECT_EQ(driver->mContainerId, 0);
    EXPECT_EQ(crate->mContainerId, 0);
    EXPECT_EQ(driver->GetContainer(), nullptr);
}

TEST_F(GenericObjectTest, LinksThatNoLongerResolveAreSkipped)
{
    EObject* crate = Add(new EObject());
    // Links are stored as ids and looked up on use, so an id can name an actor that does not
    // exist. The lookup then gives null.
    crate->mContainerId = 4711;
    EXPECT_EQ(crate->GetContainer(), nullptr);
    EPerson* passenger = Add(new EPerson());
    passenger->mContainerId = 900;
    auto* vehicle = new EVehicle();
    vehicle->SetId(900);
    // Mixes one id that resolves with ids that do not. The destructor must skip the missing ones
    // and still release the real passenger, whose own link names vehicle 900.
    vehicle->mContainedIds = {passenger->GetId(), 4712};
    vehicle->mOccupantIds = {4713};
    delete vehicle; // never registered: the missing ones are skipped
    EXPECT_EQ(passenger->mContainerId, 0);
    // The crate still carries the dead container id 4711, so its own clean-up has to cope with a
    // container that cannot be found.
    mScene->RemoveActor(crate);
    // Two actors were added and the crate was removed. The passenger is left, and the vehicle was
    // never counted.
    EXPECT_EQ(mScene->GetActors().GetCount(), 1);
}

TEST_F(GenericObjectTest, ADestroyedOpenHouseLetsItsOccupantsOut)
{
    auto* house = new EOpenHouse();
    // The house is not registered, so it gets an id by hand for the persons' links to refer to.
    house->SetId(900);
    EPerson* inside = Add(new EPerson());
    EPerson* squad = Add(new EPerson());
    // One occupant has a squad role and the other keeps the default, so the clean-up is checked
    // for both kinds of person.
    squad->SetRole(2);
    inside->SetHouse(house);
    squad->SetHouse(house);
    EXPECT_EQ(house->GetOccupantCount(), 2);
    delete house; // as the editor does after its own removal
    for (EPerson* person : {inside, squad})
    {
        EXPECT_EQ(person->mHouseId, -1);
        EXPECT_EQ(person->GetHouse(), nullptr);
    }
}

TEST_F(GenericObjectTest, ADestroyedOccupantLeavesItsHouse)
{
    EOpenHouse* house = Add(new EOpenHouse());
    EPerson* person = Add(new EPerson());
    person->SetHouse(house);
    auto* guest = new EPerson();
    guest->SetId(777);
    guest->SetHouse(house);
    delete guest;
    EXPECT_EQ(house->GetOccupantCount(), 1);
    // The guest was never in the scene, yet its destructor still finds the house through the link.
    // Only its own id goes, and the other occupant stays listed.
    EXPECT_EQ(house->GetOtherOccupants(), std::vector<int32_t>{person->GetId()});
}

TEST_F(GenericObjectTest, FireObjectsAndTheWaitingPointLeaveTheSceneWithTheirObject)
{
    // The editor pass comes second because entering the editor lasts for the rest of the test. The
    // hooks are put back after the loop.
    for (const bool editor : {false, true})
    {
        SCOPED_TRACE(editor);
        if (editor)
            EnterEditor();
        auto* object = new EObject();
        std::vector<int32_t> fireIds;
        for (int k = 0; k < 2; ++k)
        {
            auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
            ASSERT_NE(fire, nullptr);
            fire->SetOwner(object);
            object->mFireObjects.push_back(fire);
            // The ids are kept because the fires die with the object. Afterwards a lookup by id is
            // the one way left to ask about them.
            fireIds.push_back(fire->GetId());
        }
        // the editor's own removal decides about the waiting point
        if (!editor)
            object->mWaitingPoint = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        const int32_t pointId = object->mWaitingPoint != nullptr ? object->mWaitingPoint->GetId() : -1;
        delete object;
        for (int32_t id : fireIds)
            EXPECT_EQ(mScene->GetFireObject(id), nullptr);
        if (!editor)
        {
            EXPECT_EQ(mScene->GetWaitingPoint(pointId), nullptr);
        }
    }
    GetEditorHooks() = EditorHooks();
}

TEST_F(GenericObjectTest, AFireObjectRemovedFirstIsForgottenByItsOwner)
{
    EObject* object = Add(new EObject());
    auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
    fire->SetOwner(object);
    object->mFireObjects.push_back(fire);
    // This is the reverse order of the test above: the fire goes first and must strike itself from
    // its owner's list. Otherwise the owner would later follow a pointer to a destroyed fire.
    mScene->RemoveActor(fire);
    EXPECT_TRUE(object->mFireObjects.empty());
    mScene->Clear();
}

TEST_F(GenericObjectTest, TheEntityAndOverlayLeaveTheEngine)
{
    kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, "");
    kit::Entity* overlay = kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, "");
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(overlay, nullptr);
    // Taken with both entities present, so the overlay accounts for the first step down and the
    // object's own entity for the second.
    const int32_t before = kit::GetGame().GetEntityCount();
    {
        EObject object;
        object.SetEntity(entity);
        object.mOverlayEntity = overlay;
        object.RemoveOverlayEntity();
        // The pointer must be cleared along with the removal, or the destructor at the end of this
        // scope would find a stale overlay.
        EXPECT_EQ(object.mOverlayEntity, nullptr);
        EXPECT_EQ(kit::GetGame().GetEntityCount(), before - 1);
    }
    EXPECT_EQ(kit::GetGame().GetEntityCount(), before - 2);
}

TEST_F(GenericObjectTest, SmallAccessors)
{
    kit::Entity entity;
    EObject object;
    // Both flags are set to the opposite of their reset state, and SetName raises the name's
    // change marker, so the reset has something to undo in all three.
    object.mAnimationLooped = false;
    object.mAnimationImmediate = true;
    object.SetName(u"Crate");
    object.ResetNetworkState();
    EXPECT_TRUE(object.mAnimationLooped);
    EXPECT_FALSE(object.mAnimationImmediate);
    EXPECT_FALSE(object.IsNameChanged());

    object.SetRouteDistance(12.5f);
    EXPECT_FLOAT_EQ(object.mRouteDistance, 12.5f);
    EXPECT_FLOAT_EQ(object.mRouteDistanceServer, 12.5f);
    object.SetCharAmount(0.5f);
    // The amount is not stored as given: 0.5 goes in and 0.4 is kept.
    EXPECT_FLOAT_EQ(object.mCharAmount, 0.4f);
    object.SetMoveSpeed(7.0f);
    EXPECT_FLOAT_EQ(object.GetMoveSpeed(), 7.0f);
    object.SetInWater(true);
    EXPECT_TRUE(object.mInWater);
    object.SetPathLock();
    EXPECT_TRUE(object.mPathLocked);
    object.ClearPathLock();
    EXPECT_FALSE(object.mPathLocked);
    // With no waiting point there is nothing to remove, and the method reports that with false.
    EXPECT_FALSE(object.RemoveWaitingPoint());

    kit::Matrix3 turned;
    // The direction is the first column of the matrix, stored row by row: m[0] becomes x and m[3]
    // becomes y. Setting them to 0 and 1 therefore yields a direction along y.
    turned.m[0] = 0.0f;
    turned.m[3] = 1.0f;
    object.SetRotation(turned);
    const kit::Vector forward = object.GetDirection();
    EXPECT_FLOAT_EQ(forward.x, 0.0f);
    EXPECT_FLOAT_EQ(forward.y, 1.0f);
    EXPECT_FLOAT_EQ(forward.w, 1.0f);

    object.SetEntity(&entity);
    object.MakeInvisible();
    EXPECT_TRUE(object.mVisibilityHeld);
    EXPECT_EQ(entity.GetVisibleBitmask(), 0u);
}

TEST_F(GenericObjectTest, FreeMeansNeitherCarriedNorContainedAndNeverAHouse)
{
    EObject object;
    EXPECT_TRUE(object.IsFree());
    object.mCarrierId = 3;
    EXPECT_FALSE(object.IsFree());
    // The carrier is cleared again so that the container alone is under test. Neither 3 nor 5
    // names a real actor: IsFree goes by the ids and needs no lookup.
    object.mCarrierId = -1;
    object.mContainerId = 5;
    EXPECT_FALSE(object.IsFree());
    // These houses have no carrier and no container, so the answer comes from their kind alone.
    EXPECT_FALSE(EHouse().IsFree());
    EXPECT_FALSE(EOpenHouse().IsFree());
}

TEST_F(GenericObjectTest, TheBurnStagePicksThePrototypesTerrainTypeAndTheRoadBlockMarker)
{
    mDir.Write("terrain.xml", "<terrains>\n"
                              "  <terrain name=\"Road Block\"><car value=\"0\"/></terrain>\n"
                              "  <terrain name=\"Half\"><car value=\"0.5\"/></terrain>\n"
                              "  <terrain name=\"Burned\"><car value=\"1\"/></terrain>\n"
                              "</terrains>\n");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_NE(table, nullptr);
    // The table must be loaded before the object is built, because the constructor already uses
    // the terrain to set the road block marker.
    ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
    EPrototype prototype = MakePrototype(EPrototype::kTypeObject, u"Barrier");
    prototype.SetTerrainTypeName(0, BLString("Road Block"));
    prototype.SetTerrainTypeName(1, BLString("Half"));
    prototype.SetTerrainTypeName(2, BLString("Burned"));
    EObject object(&prototype);
    EXPECT_TRUE(object.mIsRoadBlock);
    struct Case
    {
        int32_t stage;
        const char* name;
    };
    // The burn stage is not the slot number. Stage 1 uses slot 0, stage 2 uses slot 1, and stage 4
    // uses slot 2.
    for (const Case& c : {Case{1, "Road Block"}, Case{2, "Half"}, Case{4, "Burned"}})
    {
        object.SetBurnStage(c.stage);
        ASSERT_NE(object.GetCurrentTerrainType(), nullptr) << c.stage;
        EXPECT_STREQ(object.GetCurrentTerrainType()->mName.GetText(), c.name);
    }
    // the barrier tape is no road block although its terrain is
    EPrototype tape = MakePrototype(EPrototype::kTypeObject, u"barrier tape 2");
    // Gives the tape the same terrain as the barrier above, so the name is what keeps the marker
    // off.
    tape.SetTerrainTypeName(0, BLString("Road Block"));
    EXPECT_FALSE(EObject(&tape).mIsRoadBlock);
    // The table is a shared instance, so it is destroyed here to keep these three terrains out of
    // later tests.
    ETerrainTable::Destroy();
}

} // namespace
