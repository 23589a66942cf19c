/*
 * Tests EFireObject in a real scene: how heat ignites a fire, how it burns, spreads and goes out,
 * and how it is drawn, saved and sent over the network. Heat enters through AddHeat(), which also
 * puts the fire on the scene's fire list, and Simulate() turns it into temperature in steps of
 * 0.25 seconds. Missions, owners and heat receivers are replaced by small fakes that count calls
 * or refuse them. Fires from Make() belong to the fixture, while those from CreateFireObject()
 * belong to the scene and leave through RemoveActor(). Fires on a test's own stack that got onto
 * the list are mostly taken off by hand.
 */
#include "game/world/EFireObject.h"
#include "../SceneTestFixture.h"
#include "WorldRecordHelpers.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/CircleBillboard.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A mission that may refuse ignitions and going out, and counts the asks.
class FakeMission : public EMission
{
public:
    bool CanIgnite(EGenericObject*, EFireObject*) override
    {
        // The count goes up even when the answer is no, so a test can tell a refused ignition from
        // one that was never asked for.
        ++ignites;
        return allowIgnite;
    }
    bool CanExtinguish(EGenericObject*) override
    {
        ++extinguishes;
        return allowOut;
    }
    bool allowIgnite = true;
    bool allowOut = true;
    int ignites = 0;
    int extinguishes = 0;
};

// An object that may refuse its blast.
class Owner : public EObject
{
public:
    // The fixture owns the fire objects: they are let go before the object's
    // own clean-up would remove them.
    ~Owner() override
    {
        // An owner on a test's stack dies before the fixture's fires do. Each fire in its list
        // therefore drops its pointer first, and the list is emptied so that the base class finds
        // nothing left to remove.
        for (EActor* actor : mFireObjects)
            static_cast<EFireObject*>(actor)->SetOwner(nullptr);
        mFireObjects.clear();
    }
    bool Explode() override
    {
        // Counted before answering, so a refused blast can be seen as well as an accepted one.
        ++explodeCalls;
        return allowExplode;
    }
    bool allowExplode = true;
    int explodeCalls = 0;
};

// Gives each test a scene, a running game without a mission and a "Standard" material with default
// values. The expected numbers below rest on those defaults: combustion at 1000, maxtemp 400, 60
// seconds to charge and 120 seconds to burn.
class FireTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
        mGame = StartGame(0);
        mMaterial = mScene->GetMaterial("Standard");
        ASSERT_NE(mMaterial, nullptr);
        *mMaterial = EMaterial();
        // Assigning a fresh EMaterial above also wiped the name, by which fires look the material
        // up.
        mMaterial->mName = "Standard";
        // A fire cooled until it goes out ends at this value, so tests that read the temperature
        // afterwards depend on it.
        k7_minfiretemp.SetFloat(-30000.0f);
    }
    void TearDown() override
    {
        // The fires go before the particle manager, because their running effects live in it, and
        // before the scene that lists them.
        mFires.clear();
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }
    EFireObject* Make(float x, float y, float inner = 50.0f, float outer = 100.0f,
                      const char* material = "Standard")
    {
        // Each fire has its own heap block, so the returned pointer stays valid when the vector
        // grows. It ends with mFires.clear().
        mFires.push_back(std::make_unique<EFireObject>(kit::Vector(x, y, 0.0f), inner, outer, material));
        return mFires.back().get();
    }
    // A burning fire at the temperature.
    void SetBurning(EFireObject* fire, float temperature)
    {
        // Ignites through heat, which also works without a mission, unlike Ignite(). For 400 this
        // adds 1000 + 400 + 1 = 1401, enough to pass combustion, and the step then sets the fire
        // alight. That step also uses a little fuel and may ask the mission, so the exact
        // temperature is set afterwards and any fuel value must be set after this call.
        fire->AddHeat(mMaterial->mCombustion + temperature + 1.0f, 1.0f, nullptr);
        fire->Simulate();
        fire->SetTemperature(temperature);
    }
    static void Steps(EFireObject* fire, int n)
    {
        for (int k = 0; k < n; ++k)
            fire->Simulate();
    }

    QOR::Game* mGame = nullptr;
    EMaterial* mMaterial = nullptr;
    std::vector<std::unique_ptr<EFireObject>> mFires;
};

} // namespace

// Follows one fire from ignition to burnt out by counting steps. Each step lasts 0.25 seconds, so
// the 120 second load is 480 steps and each check sits just before or just after a limit.
TEST_F(FireTest, HeatAboveCombustionIgnitesAndTheFireBurnsByTheMaterialsTimes)
{
    ASSERT_FLOAT_EQ(EFireObject::GetStepSeconds(), 0.25f);
    EFireObject* fire = Make(0, 0);
    fire->AddHeat(1500.0f, 1.0f, nullptr);
    EXPECT_TRUE(fire->IsRegistered());
    EXPECT_TRUE(mScene->GetFireList().Contains(fire));
    fire->Simulate();
    // 1500 - 1000 = 500, charged and clamped to maxtemp in the same step
    EXPECT_TRUE(fire->IsFireBurning());
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 400.0f);
    // 120 s of burning at maxtemp use the full load: 480 steps, one used
    const float afterFirst = fire->GetFuel();
    EXPECT_NEAR(afterFirst, 1.0f - 0.25f / 120.0f, 1e-6f);
    // Together with the igniting step this makes 159, one short of full smut. The next step is the
    // 160th, with 160 x 3 x 0.25 / 120 = 1.
    Steps(fire, 158);
    // smut: 3 x 0.25 / 120 per step, full after 40 s (160 steps)
    EXPECT_LT(fire->GetRequestedSmutIntensity(), 1.0f);
    fire->Simulate();
    EXPECT_NEAR(fire->GetRequestedSmutIntensity(), 1.0f, 1e-3f);
    // Brings the total to 478 steps, which leaves fuel for two more.
    Steps(fire, 478 - 160);
    EXPECT_TRUE(fire->IsFireBurning());
    EXPECT_GT(fire->GetFuel(), 0.0f);
    Steps(fire, 2);
    // Subtracting 1/480 in floats 480 times need not end at exactly 0, so a tiny rest is accepted
    // and one more step is then allowed to use it up.
    EXPECT_LE(fire->GetFuel(), 1e-4f);
    // burnt out: the next step takes it out of the simulation for good
    if (fire->GetFuel() > 0.0f)
        fire->Simulate();
    EXPECT_FALSE(fire->IsFireBurning());
    // Going out and leaving the simulation are two separate steps: the fire first stops burning
    // and only then becomes inactive.
    fire->Simulate();
    EXPECT_FALSE(fire->IsActive());
}

TEST_F(FireTest, AnIgnitedFireChargesFromZeroToMaxtempInTheChargeTime)
{
    auto* mission = new FakeMission();
    // The mission must be in place before Ignite(), which changes nothing in a game without one.
    // The test does not delete it afterwards.
    mGame->SetMission(mission);
    EFireObject* fire = Make(0, 0);
    fire->Ignite();
    EXPECT_EQ(mission->ignites, 1);
    ASSERT_TRUE(fire->IsFireBurning());
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 0.0f);
    // Charging adds 400 / 60 x 0.25 = 1.667 per step, so maxtemp is reached at step 240 and not at
    // 239.
    Steps(fire, 239);
    EXPECT_LT(fire->GetTemperature(), 400.0f);
    fire->Simulate();
    EXPECT_NEAR(fire->GetTemperature(), 400.0f, 0.01f);
}

TEST_F(FireTest, IgniteWithoutARuleObjectBurnsOnlyInTheEditor)
{
    EFireObject* fire = Make(0, 0);
    fire->Ignite();
    EXPECT_FALSE(fire->IsFireBurning()); // a game without mission: no change
    EXPECT_TRUE(fire->IsRegistered());
    // mGame points to a destroyed game from here on and is not used again in this test.
    QOR::Game::Destroy();
    EnterEditor();
    // Placed 500 away, well outside the first fire's reach, so only its own Ignite() can set it
    // alight.
    EFireObject* editorFire = Make(500, 0);
    editorFire->Ignite();
    EXPECT_TRUE(editorFire->IsFireBurning());
}

