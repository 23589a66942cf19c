// The path handle: which handles see a path, the invalid values, the type
// change that rebuilds the lanes, and the points of the travel lane with
// indices at and past both ends.
#include "game/commands/interface/PathObject.h"

#include "../../map/AreaTestFixture.h"
#include "game/map/EPath.h"
#include "game/objects/EObject.h"

namespace
{

class PathHandleTest : public AreaTest
{
protected:
    // A straight path of half width 50 along x.
    EPath* AddPath(const char16_t* name, std::initializer_list<std::pair<float, float>> points)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        Outline(path->GetCentreLine(), points);
        // Widths belong to the single points, so the outline has to exist first. The lanes are
        // rebuilt last because they depend on both.
        for (const EPolygonPoint* point : path->GetCentreLine().GetPoints())
            path->SetWidth(point, 50.0f);
        path->RebuildLanes();
        return path;
    }
};

TEST_F(PathHandleTest, OnlyAPathMakesTheHandleValid)
{
    EPath* path = AddPath(u"road", {{0.0f, 0.0f}, {1000.0f, 0.0f}});
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);

    EXPECT_TRUE(PathObject(path).IsValid());
    EXPECT_TRUE(PathObject(ObjectHandle(path)).IsValid());
    PathObject copy(path);
    PathObject assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetPath(), path);

    PathObject set(path);
    // Setting an actor that is no path clears the pointer instead of keeping the previous path.
    set.SetPathActor(object);
    EXPECT_EQ(set.GetPath(), nullptr);

    // an object, an empty handle and a path that left the scene answer the
    // neutral values
    PathObject stale(path);
    // Braces are needed here, since round brackets would make this the declaration of a function
    // with a parameter named object.
    const PathObject fromObject{ObjectHandle(object)};
    EXPECT_FALSE(fromObject.IsValid());
    // The stale handle was made while the path was still in the scene, so it becomes invalid only
    // through this removal.
    mScene->RemoveActor(path);
    // The list type is written out because the addresses mix const and non-const pointers, from
    // which the compiler could not deduce one element type.
    for (const PathObject* handle : std::initializer_list<const PathObject*>{&fromObject, &set, &stale})
    {
        EXPECT_FALSE(handle->IsValid());
        // The neutral value is true here, unlike the zeros and -1 of the other queries.
        EXPECT_TRUE(handle->GetDeleteAtEnd());
        EXPECT_EQ(handle->GetPathType(), 0);
        EXPECT_EQ(handle->GetSpeed(), 0.0f);
        EXPECT_EQ(handle->GetPointCount(), 0);
        EXPECT_EQ(handle->GetPointValue(0), -1);
        EXPECT_EQ(handle->GetNearestPointIndex(kit::Vector(0.0f, 0.0f, 0.0f)), -1);
        // The point lies 500 away from the old line, yet the answer is 0. A distance of 0
        // therefore does not prove that a point is on the path.
        EXPECT_EQ(handle->GetDistanceToCentreLine(kit::Vector(0.0f, 500.0f, 0.0f)), 0.0f);
        kit::Vector out(1.0f, 2.0f, 3.0f);
        EXPECT_TRUE(handle->GetLaneStart(out).IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
    }
    EXPECT_FALSE(PathObject(ObjectHandle(stale)).IsValid());
}

