/*
 * Runs a one-line text field that is edited by keyboard and mouse. mDisplay, the string that is
 * measured and drawn, is the prompt, one escape character and mText; cursor indices count within
 * mText alone. An edit changes mText, rebuilds mDisplay and then places the cursor, in that order,
 * because placing it measures mDisplay and adjusts mScroll. Draw only reads the stored cursor
 * position and scroll. Entering the pressed state starts editing and takes the keyboard capture,
 * and StopEditing gives it back.
 */
#include "ui/UITextEdit.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/StringsMetaList.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "render/MarkupParser.h"
#include "render/TextManager.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

#include <cmath>
#include <string>

namespace
{

bool IsEditWord(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// A BLWString may hold a null pointer for its text; the edit code works on the copy made here,
// where that case is simply an empty string.
std::u16string Units(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

BLWString FromUnits(const std::u16string& units)
{
    return BLWString(units.c_str());
}

// The pointer is taken by reference and cleared, so a second call for the same image does nothing.
// Without a BitmapManager the pointer is only dropped.
void ReleaseEditImage(ManagedBitmap*& image)
{
    if (image == nullptr)
        return;
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->ReleaseBitmap(image);
    image = nullptr;
}

void HideEditImage(ManagedBitmap* image)
{
    if (image != nullptr)
        image->SetVisible(false);
}

// All four channels at zero count as "no colour given". A layout therefore cannot ask for 0,0,0,0
// in a state other than normal: SetDefaults replaces it with the normal state's colour.
bool IsUnset(const BLColor& color)
{
    return color.GetRed() == 0 && color.GetGreen() == 0 && color.GetBlue() == 0 && color.GetAlpha() == 0;
}

// Every character of the set in the text becomes the replacement.
std::u16string Replaced(std::u16string text, const std::u16string& set, char16_t replacement)
{
    // Characters are swapped one for one, so the text keeps its length and cursor indices into it
    // stay valid.
    for (char16_t& c : text)
    {
        if (set.find(c) != std::u16string::npos)
            c = replacement;
    }
    return text;
}

float ImageWidth(const ManagedBitmap* image)
{
    if (image == nullptr)
        return 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    image->GetBaseSize(width, height);
    return width;
}

} // namespace

UITextEdit::UITextEdit()
{
    // White is what the normal state keeps when the layout names no colour, and SetDefaults hands
    // it on to the states that have none.
    mStates[kUIStateNormal].mColor = BLColor::White();
}

UITextEdit::~UITextEdit()
{
    // The capture was taken with this element's pointer, so it has to be given back before the
    // element is gone. The manager itself may already have been destroyed.
    if (mEditing)
    {
        if (UIManager* manager = UIManager::GetInstance())
            manager->ReleaseKeyboardCapture(this);
    }
    ReleaseEditImage(mCursorImage);
    for (UITextEditLook& look : mStates)
    {
        ReleaseEditImage(look.mImage);
        for (UITextEditPart* part : {&look.mLeft, &look.mMiddle, &look.mRight})
            ReleaseEditImage(part->mImage);
    }
}

bool UITextEdit::LoadImage(ManagedBitmap*& image, const char16_t* name)
{
    // The old image goes first, so an attribute given twice replaces the picture instead of
    // leaking it. On failure the pointer stays null.
    ReleaseEditImage(image);
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    if (bitmaps != nullptr)
        image = bitmaps->LoadBitmap(BLWString(name), 1, 2);
    if (image == nullptr)
    {
        ConsolePrintf("?%s '%s': Could not create bitmap '%s'", GetClassName(), GetIdText(),
                      BLWString(name).ToNarrow().GetText());
        return false;
    }
    image->SetAuxFlags(0, 0);
    return true;
}

// The depth of the context picks the target: empty is the element's own tag, one entry is a state
// node, two are a state and one of its parts. Names not known at a level go to UISelectable; false
// reports a value that was refused or an image that did not load.
bool UITextEdit::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty())
    {
        if (IsEditWord(name, u"prompt"))
            mPrompt = BLWString(value);
        else if (IsEditWord(name, u"font"))
            mFont = BLWString(value);
        else if (IsEditWord(name, u"textColor"))
            mTextColor.FromString(value);
        else if (IsEditWord(name, u"textHeight"))
        {
            mTextHeight = ParseFloat(value);
            if (mTextHeight < 0.0f)
            {
                ConsolePrintf("?%s '%s': Invalid textHeight %f", GetClassName(), GetIdText(),
                              static_cast<double>(mTextHeight));
                return false;
            }
        }
        else if (IsEditWord(name, u"charSpaceH"))
            mCharSpaceH = ParseFloat(value);
        else if (IsEditWord(name, u"textHAlign"))
            mTextHAlign = ParseAlignment(value);
        else if (IsEditWord(name, u"textVAlign"))
            mTextVAlign = ParseAlignment(value);
        else if (IsEditWord(name, u"textMarginLeft"))
            mMarginLeft = ParseFloat(value);
        else if (IsEditWord(name, u"textMarginTop"))
            mMarginTop = ParseFloat(value);
        else if (IsEditWord(name, u"textMarginRight"))
            mMarginRight = ParseFloat(value);
        else if (IsEditWord(name, u"textMarginBottom"))
            mMarginBottom = ParseFloat(value);
        else if (IsEditWord(name, u"textMarginX"))
            mMarginLeft = mMarginRight = ParseFloat(value);
        else if (IsEditWord(name, u"textMarginY"))
            mMarginTop = mMarginBottom = ParseFloat(value);
        else if (IsEditWord(name, u"maxtextlength"))
            mMaxTextLength = ParseInt(value);
        else if (IsEditWord(name, u"tabbing"))
            mTabbing = ParseBool(value);
        else if (IsEditWord(name, u"cursorimage"))
            return LoadImage(mCursorImage, value);
        else if (IsEditWord(name, u"cursorcolor"))
            mCursorColor.FromString(value);
        else if (IsEditWord(name, u"cursorwidth") || IsEditWord(name, u"cursorheight"))
        {
            const bool width = IsEditWord(name, u"cursorwidth");
            const float size = ParseFloat(value);
            // Sizes below 1 are refused, so 0.5 fails and 1 passes. That keeps negative values
            // free to mean "not set" in SetDefaults, and a height given here can serve as the
            // divisor in SetCursor.
            if (size < 1.0f)
            {
                ConsolePrintf(width ? "?%s '%s': Invalid cursorWidth %f"
                                    : "?%s '%s': Invalid cursorHeight %f",
                              GetClassName(), GetIdText(), static_cast<double>(size));
                return false;
            }
            (width ? mCursorWidth : mCursorHeight) = size;
        }
        else
            return UISelectable::ProcessAttribute(context, name, value);
        return true;
    }
    // A negative result means that the node is not a state name, so the base class gets the
    // attribute.
    const int32_t state = ParseState(context.GetAt(0));
    if (state < 0)
        return UISelectable::ProcessAttribute(context, name, value);
    UITextEditLook& look = mStates[state];
    if (context.GetCount() == 1)
    {
        if (IsEditWord(name, u"image"))
            return LoadImage(look.mImage, value);
        if (IsEditWord(name, u"imagecolor"))
        {
            look.mColor.FromString(value);
            return true;
        }
        return UISelectable::ProcessAttribute(context, name, value);
    }
    const char16_t* node = context.GetAt(1);
    UITextEditPart* part = IsEditWord(node, u"left")                                    ? &look.mLeft
                           : IsEditWord(node, u"middle") || IsEditWord(node, u"center") ? &look.mMiddle
                           : IsEditWord(node, u"right")                                 ? &look.mRight
                                                                                        : nullptr;
    // This also sends anything nested deeper than state and part to the base class.
    if (part == nullptr || context.GetCount() != 2)
        return UISelectable::ProcessAttribute(context, name, value);
    if (IsEditWord(name, u"image"))
        return LoadImage(part->mImage, value);
    if (IsEditWord(name, u"width") || IsEditWord(name, u"height"))
    {
        const bool width = IsEditWord(name, u"width");
        const float size = ParseFloat(value);
        if (size < 1.0f)
        {
            ConsolePrintf(width ? "?%s '%s': Invalid image width '%s'"
                                : "?%s '%s': Invalid image height '%s'",
                          GetClassName(), GetIdText(), BLWString(value).ToNarrow().GetText());
            return false;
        }
        (width ? part->mWidth : part->mHeight) = size;
        return true;
    }
    if (IsEditWord(name, u"activationMask"))
    {
        part->mActivationMask = BLWString(value).ToNarrow();
        return true;
    }
    return UISelectable::ProcessAttribute(context, name, value);
}

