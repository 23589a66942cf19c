// A ray query tests the kinds of bodies it is asked for: the static ones,
// the others (moving and kinematic), or all. Both worlds answer alike.

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysWorld.h"
#include "platform/physics/RecordingWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Half extents of 1 put the top face one unit above the given position, so a box created at z 4
// has its top at 5.
phys::BodyDesc Box(const kit::Vector& position, float mass, bool isStatic, bool kinematic)
{
    phys::BodyDesc desc;
    phys::Shape shape;
    shape.mKind = phys::Shape::kBox;
    shape.mHalfExtents = kit::Vector(1.0f, 1.0f, 1.0f);
    shape.mMass = mass;
    desc.mShapes.push_back(shape);
    desc.mPosition = position;
    desc.mStatic = isStatic;
    desc.mKinematic = kinematic;
    return desc;
}

// Holds a factory rather than a world, so each test run builds its own and no bodies carry over
// from another run.
struct WorldKind
{
    const char* name;
    std::function<std::unique_ptr<phys::World>()> make;
};

class RayShapesTest : public testing::TestWithParam<WorldKind>
{
};

// A static box (top 2) with a kinematic box on it (top 5), and beside them
// a moving box (top 5) over nothing; one box that goes kinematic later.
TEST_P(RayShapesTest, AStaticRayMeetsOnlyStaticBodies)
{
    std::unique_ptr<phys::World> world = GetParam().make();
    ASSERT_NE(world, nullptr);
    // With no gravity and no Step call here, the boxes stay where they were created, which the
    // expected tops rely on.
    world->SetGravity(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(world->CreateBody(Box(kit::Vector(0.0f, 0.0f, 1.0f), 0.0f, true, false)), phys::kNoBody);
    ASSERT_NE(world->CreateBody(Box(kit::Vector(0.0f, 0.0f, 4.0f), 10.0f, false, true)), phys::kNoBody);
    ASSERT_NE(world->CreateBody(Box(kit::Vector(4.0f, 0.0f, 4.0f), 10.0f, false, false)), phys::kNoBody);
    const phys::BodyId later = world->CreateBody(Box(kit::Vector(8.0f, 0.0f, 4.0f), 10.0f, false, false));
    ASSERT_NE(later, phys::kNoBody);
    // This body is created as a moving one and becomes kinematic only through the flag, so the x 8
    // rows check that a ray still sorts it with the non-static bodies after the change.
    world->RaiseFlags(later, phys::kFlagKinematic);

    struct Case
    {
        float x;
        phys::RayShapes shapes;
        bool hit;
        float top;
    };
    // At x 0 the static ray has to pass through the kinematic box (top 5) and stop on the static
    // one below it, at 1 + 1 = 2. At x 4 and 8 nothing static lies below, so the static ray
    // misses.
    const Case cases[] = {
        {0.0f, phys::RayShapes::kAll, true, 5.0f},     {0.0f, phys::RayShapes::kStatic, true, 2.0f},
        {0.0f, phys::RayShapes::kDynamic, true, 5.0f}, {4.0f, phys::RayShapes::kAll, true, 5.0f},
        {4.0f, phys::RayShapes::kStatic, false, 0.0f}, {4.0f, phys::RayShapes::kDynamic, true, 5.0f},
        {8.0f, phys::RayShapes::kStatic, false, 0.0f}, {8.0f, phys::RayShapes::kDynamic, true, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " shapes " << static_cast<int>(c.shapes));
        kit::Vector impact;
        kit::Vector normal;
        float distance = 0.0f;
        // The ray starts at z 10 and runs 20 units down to z -10, well past the boxes, so a miss
        // comes from the shape filter and not from the length.
        const bool hit = world->Raycast(kit::Vector(c.x, 0.0f, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 20.0f,
                                        impact, normal, distance, c.shapes);
        ASSERT_EQ(hit, c.hit);
        if (!hit)
            continue;
        EXPECT_NEAR(impact.z, c.top, 0.05f);
        // Distance is compared with the reported impact, not with the table, so it must agree
        // closely even where the surface height uses its wider tolerance.
        EXPECT_NEAR(distance, 10.0f - impact.z, 1e-3f);
        EXPECT_GT(normal.z, 0.9f);
    }
}

// The lambda turns the world's name into the test's suffix; googletest needs these names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Worlds, RayShapesTest,
                         testing::Values(WorldKind{"Bullet", [] { return phys::MakeBulletWorld(); }},
                                         WorldKind{"Recording",
                                                   [] { return std::make_unique<phys::RecordingWorld>(); }}),
                         [](const testing::TestParamInfo<WorldKind>& info) { return info.param.name; });

} // namespace
