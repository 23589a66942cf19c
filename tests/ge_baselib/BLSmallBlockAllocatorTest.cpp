#include "ge_baselib/BLSmallBlockAllocator.h"
#include "ge_baselib/BLError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

TEST(BLSmallBlockAllocator, NonPositiveSizesGiveNullAndFreeIgnoresThem)
{
    EXPECT_EQ(BLSmallBlockAllocator::Alloc(0), nullptr);
    EXPECT_EQ(BLSmallBlockAllocator::Alloc(-5), nullptr);
    int dummy = 0;
    BLSmallBlockAllocator::Free(&dummy, 0); // must not touch the block
    BLSmallBlockAllocator::Free(&dummy, -1);
    EXPECT_EQ(dummy, 0);
}

TEST(BLSmallBlockAllocator, SizeClassesCoverEightByteSteps)
{
    struct Case
    {
        int32_t size;
        int32_t cls;
    } cases[] = {{1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {249, 31}, {256, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(BLSmallBlockAllocator::ClassOf(c.size), c.cls) << c.size;
}

TEST(BLSmallBlockAllocator, FreedBlockServesNextRequestOfItsClassLastFreedFirst)
{
    void* a = BLSmallBlockAllocator::Alloc(20);
    void* b = BLSmallBlockAllocator::Alloc(20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    BLSmallBlockAllocator::Free(a, 20);
    BLSmallBlockAllocator::Free(b, 20);
    // 17..24 bytes share a class: the last block freed comes back first.
    void* c = BLSmallBlockAllocator::Alloc(17);
    void* d = BLSmallBlockAllocator::Alloc(24);
    EXPECT_EQ(c, b);
    EXPECT_EQ(d, a);
    // The whole requested size is usable.
    std::memset(d, 0xAB, 24);
    BLSmallBlockAllocator::Free(c, 17);
    BLSmallBlockAllocator::Free(d, 24);
}

// A thread that frees many blocks hands them to the shared depot; when its
// own list runs dry it takes back only a bounded part of the depot's list.
// (Taking the whole list, and handing it in again at the next free, made a
// program that alternates frees and allocations walk it every time.) The
// rest stays in the depot for other threads.
TEST(BLSmallBlockAllocator, RefillTakesABoundedPartOfTheDepot)
{
    constexpr int32_t kSize = 232;
    constexpr int kCount = 4000;
    std::vector<void*> freed;
    std::vector<void*> taken;
    std::promise<void> refilled;
    std::promise<void> done;
    std::thread owner(
        [&]
        {
            for (int i = 0; i < kCount; ++i)
                freed.push_back(BLSmallBlockAllocator::Alloc(kSize));
            for (void* block : freed)
                BLSmallBlockAllocator::Free(block, kSize);
            // empties the thread's own list, then refills from the depot
            for (int i = 0; i < kCount / 4; ++i)
                taken.push_back(BLSmallBlockAllocator::Alloc(kSize));
            refilled.set_value();
            done.get_future().wait();
            for (void* block : taken)
                BLSmallBlockAllocator::Free(block, kSize);
        });
    refilled.get_future().wait();
    void* other = nullptr;
    std::thread([&] { other = BLSmallBlockAllocator::Alloc(kSize); }).join();
    done.set_value();
    owner.join();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(std::find(freed.begin(), freed.end(), other), freed.end());
    EXPECT_EQ(std::find(taken.begin(), taken.end(), other), taken.end());
    BLSmallBlockAllocator::Free(other, kSize);
}

TEST(BLSmallBlockAllocator, LargeBlocksGoToTheHeap)
{
    void* big = BLSmallBlockAllocator::Alloc(257);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 257);
    BLSmallBlockAllocator::Free(big, 257);
    void* again = BLSmallBlockAllocator::Alloc(257);
    ASSERT_NE(again, nullptr);
    BLSmallBlockAllocator::Free(again, 257);
}

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

TEST(BLSmallBlockAllocator, RecycledBlocksAndSlackArePoisoned)
{
    char* p = static_cast<char*>(BLSmallBlockAllocator::Alloc(10));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(__asan_address_is_poisoned(p + 9));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 10)); // slack above the request
    BLSmallBlockAllocator::Free(p, 10);
    EXPECT_TRUE(__asan_address_is_poisoned(p)); // on the free list
    char* q = static_cast<char*>(BLSmallBlockAllocator::Alloc(12));
    EXPECT_EQ(q, p);
    EXPECT_FALSE(__asan_address_is_poisoned(q + 11));
    EXPECT_TRUE(__asan_address_is_poisoned(q + 12));
    BLSmallBlockAllocator::Free(q, 12);
}
#endif

TEST(BLSmallBlockAllocator, MemoryStatusFitsInSigned32Bits)
{
    const int32_t avail = GetAvailablePhysicalMemory();
    const int32_t used = GetUsedPhysicalMemory();
    EXPECT_GT(avail, 0);
    EXPECT_GE(used, 0);
    EXPECT_LE(avail, INT32_MAX);
}

TEST(BLError, CarriesItsFieldsAndReplacesNullTexts)
{
    BLError e("Out of memory", 1, "ge_baselib\\array", 103);
    EXPECT_STREQ(e.GetMessage(), "Out of memory");
    EXPECT_EQ(e.GetCode(), 1);
    EXPECT_STREQ(e.GetFile(), "ge_baselib\\array");
    EXPECT_EQ(e.GetLine(), 103);

    BLError n(nullptr, 2, nullptr, 0);
    EXPECT_STREQ(n.GetMessage(), "UNKNOWN");
    EXPECT_STREQ(n.GetFile(), "UNKNOWN");

    BLError copy = e;
    EXPECT_STREQ(copy.GetMessage(), "Out of memory");
    EXPECT_NE(copy.GetMessage(), e.GetMessage());
}

TEST(BLError, RaiseThrowsByValue)
{
    try
    {
        BLRaiseOutOfMemory("array", 7);
        FAIL() << "no throw";
    }
    catch (const BLError& e)
    {
        EXPECT_EQ(e.GetCode(), BLError::kOutOfMemory);
        EXPECT_STREQ(e.GetMessage(), "Out of memory");
        EXPECT_EQ(e.GetLine(), 7);
    }
}
