// The questions asked of the collision environment: collisions of an
// object's volumes at a transform, the volumes they touch, free boxes,
// segment traces, the speed factor of an object with its one-entry cache,
// distances to an object's volumes and the containment look-ups.

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"
#include "game/world/EActorTypes.h"
#include "platform/kit/KitProfiling.h"

#include <algorithm>
#include <cmath>

namespace
{

// Movement classes read here.
constexpr int32_t kClassCar = 1;
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;
constexpr int32_t kClassDiver = 7;

// A person in water that can dive moves at this factor.
constexpr float kDiverSpeedFactor = 0.8f;

// The largest float: the nearest hit starts beyond every real distance.
constexpr float kFarAway = 3.4028235e38f;

// Role type of a drowning person.
constexpr int32_t kRoleDrowning = 4;

// The volumes made for a query of an unregistered object, deleted when the
// query returns.
class BuiltVolumes
{
public:
    BuiltVolumes() = default;
    ~BuiltVolumes()
    {
        for (ECollisionObject* volume : list)
            delete volume;
    }
    BuiltVolumes(const BuiltVolumes&) = delete;
    BuiltVolumes& operator=(const BuiltVolumes&) = delete;

    ERouterEnvironment::VolumeList list;
};

// A copy of the box widened by the margin (widenZ: the height too), placed
// at the transform with its outline and bounds up to date.
void PlaceWidenedCopy(const ECollisionBox& source, float margin, bool widenZ, const kit::Vector& position,
                      const kit::Matrix3& rotation, ECollisionBox& copy)
{
    copy.AssignWithoutOutline(source);
    const kit::Vector& e = source.GetBox().GetExtents();
    copy.SetExtents(kit::Vector(e.x + margin, e.y + margin, widenZ ? e.z + margin : e.z), true);
    // the outline is made again when it is asked for (the queries read the
    // box and its bounds; a boat's scan makes the outline itself)
    copy.SetTransform(position, rotation, true);
    copy.GetBox().ComputeBounds();
}

// The copy the queries place, kept with its storage from query to query
// (main thread only; each query is done with it before the next).
ECollisionBox& ScratchBox()
{
    static ECollisionBox& scratch = *new ECollisionBox();
    return scratch;
}

// A virtual object's volume closed to cars and open to boats, ships or
// divers.
bool IsWaterAreaVolume(const ECollisionObject& volume)
{
    const EActor* owner = volume.GetOwner();
    if (owner == nullptr || owner->GetType() != kActorVirtualObject)
        return false;
    return volume.GetSpeedValueAt(kClassCar) <= 0.0f &&
           (volume.GetSpeedValueAt(kClassBoat) > 0.0f || volume.GetSpeedValueAt(kClassShip) > 0.0f ||
            volume.GetSpeedValueAt(kClassDiver) > 0.0f);
}

// A person whose role can dive, or who is drowning.
bool MovesLikeADiver(EActor* object)
{
    const EPerson* person = EActor::AsPerson(object);
    return person != nullptr && (person->CanDive() || person->GetRoleType() == kRoleDrowning);
}

} // namespace

// ---- Preparing an object's volumes ----

const ERouterEnvironment::VolumeList* ERouterEnvironment::VolumesForQuery(EActor* object,
                                                                          VolumeList& built) const
{
    if (object == nullptr)
        return nullptr;
    if (const VolumeList* registered = GetVolumes(object))
        return registered;
    if (CreateVolumes(object, built) == 0)
        return nullptr;
    return &built;
}

// ---- Collisions ----

bool ERouterEnvironment::HasCollision(EActor* object, const kit::Vector& position,
                                      const kit::Matrix3& rotation, uint32_t flags, float margin)
{
    return HasCollisionForClass(object, position, rotation, flags, margin, false, 0);
}

bool ERouterEnvironment::HasCollisionForClass(EActor* object, const kit::Vector& position,
                                              const kit::Matrix3& rotation, uint32_t flags, float margin,
                                              bool useClass, int32_t movementClass)
{
    BuiltVolumes built;
    const VolumeList* volumes = VolumesForQuery(object, built.list);
    if (volumes == nullptr)
        return false;
    EGenericObject* mover = EActor::AsGenericObject(object);
    ECollisionBox& scratch = ScratchBox();
    for (ECollisionObject* volume : *volumes)
    {
        const auto* box = ToCollisionBox(volume);
        if (box == nullptr)
            continue;
        // the margin widens horizontally only: an overhang stays clear
        PlaceWidenedCopy(*box, margin, false, position, rotation, scratch);
        if (mVolumeGrid.TestVolume(mover, scratch, flags, useClass, movementClass))
            return true;
    }
    return false;
}

