#pragma once
// EMPClient: a joining machine's side of a multiplayer session over the TCP
// transport. It connects to the host, sends the owner's streams as they are
// (clients never compress), and hands every stream from the host to the
// owner, decompressed when the setting is on.
//
// Main thread only: the connect result, the streams and the loss of the
// connection arrive from inside Update.

#include "net/NetTcpTypes.h"

#include <cstdint>

class EMemoryArchive;
class IMPSessionOwner;
class NetTcpClient;

class EMPClient : public NetClientListener
{
public:
    // Starts a connect to the host (a dotted address or a name) and port,
    // probing bandwidth exactly when the adaption method is 0. A connect
    // that cannot even start reports nothing: the owner's time-out ends the
    // session.
    EMPClient(const char* host, uint16_t port, IMPSessionOwner* owner);
    // Detaches from the transport, disconnects and releases it: nothing is
    // reported.
    ~EMPClient() override;
    EMPClient(const EMPClient&) = delete;
    EMPClient& operator=(const EMPClient&) = delete;

    // Deletes the session now, or, when called from inside its Update (an
    // event ends the game), as soon as the transport's Update has returned.
    void Destroy();

    // Delivers the connect result, what arrived and the loss of the
    // connection. The session may be gone when this returns (see Destroy).
    void Update();

    // The stream as it is written.
    void Send(EMemoryArchive* stream);
    bool IsConnected() const { return mConnected; }
    // False when the transport cannot tell.
    bool GetServerAddress(BLString* address, int32_t* port) const;

    // The transport's callbacks.
    void OnConnected(bool success) override;
    void OnMessage(NetBitStream* message, uint32_t sequence) override;
    void OnDisconnected() override;

private:
    NetTcpClient* mTransport = nullptr; // owned
    IMPSessionOwner* mOwner;
    bool mConnected = false;
    int32_t mUpdating = 0;
    bool mDestroyRequested = false;
};
