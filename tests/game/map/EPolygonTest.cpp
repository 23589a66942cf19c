/*
 * Checks EPolygon against small outlines whose answers can be worked out by hand: geometry
 * queries, editing, debug drawing and two binary forms, the map record and the save archive. Most
 * tests fill a polygon from a list of points, run one operation and compare the points, box, ids
 * or change counter with literal values. Map records pass through real files in the fixture's
 * directory, so the fixture sets up the file system first. World hooks and the renderer are shared
 * between tests; hooks are cleared after each test, and drawn boxes and labels are counted
 * relative to what was there before.
 */
#include "game/map/EPolygon.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"
#include "support/VxTest.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

struct Xyz
{
    float x, y, z;
};

// Appends at the tail without clearing, so points already in the polygon stay in front. The points
// get their ids in list order.
void Fill(EPolygon& polygon, const std::vector<Xyz>& points)
{
    for (const Xyz& p : points)
        polygon.AddPoint(p.x, p.y, p.z, false);
}

std::vector<Xyz> PointsOf(const EPolygon& polygon)
{
    std::vector<Xyz> out;
    for (const EPolygonPoint* p : polygon.GetPoints())
        out.push_back({p->x, p->y, p->z});
    return out;
}

// Compares coordinate by coordinate, not by straight-line distance, after the sizes have matched;
// the size check also keeps b[i] in range. Order counts: the same outline started at another
// corner is not the same.
bool Same(const std::vector<Xyz>& a, const std::vector<Xyz>& b, float epsilon = 1e-4f)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::abs(a[i].x - b[i].x) > epsilon || std::abs(a[i].y - b[i].y) > epsilon ||
            std::abs(a[i].z - b[i].z) > epsilon)
            return false;
    }
    return true;
}

// Counter-clockwise with y pointing up. Edge i starts at point i, so edge 1 is the right side, x =
// 10, and edge 3 is the closing one from (0, 10) back to (0, 0). Several expected edge numbers
// below rest on this order.
const std::vector<Xyz> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// Little-endian record builder.
struct Bytes
{
    std::string data;
    // Emits the low byte first whatever the host's byte order: 258 becomes 02 01 00 00. The shift
    // works on the unsigned value, so a negative number brings no sign bits down. Returning the
    // object lets calls be chained.
    Bytes& I32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            data.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    // Copies the bit pattern instead of converting the value, so 1.0f goes out as 0x3F800000, that
    // is 00 00 80 3F. Infinities and NaN would pass through the same way.
    Bytes& F(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return I32(static_cast<int32_t>(bits));
    }
    Bytes& U8(uint8_t v)
    {
        data.push_back(static_cast<char>(v));
        return *this;
    }
};

// A map record of the square in the given version, with a box that differs
// from the points' own so that a test can tell which one was used.
std::string SquareRecord(int32_t version)
{
    // Field order is version, count, points, closed byte (from 258), three colour bytes, box (from
    // 257). That makes 59 bytes for 256, 83 for 257 and 84 for 258. The closed byte is 0, the
    // opposite of a new polygon's state, so a test can see whether it was read.
    Bytes b;
    b.I32(version).I32(4);
    for (const Xyz& p : kSquare)
        b.F(p.x).F(p.y).F(p.z);
    if (version >= 258)
        b.U8(0);
    b.U8(10).U8(20).U8(30);
    if (version >= 257)
        b.F(-1).F(-2).F(-3).F(11).F(12).F(13);
    return b.data;
}

} // namespace

class EPolygonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
    }
    // Runs in the reverse order of SetUp, so the device's life lies within that of the file
    // system. The hooks outlive a test, and one test installs a lambda that holds a reference to a
    // local vector; left in place, it would later write to a vector that is gone.
    void TearDown() override
    {
        mLocal.reset();
        BLFileSystem::Destroy();
        GetWorldHooks().drawLine3D = nullptr;
        GetWorldHooks().gridGroundHeight = nullptr;
    }

    BLWString Url(const std::string& name) const
    {
        return FSDevice::FromOsPath((mDir.Path() / name).string());
    }

    // Truncation matters because ReadRecord reuses one file name: without it a short record would
    // keep the tail of a longer one before it. Binary mode keeps bytes equal to a newline from
    // being translated.
    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(mDir.Path() / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Reads one map record from the bytes.
    bool ReadRecord(EPolygon& polygon, const std::string& bytes)
    {
        WriteBytes("record.bin", bytes);
        BLFile* file = BLFileSystem::GetInstance()->Open(Url("record.bin"), BLFM_READ, false, 0);
        // ASSERT_NE cannot be used in a function that returns a value, so the expectation records
        // the failure and the test below it leaves before the null pointer is used. A false result
        // with no such failure means that the polygon refused the record.
        EXPECT_NE(file, nullptr);
        if (file == nullptr)
            return false;
        const bool read = polygon.ReadMapData(file);
        BLFileSystem::GetInstance()->Close(file);
        return read;
    }

    // Takes the polygon as non-const because writing rebuilds its box first. The file is closed
    // before it is read back, so that buffered bytes have reached it. A failed open records a test
    // failure and gives an empty string.
    std::string WriteRecord(EPolygon& polygon)
    {
        BLFile* file = BLFileSystem::GetInstance()->Open(Url("out.bin"), BLFM_WRITE, false, 0);
        EXPECT_NE(file, nullptr);
        if (file == nullptr)
            return std::string();
        EXPECT_TRUE(polygon.WriteMapData(file));
        BLFileSystem::GetInstance()->Close(file);
        return vxtest::ReadFileBytes(mDir.Path() / "out.bin");
    }

    vxtest::TempDir mDir;
    // Has looks for a message in the console output; Forget is called before a case so that text
    // from the case before cannot satisfy it.
    vxtest::ConsoleCapture mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
};

