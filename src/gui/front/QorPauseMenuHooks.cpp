#include "gui/front/QorPauseMenuHooks.h"

#include "game/controller/Game.h"

QorPauseMenuHooks& GetQorPauseMenuHooks()
{
    static QorPauseMenuHooks hooks;
    return hooks;
}

void OpenPauseMenu(bool showOverlay)
{
    QorPauseMenuHooks& hooks = GetQorPauseMenuHooks();
    if (hooks.openPauseMenu)
    {
        hooks.openPauseMenu(showOverlay);
        return;
    }
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && !game->IsPaused())
        game->Pause(false, true);
}

void ClosePauseMenu()
{
    QorPauseMenuHooks& hooks = GetQorPauseMenuHooks();
    if (hooks.closePauseMenu)
    {
        hooks.closePauseMenu();
        return;
    }
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsPaused())
        game->Resume();
}

bool IsPausePageVisible()
{
    const QorPauseMenuHooks& hooks = GetQorPauseMenuHooks();
    return hooks.isPausePageVisible && hooks.isPausePageVisible();
}
