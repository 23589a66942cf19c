/*
 * Passes two positions of a client to the game, each filed under the sender's slot: the point its
 * command aims at and the place of its camera. Both payloads are the three components x, y and z;
 * w is not sent.
 */
#include "game/events/MPCommandPosEvents.h"

#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"

void MPReportCommandPosEvent::Execute()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPlayerCamera(GetSender(), mPosition);
}

bool MPReportCommandPosEvent::Write(EMemoryArchive* archive)
{
    const float xyz[3] = {mPosition.x, mPosition.y, mPosition.z};
    return archive->WriteVector(xyz) > 0;
}

bool MPReportCommandPosEvent::Read(EMemoryArchive* archive)
{
    // The stream fills a local copy, and the members change only after the whole vector was read.
    float xyz[3] = {mPosition.x, mPosition.y, mPosition.z};
    if (archive->ReadVector(xyz) <= 0)
        return false;
    mPosition.x = xyz[0];
    mPosition.y = xyz[1];
    mPosition.z = xyz[2];
    return true;
}

void MPCameraMovedEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // The view is taken only by a game that is serving; elsewhere the event has no effect.
    if (game != nullptr && game->IsServing())
        game->SetPlayerView(mPosition, GetSender());
}

bool MPCameraMovedEvent::Write(EMemoryArchive* archive)
{
    const float xyz[3] = {mPosition.x, mPosition.y, mPosition.z};
    return archive->WriteVector(xyz) > 0;
}

bool MPCameraMovedEvent::Read(EMemoryArchive* archive)
{
    float xyz[3] = {mPosition.x, mPosition.y, mPosition.z};
    if (archive->ReadVector(xyz) <= 0)
        return false;
    mPosition.x = xyz[0];
    mPosition.y = xyz[1];
    mPosition.z = xyz[2];
    return true;
}
