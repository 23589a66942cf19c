#pragma once
// One connection that a NetTcpServer accepted. The server hands it to its
// listener's OnAccept, which takes it with Init (or sends a refusal and
// Closes it), and reports its end through OnDisconnect; after that the
// connection goes back to its pool, once every job queued for it has run.
//
// Main thread, except for what NetLink does on the server's I/O thread.

#include "net/NetLink.h"

#include <cstdint>

class NetConnection : public NetLink
{
public:
    NetConnection(NetTcpServer* server, sock::Handle socket, const sock::Address& remote,
                  const sock::Address& local, int64_t id);
    ~NetConnection() override = default;

    // False for a null listener; else every message goes to it. An initial
    // bandwidth of 0 means kNetDefaultBandwidth.
    bool Init(NetConnectionListener* listener, uint32_t initialBandwidth);
    // A clock value taken right after the accept; strictly growing from
    // one accept to the next.
    int64_t GetId() const { return mId; }
    NetTcpServer* GetServer() const { return mServer; }
    // False for a null or empty message and without a socket; otherwise
    // the message is copied and sent later, in order.
    bool Send(const NetBitStream* message);
    // Closes the socket after what was sent before; the end is reported
    // through OnDisconnect.
    void Close();

    using NetLink::GetAddresses;
    using NetLink::GetBandwidth;
    using NetLink::GetBytesInFlight;

private:
    friend class NetTcpServer;

    NetIoThread* GetIoThread() const override;
    void OnMessage(NetBitStream* message, uint32_t sequence) override;
    void OnClosed() override;
    void IoRelease() override;

    // The server's part of the life cycle.
    void StartReceiving(bool probe);
    bool DrainForServer() { return Drain(); }
    void Retire();

    NetConnectionListener* mListener = nullptr;
    NetTcpServer* mServer = nullptr;
    int64_t mId = -1;
};
