/*
 * Builds the triangle mesh of a flat disc turned towards a viewing point. The constructor and the
 * setters for centre and radii all end in Rebuild, which recomputes vertices, indices and box from
 * the stored values.
 */
#include "game/world/CircleBillboard.h"

#include <algorithm>
#include <cmath>

namespace
{

// 2n + 1 vertices must fit the 16-bit indices.
constexpr int32_t kMaxSegments = 32767;

} // namespace

// Segments are clamped to 1..32767, so 0 becomes 1 and Rebuild never divides by zero.
CircleBillboard::CircleBillboard(const kit::Vector& center, float innerRadius, float outerRadius,
                                 int32_t segments, const kit::Vector* eye)
    : mCenter(center), mInner(innerRadius), mOuter(outerRadius),
      mSegments(std::clamp(segments, static_cast<int32_t>(1), kMaxSegments)), mEye(eye)
{
    Rebuild();
}

void CircleBillboard::SetCenter(const kit::Vector& center)
{
    mCenter = center;
    Rebuild();
}

void CircleBillboard::SetInnerRadius(float radius)
{
    mInner = radius;
    Rebuild();
}

void CircleBillboard::SetOuterRadius(float radius)
{
    mOuter = radius;
    Rebuild();
}

void CircleBillboard::Rebuild()
{
    const int32_t n = mSegments;
    // The eye is read through its pointer on each rebuild, so it must outlive this object.
    const kit::Vector eye = mEye != nullptr ? *mEye : mMainCamera;
    const kit::Vector v = eye - mCenter;
    kit::Vector up(0.0f, 0.0f, 1.0f);
    kit::Vector a = up.Cross(v);
    // The cross product vanishes when the view runs along z, so y serves as up instead. With the
    // centre at the origin and the default camera, a becomes the x axis and b the y axis.
    if (a.x == 0.0f && a.y == 0.0f && a.z == 0.0f)
    {
        up = kit::Vector(0.0f, 1.0f, 0.0f);
        a = up.Cross(v);
    }
    kit::Vector b = v.Cross(a);
    a = a.Normalized();
    b = b.Normalized();

    // Vertex 0 is the centre, 2i + 1 the inner and 2i + 2 the outer point of segment i.
    mVertices.assign(static_cast<size_t>(2 * n + 1), Vertex{});
    mVertices[0] = Vertex{mCenter.x, mCenter.y, mCenter.z, 255, 0, 0, 150};
    for (int32_t i = 0; i < n; ++i)
    {
        const float angle = static_cast<float>(i) * 2.0f * kit::kPi / static_cast<float>(n);
        const kit::Vector dir = a * std::cos(angle) + b * std::sin(angle);
        const kit::Vector inner = mCenter + dir * mInner;
        const kit::Vector outer = mCenter + dir * mOuter;
        mVertices[static_cast<size_t>(2 * i + 1)] = Vertex{inner.x, inner.y, inner.z, 255, 0, 0, 150};
        mVertices[static_cast<size_t>(2 * i + 2)] = Vertex{outer.x, outer.y, outer.z, 255, 255, 0, 50};
    }
    mIndices.clear();
    mIndices.reserve(static_cast<size_t>(9 * n));
    // The largest index is 2n, at most 65534, which fits 16 bits.
    const auto index = [](int32_t value) { return static_cast<uint16_t>(value); };
    for (int32_t i = 0; i < n; ++i)
    {
        // The modulo joins the last segment to the first and closes the ring.
        const int32_t j = (i + 1) % n;
        mIndices.insert(mIndices.end(), {index(0), index(2 * i + 1), index(2 * j + 1)});
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t j = (i + 1) % n;
        mIndices.insert(mIndices.end(), {index(2 * i + 1), index(2 * i + 2), index(2 * j + 1),
                                         index(2 * j + 1), index(2 * i + 2), index(2 * j + 2)});
    }
    const kit::Vector extent(mOuter, mOuter, mOuter);
    mBox = kit::BoundingBox(mCenter - extent, mCenter + extent);
}
