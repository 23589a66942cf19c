/*
 * Holds the floor's per-tile data and moves it between floor files, Targa imports, editor images
 * and textures. In the editor Load reads every tile into memory; in the game it reads the offset
 * table, and AssignTileTextures later hands a limited set of texture slots to the tiles that want
 * them. A worker thread may run beside the main thread, so methods that replace tiles, slots or
 * the file pause it first, and mPaused must be cleared before it goes on. An offset of 0 means a
 * tile without data in the file.
 */
#include "render/TerrainFloor.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitThreadManager.h"
#include "render/TerrainFloorInternal.h"
#include "render/TerrainSectors.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{

// The constructor copies this into mEditor, so a change acts on floors made afterwards, while
// IsEditorMode reports it at once.
std::atomic<bool> g_editorMode{false};

const char kBaseTextureName[] = "floor_basediffuse_TODO";
const char kColourTextureName[] = "floor_diffuse_TODO";
const char kNormalTextureName[] = "floor_normal_TODO";
const char kImportCaption[] = "Import error";

std::shared_ptr<kit::Texture> MakeTexture(const char* name, int32_t side, kit::TextureFormat format)
{
    return kit::GetTextureManager().CreateTexture(name, side, side, format);
}

// Puts the number together byte by byte, lowest first, so the result does not depend on the host's
// byte order. A short read leaves value untouched.
bool ReadInt32(BLFile* file, int32_t& value)
{
    uint8_t b[4];
    if (file->Read(b, 4) != 4)
        return false;
    value = static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                 (uint32_t(b[3]) << 24));
    return true;
}

bool WriteInt32s(BLFile* file, const int32_t* values, int32_t count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i)
    {
        // The inverse of ReadInt32: 0x01020304 is written as 04 03 02 01. The unsigned copy shifts
        // zeros in from the top, whatever the sign.
        const uint32_t v = static_cast<uint32_t>(values[i]);
        for (int32_t k = 0; k < 4; ++k)
            bytes[static_cast<size_t>(i * 4 + k)] = static_cast<uint8_t>(v >> (8 * k));
    }
    return file->Write(bytes.data(), static_cast<int32_t>(bytes.size())) ==
           static_cast<int32_t>(bytes.size());
}

int32_t Le16(const uint8_t* p)
{
    return int32_t(p[0]) | (int32_t(p[1]) << 8);
}

// The tile coordinate of a world coordinate, clamped into the floor.
int32_t TileCoordinate(float v)
{
    const float t = (v - TerrainFloor::kFloorOrigin) / TerrainFloor::kTileSize;
    // Written as a negated comparison so that a NaN also ends in tile 0; converting it to an
    // integer would be undefined. Otherwise 3.7 tiles from the origin gives 3.
    if (!(t > 0.0f))
        return 0;
    if (t >= TerrainFloor::kTilesPerSide - 1)
        return TerrainFloor::kTilesPerSide - 1;
    return static_cast<int32_t>(t);
}

} // namespace

TerrainFloorHooks& GetTerrainFloorHooks()
{
    static TerrainFloorHooks hooks;
    return hooks;
}

void TerrainFloor::SetEditorMode(bool editor)
{
    g_editorMode = editor;
}

bool TerrainFloor::IsEditorMode()
{
    return g_editorMode;
}

TerrainFloor::TerrainFloor() : mEditor(g_editorMode)
{
    StartWorker();
}

TerrainFloor::~TerrainFloor()
{
    mPaused = true;
    // however long a bake takes: it tests the run flag between block rows
    mRun = false;
    if (mWorker.joinable())
        mWorker.join();
    CloseFloorFile();
}

void TerrainFloor::DropBakeJobs()
{
    std::lock_guard<std::mutex> lock(mJobLock);
    for (auto& job : mJobs)
        job.reset();
}

void TerrainFloor::CloseFloorFile()
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (mFile != nullptr && fs != nullptr)
        fs->Close(mFile);
    mFile = nullptr;
}

