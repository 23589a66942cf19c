// The path: widths, lanes, distance queries, the nearest-path search, curve
// routes, car queues and debug drawing. The records are in EPath_Records.cpp.

#include "game/map/EPath.h"

#include "game/map/LaneGeometry.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterCurve.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

std::vector<const EPolygonPoint*> PointsOf(const EPolygon& line)
{
    std::vector<const EPolygonPoint*> points;
    points.reserve(static_cast<size_t>(line.GetPointCount()));
    for (const EPolygonPoint* point : line.GetPoints())
        points.push_back(point);
    return points;
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The point of the segment a-b nearest to p: the parameter is taken in the
// ground plane and clamped, the point itself is interpolated in 3-D.
kit::Vector NearestOnSegment(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    return a + (b - a) * NearestSegmentParameter2D(a, b, p);
}

// Packs as 0xAARRGGBB: (128, 255, 128, 255) gives 0xFF80FF80. The casts come before the shifts
// because a uint8_t promotes to int, where 255 << 24 does not fit.
uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

} // namespace

// The lanes are derived data that RebuildLanes makes from the centre line and the widths, so undo
// recording is switched off for them and left alone for the centre line.
EPath::EPath() : EActor(kActorPath)
{
    mCentreLine.SetClosed(false);
    mLaneA.SetClosed(false);
    mLaneB.SetClosed(false);
    mLaneA.SetRecordUndo(false);
    mLaneB.SetRecordUndo(false);
}

EPath::~EPath()
{
    mLaneA.Clear();
    mLaneB.Clear();
    mWidths.Clear();
}

// --- lanes ---

namespace
{

// Without a route finder the side counts as not set, and mLaneB is the travel lane. The side is
// read anew on every call, but the lanes' point order is fixed when they are built: after a change
// of side, RebuildLanes must run before the two agree again.
bool LaneSideSet()
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->GetLaneSide();
}

} // namespace

EPolygon& EPath::GetLane()
{
    return LaneSideSet() ? mLaneA : mLaneB;
}

EPolygon& EPath::GetOppositeLane()
{
    return LaneSideSet() ? mLaneB : mLaneA;
}

const EPolygon& EPath::GetLane() const
{
    return LaneSideSet() ? mLaneA : mLaneB;
}

const EPolygon& EPath::GetOppositeLane() const
{
    return LaneSideSet() ? mLaneB : mLaneA;
}

EPolygon* EPath::GetLaneForDirection(bool alongPath)
{
    return const_cast<EPolygon*>(static_cast<const EPath*>(this)->GetLaneForDirection(alongPath));
}

// "Along" means the way the path's kind is travelled. A backward path runs against its centre
// line, so along it lies the opposite lane, whose points are stored in that order. A kind not
// listed here has no lane, and callers must handle the null.
const EPolygon* EPath::GetLaneForDirection(bool alongPath) const
{
    switch (mKind)
    {
    case kPathBackward:
        return alongPath ? &GetOppositeLane() : &GetLane();
    case kPathForward:
    case kPathLoop:
    case kPathPingPong:
        return alongPath ? &GetLane() : &GetOppositeLane();
    default:
        return nullptr;
    }
}

const EPolygon& EPath::GetStartLane() const
{
    return mKind == kPathBackward ? GetOppositeLane() : GetLane();
}

