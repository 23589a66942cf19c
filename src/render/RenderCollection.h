#pragma once
// A render collection: the engine objects that one render pass draws this
// frame, in the order they were added. The collection does not own them;
// whoever fills it empties it before the next frame's fill.
// Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kit
{
class Entity;
class MeshBufferObject;
} // namespace kit

template <typename T>
class RenderCollection
{
public:
    // A null object is not added.
    void Add(T* object)
    {
        if (object != nullptr)
            mObjects.push_back(object);
    }
    void Clear() { mObjects.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(mObjects.size()); }
    T* GetAt(int32_t index) const { return mObjects[static_cast<size_t>(index)]; }
    bool Contains(const T* object) const
    {
        return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
    }
    const std::vector<T*>& GetObjects() const { return mObjects; }

private:
    std::vector<T*> mObjects;
};

using EntityCollection = RenderCollection<kit::Entity>;
using MeshObjectCollection = RenderCollection<kit::MeshBufferObject>;
