// The object records that have no target of their own: vehicles (with the
// part their equipment reads), persons, houses, virtual objects, liquids,
// spawn points, start entry points, stopping points, waiting points,
// triggers, decals and detail polygons, each from a map file (ReadMapData),
// an archive file (a save game) and a memory archive (a network copy),
// through SerializeFrom. The first byte picks the kind (its value modulo 12,
// in that order) and the source (the quotient modulo 3: map, archive file,
// memory archive); the next bit of it picks the archive's version (the save
// body's own, or one before the actor's network rounds) and whether the
// archive file is preloaded. The rest is the source. Records are read one after another,
// each into an actor of its own made on the heap as the loaders make them,
// until one fails. Then every actor leaves the scene, the scene is cleared
// as a map change clears it, and nothing of the input may be left in it.

#include "FuzzSupport.h"
#include "ObjectWorld.h"
#include "SceneChecks.h"
#include "game/map/ELiquid.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EHouse.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "ge_baselib/BLFile.h"

#include <vector>

namespace
{

constexpr int kKinds = 12;
constexpr int kMaxRecords = 8;

EActor* Make(int kind)
{
    switch (kind)
    {
    case 0:
        return new EVehicle();
    case 1:
        return new EPerson();
    case 2:
        return new EHouse();
    case 3:
        return new EVirtualObject();
    case 4:
        return new ELiquid();
    case 5:
        return new ESpawnPoint();
    case 6:
        return new EStartEntryPoint();
    case 7:
        return new EStoppingPoint();
    case 8:
        return new EWaitingPoint();
    case 9:
        return new ETrigger();
    case 10:
        return new EDecal();
    default:
        return new EDetailPolygon();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    vxfuzz::MakeObjectWorld();
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int kind = selector % kKinds;
    const int source = selector / kKinds % 3;
    const bool flag = selector / (kKinds * 3) % 2 != 0;
    const int32_t version = flag ? EScene::kSaveBodyVersion : kActorSaveFirstWithNetRounds - 1;
    std::vector<EActor*> actors;
    const auto fresh = [&]
    {
        actors.push_back(Make(kind));
        return actors.back();
    };
    vxfuzz::ReadRecords({[&](BLFile* file) { return fresh()->ReadMapData(file); },
                         [&](EArchive* archive) { return fresh()->SerializeFrom(archive); }},
                        source, flag, version, data, size, kMaxRecords);
    for (EActor* actor : actors)
    {
        actor->GetCenter();
        actor->GetRadius();
    }
    for (EActor* actor : actors)
        vxfuzz::Discard(actor);
    EScene::GetInstance()->Clear();
    vxfuzz::CheckSceneEmpty();
    return 0;
}
