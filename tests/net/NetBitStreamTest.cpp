#include "net/NetBitStream.h"

#include "StreamBytes.h"
#include "ge_baselib/LockedBlockPool.h"
#include "net/NetObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{

using vxtest::Bytes;
using Owned = vxtest::OwnedStream;

} // namespace

TEST(NetBitStream, ValuesLandInTheDocumentedBits)
{
    {
        NetBitStream s;
        s.WriteUnsigned32(5, 3);
        EXPECT_EQ(s.GetBitLength(), 3u);
        EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xA0}));
    }
    {
        NetBitStream s;
        s.WriteUnsigned16(0x0ABC, 12);
        EXPECT_EQ(s.GetBitLength(), 12u);
        EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xBC, 0xA0}));
        uint16_t v = 0;
        EXPECT_TRUE(s.ReadUnsigned16(&v, 12));
        EXPECT_EQ(v, 0x0ABC);
    }
    {
        NetBitStream s;
        s.WriteBit(true);
        s.Write32(1);
        EXPECT_EQ(s.GetBitLength(), 33u);
        EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x80, 0x80, 0x00, 0x00, 0x00}));
    }
    {
        NetBitStream s;
        s.Write64(0x0102030405060708ull);
        EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
        uint64_t v = 0;
        EXPECT_TRUE(s.Read64(&v));
        EXPECT_EQ(v, 0x0102030405060708ull);
    }
}

TEST(NetBitStream, SignedFieldsKeepTheirSign)
{
    NetBitStream s;
    s.WriteSigned8(-1, 3);
    s.WriteSigned8(-8, 3);    // magnitude cut, sign forced: 100
    s.WriteSigned32(3, 2);    // too large for two signed bits: reads back negative
    s.WriteSigned16(-300, 0); // width clamped to one bit
    EXPECT_EQ(s.GetBitLength(), 9u);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xF3, 0x80}));

    int8_t a = 0, b = 0;
    int32_t c = 0;
    int16_t d = 0;
    EXPECT_TRUE(s.ReadSigned8(&a, 3));
    EXPECT_TRUE(s.ReadSigned8(&b, 3));
    EXPECT_TRUE(s.ReadSigned32(&c, 2));
    EXPECT_TRUE(s.ReadSigned16(&d, 1));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -4);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(d, -1);

    s.Reset(1);
    uint8_t u = 0;
    EXPECT_TRUE(s.ReadUnsigned8(&u, 3));
    EXPECT_EQ(u, 7);
}

TEST(NetBitStream, FailedReadsChangeNeitherPositionNorSignedDestinations)
{
    NetBitStream s;
    s.WriteUnsigned32(0x3FF, 10);
    s.SeekRead(1000);
    EXPECT_EQ(s.GetReadPosition(), 10u);
    bool bit = true;
    EXPECT_FALSE(s.ReadBit(&bit));
    s.SeekRead(4);

    int32_t si = 42;
    uint8_t u8 = 42;
    uint16_t u16 = 42;
    uint32_t u32 = 42;
    uint64_t u64 = 42;
    EXPECT_FALSE(s.ReadSigned32(&si, 7));
    EXPECT_FALSE(s.ReadUnsigned8(&u8, 7));
    EXPECT_FALSE(s.ReadUnsigned16(&u16, 7));
    EXPECT_FALSE(s.ReadUnsigned32(&u32, 7));
    EXPECT_FALSE(s.ReadUnsigned64(&u64, 7));
    EXPECT_EQ(si, 42);
    EXPECT_EQ(u8, 42);
    EXPECT_EQ(u16, 0); // the wide unsigned readers clear first
    EXPECT_EQ(u32, 0u);
    EXPECT_EQ(u64, 0u);
    EXPECT_EQ(s.GetReadPosition(), 4u);

    EXPECT_FALSE(s.ReadSigned32(&si, 0));
    EXPECT_FALSE(s.ReadBytes(&u64, 0));
    EXPECT_FALSE(s.ReadBytes(&u64, -1));
    EXPECT_TRUE(s.ReadUnsigned32(&u32, 6));
    EXPECT_EQ(u32, 0x3Fu);
}

