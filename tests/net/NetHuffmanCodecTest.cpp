#include "net/NetHuffmanCodec.h"

#include "StreamBytes.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace
{

using vxtest::Bytes;
using Owned = vxtest::OwnedStream;

Owned StreamOf(const std::vector<uint8_t>& bytes, uint32_t bits = UINT32_MAX)
{
    Owned s(CreateStream());
    if (!bytes.empty())
        s->WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    if (bits != UINT32_MAX)
    {
        // keep the first `bits` bits only
        Owned cut(CreateStreamFromBlocks(s->GetBlocks(), bits));
        return cut;
    }
    return s;
}

// Streams built by hand, bit by bit, from a text of '0' and '1'.
Owned StreamOfBits(const char* bits)
{
    Owned s(CreateStream());
    for (const char* p = bits; *p; ++p)
        s->WriteBit(*p == '1');
    return s;
}

std::vector<uint8_t> RandomMessage(std::mt19937& rng, size_t size)
{
    // Skewed bytes, as real event streams are: a few values dominate.
    std::geometric_distribution<int> skew(0.3);
    std::vector<uint8_t> out(size);
    for (auto& b : out)
        b = static_cast<uint8_t>(rng() % 20 == 0 ? rng() : skew(rng));
    return out;
}

} // namespace

TEST(NetHuffmanCodec, CodedFormOfSmallMessages)
{
    // empty: only the pad count 000
    Owned empty = StreamOf({});
    Owned packed(empty->Compress());
    EXPECT_EQ(packed->GetBitLength(), 3u);
    EXPECT_EQ(Bytes(*packed), (std::vector<uint8_t>{0x00}));
    Owned back(packed->Decompress());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBitLength(), 0u);

    // 0x41 0x41: the byte, then its leaf's 1-bit code "1", then 000
    Owned aa = StreamOf({0x41, 0x41});
    packed.reset(aa->Compress());
    EXPECT_EQ(packed->GetBitLength(), 12u);
    EXPECT_EQ(Bytes(*packed), (std::vector<uint8_t>{0x41, 0x80}));

    // 0x41 0x42: the second byte costs the NYT code "0" and its 8 bits
    Owned ab = StreamOf({0x41, 0x42});
    packed.reset(ab->Compress());
    EXPECT_EQ(packed->GetBitLength(), 20u);
    EXPECT_EQ(Bytes(*packed), (std::vector<uint8_t>{0x41, 0x21, 0x00}));

    // 5 bits of a byte: three unused bits are counted behind the code
    Owned partial = StreamOf({0xA8}, 5);
    packed.reset(partial->Compress());
    EXPECT_EQ(packed->GetBitLength(), 11u);
    EXPECT_EQ(Bytes(*packed), (std::vector<uint8_t>{0xA8, 0x60}));
    back.reset(packed->Decompress());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBitLength(), 5u);
    uint8_t v = 0;
    EXPECT_TRUE(back->ReadUnsigned8(&v, 5));
    EXPECT_EQ(v, 0x15);
}

TEST(NetHuffmanCodec, DamagedCodeIsRefused)
{
    const char* cases[] = {
        "",        // shorter than the pad count
        "11",      //
        "111",     // seven unused bits of no byte at all
        "0100000", // ends inside the first escaped byte (+ pad)
        "010000010"
        "000", // after 0x41 the NYT code "0" and no byte
        "01000001"
        "0"
        "0100"
        "000", // second escaped byte cut short
    };
    for (const char* bits : cases)
    {
        Owned s = StreamOfBits(bits);
        Owned out(s->Decompress());
        EXPECT_EQ(out, nullptr) << bits;
    }
    // a decode that wants more bits than remain fails instead of reading zeros
    NetHuffmanCodec codec;
    Owned s = StreamOfBits("01000001");
    NetBitStream out;
    EXPECT_FALSE(codec.Decode(*s, 9, out));
    s->SeekRead(0);
    EXPECT_TRUE(codec.Decode(*s, 8, out));
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x41}));
    // an encode that wants more bytes than the blocks hold makes nothing
    EXPECT_EQ(codec.Encode(s->GetBlocks(), 33), nullptr);
}

