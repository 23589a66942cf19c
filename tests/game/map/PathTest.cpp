/*
 * Checks a path through the lanes derived from its centre line and widths, the routes built from
 * them, distance and name queries, queue counting, and map and save records. Most tests lay out a
 * centre line, give its points widths, and compare the lanes, routes or bytes that come out with
 * positions worked out by hand. A point's width belongs to the segment that starts there, so an
 * open path stores one width fewer than it has points and a loop stores as many. Game mode matters
 * as well, since reading a record in game splits long segments, so tests that need it call
 * StartGame before they read.
 */
#include "game/map/EPath.h"

#include "game/SceneTestFixture.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

struct Xyz
{
    float x, y, z;
};

// Copies the coordinates out, so the result stays valid after the lanes it came from are rebuilt.
std::vector<Xyz> PointsOf(const EPolygon& line)
{
    std::vector<Xyz> out;
    for (const EPolygonPoint* p : line.GetPoints())
        out.push_back({p->x, p->y, p->z});
    return out;
}

// The count is asserted first, which keeps the loop inside both vectors. A failed ASSERT returns
// from this helper alone, and the calling test carries on.
void ExpectPoints(const EPolygon& line, const std::vector<Xyz>& expected, float epsilon = 1e-3f)
{
    const std::vector<Xyz> actual = PointsOf(line);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, epsilon) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, epsilon) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, epsilon) << "point " << i;
    }
}

// A polygon map record (version 258, open, no colour, a zero box).
std::string PolygonRecord(const std::vector<Xyz>& points, int32_t version = 258)
{
    RecordBytes bytes;
    // The version is written as given, so a caller can pass one that the reader refuses, as 300
    // does further down.
    bytes.Int(version).Int(static_cast<int32_t>(points.size()));
    for (const Xyz& p : points)
        bytes.Float(p.x).Float(p.y).Float(p.z);
    bytes.Byte(0).Byte(1).Byte(2).Byte(3);
    for (int k = 0; k < 6; ++k)
        bytes.Float(0.0f);
    return bytes.Str();
}

// Runs along +x and then turns left to +y. The travel lane on the clockwise side therefore takes
// the outside of the corner and the opposite lane the inside.
const std::vector<Xyz> kBend = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};

} // namespace

class PathTest : public SceneTest
{
protected:
    // A path of the points, each with the width (all but the last).
    static void Lay(EPath& path, const std::vector<Xyz>& points, float width)
    {
        // Points are appended, so the centre line must be empty on entry for the width loop below
        // to match the vector.
        for (const Xyz& p : points)
            path.GetCentreLine().AddPoint(p.x, p.y, p.z, false);
        int32_t index = 0;
        for (const EPolygonPoint* point : path.GetCentreLine().GetPoints())
        {
            // The index is raised before the comparison: with three points, 1 and 2 pass and 3
            // does not, so the last point gets no width here.
            if (++index < static_cast<int32_t>(points.size()))
                path.SetWidth(point, width);
        }
        // The lanes are offset by the widths, so they are laid out once all widths are in place.
        path.RebuildLanes();
    }

    // The path is made through the scene, so scene-wide searches such as FindNearestPath can find
    // it, unlike the local paths of other tests. The order of calls matters where equal distances
    // are settled by identifier.
    EPath* AddPath(const char16_t* name, const std::vector<Xyz>& points)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        Lay(*path, points, 100.0f);
        return path;
    }

    // The bytes of a plain actor, which come before a path's own version number in a map record.
    // Tests put them in front of hand-made path fields; the id 42 is read back in the version
    // test.
    std::string ActorPart()
    {
        EActor actor(kActorPath);
        actor.SetId(42);
        actor.SetName(BLWString(u"Avenue"));
        return MapRecordOf(actor);
    }
};

