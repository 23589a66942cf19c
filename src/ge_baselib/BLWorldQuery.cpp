/*
 * Answers geometric questions about the world, draws debug circles and creates entities with their
 * surface settings. The ground and screen traces all end in TraceWorldLine, which converts between
 * engine and physics units, so the other functions work in engine units throughout. Rays to a
 * given height are solved by arithmetic instead and touch no scene. Parts owned by other
 * subsystems are reached through one shared set of hooks, each tested before it is called because
 * it may be empty at any time.
 */
#include "ge_baselib/BLWorldQuery.h"

#include "ge_baselib/BLMath.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"

#include <cmath>

BLWorldHooks& GetWorldHooks()
{
    // Constructed on the first call, so a subsystem may install its hook at any point of start-up;
    // every caller gets the same object.
    static BLWorldHooks hooks;
    return hooks;
}

bool TraceWorldLine(const kit::Vector& start, const kit::Vector& end, uint8_t options, BLTraceHit* out,
                    int32_t filter, const kit::Entity* ignore)
{
    if (options & kBLTraceEngine)
    {
        kit::TraceHit hit;
        // A result of 0 is taken as a hit. It ends the query, so with both options set the physics
        // scene is asked only when the toolkit found nothing, and the two distances are never
        // compared.
        if (kit::GetCollisionToolkit().TraceLine(start, end, filter, ignore, nullptr, &hit) == 0)
        {
            if (out)
            {
                out->point = kit::Vector(hit.point.x, hit.point.y, hit.point.z, 1.0f);
                out->normal = hit.normal;
                out->distance = hit.distance;
                out->entity = hit.entity;
                out->hit = 1;
            }
            return true;
        }
    }
    if (!(options & kBLTracePhysics))
        return false;
    const auto& raycast = GetWorldHooks().physicsRaycast;
    if (!raycast)
        return false;

    const kit::Vector origin = start * kBLToPhysics;
    kit::Vector direction = (end - start) * kBLToPhysics;
    // The length has to be taken before Normalize, which would reduce it to 1. A segment of 100
    // engine units is 2 physics units long here, and that limits the ray to the segment.
    const float maxDistance = direction.Length();
    direction.Normalize();
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    if (!raycast(origin, direction, maxDistance, impact, normal, distance))
        return false;
    if (out)
    {
        out->point = kit::Vector(impact.x * kBLFromPhysics, impact.y * kBLFromPhysics,
                                 impact.z * kBLFromPhysics, 1.0f);
        // A normal is a direction and needs no scaling, while the point and the distance go back
        // to engine units: a distance of 2 becomes 100.
        out->normal = normal;
        out->distance = distance * kBLFromPhysics;
        out->hit = 1;
        out->entity = nullptr;
    }
    return true;
}

float TraceGroundHeight(float x, float y)
{
    BLTraceHit hit;
    // The trace runs straight down, so the highest static surface under x, y answers. A result of
    // 0 can mean ground at height 0, no hit or no physics hook; a caller that must tell them apart
    // needs TraceWorldLine itself.
    if (!TraceWorldLine(kit::Vector(x, y, 32000.0f), kit::Vector(x, y, -32000.0f), kBLTracePhysics, &hit, -1,
                        nullptr))
        return 0.0f;
    return hit.point.z;
}

float GetGroundHeightAt(const kit::Vector& point)
{
    return TraceGroundHeight(point.x, point.y);
}

