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

void RotateLeft(Node* x, Node*& root)
{
    Node* y = x->mRight;
    x->mRight = y->mLeft;
    if (y->mLeft != nullptr)
        y->mLeft->mParent = x;
    y->mParent = x->mParent;
    Replace(x, y, root);
    y->mLeft = x;
    x->mParent = y;
}

void RotateRight(Node* x, Node*& root)
{
    Node* y = x->mLeft;
    x->mLeft = y->mRight;
    if (y->mRight != nullptr)
        y->mRight->mParent = x;
    y->mParent = x->mParent;
    Replace(x, y, root);
    y->mRight = x;
    x->mParent = y;
}

// Restores the red-black rules after a black node left the tree: `x` (maybe
// null) stands where it stood, below `parent`, on the side `xIsLeft` says.
void EraseFixup(Node* x, Node* parent, bool xIsLeft, Node*& root)
{
    while (x != root && IsBlack(x) && parent != nullptr)
    {
        if (xIsLeft)
        {
            Node* w = parent->mRight;
            if (w != nullptr && w->mColour == Node::kRed)
            {
                w->mColour = Node::kBlack;
                parent->mColour = Node::kRed;
                RotateLeft(parent, root);
                w = parent->mRight;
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
                if (IsBlack(w->mRight))
                {
                    w->mLeft->mColour = Node::kBlack;
                    w->mColour = Node::kRed;
                    RotateRight(w, root);
                    w = parent->mRight;
                }
                w->mColour = parent->mColour;
                parent->mColour = Node::kBlack;
                if (w->mRight != nullptr)
                    w->mRight->mColour = Node::kBlack;
                RotateLeft(parent, root);
                x = root;
                break;
            }
        }
        else
        {
            Node* w = parent->mLeft;
            if (w != nullptr && w->mColour == Node::kRed)
            {
                w->mColour = Node::kBlack;
                parent->mColour = Node::kRed;
                RotateRight(parent, root);
                w = parent->mLeft;
            }
            if (w == nullptr)
                break;
            if (IsBlack(w->mLeft) && IsBlack(w->mRight))
            {
                w->mColour = Node::kRed;
                x = parent;
            }
            else
            {
                if (IsBlack(w->mLeft))
                {
                    w->mRight->mColour = Node::kBlack;
                    w->mColour = Node::kRed;
                    RotateLeft(w, root);
                    w = parent->mLeft;
                }
                w->mColour = parent->mColour;
                parent->mColour = Node::kBlack;
                if (w->mLeft != nullptr)
                    w->mLeft->mColour = Node::kBlack;
                RotateRight(parent, root);
                x = root;
                break;
            }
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
        if (p == g->mLeft)
        {
            NodeBase* uncle = g->mRight;
            if (!IsBlack(uncle))
            {
                p->mColour = NodeBase::kBlack;
                uncle->mColour = NodeBase::kBlack;
                g->mColour = NodeBase::kRed;
                x = g;
                continue;
            }
            if (x == p->mRight)
            {
                x = p;
                RotateLeft(x, mRoot);
            }
            x->mParent->mColour = NodeBase::kBlack;
            x->mParent->mParent->mColour = NodeBase::kRed;
            RotateRight(x->mParent->mParent, mRoot);
        }
        else
        {
            NodeBase* uncle = g->mLeft;
            if (!IsBlack(uncle))
            {
                p->mColour = NodeBase::kBlack;
                uncle->mColour = NodeBase::kBlack;
                g->mColour = NodeBase::kRed;
                x = g;
                continue;
            }
            if (x == p->mLeft)
            {
                x = p;
                RotateRight(x, mRoot);
            }
            x->mParent->mColour = NodeBase::kBlack;
            x->mParent->mParent->mColour = NodeBase::kRed;
            RotateLeft(x->mParent->mParent, mRoot);
        }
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
