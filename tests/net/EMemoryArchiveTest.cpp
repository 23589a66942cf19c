/*
 * Pins down the bits that EMemoryArchive writes for each kind of value and checks that reading
 * returns the same values. A test writes into one archive, and Received makes a second one from
 * its stream that reads from the first bit. The rows from Layouts serve twice, once each in an
 * archive of its own and once all in a row behind a single bit. The other tests cover short or
 * false lengths, nested archives, compression, a missing stream, random input, long streams and
 * non-finite floats. The fixture installs the stream factory first, which the archives and streams
 * made in the tests rely on.
 */
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

class EMemoryArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { NetInstallBitStreamFactory(); }
};

std::vector<uint8_t> Bytes(const EMemoryArchive& a)
{
    // The size is in bits and is rounded up to whole bytes, so a stream of 33 bits gives 5 bytes.
    const int32_t bits = const_cast<EMemoryArchive&>(a).GetSize();
    std::vector<uint8_t> out(static_cast<size_t>((bits + 7) / 8));
    if (!out.empty())
        a.CopyTo(out.data(), static_cast<int32_t>(out.size()));
    return out;
}

// A received copy of what the writer made, read from the start.
std::unique_ptr<EMemoryArchive> Received(const EMemoryArchive& writer)
{
    return std::make_unique<EMemoryArchive>(*writer.GetStream());
}

// One row of the layout table. The write's return value and the bits it adds are kept apart
// because they can differ: the text "ab" answers 16 but takes 48 with its length. An empty byte
// list beside a nonzero bit count means that the bytes are not compared.
struct Layout
{
    const char* name;
    std::function<int32_t(EArchive&)> write;
    int32_t result;
    uint32_t bits;
    std::vector<uint8_t> bytes;
    // reads the value back and says whether it came back whole
    std::function<bool(EArchive&)> readBack;
};