TEST_F(EPolygonTest, ANewPolygonIsClosedWhiteAndEmpty)
{
    EPolygon polygon;
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_TRUE(polygon.IsRecordingUndo());
    EXPECT_EQ(polygon.GetColor()[3], 255);
    // An empty box is inside out: an ordinary coordinate lies below the minimum and above the
    // maximum, so the first point added sets both ends.
    EXPECT_EQ(polygon.GetBoundsMin().x, 1e30f);
    EXPECT_EQ(polygon.GetBoundsMax().z, -1e30f);
    EXPECT_EQ(polygon.GetDistance(kit::Vector(1, 2, 3), true, nullptr), EPolygon::kNoDistance);
    EXPECT_FALSE(polygon.IsPointInside(0, 0));
    EXPECT_FALSE(polygon.IsCounterClockwise());
    EXPECT_EQ(polygon.FindNearestPoint(kit::Vector(), nullptr), nullptr);
    // Starts away from the origin, so the check shows that an empty polygon writes a zero centre
    // rather than leaving the argument alone.
    kit::Vector centre(5, 5, 5);
    polygon.GetCentroid(&centre);
    EXPECT_TRUE(centre.IsNear(kit::Vector(0, 0, 0), 0.0f));

    // both counters are registered once, whatever the number of polygons
    const int32_t before = kit::GetProfiling().GetElementCount();
    EPolygon second;
    EXPECT_EQ(kit::GetProfiling().GetElementCount(), before);
    bool collision = false;
    bool orientation = false;
    // Searches by name over the ids in use, so the result does not depend on the order in which
    // the two counters were registered.
    for (int32_t id = 0; id < before; ++id)
    {
        collision |= kit::GetProfiling().GetElementName(id) == "Polygon collision check";
        orientation |= kit::GetProfiling().GetElementName(id) == "Polygon orientation check";
    }
    EXPECT_TRUE(collision && orientation);
}