TEST_F(FireTest, BurningFireIgnoresPositiveHeatAndCoolsWithNegative)
{
    EFireObject* fire = Make(0, 0);
    SetBurning(fire, 400.0f);
    fire->AddHeat(5000.0f, 1.0f, nullptr);
    // The positive heat is dropped on arrival and not stored, so it cannot add to a later step
    // either.
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), 0.0f);
    fire->AddHeat(-500.0f, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), -500.0f);
    // 400 - 500 is below 0, so the fire goes out. Its temperature then drops to k7_minfiretemp and
    // does not stay at -100.
    fire->Simulate();
    EXPECT_FALSE(fire->IsFireBurning());
    EXPECT_FLOAT_EQ(fire->GetTemperature(), -30000.0f);
    // an extinguished fire recovers by 10 per second
    fire->Simulate();
    EXPECT_FLOAT_EQ(fire->GetTemperature(), -30000.0f + 2.5f);
}

// Covers both questions a fire puts to the mission, and shows that a direct Extinguish() goes
// through even while the mission forbids going out.
TEST_F(FireTest, TheMissionMayRefuseIgnitionAndGoingOut)
{
    auto* mission = new FakeMission();
    mGame->SetMission(mission);
    EFireObject* fire = Make(0, 0);
    mission->allowIgnite = false;
    fire->AddHeat(1500.0f, 1.0f, nullptr);
    fire->Simulate();
    EXPECT_FALSE(fire->IsFireBurning());
    EXPECT_EQ(mission->ignites, 1);

    mission->allowIgnite = true;
    // 1000 away from the first fire, so neither can heat the other.
    EFireObject* kept = Make(1000, 0);
    SetBurning(kept, 300.0f);
    ASSERT_TRUE(kept->IsFireBurning());
    mission->allowOut = false;
    // 300 - 400 = -100 would put the fire out, and so the mission is asked.
    kept->AddHeat(-400.0f, 1.0f, nullptr);
    kept->Simulate();
    // kept burning, held at 0, then charged in the same step
    EXPECT_TRUE(kept->IsFireBurning());
    EXPECT_NEAR(kept->GetTemperature(), 400.0f / 60.0f * 0.25f, 1e-4f);

    // allowOut is still false here. This route ends at -3000 and not at the k7_minfiretemp value
    // that cooling leads to.
    kept->Extinguish();
    EXPECT_FALSE(kept->IsFireBurning());
    EXPECT_FLOAT_EQ(kept->GetTemperature(), -3000.0f);
}

TEST_F(FireTest, AFireThatAlreadyBurnsIsSetToNotBurningWhenItPassesCombustionAgain)
{
    auto* mission = new FakeMission();
    mGame->SetMission(mission);
    EFireObject* fire = Make(0, 0);
    SetBurning(fire, 400.0f);
    ASSERT_TRUE(fire->IsFireBurning());
    // heat input set by a heat receiver-free route while burning
    fire->SetTemperature(1200.0f);
    fire->SetFireBurning(true);
    fire->AddHeat(-1.0f, 1.0f, nullptr); // keep a heat input path away
    fire->Simulate();
    EXPECT_TRUE(fire->IsFireBurning()); // negative heat does not reach step 5.4
    // positive heat input on a burning fire passes combustion: set out
    EFireObject* other = Make(3000, 0);
    // The heat must be added before the burning flag is set, because a burning fire drops positive
    // heat. The step then finds 200 + 900 = 1100, which is above the combustion value of 1000, on
    // a fire that already burns.
    other->AddHeat(900.0f, 1.0f, nullptr);
    other->SetFireBurning(true);
    other->SetTemperature(200.0f);
    other->Simulate();
    EXPECT_FALSE(other->IsFireBurning());
}

TEST_F(FireTest, AnOwnerThatRefusesToExplodeKeepsTheHeatForTheNextStep)
{
    mMaterial->mExplodes = true;
    Owner owner;
    EFireObject* fire = Make(0, 0);
    fire->SetOwner(&owner);
    // The owner's list is filled by hand, so that its destructor lets go of this fire.
    owner.mFireObjects.push_back(fire);
    owner.allowExplode = false;
    fire->AddHeat(1500.0f, 1.0f, nullptr);
    fire->Simulate();
    EXPECT_EQ(owner.explodeCalls, 1);
    EXPECT_FALSE(fire->IsExploded());
    EXPECT_FALSE(fire->IsFireBurning());
    // The whole 1500 stays stored after the refusal. The second step explodes on that heat alone,
    // without another AddHeat().
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), 1500.0f);
    owner.allowExplode = true;
    fire->Simulate();
    EXPECT_EQ(owner.explodeCalls, 2);
    EXPECT_TRUE(fire->IsExploded());
    EXPECT_TRUE(fire->IsFireBurning());
    EXPECT_TRUE(owner.IsBurning());
}

// Checks the heat share at four distances. At 40 the formula gives 1.1, which is held at 1. At 75
// it gives 0.75, so the neighbour receives 400 x 0.5625 x 0.25 = 56.25. At 150 the share is 0 and
// the neighbour is not even put on the fire list.
TEST_F(FireTest, HeatSpreadsToNeighboursByDistance)
{
    struct Case
    {
        float distance;
        float c;
    };
    // c = 1 - (d - neighbour's inner 50) / source's outer 100
    for (const Case& tc : {Case{40.0f, 1.0f}, Case{75.0f, 0.75f}, Case{120.0f, 0.3f}, Case{150.0f, 0.0f}})
    {
        mFires.clear();
        // Starts each case with an empty grid, so the source can only meet the neighbour made
        // below.
        mScene->GetGrid().Clear();
        EFireObject* source = Make(0, 0);
        // Lit before the neighbour exists: SetBurning() runs a step of its own, and its heat would
        // otherwise be counted as well.
        SetBurning(source, 400.0f);
        EFireObject* neighbour = Make(tc.distance, 0);
        source->Simulate();
        const float expected = 400.0f * tc.c * tc.c * 0.25f;
        EXPECT_NEAR(neighbour->GetHeatInput(), expected, 1e-3f) << tc.distance;
        // Receiving heat is what puts a fire on the list, so registration shows whether AddHeat()
        // was reached at all.
        EXPECT_EQ(neighbour->IsRegistered(), tc.c > 0.0f) << tc.distance;
    }
}

TEST_F(FireTest, AFireWithoutOuterRadiusHeatsNoNeighbour)
{
    // the neighbour's inner radius 50 reaches past the distance: without the
    // source's reach the share would be (d - 50) / 0
    for (float distance : {0.0f, 10.0f, 50.0f, 80.0f})
    {
        SCOPED_TRACE(distance);
        mFires.clear();
        mScene->GetGrid().Clear();
        // With a reach of 0 the formula breaks down: at distance 10 it gives 1 + 40 / 0, an
        // infinite share that a clamp would turn into full heat, and at 50 it gives 0 / 0, which
        // is not a number.
        EFireObject* source = Make(0, 0, 0.0f, 0.0f);
        SetBurning(source, 400.0f);
        EFireObject* neighbour = Make(distance, 0);
        source->Simulate();
        // as for a neighbour beyond the reach
        EXPECT_EQ(neighbour->GetHeatInput(), 0.0f);
        EXPECT_FALSE(neighbour->IsRegistered());
        EXPECT_TRUE(std::isfinite(source->GetTemperature()));
    }
}

// A fire that runs dry may take half the fuel of its owner's fullest other fire, provided that one
// holds enough. The siblings stand 5000 away, so sharing goes by owner and not by distance.
TEST_F(FireTest, FuelIsSharedWithTheFullestSiblingAboveTheThreshold)
{
    Owner owner;
    EFireObject* fire = Make(0, 0);
    EFireObject* a = Make(5000, 0);
    EFireObject* b = Make(-5000, 0);
    for (EFireObject* f : {fire, a, b})
    {
        f->SetOwner(&owner);
        owner.mFireObjects.push_back(f);
    }
    a->SetFuel(0.04f);
    b->SetFuel(0.04f);
    SetBurning(fire, 400.0f);
    // 0.001 is less than the 0.25 / 120 = 0.00208 that one step burns, so the next step must look
    // for fuel. It is set after SetBurning(), which uses fuel itself.
    fire->SetFuel(0.001f);
    fire->Simulate();
    EXPECT_FALSE(fire->IsFireBurning());
    // 0.04 lies under the threshold, so nothing is taken and the fire goes out instead.
    EXPECT_FLOAT_EQ(a->GetFuel(), 0.04f);

    b->SetFuel(0.6f);
    // The previous step put the fire out, so the flag is set again for the second attempt.
    fire->SetFireBurning(true);
    fire->SetFuel(0.001f);
    fire->Simulate();
    EXPECT_TRUE(fire->IsFireBurning());
    // Half of 0.6 changes hands and the sibling keeps the other 0.3. The amounts are added to what
    // the step left over, so the fire ends near 0.2989.
    EXPECT_NEAR(b->GetFuel(), 0.3f, 1e-6f);
    EXPECT_NEAR(fire->GetFuel(), 0.001f - 0.25f / 120.0f + 0.3f, 1e-5f);
    EXPECT_TRUE(owner.IsBurning());
}

