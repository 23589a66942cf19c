// The physics layer on Bullet: height fields, force modes, joints,
// kinematic moves, frozen axes, sleeping, meshes, contacts, debug geometry
// and the allocation counters.

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Step length in seconds. Step counts below are times in disguise: 60 steps are one second, 240
// are four.
constexpr float kStep = 1.0f / 60.0f;

std::unique_ptr<phys::World> MakeWorld()
{
    std::unique_ptr<phys::World> world = phys::MakeBulletWorld();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_NE(world, nullptr);
    return world;
}

// Describes a cube with edges of 2 x half, so 0.5 gives a 1 m cube. It is left neither static nor
// kinematic; callers that want either set the flag on the result. A mass of 0 is used below only
// together with mStatic, as CreateBody refuses a moving body without mass.
phys::BodyDesc BoxDesc(const kit::Vector& position, float half, float mass)
{
    phys::BodyDesc desc;
    phys::Shape shape;
    shape.mKind = phys::Shape::kBox;
    shape.mHalfExtents = kit::Vector(half, half, half);
    shape.mMass = mass;
    desc.mShapes.push_back(shape);
    desc.mPosition = position;
    return desc;
}

// A rows x columns field whose sample (a, b) is height(a, b), placed with
// its first sample at origin.
phys::BodyId AddField(phys::World& world, int32_t rows, int32_t columns, float scale, float heightScale,
                      const kit::Vector& origin, int16_t (*height)(int32_t a, int32_t b))
{
    auto field = std::make_shared<phys::HeightFieldDesc>();
    field->rows = rows;
    field->columns = columns;
    field->rowScale = scale;
    field->columnScale = scale;
    field->heightScale = heightScale;
    // Samples go in row by row, so sample (a, b) lands at index a * columns + b: in a 5 x 5 field,
    // (2, 1) is element 11. Swapping the loops would transpose the terrain.
    for (int32_t a = 0; a < rows; ++a)
    {
        for (int32_t b = 0; b < columns; ++b)
            field->samples.push_back(height(a, b));
    }
    phys::BodyDesc desc;
    // Height fields must be static: InvalidDescriptionsMakeNoBody checks that a moving one is
    // refused.
    desc.mStatic = true;
    desc.mPosition = origin;
    phys::Shape shape;
    shape.mKind = phys::Shape::kHeightField;
    shape.mHeightField = field;
    desc.mShapes.push_back(shape);
    return world.CreateBody(desc);
}

int16_t Flat1000(int32_t, int32_t)
{
    // At the height scale of 0.001 used by the callers this is ground 1 m above the field's
    // origin.
    return 1000;
}

// Rises 0.1 m a row and 0.01 m a column (at height scale 0.001).
int16_t Slope(int32_t a, int32_t b)
{
    // The two axes rise at different rates so that swapped indices show up: (4, 0) gives -100 and
    // (0, 4) gives -460, which are heights of 0.9 m and 0.54 m with the origin at z 1.
    return static_cast<int16_t>(100 * a + 10 * b - 500);
}

void RunSteps(phys::World& world, int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
        world.Step(kStep);
}

TEST(BulletWorld, HeightFieldSamplesLieWhereTheirIndicesSay)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    // sample (a, b) at x = -4 + 2a, y = 4 - 2b, z = 1 + 0.001 x sample
    ASSERT_NE(AddField(*world, 5, 5, 2.0f, 0.001f, kit::Vector(-4.0f, 4.0f, 1.0f), Slope), phys::kNoBody);
    struct Case
    {
        int32_t a;
        int32_t b;
    };
    // Three corners and two inner samples. The corners catch a mirrored or transposed grid, the
    // inner ones a wrong spacing.
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{0, 4}, Case{2, 1}, Case{3, 3}})
    {
        // a hair inside the grid: rays along its border may pass it
        const float x = std::clamp(-4.0f + 2.0f * c.a, -3.999f, 3.999f);
        const float y = std::clamp(4.0f - 2.0f * c.b, -3.999f, 3.999f);
        kit::Vector impact;
        kit::Vector normal;
        float distance = 0.0f;
        ASSERT_TRUE(world->Raycast(kit::Vector(x, y, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 20.0f, impact,
                                   normal, distance))
            << c.a << "," << c.b;
        EXPECT_NEAR(impact.z, 1.0f + 0.001f * Slope(c.a, c.b), 1e-3f) << c.a << "," << c.b;
        // The direction has unit length and points straight down, so the distance is simply the
        // drop from z 10 to the hit.
        EXPECT_NEAR(distance, 10.0f - impact.z, 1e-3f);
        // Rows are 2 m apart and rise 0.1 m, a gradient of only 0.05, so the normal is nearly
        // vertical. The sign matters as well: it must face up, towards the ray's start.
        EXPECT_GT(normal.z, 0.9f);
    }
    // outside the grid there is no ground
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    // The last sample along x lies at -4 + 2 x 4 = 4, so a ray at x 5 passes beside the field.
    EXPECT_FALSE(world->Raycast(kit::Vector(5.0f, 0.0f, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 20.0f, impact,
                                normal, distance));
}

TEST(BulletWorld, ABoxComesToRestOnAHeightFieldAtItsHeight)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    // Nine samples 1 m apart reach from -4 to 4 on both axes, which puts the box well inside the
    // edge.
    AddField(*world, 9, 9, 1.0f, 0.001f, kit::Vector(-4.0f, 4.0f, 0.0f), Flat1000);
    const phys::BodyId box = world->CreateBody(BoxDesc(kit::Vector(0.3f, -0.2f, 3.0f), 0.5f, 2.0f));
    ASSERT_NE(box, phys::kNoBody);
    RunSteps(*world, 240);
    // ground at 1 m, the box's half size 0.5 m above it; the contact margin
    // (0.01 m) is the tolerance
    const kit::Vector p = world->GetPosition(box);
    EXPECT_NEAR(p.z, 1.5f, 0.01f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.y, -0.2f, 0.01f);
    EXPECT_LT(world->GetLinearVelocity(box).Length(), 0.05f);
}

