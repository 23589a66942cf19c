#pragma once
// A pool of fixed-size blocks shared between threads: the main thread and the
// network transports' I/O threads take and return blocks at the same time, so
// every hand-out and return, the growth step included, runs under the pool's
// lock. A pool never gives memory back to the system before it is destroyed;
// when it runs dry it doubles (as many new blocks as are in use).
//
// The blocks of one growth step are one heap allocation, side by side in the
// order they join the free queue, and the queue hands blocks out oldest
// first: a stream that takes its blocks one after another, from fresh blocks
// or from blocks a stream gave back in its order, gets runs of neighbours
// (NetBitStream reads and writes a run as one window). In sanitizer builds
// a free block is poisoned; an overrun from one block in use into its
// neighbour is not seen.
//
// The program-wide pool of 32-byte data blocks (GetDataBlockPool) holds the
// bytes of every network bit stream and of payloads being received. Typed
// object pools of the network layer are built on the same class.
//
// Acquire never answers null: when no memory can be had it raises BLError
// "Out of memory", which nothing catches.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class LockedBlockPool
{
public:
    // blockSize bytes per block (at least 1), initialCount blocks allocated at once.
    LockedBlockPool(size_t blockSize, size_t initialCount);
    // Frees every block, in use or free.
    ~LockedBlockPool();
    LockedBlockPool(const LockedBlockPool&) = delete;
    LockedBlockPool& operator=(const LockedBlockPool&) = delete;

    // A zero-filled block.
    void* Acquire();
    // Gives a block back. Null and blocks that this pool did not hand out (or
    // that were already returned) are ignored; the answer says whether the
    // block was taken back. `dispose`, when given, runs on the block under the
    // lock before it joins the free queue, so no other thread can take it
    // while its object is being destroyed.
    bool Release(void* block, void (*dispose)(void*) = nullptr);

    size_t GetBlockSize() const { return mBlockSize; }
    // Blocks owned by the pool, in use and free.
    size_t GetBlockCount() const;
    size_t GetInUseCount() const;
    size_t GetFreeCount() const;

private:
    // The blocks of one growth step: count blocks from base on, the first
    // of them with index first.
    struct Slab
    {
        uint8_t* base;
        size_t count;
        uint32_t first;
    };

    void Grow(size_t count);

    // Every block owned, by index; an in-use flag per index; the slabs
    // sorted by address, for Release; the free blocks' indices in a ring
    // (oldest first). Taking and returning a block allocates nothing.
    const size_t mBlockSize;
    // The distance of neighbours: the size rounded up to the heap's
    // alignment.
    const size_t mStride;
    std::vector<void*> mBlocks;
    std::vector<uint8_t> mInUse;
    std::vector<Slab> mSlabs;
    std::vector<uint32_t> mFreeRing;
    size_t mFreeHead = 0;
    size_t mFreeCount = 0;
    mutable std::mutex mLock;
};

// The program's one pool of 32-byte data blocks (1,024 blocks at first).
// It lives until the process ends: network threads may still hold streams
// while static objects are being destroyed.
constexpr size_t kDataBlockSize = 32;
constexpr size_t kDataBlockInitialCount = 1024;
LockedBlockPool& GetDataBlockPool();
