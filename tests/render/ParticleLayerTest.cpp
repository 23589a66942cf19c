// Particle layers simulating and drawing their particles: emission limits,
// finishing, delays at game speed, bounces, pausing, culling, the quads'
// index forms and alignment, lights, attached effects and the particle
// limit of 16-bit indices.

#include "ParticleTestFiles.h"

#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// A point the main camera (at the origin, looking along +x) sees, and one
// behind it.
const kit::Vector kInView(500.0f, 0.0f, 0.0f);
const kit::Vector kBehind(-5000.0f, 0.0f, 0.0f);

// Counts the slots in use in the pool itself. GetLiveCount instead reports the list made at
// drawing, so the two can differ for a frame after a particle expires.
int32_t AliveCount(const ParticleLayer& layer)
{
    const std::vector<Particle>& pool = layer.GetParticles();
    return static_cast<int32_t>(
        std::count_if(pool.begin(), pool.end(), [](const Particle& p) { return p.alive; }));
}

// Positions and ages alike.
bool SamePool(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Compared exactly, with a tolerance of 0: an update that did nothing must leave identical
        // values, and free slots are compared too.
        if (a[i].alive != b[i].alive || a[i].age != b[i].age || !a[i].position.IsNear(b[i].position, 0.0f))
            return false;
    }
    return true;
}

// Sets a console variable for the test's length.
class SettingOverride
{
public:
    // An unknown name leaves mVar null and changes nothing, so tests assert Found() before they
    // rely on the setting.
    SettingOverride(const char* name, float value) : mVar(ConfigManager::GetInstance()->FindVar(name))
    {
        if (mVar != nullptr)
        {
            mOld = mVar->GetFloat();
            mVar->SetFloat(value);
        }
    }
    // Puts the old value back when the scope ends, also after a failed assertion. Nested overrides
    // of one variable unwind in reverse order and so end at the first value.
    ~SettingOverride()
    {
        if (mVar != nullptr)
            mVar->SetFloat(mOld);
    }
    bool Found() const { return mVar != nullptr; }

private:
    // Not owned; it is looked up once and must exist for as long as the override does.
    ConsoleVar* mVar;
    float mOld = 0.0f;
};

// Seeds the particle generator for each test and builds layers without an effect, so that a test
// can call Update directly and see its return value.
class ParticleLayerTest : public ParticleFiles
{
protected:
    void SetUp() override
    {
        ParticleFiles::SetUp();
        ParticleSRand(7);
    }
    void TearDown() override
    {
        // The hook is global. Left set, it would let the bounce test's ground act on layers of
        // later tests.
        GetWorldHooks().physicsRaycast = nullptr;
        ParticleFiles::TearDown();
    }

    // A layer of no effect at a position, initialised from the description.
    static std::unique_ptr<ParticleLayer> MakeLayer(const ParticleLayerDesc& description,
                                                    const kit::Vector& at = kInView)
    {
        // The null owner makes this a free-standing layer, so its position is set here directly,
        // before Init.
        auto layer = std::make_unique<ParticleLayer>(nullptr);
        layer->SetPosition(at);
        layer->Init(description);
        return layer;
    }

    // Particles that keep a fixed speed and size and live long.
    static ParticleLayerDesc Steady()
    {
        ParticleLayerDesc d;
        d.mLifetime = 100.0f;
        d.mLifetimeVariation = 0.0f;
        d.mDirectionVariation = kit::Vector(0.0f, 0.0f, 0.0f);
        // 100 units a second is 10 units per 0.1 s frame. With the direction's variation at zero,
        // all particles travel along mDirection.
        d.mNewSpeed = ParticleCurve(100.0f, 1.0f, 1.0f);
        // Size 10 puts a quad's edges 5 units from its centre, which the box test relies on.
        d.mNewSize = ParticleCurve(10.0f, 1.0f, 1.0f);
        return d;
    }
};

