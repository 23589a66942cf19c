// The generic object's physics on the recording physics world: bodies from
// the prototype's description, switching, following the bodies, forces,
// blasts and the events a server sends.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "../world/WorldTestGround.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPPhysicsEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPersonPrototype.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitAnimation.h"
#include "render/PhysicsManager.h"
#include "render/VxPhysXEntity.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Keeps the reported objects in call order, so a test can tell one report from a repeated one. The
// pointers are borrowed from the scene and must not be read once it has been cleared.
class MovingMission : public EMission
{
public:
    void OnPhysicsEvent(EGenericObject* object) override { mMoved.push_back(object); }
    std::vector<EGenericObject*> mMoved;
};

// Runs real scene objects against a physics world that writes down what is done to it. A test
// builds a prototype with Crate or Man, puts an object on it into the scene with Place, calls the
// object, and then compares the entity's state, the world's records, the game's event queue or the
// console with what it expects.
class ObjectPhysicsTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The maker has to be set before Create, because the world made there is the one whose
        // records the tests read. The assertion below ends the set-up on failure, and the test
        // body is then skipped.
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        // The three 25s are half sizes: the model's box is 50 wide, which is what
        // NoBodiesWithoutAPrototypeOrOutsideTheGrid expects for the body derived from it.
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        WriteData("Models/Persons/man.model", prototest::PersonGltf());
        // These switches are global, so both get a known start value here and the same one again
        // in TearDown. A test that flips one would otherwise change the tests that run after it.
        k7_mp_nophysics.SetBool(false);
        k7_mp_noragdolls.SetBool(true);
    }

    void TearDown() override
    {
        // the scene's objects go before the kit's entities and the world
        mScene->Clear();
        // The objects hold plain pointers to these prototypes, so the list may be emptied only
        // after the scene has let its objects go.
        mPrototypes.clear();
        QOR::Game::Destroy();
        PhysicsManager::Destroy();
        // Takes the recording maker out again, so that a later suite in the same process does not
        // get a recording world.
        PhysicsManager::SetWorldMaker(nullptr);
        ClearGround();
        k7_mp_nophysics.SetBool(false);
        k7_mp_noragdolls.SetBool(true);
        PrototypeTest::TearDown();
    }

    // A prototype with one box body of its own (not static).
    EPrototype* Crate(bool keepGeometry)
    {
        auto prototype = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Crate"),
                                                      BLWString(u"mod:Prototypes/Objects/crate.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        // The described box is 10 wide while the model's is 50. keepGeometry decides which of the
        // two shapes an object that is not driven collides with.
        Describe(prototype->mPhysics, {"box"}, keepGeometry);
        mPrototypes.push_back(std::move(prototype));
        // A growing vector moves the unique_ptrs and not the prototypes, so pointers handed out by
        // earlier calls stay valid.
        return mPrototypes.back().get();
    }

    // A person prototype whose ragdoll names these bones.
    EPrototype* Man(std::vector<const char*> bones)
    {
        auto prototype = std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Man"),
                                                            BLWString(u"mod:Prototypes/Persons/man.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Persons/man.model");
        // Body names are matched with the model's bones: Root and Arm find one, while Tail, used
        // by the last test, does not.
        Describe(prototype->mPhysics, bones, true);
        mPrototypes.push_back(std::move(prototype));
        return mPrototypes.back().get();
    }

    static void Describe(PhysicsObject& description, const std::vector<const char*>& bodies,
                         bool keepGeometry)
    {
        // Reset comes first because it also restores the start values, among them static, which
        // the following lines then override.
        description.Reset();
        // Marks the description as present. Left false, the object would replace it with one
        // static box taken from the model.
        description.mLoaded = true;
        description.mStatic = false;
        description.mUseAlwaysPhysicsGeometry = keepGeometry;
        for (const char* name : bodies)
        {
            PhysicsRigidBody& body = description.AddRigidBody();
            body.mName = BLWString(name);
            PhysicsGeom geom;
            geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 10.0f;
            body.mGeoms.push_back(geom);
            // The mass follows from the shapes, so it is computed after the geom has been added.
            // The reference from AddRigidBody is done with here, before the next pass adds another
            // body.
            body.RecomputeMass();
        }
    }

    // Returns the type it was given, so a person stays an EPerson for the caller. Whatever
    // influences the creation of bodies, such as mInGrid or the object's name, has to be set
    // before this call, because loading the model builds them.
    template <typename T>
    T* Place(T* object, const kit::Vector& position)
    {
        object->SetPosition(position);
        // An EXPECT and not an ASSERT, since the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        // With a null name the object takes the model of its prototype. The cast gives the null a
        // type, so that the overload is settled.
        object->LoadModel(static_cast<const char*>(nullptr));
        object->SetTransformRaw(position, kit::Matrix3());
        return object;
    }

    // The tests use type 0 for single player, 3 for a server in a network game and 4 for a client.
    // The game is a shared instance that TearDown destroys, so callers must not delete it.
    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    // Can be null for an object without a physics entity. Callers that expect one assert it or go
    // straight on, and the test with a null prototype checks first.
    static VxPhysXEntity* Physics(EGenericObject* object) { return AsPhysicsEntity(object->GetEntity()); }
    static phys::World& World() { return *PhysicsManager::GetInstance()->GetWorld(); }

    // The forces the object's bodies took.
    static int32_t Forces(EGenericObject* object)
    {
        // Counts by body id against the bodies the entity has now, so forces on bodies that were
        // since rebuilt drop out. The count runs from the last ClearRecords: a one-body crate
        // pushed by ApplyForceToAllBodies and then by ApplyForce gives 2.
        VxPhysXEntity* physics = Physics(object);
        int32_t count = 0;
        for (const phys::Record& record : World().GetRecords())
        {
            const bool force =
                record.mKind == phys::Record::kForce || record.mKind == phys::Record::kForceAtPosition;
            for (int32_t i = 0; force && physics != nullptr && i < physics->GetBodyCount(); ++i)
                count += record.mBody == physics->GetBody(i) ? 1 : 0;
        }
        return count;
    }

    static EMaterial Explosive(float force, float radius)
    {
        EMaterial material;
        material.mExplodes = true;
        material.mBlastForce = force;
        material.mBlastRadius = radius;
        return material;
    }

    // Owns the prototypes for the length of a test, since the objects refer to them without owning
    // them.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

TEST_F(ObjectPhysicsTest, EnablingRebuildsMeshBodiesAsDrivenAndDisablingFollowsTheGeometrySwitch)
{
    StartGame(0);
    struct Case
    {
        bool keepGeometry;
        bool rebuiltOnDisable;
    };
    // With keepGeometry the described box is used from the start and survives the switch-off.
    // Without it the crate starts on its mesh, changes to the described box when enabled and goes
    // back to the mesh when disabled.
    for (const Case& c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.keepGeometry);
        EObject* crate = Place(new EObject(Crate(c.keepGeometry)), kit::Vector(0.0f, 0.0f, 0.0f));
        VxPhysXEntity* physics = Physics(crate);
        ASSERT_NE(physics, nullptr);
        EXPECT_FALSE(crate->IsPhysicsDriven());
        EXPECT_FALSE(crate->IsPhysicsStatic());
        EXPECT_EQ(physics->GetBodyCount(), 1);
        EXPECT_EQ(physics->UsesMeshCollision(), !c.keepGeometry);

        crate->EnablePhysics();
        EXPECT_TRUE(crate->IsPhysicsDriven());
        // Enabling leaves the object settled, because its bodies have not moved yet.
        // SyncFromPhysics ends that state at the first movement.
        EXPECT_TRUE(crate->IsPhysicsSettled());
        EXPECT_FALSE(physics->UsesMeshCollision());
        EXPECT_EQ(physics->GetMode(), VxPhysXEntity::kModeDynamic);
        // The id is noted while the crate is driven, because a different id after the switch-off
        // is the evidence that the body was built anew.
        const phys::BodyId driven = physics->GetBody(0);

        crate->DisablePhysics();
        EXPECT_FALSE(crate->IsPhysicsDriven());
        EXPECT_FALSE(physics->IsPhysicsActive());
        EXPECT_EQ(physics->GetBody(0) != driven, c.rebuiltOnDisable);
        EXPECT_EQ(physics->UsesMeshCollision(), c.rebuiltOnDisable);
        EXPECT_EQ(physics->GetMode(), VxPhysXEntity::kModeKinematic);
    }
}