bool ERouterEnvironment::FindCollisions(EActor* object, const kit::Vector& position,
                                        const kit::Matrix3& rotation, EVolumeSet& found, uint32_t flags,
                                        float margin)
{
    // a named counter for the profiler's page; nothing is timed under it
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        kit::GetProfiling().AddElement("ERouterEnvironment::FindCollisions");
    }
    BuiltVolumes built;
    const VolumeList* volumes = VolumesForQuery(object, built.list);
    if (volumes == nullptr)
        return false;
    EGenericObject* mover = EActor::AsGenericObject(object);
    ECollisionBox& scratch = ScratchBox();
    bool hit = false;
    for (ECollisionObject* volume : *volumes)
    {
        const auto* box = ToCollisionBox(volume);
        if (box == nullptr)
            continue;
        PlaceWidenedCopy(*box, margin, true, position, rotation, scratch);
        if (mVolumeGrid.CollectVolumes(mover, scratch, found, flags, false, 0))
            hit = true;
    }
    return hit;
}

bool ERouterEnvironment::FindVolumeCollisions(EActor* object, ECollisionBox& volume, EVolumeSet& found,
                                              uint32_t flags)
{
    return mVolumeGrid.CollectVolumes(EActor::AsGenericObject(object), volume, found, flags, false, 0);
}

bool ERouterEnvironment::TestVolume(EActor* object, ECollisionBox& volume, uint32_t flags, bool useClass,
                                    int32_t movementClass)
{
    return mVolumeGrid.TestVolume(EActor::AsGenericObject(object), volume, flags, useClass, movementClass);
}

bool ERouterEnvironment::TestBox(const kit::Vector& halfExtents, const kit::Vector& position,
                                 const kit::Matrix3& rotation, int32_t movementClass, uint32_t flags)
{
    // a bare box: no owner, no identifier taken from the volumes' counter
    ECollisionBox box;
    box.SetExtents(halfExtents, true);
    box.SetTransform(position, rotation, true);
    box.GetBox().ComputeBounds();
    box.RebuildFootprint();
    return mVolumeGrid.TestVolume(nullptr, box, flags, true, movementClass);
}

void ERouterEnvironment::QueryBox(const kit::Vector& minimum, const kit::Vector& maximum, EVolumeSet& found,
                                  uint32_t flags)
{
    mVolumeGrid.QueryBox(minimum, maximum, found, flags);
}

// ---- Traces ----

bool ERouterEnvironment::TraceLine(const kit::Vector& start, const kit::Vector& end, int32_t movementClass,
                                   int32_t typeMask, EActor** hitObject, kit::Vector* hitPoint,
                                   const EActor* ignoredA, const EActor* ignoredB)
{
    EVolumeSet along;
    mVolumeGrid.QuerySegment(start, end, along, 0);
    float nearest = kFarAway;
    const ECollisionObject* best = nullptr;
    kit::Vector bestPoint;
    for (ECollisionObject* volume : along)
    {
        EActor* owner = volume->GetOwner();
        if (owner == ignoredA || owner == ignoredB)
            continue;
        const int32_t type = owner != nullptr ? owner->GetType() : 0;
        if ((type & typeMask) == 0)
            continue;
        if (volume->GetSpeedValueAt(movementClass) > 0.0f)
            continue;
        kit::Vector hit;
        if (!volume->IntersectsSegment(start, end, &hit))
            continue;
        const float distance = (hit - start).Length();
        if (distance < nearest)
        {
            nearest = distance;
            best = volume;
            bestPoint = hit;
        }
    }
    if (best == nullptr)
        return false;
    if (hitObject != nullptr)
        *hitObject = best->GetOwner();
    if (hitPoint != nullptr)
        *hitPoint = bestPoint;
    return true;
}

// ---- Speed factors ----

void ERouterEnvironment::ForgetSpeedFactor()
{
    mSpeedCacheCell = -1;
    mSpeedCacheObject = nullptr;
    mSpeedCacheFactor = 1.0f;
}

void ERouterEnvironment::ForgetSpeedFactorOf(const EActor* object)
{
    if (object != nullptr && object == mSpeedCacheObject)
        ForgetSpeedFactor();
}

