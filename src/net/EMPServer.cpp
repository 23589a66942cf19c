#include "net/EMPServer.h"

#include "ge_baselib/EMemoryArchive.h"
#include "net/MPSessionOwner.h"
#include "net/NetBitStream.h"
#include "net/NetConnection.h"
#include "net/NetTcpServer.h"
#include "platform/sockets/SockSocket.h"

#include <algorithm>
#include <climits>

namespace
{

// The bytes of a written stream as a message for the transport.
void SendStream(NetConnection* connection, EMemoryArchive* stream)
{
    const auto* bits = dynamic_cast<const NetBitStream*>(stream->GetStream());
    if (connection != nullptr && bits != nullptr)
        connection->Send(bits);
}

} // namespace

void EMPClientSlot::OnMessage(NetBitStream* message, uint32_t sequence)
{
    (void)sequence;
    mServer->OnClientMessage(mIndex, message);
}

EMPServer::EMPServer(uint16_t port, IMPSessionOwner* owner) : mOwner(owner), mPort(port)
{
    mTransport = CreateTcpServer();
    const bool probe = mOwner->GetBandwidthAdaptionMethod() == 0;
    mListening = mTransport->Start(port, this, probe, 0);
    // a port the system picked is the one clients must use
    sock::Address local;
    if (mListening && port == 0 && sock::GetLocalAddress(mTransport->GetSocket(), &local))
        mPort = local.mPort;
}

EMPServer::~EMPServer()
{
    mShuttingDown = true;
    // the shutdown reports every open connection through OnDisconnect
    mTransport->Stop();
    ReleaseTcpServer(mTransport);
    for (EMPClientSlot*& slot : mSlots)
    {
        delete slot;
        slot = nullptr;
    }
}

void EMPServer::Destroy()
{
    if (mShuttingDown)
        return;
    if (mUpdating > 0)
    {
        mDestroyRequested = true;
        return;
    }
    delete this;
}

void EMPServer::Update()
{
    ++mUpdating;
    mTransport->Update(0.0f);
    --mUpdating;
    if (mUpdating == 0 && mDestroyRequested)
        delete this;
}

void EMPServer::Refuse(NetConnection* connection, const char* reason)
{
    EMemoryArchive stream;
    mOwner->WriteDisconnectionReason(reason, &stream);
    if (mOwner->IsNetCompressionOn())
        stream.Compress();
    // the transport sends before it closes: both go to its thread in order
    SendStream(connection, &stream);
    connection->Close();
}

void EMPServer::OnAccept(NetConnection* connection)
{
    if (connection == nullptr)
        return;
    // the session is ending: nobody joins it any more
    if (mDestroyRequested)
    {
        connection->Close();
        return;
    }
    if (mOwner->GetSessionGameType() != 7)
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEBUSY");
        return;
    }
    if (mOwner->CountSessionPlayers() >= mOwner->GetSessionMaxPlayers())
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEFULL");
        return;
    }
    int32_t slot = 0;
    while (slot < kSlots && mSlots[static_cast<size_t>(slot)] != nullptr)
        ++slot;
    // a maximum above four players would get here: the game is full all the
    // same
    if (slot == kSlots)
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEFULL");
        return;
    }
    auto* record = new EMPClientSlot(connection, this, slot);
    if (!connection->Init(record, 0))
    {
        delete record;
        connection->Close();
        return;
    }
    mSlots[static_cast<size_t>(slot)] = record;
    mOwner->OnClientConnected(slot);
    ++mClientCount;
}

void EMPServer::OnDisconnect(NetConnection* connection)
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        EMPClientSlot*& record = mSlots[static_cast<size_t>(slot)];
        if (record == nullptr || record->GetConnection() != connection)
            continue;
        delete record;
        record = nullptr;
        mOwner->OnClientDisconnected(slot);
        --mClientCount;
        return;
    }
}

EMPClientSlot* EMPServer::GetSlot(int32_t slot) const
{
    return slot >= 0 && slot < kSlots ? mSlots[static_cast<size_t>(slot)] : nullptr;
}

void EMPServer::SendToClient(int32_t slot, EMemoryArchive* stream)
{
    const EMPClientSlot* record = GetSlot(slot);
    if (record == nullptr || stream == nullptr)
        return;
    if (mOwner->IsNetCompressionOn() && !stream->IsCompressionDone())
        stream->Compress();
    SendStream(record->GetConnection(), stream);
}

void EMPServer::DisconnectClient(int32_t slot)
{
    if (const EMPClientSlot* record = GetSlot(slot))
        record->GetConnection()->Close();
}

bool EMPServer::GetClientAddress(int32_t slot, BLString* address, int32_t* port) const
{
    const EMPClientSlot* record = GetSlot(slot);
    NetAddressInfo info;
    if (record == nullptr || !record->GetConnection()->GetAddresses(&info))
        return false;
    if (address != nullptr)
        *address = info.mRemoteAddress;
    if (port != nullptr)
        *port = info.mRemotePort;
    return true;
}

int32_t EMPServer::GetSendBudget() const
{
    std::vector<LinkLoad> links;
    for (const EMPClientSlot* record : mSlots)
    {
        if (record != nullptr)
            links.push_back(
                {record->GetConnection()->GetBandwidth(), record->GetConnection()->GetBytesInFlight()});
    }
    return ComputeSendBudget(mOwner->GetBandwidthAdaptionMethod(), links);
}

int32_t EMPServer::ComputeSendBudget(int32_t method, const std::vector<LinkLoad>& links)
{
    if (method == 0)
    {
        if (links.empty())
            return 0;
        uint32_t smallest = links.front().bandwidth;
        for (const LinkLoad& link : links)
            smallest = std::min(smallest, link.bandwidth);
        return static_cast<int32_t>(std::min<uint32_t>(smallest, INT32_MAX));
    }
    if (method == 1)
    {
        int64_t budget = kBudgetBytes;
        for (const LinkLoad& link : links)
            budget -= link.queued;
        return static_cast<int32_t>(std::max<int64_t>(budget, INT32_MIN));
    }
    return kUnlimitedBudget;
}

void EMPServer::OnClientMessage(int32_t slot, NetBitStream* message)
{
    // after the owner ended the session nothing more reaches it
    if (message == nullptr || mDestroyRequested)
        return;
    EMemoryArchive stream(*message);
    mOwner->OnMessageFromClient(slot, &stream);
}