TEST_F(ObjectPhysicsTest, NoBodiesWithoutAPrototypeOrOutsideTheGrid)
{
    EObject* loose = Place(new EObject(static_cast<EPrototype*>(nullptr)), kit::Vector(0.0f, 0.0f, 0.0f));
    // Both outcomes are accepted here, no physics entity at all or one without bodies.
    EXPECT_EQ(Physics(loose) != nullptr ? Physics(loose)->GetBodyCount() : 0, 0);
    EObject* outside = new EObject(Crate(true));
    // Has to be cleared before Place, which would otherwise give the crate its body.
    outside->mInGrid = false;
    Place(outside, kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Physics(outside)->GetBodyCount(), 0);

    // a prototype without a description of its own gets one box from the
    // model, static by its start values: never driven
    EPrototype* bare = Crate(true);
    bare->mPhysics.Reset();
    // Unloads the description, which sends the object to the model for a box. The result is stored
    // in the prototype itself, so the checks below read it from there and not from the object.
    bare->mPhysics.mLoaded = false;
    EObject* box = Place(new EObject(bare), kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(bare->mPhysics.mLoaded);
    ASSERT_EQ(bare->mPhysics.mBodies.size(), 1u);
    EXPECT_FLOAT_EQ(bare->mPhysics.mBodies[0].mGeoms[0].mSize[0], 50.0f);
    EXPECT_TRUE(box->IsPhysicsStatic());
    // Enabling a static object is accepted without effect, so callers have to ask IsPhysicsDriven
    // for the outcome.
    box->EnablePhysics();
    EXPECT_FALSE(box->IsPhysicsDriven());
}

TEST_F(ObjectPhysicsTest, ABlastOfForce20AndRadius4PushesNothing)
{
    StartGame(0);
    EObject* bomb = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(1.0f, 0.0f, 0.0f));
    crate->EnablePhysics();
    ASSERT_TRUE(crate->IsPhysicsDriven());
    // Measured as in the next test, the crate is sqrt(1 x 1 + 25 x 25) = 25.02 away, well outside
    // the radius of 4. The force is small as well: in the person's test 20 pushes nothing even
    // with a radius of 400.
    bomb->ApplyBlast(Explosive(20.0f, 4.0f));
    EXPECT_EQ(Forces(crate), 0);
}