// Each lane gets one point per centre-line point, or none when there are fewer than two. The old
// lane points are cleared, so a node obtained earlier from GetDistanceToLane must not be used
// after this call.
void EPath::RebuildLanes()
{
    mLaneA.Clear();
    mLaneB.Clear();
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    const size_t count = points.size();
    if (count < 2)
        return;
    const bool loop = IsLoop();
    const bool sideSet = LaneSideSet();
    for (size_t i = 0; i < count; ++i)
    {
        const EPolygonPoint* previous = i > 0 ? points[i - 1] : loop ? points[count - 1] : nullptr;
        const EPolygonPoint* next = i + 1 < count ? points[i + 1] : loop ? points[0] : nullptr;
        lanegeometry::Corner corner;
        corner.c = points[i]->GetPosition();
        corner.hasPrevious = previous != nullptr;
        corner.hasNext = next != nullptr;
        if (previous != nullptr)
            corner.p = previous->GetPosition();
        if (next != nullptr)
            corner.n = next->GetPosition();
        // A segment's width is kept under its first point, so the width coming in belongs to the
        // previous point. With widths 200 and 300 on an open path of three points, the middle
        // corner gets 200 in and 300 out, the first corner 200 for both and the last 300 for both.
        corner.widthIn = GetWidth(previous != nullptr ? previous : points[i]);
        corner.widthOut = GetWidth(points[i]);
        kit::Vector clockwise;
        kit::Vector counterClockwise;
        lanegeometry::ComputeCorner(corner, clockwise, counterClockwise);
        // the travel lane runs in centre-line order, the opposite one against
        mLaneA.AddPoint(counterClockwise, !sideSet);
        // The two flags are opposites: with sideSet true mLaneA is filled in order and mLaneB back
        // to front, with it false the other way round. This must match the choice in GetLane.
        mLaneB.AddPoint(clockwise, sideSet);
    }
}

// --- widths ---

const float* EPath::FindWidth(const EPolygonPoint* point) const
{
    if (point == nullptr)
        return nullptr;
    const auto* node = mWidths.Find(point->mId);
    return node != nullptr ? &node->mValue : nullptr;
}

float EPath::GetWidth(const EPolygonPoint* point) const
{
    if (point == nullptr)
        return 0.0f;
    const EPolygon::PointNode* tail = mCentreLine.GetPoints().GetTail();
    if (!IsLoop() && tail != nullptr && tail->mItem == point)
    {
        // the last point of an open path has no segment of its own
        point = tail->mPrev != nullptr ? tail->mPrev->mItem : nullptr;
    }
    // On an open path with a single point, point is null by now; FindWidth answers null for it and
    // the width is 0.
    const float* width = FindWidth(point);
    return width != nullptr ? *width : 0.0f;
}

void EPath::SetWidth(const EPolygonPoint* point, float width)
{
    if (point == nullptr)
        return;
    if (auto* node = mWidths.Find(point->mId))
        node->mValue = width;
    else
        mWidths.Insert(point->mId, width);
    RebuildLanes();
}

// A new kind does not change the centre line, so its change counter alone would let UpdateWidths
// return early. The forced call makes the widths and lanes follow the new kind.
void EPath::SetKind(int32_t kind)
{
    mKind = kind;
    UpdateWidths(true);
}

void EPath::UpdateWidths(bool force)
{
    if (mCentreLine.GetChangeCounter() == mLastCentreChange && !force)
        return;
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    const size_t count = points.size();
    const size_t withSegment = IsLoop() ? count : count > 0 ? count - 1 : 0;
    for (size_t i = 0; i < withSegment; ++i)
    {
        if (FindWidth(points[i]) != nullptr)
            continue;
        // Points are filled front to back, so a run of new points inherits one value. If only the
        // second of five points on an open path has a width, 300, the first takes it from after,
        // the third and fourth take it from before, and the fifth gets none because it starts no
        // segment.
        const float* before = i > 0 ? FindWidth(points[i - 1]) : nullptr;
        const float* after = i + 1 < count ? FindWidth(points[i + 1]) : nullptr;
        // one rebuild at the end leaves the lanes as one per width would
        mWidths.Insert(points[i]->mId, before != nullptr  ? *before
                                       : after != nullptr ? *after
                                                          : kDefaultWidth);
    }
    RebuildLanes();
    mLastCentreChange = mCentreLine.GetChangeCounter();
}

// --- distance queries ---

const EPolygon* EPath::GetLine(int32_t selector) const
{
    switch (selector)
    {
    case kLineCentre:
        return &mCentreLine;
    case kLineOpposite:
        return &GetOppositeLane();
    case kLineTravel:
        return &GetLane();
    default:
        return nullptr;
    }
}

