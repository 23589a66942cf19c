// The small staging actions: deleting the owner, a particle effect at the
// owner for a time (made on the first step and again after loading,
// mirrored to clients every step, destroyed with the action), and handing
// a person to its physics.

#include "StagingFixture.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEnablePhysXActor.h"
#include "game/actions/EScriptActions.h"
#include "game/events/MPEffectEvents.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "render/ParticleManager.h"

#include <vector>

namespace
{

using kit::Vector;
using staging::StagingTest;

// Pushes actions onto objects in a running scene, steps them, and judges them by the step's
// result, the action that comes next and the number of effects in the particle manager. That
// manager is one shared instance, created and destroyed around each test, and deleting an action
// also takes its effect out of it. Some tests push the action onto an object's list, which deletes
// it when it is done or cleared; others keep it as a local and call Update themselves. The
// mirroring test changes the game's type in the middle of a run and reads the events queued for
// the clients.
constexpr int32_t kServing = 3;

class StagingEffectsTest : public StagingTest
{
protected:
    // The base comes first because it builds the scene and the game. TearDown runs the other way
    // round, and the base then clears a scene that is already empty.
    void SetUp() override
    {
        StagingTest::SetUp();
        ParticleManager::Create();
    }
    void TearDown() override
    {
        // the actions go with the objects, before the manager
        mScene->Clear();
        ParticleManager::Destroy();
        StagingTest::TearDown();
    }
    // Usable only between Create in SetUp and Destroy in TearDown, since the instance is
    // dereferenced without a check.
    static ParticleManager& Particles() { return *ParticleManager::GetInstance(); }
};

// A person whose hand-over to the physics is counted.
class CountingPerson : public EPerson
{
public:
    // Does not call the base, so a handed-over person keeps mPhysicsDriven as it was and a test
    // has to set that flag itself.
    void EnablePhysics() override { ++enabled; }
    int32_t enabled = 0;
};

// The same counter on an object that is no person: a count of 0 then shows that the action passed
// it over, not that the call went unnoticed.
class CountingObject : public EObject
{
public:
    void EnablePhysics() override { ++enabled; }
    int32_t enabled = 0;
};

TEST_F(StagingEffectsTest, DeleteOwnerTakesTheOwnerOutOfTheWorldInItsFirstStep)
{
    EVehicle* wreck = Add(new EVehicle(), Vector(10, 20, 0));
    ASSERT_NE(wreck->PushAction<EActionDeleteOwner>(0), nullptr);
    wreck->PushAction<EActionWait>(0, 5.0f);
    EXPECT_TRUE(wreck->Update());
    EXPECT_TRUE(wreck->IsHidden());
    // the list goes on with what follows
    EXPECT_TRUE(wreck->GetCurrentAction()->IsClass("EActionWait"));
    // pushed by name as well
    EObject* crate = Add(new EObject());
    // An action made by name has no owner yet, so the callback has to run Init on it.
    EXPECT_NE(ActionPush::PushByName(*crate, 4, "EActionDeleteOwner",
                                     [](EAction& action, EGenericObject* owner)
                                     { return action.Init(owner); }),
              nullptr);
    // Stepped through the list and not through Update, so the raw result that asks for the owner's
    // removal can be seen.
    EXPECT_EQ(Step(*crate), kActionDoneRemoveOwner);
}

TEST_F(StagingEffectsTest, TheEffectIsMadeOnTheFirstStepFollowsTheOwnerAndGoesWithTheAction)
{
    EObject* torch = Add(new EObject(), Vector(100, 200, 30));
    // At 0.05 s a step, the fourth step brings the elapsed time to about 0.2, which is not above
    // the duration; the fifth reaches 0.25 and ends the action.
    auto* emit = torch->PushAction<EActionEmitParticles>(0, BLString("sparks"), 0.2f);
    ASSERT_NE(emit, nullptr);
    EXPECT_EQ(emit->GetEffect(), nullptr);
    EXPECT_EQ(Particles().GetEffectCount(), 0);

    EXPECT_EQ(Step(*torch), kActionRunning);
    ParticleEffect* effect = emit->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "sparks");
    EXPECT_TRUE(effect->GetPosition().IsNear(Vector(100, 200, 30), 1e-5f));

    // moved with the owner, the same effect
    torch->SetTransformRaw(Vector(-5, 7, 9), kit::Matrix3());
    // The effect is moved by the action's step, not by the transform, so its position is checked
    // only after stepping.
    EXPECT_EQ(Step(*torch), kActionRunning);
    EXPECT_EQ(emit->GetEffect(), effect);
    EXPECT_TRUE(effect->GetPosition().IsNear(Vector(-5, 7, 9), 1e-5f));
    EXPECT_EQ(Particles().GetEffectCount(), 1);

    // 0.2 s: done once the elapsed time is above it, and the effect goes
    // with the deleted action, not before
    EXPECT_EQ(Step(*torch), kActionRunning);
    EXPECT_EQ(Step(*torch), kActionRunning);
    EXPECT_EQ(Step(*torch), kActionDone);
    EXPECT_TRUE(torch->GetActionList().IsEmpty());
    EXPECT_EQ(Particles().GetEffectCount(), 0);
}

