#pragma once
// The kit's text font: one face rendered through FreeType into an atlas of
// alpha values, for the drawing backends. The face is the font the game's
// data brings when it is given one, else DejaVu Sans of Debian's
// fonts-dejavu-core. Texts are Latin-1 (UTF-8 sequences for the same
// characters are read too); other characters show as '?'.

#include <cstdint>
#include <string>
#include <vector>

namespace kit
{

struct Glyph
{
    // place in the atlas, pixels
    int32_t atlasX = 0;
    int32_t atlasY = 0;
    int32_t width = 0;
    int32_t height = 0;
    // from the pen on the baseline to the bitmap's top-left corner
    int32_t bearingX = 0;
    int32_t bearingY = 0;
    int32_t advance = 0;
};

class Font
{
public:
    static constexpr int32_t kFirstChar = 32;
    static constexpr int32_t kCharCount = 224; // 32 .. 255
    static constexpr int32_t kAtlasSize = 512;

    // The font file of Debian's DejaVu Sans.
    static const char* DefaultFontFile();

    // Renders the characters 32 .. 255 at a pixel height; false (with the
    // reason) when the file cannot be read or is no font.
    bool Load(const std::vector<uint8_t>& fontBytes, int32_t pixelHeight, std::string& error);
    bool IsLoaded() const { return mLoaded; }

    // Alpha values, kAtlasSize x kAtlasSize, top row first.
    const std::vector<uint8_t>& GetAtlas() const { return mAtlas; }
    // The glyph of a Latin-1 character ('?' for one outside the atlas).
    const Glyph& GetGlyph(uint32_t character) const;
    int32_t GetAscent() const { return mAscent; }
    int32_t GetLineHeight() const { return mLineHeight; }

    // Calls emit(character) for each character of a text: UTF-8 sequences
    // that name a Latin-1 character become it, every other byte stands for
    // itself.
    template <typename Emit>
    static void ForEachCharacter(const std::string& text, Emit emit)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto c = static_cast<uint8_t>(text[i]);
            if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                (static_cast<uint8_t>(text[i + 1]) & 0xC0) == 0x80)
            {
                emit(static_cast<uint32_t>(((c & 0x1F) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3F)));
                ++i;
                continue;
            }
            emit(static_cast<uint32_t>(c));
        }
    }

    // Width in pixels of one line of text.
    int32_t MeasureText(const std::string& text) const;

private:
    bool mLoaded = false;
    std::vector<uint8_t> mAtlas;
    Glyph mGlyphs[kCharCount];
    int32_t mAscent = 0;
    int32_t mLineHeight = 0;
};

} // namespace kit
