/*
 * Tests BLMapTree, a red-black tree whose entries can be removed while someone iterates over it.
 * Under an iteration lock a removal only flags the node, and flagged nodes are skipped by First
 * and Next and erased when the last lock ends. A recursive checker inspects the tree structure
 * directly, flagged nodes included, and the tests call it after the operations that reshape the
 * tree. Other cases compare the map with std::map and settle the behaviour of duplicates, copies
 * and the different key types.
 */
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using IntMap = BLMapTree<int32_t, int32_t>;

// Filled in by the tree check. The live count of a map must equal nodes minus flagged.
struct Shape
{
    int nodes = 0;   // every node, flagged ones included
    int flagged = 0; // nodes flagged removed
};

// Checks order, parent links and the red-black rules over every node; returns
// the black height of the subtree.
template <typename Map>
int CheckSubtree(const BLMapTreeNodeBase* node, const BLMapTreeNodeBase* parent, Shape& shape)
{
    // An empty subtree has black height 1, so a leaf's two missing children agree with each other.
    if (node == nullptr)
        return 1;
    using Node = typename Map::Node;
    EXPECT_EQ(node->mParent, parent);
    ++shape.nodes;
    if (node->mRemoved)
        ++shape.flagged;
    using Order = BLMapTreeKeyOrder<decltype(Node::mKey)>;
    const auto& key = static_cast<const Node*>(node)->mKey;
    // Equal keys are accepted on both sides. Duplicates are inserted to the right, but a rotation
    // can lift the later one above the earlier, which then sits on its left.
    const bool leftInOrder =
        node->mLeft == nullptr || !Order::Less(key, static_cast<const Node*>(node->mLeft)->mKey);
    const bool rightInOrder =
        node->mRight == nullptr || !Order::Less(static_cast<const Node*>(node->mRight)->mKey, key);
    EXPECT_TRUE(leftInOrder);
    EXPECT_TRUE(rightInOrder);
    // A red node may not have a red child. With equal black heights this keeps the longest path at
    // most twice the shortest.
    if (node->mColour == BLMapTreeNodeBase::kRed)
    {
        EXPECT_TRUE(node->mLeft == nullptr || node->mLeft->mColour == BLMapTreeNodeBase::kBlack);
        EXPECT_TRUE(node->mRight == nullptr || node->mRight->mColour == BLMapTreeNodeBase::kBlack);
    }
    const int left = CheckSubtree<Map>(node->mLeft, node, shape);
    const int right = CheckSubtree<Map>(node->mRight, node, shape);
    EXPECT_EQ(left, right) << "black heights differ";
    // Black nodes add one level. A black root with two red leaves gets 1 from each side and
    // returns 2.
    return left + (node->mColour == BLMapTreeNodeBase::kBlack ? 1 : 0);
}

// Starts the recursion at the root, which must be black and have no parent, and returns the
// tallies for further checks.
template <typename Map>
Shape CheckTree(const Map& map)
{
    Shape shape;
    if (map.GetRoot() != nullptr)
    {
        EXPECT_EQ(map.GetRoot()->mColour, BLMapTreeNodeBase::kBlack);
    }
    CheckSubtree<Map>(map.GetRoot(), nullptr, shape);
    EXPECT_EQ(map.GetCount(), shape.nodes - shape.flagged);
    return shape;
}

std::vector<int32_t> Keys(const IntMap& map)
{
    std::vector<int32_t> keys;
    for (auto* node = map.First(); node != nullptr; node = map.Next(node))
        keys.push_back(node->mKey);
    return keys;
}

// Each value is ten times its key, so a test can tell which insertion an entry came from.
IntMap MapOf(std::initializer_list<int32_t> keys)
{
    IntMap map;
    for (int32_t key : keys)
        map.Insert(key, key * 10);
    return map;
}

} // namespace

