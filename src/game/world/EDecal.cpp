/*
 * Lays a textured rectangle over the ground as a grid mesh, and stores that mesh in map and save
 * records. Rebuild makes it from size, rotation and position: it traces the ground height under
 * each vertex, derives normals, tangents and boxes, and uploads the result. Reading a record skips
 * Rebuild and uploads the stored vertices after checking counts and indices. Vertices and the
 * local box are relative to mPosition, with the rotation already worked into them, so the world
 * box is the local one moved. SetTexture resets the size, so a stored size has to be assigned
 * after it.
 */
#include "game/world/EDecal.h"

#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitVisibilityObject.h"
#include "render/TerrainSectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace maprecord;

namespace
{

// The offsets follow the members of DecalVertex: three floats of position, two of texture
// coordinates, three of normal and three of tangent, 44 bytes in all. The tangent travels as the
// second texture coordinate set.
kit::VertexLayout DecalLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(DecalVertex));
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.normalOffset = 20;
    layout.texCoord2Offset = 32;
    return layout;
}

// Tiles along one side: whole tiles, plus one for a remainder of 1 or more,
// which is the last tile's size.
struct TileRun
{
    int32_t count = 0;
    float remainder = 0.0f;
    // With tiles of 64, say, a length of 150 gives three tiles of 64, 64 and 22, while 128.5 gives
    // two, because a remainder of 0.5 gets no tile of its own.
    float SizeOf(int32_t index) const
    {
        return (remainder >= 1.0f && index == count - 1) ? remainder : EDecal::kTileSize;
    }
};

TileRun TilesAlong(float length)
{
    TileRun run;
    // Written as a negation so that a length that is not a number also gives no tiles.
    if (!(length > 0.0f))
        return run;
    // far more tiles than a mesh can hold are cut by the caller anyway
    if (length / EDecal::kTileSize >= 1048576.0f)
    {
        // The cap comes before the conversion to int32_t below, which would be undefined for a
        // quotient too large for that type.
        run.count = 1048576;
        return run;
    }
    run.remainder = std::fmod(length, EDecal::kTileSize);
    run.count = static_cast<int32_t>(length / EDecal::kTileSize) + (run.remainder >= 1.0f ? 1 : 0);
    return run;
}

} // namespace

EDecal::EDecal() : EActor(kActorDecal)
{
    CreateMesh(1u);
}

// The base is built anew, so the copy does not take over the source's actor fields. It has the
// look and size of the source but an empty mesh and no position from it, and Rebuild has to run
// once it is placed.
EDecal::EDecal(const EDecal& source) : EActor(kActorDecal)
{
    // CreateMesh applies the sort order, so the order is copied first.
    mOrder = source.mOrder;
    CreateMesh(0xFFFFFFFFu);
    // This measures the texture and sets the size from it; the two assignments that follow replace
    // that with the source's size.
    SetTexture(source.mTextureName);
    mWidth = source.mWidth;
    mHeight = source.mHeight;
    mRotation = source.mRotation;
}

EDecal::~EDecal()
{
    // The terrain under the decal is marked while the box is still known, so that the sectors it
    // covered are refreshed without it.
    if (HasValidWorldBox())
        MarkTerrain();
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(this, true);
    mImages.Release();
    // The visibility object was given a raw pointer to the mesh object, so it has to let go of it
    // before the shared pointer is released.
    if (mMeshObject != nullptr && mMeshObject->GetVisibilityObject() != nullptr)
        mMeshObject->GetVisibilityObject()->RemoveObject(mMeshObject.get());
}

void EDecal::CreateMesh(uint32_t visibleMask)
{
    mMeshBuffer = std::make_shared<kit::MeshBuffer>();
    mMeshBuffer->AllocateVertices(DecalLayout(), 0);
    mMeshBuffer->AllocateIndices(0);
    mMeshBuffer->SetPrimitiveType(kit::PrimitiveType::IndexedTriangleList);
    mMeshBuffer->SetPrimitiveCount(-1);
    mMeshBuffer->SetResourceName("<EDecal_mesh>");
    mMeshObject = kit::MeshBufferObject::Create(mMeshBuffer);
    ApplyOrder();
    mMeshObject->SetVisibleBitmask(visibleMask);
    mMeshBuffer->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique("editor_decal", ""));
}

