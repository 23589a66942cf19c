#pragma once
// BLArray: a sized block of items with no spare room; BLVector: an array that
// grows by half plus one and counts the items in use.
//
// Storage comes from the engine heap, or from the small-block allocator when
// the owner sets the small-block flag before the first allocation (string
// buffers do). Items of class type are default-constructed when a block is
// made and destroyed when it is freed; plain items are raw bytes, copied bit
// by bit and left unset when a block grows. Indexing is not bounds-tested.
//
// Exhausted memory throws BLError "Out of memory", a negative Resize throws
// "Invalid array size". A byte size that does not fit in 32 bits is treated as
// exhausted memory: it is never requested, so it can never wrap into a short
// block.

#include "ge_baselib/BLError.h"
#include "ge_baselib/BLSmallBlockAllocator.h"
#include "platform/kit/KitMemory.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace bl_detail
{

inline constexpr const char* kArraySource = "ge_baselib\\array";

// Items that need no constructor, destructor or copy code of their own.
template <typename T>
inline constexpr bool kIsPlainItem = std::is_trivially_copyable_v<T>&&
    std::is_trivially_default_constructible_v<T>&& std::is_trivially_destructible_v<T>;

// The byte size of count items, or -1 when it is negative or does not fit
// in 32 bits.
template <typename T>
inline int64_t ItemBytes(int64_t count)
{
    if (count < 0)
        return -1;
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    if (bytes / sizeof(T) != static_cast<uint64_t>(count) || bytes > UINT32_MAX)
        return -1;
    return static_cast<int64_t>(bytes);
}

} // namespace bl_detail

template <typename T>
class BLArray
{
public:
    BLArray() = default;
    BLArray(const BLArray& other) { CopyFrom(other); }
    BLArray(BLArray&& other) noexcept
        : mItems(std::exchange(other.mItems, nullptr)), mSize(std::exchange(other.mSize, 0)),
          mSmallBlock(other.mSmallBlock)
    {
    }
    BLArray& operator=(const BLArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    BLArray& operator=(BLArray&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            mItems = std::exchange(other.mItems, nullptr);
            mSize = std::exchange(other.mSize, 0);
            mSmallBlock = other.mSmallBlock;
        }
        return *this;
    }
    ~BLArray() { Free(); }

    // Makes the array hold n items, keeping the first min(old size, n) unless
    // discard is set. Nothing happens when n is the size already. On a throw
    // the array is unchanged.
    bool Resize(int32_t n, bool discard = false)
    {
        if (n == mSize)
            return true;
        if (n < 0)
            BLRaise("Invalid array size", BLError::kInvalidArraySize, bl_detail::kArraySource, 134);
        if constexpr (bl_detail::kIsPlainItem<T>)
        {
            // Plain items on the heap move with their block, which the heap
            // may grow where it stands.
            if (!mSmallBlock && mItems != nullptr && n > 0)
            {
                const int64_t bytes = bl_detail::ItemBytes<T>(n);
                void* block = bytes > 0 ? kit::HeapResize(mItems, static_cast<size_t>(bytes)) : nullptr;
                if (block == nullptr)
                    BLRaiseOutOfMemory(bl_detail::kArraySource, 145);
                mItems = static_cast<T*>(block);
                mSize = n;
                return true;
            }
        }
        T* items = nullptr;
        if (n > 0)
        {
            items = NewBlock(n);
            if (items == nullptr)
                BLRaiseOutOfMemory(bl_detail::kArraySource, 145);
        }
        if (!discard && mItems != nullptr && items != nullptr)
        {
            const int32_t keep = n < mSize ? n : mSize;
            if constexpr (bl_detail::kIsPlainItem<T>)
            {
                std::memcpy(static_cast<void*>(items), mItems, static_cast<size_t>(keep) * sizeof(T));
            }
            else
            {
                try
                {
                    for (int32_t i = 0; i < keep; ++i)
                        items[i] = mItems[i];
                }
                catch (...)
                {
                    DeleteBlock(items, n, mSmallBlock);
                    throw;
                }
            }
        }
        DeleteBlock(mItems, mSize, mSmallBlock);
        mItems = items;
        mSize = n;
        return true;
    }

    // Frees the old storage first and takes storage for n items without
    // copying; when that fails the array is left empty.
    bool Allocate(int32_t n)
    {
        Free();
        if (n == 0)
            return true;
        T* items = n > 0 ? NewBlock(n) : nullptr;
        if (items == nullptr)
            BLRaiseOutOfMemory(bl_detail::kArraySource, 103);
        mItems = items;
        mSize = n;
        return true;
    }

