/*
 * Lobby events that carry a row's record, the server's name and a player's ready state. Each
 * Execute passes its value to the lobby if there is one; the announcement also updates the game's
 * player slot, and the server name goes to the game when no lobby exists.
 */
#include "game/events/MPLobbyEvents.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

// ---------------------------------------------------------------- announcement

void MPLobbyAnnouncementEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // The row is used below as a slot number too, so only 0 to 3 pass; a row of 4 or -1 changes
    // nothing.
    if (game == nullptr || mRow < 0 || mRow > 3)
        return;
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->UpdateRow(mRow, mRecord);
    EPlayerInfo* player = game->GetPlayerSlot(mRow);
    // Reset comes first, so a row that is unused or has no name leaves the slot as Reset made it,
    // without the former player's name being set again.
    player->Reset();
    if (mRecord.mInUse && !mRecord.mName.IsEmpty())
    {
        player->SetConnected(true);
        player->SetName(mRecord.mName);
    }
}

bool MPLobbyAnnouncementEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mRow);
    mRecord.Write(archive);
    return true;
}

bool MPLobbyAnnouncementEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mRow) > 0 && mRecord.Read(archive);
}

// ---------------------------------------------------------------- server name

void MPLobbyServerNameEvent::Execute()
{
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->SetServerName(mServerName);
    else if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetServerName(mServerName);
}

bool MPLobbyServerNameEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteWideText(mServerName.GetText() != nullptr ? mServerName.GetText() : u"") > 0;
}

bool MPLobbyServerNameEvent::Read(EMemoryArchive* archive)
{
    char16_t* text = nullptr;
    if (archive->ReadWideText(&text) < 0 || text == nullptr)
        return false;
    mServerName = BLWString(text);
    // The buffer from ReadWideText is released here, once the name has been built from it.
    kit::HeapFree(text);
    return true;
}

// ---------------------------------------------------------------- ready

void MPLobbyReadyStateEvent::Execute()
{
    // The row is the sender's number, not part of the payload, so the message itself cannot name
    // another row.
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->SetRowReady(GetSender(), mReady);
}

bool MPLobbyReadyStateEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteBool(mReady) > 0;
}

bool MPLobbyReadyStateEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadBool(&mReady) > 0;
}