TEST_F(ObjectPhysicsTest, PlainObjectsArePushedOnlyWhenDriven)
{
    StartGame(0);
    EObject* bomb = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* driven = Place(new EObject(Crate(true)), kit::Vector(100.0f, 0.0f, 0.0f));
    EObject* resting = Place(new EObject(Crate(true)), kit::Vector(-100.0f, 0.0f, 0.0f));
    // At 900 this crate is beyond the blast radius of 400, so it gets no force although it is
    // driven.
    EObject* far = Place(new EObject(Crate(true)), kit::Vector(900.0f, 0.0f, 0.0f));
    driven->EnablePhysics();
    far->EnablePhysics();
    // The bomb is driven too, so the missing force on it at the end cannot be put down to its
    // being at rest.
    bomb->EnablePhysics();
    // Drops what placing and enabling left behind, so that front() below can be the push of the
    // blast.
    World().ClearRecords();

    bomb->ApplyBlast(Explosive(100000.0f, 400.0f));
    ASSERT_EQ(Forces(driven), 1);
    // away from the blast, force (1 - d / r)^2 x 0.02 at the bodies
    const phys::Record& push = World().GetRecords().front();
    // The distance has a height part of 25 besides the 100 along x, 103.08 in all. That makes 1 -
    // 103.08 / 400 = 0.7423, squared 0.5510, and an expected push of 100000 x 0.5510 x 0.02 =
    // 1102.
    const float d = std::sqrt(100.0f * 100.0f + 25.0f * 25.0f);
    const float expected = 100000.0f * (1.0f - d / 400.0f) * (1.0f - d / 400.0f) * 0.02f;
    EXPECT_NEAR(push.mA.Length(), expected, expected * 1e-3f);
    EXPECT_GT(push.mA.x, 0.0f);
    EXPECT_EQ(push.mValue, phys::kImpulse);
    EXPECT_EQ(Forces(resting), 0);
    EXPECT_FALSE(resting->IsPhysicsDriven());
    EXPECT_EQ(Forces(far), 0);
    // the exploding object itself is left out
    EXPECT_EQ(Forces(bomb), 0);
}

