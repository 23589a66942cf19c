/*
 * Routes opening, closing and querying the pause page through one shared set of replaceable
 * callbacks. Each free function fetches the set and calls its callback if that is filled;
 * otherwise opening and closing act on the game directly and the query answers false. Installing
 * fills the set with lambdas that prefer the navigator and fall back to the game plus the attached
 * page.
 */
#include "gui/front/QorPauseMenuHooks.h"

#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorPausePage.h"

namespace
{

// The in-game set's pause page while it is attached.
CQorPausePage* AttachedPausePage()
{
    CQorPausePage* page = CQorPausePage::GetInstance();
    return page != nullptr && QORInterface::IsAttached(page) ? page : nullptr;
}

} // namespace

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
    // Skips a game that is already paused, so opening twice pauses once.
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

void InstallQorPauseMenuHooks()
{
    QorPauseMenuHooks& hooks = GetQorPauseMenuHooks();
    hooks.openPauseMenu = [](bool showOverlay)
    {
        if (CQorNavigator* navigator = CQorNavigator::GetInstance())
            navigator->OpenPauseMenu(false);
        else
        {
            QOR::Game* game = QOR::Game::GetInstance();
            if (game != nullptr && !game->IsPaused())
                game->Pause(false, true);
            if (CQorPausePage* page = AttachedPausePage())
                page->Show();
        }
        // Runs after both branches, so menu mode applies whether the navigator or the fallback
        // opened the page. The navigator itself is not told about showOverlay.
        if (CQorPausePage* page = AttachedPausePage(); page != nullptr && !showOverlay)
            page->SetMenuMode();
    };
    hooks.closePauseMenu = []
    {
        if (CQorNavigator* navigator = CQorNavigator::GetInstance())
        {
            navigator->ClosePauseMenu();
            return;
        }
        if (QOR::Game* game = QOR::Game::GetInstance(); game != nullptr && game->IsPaused())
            game->Resume();
        if (CQorPausePage* page = AttachedPausePage())
            page->Hide();
    };
    hooks.isPausePageVisible = []
    {
        const CQorPausePage* page = AttachedPausePage();
        // Being attached is not enough: a sleeping page counts as not visible.
        return page != nullptr && !page->IsSleeping();
    };
}

void RemoveQorPauseMenuHooks()
{
    // Assigning a fresh struct empties all three callbacks, which returns the free functions to
    // their own handling.
    GetQorPauseMenuHooks() = QorPauseMenuHooks();
}

bool QorPauseMenuHooksInstalled()
{
    const QorPauseMenuHooks& hooks = GetQorPauseMenuHooks();
    return hooks.openPauseMenu && hooks.closePauseMenu && hooks.isPausePageVisible;
}
