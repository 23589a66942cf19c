// The squad role's effects: the water jet's timer, visibility and stream,
// the nozzle point, the extinguisher's spray, the defibrillator paddles
// with their sound, the network switches and the timer's easing between a
// server's and a client's person, the save record's restarts and the
// role's destruction.

#include "SquadTestFixture.h"

#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <memory>

using namespace squadtest;

namespace
{

// Calls the role's effect methods directly and checks both halves of an effect: the switch in the
// role and the jet, spray or paddles that belong to it. Network state and save record carry the
// switches, and the receiving role builds the objects from them, while a shadow copy keeps the
// switches alone. Entities, particle effects and sounds are counted in managers shared by the
// whole process, so the tests compare with a count taken beforehand. Archives are given this
// version on both the writing and the reading side.
constexpr int32_t kSaveVersion = 291;
// The fixture registers its own model under this path. The paddles are expected to use exactly
// that model, so the path has to match the one the role asks for.
const char* const kPaddleModel = "mod:/Models/Objects/Equipment/defib.MODEL";

// Compares x, y and z one by one, so a failure names the axis. A vector's fourth component is not
// looked at.
void ExpectNear(const kit::Vector& a, const kit::Vector& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The index of a differing entry is printed with the failure. The tolerance is tighter than for
// points because the entries of a rotation lie between -1 and 1.
void ExpectNear(const kit::Matrix3& a, const kit::Matrix3& b)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << i;
}

} // namespace

// Gives a test one squad person without an entity and direct access to its role. The network
// fixture builds on it and treats this person as the server's.
class SquadEffectsTest : public SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on to create
        // entities from classes that are not registered.
        ASSERT_TRUE(GameEntityClassesRegistered());
        kit::GetModelManager().AddModel(kPaddleModel, mPaddleModel);
        mUnit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        mRole = Role(mUnit);
    }
    void TearDown() override
    {
        SquadTest::TearDown();
        // Comes after the base's tear-down, so that entities removed there are freed as well and
        // do not reach the next test.
        kit::GetGame().FreeRemovedEntities();
    }
    // Gives the role a jet whose hits the test names.
    TestWaterJet* GiveTestJet()
    {
        // The role takes the jet over and the caller must not delete it. Use this before the first
        // SetJetTarget: the pointer is simply overwritten, and a jet already there would be lost.
        auto* jet = new TestWaterJet(mUnit);
        mRole->mJet = jet;
        return jet;
    }
    kit::Entity* GiveEntity(EPerson* person, const kit::Vector& at, const kit::Matrix3& rotation)
    {
        kit::Entity* entity = CreateGameEntity(kBLEntityBaseGame, at, nullptr, nullptr, nullptr);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(entity, nullptr);
        entity->SetRotationMatrix(rotation);
        person->SetEntity(entity);
        return entity;
    }

    // Kept here as well as in the model manager, so a test can compare a paddle's model with its
    // address.
    std::shared_ptr<kit::Model> mPaddleModel = std::make_shared<kit::Model>();
    SquadPerson* mUnit = nullptr;
    // Belongs to the person and is valid only until that person is given another role.
    PersonRoleSquad* mRole = nullptr;
};

// ---- The jet