// True means the list has no head or tail, so callers must leave before using either. Each query
// on an empty line prints the message again.
bool EPath::ReportEmpty(const EPolygon& line) const
{
    if (line.GetPointCount() > 0)
        return false;
    ConsolePrintf("path \"%s\" has no points.", const_cast<EPath*>(this)->GetNameA().GetText());
    return true;
}

// The outputs are optional and written together whenever a segment beats the best so far, so
// direction and next node belong to the segment of the returned distance. A line with a single
// point has no segment: the answer is kNoDistance and no output is written. An empty line sets
// only *nearestOut, to the origin.
float EPath::NearestOnLine(const EPolygon& line, const kit::Vector& position, kit::Vector* nearestOut,
                           kit::Vector* directionOut, EPolygon::PointNode** nextNodeOut) const
{
    if (ReportEmpty(line))
    {
        if (nearestOut != nullptr)
            *nearestOut = kit::Vector(0.0f, 0.0f, 0.0f);
        return EPolygon::kNoDistance;
    }
    float best = EPolygon::kNoDistance;
    EPolygon::PointNode* head = line.GetPoints().GetHead();
    for (EPolygon::PointNode* node = head; node != nullptr; node = node->mNext)
    {
        EPolygon::PointNode* end = node->mNext;
        if (end == nullptr)
        {
            // a loop closes from its last point back to the first
            if (!IsLoop() || node == head)
                break;
            end = head;
        }
        const kit::Vector a = node->mItem->GetPosition();
        const kit::Vector b = end->mItem->GetPosition();
        const kit::Vector nearest = NearestOnSegment(position, a, b);
        // This is the 3-D distance, although the place on the segment was chosen in the ground
        // plane, so on a slope it can exceed the shortest 3-D distance. On a tie the earlier
        // segment stays.
        const float distance = (nearest - position).Length();
        if (distance < best)
        {
            best = distance;
            if (nearestOut != nullptr)
                *nearestOut = nearest;
            // The direction is the whole segment vector, not normalised, in the line's own order:
            // on the opposite lane it runs against the centre line.
            if (directionOut != nullptr)
                *directionOut = b - a;
            if (nextNodeOut != nullptr)
                *nextNodeOut = end;
        }
    }
    return best;
}

float EPath::GetDistanceToLane(const kit::Vector& position, int32_t selector, kit::Vector* directionOut,
                               EPolygon::PointNode** nextNodeOut) const
{
    const EPolygon* line = GetLine(selector);
    if (line == nullptr)
        return EPolygon::kNoDistance;
    return NearestOnLine(*line, position, nullptr, directionOut, nextNodeOut);
}

void EPath::GetNearestCentrePoint(kit::Vector* out, const kit::Vector& position) const
{
    // The zero start covers a line with a single point, for which NearestOnLine writes nothing;
    // the caller then gets the origin, as for an empty path.
    kit::Vector nearest(0.0f, 0.0f, 0.0f);
    NearestOnLine(mCentreLine, position, &nearest, nullptr, nullptr);
    if (out != nullptr)
        *out = nearest;
}

void EPath::GetNearestLanePoint(kit::Vector* out, const kit::Vector& position, bool alongPath) const
{
    kit::Vector nearest(0.0f, 0.0f, 0.0f);
    if (const EPolygon* lane = GetLaneForDirection(alongPath))
        NearestOnLine(*lane, position, &nearest, nullptr, nullptr);
    if (out != nullptr)
        *out = nearest;
}

// This counts points, not segments. Squared lengths order the same as lengths and save the root;
// the first of equally near points wins, and -1 stands for an empty centre line.
int32_t EPath::GetNearestCentreIndex(const kit::Vector& position) const
{
    if (ReportEmpty(mCentreLine))
        return -1;
    int32_t best = -1;
    float bestDistance = 0.0f;
    int32_t index = 0;
    for (const EPolygonPoint* point : mCentreLine.GetPoints())
    {
        const float distance = (point->GetPosition() - position).LengthSquared();
        if (best < 0 || distance < bestDistance)
        {
            best = index;
            bestDistance = distance;
        }
        ++index;
    }
    return best;
}

