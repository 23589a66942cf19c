/*
 * Checks how archives lay out their bytes: values are written, the raw file is compared with bytes
 * put together by hand, and the values are read back. One table of values drives both the plain
 * layout test and the typed one, each row carrying its writer, its expected bytes and a reader
 * that judges the result. Values carry no names in the file, so reads must follow the order of the
 * writes. The other tests cover damaged lengths, particle states, scratch blocks, packing, random
 * input and writes that are discarded instead of committed.
 */
#include "ge_baselib/EArchive.h"
#include "FileSystemTestTree.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Copies the integer's bytes as they lie in memory, so the result is little-endian on a
// little-endian host: Le32(3) gives 03 00 00 00.
std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// The vector row takes the first three values, the float4 row all four.
const float kVec[4] = {1.0f, -2.0f, 0.5f, 3.0f};
// The 3x3 row takes the first nine values in sequence, so its payload is 1 to 9 and not the corner
// of the 4x4 matrix.
const float kMat[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::string FloatBytes(const float* v, int n)
{
    return std::string(reinterpret_cast<const char*>(v), 4 * n);
}

// One value: how it is written, the bytes of its payload, its type code and
// how it reads back.
struct Value
{
    // Printed when a row fails, and also compared by PayloadOf and TypedPayloadOf to find the
    // position row, so renaming that row breaks both.
    const char* name;
    std::function<int32_t(EArchive&)> write;
    // What the write call must answer. For texts and blocks it includes the four length bytes, so
    // "abc" answers 7.
    int32_t result;
    // Only typed files hold this code; the plain file is built from the payload alone.
    EArchive::TypeCode code;
    std::string bytes;
    // Must consume exactly its own value, because the next row's reader goes on from where this
    // one stops.
    std::function<bool(EArchive&)> readBack;
};

std::vector<Value> Values()
{
    using A = EArchive;
    // Payloads with a zero byte inside are built with an explicit length or joined from pieces,
    // since a std::string made from a bare literal stops at the first zero. The four bytes of 1.0f
    // would otherwise come out empty.
    return {
        {"char", [](A& a) { return a.WriteChar(-2); }, 1, A::kTypeChar, "\xFE",
         [](A& a)
         {
             char v = 0;
             return a.ReadChar(&v) == 1 && v == -2;
         }},
        {"float", [](A& a) { return a.WriteFloat(1.0f); }, 4, A::kTypeFloat, std::string("\0\0\x80\x3F", 4),
         [](A& a)
         {
             float v = 0;
             return a.ReadFloat(&v) == 4 && v == 1.0f;
         }},
        {"int", [](A& a) { return a.WriteInt(-16909061); }, 4, A::kTypeInt, "\xFB\xFC\xFD\xFE",
         [](A& a)
         {
             // -16909061 is 0xFEFDFCFB, so with the low byte first the file holds FB FC FD FE.
             // Four different bytes make a wrong order show.
             int32_t v = 0;
             return a.ReadInt(&v) == 4 && v == -16909061;
         }},
        {"count", [](A& a) { return a.WriteCount(0x01020304u); }, 4, A::kTypeCount, "\x04\x03\x02\x01",
         [](A& a)
         {
             uint32_t v = 0;
             return a.ReadCount(&v) == 4 && v == 0x01020304u;
         }},
        {"text", [](A& a) { return a.WriteText("abc"); }, 7, A::kTypeText, Le32(3) + "abc",
         [](A& a)
         {
             // The read answers 3, the characters without the length bytes that the write counted.
             // A capacity of 4 is the three characters and their terminator, so the old text's
             // buffer size must not linger as something larger.
             BLString s("old");
             return a.ReadString(&s) == 3 && std::strcmp(s.GetText(), "abc") == 0 && s.GetCapacity() == 4;
         }},
        {"vector", [](A& a) { return a.WriteVector(kVec); }, 12, A::kTypeVector, FloatBytes(kVec, 3),
         [](A& a)
         {
             float v[3] = {};
             return a.ReadVector(v) == 12 && std::memcmp(v, kVec, 12) == 0;
         }},
        {"bool", [](A& a) { return a.WriteBool(true); }, 1, A::kTypeBool, "\x01",
         [](A& a)
         {
             bool v = false;
             return a.ReadBool(&v) == 1 && v;
         }},
        {"matrix3x3", [](A& a) { return a.WriteMatrix3x3(kMat); }, 36, A::kTypeMatrix3x3, FloatBytes(kMat, 9),
         [](A& a)
         {
             float v[9] = {};
             return a.ReadMatrix3x3(v) == 36 && std::memcmp(v, kMat, 36) == 0;
         }},
        {"matrix4x4", [](A& a) { return a.WriteMatrix4x4(kMat); }, 64, A::kTypeMatrix4x4,
         FloatBytes(kMat, 16),
         [](A& a)
         {
             float v[16] = {};
             return a.ReadMatrix4x4(v) == 64 && std::memcmp(v, kMat, 64) == 0;
         }},
        {"uchar", [](A& a) { return a.WriteUChar(0xAB); }, 1, A::kTypeUChar, "\xAB",
         [](A& a)
         {
             uint8_t v = 0;
             return a.ReadUChar(&v) == 1 && v == 0xAB;
         }},
        {"ushort", [](A& a) { return a.WriteUShort(0x1234); }, 2, A::kTypeUShort, "\x34\x12",
         [](A& a)
         {
             uint16_t v = 0;
             return a.ReadUShort(&v) == 2 && v == 0x1234;
         }},
        {"short", [](A& a) { return a.WriteShort(-2); }, 2, A::kTypeShort, "\xFE\xFF",
         [](A& a)
         {
             int16_t v = 0;
             return a.ReadShort(&v) == 2 && v == -2;
         }},
        {"long", [](A& a) { return a.WriteLong(-1); }, 4, A::kTypeLong, "\xFF\xFF\xFF\xFF",
         [](A& a)
         {
             int32_t v = 0;
             return a.ReadLong(&v) == 4 && v == -1;
         }},
        {"wide text", [](A& a) { return a.WriteWideText(u"\u00e9\u20ac"); }, 8, A::kTypeWideText,
         Le32(2) + "\xE9" + std::string(1, '\0') + "\xAC\x20",
         [](A& a)
         {
             // The stored length counts 16-bit units, here 2, while the read answers bytes, here
             // 4. The units E9 00 and AC 20 cover one with a zero high byte and one without.
             BLWString s(u"old");
             return a.ReadString(&s) == 4 && s.Length() == 2 && s.GetAt(0) == u'\u00e9' &&
                    s.GetAt(1) == u'\u20ac';
         }},
        {"block", [](A& a) { return a.WriteBlock("\x01\x02\x03", 3); }, 7, A::kTypeBlock,
         Le32(3) + "\x01\x02\x03",
         [](A& a)
         {
             // The archive allocates the block and the caller frees it. The length is tested
             // first, so a refused read never reaches memcmp with a null pointer.
             void* block = nullptr;
             const bool ok = a.ReadBlock(&block) == 3 && std::memcmp(block, "\x01\x02\x03", 3) == 0;
             kit::HeapFree(block);
             return ok;
         }},
        {"float4", [](A& a) { return a.WriteFloat4(kVec); }, 16, A::kTypeFloat4, FloatBytes(kVec, 4),
         [](A& a)
         {
             float v[4] = {};
             return a.ReadFloat4(v) == 16 && std::memcmp(v, kVec, 16) == 0;
         }},
        {"colour", [](A& a) { return a.WriteColor(BLColor(uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4})); },
         4, A::kTypeColor, "\x01\x02\x03\x04",
         [](A& a)
         {
             // Starts with other values in all four channels, so a channel the read left out would
             // be noticed.
             BLColor c(uint8_t{9}, uint8_t{9}, uint8_t{9}, uint8_t{9});
             return a.ReadColor(&c) == 4 && c == BLColor(uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4});
         }},
        // written through other operations, laid out as one of the above
        {"null text", [](A& a) { return a.WriteText(nullptr); }, 4, A::kTypeText, Le32(0),
         [](A& a)
         {
             BLString s("kept"); // an empty text leaves the string as it was
             return a.ReadString(&s) == 0 && std::strcmp(s.GetText(), "kept") == 0;
         }},
        {"empty wide string", [](A& a) { return a.WriteString(BLWString(u"")); }, 4, A::kTypeWideText,
         Le32(0),
         [](A& a)
         {
             BLWString s(u"kept");
             return a.ReadString(&s) == 0 && s == u"kept";
         }},
        {"null block", [](A& a) { return a.WriteBlock(nullptr, 9); }, 4, A::kTypeBlock, Le32(0),
         [](A& a)
         {
             // The archive's own address serves as a marker: an empty block must leave the
             // caller's pointer as it was, not set it to null.
             void* block = &a;
             return a.ReadBlock(&block) == 0 && block == &a;
         }},
        {"position",
         [](A& a)
         {
             // Each coordinate is cut to a short: 100.9 becomes 100, -3.7 becomes -3, and 70000
             // wraps to 70000 - 65536 = 4464. The write answers 2, the size of one short, although
             // three go out; the read answers 6.
             const float p[3] = {100.9f, -3.7f, 70000.0f};
             return a.WritePosition(p);
         },
         2, A::kTypeShort, "\x70\x11",
         [](A& a)
         {
             float p[3] = {};
             return a.ReadPosition(p) == 6 && p[0] == 100.0f && p[1] == -3.0f && p[2] == 4464.0f;
         }},
    };
}

