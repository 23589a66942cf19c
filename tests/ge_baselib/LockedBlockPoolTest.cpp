/*
 * Exercises a pool of equal-sized memory blocks: zero filling, growth by doubling, the order of
 * reuse, the spacing of blocks, refused returns and use from several threads. Acquire takes from
 * the front of a queue of free blocks and Release puts a block at its back, so the tests can
 * predict which address comes next. Small pools make growth and reuse happen within a few calls.
 * The last test looks at the pool shared by the whole program instead of one of its own.
 */
#include "ge_baselib/LockedBlockPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

TEST(LockedBlockPool, BlocksAreZeroFilledEveryTimeTheyAreHandedOut)
{
    // With a single block the second Acquire must reuse the memory just filled with 0xAB. A larger
    // pool would hand out a different block first and the zero check would prove nothing.
    LockedBlockPool pool(32, 1);
    auto* block = static_cast<unsigned char*>(pool.Acquire());
    std::memset(block, 0xAB, 32);
    ASSERT_TRUE(pool.Release(block));
    auto* again = static_cast<unsigned char*>(pool.Acquire());
    EXPECT_EQ(again, block); // the only block comes back
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(again[i], 0) << i;
    pool.Release(again);
}

TEST(LockedBlockPool, DoublesWhenTheLastFreeBlockIsTaken)
{
    LockedBlockPool pool(kDataBlockSize, kDataBlockInitialCount);
    std::vector<void*> taken;
    for (size_t i = 0; i < kDataBlockInitialCount; ++i)
        taken.push_back(pool.Acquire());
    EXPECT_EQ(pool.GetBlockCount(), 1024u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    // Growth waits for a request that finds nothing free: taking the 1024th block leaves the count
    // at 1024, the 1025th raises it to 2048.
    taken.push_back(pool.Acquire());
    EXPECT_EQ(pool.GetBlockCount(), 2048u);
    EXPECT_EQ(pool.GetInUseCount(), 1025u);
    // The set drops duplicates, so equal sizes mean that no address was handed out twice, also
    // across the growth.
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* block : taken)
        EXPECT_TRUE(pool.Release(block));
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    EXPECT_EQ(pool.GetBlockCount(), 2048u); // nothing goes back to the system
}

TEST(LockedBlockPool, ReturnedBlocksQueueBehindTheOtherFreeOnes)
{
    LockedBlockPool pool(16, 2);
    void* a = pool.Acquire();
    void* b = pool.Acquire();
    // b goes back first and so comes out first; a last-in, first-out free list would give a.
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.Acquire(), b);
    EXPECT_EQ(pool.Acquire(), a);
    pool.Release(a);
    pool.Release(b);
}

// The blocks of one growth step lie side by side in the order the queue
// hands them out (sizes rounded up to the heap's alignment), and come back
// in the order they were returned.
TEST(LockedBlockPool, BlocksOfOneGrowthLieSideBySide)
{
    // The strides assume an alignment of 16: 8 rounds up to 16, 40 to 48, and 32 stays as it is.
    const struct
    {
        size_t mSize;
        size_t mStride;
    } cases[] = {{32, 32}, {8, 16}, {40, 48}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSize);
        LockedBlockPool pool(c.mSize, 4);
        std::vector<uint8_t*> taken;
        for (int i = 0; i < 12; ++i) // 4, then 4 more, then 8 more
            taken.push_back(static_cast<uint8_t*>(pool.Acquire()));
        EXPECT_EQ(pool.GetBlockCount(), 16u);
        // Indexes 4 and 8 are left out because they begin a new growth step, whose memory need not
        // adjoin the step before.
        for (size_t i : {1, 2, 3, 5, 6, 7, 9, 10, 11})
            EXPECT_EQ(taken[i], taken[i - 1] + c.mStride) << i;
        for (uint8_t* block : taken)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // the rest of the last step comes next, then the returned blocks
        pool.Release(taken[4]);
        pool.Release(taken[0]);
        // The third step holds blocks 8 to 15 and 11 was the last one taken, so 12 comes now, the
        // loop takes 13 to 15, and then the two returned blocks follow.
        EXPECT_EQ(pool.Acquire(), taken[11] + c.mStride);
        for (int i = 0; i < 3; ++i)
            pool.Acquire();
        EXPECT_EQ(pool.Acquire(), taken[4]);
        EXPECT_EQ(pool.Acquire(), taken[0]);
    }
}

