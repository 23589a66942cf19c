#pragma once
// The floor: the painted ground texture of a map, cut into 16 x 16 tiles of
// 2048 units over -16384 ... +16384 (index row x 16 + column, row 0 the
// southern row). Every tile has a colour texture (1024 x 1024, DXT5) and a
// normal texture (1024 x 1024, DXT1); in the editor also a 512 x 512 base
// image from which the colour texture is baked together with the decals and
// detail polygons on it. Images keep their top (northern) row first, pixels
// as 32-bit words with the bytes blue, green, red, alpha.
//
// - The floor file (".vft", little-endian): the int32 512, 256 int32 tile
//   offsets (0: no data), then per tile with data its base image (1 MiB),
//   its colour blocks (1 MiB) and its normal blocks (512 KiB).
// - Editor or game is a process-wide flag the application sets at
//   start-up. In the editor every loaded tile is in memory and a worker
//   thread bakes dirty tiles; in the game 26 texture slots go to the visible
//   tiles and the worker streams their blocks from the open file.
// - The pending marks are the terrain sectors' marks (TerrainSectors.h):
//   decals and detail polygons set them, TakeOverMarks makes them dirty.
// - The worker never reads scene objects: the main thread's Update collects
//   a dirty tile's decals and detail polygons through a hook the scene
//   installs and hands the worker a job with copies of them.
// - The worker runs when the kit reports two processors or more and the
//   setting "e_terrainthread" (read once, at construction) is on.
// Main thread only, except what the worker does itself.

#include "ge_baselib/BLWString.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BLFile;

namespace kit
{
class Texture;
struct BoundingBox;
} // namespace kit

// An image a decal or detail polygon paints with: rows top first, 32-bit
// words B G R A. The pixels belong to the image cache, which never changes
// nor frees a cached image while painting may run.
struct FloorPaintImage
{
    // false: the object has no such image (it paints nothing); an image
    // that could not be read is present with no pixels and size 0
    bool present = false;
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// The outline of a detail polygon as the painter asks it; the scene gives a
// copy of its polygon's outline (grown by the border for closed areas) that
// the job owns, so the worker may ask it while the original is edited.
class FloorPaintOutline
{
public:
    virtual ~FloorPaintOutline() = default;
    virtual int32_t GetPointCount() const = 0;
    virtual void GetBounds(float& minX, float& minY, float& maxX, float& maxY) const = 0;
    // Even-odd test.
    virtual bool IsInside(float x, float y) const = 0;
    // The distance to the nearest edge, the closing one included, also for
    // a point inside.
    virtual float GetEdgeDistance(float x, float y) const = 0;
    // Open strips: the distance to the nearest segment (the open ends do not
    // attract), that segment's start point and the side of the point.
    virtual float GetSegmentDistance(float x, float y, float& startX, float& startY,
                                     bool& leftSide) const = 0;
};

// One decal or detail polygon on a tile, as the painter needs it.
struct FloorPaintObject
{
    enum class Kind : int32_t
    {
        Decal,
        DetailPolygon,
    };
    Kind kind = Kind::Decal;
    int32_t paintOrder = 0;
    FloorPaintImage colour;
    FloorPaintImage normal;
    // decals: centre, rotation in radians, size in world units
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // detail polygons
    std::shared_ptr<const FloorPaintOutline> outline;
    bool closed = true;
    bool overlay = false;
    float stripWidth = 0.0f;
    float borderWidth = 0.0f;
    float scale = 1.0f;
    float xOfs = 0.0f;
    float yOfs = 0.0f;
    bool ofsGlobal = false;
    float rot = 0.0f;
    bool useOnlyNormalMap = false;
    bool ignoreSpec = false;
};

// Installed by the layers above render; empty members answer as described.
struct TerrainFloorHooks
{
    // The editor's message box (text, caption); without it the text becomes
    // a warning line of the console.
    std::function<void(const char* text, const char* caption)> messageBox;
    // Appends the decals and detail polygons in the square x0 ... x0 + size,
    // y0 ... y0 + size in the scene grid's order; without it tiles bake from
    // their base images alone.
    std::function<void(float x0, float y0, float size, std::vector<FloorPaintObject>& out)>
        collectPaintObjects;
};

TerrainFloorHooks& GetTerrainFloorHooks();

// A tile's base image: mWidth x mHeight pixels (mSize bytes) of which the
// lines mTop to mTop + mLines - 1 are held in mPixels; the lines outside
// read as zero. A floor file's tile holds every line; a Targa import holds
// only the lines its file delivered, so a file that ends early (or holds no
// pixels at all) costs no more than it brought.
struct FloorImage
{
    int32_t mSize = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTop = 0;
    int32_t mLines = 0;
    std::vector<uint32_t> mPixels;

