#pragma once
// EPolygon: the point list that every outlined map element is built on (the
// centre line and lanes of a path, the outline of a street, a trigger, a
// virtual object, a spawn area, the map boundaries, detail and ambient
// polygons, force volumes). It is not an actor: its owner embeds its map
// record and its save record in its own.
//
// - World units, z up. The inside, distance, intersection and orientation
//   queries work in the ground plane (x, y); the nearest-point and centroid
//   queries in three dimensions; the nearest-edge queries project in the
//   ground plane and measure in three dimensions.
// - Edge i runs from point i to point i + 1; the closing edge from the last
//   point to the first. GetDistance and the intersections always include the
//   closing edge, GetDistanceToOutline when asked to wrap, the nearest-edge
//   queries never.
// - Every change of the points raises the change counter; owners compare it
//   with the value they saw last to know when to rebuild.
// - Each editing operation first records an undo step named after it while
//   the editor records and the polygon's undo flag is set.
// Main thread only.

#include "game/world/EditorUndoHook.h"
#include "ge_baselib/BLList.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class BLFile;
class EArchive;

// One corner of the outline, owned by its polygon.
struct EPolygonPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Marked in the editor; cleared when the polygon is read.
    bool mSelected = false;
    // Unique within the polygon; owners key per-point data by it.
    int32_t mId = 0;

    kit::Vector GetPosition() const { return kit::Vector(x, y, z, 1.0f); }
};

// The map record's versions.
inline constexpr int32_t kPolygonRecordVersion = 258;
inline constexpr int32_t kPolygonRecordFirstWithBox = 257;
inline constexpr int32_t kPolygonRecordFirstWithClosed = 258;

class EPolygon
{
public:
    using PointList = BLList<EPolygonPoint*>;
    using PointNode = PointList::Node;

    // The distance of every query that found nothing to measure.
    static constexpr float kNoDistance = 1e30f;

    // Closed, recording undo, white, with an empty box. The first polygon of
    // a run registers the two profiling counters.
    EPolygon();
    ~EPolygon();
    EPolygon(const EPolygon&) = delete;
    EPolygon& operator=(const EPolygon&) = delete;

    // Frees every point and raises the counter; the box stays as it was.
    void Clear();
    // Clears, then copies the other's points (coordinates, marks and ids)
    // and box; raises the counter once for each. The closed and undo flags,
    // the colour and the next id stay this polygon's own.
    void CopyFrom(const EPolygon& other);
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetPointSelected(EPolygonPoint* point, bool selected);
    void DeselectAllPoints();
    // The box of all points; the empty box without points.
    void RecalcBounds();

    const PointList& GetPoints() const { return mPoints; }
    int32_t GetPointCount() const { return mPoints.GetCount(); }
    // The point at a list index, or null.
    EPolygonPoint* GetPoint(int32_t index) const;
    bool IsClosed() const { return mClosed; }
    void SetClosed(bool closed) { mClosed = closed; }
    bool IsRecordingUndo() const { return mRecordUndo; }
    void SetRecordUndo(bool record) { mRecordUndo = record; }
    const uint8_t* GetColor() const { return mColor; }
    const kit::Vector& GetBoundsMin() const { return mBoundsMin; }
    const kit::Vector& GetBoundsMax() const { return mBoundsMax; }
    int32_t GetChangeCounter() const { return mChangeCounter; }
    int32_t GetNextPointId() const { return mNextPointId; }

    // Queries.

    // Even-odd crossing test with half-open edges; false when open or empty.
    bool IsPointInside(float x, float y) const;
    // 0 for an inside point unless measureInside; else the smallest
    // ground-plane distance to an edge (the closing one included); 1e30
    // without points. nearestOut gets the nearest point of that edge, z 0.
    float GetDistance(const kit::Vector& position, bool measureInside, kit::Vector* nearestOut) const;
    // The lane and track variant: the ends of an open polyline do not
    // attract (see the .cpp). The nearest edge's start (z 0), the side of
    // the position and the edge index go out.
    float GetDistanceToOutline(const kit::Vector& position, kit::Vector* edgeStartOut, bool* leftSideOut,
                               bool measureInside, bool wrap, uint32_t* segmentOut) const;
    // The mean of the points; (0, 0, 0) without points.
    void GetCentroid(kit::Vector* out) const;
    bool IsCounterClockwise() const;
    // The point nearest in 3D, skipping the excluded ones; null when none.
    EPolygonPoint* FindNearestPoint(const kit::Vector& position, const EPolygonPoint* exclude) const;
    EPolygonPoint* FindNearestPoint(const kit::Vector& position, const EPolygonPoint* exclude1,
                                    const EPolygonPoint* exclude2) const;
    // The point nearest to the segment a-b among those at most maxDistance
    // away, or null.
    EPolygonPoint* FindPointNearSegment(const kit::Vector& a, const kit::Vector& b,
                                        float maxDistance = 40.0f) const;
    // The nearest edge between consecutive points; stops at the first edge
    // nearer than acceptDistance. False with fewer than two points.
    bool FindNearestEdgeIndex(const kit::Vector& position, int32_t* startIndexOut, int32_t* endIndexOut,
                              float acceptDistance) const;
    bool FindNearestEdge(const kit::Vector& position, float* distanceOut, EPolygonPoint* startOut,
                         EPolygonPoint* endOut) const;
    // The segment between consecutive points nearest to the position,
    // measured in three dimensions (the first of equals): its distance, its
    // nearest point and the index of its first point. False with fewer than
    // two points.
    bool GetNearestPointOnLine(const kit::Vector& position, float* distanceOut, kit::Vector* nearestOut,
                               int32_t* segmentOut) const;
    // The first edge the segment a-b properly crosses (smallest parameter
    // along a-b); edgeOut -1 when none.
    bool IntersectSegment(float ax, float ay, float bx, float by, float* tOut, int32_t* edgeOut) const;
    // Appends every proper crossing, then sorts both lists together by
    // parameter; true when something was appended.
    bool IntersectSegmentAll(float ax, float ay, float bx, float by, std::vector<float>& parameters,
                             std::vector<int32_t>& edges) const;

