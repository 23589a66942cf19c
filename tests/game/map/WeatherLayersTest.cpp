// The precipitation layers: activation, the particle box, the first fill,
// drawn counts, pooled splashes and the triangles.

#include "WeatherLayersTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/world/EActorTypes.h"

#include <cmath>
#include <memory>

// Checks the weather layers by stepping them with fixed times and reading back their particles,
// splash effects and vertex buffers. Particle positions are relative to a box that moves with the
// camera, so camera movement, wind and falling all show up as changes to them. SetIntensity sets
// how much is drawn, but it is Update that activates a layer, moves particles, starts splashes and
// writes triangles. Tests of landings lower the camera first, so that particles reach the ground
// within one short step. WeatherWrap, checked first on its own, supplies the expected sideways
// positions later on.
TEST(WeatherWrapTest, FoldsIntoTheBox)
{
    struct Case
    {
        float in;
        float out;
    };
    // The box is 3000 wide and half open: -1500 stays, while 1500 folds to -1500. Distant values
    // fold by as many widths as needed, so -7000 + 2 x 3000 gives -1000.
    for (const Case& c :
         {Case{0.0f, 0.0f}, Case{1499.0f, 1499.0f}, Case{-1500.0f, -1500.0f}, Case{1500.0f, -1500.0f},
          Case{1600.0f, -1400.0f}, Case{-1600.0f, 1400.0f}, Case{4000.0f, 1000.0f}, Case{-7000.0f, -1000.0f}})
        EXPECT_NEAR(WeatherWrap(c.in), c.out, 0.01f) << c.in;
}

TEST_F(WeatherLayersTest, RainAtTheThresholdWaitsForUpdateThenDrawsTenDropsWithARingOfOne)
{
    WeatherRain rain;
    EXPECT_EQ(rain.GetMeshObject()->GetVisibleBitmask(), 0u);
    EXPECT_EQ(rain.GetMeshObject()->GetOrderStage(), 0x10000000);
    // Room for 1000 drops of three vertices each, allocated at construction whatever the
    // intensity.
    EXPECT_EQ(rain.GetMeshObject()->GetMeshBuffer()->GetVertexCount(), 3000);

    rain.SetIntensity(0.01f);
    // Setting the intensity creates no effects; the pool appears with the first Update.
    EXPECT_FALSE(rain.IsActive());
    EXPECT_TRUE(rain.GetSplashes().empty());
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 0);

    // every drop lands on the first step; only the first ten may splash,
    // and the ring of one effect holds one running splash
    PlaceCameraLow();
    rain.Update(0.05f);
    ASSERT_TRUE(rain.IsActive());
    EXPECT_EQ(rain.GetMeshObject()->GetVisibleBitmask(), kWeatherVisibleMask);
    ASSERT_EQ(rain.GetSplashes().size(), 100u);
    for (const ParticleEffect* effect : rain.GetSplashes())
    {
        EXPECT_EQ(effect->GetName(), "rainslpash_2emit");
        EXPECT_FALSE(effect->GetVisibilityCulling());
    }
    EXPECT_EQ(StartedSplashes(rain), 1);
    EXPECT_FALSE(rain.GetSplashes()[0]->IsStopped());
    // The next index has already wrapped, because a ring of one leads back to slot 0.
    EXPECT_EQ(rain.GetNextSplash(), 0);
    const kit::Vector& splash = rain.GetSplashes()[0]->GetPosition();
    EXPECT_GE(splash.x, 2000.0f - 1500.0f);
    EXPECT_LE(splash.x, 2000.0f + 1500.0f);
    EXPECT_LT(splash.z, -8000.0f);

    const std::vector<WeatherVertex> vertices = Vertices(rain.GetMeshObject());
    EXPECT_EQ(Drawn(rain.GetMeshObject()), 10);
    EXPECT_EQ(LeadingTrianglesWithAlpha(vertices, 96), 10);
    // Ten drops use vertices 0 to 29, so vertex 30 opens the first triangle that must stay
    // transparent.
    EXPECT_EQ(vertices[30].a, 0);
    // recycled drops start again at the top of the box
    for (const WeatherDrop& drop : rain.GetParticles())
    {
        // Heights here are relative to the box centre, so 0 to 500 lies in its upper half.
        EXPECT_GE(drop.position.z, 0.0f);
        EXPECT_LE(drop.position.z, 500.0f);
    }

    // the box stands 2000 ahead of the camera, the mesh at its centre
    EXPECT_TRUE(rain.GetBoxMin().IsNear(kit::Vector(500.0f, -1500.0f, -11000.0f), 0.01f));
    EXPECT_TRUE(rain.GetBoxMax().IsNear(kit::Vector(3500.0f, 1500.0f, -8000.0f), 0.01f));
    EXPECT_TRUE(rain.GetMeshObject()->GetPosition().IsNear(kit::Vector(2000.0f, 0.0f, -9500.0f), 0.01f));

    // the splash runs until it finishes: the next landings wait for it
    rain.Update(0.05f);
    EXPECT_EQ(StartedSplashes(rain), 1);
    rain.GetSplashes()[0]->Stop();
    rain.Update(0.05f);
    // The total counts starts, not effects: the same slot 0 has now been started twice.
    EXPECT_EQ(StartedSplashes(rain), 2);

    // Switching off, unlike switching on, takes effect at once: the effects are released and the
    // mesh hidden without another Update.
    rain.SetIntensity(0.0f);
    EXPECT_FALSE(rain.IsActive());
    EXPECT_TRUE(rain.GetSplashes().empty());
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), 0);
    EXPECT_EQ(rain.GetMeshObject()->GetVisibleBitmask(), 0u);
}

