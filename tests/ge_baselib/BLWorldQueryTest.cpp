/*
 * Checks world tracing, ground height lookup, screen projection, ground circles and entity
 * creation against small scenes built in code. A shared fixture registers entity classes and a
 * cube model, and tests may add a sloped height field behind the physics hook. The code under test
 * reaches the physics scene, the editor's ray, the grid and line drawing through the global hooks,
 * so each test installs the ones it needs before it calls. The hooks, game, model manager, camera
 * and render context are global state, which the fixture resets after each test.
 */
#include "ge_baselib/BLWorldQuery.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitHeightField.h"
#include "platform/kit/KitModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using kit::Vector;

namespace
{

// A cube of side 2 * half around the origin, built in code.
std::shared_ptr<kit::Model> Cube(float half, int surfaces = 1)
{
    std::vector<Vector> v;
    // Bits 0, 1 and 2 of c choose the sign of x, y and z, so corner 5 (binary 101) is (half,
    // -half, half). The index list relies on this numbering.
    for (int c = 0; c < 8; ++c)
        v.emplace_back((c & 1) ? half : -half, (c & 2) ? half : -half, (c & 4) ? half : -half);
    // Two triangles per face, wound so that their right-hand normals point outwards: 0, 2, 1 on
    // the bottom face gives -z. Swapping two indices turns a triangle inside out.
    const std::vector<int32_t> idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    auto m = std::make_shared<kit::Model>();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(m->SetGeometry("cube", v, idx, std::vector<kit::Surface>(static_cast<size_t>(surfaces))));
    return m;
}

class WorldQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entities are created by class name, so the names must be registered before a test
        // creates any. A plain kit::Entity is enough behind each of them.
        for (const char* name : {"VxPhysXEntity", "Emitter_cl", "BaseGameEntity_cl"})
            kit::EntityClassRegistry::Register(
                name, []() -> std::unique_ptr<kit::Entity> { return std::make_unique<kit::Entity>(); });
        kit::GetModelManager().AddModel("cube.model", Cube(10.0f));
    }
    void TearDown() override
    {
        // Test hooks capture the fixture or locals of a test body by reference. Left installed,
        // they would point at dead objects in the next test.
        GetWorldHooks() = BLWorldHooks();
        kit::GetGame().Clear();
        kit::GetModelManager().Clear();
        kit::GetMainCamera() = kit::Camera();
        kit::GetMainRenderContext() = kit::RenderContext();
    }

    // A slope in physics units: 3 x 3 samples 10 apart from (0, 0), height
    // 0.5 per unit along x. The hook counts its calls.
    void InstallSlope()
    {
        // The samples run along x first, so each group 0, 5, 10 is one row. The field covers 0 to
        // 20 physics units on both axes, or 0 to 1000 engine units. A failed ASSERT leaves just
        // this helper, before the hook is installed, and the calling test carries on.
        ASSERT_TRUE(mField.Init(3, 3, 10.0f, 0.0f, 0.0f, {0, 5, 10, 0, 5, 10, 0, 5, 10}));
        GetWorldHooks().physicsRaycast = [this](const Vector& o, const Vector& d, float max, Vector& impact,
                                                Vector& normal, float& distance)
        {
            // Counted before the raycast, so a miss counts too and zero means the hook was never
            // asked.
            ++mPhysicsCalls;
            kit::RayHit hit;
            if (!mField.RaycastClosest(o, d, max, hit))
                return false;
            impact = hit.impact;
            normal = hit.normal;
            distance = hit.distance;
            return true;
        };
    }

    kit::HeightField mField;
    int mPhysicsCalls = 0;
};

} // namespace

TEST_F(WorldQuery, NoOptionsTraceNothingAndLeaveTheRecord)
{
    // Both a slope and a cube on the line are present, so the false result comes from the zero
    // options and not from an empty world.
    InstallSlope();
    kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(0, 0, 0), "cube.model", nullptr);
    BLTraceHit out;
    out.distance = -7.0f;
    EXPECT_FALSE(TraceWorldLine(Vector(-100, 0, 0), Vector(100, 0, 0), 0, &out, -1, nullptr));
    EXPECT_EQ(out.distance, -7.0f);
    EXPECT_EQ(out.hit, 0);
    EXPECT_EQ(mPhysicsCalls, 0);
}

