/*
 * Runs the quit menu over a freeplay: it picks the finish button for the side being played, pauses
 * and resumes what lies behind the menu, and turns button releases into leaving or ending the
 * session. ShowQuit opens it and OnEscape toggles it. PauseForDialog and ResumeFromDialog are
 * static counterparts that work on the game, music, pause page and supervisor singletons, so they
 * must be kept in step. Finishing in single player first asks through the shared notice, whose
 * answer comes back to OnEvent as a dialog-closed event. Two input hooks connect Escape to the
 * menu.
 */
#include "gui/front/QorFreeplayQuit.h"

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorSupervisor.h"
#include "input/MouseCursor.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

namespace
{

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

bool IsShown(QorGlobal id)
{
    // The in-game dialogs stay attached while hidden, so being attached is not enough; a shown
    // dialog must also not be sleeping.
    const UIElement* dialog = QORInterface::GetGlobalDialog(id);
    return dialog != nullptr && QORInterface::IsAttached(dialog) && !dialog->IsSleeping();
}

CQorSupervisor* OpenSupervisor()
{
    CQorSupervisor* supervisor = CQorSupervisor::GetInstance();
    // Gives null unless the supervisor is both attached and open, so callers pause or resume its
    // video only while it is on screen.
    return supervisor != nullptr && supervisor->IsAttached() && supervisor->IsOpen() ? supervisor : nullptr;
}

void RefreshGameSpeed()
{
    if (CQorGameSpeedWindow* window = CQorGameSpeedWindow::GetInstance())
        window->OnSpeedChanged();
}

CQorNotice* Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

void LeaveToMainMenu()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(false);
}

void EndFreeplayByUser()
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->EndFreeplay(BLWString(u"ID_FREEPLAY_FINISHED_BY_USER"), BLWString(u""));
}

} // namespace

CQorFreeplayQuit& GetQorFreeplayQuit()
{
    static CQorFreeplayQuit quit;
    return quit;
}

bool CQorFreeplayQuit::Create()
{
    if (!Load(kLayout))
        return false;
    mContinue = FindChildAs<UIElement>(*this, "btnContinue");
    mFinish = FindChildAs<UIElement>(*this, "btnFinish");
    mFinishServer = FindChildAs<UIElement>(*this, "btnFinishMPServer");
    mFinishClient = FindChildAs<UIElement>(*this, "btnFinishMPClient");
    mMainMenu = FindChildAs<UIElement>(*this, "btnMainMenu");
    mBox = FindChildAs<UIElement>(*this, "box");
    // The frame is only centred here and not kept; a layout without it still loads.
    if (auto* frame = FindChildAs<UIElement>(*this, "FreeplayQuit"))
        frame->CenterOnScreen();
    return true;
}

void CQorFreeplayQuit::Forget()
{
    mContinue = nullptr;
    mFinish = nullptr;
    mFinishServer = nullptr;
    mFinishClient = nullptr;
    mMainMenu = nullptr;
    mBox = nullptr;
}

void CQorFreeplayQuit::Clear()
{
    Forget();
    UIModalDialog::Clear();
}

void CQorFreeplayQuit::ShowQuit()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const int32_t type = game != nullptr ? game->GetGameType() : 0;
    const bool host = IsHostGameType(type);
    // The host test comes first and excludes the client test, so exactly one of the three finish
    // buttons is chosen.
    const bool client = !host && IsClientGameType(type);
    SetShown(mFinish, !host && !client);
    SetShown(mFinishServer, host);
    SetShown(mFinishClient, client);
    SetShown(mMainMenu, false);

    Show();
    UIManager* manager = UIManager::GetInstance();
    if (MouseCursor* cursor = manager != nullptr ? manager->GetCursor() : nullptr)
        cursor->Unlock();
    if (game != nullptr)
    {
        // Orders still waiting for a target or place are dropped before the menu takes over the
        // mouse. Only a running single-player game is paused; a network game goes on behind the
        // menu.
        game->CancelPendingOrders();
        if (!IsNetworkGameType(type) && !game->IsPaused())
            PauseForDialog();
    }
    // PauseForDialog raises the menu itself, but it is skipped for network and already paused
    // games, so the menu is raised here for those too.
    BringToFront();
}

void CQorFreeplayQuit::OnEscape()
{
    // Not sleeping means the menu is visible, so Escape then acts like Continue.
    if (!IsSleeping())
    {
        ResumeFromDialog();
        Hide();
        return;
    }
    // While one of these four dialogs shows, Escape is ignored, so the quit menu cannot open over
    // a result or score entry.
    for (QorGlobal busy : {QorGlobal::kFreeplayFinished, QorGlobal::kNewHighscore, QorGlobal::kPublishScore,
                           QorGlobal::kShowLocalHighscore})
    {
        if (IsShown(busy))
            return;
    }
    ShowQuit();
}

