#pragma once
// Textures: images loaded by file name through the kit's file reader and
// shared through the "Textures" resource manager, and renderable textures
// (render targets) made in code. Headless, a texture is its name, its size
// and its format; the pixels stay with the backend that draws them.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kit
{

enum class TextureFormat : int32_t
{
    Rgba8,
    Rgba16F,
    DepthStencil,
    // 32-bit words with the bytes blue, green, red, alpha
    Bgra8,
    // 4 x 4 blocks of 16 bytes (alpha) and of 8 bytes (no alpha)
    Dxt5,
    Dxt1,
    // one byte a texel (the video planes)
    L8,
};

// The bytes of one row of pixels (of blocks for the compressed formats) and
// the number of such rows in an image; 0 for the formats that keep no pixels
// in memory.
int32_t TextureRowBytes(TextureFormat format, int32_t width);
int32_t TextureRowCount(TextureFormat format, int32_t height);

// Compresses one 4 x 4 block, given as 16 pixels of R, G, B, A bytes row by
// row, with the iterative cluster fit: 16 bytes for Dxt5, 8 for Dxt1 (whose
// alpha should be 255). False for any other format.
bool CompressDxtBlock(const uint8_t* rgba, TextureFormat format, uint8_t* out);

class Texture
{
public:
    Texture(std::string name, int32_t width, int32_t height, TextureFormat format, bool renderable)
        : mName(std::move(name)), mWidth(width), mHeight(height), mFormat(format), mRenderable(renderable)
    {
    }

    const std::string& GetFilename() const { return mName; }
    int32_t GetTextureWidth() const { return mWidth; }
    int32_t GetTextureHeight() const { return mHeight; }
    TextureFormat GetFormat() const { return mFormat; }
    bool IsRenderable() const { return mRenderable; }

    // Replaces level 0 as a whole from rows rowPitch bytes apart and keeps a
    // copy of what was uploaded. False, the texture unchanged, for a format
    // without pixels in memory, a null source or a pitch below one row.
    bool UpdateLevel0(const uint8_t* data, int32_t rowPitch);
    // What the last UpdateLevel0 uploaded, rows packed; empty before.
    const std::vector<uint8_t>& GetLevel0() const { return mLevel0; }
    int32_t GetUploadCount() const { return mUploads; }

private:
    std::string mName;
    int32_t mWidth;
    int32_t mHeight;
    TextureFormat mFormat;
    bool mRenderable;
    std::vector<uint8_t> mLevel0;
    int32_t mUploads = 0;
};

// Reads the size from the header of a PNG, TGA, BMP, JPEG or DDS image.
// False for anything else or a header cut short.
bool ReadImageSize(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height);

class TextureManager
{
public:
    // The texture of a file, loaded on first request (names compare without
    // regard to case and separator); null when the file cannot be read or is
    // no image.
    std::shared_ptr<Texture> Load2DTexture(const std::string& fileName);
    // A new render target; null for a size below 1 or above 16384.
    std::shared_ptr<Texture> CreateRenderableTexture(const std::string& name, int32_t width, int32_t height,
                                                     TextureFormat format);
    // A texture of one level filled by UpdateLevel0; not shared by name, so
    // any number may carry the same name. Null for sizes outside 1 ... 16384.
    std::shared_ptr<Texture> CreateTexture(const std::string& name, int32_t width, int32_t height,
                                           TextureFormat format);
    // The flat normal map (one pixel, pointing straight out).
    std::shared_ptr<Texture> GetNeutralNormalMap();

    int32_t GetLoadedCount() const { return static_cast<int32_t>(mTextures.size()); }
    // Drops the file textures nobody else holds; returns how many.
    int32_t PurgeUnusedResources();
    // Reads every loaded file again and takes the new size; a file that is
    // gone keeps its old entry. Returns how many were reloaded.
    int32_t ReloadModifiedResources();
    // Reads one loaded texture's file again and takes its new size. False
    // when no texture of that name is loaded or its file cannot be read now
    // (the entry then keeps its old size).
    bool RefreshTexture(const std::string& fileName);
    bool IsLoaded(const std::string& fileName) const;
    void Clear()
    {
        mTextures.clear();
        mMisses.clear();
    }
    // A name that could not be loaded is not looked up again (a map's
    // labels ask for the same few names thousands of times) until the
    // misses are forgotten: by this, by each presented frame, by a purge,
    // a reload or Clear, and when the file reader changes.
    void ForgetMisses() { mMisses.clear(); }

private:
    std::map<std::string, std::shared_ptr<Texture>> mTextures;
    std::set<std::string> mMisses;
    uint64_t mMissReader = 0;
    std::shared_ptr<Texture> mNeutralNormal;
};

TextureManager& GetTextureManager();

} // namespace kit
