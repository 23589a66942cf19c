/*
 * Measures and draws a run of text with a bitmap font and its single page texture. The constructor
 * decides where the font comes from; afterwards the methods read mFont, which points either to the
 * text manager's font or to the one held in mOwn. Drawing and measuring add up the same advances
 * at the same line height, so the measured width is how far the pen moves when the text is drawn.
 */
#include "xgui/XGUIFont.h"

#include "ge_baselib/BLWString.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapFont.h"
#include "render/TextManager.h"
#include "xgui/XGUIDrawLayer.h"

#include <algorithm>
#include <string>

XGUIFont::XGUIFont(const char16_t* name)
{
    const BLWString fontName(name);
    if (TextManager* texts = TextManager::GetInstance())
    {
        mFont = texts->FindOrLoadFont(fontName);
    }
    else
    {
        mOwn = std::make_unique<BitmapFont>(fontName);
        // mFont is only a view here; mOwn keeps the font alive as long as this object.
        mFont = mOwn.get();
    }
    if (mFont != nullptr && mFont->GetFileCount() > 0)
    {
        // one page: the font's own name with the page picture's extension
        const BLString page = (fontName + BLWString(u".dds")).ToNarrow();
        mPage = kit::GetTextureManager().Load2DTexture(page.GetText() != nullptr ? page.GetText() : "");
    }
}

// Defined here because std::unique_ptr needs the complete BitmapFont to delete it, and the header
// only declares that class.
XGUIFont::~XGUIFont() = default;

bool XGUIFont::IsLoaded() const
{
    return mFont != nullptr && mFont->GetGlyphCount() > 0;
}

void XGUIFont::DrawText(float x, float y, const BLString& text) const
{
    if (!IsLoaded())
        return;
    XGUIDrawLayer& layer = XGUIDrawLayer::Get();
    // At least 1, since the texture coordinates below divide by the page size.
    const float pageWidth =
        mPage != nullptr ? static_cast<float>(std::max(1, mPage->GetTextureWidth())) : 1.0f;
    const float pageHeight =
        mPage != nullptr ? static_cast<float>(std::max(1, mPage->GetTextureHeight())) : 1.0f;
    const float height = mFont->GetLineHeight();
    float penX = x;
    const int32_t length = text.Length();
    for (int32_t i = 0; i < length; ++i)
    {
        // Through uint8_t, so that a character above 127 is not sign-extended: 0xE9 gives 233, not
        // 65513.
        const uint16_t code = static_cast<uint8_t>(text.GetAt(i));
        const FontGlyph& glyph = mFont->GetGlyph(code);
        if (glyph.fromXml)
        {
            if (glyph.width > 0.0f && glyph.height > 0.0f && mPage != nullptr)
            {
                const float gx = penX + glyph.xOffset;
                const float gy = y + glyph.yOffset;
                layer.DrawTexturedQuad(gx, gy, gx + glyph.width, gy + glyph.height, glyph.x / pageWidth,
                                       glyph.y / pageHeight, (glyph.x + glyph.width) / pageWidth,
                                       (glyph.y + glyph.height) / pageHeight, color, mPage);
            }
        }
        else if (glyph.height > 0.0f && mPage != nullptr)
        {
            // Scaled to the line height with its proportions kept: a glyph of 8 x 16 at a line
            // height of 12 is drawn 6 wide.
            const float width = glyph.width * height / glyph.height;
            layer.DrawTexturedQuad(penX, y, penX + width, y + height, glyph.x / pageWidth,
                                   glyph.y / pageHeight, (glyph.x + glyph.width) / pageWidth,
                                   (glyph.y + glyph.height) / pageHeight, color, mPage);
        }
        // Outside both branches, so a glyph that draws no quad still moves the pen.
        penX += mFont->GetAdvance(code, false, height);
    }
}

float XGUIFont::GetTextWidth(const BLString& text) const
{
    return GetTextWidth(text, text.Length());
}

float XGUIFont::GetTextWidth(const BLString& text, int32_t n) const
{
    if (!IsLoaded())
        return 0.0f;
    const float height = mFont->GetLineHeight();
    // An n beyond the end measures the whole text; a negative n gives 0, as the loop never runs.
    const int32_t count = std::min(n, text.Length());
    float width = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        width += mFont->GetAdvance(static_cast<uint8_t>(text.GetAt(i)), false, height);
    return width;
}

float XGUIFont::GetTextHeight(const BLString& text) const
{
    if (!IsLoaded() || text.Length() == 0)
        return 0.0f;
    return GetLineHeight();
}

float XGUIFont::GetCharWidth(char ch) const
{
    const char text[2] = {ch, 0};
    return GetTextWidth(BLString(text));
}

float XGUIFont::GetLineHeight() const
{
    // Needs only the font object, not its glyphs, so it can be above 0 while IsLoaded is false.
    return mFont != nullptr ? mFont->GetLineHeight() : 0.0f;
}
