// A random fire played headless on the sample freeplay map: the game starts
// the freeplay, its frames run the controller and the scheduler sets one of
// the map's burnable objects alight. The base's fire engine, ordered
// through the game to the fire, puts it out: solved, with the score; left
// alone the fire burns out: failed.

#include "FirePlayedFixture.h"
#include "game/actions/EActionExtinguish.h"
#include "game/incidents/EFPRandomFire.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "platform/kit/KitEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace randomfireplayedtest
{

class RandomFirePlayedTest : public fireplayedtest::FirePlayedTest
{
protected:
    void SetUp() override
    {
        FirePlayedTest::SetUp();
        // only the random fire, at once
        WriteParameters(Section("EFPRandomFire", "<MapType value=\"0\"/>"), "<ScoreRandomFire value=\"6\"/>");
    }

    // The freeplay started through the game and run until the random fire
    // burns; the burning fire object.
    EFireObject* StartAndIgnite()
    {
        mFire = static_cast<EFPFireStart*>(Start(EFreeplay::kEndless, u"EFPRandomFire"));
        if (mFire == nullptr || !RunUntil([this] { return mFire->IsActive(); }, 20 * 60))
            return nullptr;
        mNumber = mFire->GetRunningNumber();
        const ESceneActorTable& fires = mScene->GetFireList();
        for (int32_t i = 0; i < fires.GetCount(); ++i)
        {
            EFireObject* fire = EActor::AsFireObject(fires.GetAt(i));
            if (fire != nullptr && fire->GetCulpritId() == mNumber && fire->IsFireBurning())
                return fire;
        }
        return nullptr;
    }

    // The started incident has ended; the scheduler may start the next
    // random fire in the same frame, so its activity alone does not tell.
    bool Finished() const
    {
        const std::string prefix = "finish " + std::to_string(mNumber) + " ";
        return std::any_of(mCalls.begin(), mCalls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    EFPFireStart* mFire = nullptr;
    int32_t mNumber = -1;
};

TEST_F(RandomFirePlayedTest, TheFireEngineSentToTheHousePutsOutItsFireAndScores)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    // the seed's fire: the northern house
    EGenericObject* burning = fire->GetOwner();
    ASSERT_NE(burning, nullptr);
    EXPECT_EQ(burning->GetId(), 100);
    EVehicle* engine = mScene->GetVehicle(720);
    ASSERT_NE(engine, nullptr);
    // the engine, ordered to the main road beside the fire, puts it out on
    // its arrival with its water cannon; its firefighter stays at the base
    mClickedAt = kit::Vector(burning->GetPosition().x + 300.0f, 4050.0f, 0.0f);
    ASSERT_TRUE(fire->IsFireBurning());
    ASSERT_TRUE(Order(engine, "MoveTo", nullptr));
    ASSERT_TRUE(RunUntil([&] { return engine->GetActionList().GetCount() == 0; }, 20 * 120));
    EXPECT_TRUE(engine->GetPosition().IsNear(mClickedAt, 100.0f));
    ASSERT_TRUE(RunUntil([&] { return Finished(); }, 20 * 240));
    EXPECT_TRUE(mScene->GetPerson(730)->GetPosition().IsNear(kit::Vector(5800.0f, 3150.0f, 0.0f), 1.0f));
    // put out by water, with fuel left
    EXPECT_LT(fire->GetTemperature(), 0.0f);
    EXPECT_GT(fire->GetFuel(), 0.0f);
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 1 6"));
    EXPECT_EQ(mFreeplay->GetPoints(), 106);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 6 points for Fire"));
    EXPECT_TRUE(Played(u"mod:Audio/FX/misc/points.wav"));
}

// The engine stays at the base, far out of its cannon's reach of the
// house: its firefighter takes a hose from it, couples it to the hydrant in
// front of the house and, the hose under water, turns it on the fire, which
// goes out: solved, with the score.
TEST_F(RandomFirePlayedTest, AFirefighterPutsOutTheHouseWithAHoseCoupledToTheHydrant)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    EGenericObject* burning = fire->GetOwner();
    ASSERT_EQ(burning->GetId(), 100);
    EVehicle* engine = mScene->GetVehicle(720);
    EPerson* firefighter = mScene->GetPerson(730);
    EGenericObject* hydrant = mScene->GetGenericObject(740);
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(firefighter, nullptr);
    ASSERT_NE(hydrant, nullptr);
    const kit::Vector base = engine->GetPosition();
    ASSERT_GT(std::hypot(base.x - burning->GetPosition().x, base.y - burning->GetPosition().y),
              2 * EVFCannonType8::kReach);

    ASSERT_TRUE(Order(firefighter, "GetFirehose", engine));
    ASSERT_TRUE(RunUntil([&] { return Idle(*firefighter); }, 20 * 120));
    ASSERT_EQ(firefighter->GetEquipment(), firefight::kEquipmentHose);
    EXPECT_LT(firefighter->GetFirehoseId(), 0) << "no hose laid before it is coupled";
    ASSERT_TRUE(Order(firefighter, "AttachFireHose", hydrant));
    ASSERT_TRUE(RunUntil([&] { return firefighter->GetFirehoseId() >= 0; }, 20 * 120));
    ASSERT_TRUE(fire->IsFireBurning());
    EXPECT_EQ(mScene->GetFirehose(firefighter->GetFirehoseId())->GetSource(), hydrant);

    // the coupled hose goes to the fire within its reach; one hose takes
    // twenty degrees a second from the house's fire, which charges back a
    // few: the burning house holds out for seconds
    int32_t frames = 0;
    int32_t hosedAt = -1;
    const float hot = fire->GetTemperature();
    const EVFCannon* cannon = firefight::CannonOf(engine);
    ASSERT_NE(cannon, nullptr);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (hosedAt < 0 && firefighter->HasAction("EActionExtinguish"))
                hosedAt = frames;
            ++frames;
            EXPECT_EQ(cannon->mCannonTargetId, -1);
            return Finished();
        },
        20 * 120));
    ASSERT_GE(hosedAt, 0);
    EXPECT_GT(hot, 100.0f);
    EXPECT_GT(frames - hosedAt, 20 * 3) << "out after " << frames - hosedAt << " frames from " << hot;
    EXPECT_TRUE(engine->GetPosition().IsNear(base, 1.0f));
    EXPECT_LT(fire->GetTemperature(), 0.0f);
    EXPECT_GT(fire->GetFuel(), 0.0f);
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 1 6"));
    EXPECT_EQ(mFreeplay->GetPoints(), 106);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 6 points for Fire"));
}