TEST_F(StagingEffectsTest, ADurationOfZeroOrLessShowsTheEffectForExactlyOneStep)
{
    for (float duration : {0.0f, -1.0f})
    {
        SCOPED_TRACE(duration);
        EObject* torch = Add(new EObject());
        auto* emit = torch->PushAction<EActionEmitParticles>(0, BLString("sparks"), duration);
        ASSERT_NE(emit, nullptr);
        // Something to follow, so the check below shows that the finished action left the list and
        // the next one took its place.
        torch->PushAction<EActionWait>(0, 5.0f);
        EXPECT_EQ(Step(*torch), kActionDone);
        EXPECT_EQ(Particles().GetEffectCount(), 0);
        EXPECT_TRUE(torch->GetCurrentAction()->IsClass("EActionWait"));
    }
    // also without a tick time: the controller gone
    QOR::Game::Destroy();
    // With no tick time the elapsed time stays at 0, which is not above a duration of 0, so the
    // comparison with the elapsed time alone would not end this action.
    EActionEmitParticles once;
    EObject* torch = Add(new EObject());
    once.Init(torch, BLString("sparks"), 0.0f);
    EXPECT_EQ(once.Update(), kActionDone);
}

TEST_F(StagingEffectsTest, StopLeavesTheEffectAndAnAbortedActionTakesItAlong)
{
    EObject* torch = Add(new EObject());
    // Ten seconds, far more than the one step taken, so the effect cannot vanish because its time
    // ran out.
    auto* emit = torch->PushAction<EActionEmitParticles>(0, BLString("smoke"), 10.0f);
    ASSERT_NE(emit, nullptr);
    ASSERT_EQ(Step(*torch), kActionRunning);
    emit->Stop(true);
    EXPECT_EQ(Particles().GetEffectCount(), 1);
    torch->ClearActions();
    EXPECT_EQ(Particles().GetEffectCount(), 0);
}

TEST_F(StagingEffectsTest, AServingMachineMirrorsTheEffectToItsClientsEveryStep)
{
    EObject* torch = Add(new EObject(), Vector(1, 2, 3));
    auto* emit = torch->PushAction<EActionEmitParticles>(0, BLString("sparks"), 1.0f);
    ASSERT_NE(emit, nullptr);
    ASSERT_EQ(Step(*torch), kActionRunning);
    // The game was started as type 0, so making the effect has queued nothing.
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // The effect already exists when the type changes, so the three events below come from the
    // steps and not from its creation.
    mGame->SetGameType(kServing);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Step(*torch), kActionRunning);
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 3);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* event = dynamic_cast<MPRunParticleEffectEvent*>(mGame->GetEventsToClients().GetAt(i));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->mEffectName, "sparks");
        EXPECT_TRUE(event->mPosition.IsNear(Vector(1, 2, 3), 1e-5f));
        ids.push_back(event->mEffectId);
    }
    // one effect under one network id
    EXPECT_GT(ids[0], 0);
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(ids[2], ids[0]);
    mGame->GetEventsToClients().Clear();
}

TEST_F(StagingEffectsTest, ALoadedActionMakesItsEffectAgainAndAnEffectTheManagerDroppedIsMadeAgain)
{
    EObject* torch = Add(new EObject(), Vector(4, 5, 6));
    EActionEmitParticles saved;
    saved.Init(torch, BLString("fire_small"), 2.0f);
    ASSERT_EQ(saved.Update(), kActionRunning);
    ASSERT_EQ(saved.Update(), kActionRunning);

    EActionEmitParticles loaded;
    ASSERT_TRUE(Load(loaded, Save(saved)));
    EXPECT_EQ(loaded.GetEffect(), nullptr);
    EXPECT_EQ(loaded.GetEffectName(), "fire_small");
    EXPECT_FLOAT_EQ(loaded.GetDuration(), 2.0f);
    EXPECT_FLOAT_EQ(loaded.GetElapsed(), 2.0f * staging::kStep);
    EXPECT_EQ(loaded.Update(), kActionRunning);
    ASSERT_NE(loaded.GetEffect(), nullptr);
    // The saved action is still alive with its own effect; the loaded one must not share it, which
    // gives the count of 2 below.
    EXPECT_NE(loaded.GetEffect(), saved.GetEffect());
    EXPECT_EQ(loaded.GetEffect()->GetName(), "fire_small");
    EXPECT_TRUE(loaded.GetEffect()->GetPosition().IsNear(Vector(4, 5, 6), 1e-5f));
    EXPECT_EQ(Particles().GetEffectCount(), 2);

    // leaving the map removes every effect: the next step makes a new one
    Particles().DestroyAll();
    // The action still holds a pointer to the destroyed effect here, so it has to ask the manager
    // whether the effect lives before using it.
    EXPECT_EQ(saved.Update(), kActionRunning);
    ASSERT_NE(saved.GetEffect(), nullptr);
    // Asks the manager instead of comparing with the old pointer, because a new effect may be
    // allocated at the old address.
    EXPECT_TRUE(Particles().IsLive(saved.GetEffect()));
    // Only the saved action was stepped again. The loaded one still refers to a dropped effect
    // when it is destroyed at the end of the test.
    EXPECT_EQ(Particles().GetEffectCount(), 1);
}

TEST_F(StagingEffectsTest, OnlyPersonsAreHandedToTheirPhysics)
{
    auto* person = Add(new CountingPerson());
    auto* crate = Add(new CountingObject());
    ASSERT_NE(person->PushAction<EActionEnablePhysXActor>(0), nullptr);
    ASSERT_NE(crate->PushAction<EActionEnablePhysXActor>(0), nullptr);
    EXPECT_EQ(Step(*person), kActionDone);
    EXPECT_EQ(Step(*crate), kActionDone);
    EXPECT_EQ(person->enabled, 1);
    EXPECT_EQ(crate->enabled, 0);
    // not pushed while the physics already runs
    person->mPhysicsDriven = true;
    EXPECT_EQ(person->PushAction<EActionEnablePhysXActor>(0), nullptr);
}

} // namespace