// The coded form of longer messages, fixed: codes of every length cross the
// words the encoder collects them in and the blocks of the stream. The
// lengths and checksums are those of the coded form the peers exchange.
TEST(NetHuffmanCodec, CodedFormOfLongMessagesStaysFixed)
{
    struct Case
    {
        size_t size;
        uint32_t bits;
        uint32_t crc;
    } cases[] = {
        {1, 11, 0x73ef707d}, {100, 439, 0x076ea5bc}, {4096, 15288, 0x24e783cd}, {20000, 71536, 0x7598840d}};
    std::mt19937 rng(4100);
    for (const Case& c : cases)
    {
        std::geometric_distribution<int> skew(0.3);
        std::vector<uint8_t> plain(c.size);
        for (auto& b : plain)
            b = static_cast<uint8_t>(rng() % 20 == 0 ? rng() : skew(rng));
        Owned s = StreamOf(plain);
        Owned packed(s->Compress());
        const std::vector<uint8_t> bytes = Bytes(*packed);
        EXPECT_EQ(packed->GetBitLength(), c.bits) << c.size;
        EXPECT_EQ(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())), c.crc) << c.size;

        // decoded from an odd bit position, with bits of something else
        // behind: the read position ends right behind the code
        Owned framed = StreamOfBits("101");
        framed->WriteStream(*packed, packed->GetBitLength());
        framed->WriteUnsigned8(0x5A, 8);
        framed->SeekRead(3);
        NetHuffmanCodec codec;
        NetBitStream out;
        ASSERT_TRUE(codec.Decode(*framed, c.bits - 3, out)) << c.size;
        EXPECT_EQ(framed->GetReadPosition(), c.bits) << c.size;
        EXPECT_EQ(Bytes(out), plain) << c.size;
    }
}

// A decode that fails keeps the bytes decoded before the damage and stops
// behind the bits it used.
TEST(NetHuffmanCodec, FailedDecodeStopsBehindTheBitsItUsed)
{
    NetHuffmanCodec codec;
    NetBitStream out;
    // 0x41, the NYT code "0" and only four bits of the next escaped byte
    Owned s = StreamOfBits("01000001"
                           "0"
                           "0100");
    EXPECT_FALSE(codec.Decode(*s, 13, out));
    EXPECT_EQ(s->GetReadPosition(), 9u);
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x41}));
    // seven bits cannot hold the first escaped byte: nothing is used
    s = StreamOfBits("0100000");
    EXPECT_FALSE(codec.Decode(*s, 7, out));
    EXPECT_EQ(s->GetReadPosition(), 0u);
    EXPECT_TRUE(Bytes(out).empty());
}

TEST(NetHuffmanCodec, MessagesDecodeIndependentlyInAnyOrder)
{
    NetHuffmanCodec::Create();
    std::mt19937 rng(11);
    struct Sent
    {
        std::vector<uint8_t> plain;
        uint32_t bits;
        Owned packed;
    };
    std::vector<Sent> sent;
    for (int i = 0; i < 60; ++i)
    {
        const size_t size = i == 0 ? 0 : rng() % 3000;
        std::vector<uint8_t> plain = RandomMessage(rng, size);
        const uint32_t bits = size == 0 ? 0 : static_cast<uint32_t>(size * 8 - rng() % 8);
        Owned s = StreamOf(plain, bits);
        if (!plain.empty() && bits % 8 != 0)
            plain.back() &= static_cast<uint8_t>(0xFF << (8 - bits % 8));
        Owned packed(s->Compress());
        EXPECT_EQ(s->GetBitLength(), bits); // the source is untouched
        sent.push_back({plain, bits, std::move(packed)});
    }
    std::shuffle(sent.begin(), sent.end(), rng);
    size_t plainBits = 0, packedBits = 0;
    for (Sent& m : sent)
    {
        // a received message: a copy of the blocks, read from the start
        Owned received(CreateStreamFromBlocks(m.packed->GetBlocks(), m.packed->GetBitLength()));
        Owned back(received->Decompress());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetBitLength(), m.bits);
        ASSERT_EQ(Bytes(*back), m.plain);
        plainBits += m.bits;
        packedBits += m.packed->GetBitLength();
    }
    EXPECT_LT(packedBits, plainBits * 3 / 4); // skewed bytes do compress
    NetHuffmanCodec::Destroy();
}

