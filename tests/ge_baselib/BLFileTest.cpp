/*
 * Tests a single BLFile on the local device: its two encodings, its positions, its text calls, and
 * how it fails. An encoded file starts with a 20-byte header holding the flags, and reading goes
 * by that header rather than by the flags passed to Open. Positions and sizes seen by the caller
 * count data bytes, without the header. Most checks write through a BLFile, look at the raw bytes
 * with ReadFile, and read back through a second BLFile. Errors are sticky enough to decide the
 * outcome of a write: Close returns false after one, and the old file stays.
 */
#include "FileSystemTestTree.h"

#include <cstring>

namespace
{

// The same length gives the same bytes, so a test can compare any stretch with substr. The cast
// keeps the low 8 bits: at i = 8 that is 1 ^ 104 = 105. The sequence repeats every 1792 bytes (7 *
// 256), which deflate can exploit.
std::string Pattern(size_t n)
{
    // Compressible but not trivial: a slow ramp with a faster ripple.
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i / 7) ^ (i * 13));
    return bytes;
}

// Reads a little-endian word, starting with the highest byte: A0 86 01 00 gives 0x000186A0 =
// 100000. The cast to uint8_t matters, since a negative char would set all upper bits of the
// result. The caller must make sure that four bytes exist at offset.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(k)]);
    return v;
}

// Builds the 20-byte header by hand, as five little-endian words, so that tests can compare it or
// forge one. Flag 1 means compressed, 2 scrambled, 3 both. The size word is the unpacked size of a
// compressed file; a file that is only scrambled stores 0 there.
std::string Header(uint32_t flags, uint32_t size)
{
    std::string h(20, '\0');
    const uint32_t words[5] = {BLFile::kHeaderMagicStart, flags, size, 0, BLFile::kHeaderMagicEnd};
    for (int w = 0; w < 5; ++w)
        for (int k = 0; k < 4; ++k)
            h[static_cast<size_t>(w * 4 + k)] = static_cast<char>(words[w] >> (8 * k));
    return h;
}

} // namespace

class BLFileTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Constructing the device registers it, so FS() can send the absolute paths made by P to
        // it. The other devices are not needed here.
        mLocal = std::make_unique<FSDeviceLocal>();
    }

    std::string P(const std::string& relative) const { return Path(relative).string(); }

    BLFile* Open(const std::string& relative, int32_t mode, int32_t flags = 0)
    {
        return FS().Open(W(P(relative)), mode, false, flags);
    }

    // Used to show that a write leaves no second file beside its target. The names are sorted
    // because directory_iterator gives them in no fixed order; a folder that does not exist makes
    // it throw.
    std::vector<std::string> FilesIn(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path(relative)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BLFileTest, CompressedFileRoundTripsAndRecordsFlagsAndSizeInTheHeader)
{
    const std::string data = Pattern(100000);
    ASSERT_TRUE(WriteUrl(P("c.bin"), data, BLFF_COMPRESSED));

    const std::string raw = ReadFile("c.bin");
    ASSERT_GT(raw.size(), 20u);
    EXPECT_LT(raw.size(), data.size());
    EXPECT_EQ(U32At(raw, 0), BLFile::kHeaderMagicStart);
    EXPECT_EQ(U32At(raw, 4), 1u);
    // The size before compression, which a reader could not tell from the length on disk.
    EXPECT_EQ(U32At(raw, 8), 100000u);
    EXPECT_EQ(U32At(raw, 12), 0u);
    EXPECT_EQ(U32At(raw, 16), BLFile::kHeaderMagicEnd);
    // A zlib stream of level 9 follows the header.
    EXPECT_EQ(static_cast<uint8_t>(raw[20]), 0x78);
    EXPECT_EQ(static_cast<uint8_t>(raw[21]), 0xDA);

    EXPECT_EQ(ReadUrl(P("c.bin")), data);
}

