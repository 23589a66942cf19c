// Rioters' throws on the recording physics world: the brick and the
// burning bottle made from the sample prototypes and launched as the flash
// grenade is (a brick at most 700 away, a bottle at most 1200), the brick's
// lying and self-removal, the bottle's check and the hand that holds it,
// objects without a body, missing prototypes, a thrower that is no person,
// and the saved states.
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='ThrowStoneTest.TheWriter*'

#include "../scene/PrototypeTestFixture.h"
#include "game/actions/EActionCheckMolotov.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionThrowMolotov.h"
#include "game/actions/EActionThrowStone.h"
#include "game/actions/EScriptActions.h"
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

// Each pair holds the path below the game's data folder and the path of the committed copy in the
// source tree. The writer test compares the two, and the other tests copy the committed file in.
const SampleFile kSamples[] = {
    {"Prototypes/Objects/Equipment/demonstr_brick01.k7p",
     "data/data/prototypes/objects/equipment/demonstr_brick01.k7p"},
    {"Prototypes/Objects/Equipment/bottle.k7p", "data/data/prototypes/objects/equipment/bottle.k7p"},
};

// A person whose animations end when the test says so. Starting an animation clears the finished
// flag, so each stage of a throw waits until the test sets it again.
class Rioter : public EPerson
{
public:
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)looped;
        (void)immediate;
        (void)wait;
        played.emplace_back(name.GetText());
        // Without this, the flag set for the first animation would also count for the second, and
        // the throw would run on without waiting.
        finished = false;
    }
    bool IsAnimationFinished() const override { return finished; }

    std::vector<std::string> played;
    bool finished = false;
};

// A plain object that throws: it records what it plays.
class ThrowingObject : public EObject
{
public:
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)looped;
        (void)immediate;
        (void)wait;
        played.emplace_back(name.GetText());
    }
    // Reports each animation as finished at once, so an action on this object moves one stage
    // further with every update.
    bool IsAnimationFinished() const override { return true; }

    std::vector<std::string> played;
};

class ThrowStoneTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // The maker has to be in place before the manager is created, so that the manager works
        // with the recording world whose force records the tests read.
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        // The prototypes name these models, so the model files are put into the test's data folder
        // before any prototype is loaded.
        for (const char* model : {"demonstr_brick01.MODEL", "bottle.MODEL"})
            WriteData(
                std::string("Models/Objects/Equipment/") + model,
                vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/equipment" / model));
        // Physics must be switched on here, since the tests look for bodies and forces on the
        // thrown objects.
        k7_mp_nophysics.SetBool(false);
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        // Two ticks a second for these tests; TearDown sets 20 again, because the setting outlives
        // the fixture.
        k7_tickspersecond.SetInt(2);
        mGame->GetClock().Tick();
    }
    void TearDown() override
    {
        // The scene is emptied first, while the game and the physics manager still exist, as its
        // actors may hold bodies in the physics world. The rest is taken down in the reverse order
        // of SetUp.
        mScene->Clear();
        QOR::Game::Destroy();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        k7_tickspersecond.SetInt(20);
        PrototypeTest::TearDown();
    }

    // The brick and bottle prototypes: their sample models and, unless
    // left out, one small box body each.
    void WriteSamples(bool withBody = true)
    {
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Equipment"));
        const struct
        {
            const char16_t* name;
            const char* file;
            const char16_t* model;
        } kinds[] = {
            {u"Brick", "Prototypes/Objects/Equipment/demonstr_brick01.k7p",
             u"mod:Models/Objects/Equipment/demonstr_brick01.MODEL"},
            {u"Bottle", "Prototypes/Objects/Equipment/bottle.k7p",
             u"mod:Models/Objects/Equipment/bottle.MODEL"},
        };
        for (const auto& kind : kinds)
        {
            EPrototype prototype(EPrototype::kTypeObject, BLWString(u""), BLWString(kind.name),
                                 Mod(kind.file));
            prototype.mModelName = BLWString(kind.model);
            // Without a body the saved prototype still has its name and model. An object can be
            // made from it, but there is nothing for physics to push.
            if (withBody)
            {
                PhysicsObject& description = prototype.mPhysics;
                description.Reset();
                description.mLoaded = true;
                description.mStatic = false;
                description.mUseAlwaysPhysicsGeometry = true;
                PhysicsRigidBody& body = description.AddRigidBody();
                body.mName = BLWString(u"body");
                PhysicsGeom geom;
                geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 4.0f;
                body.mGeoms.push_back(geom);
                // The mass comes from the geometry, so it is computed after the box has been
                // added.
                body.RecomputeMass();
            }
            // The prototype is a local that ends with the loop step; the saved file is what stays
            // for the scan or the comparison.
            ASSERT_TRUE(prototype.Save());
        }
    }
    void UseSamples()
    {
        CopyCommittedSamples(kSamples);
        // The scan has to follow the copying, because it makes the manager aware of the files that
        // are there at that moment.
        EPrototypeManager::GetInstance()->ScanPrototypes();
    }
    Rioter* AddRioter(const kit::Vector& at)
    {
        auto* person = new Rioter();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        person->SetTransformRaw(at, kit::Matrix3());
        // Removes whatever was played while the person was being set up, so the list starts with
        // the throw.
        person->played.clear();
        return person;
    }
    // Runs a throw through its animations; the answer of the release.
    template <typename T>
    int32_t Release(Rioter& thrower, T& action)
    {
        // Four updates make a release. The first starts throwgrenade01, the second waits for it,
        // the third starts throwgrenade02 once the flag is set, and the fourth lets go. The second
        // animation is still unfinished then, so the action goes on running after the release and
        // the caller has to finish it.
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
        // An object without a physics entity gives an empty list, because the null check is part
        // of the loop condition below.
        VxPhysXEntity* physics = AsPhysicsEntity(object->GetEntity());
        for (const phys::Record& record : PhysicsManager::GetInstance()->GetWorld()->GetRecords())
        {
            const bool force =
                record.mKind == phys::Record::kForce || record.mKind == phys::Record::kForceAtPosition;
            // The force flag stands in the loop condition, so records of other kinds are passed
            // over without looking at the bodies.
            for (int32_t i = 0; force && physics != nullptr && i < physics->GetBodyCount(); ++i)
            {
                if (record.mBody == physics->GetBody(i))
                    forces.push_back(record.mA);
            }
        }
        return forces;
    }
    // The newest object of that name in the scene.
    EObject* Thrown(const char16_t* name) const
    {
        EObject* found = nullptr;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            EActor* object = node->mValue;
            // The search does not stop at a match: a later object of the same name replaces an
            // earlier one, which matters when several throws leave their objects in the scene.
            if (object != nullptr && object->GetName() == BLWString(name))
                found = EActor::AsObject(object);
        }
        return found;
    }
    std::string SaveRecordOf(EAction& action)
    {
        // Writes the record to a real file and returns its bytes. The inner scope closes the
        // archive before the file is read; otherwise the bytes could be incomplete.
        const BLWString file = FSDevice::FromOsPath(Path("record.vsg").string());
        {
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
        // A file that cannot even be opened as an archive counts as a refused record, the same as
        // a failed read.
        if (!archive.Open(file.GetText(), nullptr, nullptr, 0, false))
            return false;
        // Must match the version set in SaveRecordOf, or the fields would be read by the rules of
        // another version.
        archive.SetVersion(EScene::kSaveBodyVersion);
        return action.SerializeFrom(&archive);
    }
    // Every shortened record is refused.
    template <typename T>
    void ExpectCutRecordsFail(const std::string& bytes, size_t ownPart)
    {
        // The cuts run from the action's own part missing entirely up to one missing byte. With an
        // own part of 10, ten lengths are tried, lacking 10 down to 1 bytes. Each try uses a new
        // action, so nothing is carried over from the one before.
        for (size_t cut = bytes.size() - ownPart; cut < bytes.size(); ++cut)
        {
            T damaged;
            EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
        }
    }

    QOR::Game* mGame = nullptr;
};

} // namespace

