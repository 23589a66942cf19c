#include "platform/kit/KitCollision.h"

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cmath>

namespace kit
{

bool IntersectSegmentTriangle(const Vector& start, const Vector& end, const Vector& a, const Vector& b,
                              const Vector& c, float& fraction)
{
    const Vector dir = end - start;
    const Vector e1 = b - a;
    const Vector e2 = c - a;
    const Vector p = dir.Cross(e2);
    const float det = e1.Dot(p);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    const Vector s = start - a;
    const float u = s.Dot(p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector q = s.Cross(e1);
    const float v = dir.Dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = e2.Dot(q) * inv;
    if (t < 0.0f || t > 1.0f)
        return false;
    fraction = t;
    return true;
}

namespace
{

bool TraceBox(const Entity& entity, const BoundingBox& local, const Vector& start, const Vector& end,
              TraceHit& hit)
{
    // Into the entity's space, where the box is axis-aligned.
    const Matrix3& r = entity.GetRotationMatrix();
    const Vector s = entity.GetScaling();
    auto toLocal = [&](const Vector& w)
    {
        const Vector v = r.TransformInverse(w - entity.GetPosition());
        return Vector(s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
                      s.z != 0.0f ? v.z / s.z : 0.0f);
    };
    const Vector ls = toLocal(start);
    const Vector le = toLocal(end);
    float f = 0.0f;
    if (!local.IntersectSegment(ls, le, &f))
        return false;
    const Vector lp = ls + (le - ls) * f;
    // The face entered: the axis whose slab bound the entry point lies on.
    Vector ln(0.0f, 0.0f, 0.0f);
    const float dx = std::fmin(std::fabs(lp.x - local.min.x), std::fabs(lp.x - local.max.x));
    const float dy = std::fmin(std::fabs(lp.y - local.min.y), std::fabs(lp.y - local.max.y));
    const float dz = std::fmin(std::fabs(lp.z - local.min.z), std::fabs(lp.z - local.max.z));
    if (dx <= dy && dx <= dz)
        ln.x = (le.x - ls.x) > 0.0f ? -1.0f : 1.0f;
    else if (dy <= dz)
        ln.y = (le.y - ls.y) > 0.0f ? -1.0f : 1.0f;
    else
        ln.z = (le.z - ls.z) > 0.0f ? -1.0f : 1.0f;
    hit.point = start + (end - start) * f;
    hit.normal = (r * ln).Normalized();
    hit.distance = (end - start).Length() * f;
    hit.entity = const_cast<Entity*>(&entity);
    hit.triangle = -1;
    return true;
}

// A quick and conservative answer for the triangle trace: false when the
// segment cannot meet the entity's world box (the box of its rotated,
// scaled collision box), measured against the sphere around that box with a
// margin for rounding. The exact test follows only for the entities that
// pass, which a long trace through a full scene is a small share of. The
// sphere's middle and radius depend on the entity alone (WorldBoxSphere):
// the entity keeps them while it stays where it is.
void WorldBoxSphere(const Entity& entity, const BoundingBox& local, Vector& middle, float& radius)
{
    const Vector& scale = entity.GetScaling();
    const Vector lo(local.min.x * scale.x, local.min.y * scale.y, local.min.z * scale.z);
    const Vector hi(local.max.x * scale.x, local.max.y * scale.y, local.max.z * scale.z);
    const Vector centre = (lo + hi) * 0.5f;
    const Vector half(std::fabs(hi.x - lo.x) * 0.5f, std::fabs(hi.y - lo.y) * 0.5f,
                      std::fabs(hi.z - lo.z) * 0.5f);
    const Matrix3& r = entity.GetRotationMatrix();
    // the world box's half extent along each axis: |r| times the half extent
    const Vector extent(std::fabs(r.m[0]) * half.x + std::fabs(r.m[1]) * half.y + std::fabs(r.m[2]) * half.z,
                        std::fabs(r.m[3]) * half.x + std::fabs(r.m[4]) * half.y + std::fabs(r.m[5]) * half.z,
                        std::fabs(r.m[6]) * half.x + std::fabs(r.m[7]) * half.y + std::fabs(r.m[8]) * half.z);
    middle = r * centre + entity.GetPosition();
    radius = extent.Length();
}

// The same question asked of the segment's box first: a sphere that lies
// beyond the box around the segment along one axis, by more than its
// radius and the margin, is out of reach of every point of the segment.
// Not finite anywhere: no comparison holds and the full answer follows.
bool BeyondSegmentBox(const Vector& middle, float radius, const CollisionToolkit::SegmentBox& segment)
{
    const float margin =
        1e-3f * (radius + segment.length + std::fabs(middle.x) + std::fabs(middle.y) + std::fabs(middle.z)) +
        0.01f;
    const float reach = radius + margin;
    return middle.x + reach < segment.low.x || middle.x - reach > segment.high.x ||
           middle.y + reach < segment.low.y || middle.y - reach > segment.high.y ||
           middle.z + reach < segment.low.z || middle.z - reach > segment.high.z;
}

bool MayMeetSphere(const Vector& middle, float radius, const Vector& start, const Vector& end)
{
    const Vector d = end - start;
    const float length2 = d.Dot(d);
    float t = 0.0f;
    if (length2 > 0.0f)
        t = std::clamp((middle - start).Dot(d) / length2, 0.0f, 1.0f);
    const Vector nearest = start + d * t;
    const Vector apart = nearest - middle;
    const float margin = 1e-3f * (radius + std::sqrt(length2) + std::fabs(middle.x) + std::fabs(middle.y) +
                                  std::fabs(middle.z)) +
                         0.01f;
    const float reach = radius + margin;
    // not finite anywhere: leave the answer to the exact test
    if (!(reach < 3.0e38f) || !(apart.Dot(apart) < 3.0e38f))
        return true;
    return apart.Dot(apart) <= reach * reach;
}

} // namespace

CollisionToolkit::SegmentBox CollisionToolkit::BoxOfSegment(const Vector& start, const Vector& end)
{
    const Vector d = end - start;
    SegmentBox box;
    box.low = Vector(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z));
    box.high = Vector(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
    box.length = std::sqrt(d.Dot(d));
    return box;
}

bool CollisionToolkit::TraceEntity(const Entity& entity, const Vector& start, const Vector& end,
                                   TraceHit& hit)
{
    return TraceEntity(entity, start, end, BoxOfSegment(start, end), hit);
}

bool CollisionToolkit::TraceEntity(const Entity& entity, const Vector& start, const Vector& end,
                                   const SegmentBox& segment, TraceHit& hit)
{
    const int32_t accuracy = entity.GetTraceAccuracy();
    if (accuracy == kTraceIgnore)
        return false;
    // the triangle trace's quick answer, from what the entity kept
    const bool triangles = accuracy != kTraceBox && accuracy != kTraceCustomBox;
    Entity::TraceSphere& kept = entity.mTraceSphere;
    const uint64_t boxChanges = Model::GetCollisionBoxChanges();
    auto sphereMisses = [&]
    {
        return BeyondSegmentBox(kept.middle, kept.radius, segment) ||
               !MayMeetSphere(kept.middle, kept.radius, start, end);
    };
    const bool keptNow = triangles && kept.boxChanges == boxChanges;
    if (keptNow && kept.state == Entity::TraceSphere::kNoModel)
        return false;
    const bool keptSphere = keptNow && kept.state == Entity::TraceSphere::kSphere;
    if (keptSphere && sphereMisses())
        return false;
    const Model* model = entity.GetModel();
    if (model == nullptr)
    {
        kept.state = Entity::TraceSphere::kNoModel;
        kept.boxChanges = boxChanges;
        return false;
    }
    if (accuracy == kTraceBox || accuracy == kTraceCustomBox)
    {
        BoundingBox box = model->GetCollisionBoundingBox();
        if (accuracy == kTraceCustomBox)
            entity.GetCustomTraceBBox(box);
        return TraceBox(entity, box, start, end, hit);
    }

    // Triangles: reject on the world box first (on the sphere around it
    // before that, which is cheaper to reach).
    const BoundingBox& collision = model->GetCollisionBoundingBox();
    if (collision.IsValid())
    {
        // a kept sphere was asked above
        if (!keptSphere)
        {
            WorldBoxSphere(entity, collision, kept.middle, kept.radius);
            kept.state = Entity::TraceSphere::kSphere;
            kept.boxChanges = boxChanges;
            if (sphereMisses())
                return false;
        }
    }
    else
    {
        kept.state = Entity::TraceSphere::kNoBox;
        kept.boxChanges = boxChanges;
    }
    const BoundingBox world = entity.GetWorldBoundingBox();
    if (!world.IsValid() || !world.IntersectSegment(start, end, nullptr))
        return false;
    float best = 2.0f;
    int32_t bestTriangle = -1;
    Vector bestA, bestB, bestC;
    const int32_t count = model->GetTriangleCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Vector a, b, c;
        model->GetTriangle(i, a, b, c);
        a = entity.ToWorld(a);
        b = entity.ToWorld(b);
        c = entity.ToWorld(c);
        float f;
        if (IntersectSegmentTriangle(start, end, a, b, c, f) && f < best)
        {
            best = f;
            bestTriangle = i;
            bestA = a;
            bestB = b;
            bestC = c;
        }
    }
    if (bestTriangle < 0)
        return false;
    Vector n = (bestB - bestA).Cross(bestC - bestA).Normalized();
    if (n.Dot(end - start) > 0.0f)
        n = -n;
    hit.point = start + (end - start) * best;
    hit.normal = n;
    hit.distance = (end - start).Length() * best;
    hit.entity = const_cast<Entity*>(&entity);
    hit.triangle = bestTriangle;
    return true;
}

namespace
{

// The closest hit over the entities the filter lets through: 0 and the hit
// when there is one, 1 when there is none.
template <typename At, typename Filter>
int32_t NearestHit(int32_t count, At at, Filter accept, const Vector& start, const Vector& end,
                   TraceHit* result)
{
    const CollisionToolkit::SegmentBox segment = CollisionToolkit::BoxOfSegment(start, end);
    TraceHit best;
    bool found = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity* e = at(i);
        if (!accept(e))
            continue;
        TraceHit hit;
        if (CollisionToolkit::TraceEntity(*e, start, end, segment, hit) &&
            (!found || hit.distance < best.distance))
        {
            best = hit;
            found = true;
        }
    }
    if (!found)
        return 1;
    if (result)
        *result = best;
    return 0;
}

} // namespace

