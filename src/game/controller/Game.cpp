#include "game/controller/Game.h"

#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"

ConsoleVar k7_gamespeed("k7_gamespeed", 1.0f, 0, OnGameSpeedChanged);
ConsoleVar k7_tickspersecond("k7_tickspersecond", 20, 1);
ConsoleVar k7_firesteps("k7_firesteps", 5, 1);

namespace QOR
{

void Game::UpdateFrame(int32_t /*mode*/)
{
    ++mFrames;
    // camera flights and camera paths move once per frame
    if (EScene* scene = EScene::GetInstance())
        scene->UpdateCamera();
}

} // namespace QOR