// A push of the same size is tried in each mode on two masses. For mass 4 and a step of 1/60 s,
// kForce gives 2 / 4 / 60 = 0.0083 m/s, kImpulse 0.5, kVelocityChange 2 and kAcceleration 0.033.
// The smooth variants must end at the same speed as their plain forms.
TEST(BulletWorld, ForceModesOnTwoMasses)
{
    struct Case
    {
        int32_t mode;
        // the velocity change of a 2 N push along x after one step, for a
        // mass m and a step dt
        float (*expected)(float m, float dt);
    };
    const Case cases[] = {
        {phys::kForce, [](float m, float dt) { return 2.0f / m * dt; }},
        {phys::kImpulse, [](float m, float) { return 2.0f / m; }},
        {phys::kVelocityChange, [](float, float) { return 2.0f; }},
        {phys::kSmoothImpulse, [](float m, float) { return 2.0f / m; }},
        {phys::kSmoothVelocityChange, [](float, float) { return 2.0f; }},
        {phys::kAcceleration, [](float, float dt) { return 2.0f * dt; }},
    };
    for (const Case& c : cases)
    {
        // Mass 1 alone could not tell kForce from kAcceleration, or kImpulse from kVelocityChange,
        // since dividing by 1 changes nothing. Mass 4 separates them.
        for (float mass : {1.0f, 4.0f})
        {
            std::unique_ptr<phys::World> world = MakeWorld();
            world->SetGravity(kit::Vector(0.0f, 0.0f, 0.0f));
            const phys::BodyId body = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, mass));
            world->AddForce(body, kit::Vector(2.0f, 0.0f, 0.0f), c.mode, true);
            world->Step(kStep);
            EXPECT_NEAR(world->GetLinearVelocity(body).x, c.expected(mass, kStep), 1e-4f)
                << "mode " << c.mode << " mass " << mass;
            // the push lasts one step
            world->Step(kStep);
            EXPECT_NEAR(world->GetLinearVelocity(body).x, c.expected(mass, kStep), 1e-4f)
                << "mode " << c.mode << " mass " << mass;
        }
    }
}

TEST(BulletWorld, APushAtAPointSpinsAndOnlyMovingBodiesTakeForces)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    world->SetGravity(kit::Vector(0.0f, 0.0f, 0.0f));
    const phys::BodyId body = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 1.0f));
    // above the centre, pushing along x: spin about +y
    world->AddForceAtPosition(body, kit::Vector(1.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.5f),
                              phys::kImpulse, true);
    // No step has run yet: an impulse shows in the velocities at once. The lever (0, 0, 0.5)
    // crossed with the push (1, 0, 0) gives a torque of (0, 0.5, 0), hence the spin about +y,
    // while the linear part is the full 1 / 1 kg = 1 m/s.
    EXPECT_GT(world->GetAngularVelocity(body).y, 0.1f);
    EXPECT_NEAR(world->GetLinearVelocity(body).x, 1.0f, 1e-4f);

    phys::BodyDesc still = BoxDesc(kit::Vector(3.0f, 0.0f, 0.0f), 0.5f, 1.0f);
    still.mKinematic = true;
    const phys::BodyId kinematic = world->CreateBody(still);
    world->AddForce(kinematic, kit::Vector(5.0f, 0.0f, 0.0f), phys::kImpulse, true);
    world->Step(kStep);
    // On a dynamic body of 1 kg this impulse would give 5 m/s, or 0.083 m in one step. Exact
    // equality holds because a kinematic body's position is not touched by forces.
    EXPECT_EQ(world->GetPosition(kinematic).x, 3.0f);
}