TEST_F(EPolygonTest, InsideTestIsHalfOpenAndEvenOdd)
{
    EPolygon square;
    Fill(square, kSquare);
    struct Case
    {
        float x, y;
        bool inside;
    };
    // A side counts when the point's y lies in its half-open range and its crossing is greater
    // than the point's x; an odd total is inside. At (5, 5) only the right side counts, giving 1.
    // At (-1, 5) both sides count, giving 2, so outside. At (11, 5) neither does.
    const Case cases[] = {
        {5, 5, true},   {10, 5, false}, // the right edge's crossing is not greater than x
        {0, 5, true},                   // the left edge's is not either, the right one's is
        {5, 0, true},                   // the bottom edge is horizontal: the sides decide
        {5, 10, false},                 // the top is the open end of both sides
        {-1, 5, false}, {11, 5, false}, {5, 12, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.IsPointInside(c.x, c.y), c.inside) << c.x << ", " << c.y;

    // an open outline never holds a point, but still measures to its
    // closing edge
    square.SetClosed(false);
    EXPECT_FALSE(square.IsPointInside(5, 5));
    kit::Vector nearest;
    // The point (0, 5) lies on the edge from (0, 10) to (0, 0), which exists only as the closing
    // edge. Without it the nearest spot would be the corner (0, 0) or (0, 10), farther than 3.
    EXPECT_FLOAT_EQ(square.GetDistance(kit::Vector(-3, 5, 0), false, &nearest), 3.0f);
    EXPECT_TRUE(nearest.IsNear(kit::Vector(0, 5, 0), 1e-5f));
}

TEST_F(EPolygonTest, DistanceIsZeroInsideUnlessMeasuredAndNearestPointIsOnTheGround)
{
    EPolygon square;
    Fill(square, {{0, 0, 7}, {10, 0, 7}, {10, 10, 7}, {0, 10, 7}});
    // A value the query would not produce, to prove that the output stays untouched when the point
    // is inside and the distance is simply zero.
    kit::Vector nearest(9, 9, 9);
    EXPECT_EQ(square.GetDistance(kit::Vector(4, 5, 0), false, &nearest), 0.0f);
    EXPECT_TRUE(nearest.IsNear(kit::Vector(9, 9, 9), 0.0f));
    // With the flag set, an inside point is measured too: from (4, 5) the left side is 4 away, the
    // bottom and top 5, the right side 6. Neither the query's height of 100 nor the outline's 7
    // enters the distance, and the nearest point comes back with z = 0.
    EXPECT_FLOAT_EQ(square.GetDistance(kit::Vector(4, 5, 100), true, &nearest), 4.0f);
    EXPECT_TRUE(nearest.IsNear(kit::Vector(0, 5, 0), 1e-5f));
    EXPECT_EQ(nearest.z, 0.0f);
    // beyond a corner the corner is nearest
    EXPECT_FLOAT_EQ(square.GetDistance(kit::Vector(13, 14, 0), false, &nearest), 5.0f);
    EXPECT_TRUE(nearest.IsNear(kit::Vector(10, 10, 0), 1e-5f));

    // A lone point has no edge with any length, yet distance still works and gives the 3-4-5
    // triangle's 5 instead of kNoDistance.
    EPolygon single;
    single.AddPoint(3, 4, 0, false);
    EXPECT_FLOAT_EQ(single.GetDistance(kit::Vector(0, 0, 0), false, nullptr), 5.0f);
}

TEST_F(EPolygonTest, OutlineDistanceOfAnOpenPolylineIgnoresItsEnds)
{
    EPolygon line;
    line.SetClosed(false);
    Fill(line, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    kit::Vector start;
    bool left = false;
    // An index that no edge here has, so the first check fails if the segment is not written.
    uint32_t segment = 99;

    // beside the first edge, on its left
    EXPECT_FLOAT_EQ(line.GetDistanceToOutline(kit::Vector(50, 10, 0), &start, &left, true, false, &segment),
                    10.0f);
    EXPECT_EQ(segment, 0u);
    EXPECT_TRUE(left);
    // What comes back is the start of the chosen edge, not the foot of the perpendicular, which
    // would be (50, 0, 0).
    EXPECT_TRUE(start.IsNear(kit::Vector(0, 0, 0), 0.0f));

    // before the first point: the first edge does not attract, the second
    // measures to its nearer end
    const float before =
        line.GetDistanceToOutline(kit::Vector(-30, 0, 0), &start, &left, true, false, &segment);
    // From x = -30 to the second edge's lower end at x = 100 is 130. The first point is only 30
    // away, but without wrapping the open end does not count.
    EXPECT_FLOAT_EQ(before, 130.0f);
    EXPECT_EQ(segment, 1u);

    // wrapping adds the closing edge and lets the ends attract
    EXPECT_FLOAT_EQ(line.GetDistanceToOutline(kit::Vector(-30, 0, 0), nullptr, nullptr, true, true, &segment),
                    30.0f);

    EPolygon empty;
    EXPECT_EQ(empty.GetDistanceToOutline(kit::Vector(), nullptr, nullptr, true, false, nullptr),
              EPolygon::kNoDistance);
}

TEST_F(EPolygonTest, OrientationAgreesWithTheTriangulationsAreaSum)
{
    EPolygon square;
    Fill(square, kSquare);
    EXPECT_TRUE(square.IsCounterClockwise());
    EPolygon reversed;
    Fill(reversed, {kSquare[3], kSquare[2], kSquare[1], kSquare[0]});
    EXPECT_FALSE(reversed.IsCounterClockwise());

    // nearly flat outlines far from the origin, where the order of the sum
    // decides the sign
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    for (int round = 0; round < 2000; ++round)
    {
        // Cycles through 3 to 8 points. They step by (3, 5) and so lie almost on one line; what
        // area there is comes from the jitter of at most 0.01.
        const int count = 3 + round % 6;
        std::vector<kit::Vector> points;
        EPolygon polygon;
        for (int i = 0; i < count; ++i)
        {
            const kit::Vector p(10000.0f + static_cast<float>(i) * 3.0f + jitter(rng),
                                -7000.0f + static_cast<float>(i) * 5.0f + jitter(rng), 0.0f);
            points.push_back(p);
            polygon.AddPoint(p, false);
        }
        // An x times a y here is near 7e7, where neighbouring floats are 8 apart, so rounding can
        // outweigh the true area. The two functions agree on the sign only while they add the same
        // terms in the same order; a mathematically equal rewrite of one can fail here.
        ASSERT_EQ(polygon.IsCounterClockwise(), OutlineDoubleArea2D(points.data(), count) > 0.0f) << round;
    }
}

TEST_F(EPolygonTest, CentroidNearestPointsAndEdges)
{
    EPolygon line;
    line.SetClosed(false);
    Fill(line, {{0, 0, 0}, {100, 0, 0}, {100, 100, 30}});
    kit::Vector centre;
    line.GetCentroid(&centre);
    // The centre is the plain mean of the points, z included: (0 + 100 + 100) / 3, (0 + 0 + 100) /
    // 3 and (0 + 0 + 30) / 3. It is not weighted by edge length or area.
    EXPECT_TRUE(centre.IsNear(kit::Vector(200.0f / 3, 100.0f / 3, 10), 1e-4f));

    EPolygonPoint* first = line.GetPoint(0);
    EPolygonPoint* second = line.GetPoint(1);
    EXPECT_EQ(line.FindNearestPoint(kit::Vector(10, 0, 0), nullptr), first);
    // Further arguments name points to skip. With the first left out the second is nearest, and
    // with both left out only the third remains.
    EXPECT_EQ(line.FindNearestPoint(kit::Vector(10, 0, 0), first), second);
    EXPECT_EQ(line.FindNearestPoint(kit::Vector(10, 0, 0), first, second), line.GetPoint(2));
    // equal distances: the first in list order
    EXPECT_EQ(line.FindNearestPoint(kit::Vector(50, 0, 0), nullptr), first);

    // Only z changes along this segment, so it has no length in x and y, and the result is null.
    EXPECT_EQ(line.FindPointNearSegment(kit::Vector(100, 50, 0), kit::Vector(100, 50, 100)), nullptr);
    // The second point lies 10 from the line x = 90, the first one 90. The next check limits the
    // distance to 5, which is less than 10, so nothing is found.
    EXPECT_EQ(line.FindPointNearSegment(kit::Vector(90, -100, 0), kit::Vector(90, 100, 0)), second);
    EXPECT_EQ(line.FindPointNearSegment(kit::Vector(90, -100, 0), kit::Vector(90, 100, 0), 5.0f), nullptr);

    int32_t from = -1;
    int32_t to = -1;
    EXPECT_TRUE(line.FindNearestEdgeIndex(kit::Vector(90, 60, 0), &from, &to, 0.0f));
    // The point (90, 60) is 10 from the upright edge 1 and 60 from edge 0. An accepting distance
    // of 0 lets the search run on to the true nearest.
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 2);
    // an accepting distance stops at the first edge near enough
    EXPECT_TRUE(line.FindNearestEdgeIndex(kit::Vector(90, 60, 0), &from, &to, 1000.0f));
    // Edge 0 is 60 away, within 1000, so it is taken although edge 1 is nearer. The indices match
    // the true nearest edge only with a small enough accepting distance.
    EXPECT_EQ(from, 0);

    float distance = 0.0f;
    EPolygonPoint a;
    EPolygonPoint b;
    EXPECT_TRUE(line.FindNearestEdge(kit::Vector(50, 5, 0), &distance, &a, &b));
    EXPECT_FLOAT_EQ(distance, 5.0f);
    // The ends are handed back in the caller's own points, so they are matched by id; their
    // addresses differ from those in the list.
    EXPECT_EQ(a.mId, first->mId);
    EXPECT_EQ(b.mId, second->mId);

    EPolygon one;
    one.AddPoint(0, 0, 0, false);
    EXPECT_FALSE(one.FindNearestEdgeIndex(kit::Vector(), &from, &to, 0.0f));
}

TEST_F(EPolygonTest, IntersectionsAreProperCrossingsSortedByParameter)
{
    EPolygon square;
    Fill(square, kSquare);
    // Both vectors start with an entry of their own. The search keeps it and merges the new
    // crossings around it by parameter, with the two vectors staying in step.
    std::vector<float> parameters{0.75f};
    std::vector<int32_t> edges{42};
    EXPECT_TRUE(square.IntersectSegmentAll(-10, 5, 20, 5, parameters, edges));
    ASSERT_EQ(parameters.size(), 3u);
    // The segment runs 30 units from x = -10, so the left side at x = 0 is met at 10 / 30 and the
    // right side at x = 10 at 20 / 30. The bottom and top are parallel to it and give nothing. The
    // old 0.75 sorts last.
    EXPECT_FLOAT_EQ(parameters[0], 1.0f / 3);
    EXPECT_EQ(edges[0], 3); // the closing edge
    EXPECT_FLOAT_EQ(parameters[1], 2.0f / 3);
    EXPECT_EQ(edges[1], 1);
    EXPECT_EQ(edges[2], 42);

    float t = -1.0f;
    int32_t edge = 7;
    EXPECT_TRUE(square.IntersectSegment(20, 5, -10, 5, &t, &edge));
    EXPECT_EQ(edge, 1);
    // From the other end the right side comes first, 10 of 30 units along, so the parameter
    // follows the direction of the segment.
    EXPECT_FLOAT_EQ(t, 1.0f / 3);
    // touching a corner is no crossing
    EXPECT_FALSE(square.IntersectSegment(-5, -5, 0, 0, &t, &edge));
    // A miss resets the index to -1; the 1 from the call before does not survive.
    EXPECT_EQ(edge, -1);
}

TEST_F(EPolygonTest, EditingKeepsIdsBoundsAndTheCounter)
{
    EPolygon polygon;
    EPolygonPoint* a = polygon.AddPoint(0, 0, 0, false);
    // one point: InsertPoint appends at the tail
    EPolygonPoint* b = polygon.InsertPoint(10, 0, 0);
    EXPECT_EQ(polygon.GetPoint(1), b);
    EPolygonPoint* front = polygon.AddPoint(-5, 0, 0, true);
    EXPECT_EQ(polygon.GetPoint(0), front);
    // Ids follow the order of creation, not the position in the list: the point added at the front
    // holds id 2 while standing at index 0.
    EXPECT_EQ(a->mId, 0);
    EXPECT_EQ(b->mId, 1);
    EXPECT_EQ(front->mId, 2);
    EXPECT_EQ(polygon.GetNextPointId(), 3);
    EXPECT_TRUE(polygon.GetBoundsMin().IsNear(kit::Vector(-5, 0, 0), 0.0f));

    // nearest edge: between a and b
    EPolygonPoint* middle = polygon.InsertPoint(5, 1, 0);
    // The list was front, a, b. The edge from a to b passes 1 unit from (5, 1), and so does the
    // closing line from b back to front; the new point goes into the earlier of the two, which
    // puts it at index 2.
    EXPECT_EQ(polygon.GetPoint(2), middle);

    const int32_t counter = polygon.GetChangeCounter();
    // Lives on the stack and belongs to no list, so RemovePoint must neither unlink nor delete it.
    EPolygonPoint stranger;
    EXPECT_EQ(polygon.InsertPointAfter(&stranger, 1, 1, 1), nullptr);
    // The failed insertion still raises the counter by one, while removing a foreign point and
    // moving a null one leave it alone. The counter can therefore rise without a change to the
    // outline.
    EXPECT_EQ(polygon.GetChangeCounter(), counter + 1);
    polygon.RemovePoint(&stranger);
    polygon.MovePoint(nullptr, 1, 1, 1);
    EXPECT_EQ(polygon.GetPointCount(), 4);
    EXPECT_EQ(polygon.GetChangeCounter(), counter + 1);

    EPolygonPoint* last = polygon.InsertPointAfter(b, 20, 0, 0);
    EXPECT_EQ(polygon.GetPoint(4), last);
    polygon.MovePoint(b, 0, 0, 8);
    EXPECT_EQ(polygon.GetBoundsMax().z, 8.0f);
    polygon.Move(1, 2, 3);
    // Before the move the maximum was (20, 1, 8): x from last, y from middle, z from b. Adding (1,
    // 2, 3) gives (21, 3, 11), so the box moves along with the points.
    EXPECT_TRUE(polygon.GetBoundsMax().IsNear(kit::Vector(21, 3, 11), 0.0f));
    polygon.RemovePoint(middle);
    EXPECT_EQ(polygon.GetPointCount(), 4);
    polygon.Flatten();
    // Only the agreement is checked, not the height chosen: the box has no extent in z and the
    // points lie on that one level.
    EXPECT_EQ(polygon.GetBoundsMin().z, polygon.GetBoundsMax().z);
    for (const EPolygonPoint* p : polygon.GetPoints())
        EXPECT_EQ(p->z, polygon.GetBoundsMin().z);
}

TEST_F(EPolygonTest, RotateTurnsAboutTheCentroidAndRebuildsTheBox)
{
    EPolygon square;
    Fill(square, {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}});
    square.Rotate(90.0f);
    kit::Matrix3 m;
    MakeRotationZDegrees(90.0f, m);
    // The first corner relative to the centroid (5, 5). The expected place comes from the same
    // rotation helper, so the test does not fix which way a positive angle turns. A quarter turn
    // maps the square onto itself, hence the unchanged box.
    const kit::Vector turned = m * kit::Vector(-5, -5, 0);
    EXPECT_NEAR(square.GetPoint(0)->x, 5 + turned.x, 1e-4f);
    EXPECT_NEAR(square.GetPoint(0)->y, 5 + turned.y, 1e-4f);
    EXPECT_EQ(square.GetPoint(0)->z, 5.0f);
    EXPECT_NEAR(square.GetBoundsMin().x, 0.0f, 1e-4f);
    EXPECT_NEAR(square.GetBoundsMax().y, 10.0f, 1e-4f);
}

