#include "net/NetHuffmanCodec.h"

#include <utility>

NetHuffmanCodec::NetHuffmanCodec() : mNodes(kInitialNodes), mBlocks(kInitialNodes)
{
    mAllNodes.reserve(kInitialNodes + 1);
    mAllBlocks.reserve(kInitialNodes + 1);
    mSpareBlocks.reserve(kInitialNodes + 1);
}

NetHuffmanCodec::~NetHuffmanCodec()
{
    Clear();
}

void NetHuffmanCodec::Clear()
{
    for (Node* node : mAllNodes)
        mNodes.Return(node);
    for (Block* block : mAllBlocks)
        mBlocks.Return(block);
    mAllNodes.clear();
    mAllBlocks.clear();
    mUsedNodes = 0;
    mUsedBlocks = 0;
    mSpareBlocks.clear();
    mLeaves.fill(nullptr);
    mRoot = nullptr;
    mNyt = nullptr;
    mLowest = nullptr;
}

namespace
{

// Room for one more, growing by doubling: a damaged stream may add nodes
// without end, and exact growth would copy the list for every one.
template <class T>
void MakeRoom(std::vector<T>& list)
{
    if (list.size() == list.capacity())
        list.reserve(list.capacity() * 2 + 16);
}

} // namespace

NetHuffmanCodec::Node* NetHuffmanCodec::NewNode()
{
    // Nodes of earlier messages are used again before the pool is asked.
    if (mUsedNodes < mAllNodes.size())
    {
        Node* node = mAllNodes[mUsedNodes++];
        *node = Node{};
        return node;
    }
    MakeRoom(mAllNodes);
    Node* node = mNodes.Take();
    mAllNodes.push_back(node);
    ++mUsedNodes;
    return node;
}

NetHuffmanCodec::Block* NetHuffmanCodec::NewBlock(int32_t weight, Node* only)
{
    Block* block = nullptr;
    if (!mSpareBlocks.empty())
    {
        block = mSpareBlocks.back();
        mSpareBlocks.pop_back();
    }
    else if (mUsedBlocks < mAllBlocks.size())
    {
        block = mAllBlocks[mUsedBlocks++];
    }
    else
    {
        MakeRoom(mAllBlocks);
        // every block may become spare at once: FreeBlock never allocates
        mSpareBlocks.reserve(mAllBlocks.capacity());
        block = mBlocks.Take();
        mAllBlocks.push_back(block);
        ++mUsedBlocks;
    }
    block->weight = weight;
    block->first = only;
    block->last = only;
    only->block = block;
    return block;
}

// Reserved room: never throws.
void NetHuffmanCodec::FreeBlock(Block* block)
{
    mSpareBlocks.push_back(block);
}

// Starts the one-node tree. The nodes and blocks of the last message stay
// taken from the pools and serve this one.
void NetHuffmanCodec::ResetTree()
{
    mUsedNodes = 0;
    mUsedBlocks = 0;
    mSpareBlocks.clear();
    mLeaves.fill(nullptr);
    mLowest = nullptr;
    mRoot = mNyt = NewNode();
}

// Puts a node of weight 1 below every numbered node, into the weight-1 run
// when there is one.
void NetHuffmanCodec::LinkFront(Node* node)
{
    node->prev = nullptr;
    node->next = mLowest;
    if (mLowest != nullptr)
        mLowest->prev = node;
    mLowest = node;
    Node* next = node->next;
    if (next != nullptr && next->block->weight == node->weight)
    {
        next->block->first = node;
        node->block = next->block;
    }
    else
    {
        NewBlock(node->weight, node);
    }
}

void NetHuffmanCodec::AddSymbol(uint8_t symbol)
{
    Node* old = mNyt;
    Node* leaf = NewNode();
    Node* nyt = NewNode();

    old->weight = 1;
    LinkFront(old);

    leaf->symbol = symbol;
    leaf->weight = 1;
    leaf->parent = old;
    old->right = leaf;
    mLeaves[symbol] = leaf;
    LinkFront(leaf); // stands before old: its number is lower

    nyt->parent = old;
    old->left = nyt;

    if (old->parent != nullptr)
        Update(old->parent);
    mNyt = nyt;
}

void NetHuffmanCodec::MoveToNextWeight(Node* p)
{
    Block* block = p->block;
    if (block->last != p)
    {
        // p is always its weight's leader here; should it ever not be, it
        // moves behind the leader so that the runs stay whole.
        if (block->first == p)
            block->first = p->next;
        Node* after = block->last;
        if (p->prev != nullptr)
            p->prev->next = p->next;
        else
            mLowest = p->next;
        p->next->prev = p->prev;
        p->prev = after;
        p->next = after->next;
        if (after->next != nullptr)
            after->next->prev = p;
        after->next = p;
    }
    else if (block->first == p)
    {
        FreeBlock(block);
    }
    else
    {
        block->last = p->prev;
    }

    ++p->weight;
    Node* next = p->next;
    if (next != nullptr && next->block->weight == p->weight)
    {
        next->block->first = p;
        p->block = next->block;
    }
    else
    {
        NewBlock(p->weight, p);
    }
}

