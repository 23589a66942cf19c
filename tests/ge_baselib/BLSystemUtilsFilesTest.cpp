#include "ge_baselib/BLSystemUtils.h"

#include "FileSystemTestTree.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitMemory.h"

namespace
{

std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
    return s;
}

std::string Tga(uint16_t w, uint16_t h, uint8_t bits, size_t pixelBytes)
{
    std::string s(18, '\0');
    s[2] = 2;
    s[12] = static_cast<char>(w & 0xFF);
    s[13] = static_cast<char>(w >> 8);
    s[14] = static_cast<char>(h & 0xFF);
    s[15] = static_cast<char>(h >> 8);
    s[16] = static_cast<char>(bits);
    for (size_t i = 0; i < pixelBytes; ++i)
        s.push_back(static_cast<char>(i * 7));
    return s;
}

} // namespace

class BLSystemUtilsFilesTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mLocal = std::make_unique<FSDeviceLocal>();
    }

    BLFile* OpenRead(const std::string& relative) { return FS().Open(W(P(relative)), BLFM_READ, false, 0); }
    BLFile* OpenWrite(const std::string& relative) { return FS().Open(W(P(relative)), BLFM_WRITE, false, 0); }
    std::string P(const std::string& relative) const { return Path(relative).string(); }
};

TEST_F(BLSystemUtilsFilesTest, ValuesRoundTripInTheirFixedLayouts)
{
    BLFile* out = OpenWrite("values.bin");
    ASSERT_NE(out, nullptr);
    kit::Matrix3 m;
    for (int i = 0; i < 9; ++i)
        m.m[i] = static_cast<float>(i) + 0.5f;
    EXPECT_TRUE(WriteStringToFile(out, BLString("abc")));
    EXPECT_TRUE(WriteStringToFile(out, BLString(static_cast<const char*>(nullptr))));
    EXPECT_TRUE(WriteWStringToFile(out, BLWString(u"\u00e4\u20ac")));
    EXPECT_TRUE(WriteVectorToFile(out, kit::Vector(1.0f, -2.0f, 3.5f)));
    EXPECT_TRUE(WriteMatrixToFile(out, m));
    ASSERT_TRUE(FS().Close(out));

    const std::string bytes = ReadFile("values.bin");
    const std::string expectedStart = U32(3) + std::string("abc\0", 4) + U32(0) + std::string(1, '\0') +
                                      U32(2) + std::string("\xe4\x00\xac\x20\x00\x00", 6);
    ASSERT_EQ(bytes.size(), 8u + 5u + 4u + 6u + 12u + 36u);
    EXPECT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);

    BLFile* in = OpenRead("values.bin");
    ASSERT_NE(in, nullptr);
    BLString a;
    BLString empty("x");
    BLWString w;
    kit::Vector v;
    kit::Matrix3 m2;
    EXPECT_TRUE(ReadStringFromFile(in, a));
    EXPECT_TRUE(ReadStringFromFile(in, empty));
    EXPECT_TRUE(ReadWStringFromFile(in, w));
    EXPECT_TRUE(ReadVectorFromFile(in, v));
    EXPECT_TRUE(ReadMatrixFromFile(in, m2));
    EXPECT_STREQ(a.GetText(), "abc");
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_TRUE(w == u"\u00e4\u20ac");
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 3.5f);
    EXPECT_TRUE(m2.IsNear(m, 0.0f));
    // Nothing is left: every reader fails now.
    EXPECT_FALSE(ReadVectorFromFile(in, v));
    FS().Close(in);

    EXPECT_FALSE(WriteStringToFile(nullptr, a));
    EXPECT_FALSE(ReadStringFromFile(nullptr, a));
    EXPECT_FALSE(ReadWStringFromFile(nullptr, w));
    EXPECT_FALSE(ReadMatrixFromFile(nullptr, m2));
}

