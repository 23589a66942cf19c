#pragma once
// The collision toolkit: segment traces against the game's entities. An
// entity is seen by a trace according to its trace accuracy (KitEntity.h):
// its triangles, its collision box or its custom trace box. The answer
// follows the kit's convention: 0 when the segment is blocked, 1 when it is
// free.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

namespace kit
{

class Entity;

struct TraceHit
{
    Vector point{0.0f, 0.0f, 0.0f};
    // The surface normal, facing the segment's start.
    Vector normal{0.0f, 0.0f, 1.0f};
    // From the segment's start to the hit.
    float distance = 0.0f;
    Entity* entity = nullptr;
    // The model triangle hit, -1 for a box.
    int32_t triangle = -1;
};

class CollisionToolkit
{
public:
    // Traces the game's live entities whose trace bitmask shares a bit with
    // filter (-1: all), leaving out up to two given entities. 0 when blocked,
    // with the nearest hit in result (when given); 1 when free (result
    // untouched).
    int32_t TraceLine(const Vector& start, const Vector& end, int32_t filter, const Entity* ignore1,
                      const Entity* ignore2, TraceHit* result) const;
    // Every entity the segment meets (filter and ignored entities as
    // above), one hit each, nearest first, into hits (cleared first): the
    // hit table of a shot. 0 when something was hit, 1 when nothing was.
    int32_t TraceLineAll(const Vector& start, const Vector& end, int32_t filter, const Entity* ignore1,
                         const Entity* ignore2, std::vector<TraceHit>& hits) const;
    // The same against a given set of entities (no filter).
    int32_t TraceLineEntities(const Vector& start, const Vector& end, const std::vector<Entity*>& entities,
                              TraceHit* result) const;

    // One entity; true with the hit when the segment meets it.
    static bool TraceEntity(const Entity& entity, const Vector& start, const Vector& end, TraceHit& hit);

    // The box around a segment and its length, for the quick answers.
    struct SegmentBox
    {
        Vector low;
        Vector high;
        float length = 0.0f;
    };
    static SegmentBox BoxOfSegment(const Vector& start, const Vector& end);
    // TraceEntity with the segment's box worked out once for a whole trace.
    static bool TraceEntity(const Entity& entity, const Vector& start, const Vector& end,
                            const SegmentBox& segment, TraceHit& hit);
};

CollisionToolkit& GetCollisionToolkit();

// Segment against triangle (either side). True with the fraction along
// start..end where it crosses.
bool IntersectSegmentTriangle(const Vector& start, const Vector& end, const Vector& a, const Vector& b,
                              const Vector& c, float& fraction);

} // namespace kit
