// The seeds of the router's records: polygons, paths, route searches of the
// three kinds, and the route finder's map and save blocks.

#include "SeedWriter.h"

#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouteTest.h"
#include "game/router/ERouterCurve.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterHeliSearch.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/ERouterPath.h"
#include "game/router/ERouterPolygon.h"
#include "game/router/ERouterSearch.h"
#include "game/router/ERouterStreetSearch.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMath.h"

#include <memory>
#include <string>

namespace
{

// A search with nothing to compute, for its records.
class SeedSearch : public ERouterSearch
{
public:
    using ERouterSearch::ERouterSearch;
    void Compute(double) override {}
    // Leaves the result to the base class, so the path is filled as ReportResult does it even
    // though Compute did no work.
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }
};

// A local search with every part of its record filled: start and target
// nodes with queued items, corner nodes in a chain, a passage node, moves
// with parents and reached keys.
std::unique_ptr<ERouterLocalSearch> LocalSearchAtWork(EObject* object, ERouterEnvironment& environment)
{
    // The search is given this target's address and outlives the call, so the target is static. A
    // plain local would leave the returned search with a dangling pointer.
    static const EPositionTarget target(kit::Vector(600, 0, 0), 3.0f);
    auto search =
        std::make_unique<ERouterLocalSearch>(object, kit::Vector(0, 0, 0), kit::Matrix3(), &target, 0);
    // Passed by address as well: the environment belongs to the caller and has to stay alive as
    // long as the search.
    search->SetEnvironment(&environment);
    search->SetRadius2D(12.0f);
    ERouterLocalSearch::SearchNode* start = search->CreateStartNode();
    search->ConnectToTargets(start, true);
    ERouterLocalSearch::SearchNode* corner =
        search->CreateCornerNode(ERouterLocalSearch::kNone, 1, 2, kit::Vector(200, 80, 0));
    ERouterLocalSearch::SearchNode* next =
        search->CreateChainedCornerNode(ERouterLocalSearch::kNone, 1, 3, 1, kit::Vector(300, 80, 0));
    ERouterLocalSearch::SearchNode* passage = search->CreatePassageNode(kit::Vector(0, 300, 0), 12, 7);
    // Links are stored as node ids and entered in one direction here: start to corner, start to
    // passage, corner to next. That makes the chain start, corner, next with the passage as a side
    // branch.
    start->mNeighbours.insert(corner->mId);
    start->mNeighbours.insert(passage->mId);
    corner->mNeighbours.insert(next->mId);
    search->ConnectToTargets(next, false);
    const ERouterLocalSearch::Placement at{kit::Vector(0, 0, 0), 0.0f, ERouterLocalSearch::kDirectionNone};
    // Both edges leave from the same placement at the origin, one to the corner and one to the
    // passage.
    search->ExpandEdge(start, corner, at, 0, 1, 0.0f, false);
    search->ExpandEdge(start, passage, at, 0, 1, 0.0f, false);
    ERouterLocalSearch::SearchMove move;
    // The middle point lies halfway between the ends, so the curve is straight. It ends at (200,
    // 80), the corner node's position, and the 0.38 in the end placement matches that slope:
    // atan(80 / 200) is about 0.38 radians.
    move.mCurve.SetLine(kit::Vector(0, 0, 0), kit::Vector(100, 40, 0), kit::Vector(200, 80, 0));
    move.mStart = at;
    move.mEnd =
        ERouterLocalSearch::Placement{kit::Vector(200, 80, 0), 0.38f, ERouterLocalSearch::kDirectionForward};
    // The returned index becomes the parent of the second move, so the two calls cannot change
    // places. The second move reuses the same struct with only the direction changed.
    const int32_t first = search->RegisterMove(0, move);
    move.mDirection = ERouterLocalSearch::kDirectionBackward;
    search->RegisterMove(first, move);
    // Keys are taken from the nodes themselves, so they fit the positions given above. The chained
    // corner and the passage are left out, which leaves the search with reached and unreached
    // nodes.
    search->GetReached().insert(corner->GetKey());
    search->GetReached().insert(start->GetKey());
    return search;
}

} // namespace

