// Archive files of many values: writes gather in pieces before they reach the
// file, reads take the values from pieces read ahead. The bytes, the answers
// and the refusals stay the same wherever a value meets the edge of a piece.

#include "DeflatedBytes.h"
#include "FileSystemTestTree.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

// The size of the pieces the archive reads ahead, and of those it gathers
// its writes in.
constexpr int32_t kPiece = 65536;
constexpr int32_t kWritePiece = 1 << 20;

std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

std::string Le16(int16_t v)
{
    std::string s(2, '\0');
    std::memcpy(s.data(), &v, 2);
    return s;
}

using vxtest::Deflated;

std::string CompressedHeader(uint32_t size)
{
    return Le32(static_cast<int32_t>(BLFile::kHeaderMagicStart)) + Le32(BLFF_COMPRESSED) +
           Le32(static_cast<int32_t>(size)) + Le32(0) + Le32(static_cast<int32_t>(BLFile::kHeaderMagicEnd));
}

// One value of the run: its kind and what it holds.
struct Step
{
    enum Kind
    {
        kInt,
        kShort,
        kChar,
        kVector,
        kText,
        kWideText,
        kBlock,
        kBool,
        kKinds
    };
    Kind kind;
    int32_t number = 0;
    std::string bytes; // texts and blocks
};

// A fixed run of mixed values over several pieces, with texts and blocks of
// every size up to well over a piece, so that values start, end and lie
// across piece edges at many offsets.
std::vector<Step> MixedRun()
{
    std::mt19937 random(4100);
    std::vector<Step> run;
    int64_t bytes = 0;
    bool wholePieceBlock = false;
    while (bytes < 2 * kWritePiece + kPiece)
    {
        Step step{static_cast<Step::Kind>(random() % Step::kKinds), 0, {}};
        step.number = static_cast<int32_t>(random());
        if (step.kind == Step::kText || step.kind == Step::kWideText || step.kind == Step::kBlock)
        {
            const uint32_t pick = random() % 16;
            size_t length = pick == 0   ? kPiece + 1 + random() % 9000
                            : pick == 1 ? kPiece - 4 - random() % 4
                                        : 1 + random() % 700;
            // once, past the first gathered piece: a block larger than a
            // whole one
            if (step.kind == Step::kBlock && bytes > kWritePiece && !wholePieceBlock)
            {
                length = kWritePiece + 3;
                wholePieceBlock = true;
            }
            step.bytes.resize(length);
            for (char& c : step.bytes)
                c = static_cast<char>('a' + random() % 26);
        }
        run.push_back(step);
        const int64_t fixed[Step::kKinds] = {4, 2, 1, 12, 4, 4, 4, 1};
        const int64_t unit = step.kind == Step::kWideText ? 2 : 1;
        bytes += fixed[step.kind] + unit * static_cast<int64_t>(step.bytes.size());
    }
    return run;
}

// Whether the step's fixed-size value goes through the in-place operations
// (PutInt, TakeInt and their kind) or the virtual ones: the run mixes both.
bool Direct(const Step& step)
{
    return ((step.number >> 9) & 1) != 0;
}

