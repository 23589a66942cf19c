#include "ge_baselib/BLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// Checks order, parent links and the red-black rules below node; returns the
// black height.
int CheckSubtree(const BLTreeNodeBase* node, const BLTreeNodeBase* parent, const BLTreeNodeBase* nil,
                 int& count)
{
    if (node == nil)
        return 1;
    ++count;
    EXPECT_EQ(node->mParent, parent);
    EXPECT_TRUE(node->mLeft == nil || node->mLeft->mKey <= node->mKey);
    EXPECT_TRUE(node->mRight == nil || node->mRight->mKey >= node->mKey);
    if (node->mColour == BLTreeNodeBase::kRed)
    {
        EXPECT_EQ(node->mLeft->mColour, BLTreeNodeBase::kBlack);
        EXPECT_EQ(node->mRight->mColour, BLTreeNodeBase::kBlack);
    }
    const int left = CheckSubtree(node->mLeft, node, nil, count);
    const int right = CheckSubtree(node->mRight, node, nil, count);
    EXPECT_EQ(left, right);
    return left + (node->mColour == BLTreeNodeBase::kBlack ? 1 : 0);
}

template <typename V>
void CheckTree(const BLTree<V>& tree)
{
    const BLTreeNodeBase* nil = tree.GetNil();
    EXPECT_EQ(nil->mColour, BLTreeNodeBase::kBlack);
    EXPECT_EQ(nil->mLeft, nil);
    EXPECT_EQ(nil->mRight, nil);
    int count = 0;
    const BLTreeNodeBase* root = tree.GetRoot();
    if (root != nullptr)
    {
        EXPECT_EQ(root->mColour, BLTreeNodeBase::kBlack);
        CheckSubtree(root, root->mParent, nil, count);
    }
    EXPECT_EQ(count, tree.GetCount());
}

} // namespace

TEST(BLTree, ThreeKeysGiveABlackRoot)
{
    BLTree<int32_t> tree;
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.First(), nullptr);
    for (int32_t key : {3, 1, 2})
        tree.Insert(key)->mValue = key * 100;
    EXPECT_EQ(tree.GetCount(), 3);
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetRoot()->mColour, BLTreeNodeBase::kBlack);
    EXPECT_EQ(tree.GetRoot()->mKey, 2);
    EXPECT_EQ(tree.Find(1)->mValue, 100);
    CheckTree(tree);
}

TEST(BLTree, NewNodesStartWithAZeroValueAndKeepKeyOrder)
{
    std::mt19937 random(41);
    BLTree<void*> tree;
    std::vector<int32_t> keys;
    for (int i = 0; i < 500; ++i)
    {
        const int32_t key = static_cast<int32_t>(random() % 300) - 150;
        auto* node = tree.Insert(key);
        EXPECT_EQ(node->mValue, nullptr);
        EXPECT_EQ(node->mKey, key);
        keys.push_back(key);
        if (i % 50 == 0)
            CheckTree(tree);
    }
    CheckTree(tree);
    std::sort(keys.begin(), keys.end());
    std::vector<int32_t> walked;
    for (auto* node = tree.First(); node != nullptr; node = tree.Next(node))
        walked.push_back(node->mKey);
    EXPECT_EQ(walked, keys);
    EXPECT_EQ(tree.Find(1000), nullptr);
}