// The node being tested is already the newest entry of the context. The names accepted here must
// match those ProcessAttribute understands, so a new part has to be added in both places.
bool UITextEdit::AcceptNode(UILoadContext& context)
{
    if (context.GetCount() == 1 && ParseState(context.GetNewest()) >= 0)
        return true;
    if (context.GetCount() == 2 && ParseState(context.GetAt(0)) >= 0)
    {
        const char16_t* node = context.GetNewest();
        if (IsEditWord(node, u"left") || IsEditWord(node, u"middle") || IsEditWord(node, u"center") ||
            IsEditWord(node, u"right"))
            return true;
    }
    return UISelectable::AcceptNode(context);
}

bool UITextEdit::LoadElement(const BLXmlElement& element)
{
    if (!UISelectable::LoadElement(element))
        return false;
    if (mFont.IsEmpty())
    {
        ConsolePrintf("?%s '%s': No font defined", GetClassName(), GetIdText());
        return false;
    }
    // Draw uses the cursor image without testing for null, so an element without one must not get
    // through loading.
    if (mCursorImage == nullptr)
    {
        ConsolePrintf("?%s '%s': No cursor image specified", GetClassName(), GetIdText());
        return false;
    }
    return true;
}

bool UITextEdit::SetDefaults()
{
    // Negative sizes mean the layout gave none, and the normal state's whole picture then supplies
    // them, each side on its own. This has to come before the loop, which stretches pictures and
    // places activation shapes by the element's size.
    if (ManagedBitmap* whole = mStates[kUIStateNormal].mImage)
    {
        float width = 0.0f;
        float height = 0.0f;
        whole->GetTextureSize(width, height);
        if (mState.GetWidth() < 0.0f)
            mState.SetWidth(width);
        if (mState.GetHeight() < 0.0f)
            mState.SetHeight(height);
    }
    for (int32_t state = 0; state < kStateCount; ++state)
    {
        UITextEditLook& look = mStates[state];
        if (look.mImage != nullptr)
            look.mImage->SetBaseSize(mState.GetWidth(), mState.GetHeight());
        if (IsUnset(look.mColor))
            look.mColor = mStates[kUIStateNormal].mColor;
        // The order left, middle, right matters: the middle's shape starts where the left picture
        // ends, and that width is only final once the left part has had its base size set.
        for (UITextEditPart* part : {&look.mLeft, &look.mMiddle, &look.mRight})
        {
            if (part->mImage == nullptr)
            {
                if (!part->mActivationMask.IsEmpty())
                    ConsolePrintf("!%s '%s': Unused activation mask '%s'", GetClassName(), GetIdText(),
                                  part->mActivationMask.GetText());
                continue;
            }
            float width = 0.0f;
            float height = 0.0f;
            part->mImage->GetTextureSize(width, height);
            // A width or height from the layout wins over the texture's, each side on its own, so
            // giving only the width keeps the texture's height.
            if (part->mWidth > 0.0f)
                width = part->mWidth;
            if (part->mHeight > 0.0f)
                height = part->mHeight;
            part->mImage->SetBaseSize(width, height);
            if (!part->mActivationMask.IsEmpty())
            {
                UIActivationShape shape;
                // In an element 200 wide with a left part of 16 and a right part of 12, the shapes
                // start at 0 for left, 16 for middle and 188 for right. Without a left picture the
                // middle starts at 0.
                shape.x = part == &look.mRight    ? mState.GetWidth() - width
                          : part == &look.mMiddle ? ImageWidth(look.mLeft.mImage)
                                                  : 0.0f;
                shape.width = width;
                shape.height = height;
                mActivationMasks[state].mShapes.push_back(shape);
            }
        }
    }
    float width = 0.0f;
    float height = 0.0f;
    mCursorImage->GetTextureSize(width, height);
    // As with the parts, a side that was not given comes from the texture, independently of the
    // other.
    if (mCursorWidth < 0.0f)
        mCursorWidth = width;
    if (mCursorHeight < 0.0f)
        mCursorHeight = height;
    mCursorImage->SetBaseSize(mCursorWidth, mCursorHeight);
    RebuildDisplay();
    return UISelectable::SetDefaults();
}

