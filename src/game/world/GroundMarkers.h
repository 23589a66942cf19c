#pragma once
// Flat marker squares laid on the ground (the landing-stage ring of a
// waiting point, the bridge install ring), and the editor's translucent
// sphere of map elements.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit
class SceneGrid;

namespace groundmarkers
{

// The points of a circle round (x, y) at height 0, one per degree from
// angle 0 while the accumulated angle does not pass a full turn.
std::vector<kit::Vector> SampleCircle(float x, float y, float radius);

// The points to mark on a sampled ring: every marked sample whose index is
// divisible by 10, and, when the ring has both, the chord from the latest
// marked sample after an unmarked one to the latest marked sample before an
// unmarked one (at 0.01, 0.07 ... up to 1 of the way).
std::vector<kit::Vector> CollectRingPoints(const std::vector<kit::Vector>& ring,
                                           const std::vector<bool>& marked);

struct MarkerMesh
{
    std::shared_ptr<kit::MeshBuffer> mesh;
    std::shared_ptr<kit::MeshBufferObject> object;
};

// One square of 2 x halfSize per point, lift above the highest ground at
// its four corners (probed from 32000 through the grid), white, textured
// with "base:textures/bridgeinstall.tga" and drawn with
// "hardparticle_alpha" on every visibility bit. Nothing for no points.
MarkerMesh BuildSquares(const std::vector<kit::Vector>& points, float halfSize, float lift, SceneGrid* grid,
                        int32_t renderStage);

// Fills the mesh (allocated on first use: 600 vertices of position and
// colour) with a sphere of the radius about the origin: 10 bands of pi/10
// and 10 sectors of pi/5, each cell two triangles, every vertex of the
// colour (red, green, blue, alpha).
void FillEditorSphere(kit::MeshBuffer& mesh, float radius,
                      const std::array<uint8_t, 4>& colour = {200, 200, 255, 64});

// The editor sphere of a map element: makes the mesh (drawn with
// "PositionColor") and its object on first use, fills the mesh as
// FillEditorSphere does and puts the object at the position with every
// visibility bit.
void ShowEditorSphere(std::shared_ptr<kit::MeshBuffer>& mesh, std::shared_ptr<kit::MeshBufferObject>& object,
                      const kit::Vector& position, float radius,
                      const std::array<uint8_t, 4>& colour = {200, 200, 255, 64});

// The editor's direction arrow of a map element: a line of the width from
// the point along the direction (normalised) with the length, and two head
// strokes of 20 back from its tip at 45 degrees either side in the ground
// plane.
void DrawEditorArrow(const kit::Vector& from, const kit::Vector& direction, float length, uint8_t red,
                     uint8_t green, uint8_t blue, uint8_t alpha, float width);

} // namespace groundmarkers
