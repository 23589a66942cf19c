#include "ge_baselib/BLScratchList.h"

#include <gtest/gtest.h>

#include <vector>

// A walk whose steps query again inside (heat passed on that registers new
// fire objects) gets its own list; the outer walk's copy stays intact.
TEST(BLScratchListTest, NestedWalksHoldTheirOwnCopies)
{
    std::vector<int> shared = {1, 2, 3};
    BLScratchList<int> outer;
    outer.CopyFrom(shared);
    {
        shared = {7};
        BLScratchList<int> inner;
        inner.CopyFrom(shared);
        ASSERT_NE(&inner.Get(), &outer.Get());
        EXPECT_EQ(inner.Get(), std::vector<int>({7}));
        // a query that fills the list itself
        BLScratchList<int> filled;
        filled.Get().push_back(9);
        EXPECT_EQ(filled.Get(), std::vector<int>({9}));
    }
    EXPECT_EQ(outer.Get(), std::vector<int>({1, 2, 3}));
    std::vector<int> walked;
    for (int value : outer)
        walked.push_back(value);
    EXPECT_EQ(walked, outer.Get());
}

// The next walk borrows a list that already has its room: the copy of every
// tick after the first costs no allocation, and nothing of the last walk
// shows through.
TEST(BLScratchListTest, ListsAreReusedEmptyWithTheirRoom)
{
    std::vector<int> many;
    for (int n = 1; n <= 100; ++n)
        many.push_back(n);
    const int* storage = nullptr;
    {
        BLScratchList<int> list;
        list.CopyFrom(many);
        storage = list.Get().data();
    }
    BLScratchList<int> again;
    EXPECT_TRUE(again.Get().empty());
    EXPECT_GE(again.Get().capacity(), many.size());
    again.CopyFrom(std::vector<int>(many.begin(), many.begin() + 40));
    EXPECT_EQ(again.Get().data(), storage);
    EXPECT_EQ(again.Get().size(), 40u);
    // lists of another item type keep a pool of their own
    BLScratchList<double> other;
    EXPECT_TRUE(other.Get().empty());
}
