// Route curves and paths beyond the basics: quartics and equality, the
// parameter search, appending whole paths, the queries by distance, the
// look-ahead limit, replacing stretches by a curve and truncation.

#include "game/router/ERouterCurve.h"
#include "game/router/ERouterPath.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

constexpr float kPi = 3.14159265f;

// A type-4 path along x with nodes every 10 units and the given flags per
// node (the first carries 0).
ERouterPath CurvePathAlongX(std::initializer_list<int32_t> flags)
{
    ERouterPath path(ERouterPath::kTypeCurve);
    float x = 0.0f;
    bool first = true;
    for (int32_t f : flags)
    {
        if (first)
        {
            path.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
            first = false;
            continue;
        }
        ERouterCurve line;
        line.SetLine(kit::Vector(x, 0, 0), kit::Vector(x + 5.0f, 0, 0), kit::Vector(x + 10.0f, 0, 0));
        x += 10.0f;
        path.AppendCurve(kit::Vector(x, 0, 0), line, f);
    }
    return path;
}

TEST(ERouterCurve, QuarticAndEqualityIgnoringW)
{
    ERouterCurve quartic;
    quartic.SetQuartic(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), kit::Vector(20, 0, 0),
                       kit::Vector(30, 0, 0), kit::Vector(40, 0, 0));
    EXPECT_EQ(quartic.GetDegree(), 4);
    EXPECT_NEAR(quartic.GetLength(), 40.0f, 0.001f);
    EXPECT_NEAR(quartic.GetPoint(0.5f).x, 20.0f, 0.001f);
    EXPECT_NEAR(quartic.GetDerivative(0.25f).x, 40.0f, 0.001f);

    ERouterCurve a;
    ERouterCurve b;
    a.SetLine(kit::Vector(1, 2, 3, 1), kit::Vector(4, 5, 6, 1), kit::Vector(7, 8, 9, 1));
    b.SetLine(kit::Vector(1, 2, 3, 0), kit::Vector(4, 5, 6, 7), kit::Vector(7, 8, 9, 1));
    EXPECT_TRUE(a == b);
    b.SetLine(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), kit::Vector(7, 8, 9.5f));
    EXPECT_TRUE(a != b);
    // same points, other degree
    ERouterCurve c;
    c.SetCubic(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), kit::Vector(7, 8, 9), kit::Vector(0, 0, 0));
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(ERouterCurve() == ERouterCurve());
}

TEST(ERouterCurve, ParameterSearchStopsAfterSixteenHalvings)
{
    // a curve whose ground length is met only within 0.2 after many halvings:
    // the answer stays within the tolerance band or is the 16th midpoint
    ERouterCurve curve;
    curve.SetLine(kit::Vector(0, 0, 0), kit::Vector(5000, 0, 0), kit::Vector(10000, 0, 0));
    const float t = curve.GetParameterAtLength(3333.3f);
    EXPECT_NEAR(curve.GetLengthAt(t), 3333.3f, 0.2f);
    // out of reach in 16 steps: 0.1 units on a curve of 100000 units; the
    // 16th midpoint 2^-16 is still 1.5 units long, and the next midpoint
    // comes back without being measured
    ERouterCurve far;
    far.SetLine(kit::Vector(0, 0, 0), kit::Vector(50000, 0, 0), kit::Vector(100000, 0, 0));
    const float tiny = far.GetParameterAtLength(0.1f);
    EXPECT_EQ(tiny, 1.0f / 131072.0f);
    EXPECT_GT(std::fabs(far.GetLengthAt(tiny) - 0.1f), 0.2f);
}

TEST(ERouterPath, AppendPathKeepsToOneFamilyAndJoinsStraight)
{
    ERouterPath tail(ERouterPath::kTypeCurve);
    tail.AppendPoint(kit::Vector(100, 0, 0), 0.0f, 0);
    ERouterCurve line;
    line.SetLine(kit::Vector(100, 0, 0), kit::Vector(100, 50, 0), kit::Vector(100, 100, 0));
    tail.AppendCurve(kit::Vector(100, 100, 0), line, 1);

    // into an empty path: it takes the type, distances are recomputed
    ERouterPath empty;
    empty.AppendPath(tail, false);
    EXPECT_EQ(empty.GetType(), ERouterPath::kTypeCurve);
    ASSERT_EQ(empty.GetNodeCount(), 2);
    EXPECT_FLOAT_EQ(empty.GetNode(1).mDistance, 100.0f);
    EXPECT_EQ(empty.GetCurveCount(), 2);

    // join: a sloped straight joint through the midpoint from the last node
    ERouterPath head(ERouterPath::kTypeCurve);
    head.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    head.AppendPath(tail, 1, true);
    ASSERT_EQ(head.GetNodeCount(), 2);
    const ERouterCurve& joint = head.GetCurve(1);
    EXPECT_EQ(joint.GetDegree(), 2);
    EXPECT_FLOAT_EQ(joint.GetControlPoint(1).x, 50.0f);
    EXPECT_FLOAT_EQ(joint.GetControlPoint(1).y, 50.0f);
    EXPECT_NEAR(head.GetNode(1).mDistance, std::sqrt(2.0f) * 100.0f, 0.01f);
    EXPECT_NEAR(head.GetNode(1).mDirection, kPi / 4.0f, 0.0001f);

    // other family and empty sources append nothing
    ERouterPath polyline(ERouterPath::kTypePolyline);
    polyline.AppendPoint(kit::Vector(0, 0, 0), 1.0f, 0);
    polyline.SetChanged(false);
    polyline.AppendPath(tail, false);
    EXPECT_EQ(polyline.GetNodeCount(), 1);
    EXPECT_TRUE(polyline.IsChanged());
    polyline.SetChanged(false);
    polyline.AppendPath(ERouterPath(), false);
    EXPECT_FALSE(polyline.IsChanged());

    // polylines append points with their headings as they are
    ERouterPath more(ERouterPath::kTypePolylineForward);
    more.AppendPoint(kit::Vector(0, 30, 0), 2.5f, 1);
    polyline.AppendPath(more, false);
    ASSERT_EQ(polyline.GetNodeCount(), 2);
    EXPECT_FLOAT_EQ(polyline.GetNode(1).mDistance, 30.0f);
    EXPECT_FLOAT_EQ(polyline.GetNode(1).mDirection, 2.5f);
}