void EDecal::ApplyOrder()
{
    // A higher order gives a lower sort key: order 3 sorts at kSortKeyBase - 3. The key is not
    // derived anywhere else, so a change of mOrder needs this call to take effect.
    if (mMeshObject != nullptr)
        mMeshObject->SetOrder(kRenderStage, kSortKeyBase - mOrder);
}

bool EDecal::HasValidWorldBox() const
{
    // A flat box, with equal minimum and maximum on an axis, counts as valid. The test keeps a
    // decal that was never placed from marking terrain.
    return !mBoxEmpty && mBoxMin.x <= mBoxMax.x && mBoxMin.y <= mBoxMax.y && mBoxMin.z <= mBoxMax.z;
}

void EDecal::MarkTerrain() const
{
    MarkTerrainSectorsDirty(kit::BoundingBox(mBoxMin, mBoxMax));
}

// Besides changing the images this overwrites the size with two units per texel: a texture of 256
// by 128 gives a decal of 512 by 256.
void EDecal::SetTexture(const BLWString& name)
{
    mTextureName = name;
    BLString diffuse;
    BLString normal;
    GroundTextureFiles(name.ToNarrow(), diffuse, normal);
    mImages.Acquire(diffuse, normal);
    mMeshBuffer->SetChannelTexture(0, diffuse.GetText());
    mMeshBuffer->SetChannelTexture(1, normal.GetText());
    // without a texture there is nothing to measure: the decal has no size
    const std::shared_ptr<kit::Texture> texture = mMeshBuffer->GetChannelTexture(0);
    mWidth = 2.0f * static_cast<float>(texture != nullptr ? texture->GetTextureWidth() : 0);
    mHeight = 2.0f * static_cast<float>(texture != nullptr ? texture->GetTextureHeight() : 0);
}

