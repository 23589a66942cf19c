// The plain object: its map record's version word and legacy text, a taken
// identifier, and the grenade smoke on the server and on a client.

#include "game/objects/EObject.h"
#include "KindTestFixture.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "render/ParticleManager.h"

#include <memory>

namespace
{

// Only the last two tests create a game, but every test ends by destroying it, before the
// fixture's own teardown. A game type set in one test thus cannot decide how Tick behaves in the
// next.
class ObjectTest : public KindTest
{
protected:
    void TearDown() override
    {
        QOR::Game::Destroy();
        KindTest::TearDown();
    }

    // Counts the effects of the whole manager, not those of one object. The tests compare it with
    // exactly 0 or 1, so no effect may be left over from elsewhere.
    static int32_t Effects() { return ParticleManager::GetInstance()->GetEffectCount(); }
};

// Computed from the action's name at compile time, so the test follows the registry and holds no
// number of its own.
constexpr uint8_t kFlashExplosion = ActionTypeIdOf("EActionFlashExplosion");

TEST_F(ObjectTest, VersionWordsAndLegacyTexts)
{
    CheckVersionWords<EObject>(mBarrel.get(), "?Object record ends early or holds a bad legacy text");
}

TEST_F(ObjectTest, ATakenIdentifierFailsTheRead)
{
    CheckTakenIdentifier<EObject>(mBarrel.get());
}

TEST_F(ObjectTest, TheSmokeRunsOnceFollowsAndStops)
{
    // Built directly and not through the scene, so the test itself makes each smoke call in the
    // order it needs.
    EObject grenade(mBarrel.get());
    grenade.SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    // stopping and following without smoke do nothing
    grenade.StopSmoke();
    grenade.FollowSmoke();
    EXPECT_EQ(grenade.GetSmoke(), nullptr);
    EXPECT_EQ(Effects(), 0);

    grenade.StartSmoke();
    ParticleEffect* smoke = grenade.GetSmoke();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetName(), EObject::kSmokeEffect);
    EXPECT_FLOAT_EQ(smoke->GetPosition().z, 30.0f);
    // a second start leaves the one effect
    grenade.StartSmoke();
    EXPECT_EQ(grenade.GetSmoke(), smoke);
    EXPECT_EQ(Effects(), 1);

    grenade.SetPosition(kit::Vector(50.0f, 60.0f, 70.0f));
    grenade.FollowSmoke();
    // The effect is moved in place: the pointer taken before still reports the new position.
    EXPECT_FLOAT_EQ(smoke->GetPosition().x, 50.0f);

    grenade.StopSmoke();
    EXPECT_EQ(grenade.GetSmoke(), nullptr);
    EXPECT_EQ(Effects(), 0);
}

TEST_F(ObjectTest, DestroyingTheObjectDestroysItsSmoke)
{
    auto grenade = std::make_unique<EObject>(mBarrel.get());
    grenade->StartSmoke();
    ASSERT_EQ(Effects(), 1);
    // No StopSmoke call comes first, so the count can fall to 0 only through the object's
    // destruction.
    grenade.reset();
    EXPECT_EQ(Effects(), 0);
}

TEST_F(ObjectTest, SmokeTheManagerRemovedIsLetGoAndMadeAgain)
{
    EObject grenade(mBarrel.get());
    grenade.StartSmoke();
    ParticleManager::GetInstance()->DestroyAll();
    // The effect has gone without the object being told. Following must notice this and let go;
    // otherwise the next start would count as a second one and make nothing.
    grenade.FollowSmoke();
    EXPECT_EQ(grenade.GetSmoke(), nullptr);
    grenade.StartSmoke();
    EXPECT_NE(grenade.GetSmoke(), nullptr);
    EXPECT_EQ(Effects(), 1);
}

TEST_F(ObjectTest, TheServerLeavesTheSmokeToTheAction)
{
    // Type 0 puts the object on the server side, where Tick must not derive the smoke from the
    // action kind.
    QOR::Game::Create()->SetGameType(0);
    auto* grenade = static_cast<EObject*>(mScene->CreateObject(mBarrel.get(), 300));
    ASSERT_NE(grenade, nullptr);
    grenade->mCurrentActionKind = kFlashExplosion;
    grenade->Tick();
    EXPECT_EQ(grenade->GetSmoke(), nullptr);
    // The opposite case: smoke is running while the kind is 0. A client would remove it in the
    // next Tick, the server keeps it.
    grenade->StartSmoke();
    grenade->mCurrentActionKind = 0;
    grenade->Tick();
    EXPECT_NE(grenade->GetSmoke(), nullptr);
}

TEST_F(ObjectTest, AClientMirrorsTheSmokeFromTheReplicatedActionKind)
{
    // Type 6 makes this machine a client, which knows the action only by its replicated kind.
    QOR::Game::Create()->SetGameType(6);
    auto* grenade = static_cast<EObject*>(mScene->CreateObject(mBarrel.get(), 300));
    ASSERT_NE(grenade, nullptr);
    grenade->Tick();
    EXPECT_EQ(grenade->GetSmoke(), nullptr);

    grenade->mCurrentActionKind = kFlashExplosion;
    grenade->SetPosition(kit::Vector(5.0f, 6.0f, 7.0f));
    // A single Tick both notices the kind and places the new effect at the object's current
    // position.
    grenade->Tick();
    ParticleEffect* smoke = grenade->GetSmoke();
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->GetPosition().x, 5.0f);
    grenade->SetPosition(kit::Vector(8.0f, 6.0f, 7.0f));
    // With the kind unchanged, Tick moves the existing effect and does not start another.
    grenade->Tick();
    EXPECT_EQ(grenade->GetSmoke(), smoke);
    EXPECT_FLOAT_EQ(smoke->GetPosition().x, 8.0f);
    EXPECT_EQ(Effects(), 1);

    // another action: the smoke goes in the next frame
    grenade->mCurrentActionKind = ActionTypeIdOf("EActionWait");
    grenade->Tick();
    EXPECT_EQ(grenade->GetSmoke(), nullptr);
    EXPECT_EQ(Effects(), 0);
}

} // namespace
