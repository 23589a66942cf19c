// The local search from its set-up to its result: persons, cars and boats
// routed round a wall of boxes (every path checked free by placing the
// mover's volume along it), the start-overlap rounds, the three limits, the
// time slices, the move chain and the route finder's requests.

#include "LocalSearchTestFixture.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace localsearchtest
{
namespace
{

using envtest::Matrix3;
using envtest::Shape;

constexpr int32_t kCivilian = 9;

// A clock that stands still: only a budget of 0 or less is ever used up.
double StillClock()
{
    return 0.0;
}

// Gives each test helpers to put movers and obstacles into mEnv, start a search over them, run it
// and check the path against the same volumes. Everything that a search should see is registered
// before Start, because the search may settle its start, or even its whole result, before the
// first Compute.
class LocalSearchLoopTest : public LocalSearchTest
{
protected:
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        // water: no car, boats and ships at full speed
        ETerrainTable* table = ETerrainTable::GetInstance();
        ETerrainType* water = table->GetTerrainType("Open");
        ASSERT_NE(water, nullptr);
        // Every movement class is cleared first and the two that may use water are set afterwards;
        // the other way round, the loop would wipe them again.
        for (float& value : water->mValues)
            value = 0.0f;
        water->mValues[kBoat] = 1.0f;
        water->mValues[6] = 1.0f;
    }
    void TearDown() override
    {
        // Two tests lower this item limit to 0 and 3. The setting lives outside the fixture, so
        // without the reset later tests would run with it.
        k7_rf_mscl.SetInt(3500);
        LocalSearchTest::TearDown();
    }

    // A wall of three 40 x 100 boxes across x = 300, from y -150 to 150.
    void BuildWall()
    {
        // The centres lie one box width apart, so the boxes cover y -150 to -50, -50 to 50 and 50
        // to 150. They touch and leave no gap to slip through.
        for (float y : {-100.0f, 0.0f, 100.0f})
        {
            EObject* box = PlaceBox(Vector(300, y, 0), Vector(40, 100, 60), "Wall");
            mEnv->AddObject(box);
            mWall.push_back(box);
        }
    }
    EPerson* AddPerson(const Vector& position)
    {
        EPerson* person = Place(new EPerson(&mPersonPrototype), position);
        person->SetTerrainClass(kCivilian);
        mEnv->AddObject(person);
        return person;
    }
    EVehicle* AddVehicle(const Vector& position, const Vector& size, int32_t movementClass)
    {
        Shape shape;
        shape.size = size;
        EVehicle* vehicle = Place(new EVehicle(MakePrototype({shape}, "Stone")), position);
        vehicle->SetTerrainClass(movementClass);
        mEnv->AddObject(vehicle);
        return vehicle;
    }
    // The target goes in by address, so callers keep it in a local declared before the search. The
    // status may already be final on return, for example when the target is reached at the start.
    std::unique_ptr<Search> Start(EGenericObject* object, const ERouteTarget& target, int32_t flags = 0,
                                  float heading = 0.0f)
    {
        auto search = std::make_unique<Search>(object, object->GetPosition(), envtest::TurnZ(heading),
                                               &target, flags, mEnv.get());
        // With this clock the elapsed time is 0 in each Compute, so only the budget passed in
        // decides how far a call gets, not the speed of the machine.
        search->SetClock(StillClock);
        return search;
    }
    // Runs the search to its end in one call, or with a budget of 0 per
    // call; the number of calls.
    static int32_t RunToEnd(Search& search, bool sliced)
    {
        // The cap on calls ends the loop even if the search stays in the computing state; the
        // caller's check of the status then fails instead of the test hanging. A search that is
        // already finished gives 0 calls.
        int32_t calls = 0;
        while (search.GetStatus() == Search::kStatusComputing && calls < 100000)
        {
            search.Compute(sliced ? 0.0 : 1e9);
            ++calls;
        }
        return calls;
    }

    // Places a copy of the object's registered volume every 2 units along
    // the path and expects it clear of every wall box.
    void ExpectPathFree(const ERouterPath& path, EGenericObject* object,
                        const std::vector<ECollisionObject*>& obstacles)
    {
        const ECollisionBox* registered = mEnv->GetCollisionObject(object);
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(registered, nullptr);
        // A copy is moved along the path, so the registered volume stays where it is. It has the
        // mover's plain size, while the search plans with extents grown by a margin.
        ECollisionBox box = *registered;
        // the volume's placement relative to the object's
        const float length = path.GetLength();
        int32_t hits = 0;
        // A path of length 601 is sampled at 0, 2 and so on up to 600. The step is far smaller
        // than the 40 units of a wall box, so no box can be jumped over. A path of length 0 still
        // gets one sample.
        for (float d = 0.0f; d <= length; d += 2.0f)
        {
            Vector position;
            float heading = 0.0f;
            path.GetPlacementAtDistance(d, position, heading);
            box.PlaceFast(position, envtest::TurnZ(heading));
            for (ECollisionObject* obstacle : obstacles)
                hits += box.Intersects(*obstacle) ? 1 : 0;
        }
        EXPECT_EQ(hits, 0) << "the path runs into an obstacle";
    }
    std::vector<ECollisionObject*> WallVolumes() const
    {
        // Reads mWall, so BuildWall has to run first; with an empty list ExpectPathFree would have
        // nothing to hit and would pass.
        std::vector<ECollisionObject*> out;
        for (EObject* box : mWall)
            out.push_back(mEnv->GetCollisionObject(box));
        return out;
    }
    static Vector PathEnd(const ERouterPath& path)
    {
        Vector position;
        float heading = 0.0f;
        path.GetPlacementAtDistance(path.GetLength(), position, heading);
        return position;
    }

    // A registered-later area of the terrain "Open" over the outline.
    EVirtualObject* AddArea(const std::vector<Vector>& outline)
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        for (const Vector& point : outline)
            polygon.AddPoint(point.x, point.y, point.z, false);
        // Closing the outline and computing its bounds come after the last point, so that both
        // take in the whole outline.
        polygon.SetClosed(true);
        polygon.RecalcBounds();
        area->SetTerrainType(BLString("Open"));
        area->SetHeight(100.0f);
        // EXPECT is used here because ASSERT returns without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(mScene->AddActor(area, false), area);
        return area;
    }

    // Shared by all persons of a test, which are built with its address; as a member it lasts for
    // the whole test body.
    EPersonPrototype mPersonPrototype{BLWString(), BLWString(u"man"), BLWString(u"man.k7p")};
    std::vector<EObject*> mWall;
};