TEST_F(SquadEffectsTest, TheSameTargetKeepsTheTimerAndTheFortyFirstForeignHitHidesTheStream)
{
    // Follows the timer through a whole run: 20 at the start, unchanged while the target is hit,
    // up by one for each hit on something else, and hidden at the next such hit after 60.
    TestWaterJet* jet = GiveTestJet();
    EObject* target = AddObject(kit::Vector(1000.0f, 0.0f, 0.0f), true);
    EObject* wall = AddObject(kit::Vector(500.0f, 0.0f, 0.0f), false);
    const kit::Vector point(1000.0f, 0.0f, 50.0f);
    mRole->SetJetTarget(point, target->GetId());
    EXPECT_TRUE(mRole->IsJetActive());
    EXPECT_TRUE(jet->IsActive());
    EXPECT_FLOAT_EQ(mRole->mJetTimer, 20.0f);

    // hitting the target keeps the timer
    jet->hit = target;
    for (int tick = 0; tick < 5; ++tick)
    {
        // The target is set again on each tick with the same point and id, which must not start
        // the timer anew.
        mRole->SetJetTarget(point, target->GetId());
        // UpdateJet answers with the object the stream hit.
        EXPECT_EQ(mRole->UpdateJet(), target);
    }
    EXPECT_FLOAT_EQ(mRole->mJetTimer, 20.0f);

    // forty hits on something else raise it to 60, the stream still shows
    jet->hit = wall;
    // Forty hits take the timer from 20 to 60. The stream has to be visible after each of them,
    // the last included.
    for (int tick = 0; tick < 40; ++tick)
    {
        mRole->SetJetTarget(point, target->GetId());
        mRole->UpdateJet();
        EXPECT_TRUE(jet->IsActive()) << tick;
    }
    EXPECT_FLOAT_EQ(mRole->mJetTimer, 60.0f);
    // One less than the timer: the jet got its elevation from the timer as it was before the
    // fortieth hit raised it from 59 to 60.
    EXPECT_FLOAT_EQ(jet->GetElevation(), 59.0f);
    mRole->SetJetTarget(point, target->GetId());
    // The timer already stands at 60, so the forty-first hit hides the stream.
    mRole->UpdateJet();
    EXPECT_FALSE(jet->IsActive());

    // hidden until a new target or point: hitting nothing changes nothing
    jet->hit = nullptr;
    for (int tick = 0; tick < 3; ++tick)
    {
        mRole->SetJetTarget(point, target->GetId());
        mRole->UpdateJet();
    }
    EXPECT_FALSE(jet->IsActive());
    EXPECT_FLOAT_EQ(mRole->mJetTimer, 60.0f);
    // The role's switch and the stream's visibility are two things: the jet is still in use
    // although nothing is shown.
    EXPECT_TRUE(mRole->IsJetActive());

    // the exact compare: a point a little off is new
    mRole->SetJetTarget(kit::Vector(1000.0f, 0.0f, 50.001f), target->GetId());
    EXPECT_TRUE(jet->IsActive());
    EXPECT_FLOAT_EQ(mRole->mJetTimer, 20.0f);
    // Showing the stream again uses the jet that is already there, with no new one made.
    EXPECT_EQ(mRole->mJet, jet);
}

TEST_F(SquadEffectsTest, ANewTargetOrPointResetsTheTimerAndStopDropsTheJet)
{
    const kit::Vector point(800.0f, 100.0f, 0.0f);
    // The second entry differs only in the fourth component, which does not count as a new point.
    // Half a unit in x or y does, and so does another id at the same point.
    const struct
    {
        kit::Vector point;
        int32_t id;
        bool reset;
    } cases[] = {
        {point, 7, false},
        {kit::Vector(800.0f, 100.0f, 0.0f, 0.25f), 7, false},
        {kit::Vector(800.5f, 100.0f, 0.0f), 7, true},
        {kit::Vector(800.0f, 100.5f, 0.0f), 7, true},
        {point, 8, true},
    };
    for (const auto& c : cases)
    {
        // Puts the point and id back to the common start, whatever the case before left behind.
        mRole->SetJetTarget(point, 7);
        // 45 can be told apart from the 20 of a reset, so the check shows whether the timer was
        // kept.
        mRole->mJetTimer = 45.0f;
        mRole->SetJetTarget(c.point, c.id);
        EXPECT_FLOAT_EQ(mRole->mJetTimer, c.reset ? 20.0f : 45.0f);
        // The id is stored in either case, reset or not.
        EXPECT_EQ(mRole->mJetTargetId, c.id);
    }
    ASSERT_NE(mRole->mJet, nullptr);
    mRole->StopJet();
    EXPECT_EQ(mRole->mJet, nullptr);
    EXPECT_FALSE(mRole->IsJetActive());
    EXPECT_EQ(mRole->mJetTargetId, -1);
    // After the stop an update finds no jet, answers null and must not create one.
    EXPECT_EQ(mRole->UpdateJet(), nullptr);
}

