/*
 * Checks the byte layout, the rounding and the failure rules of the memory stream, then the same
 * kind of values through a file stream on the test tree's devices. Most memory tests encode into a
 * scratch window, compare the exact bytes and decode them with a second stream, so a matching
 * mistake in writer and reader would still show in the bytes. The two streams differ in their
 * string format: the memory stream stores a 16-bit length and the file stream a 32-bit one, both
 * counted in characters and not in bytes.
 */
#include "ge_baselib/BLStream.h"

#include "FileSystemTestTree.h"
#include "ge_baselib/BLFileStream.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using vxtest::Bytes;

// Writes with f into a fresh window and returns the bytes written.
template <class F>
std::vector<uint8_t> Written(F f)
{
    // The window holds 64 bytes, so a callback that writes more fails the expectation below. The
    // 0xEE fill makes a byte that was counted but not written stand out from the zeros many cases
    // expect.
    std::vector<uint8_t> buffer(64, 0xEE);
    BLMemoryStream stream;
    stream.SetData(buffer.data(), static_cast<int32_t>(buffer.size()), false);
    // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile
    // in a function that returns a vector.
    EXPECT_TRUE(f(stream));
    // The position after the last write is the number of bytes written, so this cuts off the
    // unused fill.
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

} // namespace

TEST(BLMemoryStream, VarIntTakesOneWordInItsRangeAndTwoOutside)
{
    // One word holds a 15-bit two's complement number with bit 15 clear, which gives the range
    // -16384 to 16383. Otherwise bit 15 is set, the low 15 bits come first and the rest follows in
    // a second word. For 1000000 (0xF4240) the low bits are 0x4240, stored as 0xC240, and 1000000
    // >> 15 is 30, stored as 0x001E.
    struct Case
    {
        int32_t mValue;
        std::vector<uint8_t> mBytes;
    };
    const Case cases[] = {
        {0, Bytes({0x00, 0x00})},
        {16383, Bytes({0xFF, 0x3F})},
        {-1, Bytes({0xFF, 0x7F})},
        {-16384, Bytes({0x00, 0x40})},
        {16384, Bytes({0x00, 0xC0, 0x00, 0x00})},
        {-16385, Bytes({0xFF, 0xBF, 0xFF, 0xFF})},
        {1000000, Bytes({0x40, 0xC2, 0x1E, 0x00})},
        {-1000000, Bytes({0xC0, 0xBD, 0xE1, 0xFF})},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = Written([&](BLMemoryStream& s) { return s.WriteVarInt(c.mValue); });
        EXPECT_EQ(bytes, c.mBytes) << c.mValue;
        BLMemoryStream reader;
        // The cast selects the SetData overload for constant memory; without it the non-const
        // pointer would open a writable window.
        reader.SetData(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()), false);
        int32_t value = 0;
        EXPECT_TRUE(reader.ReadVarInt(&value));
        EXPECT_EQ(value, c.mValue);
        // Nothing may be left over: a reader that took one word where the writer made two would
        // put every later value out of step.
        EXPECT_EQ(reader.BytesLeft(), 0);
    }
}

TEST(BLMemoryStream, PackedIntKeepsSmallValuesAndShiftsLargeOnes)
{
    // Bit 15 is the sign and magnitudes up to 16383 are stored as they are. Larger ones keep their
    // top 11 bits in bits 4 to 14 and the shift minus 4 in the low four bits. For 100000 the shift
    // is 6: 100000 >> 6 is 1562 (0x61A), the word is 0x61A2, and 1562 << 6 reads back as 99968.
    // The top mantissa bit is always set, so bit 14 tells the two forms apart.
    struct Case
    {
        int32_t mValue;
        uint16_t mWord;
        int32_t mReadBack;
    };
    // The largest form is mantissa 0x7FF with shift 19, or 0x3FF80000, and both ends of the int32
    // range saturate there. INT32_MIN needs care because its magnitude does not fit a signed
    // 32-bit integer.
    const Case cases[] = {
        {100, 0x0064, 100},
        {-100, 0x8064, -100},
        {16383, 0x3FFF, 16383},
        {20000, 0x4E20, 20000},
        {19999, 0x4E10, 19984},
        {100000, 0x61A2, 99968},
        {-100000, 0xE1A2, -99968},
        {INT32_MAX, 0x7FFF, 0x3FF80000},
        {INT32_MIN, 0xFFFF, -0x3FF80000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BLMemoryStream::EncodePackedInt(c.mValue), c.mWord) << c.mValue;
        std::vector<uint8_t> bytes = Written([&](BLMemoryStream& s) { return s.WritePackedInt(c.mValue); });
        ASSERT_EQ(bytes.size(), 2u);
        BLMemoryStream reader;
        reader.SetData(static_cast<const void*>(bytes.data()), 2, false);
        int32_t value = 0;
        EXPECT_TRUE(reader.ReadPackedInt(&value));
        EXPECT_EQ(value, c.mReadBack) << c.mValue;
    }
}