TEST_F(BLFileTest, CompressedReadSeeksForwardAndBackward)
{
    const std::string data = Pattern(100000);
    ASSERT_TRUE(WriteUrl(P("c.bin"), data, BLFF_COMPRESSED));
    // Seek's second argument is 0 for the start, 1 for the end and 2 for the current position, so
    // 1 and 2 are the other way round from SEEK_CUR and SEEK_END.
    BLFile* file = Open("c.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsCompressed());
    EXPECT_FALSE(file->IsScrambled());
    EXPECT_EQ(file->GetSize(), 100000);

    char buf[10];
    ASSERT_EQ(file->Read(buf, 10), 10);
    EXPECT_EQ(file->Seek(4, 0), 4); // backwards: restarts the stream
    ASSERT_EQ(file->Read(buf, 6), 6);
    EXPECT_EQ(std::string(buf, 6), data.substr(4, 6));
    EXPECT_EQ(file->GetPosition(), 10);

    EXPECT_EQ(file->Seek(70000, 2), 70010); // forward from here
    ASSERT_EQ(file->Read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(70010, 10));
    EXPECT_EQ(file->Seek(0, 1), 100000); // from the end counts back from the size
    EXPECT_EQ(file->Seek(0, 2), 100000);
    // In a compressed file an offset from the end is subtracted: 100000 - 10 = 99990. Plain and
    // scrambled files add it instead, so there a negative offset is needed.
    EXPECT_EQ(file->Seek(10, 1), 99990);
    ASSERT_EQ(file->Read(buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(99990));
    EXPECT_FALSE(file->HasError());

    // Past the stored data the stream runs dry: an error, as for any reader.
    EXPECT_EQ(file->Read(buf, 1), 0);
    EXPECT_TRUE(file->HasError());
    EXPECT_TRUE(mConsole->Has("!Failed to read data of compressed file"));
    FS().Close(file);
}

TEST_F(BLFileTest, CompressedAndScrambledRoundTrip)
{
    const std::string data = Pattern(70000);
    ASSERT_TRUE(WriteUrl(P("plainz.bin"), data, BLFF_COMPRESSED));
    ASSERT_TRUE(WriteUrl(P("both.bin"), data, BLFF_COMPRESSED | BLFF_SCRAMBLED));
    const std::string raw = ReadFile("both.bin");
    EXPECT_EQ(U32At(raw, 4), 3u);
    EXPECT_EQ(U32At(raw, 8), 70000u);
    // The compressed bytes themselves are scrambled.
    const std::string zlibOnly = ReadFile("plainz.bin");
    ASSERT_EQ(raw.size(), zlibOnly.size());
    EXPECT_NE(raw.substr(20), zlibOnly.substr(20));

    BLFile* file = Open("both.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsCompressed());
    EXPECT_TRUE(file->IsScrambled());
    std::string back(70000, '\0');
    EXPECT_EQ(file->Read(back.data(), 70000), 70000);
    EXPECT_EQ(back, data);
    // The read above ended at 70000, so both seeks go backwards and restart the stream. The
    // unscrambling has to restart with it, or inflate would be fed wrong bytes.
    EXPECT_EQ(file->Seek(69990, 0), 69990);
    EXPECT_EQ(file->Seek(5, 0), 5);
    char buf[5];
    ASSERT_EQ(file->Read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), data.substr(5, 5));
    FS().Close(file);
}

TEST_F(BLFileTest, ScrambledFileIsKeyedByDataPositionAndSeeksPastTheHeader)
{
    // The scrambling of our format, pinned: stored = swap(b) ^ low8(p * 0xA7).
    ASSERT_TRUE(WriteUrl(P("pin.bin"), std::string("\x00\x01\x12", 3), BLFF_SCRAMBLED));
    const std::string pinned = ReadFile("pin.bin");
    ASSERT_EQ(pinned.size(), 23u);
    EXPECT_EQ(pinned.substr(0, 20), Header(2, 0));
    EXPECT_EQ(pinned.substr(20), std::string("\x00\xB7\x6F", 3));

    const std::string data = Pattern(200000);
    ASSERT_TRUE(WriteUrl(P("s.bin"), data, BLFF_SCRAMBLED));
    EXPECT_EQ(ReadFile("s.bin").size(), 200020u);
    BLFile* file = Open("s.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    // With 0 in the header's size word, the size is the length on disk less the header: 200020 -
    // 20.
    EXPECT_EQ(file->GetSize(), 200000);
    char buf[3];
    // Data position 7 is byte 27 on disk. The key must follow the seek as well, since reading
    // starts in the middle of the sequence.
    EXPECT_EQ(file->Seek(7, 0), 7);
    ASSERT_EQ(file->Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), data.substr(7, 3));
    EXPECT_EQ(file->GetPosition(), 10);
    EXPECT_EQ(file->Seek(-3, 1), 199997); // the device adds the offset to the end
    ASSERT_EQ(file->Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), data.substr(199997));
    FS().Close(file);
    EXPECT_EQ(ReadUrl(P("s.bin")), data);
}

// A device that fills what it is asked for but claims more.
class OverclaimingDevice : public FSDevice
{
public:
    OverclaimingDevice() : FSDevice(BLWString(u"overclaim")) {}
    bool Open(BLFile*, const BLWString&, int32_t, int32_t*) override { return true; }
    bool Delete(const BLWString&) override { return false; }
    void Close(BLFile*) override {}
    int32_t Read(BLFile*, void* buffer, int32_t bytes) override
    {
        // Only the asked bytes are filled; the extra 4 exist in the return value alone. If they
        // reach the caller's buffer, BLFile put them there.
        std::memset(buffer, 0x5A, static_cast<size_t>(bytes));
        return bytes + 4;
    }
    int32_t Write(BLFile*, const void*, int32_t) override { return 0; }
    int32_t Seek(BLFile*, int32_t, int32_t) override { return -1; }
    bool Resolve(const BLWString&, BLWString&) override { return false; }
    int32_t GetFileFlags(const BLWString&, int32_t, int32_t flags) override { return flags; }
    BLWString GetRealPath(const BLWString& path) override { return path; }
};

TEST_F(BLFileTest, ScrambledReadStaysInsideTheCallersBufferWhenTheDeviceOverclaims)
{
    OverclaimingDevice device;
    BLFile file(&device, BLFM_READ);
    file.ClearError(); // as the file system does after the device opened it
    ASSERT_TRUE(file.ApplyFlags(BLFF_SCRAMBLED, BLFM_READ));
    // Twice the asked length, so bytes 4 to 7 stand guard. Unscrambling one of them would change
    // it: the key at position 4 is the low byte of 4 * A7 = 29C, which is 9C, and the keys at 5, 6
    // and 7 are not zero either.
    uint8_t bytes[8];
    std::memset(bytes, 0xEE, sizeof bytes);
    // The count is cut back from the claimed 8 to the 4 asked for, and the position moves by the
    // same 4.
    EXPECT_EQ(file.Read(bytes, 4), 4);
    EXPECT_EQ(file.GetPosition(), 4);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0xEE) << "byte " << i << " past the asked count was touched";
}

