/*
 * Pins down how BLSnprintf and BLSnwprintf turn a format and its arguments into text, a returned
 * length and a terminator. Behaviour that differs from the C library, such as %S, the I64 prefix,
 * %p and the handling of a full buffer, is checked against literal text. Behaviour that must agree
 * with it is checked by giving the same format and arguments to std::snprintf and comparing the
 * two buffers. The tests share no state, and the random one uses a fixed seed, so they can run in
 * any order.
 */
#include "ge_baselib/BLFormat.h"

#include "ge_baselib/BLCharCase.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace
{

// Builds an expected wide string from a plain literal, unit by unit up to its NUL, so a long
// expectation can be written as ordinary text.
std::u16string Wide(const char* ascii)
{
    std::u16string out;
    for (; *ascii; ++ascii)
        out.push_back(BLWidenChar(*ascii));
    return out;
}

} // namespace

TEST(BLFormat, NarrowFormatTakesNarrowPercentSAndWidePercentCapitalS)
{
    // Five texts of two characters and four bars give 14. The h prefix forces narrow text and l or
    // w forces wide text, while bare %s follows the width of the format and %S takes the opposite
    // one.
    char buf[64];
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "%s|%S|%hs|%ls|%ws", "ab", u"cd", "ef", u"gh", u"ij"), 14);
    EXPECT_STREQ(buf, "ab|cd|ef|gh|ij");
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "%c%C%lc%hc", 'a', u'b', u'c', 'd'), 4);
    EXPECT_STREQ(buf, "abcd");
}

TEST(BLFormat, WideFormatTakesWidePercentSAndNarrowPercentCapitalS)
{
    char16_t buf[64];
    // Only the first two arguments change type against the narrow test: %s now reads char16_t text
    // and %S reads char text. The prefixed forms read the same types in both formatters.
    EXPECT_EQ(BLSnwprintf(buf, 64, u"%s|%S|%hs|%ls|%ws", u"ab", "cd", "ef", u"gh", u"ij"), 14);
    EXPECT_EQ(std::u16string(buf), u"ab|cd|ef|gh|ij");
    // In a wide format %c is a wide character (a unit beyond Latin-1 stays).
    EXPECT_EQ(BLSnwprintf(buf, 64, u"%c%C%hc%lc", u'\u20AC', 'b', 'c', u'd'), 4);
    EXPECT_EQ(std::u16string(buf), u"\u20ACbcd");
}

TEST(BLFormat, TextCrossesWidthsAsLatin1)
{
    char narrow[16];
    // A unit above 255 has no narrow form.
    EXPECT_EQ(BLSnprintf(narrow, sizeof narrow, "%S", u"\u00E9\u20AC"), 2);
    // Plain char may be signed, in which case 0xE9 would compare as -23, so the test looks at the
    // unsigned value.
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xE9);
    EXPECT_EQ(narrow[1], '?');

    char16_t wide[16];
    // Bytes from 0x80 up must widen as unsigned values. With sign extension 0xFF would become
    // 0xFFFF instead of 0x00FF.
    EXPECT_EQ(BLSnwprintf(wide, 16, u"%S", "\xE9\xFF"), 2);
    EXPECT_EQ(wide[0], u'\u00E9');
    EXPECT_EQ(wide[1], u'\u00FF');
}

