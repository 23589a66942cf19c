/*
 * Implements the narrow and wide string classes as one template, instantiated at the end for both
 * unit types. The buffer pointer, its size in units and the flag saying where it came from are one
 * unit of state, changed together by Adopt, Release, ResetIn, Swap and the moves. Edits that need
 * a new buffer make and fill it first and hand it to Adopt last, so a failed allocation leaves the
 * old text in place and the source may lie inside the string itself. Formatting takes a detour
 * through a per-thread scratch buffer for the same reason. Lengths are counted from the text on
 * demand.
 */
#include "ge_baselib/BLString.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLError.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSmallBlockAllocator.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/BLXmlString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

// String buffers are the small-block arrays of the container layer, so their
// failures carry that layer's source name and line.
#define BL_STRING_SOURCE "ge_baselib\\array"
static constexpr int32_t kStringAllocLine = 103;

namespace
{

// These overload pairs let the template bodies use one name while the unit type picks the narrow
// or wide routine. A new unit type would need its own overload of each.
inline size_t TextLength(const char* text)
{
    return std::strlen(text);
}

inline size_t TextLength(const char16_t* text)
{
    return BLWcslen(text);
}

// The count is the room in dst, including the NUL. The two overloads convert in opposite
// directions, so the destination type decides which one runs.
inline size_t ConvertCopy(char* dst, size_t count, const char16_t* src)
{
    return BLNarrowCopy(dst, count, src);
}

inline size_t ConvertCopy(char16_t* dst, size_t count, const char* src)
{
    return BLWidenCopy(dst, count, src);
}

inline int NoCaseCompare(const char* a, const char* b)
{
    return BLStricmp(a, b);
}

inline int NoCaseCompare(const char16_t* a, const char16_t* b)
{
    return BLWcsicmp(a, b);
}

inline void FoldLower(char* text)
{
    BLStrlwr(text);
}

inline void FoldLower(char16_t* text)
{
    BLWcslwr(text);
}

inline void FoldUpper(char* text)
{
    BLStrupr(text);
}

inline void FoldUpper(char16_t* text)
{
    BLWcsupr(text);
}

inline uint32_t HashOf(const char* text)
{
    return BLRandom::HashText(text);
}

inline uint32_t HashOf(const char16_t* text)
{
    return BLRandom::HashWideText(text);
}

// Uses memmove because source and destination may overlap, as when a string appends part of
// itself. The test on count keeps a null pointer away from memmove when a string has no buffer.
template <class C>
void CopyUnits(C* dst, const C* src, size_t count)
{
    if (count > 0)
        std::memmove(dst, src, count * sizeof(C));
}

} // namespace

// Each width has one scratch buffer per thread, shared by its formatting
// constructor and Format: the text is copied out before either returns. It
// holds kFormatLimit units and the NUL that ends a cut text.
template <class C, class D>
int32_t BLStringBase<C, D>::FormatToScratch(const C* fmt, va_list args, const C*& text)
{
    thread_local C scratch[kFormatLimit + 1];
    int r;
    if constexpr (sizeof(C) == 1)
        r = BLVsnprintf(scratch, kFormatLimit, fmt, args);
    else
        r = BLVsnwprintf(scratch, kFormatLimit, fmt, args);
    // A negative result means the output was cut, so the NUL goes to index 8192, the extra last
    // unit of the array. A result of exactly 8192 lands there as well.
    const int32_t n = r < 0 ? kFormatLimit : r;
    scratch[n] = 0;
    text = scratch;
    return n;
}

// Sizes are computed in 64 bits so that neither a length plus one nor the multiplication can wrap
// before the limit is tested. For wide text 1073741823 units (2147483646 bytes) pass and one more
// unit throws. At least one unit is allocated, so writing the first NUL is valid.
template <class C, class D>
C* BLStringBase<C, D>::NewBuffer(int64_t units)
{
    if (units < 1)
        units = 1;
    const int64_t bytes = units * static_cast<int64_t>(sizeof(C));
    if (bytes > INT32_MAX)
        BLRaiseOutOfMemory(BL_STRING_SOURCE, kStringAllocLine);
    C* buffer = static_cast<C*>(BLSmallBlockAllocator::Alloc(static_cast<int32_t>(bytes)));
    if (buffer == nullptr)
        BLRaiseOutOfMemory(BL_STRING_SOURCE, kStringAllocLine);
    buffer[0] = 0;
    return buffer;
}

