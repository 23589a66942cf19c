// The user vehicle textures: BMP pictures of every depth, the text rules,
// the list file's messages, the DDS files below the save folder and their
// removal.

#include "game/scene/EUserTextureBuilder.h"
#include "ge_baselib/DeflatedBytes.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitTexture.h"
#include "support/AllocationMeter.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

// An absolute path on the test machine. The orientation test asserts that it loads, so that test
// cannot pass where the font is not installed.
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb
{
    uint8_t r, g, b;
};

constexpr Rgb kRed{255, 0, 0};
// Pure blue is the key colour that the builder turns transparent. The other three differ from it
// and must stay opaque; kGreen has a little blue in it, which must not be enough.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 200, 10};
constexpr Rgb kGrey{90, 90, 90};

// Writes the low byte first and overwrites in place: PutLe(b, 28, 24, 2) stores 18 00 in hex. The
// string must already reach to at + bytes, and bytes may be at most 4, since v has 32 bits.
void PutLe(std::string& b, size_t at, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        b[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
}

// A BMP file: palette depths take palette indices from `index`, 24 and 32
// bits the colour of `colour` (and `alpha` for 32). Rows bottom-up, padded.
std::string Bmp(int bits, int32_t width, int32_t height, const std::vector<Rgb>& palette,
                const std::function<uint32_t(int32_t x, int32_t y)>& index,
                const std::function<uint8_t(int32_t x, int32_t y)>& alpha = nullptr)
{
    // Palette depths always get the full table, 2, 16 or 256 entries, however few colours the
    // caller passes; the remaining entries stay black.
    const size_t paletteCount = bits <= 8 ? (1u << bits) : 0;
    // A negative height goes into the header as it is, but the rows are still laid out bottom-up
    // below. That is enough for the refusal test, which is about the header.
    const int32_t rows = height < 0 ? -height : height;
    // Rounds each row up to a multiple of four bytes. Five pixels take 16 bytes at 24 bits, (120 +
    // 31) / 32 * 4, and 4 bytes at 1 bit.
    const size_t rowSize = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Everything starts as zero, which the packing below relies on because it ORs pixels into
    // their bytes. The 54 bytes are the 14-byte file header plus the 40-byte info header.
    std::string b(54 + paletteCount * 4 + rowSize * static_cast<size_t>(rows), '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, static_cast<uint32_t>(b.size()), 4);
    PutLe(b, 10, static_cast<uint32_t>(54 + paletteCount * 4), 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, static_cast<uint32_t>(width), 4);
    PutLe(b, 22, static_cast<uint32_t>(height), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, static_cast<uint32_t>(bits), 2);
    for (size_t k = 0; k < palette.size() && k < paletteCount; ++k)
    {
        // Palette entries are four bytes in the order blue, green, red, with the fourth left at
        // zero.
        b[54 + k * 4] = static_cast<char>(palette[k].b);
        b[54 + k * 4 + 1] = static_cast<char>(palette[k].g);
        b[54 + k * 4 + 2] = static_cast<char>(palette[k].r);
    }
    const size_t pixelsAt = 54 + paletteCount * 4;
    for (int32_t y = 0; y < rows; ++y)
    {
        // the file's first row is the picture's bottom row
        const size_t row = pixelsAt + static_cast<size_t>(rows - 1 - y) * rowSize;
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t value = index(x, y);
            if (bits >= 24)
            {
                // At 24 and 32 bits the value indexes the caller's palette directly and no table
                // goes into the file, so index() must stay below palette.size().
                const Rgb& c = palette[value];
                const size_t at = row + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
                b[at] = static_cast<char>(c.b);
                b[at + 1] = static_cast<char>(c.g);
                b[at + 2] = static_cast<char>(c.r);
                if (bits == 32)
                    b[at + 3] = static_cast<char>(alpha ? alpha(x, y) : 255);
                continue;
            }
            // Packs the leftmost pixel into the highest bits. At 4 bits, x = 1 gives bit 4 and
            // shift 0, the low half of the byte; at 1 bit, x = 3 gives shift 4. At 8 bits the
            // shift is 0 for every pixel. The value must fit the depth, or it would spill into its
            // neighbour.
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            b[row + bit / 8] = static_cast<char>(static_cast<uint8_t>(b[row + bit / 8]) | (value << shift));
        }
    }
    return b;
}

// Red ends up in the lowest byte and alpha in the highest, matching what GetPixel() returns:
// kGreen, 0/200/10, becomes 0xFF0AC800.
uint32_t Rgba(const Rgb& c, uint8_t a = 255)
{
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(a) << 24);
}