TEST_F(ObjectPhysicsTest, APersonInABlastDropsItsActionsAndFallsEvenBelowThePushLimit)
{
    StartGame(0);
    EObject* bomb = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    EPerson* man = Place(new EPerson(Man({"Root", "Arm"})), kit::Vector(50.0f, 0.0f, 0.0f));
    // Gives the person an action to lose; without one the check after the blast would pass for
    // nothing.
    ASSERT_NE(man->PushWait(0, 10.0f), nullptr);
    ASSERT_TRUE(man->HasActions());
    // The ragdoll is there although k7_mp_noragdolls is on, because that switch counts in network
    // games and this is type 0.
    ASSERT_TRUE(Physics(man)->IsRagdoll());

    // At a distance of 50 or more the formula of the test above gives at most 20 x 0.875 x 0.875 x
    // 0.02 = 0.31. No force is recorded for that, yet the person still loses its actions and
    // becomes driven.
    bomb->ApplyBlast(Explosive(20.0f, 400.0f));
    EXPECT_FALSE(man->HasActions());
    EXPECT_TRUE(man->IsPhysicsDriven());
    EXPECT_EQ(Forces(man), 0);
    // The word begins the report about bodies that match no bone, so its absence shows that Root
    // and Arm were both found.
    EXPECT_FALSE(mConsole->Has("Fehler"));
}

// A falling person's bones are the ragdoll's; once physics is switched off
// again the animation has them back.
TEST_F(ObjectPhysicsTest, DisablingPhysicsHandsTheBonesBackToTheAnimation)
{
    StartGame(0);
    EPerson* man = Place(new EPerson(Man({"Root", "Arm"})), kit::Vector(0.0f, 0.0f, 100.0f));
    ASSERT_TRUE(Physics(man)->IsRagdoll());
    kit::AnimConfig* config = man->GetEntity()->GetAnimConfig();
    ASSERT_NE(config, nullptr);
    man->EnablePhysics();
    ASSERT_TRUE(man->IsPhysicsDriven());
    // Animation and ragdoll both write the bones, so the animation has to stand back while the
    // bodies drive them.
    EXPECT_FALSE(config->IsSkeletalAnimationEnabled());
    EXPECT_TRUE(Physics(man)->WriteBodiesToBones());
    EXPECT_TRUE(config->HasCustomBoneTransforms());
    // Has to undo two things: turn the skeletal animation on again and drop the bone transforms
    // written from the bodies. If those stayed, the person would keep its fallen pose.
    man->DisablePhysics();
    EXPECT_TRUE(config->IsSkeletalAnimationEnabled());
    EXPECT_FALSE(config->HasCustomBoneTransforms());
}

TEST_F(ObjectPhysicsTest, TheRagdollMassSumsTheBodiesOfARagdollOnly)
{
    StartGame(0);
    EPerson* man = Place(new EPerson(Man({"Root", "Arm"})), kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Physics(man)->IsRagdoll());
    float sum = 0.0f;
    for (int32_t i = 0; i < Physics(man)->GetBodyCount(); ++i)
        sum += World().GetMass(Physics(man)->GetBody(i));
    // Makes sure the sum was taken over two bodies, so that a result of one body or of none cannot
    // pass as a match.
    ASSERT_EQ(Physics(man)->GetBodyCount(), 2);
    EXPECT_GT(sum, 0.0f);
    EXPECT_FLOAT_EQ(man->GetRagdollMass(), sum);
    // a rigid body is no ragdoll, and nothing without an entity
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(300.0f, 0.0f, 0.0f));
    EXPECT_EQ(crate->GetRagdollMass(), 0.0f);
    // Never enters the scene and so has no entity; the mass has to come back as 0 without one
    // being looked into.
    EPerson bare;
    EXPECT_EQ(bare.GetRagdollMass(), 0.0f);
}