TEST_F(PathTest, StraightLanesLieAtTheWidthAndABendTakesTheMitreCorner)
{
    EPath straight;
    Lay(straight, {{0, 0, 5}, {1000, 0, 5}}, 50.0f);
    // the travel lane (clockwise side) in centre-line order, the opposite
    // lane against it, both at the first point's width
    ExpectPoints(straight.GetLane(), {{0, -50, 5}, {1000, -50, 5}});
    ExpectPoints(straight.GetOppositeLane(), {{1000, 50, 5}, {0, 50, 5}});

    EPath bend;
    Lay(bend, kBend, 100.0f);
    // Each lane corner is where the two shifted segments cross: y = -100 meets x = 1100 outside
    // the bend, and y = 100 meets x = 900 inside it.
    ExpectPoints(bend.GetLane(), {{0, -100, 0}, {1100, -100, 0}, {1100, 1000, 0}});
    ExpectPoints(bend.GetOppositeLane(), {{900, 1000, 0}, {900, 100, 0}, {0, 100, 0}});
    const EPolygonPoint* corner = bend.GetLane().GetPoint(1);
    // The mitre corner lies further from the centre point than the width: the offset is (100,
    // -100), whose length is 100 times the root of two, 141.42.
    EXPECT_NEAR(std::hypot(corner->x - 1000.0f, corner->y), 141.42f, 0.01f);
}

TEST_F(PathTest, TheLaneSideFlagSwapsTheTravelLaneAndReversesBothLanes)
{
    EPath path;
    Lay(path, kBend, 100.0f);
    // Both lanes are copied before the flag changes, because RebuildLanes replaces their points.
    const std::vector<Xyz> travel = PointsOf(path.GetLane());
    const std::vector<Xyz> opposite = PointsOf(path.GetOppositeLane());

    // The flag is held by the shared route finder and not by the path, so lanes already laid out
    // are rebuilt after it changes.
    ERouteFinder::GetInstance()->SetLaneSide(true);
    path.RebuildLanes();
    // the counter-clockwise side now travels, in centre-line order
    std::vector<Xyz> reversedOpposite(opposite.rbegin(), opposite.rend());
    std::vector<Xyz> reversedTravel(travel.rbegin(), travel.rend());
    ExpectPoints(path.GetLane(), reversedOpposite);
    ExpectPoints(path.GetOppositeLane(), reversedTravel);
    // The old opposite lane ended at (0, 100), which is now the first point of the travel lane.
    EXPECT_FLOAT_EQ(path.GetLane().GetPoint(0)->y, 100.0f);
}

TEST_F(PathTest, WidthsFollowTheSegmentsAndALoopStoresOneMore)
{
    EPath open;
    Lay(open, kBend, 80.0f);
    const EPolygonPoint* last = open.GetCentreLine().GetPoint(2);
    // The segments now have widths 80 and 30, so the check on the last point can tell its
    // predecessor from the first point.
    open.SetWidth(open.GetCentreLine().GetPoint(1), 30.0f);
    // the last point answers its predecessor's width
    EXPECT_FLOAT_EQ(open.GetWidth(last), 30.0f);
    EXPECT_FLOAT_EQ(open.GetWidth(nullptr), 0.0f);

    EPath loop;
    Lay(loop, kBend, 80.0f);
    loop.SetKind(kPathLoop);
    // a loop's last point has a segment of its own, which UpdateWidths fills
    EXPECT_FLOAT_EQ(loop.GetWidth(loop.GetCentreLine().GetPoint(2)), 80.0f);
    // The closing segment adds a width but no point: the lane does not repeat its first point at
    // the end.
    EXPECT_EQ(loop.GetLane().GetPointCount(), 3);

    const std::string openRecord = MapRecordOf(open);
    const std::string loopRecord = MapRecordOf(loop);
    // Three points make two widths when open and three as a loop, so the loop's record is one
    // four-byte float longer.
    EXPECT_EQ(loopRecord.size(), openRecord.size() + 4);
    EPath back;
    ASSERT_TRUE(ReadMapRecord(back, loopRecord));
    EXPECT_EQ(back.GetKind(), kPathLoop);
    EXPECT_FLOAT_EQ(back.GetWidth(back.GetCentreLine().GetPoint(2)), 80.0f);
}