// Adds the real path of the save folder, so tests can look at the written files directly instead
// of through the file system under test.
class UserTextureTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        s_debuglevel.SetInt(0);
        MakeDevices(true);
        mSaveFolder = U(fs_savepath.GetWideText());
        ASSERT_FALSE(mSaveFolder.empty());
        mConsole->Forget();
    }
    // The file reader and the texture manager are global. One test installs a reader that captures
    // its fixture, so it must be taken out before that fixture is gone, and cached textures must
    // not leak into the next test.
    void TearDown() override
    {
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        FileSystemTest::TearDown();
    }

    // Every call overwrites the same pic.bmp, so one test can feed a builder several pictures in
    // turn.
    bool Load(EUserTextureBuilder& builder, const std::string& bytes)
    {
        WriteFile("game/data/pic.bmp", bytes);
        return builder.LoadBmp(W(Path("game/data/pic.bmp").string()));
    }
    // An empty font leaves the attribute out altogether, which is how the message about the
    // missing font is provoked; font="" is not what gets written.
    void WriteList(const std::string& body, const std::string& font = kFont) const
    {
        WriteFile("game/data/specs/userdeftextures.xml",
                  "<userdeftextures" + (font.empty() ? std::string() : " font=\"" + font + "\"") + ">\n" +
                      body + "</userdeftextures>\n");
    }
    // A 64 x 32 grey picture with a pure-blue top-left 8 x 8 corner.
    void WritePicture(const std::string& relative) const
    {
        // The corner's 8 x 8 pixels fill whole 4 x 4 compression blocks, so key colour and grey
        // never share a block and each can be checked after decoding.
        WriteFile(
            "game/data/" + relative,
            Bmp(24, 64, 32, {kGrey, kBlue}, [](int32_t x, int32_t y) { return (x < 8 && y < 8) ? 1u : 0u; }));
    }
    std::string SaveFile(const std::string& relative) const
    {
        return vxtest::ReadFileBytes(std::filesystem::path(mSaveFolder) / relative);
    }
    bool InSave(const std::string& relative) const
    {
        return std::filesystem::exists(std::filesystem::path(mSaveFolder) / relative);
    }
    bool Said(const std::string& line) const
    {
        for (const std::string& l : mConsole->Lines())
            if (l.find(line) != std::string::npos)
                return true;
        return false;
    }

    std::string mSaveFolder;
};

} // namespace

