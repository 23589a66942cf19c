#pragma once
// EMasterServerClient: the TCP connection to the master server while a
// hosting game has joined it. It connects at once, and 15 seconds after a
// failed attempt or a lost connection it tries again, without end. Only the
// first failed attempt of a client opens the error box. The master server's
// own messages are ignored.
//
// Main thread only; the transport's I/O thread is its own.

#include "net/NetTcpTypes.h"

#include <cstdint>
#include <string>

class NetPropertyList;

class EMasterServerClient : public NetClientListener
{
public:
    static constexpr double kReconnectDelay = 15.0;

    // Stores both and connects.
    EMasterServerClient(const std::string& host, uint16_t port);
    ~EMasterServerClient() override;
    EMasterServerClient(const EMasterServerClient&) = delete;
    EMasterServerClient& operator=(const EMasterServerClient&) = delete;

    // Drops a client that exists and starts a new connection. A connect
    // that cannot even start counts as a failed attempt.
    void Connect();
    void Disconnect();
    // Lets the transport work; connects again once a pending reconnect is
    // due on the game clock.
    void Update();
    // False when not connected; otherwise prints and sends the list's text
    // as one message.
    bool Advertise(const NetPropertyList& info);

    void OnConnected(bool success) override;
    void OnMessage(NetBitStream* message, uint32_t sequence) override;
    // The connection closed.
    void OnDisconnected() override;

    bool IsConnected() const { return mConnected; }
    bool IsReconnectPending() const { return mReconnectPending; }
    double GetReconnectTime() const { return mReconnectTime; }
    bool ShowsConnectError() const { return mShowConnectError; }

private:
    void ScheduleReconnect();

    std::string mHost;
    uint16_t mPort = 0;
    NetTcpClient* mClient = nullptr;
    bool mShowConnectError = true;
    bool mConnected = false;
    bool mReconnectPending = false;
    double mReconnectTime = 0.0;
};