    void Free()
    {
        DeleteBlock(mItems, mSize, mSmallBlock);
        mItems = nullptr;
        mSize = 0;
    }

    T& operator[](int32_t index) { return mItems[index]; }
    const T& operator[](int32_t index) const { return mItems[index]; }
    T* GetData() { return mItems; }
    const T* GetData() const { return mItems; }
    int32_t GetSize() const { return mSize; }

    // Chooses the small-block allocator for the next allocations; set it
    // while the array has no storage, since blocks go back where they came
    // from by this flag.
    void SetSmallBlock(bool smallBlock) { mSmallBlock = smallBlock; }
    bool IsSmallBlock() const { return mSmallBlock; }

private:
    // Null when the heap is exhausted or the byte size is out of range.
    T* NewBlock(int32_t n) const
    {
        const int64_t bytes = bl_detail::ItemBytes<T>(n);
        if (bytes <= 0)
            return nullptr;
        void* block = nullptr;
        if (mSmallBlock)
            block = bytes > INT32_MAX ? nullptr : BLSmallBlockAllocator::Alloc(static_cast<int32_t>(bytes));
        else
            block = kit::HeapAlloc(static_cast<size_t>(bytes));
        if (block == nullptr)
            return nullptr;
        T* items = static_cast<T*>(block);
        if constexpr (!bl_detail::kIsPlainItem<T>)
        {
            int32_t made = 0;
            try
            {
                for (; made < n; ++made)
                    new (items + made) T();
            }
            catch (...)
            {
                DestroyItems(items, made);
                ReleaseBlock(block, bytes, mSmallBlock);
                throw;
            }
        }
        return items;
    }

    static void DestroyItems(T* items, int32_t n)
    {
        if constexpr (!bl_detail::kIsPlainItem<T>)
        {
            for (int32_t i = n - 1; i >= 0; --i)
                items[i].~T();
        }
    }

    static void ReleaseBlock(void* block, int64_t bytes, bool smallBlock)
    {
        if (smallBlock)
            BLSmallBlockAllocator::Free(block, static_cast<int32_t>(bytes));
        else
            kit::HeapFree(block);
    }

    static void DeleteBlock(T* items, int32_t n, bool smallBlock)
    {
        if (items == nullptr)
            return;
        DestroyItems(items, n);
        ReleaseBlock(items, bl_detail::ItemBytes<T>(n), smallBlock);
    }

    void CopyFrom(const BLArray& other)
    {
        Allocate(other.mSize);
        if constexpr (bl_detail::kIsPlainItem<T>)
        {
            if (mSize > 0)
                std::memcpy(static_cast<void*>(mItems), other.mItems, static_cast<size_t>(mSize) * sizeof(T));
        }
        else
        {
            for (int32_t i = 0; i < mSize; ++i)
                mItems[i] = other.mItems[i];
        }
    }

    T* mItems = nullptr;
    int32_t mSize = 0;
    bool mSmallBlock = false;
};

template <typename T>
class BLVector
{
public:
    // Stores the item after the last one in use, growing the capacity to
    // count * 1.5 + 1 when it is full (1, 2, 4, 7, 11, ...). Returns the
    // index of the new item.
    int32_t PushBack(const T& item)
    {
        if (mCount >= mArray.GetSize())
        {
            const int64_t capacity = static_cast<int64_t>(mCount) + mCount / 2 + 1;
            if (capacity > INT32_MAX)
                BLRaiseOutOfMemory(bl_detail::kArraySource, 145);
            // the item may live in this vector's own storage
            const T copy = item;
            mArray.Resize(static_cast<int32_t>(capacity));
            mArray[mCount] = copy;
        }
        else
        {
            mArray[mCount] = item;
        }
        return mCount++;
    }

    // Forgets the items in use and keeps the storage.
    void Clear() { mCount = 0; }
    // Keeps the first count items in use; a count outside 0 to the count in
    // use changes nothing. The storage stays.
    void Truncate(int32_t count)
    {
        if (count >= 0 && count < mCount)
            mCount = count;
    }

    T& operator[](int32_t index) { return mArray[index]; }
    const T& operator[](int32_t index) const { return mArray[index]; }
    T* GetData() { return mArray.GetData(); }
    const T* GetData() const { return mArray.GetData(); }
    int32_t GetCount() const { return mCount; }
    int32_t GetCapacity() const { return mArray.GetSize(); }

private:
    BLArray<T> mArray;
    int32_t mCount = 0;
};
