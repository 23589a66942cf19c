// A compressed file's header claims the size of its data; the readers keep
// data only as it arrives, so a file that claims far more than it holds
// cannot make them allocate the claim.

#include "DeflatedBytes.h"
#include "FileSystemTestTree.h"
#include "ge_baselib/BLFileStream.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitMemory.h"
#include "support/AllocationMeter.h"

#include <cstring>
#include <functional>
#include <zlib.h>

namespace
{

// The damaged file: 580,000 bytes whose header claims the most deflate could
// make of them, holding a short stream with the first bytes a reader needs,
// then zeros, which no stream continues.
constexpr int64_t kFileBytes = 580000;
constexpr uint32_t kClaim =
    static_cast<uint32_t>((kFileBytes - BLFile::kHeaderSize) * BLFile::kMaxInflateRatio);
// What a reader may allocate for an n-byte file, whatever it claims.
constexpr int64_t kBound = 64 * kFileBytes + (1 << 20);

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
    return s;
}

std::string Header(uint32_t flags, uint32_t size)
{
    return Le32(BLFile::kHeaderMagicStart) + Le32(flags) + Le32(size) + Le32(0) +
           Le32(BLFile::kHeaderMagicEnd);
}

using vxtest::Deflated;

std::string ClaimFile(const std::string& prefix, int64_t fileBytes = kFileBytes)
{
    const auto claim = static_cast<uint32_t>((fileBytes - BLFile::kHeaderSize) * BLFile::kMaxInflateRatio);
    std::string file = Header(BLFF_COMPRESSED, claim) + Deflated(prefix);
    file.resize(static_cast<size_t>(fileBytes), '\0');
    return file;
}

} // namespace

class BLFileClaimTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mLocal = std::make_unique<FSDeviceLocal>();
    }

    std::string Url(const std::string& name) const { return Path(name).string(); }
    BLFile* OpenRead(const std::string& name) const { return FS().Open(W(Url(name)), BLFM_READ, false, 0); }
};

