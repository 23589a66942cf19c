#pragma once
// Locale-free character tables and the small C-string helpers built on them.
//
// Narrow text is bytes read as Latin-1, wide text is UTF-16 code units. Case
// folding knows ASCII and the Latin-1 letters; wide units above 255 are never
// folded. Nothing here looks at the process locale, so sorting, look-ups and
// number parsing give the same answer on every machine.
//
// The case-insensitive comparisons fold both sides to lower case and compare
// the folded codes as unsigned numbers, so '_' sorts before 'a' and 'A'.

#include <cstddef>
#include <cstdint>

// Folding. A narrow character is taken as the byte it holds (a negative char
// is its Latin-1 code).
char BLToLower(char c);
char BLToUpper(char c);
char16_t BLToLower(char16_t c);
char16_t BLToUpper(char16_t c);

// Classification: ASCII as the "C" locale classifies it, plus the Latin-1
// letters (U+00AA, U+00B5, U+00BA, U+00C0..U+00FF except U+00D7 and U+00F7)
// as alphabetic. Wide units above 255 are none of these.
bool BLIsSpace(char c);
bool BLIsDigit(char c);
bool BLIsXDigit(char c);
bool BLIsAlpha(char c);
bool BLIsAlnum(char c);
bool BLIsPunct(char c);
bool BLIsUpper(char c);
bool BLIsLower(char c);
bool BLIsSpace(char16_t c);
bool BLIsDigit(char16_t c);
bool BLIsXDigit(char16_t c);
bool BLIsAlpha(char16_t c);
bool BLIsAlnum(char16_t c);
bool BLIsPunct(char16_t c);
bool BLIsUpper(char16_t c);
bool BLIsLower(char16_t c);

// Width conversion of one character: byte n is unit n; a unit above 255 has
// no narrow form and becomes '?'.
inline char16_t BLWidenChar(char c)
{
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}
inline char BLNarrowChar(char16_t c)
{
    return c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
}

// Case-insensitive comparisons: negative, zero or positive. Null pointers are
// compared as empty text.
int BLStricmp(const char* a, const char* b);
int BLStrnicmp(const char* a, const char* b, size_t count);
int BLWcsicmp(const char16_t* a, const char16_t* b);
int BLWcsnicmp(const char16_t* a, const char16_t* b, size_t count);

// In-place folding of a NUL-terminated text; null is ignored. Returns text.
char* BLStrlwr(char* text);
char* BLStrupr(char* text);
char16_t* BLWcslwr(char16_t* text);
char16_t* BLWcsupr(char16_t* text);

// Wide counterparts of the C library's string functions (glibc's wchar_t is
// 32 bits wide, so its functions do not apply to our text).
size_t BLWcslen(const char16_t* text);
// Counts at most max units.
size_t BLWcsnlen(const char16_t* text, size_t max);
int BLWcscmp(const char16_t* a, const char16_t* b);
int BLWcsncmp(const char16_t* a, const char16_t* b, size_t count);
// First / last occurrence of c, or null. Searching for 0 finds the terminator.
const char16_t* BLWcschr(const char16_t* text, char16_t c);
const char16_t* BLWcsrchr(const char16_t* text, char16_t c);
const char16_t* BLWcsstr(const char16_t* text, const char16_t* part);
// Bounded copies: at most count - 1 units of src followed by a NUL; nothing
// for a count of 0. Return the number of units copied (without the NUL).
size_t BLWcsCopy(char16_t* dst, size_t count, const char16_t* src);
size_t BLStrCopy(char* dst, size_t count, const char* src);
// Bounded copies across widths, Latin-1 as above.
size_t BLWidenCopy(char16_t* dst, size_t count, const char* src);
size_t BLNarrowCopy(char* dst, size_t count, const char16_t* src);

// Number conversions with the C run time's rules in the "C" locale: leading
// white space, an optional sign, then as many digits (and for the floating
// forms a fraction and an exponent) as follow; 0 when no number starts the
// text. Integers beyond the int range are held at INT_MIN / INT_MAX. Null
// text gives 0.
int BLAtoi(const char* text);
double BLAtof(const char* text);
int BLWtoi(const char16_t* text);
double BLWtof(const char16_t* text);

// _gcvt: value with up to digits significant digits (1..kBLGcvtMaxDigits),
// in fixed or exponent form, whichever is shorter, without trailing zeros.
// buf must hold digits + kBLGcvtExtra characters. Returns buf.
inline constexpr int kBLGcvtMaxDigits = 80;
inline constexpr int kBLGcvtExtra = 16;
char* BLGcvt(double value, int digits, char* buf);

// _itoa: value in the radix (2..36), lower-case digits, a minus sign only for
// radix 10. buf must hold 34 characters. Returns buf.
char* BLItoa(int value, char* buf, int radix);
