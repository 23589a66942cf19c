#pragma once
// The texts of the interface: the font cache, the text style, drawing,
// measuring and the hit regions of drawn texts.
//
// Callers set the current font and the style (height or scale, character
// and line spacing, colour, pixel snapping) before each text and draw it at
// a screen position, on a layer, inside a clip rectangle, optionally
// rotated (degrees, counter-clockwise, about the position; only glyph
// positions turn, each glyph stays upright). Texts carry the markup of
// MarkupParser.h. Nothing is drawn at once: each glyph becomes a quad in the
// glyph buffer of its font's page set for the layer, Flush hands the
// buffers to the page bitmaps in the overlay pass, and the bitmap manager
// draws them with the other bitmaps in layer order. A text not drawn again
// in a frame disappears. There is no alignment here: callers measure and
// place.
//
// Layout units: every position, size, clip rectangle and measure that
// callers give or get is in layout units, and a glyph lands on the screen at
// its units times the layout scale (SetLayoutScale; 1, 1 means pixels).
// The GUI sets the scale of its virtual screen, so texts are measured and
// placed the same at every resolution.
//
// The printf-style forms (DrawTextAt and GetTextWidth with a format and
// arguments) are for the program's own format texts only: text from
// players, chat, the network or mods goes through the plain forms taking a
// BLWString or BLString, so that a '%' in it is never read as a conversion.
//
// The graphics start-up creates the manager and the application's shutdown
// deletes it with every font. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "render/MarkupParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BitmapFont;
struct FontGlyph;
struct FontPageSet;

// A region of drawn text that the GUI tests mouse positions against.
struct HitRegion
{
    MarkupRegion region;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t layer = 0;
};

// Turns glyph positions about a pivot; a positive angle turns
// counter-clockwise on screen.
struct TextRotation
{
    TextRotation(float pivotX, float pivotY, float degrees);
    void Apply(float x, float y, float& outX, float& outY) const;

    float pivotX;
    float pivotY;
    float degrees;
    float m[4];
};

class TextManager : public BLSingleton<TextManager>
{
public:
    static constexpr int32_t kPaletteSize = 100;
    // The most characters a printf-style text keeps.
    static constexpr int32_t kMaxFormattedLength = 1023;
    static constexpr const char16_t* kDefaultFontName = u"base:Fonts/default";

    TextManager();
    virtual ~TextManager();

    // Fonts.
    BitmapFont* SetFont(const BLWString& name);
    BitmapFont* GetFont(const BLWString& name);
    void SetCurrentFont(BitmapFont* font) { mCurrentFont = font; }
    BitmapFont* GetCurrentFont() const { return mCurrentFont; }
    BitmapFont* GetDefaultFont();
    // The font of the name (without regard to case), loaded and appended
    // when absent.
    BitmapFont* FindOrLoadFont(const BLWString& name);
    void UnloadFonts();
    int32_t GetFontCount() const { return static_cast<int32_t>(mFonts.size()); }
    template <typename F>
    void ForEachFont(F&& f)
    {
        for (BitmapFont* font : mFonts)
            f(*font);
    }

    // Screen pixels per layout unit, each axis on its own; a value of 0 or
    // less counts as 1.
    void SetLayoutScale(float x, float y)
    {
        mScaleX = x > 0.0f ? x : 1.0f;
        mScaleY = y > 0.0f ? y : 1.0f;
    }
    float GetLayoutScaleX() const { return mScaleX; }
    float GetLayoutScaleY() const { return mScaleY; }

    // Style.
    void SetTextHeight(float pixels)
    {
        mTextHeight = pixels;
        mTextScale = -1.0f;
    }
    void SetTextScale(float scale)
    {
        mTextScale = scale;
        mTextHeight = -1.0f;
    }
    // The effective height in pixels.
    float GetTextHeight() const;
    // The height or scale as it stands, to be put back after a measurement
    // that sets its own.
    struct MeasureState
    {
        float height;
        float scale;
    };
    MeasureState SaveMeasureState() const { return {mTextHeight, mTextScale}; }
    void RestoreMeasureState(const MeasureState& state)
    {
        mTextHeight = state.height;
        mTextScale = state.scale;
    }
    void SetCharSpacing(float percent) { mCharSpacing = percent; }
    void SetLineSpacing(float percent) { mLineSpacing = percent; }
    void SetTextColor(const BLColor& color) { mTextColor = color; }
    void EnablePixelSnap() { mPixelSnap = true; }
    void DisablePixelSnap() { mPixelSnap = false; }
    bool IsPixelSnapEnabled() const { return mPixelSnap; }
    void ClearPalette();
    // An index outside 0 .. 99 is ignored.
    void SetPaletteColor(int32_t index, const BLColor& color);
    // -1: the text colour; else the palette entry (the text colour for an
    // index outside the palette).
    const BLColor* GetColor(int32_t index) const;