TEST_F(UserTextureTest, EveryDepthReadsBottomUpThroughPalettesWithPureBlueMadeTransparent)
{
    // 5 pixels a row: every depth has row padding, 1 and 4 bits share bytes
    const std::vector<Rgb> colours{kRed, kBlue, kGreen, kGrey};
    // The first row runs through indices 0 1 2 3 0, so every colour occurs, the keyed blue
    // included. One bit can hold just indices 0 and 1, hence the second pattern with red and blue.
    const auto pattern = [](int32_t x, int32_t y) { return static_cast<uint32_t>((x + 2 * y) % 4); };
    const auto twoColours = [](int32_t x, int32_t y) { return static_cast<uint32_t>((x + y) % 2); };
    for (int bits : {1, 4, 8, 24, 32})
    {
        SCOPED_TRACE(bits);
        // Two lambdas have different types, so both are wrapped in std::function to give the
        // conditional a common one. Binding to a const reference keeps the temporary alive for the
        // loop body.
        const auto& index = bits == 1 ? std::function<uint32_t(int32_t, int32_t)>(twoColours)
                                      : std::function<uint32_t(int32_t, int32_t)>(pattern);
        EUserTextureBuilder builder;
        ASSERT_TRUE(Load(builder, Bmp(bits, 5, 3, colours, index)));
        ASSERT_EQ(builder.GetWidth(), 5);
        ASSERT_EQ(builder.GetHeight(), 3);
        for (int32_t y = 0; y < 3; ++y)
        {
            for (int32_t x = 0; x < 5; ++x)
            {
                const Rgb& c = colours[index(x, y)];
                // A keyed pixel becomes 0 as a whole: its blue is cleared along with the alpha.
                const uint32_t expected = (c.r == 0 && c.g == 0 && c.b == 255) ? 0u : Rgba(c);
                EXPECT_EQ(builder.GetPixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(UserTextureTest, ThirtyTwoBitAlphaIsKeptUnlessEveryAlphaIsZero)
{
    EUserTextureBuilder builder;
    const auto red = [](int32_t, int32_t) { return 0u; };
    // An alpha channel that is zero throughout is taken as unused, so the picture comes out opaque
    // and not invisible.
    ASSERT_TRUE(Load(builder, Bmp(32, 2, 2, {kRed}, red, [](int32_t, int32_t) { return uint8_t(0); })));
    EXPECT_EQ(builder.GetPixel(1, 1), Rgba(kRed, 255));
    // Alpha is x * 100, so the columns hold 0 and 100. A single non-zero alpha makes the channel
    // count, and then the zeros are kept as well.
    ASSERT_TRUE(
        Load(builder, Bmp(32, 2, 2, {kRed}, red, [](int32_t x, int32_t) { return uint8_t(x * 100); })));
    EXPECT_EQ(builder.GetPixel(0, 0), Rgba(kRed, 0));
    EXPECT_EQ(builder.GetPixel(1, 0), Rgba(kRed, 100));
}

TEST_F(UserTextureTest, DamagedAndUnsupportedPicturesAreRefusedAndLeaveNoPicture)
{
    const auto zero = [](int32_t, int32_t) { return 0u; };
    const std::string good = Bmp(24, 4, 4, {kRed}, zero);
    std::string topDown = Bmp(24, 4, -4, {kRed}, zero);
    std::string sixteen = good;
    // Offset 28 of the header holds the bit depth; the pixel data stays that of a 24-bit file.
    PutLe(sixteen, 28, 16, 2);
    std::string huge = good;
    // Width and height of 65536 each multiply to 2^32 pixels, which is 0 in 32-bit arithmetic.
    PutLe(huge, 18, 0x10000, 4);
    PutLe(huge, 22, 0x10000, 4);
    // The file really holds 16 bytes of pixels. With the height patched below, the size is
    // 0x200000008, whose low 32 bits are 8, so a 32-bit check would find the file large enough.
    std::string overflow = Bmp(32, 2, 2, {kRed}, zero);
    // 0x40000001 rows of 8 bytes wrap a 32-bit size sum around
    PutLe(overflow, 22, 0x40000001u, 4);
    std::string noMagic = good;
    noMagic[0] = 'X';
    // The cases cut or patch an otherwise readable file, so each is refused for one reason.
    // "palette cut" keeps 100 of the 1024 palette bytes that an 8-bit file needs.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"top-down", topDown},
        {"16 bits", sixteen},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 54)},
        {"oversized", huge},
        {"size overflow", overflow},
        {"no magic", noMagic},
        {"palette cut", Bmp(8, 4, 4, {kRed}, zero).substr(0, 54 + 100)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EUserTextureBuilder builder;
        // A good picture is loaded first, so the checks below show that a refusal drops the
        // earlier picture and does not leave it behind. With nothing loaded, SaveDds() must fail
        // too.
        ASSERT_TRUE(Load(builder, good));
        EXPECT_FALSE(Load(builder, c.bytes));
        EXPECT_EQ(builder.GetWidth(), 0);
        EXPECT_TRUE(builder.GetPixels().empty());
        EXPECT_FALSE(builder.SaveDds(W("save:never.dds")));
    }
    EUserTextureBuilder builder;
    EXPECT_FALSE(builder.LoadBmp(W(Path("game/data/missing.bmp").string())));
}

// A compressed file's header claims its size: a picture or font file that
// claims far more than it holds, though less than the reader's limit, fails
// without the claim being allocated.
TEST_F(UserTextureTest, FilesClaimingMoreThanTheyHoldFailWithinTheBound)
{
    // Without the meter the bound could not be measured, so the test is reported as skipped, not
    // as passed.
    if (!vxtest::AllocationMeter::Available())
        GTEST_SKIP() << "the allocation meter needs the sanitizer build";
    constexpr int64_t kFileBytes = 65000;
    const std::string file = vxtest::ClaimingFile("BM", kFileBytes);
    WriteFile("game/data/claim.bin", file);
    const BLWString path = W(Path("game/data/claim.bin").string());
    const struct
    {
        const char* what;
        std::function<bool(EUserTextureBuilder&)> load;
    } cases[] = {
        {"picture", [&](EUserTextureBuilder& builder) { return builder.LoadBmp(path); }},
        {"font", [&](EUserTextureBuilder& builder) { return builder.LoadFont(path); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EUserTextureBuilder builder;
        vxtest::AllocationMeter meter;
        EXPECT_FALSE(c.load(builder));
        // The limit grows with the bytes really on disk and not with the size claimed: 64 * 65000
        // + 1048576 allows about 5.2 million bytes.
        EXPECT_LE(meter.Peak(), 64 * kFileBytes + (1 << 20));
        EXPECT_EQ(builder.GetWidth(), 0);
    }
}

// Static functions without files or devices, hence TEST and no fixture.
TEST(UserTextureRules, OrientationColourClampsPenStartsAndBlending)
{
    // The expected values are the remainder by 4, plus 4 when the flag is set: 5 gives 1, 2 with
    // the flag gives 6, and 7 with the flag gives 3 + 4 = 7.
    EXPECT_EQ(EUserTextureBuilder::OrientationOf(5, false), 1);
    EXPECT_EQ(EUserTextureBuilder::OrientationOf(2, true), 6);
    EXPECT_EQ(EUserTextureBuilder::OrientationOf(0, false), 0);
    EXPECT_EQ(EUserTextureBuilder::OrientationOf(7, true), 7);
    // the remainder keeps the sign: no orientation, the text is skipped
    EXPECT_EQ(EUserTextureBuilder::OrientationOf(-1, false), -1);
    int32_t x = 0;
    int32_t y = 0;
    // Orientations outside 0 to 7 have no start position and return false. OrientationOf() can
    // pass on a negative value, so callers must look at the result.
    EXPECT_FALSE(EUserTextureBuilder::PenStart(-1, 0, 0, 0, 0, x, y));
    EXPECT_FALSE(EUserTextureBuilder::PenStart(8, 0, 0, 0, 0, x, y));

    // centre (100, 50), half width 20, j 3
    const int32_t pens[8][2] = {{80, 53},  {97, 30}, {120, 47}, {103, 70},
                                {120, 53}, {97, 70}, {80, 47},  {103, 30}};
    // Orientation 0 starts half a width left of the centre and j below it, (100 - 20, 50 + 3).
    // Orientation 1 is that turned by a quarter, (100 - 3, 50 - 20), and so on up to 3.
    // Orientations 4 to 7 start at the mirrored positions.
    for (int32_t o = 0; o < 8; ++o)
    {
        ASSERT_TRUE(EUserTextureBuilder::PenStart(o, 100, 50, 20, 3, x, y));
        EXPECT_EQ(x, pens[o][0]) << o;
        EXPECT_EQ(y, pens[o][1]) << o;
    }

    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, 300), 255);
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, 255), 255);
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, 0), 0);
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, -5), 0);
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, 1), 1);
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(true, 128), 128);
    // False as the first argument stands for no given value: the result is the full 255, and the 0
    // passed beside it is not used.
    EXPECT_EQ(EUserTextureBuilder::ClampChannel(false, 0), 255);

    // the + 0.5 rounds a half-covered 1 up and a half-covered 0 over 1 down
    EXPECT_EQ(EUserTextureBuilder::Blend(1, 0, 128), 1);
    EXPECT_EQ(EUserTextureBuilder::Blend(0, 1, 128), 0);
    EXPECT_EQ(EUserTextureBuilder::Blend(200, 10, 255), 200);
    EXPECT_EQ(EUserTextureBuilder::Blend(200, 10, 0), 10);
    // Coverage 51 of 255 is one fifth: 100 * 0.2 + 200 * 0.8 = 180. For 1 over 0 at 128 the sum is
    // 0.502 + 0.5, cut to 1; for 0 over 1 it is 0.498 + 0.5, cut to 0.
    EXPECT_EQ(EUserTextureBuilder::Blend(100, 200, 51), 180);
}

