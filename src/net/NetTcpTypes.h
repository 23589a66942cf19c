#pragma once
// What the users of the TCP transport see of it: the listener interfaces
// they implement and the address record. The transport classes live in
// NetTcpServer.h, NetConnection.h and NetTcpClient.h.
//
// Every listener call runs on the main thread, inside the transport's
// Update, Stop or Disconnect. A message handed to OnMessage belongs to the
// transport and is deleted when the call returns.

#include "ge_baselib/BLString.h"

#include <cstdint>

class NetBitStream;
class NetConnection;
class NetTcpClient;
class NetTcpServer;

// The bandwidth estimate a connection starts with when 0 is asked for.
constexpr uint32_t kNetDefaultBandwidth = 524288;

struct NetAddressInfo
{
    BLString mLocalAddress;
    uint16_t mLocalPort = 0;
    BLString mRemoteAddress;
    uint16_t mRemotePort = 0;
};

class NetServerListener
{
public:
    virtual ~NetServerListener() = default;
    // A new connection: call Init on it to take it, or send a refusal and
    // Close it.
    virtual void OnAccept(NetConnection* connection) = 0;
    // The connection is gone; it returns to its pool when this returns.
    virtual void OnDisconnect(NetConnection* connection) = 0;
};

class NetConnectionListener
{
public:
    virtual ~NetConnectionListener() = default;
    virtual void OnMessage(NetBitStream* message, uint32_t sequence) = 0;
};

class NetClientListener
{
public:
    virtual ~NetClientListener() = default;
    virtual void OnConnected(bool success) = 0;
    virtual void OnMessage(NetBitStream* message, uint32_t sequence) = 0;
    virtual void OnDisconnected() = 0;
};
