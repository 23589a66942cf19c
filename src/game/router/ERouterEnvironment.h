#pragma once
// ERouterEnvironment: the router's picture of the world. For every
// registered object it owns the collision volumes that stand for it (boxes
// from the prototype's shapes, a person's box, an open house's walls and
// doors), for every virtual object that changes movement the area volume
// with its speed values, for objects whose prototype has a containment box
// that box, and the two street networks (car streets and water streets).
// Two volume grids index the volumes: one with every volume, one with the
// area volumes only (the speed factor reads it).
//
// - Objects, virtual objects and containment boxes are kept in the order of
//   the actors' identifiers (then the order they came in), so every walk
//   over them goes the same way in every run.
// - Registration sets two flags on a generic object: registered, and "has
//   exactly one volume" (its bounds then come from that volume).
// - The load-time passes: RemoveEnclosedObjects (plain objects that lie
//   inside areas nothing may enter), OptimiseBoxes (neighbouring boxes of
//   plain static scenery merged, ERouterEnvironment_Merge.cpp) and
//   OptimiseAvoidance (how far a route keeps from each outline corner).
// Main thread only; the grids' queries are not re-entrant.

#include "game/map/EStreet.h"
#include "game/objects/OrientedBox.h"
#include "game/router/EStreetNetwork.h"
#include "game/router/EVolumeGrid.h"
#include "ge_baselib/BLMapTree.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class EActor;
class ECollisionBox;
class ECollisionObject;
class EGenericObject;
class EPrototype;
class EVirtualObject;
class IRouterDebugDraw;
struct ChildModelState;
namespace kit
{
class Entity;
}

class ERouterEnvironment
{
public:
    using VolumeList = std::vector<ECollisionObject*>;

    // The street network indices.
    static constexpr int32_t kCarStreets = 0;
    static constexpr int32_t kWaterStreets = 1;

    // Empty; lane side 0.
    ERouterEnvironment();
    // Deletes every volume (the lane side is not asked for).
    ~ERouterEnvironment();
    ERouterEnvironment(const ERouterEnvironment&) = delete;
    ERouterEnvironment& operator=(const ERouterEnvironment&) = delete;

    // ---- Registration (ERouterEnvironment.cpp) ----
    // Builds and registers the object's volumes unless it is registered;
    // nothing when no volume results.
    void AddObject(EActor* object);
    // Nothing when the object is not registered.
    void RemoveObject(EActor* object);
    // False when unregistered. In the editor the volumes are built anew and
    // the answer is false; otherwise every volume follows the object's
    // transform and its cells, and the answer is whether the object has
    // exactly one volume (its bounds then follow it).
    bool UpdateObject(EActor* object);
    // When registered: removed and added again.
    void RebuildObject(EActor* object);
    // Every volume's outline from its current placement.
    void RefreshObject(EActor* object);
    // Every volume takes the speed values of the object's terrain again.
    void UpdateObjectTerrain(EActor* object);
    bool IsRegistered(const EActor* object) const;
    // The object's volumes in order; null when it is not registered.
    const VolumeList* GetVolumes(const EActor* object) const;
    // The registered objects and virtual objects in map order.
    std::vector<EActor*> GetRegisteredObjects() const;

    // Virtual objects whose terrain lets everything pass (every value at
    // least 1 and "virtualfloor" above 0) are not registered.
    void AddVirtualObject(EVirtualObject* area);
    void RemoveVirtualObject(EVirtualObject* area);
    void UpdateVirtualObject(EVirtualObject* area);

    // street is an EStreet; each goes to the network of its street type.
    void AddStreet(EActor* street, bool rebuild);
    // Leaves the other network first when it is there.
    void UpdateStreet(EActor* street, bool rebuild);
    void RemoveStreet(EActor* street, bool rebuild);
    // 0 car streets, 1 water streets.
    EStreetNetwork& GetStreetNetwork(int32_t index)
    {
        return mStreetNetworks[index == kWaterStreets ? 1 : 0];
    }

    // Builds the object's volumes into out (appended) without registering
    // them; the caller owns them. Answers how many were made: none without
    // a prototype or with its "Collision" off.
    int32_t CreateVolumes(EActor* object, VolumeList& out) const;
    ECollisionObject* GetVolumeById(int32_t id) const;
    // The object's upright containment box; null without one.
    const OrientedBox* GetContainmentVolume(const EActor* object) const;

    // Deletes every volume and empties the maps, both grids and both street
    // networks; then the lane side from the running mission, when there is
    // a game with a mission.
    void Clear();
    int32_t GetLaneSide() const { return mLaneSide; }

