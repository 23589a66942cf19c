/*
 * Checks and stores vertex and index data, and keeps the program-wide registry of the objects that
 * draw it. The registry holds raw pointers: creation adds one and destruction erases it, so the
 * registry itself keeps nothing alive. A second list caches the draw order and is rebuilt on
 * request once the shared stale flag was raised. Neither the lists nor the flag has a lock, so
 * creating, destroying, reordering and listing objects belong on one thread.
 */
#include "platform/kit/KitMeshBuffer.h"

#include "platform/kit/KitTexture.h"
#include "platform/kit/KitVisibilityObject.h"

#include <algorithm>
#include <cstring>

namespace kit
{

namespace
{

// A function-local static is built on first use, so an object created while other globals are
// still being initialised finds the list ready.
std::vector<MeshBufferObject*>& LiveObjects()
{
    static std::vector<MeshBufferObject*> objects;
    return objects;
}

uint64_t g_nextCreation = 1;

// The live objects in draw order, sorted again only after an object was
// made, went or changed its order.
std::vector<MeshBufferObject*>& SortedObjects()
{
    static std::vector<MeshBufferObject*> objects;
    return objects;
}
bool g_sortedStale = true;

bool OffsetFits(int32_t offset, int32_t size, int32_t stride)
{
    // -1 marks an absent component. Any other must end inside the vertex: 12 bytes at offset 4 fit
    // a stride of 16, at offset 8 they would end at 20.
    return offset == -1 || (offset >= 0 && offset + size <= stride);
}

bool RangeFits(int32_t first, int32_t count, int32_t total)
{
    // Comparing with what is left after first, instead of adding first and count, keeps a huge
    // count from overflowing. With a total of 10, first 8 allows a count of up to 2.
    return first >= 0 && count >= 0 && count <= total - first;
}

} // namespace

bool MeshBuffer::AllocateVertices(const VertexLayout& layout, int32_t count)
{
    // The limits bound the memory as well: 1 << 20 vertices of 1024 bytes come to 1 GiB.
    if (layout.stride < 12 || layout.stride > 1024 || count < 0 || count > kMaxVertices)
        return false;
    if (!OffsetFits(layout.positionOffset, 12, layout.stride) ||
        !OffsetFits(layout.colorOffset, 4, layout.stride) ||
        !OffsetFits(layout.normalOffset, 12, layout.stride) ||
        !OffsetFits(layout.texCoordOffset, 8, layout.stride) ||
        !OffsetFits(layout.texCoord2Offset, 8, layout.stride))
        return false;
    mLayout = layout;
    mVertexCount = count;
    // Old vertices are replaced by zero bytes, so a pointer from an earlier lock must not be used
    // after this; the lock itself is dropped below.
    mVertices.assign(static_cast<size_t>(count) * static_cast<size_t>(layout.stride), 0);
    mVerticesLocked = false;
    ++mRevision;
    return true;
}

bool MeshBuffer::AllocateIndices(int32_t count)
{
    if (count < 0 || count > kMaxIndices)
        return false;
    mIndices.assign(static_cast<size_t>(count), 0);
    mIndicesLocked = false;
    ++mRevision;
    return true;
}

uint8_t* MeshBuffer::LockVertices(int32_t first, int32_t count)
{
    // One vertex lock can be held at a time, even for ranges that do not overlap. A count of 0 on
    // a filled buffer succeeds and takes the lock too.
    if (mVerticesLocked || !RangeFits(first, count, mVertexCount) || mVertices.empty())
        return nullptr;
    mVerticesLocked = true;
    return mVertices.data() + static_cast<size_t>(first) * static_cast<size_t>(mLayout.stride);
}

uint16_t* MeshBuffer::LockIndices(int32_t first, int32_t count)
{
    if (mIndicesLocked || !RangeFits(first, count, GetIndexCount()) || mIndices.empty())
        return nullptr;
    mIndicesLocked = true;
    return mIndices.data() + first;
}

Vector MeshBuffer::GetVertexPosition(int32_t index) const
{
    if (mLayout.positionOffset < 0 || index < 0 || index >= mVertexCount)
        return Vector(0.0f, 0.0f, 0.0f);
    float xyz[3];
    // The layout's byte offsets need not be aligned for a float, so the bytes are copied out
    // instead of being read through a float pointer.
    std::memcpy(xyz, mVertices.data() + static_cast<size_t>(index) * mLayout.stride + mLayout.positionOffset,
                sizeof(xyz));
    return Vector(xyz[0], xyz[1], xyz[2]);
}

uint16_t MeshBuffer::GetIndex(int32_t index) const
{
    return (index >= 0 && index < GetIndexCount()) ? mIndices[static_cast<size_t>(index)] : 0;
}

int32_t MeshBuffer::GetCurrentPrimitiveCount() const
{
    // Lists drop an incomplete last triangle and strips never go below zero: 7 vertices give 2
    // triangles as a list and 5 as a strip, and 1 vertex in a strip gives 0.
    int32_t all = mVertexCount / 3;
    if (mPrimitiveType == PrimitiveType::IndexedTriangleList)
        all = GetIndexCount() / 3;
    else if (mPrimitiveType == PrimitiveType::TriangleStrip)
        all = std::max(mVertexCount - 2, 0);
    else if (mPrimitiveType == PrimitiveType::IndexedTriangleStrip)
        all = std::max(GetIndexCount() - 2, 0);
    if (mPrimitiveCount < 0)
        return all;
    // The cut keeps a count that was set for a larger buffer from reaching past the data of a
    // smaller one.
    return std::min(mPrimitiveCount, all);
}

bool MeshBuffer::SetBaseTexture(const std::string& fileName)
{
    mBaseTexture = fileName.empty() ? nullptr : GetTextureManager().Load2DTexture(fileName);
    return fileName.empty() || mBaseTexture != nullptr;
}

bool MeshBuffer::SetChannelTexture(int32_t channel, const std::string& fileName)
{
    if (channel < 0 || channel >= kChannelCount)
        return false;
    auto& slot = mChannelTextures[channel];
    slot = fileName.empty() ? nullptr : GetTextureManager().Load2DTexture(fileName);
    return fileName.empty() || slot != nullptr;
}

bool MeshBuffer::SetChannelTexture(int32_t channel, std::shared_ptr<Texture> texture)
{
    if (channel < 0 || channel >= kChannelCount)
        return false;
    mChannelTextures[channel] = std::move(texture);
    return true;
}

std::shared_ptr<Texture> MeshBuffer::GetChannelTexture(int32_t channel) const
{
    return (channel >= 0 && channel < kChannelCount) ? mChannelTextures[channel] : nullptr;
}

std::shared_ptr<MeshBufferObject> MeshBufferObject::Create(std::shared_ptr<MeshBuffer> buffer)
{
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<MeshBufferObject> object(new MeshBufferObject());
    object->mBuffer = std::move(buffer);
    object->mCreation = g_nextCreation++;
    LiveObjects().push_back(object.get());
    g_sortedStale = true;
    return object;
}

void MeshBufferObject::SetVisibilityBoundingBox(const BoundingBox& box)
{
    mBox = box;
    mWorldBoxStale = true;
    if (mVisibilityObject == nullptr)
        VisibilityObject::Create()->AddObject(this);
    else
        mVisibilityObject->SetBoundsChanged();
}

const BoundingBox& MeshBufferObject::GetWorldVisibilityBox() const
{
    // The setters only raise the flag, so several moves between two reads cost one transform.
    if (mWorldBoxStale)
    {
        mWorldBox = mBox.Transformed(mRotation, mPosition);
        mWorldBoxStale = false;
    }
    return mWorldBox;
}

MeshBufferObject::~MeshBufferObject()
{
    // The visibility object lists its members without owning them, so it has to be told before
    // this one is gone.
    if (mVisibilityObject != nullptr)
        mVisibilityObject->ForgetObject(this);
    auto& live = LiveObjects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    g_sortedStale = true;
}

void MeshBufferObject::SetOrder(int32_t stage, int32_t sortKey)
{
    if (stage == mStage && sortKey == mSortKey)
        return;
    mStage = stage;
    mSortKey = sortKey;
    g_sortedStale = true;
}

void GetMeshBufferObjects(std::vector<MeshBufferObject*>& out)
{
    std::vector<MeshBufferObject*>& sorted = SortedObjects();
    if (g_sortedStale)
    {
        // Until this copy the cached list may hold pointers to destroyed objects. None of them is
        // read, because every destruction raises the flag that leads here.
        sorted = LiveObjects();
        // creation numbers are unique, so the order is total: a plain sort
        // (which needs no buffer, unlike a stable one) gives the same order
        std::sort(sorted.begin(), sorted.end(),
                  [](const MeshBufferObject* a, const MeshBufferObject* b)
                  {
                      if (a->GetOrderStage() != b->GetOrderStage())
                          return a->GetOrderStage() < b->GetOrderStage();
                      if (a->GetOrderSortKey() != b->GetOrderSortKey())
                          return a->GetOrderSortKey() < b->GetOrderSortKey();
                      return a->GetCreationNumber() < b->GetCreationNumber();
                  });
        g_sortedStale = false;
    }
    // The caller's copy keeps its length when objects come and go, but its pointers do not keep
    // the objects alive.
    out = sorted;
}

const std::vector<MeshBufferObject*>& GetLiveMeshBufferObjects()
{
    return LiveObjects();
}

int32_t GetMeshBufferObjectCount()
{
    return static_cast<int32_t>(LiveObjects().size());
}

} // namespace kit