TEST_F(PathTest, NewCentrePointsTakeTheWidthBeforeThenAfterThenTwoHundred)
{
    struct Case
    {
        const char* what;
        bool atFront;
        bool widthsBefore;
        float expected;
    };
    // The middle case inserts between x = 1000 (width 60) and x = 2000, while the head case goes
    // in front of x = 0 (width 40). Different widths on the two points show which neighbour was
    // used.
    const Case cases[] = {
        {"inserted in the middle takes the one before", false, true, 60.0f},
        {"added at the head takes the one after", true, true, 40.0f},
        {"no neighbour with a width gives 200", false, false, 200.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPath path;
        EPolygon& line = path.GetCentreLine();
        line.AddPoint(0, 0, 0, false);
        line.AddPoint(1000, 0, 0, false);
        line.AddPoint(2000, 0, 0, false);
        if (c.widthsBefore)
        {
            path.SetWidth(line.GetPoint(0), 40.0f);
            path.SetWidth(line.GetPoint(1), 60.0f);
            path.UpdateWidths(true);
        }
        // InsertPoint gets just a position, slightly off the line, and has to find the segment
        // between 1000 and 2000 itself. AddPoint with true puts the point at the head.
        EPolygonPoint* added =
            c.atFront ? line.AddPoint(-1000, 0, 0, true) : line.InsertPoint(kit::Vector(1500, 10, 0));
        path.UpdateWidths(false);
        EXPECT_FLOAT_EQ(path.GetWidth(added), c.expected);
        // UpdateWidths also lays out the lanes again, since nothing here calls RebuildLanes after
        // the point is added.
        EXPECT_EQ(path.GetLane().GetPointCount(), 4);
    }
}

TEST_F(PathTest, InGameLongSegmentsAreSplitWhenReadAndTheEditorKeepsThem)
{
    EPath source;
    Lay(source, {{0, 0, 0}, {10000, 0, 0}}, 70.0f);
    // One record serves both reads, so the differing point counts come from the game mode alone.
    const std::string record = MapRecordOf(source);

    EPath editor;
    ASSERT_TRUE(ReadMapRecord(editor, record));
    EXPECT_EQ(editor.GetCentreLine().GetPointCount(), 2);

    // Must stay after the editor read above, which expects the two points unsplit.
    StartGame(0);
    EPath game;
    ASSERT_TRUE(ReadMapRecord(game, record));
    // Segments are halved until short enough: 10000 gives two of 5000, and these give four of
    // 2500, which stay whole.
    ExpectPoints(game.GetCentreLine(), {{0, 0, 0}, {2500, 0, 0}, {5000, 0, 0}, {7500, 0, 0}, {10000, 0, 0}});
    // the new points take the widths of the points before them
    for (const EPolygonPoint* point : game.GetCentreLine().GetPoints())
        EXPECT_FLOAT_EQ(game.GetWidth(point), 70.0f);
    EXPECT_EQ(game.GetLane().GetPointCount(), 5);

    // a damaged record never splits without end: points beyond the world's
    // reach refuse the record, and the longest split within it is bounded
    const float endless = std::numeric_limits<float>::infinity();
    for (const float far : {1e30f, endless, 65536.0f})
    {
        // The path fields follow in file order: kind 0, a width for each of the two segments,
        // speed 5, the delete byte, the offset 200 and the collision mode. All of them are well
        // formed, so the point coordinates alone decide whether the record is refused.
        const std::string bytes =
            ActorPart() + RecordBytes().Int(263).Str() +
            PolygonRecord({{0, 0, 0}, {far, 0, 0}, {far, 5000, 0}}) +
            RecordBytes().Int(0).Float(10).Float(10).Float(5).Byte(1).Float(200).Int(2).Str();
        EPath damaged;
        const bool inReach = far == 65536.0f;
        ASSERT_EQ(ReadMapRecord(damaged, bytes), inReach) << far;
        EXPECT_LE(damaged.GetCentreLine().GetPointCount(), EPath::kMaxSplitPoints) << far;
        if (!inReach)
        {
            // A refused record leaves no points behind in the centre line.
            EXPECT_EQ(damaged.GetCentreLine().GetPointCount(), 0);
        }
    }
}

TEST_F(PathTest, RoutesUseCornerDistancesOfAtMostFourTenthsOfTheSegment)
{
    EPath path;
    EPolygon line;
    line.SetRecordUndo(false);
    for (const Xyz& p : std::vector<Xyz>{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}})
        line.AddPoint(p.x, p.y, p.z, false);
    ERouterPath route;
    path.BuildRoute(route, line, false, false, false);
    EXPECT_EQ(route.GetType(), ERouterPath::kTypeCurve);
    // Four tenths of a 20-unit segment is 8. The corner at (20, 0) is left out and replaced by
    // nodes 8 before and after it, (12, 0) and (20, 8). The last segment also gets a node 8 short
    // of its end, at (20, 12), before the end point itself.
    const std::vector<Xyz> nodes = {{0, 0, 0}, {12, 0, 0}, {20, 8, 0}, {20, 12, 0}, {20, 20, 0}};
    ASSERT_EQ(route.GetNodeCount(), static_cast<int32_t>(nodes.size()));
    for (int32_t i = 0; i < route.GetNodeCount(); ++i)
    {
        EXPECT_NEAR(route.GetNode(i).mPosition.x, nodes[static_cast<size_t>(i)].x, 1e-4f) << i;
        EXPECT_NEAR(route.GetNode(i).mPosition.y, nodes[static_cast<size_t>(i)].y, 1e-4f) << i;
    }
    // the corner curve turns over the corner itself
    EXPECT_FLOAT_EQ(route.GetCurve(2).GetControlPoint(1).x, 20.0f);
    EXPECT_FLOAT_EQ(route.GetCurve(2).GetControlPoint(1).y, 0.0f);

    // on long segments the offset bounds the corner, and an open end stops
    // short of the last point
    EPolygon longLine;
    longLine.SetRecordUndo(false);
    for (const Xyz& p : std::vector<Xyz>{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}})
        longLine.AddPoint(p.x, p.y, p.z, false);
    // Four tenths of 1000 would be 400, so the offset of 200 is the smaller and wins. The nodes
    // are (0, 0), (800, 0), (1000, 200) and (1000, 800). The route object is reused, and each
    // build replaces its earlier nodes.
    path.BuildRoute(route, longLine, true, false, false);
    ASSERT_EQ(route.GetNodeCount(), 4);
    EXPECT_FLOAT_EQ(route.GetNode(1).mPosition.x, 800.0f);
    EXPECT_FLOAT_EQ(route.GetNode(3).mPosition.y, 800.0f);

    // a loop starts and ends on the closing segment
    path.BuildRoute(route, longLine, false, true, false);
    const ERouterPathNode& first = route.GetNode(0);
    const ERouterPathNode& end = route.GetNode(route.GetNodeCount() - 1);
    EXPECT_NEAR(first.mPosition.x, end.mPosition.x, 1e-3f);
    EXPECT_NEAR(first.mPosition.y, end.mPosition.y, 1e-3f);
    // The closing segment runs diagonally from (1000, 1000) to (0, 0). A point 200 from its end
    // has x and y of 200 divided by the root of two, 141.42.
    EXPECT_NEAR(first.mPosition.x, 141.42f, 0.01f);
}

