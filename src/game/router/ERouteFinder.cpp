/*
 * Keeps the lists of held objects, virtual objects and streets, and passes registrations, moves
 * and queries on to the collision environment. Many queries first look for an installed function
 * and let it answer instead of the environment. Where such a function writes a position, it
 * usually works on a local copy, so that a failed search leaves the caller's value alone. Generic
 * objects must be added before UpdateObject or UpdateObjectTerrain accepts them, while
 * UpdateVirtualObject takes an unknown area into its list by itself.
 */
#include "game/router/ERouteFinder.h"

#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"
#include "game/world/EActor.h"

#include <algorithm>

namespace
{

// Null and actors already listed are dropped. The order of registration is kept.
void AddOnce(std::vector<EActor*>& list, EActor* actor)
{
    if (actor != nullptr && std::find(list.begin(), list.end(), actor) == list.end())
        list.push_back(actor);
}

void RemoveFrom(std::vector<EActor*>& list, EActor* actor)
{
    list.erase(std::remove(list.begin(), list.end(), actor), list.end());
}

} // namespace

void ERouteFinder::AddObject(EActor* object)
{
    // Counts requests, not objects: null and repeated additions count too.
    ++mObjectAdds;
    // The set's insert reports whether the object is new, so the vector gets it once without being
    // scanned. Set and vector must change together, here and in RemoveObject, because Contains
    // asks the set and QueryBox walks the vector.
    if (object != nullptr && mHeldObjects.insert(object).second)
        mObjects.push_back(object);
    mEnvironment->AddObject(object);
}

void ERouteFinder::RemoveObject(EActor* object)
{
    // The erase returns 0 for an object that is not held, which saves the linear pass over the
    // vector.
    if (mHeldObjects.erase(object) != 0)
        RemoveFrom(mObjects, object);
    mEnvironment->RemoveObject(object);
    // the search must not outlive the object it moves
    if (EGenericObject* generic = EActor::AsGenericObject(object))
        CancelSearch(generic);
}

// The area is listed whatever its type, but only a real virtual object reaches the environment.
void ERouteFinder::AddVirtualObject(EActor* area)
{
    AddOnce(mVirtualObjects, area);
    if (EVirtualObject* virtualObject = EActor::AsVirtualObject(area))
        mEnvironment->AddVirtualObject(virtualObject);
}

void ERouteFinder::RemoveVirtualObject(EActor* area)
{
    RemoveFrom(mVirtualObjects, area);
    if (EVirtualObject* virtualObject = EActor::AsVirtualObject(area))
        mEnvironment->RemoveVirtualObject(virtualObject);
}

// An actor that is not a street is still listed, so Contains answers true for it, but the
// environment never hears of it.
void ERouteFinder::AddStreet(EActor* street, bool rebuild)
{
    AddOnce(mStreets, street);
    if (EActor::AsStreet(street) != nullptr)
        mEnvironment->AddStreet(street, rebuild);
}

void ERouteFinder::RemoveStreet(EActor* street, bool rebuild)
{
    RemoveFrom(mStreets, street);
    if (EActor::AsStreet(street) != nullptr)
        mEnvironment->RemoveStreet(street, rebuild);
}

// True for a held object without volumes as well. With volumes the environment's answer is
// returned. The update is counted in both cases.
bool ERouteFinder::UpdateObject(EActor* object)
{
    if (object == nullptr || mHeldObjects.count(object) == 0)
        return false;
    ++mObjectUpdates;
    // an object without volumes is held all the same
    if (!mEnvironment->IsRegistered(object))
        return true;
    return mEnvironment->UpdateObject(object);
}

void ERouteFinder::RefreshObject(EActor* object)
{
    mEnvironment->RefreshObject(object);
}

// ---- Virtual objects' hand-over
void ERouteFinder::UpdateVirtualObject(EActor* area)
{
    if (area == nullptr)
        return;
    // An area that was never added joins the list here, unlike in UpdateObject, which refuses an
    // unknown object.
    AddOnce(mVirtualObjects, area);
    ++mVirtualObjectUpdates;
    if (EVirtualObject* virtualObject = EActor::AsVirtualObject(area))
        mEnvironment->UpdateVirtualObject(virtualObject);
}
// ---- end of the virtual objects' hand-over

