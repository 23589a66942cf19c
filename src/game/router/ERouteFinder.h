#pragma once
// The route finder: time-sliced route searches. Update is its per-frame
// slice; with no search queued it only counts the slices.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <vector>

class EActor;
class ECollisionBox;
class ECollisionObject;

class ERouteFinder : public BLSingleton<ERouteFinder>
{
public:
    ERouteFinder() = default;
    virtual ~ERouteFinder() = default;

    void Update();
    int32_t GetUpdateCount() const { return mUpdates; }
    // The searches' debug drawing after the world tick; nothing so far.
    void DebugDraw() {}

    // The obstacles and roads that searches take into account; the finder
    // keeps who is in them.
    void AddObject(EActor* object);
    void RemoveObject(EActor* object);
    // How often AddObject was asked to register an object.
    int32_t GetObjectAddCount() const { return mObjectAdds; }
    void AddVirtualObject(EActor* area);
    void RemoveVirtualObject(EActor* area);
    // rebuild: connect the street to the network at once
    void AddStreet(EActor* street, bool rebuild);
    void RemoveStreet(EActor* street, bool rebuild);
    bool Contains(const EActor* actor) const;
    // Moves the object's collision volumes to its current transform; true
    // when the finder holds the object. The volumes come with the collision
    // environment; until then only the count of updates is kept.
    bool UpdateObject(EActor* object);
    int32_t GetObjectUpdateCount() const { return mObjectUpdates; }
    // Each collision volume of the object (an obstacle or a virtual object)
    // takes the speed values of the object's terrain type again. The volumes
    // come with the collision environment; until then only the count of
    // refreshes is kept, and nothing for an object the finder does not hold.
    bool UpdateObjectTerrain(EActor* object);
    int32_t GetTerrainUpdateCount() const { return mTerrainUpdates; }

    // Whether an oriented box (half extents, centre, rotation) hits
    // something of the collision environment for the movement class and
    // flags. The environment answers through the installed test; without one
    // nothing is there to hit.
    using BoxTest = std::function<bool(const kit::Vector& halfExtents, const kit::Vector& centre,
                                       const kit::Matrix3& rotation, int32_t movementClass, int32_t flags)>;
    bool TestBox(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation,
                 int32_t movementClass, int32_t flags) const;
    void SetBoxTest(BoxTest test) { mBoxTest = std::move(test); }

    // Moves the position to a free place within the radius where the object
    // fits; false when there is none (the position then stays). The search
    // over the collision environment answers through the installed
    // function; without one no free place is known.
    using FreeSpotSearch =
        std::function<bool(EActor* object, kit::Vector& position, float radius, int32_t flags)>;
    bool FindFreeSpot(EActor* object, kit::Vector& position, float radius, int32_t flags) const;
    void SetFreeSpotSearch(FreeSpotSearch search) { mFreeSpotSearch = std::move(search); }

    // The speed factor of the speed areas at the position for the movement
    // class, at most 1; 0 or less where the class cannot move. The areas
    // answer through the installed query; without one nothing slows down.
    using SpeedFactorQuery = std::function<float(int32_t movementClass, const kit::Vector& position)>;
    float GetSpeedFactor(int32_t movementClass, const kit::Vector& position) const;
    void SetSpeedFactorQuery(SpeedFactorQuery query) { mSpeedFactorQuery = std::move(query); }

    // Whether the object's collision volumes, placed at the position with
    // the rotation, would collide. The environment answers through the
    // installed test; without one nothing collides.
    using CollisionTest = std::function<bool(EActor* object, const kit::Vector& position,
                                             const kit::Matrix3& rotation, int32_t mode, int32_t flags)>;
    bool HasCollision(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation, int32_t mode,
                      int32_t flags) const;
    void SetCollisionTest(CollisionTest test) { mCollisionTest = std::move(test); }

