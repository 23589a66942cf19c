// 10: the floor: one tile baked from a varied base image (the painter's
// upsampling and both compressions), and 26 tiles streamed from a floor
// file and uploaded into their slots on the main thread.

#include "BenchWorld.h"
#include "WorldBenchRuns.h"

#include "ge_baselib/FSDevice.h"
#include "render/TerrainFloor.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace worldbench
{

namespace
{

// The format must consume exactly one double, since nothing else is passed. Text beyond 63
// characters is cut off, because snprintf keeps the last byte of the buffer for the terminator.
std::string FloorFormat(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Both figures are in seconds; MeasureFloor multiplies by 1000 for its rows.
struct Timing
{
    double wall = 0.0;
    double cpu = 0.0;
};

Timing Elapsed(const Stopwatch& watch)
{
    return {watch.WallSeconds(), watch.CpuSeconds()};
}

// The editor mode is static state of TerrainFloor, so it is switched on before the floor is made
// and off only after floor.reset() has destroyed it. StreamSlots relies on finding it off and sets
// it again itself.
Timing BakeOneTile()
{
    TerrainFloor::SetEditorMode(true);
    auto floor = std::make_unique<TerrainFloor>();
    // Index 120 is column 8 of row 7 in the 16-wide numbering that StreamSlots uses too (120 % 16
    // = 8, 120 / 16 = 7).
    FloorTile& tile = floor->GetTile(7 * 16 + 8);
    tile.mBaseImage = std::make_unique<FloorImage>();
    tile.mBaseImage->mWidth = TerrainFloor::kBaseSide;
    tile.mBaseImage->mHeight = TerrainFloor::kBaseSide;
    tile.mBaseImage->mSize = TerrainFloor::kBaseBytes;
    uint32_t seed = 12345u;
    for (int32_t i = 0; i < TerrainFloor::kBaseSide * TerrainFloor::kBaseSide; ++i)
    {
        // Unsigned overflow wraps, so the fixed start value gives the same image in every run. The
        // shift drops the lowest eight bits of the seed; the masks then let only the low five bits
        // of each colour byte vary, so the middle byte stays within 0x60 to 0x7F and the outer two
        // within 0x40 to 0x5F.
        seed = seed * 1103515245u + 12345u;
        tile.mBaseImage->mPixels.push_back(0xFF000000u | ((seed >> 8) & 0x1F1F1Fu) | 0x406040u);
    }
    floor->MarkAllDirty();
    // Filling the image and marking the tiles stay outside the measurement; only FinishBaking is
    // timed.
    const Stopwatch watch;
    floor->FinishBaking();
    const Timing seconds = Elapsed(watch);
    floor.reset();
    TerrainFloor::SetEditorMode(false);
    return seconds;
}

// A floor file whose first 26 tiles share one copy of tile data.
bool WriteStreamFloor(const std::filesystem::path& path)
{
    // The header starts as zeros, so table entries the loop below does not reach remain 0.
    std::string bytes(static_cast<size_t>(TerrainFloor::kHeaderSize), '\0');
    const uint32_t values[2] = {512u, static_cast<uint32_t>(TerrainFloor::kHeaderSize)};
    for (int32_t k = 0; k < 4; ++k)
        bytes[static_cast<size_t>(k)] = static_cast<char>(values[0] >> (8 * k));
    // Each entry is a four-byte little-endian offset after the leading value: tile 2's sits at
    // bytes 12 to 15. All of them hold the header size, the position where the single block
    // appended below begins.
    for (int32_t tile = 0; tile < TerrainFloor::kSlotCount; ++tile)
        for (int32_t k = 0; k < 4; ++k)
            bytes[static_cast<size_t>(4 + tile * 4 + k)] = static_cast<char>(values[1] >> (8 * k));
    bytes.resize(bytes.size() + static_cast<size_t>(TerrainFloor::kTileBytes), '\x5A');
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// ok becomes true only if the file was written and loaded and each slot ended in state 3. When
// writing or loading fails, the returned times stay 0.
Timing StreamSlots(bool& ok)
{
    ok = false;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "vx_floor_bench.vft";
    if (!WriteStreamFloor(path))
        return {};
    TerrainFloor::SetEditorMode(false);
    // The inner scope destroys the floor before the file is removed, so nothing the floor holds
    // outlives its file.
    Timing seconds;
    {
        TerrainFloor floor;
        if (floor.Load(FSDevice::FromOsPath(path.string())))
        {
            std::shared_ptr<kit::Texture> colour;
            std::shared_ptr<kit::Texture> normal;
            const Stopwatch watch;
            // One request per slot: tiles 0 to 15 fill row 0, and tile 25 is column 9 of row 1.
            // Both texture pointers are reused for each request and never read here.
            for (int32_t tile = 0; tile < TerrainFloor::kSlotCount; ++tile)
                floor.AssignTileTextures(tile % 16, tile / 16, true, true, &colour, &normal);
            floor.Resume();
            floor.Update();
            seconds = Elapsed(watch);
            ok = true;
            for (int32_t slot = 0; slot < TerrainFloor::kSlotCount; ++slot)
                ok = ok && floor.GetSlot(slot).mState == 3;
        }
    }
    std::filesystem::remove(path);
    return seconds;
}

} // namespace

void MeasureFloor(std::vector<Row>& rows)
{
    const Timing bake = BakeOneTile();
    rows.push_back(
        {"10a. floor: one tile baked, ms",
         FloorFormat("%.0f CPU", bake.cpu * 1000.0) + FloorFormat(" (%.0f wall)", bake.wall * 1000.0), "-",
         "-", "upsampling and DXT5 and DXT1 compression of 1024 x 1024 pixels"});
    bool ok = false;
    const Timing stream = StreamSlots(ok);
    // A failed stream still gets its row, marked "missed", so the table keeps its shape.
    rows.push_back(
        {"10b. floor: 26 tiles streamed and uploaded, ms",
         FloorFormat("%.1f CPU", stream.cpu * 1000.0) + FloorFormat(" (%.1f wall)", stream.wall * 1000.0),
         "-", ok ? "-" : "missed", "1.5 MiB of blocks a tile read from the floor file on the main thread"});
}

} // namespace worldbench