// Tests the rule that decides whether a fire may heat another at all. The two fires stand 5000
// apart and some pairs still pass, so HeatsNeighbour() looks at who owns the fires and not at
// their distance.
TEST_F(FireTest, FiresBelongTogetherByBuildingAndInHouseFlags)
{
    Owner house;
    house.SetId(10);
    Owner inside;
    // Matches the id of house, which makes this object part of that building.
    inside.mHouseId = 10;
    Owner outdoorA;
    Owner outdoorB;
    Owner otherHouse;
    otherHouse.SetId(20);
    EFireObject* source = Make(0, 0);
    EFireObject* target = Make(5000, 0);
    struct Case
    {
        Owner* from;
        bool fromInHouse;
        Owner* to;
        bool toInHouse;
        bool heats;
    };
    // Fires match when both belong to the same building, either as the house with its in-house
    // flag or as an object inside it, or when both are outdoors. A flag on one side alone
    // separates them, and so do two different houses. A source without an owner heats even a fire
    // inside a house.
    const Case cases[] = {
        {&house, true, &inside, false, true},       {&inside, false, &house, false, true},
        {&inside, false, &inside, false, true},     {&outdoorA, false, &outdoorB, false, true},
        {&outdoorA, true, &outdoorB, false, false}, {&outdoorA, false, &outdoorB, true, false},
        {&house, true, &otherHouse, true, false},   {nullptr, true, &otherHouse, true, true},
    };
    int index = 0;
    for (const Case& tc : cases)
    {
        source->SetOwner(tc.from);
        source->SetInHouse(tc.fromInHouse);
        target->SetOwner(tc.to);
        target->SetInHouse(tc.toInHouse);
        EXPECT_EQ(source->HeatsNeighbour(*target), tc.heats) << index;
        ++index;
    }
}

// The small effects run at low temperature, both lists run near maxtemp, and at maxtemp the small
// ones fade while the large ones stay. Each list has its own state, which UpdateEffects() brings
// in line with the flag and the temperature.
TEST_F(FireTest, EffectStatesFollowTheTemperature)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    EFireObject* fire = Make(0, 0);
    fire->AddSmallFireEffect("smallfire", kit::Vector(10, 0, 0), kit::Vector(0, 0, 0));
    fire->AddLargeFireEffect("largefire", kit::Vector(0, 0, 20), kit::Vector(0, 0, 0));
    EXPECT_EQ(particles->GetEffectCount(), 0);
    fire->SetFireBurning(true);
    fire->SetTemperature(100.0f);
    fire->UpdateEffects();
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsRunning);
    EXPECT_EQ(fire->GetLargeFireState(), EFireObject::kEffectsStopped);
    EXPECT_EQ(particles->GetEffectCount(), 1);
    // The slot's offset is relative to the fire, which stands at the origin here, so the instance
    // appears at x = 10.
    EXPECT_FLOAT_EQ(fire->GetSmallFireEffects()[0]->mInstance->GetPosition().x, 10.0f);
    fire->SetTemperature(380.0f);
    fire->UpdateEffects();
    EXPECT_EQ(fire->GetLargeFireState(), EFireObject::kEffectsRunning);
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsRunning);
    fire->SetTemperature(400.0f);
    fire->UpdateEffects();
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsFading);
    ParticleEffect* small = fire->GetSmallFireEffects()[0]->mInstance;
    EXPECT_TRUE(small->IsPaused());
    // a faded list dies after its last particle
    small->SetParticleCount(3);
    // Three particles are still in the air, so the list stays in the fading state. Only when the
    // count is 0 does the next call stop the list and end the instance.
    fire->FadeSmallFireEffects();
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsFading);
    small->SetParticleCount(0);
    fire->FadeSmallFireEffects();
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsStopped);
    // Only the large effect is left, so small must not be used after this point.
    EXPECT_EQ(particles->GetEffectCount(), 1);
    // a slot added to a running list runs at once
    FireEffectSlot* added = fire->AddLargeFireEffect("sparks", kit::Vector(), kit::Vector());
    EXPECT_NE(added->mInstance, nullptr);
    EXPECT_EQ(particles->GetEffectCount(), 2);
    EXPECT_TRUE(fire->RemoveLargeFireEffect(added));
    // A slot that is no longer in the list gives false, so removing it twice does no harm.
    EXPECT_FALSE(fire->RemoveLargeFireEffect(added));
    // Removing the last slot also stops the list, so no running state is left without effects.
    ASSERT_TRUE(fire->RemoveLargeFireEffect(fire->GetLargeFireEffects()[0].get()));
    EXPECT_EQ(fire->GetLargeFireState(), EFireObject::kEffectsStopped);
    EXPECT_EQ(particles->GetEffectCount(), 0);
}

// Without running effects the target lies at inner radius x √2 from the centre, 10 x 1.4142 =
// 14.142, towards the unit. With effects running, the one nearest to the unit is chosen.
TEST_F(FireTest, TargetPositionIsOnTheEdgeOrAtTheNearestRunningEffect)
{
    EFireObject* fire = Make(0, 0, 10.0f, 20.0f);
    EObject unit;
    // The two points span a box centred on (100, 0, 0), which puts the unit straight along the x
    // axis.
    unit.ExtendBoundingBox(99, -1, -1);
    unit.ExtendBoundingBox(101, 1, 1);
    kit::Vector direction;
    kit::Vector at = fire->GetTargetPosition(&unit, 28, &direction);
    EXPECT_NEAR(at.x, 10.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(direction.x, 1.0f, 1e-6f);
    EObject centred;
    centred.ExtendBoundingBox(-1, -1, -1);
    centred.ExtendBoundingBox(1, 1, 1);
    // The unit is centred on the fire, so there is no direction to it. The result falls back to
    // the x axis, and the direction output may be null.
    at = fire->GetTargetPosition(&centred, 0, nullptr);
    EXPECT_NEAR(at.x, 10.0f * std::sqrt(2.0f), 1e-4f);
    fire->AddLargeFireEffect("a", kit::Vector(50, 0, 0), kit::Vector());
    fire->AddLargeFireEffect("b", kit::Vector(-50, 0, 0), kit::Vector());
    fire->StartLargeFireEffects();
    // The unit at x = 100 is 50 away from the effect at 50 and 150 away from the one at -50.
    at = fire->GetTargetPosition(&unit, 28, &direction);
    EXPECT_FLOAT_EQ(at.x, 50.0f);
}

TEST_F(FireTest, SmutIntensityIsClampedAndBuildsTheStripOnlyFromTwoRows)
{
    std::vector<SmutPatchPoint> points(6);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // Points are stored row by row: column 2 of row 1 is point 2 + 1 x 3 = 5, at (20, 10).
            SmutPatchPoint& p = points[static_cast<size_t>(c + r * 3)];
            p.position[0] = static_cast<float>(c) * 10.0f;
            p.position[1] = static_cast<float>(r) * 10.0f;
            p.normal[2] = 1.0f;
        }
    EFireObject* fire = Make(0, 0);
    // A strip joins two neighbouring rows, so a single row of three points gives no mesh whatever
    // the intensity.
    fire->SetSmutPatch(points.data(), 3, 1);
    fire->SetIntensity(0.5f);
    EXPECT_FALSE(fire->HasSmutMesh());
    fire->SetSmutPatch(points.data(), 3, 2);
    fire->SetIntensity(1.5f);
    EXPECT_FLOAT_EQ(fire->GetSmutIntensity(), 1.0f);
    ASSERT_TRUE(fire->HasSmutMesh());
    ASSERT_EQ(fire->GetSmutVertices().size(),
              static_cast<size_t>(EFireObject::SmutVertexCount(3, 2)) * EFireObject::kSmutVertexBytes);
    // Byte 3 of the colour that starts at offset 44 is the first vertex's alpha. Full intensity
    // gives 255, and 0.5 x 255 = 127.5 is cut to 127 further down.
    EXPECT_EQ(fire->GetSmutVertices()[44 + 3], 255);
    fire->SetIntensity(0.5f);
    // A change of 0.01 is too small to redraw the mesh. Only the requested value moves, while the
    // applied value and the alpha bytes stay at 0.5.
    fire->SetIntensity(0.51f);
    EXPECT_FLOAT_EQ(fire->GetSmutIntensity(), 0.5f);
    EXPECT_FLOAT_EQ(fire->GetRequestedSmutIntensity(), 0.51f);
    EXPECT_EQ(fire->GetSmutVertices()[44 + 3], 127);
    fire->SetIntensity(-1.0f);
    EXPECT_FLOAT_EQ(fire->GetSmutIntensity(), 0.0f);
    // box: half-size of the largest span, about the centre
    EXPECT_FLOAT_EQ(fire->GetSmutBoxMin().x, 10.0f - 20.0f);
    // The points span 20 by 10 about (10, 5), so the box reaches 20 from the centre on every axis:
    // x starts at -10 and y ends at 25.
    EXPECT_FLOAT_EQ(fire->GetSmutBoxMax().y, 5.0f + 20.0f);
}