// Only the start of a block of this pool is taken back: not an address
// inside one, nor one just past a growth step's blocks.
TEST(LockedBlockPool, AddressesInsideOrPastTheBlocksAreIgnored)
{
    LockedBlockPool pool(40, 2);
    auto* first = static_cast<uint8_t*>(pool.Acquire());
    auto* second = static_cast<uint8_t*>(pool.Acquire());
    ASSERT_EQ(second, first + 48);
    EXPECT_FALSE(pool.Release(first + 8));
    EXPECT_FALSE(pool.Release(first + 40)); // the padding behind a block
    EXPECT_FALSE(pool.Release(second + 48));
    EXPECT_EQ(pool.GetInUseCount(), 2u);
    EXPECT_TRUE(pool.Release(second));
    EXPECT_TRUE(pool.Release(first));
}

TEST(LockedBlockPool, ForeignNullAndTwiceReturnedBlocksAreIgnored)
{
    LockedBlockPool pool(32, 4);
    LockedBlockPool other(32, 4);
    void* mine = pool.Acquire();
    void* theirs = other.Acquire();
    int disposed = 0;
    // The lambda captures nothing, so it can convert to a plain function pointer, and reaches the
    // count through a static. The pointer is set anew on every run because a static is initialised
    // once.
    static int* counter = nullptr;
    counter = &disposed;
    auto dispose = [](void*) { ++*counter; };

    EXPECT_FALSE(pool.Release(nullptr, dispose));
    EXPECT_FALSE(pool.Release(theirs, dispose));
    int onStack = 0;
    EXPECT_FALSE(pool.Release(&onStack, dispose));
    EXPECT_EQ(disposed, 0);
    EXPECT_EQ(pool.GetInUseCount(), 1u);

    EXPECT_TRUE(pool.Release(mine, dispose));
    // The refused second return must not run the disposer again, nor queue the block twice, which
    // would show as five free blocks.
    EXPECT_FALSE(pool.Release(mine, dispose));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(pool.GetFreeCount(), 4u);
    other.Release(theirs);
}

TEST(LockedBlockPool, EmptyPoolStillHandsOutBlocks)
{
    // Doubling zero gives zero, so the first request has to add one block by itself.
    LockedBlockPool pool(8, 0);
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    void* a = pool.Acquire();
    void* b = pool.Acquire();
    void* c = pool.Acquire();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetBlockCount(), 4u); // 1, then doubled twice
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
}

TEST(LockedBlockPool, ThreadsNeverShareABlock)
{
    LockedBlockPool pool(32, 8); // small, so the threads race through growth too
    std::atomic<int> faults{0};
    auto work = [&](unsigned char id)
    {
        std::vector<unsigned char*> held;
        for (int round = 0; round < 2000; ++round)
        {
            auto* block = static_cast<unsigned char*>(pool.Acquire());
            for (int i = 0; i < 32; ++i)
                if (block[i] != 0)
                    ++faults;
            std::memset(block, id, 32);
            held.push_back(block);
            // A thread settles at five held blocks and briefly a sixth, so four threads can need
            // 24 at once, more than the 8 at the start.
            if (held.size() > 5 || round % 3 == 0)
            {
                unsigned char* back = held.front();
                held.erase(held.begin());
                // Another owner of the same block would have written its own id or zeros over this
                // one. Ids start at 1, so a filled block differs from a fresh one.
                for (int i = 0; i < 32; ++i)
                    if (back[i] != id)
                        ++faults;
                if (!pool.Release(back))
                    ++faults;
            }
        }
        for (unsigned char* back : held)
            pool.Release(back);
    };
    std::vector<std::thread> threads;
    for (unsigned char id = 1; id <= 4; ++id)
        threads.emplace_back(work, id);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
}

TEST(LockedBlockPool, ProgramPoolHandsOutThirtyTwoByteBlocks)
{
    LockedBlockPool& pool = GetDataBlockPool();
    EXPECT_EQ(&pool, &GetDataBlockPool());
    EXPECT_EQ(pool.GetBlockSize(), 32u);
    // A lower bound, since other code in the program may have made this pool grow and it does not
    // shrink.
    EXPECT_GE(pool.GetBlockCount(), 1024u);
}