TEST_F(ParticleLayerTest, AOneShotLayerEmitsItsPoolOnceAndFinishesWhenAllExpired)
{
    ParticleLayerDesc d;
    d.mType = 0;
    d.mBirthRate = 100.0f;
    d.mMaxParticles = 50;
    d.mLifetime = 2.0f;
    d.mLifetimeVariation = 1.0f;
    auto layer = MakeLayer(d);
    // -1 marks a slot never yet seen alive. No age is below it, so a first emission cannot be
    // counted by both conditions below.
    std::vector<float> ages(50, -1.0f);
    float time = 0.0f;
    bool finished = false;
    int32_t emissions = 0;
    // The time limit ends the loop if the layer never reports that it finished.
    while (!finished && time < 10.0f)
    {
        finished = layer->Update(0.1f);
        time += 0.1f;
        // a slot whose age fell was emitted again
        for (size_t i = 0; i < ages.size(); ++i)
        {
            const Particle& p = layer->GetParticles()[i];
            if (p.alive && p.age < ages[i])
                ++emissions;
            if (p.alive && ages[i] < 0.0f)
                ++emissions;
            // A free slot keeps its last age, so a particle emitted there later shows as a drop,
            // say from 1.9 to 0.
            ages[i] = p.alive ? p.age : ages[i];
        }
        EXPECT_LE(AliveCount(*layer), 50);
    }
    // The pool size exactly: fewer would mean slots left unused, more that an expired slot was
    // filled again.
    EXPECT_EQ(emissions, 50);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->IsStopped());
    // no particle outlives lifetime plus variation (3 s); the last ones
    // take one frame to be seen expired and one more to report
    EXPECT_GT(time, 1.0f);
    EXPECT_LT(time, 4.0f);
}

TEST_F(ParticleLayerTest, AContinuousLayerNeverFinishesAndKeepsItsPoolFull)
{
    ParticleLayerDesc d;
    d.mBirthRate = 200.0f;
    d.mMaxParticles = 50;
    d.mLifetime = 1.0f;
    d.mLifetimeVariation = 0.5f;
    auto layer = MakeLayer(d);
    // Starts at the pool size, so that the minimum can only fall.
    int32_t fewest = 50;
    for (int32_t frame = 0; frame < 100; ++frame)
    {
        ASSERT_FALSE(layer->Update(0.1f)) << frame;
        // 200 a second is 20 a frame, and the pool of 50 is full after three frames; the first
        // five are left out as the time of filling.
        if (frame >= 5)
            fewest = std::min(fewest, AliveCount(*layer));
    }
    // a slot whose particle expired is free again one frame later
    EXPECT_GE(fewest, 40);
    EXPECT_FALSE(layer->IsStopped());
}

