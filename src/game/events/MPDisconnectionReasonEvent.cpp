/*
 * Ends a client's game with a reason from the server: the reason is logged, the game is left, and
 * a notice is shown if no message box is up.
 */
#include "game/events/MPDisconnectionReasonEvent.h"

#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

void MPDisconnectionReasonEvent::Execute()
{
    // This points into mReason, which must therefore stay unchanged until the notice is shown.
    const char* reason = mReason.GetText() != nullptr ? mReason.GetText() : "";
    ConsolePrintf("disconnected because %s", reason);
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(false);
    QueryHooks& hooks = GetQueryHooks();
    // An empty isMessageBoxShowing hook counts as no box showing, so the notice still appears.
    if (!(hooks.isMessageBoxShowing && hooks.isMessageBoxShowing()) && hooks.showMessageBox)
        hooks.showMessageBox(reason);
}

bool MPDisconnectionReasonEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteText(mReason.GetText() != nullptr ? mReason.GetText() : "") > 0;
}

bool MPDisconnectionReasonEvent::Read(EMemoryArchive* archive)
{
    // an empty reason is a reason too: the text read decides, not its size
    char* text = nullptr;
    if (archive->ReadText(&text) < 0 || text == nullptr)
        return false;
    mReason = BLString(text);
    kit::HeapFree(text);
    return true;
}