TEST(UserTextureRules, OutputPathsMustStayBelowTheSaveFolder)
{
    // Both separators are accepted, and ".." is refused just as a whole path component, so the
    // folder "a..b" remains usable.
    for (const char16_t* ok : {u"a.bmp", u"units/fire/truck.bmp", u"units\\fire\\truck.bmp", u"a..b/c.bmp"})
        EXPECT_TRUE(EUserTextureBuilder::IsSafeOutputPath(ok)) << BLWString(ok).ToNarrow().GetText();
    // Covers climbing out directly or after going down, roots with either separator, a drive
    // letter, a trailing ".." and the empty path.
    for (const char16_t* bad : {u"../a.bmp", u"units/../../a.bmp", u"units\\..\\..\\a.bmp", u"/etc/a.bmp",
                                u"\\a.bmp", u"C:/a.bmp", u"units/..", u""})
        EXPECT_FALSE(EUserTextureBuilder::IsSafeOutputPath(bad)) << BLWString(bad).ToNarrow().GetText();
}

TEST_F(UserTextureTest, TextOrientationsMirrorAndTurnTheSameGlyphs)
{
    const auto black = [](int32_t, int32_t) { return 0u; };
    const std::string picture = Bmp(24, 64, 64, {Rgb{0, 0, 0}}, black);
    // Eight builders draw the same text from the same pen position (32, 32) and differ in
    // orientation alone, so orientation 0 can serve as the reference for the others.
    EUserTextureBuilder drawn[8];
    for (int32_t o = 0; o < 8; ++o)
    {
        ASSERT_TRUE(Load(drawn[o], picture));
        ASSERT_TRUE(drawn[o].LoadFont(W(kFont)));
        drawn[o].SetFontSize(14);
        drawn[o].SetOrientation(o);
        drawn[o].SetTextColor(255, 255, 255);
        drawn[o].DrawText(32, 32, W("Fj"));
    }
    EXPECT_TRUE(BLWString(W(kFont)).EqualsNoCase(UserTextureFontName));
    const int32_t width = drawn[0].MeasureText(W("Fj"));
    ASSERT_GT(width, 0);
    // The pen ends one text width further along the writing direction: to the right for 0, to the
    // left for 4 and downwards for 1.
    EXPECT_EQ(drawn[0].GetPenX(), 32 + width);
    EXPECT_EQ(drawn[4].GetPenX(), 32 - width);
    EXPECT_EQ(drawn[1].GetPenY(), 32 + width);

    int32_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
    {
        for (int32_t x = 0; x < 64; ++x)
        {
            const uint32_t p = drawn[0].GetPixel(x, y);
            if ((p & 0xFFFFFFu) != 0)
                ++lit;
            // Mirrors about column and row 32, so x = 30 maps to 34. Column 0 would map to 64,
            // outside the picture, which is why the range is checked.
            const int32_t mx = 64 - x;
            const int32_t my = 64 - y;
            if (mx < 64 && my < 64)
            {
                // 4 mirrors 0 about the pen's column, 2 turns it half round
                EXPECT_EQ(drawn[4].GetPixel(mx, y), p) << x << "," << y;
                EXPECT_EQ(drawn[2].GetPixel(mx, my), p) << x << "," << y;
                EXPECT_EQ(drawn[6].GetPixel(x, my), p) << x << "," << y;
            }
            // 1 is 0 turned a quarter: (px + u, py + v) goes to (px - v, py + u)
            const int32_t qx = 32 - (y - 32);
            // For example, (40, 30) lies 8 right of and 2 above the pen, and the quarter turn
            // takes it to (34, 40).
            const int32_t qy = 32 + (x - 32);
            if (qx >= 0 && qx < 64 && qy >= 0 && qy < 64)
            {
                EXPECT_EQ(drawn[1].GetPixel(qx, qy), p) << x << "," << y;
            }
        }
    }
    // Eight blank pictures would satisfy every comparison above, so some pixels must really have
    // been drawn.
    EXPECT_GT(lit, 20);
}