TEST(BLFormat, NullTextPrintsNullMarker)
{
    char buf[32];
    // The casts give each null the pointer type its conversion reads, since a variadic argument
    // carries no type of its own.
    BLSnprintf(buf, sizeof buf, "[%s][%S]", static_cast<const char*>(nullptr),
               static_cast<const char16_t*>(nullptr));
    EXPECT_STREQ(buf, "[(null)][(null)]");
    char16_t wide[32];
    BLSnwprintf(wide, 32, u"[%s]", static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(std::u16string(wide), u"[(null)]");
}

// The result is the number of units without the NUL, or -1 when the text does not fit. The NUL is
// written only if a unit is left for it. This differs from std::snprintf, which terminates any
// buffer of non-zero size and returns the full length, so a caller here must not read the buffer
// as a string after -1 or after an exact fit.
TEST(BLFormat, ReturnAndTerminationFollowVsnprintf)
{
    char buf[8];
    // Filling with 'x' makes it visible which units the call left alone.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(BLSnprintf(buf, 4, "abc"), 3); // fits with its NUL
    EXPECT_STREQ(buf, "abc");

    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(BLSnprintf(buf, 3, "abc"), 3); // fits exactly: no NUL
    // Three characters fill the three units allowed, so buf[3] still holds the 'x' where a NUL
    // would otherwise be.
    EXPECT_EQ(std::string(buf, 4), "abcx");

    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(BLSnprintf(buf, 2, "abc"), -1); // cut: first count units, no NUL
    EXPECT_EQ(std::string(buf, 3), "abx");

    // Empty text fits in zero units and gives 0, while a single character already counts as cut.
    // Neither call may write through the null buffer.
    EXPECT_EQ(BLSnprintf(nullptr, 0, ""), 0);
    EXPECT_EQ(BLSnprintf(nullptr, 0, "a"), -1);

    char16_t wide[4] = {u'x', u'x', u'x', u'x'};
    // Of "12345" only "12" fits, and the third unit must stay 'x', which shows that the count is
    // in char16_t units and that a cut wide text gets no NUL either.
    EXPECT_EQ(BLSnwprintf(wide, 2, u"%d", 12345), -1);
    EXPECT_EQ(wide[0], u'1');
    EXPECT_EQ(wide[1], u'2');
    EXPECT_EQ(wide[2], u'x');
}

TEST(BLFormat, HugeWidthIsCutWithoutRunningAway)
{
    char buf[16];
    // The full text would be 999,999,998 spaces and a "1". The 16 units hold spaces only and no
    // NUL, which is why the comparison passes an explicit length.
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "%999999999d", 1), -1);
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, ' '));
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "%.999999999f", 1.0), -1);
    EXPECT_EQ(std::string(buf, 4), "1.00");
}

// Each row is formatted by both libraries and the texts must agree. Some rows sit on edge cases:
// "%.0d" of 0 prints no digit, "%#X" of 0 has no prefix, "%hd" of 70000 wraps to 4464 (70000 -
// 65536) and "%hhu" of 300 wraps to 44 (300 - 256).
TEST(BLFormat, IntegerConversionsMatchTheCLibrary)
{
    struct Case
    {
        const char* fmt;
        int value;
    } cases[] = {
        {"%d", 0},        {"%d", -42},    {"%i", INT_MIN}, {"%5d", 42},    {"%-5d|", 42},  {"%05d", -42},
        {"%+d", 7},       {"% d", 7},     {"%+5d", -7},    {"%.3d", 5},    {"%.0d", 0},    {"%8.3d", -5},
        {"%x", 255},      {"%X", 0xBEEF}, {"%#x", 255},    {"%#X", 0},     {"%08X", 0x1A}, {"%02x", 7},
        {"%o", 8},        {"%#o", 8},     {"%#o", 0},      {"%u", -1},     {"%-08d|", 3},  {"%04.f|", 0},
        {"%02d:%02d", 5}, {"%6i", 123},   {"%.2d", 1},     {"%-+6d|", 12}, {"%hd", 70000}, {"%hhu", 300},
    };
    for (const Case& c : cases)
    {
        char mine[64];
        char ref[64];
        // %04.f and %02d:%02d take more than one argument of their own kind.
        if (std::string(c.fmt) == "%04.f|")
        {
            // This format reads a double, so it cannot share the int call below. A point without
            // digits means precision 0, and 2.5 rounds to the even 2, giving "0002|".
            BLSnprintf(mine, sizeof mine, c.fmt, 2.5);
            std::snprintf(ref, sizeof ref, c.fmt, 2.5);
        }
        else
        {
            // The value is passed twice to feed both halves of "%02d:%02d", which prints "05:05".
            // Formats with one conversion ignore the surplus argument, as C allows.
            BLSnprintf(mine, sizeof mine, c.fmt, c.value, c.value);
            std::snprintf(ref, sizeof ref, c.fmt, c.value, c.value);
        }
        EXPECT_STREQ(mine, ref) << c.fmt;
    }
}

