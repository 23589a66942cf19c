#pragma once
// The physics layer on the Bullet library: MakeBulletWorld (PhysWorld.h)
// makes the world. No Bullet header is seen outside BulletWorld.cpp.
//
// Contracts:
// - One dynamics world per World, gravity along -z, one fixed step per
//   Step call; a contact margin of 0.01 m and continuous collision for
//   moving bodies.
// - A body is a compound of its shapes; mass, centre and inertia come from
//   the shapes' masses. Poses are the body's own frame, not its centre of
//   mass.
// - Every Bullet allocation in the process goes through counters of ours
//   (bytes and blocks held, allocations, high-water mark), kept under a
//   lock of their own.

#include <cstdint>

namespace phys
{

struct BulletMemoryCounters
{
    int64_t bytesHeld = 0;
    int64_t blocksHeld = 0;
    int64_t allocations = 0;
    int64_t reallocations = 0;
    int64_t highWater = 0;
};

// The counters since the first Bullet world of the process.
BulletMemoryCounters GetBulletMemoryCounters();

} // namespace phys