void TerrainFloor::StartWorker()
{
    // the setting belongs to the application's settings
    ConfigManager* settings = ConfigManager::GetExisting();
    // No thread starts when the setting is absent or off, or when there is a single processor;
    // FinishBaking then bakes on the calling thread.
    ConsoleVar* useThread = settings != nullptr ? settings->FindVar("e_terrainthread") : nullptr;
    if (useThread == nullptr || !useThread->GetBool() || kit::ThreadManager::GetNumberOfProcessors() < 2)
        return;
    mWorker = std::thread([this] { WorkerMain(); });
}

void TerrainFloor::Pause()
{
    // The flag is set before the lock is taken. A step already running holds the lock and is
    // waited for, and a later one sees the flag; with the order turned round a step could begin
    // between the two. The caller must not hold mStepLock, which is not recursive.
    mPaused = true;
    // the worker tests the flag under this lock before every tile
    std::lock_guard<std::mutex> wait(mStepLock);
}

void TerrainFloor::ClearHandOver()
{
    std::lock_guard<std::mutex> lock(mHandOverLock);
    mHandOverTile = -1;
}

void TerrainFloor::ReleaseTileTextures(FloorTile& tile)
{
    tile.mNormalTexture.reset();
    tile.mColourTexture.reset();
    tile.mBaseTexture.reset();
}

bool TerrainFloor::EnsureTileTextures(FloorTile& tile)
{
    if (!tile.mBaseTexture)
        tile.mBaseTexture = MakeTexture(kBaseTextureName, kBaseSide, kit::TextureFormat::Bgra8);
    if (!tile.mColourTexture)
        tile.mColourTexture = MakeTexture(kColourTextureName, kTextureSide, kit::TextureFormat::Dxt5);
    if (!tile.mNormalTexture)
        tile.mNormalTexture = MakeTexture(kNormalTextureName, kTextureSide, kit::TextureFormat::Dxt1);
    return tile.mBaseTexture && tile.mColourTexture && tile.mNormalTexture;
}

void TerrainFloor::MessageBox(const char* text) const
{
    const TerrainFloorHooks& hooks = GetTerrainFloorHooks();
    if (hooks.messageBox)
        hooks.messageBox(text, kImportCaption);
    else
        ConsolePrintf("?%s", text);
}

bool TerrainFloor::ValidateOffsets() const
{
    const int64_t size = mFile->GetSize();
    for (const int32_t offset : mTileOffsets)
    {
        if (offset == 0)
            continue;
        // The tile's whole block must lie between the header and the end of the file. The sum is
        // done in 64 bits, since an offset near the int32_t limit would overflow otherwise.
        if (offset < kHeaderSize || static_cast<int64_t>(offset) + kTileBytes > size)
            return false;
    }
    return true;
}

