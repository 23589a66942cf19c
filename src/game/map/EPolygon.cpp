/*
 * Owns an ordered list of heap-allocated points, used as a closed outline or an open line, and
 * measures, edits, offsets and draws it. The queries walk the list from its head; some work in the
 * ground plane and some in 3-D, and some include the closing edge whatever mClosed says, so check
 * both before swapping one query for another. Editing operations hand the old state to RecordUndo
 * first, then change the points and raise mChangeCounter, from which an owner can tell that
 * derived data is stale. An undo step keeps a full copy of the outline and exchanges it with the
 * live one.
 */
#include "game/map/EPolygon.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <numeric>

namespace
{

struct PolygonProfiling
{
    int32_t collisionCheck;
    int32_t orientationCheck;
};

// Registered by the first polygon of a run, reused by every later one.
const PolygonProfiling& RegisterProfiling()
{
    static const PolygonProfiling ids{kit::GetProfiling().AddElement("Polygon collision check"),
                                      kit::GetProfiling().AddElement("Polygon orientation check")};
    return ids;
}

kit::Vector Flat(const EPolygonPoint& p)
{
    return kit::Vector(p.x, p.y, 0.0f, 1.0f);
}

kit::Vector Flat(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, 0.0f, 1.0f);
}

// The squared 3D distance of q from the segment a-b; a zero-length segment
// measures to a.
float SegmentDistanceSquared(const kit::Vector& q, const kit::Vector& a, const kit::Vector& b)
{
    const kit::Vector edge = b - a;
    // f is the projection of q on the edge, not yet divided by the squared length. A zero-length
    // edge gives f = 0 and leaves at the next test, so the division below never sees zero.
    // Example: a = (0,0,0), b = (10,0,0), q = (4,3,0) gives f = 40 of 100, a foot at (4,0,0) and
    // the result 9.
    const float f = edge.Dot(q - a);
    if (f <= 0.0f)
        return (q - a).LengthSquared();
    const float lengthSquared = edge.LengthSquared();
    if (f >= lengthSquared)
        return (q - b).LengthSquared();
    return (q - a - edge * (f / lengthSquared)).LengthSquared();
}

// The parameter of p's foot on a-b in the ground plane, clamped to 0..1
// (0 for a segment without ground length).
float GroundParameterClamped(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    // Height is dropped for the parameter only. Callers apply the result to the 3-D segment, which
    // yields the point of a sloping edge directly above or below p rather than the nearest one in
    // space.
    const kit::Vector edge = Flat(b) - Flat(a);
    const float lengthSquared = edge.LengthSquared();
    if (lengthSquared == 0.0f)
        return 0.0f;
    const float t = (Flat(p) - Flat(a)).Dot(edge) / lengthSquared;
    return std::clamp(t, 0.0f, 1.0f);
}

// The kit's colour value of four bytes.
uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Alpha ends up in the top byte, then red, green and blue: (100, 100, 255, 255) becomes
    // 0xFF6464FF.
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

void DrawLine(const kit::Vector& from, const kit::Vector& to, const uint8_t color[4], float width)
{
    // The hook may be unset, in which case nothing is drawn.
    const auto& draw = GetWorldHooks().drawLine3D;
    if (draw)
        draw(from, to, color[0], color[1], color[2], color[3], width);
}

// A cross product term of the smoothing, nothing when a neighbouring edge
// has no length (a repeated point would otherwise turn the midpoint into
// NaN).
kit::Vector BendTerm(const kit::Vector& a, const kit::Vector& b)
{
    const float lengths = a.Length() * b.Length();
    if (lengths == 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    // The length of the result is the sine of the angle between the two edges, so a straight run
    // contributes nothing and a right angle contributes 1, however long the edges are.
    return a.Cross(b) / lengths;
}

} // namespace

EPolygon::EPolygon()
{
    RegisterProfiling();
}

EPolygon::~EPolygon()
{
    for (EPolygonPoint* point : mPoints)
        delete point;
    mPoints.Clear();
}

// Deletes the points themselves, so an EPolygonPoint pointer taken earlier must not be used
// afterwards. No undo step is recorded here.
void EPolygon::Clear()
{
    for (EPolygonPoint* point : mPoints)
        delete point;
    mPoints.Clear();
    ++mChangeCounter;
}

// Copies points and bounds only; the colour, the closed flag and the id counter of this polygon
// stay as they are. The points are new objects, so pointers to the former ones are dead after the
// call.
void EPolygon::CopyFrom(const EPolygon& other)
{
    // Clear would otherwise delete the very points that are about to be copied.
    if (&other == this)
        return;
    Clear();
    for (const EPolygonPoint* point : other.mPoints)
        mPoints.PushBack(new EPolygonPoint(*point));
    mBoundsMin = other.mBoundsMin;
    mBoundsMax = other.mBoundsMax;
    ++mChangeCounter;
}

void EPolygon::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    mColor[0] = r;
    mColor[1] = g;
    mColor[2] = b;
    mColor[3] = a;
}

void EPolygon::SetPointSelected(EPolygonPoint* point, bool selected)
{
    if (point != nullptr)
        point->mSelected = selected;
}

