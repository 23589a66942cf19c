#include "net/NetHuffmanCodec.h"

#include <cstring>
#include <limits>
#include <utility>

NetHuffmanCodec::NetHuffmanCodec()
{
    mPlaces.reserve(kInitialNodes);
    mLeader.resize(kInitialNodes);
}

NetHuffmanCodec::~NetHuffmanCodec() = default;

void NetHuffmanCodec::Clear()
{
    std::vector<Place>().swap(mPlaces);
    std::vector<int32_t>().swap(mLeader);
    mLeaves.fill(0);
}

// Starts the one-node tree. The room of the last message serves this one.
void NetHuffmanCodec::ResetTree()
{
    mPlaces.clear();
    mPlaces.push_back({std::numeric_limits<int32_t>::max(), 0, ~0, 0, {~0, ~0}, {}});
    mPlaces.push_back({0, 0, ~0, 0, {~0, ~0}, {}});
    mLeaves.fill(0);
    if (mLeader.size() < 2)
        mLeader.resize(kInitialNodes);
}

inline void NetHuffmanCodec::MakeRoomForWeights()
{
    const size_t top = static_cast<size_t>(mPlaces[1].weight) + 2;
    if (top >= mLeader.size()) [[unlikely]]
        mLeader.resize(top * 2);
}

// The old not-yet-transmitted node gets weight 1 and two children: the new
// node below it on the left and the symbol's leaf on the right, which stands
// between the two in the numbering.
void NetHuffmanCodec::AddSymbol(uint8_t symbol)
{
    const int32_t old = Nyt();
    mPlaces[old].weight = 1;
    mPlaces[old].left = old + 2;
    mPlaces[old].grand[0] = ~0;
    mPlaces[old].grand[1] = ~int32_t{symbol};
    // the root's parent is place 0, whose fields nothing reads
    mPlaces[mPlaces[old].parent].grand[IsRight(old)] = old + 2;
    if (mPlaces[old - 1].weight != 1)
        mLeader[1] = old;
    mPlaces.push_back({1, old, ~int32_t{symbol}, 0, {~0, ~0}, {}});
    mPlaces.push_back({0, old, ~0, 0, {~0, ~0}, {}});
    mLeaves[symbol] = old + 1;
    if (const int32_t parent = mPlaces[old].parent; parent != 0)
        Update(parent);
}

inline void NetHuffmanCodec::Increment(Place* places, int32_t p)
{
    const int32_t w = places[p].weight;
    places[p].weight = w + 1;
    // the place behind p leads weight w now, if it has that weight; if not,
    // the run is empty and the stale value does no harm
    int32_t* leader = mLeader.data();
    leader[w] = p + 1;
    if (places[p - 1].weight != w + 1)
        leader[w + 1] = p;
}

inline void NetHuffmanCodec::Adopt(Place* places, int32_t n)
{
    const int32_t left = places[n].left;
    if (left >= 0)
    {
        places[left].parent = n;
        places[left - 1].parent = n;
    }
    else
    {
        mLeaves[~left] = n;
    }
}

inline void NetHuffmanCodec::Exchange(Place* places, int32_t a, int32_t b)
{
    std::swap(places[a].left, places[b].left);
    std::swap(places[a].grand[0], places[b].grand[0]);
    std::swap(places[a].grand[1], places[b].grand[1]);
    places[places[a].parent].grand[IsRight(a)] = places[a].left;
    places[places[b].parent].grand[IsRight(b)] = places[b].left;
    Adopt(places, a);
    Adopt(places, b);
}

