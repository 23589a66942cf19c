#pragma once
// A flat disc with a fading ring that faces the viewer: a filled centre up
// to the inner radius and a band that fades out to the outer radius. The
// editors mark radii with it. It keeps the 2n + 1 vertices and 9n indices
// of its mesh; without an eye it faces the origin's viewer straight above.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class CircleBillboard
{
public:
    struct Vertex
    {
        float x, y, z;
        uint8_t r, g, b, a;
    };

    // The eye is not owned; null stands for the main camera's position.
    CircleBillboard(const kit::Vector& center, float innerRadius, float outerRadius, int32_t segments,
                    const kit::Vector* eye);

    void SetCenter(const kit::Vector& center);
    void SetInnerRadius(float radius);
    void SetOuterRadius(float radius);
    // Rebuilds with the current values (after the camera moved).
    void Rebuild();
    // Where the main camera is; used when no eye was given.
    void SetMainCameraPosition(const kit::Vector& position) { mMainCamera = position; }

    const std::vector<Vertex>& GetVertices() const { return mVertices; }
    const std::vector<uint16_t>& GetIndices() const { return mIndices; }
    const kit::BoundingBox& GetBox() const { return mBox; }

private:
    kit::Vector mCenter;
    float mInner;
    float mOuter;
    int32_t mSegments;
    const kit::Vector* mEye;
    kit::Vector mMainCamera{0.0f, 0.0f, 10000.0f};
    std::vector<Vertex> mVertices;
    std::vector<uint16_t> mIndices;
    kit::BoundingBox mBox;
};