TEST_F(WeatherLayersTest, SplashRingLengthFollowsTheIntensity)
{
    WeatherRain rain;
    // 0.056 x 1000 gives 56 drops, and 0.056 x 100 gives 5.6, cut to a ring of 5.
    rain.SetIntensity(0.056f);
    PlaceCameraLow();
    rain.Update(0.05f);
    // 56 drawn drops all land on stopped effects of a ring of five
    EXPECT_EQ(StartedSplashes(rain), 5);
    // Landings after the fifth find the ring's effects still running and are dropped; they do not
    // spill over into the rest of the pool.
    for (int32_t i = 0; i < 100; ++i)
        EXPECT_EQ(rain.GetSplashes()[static_cast<size_t>(i)]->GetStartCount(), i < 5 ? 1 : 0) << i;
    EXPECT_EQ(rain.GetNextSplash(), 0);

    // hail rings twice as long over its 200 effects
    WeatherHail hail;
    hail.SetIntensity(0.05f);
    hail.Update(0.05f);
    ASSERT_EQ(hail.GetSplashes().size(), 200u);
    EXPECT_EQ(hail.GetSplashes()[0]->GetName(), "hailsplash_2emit");
    // 0.05 x 200 effects = 10, where rain of the same intensity would get 5.
    EXPECT_EQ(StartedSplashes(hail), 10);
}

TEST_F(WeatherLayersTest, DropOverAnOpenHouseIsRecycledWithoutASplash)
{
    // an open house covering the whole box
    auto house = std::make_unique<EGenericObject>(kActorOpenHouse);
    house->ExtendBoundingBox(-2000.0f, -3000.0f, -20000.0f);
    house->ExtendBoundingBox(6000.0f, 3000.0f, 0.0f);
    // The grid gets a raw pointer while the test keeps ownership, so the house must leave the grid
    // before the unique_ptr destroys it.
    mScene->GetGrid().InsertActor(house.get());

    WeatherRain rain;
    rain.SetIntensity(1.0f);
    PlaceCameraLow();
    rain.Update(0.05f);
    EXPECT_EQ(StartedSplashes(rain), 0);
    for (const WeatherDrop& drop : rain.GetParticles())
        EXPECT_GE(drop.position.z, 0.0f);

    // without the house the same landings splash
    mScene->GetGrid().RemoveActor(house.get(), true);
    rain.Update(0.05f);
    // At full intensity the ring is the whole pool of 100, so only 100 of the 1000 landings start
    // a splash.
    EXPECT_EQ(StartedSplashes(rain), 100);
}