bool ERouteFinder::UpdateObjectTerrain(EActor* object)
{
    // Contains also covers virtual objects and streets, so their terrain can be updated too, while
    // UpdateObject accepts only objects added through AddObject.
    if (object == nullptr || !Contains(object))
        return false;
    ++mTerrainUpdates;
    mEnvironment->UpdateObjectTerrain(object);
    return true;
}

bool ERouteFinder::Contains(const EActor* actor) const
{
    // The set answers for generic objects at once. The two lists are searched one after the other
    // only when it misses.
    if (mHeldObjects.count(actor) != 0)
        return true;
    for (const std::vector<EActor*>* list : {&mVirtualObjects, &mStreets})
        if (std::find(list->begin(), list->end(), actor) != list->end())
            return true;
    return false;
}

bool ERouteFinder::TestBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                           const kit::Matrix3& rotation, int32_t movementClass, int32_t flags) const
{
    if (mBoxTest)
        return mBoxTest(halfExtents, centre, rotation, movementClass, flags);
    return mEnvironment->TestBox(halfExtents, centre, rotation, movementClass, static_cast<uint32_t>(flags));
}

// Only the upper end is capped: 1.4 becomes 1, while 0.3 and a negative factor pass unchanged, so
// a blocked class stays recognisable.
float ERouteFinder::GetSpeedFactor(int32_t movementClass, const kit::Vector& position) const
{
    if (!mSpeedFactorQuery)
        return std::min(mEnvironment->GetSpeedFactor(movementClass, position), 1.0f);
    return std::min(mSpeedFactorQuery(movementClass, position), 1.0f);
}

void ERouteFinder::GetSpeedFactors(const kit::Vector& position, float* factors, int32_t count) const
{
    if (!mSpeedFactorQuery)
        mEnvironment->GetSpeedFactors(position, factors, count);
    else
    {
        // The installed query knows one class at a time, so it is asked once per class, with the
        // index as the class.
        for (int32_t c = 0; c < count; ++c)
            factors[c] = mSpeedFactorQuery(c, position);
    }
    // The cap runs after either source, so each entry matches what GetSpeedFactor gives for that
    // class.
    for (int32_t c = 0; c < count; ++c)
        factors[c] = std::min(factors[c], 1.0f);
}

float ERouteFinder::GetSpeedFactorFor(EActor* object, const kit::Vector& position) const
{
    // Always answered by the environment, even while a speed factor query is installed, because
    // that query takes a class and not an object.
    return std::min(mEnvironment->GetSpeedFactorFor(object, position), 1.0f);
}

bool ERouteFinder::FindFreeSpot(EActor* object, kit::Vector& position, float radius, int32_t flags) const
{
    if (!mFreeSpotSearch)
        return mEnvironment->FindFreeSpot(object, position, radius, static_cast<uint32_t>(flags));
    // The installed search may move its argument before it gives up. The copy keeps the caller's
    // position unchanged on failure.
    kit::Vector spot = position;
    if (!mFreeSpotSearch(object, spot, radius, flags))
        return false;
    position = spot;
    return true;
}

bool ERouteFinder::HasCollision(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                                int32_t mode, int32_t flags) const
{
    // An installed test gets both integers as they are. On the way to the environment, a flags
    // value of 2 turns into a margin of 2.0.
    if (mCollisionTest)
        return mCollisionTest(object, position, rotation, mode, flags);
    // mode: the query flags; flags: the margin
    return mEnvironment->HasCollision(object, position, rotation, static_cast<uint32_t>(mode),
                                      static_cast<float>(flags));
}

bool ERouteFinder::TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t kind, int32_t flags,
                             const std::vector<const EActor*>& ignored) const
{
    if (mLineTrace)
        return mLineTrace(from, to, kind, flags, ignored);
    // kind: the movement class; flags: the actor type mask
    const EActor* ignoredA = !ignored.empty() ? ignored[0] : nullptr;
    // The environment takes two ignored actors, so entries from the third on reach only an
    // installed trace, which gets the whole list.
    const EActor* ignoredB = ignored.size() > 1 ? ignored[1] : nullptr;
    return mEnvironment->TraceLine(from, to, kind, flags, nullptr, nullptr, ignoredA, ignoredB);
}