TEST(NetHuffmanCodec, SameResultWithOrWithoutTheProgramCodec)
{
    std::mt19937 rng(3);
    Owned s = StreamOf(RandomMessage(rng, 5000));
    Owned withoutCodec(s->Compress());
    NetHuffmanCodec::Create();
    Owned withCodec(s->Compress());
    Owned again(s->Compress()); // the tree restarts for every message
    NetHuffmanCodec::Destroy();
    EXPECT_EQ(Bytes(*withoutCodec), Bytes(*withCodec));
    EXPECT_EQ(Bytes(*again), Bytes(*withCodec));
}

TEST(NetHuffmanCodec, EveryByteValueRoundTrips)
{
    std::vector<uint8_t> plain;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            plain.push_back(static_cast<uint8_t>(round % 2 ? 255 - b : b));
    Owned s = StreamOf(plain);
    Owned packed(s->Compress());
    Owned back(packed->Decompress());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Bytes(*back), plain);
}

// Random bits must never crash the decoder or let it run past its input.
TEST(NetHuffmanCodec, FuzzedStreamsDecodeSafely)
{
    NetHuffmanCodec::Create();
    std::mt19937 rng(99);
    int decoded = 0;
    for (int i = 0; i < 1500; ++i)
    {
        std::vector<uint8_t> noise(rng() % 250);
        for (auto& b : noise)
            b = static_cast<uint8_t>(rng());
        const uint32_t bits = noise.empty() ? 0 : static_cast<uint32_t>(noise.size() * 8 - rng() % 8);
        Owned s = StreamOf(noise, bits);
        if (i % 3 == 0 && bits > 0)
            s->SeekRead(rng() % bits);
        Owned out(s->Decompress());
        if (out != nullptr)
        {
            ++decoded;
            EXPECT_LE(out->GetBitLength(), 8 * bits);
        }
    }
    EXPECT_GT(decoded, 0);
    NetHuffmanCodec::Destroy();
}

// What the decoder makes of damaged input, fixed: random bits decode into
// trees no encoder builds (a byte escaped twice gets a second leaf, the tree
// grows past 513 nodes), and the bytes, the verdict and the read position
// must stay what they are, whatever the tree's layout in memory.
TEST(NetHuffmanCodec, DecodedFormOfNoiseStaysFixed)
{
    struct Case
    {
        uint32_t seed;
        size_t maxBytes;
        int streams;
        int accepted;
        uint32_t crc;
    } cases[] = {{7, 40, 400, 181, 0x3e2d81f2}, {8, 600, 200, 106, 0x66adba2e}, {9, 9000, 12, 4, 0x7629d33f}};
    for (const Case& c : cases)
    {
        std::mt19937 rng(c.seed);
        NetHuffmanCodec codec;
        int accepted = 0;
        uint32_t crc = 0;
        for (int i = 0; i < c.streams; ++i)
        {
            std::vector<uint8_t> noise(1 + rng() % c.maxBytes);
            for (auto& b : noise)
                b = static_cast<uint8_t>(rng());
            const uint32_t bits = static_cast<uint32_t>(noise.size() * 8 - rng() % 8);
            Owned s = StreamOf(noise, bits);
            const uint32_t start = rng() % 4;
            s->SeekRead(start);
            NetBitStream out;
            const bool ok = codec.Decode(*s, bits - start, out);
            accepted += ok ? 1 : 0;
            const uint32_t facts[] = {ok ? 1u : 0u, out.GetBitLength(), s->GetReadPosition()};
            crc = crc32(crc, reinterpret_cast<const Bytef*>(facts), sizeof facts);
            const std::vector<uint8_t> bytes = Bytes(out);
            crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
        }
        EXPECT_EQ(accepted, c.accepted) << c.seed;
        EXPECT_EQ(crc, c.crc) << c.seed;
    }
}
