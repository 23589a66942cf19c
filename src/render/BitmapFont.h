#pragma once
// Bitmap fonts: a glyph table read from one or more font files, and one page
// texture per file drawn as managed bitmaps.
//
// A font is named by a device path without extension ("base:Fonts/small").
// CountFontFiles decides its files: N.def, else N0.def, N1.def ... up to the
// first missing index, else the same with ".fnt"; file i is N when there is
// one file, else N followed by i. A file's glyphs come from its ".fnt" (the
// XML form of a BMFont description; only "common lineHeight" and the
// "chars/char" attributes are read) or, when that does not load, from its
// ".def" (10-byte records: code, left, top, right, bottom; little-endian,
// read while a record is whole). The first file that defines a code wins.
// Each file's page texture is the managed bitmap of its name (".dds").
//
// Glyphs are queued per drawing layer in page sets: GetPageSet hands out the
// set of a layer for this frame, RecyclePageSets returns them to a pool at
// the start of the next frame's text, and SubmitPageSets gives the queued
// glyphs to the page bitmaps in the overlay pass. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "render/BitmapManager.h"
#include "render/MarkupParser.h"

#include <cstdint>
#include <vector>

struct FontGlyph
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float advance = 0.0f;
    int32_t page = 0;
    // read from a ".fnt" file: drawn at its own pixel size
    bool fromXml = false;
};

// One page of a page set: its bitmap and two glyph buffers, one filled while
// the other is handed over.
struct FontPage
{
    // How many glyph quads a buffer grows by.
    static constexpr int32_t kGrowStep = 256;

    ManagedBitmap* bitmap = nullptr;
    std::vector<GlyphQuad> buffers[2];
    int32_t counts[2] = {0, 0};
    int32_t current = 0;

    // The next free quad of the current buffer, growing it when full.
    GlyphQuad& Append();
    int32_t GetCount() const { return counts[current]; }
};

struct FontPageSet
{
    std::vector<FontPage> pages;
    int32_t key = 0;
    bool active = false;
};

// The glyph table; a look-up's last resort takes the glyph at its root.
class FontGlyphMap : public BLMapTree<uint32_t, FontGlyph>
{
public:
    const Node* GetRootNode() const { return static_cast<const Node*>(mRoot); }
};

// The number of font files of a font name (0 when there are none).
int32_t CountFontFiles(const BLWString& name);

class BitmapFont
{
public:
    explicit BitmapFont(const BLWString& name);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    const BLWString& GetName() const { return mName; }
    float GetLineHeight() const { return mLineHeight; }
    float GetSpaceAdvance() const { return mSpaceAdvance; }
    int32_t GetFileCount() const { return mFileCount; }
    int32_t GetGlyphCount() const { return mGlyphs.GetCount(); }
    bool IsPrecached() const { return mPrecached; }
    MarkupParser& GetMarkupParser() { return mParser; }

    // The glyph of the code; else that of code 0; else the one at the root
    // of the table; else an all-zero glyph. Never fails.
    const FontGlyph& GetGlyph(uint16_t code) const;
    // The glyph's advance at a text height (from the default font when
    // useDefaultFont is set): ".fnt" glyphs unscaled, ".def" glyphs scaled
    // to the height.
    float GetAdvance(uint16_t code, bool useDefaultFont, float height) const;

    FontPageSet* GetPageSet(int32_t key);
    void RecyclePageSets();
    void SubmitPageSets();
    void ReleasePageSets();
    void Precache();

    int32_t GetActivePageSetCount() const { return static_cast<int32_t>(mActive.size()); }
    int32_t GetPooledPageSetCount() const { return static_cast<int32_t>(mPooled.size()); }

private:
    void ReadFile(int32_t index, const BLWString& fileName);
    bool ReadFnt(const BLWString& fileName);
    bool ReadDef(int32_t index, const BLWString& fileName);
    void AddGlyph(uint32_t code, const FontGlyph& glyph, bool spaceCode);
    FontPageSet* LoadPageSet() const;
    static void DestroyPageSet(FontPageSet* set);

    BLWString mName;
    FontGlyphMap mGlyphs;
    float mLineHeight = 0.0f;
    float mSpaceAdvance = 0.0f;
    int32_t mFileCount = 0;
    std::vector<FontPageSet*> mActive;
    // oldest first
    std::vector<FontPageSet*> mPooled;
    MarkupParser mParser;
    bool mPrecached = false;
};

// The console commands PrecacheFont and UncacheFonts.
bool PrecacheFontCommand(const BLString& args);
bool UncacheFontsCommand(const BLString& args);
