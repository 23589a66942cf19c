/*
 * Routes a radar ping by the machine's role and shows it through an installable hook. A client
 * queues a report for the server, whose Execute calls SendRadarPing again with the sender; that
 * queues an add event for the clients and shows the ping on the server.
 */
#include "game/events/MPRadarEvents.h"

#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

void ShowPing(float x, float y)
{
    // Calling an empty std::function would throw, so the hook is tested first.
    if (const auto& add = GetRadarPingHooks().addPing)
        add(x, y);
}

} // namespace

RadarPingHooks& GetRadarPingHooks()
{
    // Built on the first call, so the hook can be installed whatever the order of static
    // initialisation.
    static RadarPingHooks hooks;
    return hooks;
}

void SendRadarPing(float x, float y, int32_t player)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // Resolved before the event is made, because clients compare the player with their own
        // index.
        if (player < 0)
            player = game->GetLocalPlayerIndex();
        if (game->GetGameType() == 6 || game->GetGameType() == 11)
            game->QueueEventToServer(new MPReportRadarPingEvent(x, y));
        else if (game->IsServing())
            game->QueueEventToClients(new MPAddRadarPingEvent(x, y, player));
    }
    ShowPing(x, y);
}

MPReportRadarPingEvent::MPReportRadarPingEvent(float x, float y)
    : MPClientEvent(kMPReportRadarPingEvent), mX(x), mY(y)
{
}

void MPReportRadarPingEvent::Execute()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsServing())
        SendRadarPing(mX, mY, GetSender());
}

bool MPReportRadarPingEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteFloat(mX) > 0 && archive->WriteFloat(mY) > 0;
}

bool MPReportRadarPingEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadFloat(&mX) > 0 && archive->ReadFloat(&mY) > 0;
}

MPAddRadarPingEvent::MPAddRadarPingEvent(float x, float y, int32_t player)
    : MPEvent(kMPAddRadarPingEvent), mX(x), mY(y), mPlayer(player)
{
}

void MPAddRadarPingEvent::Execute()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // The maker has shown its ping in SendRadarPing already; if player 2 pinged, the client with
    // index 2 stops here.
    if (game != nullptr && mPlayer == game->GetLocalPlayerIndex())
        return;
    ShowPing(mX, mY);
}

bool MPAddRadarPingEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteFloat(mX) > 0 && archive->WriteFloat(mY) > 0 && archive->WriteInt(mPlayer) > 0;
}

bool MPAddRadarPingEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadFloat(&mX) > 0 && archive->ReadFloat(&mY) > 0 && archive->ReadInt(&mPlayer) > 0;
}
