// Makes a bitmap font of the sample data from a TrueType font: the glyphs of
// the characters 32 .. 255 rendered through FreeType at a pixel height into
// one page, written as NAME.dds (32-bit, white with the coverage as alpha)
// beside NAME.fnt (the XML glyph description the game reads) or NAME.def
// (10-byte records: code, left, top, right, bottom).
//
//   make_bitmap_font FONT_FILE PIXEL_HEIGHT OUT_BASE [fnt|def] [CELL_PAD]
//
// CELL_PAD (".fnt" only, 0 by default) widens every glyph's cell by that many
// pixels, the glyph in its middle: for a text drawn with a narrowing char
// spacing (the tooltip's), whose letters would otherwise overlap.
//
// The game adds 6 pixels to each ".fnt" advance, so the advance written is
// the glyph's own less 6. A ".def" glyph is the whole line cell (its width is
// its advance, its height the line height), as that format has no offsets.
// scripts/make-fonts.sh writes the fonts of data/ with it.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kFirst = 32;
constexpr int kLast = 255;
constexpr int kPadding = 1;

struct Placed
{
    int code;
    int x, y, width, height;
    int xOffset, yOffset;
    int advance;
};

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An uncompressed 32-bit DDS with channel masks (red in the lowest byte).
std::vector<uint8_t> Dds(int width, int height, const std::vector<uint8_t>& alpha)
{
    std::vector<uint8_t> b(128 + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    std::memcpy(b.data(), "DDS ", 4);
    Put32(b, 4, 124);
    Put32(b, 8, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);
    Put32(b, 12, static_cast<uint32_t>(height));
    Put32(b, 16, static_cast<uint32_t>(width));
    Put32(b, 20, static_cast<uint32_t>(width) * 4);
    Put32(b, 76, 32);
    Put32(b, 80, 0x40 | 0x1);
    Put32(b, 88, 32);
    Put32(b, 92, 0x000000FFu);
    Put32(b, 96, 0x0000FF00u);
    Put32(b, 100, 0x00FF0000u);
    Put32(b, 104, 0xFF000000u);
    Put32(b, 108, 0x1000);
    for (size_t i = 0; i < alpha.size(); ++i)
        Put32(b, 128 + i * 4, 0x00FFFFFFu | (static_cast<uint32_t>(alpha[i]) << 24));
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr,
                     "usage: make_bitmap_font FONT_FILE PIXEL_HEIGHT OUT_BASE [fnt|def] [CELL_PAD]\n");
        return 2;
    }
    const std::string fontFile = argv[1];
    const int pixels = std::atoi(argv[2]);
    const std::string base = argv[3];
    const bool def = argc > 4 && std::strcmp(argv[4], "def") == 0;
    const int cellPad = argc > 5 ? std::atoi(argv[5]) : 0;
    if (cellPad < 0 || cellPad > 32 || (def && cellPad != 0))
    {
        std::fprintf(stderr, "cell pad %d: 0 .. 32, for a .fnt font only\n", cellPad);
        return 2;
    }
    if (pixels < 4 || pixels > 128)
    {
        std::fprintf(stderr, "pixel height %d outside 4 .. 128\n", pixels);
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
    {
        std::fprintf(stderr, "%s: not a font FreeType reads\n", fontFile.c_str());
        return 1;
    }
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0));

    // the page: 256 wide, as tall as the rows need (a power of two)
    const int pageWidth = 256;
    std::vector<Placed> placed;
    std::vector<std::vector<uint8_t>> bitmaps;
    int penX = kPadding;
    int penY = kPadding;
    int rowHeight = 0;
    for (int code = kFirst; code <= kLast; ++code)
    {
        if (code >= 127 && code < 160)
            continue;
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const int advance = static_cast<int>(std::lround(slot->advance.x / 64.0)) + cellPad;
        Placed p{};
        p.code = code;
        p.advance = advance;
        std::vector<uint8_t> pixelsOf;
        if (def)
        {
            // the whole cell: the glyph drawn into it at its offsets
            p.width = std::max(advance, 1);
            p.height = lineHeight;
            pixelsOf.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            {
                for (unsigned col = 0; col < slot->bitmap.width; ++col)
                {
                    const int x = slot->bitmap_left + static_cast<int>(col);
                    const int y = ascent - slot->bitmap_top + static_cast<int>(row);
                    if (x >= 0 && x < p.width && y >= 0 && y < p.height)
                        pixelsOf[static_cast<size_t>(y * p.width + x)] =
                            slot->bitmap.buffer[row * static_cast<unsigned>(slot->bitmap.pitch) + col];
                }
            }
        }
        else
        {
            p.width = static_cast<int>(slot->bitmap.width);
            p.height = static_cast<int>(slot->bitmap.rows);
            p.xOffset = slot->bitmap_left + cellPad / 2;
            p.yOffset = ascent - slot->bitmap_top;
            pixelsOf.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
            for (int row = 0; row < p.height; ++row)
                std::memcpy(&pixelsOf[static_cast<size_t>(row * p.width)],
                            slot->bitmap.buffer + row * slot->bitmap.pitch, static_cast<size_t>(p.width));
        }
        if (penX + p.width + kPadding > pageWidth)
        {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        p.x = penX;
        p.y = penY;
        penX += p.width + kPadding;
        rowHeight = std::max(rowHeight, p.height);
        placed.push_back(p);
        bitmaps.push_back(std::move(pixelsOf));
    }
    int pageHeight = 16;
    while (pageHeight < penY + rowHeight + kPadding)
        pageHeight *= 2;
    std::vector<uint8_t> alpha(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight), 0);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const Placed& p = placed[i];
        for (int row = 0; row < p.height; ++row)
            for (int col = 0; col < p.width; ++col)
                alpha[static_cast<size_t>((p.y + row) * pageWidth + p.x + col)] =
                    bitmaps[i][static_cast<size_t>(row * p.width + col)];
    }
    if (!WriteFile(base + ".dds", Dds(pageWidth, pageHeight, alpha)))
    {
        std::fprintf(stderr, "%s.dds: cannot write\n", base.c_str());
        return 1;
    }
    std::vector<uint8_t> description;
    if (def)
    {
        for (const Placed& p : placed)
        {
            for (const int v : {p.code, p.x, p.y, p.x + p.width, p.y + p.height})
            {
                description.push_back(static_cast<uint8_t>(v & 0xFF));
                description.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            }
        }
    }
    else
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<font>\n";
        xml += "  <info face=\"" + std::string(face->family_name != nullptr ? face->family_name : "") +
               "\" size=\"" + std::to_string(pixels) + "\"/>\n";
        xml += "  <common lineHeight=\"" + std::to_string(lineHeight) + "\" base=\"" +
               std::to_string(ascent) + "\" scaleW=\"" + std::to_string(pageWidth) + "\" scaleH=\"" +
               std::to_string(pageHeight) + "\" pages=\"1\"/>\n";
        xml += "  <chars count=\"" + std::to_string(placed.size()) + "\">\n";
        for (const Placed& p : placed)
        {
            xml += "    <char id=\"" + std::to_string(p.code) + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
                   std::to_string(p.y) + "\" width=\"" + std::to_string(p.width) + "\" height=\"" +
                   std::to_string(p.height) + "\" xoffset=\"" + std::to_string(p.xOffset) + "\" yoffset=\"" +
                   std::to_string(p.yOffset) + "\" xadvance=\"" + std::to_string(p.advance - 6) +
                   "\" page=\"0\"/>\n";
        }
        xml += "  </chars>\n</font>\n";
        description.assign(xml.begin(), xml.end());
    }
    const std::string descriptionName = base + (def ? ".def" : ".fnt");
    if (!WriteFile(descriptionName, description))
    {
        std::fprintf(stderr, "%s: cannot write\n", descriptionName.c_str());
        return 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::printf("%s: %zu glyphs, line height %d, page %d x %d\n", descriptionName.c_str(), placed.size(),
                lineHeight, pageWidth, pageHeight);
    return 0;
}
