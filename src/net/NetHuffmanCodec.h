#pragma once
// Byte-wise adaptive Huffman coding (Faller, Gallager, Knuth) of network
// messages. Both sides start every message from the same one-node tree and
// update it after each byte, so no code table is sent, and messages decode
// independently and in any order.
//
// Coded form: for every byte its leaf's code when it occurred before in the
// message, else the code of the not-yet-transmitted node (nothing while that
// node is the root) and the byte's 8 bits. A code is the path from the root,
// 0 for a left and 1 for a right step.
//
// One codec serves the program (NetHuffmanCodec::Create makes it, Destroy
// ends it). Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "net/NetBitStream.h"
#include "net/NetObjectPool.h"

#include <array>
#include <cstdint>
#include <vector>

class NetHuffmanCodec : public BLSingleton<NetHuffmanCodec>
{
public:
    static constexpr size_t kInitialNodes = 512;

    NetHuffmanCodec();
    ~NetHuffmanCodec();

    // Codes byteCount bytes of the blocks (byte k = byte k mod 32 of block
    // k / 32) into a new stream. Null when the blocks hold fewer bytes.
    NetBitStream* Encode(const NetBlockList& blocks, uint32_t byteCount);
    // Decodes exactly bitCount bits from the stream's read position, appending
    // each byte to out (emptied first). False when the bits end inside a code
    // or an escaped byte, or when the stream holds fewer bits.
    bool Decode(NetBitStream& stream, uint32_t bitCount, NetBitStream& out);
    // Returns every node to the pool (a codec keeps them between messages).
    void Clear();

private:
    struct Block;

    struct Node
    {
        uint8_t symbol = 0;
        int32_t weight = 0;
        Node* left = nullptr;
        Node* right = nullptr;
        Node* parent = nullptr;
        // Place in the node numbering: nodes in ascending number, weights
        // never falling. The NYT node stands outside it, below everything.
        Node* prev = nullptr;
        Node* next = nullptr;
        Block* block = nullptr;
    };

    // The nodes of one weight: a run of the numbering. Its last node is the
    // weight's leader; a node that enters a weight joins at its front.
    struct Block
    {
        int32_t weight = 0;
        Node* first = nullptr;
        Node* last = nullptr;
    };

    void ResetTree();
    Node* NewNode();
    Block* NewBlock(int32_t weight, Node* only);
    void FreeBlock(Block* block);
    void LinkFront(Node* node);
    void AddSymbol(uint8_t symbol);
    void Update(Node* p);
    void MoveToNextWeight(Node* p);
    // Collects codes and writes them to a stream several at a time.
    class FieldWriter;
    void WriteCode(const Node* node, FieldWriter& out) const;
    static bool IsLeaf(const Node* node) { return node->left == nullptr && node->right == nullptr; }

    NetObjectPool<Node> mNodes;
    NetObjectPool<Block> mBlocks;
    std::vector<Node*> mAllNodes;   // every node taken from the pool since Clear
    std::vector<Block*> mAllBlocks; // likewise for blocks
    size_t mUsedNodes = 0;          // of mAllNodes, in the current tree
    size_t mUsedBlocks = 0;         // of mAllBlocks, in the current tree
    std::vector<Block*> mSpareBlocks;
    Node* mRoot = nullptr;
    Node* mNyt = nullptr;
    Node* mLowest = nullptr; // the lowest-numbered node besides NYT
    std::array<Node*, 256> mLeaves{};
};
