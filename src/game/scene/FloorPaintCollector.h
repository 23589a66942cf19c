#pragma once
// The scene's side of the floor's painting: the decals and detail polygons
// on a floor tile, copied for the painter, which bakes them on its own
// thread. Installed into the floor's hooks at start-up.

#include "render/TerrainFloor.h"

#include <vector>

class EActor;

// Appends the decals and detail polygons the scene grid finds in the square
// x0 ... x0 + size, y0 ... y0 + size, in the grid's order: their painting
// fields, a copy of each outline (closed areas with a border grown by it)
// and the images they hold from the image cache.
void CollectFloorPaintObjects(float x0, float y0, float size, std::vector<FloorPaintObject>& out);
// One actor's record; false for an actor that is neither.
bool MakeFloorPaintObject(const EActor& actor, FloorPaintObject& out);

void InstallFloorPaintCollector();
void RemoveFloorPaintCollector();
bool IsFloorPaintCollectorInstalled();
