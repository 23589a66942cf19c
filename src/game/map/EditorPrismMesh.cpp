/*
 * Turns a triangulated outline into a closed band of walls with caps, written as plain triangles
 * into one vertex buffer. Both mesh objects refer to that buffer, so a single Fill changes what
 * either draws. Visibility is separate: Fill leaves it alone, and Show changes only the masks.
 */
#include "game/map/EditorPrismMesh.h"

#include "platform/kit/KitMeshBuffer.h"

#include <cstring>

namespace
{

constexpr int32_t kVertexBytes = 16;
constexpr int32_t kRenderOrder = 512;

// Takes the cursor by reference and moves it one vertex on, so the order of calls is the order in
// the buffer. The position fills bytes 0 to 11 and the colour 12 to 15, matching the layout set in
// Fill.
void Put(uint8_t*& p, const kit::Vector& v, float lift, const uint8_t colour[4])
{
    const float xyz[3] = {v.x, v.y, v.z + lift};
    std::memcpy(p, xyz, 12);
    std::memcpy(p + 12, colour, 4);
    p += kVertexBytes;
}

} // namespace

EditorPrismMesh::EditorPrismMesh() : mBuffer(std::make_shared<kit::MeshBuffer>())
{
    mFillMesh = kit::MeshBufferObject::Create(mBuffer);
    mLineMesh = kit::MeshBufferObject::Create(mBuffer);
    for (const auto& mesh : {mFillMesh, mLineMesh})
    {
        mesh->SetOrder(kRenderOrder, 0);
        mesh->SetVisibleBitmask(0);
    }
}

EditorPrismMesh::~EditorPrismMesh() = default;

void EditorPrismMesh::Fill(const std::vector<kit::Vector>& triangles, const std::vector<kit::Vector>& ring,
                           float height, const uint8_t colour[4], bool bottomCap)
{
    // Whole triangles only: 7 points give 2, and the last point is ignored.
    const int32_t t = static_cast<int32_t>(triangles.size() / 3);
    const int32_t n = static_cast<int32_t>(ring.size());
    // With a bottom cap, a square of 2 triangles and 4 points takes 6 + 6 + 24 = 36 vertices,
    // drawn as 12 triangles.
    const int32_t vertices = 6 * (t + n);
    kit::VertexLayout layout;
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    if (!mBuffer->AllocateVertices(layout, vertices))
        return;
    if (uint8_t* p = mBuffer->LockVertices(0, vertices))
    {
        for (int32_t i = 0; i < 3 * t; ++i)
            Put(p, triangles[static_cast<size_t>(i)], height, colour);
        if (bottomCap)
            for (int32_t i = 0; i < t; ++i)
            {
                // Corners go in as 0, 2, 1, which reverses the winding so this cap faces away from
                // the top one.
                Put(p, triangles[static_cast<size_t>(3 * i)], 0.0f, colour);
                Put(p, triangles[static_cast<size_t>(3 * i + 2)], 0.0f, colour);
                Put(p, triangles[static_cast<size_t>(3 * i + 1)], 0.0f, colour);
            }
        for (int32_t i = 0; i < n; ++i)
        {
            const kit::Vector& a = ring[static_cast<size_t>(i)];
            // The remainder closes the ring: with 4 points, edge 3 runs from point 3 to point 0.
            const kit::Vector& b = ring[static_cast<size_t>((i + 1) % n)];
            Put(p, a, height, colour);
            Put(p, a, 0.0f, colour);
            Put(p, b, height, colour);
            Put(p, b, height, colour);
            Put(p, a, 0.0f, colour);
            Put(p, b, 0.0f, colour);
        }
        mBuffer->UnlockVertices();
    }
    mBuffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    mBuffer->SetPrimitiveCount(2 * (t + n));
}

void EditorPrismMesh::Show(bool show)
{
    mShown = show;
    mFillMesh->SetVisibleBitmask(show ? 0xFFFFFFFFu : 0u);
    mLineMesh->SetVisibleBitmask(show ? 0xFFFFFFFFu : 0u);
}

int32_t EditorPrismMesh::GetVertexCount() const
{
    return mBuffer->GetVertexCount();
}

int32_t EditorPrismMesh::GetPrimitiveCount() const
{
    return mBuffer->GetCurrentPrimitiveCount();
}
