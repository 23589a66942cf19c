// Prototype files: EPrototype::Load through the typed prototypes'
// constructors, as the prototype manager loads them, with the physics
// description, the children and the smut patch file beside the prototype.
// The first byte picks the form (bit 0: BinaryXML tried first, as
// "k7_loadbinary" 2 does, else XML only), the kind (bits 1-2: object,
// person, vehicle, open house) and whether a smut file comes along (bit 3:
// then two bytes, little-endian, give its length, and that many bytes are
// the smut file). The rest is the prototype file. Outside the editor a read
// makes the persistent entity, so the model names the file gives are looked
// up too. Every input starts from empty kit managers and an empty physics
// reference cache.

#include "FuzzSupport.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"
#include "render/PhysicsObject.h"

#include <cstdlib>
#include <memory>

namespace
{

// What the game's start-up has made before the first prototype loads.
void StartGameSystems()
{
    EScene::Create();
    ETerrainTable::Create();
    EPrototypeManager::Create();
    ParticleManager::Create();
    InstallKitFileReader();
    if (!GameEntityClassesRegistered())
        std::abort();
}

std::unique_ptr<EPrototype> LoadKind(int kind, const BLWString& path)
{
    const BLWString directory(u"");
    switch (kind)
    {
    case 0:
        return std::make_unique<EPrototype>(EPrototype::kTypeObject, directory, path,
                                            EPrototype::LoadMode::kLoad);
    case 1:
        return std::make_unique<EPersonPrototype>(directory, path);
    case 2:
        return std::make_unique<EVehiclePrototype>(directory, path);
    default:
        return std::make_unique<EOpenHousePrototype>(directory, path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool started = (StartGameSystems(), true);
    (void)started;
    const uint8_t selector = data[0];
    ++data;
    --size;
    k7_loadbinary.SetInt(selector % 2 != 0 ? 2 : 0);
    const int kind = selector / 2 % 4;
    size_t smutSize = 0;
    const uint8_t* smut = data;
    if (selector / 8 % 2 != 0)
    {
        if (size < 2)
            return 0;
        smutSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
        smut += 2;
        size -= 2;
        if (smutSize > size)
            smutSize = size;
        data += 2 + smutSize;
        size -= smutSize;
    }
    // an empty smut file stands for none
    vxfuzz::PutFile("fuzz.smu", smut, smutSize);
    const BLWString path = vxfuzz::PutFile("fuzz.k7p", data, size);
    {
        const std::unique_ptr<EPrototype> prototype = LoadKind(kind, path);
        // what the manager and the editor do with a loaded prototype
        prototype->ResolveChildren();
        std::vector<BLWString> files;
        prototype->CollectPrototypeFiles(files);
        prototype->GetSurfaceSettings();
        prototype->GetExplosionEmitterName();
        for (int32_t stage = 0; stage < EPrototype::kBurnStageCount; ++stage)
            prototype->GetTerrainType(stage);
        const EPrototype copy(*prototype);
        (void)copy;
    }
    kit::GetGame().Clear();
    kit::GetModelManager().Clear();
    kit::GetAnimSequenceSetManager().Clear();
    PhysicsObject::ClearFileRefCache();
    return 0;
}
