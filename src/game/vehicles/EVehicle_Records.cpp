// A vehicle's map record, save record and network delta.

#include "game/vehicles/EVehicle.h"
