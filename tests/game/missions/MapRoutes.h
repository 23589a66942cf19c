#pragma once
// What the sample maps' generators give the route finder: car streets with
// their lane widths, the start entry point the squad's vehicles drive in
// from, and the land exit they leave by. Each is made through the scene as
// the map editor makes it, so that the scene's map writer stores it.

#include "game/map/EStartEntryPoint.h"
#include "game/map/EStreet.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"
#include "platform/kit/KitMath.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace maproutes
{

// The lanes' width of the sample roads: two cars side by side.
inline constexpr float kRoadWidth = 300.0f;

// A car street along the points, every segment as wide as the road.
inline EStreet* AddRoad(EScene& scene, std::initializer_list<kit::Vector> points, float width = kRoadWidth)
{
    auto* road = static_cast<EStreet*>(scene.CreateStreet());
    if (road == nullptr)
        return nullptr;
    road->SetStreetType(EStreet::kCarStreet);
    road->SetTerrainType(BLString(EStreet::kDefaultTerrain));
    for (const kit::Vector& point : points)
        road->GetCentreLine().AddPoint(point, false);
    // a width for each segment, from its first point
    size_t index = 0;
    for (const EPolygonPoint* point : road->GetCentreLine().GetPoints())
    {
        if (++index < points.size())
            road->SetWidth(point, width, false);
    }
    road->RebuildSides();
    return road;
}

// A named start entry point facing along the direction.
inline EStartEntryPoint* AddStartEntry(EScene& scene, const char16_t* name, const kit::Vector& at,
                                       const kit::Vector& direction)
{
    auto* point = static_cast<EStartEntryPoint*>(scene.CreateStartEntryPoint());
    if (point == nullptr)
        return nullptr;
    point->SetName(BLWString(name));
    point->SetPosition(at);
    point->SetDirection(direction);
    return point;
}

// The vehicles wait at the entry point, hidden, one after the other by the
// seconds apart, and drive in to where the map placed them.
inline void DriveInFrom(const EStartEntryPoint& entry, std::initializer_list<EVehicle*> vehicles,
                        float secondsApart)
{
    float delay = 0.0f;
    for (EVehicle* vehicle : vehicles)
    {
        if (vehicle == nullptr)
            continue;
        vehicle->mStartObjectId = entry.GetId();
        vehicle->mStartDelay = delay;
        delay += secondsApart;
    }
}

// A land exit every squad vehicle may leave by.
inline void AddLandExit(EScene& scene, const kit::Vector& at, const kit::Vector& direction)
{
    auto* exit = new EntryExitPoint();
    exit->mKind = EntryExitPoint::kExit;
    exit->mMode = EntryExitPoint::kLand;
    exit->mPosition = at;
    exit->mDirection = direction;
    exit->mLength = 200.0f;
    exit->mVehicleType = 500;
    scene.AddEntryExitPoint(exit); // the scene owns it
}

// The nearest distance in x-y of the point to the street's centre line.
inline float DistanceToRoad(const EStreet& road, const kit::Vector& at)
{
    float best = 1.0e9f;
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : road.GetCentreLine().GetPoints())
        points.push_back(point->GetPosition());
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const kit::Vector& a = points[i];
        const kit::Vector& b = points[i + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        float t = length2 > 0.0f ? ((at.x - a.x) * dx + (at.y - a.y) * dy) / length2 : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const float ex = a.x + t * dx - at.x;
        const float ey = a.y + t * dy - at.y;
        const float d = std::sqrt(ex * ex + ey * ey);
        best = d < best ? d : best;
    }
    return best;
}

} // namespace maproutes