    // Whether the segment from..to hits a collision object of the kind and
    // flags, leaving out the ignored objects. The collision environment
    // answers through the installed trace; without one nothing is hit.
    using LineTrace = std::function<bool(const kit::Vector& from, const kit::Vector& to, int32_t kind,
                                         int32_t flags, const std::vector<const EActor*>& ignored)>;
    bool TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t kind, int32_t flags,
                   const std::vector<const EActor*>& ignored) const;
    void SetLineTrace(LineTrace trace) { mLineTrace = std::move(trace); }
    // The nearest hit of the segment from..to on a collision volume of an
    // actor whose type is in the mask and that is solid in the terrain
    // column, leaving out up to two actors: true, with the hit point and the
    // actor (null for a volume without one). On a miss the actor comes out
    // null and the point stays. The collision environment answers through
    // the installed trace; without one nothing is hit.
    using HitTrace = std::function<bool(const kit::Vector& from, const kit::Vector& to, int32_t column,
                                        int32_t typeMask, const EActor* ignoredA, const EActor* ignoredB,
                                        EActor*& hitActor, kit::Vector& hitPoint)>;
    bool TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t column, int32_t typeMask,
                   EActor*& hitActor, kit::Vector& hitPoint, const EActor* ignoredA = nullptr,
                   const EActor* ignoredB = nullptr) const;
    void SetHitTrace(HitTrace trace) { mHitTrace = std::move(trace); }

    // The registered objects whose boxes overlap the box min..max, in
    // registration order, into out (cleared first).
    void QueryBox(const kit::Vector& min, const kit::Vector& max, std::vector<EActor*>& out,
                  int32_t flags) const;

    // ---- Movement orders' queries (EGenericObject_Orders.cpp) ----
    // The collision volumes come with the collision environment; until then
    // these answer "nothing found" unless a search is installed.
    // The offset from the nearest point of the object's nearest collision
    // volume to the point (volumes of kind 3 do not count), and the distance
    // when asked; false when the object has no volume.
    using NearestVolumeSearch = std::function<bool(const EActor* object, const kit::Vector& point,
                                                   kit::Vector& offset, float* distance)>;
    bool GetNearestVolumeDistance(const EActor* object, const kit::Vector& point, kit::Vector& offset,
                                  float* distance) const;
    void SetNearestVolumeSearch(NearestVolumeSearch search) { mNearestVolumeSearch = std::move(search); }
    // The object's first collision volume unless it is of kind 3; null
    // without one.
    ECollisionBox* GetCollisionObject(const EActor* object) const;
    // Drops the object's collision volumes and builds them again.
    void RebuildObject(EActor* object);
    // A position within the radius where the object fits with its clearance
    // plus the margin, written back; false when none was found (the position
    // then stays).
    using FreePositionSearch = std::function<bool(EActor* object, kit::Vector& position, float radius,
                                                  float margin, int32_t flags, const EActor* ignored)>;
    bool FindFreePosition(EActor* object, kit::Vector& position, float radius, float margin, int32_t flags,
                          const EActor* ignored) const;
    void SetFreePositionSearch(FreePositionSearch search) { mFreePositionSearch = std::move(search); }
    // The object whose containment volume holds the point in x and y; null
    // when none does. The collision environment answers through the
    // installed look-up; without one no object holds the point.
    using ContainmentLookup = std::function<EActor*(const kit::Vector& point)>;
    EActor* FindContainmentAt(const kit::Vector& point) const;
    void SetContainmentLookup(ContainmentLookup lookup) { mContainmentLookup = std::move(lookup); }
    // ---- end of the movement orders' queries ----

    // ---- Virtual objects' hand-over (EVirtualObject) ----
    // The area's volume and terrain changed: its collision volume is built
    // again from the outline. The volumes come with the collision
    // environment; until then the area is held and the updates counted.
    void UpdateVirtualObject(EActor* area);
    int32_t GetVirtualObjectUpdateCount() const { return mVirtualObjectUpdates; }
    // ---- end of the virtual objects' hand-over ----

    // ---- Lanes and street networks (paths and streets) ----
    // The lane-side flag that every path builds its lanes by: clear by
    // default, set at the finder's reset when the running mission asks for
    // the other side.
    bool GetLaneSide() const { return mLaneSide; }
    void SetLaneSide(bool side) { mLaneSide = side; }
    // The flag byte kept for a street network (0 car streets, 1 water
    // streets); 0 for any other type.
    uint8_t GetStreetTypeFlag(int32_t streetType) const;
    void SetStreetTypeFlag(int32_t streetType, uint8_t flag);
    // Moves the street into the network of its street type, removing it from
    // the other; updateNow rebuilds the network at once. The networks come
    // with the street searches; until then the installed handler (if any)
    // is told.
    using StreetUpdate = std::function<void(EActor* street, bool updateNow)>;
    void UpdateStreet(EActor* street, bool updateNow);
    void SetStreetUpdate(StreetUpdate update) { mStreetUpdate = std::move(update); }
    // ---- end of lanes and street networks ----

    // ---- Crane queries (EVFCrane) ----
    // Every collision volume the finder holds for the object, in order, into
    // out (cleared first). The collision environment answers through the
    // installed query; without one no object has a volume.
    using VolumeQuery = std::function<void(const EActor* object, std::vector<ECollisionObject*>& out)>;
    void GetCollisionVolumes(const EActor* object, std::vector<ECollisionObject*>& out) const;
    void SetVolumeQuery(VolumeQuery query) { mVolumeQuery = std::move(query); }
    // The volumes of other owners that the object's volumes hit when the
    // object stands at the transform, into hits (cleared first); false when
    // there is none. The collision environment answers through the installed
    // collector; without one nothing is hit.
    using CollisionCollector =
        std::function<bool(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                           int32_t flags, float radius, std::vector<ECollisionObject*>& hits)>;
    bool FindCollisions(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                        std::vector<ECollisionObject*>& hits, int32_t flags, float radius) const;
    void SetCollisionCollector(CollisionCollector collector) { mCollisionCollector = std::move(collector); }
    // ---- end of the crane queries ----

    // ---- Collision by movement class (helicopter spot tests) ----
    // Whether the object's collision volumes, grown by the margin and placed
    // at the position with the rotation, collide with the environment for
    // the movement class and flags. The collision environment answers
    // through the installed test; without one nothing collides.
    using ClassCollisionTest =
        std::function<bool(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                           int32_t flags, float margin, int32_t movementClass)>;
    bool HasCollisionForClass(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                              int32_t flags, float margin, int32_t movementClass) const
    {
        return mClassCollisionTest &&
               mClassCollisionTest(object, position, rotation, flags, margin, movementClass);
    }
    void SetClassCollisionTest(ClassCollisionTest test) { mClassCollisionTest = std::move(test); }
    // ---- end of the helicopter spot tests ----

private:
    int32_t mUpdates = 0;
    int32_t mObjectUpdates = 0;
    int32_t mTerrainUpdates = 0;
    int32_t mVirtualObjectUpdates = 0;
    int32_t mObjectAdds = 0;
    std::vector<EActor*> mObjects;
    std::vector<EActor*> mVirtualObjects;
    std::vector<EActor*> mStreets;
    BoxTest mBoxTest;
    FreeSpotSearch mFreeSpotSearch;
    SpeedFactorQuery mSpeedFactorQuery;
    CollisionTest mCollisionTest;
    LineTrace mLineTrace;
    HitTrace mHitTrace;
    NearestVolumeSearch mNearestVolumeSearch;
    FreePositionSearch mFreePositionSearch;
    ContainmentLookup mContainmentLookup;
    // lanes and street networks
    bool mLaneSide = false;
    uint8_t mStreetTypeFlags[2] = {0, 0};
    StreetUpdate mStreetUpdate;
    // crane queries
    VolumeQuery mVolumeQuery;
    CollisionCollector mCollisionCollector;
    // helicopter spot tests
    ClassCollisionTest mClassCollisionTest;
};
