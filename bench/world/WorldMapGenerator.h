#pragma once
// The generator of the benchmark maps: a scene laid out from a fixed seed
// (BLSRand) on the 513 x 513 ground, written as a map file by the program's
// own writers (the scene's map chunk, the conditions chunk, the map
// container's tag, version and shadow values), then emptied again.
//
// The layout: a grid of car streets every 3,072 units, houses and crates in
// the blocks between them, persons and squad cars off the streets. Every
// unit gets a far goal (at least 5,000 units away, off the streets); the
// orders are given after the map is loaded (OrderUnits).

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace worldbench
{

class BenchWorld;

struct MapPlan
{
    uint32_t seed = 1;
    int32_t houses = 0;
    int32_t crates = 0;
    int32_t persons = 0;
    int32_t vehicles = 0;
    // how many of the persons and vehicles get an order (the first ones)
    int32_t movingUnits = 0;
    // how many houses and crates burn from the start
    int32_t burning = 0;
    bool streets = true;
};

struct UnitOrder
{
    int32_t id = 0;
    kit::Vector goal;
};

struct GeneratedMap
{
    // every person and vehicle, by identifier
    std::vector<int32_t> units;
    std::vector<UnitOrder> orders;
    // the houses and crates to set on fire
    std::vector<int32_t> burning;
    int32_t streets = 0;
    int32_t actors = 0;
};

// Lays the plan out in the (empty) scene and writes it to the data folder's
// relative file; false when a prototype or a writer failed.
bool GenerateMap(BenchWorld& world, const MapPlan& plan, const std::string& relativeFile, GeneratedMap& out);

// Gives each order of the map to its unit in the loaded scene (the movement
// order that aborts everything); answers how many were given.
int32_t OrderUnits(const GeneratedMap& map);

// Ignites the first fire object of each house and crate of the list;
// answers how many burn afterwards.
int32_t IgniteFires(const GeneratedMap& map);

// The positions of the units, hashed (FNV-1a over identifier and the bits
// of x, y, z, in identifier order).
uint64_t HashPositions(const std::vector<int32_t>& units);

} // namespace worldbench
