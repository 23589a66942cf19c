// The controller's network sessions: starting and stopping the server and
// the client, the match's start on both sides, the per-frame receive and
// send, and the time-outs of silent peers.

#include "game/controller/EGameServerQuery.h"
#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPMatchFlowEvents.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "render/GameClock.h"

namespace
{

// The match's first minute: nobody times out.
constexpr double kMatchStartGraceSeconds = 60.0;

void ShowInvalidNameNotice()
{
    QueryHooks& hooks = GetQueryHooks();
    if (hooks.showMessageBox)
        hooks.showMessageBox("ID_MULTIPLAYER_INVALIDNAME");
}

double SessionClockNow()
{
    return GameClock::Instance()->GetTime();
}

} // namespace

namespace QOR
{

// ---------------------------------------------------------------- starts and stops

bool Game::StartServer(const BLWString& hostName)
{
    if (!IsValidPlayerName(hostName))
    {
        ShowInvalidNameNotice();
        return false;
    }
    if (mGameServerQuery == nullptr)
        OpenGameServerQuery();
    MasterServerKeepAlive();

    mSessionEnded = false;
    mLocalPlayerIndex = 0;
    mPlayers[0].SetConnected(true);
    mPlayers[0].SetName(hostName);
    CreateArchiveStringTable();

    const int32_t port = game_server_port.GetInt();
    auto* server = new EMPServer(static_cast<uint16_t>(port), this);
    if (!server->IsListening())
    {
        // nobody could join a server that does not listen
        server->Destroy();
        ResetPlayers();
        ConsolePrintf("?game server could not open port %d", port);
        return false;
    }
    mServer = server;
    mAcceptTimes.fill(0.0);
    SetGameType(7);
    return true;
}

void Game::StopServer()
{
    if (mServer == nullptr)
        return;
    for (int32_t slot = 1; slot < kPlayerSlots; ++slot)
        if (mPlayers[slot].IsConnected())
            DisconnectPlayer(slot, "ID_MULTIPLAYER_SERVERCLOSED");
    EMPServer* server = mServer;
    mServer = nullptr;
    server->Destroy();
    SetGameType(0);
    ResetPlayers();
    ResetMasterServer();
    if (mMasterServerJoined)
    {
        SendToMasterServer(BLString("game=VX4100;alive=0"));
        mMasterServerJoined = false;
    }
    ResetPlayers();
    mLocalPlayerIndex = 0;
}

bool Game::StartClient(const BLString& serverAddress)
{
    if (!IsValidPlayerName(mLocalPlayerName))
    {
        ShowInvalidNameNotice();
        return false;
    }
    StopClient();
    mSessionEnded = false;
    mLocalPlayerIndex = 0;
    CreateArchiveStringTable();
    mClient = new EMPClient(serverAddress.GetText() != nullptr ? serverAddress.GetText() : "",
                            static_cast<uint16_t>(game_server_port.GetInt()), this);
    SetGameType(8);
    return true;
}

void Game::StopClient()
{
    if (mClient == nullptr)
        return;
    EMPClient* client = mClient;
    mClient = nullptr;
    client->Destroy();
    SetGameType(0);
    ResetPlayers();
    mLocalPlayerIndex = 0;
}

void Game::StartMatch()
{
    QueueEventToClients(new MPStartMatchEvent());
    NetworkTick();
    BeginPlay();
    SetGameType(3);
    SetActivePlayer(0);
}

void Game::StartClientMatch()
{
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.setLoadingFinished)
        hooks.setLoadingFinished();
    if (hooks.closeLoadingScreen)
        hooks.closeLoadingScreen();
    BeginPlay();
    SetGameType(6);
}

void Game::SuspendNetwork()
{
    QueueEventToServer(new MPNetworkPausedEvent());
    FlushToServer();
    mNetworkSuspended = true;
}

// ---------------------------------------------------------------- receive and send