// The old box is used first, to mark the terrain and leave the grid, and is then replaced. The
// terrain is marked again at the end, so both the place left and the place taken are refreshed.
void EDecal::Rebuild()
{
    EScene* scene = EScene::GetInstance();
    if (HasValidWorldBox())
        MarkTerrain();
    if (scene != nullptr)
        scene->GetGrid().RemoveActor(this, true);

    TileRun columns = TilesAlong(mWidth);
    TileRun rows = TilesAlong(mHeight);
    // The indices are 16-bit and the record holds one vertex count, so the
    // mesh cannot be split: a decal that needs more vertices is cut down to
    // whole tiles, the longer side first.
    if (static_cast<int64_t>(columns.count + 1) * (rows.count + 1) > kMaxVertices)
    {
        // Should kMaxVertices be 65536, a grid of 1000 by 99 tiles would need 1001 * 100 = 100100
        // vertices. The longer side is then cut to 65536 / 100 - 1 = 654 tiles, which makes 655 *
        // 100 = 65500.
        const bool widthLonger = columns.count >= rows.count;
        TileRun& longer = widthLonger ? columns : rows;
        TileRun& shorter = widthLonger ? rows : columns;
        // The shorter side is capped at 255 tiles, or 256 vertices, so that the division below
        // leaves room for the longer one.
        if (shorter.count + 1 > 256)
            shorter = TileRun{255, 0.0f};
        longer = TileRun{kMaxVertices / (shorter.count + 1) - 1, 0.0f};
        const float oldWidth = mWidth;
        const float oldHeight = mHeight;
        // Taking the minimum keeps a side from growing when its last tile is a partial one and the
        // tile count times the tile size exceeds its length.
        mWidth = std::min(mWidth, static_cast<float>(columns.count) * kTileSize);
        mHeight = std::min(mHeight, static_cast<float>(rows.count) * kTileSize);
        // a side that kept its tiles keeps its remainder
        columns = TilesAlong(mWidth);
        rows = TilesAlong(mHeight);
        ConsolePrintf("!Decal %d of %.0f x %.0f needs more than %d vertices; cut to %.0f x %.0f", mId,
                      oldWidth, oldHeight, kMaxVertices, mWidth, mHeight);
    }
    const float w = mWidth;
    const float h = mHeight;

    // The corners turn by the rotation in degrees with the full pi, as the
    // terrain painter turns the baked decal by the same radians; a rounder
    // pi would leave the editor's mesh beside the painted texture.
    const kit::Matrix3 turn = kit::EulerToMatrix(mRotation * 180.0f / kit::kPi, 0.0f, 0.0f);
    // The corners turn around the decal's centre: a is at minus width and minus height, b at plus
    // height, c at plus both, d at plus width. So e1 points along the width and e2 along the
    // height.
    const kit::Vector a = turn * kit::Vector(-w / 2.0f, -h / 2.0f, 0.0f) + mPosition;
    const kit::Vector b = turn * kit::Vector(-w / 2.0f, h / 2.0f, 0.0f) + mPosition;
    const kit::Vector c = turn * kit::Vector(w / 2.0f, h / 2.0f, 0.0f) + mPosition;
    const kit::Vector d = turn * kit::Vector(w / 2.0f, -h / 2.0f, 0.0f) + mPosition;
    const kit::Vector e1 = (d - a).Normalized();
    const kit::Vector e2 = (b - a).Normalized();

    const int32_t nx = columns.count;
    const int32_t ny = rows.count;
    std::vector<DecalVertex> vertices(static_cast<size_t>(nx + 1) * (ny + 1));
    // The box starts inside out, so the first vertex sets both of its ends.
    kit::BoundingBox box(kit::Vector(1e30f, 1e30f, 1e30f), kit::Vector(-1e30f, -1e30f, -1e30f));
    // Until a trace hits something, vertices lie at the height of mPosition itself.
    float lastZ = 0.0f;
    // The walk starts at corner c and runs backwards along e1 and then e2, ending at a. The
    // texture coordinate is therefore written as 1 - u, which makes it 1 at c and lets it fall
    // towards b.
    kit::Vector rowStart = c;
    float v = 0.0f;
    size_t k = 0;
    for (int32_t row = 0; row <= ny; ++row)
    {
        kit::Vector p = rowStart;
        float u = 0.0f;
        for (int32_t column = 0; column <= nx; ++column, ++k)
        {
            DecalVertex& vertex = vertices[k];
            std::memset(&vertex, 0, sizeof vertex);
            BLTraceHit hit;
            // A vertical line through the world finds the ground. The extra 8 units hold the mesh
            // above it: a hit at z = 120 with the decal at z = 100 stores 28.
            if (TraceWorldLine(kit::Vector(p.x, p.y, 16000.0f), kit::Vector(p.x, p.y, -16000.0f),
                               kBLTracePhysics, &hit, -1, nullptr))
                lastZ = hit.point.z - mPosition.z + 8.0f;
            // a miss keeps the height of the last hit
            const kit::Vector at = hit.hit ? hit.point : p;
            vertex.x = at.x - mPosition.x;
            vertex.y = at.y - mPosition.y;
            vertex.z = lastZ;
            vertex.u = 1.0f - u;
            vertex.v = v;
            box.Inflate(kit::Vector(vertex.x, vertex.y, vertex.z));
            // The step after the last vertex of a row has no effect, as p and u start afresh with
            // the next row.
            const float step = columns.SizeOf(column);
            p -= e1 * step;
            u += step / w;
        }
        const float step = rows.SizeOf(row);
        rowStart -= e2 * step;
        v += step / h;
    }

    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(6) * nx * ny);
    auto position = [&vertices](uint16_t i)
    { return kit::Vector(vertices[i].x, vertices[i].y, vertices[i].z); };
    auto addNormal = [&](uint16_t i0, uint16_t i1, uint16_t i2)
    {
        // The cross product is not normalized, so a triangle weighs in by its area when the
        // normals of a shared vertex are added up. The sums start from the zeros that memset left.
        const kit::Vector n = (position(i0) - position(i1)).Cross(position(i0) - position(i2));
        for (uint16_t i : {i0, i1, i2})
        {
            vertices[i].nx += n.x;
            vertices[i].ny += n.y;
            vertices[i].nz += n.z;
        }
    };
    for (int32_t row = 0; row < ny; ++row)
    {
        for (int32_t column = 0; column < nx; ++column)
        {
            // With nx = 3, row 1 and column 2 give first = 1 * 4 + 2 = 6, right = 7, below = 10
            // and diagonal = 11, hence the triangles 6, 7, 11 and 6, 11, 10. The numbers fit 16
            // bits because the vertex count was cut above.
            const auto first = static_cast<uint16_t>(row * (nx + 1) + column);
            const auto right = static_cast<uint16_t>(first + 1);
            const auto below = static_cast<uint16_t>(first + nx + 1);
            const auto diagonal = static_cast<uint16_t>(first + nx + 2);
            indices.insert(indices.end(), {first, right, diagonal, first, diagonal, below});
            addNormal(first, right, diagonal);
            addNormal(first, diagonal, below);
        }
    }
    for (DecalVertex& vertex : vertices)
    {
        kit::Vector n(vertex.nx, vertex.ny, vertex.nz);
        n.Normalize();
        // The tangent is perpendicular to the normal. Two axes are tried and the longer product
        // wins, since an axis nearly parallel to the normal gives almost nothing: on flat ground
        // t1 is zero and t2 is (-1, 0, 0).
        const kit::Vector t1 = n.Cross(kit::Vector(0.0f, 0.0f, 1.0f));
        const kit::Vector t2 = n.Cross(kit::Vector(0.0f, 1.0f, 0.0f));
        const kit::Vector t = (t1.Length() > t2.Length() ? t1 : t2).Normalized();
        vertex.nx = n.x;
        vertex.ny = n.y;
        vertex.nz = n.z;
        vertex.tx = t.x;
        vertex.ty = t.y;
        vertex.tz = t.z;
    }

    mLocalBox = box;
    mMeshObject->SetVisibilityBoundingBox(mLocalBox);
    if (mMeshObject->GetVisibilityObject() != nullptr)
        mMeshObject->GetVisibilityObject()->SetBoundsChanged();
    // The world box is derived from the new local box and has to stand before the decal enters the
    // grid again.
    PlaceWorldBox();
    UploadMesh(vertices, indices);
    // Two triangles for each tile; a decal without tiles in one direction has none.
    mTriangleCount = 2 * nx * ny;
    mMeshBuffer->SetPrimitiveCount(mTriangleCount);
    mMeshObject->SetPosition(mPosition);
    if (scene != nullptr)
        scene->GetGrid().InsertActor(this);
    MarkTerrain();
}