TEST_F(EPolygonTest, SubdivideInsertsMidpointsAndSmoothsThemOutwards)
{
    EPolygon square;
    Fill(square, kSquare);
    square.Subdivide(false);
    // Four edges give four midpoints, each behind the start of its edge. The closing edge is split
    // as well, and its midpoint (0, 5) ends up at the tail.
    EXPECT_TRUE(
        Same(PointsOf(square),
             {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}, {5, 10, 0}, {0, 10, 0}, {0, 5, 0}}));

    EPolygon open;
    open.SetClosed(false);
    Fill(open, {{0, 0, 0}, {10, 0, 0}});
    open.Subdivide(true);
    // the ends of a two-point line are each other's neighbours: no bend
    EXPECT_TRUE(Same(PointsOf(open), {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}));

    EPolygon smooth;
    Fill(smooth, kSquare);
    smooth.Subdivide(true);
    ASSERT_EQ(smooth.GetPointCount(), 8);
    // the first midpoint bends out of the counter-clockwise square
    EXPECT_NEAR(smooth.GetPoint(1)->x, 5.0f, 1e-4f);
    // The inside of the square lies at y > 0 here, so a negative y means outwards. The amount of
    // the bend is left open.
    EXPECT_LT(smooth.GetPoint(1)->y, 0.0f);

    // a repeated point bends nothing instead of making NaN
    EPolygon repeated;
    // The first edge has no length, so normalising its direction would divide by zero.
    Fill(repeated, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    repeated.Subdivide(true);
    // Finiteness has to be asked directly: a greater-than comparison with NaN is false, so Same
    // would not notice one.
    for (const EPolygonPoint* p : repeated.GetPoints())
        EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z));
}