TEST(NetBitStream, ResetRewindsOrEmptiesButKeepsTheBlocks)
{
    NetBitStream s;
    for (int i = 0; i < 40; ++i)
        s.WriteUnsigned8(static_cast<uint8_t>(0xFF), 8);
    const size_t blocks = s.GetBlocks().size();
    uint8_t v = 0;
    ASSERT_TRUE(s.ReadUnsigned8(&v, 8));
    EXPECT_EQ(s.Reset(1), 1);
    EXPECT_EQ(s.GetReadPosition(), 0u);
    EXPECT_EQ(s.GetBitLength(), 320u);
    EXPECT_EQ(s.Reset(7), 7); // unknown modes do nothing
    EXPECT_EQ(s.GetBitLength(), 320u);

    s.Reset(0);
    EXPECT_EQ(s.GetBitLength(), 0u);
    EXPECT_EQ(s.GetBlocks().size(), blocks);
    // Old bytes behind the new end never leak into reads.
    s.WriteUnsigned8(0, 3);
    s.WriteUnsigned8(0x15, 5);
    s.WriteUnsigned8(0, 2);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x15, 0x00}));
    uint16_t w = 0xFFFF;
    EXPECT_TRUE(s.ReadUnsigned16(&w, 10));
    EXPECT_EQ(w, 0x15);
}

// Random writes of every width at every offset, across block borders,
// checked against a plain list of bits.
TEST(NetBitStream, MatchesABitByBitModel)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round)
    {
        NetBitStream s;
        std::vector<bool> model;
        struct Field
        {
            uint64_t value;
            uint32_t bits;
        };
        std::vector<Field> fields;
        for (int i = 0; i < 300; ++i)
        {
            const uint32_t bits = 1 + rng() % 64;
            const uint64_t value =
                (static_cast<uint64_t>(rng()) << 32 | rng()) & (bits == 64 ? ~0ull : (1ull << bits) - 1);
            switch (rng() % 4)
            {
            case 0:
                s.WriteUnsigned64(value, bits);
                break;
            case 1:
                if (bits > 32)
                    s.WriteUnsigned64(value, bits);
                else
                    s.WriteUnsigned32(static_cast<uint32_t>(value), bits);
                break;
            case 2:
                if (bits != 1)
                    s.WriteUnsigned64(value, bits);
                else
                    s.WriteBit(value != 0);
                break;
            default:
            {
                uint8_t raw[8];
                for (int b = 0; b < 8; ++b)
                    raw[b] = static_cast<uint8_t>(value >> (8 * b));
                s.WriteBits(raw, bits);
            }
            }
            // the model: whole low bytes MSB first, then the low bits of the next
            for (uint32_t b = 0; b < bits / 8; ++b)
                for (int k = 7; k >= 0; --k)
                    model.push_back((value >> (8 * b + k)) & 1);
            for (int k = static_cast<int>(bits % 8) - 1; k >= 0; --k)
                model.push_back((value >> (8 * (bits / 8) + k)) & 1);
            fields.push_back({value, bits});
        }
        ASSERT_EQ(s.GetBitLength(), model.size());
        const std::vector<uint8_t> bytes = Bytes(s);
        for (size_t k = 0; k < model.size(); ++k)
            ASSERT_EQ(((bytes[k / 8] >> (7 - k % 8)) & 1) != 0, model[k]) << "bit " << k;
        for (const Field& f : fields)
        {
            uint64_t v = 0;
            ASSERT_TRUE(s.ReadUnsigned64(&v, f.bits));
            ASSERT_EQ(v, f.value);
        }
        uint64_t extra = 0;
        EXPECT_FALSE(s.ReadUnsigned64(&extra, 1));
    }
}

