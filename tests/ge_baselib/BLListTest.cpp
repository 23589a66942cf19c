/*
 * Exercises the doubly linked BLList and its pooled relative BLCachedList through insertion,
 * removal, copying and clearing. Helper functions turn a list into a vector by following its raw
 * links, so that a wrong link, end pointer or count fails the comparison. The remaining cases
 * settle who owns a node once it has left its list, and when nodes are reused.
 */
#include "ge_baselib/BLList.h"
#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLCachedList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Follows only the next links and does not look at the count, so it also works where the count is
// knowingly out of step.
template <typename List>
std::vector<int> Forward(const List& list)
{
    std::vector<int> out;
    for (auto* node = list.GetHead(); node != nullptr; node = node->mNext)
        out.push_back(node->mItem);
    return out;
}

// Walks backwards as well, so a broken prev link or tail shows up.
template <typename List>
std::vector<int> Checked(const List& list)
{
    std::vector<int> back;
    for (auto* node = list.GetTail(); node != nullptr; node = node->mPrev)
        back.insert(back.begin(), node->mItem);
    std::vector<int> forward = Forward(list);
    EXPECT_EQ(forward, back);
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    return forward;
}

// The tag tells entries with equal keys apart, which makes their relative order visible.
struct Entry
{
    int mKey;
    int mTag;
    bool operator==(const Entry& other) const { return mKey == other.mKey && mTag == other.mTag; }
};

// Ignores the tag, so entries with the same key compare as equal. The subtraction relies on small
// keys whose difference fits an int.
int CompareKeys(const Entry& a, const Entry& b)
{
    return a.mKey - b.mKey;
}

} // namespace

TEST(BLList, PushesBuildTheOrderAndCopiesKeepIt)
{
    BLList<int> list;
    list.PushBack(2);
    list.PushBack(3);
    list.PushFront(1);
    EXPECT_EQ(Checked(list), (std::vector<int>{1, 2, 3}));

    // The copy has nodes of its own: the push that follows must not show up in the source list.
    BLList<int> copy(list);
    copy.PushBack(4);
    EXPECT_EQ(Checked(copy), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Checked(list), (std::vector<int>{1, 2, 3}));

    std::vector<int> seen;
    for (int item : copy)
        seen.push_back(item);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(BLList, InsertAfterLinksInTheMiddleAndMovesTheTail)
{
    BLList<int> list;
    list.PushBack(1);
    list.PushBack(3);
    list.InsertAfter(list.GetHead(), 2);
    list.InsertAfter(list.GetTail(), 4);
    // A null position means before the head, so 0 becomes the first item.
    list.InsertAfter(nullptr, 0);
    EXPECT_EQ(Checked(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.GetTail()->mItem, 4);
}

TEST(BLList, InsertSortedPutsEqualItemsAfterTheirEquals)
{
    // Existing entries are tagged by index. With keys 1, 2, 2, 3 a new 2 goes behind both equal
    // keys, so the tags read 0, 1, 2, 9, 3.
    struct Case
    {
        std::vector<int> keys;
        int insert;
        std::vector<int> tagsAfter; // tags in list order; the new entry's tag is 9
    } cases[] = {
        {{}, 5, {9}},
        {{1, 2, 3}, 2, {0, 1, 9, 2}},
        {{1, 2, 2, 3}, 2, {0, 1, 2, 9, 3}},
        {{1, 2, 3}, 0, {9, 0, 1, 2}},
        {{1, 2, 3}, 1, {0, 9, 1, 2}},
        {{1, 2, 3}, 4, {0, 1, 2, 9}},
    };
    for (const Case& c : cases)
    {
        BLList<Entry> list;
        for (size_t i = 0; i < c.keys.size(); ++i)
            list.PushBack({c.keys[i], static_cast<int>(i)});
        auto* node = list.InsertSorted({c.insert, 9}, CompareKeys);
        EXPECT_EQ(node->mItem.mTag, 9);
        std::vector<int> tags;
        for (auto* n = list.GetHead(); n != nullptr; n = n->mNext)
            tags.push_back(n->mItem.mTag);
        EXPECT_EQ(tags, c.tagsAfter) << "insert " << c.insert;
        // Nothing may follow the tail, and the walk back from it must meet as many nodes as the
        // list counts.
        EXPECT_EQ(list.GetTail()->mNext, nullptr);
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.tagsAfter.size()));
        int back = 0;
        for (auto* n = list.GetTail(); n != nullptr; n = n->mPrev)
            ++back;
        EXPECT_EQ(back, list.GetCount());
    }
}