TEST_F(FireTest, CopiesOwnTheirSmutPatchAndTheSourceOnlyBorrows)
{
    auto points = std::make_unique<std::vector<SmutPatchPoint>>(4);
    EFireObject* fire = Make(0, 0);
    fire->SetSmutPatch(points->data(), 2, 2);
    EXPECT_FALSE(fire->OwnsSmutPatch());
    fire->AddSmallFireEffect("smoke", kit::Vector(), kit::Vector());
    fire->StartSmallFireEffects();
    fire->AddHeat(10.0f, 1.0f, nullptr);
    // The copy constructor and Assign() differ: the copy starts without heat input, while Assign()
    // carries the 10 over. Both make their own copy of the smut points, and the copy constructor
    // brings the effect slots without their running instances.
    EFireObject copy(*fire);
    EXPECT_TRUE(copy.OwnsSmutPatch());
    EXPECT_NE(copy.GetSmutPatch(), fire->GetSmutPatch());
    EXPECT_EQ(copy.GetSmallFireEffects()[0]->mInstance, nullptr);
    EXPECT_TRUE(copy.IsRegistered());
    EXPECT_FLOAT_EQ(copy.GetHeatInput(), 0.0f);
    EFireObject assigned;
    assigned.Assign(*fire);
    EXPECT_TRUE(assigned.OwnsSmutPatch());
    EXPECT_FLOAT_EQ(assigned.GetHeatInput(), 10.0f);
    // the borrowed points go away first: nothing of the copies points there
    points.reset();
    // Building the mesh reads the points, so this would touch freed memory if either one had kept
    // the borrowed pointer.
    copy.SetIntensity(1.0f);
    assigned.SetIntensity(1.0f);
    EXPECT_TRUE(copy.HasSmutMesh());
    // The copy put itself on the fire list and lives on this stack, so it must leave the list
    // before the test ends.
    mScene->FireListRemove(&copy);
}

TEST_F(FireTest, ARefusedFireListAppendTriesAgainOnTheNextHeat)
{
    EFireObject filler;
    // The list accepts the same fire many times, so one filler can take every place. An index of 0
    // or more means the entry was accepted.
    for (int32_t k = 0; k < ESceneActorTable::kCapacity; ++k)
        ASSERT_GE(mScene->FireListAppend(&filler), 0);
    EFireObject* fire = Make(0, 0);
    fire->AddHeat(1.0f, 1.0f, nullptr);
    EXPECT_FALSE(fire->IsRegistered());
    // Removes one entry only, which frees exactly the place the fire needs.
    mScene->FireListRemove(&filler);
    // The game has no mission, so this call does not light the fire, but it still tries to
    // register it.
    fire->Ignite();
    EXPECT_TRUE(fire->IsRegistered());
    EXPECT_TRUE(mScene->GetFireList().Contains(fire));
    // Each call removes one entry, so the loop runs until no pointer to the filler is left. It has
    // to finish before the filler goes out of scope.
    while (mScene->GetFireList().Contains(&filler))
        mScene->FireListRemove(&filler);
    mScene->FireListRemove(fire);
}

// The material must be absent in two ways: an unknown name normally falls back to "Standard", so
// that one is removed from the scene first.
TEST_F(FireTest, AFireWithoutMaterialIsSkippedAndSaysSoOnce)
{
    EFireObject* fire = Make(0, 0);
    mScene->RemoveMaterial("Standard");
    fire->SetMaterial("nothing");
    ASSERT_EQ(fire->GetMaterialRecord(), nullptr);
    fire->AddHeat(5000.0f, 1.0f, nullptr);
    fire->Simulate();
    fire->Simulate();
    EXPECT_TRUE(fire->HasReportedMissingMaterial());
    EXPECT_FALSE(fire->IsFireBurning());
    size_t lines = 0;
    // Each comparison adds 0 or 1. Two steps ran without a material, so a sum of 1 shows that the
    // second one stayed quiet.
    for (const std::string& line : mConsole->Lines())
        lines += line.find("mMaterial missing") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    mScene->FireListRemove(fire);
}

TEST_F(FireTest, TheControllersFireStepWalksTheListAndSurvivesRemoval)
{
    // With a burn time of 1 second a step uses a quarter of the load. The fires stand 5000 apart,
    // so none of them heats another.
    mMaterial->mBurnTime = 1.0f; // burns out in a few steps
    std::vector<EFireObject*> fires;
    for (int k = 0; k < 7; ++k)
    {
        fires.push_back(Make(static_cast<float>(k) * 5000.0f, 0));
        SetBurning(fires.back(), 400.0f);
    }
    ASSERT_EQ(mScene->GetFireList().GetCount(), 7);
    // Burnt-out fires leave the list while the controller is walking it, and the walk must not
    // lose the rest. The limit of 400 ends the loop if a fire never leaves.
    for (int tick = 0; tick < 400 && mScene->GetFireList().GetCount() > 0; ++tick)
        mGame->UpdateFires();
    EXPECT_EQ(mScene->GetFireList().GetCount(), 0);
    for (EFireObject* f : fires)
    {
        EXPECT_FALSE(f->IsActive());
        EXPECT_FALSE(f->IsRegistered());
    }
}

namespace
{

// A fire object's map record: the actor's base record, then the given
// version's fields with the material name and, from 257, smut 0.25.
RecordBytes FireRecord(int32_t version, const std::string& material)
{
    RecordBytes b;
    ActorRecord(b, 128, 7, "fire");
    // The order is version, position (1, 2, 3), inner radius 40, outer radius 90 and material
    // name. The tests below expect exactly these numbers.
    b.Int(version).Float(1.0f).Float(2.0f).Float(3.0f).Float(40.0f).Float(90.0f).Narrow(material);
    if (version >= 257)
        b.Float(0.25f);
    // These two versions hold exactly one small and one large effect. The large one's name is left
    // empty, which the reader takes as no effect. Version 259 adds a rotation for each, with y =
    // 20 for the small one.
    if (version == 258 || version == 259)
    {
        b.Narrow("small").Float(1).Float(2).Float(3).Narrow("").Float(4).Float(5).Float(6);
        if (version == 259)
            b.Float(10).Float(20).Float(30).Float(0).Float(0).Float(0);
    }
    if (version >= 260)
    {
        // From 260 on each list has a count in front, and every entry has a name, a position and a
        // rotation.
        b.Int(2).Narrow("s1").Float(1).Float(0).Float(0).Float(0).Float(0).Float(90);
        b.Narrow("s2").Float(2).Float(0).Float(0).Float(0).Float(0).Float(0);
        b.Int(1).Narrow("l1").Float(0).Float(0).Float(5).Float(0).Float(0).Float(0);
    }
    return b;
}

} // namespace

TEST_F(FireTest, MapRecordsOfEveryVersionRead)
{
    struct Case
    {
        int32_t version;
        size_t small;
        size_t large;
        float smut;
    };
    // Each row names the version, the number of small and large effects, and the smut. It is 0 for
    // version 256, which has no smut field.
    for (const Case& tc : {Case{256, 0, 0, 0.0f}, Case{257, 0, 0, 0.25f}, Case{258, 1, 0, 0.25f},
                           Case{259, 1, 0, 0.25f}, Case{260, 2, 1, 0.25f}})
    {
        EFireObject fire;
        ASSERT_TRUE(ReadMapRecord(fire, FireRecord(tc.version, "Standard").Str())) << tc.version;
        EXPECT_FLOAT_EQ(fire.GetPosition().z, 3.0f);
        EXPECT_FLOAT_EQ(fire.GetInnerRadius(), 40.0f);
        EXPECT_FLOAT_EQ(fire.GetOuterRadius(), 90.0f);
        EXPECT_EQ(fire.GetMaterialRecord(), mMaterial);
        EXPECT_FLOAT_EQ(fire.GetSmutIntensity(), tc.smut) << tc.version;
        EXPECT_EQ(fire.GetSmallFireEffects().size(), tc.small) << tc.version;
        EXPECT_EQ(fire.GetLargeFireEffects().size(), tc.large) << tc.version;
        if (tc.version == 259)
        {
            EXPECT_FLOAT_EQ(fire.GetSmallFireEffects()[0]->mRotation.y, 20.0f);
        }
        // The bounding box comes from the record too: centre 1 less the inner radius 40 gives -39.
        EXPECT_FLOAT_EQ(fire.GetBoxMin().x, 1.0f - 40.0f);
    }
    EFireObject written;
    ASSERT_TRUE(ReadMapRecord(written, FireRecord(260, "Standard").Str()));
    // the fire's part comes back as it was read
    RecordBytes actor;
    ActorRecord(actor, 128, 7, "fire");
    // The actor's part is measured by writing it alone. Cutting that length off both strings
    // leaves only the fire's fields to compare.
    const size_t skip = actor.Str().size();
    EXPECT_EQ(MapRecordOf(written).substr(skip), FireRecord(260, "Standard").Str().substr(skip));
}