// Start and end follow the direction of travel: for a backward path GetStartLane picks the
// opposite lane, whose first point belongs to the centre line's last.
void EPath::GetLaneStart(kit::Vector* out) const
{
    if (out == nullptr)
        return;
    const EPolygon& lane = GetStartLane();
    *out =
        ReportEmpty(lane) ? kit::Vector(0.0f, 0.0f, 0.0f) : lane.GetPoints().GetHead()->mItem->GetPosition();
}

void EPath::GetLaneEnd(kit::Vector* out) const
{
    if (out == nullptr)
        return;
    const EPolygon& lane = GetStartLane();
    *out =
        ReportEmpty(lane) ? kit::Vector(0.0f, 0.0f, 0.0f) : lane.GetPoints().GetTail()->mItem->GetPosition();
}

void EPath::GetLanePoint(kit::Vector* out, int32_t count) const
{
    if (out == nullptr)
        return;
    *out = kit::Vector(0.0f, 0.0f, 0.0f);
    const EPolygon& lane = GetStartLane();
    if (count <= 0 || ReportEmpty(lane))
        return;
    const EPolygon::PointNode* node = lane.GetPoints().GetHead();
    // count is an ordinal from 1: on a lane of five points 3 gives the third, and 9 stops at the
    // fifth. Zero and negative counts have already returned with the origin.
    for (int32_t walked = 1; walked < count && node->mNext != nullptr; ++walked)
        node = node->mNext;
    *out = node->mItem->GetPosition();
}

// --- the nearest path ---

EPath* EPath::FindNearestPath(const BLWString& text, const kit::Vector& position, bool prefix)
{
    EPath* best = nullptr;
    float bestDistance = 0.0f;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* paths = scene != nullptr ? scene->GetMapOfKind(kActorPath) : nullptr;
    if (paths != nullptr)
    {
        const int32_t length = text.Length();
        for (EScene::ActorMap::Node* node = paths->First(); node != nullptr; node = paths->Next(node))
        {
            EPath* path = EActor::AsPath(node->mValue);
            if (path == nullptr)
                continue;
            const BLWString& name = path->GetName();
            const bool matches = prefix ? name.Left(length).EqualsNoCase(text) : name.EqualsNoCase(text);
            if (!matches)
                continue;
            // A matching path without points answers kNoDistance here. It is still taken when it
            // is the first match, until a nearer one replaces it.
            const float distance = path->GetDistanceToLane(position, kLineCentre, nullptr, nullptr);
            // the strictly nearest wins: a tie keeps the lower identifier
            if (best == nullptr || distance < bestDistance)
            {
                best = path;
                bestDistance = distance;
            }
        }
    }
    if (best == nullptr)
        ConsolePrintf("?FindNearestPath: No nearest path found.");
    return best;
}

EPath* EPath::FindNearestPath(const char* text, const kit::Vector& position, bool prefix)
{
    return FindNearestPath(BLWString(text != nullptr ? text : ""), position, prefix);
}

// --- routes ---

namespace
{

// Builds a curve route over a polyline; s(P, Q) is the unit vector from P
// to Q times min(0.4 |Q - P|, offset).
class RouteBuilder
{
public:
    RouteBuilder(ERouterPath& out, float offset) : mOut(out), mOffset(offset) {}

    // The factor 0.4 keeps the cuts at both ends of a segment from meeting, as together they take
    // at most 80 percent of it. With an offset of 100, a segment of 200 gives min(80, 100) = 80
    // and one of 1000 gives min(400, 100) = 100.
    kit::Vector S(const kit::Vector& p, const kit::Vector& q) const
    {
        kit::Vector d = q - p;
        const float length = d.Normalize();
        return d * std::min(0.4f * length, mOffset);
    }

