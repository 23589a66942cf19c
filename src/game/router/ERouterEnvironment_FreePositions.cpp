// The free-position searches: 25 candidates on a 5 x 5 grid around a wanted
// position, the first free one taken. FindFreePosition places the object's
// volumes at each candidate on the world axes and tests true overlap;
// FindFreeSpot turns the grid towards the position and tests outline
// distances and height gaps only. IsOnWater is the boats' test of a place.

#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace
{

// The candidates' offsets in halves of the search radius, nearest first.
struct CandidateOffset
{
    float t0;
    float t1;
};
constexpr std::array<CandidateOffset, 25> kCandidates = {{
    {0, 0},  {0, -1}, {0, 1},  {-1, 0},  {1, 0},   {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
    {0, -2}, {0, 2},  {-2, 0}, {2, 0},   {-1, -2}, {1, -2},  {-1, 2}, {1, 2},  {-2, -1},
    {-2, 1}, {2, -1}, {2, 1},  {-2, -2}, {2, -2},  {-2, 2},  {2, 2},
}};

// Movement classes read here.
constexpr int32_t kClassCar = 1;
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;
constexpr int32_t kClassDiver = 7;
constexpr int32_t kClassHeliLanding = 12;

// Role type of a drowning person.
constexpr int32_t kRoleDrowning = 4;

// The free-spot search's fixed margins.
constexpr float kSpotMarginPerson = 3.0f;
constexpr float kSpotMarginOther = 8.0f;
// How far a spot may lie above an obstacle's top, or its top above the
// spot beyond the object's height.
constexpr float kSpotHeightSlack = 5.0f;

bool IsWaterArea(const ECollisionObject& volume)
{
    const EActor* owner = volume.GetOwner();
    if (owner == nullptr || owner->GetType() != kActorVirtualObject)
        return false;
    return volume.GetSpeedValueAt(kClassCar) <= 0.0f &&
           (volume.GetSpeedValueAt(kClassBoat) > 0.0f || volume.GetSpeedValueAt(kClassShip) > 0.0f ||
            volume.GetSpeedValueAt(kClassDiver) > 0.0f);
}

bool IsDiverOrDrowning(EActor* object)
{
    const EPerson* person = EActor::AsPerson(object);
    return person != nullptr && (person->CanDive() || person->GetRoleType() == kRoleDrowning);
}

bool IsHelicopter(EActor* object)
{
    const EVehicle* vehicle = EActor::AsVehicle(object);
    return vehicle != nullptr && vehicle->IsHelicopter();
}

// The obstacles that never block the object: its own volumes (unless asked
// for), what it may move through, kind-2 volumes for the spot search with
// 0x2, and water for divers, drowning persons and (0x8) the position search.
bool IsSkippedObstacle(const ECollisionObject& volume, EActor* object, uint32_t flags, bool spotSearch)
{
    if (volume.GetOwner() == object && (flags & ERouterEnvironment::kFreeOwnVolumes) == 0)
        return true;
    const bool passable = (flags & ERouterEnvironment::kFreeHeliLanding) != 0 && IsHelicopter(object)
                              ? volume.GetSpeedValueAt(kClassHeliLanding) > 0.0f
                              : volume.GetSpeedValue(object) > 0.0f;
    if (passable)
        return true;
    if (spotSearch && (flags & ERouterEnvironment::kFreeSkipKinematic) != 0 && volume.GetKind() == 2)
        return true;
    if (IsWaterArea(volume))
    {
        if (!spotSearch && (flags & ERouterEnvironment::kFreeSkipWater) != 0)
            return true;
        if (IsDiverOrDrowning(object))
            return true;
    }
    return false;
}

// A candidate outside the containment box survives only in the strip that
// continues the box along its local x axis.
bool PassesContainment(const OrientedBox* box, const kit::Vector& candidate)
{
    if (box == nullptr || box->ContainsPointXY(candidate))
        return true;
    const kit::Vector d = candidate - box->GetCenter();
    const kit::Vector a = box->GetRotation() * kit::Vector(0.0f, box->GetExtents().y, 0.0f);
    const float share = d.Dot(a) / a.Dot(a);
    return !(share > 1.0f || share < -1.0f);
}

void PlaceCopy(ECollisionBox& copy, const kit::Vector& position, const kit::Matrix3& rotation)
{
    copy.SetTransform(position, rotation, true);
    copy.GetBox().ComputeBounds();
    copy.RebuildFootprint();
}

// The box's corner k: the signs of x, y, z from bits 4, 2 and 1.
kit::Vector BoxCorner(const OrientedBox& box, int32_t k)
{
    const kit::Vector& e = box.GetExtents();
    const kit::Vector local((k & 4) != 0 ? e.x : -e.x, (k & 2) != 0 ? e.y : -e.y, (k & 1) != 0 ? e.z : -e.z);
    return box.GetCenter() + box.GetRotation() * local;
}

} // namespace

struct ERouterEnvironment::FreeSearch
{
    // Takes the copies' room of the searches before: a search copies its
    // object's volumes into boxes that keep their outlines' storage, so that
    // the searches a tick makes grow nothing once the first ones ran.
    FreeSearch() { held.swap(Spare()); }
    ~FreeSearch()
    {
        std::vector<ECollisionBox>& spare = Spare();
        if (held.capacity() > spare.capacity())
            held.swap(spare);
    }
    FreeSearch(const FreeSearch&) = delete;
    FreeSearch& operator=(const FreeSearch&) = delete;

    // the object's volumes widened by the margin
    std::span<ECollisionBox> Copies() { return {held.data(), count}; }
    std::span<const ECollisionBox> Copies() const { return {held.data(), count}; }
    ECollisionBox& AddCopy(const ECollisionBox& box)
    {
        if (count < held.size())
            held[count] = box;
        else
            held.push_back(box);
        return held[count++];
    }

    // the first count are this search's copies, the rest room for the next
    std::vector<ECollisionBox> held;
    size_t count = 0;
    // the volumes near enough to matter
    EVolumeSet nearby;
    const OrientedBox* containment = nullptr;

private:
    // never destroyed, like the route searches' spare storage
    static std::vector<ECollisionBox>& Spare()
    {
        static auto* spare = new std::vector<ECollisionBox>();
        return *spare;
    }
};

bool ERouterEnvironment::PrepareFreeSearch(EActor* object, const kit::Vector& position, float radius,
                                           float margin, const OrientedBox* containment,
                                           const kit::Vector& containmentAt, FreeSearch& search)
{
    VolumeList built;
    const VolumeList* volumes = VolumesForQuery(object, built);
    if (volumes != nullptr)
    {
        // persons and vehicles keep their height; other objects grow upwards too
        const int32_t type = object->GetType();
        const bool widenZ = type != kActorPerson && type != kActorVehicle;
        for (const ECollisionObject* volume : *volumes)
        {
            const auto* box = ToCollisionBox(volume);
            if (box == nullptr)
                continue;
            ECollisionBox& copy = search.AddCopy(*box);
            const kit::Vector& e = box->GetBox().GetExtents();
            copy.SetExtents(kit::Vector(e.x + margin, e.y + margin, widenZ ? e.z + margin : e.z), true);
        }
    }
    for (ECollisionObject* volume : built)
        delete volume;
    if (search.count == 0)
        return false;

    const float reach = object->GetRadius2D() + radius;
    const kit::Vector span(reach, reach, reach);
    mVolumeGrid.QueryBox(position - span, position + span, search.nearby, 0);

    search.containment = containment;
    if (search.containment == nullptr)
    {
        if (const EActor* holder = FindContainmentAt(containmentAt))
            search.containment = GetContainmentVolume(holder);
    }
    return true;
}

// ---- On the world axes ----

bool ERouterEnvironment::FindFreePosition(EActor* object, kit::Vector& position, float radius, float margin,
                                          uint32_t flags, const OrientedBox* containment)
{
    if (object == nullptr)
        return true;
    FreeSearch search;
    if (!PrepareFreeSearch(object, position, radius, margin, containment, position, search))
        return true;

    const int32_t type = object->GetType();
    if (type != kActorPerson)
        flags |= kFreeAnyHouse;
    if (type == kActorVehicle)
        flags |= kFreeAnyHouse | kFreeNoHouse;

    // the map boundary binds only a position that lies inside it
    const EPolygon* boundary = nullptr;
    if (EScene* scene = EScene::GetInstance())
    {
        boundary = scene->GetMapBoundary().GetPointCount() >= 3 ? &scene->GetMapBoundary()
                                                                : &scene->GetMapInnerBoundary();
        if (boundary->GetPointCount() == 0 || !boundary->IsPointInside(position.x, position.y))
            boundary = nullptr;
    }

    // a person stays in its house, or outdoors
    const bool houseRule = (flags & (kFreeAnyHouse | kFreeNoHouse)) == 0;
    const EPerson* person = EActor::AsPerson(object);
    const EOpenHouse* ownHouse = person != nullptr ? person->GetHouse() : nullptr;

    EGenericObject* generic = EActor::AsGenericObject(object);
    const kit::Matrix3 ownRotation = generic != nullptr ? generic->GetRotation() : kit::Matrix3();

    for (const CandidateOffset& offset : kCandidates)
    {
        kit::Vector candidate(position.x + radius * offset.t0 / 2.0f, position.y - radius * offset.t1 / 2.0f,
                              position.z, position.w);
        kit::Matrix3 rotation = ownRotation;
        if (generic != nullptr)
            generic->ComputePlacementAt(candidate, rotation);

        if (boundary != nullptr && !boundary->IsPointInside(candidate.x, candidate.y))
            continue;
        const bool askHouse = houseRule || (flags & kFreeNoHouse) != 0;
        const EOpenHouse* house = askHouse ? EGenericObject::FindOpenHouseAt(candidate, false) : nullptr;
        if (houseRule && house != ownHouse)
            continue;
        if (!PassesContainment(search.containment, candidate))
            continue;
        if ((flags & kFreeNoHouse) != 0 && house != nullptr)
            continue;

        for (ECollisionBox& copy : search.Copies())
            PlaceCopy(copy, candidate, rotation);
        bool blocked = false;
        for (const ECollisionObject* volume : search.nearby)
        {
            if (IsSkippedObstacle(*volume, object, flags, false))
                continue;
            for (const ECollisionBox& copy : search.Copies())
            {
                if (copy.Intersects(*volume))
                {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                break;
        }
        if (blocked)
            continue;
        position = candidate;
        return true;
    }
    return false;
}

// ---- Turned towards the position ----

bool ERouterEnvironment::FindFreeSpot(EActor* object, kit::Vector& position, float radius, uint32_t flags)
{
    return FindFreeSpotInAreaOf(object, position, position, radius, flags);
}

bool ERouterEnvironment::FindFreeSpotInAreaOf(EActor* object, kit::Vector& position,
                                              const kit::Vector& reference, float radius, uint32_t flags)
{
    if (object == nullptr)
        return true;
    const float margin = object->GetType() == kActorPerson ? kSpotMarginPerson : kSpotMarginOther;
    FreeSearch search;
    const kit::Vector at = reference;
    if (!PrepareFreeSearch(object, position, radius, margin, nullptr, at, search))
        return true;

    EGenericObject* generic = EActor::AsGenericObject(object);
    const kit::Vector origin = generic != nullptr ? generic->GetPosition() : position;
    const kit::Matrix3 ownRotation = generic != nullptr ? generic->GetRotation() : kit::Matrix3();

    // forward from the object to the position; an object standing on the
    // position looks along its own heading
    kit::Vector forward(position.x - origin.x, position.y - origin.y, 0.0f);
    float length = std::hypot(forward.x, forward.y);
    if (!(length > 0.0f))
    {
        forward = ownRotation.Column(0);
        forward.z = 0.0f;
        length = std::hypot(forward.x, forward.y);
        if (!(length > 0.0f))
        {
            forward = kit::Vector(1.0f, 0.0f, 0.0f);
            length = 1.0f;
        }
    }
    forward = kit::Vector(forward.x / length, forward.y / length, 0.0f);
    const kit::Vector side(forward.y, -forward.x, 0.0f);

    const EPerson* person = EActor::AsPerson(object);
    const EOpenHouse* ownHouse = person != nullptr ? person->GetHouse() : nullptr;
    const int32_t moverClass = generic != nullptr ? generic->GetTerrainClass() : 0;
    const bool needsWater =
        object->GetType() == kActorVehicle && (moverClass == kClassBoat || moverClass == kClassShip);
    const float height = object->GetBoxMax().z - object->GetBoxMin().z;

    // a radius of exactly 0 tests the position once (the last pair)
    const size_t first = radius == 0.0f ? kCandidates.size() - 1 : 0;
    for (size_t i = first; i < kCandidates.size(); ++i)
    {
        const CandidateOffset& offset = kCandidates[i];
        kit::Vector candidate =
            position + forward * (radius * offset.t0 / 2.0f) + side * (radius * offset.t1 / 2.0f);
        candidate.z = position.z;
        candidate.w = position.w;

        // a person inside a house stays in it; one outdoors may go in
        if (ownHouse != nullptr && EGenericObject::FindOpenHouseAt(candidate, false) != ownHouse)
            continue;
        if (!PassesContainment(search.containment, candidate))
            continue;
        if (needsWater && !IsOnWater(object, candidate, ownRotation, 0.0f, true))
            continue;
        if ((flags & kFreeNoHouse) != 0 && EGenericObject::FindOpenHouseAt(candidate, false) != nullptr)
            continue;

        bool blocked = false;
        for (ECollisionObject* volume : search.nearby)
        {
            if (IsSkippedObstacle(*volume, object, flags, true))
                continue;
            const EVirtualObject* area =
                volume->GetKind() == 3 ? EActor::AsVirtualObject(volume->GetOwner()) : nullptr;
            if (area != nullptr && area->GetOutline().GetPointCount() > 0)
            {
                const float gap = area->GetOutline().GetDistance(candidate, false, nullptr);
                for (const ECollisionBox& copy : search.Copies())
                {
                    const OrientedBox& box = copy.GetBox();
                    if (box.GetGroundRadius() >= gap &&
                        area->GetBoxMin().z - box.GetRadius() <= candidate.z &&
                        candidate.z <= area->GetBoxMax().z + kSpotHeightSlack)
                    {
                        blocked = true;
                        break;
                    }
                }
            }
            else
            {
                // the height gap: negative below the obstacle, positive above it
                float gap = 0.0f;
                const float low = volume->GetBoundsMin().z;
                const float high = volume->GetBoundsMax().z;
                if (low > candidate.z)
                    gap = -(low - candidate.z);
                else if (candidate.z > high)
                    gap = candidate.z - high;
                const float distance = volume->GetFootprintDistance(candidate, nullptr);
                for (const ECollisionBox& copy : search.Copies())
                {
                    if (copy.GetBox().GetGroundRadius() >= distance && gap <= kSpotHeightSlack &&
                        gap >= -height - kSpotHeightSlack)
                    {
                        blocked = true;
                        break;
                    }
                }
            }
            if (blocked)
                break;
        }
        if (blocked)
            continue;
        position = candidate;
        return true;
    }
    return false;
}

// ---- Water under a place ----

bool ERouterEnvironment::IsOnWater(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                                   float margin, bool cube)
{
    EScene* scene = EScene::GetInstance();
    if (object == nullptr || scene == nullptr)
        return false;
    VolumeList built;
    const VolumeList* volumes = VolumesForQuery(object, built);
    bool onWater = false;
    if (volumes != nullptr)
    {
        SceneGrid& grid = scene->GetGrid();
        for (const ECollisionObject* volume : *volumes)
        {
            const auto* box = ToCollisionBox(volume);
            if (box == nullptr)
                continue;
            ECollisionBox copy = *box;
            const kit::Vector& e = box->GetBox().GetExtents();
            copy.SetExtents(cube ? kit::Vector(e.x + margin, e.x + margin, e.x + margin)
                                 : kit::Vector(e.x + margin, e.y + margin, e.z + margin),
                            true);
            copy.SetTransform(position, rotation, true);
            int32_t wet = 0;
            for (int32_t k = 0; k < 8; ++k)
            {
                const kit::Vector corner = BoxCorner(copy.GetBox(), k);
                if (grid.IsInWater(corner.x, corner.y, corner.z, true))
                    ++wet;
            }
            // strictly more corners over water than not
            if (wet > 8 - wet)
            {
                onWater = true;
                break;
            }
        }
    }
    for (ECollisionObject* volume : built)
        delete volume;
    return onWater;
}
