#pragma once
// Textures: images loaded by file name through the kit's file reader and
// shared through the "Textures" resource manager, and renderable textures
// (render targets) made in code. Headless, a texture is its name, its size
// and its format; the pixels stay with the backend that draws them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

enum class TextureFormat : int32_t
{
    Rgba8,
    Rgba16F,
    DepthStencil,
};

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

private:
    std::string mName;
    int32_t mWidth;
    int32_t mHeight;
    TextureFormat mFormat;
    bool mRenderable;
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
    void Clear() { mTextures.clear(); }

private:
    std::map<std::string, std::shared_ptr<Texture>> mTextures;
    std::shared_ptr<Texture> mNeutralNormal;
};

TextureManager& GetTextureManager();

} // namespace kit
