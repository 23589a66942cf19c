#pragma once
// BLString (narrow text, bytes read as Latin-1) and, through BLWString.h,
// BLWString (wide text, UTF-16 code units): the text objects every area
// passes around.
//
// What they promise:
// - A string owns its buffer, which comes from the small-block allocator with
//   capacity x unit size bytes (or, for ResetIn, from a document's block
//   list). The text is NUL-terminated inside it; the length is never stored,
//   it is counted each time.
// - A string built from a null pointer (or moved from) has no buffer: text
//   null, capacity 0. Every operation treats it as the empty text, but the
//   text accessors return null for it.
// - Buffers grow to the exact size needed, never geometrically: an Append
//   that does not fit strictly below the capacity reallocates.
// - Comparisons (==, <, ... and the NoCase helpers) ignore case with our
//   locale-free folding and compare the folded codes unsigned, so '_' sorts
//   before 'a' and 'A'; every string-keyed map is ordered that way.
// - Formatting (Format, Formatted, assignment from text) goes through the
//   program's own formatter (BLFormat.h) and is cut at 8192 units.
// - A size whose byte count does not fit in 32 bits throws BLError
//   "Out of memory", as does an exhausted heap.
// Strings belong to one thread at a time.

#include <cstdarg>
#include <cstdint>
#include <type_traits>

class BLString;
class BLWString;
class BLXmlArena;

// The operations both widths share. C is the unit type, D the string class.
template <class C, class D>
class BLStringBase
{
public:
    using CharType = C;
    // Formatting output beyond this many units is cut.
    static constexpr int32_t kFormatLimit = 8192;

    // Discards the text and makes a buffer of capacity + 1 units holding the
    // empty text (a negative capacity counts as 0).
    void Reset(int32_t capacity);
    // Reset with the buffer cut from a document's block list, for a tree
    // read in one pass (the heap serves a null list, or when the list has no
    // memory). The buffer goes back to its list when the string lets it go,
    // wherever the string was moved to; copies take heap buffers.
    void ResetIn(BLXmlArena* list, int32_t capacity);
    int32_t Length() const;
    int32_t GetCapacity() const { return mCapacity; }
    bool IsEmpty() const { return mCapacity <= 0 || mText[0] == 0; }

    // Copies the other's text; the buffer is replaced (by one of the other's
    // capacity) only when this capacity is below the other's.
    void Assign(const D& other);
    // printf into the string; returns the text. See BLFormat.h for what the
    // conversions take.
    const C* Format(const C* fmt, ...);
    const C* FormatV(const C* fmt, va_list args);
    void Append(const D& other);
    // Null text does nothing.
    void Append(const C* text);
    // A position at or past the end appends; 0 or less prepends.
    void Insert(const D& other, int32_t pos);
    void Insert(const C* text, int32_t pos);
    // Nothing for a count of 0 or less or a position outside the text; the
    // count is cut at the end. Always reallocates to the new exact size.
    void Remove(int32_t pos, int32_t count);
    void ToLower();
    void ToUpper();
    void Replace(C from, C to);
    // Index of the first / last occurrence, or -1.
    int32_t Find(C c) const;
    int32_t FindLast(C c) const;
    // New strings clipped to the text: Mid from pos (a negative pos counts as
    // 0) at most count units; Left / Right the first / last count units.
    // Counts below 1 give the empty text.
    D Mid(int32_t pos, int32_t count) const;
    D Left(int32_t count) const;
    D Right(int32_t count) const;
    // The text hash of BLRandom; case-sensitive. Saved by some callers.
    uint32_t GetHash() const;

    // The text pointer; null for a string without buffer.
    const C* GetText() const { return mText; }
    C* GetBuffer() { return mText; }
    const C* GetBuffer() const { return mText; }
    operator const C*() const { return mText; }

    D operator+(const C* text) const;
    D operator+(const D& other) const;
    D& operator+=(const C* text);
    D& operator+=(const D& other);

    // Unchecked, except that a string without buffer reads as empty text
    // (GetPtrAt gives it a buffer first).
    C GetAt(int32_t index) const { return mText != nullptr ? mText[index] : C(0); }
    C* GetPtrAt(int32_t index);

    // Exchanges buffers without copying.
    void Swap(D& other);

