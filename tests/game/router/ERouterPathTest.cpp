// Route curves and route paths: lengths in the ground plane, the parameter
// at a length, appending points and curves, and queries by distance.

#include "game/router/ERouterPath.h"
#include "game/router/ERouterCurve.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

TEST(ERouterCurve, StraightLineIgnoresHeightInItsLength)
{
    ERouterCurve curve;
    curve.SetLine(kit::Vector(0, 0, 0), kit::Vector(50, 0, 0), kit::Vector(100, 0, 10));
    EXPECT_NEAR(curve.GetLength(), 100.0f, 0.001f);
    // found within the tolerance after two halvings
    EXPECT_FLOAT_EQ(curve.GetParameterAtLength(25.0f), 0.25f);
    const kit::Vector d = curve.GetDerivative(0.5f);
    EXPECT_NEAR(d.x, 100.0f, 0.001f);
    EXPECT_NEAR(d.y, 0.0f, 0.001f);
    EXPECT_NEAR(d.z, 10.0f, 0.001f);
    // at or past the length the parameter is exactly 1
    EXPECT_EQ(curve.GetParameterAtLength(curve.GetLength()), 1.0f);
    EXPECT_EQ(curve.GetParameterAtLength(250.0f), 1.0f);
}

TEST(ERouterCurve, PointCurveHasNoLength)
{
    ERouterCurve curve;
    const kit::Vector p(7, 8, 9);
    curve.SetLine(p, p, p);
    EXPECT_EQ(curve.GetLength(), 0.0f);
    EXPECT_EQ(curve.GetParameterAtLength(0.0f), 0.0f);
    EXPECT_EQ(curve.GetParameterAtLength(-3.0f), 0.0f);
    EXPECT_EQ(curve.GetParameterAtLength(0.5f), 1.0f);
    // an empty curve evaluates to the zero vector
    const ERouterCurve empty;
    const kit::Vector zero = empty.GetPoint(0.5f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.w, 1.0f);
    EXPECT_EQ(empty.GetLength(), 0.0f);
}

TEST(ERouterCurve, CubicRunsThroughItsEndsAndMeasuresItsArc)
{
    ERouterCurve curve;
    // evenly spaced control points on a line: a straight cubic
    curve.SetCubic(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), kit::Vector(20, 0, 0), kit::Vector(30, 0, 0));
    EXPECT_NEAR(curve.GetLength(), 30.0f, 0.001f);
    // a quarter circle's Bezier: length close to pi r / 2
    const float k = 0.5522847f * 100.0f;
    curve.SetCubic(kit::Vector(100, 0, 0), kit::Vector(100, k, 0), kit::Vector(k, 100, 0),
                   kit::Vector(0, 100, 0));
    EXPECT_NEAR(curve.GetLength(), kPi * 50.0f, 0.2f);
    const kit::Vector end = curve.GetPoint(1.0f);
    EXPECT_NEAR(end.x, 0.0f, 0.001f);
    EXPECT_NEAR(end.y, 100.0f, 0.001f);
    const float half = curve.GetParameterAtLength(curve.GetLength() * 0.5f);
    EXPECT_NEAR(curve.GetLengthAt(half), curve.GetLength() * 0.5f, 0.2f);
}

TEST(ERouterCurve, TheLengthMemoGivesTheBisectionsOwnAnswerBitForBit)
{
    // Curves of every degree, lengths in rising and in scattered order, a
    // memo serving many lengths of one curve and cleared between curves:
    // the answer is the plain bisection's, to the bit.
    ERouterCurve curves[3];
    curves[0].SetLine(kit::Vector(0, 0, 0), kit::Vector(40, 90, 0), kit::Vector(300, 20, 5));
    curves[1].SetCubic(kit::Vector(-50, 10, 0), kit::Vector(400, -300, 0), kit::Vector(-200, 700, 3),
                       kit::Vector(900, 650, 0));
    curves[2].SetQuartic(kit::Vector(1000, 1000, 0), kit::Vector(1500, 900, 0), kit::Vector(1200, 1800, 0),
                         kit::Vector(2600, 2100, 0), kit::Vector(2500, 1000, 0));
    ERouterCurve::LengthMemo memo;
    for (const ERouterCurve& curve : curves)
    {
        memo.Clear();
        const float length = curve.GetLength();
        ASSERT_GT(length, 100.0f);
        for (int32_t round = 0; round < 2; ++round)
        {
            for (int32_t i = -2; i <= 402; ++i)
            {
                // round 1 steps through the lengths out of order
                const int32_t k = round == 0 ? i : (i * 37) % 405 - 2;
                const float at = length * static_cast<float>(k) / 400.0f + (k % 3 == 0 ? 0.13f : 0.0f);
                EXPECT_EQ(curve.GetParameterAtLength(at, memo), curve.GetParameterAtLength(at)) << at;
            }
        }
    }
}

