// Paths and streets: ReadMapData on a map file, and SerializeFrom on an
// archive file (a save game) and on a memory archive (a network copy). The
// first byte picks the element (its value modulo 2: path, street), the
// source (the quotient modulo 3: map, archive file, memory archive) and the
// archive's version and whether the archive file is preloaded (the next
// bit). The rest is the source. Records are read one after another into the
// same element, as a map or save game holds several, until one fails. The
// scene, the route finder and a game exist, so that a path read from a map
// splits its long segments.

#include "FuzzSupport.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/EStreet.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLFile.h"

namespace
{

constexpr int kMaxRecords = 8;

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
        QOR::Game::Create();
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int kind = selector % 2;
    const int source = selector / 2 % 3;
    const bool flag = selector / 6 % 2 != 0;
    const int32_t version = flag ? kActorSaveFirstWithNetRounds : kActorSaveFirstWithNetRounds - 1;
    if (kind == 0)
    {
        EPath path;
        path.GetCentreLine().SetRecordUndo(false);
        vxfuzz::ReadRecords({[&](BLFile* file) { return path.ReadMapData(file); },
                             [&](EArchive* archive) { return path.SerializeFrom(archive); }},
                            source, flag, version, data, size, kMaxRecords);
        // what followers and the route finder ask of a path they meet
        const kit::Vector probe(0.0f, 0.0f, 0.0f);
        path.GetDistanceToLane(probe, EPath::kLineTravel, nullptr, nullptr);
        ERouterPath route;
        path.BuildRouteFromPosition(route, probe, true);
        path.BuildRoute(route, path.GetLane(), false, true, false);
        path.UpdateWidths(true);
    }
    else
    {
        EStreet street;
        street.GetCentreLine().SetRecordUndo(false);
        vxfuzz::ReadRecords({[&](BLFile* file) { return street.ReadMapData(file); },
                             [&](EArchive* archive) { return street.SerializeFrom(archive); }},
                            source, flag, version, data, size, kMaxRecords);
        street.UpdateWidths();
        street.RebuildSides();
    }
    return 0;
}
