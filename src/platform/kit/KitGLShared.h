#pragma once
// Kit-internal: what the GL frame drawer's source files share (shader
// building and the matrices of a recorded view). Needs a current GL context.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <string>

namespace kit
{

struct ContextView;

// The head of every vertex stage over the world's meshes: the GLSL version,
// the vertex inputs at the locations the mesh buffers bind them to
// (position, normal, texture coordinates, colour and tangent) and the
// uniforms uViewProjection, uModel and uMirror. A string literal, so that a
// stage is written as this head followed by its own text.
#define VX_KIT_MESH_VERTEX_HEAD                                                                              \
    "#version 330 core\n"                                                                                    \
    "layout(location = 0) in vec3 aPosition;\n"                                                              \
    "layout(location = 1) in vec3 aNormal;\n"                                                                \
    "layout(location = 2) in vec2 aUv;\n"                                                                    \
    "layout(location = 3) in vec4 aColor;\n"                                                                 \
    "layout(location = 4) in vec3 aTangent;\n"                                                               \
    "uniform mat4 uViewProjection;\n"                                                                        \
    "uniform mat4 uModel;\n"                                                                                 \
    "uniform vec2 uMirror;\n"

// The frame's light and fog as every lit stage takes them: the ambient
// colour, the sun, up to 8 point lights (position and reach, colour), the
// eye and its forward direction, and whether fog is on. A string literal.
#define VX_KIT_FRAME_LIGHT_UNIFORMS                                                                          \
    "uniform vec3 uAmbient;\n"                                                                               \
    "uniform vec3 uSunDirection;\n"                                                                          \
    "uniform vec3 uSunColor;\n"                                                                              \
    "uniform int uPointCount;\n"                                                                             \
    "uniform vec4 uPointPosition[8];\n"                                                                      \
    "uniform vec3 uPointColor[8];\n"                                                                         \
    "uniform vec3 uEye;\n"                                                                                   \
    "uniform vec3 uForward;\n"                                                                               \
    "uniform int uFog;\n"

// The world's vertex stage: the mesh vertex head, passing on the world
// position, normal, tangent, texture coordinates and colour.
extern const char* const kWorldVertex;
// The terrain's program: lit at its vertices, with the world program's
// uniforms (those of the normal map aside).
extern const char* const kTerrainVertex;
extern const char* const kTerrainFragment;

// 0 with the compiler's or linker's message in error.
uint32_t CompileShader(uint32_t kind, const char* source, std::string& error);
uint32_t LinkProgram(const char* vertex, const char* fragment, std::string& error);

void ColorToFloats(uint32_t rgba, float out[4]);
// Column-major 4x4 for GL: the view and projection of a kit context.
void ViewProjection(const ContextView& view, float out[16]);
void ModelMatrix(const Matrix3& rotation, const Vector& scale, const Vector& position, float out[16]);
// The world's depth and blend states: depth tested and written (less or
// equal), both faces, alpha blended.
void SetWorldStates();
// The unit normal of the triangle a, b, c (counter-clockwise).
void TriangleNormal(const Vector& a, const Vector& b, const Vector& c, float out[3]);

} // namespace kit
