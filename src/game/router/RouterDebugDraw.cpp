/*
 * Forwards each drawing, projection and camera call to the kit's renderer, main render context or
 * main camera, fetched anew on every call, so a drawer holds no state of its own.
 */
#include "game/router/RouterDebugDraw.h"

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitRenderer.h"

// Asks the same context that KitRouterDebugDraw projects with, so its pixels and this size belong
// together.
void IRouterDebugDraw::GetScreenSize(int32_t& width, int32_t& height) const
{
    kit::GetMainRenderContext().GetSize(width, height);
}

void KitRouterDebugDraw::DrawLine(const kit::Vector& start, const kit::Vector& end, uint32_t color,
                                  float width)
{
    kit::GetRenderer().DrawSingleLine(start, end, color, width);
}

void KitRouterDebugDraw::DrawText3D(const kit::Vector& position, const std::string& text, uint32_t color)
{
    kit::GetRenderer().DrawText3D(position, text, color);
}

bool KitRouterDebugDraw::Project2D(const kit::Vector& world, float& x, float& y) const
{
    return kit::GetMainRenderContext().Project2D(world, x, y);
}

kit::Vector KitRouterDebugDraw::GetCameraPosition() const
{
    return kit::GetMainCamera().GetPosition();
}