    bool HoldsPixels() const { return mLines > 0; }
    // Zero outside the held lines and outside the image.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // Every line, those not held as zeros.
    std::vector<uint32_t> WholePixels() const;
};

struct FloorTextureSlot
{
    std::atomic<int32_t> mColumn{0};
    std::atomic<int32_t> mRow{0};
    // 0 free, 1 assigned, 2 read into a stream buffer, 3 uploaded
    std::atomic<int32_t> mState{0};
    std::shared_ptr<kit::Texture> mColourTexture;
    std::shared_ptr<kit::Texture> mNormalTexture;
};

struct FloorTile
{
    static constexpr uint8_t kDirty = 1;
    std::atomic<uint8_t> mFlags{0};
    std::unique_ptr<FloorImage> mBaseImage;
    std::shared_ptr<kit::Texture> mBaseTexture;
    std::shared_ptr<kit::Texture> mColourTexture;
    std::shared_ptr<kit::Texture> mNormalTexture;
    std::atomic<FloorTextureSlot*> mSlot{nullptr};
    uint8_t mVisible = 0;
};

class TerrainFloor
{
public:
    static constexpr int32_t kTileCount = 256;
    static constexpr int32_t kTilesPerSide = 16;
    static constexpr float kTileSize = 2048.0f;
    static constexpr float kFloorOrigin = -16384.0f;
    static constexpr float kUnitsPerPixel = 2.0f;
    static constexpr int32_t kFormatMark = 512;
    static constexpr int32_t kHeaderSize = 1028;
    static constexpr int32_t kBaseSide = 512;
    static constexpr int32_t kTextureSide = 1024;
    static constexpr int32_t kBaseBytes = 1048576;
    static constexpr int32_t kColourBytes = 1048576;
    static constexpr int32_t kNormalBytes = 524288;
    static constexpr int32_t kTileBytes = kBaseBytes + kColourBytes + kNormalBytes;
    static constexpr int32_t kSlotCount = 26;
    static constexpr int32_t kStreamBufferCount = 16;
    static constexpr uint32_t kFlatNormal = 0x7F7F7FFFu;

    // Editor or game, for every floor made afterwards (false: the game).
    static void SetEditorMode(bool editor);
    static bool IsEditorMode();

    TerrainFloor();
    ~TerrainFloor();
    TerrainFloor(const TerrainFloor&) = delete;
    TerrainFloor& operator=(const TerrainFloor&) = delete;

    // Reads a floor file. Refuses (reset, false) a file that does not start
    // with 512, a short offset table, an offset inside the header or tile
    // data beyond the file's end; in the editor also a short tile.
    bool Load(const BLWString& path);
    // Editor only: bakes what is dirty, then writes the file through a
    // temporary one; a failure leaves the old file and the store as they
    // were. A flat floor keeps only the first tile that holds data, and
    // every tile's offset points at it: one tile's bytes pave the map.
    bool Save(const BLWString& path, bool flat = false);
    // Editor: replaces every base image by the tiles of a 32-bit Targa.
    bool Import(const BLWString& path);
    bool ReadTargaTiles(const BLWString& path);
    void Reset();
    void Reload();
    void MarkRegion(const kit::BoundingBox& box);
    void MarkAllDirty();
    void TakeOverMarks();
    void ClearMarks();
    // The per-tile step of the visibility update. In the game it pauses the
    // worker while slots change; the update resumes it when done.
    bool AssignTileTextures(int32_t column, int32_t row, bool wanted, bool visible,
                            std::shared_ptr<kit::Texture>* colourOut,
                            std::shared_ptr<kit::Texture>* normalOut);
    void ReleaseTextures();
    void CountMiddleExtent(int32_t* columns, int32_t* rows) const;
    static int32_t TileIndexAt(float x, float y);
    // Pause also waits until the worker has ended the tile it works on.
    void Pause();
    void Resume() { mPaused = false; }

    // The per-frame step and the uploads (main thread).
    void Update();
    bool UploadBakedTile();
    int32_t UploadStreamedTiles();
    // Editor: returns once no tile is dirty and every bake is uploaded; the
    // worker bakes meanwhile, without one this thread bakes.
    void FinishBaking();
    // The reading of one tile's blocks into a stream buffer; false on a file
    // error. The worker's, or the main thread's without a worker.
    bool StreamTile(int32_t tileIndex);

