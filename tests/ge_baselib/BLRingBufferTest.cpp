/*
 * Drives the ring buffer through growth, wrap-around and size limits, then reads the items back
 * oldest first. Capacities and head positions are checked besides the contents, because moving
 * items to new storage is where their order could be lost. A fixture redirects the log and
 * captures the console for the one test that checks the warning text. Maximum sizes are changed in
 * the middle of some tests to bring about wrapped layouts.
 */
#include "ge_baselib/BLRingBuffer.h"

#include "ConsoleCapture.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLLog.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The items oldest first, after checking the head/tail/count invariant.
std::vector<int> Held(const BLRingBuffer<int>& ring)
{
    // A buffer that has never grown has capacity 0, and the modulo below would divide by zero.
    if (ring.GetCapacity() != 0)
    {
        // Head and tail are equal both when the buffer is empty and when it is full; the count
        // tells the two apart.
        EXPECT_EQ(ring.GetTail(), (ring.GetHead() + ring.GetCount()) % ring.GetCapacity());
    }
    EXPECT_LE(ring.GetCount(), ring.GetCapacity());
    std::vector<int> out;
    for (int i = 0; i < ring.GetCount(); ++i)
        out.push_back(ring.At(i));
    return out;
}

} // namespace

TEST(BLRingBuffer, GrowsByItsStepAndWrapsAround)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(4);
    for (int i = 1; i <= 4; ++i)
        ring.Push(i);
    EXPECT_EQ(ring.GetCapacity(), 4);
    EXPECT_EQ(ring.GetTail(), 0);
    ring.Push(5); // exactly full with head 0: the tail moves behind the items
    EXPECT_EQ(ring.GetCapacity(), 8);
    EXPECT_EQ(Held(ring), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(BLRingBuffer, MaximumSizeDropsTheOldest)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(16);
    ring.SetMaxSize(3);
    // A step of 16 is cut to the maximum of 3, so the fourth push has to overwrite item 1.
    for (int i = 1; i <= 4; ++i)
        ring.Push(i);
    EXPECT_EQ(Held(ring), (std::vector<int>{2, 3, 4}));
    // the cap holds the capacity to the maximum size as well
    EXPECT_EQ(ring.GetCapacity(), 3);
    for (int i = 5; i <= 9; ++i)
        ring.Push(i);
    EXPECT_EQ(Held(ring), (std::vector<int>{7, 8, 9}));
}

