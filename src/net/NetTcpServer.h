#pragma once
// The listening side of the TCP transport: accepts connections, one per
// Update, up to a maximum, and runs their socket work on its I/O thread.
// See NetLink.h for the frames and the threads.
//
// Main thread: Start, Update, Stop and every listener call.

#include "net/NetIoThread.h"
#include "net/NetTcpTypes.h"
#include "platform/sockets/SockSocket.h"

#include <cstdint>
#include <map>

class NetTcpServer
{
public:
    NetTcpServer() = default;
    // Stops a started server.
    ~NetTcpServer();
    NetTcpServer(const NetTcpServer&) = delete;
    NetTcpServer& operator=(const NetTcpServer&) = delete;

    // False for a null listener; true at once when already started.
    // Listens on `port` (0: the system picks one) with the system's
    // backlog and starts the I/O thread. A failure undoes every step and
    // answers false, silently. maxConnections 0 means no limit.
    bool Start(uint16_t port, NetServerListener* listener, bool probe, int maxConnections);
    sock::Handle GetSocket() const { return mListenSocket; }
    // Accepts at most one pending connection while below the maximum, then
    // delivers every connection's messages in id order and reports and
    // drops the connections that ended. False when the poll or the accept
    // fails. `time` is not used.
    bool Update(float time);
    // Closes every connection and reports each through OnDisconnect before
    // it returns; ends the I/O thread.
    void Stop();

    NetIoThread* GetIoThread() { return &mIoThread; }

    // The connections' pool; the I/O thread hands a retired connection back.
    static void ReturnConnection(NetConnection* connection);

private:
    // Drains every connection once, reporting and retiring the ended ones.
    void DrainConnections();

    NetIoThread mIoThread;
    sock::Handle mListenSocket = sock::kInvalid;
    std::map<int64_t, NetConnection*> mConnections;
    int mMaxConnections = 0;
    NetServerListener* mListener = nullptr;
    bool mStarted = false;
    bool mProbe = false;
    int64_t mLastId = -1;
};

// Pooled servers. Create re-reads the clock's frequency.
NetTcpServer* CreateTcpServer();
// Stops the server when it runs and returns it to its pool.
void ReleaseTcpServer(NetTcpServer* server);