// Selection does not touch mChangeCounter, which stands for changes to the list or the
// coordinates; raising it here would make owners rebuild for nothing.
void EPolygon::DeselectAllPoints()
{
    for (EPolygonPoint* point : mPoints)
        point->mSelected = false;
}

// Starts from an inverted box so that the first point sets both corners. With no points the box
// stays inverted, the minimum above the maximum.
void EPolygon::RecalcBounds()
{
    mBoundsMin = kit::Vector(1e30f, 1e30f, 1e30f, 1.0f);
    mBoundsMax = kit::Vector(-1e30f, -1e30f, -1e30f, 1.0f);
    for (const EPolygonPoint* point : mPoints)
        WidenBounds(point->x, point->y, point->z);
}

// Walks from the head, so a loop that calls this for each index costs quadratic time. A negative
// index or one past the end gives null.
EPolygonPoint* EPolygon::GetPoint(int32_t index) const
{
    int32_t i = 0;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext, ++i)
    {
        if (i == index)
            return node->mItem;
    }
    return nullptr;
}

// --- queries ---

bool EPolygon::IsPointInside(float x, float y) const
{
    // An open line has no inside, so callers that combine this test with a distance always get the
    // distance for it.
    if (!mClosed || mPoints.IsEmpty())
        return false;
    bool inside = false;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext)
    {
        const EPolygonPoint& r = *node->mItem;
        const EPolygonPoint& s = node->mNext != nullptr ? *node->mNext->mItem : *mPoints.GetHead()->mItem;
        // Half-open in y: a horizontal edge never counts, and a vertex
        // counts for one of its two edges only.
        if ((y >= r.y && y < s.y) || (y >= s.y && y < r.y))
        {
            // Counts the edges crossed to the right of the point; an odd number means inside. The
            // test above guarantees that r.y and s.y differ, so the division is sound. Example:
            // square (0,0), (10,0), (10,10), (0,10) and the point (5,5): the right edge crosses at
            // 10 and toggles, the left one at 0 does not. By the same comparisons the left and
            // bottom borders of that square count as inside, the right and top ones as outside.
            const float crossing = r.x + (y - r.y) * (s.x - r.x) / (s.y - r.y);
            if (crossing > x)
                inside = !inside;
        }
    }
    return inside;
}

// Ground-plane distance to the outline, with the closing edge measured even when mClosed is clear.
// nearestOut is written only when the edges are measured: an empty polygon and the inside shortcut
// leave it untouched. Its z is 0, not a height on the edge.
float EPolygon::GetDistance(const kit::Vector& position, bool measureInside, kit::Vector* nearestOut) const
{
    if (mPoints.IsEmpty())
        return kNoDistance;
    if (!measureInside && IsPointInside(position.x, position.y))
        return 0.0f;

    const kit::Vector p = Flat(position);
    float best = kNoDistance;
    kit::Vector nearest;
    bool found = false;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext)
    {
        const kit::Vector a = Flat(*node->mItem);
        const kit::Vector b = Flat(node->mNext != nullptr ? *node->mNext->mItem : *mPoints.GetHead()->mItem);
        const kit::Vector edge = b - a;
        const float lengthSquared = edge.LengthSquared();
        float distance;
        kit::Vector onEdge;
        if (lengthSquared == 0.0f)
        {
            // a single point, or a repeated one
            distance = (p - a).Length();
            onEdge = a;
        }
        else
        {
            // t is the unclamped position of the foot along the edge. Example: a = (0,0), b =
            // (10,0), p = (13,4) gives t = 1.3, so the end b is nearest at distance 5.
            const float t = (p - a).Dot(edge) / lengthSquared;
            if (t >= 0.0f && t <= 1.0f)
            {
                distance = DistancePointToLine(p, a, b);
                onEdge = a + edge * t;
            }
            else if (t < 0.0f)
            {
                distance = (p - a).Length();
                onEdge = a;
            }
            else
            {
                distance = (p - b).Length();
                onEdge = b;
            }
        }
        if (!found || distance < best)
        {
            found = true;
            best = distance;
            nearest = onEdge;
        }
    }
    if (nearestOut != nullptr)
        *nearestOut = kit::Vector(nearest.x, nearest.y, 0.0f, 1.0f);
    return best;
}