TEST(ERouterCurve, TheBisectionTrailGivesTheBisectionsOwnAnswerBitForBit)
{
    // A mover's queries: small steps forwards, the same length twice, a
    // look-ahead between them, a jump back, scattered lengths and lengths on and beyond the ends; the
    // trail serves them all and is cleared between curves.
    ERouterCurve curves[3];
    curves[0].SetLine(kit::Vector(0, 0, 0), kit::Vector(40, 90, 0), kit::Vector(300, 20, 5));
    curves[1].SetCubic(kit::Vector(-50, 10, 0), kit::Vector(400, -300, 0), kit::Vector(-200, 700, 3),
                       kit::Vector(900, 650, 0));
    curves[2].SetQuartic(kit::Vector(1000, 1000, 0), kit::Vector(1500, 900, 0), kit::Vector(1200, 1800, 0),
                         kit::Vector(2600, 2100, 0), kit::Vector(2500, 1000, 0));
    ERouterCurve::BisectionTrail trail;
    for (const ERouterCurve& curve : curves)
    {
        trail.Clear();
        const float length = curve.GetLength();
        std::vector<float> lengths = {-1.0f, 0.0f, length, length + 5.0f, 0.05f, length - 0.05f};
        for (float at = 0.3f; at < length; at += 1.7f)
        {
            lengths.push_back(at);
            lengths.push_back(at);
            // a look-ahead asked between the mover's own places
            lengths.push_back(at + 37.5f);
        }
        lengths.push_back(length * 0.5f);
        for (int32_t k = 0; k < 200; ++k)
            lengths.push_back(length * static_cast<float>((k * 37) % 200) / 200.0f + 0.11f);
        for (float at : lengths)
            EXPECT_EQ(curve.GetParameterAtLength(at, trail), curve.GetParameterAtLength(at)) << at;
    }
}

// The ten-point rule over GetDerivative, as the length was first measured.
float LengthByDerivatives(const ERouterCurve& curve, float t)
{
    const float abscissae[5] = {0.14887434f, 0.43339539f, 0.67940957f, 0.86506337f, 0.9739065f};
    const float weights[5] = {0.29552424f, 0.26926672f, 0.21908636f, 0.14945135f, 0.06667134f};
    const float h = t * 0.5f;
    float sum = 0.0f;
    for (int32_t k = 0; k < 5; ++k)
    {
        const kit::Vector a = curve.GetDerivative(h + h * abscissae[k]);
        const kit::Vector b = curve.GetDerivative(h - h * abscissae[k]);
        sum += weights[k] * (std::sqrt(a.x * a.x + a.y * a.y) + std::sqrt(b.x * b.x + b.y * b.y));
    }
    return h * sum;
}