TEST_F(EPolygonTest, OptimizeRemovesPointsNearerThanTheThreshold)
{
    struct Case
    {
        // How far the middle point stands off the line through its neighbours. The square of this
        // is compared with 30, which puts the limit between 5 and 6, near 5.48.
        float offset;
        int32_t remaining;
    };
    // 5 units: 25 < 30 goes; 6 units: 36 stays
    for (const Case& c : {Case{5.0f, 2}, Case{6.0f, 3}})
    {
        EPolygon line;
        line.SetClosed(false);
        Fill(line, {{0, 0, 0}, {50, c.offset, 0}, {100, 0, 0}});
        line.Optimize();
        EXPECT_EQ(line.GetPointCount(), c.remaining) << c.offset;
        EXPECT_EQ(line.GetPoint(0)->x, 0.0f);
    }

    // an open outline keeps its ends; a closed one tests its last point
    // against the head too
    EPolygon open;
    open.SetClosed(false);
    Fill(open, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    open.Optimize();
    EXPECT_TRUE(Same(PointsOf(open), {{0, 0, 0}, {30, 0, 0}}));

    EPolygon closed;
    // The last point (0, 50) lies on the line from (0, 100) to the head (0, 0), so its distance is
    // 0 and it goes. This needs the wrap from tail to head.
    Fill(closed, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 50, 0}});
    closed.Optimize();
    EXPECT_TRUE(Same(PointsOf(closed), {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}));

    EPolygon two;
    Fill(two, {{0, 0, 0}, {1, 0, 0}});
    const int32_t counter = two.GetChangeCounter();
    two.Optimize();
    // Two points have nothing between them to remove, and the untouched counter shows that the
    // call changes nothing, though the points are only 1 apart.
    EXPECT_EQ(two.GetChangeCounter(), counter);
}

TEST_F(EPolygonTest, OffsetsMoveEveryCornerAlongItsBisector)
{
    EPolygon square;
    Fill(square, kSquare);
    EPolygon inner;
    square.BuildInnerOffset(1.0f, inner);
    // The offset is the distance a corner travels along its bisector, not the distance between the
    // old and new sides. At a right angle, 1 splits into about 0.707 on each axis, so the sides
    // move by 0.707 too.
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_TRUE(Same(PointsOf(inner), {{d, d, 0}, {10 - d, d, 0}, {10 - d, 10 - d, 0}, {d, 10 - d, 0}}));
    EPolygon outer;
    // A leftover point that must be gone afterwards: building an offset replaces the contents of
    // the target.
    outer.AddPoint(99, 99, 99, false);
    square.BuildOuterOffset(1.0f, outer);
    EXPECT_TRUE(Same(PointsOf(outer), {{-d, -d, 0}, {10 + d, -d, 0}, {10 + d, 10 + d, 0}, {-d, 10 + d, 0}}));
    EXPECT_EQ(square.GetPointCount(), 4);

    // a single point is its own neighbour and stays
    EPolygon single;
    single.AddPoint(3, 4, 5, false);
    // Source and target are the same object here, so the points must survive the target being
    // replaced.
    single.BuildInnerOffset(2.0f, single);
    EXPECT_TRUE(Same(PointsOf(single), {{3, 4, 5}}));
}

TEST_F(EPolygonTest, DropToGroundUsesTheGridHook)
{
    EPolygon square;
    Fill(square, {{0, 0, 50}, {10, 0, 50}, {10, 10, 50}});
    // Ground height is made to depend on both coordinates, so a mixed-up x or y would show. The z
    // passed in is a fixed 32000, not the point's own 50.
    GetWorldHooks().gridGroundHeight = [](float x, float y, float z)
    {
        EXPECT_EQ(z, 32000.0f);
        return x + y;
    };
    square.DropToGround(2.0f);
    // Ground plus the offset of 2: 0 + 2, 10 + 2 and 20 + 2. The old height of 50 plays no part.
    EXPECT_TRUE(Same(PointsOf(square), {{0, 0, 2}, {10, 0, 12}, {10, 10, 22}}));
    // the box only widens in z
    EXPECT_EQ(square.GetBoundsMin().z, 2.0f);
    // The highest point is now at 22, yet the top of the box keeps the 50 from before the drop.
    EXPECT_EQ(square.GetBoundsMax().z, 50.0f);
}