// Must run after each change to mText or mPrompt and before the cursor is placed. With the prompt
// "Name:" and the text "Bob" the result has 5 + 1 + 3 = 9 units, which is why offsets into it add
// the prompt's length plus one.
void UITextEdit::RebuildDisplay()
{
    std::u16string display = Units(mPrompt);
    display += MarkupParser::kEscape;
    display += Units(mText);
    mDisplay = FromUnits(display);
}

// Font, scale and spacing are set on the shared TextManager, so this has to run before its width
// and height calls mean anything for this field. A null result covers a missing manager too;
// callers must not touch the manager's pointer after one.
BitmapFont* UITextEdit::PrepareFont() const
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return nullptr;
    BitmapFont* font = texts->GetFont(mFont);
    if (font == nullptr)
        return nullptr;
    texts->SetCurrentFont(font);
    texts->SetTextScale(mTextHeight);
    texts->SetCharSpacing(mCharSpaceH);
    return font;
}

// Finds where the cursor stands before the character at index, in element coordinates with the
// scroll included. In a box 200 wide with margins of 10, centred text 80 wide starts at 10 + (180
// - 80) / 2 = 60; if the part before the cursor is 30 wide, x is 90 plus the scroll and the small
// gap added below. Without a font the result is the margin corner, moved by the scroll.
void UITextEdit::CursorPosition(int32_t index, float& x, float& y)
{
    x = mScroll + mMarginLeft;
    y = mMarginTop;
    TextManager* texts = TextManager::GetInstance();
    if (PrepareFont() == nullptr)
        return;
    const float h = texts->GetTextHeight();
    const float w = texts->GetTextWidth(mDisplay);
    const float boxWidth = mState.GetWidth() - mMarginLeft - mMarginRight;
    const float boxHeight = mState.GetHeight() - mMarginTop - mMarginBottom;
    float ox = mMarginLeft;
    if (mTextHAlign == kUIAlignCenter)
        ox += (boxWidth - w) / 2.0f;
    else if (mTextHAlign == kUIAlignMax)
        ox += boxWidth - w;
    float oy = mMarginTop;
    if (mTextVAlign == kUIAlignCenter)
        oy += (boxHeight - h) / 2.0f;
    else if (mTextVAlign == kUIAlignMax)
        oy += boxHeight - h;
    const std::u16string display = Units(mDisplay);
    // The measured prefix holds the prompt, the escape character and the first index characters of
    // the text.
    const size_t count = Units(mPrompt).size() + 1 + static_cast<size_t>(index);
    const float p = texts->GetTextWidth(FromUnits(display.substr(0, count)));
    x = mScroll + ox + p;
    // The gap separates the cursor from the character before it, so it is left out when nothing
    // visible precedes the cursor.
    if (p > 0.0f)
        x += texts->GetCharSpacingPixels() + 1.8f;
    y = oy;
}