// Writes the step and answers its bytes in the file.
std::string WriteStep(EArchive& archive, const Step& step)
{
    const bool direct = Direct(step);
    switch (step.kind)
    {
    case Step::kInt:
        EXPECT_EQ(direct ? archive.PutInt(step.number) : archive.WriteInt(step.number), 4);
        return Le32(step.number);
    case Step::kShort:
    {
        const auto v = static_cast<int16_t>(step.number);
        EXPECT_EQ(direct ? archive.PutShort(v) : archive.WriteShort(v), 2);
        return Le16(v);
    }
    case Step::kChar:
    {
        const auto v = static_cast<char>(step.number);
        EXPECT_EQ(direct ? archive.PutChar(v) : archive.WriteChar(v), 1);
        return std::string(1, v);
    }
    case Step::kVector:
    {
        const float v[3] = {static_cast<float>(step.number), 0.5f, -2.0f};
        EXPECT_EQ(direct ? archive.PutVector(v) : archive.WriteVector(v), 12);
        return std::string(reinterpret_cast<const char*>(v), 12);
    }
    case Step::kText:
        EXPECT_EQ(archive.WriteString(BLString(step.bytes.c_str())),
                  static_cast<int32_t>(step.bytes.size()) + 4);
        return Le32(static_cast<int32_t>(step.bytes.size())) + step.bytes;
    case Step::kWideText:
    {
        std::u16string wide(step.bytes.begin(), step.bytes.end());
        EXPECT_EQ(archive.WriteString(BLWString(wide.c_str())), static_cast<int32_t>(wide.size()) * 2 + 4);
        return Le32(static_cast<int32_t>(wide.size())) +
               std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    }
    case Step::kBlock:
        EXPECT_EQ(archive.WriteBlock(step.bytes.data(), static_cast<int32_t>(step.bytes.size())),
                  static_cast<int32_t>(step.bytes.size()) + 4);
        return Le32(static_cast<int32_t>(step.bytes.size())) + step.bytes;
    case Step::kBool:
    {
        const bool v = (step.number & 1) != 0;
        EXPECT_EQ(direct ? archive.PutBool(v) : archive.WriteBool(v), 1);
        return std::string(1, static_cast<char>(step.number & 1));
    }
    case Step::kKinds:
        break;
    }
    return {};
}

// Reads the step back; false when it differs from what was written.
bool ReadStep(EArchive& archive, const Step& step)
{
    // read the other way than it was written
    const bool direct = !Direct(step);
    switch (step.kind)
    {
    case Step::kInt:
    {
        int32_t v = 0;
        return (direct ? archive.TakeInt(&v) : archive.ReadInt(&v)) == 4 && v == step.number;
    }
    case Step::kShort:
    {
        int16_t v = 0;
        return (direct ? archive.TakeShort(&v) : archive.ReadShort(&v)) == 2 &&
               v == static_cast<int16_t>(step.number);
    }
    case Step::kChar:
    {
        char v = 0;
        return (direct ? archive.TakeChar(&v) : archive.ReadChar(&v)) == 1 &&
               v == static_cast<char>(step.number);
    }
    case Step::kVector:
    {
        float v[3] = {};
        return (direct ? archive.TakeVector(v) : archive.ReadVector(v)) == 12 &&
               v[0] == static_cast<float>(step.number) && v[1] == 0.5f && v[2] == -2.0f;
    }
    case Step::kText:
    {
        // the three text readers take turns
        if (step.bytes.size() % 3 == 0)
        {
            char* text = nullptr;
            const int32_t n = archive.ReadText(&text);
            const bool same =
                text != nullptr && n == static_cast<int32_t>(step.bytes.size()) && step.bytes == text;
            kit::HeapFree(text);
            return same;
        }
        BLString s;
        if (step.bytes.size() % 3 == 1)
            return archive.ReadStringChecked(&s) && step.bytes == s.GetText();
        return archive.ReadString(&s) == static_cast<int32_t>(step.bytes.size()) && step.bytes == s.GetText();
    }
    case Step::kWideText:
    {
        BLWString s;
        const std::u16string wide(step.bytes.begin(), step.bytes.end());
        return archive.ReadString(&s) == static_cast<int32_t>(wide.size()) * 2 && s == wide.c_str();
    }
    case Step::kBlock:
    {
        if (step.bytes.size() % 2 == 0)
        {
            std::string into(step.bytes.size(), '\0');
            return archive.ReadBlock(into.data(), static_cast<int32_t>(into.size())) ==
                       static_cast<int32_t>(into.size()) &&
                   into == step.bytes;
        }
        void* block = nullptr;
        const int32_t n = archive.ReadBlock(&block);
        const bool same = block != nullptr && n == static_cast<int32_t>(step.bytes.size()) &&
                          std::memcmp(block, step.bytes.data(), step.bytes.size()) == 0;
        kit::HeapFree(block);
        return same;
    }
    case Step::kBool:
    {
        bool v = false;
        return (direct ? archive.TakeBool(&v) : archive.ReadBool(&v)) == 1 && v == ((step.number & 1) != 0);
    }
    case Step::kKinds:
        break;
    }
    return false;
}

} // namespace

class EArchivePiecesTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
    }

    std::string Raw(const std::string& url) { return ReadUrl(url).value_or("<missing>"); }

    // Opens the file and reads the run back from it, then expects its end.
    void ExpectRun(const std::string& url, const std::vector<Step>& run, bool preload)
    {
        EArchive reader;
        ASSERT_TRUE(reader.Open(url.c_str(), nullptr, nullptr, BLFM_READ, preload)) << url;
        for (size_t i = 0; i < run.size(); ++i)
            ASSERT_TRUE(ReadStep(reader, run[i])) << url << " value " << i << (preload ? " preloaded" : "");
        EXPECT_EQ(reader.GetBytesLeft(), 0);
        int32_t extra = 5;
        EXPECT_EQ(reader.ReadInt(&extra), 0);
        EXPECT_EQ(extra, 5);
    }
};

TEST_F(EArchivePiecesTest, ManyValuesKeepTheirBytesAndReadBackAcrossPieceEdges)
{
    const std::vector<Step> run = MixedRun();
    std::string expected = std::string("\0", 1) + Le32(3) + "HDR";
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:run.arc", "HDR", 3, BLFM_WRITE));
        for (const Step& step : run)
        {
            expected += WriteStep(archive, step);
            // the size counts what is still gathered
            ASSERT_EQ(archive.GetFileSize(), static_cast<int32_t>(expected.size()));
        }
        EXPECT_TRUE(archive.Close());
    }
    ASSERT_GT(expected.size(), 2u * kWritePiece);
    EXPECT_EQ(Raw("save:run.arc"), expected);

    for (bool preload : {false, true})
        ExpectRun("save:run.arc", run, preload);

    // the same bytes as a compressed file read the same
    ASSERT_TRUE(WriteUrl("save:runz.arc", expected, BLFF_COMPRESSED));
    for (bool preload : {false, true})
        ExpectRun("save:runz.arc", run, preload);
}

TEST_F(EArchivePiecesTest, ValuesCutByTheFilesEndAtAPieceEdgeAnswerWhatArrived)
{
    // A block that ends two bytes before the first piece's edge, then an int
    // of which only three bytes are there.
    const int32_t blockLength = kPiece - 2 - 5 - 4;
    const std::string block(static_cast<size_t>(blockLength), 'b');
    const std::string file =
        std::string("\0", 1) + Le32(0) + Le32(blockLength) + block + Le32(0x01020304).substr(0, 3);
    ASSERT_TRUE(WriteUrl("save:cut.arc", file));
    for (bool preload : {false, true})
    {
        EArchive reader;
        ASSERT_TRUE(reader.Open("save:cut.arc", nullptr, nullptr, BLFM_READ, preload));
        void* got = nullptr;
        ASSERT_EQ(reader.ReadBlock(&got), blockLength);
        kit::HeapFree(got);
        int32_t v = 0;
        // the bytes it had, as a file answers, whichever way it is read
        EXPECT_EQ(preload ? reader.TakeInt(&v) : reader.ReadInt(&v), 3);
        EXPECT_EQ(reader.ReadInt(&v), 0);
        EXPECT_EQ(reader.TakeInt(&v), 0);
    }

    // A text whose length reaches past the end, across the edge: refused,
    // the string keeps its text, and nothing after it is read.
    const std::string lying = std::string("\0", 1) + Le32(0) + Le32(blockLength) + block + Le32(40) + "short";
    ASSERT_TRUE(WriteUrl("save:lying.arc", lying));
    for (bool preload : {false, true})
    {
        EArchive reader;
        ASSERT_TRUE(reader.Open("save:lying.arc", nullptr, nullptr, BLFM_READ, preload));
        std::string into(static_cast<size_t>(blockLength), '\0');
        ASSERT_EQ(reader.ReadBlock(into.data(), blockLength), blockLength);
        BLString s("keep");
        EXPECT_FALSE(reader.ReadStringChecked(&s));
        EXPECT_STREQ(s.GetText(), "keep");
    }
}