TEST(BLMemoryStream, AnglesAndUnitsQuantise)
{
    struct Case
    {
        float mDegrees;
        uint8_t mByte;
        float mReadBack;
    };
    // One step is 360 / 256 = 1.40625 degrees. 359 degrees is 255.29 steps, stored as 255 and read
    // back as 358.59375. -90 degrees is -64 steps, which wraps to 192 and reads back as 270, so a
    // negative angle returns as its positive equivalent.
    const Case angle8[] = {
        {90.0f, 64, 90.0f}, {359.0f, 255, 358.59375f}, {-90.0f, 192, 270.0f}, {0.0f, 0, 0.0f}};
    for (const Case& c : angle8)
    {
        std::vector<uint8_t> bytes = Written([&](BLMemoryStream& s) { return s.WriteAngle8(c.mDegrees); });
        EXPECT_EQ(bytes, std::vector<uint8_t>{c.mByte}) << c.mDegrees;
        BLMemoryStream reader;
        reader.SetData(static_cast<const void*>(bytes.data()), 1, false);
        // -1 lies outside what the reader can produce, so a value that was not stored would be
        // noticed.
        float value = -1.0f;
        EXPECT_TRUE(reader.ReadAngle8(&value));
        EXPECT_EQ(value, c.mReadBack);
    }

    std::vector<uint8_t> bytes = Written(
        [](BLMemoryStream& s)
        {
            // Units scale by the largest stored value and not by a power of two, so 1.0 is exactly
            // 255 in a byte and 0.2 is 51 (0x33). In 16 bits 0.5 becomes 32767.5, which rounds up
            // to 0x8000.
            return s.WriteAngle16(90.0f) && s.WriteAngle16(-1.0f) && s.WriteUnit16(0.5f) &&
                   s.WriteUnit8(1.0f) && s.WriteUnit8(0.2f);
        });
    // 90 * 182.04445 + 0.5 -> 16384; -1 degree wraps to 65536 - 182.
    EXPECT_EQ(bytes, Bytes({0x00, 0x40, 0x4A, 0xFF, 0x00, 0x80, 0xFF, 0x33}));
    BLMemoryStream reader;
    reader.SetData(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()), false);
    float a = 0, b = 0, u16 = 0, u8a = 0, u8b = 0;
    ASSERT_TRUE(reader.ReadAngle16(&a) && reader.ReadAngle16(&b) && reader.ReadUnit16(&u16) &&
                reader.ReadUnit8(&u8a) && reader.ReadUnit8(&u8b));
    EXPECT_EQ(a, 90.0f);
    // One 16-bit angle step is about 0.0055 degrees, so this tolerance allows roughly one step.
    EXPECT_NEAR(b, 359.0f, 0.006f);
    EXPECT_NEAR(u16, 0.5f, 1.0f / 65535.0f);
    EXPECT_EQ(u8a, 1.0f);
    EXPECT_NEAR(u8b, 0.2f, 0.5f / 255.0f);
}

