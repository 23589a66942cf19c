#include "AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if !defined(VX_SANITIZERS)
#include <execinfo.h>
#include <link.h>
#endif

namespace
{

std::atomic<int64_t> g_allocations{0};

} // namespace

#if !defined(VX_SANITIZERS)

namespace
{

// The call stacks of the allocations made while recording, counted in a
// table of fixed size (recording must not allocate): the return addresses
// above operator new, as offsets into the program's file.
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

void* Allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    RecordStack();
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment
    const std::size_t rounded = (size + align - 1) / align * align;
    void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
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
#if defined(VX_SANITIZERS)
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
#if !defined(VX_SANITIZERS)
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
#if !defined(VX_SANITIZERS)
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