TEST_F(BLFileTest, FlagsAskedForOnReadDoNotTurnAPlainFileIntoAnEncodedOne)
{
    // Three ways to fall short of a header: 5 bytes are too few, 20 bytes are enough but lack the
    // magic words, and the third has the magic words without an encoding.
    WriteFile("plain.txt", "hello");
    WriteFile("twenty.bin", std::string(20, 'x'));
    // A header whose flags word holds neither encoding is plain data.
    WriteFile("noflags.bin", Header(0, 0) + "tail");
    for (const char* name : {"plain.txt", "twenty.bin", "noflags.bin"})
    {
        BLFile* file = Open(name, BLFM_READ, BLFF_COMPRESSED);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_FALSE(file->IsCompressed());
        EXPECT_FALSE(file->IsScrambled());
        std::string back(static_cast<size_t>(file->GetSize()), '\0');
        // The whole file must come back, for noflags.bin including the 20 bytes that look like a
        // header, so checking for a header must not leave the position behind it.
        EXPECT_EQ(file->Read(back.data(), file->GetSize()), file->GetSize());
        EXPECT_EQ(back, ReadFile(name)) << name;
        FS().Close(file);
    }
}

TEST_F(BLFileTest, CompressedWriteCannotRewindButPadsForwardWithZeros)
{
    BLFile* file = Open("pad.bin", BLFM_WRITE, BLFF_COMPRESSED);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("abc", 3), 3);
    // Offset from the current position: 3 + 5 = 8. The gap is filled by compressing 5 zero bytes,
    // so the z lands at position 8 and the file holds 9 bytes.
    EXPECT_EQ(file->Seek(5, 2), 8);
    EXPECT_EQ(file->Write("z", 1), 1);
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(ReadUrl(P("pad.bin")), std::string("abc\0\0\0\0\0z", 9));
}

