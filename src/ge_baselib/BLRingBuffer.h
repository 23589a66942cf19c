#pragma once
// BLRingBuffer: a queue over a BLArray that grows by a step when it is full
// and, with a maximum size, drops its oldest items instead of growing past it.
// Owners read the items oldest first: At(0) .. At(GetCount() - 1).
//
// Invariant: tail == (head + count) % capacity whenever capacity is not 0.

#include "ge_baselib/BLArray.h"

#include <cstdint>

namespace bl_detail
{

// Writes "!BLRingBuffer::SetMaxSize: Buffer not empty" to the console.
void WarnRingBufferNotEmpty();

} // namespace bl_detail

template <typename T>
class BLRingBuffer
{
public:
    // Drops the oldest items while a maximum size is reached, grows when
    // full, then stores the item as the newest.
    void Push(const T& item)
    {
        if (mMaxSize > 0)
        {
            while (mCount >= mMaxSize)
                DropOldest();
        }
        if (mCount >= mItems.GetSize())
        {
            // a step the owner never set still grows the buffer
            const int32_t step = mGrowStep > 0 ? mGrowStep : 1;
            const int64_t capacity = static_cast<int64_t>(mItems.GetSize()) + step;
            Grow(capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity));
            if (mCount >= mItems.GetSize())
                BLRaiseOutOfMemory(bl_detail::kArraySource, 145);
        }
        mItems[mTail] = item;
        ++mCount;
        mTail = (mTail + 1) % mItems.GetSize();
    }

    // Makes room for n items (no more than a positive maximum size), keeping
    // the items and their order. Never shrinks.
    void Grow(int32_t n)
    {
        const int32_t oldCapacity = mItems.GetSize();
        if (oldCapacity >= n)
            return;
        if (mMaxSize > 0 && mMaxSize < n)
        {
            n = mMaxSize;
            if (oldCapacity >= n)
                return;
        }
        mItems.Resize(n);
        if (mHead < mTail || mCount == 0)
            return;
        if (mHead != 0)
        {
            // the items wrap around the old end: move the part from head to
            // the old end up to the new end, last first
            const int32_t shift = n - oldCapacity;
            for (int32_t i = oldCapacity - 1; i >= mHead; --i)
                mItems[i + shift] = mItems[i];
            mHead += shift;
        }
        else if (mTail == 0)
        {
            mTail = mCount;
        }
    }

    // A maximum size of 0 means unbounded. Shrinking below the items held
    // drops the oldest; the capacity stays.
    void SetMaxSize(int32_t n)
    {
        mMaxSize = n;
        if (mCount > 0)
        {
            bl_detail::WarnRingBufferNotEmpty();
            if (n > 0)
            {
                while (mCount > n)
                    DropOldest();
            }
        }
    }

    // Forgets every item and keeps the storage.
    void Clear()
    {
        mHead = 0;
        mTail = 0;
        mCount = 0;
    }

    // The index-th oldest item.
    T& At(int32_t index) { return mItems[(mHead + index) % mItems.GetSize()]; }
    const T& At(int32_t index) const { return mItems[(mHead + index) % mItems.GetSize()]; }

    void SetGrowStep(int32_t step) { mGrowStep = step; }
    int32_t GetGrowStep() const { return mGrowStep; }
    int32_t GetMaxSize() const { return mMaxSize; }
    int32_t GetCount() const { return mCount; }
    int32_t GetCapacity() const { return mItems.GetSize(); }
    int32_t GetHead() const { return mHead; }
    int32_t GetTail() const { return mTail; }
    // The storage, for owners that walk it from GetHead() themselves.
    const BLArray<T>& GetItems() const { return mItems; }

private:
    void DropOldest()
    {
        mHead = (mHead + 1) % mItems.GetSize();
        --mCount;
    }

    BLArray<T> mItems;
    int32_t mGrowStep = 0;
    int32_t mHead = 0;
    int32_t mTail = 0;
    int32_t mCount = 0;
    int32_t mMaxSize = 0;
};
