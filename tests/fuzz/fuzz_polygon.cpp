// Polygon records: EPolygon::ReadMapData on a map file, and
// EPolygon::SerializeFrom on an archive file (a save game) and on a memory
// archive (a network copy). The first byte picks the reader (its value
// modulo 3: map, archive file, memory archive) and whether the archive file
// is preloaded; the rest is the source. Records are read one after another
// into the same polygon, as an owner reads its outlines, until one fails.

#include "FuzzSupport.h"
#include "game/map/EPolygon.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

constexpr int kMaxRecords = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const uint8_t selector = data[0];
    ++data;
    --size;
    EPolygon polygon;
    polygon.SetRecordUndo(false);
    vxfuzz::ReadRecords({[&](BLFile* file) { return polygon.ReadMapData(file); },
                         [&](EArchive* archive) { return polygon.SerializeFrom(archive); }},
                        selector % 3, selector / 3 % 2 != 0, -1, data, size, kMaxRecords);
    // what an owner does next with the points it read
    polygon.RecalcBounds();
    kit::Vector centre;
    polygon.GetCentroid(&centre);
    polygon.IsPointInside(centre.x, centre.y);
    return 0;
}