void Game::NetworkReceive()
{
    if (!IsNetworkGameType(mGameType) || mNetworkSuspended)
        return;
    if (IsHostGameType(mGameType))
    {
        if (mServer != nullptr)
            mServer->Update();
        CheckClientTimeouts();
    }
    else if (IsClientGameType(mGameType))
    {
        AdvanceNetBlend();
        if (mClient != nullptr)
            mClient->Update();
        CheckServerTimeout();
    }
}

bool Game::IsNetworkSendDue() const
{
    const int32_t divider = std::max(1, k7_nettickdivider.GetInt());
    const int32_t last = IsHostGameType(mGameType) ? mLastServerSendTick : mLastClientSendTick;
    const bool skip = IsMatchRunningGameType(mGameType) && mTick % divider != 0 &&
                      k7_gamespeed.GetFloat() >= 0.5f && mTick >= last &&
                      static_cast<int64_t>(mTick) < static_cast<int64_t>(last) + divider;
    return !skip;
}

void Game::NetworkTick()
{
    if (IsNetworkGameType(mGameType) && !mNetworkSuspended && IsNetworkSendDue())
    {
        if (IsHostGameType(mGameType))
        {
            FlushToClients();
            mLastServerSendTick = mTick;
            if (mMasterServerClient != nullptr)
                AdvertiseToMasterServer();
        }
        else if (IsClientGameType(mGameType))
        {
            FlushToServer();
            mLastClientSendTick = mTick;
        }
    }
    MasterServerKeepAlive();
    UpdateTurnTimer();
}

void Game::FlushToClients()
{
    SendSync();
    SendPing();
    EMemoryArchive stream;
    mEventsToClients.Flush(&stream);
    // the mirrored objects' states join the stream with the object
    // replication
    if (mServer == nullptr || stream.GetSize() <= 0)
        return;
    // only admitted players hear the session: before its hello is accepted
    // a client has nothing but its number
    for (int32_t slot = 1; slot < kPlayerSlots; ++slot)
        if (mPlayers[slot].IsConnected() && mPlayers[slot].HasName())
            mServer->SendToClient(slot - 1, &stream);
}

void Game::FlushToServer()
{
    SendCommandPos();
    EMemoryArchive stream;
    mEventsToServer.Flush(&stream);
    if (mClient != nullptr && stream.GetSize() > 0)
        mClient->Send(&stream);
}

// ---------------------------------------------------------------- time-outs

void Game::CheckClientTimeouts()
{
    const double now = SessionClockNow();
    const double timeout = GetTimeoutSeconds();
    const bool grace = now - mMatchStartTime < kMatchStartGraceSeconds;
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
    {
        EPlayerInfo& player = mPlayers[slot];
        if (slot == mLocalPlayerIndex || !player.IsConnected())
            continue;
        // a connection that never says hello keeps no slot
        if (!player.HasName())
        {
            if (now - mAcceptTimes[static_cast<size_t>(slot)] >= timeout)
                OnConnectionLost(slot);
            continue;
        }
        if (grace || player.IsNetworkPaused())
            player.SetLastHeard(now);
        else if (now - player.GetLastHeard() >= timeout)
            OnConnectionLost(slot);
    }
}

void Game::CheckServerTimeout()
{
    const double now = SessionClockNow();
    if (now - mMatchStartTime < kMatchStartGraceSeconds || mNetworkSuspended)
        mLastServerMessageTime = now;
    else if (now - mLastServerMessageTime >= GetTimeoutSeconds())
        OnConnectionLost(-1);
}

void Game::OnConnectionLost(int32_t slot)
{
    if (IsHostGameType(mGameType))
    {
        DisconnectPlayer(slot, "ID_MULTIPLAYER_CONNECTION_BROKEN");
        return;
    }
    LeaveGame(false);
    QueryHooks& hooks = GetQueryHooks();
    if (!(hooks.isMessageBoxShowing && hooks.isMessageBoxShowing()) && hooks.showMessageBox)
        hooks.showMessageBox("ID_MULTIPLAYER_CONNECTION_BROKEN");
}

} // namespace QOR
