#pragma once
// The kit's renderer started on the off-screen OpenGL backend, for the tests
// that read their pictures back.

#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitRenderer.h"

#include <cstdint>
#include <memory>

namespace kittest
{

// Starts `renderer` on the off-screen backend at width x height and returns
// that backend; nullptr when off-screen OpenGL cannot start, the reason in
// the renderer's last error (the caller then ends its test with
// `return vxtest::EndWithoutOffscreen(renderer.GetLastError());`).
inline kit::RenderBackend* StartOffscreenRenderer(kit::Renderer& renderer, int32_t width, int32_t height)
{
    auto owned = kit::CreateOffscreenBackend(std::make_unique<kit::HeadlessBackend>());
    kit::RenderBackend* backend = owned.get();
    renderer.SetBackend(std::move(owned));
    kit::VideoConfig config;
    config.width = width;
    config.height = height;
    return renderer.InitEngine(config) ? backend : nullptr;
}

} // namespace kittest