TEST_F(EPolygonTest, DebugDrawJoinsThePointsAndMarksTheSelectedOnes)
{
    std::vector<kit::Line3D> lines;
    GetWorldHooks().drawLine3D = [&lines](const kit::Vector& from, const kit::Vector& to, uint8_t r,
                                          uint8_t g, uint8_t b, uint8_t a, float width) {
        // Packs the colour as alpha, red, green, blue from the top byte down. The cast comes
        // before the shift because an alpha of 128 or more moved up 24 bits does not fit a signed
        // int.
        lines.push_back(kit::Line3D{from, to, static_cast<uint32_t>(a) << 24 | r << 16 | g << 8 | b, width});
    };
    kit::Renderer& renderer = kit::GetRenderer();
    // The renderer's frame may already hold items, so the counts taken here serve as the base for
    // the indices below.
    const size_t boxes = renderer.GetCurrentFrame().boxes.size();
    const size_t labels = renderer.GetCurrentFrame().labels.size();

    EPolygon polygon;
    Fill(polygon, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    polygon.SetColor(1, 2, 3, 4);
    polygon.SetPointSelected(polygon.GetPoint(1), true);
    polygon.DebugDraw(true);

    ASSERT_EQ(lines.size(), 3u);
    // The points are at z = 0; the lines between neighbours are drawn 1 higher, apart from the
    // closing line.
    EXPECT_TRUE(lines[0].start.IsNear(kit::Vector(0, 0, 1), 0.0f));
    EXPECT_TRUE(lines[1].end.IsNear(kit::Vector(10, 10, 1), 0.0f));
    EXPECT_TRUE(lines[2].start.IsNear(kit::Vector(0, 0, 2), 0.0f)); // first to last, raised by 2
    EXPECT_TRUE(lines[2].end.IsNear(kit::Vector(10, 10, 2), 0.0f));
    EXPECT_EQ(lines[0].color, 0x04010203u);
    EXPECT_EQ(lines[0].width, 1.0f);

    const auto& frame = renderer.GetCurrentFrame();
    ASSERT_EQ(frame.labels.size(), labels + 3);
    EXPECT_EQ(frame.labels[labels + 2].text, "2");
    ASSERT_EQ(frame.boxes.size(), boxes + 3);
    // Only point 1 was selected, so its box differs in colour from the one for point 0.
    EXPECT_EQ(frame.boxes[boxes + 1].color, 0xFF6464FFu);
    EXPECT_EQ(frame.boxes[boxes + 1].width, 10.0f);
    EXPECT_EQ(frame.boxes[boxes].color, 0xFFFFFFFFu);
    // The box reaches 20 units from the point in each direction; point 0 stands at the origin.
    EXPECT_TRUE(frame.boxes[boxes].box.min.IsNear(kit::Vector(-20, -20, -20), 0.0f));

    // open: no closing line
    lines.clear();
    polygon.SetClosed(false);
    polygon.DebugDraw(false);
    EXPECT_EQ(lines.size(), 2u);
}

// --- records ---

class EPolygonVersionTest : public EPolygonTest, public ::testing::WithParamInterface<int32_t>
{
};

// Reads the same square as each version would store it, and checks what stands in for the fields
// that an older record lacks.
TEST_P(EPolygonVersionTest, MapRecordOfEveryVersionReads)
{
    const int32_t version = GetParam();
    EPolygon polygon;
    const int32_t counter = polygon.GetChangeCounter();
    ASSERT_TRUE(ReadRecord(polygon, SquareRecord(version)));
    EXPECT_TRUE(Same(PointsOf(polygon), kSquare));
    // A whole record counts as one change, not one per point.
    EXPECT_EQ(polygon.GetChangeCounter(), counter + 1);
    EXPECT_EQ(polygon.GetNextPointId(), 4);
    EXPECT_EQ(polygon.GetPoint(3)->mId, 3);
    EXPECT_EQ(polygon.GetColor()[0], 10);
    EXPECT_EQ(polygon.GetColor()[2], 30);
    // The record holds three colour bytes, so the alpha is set to opaque.
    EXPECT_EQ(polygon.GetColor()[3], 255);
    // the closed byte came with 258; before, the flag stays as it was
    EXPECT_EQ(polygon.IsClosed(), version < 258);
    if (version >= 257)
    {
        // the stored box, unchanged
        EXPECT_TRUE(polygon.GetBoundsMin().IsNear(kit::Vector(-1, -2, -3), 0.0f));
        EXPECT_TRUE(polygon.GetBoundsMax().IsNear(kit::Vector(11, 12, 13), 0.0f));
    }
    else
    {
        // Version 256 has no box, so it is worked out from the points and is smaller than the
        // stored one above.
        EXPECT_TRUE(polygon.GetBoundsMin().IsNear(kit::Vector(0, 0, 0), 0.0f));
        EXPECT_TRUE(polygon.GetBoundsMax().IsNear(kit::Vector(10, 10, 0), 0.0f));
    }
    EXPECT_FALSE(mConsole.Has("Invalid polygon version"));
}

// One value on each side of both format steps: 256 has neither box nor closed byte, 257 has the
// box, 258 has both.
INSTANTIATE_TEST_SUITE_P(Versions, EPolygonVersionTest, ::testing::Values(256, 257, 258));

TEST_F(EPolygonTest, MapRecordRoundTripsAndAppends)
{
    EPolygon source;
    Fill(source, {{1.5f, -2, 3}, {4, 5, -6.25f}, {7, 8, 9}});
    source.SetClosed(false);
    source.SetColor(9, 8, 7, 6);
    const std::string bytes = WriteRecord(source);
    // Version, count, three points of 12 bytes, closed byte, three colour bytes and a box of six
    // floats: 72 bytes.
    ASSERT_EQ(bytes.size(), 4u + 4 + 3 * 12 + 1 + 3 + 24);

    EPolygon target;
    target.AddPoint(100, 100, 100, false);
    target.GetPoint(0)->mSelected = true;
    ASSERT_TRUE(ReadRecord(target, bytes));
    EXPECT_TRUE(Same(PointsOf(target), {{100, 100, 100}, {1.5f, -2, 3}, {4, 5, -6.25f}, {7, 8, 9}}));
    // Selection is not taken from the record, and the selected point already in the target does
    // not pass it on.
    EXPECT_FALSE(target.GetPoint(1)->mSelected);
    // The points read are numbered from 0 again, so an id tells points apart only within one
    // record; the point added beforehand has id 0 as well.
    EXPECT_EQ(target.GetPoint(1)->mId, 0);
    EXPECT_FALSE(target.IsClosed());
    EXPECT_EQ(target.GetColor()[1], 8);
    // The source's alpha of 6 is lost on the way, as the record has no room for it.
    EXPECT_EQ(target.GetColor()[3], 255);
    // the box was rebuilt before writing
    EXPECT_TRUE(target.GetBoundsMin().IsNear(kit::Vector(1.5f, -2, -6.25f), 0.0f));
    // The record's box replaces the target's own, so the earlier point at (100, 100, 100) lies
    // outside it.
    EXPECT_TRUE(target.GetBoundsMax().IsNear(kit::Vector(7, 8, 9), 0.0f));
}

TEST_F(EPolygonTest, GoldenMapRecordStillReadsAndIsWrittenTheSame)
{
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/polygon_square_v258.bin";
    EPolygon square;
    Fill(square, {{0, 0, 10}, {100, 0, 10}, {100, 100, 20}, {0, 100, 20}});
    square.SetColor(255, 128, 0, 255);
    const std::string written = WriteRecord(square);
    // With the variable set, the stored file is rewritten first and the comparison below then
    // holds by construction. Without it the bytes on disk are the reference, and any change to the
    // written layout fails.
    if (std::getenv("VX_REGENERATE") != nullptr)
    {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << written;
    }
    const std::string stored = vxtest::ReadFileBytes(golden);
    // Stops here and prints the path if nothing could be read, before an empty record is compared
    // and parsed.
    ASSERT_FALSE(stored.empty()) << golden;
    EXPECT_EQ(stored, written);
    EPolygon read;
    ASSERT_TRUE(ReadRecord(read, stored));
    EXPECT_TRUE(Same(PointsOf(read), PointsOf(square)));
}

TEST_F(EPolygonTest, DamagedMapRecordsAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool read;
        // Points expected afterwards, counting the one that the polygon holds before the read.
        int32_t points;
    };
    // The cuts are taken from these 84 bytes: 50 bytes end halfway through the fourth point, and
    // 83 lack just the last byte of the box.
    const std::string whole = SquareRecord(258);
    const std::vector<Case> cases = {
        {"newer version", Bytes().I32(259).I32(0).data, false, 1},
        {"negative version is a huge unsigned one", Bytes().I32(-1).I32(0).data, false, 1},
        {"no version", "", false, 1},
        {"no count", Bytes().I32(258).data, false, 1},
        {"count beyond the bytes left", Bytes().I32(258).I32(0x7FFFFFFF).F(1).F(2).F(3).data, false, 1},
        {"last point cut short", whole.substr(0, 8 + 3 * 12 + 6), false, 1},
        {"box cut short", whole.substr(0, whole.size() - 1), false, 1},
        {"negative count reads no points",
         Bytes().I32(258).I32(-5).U8(1).U8(1).U8(2).U8(3).data + std::string(24, '\0'), true, 1},
    };
    for (const Case& c : cases)
    {
        EPolygon polygon;
        polygon.AddPoint(1, 2, 3, false);
        polygon.SetClosed(false);
        const int32_t counter = polygon.GetChangeCounter();
        mConsole.Forget();
        EXPECT_EQ(ReadRecord(polygon, c.bytes), c.read) << c.what;
        EXPECT_EQ(polygon.GetPointCount(), c.points) << c.what;
        // A refusal is all or nothing: even when only the end of the box is missing, the points
        // read before it must not have been added, nor the counter raised.
        if (!c.read)
        {
            EXPECT_FALSE(polygon.IsClosed()) << c.what;
            EXPECT_EQ(polygon.GetChangeCounter(), counter) << c.what;
        }
        else
        {
            // A count of -5 is accepted as an empty record and the next id follows it down to 0,
            // although the polygon still holds its own point.
            EXPECT_EQ(polygon.GetNextPointId(), 0) << c.what;
        }
    }
    EPolygon polygon;
    mConsole.Forget();
    EXPECT_FALSE(ReadRecord(polygon, Bytes().I32(300).data));
    EXPECT_TRUE(mConsole.Has("Invalid polygon version"));
}

