#pragma once
// ERouterPath: a route as an ordered list of nodes, each with a position, a
// heading, the distance travelled along the path up to it and the movement
// flags of the segment that ends there; curve paths (types 3 and 4) carry
// one ERouterCurve per node that leads from the previous node to it. The
// route searches build paths node by node, the movement actions and the
// scene's camera track read them by distance. Distances are horizontal: the
// 2-D distance between nodes, or a curve's ground-plane length; heights
// never count. A plain value type; queries on an empty path answer neutral
// values and read no node.

#include "game/router/ERouterCurve.h"
#include "ge_baselib/BLArray.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class IRouterDebugDraw;

struct ERouterPathNode
{
    kit::Vector mPosition;
    // radians in [0, 2 pi), turned by pi on reversing segments
    float mDirection = 0.0f;
    // cumulative, never decreasing from node to node
    float mDistance = 0.0f;
    // 1 forwards, 2 backwards (reversing); the start node carries 0
    uint8_t mMoveFlags = 0;
};

class ERouterPath
{
public:
    // Path types.
    static constexpr int32_t kTypeEmpty = 0;
    static constexpr int32_t kTypePolyline = 1;
    static constexpr int32_t kTypePolylineForward = 2;
    static constexpr int32_t kTypeCurveForward = 3;
    static constexpr int32_t kTypeCurve = 4;
    // Bit 1 of the movement flags: the segment is driven backwards.
    static constexpr uint8_t kMoveReverse = 2;

    ERouterPath() = default;
    explicit ERouterPath(int32_t type) : mType(type) {}
    ERouterPath(const ERouterPath& other) = default;
    // Takes everything with the storage; the other path is left empty.
    ERouterPath(ERouterPath&& other) noexcept;
    // Copies type, nodes and curves and marks the path changed.
    ERouterPath& operator=(const ERouterPath& other);
    // Takes type, nodes and curves with their storage (the other path is
    // left with this one's; from a path without storage this one keeps its
    // own, emptied) and marks the path changed.
    ERouterPath& operator=(ERouterPath&& other) noexcept;

    // Type 0, no nodes and no curves; the storage stays for reuse.
    void Clear();
    // Releases the storage of both arrays as well.
    void Free();
    // Trades the nodes and curves, storage and values, with the other
    // path's (the types stay): a holder of paths built again and again (a
    // route search's result) hands the room of one on to the next. Both
    // are marked changed.
    void SwapStorage(ERouterPath& other) noexcept;
    // The bytes of room the two arrays hold.
    size_t GetRoomBytes() const
    {
        return static_cast<size_t>(mNodes.GetCapacity()) * sizeof(ERouterPathNode) +
               static_cast<size_t>(mCurves.GetCapacity()) * sizeof(ERouterCurve);
    }

    // Building; each marks the path changed.
    // Appends a node at the 2-D distance from the last one (0 for the
    // first) with the heading as given; curve paths get a point curve with
    // it.
    void AppendPoint(const kit::Vector& position, float heading, int32_t moveFlags);
    // Appends a node at the curve's end (the position as given) and a copy
    // of the curve; the distance grows by the curve's length and the heading
    // is its end tangent's, turned by pi when reversing.
    void AppendCurve(const kit::Vector& end, const ERouterCurve& curve, int32_t moveFlags);
    // Appends the other path's nodes from the first index on, recomputing
    // distances (and, for curve paths, headings). A path without a type takes
    // the other's; a path of the other family (polyline and curve path)
    // appends nothing. With join set, a curve path's first appended node is
    // reached over a straight line from this path's last node.
    void AppendPath(const ERouterPath& other, int32_t first, bool join);
    void AppendPath(const ERouterPath& other, bool join) { AppendPath(other, 0, join); }
    // Replaces the nodes after first up to and including last by one node
    // reached over the curve; the nodes behind move up and their distances
    // follow. With refuseLonger set, a replacement that makes the cumulative
    // distance at last more than 1.1 times longer is refused (false). The
    // path is marked changed either way. Curve paths only; indices outside
    // 0 <= first < last < count are refused.
    bool ReplaceWithCurve(int32_t first, int32_t last, const ERouterCurve& curve, int32_t moveFlags,
                          bool refuseLonger);
    // Keeps the first count nodes and curves; 0 or less empties the path
    // like Clear, more than the node count keeps everything.
    void Truncate(int32_t count);

