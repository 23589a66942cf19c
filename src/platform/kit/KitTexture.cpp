/*
 * Finds image sizes from file headers, caches file textures by folded name, and stores pixel data
 * handed in by callers. Loading a file keeps its dimensions but decodes no pixels. The manager
 * remembers failed names as well as loaded textures, and reloading writes into the existing
 * texture objects so that their holders see the change. Textures created by size rather than from
 * a file stay out of the cache.
 */
#include "platform/kit/KitTexture.h"

#include "platform/kit/KitFile.h"
#include "platform/system/SysCharCase.h"

#include <algorithm>
#include <cstring>
#include <squish.h>

namespace kit
{

namespace
{

// Gives spellings of one path the same key: "Art\Wall.PNG" becomes "art/wall.png". The file itself
// is still opened under the name the caller gave.
std::string TextureKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
    {
        if (c == '\\')
            c = '/';
        c = sys::FoldLower(c);
    }
    return key;
}

// The byte readers here check no bounds; callers make sure the buffer is long enough first.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

int32_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(b[at]) | (int32_t(b[at + 1]) << 8);
}

int32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                                (uint32_t(b[at + 3]) << 24));
}

// Walks the JPEG segments from just after the two-byte start marker until a frame header gives the
// size.
bool JpegSize(const std::vector<uint8_t>& b, int32_t& width, int32_t& height)
{
    size_t at = 2;
    while (at + 4 <= b.size())
    {
        if (b[at] != 0xFF)
            return false;
        const uint8_t marker = b[at + 1];
        // These markers carry no length field. A 0xFF in the marker's place is a fill byte, so the
        // walk moves on by one and reads the next byte as the marker.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xFF)
        {
            at += (marker == 0xFF) ? 1 : 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed and
        // the next segment starts at 2 + length.
        const size_t length = (size_t(b[at + 2]) << 8) | b[at + 3];
        if (length < 2)
            return false;
        // C0 to CF are the frame headers, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditioning).
        const bool frame =
            (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (at + 9 > b.size() || length < 7)
                return false;
            // Height comes first, after the marker, the length and a precision byte. Bytes 01 E0
            // give 1 * 256 + 224 = 480.
            height = int32_t((b[at + 5] << 8) | b[at + 6]);
            width = int32_t((b[at + 7] << 8) | b[at + 8]);
            return width > 0 && height > 0;
        }
        at += 2 + length;
    }
    return false;
}

bool SizeIsSane(int32_t w, int32_t h)
{
    return w > 0 && h > 0 && w <= 65535 && h <= 65535;
}

} // namespace

// Recognizes the format by content, not by file extension. The outputs are written only on
// success.
bool ReadImageSize(const std::vector<uint8_t>& b, int32_t& width, int32_t& height)
{
    int32_t w = 0;
    int32_t h = 0;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()))
    {
        // The size opens the first chunk's data: 8 signature bytes, 4 of chunk length and 4 of
        // chunk type put the width at 16.
        w = static_cast<int32_t>(Be32(b, 16));
        h = static_cast<int32_t>(Be32(b, 20));
    }
    else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M')
    {
        w = Le32(b, 18);
        h = Le32(b, 22);
        // A negative BMP height marks rows stored top to bottom. INT32_MIN has no positive
        // counterpart, so it stays negative and the size check below refuses it.
        if (h < 0 && h != INT32_MIN)
            h = -h;
    }
    else if (b.size() >= 128 && b[0] == 'D' && b[1] == 'D' && b[2] == 'S' && b[3] == ' ' && Le32(b, 4) == 124)
    {
        // the whole 128-byte header; its height comes before its width
        h = Le32(b, 12);
        w = Le32(b, 16);
    }
    else if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8)
    {
        if (!JpegSize(b, w, h))
            return false;
    }
    else if (b.size() >= 18 &&
             (b[2] == 1 || b[2] == 2 || b[2] == 3 || b[2] == 9 || b[2] == 10 || b[2] == 11) && b[1] <= 1)
    {
        // TGA has no magic number: image types and a colour-map flag of 0 or 1
        // are the best the header offers.
        w = Le16(b, 12);
        h = Le16(b, 14);
    }
    else
    {
        return false;
    }
    // Also catches unsigned header values too large for int32_t, which have turned negative by
    // now.
    if (!SizeIsSane(w, h))
        return false;
    width = w;
    height = h;
    return true;
}

std::shared_ptr<Texture> TextureManager::Load2DTexture(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    const std::string key = TextureKey(fileName);
    const auto found = mTextures.find(key);
    if (found != mTextures.end())
        return found->second;
    // Remembered failures hold only while the file reader's change count stays the same; once it
    // moves, a name that failed may now be found.
    if (mMissReader != GetFileReaderChangeCount())
    {
        mMisses.clear();
        mMissReader = GetFileReaderChangeCount();
    }
    if (mMisses.count(key) != 0)
        return nullptr;
    std::vector<uint8_t> bytes;
    int32_t w = 0;
    int32_t h = 0;
    if (!ReadWholeFile(fileName, bytes) || !ReadImageSize(bytes, w, h))
    {
        // Later requests for this name return null without reading the file again.
        mMisses.insert(key);
        return nullptr;
    }
    // File textures are marked Rgba8, a format TextureRowBytes gives 0 for, so UpdateLevel0
    // refuses them.
    auto texture = std::make_shared<Texture>(fileName, w, h, TextureFormat::Rgba8, false);
    mTextures[key] = texture;
    return texture;
}

// Each call makes a new texture, even for a repeated name, and the caller holds the only
// reference.
std::shared_ptr<Texture> TextureManager::CreateRenderableTexture(const std::string& name, int32_t width,
                                                                 int32_t height, TextureFormat format)
{
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return nullptr;
    return std::make_shared<Texture>(name, width, height, format, true);
}

