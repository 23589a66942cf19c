// The local search's neighbour set: it must behave as an ordered set of
// identifiers while it moves between its inline room and the heap.

#include "game/router/ERouterNodeIdSet.h"
#include "ge_baselib/BLRandom.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{

std::vector<int32_t> Listed(const ERouterNodeIdSet& ids)
{
    return std::vector<int32_t>(ids.begin(), ids.end());
}

std::vector<int32_t> Listed(const std::set<int32_t>& ids)
{
    return std::vector<int32_t>(ids.begin(), ids.end());
}

} // namespace

TEST(RouterNodeIdSetTest, InsertsAndErasesAsAnOrderedSetAcrossTheInlineRoom)
{
    // sizes wander around the inline room, so the set crosses to the heap,
    // shrinks there, empties and starts inline again
    BLSRand(4711);
    ERouterNodeIdSet ids;
    std::set<int32_t> expected;
    for (int32_t step = 0; step < 4000; ++step)
    {
        const int32_t id = static_cast<int32_t>(BLRand() % 24);
        const bool erase = BLRand() % 100 < (expected.size() > ERouterNodeIdSet::kInline ? 55 : 40);
        if (erase)
        {
            EXPECT_EQ(ids.erase(id), expected.erase(id)) << step;
        }
        else
        {
            const auto [at, added] = ids.insert(id);
            EXPECT_EQ(added, expected.insert(id).second) << step;
            ASSERT_NE(at, ids.end()) << step;
            EXPECT_EQ(*at, id) << step;
        }
        ASSERT_EQ(Listed(ids), Listed(expected)) << step;
        EXPECT_EQ(ids.size(), expected.size()) << step;
        EXPECT_EQ(ids.empty(), expected.empty()) << step;
        EXPECT_EQ(ids.count(id), expected.count(id)) << step;
        if (step % 97 == 0)
        {
            const ERouterNodeIdSet copy = ids;
            EXPECT_EQ(copy, ids) << step;
        }
    }
}

TEST(RouterNodeIdSetTest, ACopyIsIndependentAndClearEmptiesTheHeapRoom)
{
    ERouterNodeIdSet large;
    for (int32_t id = 40; id > 0; id -= 2)
        large.insert(id);
    ASSERT_GT(large.size(), ERouterNodeIdSet::kInline);
    ERouterNodeIdSet copy = large;
    copy.erase(40);
    copy.insert(7);
    EXPECT_EQ(large.count(40), 1u);
    EXPECT_EQ(large.count(7), 0u);
    EXPECT_EQ(copy.size(), large.size());
    EXPECT_FALSE(copy == large);

    large.clear();
    EXPECT_TRUE(large.empty());
    EXPECT_EQ(large.begin(), large.end());
    large.insert(3);
    large.insert(1);
    EXPECT_EQ(Listed(large), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(large, (ERouterNodeIdSet{3, 1, 3}));
}
