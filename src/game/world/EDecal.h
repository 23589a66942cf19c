#pragma once
// A decal: a textured rectangle laid onto the ground.
//
// - The terrain painter bakes it into the floor from its position, rotation,
//   width, height and its two images from the TGA image cache; the painter
//   reads them on its own thread, without a lock. Whenever the decal is
//   rebuilt or destroyed it marks the terrain sectors under its box.
// - In the editor it shows a mesh that follows the ground: a grid of
//   64-unit tiles over the rectangle, each grid point dropped onto the
//   physics ground and lifted by 8 units, stored relative to the position.
// - The mesh has 16-bit indices and the map record one vertex count, so a
//   decal holds at most 65,536 vertices: Rebuild clamps a larger one.
// Main thread only.

#include "game/scene/TgaImagePair.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLFile;
class EArchive;

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class VisibilityObject;
} // namespace kit

// Map record versions of the decal.
inline constexpr int32_t kDecalMapVersion = 260;
inline constexpr int32_t kDecalMapFirstWithWideName = 257;
inline constexpr int32_t kDecalMapFirstWithBox = 258;
inline constexpr int32_t kDecalMapFirstWithTangent = 259;
inline constexpr int32_t kDecalMapFirstWithOrder = 260;

// One vertex of the mesh, 44 bytes as in the map record.
struct DecalVertex
{
    float x, y, z;
    float u, v;
    float nx, ny, nz;
    float tx, ty, tz;
};
static_assert(sizeof(DecalVertex) == 44, "the record's vertex is 44 bytes");

class EDecal : public EActor
{
public:
    static constexpr float kTileSize = 64.0f;
    static constexpr int32_t kMaxVertices = 65536;
    static constexpr int32_t kMaxOrder = 50;
    static constexpr int32_t kMinOrder = -49;
    static constexpr int32_t kRenderStage = 0x8000;
    static constexpr int32_t kSortKeyBase = -1649;

    EDecal();
    // The editor's copy: texture, width, height, rotation and order of the
    // source; the caller places it and rebuilds.
    explicit EDecal(const EDecal& source);
    ~EDecal() override;
    EDecal& operator=(const EDecal&) = delete;

    bool WriteMapData(BLFile* file) override;
    // Refuses a damaged record (counts beyond the bytes left, an index
    // beyond the vertices, more triangles than the indices hold), leaving
    // the decal as it was.
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // Takes the diffuse and normal images for the name and resets width and
    // height to twice the diffuse texture's size.
    void SetTexture(const BLWString& name);
    void SetRotation(float radians) { mRotation = radians; }
    void SetWidth(float width) { mWidth = width; }
    void SetHeight(float height) { mHeight = height; }
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    // Lays the mesh onto the ground again.
    void Rebuild();
    void RaiseOrder();
    void LowerOrder();
    void SetOrder(int32_t order);
    void SetVisible(bool visible);

    // The scene's grouping of nearby decals into shared visibility objects.
    std::shared_ptr<kit::VisibilityObject> GetVisibilityObject() const;
    void SetVisibilityObject(const std::shared_ptr<kit::VisibilityObject>& object);
    void SetVisibilityBox(const kit::BoundingBox& box);

    const BLWString& GetTextureName() const { return mTextureName; }
    float GetRotation() const { return mRotation; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    const kit::Vector& GetPosition() const { return mPosition; }
    int32_t GetTriangleCount() const { return mTriangleCount; }
    int32_t GetOrder() const { return mOrder; }
    const kit::BoundingBox& GetLocalBox() const { return mLocalBox; }
    const TgaImage* GetDiffuseImage() const { return mImages.diffuse; }
    const TgaImage* GetNormalImage() const { return mImages.normal; }
    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMeshBuffer; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMeshObject() const { return mMeshObject; }
    // The mesh's vertices and indices as they stand.
    std::vector<DecalVertex> GetVertices() const;
    std::vector<uint16_t> GetIndices() const;

private:
    void CreateMesh(uint32_t visibleMask);
    void ApplyOrder();
    bool HasValidWorldBox() const;
    void MarkTerrain() const;
    // Fills the mesh buffer; false when the kit refuses the sizes.
    bool UploadMesh(const std::vector<DecalVertex>& vertices, const std::vector<uint16_t>& indices);
    // World box = local box + position.
    void PlaceWorldBox();

    // saved
    BLWString mTextureName;
    float mRotation = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    int32_t mTriangleCount = 0;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::BoundingBox mLocalBox;
    int32_t mOrder = 0;
    // derived (rebuilt after load)
    TgaImagePair mImages;
    // presentation (the mesh is saved through the buffer)
    std::shared_ptr<kit::MeshBuffer> mMeshBuffer;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
};
