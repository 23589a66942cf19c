#include "AllocationCounter.h"

// AddressSanitizer and ThreadSanitizer own the heap's entry points: under
// them nothing is replaced and counting is off.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VX_HEAP_OWNED_BY_SANITIZER 1
#endif

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#if !defined(VX_HEAP_OWNED_BY_SANITIZER)
#include <execinfo.h>
#include <link.h>
#endif

namespace
{

std::atomic<int64_t> g_allocations{0};

} // namespace

#if !defined(VX_HEAP_OWNED_BY_SANITIZER)

namespace
{

// The call stacks of the allocations made while recording, counted in a
// table of fixed size (recording must not allocate): the return addresses
// above the allocating entry point, as offsets into the program's file.
constexpr int kStackDepth = 14;
constexpr size_t kStackSlots = 8192;
struct StackSlot
{
    uintptr_t frames[kStackDepth];
    int depth;
    int64_t count;
};
StackSlot* g_stacks = nullptr;
std::atomic<bool> g_recording{false};
thread_local bool t_inRecord = false;

void RecordStack()
{
    if (!g_recording.load(std::memory_order_relaxed) || t_inRecord)
        return;
    t_inRecord = true;
    void* frames[kStackDepth + 2];
    const int depth = backtrace(frames, kStackDepth + 2) - 2;
    if (depth > 0)
    {
        uint64_t hash = 1469598103934665603ull;
        for (int i = 0; i < depth; ++i)
            hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i + 2])) * 1099511628211ull;
        for (size_t probe = 0; probe < kStackSlots; ++probe)
        {
            StackSlot& slot = g_stacks[(hash + probe) % kStackSlots];
            if (slot.depth == 0)
            {
                slot.depth = depth;
                for (int i = 0; i < depth; ++i)
                    slot.frames[i] = reinterpret_cast<uintptr_t>(frames[i + 2]);
            }
            if (slot.depth == depth &&
                std::memcmp(slot.frames, frames + 2, sizeof(uintptr_t) * static_cast<size_t>(depth)) == 0)
            {
                ++slot.count;
                break;
            }
        }
    }
    t_inRecord = false;
}

// The C library's own allocator behind the counting entry points below.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* memory);

void CountAllocation()
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    RecordStack();
}

void* NewOrThrow(std::size_t size)
{
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* NewAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    void* memory = aligned_alloc(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

// Every way into the heap is counted here, once: the base library's
// containers grow by malloc and realloc, the C++ code by operator new (which
// takes its memory from malloc below), the drivers by calloc and the aligned
// forms. free and its relatives are not counted.
extern "C"
{

    void* malloc(std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_calloc(count, size);
    }

    void* realloc(void* memory, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_realloc(memory, size);
    }

    void* reallocarray(void* memory, std::size_t count, std::size_t size) noexcept
    {
        std::size_t bytes = 0;
        if (__builtin_mul_overflow(count, size, &bytes))
        {
            errno = ENOMEM;
            return nullptr;
        }
        return realloc(memory, bytes);
    }

    void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
    {
        if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
            return EINVAL;
        CountAllocation();
        void* memory = __libc_memalign(alignment, size);
        if (memory == nullptr)
            return ENOMEM;
        *out = memory;
        return 0;
    }

    void* valloc(std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
    }

    void* pvalloc(std::size_t size) noexcept
    {
        CountAllocation();
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return __libc_memalign(page, (size + page - 1) / page * page);
    }

    void free(void* memory) noexcept
    {
        __libc_free(memory);
    }

} // extern "C"

void* operator new(std::size_t size)
{
    return NewOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return NewOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return NewAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return NewAlignedOrThrow(size, alignment);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
// What a failed constructor after a nothrow new calls: the library's own
// forms would hand the counter's blocks to another allocator.
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

#endif

namespace worldbench
{

bool AllocationsCounted()
{
#if defined(VX_HEAP_OWNED_BY_SANITIZER)
    return false;
#else
    return true;
#endif
}

int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void StartAllocationStacks()
{
#if !defined(VX_HEAP_OWNED_BY_SANITIZER)
    if (std::getenv("VX_BENCH_ALLOCATION_STACKS") == nullptr || g_stacks != nullptr)
        return;
    g_stacks = static_cast<StackSlot*>(std::calloc(kStackSlots, sizeof(StackSlot)));
    void* warm[2];
    backtrace(warm, 2); // loads the unwinder before recording starts
    g_recording.store(true);
#endif
}

void StopAllocationStacks()
{
#if !defined(VX_HEAP_OWNED_BY_SANITIZER)
    if (g_stacks == nullptr)
        return;
    g_recording.store(false);
    FILE* out = std::fopen(std::getenv("VX_BENCH_ALLOCATION_STACKS"), "w");
    if (out == nullptr)
        return;
    // addresses as offsets into the program's file, for addr2line
    const uintptr_t base = _r_debug.r_map != nullptr ? _r_debug.r_map->l_addr : 0;
    for (size_t i = 0; i < kStackSlots; ++i)
    {
        const StackSlot& slot = g_stacks[i];
        if (slot.depth == 0)
            continue;
        std::fprintf(out, "%lld", static_cast<long long>(slot.count));
        for (int f = 0; f < slot.depth; ++f)
            std::fprintf(out, " 0x%llx", static_cast<unsigned long long>(slot.frames[f] - base));
        std::fprintf(out, "\n");
    }
    std::fclose(out);
#endif
}

} // namespace worldbench
