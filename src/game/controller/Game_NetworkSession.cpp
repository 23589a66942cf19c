// The controller's network sessions: starting and stopping the server and
// the client, the match's start on both sides, the per-frame receive with
// the time-outs of silent peers, and the per-tick send.

#include "game/controller/EGameServerQuery.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPObjectDataEvent.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/NetLink.h"
#include "render/GameClock.h"

#include <algorithm>

namespace
{

// The match's first minute: nobody times out.
constexpr double kMatchStartGraceSeconds = 60.0;
constexpr int32_t kSessionSlots = 4;
// The replication's budget in bits when no server session measures one.
constexpr int32_t kNoSessionSendBudget = 524288;
// What one frame's events may fill before the rest waits for the next tick.
// A peer ends a link whose frame is over the transport's limit, so the
// stream stays far below it: the last event may overshoot (events are never
// cut), and the adaptive coding may make a stream of unlucky bytes up to
// about 2.4 times as long.
constexpr int32_t kFrameEventBits = static_cast<int32_t>(kNetMaxFrameBits / 4);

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
    // a running server is not left listening behind the new one
    StopServer();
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
    // the server's end reports its connections: by then it is no longer
    // the controller's, and they leave quietly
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
    ResetCameraReport();
    mSessionEnded = false;
    mJoinChallenged = false;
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
    mClientPacer.BeginMatch();
    SetGameType(6);
}

// ---------------------------------------------------------------- receive

void Game::NetworkReceive()
{
    if (!IsNetworkGameType(mGameType) || mNetworkSuspended)
        return;
    const double now = SessionClockNow();
    const bool grace = now - mMatchStartTime < kMatchStartGraceSeconds;
    const double timeout = GetTimeoutSeconds();
    if (IsHostGameType(mGameType))
    {
        if (mServer != nullptr)
            mServer->Update();
        for (int32_t slot = 0; slot < kSessionSlots; ++slot)
        {
            EPlayerInfo& player = mPlayers[slot];
            if (slot == mLocalPlayerIndex || !player.IsConnected())
                continue;
            // a connection that never says hello keeps no slot: its time
            // is that of its accept, in the lobby as in a match
            if (player.HasName() && (grace || player.IsNetworkPaused()))
            {
                player.SetLastHeard(now);
            }
            else if (now - player.GetLastHeard() >= timeout)
            {
                OnConnectionLost(*this, slot);
                // the close is reported later; until then it is not dropped
                // again
                player.SetLastHeard(now);
            }
        }
    }
    else if (IsClientGameType(mGameType))
    {
        AdvanceNetBlend();
        if (mClient != nullptr)
            mClient->Update();
        // the update may have ended the session
        if (!IsClientGameType(mGameType))
            return;
        if (grace || mNetworkSuspended)
            mLastServerMessageTime = now;
        else if (now - mLastServerMessageTime >= timeout)
            OnConnectionLost(*this, -1);
    }
}

// ---------------------------------------------------------------- send

void Game::FlushToServer()
{
    EMemoryArchive stream;
    mEventsToServer.Flush(&stream, kFrameEventBits);
    if (mClient != nullptr && stream.GetSize() > 0)
        mClient->Send(&stream);
}

void Game::SuspendNetwork()
{
    // the host hears of it before the long wait starts, so it keeps the
    // slot through its time-outs
    QueueEventToServer(new MPNetworkPausedEvent());
    FlushToServer();
    mNetworkSuspended = true;
}

void Game::NetworkTick()
{
    if (IsNetworkGameType(mGameType) && !mNetworkSuspended)
    {
        // in a running match at normal speed a send waits for every
        // k7_nettickdivider-th tick; a tick outside the window after the
        // last send (a loaded game set it back) sends at once
        const int32_t divider = std::max(1, k7_nettickdivider.GetInt());
        const bool host = IsHostGameType(mGameType);
        const int64_t last = host ? mLastServerSendTick : mLastClientSendTick;
        const bool skip = IsMatchRunningGameType(mGameType) && mTick % divider != 0 &&
                          k7_gamespeed.GetFloat() >= 0.5f && mTick >= last && mTick < last + divider;
        if (!skip && host)
        {
            SendSync();
            SendPing();
            EMemoryArchive stream;
            const bool allEvents = mEventsToClients.Flush(&stream, kFrameEventBits);
            // the mirrored objects' states come last, after every event of
            // the tick: with events still waiting they wait too
            EScene* scene = allEvents ? EScene::GetInstance() : nullptr;
            if (scene != nullptr)
            {
                EMemoryArchive records;
                const int32_t budget = mServer != nullptr ? mServer->GetSendBudget() : kNoSessionSendBudget;
                ReplicateObjects(*scene, &records, budget);
                if (records.GetSize() > 0)
                {
                    mEventsToClients.Push(new MPObjectDataEvent(&records));
                    mEventsToClients.Flush(&stream);
                }
            }
            // only admitted players hear the session
            if (mServer != nullptr && stream.GetSize() > 0)
            {
                for (int32_t slot = 1; slot < kSessionSlots; ++slot)
                    if (mPlayers[slot].IsConnected() && mPlayers[slot].HasName())
                        mServer->SendToClient(slot - 1, &stream);
            }
            mLastServerSendTick = mTick;
            if (mMasterServerClient != nullptr)
                AdvertiseToMasterServer();
        }
        else if (!skip && IsClientGameType(mGameType))
        {
            SendCameraPosition(*this);
            SendCommandPos();
            FlushToServer();
            mLastClientSendTick = mTick;
        }
    }
    MasterServerKeepAlive();

    // the turn's time runs while the vehicle-ordering dialog shows
    const NetworkMatchHooks& hooks = GetNetworkMatchHooks();
    if (IsMatchRunningGameType(mGameType) && !mPaused && hooks.turnTimerRuns && hooks.turnTimerRuns())
    {
        mTurnTimeLeft -= GetTickLength();
        if (mTurnTimeLeft <= 0.0f)
            RequestNextActivePlayer(*this);
    }
}

} // namespace QOR
