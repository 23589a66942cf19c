// A written file collects small writes before they reach the device; the
// bytes on disk are exactly those that one device write per call would have
// left: plain, scrambled (keyed by the data position), and compressed (one
// sync-flushed deflate per call).

#include "FileSystemTestTree.h"

#include <zlib.h>

namespace
{

// Small pieces of assorted lengths with one piece larger than the file's
// collecting buffer in the middle, as an archive writes values and blocks.
std::vector<std::string> Pieces()
{
    std::vector<std::string> pieces;
    for (int32_t i = 0; i < 30000; ++i)
    {
        std::string piece(static_cast<size_t>(1 + i % 9), '\0');
        for (size_t k = 0; k < piece.size(); ++k)
            piece[k] = static_cast<char>((i * 31 + static_cast<int32_t>(k) * 7) ^ (i >> 3));
        pieces.push_back(piece);
        if (i == 12345)
            pieces.push_back(std::string(static_cast<size_t>(BLFile::kBufferSize) + 1000, 'L'));
    }
    return pieces;
}

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& piece : pieces)
        all += piece;
    return all;
}

// The zlib stream of the pieces as a compressed file makes it: deflate level
// 9, every piece sync-flushed on its own, the stream never finished.
std::string DeflatedPieceByPiece(const std::vector<std::string>& pieces)
{
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string out;
    std::string chunk(1 << 16, '\0');
    for (const std::string& piece : pieces)
    {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        do
        {
            z.next_out = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_out = static_cast<uInt>(chunk.size());
            const int result = deflate(&z, Z_SYNC_FLUSH);
            EXPECT_TRUE(result == Z_OK || result == Z_BUF_ERROR);
            out.append(chunk.data(), chunk.size() - z.avail_out);
            if (result == Z_BUF_ERROR)
                break;
        } while (z.avail_in > 0 || z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

} // namespace

class BLFileCollectedWritesTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mLocal = std::make_unique<FSDeviceLocal>();
    }

    std::string P(const std::string& relative) const { return Path(relative).string(); }

    // Writes the pieces one call each; the logical size follows every call.
    void WritePieces(const std::string& relative, int32_t flags, const std::vector<std::string>& pieces)
    {
        BLFile* file = FS().Open(W(P(relative)), BLFM_WRITE, false, flags);
        ASSERT_NE(file, nullptr);
        int32_t size = 0;
        for (const std::string& piece : pieces)
        {
            ASSERT_EQ(file->Write(piece.data(), static_cast<int32_t>(piece.size())),
                      static_cast<int32_t>(piece.size()));
            size += static_cast<int32_t>(piece.size());
            ASSERT_EQ(file->GetSize(), size);
        }
        EXPECT_TRUE(FS().Close(file));
    }

    void WriteWhole(const std::string& relative, int32_t flags, const std::string& bytes)
    {
        BLFile* file = FS().Open(W(P(relative)), BLFM_WRITE, false, flags);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Write(bytes.data(), static_cast<int32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(FS().Close(file));
    }
};

TEST_F(BLFileCollectedWritesTest, PlainAndScrambledFilesHoldTheSameBytesAsOneWholeWrite)
{
    const std::vector<std::string> pieces = Pieces();
    const std::string all = Joined(pieces);
    for (const int32_t flags : {0, static_cast<int32_t>(BLFF_SCRAMBLED)})
    {
        SCOPED_TRACE(flags);
        WritePieces("pieces.bin", flags, pieces);
        WriteWhole("whole.bin", flags, all);
        EXPECT_EQ(ReadFile("pieces.bin"), ReadFile("whole.bin"));
        EXPECT_EQ(ReadUrl(P("pieces.bin")), all);
    }
}

TEST_F(BLFileCollectedWritesTest, ACompressedFileHoldsOneSyncFlushPerWrite)
{
    const std::vector<std::string> pieces = Pieces();
    const std::string all = Joined(pieces);
    const std::string stream = DeflatedPieceByPiece(pieces);
    WritePieces("z.bin", BLFF_COMPRESSED, pieces);
    const std::string raw = ReadFile("z.bin");
    ASSERT_GT(raw.size(), static_cast<size_t>(BLFile::kHeaderSize));
    EXPECT_EQ(raw.substr(BLFile::kHeaderSize), stream);
    EXPECT_EQ(ReadUrl(P("z.bin")), all);

    // scrambled on top: the same stream, scrambled by its own position
    WritePieces("zs.bin", BLFF_COMPRESSED | BLFF_SCRAMBLED, pieces);
    std::string scrambled = ReadFile("zs.bin").substr(BLFile::kHeaderSize);
    ASSERT_EQ(scrambled.size(), stream.size());
    BLFile::Unscramble(reinterpret_cast<uint8_t*>(scrambled.data()), static_cast<int32_t>(scrambled.size()),
                       0);
    EXPECT_EQ(scrambled, stream);
    EXPECT_EQ(ReadUrl(P("zs.bin")), all);
}

TEST_F(BLFileCollectedWritesTest, SeekingAndMappingSeeEverythingWrittenBefore)
{
    BLFile* file = FS().Open(W(P("seek.bin")), BLFM_WRITE, false, 0);
    ASSERT_NE(file, nullptr);
    for (const char* piece : {"ab", "cd", "ef"})
        ASSERT_EQ(file->Write(piece, 2), 2);
    // back over collected bytes: the overwrite lands where it belongs
    EXPECT_EQ(file->Seek(2, 0), 2);
    EXPECT_EQ(file->Write("XY", 2), 2);
    EXPECT_EQ(file->Seek(0, 1), 6);
    EXPECT_EQ(file->Write("gh", 2), 2);
    if (auto mapping = file->Map())
    {
        ASSERT_EQ(mapping->GetSize(), 8u);
        EXPECT_EQ(std::string(static_cast<const char*>(mapping->GetAddress()), 8), "abXYefgh");
    }
    EXPECT_TRUE(FS().Close(file));
    EXPECT_EQ(ReadFile("seek.bin"), "abXYefgh");

    // appending, then reading back from the start of the file
    file = FS().Open(W(P("seek.bin")), BLFM_APPEND, false, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("ij", 2), 2);
    EXPECT_EQ(file->Seek(0, 0), 0);
    char read[10] = {};
    EXPECT_EQ(file->Read(read, 10), 10);
    EXPECT_EQ(std::string(read, 10), "abXYefghij");
    EXPECT_TRUE(FS().Close(file));

    // a discarded file leaves nothing behind, collected bytes included
    file = FS().Open(W(P("seek.bin")), BLFM_WRITE, false, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("gone", 4), 4);
    EXPECT_TRUE(FS().Discard(file));
    EXPECT_EQ(ReadFile("seek.bin"), "abXYefghij");
}
