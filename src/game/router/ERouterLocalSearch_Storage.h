#pragma once
// The local search's storage.
//
// ERouterArrayStore: the blocks of the searches' arrays. A waiting search
// grows its arrays while it expands, a search that ends gives them back;
// the blocks given back wait on free lists, one per size class (four
// classes to each doubling, from 64 bytes up), and serve the next request
// of their class, so that the route finder's steady state takes nothing
// from the heap. Blocks above kLargestKept bytes, and blocks given back
// while the store keeps kMostKeptBytes already, go back to the heap; Release
// gives back every block the store keeps. Once the storage the searches
// gave back to the heap (arrays and node slabs) reaches kTrimAfterBytes,
// TrimAfterPeak has the C library return the heap's free pages to the
// system, which it keeps otherwise. Main thread only, like the searches.
// In sanitizer builds a kept block is poisoned, so that a use after the
// array gave it back is still found.
//
// Flat containers for the local search's graph: an ordered map and an
// ordered set kept as one sorted array each. A search adds a node, a move or
// a key per expanded item; a tree container would make one heap block per
// entry, these make none once their array has room, and clearing keeps the
// room for the next search. Iteration runs in key order, as the save record
// and the callers expect of an ordered map.
//
// - Entries made in ascending key order (move and node identifiers are
//   handed out that way) go to the end without searching.
// - A map with integer keys finds an entry without searching the entries:
//   it keeps where each run of consecutive keys begins, so a look-up searches
//   only the few runs (the identifiers a search hands out are consecutive
//   within one slice of its work, with a gap where other searches ran).
// - Any insert invalidates iterators and references into the container.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

class ERouterArrayStore
{
public:
    static constexpr size_t kSmallestClass = 64;
    static constexpr size_t kLargestKept = 2u << 20;
    static constexpr size_t kMostKeptBytes = 8u << 20;
    static constexpr size_t kTrimAfterBytes = 16u << 20;

    // A block of at least the bytes (its class's size); std::bad_alloc when
    // the heap has none.
    static void* Take(size_t bytes);
    // The block back, with the bytes it was taken with; nothing for null.
    static void Give(void* block, size_t bytes) noexcept;
    // Every kept block back to the heap.
    static void Release();
    // The bytes and blocks waiting on the free lists.
    static size_t GetKeptBytes();
    static size_t GetKeptBlockCount();
    // Storage of the searches that went back to the heap: counts towards
    // the next trim.
    static void NoteGivenToHeap(size_t bytes);
    // The heap's free pages back to the system when the searches gave back
    // kTrimAfterBytes since the last trim (some ten milliseconds of the C
    // library's walk over its free lists); true when it trimmed.
    static bool TrimAfterPeak();
    // The bytes given back to the heap since the last trim.
    static size_t GetGivenSinceTrim();
    // The size of the class that serves a request of the bytes (up to
    // kLargestKept; larger requests are served as they are).
    static size_t ClassBytes(size_t bytes);
};

// An allocator for standard containers that takes its blocks from the store.
template <class T>
class ERouterStoreAllocator
{
public:
    using value_type = T;

