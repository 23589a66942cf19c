#pragma once
// Stand-ins for the parts of the map's scene chunk that other subsystems
// own, for the map chunk target and its seeds: a router chunk of a tag and
// one value.

#include "game/scene/ScenePartHooks.h"
#include "game/world/MapRecordIO.h"

namespace vxfuzz
{

inline void InstallMapChunkParts()
{
    static constexpr int32_t kTag = 0x52545231;
    ScenePartHooks& parts = GetScenePartHooks();
    parts.writeRouterMapChunk = [](BLFile* file)
    { return maprecord::WriteInt(file, kTag) && maprecord::WriteInt(file, 1); };
    parts.readRouterMapChunk = [](BLFile* file)
    {
        int32_t tag = 0;
        int32_t value = 0;
        return maprecord::ReadInt(file, tag) && tag == kTag && maprecord::ReadInt(file, value);
    };
}

} // namespace vxfuzz