// The allocator is given the size again on free, so units must be the count the buffer was
// allocated with. That is why mCapacity has to hold the exact allocated size, not the length of
// the text.
template <class C, class D>
void BLStringBase<C, D>::FreeBuffer(C* buffer, int32_t units)
{
    if (buffer != nullptr)
        BLSmallBlockAllocator::Free(buffer, units * static_cast<int32_t>(sizeof(C)));
}

template <class C, class D>
void BLStringBase<C, D>::DropBuffer()
{
    if (mListed)
        BLXmlFree(mText);
    else
        FreeBuffer(mText, mCapacity);
}

// The old buffer is gone after this call, so anything needed from it must have been copied before.
// The capacity must equal the units passed to NewBuffer, and the buffer must be a heap one because
// the flag is cleared.
template <class C, class D>
void BLStringBase<C, D>::Adopt(C* buffer, int32_t capacity)
{
    DropBuffer();
    mText = buffer;
    mCapacity = capacity;
    mListed = false;
}

template <class C, class D>
void BLStringBase<C, D>::Release()
{
    DropBuffer();
    mText = nullptr;
    mCapacity = 0;
    mListed = false;
}

// The source is left without a buffer, so its destructor frees nothing. The flag travels with the
// pointer, so that a block from a list is still freed through that list.
template <class C, class D>
BLStringBase<C, D>::BLStringBase(BLStringBase&& other) noexcept
    : mText(other.mText), mCapacity(other.mCapacity), mListed(other.mListed)
{
    other.mText = nullptr;
    other.mCapacity = 0;
    other.mListed = false;
}

template <class C, class D>
BLStringBase<C, D>& BLStringBase<C, D>::operator=(const BLStringBase& other)
{
    CopyFrom(other);
    return *this;
}

template <class C, class D>
BLStringBase<C, D>& BLStringBase<C, D>::operator=(BLStringBase&& other) noexcept
{
    // Without this test a self-move would release the buffer and then take over its own null
    // pointer, losing the text.
    if (this != &other)
    {
        Release();
        mText = other.mText;
        mCapacity = other.mCapacity;
        mListed = other.mListed;
        other.mText = nullptr;
        other.mCapacity = 0;
        other.mListed = false;
    }
    return *this;
}

template <class C, class D>
void BLStringBase<C, D>::InitText(const C* text)
{
    if (text == nullptr)
        return;
    // The extra unit is the NUL, which the copy below brings along with the text.
    const int64_t units = static_cast<int64_t>(TextLength(text)) + 1;
    C* buffer = NewBuffer(units);
    CopyUnits(buffer, text, static_cast<size_t>(units));
    Adopt(buffer, static_cast<int32_t>(units));
}

template <class C, class D>
void BLStringBase<C, D>::InitCapacity(int32_t capacity)
{
    Reset(capacity);
}

template <class C, class D>
void BLStringBase<C, D>::InitConverted(const OtherChar* text)
{
    if (text == nullptr)
        return;
    const int64_t units = static_cast<int64_t>(TextLength(text)) + 1;
    Adopt(NewBuffer(units), static_cast<int32_t>(units));
    ConvertCopy(mText, static_cast<size_t>(units), text);
}

template <class C, class D>
typename BLStringBase<C, D>::OtherString BLStringBase<C, D>::Converted() const
{
    // The cast selects the constructor from text, which sets up no buffer that Reset would replace
    // at once. Reset adds a unit of its own: "abc" gives size 4 and a buffer of 5 units.
    OtherString result(static_cast<const OtherChar*>(nullptr));
    const int32_t size = mText != nullptr ? Length() + 1 : 0;
    result.Reset(size);
    ConvertCopy(result.GetBuffer(), static_cast<size_t>(size) + 1, mText);
    return result;
}