TEST_F(BLFileTest, FailedWriteLeavesTheOldFileIntact)
{
    WriteFile("keep/save.vsg", "the old save");

    // A compressed write that tries to rewind fails, and so does its close.
    BLFile* file = Open("keep/save.vsg", BLFM_WRITE, BLFF_COMPRESSED);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("new data", 8), 8);
    // The return value 0 looks like a successful seek to the start; only HasError tells that it
    // failed.
    EXPECT_EQ(file->Seek(0, 0), 0);
    EXPECT_TRUE(file->HasError());
    EXPECT_TRUE(mConsole->Has("!Can't rewind compressed file in write mode."));
    // Close reports the failed write with false but still takes the file away and clears the
    // pointer, so there is nothing left to close.
    EXPECT_FALSE(FS().Close(file));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(ReadFile("keep/save.vsg"), "the old save");
    EXPECT_EQ(FilesIn("keep"), std::vector<std::string>{"save.vsg"});

    // A plain write abandoned after an error: the same.
    file = Open("keep/save.vsg", BLFM_WRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("partial", 7), 7);
    char c;
    EXPECT_EQ(file->Read(&c, 1), 0); // not allowed in write mode: sets the error flag
    EXPECT_FALSE(FS().Close(file));
    EXPECT_EQ(ReadFile("keep/save.vsg"), "the old save");
    EXPECT_EQ(FilesIn("keep"), std::vector<std::string>{"save.vsg"});

    // While a good write is open the old file is still whole.
    file = Open("keep/save.vsg", BLFM_WRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("the new save", 12), 12);
    // The new bytes are not visible under the file's name until Close succeeds, even after Write
    // has returned the full count.
    EXPECT_EQ(ReadFile("keep/save.vsg"), "the old save");
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(ReadFile("keep/save.vsg"), "the new save");
    EXPECT_EQ(FilesIn("keep"), std::vector<std::string>{"save.vsg"});
}

