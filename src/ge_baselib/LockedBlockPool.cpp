#include "ge_baselib/LockedBlockPool.h"

#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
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

} // namespace

LockedBlockPool::LockedBlockPool(size_t blockSize, size_t initialCount)
    : mBlockSize(blockSize == 0 ? 1 : blockSize)
{
    std::lock_guard<std::mutex> guard(mLock);
    Grow(initialCount);
}

LockedBlockPool::~LockedBlockPool()
{
    std::lock_guard<std::mutex> guard(mLock);
    for (void* block : mBlocks)
    {
        VX_UNPOISON(block, mBlockSize);
        kit::HeapFree(block);
    }
}

// Caller holds the lock. Each block is its own heap allocation, so the
// sanitizers see an overrun past a block's end. Everything is built aside
// first: when memory runs out half-way the pool stays as it was.
void LockedBlockPool::Grow(size_t count)
{
    if (count == 0 || count > UINT32_MAX - mBlocks.size())
        return;
    std::vector<void*> fresh;
    try
    {
        fresh.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            void* block = kit::HeapAlloc(mBlockSize);
            if (block == nullptr)
                break;
            fresh.push_back(block);
        }
        if (fresh.empty())
            return;

        const size_t total = mBlocks.size() + fresh.size();
        std::vector<void*> blocks;
        std::vector<uint8_t> inUse;
        std::vector<AddressEntry> byAddress;
        std::vector<uint32_t> ring(total);
        blocks.reserve(total);
        inUse.reserve(total);
        byAddress.reserve(total);
        blocks = mBlocks;
        inUse = mInUse;
        byAddress = mByAddress;
        // The free blocks keep their order; the new ones queue behind them.
        for (size_t i = 0; i < mFreeCount; ++i)
            ring[i] = mFreeRing[(mFreeHead + i) % mFreeRing.size()];
        size_t freeCount = mFreeCount;
        for (void* block : fresh)
        {
            const auto index = static_cast<uint32_t>(blocks.size());
            blocks.push_back(block);
            inUse.push_back(0);
            byAddress.push_back({block, index});
            ring[freeCount++] = index;
        }
        std::sort(byAddress.begin(), byAddress.end(),
                  [](const AddressEntry& a, const AddressEntry& b)
                  { return AddressLess(a.address, b.address); });

        mBlocks.swap(blocks);
        mInUse.swap(inUse);
        mByAddress.swap(byAddress);
        mFreeRing.swap(ring);
        mFreeHead = 0;
        mFreeCount = freeCount;
    }
    catch (const std::bad_alloc&)
    {
        for (void* block : fresh)
            kit::HeapFree(block);
        return;
    }
    for (void* block : fresh)
        VX_POISON(block, mBlockSize);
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
    auto it =
        std::lower_bound(mByAddress.begin(), mByAddress.end(), block,
                         [](const AddressEntry& e, const void* p) { return AddressLess(e.address, p); });
    if (it == mByAddress.end() || it->address != block || !mInUse[it->index])
        return false;
    if (dispose != nullptr)
        dispose(block);
    mInUse[it->index] = 0;
    // The ring holds every block, so a returned block always has a place.
    mFreeRing[(mFreeHead + mFreeCount) % mFreeRing.size()] = it->index;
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