TEST_F(ObjectPhysicsTest, ForcesScaleByAFiftiethAndABadBodyIndexIsLoggedAndIgnored)
{
    StartGame(0);
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    // not driven: nothing
    crate->ApplyForceToAllBodies(kit::Vector(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(Forces(crate), 0);
    crate->EnablePhysics();
    crate->ApplyForceToAllBodies(kit::Vector(100.0f, 0.0f, 0.0f));
    ASSERT_EQ(Forces(crate), 1);
    // 100 x 0.02 = 2, read from the newest record.
    EXPECT_FLOAT_EQ(World().GetRecords().back().mA.x, 2.0f);

    crate->ApplyForce(0, kit::Vector(50.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 500.0f));
    ASSERT_EQ(Forces(crate), 2);
    EXPECT_FLOAT_EQ(World().GetRecords().back().mA.z, 10.0f);
    // The point of attack is scaled like the force: 50 along x arrives as 1, and the force of 500
    // as 10.
    EXPECT_FLOAT_EQ(World().GetRecords().back().mB.x, 1.0f);
    EXPECT_FALSE(mConsole->Has("out of range"));

    // The crate has one body, so 0 is the last valid index and 1 the first beyond it. The count
    // stays at 2, which shows that nothing reached the world.
    crate->ApplyForce(1, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 500.0f));
    EXPECT_TRUE(mConsole->Has("?EGenericObject::ApplyForce: Parameter bodyNum out of range."));
    EXPECT_EQ(Forces(crate), 2);
}

TEST_F(ObjectPhysicsTest, NoPhysicsInNetworkGamesWhileSwitchedOff)
{
    k7_mp_nophysics.SetBool(true);
    QOR::Game* game = StartGame(3);
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    // the object's own creation went out
    game->GetEventsToClients().Clear();
    crate->EnablePhysics();
    EXPECT_FALSE(crate->IsPhysicsDriven());
    // Being refused physics, the crate takes no force either, and neither call may leave an event
    // for the clients.
    crate->ApplyForceToAllBodies(kit::Vector(5000.0f, 0.0f, 0.0f));
    EXPECT_EQ(Forces(crate), 0);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // single player ignores the switch
    game->SetGameType(0);
    // k7_mp_nophysics is still on; the game type alone has changed.
    crate->EnablePhysics();
    EXPECT_TRUE(crate->IsPhysicsDriven());
}

TEST_F(ObjectPhysicsTest, AServerSendsSwitchesAndForcesAndAClientEnablesBeforeAForce)
{
    // Has to come before the events are written below, since their archives work on bit streams.
    NetInstallBitStreamFactory();
    QOR::Game* game = StartGame(3);
    // The coordinates here and in the forces below differ from one another, so a mixed-up axis or
    // swapped vectors would show.
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(10.0f, 20.0f, 30.0f));
    game->GetEventsToClients().Clear();
    crate->EnablePhysics();
    crate->ApplyForceToAllBodies(kit::Vector(1.0f, 2.0f, 3.0f));
    crate->ApplyForce(0, kit::Vector(4.0f, 5.0f, 6.0f), kit::Vector(7.0f, 8.0f, 9.0f));
    crate->DisablePhysics();
    MPEventQueue& sent = game->GetEventsToClients();
    ASSERT_EQ(sent.GetCount(), 4);
    const int32_t ids[] = {kMPEnablePhysicsEvent, kMPApplyForceEvent, kMPApplyBodyForceEvent,
                           kMPDisablePhysicsEvent};
    // The queue keeps the order of the calls, which a client depends on: a force sent before the
    // switch-on would be handled in another state.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(sent.GetAt(i)->GetWireId(), ids[i]);
    auto* enable = static_cast<MPEnablePhysicsEvent*>(sent.GetAt(0));
    EXPECT_EQ(enable->mObjectId, crate->GetId());
    EXPECT_FLOAT_EQ(enable->mPosition.y, 20.0f);
    auto* bodyForce = static_cast<MPApplyBodyForceEvent*>(sent.GetAt(2));
    EXPECT_FLOAT_EQ(bodyForce->mPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(bodyForce->mForce.z, 9.0f);

    // through the wire and back, and a damaged copy leaves the fields alone
    EMemoryArchive archive;
    ASSERT_TRUE(bodyForce->Write(&archive));
    // id 32, index 32, two vectors of 96
    EXPECT_EQ(archive.GetSize(), 32 + 32 + 96 + 96);
    EMemoryArchive reader(*archive.GetStream());
    MPApplyBodyForceEvent read;
    ASSERT_TRUE(read.Read(&reader));
    EXPECT_EQ(read.mObjectId, crate->GetId());
    EXPECT_EQ(read.mBody, 0u);
    EXPECT_FLOAT_EQ(read.mForce.x, 7.0f);
    EXPECT_FLOAT_EQ(read.mPosition.z, 6.0f);
    // Rounds the bit count up to whole bytes: (256 + 7) / 8 = 32.
    std::vector<char> bytes(static_cast<size_t>((archive.GetSize() + 7) / 8));
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    EMemoryArchive part;
    // Passes on 255 of the 256 bits. The read has to fail on the last field and still leave the
    // earlier ones at their start values, so it may not store while it is reading.
    part.AppendBits(bytes.data(), archive.GetSize() - 1);
    MPApplyBodyForceEvent damaged;
    EXPECT_FALSE(damaged.Read(&part));
    EXPECT_EQ(damaged.mObjectId, -1);
    EXPECT_FLOAT_EQ(damaged.mForce.x, 0.0f);

    EMemoryArchive switchArchive;
    ASSERT_TRUE(enable->Write(&switchArchive));
    // The id takes 32 bits, the position three floats and the orientation a quaternion of four,
    // 256 together.
    EXPECT_EQ(switchArchive.GetSize(), 32 + 96 + 128);
    EMemoryArchive switchReader(*switchArchive.GetStream());
    MPEnablePhysicsEvent enableRead;
    ASSERT_TRUE(enableRead.Read(&switchReader));
    EXPECT_FLOAT_EQ(enableRead.mPosition.z, 30.0f);
    EXPECT_FLOAT_EQ(enableRead.mOrientation.w, 1.0f);

    // a client: the force event switches physics on, then pushes, and
    // sends nothing
    sent.Clear();
    // The same game and the same queue carry on as a client. The crate was disabled above, so the
    // event finds it not driven.
    game->SetGameType(4);
    ASSERT_FALSE(crate->IsPhysicsDriven());
    World().ClearRecords();
    MPApplyForceEvent force(crate->GetId(), kit::Vector(500.0f, 0.0f, 0.0f));
    force.Execute();
    EXPECT_TRUE(crate->IsPhysicsDriven());
    EXPECT_EQ(Forces(crate), 1);
    EXPECT_EQ(sent.GetCount(), 0);
}

TEST_F(ObjectPhysicsTest, TheObjectFollowsItsBodiesUntilTheyRestAndReportsMovingAgain)
{
    QOR::Game* game = StartGame(0);
    auto* mission = new MovingMission;
    game->SetMission(mission);
    EObject* crate = Place(new EObject(Crate(true)), kit::Vector(0.0f, 0.0f, 0.0f));
    crate->EnablePhysics();
    VxPhysXEntity* physics = Physics(crate);
    // Moves the bodies by hand in place of a simulation step.
    physics->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    // settled: the first update in which the bodies move tells the mission,
    // without copying the transform
    crate->SyncFromPhysics();
    EXPECT_EQ(mission->mMoved.size(), 1u);
    EXPECT_FALSE(crate->IsPhysicsSettled());
    EXPECT_FLOAT_EQ(crate->GetPosition().x, 0.0f);
    // The crate is no longer settled, so this call copies the position. The mission is not told
    // again, as it hears only of the change from settled to moving.
    crate->SyncFromPhysics();
    EXPECT_FLOAT_EQ(crate->GetPosition().x, 100.0f);
    EXPECT_EQ(mission->mMoved.size(), 1u);

    // at rest it settles (three wake steps, then ten slow ones); a
    // kinematic object is not followed
    for (int i = 0; i < 13; ++i)
        physics->PostSimulationUpdate();
    ASSERT_TRUE(physics->IsResting());
    // The bodies have been at rest since the loop, but the object takes that over only in a sync.
    crate->SyncFromPhysics();
    EXPECT_TRUE(crate->IsPhysicsSettled());
    crate->SetKinematic(true);
    EXPECT_EQ(physics->GetMode(), VxPhysXEntity::kModeKinematic);
    crate->SetKinematic(false);
    EXPECT_EQ(physics->GetMode(), VxPhysXEntity::kModeDynamic);
}

TEST_F(ObjectPhysicsTest, AFallenPersonComesBack50AboveTheTerrain)
{
    InstallFlatGround(200.0f);
    StartGame(0);
    EPerson* man = Place(new EPerson(Man({"Root", "Arm"})), kit::Vector(0.0f, 0.0f, 200.0f));
    man->EnablePhysics();
    ASSERT_TRUE(man->IsPhysicsDriven());
    VxPhysXEntity* physics = Physics(man);
    // Spends the first sync, which ends the settled state without copying a position, so that the
    // ones below do copy.
    man->SyncFromPhysics();
    ASSERT_FALSE(man->IsPhysicsSettled());
    const float terrain = mScene->GetGrid().GetTerrainHeight(0.0f, 0.0f);
    ASSERT_NEAR(terrain, 200.0f, 0.1f);

    // The two depths enclose the limit of 100 below the terrain. With the terrain at 200, a fall
    // to 101 is followed, while 99 counts as fallen through and ends at 250.
    physics->SetPosition(kit::Vector(0.0f, 0.0f, terrain - 99.0f));
    man->SyncFromPhysics();
    EXPECT_FLOAT_EQ(man->GetPosition().z, terrain - 99.0f);
    physics->SetPosition(kit::Vector(0.0f, 0.0f, terrain - 101.0f));
    man->SyncFromPhysics();
    EXPECT_FLOAT_EQ(man->GetPosition().z, terrain + 50.0f);
    // The bodies have to be lifted as well, otherwise the next sync would take the person down to
    // them again.
    EXPECT_FLOAT_EQ(physics->GetPosition().z, terrain + 50.0f);
}

TEST_F(ObjectPhysicsTest, PersonBodiesByGameTypeAndTheMappingErrorLine)
{
    // network persons without ragdolls: one box of 500 kg
    StartGame(3);
    EPerson* remote = Place(new EPerson(Man({"Root", "Arm"})), kit::Vector(0.0f, 0.0f, 0.0f));
    VxPhysXEntity* simple = Physics(remote);
    EXPECT_FALSE(simple->IsRagdoll());
    EXPECT_EQ(simple->GetBodyCount(), 1);
    EXPECT_FLOAT_EQ(simple->GetTotalMass(), 500.0f);
    EXPECT_FALSE(remote->IsPhysicsStatic());

    // with ragdolls: a body that matches no bone is reported, in Latin-1
    k7_mp_noragdolls.SetBool(false);
    EPerson* odd = new EPerson(Man({"Root", "Tail"}));
    // The name has to be set before Place, because the report about the bones quotes it and is
    // written while the model is loaded.
    odd->SetName(BLWString(u"Bob"));
    Place(odd, kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Physics(odd)->IsRagdoll());
    EXPECT_TRUE(Physics(odd)->HasBoneMappingFailed());
    // The escape stands for one Latin-1 byte. It ends by itself before the r, which is not a
    // hexadecimal digit.
    EXPECT_TRUE(
        mConsole->Has("PhysXEntity: Fehler bei Zuordnung Physik-Bodies <-> Skeleton f\xFCr Objekt Bob "
                      "(Prototyp Man)."));
}

} // namespace