TEST_F(EPolygonTest, DamagedMapRecordsNeverCrash)
{
    EPolygon source;
    Fill(source, {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 5}, {-5, 5, 0}});
    const std::string valid = WriteRecord(source);
    // A fixed seed makes the 300 damaged records come from the same random sequence each time.
    std::mt19937 rng(20240613);
    for (int round = 0; round < 300; ++round)
    {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e)
        {
            switch (rng() % 3)
            {
            case 0: // flip a byte
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
                break;
            case 1: // cut the tail
                // The new length may be anything from 0 to the current size, so this edit can also
                // leave the record whole.
                bytes.resize(rng() % (bytes.size() + 1));
                break;
            default: // damage the count
                // The count sits in bytes 4 to 7, so an earlier cut may have removed it.
                if (bytes.size() >= 8)
                    bytes[4 + rng() % 4] = static_cast<char>(rng());
                break;
            }
            // A further edit would take a remainder by the size, which is undefined for 0.
            if (bytes.empty())
                break;
        }
        EPolygon polygon;
        polygon.AddPoint(7, 7, 7, false);
        // Some edits only change a coordinate or a colour and leave a readable record, so success
        // is not a failure of the test. Only a refusal has a fixed outcome: the polygon keeps its
        // single point.
        if (!ReadRecord(polygon, bytes))
        {
            ASSERT_EQ(polygon.GetPointCount(), 1) << round;
        }
    }
}

