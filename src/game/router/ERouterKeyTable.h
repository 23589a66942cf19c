#pragma once
// ERouterKeyTable: a set of keys of five integers in one open-addressed
// table (linear probing, at most half full), for the local search's
// membership questions that an ordered set answers more slowly. It only
// grows; Clear keeps the storage (its room comes from the local search's
// array store). The order of the keys is nobody's
// business: it is never iterated.

#include "game/router/ERouterLocalSearch_Storage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ERouterKeyTable
{
public:
    using Key = std::array<int32_t, 5>;

    size_t Size() const { return mSize; }

    void Clear()
    {
        for (Slot& slot : mSlots)
            slot.used = false;
        mSize = 0;
    }

    // Adds the key; false when it was there already.
    bool Insert(const Key& key)
    {
        if ((mSize + 1) * 2 > mSlots.size())
            Grow();
        const size_t mask = mSlots.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask)
        {
            Slot& slot = mSlots[at];
            if (!slot.used)
            {
                slot.key = key;
                slot.used = true;
                ++mSize;
                return true;
            }
            if (slot.key == key)
                return false;
        }
    }

    bool Contains(const Key& key) const
    {
        if (mSlots.empty())
            return false;
        const size_t mask = mSlots.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask)
        {
            const Slot& slot = mSlots[at];
            if (!slot.used)
                return false;
            if (slot.key == key)
                return true;
        }
    }

private:
    struct Slot
    {
        Key key{};
        bool used = false;
    };

    static size_t Hash(const Key& key)
    {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (const int32_t part : key)
        {
            h ^= static_cast<uint32_t>(part);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return static_cast<size_t>(h);
    }

    void Grow()
    {
        ERouterArray<Slot> old;
        old.swap(mSlots);
        mSlots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mSize = 0;
        for (const Slot& slot : old)
        {
            if (slot.used)
                Insert(slot.key);
        }
    }

    ERouterArray<Slot> mSlots;
    size_t mSize = 0;
};
