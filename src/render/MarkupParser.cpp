/*
 * Turns marked-up interface text into plain characters plus a colour index, a hit region and a
 * substitution flag. Feed is a small state machine: it stores characters in a ring buffer, and the
 * closing character of a piece of markup hands the stored stretch to CloseSubstitution, CloseColor
 * or CloseRegion. These drop the two opening characters, so the ring must hold nothing older when
 * markup begins; callers therefore empty it with Take after each Feed while CanTake allows.
 */
#include "render/MarkupParser.h"

#include "ge_baselib/BLWString.h"

#include <algorithm>
#include <cstring>

MarkupHooks& GetMarkupHooks()
{
    static MarkupHooks hooks;
    return hooks;
}

namespace
{

constexpr int32_t kGrowStep = 16;

bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= 9 && c <= 13);
}

// Leading blanks, an optional sign, then decimal digits; no digits give 0.
// Values beyond the int range saturate (no colour index lies there).
int64_t WideToInteger(const char16_t* text, int32_t count)
{
    int32_t at = 0;
    while (at < count && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < count && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int64_t value = 0;
    while (at < count && text[at] >= u'0' && text[at] <= u'9')
    {
        // Digits past this bound are skipped, not added, so the result stays below about 1.1e13
        // and cannot overflow however long the digit run is.
        if (value < (int64_t(1) << 40))
            value = value * 10 + (text[at] - u'0');
        ++at;
    }
    return negative ? -value : value;
}

} // namespace

MarkupParser::MarkupParser()
{
    Reset();
}

void MarkupParser::Reset()
{
    mState = kPlain;
    mSubstitution = false;
    mColorIndex = -1;
    ClearPending();
    mRegion = MarkupRegion();
}

void MarkupParser::Push(char16_t c)
{
    const int32_t capacity = static_cast<int32_t>(mStorage.size());
    if (mCount >= capacity)
    {
        // grow and keep the order: the stretch from the head to the old end
        // moves up to the new end
        mStorage.resize(static_cast<size_t>(capacity + kGrowStep));
        if (mHead != 0)
        {
            // Example: 16 slots, all full, head 5. Slots 5 to 15 move to 21 to 31 and the head
            // becomes 21; the new character goes to (21 + 16) % 32 = 5, right after the old end in
            // slot 4.
            std::move_backward(mStorage.begin() + mHead, mStorage.begin() + capacity, mStorage.end());
            mHead += kGrowStep;
        }
    }
    const int32_t size = static_cast<int32_t>(mStorage.size());
    mStorage[static_cast<size_t>((mHead + mCount) % size)] = c;
    ++mCount;
}

char16_t MarkupParser::Take()
{
    if (mCount == 0)
        return 0;
    const char16_t c = mStorage[static_cast<size_t>(mHead)];
    mHead = (mHead + 1) % static_cast<int32_t>(mStorage.size());
    --mCount;
    return c;
}

void MarkupParser::ClearPending()
{
    mHead = 0;
    mCount = 0;
}

void MarkupParser::DropLeading(int32_t count)
{
    while (count-- > 0 && mCount > 0)
        Take();
}

void MarkupParser::MakeContiguous()
{
    // Content that does not wrap stays where it is, so callers must read from mHead, not from slot
    // 0.
    const int32_t size = static_cast<int32_t>(mStorage.size());
    if (mCount == 0 || mHead + mCount <= size)
        return;
    // the content wraps around the end: reversing both stretches and then
    // the whole storage puts it in order from the start
    auto begin = mStorage.begin();
    // Six slots "CD__AB" with head 4 become "__DCBA" and then "ABCD__".
    std::reverse(begin, begin + mHead);
    std::reverse(begin + mHead, mStorage.end());
    std::reverse(begin, mStorage.end());
    mHead = 0;
}