TEST(BLRingBuffer, GrowingAWrappedFullBufferKeepsOldestFirst)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(4);
    ring.SetMaxSize(4);
    for (int i = 1; i <= 6; ++i)
        ring.Push(i);
    ASSERT_EQ(ring.GetCapacity(), 4);
    // Items 5 and 6 took slots 0 and 1 from 1 and 2, which leaves the oldest, 3, in slot 2.
    ASSERT_EQ(ring.GetHead(), 2);
    ASSERT_EQ(Held(ring), (std::vector<int>{3, 4, 5, 6}));

    // A maximum of 0 lifts the limit, so the next push may grow the full buffer.
    ring.SetMaxSize(0);
    ring.Push(7);
    EXPECT_EQ(ring.GetCapacity(), 8);
    // Items 3 and 4 go from slots 2 and 3 to 6 and 7, while 5 and 6 stay in 0 and 1. Left in
    // place, they would have the new empty slots between 4 and 5.
    EXPECT_EQ(ring.GetHead(), 6); // the part from head to the old end moved to the new end
    EXPECT_EQ(Held(ring), (std::vector<int>{3, 4, 5, 6, 7}));
    for (int i = 8; i <= 12; ++i)
        ring.Push(i);
    EXPECT_EQ(ring.GetCapacity(), 12);
    EXPECT_EQ(Held(ring), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(BLRingBuffer, GrowingAWrappedPartlyFilledBufferKeepsOldestFirst)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(5);
    ring.SetMaxSize(5);
    for (int i = 1; i <= 8; ++i)
        ring.Push(i);   // 4..8 from head 3, full
    ring.SetMaxSize(4); // 5..8 from head 4, wrapped, one slot free
    ASSERT_EQ(ring.GetHead(), 4);
    ring.SetMaxSize(0);
    // Grow takes the wanted total capacity, not an amount to add.
    ring.Grow(9);
    EXPECT_EQ(ring.GetCapacity(), 9);
    // Only item 5 sat between the head and the old end, so it alone moves, from slot 4 to slot 8.
    // The tail stays at slot 3, where 9 goes next.
    EXPECT_EQ(ring.GetHead(), 8);
    EXPECT_EQ(Held(ring), (std::vector<int>{5, 6, 7, 8}));
    ring.Push(9);
    EXPECT_EQ(Held(ring), (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST(BLRingBuffer, StepOfZeroOrLessStillGrowsByOne)
{
    for (int step : {0, -3})
    {
        BLRingBuffer<int> ring;
        ring.SetGrowStep(step);
        for (int i = 1; i <= 5; ++i)
        {
            // Without a least step of one, a full buffer would gain no slot for the new item.
            ring.Push(i);
            EXPECT_EQ(ring.GetCapacity(), i) << "step " << step;
        }
        EXPECT_EQ(Held(ring), (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

namespace
{

// The test's console keeps the lines it is given; the log goes into a
// temporary folder.
class BLRingBufferConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setting is global and outlives the fixture, so the old path is kept for TearDown to
        // put back.
        mPreviousLog = fs_logfile.GetWideText();
        BLLog::Destroy();
        fs_logfile.SetText((mDir.Path() / "ring.log").string().c_str());
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the log is dropped before its
        // temporary folder goes.
        BLLog::Destroy();
        fs_logfile.SetWideText(mPreviousLog);
    }

    vxtest::TempDir mDir;
    vxtest::ConsoleCapture mConsole;

private:
    BLWString mPreviousLog;
};

} // namespace

TEST_F(BLRingBufferConsoleTest, SetMaxSizeWarnsOnlyWhenItemsAreHeld)
{
    BLRingBuffer<int> ring;
    ring.SetMaxSize(4);
    EXPECT_TRUE(mConsole.Lines().empty());
    ring.SetGrowStep(2);
    ring.Push(1);
    ring.SetMaxSize(8);
    // Comparing the whole list also shows that the earlier call on the empty buffer added no line.
    EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"!BLRingBuffer::SetMaxSize: Buffer not empty"}));
    EXPECT_EQ(vxtest::ReadFileBytes(mDir.Path() / "ring.log"),
              "!BLRingBuffer::SetMaxSize: Buffer not empty\n");
}

TEST(BLRingBuffer, SetMaxSizeOnAFilledBufferLeavesTheNewestAndTheCapacity)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(8);
    for (int i = 1; i <= 5; ++i)
        ring.Push(i);
    ring.SetMaxSize(2); // warns, and goes on
    EXPECT_EQ(Held(ring), (std::vector<int>{4, 5}));
    // The limit applies to the item count; the storage already taken is kept.
    EXPECT_EQ(ring.GetCapacity(), 8);
    EXPECT_EQ(ring.GetMaxSize(), 2);
    ring.Push(6);
    EXPECT_EQ(Held(ring), (std::vector<int>{5, 6}));
}

TEST(BLRingBuffer, GrowNeverShrinksBelowTheCapacityForAMaximum)
{
    BLRingBuffer<int> ring;
    ring.SetGrowStep(6);
    for (int i = 1; i <= 6; ++i)
        ring.Push(i);
    // The items lie in slots 2 to 5, so cutting the storage to 4 would lose two of them.
    ring.SetMaxSize(4); // keeps 3..6 in a capacity of 6
    ring.Grow(10);      // clamped to 4, below the capacity: nothing to do
    EXPECT_EQ(ring.GetCapacity(), 6);
    EXPECT_EQ(Held(ring), (std::vector<int>{3, 4, 5, 6}));
}
