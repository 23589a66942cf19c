/*
 * Keeps one heap-allocated group per texture name, owned through raw pointers that Clear deletes.
 * A registration is one index across three parallel vectors, so entries have to be added and
 * removed in all of them together. Rendering a group first collects the visible indices and an
 * estimate, then lets those items write into the group's own store, and only then sizes and fills
 * the mesh buffer. The group's capacity field mirrors what the buffer holds; the device callbacks
 * set it to 0 on release and bring it back on restore.
 */
#include "game/map/EIconRenderer.h"

#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// A null text becomes an empty string, since std::string must not be built from null.
std::string TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? std::string(text.GetText()) : std::string();
}

} // namespace

EIconRenderer::EIconRenderer()
{
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.RegisterCallback(this);
    callbacks.onRestoreResources.RegisterCallback(this);
}

EIconRenderer::~EIconRenderer()
{
    // The handler is taken off both callbacks before the groups go, so no device event can reach a
    // half-destroyed renderer.
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    callbacks.onReleaseResources.DeregisterCallback(this);
    callbacks.onRestoreResources.DeregisterCallback(this);
    Clear();
}

void EIconRenderer::OnHandleCallback(kit::Callback& callback)
{
    kit::DeviceCallbacks& callbacks = kit::GetDeviceCallbacks();
    // Both events arrive at this one handler and are told apart by the callback's address.
    if (&callback == &callbacks.onReleaseResources)
    {
        for (auto* node = mGroups.First(); node != nullptr; node = mGroups.Next(node))
        {
            Group& group = *node->mValue;
            // With capacity at 0, a render before the restore sees that it needs room and tries to
            // allocate.
            group.savedCapacity = group.capacity;
            group.buffer->AllocateVertices(group.layout, 0);
            group.buffer->SetPrimitiveCount(0);
            group.capacity = 0;
        }
    }
    else if (&callback == &callbacks.onRestoreResources)
    {
        for (auto* node = mGroups.First(); node != nullptr; node = mGroups.Next(node))
        {
            Group& group = *node->mValue;
            // a render while the device was away may have made room already
            if (group.savedCapacity > group.capacity &&
                group.buffer->AllocateVertices(group.layout, group.savedCapacity))
                group.capacity = group.savedCapacity;
        }
        // The release set the primitive counts to 0, so nothing would show until the buffers are
        // filled again.
        Render();
    }
}

void EIconRenderer::Register(EIconItem* item, const BLString& texture, const BLString& effect, int32_t kind,
                             int32_t extra)
{
    if (item == nullptr || texture.IsEmpty())
        return;
    Group* group = mGroups.FindValue(texture);
    if (group == nullptr)
    {
        group = new Group();
        group->layout = item->GetVertexDescriptor();
        group->kind = kind;
        group->buffer = std::make_shared<kit::MeshBuffer>();
        // If this fails the capacity stays 0, and the first render that needs vertices tries
        // again.
        if (group->buffer->AllocateVertices(group->layout, kInitialCapacity))
            group->capacity = kInitialCapacity;
        group->buffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
        group->buffer->SetPrimitiveCount(0);
        group->buffer->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(
            TextOf(effect), TextOf(item->GetEffectParameters())));
        // The buffer's address tells apart names that were cut to fit the 256 bytes.
        char name[256];
        std::snprintf(name, sizeof(name), "<%s_mesh_%p>", TextOf(texture).c_str(),
                      static_cast<const void*>(group->buffer.get()));
        group->buffer->SetResourceName(name);
        group->buffer->SetChannelTexture(0, "base:Textures/" + TextOf(texture));
        group->buffer->SetChannelTexture(1, kit::GetTextureManager().GetNeutralNormalMap());
        group->object = kit::MeshBufferObject::Create(group->buffer);
        group->object->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        group->object->SetVisibleBitmask(0xFFFFFFFFu);
        mGroups.Insert(texture, group);
    }
    // One item may be entered several times, told apart by kind and extra, as with a light's
    // polygons.
    group->items.push_back(item);
    group->extras.push_back(extra);
    group->kinds.push_back(kind);
}