TEST_F(PathTest, ARouteFromAPositionJoinsTheLaneAhead)
{
    EPath path;
    Lay(path, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}, 50.0f);
    ERouterPath route;
    // beside the second segment: the route heads for its end point
    ASSERT_TRUE(path.BuildRouteFromPosition(route, kit::Vector(1500, -50, 0), true));
    EXPECT_FLOAT_EQ(route.GetNode(0).mPosition.x, 1500.0f);
    EXPECT_FLOAT_EQ(route.GetNode(route.GetNodeCount() - 1).mPosition.x, 3000.0f);
    EXPECT_FLOAT_EQ(route.GetNode(route.GetNodeCount() - 1).mPosition.y, -50.0f);

    // an unknown kind has no lane for a direction
    path.mKind = 7;
    EXPECT_FALSE(path.BuildRouteFromPosition(route, kit::Vector(1500, -50, 0), true));
}

TEST_F(PathTest, DistanceQueriesPickTheLineAndReportEmptyPaths)
{
    EPath path;
    path.SetName(BLWString(u"Empty"));
    // Clears earlier console lines, so the message checked below must come from these queries.
    mConsole->Forget();
    EXPECT_EQ(path.GetDistanceToLane(kit::Vector(0, 0, 0), EPath::kLineCentre, nullptr, nullptr),
              EPolygon::kNoDistance);
    EXPECT_EQ(path.GetNearestCentreIndex(kit::Vector(0, 0, 0)), -1);
    EXPECT_TRUE(mConsole->Has("path \"Empty\" has no points."));

    Lay(path, kBend, 100.0f);
    // The probe is nearest to the first segment of all three lines: the centre at y = 0 is 300
    // away, the travel lane at y = -100 is 400 away and the opposite lane at y = 100 is 200 away.
    const kit::Vector probe(500, 300, 0);
    kit::Vector direction;
    EPolygon::PointNode* next = nullptr;
    EXPECT_FLOAT_EQ(path.GetDistanceToLane(probe, EPath::kLineCentre, &direction, &next), 300.0f);
    // The direction is the whole segment vector, not a unit vector, so a caller that needs length
    // one must normalise it.
    EXPECT_FLOAT_EQ(direction.x, 1000.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->mItem->x, 1000.0f);
    EXPECT_FLOAT_EQ(path.GetDistanceToLane(probe, EPath::kLineTravel, nullptr, nullptr), 400.0f);
    EXPECT_FLOAT_EQ(path.GetDistanceToLane(probe, EPath::kLineOpposite, nullptr, nullptr), 200.0f);
    // A line number outside the three known ones gives the same result as an empty path.
    EXPECT_EQ(path.GetDistanceToLane(probe, 3, nullptr, nullptr), EPolygon::kNoDistance);
    EXPECT_EQ(path.GetNearestCentreIndex(kit::Vector(900, 900, 0)), 2);

    // lane ends and points: the travel lane, the opposite one for "Backward"
    struct Case
    {
        int32_t kind;
        int32_t count;
        float x;
        float y;
    };
    // Counts start at 1. A count beyond the end, such as 9 on three points, gives the last point,
    // and 0 gives the origin instead of a lane point.
    const Case cases[] = {{kPathForward, 1, 0, -100},    {kPathForward, 2, 1100, -100},
                          {kPathForward, 9, 1100, 1000}, {kPathForward, 0, 0, 0},
                          {kPathBackward, 1, 900, 1000}, {kPathBackward, 3, 0, 100}};
    for (const Case& c : cases)
    {
        path.mKind = c.kind;
        // Starts from a value that no case expects, so an output left unwritten fails the check.
        kit::Vector point(7, 7, 7);
        path.GetLanePoint(&point, c.count);
        EXPECT_FLOAT_EQ(point.x, c.x) << c.kind << " " << c.count;
        EXPECT_FLOAT_EQ(point.y, c.y) << c.kind << " " << c.count;
    }
    path.mKind = kPathBackward;
    kit::Vector start;
    kit::Vector end;
    path.GetLaneStart(&start);
    path.GetLaneEnd(&end);
    EXPECT_FLOAT_EQ(start.x, 900.0f);
    EXPECT_FLOAT_EQ(end.y, 100.0f);
    // Compares addresses: the path hands out its own lane and not a copy.
    EXPECT_EQ(path.GetLaneForDirection(true), &path.GetOppositeLane());
    path.mKind = kPathPingPong;
    EXPECT_EQ(path.GetLaneForDirection(true), &path.GetLane());
    path.mKind = 4;
    EXPECT_EQ(path.GetLaneForDirection(true), nullptr);
}

