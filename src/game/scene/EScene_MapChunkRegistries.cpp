// The map chunk's fields of the scene's side registries: the entry and exit
// points, the camera locations, the message pools with the default pool,
// and the voice grid with its locations. Until the scene keeps these
// registries, the writer stores them empty (the voice grid with the
// geometry of a new scene) and the reader refuses a file that lists any
// entry of them, since it would be lost.

#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"

namespace
{

using maprecord::ReadFloat;
using maprecord::ReadInt;
using maprecord::WriteFloat;
using maprecord::WriteInt;

constexpr float kVoiceGridCellSize = 1200.0f;
constexpr int32_t kVoiceGridCells = 26;

// A list that has no registry to go to yet must be empty.
bool ReadEmptyList(BLFile* file, const char* what)
{
    int32_t count = 0;
    if (!ReadInt(file, count))
    {
        ConsolePrintf("?Scene chunk ends early");
        return false;
    }
    if (count != 0)
    {
        ConsolePrintf("?The map's %s can not be kept yet", what);
        return false;
    }
    return true;
}

} // namespace

bool EScene::WriteMapEntryPoints(BLFile* file) const
{
    return WriteInt(file, 0);
}

bool EScene::WriteMapLocationsAndPools(BLFile* file) const
{
    return WriteInt(file, 0) && WriteInt(file, 0) && WriteStringToFile(file, BLString("Default"));
}

bool EScene::WriteMapVoiceGrid(BLFile* file) const
{
    return maprecord::WriteXyz(file, 0.0f, 0.0f, 0.0f) && WriteFloat(file, kVoiceGridCellSize) &&
           WriteInt(file, kVoiceGridCells) && WriteInt(file, kVoiceGridCells) && WriteInt(file, 0);
}

bool EScene::ReadMapEntryPoints(BLFile* file)
{
    return ReadEmptyList(file, "entry and exit points");
}

bool EScene::ReadMapLocationsAndPools(BLFile* file, int32_t version)
{
    if (version >= 274 && !ReadEmptyList(file, "camera locations"))
        return false;
    if (version >= 275 && !ReadEmptyList(file, "message pools"))
        return false;
    BLString defaultPool;
    if (version >= 276 && !ReadStringFromFile(file, defaultPool))
    {
        ConsolePrintf("?Scene chunk ends early");
        return false;
    }
    return true;
}

bool EScene::ReadMapVoiceGrid(BLFile* file)
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float cellSize = 0.0f;
    int32_t columns = 0;
    int32_t rows = 0;
    if (!maprecord::ReadXyz(file, x, y, z) || !ReadFloat(file, cellSize) || !ReadInt(file, columns) ||
        !ReadInt(file, rows))
    {
        ConsolePrintf("?Scene chunk ends early");
        return false;
    }
    return ReadEmptyList(file, "voice locations");
}