// These values have exact float representations, so the read-back can compare memory.
const float kVec[4] = {1.0f, -2.0f, 0.5f, 3.0f};
const float kMat[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::vector<Layout> Layouts()
{
    return {
        {"char",
         [](EArchive& a) { return a.WriteChar(-2); },
         8,
         8,
         {0xFE},
         [](EArchive& a)
         {
             char v = 0;
             return a.ReadChar(&v) == 8 && v == -2;
         }},
        {"uchar",
         [](EArchive& a) { return a.WriteUChar(0xAB); },
         8,
         8,
         {0xAB},
         [](EArchive& a)
         {
             uint8_t v = 0;
             return a.ReadUChar(&v) == 8 && v == 0xAB;
         }},
        {"short",
         [](EArchive& a) { return a.WriteShort(-2); },
         16,
         16,
         {0xFE, 0xFF},
         [](EArchive& a)
         {
             int16_t v = 0;
             return a.ReadShort(&v) == 16 && v == -2;
         }},
        {"ushort",
         [](EArchive& a) { return a.WriteUShort(0x1234); },
         16,
         16,
         {0x34, 0x12},
         [](EArchive& a)
         {
             // Values are stored low byte first, so 0x1234 appears as 34 12.
             uint16_t v = 0;
             return a.ReadUShort(&v) == 16 && v == 0x1234;
         }},
        {"int",
         [](EArchive& a) { return a.WriteInt(-16909061); },
         32,
         32,
         {0xFB, 0xFC, 0xFD, 0xFE},
         [](EArchive& a)
         {
             // The value is 0xFEFDFCFB, four different bytes, so a wrong byte order could not pass
             // unnoticed.
             int32_t v = 0;
             return a.ReadInt(&v) == 32 && v == -16909061;
         }},
        {"long",
         [](EArchive& a) { return a.WriteLong(0x01020304); },
         32,
         32,
         {4, 3, 2, 1},
         [](EArchive& a)
         {
             int32_t v = 0;
             return a.ReadLong(&v) == 32 && v == 0x01020304;
         }},
        {"count",
         [](EArchive& a) { return a.WriteCount(0xFFFFFFFEu); },
         32,
         32,
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](EArchive& a)
         {
             uint32_t v = 0;
             return a.ReadCount(&v) == 32 && v == 0xFFFFFFFEu;
         }},
        {"float",
         [](EArchive& a) { return a.WriteFloat(1.0f); },
         32,
         32,
         {0x00, 0x00, 0x80, 0x3F},
         [](EArchive& a)
         {
             float v = 0;
             return a.ReadFloat(&v) == 32 && v == 1.0f;
         }},
        {"bool",
         [](EArchive& a) { return a.WriteBool(true); },
         1,
         1,
         {0x80},
         [](EArchive& a)
         {
             // A single bit takes the highest place of its byte, so true alone gives 0x80.
             bool v = false;
             return a.ReadBool(&v) == 1 && v;
         }},
        {"colour",
         [](EArchive& a) { return a.WriteColor(BLColor(uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4})); },
         32,
         32,
         {1, 2, 3, 4},
         [](EArchive& a)
         {
             // The preset differs in all four channels, so a channel that was not read would show.
             BLColor c(uint8_t{9}, uint8_t{9}, uint8_t{9}, uint8_t{9});
             return a.ReadColor(&c) == 32 && c == BLColor(uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4});
         }},
        {"vector",
         [](EArchive& a) { return a.WriteVector(kVec); },
         96,
         96,
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F},
         [](EArchive& a)
         {
             float v[3] = {};
             return a.ReadVector(v) == 96 && std::memcmp(v, kVec, 12) == 0;
         }},
        {"float4",
         [](EArchive& a) { return a.WriteFloat4(kVec); },
         128,
         128,
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0x40, 0x40},
         [](EArchive& a)
         {
             float v[4] = {};
             return a.ReadFloat4(v) == 128 && std::memcmp(v, kVec, 16) == 0;
         }},
        {"matrix3x3",
         [](EArchive& a) { return a.WriteMatrix3x3(kMat); },
         288,
         288,
         {},
         [](EArchive& a)
         {
             // The matrix is the first nine floats without gaps, 9 * 32 = 288 bits.
             float v[9] = {};
             return a.ReadMatrix3x3(v) == 288 && std::memcmp(v, kMat, 36) == 0;
         }},
        {"matrix4x4",
         [](EArchive& a) { return a.WriteMatrix4x4(kMat); },
         512,
         512,
         {},
         [](EArchive& a)
         {
             float v[16] = {};
             return a.ReadMatrix4x4(v) == 512 && std::memcmp(v, kMat, 64) == 0;
         }},
        {"text",
         [](EArchive& a) { return a.WriteText("ab"); },
         16,
         48,
         {2, 0, 0, 0, 'a', 'b'},
         [](EArchive& a)
         {
             // The length in front counts characters and there is no terminator: 32 + 2 * 8 = 48
             // bits.
             BLString s("old");
             return a.ReadString(&s) > 0 && s.Length() == 2 && std::strcmp(s.GetText(), "ab") == 0;
         }},
        {"empty text",
         [](EArchive& a) { return a.WriteText(""); },
         0,
         32,
         {0, 0, 0, 0},
         [](EArchive& a)
         {
             BLString s("old"); // the memory archive assigns: the string empties
             return a.ReadString(&s) > 0 && s.Length() == 0;
         }},
        {"null text",
         [](EArchive& a) { return a.WriteText(nullptr); },
         0,
         0,
         {},
         [](EArchive&) { return true; }},
        {"wide text",
         [](EArchive& a) { return a.WriteWideText(u"\u00e9\u20ac"); },
         32,
         64,
         {2, 0, 0, 0, 0xE9, 0x00, 0xAC, 0x20},
         [](EArchive& a)
         {
             // The length counts 16-bit units, and each unit is stored low byte first, so U+20AC
             // becomes AC 20.
             BLWString s;
             return a.ReadString(&s) > 0 && s.Length() == 2 && s.GetAt(1) == u'\u20ac';
         }},
        {"string",
         [](EArchive& a) { return a.WriteString(BLString(static_cast<const char*>(nullptr))); },
         0,
         32,
         {0, 0, 0, 0},
         [](EArchive& a)
         {
             // A null BLString still writes a length of zero, while WriteText with a null pointer
             // writes nothing at all; a reader has to know which call was used.
             BLString s("x");
             return a.ReadString(&s) > 0 && s.Length() == 0;
         }},
        {"block",
         [](EArchive& a) { return a.WriteBlock("\x01\x02\x03", 3); },
         24,
         56,
         {3, 0, 0, 0, 1, 2, 3},
         [](EArchive& a)
         {
             void* block = nullptr;
             const bool ok = a.ReadBlock(&block) == 24 && std::memcmp(block, "\x01\x02\x03", 3) == 0;
             // ReadBlock allocates the block, and the caller frees it from the kit heap.
             kit::HeapFree(block);
             return ok;
         }},
        {"null block",
         [](EArchive& a) { return a.WriteBlock(nullptr, 5); },
         0,
         32,
         {0, 0, 0, 0},
         [](EArchive& a)
         {
             // Starts as a non-null pointer, so the check proves that an empty block sets it to
             // null.
             void* block = &a;
             return a.ReadBlock(&block) == 0 && block == nullptr;
         }},
        {"bits -1",
         [](EArchive& a) { return static_cast<EMemoryArchive&>(a).WriteBits(-1, 4); },
         4,
         4,
         {0x00},
         [](EArchive& a)
         {
             int32_t v = 0;
             // WriteBits stores the value plus one, so -1 becomes 0000. ReadBits answers 1 for
             // success, not the number of bits.
             return static_cast<EMemoryArchive&>(a).ReadBits(&v, 4) == 1 && v == -1;
         }},
        {"bits 14",
         [](EArchive& a) { return static_cast<EMemoryArchive&>(a).WriteBits(14, 4); },
         4,
         4,
         {0xF0},
         [](EArchive& a)
         {
             // 14 is the largest value for 4 bits: 14 + 1 = 15 fills them, 1111 or 0xF0.
             int32_t v = 0;
             return static_cast<EMemoryArchive&>(a).ReadBits(&v, 4) == 1 && v == 14;
         }},
        {"invalid position",
         [](EArchive& a)
         {
             // An x of -65500 stands for an invalid position: the 16-bit marker 0x8000 is written
             // alone, and the other two coordinates are lost.
             const float p[3] = {-65500.0f, 12.0f, 12.0f};
             return a.WritePosition(p);
         },
         16,
         16,
         {0x00, 0x80},
         [](EArchive& a)
         {
             float p[3] = {};
             // The marker reads back as a fixed triple, so the y and z of 12 do not return.
             return a.ReadPosition(p) == 16 && p[0] == -65500.0f && p[1] == 65500.0f && p[2] == -65500.0f;
         }},
        {"position",
         [](EArchive& a)
         {
             // Coordinates are cut to whole numbers and then to 16 bits, and z goes first. 70000 -
             // 65536 = 4464 is 0x1170, -3.7 becomes -3 or 0xFFFD, and 100.9 becomes 100 or 0x64.
             // The call answers 16 although 48 bits are written.
             const float p[3] = {100.9f, -3.7f, 70000.0f};
             return a.WritePosition(p);
         },
         16,
         48,
         {0x70, 0x11, 0xFD, 0xFF, 0x64, 0x00},
         [](EArchive& a)
         {
             float p[3] = {};
             return a.ReadPosition(p) == 48 && p[0] == 100.0f && p[1] == -3.0f && p[2] == 4464.0f;
         }},
        {"position cut onto the marker",
         [](EArchive& a)
         {
             // 32768 cut to 16 bits would be 0x8000, the marker of an invalid position. It is
             // written as 0x8001 instead, so z returns as -32767 and the other coordinates
             // survive.
             const float p[3] = {1.0f, 2.0f, 32768.0f};
             return a.WritePosition(p);
         },
         16,
         48,
         {0x01, 0x80, 0x02, 0x00, 0x01, 0x00},
         [](EArchive& a)
         {
             float p[3] = {};
             return a.ReadPosition(p) == 48 && p[0] == 1.0f && p[2] == -32767.0f;
         }},
    };
}

} // namespace