// ---- Routes round a wall ----

TEST_F(LocalSearchLoopTest, PersonAndCarAreRoutedRoundTheWall)
{
    BuildWall();
    struct Case
    {
        const char* what;
        bool vehicle;
    };
    const Case cases[] = {{"person", false}, {"car", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cast gives both branches a common type; a vehicle pointer and a person pointer have
        // none of their own in a conditional expression.
        EGenericObject* mover =
            c.vehicle ? static_cast<EGenericObject*>(AddVehicle(Vector(0, 0, 0), Vector(60, 24, 20), kCar))
                      : AddPerson(Vector(0, 0, 0));
        const EPositionTarget target(Vector(600, 0, 0));
        auto search = Start(mover, target);
        ASSERT_EQ(search->GetStatus(), Search::kStatusComputing);
        RunToEnd(*search, false);
        ERouterPath path;
        ASSERT_EQ(search->GetResult(path), Search::kStatusFound);
        EXPECT_EQ(path.GetType(), ERouterPath::kTypeCurve);
        ExpectNear(path.GetNode(0).mPosition, Vector(0, 0, 0), "starts at the mover");
        ExpectNear(PathEnd(path), Vector(600, 0, 0), "ends at the target", 5.0f);
        // The straight line is 600 long and blocked. Even a line bent just at the wall's corner
        // (300, 150) measures about 671, so a length of 600 or less would mean a way through the
        // boxes.
        EXPECT_GT(path.GetLength(), 600.0f) << "a detour round the wall";
        ExpectPathFree(path, mover, WallVolumes());
        EXPECT_TRUE(search->GetNodes().empty()) << "the graph goes after the end";
        EXPECT_EQ(search->GetStartNode(), nullptr);
        // The next mover starts at the same point and would otherwise begin inside this one. The
        // wall stays for both cases.
        mEnv->RemoveObject(mover);
    }
}

TEST_F(LocalSearchLoopTest, ABoatKeepsToTheWater)
{
    // an L of water: along x, then up along y; the direct line crosses land
    std::vector<ECollisionObject*> waters;
    // The two areas overlap where x is 600 to 800 and y is -100 to 100, which lets the boat pass
    // from one to the other. The direct line leaves the water early, for example at (300, 300).
    for (EVirtualObject* area :
         {AddArea({Vector(-100, -100, 0), Vector(800, -100, 0), Vector(800, 100, 0), Vector(-100, 100, 0)}),
          AddArea({Vector(600, -100, 0), Vector(800, -100, 0), Vector(800, 800, 0), Vector(600, 800, 0)})})
    {
        mEnv->AddVirtualObject(area);
        ASSERT_NE(mEnv->GetVolumes(area), nullptr);
        waters.push_back(mEnv->GetVolumes(area)->front());
    }
    EVehicle* boat = AddVehicle(Vector(0, 0, 0), Vector(40, 16, 10), kBoat);
    const EPositionTarget target(Vector(700, 700, 0));
    auto search = Start(boat, target);
    ASSERT_EQ(search->GetStatus(), Search::kStatusComputing);
    EXPECT_NE(search->GetWaterVolumeId(), Search::kNone);
    RunToEnd(*search, false);
    ERouterPath path;
    ASSERT_EQ(search->GetResult(path), Search::kStatusFound);
    ExpectNear(PathEnd(path), Vector(700, 700, 0), "ends at the target", 5.0f);

    // more than half of the boat's corners in water all along
    ECollisionBox box = *mEnv->GetCollisionObject(boat);
    int32_t dry = 0;
    for (float d = 0.0f; d <= path.GetLength(); d += 5.0f)
    {
        Vector position;
        float heading = 0.0f;
        path.GetPlacementAtDistance(d, position, heading);
        // The footprint is rebuilt after the box is placed and before its outline is read, so that
        // the corners belong to this sample.
        box.SetPlacement(position, envtest::TurnZ(heading), true);
        box.RebuildFootprint();
        const ERouterPolygon& outline = box.GetOutline();
        int32_t wet = 0;
        for (int32_t i = 0; i < outline.GetVertexCount(); ++i)
        {
            for (ECollisionObject* water : waters)
            {
                if (water->GetFootprint().Contains(outline.GetVertex(i)))
                {
                    ++wet;
                    // A corner in the overlap of both areas must count once, or wet could exceed
                    // the number of corners.
                    break;
                }
            }
        }
        // A tie counts as dry: of four corners, 3 wet give 3 > 1 and pass, while 2 wet give 2 > 2
        // and fail.
        dry += wet > outline.GetVertexCount() - wet ? 0 : 1;
    }
    EXPECT_EQ(dry, 0) << "the boat left the water";

    // a boat on land finds no water to float in
    EVehicle* stranded = AddVehicle(Vector(0, 500, 0), Vector(40, 16, 10), kBoat);
    // The point (0, 500) lies outside both areas: the first ends at y = 100, the second begins at
    // x = 600. The status is final without any Compute.
    EXPECT_EQ(Start(stranded, target)->GetStatus(), Search::kStatusNoPath);
}

TEST_F(LocalSearchLoopTest, AStartInsideABoxIgnoresThatBoxOnly)
{
    BuildWall();
    // the person stands inside a crate; the overlap rounds give up on it
    EObject* crate = PlaceBox(Vector(0, 0, 0), Vector(30, 30, 30), "Wall");
    mEnv->AddObject(crate);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    // The volume is chosen while the search is set up, before the first Compute.
    EXPECT_EQ(search->GetIgnoredVolumeId(), mEnv->GetCollisionObject(crate)->GetId());
    RunToEnd(*search, false);
    ERouterPath path;
    ASSERT_EQ(search->GetResult(path), Search::kStatusFound);
    // Only the wall is checked, since the path has to begin inside the crate. This shows that
    // ignoring one volume does not switch off the others.
    ExpectPathFree(path, person, WallVolumes());

    // in the open no volume is ignored and the margins stay (3 x 0.95)
    EPerson* free = AddPerson(Vector(0, -400, 0));
    auto open = Start(free, target);
    EXPECT_EQ(open->GetIgnoredVolumeId(), Search::kNone);
    const Vector base = mEnv->GetCollisionObject(free)->GetBox().GetExtents();
    ExpectNear(open->GetCollisionBox().GetBox().GetExtents(), base + Vector(2.85f, 2.85f, 2.85f),
               "grown extents");
    const Vector grown = open->GetCollisionBox().GetBox().GetExtents();
    // The radius is the half diagonal of the grown box in the plane, so it covers the mover at any
    // heading. The clearance adds 1 percent and 5 units: a radius of 20 gives 25.2.
    EXPECT_NEAR(open->GetRadius2D(), std::sqrt(grown.x * grown.x + grown.y * grown.y), 1e-4f);
    EXPECT_NEAR(open->GetClearance(), open->GetRadius2D() * 1.01f + 5.0f, 1e-4f);
}

// ---- Edge cases of the loop ----

TEST_F(LocalSearchLoopTest, ATargetReachedAtTheStartSucceedsWithAnEmptyPath)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(3, 0, 0));
    auto search = Start(person, target);
    ERouterPath path;
    // The path is filled beforehand so that the count of 0 below proves GetResult replaces old
    // content, rather than leaving it alone.
    path.AppendPoint(Vector(9, 9, 9), 0.0f, 0);
    EXPECT_EQ(search->GetResult(path), Search::kStatusFound);
    EXPECT_EQ(path.GetNodeCount(), 0);
    EXPECT_TRUE(search->GetNodes().empty());
}