TEST_F(PathTest, FindNearestPathMatchesNamesOrPrefixesInAnyCaseAndTheNearestWins)
{
    EPath* north = AddPath(u"Street_North", {{0, 1000, 0}, {1000, 1000, 0}});
    EPath* south = AddPath(u"street_south", {{0, -500, 0}, {1000, -500, 0}});
    EPath* twin = AddPath(u"STREET_SOUTH", {{0, 500, 0}, {1000, 500, 0}});
    // Passes right through the search position, yet does not start with "STREET_", so a prefix
    // match that dropped the underscore would wrongly return it.
    AddPath(u"Streetcar", {{0, 0, 0}, {1000, 0, 0}});
    // The centre lines of south and twin are both 500 away and north is 1000 away. Measured to the
    // travel lanes, at y = -600 and y = 400, there would be no tie.
    const kit::Vector here(500, 0, 0);

    struct Case
    {
        const char* text;
        bool prefix;
        EPath* expected;
    };
    const Case cases[] = {
        {"street_north", false, north},
        // two names at the same distance: the lower identifier wins
        {"Street_South", false, south},
        {"STREET_", true, south},
        {"street_n", true, north},
        {"street_n", false, nullptr},
        {"Bus", true, nullptr},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        EXPECT_EQ(EPath::FindNearestPath(c.text, here, c.prefix), c.expected) << c.text;
        EXPECT_EQ(EPath::FindNearestPath(BLWString(c.text), here, c.prefix), c.expected) << c.text;
        EXPECT_EQ(mConsole->Has("?FindNearestPath: No nearest path found."), c.expected == nullptr) << c.text;
    }
    // strictly nearer wins over a lower identifier
    EXPECT_EQ(EPath::FindNearestPath("street_south", kit::Vector(500, 400, 0), false), twin);
}