TEST_F(ThrowStoneTest, TheWriterMakesTheCommittedFiles)
{
    // Written with bodies, so the committed samples are the kind that physics can move.
    WriteSamples();
    CheckCommittedSamples(kSamples);
}

TEST_F(ThrowStoneTest, ABrickIsCutAt700AndABottleAt1200)
{
    UseSamples();
    // Each kind is thrown beyond its limit, exactly at it and 200 short of it. For the brick this
    // is 1000, 700 and 500, for the bottle 2000, 1200 and 1000.
    const struct
    {
        bool molotov;
        const char16_t* name;
        float far;
        float cut;
    } kinds[] = {
        {false, u"stone", 1000.0f, 700.0f},
        {true, u"molotov", 2000.0f, 1200.0f},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.molotov);
        std::vector<kit::Vector> impulses;
        for (float distance : {kind.far, kind.cut, kind.cut - 200.0f})
        {
            SCOPED_TRACE(distance);
            // A new thrower for every distance, so no action or animation is left over from the
            // throw before. The thrown objects stay in the scene, and Thrown picks the newest.
            Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
            EAction* action = nullptr;
            int32_t released = -1;
            if (kind.molotov)
            {
                auto* throwing =
                    rioter->PushAction<EActionThrowMolotov>(0, kit::Vector(distance, 0.0f, 0.0f), 3000.0f);
                ASSERT_NE(throwing, nullptr);
                released = Release(*rioter, *throwing);
                action = throwing;
            }
            else
            {
                // The brick takes its point as three numbers followed by the time it lies on the
                // ground; the bottle takes a vector followed by its heat.
                auto* throwing = rioter->PushAction<EActionThrowStone>(0, distance, 0.0f, 0.0f, 12.0f);
                ASSERT_NE(throwing, nullptr);
                released = Release(*rioter, *throwing);
                action = throwing;
            }
            EXPECT_EQ(released, kActionRunning);
            EObject* thrown = Thrown(kind.name);
            ASSERT_NE(thrown, nullptr);
            EXPECT_TRUE(thrown->IsPhysicsDriven());
            EXPECT_EQ(thrown->GetPlacement(), EGenericObject::kPlacementPhysics);
            const std::vector<kit::Vector> forces = Forces(thrown);
            // One throw gives the body exactly one push, which is what makes the impulses
            // comparable.
            ASSERT_EQ(forces.size(), 1u);
            impulses.push_back(forces[0]);
            // the finishing animation ends the throw
            EXPECT_EQ(action->Update(), kActionRunning);
            // The second throwing animation cleared the flag when it began, so the action cannot
            // end before it is set here.
            rioter->finished = true;
            EXPECT_EQ(action->Update(), kActionDone);
        }
        // A throw beyond the limit gets the same impulse as one at the limit, so the distance is
        // cut and the throw is not refused. The shorter throw gets a weaker impulse, and the throw
        // goes upwards as well as forwards.
        EXPECT_TRUE(impulses[0].IsNear(impulses[1], 1e-3f));
        EXPECT_LT(impulses[2].Length(), impulses[1].Length());
        EXPECT_GT(impulses[1].z, 0.0f);
    }
}

