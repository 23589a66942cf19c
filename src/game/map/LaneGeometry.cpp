#include "game/map/LaneGeometry.h"

#include "ge_baselib/BLLinePlane.h"

namespace lanegeometry
{

namespace
{

// Bends sharper than about 11.5 degrees get a mitre point.
constexpr float kStraightDot = 0.98f;

// The crossing of the line a1-a2 with the line b1-b2, or the fallback when
// they are parallel.
kit::Vector Crossing(const kit::Vector& a1, const kit::Vector& a2, const kit::Vector& b1,
                     const kit::Vector& b2, const kit::Vector& fallback)
{
    const double p1[2] = {a1.x, a1.y};
    const double p2[2] = {a2.x, a2.y};
    const double p3[2] = {b1.x, b1.y};
    const double p4[2] = {b2.x, b2.y};
    double x = 0.0;
    double y = 0.0;
    if (!IntersectLines2D(p1, p2, p3, p4, &x, &y))
        return fallback;
    return kit::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

} // namespace

void ComputeCorner(const Corner& corner, kit::Vector& clockwise, kit::Vector& counterClockwise)
{
    const kit::Vector& c = corner.c;
    kit::Vector dIn = corner.hasPrevious ? c - corner.p : corner.n - c;
    kit::Vector dOut = corner.hasNext ? corner.n - c : c - corner.p;
    dIn.Normalize();
    dOut.Normalize();
    const kit::Vector nIn = kit::Vector(-dIn.y, dIn.x, 0.0f) * corner.widthIn;
    const kit::Vector nOut = kit::Vector(-dOut.y, dOut.x, 0.0f) * corner.widthOut;

    // the ends of an open line have one direction only
    const bool bend = corner.hasPrevious && corner.hasNext && dIn.Dot(dOut) < kStraightDot &&
                      (dIn.x != dOut.x || dIn.y != dOut.y || dIn.z != dOut.z);
    if (bend)
    {
        clockwise = Crossing(corner.p - nIn, c - nIn, c - nOut, corner.n - nOut, c - nOut);
        counterClockwise = Crossing(corner.p + nIn, c + nIn, c + nOut, corner.n + nOut, c + nOut);
    }
    else
    {
        clockwise = c - nOut;
        counterClockwise = c + nOut;
    }
    clockwise.z = c.z;
    counterClockwise.z = c.z;
    clockwise.w = 1.0f;
    counterClockwise.w = 1.0f;
}

} // namespace lanegeometry
