#pragma once
// What a ground texture (decal, detail polygon) takes from the TGA image
// cache: the names of its two image files and the images themselves, which
// the terrain painter reads.

#include "ge_baselib/BLString.h"

class TgaImage;

// The two image files of a ground texture (decals, detail polygons): a
// diffuse name ("oil_c.dds", "oil_c.tga") or a base name ("oil.tga") in
// path's folder both give oil_c.tga and oil_n.tga there.
void GroundTextureFiles(const BLString& path, BLString& diffuse, BLString& normal);

// The diffuse and normal images a decal or detail polygon holds from the
// cache (both null without a cache).
struct TgaImagePair
{
    const TgaImage* diffuse = nullptr;
    const TgaImage* normal = nullptr;

    // Releases what is held and takes the images of the two files.
    void Acquire(const BLString& diffuseFile, const BLString& normalFile);
    void Release();
};