TEST(NetBitStream, StreamsCopyBitsBetweenEachOther)
{
    NetBitStream a;
    for (uint32_t i = 0; i < 100; ++i)
        a.WriteUnsigned32(i * 2654435761u, 13);

    NetBitStream b;
    b.WriteBit(true);
    b.WriteStream(a, 5000); // capped at a's length, read from its start
    EXPECT_EQ(b.GetBitLength(), 1301u);
    EXPECT_EQ(a.GetReadPosition(), 1300u);
    bool head = false;
    ASSERT_TRUE(b.ReadBit(&head));
    for (uint32_t i = 0; i < 100; ++i)
    {
        uint32_t v = 0;
        ASSERT_TRUE(b.ReadUnsigned32(&v, 13));
        ASSERT_EQ(v, (i * 2654435761u) & 0x1FFF);
    }

    NetBitStream c;
    a.SeekRead(13 * 98);
    EXPECT_TRUE(a.ReadToStream(c, 1000)); // only what is left
    EXPECT_EQ(c.GetBitLength(), 26u);
    EXPECT_FALSE(a.ReadToStream(c, 1));

    // A stream appended to itself doubles.
    c.WriteStream(c, c.GetBitLength());
    EXPECT_EQ(c.GetBitLength(), 52u);
    c.SeekRead(26);
    uint32_t v = 0;
    ASSERT_TRUE(c.ReadUnsigned32(&v, 13));
    EXPECT_EQ(v, (98 * 2654435761u) & 0x1FFF);

    NetBitStream empty;
    c.WriteStream(empty, 10);
    EXPECT_EQ(c.GetBitLength(), 52u);
}

TEST(NetBitStream, CopiesOwnTheirBlocksAndStartReadingAtTheFront)
{
    NetBitStream s;
    for (int i = 0; i < 70; ++i)
        s.WriteUnsigned8(static_cast<uint8_t>(i), 8);
    uint8_t v = 0;
    s.ReadUnsigned8(&v, 8);

    Owned copy(CopyStream(s));
    EXPECT_EQ(copy->GetBitLength(), s.GetBitLength());
    EXPECT_EQ(copy->GetReadPosition(), 0u);
    EXPECT_NE(copy->GetBlocks()[0], s.GetBlocks()[0]);
    EXPECT_EQ(Bytes(*copy), Bytes(s));

    Owned clone(s.Clone());
    EXPECT_EQ(Bytes(*clone), Bytes(s));

    // A length beyond the blocks is cut to what they hold.
    NetBlockList two(s.GetBlocks().begin(), s.GetBlocks().begin() + 2);
    Owned cut(CreateStreamFromBlocks(two, 100000));
    EXPECT_EQ(cut->GetBitLength(), 512u);
    Owned none(CreateStreamFromBlocks({}, 8));
    EXPECT_EQ(none->GetBitLength(), 0u);
}

TEST(NetBitStream, DestroyedStreamsGiveTheirBlocksBack)
{
    LockedBlockPool& pool = GetDataBlockPool();
    const size_t before = pool.GetInUseCount();
    {
        NetBitStream s;
        s.WriteBytes(std::vector<uint8_t>(1000, 1).data(), 1000);
        EXPECT_EQ(pool.GetInUseCount(), before + 32); // 1000 bytes in 32-byte blocks
        Owned copy(CopyStream(s));
        EXPECT_EQ(pool.GetInUseCount(), before + 64);
    }
    EXPECT_EQ(pool.GetInUseCount(), before);
}

TEST(NetBitStream, FactoryMakesNetStreamsForTheBaseLibrary)
{
    NetInstallBitStreamFactory();
    std::unique_ptr<BLBitStream> s(BLCreateBitStream());
    ASSERT_NE(s, nullptr);
    EXPECT_NE(dynamic_cast<NetBitStream*>(s.get()), nullptr);
}