// The position above writes three shorts; the table's bytes hold the first.
std::string PayloadOf(const Value& v)
{
    // The last coordinate comes first in the file: 70 11 is 4464, FD FF is -3 and 64 00 is 100.
    // The length of 6 is given because the final byte is zero.
    if (std::strcmp(v.name, "position") == 0)
        return std::string("\x70\x11\xFD\xFF\x64\x00", 6);
    return v.bytes;
}

// In a typed file the code stands before the whole value, ahead of the length for texts and
// blocks. A position is three separate shorts, each with its own code, so it takes 18 bytes
// instead of 6.
std::string TypedPayloadOf(const Value& v)
{
    if (std::strcmp(v.name, "position") == 0)
        return Le32(EArchive::kTypeShort) + "\x70\x11" + Le32(EArchive::kTypeShort) + "\xFD\xFF" +
               Le32(EArchive::kTypeShort) + std::string("\x64\x00", 2);
    return Le32(v.code) + v.bytes;
}

// An effect whose state is just a string, recording how the archive called it.
class FakeEffect : public IParticleEffectState
{
public:
    int32_t SaveState(void* buffer, int32_t capacity) override
    {
        // Recorded before the size check, so the offered capacity is known for a refused state
        // too.
        mCapacitySeen = capacity;
        // Refuses before copying anything, so a state that is too large never runs past the
        // buffer.
        if (static_cast<int32_t>(mState.size()) > capacity)
            return -1;
        std::memcpy(buffer, mState.data(), mState.size());
        return static_cast<int32_t>(mState.size());
    }
    int32_t LoadState(const void* data, int32_t size) override
    {
        // Takes a copy, so the state outlives the buffer it was loaded from.
        mState.assign(static_cast<const char*>(data), static_cast<size_t>(size));
        ++mLoads;
        return size;
    }
    std::string mState;
    int32_t mCapacitySeen = 0;
    // Tells a load that never happened from a load of zero bytes; mState is empty after both.
    int mLoads = 0;
};

} // namespace