TEST_F(WorldQuery, EngineHitIsTriedFirstAndEndsTheTrace)
{
    InstallSlope();
    kit::Entity* cube =
        kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(500, 500, 100), "cube.model", nullptr);
    ASSERT_NE(cube, nullptr);
    BLTraceHit out;
    ASSERT_TRUE(TraceWorldLine(Vector(500, 500, 1000), Vector(500, 500, -1000),
                               kBLTraceEngine | kBLTracePhysics, &out, -1, nullptr));
    EXPECT_EQ(mPhysicsCalls, 0);
    EXPECT_EQ(out.entity, cube);
    EXPECT_EQ(out.hit, 1);
    // The cube's centre is at z 100 and its half side is 10, so the top is at 110, which is 890
    // below the start at 1000.
    EXPECT_NEAR(out.point.z, 110.0f, 1e-3f);
    EXPECT_NEAR(out.distance, 890.0f, 1e-2f);
    EXPECT_TRUE(out.normal.IsNear(Vector(0, 0, 1), 1e-5f));

    // Leaving the cube out falls through to the physics scene.
    ASSERT_TRUE(TraceWorldLine(Vector(500, 500, 1000), Vector(500, 500, -1000),
                               kBLTraceEngine | kBLTracePhysics, &out, -1, cube));
    EXPECT_EQ(mPhysicsCalls, 1);
    EXPECT_EQ(out.entity, nullptr);
}

TEST_F(WorldQuery, PhysicsTracesAreScaledBothWays)
{
    InstallSlope();
    // Engine (x, y) = (750, 250) is physics (15, 5): slope height 7.5,
    // which is 375 engine units.
    EXPECT_NEAR(TraceGroundHeight(750.0f, 250.0f), 375.0f, 0.01f);
    // x 500 is physics 10, where the slope is 5 high, or 250 engine units. The 9999 passed as z
    // does not show in the result.
    EXPECT_NEAR(GetGroundHeightAt(Vector(500.0f, 100.0f, 9999.0f)), 250.0f, 0.01f);
    BLTraceHit out;
    ASSERT_TRUE(
        TraceWorldLine(Vector(750, 250, 1000), Vector(750, 250, -1000), kBLTracePhysics, &out, -1, nullptr));
    // In physics units the ray falls from 20 to 7.5. That distance of 12.5 must be scaled back by
    // 50 to give 625.
    EXPECT_NEAR(out.distance, 625.0f, 0.05f);
    // A rise of 0.5 per unit along x gives this direction. A normal must keep unit length, so it
    // is not scaled like the point and distance.
    EXPECT_TRUE(out.normal.IsNear(Vector(-0.5f, 0, 1).Normalized(), 1e-5f));
    EXPECT_EQ(out.point.w, 1.0f);
    // Above a hole in the world, and without any physics scene: 0.
    EXPECT_EQ(TraceGroundHeight(5000.0f, 5000.0f), 0.0f);
    GetWorldHooks().physicsRaycast = nullptr;
    EXPECT_EQ(TraceGroundHeight(750.0f, 250.0f), 0.0f);
    EXPECT_FALSE(
        TraceWorldLine(Vector(750, 250, 1000), Vector(750, 250, -1000), kBLTracePhysics, &out, -1, nullptr));
}

TEST_F(WorldQuery, CameraGroundPointLooksAlongTheView)
{
    // Starts with other values to show that a lookup without a ground hit still overwrites the
    // output, with the origin.
    kit::Vector out(1, 2, 3);
    GetCameraGroundPoint(out);
    EXPECT_TRUE(out.IsNear(Vector(0, 0, 0), 0.0f));
    EXPECT_EQ(out.w, 1.0f);

    InstallSlope();
    kit::Camera& cam = kit::GetMainCamera();
    cam.SetPosition(Vector(250, 250, 2000));
    cam.SetOrientation(Vector(0, 90, 0)); // straight down
    GetCameraGroundPoint(out);
    EXPECT_NEAR(out.x, 250.0f, 0.01f);
    // x 250 is physics 5, where the slope is 2.5 high, or 125 engine units.
    EXPECT_NEAR(out.z, 125.0f, 0.01f);
}