    void Start(const kit::Vector& at, const kit::Vector& heading)
    {
        mOut.AppendPoint(at, HeadingFromVector(heading), 0);
    }

    void Curve(const kit::Vector& from, const kit::Vector& control, const kit::Vector& to)
    {
        ERouterCurve curve;
        curve.SetLine(from, control, to);
        mOut.AppendCurve(to, curve, 1);
    }

private:
    ERouterPath& mOut;
    float mOffset;
};

} // namespace

// Each curve starts where the one before ended, which any new piece must keep. A corner is cut s
// before and s after it, with the corner itself as control point; a control point halfway gives a
// straight piece. An open line (0,0), (1000,0), (1000,1000) with offset 100 starts at (0,0), and
// its pieces end at (900,0), (1000,100), (1000,900) and (1000,1000).
void EPath::BuildRoute(ERouterPath& out, const EPolygon& line, bool openEnd, bool loop,
                       bool startAtSecond) const
{
    out.Clear();
    out.SetType(ERouterPath::kTypeCurve);
    std::vector<kit::Vector> p;
    for (const EPolygonPoint* point : line.GetPoints())
        p.push_back(point->GetPosition());
    const size_t n = p.size();
    if (n == 0)
        return;
    RouteBuilder route(out, mBezierOffset);
    if (n == 1)
    {
        out.AppendPoint(p[0], 0.0f, 0);
        return;
    }
    // Two points have no corner to round, so the three flags play no part here.
    if (n == 2)
    {
        route.Start(p[0], p[1] - p[0]);
        route.Curve(p[0], (p[0] + p[1]) * 0.5f, p[1]);
        return;
    }

    // the start: the inner corners run from `first` on
    size_t first = 1;
    if (startAtSecond)
    {
        route.Start(p[0], route.S(p[n - 2], p[1]));
        route.Curve(p[0], p[1], p[1] + route.S(p[1], p[2]));
        route.Curve(p[1] + route.S(p[1], p[2]), (p[1] + p[2]) * 0.5f, p[2] - route.S(p[1], p[2]));
        // The curves above have already rounded p[1], so the corner loop starts one point later.
        first = 2;
    }
    else if (loop)
    {
        // A loop starts before its first corner, at p[0] minus s(p[n-1], p[0]). The closing curve
        // below ends on that same point, which leaves no gap in the round.
        const kit::Vector in = route.S(p[n - 1], p[0]);
        route.Start(p[0] - in, in);
        route.Curve(p[0] - in, p[0], p[0] + route.S(p[0], p[1]));
        route.Curve(p[0] + route.S(p[0], p[1]), (p[0] + p[1]) * 0.5f, p[1] - route.S(p[0], p[1]));
    }
    else
    {
        route.Start(p[0], route.S(p[0], p[1]));
        route.Curve(p[0], (p[0] + p[1]) * 0.5f, p[1] - route.S(p[0], p[1]));
    }

    // each inner corner, then the straight piece to the next corner
    for (size_t i = first; i + 1 < n; ++i)
    {
        const kit::Vector out1 = route.S(p[i], p[i + 1]);
        route.Curve(p[i] - route.S(p[i - 1], p[i]), p[i], p[i] + out1);
        route.Curve(p[i] + out1, (p[i] + p[i + 1]) * 0.5f, p[i + 1] - out1);
    }

    const kit::Vector lastIn = p[n - 1] - route.S(p[n - 2], p[n - 1]);
    // An open end stops short of the last point, where the rounding of its corner would begin.
    // BuildRouteFromPosition asks for this on a closed path, whose line ends with the lane's first
    // point.
    if (openEnd)
        return;
    if (loop && !startAtSecond)
    {
        const kit::Vector close = route.S(p[n - 1], p[0]);
        route.Curve(lastIn, p[n - 1], p[n - 1] + close);
        route.Curve(p[n - 1] + close, (p[n - 1] + p[0]) * 0.5f, p[0] - close);
        return;
    }
    route.Curve(lastIn, (lastIn + p[n - 1]) * 0.5f, p[n - 1]);
}

