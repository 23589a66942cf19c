// The controller's network helpers: the events that keep a session in step
// and the reports a client sends on its own.

#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPSessionEvents.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPServer.h"
#include "render/GameClock.h"

#include <algorithm>

namespace QOR
{

namespace
{

// What the client last told the server of its camera; a new controller
// starts from nothing.
struct CameraReport
{
    // Only compared by address and never followed, so it may outlast the controller it points to.
    const Game* mGame = nullptr;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    double mTime = 0.0;
};

CameraReport& LastCameraReport()
{
    static CameraReport report;
    return report;
}

} // namespace

// A new controller can be created at the address of the old one, which the pointer comparison in
// SendCameraPosition cannot tell apart. Clearing the report covers that case.
void ResetCameraReport()
{
    LastCameraReport() = CameraReport();
}

void SendCameraPosition(Game& game)
{
    if (!IsMatchRunningGameType(game.GetGameType()))
        return;
    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    CameraReport& last = LastCameraReport();
    if (last.mGame != &game)
        last = CameraReport{&game};
    const double now = GameClock::Instance()->GetTime();
    const kit::Vector position = camera->GetPosition();
    // Both limits must be reached, measured from the last report sent: 3 seconds with 400 units of
    // movement send nothing, 3 seconds with 1200 do. Slow movement adds up, since the stored
    // position changes only on sending.
    if (now - last.mTime < 1.0 || (position - last.mPosition).Length() < 1000.0f)
        return;
    last.mPosition = position;
    last.mTime = now;
    game.QueueEventToServer(new MPCameraMovedEvent(position));
}

void Game::SendNetworkResumed()
{
    mNetworkSuspended = false;
    QueueEventToServer(new MPNetworkResumedEvent());
}

void Game::SendSync()
{
    // nothing to keep in step before the first tick or while paused
    if (mTick >= 1 && k7_gamespeed.GetFloat() >= 0.1f)
        QueueEventToClients(new MPSyncEvent(mTick));
}

void Game::SendPing()
{
    const double now = GameClock::Instance()->GetTime();
    // Limits the pings to one per second, however often this is called.
    if (now - mLastPingSent < 1.0)
        return;
    auto* ping = new MPPingEvent();
    ping->Stamp();
    QueueEventToClients(ping);
    mLastPingSent = now;
}

void Game::SendCommandPos()
{
    if (!IsMatchRunningGameType(mGameType))
        return;
    const ControllerHooks& hooks = GetControllerHooks();
    if (!hooks.actingUnitPreparesAim || !hooks.actingUnitPreparesAim())
        return;
    const double now = GameClock::Instance()->GetTime();
    if (now - mLastCommandPosSent < 0.1)
        return;
    kit::Vector target;
    if (!hooks.commandTargetPosition || !hooks.commandTargetPosition(&target))
        return;
    // The time is stored only once a target was found, so a failed lookup does not use up the 0.1
    // second interval.
    mLastCommandPosSent = now;
    QueueEventToServer(new MPReportCommandPosEvent(target));
}

// Receives before ticking, so that the tick already works with what has just arrived.
void Game::PumpNetworkNow()
{
    if (!IsNetworkGameType(mGameType))
        return;
    NetworkReceive();
    NetworkTick();
}

// Players count from 1 here and the server's clients from 0, so player 3 is client 2. Slot 0, the
// host's own player, is refused.
void Game::DisconnectPlayer(int32_t slot, const char* reason)
{
    if (mServer == nullptr || slot < 1 || slot > EMPServer::kSlots)
        return;
    EMemoryArchive stream;
    WriteDisconnectionReason(reason, &stream);
    // The reason has to go out first, while the client is still connected.
    mServer->SendToClient(slot - 1, &stream);
    mServer->DisconnectClient(slot - 1);
}

void Game::WriteDisconnectionReason(const char* reason, EMemoryArchive* archive)
{
    WriteMPEventNow(archive, new MPDisconnectionReasonEvent(BLString(reason != nullptr ? reason : "")));
}

int32_t Game::GetBandwidthAdaptionMethod() const
{
    return k7_bandwidthadaptionmethod.GetInt();
}

bool Game::IsNetCompressionOn() const
{
    return k7_netcompression.GetBool();
}

// slot is the server's client number. The player number is one higher, and DisconnectPlayer takes
// the player number and subtracts the one again.
void Game::OnMessageFromClient(int32_t slot, EMemoryArchive* stream)
{
    // an admitted player was heard; a connection without a hello keeps the
    // time of its accept, by which it is dropped when it stays silent
    EPlayerInfo* player = GetPlayerSlot(slot + 1);
    if (stream != nullptr && stream->GetSize() > 0 && player != nullptr && player->HasName())
        player->SetLastHeard(GameClock::Instance()->GetTime());
    if (ExecuteMPEventStream(stream, slot + 1) == MPStreamResult::kBroken)
        DisconnectPlayer(slot + 1, "ID_MULTIPLAYER_CONNECTION_BROKEN");
}

void Game::OnMessageFromServer(EMemoryArchive* stream)
{
    // An empty message does not count as a sign of life from the server.
    if (stream != nullptr && stream->GetSize() > 0)
        mLastServerMessageTime = GameClock::Instance()->GetTime();
    // Client streams pass a player number of 1 or more; -1 stands for the server here. A broken
    // stream is handled like a lost connection.
    if (ExecuteMPEventStream(stream, -1) == MPStreamResult::kBroken)
        OnServerConnectionLost();
}

float Game::GetTimeoutSeconds() const
{
    // registered with the network settings; 15 seconds until then
    const ConsoleVar* timeout = ConfigManager::GetInstance()->FindVar("k7_mptimeout");
    const float seconds = timeout != nullptr ? timeout->GetFloat() : 15.0f;
    // A setting of 0.5 gives 2 seconds, while 30 stays 30.
    return std::max(seconds, 2.0f);
}

} // namespace QOR