TEST(NetObjectPool, BuildsObjectsInPlaceAndDestroysThemOnce)
{
    static int alive = 0;
    struct Tracked
    {
        explicit Tracked(int v) : value(v) { ++alive; }
        ~Tracked() { --alive; }
        int value;
    };
    NetObjectPool<Tracked> pool(2);
    Tracked* a = pool.Take(5);
    Tracked* b = pool.Take(6);
    Tracked* c = pool.Take(7); // grows
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(pool.GetBlockCount(), 4u);
    EXPECT_TRUE(pool.Return(a));
    EXPECT_FALSE(pool.Return(a));
    Tracked stray(1);
    EXPECT_FALSE(pool.Return(&stray));
    EXPECT_EQ(alive, 3);
    pool.Return(b);
    pool.Return(c);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
}

// Byte runs at every alignment across block borders, read back through every
// reader at the same places: the whole-byte copies and the field path agree
// with the bit-by-bit walk.
TEST(NetBitStream, ByteRunsAndFieldsReadBackThroughEveryReader)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round)
    {
        NetBitStream s;
        struct Piece
        {
            std::vector<uint8_t> bytes; // a run, or one value's bytes
            uint32_t bits;
        };
        std::vector<Piece> pieces;
        for (int i = 0; i < 120; ++i)
        {
            Piece piece;
            if (rng() % 3 == 0)
            {
                piece.bytes.resize(1 + rng() % 80);
                for (uint8_t& b : piece.bytes)
                    b = static_cast<uint8_t>(rng());
                piece.bits = static_cast<uint32_t>(piece.bytes.size() * 8);
                s.WriteBytes(piece.bytes.data(), static_cast<int>(piece.bytes.size()));
            }
            else
            {
                piece.bits = 1 + rng() % 32;
                const uint32_t value =
                    static_cast<uint32_t>(rng()) & (piece.bits == 32 ? ~0u : (1u << piece.bits) - 1);
                for (int b = 0; b < 4; ++b)
                    piece.bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
                piece.bytes.resize((piece.bits + 7) / 8);
                s.WriteUnsigned32(value, piece.bits);
            }
            pieces.push_back(piece);
        }
        for (int reader = 0; reader < 3; ++reader)
        {
            s.SeekRead(0);
            for (const Piece& piece : pieces)
            {
                std::vector<uint8_t> got(piece.bytes.size(), 0);
                if (reader == 0)
                {
                    ASSERT_TRUE(s.ReadBits(got.data(), piece.bits));
                }
                else if (reader == 1 && piece.bits <= 32)
                {
                    uint32_t v = 0;
                    ASSERT_TRUE(s.ReadUnsigned32(&v, piece.bits));
                    for (size_t b = 0; b < got.size(); ++b)
                        got[b] = static_cast<uint8_t>(v >> (8 * b));
                }
                else
                {
                    // bit by bit: whole bytes MSB first, a last part right-aligned
                    for (uint32_t k = 0; k < piece.bits; ++k)
                    {
                        bool bit = false;
                        ASSERT_TRUE(s.ReadBit(&bit));
                        const uint32_t byte = k / 8;
                        const uint32_t width =
                            byte + 1 == got.size() && piece.bits % 8 != 0 ? piece.bits % 8 : 8;
                        if (bit)
                            got[byte] |= static_cast<uint8_t>(1u << (width - 1 - k % 8));
                    }
                }
                ASSERT_EQ(got, piece.bytes) << "round " << round << " reader " << reader;
            }
            EXPECT_EQ(s.GetReadPosition(), s.GetBitLength());
        }
        // the bytes past the length in the last byte stay clear
        const std::vector<uint8_t> bytes = Bytes(s);
        if (s.GetBitLength() % 8 != 0)
        {
            EXPECT_EQ(bytes.back() & (0xFF >> (s.GetBitLength() % 8)), 0);
        }
    }
}

