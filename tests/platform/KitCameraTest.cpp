/*
 * Checks projection, picking rays, fields of view and visibility against values worked out by
 * hand. The tests share the global main render context and main camera, so each sets the size and
 * angles it needs through View before asking anything. With a zero orientation the camera looks
 * along +x, with +y to the left and +z up. The frustum test sets no position, and its expected
 * results hold for a camera at the origin.
 */
#include "KitTestModels.h"

#include "platform/kit/KitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

using kit::Vector;
using kittest::KitFixture;

namespace
{

class KitCamera : public KitFixture
{
protected:
    // The main render context at this size and field of view.
    static kit::RenderContext& View(int32_t width, int32_t height, float fovX, float fovY)
    {
        kit::RenderContext& rc = kit::GetMainRenderContext();
        rc.SetSize(width, height);
        // An angle of 0 is derived from the other angle and the aspect.
        rc.SetFOV(fovX, fovY);
        return rc;
    }
};

} // namespace

TEST_F(KitCamera, ProjectionPutsTheViewAxisAtTheCentre)
{
    kit::RenderContext& rc = View(800, 600, 90.0f, 0.0f);
    kit::GetMainCamera().SetPosition(Vector(0, 0, 0));
    kit::GetMainCamera().SetOrientation(Vector(0, 0, 0));
    float x = -1, y = -1;
    ASSERT_TRUE(rc.Project2D(Vector(100, 0, 0), x, y));
    EXPECT_FLOAT_EQ(x, 400.0f);
    EXPECT_FLOAT_EQ(y, 300.0f);
    // 90 degrees across: a point as far left as ahead is the left edge.
    ASSERT_TRUE(rc.Project2D(Vector(10, 10, 0), x, y));
    // Half of 90 degrees is 45, whose tangent is 1, so 10 left at 10 ahead spans the whole half
    // width: 400 - 400 = 0.
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    // Up is towards the top.
    ASSERT_TRUE(rc.Project2D(Vector(10, 0, 1), x, y));
    EXPECT_LT(y, 300.0f);
    // Off the side still projects; behind does not and leaves x, y alone.
    EXPECT_TRUE(rc.Project2D(Vector(10, 11, 0), x, y));
    EXPECT_LT(x, 0.0f);
    // Marker values, to show that a failed projection writes nothing.
    x = y = 7.0f;
    EXPECT_FALSE(rc.Project2D(Vector(-10, 0, 0), x, y));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
}

TEST_F(KitCamera, ScreenRaysInvertTheProjection)
{
    kit::RenderContext& rc = View(1024, 768, 0.0f, 45.0f);
    kit::Camera& cam = kit::GetMainCamera();
    cam.SetPosition(Vector(50, -20, 300));
    cam.SetOrientation(Vector(30, 40, 0)); // looking down at 40 degrees
    const Vector target(400, 120, 5);
    float x, y;
    ASSERT_TRUE(rc.Project2D(target, x, y));
    Vector start, dir;
    rc.GetTraceDirFromScreenPos(x, y, start, dir);
    EXPECT_TRUE(start.IsNear(cam.GetPosition(), 0.0f));
    EXPECT_NEAR(dir.Length(), 1.0f, 1e-5f);
    EXPECT_TRUE(dir.IsNear((target - start).Normalized(), 1e-4f));
    // The centre pixel looks along the camera.
    rc.GetTraceDirFromScreenPos(512, 384, start, dir);
    EXPECT_TRUE(dir.IsNear(cam.GetDirection(), 1e-5f));
}

TEST_F(KitCamera, FinalFieldOfViewFollowsTheAspect)
{
    kit::RenderContext& rc = View(1600, 900, 0.0f, 45.0f);
    float fx, fy;
    rc.GetFinalFOV(fx, fy);
    EXPECT_FLOAT_EQ(fy, 45.0f);
    // The tangents of the half angles scale with the aspect, not the angles: 0.4142 * 16 / 9 is
    // 0.736, so fx is about 72.7 degrees and not 80.
    EXPECT_NEAR(std::tan(fx * kit::kDegToRad / 2), std::tan(22.5f * kit::kDegToRad) * 16.0f / 9.0f, 1e-5f);
    rc.SetFOV(90.0f, 0.0f);
    rc.GetFinalFOV(fx, fy);
    EXPECT_FLOAT_EQ(fx, 90.0f);
    EXPECT_LT(fy, 90.0f);
}

TEST_F(KitCamera, FrustumSeesSpheresAndEntities)
{
    kit::RenderContext& rc = View(1000, 1000, 90.0f, 90.0f);
    rc.SetClipPlanes(1.0f, 1000.0f);
    kit::GetMainCamera().SetOrientation(Vector(0, 0, 0));
    // The side planes lie at 45 degrees. The centre (100, 150, 0) is (150 - 100) / 1.414, about
    // 35.4, outside one, so radius 1 misses and 40 reaches in. The last sphere ends at x = 0.6,
    // short of the near plane at 1.
    const struct
    {
        Vector centre;
        float radius;
        bool seen;
    } cases[] = {
        {{100, 0, 0}, 1, true},      {{-100, 0, 0}, 1, false}, {{100, 150, 0}, 1, false},
        {{100, 150, 0}, 40, true},   {{2000, 0, 0}, 1, false}, {{100, 0, -99}, 1, true},
        {{0.5f, 0, 0}, 0.1f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rc.IsSphereVisible(c.centre, c.radius), c.seen) << c.centre.x << "," << c.centre.y;

    files["box.model"] = kittest::BoxGltf(Vector(5, 5, 5));
    kit::Entity* ahead = Create("box.model", Vector(100, 0, 0));
    kit::Entity* behind = Create("box.model", Vector(-100, 0, 0));
    EXPECT_TRUE(rc.IsEntityVisible(*ahead));
    EXPECT_FALSE(rc.IsEntityVisible(*behind));
    // The exclusion skips the frustum check, so even the box behind counts as visible.
    behind->SetExcludeFromVisTest(true);
    EXPECT_TRUE(rc.IsEntityVisible(*behind));
    ahead->SetVisibleBitmask(0);
    EXPECT_FALSE(rc.IsEntityVisible(*ahead));
    // Non-zero again, so the refusal below comes from the filter: 2 and 1 share no bit.
    ahead->SetVisibleBitmask(2);
    rc.SetRenderFilterMask(1);
    EXPECT_FALSE(rc.IsEntityVisible(*ahead));
}
