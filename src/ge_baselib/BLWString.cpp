/*
 * Builds wide strings from wide, narrow or formatted text and trims or replaces units in them,
 * leaving buffer handling to the shared base class. A string made from null has no buffer, so the
 * editing methods test mText before they read it.
 */
#include "ge_baselib/BLWString.h"

#include "ge_baselib/BLCharCase.h"

// The shared operations are instantiated for both widths in BLString.cpp.

BLWString::BLWString()
{
    InitCapacity(0);
}

BLWString::BLWString(const char16_t* text)
{
    InitText(text);
}

BLWString::BLWString(int32_t capacity)
{
    InitCapacity(capacity);
}

BLWString::BLWString(const char* narrow)
{
    InitConverted(narrow);
}

BLWString BLWString::FormattedV(const char16_t* fmt, va_list args)
{
    // Sized by the formatter's count rather than the text's length: 8193
    // units when the output was cut.
    const char16_t* scratch = nullptr;
    const int32_t n = FormatToScratch(fmt, args, scratch);
    BLWString result(static_cast<const char16_t*>(nullptr));
    result.Adopt(NewBuffer(static_cast<int64_t>(n) + 1), n + 1);
    BLWcsCopy(result.mText, static_cast<size_t>(n) + 1, scratch);
    return result;
}

void BLWString::ReplaceAny(const char16_t* set, char16_t to)
{
    if (set == nullptr)
        return;
    for (char16_t* p = mText; p != nullptr && *p; ++p)
    {
        if (BLWcschr(set, *p) != nullptr)
            *p = to;
    }
}

void BLWString::TrimRight(char16_t c)
{
    if (mText == nullptr || c == 0)
        return;
    int32_t length = Length();
    while (length > 0 && mText[length - 1] == c)
        --length;
    // Only the terminator moves: for "ab  " and a blank, length drops from 4 to 2 and unit 2
    // becomes 0.
    mText[length] = 0;
}

BLWString BLWString::TrimLeftCopy(char16_t c) const
{
    if (mText == nullptr)
        return BLWString();
    const char16_t* p = mText;
    // A zero c would match the terminator and carry the loop past the end of the text.
    if (c != 0)
    {
        while (*p == c)
            ++p;
    }
    return BLWString(p);
}

BLString BLWString::ToNarrow() const
{
    return Converted();
}