TEST(BLMemoryStream, DirectionsPointsAndFloats)
{
    // A zero vector is a single zero length word with no direction word after it, so a reader must
    // look at the length before it reads on.
    const float zero[3] = {0, 0, 0};
    EXPECT_EQ(Written([&](BLMemoryStream& s) { return s.WriteDirection(zero); }), Bytes({0x00, 0x00}));
    const float unitX[3] = {1, 0, 0};
    // The first word is the length in tenths: 1.0 gives 10, or 0x0A. The second word carries the
    // quantised direction.
    EXPECT_EQ(Written([&](BLMemoryStream& s) { return s.WriteDirection(unitX); }),
              Bytes({0x0A, 0x00, 0x00, 0x00}));

    const float direction[3] = {-3.0f, 4.0f, -2.0f};
    // Points round to whole numbers, so 1.4 becomes 1 and -20000.6 becomes -20001. 70000 has to
    // survive exactly, which the packed form could not do: it would return 1093 << 6 = 69952.
    const float point[3] = {1.4f, -20000.6f, 70000.0f};
    const float deci[3] = {1.26f, -0.04f, 1500.0f};
    const float exact[3] = {1.5f, -2.25f, 1e30f};
    std::vector<uint8_t> bytes = Written(
        [&](BLMemoryStream& s)
        {
            return s.WriteDirection(direction) && s.WritePoint(point) && s.WritePointDeci(deci) &&
                   s.WriteFloat3(exact);
        });
    BLMemoryStream reader;
    reader.SetData(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()), false);
    float d[3], p[3], t[3], f[3];
    ASSERT_TRUE(reader.ReadDirection(d) && reader.ReadPoint(p) && reader.ReadPointDeci(t) &&
                reader.ReadFloat3(f));
    // The squares 9 + 16 + 4 make a length of 5.385, which is stored in tenths as 5.4. Length and
    // direction are therefore checked apart, each with its own tolerance.
    const float length = std::sqrt(29.0f);
    EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 5.4f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d[i] / 5.4f, direction[i] / length, 0.02f) << i;
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[1], -20001.0f);
    EXPECT_EQ(p[2], 70000.0f);
    EXPECT_NEAR(t[0], 1.3f, 1e-6f);
    EXPECT_NEAR(t[1], 0.0f, 1e-6f);
    EXPECT_NEAR(t[2], 1500.0f, 1e-3f);
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], -2.25f);
    EXPECT_EQ(f[2], 1e30f);
    EXPECT_EQ(reader.BytesLeft(), 0);
}

TEST(BLMemoryStream, PrimitivesAreLittleEndianAndCompositesStopAtTheFirstFailingPart)
{
    // The value 0x1FFFF does not fit the last word. It is written as 0xFFFF, so its upper part is
    // lost without the write failing.
    std::vector<uint8_t> bytes = Written(
        [](BLMemoryStream& s)
        {
            return s.WriteChar('A') && s.WriteUChar(0xFE) && s.WriteShort(-2) && s.WriteUShort(0xBEEF) &&
                   s.WriteInt(-3) && s.WriteUInt(0x01020304) && s.WriteFloat(1.0f) && s.WriteBool(true) &&
                   s.WriteUShortInt(0x1FFFF);
        });
    EXPECT_EQ(bytes, Bytes({'A',  0xFE, 0xFE, 0xFF, 0xEF, 0xBE, 0xFD, 0xFF, 0xFF, 0xFF, 0x04,
                            0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x01, 0xFF, 0xFF}));
    BLMemoryStream reader;
    reader.SetData(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()), false);
    char c = 0;
    uint8_t uc = 0;
    int16_t s = 0;
    uint16_t us = 0;
    int32_t i = 0;
    uint32_t ui = 0;
    float f = 0;
    bool b = false;
    int32_t usi = 0;
    // The chain reads in the order of the writes, since the bytes carry no type marks. It is an
    // ASSERT because the comparisons below mean nothing after a failed read.
    ASSERT_TRUE(reader.ReadChar(&c) && reader.ReadUChar(&uc) && reader.ReadShort(&s) &&
                reader.ReadUShort(&us) && reader.ReadInt(&i) && reader.ReadUInt(&ui) &&
                reader.ReadFloat(&f) && reader.ReadBool(&b) && reader.ReadUShortInt(&usi));
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 0xFE);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(ui, 0x01020304u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(b);
    EXPECT_EQ(usi, 0xFFFF);

    // Eight bytes: the third float is missing; the first two stay stored.
    const std::vector<uint8_t> two = Bytes({0, 0, 0x80, 0x3F, 0, 0, 0, 0x40});
    BLMemoryStream shortStream;
    shortStream.SetData(static_cast<const void*>(two.data()), 8, false);
    // The -1 values show which elements were stored: a caller that ignores the result would see a
    // mix of new and old numbers.
    float xyz[3] = {-1, -1, -1};
    EXPECT_FALSE(shortStream.ReadFloat3(xyz));
    EXPECT_EQ(xyz[0], 1.0f);
    EXPECT_EQ(xyz[1], 2.0f);
    EXPECT_EQ(xyz[2], -1.0f);
    EXPECT_TRUE(shortStream.HasError());
}