TEST(BLMapTree, IteratesInAscendingKeyOrder)
{
    IntMap map = MapOf({5, 1, 9});
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 5, 9}));
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.FindValue(9), 90);
    // An absent key gives 0 here, the same as a stored 0, so Find is needed to tell the two apart.
    EXPECT_EQ(map.FindValue(4), 0);
    IntMap empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(map.Next(map.Find(9)), nullptr);
}

TEST(BLMapTree, KeyOrdersPerKeyType)
{
    BLMapTree<int32_t, int> signedMap;
    BLMapTree<uint32_t, int> unsignedMap;
    // The same bit patterns sort differently by key type. As unsigned, -1 becomes 0xFFFFFFFF and
    // INT32_MIN becomes 0x80000000, so both follow 1.
    for (int32_t key : {-1, 1, INT32_MIN})
    {
        signedMap.Insert(key, 0);
        unsignedMap.Insert(static_cast<uint32_t>(key), 0);
    }
    // 64-bit elements hold the signed and the unsigned keys without changing their values.
    std::vector<int64_t> s, u;
    for (auto* n = signedMap.First(); n != nullptr; n = signedMap.Next(n))
        s.push_back(n->mKey);
    for (auto* n = unsignedMap.First(); n != nullptr; n = unsignedMap.Next(n))
        u.push_back(n->mKey);
    EXPECT_EQ(s, (std::vector<int64_t>{INT32_MIN, -1, 1}));
    EXPECT_EQ(u, (std::vector<int64_t>{1, 0x80000000u, 0xFFFFFFFFu}));

    int objects[3] = {};
    BLMapTree<int*, int> byAddress;
    // Elements of one array have rising addresses, so inserting them as 2, 0, 1 must still iterate
    // as 0, 1, 2.
    byAddress.Insert(&objects[2], 2);
    byAddress.Insert(&objects[0], 0);
    byAddress.Insert(&objects[1], 1);
    std::vector<int> values;
    for (auto* n = byAddress.First(); n != nullptr; n = byAddress.Next(n))
        values.push_back(n->mValue);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(byAddress.FindValue(&objects[1]), 1);

    BLMapTree<float, int> byFloat;
    byFloat.Insert(0.5f, 1);
    byFloat.Insert(-2.0f, 2);
    EXPECT_EQ(byFloat.First()->mValue, 2);
    EXPECT_EQ(byFloat.Find(0.25f), nullptr);
}

TEST(BLMapTree, InsertReturnsTheLiveEntryUnlessADuplicateIsAsked)
{
    IntMap map = MapOf({1, 2});
    auto* existing = map.Find(2);
    // Without the third argument an existing key wins: the old node is returned and its value
    // stays 20, not 99.
    EXPECT_EQ(map.Insert(2, 99), existing);
    EXPECT_EQ(existing->mValue, 20);
    EXPECT_EQ(map.GetCount(), 2);

    // Passing true adds a separate node even though the key is present.
    auto* second = map.Insert(2, 21, true);
    auto* third = map.Insert(2, 22, true);
    EXPECT_NE(second, existing);
    EXPECT_EQ(map.GetCount(), 4);
    std::vector<int32_t> values;
    for (auto* n = map.First(); n != nullptr; n = map.Next(n))
        values.push_back(n->mValue);
    // equal keys go to the right, so they stay in insertion order
    EXPECT_EQ(values, (std::vector<int32_t>{10, 20, 21, 22}));
    EXPECT_NE(third, nullptr);
    CheckTree(map);
}

