/*
 * Lets a test drive connections by polling on its own thread: PumpUntil alternates a condition
 * with a step callback that advances the objects under test, and RawListener::Accept waits through
 * it too. Raw peers build frames with FrameBytes and take them apart with ReadFrame, which share a
 * header of two big endian 32 bit words, sequence and bit count. The listener logs turn callbacks
 * into text lines a test can compare or search for. FakeClock feeds the net clock from one
 * process-wide tick counter, so its objects share their time.
 */
#include "net/NetTestSupport.h"

#include "net/NetClock.h"
#include "platform/sockets/SockSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace nettest
{

namespace
{

// Only to keep a broken build from hanging; never a measure of speed.
constexpr auto kDeadline = std::chrono::seconds(30);

// Nothing a test opens listens beyond this machine.
const bool g_loopbackOnly = []
{
    // Runs as part of this file's static initialisation, so the address is set before a test gets
    // to call a helper from here.
    sock::SetListenAddress(sock::kLoopback);
    return true;
}();

std::atomic<uint64_t> g_fakeTicks{0};

uint64_t FakeNow()
{
    return g_fakeTicks.load();
}

// Clamped at zero because poll takes a negative timeout as waiting without end; once the deadline
// has passed, poll just checks and returns.
int RemainingMs(std::chrono::steady_clock::time_point end)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void PutBigEndian(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The caller makes sure that four bytes exist from `at` on. Each char passes through uint8_t
// first, since a signed char of 0x80 or more would otherwise be sign extended over the higher
// bytes.
uint32_t GetBigEndian(const std::string& in, size_t at)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(in[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(in[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(in[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(in[at + 3]));
}

} // namespace

// A condition that already holds returns without running step at all. The deadline is looked at
// between steps only, so a step that blocks is not cut short.
bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    (void)g_loopbackOnly;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return done();
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PumpFor(int times, const std::function<void()>& step)
{
    for (int i = 0; i < times; ++i)
    {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Only a negative count means the whole string; 0 asks for no bits. With 12 bits and two bytes,
// the message ends inside the second byte. bits must not exceed eight times the size of bytes,
// which WriteBits reads from.
std::unique_ptr<NetBitStream> MakeMessage(const std::string& bytes, int64_t bits)
{
    std::unique_ptr<NetBitStream> stream(CreateStream());
    if (bits < 0)
    {
        stream->WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
        return stream;
    }
    stream->WriteBits(bytes.data(), static_cast<uint32_t>(bits));
    return stream;
}

std::string StreamBytes(const NetBitStream& stream)
{
    std::string out;
    // Rounded up so that a partial last byte counts: 12 bits give 19 / 8 = 2 bytes. Byte 40 of a
    // longer stream is then found in block 1 at offset 8.
    const uint32_t bytes = (stream.GetBitLength() + 7) / 8;
    for (uint32_t k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>(stream.GetBlocks()[k / 32][k % 32]));
    return out;
}

uint16_t ListenPort(const NetTcpServer& server)
{
    sock::Address local;
    return sock::GetLocalAddress(server.GetSocket(), &local) ? local.mPort : 0;
}

// bits is written as given and not compared with the payload, so a test can announce a length that
// is not there. A sequence of 1 with 8 bits and "a" gives 00 00 00 01 00 00 00 08 61.
std::string FrameBytes(uint32_t sequence, uint32_t bits, const std::string& payload)
{
    std::string out;
    PutBigEndian(out, sequence);
    PutBigEndian(out, bits);
    return out + payload;
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (char c : bytes)
    {
        out.push_back(digits[(static_cast<uint8_t>(c) >> 4) & 15]);
        out.push_back(digits[static_cast<uint8_t>(c) & 15]);
    }
    return out;
}

// ---------------------------------------------------------------------------

RawSocket::~RawSocket()
{
    Close();
}

// Leaves the other object at -1 so that one descriptor has one owner to close it. Without the self
// check, a move onto itself would close the descriptor and lose it.
RawSocket& RawSocket::operator=(RawSocket&& other) noexcept
{
    if (this != &other)
    {
        Close();
        mFd = other.mFd;
        other.mFd = -1;
    }
    return *this;
}

// The kernel completes the connection from the listen queue, so this can return before the server
// has accepted and needs no step callback. On failure the result answers false to IsOpen.
RawSocket RawSocket::Connect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        return RawSocket();
    }
    return RawSocket(fd);
}

void RawSocket::Close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

bool RawSocket::Write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to a
        // peer that has gone would raise SIGPIPE and end the test program.
        const ssize_t n = ::send(mFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string RawSocket::Read(size_t n)
{
    std::string out;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (out.size() < n)
    {
        pollfd entry{mFd, POLLIN, 0};
        if (::poll(&entry, 1, RemainingMs(end)) <= 0)
            break;
        char buffer[4096];
        // Asks for no more than is still missing, so the start of a following frame stays in the
        // socket for the next Read.
        const size_t want = std::min(sizeof buffer, n - out.size());
        const ssize_t got = ::recv(mFd, buffer, want, 0);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

// Reads nothing, so waiting bytes remain for a later Read. poll also reports a stream that has
// ended.
bool RawSocket::Arrives(int milliseconds)
{
    pollfd entry{mFd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

bool RawSocket::SeesEnd()
{
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    for (;;)
    {
        pollfd entry{mFd, POLLIN, 0};
        if (::poll(&entry, 1, RemainingMs(end)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(mFd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return true;
    }
}

RawSocket::Frame RawSocket::ReadFrame()
{
    Frame frame;
    const std::string header = Read(8);
    if (header.size() != 8)
        return frame;
    frame.sequence = GetBigEndian(header, 0);
    frame.bits = GetBigEndian(header, 4);
    // Widened before the addition: in 32 bits, 0xFFFFFFFF + 7 would wrap to 6 and give a length of
    // 0. A frame of 0 bits reads no payload and is still ok.
    const size_t bytes = (static_cast<size_t>(frame.bits) + 7) / 8;
    frame.payload = Read(bytes);
    frame.ok = frame.payload.size() == bytes;
    return frame;
}

RawListener::RawListener()
{
    // Non-blocking, so that accept returns at once while nobody has connected and Accept can go on
    // calling step.
    mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (mFd >= 0 && ::bind(mFd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && ::listen(mFd, 8) == 0 &&
        ::getsockname(mFd, reinterpret_cast<sockaddr*>(&at), &length) == 0)
        mPort = ntohs(at.sin_port);
}

RawListener::~RawListener()
{
    if (mFd >= 0)
        ::close(mFd);
}

RawSocket RawListener::Accept(const std::function<void()>& step)
{
    int fd = -1;
    PumpUntil(
        [&]
        {
            fd = ::accept(mFd, nullptr, nullptr);
            return fd >= 0;
        },
        step);
    if (fd >= 0)
    {
        // blocking from here on
        ::fcntl(fd, F_SETFL, 0);
    }
    // After a missed deadline fd is still -1, which makes a RawSocket that is not open.
    return RawSocket(fd);
}

// ---------------------------------------------------------------------------

void ServerLog::OnAccept(NetConnection* connection)
{
    // open, ids and lastMessage grow together, one entry per accept, and no entry is removed
    // later, so an index stays valid after its connection has gone.
    const int index = static_cast<int>(open.size());
    open.push_back(connection);
    ids.push_back(connection->GetId());
    lastMessage.emplace_back();
    log.push_back("accept " + std::to_string(index));
    // Accepts past the end of modes fall back to mode: with one entry in modes, the second
    // connection uses mode.
    const AcceptMode how = index < static_cast<int>(modes.size()) ? modes[index] : mode;
    if (how == AcceptMode::kTake)
    {
        // The connection gets a plain pointer while mListeners keeps the object, so this log has
        // to outlive the connections it has taken.
        auto listener = std::make_unique<PerConnection>();
        listener->owner = this;
        listener->index = index;
        connection->Init(listener.get(), 0);
        mListeners.push_back(std::move(listener));
    }
    else if (how == AcceptMode::kRefuseWithMessage)
    {
        connection->Send(MakeMessage("full").get());
        connection->Close();
    }
}

void ServerLog::OnDisconnect(NetConnection* connection)
{
    // The slot is emptied rather than erased, which keeps later indices in place and lets a new
    // connection reuse the address without matching the old entry. An unknown connection is logged
    // with -1.
    const int index = IndexOf(connection);
    log.push_back("disconnect " + std::to_string(index));
    if (index >= 0)
        open[index] = nullptr;
}

int ServerLog::Disconnected() const
{
    int n = 0;
    for (NetConnection* connection : open)
        n += connection == nullptr ? 1 : 0;
    return n;
}

bool ServerLog::Has(const std::string& line) const
{
    for (const std::string& entry : log)
        if (entry == line)
            return true;
    return false;
}

int ServerLog::IndexOf(NetConnection* connection) const
{
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i] == connection)
            return static_cast<int>(i);
    return -1;
}

void ServerLog::PerConnection::OnMessage(NetBitStream* message, uint32_t sequence)
{
    owner->log.push_back("msg " + std::to_string(index) + " " + std::to_string(sequence) + " " +
                         Hex(StreamBytes(*message)));
    // A copy, so that a test can examine the message after the callback; it replaces the one
    // before. The text "a" with sequence 5 on connection 0 is logged as "msg 0 5 61".
    owner->lastMessage[index].reset(CopyStream(*message));
}

void ClientLog::OnConnected(bool success)
{
    log.push_back(success ? "connected 1" : "connected 0");
}

void ClientLog::OnMessage(NetBitStream* message, uint32_t sequence)
{
    log.push_back("msg " + std::to_string(sequence) + " " + Hex(StreamBytes(*message)));
    lastMessage.reset(CopyStream(*message));
}

void ClientLog::OnDisconnected()
{
    log.push_back("disconnected");
}

bool ClientLog::Has(const std::string& line) const
{
    for (const std::string& entry : log)
        if (entry == line)
            return true;
    return false;
}

FakeClock::FakeClock(uint64_t frequency)
{
    // Set before the hook goes in, so the first reading already sees the start value and a new
    // FakeClock does not continue from an earlier one.
    g_fakeTicks.store(1000000);
    NetSetClock(&FakeNow, frequency);
    NetClockRefreshFrequency();
}

FakeClock::~FakeClock()
{
    // Does not bring back an earlier FakeClock, so two of them must not be nested.
    NetSetClock(nullptr, 0);
    NetClockRefreshFrequency();
}

void FakeClock::Advance(uint64_t ticks)
{
    g_fakeTicks.fetch_add(ticks);
}

} // namespace nettest
