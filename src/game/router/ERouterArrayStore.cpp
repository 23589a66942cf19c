// The blocks of the local search's arrays (ERouterLocalSearch_Storage.h):
// free lists of size classes linked through the kept blocks themselves, so
// that keeping a block allocates nothing.

#include "game/router/ERouterLocalSearch_Storage.h"

#include <bit>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_STORE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VX_STORE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VX_STORE_POISON(p, n) ((void)(p), (void)(n))
#define VX_STORE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{

// Class 0 is kSmallestClass bytes; above it four classes to each doubling:
// 80, 96, 112, 128, 160, ...
constexpr size_t kClassCount = 80;

// The link sits in the first bytes of a block nobody is using, so each class must be at least as
// large as a pointer.
struct KeptBlock
{
    KeptBlock* next;
};

// One instance serves all arrays, and no lock guards it: calls must not overlap between threads.
// keptBytes counts whole class sizes, not the bytes asked for.
struct Store
{
    KeptBlock* heads[kClassCount] = {};
    size_t keptBytes = 0;
    size_t keptBlocks = 0;
    size_t givenSinceTrim = 0;
};

// Never destroyed: arrays of static objects give their blocks back at exit.
Store& GetStore()
{
    static Store* store = new Store();
    return *store;
}

// The class of a request of 1 .. kLargestKept bytes.
size_t ClassOf(size_t bytes)
{
    // Below, bytes - 1 keeps an exact power of two in the lower doubling. For 100 bytes p is 6,
    // step 16 and sub 3, giving class 3 of 112 bytes; 128 gives class 4, and 129 starts the next
    // doubling as class 5 of 160 bytes.
    if (bytes <= ERouterArrayStore::kSmallestClass)
        return 0;
    // 2^p < bytes <= 2^(p + 1), in steps of a quarter of 2^p
    const int p = std::bit_width(bytes - 1) - 1;
    const size_t step = size_t{1} << (p - 2);
    const size_t sub = (bytes - (size_t{1} << p) + step - 1) / step;
    return static_cast<size_t>(p - 6) * 4 + sub;
}

// The inverse of ClassOf: it returns the largest request that the class holds. Both must change
// together.
size_t SizeOfClass(size_t k)
{
    if (k == 0)
        return ERouterArrayStore::kSmallestClass;
    const size_t p = (k - 1) / 4 + 6;
    const size_t sub = (k - 1) % 4 + 1;
    return (size_t{1} << p) + sub * (size_t{1} << (p - 2));
}

static_assert(std::has_single_bit(ERouterArrayStore::kSmallestClass) &&
                  ERouterArrayStore::kSmallestClass == 64,
              "the classes above the smallest are counted from 2^6");

} // namespace

// The size Take really reserves for a request, for example 112 for 100.
size_t ERouterArrayStore::ClassBytes(size_t bytes)
{
    return bytes > kLargestKept ? bytes : SizeOfClass(ClassOf(bytes));
}

void* ERouterArrayStore::Take(size_t bytes)
{
    if (bytes > kLargestKept)
        return ::operator new(bytes);
    const size_t k = ClassOf(bytes == 0 ? 1 : bytes);
    Store& store = GetStore();
    KeptBlock* block = store.heads[k];
    if (block == nullptr)
        return ::operator new(SizeOfClass(k));
    const size_t size = SizeOfClass(k);
    // The link lies inside the poisoned block, so the block must be opened before next is read.
    VX_STORE_UNPOISON(block, size);
    store.heads[k] = block->next;
    store.keptBytes -= size;
    --store.keptBlocks;
    return block;
}

// The byte count must fall in the class the block was taken with; otherwise a later Take could
// hand out a block smaller than its class promises.
void ERouterArrayStore::Give(void* block, size_t bytes) noexcept
{
    if (block == nullptr)
        return;
    Store& store = GetStore();
    if (bytes > kLargestKept)
    {
        ::operator delete(block);
        store.givenSinceTrim += bytes;
        return;
    }
    const size_t k = ClassOf(bytes == 0 ? 1 : bytes);
    const size_t size = SizeOfClass(k);
    // The limit covers all classes together, so a full store sends even a block of an empty class
    // back to the heap.
    if (store.keptBytes + size > kMostKeptBytes)
    {
        ::operator delete(block);
        store.givenSinceTrim += size;
        return;
    }
    auto* kept = static_cast<KeptBlock*>(block);
    // The link has to be written before the block is poisoned.
    kept->next = store.heads[k];
    VX_STORE_POISON(block, size);
    store.heads[k] = kept;
    store.keptBytes += size;
    ++store.keptBlocks;
}

void ERouterArrayStore::Release()
{
    Store& store = GetStore();
    for (size_t k = 0; k < kClassCount; ++k)
    {
        const size_t size = SizeOfClass(k);
        while (store.heads[k] != nullptr)
        {
            KeptBlock* block = store.heads[k];
            VX_STORE_UNPOISON(block, size);
            store.heads[k] = block->next;
            ::operator delete(block);
        }
    }
    // Added before keptBytes is cleared, so the freed blocks count towards the next trim.
    store.givenSinceTrim += store.keptBytes;
    store.keptBytes = 0;
    store.keptBlocks = 0;
}

size_t ERouterArrayStore::GetKeptBytes()
{
    return GetStore().keptBytes;
}

size_t ERouterArrayStore::GetKeptBlockCount()
{
    return GetStore().keptBlocks;
}

// Lets memory freed outside this store count towards the trim threshold too.
void ERouterArrayStore::NoteGivenToHeap(size_t bytes)
{
    GetStore().givenSinceTrim += bytes;
}

// True only when the heap was really trimmed. Elsewhere than glibc the counter still starts over,
// but the answer is false.
bool ERouterArrayStore::TrimAfterPeak()
{
    Store& store = GetStore();
    if (store.givenSinceTrim < kTrimAfterBytes)
        return false;
    store.givenSinceTrim = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

size_t ERouterArrayStore::GetGivenSinceTrim()
{
    return GetStore().givenSinceTrim;
}
