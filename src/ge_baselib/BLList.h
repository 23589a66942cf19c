#pragma once
// BLList: a doubly linked list of items held by value. Each node is one
// engine-heap block; a list of pointers never frees what they point to.
// Callers walk it from GetHead() along mNext (or from GetTail() along mPrev),
// or with a range-for over the items.
//
// A node that cannot be allocated throws BLError "Out of memory" and leaves
// the list unchanged.

#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"

#include <cstdint>
#include <new>
#include <utility>

template <typename T>
struct BLListNode
{
    BLListNode* mNext;
    T mItem;
    BLListNode* mPrev;
};

namespace bl_detail
{

inline constexpr const char* kListSource = "ge_baselib\\list";

// Item iterator over a chain of BLListNode, shared by BLList and
// BLCachedList.
template <typename T, typename Node>
class ListItemIterator
{
public:
    explicit ListItemIterator(Node* node) : mNode(node) {}
    T& operator*() const { return mNode->mItem; }
    T* operator->() const { return &mNode->mItem; }
    ListItemIterator& operator++()
    {
        mNode = mNode->mNext;
        return *this;
    }
    bool operator==(const ListItemIterator& other) const { return mNode == other.mNode; }
    bool operator!=(const ListItemIterator& other) const { return mNode != other.mNode; }

private:
    Node* mNode;
};

// The chain both lists keep (head, tail, count), the walks over it and the
// linking at either end; where the nodes come from and go to is the lists'.
template <typename T>
class ListChain
{
public:
    using Node = BLListNode<T>;
    using Iterator = ListItemIterator<T, Node>;
    using ConstIterator = ListItemIterator<const T, const Node>;

    Node* GetHead() const { return mHead; }
    Node* GetTail() const { return mTail; }
    int32_t GetCount() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }

    Iterator begin() { return Iterator(mHead); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator begin() const { return ConstIterator(mHead); }
    ConstIterator end() const { return ConstIterator(nullptr); }

protected:
    ListChain() = default;
    ListChain(ListChain&& other) noexcept
        : mHead(std::exchange(other.mHead, nullptr)), mTail(std::exchange(other.mTail, nullptr)),
          mCount(std::exchange(other.mCount, 0))
    {
    }
    ListChain(const ListChain&) = delete;
    ListChain& operator=(const ListChain&) = delete;
    ~ListChain() = default;

    Node* LinkBack(Node* node)
    {
        node->mPrev = mTail;
        if (mTail != nullptr)
            mTail->mNext = node;
        else
            mHead = node;
        mTail = node;
        ++mCount;
        return node;
    }

    Node* LinkFront(Node* node)
    {
        node->mNext = mHead;
        if (mHead != nullptr)
            mHead->mPrev = node;
        else
            mTail = node;
        mHead = node;
        ++mCount;
        return node;
    }

    // Empties the chain and hands its first node to the caller, who frees
    // the nodes along mNext.
    Node* DetachAll()
    {
        Node* node = mHead;
        mHead = nullptr;
        mTail = nullptr;
        mCount = 0;
        return node;
    }

    void Swap(ListChain& other) noexcept
    {
        std::swap(mHead, other.mHead);
        std::swap(mTail, other.mTail);
        std::swap(mCount, other.mCount);
    }

    Node* mHead = nullptr;
    Node* mTail = nullptr;
    int32_t mCount = 0;
};

} // namespace bl_detail

template <typename T>
class BLList : public bl_detail::ListChain<T>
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

    BLList() = default;
    BLList(const BLList& other) : Base()
    {
        for (const Node* node = other.mHead; node != nullptr; node = node->mNext)
            PushBack(node->mItem);
    }
    BLList(BLList&& other) noexcept : Base(std::move(other)) {}
    BLList& operator=(const BLList& other)
    {
        if (this != &other)
        {
            BLList copy(other);
            Swap(copy);
        }
        return *this;
    }
    BLList& operator=(BLList&& other) noexcept
    {
        if (this != &other)
        {
            Clear();
            Swap(other);
        }
        return *this;
    }
    ~BLList() { Clear(); }

    Node* PushBack(const T& item) { return LinkBack(NewNode(item, mHead == nullptr ? 191 : 202)); }

    Node* PushFront(const T& item) { return LinkFront(NewNode(item, 219)); }

    // The new item goes directly after the node (a null node: at the head);
    // the tail moves when the node was the tail.
    Node* InsertAfter(Node* after, const T& item)
    {
        if (after == nullptr)
            return PushFront(item);
        Node* node = NewNode(item, 246);
        node->mPrev = after;
        node->mNext = after->mNext;
        if (after->mNext != nullptr)
            after->mNext->mPrev = node;
        else
            mTail = node;
        after->mNext = node;
        ++mCount;
        return node;
    }

    // compare(a, b) returns negative, zero or positive. The new item goes
    // after every item that compares equal to it, so equal items keep their
    // insertion order.
    template <typename Compare>
    Node* InsertSorted(const T& item, Compare compare)
    {
        Node* node = NewNode(item, 328);
        if (mHead == nullptr || compare(node->mItem, mHead->mItem) < 0)
            return LinkFront(node);
        Node* after = mHead;
        while (after->mNext != nullptr && compare(node->mItem, after->mNext->mItem) >= 0)
            after = after->mNext;
        node->mPrev = after;
        node->mNext = after->mNext;
        if (after->mNext != nullptr)
            after->mNext->mPrev = node;
        else
            mTail = node;
        after->mNext = node;
        ++mCount;
        return node;
    }

    void Clear()
    {
        Node* node = DetachAll();
        while (node != nullptr)
        {
            Node* next = node->mNext;
            DeleteNode(node);
            node = next;
        }
    }

    // Takes the node out of the list and hands it to the caller, who frees
    // it with DeleteNode.
    Node* Unlink(Node* node)
    {
        if (node->mPrev != nullptr)
            node->mPrev->mNext = node->mNext;
        else
            mHead = node->mNext;
        if (node->mNext != nullptr)
            node->mNext->mPrev = node->mPrev;
        else
            mTail = node->mPrev;
        node->mNext = nullptr;
        node->mPrev = nullptr;
        --mCount;
        return node;
    }

    // Unlinks and frees the node and nulls the caller's pointer; false for a
    // null pointer.
    bool RemoveNode(Node*& node)
    {
        if (node == nullptr)
            return false;
        DeleteNode(Unlink(node));
        node = nullptr;
        return true;
    }

    // Removes the first item, from the head, that equals the given one.
    bool Remove(const T& item)
    {
        Node* node = Find(item);
        return RemoveNode(node);
    }

    Node* Find(const T& item) const
    {
        for (Node* node = mHead; node != nullptr; node = node->mNext)
        {
            if (node->mItem == item)
                return node;
        }
        return nullptr;
    }

    static void DeleteNode(Node* node)
    {
        if (node == nullptr)
            return;
        node->~Node();
        kit::HeapFree(node);
    }

private:
    static Node* NewNode(const T& item, int32_t line)
    {
        void* block = kit::HeapAlloc(sizeof(Node));
        if (block == nullptr)
            BLRaiseOutOfMemory(bl_detail::kListSource, line);
        try
        {
            return new (block) Node{nullptr, item, nullptr};
        }
        catch (...)
        {
            kit::HeapFree(block);
            throw;
        }
    }
};
