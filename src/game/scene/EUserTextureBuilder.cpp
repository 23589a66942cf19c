/*
 * Runs over an XML list and, for each accepted entry, decodes the source BMP to RGBA, draws the
 * group's service text over it glyph by glyph, and saves the result compressed. Picture, pen,
 * orientation and colour live in the builder, so one entry is finished before the next starts, and
 * LoadBmp has to succeed before anything is painted or saved. The FreeType library and face sit in
 * one static shared by all builders. Drawing needs a loaded font and a set size; while either is
 * missing, text measures 0 and nothing is drawn. Removal walks the same list and deletes the same
 * output names.
 */
#include "game/scene/EUserTextureBuilder.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitTexture.h"
#include "platform/system/SysDir.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <squish.h>

BLWString UserTextureFontName;

namespace
{

const char16_t kListFile[] = u"mod:Specs/userdeftextures.xml";
// A font file larger than this is not read into memory.
constexpr int32_t kMaxFontBytes = 64 * 1024 * 1024;
constexpr int32_t kBmpHeaderSize = 54;

// The process's font state: started at the first builder's construction; a
// library that does not start leaves every drawing out.
struct FontState
{
    // Set at the first attempt, whether or not it succeeded, so a failed start is not tried again.
    bool started = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // the face reads its file from this memory for as long as it lives
    std::vector<uint8_t> bytes;
    int32_t size = 0;
};

FontState& Font()
{
    static FontState state;
    return state;
}

void StartFontLibrary()
{
    FontState& font = Font();
    if (font.started)
        return;
    font.started = true;
    // A null library is the lasting mark of failure: LoadFont and BuildUserTextures both test for
    // it.
    if (FT_Init_FreeType(&font.library) != 0)
        font.library = nullptr;
}

// The whole file through the file system, following mounts; false (out
// empty) for a file that is missing, larger than the limit or read short.
bool ReadWholeFile(const BLWString& path, int64_t limit, std::vector<uint8_t>& out)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return false;
    BLFile* file = fs->Open(path, BLFM_READ, true, 0);
    if (file == nullptr)
        return false;
    // a compressed file's size is its header's claim: the buffer grows with
    // what really arrives
    const int32_t size = file->GetSize();
    // The size is checked before the read, so a file over the limit is refused without filling a
    // buffer.
    const bool ok = size >= 0 && size <= limit && file->ReadExactly(size, out);
    fs->Close(file);
    if (!ok)
        out.clear();
    return ok;
}

// Assembles the value byte by byte, so neither the alignment of p nor the host's byte order
// matters. Bytes 00 01 00 00 give 256; four FF bytes give -1.
int32_t Le32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// The "bmp" value with '/' separators.
BLWString SlashPath(const char16_t* bmp)
{
    BLWString path(bmp);
    path.Replace(u'\\', u'/');
    return path;
}

// The path with its last four characters replaced by ".dds".
BLWString DdsPath(const BLWString& path)
{
    const int32_t keep = path.Length() > 4 ? path.Length() - 4 : 0;
    return path.Left(keep) + u".dds";
}

// The engine's name of the generated texture: "mod:" and the path with '\'.
std::string EngineTextureName(const BLWString& slashPath)
{
    // The file is written through "save:" but the texture is looked up under its "mod:" name, so
    // "a/car.bmp" becomes "mod:a\car.dds" before ToOsPath converts it.
    BLWString name = BLWString(u"mod:") + DdsPath(slashPath);
    name.Replace(u'/', u'\\');
    return FSDevice::ToOsPath(name);
}

void RefreshEngineTexture(const BLWString& slashPath)
{
    kit::TextureManager& textures = kit::GetTextureManager();
    const std::string name = EngineTextureName(slashPath);
    if (textures.IsLoaded(name))
        textures.RefreshTexture(name);
}