template <class C, class D>
void BLStringBase<C, D>::CopyFrom(const BLStringBase& other)
{
    if (&other == this)
        return;
    // Comparing capacities is enough, since the other's text and NUL fit in the other's capacity.
    // A larger buffer is kept, including one from a block list. A new one takes the other's full
    // capacity, even when its text is short.
    if (mCapacity < other.mCapacity)
        Adopt(NewBuffer(other.mCapacity), other.mCapacity);
    if (other.mText != nullptr)
        CopyUnits(mText, other.mText, TextLength(other.mText) + 1);
    else if (mText != nullptr)
        mText[0] = 0;
}

template <class C, class D>
void BLStringBase<C, D>::Reset(int32_t capacity)
{
    // Widened before adding one, because the largest int32_t plus one would overflow. NewBuffer
    // then rejects that size by throwing, with the old text still in place.
    const int64_t units = static_cast<int64_t>(capacity < 0 ? 0 : capacity) + 1;
    Adopt(NewBuffer(units), static_cast<int32_t>(units));
}

template <class C, class D>
void BLStringBase<C, D>::ResetIn(BLXmlArena* list, int32_t capacity)
{
    const int64_t units = static_cast<int64_t>(capacity < 0 ? 0 : capacity) + 1;
    const int64_t bytes = units * static_cast<int64_t>(sizeof(C));
    // A request too large for 32 bits skips the list and falls through to Reset, which raises the
    // out-of-memory error.
    C* buffer = list != nullptr && bytes <= INT32_MAX
                    ? static_cast<C*>(list->Alloc(static_cast<size_t>(bytes)))
                    : nullptr;
    if (buffer == nullptr)
    {
        Reset(capacity);
        return;
    }
    buffer[0] = 0;
    // Adopt can't be used here because it marks the buffer as a heap one. The old buffer must be
    // dropped before mListed is set, since the flag still tells how that old buffer is freed.
    DropBuffer();
    mText = buffer;
    mCapacity = static_cast<int32_t>(units);
    mListed = true;
}

template <class C, class D>
int32_t BLStringBase<C, D>::Length() const
{
    return mText != nullptr ? static_cast<int32_t>(TextLength(mText)) : 0;
}

template <class C, class D>
void BLStringBase<C, D>::Assign(const D& other)
{
    CopyFrom(other);
}

template <class C, class D>
const C* BLStringBase<C, D>::Format(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const C* result = FormatV(fmt, args);
    va_end(args);
    return result;
}

template <class C, class D>
const C* BLStringBase<C, D>::FormatV(const C* fmt, va_list args)
{
    const C* scratch = nullptr;
    const int32_t n = FormatToScratch(fmt, args, scratch);
    const size_t length = TextLength(scratch);
    // The count leaves out the NUL, so a capacity of 6 holds 5 units and a count of 6 reallocates.
    // A string without buffer has capacity 0 and so gets one here, even for empty output. The
    // length is counted separately because a formatted zero unit can end the text before n. The
    // arguments may point into this string, as they were read before its buffer is replaced.
    if (n >= mCapacity)
        Adopt(NewBuffer(static_cast<int64_t>(length) + 1), static_cast<int32_t>(length + 1));
    CopyUnits(mText, scratch, length + 1);
    return mText;
}

template <class C, class D>
void BLStringBase<C, D>::AssignText(const C* text)
{
    // Spelled out unit by unit because a literal would have a fixed width. Passing the text as an
    // argument keeps any '%' in it from being read as a conversion.
    static const C kPercentS[] = {'%', 's', 0};
    static const C kEmpty[] = {0};
    Format(kPercentS, text != nullptr ? text : kEmpty);
}

template <class C, class D>
void BLStringBase<C, D>::AppendUnits(const C* text, int64_t count)
{
    const int64_t length = Length();
    const int64_t need = length + count + 1;
    // Equality reallocates too: "abc" in 6 units plus "de" needs 6 and still moves to a new
    // buffer. Appending an empty text to an exactly fitted string does the same, so pointers taken
    // from GetText must not be kept across an append.
    if (need >= mCapacity)
    {
        // Exact fit: the old text and the appended one are copied into the
        // new buffer before the old one goes, so text may lie inside it.
        C* buffer = NewBuffer(need);
        CopyUnits(buffer, mText, static_cast<size_t>(length));
        CopyUnits(buffer + length, text, static_cast<size_t>(count));
        buffer[need - 1] = 0;
        Adopt(buffer, static_cast<int32_t>(need));
    }
    else
    {
        // This overwrites the old NUL, so the new one has to be written afterwards.
        CopyUnits(mText + length, text, static_cast<size_t>(count));
        mText[need - 1] = 0;
    }
}