TEST_F(WorldQuery, ScreenTracesAndProjection)
{
    kit::Entity* cube =
        kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(300, 0, 0), "cube.model", nullptr);
    kit::RenderContext& rc = kit::GetMainRenderContext();
    rc.SetSize(640, 480);
    BLTraceHit out;
    ASSERT_TRUE(TraceFromScreen(320, 240, kBLTraceEngine, &out, -1, nullptr));
    EXPECT_EQ(out.entity, cube);
    // The default camera looks along +x from the origin, so the centre pixel meets the cube's near
    // face at 300 - 10. The corner pixel's ray passes the cube by.
    EXPECT_NEAR(out.point.x, 290.0f, 1e-3f);
    EXPECT_FALSE(TraceFromScreen(0, 0, kBLTraceEngine, &out, -1, nullptr));

    float x = -1, y = -1;
    EXPECT_TRUE(ProjectToScreen(Vector(300, 0, 0), x, y));
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    x = y = 5.0f;
    EXPECT_TRUE(ProjectToScreen(Vector(-300, 0, 0), x, y)); // behind: true, outputs untouched
    EXPECT_EQ(x, 5.0f);
}

TEST_F(WorldQuery, ScreenRayToHeightNeedsTheEditorsRay)
{
    kit::Vector out(9, 9, 9);
    // Without the hook there is no ray to intersect, so the call fails.
    EXPECT_FALSE(ScreenRayToHeight(10, 10, 0, out));
    GetWorldHooks().screenToWorldRay = [](float, float, Vector& start, Vector& end)
    {
        start = Vector(0, 0, 100);
        end = Vector(100, 0, 0);
    };
    ASSERT_TRUE(ScreenRayToHeight(10, 10, 50, out));
    // The ray drops from z 100 to 0 while x goes from 0 to 100, so it crosses height 50 halfway,
    // at x 50.
    EXPECT_TRUE(out.IsNear(Vector(50, 0, 50), 1e-3f));
    GetWorldHooks().screenToWorldRay = [](float, float, Vector& start, Vector& end)
    {
        start = Vector(0, 0, 100);
        end = Vector(100, 0, 100);
    };
    // A level ray at z 100 never reaches height 50.
    EXPECT_FALSE(ScreenRayToHeight(10, 10, 50, out));
}

TEST_F(WorldQuery, CameraRays)
{
    const kit::Matrix3 level = kit::Matrix3::Identity();
    kit::Vector out;
    // The screen centre looks straight ahead.
    CameraRayPoint(Vector(10, 20, 30), level, 2, 640, 480, 320, 240, out);
    // The point lies 32000 units along the ray: 10 + 32000 in x.
    EXPECT_TRUE(out.IsNear(Vector(32010, 20, 30), 1e-2f));
    // A pixel to the left looks left (+y).
    CameraRayPoint(Vector(0, 0, 0), level, 2, 640, 480, 0, 240, out);
    EXPECT_GT(out.y, 0.0f);
    EXPECT_FALSE(CameraRayToHeight(Vector(0, 0, 100), level, 2, 640, 480, 320, 240, 0, out));
    // Looking down at 45 degrees from 100 up reaches the ground 100 ahead.
    ASSERT_TRUE(
        CameraRayToHeight(Vector(0, 0, 100), kit::EulerToMatrix(0, 45, 0), 2, 640, 480, 320, 240, 0, out));
    EXPECT_TRUE(out.IsNear(Vector(100, 0, 0), 1e-2f));
}