TEST_F(ThrowStoneTest, TheBrickLiesItsTimeThenGoesAndTheMissionMayKeepItFree)
{
    UseSamples();
    Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* action = rioter->PushAction<EActionThrowStone>(0, 300.0f, 0.0f, 0.0f, 12.0f);
    ASSERT_NE(action, nullptr);
    // the hooks reach the keep-animated byte through the record
    EActionInfo info;
    action->GetInfo(&info);
    // The reference leads to the action's own byte, so writing through it changes the action
    // itself and not the info record. It is written before the release, because that is when the
    // stone takes the setting over.
    uint8_t* keep = info.GetByteRef(4);
    ASSERT_NE(keep, nullptr);
    *keep = 1;
    EXPECT_EQ(action->GetKeepAnimated(), 1);
    ASSERT_EQ(Release(*rioter, *action), kActionRunning);
    EObject* stone = Thrown(u"stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(action->GetStoneId(), stone->GetId());
    EXPECT_FALSE(mConsole->Has("?stone has no/wrong physics object"));
    // the wait of the lie time, then the removal behind it
    ASSERT_EQ(stone->GetActionCount(), 2);
    // The stone's list works from the front: it first waits the 12 seconds given to the throw,
    // then deletes its owner. In the other order the stone would be gone at once.
    const auto* wait = dynamic_cast<const EActionWait*>(stone->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDuration(), 12.0f);
    EXPECT_TRUE(stone->GetActionList().GetAt(1)->IsClass("EActionDeleteOwner"));
    // The byte written through the info record has reached the stone's bodies.
    EXPECT_TRUE(stone->mBodiesAnimated);

    // The record is filled again, since the first one was taken before the stone existed and could
    // not hold its id. Float 0 is the x of the target point.
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(3), stone->GetId());
    EXPECT_EQ(info.GetFloat(0), 300.0f);
}

TEST_F(ThrowStoneTest, WithoutAPrototypeNothingFliesAndTheThrowStillEnds)
{
    {
        Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
        // No samples were copied or scanned in this test, so the manager has no prototype for the
        // brick or the bottle.
        auto* stone = rioter->PushAction<EActionThrowStone>(0, 300.0f, 0.0f, 0.0f, 5.0f);
        EXPECT_EQ(Release(*rioter, *stone), kActionRunning);
        // With nothing made there is no stone id, yet the action is still running and ends with
        // its animation like any other throw.
        EXPECT_EQ(stone->GetStoneId(), -1);
        rioter->finished = true;
        EXPECT_EQ(stone->Update(), kActionDone);
        auto* molotov = rioter->PushAction<EActionThrowMolotov>(4, kit::Vector(300.0f, 0.0f, 0.0f), 4000.0f);
        EXPECT_EQ(Release(*rioter, *molotov), kActionRunning);
        // The hand is emptied at the release even though no bottle came out of it.
        EXPECT_EQ(rioter->GetEquipment(), 0);
        rioter->finished = true;
        EXPECT_EQ(molotov->Update(), kActionDone);
        EXPECT_EQ(Thrown(u"stone"), nullptr);
        EXPECT_EQ(Thrown(u"molotov"), nullptr);
    }
}

TEST_F(ThrowStoneTest, WithoutABodyTheThrownObjectStaysWhereItWasMadeWithoutActions)
{
    // The prototypes are written here instead of copied, because the committed ones have bodies.
    WriteSamples(false);
    EPrototypeManager::GetInstance()->ScanPrototypes();
    Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* stone = rioter->PushAction<EActionThrowStone>(0, 300.0f, 0.0f, 0.0f, 5.0f);
    ASSERT_EQ(Release(*rioter, *stone), kActionRunning);
    // The missing body is reported on the console, while the object itself stays in the scene.
    EXPECT_TRUE(mConsole->Has("?stone has no/wrong physics object"));
    ASSERT_NE(Thrown(u"stone"), nullptr);
    // No wait and no removal are queued, so the object has no actions that would take it away
    // again.
    EXPECT_FALSE(Thrown(u"stone")->HasActions());
    auto* molotov = rioter->PushAction<EActionThrowMolotov>(4, kit::Vector(300.0f, 0.0f, 0.0f), 4000.0f);
    ASSERT_EQ(Release(*rioter, *molotov), kActionRunning);
    EXPECT_TRUE(mConsole->Has("?molotov has no/wrong physics object"));
    ASSERT_NE(Thrown(u"molotov"), nullptr);
    EXPECT_FALSE(Thrown(u"molotov")->HasActions());
}