TEST(BLMemoryStream, OverrunsAreRefusedAndTheErrorIsSticky)
{
    const std::vector<uint8_t> bytes = Bytes({1, 2, 3});
    BLMemoryStream stream;
    stream.SetData(static_cast<const void*>(bytes.data()), 3, false);
    int32_t value = 77;
    // Four bytes are asked of three. The refused read touches neither the output nor the position,
    // so the three bytes can still be read afterwards.
    EXPECT_FALSE(stream.ReadInt(&value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(stream.HasError());
    EXPECT_EQ(stream.Tell(), 0);
    // A huge count must not wrap the position pointer around.
    EXPECT_TRUE(stream.WouldOverrun(SIZE_MAX));
    EXPECT_TRUE(stream.WouldOverrun(SIZE_MAX - 1));
    char buffer[4];
    // Both counts have to be refused before any copying, as the buffer has room for four bytes.
    EXPECT_FALSE(stream.ReadBytes(buffer, INT32_MAX));
    EXPECT_FALSE(stream.ReadBytes(buffer, -1));
    // The error flag set earlier does not block a read that fits; it only records that some read
    // or write failed.
    EXPECT_TRUE(stream.ReadBytes(buffer, 3));
    // Asking for zero bytes at the very end is no overrun.
    EXPECT_FALSE(stream.WouldOverrun(0)); // at the end
    EXPECT_TRUE(stream.HasError());       // still set
    // Rewind resets the error together with the position, unlike SetData and Clear further down.
    stream.Rewind();
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(stream.Tell(), 0);

    // A window that ignores overruns never sets the error.
    BLMemoryStream decoder;
    // The last argument turns off error recording, not the bounds check: the read is still
    // refused.
    decoder.SetData(static_cast<const void*>(bytes.data()), 3, true);
    EXPECT_FALSE(decoder.ReadInt(&value));
    EXPECT_FALSE(decoder.HasError());

    // SetData and Clear leave the error byte alone.
    stream.ReadInt(&value);
    stream.SetData(static_cast<const void*>(bytes.data()), 3, false);
    EXPECT_TRUE(stream.HasError());
    stream.Clear();
    EXPECT_TRUE(stream.HasError());
    EXPECT_EQ(stream.GetLength(), 0);
    // After Clear the window is empty, so even one byte is too much.
    EXPECT_FALSE(stream.ReadChar(buffer));
}

TEST(BLMemoryStream, WritesNeverGrowTheWindowAndReadOnlyWindowsTakeNone)
{
    uint8_t buffer[3] = {0, 0, 0};
    BLMemoryStream stream;
    stream.SetData(buffer, 3, false);
    EXPECT_TRUE(stream.WriteShort(0x0102));
    // One byte is left and two are needed. The write is refused whole, and the zero in the last
    // byte shows that no half was stored.
    EXPECT_FALSE(stream.WriteShort(0x0304));
    EXPECT_EQ(buffer[2], 0);
    EXPECT_TRUE(stream.HasError());

    static const uint8_t kConstant[4] = {9, 9, 9, 9};
    BLMemoryStream reader;
    reader.SetData(static_cast<const void*>(kConstant), 4, false);
    EXPECT_FALSE(reader.IsWritable());
    EXPECT_FALSE(reader.WriteUChar(1));
    EXPECT_EQ(kConstant[0], 9);
}

TEST(BLMemoryStream, StringsCarryASigned16BitLength)
{
    // Lengths count characters, so the wide text of two characters has length 2 followed by four
    // bytes. A null text is written like an empty one, as a zero length. The C string has no
    // length and ends at its zero byte.
    std::vector<uint8_t> bytes = Written(
        [](BLMemoryStream& s)
        {
            return s.WriteString("ab") && s.WriteString(u"\u20ACx") && s.WriteString(BLString("")) &&
                   s.WriteString(BLWString(u"w")) && s.WriteCString("zt") &&
                   s.WriteString(static_cast<const char*>(nullptr));
        });
    EXPECT_EQ(bytes,
              Bytes({2, 0, 'a', 'b', 2, 0, 0xAC, 0x20, 'x', 0, 0, 0, 1, 0, 'w', 0, 'z', 't', 0, 0, 0}));
    BLMemoryStream reader;
    reader.SetData(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()), false);
    BLString narrow;
    BLWString wide;
    EXPECT_TRUE(reader.ReadString(&narrow));
    EXPECT_STREQ(narrow.GetText(), "ab");
    EXPECT_TRUE(reader.ReadString(&wide));
    EXPECT_EQ(std::u16string(wide.GetText()), u"\u20ACx");
    EXPECT_TRUE(reader.ReadString(&narrow));
    EXPECT_STREQ(narrow.GetText(), "");
    EXPECT_TRUE(reader.ReadString(&wide));
    EXPECT_EQ(std::u16string(wide.GetText()), u"w");
    char cstring[8];
    EXPECT_TRUE(reader.ReadCString(cstring, 8));
    EXPECT_STREQ(cstring, "zt");

    // A C string longer than the buffer stops at max without a terminator.
    const std::vector<uint8_t> longC = Bytes({'a', 'b', 'c', 0});
    BLMemoryStream c;
    c.SetData(static_cast<const void*>(longC.data()), 4, false);
    // Both places are filled with 'a' and 'b' before the read gives up, so after a false result
    // the buffer must not be used as a terminated string.
    char two[2] = {'x', 'x'};
    EXPECT_FALSE(c.ReadCString(two, 2));
    EXPECT_EQ(two[1], 'b');

    // Length 5 with three bytes after it: the length is consumed, the string
    // stays as it was.
    const std::vector<uint8_t> truncated = Bytes({5, 0, 'a', 'b', 'c'});
    // The position stays at 2, behind the length word, so a caller cannot simply retry the same
    // read.
    BLMemoryStream t;
    t.SetData(static_cast<const void*>(truncated.data()), 5, false);
    BLString kept("kept");
    EXPECT_FALSE(t.ReadString(&kept));
    EXPECT_STREQ(kept.GetText(), "kept");
    EXPECT_EQ(t.Tell(), 2);

    // A negative length fails.
    const std::vector<uint8_t> negative = Bytes({0xFF, 0xFF, 'a'});
    BLMemoryStream n;
    n.SetData(static_cast<const void*>(negative.data()), 3, false);
    EXPECT_FALSE(n.ReadString(&wide));
    EXPECT_EQ(std::u16string(wide.GetText()), u"w");

    // A text whose length does not fit the 16-bit word is refused whole.
    std::vector<uint8_t> room(70000);
    // The window has room for all 40000 characters, so the refusal comes from the signed length,
    // which ends at 32767. It must come before the length word is written, or the position would
    // not be 0.
    BLMemoryStream w;
    w.SetData(room.data(), static_cast<int32_t>(room.size()), false);
    EXPECT_FALSE(w.WriteString(BLString(std::string(40000, 'q').c_str())));
    EXPECT_EQ(w.Tell(), 0);
}

TEST(BLMemoryStream, CompositesGoThroughTheReplaceablePrimitives)
{
    // A stream whose unsigned short reads come from a counter: packed ints,
    // var ints and angles all follow it.
    class Counting : public BLMemoryStream
    {
    public:
        // The override supplies values without a window, so SetData is not called and success
        // proves that the composites go through this method.
        bool ReadUShort(uint16_t* out) override
        {
            *out = mNext++;
            return true;
        }
        uint16_t mNext = 100;
    };
    Counting stream;
    int32_t packed = 0, var = 0;
    float angle = 0;
    EXPECT_TRUE(stream.ReadPackedInt(&packed));
    EXPECT_TRUE(stream.ReadVarInt(&var));
    EXPECT_TRUE(stream.ReadAngle16(&angle));
    // Each composite takes one word, so the results follow the counter: 100, 101 and 102. The
    // first two have their upper bits clear and decode to themselves; the factor for the angle is
    // 360 / 65536.
    EXPECT_EQ(packed, 100);
    EXPECT_EQ(var, 101);
    EXPECT_EQ(angle, 102 * 0.0054931640625f);
}

namespace
{

class BLFileStreamTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base has to be called explicitly before
        // the devices are made.
        FileSystemTest::SetUp();
        MakeDevices();
    }
};

} // namespace