TEST(BulletWorld, AHingeHoldsItsLimits)
{
    // Limits in radians, a tight one of about 2 degrees and a wide one of about 29.
    for (const float limit : {0.034906585f, 0.5f})
    {
        std::unique_ptr<phys::World> world = MakeWorld();
        phys::BodyDesc post = BoxDesc(kit::Vector(0.0f, 0.0f, 5.0f), 0.1f, 0.0f);
        post.mStatic = true;
        const phys::BodyId a = world->CreateBody(post);
        // a bar sticking out along x from the hinge, free to swing about y
        phys::BodyDesc bar;
        phys::Shape shape;
        shape.mHalfExtents = kit::Vector(1.0f, 0.1f, 0.1f);
        shape.mMass = 1.0f;
        bar.mShapes.push_back(shape);
        // The bar reaches from x 0.2 to 2.2, leaving a gap of 0.1 to the post so that the two do
        // not touch. The hinge sits on the post's face at x 0.1, so the bar's centre swings on an
        // arm of 1.1 m.
        bar.mPosition = kit::Vector(1.2f, 0.0f, 5.0f);
        const phys::BodyId b = world->CreateBody(bar);
        ASSERT_NE(world->CreateHingeJoint(a, b, kit::Vector(0.1f, 0.0f, 5.0f), kit::Vector(0.0f, 1.0f, 0.0f),
                                          -limit, limit),
                  phys::kNoJoint);
        EXPECT_EQ(world->GetJointCount(), 1);
        RunSteps(*world, 180);
        // the bar's drop angle about the hinge
        const kit::Vector p = world->GetPosition(b);
        // Positive when the bar has dropped, as a turn about +y carries +x towards -z. At 0.5 rad
        // the centre is 1.1 x sin 0.5 = 0.53 below the hinge and 0.97 beside it, and atan2 gives
        // 0.5 back.
        const float angle = std::atan2(5.0f - p.z, p.x - 0.1f);
        // The upper bound grants the joint 0.02 rad of softness. The lower bound proves that the
        // bar really swung down; a hinge locked at angle 0 would pass the first check alone.
        EXPECT_LE(angle, limit + 0.02f) << limit;
        EXPECT_GE(angle, limit * 0.5f) << limit;
        // without the hinge the bar falls
        world->ReleaseBody(a);
        // Releasing a body also removes the joints attached to it, so the bar is left without a
        // support.
        EXPECT_EQ(world->GetJointCount(), 0);
        RunSteps(*world, 60);
        EXPECT_LT(world->GetPosition(b).z, 3.0f);
    }
}

TEST(BulletWorld, AFixedJointCarriesTheSecondBody)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    phys::BodyDesc anchor = BoxDesc(kit::Vector(0.0f, 0.0f, 5.0f), 0.2f, 1.0f);
    // A kinematic anchor does not fall, so the second body can stay at z 5 only if the joint
    // carries it.
    anchor.mKinematic = true;
    const phys::BodyId a = world->CreateBody(anchor);
    const phys::BodyId b = world->CreateBody(BoxDesc(kit::Vector(1.0f, 0.0f, 5.0f), 0.2f, 1.0f));
    ASSERT_NE(world->CreateFixedJoint(a, b), phys::kNoJoint);
    RunSteps(*world, 60);
    // Bullet's joints give a little
    EXPECT_NEAR(world->GetPosition(b).z, 5.0f, 0.1f);
    EXPECT_NEAR(world->GetPosition(b).x, 1.0f, 0.1f);
    // Joints that are refused: one from a body to itself, and a hinge whose axis has zero length
    // and so gives no direction to turn about.
    EXPECT_EQ(world->CreateFixedJoint(a, a), phys::kNoJoint);
    EXPECT_EQ(world->CreateHingeJoint(a, b, kit::Vector(0, 0, 5), kit::Vector(0, 0, 0), -1.0f, 1.0f),
              phys::kNoJoint);
}

