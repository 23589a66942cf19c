#pragma once
// The aiming cross that follows the mouse while a person of the local
// player aims. It is a quad of 200 x 200 pixels around its centre, given in
// clip space so that it needs no camera; its second texture coordinate set
// carries the centre in screen fractions, which the crosshair technique uses
// to sample the rendered view. The scene owns the one instance; the render
// loop draws it only while it is flagged shown, and the game controller
// clears the flag every tick.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Technique;
} // namespace kit

class ECrosshair
{
public:
    // Half the side of the cross in pixels.
    static constexpr float kHalfSize = 100.0f;
    static constexpr int32_t kRenderStage = 0x10000000;

    struct Vertex
    {
        float x, y, z;
        float u0, v0;
        float u1, v1;
    };
    static_assert(sizeof(Vertex) == 28);

    ECrosshair();
    ~ECrosshair();
    ECrosshair(const ECrosshair&) = delete;
    ECrosshair& operator=(const ECrosshair&) = delete;

    void SetShown(int32_t shown) { mShown = shown; }
    int32_t GetShown() const { return mShown; }
    // x and y in screen pixels.
    void SetCentre(const kit::Vector& centre);
    const kit::Vector& GetCentre() const { return mCentre; }
    // Rebuilds the quad around the centre for the current screen size.
    void FillVertices();

    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMeshObject() const { return mMeshObject; }
    const std::shared_ptr<kit::Technique>& GetTechnique() const { return mTechnique; }

private:
    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::shared_ptr<kit::Technique> mTechnique;
    int32_t mShown = 0;
    kit::Vector mCentre{0.0f, 0.0f, 0.0f, 1.0f};
};
