/*
 * Reads a font's glyph table once, in the constructor, and queues glyph quads per layer for the
 * page bitmaps to draw. The table does not change after that, so look-ups hand out references into
 * it. In a frame, GetPageSet takes a set from the pool or loads one, quads are taken from its
 * pages with Append, and SubmitPageSets passes them to the bitmaps; RecyclePageSets then returns
 * the active sets to the pool. The font owns its page sets, but their bitmaps are obtained from
 * BitmapManager and released through it.
 */
#include "render/BitmapFont.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLError.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitFile.h"
#include "render/TextManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace
{

// Font files are read through the kit's reader, which the program points
// at its own devices.
bool ReadFontFile(const BLWString& name, std::vector<uint8_t>& bytes)
{
    const BLString narrow = name.ToNarrow();
    return narrow.GetText() != nullptr && kit::ReadWholeFile(narrow.GetText(), bytes);
}

// Probing for the file kinds is no failure to report.
bool FontFileExists(const BLWString& name)
{
    const BLString narrow = name.ToNarrow();
    return narrow.GetText() != nullptr && kit::FileExists(narrow.GetText());
}

BLWString FileName(const BLWString& font, int32_t index, int32_t count)
{
    return count == 1 ? font : font + BLWString::Formatted(u"%d", index);
}

// Stops at the first gap: with files 0, 1 and 3 the count is 2 and file 3 is not read.
int32_t CountNumbered(const BLWString& name, const char16_t* extension)
{
    int32_t count = 0;
    while (count < std::numeric_limits<int32_t>::max() &&
           FontFileExists(name + BLWString::Formatted(u"%d", count) + extension))
        ++count;
    return count;
}

// The bytes are joined unsigned and then taken as two's complement, so FE FF gives -2.
int16_t Le16(const uint8_t* at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

float IntAttribute(const BLXmlElement* element, const char* name)
{
    int32_t value = 0;
    element->Attribute(name, &value);
    return static_cast<float>(value);
}

const FontGlyph& ZeroGlyph()
{
    // Static, because GetGlyph returns it by reference.
    static const FontGlyph kZero;
    return kZero;
}

} // namespace

// ---- FontPage

GlyphQuad& FontPage::Append()
{
    // Recycling resets the count but not the buffer, so a reused quad still holds its old values
    // and the caller must set every field. Growing can move the quads, so a reference is good only
    // until the next Append. With 256 quads used in a buffer of 256, the buffer grows to 512 and
    // quad 256 is returned.
    std::vector<GlyphQuad>& buffer = buffers[current];
    int32_t& count = counts[current];
    if (static_cast<size_t>(count) >= buffer.size())
        buffer.resize(buffer.size() + kGrowStep);
    return buffer[static_cast<size_t>(count++)];
}

// ---- Files

int32_t CountFontFiles(const BLWString& name)
{
    for (const char16_t* extension : {u".def", u".fnt"})
    {
        if (FontFileExists(name + extension))
            return 1;
        if (FontFileExists(name + BLWString::Formatted(u"%d", 0) + extension))
            return CountNumbered(name, extension);
    }
    return 0;
}

BitmapFont::BitmapFont(const BLWString& name)
{
    mFileCount = CountFontFiles(name);
    for (int32_t i = 0; i < mFileCount; ++i)
        ReadFile(i, FileName(name, i, mFileCount));
    mName = name;
}

BitmapFont::~BitmapFont()
{
    // A set is in exactly one of the two lists, so going through both deletes each set once.
    for (FontPageSet* set : mActive)
        DestroyPageSet(set);
    for (FontPageSet* set : mPooled)
        DestroyPageSet(set);
}

void BitmapFont::ReadFile(int32_t index, const BLWString& fileName)
{
    // ReadFnt returns false only before it has touched the line height or the table, so ReadDef
    // never adds to a half-read file.
    if (ReadFnt(fileName) || ReadDef(index, fileName))
        return;
    const char16_t* text = fileName.GetText() != nullptr ? fileName.GetText() : u"";
    ConsolePrintf("?Could not open font '%S.def' or '%S.fnt'", text, text);
}

void BitmapFont::AddGlyph(uint32_t code, const FontGlyph& glyph, bool spaceCode)
{
    // Only the table keeps the first definition: a repeated code can still raise the line height
    // and, for a space, replaces the space advance.
    if (mGlyphs.Find(code) == nullptr)
        mGlyphs.Insert(code, glyph);
    mLineHeight = std::max(mLineHeight, glyph.height);
    if (spaceCode)
        mSpaceAdvance = glyph.advance;
}

bool BitmapFont::ReadFnt(const BLWString& fileName)
{
    std::vector<uint8_t> bytes;
    // The parser takes its length as int32_t, so a larger file counts as not loaded.
    if (!ReadFontFile(fileName + u".fnt", bytes) ||
        bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    BLXmlDocument document;
    document.ParseFileBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    const BLXmlElement* root = document.RootElement();
    const BLXmlElement* chars = root != nullptr ? root->FirstChildElement("chars") : nullptr;
    if (chars == nullptr)
        return false;
    const BLXmlElement* common = root->FirstChildElement("common");
    // Set before the glyphs are added, because AddGlyph only raises it: a lineHeight of 20 and a
    // glyph 24 high give 24.
    mLineHeight = common != nullptr ? IntAttribute(common, "lineHeight") : 0.0f;
    for (const BLXmlElement* element = chars->FirstChildElement("char"); element != nullptr;
         element = element->NextSiblingElement("char"))
    {
        // An element without an id, or with a negative one, is skipped; cast to unsigned, -1 would
        // become the key 4294967295.
        int32_t code = -1;
        if (element->Attribute("id", &code) == nullptr || code < 0)
            continue;
        FontGlyph glyph;
        glyph.x = IntAttribute(element, "x");
        glyph.y = IntAttribute(element, "y");
        glyph.width = IntAttribute(element, "width");
        glyph.height = IntAttribute(element, "height");
        glyph.xOffset = IntAttribute(element, "xoffset");
        glyph.yOffset = IntAttribute(element, "yoffset");
        glyph.advance = IntAttribute(element, "xadvance") + 6.0f;
        int32_t page = 0;
        element->Attribute("page", &page);
        glyph.page = page;
        glyph.fromXml = true;
        // 32 is the ordinary space and 0x3000 the ideographic one; when a file has both, the later
        // element sets the space advance.
        AddGlyph(static_cast<uint32_t>(code), glyph, code == 32 || code == 0x3000);
    }
    return true;
}

bool BitmapFont::ReadDef(int32_t index, const BLWString& fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFontFile(fileName + u".def", bytes))
        return false;
    constexpr size_t kRecord = 10;
    // A shorter tail is dropped: 25 bytes give two records and the last five are ignored.
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord)
    {
        const uint8_t* record = bytes.data() + at;
        const uint32_t code = static_cast<uint32_t>(record[0] | (record[1] << 8));
        const float left = Le16(record + 2);
        const float top = Le16(record + 4);
        const float right = Le16(record + 6);
        const float bottom = Le16(record + 8);
        FontGlyph glyph;
        glyph.x = left;
        glyph.y = top;
        // The right and bottom edges are exclusive: left 10 and right 18 give a width of 8, which
        // is also the advance.
        glyph.width = right - left;
        glyph.height = bottom - top;
        glyph.advance = glyph.width;
        glyph.page = index;
        AddGlyph(code, glyph, code == 32);
    }
    return true;
}

