#pragma once
// ObjectList: the list in which the command interface hands back many
// actors at once, one heap handle per entry. The list owns its handles and
// deletes them when it is emptied, reassigned or destroyed; a handle got
// with GetAt stays the list's. The handles never own their actors.
//
// Filling is two-step so that the storage is made once at its exact size:
// Allocate(n) makes n empty slots, SetAt fills each. A slot left empty
// answers null from GetAt and is skipped on deletion and copying.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

template <typename H>
class ObjectList
{
public:
    ObjectList() = default;
    ObjectList(const ObjectList& other) { CopyFrom(other); }
    ObjectList& operator=(const ObjectList& other) { return Assign(other); }
    ObjectList(ObjectList&&) noexcept = default;
    ObjectList& operator=(ObjectList&&) noexcept = default;
    ~ObjectList() = default;

    // Deletes the own handles, then copies each of the other's.
    ObjectList& Assign(const ObjectList& other)
    {
        if (this != &other)
        {
            mItems.clear();
            CopyFrom(other);
        }
        return *this;
    }
    // n empty slots in place of what the list held (it is used on empty
    // lists; anything held is deleted).
    void Allocate(int32_t n)
    {
        mItems.clear();
        mItems.resize(n > 0 ? static_cast<size_t>(n) : 0u);
    }
    int32_t GetCount() const { return static_cast<int32_t>(mItems.size()); }
    // Null outside 0 .. count - 1 and for an empty slot.
    H* GetAt(int32_t index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return mItems[static_cast<size_t>(index)].get();
    }
    // The list owns the handle from now on. An index outside the list
    // deletes the handle and stores nothing.
    void SetAt(int32_t index, H* handle)
    {
        std::unique_ptr<H> owned(handle);
        if (index < 0 || index >= GetCount())
            return;
        mItems[static_cast<size_t>(index)] = std::move(owned);
    }

private:
    void CopyFrom(const ObjectList& other)
    {
        mItems.resize(other.mItems.size());
        for (size_t i = 0; i < other.mItems.size(); ++i)
            if (other.mItems[i] != nullptr)
                mItems[i] = std::make_unique<H>(*other.mItems[i]);
    }

    std::vector<std::unique_ptr<H>> mItems;
};