int32_t CollisionToolkit::TraceLine(const Vector& start, const Vector& end, int32_t filter,
                                    const Entity* ignore1, const Entity* ignore2, TraceHit* result) const
{
    const Game& game = GetGame();
    return NearestHit(
        game.GetEntityCount(), [&](int32_t i) { return game.GetEntity(i); },
        [&](const Entity* e) {
            return e != ignore1 && e != ignore2 &&
                   (e->GetTraceBitmask() & static_cast<uint32_t>(filter)) != 0;
        },
        start, end, result);
}

int32_t CollisionToolkit::TraceLineAll(const Vector& start, const Vector& end, int32_t filter,
                                       const Entity* ignore1, const Entity* ignore2,
                                       std::vector<TraceHit>& hits) const
{
    hits.clear();
    const Game& game = GetGame();
    const SegmentBox segment = BoxOfSegment(start, end);
    for (int32_t i = 0; i < game.GetEntityCount(); ++i)
    {
        const Entity* e = game.GetEntity(i);
        if (e == ignore1 || e == ignore2 || (e->GetTraceBitmask() & static_cast<uint32_t>(filter)) == 0)
            continue;
        TraceHit hit;
        if (TraceEntity(*e, start, end, segment, hit))
            hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const TraceHit& a, const TraceHit& b) { return a.distance < b.distance; });
    return hits.empty() ? 1 : 0;
}

int32_t CollisionToolkit::TraceLineEntities(const Vector& start, const Vector& end,
                                            const std::vector<Entity*>& entities, TraceHit* result) const
{
    return NearestHit(
        static_cast<int32_t>(entities.size()), [&](int32_t i) { return entities[static_cast<size_t>(i)]; },
        [](const Entity* e) { return e != nullptr && !e->IsRemoved(); }, start, end, result);
}

CollisionToolkit& GetCollisionToolkit()
{
    static CollisionToolkit toolkit;
    return toolkit;
}

} // namespace kit
