#include "ge_baselib/BLSmallBlockAllocator.h"

#include "platform/kit/KitMemory.h"
#include "platform/system/SysMemory.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))

// Free lists link through poisoned blocks; the leak checker must follow those
// links, or every block but a list's head would be reported as leaked.
extern "C" const char* __lsan_default_options()
{
    return "use_poisoned=1";
}
#else
#define VX_POISON(p, n) ((void)(p), (void)(n))
#define VX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{

struct FreeBlock
{
    FreeBlock* next;
};

// Guards the free lists and the slab. Contention is rare and short, so a
// waiting thread gives up its turn instead of sleeping. Constant-initialised:
// static constructors allocate before any dynamic initialisation runs.
class ListLock
{
public:
    constexpr ListLock() = default;
    void lock()
    {
        while (mHeld.exchange(true, std::memory_order_acquire))
        {
            while (mHeld.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    void unlock() { mHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> mHeld{false};
};

constinit ListLock g_lock;
FreeBlock* g_heads[BLSmallBlockAllocator::kClassCount];

int32_t ClassBytes(int32_t k)
{
    return (k + 1) * 8;
}

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
// Each new block its own heap allocation, so the sanitizers see its bounds.
void* Fresh(int32_t bytes)
{
    return kit::HeapAlloc(static_cast<size_t>(bytes));
}
#else
// New blocks are cut from 64 KiB slabs: one heap call for many blocks. Like
// the free lists, the slabs stay with the allocator.
constexpr size_t kSlabBytes = 64 * 1024;
uint8_t* g_slab = nullptr;
size_t g_slabLeft = 0;

void* Fresh(int32_t bytes)
{
    // 16-byte steps keep the alignment the heap would give.
    const auto need = (static_cast<size_t>(bytes) + 15) & ~size_t{15};
    if (g_slabLeft < need)
    {
        auto* slab = static_cast<uint8_t*>(kit::HeapAlloc(kSlabBytes));
        if (slab == nullptr)
            return nullptr;
        g_slab = slab;
        g_slabLeft = kSlabBytes;
    }
    void* block = g_slab;
    g_slab += need;
    g_slabLeft -= need;
    return block;
}
#endif

} // namespace

void* BLSmallBlockAllocator::Alloc(int32_t size)
{
    if (size <= 0)
        return nullptr;
    if (size > kMaxSmallSize)
        return kit::HeapAlloc(static_cast<size_t>(size));

    const int32_t k = ClassOf(size);
    const int32_t rounded = ClassBytes(k);
    std::lock_guard<ListLock> hold(g_lock);
    if (FreeBlock* block = g_heads[k])
    {
        VX_UNPOISON(block, sizeof(FreeBlock));
        g_heads[k] = block->next;
        VX_UNPOISON(block, static_cast<size_t>(size));
        return block;
    }
    void* fresh = Fresh(rounded);
    if (fresh && size < rounded)
        VX_POISON(static_cast<char*>(fresh) + size, static_cast<size_t>(rounded - size));
    return fresh;
}

void BLSmallBlockAllocator::Free(void* block, int32_t size)
{
    if (size <= 0 || block == nullptr)
        return;
    if (size > kMaxSmallSize)
    {
        kit::HeapFree(block);
        return;
    }
    const int32_t k = ClassOf(size);
    std::lock_guard<ListLock> hold(g_lock);
    // The whole class size is ours: the block came from the heap rounded up.
    VX_UNPOISON(block, static_cast<size_t>(ClassBytes(k)));
    auto* fb = static_cast<FreeBlock*>(block);
    fb->next = g_heads[k];
    g_heads[k] = fb;
    VX_POISON(block, static_cast<size_t>(ClassBytes(k)));
}

namespace
{

int32_t ClampToInt32(uint64_t v)
{
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

} // namespace

int32_t GetAvailablePhysicalMemory()
{
    sys::PhysicalMemory mem;
    sys::QueryPhysicalMemory(mem);
    return ClampToInt32(mem.available);
}

int32_t GetUsedPhysicalMemory()
{
    sys::PhysicalMemory mem;
    sys::QueryPhysicalMemory(mem);
    return ClampToInt32(mem.total - mem.available);
}
