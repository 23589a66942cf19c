#pragma once
// EPath: a named route of the map, drawn in the editor as a centre line with
// a half-width per segment, and two lanes beside it that are derived from
// the two and never edited directly.
//
// - The width stored under a centre point applies to the segment from it to
//   the next point. A path that is not a loop has no segment after its last
//   point, whose width queries answer its predecessor's; a loop (kind 2)
//   closes from the last point back to the first.
// - The travel lane is mLaneA while the route finder's lane-side flag is
//   set and mLaneB while it is clear; it runs in centre-line order and the
//   opposite lane against it. Both are rebuilt after every width change,
//   kind change, read and update.
// - Paths turn a lane into a curve route for the route finder, measure
//   distances to their lines, and find queues of cars standing on them.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLMapTree.h"

#include <cstdint>

class ERouterPath;

// EPathKind, with the editor's names.
enum EPathKind : int32_t
{
    kPathForward = 0,
    kPathBackward = 1,
    kPathLoop = 2,
    kPathPingPong = 3,
};

// The map record's versions.
inline constexpr int32_t kPathRecordVersion = 263;
inline constexpr int32_t kPathRecordFirstWithKind = 257;
inline constexpr int32_t kPathRecordFirstWithWidths = 258;
inline constexpr int32_t kPathRecordFirstWithSpeed = 259;
inline constexpr int32_t kPathRecordFirstWithLoopWidth = 260;
inline constexpr int32_t kPathRecordFirstWithDeleteAtEnd = 261;
inline constexpr int32_t kPathRecordFirstWithBezierOffset = 262;
inline constexpr int32_t kPathRecordFirstWithCollisionMode = 263;

class EPath : public EActor
{
public:
    // Lane selectors of GetDistanceToLane.
    static constexpr int32_t kLineCentre = 0;
    static constexpr int32_t kLineOpposite = 1;
    static constexpr int32_t kLineTravel = 2;
    // Collision modes: 0 ignore, 1 stop, 2 use the route finder
    // (ONCOLLISION_USERF); -1 unset, which the first object that takes the
    // path replaces.
    static constexpr int32_t kCollisionUseRouter = 2;
    // The width a new point gets when no neighbour has one.
    static constexpr float kDefaultWidth = 200.0f;
    // In game, longer centre segments are split when the map is read.
    static constexpr float kSplitLength = 4000.0f;
    // The split stops once the centre line has this many points (only a
    // damaged record gets there: 4096 points of 4000 span 16 million units).
    static constexpr int32_t kMaxSplitPoints = 4096;

    EPath();
    ~EPath() override;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;

    // Lines.
    EPolygon& GetCentreLine() { return mCentreLine; }
    const EPolygon& GetCentreLine() const { return mCentreLine; }
    // The travel lane and the opposite lane (see the top of the file).
    EPolygon& GetLane();
    EPolygon& GetOppositeLane();
    const EPolygon& GetLane() const;
    const EPolygon& GetOppositeLane() const;
    // "Backward": alongPath ? opposite lane : travel lane; the other kinds
    // the other way round; null for a kind outside 0..3.
    EPolygon* GetLaneForDirection(bool alongPath);
    const EPolygon* GetLaneForDirection(bool alongPath) const;

    // Queries. An empty line prints "path "<name>" has no points." and
    // answers 1e30, (0, 0, 0) or -1.

    // The 3-D distance to the selected line (kLineCentre, kLineOpposite,
    // kLineTravel; any other selector answers 1e30). directionOut gets the
    // nearest segment (end minus start), nextNodeOut the node of its end.
    float GetDistanceToLane(const kit::Vector& position, int32_t selector, kit::Vector* directionOut,
                            EPolygon::PointNode** nextNodeOut) const;
    void GetNearestCentrePoint(kit::Vector* out, const kit::Vector& position) const;
    void GetNearestLanePoint(kit::Vector* out, const kit::Vector& position, bool alongPath) const;
    // The index of the nearest centre point (3-D, first wins ties).
    int32_t GetNearestCentreIndex(const kit::Vector& position) const;
    // The first or last point of the opposite lane for "Backward", of the
    // travel lane otherwise.
    void GetLaneStart(kit::Vector* out) const;
    void GetLaneEnd(kit::Vector* out) const;
    // Walks count points from that lane's first point: point count - 1,
    // clamped to the last point; (0, 0, 0) for count 0.
    void GetLanePoint(kit::Vector* out, int32_t count) const;
    // The width stored for a centre point (the last point of a non-loop
    // answers its predecessor's); 0 when none is stored.
    float GetWidth(const EPolygonPoint* point) const;

