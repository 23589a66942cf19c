// How a vehicle stands on the ground, where persons use it, and its
// movement orders.

#include "game/vehicles/EVehicle.h"