// Raw answers "<missing>" for a file that cannot be read, so a comparison fails with a readable
// text instead of touching an empty optional.
class EArchiveTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
    }

    // The raw bytes of a file through the file system.
    std::string Raw(const std::string& url) { return ReadUrl(url).value_or("<missing>"); }
};

TEST_F(EArchiveTest, CreatedFileIsFlagHeaderBlockThenValues)
{
    {
        // The archive's destructor closes and commits the file, so the raw bytes can only be
        // compared after this scope ends.
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:one.arc", "HEADR", 5, BLFM_WRITE));
        EXPECT_TRUE(archive.IsCreated());
        EXPECT_FALSE(archive.IsTyped());
        EXPECT_EQ(archive.WriteInt(7), 4);
    }
    EXPECT_EQ(Raw("save:one.arc"), std::string("\0", 1) + Le32(5) + "HEADR" + Le32(7));

    EArchive reader;
    void* header = nullptr;
    int32_t length = -1;
    ASSERT_TRUE(reader.Open("save:one.arc", &header, &length, BLFM_READ, false));
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(header, "HEADR", 5), 0);
    // Open allocated the header block; from there on it belongs to the caller.
    kit::HeapFree(header);
    int32_t v = 0;
    EXPECT_EQ(reader.ReadInt(&v), 4);
    EXPECT_EQ(v, 7);
    // 1 flag byte, 4 for the header length, 5 of header and 4 for the int.
    EXPECT_EQ(reader.GetFileSize(), 14);
}

