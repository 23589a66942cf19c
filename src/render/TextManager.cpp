/*
 * Measures and draws text in bitmap fonts, which are loaded by name on first use and owned here
 * until unloaded. A string goes character by character through the current font's markup parser;
 * what comes out is either measured or clipped and queued as quads on a layer's page sets. Font,
 * height, spacing and palette are state kept between calls, so a measured width fits the drawing
 * only while they stay the same. Flush submits the queued quads, and the next text drawn recycles
 * them first. Formatted and narrow strings end up in the wide-string methods.
 */
#include "render/TextManager.h"

#include "ge_baselib/BLError.h"
#include "platform/kit/KitRenderer.h"
#include "render/BitmapFont.h"

#include <cmath>
#include <cstdarg>
#include <numbers>

// ---- TextRotation

TextRotation::TextRotation(float x, float y, float angle) : pivotX(x), pivotY(y), degrees(angle)
{
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m[0] = c;
    m[1] = -s;
    m[2] = s;
    m[3] = c;
}

// At 90 degrees a point 10 to the right of the pivot lands at the pivot's x, with y smaller by 10.
void TextRotation::Apply(float x, float y, float& outX, float& outY) const
{
    const float a = x - pivotX;
    const float b = y - pivotY;
    // cos, -sin, sin, cos
    outX = pivotX + m[0] * a + m[2] * b;
    outY = pivotY + m[1] * a + m[3] * b;
}

// ---- Fonts

namespace
{

BLWString Cut(BLWString text)
{
    if (text.Length() > TextManager::kMaxFormattedLength)
        return text.Left(TextManager::kMaxFormattedLength);
    return text;
}

BLWString FormatNarrow(const char* format, va_list args)
{
    return Cut(BLString::FormattedV(format, args).ToWide());
}

BLWString FormatWide(const char16_t* format, va_list args)
{
    return Cut(BLWString::FormattedV(format, args));
}

} // namespace

TextManager::TextManager()
{
    ClearPalette();
}

TextManager::~TextManager()
{
    UnloadFonts();
}

// Names compare without regard to case, so "Arial" and "arial" share one font. mFonts owns it, and
// the pointer is good until UnloadFonts.
BitmapFont* TextManager::FindOrLoadFont(const BLWString& name)
{
    for (BitmapFont* font : mFonts)
    {
        if (font->GetName().EqualsNoCase(name))
            return font;
    }
    auto* font = BLOrOutOfMemory("TextManager", __LINE__, [&] { return new BitmapFont(name); });
    BLOrOutOfMemory("TextManager", __LINE__, [&] { mFonts.push_back(font); });
    return font;
}

BitmapFont* TextManager::SetFont(const BLWString& name)
{
    mCurrentFont = FindOrLoadFont(name);
    return mCurrentFont;
}

BitmapFont* TextManager::GetFont(const BLWString& name)
{
    return FindOrLoadFont(name);
}

BitmapFont* TextManager::GetDefaultFont()
{
    if (mDefaultFont == nullptr)
        mDefaultFont = FindOrLoadFont(BLWString(kDefaultFontName));
    return mDefaultFont;
}

void TextManager::UnloadFonts()
{
    for (BitmapFont* font : mFonts)
        delete font;
    mFonts.clear();
    // Both pointed at fonts just deleted. Afterwards GetDefaultFont loads its font anew, while
    // measuring gives 0 and drawing does nothing until SetFont.
    mCurrentFont = nullptr;
    mDefaultFont = nullptr;
}

// ---- Style

float TextManager::GetTextHeight() const
{
    if (mCurrentFont == nullptr)
        return 1.0f;
    // A height set outright wins over a scale, which multiplies the font's line height; with
    // neither above zero the height is 1.
    if (mTextHeight > 0.0f)
        return mTextHeight;
    if (mTextScale > 0.0f)
        return mCurrentFont->GetLineHeight() * mTextScale;
    return 1.0f;
}