void EDecal::PlaceWorldBox()
{
    // Extending without this reset would join the new box to the old one and leave the decal
    // covering its former place as well. Moving the corners is enough, because the local box was
    // measured on turned vertices.
    ResetBoundingBox();
    ExtendBoundingBox(mLocalBox.min + mPosition, mLocalBox.max + mPosition);
}

bool EDecal::UploadMesh(const std::vector<DecalVertex>& vertices, const std::vector<uint16_t>& indices)
{
    const auto vertexCount = static_cast<int32_t>(vertices.size());
    const auto indexCount = static_cast<int32_t>(indices.size());
    // Both buffers are resized to the exact counts before anything is copied. With a count of 0
    // the matching buffer is not locked.
    if (!mMeshBuffer->AllocateVertices(DecalLayout(), vertexCount) ||
        !mMeshBuffer->AllocateIndices(indexCount))
        return false;
    if (vertexCount > 0)
    {
        std::memcpy(mMeshBuffer->LockVertices(0, vertexCount), vertices.data(),
                    vertices.size() * sizeof(DecalVertex));
        mMeshBuffer->UnlockVertices();
    }
    if (indexCount > 0)
    {
        std::memcpy(mMeshBuffer->LockIndices(0, indexCount), indices.data(),
                    indices.size() * sizeof(uint16_t));
        mMeshBuffer->UnlockIndices();
    }
    return true;
}

std::vector<DecalVertex> EDecal::GetVertices() const
{
    // The vertices are kept nowhere but in the mesh buffer, so saving reads them back from there.
    std::vector<DecalVertex> vertices(static_cast<size_t>(mMeshBuffer->GetVertexCount()));
    if (!vertices.empty())
    {
        std::memcpy(vertices.data(), mMeshBuffer->LockVertices(0, mMeshBuffer->GetVertexCount()),
                    vertices.size() * sizeof(DecalVertex));
        mMeshBuffer->UnlockVertices();
    }
    return vertices;
}

std::vector<uint16_t> EDecal::GetIndices() const
{
    std::vector<uint16_t> indices(static_cast<size_t>(mMeshBuffer->GetIndexCount()));
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = mMeshBuffer->GetIndex(static_cast<int32_t>(i));
    return indices;
}

void EDecal::RaiseOrder()
{
    // At the limit the order stays as it is. SetOrder, in contrast, takes its value without a
    // limit.
    if (mOrder < kMaxOrder)
        ++mOrder;
    ApplyOrder();
}

