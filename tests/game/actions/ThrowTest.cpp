// Throwing a flash grenade on the recording physics world: the equipment
// check, the two animations, the grenade made from the sample prototype at
// the hand and launched (a throw beyond 1000 is cut to 1000), its fuse, a
// grenade without a body, a missing prototype, and the saved state. Also
// the throw impulses of the physics manager and the committed sample.
//
// To regenerate the sample after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='ThrowTest.TheWriter*'

#include "../scene/PrototypeTestFixture.h"
#include "game/actions/EActionFlashExplosion.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionThrow.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "render/PhysicsManager.h"
#include "render/VxPhysXEntity.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Both CopyCommittedSamples and CheckCommittedSamples take this list, so the test that throws the
// committed grenade and the test that compares the writer's output work on the same file.
const SampleFile kSamples[] = {
    {"Prototypes/Objects/Equipment/flashgrenade.k7p",
     "data/data/prototypes/objects/equipment/flashgrenade.k7p"},
};

// A person without real animations: it notes the name of each one asked for, and reports it as
// unfinished until the test sets finished. That lets a test step the throw one update at a time.
class Thrower : public EPerson
{
public:
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)looped;
        (void)immediate;
        (void)wait;
        played.emplace_back(name.GetText());
        // Each new animation starts unfinished. If the flag stayed true from the wind-up, the
        // second animation would count as over at once, and the updates that Release and the tests
        // count would no longer fit.
        finished = false;
    }
    bool IsAnimationFinished() const override { return finished; }
    // The idle marker goes into the same list as the named animations, so a test can tell from the
    // last entry that the thrower went back to idling. It leaves finished as it was.
    void PlayIdleAnimation() override { played.emplace_back("<idle>"); }

    std::vector<std::string> played;
    bool finished = false;
};

class ThrowTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The maker is set before Create so that the manager's world is a recording one. Forces
        // depends on this, as it reads the launch back from the world's records.
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        WriteData("Models/Objects/Equipment/flashgrenade.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() /
                                        "data/data/models/objects/equipment/flashgrenade.MODEL"));
        k7_mp_nophysics.SetBool(false);
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        k7_tickspersecond.SetInt(2);
        mGame->GetClock().Tick();
    }
    void TearDown() override
    {
        // The actors go first, while the game and the physics world their bodies belong to still
        // exist. The maker is reset last, so that later tests do not get a recording world.
        mScene->Clear();
        QOR::Game::Destroy();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        // The tick rate is a global setting that outlives the fixture. Without this line the 2
        // from SetUp would carry over into later tests of the same process.
        k7_tickspersecond.SetInt(20);
        PrototypeTest::TearDown();
    }

    // The grenade prototype: the sample model and one small box body.
    void WriteSamples(bool withBody = true)
    {
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Equipment"));
        EPrototype grenade(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Flash grenade"),
                           Mod("Prototypes/Objects/Equipment/flashgrenade.k7p"));
        grenade.mModelName = BLWString(u"mod:Models/Objects/Equipment/flashgrenade.MODEL");
        // With withBody false the physics description stays as the prototype was constructed, with
        // no rigid body added. That gives a grenade that can be made and lit but not launched.
        if (withBody)
        {
            PhysicsObject& description = grenade.mPhysics;
            description.Reset();
            description.mLoaded = true;
            description.mStatic = false;
            description.mUseAlwaysPhysicsGeometry = true;
            PhysicsRigidBody& body = description.AddRigidBody();
            body.mName = BLWString(u"grenade");
            PhysicsGeom geom;
            geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 4.0f;
            body.mGeoms.push_back(geom);
            // The mass is worked out from the shapes, so this has to follow the push of the box;
            // before it the body would have no shape to count.
            body.RecomputeMass();
        }
        // A failed ASSERT in a helper returns from the helper only, so the calling test still goes
        // on after it, with the failure recorded.
        ASSERT_TRUE(grenade.Save());
    }
    Thrower* AddThrower(const kit::Vector& at)
    {
        auto* person = new Thrower();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleSquad);
        person->SetTransformRaw(at, kit::Matrix3());
        // The throw checks this value in its first update and fails before any animation if it
        // differs, so a test of that check has only to overwrite it.
        person->mEquipment = EActionThrow::kEquipmentFlashGrenade;
        // what the person played when it was made
        person->played.clear();
        return person;
    }
    // Runs the throw through its animations up to the release.
    int32_t Release(Thrower& thrower, EActionThrow& action)
    {
        // The first update starts the wind-up, and the second finds it unfinished and waits. Once
        // finished is set, the third starts the release animation, and the fourth makes the
        // grenade. The result of the fourth is returned unchecked: running when a grenade came
        // out, failed when its prototype was not found.
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(thrower.played.back(), "throwgrenade01");
        EXPECT_EQ(action.Update(), kActionRunning);
        thrower.finished = true;
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(thrower.played.back(), "throwgrenade02");
        return action.Update();
    }
    // The force records of the object's bodies.
    static std::vector<kit::Vector> Forces(EGenericObject* object)
    {
        std::vector<kit::Vector> forces;
        // An object without a physics entity gives null here; the loop condition below then skips
        // every body and the result is an empty list.
        VxPhysXEntity* physics = AsPhysicsEntity(object->GetEntity());
        for (const phys::Record& record : PhysicsManager::GetInstance()->GetWorld()->GetRecords())
        {
            const bool force =
                record.mKind == phys::Record::kForce || record.mKind == phys::Record::kForceAtPosition;
            for (int32_t i = 0; force && physics != nullptr && i < physics->GetBodyCount(); ++i)
            {
                if (record.mBody == physics->GetBody(i))
                    forces.push_back(record.mA);
            }
        }
        return forces;
    }
    // The action's save record, and reading one back.
    std::string SaveRecordOf(EAction& action)
    {
        const BLWString file = FSDevice::FromOsPath(Path("record.vsg").string());
        {
            // The inner block ends the archive's life before the file is read back; otherwise
            // bytes could still be waiting to be written.
            EArchive archive;
            EXPECT_TRUE(archive.Create(file.GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(Path("record.vsg"));
    }
    bool ReadSaveRecord(EAction& action, const std::string& bytes)
    {
        WriteFile("load.vsg", bytes);
        const BLWString file = FSDevice::FromOsPath(Path("load.vsg").string());
        EArchive archive;
        // An archive that cannot be opened counts as a refused record, so callers see one false
        // for both cases.
        if (!archive.Open(file.GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return action.SerializeFrom(&archive);
    }
    EObject* Grenade(const EActionThrow& action) const
    {
        return EActor::AsObject(mScene->GetGenericObject(action.GetGrenadeId()));
    }

    QOR::Game* mGame = nullptr;
};

} // namespace

TEST_F(ThrowTest, TheWriterMakesTheCommittedFiles)
{
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(ThrowTest, TheImpulsesLobAt45DegreesOrThrowFlat)
{
    PhysicsManager* physics = PhysicsManager::GetInstance();
    const float g = physics->GetGravity().Length() * 50.0f;
    ASSERT_GT(g, 0.0f);
    // A 3-4-5 triangle keeps the numbers easy: the distance is 500 and the direction has y to x as
    // 4 to 3.
    const kit::Vector d(300.0f, 400.0f, 0.0f);
    const kit::Vector lob = physics->ComputeThrowVelocity(d, 2.0f);
    // A throw at 45 degrees with speed v lands v * v / g away on level ground, so 500 needs the
    // root of 500 * g. The second argument multiplies the result, here by 2.
    EXPECT_NEAR(lob.Length(), std::sqrt(500.0f * g) * 2.0f, 0.01f);
    // 45 degrees: the rise equals the horizontal share
    EXPECT_NEAR(lob.z, std::sqrt(lob.x * lob.x + lob.y * lob.y), 0.01f);
    EXPECT_NEAR(lob.y / lob.x, 4.0f / 3.0f, 1e-4f);
    const kit::Vector flat = physics->ComputeFlatThrowVelocity(d, 2.0f);
    EXPECT_NEAR(flat.Length(), lob.Length(), 0.01f);
    // 0.1 x 500 up against 0.8 x 500 along
    EXPECT_NEAR(flat.z / std::sqrt(flat.x * flat.x + flat.y * flat.y), 0.125f, 1e-4f);
}

TEST_F(ThrowTest, TheGrenadeLeavesTheHandWithTheFuseAndAThrowBeyond1000IsCut)
{
    CopyCommittedSamples(kSamples);
    // The scan comes after the copy, as the manager can only find files that are already in place.
    EPrototypeManager::GetInstance()->ScanPrototypes();
    std::vector<kit::Vector> impulses;
    // The order matters, since the checks after the loop compare the impulses by index: 0 for
    // 2000, 1 for 1000 and 2 for 500.
    for (float distance : {2000.0f, 1000.0f, 500.0f})
    {
        SCOPED_TRACE(distance);
        Thrower* thrower = AddThrower(kit::Vector(0.0f, 0.0f, 0.0f));
        EActionThrow* action = thrower->PushAction<EActionThrow>(0, distance, 0.0f, 0.0f);
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(Release(*thrower, *action), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionThrow::kStateFinish);
        EObject* grenade = Grenade(*action);
        ASSERT_NE(grenade, nullptr);
        EXPECT_EQ(grenade->GetName(), BLWString(u"grenade"));
        EXPECT_TRUE(grenade->IsPhysicsDriven());
        EXPECT_EQ(grenade->GetPlacement(), EGenericObject::kPlacementPhysics);
        // the fuse of 4 s runs on the grenade, and its smoke
        auto* fuse = dynamic_cast<EActionFlashExplosion*>(grenade->GetCurrentAction());
        ASSERT_NE(fuse, nullptr);
        EXPECT_EQ(fuse->GetFuse(), 4.0f);
        EXPECT_NE(grenade->GetSmoke(), nullptr);
        const std::vector<kit::Vector> forces = Forces(grenade);
        // The launch is a single push on the grenade's only body. A second record would mean that
        // it was pushed twice, and forces[0] would no longer be the whole impulse.
        ASSERT_EQ(forces.size(), 1u);
        impulses.push_back(forces[0]);
        // the finishing animation ends the throw
        EXPECT_EQ(action->Update(), kActionRunning);
        thrower->finished = true;
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_FALSE(mConsole->Has("?grenade has no/wrong physics object"));
    }
    // 2000 is thrown as 1000; 500 is shorter
    EXPECT_TRUE(impulses[0].IsNear(impulses[1], 1e-3f));
    EXPECT_LT(impulses[2].Length(), impulses[1].Length());
    EXPECT_GT(impulses[1].z, 0.0f);
}

TEST_F(ThrowTest, WithoutAGrenadeOrPrototypeTheThrowFails)
{
    Thrower* thrower = AddThrower(kit::Vector(0.0f, 0.0f, 0.0f));
    // Any other equipment than the flash grenade stops the throw in its first update, which is why
    // no animation may have been played.
    thrower->mEquipment = 64;
    EActionThrow* action = thrower->PushAction<EActionThrow>(0, 100.0f, 0.0f, 0.0f);
    EXPECT_EQ(action->Update(), kActionFailed);
    EXPECT_TRUE(thrower->played.empty());

    // no prototype file: after the animations
    thrower->mEquipment = EActionThrow::kEquipmentFlashGrenade;
    action = thrower->PushAction<EActionThrow>(0, 100.0f, 0.0f, 0.0f);
    // The prototype is needed only at the release, so all four updates run and the last one fails.
    // The grenade id then still has its value for no grenade, -1.
    EXPECT_EQ(Release(*thrower, *action), kActionFailed);
    EXPECT_EQ(action->GetGrenadeId(), -1);

    // Stop idles the thrower
    action->Stop(true);
    EXPECT_EQ(thrower->played.back(), "<idle>");
}

TEST_F(ThrowTest, AGrenadeWithoutABodyStaysWhereItWasMadeAndStillBurns)
{
    WriteSamples(false);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    Thrower* thrower = AddThrower(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionThrow* action = thrower->PushAction<EActionThrow>(0, 300.0f, 0.0f, 0.0f);
    // A grenade that cannot be launched is reported on the console but does not fail the throw,
    // and its fuse is set all the same.
    ASSERT_EQ(Release(*thrower, *action), kActionRunning);
    EXPECT_TRUE(mConsole->Has("?grenade has no/wrong physics object"));
    EObject* grenade = Grenade(*action);
    ASSERT_NE(grenade, nullptr);
    EXPECT_FALSE(grenade->IsPhysicsDriven());
    EXPECT_NE(dynamic_cast<EActionFlashExplosion*>(grenade->GetCurrentAction()), nullptr);
}

TEST_F(ThrowTest, TheSavedStateRoundTripsAndDamagedOnesAreRefused)
{
    Thrower* thrower = AddThrower(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionThrow* action = thrower->PushAction<EActionThrow>(0, 100.0f, 200.0f, 5.0f);
    // Neither update sees the animation finished, so the record is taken in the middle of the
    // wind-up, before there is a grenade.
    action->Update();
    action->Update();
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetFloat(1), 200.0f);
    EXPECT_EQ(info.GetObjectId(3), -1);

    const std::string bytes = SaveRecordOf(*action);
    EActionThrow loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), thrower);
    EXPECT_TRUE(loaded.GetTargetPoint().IsNear(kit::Vector(100.0f, 200.0f, 5.0f), 1e-4f));
    EXPECT_EQ(loaded.GetState(), EActionThrow::kStateWindUp);
    EXPECT_EQ(loaded.GetElapsed(), action->GetElapsed());
    EXPECT_EQ(loaded.GetGrenadeId(), -1);
    // The last 12 bytes begin with the state, so the cuts run from a record that lacks it entirely
    // to one short of a single byte. Each must be refused and leave the state at 0, so that no
    // half-read throw can go on.
    for (size_t cut = bytes.size() - 12; cut < bytes.size(); ++cut)
    {
        EActionThrow damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(damaged.GetState(), 0);
    }
    // a state the throw does not have fails
    EActionThrow odd;
    std::string bad = bytes;
    // This overwrites the first byte of the saved state. The reader takes the 7 without complaint,
    // and the refusal comes with the next update.
    bad[bad.size() - 12] = 7;
    ASSERT_TRUE(ReadSaveRecord(odd, bad));
    EXPECT_EQ(odd.Update(), kActionFailed);
}