TEST_F(EMemoryArchiveTest, EveryTypeHasItsBitLayoutAndRoundTrips)
{
    for (const Layout& l : Layouts())
    {
        SCOPED_TRACE(l.name);
        EMemoryArchive writer;
        EXPECT_EQ(l.write(writer), l.result);
        EXPECT_EQ(static_cast<uint32_t>(writer.GetSize()), l.bits);
        // Rows without listed bytes are skipped here, except when nothing at all was written.
        if (!l.bytes.empty() || l.bits == 0)
        {
            EXPECT_EQ(Bytes(writer), l.bytes);
        }
        auto reader = Received(writer);
        EXPECT_TRUE(l.readBack(*reader));
        // The read has to consume exactly the bits that were written, or the next value in a
        // stream would be misread.
        EXPECT_EQ(reader->GetStream()->GetReadPosition(), l.bits);
    }
}

// The same values one bit out of byte alignment, all in one stream.
TEST_F(EMemoryArchiveTest, ValuesRoundTripOffByteBoundaries)
{
    const std::vector<Layout> layouts = Layouts();
    EMemoryArchive writer;
    // Shifts everything after it by one bit; the rows that write 4 bits shift the later ones
    // again.
    writer.WriteBool(true);
    for (const Layout& l : layouts)
        l.write(writer);
    auto reader = Received(writer);
    bool head = false;
    ASSERT_EQ(reader->ReadBool(&head), 1);
    for (const Layout& l : layouts)
        EXPECT_TRUE(l.readBack(*reader)) << l.name;
    // Ending exactly at the last bit shows that no row read more or less than its share.
    EXPECT_EQ(reader->GetStream()->GetReadPosition(), reader->GetStream()->GetBitLength());
}

