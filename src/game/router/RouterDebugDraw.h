#pragma once
// What the router's debug views draw through: 3-D lines and texts of the
// current frame, the projection onto the screen and the camera's position.
// KitRouterDebugDraw is the kit's side (the renderer records the frame, so it
// works headless too); tests hand the views a recording double instead.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <string>

class IRouterDebugDraw
{
public:
    virtual ~IRouterDebugDraw() = default;
    // colour: alpha << 24 | red << 16 | green << 8 | blue
    virtual void DrawLine(const kit::Vector& start, const kit::Vector& end, uint32_t color, float width) = 0;
    virtual void DrawText3D(const kit::Vector& position, const std::string& text, uint32_t color) = 0;
    // Screen pixels of a world point; false behind the camera.
    virtual bool Project2D(const kit::Vector& world, float& x, float& y) const = 0;
    virtual kit::Vector GetCameraPosition() const = 0;
    // The screen in pixels; the kit's main render context unless a drawer
    // says otherwise.
    virtual void GetScreenSize(int32_t& width, int32_t& height) const;
};

// Over the kit's renderer and main render context.
class KitRouterDebugDraw : public IRouterDebugDraw
{
public:
    void DrawLine(const kit::Vector& start, const kit::Vector& end, uint32_t color, float width) override;
    void DrawText3D(const kit::Vector& position, const std::string& text, uint32_t color) override;
    bool Project2D(const kit::Vector& world, float& x, float& y) const override;
    kit::Vector GetCameraPosition() const override;
};

inline uint32_t RouterDebugColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}
