// The floor's worker: the editor's baking of dirty tiles from jobs the main
// thread prepares, the game's streaming of slot textures, and the main
// thread's uploads and per-frame step.

#include "ge_baselib/BLFile.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitTexture.h"
#include "render/TerrainFloor.h"
#include "render/TerrainFloorInternal.h"

#include <algorithm>
#include <chrono>

namespace
{

// Jobs waiting for the worker at most; each holds a copy of a base image.
constexpr int32_t kMaxQueuedJobs = 2;

} // namespace

int32_t FloorLightingDetail()
{
    ConfigManager* settings = ConfigManager::GetExisting();
    ConsoleVar* var = settings != nullptr ? settings->FindVar("start_lightingdetail") : nullptr;
    return var != nullptr ? var->GetInt() : 0;
}

// Visits the tiles round and round, one per step, with mStepLock held for the step. The editor
// branch bakes the tile's job if it has one, the game branch reads a slot's blocks. The loop ends
// when mRun is cleared or a read fails.
void TerrainFloor::WorkerMain()
{
    int32_t cursor = 0;
    bool worked = false;
    while (mRun)
    {
        // mCompressBuffer holds a finished bake until its upload, and there is just one, so no new
        // bake starts while mHandOverTile is set. The cursor stays where it is.
        if (mEditor && mHandOverTile.load() >= 0)
        {
            // the main thread has not taken the last bake yet
            std::this_thread::yield();
            continue;
        }
        {
            std::unique_lock<std::mutex> step(mStepLock);
            // Read under the lock: a thread that holds mStepLock and sets mPaused knows that no
            // step is running and that none starts while it stays set.
            if (mPaused)
            {
                step.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (!mEditor)
            {
                const FloorTextureSlot* slot = mTiles[static_cast<size_t>(cursor)].mSlot;
                // Looked at before StreamTile, which moves the state on. A slot still waiting
                // because the buffers are full also counts as work and keeps the loop from
                // sleeping.
                worked |= slot != nullptr && slot->mState == 1;
                if (!StreamTile(cursor))
                {
                    // the main thread streams from now on
                    mWorkerFailed = true;
                    return;
                }
            }
            else if (std::unique_ptr<BakeJob> job = TakeJob(cursor))
            {
                worked = true;
                mBakingTile = cursor;
                mPaintBuffer.resize(static_cast<size_t>(kTextureSide) * kTextureSide);
                mCompressBuffer.resize(static_cast<size_t>(kColourBytes) + kNormalBytes);
                if (BakeJobInto(*job, mPaintBuffer.data(), mCompressBuffer.data()))
                {
                    std::lock_guard<std::mutex> lock(mHandOverLock);
                    mHandOverTile = cursor;
                }
                mBakingTile = -1;
            }
        }
        cursor = (cursor + 1) % kTileCount;
        if (cursor == 0)
        {
            // Sleeps once per idle round over the tiles, not per tile; a round that found work
            // goes straight on.
            if (!worked)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            worked = false;
        }
    }
}

// Copies what a bake reads, base pixels and painted objects, into jobs that the worker then owns.
// mJobs has one place per tile, and a filled place is a waiting job.
void TerrainFloor::PrepareBakeJobs()
{
    if (!mEditor)
        return;
    std::lock_guard<std::mutex> lock(mJobLock);
    int32_t queued = 0;
    for (const auto& job : mJobs)
        queued += job ? 1 : 0;
    const TerrainFloorHooks& hooks = GetTerrainFloorHooks();
    for (int32_t i = 0; i < kTileCount; ++i)
    {
        FloorTile& tile = mTiles[static_cast<size_t>(i)];
        if ((tile.mFlags & FloorTile::kDirty) == 0)
            continue;
        // Without base pixels there is nothing to bake; a flag left set would keep AnyBakePending
        // true.
        if (!tile.mBaseImage || !tile.mBaseImage->HoldsPixels())
        {
            tile.mFlags &= static_cast<uint8_t>(~FloorTile::kDirty);
            continue;
        }
        // Such a tile stays dirty and is tried at a later call. That covers a change made while
        // its earlier job waits or runs: it is baked once more afterwards.
        if (mJobs[static_cast<size_t>(i)] || mBakingTile.load() == i || queued >= kMaxQueuedJobs)
            continue;
        auto job = std::make_unique<BakeJob>();
        job->tileIndex = i;
        job->basePixels = tile.mBaseImage->WholePixels();
        job->basePixels.resize(static_cast<size_t>(kBaseSide) * kBaseSide, 0);
        // The tile's south-west corner, from column and row. BakeJobInto works it out the same
        // way; the two must agree, or objects would be painted away from where they were
        // collected.
        const float x0 = static_cast<float>(i % kTilesPerSide) * kTileSize + kFloorOrigin;
        const float y0 = static_cast<float>(i / kTilesPerSide) * kTileSize + kFloorOrigin;
        if (hooks.collectPaintObjects)
            hooks.collectPaintObjects(x0, y0, kTileSize, job->objects);
        // decals paint after detail polygons of the same order; equal keys
        // keep the grid's order
        std::stable_sort(job->objects.begin(), job->objects.end(),
                         [](const FloorPaintObject& a, const FloorPaintObject& b)
                         {
                             // A decal of order 3 gets key 4: it comes after a polygon of order 3
                             // and ties with one of order 4, where the collected order decides.
                             const int32_t ka =
                                 a.paintOrder + (a.kind == FloorPaintObject::Kind::Decal ? 1 : 0);
                             const int32_t kb =
                                 b.paintOrder + (b.kind == FloorPaintObject::Kind::Decal ? 1 : 0);
                             return ka < kb;
                         });
        // a change from now on makes the tile dirty again, for a new job
        tile.mFlags &= static_cast<uint8_t>(~FloorTile::kDirty);
        mJobs[static_cast<size_t>(i)] = std::move(job);
        queued += 1;
    }
}

// Moving out of the pointer leaves it null, so a job is taken once and its place is free again.
// Gives null when the tile has no job.
std::unique_ptr<TerrainFloor::BakeJob> TerrainFloor::TakeJob(int32_t tileIndex)
{
    std::lock_guard<std::mutex> lock(mJobLock);
    return std::move(mJobs[static_cast<size_t>(tileIndex)]);
}

// A tile passes through four stages: dirty, queued, being baked and handed over. Each is looked up
// in its own place.
bool TerrainFloor::AnyBakePending() const
{
    if (mHandOverTile.load() >= 0 || mBakingTile.load() >= 0)
        return true;
    for (const FloorTile& tile : mTiles)
        if ((tile.mFlags & FloorTile::kDirty) != 0)
            return true;
    std::lock_guard<std::mutex> lock(mJobLock);
    for (const auto& job : mJobs)
        if (job)
            return true;
    return false;
}

// Bakes the jobs already queued; dirty tiles without a job are left. It uses the same buffers as
// the worker, so the worker must not be in a step. mRun must be set, or BakeJobInto gives up.
void TerrainFloor::BakeOnMainThread()
{
    for (int32_t i = 0; i < kTileCount; ++i)
    {
        std::unique_ptr<BakeJob> job = TakeJob(i);
        if (!job)
            continue;
        mPaintBuffer.resize(static_cast<size_t>(kTextureSide) * kTextureSide);
        mCompressBuffer.resize(static_cast<size_t>(kColourBytes) + kNormalBytes);
        if (BakeJobInto(*job, mPaintBuffer.data(), mCompressBuffer.data()))
        {
            {
                std::lock_guard<std::mutex> lock(mHandOverLock);
                mHandOverTile = i;
            }
            UploadBakedTile();
        }
    }
}

// Uses one paint buffer twice: colours are painted and compressed first, then the buffer is
// refilled with normals, which are compressed behind them. Returns false, with the blocks
// incomplete, when it finds mRun cleared.
bool TerrainFloor::BakeJobInto(const BakeJob& job, uint32_t* paint, uint8_t* blocks)
{
    const int32_t c = job.tileIndex % kTilesPerSide;
    const int32_t r = job.tileIndex / kTilesPerSide;
    const float x0 = static_cast<float>(c) * kTileSize + kFloorOrigin;
    const float y0 = static_cast<float>(r) * kTileSize + kFloorOrigin;

    // the base image doubled
    for (int32_t y = 0; y < kBaseSide; ++y)
        for (int32_t x = 0; x < kBaseSide; ++x)
        {
            const uint32_t p = job.basePixels[static_cast<size_t>(y) * kBaseSide + static_cast<size_t>(x)];
            uint32_t* top = paint + static_cast<size_t>(2 * y) * kTextureSide + static_cast<size_t>(2 * x);
            top[0] = p;
            top[1] = p;
            top[kTextureSide] = p;
            top[kTextureSide + 1] = p;
        }
    for (const FloorPaintObject& object : job.objects)
    {
        // Objects come sorted, later ones painting over earlier ones. A polygon with
        // useOnlyNormalMap is left out here and appears in the second pass alone.
        if (object.kind == FloorPaintObject::Kind::Decal)
            DrawDecal(object, paint, x0, y0, 0);
        else if (!object.useOnlyNormalMap)
            DrawDetailPolygon(object, paint, x0, y0, 0, object.ignoreSpec);
    }

    constexpr int32_t kBlocksPerRow = kTextureSide / 4;
    uint8_t rgba[64];
    for (int32_t by = 0; by < kBlocksPerRow; ++by)
    {
        // Tested per row of blocks, so that a stop during compression waits for one row at most,
        // not for the rest of the tile.
        if (!mRun)
            return false;
        for (int32_t bx = 0; bx < kBlocksPerRow; ++bx)
        {
            for (int32_t k = 0; k < 16; ++k)
            {
                const uint32_t p = paint[static_cast<size_t>(by * 4 + k / 4) * kTextureSide +
                                         static_cast<size_t>(bx * 4 + k % 4)];
                rgba[k * 4 + 0] = static_cast<uint8_t>(p >> 16);
                rgba[k * 4 + 1] = static_cast<uint8_t>(p >> 8);
                rgba[k * 4 + 2] = static_cast<uint8_t>(p);
                rgba[k * 4 + 3] = static_cast<uint8_t>(p >> 24);
            }
            // A DXT5 block takes 16 bytes: block 2 of row 1 starts at (256 + 2) x 16 = 4128.
            kit::CompressDxtBlock(rgba, kit::TextureFormat::Dxt5,
                                  blocks + static_cast<size_t>(by * kBlocksPerRow + bx) * 16);
        }
    }

    std::fill(paint, paint + static_cast<size_t>(kTextureSide) * kTextureSide, kFlatNormal);
    for (const FloorPaintObject& object : job.objects)
    {
        if (object.kind == FloorPaintObject::Kind::Decal)
            DrawDecal(object, paint, x0, y0, 1);
        else
            DrawDetailPolygon(object, paint, x0, y0, 1, false);
    }

    uint8_t* normalBlocks = blocks + kColourBytes;
    for (int32_t by = 0; by < kBlocksPerRow; ++by)
    {
        if (!mRun)
            return false;
        for (int32_t bx = 0; bx < kBlocksPerRow; ++bx)
        {
            for (int32_t k = 0; k < 16; ++k)
            {
                const uint32_t p = paint[static_cast<size_t>(by * 4 + k / 4) * kTextureSide +
                                         static_cast<size_t>(bx * 4 + k % 4)];
                rgba[k * 4 + 0] = static_cast<uint8_t>(p >> 16);
                rgba[k * 4 + 1] = static_cast<uint8_t>(p >> 8);
                rgba[k * 4 + 2] = static_cast<uint8_t>(p);
                // DXT1 can mark texels transparent; full alpha keeps the normals opaque.
                rgba[k * 4 + 3] = 255;
            }
            kit::CompressDxtBlock(rgba, kit::TextureFormat::Dxt1,
                                  normalBlocks + static_cast<size_t>(by * kBlocksPerRow + bx) * 8);
        }
    }
    mBakeCount += 1;
    return true;
}

// True means no file error, not that blocks were read: it is also returned when the slot wants
// nothing or the buffers are full. A slot's mState goes from 1, wanted, to 2, read into a buffer,
// to 3, uploaded.
bool TerrainFloor::StreamTile(int32_t tileIndex)
{
    if (tileIndex < 0 || tileIndex >= kTileCount)
        return true;
    FloorTextureSlot* slot = mTiles[static_cast<size_t>(tileIndex)].mSlot;
    if (slot == nullptr || slot->mState != 1)
        return true;
    const int32_t index = slot->mRow * kTilesPerSide + slot->mColumn;
    if (index < 0 || index >= kTileCount || mFile == nullptr)
        return false;
    const int32_t offset = mTileOffsets[static_cast<size_t>(index)];
    if (mFile->Seek(offset, 0) != offset)
        return false;
    for (int32_t i = 0; i < kStreamBufferCount; ++i)
    {
        StreamBuffer* buffer = nullptr;
        {
            // mStreamLock guards the list alone. The buffers are held by unique_ptrs, so this
            // pointer stays good when the list grows later.
            std::lock_guard<std::mutex> lock(mStreamLock);
            if (static_cast<size_t>(i) >= mStreamBuffers.size())
                mStreamBuffers.push_back(std::make_unique<StreamBuffer>());
            buffer = mStreamBuffers[static_cast<size_t>(i)].get();
        }
        if (buffer->mBusy || buffer->mReady)
            continue;
        std::lock_guard<std::mutex> lock(buffer->mLock);
        if (!buffer->mBusy && !buffer->mReady)
        {
            buffer->mBusy = true;
            buffer->mData.resize(static_cast<size_t>(kColourBytes) + kNormalBytes);
            // past the base image
            const int32_t blocksAt = offset + kBaseBytes;
            // The file holds base image, colour blocks and normal blocks in a row. A short read
            // counts as failure; the slot then stays in state 1, so a later call can try again.
            if (mFile->Seek(blocksAt, 0) != blocksAt ||
                mFile->Read(buffer->mData.data(), kColourBytes) != kColourBytes ||
                mFile->Read(buffer->mData.data() + kColourBytes, kNormalBytes) != kNormalBytes)
            {
                buffer->mBusy = false;
                return false;
            }
            // mReady is set after the data, the state and mTile are in place, because
            // UploadStreamedTiles goes by it.
            slot->mState = 2;
            buffer->mTile = tileIndex;
            buffer->mReady = true;
            buffer->mBusy = false;
        }
        return true;
    }
    return true;
}

bool TerrainFloor::UploadBakedTile()
{
    const int32_t index = mHandOverTile.load();
    if (index < 0)
        return false;
    FloorTile& tile = mTiles[static_cast<size_t>(index)];
    if (tile.mColourTexture)
        tile.mColourTexture->UpdateLevel0(mCompressBuffer.data(), kFloorColourPitch);
    if (tile.mNormalTexture)
        tile.mNormalTexture->UpdateLevel0(mCompressBuffer.data() + kColourBytes, kFloorNormalPitch);
    // Comes last, because the worker may overwrite mCompressBuffer as soon as mHandOverTile is
    // below zero.
    ClearHandOver();
    return true;
}

int32_t TerrainFloor::UploadStreamedTiles()
{
    if (mEditor)
        return 0;
    size_t i = 0;
    for (;; ++i)
    {
        StreamBuffer* buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(mStreamLock);
            if (i >= mStreamBuffers.size())
                break;
            buffer = mStreamBuffers[i].get();
        }
        if (!buffer->mBusy && !buffer->mReady)
            continue;
        std::lock_guard<std::mutex> lock(buffer->mLock);
        if (buffer->mBusy || !buffer->mReady)
            continue;
        buffer->mBusy = true;
        FloorTextureSlot* slot = mTiles[static_cast<size_t>(buffer->mTile)].mSlot;
        // a slot that went to another tile meanwhile is not filled with
        // this one's blocks
        if (slot != nullptr && slot->mState == 2 &&
            slot->mRow * kTilesPerSide + slot->mColumn == buffer->mTile)
        {
            if (slot->mColourTexture)
                slot->mColourTexture->UpdateLevel0(buffer->mData.data(), kFloorColourPitch);
            if (slot->mNormalTexture)
                slot->mNormalTexture->UpdateLevel0(buffer->mData.data() + kColourBytes, kFloorNormalPitch);
            slot->mState = 3;
        }
        // Freed even if the slot has moved on and the blocks went unused; otherwise StreamTile
        // could not fill this buffer again.
        buffer->mReady = false;
        buffer->mBusy = false;
    }
    return static_cast<int32_t>(i);
}

