/*
 * Classifies and folds characters through one 256-entry table set built at compile time, and
 * builds string comparison, search, copying and number conversion on top. Codes above 255 never
 * reach the tables: they belong to no class and fold to themselves. The public functions are
 * mostly thin wrappers that pick a character width and hand over to one template per job, so the
 * narrow and wide forms share their rules. The narrow classifiers go through the wide ones for the
 * same reason. Apart from the constant tables nothing is kept between calls, and text buffers
 * belong to the caller.
 */
#include "ge_baselib/BLCharCase.h"

#include "platform/system/SysCharCase.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace
{

// One bit per class, so that a code can be in several at once: '7' carries kDigit and kXDigit (2 +
// 4 = 6), 'A' carries kXDigit and kUpper (4 + 8 = 12). The bits have to fit the uint8_t entries of
// the flags table.
enum : uint8_t
{
    kSpace = 1,
    kDigit = 2,
    kXDigit = 4,
    kUpper = 8,
    kLower = 16,
    kPunct = 32,
    kOtherAlpha = 64, // Latin-1 letters without a case partner in Latin-1
};

struct Tables
{
    std::array<uint8_t, 256> flags{};
    std::array<uint8_t, 256> lower{};
    std::array<uint8_t, 256> upper{};
};

// The result initialises a constexpr object, so the tables are ready before any static constructor
// runs, and everything called here has to be constexpr too.
constexpr Tables MakeTables()
{
    Tables t;
    for (int c = 0; c < 256; ++c)
    {
        uint8_t f = 0;
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            f |= kSpace;
        if (c >= '0' && c <= '9')
            f |= kDigit | kXDigit;
        if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            f |= kXDigit;
        if (c >= 0x21 && c <= 0x7E && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') &&
            !(c >= 'A' && c <= 'Z'))
            f |= kPunct;
        // the fold itself is the platform's, shared with the engine kit
        t.lower[c] = sys::FoldLower(static_cast<uint8_t>(c));
        t.upper[c] = sys::FoldUpper(static_cast<uint8_t>(c));
        // Case follows from the folds: a code that lower-casing changes is upper case, and one
        // that upper-casing changes is lower case. Letters that neither fold changes need the
        // explicit lines below.
        if (t.lower[c] != c)
            f |= kUpper;
        if (t.upper[c] != c)
            f |= kLower;
        // Sharp s and y with diaeresis are lower-case letters whose upper
        // forms lie outside Latin-1; the ordinal indicators and micro sign
        // are letters without case.
        if (c == 0xDF || c == 0xFF)
            f |= kLower;
        if (c == 0xAA || c == 0xB5 || c == 0xBA)
            f |= kOtherAlpha;
        t.flags[c] = f;
    }
    return t;
}

constexpr Tables g_tables = MakeTables();

// Plain char may be signed; without this step the byte 0xE9 could become -23 and index outside the
// tables.
inline unsigned Code(char c)
{
    return static_cast<unsigned char>(c);
}

// The range test has to come first, as it keeps wide units from indexing past the table. With
// several bits in the mask, one match is enough.
inline bool Has(unsigned code, uint8_t mask)
{
    return code < 256 && (g_tables.flags[code] & mask) != 0;
}

inline unsigned FoldLower(unsigned code)
{
    return code < 256 ? g_tables.lower[code] : code;
}

template <class C>
const C* OrEmpty(const C* text)
{
    static const C kEmpty[1] = {0};
    return text != nullptr ? text : kEmpty;
}

// The first differing pair decides, and the terminator takes part as code 0: "ab" against "ABC"
// ends with 0 against 'c' and gives -1. A count of 0 gives 0.
template <class C>
int CompareNoCase(const C* a, const C* b, size_t count)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned ca = FoldLower(static_cast<std::make_unsigned_t<C>>(a[i]));
        const unsigned cb = FoldLower(static_cast<std::make_unsigned_t<C>>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both codes are equal here, so one test finds the common end. It is also what stops the
        // callers that pass SIZE_MAX as count.
        if (ca == 0)
            return 0;
    }
    return 0;
}