void EDecal::LowerOrder()
{
    if (mOrder > kMinOrder)
        --mOrder;
    ApplyOrder();
}

void EDecal::SetOrder(int32_t order)
{
    mOrder = order;
    ApplyOrder();
}

void EDecal::SetVisible(bool visible)
{
    // The whole mask is replaced, so showing a decal again sets each bit and not the single bit
    // that the default constructor uses.
    if (mMeshObject != nullptr)
        mMeshObject->SetVisibleBitmask(visible ? 0xFFFFFFFFu : 0u);
}

std::shared_ptr<kit::VisibilityObject> EDecal::GetVisibilityObject() const
{
    return mMeshObject != nullptr ? mMeshObject->GetVisibilityObject() : nullptr;
}

void EDecal::SetVisibilityObject(const std::shared_ptr<kit::VisibilityObject>& object)
{
    // Null is ignored, so this attaches the decal to a visibility object but cannot detach it.
    if (mMeshObject == nullptr || object == nullptr)
        return;
    object->AddObject(mMeshObject.get());
    object->SetBoundsChanged();
}

void EDecal::SetVisibilityBox(const kit::BoundingBox& box)
{
    if (mMeshObject == nullptr)
        return;
    // The visibility object is told after the box has changed, so that it does not go on with the
    // old bounds.
    mMeshObject->SetVisibilityBoundingBox(box);
    if (mMeshObject->GetVisibilityObject() != nullptr)
        mMeshObject->GetVisibilityObject()->SetBoundsChanged();
}

// --- map record ---

bool EDecal::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    const std::vector<DecalVertex> vertices = GetVertices();
    const std::vector<uint16_t> indices = GetIndices();
    // Once a write fails, ok stays false and the remaining writes are skipped, although the loops
    // run on. After the counts, 4 vertices and 6 indices take 4 * 44 + 6 * 2 + 24 = 212 bytes, the
    // last 24 being the local box.
    bool ok = WriteInt(file, kDecalMapVersion) && WriteWStringToFile(file, mTextureName) &&
              WriteFloat(file, mRotation) && WriteFloat(file, mWidth) && WriteFloat(file, mHeight) &&
              WriteFloat(file, mPosition.x) && WriteFloat(file, mPosition.y) &&
              WriteFloat(file, mPosition.z) && WriteInt(file, mOrder) &&
              WriteInt(file, static_cast<int32_t>(vertices.size())) &&
              WriteInt(file, static_cast<int32_t>(indices.size())) && WriteInt(file, mTriangleCount);
    for (const DecalVertex& vertex : vertices)
    {
        const float values[11] = {vertex.x,  vertex.y,  vertex.z,  vertex.u,  vertex.v, vertex.nx,
                                  vertex.ny, vertex.nz, vertex.tx, vertex.ty, vertex.tz};
        for (float value : values)
            ok = ok && WriteFloat(file, value);
    }
    for (uint16_t index : indices)
    {
        uint8_t bytes[2];
        BLPutLE16(bytes, index);
        ok = ok && file->Write(bytes, 2) == 2;
    }
    const float box[6] = {mLocalBox.min.x, mLocalBox.min.y, mLocalBox.min.z,
                          mLocalBox.max.x, mLocalBox.max.y, mLocalBox.max.z};
    for (float value : box)
        ok = ok && WriteFloat(file, value);
    return ok;
}

