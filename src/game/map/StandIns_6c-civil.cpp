// Least bodies of path services that the civilian behaviours call.

#include "game/map/EPath.h"

// [8a-lines]
float EPath::GetDistanceToLane(const kit::Vector& position, int32_t selector, kit::Vector* directionOut,
                               EPolygon::PointNode** nextNodeOut) const
{
    (void)position;
    (void)selector;
    (void)directionOut;
    (void)nextNodeOut;
    return 1e30f;
}

// [8a-lines]
EPath* EPath::FindNearestPath(const char* text, const kit::Vector& position, bool prefix)
{
    (void)text;
    (void)position;
    (void)prefix;
    return nullptr;
}
