/*
 * Carries a vehicle order into the game's order stack together with its sender, and hands an
 * executed order's vehicle type to that same stack.
 */
#include "game/events/MPOrderEvents.h"

#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"

void MPOrderEvent::Execute()
{
    // Without a game instance the order is dropped, not kept for later.
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->GetOrderStack().PushFromNetwork(mOrder, GetSender());
}

bool MPOrderEvent::Write(EMemoryArchive* archive)
{
    return mOrder.SerializeTo(archive);
}

bool MPOrderEvent::Read(EMemoryArchive* archive)
{
    return mOrder.SerializeFrom(archive, false);
}

void MPAckOrderEvent::Execute()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->GetOrderStack().OnOrderExecuted(mVehicleType);
}

bool MPAckOrderEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mVehicleType) > 0;
}

bool MPAckOrderEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleType) > 0;
}