    bool EqualsNoCase(const D& other) const { return CompareNoCase(mText, other.mText) == 0; }
    bool EqualsNoCase(const C* text) const { return CompareNoCase(mText, text) == 0; }
    bool NotEqualsNoCase(const D& other) const { return CompareNoCase(mText, other.mText) != 0; }
    bool NotEqualsNoCase(const C* text) const { return CompareNoCase(mText, text) != 0; }
    static bool EqualsNoCase(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) == 0; }
    static bool EqualsNoCase(const D& a, const C* b) { return CompareNoCase(a.mText, b) == 0; }
    static bool NotEqualsNoCase(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) != 0; }
    static bool NotEqualsNoCase(const D& a, const C* b) { return CompareNoCase(a.mText, b) != 0; }
    static bool LessNoCase(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) < 0; }
    static bool GreaterNoCase(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) > 0; }

    // a followed by b.
    static D Concat(const D& a, const D& b);

    // Negative, zero or positive; null counts as the empty text.
    static int CompareNoCase(const C* a, const C* b);

    // The formatting constructor: D::FormattedV of the arguments.
    static D Formatted(const C* fmt, ...);

    friend bool operator==(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) == 0; }
    friend bool operator==(const D& a, const C* b) { return CompareNoCase(a.mText, b) == 0; }
    friend bool operator!=(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) != 0; }
    friend bool operator!=(const D& a, const C* b) { return CompareNoCase(a.mText, b) != 0; }
    friend bool operator<(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) < 0; }
    friend bool operator<(const D& a, const C* b) { return CompareNoCase(a.mText, b) < 0; }
    friend bool operator<=(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) <= 0; }
    friend bool operator<=(const D& a, const C* b) { return CompareNoCase(a.mText, b) <= 0; }
    friend bool operator>(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) > 0; }
    friend bool operator>(const D& a, const C* b) { return CompareNoCase(a.mText, b) > 0; }
    friend bool operator>=(const D& a, const D& b) { return CompareNoCase(a.mText, b.mText) >= 0; }
    friend bool operator>=(const D& a, const C* b) { return CompareNoCase(a.mText, b) >= 0; }
    // Text on the left: without these the pointer comparison would win.
    friend bool operator<(const C* a, const D& b) { return CompareNoCase(a, b.mText) < 0; }
    friend bool operator<=(const C* a, const D& b) { return CompareNoCase(a, b.mText) <= 0; }
    friend bool operator>(const C* a, const D& b) { return CompareNoCase(a, b.mText) > 0; }
    friend bool operator>=(const C* a, const D& b) { return CompareNoCase(a, b.mText) >= 0; }

protected:
    // The unit and the string of the other width.
    using OtherChar = std::conditional_t<sizeof(C) == 1, char16_t, char>;
    using OtherString = std::conditional_t<sizeof(C) == 1, BLWString, BLString>;

    // No buffer; the derived constructors set one up.
    BLStringBase() = default;
    BLStringBase(const BLStringBase& other) { CopyFrom(other); }
    BLStringBase(BLStringBase&& other) noexcept;
    BLStringBase& operator=(const BLStringBase& other);
    BLStringBase& operator=(BLStringBase&& other) noexcept;
    ~BLStringBase() { Release(); }

    void InitText(const C* text);
    void InitCapacity(int32_t capacity);
    // Text of the other width converted unit by unit (Latin-1; a unit above
    // 255 narrows to '?') into a buffer of exactly length + 1 units; null
    // leaves the string without buffer.
    void InitConverted(const OtherChar* text);
    // The text in the other width, sized as the code-page conversion reports
    // it: length + 1 units, 0 for a string without buffer.
    OtherString Converted() const;
    void AssignText(const C* text);
    // Takes over a buffer made by NewBuffer, releasing the old one.
    void Adopt(C* buffer, int32_t capacity);
    void Release();
    void CopyFrom(const BLStringBase& other);
    void AppendUnits(const C* text, int64_t count);

    // A buffer of units units, first unit NUL. Throws BLError "Out of memory"
    // when the byte size does not fit in 32 bits or the heap is exhausted.
    static C* NewBuffer(int64_t units);
    // Formats into the thread's scratch buffer; returns the formatter's count
    // (kFormatLimit when it cut the output) and points text at the
    // terminated scratch text.
    static int32_t FormatToScratch(const C* fmt, va_list args, const C*& text);
    static void FreeBuffer(C* buffer, int32_t units);
    // Frees the string's own buffer wherever it came from; the members stay.
    void DropBuffer();

    D& Self() { return static_cast<D&>(*this); }
    const D& Self() const { return static_cast<const D&>(*this); }

    C* mText = nullptr;
    // In units, including the room for the NUL.
    int32_t mCapacity = 0;
    // The buffer is a block of a block list (ResetIn), freed through it.
    bool mListed = false;
};

class BLString : public BLStringBase<char, BLString>
{
public:
    // Empty text in a buffer of 1 unit.
    BLString();
    // A copy in a buffer of exactly length + 1 units; null gives no buffer.
    BLString(const char* text);
    // The empty text in a buffer of capacity + 1 units.
    explicit BLString(int32_t capacity);
    // Wide text narrowed (a unit above 255 becomes '?'); null gives no buffer.
    explicit BLString(const char16_t* wide);
    BLString(const BLString& other) = default;
    BLString(BLString&& other) noexcept = default;
    BLString& operator=(const BLString& other) = default;
    BLString& operator=(BLString&& other) noexcept = default;
    ~BLString() = default;

    // The formatting constructor (Formatted with the arguments): the
    // formatted text (cut at 8192 units) in a buffer of exactly its length + 1
    // units.
    static BLString FormattedV(const char* fmt, va_list args);

    // Formats the text with "%s", so it is cut at 8192 characters too. Null
    // gives the empty text.
    BLString& operator=(const char* text)
    {
        AssignText(text);
        return *this;
    }

    BLWString ToWide() const;
};

extern template class BLStringBase<char, BLString>;

// BLWString needs BLString complete; including it here lets users of
// ToWide include either header.
#include "ge_baselib/BLWString.h"