void MarkupParser::CloseSubstitution()
{
    DropLeading(2);
    MakeContiguous();
    const char16_t* name = mCount > 0 ? &mStorage[static_cast<size_t>(mHead)] : nullptr;
    mLookup.Reset(mCount);
    char* lookup = mLookup.GetBuffer();
    // Feed lets only 0x20 to 0x7F into an action name, so keeping the low byte loses nothing.
    for (int32_t i = 0; i < mCount; ++i)
        lookup[i] = static_cast<char>(name[i] & 0xFF);
    lookup[mCount] = 0;
    BLWString display;
    const MarkupHooks& hooks = GetMarkupHooks();
    if (hooks.controlDisplayName != nullptr && hooks.controlDisplayName(mLookup, display))
    {
        // Pushing may reallocate mStorage, so name must not be used from here on.
        ClearPending();
        for (int32_t i = 0; i < display.Length(); ++i)
            Push(display.GetAt(i));
    }
    mSubstitution = true;
}

void MarkupParser::CloseColor()
{
    DropLeading(2);
    MakeContiguous();
    const int64_t value = mCount > 0 ? WideToInteger(&mStorage[static_cast<size_t>(mHead)], mCount) : 0;
    // "§(12)" sets 12 and "§()" gives 0, while "§(100)" leaves the colour as it was.
    if (value >= -1 && value <= 99)
        mColorIndex = static_cast<int32_t>(value);
    ClearPending();
}

void MarkupParser::CloseRegion(int32_t kind)
{
    DropLeading(2);
    MakeContiguous();
    // At most 126 characters, so the terminator fits in the 128 slots. A longer name is dropped
    // and the former region goes on.
    if (mCount <= kMaxRegionName)
    {
        for (int32_t i = 0; i < mCount; ++i)
            mRegion.name[i] = mStorage[static_cast<size_t>(mHead + i)];
        mRegion.name[mCount] = 0;
        mRegion.kind = kind;
    }
    ClearPending();
}

void MarkupParser::Feed(char16_t c)
{
    // The flag covers just the characters released by the closing bracket; the caller must take
    // them before the next Feed.
    mSubstitution = false;
    switch (mState)
    {
    case kPlain:
        if (c == kSection)
        {
            Push(c);
            mState = kSection1;
        }
        else if (c == u'\\')
        {
            Push(c);
            mState = kBackslash;
        }
        else if (c == kEscape)
        {
            mState = kVerbatim;
        }
        else if (c != kVerbatimEnd)
        {
            Push(c);
        }
        break;
    case kSection1:
        Push(c);
        mState = c == u'['   ? kSubstitution
                 : c == u'(' ? kColor
                 : c == u'{' ? kRegion
                 : c == u'^' ? kRegionCaret
                             : kPlain;
        break;
    case kSubstitution:
    case kColor:
    {
        const char16_t close = mState == kSubstitution ? u']' : u')';
        if (c == close)
        {
            if (mState == kSubstitution)
                CloseSubstitution();
            else
                CloseColor();
            mState = kPlain;
        }
        else if (c >= 0x20 && c <= 0x7F)
        {
            Push(c);
        }
        else
        {
            // The terminating NUL lands here too when markup is left open, and going back to
            // kPlain lets the caller take the unfinished text.
            mState = kPlain;
        }
        break;
    }
    case kRegion:
    case kRegionCaret:
    {
        const bool caret = mState == kRegionCaret;
        if (c == (caret ? u'^' : u'}'))
        {
            CloseRegion(caret ? 1 : 0);
            mState = kPlain;
        }
        else if (c >= 0x20)
        {
            Push(c);
        }
        else
        {
            mState = kPlain;
        }
        break;
    }
    case kBackslash:
        if (c == u' ' || c == u'\\')
        {
            // Removes the stored backslash, so only the escaped character comes out.
            ClearPending();
            Push(c);
        }
        else if (c == u'n' || c == u'N')
        {
            ClearPending();
            Push(u'\n');
        }
        else
        {
            Push(c);
        }
        mState = kPlain;
        break;
    case kVerbatim:
    default:
        if (c == kVerbatimEnd)
            mState = kPlain;
        else if (c != kEscape)
            Push(c);
        break;
    }
}
