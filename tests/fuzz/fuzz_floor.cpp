// The floor: a floor file loaded in the game (then streamed into slots) or
// in the editor, and a Targa image imported (holding no more than its file
// brought). The first byte picks which.

#include "FuzzSupport.h"
#include "render/TerrainFloor.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    if (size < 1)
        return 0;
    const uint8_t selector = data[0] % 3;
    if (selector == 2)
    {
        TerrainFloor::SetEditorMode(true);
        TerrainFloor floor;
        const BLWString url = vxfuzz::PutFile("fuzz.tga", data + 1, size - 1);
        floor.Import(url);
        // an import holds no more lines than its file brought (each tile
        // may round one partial line up to a whole one)
        size_t held = 0;
        for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
        {
            const FloorImage* image = floor.GetTile(i).mBaseImage.get();
            held += image != nullptr ? image->mPixels.size() * 4 : 0;
        }
        if (held > size + size_t(TerrainFloor::kTileCount) * TerrainFloor::kBaseSide * 4)
        {
            std::fprintf(stderr, "an import holds %zu bytes from a file of %zu\n", held, size);
            std::abort();
        }
        TerrainFloor::SetEditorMode(false);
        return 0;
    }
    TerrainFloor::SetEditorMode(selector == 1);
    auto floor = std::make_unique<TerrainFloor>();
    const BLWString url = vxfuzz::PutFile("fuzz.vft", data + 1, size - 1);
    if (floor->Load(url) && selector == 0)
    {
        // every tile with data takes a slot while there are slots, and the
        // frame streams them
        std::shared_ptr<kit::Texture> colour;
        std::shared_ptr<kit::Texture> normal;
        for (int32_t i = 0; i < TerrainFloor::kTileCount; ++i)
            floor->AssignTileTextures(i % 16, i / 16, true, true, &colour, &normal);
        floor->Resume();
        floor->Update();
    }
    floor.reset();
    TerrainFloor::SetEditorMode(false);
    return 0;
}