// ---- Glyphs

const FontGlyph& BitmapFont::GetGlyph(uint16_t code) const
{
    if (const auto* node = mGlyphs.Find(code))
        return node->mValue;
    if (const auto* node = mGlyphs.Find(0))
        return node->mValue;
    if (const auto* node = mGlyphs.GetRootNode())
        return node->mValue;
    return ZeroGlyph();
}

float BitmapFont::GetAdvance(uint16_t code, bool useDefaultFont, float height) const
{
    const BitmapFont* font = this;
    if (useDefaultFont)
    {
        TextManager* texts = TextManager::GetInstance();
        font = texts != nullptr ? texts->GetDefaultFont() : nullptr;
        if (font == nullptr)
            return 0.0f;
    }
    const FontGlyph& glyph = font->GetGlyph(code);
    if (glyph.fromXml)
        return glyph.advance;
    // a glyph without height has no width at any text height
    if (glyph.height <= 0.0f)
        return 0.0f;
    // A glyph 8 wide and 16 high advances by 16 at a text height of 32.
    return glyph.width * height / glyph.height;
}

// ---- Page sets

FontPageSet* BitmapFont::LoadPageSet() const
{
    const int32_t count = CountFontFiles(mName);
    auto* set = BLOrOutOfMemory("TextManager", __LINE__,
                                [&]
                                {
                                    // The unique_ptr frees the set if resizing its pages throws.
                                    auto made = std::make_unique<FontPageSet>();
                                    made->pages.resize(static_cast<size_t>(count));
                                    return made.release();
                                });
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (int32_t i = 0; i < count && bitmaps != nullptr; ++i)
    {
        ManagedBitmap* bitmap = bitmaps->LoadBitmap(FileName(mName, i, count), 1, 2);
        if (bitmap != nullptr)
        {
            bitmap->SetBlend(2, 1.0f);
            bitmap->SetRenderFlag(true);
        }
        // A page whose bitmap did not load stays in the set with a null pointer, so the indices of
        // the other pages do not shift.
        set->pages[static_cast<size_t>(i)].bitmap = bitmap;
    }
    return set;
}