class PathVersionTest : public PathTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(PathVersionTest, EveryVersionReadsItsFieldsAndDefaultsTheRest)
{
    const int32_t version = GetParam();
    // Fields are appended in file order, one step per version. The loop's third width came in at
    // 260 and stands after the speed, not beside the other two. Version 259, for example, holds
    // the kind, widths 50 and 60 and speed 7, and the third width then reads as 0.
    RecordBytes tail;
    if (version >= 257)
        tail.Int(kPathLoop);
    if (version >= 258)
        tail.Float(50.0f).Float(60.0f);
    if (version >= 259)
        tail.Float(7.0f);
    if (version >= 260)
        tail.Float(70.0f);
    if (version >= 261)
        tail.Byte(0);
    if (version >= 262)
        tail.Float(120.0f);
    if (version >= 263)
        tail.Int(1);
    // The four trailing bytes stand for the next record: reading too much or too little changes
    // the count left over.
    const std::string bytes =
        ActorPart() + RecordBytes().Int(version).Str() + PolygonRecord(kBend) + tail.Str() + "more";

    EPath path;
    int64_t left = 0;
    ASSERT_TRUE(ReadMapRecord(path, bytes, &left));
    EXPECT_EQ(left, 4) << "the record ends where the next begins";
    EXPECT_EQ(path.GetId(), 42);
    EXPECT_EQ(path.GetCentreLine().GetPointCount(), 3);
    EXPECT_EQ(path.GetKind(), version >= 257 ? kPathLoop : kPathForward);
    const EPolygon& line = path.GetCentreLine();
    EXPECT_FLOAT_EQ(path.GetWidth(line.GetPoint(0)), version >= 258 ? 50.0f : 0.0f);
    EXPECT_FLOAT_EQ(path.GetWidth(line.GetPoint(1)), version >= 258 ? 60.0f : 0.0f);
    EXPECT_FLOAT_EQ(path.GetWidth(line.GetPoint(2)), version >= 260 ? 70.0f : 0.0f);
    EXPECT_FLOAT_EQ(path.mSpeed, version >= 259 ? 7.0f : 5.0f);
    EXPECT_EQ(path.mDeleteAtEnd, version < 261);
    EXPECT_FLOAT_EQ(path.mBezierOffset, version >= 262 ? 120.0f : 200.0f);
    EXPECT_EQ(path.mCollisionMode, version >= 263 ? 1 : -1);
    EXPECT_EQ(path.GetLane().GetPointCount(), 3);
}