TEST_F(LocalSearchLoopTest, AnUnreachableTargetEndsAtTheClosestPlacement)
{
    // the target stands inside a block: every route ends beside it
    EObject* block = PlaceBox(Vector(600, 0, 0), Vector(200, 200, 60), "Wall");
    mEnv->AddObject(block);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    RunToEnd(*search, false);
    ERouterPath path;
    const int32_t status = search->GetResult(path);
    // Either status will do, because this test is about where the route ends, not about what ended
    // the search.
    EXPECT_TRUE(status == Search::kStatusFound || status == Search::kStatusCutShort) << status;
    ASSERT_GT(path.GetNodeCount(), 0);
    const Vector end = PathEnd(path);
    const float distance = target.GetHeuristic(end);
    // The block's sides lie 100 from the target at its centre, so a person outside the block is at
    // least that far away; less than 200 means close beside it.
    EXPECT_LT(distance, 200.0f) << "ends beside the block";
    // The best distance the search keeps has to belong to the route it hands out, not to some
    // other placement it tried.
    EXPECT_NEAR(search->GetBestDistance(), distance, 1.0f);
    ExpectPathFree(path, person, {mEnv->GetCollisionObject(block)});
}

TEST_F(LocalSearchLoopTest, NoItemsAllowedEndsWithoutAPath)
{
    // With a limit of 0 the very first item is already one too many, so no move is ever registered
    // and there is no best route to fall back on.
    k7_rf_mscl.SetInt(0);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    search->Compute(1e9);
    EXPECT_EQ(search->GetStatus(), Search::kStatusNoPath);
    EXPECT_TRUE(search->GetOpenList().empty());
    EXPECT_TRUE(search->GetMoves().empty());
}