TEST_F(BLFileTest, AppendingWithCompressionIsRefusedBeforeTheFileIsTouched)
{
    ASSERT_TRUE(WriteUrl(P("z.bin"), "compressed", BLFF_COMPRESSED));
    const std::string before = ReadFile("z.bin");
    // The flags asked for decide here, even though the file on disk is a valid compressed one. The
    // refusal comes before the device creates anything, so new.bin must not exist afterwards.
    EXPECT_EQ(Open("z.bin", BLFM_APPEND, BLFF_COMPRESSED), nullptr);
    EXPECT_EQ(Open("new.bin", BLFM_APPEND, BLFF_COMPRESSED | BLFF_SCRAMBLED), nullptr);
    EXPECT_EQ(ReadFile("z.bin"), before);
    EXPECT_FALSE(FileThere("new.bin"));
    EXPECT_TRUE(mConsole->Has("!Mode APPEND not allowed on compressed files."));
    EXPECT_TRUE(mConsole->Has("!Failed to open compressed file."));

    // With s_debuglevel 0 the refusal is silent, and still a refusal.
    mConsole->Forget();
    s_debuglevel.SetInt(0);
    EXPECT_EQ(Open("z.bin", BLFM_APPEND, BLFF_COMPRESSED), nullptr);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(BLFileTest, CompressedFileWithoutAStreamRefusesEveryOperation)
{
    // What BLFileSystem::Open never hands out: a compressed file whose
    // stream could not start.
    BLFile file(mLocal.get(), BLFM_APPEND);
    file.ClearError();
    EXPECT_FALSE(file.ApplyFlags(BLFF_COMPRESSED, BLFM_APPEND));
    EXPECT_TRUE(file.HasError());
    EXPECT_TRUE(mConsole->Has("!Mode APPEND not allowed on compressed files."));
    char buf[4] = {};
    EXPECT_EQ(file.Read(buf, 4), 0);
    EXPECT_EQ(file.Write(buf, 4), 0);
    // The seek answers 0, not the 2 asked for: without a stream the position cannot move.
    EXPECT_EQ(file.Seek(2, 0), 0);
    EXPECT_FALSE(file.Close());
}

TEST_F(BLFileTest, ScrambledAppendContinuesOnlyAFileWithTheSameFlags)
{
    for (const char* piece : {"abc", "def", "ghi"})
    {
        // The first round creates the file and its header. The later ones must find the same flags
        // and go on with the key at positions 3 and 6, or the text would not read back whole.
        BLFile* file = Open("log.bin", BLFM_APPEND, BLFF_SCRAMBLED);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Write(piece, 3), 3);
        EXPECT_TRUE(FS().Close(file));
    }
    // 20 bytes of header and 3 * 3 bytes of data.
    EXPECT_EQ(ReadFile("log.bin").size(), 29u); // one header
    EXPECT_EQ(ReadUrl(P("log.bin")), "abcdefghi");

    // A plain file, or one with other flags, is refused and left alone.
    WriteFile("plain.log", "plain text that must survive");
    EXPECT_EQ(Open("plain.log", BLFM_APPEND, BLFF_SCRAMBLED), nullptr);
    EXPECT_EQ(ReadFile("plain.log"), "plain text that must survive");
    ASSERT_TRUE(WriteUrl(P("zipped.bin"), "zipped", BLFF_COMPRESSED));
    const std::string zipped = ReadFile("zipped.bin");
    EXPECT_EQ(Open("zipped.bin", BLFM_APPEND, BLFF_SCRAMBLED), nullptr);
    EXPECT_EQ(ReadFile("zipped.bin"), zipped);

    // Plain appends work in place.
    BLFile* file = Open("plain.log", BLFM_APPEND);
    ASSERT_NE(file, nullptr);
    // An append starts at the end of the existing data, here its 28 characters.
    EXPECT_EQ(file->GetPosition(), 28);
    EXPECT_EQ(file->Write("!", 1), 1);
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(ReadFile("plain.log"), "plain text that must survive!");
}

