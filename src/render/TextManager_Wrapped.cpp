// The wrapped layout of TextManager: drawing, measuring and wrapping into
// text share one line breaker (see TextManager.h).

#include "render/BitmapFont.h"
#include "render/TextManager.h"

#include <array>
#include <string>

// The state of one wrapped layout; it lives on the caller's stack.
class TextLayout
{
public:
    static constexpr int32_t kWordSize = 1024;
    static constexpr int32_t kRegionSlots = 4;

    // The caller must have checked that a current font is set, since it is dereferenced here.
    // Height, spacing and line gap are read once, so one layout keeps one style throughout. The
    // rotation turns about the start position, so the lines turn together as a block.
    TextLayout(TextManager& texts, float x, float y, float width, float rotation)
        : mTexts(texts), mFont(*texts.GetCurrentFont()), mPenX(x), mPenY(y), mLineStartX(x),
          mRightEdge(x + width), mRotation(x, y, rotation), mHeight(texts.GetTextHeight()),
          mSpacing(texts.GetCharSpacingPixels()), mLineGap(texts.GetLineGapPixels())
    {
    }

    // Must come before Run. Without it mEmit stays false and Run works out the same breaks without
    // placing a glyph, which is how measuring works.
    void SetDrawing(int32_t layer, float clipX, float clipY, float clipWidth, float clipHeight)
    {
        mEmit = true;
        mLayer = layer;
        mPageSet = mFont.GetPageSet(layer);
        mDefaultFont = mTexts.GetDefaultFont();
        mDefaultPageSet = mDefaultFont->GetPageSet(layer);
        mClipX = clipX;
        mClipY = clipY;
        mClipWidth = clipWidth;
        mClipHeight = clipHeight;
    }
    void SetRecording()
    {
        mRecord = true;
        // The gap only moves lines vertically, so dropping it leaves the breaks unchanged.
        mLineGap = 0.0f;
    }

    // Feeds the text through the font's markup parser and places every
    // character taken out; the word still buffered at the end is placed.
    void Run(const BLWString& text)
    {
        MarkupParser& parser = mFont.GetMarkupParser();
        // The parser is the font's own and is shared by its layouts, so each run resets it first.
        parser.Reset();
        const int32_t length = text.Length();
        // Goes one step past the end to feed a closing 0. That 0 is not recorded, and a 0 coming
        // back out of the parser is skipped.
        for (int32_t i = 0; i <= length; ++i)
        {
            const char16_t c = i < length ? text.GetAt(i) : char16_t(0);
            // a space goes to the raw text before it can end the word, any
            // other character after it was placed, so that a break inside a
            // word falls before the character that did not fit
            if (mRecord && i < length && c == u' ')
                mPending.push_back(c);
            parser.Feed(c);
            while (parser.CanTake())
            {
                const char16_t taken = parser.Take();
                if (taken == 0)
                    continue;
                Place(taken, parser.IsSubstitution(), parser.GetColorIndex(), parser.GetRegion());
            }
            if (mRecord && i < length && c != u' ')
                mPending.push_back(c);
        }
        FlushWord();
        // Each line added its gap, the last one included: 3 lines of height 16 and gap 4 sum to
        // 60, and taking off 4 gives 56.
        if (!mRecord)
            mTotalHeight -= mLineGap;
    }

    float GetTotalHeight() const { return mTotalHeight; }
    int32_t GetLineCount() const { return mLineCount; }
    const std::u16string& GetOutput() const { return mOutput; }

private:
    // A glyph held back until the line of its word is known. The region is an index into mRegions
    // that holds only until the next FlushWord.
    struct WordEntry
    {
        char16_t c = 0;
        bool substituted = false;
        int32_t color = -1;
        int32_t region = -1;
    };

    static bool IsSpace(char16_t c, bool substituted) { return c == u' ' && !substituted; }

