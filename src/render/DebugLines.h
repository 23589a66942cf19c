#pragma once
// 3-D debug lines: one line of the current frame through the kit's
// immediate drawing. Callers draw again every frame. The render layer's
// start-up (RenderUtil::GetInstance) installs DrawLine3D as the base library's
// drawLine3D world hook, through which the layers below draw.

#include "platform/kit/KitMath.h"

#include <cstdint>

// The colour goes to the kit as alpha << 24 | red << 16 | green << 8 | blue.
void DrawLine3D(const kit::Vector& from, const kit::Vector& to, uint8_t red, uint8_t green, uint8_t blue,
                uint8_t alpha, float width);
void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t red, uint8_t green,
                uint8_t blue, uint8_t alpha, float width);

// Three lines of width 1 through the point along x, y and z, each from -half
// to +half.
void DrawCross3D(const kit::Vector& at, float half, uint8_t red, uint8_t green, uint8_t blue);

void InstallDrawLine3DHook();
void RemoveDrawLine3DHook();