bool TerrainFloor::Load(const BLWString& path)
{
    // Reset pauses the worker and empties the offset table, so every return with false leaves a
    // floor without an open file and with the worker paused.
    Reset();
    BLFileSystem* fs = BLFileSystem::GetInstance();
    mFile = fs != nullptr ? fs->Open(path, BLFM_READ, true, 0) : nullptr;
    if (mFile == nullptr)
        return false;

    int32_t mark = 0;
    if (!ReadInt32(mFile, mark) || mark != kFormatMark)
    {
        Reset();
        return false;
    }
    uint8_t table[kTileCount * 4];
    if (mFile->Read(table, sizeof(table)) != static_cast<int32_t>(sizeof(table)))
    {
        Reset();
        return false;
    }
    for (int32_t i = 0; i < kTileCount; ++i)
        mTileOffsets[static_cast<size_t>(i)] =
            static_cast<int32_t>(uint32_t(table[i * 4]) | (uint32_t(table[i * 4 + 1]) << 8) |
                                 (uint32_t(table[i * 4 + 2]) << 16) | (uint32_t(table[i * 4 + 3]) << 24));
    // an offset into the header or beyond the end would fail the streaming
    // later, with the frame waiting for the tile
    if (!ValidateOffsets())
    {
        Reset();
        return false;
    }
    // The game stops at the table: tile data is streamed later through these offsets, so a large
    // floor is not held in memory as a whole.
    if (!mEditor)
    {
        mPaused = false;
        return true;
    }

    // Each tile's block holds base pixels, colour and normals back to back, in the order
    // WriteFloor puts them, so one seek per tile is enough.
    bool ok = true;
    for (int32_t i = 0; i < kTileCount && ok; ++i)
    {
        FloorTile& tile = mTiles[static_cast<size_t>(i)];
        const int32_t offset = mTileOffsets[static_cast<size_t>(i)];
        if (offset == 0)
        {
            // a base image left from an earlier floor would be saved
            // without textures: the tile has no data in this floor
            ReleaseTileTextures(tile);
            tile.mBaseImage.reset();
            continue;
        }
        if (mFile->Seek(offset, 0) != offset)
        {
            ok = false;
            break;
        }
        if (!tile.mBaseImage)
        {
            tile.mBaseImage = std::make_unique<FloorImage>();
            tile.mBaseImage->mWidth = kBaseSide;
            tile.mBaseImage->mHeight = kBaseSide;
            tile.mBaseImage->mSize = kBaseBytes;
            tile.mBaseImage->mPixels.assign(static_cast<size_t>(kBaseSide) * kBaseSide, 0);
            tile.mBaseImage->mTop = 0;
            tile.mBaseImage->mLines = kBaseSide;
        }
        if (!EnsureTileTextures(tile))
        {
            ok = false;
            break;
        }
        if (mFile->Read(tile.mBaseImage->mPixels.data(), kBaseBytes) != kBaseBytes)
        {
            ok = false;
            break;
        }
        tile.mBaseTexture->UpdateLevel0(reinterpret_cast<const uint8_t*>(tile.mBaseImage->mPixels.data()),
                                        kBaseSide * 4);
        mCompressBuffer.resize(static_cast<size_t>(kColourBytes) + kNormalBytes);
        if (mFile->Read(mCompressBuffer.data(), kColourBytes) != kColourBytes ||
            mFile->Read(mCompressBuffer.data() + kColourBytes, kNormalBytes) != kNormalBytes)
        {
            ok = false;
            break;
        }
        tile.mColourTexture->UpdateLevel0(mCompressBuffer.data(), kFloorColourPitch);
        tile.mNormalTexture->UpdateLevel0(mCompressBuffer.data() + kColourBytes, kFloorNormalPitch);
    }
    if (!ok)
    {
        Reset();
        return false;
    }
    mPaused = false;
    return true;
}

// Writes the mark, a placeholder table and the tile blocks, then seeks back to byte 4, just behind
// the mark, to write the real offsets. If tiles 3 and 7 alone hold pixels, offsets[3] is
// kHeaderSize, offsets[7] is kHeaderSize + kTileBytes and the rest are 0. The new offsets go to
// the argument; the floor's own table is left alone here.
bool TerrainFloor::WriteFloor(BLFile* file, std::array<int32_t, kTileCount>& offsets, bool flat) const
{
    const int32_t mark = kFormatMark;
    if (!WriteInt32s(file, &mark, 1) || !WriteInt32s(file, mTileOffsets.data(), kTileCount))
        return false;
    int64_t position = kHeaderSize;
    for (int32_t i = 0; i < kTileCount; ++i)
    {
        const FloorTile& tile = mTiles[static_cast<size_t>(i)];
        // With flat set, a position beyond the header means that one tile has been written, and
        // the others are passed over.
        if (!tile.mBaseImage || !tile.mBaseImage->HoldsPixels() || (flat && position > kHeaderSize))
        {
            offsets[static_cast<size_t>(i)] = 0;
            continue;
        }
        // Offsets are stored in 32 signed bits; a file that would outgrow them is refused rather
        // than wrapped.
        if (position + kTileBytes > std::numeric_limits<int32_t>::max())
            return false;
        offsets[static_cast<size_t>(i)] = static_cast<int32_t>(position);
        // what was uploaded last stands for the video card's copy
        const FloorImage& image = *tile.mBaseImage;
        const std::vector<uint32_t> pixels = image.WholePixels();
        // A block of any other size would shift the blocks after it away from their offsets, so
        // the sizes are checked before the tile is written.
        if (image.mSize != kBaseBytes || pixels.size() * 4 != static_cast<size_t>(kBaseBytes) ||
            !tile.mColourTexture || !tile.mNormalTexture ||
            tile.mColourTexture->GetLevel0().size() != static_cast<size_t>(kColourBytes) ||
            tile.mNormalTexture->GetLevel0().size() != static_cast<size_t>(kNormalBytes))
            return false;
        if (file->Write(pixels.data(), kBaseBytes) != kBaseBytes ||
            file->Write(tile.mColourTexture->GetLevel0().data(), kColourBytes) != kColourBytes ||
            file->Write(tile.mNormalTexture->GetLevel0().data(), kNormalBytes) != kNormalBytes)
            return false;
        position += kTileBytes;
    }
    // the one tile written stands for every tile
    if (flat && position > kHeaderSize)
        offsets.fill(kHeaderSize);
    return file->Seek(4, 0) == 4 && WriteInt32s(file, offsets.data(), kTileCount);
}

