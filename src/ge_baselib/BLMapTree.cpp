#include "ge_baselib/BLMapTree.h"

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

namespace
{

using Node = BLMapTreeNodeBase;

bool IsBlack(const Node* node)
{
    return node == nullptr || node->mColour == Node::kBlack;
}

// Puts `to` where `from` hangs below its parent, or makes it the root.
void Replace(Node* from, Node* to, Node*& root)
{
    if (from->mParent == nullptr)
        root = to;
    else if (from == from->mParent->mLeft)
        from->mParent->mLeft = to;
    else
        from->mParent->mRight = to;
}

// The child on one side; the mirrored cases of the balancing below differ
// only in the side they start from.
Node*& Child(Node* node, bool left)
{
    return left ? node->mLeft : node->mRight;
}

// Lifts the child on the other side of `x` into its place; `x` goes down
// on the `left` side (left true: a left rotation).
void Rotate(Node* x, bool left, Node*& root)
{
    Node* y = Child(x, !left);
    Child(x, !left) = Child(y, left);
    if (Child(y, left) != nullptr)
        Child(y, left)->mParent = x;
    y->mParent = x->mParent;
    Replace(x, y, root);
    Child(y, left) = x;
    x->mParent = y;
}

// Restores the red-black rules after a black node left the tree: `x` (maybe
// null) stands where it stood, below `parent`, on the side `xIsLeft` says.
void EraseFixup(Node* x, Node* parent, bool xIsLeft, Node*& root)
{
    while (x != root && IsBlack(x) && parent != nullptr)
    {
        Node* w = Child(parent, !xIsLeft);
        if (w != nullptr && w->mColour == Node::kRed)
        {
            w->mColour = Node::kBlack;
            parent->mColour = Node::kRed;
            Rotate(parent, xIsLeft, root);
            w = Child(parent, !xIsLeft);
        }
        if (w == nullptr)
            break; // cannot happen in a valid tree; nothing left to balance against
        if (IsBlack(w->mLeft) && IsBlack(w->mRight))
        {
            w->mColour = Node::kRed;
            x = parent;
        }
        else
        {
            if (IsBlack(Child(w, !xIsLeft)))
            {
                Child(w, xIsLeft)->mColour = Node::kBlack;
                w->mColour = Node::kRed;
                Rotate(w, !xIsLeft, root);
                w = Child(parent, !xIsLeft);
            }
            w->mColour = parent->mColour;
            parent->mColour = Node::kBlack;
            if (Child(w, !xIsLeft) != nullptr)
                Child(w, !xIsLeft)->mColour = Node::kBlack;
            Rotate(parent, xIsLeft, root);
            x = root;
            break;
        }
        parent = x->mParent;
        xIsLeft = parent != nullptr && x == parent->mLeft;
    }
    if (x != nullptr)
        x->mColour = Node::kBlack;
}

} // namespace

BLMapTreeNodeBase* BLMapTreeBase::Leftmost(NodeBase* node)
{
    while (node->mLeft != nullptr)
        node = node->mLeft;
    return node;
}

BLMapTreeNodeBase* BLMapTreeBase::Successor(NodeBase* node)
{
    if (node->mRight != nullptr)
        return Leftmost(node->mRight);
    NodeBase* parent = node->mParent;
    while (parent != nullptr && node == parent->mRight)
    {
        node = parent;
        parent = parent->mParent;
    }
    return parent;
}

BLMapTreeNodeBase* BLMapTreeBase::FirstLive() const
{
    NodeBase* node = mRoot != nullptr ? Leftmost(mRoot) : nullptr;
    while (node != nullptr && node->mRemoved)
        node = Successor(node);
    return node;
}

BLMapTreeNodeBase* BLMapTreeBase::NextLive(NodeBase* node)
{
    do
        node = Successor(node);
    while (node != nullptr && node->mRemoved);
    return node;
}

void BLMapTreeBase::LinkAndRebalance(NodeBase* node, NodeBase* parent, bool asLeftChild)
{
    ++mCount;
    node->mParent = parent;
    node->mLeft = nullptr;
    node->mRight = nullptr;
    if (parent == nullptr)
    {
        node->mColour = NodeBase::kBlack;
        mRoot = node;
        return;
    }
    node->mColour = NodeBase::kRed;
    if (asLeftChild)
        parent->mLeft = node;
    else
        parent->mRight = node;

    NodeBase* x = node;
    while (x != mRoot && x->mParent->mColour == NodeBase::kRed)
    {
        NodeBase* p = x->mParent;
        NodeBase* g = p->mParent; // a red parent is never the root
        const bool left = p == g->mLeft;
        NodeBase* uncle = Child(g, !left);
        if (!IsBlack(uncle))
        {
            p->mColour = NodeBase::kBlack;
            uncle->mColour = NodeBase::kBlack;
            g->mColour = NodeBase::kRed;
            x = g;
            continue;
        }
        if (x == Child(p, !left))
        {
            x = p;
            Rotate(x, left, mRoot);
        }
        x->mParent->mColour = NodeBase::kBlack;
        x->mParent->mParent->mColour = NodeBase::kRed;
        Rotate(x->mParent->mParent, !left, mRoot);
    }
    mRoot->mColour = NodeBase::kBlack;
}

void BLMapTreeBase::Unlink(NodeBase* node)
{
    NodeBase* child = nullptr;
    NodeBase* childParent = nullptr;
    bool childIsLeft = false;
    if (node->mLeft != nullptr && node->mRight != nullptr)
    {
        // Two children: the in-order successor takes the node's place and
        // colour, and the node leaves from the successor's old place with the
        // successor's old colour. Nodes move, never keys, so every other node
        // pointer a loop holds stays valid.
        NodeBase* s = Leftmost(node->mRight);
        child = s->mRight;
        if (s == node->mRight)
        {
            childParent = s;
        }
        else
        {
            childParent = s->mParent;
            childIsLeft = true;
            childParent->mLeft = child;
            if (child != nullptr)
                child->mParent = childParent;
            s->mRight = node->mRight;
            s->mRight->mParent = s;
        }
        s->mLeft = node->mLeft;
        s->mLeft->mParent = s;
        Replace(node, s, mRoot);
        s->mParent = node->mParent;
        std::swap(s->mColour, node->mColour);
    }
    else
    {
        child = node->mLeft != nullptr ? node->mLeft : node->mRight;
        childParent = node->mParent;
        childIsLeft = childParent != nullptr && node == childParent->mLeft;
        if (child != nullptr)
            child->mParent = childParent;
        Replace(node, child, mRoot);
    }
    if (node->mColour == NodeBase::kBlack)
        EraseFixup(child, childParent, childIsLeft, mRoot);
    node->mParent = nullptr;
    node->mLeft = nullptr;
    node->mRight = nullptr;
}

bool BLMapTreeKeyOrder<BLString>::Less(const BLString& a, const BLString& b)
{
    return BLString::LessNoCase(a, b);
}

bool BLMapTreeKeyOrder<BLString>::Equals(const BLString& a, const BLString& b)
{
    return BLString::EqualsNoCase(a, b);
}

bool BLMapTreeKeyOrder<BLWString>::Less(const BLWString& a, const BLWString& b)
{
    return BLWString::LessNoCase(a, b);
}

bool BLMapTreeKeyOrder<BLWString>::Equals(const BLWString& a, const BLWString& b)
{
    return BLWString::EqualsNoCase(a, b);
}