TEST(BulletWorld, AKinematicTargetIsReachedAtTheNextStep)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    phys::BodyDesc desc = BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 1.0f);
    desc.mKinematic = true;
    const phys::BodyId body = world->CreateBody(desc);
    const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 0.5f);
    world->MoveKinematic(body, kit::Vector(1.0f, 2.0f, 3.0f));
    world->MoveKinematicOrientation(body, turn);
    // The two calls above only set a target. The pose stays as it was until the next Step, which
    // takes position and orientation there together.
    EXPECT_EQ(world->GetPosition(body).x, 0.0f);
    world->Step(kStep);
    const kit::Vector p = world->GetPosition(body);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_TRUE(world->GetOrientation(body).IsNear(turn, 1e-5f));
    // gravity does not move it
    RunSteps(*world, 30);
    EXPECT_NEAR(world->GetPosition(body).z, 3.0f, 1e-5f);
    // a dynamic body ignores kinematic moves
    const phys::BodyId free = world->CreateBody(BoxDesc(kit::Vector(5.0f, 0.0f, 0.0f), 0.5f, 1.0f));
    world->MoveKinematic(free, kit::Vector(50.0f, 0.0f, 0.0f));
    world->Step(kStep);
    // Only x is compared, since gravity is on and the free body has begun to fall. An obeyed move
    // would have shown up as x near 50.
    EXPECT_NEAR(world->GetPosition(free).x, 5.0f, 1e-5f);
}

TEST(BulletWorld, AFrozenBodyIsUnmovedByForcesAndMovesAgainWhenFreed)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    const phys::BodyId body = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 10.0f), 0.5f, 1.0f));
    // kFlagFrozen covers rotation as well as position, and includes the kFlagFrozenPosZ bit that
    // is cleared on its own further down.
    world->RaiseFlags(body, phys::kFlagFrozen);
    // The point lies (0.2, 0.3, 0.4) off the centre, out of line with the push, so an unfrozen
    // body would both move and spin.
    world->AddForceAtPosition(body, kit::Vector(5.0f, 3.0f, 8.0f), kit::Vector(0.2f, 0.3f, 10.4f),
                              phys::kImpulse, true);
    world->AddForce(body, kit::Vector(0.0f, 40.0f, 0.0f), phys::kForce, true);
    RunSteps(*world, 60);
    const kit::Vector p = world->GetPosition(body);
    // Compared exactly on purpose: under a second of gravity and pushes a frozen body may not
    // drift even by a rounding error.
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 10.0f);
    EXPECT_TRUE(world->GetOrientation(body).IsNear(kit::Matrix3(), 1e-6f));
    // only the vertical axis freed (and the body woken): it falls straight
    // down
    world->ClearFlags(body, phys::kFlagFrozenPosZ);
    world->WakeUp(body);
    RunSteps(*world, 30);
    // Thirty steps are half a second, in which a free fall at 9.81 m/s2 covers about 1.2 m. The x
    // axis is still frozen, so x stays exactly 0.
    EXPECT_LT(world->GetPosition(body).z, 9.0f);
    EXPECT_EQ(world->GetPosition(body).x, 0.0f);
}

TEST(BulletWorld, BodiesSleepAtRestAndWake)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    AddField(*world, 9, 9, 1.0f, 0.001f, kit::Vector(-4.0f, 4.0f, 0.0f), Flat1000);
    // The box starts 0.1 m above its resting height of 1.5 and has to land before it can sleep.
    const phys::BodyId box = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 1.6f), 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(world->GetSleepLinearVelocity(box), 0.15f);
    EXPECT_FLOAT_EQ(world->GetSleepAngularVelocity(box), 0.14f);
    EXPECT_FALSE(world->IsSleeping(box));
    int32_t steps = 0;
    // The cap of 600 steps, ten seconds, keeps a body that fails to sleep from hanging the test.
    // The check after the loop then reports it.
    while (!world->IsSleeping(box) && steps < 600)
    {
        world->Step(kStep);
        ++steps;
    }
    EXPECT_TRUE(world->IsSleeping(box));
    // woken, it stays awake for the counter (0.4 s) at least
    world->WakeUp(box);
    EXPECT_FALSE(world->IsSleeping(box));
    // Twenty steps are 0.33 s, still inside the 0.4 s counter. The 120 that follow add two
    // seconds, enough for it to run out.
    RunSteps(*world, 20);
    EXPECT_FALSE(world->IsSleeping(box));
    RunSteps(*world, 120);
    EXPECT_TRUE(world->IsSleeping(box));
    // a force without wake leaves a sleeper alone; with wake it moves
    world->AddForce(box, kit::Vector(0.0f, 0.0f, 10.0f), phys::kVelocityChange, false);
    // The push is a velocity change of 10 m/s, far above the sleep threshold, so it is the wake
    // argument and not the size of the push that decides.
    EXPECT_TRUE(world->IsSleeping(box));
    world->AddForce(box, kit::Vector(0.0f, 0.0f, 10.0f), phys::kVelocityChange, true);
    EXPECT_FALSE(world->IsSleeping(box));
    world->Step(kStep);
    // From rest at about 1.5 one step at 10 m/s adds 0.167, so z ends near 1.66. That clears 1.6
    // even after a step of gravity.
    EXPECT_GT(world->GetPosition(box).z, 1.6f);

    // put to sleep in the air, a body hangs there
    const phys::BodyId high = world->CreateBody(BoxDesc(kit::Vector(2.0f, 0.0f, 5.0f), 0.5f, 1.0f));
    world->PutToSleep(high);
    EXPECT_TRUE(world->IsSleeping(high));
    RunSteps(*world, 30);
    // Exact, because a sleeping body is not integrated: gravity has no effect on it for the whole
    // half second.
    EXPECT_EQ(world->GetPosition(high).z, 5.0f);
    // thresholds are the body's own
    world->SetSleepVelocities(high, 1.0f, 2.0f);
    // The linear threshold comes first and the angular one second; two different values catch a
    // swap.
    EXPECT_FLOAT_EQ(world->GetSleepLinearVelocity(high), 1.0f);
    EXPECT_FLOAT_EQ(world->GetSleepAngularVelocity(high), 2.0f);
}

