/*
 * Connections come in through OnAccept, which turns them away at once or parks a record in
 * mWaiting with a challenge on its way. The first stream of a parked record goes through
 * OnClientMessage to OnJoinRequest, which moves the record into a slot or refuses it; later
 * streams go straight to the owner. A record stays in one of the two containers until OnDisconnect
 * deletes it, so refusing or disconnecting only asks for a close. The owner may call Destroy from
 * a callback, which is why deletion is deferred while Update runs.
 */
#include "net/EMPServer.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/MPSessionOwner.h"
#include "net/NetBitStream.h"
#include "net/NetClock.h"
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
    // A stream whose storage is not a NetBitStream is dropped silently, as is one for a null
    // connection.
    const auto* bits = dynamic_cast<const NetBitStream*>(stream->GetStream());
    if (connection != nullptr && bits != nullptr)
        connection->Send(bits);
}

} // namespace

void EMPClientSlot::OnMessage(NetBitStream* message, uint32_t sequence)
{
    (void)sequence;
    // The record passes itself along because its index, not the connection, decides whether this
    // is a hello or session traffic.
    mServer->OnClientMessage(this, message);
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
    // Set before Stop, because the disconnect reports reach the owner and the owner may answer
    // with Destroy; without the flag that would delete this object a second time.
    mShuttingDown = true;
    // the shutdown reports every open connection through OnDisconnect
    mTransport->Stop();
    ReleaseTcpServer(mTransport);
    // Catches the records that no report removed. They go after the transport, whose connections
    // hold them as listeners.
    for (EMPClientSlot*& slot : mSlots)
    {
        delete slot;
        slot = nullptr;
    }
    for (EMPClientSlot* record : mWaiting)
        delete record;
    mWaiting.clear();
}

void EMPServer::Destroy()
{
    if (mShuttingDown)
        return;
    // Deleting here would pull the object from under the transport's Update, which is still on the
    // call stack.
    if (mUpdating > 0)
    {
        mDestroyRequested = true;
        return;
    }
    delete this;
}

void EMPServer::Update()
{
    // A counter rather than a flag, so that with nested Update calls only the outermost one
    // deletes.
    ++mUpdating;
    mTransport->Update(0.0f);
    // Runs while mUpdating is still raised, so a Destroy called by the owner during a refusal is
    // deferred as well.
    if (!mDestroyRequested)
        CloseExpiredWaiting();
    --mUpdating;
    if (mUpdating == 0 && mDestroyRequested)
        delete this;
}

// Leaves any record of the connection alone: the caller marks it as closing, and OnDisconnect
// deletes it later.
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
    // Any game type other than 7 turns the newcomer away as busy, before the player count is
    // looked at.
    if (mOwner->GetSessionGameType() != 7)
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEBUSY");
        return;
    }
    // Only an early check. Several connections can pass it while one seat is left, so
    // OnJoinRequest counts again before seating.
    if (mOwner->CountSessionPlayers() >= mOwner->GetSessionMaxPlayers())
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEFULL");
        return;
    }
    NetAddressInfo info;
    const BLString address = connection->GetAddresses(&info) ? info.mRemoteAddress : BLString();
    const std::string where = address.GetText() != nullptr ? address.GetText() : "";
    const double wait = PasswordWaitLeft(where);
    if (wait > 0.0)
    {
        ConsolePrintf("!join from %s refused: %.1f s to wait after a wrong password", where.c_str(), wait);
        Refuse(connection, "ID_MULTIPLAYER_WRONGPASSWORD");
        return;
    }
    // Closing records still count until their close is reported. With four from one address in the
    // list, a fifth is refused even if those four have already been told to go.
    const auto fromThere = std::count_if(mWaiting.begin(), mWaiting.end(),
                                         [&](const EMPClientSlot* r) { return r->mAddress == address; });
    // connections that say nothing keep nobody else out
    if (static_cast<int32_t>(mWaiting.size()) >= kMaxWaiting || fromThere >= kMaxWaitingPerAddress)
    {
        Refuse(connection, "ID_MULTIPLAYER_GAMEBUSY");
        return;
    }
    auto* record = new EMPClientSlot(connection, this, -1);
    // The record is not in mWaiting yet, so on failure no disconnect report would find it and it
    // has to be deleted here.
    if (!connection->Init(record, 0))
    {
        delete record;
        connection->Close();
        return;
    }
    record->mAddress = address;
    record->mAcceptedAt = NetClockNow();
    record->mChallenge = MakeJoinChallenge();
    mWaiting.push_back(record);
    // the challenge goes first; the hello answers it
    EMemoryArchive stream;
    mOwner->WriteJoinChallenge(record->mChallenge, &stream);
    // An owner that writes nothing sends no challenge; the record still waits for its hello.
    if (stream.GetSize() > 0)
    {
        if (mOwner->IsNetCompressionOn())
            stream.Compress();
        SendStream(connection, &stream);
    }
}

void EMPServer::NotePasswordRefused(const std::string& address)
{
    // the old ones go: an address is remembered only for a while
    for (auto it = mPasswordWaits.begin(); it != mPasswordWaits.end();)
    {
        // This may drop the entry of the very address being refused, which then starts again at
        // the first wait.
        if (SecondsSince(it->second.lastRefusedAt) >= kForgetPasswordSeconds)
            it = mPasswordWaits.erase(it);
        else
            ++it;
    }
    PasswordWait& wait = mPasswordWaits[address];
    // Refusals in a row give waits of 1, 2, 4, 8, 16 and then 30 seconds, since 32 is cut to the
    // longest wait.
    wait.seconds = wait.refusals == 0 ? kFirstPasswordWaitSeconds
                                      : std::min(wait.seconds * 2.0, kLongestPasswordWaitSeconds);
    ++wait.refusals;
    wait.lastRefusedAt = NetClockNow();
}

