#pragma once
// The icon renderer: small things drawn as quads and polygons rebuilt every
// frame (ground spots, the highlight icon, the coronas, glows and lit
// windows of lights) are gathered by texture, and each texture's items are
// written into one mesh buffer per frame, so that a texture costs one draw.
// The scene creates one, renders it once per frame and clears it when it is
// emptied; it draws nothing until a map has been loaded.
//
// Items stay the caller's: an item registers under a texture name and must
// unregister before it is destroyed; it stays registered while invisible.
// A group lives from the first registration of its texture until Clear.
// Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitDeviceCallbacks.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

// Where an item writes its vertices: a store that grows as it is written,
// so an item that writes more than its estimate never runs past the end.
// The renderer sizes its mesh buffer to what was written before drawing.
class EIconVertexWriter
{
public:
    explicit EIconVertexWriter(int32_t stride) : mStride(stride > 0 ? stride : 1) {}

    // Room for `count` more vertices at the end of the store, zeroed; valid
    // until the next Append. Null for a count of 0 or less.
    uint8_t* Append(int32_t count)
    {
        if (count <= 0)
            return nullptr;
        const size_t at = mBytes.size();
        mBytes.resize(at + static_cast<size_t>(count) * static_cast<size_t>(mStride), 0);
        return mBytes.data() + at;
    }
    int32_t GetCount() const { return static_cast<int32_t>(mBytes.size() / static_cast<size_t>(mStride)); }
    int32_t GetStride() const { return mStride; }
    const uint8_t* GetData() const { return mBytes.data(); }
    void Reset() { mBytes.clear(); }
    // Empty with another stride; the store keeps its room.
    void Reset(int32_t stride)
    {
        mStride = stride > 0 ? stride : 1;
        mBytes.clear();
    }

private:
    int32_t mStride;
    std::vector<uint8_t> mBytes;
};

// What the renderer asks of an item.
class EIconItem
{
public:
    virtual ~EIconItem() = default;
    // Appends the item's vertices for one registration to `out` and sets
    // the number of triangles; answers the number of vertices appended.
    virtual int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                                 int32_t* primitiveCount) = 0;
    // Whether the item draws this frame.
    virtual bool IsVisible() = 0;
    // The vertex layout of the item's group.
    virtual kit::VertexLayout GetVertexDescriptor() const = 0;
    // The render stage and sort key of the group.
    virtual int32_t GetRenderOrder() const = 0;
    virtual int32_t GetRenderSubOrder() const = 0;
    // Told after the group's order was set; the answer is not used.
    virtual int32_t OnBatchDrawn() const = 0;
    // The parameter text for the group's technique; empty for none.
    virtual BLString GetEffectParameters() const = 0;
    // An upper estimate of what FillVertices writes for most items; the
    // buffer is sized from the sum of the estimates.
    virtual int32_t GetMaxVertexCount(int32_t kind) const = 0;
};

class EIconRenderer : public kit::CallbackHandler
{
public:
    static constexpr int32_t kInitialCapacity = 16000;

    // Registers with the device's release and restore callbacks.
    EIconRenderer();
    ~EIconRenderer() override;
    EIconRenderer(const EIconRenderer&) = delete;
    EIconRenderer& operator=(const EIconRenderer&) = delete;

    // Adds the item to the group of the texture. The first item of a name
    // makes the group: a mesh buffer of 16000 vertices in the item's layout
    // with the technique of the effect and the item's parameters, the
    // texture "base:Textures/" + name, the neutral normal map, and a mesh
    // object at the origin. Later items of the name share that group,
    // whatever effect or kind they give. A null item or an empty texture
    // name registers nothing.
    void Register(EIconItem* item, const BLString& texture, const BLString& effect, int32_t kind,
                  int32_t extra);
    // Removes the item's first entry from the group of the texture; the
    // group stays, also when empty. Unknown texture or item: nothing.
    void Unregister(EIconItem* item, const BLString& texture);

    // Once per frame; nothing while disabled. Per group in texture order:
    // the visible items in registration order fill the buffer, which grows
    // to twice their estimate when that exceeds its capacity; the mesh
    // object takes the order of the group's first registered item, or is
    // hidden when nothing is visible.
    void Render();
    // Destroys every group; the items are not told.
    void Clear();

    // The device callbacks: on release every group keeps its capacity and
    // frees its vertices; on restore it gets that capacity back and the
    // icons are rendered at once.
    void OnHandleCallback(kit::Callback& callback) override;

    // False until a map has been loaded.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // For the tests and the debug views: the group of a texture, or null.
    struct Group
    {
        std::vector<EIconItem*> items;
        std::vector<int32_t> extras;
        std::vector<int32_t> kinds;
        std::shared_ptr<kit::MeshBuffer> buffer;
        std::shared_ptr<kit::MeshBufferObject> object;
        kit::VertexLayout layout;
        int32_t kind = 0;
        int32_t capacity = 0;
        // the capacity kept while the device has released its resources
        int32_t savedCapacity = 0;
        // a frame's visible items and vertices; their room serves every frame
        std::vector<size_t> visible;
        EIconVertexWriter writer{1};
    };
    const Group* FindGroup(const BLString& texture) const;
    int32_t GetGroupCount() const { return mGroups.GetCount(); }

private:
    void RenderGroup(Group& group);

    BLMapTree<BLString, Group*> mGroups;
    bool mEnabled = false;
};