TEST(ERouterPath, QueriesByDistance)
{
    ERouterPath path = CurvePathAlongX({0, 1, 1, 2, 2});
    EXPECT_FLOAT_EQ(path.GetLength(), 40.0f);
    // a node's own distance ends its segment
    EXPECT_EQ(path.FindNodeAtDistance(30.0f), 3);
    EXPECT_EQ(path.FindNodeAtDistance(30.001f), 4);
    // one node: at or past its distance count - 1, short of it 1
    const ERouterPath start = CurvePathAlongX({0});
    EXPECT_EQ(start.FindNodeAtDistance(5.0f), 0);
    ERouterPath single(ERouterPath::kTypeCurve);
    ERouterCurve first;
    first.SetLine(kit::Vector(0, 0, 0), kit::Vector(5, 0, 0), kit::Vector(10, 0, 0));
    single.AppendCurve(kit::Vector(10, 0, 0), first, 1);
    EXPECT_EQ(single.FindNodeAtDistance(5.0f), 1);

    // heading along +x forwards, turned on the reversing segments
    EXPECT_NEAR(path.GetDirectionAtDistance(15.0f), 0.0f, 0.0001f);
    EXPECT_NEAR(path.GetDirectionAtDistance(35.0f), kPi, 0.0001f);
    EXPECT_FLOAT_EQ(path.GetDirectionAtDistance(99.0f), path.GetNode(4).mDirection);
    kit::Vector position(0, 0, 0, 7);
    float heading = -1.0f;
    path.GetPlacementAtDistance(25.0f, position, heading);
    EXPECT_NEAR(position.x, 25.0f, 0.2f);
    EXPECT_NEAR(heading, kPi, 0.0001f);
    position = kit::Vector(3, 3, 3, 7);
    ERouterPath().GetPlacementAtDistance(5.0f, position, heading);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.w, 7.0f);
    EXPECT_EQ(heading, 0.0f);

    struct FlagCase
    {
        float distance;
        int32_t flags;
    };
    for (const FlagCase c :
         {FlagCase{-1.0f, 0}, FlagCase{0.0f, 1}, FlagCase{10.0f, 1}, FlagCase{25.0f, 2}, FlagCase{40.0f, 0}})
        EXPECT_EQ(path.GetMoveFlagsAtDistance(c.distance), c.flags) << c.distance;
    // forward-only types read every flag as 1, an empty path gives 0
    ERouterPath street = CurvePathAlongX({0, 2, 2});
    street.SetType(ERouterPath::kTypeCurveForward);
    EXPECT_EQ(street.GetMoveFlagsAtDistance(15.0f), 1);
    EXPECT_EQ(street.GetMoveFlagsAtDistance(-5.0f), 1);
    EXPECT_NEAR(street.GetDirectionAtDistance(15.0f), 0.0f, 0.0001f);
    EXPECT_EQ(ERouterPath().GetMoveFlagsAtDistance(1.0f), 0);
    EXPECT_EQ(ERouterPath().GetDirectionAtDistance(1.0f), 0.0f);
}

