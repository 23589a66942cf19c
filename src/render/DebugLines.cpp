/*
 * Packs a colour into one word and hands the line to the kit's renderer. The coordinate form and
 * the cross both end in the vector form of DrawLine3D. The hook lets code that knows only the
 * world hooks reach that same function.
 */
#include "render/DebugLines.h"

#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitRenderer.h"

void DrawLine3D(const kit::Vector& from, const kit::Vector& to, uint8_t red, uint8_t green, uint8_t blue,
                uint8_t alpha, float width)
{
    // Each byte is widened to unsigned before the shift, since 255 << 24 does not fit a signed
    // int. Alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000.
    const uint32_t color = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                           static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    kit::GetRenderer().DrawSingleLine(from, to, color, width);
}

void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t red, uint8_t green,
                uint8_t blue, uint8_t alpha, float width)
{
    DrawLine3D(kit::Vector(x1, y1, z1, 1.0f), kit::Vector(x2, y2, z2, 1.0f), red, green, blue, alpha, width);
}

void DrawCross3D(const kit::Vector& at, float half, uint8_t red, uint8_t green, uint8_t blue)
{
    DrawLine3D(at - kit::Vector(half, 0, 0), at + kit::Vector(half, 0, 0), red, green, blue, 255, 1.0f);
    DrawLine3D(at - kit::Vector(0, half, 0), at + kit::Vector(0, half, 0), red, green, blue, 255, 1.0f);
    DrawLine3D(at - kit::Vector(0, 0, half), at + kit::Vector(0, 0, half), red, green, blue, 255, 1.0f);
}

void InstallDrawLine3DHook()
{
    // The lambda's parameters pick the vector overload of DrawLine3D.
    GetWorldHooks().drawLine3D = [](const kit::Vector& from, const kit::Vector& to, uint8_t r, uint8_t g,
                                    uint8_t b, uint8_t a, float width)
    { DrawLine3D(from, to, r, g, b, a, width); };
}

void RemoveDrawLine3DHook()
{
    GetWorldHooks().drawLine3D = nullptr;
}