TEST(BLFormat, LengthModifiersReadTheirArgumentWidth)
{
    char buf[128];
    // Needs more than 32 bits, so a modifier that read only an int would print a different number.
    const long long big = -1234567890123LL;
    BLSnprintf(buf, sizeof buf, "%lld %I64d %I64u %llx %zu %ld %lu", big, big, 18446744073709551615ULL,
               0x123456789ABCULL, static_cast<size_t>(77), -5L, 6UL);
    EXPECT_STREQ(buf, "-1234567890123 -1234567890123 18446744073709551615 123456789abc 77 -5 6");
    BLSnprintf(buf, sizeof buf, "%I32d %Id", -3, static_cast<ptrdiff_t>(-4));
    EXPECT_STREQ(buf, "-3 -4");
}

TEST(BLFormat, FloatConversionsMatchTheCLibrary)
{
    // Precisions above 1000 ask for far more digits than a double needs to round-trip, so the
    // digits must be exact and then padded with zeros. The values include the smallest positive
    // double, 5e-324, and one near the largest, with 309 digits before the point.
    const char* formats[] = {
        "%f",       "%.1f",          "%.0f",         "%.f",   "%.2f",     "%4.0f",   "%7.02f",
        "%0.2f",    "%.02g",         "%.03g",        "%e",    "%E",       "%g",      "%G",
        "%-10.3f|", "%+.3e",         "%010.4f",      "%lf",   "%.1200f",  "%.1150e", "%#.1200g",
        "%.1200g",  "%-1300.1200f|", "%01250.1120E", "%012a", "%+.2000a", "% 12.3G"};
    const double values[] = {0.0, 1.5, -2.25, 1234567.891, 0.000012345, 1e20, -0.5, 5e-324, -1.7e308};
    for (const char* fmt : formats)
    {
        for (double v : values)
        {
            // The longest results come from "%+.2000a", at about 2,011 characters, so nothing is
            // cut. That matters because BLSnprintf leaves a cut text without the NUL that
            // EXPECT_STREQ needs.
            char mine[4096];
            char ref[4096];
            BLSnprintf(mine, sizeof mine, fmt, v);
            std::snprintf(ref, sizeof ref, fmt, v);
            EXPECT_STREQ(mine, ref) << fmt << " " << v;
        }
    }
    char16_t wide[32];
    // For -2.0 in width 5, space padding goes before the sign and zero padding after it: " -2.0"
    // against "-02.0".
    BLSnwprintf(wide, 32, u"%.2f|%5.1f|%05.1f|%-6.1f|", 3.14159, -2.0, -2.0, 1.0);
    EXPECT_EQ(std::u16string(wide), u"3.14| -2.0|-02.0|1.0   |");
    char buf[32];
    // %Lf reads a long double, so the literal has the L suffix. The 0 flag does not apply to
    // infinity, which is padded with spaces to width 8, and a NaN keeps its sign.
    BLSnprintf(buf, sizeof buf, "%Lf|%08.2f|%8.1f", 1.25L, INFINITY, -NAN);
    EXPECT_STREQ(buf, "1.250000|     inf|    -nan");
}

TEST(BLFormat, StarWidthAndPrecisionComeFromTheArguments)
{
    char buf[64];
    // Each '*' takes an int from the arguments before the value itself, width first and precision
    // second. The last group reads 6, 1 and 2.25. The tie at one decimal rounds to the even digit,
    // giving "2.2" in six columns.
    BLSnprintf(buf, sizeof buf, "[%*d][%-*d][%.*s][%*.*f]", 4, 7, 3, 8, 2, "abcdef", 6, 1, 2.25);
    EXPECT_STREQ(buf, "[   7][8  ][ab][   2.2]");
    // A negative width left-aligns; a negative precision counts as none.
    BLSnprintf(buf, sizeof buf, "[%*d][%.*s]", -3, 1, -1, "xyz");
    EXPECT_STREQ(buf, "[1  ][xyz]");
}