// Whole-byte reads at a byte border serve any run of bytes that remain,
// within a block, across one border or across several, and refuse the rest
// without moving: the bytes read are the stream's own (those ReadBits gives
// from the same place).
TEST(NetBitStream, ByteReadsCrossBlockBordersAllOrNothing)
{
    constexpr uint32_t kBlock = NetBitStream::kBlockBytes;
    struct Case
    {
        uint32_t streamBytes;
        uint32_t skipBits; // read before the byte read
        uint32_t bytes;
        bool expected;
    };
    const Case cases[] = {
        {100, 8 * 4, 8, true},                     // inside the first block
        {100, 8 * (kBlock - 3), 4, true},          // across one border
        {100, 8 * (kBlock - 1), kBlock + 2, true}, // across two borders
        {100, 8 * kBlock, kBlock, true},           // exactly one whole block
        {100, 8 * 2, 98, true},                    // up to the last byte
        {100, 8 * 2, 99, false},                   // one byte past the end
        {100, 8 * (kBlock - 3), 4 + 68, false},    // past the end, from a border's edge
        {100, 8 * (kBlock - 3) + 1, 4, false},     // off a byte border
        {70, 8 * 70, 1, false},                    // nothing left
        {3 * kBlock, 8 * (kBlock - 2), 2, true},   // ends on a border
        {3 * kBlock, 8 * (kBlock - 2), 2 + kBlock, true},
    };
    for (const Case& c : cases)
    {
        NetBitStream s;
        std::vector<uint8_t> content(c.streamBytes);
        for (uint32_t i = 0; i < c.streamBytes; ++i)
            content[i] = static_cast<uint8_t>(i * 7 + 1);
        s.WriteBytes(content.data(), static_cast<int>(content.size()));
        bool skipped = true;
        for (uint32_t left = c.skipBits; left > 0;)
        {
            uint32_t ignored = 0;
            const uint32_t step = std::min(left, 32u);
            skipped = skipped && s.ReadUnsigned32(&ignored, step);
            left -= step;
        }
        ASSERT_TRUE(skipped);
        const uint32_t position = s.GetReadPosition();

        std::vector<uint8_t> got(c.bytes, 0xEE);
        EXPECT_EQ(s.TryReadBytes(got.data(), c.bytes), c.expected) << c.skipBits << "+" << c.bytes;
        if (!c.expected)
        {
            EXPECT_EQ(s.GetReadPosition(), position) << c.skipBits << "+" << c.bytes;
            continue;
        }
        EXPECT_EQ(s.GetReadPosition(), position + 8 * c.bytes);
        std::vector<uint8_t> model(c.bytes);
        s.SeekRead(position);
        ASSERT_TRUE(s.ReadBits(model.data(), 8 * c.bytes));
        EXPECT_EQ(got, model) << c.skipBits << "+" << c.bytes;

        // The windows go on from there: the next byte (if any) is the next
        // one of the content, by the inline path as by the general one.
        const uint32_t next = position / 8 + c.bytes;
        uint8_t byte = 0;
        EXPECT_EQ(s.TryReadBytes(&byte, 1), next < c.streamBytes);
        if (next < c.streamBytes)
        {
            EXPECT_EQ(byte, content[next]);
        }
    }
}

