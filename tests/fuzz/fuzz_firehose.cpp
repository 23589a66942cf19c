// The fire hoses of a save game: the scene's hose part (a count, then per
// hose its identifier and its record) from an archive file and from a memory
// archive, through EScene::SerializeFireHosesFrom. The first byte picks the
// source (bit 0: archive file or memory archive), the archive's version
// (bit 1: with or without the hose's fresh byte) and whether the archive
// file is preloaded (bit 2). The rest is the source. Parts are read one after
// another until one fails; then every hose read lays itself out once and
// answers the reach queries, as the world tick and the movement would. The
// scene holds a person with the hose equipment (identifier 1) and a source
// (identifier 2).

#include "FuzzSupport.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        (void)GameEntityClassesRegistered();
        EScene* scene = EScene::Create();
        ERouteFinder::Create();
        auto* person = new EPerson();
        person->SetId(1);
        scene->AddActor(person, false);
        person->SetEquipment(256);
        auto* source = new EObject();
        source->SetId(2);
        scene->AddActor(source, false);
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int source = (selector & 1) != 0 ? 2 : 1;
    const int32_t version =
        (selector & 2) != 0 ? kFirehoseSaveFirstWithFresh : kFirehoseSaveFirstWithFresh - 1;
    const bool preload = (selector & 4) != 0;
    EScene* scene = EScene::GetInstance();
    EFirehose::SetIdCounter(0);
    vxfuzz::ReadRecords(
        {[](BLFile*) { return false; }, [&](EArchive* a) { return scene->SerializeFireHosesFrom(a); }},
        source, preload, version, data, size);
    EScene::FirehoseMap& hoses = scene->GetFireHoses();
    for (EScene::FirehoseMap::Node* node = hoses.First(); node != nullptr; node = hoses.Next(node))
    {
        EFirehose* hose = node->mValue;
        if (hose->GetId() != node->mKey || EFirehose::GetIdCounter() < node->mKey)
        {
            std::fprintf(stderr, "hose %d was read under %d or above the counter\n", hose->GetId(),
                         node->mKey);
            std::abort();
        }
        hose->Update();
        hose->GetSegmentAt(100.0f, -50.0f);
        hose->IsBeyondReach(kit::Vector(500.0f, 500.0f, 0.0f));
        kit::Vector a, b;
        hose->GetJointWaypoints(2, a, b);
    }
    scene->ClearFireHoses();
    kit::GetGame().FreeRemovedEntities();
    return 0;
}
