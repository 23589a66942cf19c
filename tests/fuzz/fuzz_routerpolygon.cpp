// Router polygon records: ERouterPolygon::SerializeFrom on an archive file
// (a save game) and on a memory archive (a network copy). The first byte
// picks the source (odd: archive file, even: memory archive) and whether the
// archive file is preloaded; the rest is the source. Records are read one
// after another into the same outline until one fails.

#include "FuzzSupport.h"
#include "game/router/ERouterPolygon.h"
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
    ERouterPolygon polygon;
    vxfuzz::ReadRecords({nullptr, [&](EArchive* archive) { return polygon.SerializeFrom(archive); }},
                        selector % 2 != 0 ? 1 : 2, selector / 2 % 2 != 0, -1, data, size, kMaxRecords);
    // what the router asks of an outline it read
    const kit::Vector probe(1.0f, 2.0f, 0.0f);
    polygon.GetDistance(probe);
    polygon.GetNearestEdge(probe);
    polygon.IsConcave();
    polygon.CrossesSegment(-100.0f, -100.0f, 100.0f, 100.0f);
    for (int32_t i = 0; i < polygon.GetVertexCount(); ++i)
        polygon.GetOffsetCorner(i, 2.0f, true);
    polygon.Inflate(1.0f, true);
    return 0;
}