void TerrainFloor::FinishBaking()
{
    if (!mEditor)
        return;
    // the worker must not be left paused
    mPaused = false;
    // Each turn uploads a finished tile and prepares new jobs, then either bakes here or yields so
    // that the worker can get on.
    while (AnyBakePending())
    {
        UploadBakedTile();
        PrepareBakeJobs();
        if (!HasWorker())
            BakeOnMainThread();
        else
            std::this_thread::yield();
    }
}

bool TerrainFloor::Save(const BLWString& path, bool flat)
{
    if (!mEditor)
        return false;
    // WriteFloor takes colour and normals from the textures, so pending bakes must be finished and
    // uploaded first; otherwise they would be saved older than the base image beside them.
    FinishBaking();
    Pause();

    BLFileSystem* fs = BLFileSystem::GetInstance();
    // the file is written under a temporary name and renamed over the
    // target only when complete: the open floor file stays readable
    BLFile* out = fs != nullptr ? fs->Open(path, BLFM_WRITE, false, 0) : nullptr;
    if (out == nullptr)
    {
        mPaused = false;
        return false;
    }
    std::array<int32_t, kTileCount> offsets = mTileOffsets;
    if (!WriteFloor(out, offsets, flat) || !fs->Close(out))
    {
        if (out != nullptr)
            fs->Discard(out);
        mPaused = false;
        return false;
    }
    mTileOffsets = offsets;
    if (mFile != nullptr && BLWString::EqualsNoCase(mFile->GetName(), path))
    {
        // the open file was replaced: read the new one from now on
        fs->Close(mFile);
        mFile = fs->Open(path, BLFM_READ, true, 0);
    }
    mPaused = false;
    return true;
}

bool TerrainFloor::Import(const BLWString& path)
{
    Pause();
    // Jobs and a finished tile made from the old images are dropped while the worker stands still,
    // so that they cannot land on the new ones.
    ClearHandOver();
    DropBakeJobs();
    for (FloorTile& tile : mTiles)
        tile.mBaseImage.reset();
    if (!ReadTargaTiles(path))
        return false;
    ClearMarks();
    for (FloorTile& tile : mTiles)
    {
        tile.mFlags |= FloorTile::kDirty;
        // a tile whose file brought none of its lines gets no textures: it
        // shows as a tile without data until it is painted or loaded
        if (tile.mBaseImage && tile.mBaseImage->HoldsPixels())
        {
            EnsureTileTextures(tile);
            if (tile.mBaseTexture)
                tile.mBaseTexture->UpdateLevel0(
                    reinterpret_cast<const uint8_t*>(tile.mBaseImage->WholePixels().data()), kBaseSide * 4);
        }
        else
        {
            ReleaseTileTextures(tile);
        }
    }
    mPaused = false;
    return true;
}