TEST(ERouterCurve, LengthsAndPlanePointsAreThoseOfTheDerivativesAndPointsToTheBit)
{
    // Curves of every degree across the map (heights and a w other than 1
    // in their points), a point curve and an unset one: the length at many
    // parameters is the rule's over GetDerivative, and the plane points of
    // a few step counts are GetPoint's, bit for bit.
    std::vector<ERouterCurve> curves(8);
    curves[0].SetLine(kit::Vector(0, 0, 0), kit::Vector(40, 90, 0), kit::Vector(300, 20, 5));
    curves[1].SetCubic(kit::Vector(-50, 10, 0), kit::Vector(400, -300, 0), kit::Vector(-200, 700, 3),
                       kit::Vector(900, 650, 0));
    curves[2].SetQuartic(kit::Vector(1000, 1000, 0), kit::Vector(1500, 900, 0), kit::Vector(1200, 1800, 0),
                         kit::Vector(2600, 2100, 0), kit::Vector(2500, 1000, 0));
    curves[3].SetCubic(kit::Vector(-15800.3f, 16001.7f, 40, 0.5f), kit::Vector(-15611.1f, 16180.2f, 41),
                       kit::Vector(-15300.9f, 15990.4f, 38), kit::Vector(-15377.7f, 15811.3f, 39));
    curves[4].SetQuartic(kit::Vector(7.25f, -3.5f, 0), kit::Vector(7.25f, -3.5f, 1), kit::Vector(-60, 80, 2),
                         kit::Vector(333.3f, 0.1f, 3), kit::Vector(12000, -9000, 4));
    curves[5].SetLine(kit::Vector(9, 9, 9), kit::Vector(9, 9, 9), kit::Vector(9, 9, 9));
    curves[6].SetLine(kit::Vector(16383.9f, -16383.9f, 0), kit::Vector(1e-3f, 2e-3f, 0),
                      kit::Vector(-16383.9f, 16383.9f, 0));
    for (size_t c = 0; c < curves.size(); ++c)
    {
        const ERouterCurve& curve = curves[c];
        for (int32_t i = 0; i <= 64; ++i)
        {
            const float t = static_cast<float>(i) / 64.0f + (i % 5 == 0 ? 3e-4f : 0.0f);
            const float want = LengthByDerivatives(curve, t);
            const float got = curve.GetLengthAt(t);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "curve " << c << " t " << t;
        }
        for (int32_t steps : {1, 2, 3, 7, 64, 131})
        {
            std::vector<float> xs(static_cast<size_t>(steps) + 1);
            std::vector<float> ys(static_cast<size_t>(steps) + 1);
            curve.GetPlanePoints(steps, xs.data(), ys.data());
            for (int32_t i = 0; i <= steps; ++i)
            {
                const kit::Vector p =
                    curve.GetPoint(i == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps));
                EXPECT_EQ(std::memcmp(&xs[static_cast<size_t>(i)], &p.x, sizeof p.x), 0) << c << " " << i;
                EXPECT_EQ(std::memcmp(&ys[static_cast<size_t>(i)], &p.y, sizeof p.y), 0) << c << " " << i;
            }
        }
    }
}

TEST(ERouterCurve, ASetterCurveIsMadeAgainFromItsPointsAndItsLength)
{
    const kit::Vector p[5] = {kit::Vector(10, 20, 1), kit::Vector(300, -40, 2), kit::Vector(-70, 500, 3),
                              kit::Vector(800, 810, 4), kit::Vector(640, 100, 5)};
    for (int32_t degree = 2; degree <= 4; ++degree)
    {
        SCOPED_TRACE(degree);
        ERouterCurve curve;
        if (degree == 2)
            curve.SetLine(p[0], p[1], p[2]);
        else if (degree == 3)
            curve.SetCubic(p[0], p[1], p[2], p[3]);
        else
            curve.SetQuartic(p[0], p[1], p[2], p[3], p[4]);
        ASSERT_TRUE(curve.IsRebuiltByItsSetter());
        ERouterCurve again;
        again.SetMeasured(degree, p, curve.GetLength());
        EXPECT_EQ(again, curve);
        EXPECT_EQ(again.GetLength(), curve.GetLength());
        for (float t : {0.0f, 0.3f, 1.0f})
        {
            EXPECT_EQ(again.GetDerivative(t).x, curve.GetDerivative(t).x);
            EXPECT_EQ(again.GetDerivative(t).y, curve.GetDerivative(t).y);
            EXPECT_EQ(again.GetPoint(t).z, curve.GetPoint(t).z);
            EXPECT_EQ(again.GetLengthAt(t), curve.GetLengthAt(t));
        }
        for (int32_t i = 0; i <= ERouterCurve::kMaxDegree; ++i)
            EXPECT_EQ(again.GetControlPoint(i).w, curve.GetControlPoint(i).w);
    }
    // a point whose w is not 1, and a curve of no degree, are not their
    // setter's of points with w 1
    ERouterCurve weighted;
    weighted.SetLine(p[0], kit::Vector(1, 2, 3, 0.5f), p[2]);
    EXPECT_FALSE(weighted.IsRebuiltByItsSetter());
    EXPECT_FALSE(ERouterCurve().IsRebuiltByItsSetter());
}

