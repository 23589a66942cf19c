#pragma once
// The router's small geometry helpers on kit vectors (w is 1 for points):
// ground placement, distances and intersections of segments in the ground
// plane, a small convex hull for box outlines and the inflation of a
// triangle. "2-D" means x and y only; all arithmetic is single precision.
// They keep no state.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EGenericObject;

// Raises the point by offset, then sets its z to the scene grid's ground
// height below the raised point. Without a scene the point stays raised.
void SnapToGround(kit::Vector& point, float offset);

// The shortest 2-D distance between the segments a0-a1 and b0-b1 (clamped
// parametric closest points; nearly parallel segments, a * c - b * b below
// 0.01, start from A's first end). A segment of zero length counts as its
// point.
float SegmentDistance2D(const kit::Vector& a0, const kit::Vector& a1, const kit::Vector& b0,
                        const kit::Vector& b1);

// Intersects the segments a0-a1 and b0-b1, deciding in 2-D. 0: none; 1: one
// point, in p (for a crossing at each segment's own height: p on A, q on B);
// 2: a collinear overlap from p to q in B's direction. A crossing counts
// only with both parameters in [0.001, 0.999], so segments that touch at or
// next to an end point do not cross.
int32_t IntersectSegments(const kit::Vector& a0, const kit::Vector& a1, const kit::Vector& b0,
                          const kit::Vector& b1, kit::Vector& p, kit::Vector& q);

// Whether a point on the segment's line lies within the segment's extent:
// along y when both ends have exactly the same x, else along x (inclusive).
bool IsOnCollinearSegment(const kit::Vector& point, const kit::Vector& s0, const kit::Vector& s1);

// Whether the point lies within 0.01 (3-D) of either end of the segment.
bool IsSegmentEndpoint(const kit::Vector& s0, const kit::Vector& s1, const kit::Vector& point);

// Whether the point lies behind a as seen along a -> b (3-D).
bool IsBehindSegmentStart(const kit::Vector& a, const kit::Vector& b, const kit::Vector& point);

// Moves each corner of the triangle by amount * (unit vector from one
// neighbour to it + unit vector from the other neighbour to it), all from
// the corners as they were. A zero-length edge contributes nothing.
void InflateTriangle(kit::Vector& a, kit::Vector& b, kit::Vector& c, float amount);

// The 3-D distance from point to the point of the segment a-b whose
// parameter, projected in the ground plane, is clamped to [0, 1].
float PointSegmentDistance(const kit::Vector& point, const kit::Vector& a, const kit::Vector& b);

// The most points ConvexHull2D takes.
inline constexpr int32_t kConvexHullMaxPoints = 8;

// The 2-D convex hull of up to 8 points (Graham scan) written to out, which
// must hold count points; returns the number written. A point is dropped
// when a later point lies within 3 of it in both x and y. The hull starts
// at the point of largest y (the first of equals) and turns
// counter-clockwise; collinear points stay. A count outside 0 to 8 or a
// missing array gives 0 and writes nothing.
int32_t ConvexHull2D(const kit::Vector* points, int32_t count, kit::Vector* out);

// The pose of the object standing at position with the heading (radians,
// about the vertical axis): the rotation rows (cos, -sin, 0), (sin, cos, 0),
// (0, 0, 1) and the position, as the object's placement adjusts them. A null
// object leaves the pose unadjusted.
void PoseAtHeading(EGenericObject* object, const kit::Vector& position, float heading,
                   kit::Vector& outPosition, kit::Matrix3& outRotation);
