// The local search's key table against an ordered set: the same answers to
// every insertion through growth, keys that differ in one part only, and
// a cleared table that starts over.

#include "game/router/ERouterKeyTable.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace
{

TEST(ERouterKeyTable, AnswersAsAnOrderedSetThroughGrowthAndClear)
{
    std::mt19937 engine(9);
    // a small value range, so that many keys come again
    std::uniform_int_distribution<int32_t> part(-3, 3);
    ERouterKeyTable table;
    std::set<ERouterKeyTable::Key> reference;
    for (int32_t round = 0; round < 2; ++round)
    {
        for (int32_t i = 0; i < 20000; ++i)
        {
            const ERouterKeyTable::Key key{part(engine), part(engine), part(engine), part(engine),
                                           part(engine)};
            const bool contained = reference.count(key) != 0;
            ASSERT_EQ(table.Contains(key), contained) << i;
            ASSERT_EQ(table.Insert(key), reference.insert(key).second) << i;
            ASSERT_TRUE(table.Contains(key));
            ASSERT_EQ(table.Size(), reference.size());
        }
        EXPECT_GT(reference.size(), 5000u);
        table.Clear();
        reference.clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_FALSE(table.Contains({0, 0, 0, 0, 0}));
    }
}

TEST(ERouterKeyTable, KeysDifferingInOnePartAreDistinct)
{
    ERouterKeyTable table;
    const ERouterKeyTable::Key base{7, 1, -2, 300, -400};
    EXPECT_TRUE(table.Insert(base));
    for (size_t at = 0; at < base.size(); ++at)
    {
        ERouterKeyTable::Key other = base;
        other[at] += 1;
        EXPECT_FALSE(table.Contains(other)) << at;
        EXPECT_TRUE(table.Insert(other)) << at;
        EXPECT_FALSE(table.Insert(other)) << at;
    }
    EXPECT_FALSE(table.Insert(base));
    EXPECT_EQ(table.Size(), 6u);
    // an empty table answers without storage
    const ERouterKeyTable empty;
    EXPECT_FALSE(empty.Contains(base));
}

} // namespace
