// The floor's seeds: floor files as the floor's own save writes them (an
// empty floor, and one whose offset table the seed damages) for the game's
// and the editor's load, and small Targa images for the import.

#include "SeedWriter.h"
#include "render/TerrainFloor.h"

namespace seeds
{

namespace
{

std::string TargaHeader(int32_t width, int32_t height, int32_t type, int32_t bits, uint8_t descriptor)
{
    std::string bytes(18, '\0');
    bytes[2] = static_cast<char>(type);
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(bits);
    bytes[17] = static_cast<char>(descriptor);
    return bytes;
}

} // namespace

void FloorSeeds()
{
    TerrainFloor::SetEditorMode(true);
    {
        TerrainFloor floor;
        floor.Save(BLWString(u"base:seed.vft"));
    }
    TerrainFloor::SetEditorMode(false);
    const std::string empty = DiskBytes("seed.vft");
    Seed("floor", "game_empty", std::string(1, '\0') + empty);
    Seed("floor", "editor_empty", std::string(1, '\1') + empty);
    // tile 0 claims data at the end of the table
    std::string claimed = empty;
    claimed[4] = 4;
    claimed[5] = 4;
    Seed("floor", "game_claimed_tile", std::string(1, '\0') + claimed);
    Seed("floor", "editor_claimed_tile", std::string(1, '\1') + claimed);
    // a 512 x 512 image whose pixels stop after two rows, and a packed one
    Seed("floor", "targa_short",
         std::string(1, '\2') + TargaHeader(512, 512, 2, 32, 0x28) + std::string(4096, 'x'));
    Seed("floor", "targa_packed", std::string(1, '\2') + TargaHeader(512, 512, 10, 32, 0x08));
    // the whole floor promised by a header with one pixel behind it
    Seed("floor", "targa_header_only", std::string(1, '\2') + TargaHeader(8192, 8192, 2, 32, 0x08) + "p");
}

} // namespace seeds
