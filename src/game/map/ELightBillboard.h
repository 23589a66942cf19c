#pragma once
// The drawing side of a light source (ELightSource implements the icon
// renderer's items in ELightBillboard.cpp): the vertex a billboard writes and
// the cutting of a lit polygon's outline into triangles.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

namespace lightbillboard
{

// 24 bytes: position (3 floats), texture coordinates (2 floats), colour
// (red, green, blue, alpha bytes).
struct Vertex
{
    kit::Vector position;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t colour[4] = {255, 255, 255, 255};
};

// The outline's normal: the cross product of (first - last) and
// (second - last), normalised, reversed when most corners of the outline
// turn the other way. Zero for fewer than 3 points.
kit::Vector OutlineNormal(const std::vector<kit::Vector>& points);

// Ear clipping in the plane of the normal: a convex corner whose triangle
// holds no other remaining point (on its sides counts) is cut off (its three indices appended,
// the corner dropped). Stops when fewer than 3 points remain or after
// 2 x (number of points) attempts; an outline that cannot be cut whole
// yields the triangles cut so far.
std::vector<int32_t> CutIntoTriangles(const std::vector<kit::Vector>& points, const kit::Vector& normal);

} // namespace lightbillboard