// 1. 0 when the point is inside and measureInside is off.
// 2. Edges in order; the closing edge only with wrap.
// 3. A foot strictly inside the edge measures to the line. Otherwise, without
//    wrap, a foot before the first edge or past the last one counts as
//    1000000 away (the ends of an open polyline do not attract); any other
//    edge measures to its nearer end.
// 4. The strictly nearest edge gives its start, side and index.
float EPolygon::GetDistanceToOutline(const kit::Vector& position, kit::Vector* edgeStartOut,
                                     bool* leftSideOut, bool measureInside, bool wrap,
                                     uint32_t* segmentOut) const
{
    // The three outputs keep the caller's values on this return, and also when no edge comes
    // closer than kNoDistance, as with an empty polygon.
    if (!measureInside && IsPointInside(position.x, position.y))
        return 0.0f;

    const kit::Vector p = Flat(position);
    // The index of the last edge that does not close the outline: 4 points have edges 0 to 2. With
    // two points edge 0 is both first and last, so without wrap both of its ends repel.
    const int32_t lastEdge = mPoints.GetCount() - 2;
    float best = kNoDistance;
    uint32_t index = 0;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext, ++index)
    {
        PointNode* next = node->mNext;
        if (next == nullptr)
        {
            if (!wrap)
                break;
            next = mPoints.GetHead();
        }
        const kit::Vector a = Flat(*node->mItem);
        const kit::Vector b = Flat(*next->mItem);
        const kit::Vector edge = b - a;
        const float lengthSquared = edge.LengthSquared();
        // A zero-length edge gets t = 0, which passes neither the strict inside test nor the
        // strict end tests, so it measures to its point even at the start of an open line. For a =
        // (0,0), b = (10,0) as the only edge and p = (13,4), t = 1.3 gives kBLOutsideSegment
        // without wrap and 5 with it.
        const float t = lengthSquared != 0.0f ? (p - a).Dot(edge) / lengthSquared : 0.0f;
        float distance;
        if (t > 0.0f && t < 1.0f)
            distance = DistancePointToLine(p, a, b);
        else if (!wrap && ((t < 0.0f && index == 0) || (t > 1.0f && static_cast<int32_t>(index) == lastEdge)))
            distance = kBLOutsideSegment;
        else
            distance = std::min((p - a).Length(), (p - b).Length());

        // Two edges that share a corner can be equally near it; the strict comparison keeps the
        // earlier one, and the side and index follow from that edge. A position exactly on the
        // line reports true for the side.
        if (distance < best)
        {
            best = distance;
            if (edgeStartOut != nullptr)
                *edgeStartOut = a;
            if (leftSideOut != nullptr)
                *leftSideOut = SignedArea2D(a, b, p) >= 0.0f;
            if (segmentOut != nullptr)
                *segmentOut = index;
        }
    }
    return best;
}

