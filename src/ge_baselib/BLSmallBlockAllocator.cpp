#include "ge_baselib/BLSmallBlockAllocator.h"

#include "platform/kit/KitMemory.h"
#include "platform/system/SysMemory.h"

#include <cstring>
#include <mutex>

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

constexpr int32_t kClassCount = BLSmallBlockAllocator::kClassCount;

// The free lists. A thread keeps the blocks it frees on lists of its own and
// takes from them without a lock; blocks may be freed by another thread than
// the one that took them. A depot under a lock holds what threads give back:
// a list that grows past kMaxKept blocks (a thread that frees what another
// makes would otherwise keep more and more) and the lists of a thread that
// ends. A thread whose list is empty takes the depot's list of that class
// before it makes new blocks.
struct FreeBlock
{
    FreeBlock* next;
};

constexpr int32_t kMaxKept = 512;

struct Depot
{
    std::mutex lock;
    FreeBlock* heads[kClassCount] = {};
#if !defined(VX_SANITIZERS) && !defined(__SANITIZE_ADDRESS__)
    // New blocks are cut from 64 KiB slabs: one heap call for many blocks.
    // Like the free lists, the slabs stay with the allocator.
    static constexpr size_t kSlabBytes = 64 * 1024;
    uint8_t* slab = nullptr;
    size_t slabLeft = 0;
#endif
};

// Never destroyed: threads may end (and hand in their lists) at exit, and
// static objects free their strings after that.
Depot& GetDepot()
{
    static Depot* depot = new Depot();
    return *depot;
}

// A thread's lists. Plain data, so that reaching them costs no check of a
// thread-local constructor; ListHandover hands them on at the thread's end.
struct ThreadLists
{
    FreeBlock* heads[kClassCount];
    FreeBlock* tails[kClassCount];
    int32_t counts[kClassCount];
    bool registered;
    // Blocks freed on this thread from now on (by objects that end at exit)
    // go straight to the depot.
    bool ended;
};

thread_local ThreadLists t_lists;

int32_t ClassBytes(int32_t k)
{
    return (k + 1) * 8;
}

// Free blocks are poisoned whole in sanitizer builds: their link is read and
// written through these.
FreeBlock* NextOf(FreeBlock* block)
{
    VX_UNPOISON(block, sizeof(FreeBlock));
    FreeBlock* next = block->next;
    VX_POISON(block, sizeof(FreeBlock));
    return next;
}

void SetNext(FreeBlock* block, FreeBlock* next)
{
    VX_UNPOISON(block, sizeof(FreeBlock));
    block->next = next;
    VX_POISON(block, sizeof(FreeBlock));
}

// Puts the list head..tail on the depot's list of class k; under its lock.
void ToDepot(Depot& depot, int32_t k, FreeBlock* head, FreeBlock* tail)
{
    SetNext(tail, depot.heads[k]);
    depot.heads[k] = head;
}

// Moves the thread's list of class k to the depot.
void HandIn(ThreadLists& lists, int32_t k)
{
    if (lists.heads[k] == nullptr)
        return;
    Depot& depot = GetDepot();
    {
        std::lock_guard<std::mutex> hold(depot.lock);
        ToDepot(depot, k, lists.heads[k], lists.tails[k]);
    }
    lists.heads[k] = nullptr;
    lists.tails[k] = nullptr;
    lists.counts[k] = 0;
}

struct ListHandover
{
    bool touched = false;
    ~ListHandover()
    {
        ThreadLists& lists = t_lists;
        for (int32_t k = 0; k < kClassCount; ++k)
            HandIn(lists, k);
        lists.ended = true;
    }
};

thread_local ListHandover t_handover;

// The first block a thread keeps makes sure its lists are handed on.
void Register(ThreadLists& lists)
{
    if (!lists.registered)
    {
        lists.registered = true;
        t_handover.touched = true;
    }
}

// A new block of class k; under the depot's lock.
void* Fresh(Depot& depot, int32_t k)
{
    const int32_t bytes = ClassBytes(k);
#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
    // Each new block its own heap allocation, so the sanitizers see its bounds.
    (void)depot;
    return kit::HeapAlloc(static_cast<size_t>(bytes));
#else
    // 16-byte steps keep the alignment the heap would give.
    const auto need = (static_cast<size_t>(bytes) + 15) & ~size_t{15};
    if (depot.slabLeft < need)
    {
        auto* slab = static_cast<uint8_t*>(kit::HeapAlloc(Depot::kSlabBytes));
        if (slab == nullptr)
            return nullptr;
        depot.slab = slab;
        depot.slabLeft = Depot::kSlabBytes;
    }
    void* block = depot.slab;
    depot.slab += need;
    depot.slabLeft -= need;
    return block;
#endif
}

// A block of class k when the thread's list is empty: the head of the
// depot's list, with up to kTaken more of it for the thread's own list, else
// a new one. Taking a bounded part keeps a refill's walk short however long
// the depot's list grew, and leaves the thread room to free as many blocks
// again before its list goes back to the depot.
constexpr int32_t kTaken = kMaxKept / 2;

void* Refill(ThreadLists& lists, int32_t k)
{
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> hold(depot.lock);
    FreeBlock* block = depot.heads[k];
    if (block == nullptr)
        return Fresh(depot, k);
    FreeBlock* rest = NextOf(block);
    depot.heads[k] = rest;
    if (rest != nullptr && !lists.ended)
    {
        Register(lists);
        int32_t count = 1;
        FreeBlock* tail = rest;
        for (FreeBlock* next = NextOf(tail); next != nullptr && count < kTaken; next = NextOf(tail))
        {
            tail = next;
            ++count;
        }
        depot.heads[k] = NextOf(tail);
        SetNext(tail, nullptr);
        lists.heads[k] = rest;
        lists.tails[k] = tail;
        lists.counts[k] = count;
    }
    return block;
}

} // namespace

void* BLSmallBlockAllocator::Alloc(int32_t size)
{
    if (size <= 0)
        return nullptr;
    if (size > kMaxSmallSize)
        return kit::HeapAlloc(static_cast<size_t>(size));

    const int32_t k = ClassOf(size);
    const int32_t rounded = ClassBytes(k);
    ThreadLists& lists = t_lists;
    if (FreeBlock* block = lists.heads[k])
    {
        lists.heads[k] = NextOf(block);
        if (lists.heads[k] == nullptr)
            lists.tails[k] = nullptr;
        --lists.counts[k];
        VX_UNPOISON(block, static_cast<size_t>(size));
        return block;
    }
    void* fresh = Refill(lists, k);
    if (fresh != nullptr)
    {
        VX_UNPOISON(fresh, static_cast<size_t>(size));
        if (size < rounded)
            VX_POISON(static_cast<char*>(fresh) + size, static_cast<size_t>(rounded - size));
    }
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
    // The whole class size is ours: the block came from the heap rounded up.
    VX_POISON(block, static_cast<size_t>(ClassBytes(k)));
    auto* fb = static_cast<FreeBlock*>(block);
    ThreadLists& lists = t_lists;
    if (lists.ended)
    {
        Depot& depot = GetDepot();
        std::lock_guard<std::mutex> hold(depot.lock);
        ToDepot(depot, k, fb, fb);
        return;
    }
    Register(lists);
    SetNext(fb, lists.heads[k]);
    if (lists.heads[k] == nullptr)
        lists.tails[k] = fb;
    lists.heads[k] = fb;
    if (++lists.counts[k] > kMaxKept)
        HandIn(lists, k);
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