TEST(ERouterPath, QueriesFollowEveryChangeOfTheCurves)
{
    // A path remembers the bisection of the curve asked last: each change
    // of its curves must answer like a path built afresh with the new ones.
    const auto cubic = [](float bend)
    {
        ERouterCurve curve;
        curve.SetCubic(kit::Vector(0, 0, 0), kit::Vector(100, bend, 0), kit::Vector(200, -bend, 0),
                       kit::Vector(300, 0, 0));
        return curve;
    };
    const auto built = [&](std::initializer_list<float> bends)
    {
        ERouterPath path(ERouterPath::kTypeCurve);
        path.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
        for (float bend : bends)
            path.AppendCurve(kit::Vector(300, 0, 0), cubic(bend), 1);
        return path;
    };
    const auto expectSame = [](const ERouterPath& path, const ERouterPath& fresh, const char* change)
    {
        for (float at = 0.0f; at <= fresh.GetLength(); at += 7.3f)
        {
            const kit::Vector p = path.GetPositionAtDistance(at);
            const kit::Vector q = fresh.GetPositionAtDistance(at);
            EXPECT_TRUE(p.x == q.x && p.y == q.y) << change << " at " << at;
            EXPECT_EQ(path.GetDirectionAtDistance(at), fresh.GetDirectionAtDistance(at))
                << change << " at " << at;
        }
    };
    const auto warm = [](const ERouterPath& path)
    {
        for (float at = 0.0f; at <= path.GetLength(); at += 3.1f)
            path.GetPositionAtDistance(at);
    };

    ERouterPath path = built({40.0f});
    warm(path);
    path.Truncate(1);
    path.AppendCurve(kit::Vector(300, 0, 0), cubic(-250.0f), 1);
    expectSame(path, built({-250.0f}), "truncated and appended");

    ERouterPath three = built({40.0f, 90.0f, 10.0f});
    warm(three);
    ASSERT_TRUE(three.ReplaceWithCurve(0, 2, cubic(300.0f), 1, false));
    expectSame(three, built({300.0f, 10.0f}), "replaced");

    warm(path);
    path = built({120.0f});
    expectSame(path, built({120.0f}), "assigned");

    warm(path);
    path.Clear();
    path.SetType(ERouterPath::kTypeCurve);
    path.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    path.AppendCurve(kit::Vector(300, 0, 0), cubic(-60.0f), 1);
    expectSame(path, built({-60.0f}), "cleared and rebuilt");

    // a copy keeps answering like the path it was copied from
    const ERouterPath copy(three);
    expectSame(copy, built({300.0f, 10.0f}), "copied");
}

// A copy gives exactly the source's nodes and curves, whatever the target
// held before and whatever room it has.
TEST(ERouterPath, ACopyHoldsExactlyTheSourcesNodesAndCurves)
{
    const auto made = [](int32_t count, float step)
    {
        ERouterPath path(ERouterPath::kTypeCurve);
        for (int32_t i = 0; i < count; ++i)
            path.AppendPoint(kit::Vector(step * static_cast<float>(i), 1.0f, 2.0f),
                             0.1f * static_cast<float>(i), i == 0 ? 0 : 1);
        return path;
    };
    const auto expectSame = [](const ERouterPath& a, const ERouterPath& b)
    {
        ASSERT_EQ(a.GetNodeCount(), b.GetNodeCount());
        ASSERT_EQ(a.GetCurveCount(), b.GetCurveCount());
        EXPECT_EQ(a.GetType(), b.GetType());
        for (int32_t i = 0; i < a.GetNodeCount(); ++i)
        {
            EXPECT_TRUE(a.GetNode(i).mPosition.IsNear(b.GetNode(i).mPosition, 0.0f)) << i;
            EXPECT_EQ(a.GetNode(i).mDistance, b.GetNode(i).mDistance) << i;
            EXPECT_EQ(a.GetNode(i).mDirection, b.GetNode(i).mDirection) << i;
            EXPECT_EQ(a.GetNode(i).mMoveFlags, b.GetNode(i).mMoveFlags) << i;
            EXPECT_TRUE(a.GetCurve(i).GetPoint(0.5f).IsNear(b.GetCurve(i).GetPoint(0.5f), 0.0f)) << i;
        }
    };
    const ERouterPath longer = made(9, 10.0f);
    const ERouterPath shorter = made(3, 25.0f);
    ERouterPath target = made(1, 1.0f);
    target = longer; // more than its room
    expectSame(target, longer);
    target = shorter; // into the room of the longer
    expectSame(target, shorter);
    target = ERouterPath(); // empty
    expectSame(target, ERouterPath());
    target = longer;
    expectSame(target, longer);
}

