// The fire object's records: the map chunk (ReadMapData), the save record
// from an archive file and from a memory archive (a network copy), through
// SerializeFrom. The first byte picks the source (its value modulo 3: map,
// archive file, memory archive) and, with its next bit, the archive's
// version (before or since the actor's network rounds) and whether the
// archive file is preloaded. The rest is the source. Records are read one
// after another into the same fire object until one fails; then the fire
// takes a few simulation steps. The scene, the route finder and the particle
// manager exist; a local game runs.

#include "FuzzSupport.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int kMaxRecords = 16;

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
        ParticleManager::Create();
        QOR::Game::Create();
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int source = selector % 3;
    const bool flag = selector / 3 % 2 != 0;
    const int32_t version = flag ? kActorSaveFirstWithNetRounds : kActorSaveFirstWithNetRounds - 1;
    {
        EFireObject fire;
        vxfuzz::ReadRecords({[&](BLFile* file) { return fire.ReadMapData(file); },
                             [&](EArchive* archive) { return fire.SerializeFrom(archive); }},
                            source, flag, version, data, size, kMaxRecords);
        // what the game does with the fire it read
        for (int step = 0; step < 4; ++step)
            fire.Simulate();
        fire.UpdateEffects();
        fire.GetTargetPosition(nullptr, EFireObject::kExtinguishCommandKind, nullptr);
    }
    if (EScene::GetInstance()->GetFireList().GetCount() != 0)
    {
        std::fprintf(stderr, "a fire object was left in the scene's fire list\n");
        std::abort();
    }
    if (ParticleManager::GetInstance()->GetEffectCount() != 0)
    {
        std::fprintf(stderr, "a fire object left a running effect behind\n");
        std::abort();
    }
    return 0;
}
