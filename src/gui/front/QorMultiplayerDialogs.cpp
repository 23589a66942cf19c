/*
 * Connects the game's network and event code to the multiplayer dialogs through hook objects, so
 * that code can reach the dialogs without calling them directly. One function puts the dialogs
 * into the GUI's global slots, another fills the hooks, a third empties them and the last reports
 * whether they are all filled. Most hooks look up their lobby, notice or dialog when they are
 * called, so those objects may come and go after the install. A hook added to the install also
 * belongs in the removal and in the check.
 */
#include "gui/front/QorMultiplayerDialogs.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPEventHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorLobbyFinish.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorNotice.h"

namespace
{

CQorNotice* LobbyNotice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

// Detaching is only for a dialog that is on screen, so closing can be asked for at any time.
void CloseIfAttached(CQorSlidingDialog& dialog)
{
    if (dialog.IsAttached())
        dialog.Detach();
}

} // namespace

void HandInMultiplayerDialogs()
{
    // an owner's own choice (a test's dialog) stays
    const struct
    {
        QorGlobal id;
        UIElement* dialog;
    } dialogs[] = {
        {QorGlobal::kMatchmaking, &GetQorMatchmaking()},
        {QorGlobal::kCreateServer, &GetQorCreateServer()},
        {QorGlobal::kLobby, &GetQorLobbyDialog()},
        {QorGlobal::kLobbyFinish, &GetQorLobbyFinish()},
    };
    for (const auto& entry : dialogs)
    {
        // Only an empty slot is filled, which also makes a second call harmless to the slots.
        if (QORInterface::GetGlobalDialog(entry.id) == nullptr)
            QORInterface::SetGlobalDialog(entry.id, entry.dialog);
    }
}

void InstallMultiplayerHooks()
{
    CQorLobbyDialog::InstallViewHooks();

    QueryHooks& query = GetQueryHooks();
    query.isLobbyOpen = []
    {
        const CQorLobby* lobby = CQorLobby::GetInstance();
        // A lobby object alone is not enough: it has to be filled before it counts as open.
        return lobby != nullptr && lobby->IsFilled();
    };
    query.lobbyGameMode = []
    {
        const CQorLobby* lobby = CQorLobby::GetInstance();
        // Without a lobby the caller still gets a mode number, 3.
        return lobby != nullptr ? lobby->GetGameMode() : 3;
    };
    query.addServer = [](const FoundServer& server)
    {
        CQorMatchmaking& matchmaking = GetQorMatchmaking();
        // A server found while the matchmaking dialog is closed is dropped, not kept for the next
        // opening.
        if (matchmaking.IsAttached())
            matchmaking.AddServer(server);
    };
    query.isMessageBoxShowing = []
    {
        const CQorNotice* notice = LobbyNotice();
        // The notice stays registered when it is not in use, so it counts as showing only if it is
        // attached and not asleep.
        return notice != nullptr && QORInterface::IsAttached(notice) && !notice->IsSleeping();
    };
    query.showMessageBox = [](const char* textId)
    {
        if (CQorNotice* notice = LobbyNotice())
            notice->ShowMessage(BLWString(textId), true, false, nullptr);
    };

    // Both dialogs are tried in turn, so the caller need not know which of them is open.
    GetSessionHooks().closeLobbyDialogs = []
    {
        CloseIfAttached(GetQorLobbyDialog());
        CloseIfAttached(GetQorLobbyFinish());
    };

    MPEventHooks& events = GetMPEventHooks();
    events.scorePublished = [](const BLString& score) { GetQorLobbyFinish().ScorePublished(score); };
    events.scoreNotPublished = [] { GetQorLobbyFinish().ScoreNotPublished(); };
}

// Empties the same hooks that the install fills, the lobby's view hooks first. Callers see empty
// hooks from then on until the next install.
void RemoveMultiplayerHooks()
{
    CQorLobbyDialog::RemoveViewHooks();
    QueryHooks& query = GetQueryHooks();
    query.isLobbyOpen = nullptr;
    query.lobbyGameMode = nullptr;
    query.addServer = nullptr;
    query.isMessageBoxShowing = nullptr;
    query.showMessageBox = nullptr;
    GetSessionHooks().closeLobbyDialogs = nullptr;
    MPEventHooks& events = GetMPEventHooks();
    events.scorePublished = nullptr;
    events.scoreNotPublished = nullptr;
}

bool MultiplayerHooksInstalled()
{
    const LobbyViewHooks& view = GetLobbyViewHooks();
    const QueryHooks& query = GetQueryHooks();
    const MPEventHooks& events = GetMPEventHooks();
    // One empty hook makes the whole answer false, so a partly filled set counts as not installed.
    // The view hooks are included because the install fills them through CQorLobbyDialog.
    return view.isShown && view.rowChanged && view.showConnecting && view.enableStart && view.chatChanged &&
           view.sendChat && view.closeLobby && view.isUpdateNoticeShowing && query.isLobbyOpen &&
           query.lobbyGameMode && query.addServer && query.isMessageBoxShowing && query.showMessageBox &&
           GetSessionHooks().closeLobbyDialogs && events.scorePublished && events.scoreNotPublished;
}
