/*
 * Checks the character helpers for narrow Latin-1 text and 16-bit text: classification, case
 * folding, comparison, bounded copies and number conversion. The ASCII half is compared with the C
 * library, the rest with fixed values. Many cases run the same input through the narrow and the
 * wide function, so the two families cannot drift apart unnoticed. The tests share no state and
 * can run in any order.
 */
#include "ge_baselib/BLCharCase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

TEST(BLCharCase, AsciiClassificationMatchesTheCLocale)
{
    for (int c = 0; c < 128; ++c)
    {
        const char ch = static_cast<char>(c);
        const char16_t wc = static_cast<char16_t>(c);
        // The C functions return any non-zero value for true, so the result is reduced to a bool
        // before comparing.
        EXPECT_EQ(BLIsSpace(ch), std::isspace(c) != 0) << c;
        EXPECT_EQ(BLIsDigit(ch), std::isdigit(c) != 0) << c;
        EXPECT_EQ(BLIsXDigit(ch), std::isxdigit(c) != 0) << c;
        EXPECT_EQ(BLIsAlpha(ch), std::isalpha(c) != 0) << c;
        EXPECT_EQ(BLIsAlnum(ch), std::isalnum(c) != 0) << c;
        EXPECT_EQ(BLIsPunct(ch), std::ispunct(c) != 0) << c;
        EXPECT_EQ(BLIsUpper(ch), std::isupper(c) != 0) << c;
        EXPECT_EQ(BLToLower(ch), static_cast<char>(std::tolower(c))) << c;
        EXPECT_EQ(BLToUpper(ch), static_cast<char>(std::toupper(c))) << c;
        EXPECT_EQ(BLIsPunct(wc), BLIsPunct(ch)) << c;
        EXPECT_EQ(BLToUpper(wc), static_cast<char16_t>(std::toupper(c))) << c;
    }
}

TEST(BLCharCase, Latin1LettersFoldAndUnitsAbove255DoNot)
{
    // Each lower-case letter lies 0x20 above its upper case: 0xC9 + 0x20 = 0xE9.
    struct Case
    {
        unsigned upper;
        unsigned lower;
    } pairs[] = {{0xC0, 0xE0}, {0xC9, 0xE9}, {0xD6, 0xF6}, {0xD8, 0xF8}, {0xDE, 0xFE}};
    for (const Case& c : pairs)
    {
        // Where char is signed, 0xE0 reads as -32, so the result goes through unsigned char before
        // it is compared with 224.
        EXPECT_EQ(static_cast<unsigned char>(BLToLower(static_cast<char>(c.upper))), c.lower);
        EXPECT_EQ(static_cast<unsigned char>(BLToUpper(static_cast<char>(c.lower))), c.upper);
        EXPECT_EQ(BLToLower(static_cast<char16_t>(c.upper)), c.lower);
        EXPECT_TRUE(BLIsAlpha(static_cast<char>(c.upper)));
        EXPECT_TRUE(BLIsAlpha(static_cast<char16_t>(c.lower)));
    }
    // Multiplication and division signs are not letters; sharp s and y with
    // diaeresis have no Latin-1 upper case.
    EXPECT_FALSE(BLIsAlpha('\xD7'));
    // The signs sit inside the letter ranges: adding 0x20 to 0xD7 would turn the multiplication
    // sign into the division sign, 0xF7.
    EXPECT_EQ(BLToLower('\xD7'), '\xD7');
    EXPECT_EQ(BLToUpper('\xF7'), '\xF7');
    EXPECT_EQ(BLToUpper('\xDF'), '\xDF');
    // Taking 0x20 from 0xFF would give 0xDF, the sharp s, which is a different letter.
    EXPECT_EQ(BLToUpper('\xFF'), '\xFF');
    EXPECT_FALSE(BLIsSpace('\xA0'));
    EXPECT_EQ(BLToLower(u'\u0416'), u'\u0416');
    EXPECT_EQ(BLToUpper(u'\u0101'), u'\u0101');
    EXPECT_FALSE(BLIsAlpha(u'\u0416'));
}

TEST(BLCharCase, NoCaseComparisonFoldsToLowerAndComparesUnsigned)
{
    EXPECT_EQ(BLStricmp("Alpha", "aLPHA"), 0);
    // The underscore, 0x5F, lies between "Z" (0x5A) and "a" (0x61). Folding to lower case puts it
    // before the letters; folding to upper case would put it after them and change sort orders.
    EXPECT_LT(BLStricmp("_x", "ax"), 0);
    EXPECT_LT(BLStricmp("_x", "AX"), 0);
    EXPECT_LT(BLStricmp("a", "ab"), 0);
    EXPECT_GT(BLStricmp("Z", "a"), 0);
    EXPECT_GT(BLStricmp("\xE9", "z"), 0); // unsigned: Latin-1 after ASCII
    EXPECT_EQ(BLStricmp("\xC9", "\xE9"), 0);
    EXPECT_EQ(BLStricmp(nullptr, ""), 0);
    // The limit of 3 stops before "X" and "y"; with 4 they are compared and differ.
    EXPECT_EQ(BLStrnicmp("abcX", "ABCy", 3), 0);
    EXPECT_NE(BLStrnicmp("abcX", "ABCy", 4), 0);
    EXPECT_EQ(BLWcsicmp(u"Stra\u00C4e", u"STRA\u00E4E"), 0);
    EXPECT_LT(BLWcsicmp(u"_", u"A"), 0);
    EXPECT_GT(BLWcsicmp(u"\u0100", u"\u00FF"), 0);
    EXPECT_EQ(BLWcsnicmp(u"Heli_Rescue1", u"HELI_x", 5), 0);
}