// Left alone, the house burns out; its fire objects leave the scene's fire
// list soon after, and the incident still fails.
TEST_F(RandomFirePlayedTest, AFireLeftToBurnOutFails)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !mFire->IsActive(); }, 20 * 900));
    EXPECT_LE(fire->GetFuel(), 0.0f);
    EXPECT_FALSE(fire->IsRegistered());
    EXPECT_TRUE(Called("finish " + std::to_string(mNumber) + " 0 0"));
    EXPECT_EQ(mFreeplay->GetPoints(), 100);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    EXPECT_TRUE(Called("ticker Fire failed"));
}

// The map's markers are out of sight from the start: the Christmas trees
// hidden until their day, the gas and bomb spots' models invisible for good.
TEST_F(RandomFirePlayedTest, TheHiddenMarkersAreNotSeen)
{
    EFireObject* fire = StartAndIgnite();
    ASSERT_NE(fire, nullptr);
    for (int32_t id : {670, 680, 690})
    {
        EGenericObject* tree = mScene->GetGenericObject(id);
        ASSERT_NE(tree, nullptr) << id;
        EXPECT_TRUE(tree->IsHidden()) << id;
        EXPECT_TRUE(tree->HasFlags(kObjectFlagInvisible)) << id;
        ASSERT_NE(tree->GetEntity(), nullptr) << id;
        EXPECT_EQ(tree->GetEntity()->GetVisibleBitmask(), 0u) << id;
    }
    for (int32_t id : {700, 710})
    {
        EGenericObject* spot = mScene->GetGenericObject(id);
        ASSERT_NE(spot, nullptr) << id;
        EXPECT_TRUE(spot->mVisibilityHeld) << id;
        ASSERT_NE(spot->GetEntity(), nullptr) << id;
        EXPECT_EQ(spot->GetEntity()->GetVisibleBitmask(), 0u) << id;
    }
    // the seed's random fire burns the house, not the gas spot among the
    // crates nor a tree
    EXPECT_EQ(fire->GetOwner()->GetId(), 100);
}

} // namespace randomfireplayedtest
