// The vehicle's lights.

#include "game/vehicles/EVehicle.h"

void EVehicle::SetLightsOff(bool off)
{
    mLightsOff = off ? 1 : 0;
}

void EVehicle::UpdateHazardLights() {}

void EVehicle::UpdateSiren() {}
