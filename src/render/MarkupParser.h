#pragma once
// The inline markup of interface texts, read one character at a time while
// text is drawn, measured or wrapped:
//   §(n)        colour n of the text manager's palette (-1 the text colour)
//   §[action]   the display name of the control bound to the action, drawn
//               in the default font (the action's name when none is bound)
//   §{name}     glyphs of the hit region name (kind 0); §{} ends it
//   §^name^     the same with kind 1
//   \n \\ "\ "  line feed, backslash, space; any other '\x' stays as typed
//   ESC ... FS  verbatim: markup is not read in between
// Callers Reset, then Feed every character of the text and the terminating
// NUL, and after each one Take characters while CanTake (state 0 or 7 with
// characters pending); each taken character goes with the parser's colour
// index, region and substitution flag. NUL characters taken are skipped.
//
// The control names come through MarkupHooks, which the input layer's
// owner installs; without it no control is found. Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <vector>

// How the markup reaches the input bindings: the display name of the
// control bound to an action ("Context.Action"); false when none is.
struct MarkupHooks
{
    bool (*controlDisplayName)(const BLString& action, BLWString& name) = nullptr;
};
MarkupHooks& GetMarkupHooks();

// The hit region that the following glyphs belong to.
struct MarkupRegion
{
    static constexpr int32_t kNameSize = 128;

    // -1 before a region was named, else 0 or 1
    int32_t kind = -1;
    // NUL-terminated; empty: no region
    char16_t name[kNameSize] = {};
};

class MarkupParser
{
public:
    static constexpr char16_t kSection = 0xA7;
    static constexpr char16_t kEscape = 27;
    static constexpr char16_t kVerbatimEnd = 28;
    // The longest region name kept.
    static constexpr int32_t kMaxRegionName = MarkupRegion::kNameSize - 2;

    enum State : int32_t
    {
        kPlain = 0,
        kSection1 = 1,
        kSubstitution = 2,
        kColor = 3,
        kRegion = 4,
        kRegionCaret = 5,
        kBackslash = 6,
        kVerbatim = 7,
    };

    MarkupParser();

    void Reset();
    void Feed(char16_t c);
    // Whether a character may be taken now.
    bool CanTake() const { return (mState == kPlain || mState == kVerbatim) && mCount > 0; }
    // The oldest pending character (0 when none is pending).
    char16_t Take();

    int32_t GetState() const { return mState; }
    bool IsSubstitution() const { return mSubstitution; }
    int32_t GetColorIndex() const { return mColorIndex; }
    const MarkupRegion& GetRegion() const { return mRegion; }
    int32_t GetPendingCount() const { return mCount; }

private:
    void Push(char16_t c);
    void ClearPending();
    void DropLeading(int32_t count);
    // Puts the pending characters in order at the start of the storage.
    void MakeContiguous();
    void CloseSubstitution();
    void CloseColor();
    void CloseRegion(int32_t kind);

    int32_t mState = kPlain;
    bool mSubstitution = false;
    int32_t mColorIndex = -1;
    // the pending characters: a ring over mStorage growing by 16
    std::vector<char16_t> mStorage;
    int32_t mHead = 0;
    int32_t mCount = 0;
    BLString mLookup;
    MarkupRegion mRegion;
};
