#include "ge_baselib/LockedBlockPool.h"

#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VX_POISON(p, n) ((void)(p), (void)(n))
#define VX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{

bool AddressLess(const void* a, const void* b)
{
    return std::less<const void*>()(a, b);
}

size_t StrideOf(size_t blockSize)
{
    constexpr size_t kAlign = alignof(std::max_align_t);
    return (blockSize + kAlign - 1) / kAlign * kAlign;
}

} // namespace

LockedBlockPool::LockedBlockPool(size_t blockSize, size_t initialCount)
    : mBlockSize(blockSize == 0 ? 1 : blockSize), mStride(StrideOf(blockSize == 0 ? 1 : blockSize))
{
    std::lock_guard<std::mutex> guard(mLock);
    Grow(initialCount);
}

LockedBlockPool::~LockedBlockPool()
{
    std::lock_guard<std::mutex> guard(mLock);
    for (const Slab& slab : mSlabs)
    {
        VX_UNPOISON(slab.base, slab.count * mStride);
        kit::HeapFree(slab.base);
    }
}

// Caller holds the lock. The new blocks are one heap allocation (fewer of
// them when that much cannot be had). Everything is built aside first: when
// memory runs out half-way the pool stays as it was.
void LockedBlockPool::Grow(size_t count)
{
    if (count == 0 || count > UINT32_MAX - mBlocks.size())
        return;
    uint8_t* base = nullptr;
    while (count > 0 && base == nullptr)
    {
        if (count <= SIZE_MAX / mStride)
            base = static_cast<uint8_t*>(kit::HeapAlloc(count * mStride));
        if (base == nullptr)
            count /= 2;
    }
    if (base == nullptr)
        return;
    try
    {
        const size_t total = mBlocks.size() + count;
        std::vector<void*> blocks;
        std::vector<uint8_t> inUse;
        std::vector<Slab> slabs;
        std::vector<uint32_t> ring(total);
        blocks.reserve(total);
        inUse.reserve(total);
        slabs.reserve(mSlabs.size() + 1);
        blocks = mBlocks;
        inUse = mInUse;
        slabs = mSlabs;
        // The free blocks keep their order; the new ones queue behind them,
        // in the order they lie.
        for (size_t i = 0; i < mFreeCount; ++i)
            ring[i] = mFreeRing[(mFreeHead + i) % mFreeRing.size()];
        size_t freeCount = mFreeCount;
        const Slab slab{base, count, static_cast<uint32_t>(blocks.size())};
        for (size_t i = 0; i < count; ++i)
        {
            ring[freeCount++] = static_cast<uint32_t>(blocks.size());
            blocks.push_back(base + i * mStride);
            inUse.push_back(0);
        }
        slabs.insert(std::upper_bound(slabs.begin(), slabs.end(), slab,
                                      [](const Slab& a, const Slab& b)
                                      { return AddressLess(a.base, b.base); }),
                     slab);

        mBlocks.swap(blocks);
        mInUse.swap(inUse);
        mSlabs.swap(slabs);
        mFreeRing.swap(ring);
        mFreeHead = 0;
        mFreeCount = freeCount;
    }
    catch (const std::bad_alloc&)
    {
        kit::HeapFree(base);
        return;
    }
    VX_POISON(base, count * mStride);
}

void* LockedBlockPool::Acquire()
{
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // The pool doubles; a pool made empty starts with one block.
        if (mFreeCount == 0)
            Grow(mBlocks.empty() ? 1 : mBlocks.size());
        if (mFreeCount > 0)
        {
            const uint32_t index = mFreeRing[mFreeHead];
            mFreeHead = (mFreeHead + 1) % mFreeRing.size();
            --mFreeCount;
            mInUse[index] = 1;
            block = mBlocks[index];
        }
    }
    if (block == nullptr)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    // Outside the lock: the block is already recorded as taken.
    VX_UNPOISON(block, mBlockSize);
    std::memset(block, 0, mBlockSize);
    return block;
}

bool LockedBlockPool::Release(void* block, void (*dispose)(void*))
{
    if (block == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(mLock);
    // The slab that starts last at or before the block.
    auto it = std::upper_bound(mSlabs.begin(), mSlabs.end(), block,
                               [](const void* p, const Slab& s) { return AddressLess(p, s.base); });
    if (it == mSlabs.begin())
        return false;
    --it;
    const auto offset = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(it->base);
    if (offset % mStride != 0 || offset / mStride >= it->count)
        return false;
    const size_t index = it->first + offset / mStride;
    if (!mInUse[index])
        return false;
    if (dispose != nullptr)
        dispose(block);
    mInUse[index] = 0;
    // The ring holds every block, so a returned block always has a place.
    mFreeRing[(mFreeHead + mFreeCount) % mFreeRing.size()] = static_cast<uint32_t>(index);
    ++mFreeCount;
    VX_POISON(block, mBlockSize);
    return true;
}

size_t LockedBlockPool::GetBlockCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBlocks.size();
}

size_t LockedBlockPool::GetInUseCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBlocks.size() - mFreeCount;
}

size_t LockedBlockPool::GetFreeCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mFreeCount;
}

LockedBlockPool& GetDataBlockPool()
{
    // Never destroyed: a stream released by a late static destructor or an
    // I/O thread still finds its pool.
    static LockedBlockPool* pool = new LockedBlockPool(kDataBlockSize, kDataBlockInitialCount);
    return *pool;
}