TEST_F(EArchiveTest, EveryTypeHasItsByteLayoutAndRoundTrips)
{
    const std::vector<Value> values = Values();
    // A zero flag for an untyped file, then the length of the empty header. The loop below appends
    // each payload as its value is written.
    std::string expected = std::string("\0", 1) + Le32(0);
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create(u"save:all.arc", nullptr, 0, BLFM_WRITE));
        for (const Value& v : values)
        {
            EXPECT_EQ(v.write(archive), v.result) << v.name;
            expected += PayloadOf(v);
        }
    }
    EXPECT_EQ(Raw("save:all.arc"), expected);

    // Streaming and preloading take different ways through the archive and have to give the same
    // answers.
    for (bool preload : {false, true})
    {
        EArchive reader;
        // Both outputs start with wrong values, which proves that Open itself sets them to null
        // and 0 when the header is empty.
        void* header = &reader;
        int32_t length = -1;
        ASSERT_TRUE(reader.Open(u"save:all.arc", &header, &length, BLFM_READ, preload));
        EXPECT_EQ(length, 0);
        EXPECT_EQ(header, nullptr);
        for (const Value& v : values)
            EXPECT_TRUE(v.readBack(reader)) << v.name << (preload ? " preloaded" : "");
        int32_t extra = 5;
        // Nothing may remain here: a reader that consumed too little would leave bytes for this
        // int.
        EXPECT_EQ(reader.ReadInt(&extra), 0);
    }
}

// Typed files are only read: built here by hand, a code before the header
// length and before each value; the codes are skipped without being checked.
TEST_F(EArchiveTest, TypedFilesReadTheSameWhateverTheirCodes)
{
    const std::vector<Value> values = Values();
    for (bool scrambleCodes : {false, true})
    {
        // Flag 1 marks the file as typed, and the header is then stored like any other block:
        // code, length 2, contents.
        std::string file = std::string("\x01", 1) + Le32(EArchive::kTypeBlock) + Le32(2) + "hd";
        for (const Value& v : values)
        {
            std::string typed = TypedPayloadOf(v);
            // Only the value's leading code is replaced, so the position row keeps the right codes
            // on its second and third shorts.
            if (scrambleCodes)
                typed.replace(0, 4, Le32(EArchive::kTypeColor)); // a wrong code changes nothing
            file += typed;
        }
        // the in-place reads skip the codes as well
        file += Le32(EArchive::kTypeInt) + Le32(77);
        WriteUrl("save:typed.arc", file);

        EArchive reader;
        void* header = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(reader.Open("save:typed.arc", &header, &length, BLFM_READ, false));
        EXPECT_TRUE(reader.IsTyped());
        ASSERT_EQ(length, 2);
        EXPECT_EQ(std::memcmp(header, "hd", 2), 0);
        kit::HeapFree(header);
        for (const Value& v : values)
            EXPECT_TRUE(v.readBack(reader)) << v.name;
        int32_t last = 0;
        // The answer is 4 and not 8: the skipped code is not counted.
        EXPECT_EQ(reader.TakeInt(&last), 4);
        EXPECT_EQ(last, 77);
    }
}