// The pool hands out the blocks of one growth step side by side, so two
// streams that grow in turns (three blocks, then two) get runs of three and
// two neighbours with gaps between; a stream alone gets one long run. Reads
// and writes through the windows over those runs give each stream its own
// bytes and stop at its length: a window that ran over a gap would hand out
// the other stream's bytes, one that ran past the end bytes never written.
TEST(NetBitStream, WindowsOverNeighbouringBlocksKeepToTheirStream)
{
    constexpr uint32_t kBlock = NetBitStream::kBlockBytes;
    LockedBlockPool& pool = GetDataBlockPool();
    // Every free block taken, so that the streams start on a fresh growth
    // step of the pool, whose blocks are neighbours in their queue order.
    std::vector<void*> held;
    for (size_t n = pool.GetFreeCount(); n > 0; --n)
        held.push_back(pool.Acquire());

    auto fill = [](uint32_t seed, size_t count)
    {
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 7));
        return bytes;
    };
    NetBitStream a;
    NetBitStream b;
    NetBitStream alone;
    const std::vector<uint8_t> aBytes = fill(1, 40 * 3 * kBlock - 5);
    const std::vector<uint8_t> bBytes = fill(2, 40 * 2 * kBlock);
    for (uint32_t round = 0; round < 40; ++round)
    {
        const size_t aCount = std::min<size_t>(3 * kBlock, aBytes.size() - round * 3 * kBlock);
        a.WriteBytes(aBytes.data() + round * 3 * kBlock, static_cast<int>(aCount));
        b.WriteBytes(bBytes.data() + round * 2 * kBlock, 2 * kBlock);
    }
    const std::vector<uint8_t> aloneBytes = fill(3, 200 * kBlock + 17);
    alone.WriteBytes(aloneBytes.data(), static_cast<int>(aloneBytes.size()));
    for (void* block : held)
        pool.Release(block);

    auto neighbours = [](const NetBitStream& s)
    {
        size_t pairs = 0;
        for (size_t i = 1; i < s.GetBlocks().size(); ++i)
            pairs += s.GetBlocks()[i] == s.GetBlocks()[i - 1] + kBlock ? 1 : 0;
        return pairs;
    };
    EXPECT_EQ(neighbours(a), 40u * 2);
    EXPECT_EQ(neighbours(b), 40u);
    EXPECT_EQ(neighbours(alone), alone.GetBlocks().size() - 1);

    // Reads of every size from 1 to 11 bytes, at every offset, through the
    // windows; then one byte more than remains is refused.
    const struct
    {
        NetBitStream* mStream;
        const std::vector<uint8_t>* mBytes;
    } streams[] = {{&a, &aBytes}, {&b, &bBytes}, {&alone, &aloneBytes}};
    for (const auto& s : streams)
    {
        s.mStream->Reset(1);
        std::vector<uint8_t> got;
        for (uint32_t step = 1; got.size() < s.mBytes->size(); step = step % 11 + 1)
        {
            const size_t n = std::min<size_t>(step, s.mBytes->size() - got.size());
            uint8_t chunk[11] = {};
            ASSERT_TRUE(s.mStream->TryReadBytes(chunk, static_cast<uint32_t>(n))) << got.size();
            got.insert(got.end(), chunk, chunk + n);
        }
        EXPECT_EQ(got, *s.mBytes);
        uint8_t byte = 0;
        EXPECT_FALSE(s.mStream->TryReadBytes(&byte, 1));
        s.mStream->SeekRead(s.mStream->GetBitLength() - 8 * 5);
        uint8_t last[6] = {};
        EXPECT_FALSE(s.mStream->TryReadBytes(last, 6));
        EXPECT_TRUE(s.mStream->TryReadBytes(last, 5));
    }

    // Emptied, a stream keeps its blocks and writes over them through the
    // windows, never into the other stream's blocks between its runs.
    a.Reset(0);
    const std::vector<uint8_t> again = fill(4, aBytes.size());
    size_t written = 0;
    while (written < again.size())
    {
        const size_t n = std::min<size_t>(7, again.size() - written);
        if (!a.TryWriteBytes(again.data() + written, static_cast<uint32_t>(n)))
            a.WriteBytes(again.data() + written, static_cast<int>(n));
        written += n;
    }
    EXPECT_EQ(a.GetBlocks().size(), 120u);
    EXPECT_EQ(Bytes(a), again);
    EXPECT_EQ(Bytes(b), bBytes);
}
