/*
 * Fills the shared TutorialHooks table with callbacks, so that the tutorial can drive its windows
 * through one set of functions. The callbacks capture nothing: they write into one static State
 * and look up the HUD, the supervisor player or the camera icon at the moment of the call. Where
 * such an object exists the call is passed on to it as well; without it the recorded state is what
 * remains. RemoveHooks empties the table and the state together, so nothing recorded carries over
 * to a later InstallHooks.
 */
#include "gui/hud/TutorialWindowsStandIn.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/missions/TutorialHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNotice.h"
#include "gui/hud/HudStandIn.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "gui/hud/SupervisorPlayer.h"

TutorialWindowsStandIn::State& TutorialWindowsStandIn::Get()
{
    // Built at the first call, so there is no order of start-up to keep. Reset assigns a new State
    // to this same object, and references from an earlier Get therefore stay valid.
    static State state;
    return state;
}

void TutorialWindowsStandIn::Reset()
{
    Get() = State();
}

void TutorialWindowsStandIn::InstallHooks()
{
    TutorialHooks& hooks = GetTutorialHooks();
    hooks.playSupervisorWithoutText = [](const BLWString& key)
    {
        Get().mLastMessageWithoutText = key.GetText() != nullptr ? key.GetText() : u"";
        if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
            player->Play(key);
    };
    hooks.resetTutorialNotice = []
    {
        Get().mTutorialNoticeResets += 1;
        if (HudStandIn* hud = HudStandIn::GetInstance())
            hud->GetNotice().mAnswer = false;
    };
    hooks.isNoticeAccepted = []
    {
        const auto* notice =
            dynamic_cast<const CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
        // The cast gives null both for no dialog and for a dialog of another class; either way the
        // notice counts as not accepted.
        return notice != nullptr && notice->IsAnsweredOk();
    };
    hooks.highlightCommand = [](const BLString& command)
    {
        State& state = Get();
        state.mHighlightedCommand = command.GetText() != nullptr ? command.GetText() : "";
        state.mHighlights += 1;
    };
    hooks.clearCommandHighlight = [] { Get().mHighlightedCommand.clear(); };
    hooks.hideCameraIconWindow = []
    {
        Get().mCameraIconWindowHidden = true;
        if (CQorCameraUnderHeliIcon* icon = CQorCameraUnderHeliIcon::GetInstance())
            icon->Hide();
    };
    hooks.restoreTutorialButtons = []
    {
        State& state = Get();
        // One existing window of the three is enough for the common flag, while the loop below
        // sets the per-window flags just for the windows that exist.
        state.mSlideButtonsShown = HudDialogExists(HudDialog::InfoBar) ||
                                   HudDialogExists(HudDialog::Navigator) ||
                                   HudDialogExists(HudDialog::Objectives);
        state.mNavigatorButtonsEnabled = true;
        for (HudDialog dialog : {HudDialog::InfoBar, HudDialog::Navigator, HudDialog::Objectives})
        {
            if (!HudDialogExists(dialog))
                continue;
            state.mOpenButtonShown[static_cast<size_t>(dialog)] = true;
            state.mCloseButtonShown[static_cast<size_t>(dialog)] = true;
        }
    };
    hooks.isSupervisorBusy = []
    {
        const SupervisorPlayer* player = SupervisorPlayer::GetInstance();
        // Waiting hints count as busy, waiting supervisor messages do not: with one supervisor
        // message queued and nothing playing the result is false.
        return player != nullptr && (player->GetQueuedHints() > 0 || player->IsPlaying());
    };
    hooks.showTutorialNotice = []
    {
        Get().mTutorialNoticeShown += 1;
        if (HudStandIn* hud = HudStandIn::GetInstance())
            hud->GetNotice().mAttached = true;
    };
    hooks.setSlideButtons = [](HudDialog dialog, bool openShown, bool closeShown)
    {
        if (!HudDialogExists(dialog))
            return;
        State& state = Get();
        state.mOpenButtonShown[static_cast<size_t>(dialog)] = openShown;
        state.mCloseButtonShown[static_cast<size_t>(dialog)] = closeShown;
        state.mSlideButtonsShown = openShown || closeShown;
    };
    hooks.setNavigatorButtonsEnabled = [](bool enabled) { Get().mNavigatorButtonsEnabled = enabled; };
    hooks.restoreObjectivesWindow = [] { Get().mObjectivesRestored = true; };
    hooks.showCameraIconWindow = []
    {
        Get().mCameraIconWindowHidden = false;
        // Show is called just for an attached icon; the flag above is cleared in either case.
        if (CQorCameraUnderHeliIcon* icon = CQorCameraUnderHeliIcon::GetInstance();
            icon != nullptr && icon->IsAttached())
            icon->Show();
    };
}

void TutorialWindowsStandIn::RemoveHooks()
{
    GetTutorialHooks() = TutorialHooks();
    Reset();
}

bool TutorialWindowsStandIn::HooksInstalled()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // One empty callback is enough for false, so a new hook has to be added here as well as in
    // InstallHooks.
    return hooks.playSupervisorWithoutText && hooks.resetTutorialNotice && hooks.isNoticeAccepted &&
           hooks.highlightCommand && hooks.clearCommandHighlight && hooks.hideCameraIconWindow &&
           hooks.restoreTutorialButtons && hooks.isSupervisorBusy && hooks.showTutorialNotice &&
           hooks.setSlideButtons && hooks.setNavigatorButtonsEnabled && hooks.restoreObjectivesWindow &&
           hooks.showCameraIconWindow;
}
