#pragma once
// The links of a tree node: its parent, its first and last child and its two
// siblings, kept in the node itself. Both document trees of the base library
// (BLXmlNode and BinaryXMLNode) derive from BLNodeLinks<their node class>
// and build their public child operations and walks on what is here.
//
// Nothing here recurses: deleting, copying and searching go through the
// parent pointers, so a tree of any depth costs no stack. A child that is
// linked here belongs to its parent, which deletes it.

#include <cstdint>
#include <type_traits>

template <class Node>
class BLNodeLinks
{
public:
    BLNodeLinks(const BLNodeLinks&) = delete;
    BLNodeLinks& operator=(const BLNodeLinks&) = delete;

protected:
    BLNodeLinks() = default;
    // The node's own virtual destructor does the deleting.
    ~BLNodeLinks() = default;

    // True when node is one of this node's children (false for null).
    bool HasChild(const Node* node) const { return node != nullptr && node->mParent == Self(); }

    // Adopts node as the last child; null stays null.
    Node* LinkLast(Node* node)
    {
        if (node == nullptr)
            return nullptr;
        node->mParent = Self();
        node->mPrev = mLastChild;
        node->mNext = nullptr;
        if (mLastChild != nullptr)
            mLastChild->mNext = node;
        else
            mFirstChild = node;
        mLastChild = node;
        ++mChildCount;
        return node;
    }

    // Adopts node just before the child `before`.
    void LinkBefore(Node* before, Node* node)
    {
        node->mParent = Self();
        node->mNext = before;
        node->mPrev = before->mPrev;
        if (before->mPrev != nullptr)
            before->mPrev->mNext = node;
        else
            mFirstChild = node;
        before->mPrev = node;
        ++mChildCount;
    }

    // The inserting operations: a Clone of node linked before or after a
    // child, or in place of it. Null, with nothing copied, when the
    // reference is not a child of this node; null when the copy fails.
    Node* LinkCopyBefore(Node* before, const Node& node)
    {
        if (!HasChild(before))
            return nullptr;
        Node* copy = node.Clone();
        if (copy != nullptr)
            LinkBefore(before, copy);
        return copy;
    }
    Node* LinkCopyAfter(Node* after, const Node& node)
    {
        if (!HasChild(after))
            return nullptr;
        Node* copy = node.Clone();
        if (copy == nullptr)
            return nullptr;
        if (after->mNext != nullptr)
            LinkBefore(after->mNext, copy);
        else
            LinkLast(copy);
        return copy;
    }
    // The replaced child is deleted.
    Node* LinkCopyInstead(Node* old, const Node& node)
    {
        if (!HasChild(old))
            return nullptr;
        Node* copy = node.Clone();
        if (copy == nullptr)
            return nullptr;
        LinkBefore(old, copy);
        DeleteChild(old);
        return copy;
    }

    // Unlinks and deletes a child with everything below it; false when it is
    // not a child of this node.
    bool DeleteChild(Node* child)
    {
        if (!UnlinkChild(child))
            return false;
        delete child;
        return true;
    }

    // Unlinks a child, which then belongs to nobody; false when it is not a
    // child of this node.
    bool UnlinkChild(Node* child)
    {
        if (!HasChild(child))
            return false;
        if (child->mPrev != nullptr)
            child->mPrev->mNext = child->mNext;
        else
            mFirstChild = child->mNext;
        if (child->mNext != nullptr)
            child->mNext->mPrev = child->mPrev;
        else
            mLastChild = child->mPrev;
        --mChildCount;
        child->mParent = nullptr;
        child->mPrev = nullptr;
        child->mNext = nullptr;
        return true;
    }

    // Deletes everything below this node. Leaf first, so that no destructor
    // ever has children left to delete: each step deletes the first child of
    // its parent.
    void DeleteAllChildren()
    {
        FreeAllChildren([](Node* node) { delete node; });
    }

    // The same walk, with freeOne(node) freeing each node; it is called on a
    // node when the node's children are gone and the node is unlinked.
    template <class FreeOne>
    void FreeAllChildren(FreeOne freeOne)
    {
        Node* node = mFirstChild;
        while (node != nullptr)
        {
            if (node->mFirstChild != nullptr)
            {
                node = node->mFirstChild;
                continue;
            }
            Node* parent = node->mParent;
            Node* next = node->mNext;
            parent->mFirstChild = next;
            if (next != nullptr)
                next->mPrev = nullptr;
            else
                parent->mLastChild = nullptr;
            --parent->mChildCount;
            freeOne(node);
            if (next != nullptr)
                node = next;
            else
                node = parent == Self() ? nullptr : parent;
        }
        mFirstChild = nullptr;
        mLastChild = nullptr;
        mChildCount = 0;
    }