    // Queries by distance; none reads a node of an empty path.
    // The last node's distance; 0 when empty.
    float GetLength() const;
    // The index of the node that ends the segment holding the distance: 1
    // at or below 0, for an empty path and for a path of one node; count - 1
    // at or beyond the length.
    int32_t FindNodeAtDistance(float distance) const;
    // Where segment index starts: 0 below 1, the previous node's distance
    // inside the path, the length beyond it.
    float GetSegmentStartDistance(int32_t index) const;
    // The point at the distance; (0, 0, 0, 1) for an empty path or a type
    // outside 1 to 4. Along a polyline segment the point moves in the 3-D
    // direction of the segment by the 2-D distance.
    kit::Vector GetPositionAtDistance(float distance) const;
    // The heading at the distance; 0 for an empty path or an unknown type.
    float GetDirectionAtDistance(float distance) const;
    // Both at once; an empty path or an unknown type gives x, y, z and the
    // heading 0 and leaves w as it is.
    void GetPlacementAtDistance(float distance, kit::Vector& position, float& heading) const;
    // The movement flags of the segment holding the distance: 1 everywhere
    // on types 2 and 3; 0 for an empty path, below 0 and from the length on.
    int32_t GetMoveFlagsAtDistance(float distance) const;
    // How far ahead of the distance a mover may plan: distance + lookAhead,
    // or one unit past the end of the current segment when the segment that
    // holds distance + lookAhead runs the other way (forwards/reversing).
    float GetLookAheadLimit(float distance, float lookAhead) const;

    // Network delta and records.
    // The first index at which the paths differ (position x, y, z, heading,
    // distance, flags and, for curve paths, the curve); -1 when they are
    // equal, the shorter count when one only has more nodes.
    int32_t FindFirstDifference(const ERouterPath& other) const;
    // Writes nodes (and curves) start to end - 1 as a record of a path of
    // that many nodes; indices are clamped to the path.
    bool SerializeRangeTo(EArchive* archive, int32_t start, int32_t end) const;
    // The packed record: type byte, 16-bit node count, per node the coarse
    // position, heading x 100 as 16 bits, the distance (not during a
    // network game) and the flags byte; curve paths add the curve count and
    // the curves.
    bool SerializeTo(EArchive* archive) const;
    // Reads the record; a negative count, a curve count other than the node
    // count of a curve path, a curve of degree above 4 or a cut-off record
    // fails the read and leaves the path as it was.
    bool SerializeFrom(EArchive* archive);

    // Draws the path for the current frame; with no drawer given, through
    // the kit.
    void DebugDraw(uint8_t red, uint8_t green, uint8_t blue, bool useNodeHeights, bool showCoordinates,
                   bool showIndices, bool curveHeights, bool showHeadings,
                   IRouterDebugDraw* draw = nullptr) const;

    int32_t GetType() const { return mType; }
    void SetType(int32_t type) { mType = type; }
    int32_t GetNodeCount() const { return mNodes.GetCount(); }
    int32_t GetCurveCount() const { return mCurves.GetCount(); }
    const ERouterPathNode& GetNode(int32_t index) const { return mNodes[index]; }
    const ERouterCurve& GetCurve(int32_t index) const { return mCurves[index]; }
    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }

private:
    bool IsCurveType() const { return mType == kTypeCurveForward || mType == kTypeCurve; }
    bool IsKnownType() const { return mType >= kTypePolyline && mType <= kTypeCurve; }
    bool IsPolylineType() const { return mType == kTypePolyline || mType == kTypePolylineForward; }
    // The segment's reversing bit as the path type honours it.
    bool IsReversing(int32_t node) const;
    bool WriteRange(EArchive* archive, int32_t start, int32_t end) const;
    // The parameter on curve index at the local length, through the trail
    // of the curve asked last.
    float ParameterAtLength(int32_t index, float local) const;
    // Every change of the nodes or curves forgets the trail and the order.
    void ForgetTrail() const
    {
        mTrailCurve = -1;
        mOrderKnown = -1;
    }
    // The queries by distance find their node by halving when the node
    // distances are numbers that never decrease (checked once a change) and
    // the distance asked is a number; else they walk from the start.
    bool SearchesByHalving(float distance) const;
    // The first node from begin on whose distance is not below the given
    // one; the node count when none is. Only for distances in order.
    int32_t FirstNodeAtOrPast(int32_t begin, float distance) const;

    int32_t mType = kTypeEmpty;
    BLVector<ERouterPathNode> mNodes;
    BLVector<ERouterCurve> mCurves;
    bool mChanged = false;
    // The bisection trail of curve mTrailCurve (-1: none): a mover asks the
    // same curve tick after tick.
    mutable ERouterCurve::BisectionTrail mTrail;
    mutable int32_t mTrailCurve = -1;
    // whether the node distances never decrease: -1 not known since the
    // last change, 0 no, 1 yes
    mutable int8_t mOrderKnown = -1;
    // the node FirstNodeAtOrPast found last
    mutable int32_t mHintNode = 1;
};