TEST_F(ThrowStoneTest, ThePlainObjectThrowsStonesFromItsCentreButNoBottles)
{
    UseSamples();
    auto* thrower = new ThrowingObject();
    ASSERT_EQ(mScene->AddActor(thrower, false), thrower);
    thrower->SetTransformRaw(kit::Vector(100.0f, 50.0f, 30.0f), kit::Matrix3());
    // what the object played when it was made
    thrower->played.clear();
    // The point lies 400 away along y at the thrower's own height, so the direction is (0, 1, 0)
    // and the stone's starting point is easy to foresee.
    auto* stone = thrower->PushAction<EActionThrowStone>(0, 100.0f, 450.0f, 30.0f, 5.0f);
    ASSERT_NE(stone, nullptr);
    // The animations count as finished at once, so three updates are enough where a rioter needs
    // four: the first animation, the second, then the release. The next update ends the action.
    for (int32_t step = 0; step < 3; ++step)
        EXPECT_EQ(stone->Update(), kActionRunning);
    EXPECT_EQ(thrower->played, (std::vector<std::string>{"throwgrenade01", "throwgrenade02"}));
    EObject* brick = Thrown(u"stone");
    ASSERT_NE(brick, nullptr);
    // 5 units from the centre towards the point
    EXPECT_TRUE(brick->GetPosition().IsNear(kit::Vector(100.0f, 55.0f, 30.0f), 0.5f))
        << brick->GetPosition().y;
    EXPECT_EQ(stone->Update(), kActionDone);

    auto* molotov = thrower->PushAction<EActionThrowMolotov>(0, kit::Vector(100.0f, 450.0f, 30.0f), 4000.0f);
    ASSERT_NE(molotov, nullptr);
    // The bottle needs a hand to hold it, so a thrower that is no person ends the action on its
    // first update without making anything.
    EXPECT_EQ(molotov->Update(), kActionDone);
    EXPECT_EQ(Thrown(u"molotov"), nullptr);
}

TEST_F(ThrowStoneTest, TheBottleSitsInTheHandUntilTheReleaseAndBurstsWithTheThrowersValues)
{
    UseSamples();
    Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
    // Heat 3000 and radius 180 are given, but no culprit, which therefore stays at -1 both in the
    // throw and in the bottle's check.
    auto* action =
        rioter->PushAction<EActionThrowMolotov>(0, kit::Vector(400.0f, 0.0f, 0.0f), 3000.0f, 180.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetCulprit(), -1);
    EXPECT_EQ(action->Update(), kActionRunning);
    // The bottle is put into the hand by the first update, together with the first animation.
    EXPECT_EQ(rioter->GetEquipment(), EActionThrowMolotov::kEquipmentBottle);
    rioter->finished = true;
    EXPECT_EQ(action->Update(), kActionRunning);
    // This update starts the second animation; the bottle leaves the hand one update later, when
    // the flying object is made.
    EXPECT_EQ(rioter->GetEquipment(), EActionThrowMolotov::kEquipmentBottle);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(rioter->GetEquipment(), 0);
    EObject* bottle = Thrown(u"molotov");
    ASSERT_NE(bottle, nullptr);
    // The values travel with the bottle: its own check action holds heat, radius and culprit, so
    // it no longer depends on the thrower.
    const auto* check = dynamic_cast<const EActionCheckMolotov*>(bottle->GetCurrentAction());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetHeat(), 3000.0f);
    EXPECT_EQ(check->GetRadius(), 180.0f);
    EXPECT_EQ(check->GetCulprit(), -1);
}

