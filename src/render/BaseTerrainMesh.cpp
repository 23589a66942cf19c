/*
 * Builds one square tile of ground as an indexed triangle mesh and hands it to a mesh object for
 * placing and visibility. The constructor allocates the buffers and sets a placeholder box, but
 * the vertices and indices get their contents only in SetHeights, which samples a height grid
 * spanning 16 by 16 tiles. Textures and technique are kept in the mesh buffer, and the getters
 * read them back from there.
 */
#include "render/BaseTerrainMesh.h"

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitVisibilityObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The visibility test flag the tiles toggle when they are made.
constexpr uint32_t kTileTestFlag = 2;
// Half the height of the box a tile has before its heights are set.
constexpr float kFlatBoxHalfHeight = 10.0f;

// Copies bytes because the target is a raw byte pointer into the locked vertex data; the caller
// advances it.
void PutFloats(uint8_t* at, const float* values, int32_t count)
{
    std::memcpy(at, values, static_cast<size_t>(count) * sizeof(float));
}

} // namespace

BaseTerrainMesh::BaseTerrainMesh(Terrain* owner, float centreX, float centreY, float size, int32_t tileX,
                                 int32_t tileY)
    : mOwner(owner), mTileX(tileX), mTileY(tileY), mSize(size)
{
    (void)mOwner;
    (void)mResolution;
    mMeshBuffer = std::make_shared<kit::MeshBuffer>();
    AllocateVertices();
    mMeshBuffer->AllocateIndices(kIndexCount);
    mMeshBuffer->SetPrimitiveType(kit::PrimitiveType::IndexedTriangleList);
    mMeshBuffer->SetResourceName(BLString::Formatted("<baseterrain_mesh_%d_%d>", tileX, tileY).GetText());

    mMeshObject = kit::MeshBufferObject::Create(mMeshBuffer);
    mMeshObject->SetPosition(kit::Vector(centreX, centreY, kBaseHeight));
    mMeshObject->SetOrder(kRenderOrder, 0);
    const float half = size * 0.5f;
    mMeshObject->SetVisibilityBoundingBox(kit::BoundingBox(kit::Vector(-half, -half, -kFlatBoxHalfHeight),
                                                           kit::Vector(half, half, kFlatBoxHalfHeight)));
    // The exclusive or flips the flag rather than setting it: flags 1 become 3, flags 3 become 1.
    // Running this twice would undo it.
    if (const std::shared_ptr<kit::VisibilityObject>& visibility = mMeshObject->GetVisibilityObject())
        visibility->SetVisTestFlags(visibility->GetVisTestFlags() ^ kTileTestFlag);
}

BaseTerrainMesh::~BaseTerrainMesh()
{
    // The object was created on the buffer, so it is let go first; the buffer lives on while
    // anyone else still shares it.
    mMeshObject.reset();
    mMeshBuffer.reset();
}

// Byte offsets of the packed floats: position 0 to 11, normal 12 to 23, texture coordinate 24 to
// 31, tangent 32 to 43. SetHeights writes at the same literal offsets, so both must change
// together, and the stride must be at least 44.
kit::VertexLayout BaseTerrainMesh::Layout()
{
    kit::VertexLayout layout;
    layout.stride = kVertexStride;
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    layout.texCoordOffset = 24;
    // texture coordinate 1 carries the tangent's three floats
    layout.texCoord2Offset = 32;
    return layout;
}

// Only the vertices go; the indices stay allocated. AllocateVertices and then SetHeights must
// follow before the tile has a shape again.
void BaseTerrainMesh::FreeVertices()
{
    mMeshBuffer->AllocateVertices(Layout(), 0);
}

void BaseTerrainMesh::AllocateVertices()
{
    mMeshBuffer->AllocateVertices(Layout(), kVertexCount);
}