template <class C, class D>
void BLStringBase<C, D>::Append(const C* text)
{
    if (text == nullptr)
        return;
    AppendUnits(text, static_cast<int64_t>(TextLength(text)));
}

template <class C, class D>
void BLStringBase<C, D>::Append(const D& other)
{
    Append(other.mText);
}

template <class C, class D>
void BLStringBase<C, D>::Insert(const C* text, int32_t pos)
{
    if (text == nullptr)
        return;
    const int64_t length = Length();
    if (pos >= length)
    {
        Append(text);
        return;
    }
    const int64_t textLength = static_cast<int64_t>(TextLength(text));
    const int64_t capacity = length + textLength + 1;
    // The result is assembled in a separate buffer, so text may be part of this string. Inserting
    // "XY" into "abcd" at 1 gives 7 units: "a", "XY", "bcd" and the NUL.
    C* temp = NewBuffer(capacity);
    const int64_t head = pos > 0 ? pos : 0;
    CopyUnits(temp, mText, static_cast<size_t>(head));
    CopyUnits(temp + head, text, static_cast<size_t>(textLength));
    CopyUnits(temp + head + textLength, mText + head, static_cast<size_t>(length - head));
    temp[capacity - 1] = 0;
    // A buffer that is already big enough stays, with its larger capacity, and the temporary one
    // is freed with the size it was made with.
    if (mCapacity < capacity)
    {
        Adopt(temp, static_cast<int32_t>(capacity));
    }
    else
    {
        CopyUnits(mText, temp, static_cast<size_t>(capacity));
        FreeBuffer(temp, static_cast<int32_t>(capacity));
    }
}

template <class C, class D>
void BLStringBase<C, D>::Insert(const D& other, int32_t pos)
{
    Insert(other.mText, pos);
}

template <class C, class D>
void BLStringBase<C, D>::Remove(int32_t pos, int32_t count)
{
    if (count <= 0 || pos < 0)
        return;
    const int64_t length = Length();
    if (pos >= length)
        return;
    // Held in 64 bits so that pos + cut can't overflow when a caller passes a huge count to remove
    // the rest.
    int64_t cut = count;
    if (pos + cut >= length)
        cut = length - pos;
    const int64_t capacity = length - cut + 1;
    C* buffer = NewBuffer(capacity);
    CopyUnits(buffer, mText, static_cast<size_t>(pos));
    // The extra unit carries the NUL. Removing 3 at 2 from "abcdef" makes 4 units: "ab", then "f"
    // and its NUL.
    CopyUnits(buffer + pos, mText + pos + cut, static_cast<size_t>(length - pos - cut + 1));
    Adopt(buffer, static_cast<int32_t>(capacity));
}

template <class C, class D>
void BLStringBase<C, D>::ToLower()
{
    FoldLower(mText);
}

template <class C, class D>
void BLStringBase<C, D>::ToUpper()
{
    FoldUpper(mText);
}

// Works in place and leaves the capacity alone. With to as 0 the text ends at the first match,
// because the length is counted up to the first NUL.
template <class C, class D>
void BLStringBase<C, D>::Replace(C from, C to)
{
    for (C* p = mText; p != nullptr && *p; ++p)
    {
        if (*p == from)
            *p = to;
    }
}

// The NUL ends the search before it is compared, so looking for 0 gives -1.
template <class C, class D>
int32_t BLStringBase<C, D>::Find(C c) const
{
    for (int32_t i = 0; mText != nullptr && mText[i]; ++i)
    {
        if (mText[i] == c)
            return i;
    }
    return -1;
}

template <class C, class D>
int32_t BLStringBase<C, D>::FindLast(C c) const
{
    int32_t found = -1;
    for (int32_t i = 0; mText != nullptr && mText[i]; ++i)
    {
        if (mText[i] == c)
            found = i;
    }
    return found;
}