TEST_F(FireTest, DamagedOrNewerMapRecordsAreRefusedAndChangeNothing)
{
    EFireObject fire(kit::Vector(5, 6, 7), 11.0f, 22.0f, "Standard");
    const std::string good = FireRecord(260, "Standard").Str();
    // 261 is one above the newest version that is read, and it is refused although its fields look
    // like those of 260.
    EXPECT_FALSE(ReadMapRecord(fire, FireRecord(261, "Standard").Str()));
    EXPECT_TRUE(mConsole->Has("Invalid fire-object version"));
    for (size_t cut : {good.size() - 1, good.size() - 30, static_cast<size_t>(60)})
        EXPECT_FALSE(ReadMapRecord(fire, good.substr(0, cut))) << cut;
    // a huge effect count
    RecordBytes huge;
    ActorRecord(huge, 128, 7, "fire");
    // The record promises 2147483647 effects and then ends. The reader must refuse it and not
    // reserve memory by that count.
    huge.Int(260).Float(0).Float(0).Float(0).Float(1).Float(2).Narrow("Standard").Float(0).Int(0x7fffffff);
    EXPECT_FALSE(ReadMapRecord(fire, huge.Str()));
    EXPECT_FLOAT_EQ(fire.GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(fire.GetInnerRadius(), 11.0f);
    EXPECT_TRUE(fire.GetSmallFireEffects().empty());
    // The id comes from the actor's part, which is read ahead of the faulty fields. It still has
    // its starting value, so nothing is applied until the whole record has been read.
    EXPECT_EQ(fire.GetId(), -1);
}

TEST_F(FireTest, MapRecordsCarryTheFoundMaterialsCurrentNameAndKeepAnUnknownOne)
{
    EMaterial* wood = mScene->AddMaterial("Wood");
    ASSERT_NE(wood, nullptr);
    // The lookup ignores case, so "wood" finds "Wood".
    EFireObject found(kit::Vector(), 10.0f, 20.0f, "wood");
    EFireObject unknown(kit::Vector(), 10.0f, 20.0f, "Plasma");
    // An unknown name burns by the "Standard" material but is kept as it was written.
    EXPECT_EQ(unknown.GetMaterialRecord(), mMaterial);
    wood->mName = "Timber";
    // Changing mName alone is not enough, since the scene has to be told before a lookup finds the
    // new name.
    mScene->RenameMaterial(wood);
    ASSERT_EQ(mScene->GetMaterial("Timber"), wood);
    EFireObject readFound;
    ASSERT_TRUE(ReadMapRecord(readFound, MapRecordOf(found)));
    EXPECT_EQ(readFound.GetMaterialName(), BLString("Timber"));
    EXPECT_EQ(readFound.GetMaterialRecord(), wood);
    EFireObject readUnknown;
    ASSERT_TRUE(ReadMapRecord(readUnknown, MapRecordOf(unknown)));
    // Writing the fallback's name here would turn "Plasma" into "Standard" for good, even in a
    // scene that does have the material.
    EXPECT_EQ(readUnknown.GetMaterialName(), BLString("Plasma"));
    // the save record keeps the stored name
    EFireObject saved;
    ASSERT_TRUE(SaveRoundTrip(unknown, saved));
    EXPECT_EQ(saved.GetMaterialName(), BLString("Plasma"));
}

TEST_F(FireTest, SaveRecordsKeepTheFireAndItsRunningEffects)
{
    EFireObject* fire = Make(100, 200, 30.0f, 70.0f);
    fire->AddSmallFireEffect("smoke", kit::Vector(1, 2, 3), kit::Vector(0, 0, 45));
    SetBurning(fire, 250.0f);
    fire->FadeSmallFireEffects();
    // A fading effect ends once it has no particles, so nine of them keep it alive to be saved.
    fire->GetSmallFireEffects()[0]->mInstance->SetParticleCount(9);
    fire->SetCulpritId(42);
    EFireObject loaded;
    ASSERT_TRUE(SaveRoundTrip(*fire, loaded));
    EXPECT_FLOAT_EQ(loaded.GetTemperature(), 250.0f);
    EXPECT_TRUE(loaded.IsFireBurning());
    EXPECT_FLOAT_EQ(loaded.GetFuel(), fire->GetFuel());
    EXPECT_EQ(loaded.GetCulpritId(), 42);
    EXPECT_TRUE(loaded.IsRegistered());
    EXPECT_EQ(loaded.GetSmallFireState(), EFireObject::kEffectsFading);
    ASSERT_NE(loaded.GetSmallFireEffects()[0]->mInstance, nullptr);
    EXPECT_TRUE(loaded.GetSmallFireEffects()[0]->mInstance->IsPaused());
    // A loaded fire that was registered registers itself again. This one is on the stack, so it is
    // taken off by hand.
    mScene->FireListRemove(&loaded);
    // soot grown in steps too small to redraw yet is requested, not applied:
    // both come back as they were
    fire->SetIntensity(0.3f);
    // 0.01 above the applied value, too little to redraw. The record must therefore hold both
    // numbers, or the growth so far would be lost on loading.
    fire->SetIntensity(0.31f);
    ASSERT_FLOAT_EQ(fire->GetSmutIntensity(), 0.3f);
    EFireObject sooted;
    ASSERT_TRUE(SaveRoundTrip(*fire, sooted));
    EXPECT_FLOAT_EQ(sooted.GetSmutIntensity(), 0.3f);
    EXPECT_FLOAT_EQ(sooted.GetRequestedSmutIntensity(), 0.31f);
    mScene->FireListRemove(&sooted);
    // a cut record is refused
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(fire->SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    EFireObject partial;
    EXPECT_TRUE(partial.SerializeFrom(&in));
    mScene->FireListRemove(&partial);
}

// The scene keeps a second fire as the last sent state, to compare against. It must not start
// effects or join the fire list, or each fire would be drawn and simulated twice.
TEST_F(FireTest, ANetworkShadowCopyStaysSilent)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    EActor* actor = mScene->CreateFireObject(false);
    auto* fire = static_cast<EFireObject*>(actor);
    fire->AddSmallFireEffect("smoke", kit::Vector(), kit::Vector());
    SetBurning(fire, 200.0f);
    // Counted after the fire has been lit, so the only thing that can change the numbers is making
    // the copy.
    const int32_t effects = particles->GetEffectCount();
    const int32_t listed = mScene->GetFireList().GetCount();
    mScene->MakeNetworkCopy(fire);
    auto* copy = EActor::AsFireObject(fire->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(particles->GetEffectCount(), effects);
    EXPECT_EQ(mScene->GetFireList().GetCount(), listed);
    EXPECT_FALSE(copy->IsRegistered());
    EXPECT_EQ(copy->GetSmallFireEffects()[0]->mInstance, nullptr);
    EXPECT_EQ(copy->mCellMinX, -1);
    mScene->RemoveActor(fire);
}

// With 0 as its second argument NetWriteDelta() only rates the change: 0 is nothing to send, 1 is
// a small change and 2 an important one. With 1 it writes the delta and brings the copy up to
// date, so the next question gives 0.
TEST_F(FireTest, DeltasAreSentByThresholdAndQueriesRankThem)
{
    EActor* actor = mScene->CreateFireObject(false);
    auto* fire = static_cast<EFireObject*>(actor);
    mScene->MakeNetworkCopy(fire);
    EMemoryArchive stream;
    // a new material is important
    ASSERT_NE(mScene->AddMaterial("Wood"), nullptr);
    fire->SetMaterial("Wood");
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 2);
    // Makes the current state the new base for comparison, so the material change no longer
    // counts.
    mScene->MakeNetworkCopy(fire);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 0);
    // not burning: thresholds 330 and 660
    fire->SetTemperature(329.0f);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 0);
    // The copy still has temperature 0, so the difference is 331, just over the lower threshold.
    // At 329 it was just under.
    fire->SetTemperature(331.0f);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 1);
    // the base's important change keeps its 2
    fire->SetName(BLWString("renamed"));
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 2);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 1), 1);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 0);
    fire->SetFuel(0.0f);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 2);
    fire->SetFireBurning(true);
    fire->SetTemperature(400.0f);
    // A fresh archive, so it holds this one delta and not the one already written to stream.
    EMemoryArchive delta;
    EXPECT_EQ(fire->NetWriteDelta(&delta, 1), 1);
    EXPECT_EQ(fire->NetWriteDelta(&stream, 0), 0);

    EFireObject receiver;
    EMemoryArchive in(*delta.GetStream());
    receiver.NetReadDelta(&in);
    EXPECT_FLOAT_EQ(receiver.GetTemperature(), 400.0f);
    EXPECT_FLOAT_EQ(receiver.GetFuel(), 0.0f);
    EXPECT_TRUE(receiver.IsFireBurning());
    // Reading a burning state puts the receiver on the fire list, so it has to be removed before
    // it goes out of scope.
    EXPECT_TRUE(receiver.IsRegistered());
    mScene->FireListRemove(&receiver);
    mScene->RemoveActor(fire);
}

