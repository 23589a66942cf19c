/*
 * Pins down how a colour converts between text, floats and packed words, and how the blending
 * operations round. The expected numbers are exact bytes, because the operations differ at the
 * edges: setting a component from a float wraps modulo 256, while Scale stops at 0 and 255.
 */
#include "ge_baselib/BLColor.h"

#include "ge_baselib/BLString.h"

#include <gtest/gtest.h>

namespace
{

void ExpectColour(const BLColor& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.GetRed(), r);
    EXPECT_EQ(c.GetGreen(), g);
    EXPECT_EQ(c.GetBlue(), b);
    EXPECT_EQ(c.GetAlpha(), a);
}

} // namespace

TEST(BLColor, TextFormsReadAndWriteBack)
{
    struct Case
    {
        const char* text;
        int r, g, b, a;
        const char* written;
    };
    // The digits are read as one hexadecimal number with blue lowest, so "a" sets only blue. An
    // alpha of 255 is left out when writing.
    const Case cases[] = {
        {"ff8000", 255, 128, 0, 255, "ff8000"},
        {"ff8000:7f", 255, 128, 0, 127, "ff8000:7f"},
        {"FF8000:7F", 255, 128, 0, 127, "ff8000:7f"},
        {"0x102030", 16, 32, 48, 255, "102030"},
        {"  a", 0, 0, 10, 255, "00000a"},
        {"123456:", 0x12, 0x34, 0x56, 255, "123456"},
        {"123456:zz", 0x12, 0x34, 0x56, 255, "123456"},
        // only the low bytes of each number count
        {"1abcdef:1ff", 0xab, 0xcd, 0xef, 255, "abcdef"},
        {"1abcdef:100", 0xab, 0xcd, 0xef, 0, "abcdef:00"},
        // no number first: opaque white, alpha text ignored
        {"zz:00", 255, 255, 255, 255, "ffffff"},
        {"", 255, 255, 255, 255, "ffffff"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts from values that no case expects, so a component that FromString fails to set
        // shows up.
        BLColor colour(uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4));
        colour.FromString(c.text);
        ExpectColour(colour, c.r, c.g, c.b, c.a);
        BLString out;
        colour.ToString(out);
        EXPECT_STREQ(out.GetText(), c.written);
        BLColor back;
        back.FromString(out.GetText());
        EXPECT_EQ(back, colour);

        BLColor wide;
        wide = BLString(c.text).ToWide().GetText();
        EXPECT_EQ(wide, colour);
    }
    BLColor none(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0));
    none.FromString(static_cast<const char*>(nullptr));
    EXPECT_EQ(none, BLColor::White());
}

TEST(BLColor, FloatsBecomeBytesWithoutClamping)
{
    struct Case
    {
        float x;
        int byte;
    };
    // The factor is slightly more than 255: 2.0 gives 511, not 510. Negative values wrap too, as
    // -128 modulo 256 is 128.
    const Case cases[] = {
        {1.0f, 255},  {0.5f, 127}, {0.0f, 0}, {1.5f, 127}, // 383 modulo 256
        {2.0f, 255},                                       // 511 modulo 256
        {-0.5f, 128}, {1e30f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(BLColor::FloatToByte(c.x), c.byte);
        BLColor colour = BLColor::Clear();
        colour.SetGreen(c.x);
        EXPECT_EQ(colour.GetGreen(), c.byte);
    }
    ExpectColour(BLColor(1.0f, 0.5f, 0.0f, 1.5f), 255, 127, 0, 127);
}

TEST(BLColor, WordsKeepTheirByteOrder)
{
    BLColor c;
    // Red is the lowest byte here; ToARGB swaps red and blue and leaves alpha on top.
    c.FromRGBA(0x80402010u);
    ExpectColour(c, 0x10, 0x20, 0x40, 0x80);
    EXPECT_EQ(c.ToRGBA(), 0x80402010u);
    EXPECT_EQ(c.ToARGB(), 0x80102040u);
    BLColor d;
    d.FromARGB(0x80102040u);
    EXPECT_EQ(d, c);
}

TEST(BLColor, BlendsFollowTheirRounding)
{
    BLColor m(uint8_t(255), uint8_t(128), uint8_t(0), uint8_t(255));
    // 255 acts as one: 255 * 128 / 255 is 128, where dividing by 256 would give 127.
    m.Modulate(BLColor(uint8_t(128), uint8_t(128), uint8_t(128), uint8_t(128)));
    ExpectColour(m, 128, 64, 0, 128);

    // Each step is rounded down after adding a half. For green, -50 + 0.5 is -49.5, which goes to
    // -50; cutting off the fraction would leave 51.
    BLColor l(uint8_t(0), uint8_t(100), uint8_t(255), uint8_t(10));
    l.Lerp(BLColor(uint8_t(255), uint8_t(0), uint8_t(0), uint8_t(11)), 0.5f);
    // 127.5 + 0.5 rounds up, -50 stays, -127.5 + 0.5 is -127, 0.5 + 0.5 is 1
    ExpectColour(l, 128, 50, 128, 11);

    BLColor s(uint8_t(100), uint8_t(200), uint8_t(1), uint8_t(0));
    // 200 * 1.5 is 300 and stops at 255; 1.5 rounds up to 2.
    s.Scale(1.5f);
    ExpectColour(s, 150, 255, 2, 0);
    s.Scale(-1.0f);
    EXPECT_TRUE(s.IsZero());
    EXPECT_NE(BLColor::White(), BLColor::Clear());
}