double EMPServer::PasswordWaitLeft(const std::string& address) const
{
    const auto found = mPasswordWaits.find(address);
    if (found == mPasswordWaits.end())
        return 0.0;
    // With a wait of 4 seconds and 1.5 gone since the refusal, 2.5 are left; once the time has
    // passed the result is clamped to 0.
    return std::max(0.0, found->second.seconds - SecondsSince(found->second.lastRefusedAt));
}

void EMPServer::OnJoinRequest(EMPClientSlot* record, EMemoryArchive* stream)
{
    const char* reason = nullptr;
    const char* address = record->mAddress.GetText() != nullptr ? record->mAddress.GetText() : "";
    const MPJoinAnswer answer = mOwner->OnJoinRequest(address, record->mChallenge, stream, &reason);
    int32_t slot = 0;
    // Finds the lowest free slot, so a slot given up by a leaving client is the next to be reused;
    // kSlots means none is free.
    while (slot < kSlots && mSlots[static_cast<size_t>(slot)] != nullptr)
        ++slot;
    if (answer == MPJoinAnswer::kSeat &&
        (slot == kSlots || mOwner->CountSessionPlayers() >= mOwner->GetSessionMaxPlayers()))
    {
        reason = "ID_MULTIPLAYER_GAMEFULL";
    }
    else if (answer == MPJoinAnswer::kSeat)
    {
        // The record changes containers before the owner hears of it, so the owner can already
        // send to the slot from OnClientConnected. It must never be in both, or the destructor
        // would delete it twice. mClientCount does not include the newcomer until that callback
        // has returned.
        mWaiting.erase(std::find(mWaiting.begin(), mWaiting.end(), record));
        mPasswordWaits.erase(address);
        record->SetIndex(slot);
        mSlots[static_cast<size_t>(slot)] = record;
        mOwner->OnClientConnected(slot);
        ++mClientCount;
        // the rest of the stream is the new player's
        const BLBitStream* bits = stream->GetStream();
        // The owner has read the hello from this same stream, so the read position tells whether
        // anything follows it. Nothing is passed on if the owner ended the session while being
        // told of the client.
        if (!mDestroyRequested && bits != nullptr && bits->GetReadPosition() < bits->GetBitLength())
            mOwner->OnMessageFromClient(slot, stream);
        return;
    }
    if (answer == MPJoinAnswer::kRefusePassword)
        NotePasswordRefused(address);
    // Set before the refusal so that further messages are ignored and the deadline check does not
    // refuse the connection again.
    record->mClosing = true;
    Refuse(record->GetConnection(), reason != nullptr ? reason : "ID_MULTIPLAYER_CONNECTION_BROKEN");
}

double EMPServer::SecondsSince(uint64_t count)
{
    const uint64_t frequency = NetClockFrequency();
    const uint64_t now = NetClockNow();
    // The counts are unsigned, so a count that is not in the past would wrap to a huge time; it
    // gives 0 instead, as does a clock without a frequency.
    return frequency != 0 && now > count ? static_cast<double>(now - count) / static_cast<double>(frequency)
                                         : 0.0;
}

void EMPServer::CloseExpiredWaiting()
{
    // The loop needs the close to be reported later, from the transport's Update: OnDisconnect
    // erases from mWaiting, which would invalidate the iteration.
    for (EMPClientSlot* record : mWaiting)
    {
        if (record->mClosing || SecondsSince(record->mAcceptedAt) < kHelloDeadlineSeconds)
            continue;
        record->mClosing = true;
        Refuse(record->GetConnection(), "ID_MULTIPLAYER_CONNECTION_BROKEN");
    }
}

void EMPServer::OnDisconnect(NetConnection* connection)
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        EMPClientSlot*& record = mSlots[static_cast<size_t>(slot)];
        if (record == nullptr || record->GetConnection() != connection)
            continue;
        // The slot is emptied before the owner is told, so a send to it from the callback does
        // nothing. The client count drops only afterwards.
        delete record;
        record = nullptr;
        mOwner->OnClientDisconnected(slot);
        --mClientCount;
        return;
    }
    // one that never got a slot leaves quietly
    const auto waiting =
        std::find_if(mWaiting.begin(), mWaiting.end(),
                     [&](const EMPClientSlot* r) { return r->GetConnection() == connection; });
    // Connections refused in OnAccept never had a record and match nothing here.
    if (waiting != mWaiting.end())
    {
        delete *waiting;
        mWaiting.erase(waiting);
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
    // On failure neither output is written; on success either pointer may be null.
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
        // An estimate above INT32_MAX would turn negative in the cast, so it is capped first.
        return static_cast<int32_t>(std::min<uint32_t>(smallest, INT32_MAX));
    }
    if (method == 1)
    {
        // Links with 3000 and 6000 bytes queued leave 8000 - 9000 = -1000. The sum is kept in 64
        // bits so that large queues cannot overflow it before the clamp.
        int64_t budget = kBudgetBytes;
        for (const LinkLoad& link : links)
            budget -= link.queued;
        return static_cast<int32_t>(std::max<int64_t>(budget, INT32_MIN));
    }
    return kUnlimitedBudget;
}

void EMPServer::OnClientMessage(EMPClientSlot* record, NetBitStream* message)
{
    // after the owner ended the session nothing more reaches it
    if (record == nullptr || message == nullptr || mDestroyRequested || record->mClosing)
        return;
    EMemoryArchive stream(*message);
    if (record->GetIndex() < 0)
        OnJoinRequest(record, &stream);
    else
        mOwner->OnMessageFromClient(record->GetIndex(), &stream);
}