TEST_F(BLFileStreamTest, ValuesAndStringsGoThroughTheDevice)
{
    {
        // The block ends the writer's life before the file is read back, and Close is checked
        // separately because it reports its own result.
        BLFileStream out;
        ASSERT_TRUE(out.OpenWrite(W("save:stream.bin"), true, 0));
        EXPECT_TRUE(out.WriteChar('x'));
        EXPECT_TRUE(out.WriteShort(-2));
        EXPECT_TRUE(out.WriteInt(0x01020304));
        EXPECT_TRUE(out.WriteFloat(2.0f));
        EXPECT_TRUE(out.WriteString("ab"));
        EXPECT_TRUE(out.WriteString(BLWString(u"\u20AC")));
        EXPECT_TRUE(out.Close());
    }
    // The literals need explicit sizes because they contain zero bytes, at which a plain C string
    // would end. The first part is 1 + 2 + 4 + 4 = 11 bytes, and each text is a four-byte length
    // plus two bytes.
    EXPECT_EQ(ReadUrl("save:stream.bin").value_or(""),
              std::string("x\xFE\xFF\x04\x03\x02\x01\x00\x00\x00\x40", 11) + std::string("\x02\0\0\0ab", 6) +
                  std::string("\x01\0\0\0\xAC\x20", 6));

    BLFileStream in;
    ASSERT_TRUE(in.OpenRead(W("save:stream.bin"), true, 0));
    char c = 0;
    int16_t s = 0;
    int32_t i = 0;
    float f = 0;
    BLString narrow;
    BLWString wide;
    EXPECT_TRUE(in.ReadChar(&c));
    EXPECT_TRUE(in.ReadShort(&s));
    EXPECT_TRUE(in.ReadInt(&i));
    EXPECT_TRUE(in.ReadFloat(&f));
    EXPECT_TRUE(in.ReadString(&narrow));
    EXPECT_TRUE(in.ReadString(&wide));
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(f, 2.0f);
    EXPECT_STREQ(narrow.GetText(), "ab");
    EXPECT_EQ(std::u16string(wide.GetText()), u"\u20AC");
    EXPECT_FALSE(in.ReadChar(&c));
}