    // Tests each glyph together with the word buffered so far, because mPenX stays at the start of
    // the word until FlushWord places it.
    void Place(char16_t c, bool substituted, int32_t color, const MarkupRegion& region)
    {
        if (c < 0x20 && !substituted)
        {
            if (c == u'\n')
            {
                StartNewLine();
                // Set after StartNewLine, which clears it. Emit reads it at the first glyph of the
                // next line, so that the recorded text does not get a second line feed.
                mExplicitNewline = true;
            }
            return;
        }
        // Once the buffer is full, further glyphs of the word are not placed; a space or a line
        // feed still ends the word.
        if (mWordCount < kWordSize)
        {
            const float advance = mFont.GetAdvance(c, substituted, mHeight);
            for (;;)
            {
                // a glyph that does not fit even an empty line takes that
                // line alone: the next glyph finds it full
                const bool alone = mAtLineStart && mWordCount == 0 && !IsSpace(c, substituted);
                // Touching the right edge already counts as too wide. With the edge at 100,
                // advances of 10 and no spacing, the tenth glyph gives 10 + 90 + 0 = 100 and does
                // not fit, so the line holds nine.
                if (advance + mWordWidth + mPenX < mRightEdge || alone)
                {
                    WordEntry& entry = mWord[static_cast<size_t>(mWordCount++)];
                    entry.c = c;
                    entry.substituted = substituted;
                    entry.color = color;
                    entry.region = RegisterRegion(region);
                    mWordWidth += advance;
                    if (!substituted)
                        mWordWidth += mSpacing;
                    break;
                }
                // A word that already starts its line gains nothing by moving, so it is placed and
                // broken here. An overflowing space is dropped at the break; any other glyph is
                // tried again on the empty line, where alone accepts it.
                if (mAtLineStart || IsSpace(c, substituted))
                {
                    StartNewLine();
                    if (IsSpace(c, substituted))
                        return;
                    continue;
                }
                // the buffered word moves to the next line
                mPenX = mLineStartX;
                // The word stays buffered and only the pen moves. With the edge at 100, pen 60,
                // word 30 and advance 10 reach it; from pen 0 the same glyph ends at 40 and joins
                // its word.
                mNewLinePending = true;
                mAtLineStart = true;
                mExplicitNewline = false;
            }
        }
        if (IsSpace(c, substituted))
            FlushWord();
    }

    int32_t RegisterRegion(const MarkupRegion& region)
    {
        if (mRecord || region.name[0] == 0)
            return -1;
        const BLWString name(region.name);
        for (int32_t i = 0; i < mRegionCount; ++i)
        {
            if (name.EqualsNoCase(mRegions[static_cast<size_t>(i)].name))
                return i;
        }
        // A fifth different name within one word gets no slot, and its glyphs are drawn without a
        // region.
        if (mRegionCount >= kRegionSlots)
            return -1;
        mRegions[static_cast<size_t>(mRegionCount)] = region;
        return mRegionCount++;
    }

    void StartNewLine()
    {
        // The buffered word still belongs to the old line. It must be placed before the flags
        // below are set, because Emit reads and clears them.
        FlushWord();
        mPenX = mLineStartX;
        // The line is only pending: Emit counts it and adds its height when a glyph arrives, so a
        // line feed at the end of the text adds no line.
        mNewLinePending = true;
        mAtLineStart = true;
        mExplicitNewline = false;
    }

    void FlushWord()
    {
        mPenX = mTexts.Snap(mPenX);
        for (int32_t i = 0; i < mWordCount; ++i)
            Emit(mWord[static_cast<size_t>(i)]);
        // Runs even when no glyph is buffered, so markup or line feeds at the end of the text
        // still reach the output.
        if (mRecord)
            MovePending();
        mWordCount = 0;
        mWordWidth = 0.0f;
        mRegionCount = 0;
        mPenX = mTexts.Snap(mPenX);
    }

    void MovePending()
    {
        mOutput += mPending;
        mPending.clear();
    }

    void Emit(const WordEntry& entry)
    {
        if (mNewLinePending)
        {
            if (mLineCount > 0)
            {
                mPenY = mTexts.Snap(mPenY + mHeight + mLineGap);
                if (mRecord)
                {
                    if (!mExplicitNewline)
                        mOutput.push_back(u'\n');
                    // The pending text holds the word about to be placed, so it may only follow
                    // the inserted line feed.
                    MovePending();
                }
            }
            ++mLineCount;
            mTotalHeight += mHeight + mLineGap;
            mNewLinePending = false;
        }
        // Asked of the manager because mDefaultFont is null unless SetDrawing ran, while measuring
        // and recording need the glyph's size too.
        const BitmapFont& source = entry.substituted ? *mTexts.GetDefaultFont() : mFont;
        const FontGlyph& glyph = source.GetGlyph(entry.c);
        float advance = 0.0f;
        // These glyphs keep their own size, offsets and advance whatever the text height is.
        if (glyph.fromXml)
        {
            if (mEmit)
                EmitGlyph(entry, glyph, mPenX + glyph.xOffset, mPenY + glyph.yOffset, glyph.width,
                          glyph.height);
            advance = glyph.advance;
        }
        else if (glyph.height > 0.0f)
        {
            // Keeps the glyph's proportions: 8 wide and 32 high at text height 16 advances by 4.
            // The height check above also prevents a division by zero.
            advance = glyph.width * mHeight / glyph.height;
            if (mEmit)
                EmitGlyph(entry, glyph, mPenX, mPenY, advance, mHeight);
        }
        mPenX += advance;
        // Must follow the same rule as mWordWidth in Place, or the pen would drift from the width
        // used for the break test.
        if (!entry.substituted)
            mPenX += mSpacing;
        mAtLineStart = false;
    }

