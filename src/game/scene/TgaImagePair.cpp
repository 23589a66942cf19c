/*
 * Derives the diffuse and normal file names of a ground texture and holds the two cached images
 * for them. The pair has no destructor, so its owner has to call Release when it is done.
 */
#include "game/scene/TgaImagePair.h"

#include "game/scene/TgaImageCache.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/BLWString.h"

#include <string_view>

void GroundTextureFiles(const BLString& path, BLString& diffuse, BLString& normal)
{
    const BLSplitPath split(path);
    const BLString folder = split.mDevice + split.mDirectory;
    const std::string_view text(path.GetText() != nullptr ? path.GetText() : "");
    if (text.find("_c.tga") != std::string_view::npos || text.find("_c.dds") != std::string_view::npos)
    {
        diffuse = folder + split.mName + ".tga";
        // Cutting two characters drops the "_c": "oil_c.dds" has the name "oil_c", which leaves
        // "oil" and gives "oil_n.tga".
        normal = folder + split.mName.Left(split.mName.Length() - 2) + "_n.tga";
    }
    else
    {
        diffuse = folder + split.mName + "_c.tga";
        normal = folder + split.mName + "_n.tga";
    }
}

void TgaImagePair::Acquire(const BLString& diffuseFile, const BLString& normalFile)
{
    // Goes first, because the pointers to the held images are overwritten below.
    Release();
    if (TgaImageCache* cache = TgaImageCache::GetInstance())
    {
        diffuse = cache->Acquire(BLWString(diffuseFile.GetText()));
        normal = cache->Acquire(BLWString(normalFile.GetText()));
    }
}

void TgaImagePair::Release()
{
    if (TgaImageCache* cache = TgaImageCache::GetInstance())
    {
        cache->Release(diffuse);
        cache->Release(normal);
    }
    // Nulled so that a second Release does not give the same images back twice.
    diffuse = nullptr;
    normal = nullptr;
}