TEST_F(BLFileStreamTest, StringLengthsAreCheckedBeforeAllocating)
{
    // A length taken from a damaged file could otherwise ask for a huge buffer. The second case
    // claims 0x7FFFFFFF characters with three bytes behind it.
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF", 4) + "abc", // negative
        std::string("\xFF\xFF\xFF\x7F", 4) + "abc", // far beyond the file
        std::string("\x04\0\0\0", 4) + "abc",       // one byte short
    };
    for (const std::string& bytes : cases)
    {
        WriteFile("game/data/str.bin", bytes);
        BLFileStream in;
        ASSERT_TRUE(in.OpenRead(W("base:str.bin"), true, 0));
        BLString narrow("kept");
        EXPECT_FALSE(in.ReadString(&narrow));
        EXPECT_STREQ(narrow.GetText(), "kept");
        // Opening again puts the stream back at the start, as the failed narrow read may have
        // moved past the length.
        ASSERT_TRUE(in.OpenRead(W("base:str.bin"), true, 0));
        BLWString wide(u"kept");
        EXPECT_FALSE(in.ReadString(&wide));
        EXPECT_EQ(std::u16string(wide.GetText()), u"kept");
    }
    // Two units need four bytes: three do not do.
    WriteFile("game/data/wide.bin", std::string("\x02\0\0\0abc", 7));
    BLFileStream in;
    ASSERT_TRUE(in.OpenRead(W("base:wide.bin"), true, 0));
    BLWString wide(u"kept");
    EXPECT_FALSE(in.ReadString(&wide));
}

TEST_F(BLFileStreamTest, TheDeviceComesFromThePath)
{
    WriteFile("home/plain.bin", "z");
    BLFileStream stream;
    // No colon: the local device.
    EXPECT_TRUE(stream.OpenRead(W((mRoot / "home/plain.bin").string()), false, 0));
    char c = 0;
    EXPECT_TRUE(stream.ReadChar(&c));
    EXPECT_EQ(c, 'z');
    EXPECT_TRUE(stream.OpenRead(W("local:" + (mRoot / "home/plain.bin").string()), false, 0));
    // An unknown device fails, as do a missing file and an overlong path.
    EXPECT_FALSE(stream.OpenRead(W("nodevice:plain.bin"), true, 0));
    // The stream was open on another file before this attempt, so a failed open does not leave the
    // earlier file in place.
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.OpenRead(W("base:missing.bin"), true, 0));
    EXPECT_FALSE(stream.OpenRead(W("base:" + std::string(1100, 'a')), true, 0));
    // With no file open a read reports failure, so callers that missed the failed open still get
    // false here.
    EXPECT_FALSE(stream.ReadChar(&c));
}