void EIconRenderer::Unregister(EIconItem* item, const BLString& texture)
{
    Group* group = mGroups.FindValue(texture);
    if (group == nullptr)
        return;
    const auto found = std::find(group->items.begin(), group->items.end(), item);
    if (found == group->items.end())
        return;
    // The index is taken before the erase, which invalidates the iterator.
    const auto index = found - group->items.begin();
    group->items.erase(found);
    group->extras.erase(group->extras.begin() + index);
    group->kinds.erase(group->kinds.begin() + index);
}

void EIconRenderer::Render()
{
    if (!mEnabled)
        return;
    for (auto* node = mGroups.First(); node != nullptr; node = mGroups.Next(node))
        RenderGroup(*node->mValue);
}

void EIconRenderer::RenderGroup(Group& group)
{
    // Indices are kept rather than pointers, because the same index also finds the entry's kind
    // and extra.
    std::vector<size_t>& visible = group.visible;
    visible.clear();
    int64_t estimate = 0;
    for (size_t k = 0; k < group.items.size(); ++k)
    {
        if (group.items[k]->IsVisible())
        {
            visible.push_back(k);
            // The estimate uses the group's kind, that of its first registration, while
            // FillVertices below gets each entry's own.
            estimate += std::max(group.items[k]->GetMaxVertexCount(group.kind), 0);
        }
    }

    // The items write into a growing store first: an item may write more
    // than its estimate, and the buffer is then sized to what was written.
    EIconVertexWriter& out = group.writer;
    out.Reset(group.layout.stride);
    int32_t triangles = 0;
    for (size_t k : visible)
    {
        // Starts at 0, so an item that leaves it alone adds no triangles. The returned vertex
        // count is ignored in favour of the writer's.
        int32_t itemTriangles = 0;
        group.items[k]->FillVertices(out, group.kinds[k], group.extras[k], &itemTriangles);
        triangles += std::max(itemTriangles, 0);
    }
    const int32_t written = out.GetCount();

    kit::MeshBuffer& buffer = *group.buffer;
    const int64_t needed = std::max<int64_t>(estimate, written);
    if (needed > group.capacity)
    {
        // An estimate of 18000 with 17000 written grows to 36000; an estimate of 4000 with 20000
        // written grows to 20000.
        const int64_t grown = std::max<int64_t>(2 * estimate, written);
        if (grown > kit::MeshBuffer::kMaxVertices ||
            !buffer.AllocateVertices(group.layout, static_cast<int32_t>(grown)))
        {
            // more than a buffer can take: the group is not drawn this frame
            buffer.SetPrimitiveCount(0);
            group.object->SetVisibleBitmask(0);
            return;
        }
        group.capacity = static_cast<int32_t>(grown);
    }

    if (written > 0)
    {
        uint8_t* vertices = buffer.LockVertices(0, group.capacity);
        if (vertices != nullptr)
        {
            std::memcpy(vertices, out.GetData(),
                        static_cast<size_t>(written) * static_cast<size_t>(out.GetStride()));
            buffer.UnlockVertices();
        }
    }
    // Never more triangles than the written vertices can form: 12 vertices with 5 reported
    // triangles draw 4.
    buffer.SetPrimitiveCount(std::min(triangles, written / 3));

    if (visible.empty())
    {
        group.object->SetVisibleBitmask(0);
        return;
    }
    group.object->SetVisibleBitmask(0xFFFFFFFFu);
    // A visible entry exists here, so the list has a front; that item sets the order even when it
    // is itself invisible.
    EIconItem* first = group.items.front();
    group.object->SetOrder(first->GetRenderOrder(), first->GetRenderSubOrder());
    first->OnBatchDrawn();
}

void EIconRenderer::Clear()
{
    for (auto* node = mGroups.First(); node != nullptr; node = mGroups.Next(node))
        delete node->mValue;
    mGroups.Clear();
}

const EIconRenderer::Group* EIconRenderer::FindGroup(const BLString& texture) const
{
    return mGroups.FindValue(texture);
}