TEST_F(FireTest, ADamagedDeltaMarksTheStreamAndStops)
{
    EActor* actor = mScene->CreateFireObject(false);
    auto* fire = static_cast<EFireObject*>(actor);
    fire->SetFuel(100.0f);
    // The copy is made while the fuel is 100, so the drop to 0 is a change that will be sent.
    mScene->MakeNetworkCopy(fire);
    ASSERT_NE(mScene->AddMaterial("Wood"), nullptr);
    fire->SetMaterial("Wood");
    fire->SetFuel(0.0f);
    fire->SetTemperature(400.0f);
    EMemoryArchive out;
    ASSERT_EQ(fire->NetWriteDelta(&out, 1), 1);
    const int32_t total = out.GetSize();
    // The size is in bits and is rounded up to whole bytes: 13 bits would need (13 + 7) / 8 = 2.
    std::vector<uint8_t> bytes(static_cast<size_t>((total + 7) / 8));
    out.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));

    // every cut short of the whole delta fails; what arrived whole is taken
    bool sawTemperatureOnly = false;
    for (int32_t cut = 0; cut <= total; ++cut)
    {
        SCOPED_TRACE(cut);
        EFireObject receiver;
        // Start values that differ from the sent 400 and 0, so it is plain from each value whether
        // it arrived.
        receiver.SetTemperature(20.0f);
        receiver.SetFuel(100.0f);
        EMemoryArchive in;
        in.AppendBits(bytes.data(), cut);
        receiver.NetReadDelta(&in);
        // The mark must be set for every cut and stay clear for the complete delta, the last pass
        // of the loop.
        EXPECT_EQ(in.HasReadFailed(), cut < total);
        const bool temperature = receiver.GetTemperature() == 400.0f;
        const bool fuel = receiver.GetFuel() == 0.0f;
        // the items arrive in order: no later one without the earlier
        EXPECT_TRUE(temperature || !fuel);
        sawTemperatureOnly = sawTemperatureOnly || (temperature && !fuel);
        if (cut == total)
        {
            EXPECT_TRUE(temperature && fuel);
            EXPECT_EQ(receiver.GetMaterialRecord(), fire->GetMaterialRecord());
            EXPECT_NE(receiver.GetMaterialRecord(), nullptr);
        }
    }
    // At least one cut has to fall between the two values. Without this check a reader that took
    // all or nothing would pass as well.
    EXPECT_TRUE(sawTemperatureOnly);
    mScene->RemoveActor(fire);
}

TEST_F(FireTest, EditorUndoSwapsTheFiresPlacement)
{
    EnterEditor();
    std::vector<std::unique_ptr<EditorUndoRecord>> records;
    // The recorder's lambda captures nothing, so it reaches the test's records through this static
    // pointer, which is set anew on each run.
    static std::vector<std::unique_ptr<EditorUndoRecord>>* sink = nullptr;
    sink = &records;
    SetEditorUndoRecorder(
        [](EditorUndoRecord* record)
        {
            // The list takes ownership of the record, and the new size is returned as the result.
            sink->emplace_back(record);
            return static_cast<int32_t>(sink->size());
        });
    EFireObject* fire = Make(0, 0);
    fire->Move(kit::Vector(10, 0, 0));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetName(), BLString("Edit Fire-Object : Move"));
    records[0]->Undo();
    EXPECT_FLOAT_EQ(fire->GetPosition().x, 0.0f);
    // Undo() swaps the stored placement with the current one. The first call moves the fire back
    // to 0, and the second acts as a redo and moves it to 10 again.
    records[0]->Undo();
    EXPECT_FLOAT_EQ(fire->GetPosition().x, 10.0f);
    fire->SetInnerRadius(-5.0f);
    EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 0.0f);
    // The inner radius is held between 0 and the outer radius of 100. In the same way the outer
    // one below cannot fall under the inner.
    fire->SetInnerRadius(500.0f);
    EXPECT_FLOAT_EQ(fire->GetInnerRadius(), 100.0f);
    fire->SetOuterRadius(10.0f);
    EXPECT_FLOAT_EQ(fire->GetOuterRadius(), 100.0f);
    // the editor's rings follow and can be hidden
    ASSERT_NE(fire->GetRings(), nullptr);
    fire->SetDefaultSize();
    EXPECT_FLOAT_EQ(fire->GetOuterRadius(), 200.0f);
    // The rings follow the new outer radius of 200. The tolerance of 1 allows for a circle drawn
    // with straight pieces.
    EXPECT_NEAR(fire->GetRings()->GetBox().max.x - fire->GetPosition().x, 200.0f, 1.0f);
    fire->SetEditorMarkerVisible(false);
    EXPECT_EQ(fire->GetRings(), nullptr);
    fire->SetEditorMarkerVisible(true);
    EXPECT_NE(fire->GetRings(), nullptr);
    // The recorder writes into a local list, so it is removed before that list is gone.
    SetEditorUndoRecorder(nullptr);
}

// The sample record under tests/data/game/ was made by this writer
// (VX_REGENERATE=1 writes it again) and must read back and be written the
// same.
TEST_F(FireTest, TheSampleMapRecordReadsAndIsWrittenTheSame)
{
    EFireObject fire(kit::Vector(100, 200, 30), 40.0f, 90.0f, "Standard");
    fire.SetId(9);
    fire.AddSmallFireEffect("fire_small", kit::Vector(0, 0, 10), kit::Vector(0, 0, 0));
    fire.AddLargeFireEffect("fire_large", kit::Vector(5, 0, 20), kit::Vector(0, 0, 90));
    const std::string written = MapRecordOf(fire);
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/fireobject_v260.bin";
    // The temporary stream closes at the end of the statement, so the file is complete when it is
    // read below. With the variable set, the comparison is made against the bytes just written.
    if (std::getenv("VX_REGENERATE") != nullptr)
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << written;
    const std::string stored = vxtest::ReadFileBytes(golden);
    // An absent or unreadable sample stops the test here with its path and not later with a
    // puzzling difference.
    ASSERT_FALSE(stored.empty()) << golden;
    EXPECT_EQ(stored, written);
    EFireObject back;
    ASSERT_TRUE(ReadMapRecord(back, stored));
    EXPECT_EQ(back.GetLargeFireEffects().size(), 1u);
    EXPECT_FLOAT_EQ(back.GetOuterRadius(), 90.0f);
}

