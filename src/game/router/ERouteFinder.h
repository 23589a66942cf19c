#pragma once
// ERouteFinder: the single router of the game. It owns the collision
// environment (every generic object, virtual object and street of the scene
// is registered there) and runs the route searches that units request.
//
// - One pending search per object: a new request discards the object's old
//   search. The requester polls GetSearchResult until the status is final
//   (anything but 5); the final poll deletes the search, so a result is
//   taken once.
// - Update, once per frame, shares 0.012 s of game-clock time among the
//   computing searches by weight (5; civilians 2, animals 1): each gets the
//   budget left times its weight over the weights of itself and the
//   searches after it in the frame's round, but never less than a minimum
//   turn (0.004 s), and is charged the time it actually used. The round
//   goes on where the last frame's stopped, wrapping round the active list:
//   with many waiting searches every one gets its turns in order, each long
//   enough that its graph's first reads from memory cost little against
//   its work. A frame may run over its budget by one minimum turn.
// - The pending searches are ordered by their object's identifier (then by
//   request), so the save block and the rebuilt active list come out the
//   same in every run.
// - The queries and registrations forward to the environment. An installed
//   test function (SetBoxTest, SetCollisionTest, ...) answers in its place:
//   tests of other areas put doubles there.
// - The game systems' start-up creates it and their shutdown deletes it; an
//   exit holder deletes it at process end when the shutdown did not.
// Main thread only; nothing here is re-entrant.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLSingleton.h"

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BLFile;
class EActor;
class EArchive;
class ECollisionBox;
class ECollisionObject;
class EGenericObject;
class ERouterEnvironment;
class ERouterPath;
class ERouterSearch;
class ERouteTarget;
class ERouteTest;

class ERouteFinder : public BLSingleton<ERouteFinder>
{
public:
    // The per-frame budget of the searches, in seconds of game-clock time.
    static constexpr float kFrameBudget = 0.012f;
    // The shortest turn a search gets in a frame, however small its share.
    static constexpr float kMinimumTurn = 0.004f;

    ERouteFinder();
    // Clears everything (the searches and the route tests go).
    virtual ~ERouteFinder();
    ERouteFinder(const ERouteFinder&) = delete;
    ERouteFinder& operator=(const ERouteFinder&) = delete;

    // The per-frame time slice of the computing searches.
    void Update();
    // How often Update ran.
    int32_t GetUpdateCount() const { return mUpdates; }
    // While k7_rf_debug is set: the environment, then every pending search.
    void DebugDraw();

    // ---- Searches (ERouteFinder_Searches.cpp) ----
    // A street search for the object (network 0 car streets, 1 water
    // streets; cost mode 0 or 2 length, 1 travel time), in place of the
    // object's pending search.
    void StartStreetSearch(EGenericObject* object, const kit::Vector& startPosition,
                           const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags,
                           int32_t network, int32_t costMode);
    // A search over free ground for a person, ground vehicle or boat (flags
    // 0x200 direct manoeuvres only, 0x1000 no reversing, 0x8000 no curves),
    // in place of the object's pending search.
    void StartLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                          const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags);
    // A helicopter search (cruise flight round no-flight zones and flying
    // helicopters, fitted take-off and landing), in place of the object's
    // pending search.
    void StartHeliSearch(EGenericObject* object, const kit::Vector& startPosition,
                         const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags,
                         float arrivalHeading);
    // Schedules a search made by the caller for the object, in place of the
    // object's pending search (which is deleted without a result). Every
    // request goes this way.
    void StartSearch(EGenericObject* object, std::unique_ptr<ERouterSearch> search);
    // 0 when the object has no search; otherwise its status, with the path
    // copied when one was found. A final status deletes the search.
    int32_t GetSearchResult(EGenericObject* object, ERouterPath& path);
    // Deletes the object's search without a result; nothing without one.
    void CancelSearch(EGenericObject* object);
    // Inserts a computing search into the active list behind the last one
    // of equal or greater weight; null is ignored.
    void AddSearch(ERouterSearch* search);
    // The object's pending search; null without one.
    ERouterSearch* GetSearch(const EGenericObject* object) const;
    int32_t GetSearchCount() const { return static_cast<int32_t>(mSearches.size()); }
    // The computing searches in the order of the active list (by weight,
    // then by request); Update's round starts at the next turn's search.
    std::vector<ERouterSearch*> GetActiveSearches() const;
    // The search whose turn comes first in the next frame; null without
    // computing searches.
    ERouterSearch* GetNextTurn() const;
    // The game-clock time Update measures with; tests install a clock of
    // their own (an empty function gives the game clock back).
    using Clock = std::function<double()>;
    void SetClock(Clock clock) { mClock = std::move(clock); }
    // ---- Local searches' clock (ERouterLocalSearch_Search.cpp) ----
    // The time of the installed clock, else of the game clock.
    double GetClockTime() const { return ClockTime(); }
    // ---- end of the local searches' clock ----

    // Every formation set-up of the find-path action counts here; only the
    // save game keeps the number.
    void AddFormation() { ++mFormationCount; }
    int32_t GetFormationCount() const { return mFormationCount; }

    // Empties everything: route tests, formation count, environment,
    // searches. The scene's clear calls it.
    void Clear();

    // The save-game block: formation count, then every pending search with
    // its object's identifier and kind. The reader expects a cleared finder.
    bool SerializeTo(EArchive* archive);
    bool SerializeFrom(EArchive* archive);

    // The collision environment the queries go to.
    ERouterEnvironment& GetEnvironment() const { return *mEnvironment; }
    // The state of street network 0 (car streets) or 1 (water streets):
    // whether all its nodes are connected.
    uint8_t GetStreetNetworkState(int32_t network) const;

    // The scene's parts of the router: the map chunk (the route tests) and
    // the save-game block. The game systems' start-up installs them, their
    // shutdown takes them out again.
    static void InstallSceneParts();
    static void RemoveSceneParts();
    // The map reader, once every actor of a map is placed: every generic
    // object's volumes follow its placement, plain objects enclosed in
    // areas nothing may enter leave, and in game neighbouring boxes merge.
    void PrepareLoadedMap(bool inGame);
    // ---- end of the searches ----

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
    // Builds both street networks of the streets they hold (a save game's
    // load hands its streets over unbuilt; ERouteFinder_Save.cpp).
    void RebuildStreetNetworks();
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
    // The same for the movement classes 0 to count - 1 at once.
    void GetSpeedFactors(const kit::Vector& position, float* factors, int32_t count) const;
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
    // Every collision volume listed in the environment's grid cells of the
    // box min..max, into out (added to).
    void QueryBox(const kit::Vector& min, const kit::Vector& max, std::set<ECollisionObject*>& out,
                  int32_t flags) const;
    // The speed factor at the position for the object's own movement class.
    float GetSpeedFactorFor(EActor* object, const kit::Vector& position) const;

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
    // Every volume's outline again from its current placement (the map
    // reader, after placing an object).
    void RefreshObject(EActor* object);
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

    // ---- Leaving vehicles (EActionLeaveCar) ----
    // FindFreePosition kept inside the containment volume of the holder (an
    // object that FindContainmentAt answered); a null holder, or one without
    // a containment volume, leaves the choice to the environment. An
    // installed free-position search receives the holder as its last
    // argument.
    bool FindFreePositionInside(EActor* object, kit::Vector& position, float radius, float margin,
                                int32_t flags, const EActor* holder) const;
    // ---- end of leaving vehicles ----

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
    // The state of the street network of the type (0 car streets, 1 water
    // streets; GetStreetNetworkState) unless a flag was set for it; 0 for
    // any other type.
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
    bool HasCollisionCollector() const { return static_cast<bool>(mCollisionCollector); }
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
                              int32_t flags, float margin, int32_t movementClass) const;
    void SetClassCollisionTest(ClassCollisionTest test) { mClassCollisionTest = std::move(test); }
    // ---- end of the helicopter spot tests ----

    // ---- Route tests (ERouteFinder_RouteTests.cpp) ----
    // The map file's block: the number of route tests, then each record.
    // Reading deletes the old tests first; a test that fails to read is not
    // kept and fails the block.
    bool WriteRouteTests(BLFile* file) const;
    bool ReadRouteTests(BLFile* file);
    void ClearRouteTests();
    // The finder owns the test from then on.
    void AddRouteTest(std::unique_ptr<ERouteTest> test);
    const std::vector<std::unique_ptr<ERouteTest>>& GetRouteTests() const { return mRouteTests; }
    // ---- end of the route tests ----

