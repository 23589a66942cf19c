// A vehicle's coupled wagons.

#include "game/vehicles/EVehicle.h"

void EVehicle::UpdateTrain() {}