template <class C>
int ParseInt(const C* text)
{
    if (text == nullptr)
        return 0;
    auto code = [](C c) { return static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c)); };
    while (Has(code(*text), kSpace))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + (*text - '0');
        // The hold is one above INT_MAX because the sign is applied later: 2147483648 negated is
        // exactly INT_MIN, while without a minus it is cut to INT_MAX below. Holding at every
        // digit also keeps the multiplication by 10 from overflowing on long digit strings.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // held; later digits cannot bring it back
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Copies the longest prefix of the text that has the form of a decimal
// floating-point number (after white space) and converts it. Only this
// syntax is accepted, not the C library's hexadecimal, "inf" or "nan" forms.
template <class C>
double ParseDouble(const C* text)
{
    if (text == nullptr)
        return 0.0;
    auto code = [](C c) { return static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c)); };
    while (Has(code(*text), kSpace))
        ++text;
    std::string number;
    const C* p = text;
    if (*p == '+' || *p == '-')
        number.push_back(static_cast<char>(*p++));
    // Counts digits on both sides of the point, so "5." and ".5" are numbers, while "." or "-"
    // alone gives 0.
    size_t digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        number.push_back(static_cast<char>(*p));
    if (*p == '.')
    {
        number.push_back('.');
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits)
            number.push_back(static_cast<char>(*p));
    }
    if (digits == 0)
        return 0.0;
    if (*p == 'e' || *p == 'E')
    {
        const C* e = p + 1;
        // The exponent is collected apart and joined only once a digit is found in it: "2e+" gives
        // 2, "1.5e3x" gives 1500.
        std::string exponent = "e";
        if (*e == '+' || *e == '-')
            exponent.push_back(static_cast<char>(*e++));
        if (*e >= '0' && *e <= '9')
        {
            for (; *e >= '0' && *e <= '9'; ++e)
                exponent.push_back(static_cast<char>(*e));
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

// Every unit of the text through convert, in place; null stays null.
template <class C, class Convert>
C* MapInPlace(C* text, Convert convert)
{
    for (C* p = text; p != nullptr && *p; ++p)
        *p = convert(*p);
    return text;
}

// Copies at most count - 1 units of src, each through convert, and always
// terminates dst (unless count is 0); answers the units copied.
template <class D, class S, class Convert>
size_t CopyConverted(D* dst, size_t count, const S* src, Convert convert)
{
    if (count == 0)
        return 0;
    size_t n = 0;
    // One unit is kept back for the terminator: with a count of 4, "hello" is copied as "hel" and
    // dst[3] takes the 0. A null src leaves an empty text.
    for (; src != nullptr && src[n] && n + 1 < count; ++n)
        dst[n] = convert(src[n]);
    dst[n] = 0;
    return n;
}

} // namespace

char BLToLower(char c)
{
    return static_cast<char>(g_tables.lower[Code(c)]);
}

char BLToUpper(char c)
{
    return static_cast<char>(g_tables.upper[Code(c)]);
}

char16_t BLToLower(char16_t c)
{
    return c < 256 ? static_cast<char16_t>(g_tables.lower[c]) : c;
}

char16_t BLToUpper(char16_t c)
{
    return c < 256 ? static_cast<char16_t>(g_tables.upper[c]) : c;
}

// The narrow forms classify the Latin-1 code of the byte, as the wide forms
// classify the unit of the same number.
bool BLIsSpace(char16_t c)
{
    return Has(c, kSpace);
}
bool BLIsDigit(char16_t c)
{
    return Has(c, kDigit);
}
bool BLIsXDigit(char16_t c)
{
    return Has(c, kXDigit);
}
bool BLIsAlpha(char16_t c)
{
    return Has(c, kUpper | kLower | kOtherAlpha);
}
// kOtherAlpha has to be in the mask: 0xAA is a letter although BLIsUpper and BLIsLower both refuse
// it.
bool BLIsAlnum(char16_t c)
{
    return Has(c, kUpper | kLower | kOtherAlpha | kDigit);
}
bool BLIsPunct(char16_t c)
{
    return Has(c, kPunct);
}
bool BLIsUpper(char16_t c)
{
    return Has(c, kUpper);
}
bool BLIsLower(char16_t c)
{
    return Has(c, kLower);
}
// BLWidenChar returns char16_t, which selects the wide overload; passing c itself would make the
// function call itself without end.
bool BLIsSpace(char c)
{
    return BLIsSpace(BLWidenChar(c));
}
bool BLIsDigit(char c)
{
    return BLIsDigit(BLWidenChar(c));
}
bool BLIsXDigit(char c)
{
    return BLIsXDigit(BLWidenChar(c));
}
bool BLIsAlpha(char c)
{
    return BLIsAlpha(BLWidenChar(c));
}
bool BLIsAlnum(char c)
{
    return BLIsAlnum(BLWidenChar(c));
}
bool BLIsPunct(char c)
{
    return BLIsPunct(BLWidenChar(c));
}
bool BLIsUpper(char c)
{
    return BLIsUpper(BLWidenChar(c));
}
bool BLIsLower(char c)
{
    return BLIsLower(BLWidenChar(c));
}

int BLStricmp(const char* a, const char* b)
{
    return CompareNoCase(a, b, SIZE_MAX);
}

int BLStrnicmp(const char* a, const char* b, size_t count)
{
    return CompareNoCase(a, b, count);
}

int BLWcsicmp(const char16_t* a, const char16_t* b)
{
    return CompareNoCase(a, b, SIZE_MAX);
}

int BLWcsnicmp(const char16_t* a, const char16_t* b, size_t count)
{
    return CompareNoCase(a, b, count);
}

char* BLStrlwr(char* text)
{
    // The lambda picks the overload; the bare name BLToLower stands for two functions and could
    // not be deduced as a template argument.
    return MapInPlace(text, [](char c) { return BLToLower(c); });
}

char* BLStrupr(char* text)
{
    return MapInPlace(text, [](char c) { return BLToUpper(c); });
}

char16_t* BLWcslwr(char16_t* text)
{
    return MapInPlace(text, [](char16_t c) { return BLToLower(c); });
}

char16_t* BLWcsupr(char16_t* text)
{
    return MapInPlace(text, [](char16_t c) { return BLToUpper(c); });
}

size_t BLWcslen(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    const char16_t* p = text;
    while (*p)
        ++p;
    return static_cast<size_t>(p - text);
}

size_t BLWcsnlen(const char16_t* text, size_t max)
{
    size_t n = 0;
    if (text != nullptr)
    {
        // The limit is tested before the unit is read, so a field of exactly max units needs no
        // terminator.
        while (n < max && text[n])
            ++n;
    }
    return n;
}

int BLWcscmp(const char16_t* a, const char16_t* b)
{
    return BLWcsncmp(a, b, SIZE_MAX);
}

// Compares UTF-16 units, not code points: a surrogate pair, starting at 0xD800 or above, sorts
// before a unit such as 0xFFFD.
int BLWcsncmp(const char16_t* a, const char16_t* b, size_t count)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (size_t i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

const char16_t* BLWcschr(const char16_t* text, char16_t c)
{
    if (text == nullptr)
        return nullptr;
    for (;; ++text)
    {
        // The match is tested before the end, which is what lets a search for 0 return the
        // terminator.
        if (*text == c)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

const char16_t* BLWcsrchr(const char16_t* text, char16_t c)
{
    if (text == nullptr)
        return nullptr;
    const char16_t* found = nullptr;
    for (;; ++text)
    {
        if (*text == c)
            found = text;
        if (*text == 0)
            return found;
    }
}

const char16_t* BLWcsstr(const char16_t* text, const char16_t* part)
{
    if (text == nullptr)
        return nullptr;
    if (part == nullptr || *part == 0)
        return text;
    const size_t n = BLWcslen(part);
    for (; *text; ++text)
    {
        // Near the end of the text the comparison meets the terminator, which differs from the
        // unit of part at that place, and stops there, so nothing behind the text is read.
        if (*text == *part && BLWcsncmp(text, part, n) == 0)
            return text;
    }
    return nullptr;
}

size_t BLWcsCopy(char16_t* dst, size_t count, const char16_t* src)
{
    return CopyConverted(dst, count, src, [](char16_t c) { return c; });
}

size_t BLStrCopy(char* dst, size_t count, const char* src)
{
    return CopyConverted(dst, count, src, [](char c) { return c; });
}

size_t BLWidenCopy(char16_t* dst, size_t count, const char* src)
{
    return CopyConverted(dst, count, src, [](char c) { return BLWidenChar(c); });
}

size_t BLNarrowCopy(char* dst, size_t count, const char16_t* src)
{
    // Each unit gives one byte, so a surrogate pair becomes two question marks.
    return CopyConverted(dst, count, src, [](char16_t c) { return BLNarrowChar(c); });
}

int BLAtoi(const char* text)
{
    return ParseInt(text);
}

double BLAtof(const char* text)
{
    return ParseDouble(text);
}

int BLWtoi(const char16_t* text)
{
    return ParseInt(text);
}

double BLWtof(const char16_t* text)
{
    return ParseDouble(text);
}

char* BLGcvt(double value, int digits, char* buf)
{
    if (digits < 1)
        digits = 1;
    if (digits > kBLGcvtMaxDigits)
        digits = kBLGcvtMaxDigits;
    // The size uses the digits after clamping. With 6 digits, 1234567 is written as "1.23457e+06"
    // and 0.5 as "0.5".
    std::snprintf(buf, static_cast<size_t>(digits + kBLGcvtExtra), "%.*g", digits, value);
    return buf;
}

char* BLItoa(int value, char* buf, int radix)
{
    if (radix < 2 || radix > 36)
    {
        buf[0] = 0;
        return buf;
    }
    char digits[34];
    int n = 0;
    // Subtracting from 0u below gives INT_MIN its magnitude 2147483648 without signed overflow. In
    // radix 16, -1 is written as "ffffffff".
    const bool negative = radix == 10 && value < 0;
    // Other radixes show the bit pattern, as the C run time does.
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The body runs at least once so that 0 is written as "0". Digits come out lowest first: 26 in
    // radix 16 gives 'a', then '1', and the loop at the end reverses them to "1a". Radix 2 needs
    // the most room, 32 digits.
    do
    {
        const unsigned d = magnitude % static_cast<unsigned>(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    char* out = buf;
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buf;
}
