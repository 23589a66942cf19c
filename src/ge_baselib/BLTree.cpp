#include "ge_baselib/BLTree.h"

namespace
{

using Node = BLTreeNodeBase;

constexpr const char* kSource = "ge_baselib\\tree";

Node* NewSentinel(int32_t line)
{
    void* block = kit::HeapAlloc(sizeof(Node));
    if (block == nullptr)
        BLRaiseOutOfMemory(kSource, line);
    return new (block) Node();
}

// The header is the root's parent and holds the root as its left child, so
// the ordinary left/right replacement also moves the root.
void Replace(Node* from, Node* to)
{
    if (from == from->mParent->mLeft)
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
void Rotate(Node* x, bool left, Node* nil)
{
    Node* y = Child(x, !left);
    Child(x, !left) = Child(y, left);
    if (Child(y, left) != nil)
        Child(y, left)->mParent = x;
    y->mParent = x->mParent;
    Replace(x, y);
    Child(y, left) = x;
    x->mParent = y;
}

} // namespace

BLTreeBase::BLTreeBase()
{
    mNil = NewSentinel(155);
    mNil->mColour = Node::kBlack;
    mNil->mParent = mNil;
    mNil->mLeft = mNil;
    mNil->mRight = mNil;
    try
    {
        mHeader = NewSentinel(164);
    }
    catch (...)
    {
        kit::HeapFree(mNil);
        throw;
    }
    mHeader->mColour = Node::kBlack;
    mHeader->mParent = mNil;
    mHeader->mLeft = mNil;
    mHeader->mRight = mNil;
}

BLTreeBase::~BLTreeBase()
{
    kit::HeapFree(mHeader);
    kit::HeapFree(mNil);
}

BLTreeNodeBase* BLTreeBase::FindBase(int32_t key) const
{
    Node* node = Root();
    while (node != mNil)
    {
        if (key == node->mKey)
            return node;
        node = key < node->mKey ? node->mLeft : node->mRight;
    }
    return nullptr;
}

BLTreeNodeBase* BLTreeBase::FirstBase() const
{
    Node* node = Root();
    if (node == mNil)
        return nullptr;
    while (node->mLeft != mNil)
        node = node->mLeft;
    return node;
}

BLTreeNodeBase* BLTreeBase::NextBase(const NodeBase* node) const
{
    if (node->mRight != mNil)
    {
        Node* next = node->mRight;
        while (next->mLeft != mNil)
            next = next->mLeft;
        return next;
    }
    Node* parent = node->mParent;
    while (parent != mHeader && node == parent->mRight)
    {
        node = parent;
        parent = parent->mParent;
    }
    return parent == mHeader ? nullptr : parent;
}

void BLTreeBase::Link(NodeBase* node, int32_t key)
{
    node->mKey = key;
    node->mLeft = mNil;
    node->mRight = mNil;

    Node* parent = mHeader;
    for (Node* at = mHeader->mLeft; at != mNil; at = key < at->mKey ? at->mLeft : at->mRight)
        parent = at;
    node->mParent = parent;
    if (parent == mHeader || key < parent->mKey)
        parent->mLeft = node;
    else
        parent->mRight = node;

    node->mColour = Node::kRed;
    Node* x = node;
    while (x != Root() && x->mParent->mColour == Node::kRed)
    {
        Node* p = x->mParent;
        Node* g = p->mParent; // a red parent is never the root
        const bool left = p == g->mLeft;
        Node* uncle = Child(g, !left);
        if (uncle->mColour == Node::kRed)
        {
            p->mColour = Node::kBlack;
            uncle->mColour = Node::kBlack;
            g->mColour = Node::kRed;
            x = g;
            continue;
        }
        if (x == Child(p, !left))
        {
            x = p;
            Rotate(x, left, mNil);
        }
        x->mParent->mColour = Node::kBlack;
        x->mParent->mParent->mColour = Node::kRed;
        Rotate(x->mParent->mParent, !left, mNil);
    }
    Root()->mColour = Node::kBlack;
    ++mCount;
}