TEST(BLMapTree, StaysRedBlackThroughRandomInsertsAndRemovals)
{
    std::mt19937 random(4100);
    IntMap map;
    // The model keeps the first value for a repeated key, because emplace does not overwrite. That
    // matches Insert without duplicates.
    std::map<int32_t, int32_t> model;
    for (int step = 0; step < 3000; ++step)
    {
        // With only 400 possible keys over 3,000 steps, many insertions hit a present key and many
        // removals an absent one. About two steps in three insert.
        const int32_t key = static_cast<int32_t>(random() % 400);
        if (random() % 3 != 0)
        {
            map.Insert(key, step);
            model.emplace(key, step);
        }
        else
        {
            // erase returns how many entries it took out, so both sides must agree on whether the
            // key was there.
            EXPECT_EQ(map.Remove(key), model.erase(key) == 1);
        }
        // The full check visits every node, so it runs only on each 97th step and once more after
        // the loop.
        if (step % 97 == 0)
            CheckTree(map);
    }
    CheckTree(map);
    std::vector<int32_t> expected;
    for (const auto& entry : model)
    {
        expected.push_back(entry.first);
        EXPECT_EQ(map.FindValue(entry.first), entry.second);
    }
    EXPECT_EQ(Keys(map), expected);
    EXPECT_FALSE(map.RemoveNode(nullptr));
}

TEST(BLMapTree, RemovalDuringIterationIsDeferredUntilTheLockEnds)
{
    IntMap map = MapOf({1, 5, 9});
    map.LockIteration(true);
    // This pointer is held across the removal of another entry, as a loop would hold its current
    // node.
    auto* first = map.First();
    ASSERT_EQ(first->mKey, 1);
    EXPECT_TRUE(map.Remove(5));
    EXPECT_EQ(map.Find(5), nullptr);
    EXPECT_FALSE(map.Remove(5)); // a flagged key is absent
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.HasRemoved());
    EXPECT_EQ(map.Next(first)->mKey, 9);
    Shape during = CheckTree(map);
    // The node for 5 is still linked in, which lets an iterator standing on it go on. Find, Next
    // and the count already treat it as gone.
    EXPECT_EQ(during.nodes, 3);
    EXPECT_EQ(during.flagged, 1);

    // Ending the last lock erases the flagged nodes and rebalances the tree.
    map.LockIteration(false);
    EXPECT_FALSE(map.HasRemoved());
    Shape after = CheckTree(map);
    EXPECT_EQ(after.nodes, 2);
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 9}));
}

TEST(BLMapTree, NestedIterationsEraseOnlyWhenTheOuterOneEnds)
{
    IntMap map = MapOf({1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<int32_t> outerSeen;
    {
        IntMap::ScopedIterationLock outer(map);
        for (auto* a = map.First(); a != nullptr; a = map.Next(a))
        {
            outerSeen.push_back(a->mKey);
            if (a->mKey == 2)
            {
                // The lock count is 2 in this block and falls back to 1 at its end. Nothing is
                // erased then, so the outer loop's pointer to node 2 remains valid.
                IntMap::ScopedIterationLock inner(map);
                for (auto* b = map.First(); b != nullptr; b = map.Next(b))
                {
                    if (b->mKey % 2 == 0)
                        map.Remove(b->mKey); // its own entry, and the outer loop's
                }
            }
        }
        EXPECT_EQ(map.GetIterationLock(), 1);
        // Keys 2, 4, 6 and 8 are flagged but still in the tree while the outer lock holds.
        EXPECT_EQ(CheckTree(map).flagged, 4);
    }
    // the outer loop kept its place and skipped what the inner one removed
    EXPECT_EQ(outerSeen, (std::vector<int32_t>{1, 2, 3, 5, 7}));
    EXPECT_EQ(map.GetIterationLock(), 0);
    EXPECT_EQ(CheckTree(map).flagged, 0);
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 3, 5, 7}));
}

