/*
 * Checks the storage rules of BLArray and BLVector and the BLError they raise when a size cannot
 * be served. Filled builds int arrays with known content and Items copies them out for comparison,
 * while Tracked counts constructions against destructions. ExpectBLError runs a failing call and
 * compares all that the error carries, after which the tests look at what the array still holds.
 * The last test covers BLOrOutOfMemory, which turns a standard allocation failure into the same
 * kind of error.
 */
#include "ge_baselib/BLArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{

// Counts live instances so that tests can see every item destroyed once.
struct Tracked
{
    // Shared by all instances in the process, so a test that compares exact counts sets it to 0
    // first.
    static inline int sLive = 0;
    // -1 marks an item that was default-built and never assigned, which tells a fresh item from a
    // kept one.
    int mValue = -1;
    Tracked() { ++sLive; }
    Tracked(const Tracked& other) : mValue(other.mValue) { ++sLive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --sLive; }
};

// Four 32-bit members make 16 bytes, so that 0x10000000 items come to exactly 2^32 bytes.
struct Record16
{
    int32_t mA, mB, mC, mD;
};

// The expected line is the number the error reports, not a line of this test: 134 for a negative
// Resize, 145 for a Resize too large, 103 for a failed Allocate. An exception of another type
// passes through and fails the test in the framework.
template <typename F>
void ExpectBLError(F&& f, int32_t code, const char* message, int32_t line)
{
    try
    {
        f();
        ADD_FAILURE() << "no BLError thrown";
    }
    catch (const BLError& e)
    {
        EXPECT_EQ(e.GetCode(), code);
        EXPECT_STREQ(e.GetMessage(), message);
        EXPECT_STREQ(e.GetFile(), "ge_baselib\\array");
        EXPECT_EQ(e.GetLine(), line);
    }
}

// An empty array with null data gives an empty vector, since adding 0 to a null pointer is
// allowed.
std::vector<int> Items(const BLArray<int>& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

// Items run from 1 to n, so Filled(3) holds 1, 2, 3 and no real item can be mistaken for a zeroed
// one.
BLArray<int> Filled(int n)
{
    BLArray<int> a;
    a.Resize(n);
    for (int i = 0; i < n; ++i)
        a[i] = i + 1;
    return a;
}

} // namespace

TEST(BLArray, ResizeToCurrentSizeKeepsStorageAndItems)
{
    BLArray<int> a = Filled(4);
    // The same address afterwards shows that no new block was taken.
    const int* before = a.GetData();
    EXPECT_TRUE(a.Resize(4));
    EXPECT_EQ(a.GetData(), before);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4}));
}

TEST(BLArray, ResizeKeepsLeadingItemsUnlessDiscarded)
{
    BLArray<int> a = Filled(5);
    a.Resize(3);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3}));
    a.Resize(6);
    EXPECT_EQ(a.GetSize(), 6);
    // Only the three old items are compared; nothing is expected of the values in the three added
    // places.
    EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + 3), (std::vector<int>{1, 2, 3}));

    BLArray<Tracked> t;
    t.Resize(5);
    for (int i = 0; i < 5; ++i)
        t[i].mValue = i;
    // With discard set the old values 0, 1 and 2 must not survive, although they would fit: every
    // item is freshly built and reads -1.
    t.Resize(3, true);
    ASSERT_EQ(t.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t[i].mValue, -1) << "discarded resize kept item " << i;
}

TEST(BLArray, ResizeToZeroLeavesNoStorageForEitherAllocator)
{
    for (bool smallBlock : {false, true})
    {
        BLArray<int> a;
        a.SetSmallBlock(smallBlock);
        a.Resize(8);
        ASSERT_NE(a.GetData(), nullptr);
        EXPECT_TRUE(a.Resize(0));
        EXPECT_EQ(a.GetData(), nullptr);
        EXPECT_EQ(a.GetSize(), 0);
    }
}

TEST(BLArray, NegativeResizeThrowsInvalidSizeAndKeepsItems)
{
    BLArray<int> a = Filled(2);
    // The size is refused before the storage is touched, so both items are still there afterwards.
    ExpectBLError([&] { a.Resize(-1); }, BLError::kInvalidArraySize, "Invalid array size", 134);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
}

TEST(BLArray, ByteSizesBeyond32BitsAreOutOfMemoryWithoutAllocating)
{
    // 2^28 records of 16 bytes are exactly 4 GiB: one byte more than 32 bits
    // can count, so the size must not wrap to a tiny block.
    BLArray<Record16> records;
    records.Resize(2);
    ExpectBLError([&] { records.Resize(0x10000000); }, BLError::kOutOfMemory, "Out of memory", 145);
    EXPECT_EQ(records.GetSize(), 2);
    EXPECT_NE(records.GetData(), nullptr);

    BLArray<double> doubles;
    // 2147483647 doubles need 17179869176 bytes, far beyond 32 bits; the array was empty and stays
    // so.
    ExpectBLError([&] { doubles.Resize(INT32_MAX); }, BLError::kOutOfMemory, "Out of memory", 145);
    EXPECT_EQ(doubles.GetSize(), 0);

    // the small-block allocator counts in signed 32 bits
    BLArray<int32_t> small;
    small.SetSmallBlock(true);
    // 0x20000000 items of 4 bytes are 2147483648 bytes, one more than a signed 32-bit count can
    // hold.
    ExpectBLError([&] { small.Resize(0x20000000); }, BLError::kOutOfMemory, "Out of memory", 145);
}

