#pragma once
// BLMapTree: the ordered map, a red-black tree of key and value with removal
// deferred while somebody iterates.
//
// Iteration: LockIteration(true), First(), Next() until null,
// LockIteration(false) (or a ScopedIterationLock). While the lock count is
// above 0, Remove only flags the entry: it leaves the count at once and is
// invisible to First, Next and Find, but keeps its place in the tree, so a
// loop may remove its own entry or any other without losing its way. The
// flagged entries are erased when the outermost lock ends, never earlier.
//
// Find stops at the first node of an equal key on its path; when that node is
// flagged the key is reported absent, even if a live entry of the same key was
// inserted after it. Callers insert only after Find reports the key absent
// (Insert does that unless asked for a duplicate).
//
// Key orders: integers and floats by value, unsigned by unsigned value,
// pointers by address, BLString and BLWString without regard to case (the
// string orders are defined in BLMapTree.cpp, so include BLString.h or
// BLWString.h where such a map is used). Equal keys go to the right.
//
// Nodes are engine-heap blocks. String keys and values are owned by the node;
// pointer values are never freed by the tree. Main thread only.

#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

class BLString;
class BLWString;

// The links, colour and removed flag of a node: what the rebalancing in
// BLMapTree.cpp works on without knowing the key and value types.
struct BLMapTreeNodeBase
{
    static constexpr int32_t kRed = 0;
    static constexpr int32_t kBlack = 1;

    BLMapTreeNodeBase* mParent = nullptr;
    BLMapTreeNodeBase* mLeft = nullptr;
    BLMapTreeNodeBase* mRight = nullptr;
    int32_t mColour = kRed;
    bool mRemoved = false;
};

template <typename K, typename V>
struct BLMapTreeNode : BLMapTreeNodeBase
{
    BLMapTreeNode(const K& key, const V& value) : mKey(key), mValue(value) {}

    K mKey;
    V mValue;
};

// How a key type is ordered: Less and Equals; anything neither less nor equal
// is greater.
template <typename K>
struct BLMapTreeKeyOrder
{
    static_assert(std::is_arithmetic_v<K> || std::is_enum_v<K>, "no key order for this type");
    static bool Less(K a, K b) { return a < b; }
    static bool Equals(K a, K b) { return a == b; }
};

template <typename T>
struct BLMapTreeKeyOrder<T*>
{
    static bool Less(const T* a, const T* b)
    {
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    }
    static bool Equals(const T* a, const T* b) { return a == b; }
};

template <>
struct BLMapTreeKeyOrder<BLString>
{
    static bool Less(const BLString& a, const BLString& b);
    static bool Equals(const BLString& a, const BLString& b);
};

template <>
struct BLMapTreeKeyOrder<BLWString>
{
    static bool Less(const BLWString& a, const BLWString& b);
    static bool Equals(const BLWString& a, const BLWString& b);
};

// The part of the map that does not depend on the key and value types.
class BLMapTreeBase
{
public:
    using NodeBase = BLMapTreeNodeBase;

    int32_t GetCount() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    int32_t GetIterationLock() const { return mIterationLock; }
    bool HasRemoved() const { return mHasRemoved; }

protected:
    BLMapTreeBase() = default;
    ~BLMapTreeBase() = default;

    static NodeBase* Leftmost(NodeBase* node);
    // The in-order successor, flagged nodes included.
    static NodeBase* Successor(NodeBase* node);
    // The first live node from the leftmost one, and the next live one.
    NodeBase* FirstLive() const;
    static NodeBase* NextLive(NodeBase* node);
    // Links a node below the parent that the descent found (null: the node
    // becomes the root) and rebalances; count + 1.
    void LinkAndRebalance(NodeBase* node, NodeBase* parent, bool asLeftChild);
    // Takes the node out of the tree and rebalances; the caller frees it.
    void Unlink(NodeBase* node);

    int32_t mCount = 0;
    NodeBase* mRoot = nullptr;
    int32_t mIterationLock = 0;
    bool mHasRemoved = false;
};

template <typename K, typename V, typename Order = BLMapTreeKeyOrder<K>>
class BLMapTree : public BLMapTreeBase
{
public:
    using Node = BLMapTreeNode<K, V>;

    BLMapTree() = default;
    BLMapTree(const BLMapTree& other) { CopyFrom(other); }
    BLMapTree(BLMapTree&& other) noexcept
    {
        mCount = std::exchange(other.mCount, 0);
        mRoot = std::exchange(other.mRoot, nullptr);
        mHasRemoved = std::exchange(other.mHasRemoved, false);
        if (mHasRemoved)
            EraseFlagged();
    }
    BLMapTree& operator=(const BLMapTree& other)
    {
        if (this != &other)
        {
            BLMapTree copy(other);
            Clear();
            std::swap(mCount, copy.mCount);
            std::swap(mRoot, copy.mRoot);
        }
        return *this;
    }
    ~BLMapTree() { Clear(); }

    Node* First() const { return static_cast<Node*>(FirstLive()); }
    Node* Next(const Node* node) const { return static_cast<Node*>(NextLive(const_cast<Node*>(node))); }

    Node* Find(const K& key) const
    {
        NodeBase* node = mRoot;
        while (node != nullptr)
        {
            const K& nodeKey = static_cast<Node*>(node)->mKey;
            if (Order::Equals(key, nodeKey))
                return node->mRemoved ? nullptr : static_cast<Node*>(node);
            node = Order::Less(key, nodeKey) ? node->mLeft : node->mRight;
        }
        return nullptr;
    }