TEST(BLFormat, StringPrecisionStopsReadingAtTheLimit)
{
    // There is no NUL here, so %.3s must stop after the third character without looking at a
    // fourth, which would lie outside the array.
    const char unterminated[3] = {'a', 'b', 'c'};
    char buf[16];
    // The pieces are 4, 6 and 5 characters long, bars included, which makes 15. In %5.2s the
    // precision cuts "xyz" to "xy" before the width pads it.
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "%.3s|%5.2s|%-4s|", unterminated, "xyz", "q"), 15);
    EXPECT_STREQ(buf, "abc|   xy|q   |");
}

TEST(BLFormat, PointerPercentAndOddConversions)
{
    char buf[64];
    // Pointers print as 16 upper-case hex digits with leading zeros and no 0x, unlike glibc, so
    // the text is given literally.
    BLSnprintf(buf, sizeof buf, "%p", reinterpret_cast<void*>(static_cast<uintptr_t>(0xABCDEF)));
    EXPECT_STREQ(buf, "0000000000ABCDEF");
    // An unknown conversion letter is printed without its percent sign, so "%y" leaves just "y".
    BLSnprintf(buf, sizeof buf, "100%% %y", 1);
    EXPECT_STREQ(buf, "100% y");
    // %n writes nothing but keeps the following arguments in place.
    int untouched = 5;
    BLSnprintf(buf, sizeof buf, "a%nb%d", &untouched, 9);
    EXPECT_STREQ(buf, "ab9");
    EXPECT_EQ(untouched, 5);
    // A lone '%' at the end prints nothing.
    EXPECT_EQ(BLSnprintf(buf, sizeof buf, "x%"), 1);
    EXPECT_STREQ(buf, "x");
}

TEST(BLFormat, WideFormatHandlesIntegersAndWidths)
{
    char16_t buf[64];
    // "Unit12", "002F" and "a  " are 6, 4 and 3 units, and two spaces and a bar make 16.
    EXPECT_EQ(BLSnwprintf(buf, 64, u"%s%d %04X %-3s|", u"Unit", 12, 0x2F, u"a"), 16);
    EXPECT_EQ(std::u16string(buf), Wide("Unit12 002F a  |"));
}