    void EmitGlyph(const WordEntry& entry, const FontGlyph& glyph, float x, float y, float width,
                   float height)
    {
        static const MarkupRegion kNoRegion;
        const MarkupRegion& region =
            entry.region >= 0 ? mRegions[static_cast<size_t>(entry.region)] : kNoRegion;
        mTexts.PlaceGlyph(entry.substituted ? mDefaultPageSet : mPageSet, glyph, x, y, width, height, mClipX,
                          mClipY, mClipWidth, mClipHeight, *mTexts.GetColor(entry.color), mRotation, region,
                          mLayer);
    }

    TextManager& mTexts;
    BitmapFont& mFont;
    float mPenX;
    float mPenY;
    float mLineStartX;
    float mRightEdge;
    std::array<WordEntry, kWordSize> mWord;
    int32_t mWordCount = 0;
    float mWordWidth = 0.0f;
    // Stays true while the first word of the line is only buffered; the first placed glyph clears
    // it.
    bool mAtLineStart = true;
    bool mNewLinePending = true;
    bool mExplicitNewline = false;
    float mTotalHeight = 0.0f;
    int32_t mLineCount = 0;
    TextRotation mRotation;
    std::array<MarkupRegion, kRegionSlots> mRegions;
    int32_t mRegionCount = 0;
    float mHeight;
    float mSpacing;
    float mLineGap;
    bool mEmit = false;
    int32_t mLayer = 0;
    FontPageSet* mPageSet = nullptr;
    BitmapFont* mDefaultFont = nullptr;
    FontPageSet* mDefaultPageSet = nullptr;
    float mClipX = 0.0f;
    float mClipY = 0.0f;
    float mClipWidth = 0.0f;
    float mClipHeight = 0.0f;
    bool mRecord = false;
    // Source characters, markup included, that have not yet been moved to mOutput.
    std::u16string mPending;
    std::u16string mOutput;
};

void TextManager::DrawWrapped(const BLWString& text, int32_t layer, float x, float y, float width,
                              float clipX, float clipY, float clipWidth, float clipHeight, float rotation)
{
    if (mCurrentFont == nullptr)
        return;
    // Snapped before the layout is built, so that the line starts and the rotation pivot use the
    // same point.
    x = Snap(x);
    y = Snap(y);
    if (mRecyclePending)
    {
        // Done before SetDrawing fetches the page sets; clearing the flag keeps the next text from
        // recycling again.
        RecycleAll();
        mRecyclePending = false;
    }
    constexpr float kScreenSized = -1e11f;
    if (clipWidth < kScreenSized || clipHeight < kScreenSized)
    {
        float screenWidth = 0.0f;
        float screenHeight = 0.0f;
        ScreenSize(screenWidth, screenHeight);
        if (clipWidth < kScreenSized)
            clipWidth = screenWidth;
        if (clipHeight < kScreenSized)
            clipHeight = screenHeight;
    }
    TextLayout layout(*this, x, y, width, rotation);
    layout.SetDrawing(layer, clipX, clipY, clipWidth, clipHeight);
    layout.Run(text);
    mLastWidth = width;
    mLastHeight = layout.GetTotalHeight();
}

void TextManager::MeasureWrapped(const BLWString& text, float width, float& totalHeight, int32_t& lineCount)
{
    // Both results keep their old values here, so a caller that may have no font must initialise
    // them.
    if (mCurrentFont == nullptr)
        return;
    TextLayout layout(*this, 0.0f, 0.0f, width, 0.0f);
    layout.Run(text);
    totalHeight = layout.GetTotalHeight();
    lineCount = layout.GetLineCount();
}

void TextManager::WrapText(const BLWString& text, float width, BLWString& out, float* totalHeight,
                           int32_t* lineCount)
{
    if (mCurrentFont == nullptr)
        return;
    TextLayout layout(*this, 0.0f, 0.0f, width, 0.0f);
    layout.SetRecording();
    layout.Run(text);
    // Assigned only after Run has finished reading, so out may be the same string as text.
    out = BLWString(layout.GetOutput().c_str());
    if (totalHeight != nullptr)
        *totalHeight = static_cast<float>(layout.GetLineCount()) * GetTextHeight();
    if (lineCount != nullptr)
        *lineCount = layout.GetLineCount();
}