uint32_t FloorImage::Pixel(int32_t x, int32_t y) const
{
    // The stored lines begin at mTop, and anything outside them reads as 0. With mTop 100 and
    // mWidth 512, pixel (3, 102) is at 2 * 512 + 3 = 1027.
    if (x < 0 || x >= mWidth || y < mTop || y >= mTop + mLines)
        return 0;
    const size_t at = static_cast<size_t>(y - mTop) * static_cast<size_t>(mWidth) + static_cast<size_t>(x);
    return at < mPixels.size() ? mPixels[at] : 0;
}

std::vector<uint32_t> FloorImage::WholePixels() const
{
    // Starts from an image of zeros and copies the stored lines to their place, so lines that were
    // never delivered come out as 0. The smaller of the two lengths keeps the copy inside the
    // image.
    std::vector<uint32_t> whole(
        static_cast<size_t>(std::max(mWidth, 0)) * static_cast<size_t>(std::max(mHeight, 0)), 0);
    const size_t start = static_cast<size_t>(std::max(mTop, 0)) * static_cast<size_t>(std::max(mWidth, 0));
    if (start < whole.size())
        std::copy_n(mPixels.begin(), std::min(mPixels.size(), whole.size() - start),
                    whole.begin() + static_cast<ptrdiff_t>(start));
    return whole;
}

bool TerrainFloor::ReadTargaTiles(const BLWString& path)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* file = fs != nullptr ? fs->Open(path, BLFM_READ, true, 0) : nullptr;
    if (file == nullptr)
    {
        MessageBox("Failed to open floor texture file");
        return false;
    }
    uint8_t header[18] = {};
    const int32_t got = file->Read(header, 18);
    const int32_t width = Le16(header + 12);
    const int32_t height = Le16(header + 14);
    if (got != 18 || (width & 511) != 0 || (height & 511) != 0)
    {
        MessageBox("Floor texture width and height must be a multiple of 512");
        fs->Close(file);
        return false;
    }
    // Type 2 is uncompressed true colour in the Targa format, and byte 16 is the number of bits
    // per pixel.
    if (header[2] != 2 || header[16] != 32)
    {
        MessageBox("Floor texture is packed or not in 32 bit format");
        fs->Close(file);
        return false;
    }
    // the pixels follow the ID field and the colour map the header declares
    const int64_t colourMapBytes = header[1] != 0 ? int64_t(Le16(header + 5)) * ((header[7] + 7) / 8) : 0;
    // With an ID field of 10 bytes and a colour map of 256 entries at 24 bits, the pixels start at
    // 18 + 10 + 768 = 796.
    const int64_t pixelStart = 18 + int64_t(header[0]) + colourMapBytes;
    const bool topFirst = (header[17] & 0x20) != 0;

    const int32_t halfW = width / 2;
    const int32_t halfH = height / 2;
    std::vector<uint32_t> lines(static_cast<size_t>(kBaseSide) * kBaseSide);
    int32_t srcY = 0;
    for (int32_t i = 0; i < kTilesPerSide; ++i)
    {
        const int32_t bandY = i * kBaseSide;
        // The picture is centred on the floor, whose middle is at pixel 4096. A height of 1024
        // covers the bands starting at 3584 and 4096, which with tiles of 512 pixels are i = 7 and
        // 8.
        if (bandY < 4096 - halfH || bandY >= 4096 + halfH)
            continue;
        int32_t srcX = 0;
        bool any = false;
        for (int32_t j = 0; j < kTilesPerSide; ++j)
        {
            const int32_t posX = j * kBaseSide;
            if (posX < 4096 - halfW || posX >= 4096 + halfW)
                continue;
            any = true;
            ConsolePrintf("processing tile %d.%d (src %d.%d)", j, i, srcX, srcY);
            // the tile's lines into one buffer; only those the file
            // delivered (from the first to the last) are kept
            std::fill(lines.begin(), lines.end(), 0u);
            int32_t first = kBaseSide;
            int32_t last = -1;
            for (int32_t k = 0; k < kBaseSide; ++k)
            {
                // srcY counts from the top of the picture. A bottom-up file of height 1024 keeps
                // its top line at row 1023, which is where srcY 0 and k 0 lead.
                const int64_t row = topFirst ? int64_t(srcY) + k : int64_t(height) - 1 - srcY - k;
                uint32_t* line = lines.data() + static_cast<size_t>(k) * kBaseSide;
                const int64_t at = pixelStart + (row * width + srcX) * 4;
                // A line whose position is beyond the reach of the 32-bit seek is left at zero,
                // and the loop goes on to the next.
                if (row < 0 || at > std::numeric_limits<int32_t>::max() || file->Seek(int32_t(at), 0) != at)
                    continue;
                // what was not read stays zero
                if (file->Read(line, kBaseSide * 4) <= 0)
                    continue;
                first = std::min(first, k);
                last = k;
            }
            auto image = std::make_unique<FloorImage>();
            image->mWidth = kBaseSide;
            image->mHeight = kBaseSide;
            image->mSize = kBaseBytes;
            if (last >= first)
            {
                // Lines missing between first and last stay in as zeros; those before and after
                // are cut. With first 100 and last 511, mTop is 100 and mLines 412.
                image->mTop = first;
                image->mLines = last - first + 1;
                image->mPixels.assign(lines.begin() + static_cast<ptrdiff_t>(first) * kBaseSide,
                                      lines.begin() + static_cast<ptrdiff_t>(last + 1) * kBaseSide);
            }
            // Bands run from the north, tile rows from the south: with 16 tiles per side band 7
            // goes to row 8.
            mTiles[static_cast<size_t>((kTilesPerSide - 1 - i) * kTilesPerSide + j)].mBaseImage =
                std::move(image);
            srcX += kBaseSide;
        }
        if (any)
            srcY += kBaseSide;
    }
    fs->Close(file);
    return true;
}

