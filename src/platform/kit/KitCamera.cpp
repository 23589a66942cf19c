/*
 * Turns a camera's position and rotation, a size in pixels and a field of view into projected
 * points, screen rays and visibility answers. Projection, rays and the frustum take their angles
 * from GetFinalFOV, so they agree on what the screen covers. The visibility tests build a frustum
 * of inward-facing planes, or take one computed beforehand, and reject whatever lies wholly behind
 * a single plane. A context without a camera of its own shares the main one, so moving that camera
 * changes the answers of each such context.
 */
#include "platform/kit/KitCamera.h"

#include "platform/kit/KitEntity.h"

#include <cmath>

namespace kit
{

// Rejects a sphere only when it lies wholly outside one plane, so one that straddles a plane
// passes: with radius 2, a signed distance of -1.5 passes and -3 fails. The comparison with radius
// needs unit normals, which GetViewFrustum provides.
bool Frustum::ContainsSphere(const Vector& center, float radius) const
{
    for (const Vector& p : planes)
    {
        if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius)
            return false;
    }
    return true;
}

// If even the farthest corner is behind a plane, the whole box is. The test is conservative: a big
// box near a frustum edge can pass without touching it.
bool Frustum::TouchesBox(const BoundingBox& box) const
{
    if (!box.IsValid())
        return false;
    for (const Vector& p : planes)
    {
        // The corner farthest along the plane's normal.
        const Vector far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                         p.z >= 0.0f ? box.max.z : box.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f)
            return false;
    }
    return true;
}

RenderContext::RenderContext() = default;

void RenderContext::SetSize(int32_t width, int32_t height)
{
    // At least one pixel a side, because GetFinalFOV divides by the height and the screen rays
    // divide by both.
    mWidth = width > 0 ? width : 1;
    mHeight = height > 0 ? height : 1;
}

void RenderContext::GetSize(int32_t& width, int32_t& height) const
{
    width = mWidth;
    height = mHeight;
}

Camera& RenderContext::GetCamera() const
{
    return mCamera ? *mCamera : GetMainCamera();
}

void RenderContext::SetFOV(float fovX, float fovY)
{
    mFovX = fovX;
    mFovY = fovY;
}

void RenderContext::GetFOV(float& fovX, float& fovY) const
{
    fovX = mFovX;
    fovY = mFovY;
}

void RenderContext::GetFinalFOV(float& fovX, float& fovY) const
{
    const float aspect = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    float x = mFovX;
    float y = mFovY;
    // With both angles unset x becomes 90 first, and the branches below then derive y from it. At
    // 1024 x 768 that gives y = 2 * atan(1 / 1.333), about 73.7 degrees.
    if (x <= 0.0f && y <= 0.0f)
        x = 90.0f;
    if (x <= 0.0f)
        x = 2.0f * std::atan(std::tan(y * 0.5f * kDegToRad) * aspect) * kRadToDeg;
    else if (y <= 0.0f)
        y = 2.0f * std::atan(std::tan(x * 0.5f * kDegToRad) / aspect) * kRadToDeg;
    fovX = x;
    fovY = y;
}

void RenderContext::SetClipPlanes(float nearClip, float farClip)
{
    mNear = nearClip;
    mFar = farClip;
}

void RenderContext::GetClipPlanes(float& nearClip, float& farClip) const
{
    nearClip = mNear;
    farClip = mFar;
}

bool RenderContext::Project2D(const Vector& world, float& x, float& y) const
{
    const Camera& cam = GetCamera();
    const Vector v = cam.GetRotationMatrix().TransformInverse(world - cam.GetPosition());
    // Points behind the camera would project mirrored, and a depth near zero would blow up the
    // divisions below.
    if (v.x < 0.001f)
        return false;
    float fx;
    float fy;
    GetFinalFOV(fx, fy);
    const float tx = std::tan(fx * 0.5f * kDegToRad);
    const float ty = std::tan(fy * 0.5f * kDegToRad);
    // Left is positive in camera space but x grows to the right, hence the subtraction. At width
    // 1024 and 90 degrees, v.y / v.x = 0.5 gives 512 * (1 - 0.5) = 256.
    x = static_cast<float>(mWidth) * 0.5f * (1.0f - (v.y / v.x) / tx);
    y = static_cast<float>(mHeight) * 0.5f * (1.0f - (v.z / v.x) / ty);
    return true;
}

