// The scene grid's area map: SceneGrid::ReadMapData on a map file and
// SceneGrid::SerializeFrom on an archive file (a save game). The first byte
// picks the reader (even: map, odd: archive file) and whether the archive
// file is preloaded (its next bit); the rest is the source. The grid
// belongs to no scene.

#include "FuzzSupport.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const uint8_t selector = data[0];
    ++data;
    --size;
    // One grid for the process: it is large to build, and a reader replaces
    // the area map whole or leaves it as it was.
    static const auto grid = std::make_unique<SceneGrid>();
    if (selector % 2 == 0)
    {
        if (BLFile* file = vxfuzz::OpenFile("fuzz.map", data, size))
        {
            grid->ReadMapData(file);
            vxfuzz::CloseFile(file);
        }
    }
    else
    {
        EArchive archive;
        if (vxfuzz::OpenArchive(archive, data, size, selector / 2 % 2 != 0))
            grid->SerializeFrom(&archive);
    }
    // the areas as the route finder asks for them
    const kit::Vector centre(0.0f, 0.0f, 0.0f);
    grid->GetAreaIdAt(centre);
    grid->FindAreaIdNear(centre);
    return 0;
}
