#pragma once
// One text in a font, given directly or by text id from the string
// tables, with alignment, spacing, colour and line breaking. Text set at
// run time shows from the next frame on.
//
// A text that is single-line, or that fits the element's width, is drawn
// as one line aligned in the element; a longer text is broken at the
// element's width and drawn line by line (a line feed or the two
// characters backslash and "n" also start a line), the block aligned
// vertically. Only the text under the mouse records the tooltip regions of
// its markup.

#include "ui/UIElement.h"

class BitmapFont;

class UIStaticText : public UIElement
{
public:
    UIStaticText() = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool LoadElement(const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIStaticText"; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;

    // The text itself; the id is cleared.
    void SetText(const BLWString& text);
    // The string tables' text of the id (the id itself when they have none).
    void SetTextId(const BLWString& id);
    // As SetTextId, with the first "%" and the character after it replaced
    // by the text of the argument's id; a text without "%" stays as it is.
    void SetTextIdWithArgument(const BLWString& id, const BLWString& argumentId);
    // The text broken into lines of the element's width; the breaks become
    // part of the text, so the element turns single-line. Either output
    // may be null.
    void SetWrappedText(const BLWString& text, float* height, int32_t* lineCount);
    void SetTextIdWrapped(const BLWString& id, float* height, int32_t* lineCount);
    // As SetWrappedText, leaving single-line mode as it was; the number of
    // lines.
    int32_t SetWrappedTextCount(const BLWString& text);
    // The text as one line, and broken at the element's width (pixels).
    float GetTextWidth();
    float GetTextHeight();

    void SetSingleLine(bool singleLine) { mSingleLine = singleLine; }
    void SetFont(const BLWString& font) { mFont = font; }
    void SetTextHeight(float factor) { mTextHeight = factor; }
    void SetCharSpaceH(float space) { mCharSpaceH = space; }
    void SetLineSpace(float space) { mLineSpace = space; }
    void SetTextHAlign(int32_t align) { mTextHAlign = align; }
    void SetTextVAlign(int32_t align) { mTextVAlign = align; }
    void SetTextColor(const BLColor& color) { mColor = color; }
    void EnableRounding() { mRoundCoordinates = true; }
    void DisableRounding() { mRoundCoordinates = false; }

    const BLWString& GetTextId() const { return mTextId; }
    const BLWString& GetText() const { return mText; }
    bool IsSingleLine() const { return mSingleLine; }
    const BLWString& GetFont() const { return mFont; }
    float GetTextHeightFactor() const { return mTextHeight; }
    float GetCharSpaceH() const { return mCharSpaceH; }
    float GetLineSpace() const { return mLineSpace; }
    int32_t GetTextHAlign() const { return mTextHAlign; }
    int32_t GetTextVAlign() const { return mTextVAlign; }
    const BLColor& GetTextColor() const { return mColor; }
    bool IsRounding() const { return mRoundCoordinates; }

    // The extent the text covered at the last drawing (pixels).
    float mDrawnWidth = 0.0f;
    float mDrawnHeight = 0.0f;

private:
    // Gives the text manager the element's font and style; null without
    // a text manager or font.
    BitmapFont* ApplyStyle() const;
    void Wrap(const BLWString& text, float* height, int32_t* lineCount);

    BLWString mTextId;
    BLWString mText;
    bool mSingleLine = false;
    BLWString mFont;
    float mTextHeight = 1.0f;
    float mCharSpaceH = 0.0f;
    float mLineSpace = 0.0f;
    int32_t mTextHAlign = kUIAlignCenter;
    int32_t mTextVAlign = kUIAlignCenter;
    BLColor mColor;
    bool mRoundCoordinates = true;
};