TEST_F(LocalSearchLoopTest, ALimitAfterSomeMovesReturnsTheBestRouteCutShort)
{
    BuildWall();
    k7_rf_mscl.SetInt(3);
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    RunToEnd(*search, false);
    ERouterPath path;
    // Move identifiers start at 1, so 0 stands for no best move. The limit then gives no path;
    // with a best move it gives the route up to there.
    if (search->GetBestMoveId() == 0)
        EXPECT_EQ(search->GetResult(path), Search::kStatusNoPath);
    else
        EXPECT_EQ(search->GetResult(path), Search::kStatusCutShort);
    // The item that breaks the limit is counted too: three are allowed, and the fourth raises the
    // count to 4 and ends the search.
    EXPECT_EQ(search->GetIterations(), 4) << "the fourth item turns into the limit";
}

TEST_F(LocalSearchLoopTest, AMoverDeletedMidSearchCancelsIt)
{
    BuildWall();
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    search->Compute(0.0);
    ASSERT_EQ(search->GetStatus(), Search::kStatusComputing);
    // The environment lets go of the person while the object still exists. After RemoveActor the
    // pointer is dead and must not be used again.
    mEnv->RemoveObject(person);
    // the scene deletes it
    mScene->RemoveActor(person);
    // The search finds out about the loss only at its next call, where it fails and drops its
    // graph.
    search->Compute(0.0);
    EXPECT_EQ(search->GetStatus(), Search::kStatusFailed);
    EXPECT_TRUE(search->GetNodes().empty());
}