void BitmapFont::DestroyPageSet(FontPageSet* set)
{
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (FontPage& page : set->pages)
    {
        if (page.bitmap == nullptr)
            continue;
        page.bitmap->SetVisible(false);
        if (bitmaps != nullptr)
            bitmaps->ReleaseBitmap(page.bitmap);
        page.bitmap = nullptr;
    }
    delete set;
}

FontPageSet* BitmapFont::GetPageSet(int32_t key)
{
    for (FontPageSet* set : mActive)
    {
        if (set->key == key)
            return set;
    }
    FontPageSet* set = nullptr;
    if (!mPooled.empty())
    {
        // RecyclePageSets returns sets in their order of use. If layers 5 and 9 used sets A and B
        // and the pool was otherwise empty, asking for 5 and then 9 in the next frame gives A and
        // B again.
        set = mPooled.front();
        mPooled.erase(mPooled.begin());
    }
    else
    {
        set = LoadPageSet();
    }
    set->key = key;
    set->active = true;
    for (FontPage& page : set->pages)
    {
        if (page.bitmap != nullptr)
            page.bitmap->SetLayer(key);
    }
    mActive.push_back(set);
    return set;
}

void BitmapFont::RecyclePageSets()
{
    for (FontPageSet* set : mActive)
    {
        for (FontPage& page : set->pages)
        {
            // The switch comes first, so the count cleared is that of the buffer about to be
            // filled; the quads just handed over stay until the set is recycled again.
            page.current ^= 1;
            page.counts[page.current] = 0;
        }
        set->active = false;
        mPooled.push_back(set);
    }
    mActive.clear();
}

// Pooled sets are visited too: their count is 0 since recycling, so their bitmaps are hidden. A
// page left visible without queued quads would be drawn by ManagedBitmap::Draw as a plain
// rectangle of its texture.
void BitmapFont::SubmitPageSets()
{
    for (const std::vector<FontPageSet*>* sets : {&mActive, &mPooled})
    {
        for (FontPageSet* set : *sets)
        {
            for (FontPage& page : set->pages)
            {
                if (page.bitmap == nullptr)
                    continue;
                const int32_t count = page.GetCount();
                if (count > 0)
                {
                    page.bitmap->AddQuads(page.buffers[page.current].data(), count);
                    page.bitmap->SetVisible(true);
                }
                else
                {
                    page.bitmap->SetVisible(false);
                }
            }
        }
    }
}

void BitmapFont::ReleasePageSets()
{
    // Acts only on a font marked by Precache, and only on pooled sets, since active ones may hold
    // quads of the current frame. A later GetPageSet loads a new set when the pool is empty.
    if (!mPrecached)
        return;
    for (FontPageSet* set : mPooled)
        DestroyPageSet(set);
    mPooled.clear();
    mPrecached = false;
}

void BitmapFont::Precache()
{
    // When a set exists, its page textures have already been requested, so only the flag is set.
    if (mActive.empty() && mPooled.empty())
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->PrecacheTexture(mName);
    }
    mPrecached = true;
}

// ---- Console commands

bool PrecacheFontCommand(const BLString& args)
{
    const BLTokenizer words(args);
    TextManager* texts = TextManager::GetInstance();
    if (words.Count() != 1 || texts == nullptr)
    {
        ConsolePrint("?Usage: PrecacheFont [FontName]");
        return false;
    }
    BitmapFont* font = texts->SetFont(words.GetToken(0).ToWide());
    if (font != nullptr)
        font->Precache();
    return true;
}

bool UncacheFontsCommand(const BLString& args)
{
    const BLTokenizer words(args);
    if (words.Count() != 0)
    {
        ConsolePrint("?Usage: UncacheFonts");
        return false;
    }
    if (TextManager* texts = TextManager::GetInstance())
        texts->ForEachFont([](BitmapFont& font) { font.ReleasePageSets(); });
    return true;
}