    ERouterStoreAllocator() = default;
    template <class U>
    ERouterStoreAllocator(const ERouterStoreAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                      "the store's blocks have the heap's alignment");
        return static_cast<T*>(ERouterArrayStore::Take(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { ERouterArrayStore::Give(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const ERouterStoreAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A vector whose room comes from the store.
template <class T>
using ERouterArray = std::vector<T, ERouterStoreAllocator<T>>;

template <class Key, class Value>
class ERouterFlatMap
{
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using Storage = ERouterArray<value_type>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    size_t capacity() const { return mEntries.capacity(); }
    // Empties the map; its room stays.
    void clear()
    {
        mEntries.clear();
        mRuns.clear();
    }
    void reserve(size_t count) { mEntries.reserve(count); }
    void swap(ERouterFlatMap& other) noexcept
    {
        mEntries.swap(other.mEntries);
        mRuns.swap(other.mRuns);
    }
    // The number of runs of consecutive keys the map keeps (integer keys).
    size_t RunCount() const { return mRuns.size(); }

    const_iterator find(const Key& key) const { return mEntries.begin() + Locate(key); }
    iterator find(const Key& key) { return mEntries.begin() + Locate(key); }
    size_t count(const Key& key) const { return Locate(key) < mEntries.size() ? 1 : 0; }

    const Value& at(const Key& key) const
    {
        const size_t at = Locate(key);
        if (at >= mEntries.size())
            throw std::out_of_range("ERouterFlatMap::at");
        return mEntries[at].second;
    }

    // Adds the entry in its place; an existing entry under the key stays and
    // is returned with false.
    std::pair<iterator, bool> emplace(const Key& key, const Value& value)
    {
        if (mEntries.empty() || mEntries.back().first < key)
        {
            if constexpr (kIndexedKeys)
            {
                if (mEntries.empty() || Wide(key) != Wide(mEntries.back().first) + 1)
                    mRuns.push_back({Wide(key), mEntries.size()});
            }
            mEntries.emplace_back(key, value);
            return {mEntries.end() - 1, true};
        }
        const auto place = LowerBound(key);
        if (place != mEntries.end() && !(key < place->first))
            return {place, false};
        const auto made = mEntries.emplace(place, key, value);
        if constexpr (kIndexedKeys)
        {
            // rare: every run after the new entry moves, so they are made
            // afresh (no dearer than moving the entries was)
            RebuildRuns();
        }
        return {made, true};
    }

    Value& operator[](const Key& key) { return emplace(key, Value{}).first->second; }

    bool operator==(const ERouterFlatMap& other) const { return mEntries == other.mEntries; }

private:
    static constexpr bool kIndexedKeys = std::is_integral_v<Key> && sizeof(Key) <= sizeof(int32_t);

    // A run of consecutive keys: its first key and the index of its entry.
    // The run ends where the next begins (or at the end of the entries).
    struct Run
    {
        int64_t firstKey;
        size_t firstIndex;
    };

    // The key taken in 64 bits, where a distance between two keys cannot
    // overflow.
    static int64_t Wide(const Key& key)
    {
        if constexpr (kIndexedKeys)
            return static_cast<int64_t>(key);
        else
            return 0;
    }

    void RebuildRuns()
    {
        mRuns.clear();
        for (size_t i = 0; i < mEntries.size(); ++i)
        {
            if (i == 0 || Wide(mEntries[i].first) != Wide(mEntries[i - 1].first) + 1)
                mRuns.push_back({Wide(mEntries[i].first), i});
        }
    }

    iterator LowerBound(const Key& key)
    {
        return std::lower_bound(mEntries.begin(), mEntries.end(), key,
                                [](const value_type& entry, const Key& k) { return entry.first < k; });
    }

    // The index of the key's entry; size() when there is none.
    size_t Locate(const Key& key) const
    {
        if (mEntries.empty())
            return 0;
        if constexpr (kIndexedKeys)
        {
            // the last run that begins at or below the key; the entry stands
            // at the key's distance from the run's first key, when the run
            // reaches that far
            const int64_t wide = Wide(key);
            if (!mRuns.empty())
            {
                const Run* run = &mRuns.back();
                if (wide < run->firstKey)
                {
                    const auto after =
                        std::upper_bound(mRuns.begin(), mRuns.end(), wide,
                                         [](int64_t k, const Run& r) { return k < r.firstKey; });
                    if (after == mRuns.begin())
                        return mEntries.size();
                    run = &*(after - 1);
                }
                const size_t runEnd = run == &mRuns.back() ? mEntries.size() : (run + 1)->firstIndex;
                const uint64_t distance = static_cast<uint64_t>(wide - run->firstKey);
                if (distance >= runEnd - run->firstIndex)
                    return mEntries.size();
                const size_t at = run->firstIndex + static_cast<size_t>(distance);
                if (mEntries[at].first == key)
                    return at;
                // the runs disagree with the entries (never while the keys
                // change only through this map): search the entries
            }
        }
        const auto place =
            std::lower_bound(mEntries.begin(), mEntries.end(), key,
                             [](const value_type& entry, const Key& k) { return entry.first < k; });
        if (place == mEntries.end() || key < place->first)
            return mEntries.size();
        return static_cast<size_t>(place - mEntries.begin());
    }

    Storage mEntries;
    // Integer keys only: where each run of consecutive keys begins, in key
    // order.
    ERouterArray<Run> mRuns;
};

template <class Key>
class ERouterFlatSet
{
public:
    using key_type = Key;
    using value_type = Key;
    using Storage = ERouterArray<Key>;
    using iterator = typename Storage::const_iterator;
    using const_iterator = typename Storage::const_iterator;

    ERouterFlatSet() = default;

    const_iterator begin() const { return mKeys.begin(); }
    const_iterator end() const { return mKeys.end(); }
    size_t size() const { return mKeys.size(); }
    bool empty() const { return mKeys.empty(); }
    size_t capacity() const { return mKeys.capacity(); }
    // Empties the set; its room stays.
    void clear() { mKeys.clear(); }
    void reserve(size_t count) { mKeys.reserve(count); }
    void swap(ERouterFlatSet& other) noexcept { mKeys.swap(other.mKeys); }

    const_iterator find(const Key& key) const
    {
        const auto place = std::lower_bound(mKeys.begin(), mKeys.end(), key);
        return place != mKeys.end() && !(key < *place) ? place : mKeys.end();
    }
    size_t count(const Key& key) const { return find(key) != mKeys.end() ? 1 : 0; }

    // Adds the key in its place; false with the existing one when it was
    // there.
    std::pair<const_iterator, bool> insert(const Key& key)
    {
        if (mKeys.empty() || mKeys.back() < key)
        {
            mKeys.push_back(key);
            return {mKeys.end() - 1, true};
        }
        const auto place = std::lower_bound(mKeys.begin(), mKeys.end(), key);
        if (place != mKeys.end() && !(key < *place))
            return {place, false};
        return {mKeys.insert(place, key), true};
    }

    bool operator==(const ERouterFlatSet& other) const
    {
        return mKeys.size() == other.mKeys.size() &&
               std::equal(mKeys.begin(), mKeys.end(), other.mKeys.begin(),
                          [](const Key& a, const Key& b) { return !(a < b) && !(b < a); });
    }

private:
    Storage mKeys;
};
