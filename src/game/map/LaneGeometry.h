#pragma once
// The corner rule that paths build their lanes with and streets their
// sides: the two points beside a centre point at the widths of the segments
// that meet there, on the mitre of a bend.

#include "platform/kit/KitMath.h"

namespace lanegeometry
{

// The neighbours of a centre point c: p the point before (none at the start
// of an open line), n the point after (none at its end); wIn the width of
// the segment into c, wOut of the segment out of it.
struct Corner
{
    kit::Vector p;
    kit::Vector c;
    kit::Vector n;
    bool hasPrevious = false;
    bool hasNext = false;
    float widthIn = 0.0f;
    float widthOut = 0.0f;
};

// The clockwise and the counter-clockwise point beside c, both at c's z.
// Directions are normalised in 3-D and offset in the ground plane; a bend
// with dIn . dOut below 0.98 takes the crossing of the two offset lines
// (c -/+ nOut when they are parallel, as on a U-turn).
void ComputeCorner(const Corner& corner, kit::Vector& clockwise, kit::Vector& counterClockwise);

} // namespace lanegeometry
