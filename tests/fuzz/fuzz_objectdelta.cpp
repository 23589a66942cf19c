// The generic object's network delta (NetReadDelta) as a client receives
// it: deltas one after another into the same plain object, which has a
// network copy, until one marks the message damaged or it runs dry. Each
// input is a session of its own: the string table starts empty. The scene,
// the route finder and a command manager with a few commands exist.

#include "FuzzSupport.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

constexpr int kMaxDeltas = 16;

class FuzzCommand : public ECommand
{
public:
    FuzzCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ERouteFinder::Create();
        ECommandManager::Create();
        new FuzzCommand("MoveTo", 0);
        new FuzzCommand("Extinguish", 3);
        new FuzzCommand("Cool", 3);
        return true;
    }();
    (void)world;
    EArchiveStringTable::Create()->Clear();
    {
        EGenericObject object(kActorObject);
        EGenericObject copy(kActorObject);
        copy.SetIsNetCopy(true);
        object.SetNetCopy(&copy);
        const auto archive = vxfuzz::ReceivedArchive(data, size);
        for (int i = 0; i < kMaxDeltas && vxfuzz::HasBitsLeft(*archive) && !archive->HasReadFailed(); ++i)
            object.NetReadDelta(archive.get());
        object.SetNetCopy(nullptr);
    }
    return 0;
}