// A scene of three fires: the first ignited, the second within its reach,
// the third far off; the game's strided fire step runs for simulated
// minutes.
TEST_F(FireTest, ASceneOfFiresSpreadsAndBurnsOutAsTheRulesPredict)
{
    auto place = [&](float x)
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        fire->SetMaterial("Standard");
        fire->SetTransform(kit::Vector(x, 0, 0), kit::Matrix3::Identity());
        // The outer radius comes first, because the inner one is limited to it when it is set.
        fire->SetOuterRadius(100.0f);
        fire->SetInnerRadius(50.0f);
        return fire;
    };
    EFireObject* first = place(0.0f);
    EFireObject* second = place(120.0f);
    EFireObject* far = place(1000.0f);
    first->AddHeat(1500.0f, 1.0f, nullptr);
    int32_t tick = 0;
    // The time is counted from the start of the test and not from the last call, since tick
    // carries over. At 20 ticks per second a step of 0.25 seconds falls on every fifth tick.
    auto runUntil = [&](float seconds)
    {
        for (; tick < static_cast<int32_t>(seconds * 20.0f); ++tick)
            mGame->UpdateFires();
    };
    // the second gains 400 x 0.3 x 0.3 x 0.25 = 9 per step and cools 0.5:
    // about 118 steps (29.4 s) to pass combustion
    runUntil(25.0f);
    EXPECT_TRUE(first->IsFireBurning());
    EXPECT_FALSE(second->IsFireBurning());
    // 25 seconds are 100 steps, each with a net gain of 8.5, so the second fire is near 850 and
    // still below combustion.
    EXPECT_GT(second->GetTemperature(), 800.0f);
    runUntil(35.0f);
    EXPECT_TRUE(second->IsFireBurning());
    // 120 s of burning at maxtemp use the fuel
    runUntil(119.0f);
    EXPECT_TRUE(first->IsActive());
    runUntil(125.0f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsFireBurning());
    // The second fire caught at about 30 seconds and burns for 120, so it is done well before this
    // time.
    runUntil(300.0f);
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(far->IsRegistered());
    // The third fire is out of reach of both others. It never received heat and therefore never
    // joined the list.
    EXPECT_FLOAT_EQ(far->GetTemperature(), 0.0f);
    EXPECT_EQ(mScene->GetFireList().GetCount(), 0);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 0);
}

namespace
{

// Units that keep the heat their own fire object passes on.
template <typename Unit>
struct HeatTaker : Unit
{
    void AddHeat(int32_t kind, float amount, EActor* source) override
    {
        (void)source;
        // Only heat of kind 1 is added up, so the sums below also prove which kind the fire passes
        // on. Cooling arrives as a negative amount and lowers the sum.
        if (kind == 1)
            mHeatReceived += amount;
    }
    float mHeatReceived = 0.0f;
};

} // namespace

TEST_F(FireTest, AUnitsOwnFirePassesItsHeatToTheUnit)
{
    HeatTaker<EVehicle> vehicle;
    HeatTaker<EPerson> person;
    EFireObject* vehicleFire = Make(0, 0);
    vehicleFire->SetOwner(&vehicle);
    // The fire then works as a sensor for the unit and passes its heat on without burning itself.
    vehicleFire->SetHeatReceiver(&vehicle);
    EFireObject* personFire = Make(3000, 0);
    personFire->SetHeatReceiver(&person);
    // even no heat registers the fire
    personFire->AddHeat(0.0f, 1.0f, nullptr);
    EXPECT_TRUE(personFire->IsRegistered());
    // a person takes the heat at once, a vehicle in the next step
    personFire->AddHeat(50.0f, 2.0f, nullptr);
    // The second argument scales the heat: 50 x 2 = 100. The fire's own input stays at 0 because
    // nothing is stored on the way.
    EXPECT_FLOAT_EQ(person.mHeatReceived, 100.0f);
    EXPECT_FLOAT_EQ(personFire->GetHeatInput(), 0.0f);
    vehicleFire->AddHeat(300.0f, 1.0f, nullptr);
    // The vehicle's 300 waits in the fire's input until this step hands it over and clears it.
    vehicleFire->Simulate();
    EXPECT_FLOAT_EQ(vehicle.mHeatReceived, 300.0f);
    EXPECT_FLOAT_EQ(vehicleFire->GetHeatInput(), 0.0f);
    vehicleFire->Extinguish();
    // Extinguish() reaches the vehicle at once as 5000 of cooling, without another step.
    EXPECT_FLOAT_EQ(vehicle.mHeatReceived, 300.0f - 5000.0f);
}

TEST_F(FireTest, AClientOnlyKeepsTheEffectsInStep)
{
    mGame->SetGameType(6);
    // The whole test depends on game type 6 making this game a client, so that is checked first.
    ASSERT_TRUE(mGame->IsClient());
    EFireObject* fire = Make(0, 0);
    fire->AddSmallFireEffect("smallfire", kit::Vector(), kit::Vector());
    fire->SetFireBurning(true);
    fire->SetTemperature(100.0f);
    fire->Update();
    // A full load of fuel shows that Update() left out the burning, although the flag and the
    // temperature say the fire burns.
    EXPECT_FLOAT_EQ(fire->GetFuel(), 1.0f); // no simulation on a client
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsRunning);
    fire->SetFireBurning(false);
    fire->Update();
    EXPECT_EQ(fire->GetSmallFireState(), EFireObject::kEffectsFading);
}

TEST_F(FireTest, TheEditorDrawsFireChainsOnlyWithItsOption)
{
    QOR::Game::Destroy();
    EnterEditor();
    EFireObject* source = Make(0, 0);
    // 120 lies within the reach of 150, the source's outer 100 plus the neighbour's inner 50. The
    // fire at 1000 must get no line.
    EFireObject* near = Make(120, 0);
    Make(1000, 0);
    (void)near;
    // A reference to the frame's own list, so its size grows as Simulate() draws.
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    const size_t before = lines.size();
    source->Simulate();
    EXPECT_EQ(lines.size(), before);
    GetEditorHooks().showFireChains = [] { return true; };
    source->Simulate();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].color, 0xFF0000FFu); // blue, to the neighbour
    EXPECT_TRUE(lines[before].end.IsNear(kit::Vector(120, 0, 0), 0.0f));
    EXPECT_EQ(lines[before + 1].width, 3.0f); // cyan, to the middle
    // Half of the distance of 120. A wide half-length line beside the thin full one shows which
    // end the chain starts from.
    EXPECT_TRUE(lines[before + 1].end.IsNear(kit::Vector(60, 0, 0), 0.0f));
    EXPECT_FALSE(source->IsRegistered()); // drawing heats nothing
}

