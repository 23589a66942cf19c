#pragma once
// The floor tests' files: floor files and Targa images written by hand in a
// temporary folder, the file system with its local device, and the floor's
// hooks, marks and mode put back after each test.

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitTexture.h"
#include "render/TerrainFloor.h"
#include "render/TerrainSectors.h"
#include "support/VxTest.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace floortest
{

inline void PutLe32(std::string& bytes, size_t at, uint32_t v)
{
    for (int32_t k = 0; k < 4; ++k)
        bytes[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
}

inline uint32_t Le32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int32_t k = 0; k < 4; ++k)
        v |= uint32_t(static_cast<uint8_t>(bytes[at + static_cast<size_t>(k)])) << (8 * k);
    return v;
}

// The base pixel, colour byte and normal byte of a tile's data in the
// files these tests write: distinct for every tile.
inline uint32_t BasePixel(int32_t tile)
{
    return 0xFF000000u | static_cast<uint32_t>(tile);
}
inline char ColourByte(int32_t tile)
{
    return static_cast<char>(tile + 1);
}
inline char NormalByte(int32_t tile)
{
    return static_cast<char>(tile + 2);
}

// One tile's 3,670,016 bytes.
inline std::string TileData(int32_t tile)
{
    std::string data(static_cast<size_t>(TerrainFloor::kTileBytes), '\0');
    for (size_t i = 0; i < static_cast<size_t>(TerrainFloor::kBaseBytes); i += 4)
        PutLe32(data, i, BasePixel(tile));
    std::memset(data.data() + TerrainFloor::kBaseBytes, ColourByte(tile), TerrainFloor::kColourBytes);
    std::memset(data.data() + TerrainFloor::kBaseBytes + TerrainFloor::kColourBytes, NormalByte(tile),
                TerrainFloor::kNormalBytes);
    return data;
}

// A floor file with data for the listed tiles, in index order from 1028.
// With shared, every listed tile points at one copy of the first one's data.
inline std::string FloorFile(const std::vector<int32_t>& tiles, bool shared = false)
{
    std::string bytes(static_cast<size_t>(TerrainFloor::kHeaderSize), '\0');
    PutLe32(bytes, 0, 512);
    int32_t at = TerrainFloor::kHeaderSize;
    for (const int32_t tile : tiles)
    {
        PutLe32(bytes, 4 + static_cast<size_t>(tile) * 4, static_cast<uint32_t>(at));
        if (!shared || at == TerrainFloor::kHeaderSize)
        {
            bytes += TileData(tile);
            if (!shared)
                at += TerrainFloor::kTileBytes;
        }
    }
    return bytes;
}

// A Targa pixel that tells where it came from: x and y counted from the
// image's top left.
inline uint32_t TargaPixel(int32_t x, int32_t yFromTop)
{
    return 0xFF000000u | (static_cast<uint32_t>(yFromTop) << 12) | static_cast<uint32_t>(x);
}

struct TargaSpec
{
    int32_t width = 512;
    int32_t height = 512;
    int32_t type = 2;
    int32_t bits = 32;
    int32_t idLength = 0;
    int32_t colourMapEntries = 0;
    bool topFirst = false;
    // cut the file to this many bytes (when set)
    std::optional<size_t> cutTo;
    bool writePixels = true;
};

inline std::string Targa(const TargaSpec& spec)
{
    std::string bytes(18, '\0');
    bytes[0] = static_cast<char>(spec.idLength);
    bytes[1] = static_cast<char>(spec.colourMapEntries > 0 ? 1 : 0);
    bytes[2] = static_cast<char>(spec.type);
    bytes[5] = static_cast<char>(spec.colourMapEntries & 0xFF);
    bytes[6] = static_cast<char>(spec.colourMapEntries >> 8);
    bytes[7] = static_cast<char>(spec.colourMapEntries > 0 ? 24 : 0);
    bytes[12] = static_cast<char>(spec.width & 0xFF);
    bytes[13] = static_cast<char>(spec.width >> 8);
    bytes[14] = static_cast<char>(spec.height & 0xFF);
    bytes[15] = static_cast<char>(spec.height >> 8);
    bytes[16] = static_cast<char>(spec.bits);
    bytes[17] = static_cast<char>(spec.topFirst ? 0x28 : 0x08);
    bytes += std::string(static_cast<size_t>(spec.idLength), 'I');
    bytes += std::string(static_cast<size_t>(spec.colourMapEntries) * 3, 'C');
    if (spec.writePixels)
    {
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(spec.width) * static_cast<size_t>(spec.height) * 4);
        for (int32_t row = 0; row < spec.height; ++row)
        {
            const int32_t y = spec.topFirst ? row : spec.height - 1 - row;
            for (int32_t x = 0; x < spec.width; ++x)
                PutLe32(bytes,
                        start + (static_cast<size_t>(row) * static_cast<size_t>(spec.width) + size_t(x)) * 4,
                        TargaPixel(x, y));
        }
    }
    if (spec.cutTo && *spec.cutTo < bytes.size())
        bytes.resize(*spec.cutTo);
    return bytes;
}

class FloorFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainFloor::SetEditorMode(false);
        kit::GetTextureManager().Clear();
        ClearTerrainSectorMarks();
        mConsole.emplace();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        GetTerrainFloorHooks() = TerrainFloorHooks();
        GetTerrainFloorHooks().messageBox = [this](const char* text, const char* caption)
        { mBoxes.push_back(std::string(caption) + ": " + text); };
    }
    void TearDown() override
    {
        GetTerrainFloorHooks() = TerrainFloorHooks();
        mLocal.reset();
        BLFileSystem::Destroy();
        mConsole.reset();
        ClearTerrainSectorMarks();
        kit::GetTextureManager().Clear();
        TerrainFloor::SetEditorMode(false);
    }

    BLWString PathOf(const std::string& name) const
    {
        return FSDevice::FromOsPath((mDir.Path() / name).string());
    }
    BLWString Write(const std::string& name, const std::string& bytes) const
    {
        mDir.Write(name, bytes);
        return PathOf(name);
    }
    std::string Read(const std::string& name) const { return mDir.Read(name); }

    vxtest::TempDir mDir;
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::vector<std::string> mBoxes;
};

} // namespace floortest
