/*
 * Sends discovery queries and answers or reports the datagrams that come in, one per Update and
 * without waiting. SendQuery notes an id and a send time; a reply is passed to OnReply when its id
 * matches, or for any id if the socket was opened so. A query goes to OnRequest, and the lists it
 * appends are sent back under the query's own id. Update peeks at the header first, to learn how
 * long the payload must be, and only then takes the datagram.
 */
#include "net/NetUdpSocket.h"

#include "ge_baselib/BLRandom.h"
#include "net/NetClock.h"
#include "net/NetObjectPool.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "platform/system/SysTime.h"

#include <cstring>
#include <memory>

namespace
{

NetObjectPool<NetUdpSocket>& SocketPool()
{
    static auto* pool = new NetObjectPool<NetUdpSocket>(1);
    return *pool;
}

// Lets a unique_ptr give a list back through ReleasePropertyList instead of deleting it, on every
// return path of Update.
struct ListReleaser
{
    void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
};
using PooledList = std::unique_ptr<NetPropertyList, ListReleaser>;

// Works the same on any host byte order: the bytes 0x12 0x34 give 0x1234.
uint16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

} // namespace

NetUdpSocket* CreateUdpSocket()
{
    return SocketPool().Take();
}

void ReleaseUdpSocket(NetUdpSocket* socket)
{
    if (socket != nullptr)
        SocketPool().Return(socket);
}

NetUdpSocket::NetUdpSocket()
{
    NetClockRefreshFrequency();
    // A frequency of 0 becomes 1, because Update divides by it to get seconds.
    mFrequency = NetClockFrequency() != 0 ? NetClockFrequency() : 1;
    // Seeds the generator from which SendQuery draws its query ids.
    BLSRand(sys::TickCountMs());
}

NetUdpSocket::~NetUdpSocket()
{
    Close();
}

bool NetUdpSocket::Open(uint16_t port, NetUdpListener* listener, bool acceptAnyReply)
{
    if (listener == nullptr || port == 0)
        return false;
    if (mOpen)
        return true;
    // Set before the socket exists; the failure branch below takes it back together with the
    // handle.
    mOpen = true;
    mAcceptAnyReply = acceptAnyReply;
    mSocket = sock::OpenUdp();
    sock::Address local;
    local.mIp = sock::GetListenAddress();
    local.mPort = port;
    const bool ok = mSocket != sock::kInvalid && sock::SetBroadcast(mSocket, true) &&
                    sock::SetReuseAddress(mSocket, true) && sock::Bind(mSocket, local);
    if (!ok)
    {
        sock::Close(mSocket);
        mSocket = sock::kInvalid;
        mOpen = false;
        return false;
    }
    mListener = listener;
    return true;
}

void NetUdpSocket::Close()
{
    if (!mOpen)
        return;
    mOpen = false;
    sock::Close(mSocket);
    mSocket = sock::kInvalid;
    mQueryId = 0;
    mQueryTime = 0;
}

bool NetUdpSocket::HasDatagram() const
{
    return mOpen && sock::PollReadable(mSocket, 0) == sock::PollState::kReady;
}

uint16_t NetUdpSocket::GetLocalPort() const
{
    sock::Address local;
    if (!mOpen || !sock::GetLocalAddress(mSocket, &local))
        return 0;
    return local.mPort;
}

std::string NetUdpSocket::BuildDatagram(uint16_t id, bool reply, const std::string& text)
{
    // The mask keeps the length out of bit 15, which marks a reply. A reply with id 0x1234 and 5
    // bytes of text starts with the bytes 12 34 80 05.
    const uint16_t word = static_cast<uint16_t>((text.size() & 0x7FFFu) | (reply ? kReplyBit : 0u));
    std::string out;
    out.push_back(static_cast<char>(id >> 8));
    out.push_back(static_cast<char>(id & 0xFF));
    out.push_back(static_cast<char>(word >> 8));
    out.push_back(static_cast<char>(word & 0xFF));
    return out + text;
}

bool NetUdpSocket::Send(uint32_t ip, uint16_t port, uint16_t id, uint16_t word, const std::string& text)
{
    const uint8_t header[4] = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF),
                               static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
    const sock::IoPiece pieces[2] = {{header, sizeof header}, {text.data(), text.size()}};
    sock::Address to;
    to.mIp = ip;
    to.mPort = port;
    // Header and text leave as one datagram, and only a complete send counts: 10 bytes of text
    // must report 14 bytes sent.
    return sock::SendTo(mSocket, to, pieces, 2) == static_cast<long>(sizeof header + text.size());
}

