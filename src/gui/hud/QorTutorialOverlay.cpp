/*
 * Switches one picture layer over the screen on or off and cancels the game's pending orders with
 * each switch. A callback placed in the shared interface hooks drives it, and the dialog attaches
 * itself when a call finds it detached.
 */
#include "gui/hud/QorTutorialOverlay.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLConsole.h"

CQorTutorialOverlay& CQorTutorialOverlay::Get()
{
    static CQorTutorialOverlay overlay;
    return overlay;
}

bool CQorTutorialOverlay::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?tutorialoverlay.xml failed");
        return false;
    }
    // A layout without this element still counts as loaded; mPicture then stays null and showing
    // or hiding skips the picture.
    UIBase* picture = FindById(BLString("bmpVisibleOverlay"));
    mPicture = picture != nullptr ? dynamic_cast<UIElement*>(picture) : nullptr;
    return true;
}

void CQorTutorialOverlay::Detach()
{
    mPicture = nullptr;
    UINonModalDialog::Detach();
}

void CQorTutorialOverlay::AttachIfNeeded()
{
    if (!IsAttached())
    {
        Attach(nullptr);
        Show();
    }
}

void CQorTutorialOverlay::ShowOverlay()
{
    AttachIfNeeded();
    if (mPicture != nullptr)
        mPicture->Show();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

void CQorTutorialOverlay::HideOverlay()
{
    // Hiding attaches as well, so the dialog stays up and only its picture goes.
    AttachIfNeeded();
    if (mPicture != nullptr)
        mPicture->Hide();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

void CQorTutorialOverlay::InstallHooks()
{
    GetInterfaceHooks().setOverlayBackdrop = [](bool shown)
    {
        if (shown)
            Get().ShowOverlay();
        else
            Get().HideOverlay();
    };
}

void CQorTutorialOverlay::RemoveHooks()
{
    // Emptying the callback is what makes HooksInstalled return false.
    GetInterfaceHooks().setOverlayBackdrop = nullptr;
    if (Get().IsAttached())
        Get().Detach();
}

bool CQorTutorialOverlay::HooksInstalled()
{
    return static_cast<bool>(GetInterfaceHooks().setOverlayBackdrop);
}