TEST_F(ThrowStoneTest, AnAbortedThrowEmptiesTheHandOnlyOfTheBottle)
{
    // What the hand holds at the moment of the abort, and what it must hold afterwards. The bottle
    // is taken away, other equipment such as 64 stays, and an empty hand stays empty.
    const struct
    {
        int32_t held;
        int32_t after;
    } cases[] = {
        {EActionThrowMolotov::kEquipmentBottle, 0},
        {64, 64},
        {0, 0},
    };
    Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        auto* action = rioter->PushAction<EActionThrowMolotov>(4, kit::Vector(400.0f, 0.0f, 0.0f), 3000.0f);
        ASSERT_NE(action, nullptr);
        // started by the list: the bottle is in the hand
        rioter->GetActionList().Update();
        EXPECT_EQ(rioter->GetEquipment(), EActionThrowMolotov::kEquipmentBottle);
        // Swaps what the hand holds behind the action's back, so the abort has to look at the hand
        // itself and cannot assume its bottle is still there.
        rioter->SetEquipment(c.held);
        // Clearing the list ends the throw before its release, which is the abort under test.
        rioter->ClearActions();
        EXPECT_EQ(rioter->GetEquipment(), c.after);
    }
}

TEST_F(ThrowStoneTest, TheSavedStatesRoundTripAndDamagedOnesAreRefused)
{
    Rioter* rioter = AddRioter(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* stone = rioter->PushAction<EActionThrowStone>(0, 100.0f, 200.0f, 5.0f, 9.0f);
    // One update brings the throw into its wind-up, so the saved state differs from that of an
    // action that has not begun.
    stone->Update();
    // A value of 2 shows that the byte is saved as a number and not shortened to a yes or no.
    stone->SetKeepAnimated(2);
    const std::string stoneBytes = SaveRecordOf(*stone);
    EActionThrowStone stoneLoaded;
    ASSERT_TRUE(ReadSaveRecord(stoneLoaded, stoneBytes));
    // The loaded action finds the same person in the scene again, so the rioter has to stay there
    // between saving and loading.
    EXPECT_EQ(stoneLoaded.GetOwner(), rioter);
    EXPECT_TRUE(stoneLoaded.GetTargetPoint().IsNear(kit::Vector(100.0f, 200.0f, 5.0f), 1e-4f));
    EXPECT_EQ(stoneLoaded.GetState(), EActionThrowStone::kStateWindUp);
    EXPECT_EQ(stoneLoaded.GetLieTime(), 9.0f);
    // The throw was saved before its release, so no stone existed yet.
    EXPECT_EQ(stoneLoaded.GetStoneId(), -1);
    EXPECT_EQ(stoneLoaded.GetKeepAnimated(), 2);
    // Tries the last 10 bytes of the brick's record; the bottle's record is tried over its last 16
    // below.
    ExpectCutRecordsFail<EActionThrowStone>(stoneBytes, 10);

    auto* molotov =
        rioter->PushAction<EActionThrowMolotov>(4, kit::Vector(300.0f, 20.0f, 1.0f), 2500.0f, 120.0f);
    // As with the brick, a single update puts the action into its wind-up before it is saved.
    molotov->Update();
    const std::string molotovBytes = SaveRecordOf(*molotov);
    EActionThrowMolotov molotovLoaded;
    ASSERT_TRUE(ReadSaveRecord(molotovLoaded, molotovBytes));
    EXPECT_TRUE(molotovLoaded.GetTargetPoint().IsNear(kit::Vector(300.0f, 20.0f, 1.0f), 1e-4f));
    EXPECT_EQ(molotovLoaded.GetState(), EActionThrowMolotov::kStateWindUp);
    EXPECT_EQ(molotovLoaded.GetHeat(), 2500.0f);
    EXPECT_EQ(molotovLoaded.GetRadius(), 120.0f);
    EXPECT_EQ(molotovLoaded.GetCulprit(), -1);
    ExpectCutRecordsFail<EActionThrowMolotov>(molotovBytes, 16);
}
