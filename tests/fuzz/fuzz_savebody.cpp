// The save-game body through EScene::SerializeFrom from an archive file. The
// first byte picks the input's shape: bit 0 clear, the rest is the whole
// archive file; bit 0 set, the rest follows a well-formed head that ends
// with the terrain heights (half a megabyte that no input of its own could
// reach past). Bit 1 preloads the file. After every input the scene must
// have left its loading state and the music must go on; the scene is then
// emptied for the next one.

#include "FuzzSupport.h"
#include "SaveBodyParts.h"
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const std::string head = []
    {
        (void)GameEntityClassesRegistered();
        EScene::Create();
        ERouteFinder::Create();
        EMusicManager::Create();
        QOR::Game::Create();
        vxfuzz::InstallSaveBodyParts();
        vxfuzz::InstallSaveBodyMissions();
        return vxfuzz::SaveBodyHead();
    }();
    const uint8_t selector = data[0];
    ++data;
    --size;
    std::string bytes;
    if ((selector & 1) != 0)
        bytes = head;
    bytes.append(reinterpret_cast<const char*>(data), size);

    EScene* scene = EScene::GetInstance();
    {
        EArchive archive;
        if (vxfuzz::OpenArchive(archive, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                (selector & 2) != 0))
            scene->SerializeFrom(&archive);
    }
    if (scene->IsLoadingSaveGame() || EMusicManager::GetInstance()->IsPaused())
    {
        std::fprintf(stderr, "the body reader left its loading state on\n");
        std::abort();
    }
    EScene::FirehoseMap& hoses = scene->GetFireHoses();
    for (EScene::FirehoseMap::Node* node = hoses.First(); node != nullptr; node = hoses.Next(node))
    {
        if (EFirehose::GetIdCounter() < node->mKey)
        {
            std::fprintf(stderr, "hose %d is above the counter\n", node->mKey);
            std::abort();
        }
    }
    scene->Clear();
    EFirehose::SetIdCounter(0);
    kit::GetGame().FreeRemovedEntities();
    return 0;
}