TEST_F(EPolygonTest, SaveRecordRoundTripsAndRefusesACutArchive)
{
    EPolygon source;
    Fill(source, {{1, 2, 3}, {4, 5, 6}, {-7, 8, 9}});
    source.SetClosed(false);
    source.SetColor(11, 22, 33, 44);
    const std::string path = (mDir.Path() / "polygon.arc").string();
    {
        // The block ends the writing archive's life before the same file is opened for reading.
        EArchive archive;
        ASSERT_TRUE(archive.Create(path.c_str(), nullptr, 0, BLFM_WRITE));
        EXPECT_TRUE(source.SerializeTo(&archive));
    }

    {
        EArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str(), nullptr, nullptr, BLFM_READ, false));
        EPolygon target;
        ASSERT_TRUE(target.SerializeFrom(&archive));
        EXPECT_TRUE(Same(PointsOf(target), PointsOf(source)));
        EXPECT_EQ(target.GetPoint(2)->mId, 2);
        EXPECT_EQ(target.GetNextPointId(), 3);
        EXPECT_FALSE(target.IsClosed());
        EXPECT_EQ(target.GetColor()[2], 33);
        EXPECT_EQ(target.GetColor()[3], 255);
        EXPECT_TRUE(target.GetBoundsMin().IsNear(source.GetBoundsMin(), 0.0f));
        EXPECT_TRUE(target.GetBoundsMax().IsNear(source.GetBoundsMax(), 0.0f));
    }

    // every cut of the archive fails cleanly and leaves the polygon alone
    const std::string whole = vxtest::ReadFileBytes(path);
    // Runs from 1 byte to one short of the whole, so even the loss of the last byte must be
    // refused. Lengths at which the archive itself does not open are skipped, as there is nothing
    // to read from then.
    for (size_t size = 1; size < whole.size(); ++size)
    {
        WriteBytes("cut.arc", whole.substr(0, size));
        EArchive archive;
        if (!archive.Open((mDir.Path() / "cut.arc").string().c_str(), nullptr, nullptr, BLFM_READ, false))
            continue;
        EPolygon target;
        target.AddPoint(1, 1, 1, false);
        EXPECT_FALSE(target.SerializeFrom(&archive)) << size;
        EXPECT_EQ(target.GetPointCount(), 1) << size;
    }

    // a huge count with nothing behind it
    const std::string hugePath = (mDir.Path() / "huge.arc").string();
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create(hugePath.c_str(), nullptr, 0, BLFM_WRITE));
        // 2147483647 points of three floats would need about 25.8 GB, and a single float follows.
        // The read has to fail without adding a point.
        archive.WriteInt(0x7FFFFFFF);
        archive.WriteFloat(1.0f);
    }
    EArchive archive;
    ASSERT_TRUE(archive.Open(hugePath.c_str(), nullptr, nullptr, BLFM_READ, false));
    EPolygon target;
    EXPECT_FALSE(target.SerializeFrom(&archive));
    EXPECT_EQ(target.GetPointCount(), 0);
}

// A point beyond the world's reach (65536 from the centre on any axis), or
// one that is not a number, is damage in a map or save record: the route
// finder would split a street towards it without end. The record is refused,
// named, and the polygon stays as it was.
TEST_F(EPolygonTest, PointsBeyondTheWorldsReachAreRefusedInBothRecords)
{
    // Infinity and NaN get rows of their own because NaN is neither above nor below a limit: a
    // check that only asks whether a coordinate is too large would let it through.
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        Xyz far;
        bool read;
    } cases[] = {
        {"at the reach", {65536.0f, -65536.0f, 65536.0f}, true},
        {"just past it", {65540.0f, 0, 0}, false},
        {"1e8 on x", {1e8f, 0, 0}, false},
        {"1e12 on y", {0, 1e12f, 0}, false},
        {"3e38 on x", {3e38f, 0, 0}, false},
        {"-7e15 on x", {-7e15f, 0, 0}, false},
        {"far below", {0, 0, -1e9f}, false},
        {"infinite", {inf, 0, 0}, false},
        {"not a number", {0, std::nanf(""), 0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPolygon source;
        // The far point sits in the middle, so the message must name point 1 of 3, and the good
        // point before it must not be kept either.
        Fill(source, {{0, 0, 0}, c.far, {10, 10, 0}});

        EPolygon fromMap;
        fromMap.AddPoint(1, 2, 3, false);
        mConsole.Forget();
        // Writing does not refuse the far point; the limit applies on reading. Exactly 65536 on
        // either side of zero still passes.
        EXPECT_EQ(ReadRecord(fromMap, WriteRecord(source)), c.read);
        EXPECT_EQ(fromMap.GetPointCount(), c.read ? 4 : 1);
        // The message must appear when the record is refused and be absent when it is read, so
        // both directions are covered by one comparison.
        EXPECT_EQ(mConsole.Has("?EPolygon::ReadMapData: point 1 of 3 lies outside the map"), !c.read);

        const std::string path = (mDir.Path() / "far.arc").string();
        {
            EArchive archive;
            ASSERT_TRUE(archive.Create(path.c_str(), nullptr, 0, BLFM_WRITE));
            EXPECT_TRUE(source.SerializeTo(&archive));
        }
        // Lives until the end of this round, so it is gone before the next one creates the same
        // file again.
        EArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str(), nullptr, nullptr, BLFM_READ, false));
        EPolygon fromSave;
        fromSave.AddPoint(1, 2, 3, false);
        mConsole.Forget();
        EXPECT_EQ(fromSave.SerializeFrom(&archive), c.read);
        // The save record keeps to the same rule as the map record: three points join the one
        // already there, or none does.
        EXPECT_EQ(fromSave.GetPointCount(), c.read ? 4 : 1);
        EXPECT_EQ(mConsole.Has("?EPolygon::SerializeFrom: point 1 of 3 lies outside the map"), !c.read);
    }
}
