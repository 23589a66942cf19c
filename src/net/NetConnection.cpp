/*
 * Joins a link to the server that accepted it: sends, closes and receive requests are queued
 * through the link, whose I/O thread is the server's, and arriving messages go on to the listener
 * that Init set. Retire ends this by dropping the listener and handing the object back to the
 * server.
 */
#include "net/NetConnection.h"

#include "net/NetIoThread.h"
#include "net/NetTcpServer.h"

NetConnection::NetConnection(NetTcpServer* server, sock::Handle socket, const sock::Address& remote,
                             const sock::Address& local, int64_t id)
    : mServer(server), mId(id)
{
    ResetLink(socket, remote, 0);
    SetLocalAddress(local);
}

bool NetConnection::Init(NetConnectionListener* listener, uint32_t initialBandwidth)
{
    if (listener == nullptr)
        return false;
    mListener = listener;
    SetBandwidth(initialBandwidth != 0 ? initialBandwidth : kNetDefaultBandwidth);
    return true;
}

bool NetConnection::Send(const NetBitStream* message)
{
    return QueueSend(message);
}

void NetConnection::Close()
{
    QueueClose();
}

NetIoThread* NetConnection::GetIoThread() const
{
    return mServer->GetIoThread();
}

void NetConnection::OnMessage(NetBitStream* message, uint32_t sequence)
{
    // a connection refused in OnAccept has no listener: what it receives
    // until its close is dropped
    if (mListener != nullptr)
        mListener->OnMessage(message, sequence);
}

void NetConnection::OnClosed()
{
    QueueClose();
}

void NetConnection::StartReceiving(bool probe)
{
    QueueStartReceive();
    if (probe)
        QueueProbeRequest();
}

void NetConnection::Retire()
{
    // From here on OnMessage drops what still arrives. A running thread gets the return as a job,
    // behind the work queued before it; with the thread stopped, the connection goes back at once.
    mListener = nullptr;
    NetIoThread* thread = GetIoThread();
    if (thread->IsRunning())
        thread->Queue(NetTakeJob(NetIoJob::kRelease, this));
    else
        NetTcpServer::ReturnConnection(this);
}

void NetConnection::IoRelease()
{
    NetTcpServer::ReturnConnection(this);
}