bool ERouteFinder::TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t column, int32_t typeMask,
                             EActor*& hitActor, kit::Vector& hitPoint, const EActor* ignoredA,
                             const EActor* ignoredB) const
{
    // Cleared before the trace, so that a miss cannot leave an actor from an earlier call behind.
    hitActor = nullptr;
    EActor* actor = nullptr;
    // Starts from the caller's point and is written back only on a hit, whichever source answered.
    kit::Vector point = hitPoint;
    const bool hit =
        mHitTrace ? mHitTrace(from, to, column, typeMask, ignoredA, ignoredB, actor, point)
                  : mEnvironment->TraceLine(from, to, column, typeMask, &actor, &point, ignoredA, ignoredB);
    if (!hit)
        return false;
    hitActor = actor;
    hitPoint = point;
    return true;
}

// A linear pass over the held objects, which gives the results their registration order. The
// limits are inclusive: an object whose box ends at x = 10 is found by a query that starts at x =
// 10. The flags play no part.
void ERouteFinder::QueryBox(const kit::Vector& min, const kit::Vector& max, std::vector<EActor*>& out,
                            int32_t flags) const
{
    (void)flags;
    out.clear();
    for (EActor* actor : mObjects)
    {
        // An empty box is skipped before its corners are compared.
        if (actor->IsBoxEmpty())
            continue;
        const kit::Vector& lo = actor->GetBoxMin();
        const kit::Vector& hi = actor->GetBoxMax();
        if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z &&
            hi.z >= min.z)
            out.push_back(actor);
    }
}

void ERouteFinder::QueryBox(const kit::Vector& min, const kit::Vector& max, std::set<ECollisionObject*>& out,
                            int32_t flags) const
{
    // Collected in a set of its own first, then merged, so what the caller already had in out
    // stays and no volume appears twice.
    EVolumeSet found;
    mEnvironment->QueryBox(min, max, found, static_cast<uint32_t>(flags));
    out.insert(found.begin(), found.end());
}

bool ERouteFinder::GetNearestVolumeDistance(const EActor* object, const kit::Vector& point,
                                            kit::Vector& offset, float* distance) const
{
    if (!mNearestVolumeSearch)
        return mEnvironment->GetNearestVolumeDistance(object, point, offset, distance);
    kit::Vector found = offset;
    // The installed search gets a valid pointer even when the caller passes null for the distance.
    // Offset and distance are written only on success.
    float foundDistance = 0.0f;
    if (!mNearestVolumeSearch(object, point, found, &foundDistance))
        return false;
    offset = found;
    if (distance != nullptr)
        *distance = foundDistance;
    return true;
}

ECollisionBox* ERouteFinder::GetCollisionObject(const EActor* object) const
{
    return mEnvironment->GetCollisionObject(object);
}

void ERouteFinder::RebuildObject(EActor* object)
{
    mEnvironment->RebuildObject(object);
}

bool ERouteFinder::FindFreePosition(EActor* object, kit::Vector& position, float radius, float margin,
                                    int32_t flags, const EActor* ignored) const
{
    if (!mFreePositionSearch)
    {
        // the environment's search keeps a unit in the containment box it
        // stands in by itself
        return mEnvironment->FindFreePosition(object, position, radius, margin, static_cast<uint32_t>(flags),
                                              nullptr);
    }
    kit::Vector spot = position;
    if (!mFreePositionSearch(object, spot, radius, margin, flags, ignored))
        return false;
    position = spot;
    return true;
}

// With an installed search the holder travels in the place of the ignored object. Otherwise the
// holder's containment volume limits the environment's search.
bool ERouteFinder::FindFreePositionInside(EActor* object, kit::Vector& position, float radius, float margin,
                                          int32_t flags, const EActor* holder) const
{
    if (mFreePositionSearch)
        return FindFreePosition(object, position, radius, margin, flags, holder);
    // A null holder gives a null volume, which makes the call below the same as the one in
    // FindFreePosition.
    const OrientedBox* volume = holder != nullptr ? mEnvironment->GetContainmentVolume(holder) : nullptr;
    return mEnvironment->FindFreePosition(object, position, radius, margin, static_cast<uint32_t>(flags),
                                          volume);
}