TEST_F(BLFileTest, ReadLineCutsAfterTheLineFeed)
{
    WriteFile("lines.txt", "ab\r\ncd");
    BLFile* file = Open("lines.txt", BLFM_READ);
    ASSERT_NE(file, nullptr);
    char buf[16];
    std::memset(buf, 'X', sizeof buf);
    // The count 4 includes CR and LF, although both are overwritten with zeros in the buffer. The
    // position ends just behind the line feed, not after the 16 bytes allowed, so the next call
    // starts at the next line.
    EXPECT_EQ(file->ReadLine(buf, 16), 4);
    EXPECT_EQ(std::string(buf, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(file->GetPosition(), 4);
    EXPECT_EQ(file->ReadLine(buf, 16), 2);
    EXPECT_STREQ(buf, "cd");
    // A full buffer without a line feed is not terminated.
    EXPECT_EQ(file->Seek(0, 0), 0);
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(file->ReadLine(buf, 2), 2);
    EXPECT_EQ(buf[2], 'X');
    FS().Close(file);
}

TEST_F(BLFileTest, WideTextRoundTripsAsUtf16LittleEndian)
{
    BLFile* file = Open("wide.bin", BLFM_WRITE);
    ASSERT_NE(file, nullptr);
    // The calls return bytes. This one writes the terminator too, (9 + 1) * 2 = 20, and so does
    // WriteTextWZ with (2 + 1) * 2 = 6; WriteTextW writes 5 units and no terminator.
    EXPECT_EQ(file->WriteString(BLWString(u"Feuerwehr")), 20);
    EXPECT_EQ(file->WriteTextWZ(u"\u00C4\u20AC"), 6);
    EXPECT_EQ(file->WriteTextW(u"x\r\ny\n"), 10);
    EXPECT_EQ(file->WriteText("ok"), 2);
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(ReadFile("wide.bin").substr(0, 4), std::string("F\0e\0", 4));

    file = Open("wide.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    char16_t buf[64];
    // The terminator is read but not counted: 9 * 2 = 18 bytes returned, yet the position is 20.
    EXPECT_EQ(file->ReadTextZW(buf, 64), 18);
    EXPECT_EQ(std::u16string(buf), u"Feuerwehr");
    EXPECT_EQ(file->GetPosition(), 20); // just after the terminator
    BLWString text(int32_t(1));         // capacity 2: one unit and its terminator
    EXPECT_EQ(file->ReadStringZ(text), 2);
    EXPECT_EQ(std::u16string(text.GetText()), u"\u00C4");
    // The short buffer above took only part of its text, so the position is set outright: 20 + 6 =
    // 26 is where the lines begin.
    EXPECT_EQ(file->Seek(26, 0), 26);
    // ReadLineW counts units without the line end, unlike ReadLine, which counts bytes and
    // includes it.
    EXPECT_EQ(file->ReadLineW(buf, 64), 1);
    EXPECT_EQ(std::u16string(buf), u"x");
    EXPECT_EQ(file->ReadLineW(buf, 64), 1);
    EXPECT_EQ(std::u16string(buf), u"y");
    FS().Close(file);
}

TEST_F(BLFileTest, LoadToMemoryServesReadsAndSeeksFromTheCopy)
{
    const std::string data = Pattern(50000);
    ASSERT_TRUE(WriteUrl(P("m.bin"), data, BLFF_COMPRESSED | BLFF_SCRAMBLED));
    BLFile* file = Open("m.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    char buf[100];
    ASSERT_EQ(file->Read(buf, 10), 10);
    // The copy covers the whole file although 10 bytes were already read, and the position goes
    // back to 0.
    ASSERT_TRUE(file->LoadToMemory());
    EXPECT_TRUE(file->HasMemoryCopy());
    EXPECT_EQ(file->GetPosition(), 0);
    EXPECT_EQ(file->Seek(49990, 0), 49990);
    EXPECT_EQ(file->Read(buf, 100), 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(49990));
    // At the end of the copy a read gives 0 without setting the error flag, whereas reading past
    // the end of the compressed stream sets it.
    EXPECT_EQ(file->Read(buf, 100), 0);
    // The position is not held within the copy: 50000 - 60000 = -10000 is reported as it is, and
    // Read has to check the range itself.
    EXPECT_EQ(file->Seek(-60000, 2), -10000); // outside the copy: nothing to read
    EXPECT_EQ(file->Read(buf, 100), 0);
    EXPECT_EQ(file->Seek(0, 0), 0);
    ASSERT_EQ(file->Read(buf, 100), 100);
    EXPECT_EQ(std::string(buf, 100), data.substr(0, 100));
    EXPECT_FALSE(file->HasError());
    FS().Close(file);

    // Not for writes or empty files.
    file = Open("w.bin", BLFM_WRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->LoadToMemory());
    FS().Close(file);
    // Nothing was written to w.bin before it was closed, so it now exists with length 0.
    file = Open("w.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->LoadToMemory());
    FS().Close(file);
}

TEST_F(BLFileTest, DamagedCompressedFilesAreRefusedCleanly)
{
    // The size claims of a header: negative, or more than deflate could make
    // of the bytes on disk.
    WriteFile("negative.bin", Header(1, 0x80000000u) + std::string(100, 'x'));
    // Deflate shrinks data by a factor of about 1032 at most, so 100 bytes can hold roughly
    // 103000, far from the 2000000000 claimed. Refusing at Open keeps callers from allocating a
    // buffer of that size.
    WriteFile("huge.bin", Header(1, 2000000000u) + std::string(100, 'x'));
    EXPECT_EQ(Open("negative.bin", BLFM_READ), nullptr);
    EXPECT_EQ(Open("huge.bin", BLFM_READ), nullptr);

    // A plausible size whose stream holds less.
    std::string good = Pattern(1000);
    ASSERT_TRUE(WriteUrl(P("short.bin"), good, BLFF_COMPRESSED));
    std::string raw = ReadFile("short.bin");
    // Replaces bytes 8 to 11, the size word, with D0 07 00 00 = 0x7D0 = 2000, while the stream
    // still holds 1000 bytes. Open accepts it, and the mismatch shows only when the data is
    // unpacked.
    WriteFile("short.bin", raw.substr(0, 8) + std::string("\xD0\x07\x00\x00", 4) + raw.substr(12)); // 2000
    BLFile* file = Open("short.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->LoadToMemory());
    EXPECT_TRUE(file->HasError());
    FS().Close(file);

    // A truncated stream and a stream of garbage.
    const std::string big = Pattern(300000);
    ASSERT_TRUE(WriteUrl(P("cut.bin"), big, BLFF_COMPRESSED));
    raw = ReadFile("cut.bin");
    WriteFile("cut.bin", raw.substr(0, raw.size() / 2));
    // The claimed 100 bytes are plausible for 64 on disk, so Open succeeds. The first stream byte
    // is 0, which cannot start a zlib stream, so reading fails.
    WriteFile("garbage.bin", Header(1, 100) + Pattern(64));
    for (const char* name : {"cut.bin", "garbage.bin"})
    {
        file = Open(name, BLFM_READ);
        ASSERT_NE(file, nullptr) << name;
        std::string back(static_cast<size_t>(file->GetSize()), '\0');
        // A damaged stream shows up as a short count together with the error flag, and
        // LoadToMemory refuses instead of keeping part of the data.
        EXPECT_LT(file->Read(back.data(), file->GetSize()), file->GetSize()) << name;
        EXPECT_TRUE(file->HasError()) << name;
        EXPECT_FALSE(file->LoadToMemory()) << name;
        FS().Close(file);
    }
}

TEST_F(BLFileTest, MapShowsTheOpenFile)
{
    WriteFile("map.bin", "mapped bytes");
    BLFile* file = Open("map.bin", BLFM_READ);
    ASSERT_NE(file, nullptr);
    std::unique_ptr<FSFileMapping> view = file->Map();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetSize(), 12u);
    // The view has a size but no terminator, so the bytes are compared by length.
    EXPECT_EQ(std::memcmp(view->GetAddress(), "mapped bytes", 12), 0);
    // The address is valid only as long as the view lives; it is released before the file it shows
    // is closed.
    view.reset();
    FS().Close(file);
}
