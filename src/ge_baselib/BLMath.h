#pragma once
// Angles, headings, rotations, vectors, distances and 2D polygons shared by
// the game, the editor and the effects. They work on the kit's vector and
// matrix types in single precision; the world is z-up and a heading is an
// angle in the x-y plane from the x axis towards the y axis. The Euler
// helpers follow the kit's one convention (platform/kit/KitMath.h).
//
// Angles are radians unless a name says degrees. A few names of the line and
// plane helpers (BLLinePlane.h) are alike but mean something else: these
// wrap into one positive turn, those into +- half a turn.
//
// World queries (traces, ground heights, camera rays) are in BLWorldQuery.h.

#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The single-precision pi and two pi of the formulas.
inline constexpr float kBLPi = 3.1415927f;
inline constexpr float kBLTwoPi = 6.2831855f;

// Angles and headings.

// In place: a negative angle becomes 360 - fmod(-angle, 360), any other
// fmod(angle, 360); so -360 becomes 360.
void WrapDegrees360(float& angle);
// The same with two pi.
void WrapRadians2Pi(float& angle);
// |a - b| folded into [0, pi] (for inputs within one turn).
float AngleDifference(float a, float b);
// The signed shortest turn from a to b in degrees, [-180, 180) for inputs in
// [0, 360); a half turn gives -180.
float AngleDifferenceDegrees(float a, float b);
// Per component a + d * t, with d = b - a wrapped into (-180, 180]; w 1.
kit::Vector InterpolateEuler(const kit::Vector& a, const kit::Vector& b, float t);
// atan2(y, x) in [0, 2 pi).
float HeadingFromVector(const kit::Vector& v);
// (cos h, sin h, 0), w 1.
kit::Vector VectorFromHeading(float heading);
// The heading of a rotation's first column; 0 for a vertical first column.
float HeadingFromMatrix(const kit::Matrix3& m);
// A unit vector's heading (0..360, by quadrant from asin(y)) and pitch
// (-asin(z)), each in whole degrees truncated towards zero; roll 0.
void VectorToAngles(const kit::Vector& direction, float& heading, float& pitch, float& roll);
// The whole-degree heading (0..360) of a unit direction's x and y, by
// quadrant from asin(y), each asin truncated towards zero before it is
// folded (in the fourth quadrant 360 less the truncated value, where
// VectorToAngles truncates after subtracting).
int32_t DirectionToHeading(const kit::Vector& direction);
void MakeRotationZ(float angle, kit::Matrix3& out);
void MakeRotationZDegrees(float angle, kit::Matrix3& out);

// Rotations in the kit's Euler convention (degrees).
kit::Matrix3 MatrixFromDirection(const kit::Vector& direction);
kit::Vector EulerFromMatrix(const kit::Matrix3& m);
kit::Vector EulerFromDirection(const kit::Vector& direction);
kit::Matrix3 MatrixFromEuler(const kit::Vector& angles);
// The facing axis of MatrixFromEuler: its first column, w 1.
kit::Vector DirectionFromEuler(const kit::Vector& angles);

// Vectors.

float VectorLength(const kit::Vector& v);
// Returns the length; a vector shorter than 0.000001 is left unchanged.
float NormalizeVector(kit::Vector& v);
// out = a x b.
void CrossProduct(const kit::Vector& a, kit::Vector& out, const kit::Vector& b);
// Positive when a, b, c turn counter-clockwise in the x-y plane.
float SignedArea2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& c);
// A unit vector at right angles to v.
kit::Vector PerpendicularVector(const kit::Vector& v);
// The tangent of a surface normal: of n x (0, 0, 1) and n x (0, 1, 0), n
// normalised, the longer one, normalised; w is the normal's.
kit::Vector TangentFromNormal(const kit::Vector& normal);
// The point of the segment a-b closest to point in the x-y plane; z follows
// the segment.
kit::Vector ClosestSegmentPoint2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& point);
// The parameter along a-b of the point nearest to p in the x-y plane,
// clamped to the segment (0 for a segment of no length in x-y).
inline float NearestSegmentParameter2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& p)
{
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float lengthSq = ex * ex + ey * ey;
    if (!(lengthSq > 0.0f))
        return 0.0f;
    return std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSq, 0.0f, 1.0f);
}

// Distances and intersections.

// From p to the infinite line through a and b, in 3D.
float DistancePointToLine(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b);
float DistancePointToSegment2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b);
// As above inside the segment's span; 1000000 when p's foot lies outside it.
float DistancePointToSegmentInterior2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b);
inline constexpr float kBLOutsideSegment = 1000000.0f;
// The line through the points p and q against the plane (normal x, y, z,
// d in w). False when the line is parallel to it (|(q - p) . n| < 0.001).
// The plane's d is used as it stands, not rescaled with the normal, and the
// hit is not limited to the segment p-q.
bool IntersectLinePlaneByPoints(const kit::Vector& p, const kit::Vector& q, const kit::Vector& plane,
                                kit::Vector& out);
// d on the left of or on every edge of the triangle a, b, c.
bool PointInTriangle2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& c,
                       const kit::Vector& d);
// The triangle of points i, j, k turns counter-clockwise and holds no other
// point of the array.
bool IsEar(const kit::Vector* points, int32_t count, int32_t i, int32_t j, int32_t k);
// The same through an index list (i, j, k are positions in it); a zero area
// is accepted.
bool IsEarIndexed(const kit::Vector* points, int32_t i, int32_t j, int32_t k,
                  const std::vector<int32_t>& indices);

// Outlines.

// One edge's part of twice an outline's signed x-y area.
inline float OutlineAreaTerm(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}
// Twice the signed x-y area of an outline, positive when it turns
// counter-clockwise; 0 for no points. The sum starts with the closing edge
// (last to first) and then takes the edges in order: the polygon's own
// orientation test sums the same terms in the same order, so the two never
// decide a nearly flat outline differently.
float OutlineDoubleArea2D(const kit::Vector* points, int32_t count);

// Meshes.

// Ear clipping of an outline into triangles (three vertices each, appended
// to out). False for fewer than 3 points or an outline that cannot be cut
// completely; the triangles cut so far stay in out.
bool TriangulatePolygon(const kit::Vector* points, int32_t count, std::vector<kit::Vector>& out);
// An arrow-head cone of 6 * segments vertices along the unit direction:
// base radius 0.2 * length, apex at length. out is replaced.
void BuildConeMesh(const kit::Vector& direction, float length, int32_t segments,
                   std::vector<kit::Vector>& out);