    // The path nearest to the position among those whose name equals the
    // text ignoring case, or with prefix set begins with it. Paths are
    // visited by ascending identifier and the strictly nearest (to the
    // centre line) wins. Null, with a console line, when none matches.
    static EPath* FindNearestPath(const BLWString& text, const kit::Vector& position, bool prefix);
    static EPath* FindNearestPath(const char* text, const kit::Vector& position, bool prefix);

    // Changes.
    // Stores or replaces the point's width, then rebuilds the lanes.
    void SetWidth(const EPolygonPoint* point, float width);
    // Stores the kind, then UpdateWidths with force.
    void SetKind(int32_t kind);
    int32_t GetKind() const { return mKind; }
    // When the centre line changed since the last call (or when forced):
    // rebuilds the lanes and gives every point with a segment and no width
    // the width before it, else after it, else 200.
    void UpdateWidths(bool force);
    void RebuildLanes();

    // Routes (curve routes of the route finder).
    // Turns a polyline into curves; the corner curves start at most
    // mBezierOffset from the corner.
    void BuildRoute(ERouterPath& out, const EPolygon& line, bool openEnd, bool loop,
                    bool startAtSecond) const;
    // Joins the lane for the direction ahead of the position and follows it
    // to its end; false, with the route untouched, when that lane is empty
    // or missing.
    bool BuildRouteFromPosition(ERouterPath& out, const kit::Vector& position, bool alongPath) const;
    // The length of the longest queue of civil cars standing on the travel
    // lane; the head of that queue goes out.
    int32_t FindLongestQueue(kit::Vector* headPositionOut) const;

    // Draws the lines and the two lane routes for the current frame.
    virtual void DebugDraw(bool selected);

    // ---- What objects that take the path read
    // saved
    int32_t mKind = kPathForward;
    int32_t mCollisionMode = kCollisionUseRouter;
    // The speed of objects on the path that bring none of their own.
    float mSpeed = 5.0f;
    // The largest distance from a corner at which a corner curve begins.
    float mBezierOffset = 200.0f;
    // Followers of a "Forward" or "Backward" path vanish at its end.
    bool mDeleteAtEnd = true;
    // Set when a vehicle spawn point takes the path as its standard path
    // (save games only); searches weigh unmarked paths ten times farther.
    bool mPreferred = false;
    // ---- end of what objects read

private:
    bool IsLoop() const { return mKind == kPathLoop; }
    // The stored width of a point, or null.
    const float* FindWidth(const EPolygonPoint* point) const;
    // The line a selector names; null for an unknown selector.
    const EPolygon* GetLine(int32_t selector) const;
    const EPolygon& GetStartLane() const;
    // Prints the empty-line message; true when the line has no points.
    bool ReportEmpty(const EPolygon& line) const;
    // The nearest point on the line's segments; 1e30 for an empty line.
    float NearestOnLine(const EPolygon& line, const kit::Vector& position, kit::Vector* nearestOut,
                        kit::Vector* directionOut, EPolygon::PointNode** nextNodeOut) const;
    // Inserts midpoints until no centre segment is longer than the split
    // length; true when something was inserted.
    bool SplitLongSegments();

    // saved
    EPolygon mCentreLine;
    BLMapTree<int32_t, float> mWidths;
    // derived (rebuilt after load)
    EPolygon mLaneA;
    EPolygon mLaneB;
    int32_t mLastCentreChange = 0;
};