    // The value of the live entry of the key, or a value-initialised V.
    V FindValue(const K& key) const
    {
        const Node* node = Find(key);
        return node != nullptr ? node->mValue : V{};
    }

    // A fresh red node holding copies of key and value, not yet in any tree;
    // null when the heap is exhausted.
    static Node* NewNode(const K& key, const V& value)
    {
        void* block = kit::HeapAlloc(sizeof(Node));
        if (block == nullptr)
            return nullptr;
        try
        {
            return new (block) Node(key, value);
        }
        catch (...)
        {
            kit::HeapFree(block);
            throw;
        }
    }

    // Adds a node made by NewNode: to the right of every equal key.
    Node* InsertNode(Node* node)
    {
        NodeBase* parent = nullptr;
        bool left = false;
        for (NodeBase* at = mRoot; at != nullptr; at = left ? at->mLeft : at->mRight)
        {
            parent = at;
            left = Order::Less(node->mKey, static_cast<Node*>(at)->mKey);
        }
        LinkAndRebalance(node, parent, left);
        return node;
    }

    // Without allowDuplicate the live entry of the key, when there is one, is
    // returned unchanged. Null when no node can be allocated: the insertion
    // is skipped.
    Node* Insert(const K& key, const V& value, bool allowDuplicate = false)
    {
        if (!allowDuplicate)
        {
            if (Node* existing = Find(key))
                return existing;
        }
        Node* node = NewNode(key, value);
        return node != nullptr ? InsertNode(node) : nullptr;
    }

    // Removes the entry that Find reports; while an iteration runs it is only
    // flagged. False when the key is absent.
    bool Remove(const K& key)
    {
        Node* node = Find(key);
        if (node == nullptr)
            return false;
        if (mIterationLock > 0)
        {
            mHasRemoved = true;
            node->mRemoved = true;
            --mCount;
            return true;
        }
        return RemoveNode(node);
    }

    // Removes this very node the way Remove removes the entry of a key:
    // while an iteration runs it is only flagged. For a node that a walk
    // found, where Find could stop at a flagged node of the same key. False
    // for null or a node already flagged.
    bool RemoveEntry(Node* node)
    {
        if (node == nullptr || node->mRemoved)
            return false;
        if (mIterationLock > 0)
        {
            mHasRemoved = true;
            node->mRemoved = true;
            --mCount;
            return true;
        }
        return RemoveNode(node);
    }

    // Erases the node at once, whatever iterates. False for null.
    bool RemoveNode(Node* node)
    {
        if (node == nullptr)
            return false;
        Unlink(node);
        if (!node->mRemoved)
            --mCount;
        DeleteNode(node);
        return true;
    }

    // true before an iteration that may remove entries, false after it; the
    // false that ends the outermost iteration erases the flagged entries.
    void LockIteration(bool lock)
    {
        mIterationLock += lock ? 1 : -1;
        if (mIterationLock > 0 || !mHasRemoved)
            return;
        EraseFlagged();
    }

    class ScopedIterationLock
    {
    public:
        explicit ScopedIterationLock(BLMapTree& map) : mMap(map) { mMap.LockIteration(true); }
        ~ScopedIterationLock() { mMap.LockIteration(false); }
        ScopedIterationLock(const ScopedIterationLock&) = delete;
        ScopedIterationLock& operator=(const ScopedIterationLock&) = delete;

    private:
        BLMapTree& mMap;
    };

    // Frees every node, flagged ones included. The iteration lock count stays
    // as it is.
    void Clear()
    {
        FreeSubtree(mRoot);
        mRoot = nullptr;
        mCount = 0;
        mHasRemoved = false;
    }

    Node* GetRoot() const { return static_cast<Node*>(mRoot); }

private:
    static constexpr const char* kSource = "ge_baselib\\maptree";

    static void DeleteNode(NodeBase* node)
    {
        Node* typed = static_cast<Node*>(node);
        typed->~Node();
        kit::HeapFree(typed);
    }

    static void FreeSubtree(NodeBase* node)
    {
        while (node != nullptr)
        {
            FreeSubtree(node->mRight);
            NodeBase* left = node->mLeft;
            DeleteNode(node);
            node = left;
        }
    }

    // Copies the node and its subtrees with their colours and removed flags.
    static NodeBase* CloneSubtree(const NodeBase* node, NodeBase* parent)
    {
        if (node == nullptr)
            return nullptr;
        const Node* from = static_cast<const Node*>(node);
        Node* copy = NewNode(from->mKey, from->mValue);
        if (copy == nullptr)
            BLRaiseOutOfMemory(kSource, 1017);
        copy->mParent = parent;
        copy->mColour = from->mColour;
        copy->mRemoved = from->mRemoved;
        try
        {
            copy->mLeft = CloneSubtree(from->mLeft, copy);
            copy->mRight = CloneSubtree(from->mRight, copy);
        }
        catch (...)
        {
            FreeSubtree(copy);
            throw;
        }
        return copy;
    }

    // A copy holds the live entries only: entries that the source still has
    // flagged would otherwise come back to life in it.
    void CopyFrom(const BLMapTree& other)
    {
        mRoot = CloneSubtree(other.mRoot, nullptr);
        mCount = other.mCount;
        if (other.mHasRemoved)
            EraseFlagged();
    }

    void EraseFlagged()
    {
        NodeBase* node = mRoot != nullptr ? Leftmost(mRoot) : nullptr;
        while (node != nullptr)
        {
            NodeBase* next = Successor(node);
            if (node->mRemoved)
                RemoveNode(static_cast<Node*>(node));
            node = next;
        }
        mHasRemoved = false;
    }
};