TEST_F(WorldQuery, GroundCircleFollowsTheGrid)
{
    std::vector<std::pair<Vector, Vector>> lines;
    GetWorldHooks().drawLine3D =
        [&lines](const Vector& a, const Vector& b, uint8_t, uint8_t, uint8_t, uint8_t alpha, float)
    {
        EXPECT_EQ(alpha, 255);
        lines.emplace_back(a, b);
    };
    DrawGroundCircle(Vector(100, 100, 0), 10, 0, 255, 0, 0, 1.0f);
    // Zero segments draw nothing.
    EXPECT_TRUE(lines.empty());
    DrawGroundCircle(Vector(100, 100, 0), 10, 4, 255, 0, 0, 1.0f);
    ASSERT_EQ(lines.size(), 4u);
    // Four segments put the corners a quarter turn apart, from +x towards +y. With no grid hook
    // the ground counts as 0, and the lines float 2.5 above it.
    EXPECT_TRUE(lines[0].first.IsNear(Vector(110, 100, 2.5f), 1e-4f));
    EXPECT_TRUE(lines[0].second.IsNear(Vector(100, 110, 2.5f), 1e-4f));
    // The last segment must end where the first began, or the circle stays open.
    EXPECT_TRUE(lines[3].second.IsNear(lines[0].first, 1e-4f));

    lines.clear();
    GetWorldHooks().gridGroundHeight = [](float x, float, float z)
    {
        EXPECT_EQ(z, 32000.0f);
        return x * 0.5f;
    };
    DrawGroundCircle(Vector(100, 100, 0), 10, 2, 0, 0, 255, 2.0f);
    ASSERT_EQ(lines.size(), 2u);
    // Each end gets its own ground height: x 110 gives 55 and x 90 gives 45, plus the lift of 2.5.
    EXPECT_NEAR(lines[0].first.z, 57.5f, 1e-4f);
    EXPECT_NEAR(lines[0].second.z, 47.5f, 1e-4f);
}

TEST_F(WorldQuery, EntitiesByKindWithSurfaceSettings)
{
    EXPECT_STREQ(GetGameEntityClassName(0), "VxPhysXEntity");
    EXPECT_EQ(CreateGameEntity(3, Vector(), "cube.model", nullptr, nullptr), nullptr);

    BLSurfaceSettings s;
    s.materialValues[0] = 2.0f;
    s.materialValues[1] = 8.0f;
    kit::Entity* e = CreateGameEntity(kBLEntityBaseGame, Vector(1, 2, 3), "cube.model", "", &s);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetClassName(), "BaseGameEntity_cl");
    kit::Model* m = e->GetModel();
    EXPECT_EQ(m->GetSurfaceByIndex(0)->materialValues[1], 8.0f);
    EXPECT_EQ(m->GetSurfaceByIndex(0)->blendMode, 0);
    // Two values changed, yet one call rebuilds the shader once.
    EXPECT_EQ(m->GetShaderRebuildCount(), 1);

    // Nothing differs now: no rebuild unless forced.
    ApplySurfaceSettings(e, s, false);
    EXPECT_EQ(m->GetShaderRebuildCount(), 1);
    ApplySurfaceSettings(e, s, true);
    EXPECT_EQ(m->GetShaderRebuildCount(), 2);

    s.transparent = true;
    s.alphaThreshold = 0.3f;
    ApplySurfaceSettings(e, s, false);
    EXPECT_EQ(m->GetSurfaceByIndex(0)->blendMode, 4);
    EXPECT_FLOAT_EQ(m->GetSurfaceByIndex(0)->alphaThreshold, 0.3f);
    // A blending surface keeps blending with the threshold switched off.
    s.transparent = false;
    ApplySurfaceSettings(e, s, false);
    EXPECT_EQ(m->GetSurfaceByIndex(0)->blendMode, 4);
    // With transparent off, the 0.3 still held in s is ignored and -1 is written.
    EXPECT_FLOAT_EQ(m->GetSurfaceByIndex(0)->alphaThreshold, -1.0f);

    // The emitter kind never takes surface settings.
    kit::GetModelManager().AddModel("cube2.model", Cube(1.0f));
    // Differs from the fresh surface's 0, so a wrongly applied setting would show below.
    s.materialValues[0] = 5.0f;
    kit::Entity* emitter = CreateGameEntity(kBLEntityEmitter, Vector(), "cube2.model", nullptr, &s);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetModel()->GetShaderRebuildCount(), 0);
    EXPECT_EQ(emitter->GetModel()->GetSurfaceByIndex(0)->materialValues[0], 0.0f);
    // No model: nothing applied, nothing fails.
    ApplySurfaceSettings(CreateGameEntity(kBLEntityPhysics, Vector(), nullptr, nullptr, nullptr), s, true);
}
