#pragma once
// Mesh buffers and the objects that place them in the world.
//
// A MeshBuffer holds vertices of a layout (stride and the byte offsets of
// its components, -1 for a component it lacks), optional 16-bit indices, a
// primitive type and count, textures by file name and a technique. Writers
// lock a range, fill it and unlock; a buffer is drawn only while unlocked.
// A MeshBufferObject draws one buffer with a render order (stage and sort
// key), a visibility mask and a box; the kit keeps every live object in one
// list, which the renderer walks in order of stage, then sort key, then
// creation. Buffers and objects are shared: the last holder frees them.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Technique;
class Texture;
class VisibilityObject;

struct VertexLayout
{
    int32_t stride = 0;
    int32_t positionOffset = -1;
    int32_t colorOffset = -1;
    int32_t normalOffset = -1;
    int32_t texCoordOffset = -1;
    int32_t texCoord2Offset = -1;
};

enum class PrimitiveType : int32_t
{
    TriangleList = 0,
    // vertices 0 1 2, 1 2 3, ...: n vertices give n - 2 triangles
    TriangleStrip = 1,
    IndexedTriangleList = 2,
    // indices 0 1 2, 1 2 3, ...: n indices give n - 2 triangles
    IndexedTriangleStrip = 3,
};

class MeshBuffer
{
public:
    static constexpr int32_t kMaxVertices = 1 << 20;
    static constexpr int32_t kMaxIndices = 1 << 22;
    static constexpr int32_t kChannelCount = 4;

    // False (nothing changed) for a stride below 12, an offset that does not
    // fit in the stride, or a count out of 0 .. kMaxVertices.
    bool AllocateVertices(const VertexLayout& layout, int32_t count);
    // False for a count out of 0 .. kMaxIndices.
    bool AllocateIndices(int32_t count);

    // The bytes of vertices first .. first + count - 1; null when the range
    // does not fit or the buffer is locked already.
    uint8_t* LockVertices(int32_t first, int32_t count);
    void UnlockVertices()
    {
        mVerticesLocked = false;
        ++mRevision;
    }
    uint16_t* LockIndices(int32_t first, int32_t count);
    void UnlockIndices()
    {
        mIndicesLocked = false;
        ++mRevision;
    }
    bool IsLocked() const { return mVerticesLocked || mIndicesLocked; }

    const VertexLayout& GetLayout() const { return mLayout; }
    int32_t GetVertexCount() const { return mVertexCount; }
    int32_t GetIndexCount() const { return static_cast<int32_t>(mIndices.size()); }
    // A vertex's position (0 without a position component or out of range).
    Vector GetVertexPosition(int32_t index) const;
    uint16_t GetIndex(int32_t index) const;
    // The raw vertices and indices for a backend that uploads them, and a
    // number that grows whenever they may have changed.
    const uint8_t* GetVertexData() const { return mVertices.data(); }
    const uint16_t* GetIndexData() const { return mIndices.data(); }
    uint64_t GetRevision() const { return mRevision; }

    void SetPrimitiveType(PrimitiveType type) { mPrimitiveType = type; }
    PrimitiveType GetPrimitiveType() const { return mPrimitiveType; }
    // The number of triangles drawn; -1 (the default) means all that the
    // vertices or indices hold.
    void SetPrimitiveCount(int32_t count) { mPrimitiveCount = count; }
    int32_t GetCurrentPrimitiveCount() const;

