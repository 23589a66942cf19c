/*
 * Keeps one TCP client alive towards the master server and sends game info through it. Connection
 * results arrive in OnConnected and OnDisconnected, which merely record the state and set a retry
 * time; Update later sees that time pass and calls Connect. The owner must therefore keep calling
 * Update, or no retry happens.
 */
#include "game/controller/EMasterServerClient.h"

#include "game/controller/QueryHooks.h"
#include "ge_baselib/BLConsole.h"
#include "net/NetBitStream.h"
#include "net/NetPropertyList.h"
#include "net/NetTcpClient.h"
#include "render/GameClock.h"

EMasterServerClient::EMasterServerClient(const std::string& host, uint16_t port) : mHost(host), mPort(port)
{
    Connect();
}

EMasterServerClient::~EMasterServerClient()
{
    Disconnect();
}

void EMasterServerClient::Connect()
{
    if (mClient != nullptr)
    {
        // Detached first, so that the outgoing client cannot report to this object any more.
        mClient->DetachListener();
        ReleaseTcpClient(mClient);
        mClient = nullptr;
    }
    mConnected = false;
    mReconnectPending = false;
    mClient = CreateTcpClient();
    if (!mClient->Connect(mHost.c_str(), mPort, this, false, 0))
    {
        ReleaseTcpClient(mClient);
        mClient = nullptr;
        // No callback is expected from a client that never started, so the failure path is run by
        // hand to get the retry scheduled.
        OnConnected(false);
    }
}

void EMasterServerClient::Disconnect()
{
    if (mClient != nullptr)
    {
        mClient->DetachListener();
        ReleaseTcpClient(mClient);
        mClient = nullptr;
    }
    mConnected = false;
}

void EMasterServerClient::Update()
{
    if (mClient != nullptr)
        mClient->Update(0.0f);
    // Reconnecting here, after the transport's update has returned, avoids releasing the client
    // from inside its own callback. A failure at 100.0 is retried by the first Update at 115.0 or
    // later.
    if (mReconnectPending && GameClock::Instance()->GetTime() >= mReconnectTime)
        Connect();
}

bool EMasterServerClient::Advertise(const NetPropertyList& info)
{
    if (!mConnected || mClient == nullptr)
        return false;
    const std::string text = info.ToText();
    ConsolePrintf("advertising game info: %s", text.c_str());
    NetBitStream message;
    message.WriteBytes(text.data(), static_cast<int>(text.size()));
    return mClient->Send(&message);
}

void EMasterServerClient::ScheduleReconnect()
{
    mReconnectPending = true;
    mReconnectTime = GameClock::Instance()->GetTime() + kReconnectDelay;
}

void EMasterServerClient::OnConnected(bool success)
{
    mConnected = success;
    if (success)
    {
        ConsolePrintf("connected to master server");
        return;
    }
    ConsolePrintf("failed connecting to master server");
    const QueryHooks& hooks = GetQueryHooks();
    if (mShowConnectError && !(hooks.isMessageBoxShowing && hooks.isMessageBoxShowing()) &&
        hooks.showMessageBox)
        hooks.showMessageBox("ID_MULTIPLAYER_CANTCONNECT");
    // Cleared even if another box kept this one from showing, so later retries stay silent.
    mShowConnectError = false;
    ScheduleReconnect();
}

void EMasterServerClient::OnMessage(NetBitStream* message, uint32_t sequence)
{
    (void)message;
    (void)sequence;
}

void EMasterServerClient::OnDisconnected()
{
    ConsolePrintf("connection to master server closed");
    mConnected = false;
    mShowConnectError = false;
    ScheduleReconnect();
}