TEST(BulletWorld, ACookedMeshAnswersRays)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    // a unit pyramid: square base at z 0, apex at z 1
    const std::vector<float> vertices = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 0, 0, 1};
    // Three indices make a triangle: two for the base and four for the sides. They are wound so
    // that the faces point outwards, for example (0, 1, 4) faces -y and up, and the normals
    // checked below depend on that.
    const std::vector<uint32_t> indices = {0, 2, 1, 0, 3, 2, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    std::shared_ptr<const phys::TriangleMesh> mesh = world->CookTriangleMesh(vertices, indices);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetTriangleCount(), 6);
    // refused: empty, an index out of range, a value that is no number
    EXPECT_EQ(world->CookTriangleMesh({}, {}), nullptr);
    // There are five vertices, so 4 is the highest valid index and 5 is the first one out of
    // range.
    EXPECT_EQ(world->CookTriangleMesh(vertices, {0, 1, 5}), nullptr);
    EXPECT_EQ(world->CookTriangleMesh({0, 0, NAN, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), nullptr);

    phys::BodyDesc desc;
    desc.mStatic = true;
    desc.mPosition = kit::Vector(10.0f, 0.0f, 0.0f);
    phys::Shape shape;
    shape.mKind = phys::Shape::kMesh;
    shape.mMesh = mesh;
    desc.mShapes.push_back(shape);
    ASSERT_NE(world->CreateBody(desc), phys::kNoBody);
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    ASSERT_TRUE(world->Raycast(kit::Vector(9.8f, 0.1f, 5.0f), kit::Vector(0.0f, 0.0f, -1.0f), 10.0f, impact,
                               normal, distance));
    // Seen from the apex the ray is at (-0.2, 0.1). The height there is 1 minus the larger of the
    // two offsets, 0.8, and 5 - 0.8 = 4.2 is the distance. The face on that side slopes at 45
    // degrees, so its normal has x near -0.71.
    EXPECT_NEAR(impact.z, 0.8f, 1e-4f);
    EXPECT_NEAR(distance, 4.2f, 1e-4f);
    EXPECT_LT(normal.x, -0.5f);
    ASSERT_TRUE(world->Raycast(kit::Vector(10.5f, 0.0f, 5.0f), kit::Vector(0.0f, 0.0f, -1.0f), 10.0f, impact,
                               normal, distance));
    EXPECT_NEAR(impact.z, 0.5f, 1e-4f);
    EXPECT_GT(normal.x, 0.5f);
    // Two metres from the centre is past the base, which ends one metre out.
    EXPECT_FALSE(world->Raycast(kit::Vector(12.0f, 0.0f, 5.0f), kit::Vector(0.0f, 0.0f, -1.0f), 10.0f, impact,
                                normal, distance));
    // too short a ray misses
    EXPECT_FALSE(world->Raycast(kit::Vector(9.8f, 0.1f, 5.0f), kit::Vector(0.0f, 0.0f, -1.0f), 3.0f, impact,
                                normal, distance));

    // a mesh never simulates: refused on a moving body, kept kinematic
    desc.mStatic = false;
    EXPECT_EQ(world->CreateBody(desc), phys::kNoBody);
    desc.mKinematic = true;
    shape.mMass = 1.0f;
    // push_back stored a copy of the shape, so the new mass has to be written back into the
    // description.
    desc.mShapes[0] = shape;
    const phys::BodyId kinematic = world->CreateBody(desc);
    ASSERT_NE(kinematic, phys::kNoBody);
    world->ClearFlags(kinematic, phys::kFlagKinematic);
    // Clearing the flag would turn the mesh into a simulated body, so the request has no effect
    // and the flag must still be set.
    EXPECT_NE(world->GetFlags(kinematic) & phys::kFlagKinematic, 0u);
}