TEST_F(EArchiveTest, DamagedFilesAreRefusedWithoutAllocating)
{
    // a header longer than the file, a negative one, an empty file
    for (const std::string& bytes :
         {std::string("\0", 1) + Le32(100) + "abc", std::string("\0", 1) + Le32(-4), std::string(),
          std::string("\0\x05\x00", 3)})
    {
        // The last of the four cases has the flag but only two of the four bytes of the header
        // length.
        WriteUrl("save:bad.arc", bytes);
        EArchive reader;
        void* header = nullptr;
        int32_t length = -7;
        EXPECT_FALSE(reader.Open("save:bad.arc", &header, &length, BLFM_READ, false)) << bytes.size();
        // A refused Open hands out no block, so the caller has nothing to free.
        EXPECT_EQ(header, nullptr);
        int32_t v = 3;
        EXPECT_EQ(reader.ReadInt(&v), 0); // no file is left open
        EXPECT_EQ(v, 3);
    }

    // lengths beyond what remains: texts, wide texts and blocks all fail
    WriteUrl("save:lying.arc", std::string("\0", 1) + Le32(0) + Le32(0x7FFFFFF0) + Le32(0x40000000) +
                                   Le32(-1) + Le32(6) + "abcdef");
    EArchive reader;
    ASSERT_TRUE(reader.Open("save:lying.arc", nullptr, nullptr, BLFM_READ, true));
    BLString s("keep");
    // The lengths in the file stand in the order of the reads: 0x7FFFFFF0 for this text,
    // 0x40000000 for the wide text, -1 for the block and 6 for the buffer of four.
    EXPECT_EQ(reader.ReadString(&s), 0);
    EXPECT_STREQ(s.GetText(), "keep");
    BLWString w(u"keep");
    // 0x40000000 units are 0x80000000 bytes, one more than int32_t can hold, so this length also
    // tests the doubling.
    EXPECT_EQ(reader.ReadString(&w), 0);
    EXPECT_EQ(w, u"keep");
    void* block = nullptr;
    EXPECT_EQ(reader.ReadBlock(&block), 0);
    EXPECT_EQ(block, nullptr);
    // a block that does not fit the caller's buffer: nothing copied, 0
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(reader.ReadBlock(buffer, 4), 0);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST_F(EArchiveTest, BlockIntoTheCallersBufferNeedsRoomForIt)
{
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:blocks.arc", nullptr, 0, BLFM_WRITE));
        archive.WriteBlock("1234", 4);
        archive.WriteBlock("1234", 4);
        archive.WriteInt(9);
    }
    EArchive reader;
    ASSERT_TRUE(reader.Open("save:blocks.arc", nullptr, nullptr, BLFM_READ, false));
    char small[3] = {};
    char exact[4] = {};
    // The refused block must still be passed over whole. If its contents stayed unread, the next
    // call would take the characters "1234" for a length.
    EXPECT_EQ(reader.ReadBlock(small, 3), 0);
    EXPECT_EQ(reader.ReadBlock(exact, 4), 4);
    EXPECT_EQ(std::string(exact, 4), "1234");
    int32_t v = 0;
    EXPECT_EQ(reader.ReadInt(&v), 4);
    EXPECT_EQ(v, 9);
}

