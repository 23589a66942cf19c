#pragma once
// The program's one letter-case fold: locale-free, for bytes read as
// Latin-1. ASCII letters and the Latin-1 letters U+00C0..U+00DE (less the
// multiplication sign U+00D7) pair with the code 0x20 above them; every
// other byte folds to itself (sharp s and y with diaeresis have no upper
// form in Latin-1). The process locale is never consulted, so look-ups and
// sorting give the same answer on every machine.
//
// The base library's case helpers (BLCharCase) are built on these, and the
// engine kit folds its names with them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sys
{

constexpr uint8_t FoldLower(uint8_t c)
{
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? static_cast<uint8_t>(c + 0x20) : c;
}

constexpr uint8_t FoldUpper(uint8_t c)
{
    const bool lower = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    return lower ? static_cast<uint8_t>(c - 0x20) : c;
}

// A narrow character is taken as the byte it holds.
constexpr char FoldLower(char c)
{
    return static_cast<char>(FoldLower(static_cast<uint8_t>(c)));
}

constexpr char FoldUpper(char c)
{
    return static_cast<char>(FoldUpper(static_cast<uint8_t>(c)));
}

// The text with every byte folded to lower case.
inline std::string FoldedLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = FoldLower(c);
    return out;
}

// Equal when both have the same length and fold to the same bytes.
constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (FoldLower(a[i]) != FoldLower(b[i]))
            return false;
    }
    return true;
}

} // namespace sys