int32_t Attribute(const BLXmlElement* element, const char* name, bool& present)
{
    int32_t value = 0;
    present = element->Attribute(name, &value) != nullptr;
    return value;
}

} // namespace

EUserTextureBuilder::EUserTextureBuilder()
{
    StartFontLibrary();
}

void EUserTextureBuilder::SetServiceText(int32_t service, const BLWString& text)
{
    if (service >= 0 && service < kServiceCount)
        mTexts[service] = text;
}

const BLWString& EUserTextureBuilder::GetServiceText(int32_t service) const
{
    static const BLWString kNone;
    return (service >= 0 && service < kServiceCount) ? mTexts[service] : kNone;
}

void EUserTextureBuilder::SetTextColor(uint8_t red, uint8_t green, uint8_t blue)
{
    mColor[0] = red;
    mColor[1] = green;
    mColor[2] = blue;
    mColor[3] = 255;
}

uint32_t EUserTextureBuilder::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    const uint8_t* p =
        &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t EUserTextureBuilder::OrientationOf(int32_t dir, bool mirror)
{
    // The sign of dir survives the remainder: 5 becomes 1, or 5 when mirrored, while an unmirrored
    // -1 stays -1 and is refused by PenStart.
    return dir % 4 + (mirror ? 4 : 0);
}

uint8_t EUserTextureBuilder::ClampChannel(bool present, int32_t number)
{
    if (!present || number >= 255)
        return 255;
    if (number < 1)
        return 0;
    return static_cast<uint8_t>(number);
}

// h is half the text width and j the distance from the box centre to the baseline. Each case steps
// back by h along its writing direction, which has to match the way DrawChar moves the pen for the
// same orientation. With centre (100, 50), h 20 and j 7, orientation 0 starts at (80, 57) and runs
// right, 1 starts at (93, 30) and runs down, and 4 starts at (120, 57) and runs left.
bool EUserTextureBuilder::PenStart(int32_t orientation, int32_t cx, int32_t cy, int32_t h, int32_t j,
                                   int32_t& x, int32_t& y)
{
    switch (orientation)
    {
    case 0:
        x = cx - h, y = cy + j;
        return true;
    case 1:
        x = cx - j, y = cy - h;
        return true;
    case 2:
        x = cx + h, y = cy - j;
        return true;
    case 3:
        x = cx + j, y = cy + h;
        return true;
    case 4:
        x = cx + h, y = cy + j;
        return true;
    case 5:
        x = cx - j, y = cy + h;
        return true;
    case 6:
        x = cx - h, y = cy - j;
        return true;
    case 7:
        x = cx + j, y = cy - h;
        return true;
    default:
        return false;
    }
}