TEST_F(EArchiveTest, ParticleStatesTravelAsBlocks)
{
    FakeEffect saved;
    saved.mState = "layer-state";
    FakeEffect tooBig;
    // One byte over the buffer, the smallest state that SaveState has to refuse.
    tooBig.mState.assign(EArchive::kParticleBufferSize + 1, 'x');
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:fx.arc", nullptr, 0, BLFM_WRITE));
        // The state has 11 characters, and a block write of 11 bytes answers 15 with its length.
        // The call answers the sum, 26.
        EXPECT_EQ(archive.WriteParticleEffect(&saved), 11 + 15);
        EXPECT_EQ(saved.mCapacitySeen, EArchive::kParticleBufferSize);
        EXPECT_EQ(archive.WriteParticleEffect(&tooBig), 0); // refused, an empty block keeps the file in step
        // No effect means no block at all. If one were written here, the ReadInt at the end would
        // find its zero length instead of 5.
        EXPECT_EQ(archive.WriteParticleEffect(nullptr), 0);
        archive.WriteInt(5);
    }
    EArchive reader;
    ASSERT_TRUE(reader.Open("save:fx.arc", nullptr, nullptr, BLFM_READ, false));
    FakeEffect loaded;
    EXPECT_EQ(reader.ReadParticleEffect(&loaded), 11);
    EXPECT_EQ(loaded.mState, "layer-state");
    FakeEffect empty;
    EXPECT_EQ(reader.ReadParticleEffect(&empty), 0);
    // An empty block must not reach LoadState, or it would wipe the state the effect already has.
    EXPECT_EQ(empty.mLoads, 0);
    int32_t v = 0;
    EXPECT_EQ(reader.ReadInt(&v), 4);
    EXPECT_EQ(v, 5);
}

TEST_F(EArchiveTest, ScratchBlocksAreNumberedAndReleased)
{
    EArchive archive;
    const int32_t a = archive.AllocBlock(16);
    const int32_t b = archive.AllocBlock(0);
    // The counter is shared by the whole program, so earlier archives may have moved it. Only the
    // sign and the distance between numbers can be checked.
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    ASSERT_NE(archive.GetBlock(a), nullptr);
    std::memset(archive.GetBlock(a), 0x11, 16);
    EXPECT_TRUE(archive.FreeBlock(a));
    // A released number stays invalid: freeing it again answers false and GetBlock answers null.
    EXPECT_FALSE(archive.FreeBlock(a));
    EXPECT_EQ(archive.GetBlock(a), nullptr);
    EArchive other;
    EXPECT_EQ(other.AllocBlock(8), b + 1); // the numbers are program-wide
    // b and the other archive's block go with their archives
}

TEST_F(EArchiveTest, PackCompressesWhatTheArchiveWrote)
{
    {
        EArchive opened;
        WriteUrl("save:plain.arc", std::string("\0", 1) + Le32(0));
        ASSERT_TRUE(opened.Open("save:plain.arc", nullptr, nullptr, BLFM_READ, false));
        EXPECT_FALSE(opened.Pack()); // only a created archive packs
        EXPECT_EQ(Raw("save:plain.arc"), std::string("\0", 1) + Le32(0));
    }

    EArchive archive;
    ASSERT_TRUE(archive.Create("save:pack.arc", "H", 1, BLFM_WRITE));
    // Repeating digits compress well. Uncompressed the file is 1 + 4 + 1 + 500 * 4 = 2006 bytes,
    // the figure used below.
    for (int i = 0; i < 500; ++i)
        archive.WriteInt(i % 10);
    EXPECT_TRUE(archive.Pack());
    // The file is compressed on disk and reads back through the file system.
    const std::string onDisk = ReadFile("xdg/" + U(fs_savesubfolder.GetWideText()) + "pack.arc");
    // Five 32-bit words of file header come before the compressed data. The bytes are taken
    // straight from disk because the file system would hand them back already inflated.
    ASSERT_GT(onDisk.size(), 20u);
    EXPECT_LT(onDisk.size(), 2006u);
    EXPECT_EQ(onDisk.substr(0, 4), Le32(static_cast<int32_t>(BLFile::kHeaderMagicStart)));
    {
        EArchive reader;
        void* header = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(reader.Open("save:pack.arc", &header, &length, BLFM_READ, false));
        kit::HeapFree(header);
        // The size reported for a compressed file is that of its contents, not the smaller one on
        // disk.
        EXPECT_EQ(reader.GetFileSize(), 2006);
        for (int i = 0; i < 500; ++i)
        {
            int32_t v = -1;
            ASSERT_EQ(reader.ReadInt(&v), 4);
            ASSERT_EQ(v, i % 10);
        }
    }
    // The archive's file was committed by the first Pack: writes go nowhere now.
    EXPECT_EQ(archive.WriteInt(1), 0);
    // A second Pack counts as success and only leaves a note on the console.
    EXPECT_TRUE(archive.Pack());
    EXPECT_TRUE(mConsole->Has("The File is already packed"));
}

