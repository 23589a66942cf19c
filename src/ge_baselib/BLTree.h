#pragma once
// BLTree: a small red-black tree keyed by a signed 32-bit integer, with a
// black nil sentinel in place of null children and a header node whose left
// child is the root. Insert always adds a node (equal keys go to the right)
// and hands it back for the caller to store the value in.
//
// Nodes, the sentinel and the header are engine-heap blocks; an allocation
// that fails throws BLError "Out of memory". Main thread only.

#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"

#include <cstdint>
#include <new>

// The links, colour and key: what BLTree.cpp works on without knowing the
// value type.
struct BLTreeNodeBase
{
    static constexpr uint8_t kRed = 0;
    static constexpr uint8_t kBlack = 1;

    uint8_t mColour = kRed;
    BLTreeNodeBase* mParent = nullptr;
    BLTreeNodeBase* mLeft = nullptr;
    BLTreeNodeBase* mRight = nullptr;
    int32_t mKey = 0;
};

template <typename V>
struct BLTreeNode : BLTreeNodeBase
{
    V mValue{};
};

// The part of the tree that does not depend on the value type.
class BLTreeBase
{
public:
    using NodeBase = BLTreeNodeBase;

    BLTreeBase(const BLTreeBase&) = delete;
    BLTreeBase& operator=(const BLTreeBase&) = delete;

    int32_t GetCount() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    // The sentinel every leaf points to.
    const NodeBase* GetNil() const { return mNil; }

protected:
    // Allocates the sentinel and the header.
    BLTreeBase();
    // Frees the sentinel and the header; the nodes are the derived tree's.
    ~BLTreeBase();

    NodeBase* Root() const { return mHeader->mLeft; }
    NodeBase* FindBase(int32_t key) const;
    NodeBase* FirstBase() const;
    NodeBase* NextBase(const NodeBase* node) const;
    // Links a new node of the given key, rebalances, count + 1.
    void Link(NodeBase* node, int32_t key);

    NodeBase* mHeader = nullptr;
    NodeBase* mNil = nullptr;
    int32_t mCount = 0;
};

template <typename V>
class BLTree : public BLTreeBase
{
public:
    using Node = BLTreeNode<V>;

    BLTree() = default;
    ~BLTree() { FreeSubtree(Root()); }

    // A new node of the key with a value-initialised value, linked into the
    // tree; the caller stores the value in it.
    Node* Insert(int32_t key)
    {
        void* block = kit::HeapAlloc(sizeof(Node));
        if (block == nullptr)
            BLRaiseOutOfMemory("ge_baselib\\tree", 250);
        Node* node = nullptr;
        try
        {
            node = new (block) Node();
        }
        catch (...)
        {
            kit::HeapFree(block);
            throw;
        }
        Link(node, key);
        return node;
    }

    // The first node of the key on the way down, or null.
    Node* Find(int32_t key) const { return static_cast<Node*>(FindBase(key)); }
    // Ascending key order; null at the end.
    Node* First() const { return static_cast<Node*>(FirstBase()); }
    Node* Next(const Node* node) const { return static_cast<Node*>(NextBase(node)); }
    // The root, or null for an empty tree.
    Node* GetRoot() const { return Root() == mNil ? nullptr : static_cast<Node*>(Root()); }

private:
    void FreeSubtree(NodeBase* node)
    {
        while (node != mNil)
        {
            FreeSubtree(node->mRight);
            NodeBase* left = node->mLeft;
            Node* typed = static_cast<Node*>(node);
            typed->~Node();
            kit::HeapFree(typed);
            node = left;
        }
    }
};