namespace seeds
{

void RouterPolygonSeeds()
{
    ERouterPolygon square;
    // The heights rise with y as 1 + y / 100, so the square is tilted: 1 along the lower edge, 2
    // along the upper one and 1.5 in the middle.
    square.SetVertices(
        {kit::Vector(0, 0, 1), kit::Vector(100, 0, 1), kit::Vector(100, 100, 2), kit::Vector(0, 100, 2)});
    square.SetAvoidance(1, 12.5f);
    ERouterPolygon lShape;
    // Six corners with an inward one at (10, 10), which makes this the concave case beside the
    // convex square.
    lShape.SetVertices({kit::Vector(0, 0, 0), kit::Vector(20, 0, 0), kit::Vector(20, 10, 0),
                        kit::Vector(10, 10, 0), kit::Vector(10, 20, 0), kit::Vector(0, 20, 0)});
    // A polygon without vertices, so the last record has nothing to list.
    const ERouterPolygon empty;
    const auto save = [&](EArchive& archive)
    {
        square.SerializeTo(&archive);
        lShape.SerializeTo(&archive);
        empty.SerializeTo(&archive);
    };
    // The selector is 1 for a plain archive file, 3 for the packed one and 0 for a message: bit 0
    // tells file from message and bit 1 goes with packing. The path seeds below use the same three
    // values.
    Seed("routerpolygon", "save", Selected(1, ArchiveFile(save, false)));
    Seed("routerpolygon", "save-packed-preloaded", Selected(3, ArchiveFile(save, true)));
    Seed("routerpolygon", "message", Selected(0, Message(save, 0)));
}

void RouterPathSeeds()
{
    ERouterPath curves(ERouterPath::kTypeCurve);
    // The path has to be continuous: this point is where the first curve starts, and that curve
    // ends at (110, 120, 3), where the second one starts. Moving one of them means moving its
    // partner.
    curves.AppendPoint(kit::Vector(10, 20, 3), 0.0f, 0);
    ERouterCurve bend;
    // A right-angled bend: the control points leave along x, from 10 to 60, and arrive along y,
    // from 70 to 120.
    bend.SetCubic(kit::Vector(10, 20, 3), kit::Vector(60, 20, 3), kit::Vector(110, 70, 3),
                  kit::Vector(110, 120, 3));
    curves.AppendCurve(kit::Vector(110, 120, 3), bend, 1);
    ERouterCurve back;
    // Five control points 20 apart on one line, so this fourth-degree curve is in fact straight
    // and runs from y 120 to y 200.
    back.SetQuartic(kit::Vector(110, 120, 3), kit::Vector(110, 140, 3), kit::Vector(110, 160, 3),
                    kit::Vector(110, 180, 3), kit::Vector(110, 200, 3));
    curves.AppendCurve(kit::Vector(110, 200, 3), back, 2);
    ERouterPath polyline(ERouterPath::kTypePolyline);
    polyline.AppendPoint(kit::Vector(0, 0, 0), 0.0f, 0);
    // The height lies just below -32768, the lowest signed 16-bit integer, and 6.28 just under a
    // full turn in radians. The next point's coordinates of 65500 stay a little under 65536.
    polyline.AppendPoint(kit::Vector(30, 40, -32768.4f), 6.28f, 1);
    polyline.AppendPoint(kit::Vector(-65500, 65500, -65500), 0.019f, 2);
    const ERouterPath empty;
    const auto save = [&](EArchive& archive)
    {
        curves.SerializeTo(&archive);
        polyline.SerializeTo(&archive);
        empty.SerializeTo(&archive);
        // A part of the curve path follows the three whole paths in the same archive, so the order
        // of these four calls is part of the seed's layout.
        curves.SerializeRangeTo(&archive, 1, 3);
    };
    Seed("routerpath", "save", Selected(1, ArchiveFile(save, false)));
    Seed("routerpath", "save-packed-preloaded", Selected(3, ArchiveFile(save, true)));
    Seed("routerpath", "message", Selected(0, Message(save, 0)));
}

void RouteSearchSeeds()
{
    const EPositionTarget point(kit::Vector(40, 50, 0), 3.0f);
    const ESphereTarget sphere(kit::Vector(-100, 20, 10), 250.0f);
    // Three parallel lists with one entry per position, so a further position needs a value in the
    // other two as well.
    const EMultiPositionTarget multi({kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), kit::Vector(7, 8, 9)},
                                     {0.5f, 1.0f, 6.2f}, {true, false, true});
    kit::Matrix3 turned;
    MakeRotationZ(0.7f, turned);
    // kinds 1, 2 and 3 in the selector's bits 2 and up
    const struct
    {
        const char* name;
        int32_t kind;
        // May be null: the last entry gives a search without a target.
        const ERouteTarget* target;
    } searches[] = {{"local-point", 1, &point},
                    {"street-sphere", 2, &sphere},
                    {"heli-multi", 3, &multi},
                    {"local-none", 1, nullptr}};
    for (const auto& s : searches)
    {
        // a street and a helicopter search write their own fields after the
        // base record
        std::unique_ptr<ERouterSearch> search;
        // The kind decides the concrete class. Whatever is neither street nor helicopter falls
        // through to SeedSearch, which takes the kind as an argument.
        if (s.kind == ERouterSearch::kKindStreet)
            search = std::make_unique<ERouterStreetSearch>(nullptr, kit::Vector(5, 6, 7), turned, s.target, 3,
                                                           ERouterStreetSearch::kCarStreets,
                                                           ERouterStreetSearch::kCostLength);
        else if (s.kind == ERouterSearch::kKindHelicopter)
            search = std::make_unique<ERouterHeliSearch>(nullptr, kit::Vector(5, 6, 7), turned, s.target,
                                                         0x40, 1.0f);
        else
            search = std::make_unique<SeedSearch>(s.kind, nullptr, kit::Vector(5, 6, 7), turned, s.target, 3);
        // Captures the search by reference, so it has to be used before this iteration destroys
        // it.
        const auto save = [&](EArchive& archive) { search->SerializeTo(&archive); };
        // Kinds 1, 2 and 3 become 0, 4 and 8, which leaves the two low bits free for the source.
        // The helicopter search's save file gets 8 | 1 = 9 and its message 8.
        const uint8_t kindBits = static_cast<uint8_t>((s.kind - 1) * 4);
        Seed("routesearch", std::string(s.name) + "-save", Selected(kindBits | 1, ArchiveFile(save, false)));
        Seed("routesearch", std::string(s.name) + "-message", Selected(kindBits, Message(save, 0)));
    }
}