float TextManager::GetCharSpacingPixels() const
{
    // a font without glyphs has no line height to measure the spacing by
    if (mCurrentFont == nullptr || mCurrentFont->GetLineHeight() <= 0.0f)
        return 0.0f;
    // Percent of the space's advance, scaled from line height to text height: spacing 50, advance
    // 8, line height 32 and text height 16 give 16 x 4 / 32 = 2.
    return GetTextHeight() * (mCharSpacing / 100.0f * mCurrentFont->GetSpaceAdvance()) /
           mCurrentFont->GetLineHeight();
}

float TextManager::GetLineGapPixels() const
{
    // Percent of the text height, added on top of it: height 20 with line spacing 25 gives a gap
    // of 5, so lines start 25 apart.
    return GetTextHeight() * mLineSpacing / 100.0f;
}

float TextManager::Snap(float v) const
{
    return mPixelSnap ? std::floor(v + 0.5f) : v;
}

void TextManager::ClearPalette()
{
    for (BLColor& color : mPalette)
        color = BLColor::Clear();
}

void TextManager::SetPaletteColor(int32_t index, const BLColor& color)
{
    if (index >= 0 && index < kPaletteSize)
        mPalette[index] = color;
}

const BLColor* TextManager::GetColor(int32_t index) const
{
    if (index < 0 || index >= kPaletteSize)
        return &mTextColor;
    return &mPalette[index];
}

// ---- Measuring

float TextManager::GetTextWidth(const BLWString& text)
{
    if (mCurrentFont == nullptr)
        return 0.0f;
    const float height = GetTextHeight();
    MarkupParser& parser = mCurrentFont->GetMarkupParser();
    // The parser belongs to the font and serves both measuring and drawing, so state left from the
    // last text has to go.
    parser.Reset();
    float width = 0.0f;
    int32_t plain = 0;
    const int32_t length = text.Length();
    // Runs one past the end to feed a closing zero, so that characters released only at the end
    // are measured too; a zero itself is skipped.
    for (int32_t i = 0; i <= length; ++i)
    {
        parser.Feed(i < length ? text.GetAt(i) : char16_t(0));
        while (parser.CanTake())
        {
            const char16_t c = parser.Take();
            if (c == 0)
                continue;
            const bool substituted = parser.IsSubstitution();
            width += mCurrentFont->GetAdvance(c, substituted, height);
            plain += substituted ? 0 : 1;
        }
    }
    // Spacing lies between characters: 5 plain ones have 4 gaps. Characters substituted from the
    // default font are not counted.
    if (plain > 1)
        width += static_cast<float>(plain - 1) * GetCharSpacingPixels();
    return width;
}

float TextManager::GetTextWidth(const BLString& text)
{
    return GetTextWidth(text.ToWide());
}

float TextManager::GetTextWidth(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const BLWString text = FormatNarrow(format, args);
    va_end(args);
    return GetTextWidth(text);
}

float TextManager::GetTextWidth(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const BLWString text = FormatWide(format, args);
    va_end(args);
    return GetTextWidth(text);
}

// ---- Drawing

void TextManager::RecycleAll()
{
    for (BitmapFont* font : mFonts)
        font->RecyclePageSets();
}

void TextManager::ScreenSize(float& width, float& height) const
{
    const kit::VideoConfig& screen = kit::GetRenderer().GetVideoConfig();
    width = static_cast<float>(screen.width) / mScaleX;
    height = static_cast<float>(screen.height) / mScaleY;
}