TEST_F(LocalSearchLoopTest, ABudgetOfZeroDrivesOneItemPerCall)
{
    BuildWall();
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(600, 0, 0));
    auto search = Start(person, target);
    // Even a used-up budget lets one item through; otherwise a caller with no time to spare would
    // never get the search finished.
    search->Compute(0.0);
    EXPECT_EQ(search->GetIterations(), 1);
    // later calls may skip items whose node was reached, but drive one
    int32_t previous = search->GetIterations();
    for (int32_t call = 0; call < 20 && search->GetStatus() == Search::kStatusComputing; ++call)
    {
        search->Compute(0.0);
        // The count must grow but not by exactly one, as skipped items are counted as well.
        EXPECT_GT(search->GetIterations(), previous);
        previous = search->GetIterations();
    }
    // a clock that moves past the budget at once behaves the same
    auto ticking = Start(person, target);
    double now = 0.0;
    // Each reading is 1.0 later than the one before, so the second reading of a call is already
    // past the budget of 0.5.
    ticking->SetClock([&now] { return now += 1.0; });
    ticking->Compute(0.5);
    EXPECT_EQ(ticking->GetIterations(), 1);
}

TEST_F(LocalSearchLoopTest, SlicingChangesNothing)
{
    BuildWall();
    EVehicle* car = AddVehicle(Vector(0, 0, 0), Vector(60, 24, 20), kCar);
    const EPositionTarget target(Vector(600, 0, 0));
    auto whole = Start(car, target);
    EXPECT_EQ(RunToEnd(*whole, false), 1);
    // This search starts after the first has ended and gets higher node identifiers, so the
    // comparison also shows that the result does not hang on their absolute values.
    auto sliced = Start(car, target);
    EXPECT_GT(RunToEnd(*sliced, true), 10);

    ERouterPath a;
    ERouterPath b;
    ASSERT_EQ(whole->GetResult(a), Search::kStatusFound);
    ASSERT_EQ(sliced->GetResult(b), Search::kStatusFound);
    ASSERT_EQ(a.GetNodeCount(), b.GetNodeCount());
    // The tolerance is 0: both runs have to do the same arithmetic in the same order, not just
    // arrive at similar routes.
    for (int32_t i = 0; i < a.GetNodeCount(); ++i)
        ExpectNear(a.GetNode(i).mPosition, b.GetNode(i).mPosition, "node " + std::to_string(i), 0.0f);
    for (int32_t i = 0; i < a.GetCurveCount(); ++i)
        EXPECT_EQ(a.GetCurve(i), b.GetCurve(i)) << "curve " << i;
    EXPECT_EQ(whole->GetIterations(), sliced->GetIterations());
}

// ---- The move chain and the graph ----

