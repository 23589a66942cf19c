// Least bodies of the vehicle operations that the parts and body motion
// code owns, so that the damage code links on its own.

#include "game/vehicles/EVehicle.h"

// [7c-parts]
void EVehicle::StartHop()
{
    mHopBaseZ = mPosition.z;
    mHopTime = 0.0f;
    mHopping = 1;
}

// [7c-parts]
void EVehicle::ReleaseParts() {}

// [7c-parts]
void EVehicle::ReleaseDoorMovers()
{
    mDoorMovers.clear();
}