TEST_F(EMemoryArchiveTest, ShortStreamsFailAndLeaveDestinationsAlone)
{
    EMemoryArchive writer;
    writer.WriteUChar(0xFF);
    writer.WriteUChar(0xFF);
    writer.WriteUChar(0x0F);
    auto reader = Received(writer); // 24 bits

    int32_t i = 5;
    float f = 5;
    // The pointers start with some non-null address that is never followed, so a failed read that
    // resets them to null can be told from one that leaves them alone.
    char* text = reinterpret_cast<char*>(&i);
    char16_t* wide = reinterpret_cast<char16_t*>(&i);
    void* block = &f;
    BLString s("keep");
    BLWString w(u"keep");
    float vec[3] = {7, 7, 7};
    EXPECT_EQ(reader->ReadInt(&i), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(reader->ReadFloat(&f), 0);
    EXPECT_EQ(reader->ReadVector(vec), 0);
    EXPECT_EQ(vec[0], 7.0f);
    // The failed reads wanted 32 or 96 of the 24 bits and consumed none, so the next call meets
    // the same stream.
    EXPECT_EQ(reader->GetStream()->GetReadPosition(), 0u);

    // The length 0x0FFFFFF... cannot be read: 24 bits only.
    EXPECT_EQ(reader->ReadText(&text), -1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(reader->ReadString(&s), 0);
    EXPECT_STREQ(s.GetText(), "keep");

    // A length far beyond what remains fails before anything is allocated.
    EMemoryArchive lying;
    // Announces about two billion units with a single byte behind the count.
    lying.WriteCount(0x7FFFFFF0u);
    lying.WriteUChar('x');
    for (int which = 0; which < 4; ++which)
    {
        // A fresh reader for each call, because one that takes the count off the stream would
        // spoil the next case.
        auto r = Received(lying);
        switch (which)
        {
        case 0:
            EXPECT_EQ(r->ReadText(&text), -1);
            EXPECT_EQ(text, nullptr);
            break;
        case 1:
            EXPECT_EQ(r->ReadWideText(&wide), -1);
            EXPECT_EQ(wide, nullptr);
            break;
        case 2:
            EXPECT_EQ(r->ReadBlock(&block), 0);
            EXPECT_EQ(block, nullptr);
            break;
        default:
            EXPECT_EQ(r->ReadString(&w), 0);
            EXPECT_EQ(w, u"keep");
        }
    }

    // Blocks into a caller's buffer are not supported: nothing is consumed.
    auto r = Received(lying);
    uint8_t buffer[8] = {};
    EXPECT_EQ(r->ReadBlock(buffer, 8), 0);
    uint32_t count = 0;
    // The count can still be read after the refused call, so the position has not moved.
    EXPECT_EQ(r->ReadCount(&count), 32);
    EXPECT_EQ(count, 0x7FFFFFF0u);
}

TEST_F(EMemoryArchiveTest, CheckedTextReadsTellAnEmptyTextFromACutOne)
{
    EMemoryArchive writer;
    writer.WriteText("");
    writer.WriteWideText(u"");
    writer.WriteText("ab");
    writer.WriteWideText(u"\u00e9");
    writer.WriteCount(5); // a length whose text never arrives
    writer.WriteUChar('x');
    auto reader = Received(writer);
    EArchive& archive = *reader;

    BLString narrow("old");
    BLWString wide(u"old");
    // ReadString answers 0 on failure, and this variant answers a bool: an empty text is a success
    // that clears the target.
    EXPECT_TRUE(archive.ReadStringChecked(&narrow));
    EXPECT_EQ(narrow.Length(), 0);
    EXPECT_TRUE(archive.ReadStringChecked(&wide));
    EXPECT_EQ(wide.Length(), 0);
    EXPECT_TRUE(archive.ReadStringChecked(&narrow));
    EXPECT_STREQ(narrow.GetText(), "ab");
    EXPECT_TRUE(archive.ReadStringChecked(&wide));
    EXPECT_EQ(wide, u"\u00e9");
    // Five characters are announced and one is there, so the call fails and the "ab" of the
    // earlier read stays.
    EXPECT_FALSE(archive.ReadStringChecked(&narrow));
    EXPECT_STREQ(narrow.GetText(), "ab");
    EXPECT_FALSE(archive.ReadStringChecked(static_cast<BLString*>(nullptr)));
}

TEST_F(EMemoryArchiveTest, ArchivesTravelInsideArchives)
{
    EMemoryArchive inner;
    for (int i = 0; i < 20; ++i)
        inner.WriteBits(i, 7);
    ASSERT_EQ(inner.GetSize(), 140);

    EMemoryArchive outer;
    outer.WriteBool(true);
    EXPECT_EQ(outer.WriteArchive(&inner), 140);
    EXPECT_EQ(outer.AppendArchive(&inner), 140);
    // The leading bit, then a 32-bit count with 140 bits from WriteArchive, then the bare 140 bits
    // from AppendArchive. Both calls answer 140, the count not included.
    EXPECT_EQ(outer.GetSize(), 1 + 32 + 140 + 140);
    EXPECT_EQ(outer.WriteArchive(nullptr), 0);

    auto reader = Received(outer);
    bool b = false;
    reader->ReadBool(&b);
    EMemoryArchive copy;
    EXPECT_EQ(reader->ReadArchive(&copy), 140);
    EXPECT_EQ(copy.GetSize(), 140);
    // The copy was just written to, so its contents are read through another archive that starts
    // at the first bit.
    auto copyReader = Received(copy);
    for (int i = 0; i < 20; ++i)
    {
        int32_t v = -5;
        ASSERT_EQ(copyReader->ReadBits(&v, 7), 1);
        ASSERT_EQ(v, i);
    }

    // A count beyond what remains copies what is there and answers the count.
    EMemoryArchive lying;
    lying.WriteCount(1000);
    lying.WriteUChar(0xAB);
    auto lyingReader = Received(lying);
    EMemoryArchive target;
    // The answer is the announced count, not the amount copied: 1000 against 8 bits. A caller that
    // needs the true size has to ask the target.
    EXPECT_EQ(lyingReader->ReadArchive(&target), 1000);
    EXPECT_EQ(target.GetSize(), 8);
    EXPECT_EQ(lyingReader->ReadArchive(&target), 0); // nothing left
}

TEST_F(EMemoryArchiveTest, BitsCarriedAsABlockComeBackPaddedToBytes)
{
    EMemoryArchive inner;
    inner.WriteBits(100, 12);
    ASSERT_EQ(inner.GetSize(), 12);
    std::vector<uint8_t> bytes(2);
    // 12 bits need two bytes, so the last four bits of the second one are padding.
    inner.CopyTo(bytes.data(), 2);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x65, 0x00})); // 101 = 0x065: low byte, then 4 bits of the next

    // The object-data message: the bytes as a block, then AppendBits.
    EMemoryArchive message;
    message.WriteBlock(bytes.data(), 2);
    auto received = Received(message);
    void* block = nullptr;
    // A block travels as whole bytes, so 16 bits come back and the true length of 12 has to be
    // known separately.
    const int32_t bits = received->ReadBlock(&block);
    ASSERT_EQ(bits, 16);
    EMemoryArchive unpacked;
    // Appending 12 of the 16 bits drops the padding again.
    unpacked.AppendBits(block, 12);
    kit::HeapFree(block);
    auto reader = Received(unpacked);
    int32_t v = 0;
    EXPECT_EQ(reader->ReadBits(&v, 12), 1);
    EXPECT_EQ(v, 100);

    // A buffer too small for the stream receives nothing.
    uint8_t small[1] = {0x5A};
    inner.CopyTo(small, 1);
    EXPECT_EQ(small[0], 0x5A);
    // Neither a null source nor a count of zero adds anything, so the size stays at 12.
    unpacked.AppendBits(nullptr, 8);
    unpacked.AppendBits(small, 0);
    EXPECT_EQ(unpacked.GetSize(), 12);
}

