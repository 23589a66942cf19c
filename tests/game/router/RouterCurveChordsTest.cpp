// The curve closeness test: its answers against measuring every chord in
// order (the test's own plain reference), on random curves and points,
// exactly at the reach and one step inside it; a chord list serving many
// points; degenerate curves and NaN.

#include "game/router/RouterCurveChords.h"

#include "game/router/ERouterCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace
{

using V = kit::Vector;

// Every chord measured in order, the ends evaluated as needed.
bool EveryChordNear(const ERouterCurve& curve, const V& point, float reach)
{
    const int32_t steps = 1 + static_cast<int32_t>(std::floor(curve.GetLength() * 0.05f));
    std::vector<V> ends;
    for (int32_t i = 1; i <= steps; ++i)
    {
        while (static_cast<int32_t>(ends.size()) <= i)
        {
            const int32_t next = static_cast<int32_t>(ends.size());
            ends.push_back(next == 0 ? curve.GetPoint(0.0f)
                                     : curve.GetPoint(static_cast<float>(next) / static_cast<float>(steps)));
        }
        const size_t at = static_cast<size_t>(i);
        if (SegmentPointDistance2D(ends[at - 1], ends[at], point) <= reach)
            return true;
    }
    return false;
}

// The smallest chord distance as the reference computes it.
float NearestChord(const ERouterCurve& curve, const V& point)
{
    const int32_t steps = 1 + static_cast<int32_t>(std::floor(curve.GetLength() * 0.05f));
    float best = std::numeric_limits<float>::infinity();
    V previous = curve.GetPoint(0.0f);
    for (int32_t i = 1; i <= steps; ++i)
    {
        const V next = curve.GetPoint(static_cast<float>(i) / static_cast<float>(steps));
        best = std::min(best, SegmentPointDistance2D(previous, next, point));
        previous = next;
    }
    return best;
}

class RandomCurves
{
public:
    explicit RandomCurves(uint32_t seed) : mEngine(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mEngine); }

    ERouterCurve Next()
    {
        // anywhere on the map, a few hundred units long
        const V origin(Uniform(-16000.0f, 16000.0f), Uniform(-16000.0f, 16000.0f), Uniform(-50.0f, 50.0f));
        const float span = Uniform(0.0f, 400.0f);
        V p[5];
        for (V& point : p)
            point = origin + V(Uniform(-span, span), Uniform(-span, span), Uniform(-5.0f, 5.0f));
        ERouterCurve curve;
        switch (std::uniform_int_distribution<int>(2, 4)(mEngine))
        {
        case 2:
            curve.SetLine(p[0], p[1], p[2]);
            break;
        case 3:
            curve.SetCubic(p[0], p[1], p[2], p[3]);
            break;
        default:
            curve.SetQuartic(p[0], p[1], p[2], p[3], p[4]);
            break;
        }
        return curve;
    }

    // A point near the curve or well away from it.
    V PointBy(const ERouterCurve& curve)
    {
        const V on = curve.GetPoint(Uniform(0.0f, 1.0f));
        const float away = Uniform(0.0f, 1.0f) < 0.5f ? 60.0f : 1500.0f;
        return on + V(Uniform(-away, away), Uniform(-away, away), 0.0f);
    }

private:
    std::mt19937 mEngine;
};

TEST(RouterCurveChords, AnswersAsEveryChordMeasuredOnRandomCurves)
{
    RandomCurves random(4100);
    int32_t near = 0;
    int32_t far = 0;
    for (int32_t c = 0; c < 400; ++c)
    {
        const ERouterCurve curve = random.Next();
        RouterCurveChords chords;
        for (int32_t k = 0; k < 40; ++k)
        {
            const V point = random.PointBy(curve);
            const float reach = random.Uniform(0.0f, 120.0f);
            const bool want = EveryChordNear(curve, point, reach);
            ASSERT_EQ(CurveNearPoint(curve, point, reach, chords), want) << c << " " << k;
            (want ? near : far) += 1;
        }
    }
    // both answers were asked many times
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 1000);
}

