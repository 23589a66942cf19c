#pragma once
// The outgoing side of the TCP transport: one connection to a host, with
// its own I/O thread while it is in use. See NetLink.h for the frames and
// the threads.
//
// States: idle -> Connect -> connecting -> (Update sees the connect done)
// connected -> idle again when the connection is lost or on Disconnect.
// Main thread: every call and every listener call.

#include "net/NetIoThread.h"
#include "net/NetLink.h"

#include <cstdint>

class NetTcpClient : public NetLink
{
public:
    enum State : int
    {
        kIdle = 0,
        kConnecting = 1,
        kConnected = 2,
    };

    NetTcpClient() = default;
    // Ends a connection still open without calling the listener.
    ~NetTcpClient() override;

    // False for a null listener or when not idle. The host is a dotted
    // address, else a name whose first address is taken. The connect runs
    // on; Update reports how it ended. A failure undoes every step and
    // answers false, silently. An initial bandwidth of 0 means
    // kNetDefaultBandwidth.
    bool Connect(const char* host, uint16_t port, NetClientListener* listener, bool probe,
                 uint32_t initialBandwidth);
    // Later callbacks are dropped.
    void DetachListener() { mListener = nullptr; }
    // False unless connected; otherwise as NetConnection::Send.
    bool Send(const NetBitStream* message);
    // Idle: false. Connecting: whether the connect ended (OnConnected).
    // Connected: delivers what arrived; false when the connection was lost
    // in this call (after OnDisconnected). `time` is not used.
    bool Update(float time);
    // Closes the connection; when connected, delivers what arrived first
    // and reports OnDisconnected unless the listener was detached. Ends
    // the I/O thread, also after a lost connection.
    void Disconnect();

    int GetState() const { return mState; }
    using NetLink::GetAddresses;
    using NetLink::GetBandwidth;
    using NetLink::GetBytesInFlight;

private:
    NetIoThread* GetIoThread() const override { return &mIoThread; }
    void OnMessage(NetBitStream* message, uint32_t sequence) override;
    void OnClosed() override;

    mutable NetIoThread mIoThread;
    int mState = kIdle;
    NetClientListener* mListener = nullptr;
    bool mProbe = false;
};

// Pooled clients. Create re-reads the clock's frequency.
NetTcpClient* CreateTcpClient();
// Disconnects the client when it is in use and returns it to its pool.
void ReleaseTcpClient(NetTcpClient* client);