// 4,096 random formats of flags, widths, precisions, length modifiers and
// conversions, each against glibc with the same arguments: the formatter
// may be made faster, never different.
TEST(BLFormat, RandomFormatsMatchTheCLibrary)
{
    // The fixed seed makes the generator give the same sequence on each run, so a failing format
    // can be reproduced.
    std::mt19937 rng(4096);
    // Returns 0 to n - 1, so n must be positive.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const char* const texts[] = {"", "a", "vehicle", "Proto_1234 with spaces", "\xe9t\xe9"};
    // halfway cases (0.125, 2.5, 0.5) round to even, as printf does
    const double reals[] = {0.0,   -0.0,   1.5,   -2.25, 3.14159, 1234567.891, 0.000012345, 1e20,
                            -1e-7, 5e-324, 0.125, 2.5,   0.5,     1e15 + 0.5,  9.9999995,   -1.7e308};
    for (int i = 0; i < 4096; ++i)
    {
        // A format is built in the order C requires: flags, width, precision, length, conversion,
        // for example "<%-*.3ld>". The angle brackets show where padding begins and ends.
        std::string fmt = "<%";
        const char conversion = "diuoxXfFeEgGcs%"[pick(15)];
        // strchr would also find the terminating NUL, but pick(15) selects only the 15 letters of
        // the string, so conversion is never NUL.
        const bool integer = std::strchr("diuoxX", conversion) != nullptr;
        const bool real = std::strchr("fFeEgG", conversion) != nullptr;
        // flags glibc defines for the conversion
        const char* flags = integer || real ? "-+ #0" : "-";
        // Adds up to two flags, possibly the same one twice. A '%' conversion gets no flags, width
        // or precision and is tested as plain "%%".
        for (int f = conversion == '%' ? 0 : pick(3); f > 0; --f)
            fmt += flags[pick(static_cast<int>(std::strlen(flags)))];
        const int widthKind = conversion == '%' ? 0 : pick(3); // none, digits, '*'
        if (widthKind == 1)
            fmt += std::to_string(pick(25));
        else if (widthKind == 2)
            fmt += '*';
        // C defines no precision for %c, so it is left out there to keep the reference result
        // meaningful.
        const int precisionKind = conversion == '%' || conversion == 'c' ? 0 : pick(3);
        if (precisionKind == 1)
            fmt += "." + std::to_string(pick(real ? 30 : 12));
        else if (precisionKind == 2)
            fmt += ".*";
        const char* length = "";
        // The array is a temporary, but the chosen pointer refers to a string literal and stays
        // valid after it.
        if (integer)
            length = (const char*[]){"", "h", "hh", "l", "ll"}[pick(5)];
        fmt += length;
        fmt += conversion;
        fmt += ">";

        // The width runs from -5 to 24 and the precision below from -3 to 16, so the rules for
        // negative '*' values are covered too.
        const int width = pick(30) - 5; // '*' widths, negative ones included
        const int precision = pick(20) - 3;
        // The longest text is a value near -1.7e308 with 29 decimals: 340 characters and the two
        // brackets. Both buffers therefore end in a NUL.
        char mine[512];
        char ref[512];
        int mineResult = 0;
        int refResult = 0;
        // Arguments of the types the conversion and its length take; the
        // '*' values come first, in order.
        auto run = [&](auto... args)
        {
            // The number of int arguments ahead of the value must match the stars in the format,
            // hence one call pair for each combination. Otherwise the value would be read as a
            // width or precision.
            if (widthKind == 2 && precisionKind == 2)
            {
                mineResult = BLSnprintf(mine, sizeof mine, fmt.c_str(), width, precision, args...);
                refResult = std::snprintf(ref, sizeof ref, fmt.c_str(), width, precision, args...);
            }
            else if (widthKind == 2)
            {
                mineResult = BLSnprintf(mine, sizeof mine, fmt.c_str(), width, args...);
                refResult = std::snprintf(ref, sizeof ref, fmt.c_str(), width, args...);
            }
            else if (precisionKind == 2)
            {
                mineResult = BLSnprintf(mine, sizeof mine, fmt.c_str(), precision, args...);
                refResult = std::snprintf(ref, sizeof ref, fmt.c_str(), precision, args...);
            }
            else
            {
                mineResult = BLSnprintf(mine, sizeof mine, fmt.c_str(), args...);
                refResult = std::snprintf(ref, sizeof ref, fmt.c_str(), args...);
            }
        };
        // Joins two 32-bit draws into one 64-bit value, since the generator yields 32 bits at a
        // time.
        const long long big = static_cast<long long>(static_cast<uint64_t>(rng()) << 32 | rng());
        // About a quarter of the cases use the full 64-bit range and the others stay within -1000
        // to 1000, where padding and precision matter more.
        const long long value = pick(4) == 0 ? big : static_cast<long long>(pick(2001)) - 1000;
        // The argument type must match the length modifier. "h" and "hh" go to the int branch,
        // because short and char are promoted to int in a variadic call.
        if (integer && std::strcmp(length, "l") == 0)
            run(static_cast<long>(value));
        else if (integer && std::strcmp(length, "ll") == 0)
            run(value);
        else if (integer)
            run(static_cast<int>(value));
        else if (real)
            run(pick(3) == 0 ? reals[pick(16)] * pick(1000) : reals[pick(16)]);
        else if (conversion == 'c')
            run(static_cast<int>("az%0 \xe9"[pick(6)]));
        else if (conversion == 's')
            run(texts[pick(5)]);
        else
            run(0);
        // Stops at the first mismatch and prints the format that caused it.
        ASSERT_EQ(mineResult, refResult) << fmt;
        ASSERT_STREQ(mine, ref) << fmt;
    }
}