    // Editing.

    EPolygonPoint* AddPoint(float x, float y, float z, bool atFront);
    EPolygonPoint* AddPoint(const kit::Vector& position, bool atFront);
    // After the start of the nearest edge; with fewer than two points at the
    // tail.
    EPolygonPoint* InsertPoint(float x, float y, float z);
    EPolygonPoint* InsertPoint(const kit::Vector& position);
    // Null when the point is not in the list.
    EPolygonPoint* InsertPointAfter(EPolygonPoint* point, float x, float y, float z);
    EPolygonPoint* InsertPointAfter(EPolygonPoint* point, const kit::Vector& position);
    // Nothing when the point is not in the list.
    void RemovePoint(EPolygonPoint* point);
    void Move(float deltaX, float deltaY, float deltaZ);
    void MovePoint(EPolygonPoint* point, float deltaX, float deltaY, float deltaZ);
    // About the vertical axis through the centroid.
    void Rotate(float degrees);
    void Subdivide(bool smooth);
    // Removes nearly collinear points.
    void Optimize();
    // Each point onto the scene grid's ground.
    void DropToGround(float heightOffset);
    // Each point onto what a vertical trace hits; missed points stay.
    void DropToCollision(float heightOffset);
    void Flatten();

    // out receives this outline moved by distance to the inside or outside,
    // one point per point; this polygon is left as it is.
    void BuildInnerOffset(float distance, EPolygon& out) const;
    void BuildOuterOffset(float distance, EPolygon& out) const;

    // Debug drawing for the current frame.
    void DebugDraw(bool drawPointBoxes) const;
    void DrawPointBox(const EPolygonPoint* point) const;

    // The map record (version 258). The reader appends the points; it
    // refuses newer versions and damaged records, leaving the polygon as it
    // was.
    bool WriteMapData(BLFile* file);
    bool ReadMapData(BLFile* file);
    // The save record through the archive's typed values.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

private:
    // Records the undo step of an editing operation when it is wanted.
    void RecordUndo(const char* operationName);
    PointNode* FindNode(const EPolygonPoint* point) const;
    EPolygonPoint* NewPoint(float x, float y, float z);
    void WidenBounds(float x, float y, float z);
    void WidenBoundsZ(float z);
    // Appends points read from a record: ids 0..n-1, not selected.
    void AppendReadPoints(const std::vector<kit::Vector>& points);
    void BuildOffset(float distance, bool inner, EPolygon& out) const;

    // saved
    PointList mPoints;
    bool mClosed = true;
    uint8_t mColor[4] = {255, 255, 255, 255};
    kit::Vector mBoundsMin{1e30f, 1e30f, 1e30f, 1.0f};
    kit::Vector mBoundsMax{-1e30f, -1e30f, -1e30f, 1.0f};
    // derived (rebuilt after load)
    int32_t mNextPointId = 0;
    // presentation (never saved)
    bool mRecordUndo = true;
    int32_t mChangeCounter = 0;
};

// The undo step of every editing operation: a snapshot of the polygon taken
// before the change, exchanged with the live polygon on Undo and on Redo.
class EPolygonUndoStep : public EditorUndoRecord
{
public:
    // Named "Edit Polygon: <operation>" ("Edit Polygon" for a null name).
    EPolygonUndoStep(EPolygon* polygon, const char* operationName);
    ~EPolygonUndoStep() override;

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override;

    const EPolygon* GetSnapshot() const { return mSnapshot; }

private:
    void Exchange();

    EPolygon* mSnapshot;
    EPolygon* mPolygon;
};