bool EDecal::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    // the base's fields come back when the decal's own part is damaged
    const MapRecordFields old = GetMapRecordFields();
    // Used for failures after the base has been read: it puts the base's former fields back, so a
    // refused record does not leave a mixture of old and new.
    auto fail = [&]
    {
        RestoreMapRecordFields(old);
        return false;
    };
    if (!EActor::ReadMapData(file))
        return false;

    int32_t version = 0;
    if (!ReadInt(file, version))
        return fail();
    BLWString name;
    if (!ReadName(file, version >= kDecalMapFirstWithWideName, name))
        return fail();
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    if (!ReadFloat(file, rotation) || !ReadFloat(file, width) || !ReadFloat(file, height) ||
        !ReadFloat(file, position.x) || !ReadFloat(file, position.y) || !ReadFloat(file, position.z))
        return fail();
    // A record too old to hold an order leaves the decal with the one it has.
    int32_t order = mOrder;
    if (version >= kDecalMapFirstWithOrder && !ReadInt(file, order))
        return fail();
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    int32_t triangleCount = 0;
    if (!ReadInt(file, vertexCount) || !ReadInt(file, indexCount) || !ReadInt(file, triangleCount))
        return fail();
    // Every count is checked against the bytes left before anything is
    // allocated.
    const int32_t stride = version >= kDecalMapFirstWithTangent ? 44 : 32;
    if (vertexCount < 0 || indexCount < 0 || vertexCount > kit::MeshBuffer::kMaxVertices ||
        indexCount > kit::MeshBuffer::kMaxIndices ||
        static_cast<int64_t>(vertexCount) * stride + static_cast<int64_t>(indexCount) * 2 > BytesLeft(file) ||
        triangleCount < 0 || triangleCount > indexCount / 3)
        return fail();
    std::vector<uint8_t> raw;
    if (!ReadBytes(file, static_cast<int64_t>(vertexCount) * stride, raw))
        return fail();
    std::vector<DecalVertex> vertices(static_cast<size_t>(vertexCount));
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        // a vertex without tangent keeps it 0
        float values[11] = {};
        // The loop runs over the floats the record has, 8 or 11, and values stays 0 beyond them.
        for (int32_t f = 0; f < stride / 4; ++f)
            values[f] = GetFloat(raw.data() + i * stride + f * 4);
        DecalVertex& vertex = vertices[i];
        vertex = DecalVertex{values[0], values[1], values[2], values[3], values[4], values[5],
                             values[6], values[7], values[8], values[9], values[10]};
    }
    std::vector<uint16_t> indices(static_cast<size_t>(indexCount));
    for (uint16_t& index : indices)
    {
        uint8_t bytes[2];
        if (file->Read(bytes, 2) != 2)
            return fail();
        index = BLGetLE16(bytes);
        // An index at or past the vertex count would make the mesh draw from outside its vertices.
        if (index >= vertexCount)
            return fail();
    }
    // Records without a box get this flat square, 8 units above the position, as their local box.
    // The mesh object's visibility box is then left alone.
    kit::BoundingBox box(kit::Vector(-64.0f, -64.0f, 8.0f), kit::Vector(64.0f, 64.0f, 8.0f));
    if (version >= kDecalMapFirstWithBox)
    {
        float values[6];
        for (float& value : values)
            if (!ReadFloat(file, value))
                return fail();
        box = kit::BoundingBox(kit::Vector(values[0], values[1], values[2]),
                               kit::Vector(values[3], values[4], values[5]));
    }
    // The upload can still fail, so it comes before the decal's own fields are assigned.
    if (!UploadMesh(vertices, indices))
        return fail();

    // all read: the decal takes the record
    mRotation = rotation;
    mPosition = position;
    mOrder = order;
    ApplyOrder();
    mLocalBox = box;
    if (version >= kDecalMapFirstWithBox)
        SetVisibilityBox(box);
    mTriangleCount = triangleCount;
    mMeshBuffer->SetPrimitiveCount(triangleCount);
    mMeshObject->SetPosition(mPosition);
    // This has to come before the stored width and height, which it would otherwise replace with
    // the texture's measure.
    SetTexture(name);
    // the stored size, not the texture's
    mWidth = width;
    mHeight = height;
    // Needs the position and the local box from the record, and gives the world box with which the
    // decal then enters the grid.
    PlaceWorldBox();
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().InsertActor(this);
    return true;
}

// --- save game ---

bool EDecal::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    const std::vector<DecalVertex> vertices = GetVertices();
    const std::vector<uint16_t> indices = GetIndices();
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float boxMin[3] = {mLocalBox.min.x, mLocalBox.min.y, mLocalBox.min.z};
    const float boxMax[3] = {mLocalBox.max.x, mLocalBox.max.y, mLocalBox.max.z};
    archive->WriteString(mTextureName);
    archive->WriteFloat(mRotation);
    archive->WriteVector(position);
    archive->WriteVector(boxMin);
    archive->WriteVector(boxMax);
    archive->WriteInt(static_cast<int32_t>(vertices.size()));
    archive->WriteInt(static_cast<int32_t>(indices.size()));
    archive->WriteInt(mTriangleCount);
    // The vertices are written as they lie in memory, so the layout of DecalVertex is part of the
    // save format, unlike the map record, which writes them float by float.
    archive->WriteBlock(vertices.data(), static_cast<int32_t>(vertices.size() * sizeof(DecalVertex)));
    archive->WriteBlock(indices.data(), static_cast<int32_t>(indices.size() * sizeof(uint16_t)));
    archive->WriteFloat(mWidth);
    archive->WriteFloat(mHeight);
    archive->WriteInt(mOrder);
    return true;
}