private:
    // A pending search and the object it belongs to, under its key: the
    // object's identifier, then the request's serial.
    struct SearchEntry
    {
        int64_t key = 0;
        EGenericObject* object = nullptr;
        ERouterSearch* search = nullptr;
    };

    // The object's entry; null without one. Valid until the next search
    // starts or ends.
    SearchEntry* FindSearchEntry(const EGenericObject* object);
    const SearchEntry* FindSearchEntry(const EGenericObject* object) const;
    // Takes the search out of the active list (when there) and deletes it,
    // and removes the entry.
    void DiscardSearch(SearchEntry* entry);
    // Unlinks the search's node of the active list, when it has one.
    void Deactivate(const ERouterSearch* search);
    // Unlinks the node; the next turn moves on to the node after it.
    void RemoveActive(BLList<ERouterSearch*>::Node* node);
    // A new entry: keyed by the object's identifier, then by request.
    // False when the object has an entry already: nothing changes then.
    bool InsertSearch(EGenericObject* object, ERouterSearch* search);
    double ClockTime() const;
    // k7_rf_debug: any value but 0 draws.
    static bool IsDebugDrawOn();
    // A new empty search of a saved kind; null for a kind not known here.
    static std::unique_ptr<ERouterSearch> CreateSearchOfKind(int32_t kind);

    std::unique_ptr<ERouterEnvironment> mEnvironment;
    int32_t mFormationCount = 0;
    // The pending searches in the order of their keys, and each object's
    // key. Both keep their storage (the map's nodes in mSpareSearchNodes) so
    // that starting and ending searches allocates nothing once the scene's
    // number of searches has been reached.
    std::vector<SearchEntry> mSearches;
    using SearchKeys = std::unordered_map<const EGenericObject*, int64_t>;
    SearchKeys mSearchKeys;
    std::vector<SearchKeys::node_type> mSpareSearchNodes;
    uint32_t mNextSearchSerial = 0;
    BLList<ERouterSearch*> mActiveSearches;
    // Where the next frame's round starts; null: at the head.
    BLList<ERouterSearch*>::Node* mNextTurn = nullptr;
    std::vector<std::unique_ptr<ERouteTest>> mRouteTests;
    Clock mClock;

    int32_t mUpdates = 0;
    int32_t mObjectUpdates = 0;
    int32_t mTerrainUpdates = 0;
    int32_t mVirtualObjectUpdates = 0;
    int32_t mObjectAdds = 0;
    std::vector<EActor*> mObjects;
    // the same objects, for the question whether one is held (asked by
    // every move of an object)
    std::unordered_set<const EActor*> mHeldObjects;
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
    bool mStreetTypeFlagSet[2] = {false, false};
    StreetUpdate mStreetUpdate;
    // crane queries
    VolumeQuery mVolumeQuery;
    CollisionCollector mCollisionCollector;
    // helicopter spot tests
    ClassCollisionTest mClassCollisionTest;
};