    // ---- Collision queries ----
    // The smallest speed value for the movement class among the area
    // volumes of the point's cell that contain the point; 1 outside every
    // area, 0 or less where the class may not go.
    float GetSpeedFactor(int32_t movementClass, const kit::Vector& position) const;
    // The same for the movement classes 0 to count - 1 at once: the cell
    // and its volumes are looked at once for all of them.
    void GetSpeedFactors(const kit::Vector& position, float* factors, int32_t count) const;

    // ---- Queries of objects, boxes, segments and containment boxes
    // (ERouterEnvironment_Queries.cpp) ----
    // A registered object is asked with its own volumes, any other with the
    // volumes CreateVolumes would give it (made for the call and deleted
    // before it returns). Each volume is copied, widened by the margin,
    // placed at position/rotation and asked of the volume grid; the object's
    // own volumes are never obstacles. None of these is re-entrant.
    //
    // Whether one of the volumes, widened by the margin in x and y only,
    // meets a volume that blocks the object's own movement class.
    bool HasCollision(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                      uint32_t flags, float margin);
    // The same; with useClass the given movement class decides what blocks.
    bool HasCollisionForClass(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                              uint32_t flags, float margin, bool useClass, int32_t movementClass);
    // Every blocking volume met by one of the volumes widened by the margin
    // on all three axes goes into found; true when any was met.
    bool FindCollisions(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                        EVolumeSet& found, uint32_t flags, float margin);
    // The blocking volumes the given volume meets, as it stands.
    bool FindVolumeCollisions(EActor* object, ECollisionBox& volume, EVolumeSet& found, uint32_t flags);
    // Whether the given volume, as it stands, meets a blocking volume.
    bool TestVolume(EActor* object, ECollisionBox& volume, uint32_t flags, bool useClass,
                    int32_t movementClass);
    // Whether a free box of these half extents at position/rotation meets a
    // volume that blocks the movement class.
    bool TestBox(const kit::Vector& halfExtents, const kit::Vector& position, const kit::Matrix3& rotation,
                 int32_t movementClass, uint32_t flags);
    // Every volume listed in the grid cells of the box minimum..maximum.
    void QueryBox(const kit::Vector& minimum, const kit::Vector& maximum, EVolumeSet& found, uint32_t flags);
    // The hit nearest to start of the segment start..end on a volume that
    // blocks the movement class and whose owner's actor type is in typeMask
    // (neither ignored actor's): its owner and the hit point go out (each
    // when asked for). False, the outs untouched, when nothing is hit.
    bool TraceLine(const kit::Vector& start, const kit::Vector& end, int32_t movementClass, int32_t typeMask,
                   EActor** hitObject, kit::Vector* hitPoint, const EActor* ignoredA, const EActor* ignoredB);
    // The speed factor at the position for the object's own movement class;
    // a person who can dive, or is drowning, moves at 0.8 in water areas.
    // One answer is kept: asked again for the same object in the same area
    // grid cell, it is given without looking at the point again. It is
    // forgotten when the environment is cleared, when an area volume comes,
    // goes or changes its terrain, and when its object leaves.
    float GetSpeedFactorFor(EActor* object, const kit::Vector& position);
    // The vector from the nearest point of the object's nearest registered
    // volume (areas do not count) to the point, and its length when asked
    // for; false when the object has no such volume.
    bool GetNearestVolumeDistance(const EActor* object, const kit::Vector& point, kit::Vector& offset,
                                  float* distance) const;
    // The same with the volumes placed at position/rotation.
    bool GetNearestPlacedVolumeDistance(const EActor* object, const kit::Vector& position,
                                        const kit::Matrix3& rotation, const kit::Vector& point,
                                        kit::Vector& offset, float* distance) const;
    // The first object, in map order, whose containment box holds the point
    // in x and y (FindContainmentAt) or in all three axes (...3D).
    EActor* FindContainmentAt(const kit::Vector& point) const;
    EActor* FindContainmentAt3D(const kit::Vector& point) const;
    // The object's first volume unless it is an area; null when the object
    // is not registered.
    ECollisionBox* GetCollisionObject(const EActor* object) const;
    // 0 when not registered.
    int32_t GetVolumeCount(const EActor* object) const;
    // Null out of range and for an area volume.
    ECollisionBox* GetVolume(const EActor* object, int32_t index) const;