template <class C, class D>
D BLStringBase<C, D>::Mid(int32_t pos, int32_t count) const
{
    if (pos < 0)
        pos = 0;
    const int64_t length = Length();
    int64_t take = 0;
    // The sum is taken in 64 bits: on "hello", pos 2 with the largest count is clipped to 5,
    // leaving 3 units. A position past the end leaves take at 0, and the copy below then doesn't
    // offset the pointer.
    if (pos < length && count > 0)
        take = std::min<int64_t>(static_cast<int64_t>(pos) + count, length) - pos;
    // Sized to what it holds, so a caller may ask for "the rest" with a huge
    // count.
    D result(static_cast<int32_t>(take));
    CopyUnits(result.mText, mText + (take > 0 ? pos : 0), static_cast<size_t>(take));
    result.mText[take] = 0;
    return result;
}

template <class C, class D>
D BLStringBase<C, D>::Left(int32_t count) const
{
    return Mid(0, count);
}

template <class C, class D>
D BLStringBase<C, D>::Right(int32_t count) const
{
    // Keeps negative counts out of the subtraction below, where the lowest int32_t would overflow.
    if (count < 1)
        return Mid(0, 0);
    const int32_t length = Length();
    const int32_t take = count < length ? count : length;
    return Mid(length - take, take);
}

// Comparison ignores case but this hash doesn't, so "Abc" and "abc" are equal by == and may still
// hash differently. Don't pair the two in a hash table.
template <class C, class D>
uint32_t BLStringBase<C, D>::GetHash() const
{
    return HashOf(mText);
}

template <class C, class D>
D BLStringBase<C, D>::operator+(const C* text) const
{
    D result(Self());
    result.Append(text);
    return result;
}

template <class C, class D>
D BLStringBase<C, D>::operator+(const D& other) const
{
    D result(Self());
    result.Append(other);
    return result;
}

template <class C, class D>
D& BLStringBase<C, D>::operator+=(const C* text)
{
    Append(text);
    return Self();
}

template <class C, class D>
D& BLStringBase<C, D>::operator+=(const D& other)
{
    Append(other);
    return Self();
}

template <class C, class D>
C* BLStringBase<C, D>::GetPtrAt(int32_t index)
{
    // The new buffer holds a single unit, so only index 0 may be used after this.
    if (mText == nullptr)
        Reset(0);
    return mText + index;
}

template <class C, class D>
void BLStringBase<C, D>::Swap(D& other)
{
    std::swap(mText, other.mText);
    std::swap(mCapacity, other.mCapacity);
    // The flag must move with its buffer, or each string would free the other's block the wrong
    // way.
    std::swap(mListed, other.mListed);
}

template <class C, class D>
D BLStringBase<C, D>::Concat(const D& a, const D& b)
{
    D result(a);
    result.Append(b);
    return result;
}

template <class C, class D>
int BLStringBase<C, D>::CompareNoCase(const C* a, const C* b)
{
    return NoCaseCompare(a, b);
}

template <class C, class D>
D BLStringBase<C, D>::Formatted(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    D result = D::FormattedV(fmt, args);
    va_end(args);
    return result;
}

// The header declares the narrow instantiation extern, so its users link to the member bodies
// generated here. Members added to the template in this source need no further declaration for
// these two types.
template class BLStringBase<char, BLString>;
template class BLStringBase<char16_t, BLWString>;

BLString::BLString()
{
    InitCapacity(0);
}

BLString::BLString(const char* text)
{
    InitText(text);
}

BLString::BLString(int32_t capacity)
{
    InitCapacity(capacity);
}

BLString::BLString(const char16_t* wide)
{
    InitConverted(wide);
}

BLString BLString::FormattedV(const char* fmt, va_list args)
{
    // The cast is needed because a bare nullptr would fit both pointer constructors. Starting at
    // capacity 0 forces FormatV to allocate, which gives the exact size.
    BLString result(static_cast<const char*>(nullptr));
    result.FormatV(fmt, args);
    return result;
}

BLWString BLString::ToWide() const
{
    return Converted();
}