TEST_F(EMemoryArchiveTest, CompressedMessagesComeBackWhole)
{
    EMemoryArchive writer;
    for (int i = 0; i < 300; ++i)
    {
        writer.WriteInt(i % 7);
        writer.WriteText("Engine01");
        writer.WriteBool(i % 3 == 0);
    }
    const int32_t plainBits = writer.GetSize();
    EXPECT_FALSE(writer.IsCompressionDone());
    writer.Compress();
    EXPECT_TRUE(writer.IsCompressionDone());
    // The content repeats heavily, so the packed size has to stay below three quarters of the
    // plain one.
    EXPECT_LT(writer.GetSize(), plainBits * 3 / 4);
    const int32_t packedBits = writer.GetSize();
    writer.Compress(); // at most once
    EXPECT_EQ(writer.GetSize(), packedBits);

    auto reader = Received(writer);
    reader->Decompress();
    // The flag is also set after unpacking, so on the reading side it means that Decompress
    // succeeded.
    EXPECT_TRUE(reader->IsCompressionDone());
    // A round takes 32 + 96 + 1 = 129 bits, 38700 in total, which is no multiple of 8. The exact
    // bit length has to survive the packing, not just the bytes.
    ASSERT_EQ(reader->GetSize(), plainBits);
    for (int i = 0; i < 300; ++i)
    {
        int32_t v = -1;
        BLString s;
        bool b = false;
        ASSERT_EQ(reader->ReadInt(&v), 32);
        ASSERT_GT(reader->ReadString(&s), 0);
        ASSERT_EQ(reader->ReadBool(&b), 1);
        ASSERT_EQ(v, i % 7);
        ASSERT_STREQ(s.GetText(), "Engine01");
        ASSERT_EQ(b, i % 3 == 0);
    }

    // A stream that does not decode stays as it was received.
    EMemoryArchive junk;
    junk.WriteBits(6, 3); // "111": seven unused bits of no byte
    // The bits are three ones because 6 is stored as 7.
    auto junkReader = Received(junk);
    junkReader->Decompress();
    EXPECT_FALSE(junkReader->IsCompressionDone());
    EXPECT_EQ(junkReader->GetSize(), 3);
}