TEST_F(ParticleLayerTest, ParticlesDrawFromTheirOwnGeneratorAndLeaveTheGamesSequenceAlone)
{
    // a randomised layer: varied lifetimes, directions, sizes, angles and
    // start frames, pre-warmed and running for a while
    ParticleLayerDesc d;
    d.mBirthRate = 300.0f;
    d.mMaxParticles = 200;
    d.mLifetime = 1.0f;
    d.mLifetimeVariation = 0.8f;
    d.mFullInit = true;
    d.mRandomStartFrame = true;
    BLSRand(1234);
    // The game generator's first three numbers after the seed. Reading them moves it on, so it is
    // seeded again before the layer runs.
    const int expected[3] = {BLRand(), BLRand(), BLRand()};
    BLSRand(1234);
    ParticleSRand(7);
    auto layer = MakeLayer(d);
    for (int32_t frame = 0; frame < 20; ++frame)
        layer->Update(0.1f);
    // Had the layer taken a single number from the game's generator, these three would be shifted
    // against the expected ones.
    const int after[3] = {BLRand(), BLRand(), BLRand()};
    EXPECT_EQ(after[0], expected[0]);
    EXPECT_EQ(after[1], expected[1]);
    EXPECT_EQ(after[2], expected[2]);
    ASSERT_GT(AliveCount(*layer), 0);
    // the particles did draw: the same seed gives the same particles, another
    // seed other ones
    auto positions = [&](uint32_t seed)
    {
        // Seeded before the layer is made, because pre-warming draws random numbers as well.
        ParticleSRand(seed);
        auto again = MakeLayer(d);
        for (int32_t frame = 0; frame < 20; ++frame)
            again->Update(0.1f);
        std::vector<float> out;
        // A free slot adds 0 in place of its stale position, and keeps the vectors equally long so
        // that they compare slot by slot.
        for (const Particle& p : again->GetParticles())
            out.push_back(p.alive ? p.position.x + p.position.y + p.position.z : 0.0f);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleLayerTest, ADelayRunsOnGameTime)
{
    // At speed 2, each update of 0.25 s advances the delay by 0.5 s.
    ConsoleVar speed("k7_gamespeed", 2.0f);
    ParticleEffectTemplate effectTemplate("late");
    ParticleLayerDesc* d = effectTemplate.AddLayer();
    d->mDelay = 2.0f;
    d->mBirthRate = 100.0f;
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->SetPosition(kInView);
    const ParticleLayer* layer = effect->GetLayer(0);
    // three quarter seconds of real time are 1.5 s of game time
    for (int32_t i = 0; i < 3; ++i)
    {
        Manager().Update(0.25f);
        EXPECT_EQ(AliveCount(*layer), 0) << i;
        EXPECT_FALSE(layer->WasDrawnThisFrame()) << i;
    }
    // The fourth update reaches 4 * 0.5 = 2 s, the delay itself, and the layer emits and draws in
    // that same update.
    Manager().Update(0.25f);
    EXPECT_GT(AliveCount(*layer), 0);
    EXPECT_TRUE(layer->WasDrawnThisFrame());
}

TEST_F(ParticleLayerTest, ABounceReflectsTheDirectionScaledBySetting)
{
    // the ground: the plane z = 0 of the physics scene
    GetWorldHooks().physicsRaycast = [](const kit::Vector& origin, const kit::Vector& direction,
                                        float maxDistance, kit::Vector& impact, kit::Vector& normal,
                                        float& distance)
    {
        // Only a ray from above the plane heading down can hit, so a particle already below the
        // ground meets it no more.
        if (origin.z <= 0.0f || direction.z >= 0.0f)
            return false;
        // Units along the direction until z is 0: from height 5 with a z part of -0.5, the
        // distance is 10.
        distance = origin.z / -direction.z;
        if (distance > maxDistance)
            return false;
        impact = origin + direction * distance;
        normal = kit::Vector(0.0f, 0.0f, 1.0f);
        return true;
    };
    struct Case
    {
        float bounce;
        int32_t collision;
    };
    // Collision 2 and 3 both bounce and 0 falls through. The settings 0, 1 and 0.5 cover full
    // loss, a mirror and a partial loss.
    for (const Case c : {Case{0.0f, 2}, Case{1.0f, 2}, Case{0.5f, 3}, Case{0.5f, 0}})
    {
        SCOPED_TRACE(testing::Message() << "bounce " << c.bounce << " collision " << c.collision);
        SettingOverride bounce("r_particlebounce", c.bounce);
        ASSERT_TRUE(bounce.Found());
        ParticleLayerDesc d = Steady();
        // With a pool of one, the particle is in slot 0 and no other can be emitted beside it.
        d.mMaxParticles = 1;
        d.mBirthRate = 10.0f;
        d.mDirection = kit::Vector(1.0f, 0.0f, -1.0f);
        d.mGravity = kit::Vector(0.0f, 0.0f, -10.0f);
        d.mCollision = c.collision;
        auto layer = MakeLayer(d, kit::Vector(500.0f, 0.0f, 20.0f));
        layer->Update(0.1f);
        // A reference into the pool, so it shows the particle's new state after each later update.
        const Particle& p = layer->GetParticles()[0];
        ASSERT_TRUE(p.alive);
        // 100 units a second at 45 degrees: the ground is met in the
        // third moving frame
        kit::Vector before = p.direction;
        bool hit = false;
        for (int32_t frame = 0; frame < 3 && !hit; ++frame)
        {
            // Taken before each update, so that after the loop it holds the direction with which
            // the particle entered the frame of the hit.
            before = p.direction;
            const float z = p.position.z;
            layer->Update(0.1f);
            // The frame that crosses the ground: above it before the update, at or below it after.
            // From 20 the height falls by about 7 a frame, to 13, 6 and -1.
            hit = z > 0.0f && p.position.z <= 0.0f;
        }
        ASSERT_TRUE(hit);
        if (c.collision == 0)
        {
            // Without collision the particle passes the plane and keeps heading down, and the
            // reflection checks below do not apply.
            EXPECT_LT(p.direction.z, 0.0f);
            continue;
        }
        // the direction as gravity left it, mirrored in the ground and
        // scaled
        const kit::Vector fallen = before + d.mGravity * (0.1f / 100.0f);
        // The ground's normal is along z, so x keeps its sign and z turns over; both are scaled. A
        // setting of 0.5 turns an x of 0.7 into 0.35.
        EXPECT_NEAR(p.direction.x, fallen.x * c.bounce, 1e-5f);
        EXPECT_NEAR(p.direction.z, -fallen.z * c.bounce, 1e-5f);
        // the position is not corrected
        EXPECT_LT(p.position.z, 0.0f);
        if (c.bounce == 0.0f)
        {
            // nothing along the old direction is left; gravity still pulls
            const float x = p.position.x;
            const float z = p.position.z;
            layer->Update(0.1f);
            EXPECT_FLOAT_EQ(p.position.x, x);
            EXPECT_LT(p.position.z, z);
        }
    }
}

TEST_F(ParticleLayerTest, APausedLayerMovesItsParticlesEmitsNoneAndFinishesWhenEmpty)
{
    ParticleLayerDesc d = Steady();
    // Short enough for the particles to outlast the first paused update and expire within the
    // twenty frames allowed below.
    d.mLifetime = 0.35f;
    d.mBirthRate = 20.0f;
    auto layer = MakeLayer(d);
    layer->Update(0.1f);
    const int32_t live = AliveCount(*layer);
    ASSERT_EQ(live, 2);
    layer->Pause();
    std::vector<kit::Vector> before;
    for (const Particle& p : layer->GetParticles())
        before.push_back(p.position);
    // Paused but with particles left, the layer is not finished; that comes only when the last one
    // has expired.
    EXPECT_FALSE(layer->Update(0.1f));
    EXPECT_EQ(AliveCount(*layer), live);
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Free slots do not move and are passed over.
        if (layer->GetParticles()[i].alive)
        {
            EXPECT_FALSE(layer->GetParticles()[i].position.IsNear(before[i], 1e-3f)) << i;
        }
    }
    bool finished = false;
    for (int32_t frame = 0; frame < 20 && !finished; ++frame)
        finished = layer->Update(0.1f);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->IsStopped());
}

