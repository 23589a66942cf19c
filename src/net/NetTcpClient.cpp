/*
 * Runs one outgoing TCP connection as a three-state machine that its owner drives by calling
 * Update. Connect opens the socket and starts the I/O thread; Update turns a finished connect into
 * OnConnected and queues the first receive. Later Updates drain what the thread has queued, which
 * comes back through OnMessage and OnClosed and goes on to the listener. A lost connection leaves
 * the thread running until Disconnect or the next Connect stops it.
 */
#include "net/NetTcpClient.h"

#include "net/NetClock.h"
#include "net/NetObjectPool.h"

#include <chrono>
#include <thread>

namespace
{

// Never destroyed, like the other network pools.
NetObjectPool<NetTcpClient>& ClientPool()
{
    static auto* pool = new NetObjectPool<NetTcpClient>(1);
    return *pool;
}

} // namespace

NetTcpClient* CreateTcpClient()
{
    NetClockRefreshFrequency();
    return ClientPool().Take();
}

void ReleaseTcpClient(NetTcpClient* client)
{
    if (client == nullptr)
        return;
    // disconnected here, not in the pool's disposal, so that the listener's
    // calls run outside the pool's lock
    client->Disconnect();
    ClientPool().Return(client);
}

NetTcpClient::~NetTcpClient()
{
    // Detached first, so that what Disconnect drains reaches no listener. The disconnect has to
    // happen here: by the time the base destructor runs, mIoThread and this class's overrides are
    // gone.
    DetachListener();
    Disconnect();
}

bool NetTcpClient::Connect(const char* host, uint16_t port, NetClientListener* listener, bool probe,
                           uint32_t initialBandwidth)
{
    if (listener == nullptr || mState != kIdle)
        return false;
    // a connection lost earlier may still have its thread
    mIoThread.Stop();
    mState = kConnecting;
    mProbe = probe;

    sock::Address remote;
    remote.mPort = port;
    const sock::Handle socket = sock::OpenTcp();
    bool ok = socket != sock::kInvalid;
    ok = ok && (sock::ParseDotted(host, &remote.mIp) || sock::LookUpFirst(host, &remote.mIp));
    ok = ok && sock::StartConnect(socket, remote) == sock::ConnectStart::kInProgress;
    if (ok)
    {
        ResetLink(socket, remote, initialBandwidth != 0 ? initialBandwidth : kNetDefaultBandwidth);
        ok = mIoThread.Start();
    }
    if (!ok)
    {
        // Once ResetLink has run, the link holds the socket and closes it; after an earlier
        // failure the handle is still local to this function.
        if (GetSocketHandle() == socket)
            CloseSocketNow();
        else
            sock::Close(socket);
        mState = kIdle;
        return false;
    }
    sock::Address local;
    if (sock::GetLocalAddress(socket, &local))
        SetLocalAddress(local);
    mListener = listener;
    return true;
}

bool NetTcpClient::Send(const NetBitStream* message)
{
    if (mState != kConnected)
        return false;
    return QueueSend(message);
}

bool NetTcpClient::Update(float /*time*/)
{
    if (mState == kIdle)
        return false;
    if (mState == kConnecting)
    {
        const sock::PollState connect = sock::PollConnected(GetSocketHandle());
        // A connect still pending and a failed poll both keep the state, so the next Update asks
        // again.
        if (connect == sock::PollState::kFailed || connect == sock::PollState::kNothing)
            return false;
        if (connect == sock::PollState::kError)
        {
            // The state is idle and the thread stopped before the listener hears of it, so
            // OnConnected(false) may call Connect again at once.
            Disconnect();
            if (mListener != nullptr)
                mListener->OnConnected(false);
            return false;
        }
        mState = kConnected;
        sock::SetNoDelay(GetSocketHandle());
        sock::Address local;
        if (sock::GetLocalAddress(GetSocketHandle(), &local))
            SetLocalAddress(local);
        if (mListener != nullptr)
            mListener->OnConnected(true);
        // Receiving is queued only after OnConnected(true), so no message reaches the listener
        // ahead of it.
        QueueStartReceive();
        if (mProbe)
            QueueProbeRequest();
    }
    return Drain();
}

void NetTcpClient::Disconnect()
{
    if (!mIoThread.IsRunning())
    {
        mState = kIdle;
        return;
    }
    QueueClose();
    if (mState == kConnected)
    {
        // the close ends the receive; wait for its end marker
        while (Drain())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mState = kIdle;
    mIoThread.Stop();
}

void NetTcpClient::OnMessage(NetBitStream* message, uint32_t sequence)
{
    if (mListener != nullptr)
        mListener->OnMessage(message, sequence);
}

void NetTcpClient::OnClosed()
{
    mState = kIdle;
    QueueClose();
    if (mListener != nullptr)
        mListener->OnDisconnected();
}