TEST_F(WeatherLayersTest, FirstFillOncePerKindThenDropsFallAndWrap)
{
    WeatherRain rain;
    rain.SetIntensity(0.5f);
    rain.Update(0.1f);
    EXPECT_EQ(Drawn(rain.GetMeshObject()), 500);
    EXPECT_EQ(LeadingTrianglesWithAlpha(Vertices(rain.GetMeshObject()), 96), 500);
    for (const WeatherDrop& drop : rain.GetParticles())
    {
        EXPECT_GE(drop.position.x, -1500.0f);
        EXPECT_LE(drop.position.x, 1500.0f);
        // filled within -2500 .. 0, then one step of 2000 per second down
        EXPECT_GE(drop.position.z, -2500.0f - 200.0f - 0.01f);
        EXPECT_LE(drop.position.z, -200.0f + 0.01f);
        EXPECT_GE(drop.offset.x, 5.0f);
        EXPECT_LE(drop.offset.x, 12.0f);
    }

    // a second rain of the same run is not filled: its drops start at the
    // centre; the camera moved by 100 since the last step
    WeatherRain second;
    second.SetIntensity(0.5f);
    PlaceCamera(0.0f, 0.0f, 20100.0f);
    second.Update(0.1f);
    // This layer has taken no step before, so the camera's full height counts as movement: 0 -
    // 20100 - 200 = -20300.
    EXPECT_TRUE(second.GetParticles()[0].position.IsNear(kit::Vector(0.0f, 0.0f, -20100.0f - 200.0f), 0.01f));

    // the camera's own movement carries the drops; leaving the box sideways
    // wraps them
    const WeatherDrop before = rain.GetParticles()[0];
    PlaceCamera(2000.0f, 0.0f, 20000.0f);
    // A step of zero seconds leaves out falling and wind, so only the camera's movement shows. For
    // example, x = -600 becomes -2600 and folds to 400. The height stays put because this layer
    // last stepped at camera height 20000 and took no step at 20100.
    rain.Update(0.0f);
    const WeatherDrop after = rain.GetParticles()[0];
    EXPECT_NEAR(after.position.x, WeatherWrap(before.position.x - 2000.0f), 0.01f);
    EXPECT_NEAR(after.position.z, before.position.z, 0.01f);
}

TEST_F(WeatherLayersTest, WindDriftsTheDropsAndLeansTheStreak)
{
    mScene->GetWind().SetStrength(0.5f);
    mScene->GetWind().SetDirection(90.0f);
    WeatherRain rain;
    rain.SetIntensity(1.0f);
    // The zero step does the first fill, so that both snapshots describe the same placed drop.
    rain.Update(0.0f);
    const WeatherDrop before = rain.GetParticles()[3];
    rain.Update(0.1f);
    const WeatherDrop after = rain.GetParticles()[3];
    // 0.5 x 2000 x 0.1 sideways, 2000 x 0.1 down
    EXPECT_NEAR(after.position.x, before.position.x, 0.01f);
    EXPECT_NEAR(after.position.y, WeatherWrap(before.position.y + 100.0f), 0.01f);
    EXPECT_NEAR(after.position.z, before.position.z - 200.0f, 0.01f);

    // Drop 3 owns vertices 9 to 11. Vertex 9 stands 580 above the drop, while vertex 11 stays at
    // its height and is pushed 0.5 x 580 = 290 along the wind, which gives the lean.
    const std::vector<WeatherVertex> v = Vertices(rain.GetMeshObject());
    const kit::Vector& p = after.position;
    const kit::Vector& o = after.offset;
    EXPECT_NEAR(v[9].x, p.x + o.x, 0.01f);
    EXPECT_NEAR(v[9].z, p.z + 580.0f, 0.01f);
    EXPECT_NEAR(v[10].x, p.x - o.x + 4.0f, 0.01f);
    EXPECT_NEAR(v[10].y, p.y - o.y, 0.01f);
    EXPECT_NEAR(v[11].y, p.y + 0.5f * 580.0f, 0.01f);
    EXPECT_NEAR(v[11].z, p.z, 0.01f);
    EXPECT_EQ(v[11].u, 0.5f);
    EXPECT_EQ(v[11].v, 1.0f);
}