TEST(ERouterPath, LookAheadStopsBeforeAChangeOfDirection)
{
    // segments 1 and 2 forward, 3 and 4 reversing
    const ERouterPath path = CurvePathAlongX({0, 1, 1, 2, 2});
    struct Case
    {
        float distance;
        float lookAhead;
        float limit;
    };
    const Case cases[] = {
        {15.0f, 10.0f, 21.0f}, // from segment 2 into segment 3: node 2's distance + 1
        {12.0f, 5.0f, 17.0f},  // within segment 2
        {25.0f, 10.0f, 35.0f}, // from segment 3 into segment 4: both reversing
        {0.0f, 7.0f, 7.0f},    // at the start the look-ahead itself
        {40.0f, 5.0f, 40.0f},  // at the end the length
        {35.0f, 50.0f, 40.0f}, // past the end
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(path.GetLookAheadLimit(c.distance, c.lookAhead), c.limit) << c.distance;
    // only segments s and j are compared: 1 -> 2 -> 1 from segment 1 to 3
    const ERouterPath there = CurvePathAlongX({0, 1, 2, 1});
    EXPECT_FLOAT_EQ(there.GetLookAheadLimit(5.0f, 20.0f), 25.0f);
    EXPECT_EQ(ERouterPath().GetLookAheadLimit(5.0f, 5.0f), 0.0f);
    ERouterPath street = CurvePathAlongX({0, 1, 2});
    street.SetType(ERouterPath::kTypeCurveForward);
    EXPECT_FLOAT_EQ(street.GetLookAheadLimit(5.0f, 100.0f), 105.0f);
}

TEST(ERouterPath, ReplaceWithCurveShortensOrRefuses)
{
    ERouterPath path = CurvePathAlongX({0, 1, 1, 1, 1});
    // nodes 1 to 3 become one node reached over a 25-unit curve
    ERouterCurve shortcut;
    shortcut.SetLine(kit::Vector(0, 0, 0), kit::Vector(0, 12.5f, 0), kit::Vector(0, 25, 0));
    ASSERT_TRUE(path.ReplaceWithCurve(0, 3, shortcut, 2, true));
    ASSERT_EQ(path.GetNodeCount(), 3);
    ASSERT_EQ(path.GetCurveCount(), 3);
    EXPECT_FLOAT_EQ(path.GetNode(1).mPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(path.GetNode(1).mDistance, 25.0f);
    EXPECT_EQ(path.GetNode(1).mMoveFlags, 2);
    // the end tangent points along +y, reversing turns it
    EXPECT_NEAR(path.GetNode(1).mDirection, 1.5f * kPi, 0.0001f);
    EXPECT_TRUE(path.GetCurve(1) == shortcut);
    // the node behind moved up, 5 units shorter
    EXPECT_FLOAT_EQ(path.GetNode(2).mPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(path.GetNode(2).mDistance, 35.0f);

    // 10 + 45 against 30: more than 1.1 times, refused but marked changed
    ERouterPath longer = CurvePathAlongX({0, 1, 1, 1});
    ERouterCurve detour;
    detour.SetLine(kit::Vector(10, 0, 0), kit::Vector(10, 22.5f, 0), kit::Vector(10, 45, 0));
    longer.SetChanged(false);
    EXPECT_FALSE(longer.ReplaceWithCurve(1, 3, detour, 1, true));
    EXPECT_TRUE(longer.IsChanged());
    EXPECT_EQ(longer.GetNodeCount(), 4);
    EXPECT_FLOAT_EQ(longer.GetLength(), 30.0f);
    // without refusing it is taken
    EXPECT_TRUE(longer.ReplaceWithCurve(1, 3, detour, 1, false));
    EXPECT_FLOAT_EQ(longer.GetLength(), 55.0f);
    // indices outside the path are refused
    EXPECT_FALSE(longer.ReplaceWithCurve(1, 9, detour, 1, false));
    EXPECT_FALSE(longer.ReplaceWithCurve(2, 2, detour, 1, false));
}

TEST(ERouterPath, TruncateAndFirstDifference)
{
    const ERouterPath source = CurvePathAlongX({0, 1, 1, 1});
    struct Case
    {
        int32_t count;
        int32_t nodes;
        int32_t type;
    };
    for (const Case c : {Case{0, 0, ERouterPath::kTypeEmpty}, Case{-1, 0, ERouterPath::kTypeEmpty},
                         Case{2, 2, ERouterPath::kTypeCurve}, Case{9, 4, ERouterPath::kTypeCurve}})
    {
        ERouterPath path = source;
        path.SetChanged(false);
        path.Truncate(c.count);
        EXPECT_EQ(path.GetNodeCount(), c.nodes) << c.count;
        EXPECT_EQ(path.GetCurveCount(), c.nodes) << c.count;
        EXPECT_EQ(path.GetType(), c.type) << c.count;
        EXPECT_TRUE(path.IsChanged()) << c.count;
    }

    ERouterPath copy;
    copy = source;
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_EQ(copy.FindFirstDifference(source), -1);
    ERouterPath longer = source;
    longer.AppendPoint(kit::Vector(50, 0, 0), 0.0f, 1);
    EXPECT_EQ(source.FindFirstDifference(longer), 4);
    EXPECT_EQ(longer.FindFirstDifference(source), 4);
    // a different curve at node 2 with the same node data
    ERouterPath bent = source;
    ERouterCurve other;
    other.SetLine(kit::Vector(10, 0, 0), kit::Vector(15, 1, 0), kit::Vector(20, 0, 0));
    ERouterPath rebuilt(ERouterPath::kTypeCurve);
    rebuilt.AppendPath(source, false);
    EXPECT_EQ(rebuilt.FindFirstDifference(source), -1);
    bent.Truncate(2);
    bent.AppendCurve(kit::Vector(20, 0, 0), other, 1);
    bent.AppendPath(source, 3, false);
    EXPECT_EQ(bent.FindFirstDifference(source), 2);
}

} // namespace
