/*
 * Decodes TGA files into 32-bit pixels and keeps the results in a map by path. Acquire holds the
 * lock over both look-up and load, and stores the image even when loading failed, so callers get a
 * pointer in either case and tell failure by the image being empty.
 */
#include "game/scene/TgaImageCache.h"

#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLTgaHeader.h"

namespace
{

// Closes the file when the load ends, whichever way.
struct FileCloser
{
    BLFileSystem* fs;
    BLFile* file;
    ~FileCloser()
    {
        if (file != nullptr)
            fs->Close(file);
    }
};

} // namespace

bool TgaImage::Load(const BLWString& path)
{
    // Emptied first, so that each early return below leaves an empty image, even when the object
    // held pixels before.
    mWidth = mHeight = mBytesPerPixel = 0;
    mPixels.clear();
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return false;
    // The closer takes the file before any test, so every return from here on closes it.
    FileCloser closer{fs, fs->Open(path, BLFM_READ, true, 0)};
    BLFile* file = closer.file;
    if (file == nullptr)
        return false;
    uint8_t bytes[BLTgaHeader::kSize];
    if (file->Read(bytes, BLTgaHeader::kSize) != BLTgaHeader::kSize)
        return false;
    BLTgaHeader header;
    header.Parse(bytes);
    if (header.imageType != BLTgaHeader::kTypeTrueColor ||
        (header.bitsPerPixel != 24 && header.bitsPerPixel != 32))
        return false;
    // The image-ID field and a colour map lie between header and pixels. A
    // header that promises more than the file holds is refused before
    // anything is allocated.
    const int64_t skipped = header.GetSkippedBytes();
    const int64_t pixelBytes = header.GetPixelBytes();
    // The header is already consumed, so this counts what follows it. A 64 by 64 image at 32 bits
    // needs 16384 bytes here, plus whatever is skipped.
    const int64_t left = static_cast<int64_t>(file->GetSize()) - file->GetPosition();
    if (skipped + pixelBytes > left)
        return false;
    if (skipped > 0)
        file->Seek(static_cast<int32_t>(skipped), 2);
    std::vector<uint8_t> raw;
    if (!maprecord::ReadBytes(file, pixelBytes, raw))
        return false;

    const int32_t w = header.width;
    const int32_t h = header.height;
    const int32_t step = header.bitsPerPixel / 8;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int32_t row = 0; row < h; ++row)
    {
        // rows stored bottom-up are turned over, so that row 0 is the top
        const int32_t target = header.IsTopDown() ? row : h - 1 - row;
        const uint8_t* in = raw.data() + static_cast<size_t>(row) * w * step;
        uint32_t* out = pixels.data() + static_cast<size_t>(target) * w;
        for (int32_t x = 0; x < w; ++x, in += step)
        {
            const uint32_t alpha = step == 4 ? in[3] : 255u;
            // Blue goes into the lowest byte: the 24-bit pixel 10, 20, 30 becomes 0xFF1E140A,
            // opaque because the file has no alpha.
            out[x] = in[0] | (in[1] << 8) | (in[2] << 16) | (alpha << 24);
        }
    }
    mWidth = w;
    mHeight = h;
    mBytesPerPixel = step;
    mPixels.swap(pixels);
    return true;
}

uint32_t TgaImage::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mPixels.empty())
        return 0;
    return mPixels[static_cast<size_t>(y) * mWidth + x];
}

TgaImageCache::~TgaImageCache()
{
    Clear();
}

const TgaImage* TgaImageCache::Acquire(const BLWString& path)
{
    // Held during the load as well, so two threads asking for the same new path read it once,
    // while other look-ups wait.
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mImages.find(path);
    if (found != mImages.end())
        return found->second.get();
    auto image = std::make_unique<TgaImage>();
    if (!image->Load(path))
        ConsolePrintf("Didn't found TGA with filename %s", path.ToNarrow().GetText());
    // Taken before the move empties the pointer; the image itself stays at its address as the map
    // grows.
    const TgaImage* result = image.get();
    mImages.emplace(path, std::move(image));
    return result;
}

void TgaImageCache::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mImages.clear();
}

int32_t TgaImageCache::GetCount() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // Files that failed to load count too, since their empty images are in the map.
    return static_cast<int32_t>(mImages.size());
}