TEST_F(EArchiveTest, MemoryArchiveWithoutAStreamFactoryDoesNothing)
{
    // The base library alone installs no stream factory.
    EMemoryArchive archive;
    // With no stream behind it, each operation answers 0 and a read leaves the caller's value
    // untouched.
    EXPECT_EQ(archive.GetStream(), nullptr);
    EXPECT_EQ(archive.WriteInt(1), 0);
    int32_t v = 4;
    EXPECT_EQ(archive.ReadInt(&v), 0);
    EXPECT_EQ(v, 4);
}

// Random bytes opened as archives and read as random values.
TEST_F(EArchiveTest, FuzzedFilesAreReadSafely)
{
    // A fixed seed repeats the same files and reads on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(31);
    for (int round = 0; round < 150; ++round)
    {
        std::string bytes(rng() % 80, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() % 3 == 0 ? 0 : rng());
        // Only 0 or 1, so that both plain and typed files come up.
        if (!bytes.empty())
            bytes[0] = static_cast<char>(rng() % 2);
        // In a plain file these four bytes are the header length, and 0 to 5 is short enough for
        // many files to open and reach the reads below. In a typed file they are the skipped code,
        // and the length stays random.
        if (bytes.size() >= 5)
            std::memcpy(&bytes[1], Le32(static_cast<int32_t>(rng() % 6)).data(), 4);
        WriteUrl("save:fuzz.arc", bytes);
        EArchive reader;
        void* header = nullptr;
        if (!reader.Open("save:fuzz.arc", &header, nullptr, BLFM_READ, rng() % 2 == 0))
            continue;
        kit::HeapFree(header);
        for (int step = 0; step < 10; ++step)
        {
            // No answer is checked here. What counts is that each read returns without touching
            // memory it does not own.
            switch (rng() % 6)
            {
            case 0:
            {
                // Starts as null, because a refused read may leave the pointer alone and it is
                // freed either way.
                char* t = nullptr;
                reader.ReadText(&t);
                kit::HeapFree(t);
                break;
            }
            case 1:
            {
                void* b = nullptr;
                reader.ReadBlock(&b);
                kit::HeapFree(b);
                break;
            }
            case 2:
            {
                BLWString w;
                reader.ReadString(&w);
                break;
            }
            case 3:
            {
                char buffer[8];
                reader.ReadBlock(buffer, 8);
                break;
            }
            case 4:
            {
                FakeEffect fx;
                reader.ReadParticleEffect(&fx);
                break;
            }
            default:
            {
                float p[3];
                reader.ReadPosition(p);
            }
            }
        }
    }
}

namespace
{

// Adds nothing to the fixture, but gives these tests a suite name of their own.
class DiscardTest : public EArchiveTest
{
};

// A discarded write never replaces the old file, however it was written:
// plain, compressed, through the archive; a new file is not created at all.
TEST_F(DiscardTest, ADiscardedWriteLeavesTheOldFileAsItWas)
{
    struct Case
    {
        const char* name;
        int32_t flags;
    };
    for (const Case& c : {Case{"plain", 0}, Case{"compressed", BLFF_COMPRESSED}})
    {
        ASSERT_TRUE(WriteUrl("save:keep.bin", "old contents")) << c.name;
        BLFile* file = BLFileSystem::GetInstance()->Open(W("save:keep.bin"), BLFM_WRITE, false, c.flags);
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_EQ(file->Write("new", 3), 3) << c.name;
        // Discard takes the pointer by reference, closes the file and clears it, so the caller is
        // not left with a dangling pointer.
        EXPECT_TRUE(BLFileSystem::GetInstance()->Discard(file)) << c.name;
        EXPECT_EQ(file, nullptr) << c.name;
        EXPECT_EQ(Raw("save:keep.bin"), "old contents") << c.name;
    }

    ASSERT_TRUE(WriteUrl("save:game.arc", "old archive"));
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:game.arc", "HEADR", 5, BLFM_WRITE));
        EXPECT_EQ(archive.WriteInt(7), 4);
        EXPECT_TRUE(archive.Discard());
        // closed: nothing more is written, and the destructor commits nothing
        EXPECT_EQ(archive.WriteInt(8), 0);
    }
    EXPECT_EQ(Raw("save:game.arc"), "old archive");

    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:fresh.arc", nullptr, 0, BLFM_WRITE));
        // By now Create has already written the flag and the empty header, and these too must
        // vanish.
        EXPECT_TRUE(archive.Discard());
    }
    EXPECT_FALSE(ReadUrl("save:fresh.arc").has_value());
    // no temporary file is left beside them
    const std::filesystem::path folder =
        std::filesystem::path(U(BLFileSystem::GetInstance()->TransformFilename(W("save:game.arc"))))
            .parent_path();
    // An empty path would make the directory iterator throw instead of failing the test cleanly.
    ASSERT_FALSE(folder.empty());
    // A name that begins with a dot is taken as the sign of a temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Discarding a file opened for reading is an ordinary close; an ordinary