TEST_F(BLFileClaimTest, ReadersFailWithinTheBoundOnAFileThatClaimsMoreThanItHolds)
{
    if (!vxtest::AllocationMeter::Available())
        GTEST_SKIP() << "the allocation meter needs the sanitizer build";

    // Each reader with the first bytes it needs and a check that it failed
    // as it fails on any damaged file, leaving its target as it was.
    struct Case
    {
        const char* name;
        std::string prefix;
        std::function<bool()> failsCleanly;
    };
    const std::string archiveStart = std::string("\0", 1) + Le32(0);
    const uint32_t bigLength = 500000000u;
    const Case cases[] = {
        {"xml", "<?xml version=\"1.0\"?><a/>",
         [this]
         {
             BLXmlDocument document;
             return !document.LoadFile(Url("f").c_str()) &&
                    document.ErrorCode() == BLXmlDocument::kErrorOpeningFile &&
                    document.FirstChild() == nullptr;
         }},
        {"binary xml", std::string(40, '\0'),
         [this]
         {
             BinaryXMLDocument document;
             return !document.Load(Url("f").c_str()) && document.GetChildCount() == 0;
         }},
        {"tga", std::string(12, '\0') + "\xE0\x2E\xE0\x2E\x20" + std::string(1, '\0'), // 12000 x 12000 x 32
         [this]
         {
             int32_t w = -1, h = -1, bits = -1;
             return LoadTgaImage(W(Url("f")), w, h, bits) == nullptr && w == -1 && h == -1 && bits == -1;
         }},
        {"string", Le32(bigLength),
         [this]
         {
             BLFile* file = OpenRead("f");
             const bool opened = file != nullptr;
             BLString text("keep");
             const bool read = opened && ReadStringFromFile(file, text);
             FS().Close(file);
             return opened && !read && std::strcmp(text.GetText(), "keep") == 0;
         }},
        {"wide string", Le32(bigLength / 2),
         [this]
         {
             BLFile* file = OpenRead("f");
             const bool opened = file != nullptr;
             BLWString text(u"keep");
             const bool read = opened && ReadWStringFromFile(file, text);
             FS().Close(file);
             return opened && !read && text == u"keep";
         }},
        {"archive header", std::string("\0", 1) + Le32(bigLength),
         [this]
         {
             bool refused = true;
             for (bool preload : {false, true})
             {
                 EArchive archive;
                 void* header = nullptr;
                 int32_t length = -1;
                 refused = refused && !archive.Open(Url("f").c_str(), &header, &length, BLFM_READ, preload) &&
                           header == nullptr && length == -1;
             }
             return refused;
         }},
        {"archive values", archiveStart + Le32(bigLength),
         [this]
         {
             bool refused = true;
             for (int value = 0; value < 4; ++value)
             {
                 EArchive archive;
                 if (!archive.Open(Url("f").c_str(), nullptr, nullptr, BLFM_READ, false))
                     return false;
                 BLString narrow("keep");
                 BLWString wide(u"keep");
                 char* text = nullptr;
                 void* block = nullptr;
                 switch (value)
                 {
                 case 0:
                     refused = refused && archive.ReadString(&narrow) == 0 &&
                               std::strcmp(narrow.GetText(), "keep") == 0;
                     break;
                 case 1:
                     refused = refused && archive.ReadString(&wide) == 0 && wide == u"keep";
                     break;
                 case 2:
                     refused = refused && archive.ReadText(&text) == 0 && text == nullptr;
                     break;
                 default:
                     refused = refused && archive.ReadBlock(&block) == 0 && block == nullptr;
                     break;
                 }
             }
             return refused;
         }},
        // The file stream reads the stored bytes, past any header: lengths
        // are held against the bytes on disk.
        {"file stream", "",
         [this]
         {
             WriteFile("f", (Le32(500000000u) + "abc").append(static_cast<size_t>(kFileBytes) - 7, '\0'));
             BLFileStream stream;
             if (!stream.OpenRead(W(Url("f")), false, 0))
                 return false;
             BLString narrow("keep");
             BLWString wide(u"keep");
             return !stream.ReadString(&narrow) && std::strcmp(narrow.GetText(), "keep") == 0 &&
                    !stream.ReadString(&wide) && wide == u"keep";
         }},
        {"whole file in memory", "abc",
         [this]
         {
             BLFile* file = OpenRead("f");
             const bool opened = file != nullptr;
             const bool loaded = opened && file->LoadToMemory();
             const bool error = opened && file->HasError();
             FS().Close(file);
             return opened && !loaded && error;
         }},
    };
    for (const Case& c : cases)
    {
        WriteFile("f", ClaimFile(c.prefix));
        {
            BLFile* file = OpenRead("f");
            ASSERT_NE(file, nullptr) << c.name;
            EXPECT_EQ(file->GetSize(), static_cast<int32_t>(kClaim)) << c.name; // the claim is believable
            FS().Close(file);
        }
        vxtest::AllocationMeter meter;
        EXPECT_TRUE(c.failsCleanly()) << c.name;
        EXPECT_LE(meter.Peak(), kBound) << c.name;
    }
}

