#pragma once
// BLCachedList: a BLList whose nodes come from, and go back to, one pool of
// spare nodes per item type, shared by every list of that type. Lists that are
// filled and cleared every frame stop touching the heap once the pool has
// grown to their size. The pool is never given back to the heap.
//
// The pool is a plain static without a lock: main thread only.

#include "ge_baselib/BLList.h"

template <typename T>
class BLCachedList : public bl_detail::ListChain<T>
{
    using Base = bl_detail::ListChain<T>;
    using Base::DetachAll;
    using Base::LinkBack;
    using Base::LinkFront;
    using Base::mCount;
    using Base::mHead;
    using Base::mTail;
    using Base::Swap;

public:
    using Node = BLListNode<T>;
    using Iterator = typename Base::Iterator;
    using ConstIterator = typename Base::ConstIterator;

    BLCachedList() = default;
    BLCachedList(const BLCachedList& other) : Base()
    {
        for (const Node* node = other.mHead; node != nullptr; node = node->mNext)
            PushBack(node->mItem);
    }
    BLCachedList& operator=(const BLCachedList& other)
    {
        if (this != &other)
        {
            BLCachedList copy(other);
            Swap(copy);
        }
        return *this;
    }
    ~BLCachedList() { Clear(); }

    // A node holding a copy of the item, from the pool when it has one;
    // null when the heap is exhausted.
    static Node* AllocNode(const T& item)
    {
        void* block = sPool;
        if (block != nullptr)
        {
            sPool = sPool->mNext;
        }
        else
        {
            block = kit::HeapAlloc(sizeof(Node));
            if (block == nullptr)
                return nullptr;
        }
        try
        {
            return new (block) Node{nullptr, item, nullptr};
        }
        catch (...)
        {
            PushPool(block);
            throw;
        }
    }

    // Joins the node's neighbours to each other and puts the node on the
    // pool. It leaves every list's head, tail and count alone; RemoveNode
    // does the whole removal from a list.
    static void FreeNode(Node* node)
    {
        if (node == nullptr)
            return;
        if (node->mNext != nullptr)
            node->mNext->mPrev = node->mPrev;
        if (node->mPrev != nullptr)
            node->mPrev->mNext = node->mNext;
        node->~Node();
        PushPool(node);
    }

    Node* PushBack(const T& item)
    {
        Node* node = AllocNode(item);
        if (node == nullptr)
            BLRaiseOutOfMemory(kSource, mHead == nullptr ? 237 : 250);
        return LinkBack(node);
    }

    Node* PushFront(const T& item)
    {
        Node* node = AllocNode(item);
        if (node == nullptr)
            BLRaiseOutOfMemory(kSource, 269);
        return LinkFront(node);
    }

    // Takes a node of this list out of it and puts it on the pool; false for
    // null.
    bool RemoveNode(Node* node)
    {
        if (node == nullptr)
            return false;
        if (mHead == node)
            mHead = node->mNext;
        if (mTail == node)
            mTail = node->mPrev;
        FreeNode(node);
        --mCount;
        return true;
    }

    void Clear()
    {
        Node* node = DetachAll();
        while (node != nullptr)
        {
            Node* next = node->mNext;
            node->~Node();
            PushPool(node);
            node = next;
        }
    }

private:
    static constexpr const char* kSource = "ge_baselib\\cachedlist";

    // A pooled node is raw memory holding only the link to the next one.
    struct PoolEntry
    {
        PoolEntry* mNext;
    };
    static_assert(sizeof(PoolEntry) <= sizeof(Node));

    static void PushPool(void* block) { sPool = new (block) PoolEntry{sPool}; }

    static inline PoolEntry* sPool = nullptr;
};