// close still commits.
TEST_F(DiscardTest, ReadingFilesAndOrdinaryClosesAreUnchanged)
{
    ASSERT_TRUE(WriteUrl("save:data.bin", "abc"));
    BLFile* file = BLFileSystem::GetInstance()->Open(W("save:data.bin"), BLFM_READ, false, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->IsDiscarded());
    EXPECT_TRUE(BLFileSystem::GetInstance()->Discard(file));
    EXPECT_EQ(Raw("save:data.bin"), "abc");
    // The pointer is null since the call above; discarding no file counts as success.
    EXPECT_TRUE(BLFileSystem::GetInstance()->Discard(file));

    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:data.bin", nullptr, 0, BLFM_WRITE));
        EXPECT_EQ(archive.WriteInt(1), 4);
        EXPECT_TRUE(archive.Close());
        // Read while the archive object still exists, so it is Close that committed the bytes. The
        // same check after the scope shows that the destructor changes nothing more.
        EXPECT_EQ(Raw("save:data.bin"), std::string("\0", 1) + Le32(0) + Le32(1));
    }
    EXPECT_EQ(Raw("save:data.bin"), std::string("\0", 1) + Le32(0) + Le32(1));
}

} // namespace

namespace
{

// The checked text read tells an empty text from one the file cannot hold,
// which the plain read answers alike.
TEST_F(EArchiveTest, CheckedTextReadsTellEmptyFromDamaged)
{
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:texts.arc", nullptr, 0, BLFM_WRITE));
        archive.WriteString(BLWString(u"wide"));
        archive.WriteString(BLString(""));
        archive.WriteString(BLString("narrow"));
    }
    const std::string whole = Raw("save:texts.arc");
    // Cuts the last two characters: the final text still claims 6, but only "narr" is left.
    ASSERT_TRUE(WriteUrl("save:cut.arc", whole.substr(0, whole.size() - 2)));

    for (const char* name : {"save:texts.arc", "save:cut.arc"})
    {
        SCOPED_TRACE(name);
        EArchive reader;
        ASSERT_TRUE(reader.Open(name, nullptr, nullptr, BLFM_READ, false));
        BLWString wide(u"old");
        EXPECT_TRUE(reader.ReadStringChecked(&wide));
        EXPECT_TRUE(wide == BLWString(u"wide"));
        BLString empty("old");
        EXPECT_TRUE(reader.ReadStringChecked(&empty));
        // An empty string may hold no buffer at all, so null and "" are both accepted.
        EXPECT_STREQ(empty.GetText() != nullptr ? empty.GetText() : "", "");
        BLString last("old");
        const bool complete = std::string(name) == "save:texts.arc";
        // Only the last text differs between the two files. The reads before it must succeed in
        // both, and in the cut file the refused read leaves "old" in place.
        EXPECT_EQ(reader.ReadStringChecked(&last), complete);
        EXPECT_STREQ(last.GetText(), complete ? "narrow" : "old");
    }
}

} // namespace
