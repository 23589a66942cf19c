#include "game/controller/Game.h"

ConsoleVar k7_gamespeed("k7_gamespeed", 1.0f, 0);

namespace QOR
{

void Game::UpdateFrame(int32_t /*mode*/)
{
    ++mFrames;
}

void Game::LeaveGame(bool /*keepMenus*/)
{
    // Ends the running game (keepMenus keeps the front end); no game runs
    // before a map is loaded, so there is nothing to end.
}

} // namespace QOR