    // ---- Free positions (ERouterEnvironment_FreePositions.cpp) ----
    // Both searches try 25 candidates on a 5 x 5 grid around the position
    // whose outer ring lies at the radius, the position itself first, and
    // keep the first that is free. A person stays in its open house, a unit
    // in the strip of the containment box it stands in (the one given, else
    // the one at the position). An object without volumes is always free.
    // False leaves the position as it was.
    //
    // Candidates on the world axes; each placed as the object would stand
    // there, its volumes widened by the margin (persons and vehicles in x
    // and y only) and tested for overlap. Stays inside the map boundary when
    // the position is inside it. The position becomes the placed candidate.
    bool FindFreePosition(EActor* object, kit::Vector& position, float radius, float margin, uint32_t flags,
                          const OrientedBox* containment);
    // Candidates on axes turned from the object towards the position (its
    // own heading when it stands there), tested by outline distance and
    // height gap with a margin of 3 (persons) or 8; a boat or ship only on
    // water. A free position is left unchanged.
    bool FindFreeSpot(EActor* object, kit::Vector& position, float radius, uint32_t flags);
    // The same with the containment box taken at the reference point.
    bool FindFreeSpotInAreaOf(EActor* object, kit::Vector& position, const kit::Vector& reference,
                              float radius, uint32_t flags);
    // Whether more than half the corners of one of the object's volumes,
    // widened by the margin (cube: every half extent becomes x + margin),
    // placed at position/rotation, lie over water.
    bool IsOnWater(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation, float margin,
                   bool cube);

    // The query flags the free-position searches read themselves.
    static constexpr uint32_t kFreeSkipKinematic = 0x2;
    static constexpr uint32_t kFreeSkipWater = 0x8;
    static constexpr uint32_t kFreeAnyHouse = 0x400;
    static constexpr uint32_t kFreeNoHouse = 0x2000;
    static constexpr uint32_t kFreeHeliLanding = 0x4000;
    static constexpr uint32_t kFreeOwnVolumes = 0x80000;

    // ---- Load-time passes (ERouterEnvironment_Volumes.cpp) ----
    // Plain objects (flags 0, one static volume) that lie inside an area no
    // movement class may enter are unregistered, unless the area lets
    // shots or sight through and the object does not.
    void RemoveEnclosedObjects();
    // Each outline corner of every static volume gets half the distance to
    // the nearest other outline within 493.5 as its avoidance distance.
    void OptimiseAvoidance();
    // The obstacle box merging (ERouterEnvironment_Merge.cpp).
    void OptimiseBoxes();

    // Every volume's own drawing, every containment box in (0, 255, 255),
    // then both street networks. Through the kit's renderer unless another
    // drawer is given.
    void DebugDraw(IRouterDebugDraw* draw = nullptr);

    EVolumeGrid& GetVolumeGrid() { return mVolumeGrid; }
    EVolumeGrid& GetAreaGrid() { return mAreaGrid; }

private:
    // One registered object: its volumes and its place in the maps.
    struct ObjectEntry
    {
        EActor* object = nullptr;
        int64_t key = 0;
        VolumeList volumes;
    };
    struct ContainmentEntry
    {
        EActor* object = nullptr;
        int64_t key = 0;
        OrientedBox box;
        // the look-up grid's cells the upright footprint touches; inclusive,
        // empty (x0 > x1) for a box kept in the list of large boxes
        int32_t cellX0 = 0;
        int32_t cellY0 = 0;
        int32_t cellX1 = -1;
        int32_t cellY1 = -1;
    };
    using ObjectMap = BLMapTree<int64_t, ObjectEntry*>;
    using ContainmentMap = BLMapTree<int64_t, ContainmentEntry*>;
    using VolumeIdMap = BLMapTree<int32_t, ECollisionObject*>;

    ObjectEntry* FindEntry(const EActor* object) const;
    // The map key of an actor: its identifier, then the order it came in.
    int64_t NextKey(const EActor* object);
    // A new entry in the object map.
    ObjectEntry* InsertEntry(EActor* object);
    // Out of the object map (flagged while the map is walked) and deleted.
    void RemoveEntry(ObjectEntry* entry);
    void RemoveContainment(const EActor* object);
    // The id map's entry of the volume, when it is this volume.
    void ForgetVolumeId(const ECollisionObject* volume);
    void RememberVolumeId(ECollisionObject* volume);
    // The containment box of the object from its prototype, upright.
    static bool BuildContainmentBox(const EGenericObject& object, OrientedBox& box);
    void DeleteAll();