TEST_F(EMemoryArchiveTest, WithoutAStreamEverythingAnswersZero)
{
    // The cast selects the constructor that takes a stream pointer, here with no stream.
    EMemoryArchive none(static_cast<BLBitStream*>(nullptr));
    int32_t v = 3;
    char* text = nullptr;
    EXPECT_EQ(none.WriteInt(1), 0);
    EXPECT_EQ(none.WriteText("x"), 0);
    EXPECT_EQ(none.ReadInt(&v), 0);
    EXPECT_EQ(v, 3);
    // Without a stream ReadText answers 0, not the -1 of a stream that is too short.
    EXPECT_EQ(none.ReadText(&text), 0);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_TRUE(none.Open(u"x", nullptr, nullptr, 0, false));
    EXPECT_FALSE(none.Pack());
    none.Compress();
    EXPECT_FALSE(none.IsCompressionDone());
}

// Random bytes read as a random sequence of values must fail cleanly.
TEST_F(EMemoryArchiveTest, FuzzedStreamsAreReadSafely)
{
    // The fixed seed repeats the same rounds in each run, so a failure can be reproduced.
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round)
    {
        std::vector<uint8_t> noise(rng() % 64);
        for (auto& b : noise)
            b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
        EMemoryArchive source;
        if (!noise.empty())
            source.AppendBits(noise.data(), static_cast<int32_t>(noise.size() * 8 - rng() % 8));
        auto reader = Received(source);
        for (int step = 0; step < 12; ++step)
        {
            switch (rng() % 7)
            {
            case 0:
            {
                char* t = nullptr;
                // A successful read, including one of an empty text, hands over memory that has to
                // be freed.
                if (reader->ReadText(&t) >= 0)
                    kit::HeapFree(t);
                break;
            }
            case 1:
            {
                char16_t* t = nullptr;
                if (reader->ReadWideText(&t) >= 0)
                    kit::HeapFree(t);
                break;
            }
            case 2:
            {
                void* b = nullptr;
                reader->ReadBlock(&b);
                // Freed without looking at the result, so the pointer has to be null or a valid
                // block after any read.
                kit::HeapFree(b);
                break;
            }
            case 3:
            {
                EMemoryArchive other;
                reader->ReadArchive(&other);
                break;
            }
            case 4:
            {
                BLWString w;
                reader->ReadString(&w);
                break;
            }
            case 5:
            {
                float m[16];
                reader->ReadMatrix4x4(m);
                break;
            }
            default:
            {
                float p[3];
                reader->ReadPosition(p);
            }
            }
            // Whatever the noise announces, no read may move the position past the end.
            ASSERT_LE(reader->GetStream()->GetReadPosition(), reader->GetStream()->GetBitLength());
        }
    }
}