TEST(BLMapTree, LoopRemovingItsOwnAndOtherEntriesVisitsEachLiveKeyOnce)
{
    std::mt19937 random(7);
    IntMap map;
    // Inserting a key that is already present adds nothing, so the loop runs until there are 200
    // distinct keys.
    while (map.GetCount() < 200)
        map.Insert(static_cast<int32_t>(random() % 1000), 0);
    const std::vector<int32_t> before = Keys(map);
    std::vector<int32_t> seen;
    std::map<int32_t, size_t> removedAt; // key -> how many keys had been seen then
    map.LockIteration(true);
    for (auto* node = map.First(); node != nullptr; node = map.Next(node))
    {
        seen.push_back(node->mKey);
        EXPECT_EQ(removedAt.count(node->mKey), 0u) << "visited a removed key " << node->mKey;
        // The current node is removed before the loop asks for its successor. That works only
        // under the lock, which keeps the node and its links alive.
        map.Remove(node->mKey);
        removedAt.emplace(node->mKey, seen.size());
        if (seen.size() % 3 == 0)
        {
            // May choose a key that is already removed, in which case Remove returns false and
            // nothing is recorded.
            const int32_t other = before[random() % before.size()];
            if (map.Remove(other))
                removedAt.emplace(other, seen.size());
        }
    }
    EXPECT_EQ(map.GetCount(), 0);
    // All entries are gone from the count, yet the 200 nodes stay until the lock is released
    // below.
    EXPECT_EQ(CheckTree(map).nodes, 200);
    map.LockIteration(false);
    EXPECT_EQ(map.GetRoot(), nullptr);

    // ascending, and every key not visited was removed before the loop got there
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]);
    // Each key was removed, but fewer were visited, since some were taken out ahead of the loop.
    EXPECT_EQ(removedAt.size(), before.size());
    EXPECT_LT(seen.size(), before.size());
}

TEST(BLMapTree, FlaggedKeyHidesANewEntryOfTheSameKeyUntilErased)
{
    IntMap map = MapOf({5});
    map.LockIteration(true);
    map.Remove(5);
    auto* fresh = map.Insert(5, 55); // Find reports 5 absent, so a new node is added
    ASSERT_NE(fresh, nullptr);
    // An equal key goes to the right of the flagged node, which is still the root.
    EXPECT_EQ(map.GetRoot()->mRight, fresh);
    // The search ends at the first node with the key, finds it flagged and reports the key absent,
    // although First reaches the live entry.
    EXPECT_EQ(map.Find(5), nullptr);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.First(), fresh);
    map.LockIteration(false);
    EXPECT_EQ(map.Find(5), fresh);
    EXPECT_EQ(map.FindValue(5), 55);
    CheckTree(map);
}

TEST(BLMapTree, RemoveEntryTakesTheVeryNodeThatFindCannotReach)
{
    IntMap map = MapOf({5});
    map.LockIteration(true);
    map.Remove(5);
    auto* fresh = map.Insert(5, 55);
    // Remove stops at the flagged node and misses the live one
    EXPECT_FALSE(map.Remove(5));
    // Works on the node itself and so needs no search by key. The second call returns false
    // because the node is already flagged.
    EXPECT_TRUE(map.RemoveEntry(fresh));
    EXPECT_FALSE(map.RemoveEntry(fresh));
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.First(), nullptr);
    // Both nodes with key 5, the old one and the fresh one, are erased here.
    map.LockIteration(false);
    EXPECT_EQ(map.GetRoot(), nullptr);

    // outside an iteration the node goes at once
    map.Insert(7, 70);
    EXPECT_TRUE(map.RemoveEntry(map.Find(7)));
    EXPECT_EQ(map.GetRoot(), nullptr);
    EXPECT_FALSE(map.RemoveEntry(nullptr));
    CheckTree(map);
}

TEST(BLMapTree, ClearDuringIterationKeepsTheLockCount)
{
    IntMap map = MapOf({1, 2, 3});
    map.LockIteration(true);
    map.Remove(2);
    // Drops all nodes, flagged ones too, but not the lock count, so the caller's later
    // LockIteration(false) still has a lock to release.
    map.Clear();
    EXPECT_EQ(map.GetIterationLock(), 1);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.First(), nullptr);
    EXPECT_FALSE(map.HasRemoved());
    map.LockIteration(false);
    EXPECT_EQ(map.GetIterationLock(), 0);
    map.Insert(4, 0);
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{4}));
}

