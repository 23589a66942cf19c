// The map's gameplay objects: the ambient polygon, the conditions chunk,
// entry and exit points, force fields, force volumes, bridge install points
// and the oriented box, each from a map file (ReadMapData, ReadMapRecord,
// ReadMapChunk), an archive file (a save game) and a memory archive (a
// network copy), through SerializeFrom. The first byte picks the object (its
// value modulo 7, in that order) and the source (the quotient modulo 3: map,
// archive file, memory archive); the next bit of it picks the archive's
// version (before or since the actor's network rounds) and whether the
// archive file is preloaded. The rest is the source. Records are read one
// after another into the same object, as a map or save game holds several,
// until one fails. The scene and the route finder exist, as while a map
// loads; no game runs.

#include "FuzzSupport.h"
#include "game/objects/OrientedBox.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/Conditions.h"
#include "game/world/EActor.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{

constexpr int kKinds = 7;

// Every object of an input is gone when it ends: an actor still in the
// scene grid would be met by the next query as a dangling pointer.
void CheckGridEmpty()
{
    const SceneGrid& grid = EScene::GetInstance()->GetGrid();
    for (int32_t row = 0; row < SceneGrid::kWidth; ++row)
    {
        for (int32_t column = 0; column < SceneGrid::kWidth; ++column)
        {
            if (!grid.GetCellActors(column, row).empty())
            {
                std::fprintf(stderr, "an actor was left in the scene grid at cell %d, %d\n", column, row);
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ERouteFinder::Create();
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int kind = selector % kKinds;
    const int source = selector / kKinds % 3;
    const bool flag = selector / (kKinds * 3) % 2 != 0;
    const int32_t version = flag ? kActorSaveFirstWithNetRounds : kActorSaveFirstWithNetRounds - 1;
    switch (kind)
    {
    case 0:
    {
        EAmbientPolygon ambient;
        ambient.GetPolygon().SetRecordUndo(false);
        vxfuzz::ReadRecords({[&](BLFile* f) { return ambient.ReadMapData(f); },
                             [&](EArchive* a) { return ambient.SerializeFrom(a); }},
                            source, flag, version, data, size);
        // what the sound system does with the outline it read
        EPolygon& polygon = ambient.GetPolygon();
        polygon.RecalcBounds();
        kit::Vector centre;
        polygon.GetCentroid(&centre);
        polygon.IsPointInside(centre.x, centre.y);
        break;
    }
    case 1:
    {
        Conditions conditions;
        vxfuzz::ReadRecords({[&](BLFile* f) { return conditions.ReadMapChunk(f); },
                             [&](EArchive* a) { return conditions.SerializeFrom(a); }},
                            source, flag, version, data, size);
        conditions.EvaluateAllOf();
        conditions.EvaluateAnyOf();
        break;
    }
    case 2:
    {
        EntryExitPoint point;
        vxfuzz::ReadRecords({[&](BLFile* f) { return point.ReadMapRecord(f); },
                             [&](EArchive* a) { return point.SerializeFrom(a); }},
                            source, flag, version, data, size);
        break;
    }
    case 3:
    {
        EForceField field;
        vxfuzz::ReadRecords({[&](BLFile* f) { return field.ReadMapData(f); },
                             [&](EArchive* a) { return field.SerializeFrom(a); }},
                            source, flag, version, data, size);
        field.ComputeForceAt(field.GetPosition());
        field.ComputeForceAt(kit::Vector(0.0f, 0.0f, 0.0f));
        break;
    }
    case 4:
    {
        EForceVolume volume;
        volume.GetOutline().SetRecordUndo(false);
        vxfuzz::ReadRecords({[&](BLFile* f) { return volume.ReadMapData(f); },
                             [&](EArchive* a) { return volume.SerializeFrom(a); }},
                            source, flag, version, data, size);
        // the editor draws what a save game brought
        volume.UpdateDrawing();
        break;
    }
    case 5:
    {
        EBridgeInstallPoint bridge;
        vxfuzz::ReadRecords({[&](BLFile* f) { return bridge.ReadMapData(f); },
                             [&](EArchive* a) { return bridge.SerializeFrom(a); }},
                            source, flag, version, data, size);
        bridge.ComputeEndPoints();
        bridge.IsAreaFree();
        break;
    }
    default:
    {
        OrientedBox box;
        vxfuzz::ReadRecords({[&](BLFile* f) { return box.ReadMapData(f); },
                             [&](EArchive* a) { return box.SerializeFrom(a); }},
                            source, flag, version, data, size);
        box.ComputeBounds();
        break;
    }
    }
    CheckGridEmpty();
    return 0;
}