TEST_F(WeatherLayersTest, ColoursComeFromTheAmbientLight)
{
    // red 0x40, green 0x80, blue 0xFF: halfway to white, hail tinted
    kit::GetRenderer().SetGlobalAmbientColor(0xFFFF8040u);
    WeatherRain rain;
    rain.SetIntensity(1.0f);
    rain.Update(0.01f);
    const WeatherVertex r = Vertices(rain.GetMeshObject())[0];
    EXPECT_EQ(r.r, 159);
    EXPECT_EQ(r.g, 191);
    EXPECT_EQ(r.b, 255);
    EXPECT_EQ(r.a, 96);

    WeatherHail hail;
    hail.SetIntensity(1.0f);
    hail.Update(0.01f);
    const std::vector<WeatherVertex> h = Vertices(hail.GetMeshObject());
    // The tint leaves blue alone and keeps about 0.7 of red and 0.8 of green: 111 against 159, and
    // 153 against 191.
    EXPECT_EQ(h[0].r, 111);
    EXPECT_EQ(h[0].g, 153);
    EXPECT_EQ(h[0].b, 255);
    EXPECT_EQ(h[0].a, 128);
    // each stone faces the camera: its side and up axes, 16 long
    const kit::Vector p = hail.GetParticles()[0].position;
    EXPECT_NEAR(h[0].y - p.y, 16.0f, 0.01f);
    EXPECT_NEAR(h[1].z - p.z, 16.0f, 0.01f);
    // The camera looks along x, so a stone facing it has no depth on that axis.
    EXPECT_NEAR(h[2].x, p.x, 0.01f);
    EXPECT_EQ(Drawn(hail.GetMeshObject()), 400);
}

TEST_F(WeatherLayersTest, MeteorsPlaceNoSplashesAndRecycleWithANewFlight)
{
    WeatherMeteor meteor;
    meteor.SetIntensity(0.5f);
    PlaceCameraLow();
    meteor.Update(0.05f);
    ASSERT_TRUE(meteor.IsActive());
    // The pool is built although meteors start none of its effects.
    EXPECT_EQ(meteor.GetSplashes().size(), 200u);
    EXPECT_EQ(StartedSplashes(meteor), 0);
    for (const WeatherMeteorRecord& m : meteor.GetParticles())
    {
        // All of them landed in the first step and were put back in the upper half, so the sizes
        // and speeds below belong to the new flights.
        EXPECT_GE(m.position.z, 0.0f);
        EXPECT_GE(m.size, 1.0f);
        EXPECT_LE(m.size, 3.0f);
        // Speed grows with size: a meteor of size 2 falls at 3600 a second.
        EXPECT_NEAR(m.velocity.z, -1800.0f * m.size, 0.01f);
    }
    EXPECT_EQ(Drawn(meteor.GetMeshObject()), 10);
    const std::vector<WeatherVertex> v = Vertices(meteor.GetMeshObject());
    EXPECT_EQ(LeadingTrianglesWithAlpha(v, 255), 10);
    // the trail points back along the flight, eight head widths long
    const WeatherMeteorRecord& m = meteor.GetParticles()[0];
    const kit::Vector trail = kit::Vector(v[1].x, v[1].y, v[1].z) - m.position;
    // Vertex 1 is the trail's tip. At size 2 the trail is 8 x 36 x 2 = 576 long.
    EXPECT_NEAR(trail.Length(), 8.0f * 36.0f * m.size, 0.05f);
    EXPECT_LT(trail.Normalized().Dot(m.velocity.Normalized()), -0.999f);
}

TEST_F(WeatherLayersTest, SnowDrawsUpToAndIncludingTheCountButNeverPastItsFlakes)
{
    WeatherSnow snow;
    EXPECT_EQ(snow.GetMove(), 0.2f);
    snow.SetMove(1.5f);
    EXPECT_EQ(snow.GetMove(), 1.0f);

    struct Case
    {
        float intensity;
        int32_t drawn;
    };
    // Snow draws one more than intensity x 1000, so 0.5 gives 501, but full intensity stops at the
    // 1000 flakes that exist. The last case lowers the intensity again, so triangles left from the
    // full mesh must turn transparent.
    for (const Case& c : {Case{0.5f, 501}, Case{1.0f, 1000}, Case{0.1f, 101}})
    {
        snow.SetIntensity(c.intensity);
        snow.Update(0.02f);
        EXPECT_EQ(snow.GetMeshObject()->GetVisibleBitmask(), kWeatherVisibleMask);
        const std::vector<WeatherVertex> v = Vertices(snow.GetMeshObject());
        EXPECT_EQ(Drawn(snow.GetMeshObject()), c.drawn) << c.intensity;
        EXPECT_EQ(LeadingTrianglesWithAlpha(v, 255), c.drawn) << c.intensity;
    }

    // faint snow hides the mesh; stronger snow brings it back for the
    // weather pass alone
    snow.SetIntensity(0.015f);
    // IsVisible follows the intensity and stays true here, although the next Update clears the
    // mesh's mask.
    EXPECT_TRUE(snow.IsVisible());
    snow.Update(0.02f);
    EXPECT_EQ(snow.GetMeshObject()->GetVisibleBitmask(), 0u);
    snow.SetIntensity(0.3f);
    snow.Update(0.02f);
    EXPECT_EQ(snow.GetMeshObject()->GetVisibleBitmask(), kWeatherVisibleMask);
    snow.SetIntensity(0.0f);
    EXPECT_FALSE(snow.IsVisible());
    EXPECT_EQ(snow.GetMeshObject()->GetVisibleBitmask(), 0u);
}

