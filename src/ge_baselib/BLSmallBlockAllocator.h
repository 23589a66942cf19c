#pragma once
// The small-block allocator: freed blocks of up to 256 bytes wait on 32 free
// lists, one per 8-byte size class, and serve the next request of their class
// last-freed-first. Blocks above 256 bytes go straight to the engine heap.
//
// The allocator keeps no record of block sizes: Free must be given a size of
// the same class as the one the block was allocated with. Any thread.
//
// In sanitizer builds a block on a free list, and the slack above the size a
// caller asked for, are poisoned, so a use after free is still found even
// though the block is recycled.

#include <cstddef>
#include <cstdint>
#include <new>

class BLSmallBlockAllocator
{
public:
    static constexpr int32_t kClassCount = 32;
    static constexpr int32_t kMaxSmallSize = 256;

    // A block of at least size bytes; null for a size of 0 or less, or when
    // the engine heap is exhausted.
    static void* Alloc(int32_t size);
    // Nothing for a size of 0 or less or a null block.
    static void Free(void* block, int32_t size);

    // For class-wise operator new and allocators: a block of up to 256 bytes
    // from the free lists, a larger one from operator new (so it counts as
    // the heap's); std::bad_alloc when none is left. Give it back through
    // ReleaseObject with the same size.
    static void* AllocateObject(size_t size)
    {
        if (size > static_cast<size_t>(kMaxSmallSize))
            return ::operator new(size);
        void* block = Alloc(static_cast<int32_t>(size));
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
    static void ReleaseObject(void* block, size_t size) noexcept
    {
        if (size > static_cast<size_t>(kMaxSmallSize))
            ::operator delete(block);
        else
            Free(block, static_cast<int32_t>(size));
    }

    // The size class that serves a request of size bytes (1..256).
    static int32_t ClassOf(int32_t size) { return (size - 1) / 8; }
};

// Memory status in bytes, as signed 32-bit figures; on machines with more
// memory than that they are held at INT32_MAX.
int32_t GetAvailablePhysicalMemory();
int32_t GetUsedPhysicalMemory();