void NetHuffmanCodec::Update(Node* p)
{
    while (p != nullptr)
    {
        Node* leader = p->block->last;
        bool stop = false;
        if (leader == p)
        {
            // already the leader of its weight
        }
        else if (leader == p->parent)
        {
            // Swapping with its own parent would tear the tree: the parent
            // moves up first, then p follows it, and the walk ends here.
            Update(p->parent);
            stop = true;
        }
        else
        {
            // Exchange contents: both places keep their numbers and runs.
            std::swap(p->left, leader->left);
            std::swap(p->right, leader->right);
            std::swap(p->symbol, leader->symbol);
            std::swap(p->weight, leader->weight);
            for (Node* n : {p, leader})
            {
                if (n->left != nullptr)
                    n->left->parent = n;
                if (n->right != nullptr)
                    n->right->parent = n;
                if (IsLeaf(n))
                    mLeaves[n->symbol] = n;
            }
            p = leader;
        }
        MoveToNextWeight(p);
        if (stop)
            return;
        p = p->parent;
    }
}

// Codes collect in a word and go to the stream up to 57 bits at a time.
class NetHuffmanCodec::FieldWriter
{
public:
    explicit FieldWriter(NetBitStream& out) : mOut(out) {}
    // n at most 56 bits
    void Put(uint64_t field, uint32_t n)
    {
        if (mCount + n > 57)
            Flush();
        mField = mField << n | field;
        mCount += n;
    }
    void Flush()
    {
        mOut.WriteField(mField, mCount);
        mField = 0;
        mCount = 0;
    }

private:
    NetBitStream& mOut;
    uint64_t mField = 0;
    uint32_t mCount = 0;
};

namespace
{

// The bits of a code come out of the stream up to 57 at a time; Consumed
// tells how many the decoder used.
class FieldReader
{
public:
    FieldReader(NetBitStream& in, uint32_t bitCount) : mIn(in), mUnread(bitCount) {}
    uint32_t Left() const { return mHave + mUnread; }
    // Left() must be above 0.
    bool Bit()
    {
        if (mHave == 0)
        {
            const uint32_t n = mUnread < 57 ? mUnread : 57;
            uint64_t field = 0;
            mIn.ReadField(&field, n);
            mWindow = field << (64 - n);
            mHave = n;
            mUnread -= n;
        }
        const bool bit = (mWindow >> 63) != 0;
        mWindow <<= 1;
        --mHave;
        return bit;
    }
    // Left() must be at least 8.
    uint8_t Byte()
    {
        uint32_t byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = byte << 1 | (Bit() ? 1u : 0u);
        return static_cast<uint8_t>(byte);
    }

private:
    NetBitStream& mIn;
    uint64_t mWindow = 0; // the next mHave bits, at the top
    uint32_t mHave = 0;
    uint32_t mUnread;
};

} // namespace

void NetHuffmanCodec::WriteCode(const Node* node, FieldWriter& out) const
{
    // A tree of 256 symbols has at most 513 nodes; a decoded stream may have
    // more, but only the encoder writes codes.
    bool path[1024];
    size_t depth = 0;
    while (node->parent != nullptr && depth < sizeof(path))
    {
        path[depth++] = node->parent->right == node;
        node = node->parent;
    }
    // Root first, up to 56 steps at a time.
    while (depth > 0)
    {
        const size_t step = depth < 56 ? depth : 56;
        uint64_t field = 0;
        for (size_t i = 0; i < step; ++i)
            field = field << 1 | (path[--depth] ? 1u : 0u);
        out.Put(field, static_cast<uint32_t>(step));
    }
}

NetBitStream* NetHuffmanCodec::Encode(const NetBlockList& blocks, uint32_t byteCount)
{
    if (static_cast<uint64_t>(byteCount) > static_cast<uint64_t>(blocks.size()) * NetBitStream::kBlockBytes)
        return nullptr;
    ResetTree();
    NetBitStream* out = CreateStream();
    try
    {
        FieldWriter writer(*out);
        for (uint32_t k = 0; k < byteCount; ++k)
        {
            const uint8_t byte = blocks[k / NetBitStream::kBlockBytes][k % NetBitStream::kBlockBytes];
            if (Node* leaf = mLeaves[byte])
            {
                WriteCode(leaf, writer);
                Update(leaf);
            }
            else
            {
                if (mNyt != mRoot)
                    WriteCode(mNyt, writer);
                writer.Put(byte, 8);
                AddSymbol(byte);
            }
        }
        writer.Flush();
    }
    catch (...)
    {
        delete out;
        throw;
    }
    return out;
}

bool NetHuffmanCodec::Decode(NetBitStream& stream, uint32_t bitCount, NetBitStream& out)
{
    ResetTree();
    out.Reset(0);
    if (bitCount > stream.GetBitLength() - stream.GetReadPosition())
        return false;
    const uint32_t start = stream.GetReadPosition();
    FieldReader in(stream, bitCount);
    // Decoded bytes go out in runs; the read position ends behind the bits
    // used, as if they had been read one by one.
    uint8_t run[256];
    size_t used = 0;
    auto finish = [&](bool ok)
    {
        out.WriteBytes(run, static_cast<int>(used));
        stream.SeekRead(start + (bitCount - in.Left()));
        return ok;
    };
    while (in.Left() > 0)
    {
        Node* node = mRoot;
        while (!IsLeaf(node))
        {
            if (in.Left() == 0)
                return finish(false); // the bits end inside a code
            node = in.Bit() ? node->right : node->left;
        }
        uint8_t byte = 0;
        if (node->weight > 0)
        {
            byte = node->symbol;
            Update(node);
        }
        else
        {
            if (in.Left() < 8)
                return finish(false); // the bits end inside an escaped byte
            byte = in.Byte();
            AddSymbol(byte);
        }
        run[used++] = byte;
        if (used == sizeof run)
        {
            out.WriteBytes(run, static_cast<int>(used));
            used = 0;
        }
    }
    return finish(true);
}