TEST(BLList, RemovalKeepsLinksAndRefusesNullOrAbsent)
{
    BLList<int> list;
    for (int i = 1; i <= 5; ++i)
        list.PushBack(i);

    // RemoveNode takes the caller's pointer by reference and sets it to null on success, so it
    // needs a variable and not a literal nullptr.
    BLList<int>::Node* none = nullptr;
    EXPECT_FALSE(list.RemoveNode(none));
    EXPECT_FALSE(list.Remove(42));
    EXPECT_EQ(list.Find(42), nullptr);
    EXPECT_EQ(Checked(list), (std::vector<int>{1, 2, 3, 4, 5}));

    auto* middle = list.Find(3);
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(list.RemoveNode(middle));
    EXPECT_EQ(middle, nullptr);
    EXPECT_TRUE(list.Remove(1)); // head
    EXPECT_TRUE(list.Remove(5)); // tail
    EXPECT_EQ(Checked(list), (std::vector<int>{2, 4}));

    // Unlink takes the node out of the list without destroying it. The caller then owns it, can
    // still read its item, and has to release it with DeleteNode.
    auto* head = list.Unlink(list.GetHead());
    EXPECT_EQ(head->mItem, 2);
    EXPECT_EQ(Checked(list), (std::vector<int>{4}));
    BLList<int>::DeleteNode(head);

    // Removing the last item must reset both ends, or a later push would link to a deleted node.
    EXPECT_TRUE(list.Remove(4));
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(BLList, RemoveTakesTheFirstEqualItemOnly)
{
    BLList<int> list;
    for (int i : {7, 1, 7, 2})
        list.PushBack(i);
    EXPECT_TRUE(list.Remove(7));
    EXPECT_EQ(Checked(list), (std::vector<int>{1, 7, 2}));
}

TEST(BLList, ClassItemsAreCopiedInAndDestroyedOnClear)
{
    BLList<std::string> list;
    const std::string original = "a text long enough to live on the heap, not inline";
    std::string text = original;
    list.PushBack(text);
    list.PushFront(text + "!");
    // Clearing the source text shows that the list holds its own copy of the string.
    text.clear();
    EXPECT_EQ(list.GetTail()->mItem, original);
    EXPECT_EQ(list.GetHead()->mItem, original + "!");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    list.PushBack("again"); // a cleared list is usable
    EXPECT_EQ(list.GetHead()->mItem, "again");
}

TEST(BLCachedList, RefillAfterClearReusesThePooledNodes)
{
    BLCachedList<int*> list;
    int values[6] = {};
    for (int& v : values)
        list.PushBack(&v);
    // Node addresses are gathered in a set, so the comparison ignores the order in which the pool
    // hands them out again.
    std::set<void*> first;
    for (auto* n = list.GetHead(); n != nullptr; n = n->mNext)
        first.insert(n);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);

    // Pushing to the front reverses the order, so the last value ends up at the head.
    for (int& v : values)
        list.PushFront(&v);
    std::set<void*> second;
    for (auto* n = list.GetHead(); n != nullptr; n = n->mNext)
        second.insert(n);
    EXPECT_EQ(first, second);
    EXPECT_EQ(list.GetHead()->mItem, &values[5]);
    EXPECT_EQ(list.GetTail()->mItem, &values[0]);
}

TEST(BLCachedList, PoolIsSharedByEveryListOfTheItemType)
{
    void* node = nullptr;
    {
        // The inner scope destroys this list and gives its node back. The first push into another
        // list of the same item type then receives the same address.
        BLCachedList<long> a;
        node = a.PushBack(1);
    }
    BLCachedList<long> b;
    EXPECT_EQ(static_cast<void*>(b.PushBack(2)), node);
    BLCachedList<long> copy(b);
    EXPECT_EQ(Checked(copy), (std::vector<int>{2}));
}

TEST(BLCachedList, FreeNodeJoinsNeighboursAndRemoveNodeFixesTheList)
{
    BLCachedList<int> list;
    for (int i = 1; i <= 4; ++i)
        list.PushBack(i);

    // FreeNode alone: the caller keeps head, tail and count right
    auto* second = list.GetHead()->mNext;
    // The node is freed without naming a list, so its neighbours are joined but the count cannot
    // follow. It has to be an inner node: freeing an end this way would leave the list pointing at
    // it.
    BLCachedList<int>::FreeNode(second);
    BLCachedList<int>::FreeNode(nullptr);
    // Forward is used instead of Checked because the count still includes the freed node.
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.GetHead()->mNext->mPrev, list.GetHead());

    EXPECT_FALSE(list.RemoveNode(nullptr));
    EXPECT_TRUE(list.RemoveNode(list.GetTail()));
    EXPECT_TRUE(list.RemoveNode(list.GetHead()));
    EXPECT_EQ(Forward(list), (std::vector<int>{3}));
    EXPECT_EQ(list.GetHead(), list.GetTail());
}

TEST(BLList, ListsInAnArrayKeepTheirItemsAcrossResize)
{
    BLArray<BLList<int64_t>> lists;
    lists.Resize(2);
    lists[1].PushBack(40);
    lists[1].PushBack(41);
    // Growing the array must carry the nodes of the existing lists along, and the added elements
    // start as empty lists.
    lists.Resize(5);
    ASSERT_EQ(lists[1].GetCount(), 2);
    EXPECT_EQ(lists[1].GetTail()->mItem, 41);
    EXPECT_TRUE(lists[4].IsEmpty());
}