TEST_F(UserTextureTest, BuildWritesDdsBelowTheSaveFolderThatDecodesToThePicture)
{
    WritePicture("units/fire/truck.bmp");
    // The list names the picture with backslashes while the file was written with slashes; the
    // builder has to find it either way.
    WriteList("<vehiclegroup name=\"firedept\">\n"
              "  <texture bmp=\"units\\fire\\truck.bmp\">\n"
              "    <text x=\"32\" y=\"16\" width=\"32\" height=\"16\" size=\"12\" red=\"300\" green=\"0\" "
              "blue=\"-4\"/>\n"
              "  </texture>\n"
              "</vehiclegroup>\n");
    // the engine has the generated texture loaded from before
    kit::SetFileReader(
        [this](const std::string& name, std::vector<uint8_t>& out)
        {
            if (name != "mod:units\\fire\\truck.dds" || !InSave("units/fire/truck.dds"))
                return false;
            const std::string bytes = SaveFile("units/fire/truck.dds");
            out.assign(bytes.begin(), bytes.end());
            return true;
        });
    EUserTextureBuilder builder;
    builder.SetServiceText(EUserTextureBuilder::kFireDept, W("112"));
    builder.SetServiceText(EUserTextureBuilder::kPolice, W("110"));
    // Built before the engine loads the texture below, since the reader refuses a name whose file
    // is not in the save folder yet.
    builder.BuildUserTextures();
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>());
    ASSERT_TRUE(InSave("units/fire/truck.dds"));
    auto engineTexture = kit::GetTextureManager().Load2DTexture("mod:units\\fire\\truck.dds");
    ASSERT_NE(engineTexture, nullptr);

    const std::string dds = SaveFile("units/fire/truck.dds");
    // DXT1 stores each 4 x 4 block in 8 bytes: 16 * 8 blocks make 1024 bytes after the 128-byte
    // header. The exact size leaves no room for smaller mip levels.
    ASSERT_EQ(dds.size(), 128u + (64 / 4) * (32 / 4) * 8);
    // The expected header is built field by field and compared whole, so a stray value in a field
    // that should be zero is noticed too. Height, at offset 12, comes before width.
    std::string header(128, '\0');
    header.replace(0, 4, "DDS ");
    PutLe(header, 4, 124, 4);
    PutLe(header, 8, 4103, 4);
    PutLe(header, 12, 32, 4);
    PutLe(header, 16, 64, 4);
    PutLe(header, 76, 32, 4);
    PutLe(header, 80, 5, 4);
    header.replace(84, 4, "DXT1");
    PutLe(header, 92, 0xff0000u, 4);
    PutLe(header, 96, 0xff00u, 4);
    PutLe(header, 100, 0xffu, 4);
    PutLe(header, 104, 0xff000000u, 4);
    PutLe(header, 108, 4096, 4);
    EXPECT_EQ(dds.substr(0, 128), header);

    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage("truck.dds", std::vector<uint8_t>(dds.begin(), dds.end()), image));
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    // Returns a pointer to the four bytes of a pixel inside image, with the width of 64 written
    // in. The size checks above must therefore come first.
    const auto at = [&image](int32_t x, int32_t y)
    { return &image.rgba[(static_cast<size_t>(y) * 64 + x) * 4]; };
    // the keyed corner is transparent, the grey stays grey within DXT1's error
    EXPECT_EQ(at(2, 2)[3], 0);
    // The points lie outside the keyed corner. (60, 30) is inside the text's box but near its
    // edge, so it relies on the short text not reaching that far.
    for (const auto& p : {std::pair{20, 5}, std::pair{60, 30}, std::pair{10, 28}})
    {
        const uint8_t* px = at(p.first, p.second);
        EXPECT_NEAR(px[0], 90, 8);
        EXPECT_NEAR(px[1], 90, 8);
        EXPECT_NEAR(px[2], 90, 8);
        EXPECT_EQ(px[3], 255);
    }
    // the text is red (300 held to 255, -4 to 0), somewhere around the box
    bool red = false;
    // One clearly red pixel is enough, because edges blend with the grey and DXT1 shifts colours.
    // The background, about 90 in each channel, cannot pass the limit of 200.
    for (int32_t y = 16; y < 32; ++y)
    {
        for (int32_t x = 32; x < 64; ++x)
            red = red || (at(x, y)[0] > 200 && at(x, y)[1] < 40 && at(x, y)[2] < 40);
    }
    EXPECT_TRUE(red);
    // the picture stays where it was, nothing beside the save folder
    EXPECT_TRUE(FileThere("game/data/units/fire/truck.bmp"));
    EXPECT_FALSE(FileThere("game/data/units/fire/truck.dds"));

    // a second build refreshes the engine's texture from the new file
    WriteFile("game/data/units/fire/truck.bmp", Bmp(24, 16, 8, {kGrey}, [](int32_t, int32_t) { return 0u; }));
    // The texture object obtained before must now report 16 x 8, so it was reloaded in place. Code
    // that holds the pointer sees the new picture without asking for it again.
    builder.BuildUserTextures();
    EXPECT_EQ(engineTexture->GetTextureWidth(), 16);
    EXPECT_EQ(engineTexture->GetTextureHeight(), 8);

    builder.RemoveUserTextures();
    EXPECT_FALSE(InSave("units/fire/truck.dds"));
    // the folders made for it stay
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(mSaveFolder) / "units/fire"));
}