bool NetUdpSocket::SendQuery(uint16_t port, const NetPropertyList* list, const std::string& address,
                             bool keepId)
{
    if (!mOpen || port == 0 || list == nullptr)
        return false;
    const std::string text = list->ToText();
    if (text.empty() || text.size() >= static_cast<size_t>(kMaxPayload))
        return false;
    // An empty address skips the parsing and keeps the broadcast address.
    uint32_t ip = sock::kLimitedBroadcast;
    if (!address.empty() && !sock::ParseDotted(address.c_str(), &ip))
        return false;
    // With keepId a query can be repeated under the same id, so answers to either sending still
    // match. The send time is taken anew, so the seconds count from the latest one.
    if (!keepId)
        mQueryId = static_cast<uint16_t>(BLRand());
    mQueryTime = NetClockNow();
    return Send(ip, port, mQueryId, static_cast<uint16_t>(text.size()), text);
}

// Without this a rejected datagram would stay at the head of the queue, and each later Update
// would peek at the same one again.
void NetUdpSocket::DropDatagram()
{
    uint8_t byte = 0;
    const sock::IoPiece piece{&byte, 1};
    sock::ReceiveFrom(mSocket, &piece, 1, nullptr);
}

bool NetUdpSocket::Update()
{
    if (!mOpen)
        return false;
    const sock::PollState ready = sock::PollReadable(mSocket, 0);
    if (ready == sock::PollState::kFailed)
        return false;
    if (ready != sock::PollState::kReady)
        return true;

    uint8_t header[4] = {0, 0, 0, 0};
    const long peeked = sock::Peek(mSocket, header, sizeof header);
    if (peeked < 0)
    {
        DropDatagram();
        return false;
    }
    const uint16_t id = BigEndian16(header);
    const uint16_t word = BigEndian16(header + 2);
    const size_t length = word & 0x7FFFu;
    // The length is checked before it is used as the size of a piece over payload, so the receive
    // below cannot write past the 2048 bytes.
    if (peeked < 4 || length > static_cast<size_t>(kMaxPayload))
    {
        DropDatagram();
        return true;
    }

    char payload[kMaxPayload];
    const sock::IoPiece pieces[2] = {{header, sizeof header}, {payload, length}};
    sock::Address from;
    const long received = sock::ReceiveFrom(mSocket, pieces, 2, &from);
    // Only a datagram of exactly the announced size gets through. If the header says 10 bytes, one
    // carrying 12 is too long for the pieces and one carrying 8 falls short of the 14 expected in
    // all; both are dropped without an error.
    if (received == sock::kTooLong)
        return true;
    if (received < 0)
        return false;
    if (static_cast<size_t>(received) < sizeof header + length)
        return true;

    // the payload as a C text: it ends at a 0 byte
    const std::string text(payload, strnlen(payload, length));
    PooledList list(CreatePropertyList());
    if (!list->Parse(text))
        return true;
    const std::string sender = sock::FormatDotted(from.mIp);

    if ((word & kReplyBit) == 0)
    {
        std::vector<NetPropertyList*> replies;
        mListener->OnRequest(sender, list.get(), replies);
        for (auto at = replies.rbegin(); at != replies.rend(); ++at)
        {
            // Takes ownership at once, so a list is released even when its answer is empty or too
            // large to send.
            PooledList reply(*at);
            if (reply == nullptr)
                continue;
            const std::string answer = reply->ToText();
            // never more back than the query brought
            if (!answer.empty() && answer.size() <= static_cast<size_t>(kMaxPayload) &&
                answer.size() <= length)
                Send(from.mIp, from.mPort, id, static_cast<uint16_t>(answer.size() | kReplyBit), answer);
        }
        return true;
    }
    if (id == mQueryId || mAcceptAnyReply)
    {
        // Clock ticks since the last SendQuery, turned into seconds: 250000 ticks at a frequency
        // of 1000000 are 0.25.
        const double seconds =
            static_cast<double>(NetClockNow() - mQueryTime) / static_cast<double>(mFrequency);
        mListener->OnReply(sender, list.get(), static_cast<float>(seconds));
    }
    return true;
}
