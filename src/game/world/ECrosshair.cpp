/*
 * Draws a screen-space cross as a four-vertex strip whose corners are computed in clip space on
 * the CPU. The constructor builds mesh, textures and technique once; afterwards SetCentre stores a
 * new centre and has FillVertices rewrite the same four vertices. Since pixels are turned into
 * clip space there, a change of screen size shows after the next fill.
 */
#include "game/world/ECrosshair.h"

#include "game/scene/SceneAppHooks.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{

constexpr int32_t kVertexCount = 4;
constexpr const char* kCrosshairTexture = "base:textures/crosshair.dds";

kit::VertexLayout CrosshairLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(ECrosshair::Vertex));
    layout.positionOffset = static_cast<int32_t>(offsetof(ECrosshair::Vertex, x));
    layout.texCoordOffset = static_cast<int32_t>(offsetof(ECrosshair::Vertex, u0));
    layout.texCoord2Offset = static_cast<int32_t>(offsetof(ECrosshair::Vertex, u1));
    return layout;
}

} // namespace

ECrosshair::ECrosshair()
{
    mMesh = std::make_shared<kit::MeshBuffer>();
    mMesh->AllocateVertices(CrosshairLayout(), kVertexCount);
    mMesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    mMeshObject = kit::MeshBufferObject::Create(mMesh);
    mMeshObject->SetOrder(kRenderStage, 0);
    // the render loop lets it through while it is shown
    mMeshObject->SetVisibleBitmask(0);

    // the cross samples the rendered view; without one it is drawn plainly
    const SceneAppHooks& hooks = GetSceneAppHooks();
    std::shared_ptr<kit::Texture> view =
        hooks.sceneRenderTargetTexture ? hooks.sceneRenderTargetTexture() : nullptr;
    if (view)
        mMesh->SetChannelTexture(0, view);
    mMesh->SetChannelTexture(1, kCrosshairTexture);
    // The technique has to match the channels: the full one is chosen when channel 0 holds the
    // rendered view, the simple one when there is no view to sample.
    mTechnique = kit::GetShaderLibraryManager().CreateTechnique(view ? "crosshair" : "crosshair_simple", "");
    mMesh->SetDefaultTechnique(mTechnique);
    FillVertices();
    mShown = 0;
}

ECrosshair::~ECrosshair()
{
    mMeshObject.reset();
    mMesh.reset();
    mTechnique.reset();
}

void ECrosshair::SetCentre(const kit::Vector& centre)
{
    mCentre = centre;
    FillVertices();
}

void ECrosshair::FillVertices()
{
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    // a screen of no size would put the quad at infinity
    const float width = static_cast<float>(std::max(video.width, 1));
    const float height = static_cast<float>(std::max(video.height, 1));
    const float x = mCentre.x;
    const float y = mCentre.y;
    const float u1 = x / width;
    const float v1 = y / height;
    // Pixel y runs down and clip y runs up, hence the flipped sign. On a 1920 by 1080 screen with
    // the centre at (960, 540), the left edge at pixel 860 becomes about -0.104 and the top edge
    // at 440 about 0.185, while u1 and v1 are 0.5 at each corner.
    auto clip = [&](float px, float py, float u0, float v0)
    { return Vertex{px / width * 2.0f - 1.0f, 1.0f - py / height * 2.0f, 0.0f, u0, v0, u1, v1}; };
    // Top left, bottom left, top right, bottom right is the order in which a strip forms the quad
    // from two triangles.
    const Vertex vertices[kVertexCount] = {
        clip(x - kHalfSize, y - kHalfSize, 0.0f, 0.0f),
        clip(x - kHalfSize, y + kHalfSize, 0.0f, 1.0f),
        clip(x + kHalfSize, y - kHalfSize, 1.0f, 0.0f),
        clip(x + kHalfSize, y + kHalfSize, 1.0f, 1.0f),
    };
    if (uint8_t* bytes = mMesh->LockVertices(0, kVertexCount))
    {
        std::memcpy(bytes, vertices, sizeof(vertices));
        mMesh->UnlockVertices();
    }
    mMesh->SetPrimitiveCount(2);
}