TEST_F(UserTextureTest, ListMessagesSkipOnlyTheElementConcerned)
{
    EUserTextureBuilder builder;
    builder.BuildUserTextures();
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{"?Could not load userdeftextures.xml"});
    mConsole->Forget();
    // Removal works from the list as well, so it reports the missing list with the same line as
    // the build.
    builder.RemoveUserTextures();
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{"?Could not load userdeftextures.xml"});
    mConsole->Forget();

    WriteList("", "");
    builder.BuildUserTextures();
    EXPECT_EQ(mConsole->Lines(),
              std::vector<std::string>{"?No font found in root element of userdeftextures.xml"});
    mConsole->Forget();

    WritePicture("a.bmp");
    WritePicture("plain.bmp");
    // Each faulty element yields one line and what follows it is still handled, so the order of
    // the messages mirrors the list. The textures in the nameless and the unknown group are not
    // processed. Each of the five texts lacks exactly one attribute.
    WriteList("<vehiclegroup><texture bmp=\"a.bmp\"/></vehiclegroup>\n"
              "<vehiclegroup name=\"Navy\"><texture bmp=\"a.bmp\"/></vehiclegroup>\n"
              "<vehiclegroup name=\"TEC\">\n"
              "  <texture/>\n"
              "  <texture bmp=\"missing.bmp\"/>\n"
              "  <texture bmp=\"a.bmp\">\n"
              "    <text y=\"1\" width=\"1\" height=\"1\" size=\"1\"/>\n"
              "    <text x=\"1\" width=\"1\" height=\"1\" size=\"1\"/>\n"
              "    <text x=\"1\" y=\"1\" height=\"1\" size=\"1\"/>\n"
              "    <text x=\"1\" y=\"1\" width=\"1\" size=\"1\"/>\n"
              "    <text x=\"0\" y=\"0\" width=\"64\" height=\"32\"/>\n"
              "  </texture>\n"
              "  <texture bmp=\"plain.bmp\"/>\n"
              "</vehiclegroup>\n");
    // Gives the service a real text; with an empty one, a wrongly accepted element would draw
    // nothing and the comparison at the end could not tell.
    builder.SetServiceText(EUserTextureBuilder::kTec, W("THW"));
    builder.BuildUserTextures();
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{
                                     "?Vehiclegroup without name",
                                     "?Unknown vehicle group name",
                                     "?Texture without bmp",
                                     "?Could not load missing.bmp",
                                     "?Text without x",
                                     "?Text without y",
                                     "?Text without width",
                                     "?Text without height",
                                     "?Text without size",
                                 }));
    // no text was drawn: the same file as a picture without texts
    ASSERT_TRUE(InSave("a.dds"));
    // Both pictures have the same contents, so equal files mean that none of the incomplete texts
    // left a mark, not even the one whose box covers the whole picture.
    EXPECT_EQ(SaveFile("a.dds"), SaveFile("plain.dds"));
}