TEST(BLMapTree, CopiesHoldTheLiveEntriesOnly)
{
    IntMap map = MapOf({1, 2, 3, 4, 5});
    map.LockIteration(true);
    map.Remove(2);
    map.Remove(4);
    // Copying from a locked map leaves out the flagged entries 2 and 4, and the copy starts with
    // no lock of its own.
    IntMap copy(map);
    EXPECT_EQ(Keys(copy), (std::vector<int32_t>{1, 3, 5}));
    Shape shape = CheckTree(copy);
    EXPECT_EQ(shape.flagged, 0);
    EXPECT_EQ(copy.GetIterationLock(), 0);
    map.LockIteration(false);

    copy.Find(3)->mValue = 333;
    EXPECT_EQ(map.FindValue(3), 30);
    IntMap assigned;
    assigned.Insert(9, 9);
    // Assignment replaces the previous contents, so key 9 is gone afterwards.
    assigned = copy;
    EXPECT_EQ(Keys(assigned), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(assigned.FindValue(3), 333);
}

TEST(BLMapTree, OwnedValuesAreDestroyedWithTheirNodes)
{
    // ASan's leak check fails this test if a node or its string is lost
    BLMapTree<int32_t, std::string> map;
    // Forty characters exceed the inline storage of the common std::string implementations, so
    // each value owns heap memory.
    for (int i = 0; i < 50; ++i)
        map.Insert(i, std::string(40, static_cast<char>('a' + i % 26)));
    map.LockIteration(true);
    for (auto* node = map.First(); node != nullptr; node = map.Next(node))
    {
        if (node->mKey % 3 == 0)
            map.Remove(node->mKey);
    }
    map.LockIteration(false);
    // Of the keys 0 to 49, 17 are divisible by 3 (0 to 48), which leaves 33.
    EXPECT_EQ(map.GetCount(), 33);
    EXPECT_EQ(map.Find(4)->mValue, std::string(40, 'e'));
    BLMapTree<int32_t, std::string> copy(map);
    // The copy must own its nodes and strings, since the originals are destroyed here.
    map.Clear();
    EXPECT_EQ(copy.GetCount(), 33);
}

TEST(BLMapTree, StringKeysIgnoreCaseAndSortUnderscoreBeforeLetters)
{
    BLMapTree<BLString, int> narrow;
    for (const char* key : {"beta", "Alpha", "_hidden", "Zulu", "alphabet"})
        narrow.Insert(key, 1);
    // The first spelling and value stay: looking up "ALPHA" finds the entry stored as "Alpha".
    EXPECT_EQ(narrow.Insert("ALPHA", 2)->mValue, 1); // the same key
    EXPECT_EQ(narrow.GetCount(), 5);
    ASSERT_NE(narrow.Find("alpha"), nullptr);
    EXPECT_STREQ(narrow.Find("ALPHA")->mKey.GetText(), "Alpha");
    std::vector<std::string> order;
    for (auto* n = narrow.First(); n != nullptr; n = narrow.Next(n))
        order.push_back(n->mKey.GetText());
    // This order fits a comparison in lower case: '_' is 0x5F, below 'a' (0x61) but above 'Z'
    // (0x5A), so folding to upper case would put "_hidden" last.
    EXPECT_EQ(order, (std::vector<std::string>{"_hidden", "Alpha", "alphabet", "beta", "Zulu"}));
    CheckTree(narrow);

    BLMapTree<BLWString, BLWString> wide;
    wide.Insert(u"Fire", u"one");
    wide.Insert(u"_first", u"two");
    // A longer key that begins with another one is a different key, so Find for "fIRE" must return
    // the entry of "Fire".
    wide.Insert(u"FIREMAN", u"three");
    EXPECT_EQ(wide.Find(u"fIRE")->mValue, BLWString(u"one"));
    EXPECT_EQ(wide.First()->mKey, BLWString(u"_first"));
    EXPECT_TRUE(wide.Remove(u"FIREman"));
    EXPECT_EQ(wide.GetCount(), 2);
    CheckTree(wide);
}
