#pragma once
// The TGA image cache: the pixels of ".tga" files by file name, for the
// decals and detail polygons that the terrain painter bakes into the floor.
//
// - A file is read once, on its first Acquire, and stays cached until Clear;
//   Release keeps it. A file that cannot be read is cached as an empty image
//   (no pixels, width and height 0), so it is not looked for again.
// - Names compare without regard to case.
// - Threads: an image, once cached, never changes and is not freed before
//   Clear, so the painter reads images on its own thread without a lock.
//   The map itself is locked, so look-ups may come from any thread; reading
//   a file that is not cached yet goes through the file system, which is
//   the main thread's. Clear runs at shutdown, after painting has stopped.
// The game systems' start-up creates the cache and their shutdown clears and
// deletes it; an exit holder deletes it at process end when the shutdown did
// not.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Pixels of one TGA file, row 0 at the top, each pixel 32 bits with the
// bytes blue, green, red, alpha in memory.
class TgaImage
{
public:
    // Reads an uncompressed 24- or 32-bit file (image type 2). False, and
    // the image left empty, for anything else, a header or pixel block cut
    // short, or a file that is missing.
    bool Load(const BLWString& path);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    // 3 or 4 as in the file; 0 while empty.
    int32_t GetBytesPerPixel() const { return mBytesPerPixel; }
    bool IsEmpty() const { return mPixels.empty(); }
    const uint32_t* GetPixels() const { return mPixels.empty() ? nullptr : mPixels.data(); }
    // The pixel at column x of row y (0 outside).
    uint32_t GetPixel(int32_t x, int32_t y) const;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBytesPerPixel = 0;
    std::vector<uint32_t> mPixels;
};

class TgaImageCache : public BLSingleton<TgaImageCache>
{
public:
    TgaImageCache() = default;
    virtual ~TgaImageCache();

    // The cached image of the file, read on first use; never null. A file
    // that cannot be read says "Didn't found TGA with filename <path>" once.
    const TgaImage* Acquire(const BLWString& path);
    // Images stay cached until Clear.
    void Release(const TgaImage* image) { (void)image; }
    // Deletes every image; only when nothing reads them any more.
    void Clear();
    int32_t GetCount() const;

private:
    struct LessNoCase
    {
        bool operator()(const BLWString& a, const BLWString& b) const { return BLWString::LessNoCase(a, b); }
    };

    mutable std::mutex mLock;
    std::map<BLWString, std::unique_ptr<TgaImage>, LessNoCase> mImages;
};
