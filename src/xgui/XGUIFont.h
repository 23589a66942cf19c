#pragma once
// A font of the toolkit: a colour (0xAARRGGBB) and one of the game's bitmap
// fonts, which measures the text. The glyphs are drawn as quads of the draw
// layer, so that they keep the toolkit's drawing order and clip rectangle.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>

class BitmapFont;

namespace kit
{
class Texture;
}

class XGUIFont
{
public:
    // The toolkit's font.
    static constexpr const char16_t* kFontName = u"base:Fonts/arial12";

    // Takes the font of the name from the text manager (or loads one of its
    // own when there is none) and its page texture.
    explicit XGUIFont(const char16_t* name = kFontName);
    virtual ~XGUIFont();
    XGUIFont(const XGUIFont&) = delete;
    XGUIFont& operator=(const XGUIFont&) = delete;

    uint32_t color = 0xffffffffu;

    void SetColor(uint32_t argb) { color = argb; }
    uint32_t GetColor() const { return color; }
    bool IsLoaded() const;

    // The text with its top left at (x, y), in the colour.
    void DrawText(float x, float y, const BLString& text) const;
    // The width of the text (of its first n characters); 0 without a font.
    float GetTextWidth(const BLString& text) const;
    float GetTextWidth(const BLString& text, int32_t n) const;
    float GetTextHeight(const BLString& text) const;
    float GetCharWidth(char ch) const;
    float GetLineHeight() const;

private:
    BitmapFont* mFont = nullptr;
    // a font the text manager does not hold
    std::unique_ptr<BitmapFont> mOwn;
    std::shared_ptr<kit::Texture> mPage;
};