    // ---- The containment look-up grid (ERouterEnvironment_Containment.cpp) ----
    // The containment boxes by the cells of a coarse grid that their upright
    // footprints touch, so that a point query tests the boxes of one cell
    // instead of all. A box whose footprint is unbounded or spans very many
    // cells is tested on every query.
    void IndexContainment(ContainmentEntry* entry);
    void UnindexContainment(const ContainmentEntry* entry);
    void ClearContainmentIndex();
    // The entry of the lowest key whose box holds the point (on its local x
    // and y axes, or in all three); null when none does.
    const ContainmentEntry* FindContainmentEntry(const kit::Vector& point, bool in3D) const;

    // ---- Making volumes (ERouterEnvironment_Volumes.cpp) ----
    static void AddPersonBox(EGenericObject& person, VolumeList& out);
    static void AddOpenHouseVolumes(EGenericObject& house, VolumeList& out);
    static void AddMergedVolume(EGenericObject& object, VolumeList& out);
    // The prototype's shapes placed on the object, then the child models'.
    static void AddPrototypeShapes(EGenericObject& object, const EPrototype& prototype, VolumeList& out);
    // The shapes alone, with the child part's transform when one is given.
    static void AddShapes(EGenericObject& object, const EPrototype& prototype, const ChildModelState* part,
                          VolumeList& out);
    // The enabled, shown child models with shapes that are not objects of
    // their own; requireCollision: only those with "WithCollisionBox".
    static void AddChildModelShapes(EGenericObject& object, VolumeList& out, bool requireCollision);
    // One box from the entity's physics bounding box, placed with the part
    // when one is given; false without such a box.
    static bool AddEntityBox(EGenericObject& object, const ChildModelState* part, const kit::Entity& entity,
                             VolumeList& out);

    // ---- Queries (ERouterEnvironment_Queries.cpp) ----
    // The object's volumes for a query: its registered ones, else built into
    // built (the caller deletes them). Null when it has none.
    const VolumeList* VolumesForQuery(EActor* object, VolumeList& built) const;
    // The speed factor's kept answer is dropped: always, or only when it is
    // the given object's.
    void ForgetSpeedFactor();
    void ForgetSpeedFactorOf(const EActor* object);

    // ---- Free positions (ERouterEnvironment_FreePositions.cpp) ----
    struct FreeSearch;
    // The volume copies, the nearby volumes and the containment box; false
    // when the object has no volumes.
    bool PrepareFreeSearch(EActor* object, const kit::Vector& position, float radius, float margin,
                           const OrientedBox* containment, const kit::Vector& containmentAt,
                           FreeSearch& search);

    // ---- Merging (ERouterEnvironment_Merge.cpp) ----
    // Puts n in m's place in the list of m's owner and takes p out of the
    // list of p's owner (the entry goes when it empties).
    void ReplaceMergedVolumes(ECollisionObject* m, ECollisionObject* p, ECollisionObject* n);

    ObjectMap mObjectVolumes;
    // look-up of the entries by actor; never walked
    std::unordered_map<const EActor*, ObjectEntry*> mEntries;
    VolumeIdMap mVolumesById;
    EStreetNetwork mStreetNetworks[2] = {EStreetNetwork(EStreet::kCarStreet),
                                         EStreetNetwork(EStreet::kWaterStreet)};
    EVolumeGrid mVolumeGrid;
    EVolumeGrid mAreaGrid;
    ContainmentMap mContainmentVolumes;
    std::unordered_map<const EActor*, ContainmentEntry*> mContainmentEntries;
    // derived: the containment boxes by grid cell (key: column, row), and
    // the boxes too large for the grid
    std::unordered_map<int64_t, std::vector<ContainmentEntry*>> mContainmentCells;
    std::vector<ContainmentEntry*> mLargeContainments;
    int32_t mLaneSide = 0;
    // breaks ties between actors of one identifier (those not in a scene)
    uint32_t mNextSerial = 0;
    // derived: the speed factor's one answer (area grid cell, object, factor)
    int32_t mSpeedCacheCell = -1;
    const EActor* mSpeedCacheObject = nullptr;
    float mSpeedCacheFactor = 1.0f;
};

// ---- Obstacle box merging (ERouterEnvironment_Merge.cpp) ----
namespace obstaclemerge
{

// A static box (kind 0) of a plain object or house that nothing moves,
// burns into another terrain, carries or names, and that is no hydrant.
bool IsMergeCandidate(const ECollisionObject* volume);
// All 19 speed values exactly equal.
bool TerrainEquals(const ECollisionObject& a, const ECollisionObject& b);
// The first box in the cells around the box (one cell wider on each side)
// that is worth merging with it: the cell index (column + columns x row)
// and its index in that cell's list.
bool FindMergePartner(const EVolumeGrid& grid, const ECollisionBox& box, int32_t& cellIndex,
                      int32_t& indexInCell);

} // namespace obstaclemerge
