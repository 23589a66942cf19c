/*
 * Accepts TCP connections and drives them from the owner's Update while one I/O thread does their
 * socket work. Each accepted socket becomes a pooled NetConnection, kept in a map under a growing
 * id and shown to the listener in OnAccept. Later Updates drain it until it ends; then it is
 * reported, erased and retired. Stop closes all connections and goes on draining until the map is
 * empty, and only then ends the thread.
 */
#include "net/NetTcpServer.h"

#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/NetObjectPool.h"

#include <chrono>
#include <thread>

namespace
{

// Never destroyed, like the other network pools.
NetObjectPool<NetTcpServer>& ServerPool()
{
    static auto* pool = new NetObjectPool<NetTcpServer>(1);
    return *pool;
}

NetObjectPool<NetConnection>& ConnectionPool()
{
    static auto* pool = new NetObjectPool<NetConnection>(1);
    return *pool;
}

} // namespace

NetTcpServer* CreateTcpServer()
{
    NetClockRefreshFrequency();
    return ServerPool().Take();
}

void ReleaseTcpServer(NetTcpServer* server)
{
    if (server == nullptr)
        return;
    // stopped here, not in the pool's disposal, so that the listener's calls
    // run outside the pool's lock
    server->Stop();
    ServerPool().Return(server);
}

void NetTcpServer::ReturnConnection(NetConnection* connection)
{
    ConnectionPool().Return(connection);
}

NetTcpServer::~NetTcpServer()
{
    Stop();
}

bool NetTcpServer::Start(uint16_t port, NetServerListener* listener, bool probe, int maxConnections)
{
    if (listener == nullptr)
        return false;
    if (mStarted)
        return true;
    mStarted = true;
    mProbe = probe;
    mListenSocket = sock::OpenTcp();
    // The thread starts last, so a failed open or bind leaves no thread to stop.
    if (mListenSocket == sock::kInvalid || !sock::BindAndListen(mListenSocket, port) || !mIoThread.Start())
    {
        sock::Close(mListenSocket);
        mListenSocket = sock::kInvalid;
        mStarted = false;
        return false;
    }
    mListener = listener;
    mMaxConnections = maxConnections;
    return true;
}

bool NetTcpServer::Update(float /*time*/)
{
    if (!mStarted)
        return false;
    // At the limit the listening socket is not even polled: with a maximum of 2 and 2 live
    // connections a third has to wait, until DrainConnections below drops one and a later Update
    // finds room. The comparison is signed, so a negative maximum accepts nothing.
    if (mMaxConnections == 0 || static_cast<int64_t>(mConnections.size()) < mMaxConnections)
    {
        const sock::PollState pending = sock::PollReadable(mListenSocket, 0);
        if (pending == sock::PollState::kFailed)
            return false;
        if (pending != sock::PollState::kNothing)
        {
            sock::Address remote;
            const sock::Handle socket = sock::Accept(mListenSocket, &remote);
            if (socket == sock::kInvalid)
                return false;
            sock::SetNoDelay(socket);
            sock::SetKeepAlive(socket);
            sock::Address local;
            sock::GetLocalAddress(socket, &local);
            // Ids are clock values; two accepts within one tick of the clock
            // still get distinct, growing ids, so the map keeps the accept
            // order and loses no connection.
            int64_t id = static_cast<int64_t>(NetClockNow());
            // With mLastId 700, a clock reading of 700 gives 701, and a second reading of 700
            // gives 702.
            if (id <= mLastId)
                id = mLastId + 1;
            mLastId = id;
            NetConnection* connection = ConnectionPool().Take(this, socket, remote, local, id);
            // Entered in the map before OnAccept and set receiving only after it, so the listener
            // can call Init before the first message is delivered.
            mConnections[id] = connection;
            mListener->OnAccept(connection);
            connection->StartReceiving(mProbe);
        }
    }
    DrainConnections();
    return true;
}

void NetTcpServer::DrainConnections()
{
    for (auto it = mConnections.begin(); it != mConnections.end();)
    {
        NetConnection* connection = it->second;
        if (connection->DrainForServer())
        {
            ++it;
            continue;
        }
        // The listener gets the connection while it is still whole. Retire comes last, because
        // after it the I/O thread may hand the object back to the pool.
        if (mListener != nullptr)
            mListener->OnDisconnect(connection);
        it = mConnections.erase(it);
        connection->Retire();
    }
}

void NetTcpServer::Stop()
{
    if (!mStarted)
        return;
    // Cleared first, so a listener that calls Update or Stop from OnDisconnect returns at once and
    // does not start a second walk over the map.
    mStarted = false;
    sock::Close(mListenSocket);
    mListenSocket = sock::kInvalid;
    for (auto& entry : mConnections)
        entry.second->Close();
    // every close ends its connection's receive; wait for the I/O thread to
    // report each
    while (!mConnections.empty())
    {
        DrainConnections();
        if (!mConnections.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopped last, since the drain above depends on the thread to report each close.
    mIoThread.Stop();
}
