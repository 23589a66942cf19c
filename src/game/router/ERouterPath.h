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

    // Type 0, no nodes and no curves; the storage stays for reuse.
    void Clear();

    // Appends a node at the 2-D distance from the last one (0 for the
    // first); curve paths get a point curve with it.
    void AppendPoint(const kit::Vector& position, float heading, int32_t moveFlags);
    // Appends a node at the curve's end (the position as given) and a copy
    // of the curve; the distance grows by the curve's length and the heading
    // is its end tangent's, turned by pi when reversing.
    void AppendCurve(const kit::Vector& end, const ERouterCurve& curve, int32_t moveFlags);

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
    // outside 1 to 4.
    kit::Vector GetPositionAtDistance(float distance) const;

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

    int32_t mType = kTypeEmpty;
    BLVector<ERouterPathNode> mNodes;
    BLVector<ERouterCurve> mCurves;
    bool mChanged = false;
};
