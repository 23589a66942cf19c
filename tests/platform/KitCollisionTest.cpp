#include "KitTestModels.h"

#include "platform/kit/KitCollision.h"
#include "platform/kit/KitHeightField.h"
#include "platform/kit/KitModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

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

// What the trace keeps of an entity between traces follows its moves,
// turns, scaling, model and the model's collision box.
TEST_F(KitCollision, TracesFollowTheEntitysPoseScaleAndModel)
{
    files["box.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    files["bar.model"] = kittest::BoxGltf(Vector(20, 1, 1));
    kit::Entity* box = Create("box.model", Vector(10, 0, 0));
    kit::Entity* bar = Create("bar.model", Vector(0, 500, 0));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(bar, nullptr);
    const kit::CollisionToolkit& tk = kit::GetCollisionToolkit();
    // what a probe straight down at (x, y) meets
    const auto under = [&tk](float x, float y) -> const kit::Entity*
    {
        kit::TraceHit hit;
        if (tk.TraceLine(Vector(x, y, 50), Vector(x, y, -50), -1, nullptr, nullptr, &hit) != 0)
            return nullptr;
        return hit.entity;
    };

    EXPECT_EQ(under(10, 0), box);
    box->SetPosition(Vector(40, 0, 0));
    EXPECT_EQ(under(10, 0), nullptr);
    EXPECT_EQ(under(40, 0), box);

    EXPECT_EQ(under(15, 500), bar);
    EXPECT_EQ(under(0, 515), nullptr);
    bar->SetOrientation(Vector(90, 0, 0));
    EXPECT_EQ(under(0, 515), bar);
    EXPECT_EQ(under(15, 500), nullptr);

    EXPECT_EQ(under(43, 0), nullptr);
    box->SetScaling(Vector(5, 5, 5));
    EXPECT_EQ(under(43, 0), box);
    box->SetScaling(Vector(1, 1, 1));
    EXPECT_EQ(under(43, 0), nullptr);

    box->SetModel(bar->GetModelShared());
    EXPECT_EQ(under(55, 0), box);

    // a collision box that leaves the triangles out, then the whole one
    const std::shared_ptr<kit::Model> model = box->GetModelShared();
    const kit::BoundingBox whole = model->GetCollisionBoundingBox();
    model->SetCollisionBoundingBox(kit::BoundingBox(Vector(-20, -1, -1), Vector(-19, 1, 1)));
    EXPECT_EQ(under(55, 0), nullptr);
    model->SetCollisionBoundingBox(whole);
    EXPECT_EQ(under(55, 0), box);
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

namespace
{

// The triangle trace as it is defined: the segment must meet the entity's
// world box (its rotated, scaled collision box), then the nearest triangle
// it crosses is the hit.
bool ReferenceTriangleTrace(const kit::Entity& entity, const Vector& start, const Vector& end,
                            float& distance)
{
    const kit::BoundingBox world = entity.GetWorldBoundingBox();
    if (!world.IsValid() || !world.IntersectSegment(start, end, nullptr))
        return false;
    const kit::Model* model = entity.GetModel();
    float best = 2.0f;
    for (int32_t i = 0; i < model->GetTriangleCount(); ++i)
    {
        Vector a, b, c;
        model->GetTriangle(i, a, b, c);
        float f = 0.0f;
        if (kit::IntersectSegmentTriangle(start, end, entity.ToWorld(a), entity.ToWorld(b), entity.ToWorld(c),
                                          f) &&
            f < best)
            best = f;
    }
    if (best > 1.0f)
        return false;
    distance = (end - start).Length() * best;
    return true;
}

} // namespace

// The trace passes over far entities quickly; every answer stays the one of
// the full test: turned, sheared, mirrored and squashed entities, segments
// through and just past their boxes' corners and along the long vertical
// ground probes.
TEST_F(KitCollision, QuickRejectionKeepsEveryTriangleAnswer)
{
    files["box.model"] = kittest::BoxGltf(Vector(3, 1, 2));
    std::mt19937 random(4100);
    const auto uniform = [&random](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<kit::Entity*> entities;
    for (int32_t i = 0; i < 40; ++i)
    {
        kit::Entity* entity =
            Create("box.model", Vector(uniform(-300, 300), uniform(-300, 300), uniform(-50, 50)));
        ASSERT_NE(entity, nullptr);
        if (i % 4 != 0)
            entity->SetOrientation(Vector(uniform(-180, 180), uniform(-90, 90), uniform(-180, 180)));
        if (i % 5 == 1)
        {
            // a sheared frame
            entity->SetRotationMatrix(kit::Matrix3::FromColumns(
                Vector(1.0f, 0.4f, 0.0f), Vector(-0.3f, 1.0f, 0.2f), Vector(0.1f, 0.0f, 1.2f)));
        }
        const auto factor = [&]() { return uniform(0.2f, 4.0f) * (uniform(0, 1) < 0.2f ? -1.0f : 1.0f); };
        entity->SetScaling(Vector(factor(), factor(), i % 7 == 3 ? 0.01f : factor()));
        entities.push_back(entity);
    }

    int32_t hits = 0;
    int32_t misses = 0;
    const auto check = [&](const kit::Entity& entity, const Vector& start, const Vector& end)
    {
        float expected = 0.0f;
        const bool expectedHit = ReferenceTriangleTrace(entity, start, end, expected);
        kit::TraceHit hit;
        const bool got = kit::CollisionToolkit::TraceEntity(entity, start, end, hit);
        ASSERT_EQ(got, expectedHit) << "from " << start.x << " " << start.y << " " << start.z << " to "
                                    << end.x << " " << end.y << " " << end.z;
        if (got)
        {
            EXPECT_EQ(hit.distance, expected);
            ++hits;
        }
        else
        {
            ++misses;
        }
    };
    for (int32_t round = 0; round < 3000; ++round)
    {
        const kit::Entity& entity = *entities[static_cast<size_t>(round) % entities.size()];
        const kit::BoundingBox box = entity.GetWorldBoundingBox();
        // a corner of the world box, or a point just beside one
        const int32_t corner = round % 8;
        Vector through((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                       (corner & 4) ? box.max.z : box.min.z);
        const float nudge = round % 3 == 0 ? 0.0f : uniform(-0.05f, 0.05f);
        through = through + Vector(nudge, -nudge, nudge * 0.5f);
        if (round % 4 == 0)
        {
            // the ground probe: straight down from far above
            check(entity, Vector(through.x, through.y, 32000.0f), Vector(through.x, through.y, -32000.0f));
            continue;
        }
        Vector direction(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        if (direction.Length() < 1e-3f)
            direction = Vector(1, 0, 0);
        direction = direction.Normalized();
        const float before = round % 5 == 0 ? uniform(1000, 20000) : uniform(0.5f, 40.0f);
        const float after = uniform(-0.5f, 40.0f);
        check(entity, through - direction * before, through + direction * after);
        // and one across the box's middle
        const Vector middle = (box.min + box.max) * 0.5f;
        check(entity, middle - direction * before, middle + direction * after);
        // and one that only clips a corner: square to the way from the
        // middle, a little inside the corner
        const Vector inward = middle - through;
        const Vector across = inward.Cross(direction);
        if (across.Length() > 1e-3f)
        {
            const Vector clip = through + inward * 0.02f;
            const Vector side = across.Normalized();
            check(entity, clip - side * before, clip + side * std::max(after, 1.0f));
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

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