TEST(ERouterPath, AMoveHandsOverNodesCurvesAndRoomAndAFreshPathLeavesTheRoomWhereItIs)
{
    const auto made = [](int32_t count)
    {
        ERouterPath path(ERouterPath::kTypeCurve);
        for (int32_t i = 0; i < count; ++i)
            path.AppendPoint(kit::Vector(10.0f * static_cast<float>(i), 3.0f, 0.0f),
                             0.2f * static_cast<float>(i), i == 0 ? 0 : 1);
        return path;
    };
    const ERouterPath model = made(6);
    ERouterPath source = model;
    ERouterPath target = made(2);
    target.SetChanged(false);
    const size_t sourceRoom = source.GetRoomBytes();
    const size_t targetRoom = target.GetRoomBytes();
    ASSERT_GT(sourceRoom, 0u);
    target = std::move(source);
    ASSERT_EQ(target.GetNodeCount(), 6);
    ASSERT_EQ(target.GetCurveCount(), 6);
    EXPECT_EQ(target.GetType(), ERouterPath::kTypeCurve);
    EXPECT_TRUE(target.IsChanged());
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(target.GetNode(i).mPosition.IsNear(model.GetNode(i).mPosition, 0.0f)) << i;
        EXPECT_EQ(target.GetNode(i).mDistance, model.GetNode(i).mDistance) << i;
        EXPECT_EQ(target.GetNode(i).mDirection, model.GetNode(i).mDirection) << i;
    }
    EXPECT_EQ(target.GetLength(), model.GetLength());
    // the rooms changed hands
    EXPECT_EQ(target.GetRoomBytes(), sourceRoom);
    EXPECT_EQ(source.GetRoomBytes(), targetRoom);

    // from a path without storage: emptied, typed, its room kept
    const size_t room = target.GetRoomBytes();
    target = ERouterPath(ERouterPath::kTypePolyline);
    EXPECT_EQ(target.GetNodeCount(), 0);
    EXPECT_EQ(target.GetCurveCount(), 0);
    EXPECT_EQ(target.GetType(), ERouterPath::kTypePolyline);
    EXPECT_EQ(target.GetRoomBytes(), room);
    // and it fills again in that room
    target = model;
    EXPECT_EQ(target.GetNodeCount(), 6);
    EXPECT_EQ(target.GetRoomBytes(), room);

    // a path made from another takes it whole and leaves it empty
    ERouterPath taken(std::move(target));
    EXPECT_EQ(taken.GetNodeCount(), 6);
    EXPECT_EQ(taken.GetLength(), model.GetLength());
    EXPECT_EQ(taken.GetRoomBytes(), room);
    EXPECT_EQ(target.GetNodeCount(), 0);
    EXPECT_EQ(target.GetCurveCount(), 0);
    EXPECT_EQ(target.GetType(), ERouterPath::kTypeEmpty);
    target.AppendPoint(kit::Vector(1.0f, 2.0f, 0.0f), 0.0f, 0);
    EXPECT_EQ(target.GetNodeCount(), 1);
    EXPECT_TRUE(target.GetNode(0).mPosition.IsNear(kit::Vector(1.0f, 2.0f, 0.0f), 0.0f));
}