// Expects the grid of the whole terrain, row by row, not just this tile's part. With a null grid
// or a size of zero or less, the tile becomes flat at the default height.
void BaseTerrainMesh::SetHeights(const uint16_t* heights, int32_t width, int32_t height)
{
    const bool grid = heights != nullptr && width > 0 && height > 0;
    auto valueAt = [&](int32_t column, int32_t row) -> float
    { return heights[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)]; };

    uint8_t* vertices = mMeshBuffer->LockVertices(0, kVertexCount);
    uint16_t* indices = mMeshBuffer->LockIndices(0, kIndexCount);
    // Both locks are needed; if just one succeeded it is released again, and the old contents and
    // box stay as they were.
    if (vertices == nullptr || indices == nullptr)
    {
        if (vertices != nullptr)
            mMeshBuffer->UnlockVertices();
        if (indices != nullptr)
            mMeshBuffer->UnlockIndices();
        return;
    }
    kit::BoundingBox box;
    const int32_t side = kResolution + 1;
    const float step = mSize / static_cast<float>(kResolution);
    const float half = mSize * 0.5f;
    const float tiles = static_cast<float>(kResolution * 16);
    int32_t written = 0;
    for (int32_t i = 0; i <= kResolution; ++i)
    {
        for (int32_t j = 0; j <= kResolution; ++j)
        {
            // Position within the whole terrain, from 0 to 1. The last column of tile 3 and the
            // first of tile 4 both give 4/16 = 0.25, so neighbouring tiles sample the same heights
            // along their shared edge and leave no gap.
            const float u = static_cast<float>(kResolution * mTileX + j) / tiles;
            const float v = static_cast<float>(kResolution * mTileY + i) / tiles;
            float value = kDefaultHeightValue;
            kit::Vector normal(0.0f, 0.0f, 1.0f);
            if (grid)
            {
                // At u = 0.25 a grid 512 wide gives column 128. At u = 1 the product is 512, one
                // past the end, which the clamp brings back to 511.
                const int32_t gc =
                    std::clamp(static_cast<int32_t>(static_cast<float>(width) * u), 0, width - 1);
                // Grid rows run against y, so v = 0 takes the last row and v = 1 takes row 0.
                const int32_t gr =
                    std::clamp(static_cast<int32_t>(static_cast<float>(height) * (1.0f - v)), 0, height - 1);
                value = valueAt(gc, gr);
                // neighbours outside the grid count as the centre
                auto n = [&](int32_t column, int32_t row)
                {
                    const bool inside = column >= 0 && column < width && row >= 0 && row < height;
                    return (inside ? valueAt(column, row) : value) / 65535.0f;
                };
                // Height differences across the centre tilt the normal away from the rising side.
                // The y difference is row below minus row above because rows run against y. The z
                // part is always positive, so the length is never zero; in a 256 by 256 grid it is
                // 0.015625, and a left-right difference of 1024 raw units tilts the normal about
                // 45 degrees.
                normal = kit::Vector(n(gc - 1, gr) - n(gc + 1, gr), n(gc, gr + 1) - n(gc, gr - 1),
                                     2.0f / static_cast<float>(height) + 2.0f / static_cast<float>(width))
                             .Normalized();
            }
            const kit::Vector t1(normal.y, -normal.x, 0.0f);
            const kit::Vector t2(-normal.z, 0.0f, normal.x);
            // Both candidates are perpendicular to the normal. Taking the longer avoids
            // normalising a zero vector: on flat ground t1 is zero and t2 gives (-1, 0, 0).
            const kit::Vector tangent = (t1.LengthSquared() > t2.LengthSquared() ? t1 : t2).Normalized();
            const kit::Vector position(static_cast<float>(j) * step - half,
                                       static_cast<float>(i) * step - half, value * kHeightScale);
            box.Inflate(position);

            uint8_t* at = vertices + static_cast<size_t>(i * side + j) * kVertexStride;
            const float p[3] = {position.x, position.y, position.z};
            const float nrm[3] = {normal.x, normal.y, normal.z};
            const float uv[2] = {static_cast<float>(j) / static_cast<float>(kResolution),
                                 1.0f - static_cast<float>(i) / static_cast<float>(kResolution)};
            const float t[3] = {tangent.x, tangent.y, tangent.z};
            PutFloats(at, p, 3);
            PutFloats(at + 12, nrm, 3);
            PutFloats(at + 24, uv, 2);
            PutFloats(at + 32, t, 3);

            if (i < kResolution && j < kResolution)
            {
                const int32_t n = i * side + j;
                // Two triangles share the diagonal from n + 1 to n + side, both counter-clockwise
                // seen from above. The last row and column start no quad, and the indices are 16
                // bits wide, so side * side may not exceed 65536.
                const int32_t quad[6] = {n + 1, n + side, n, n + side + 1, n + side, n + 1};
                for (const int32_t index : quad)
                    indices[written++] = static_cast<uint16_t>(index);
            }
        }
    }
    mMeshBuffer->UnlockIndices();
    mMeshBuffer->UnlockVertices();
    // Replaces the constructor's placeholder, which reaches only 10 units up and down and would
    // not enclose higher ground.
    mMeshObject->SetVisibilityBoundingBox(box);
}

void BaseTerrainMesh::SetTextures(std::shared_ptr<kit::Texture> colour, std::shared_ptr<kit::Texture> normal)
{
    mMeshBuffer->SetBaseTextureObject(std::move(colour));
    mMeshBuffer->SetChannelTexture(kNormalChannel, std::move(normal));
}

std::shared_ptr<kit::Texture> BaseTerrainMesh::GetBaseTexture() const
{
    return mMeshBuffer->GetBaseTexture();
}

std::shared_ptr<kit::Texture> BaseTerrainMesh::GetNormalTexture() const
{
    return mMeshBuffer->GetChannelTexture(kNormalChannel);
}

void BaseTerrainMesh::SetTechnique(std::shared_ptr<kit::Technique> technique)
{
    mMeshBuffer->SetDefaultTechnique(std::move(technique));
}

std::shared_ptr<kit::Technique> BaseTerrainMesh::GetTechnique() const
{
    return mMeshBuffer->GetDefaultTechnique();
}

kit::BoundingBox BaseTerrainMesh::GetWorldBox() const
{
    if (const std::shared_ptr<kit::VisibilityObject>& visibility = mMeshObject->GetVisibilityObject())
        return visibility->GetBoundingBox();
    // Without a visibility object, the box last set here is in the tile's own coordinates and has
    // to be moved by the object's position.
    return mMeshObject->GetVisibilityBoundingBox().Transformed(kit::Matrix3(), mMeshObject->GetPosition());
}