void GetCameraGroundPoint(kit::Vector& out)
{
    const kit::Camera& cam = kit::GetMainCamera();
    const kit::Vector pos = cam.GetPosition();
    // Column 0 of the rotation is the viewing direction, the same axis that carries the focal
    // length in CameraRayDirection.
    const kit::Vector dir = cam.GetRotationMatrix().Column(0);
    BLTraceHit hit;
    if (TraceWorldLine(pos, pos + dir * 30000.0f, kBLTracePhysics, &hit, -1, nullptr))
        out = hit.point;
    else
        out = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

bool TraceFromScreen(float x, float y, uint8_t options, BLTraceHit* out, int32_t filter,
                     const kit::Entity* ignore)
{
    kit::Vector start;
    kit::Vector dir;
    kit::GetMainRenderContext().GetTraceDirFromScreenPos(x, y, start, dir);
    return TraceWorldLine(start, start + dir * 100000.0f, options, out, filter, ignore);
}

void ScreenToWorldRay(float x, float y, kit::Vector& start, kit::Vector& end)
{
    // The hook takes precedence and decides the ray's length itself; the 100000 below applies only
    // to the fallback.
    if (const auto& ray = GetWorldHooks().screenToWorldRay)
    {
        ray(x, y, start, end);
        return;
    }
    kit::Vector dir;
    kit::GetMainRenderContext().GetTraceDirFromScreenPos(x, y, start, dir);
    end = start + dir * 100000.0f;
}

bool ProjectToScreen(const kit::Vector& world, float& x, float& y)
{
    kit::GetGame().Project2D(world, x, y);
    return true;
}

bool ScreenRayToHeight(float x, float y, float height, kit::Vector& out)
{
    // Unlike ScreenToWorldRay, there is no fallback to the render context: without the hook out
    // stays untouched.
    const auto& ray = GetWorldHooks().screenToWorldRay;
    if (!ray)
        return false;
    kit::Vector start;
    kit::Vector end;
    ray(x, y, start, end);
    kit::Vector d = end - start;
    NormalizeVector(d);
    // After normalising, d.z is the sine of the ray's angle to the horizontal, so this limit does
    // not depend on the ray's length. It also keeps the division below away from zero.
    if (std::fabs(d.z) < 0.0001f)
        return false;
    // The distance along the ray to the height: from start.z 100 with d.z -0.5, height 0 gives t =
    // 200. It is not limited to the segment between start and end, and a height on the other side
    // of the start gives a negative t.
    const float t = (height - start.z) / d.z;
    out = kit::Vector(start.x + d.x * t, start.y + d.y * t, start.z + d.z * t, 1.0f);
    return true;
}

namespace
{

kit::Vector CameraRayDirection(const kit::Matrix3& rotation, int32_t focalFactor, float width, float height,
                               float screenX, float screenY)
{
    // Camera space has x forward, y to the left and z up, hence the subtractions from the centre.
    // For a 640 x 480 screen and factor 160, pixel (320, 240) gives (320, 0, 0) and pixel (0, 0)
    // gives (320, 320, 240).
    const kit::Vector local(width / 320.0f * static_cast<float>(focalFactor), width / 2.0f - screenX,
                            height / 2.0f - screenY);
    kit::Vector d = rotation * local;
    NormalizeVector(d);
    return d;
}

} // namespace

void CameraRayPoint(const kit::Vector& position, const kit::Matrix3& rotation, int32_t focalFactor,
                    float width, float height, float screenX, float screenY, kit::Vector& out)
{
    const kit::Vector d = CameraRayDirection(rotation, focalFactor, width, height, screenX, screenY);
    out = kit::Vector(position.x + d.x * 32000.0f, position.y + d.y * 32000.0f, position.z + d.z * 32000.0f,
                      1.0f);
}

bool CameraRayToHeight(const kit::Vector& position, const kit::Matrix3& rotation, int32_t focalFactor,
                       float width, float height, float screenX, float screenY, float h, kit::Vector& out)
{
    kit::Vector far;
    CameraRayPoint(position, rotation, focalFactor, width, height, screenX, screenY, far);
    // Subtracting the position recovers the ray's direction from the far point, so both functions
    // share one projection.
    kit::Vector d = far - position;
    NormalizeVector(d);
    if (std::fabs(d.z) < 0.0001f)
        return false;
    const float t = (h - position.z) / d.z;
    // The height is stored as h itself rather than computed from t, so no rounding enters z.
    out = kit::Vector(position.x + d.x * t, position.y + d.y * t, h, 1.0f);
    return true;
}

void DrawGroundCircle(const kit::Vector& centre, float radius, int32_t segments, uint8_t r, uint8_t g,
                      uint8_t b, float width)
{
    if (segments <= 0)
        return;
    const BLWorldHooks& hooks = GetWorldHooks();
    auto ground = [&hooks](float x, float y)
    {
        // Each point takes its own ground height, so the circle follows slopes. Without the grid
        // hook it lies flat at 2.5.
        const float h = hooks.gridGroundHeight ? hooks.gridGroundHeight(x, y, 32000.0f) : 0.0f;
        return kit::Vector(x, y, h + 2.5f);
    };
    const float step = kBLTwoPi / static_cast<float>(segments);
    kit::Vector prev = ground(centre.x + radius, centre.y);
    // The loop includes i == segments, a full turn, which brings the last line back to the first
    // point. With 4 segments the lines end at 90, 180, 270 and 360 degrees.
    for (int32_t i = 1; i <= segments; ++i)
    {
        const float a = static_cast<float>(i) * step;
        const kit::Vector next = ground(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        if (hooks.drawLine3D)
            hooks.drawLine3D(prev, next, r, g, b, 255, width);
        prev = next;
    }
}

void DrawCircle3D(const kit::Vector& centre, const kit::Vector& radius, const kit::Vector& axis,
                  uint32_t color)
{
    const BLWorldHooks& hooks = GetWorldHooks();
    if (!hooks.drawLine3D)
        return;
    const kit::Vector r(radius.x, radius.y, radius.z);
    // The second arm of the circle, perpendicular to the radius and the axis and scaled to the
    // radius's length so that the result is no ellipse. The axis is the plane's normal only when
    // the radius is perpendicular to it.
    kit::Vector s = r.Cross(axis);
    s.Normalize();
    s = s * r.Length();
    // Each cast keeps the low eight bits: 0x80FF0000 gives alpha 128, red 255, green 0 and blue 0.
    const uint8_t a = static_cast<uint8_t>(color >> 24);
    const uint8_t red = static_cast<uint8_t>(color >> 16);
    const uint8_t green = static_cast<uint8_t>(color >> 8);
    const uint8_t blue = static_cast<uint8_t>(color);
    constexpr float kStep = 6.2832f / 32.0f;
    for (int32_t i = 0; i < 32; ++i)
    {
        const float from = static_cast<float>(i) * kStep;
        const float to = static_cast<float>(i + 1) * kStep;
        const kit::Vector p = centre + r * std::cos(from) + s * std::sin(from);
        const kit::Vector q = centre + r * std::cos(to) + s * std::sin(to);
        hooks.drawLine3D(p, q, red, green, blue, a, 1.0f);
    }
}

const char* GetGameEntityClassName(int32_t kind)
{
    switch (kind)
    {
    case kBLEntityPhysics:
        return "VxPhysXEntity";
    case kBLEntityEmitter:
        return "Emitter_cl";
    case kBLEntityBaseGame:
        return "BaseGameEntity_cl";
    default:
        return nullptr;
    }
}

kit::Entity* CreateGameEntity(int32_t kind, const kit::Vector& position, const char* modelFile,
                              const char* parameters, const BLSurfaceSettings* surface)
{
    const char* className = GetGameEntityClassName(kind);
    if (className == nullptr)
        return nullptr;
    kit::Entity* entity = kit::GetGame().CreateEntity(className, position, modelFile, parameters);
    // Settings are applied without force, so a model that already matches them keeps its shaders.
    if (entity != nullptr && kind != kBLEntityEmitter && surface != nullptr)
        ApplySurfaceSettings(entity, *surface, false);
    return entity;
}

void ApplySurfaceSettings(kit::Entity* entity, const BLSurfaceSettings& surface, bool force)
{
    if (entity == nullptr || entity->GetModel() == nullptr)
        return;
    kit::Model* model = entity->GetModel();
    bool changed = false;
    for (int32_t i = 0; i < model->GetSurfaceCount(); ++i)
    {
        kit::Surface* s = model->GetSurfaceByIndex(i);
        // Exact comparison suits copied values: a surface that took these settings before compares
        // equal and causes no rebuild.
        if (s->materialValues[0] != surface.materialValues[0] ||
            s->materialValues[1] != surface.materialValues[1])
        {
            s->materialValues[0] = surface.materialValues[0];
            s->materialValues[1] = surface.materialValues[1];
            changed = true;
        }
        // This branch counts as a change even when the surface already holds these values, so a
        // blending surface leads to a rebuild on each call.
        if (surface.transparent || s->blendMode != 0)
        {
            s->blendMode = 4;
            s->alphaThreshold = surface.transparent ? surface.alphaThreshold : -1.0f;
            changed = true;
        }
    }
    // One rebuild after the loop covers all surfaces.
    if (changed || force)
        model->RebuildShaders();
}
