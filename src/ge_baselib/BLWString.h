#pragma once
// BLWString: wide text as UTF-16 code units, one per element, exactly as
// files and the wire carry it; lengths and indices count units. The shared
// rules are in BLString.h.

#include "ge_baselib/BLString.h"

#include <cstdarg>
#include <cstdint>

class BLWString : public BLStringBase<char16_t, BLWString>
{
public:
    // Empty text in a buffer of 1 unit.
    BLWString();
    // A copy in a buffer of exactly length + 1 units; null gives no buffer.
    BLWString(const char16_t* text);
    // The empty text in a buffer of capacity + 1 units.
    explicit BLWString(int32_t capacity);
    // Narrow text widened, byte n to unit n; null gives no buffer.
    explicit BLWString(const char* narrow);
    BLWString(const BLWString& other) = default;
    BLWString(BLWString&& other) noexcept = default;
    BLWString& operator=(const BLWString& other) = default;
    BLWString& operator=(BLWString&& other) noexcept = default;
    ~BLWString() = default;

    // The formatting constructor (Formatted with the arguments): the
    // formatted text (cut at 8192 units) in a buffer of n + 1 units, n being
    // the formatter's count (8192 when cut).
    static BLWString FormattedV(const char16_t* fmt, va_list args);

    // Formats the text with "%s", so it is cut at 8192 units too. Null gives
    // the empty text.
    BLWString& operator=(const char16_t* text)
    {
        AssignText(text);
        return *this;
    }

    // Every unit that equals any unit of the NUL-terminated set becomes to.
    void ReplaceAny(const char16_t* set, char16_t to);
    // Removes in place every trailing occurrence of c.
    void TrimRight(char16_t c);
    // A copy without the leading occurrences of c; this string is unchanged.
    BLWString TrimLeftCopy(char16_t c) const;

    BLString ToNarrow() const;
};

extern template class BLStringBase<char16_t, BLWString>;