TEST_F(EArchivePiecesTest, BlocksTooLargeForTheCallersBufferArePassedOverInsideAndBeyondAPiece)
{
    const std::string small(100, 's');
    const std::string large(3 * kPiece + 17, 'L');
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:skip.arc", nullptr, 0, BLFM_WRITE));
        archive.WriteBlock(small.data(), static_cast<int32_t>(small.size()));
        archive.WriteInt(11);
        archive.WriteBlock(large.data(), static_cast<int32_t>(large.size()));
        archive.WriteInt(22);
        archive.WriteBlock(large.data(), static_cast<int32_t>(large.size()));
        archive.WriteInt(33);
    }
    for (bool preload : {false, true})
    {
        EArchive reader;
        ASSERT_TRUE(reader.Open("save:skip.arc", nullptr, nullptr, BLFM_READ, preload));
        char buffer[16] = {};
        int32_t v = 0;
        EXPECT_EQ(reader.ReadBlock(buffer, 16), 0);
        EXPECT_EQ(reader.ReadInt(&v), 4);
        EXPECT_EQ(v, 11);
        EXPECT_EQ(reader.ReadBlock(buffer, 16), 0);
        EXPECT_EQ(reader.ReadInt(&v), 4);
        EXPECT_EQ(v, 22);
        std::string into(large.size(), '\0');
        EXPECT_EQ(reader.ReadBlock(into.data(), static_cast<int32_t>(into.size())),
                  static_cast<int32_t>(large.size()));
        EXPECT_EQ(into, large);
        EXPECT_EQ(reader.ReadInt(&v), 4);
        EXPECT_EQ(v, 33);
    }
}

TEST_F(EArchivePiecesTest, ACompressedFileThatEndsBeforeItsClaimIsRefusedWhenPreloaded)
{
    // The stream holds the flag, an empty header and one int; the header
    // claims 2,000 bytes.
    const std::string data = std::string("\0", 1) + Le32(0) + Le32(77);
    WriteFile("claim.arc", CompressedHeader(2000) + Deflated(data));
    const std::string url = Path("claim.arc").string();
    {
        EArchive reader;
        EXPECT_FALSE(reader.Open(url.c_str(), nullptr, nullptr, BLFM_READ, true));
    }
    // Read as it streams, the values that are there arrive, then nothing.
    EArchive reader;
    ASSERT_TRUE(reader.Open(url.c_str(), nullptr, nullptr, BLFM_READ, false));
    int32_t v = 0;
    EXPECT_EQ(reader.ReadInt(&v), 4);
    EXPECT_EQ(v, 77);
    void* block = nullptr;
    EXPECT_EQ(reader.ReadBlock(&block), 0);
    EXPECT_EQ(block, nullptr);
}

TEST_F(EArchivePiecesTest, ADiscardedArchiveDropsWhatItGathered)
{
    ASSERT_TRUE(WriteUrl("save:old.arc", "old"));
    {
        EArchive archive;
        ASSERT_TRUE(archive.Create("save:old.arc", nullptr, 0, BLFM_WRITE));
        for (int32_t i = 0; i < 100; ++i)
            archive.WriteInt(i);
        EXPECT_TRUE(archive.Discard());
    }
    EXPECT_EQ(Raw("save:old.arc"), "old");
}
