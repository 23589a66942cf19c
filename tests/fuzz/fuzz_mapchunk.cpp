// The map file's scene chunk: EScene::LoadMap on a map file. The first
// byte's lowest bit picks the mode (0: editor, 1: game, where the editor's
// lists are skipped); the rest is the file. The router and the weather are
// stand-ins of their own. The scene is emptied after every input.

#include "FuzzSupport.h"
#include "MapChunkParts.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ERouteFinder::Create();
        vxfuzz::InstallMapChunkParts();
        return true;
    }();
    (void)world;
    const bool game = (data[0] & 1) != 0;
    ++data;
    --size;
    if (game)
        QOR::Game::Create();
    else
        GetEditorHooks().editorExists = [] { return true; };
    EScene* scene = EScene::GetInstance();
    if (BLFile* file = vxfuzz::OpenFile("fuzz.k7m", data, size))
    {
        scene->LoadMap(file);
        vxfuzz::CloseFile(file);
    }
    scene->Clear();
    if (game)
        QOR::Game::Destroy();
    else
        GetEditorHooks() = EditorHooks();
    return 0;
}