void CQorFreeplayQuit::PauseForDialog()
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Pause(true, true);
    if (CQorPausePage* page = CQorPausePage::GetInstance())
    {
        page->Show();
        page->SetMenuMode();
    }
    if (CQorSupervisor* supervisor = OpenSupervisor())
        supervisor->PauseVideo();
    RefreshGameSpeed();
    // The pause page has just been shown and could cover the menu. The method is static, so it
    // reaches the menu through the accessor.
    GetQorFreeplayQuit().BringToFront();
}

void CQorFreeplayQuit::ResumeFromDialog()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Resume();
    if (CQorPausePage* page = CQorPausePage::GetInstance())
        page->Hide();
    if (CQorSupervisor* supervisor = OpenSupervisor())
        supervisor->ResumeVideo();
    // The speed window is told after the game has resumed, just as PauseForDialog tells it after
    // pausing, so that it reads the new state.
    RefreshGameSpeed();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ResumeAll();
}

void CQorFreeplayQuit::QuitToMainMenu()
{
    // Resuming comes before leaving, so that music, pause page and video are not left in their
    // paused state once the session is gone.
    ResumeFromDialog();
    LeaveToMainMenu();
}

void CQorFreeplayQuit::QuitToFreeplayMenu()
{
    ResumeFromDialog();
    LeaveToMainMenu();
    auto* mainMenu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
    // In this mode the freeplay menu stays closed and the frame colour is left alone; the main
    // menu's buttons slide out in both cases.
    if (!IsVx4200Mode())
    {
        if (auto* menu =
                dynamic_cast<CQorFreeplayMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu)))
            menu->ShowInstantly();
        if (mainMenu != nullptr)
            mainMenu->SetFrameViolet(false);
    }
    if (mainMenu != nullptr)
        mainMenu->SlideButtonsOut();
}

bool CQorFreeplayQuit::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (source != nullptr && kind == kUIEventRelease)
    {
        if (source == mContinue)
        {
            ResumeFromDialog();
            Hide();
            return true;
        }
        if (source == mFinish || source == mMainMenu)
        {
            // Nothing ends yet: the notice gets this menu as its owner, and the answer arrives
            // further down as kUIEventDialogClosed. Without a notice the click is consumed and has
            // no effect.
            if (CQorNotice* notice = Notice())
                notice->ShowQuestion(BLWString(u"ID_QUIT_MISSION"), true, this, BLWString(u""));
            return true;
        }
        if (source == mFinishServer)
        {
            // The host ends the freeplay for the session without a question. ShowQuit does not
            // pause network games, so there is no pause of its own to undo.
            Hide();
            EndFreeplayByUser();
            return true;
        }
        if (source == mFinishClient)
        {
            // A client only leaves the game and does not call EndFreeplay, unlike the host and
            // single-player paths.
            ResumeFromDialog();
            Hide();
            LeaveToMainMenu();
            return true;
        }
    }
    if (kind == kUIEventDialogClosed && source != nullptr && source == Notice())
    {
        // the notice serves every screen: only our own question counts
        const CQorNotice* notice = Notice();
        if (notice->GetOwner() != this)
            return UIModalDialog::OnEvent(event);
        // Any other answer leaves the quit menu open, and with it the pause, so the player can
        // still choose Continue.
        if (notice->IsAnsweredOk())
        {
            Hide();
            EndFreeplayByUser();
        }
        return true;
    }
    return UIModalDialog::OnEvent(event);
}

void CQorFreeplayQuit::InstallHooks()
{
    InputHooks& input = GetInputHooks();
    // This reports attachment, not visibility: a hidden menu counts too, because OnEscape must be
    // reached to open it. Both hooks look the dialog up on each call instead of keeping a pointer,
    // so an emptied slot simply gives false or does nothing.
    input.isFreeplayQuitDialogShown = []
    {
        const UIElement* quit = QORInterface::GetGlobalDialog(QorGlobal::kFreeplayQuit);
        return quit != nullptr && QORInterface::IsAttached(quit);
    };
    input.quitDialogEscape = [](bool)
    {
        if (auto* quit =
                dynamic_cast<CQorFreeplayQuit*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayQuit)))
            quit->OnEscape();
    };
}

void CQorFreeplayQuit::RemoveHooks()
{
    InputHooks& input = GetInputHooks();
    input.isFreeplayQuitDialogShown = nullptr;
    input.quitDialogEscape = nullptr;
}