void TerrainFloor::Reset()
{
    // The worker stays paused on return, and the caller clears mPaused once the new state is in
    // place. The tiles' own textures and base images are not touched here.
    Pause();
    ClearHandOver();
    ClearMarks();
    for (size_t i = 0; i < mTiles.size(); ++i)
    {
        mTiles[i].mFlags = 0;
        mTiles[i].mSlot = nullptr;
        mTileOffsets[i] = 0;
    }
    for (FloorTextureSlot& slot : mSlots)
    {
        slot.mColumn = 0;
        slot.mRow = 0;
        slot.mState = 0;
    }
    DropBakeJobs();
    CloseFloorFile();
}

void TerrainFloor::Reload()
{
    if (!mEditor || mFile == nullptr)
        return;
    // The name is copied because Load resets the floor, which closes mFile before the path is
    // used.
    const BLWString name = mFile->GetName();
    Load(name);
}

void TerrainFloor::MarkRegion(const kit::BoundingBox& box)
{
    MarkTerrainSectorsDirty(box);
}

void TerrainFloor::MarkAllDirty()
{
    for (FloorTile& tile : mTiles)
        tile.mFlags |= FloorTile::kDirty;
    ClearMarks();
}

void TerrainFloor::TakeOverMarks()
{
    for (int32_t i = 0; i < kTileCount; ++i)
        if (IsMarked(i))
            mTiles[static_cast<size_t>(i)].mFlags |= FloorTile::kDirty;
    ClearMarks();
}

void TerrainFloor::ClearMarks()
{
    ClearTerrainSectorMarks();
}

bool TerrainFloor::IsMarked(int32_t index) const
{
    return IsTerrainSectorDirty(index % kTilesPerSide, index / kTilesPerSide);
}