bool EUserTextureBuilder::IsSafeOutputPath(const BLWString& bmp)
{
    const BLWString path = SlashPath(bmp.GetText());
    const int32_t n = path.Length();
    if (n == 0 || path.GetAt(0) == u'/' || path.Find(u':') >= 0)
        return false;
    int32_t start = 0;
    // Running to i == n treats the end of the path as a separator, so a closing ".." is tested
    // too. For "a/../b" the component from 2 to 4 is ".." and the path is refused; "a/..b" has a
    // three-character component and passes.
    for (int32_t i = 0; i <= n; ++i)
    {
        if (i < n && path.GetAt(i) != u'/')
            continue;
        if (i - start == 2 && path.GetAt(start) == u'.' && path.GetAt(start + 1) == u'.')
            return false;
        start = i + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Font

bool EUserTextureBuilder::LoadFont(const BLWString& path)
{
    if (path.EqualsNoCase(UserTextureFontName))
        return true;
    FontState& font = Font();
    std::vector<uint8_t> bytes;
    FT_Face face = nullptr;
    // FreeType does not copy the font data: the face reads from the vector's buffer. The new bytes
    // and face stay in locals until the face has opened, so a failure does not pull memory from
    // under a face in use.
    if (font.library == nullptr || !ReadWholeFile(path, kMaxFontBytes, bytes) || bytes.empty() ||
        FT_New_Memory_Face(font.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    {
        UserTextureFontName = BLWString();
        return false;
    }
    // The old face goes before its bytes do: after the swap below they sit in the local vector and
    // are freed on return.
    if (font.face != nullptr)
        FT_Done_Face(font.face);
    font.face = face;
    // Swapping vectors hands over the buffer without moving it, so the address given to FreeType
    // stays valid; a copy would not keep it.
    font.bytes.swap(bytes);
    // A new face has no size set. Without this reset SetFontSize could see the same number as
    // before, return early and leave the face unsized.
    font.size = 0;
    UserTextureFontName = path;
    return true;
}

void EUserTextureBuilder::SetFontSize(int32_t size)
{
    FontState& font = Font();
    if (font.face == nullptr || size == font.size)
        return;
    // FreeType takes 1/64 points, here at 96 dots per inch: size 12 is passed as 768 and gives 12
    // * 96 / 72 = 16 pixels per em.
    FT_Set_Char_Size(font.face, static_cast<FT_F26Dot6>(size) * 64, static_cast<FT_F26Dot6>(size) * 64, 96,
                     96);
    font.size = size;
}

// Adds up the same truncated advances by which DrawChar moves the pen, so the centring in
// PaintTexts fits what is drawn. A character whose glyph does not load adds nothing, just as it
// moves nothing when drawn.
int32_t EUserTextureBuilder::MeasureText(const BLWString& text) const
{
    FontState& font = Font();
    if (font.face == nullptr || font.size == 0)
        return 0;
    int32_t width = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (FT_Load_Char(font.face, text.GetAt(i), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int32_t>(font.face->glyph->advance.x / 64);
    }
    return width;
}

void EUserTextureBuilder::DrawText(int32_t x, int32_t y, const BLWString& text)
{
    mPenX = x;
    mPenY = y;
    for (int32_t i = 0; i < text.Length(); ++i)
        DrawChar(text.GetAt(i));
}

void EUserTextureBuilder::PutPixel(int32_t x, int32_t y, uint8_t coverage)
{
    // Glyph parts beyond the edge are cut off here, so DrawChar need not clip. With no picture,
    // width and height are 0 and the empty vector is not indexed.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    uint8_t* p =
        &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    for (int c = 0; c < 3; ++c)
        p[c] = Blend(mColor[c], p[c], coverage);
    p[3] = 255;
}

// Coverage 0 returns the old value and 255 the text value exactly; the 0.5 turns truncation into
// rounding. Text 200 over 100 at coverage 128 gives about 100.4 + 49.8 + 0.5 = 150.7, stored as
// 150.
uint8_t EUserTextureBuilder::Blend(uint8_t text, uint8_t old, uint8_t coverage)
{
    const float a = static_cast<float>(coverage) / 255.0f;
    return static_cast<uint8_t>(static_cast<float>(text) * a + static_cast<float>(old) * (1.0f - a) + 0.5f);
}

// Renders one glyph, maps its pixels through the current orientation and then moves the pen by its
// advance. A glyph without a gray bitmap, such as a space, draws nothing but still moves the pen;
// one that fails to load does neither.
void EUserTextureBuilder::DrawChar(char16_t character)
{
    FontState& font = Font();
    if (font.face == nullptr || font.size == 0)
        return;
    if (FT_Load_Char(font.face, character, FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot glyph = font.face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int32_t px = mPenX;
    const int32_t py = mPenY;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr)
    {
        const int32_t rows = static_cast<int32_t>(bitmap.rows);
        const int32_t columns = static_cast<int32_t>(bitmap.width);
        const int32_t pitch = bitmap.pitch;
        for (int32_t r = 0; r < rows; ++r)
        {
            // rows may be padded: each starts a pitch after the one above
            // it, and a negative pitch stores them bottom row first
            const int64_t rowIndex = pitch >= 0 ? r : rows - 1 - r;
            const uint8_t* row = bitmap.buffer + rowIndex * (pitch >= 0 ? pitch : -pitch);
            for (int32_t c = 0; c < columns; ++c)
            {
                // u runs right from the pen and v runs down from the baseline, so pixels above the
                // baseline have a negative v. For u 3 and v -10, orientation 0 lands at (px + 3,
                // py - 10), 1 turns that to (px + 10, py + 3), and 4 mirrors it to (px - 3, py -
                // 10).
                const int32_t u = glyph->bitmap_left + c;
                const int32_t v = r - glyph->bitmap_top;
                int32_t x = 0;
                int32_t y = 0;
                switch (mOrientation)
                {
                case 0:
                    x = px + u, y = py + v;
                    break;
                case 1:
                    x = px - v, y = py + u;
                    break;
                case 2:
                    x = px - u, y = py - v;
                    break;
                case 3:
                    x = px + v, y = py - u;
                    break;
                case 4:
                    x = px - u, y = py + v;
                    break;
                case 5:
                    x = px - v, y = py - u;
                    break;
                case 6:
                    x = px + u, y = py - v;
                    break;
                case 7:
                    x = px + v, y = py + u;
                    break;
                default:
                    continue;
                }
                PutPixel(x, y, row[c]);
            }
        }
    }
    const int32_t ax = static_cast<int32_t>(glyph->advance.x / 64);
    const int32_t ay = static_cast<int32_t>(glyph->advance.y / 64);
    // The advance is turned by the same mapping as the pixels, or the letters of a turned text
    // would not line up. An orientation outside 0..7 leaves the pen where it is.
    switch (mOrientation)
    {
    case 0:
        mPenX += ax, mPenY += ay;
        break;
    case 1:
        mPenX -= ay, mPenY += ax;
        break;
    case 2:
        mPenX -= ax, mPenY -= ay;
        break;
    case 3:
        mPenX += ay, mPenY -= ax;
        break;
    case 4:
        mPenX -= ax, mPenY += ay;
        break;
    case 5:
        mPenX -= ay, mPenY -= ax;
        break;
    case 6:
        mPenX += ax, mPenY -= ay;
        break;
    case 7:
        mPenX += ay, mPenY += ax;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Pictures

bool EUserTextureBuilder::LoadBmp(const BLWString& path)
{
    // The old picture goes first, so any failure below leaves no pixels and SaveDds has nothing to
    // write.
    mPixels.clear();
    mWidth = mHeight = 0;

    // the largest file a picture of the accepted size can need
    constexpr int64_t kMaxFile = kBmpHeaderSize + 256 * 4 + kMaxPixels * 4 + kMaxSide * 4;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, kMaxFile, file) || file.size() <= static_cast<size_t>(kBmpHeaderSize) ||
        file[0] != 'B' || file[1] != 'M')
        return false;
    const int64_t width = Le32(&file[18]);
    const int64_t height = Le32(&file[22]);
    const int32_t bits = file[28] | (file[29] << 8);
    int64_t palette = 0;
    switch (bits)
    {
    case 1:
        palette = 2;
        break;
    case 4:
        palette = 16;
        break;
    case 8:
        palette = 256;
        break;
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // a top-down picture has a negative height and is refused with the rest
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return false;
    // Each row is padded to a multiple of four bytes: width 5 at 24 bits needs 15 bytes, and (120
    // + 31) / 32 * 4 gives 16.
    const int64_t rowSize = (width * bits + 31) / 32 * 4;
    const int64_t paletteAt = kBmpHeaderSize;
    const int64_t pixelsAt = paletteAt + palette * 4;
    // From here on the file is known to hold the full palette and all rows, so the loops below
    // index it without further tests.
    if (static_cast<int64_t>(file.size()) < pixelsAt + height * rowSize)
        return false;

    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    std::vector<uint8_t> pixels(w * h * 4);
    bool anyAlpha = false;
    for (size_t y = 0; y < h; ++y)
    {
        // rows are stored bottom-up
        const uint8_t* in = &file[static_cast<size_t>(pixelsAt) + (h - 1 - y) * static_cast<size_t>(rowSize)];
        uint8_t* out = &pixels[y * w * 4];
        for (size_t x = 0; x < w; ++x, out += 4)
        {
            if (bits >= 24)
            {
                const uint8_t* p = in + x * static_cast<size_t>(bits / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = bits == 32 ? p[3] : 255;
                anyAlpha = anyAlpha || out[3] != 0;
                continue;
            }
            // the leftmost pixel sits in the highest bits of its byte
            const size_t bit = x * static_cast<size_t>(bits);
            const uint8_t byte = in[bit / 8];
            // At 4 bits, pixel 1 starts at bit 4, so shift is 8 - 4 - 4 = 0 and the low half of
            // byte 0 is used; pixel 0 has shift 4 and gets the high half.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            const size_t index = (byte >> shift) & ((1u << bits) - 1u);
            const uint8_t* entry = &file[static_cast<size_t>(paletteAt) + index * 4];
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            out[3] = 255;
        }
    }
    // A 32-bit picture whose alpha is 0 throughout is taken as having no alpha and made opaque;
    // otherwise it would come out wholly transparent. One nonzero alpha is enough to keep the
    // stored values.
    if (bits == 32 && !anyAlpha)
    {
        for (size_t i = 0; i < w * h; ++i)
            pixels[i * 4 + 3] = 255;
    }
    for (size_t i = 0; i < w * h; ++i)
    {
        uint8_t* p = &pixels[i * 4];
        // Pure blue is the key colour for transparency: those pixels become all zero, alpha
        // included. This has to follow the alpha step above, which could otherwise make them
        // opaque again.
        if (p[0] == 0 && p[1] == 0 && p[2] == 255)
            std::memset(p, 0, 4);
    }
    mPixels.swap(pixels);
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);
    return true;
}

bool EUserTextureBuilder::SaveDds(const BLWString& url) const
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (mPixels.empty() || fs == nullptr)
        return false;
    // DXT1 takes 8 bytes per block of 4 by 4 pixels, with partial blocks counted whole: 256 by 128
    // needs 64 * 32 * 8 = 16384 bytes.
    const int blockBytes = squish::GetStorageRequirements(mWidth, mHeight, squish::kDxt1);
    // The 128 bytes in front are the 4-byte magic and the 124-byte header; zero filling covers the
    // fields not set below.
    std::vector<uint8_t> bytes(128 + static_cast<size_t>(blockBytes), 0);
    uint8_t* header = bytes.data();
    std::memcpy(header, "DDS ", 4);
    PutLe32(header + 4, 124);
    PutLe32(header + 8, 4103);
    PutLe32(header + 12, static_cast<uint32_t>(mHeight));
    PutLe32(header + 16, static_cast<uint32_t>(mWidth));
    // pitch, depth, mipmap count and eleven reserved words stay 0
    PutLe32(header + 76, 32);
    PutLe32(header + 80, 5);
    std::memcpy(header + 84, "DXT1", 4);
    PutLe32(header + 92, 0xff0000u);
    PutLe32(header + 96, 0xff00u);
    PutLe32(header + 100, 0xffu);
    PutLe32(header + 104, 0xff000000u);
    PutLe32(header + 108, 4096);
    // In DXT1 mode squish makes pixels with an alpha below 128 transparent, which is how the
    // zeroed key pixels of LoadBmp stay see-through.
    squish::CompressImage(mPixels.data(), mWidth, mHeight, bytes.data() + 128, squish::kDxt1);

    BLFile* file = fs->Open(url, BLFM_WRITE, false, 0);
    if (file == nullptr)
        return false;
    const bool written =
        file->Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    // Close stands first so that the file is closed after a short write too; both must succeed.
    return fs->Close(file) && written;
}

// ---------------------------------------------------------------------------
// The list

BLXmlElement* EUserTextureBuilder::OpenList(BLXmlDocument& document, bool withFont)
{
    if (!document.LoadFile(kListFile))
    {
        ConsolePrintf("?Could not load userdeftextures.xml");
        return nullptr;
    }
    BLXmlElement* root = document.RootElement();
    if (root == nullptr)
    {
        ConsolePrintf("?No root element found in userdeftextures.xml");
        return nullptr;
    }
    // Building asks for the font attribute; removal passes false, since deleting needs no font.
    if (withFont && root->Attribute("font") == nullptr)
    {
        ConsolePrintf("?No font found in root element of userdeftextures.xml");
        return nullptr;
    }
    return root;
}

int32_t EUserTextureBuilder::GroupService(const BLXmlElement* group)
{
    // The order must follow the Service enum: the index found here picks the text from mTexts.
    static const char16_t* const kNames[kServiceCount] = {u"FireDept", u"Police", u"Ambulance", u"TEC"};
    const char16_t* name = group->Attribute("name");
    if (name == nullptr)
    {
        ConsolePrintf("?Vehiclegroup without name");
        return -1;
    }
    for (int32_t service = 0; service < kServiceCount; ++service)
    {
        if (BLWString::CompareNoCase(name, kNames[service]) == 0)
            return service;
    }
    ConsolePrintf("?Unknown vehicle group name");
    return -1;
}

void EUserTextureBuilder::PaintTexts(const BLXmlElement* texture, const BLWString& text)
{
    static const char* const kRequired[] = {"x", "y", "width", "height", "size"};
    for (const BLXmlElement* element = texture->FirstChildElement("text"); element != nullptr;
         element = element->NextSiblingElement("text"))
    {
        int32_t values[5] = {};
        bool missing = false;
        for (int k = 0; k < 5 && !missing; ++k)
        {
            bool present = false;
            values[k] = Attribute(element, kRequired[k], present);
            if (!present)
            {
                ConsolePrintf("?Text without %s", kRequired[k]);
                missing = true;
            }
        }
        if (missing)
            continue;
        bool present = false;
        // an absent "dir" or "mirror" reads 0
        const int32_t dir = Attribute(element, "dir", present);
        const int32_t mirror = Attribute(element, "mirror", present);
        mOrientation = OrientationOf(dir, mirror != 0);
        uint8_t rgb[3] = {};
        static const char* const kChannels[3] = {"red", "green", "blue"};
        for (int c = 0; c < 3; ++c)
        {
            const int32_t value = Attribute(element, kChannels[c], present);
            rgb[c] = ClampChannel(present, value);
        }
        SetTextColor(rgb[0], rgb[1], rgb[2]);

        // The size has to be set before measuring, because both the width and the metrics read
        // below belong to the face's current size.
        SetFontSize(values[4]);
        const int32_t w = MeasureText(text);
        int32_t d = 0;
        int32_t j = 0;
        if (FT_Face face = Font().face; face != nullptr && face->size != nullptr)
        {
            // Ascender and descender are in 1/64 pixel, the descender negative below the baseline.
            // An ascender of 1200 gives 19 and a descender of -300 gives d = 4, so j is (19 - 4) /
            // 2 = 7: upright text has its baseline 7 pixels below the centre, which puts the
            // letters in the middle.
            const FT_Size_Metrics& metrics = face->size->metrics;
            d = static_cast<int32_t>((metrics.descender + 32) / -64);
            j = (static_cast<int32_t>((metrics.ascender + 32) / 64) - d) / 2;
        }
        const int32_t cx = values[0] + values[2] / 2;
        const int32_t cy = values[1] + values[3] / 2;
        int32_t x = 0;
        int32_t y = 0;
        if (!PenStart(mOrientation, cx, cy, w / 2, j, x, y))
            continue;
        DrawText(x, y, text);
    }
}

bool EUserTextureBuilder::CreateSaveFolders(const BLWString& bmp) const
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    const BLWString path = SlashPath(bmp.GetText());
    for (int32_t i = 0; i < path.Length(); ++i)
    {
        if (path.GetAt(i) != u'/' || i == 0)
            continue;
        // For "a/b/car.bmp" this makes "save:a" and then "save:a/b", parents first; the last
        // component is the file name and gets no folder.
        const BLWString folder = BLWString(u"save:") + path.Left(i);
        fs->CreateDirectory(folder);
        // a folder that was there already is as good as a new one
        if (!sys::IsFolder(FSDevice::ToOsPath(fs->GetRealPath(folder))))
        {
            ConsolePrintf("?Could not create save directory for %S", bmp.GetText());
            return false;
        }
    }
    return true;
}

template <typename Visit>
void EUserTextureBuilder::ForEachTexture(const BLXmlElement* root, Visit&& visit)
{
    for (const BLXmlElement* group = root->FirstChildElement("vehiclegroup"); group != nullptr;
         group = group->NextSiblingElement("vehiclegroup"))
    {
        const int32_t service = GroupService(group);
        if (service < 0)
            continue;
        for (const BLXmlElement* texture = group->FirstChildElement("texture"); texture != nullptr;
             texture = texture->NextSiblingElement("texture"))
        {
            const char16_t* bmp = texture->Attribute("bmp");
            if (bmp == nullptr)
            {
                ConsolePrintf("?Texture without bmp");
                continue;
            }
            // Both visitors write or delete by this path, so the test has to come before visit.
            if (!IsSafeOutputPath(bmp))
            {
                ConsolePrintf("?Refused texture path outside the save folder: %S", bmp);
                continue;
            }
            visit(service, texture, bmp);
        }
    }
}

void EUserTextureBuilder::BuildUserTextures()
{
    if (Font().library == nullptr || BLFileSystem::GetInstance() == nullptr)
        return;
    BLXmlDocument document;
    BLXmlElement* root = OpenList(document, true);
    if (root == nullptr)
        return;
    LoadFont(BLWString(root->Attribute("font")));
    BLFileSystem* fs = BLFileSystem::GetInstance();
    // A return in the visitor ends the work on one texture; the walk goes on with the next.
    ForEachTexture(root,
                   [&](int32_t service, const BLXmlElement* texture, const char16_t* bmp)
                   {
                       const BLWString real = fs->TransformFilename(BLWString(u"base:") + BLWString(bmp));
                       if (real.IsEmpty() || !LoadBmp(real))
                       {
                           ConsolePrintf("?Could not load %S", bmp);
                           return;
                       }
                       PaintTexts(texture, mTexts[service]);
                       if (!CreateSaveFolders(bmp))
                           return;
                       const BLWString slash = SlashPath(bmp);
                       if (!SaveDds(BLWString(u"save:") + DdsPath(slash)))
                       {
                           ConsolePrintf("?Could not write %S", bmp);
                           return;
                       }
                       // The refresh comes last, once SaveDds has closed the file, so that the
                       // engine reloads the finished texture.
                       RefreshEngineTexture(slash);
                   });
}

void EUserTextureBuilder::RemoveUserTextures()
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    BLXmlDocument document;
    BLXmlElement* root = OpenList(document, false);
    if (root == nullptr)
        return;
    // The refresh does not depend on whether there was a file to delete; the deletion comes first
    // so that the engine does not reload the texture about to be removed.
    ForEachTexture(root,
                   [&](int32_t, const BLXmlElement*, const char16_t* bmp)
                   {
                       const BLWString slash = SlashPath(bmp);
                       fs->Delete(BLWString(u"save:") + DdsPath(slash), false);
                       RefreshEngineTexture(slash);
                   });
}
