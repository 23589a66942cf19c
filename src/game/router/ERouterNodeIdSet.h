#pragma once
// ERouterNodeIdSet: a small ordered set of node identifiers, ascending and
// each once, for the neighbours of one node of the local search. A node has
// a handful of neighbours: the first kInline live inside the set itself, so
// that a node (whose block is recycled) allocates nothing for them; a set
// that grows beyond them moves to a block of the local search's array store
// and stays there until cleared.
// The set is kept small (one pointer and two counts beside the inline
// identifiers): every node of every waiting search has one.
// Iterators are plain pointers into the ascending identifiers; any insert or
// erase invalidates them.

#include "game/router/ERouterLocalSearch_Storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

class ERouterNodeIdSet
{
public:
    using value_type = int32_t;
    using const_iterator = const int32_t*;
    using iterator = const_iterator;

    static constexpr size_t kInline = 8;

    ERouterNodeIdSet() = default;
    ERouterNodeIdSet(std::initializer_list<int32_t> ids)
    {
        for (const int32_t id : ids)
            insert(id);
    }
    ERouterNodeIdSet(const ERouterNodeIdSet& other) { CopyFrom(other); }
    ERouterNodeIdSet& operator=(const ERouterNodeIdSet& other)
    {
        if (this != &other)
        {
            clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~ERouterNodeIdSet() { ERouterArrayStore::Give(mHeap, mCapacity * sizeof(int32_t)); }

    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + mSize; }
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    size_t count(int32_t id) const { return std::binary_search(begin(), end(), id) ? 1 : 0; }

    // Adds the identifier in its place; false with the existing one when it
    // was there.
    std::pair<const_iterator, bool> insert(int32_t id)
    {
        const size_t at = static_cast<size_t>(std::lower_bound(begin(), end(), id) - begin());
        if (at < mSize && Data()[at] == id)
            return {begin() + at, false};
        if (mHeap == nullptr && mSize >= kInline)
            Grow(kInline * 2);
        else if (mHeap != nullptr && mSize == mCapacity)
            Grow(mCapacity * 2);
        int32_t* data = Data();
        std::copy_backward(data + at, data + mSize, data + mSize + 1);
        data[at] = id;
        ++mSize;
        return {begin() + at, true};
    }

    // The number of identifiers taken out: 0 or 1.
    size_t erase(int32_t id)
    {
        const size_t at = static_cast<size_t>(std::lower_bound(begin(), end(), id) - begin());
        if (at >= mSize || Data()[at] != id)
            return 0;
        int32_t* data = Data();
        std::copy(data + at + 1, data + mSize, data + at);
        --mSize;
        return 1;
    }

    // Empties the set and gives back its outside room.
    void clear()
    {
        ERouterArrayStore::Give(mHeap, mCapacity * sizeof(int32_t));
        mHeap = nullptr;
        mCapacity = 0;
        mSize = 0;
    }

    bool operator==(const ERouterNodeIdSet& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    // Once on the heap the identifiers stay there until the set is cleared.
    const int32_t* Data() const { return mHeap != nullptr ? mHeap : mInline; }
    int32_t* Data() { return mHeap != nullptr ? mHeap : mInline; }

    void Grow(size_t capacity)
    {
        auto* grown = static_cast<int32_t*>(ERouterArrayStore::Take(capacity * sizeof(int32_t)));
        std::copy(Data(), Data() + mSize, grown);
        ERouterArrayStore::Give(mHeap, mCapacity * sizeof(int32_t));
        mHeap = grown;
        mCapacity = static_cast<uint32_t>(capacity);
    }

    void CopyFrom(const ERouterNodeIdSet& other)
    {
        if (other.mSize > kInline)
            Grow(other.mSize);
        std::copy(other.begin(), other.end(), Data());
        mSize = other.mSize;
    }

    int32_t mInline[kInline] = {};
    // the identifiers once they outgrew the inline room; null before
    int32_t* mHeap = nullptr;
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
};