float ERouterEnvironment::GetSpeedFactorFor(EActor* object, const kit::Vector& position)
{
    const int32_t cellIndex = mAreaGrid.GetCellIndex(position.x, position.y);
    // one answer per object and cell: the point within the cell is not
    // looked at again
    if (cellIndex == mSpeedCacheCell && object == mSpeedCacheObject)
        return mSpeedCacheFactor;

    const bool diver = MovesLikeADiver(object);
    const EVolumeGrid::CellList& cell =
        mAreaGrid.GetCell(mAreaGrid.GetColumn(position.x), mAreaGrid.GetRow(position.y));
    float result = 1.0f;
    for (int32_t i = 0; i < cell.GetCount(); ++i)
    {
        const ECollisionObject* volume = cell[i];
        if (!volume->ContainsPoint(position))
            continue;
        const float candidate =
            diver && IsWaterAreaVolume(*volume) ? kDiverSpeedFactor : volume->GetSpeedValue(object);
        result = std::min(result, candidate);
    }
    mSpeedCacheCell = cellIndex;
    mSpeedCacheObject = object;
    mSpeedCacheFactor = result;
    return result;
}

// ---- Distances ----

bool ERouterEnvironment::GetNearestVolumeDistance(const EActor* object, const kit::Vector& point,
                                                  kit::Vector& offset, float* distance) const
{
    const VolumeList* volumes = GetVolumes(object);
    if (volumes == nullptr)
        return false;
    bool found = false;
    float nearest = 0.0f;
    kit::Vector nearestOffset;
    for (const ECollisionObject* volume : *volumes)
    {
        const auto* box = ToCollisionBox(volume);
        if (box == nullptr || volume->GetKind() == 3)
            continue;
        const kit::Vector v = box->GetBox().GetOffsetFromBox(point);
        const float length = v.Length();
        if (!found || length < nearest)
        {
            found = true;
            nearest = length;
            nearestOffset = v;
        }
    }
    if (!found)
        return false;
    offset = nearestOffset;
    if (distance != nullptr)
        *distance = nearest;
    return true;
}

bool ERouterEnvironment::GetNearestPlacedVolumeDistance(const EActor* object, const kit::Vector& position,
                                                        const kit::Matrix3& rotation,
                                                        const kit::Vector& point, kit::Vector& offset,
                                                        float* distance) const
{
    const VolumeList* volumes = GetVolumes(object);
    if (volumes == nullptr)
        return false;
    bool found = false;
    float nearest = 0.0f;
    kit::Vector nearestOffset;
    ECollisionBox& scratch = ScratchBox();
    for (const ECollisionObject* volume : *volumes)
    {
        const auto* box = ToCollisionBox(volume);
        if (box == nullptr || volume->GetKind() == 3)
            continue;
        PlaceWidenedCopy(*box, 0.0f, false, position, rotation, scratch);
        const kit::Vector v = scratch.GetBox().GetOffsetFromBox(point);
        const float length = v.Length();
        if (!found || length < nearest)
        {
            found = true;
            nearest = length;
            nearestOffset = v;
        }
    }
    if (!found)
        return false;
    offset = nearestOffset;
    if (distance != nullptr)
        *distance = nearest;
    return true;
}

// ---- Containment boxes and volumes by object ----

EActor* ERouterEnvironment::FindContainmentAt(const kit::Vector& point) const
{
    const ContainmentEntry* entry = FindContainmentEntry(point, false);
    return entry != nullptr ? entry->object : nullptr;
}

EActor* ERouterEnvironment::FindContainmentAt3D(const kit::Vector& point) const
{
    const ContainmentEntry* entry = FindContainmentEntry(point, true);
    return entry != nullptr ? entry->object : nullptr;
}

ECollisionBox* ERouterEnvironment::GetCollisionObject(const EActor* object) const
{
    return GetVolume(object, 0);
}

int32_t ERouterEnvironment::GetVolumeCount(const EActor* object) const
{
    const VolumeList* volumes = GetVolumes(object);
    return volumes != nullptr ? static_cast<int32_t>(volumes->size()) : 0;
}

ECollisionBox* ERouterEnvironment::GetVolume(const EActor* object, int32_t index) const
{
    const VolumeList* volumes = GetVolumes(object);
    if (volumes == nullptr || index < 0 || index >= static_cast<int32_t>(volumes->size()))
        return nullptr;
    ECollisionObject* volume = (*volumes)[static_cast<size_t>(index)];
    if (volume->GetKind() == 3)
        return nullptr;
    return ToCollisionBox(volume);
}
