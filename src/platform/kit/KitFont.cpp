/*
 * Renders 224 characters through FreeType into one square alpha atlas and answers glyph and
 * text-width queries from the stored table. Load opens FreeType on the bytes in memory, packs the
 * bitmaps row by row and closes FreeType again, so nothing afterwards depends on the font bytes.
 * GetGlyph turns a code outside the range into '?', and MeasureText sums the advances that
 * GetGlyph returns.
 */
#include "platform/kit/KitFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace kit
{

const char* Font::DefaultFontFile()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool Font::Load(const std::vector<uint8_t>& fontBytes, int32_t pixelHeight, std::string& error)
{
    mLoaded = false;
    if (fontBytes.empty() || pixelHeight < 4 || pixelHeight > 64)
    {
        error = "no font data";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, fontBytes.data(), static_cast<FT_Long>(fontBytes.size()), 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        error = "not a font FreeType reads";
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    mAtlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // FreeType's metrics are in 26.6 fixed point, so shifting by 6 leaves whole pixels: 896
    // becomes 14.
    mAscent = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    mLineHeight = static_cast<int32_t>(face->size->metrics.height >> 6);
    int32_t penX = 1;
    int32_t penY = 1;
    int32_t rowHeight = 0;
    for (int32_t i = 0; i < kCharCount; ++i)
    {
        Glyph& glyph = mGlyphs[i];
        // Resetting first leaves a character that fails to load with an empty glyph and no
        // advance.
        glyph = Glyph();
        const FT_ULong code = static_cast<FT_ULong>(kFirstChar + i);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const int32_t w = static_cast<int32_t>(slot->bitmap.width);
        const int32_t h = static_cast<int32_t>(slot->bitmap.rows);
        // A row is as tall as its tallest glyph. One spare pixel keeps neighbours apart: a glyph 9
        // wide at 1 moves the pen to 11.
        if (penX + w + 1 > kAtlasSize)
        {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > kAtlasSize)
            break;
        for (int32_t y = 0; y < h; ++y)
        {
            // pitch is the byte distance between bitmap rows and can exceed the width, so rows are
            // copied singly.
            const uint8_t* src = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
            std::copy(src, src + w,
                      &mAtlas[static_cast<size_t>(penY + y) * kAtlasSize + static_cast<size_t>(penX)]);
        }
        glyph.atlasX = penX;
        glyph.atlasY = penY;
        glyph.width = w;
        glyph.height = h;
        glyph.bearingX = slot->bitmap_left;
        glyph.bearingY = slot->bitmap_top;
        glyph.advance = static_cast<int32_t>(slot->advance.x >> 6);
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    mLoaded = true;
    return true;
}

const Glyph& Font::GetGlyph(uint32_t character) const
{
    if (character < static_cast<uint32_t>(kFirstChar) ||
        character >= static_cast<uint32_t>(kFirstChar + kCharCount))
        character = '?';
    return mGlyphs[character - kFirstChar];
}

int32_t Font::MeasureText(const std::string& text) const
{
    int32_t width = 0;
    ForEachCharacter(text, [&](uint32_t c) { width += GetGlyph(c).advance; });
    return width;
}

} // namespace kit