TEST(BLCharCase, WideHelpersAndBoundedCopies)
{
    EXPECT_EQ(BLWcslen(u"abc"), 3u);
    EXPECT_EQ(BLWcslen(nullptr), 0u);
    EXPECT_EQ(BLWcsnlen(u"abcdef", 4), 4u);
    EXPECT_EQ(BLWcscmp(u"abc", u"abd"), -1);
    const char16_t* text = u"a/b/c";
    EXPECT_EQ(BLWcschr(text, u'/'), text + 1);
    EXPECT_EQ(BLWcsrchr(text, u'/'), text + 3);
    EXPECT_EQ(BLWcschr(text, u'x'), nullptr);
    EXPECT_EQ(BLWcsstr(text, u"b/c"), text + 2);
    EXPECT_EQ(BLWcsstr(text, u"b/d"), nullptr);

    char16_t wide[4];
    // The size counts the terminator, so four units hold three characters. The result is the
    // number copied, not the length 6 of the source.
    EXPECT_EQ(BLWcsCopy(wide, 4, u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(wide), u"abc");
    char narrow[4];
    // The euro sign has no Latin-1 code and becomes "?", which takes one of the three places.
    EXPECT_EQ(BLNarrowCopy(narrow, 4, u"\u20ACxyz"), 3u);
    EXPECT_STREQ(narrow, "?xy");
    // The byte 0xE9 must widen to U+00E9; sign extension would make it U+FFE9.
    EXPECT_EQ(BLWidenCopy(wide, 4, "\xE9"), 1u);
    EXPECT_EQ(wide[0], u'\u00E9');
    EXPECT_EQ(BLStrCopy(narrow, 0, "x"), 0u);
}

TEST(BLCharCase, NumberConversionsFollowTheCRunTime)
{
    // Leading white space is skipped, one sign may follow, and digits are read up to the first
    // other character. So "- 3" and "0x10" give 0, and values out of range stop at INT_MAX or
    // INT_MIN.
    struct IntCase
    {
        const char* text;
        int value;
    } ints[] = {{"42", 42},
                {"  -17x", -17},
                {"+5", 5},
                {"abc", 0},
                {"", 0},
                {"\t\n 9", 9},
                {"99999999999", INT_MAX},
                {"-99999999999", INT_MIN},
                {"- 3", 0},
                {"2147483647", INT_MAX},
                {"-2147483648", INT_MIN},
                {"0x10", 0}};
    for (const IntCase& c : ints)
    {
        EXPECT_EQ(BLAtoi(c.text), c.value) << c.text;
        std::u16string wide;
        for (const char* p = c.text; *p; ++p)
            wide.push_back(BLWidenChar(*p));
        EXPECT_EQ(BLWtoi(wide.c_str()), c.value) << c.text;
    }
    EXPECT_EQ(BLWtoi(nullptr), 0);

    // An exponent without digits is ignored, so "1e" is 1. "inf" and "0x1p3" give 0, although the
    // standard atof reads them as infinity and 8.
    struct FloatCase
    {
        const char* text;
        double value;
    } floats[] = {{"1.5", 1.5}, {" -2.25e2x", -225.0}, {".5", 0.5},    {"5.", 5.0},    {"1e", 1.0},
                  {"abc", 0.0}, {"inf", 0.0},          {"0x1p3", 0.0}, {"3e-2", 0.03}, {"-.e1", 0.0}};
    for (const FloatCase& c : floats)
    {
        EXPECT_DOUBLE_EQ(BLAtof(c.text), c.value) << c.text;
        std::u16string wide;
        for (const char* p = c.text; *p; ++p)
            wide.push_back(BLWidenChar(*p));
        EXPECT_DOUBLE_EQ(BLWtof(wide.c_str()), c.value) << c.text;
    }
    // A digit in another script is not a digit.
    EXPECT_EQ(BLWtoi(u"\u0661"), 0);
}

TEST(BLCharCase, GcvtRoundTripsFloatsAndItoaWritesRadixes)
{
    const float values[] = {0.1f, -3.75f, 1e-7f, 123456.789f, 3.4e38f, 0.0f};
    for (float v : values)
    {
        char buf[60 + kBLGcvtExtra];
        BLGcvt(v, 60, buf);
        // The text has to lead back to the very same float, so equality is exact.
        EXPECT_EQ(static_cast<float>(std::atof(buf)), v) << buf;
    }
    char buf[16 + kBLGcvtExtra];
    EXPECT_STREQ(BLGcvt(5.0, 16, buf), "5");
    EXPECT_STREQ(BLGcvt(0.25, 16, buf), "0.25");

    // Base 2 needs up to 32 digits; a sign and the terminator make 34.
    char itoa[34];
    EXPECT_STREQ(BLItoa(-123, itoa, 10), "-123");
    EXPECT_STREQ(BLItoa(255, itoa, 16), "ff");
    // Only base 10 writes a minus sign; in base 16 the 32 bits are read as unsigned.
    EXPECT_STREQ(BLItoa(-1, itoa, 16), "ffffffff");
    EXPECT_STREQ(BLItoa(5, itoa, 2), "101");
    // INT_MIN has no positive counterpart in an int, so this value catches a conversion that
    // merely negates its input.
    EXPECT_STREQ(BLItoa(INT_MIN, itoa, 10), "-2147483648");
}