void NetHuffmanCodec::Update(int32_t p)
{
    // A node whose parent leads its weight is the sibling of the
    // not-yet-transmitted node and stands right behind that parent: the
    // parent goes up first, and then the node leads the weight it left.
    Place* places = mPlaces.data();
    const int32_t* leaders = mLeader.data();
    int32_t behindParent = 0;
    while (p != 0)
    {
        // most nodes lead their weight already: the neighbour's weight,
        // beside the node in memory, tells so without the table's look-up
        const int32_t w = places[p].weight;
        const int32_t leader = places[p - 1].weight != w ? p : leaders[w];
        if (leader != p)
        {
            if (leader == places[p].parent)
                behindParent = p;
            else
                Exchange(places, p, leader);
            p = leader;
        }
        Increment(places, p);
        p = places[p].parent;
    }
    if (behindParent != 0)
        Increment(places, behindParent);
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

void NetHuffmanCodec::WriteCode(int32_t place, FieldWriter& out) const
{
    // The path from the node up: its step into the node is the code's last
    // bit. A tree of 256 symbols is at most 256 steps deep; full words of 56
    // steps wait in `lower`, the first of them the code's last 56 bits.
    const Place* places = mPlaces.data();
    uint64_t lower[5];
    uint32_t full = 0;
    uint64_t word = 0;
    uint32_t n = 0;
    while (place != 1)
    {
        word |= static_cast<uint64_t>(IsRight(place)) << n;
        place = places[place].parent;
        if (++n == 56) [[unlikely]]
        {
            if (full == 5)
                break;
            lower[full++] = word;
            word = 0;
            n = 0;
        }
    }
    if (n != 0)
        out.Put(word, n);
    while (full > 0)
        out.Put(lower[--full], 56);
}

NetBitStream* NetHuffmanCodec::Encode(const NetBlockList& blocks, uint32_t byteCount)
{
    if (static_cast<uint64_t>(byteCount) > static_cast<uint64_t>(blocks.size()) * NetBitStream::kBlockBytes)
        return nullptr;
    ResetTree();
    if (mLeader.size() < static_cast<size_t>(byteCount) + 2)
        mLeader.resize(static_cast<size_t>(byteCount) + 2);
    NetBitStream* out = CreateStream();
    try
    {
        FieldWriter writer(*out);
        for (uint32_t k = 0; k < byteCount; ++k)
        {
            const uint8_t byte = blocks[k / NetBitStream::kBlockBytes][k % NetBitStream::kBlockBytes];
            if (const int32_t leaf = mLeaves[byte]; leaf != 0)
            {
                WriteCode(leaf, writer);
                Update(leaf);
            }
            else
            {
                WriteCode(Nyt(), writer);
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

namespace
{

// The bits of the codes come out of the stream up to 57 at a time into a
// window whose unused bits stand at the top; Left tells how many bits the
// decoder has not used. The decoder walks the tree straight from the window
// and tops it up only when it runs low, not once a bit.
class FieldReader
{
public:
    FieldReader(NetBitStream& in, uint32_t bitCount) : mIn(in), mUnread(bitCount) {}
    uint32_t Left() const { return mHave + mUnread; }
    // Fills the window as far as it takes whole fields (at least 8 bits
    // short of its 64, or the stream's last bits).
    void TopUp()
    {
        uint32_t n = 64 - mHave;
        if (n > 57)
            n = 57;
        if (n > mUnread)
            n = mUnread;
        if (n == 0)
            return;
        uint64_t field = 0;
        mIn.ReadField(&field, n);
        mWindow |= field << (64 - mHave - n);
        mHave += n;
        mUnread -= n;
    }
    // The walk from the root to a leaf: the leaf's place, or 0 when the
    // bits end inside a code.
    template <class Place>
    int32_t Walk(const Place* places)
    {
        if (mHave < 32)
            TopUp();
        uint64_t window = mWindow;
        uint32_t have = mHave;
        int32_t node = 1;
        int32_t left = places[1].left;
        // two steps a look-up while the window holds the bits: the first
        // step's node tells from its parent whether it is a leaf
        while (left >= 0 && have >= 2)
        {
            const auto first = static_cast<int32_t>(window >> 63);
            const int32_t below = places[node].grand[first];
            if (below < 0)
            {
                node = left - first;
                left = below;
                window <<= 1;
                --have;
                break;
            }
            node = below - static_cast<int32_t>(window >> 62 & 1);
            window <<= 2;
            have -= 2;
            left = places[node].left;
        }
        while (left >= 0)
        {
            if (have == 0) [[unlikely]]
            {
                mWindow = window;
                mHave = 0;
                TopUp();
                if (mHave == 0)
                    return 0;
                window = mWindow;
                have = mHave;
            }
            node = left - static_cast<int32_t>(window >> 63);
            window <<= 1;
            --have;
            left = places[node].left;
        }
        mWindow = window;
        mHave = have;
        return node;
    }
    // Left() must be at least 8.
    uint8_t Byte()
    {
        if (mHave < 8)
            TopUp();
        const auto byte = static_cast<uint8_t>(mWindow >> 56);
        mWindow <<= 8;
        mHave -= 8;
        return byte;
    }

private:
    NetBitStream& mIn;
    uint64_t mWindow = 0; // the next mHave bits, at the top
    uint32_t mHave = 0;
    uint32_t mUnread;
};

} // namespace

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
        const int32_t node = in.Walk(mPlaces.data());
        if (node == 0)
            return finish(false); // the bits end inside a code
        uint8_t byte = 0;
        MakeRoomForWeights();
        if (mPlaces[node].weight > 0)
        {
            byte = static_cast<uint8_t>(~mPlaces[node].left);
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