// The route finder's map block with two route tests, and its save block
// with a pending street search.
void RouteFinderSeeds()
{
    // Paired with Destroy at the end; the pointer is of no use after that.
    ERouteFinder* router = ERouteFinder::Create();
    auto along = std::make_unique<ERouteTest>();
    along->SetName(BLString("along"));
    kit::Matrix3 turned;
    MakeRotationZ(0.7f, turned);
    along->SetStart(kit::Vector(-200, 0, 0), turned);
    along->AddTarget(kit::Vector(4200, 0, 0));
    along->AddTarget(kit::Vector(4000, 4200, 0));
    auto open = std::make_unique<ERouteTest>();
    open->AddTarget(kit::Vector(2000, 100, 0));
    open->SetSelected(ERouteTest::kNoSelection);
    // Ownership moves to the router and the local pointers become null, so the tests have to be
    // filled in before this.
    router->AddRouteTest(std::move(along));
    router->AddRouteTest(std::move(open));
    const auto map = [&](BLFile* file) { router->WriteRouteTests(file); };
    Seed("routefinder", "map", Selected(0, MapFile(map, 0)));
    Seed("routefinder", "map-compressed", Selected(0, MapFile(map, BLFF_COMPRESSED)));

    EObject car;
    car.SetId(7);
    router->StartSearch(&car, std::make_unique<ERouterStreetSearch>());
    router->AddFormation();
    // Reads the router's state at the moment it is called. The first two save seeds therefore hold
    // the car's search alone, and the later two, made with the same lambda, hold the walker's as
    // well.
    const auto save = [&](EArchive& archive) { router->SerializeTo(&archive); };
    Seed("routefinder", "save", Selected(1, ArchiveFile(save, false)));
    Seed("routefinder", "save-packed-preloaded", Selected(3, ArchiveFile(save, true)));

    // and a local search in the middle of its work beside it
    EObject walker;
    walker.SetId(8);
    // The search is built for the same walker it is registered under and on the router's own
    // environment, so both outlive it.
    router->StartSearch(&walker, LocalSearchAtWork(&walker, router->GetEnvironment()));
    Seed("routefinder", "save-local", Selected(1, ArchiveFile(save, false)));
    Seed("routefinder", "save-local-packed-preloaded", Selected(3, ArchiveFile(save, true)));
    // The searches were started with addresses of local objects, so they are cancelled while those
    // objects and the router still exist.
    router->CancelSearch(&walker);
    router->CancelSearch(&car);
    ERouteFinder::Destroy();
}

} // namespace seeds