TEST_F(LocalSearchLoopTest, TheMoveChainStopsAtCyclesAndMissingMovesEmptyThePath)
{
    const EPositionTarget target(Vector(600, 0, 0));
    Search& search = MakeSearch(target);
    Search::SearchMove move;
    move.mCurve.SetLine(Vector(0, 0, 0), Vector(50, 0, 0), Vector(100, 0, 0));
    move.mEnd.mPosition = Vector(100, 0, 0);
    // move 1 continues move 2 and move 2 continues move 1: a circle
    ASSERT_EQ(search.RegisterMove(2, move), 1);
    // The first argument is the move being continued, the return value the new move's own
    // identifier. Move 1 could name move 2 before that existed, so registering does not check the
    // link.
    ASSERT_EQ(search.RegisterMove(1, move), 2);
    const std::vector<int32_t> chain = search.CollectMoveChain(2);
    // The chain runs from the last move back to the first. After 2 and 1 the next would be 2
    // again, which is already listed, so it stops there.
    EXPECT_EQ(chain, (std::vector<int32_t>{2, 1}));

    search.BuildPath({1});
    EXPECT_EQ(search.GetPath().GetNodeCount(), 2);
    EXPECT_FLOAT_EQ(search.GetPath().GetLength(), 100.0f);
    // move 3 continues move 9, which is not there
    ASSERT_EQ(search.RegisterMove(9, move), 3);
    const std::vector<int32_t> broken = search.CollectMoveChain(3);
    // The missing identifier stays in the chain; it is BuildPath that notices it.
    EXPECT_EQ(broken, (std::vector<int32_t>{3, 9}));
    search.BuildPath(broken);
    // One missing move empties the whole path, including the 100 units built before, so that no
    // route with a hole in it is handed out.
    EXPECT_EQ(search.GetPath().GetNodeCount(), 0);
    EXPECT_EQ(search.GetPath().GetLength(), 0.0f);
}

TEST_F(LocalSearchLoopTest, NodeBlocksAreReusedWhileIdentifiersGrow)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    const EPositionTarget target(Vector(300, 0, 0));
    auto first = Start(person, target);
    const size_t nodes = first->GetNodes().size();
    ASSERT_GT(nodes, 0u);
    // The free blocks are shared by all searches and may hold some from earlier tests, so only
    // differences are compared.
    const size_t freeBefore = Search::GetFreeNodeBlockCount();
    RunToEnd(*first, false);
    EXPECT_EQ(first->GetStatus(), Search::kStatusFound);
    // At least, not exactly: nodes made during the run are given back as well.
    EXPECT_GE(Search::GetFreeNodeBlockCount(), freeBefore + nodes);
    const int32_t counter = Search::GetNodeIdCounter();

    const size_t freeAfter = Search::GetFreeNodeBlockCount();
    auto second = Start(person, target);
    // The first search has released enough blocks for the second one's nodes, so each node takes
    // one from the free list.
    EXPECT_EQ(Search::GetFreeNodeBlockCount(), freeAfter - second->GetNodes().size());
    // A reused block gets a fresh identifier, so an old identifier cannot come to mean a new node.
    EXPECT_GT(second->GetStartNode()->mId, counter);
}

// ---- Requests through the route finder ----

TEST_F(LocalSearchLoopTest, TheRouteFinderRunsLocalSearchesOverItsEnvironment)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    ASSERT_NE(router, nullptr);
    router->SetClock(StillClock);
    EPerson* person = Place(new EPerson(&mPersonPrototype), Vector(0, 0, 0));
    person->SetTerrainClass(kCivilian);
    // The finder searches its own environment, not mEnv, so AddPerson would register the person in
    // the wrong place.
    router->GetEnvironment().AddObject(person);
    const EPositionTarget target(Vector(300, 100, 0));
    router->StartLocalSearch(person, person->GetPosition(), Matrix3(), &target, 0);
    ERouterSearch* search = router->GetSearch(person);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetKind(), ERouterSearch::kKindLocal);

    ERouterPath path;
    int32_t status = ERouterSearch::kStatusComputing;
    // Update drives the search and GetSearchResult polls it, as a game frame would; the cap keeps
    // a search without an end from hanging the test.
    for (int32_t frame = 0; frame < 1000 && status == ERouterSearch::kStatusComputing; ++frame)
    {
        router->Update();
        status = router->GetSearchResult(person, path);
    }
    EXPECT_EQ(status, ERouterSearch::kStatusFound);
    ExpectNear(PathEnd(path), Vector(300, 100, 0), "ends at the target", 5.0f);
    EXPECT_EQ(router->GetSearch(person), nullptr) << "the result is taken once";
    // The person and the clock were given to the finder rather than to the fixture's environment,
    // so both are taken back here.
    router->GetEnvironment().RemoveObject(person);
    router->SetClock(nullptr);
}

} // namespace
} // namespace localsearchtest