TEST(BulletWorld, InvalidDescriptionsMakeNoBody)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    // A valid description. Each case copies it and breaks it in its own way, so a refusal can be
    // put down to that change. The last line of the test creates a body from it unspoiled, which
    // shows the base was acceptable.
    const phys::BodyDesc good = BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 1.0f);
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(phys::BodyDesc& desc);
    };
    const Case cases[] = {
        {"no shapes", [](phys::BodyDesc& d) { d.mShapes.clear(); }},
        {"no mass", [](phys::BodyDesc& d) { d.mShapes[0].mMass = 0.0f; }},
        {"negative size", [](phys::BodyDesc& d) { d.mShapes[0].mHalfExtents.x = -1.0f; }},
        {"position not a number", [](phys::BodyDesc& d) { d.mPosition.y = NAN; }},
        {"infinite mass", [](phys::BodyDesc& d) { d.mShapes[0].mMass = INFINITY; }},
        {"unknown kind", [](phys::BodyDesc& d) { d.mShapes[0].mKind = 9; }},
        {"moving height field",
         [](phys::BodyDesc& d)
         {
             // This field is well formed, 2 x 2 with four samples. The description is not made
             // static, and that is the reason for refusal.
             auto field = std::make_shared<phys::HeightFieldDesc>();
             field->rows = 2;
             field->columns = 2;
             field->samples = {0, 0, 0, 0};
             d.mShapes[0].mKind = phys::Shape::kHeightField;
             d.mShapes[0].mHeightField = field;
         }},
        {"height field of the wrong size",
         [](phys::BodyDesc& d)
         {
             // A 3 x 3 field needs nine samples and gets four. The body is static here, so the
             // sample count is what is wrong.
             auto field = std::make_shared<phys::HeightFieldDesc>();
             field->rows = 3;
             field->columns = 3;
             field->samples = {0, 0, 0, 0};
             d.mStatic = true;
             d.mShapes[0].mKind = phys::Shape::kHeightField;
             d.mShapes[0].mHeightField = field;
         }},
    };
    for (const Case& c : cases)
    {
        phys::BodyDesc desc = good;
        c.spoil(desc);
        EXPECT_EQ(world->CreateBody(desc), phys::kNoBody) << c.what;
    }
    // Refused descriptions must leave nothing behind in the world.
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_NE(world->CreateBody(good), phys::kNoBody);
}

// What DropBox saw over a whole run: how many contacts were reported, and a copy of the earliest
// one. The copy is meaningful only when count is above 0.
struct Report
{
    int32_t count = 0;
    phys::Contact first;
};

// A box dropped on a flat field, its contacts summed over the steps.
Report DropBox(uint32_t boxFlags, float threshold, int32_t steps)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    AddField(*world, 9, 9, 1.0f, 0.001f, kit::Vector(-4.0f, 4.0f, 0.0f), Flat1000);
    const phys::BodyId box = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 2.0f), 0.5f, 2.0f));
    world->SetContactReportFlags(box, boxFlags);
    world->SetContactReportThreshold(box, threshold);
    Report report;
    std::vector<phys::Contact> contacts;
    for (int32_t i = 0; i < steps; ++i)
    {
        world->Step(kStep);
        // Taken after each step. The count relies on the call replacing what the vector held; if
        // it appended, one report would be counted again on later steps.
        world->TakeContacts(contacts);
        for (const phys::Contact& contact : contacts)
        {
            if (report.count++ == 0)
                report.first = contact;
            // the normal points from the second body towards the first
            const float up = contact.mBodyA == box ? 1.0f : -1.0f;
            // Either body may come first in a contact. If the box is second, the normal points
            // down from it to the ground, and the factor -1 turns it up again.
            EXPECT_GT(contact.mNormal.z * up, 0.9f);
        }
    }
    return report;
}

TEST(BulletWorld, AStartOfTouchIsReportedOnceWhenABodyAsks)
{
    struct Case
    {
        uint32_t flags;
        float threshold;
        int32_t reports;
    };
    // Without a request, or with the pair ignored, nothing is reported. A request gives a single
    // report for the landing and none for the rest that follows. The force variant passes with a
    // threshold of 0 and stays silent at 1e9, which the landing cannot reach.
    const Case cases[] = {
        {0, 0.0f, 0},
        {phys::kContactIgnorePair, 0.0f, 0},
        {phys::kContactNotifyForces | phys::kContactNotifyOnStartTouch, 0.0f, 1},
        {phys::kContactNotifyForces | phys::kContactNotifyOnStartTouchForceThreshold, 0.0f, 1},
        {phys::kContactNotifyForces | phys::kContactNotifyOnStartTouchForceThreshold, 1e9f, 0},
    };
    for (const Case& c : cases)
    {
        // two seconds: the box lands and rests
        const Report report = DropBox(c.flags, c.threshold, 120);
        EXPECT_EQ(report.count, c.reports) << c.flags;
        if (report.count == 0)
            continue;
        // The touch lies on the ground at 1 m and under the box: half size 0.5 plus the 0.01
        // contact margin. As for the force, stopping 2 kg within 1/60 s takes 120 N per m/s of
        // speed, so a landing faster than about 0.25 m/s exceeds the 29.43 asked for below.
        EXPECT_NEAR(report.first.mPoint.z, 1.0f, 0.05f);
        EXPECT_LE(std::fabs(report.first.mPoint.x), 0.51f);
        // landing at about 2.8 m/s: the force stops 2 kg within a step
        EXPECT_GT(report.first.mForce, 2.0f * 14.715f);
    }
}