// Measures all length + 1 cursor positions and keeps the nearest. With positions 10, 20 and 30, an
// x of 24 gives index 1; an x of 25 is a tie between 20 and 30 and the earlier one wins, because
// only a smaller distance replaces the best. x must be in the coordinates CursorPosition returns.
int32_t UITextEdit::IndexAt(float x)
{
    const auto length = static_cast<int32_t>(Units(mText).size());
    int32_t best = 0;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i <= length; ++i)
    {
        float cx = 0.0f;
        float cy = 0.0f;
        CursorPosition(i, cx, cy);
        const float distance = std::fabs(cx - x);
        if (i == 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void UITextEdit::SetCursor(int32_t index)
{
    const auto length = static_cast<int32_t>(Units(mText).size());
    index = index < 0 ? 0 : (index > length ? length : index);
    // An unchanged index returns before anything is measured. Code that changes the text but not
    // the index must therefore call ReplaceCursor.
    if (index == mCursor)
        return;
    mCursor = index;
    // Restarting the blink makes the cursor visible right after a move.
    mBlinkStart = static_cast<double>(GetCoreTime());
    CursorPosition(index, mCursorX, mCursorY);

    TextManager* texts = TextManager::GetInstance();
    if (PrepareFont() == nullptr)
        return;
    const float lh = texts->GetTextHeight();
    // Keeps one text height of room to the left of the cursor, so that preceding text stays in
    // view. With a text height of 20, a margin of 5 and the cursor at 12, scroll and cursor both
    // move by 13, to put the cursor at 25. Throughout this method the two change by the same
    // amount, or the cursor would part from its text.
    if (mCursorX < lh + mMarginLeft)
    {
        mScroll += lh + mMarginLeft - mCursorX;
        mCursorX = lh + mMarginLeft;
    }
    const std::u16string display = Units(mDisplay);
    const size_t at = Units(mPrompt).size() + 1 + static_cast<size_t>(index);
    // The room wanted on the right is the text height, or the next character's width if that is
    // larger. At the end of the text there is no next character.
    float cw = lh;
    if (at < display.size())
    {
        const float charWidth = texts->GetTextWidth(FromUnits(display.substr(at, 1)));
        cw = std::fmax(cw, charWidth);
    }
    const float limit = mState.GetWidth() - mMarginRight;
    // With a limit of 190, the cursor at 185 and 20 wanted, the overshoot is 15: the scroll drops
    // by 15 and the cursor lands on 170.
    if (mCursorX + cw > limit)
    {
        mScroll -= mCursorX + cw - limit;
        mCursorX = limit - cw;
    }
    if (mTextHAlign == kUIAlignMin)
    {
        // Left-aligned text may not move right of its margin, so a push from the left check is
        // undone here. At index 0 of an empty prompt, with a margin of 5 and a height of 20, the
        // cursor goes from 5 to 25 and back to 5.
        if (mScroll > 0.0f)
        {
            mCursorX -= mScroll;
            mScroll = 0.0f;
        }
    }
    else if (mTextHAlign == kUIAlignMax)
    {
        // k is the cursor image's width when scaled to the text height: 20 high with a 4 by 32
        // cursor gives 2.5. Right-aligned text may scroll left by that much and no further, just
        // enough to show a cursor at its end.
        const float k = lh * mCursorWidth / mCursorHeight;
        if (mScroll + k < 0.0f)
        {
            mCursorX -= mScroll + k;
            mScroll = -k;
        }
    }
}

// Setting -1 first defeats SetCursor's early return, since a clamped index is never negative. The
// old index is then clamped to the new text and measured again.
void UITextEdit::ReplaceCursor()
{
    const int32_t old = mCursor;
    mCursor = -1;
    SetCursor(old);
}

void UITextEdit::StartEditing()
{
    if (mSleeping)
        return;
    if (UIManager* manager = UIManager::GetInstance())
        manager->SetKeyboardCapture(this);
    // Forces the cursor to be measured afresh at the start of the text, even if it was at 0
    // before. Press moves it to the mouse afterwards.
    mCursor = -1;
    SetCursor(0);
    mEditing = true;
}

void UITextEdit::StopEditing()
{
    if (UIManager* manager = UIManager::GetInstance())
        manager->ReleaseKeyboardCapture(this);
    // Clearing the scroll shows the text from its resting position again. The stored cursor
    // position is out of date from here on, until StartEditing measures it anew.
    mScroll = 0.0f;
    mEditing = false;
}

// Forbidden characters are replaced here, whereas OnChar drops them. No change event is posted for
// text set this way; those come from typing and deleting.
void UITextEdit::SetText(const BLWString& text)
{
    const std::u16string units = Units(text);
    if (units == Units(mText))
        return;
    mText = FromUnits(Replaced(units, Units(mInvalidChars), mReplacementChar));
    RebuildDisplay();
    ReplaceCursor();
}

void UITextEdit::SetTextById(const BLWString& id)
{
    SetText(StringsMetaList::GetInstance()->Lookup(id));
}

void UITextEdit::SetPrompt(const BLWString& prompt)
{
    if (Units(prompt) == Units(mPrompt))
        return;
    mPrompt = prompt;
    RebuildDisplay();
    ReplaceCursor();
}

void UITextEdit::SetMaxTextLength(int32_t length)
{
    mMaxTextLength = length;
    const std::u16string units = Units(mText);
    // A limit of 0 or less means none. Cutting "abcdefgh" to 5 with the cursor at 7 leaves "abcde"
    // and the cursor at 5.
    if (length > 0 && static_cast<int32_t>(units.size()) > length)
    {
        mText = FromUnits(units.substr(0, static_cast<size_t>(length)));
        RebuildDisplay();
        // the cursor may not stay past the cut
        if (mCursor > length)
            mCursor = length;
        ReplaceCursor();
    }
}

void UITextEdit::SetInvalidChars(const BLWString& chars)
{
    mInvalidChars = chars;
    // Text already in the field is put through the new set as well, so the rule does not hold only
    // for later input.
    mText = FromUnits(Replaced(Units(mText), Units(mInvalidChars), mReplacementChar));
    RebuildDisplay();
    ReplaceCursor();
}

void UITextEdit::SaveState(UITextEditState& state) const
{
    state.mText = mText;
    state.mCursor = mCursor;
    state.mReplaceOnInput = mReplaceOnInput;
    state.mEditing = mEditing;
}

void UITextEdit::RestoreState(const UITextEditState& state)
{
    // The editing mode has to be switched first: StartEditing moves the cursor to 0 and would
    // overwrite a restored index. The scroll is not part of the saved state, as ReplaceCursor
    // works it out again.
    if (!state.mEditing)
        StopEditing();
    else
        StartEditing();
    mText = state.mText;
    mCursor = state.mCursor;
    mReplaceOnInput = state.mReplaceOnInput;
    RebuildDisplay();
    ReplaceCursor();
}

void UITextEdit::OnChar(char16_t character)
{
    // The first character typed replaces the whole text. Clearing it pulls the cursor back to 0,
    // so the character lands at the start.
    if (mReplaceOnInput)
    {
        SetText(BLWString());
        mReplaceOnInput = false;
    }
    // Codes 0 to 31 are control characters; backspace, tab, return and escape are dealt with in
    // OnKey.
    if (character <= 31)
        return;
    std::u16string units = Units(mText);
    if (mMaxTextLength > 0 && static_cast<int32_t>(units.size()) >= mMaxTextLength)
        return;
    if (Units(mInvalidChars).find(character) != std::u16string::npos)
        return;
    // The index is brought into the text's range because insert throws for a position past the
    // end.
    const auto at = static_cast<size_t>(mCursor < 0 ? 0 : std::min<size_t>(mCursor, units.size()));
    units.insert(at, 1, character);
    mText = FromUnits(units);
    RebuildDisplay();
    SetCursor(mCursor + 1);
    // Posted last, when text, display and cursor agree again, so a handler sees a finished edit.
    Post(UIKindEvent(kUIEventTextChanged, this));
}

void UITextEdit::OnKey(int32_t keyCode)
{
    std::u16string units = Units(mText);
    const auto length = static_cast<int32_t>(units.size());
    switch (keyCode)
    {
    case kKeyBackspace:
        // Removes the character before the cursor: "abc" with the cursor at 2 becomes "ac" with
        // the cursor at 1.
        if (mCursor > 0 && mCursor <= length)
        {
            units.erase(static_cast<size_t>(mCursor - 1), 1);
            mText = FromUnits(units);
            RebuildDisplay();
            mReplaceOnInput = false;
            SetCursor(mCursor - 1);
            Post(UIKindEvent(kUIEventTextChanged, this));
            return;
        }
        // Reached when there is nothing before the cursor to remove. If the text was waiting to be
        // replaced, the key clears all of it.
        if (mReplaceOnInput)
            SetText(BLWString());
        mReplaceOnInput = false;
        return;
    case kKeyDelete:
        mReplaceOnInput = false;
        if (mCursor >= 0 && mCursor < length)
        {
            units.erase(static_cast<size_t>(mCursor), 1);
            mText = FromUnits(units);
            RebuildDisplay();
            // Deleting forward leaves the index as it was, so SetCursor would return early and
            // keep a scroll measured for the old text.
            ReplaceCursor();
            Post(UIKindEvent(kUIEventTextChanged, this));
        }
        return;
    case kKeyLeft:
    case kKeyRight:
        mReplaceOnInput = false;
        // Stepping past either end is harmless, since SetCursor clamps the index.
        SetCursor(mCursor + (keyCode == kKeyLeft ? -1 : 1));
        return;
    case kKeyHome:
    case kKeyEnd:
        mReplaceOnInput = false;
        SetCursor(keyCode == kKeyHome ? 0 : length);
        return;
    case kKeyReturn:
    case kKeyPadEnter:
    case kKeyEscape:
    {
        // Releasing can run handlers that destroy this element. The weak pointer lives on the
        // stack and tells whether members may still be touched.
        const std::weak_ptr<const char> life = GetLife();
        if (!mLocked)
        {
            ReleaseSelectable(kUIButtonLeft);
            if (life.expired())
                return;
        }
        Post(UIKindEvent(keyCode == kKeyEscape ? kUIEventTextEdit12 : kUIEventTextEdit11, this));
        return;
    }
    case kKeyTab:
    {
        if (!mTabbing)
            return;
        UIManager* manager = UIManager::GetInstance();
        if (manager == nullptr)
            return;
        // The focus calls take no starting element, so this one is made the hot one first. With no
        // keyboard device, shift counts as not held and the focus moves forward.
        manager->SetHot(this);
        InputManager* input = InputManager::GetInstance();
        const KeyboardDevice* keyboard = input != nullptr ? input->GetKeyboard() : nullptr;
        const bool shift = keyboard != nullptr && (keyboard->IsKeyDown(KeyboardDevice::kLeftShiftCode) != 0 ||
                                                   keyboard->IsKeyDown(KeyboardDevice::kRightShiftCode) != 0);
        if (shift)
            manager->FocusPrevious();
        else
            manager->FocusNext();
        return;
    }
    default:
        return;
    }
}

void UITextEdit::Press(int32_t button)
{
    if (mLocked)
        return;
    const std::weak_ptr<const char> life = GetLife();
    // Pressing may start editing, which puts the cursor at 0, so the mouse position is applied
    // only afterwards. Handlers may also destroy the element here, hence the check that follows.
    PressSelectable(button);
    if (life.expired())
        return;
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    manager->GetMousePosition(x, y);
    // into the element's own coordinates: through the inverse transform
    // to its origin, then from its rectangle's corner
    UIRenderState state;
    GetRenderState(state);
    float lx = 0.0f;
    float ly = 0.0f;
    state.InverseTransformPoint(x, y, lx, ly);
    // With the element's left edge at 100 and no offset, a point at 160 becomes 60, the kind of x
    // IndexAt expects. The vertical position plays no part in a single line.
    lx -= state.GetLeft() + state.GetOffsetX();
    SetCursor(IndexAt(lx));
}

void UITextEdit::Release(int32_t /*button*/)
{
    if (mLocked)
        return;
    ReleaseSelectable(kUIButtonLeft);
}

// Draw only handles the pictures of the current state and their fallbacks, so those of the state
// being left must be hidden here or they would stay on the screen.
void UITextEdit::BeforeStateChange()
{
    HideBackground();
}

void UITextEdit::OnStateChanged(int32_t oldState)
{
    // A field already being edited is not started again, because that would throw the cursor back
    // to 0.
    if (!mLocked && mSelectionState == kUIStatePressed && !mSleeping && !mEditing)
        StartEditing();
    UISelectable::OnStateChanged(oldState);
}

void UITextEdit::OnOtherPressed(UIElement* /*element*/)
{
    StopEditing();
}

void UITextEdit::HideBackground()
{
    for (const UITextEditLook& look : mStates)
    {
        HideEditImage(look.mImage);
        HideEditImage(look.mLeft.mImage);
        HideEditImage(look.mMiddle.mImage);
        HideEditImage(look.mRight.mImage);
    }
}

void UITextEdit::HideDrawnObjects()
{
    HideEditImage(mCursorImage);
    HideBackground();
    // A field that is no longer shown must not go on holding the keyboard.
    if (mEditing)
        StopEditing();
}

// Hands out layer numbers from order upwards and returns the next free one. Starting at 10 with a
// visible cursor, three parts and no whole picture, the cursor gets 10, the text 11, left 12,
// right 13, middle 14, and 15 is returned.
int32_t UITextEdit::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    TextManager* texts = TextManager::GetInstance();
    BitmapFont* font = PrepareFont();
    const float h = font != nullptr ? texts->GetTextHeight() : 0.0f;

    const double time = static_cast<double>(GetCoreTime());
    // The remainder is the time within the current blink, counted from the last cursor move. Were
    // the period 1 and the lit stretch 0.5, then 2.3 after a move gives 0.3 and the cursor shows.
    if (mEditing && std::fmod(time - mBlinkStart, kBlinkPeriod) <= kBlinkOn)
    {
        // mCursorX already contains the scroll, so it is not added again.
        derived.DrawBitmap(mCursorImage, derived.GetLeft() + mCursorX, derived.GetTop() + mCursorY,
                           CursorWidthFor(h), h, mCursorColor, false);
        mCursorImage->SetLayer(order);
        ++order;
    }
    else
        HideEditImage(mCursorImage);

    const float boxWidth = mState.GetWidth() - mMarginLeft - mMarginRight;
    const float boxHeight = mState.GetHeight() - mMarginTop - mMarginBottom;
    // The scroll goes into a copy, so the background pictures drawn through derived stay in place
    // while the text moves.
    UIRenderState shifted = derived;
    shifted.SetOffset(derived.GetOffsetX() + mScroll, derived.GetOffsetY());
    shifted.SetRect(derived.GetLeft() + mMarginLeft - mScroll, derived.GetTop() + mMarginTop, boxWidth,
                    boxHeight);
    shifted.DrawText(mDisplay, font, mTextHeight, mCharSpaceH, 0.0f, mTextColor, order,
                     derived.GetLeft() + mMarginLeft, derived.GetTop() + mMarginTop, boxWidth, boxHeight,
                     mTextHAlign, mTextVAlign);
    ++order;

    // A selection state outside the table is drawn with the normal look.
    const int32_t state =
        mSelectionState >= 0 && mSelectionState < kStateCount ? mSelectionState : kUIStateNormal;
    const UITextEditLook& look = mStates[state];
    const UITextEditLook& normal = mStates[kUIStateNormal];
    const BLColor& color = look.mColor;
    // Each picture falls back to the normal state's on its own, so a state may replace just one
    // part. The colour needs no such step, as SetDefaults has filled it in.
    ManagedBitmap* left = look.mLeft.mImage != nullptr ? look.mLeft.mImage : normal.mLeft.mImage;
    ManagedBitmap* middle = look.mMiddle.mImage != nullptr ? look.mMiddle.mImage : normal.mMiddle.mImage;
    ManagedBitmap* right = look.mRight.mImage != nullptr ? look.mRight.mImage : normal.mRight.mImage;
    ManagedBitmap* whole = look.mImage != nullptr ? look.mImage : normal.mImage;
    const float width = mState.GetWidth();
    const float height = mState.GetHeight();
    float lw = 0.0f;
    float rw = 0.0f;
    float rh = 0.0f;
    if (left != nullptr)
    {
        float lh = 0.0f;
        left->GetBaseSize(lw, lh);
        derived.DrawBitmap(left, derived.GetLeft(), derived.GetTop(), lw, height, color, false);
        left->SetLayer(order++);
    }
    if (right != nullptr)
    {
        right->GetBaseSize(rw, rh);
        derived.DrawBitmap(right, derived.GetLeft() + width - rw, derived.GetTop() + height - rh, rw, height,
                           color, false);
        right->SetLayer(order++);
    }
    // Fills what the sides leave over, so it needs both widths first: 200 - 16 - 12 gives 172,
    // starting at 16. A missing side counts as 0.
    if (middle != nullptr)
    {
        derived.DrawBitmap(middle, derived.GetLeft() + lw, derived.GetTop(), width - lw - rw, height, color,
                           false);
        middle->SetLayer(order++);
    }
    if (whole != nullptr)
    {
        derived.DrawBitmap(whole, derived.GetLeft(), derived.GetTop(), width, height, color, false);
        whole->SetLayer(order++);
    }
    return order;
}