// The mean of the points, not the centre of the area, so crowded points pull it. Square (0,0),
// (10,0), (10,10), (0,10) gives (5,5); one more point at (10,5) moves it to (6,5). An empty
// polygon gives the origin.
void EPolygon::GetCentroid(kit::Vector* out) const
{
    if (out == nullptr)
        return;
    if (mPoints.IsEmpty())
    {
        *out = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    for (const EPolygonPoint* point : mPoints)
    {
        x += point->x;
        y += point->y;
        z += point->z;
    }
    const float n = static_cast<float>(mPoints.GetCount());
    *out = kit::Vector(x / n, y / n, z / n, 1.0f);
}

bool EPolygon::IsCounterClockwise() const
{
    if (mPoints.IsEmpty())
        return false;
    // The same terms in the same order as OutlineDoubleArea2D, which the
    // triangulation decides by.
    const EPolygonPoint& first = *mPoints.GetHead()->mItem;
    const EPolygonPoint& last = *mPoints.GetTail()->mItem;
    // The closing term comes first. Float sums depend on their order, and for a sliver whose area
    // is near zero another order could flip the sign and contradict the triangulation.
    float sum = OutlineAreaTerm(last.x, last.y, first.x, first.y);
    for (PointNode* node = mPoints.GetHead(); node->mNext != nullptr; node = node->mNext)
    {
        const EPolygonPoint& a = *node->mItem;
        const EPolygonPoint& b = *node->mNext->mItem;
        sum += OutlineAreaTerm(a.x, a.y, b.x, b.y);
    }
    return sum > 0.0f;
}

EPolygonPoint* EPolygon::FindNearestPoint(const kit::Vector& position, const EPolygonPoint* exclude) const
{
    return FindNearestPoint(position, exclude, exclude);
}

// Compares squared 3-D distances, which rank the same as the distances and save the root. Null
// exclusions exclude nothing, the first point wins a tie, and null comes back when no point is
// left to consider.
EPolygonPoint* EPolygon::FindNearestPoint(const kit::Vector& position, const EPolygonPoint* exclude1,
                                          const EPolygonPoint* exclude2) const
{
    EPolygonPoint* best = nullptr;
    float bestDistance = 0.0f;
    for (EPolygonPoint* point : mPoints)
    {
        if (point == exclude1 || point == exclude2)
            continue;
        const float distance = (point->GetPosition() - position).LengthSquared();
        if (best == nullptr || distance < bestDistance)
        {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

// Finds the point nearest to the segment a-b in 3-D, not the edge nearest to a position. A point
// exactly at maxDistance still counts, and a zero-length segment measures to a.
EPolygonPoint* EPolygon::FindPointNearSegment(const kit::Vector& a, const kit::Vector& b,
                                              float maxDistance) const
{
    const kit::Vector edge = b - a;
    const float lengthSquared = edge.LengthSquared();
    EPolygonPoint* best = nullptr;
    float bestDistance = 0.0f;
    for (EPolygonPoint* point : mPoints)
    {
        const kit::Vector p = point->GetPosition();
        const float t =
            lengthSquared != 0.0f ? std::clamp((p - a).Dot(edge) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        const float distance = (a + edge * t - p).Length();
        if (distance <= maxDistance && (best == nullptr || distance < bestDistance))
        {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

// Picks the foot in the ground plane but measures to it in 3-D. For the edge (0,0,0) to (10,0,10)
// and the position (5,0,0) the foot is (5,0,5) and the distance 5, although (2.5,0,2.5) is only
// about 3.5 away; GetNearestPointOnLine finds that one. The closing edge is left out, so the end
// index is simply the start index plus one.
bool EPolygon::FindNearestEdgeIndex(const kit::Vector& position, int32_t* startIndexOut, int32_t* endIndexOut,
                                    float acceptDistance) const
{
    if (mPoints.GetCount() < 2)
        return false;
    float best = 0.0f;
    int32_t bestIndex = -1;
    int32_t index = 0;
    for (PointNode* node = mPoints.GetHead(); node->mNext != nullptr; node = node->mNext, ++index)
    {
        const kit::Vector a = node->mItem->GetPosition();
        const kit::Vector b = node->mNext->mItem->GetPosition();
        const float t = GroundParameterClamped(position, a, b);
        const float distance = (a + (b - a) * t - position).Length();
        if (bestIndex < 0 || distance < best)
        {
            best = distance;
            bestIndex = index;
        }
        // Stops at the first edge that is near enough. It is also the best one so far, since the
        // earlier edges were all at or above acceptDistance, so the outputs match the edge that
        // ended the search. With 0 the loop visits all edges.
        if (distance < acceptDistance)
            break;
    }
    if (startIndexOut != nullptr)
        *startIndexOut = bestIndex;
    if (endIndexOut != nullptr)
        *endIndexOut = bestIndex + 1;
    return true;
}

// Measures like FindNearestEdgeIndex but without the early stop. The end points are copied into
// the caller's objects, so changing those does not move the outline. With fewer than two points
// nothing is written.
bool EPolygon::FindNearestEdge(const kit::Vector& position, float* distanceOut, EPolygonPoint* startOut,
                               EPolygonPoint* endOut) const
{
    if (mPoints.GetCount() < 2)
        return false;
    float best = 0.0f;
    PointNode* bestNode = nullptr;
    for (PointNode* node = mPoints.GetHead(); node->mNext != nullptr; node = node->mNext)
    {
        const kit::Vector a = node->mItem->GetPosition();
        const kit::Vector b = node->mNext->mItem->GetPosition();
        const float t = GroundParameterClamped(position, a, b);
        const float distance = (a + (b - a) * t - position).Length();
        if (bestNode == nullptr || distance < best)
        {
            best = distance;
            bestNode = node;
        }
    }
    if (distanceOut != nullptr)
        *distanceOut = best;
    if (startOut != nullptr)
        *startOut = *bestNode->mItem;
    if (endOut != nullptr)
        *endOut = *bestNode->mNext->mItem;
    return true;
}

// Takes the parameter from all three coordinates, so the result is the true nearest point in
// space, also on steep edges. The closing edge is not measured, and with fewer than two points the
// outputs stay untouched.
bool EPolygon::GetNearestPointOnLine(const kit::Vector& position, float* distanceOut, kit::Vector* nearestOut,
                                     int32_t* segmentOut) const
{
    if (mPoints.GetCount() < 2)
        return false;
    float best = 0.0f;
    kit::Vector bestPoint;
    int32_t bestIndex = -1;
    int32_t index = 0;
    for (PointNode* node = mPoints.GetHead(); node->mNext != nullptr; node = node->mNext, ++index)
    {
        const kit::Vector a = node->mItem->GetPosition();
        const kit::Vector ab = node->mNext->mItem->GetPosition() - a;
        const kit::Vector ap = position - a;
        const float lengthSq = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
        float t = lengthSq > 0.0f ? (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / lengthSq : 0.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const kit::Vector nearest = a + ab * t;
        const float distance = (nearest - position).Length();
        // The first edge is taken without a comparison, so bestIndex is valid whenever the loop
        // has run; later edges replace it only when strictly nearer.
        if (bestIndex < 0 || distance < best)
        {
            best = distance;
            bestPoint = nearest;
            bestIndex = index;
        }
    }
    if (distanceOut != nullptr)
        *distanceOut = best;
    if (nearestOut != nullptr)
        *nearestOut = bestPoint;
    if (segmentOut != nullptr)
        *segmentOut = bestIndex;
    return true;
}

// Returns the hit with the smallest parameter by sorting them all; of equal ones the lower edge
// index wins. Without a hit edgeOut gets -1 while tOut keeps its value.
bool EPolygon::IntersectSegment(float ax, float ay, float bx, float by, float* tOut, int32_t* edgeOut) const
{
    std::vector<float> parameters;
    std::vector<int32_t> edges;
    const bool found = IntersectSegmentAll(ax, ay, bx, by, parameters, edges);
    if (edgeOut != nullptr)
        *edgeOut = found ? edges.front() : -1;
    if (found && tOut != nullptr)
        *tOut = parameters.front();
    return found;
}

// Appends to both lists instead of replacing them, so hits of several polygons can be collected
// and come out in one order. Entry i of one list belongs to entry i of the other, and lists passed
// in must already pair up that way. The closing edge is tested whatever mClosed says. Without a
// new hit the lists are left as they came, unsorted.
bool EPolygon::IntersectSegmentAll(float ax, float ay, float bx, float by, std::vector<float>& parameters,
                                   std::vector<int32_t>& edges) const
{
    if (mPoints.GetCount() < 2)
        return false;
    const double a[2] = {ax, ay};
    const double b[2] = {bx, by};
    bool appended = false;
    int32_t index = 0;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext, ++index)
    {
        const EPolygonPoint& r = *node->mItem;
        const EPolygonPoint& s = node->mNext != nullptr ? *node->mNext->mItem : *mPoints.GetHead()->mItem;
        const double c[2] = {r.x, r.y};
        const double d[2] = {s.x, s.y};
        double t = 0.0;
        double x = 0.0;
        double y = 0.0;
        if (IntersectSegments2D(a, b, c, d, &t, &x, &y))
        {
            parameters.push_back(static_cast<float>(t));
            edges.push_back(index);
            appended = true;
        }
    }
    if (!appended)
        return false;

    // both lists sorted together by parameter; equal parameters keep their
    // order
    const size_t count = std::min(parameters.size(), edges.size());
    // Sorts indices rather than values so that one permutation can be applied to both lists.
    // Parameters {0.7, 0.2} with edges {0, 2} give the order {1, 0}, hence {0.2, 0.7} and {2, 0}.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&parameters](size_t i, size_t j) { return parameters[i] < parameters[j]; });
    std::vector<float> sortedParameters(count);
    std::vector<int32_t> sortedEdges(count);
    for (size_t i = 0; i < count; ++i)
    {
        sortedParameters[i] = parameters[order[i]];
        sortedEdges[i] = edges[order[i]];
    }
    std::copy(sortedParameters.begin(), sortedParameters.end(), parameters.begin());
    std::copy(sortedEdges.begin(), sortedEdges.end(), edges.begin());
    return true;
}

// --- editing ---

void EPolygon::RecordUndo(const char* operationName)
{
    // Has to be called before the first change, because the step copies the polygon at
    // construction. The scratch copies inside undo steps are filled through CopyFrom, which never
    // comes here, so taking a snapshot cannot record another one.
    if (!mRecordUndo || !IsEditorRecordingUndo())
        return;
    // the step holds the state before the change
    RecordEditorUndo(new EPolygonUndoStep(this, operationName));
}

// Compares addresses without reading through the pointer. The editing methods use it to check that
// a point belongs to this polygon before they dereference or delete it.
EPolygon::PointNode* EPolygon::FindNode(const EPolygonPoint* point) const
{
    if (point == nullptr)
        return nullptr;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext)
    {
        if (node->mItem == point)
            return node;
    }
    return nullptr;
}

// Creates the point without linking it; the caller puts it in the list and raises the counter. Ids
// count upward and are not given back when a point goes. EPath keys its segment widths by them, so
// a reused id would hand an old width to a new point.
EPolygonPoint* EPolygon::NewPoint(float x, float y, float z)
{
    EPolygonPoint* point = new EPolygonPoint;
    point->x = x;
    point->y = y;
    point->z = z;
    point->mId = mNextPointId++;
    return point;
}

// Can only enlarge the box, which is enough for an added point. Where a point may leave the
// border, as in MovePoint and Rotate, RecalcBounds is needed instead.
void EPolygon::WidenBounds(float x, float y, float z)
{
    mBoundsMin.x = std::min(mBoundsMin.x, x);
    mBoundsMin.y = std::min(mBoundsMin.y, y);
    mBoundsMax.x = std::max(mBoundsMax.x, x);
    mBoundsMax.y = std::max(mBoundsMax.y, y);
    WidenBoundsZ(z);
}

void EPolygon::WidenBoundsZ(float z)
{
    mBoundsMin.z = std::min(mBoundsMin.z, z);
    mBoundsMax.z = std::max(mBoundsMax.z, z);
}

EPolygonPoint* EPolygon::AddPoint(float x, float y, float z, bool atFront)
{
    return AddPoint(kit::Vector(x, y, z, 1.0f), atFront);
}

EPolygonPoint* EPolygon::AddPoint(const kit::Vector& position, bool atFront)
{
    RecordUndo("Add point");
    EPolygonPoint* point = NewPoint(position.x, position.y, position.z);
    if (atFront)
        mPoints.PushFront(point);
    else
        mPoints.PushBack(point);
    WidenBounds(point->x, point->y, point->z);
    ++mChangeCounter;
    return point;
}

EPolygonPoint* EPolygon::InsertPoint(float x, float y, float z)
{
    return InsertPoint(kit::Vector(x, y, z, 1.0f));
}

EPolygonPoint* EPolygon::InsertPoint(const kit::Vector& position)
{
    // One point or none has no edge to insert into. This return comes before RecordUndo because
    // AddPoint records its own step; the other order would leave two steps for one edit.
    if (mPoints.GetCount() < 2)
        return AddPoint(position, false);

    RecordUndo("Insert point");
    const kit::Vector q(position.x, position.y, position.z, 1.0f);
    PointNode* after = nullptr;
    float best = 0.0f;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext)
    {
        PointNode* next = node->mNext;
        if (next == nullptr)
        {
            if (!mClosed)
                break;
            next = mPoints.GetHead();
        }
        // Distances are 3-D and squared. On a closed square (0,0), (10,0), (10,10), (0,10) the
        // position (5,-1) is 1 from the first edge and lands between points 0 and 1. When the
        // closing edge is nearest the point goes after the tail, which keeps the head where it
        // was.
        const float distance =
            SegmentDistanceSquared(q, node->mItem->GetPosition(), next->mItem->GetPosition());
        if (after == nullptr || distance < best)
        {
            after = node;
            best = distance;
        }
    }
    EPolygonPoint* point = NewPoint(q.x, q.y, q.z);
    // no edge measured: at the head
    mPoints.InsertAfter(after, point);
    WidenBounds(point->x, point->y, point->z);
    ++mChangeCounter;
    return point;
}

EPolygonPoint* EPolygon::InsertPointAfter(EPolygonPoint* point, float x, float y, float z)
{
    return InsertPointAfter(point, kit::Vector(x, y, z, 1.0f));
}

EPolygonPoint* EPolygon::InsertPointAfter(EPolygonPoint* point, const kit::Vector& position)
{
    PointNode* node = FindNode(point);
    if (node == nullptr)
    {
        ++mChangeCounter;
        return nullptr;
    }
    RecordUndo("Insert point");
    EPolygonPoint* added = NewPoint(position.x, position.y, position.z);
    mPoints.InsertAfter(node, added);
    WidenBounds(added->x, added->y, added->z);
    ++mChangeCounter;
    return added;
}

// A null or foreign pointer changes nothing and leaves no undo step. The snapshot is taken while
// the point is still linked, and the node leaves the list before the point is deleted, so the list
// never holds a dead pointer. The caller's pointer is dead afterwards.
void EPolygon::RemovePoint(EPolygonPoint* point)
{
    PointNode* node = FindNode(point);
    if (node == nullptr)
        return;
    RecordUndo("Remove point");
    mPoints.RemoveNode(node);
    delete point;
    ++mChangeCounter;
}

void EPolygon::Move(float deltaX, float deltaY, float deltaZ)
{
    RecordUndo("Move");
    for (EPolygonPoint* point : mPoints)
    {
        point->x += deltaX;
        point->y += deltaY;
        point->z += deltaZ;
    }
    const kit::Vector delta(deltaX, deltaY, deltaZ, 0.0f);
    // A pure shift moves the box by the same amount, so no pass over the points is needed; w is
    // carried over unchanged.
    mBoundsMin =
        kit::Vector(mBoundsMin.x + delta.x, mBoundsMin.y + delta.y, mBoundsMin.z + delta.z, mBoundsMin.w);
    mBoundsMax =
        kit::Vector(mBoundsMax.x + delta.x, mBoundsMax.y + delta.y, mBoundsMax.z + delta.z, mBoundsMax.w);
    ++mChangeCounter;
}

void EPolygon::MovePoint(EPolygonPoint* point, float deltaX, float deltaY, float deltaZ)
{
    if (FindNode(point) == nullptr)
        return;
    RecordUndo("Move point");
    point->x += deltaX;
    point->y += deltaY;
    point->z += deltaZ;
    // The moved point may have been the one that held a border, so the box has to be rebuilt
    // rather than widened.
    RecalcBounds();
    ++mChangeCounter;
}

void EPolygon::Rotate(float degrees)
{
    RecordUndo("Rotate");
    // The pivot is fixed before any point moves. It is the mean of the points, so it can lie off
    // the middle when they are unevenly spaced.
    kit::Vector centre;
    GetCentroid(&centre);
    kit::Matrix3 rotation;
    MakeRotationZDegrees(degrees, rotation);
    // about the vertical axis: z stays as it is
    for (EPolygonPoint* point : mPoints)
    {
        const float dx = point->x - centre.x;
        const float dy = point->y - centre.y;
        point->x = centre.x + rotation(0, 0) * dx + rotation(0, 1) * dy;
        point->y = centre.y + rotation(1, 0) * dx + rotation(1, 1) * dy;
    }
    RecalcBounds();
    ++mChangeCounter;
}

// For each point p with its successor n (after the last point the head when
// closed, as the final step), m = (p + n) / 2 goes in directly after p.
// Smoothing bends m by 0.125 * (s x e1), s = (e2 x e1) / (|e2||e1|) +
// (e1 x e0) / (|e0||e1|), with e0 = p - (the point before p now), e1 = n - p,
// e2 = (the point after n now) - n; the neighbours are taken from the list
// as it grows, so from the second edge on p's predecessor is the midpoint
// just inserted.
void EPolygon::Subdivide(bool smooth)
{
    if (mPoints.GetCount() < 2)
        return;
    RecordUndo("Subdivide");
    PointNode* node = mPoints.GetHead();
    while (node != nullptr)
    {
        // The successor is taken before the insertion and the walk goes on from it; following
        // node->mNext afterwards would land on the new midpoint and split it again without end.
        // Three points become five when open and six when closed.
        PointNode* next = node->mNext;
        bool final = false;
        if (next == nullptr)
        {
            if (!mClosed)
                break;
            next = mPoints.GetHead();
            final = true;
        }
        const kit::Vector p = node->mItem->GetPosition();
        const kit::Vector n = next->mItem->GetPosition();
        kit::Vector m = (p + n) * 0.5f;
        if (smooth)
        {
            // These wrap for an open line too: its first point sees the tail as predecessor and
            // its last point the head as successor, so the bend at the ends depends on the
            // opposite end.
            const PointNode* before = node->mPrev != nullptr ? node->mPrev : mPoints.GetTail();
            const PointNode* after = next->mNext != nullptr ? next->mNext : mPoints.GetHead();
            const kit::Vector e0 = p - before->mItem->GetPosition();
            const kit::Vector e1 = n - p;
            const kit::Vector e2 = after->mItem->GetPosition() - n;
            const kit::Vector s = BendTerm(e2, e1) + BendTerm(e1, e0);
            // Pushes the midpoint out on the convex side. For the first edge of the closed square
            // (0,0), (10,0), (10,10), (0,10), e0 = (0,-10), e1 = (10,0) and e2 = (0,10) give s =
            // (0,0,-2), and m moves from (5,0) to (5,-2.5).
            m += s.Cross(e1) * 0.125f;
        }
        mPoints.InsertAfter(node, NewPoint(m.x, m.y, m.z));
        // next is the head here, so going on would start a second round over the outline.
        if (final)
            break;
        node = next;
    }
    ++mChangeCounter;
}

// One pass from the head: c, the point after p, goes when its squared
// distance from the segment p-q (q the point after c; for a closed outline
// the head after the last point, as the final step) is below 30; p then
// stays, else c becomes p.
void EPolygon::Optimize()
{
    // The limit is checked once, before the pass; the pass itself may leave fewer than three
    // points. The head is never a candidate for removal.
    if (mPoints.GetCount() < 3)
        return;
    RecordUndo("Optimize");
    PointNode* p = mPoints.GetHead();
    while (true)
    {
        PointNode* c = p->mNext;
        if (c == nullptr)
            break;
        PointNode* q = c->mNext;
        bool final = false;
        if (q == nullptr)
        {
            if (!mClosed)
                break;
            q = mPoints.GetHead();
            final = true;
        }
        // The limit applies to the square, so it is about 5.5 units. With p = (0,0) and q =
        // (100,0), c = (50,4) measures 16 and goes, while (50,6) measures 36 and stays. Points
        // already removed are not looked at again, so a gentle curve can drift from its old shape
        // by more than one limit.
        const float distance =
            SegmentDistanceSquared(c->mItem->GetPosition(), p->mItem->GetPosition(), q->mItem->GetPosition());
        if (distance < 30.0f)
        {
            EPolygonPoint* removed = c->mItem;
            mPoints.RemoveNode(c);
            delete removed;
        }
        else
        {
            p = c;
        }
        if (final)
            break;
    }
    ++mChangeCounter;
}

// The old height does not enter the result, so repeating the call with the same offset gives the
// same heights as long as the ground is the same.
void EPolygon::DropToGround(float heightOffset)
{
    RecordUndo("To Floor");
    // the scene grid's ground; 0 while no grid is up
    const auto& groundHeight = GetWorldHooks().gridGroundHeight;
    for (EPolygonPoint* point : mPoints)
    {
        const float ground = groundHeight ? groundHeight(point->x, point->y, 32000.0f) : 0.0f;
        point->z = ground + heightOffset;
        WidenBoundsZ(point->z);
    }
    ++mChangeCounter;
}

// The trace spans 32000 units above and below the point's present height, so that height does
// matter here. A point whose trace hits nothing keeps its z, unlike in DropToGround, which assigns
// a height to all of them.
void EPolygon::DropToCollision(float heightOffset)
{
    RecordUndo("To Floor");
    for (EPolygonPoint* point : mPoints)
    {
        const kit::Vector start(point->x, point->y, point->z + 32000.0f, 1.0f);
        const kit::Vector end(point->x, point->y, point->z - 32000.0f, 1.0f);
        BLTraceHit hit;
        if (TraceWorldLine(start, end, kBLTraceEngine, &hit, -1, nullptr))
        {
            point->z = hit.point.z + heightOffset;
            WidenBoundsZ(point->z);
        }
    }
    ++mChangeCounter;
}

// Sets all heights to their mean, so both z bounds collapse to that one value and no rebuild is
// needed.
void EPolygon::Flatten()
{
    RecordUndo("Flatten");
    kit::Vector centre;
    GetCentroid(&centre);
    for (EPolygonPoint* point : mPoints)
        point->z = centre.z;
    mBoundsMin.z = centre.z;
    mBoundsMax.z = centre.z;
    ++mChangeCounter;
}

// --- offsets ---

void EPolygon::BuildInnerOffset(float distance, EPolygon& out) const
{
    BuildOffset(distance, true, out);
}

void EPolygon::BuildOuterOffset(float distance, EPolygon& out) const
{
    BuildOffset(distance, false, out);
}

// For every point q: u and v the ground-plane directions to its neighbours
// (the outline wraps for both ends), b = normalised(u + v). The inner outline
// takes q + distance * b when that lies inside, else q - distance * b; the
// outer one q - distance * b when that lies outside, else q + distance * b.
void EPolygon::BuildOffset(float distance, bool inner, EPolygon& out) const
{
    std::vector<kit::Vector> moved;
    moved.reserve(static_cast<size_t>(mPoints.GetCount()));
    // The side is chosen by IsPointInside, so the outline must be closed. On an open one that test
    // is false throughout, and the inner and outer variants both take the minus side.
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext)
    {
        const kit::Vector q = node->mItem->GetPosition();
        const PointNode* before = node->mPrev != nullptr ? node->mPrev : mPoints.GetTail();
        const PointNode* after = node->mNext != nullptr ? node->mNext : mPoints.GetHead();
        const kit::Vector u = Flat(before->mItem->GetPosition() - q).Normalized();
        const kit::Vector v = Flat(after->mItem->GetPosition() - q).Normalized();
        // The distance is applied along the bisector, not at right angles to the edges. At the
        // corner (0,0) of a square with neighbours (0,10) and (10,0), b is about (0.71, 0.71), so
        // a distance of 2 gives (1.41, 1.41) and the edges move by 1.41.
        const kit::Vector b = Flat(u + v).Normalized();
        const kit::Vector plus(q.x + distance * b.x, q.y + distance * b.y, q.z, 1.0f);
        const kit::Vector minus(q.x - distance * b.x, q.y - distance * b.y, q.z, 1.0f);
        if (inner)
            moved.push_back(IsPointInside(plus.x, plus.y) ? plus : minus);
        else
            moved.push_back(IsPointInside(minus.x, minus.y) ? plus : minus);
    }
    // out may be this polygon: the new points are all computed first
    out.Clear();
    for (const kit::Vector& point : moved)
        out.AddPoint(point, false);
}

// --- drawing ---

void EPolygon::DebugDraw(bool drawPointBoxes) const
{
    if (mPoints.IsEmpty())
        return;
    kit::Renderer& renderer = kit::GetRenderer();
    int32_t index = 0;
    for (PointNode* node = mPoints.GetHead(); node != nullptr; node = node->mNext, ++index)
    {
        const kit::Vector p = node->mItem->GetPosition();
        renderer.DrawText3D(p, std::to_string(index), 0xFFFFFFFFu);
        if (node->mNext != nullptr)
        {
            const kit::Vector n = node->mNext->mItem->GetPosition();
            DrawLine(kit::Vector(p.x, p.y, p.z + 1.0f), kit::Vector(n.x, n.y, n.z + 1.0f), mColor, 1.0f);
        }
    }
    const PointNode* head = mPoints.GetHead();
    const PointNode* tail = mPoints.GetTail();
    // A single point has no closing line. The closing line is raised by 2 and the others by 1, so
    // with two points it does not coincide with the only edge.
    if (mClosed && head != tail)
    {
        const kit::Vector f = head->mItem->GetPosition();
        const kit::Vector l = tail->mItem->GetPosition();
        DrawLine(kit::Vector(f.x, f.y, f.z + 2.0f), kit::Vector(l.x, l.y, l.z + 2.0f), mColor, 1.0f);
    }
    if (drawPointBoxes)
    {
        for (const EPolygonPoint* point : mPoints)
            DrawPointBox(point);
    }
}

void EPolygon::DrawPointBox(const EPolygonPoint* point) const
{
    if (point == nullptr)
        return;
    const kit::Vector p = point->GetPosition();
    const kit::BoundingBox box(kit::Vector(p.x - 20.0f, p.y - 20.0f, p.z - 20.0f),
                               kit::Vector(p.x + 20.0f, p.y + 20.0f, p.z + 20.0f));
    if (point->mSelected)
        kit::GetRenderer().DrawBoundingBox(box, PackColor(100, 100, 255, 255), 10.0f);
    else
        kit::GetRenderer().DrawBoundingBox(box, PackColor(255, 255, 255, 255), 1.0f);
}

// --- undo ---

namespace
{

// Gives "Edit Polygon: Move" for "Move" and plain "Edit Polygon" for null.
BLString UndoStepName(const char* operationName)
{
    return BLString::Formatted("Edit Polygon%s%s", operationName != nullptr ? ": " : "",
                               operationName != nullptr ? operationName : "");
}

} // namespace

// Copies the polygon at once but keeps only a pointer to it, so the polygon has to outlive the
// step. The step owns the snapshot.
EPolygonUndoStep::EPolygonUndoStep(EPolygon* polygon, const char* operationName)
    : EditorUndoRecord(UndoStepName(operationName).GetText()), mSnapshot(new EPolygon), mPolygon(polygon)
{
    mSnapshot->CopyFrom(*polygon);
}

EPolygonUndoStep::~EPolygonUndoStep()
{
    delete mSnapshot;
}

bool EPolygonUndoStep::Undo()
{
    Exchange();
    return true;
}

// The same exchange as Undo, since the snapshot holds whichever state is not live. The two
// therefore have to alternate: a second Undo in a row would bring the change back.
bool EPolygonUndoStep::Redo()
{
    Exchange();
    return true;
}

// Follows the snapshot, whose size can change with each exchange: once an "Add point" is undone it
// holds one point more than before.
int32_t EPolygonUndoStep::GetMemorySize() const
{
    return 96 + 20 * mSnapshot->GetPointCount();
}

// The live outline becomes the snapshot, the snapshot the live outline.
void EPolygonUndoStep::Exchange()
{
    // The live state is copied before it is overwritten, and the old snapshot is deleted only
    // after it has been copied back. If a move took x from 0 to 5, Undo leaves 0 live and 5 in the
    // snapshot. The live points are replaced by new objects, so pointers held by a caller do not
    // survive an undo or redo.
    EPolygon* current = new EPolygon;
    current->CopyFrom(*mPolygon);
    mPolygon->CopyFrom(*mSnapshot);
    delete mSnapshot;
    mSnapshot = current;
}