TEST_F(SquadEffectsTest, AShortStreamIsTwoHundredLongAndThePersonTurnsOnTheGround)
{
    // the nozzle is the person's own point without an entity
    mRole->SetJetTarget(kit::Vector(0.0f, 150.0f, 40.0f), -1);
    mRole->UpdateJet();
    ASSERT_NE(mRole->mJet, nullptr);
    ExpectNear(mRole->mJet->GetStart(), kit::Vector(0.0f, 0.0f, 0.0f));
    // The target is 150 away on the ground, less than the shortest stream of 200. The end is
    // therefore put 200 along the level direction, and the target's height of 40 is dropped.
    ExpectNear(mRole->mJet->GetTarget(), kit::Vector(0.0f, 200.0f, 0.0f));
    ExpectNear(mUnit->GetRotation().Column(0), kit::Vector(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(mRole->mJet->GetElevation(), 20.0f);

    // a far target is the end itself
    mRole->SetJetTarget(kit::Vector(-600.0f, 0.0f, 300.0f), -1);
    mRole->UpdateJet();
    // At more than 200 the target is used unchanged, with its height of 300.
    ExpectNear(mRole->mJet->GetTarget(), kit::Vector(-600.0f, 0.0f, 300.0f));
    ExpectNear(mUnit->GetRotation().Column(0), kit::Vector(-1.0f, 0.0f, 0.0f));
    // The up axis still points straight up: the person turns about the vertical and does not lean
    // back towards the higher target.
    EXPECT_NEAR(mUnit->GetRotation().Column(2).z, 1.0f, 1e-4f);
}

TEST_F(SquadEffectsTest, TheNozzleIsFifteenAlongTheHeldItemElseTheRightHand)
{
    GiveEntity(mUnit, kit::Vector(30.0f, 40.0f, 100.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // With no item held the point is that of the right hand, which for this entity is its own
    // position.
    ExpectNear(mRole->GetNozzlePoint(), kit::Vector(30.0f, 40.0f, 100.0f));

    kit::Entity* item =
        CreateGameEntity(kBLEntityBaseGame, kit::Vector(10.0f, 20.0f, 120.0f), nullptr, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    // Half a turn makes the item's forward axis (-1, 0, 0). Fifteen along it from x = 10 gives the
    // -5 expected below, with y and z unchanged.
    item->SetRotationMatrix(kit::EulerToMatrix(180.0f, 0.0f, 0.0f));
    mUnit->mEquipmentEntity = item;
    ExpectNear(mRole->GetNozzlePoint(), kit::Vector(-5.0f, 20.0f, 120.0f));

    // the spray sits there, turned as the person
    mRole->StartExtinguisherEffect();
    mRole->UpdateExtinguisherEffect();
    ASSERT_NE(mRole->mExtinguisherEffect, nullptr);
    ExpectNear(mRole->mExtinguisherEffect->GetPosition(), kit::Vector(-5.0f, 20.0f, 120.0f));
    // The spray's place comes from the item, but its direction from the person: the item is turned
    // by 180 degrees, the person by 90.
    ExpectNear(mRole->mExtinguisherEffect->GetRotation(), mUnit->GetRotation());
    // The test put the item into the hand itself, so it also lets it go here.
    EPerson::ReleaseHeldEntity(mUnit->mEquipmentEntity);
}

// ---- The extinguisher and the paddles

TEST_F(SquadEffectsTest, TheExtinguisherSprayComesAndGoes)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    // The manager is shared with other tests, so the checks use the difference to this count and
    // not a fixed number.
    const int32_t before = particles->GetEffectCount();

    // a stop without an effect only clears the switch
    mRole->mExtinguisherActive = 1;
    // The switch was set by hand without an effect behind it, a state the stop has to cope with.
    mRole->StopExtinguisherEffect();
    EXPECT_FALSE(mRole->IsExtinguisherActive());
    EXPECT_EQ(particles->GetEffectCount(), before);

    mRole->StartExtinguisherEffect();
    ParticleEffect* effect = mRole->mExtinguisherEffect;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "useextinguish");
    // A second start while the spray runs must keep the same effect. A new one would leave the
    // first without an owner.
    mRole->StartExtinguisherEffect();
    EXPECT_EQ(mRole->mExtinguisherEffect, effect);
    EXPECT_EQ(particles->GetEffectCount(), before + 1);
    EXPECT_TRUE(mRole->IsExtinguisherActive());

    mRole->StopExtinguisherEffect();
    EXPECT_EQ(mRole->mExtinguisherEffect, nullptr);
    EXPECT_EQ(particles->GetEffectCount(), before);
}

TEST_F(SquadEffectsTest, ThePaddlesSitInBothHandsWithTheirLoopingSound)
{
    const kit::Matrix3 facing = kit::EulerToMatrix(30.0f, 0.0f, 0.0f);
    GiveEntity(mUnit, kit::Vector(100.0f, 50.0f, 0.0f), facing);
    // Taken after the person got its entity, so the difference below is the paddles alone.
    const int32_t entities = kit::GetGame().GetEntityCount();

    mRole->ShowHandItems();
    EXPECT_EQ(mRole->mHandItemsActive, 1);
    ASSERT_NE(mRole->mHandItem1, nullptr);
    ASSERT_NE(mRole->mHandItem2, nullptr);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities + 2);
    EXPECT_EQ(mRole->mHandItem1->GetModel(), mPaddleModel.get());
    EXPECT_EQ(mRole->mHandItem1->GetUserData(), mUnit);
    ExpectNear(mRole->mHandItem1->GetPosition(), kit::Vector(100.0f, 50.0f, 0.0f));
    // The paddle's own turn is multiplied on the right, so it applies in the person's frame and
    // the paddle turns along with the person. The two paddles differ by ten degrees, 90 and 100.
    ExpectNear(mRole->mHandItem1->GetRotationMatrix(), facing * kit::EulerToMatrix(0.0f, 0.0f, 90.0f));
    ExpectNear(mRole->mHandItem2->GetRotationMatrix(), facing * kit::EulerToMatrix(0.0f, 0.0f, 100.0f));
    const int32_t sound = mRole->mReanimationSound;
    EXPECT_GT(sound, 0);

    // showing again replaces them
    AHelper::GetInstance()->StartSample(sound, mUnit->GetPosition());
    // The old sample was started by hand just before, so finding it inactive afterwards shows that
    // it was stopped. The entity count shows the same for the old paddles: two were removed and
    // two added.
    mRole->ShowHandItems();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sound));
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities + 2);

    // removed: the sound stops
    const int32_t second = mRole->mReanimationSound;
    AHelper::GetInstance()->StartSample(second, mUnit->GetPosition());
    mRole->RemoveHandItems();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(second));
    EXPECT_EQ(mRole->mHandItem1, nullptr);
    EXPECT_EQ(mRole->mHandItem2, nullptr);
    EXPECT_EQ(mRole->mHandItemsActive, 0);
    // For this sound no handle is 0, while the dog's bark and snow samples use -1.
    EXPECT_EQ(mRole->mReanimationSound, 0);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities);
}