TEST(ERouterPath, AppendingPointsMeasuresTheGroundDistance)
{
    ERouterPath path(ERouterPath::kTypeCurve);
    path.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    ASSERT_EQ(path.GetNodeCount(), 1);
    ASSERT_EQ(path.GetCurveCount(), 1);
    EXPECT_EQ(path.GetNode(0).mDistance, 0.0f);
    EXPECT_EQ(path.GetCurve(0).GetLength(), 0.0f);
    path.AppendPoint(kit::Vector(3, 4, 12), 0.0f, 1);
    EXPECT_FLOAT_EQ(path.GetNode(1).mDistance, 5.0f);
    EXPECT_FLOAT_EQ(path.GetLength(), 5.0f);
    EXPECT_TRUE(path.IsChanged());
    path.Clear();
    EXPECT_EQ(path.GetType(), ERouterPath::kTypeEmpty);
    EXPECT_EQ(path.GetNodeCount(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);
}

TEST(ERouterPath, ReversingCurveTurnsTheEndHeading)
{
    ERouterCurve down;
    down.SetLine(kit::Vector(0, 0, 0), kit::Vector(0, -5, 0), kit::Vector(0, -10, 0));
    ERouterPath forward(ERouterPath::kTypeCurve);
    forward.AppendCurve(kit::Vector(0, -10, 0), down, 1);
    EXPECT_NEAR(forward.GetNode(0).mDirection, 1.5f * kPi, 0.0001f);
    // a path built only from curves starts at its first curve's length
    EXPECT_FLOAT_EQ(forward.GetNode(0).mDistance, 10.0f);
    ERouterPath reversing(ERouterPath::kTypeCurve);
    reversing.AppendCurve(kit::Vector(0, -10, 0), down, ERouterPath::kMoveReverse);
    EXPECT_NEAR(reversing.GetNode(0).mDirection, 0.5f * kPi, 0.0001f);
}

TEST(ERouterPath, FindsTheNodeThatEndsTheSegment)
{
    ERouterPath path(ERouterPath::kTypePolyline);
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f})
        path.AppendPoint(kit::Vector(x, 0, 0), 0.0f, 1);
    const struct
    {
        float distance;
        int32_t node;
    } cases[] = {{-5.0f, 1}, {0.0f, 1},  {5.0f, 1},  {10.0f, 1},
                 {25.0f, 3}, {30.0f, 3}, {40.0f, 4}, {99.0f, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(path.FindNodeAtDistance(c.distance), c.node) << c.distance;
    EXPECT_EQ(path.GetSegmentStartDistance(0), 0.0f);
    EXPECT_EQ(path.GetSegmentStartDistance(3), 20.0f);
    EXPECT_EQ(path.GetSegmentStartDistance(9), 40.0f);
    const ERouterPath empty;
    EXPECT_EQ(empty.FindNodeAtDistance(5.0f), 1);
    EXPECT_EQ(empty.GetSegmentStartDistance(2), 0.0f);
}

TEST(ERouterPath, PositionsAlongPolylinesAndCurves)
{
    // halfway along a sloped segment: the 2-D half distance along the 3-D
    // direction falls short of the 3-D midpoint
    ERouterPath sloped(ERouterPath::kTypePolyline);
    sloped.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    sloped.AppendPoint(kit::Vector(100, 0, 100), 0.0f, 1);
    const kit::Vector half = sloped.GetPositionAtDistance(50.0f);
    EXPECT_NEAR(half.x, 50.0f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(half.z, 50.0f / std::sqrt(2.0f), 0.01f);

    ERouterPath curved(ERouterPath::kTypeCurve);
    curved.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    ERouterCurve line;
    line.SetLine(kit::Vector(0, 0, 0), kit::Vector(0, 50, 0), kit::Vector(0, 100, 0));
    curved.AppendCurve(kit::Vector(0, 100, 0), line, 1);
    EXPECT_NEAR(curved.GetPositionAtDistance(40.0f).y, 40.0f, 0.5f);
    EXPECT_NEAR(curved.GetPositionAtDistance(1000.0f).y, 100.0f, 0.001f);

    // an empty path and an unknown type give the origin
    EXPECT_EQ(ERouterPath().GetPositionAtDistance(3.0f).x, 0.0f);
    ERouterPath unknown(7);
    unknown.AppendPoint(kit::Vector(5, 5, 5), 0.0f, 0);
    EXPECT_EQ(unknown.GetPositionAtDistance(0.0f).x, 0.0f);
}

} // namespace
