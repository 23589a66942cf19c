#include "KitTestModels.h"

#include "platform/kit/KitCollision.h"
#include "platform/kit/KitHeightField.h"

#include <gtest/gtest.h>

#include <cmath>

using kit::Vector;
using kittest::KitFixture;

using KitCollision = KitFixture;

// A 40 x 2 x 2 bar turned 90 degrees about z stands along y at x = 100.
TEST_F(KitCollision, TraceHitsARotatedEntitysTriangles)
{
    files["bar.model"] = kittest::BoxGltf(Vector(20, 1, 1));
    kit::Entity* bar = Create("bar.model", Vector(100, 0, 0));
    ASSERT_NE(bar, nullptr);
    bar->SetOrientation(Vector(90, 0, 0));
    const kit::CollisionToolkit& tk = kit::GetCollisionToolkit();

    kit::TraceHit hit;
    // Along x at y = 15: only the turned bar reaches there.
    ASSERT_EQ(tk.TraceLine(Vector(0, 15, 0), Vector(200, 15, 0), -1, nullptr, nullptr, &hit), 0);
    EXPECT_TRUE(hit.point.IsNear(Vector(99, 15, 0), 1e-3f));
    EXPECT_TRUE(hit.normal.IsNear(Vector(-1, 0, 0), 1e-5f));
    EXPECT_NEAR(hit.distance, 99.0f, 1e-3f);
    EXPECT_EQ(hit.entity, bar);
    EXPECT_GE(hit.triangle, 0);

    // Unturned it would be missed; beyond its end it is missed.
    kit::TraceHit untouched;
    untouched.distance = -5.0f;
    EXPECT_EQ(tk.TraceLine(Vector(0, 25, 0), Vector(200, 25, 0), -1, nullptr, nullptr, &untouched), 1);
    EXPECT_EQ(untouched.distance, -5.0f);
    // A segment that stops short is free.
    EXPECT_EQ(tk.TraceLine(Vector(0, 15, 0), Vector(98, 15, 0), -1, nullptr, nullptr, nullptr), 1);
    // From the other side the normal faces the other way.
    ASSERT_EQ(tk.TraceLine(Vector(200, 0, 0), Vector(0, 0, 0), -1, nullptr, nullptr, &hit), 0);
    EXPECT_TRUE(hit.normal.IsNear(Vector(1, 0, 0), 1e-5f));
}