TEST(BulletWorld, AReleasedBodyIsNeverReported)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    AddField(*world, 9, 9, 1.0f, 0.001f, kit::Vector(-4.0f, 4.0f, 0.0f), Flat1000);
    // The bottom of the box starts at 0.995, 5 mm inside the ground, so the first step already
    // makes a contact.
    const phys::BodyId box = world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 1.495f), 0.5f, 2.0f));
    world->SetContactReportFlags(box, phys::kContactNotifyForces | phys::kContactNotifyOnStartTouch);
    world->Step(kStep);
    world->ReleaseBody(box);
    std::vector<phys::Contact> contacts;
    // The contact was made before the release but is collected after it. It must be dropped, or
    // the caller would receive the id of a body that is gone.
    world->TakeContacts(contacts);
    EXPECT_TRUE(contacts.empty());
    EXPECT_FALSE(world->HasBody(box));
    // Asking for the position of a released id is allowed and yields 0 rather than the last height
    // near 1.5.
    EXPECT_EQ(world->GetPosition(box).z, 0.0f);
}

TEST(BulletWorld, DebugGeometryOutlinesShapesAndMarksContacts)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    AddField(*world, 3, 3, 1.0f, 0.001f, kit::Vector(-1.0f, 1.0f, 0.0f), Flat1000);
    // The box starts 1 mm inside the ground, so that there is a contact to mark after a few steps.
    world->CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 1.499f), 0.5f, 2.0f));
    RunSteps(*world, 10);
    phys::DebugGeometry geometry;
    world->GetDebugGeometry(geometry);
    int32_t outlines = 0;
    int32_t markers = 0;
    for (const phys::DebugLine& line : geometry.lines)
    {
        // A comparison adds 1 when the colour matches and 0 otherwise. The field has 2 x 2 cells
        // of two triangles, the 8 in the bound below; it is a minimum, as a triangle may take more
        // than one line.
        outlines += line.color == phys::kDebugShapeColor;
        markers += line.color == phys::kDebugContactColor;
    }
    // twelve box edges and the field's triangles
    EXPECT_GE(outlines, 12 + 8);
    EXPECT_GE(markers, 1);
}

TEST(BulletWorld, MaterialsStartWithIndexZero)
{
    std::unique_ptr<phys::World> world = MakeWorld();
    // A new world already holds one material, the default at index 0, so the first one created
    // gets index 1.
    EXPECT_EQ(world->GetMaterialCount(), 1);
    phys::Material material;
    ASSERT_TRUE(world->GetMaterial(0, material));
    EXPECT_EQ(material.staticFriction, 0.5f);
    EXPECT_EQ(material.dynamicFriction, 0.5f);
    EXPECT_EQ(material.restitution, 0.0f);
    EXPECT_EQ(world->CreateMaterial(phys::Material{0.1f, 0.3f, 0.3f}), 1);
    // Only 0 and 1 exist now: 2 is just past the end, and a negative index is refused too.
    EXPECT_FALSE(world->GetMaterial(2, material));
    EXPECT_FALSE(world->GetMaterial(-1, material));
}