bool EPath::BuildRouteFromPosition(ERouterPath& out, const kit::Vector& position, bool alongPath) const
{
    const EPolygon* lane = GetLaneForDirection(alongPath);
    if (lane == nullptr || lane->GetPointCount() == 0)
        return false;
    const std::vector<const EPolygonPoint*> points = PointsOf(*lane);
    const int32_t last = static_cast<int32_t>(points.size()) - 1;
    int32_t start = 0;
    int32_t end = 0;
    int32_t entry = lane->FindNearestEdgeIndex(position, &start, &end, 0.0f) ? end : 0;
    // A route on a closed path ends at most mBezierOffset short of the lane's first point. The 10
    // units on top make a position there count as close to that point, so a route built from it
    // sets startAtSecond and rounds the corner at once.
    const float joinDistance = mBezierOffset + 10.0f;
    const bool closed = mCentreLine.IsClosed();
    // Close to the last point of a closed path, that point is left out as the next target: the
    // route heads for the first point and then makes a whole lap.
    if (closed && entry == last &&
        Distance2D(points[static_cast<size_t>(last)]->GetPosition(), position) < joinDistance)
        entry = 0;
    bool startAtSecond = false;
    if (Distance2D(points[0]->GetPosition(), position) < joinDistance)
    {
        entry = 0;
        startAtSecond = true;
    }

    EPolygon line;
    line.SetClosed(false);
    line.SetRecordUndo(false);
    kit::Vector previous = position;
    line.AddPoint(position, false);
    for (int32_t i = entry; i <= last; ++i)
    {
        const kit::Vector point = points[static_cast<size_t>(i)]->GetPosition();
        // A point at the same ground position as the one before would give a segment without a
        // ground direction, so it is skipped even when its height differs.
        if (point.x == previous.x && point.y == previous.y)
            continue;
        line.AddPoint(point, false);
        previous = point;
    }
    bool openEnd = false;
    if (closed)
    {
        // The first point comes again as the end of the lap: entering a closed lane of four points
        // at index 2 gives the position, then points 2, 3 and 0.
        line.AddPoint(points[0]->GetPosition(), false);
        openEnd = true;
    }
    BuildRoute(out, line, openEnd, false, startAtSecond);
    return true;
}

// --- queues of cars ---