TEST_F(UserTextureTest, PathsLeavingTheSaveFolderAreRefusedForWritingAndRemoval)
{
    WritePicture("units/a.bmp");
    // a file beside the save folder that a removal must not reach
    std::filesystem::path save(mSaveFolder);
    // A path ending in a separator has no file name, and its parent_path() is the same folder
    // without the separator. That has to be stripped first, or the next parent_path() would give
    // the save folder itself and not the one above it.
    if (!save.has_filename())
        save = save.parent_path();
    const std::filesystem::path outside = save.parent_path() / "victim.dds";
    WriteFile(std::filesystem::relative(outside, mRoot).string(), "keep");
    const std::string relativeToSave = "../victim.bmp";
    // Three entries must be refused: one that goes down and then climbs out, one that climbs out
    // at once, and an absolute path. The last entry is valid and must still be built after them.
    WriteList("<vehiclegroup name=\"Police\">\n"
              "  <texture bmp=\"units/../../victim.bmp\"/>\n"
              "  <texture bmp=\"" +
              relativeToSave +
              "\"/>\n"
              "  <texture bmp=\"" +
              Path("game/data/units/a.bmp").string() +
              "\"/>\n"
              "  <texture bmp=\"units/a.bmp\"/>\n"
              "</vehiclegroup>\n");
    EUserTextureBuilder builder;
    builder.BuildUserTextures();
    // Counts the lines that begin with the message; rfind with position 0 matches at the start of
    // the line alone.
    const auto refusals = [this]
    {
        int32_t n = 0;
        for (const std::string& line : mConsole->Lines())
            n += line.rfind("?Refused texture path outside the save folder: ", 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(refusals(), 3);
    // Three lines in total, so a refused entry yields its refusal and no further message, for
    // example about a picture that could not be loaded.
    EXPECT_EQ(mConsole->Lines().size(), 3u);
    EXPECT_TRUE(InSave("units/a.dds"));
    EXPECT_EQ(vxtest::ReadFileBytes(outside), "keep");

    mConsole->Forget();
    // Removal checks the paths again for itself. Without that, the entry "../victim.bmp" would
    // delete the victim.dds beside the save folder.
    builder.RemoveUserTextures();
    EXPECT_EQ(refusals(), 3);
    EXPECT_FALSE(InSave("units/a.dds"));
    EXPECT_EQ(vxtest::ReadFileBytes(outside), "keep");
}

TEST_F(UserTextureTest, AFolderThatCannotBeMadeSkipsTheTexture)
{
    WritePicture("units/a.bmp");
    // a file where the folder should go
    WriteFile(std::filesystem::relative(std::filesystem::path(mSaveFolder) / "units", mRoot).string(),
              "file");
    WriteList("<vehiclegroup name=\"Ambulance\"><texture bmp=\"units/a.bmp\"/></vehiclegroup>\n");
    EUserTextureBuilder builder;
    // The plain file named "units" keeps the folder from being created. The build must report that
    // one line and go on without writing the texture.
    builder.BuildUserTextures();
    EXPECT_EQ(mConsole->Lines(),
              std::vector<std::string>{"?Could not create save directory for units/a.bmp"});
}

// The shipped list and pictures build without a message, and every picture
// wears its service's text: the same list built without texts differs.
TEST_F(UserTextureTest, ShippedSamplesBuild)
{
    const std::filesystem::path data = vxtest::SourceDir() / "data/data";
    WriteFile("game/data/specs/userdeftextures.xml",
              vxtest::ReadFileBytes(data / "specs/userdeftextures.xml"));
    // Base names shared by the input and the output: .bmp in the data folder, .dds in the save
    // folder.
    const char* const pictures[] = {"firedept_truck", "police_car", "ambulance_van", "tec_truck"};
    for (const char* name : pictures)
    {
        const std::string file = std::string("textures/userdef/") + name + ".bmp";
        WriteFile("game/data/" + file, vxtest::ReadFileBytes(data / file));
    }
    // Builds with the same text for every service and returns the decoded pixels. It uses EXPECT
    // throughout, because the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    auto build = [&](const char* text)
    {
        EUserTextureBuilder builder;
        for (int32_t service = 0; service < EUserTextureBuilder::kServiceCount; ++service)
            builder.SetServiceText(service, W(text));
        builder.BuildUserTextures();
        std::vector<std::vector<uint8_t>> images;
        for (const char* name : pictures)
        {
            const std::string dds = SaveFile(std::string("textures/userdef/") + name + ".dds");
            kit::DecodedImage image;
            EXPECT_TRUE(kit::DecodeImage("sample.dds", std::vector<uint8_t>(dds.begin(), dds.end()), image))
                << name;
            EXPECT_EQ(image.width, 64) << name;
            images.push_back(image.rgba);
        }
        return images;
    };
    // Both builds write to the same files, so the first set must be decoded into memory before the
    // second build overwrites it.
    const std::vector<std::vector<uint8_t>> plain = build("");
    const std::vector<std::vector<uint8_t>> lettered = build("Wache 7");
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>());
    for (size_t i = 0; i < std::size(pictures); ++i)
    {
        const char* name = pictures[i];
        // the pure-blue corner is see-through, the rest opaque
        ASSERT_EQ(lettered[i].size(), 64u * 32u * 4u) << name;
        // Index 3 is the alpha of the top-left pixel, and the next index is the alpha of pixel
        // (40, 20). The size assertion before them keeps both indices in range.
        EXPECT_EQ(lettered[i][3], 0) << name;
        EXPECT_EQ(lettered[i][(20 * 64 + 40) * 4 + 3], 255) << name;
        EXPECT_NE(lettered[i], plain[i]) << name << " shows no text";
    }
    // A new builder that has built nothing can still remove the files, because removal goes by the
    // list on disk and not by what a builder remembers.
    EUserTextureBuilder builder;
    builder.RemoveUserTextures();
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>());
    for (const char* name : pictures)
        EXPECT_FALSE(InSave(std::string("textures/userdef/") + name + ".dds")) << name;
}