// A genuine file that compresses very well reads whole, and the readers hold
// little more than its data while reading it.
TEST_F(BLFileClaimTest, HighlyCompressedFilesStillLoad)
{
    const int32_t kData = 1 << 20;
    const std::string zeros(static_cast<size_t>(kData), '\0');

    // A megabyte of zeros in a block of an archive, written compressed.
    {
        BLFile* file = FS().Open(W(Url("zeros.arc")), BLFM_WRITE, false, BLFF_COMPRESSED);
        ASSERT_NE(file, nullptr);
        const std::string start = std::string("\0", 1) + Le32(0) + Le32(static_cast<uint32_t>(kData));
        ASSERT_EQ(file->Write(start.data(), static_cast<int32_t>(start.size())),
                  static_cast<int32_t>(start.size()));
        ASSERT_EQ(file->Write(zeros.data(), kData), kData);
        ASSERT_TRUE(FS().Close(file));
    }
    EXPECT_LT(ReadFile("zeros.arc").size(), 8192u);
    {
        vxtest::AllocationMeter meter;
        EArchive archive;
        ASSERT_TRUE(archive.Open(Url("zeros.arc").c_str(), nullptr, nullptr, BLFM_READ, false));
        void* block = nullptr;
        ASSERT_EQ(archive.ReadBlock(&block), kData);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::memcmp(block, zeros.data(), zeros.size()), 0);
        kit::HeapFree(block);
        if (vxtest::AllocationMeter::Available())
        {
            EXPECT_GE(meter.Peak(), kData); // the meter sees the block
            EXPECT_LE(meter.Peak(), 4 * kData);
        }
    }

    // A megabyte-long string and a 512 x 512 x 32 image of zeros.
    {
        BLFile* file = FS().Open(W(Url("zeros.str")), BLFM_WRITE, false, BLFF_COMPRESSED);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(WriteStringToFile(file, BLString(std::string(static_cast<size_t>(kData), 'z').c_str())));
        ASSERT_TRUE(FS().Close(file));
    }
    EXPECT_LT(ReadFile("zeros.str").size(), 8192u);
    BLFile* file = OpenRead("zeros.str");
    ASSERT_NE(file, nullptr);
    BLString text;
    EXPECT_TRUE(ReadStringFromFile(file, text));
    EXPECT_EQ(text.Length(), kData);
    FS().Close(file);

    const std::string tga = std::string(12, '\0') + std::string("\x00\x02\x00\x02\x20\x00", 6) + zeros;
    ASSERT_TRUE(WriteUrl(Url("zeros.tga"), tga, BLFF_COMPRESSED));
    EXPECT_LT(ReadFile("zeros.tga").size(), 8192u);
    int32_t w = 0, h = 0, bits = 0;
    uint8_t* pixels = LoadTgaImage(W(Url("zeros.tga")), w, h, bits);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(std::memcmp(pixels, zeros.data(), zeros.size()), 0);
    kit::HeapFree(pixels);
}

// The kit's file reader (models and sequence sets) takes a file whole: one
// that claims less than the kit's limit but holds far less than it claims
// fails without the claim ever being allocated.
TEST_F(BLFileClaimTest, KitFileReaderFailsWithinTheBoundOnAFileThatClaimsMoreThanItHolds)
{
    if (!vxtest::AllocationMeter::Available())
        GTEST_SKIP() << "the allocation meter needs the sanitizer build";
    constexpr int64_t kSmallFile = 500000;
    const std::string file = ClaimFile("{\"asset\":", kSmallFile);
    WriteFile("f", file);
    {
        BLFile* opened = OpenRead("f");
        ASSERT_NE(opened, nullptr);
        ASSERT_LT(static_cast<uint64_t>(opened->GetSize()), kit::kMaxKitFileSize); // within the kit's limit
        ASSERT_GT(opened->GetSize(), 500000000);
        FS().Close(opened);
    }
    InstallKitFileReader();
    std::vector<uint8_t> bytes = {1, 2, 3};
    vxtest::AllocationMeter meter;
    EXPECT_FALSE(kit::ReadWholeFile(Url("f"), bytes));
    EXPECT_LE(meter.Peak(), 64 * kSmallFile + (1 << 20));
    EXPECT_TRUE(bytes.empty());

    // a genuine compressed file still reads whole
    const std::string text(300000, 'k');
    ASSERT_TRUE(WriteUrl(Url("good"), text, BLFF_COMPRESSED));
    ASSERT_TRUE(kit::ReadWholeFile(Url("good"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    kit::SetFileReader(nullptr);
}