TEST_F(SquadEffectsTest, TheRoleTakesItsEffectsAlongWhenItGoes)
{
    GiveEntity(mUnit, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    // Both counts are taken before the effects start and have to be reached again after the role
    // is gone.
    const int32_t entities = kit::GetGame().GetEntityCount();
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    mRole->SetJetTarget(kit::Vector(500.0f, 0.0f, 0.0f), -1);
    mRole->StartExtinguisherEffect();
    mRole->ShowHandItems();
    // Copied out of the role, because the role no longer exists when the sample is checked.
    const int32_t sound = mRole->mReanimationSound;
    AHelper::GetInstance()->StartSample(sound, mUnit->GetPosition());

    // Giving the person another role destroys the squad role with its jet, spray and paddles.
    // mRole must not be used after this.
    mUnit->SetRole(kPersonRoleCivilian);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sound));
}

// ---- Network

class SquadNetworkTest : public SquadEffectsTest
{
protected:
    // The inherited unit plays the server's person and a second one the client's. Both get their
    // shadow copy last, while all effects are off, so the first comparison finds no difference.
    void SetUp() override
    {
        SquadEffectsTest::SetUp();
        mClient = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        GiveEntity(mClient, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
        mScene->MakeNetworkCopy(mUnit);
        mScene->MakeNetworkCopy(mClient);
    }
    // The server's role state into the client's role; the write's answer.
    int32_t Send()
    {
        // The record is read on the client even if the write answers 0, so a record without
        // changes has to be readable too.
        EMemoryArchive out;
        const int32_t result = mRole->WriteNetworkState(&out, 1);
        EMemoryArchive in(*out.GetStream());
        Role(mClient)->ReadNetworkState(&in);
        return result;
    }
    // Writes with 0 as the second argument, which asks how much has changed and sends nothing. The
    // shadow stays as it was: a Send after a Probe still finds the same changes.
    int32_t Probe()
    {
        EMemoryArchive probe;
        return mRole->WriteNetworkState(&probe, 0);
    }
    // The role of the shadow copy, which holds the state last sent on the server's side and last
    // received on the client's.
    static PersonRoleSquad* Shadow(EPerson* person) { return Role(EActor::AsPerson(person->GetNetCopy())); }

    SquadPerson* mClient = nullptr;
};

TEST_F(SquadNetworkTest, TheSwitchesTurnTheClientsEffectsOnAndOff)
{
    PersonRoleSquad* client = Role(mClient);
    EXPECT_EQ(Probe(), 0);
    EXPECT_EQ(Send(), 0);

    mRole->SetJetTarget(kit::Vector(700.0f, 10.0f, 20.0f), 42);
    mRole->StartExtinguisherEffect();
    mRole->ShowHandItems();
    // The probe grades the change, with 2 as the highest grade used here, while a real write
    // answers 1 for any change it sends.
    EXPECT_EQ(Probe(), 2);
    EXPECT_EQ(Send(), 1);
    // The write has brought the server's shadow up to date, so the same state no longer counts as
    // changed.
    EXPECT_EQ(Probe(), 0);
    EXPECT_TRUE(client->IsJetActive());
    ASSERT_NE(client->mJet, nullptr);
    ExpectNear(client->mJetTarget, kit::Vector(700.0f, 10.0f, 20.0f));
    EXPECT_EQ(client->mJetTargetId, 42);
    EXPECT_TRUE(client->IsExtinguisherActive());
    EXPECT_NE(client->mExtinguisherEffect, nullptr);
    EXPECT_EQ(client->mHandItemsActive, 1);
    EXPECT_NE(client->mHandItem1, nullptr);
    // the client's update shows the stream
    client->UpdateEffects();
    EXPECT_TRUE(client->mJet->IsActive());

    // nothing changed: nothing sent
    EXPECT_EQ(Send(), 0);

    mRole->StopJet();
    mRole->StopExtinguisherEffect();
    mRole->RemoveHandItems();
    // Switching off is graded as high as switching on.
    EXPECT_EQ(Probe(), 2);
    EXPECT_EQ(Send(), 1);
    EXPECT_FALSE(client->IsJetActive());
    EXPECT_EQ(client->mJet, nullptr);
    EXPECT_FALSE(client->IsExtinguisherActive());
    EXPECT_EQ(client->mExtinguisherEffect, nullptr);
    EXPECT_EQ(client->mHandItemsActive, 0);
    EXPECT_EQ(client->mHandItem1, nullptr);
}

TEST_F(SquadNetworkTest, TargetAndTimerChangesCountBeyondTheirThresholds)
{
    // Moves the target and the timer by small and large steps. Half a unit of each is not worth
    // sending, 2 units of distance or 1.5 of timer give 1, and a jump of 150 gives 2.
    const struct
    {
        kit::Vector move;
        float timer;
        int32_t answer;
    } cases[] = {
        {kit::Vector(0.5f, 0.0f, 0.0f), 0.5f, 0},
        {kit::Vector(0.0f, 2.0f, 0.0f), 0.0f, 1},
        {kit::Vector(0.0f, 0.0f, 0.0f), 1.5f, 1},
        {kit::Vector(0.0f, 0.0f, 150.0f), 0.0f, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // The start values come from the shadow, since the comparison is made against it.
        const kit::Vector sent = Shadow(mUnit)->mJetTarget;
        const float timer = Shadow(mUnit)->mJetTimer;
        mRole->mJetTarget = sent + c.move;
        mRole->mJetTimer = timer + c.timer;
        EXPECT_EQ(Probe(), c.answer);
        EXPECT_EQ(Send(), c.answer > 0 ? 1 : 0);
        if (c.answer > 0)
        {
            ExpectNear(Shadow(mUnit)->mJetTarget, mRole->mJetTarget);
        }
        // Levels the shadow with the role again, including a difference that was too small to be
        // sent.
        mScene->MakeNetworkCopy(mUnit);
    }
}

TEST_F(SquadNetworkTest, TheClientsTimerEasesTowardsTheServers)
{
    PersonRoleSquad* client = Role(mClient);
    // Starts the blending from its beginning, so that the first smoothing step covers only part of
    // the way.
    mGame->ResetNetBlend();
    // A change of 20 on the timer, with all effects still off: the timer is sent even while no jet
    // is in use.
    mRole->mJetTimer = 40.0f;
    EXPECT_EQ(Send(), 1);
    // the copy holds the server's value, the role eases from its own
    EXPECT_FLOAT_EQ(Shadow(mClient)->mJetTimer, 40.0f);
    // Reading the state leaves the client's own value at 20. Only NetworkSmooth moves it.
    EXPECT_FLOAT_EQ(client->mJetTimer, 20.0f);
    client->NetworkSmooth();
    EXPECT_GT(client->mJetTimer, 20.0f);
    EXPECT_LT(client->mJetTimer, 40.0f);
    float last = client->mJetTimer;
    // The loop ends when the value is exactly 40, so the easing has to arrive and not just come
    // close. It must rise with each step and never overshoot, and 200 steps bound the loop.
    for (int step = 0; step < 200 && client->mJetTimer != 40.0f; ++step)
    {
        client->NetworkSmooth();
        EXPECT_GT(client->mJetTimer, last);
        EXPECT_LE(client->mJetTimer, 40.0f);
        last = client->mJetTimer;
        mGame->AdvanceNetBlend();
    }
    EXPECT_FLOAT_EQ(client->mJetTimer, 40.0f);
    // Once arrived, a further step must not move the value any more.
    client->NetworkSmooth();
    EXPECT_FLOAT_EQ(client->mJetTimer, 40.0f);
}

// ---- The save record

TEST_F(SquadEffectsTest, TheSaveReaderRestartsTheBarkAndTheEffects)
{
    mRole->mBarkSound = 6;
    mRole->SetJetTarget(kit::Vector(400.0f, 0.0f, 0.0f), 9);
    // Set after SetJetTarget, which starts the timer at 20. 33 can be told apart from that default
    // after loading.
    mRole->mJetTimer = 33.0f;
    mRole->StartExtinguisherEffect();
    GiveEntity(mUnit, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    mRole->ShowHandItems();
    EMemoryArchive out;
    // The version has to be set before writing, and the reader below gets the same one.
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(mRole->SerializeTo(&out));

    SquadPerson* loaded = AddSquad(kit::Vector(50.0f, 0.0f, 0.0f));
    GiveEntity(loaded, kit::Vector(50.0f, 0.0f, 0.0f), kit::Matrix3());
    PersonRoleSquad* role = Role(loaded);
    {
        EMemoryArchive in(*out.GetStream());
        in.SetVersion(kSaveVersion);
        // Marks the scene as loading just for the duration of the read.
        mScene->SetReadingSaveGame(true);
        EXPECT_TRUE(role->SerializeFrom(&in));
        mScene->SetReadingSaveGame(false);
    }
    // the bark plays again on this machine only: a new odd handle
    EXPECT_NE(role->mBarkSound, 6);
    // The remainder also rules out the empty handle, because -1 % 2 is -1 in C++.
    EXPECT_EQ(role->mBarkSound % 2, 1);
    EXPECT_TRUE(role->IsJetActive());
    ASSERT_NE(role->mJet, nullptr);
    // The jet is made anew on loading, but without the reset to 20 that a new target would bring.
    EXPECT_FLOAT_EQ(role->mJetTimer, 33.0f);
    EXPECT_EQ(role->mJetTargetId, 9);
    EXPECT_NE(role->mExtinguisherEffect, nullptr);
    EXPECT_NE(role->mHandItem1, nullptr);
    EXPECT_GT(role->mReanimationSound, 0);

    // no bark handle: none restarted
    mRole->mBarkSound = 0;
    EMemoryArchive quiet;
    quiet.SetVersion(kSaveVersion);
    ASSERT_TRUE(mRole->SerializeTo(&quiet));
    SquadPerson* other = AddSquad(kit::Vector(90.0f, 0.0f, 0.0f));
    // Taken after the new person exists and before the read, so it counts just the sounds the read
    // starts.
    const int32_t counter = SoundCounter();
    EMemoryArchive in(*quiet.GetStream());
    in.SetVersion(kSaveVersion);
    EXPECT_TRUE(Role(other)->SerializeFrom(&in));
    EXPECT_EQ(Role(other)->mBarkSound, 0);
    // the paddles' sound only
    EXPECT_EQ(SoundCounter(), counter + 1);
}

TEST_F(SquadEffectsTest, TheShadowCopyKeepsTheSwitchesButStartsNothing)
{
    mRole->mBarkSound = 6;
    mRole->SetJetTarget(kit::Vector(400.0f, 0.0f, 0.0f), 9);
    mRole->StartExtinguisherEffect();
    GiveEntity(mUnit, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    mRole->ShowHandItems();
    // These counts are taken with all effects running, so anything the copy started on its own
    // would show up as an increase.
    const int32_t entities = kit::GetGame().GetEntityCount();
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    const int32_t counter = SoundCounter();

    mScene->MakeNetworkCopy(mUnit);
    PersonRoleSquad* copy = Role(EActor::AsPerson(mUnit->GetNetCopy()));
    ASSERT_NE(copy, nullptr);
    // The handle is carried over as a plain number; reading a save record would have replaced it
    // with a new one.
    EXPECT_EQ(copy->mBarkSound, 6);
    EXPECT_TRUE(copy->IsJetActive());
    // The switch is set but no jet stands behind it, which is the difference between a shadow and
    // a loaded role. Spray and paddles follow the same pattern.
    EXPECT_EQ(copy->mJet, nullptr);
    EXPECT_TRUE(copy->IsExtinguisherActive());
    EXPECT_EQ(copy->mExtinguisherEffect, nullptr);
    EXPECT_EQ(copy->mHandItemsActive, 1);
    EXPECT_EQ(copy->mHandItem1, nullptr);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    EXPECT_EQ(SoundCounter(), counter);
}

TEST_F(SquadEffectsTest, ADamagedSaveRecordStartsNothingAndChangesNothing)
{
    mRole->mBarkSound = 6;
    mRole->SetJetTarget(kit::Vector(400.0f, 0.0f, 0.0f), 9);
    mRole->StartExtinguisherEffect();
    // Sets the switch alone. That is all the record needs to ask for paddles on loading.
    mRole->mHandItemsActive = 1;
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(mRole->SerializeTo(&out));
    // The size is counted in bits, so it is rounded up to whole bytes with one to spare: 100 bits
    // give 107 / 8 = 13, plus 1 makes 14.
    std::vector<uint8_t> bytes(static_cast<size_t>(out.GetSize() + 7) / 8 + 1);
    out.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));

    SquadPerson* loaded = AddSquad(kit::Vector(50.0f, 0.0f, 0.0f));
    PersonRoleSquad* role = Role(loaded);
    const int32_t counter = SoundCounter();
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // Cuts the record to nothing, to one byte, somewhere in the middle and to one byte short of
    // its end. The last cut matters most, since nearly all values have been read by then.
    for (const int32_t bits : {0, 8, 100, static_cast<int32_t>(out.GetSize()) - 8})
    {
        SCOPED_TRACE(bits);
        EMemoryArchive cut;
        cut.AppendBits(bytes.data(), bits);
        EMemoryArchive in(*cut.GetStream());
        in.SetVersion(kSaveVersion);
        // The same role takes all four attempts, so anything one of them left behind would show in
        // the checks of the next.
        EXPECT_FALSE(role->SerializeFrom(&in));
        // From here on the role has to hold its starting values, not those read before the record
        // broke off: the bark would be 6 and the jet switched on.
        EXPECT_EQ(role->mBarkSound, -1);
        EXPECT_EQ(role->mJet, nullptr);
        EXPECT_FALSE(role->IsJetActive());
        EXPECT_EQ(role->mExtinguisherEffect, nullptr);
        EXPECT_EQ(role->mHandItemsActive, 0);
        EXPECT_FLOAT_EQ(role->mJetTimer, 20.0f);
    }
    // Checked after all attempts: a sound or effect started while reading and then stopped again
    // would still have raised the sound counter.
    EXPECT_EQ(SoundCounter(), counter);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
}