TEST(RouterCurveChords, AReachOfExactlyTheNearestChordCountsAndOneStepLessDoesNot)
{
    RandomCurves random(17);
    for (int32_t c = 0; c < 300; ++c)
    {
        const ERouterCurve curve = random.Next();
        RouterCurveChords chords;
        for (int32_t k = 0; k < 10; ++k)
        {
            const V point = random.PointBy(curve);
            const float nearest = NearestChord(curve, point);
            if (nearest == 0.0f)
                continue;
            const float inside = std::nextafter(nearest, 0.0f);
            EXPECT_TRUE(CurveNearPoint(curve, point, nearest, chords)) << c << " " << k;
            EXPECT_EQ(CurveNearPoint(curve, point, inside, chords), EveryChordNear(curve, point, inside))
                << c << " " << k;
            EXPECT_FALSE(EveryChordNear(curve, point, inside)) << c << " " << k;
        }
    }
}

TEST(RouterCurveChords, TheChordListIsFilledOnceAndServesEveryPoint)
{
    ERouterCurve curve;
    curve.SetCubic(V(0, 0, 0), V(100, 0, 0), V(100, 100, 0), V(200, 100, 0));
    RouterCurveChords chords;
    EXPECT_TRUE(CurveNearPoint(curve, V(100, 50, 0), 30.0f, chords));
    const int32_t steps = 1 + static_cast<int32_t>(std::floor(curve.GetLength() * 0.05f));
    ASSERT_EQ(chords.GetEndCount(), static_cast<size_t>(steps + 1));
    EXPECT_EQ(chords.xs.front(), curve.GetPoint(0.0f).x);
    EXPECT_EQ(chords.xs.back(), curve.GetPoint(1.0f).x);
    EXPECT_FLOAT_EQ(chords.minX, 0.0f);
    EXPECT_FLOAT_EQ(chords.maxX, 200.0f);
    // far off in y only, then in x only: out of reach; beside the curve: near
    EXPECT_FALSE(CurveNearPoint(curve, V(100, 400, 0), 30.0f, chords));
    EXPECT_FALSE(CurveNearPoint(curve, V(-300, 50, 0), 30.0f, chords));
    EXPECT_TRUE(CurveNearPoint(curve, V(210, 100, 0), 10.0f, chords));

    // another curve after Clear gets its own ends
    ERouterCurve other;
    other.SetLine(V(1000, 1000, 0), V(1050, 1000, 0), V(1100, 1000, 0));
    chords.Clear();
    EXPECT_TRUE(CurveNearPoint(other, V(1050, 1010, 0), 10.0f, chords));
    EXPECT_FALSE(CurveNearPoint(other, V(100, 50, 0), 30.0f, chords));
}

TEST(RouterCurveChords, DegenerateCurvesAndNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // a point curve: one chord of length 0
    ERouterCurve point;
    point.SetLine(V(5, 5, 0), V(5, 5, 0), V(5, 5, 0));
    RouterCurveChords chords;
    EXPECT_TRUE(CurveNearPoint(point, V(8, 9, 0), 5.0f, chords));
    EXPECT_FALSE(CurveNearPoint(point, V(8, 9, 0), 4.9f, chords));
    // NaN in the point or the reach is never near, as measured
    EXPECT_FALSE(CurveNearPoint(point, V(nan, 5, 0), 5.0f, chords));
    EXPECT_FALSE(CurveNearPoint(point, V(5, 5, 0), nan, chords));
    EXPECT_EQ(EveryChordNear(point, V(nan, 5, 0), 5.0f), false);
    // an unset curve sits at the origin
    ERouterCurve unset;
    RouterCurveChords none;
    EXPECT_EQ(CurveNearPoint(unset, V(1, 0, 0), 2.0f, none), EveryChordNear(unset, V(1, 0, 0), 2.0f));
    // a damaged curve whose length is no number: one chord of NaN ends
    // (its control points' box says nothing), near nothing, next to it or
    // far away
    ERouterCurve damaged;
    damaged.SetCubic(V(0, 0, 0), V(nan, 0, 0), V(100, 0, 0), V(200, 0, 0));
    ASSERT_TRUE(std::isnan(damaged.GetLength()));
    for (const V& point : {V(100, 1, 0), V(5000, 5000, 0)})
    {
        RouterCurveChords chords;
        EXPECT_FALSE(CurveNearPoint(damaged, point, 50.0f, chords));
        EXPECT_EQ(chords.GetEndCount(), 2u);
    }
}

} // namespace
