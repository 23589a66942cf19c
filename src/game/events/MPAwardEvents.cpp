/*
 * Carries one award slot through an archive as a single integer, which Write and Read must keep
 * alike, and reports it to the game.
 */
#include "game/events/MPAwardEvents.h"

#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"

void MPReportAwardReceptionEvent::Execute()
{
    // Without a game instance the report is dropped.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->ReportAward(mSlot);
}

bool MPReportAwardReceptionEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mSlot) > 0;
}

bool MPReportAwardReceptionEvent::Read(EMemoryArchive* archive)
{
    // Read into a local so a failed read leaves mSlot unchanged.
    int32_t slot = -1;
    if (archive->ReadInt(&slot) <= 0)
        return false;
    mSlot = slot;
    return true;
}