TEST(BulletWorld, BouncesTakeTheAverageRestitutionOfThePair)
{
    // a ball of restitution 1 on ground of restitution 0 bounces with 0.5;
    // on ground of restitution 1 with about 1
    float heights[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<phys::World> world = MakeWorld();
        const int32_t bouncy = world->CreateMaterial(phys::Material{0.5f, 0.5f, 1.0f});
        phys::BodyDesc ground = BoxDesc(kit::Vector(0.0f, 0.0f, -1.0f), 1.0f, 0.0f);
        ground.mStatic = true;
        ground.mShapes[0].mHalfExtents = kit::Vector(5.0f, 5.0f, 1.0f);
        // Index 0 is the default material with restitution 0, so the pair averages (0 + 1) / 2 =
        // 0.5 in the first round and 1 in the second.
        ground.mShapes[0].mMaterial = i == 0 ? 0 : bouncy;
        world->CreateBody(ground);
        phys::BodyDesc ball;
        phys::Shape sphere;
        sphere.mKind = phys::Shape::kSphere;
        sphere.mRadius = 0.2f;
        sphere.mMass = 1.0f;
        sphere.mMaterial = bouncy;
        ball.mShapes.push_back(sphere);
        // The ground's top is at z 0 and the ball's radius is 0.2, so its lowest point falls 2 m.
        // At restitution 0.5 it should rise to 0.25 x 2 = 0.5 m, at 1 to nearly 2 m; the 1.5 asked
        // for leaves room for losses.
        ball.mPosition = kit::Vector(0.0f, 0.0f, 2.2f);
        const phys::BodyId id = world->CreateBody(ball);
        // fall, bounce and note the highest point after the bounce
        bool bounced = false;
        for (int step = 0; step < 180; ++step)
        {
            world->Step(kStep);
            const float vz = world->GetLinearVelocity(id).z;
            // Latches at the first upward velocity. Without it the starting height of 2 m would be
            // taken for the peak.
            bounced = bounced || vz > 0.0f;
            if (bounced)
                heights[i] = std::max(heights[i], world->GetPosition(id).z - 0.2f);
        }
    }
    // a bounce at speed e x v rises e squared as high
    EXPECT_NEAR(heights[0], 0.5f, 0.15f);
    EXPECT_GT(heights[1], 1.5f);
}

TEST(BulletWorld, AllocationsAreCountedAndReturned)
{
    // The counters belong to the process and not to one world, so they are compared with this
    // reading instead of with 0.
    const phys::BulletMemoryCounters before = phys::GetBulletMemoryCounters();
    {
        // The inner scope destroys the world before the last reading; otherwise its memory would
        // still count as held.
        std::unique_ptr<phys::World> world = MakeWorld();
        for (int i = 0; i < 10; ++i)
            world->CreateBody(BoxDesc(kit::Vector(i * 2.0f, 0.0f, 0.0f), 0.5f, 1.0f));
        RunSteps(*world, 10);
        const phys::BulletMemoryCounters during = phys::GetBulletMemoryCounters();
        EXPECT_GT(during.blocksHeld, before.blocksHeld);
        EXPECT_GT(during.bytesHeld, before.bytesHeld);
        EXPECT_GT(during.allocations, before.allocations);
        // The high-water mark is a peak, so it can never be below what is held now.
        EXPECT_GE(during.highWater, during.bytesHeld);
    }
    const phys::BulletMemoryCounters after = phys::GetBulletMemoryCounters();
    EXPECT_EQ(after.bytesHeld, before.bytesHeld);
    EXPECT_EQ(after.blocksHeld, before.blocksHeld);
}

} // namespace

namespace
{

// Damping slows a body by about exp(-rate) a second; 1 or more (a ragdoll's
// 1 and 30) slows it but never stops it dead.
TEST(BulletWorldDamping, DampingSlowsButNeverStopsABody)
{
    struct Case
    {
        float linear;
        float angular;
        float spinAfterOneSecond;
    };
    // Starting from 1 rad/s, a rate below 1 leaves 1 - rate after a second, so 0.5 leaves 0.5.
    // From 1 up it leaves exp(-rate): 0.1353 for 2, and about 1e-13 for 30, which is listed as 0.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f}, {0.05f, 0.5f, 0.5f}, {1.0f, 2.0f, 0.1353f}, {2.0f, 30.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.linear << " " << c.angular);
        std::unique_ptr<phys::World> world = MakeWorld();
        world->SetGravity(kit::Vector(0, 0, 0));
        const phys::BodyId body = world->CreateBody(BoxDesc(kit::Vector(0, 0, 10), 0.5f, 1.0f));
        world->SetDamping(body, c.linear, c.angular);
        world->SetLinearVelocity(body, kit::Vector(1, 0, 0));
        world->SetAngularVelocity(body, kit::Vector(0, 0, 1));
        for (int i = 0; i < 60; ++i)
            world->Step(kStep);
        // The same split at 1 for the linear rate: 0.05 leaves 0.95, and 2 leaves exp(-2) = 0.135.
        // The formula 1 - rate would reach zero at 1, which is why the exponential takes over
        // there.
        EXPECT_NEAR(world->GetLinearVelocity(body).x, c.linear < 1.0f ? 1.0f - c.linear : std::exp(-c.linear),
                    0.03f);
        // A body stopped dead in its first step could have travelled at most 1/60 = 0.017 m. Even
        // at rate 2 a gradual slowing covers about 0.43 m.
        EXPECT_GT(world->GetPosition(body).x, 0.1f);
        const float spin = world->GetAngularVelocity(body).z;
        EXPECT_NEAR(spin, c.spinAfterOneSecond, 0.03f);
        // The tolerance above would accept a spin of exactly 0 for rate 30, so this line demands
        // that a trace of it remains.
        EXPECT_GT(spin, 0.0f);
    }
}

} // namespace