TEST_F(PathHandleTest, ValuesAndTheTypeChange)
{
    EPath* path = AddPath(u"road", {{0.0f, 0.0f}, {1000.0f, 0.0f}, {1000.0f, 1000.0f}});
    PathObject handle(path);
    path->mSpeed = 7.5f;
    EXPECT_FLOAT_EQ(handle.GetSpeed(), 7.5f);
    handle.SetDeleteAtEnd(false);
    EXPECT_FALSE(path->mDeleteAtEnd);
    EXPECT_FALSE(handle.GetDeleteAtEnd());

    // the lanes are built again for the type
    kit::Vector openStart;
    // The first lane point is taken before the type changes, to have something to compare the
    // loop's start with.
    handle.GetPoint(openStart, 0);
    handle.SetPathType(kPathLoop);
    EXPECT_EQ(handle.GetPathType(), kPathLoop);
    EXPECT_EQ(path->GetKind(), kPathLoop);
    // the closing segment turns the lane's first corner
    kit::Vector loopStart;
    handle.GetPoint(loopStart, 0);
    // If SetPathType stored only the type and left the lanes alone, both points would be the same
    // and this check would fail.
    EXPECT_FALSE(loopStart.IsNear(openStart, 1.0f));
    EXPECT_EQ(handle.GetPointCount(), path->GetLane().GetPointCount());

    // The path is open again from here on, so the distances below are measured without a closing
    // segment.
    handle.SetPathType(kPathForward);
    // The first segment runs along y = 0, so a point at (500, 30) is 30 away and its nearest point
    // is (500, 0).
    EXPECT_FLOAT_EQ(handle.GetDistanceToCentreLine(kit::Vector(500.0f, 30.0f, 0.0f)), 30.0f);
    kit::Vector nearest;
    EXPECT_TRUE(handle.GetNearestPoint(nearest, kit::Vector(500.0f, 30.0f, 0.0f))
                    .IsNear(kit::Vector(500.0f, 0.0f, 0.0f), 1e-3f));
    // The corner (1000, 1000) is about 224 away and (1000, 0) about 806, so the third corner wins,
    // with index 2.
    EXPECT_EQ(handle.GetNearestPointIndex(kit::Vector(900.0f, 800.0f, 0.0f)), 2);
    kit::Vector start;
    handle.GetLaneStart(start);
    const kit::Vector first = path->GetLane().GetPoints().GetHead()->mItem->GetPosition();
    EXPECT_TRUE(start.IsNear(first, 1e-4f));
}

TEST_F(PathHandleTest, PointsOfTheTravelLaneByIndex)
{
    EPath* path = AddPath(u"road", {{0.0f, 0.0f}, {1000.0f, 0.0f}, {1000.0f, 1000.0f}});
    const PathObject handle(path);
    // The lane is a linked list. Copying its pointers into a vector gives direct access by index
    // as an independent reference for the handle's answers.
    std::vector<const EPolygonPoint*> lane;
    for (const EPolygonPoint* point : path->GetLane().GetPoints())
        lane.push_back(point);
    ASSERT_EQ(handle.GetPointCount(), static_cast<int32_t>(lane.size()));
    // Three points are the least that the later comparison of indices 1 and 2 needs.
    ASSERT_GE(lane.size(), 3u);
    const int32_t count = handle.GetPointCount();
    // The indices cover both valid ends and the values just past them. Index count is already
    // outside, since the last valid one is count - 1.
    for (int32_t index : {-1, 0, 1, count - 1, count, count + 5})
    {
        SCOPED_TRACE(index);
        const bool inside = index >= 0 && index < count;
        // The vector starts at (9, 9, 9), so an index outside the lane has to write the zero
        // vector and cannot simply leave the output alone.
        kit::Vector point(9.0f, 9.0f, 9.0f);
        handle.GetPoint(point, index);
        const kit::Vector expected =
            inside ? lane[static_cast<size_t>(index)]->GetPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(point.IsNear(expected, 0.0f));
        EXPECT_EQ(handle.GetPointValue(index), inside ? lane[static_cast<size_t>(index)]->mId : -1);
    }
    // the identifiers are the lane's own, not the positions
    EXPECT_NE(handle.GetPointValue(1), handle.GetPointValue(2));

    // a path without points answers -1 with its line
    EPath* empty = static_cast<EPath*>(mScene->CreatePath());
    empty->SetName(BLWString(u"nothing"));
    mConsole->Forget();
    // This handle is valid, unlike those in the first test that also answer -1. The console line,
    // which carries the path's name, tells the two situations apart.
    EXPECT_EQ(PathObject(empty).GetNearestPointIndex(kit::Vector(0.0f, 0.0f, 0.0f)), -1);
    EXPECT_TRUE(mConsole->Has("path \"nothing\" has no points."));
}

} // namespace