// Clips first, in unturned layout units, then turns the corner and scales to pixels. The clip box
// therefore turns with the text.
void TextManager::PlaceGlyph(FontPageSet* set, const FontGlyph& glyph, float destX, float destY,
                             float destWidth, float destHeight, float clipX, float clipY, float clipWidth,
                             float clipHeight, const BLColor& color, const TextRotation& rotation,
                             const MarkupRegion& region, int32_t layer)
{
    // a glyph of a page the font does not have, or of a page whose texture
    // did not load, is not drawn
    if (set == nullptr || glyph.page < 0 || static_cast<size_t>(glyph.page) >= set->pages.size())
        return;
    FontPage& page = set->pages[static_cast<size_t>(glyph.page)];
    if (page.bitmap == nullptr)
        return;
    // The box is widened to whole units, so a partly covered unit stays visible.
    const float left = std::floor(clipX);
    const float top = std::floor(clipY);
    const float right = std::ceil(clipX + clipWidth);
    const float bottom = std::ceil(clipY + clipHeight);
    float srcX = glyph.x;
    float srcY = glyph.y;
    float srcWidth = glyph.width;
    float srcHeight = glyph.height;
    if (destWidth <= 0.0f || destHeight <= 0.0f)
        return;
    // Texels per layout unit, taken before the cuts change the sizes. A source 10 wide drawn 20
    // wide gives 0.5: cutting 4 units on the left skips 2 texels.
    const float scaleX = srcWidth / destWidth;
    const float scaleY = srcHeight / destHeight;
    if (destX < left)
    {
        const float cut = left - destX;
        srcX += cut * scaleX;
        srcWidth -= cut * scaleX;
        destWidth -= cut;
        destX = left;
    }
    if (destY < top)
    {
        const float cut = top - destY;
        srcY += cut * scaleY;
        srcHeight -= cut * scaleY;
        destHeight -= cut;
        destY = top;
    }
    if (destX + destWidth > right)
    {
        const float cut = destX + destWidth - right;
        srcWidth -= cut * scaleX;
        destWidth -= cut;
    }
    if (destY + destHeight > bottom)
    {
        const float cut = destY + destHeight - bottom;
        srcHeight -= cut * scaleY;
        destHeight -= cut;
    }
    if (srcWidth <= 0.0f || srcHeight <= 0.0f || destWidth <= 0.0f || destHeight <= 0.0f)
        return;
    float x = 0.0f;
    float y = 0.0f;
    rotation.Apply(destX, destY, x, y);
    GlyphQuad& quad = page.Append();
    quad.srcX = srcX;
    quad.srcY = srcY;
    quad.srcWidth = srcWidth;
    quad.srcHeight = srcHeight;
    // layout units become screen pixels only here, after clipping
    quad.destX = std::floor(x * mScaleX + 0.5f);
    quad.destY = std::floor(y * mScaleY + 0.5f);
    quad.destWidth = std::floor(destWidth * mScaleX + 0.5f);
    quad.destHeight = std::floor(destHeight * mScaleY + 0.5f);
    quad.color = color;
    quad.ownColor = true;
    quad.rotation = rotation.degrees;
    // Stored in layout units, unlike the quad, so FindRegion expects its point in them too.
    if (region.name[0] != 0 && !mRegionsDisabled)
        mRegions.push_back(HitRegion{region, x, y, destWidth, destHeight, layer});
}