int32_t TerrainFloor::GetStreamBufferCount() const
{
    std::lock_guard<std::mutex> lock(mStreamLock);
    return static_cast<int32_t>(mStreamBuffers.size());
}

// In the game, with a running worker, this holds the frame until each visible tile's slot is
// uploaded or a read has failed here, then pauses the worker.
void TerrainFloor::Update()
{
    if (mEditor)
    {
        // without a worker the tiles bake when the floor is saved
        UploadBakedTile();
        if (HasWorker())
            PrepareBakeJobs();
        return;
    }
    if (!HasWorker())
    {
        for (int32_t i = 0; i < kTileCount; ++i)
        {
            StreamTile(i);
            UploadStreamedTiles();
        }
        return;
    }
    // A paused worker reads nothing, so the wait below might not end.
    if (mPaused)
        return;
    for (;;)
    {
        UploadStreamedTiles();
        int32_t waiting = 0;
        for (const FloorTile& tile : mTiles)
        {
            const FloorTextureSlot* slot = tile.mSlot;
            waiting += tile.mVisible != 0 && slot != nullptr && slot->mState != 3 ? 1 : 0;
        }
        if (waiting == 0)
            break;
        if (mWorkerFailed)
        {
            // the worker ended on a file error: the rest is read here, and a
            // tile that fails here too is not waited for
            bool ok = true;
            for (int32_t i = 0; i < kTileCount; ++i)
            {
                // StreamTile stands left of && so that it still runs for the tiles after a
                // failure.
                ok = StreamTile(i) && ok;
                UploadStreamedTiles();
            }
            if (!ok)
                break;
            continue;
        }
        std::this_thread::yield();
    }
    Pause();
}
