#pragma once
// World queries: segment traces with a hit record, ground heights, the
// ground point ahead of the camera, rays through screen positions, screen
// projection, a ground-hugging debug circle and the creation of engine
// entities by kind.
//
// The engine side (collision toolkit, render context, camera, entities) is
// the kit's. The physics scene, the scene grid, the editor's screen ray and
// 3-D line drawing belong to higher subsystems: they install hooks here when
// they start, and until then each query answers as when that part is
// missing (no hit, height 0, no ray, nothing drawn). Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>

namespace kit
{
class Entity;
}

// Filled by the traces, in this order.
struct BLTraceHit
{
    kit::Vector point{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector normal{0.0f, 0.0f, 0.0f};
    int32_t hit = 0;
    float distance = 0.0f;
    // Null when the physics scene was hit.
    kit::Entity* entity = nullptr;
};

// Trace options.
inline constexpr uint8_t kBLTraceEngine = 1;  // the kit's collision toolkit
inline constexpr uint8_t kBLTracePhysics = 2; // the physics scene
// The physics scene works in 1/50 engine units.
inline constexpr float kBLToPhysics = 0.02f;
inline constexpr float kBLFromPhysics = 50.0f;

struct BLWorldHooks
{
    // The physics scene's closest-hit ray query over its static bodies only
    // (the terrain, houses and other fixed scenery; never vehicles, persons
    // or driven objects), in physics units (origin, unit direction, maximum
    // distance); true with the impact point, normal and distance on a hit.
    // Empty while the world has no physics scene.
    std::function<bool(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                       kit::Vector& impact, kit::Vector& normal, float& distance)>
        physicsRaycast;
    // The scene grid's ground height at x, y (z given as the caller's).
    std::function<float(float x, float y, float z)> gridGroundHeight;
    // The editor's ray through a screen point: start and end.
    std::function<void(float x, float y, kit::Vector& start, kit::Vector& end)> screenToWorldRay;
    // One 3-D line for the current frame.
    std::function<void(const kit::Vector& from, const kit::Vector& to, uint8_t r, uint8_t g, uint8_t b,
                       uint8_t a, float width)>
        drawLine3D;
};

// The installed hooks; subsystems set their own member and clear it when
// they shut down.
BLWorldHooks& GetWorldHooks();

// Traces start..end: first the kit's toolkit (option bit 0; the ignored
// entity is left out), then, when nothing was hit there, the physics scene
// (bit 1). True on a hit; out (when given) is written only then.
bool TraceWorldLine(const kit::Vector& start, const kit::Vector& end, uint8_t options, BLTraceHit* out,
                    int32_t filter, const kit::Entity* ignore);
// The physics scene's ground under x, y (traced from 32000 down to -32000);
// 0 when nothing is there.
float TraceGroundHeight(float x, float y);
float GetGroundHeightAt(const kit::Vector& point);
// The ground 30000 units ahead along the main camera's view; (0, 0, 0, 1)
// when the view meets nothing.
void GetCameraGroundPoint(kit::Vector& out);
// Traces the main render context's ray through a pixel, 100000 long.
bool TraceFromScreen(float x, float y, uint8_t options, BLTraceHit* out, int32_t filter,
                     const kit::Entity* ignore);
// The view ray through a screen point, start and end: the installed
// screenToWorldRay hook's, else the kit's main render context's, 100000 long.
void ScreenToWorldRay(float x, float y, kit::Vector& start, kit::Vector& end);
// The kit's projection to pixels. Answers true also for a point behind the
// camera, whose x and y are then left as they were.
bool ProjectToScreen(const kit::Vector& world, float& x, float& y);
// Where the editor's view ray through a screen point reaches height h;
// false without the ray or for a (nearly) horizontal one.
bool ScreenRayToHeight(float x, float y, float height, kit::Vector& out);
// The point 32000 along the view ray through a screen point of a camera
// given by position, rotation and focal factor, for a screen of width x
// height.
void CameraRayPoint(const kit::Vector& position, const kit::Matrix3& rotation, int32_t focalFactor,
                    float width, float height, float screenX, float screenY, kit::Vector& out);
// Where that ray reaches height h; false for a (nearly) horizontal ray.
bool CameraRayToHeight(const kit::Vector& position, const kit::Matrix3& rotation, int32_t focalFactor,
                       float width, float height, float screenX, float screenY, float h, kit::Vector& out);
// segments lines round the centre at the ground height plus 2.5.
void DrawGroundCircle(const kit::Vector& centre, float radius, int32_t segments, uint8_t r, uint8_t g,
                      uint8_t b, float width);
// A circle of 32 lines of width 1 about the centre through centre + radius,
// in the plane whose normal is the axis; the colour is 0xAARRGGBB.
void DrawCircle3D(const kit::Vector& centre, const kit::Vector& radius, const kit::Vector& axis,
                  uint32_t color);

// What a prototype gives every surface of its entity's model.
struct BLSurfaceSettings
{
    float materialValues[2] = {0.0f, 1.0f};
    bool transparent = false;
    float alphaThreshold = -1.0f;
};

// Engine entity kinds and their classes.
inline constexpr int32_t kBLEntityPhysics = 0;  // "VxPhysXEntity"
inline constexpr int32_t kBLEntityEmitter = 1;  // "Emitter_cl"
inline constexpr int32_t kBLEntityBaseGame = 2; // "BaseGameEntity_cl"
const char* GetGameEntityClassName(int32_t kind);

// Creates an entity of the kind's class; for every kind but the emitter,
// applies the surface settings when given. Null when the kit creates none
// (an unknown kind included).
kit::Entity* CreateGameEntity(int32_t kind, const kit::Vector& position, const char* modelFile,
                              const char* parameters, const BLSurfaceSettings* surface);
// Copies the settings into every surface that differs; a transparent
// setting, or a surface that already blends, is switched to blend mode 4
// with the threshold (-1 when not transparent). Rebuilds the model's shaders
// when something changed or force is set.
void ApplySurfaceSettings(kit::Entity* entity, const BLSurfaceSettings& surface, bool force);