TEST(BLArray, FailedAllocateHasAlreadyReleasedTheOldStorage)
{
    BLArray<Record16> a;
    a.Resize(3);
    // Unlike Resize, Allocate does not keep the items: the old block goes first, so a failure
    // leaves null data and size 0.
    ExpectBLError([&] { a.Allocate(0x10000000); }, BLError::kOutOfMemory, "Out of memory", 103);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetSize(), 0);

    BLArray<int> b = Filled(2);
    // A negative count here reports out of memory, where Resize reports an invalid array size.
    ExpectBLError([&] { b.Allocate(-3); }, BLError::kOutOfMemory, "Out of memory", 103);
    EXPECT_EQ(b.GetSize(), 0);
}

TEST(BLArray, ClassItemsAreConstructedCopiedAndDestroyedOnce)
{
    Tracked::sLive = 0;
    {
        BLArray<Tracked> a;
        a.Resize(4);
        EXPECT_EQ(Tracked::sLive, 4);
        for (int i = 0; i < 4; ++i)
            a[i].mValue = 10 + i;
        a.Resize(6);
        // Growing builds six items and destroys the old four after copying them; a leak would
        // leave 10 alive.
        EXPECT_EQ(Tracked::sLive, 6);
        EXPECT_EQ(a[3].mValue, 13);
        BLArray<Tracked> copy(a);
        // The copy owns six items of its own: 6 + 6 = 12.
        EXPECT_EQ(Tracked::sLive, 12);
        EXPECT_EQ(copy[2].mValue, 12);
        a.Allocate(1);
        // Allocate(1) destroys the six items of a and builds one: 12 - 6 + 1 = 7. Free then leaves
        // the six of the copy.
        EXPECT_EQ(Tracked::sLive, 7);
        a.Free();
        EXPECT_EQ(a.GetData(), nullptr);
        EXPECT_EQ(Tracked::sLive, 6);
    }
    EXPECT_EQ(Tracked::sLive, 0);
}

TEST(BLArray, SmallBlockStorageGoesBackToItsAllocator)
{
    BLArray<char> a;
    a.SetSmallBlock(true);
    a.Resize(20);
    // 19 characters and the terminator fill the 20 bytes exactly.
    std::memcpy(a.GetData(), "small block string!", 20);
    a.Resize(40);
    EXPECT_STREQ(a.GetData(), "small block string!");
    char* freed = a.GetData();
    a.Free();
    // the freed 40-byte block is the first one its size class hands out
    void* again = BLSmallBlockAllocator::Alloc(40);
    EXPECT_EQ(again, freed);
    // No array owns this block any more, so the test returns it itself, with the size it was taken
    // with.
    BLSmallBlockAllocator::Free(again, 40);
}

TEST(BLArray, CopiesAreIndependent)
{
    BLArray<int> a = Filled(3);
    BLArray<int> b(a);
    b[0] = 99;
    EXPECT_EQ(a[0], 1);
    BLArray<int> c;
    c = b;
    EXPECT_EQ(Items(c), (std::vector<int>{99, 2, 3}));
    BLArray<int> moved(std::move(c));
    // The moved-from array is read on purpose: a move has to leave it empty.
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(Items(moved), (std::vector<int>{99, 2, 3}));
}

TEST(BLVector, GrowsByHalfPlusOne)
{
    BLVector<int> v;
    std::vector<int> capacities;
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(v.PushBack(i * 10), i);
        capacities.push_back(v.GetCapacity());
    }
    // A full vector of capacity n grows to n + n/2 + 1 with the half rounded down: 4 gives 4 + 2 +
    // 1 = 7, and 7 gives 7 + 3 + 1 = 11.
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 7, 7, 7, 11, 11, 11, 11, 17}));
    EXPECT_EQ(v.GetCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(v[i], i * 10);
}

TEST(BLVector, PushBackOfItsOwnItemSurvivesGrowth)
{
    BLVector<int> v;
    v.PushBack(7);
    v.PushBack(v[0]); // the reference dies with the old storage
    // The capacities are 1 and 2 before these two calls, so both find the vector full and have to
    // move the storage while the argument still refers into it.
    v.PushBack(v[1]);
    EXPECT_EQ(v.GetCapacity(), 4);
    EXPECT_EQ(v[2], 7);
}

TEST(BLError, StandardAllocationFailureBecomesOutOfMemoryNamingTheSource)
{
    // what the function makes passes through untouched
    EXPECT_EQ(BLOrOutOfMemory("BitmapManager", 7, [] { return 42; }), 42);
    try
    {
        // The lambda only throws, so its return type has to be spelled out for the call to have a
        // result type.
        BLOrOutOfMemory("TextManager", 12, []() -> int { throw std::bad_alloc(); });
        ADD_FAILURE() << "no BLError thrown";
    }
    catch (const BLError& e)
    {
        EXPECT_EQ(e.GetCode(), BLError::kOutOfMemory);
        EXPECT_STREQ(e.GetMessage(), "Out of memory");
        EXPECT_STREQ(e.GetFile(), "TextManager");
        EXPECT_EQ(e.GetLine(), 12);
    }
    // other exceptions are not this error's business
    EXPECT_THROW(BLOrOutOfMemory("TextManager", 1, []() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
}
