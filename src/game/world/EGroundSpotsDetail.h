#pragma once
// What the ground spot classes share (EGroundSpots*.cpp only).

#include "game/world/EGroundSpots.h"

#include <cstdint>

class EArchive;
class SceneGrid;

namespace groundspot
{

// Byte offsets of one vertex's parts.
struct VertexOffsets
{
    int32_t position;
    int32_t colour;
    int32_t texCoord;
    int32_t normal;
    int32_t tangent;
};

// 1 / k7_tickspersecond: a spot's step when no game runs.
float TickLength();
// The game's running time; false (now untouched) without a game.
bool GameTime(float& now);
// The scene's grid; null without a scene.
SceneGrid* Grid();
// The sphere lies in the main view.
bool IsSphereInView(const kit::Vector& centre, float radius);

kit::VertexLayout Layout(const VertexOffsets& at);
void WriteVertex(uint8_t* out, const VertexOffsets& at, const kit::Vector& position, const uint8_t colour[4],
                 float u, float v, const kit::Vector& normal, const kit::Vector& tangent);
// The grid corner's normal at x, y and its tangent.
void SurfaceAt(SceneGrid& grid, float x, float y, kit::Vector& normal, kit::Vector& tangent);
// The square centre -+ u -+ v as two triangles, `lift` above the ground
// (see EBloodSpot); 6 vertices and 2 triangles, or 0 without a scene.
int32_t FillSquare(EIconVertexWriter& out, const VertexOffsets& at, const kit::Vector& centre,
                   const kit::Vector& u, const kit::Vector& v, float lift, const uint8_t colour[4],
                   int32_t* primitiveCount);
// alpha 0 ... 1 as a byte, truncated.
uint8_t AlphaByte(float alpha);

// Save-record reads that answer whether the value arrived whole.
bool ReadFloat(EArchive* archive, float& value);
bool ReadInt(EArchive* archive, int32_t& value);
bool ReadXyz(EArchive* archive, kit::Vector& value);
bool ReadText(EArchive* archive, BLString& value);
void WriteXyz(EArchive* archive, const kit::Vector& value);

} // namespace groundspot
