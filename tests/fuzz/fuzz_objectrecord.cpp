// The generic object's map record (ReadMapData), read from a map file, and
// its save-game record (SerializeFrom), read from an archive file or a
// received message. The first byte picks the reader: its value modulo 3 is
// the source (0 map file, 1 archive file, 2 message), bit value 3 preloads
// the archive file. Records are read one after another, each into an
// object of its own, until one fails; then the objects move their
// attachments and leave the scene, which must then be empty. The scene, the route finder, the
// particle manager and a prototype manager exist; the manager knows one
// prototype, the dummy of plain objects, so that records that name a missing
// prototype are read to the end.

#include "FuzzSupport.h"
#include "SceneChecks.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLFile.h"
#include "render/ParticleManager.h"

#include <vector>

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
        ParticleManager::Create();
        EPrototypeManager* manager = EPrototypeManager::Create();
        const BLWString path(u"mod:Prototypes/Objects/Dummy/missing.k7p");
        auto* dummy =
            new EPrototype(EPrototype::kTypeObject, BLWString(u"Dummy"), BLWString(u"Missing"), path);
        EPrototypeChild* child = dummy->AddChild(dummy);
        child->mId = 7;
        manager->GetDirectory(EPrototype::kTypeObject, BLWString(u"Dummy")).Insert(path, dummy);
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int source = selector % 3;
    const bool preload = selector / 3 % 2 != 0;
    // Each record goes into an object of its own, made on the heap as the
    // map and save-game loaders make them: the map record's reader registers
    // the object in the scene, which then owns it.
    std::vector<EObject*> objects;
    const auto fresh = [&]
    {
        objects.push_back(new EObject());
        return objects.back();
    };
    vxfuzz::ReadRecords({[&](BLFile* file) { return fresh()->ReadMapData(file); },
                         [&](EArchive* archive) { return fresh()->SerializeFrom(archive); }},
                        source, preload, EScene::kSaveBodyVersion, data, size, kMaxRecords);
    for (EObject* object : objects)
        object->UpdateAttachments();
    for (EObject* object : objects)
        vxfuzz::Discard(object);
    vxfuzz::CheckSceneEmpty();
    return 0;
}