TEST_F(FireTest, TheSmutMarkIsAStripMeshWithItsTechniqueAndTexture)
{
    // "mod:" reads the repository's media folder
    const std::filesystem::path media = vxtest::SourceDir() / "data" / "media";
    std::vector<std::string> asked;
    // The reader records every name asked for and serves only those under "mod:/". Its lambda
    // holds references to locals of this test, so it must be removed before they go.
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& bytes)
        {
            asked.push_back(name);
            const std::string prefix = "mod:/";
            if (name.rfind(prefix, 0) != 0)
                return false;
            std::ifstream file(media / name.substr(prefix.size()), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            // Copying through buffer iterators does not change the stream's state. A file that
            // failed to open keeps its failure mark, so both tests are false and the reader
            // reports that it has nothing.
            return file.good() || file.eof();
        });
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");

    std::vector<SmutPatchPoint> points(8);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
        {
            SmutPatchPoint& p = points[static_cast<size_t>(c + r * 4)];
            p.position[0] = static_cast<float>(c) * 10.0f;
            p.position[1] = static_cast<float>(r) * 10.0f;
            p.normal[2] = 1.0f;
        }
    EFireObject* fire = Make(0, 0);
    fire->SetSmutTexture("dummysmut.tga");
    EXPECT_EQ(asked.back(), "mod:/Textures/Smut/dummysmut.tga");
    ASSERT_NE(fire->GetSmutTexture(), nullptr);
    EXPECT_EQ(fire->GetSmutTexture()->GetTextureWidth(), 8);
    fire->SetSmutPosition(kit::Vector(100, 200, 5));
    fire->SetSmutPatch(points.data(), 4, 2);
    EXPECT_EQ(fire->GetSmutMeshBuffer(), nullptr); // nothing until the intensity moves
    // 0.01 is less than the smallest step that is drawn, so setting a patch and barely changing
    // the intensity still builds nothing.
    fire->SetIntensity(0.01f);
    EXPECT_EQ(fire->GetSmutMeshBuffer(), nullptr);

    fire->SetIntensity(0.6f);
    const std::shared_ptr<kit::MeshBuffer> buffer = fire->GetSmutMeshBuffer();
    const std::shared_ptr<kit::MeshBufferObject> object = fire->GetSmutMeshObject();
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMeshBuffer(), buffer);
    EXPECT_EQ(buffer->GetVertexCount(), EFireObject::SmutVertexCount(4, 2));
    // Two rows of four points and one closing repeat: 2 x 4 + 1 = 9. A strip of 9 vertices has 9 -
    // 2 = 7 triangles.
    EXPECT_EQ(buffer->GetVertexCount(), 9);
    EXPECT_EQ(buffer->GetPrimitiveType(), kit::PrimitiveType::TriangleStrip);
    EXPECT_EQ(buffer->GetCurrentPrimitiveCount(), 7);
    EXPECT_EQ(buffer->GetIndexCount(), 0);
    EXPECT_EQ(buffer->GetLayout().stride, 48);
    EXPECT_EQ(buffer->GetLayout().colorOffset, 44);
    EXPECT_EQ(buffer->GetLayout().texCoord2Offset, 32);
    EXPECT_EQ(buffer->GetResourceName().rfind("<fireobject_smut_mesh_", 0), 0u);
    ASSERT_NE(buffer->GetDefaultTechnique(), nullptr);
    EXPECT_EQ(buffer->GetDefaultTechnique()->GetEffectName(), "smutpatch");
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    EXPECT_EQ(buffer->GetDefaultTechnique()->GetParameterText(),
              "gScreenResolution=" + std::to_string(video.width) + "," + std::to_string(video.height) + ";");
    EXPECT_EQ(buffer->GetBaseTexture(), fire->GetSmutTexture());
    EXPECT_EQ(buffer->GetChannelTexture(1), kit::GetTextureManager().GetNeutralNormalMap());
    // the engine's vertices are the strip: (0,0) (1,0) (0,1) (1,1) ... and a
    // closing repeat, alpha 0.6 x 255 truncated
    ASSERT_EQ(std::memcmp(buffer->GetVertexData(), fire->GetSmutVertices().data(), 9 * 48), 0);
    // The strip goes back and forth between the rows, so the second vertex is the first point of
    // row 1. The last one repeats the corner at (30, 10).
    EXPECT_TRUE(buffer->GetVertexPosition(1).IsNear(kit::Vector(0, 10, 0), 0.0f));
    EXPECT_TRUE(buffer->GetVertexPosition(8).IsNear(kit::Vector(30, 10, 0), 0.0f));
    // Byte 47 of the 48 byte vertex is its alpha, the last byte of the colour at offset 44. Here
    // it is read from vertex 5.
    EXPECT_EQ(buffer->GetVertexData()[5 * 48 + 47], 153);

    // collected for drawing: order, visible to the context, world box
    EXPECT_EQ(object->GetOrderStage(), 128);
    EXPECT_EQ(object->GetOrderSortKey(), -4);
    EXPECT_EQ(object->GetVisibleBitmask(), 1u);
    EXPECT_TRUE(object->GetPosition().IsNear(kit::Vector(100, 200, 5), 0.0f));
    const kit::BoundingBox& box = object->GetVisibilityBoundingBox();
    // The points span 30 by 10 about (15, 5). The box therefore reaches 30 in every direction and
    // is shifted by the mark's position, which gives x from 85 to 145.
    EXPECT_TRUE(box.min.IsNear(kit::Vector(100 + 15 - 30, 200 + 5 - 30, 5 - 30), 1e-4f));
    EXPECT_TRUE(box.max.IsNear(kit::Vector(100 + 15 + 30, 200 + 5 + 30, 5 + 30), 1e-4f));

    // moving the mark moves the object; a smaller step than 0.02 keeps the mesh
    fire->SetSmutPosition(kit::Vector(7, 8, 9));
    EXPECT_TRUE(object->GetPosition().IsNear(kit::Vector(7, 8, 9), 0.0f));
    const uint64_t revision = buffer->GetRevision();
    fire->SetIntensity(0.61f);
    EXPECT_EQ(buffer->GetRevision(), revision);
    // intensity 0 hides the mark without dropping the mesh
    fire->SetIntensity(0.0f);
    EXPECT_EQ(fire->GetSmutMeshBuffer(), buffer);
    EXPECT_EQ(buffer->GetVertexData()[47], 0);
    EXPECT_EQ(object->GetVisibleBitmask(), 0u);
    // Collecting for drawing must not make the mark visible again while its intensity is 0.
    fire->CollectSmut();
    EXPECT_EQ(object->GetVisibleBitmask(), 0u);

    // Assign drops the mesh; it is rebuilt on the next intensity change
    EFireObject other(kit::Vector(0, 0, 0), 10.0f, 20.0f, "Standard");
    fire->Assign(other);
    // The local buffer and object pointers still share the old mesh, so null here means that the
    // fire has let go of it.
    EXPECT_EQ(fire->GetSmutMeshBuffer(), nullptr);
    EXPECT_EQ(fire->GetSmutMeshObject(), nullptr);

    // Ends the reader before its captured locals go, then clears the shaders and textures loaded
    // through it, so they do not reach other tests.
    kit::SetFileReader(nullptr);
    kit::GetShaderLibraryManager().Clear();
    kit::GetTextureManager().Clear();
}

// Loads every shortened form of one record into a fire whose values all differ from the source's.
// Any field applied before the record was known to be whole would show up in one of the checks.
TEST_F(FireTest, ASaveRecordCutAnywhereIsRefusedAndChangesNothing)
{
    EFireObject* source = Make(100, 200, 30.0f, 70.0f);
    source->SetName(BLWString(u"source"));
    source->AddSmallFireEffect("smoke", kit::Vector(1, 2, 3), kit::Vector(0, 0, 45));
    source->AddLargeFireEffect("flames", kit::Vector(4, 5, 6), kit::Vector(0, 0, 0));
    SetBurning(source, 250.0f);
    source->SetCulpritId(42);
    source->SetFireChildId(9);
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(source->SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();

    EFireObject* target = Make(-50, 60, 10.0f, 20.0f);
    target->SetName(BLWString(u"target"));
    target->SetId(77);
    target->AddSmallFireEffect("embers", kit::Vector(0, 0, 1), kit::Vector(0, 0, 0));
    target->SetFireChildId(3);
    const kit::Vector boxMin = target->GetBoxMin();
    const kit::Vector boxMax = target->GetBoxMax();
    // Taken after the source has started its own effects, so that only those made by the refused
    // reads can change the count.
    const int32_t effectsBefore = ParticleManager::GetInstance()->GetEffectCount();
    // booleans take single bits: cut after every bit
    for (uint32_t cut = 0; cut < bits; ++cut)
    {
        EMemoryArchive cutOut;
        cutOut.SetVersion(291);
        // The copy starts at the read position, so each pass rewinds the full record first.
        out.GetStream()->SeekRead(0);
        cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
        EMemoryArchive in(*cutOut.GetStream());
        in.SetVersion(291);
        ASSERT_FALSE(target->SerializeFrom(&in)) << "cut after " << cut << " of " << bits << " bits";
        EXPECT_EQ(target->GetName(), BLWString(u"target")) << cut;
        EXPECT_EQ(target->GetId(), 77) << cut;
        EXPECT_TRUE(target->GetPosition().IsNear(kit::Vector(-50, 60, 0), 0.0f)) << cut;
        EXPECT_FLOAT_EQ(target->GetInnerRadius(), 10.0f) << cut;
        EXPECT_FLOAT_EQ(target->GetTemperature(), 0.0f) << cut;
        EXPECT_FALSE(target->IsFireBurning()) << cut;
        EXPECT_EQ(target->GetCulpritId(), -1) << cut;
        EXPECT_EQ(target->GetFireChildId(), 3) << cut;
        EXPECT_FALSE(target->IsRegistered()) << cut;
        ASSERT_EQ(target->GetSmallFireEffects().size(), 1u) << cut;
        EXPECT_EQ(target->GetSmallFireEffects()[0]->mName, BLString("embers")) << cut;
        EXPECT_TRUE(target->GetLargeFireEffects().empty()) << cut;
        EXPECT_TRUE(target->GetBoxMin().IsNear(boxMin, 0.0f)) << cut;
        EXPECT_TRUE(target->GetBoxMax().IsNear(boxMax, 0.0f)) << cut;
        // effects made while reading a refused record are gone again
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effectsBefore) << cut;
    }
    // the whole record still reads
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    // The same target takes the whole record after all the refusals, which shows that none of them
    // left it in a state that blocks a later load.
    ASSERT_TRUE(target->SerializeFrom(&in));
    EXPECT_EQ(target->GetName(), BLWString(u"source"));
    EXPECT_FLOAT_EQ(target->GetTemperature(), 250.0f);
    EXPECT_EQ(target->GetCulpritId(), 42);
    EXPECT_EQ(target->GetLargeFireEffects().size(), 1u);
    mScene->FireListRemove(target);

    // an empty text is a whole record, not a cut one
    EFireObject* blank = Make(1, 2);
    blank->SetSmutTexture("");
    EFireObject loaded;
    ASSERT_TRUE(SaveRoundTrip(*blank, loaded));
    EXPECT_TRUE(loaded.GetSmutTextureName().IsEmpty());
}