    // The extra space after a glyph and between lines, in pixels.
    float GetCharSpacingPixels() const;
    float GetLineGapPixels() const;

    // Width of the text as one line with the current font; 0 without one.
    float GetTextWidth(const BLWString& text);
    float GetTextWidth(const BLString& text);
    float GetTextWidth(const char* format, ...);
    float GetTextWidth(const char16_t* format, ...);

    // Unwrapped drawing, clipped to the rectangle of the origin and size.
    void DrawText(float x, float y, int32_t layer, float rotation, float clipX, float clipY, float clipWidth,
                  float clipHeight, const BLWString& text);
    void DrawText(float x, float y, int32_t layer, float rotation, float clipX, float clipY, float clipWidth,
                  float clipHeight, const BLString& text);
    // Unrotated and clipped to the screen.
    void DrawTextAt(float x, float y, int32_t layer, const BLWString& text);
    void DrawTextAt(float x, float y, int32_t layer, const BLString& text);
    void DrawTextAt(float x, float y, int32_t layer, const char* format, ...);
    void DrawTextAt(float x, float y, int32_t layer, const char16_t* format, ...);
    // Wrapped texts (TextManager_Wrapped.cpp). The three share one layout:
    // words are buffered glyph by glyph and placed when they end, and a
    // glyph that would reach the right edge (x + width) moves its word to
    // the next line, or breaks a word longer than the line. A glyph wider
    // than the whole line gets a line of its own, so every layout ends
    // (a width of 0 or less puts each glyph on its own line). Pixel
    // snapping follows the manager's setting in all three, so measured and
    // drawn layouts agree.
    //
    // Drawing: a clip size component below -1e11 stands for the screen's
    // width or height; afterwards the last extent is (width, total height).
    void DrawWrapped(const BLWString& text, int32_t layer, float x, float y, float width, float clipX,
                     float clipY, float clipWidth, float clipHeight, float rotation);
    // The layout at (0, 0) without drawing: lines times (height + line gap),
    // less one line gap, and the number of lines.
    void MeasureWrapped(const BLWString& text, float width, float& totalHeight, int32_t& lineCount);
    // The text, markup included, with a line feed inserted before the first
    // word of each line that the layout started without an explicit line
    // feed; no line gap, so the height is lines times the text height.
    // Without a current font the out text is left alone.
    void WrapText(const BLWString& text, float width, BLWString& out, float* totalHeight = nullptr,
                  int32_t* lineCount = nullptr);

    // Width of the last line of the last drawn text, and the text height.
    void GetLastExtent(float& width, float& height) const
    {
        width = mLastWidth;
        height = mLastHeight;
    }

    // Hit regions.
    void EnableRegions() { mRegionsDisabled = false; }
    void DisableRegions() { mRegionsDisabled = true; }
    void ClearRegions() { mRegions.clear(); }
    int32_t GetRegionCount() const { return static_cast<int32_t>(mRegions.size()); }
    const HitRegion& GetRegion(int32_t index) const { return mRegions[static_cast<size_t>(index)]; }
    // The name of the frontmost region of the kind at the point (layout
    // units, edges included; the smallest layer, the oldest of equal layers); null when
    // none holds it.
    const char16_t* FindRegion(float x, float y, int32_t kind) const;

    // The overlay pass's hand-over of the frame's glyphs.
    void Flush();

private:
    friend class TextLayout;

    float Snap(float v) const;
    void RecycleAll();
    void PlaceGlyph(FontPageSet* set, const FontGlyph& glyph, float destX, float destY, float destWidth,
                    float destHeight, float clipX, float clipY, float clipWidth, float clipHeight,
                    const BLColor& color, const TextRotation& rotation, const MarkupRegion& region,
                    int32_t layer);
    void ScreenSize(float& width, float& height) const;

    std::vector<BitmapFont*> mFonts;
    BitmapFont* mCurrentFont = nullptr;
    BitmapFont* mDefaultFont = nullptr;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mTextHeight = 16.0f;
    float mTextScale = -1.0f;
    float mCharSpacing = 0.0f;
    float mLineSpacing = 0.0f;
    BLColor mTextColor;
    bool mPixelSnap = true;
    float mLastWidth = 0.0f;
    float mLastHeight = 0.0f;
    bool mRecyclePending = true;
    BLColor mPalette[kPaletteSize];
    std::vector<HitRegion> mRegions;
    bool mRegionsDisabled = false;
};