void RenderContext::GetTraceDirFromScreenPos(float x, float y, Vector& start, Vector& direction) const
{
    const Camera& cam = GetCamera();
    float fx;
    float fy;
    GetFinalFOV(fx, fy);
    // Project2D solved for the slope at depth 1: x = 256 of 1024 at 90 degrees gives 0.5 to the
    // left.
    const float left = (1.0f - 2.0f * x / static_cast<float>(mWidth)) * std::tan(fx * 0.5f * kDegToRad);
    const float up = (1.0f - 2.0f * y / static_cast<float>(mHeight)) * std::tan(fy * 0.5f * kDegToRad);
    direction = cam.GetRotationMatrix() * Vector(1.0f, left, up);
    direction.Normalize();
    start = cam.GetPosition();
}

Frustum RenderContext::GetViewFrustum() const
{
    const Camera& cam = GetCamera();
    const Matrix3& r = cam.GetRotationMatrix();
    const Vector pos = cam.GetPosition();
    const Vector fwd = r.Column(0);
    const Vector left = r.Column(1);
    const Vector up = r.Column(2);
    float fx;
    float fy;
    GetFinalFOV(fx, fy);
    const float hx = fx * 0.5f * kDegToRad;
    const float hy = fy * 0.5f * kDegToRad;
    // Builds a plane through the camera position. Scaling the normal to unit length makes n . p +
    // d a true distance, which the sphere test relies on.
    auto plane = [&pos](const Vector& n)
    {
        const Vector u = n.Normalized();
        return Vector(u.x, u.y, u.z, -u.Dot(pos));
    };
    Frustum f;
    // Side planes through the camera, normals turned inwards.
    f.planes[0] = plane(fwd * std::sin(hx) - left * std::cos(hx));
    // Planes 0 and 1 bound the left and right sides, 2 and 3 the top and bottom.
    f.planes[1] = plane(fwd * std::sin(hx) + left * std::cos(hx));
    f.planes[2] = plane(fwd * std::sin(hy) - up * std::cos(hy));
    f.planes[3] = plane(fwd * std::sin(hy) + up * std::cos(hy));
    const Vector n = fwd.Normalized();
    // Near and far are measured along the view direction: with a near clip of 5, a point 8 ahead
    // scores 3 here.
    f.planes[4] = Vector(n.x, n.y, n.z, -n.Dot(pos) - mNear);
    f.planes[5] = Vector(-n.x, -n.y, -n.z, n.Dot(pos) + mFar);
    return f;
}

bool RenderContext::IsSphereVisible(const Vector& center, float radius) const
{
    return GetViewFrustum().ContainsSphere(center, radius);
}

bool RenderContext::IsEntityVisible(const Entity& entity) const
{
    if ((entity.GetVisibleBitmask() & mRenderFilterMask) == 0)
        return false;
    if (entity.GetExcludeFromVisTest())
        return true;
    return IsEntityVisible(entity, GetViewFrustum());
}

bool RenderContext::IsEntityVisible(const Entity& entity, const Frustum& frustum) const
{
    if ((entity.GetVisibleBitmask() & mRenderFilterMask) == 0)
        return false;
    if (entity.GetExcludeFromVisTest())
        return true;
    const BoundingBox box = entity.GetWorldBoundingBox();
    // Without a valid box the entity counts as a point at its position; TouchesBox would always
    // reject it.
    if (!box.IsValid())
        return frustum.ContainsSphere(entity.GetPosition(), 0.0f);
    return frustum.TouchesBox(box);
}

Camera& GetMainCamera()
{
    static Camera camera;
    return camera;
}

RenderContext& GetMainRenderContext()
{
    static RenderContext context;
    return context;
}

} // namespace kit