bool EDecal::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    BLWString name = mTextureName;
    float rotation = 0.0f;
    float position[3] = {};
    float boxMin[3] = {};
    float boxMax[3] = {};
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    int32_t triangleCount = 0;
    archive->ReadString(&name);
    archive->ReadFloat(&rotation);
    archive->ReadVector(position);
    archive->ReadVector(boxMin);
    archive->ReadVector(boxMax);
    archive->ReadInt(&vertexCount);
    archive->ReadInt(&indexCount);
    archive->ReadInt(&triangleCount);
    // The blocks must hold what the counts say, and every index a vertex:
    // a damaged record is refused rather than drawn out of bounds.
    std::vector<uint8_t> vertexBlock;
    std::vector<uint8_t> indexBlock;
    // The triangle count may not ask for more than the indices hold: with 12 indices up to 4
    // triangles pass. The index blocks below are sized from these counts.
    const bool countsOk =
        vertexCount >= 0 && indexCount >= 0 && triangleCount >= 0 && triangleCount <= indexCount / 3;
    // The block reads are made even with bad counts, then with -1 as the size, and width, height
    // and order are read before the result is judged. The calls thus keep the order in which
    // SerializeTo wrote the fields.
    const bool vertexOk = ReadArchiveBlock(
        archive,
        countsOk ? static_cast<int64_t>(vertexCount) * static_cast<int64_t>(sizeof(DecalVertex)) : -1,
        vertexBlock);
    const bool indexOk =
        ReadArchiveBlock(archive, countsOk ? static_cast<int64_t>(indexCount) * 2 : -1, indexBlock);
    std::vector<DecalVertex> vertices;
    std::vector<uint16_t> indices;
    bool ok = countsOk && vertexOk && indexOk;
    if (ok)
    {
        // The copies below use the blocks' own lengths, so an accepted block must be exactly as
        // long as its count asks for; a longer one would run past the resized vector.
        vertices.resize(static_cast<size_t>(vertexCount));
        indices.resize(static_cast<size_t>(indexCount));
        if (!vertexBlock.empty())
            std::memcpy(vertices.data(), vertexBlock.data(), vertexBlock.size());
        if (!indexBlock.empty())
            std::memcpy(indices.data(), indexBlock.data(), indexBlock.size());
        // With no indices this holds as well, so the record of an empty mesh is accepted.
        ok = std::all_of(indices.begin(), indices.end(),
                         [vertexCount](uint16_t i) { return i < vertexCount; });
    }
    float width = 0.0f;
    float height = 0.0f;
    int32_t order = 0;
    archive->ReadFloat(&width);
    archive->ReadFloat(&height);
    archive->ReadInt(&order);
    // A refusal here comes before the decal's own fields change, though the base has already taken
    // its part.
    if (!ok || !UploadMesh(vertices, indices))
    {
        ConsolePrintf("?EDecal::SerializeFrom failed");
        return false;
    }
    mRotation = rotation;
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mLocalBox = kit::BoundingBox(kit::Vector(boxMin[0], boxMin[1], boxMin[2]),
                                 kit::Vector(boxMax[0], boxMax[1], boxMax[2]));
    SetVisibilityBox(mLocalBox);
    mTriangleCount = triangleCount;
    mMeshBuffer->SetPrimitiveCount(triangleCount);
    mMeshObject->SetPosition(mPosition);
    // As when reading a map, the texture comes first and the saved size replaces the measured one.
    SetTexture(name);
    mWidth = width;
    mHeight = height;
    mOrder = order;
    ApplyOrder();
    // a decal whose mesh was never built has no box (its local box is the
    // empty one): it keeps the actor box its record restored and stays out
    // of the grid, as it was; placed, the empty box would span the world
    if (mLocalBox.IsValid())
    {
        // The position and the local box are both restored by now, so the world box can be derived
        // and the decal entered in the grid with it.
        PlaceWorldBox();
        if (EScene* scene = EScene::GetInstance())
            scene->GetGrid().InsertActor(this);
    }
    return true;
}