TEST_F(KitCollision, AccuracyFilterAndIgnoredEntities)
{
    files["box.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    kit::Entity* near = Create("box.model", Vector(10, 0, 0));
    kit::Entity* far = Create("box.model", Vector(20, 0, 0));
    const kit::CollisionToolkit& tk = kit::GetCollisionToolkit();
    const Vector a(0, 0, 0), b(30, 0, 0);
    kit::TraceHit hit;
    ASSERT_EQ(tk.TraceLine(a, b, -1, nullptr, nullptr, &hit), 0);
    EXPECT_EQ(hit.entity, near);
    ASSERT_EQ(tk.TraceLine(a, b, -1, near, nullptr, &hit), 0);
    EXPECT_EQ(hit.entity, far);
    EXPECT_EQ(tk.TraceLine(a, b, -1, near, far, &hit), 1);

    near->SetTraceAccuracy(kit::kTraceIgnore);
    ASSERT_EQ(tk.TraceLine(a, b, -1, nullptr, nullptr, &hit), 0);
    EXPECT_EQ(hit.entity, far);
    near->SetTraceAccuracy(kit::kTracePolygons);
    near->SetTraceBitmask(2);
    ASSERT_EQ(tk.TraceLine(a, b, 1, nullptr, nullptr, &hit), 0);
    EXPECT_EQ(hit.entity, far);

    // A custom trace box 5 wide is met earlier than the model.
    near->SetTraceAccuracy(kit::kTraceCustomBox);
    near->SetCustomTraceBBox(kit::BoundingBox(Vector(-5, -5, -5), Vector(5, 5, 5)));
    ASSERT_EQ(tk.TraceLine(a, b, -1, nullptr, nullptr, &hit), 0);
    EXPECT_EQ(hit.entity, near);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_TRUE(hit.normal.IsNear(Vector(-1, 0, 0), 1e-5f));

    // Against a given set only.
    ASSERT_EQ(tk.TraceLineEntities(a, b, {far}, &hit), 0);
    EXPECT_EQ(hit.entity, far);
    EXPECT_EQ(tk.TraceLineEntities(a, b, {}, &hit), 1);
}

namespace
{

// 3 x 3 samples, spacing 10, origin (0, 0): a slope rising 0.5 per unit
// along x, and a bump in the middle sample.
kit::HeightField Slope()
{
    kit::HeightField f;
    EXPECT_TRUE(f.Init(3, 3, 10.0f, 0.0f, 0.0f, {0, 5, 10, 0, 5, 10, 0, 5, 10}));
    return f;
}

} // namespace

TEST(KitHeightField, BilinearHeightAndNormal)
{
    kit::HeightField f = Slope();
    float h = 0;
    ASSERT_TRUE(f.GetHeight(5.0f, 7.0f, h));
    EXPECT_FLOAT_EQ(h, 2.5f);
    Vector n;
    ASSERT_TRUE(f.GetNormal(5.0f, 7.0f, n));
    EXPECT_TRUE(n.IsNear(Vector(-0.5f, 0, 1).Normalized(), 1e-5f));
    EXPECT_FALSE(f.GetHeight(-1.0f, 5.0f, h));
    EXPECT_FALSE(f.GetHeight(5.0f, 20.5f, h));

    // A bilinear patch that is not a plane.
    kit::HeightField g;
    ASSERT_TRUE(g.Init(2, 2, 10.0f, 0.0f, 0.0f, {0, 0, 0, 10}));
    ASSERT_TRUE(g.GetHeight(5.0f, 5.0f, h));
    EXPECT_FLOAT_EQ(h, 2.5f);
    EXPECT_FALSE(g.Init(1, 2, 10.0f, 0, 0, {0, 0}));
    EXPECT_FALSE(g.Init(2, 2, 10.0f, 0, 0, {0, 0, 0}));
    EXPECT_TRUE(g.IsEmpty());
}

TEST(KitHeightField, RaysStopOnTheSurface)
{
    kit::HeightField f = Slope();
    kit::RayHit hit;
    // Straight down.
    ASSERT_TRUE(f.RaycastClosest(Vector(15, 5, 100), Vector(0, 0, -1), 200.0f, hit));
    EXPECT_TRUE(hit.impact.IsNear(Vector(15, 5, 7.5f), 1e-4f));
    EXPECT_NEAR(hit.distance, 92.5f, 1e-4f);
    EXPECT_TRUE(hit.normal.IsNear(Vector(-0.5f, 0, 1).Normalized(), 1e-5f));
    EXPECT_FALSE(f.RaycastClosest(Vector(15, 5, 100), Vector(0, 0, -1), 50.0f, hit));
    EXPECT_FALSE(f.RaycastClosest(Vector(35, 5, 100), Vector(0, 0, -1), 200.0f, hit));

    // A slanted ray along x at height 6 meets the slope where it is 6 high.
    const Vector d = Vector(1, 0, -0.1f).Normalized();
    ASSERT_TRUE(f.RaycastClosest(Vector(0, 5, 7), d, 100.0f, hit));
    // z = 7 - 0.1 x = 0.5 x  ->  x = 7 / 0.6
    EXPECT_NEAR(hit.impact.x, 7.0f / 0.6f, 1e-3f);
    EXPECT_NEAR(hit.impact.z, 0.5f * 7.0f / 0.6f, 1e-3f);
    // Starting outside the grid and entering it works too.
    ASSERT_TRUE(f.RaycastClosest(Vector(-10, 5, 8), d, 100.0f, hit));
    EXPECT_NEAR(hit.impact.z, hit.impact.x * 0.5f, 1e-3f);
    // Parallel above the surface never reaches it.
    EXPECT_FALSE(f.RaycastClosest(Vector(0, 5, 50), Vector(1, 0, 0), 100.0f, hit));
}