TEST_F(ParticleLayerTest, ACulledLayerWithoutStayAliveStopsUpdatingAtOnce)
{
    struct Case
    {
        const char* what;
        kit::Vector at;
        bool computeAlways;
        bool moves;
    };
    const Case cases[] = {
        {"in view", kInView, false, true},
        {"out of view", kBehind, false, false},
        {"out of view, computed always", kBehind, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleLayerDesc d = Steady();
        d.mBirthRate = 20.0f;
        d.mComputeAlways = c.computeAlways;
        // No time of grace: with 0, the layer stops in the very update that finds it out of view.
        d.mStayAlive = 0.0f;
        auto layer = MakeLayer(d, kInView);
        // The first update runs in view in each case, so that there are particles whose movement
        // can be seen afterwards.
        layer->Update(0.1f);
        ASSERT_EQ(AliveCount(*layer), 2);
        layer->SetPosition(c.at);
        // A copy of the pool; a reference would compare the updated particles with themselves.
        const std::vector<Particle> before = layer->GetParticles();
        EXPECT_FALSE(layer->Update(0.1f));
        // Moving and being drawn go together here, so one flag describes both, also for the layer
        // computed always while out of view.
        EXPECT_EQ(!SamePool(layer->GetParticles(), before), c.moves);
        EXPECT_EQ(layer->WasDrawnThisFrame(), c.moves);
    }
}

TEST_F(ParticleLayerTest, QuadsFormAStripOrAList)
{
    struct Case
    {
        float fast;
        int32_t triangles;
        int32_t indices; // for 50 particles
    };
    // Triangles follow the three live quads: 6 * 3 - 4 = 14 as a strip, 2 * 3 = 6 as a list. The
    // indices are made for the whole pool of 50: 6 * 50 - 2 = 298, or 6 * 50 = 300.
    for (const Case c : {Case{1.0f, 14, 298}, Case{0.0f, 6, 300}})
    {
        SCOPED_TRACE(c.fast);
        SettingOverride fast("r_fastparticles", c.fast);
        ASSERT_TRUE(fast.Found());
        ParticleLayerDesc d = Steady();
        // 30 a second over 0.1 s gives the three particles of the triangle counts.
        d.mBirthRate = 30.0f;
        auto layer = MakeLayer(d);
        layer->Update(0.1f);
        ASSERT_EQ(layer->GetLiveCount(), 3);
        const kit::MeshBuffer& mesh = *layer->GetMeshBuffer();
        EXPECT_EQ(mesh.GetCurrentPrimitiveCount(), c.triangles);
        EXPECT_EQ(mesh.GetIndexCount(), c.indices);
        // Four vertices per pool slot, 4 * 50, whether or not the slot is in use.
        EXPECT_EQ(mesh.GetVertexCount(), 200);
        // every index names a vertex of the layer's quads
        for (int32_t i = 0; i < mesh.GetIndexCount(); ++i)
            ASSERT_LT(mesh.GetIndex(i), 200) << i;
        // the strip's triangles of one quad cover its four corners
        if (c.fast == 1.0f)
        {
            EXPECT_EQ(mesh.GetPrimitiveType(), kit::PrimitiveType::IndexedTriangleStrip);
            // The first four indices sum to 0 + 1 + 2 + 3, which leaves the winding order open.
            EXPECT_EQ(mesh.GetIndex(3) + mesh.GetIndex(2) + mesh.GetIndex(1) + mesh.GetIndex(0), 6);
            // the joint repeats the last index of one quad and the first
            // of the next
            EXPECT_EQ(mesh.GetIndex(4), mesh.GetIndex(3));
            EXPECT_EQ(mesh.GetIndex(5), 4);
        }
        // a form chosen later does not reach a layer already built
        SettingOverride other("r_fastparticles", 1.0f - c.fast);
        // The index form is settled when the layer is initialised; an update under the opposite
        // setting must leave the index count as it was.
        layer->Update(0.1f);
        EXPECT_EQ(layer->GetMeshBuffer()->GetIndexCount(), c.indices);
    }
}

TEST_F(ParticleLayerTest, ALitLayersNormalMapFollowsItsTexture)
{
    struct Case
    {
        const char* texture;
        const char* normal;
    };
    // The name is cut at the first "_c.dds" and given "_n.dds", so the doubled ending in the
    // second case goes altogether. A name without that ending gets the test normal map.
    const Case cases[] = {
        {"base:/textures/particles/fire_c.dds", "base:/textures/particles/fire_n.dds"},
        {"smoke_c.dds_c.dds", "smoke_n.dds"},
        {"base:/textures/particles/fire.dds", "_testnormal.tga"},
        {"", "_testnormal.tga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParticleLayer::NormalMapName(c.texture), c.normal) << c.texture;
}

TEST_F(ParticleLayerTest, AnEmptyLayersBoxIsItsPositionPlusAndMinusOne)
{
    ParticleLayerDesc d = Steady();
    // Without emission the box has nothing to enclose, and the margin of one keeps it from
    // shrinking to a point.
    d.mBirthRate = 0.0f;
    const kit::Vector at(700.0f, 20.0f, -30.0f);
    auto layer = MakeLayer(d, at);
    layer->Update(0.1f);
    const kit::BoundingBox& box = layer->GetBoundingBox();
    EXPECT_TRUE(box.min.IsNear(at - kit::Vector(1.0f, 1.0f, 1.0f), 1e-4f));
    EXPECT_TRUE(box.max.IsNear(at + kit::Vector(1.0f, 1.0f, 1.0f), 1e-4f));
    // with particles the box holds each one's square
    d.mBirthRate = 10.0f;
    auto busy = MakeLayer(d, at);
    busy->Update(0.1f);
    const Particle& p = busy->GetParticles()[0];
    ASSERT_TRUE(p.alive);
    // The half size is 5: a corner at +5 still belongs to the box, a point at +5.5 on one axis
    // does not.
    EXPECT_TRUE(busy->GetBoundingBox().Contains(p.position + kit::Vector(5.0f, 5.0f, 5.0f)));
    EXPECT_FALSE(busy->GetBoundingBox().Contains(p.position + kit::Vector(5.5f, 0.0f, 0.0f)));
}

TEST_F(ParticleLayerTest, FlatQuadsTurnOnlyWithTheFirstAngle)
{
    ParticleLayerDesc d = Steady();
    d.mAlignment = 3;
    d.mMaxParticles = 1;
    d.mBirthRate = 10.0f;
    auto layer = MakeLayer(d);
    layer->Update(0.1f);
    // Rebuilds the vertices before reading them, since a changed rotation reaches the mesh only
    // then. The first four vertices are the quad of the only particle.
    auto corners = [&]()
    {
        layer->RebuildVertices();
        std::vector<kit::Vector> out;
        for (int32_t i = 0; i < 4; ++i)
            out.push_back(layer->GetMeshBuffer()->GetVertexPosition(i));
        return out;
    };
    auto near = [](const std::vector<kit::Vector>& a, const std::vector<kit::Vector>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (!a[i].IsNear(b[i], 1e-3f))
                return false;
        }
        return true;
    };
    const std::vector<kit::Vector> flat = corners();
    // Only the second and third angles change here, which must leave the flat quad where it was.
    layer->SetRotationMatrix(kit::EulerToMatrix(0.0f, 40.0f, 70.0f), kit::Vector(0.0f, 40.0f, 70.0f));
    EXPECT_TRUE(near(corners(), flat));
    // The same two angles with 30 degrees added to the first, so that the turn seen can come from
    // that one alone.
    layer->SetRotationMatrix(kit::EulerToMatrix(30.0f, 40.0f, 70.0f), kit::Vector(30.0f, 40.0f, 70.0f));
    const std::vector<kit::Vector> turned = corners();
    EXPECT_FALSE(near(turned, flat));
    // within their plane
    for (const kit::Vector& v : turned)
        EXPECT_NEAR(v.z, flat[0].z, 1e-3f);
}

// Camera-facing quads turn toward an orientation override instead of the
// main camera, and back once it is removed; fixed alignments ignore it.
TEST_F(ParticleLayerTest, AnOrientationOverrideTurnsCameraFacingQuadsUntilRemoved)
{
    // Alignment 0 faces the camera and 1 is fixed, so the same steps expect a change from one and
    // none from the other.
    for (int32_t alignment : {0, 1})
    {
        SCOPED_TRACE(alignment);
        ParticleLayerDesc d = Steady();
        d.mAlignment = alignment;
        d.mMaxParticles = 1;
        d.mBirthRate = 10.0f;
        auto layer = MakeLayer(d);
        layer->Update(0.1f);
        auto corners = [&]()
        {
            // Redraws the quads for the current orientation without advancing time, so the
            // particle stays put and only the turn can move its corners.
            layer->Refresh();
            std::vector<kit::Vector> out;
            for (int32_t i = 0; i < 4; ++i)
                out.push_back(layer->GetMeshBuffer()->GetVertexPosition(i));
            return out;
        };
        auto same = [](const std::vector<kit::Vector>& a, const std::vector<kit::Vector>& b)
        {
            for (size_t i = 0; i < a.size(); ++i)
            {
                if (!a[i].IsNear(b[i], 1e-3f))
                    return false;
            }
            return true;
        };
        // A known camera rotation first, so that the override below differs from it by the full
        // quarter turn.
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        const std::vector<kit::Vector> facingMain = corners();
        // a camera looking straight down: the quad lies flat
        const kit::Matrix3 down = kit::EulerToMatrix(0.0f, 90.0f, 0.0f);
        layer->SetOrientationOverride(&down);
        EXPECT_TRUE(layer->HasOrientationOverride());
        const std::vector<kit::Vector> turned = corners();
        // Equal corners are expected exactly when the alignment is fixed.
        EXPECT_EQ(same(turned, facingMain), alignment != 0);
        if (alignment == 0)
        {
            // The cross product of two neighbouring edges is perpendicular to the quad. Either
            // sign is accepted below, because the winding decides which side it points to.
            const kit::Vector normal = (turned[1] - turned[0]).Cross(turned[2] - turned[1]).Normalized();
            EXPECT_TRUE(normal.IsNear(down * kit::Vector(-1.0f, 0.0f, 0.0f), 1e-3f) ||
                        normal.IsNear(down * kit::Vector(1.0f, 0.0f, 0.0f), 1e-3f));
        }
        // Null removes the override, while down is still in scope, and the corners must return to
        // those of the main camera.
        layer->SetOrientationOverride(nullptr);
        EXPECT_FALSE(layer->HasOrientationOverride());
        EXPECT_TRUE(same(corners(), facingMain));
    }
}

TEST_F(ParticleLayerTest, TheLightShinesWithEnoughLiveParticles)
{
    struct Case
    {
        int32_t max;
        float birthRate;
        bool lit;
    };
    // one particle of 50, five of 1000, twenty of 1000 (share above 0.01)
    for (const Case c : {Case{50, 10.0f, true}, Case{1000, 50.0f, false}, Case{1000, 200.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.birthRate);
        ParticleLayerDesc d = Steady();
        // Shorter than two frames, so that the particles expire within the three paused updates
        // below.
        d.mLifetime = 0.15f;
        d.mType = 0;
        d.mMaxParticles = c.max;
        d.mBirthRate = c.birthRate;
        d.mLightType = 2;
        d.mRadius = kit::Vector(3.0f, 4.0f, 0.0f);
        d.mCenter = kit::Vector(0.0f, 0.0f, 10.0f);
        auto layer = MakeLayer(d);
        const kit::LightSource& light = *layer->GetLight();
        EXPECT_FLOAT_EQ(light.GetRadius(), 500.0f);
        EXPECT_EQ(light.GetAttenuationTexture(), "atten/quad.dds");
        EXPECT_EQ(light.GetColorCurveTexture(), "fire_light_flicker00.dds");
        // The light exists from Init on, but stays dark until an update has counted live
        // particles.
        EXPECT_FALSE(light.IsEnabled());
        layer->Update(0.1f);
        EXPECT_EQ(light.IsEnabled(), c.lit);
        // The light sits at the layer's position moved by the description's centre, whether it is
        // lit or not.
        EXPECT_TRUE(light.GetPosition().IsNear(kInView + d.mCenter, 1e-3f));
        // paused, the layer emits no more; its particles expire, leave the
        // live list at the next drawing, and the light goes dark at the
        // update after
        layer->Pause();
        for (int32_t frame = 0; frame < 3; ++frame)
            layer->Update(0.1f);
        EXPECT_FALSE(light.IsEnabled());
    }
}

TEST_F(ParticleLayerTest, AnInitialisedAgainLayerKeepsOneLight)
{
    // Counts the light sources registered at this moment; the list is gathered anew on each call.
    auto lights = []()
    {
        std::vector<kit::LightSource*> all;
        kit::GetLightSources(all);
        return all.size();
    };
    // Taken as a baseline, since lights from elsewhere may be registered; only the difference is
    // the layer's.
    const size_t before = lights();
    ParticleLayerDesc d = Steady();
    d.mLightType = 1;
    auto layer = MakeLayer(d);
    layer->Init(d);
    layer->Init(d);
    EXPECT_EQ(lights(), before + 1);
    // a steady light has no colour curve, a pulsing one its own
    EXPECT_EQ(layer->GetLight()->GetColorCurveTexture(), "");
    d.mLightType = 3;
    // Changing the type on a layer that has a light must update the curve without adding a second
    // light.
    layer->Init(d);
    EXPECT_EQ(layer->GetLight()->GetColorCurveTexture(), "fire_light_pulse00.dds");
    EXPECT_EQ(lights(), before + 1);
    d.mLightType = 0;
    layer->Init(d);
    // Type 0 has no light, so Init must also give up the one from before.
    EXPECT_EQ(lights(), before);
}

TEST_F(ParticleLayerTest, TooManyParticlesAreLimitedToWhatIndicesAddress)
{
    ParticleEffectTemplate effectTemplate("huge");
    effectTemplate.AddLayer()->mMaxParticles = 100000;
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    const ParticleLayer& layer = *effect->GetLayer(0);
    // The limit is written back to the description. With 16384 particles of four vertices the mesh
    // has 65536, and the highest index, 65535, is the last that 16 bits hold.
    EXPECT_EQ(layer.GetDesc().mMaxParticles, kMaxLayerParticles);
    EXPECT_EQ(layer.GetParticles().size(), static_cast<size_t>(kMaxLayerParticles));
    EXPECT_EQ(layer.GetMeshBuffer()->GetVertexCount(), 4 * kMaxLayerParticles);
    // The warning comes once for the layer, and the line check after it expects the effect's name
    // to be reported once as well.
    EXPECT_EQ(ConsoleLinesWith("too many"), 1u);
    EXPECT_EQ(ConsoleLinesWith("huge"), 1u);
}

TEST_F(ParticleLayerTest, AnEffectThatNamesItselfNestsOneLevel)
{
    // The emitter names its own effect, so without a limit each particle would bring a further
    // level of effects.
    WriteEffect("self", Layer("<birthrate value=\"50\"/><emitter name=\"self\"/>"));
    ParticleEffect* effect = Manager().CreateEffect("self");
    effect->SetPosition(kInView);
    for (int32_t frame = 0; frame < 10; ++frame)
        Manager().Update(0.1f);
    const ParticleLayer& layer = *effect->GetLayer(0);
    int32_t attached = 0;
    for (const std::unique_ptr<ParticleEffect>& child : layer.GetAttachedEffects())
    {
        if (!child)
            continue;
        ++attached;
        // This mark sets the child apart from an effect of the manager; the loop below shows that
        // a child's own slots stay empty.
        EXPECT_TRUE(child->IsAttachedEffect());
        ASSERT_EQ(child->GetLayerCount(), 1);
        for (const std::unique_ptr<ParticleEffect>& grandchild : child->GetLayer(0)->GetAttachedEffects())
            EXPECT_EQ(grandchild, nullptr);
    }
    EXPECT_GT(attached, 0);
    // attached effects are the layer's, not the manager's
    EXPECT_EQ(Manager().GetEffectCount(), 1);
}

TEST_F(ParticleLayerTest, AttachedEffectsStayWithinTheChildBudget)
{
    struct Case
    {
        // The parent's pool size, which is also the number of attached effects it would hold
        // without a budget.
        int32_t slots;
        // the emitter template's layers
        std::vector<int32_t> childLayers;
        // The budget divided by one child's particles, rounded down, but at most the slot count
        // and at least 1. Two layers of 40 cost 80 per effect.
        size_t kept;
    };
    const Case cases[] = {
        {50, {50}, 50},
        {16384, {100}, static_cast<size_t>(kMaxChildParticles / 100)},
        {16384, {16384}, 1},
        // each layer counts with the size its own limit leaves it
        {16384, {100000, 100000}, 1},
        {200, {40, 40}, 200},
        {300, {40, 40}, static_cast<size_t>(kMaxChildParticles / 80)},
    };
    int32_t index = 0;
    for (const Case& c : cases)
    {
        // templates are cached by name: every case has its own
        const std::string child = "budgetchild" + std::to_string(index);
        // The index moves on only after both names have used it, so parent and child of a case
        // share a number.
        const std::string parent = "budgetparent" + std::to_string(index++);
        std::string layers;
        int64_t perEffect = 0;
        for (const int32_t count : c.childLayers)
        {
            layers += Layer("<maxparticles count=\"" + std::to_string(count) + "\"/>");
            // A layer counts with its limited size: 100000 adds 16384, so two such layers make
            // 32768 per effect.
            perEffect += std::min(count, kMaxLayerParticles);
        }
        WriteEffect(child, layers);
        WriteEffect(parent, Layer("<maxparticles count=\"" + std::to_string(c.slots) +
                                  "\"/><birthrate value=\"100000\"/><emitter name=\"" + child + "\"/>"));
        // Drops the console lines of earlier cases, so that the count below covers this effect
        // alone.
        mConsole->Forget();
        ParticleEffect* effect = Manager().CreateEffect(parent.c_str());
        ASSERT_NE(effect, nullptr);
        effect->SetPosition(kInView);
        const ParticleLayer& layer = *effect->GetLayer(0);
        EXPECT_EQ(layer.GetAttachedEffects().size(), c.kept) << c.slots;
        // The warning is expected only where the budget took slots away.
        EXPECT_EQ(ConsoleLinesWith("effects of \"" + child + "\""),
                  c.kept < static_cast<size_t>(c.slots) ? 1u : 0u)
            << c.slots;
        // an emission burst fills what the layer has, no more
        Manager().Update(0.1f);
        Manager().Update(0.1f);
        int64_t particles = 0;
        for (const std::unique_ptr<ParticleEffect>& child : layer.GetAttachedEffects())
        {
            // The null test in the condition skips slots that have no effect. Whole pools are
            // counted, not live particles, as it is the reserved memory that the budget bounds.
            for (int32_t i = 0; child && i < child->GetLayerCount(); ++i)
                particles += static_cast<int64_t>(child->GetLayer(i)->GetParticles().size());
        }
        EXPECT_LE(particles, static_cast<int64_t>(c.kept) * perEffect) << c.slots;
        // One effect is kept even if it alone exceeds the budget, hence the larger of the two as
        // the bound.
        EXPECT_LE(static_cast<int64_t>(c.kept) * perEffect, std::max(kMaxChildParticles, perEffect))
            << c.slots;
        EXPECT_GT(particles, 0) << c.slots;
        // Removed before the next case, so that its Manager().Update calls do not run this large
        // effect too.
        Manager().DestroyEffect(effect);
    }
}

TEST_F(ParticleLayerTest, PreWarmFillsThePoolAtRandomAges)
{
    ParticleLayerDesc d = Steady();
    d.mFullInit = true;
    d.mLifetime = 2.0f;
    d.mBirthRate = 10.0f;
    d.mMaxParticles = 50;
    auto layer = MakeLayer(d);
    // A step of 0 emits nothing by rate, so the particles found afterwards come from the
    // pre-warming.
    layer->Update(0.0f);
    // (lifetime + half the variation) times the birth rate
    EXPECT_EQ(AliveCount(*layer), 20);
    EXPECT_EQ(layer->GetLiveCount(), 20);
    float oldest = 0.0f;
    for (const Particle& p : layer->GetParticles())
    {
        if (!p.alive)
            continue;
        EXPECT_LE(p.age, p.lifetime);
        oldest = std::max(oldest, p.age);
        // moved along its direction for its age
        EXPECT_NEAR((p.position - kInView).Length(), 100.0f * p.age, 1e-2f);
    }
    // Shows that ages are spread over the lifetime of 2 s; had all particles started at age 0, the
    // checks in the loop would hold trivially.
    EXPECT_GT(oldest, 0.5f);
}

} // namespace
