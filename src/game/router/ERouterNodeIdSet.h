#pragma once
// ERouterNodeIdSet: a small ordered set of node identifiers, ascending and
// each once, for the neighbours of one node of the local search. A node has
// a handful of neighbours: the first kInline live inside the set itself, so
// that a node (whose block is recycled) allocates nothing for them; a set
// that grows beyond them moves to the heap and stays there until cleared.
// Iterators are plain pointers into the ascending identifiers; any insert or
// erase invalidates them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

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
        if (mHeap.empty() && mSize < kInline)
        {
            std::copy_backward(mInline + at, mInline + mSize, mInline + mSize + 1);
            mInline[at] = id;
        }
        else
        {
            if (mHeap.empty())
                mHeap.assign(mInline, mInline + mSize);
            mHeap.insert(mHeap.begin() + static_cast<std::ptrdiff_t>(at), id);
        }
        ++mSize;
        return {begin() + at, true};
    }

    // The number of identifiers taken out: 0 or 1.
    size_t erase(int32_t id)
    {
        const size_t at = static_cast<size_t>(std::lower_bound(begin(), end(), id) - begin());
        if (at >= mSize || Data()[at] != id)
            return 0;
        if (mHeap.empty())
            std::copy(mInline + at + 1, mInline + mSize, mInline + at);
        else
            mHeap.erase(mHeap.begin() + static_cast<std::ptrdiff_t>(at));
        --mSize;
        return 1;
    }

    void clear()
    {
        mHeap.clear();
        mHeap.shrink_to_fit();
        mSize = 0;
    }

    bool operator==(const ERouterNodeIdSet& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    // Once on the heap the identifiers stay there (an empty heap list means
    // the inline ones), so a set that shrank keeps reading the heap's.
    const int32_t* Data() const { return mHeap.empty() ? mInline : mHeap.data(); }

    int32_t mInline[kInline] = {};
    std::vector<int32_t> mHeap;
    size_t mSize = 0;
};