TEST_F(BLSystemUtilsFilesTest, StringReadersRefuseLengthsTheFileDoesNotHold)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut after the length", U32(3)},
        {"cut inside the text", U32(3) + "ab"},
        {"no terminator", U32(3) + "abc"},
        {"negative length", U32(0xFFFFFFFFu) + "abc"},
        {"huge length", U32(0x7FFFFFFFu) + "abc"},
        {"short length word", std::string("\x03\x00", 2)},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile("s.bin", c.bytes);
        BLFile* in = OpenRead("s.bin");
        ASSERT_NE(in, nullptr);
        BLString text("unchanged");
        EXPECT_FALSE(ReadStringFromFile(in, text));
        EXPECT_STREQ(text.GetText(), "unchanged");
        FS().Close(in);

        in = OpenRead("s.bin");
        BLWString wide(u"unchanged");
        EXPECT_FALSE(ReadWStringFromFile(in, wide));
        EXPECT_TRUE(wide == u"unchanged");
        FS().Close(in);
    }
    // A wide length counts units of two bytes plus the terminator.
    WriteFile("w.bin", U32(2) + std::string("a\0b\0", 4) + std::string(1, '\0'));
    BLFile* in = OpenRead("w.bin");
    BLWString wide;
    EXPECT_FALSE(ReadWStringFromFile(in, wide));
    FS().Close(in);

    // The stored terminator is not trusted.
    WriteFile("t.bin", U32(3) + "abcX");
    in = OpenRead("t.bin");
    BLString text;
    EXPECT_TRUE(ReadStringFromFile(in, text));
    EXPECT_STREQ(text.GetText(), "abc");
    FS().Close(in);
}

TEST_F(BLSystemUtilsFilesTest, TgaReaderChecksDepthAndPixelBlock)
{
    WriteFile("ok24.tga", Tga(3, 2, 24, 18));
    WriteFile("ok32.tga", Tga(2, 2, 32, 16 + 5));
    WriteFile("deep16.tga", Tga(2, 2, 16, 8));
    WriteFile("short.tga", Tga(3, 2, 24, 17));
    WriteFile("huge.tga", Tga(65535, 65535, 32, 64));
    WriteFile("header.tga", Tga(3, 2, 24, 0).substr(0, 17));

    int32_t w = -1, h = -1, bits = -1;
    uint8_t* pixels = LoadTgaImage(W(P("ok24.tga")), w, h, bits);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(pixels[17], static_cast<uint8_t>(17 * 7));
    kit::HeapFree(pixels);

    pixels = LoadTgaImage(W(P("ok32.tga")), w, h, bits);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(bits, 32);
    kit::HeapFree(pixels);

    for (const char* name : {"deep16.tga", "short.tga", "huge.tga", "header.tga", "missing.tga"})
    {
        SCOPED_TRACE(name);
        w = h = bits = -1;
        EXPECT_EQ(LoadTgaImage(W(P(name)), w, h, bits), nullptr);
        EXPECT_EQ(w, -1);
    }
}

TEST_F(BLSystemUtilsFilesTest, TheKitsTgaReaderAlsoTakesNamesOnlyTheKitsFileReaderFinds)
{
    // the engine's data directories are the kit's reader's, not a device
    const std::string good = Tga(2, 1, 32, 8);
    const std::string cut = Tga(2, 1, 32, 7);
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& bytes)
        {
            const std::string* file = name == "textures/good.tga"  ? &good
                                      : name == "textures/cut.tga" ? &cut
                                                                   : nullptr;
            if (file == nullptr)
                return false;
            bytes.assign(file->begin(), file->end());
            return true;
        });
    InstallKitTgaReader();
    kit::DecodedImage image;
    const std::vector<uint8_t> header(good.begin(), good.end());
    EXPECT_TRUE(kit::DecodeImage("textures/good.tga", header, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_FALSE(kit::DecodeImage("textures/cut.tga", header, image)) << "a pixel block cut short";
    EXPECT_FALSE(kit::DecodeImage("textures/missing.tga", header, image));
    // the file system is not asked for such names: no miss on the console
    EXPECT_FALSE(mConsole->Has("Could not open")) << mConsole->Lines().size();
    kit::SetTgaReader(nullptr);
    kit::SetFileReader(nullptr);
}