// Bytes in one tightly packed row, where a row of a DXT format is a row of 4x4 blocks. Width 5 in
// Dxt1 needs (5 + 3) / 4 = 2 blocks, or 16 bytes. A result of 0 means a bad width or a format
// without a layout here.
int32_t TextureRowBytes(TextureFormat format, int32_t width)
{
    if (width < 1)
        return 0;
    switch (format)
    {
    case TextureFormat::Bgra8:
        return width * 4;
    case TextureFormat::L8:
        return width;
    case TextureFormat::Dxt5:
        return (width + 3) / 4 * 16;
    case TextureFormat::Dxt1:
        return (width + 3) / 4 * 8;
    default:
        return 0;
    }
}

// Counts block rows for the DXT formats, matching TextureRowBytes: height 5 gives 2 rows.
int32_t TextureRowCount(TextureFormat format, int32_t height)
{
    if (height < 1)
        return 0;
    switch (format)
    {
    case TextureFormat::Bgra8:
    case TextureFormat::L8:
        return height;
    case TextureFormat::Dxt5:
    case TextureFormat::Dxt1:
        return (height + 3) / 4;
    default:
        return 0;
    }
}

// Reads 16 RGBA pixels (64 bytes) and writes 8 bytes for Dxt1 or 16 for Dxt5, so out must have
// that much room. Other formats return false with out untouched.
bool CompressDxtBlock(const uint8_t* rgba, TextureFormat format, uint8_t* out)
{
    // Squish's slowest and most accurate colour fit.
    int flags = squish::kColourIterativeClusterFit;
    if (format == TextureFormat::Dxt5)
        flags |= squish::kDxt5;
    else if (format == TextureFormat::Dxt1)
        flags |= squish::kDxt1;
    else
        return false;
    squish::Compress(rgba, out, flags);
    return true;
}

bool Texture::UpdateLevel0(const uint8_t* data, int32_t rowPitch)
{
    const int32_t rowBytes = TextureRowBytes(mFormat, mWidth);
    const int32_t rows = TextureRowCount(mFormat, mHeight);
    // The checks come before the resize, so a refused call leaves the earlier pixels in place.
    if (data == nullptr || rowBytes == 0 || rowPitch < rowBytes)
        return false;
    mLevel0.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
    // Drops the padding at the end of source rows. For Bgra8 of width 3 and a pitch of 16, 12
    // bytes are copied from offsets 0, 16, 32 to 0, 12, 24.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(mLevel0.data() + static_cast<size_t>(row) * rowBytes,
                    data + static_cast<size_t>(row) * static_cast<size_t>(rowPitch),
                    static_cast<size_t>(rowBytes));
    mUploads += 1;
    return true;
}

std::shared_ptr<Texture> TextureManager::CreateTexture(const std::string& name, int32_t width, int32_t height,
                                                       TextureFormat format)
{
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return nullptr;
    return std::make_shared<Texture>(name, width, height, format, false);
}

std::shared_ptr<Texture> TextureManager::GetNeutralNormalMap()
{
    if (!mNeutralNormal)
    {
        // its one pixel, the normal straight up, is held in memory: the name
        // stands for no file
        mNeutralNormal = std::make_shared<Texture>("<neutral normal map>", 1, 1, TextureFormat::Bgra8, false);
        // In Bgra8 order the 255 comes first as blue, the normal's z, and the 128s are the
        // midpoints for y and x.
        const uint8_t up[4] = {255, 128, 128, 255};
        mNeutralNormal->UpdateLevel0(up, 4);
    }
    return mNeutralNormal;
}

int32_t TextureManager::PurgeUnusedResources()
{
    mMisses.clear();
    int32_t purged = 0;
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        // A count of 1 means the cache holds the last reference. The neutral normal map is kept
        // outside this map and is not purged.
        if (it->second.use_count() == 1)
        {
            it = mTextures.erase(it);
            ++purged;
        }
        else
        {
            ++it;
        }
    }
    return purged;
}

// Rereads the file of every cached texture and returns how many succeeded; an entry whose file
// fails to read keeps its old contents.
int32_t TextureManager::ReloadModifiedResources()
{
    mMisses.clear();
    int32_t reloaded = 0;
    for (auto& entry : mTextures)
    {
        std::vector<uint8_t> bytes;
        int32_t w = 0;
        int32_t h = 0;
        if (!ReadWholeFile(entry.second->GetFilename(), bytes) || !ReadImageSize(bytes, w, h))
            continue;
        *entry.second = Texture(entry.second->GetFilename(), w, h, TextureFormat::Rgba8, false);
        ++reloaded;
    }
    return reloaded;
}

bool TextureManager::RefreshTexture(const std::string& fileName)
{
    const auto found = mTextures.find(TextureKey(fileName));
    if (found == mTextures.end())
        return false;
    std::vector<uint8_t> bytes;
    int32_t w = 0;
    int32_t h = 0;
    // Assigning through this reference updates the shared object, so existing holders see the new
    // size without loading again.
    Texture& texture = *found->second;
    if (!ReadWholeFile(texture.GetFilename(), bytes) || !ReadImageSize(bytes, w, h))
        return false;
    texture = Texture(texture.GetFilename(), w, h, TextureFormat::Rgba8, false);
    return true;
}

// Looks only at the cache and never touches the file.
bool TextureManager::IsLoaded(const std::string& fileName) const
{
    return mTextures.find(TextureKey(fileName)) != mTextures.end();
}

TextureManager& GetTextureManager()
{
    static TextureManager manager;
    return manager;
}

} // namespace kit