// Long streams cross many storage blocks, with values on and off byte
// borders: the archive's bytes are the ones the stream's own writers give
// for the same values, every value reads back, and a stream emptied and
// written again (or rewound) serves the new bytes.
TEST_F(EMemoryArchiveTest, LongMixedStreamsKeepTheStreamsLayout)
{
    const char* const texts[] = {"", "x", "engine", "a text longer than one storage block of the stream"};
    std::mt19937 random(4100);
    struct Op
    {
        int kind;
        uint32_t value;
    };
    // The list is made once and replayed for writing, for the comparison stream and for reading,
    // so all of them agree on kind and value at each step.
    std::vector<Op> ops;
    for (int i = 0; i < 3000; ++i)
        ops.push_back({static_cast<int>(random() % 6), static_cast<uint32_t>(random())});

    EMemoryArchive archive;
    for (int round = 0; round < 2; ++round)
    {
        // Reset(0) empties the stream for writing; Reset(1), used further down, rewinds it for
        // reading and keeps the contents.
        archive.GetStream()->Reset(0);
        std::unique_ptr<NetBitStream> expected(CreateStream());
        for (const Op& op : ops)
        {
            switch (op.kind)
            {
            case 0:
                // Adding the round changes the integers in the second round, so bytes left over
                // from the first would be noticed.
                archive.WriteInt(static_cast<int32_t>(op.value + round));
                expected->WriteUnsigned32(op.value + round, 32);
                break;
            case 1:
                archive.WriteShort(static_cast<int16_t>(op.value));
                expected->WriteUnsigned32(op.value & 0xFFFF, 16);
                break;
            case 2:
                archive.WriteUChar(static_cast<uint8_t>(op.value));
                expected->WriteUnsigned32(op.value & 0xFF, 8);
                break;
            case 3:
                archive.WriteBool((op.value & 1) != 0);
                expected->WriteBit((op.value & 1) != 0);
                break;
            case 4:
            {
                float f = 0;
                // Copies the bit pattern instead of converting the number. The random pattern may
                // be a NaN and still has to be stored bit for bit.
                std::memcpy(&f, &op.value, 4);
                archive.WriteFloat(f);
                expected->WriteUnsigned32(op.value, 32);
                break;
            }
            default:
            {
                const char* text = texts[op.value % 4];
                archive.WriteText(text);
                // Spells out the text layout by hand: a 32-bit length, then the characters without
                // a terminator.
                expected->WriteUnsigned32(static_cast<uint32_t>(std::strlen(text)), 32);
                expected->WriteBytes(text, static_cast<int>(std::strlen(text)));
            }
            }
        }
        ASSERT_EQ(static_cast<uint32_t>(archive.GetSize()), expected->GetBitLength()) << "round " << round;
        // The unique_ptr gives its stream up to the archive, so expected is null from here until
        // the next round makes a new one.
        EMemoryArchive expectedArchive(expected.release());
        ASSERT_EQ(Bytes(archive), Bytes(expectedArchive)) << "round " << round;

        // The second pass rewinds a stream that was read to its end and has to find the same
        // values.
        for (int pass = 0; pass < 2; ++pass)
        {
            archive.GetStream()->Reset(1);
            for (size_t i = 0; i < ops.size(); ++i)
            {
                const Op& op = ops[i];
                switch (op.kind)
                {
                case 0:
                {
                    int32_t v = 0;
                    ASSERT_EQ(archive.ReadInt(&v), 32);
                    EXPECT_EQ(static_cast<uint32_t>(v), op.value + round) << i;
                    break;
                }
                case 1:
                {
                    int16_t v = 0;
                    ASSERT_EQ(archive.ReadShort(&v), 16);
                    EXPECT_EQ(static_cast<uint16_t>(v), op.value & 0xFFFF) << i;
                    break;
                }
                case 2:
                {
                    uint8_t v = 0;
                    ASSERT_EQ(archive.ReadUChar(&v), 8);
                    EXPECT_EQ(v, op.value & 0xFF) << i;
                    break;
                }
                case 3:
                {
                    bool v = false;
                    ASSERT_EQ(archive.ReadBool(&v), 1);
                    EXPECT_EQ(v, (op.value & 1) != 0) << i;
                    break;
                }
                case 4:
                {
                    float f = 0;
                    ASSERT_EQ(archive.ReadFloat(&f), 32);
                    uint32_t bits = 0;
                    std::memcpy(&bits, &f, 4);
                    EXPECT_EQ(bits, op.value) << i;
                    break;
                }
                default:
                {
                    char* text = nullptr;
                    const char* want = texts[op.value % 4];
                    ASSERT_EQ(archive.ReadText(&text), static_cast<int32_t>(8 * std::strlen(want))) << i;
                    // The empty text, too, comes back as an allocated string and not as null,
                    // although its read answers 0.
                    ASSERT_NE(text, nullptr);
                    EXPECT_STREQ(text, want) << i;
                    kit::HeapFree(text);
                }
                }
            }
            // nothing is left: the next read fails and leaves its destination
            int32_t last = 7;
            EXPECT_EQ(archive.ReadInt(&last), 0);
            EXPECT_EQ(last, 7);
        }
    }
}