// The answer says whether the caller must apply what the two outputs hold, which may be nothing:
// true with both empty means a tile without data in the file, a slot just given back or no free
// slot. False leaves the tile's textures as they are. In the editor the outputs are filled but the
// answer is still false. A running worker is paused before a slot changes and not resumed here, so
// the caller has to do that.
bool TerrainFloor::AssignTileTextures(int32_t column, int32_t row, bool wanted, bool visible,
                                      std::shared_ptr<kit::Texture>* colourOut,
                                      std::shared_ptr<kit::Texture>* normalOut)
{
    if (column < 0 || row < 0 || column >= kTilesPerSide || row >= kTilesPerSide || colourOut == nullptr ||
        normalOut == nullptr)
        return false;
    const int32_t index = row * kTilesPerSide + column;
    FloorTile& tile = mTiles[static_cast<size_t>(index)];
    tile.mVisible = visible ? 1 : 0;
    if (mEditor)
    {
        *colourOut = tile.mColourTexture;
        *normalOut = tile.mNormalTexture;
        return false;
    }
    colourOut->reset();
    normalOut->reset();
    if (mTileOffsets[static_cast<size_t>(index)] == 0)
        return true;
    FloorTextureSlot* held = tile.mSlot;
    if ((held != nullptr) == wanted)
        return false;
    // slots change only while the worker keeps away
    if (HasWorker() && !mPaused)
        Pause();
    if (held != nullptr)
    {
        if (held < mSlots.data() || held >= mSlots.data() + mSlots.size())
            return false;
        held->mColumn = 0;
        held->mRow = 0;
        held->mState = 0;
        tile.mSlot = nullptr;
        return true;
    }
    for (FloorTextureSlot& slot : mSlots)
    {
        if (slot.mState != 0)
            continue;
        // A slot keeps its textures when a tile gives it back, so the next tile reuses them; they
        // are made when the slot has none, as after ReleaseTextures.
        if (!slot.mColourTexture)
            slot.mColourTexture = MakeTexture(kColourTextureName, kTextureSide, kit::TextureFormat::Dxt5);
        // Below detail 4 no normal texture is made, and an empty output makes Terrain show its
        // neutral normal map.
        if (!slot.mNormalTexture && FloorLightingDetail() >= 4)
            slot.mNormalTexture = MakeTexture(kNormalTextureName, kTextureSide, kit::TextureFormat::Dxt1);
        slot.mColumn = column;
        slot.mRow = row;
        slot.mState = 1;
        tile.mSlot = &slot;
        mAssignedCount += 1;
        *colourOut = slot.mColourTexture;
        *normalOut = slot.mNormalTexture;
        return true;
    }
    // All slots are taken. The outputs and mSlot stay empty, so the tile can borrow from a
    // neighbour and tries for a slot again on the next call.
    return true;
}

void TerrainFloor::ReleaseTextures()
{
    Pause();
    ClearHandOver();
    // Textures are dropped when a file is open, because they can be read from it again; without
    // one they stay. The base images are kept either way.
    if (mFile != nullptr)
    {
        for (FloorTextureSlot& slot : mSlots)
        {
            slot.mColumn = 0;
            slot.mRow = 0;
            slot.mState = 0;
            slot.mColourTexture.reset();
            slot.mNormalTexture.reset();
        }
        for (FloorTile& tile : mTiles)
        {
            tile.mSlot = nullptr;
            ReleaseTileTextures(tile);
        }
    }
    kit::GetTextureManager().PurgeUnusedResources();
}

void TerrainFloor::CountMiddleExtent(int32_t* columns, int32_t* rows) const
{
    int32_t c = 0;
    int32_t r = 0;
    for (int32_t i = 0; i < kTilesPerSide; ++i)
    {
        // Each test adds 0 or 1, so this counts the tiles with data, in the file or as an image,
        // along row 8 and column 8. Gaps do not count: data in columns 3 and 6 alone gives 2.
        c += mTileOffsets[static_cast<size_t>(8 * kTilesPerSide + i)] != 0 ||
             mTiles[size_t(8 * 16 + i)].mBaseImage;
        r += mTileOffsets[static_cast<size_t>(i * kTilesPerSide + 8)] != 0 ||
             mTiles[size_t(i * 16 + 8)].mBaseImage;
    }
    if (columns != nullptr)
        *columns = c;
    if (rows != nullptr)
        *rows = r;
}

int32_t TerrainFloor::TileIndexAt(float x, float y)
{
    // Points outside the floor fall to the nearest edge tile, so the result is an index of an
    // existing tile for any input.
    return TileCoordinate(y) * kTilesPerSide + TileCoordinate(x);
}