// The upper bound of Range is exclusive, so this runs versions 256 to 263.
INSTANTIATE_TEST_SUITE_P(Versions, PathVersionTest, ::testing::Range(256, 264));

TEST_F(PathTest, MapAndSaveRecordsRoundTrip)
{
    EPath source;
    source.SetName(BLWString(u"Ring"));
    Lay(source, kBend, 90.0f);
    source.SetKind(kPathLoop);
    // Comes after SetKind, because the last point has a width of its own only in a loop. SetKind
    // fills it from the point before with 90, and 33 then tells the two apart.
    source.SetWidth(source.GetCentreLine().GetPoint(2), 33.0f);
    // These values differ from what a record lacking the fields yields (5, true, 200 and -1), so a
    // field lost on the way shows up.
    source.mSpeed = 8.0f;
    source.mDeleteAtEnd = false;
    source.mBezierOffset = 150.0f;
    source.mCollisionMode = 0;
    source.mPreferred = true;

    for (bool save : {false, true})
    {
        SCOPED_TRACE(save ? "save record" : "map record");
        EPath back;
        ASSERT_TRUE(save ? ReadSaveRecord(back, SaveRecordOf(source))
                         : ReadMapRecord(back, MapRecordOf(source)));
        EXPECT_EQ(back.GetNameA(), "Ring");
        EXPECT_EQ(back.GetKind(), kPathLoop);
        EXPECT_FLOAT_EQ(back.GetWidth(back.GetCentreLine().GetPoint(0)), 90.0f);
        EXPECT_FLOAT_EQ(back.GetWidth(back.GetCentreLine().GetPoint(2)), 33.0f);
        EXPECT_FLOAT_EQ(back.mSpeed, 8.0f);
        EXPECT_FALSE(back.mDeleteAtEnd);
        EXPECT_FLOAT_EQ(back.mBezierOffset, 150.0f);
        EXPECT_EQ(back.mCollisionMode, 0);
        // the mark lives in save games only
        EXPECT_EQ(back.mPreferred, save);
        EXPECT_TRUE(PointsOf(back.GetLane()).size() == 3);
        ExpectPoints(back.GetLane(), PointsOf(source.GetLane()));
    }
}

TEST_F(PathTest, ARefusedCentreLineOrACutRecordFailsTheRead)
{
    // The path version 263 is valid and the polygon inside it is not, so the failure has to travel
    // up from the centre line to the path's read.
    const std::string refused =
        ActorPart() + RecordBytes().Int(263).Str() + PolygonRecord(kBend, 300) + RecordBytes().Int(0).Str();
    EPath path;
    mConsole->Forget();
    EXPECT_FALSE(ReadMapRecord(path, refused));
    EXPECT_TRUE(mConsole->Has("Invalid polygon version"));

    EPath source;
    Lay(source, kBend, 90.0f);
    const std::string whole = MapRecordOf(source);
    const size_t actorPart = ActorPart().size();
    // The loop stops one byte short of the full record, so even a single missing byte must fail. A
    // new path per cut keeps one failed read from affecting the next.
    for (size_t cut = actorPart; cut < whole.size(); ++cut)
    {
        EPath cutPath;
        EXPECT_FALSE(ReadMapRecord(cutPath, whole.substr(0, cut))) << cut;
    }

    const std::string saved = SaveRecordOf(source);
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        EPath cutPath;
        EXPECT_FALSE(ReadSaveRecord(cutPath, saved.substr(0, cut))) << cut;
    }
}