    // Textures by file name through the texture manager; an empty name
    // clears. False when the file cannot be loaded (the slot is cleared).
    bool SetBaseTexture(const std::string& fileName);
    // A base texture loaded elsewhere; null clears.
    void SetBaseTextureObject(std::shared_ptr<Texture> texture) { mBaseTexture = std::move(texture); }
    std::shared_ptr<Texture> GetBaseTexture() const { return mBaseTexture; }
    bool SetChannelTexture(int32_t channel, const std::string& fileName);
    // A texture made or loaded elsewhere; null clears. False for a channel
    // out of range.
    bool SetChannelTexture(int32_t channel, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetChannelTexture(int32_t channel) const;
    void SetDefaultTechnique(std::shared_ptr<Technique> technique) { mTechnique = std::move(technique); }
    std::shared_ptr<Technique> GetDefaultTechnique() const { return mTechnique; }

    void SetResourceName(const std::string& name) { mResourceName = name; }
    const std::string& GetResourceName() const { return mResourceName; }

private:
    VertexLayout mLayout;
    int32_t mVertexCount = 0;
    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
    bool mVerticesLocked = false;
    bool mIndicesLocked = false;
    uint64_t mRevision = 0;
    PrimitiveType mPrimitiveType = PrimitiveType::TriangleList;
    int32_t mPrimitiveCount = -1;
    std::shared_ptr<Texture> mBaseTexture;
    std::shared_ptr<Texture> mChannelTextures[kChannelCount];
    std::shared_ptr<Technique> mTechnique;
    std::string mResourceName;
};

class MeshBufferObject
{
public:
    // Made through Create so that the kit's list knows it.
    static std::shared_ptr<MeshBufferObject> Create(std::shared_ptr<MeshBuffer> buffer);
    ~MeshBufferObject();
    MeshBufferObject(const MeshBufferObject&) = delete;
    MeshBufferObject& operator=(const MeshBufferObject&) = delete;

    void SetMeshBuffer(std::shared_ptr<MeshBuffer> buffer) { mBuffer = std::move(buffer); }
    const std::shared_ptr<MeshBuffer>& GetMeshBuffer() const { return mBuffer; }
    void SetOrder(int32_t stage, int32_t sortKey);
    int32_t GetOrderStage() const { return mStage; }
    int32_t GetOrderSortKey() const { return mSortKey; }
    // 0 hides the object from every render context.
    void SetVisibleBitmask(uint32_t mask) { mVisibleBitmask = mask; }
    uint32_t GetVisibleBitmask() const { return mVisibleBitmask; }
    // Without a box the object is visible wherever the camera looks. An
    // object that belongs to no visibility object gets one of its own.
    void SetVisibilityBoundingBox(const BoundingBox& box);
    const BoundingBox& GetVisibilityBoundingBox() const { return mBox; }
    // The box moved and turned with the object (invalid without a box);
    // computed again only after the box, position or rotation changed.
    const BoundingBox& GetWorldVisibilityBox() const;
    void SetPosition(const Vector& position)
    {
        mPosition = position;
        mWorldBoxStale = true;
    }
    const Vector& GetPosition() const { return mPosition; }
    void SetRotation(const Matrix3& rotation)
    {
        mRotation = rotation;
        mWorldBoxStale = true;
    }
    const Matrix3& GetRotation() const { return mRotation; }

    uint64_t GetCreationNumber() const { return mCreation; }

    // The visibility object this object belongs to, or null.
    const std::shared_ptr<VisibilityObject>& GetVisibilityObject() const { return mVisibilityObject; }

private:
    friend class VisibilityObject;
    MeshBufferObject() = default;

    std::shared_ptr<MeshBuffer> mBuffer;
    int32_t mStage = 0;
    int32_t mSortKey = 0;
    uint32_t mVisibleBitmask = 0xFFFFFFFFu;
    BoundingBox mBox;
    Vector mPosition{0.0f, 0.0f, 0.0f};
    Matrix3 mRotation;
    mutable BoundingBox mWorldBox;
    mutable bool mWorldBoxStale = true;
    uint64_t mCreation = 0;
    // the object keeps its visibility object alive; that one only lists it
    std::shared_ptr<VisibilityObject> mVisibilityObject;
};

// The live mesh buffer objects in draw order.
void GetMeshBufferObjects(std::vector<MeshBufferObject*>& out);
// The live mesh buffer objects in no particular order, for a caller that
// only looks at each of them; good until an object is made or goes.
const std::vector<MeshBufferObject*>& GetLiveMeshBufferObjects();
int32_t GetMeshBufferObjectCount();

} // namespace kit