int32_t EPath::FindLongestQueue(kit::Vector* headPositionOut) const
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return 0;
    const std::vector<const EPolygonPoint*> points = PointsOf(GetLane());
    std::vector<EVehicle*> cars;
    const size_t segments = points.size() < 2 ? 0 : IsLoop() ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i)
    {
        const kit::Vector a = points[i]->GetPosition();
        const kit::Vector b = points[(i + 1) % points.size()]->GetPosition();
        // a circle about the segment's middle covers the whole segment
        const kit::Vector centre = (a + b) * 0.5f;
        // Half the length reaches both ends, and the rest is a margin for cars beside the line. A
        // segment of 1000 with an offset of 100 gives 500 + 200 + 100 = 800.
        const float radius = (b - a).Length() * 0.5f + 200.0f + mBezierOffset;
        SceneGrid& grid = scene->GetGrid();
        if (!grid.CollectActorsNearPoint(centre.x, centre.y, centre.z, radius, kActorVehicle))
            continue;
        const std::vector<EActor*> found = grid.GetResults();
        for (EActor* actor : found)
        {
            EVehicle* car = EActor::AsVehicle(actor);
            if (car == nullptr || car->mKinematic || !car->IsPhysicsSettled() || car->mLightsOff != 0 ||
                car->mCurrentPath != this)
                continue;
            const int32_t type = car->GetFunctionType();
            if (type != 0 && type != 25)
                continue;
            // Neighbouring circles overlap, so one car can be found for several segments, and a
            // second entry would count it twice. The list keeps the order of first discovery along
            // the lane.
            if (std::find(cars.begin(), cars.end(), car) == cars.end())
                cars.push_back(car);
        }
    }
    // With a single car this is the final answer, given for these two kinds only. With two or more
    // cars the position written at the end replaces it.
    if (headPositionOut != nullptr && !cars.empty() && (mKind == kPathForward || mKind == kPathBackward))
        *headPositionOut = cars.front()->GetPosition();
    const size_t count = cars.size();
    if (count < 2)
        return static_cast<int32_t>(count);

    // each car's front car: the first other car near its look-ahead point
    std::vector<int32_t> front(count, -1);
    for (size_t i = 0; i < count; ++i)
    {
        // A car of radius 150 looks at a point 400 away along its column 0 axis, so a car on that
        // axis counts when its centre is more than 0 and less than 800 ahead. The first match in
        // list order is taken, not the nearest.
        const kit::Vector ahead =
            cars[i]->GetPosition() + cars[i]->GetRotation().Column(0) * (cars[i]->GetRadius() + 250.0f);
        for (size_t j = 0; j < count; ++j)
        {
            if (j != i && (cars[j]->GetPosition() - ahead).Length() < 400.0f)
            {
                front[i] = static_cast<int32_t>(j);
                break;
            }
        }
    }
    std::vector<int32_t> perHead(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        // Follows the front links to a car that has none and counts the starting car there. With
        // front = {-1, 0, 1} all three end at car 0, and perHead becomes {3, 0, 0}. Links can also
        // form a ring without a head; the limit of 100 steps ends the walk then.
        int32_t head = static_cast<int32_t>(i);
        for (int32_t step = 0; step < 100 && front[static_cast<size_t>(head)] >= 0; ++step)
            head = front[static_cast<size_t>(head)];
        ++perHead[static_cast<size_t>(head)];
    }
    size_t longest = 0;
    for (size_t i = 1; i < count; ++i)
    {
        // Strictly greater, so of equally long queues the one whose head was found first stays.
        if (perHead[i] > perHead[longest])
            longest = i;
    }
    if (headPositionOut != nullptr)
        *headPositionOut = cars[longest]->GetPosition();
    return perHead[longest];
}

// --- drawing ---

void EPath::DebugDraw(bool selected)
{
    if (selected)
        mCentreLine.SetColor(255, 255, 255, 255);
    else
        mCentreLine.SetColor(160, 160, 160, 80);
    mCentreLine.DebugDraw(selected);
    if (mLaneA.GetPointCount() == 0 && mLaneB.GetPointCount() == 0)
        return;
    const uint8_t r = selected ? 128 : 60;
    const uint8_t g = selected ? 255 : 160;
    const uint8_t b = selected ? 128 : 160;
    for (const EPolygon* lane : {&GetOppositeLane(), &GetLane()})
    {
        ERouterPath route;
        // The lanes are drawn as routes with rounded corners, not as their raw points, and both
        // routes are built anew on each call.
        BuildRoute(route, *lane, false, mCentreLine.IsClosed(), false);
        route.DebugDraw(r, g, b, false, false, false, false, false);
    }
    if (!selected)
        return;
    for (const EPolygon::PointNode* node = mLaneB.GetPoints().GetHead(); node != nullptr; node = node->mNext)
    {
        // The boxes mark points that start a segment in the stored order of mLaneB; the last point
        // of an open path starts none.
        if (node->mNext == nullptr && !IsLoop())
            break;
        const kit::Vector p = node->mItem->GetPosition();
        const kit::BoundingBox box(kit::Vector(p.x - 10.0f, p.y - 10.0f, p.z - 10.0f),
                                   kit::Vector(p.x + 10.0f, p.y + 10.0f, p.z + 10.0f));
        kit::GetRenderer().DrawBoundingBox(box, PackColor(128, 255, 128, 255), 2.0f);
    }
}