TEST_F(PathTest, TheLongestQueueCountsStandingCivilCarsOnTheTravelLane)
{
    EPath* path = AddPath(u"Jam", {{0, 0, 0}, {4000, 0, 0}});
    EPath* other = AddPath(u"Elsewhere", {{0, 500, 0}, {4000, 500, 0}});
    struct Car
    {
        float x;
        int32_t type;
        uint8_t lightsOff;
        EPath* path;
    };
    // three cars nose to tail, one alone further on; a parked car, a police
    // car and a car of another path stand among them
    const Car cars[] = {{1000, 0, 0, path}, {1300, 25, 0, path}, {1600, 0, 0, path}, {3000, 0, 0, path},
                        {2000, 0, 1, path}, {2300, 5, 0, path},  {2600, 0, 0, other}};
    auto place = [&](const Car& c)
    {
        auto* car = new EVehicle();
        EXPECT_EQ(mScene->AddActor(car, false), car);
        car->SetFunctionType(c.type);
        car->mLightsOff = c.lightsOff;
        car->mCurrentPath = c.path;
        // AddPath gives a width of 100, so y = -100 is the middle of the travel lane of "Jam".
        car->SetPosition(kit::Vector(c.x, -100, 0));
        // (a car without a prototype keeps out of the grid on its own)
        car->ExtendBoundingBox(kit::Vector(c.x - 50, -150, 0), kit::Vector(c.x + 50, -50, 50));
        mScene->GetGrid().InsertActor(car);
        return car;
    };
    kit::Vector head(0, 0, 0);
    // This car stands on the lane of "Jam" but has the other path as its current one, so the queue
    // is empty.
    place(cars[6]);
    EXPECT_EQ(path->FindLongestQueue(&head), 0);
    // a single car is its own queue; on a "Forward" path it is the head
    place(cars[3]);
    EXPECT_EQ(path->FindLongestQueue(&head), 1);
    EXPECT_FLOAT_EQ(head.x, 3000.0f);
    for (int k : {0, 1, 2, 4, 5})
        place(cars[k]);
    EXPECT_EQ(path->FindLongestQueue(&head), 3);
    // The head is the car furthest along the direction of travel, at 1600 and not at 1000.
    EXPECT_FLOAT_EQ(head.x, 1600.0f);
    EXPECT_EQ(path->FindLongestQueue(nullptr), 3);
}

TEST_F(PathTest, DamagedRecordsNeverCrashInGame)
{
    StartGame(0);
    EPath source;
    source.SetName(BLWString(u"Ring"));
    Lay(source, {{0, 0, 0}, {9000, 0, 0}, {9000, 500, 0}}, 90.0f);
    source.SetKind(kPathLoop);
    const std::string valid = MapRecordOf(source);
    // The fixed seed repeats the same edits in each run, so the round number printed on a failure
    // is enough to find it again.
    std::mt19937 rng(8102);
    for (int round = 0; round < 200; ++round)
    {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // A cut can leave no bytes at all. The loop then ends, because the byte edit would take a
        // remainder by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e)
        {
            if (rng() % 3 == 0)
                bytes.resize(rng() % (bytes.size() + 1));
            else
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
        }
        EPath path;
        // Either outcome of the read is accepted. A record that still reads must also stand up to
        // building a route, whose result is ignored because the kind may have been damaged.
        if (ReadMapRecord(path, bytes))
        {
            ERouterPath route;
            path.BuildRouteFromPosition(route, kit::Vector(100, 100, 0), true);
            EXPECT_LE(path.GetCentreLine().GetPointCount(), EPath::kMaxSplitPoints + 3) << round;
        }
    }
}