EActor* ERouteFinder::FindContainmentAt(const kit::Vector& point) const
{
    return mContainmentLookup ? mContainmentLookup(point) : mEnvironment->FindContainmentAt(point);
}

// ---- Lanes and street networks (paths and streets) ----

uint8_t ERouteFinder::GetStreetTypeFlag(int32_t streetType) const
{
    // The type indexes arrays of two entries, so it is checked before they are touched.
    if (streetType < 0 || streetType >= 2)
        return 0;
    // Whether a flag was set is kept apart from its value, so a 0 can be set on purpose: after
    // SetStreetTypeFlag(0, 0) the answer is 0 even if the car street network is connected and
    // would give 1.
    if (mStreetTypeFlagSet[streetType])
        return mStreetTypeFlags[streetType];
    return GetStreetNetworkState(streetType);
}

void ERouteFinder::SetStreetTypeFlag(int32_t streetType, uint8_t flag)
{
    // Other types are ignored without notice, matching the 0 that GetStreetTypeFlag returns for
    // them.
    if (streetType >= 0 && streetType < 2)
    {
        mStreetTypeFlags[streetType] = flag;
        mStreetTypeFlagSet[streetType] = true;
    }
}

uint8_t ERouteFinder::GetStreetNetworkState(int32_t network) const
{
    if (network != ERouterEnvironment::kCarStreets && network != ERouterEnvironment::kWaterStreets)
        return 0;
    return mEnvironment->GetStreetNetwork(network).GetConnectedState() ? 1 : 0;
}

void ERouteFinder::UpdateStreet(EActor* street, bool updateNow)
{
    if (street == nullptr)
        return;
    if (EActor::AsStreet(street) != nullptr)
        mEnvironment->UpdateStreet(street, updateNow);
    // The handler is told in addition to the environment, not in its place, and also about actors
    // that are not streets.
    if (mStreetUpdate)
        mStreetUpdate(street, updateNow);
}

// ---- end of lanes and street networks ----

bool ERouteFinder::HasCollisionForClass(EActor* object, const kit::Vector& position,
                                        const kit::Matrix3& rotation, int32_t flags, float margin,
                                        int32_t movementClass) const
{
    if (mClassCollisionTest)
        return mClassCollisionTest(object, position, rotation, flags, margin, movementClass);
    return mEnvironment->HasCollisionForClass(object, position, rotation, static_cast<uint32_t>(flags),
                                              margin, true, movementClass);
}

// ---- Crane queries (EVFCrane) ----

void ERouteFinder::GetCollisionVolumes(const EActor* object, std::vector<ECollisionObject*>& out) const
{
    // Cleared before the null check, so a null object gives an empty list and not the caller's old
    // entries.
    out.clear();
    if (object == nullptr)
        return;
    if (mVolumeQuery)
    {
        mVolumeQuery(object, out);
        return;
    }
    // An object without volumes leaves out empty. Otherwise the list is copied, so the caller can
    // change its own list without touching the environment's; the volumes pointed to are shared.
    if (const ERouterEnvironment::VolumeList* volumes = mEnvironment->GetVolumes(object))
        out = *volumes;
}

bool ERouteFinder::FindCollisions(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                                  std::vector<ECollisionObject*>& hits, int32_t flags, float radius) const
{
    hits.clear();
    if (object == nullptr)
        return false;
    if (!mCollisionCollector)
    {
        EVolumeSet found;
        if (!mEnvironment->FindCollisions(object, position, rotation, found, static_cast<uint32_t>(flags),
                                          radius))
            return false;
        // the set is ordered by address: hand the volumes out in the order
        // of their identifiers, the same in every run
        hits.assign(found.begin(), found.end());
        // Volumes with identifiers 12, 7 and 30 come out as 7, 12, 30, wherever they lie in
        // memory.
        std::sort(hits.begin(), hits.end(),
                  [](const ECollisionObject* a, const ECollisionObject* b)
                  { return a->GetId() < b->GetId(); });
        return !hits.empty();
    }
    if (!mCollisionCollector(object, position, rotation, flags, radius, hits))
    {
        // The collector may have added volumes before it answered false. Clearing them keeps the
        // rule that false comes with an empty list.
        hits.clear();
        return false;
    }
    // A collector that answers true without adding a volume still counts as no collision.
    return !hits.empty();
}

// ---- end of the crane queries ----
