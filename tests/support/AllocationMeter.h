#pragma once
// Measures the most heap memory a piece of code holds at once, counting every
// malloc and operator new while a meter is running. It hooks the address
// sanitizer's allocator, so it measures only in the sanitizer build (the one
// the tests run in); elsewhere Available() is false and tests skip the
// measurement.

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VX_ALLOCATION_METER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_ALLOCATION_METER 1
#endif
#endif

#if defined(VX_ALLOCATION_METER)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace vxtest
{

class AllocationMeter
{
public:
    static bool Available()
    {
#if defined(VX_ALLOCATION_METER)
        return true;
#else
        return false;
#endif
    }

    // Starts measuring from what is held now.
    AllocationMeter()
    {
#if defined(VX_ALLOCATION_METER)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        (void)installed;
#endif
        LiveBytes().store(0);
        PeakBytes().store(0);
        IsRunning().store(true);
    }
    ~AllocationMeter()
    {
        IsRunning().store(false);
    }
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // The most bytes held at once since the meter started, beyond what was
    // held when it started.
    int64_t Peak() const
    {
        return PeakBytes().load();
    }

private:
    static std::atomic<int64_t>& LiveBytes()
    {
        static std::atomic<int64_t> live{0};
        return live;
    }
    static std::atomic<int64_t>& PeakBytes()
    {
        static std::atomic<int64_t> peak{0};
        return peak;
    }
    static std::atomic<bool>& IsRunning()
    {
        static std::atomic<bool> running{false};
        return running;
    }

#if defined(VX_ALLOCATION_METER)
    static void OnMalloc(const volatile void*, size_t size)
    {
        if (!IsRunning().load(std::memory_order_relaxed))
            return;
        const int64_t now = LiveBytes().fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
        int64_t peak = PeakBytes().load();
        while (now > peak && !PeakBytes().compare_exchange_weak(peak, now))
        {
        }
    }
    static void OnFree(const volatile void* p)
    {
        if (p == nullptr || !IsRunning().load(std::memory_order_relaxed))
            return;
        LiveBytes().fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)));
    }
#endif
};

} // namespace vxtest