TEST_F(WeatherLayersTest, SnowFillFallsWandersAndFreezesWhileInsertIsHeld)
{
    WeatherSnow snow;
    snow.SetIntensity(1.0f);
    snow.Update(0.0f);
    for (const WeatherFlake& flake : snow.GetParticles())
    {
        // The sideways wander lies within a circle of radius 500; the extra 1 allows for rounding
        // in the squares.
        EXPECT_LE(flake.wander.x * flake.wander.x + flake.wander.y * flake.wander.y, 500.0f * 500.0f + 1.0f);
        EXPECT_GE(flake.size, 1.5f);
        EXPECT_LE(flake.size, 3.0f);
        EXPECT_GE(flake.offset.x, -3.0f);
        EXPECT_LE(flake.offset.x, 4.0f);
    }
    // one flake that stays within the box
    size_t index = 0;
    // The height check below expects no recycling, so the flake needs enough room left to fall for
    // the whole step.
    while (snow.GetParticles()[index].position.z < -1500.0f)
        ++index;
    const WeatherFlake before = snow.GetParticles()[index];
    snow.Update(0.5f);
    const WeatherFlake after = snow.GetParticles()[index];
    // Falling at 300 a second gives 150 in half a second. Wander is scaled by the time and by the
    // default move of 0.2, so a wander of 400 shifts the flake by 400 x 0.5 x 0.2 = 40.
    EXPECT_NEAR(after.position.z, before.position.z - 150.0f + before.wander.z * 0.5f * 0.2f, 0.01f);
    EXPECT_NEAR(after.position.x, WeatherWrap(before.position.x + before.wander.x * 0.5f * 0.2f), 0.01f);
    const std::vector<WeatherVertex> v = Vertices(snow.GetMeshObject());
    const float s = after.size;
    EXPECT_NEAR(v[3 * index].x, after.position.x + after.offset.x * s, 0.01f);
    // Offsets and height both scale with the flake: at size 2 the top vertex is 30 above its
    // position.
    EXPECT_NEAR(v[3 * index].z, after.position.z + 15.0f * s, 0.01f);
    EXPECT_NEAR(v[3 * index + 1].y, after.position.y - after.offset.y * s, 0.01f);

    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode("Insert"), true);
    snow.Update(0.5f);
    // A tolerance of 0 demands that the held key stops falling and wander completely.
    EXPECT_TRUE(snow.GetParticles()[index].position.IsNear(after.position, 0.0f));
}

TEST_F(WeatherLayersTest, PausedLayersStandStillButFollowTheCamera)
{
    QOR::Game* game = StartGame(0);
    WeatherRain rain;
    rain.SetIntensity(0.8f);
    WeatherSnow snow;
    snow.SetIntensity(0.8f);
    rain.Update(0.1f);
    snow.Update(0.1f);
    game->Pause(false, false);

    const WeatherDrop drop = rain.GetParticles()[7];
    const WeatherFlake flake = snow.GetParticles()[7];
    PlaceCamera(5000.0f, 0.0f, 20000.0f);
    rain.Update(0.1f);
    snow.Update(0.1f);
    // Without the pause, the camera's move of 5000 would have been taken off x and folded.
    // Unchanged relative positions mean that the frozen drops travel along with the box.
    EXPECT_TRUE(rain.GetParticles()[7].position.IsNear(drop.position, 0.0f));
    EXPECT_TRUE(snow.GetParticles()[7].position.IsNear(flake.position, 0.0f));
    // The box centre is 2000 ahead of the camera and 500 above it: 5000 + 2000 = 7000 and 20000 +
    // 500 = 20500. The minimum corner lies 1500 below that on each axis.
    EXPECT_TRUE(rain.GetMeshObject()->GetPosition().IsNear(kit::Vector(7000.0f, 0.0f, 20500.0f), 0.01f));
    EXPECT_TRUE(rain.GetBoxMin().IsNear(kit::Vector(5500.0f, -1500.0f, 19000.0f), 0.01f));
    game->Resume();
}