    // Frees everything below this node in one walk that writes nothing into
    // the nodes it keeps, for a tree whose memory goes at once afterwards:
    // keep(node) deals with a node that stays as it is until its memory
    // goes (the walk then goes on into its children), or answers false for
    // a node that freeOne(node) then frees with everything below it.
    // leave(node) follows for each kept node once the walk has read it for
    // the last time. This node ends without children.
    template <class Keep, class Leave, class FreeOne>
    void ReleaseAllChildren(Keep keep, Leave leave, FreeOne freeOne)
    {
        Node* node = mFirstChild;
        while (node != nullptr)
        {
            const bool kept = keep(node);
            if (kept && node->mFirstChild != nullptr)
            {
                node = node->mFirstChild;
                continue;
            }
            // The node and what is below it are done: on to the next node
            // that is not below it, leaving the parents done on the way.
            Node* next = node->mNext;
            Node* parent = node->mParent;
            if (kept)
                leave(node);
            else
                freeOne(node);
            while (next == nullptr && parent != Self())
            {
                next = parent->mNext;
                Node* up = parent->mParent;
                leave(parent);
                parent = up;
            }
            node = next;
        }
        mFirstChild = nullptr;
        mLastChild = nullptr;
        mChildCount = 0;
    }

    // Copies everything below `from` under `into` (as its last children, in
    // document order). copyOne(source) makes the copy of one node alone, or
    // null: a node without a copy is left out with everything below it. The
    // copies may be of another tree kind: Target is what copyOne makes, and
    // it derives from BLNodeLinks<Target>.
    template <class CopyOne,
              class Target = std::remove_pointer_t<std::invoke_result_t<CopyOne&, const Node*>>>
    static void CopyBelow(const Node* from, std::type_identity_t<Target>* into, CopyOne copyOne)
    {
        const Node* source = from->mFirstChild;
        // Always the copy of the source node's parent.
        BLNodeLinks<Target>* target = into;
        while (source != nullptr)
        {
            Target* copy = copyOne(source);
            if (copy != nullptr)
            {
                target->LinkLast(copy);
                if (source->mFirstChild != nullptr)
                {
                    source = source->mFirstChild;
                    target = copy;
                    continue;
                }
            }
            while (source != from && source->mNext == nullptr)
            {
                source = source->mParent;
                target = target->mParent;
            }
            source = source == from ? nullptr : source->mNext;
        }
    }

    // The first node that match(node) accepts: among the children from the
    // first or the last on, or among the siblings after or before this node.
    template <class Match>
    Node* FindChild(Match match) const
    {
        return FindOn(mFirstChild, &BLNodeLinks::mNext, match);
    }
    template <class Match>
    Node* FindLastChild(Match match) const
    {
        return FindOn(mLastChild, &BLNodeLinks::mPrev, match);
    }
    template <class Match>
    Node* FindNextSibling(Match match) const
    {
        return FindOn(mNext, &BLNodeLinks::mNext, match);
    }
    template <class Match>
    Node* FindPreviousSibling(Match match) const
    {
        return FindOn(mPrev, &BLNodeLinks::mPrev, match);
    }
    // This node or its nearest ancestor that match accepts.
    template <class Match>
    Node* FindSelfOrAncestor(Match match) const
    {
        for (const Node* node = Self(); node != nullptr; node = node->mParent)
        {
            if (match(*node))
                return const_cast<Node*>(node);
        }
        return nullptr;
    }

    // The child after previous, the first child for null.
    Node* ChildAfterLink(const Node* previous) const
    {
        return previous == nullptr ? mFirstChild : previous->mNext;
    }

    Node* mParent = nullptr;
    Node* mFirstChild = nullptr;
    Node* mLastChild = nullptr;
    Node* mPrev = nullptr;
    Node* mNext = nullptr;
    int32_t mChildCount = 0;

private:
    // The copy walk links into trees of other kinds.
    template <class>
    friend class BLNodeLinks;

    Node* Self() { return static_cast<Node*>(this); }
    const Node* Self() const { return static_cast<const Node*>(this); }

    template <class Match>
    static Node* FindOn(Node* node, Node* BLNodeLinks::*step, Match match)
    {
        for (; node != nullptr; node = node->*step)
        {
            if (match(*node))
                return node;
        }
        return nullptr;
    }
};