    // Painting into a 1024 x 1024 buffer of a tile whose south-west corner
    // is (x0, y0); pass 0 colour, pass 1 normal.
    static void DrawDecal(const FloorPaintObject& decal, uint32_t* buffer, float x0, float y0, int32_t pass);
    static void DrawDetailPolygon(const FloorPaintObject& polygon, uint32_t* buffer, float x0, float y0,
                                  int32_t pass, bool keepAlpha);
    static void BlendPixel(const FloorPaintImage& colour, const FloorPaintImage& normal, float tx, float ty,
                           uint32_t* buffer, int32_t px, int32_t py, int32_t pass, bool keepAlpha,
                           int32_t blendMode, float strength);
    static int32_t BlendChannel(int32_t a, int32_t b, int32_t k, int32_t blendMode);

    // For the tests and the editor's views.
    bool HasWorker() const { return mWorker.joinable(); }
    bool IsPaused() const { return mPaused; }
    const FloorTile& GetTile(int32_t index) const { return mTiles[static_cast<size_t>(index)]; }
    FloorTile& GetTile(int32_t index) { return mTiles[static_cast<size_t>(index)]; }
    const FloorTextureSlot& GetSlot(int32_t index) const { return mSlots[static_cast<size_t>(index)]; }
    int32_t GetTileOffset(int32_t index) const { return mTileOffsets[static_cast<size_t>(index)]; }
    bool IsFileOpen() const { return mFile != nullptr; }
    bool IsMarked(int32_t index) const;
    int32_t GetAssignedCount() const { return mAssignedCount; }
    // The visibility update hands out the slots anew every frame.
    void ResetAssignedCount() { mAssignedCount = 0; }
    int32_t GetStreamBufferCount() const;
    bool IsHandOverPending() const { return mHandOverTile.load() >= 0; }
    // Tiles baked since construction (worker or main thread).
    int32_t GetBakeCount() const { return mBakeCount.load(); }

private:
    struct BakeJob;
    struct StreamBuffer;

    void StartWorker();
    // Closes the floor file (without the file system it is only dropped).
    void CloseFloorFile();
    void WorkerMain();
    void WorkerStep(int32_t tileIndex);
    // Main thread: a job for every dirty tile with a base image that has
    // none; dirty tiles without one just lose the flag.
    void PrepareBakeJobs();
    std::unique_ptr<BakeJob> TakeJob(int32_t tileIndex);
    // The jobs of images that are going away (import, reset).
    void DropBakeJobs();
    // False when stopped half-way (the store is going away).
    bool BakeJobInto(const BakeJob& job, uint32_t* paint, uint8_t* blocks);
    void BakeOnMainThread();
    bool AnyBakePending() const;
    void ClearHandOver();
    bool StreamsOnMainThread() const { return !HasWorker() || mWorkerFailed.load(); }
    bool EnsureTileTextures(FloorTile& tile);
    static void ReleaseTileTextures(FloorTile& tile);
    void MessageBox(const char* text) const;
    bool ValidateOffsets() const;
    bool WriteFloor(BLFile* file, std::array<int32_t, kTileCount>& offsets, bool flat) const;

    std::array<FloorTile, kTileCount> mTiles;
    BLFile* mFile = nullptr;
    std::array<int32_t, kTileCount> mTileOffsets{};
    std::vector<uint8_t> mCompressBuffer;
    std::vector<uint32_t> mPaintBuffer;
    std::atomic<int32_t> mHandOverTile{-1};
    // the tile whose job the worker bakes, -1 while none
    std::atomic<int32_t> mBakingTile{-1};
    std::thread mWorker;
    std::atomic<bool> mRun{true};
    std::atomic<bool> mPaused{false};
    std::atomic<bool> mWorkerFailed{false};
    int32_t mAssignedCount = 0;
    std::array<FloorTextureSlot, kSlotCount> mSlots;
    std::mutex mHandOverLock;
    // held by the worker while it works on one tile
    std::mutex mStepLock;
    mutable std::mutex mStreamLock;
    std::vector<std::unique_ptr<StreamBuffer>> mStreamBuffers;
    mutable std::mutex mJobLock;
    std::array<std::unique_ptr<BakeJob>, kTileCount> mJobs;
    std::atomic<int32_t> mBakeCount{0};
    bool mEditor = false;
};
