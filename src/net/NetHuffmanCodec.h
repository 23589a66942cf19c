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

#include <array>
#include <cstdint>
#include <vector>

class NetHuffmanCodec : public BLSingleton<NetHuffmanCodec>
{
public:
    // Room taken at once: a tree of 256 symbols has 513 nodes.
    static constexpr size_t kInitialNodes = 514;

    NetHuffmanCodec();
    ~NetHuffmanCodec();

    // Codes byteCount bytes of the blocks (byte k = byte k mod 32 of block
    // k / 32) into a new stream. Null when the blocks hold fewer bytes.
    NetBitStream* Encode(const NetBlockList& blocks, uint32_t byteCount);
    // Decodes exactly bitCount bits from the stream's read position, appending
    // each byte to out (emptied first). False when the bits end inside a code
    // or an escaped byte, or when the stream holds fewer bits.
    bool Decode(NetBitStream& stream, uint32_t bitCount, NetBitStream& out);
    // Gives back the memory of the tree (a codec keeps it between messages).
    void Clear();

private:
    // The tree lies in one array in the order of the node numbering, highest
    // number first: place 1 is the root, the not-yet-transmitted node is
    // always the last place, and a new pair of nodes is appended below the
    // lowest. Weights never rise from one place to the next, so the nodes of
    // one weight are a run of places, and the run's first place is the
    // weight's leader. Place 0 stands above the root with a weight no node
    // reaches, so that no look at a neighbour needs a bounds check.
    //
    // An update exchanges the contents (children or symbol) of two places of
    // one weight and never moves a place, so a node's place is its number.
    // Places come in pairs, so a left child lies at an odd place with its
    // right sibling just above it, and stays there through exchanges.
    struct Place
    {
        int32_t weight;
        int32_t parent; // 0 for the root
        // The left child (the right one is left - 1), or ~symbol for a leaf.
        int32_t left;
        int32_t unused;
        // derived: of an inner node, the left field of its left (0) and
        // right (1) child, so that the decoder takes two steps a look-up
        int32_t grand[2];
        int32_t padding[2]; // 32 bytes: a place is found with a shift
    };
    static bool IsRight(int32_t place) { return (place & 1) == 0; }

    void ResetTree();
    void AddSymbol(uint8_t symbol);
    void Update(int32_t p);
    // p leads its weight's run; it leaves the run for the next weight's.
    void Increment(Place* places, int32_t p);
    void Exchange(Place* places, int32_t a, int32_t b);
    // Points the children (or the symbol's leaf) of place n back at it.
    void Adopt(Place* places, int32_t n);
    // Room in mLeader for weights up to the root's after one more byte.
    void MakeRoomForWeights();
    // Collects codes and writes them to a stream several at a time.
    class FieldWriter;
    void WriteCode(int32_t place, FieldWriter& out) const;
    int32_t Nyt() const { return static_cast<int32_t>(mPlaces.size()) - 1; }

    std::vector<Place> mPlaces;
    // By weight, the first place of its run. A weight without nodes keeps a
    // stale place, set again when a node enters it.
    std::vector<int32_t> mLeader;
    std::array<int32_t, 256> mLeaves{}; // a symbol's place, 0 for none
};