// Every float read notes a value that is NaN or infinite, whether it comes
// through the byte window, across a storage block's end or off a byte
// border, and hands the bits back unchanged either way.
TEST_F(EMemoryArchiveTest, FloatReadsNoteNonFiniteValuesOnEveryPath)
{
    struct Case
    {
        uint32_t bits;
        bool finite;
    };
    // The finite patterns are 1, the smallest denormal, the largest float and negative zero. The
    // others are a NaN, both infinities and a NaN with all bits set, so values with extreme but
    // valid exponents must not be noted.
    const Case cases[] = {
        {0x3F800000u, true},  {0x00000001u, true},  {0x7F7FFFFFu, true},  {0x80000000u, true},
        {0x7FC00000u, false}, {0x7F800000u, false}, {0xFF800000u, false}, {0xFFFFFFFFu, false},
    };
    // 0 to 3 bytes ahead move the float across the first block's end; a
    // leading bit puts it off every byte border.
    for (int lead = 0; lead < 8; ++lead)
    {
        for (const Case& c : cases)
        {
            // Writer and reader are new for each case, so a note made for one value cannot carry
            // over to the next.
            EMemoryArchive writer;
            if (lead >= 4)
                writer.WriteBool(true);
            // The remainder of lead by 4 gives 29 to 32 bytes ahead; lead 5, for example, means
            // one leading bit and 30 bytes.
            for (int i = 0; i < 29 + lead % 4; ++i)
                writer.WriteUChar(static_cast<uint8_t>(i));
            float value = 0;
            std::memcpy(&value, &c.bits, 4);
            writer.WriteFloat(value);

            auto reader = Received(writer);
            if (lead >= 4)
            {
                bool b = false;
                ASSERT_EQ(reader->ReadBool(&b), 1);
            }
            for (int i = 0; i < 29 + lead % 4; ++i)
            {
                uint8_t byte = 0;
                ASSERT_EQ(reader->ReadUChar(&byte), 8);
            }
            float got = 0;
            ASSERT_EQ(reader->ReadFloat(&got), 32) << lead;
            uint32_t gotBits = 0;
            std::memcpy(&gotBits, &got, 4);
            // Bits are compared instead of floats, because a NaN is not equal to itself.
            EXPECT_EQ(gotBits, c.bits) << lead;
            EXPECT_EQ(reader->HasReadNonFinite(), !c.finite) << lead << " " << c.bits;
            // Nothing is left: a further read fails and leaves the value.
            EXPECT_EQ(reader->ReadFloat(&got), 0);
            std::memcpy(&gotBits, &got, 4);
            // The failed read must not touch the value, not even when it is a NaN.
            EXPECT_EQ(gotBits, c.bits);
        }
    }
}
