#include "game/controller/Game.h"

#include <new>

ConsoleVar k7_gamespeed("k7_gamespeed", 1.0f, 0);

namespace QOR
{

Game* Game::sInstance = nullptr;

Game* Game::Create()
{
    if (sInstance == nullptr)
        sInstance = new (std::nothrow) Game();
    return sInstance;
}

void Game::Destroy()
{
    delete sInstance;
    sInstance = nullptr;
}

void Game::UpdateFrame(int32_t /*mode*/)
{
    ++mFrames;
}

void Game::LeaveGame(bool /*keepMenus*/)
{
    // no game runs before a map can be loaded
}

} // namespace QOR
