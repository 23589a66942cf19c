// The crew of a squad vehicle, made from the unit catalogue.

#include "game/vehicles/EVehicle.h"

void EVehicle::CreateCrew() {}
