#include "game/router/ERouteFinder.h"

#include "game/world/EActor.h"

#include <algorithm>

void ERouteFinder::Update()
{
    ++mUpdates;
}

namespace
{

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
    ++mObjectAdds;
    AddOnce(mObjects, object);
}

void ERouteFinder::RemoveObject(EActor* object)
{
    RemoveFrom(mObjects, object);
}

void ERouteFinder::AddVirtualObject(EActor* area)
{
    AddOnce(mVirtualObjects, area);
}

void ERouteFinder::RemoveVirtualObject(EActor* area)
{
    RemoveFrom(mVirtualObjects, area);
}

void ERouteFinder::AddStreet(EActor* street, bool rebuild)
{
    (void)rebuild;
    AddOnce(mStreets, street);
}

void ERouteFinder::RemoveStreet(EActor* street, bool rebuild)
{
    (void)rebuild;
    RemoveFrom(mStreets, street);
}

bool ERouteFinder::UpdateObject(EActor* object)
{
    if (object == nullptr || std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end())
        return false;
    ++mObjectUpdates;
    return true;
}

// ---- Virtual objects' hand-over
void ERouteFinder::UpdateVirtualObject(EActor* area)
{
    if (area == nullptr)
        return;
    AddOnce(mVirtualObjects, area);
    ++mVirtualObjectUpdates;
}
// ---- end of the virtual objects' hand-over

bool ERouteFinder::UpdateObjectTerrain(EActor* object)
{
    if (object == nullptr || !Contains(object))
        return false;
    ++mTerrainUpdates;
    return true;
}

bool ERouteFinder::Contains(const EActor* actor) const
{
    for (const std::vector<EActor*>* list : {&mObjects, &mVirtualObjects, &mStreets})
        if (std::find(list->begin(), list->end(), actor) != list->end())
            return true;
    return false;
}

bool ERouteFinder::TestBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                           const kit::Matrix3& rotation, int32_t movementClass, int32_t flags) const
{
    return mBoxTest && mBoxTest(halfExtents, centre, rotation, movementClass, flags);
}

float ERouteFinder::GetSpeedFactor(int32_t movementClass, const kit::Vector& position) const
{
    if (!mSpeedFactorQuery)
        return 1.0f;
    return std::min(mSpeedFactorQuery(movementClass, position), 1.0f);
}

bool ERouteFinder::FindFreeSpot(EActor* object, kit::Vector& position, float radius, int32_t flags) const
{
    if (!mFreeSpotSearch)
        return false;
    kit::Vector spot = position;
    if (!mFreeSpotSearch(object, spot, radius, flags))
        return false;
    position = spot;
    return true;
}

bool ERouteFinder::HasCollision(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                                int32_t mode, int32_t flags) const
{
    return mCollisionTest && mCollisionTest(object, position, rotation, mode, flags);
}

bool ERouteFinder::TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t kind, int32_t flags,
                             const std::vector<const EActor*>& ignored) const
{
    return mLineTrace && mLineTrace(from, to, kind, flags, ignored);
}

bool ERouteFinder::TraceLine(const kit::Vector& from, const kit::Vector& to, int32_t column, int32_t typeMask,
                             EActor*& hitActor, kit::Vector& hitPoint, const EActor* ignoredA,
                             const EActor* ignoredB) const
{
    hitActor = nullptr;
    if (!mHitTrace)
        return false;
    EActor* actor = nullptr;
    kit::Vector point = hitPoint;
    if (!mHitTrace(from, to, column, typeMask, ignoredA, ignoredB, actor, point))
        return false;
    hitActor = actor;
    hitPoint = point;
    return true;
}

void ERouteFinder::QueryBox(const kit::Vector& min, const kit::Vector& max, std::vector<EActor*>& out,
                            int32_t flags) const
{
    (void)flags;
    out.clear();
    for (EActor* actor : mObjects)
    {
        if (actor->IsBoxEmpty())
            continue;
        const kit::Vector& lo = actor->GetBoxMin();
        const kit::Vector& hi = actor->GetBoxMax();
        if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z &&
            hi.z >= min.z)
            out.push_back(actor);
    }
}

bool ERouteFinder::GetNearestVolumeDistance(const EActor* object, const kit::Vector& point,
                                            kit::Vector& offset, float* distance) const
{
    if (!mNearestVolumeSearch)
        return false;
    kit::Vector found = offset;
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
    (void)object;
    return nullptr;
}

void ERouteFinder::RebuildObject(EActor* object)
{
    (void)object;
}

bool ERouteFinder::FindFreePosition(EActor* object, kit::Vector& position, float radius, float margin,
                                    int32_t flags, const EActor* ignored) const
{
    if (!mFreePositionSearch)
        return false;
    kit::Vector spot = position;
    if (!mFreePositionSearch(object, spot, radius, margin, flags, ignored))
        return false;
    position = spot;
    return true;
}

EActor* ERouteFinder::FindContainmentAt(const kit::Vector& point) const
{
    return mContainmentLookup ? mContainmentLookup(point) : nullptr;
}

// ---- Lanes and street networks (paths and streets) ----

uint8_t ERouteFinder::GetStreetTypeFlag(int32_t streetType) const
{
    return streetType >= 0 && streetType < 2 ? mStreetTypeFlags[streetType] : 0;
}

void ERouteFinder::SetStreetTypeFlag(int32_t streetType, uint8_t flag)
{
    if (streetType >= 0 && streetType < 2)
        mStreetTypeFlags[streetType] = flag;
}

void ERouteFinder::UpdateStreet(EActor* street, bool updateNow)
{
    if (street != nullptr && mStreetUpdate)
        mStreetUpdate(street, updateNow);
}

// ---- end of lanes and street networks ----

// ---- Crane queries (EVFCrane) ----

void ERouteFinder::GetCollisionVolumes(const EActor* object, std::vector<ECollisionObject*>& out) const
{
    out.clear();
    if (object != nullptr && mVolumeQuery)
        mVolumeQuery(object, out);
}

bool ERouteFinder::FindCollisions(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                                  std::vector<ECollisionObject*>& hits, int32_t flags, float radius) const
{
    hits.clear();
    if (object == nullptr || !mCollisionCollector)
        return false;
    if (!mCollisionCollector(object, position, rotation, flags, radius, hits))
    {
        hits.clear();
        return false;
    }
    return !hits.empty();
}

// ---- end of the crane queries ----
