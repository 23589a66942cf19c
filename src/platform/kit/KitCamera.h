#pragma once
// The camera and the render context that views through it.
//
// A camera looks along the first column of its rotation; the second column
// is its left and the third its up (KitMath.h). A render context has a size
// in pixels and a field of view; a point d in front of the camera, taken into
// camera space as v = R^T (p - position) (v.x ahead, v.y left, v.z up),
// lands on the screen at
//   x = w/2 * (1 - (v.y / v.x) / tan(fovX / 2)),
//   y = h/2 * (1 - (v.z / v.x) / tan(fovY / 2)),
// (0, 0) being the top-left pixel corner. Screen rays are the inverse.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kit
{

class Entity;
class Texture;

class Camera
{
public:
    void SetPosition(const Vector& position) { mPosition = Vector(position.x, position.y, position.z); }
    const Vector& GetPosition() const { return mPosition; }
    void SetRotationMatrix(const Matrix3& rotation) { mRotation = rotation; }
    const Matrix3& GetRotationMatrix() const { return mRotation; }
    void SetOrientation(const Vector& eulerDegrees) { mRotation = EulerToMatrix(eulerDegrees); }
    Vector GetOrientation() const { return MatrixToEuler(mRotation); }
    Vector GetDirection() const { return mRotation.Column(0); }

private:
    Vector mPosition{0.0f, 0.0f, 0.0f};
    Matrix3 mRotation;
};

// Six planes, normals pointing inwards: a point p is inside a plane when
// n . p + d >= 0.
struct Frustum
{
    Vector planes[6]; // x, y, z normal; w = d

    bool ContainsSphere(const Vector& center, float radius) const;
    bool TouchesBox(const BoundingBox& box) const;
};

class RenderContext
{
public:
    RenderContext();

    void SetSize(int32_t width, int32_t height);
    void GetSize(int32_t& width, int32_t& height) const;

    // Null views through the main camera.
    void SetCamera(Camera* camera) { mCamera = camera; }
    Camera& GetCamera() const;

    // Degrees; a 0 is computed from the other and the aspect ratio (both 0:
    // 90 horizontal).
    void SetFOV(float fovX, float fovY);
    void GetFOV(float& fovX, float& fovY) const;
    void GetFinalFOV(float& fovX, float& fovY) const;
    void SetClipPlanes(float nearClip, float farClip);
    void GetClipPlanes(float& nearClip, float& farClip) const;

    // The context's render flags (the kit's switches; the application's
    // visibility collector reads some of them).
    void SetRenderFlags(uint32_t flags) { mRenderFlags = flags; }
    uint32_t GetRenderFlags() const { return mRenderFlags; }

    // Entities are drawn when their visible bitmask shares a bit with it.
    void SetRenderFilterMask(uint32_t mask) { mRenderFilterMask = mask; }
    uint32_t GetRenderFilterMask() const { return mRenderFilterMask; }

    // A render loop of the context's own: when set, rendering the context
    // runs it instead of drawing what the filter lets through; the loop
    // draws with Renderer::RenderMeshBufferObjects.
    void SetRenderLoop(std::function<void()> loop) { mRenderLoop = std::move(loop); }
    bool HasRenderLoop() const { return static_cast<bool>(mRenderLoop); }
    void RunRenderLoop() const
    {
        if (mRenderLoop)
            mRenderLoop();
    }

    // The targets the context renders into (a colour target and its
    // depth-stencil target); none: the screen.
    void SetRenderTargets(std::shared_ptr<Texture> color, std::shared_ptr<Texture> depth)
    {
        mColorTarget = std::move(color);
        mDepthTarget = std::move(depth);
    }
    const std::shared_ptr<Texture>& GetColorTarget() const { return mColorTarget; }
    const std::shared_ptr<Texture>& GetDepthTarget() const { return mDepthTarget; }
    // The renderer skips a context whose rendering is off.
    void SetRenderingEnabled(bool enabled) { mRenderingEnabled = enabled; }
    bool IsRenderingEnabled() const { return mRenderingEnabled; }

    // Pixels. False when the point is not in front of the camera (x and y
    // untouched); a point off the screen's sides still projects.
    bool Project2D(const Vector& world, float& x, float& y) const;
    // The ray through a pixel: start at the camera, unit direction.
    void GetTraceDirFromScreenPos(float x, float y, Vector& start, Vector& direction) const;

    Frustum GetViewFrustum() const;
    bool IsSphereVisible(const Vector& center, float radius) const;
    // Bitmask and frustum; an entity excluded from the test is visible when
    // its bitmask passes.
    bool IsEntityVisible(const Entity& entity) const;
    // The same against this context's frustum computed beforehand (a caller
    // testing many entities with one camera computes it once).
    bool IsEntityVisible(const Entity& entity, const Frustum& frustum) const;

private:
    Camera* mCamera = nullptr;
    int32_t mWidth = 1024;
    int32_t mHeight = 768;
    float mFovX = 90.0f;
    float mFovY = 0.0f;
    float mNear = 5.0f;
    float mFar = 32000.0f;
    uint32_t mRenderFilterMask = 0xFFFFFFFFu;
    uint32_t mRenderFlags = 0;
    std::function<void()> mRenderLoop;
    std::shared_ptr<Texture> mColorTarget;
    std::shared_ptr<Texture> mDepthTarget;
    bool mRenderingEnabled = true;
};

Camera& GetMainCamera();
RenderContext& GetMainRenderContext();

} // namespace kit
