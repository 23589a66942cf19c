/*
 * Marks the sending player's slot as loaded; the sender number is all it needs, so the archive
 * stays untouched both ways.
 */
#include "game/events/MPLoadEvents.h"

#include "game/controller/Game.h"

void MPMapLoadedEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (EPlayerInfo* slot = game != nullptr ? game->GetPlayerSlot(GetSender()) : nullptr)
        slot->SetMapLoaded();
}

bool MPMapLoadedEvent::Write(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}

bool MPMapLoadedEvent::Read(EMemoryArchive* archive)
{
    (void)archive;
    return true;
}