// Moves a pen along the text, placing glyphs from the current font, or from the default font where
// the parser marks a substitution. The quads wait on the layer's page sets until Flush.
void TextManager::DrawText(float x, float y, int32_t layer, float rotation, float clipX, float clipY,
                           float clipWidth, float clipHeight, const BLWString& text)
{
    if (mCurrentFont == nullptr || text.IsEmpty())
        return;
    x = Snap(x);
    y = Snap(y);
    // Flush only marks its quads for recycling; the first text after it does the work. This has to
    // come before the page sets are fetched below.
    if (mRecyclePending)
    {
        RecycleAll();
        mRecyclePending = false;
    }
    BitmapFont* font = mCurrentFont;
    const float height = GetTextHeight();
    const float spacing = GetCharSpacingPixels();
    const float lineGap = GetLineGapPixels();
    FontPageSet* set = font->GetPageSet(layer);
    BitmapFont* defaultFont = GetDefaultFont();
    FontPageSet* defaultSet = defaultFont->GetPageSet(layer);
    const TextRotation turn(x, y, rotation);

    float penX = x;
    float penY = y;
    // Evaluated at the start of each line: lines wholly above or below the clip box place no
    // glyphs.
    auto lineVisible = [&]() { return penY <= clipY + clipHeight && penY + height >= clipY; };
    bool visible = lineVisible();
    MarkupParser& parser = font->GetMarkupParser();
    parser.Reset();
    const int32_t length = text.Length();
    for (int32_t i = 0; i <= length; ++i)
    {
        parser.Feed(i < length ? text.GetAt(i) : char16_t(0));
        while (parser.CanTake())
        {
            const char16_t c = parser.Take();
            if (c == 0)
                continue;
            if (c == u'\n')
            {
                penX = x;
                penY += height + lineGap;
                visible = lineVisible();
                continue;
            }
            // Comes after the parser took the character, so markup on a hidden line still takes
            // effect on later ones.
            if (!visible)
                continue;
            const bool substituted = parser.IsSubstitution();
            const BitmapFont* source = substituted ? defaultFont : font;
            const FontGlyph& glyph = source->GetGlyph(c);
            const BLColor& color = *GetColor(parser.GetColorIndex());
            // Such a glyph keeps its own size, offset and advance, whatever the text height.
            if (glyph.fromXml)
            {
                PlaceGlyph(substituted ? defaultSet : set, glyph, penX + glyph.xOffset, penY + glyph.yOffset,
                           glyph.width, glyph.height, clipX, clipY, clipWidth, clipHeight, color, turn,
                           parser.GetRegion(), layer);
                penX += glyph.advance;
            }
            else if (glyph.height > 0.0f)
            {
                // Scaled to the text height: a glyph 12 x 24 at height 16 becomes 12 x 16 / 24 = 8
                // wide.
                const float width = glyph.width * height / glyph.height;
                PlaceGlyph(substituted ? defaultSet : set, glyph, penX, penY, width, height, clipX, clipY,
                           clipWidth, clipHeight, color, turn, parser.GetRegion(), layer);
                penX += width;
            }
            if (!substituted)
                penX += spacing;
        }
    }
    // penX went back to x at the last line break, so this is the last line's width, including any
    // spacing added after its final character.
    mLastWidth = penX - x;
    mLastHeight = height;
}

void TextManager::DrawText(float x, float y, int32_t layer, float rotation, float clipX, float clipY,
                           float clipWidth, float clipHeight, const BLString& text)
{
    DrawText(x, y, layer, rotation, clipX, clipY, clipWidth, clipHeight, text.ToWide());
}

void TextManager::DrawTextAt(float x, float y, int32_t layer, const BLWString& text)
{
    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(width, height);
    DrawText(x, y, layer, 0.0f, 0.0f, 0.0f, width, height, text);
}

void TextManager::DrawTextAt(float x, float y, int32_t layer, const BLString& text)
{
    DrawTextAt(x, y, layer, text.ToWide());
}

void TextManager::DrawTextAt(float x, float y, int32_t layer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const BLWString text = FormatNarrow(format, args);
    va_end(args);
    DrawTextAt(x, y, layer, text);
}

void TextManager::DrawTextAt(float x, float y, int32_t layer, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const BLWString text = FormatWide(format, args);
    va_end(args);
    DrawTextAt(x, y, layer, text);
}

// ---- Regions and the frame

const char16_t* TextManager::FindRegion(float x, float y, int32_t kind) const
{
    // The lowest layer wins, and on a tie the region placed first. Points on the edge count as
    // inside. The name returned lies in mRegions and is good as long as that list is unchanged.
    const HitRegion* best = nullptr;
    for (const HitRegion& hit : mRegions)
    {
        if (hit.region.kind != kind || x < hit.x || y < hit.y || x > hit.x + hit.width ||
            y > hit.y + hit.height)
            continue;
        if (best == nullptr || hit.layer < best->layer)
            best = &hit;
    }
    return best != nullptr ? best->region.name : nullptr;
}

void TextManager::Flush()
{
    // Still set here means that no text was drawn since the last Flush, so the old quads are
    // recycled rather than submitted again.
    if (mRecyclePending)
        RecycleAll();
    for (BitmapFont* font : mFonts)
        font->SubmitPageSets();
    mRecyclePending = true;
}
