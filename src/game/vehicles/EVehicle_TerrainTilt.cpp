// The vehicle's terrain tilt, suspended while it turns on the spot.

#include "game/vehicles/EVehicle.h"

#include "platform/kit/KitEntity.h"

namespace
{

// The kinds that never take the tilt back: aircraft, boats and drones.
bool KeepsOwnAttitude(int32_t functionType)
{
    switch (functionType)
    {
    case 10:
    case 12:
    case 16:
    case 22:
    case 29:
    case 102:
    case 301:
    case 303:
    case 411:
        return true;
    default:
        return false;
    }
}

// The terrain classes of boats and ships.
bool FloatsOnWater(int32_t terrainClass)
{
    return terrainClass == 5 || terrainClass == 6;
}

} // namespace

void EVehicle::SuspendTerrainTilt()
{
    if (mTerrainTilt == 0)
        return;
    if (kit::Entity* entity = GetEntity())
        entity->SetRotationMatrix(GetRotation());
    mTerrainTilt = 0;
}

void EVehicle::ResumeTerrainTilt()
{
    UpdatePlacement();
    if (KeepsOwnAttitude(GetFunctionType()))
        return;
    mTiltValue = 0.0f;
    if (!FloatsOnWater(GetTerrainClass()))
        mTerrainTilt = 1;
}
