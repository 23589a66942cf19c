#pragma once
// One tile of the terrain: a regular grid of 16 x 16 quads, 2048 units on a
// side, whose heights come from the map's height grid. The mesh buffer holds
// what the tile shows (base texture, normal-map texture in channel 1 and the
// default technique); the mesh buffer object places it at the tile's centre
// at the terrain's base height.
//
// Vertices are 44 bytes: position (3 floats) at 0, normal (3 floats) at 12,
// texture coordinate 0 (2 floats) at 24 and the tangent (3 floats) at 32, in
// the place of texture coordinate 1. Vertex row 0 is the southern edge,
// vertex column 0 the western one.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class Terrain;

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Texture;
class Technique;
struct VertexLayout;
} // namespace kit

class BaseTerrainMesh
{
public:
    static constexpr int32_t kResolution = 16;
    static constexpr int32_t kVertexCount = (kResolution + 1) * (kResolution + 1);
    static constexpr int32_t kIndexCount = kResolution * kResolution * 6;
    static constexpr int32_t kVertexStride = 44;
    // where the mesh objects stand: -1280 below the flat default ground at
    // -782, so that a height value v lies at v x 0.064 - 2062
    static constexpr float kBaseHeight = -2062.0f;
    static constexpr float kHeightScale = 0.064f;
    // every height value without a grid
    static constexpr uint16_t kDefaultHeightValue = 20000;
    static constexpr int32_t kRenderOrder = 8;
    // the normal-map texture's channel of the mesh buffer
    static constexpr int32_t kNormalChannel = 1;

    BaseTerrainMesh(Terrain* owner, float centreX, float centreY, float size, int32_t tileX, int32_t tileY);
    ~BaseTerrainMesh();
    BaseTerrainMesh(const BaseTerrainMesh&) = delete;
    BaseTerrainMesh& operator=(const BaseTerrainMesh&) = delete;

    static kit::VertexLayout Layout();

    // Fills the vertices and indices from a width x height grid (row 0 the
    // northern edge); a null grid, or one without size, is flat at 20000.
    void SetHeights(const uint16_t* heights, int32_t width, int32_t height);
    // The device's resources: the vertices go (and come back unfilled).
    void FreeVertices();
    void AllocateVertices();

    // What the tile shows.
    void SetTextures(std::shared_ptr<kit::Texture> colour, std::shared_ptr<kit::Texture> normal);
    std::shared_ptr<kit::Texture> GetBaseTexture() const;
    std::shared_ptr<kit::Texture> GetNormalTexture() const;
    void SetTechnique(std::shared_ptr<kit::Technique> technique);
    std::shared_ptr<kit::Technique> GetTechnique() const;

    int32_t GetTileX() const { return mTileX; }
    int32_t GetTileY() const { return mTileY; }
    float GetSize() const { return mSize; }
    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMeshBuffer; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMeshObject() const { return mMeshObject; }
    // The world box of the tile (its visibility object's).
    kit::BoundingBox GetWorldBox() const;

    // presentation: the visibility update's per-frame state
    bool mVisible = false;
    bool mNeedsNeighbour = false;
    bool mMirrorX = false;
    bool mMirrorY = false;

private:
    Terrain* mOwner;
    std::shared_ptr<kit::MeshBuffer> mMeshBuffer;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    int32_t mTileX;
    int32_t mTileY;
    int32_t mResolution = kResolution;
    float mSize;
    int32_t mVertexCount = kVertexCount;
};
