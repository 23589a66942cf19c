/*
 * Wraps the POSIX socket calls so that callers see host-order addresses and small result enums
 * instead of errno. A client goes from OpenTcp through StartConnect to repeated PollConnected
 * calls; a server goes from OpenTcp through BindAndListen to Accept; both then use SendGather and
 * Receive. Connects and name look-ups first ask the recording functions of SockDatagram.h, and the
 * system is used only when those decline. The one state kept here is the listen address.
 */
#include "platform/sockets/SockSocket.h"

#include "platform/sockets/SockDatagram.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace sock
{

namespace
{

// Atomic, so one thread may set it while another binds. Listeners already bound keep their
// address.
std::atomic<uint32_t> g_listenAddress{0};

sockaddr_in ToSockaddr(const Address& address)
{
    // Zeroed first, so the structure's padding holds no stray bytes. Port 80 (0x0050) is stored as
    // the bytes 00 50 whatever the machine's byte order.
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.mPort);
    out.sin_addr.s_addr = htonl(address.mIp);
    return out;
}

Address FromSockaddr(const sockaddr_in& in)
{
    Address out;
    out.mIp = ntohl(in.sin_addr.s_addr);
    out.mPort = ntohs(in.sin_port);
    return out;
}

bool SetFlagOption(Handle socket, int level, int name)
{
    const int on = 1;
    return ::setsockopt(socket, level, name, &on, sizeof on) == 0;
}

bool IsWouldBlock(int error)
{
    // POSIX lets the two codes differ, so both are tested.
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

void SetListenAddress(uint32_t ip)
{
    g_listenAddress.store(ip);
}

uint32_t GetListenAddress()
{
    return g_listenAddress.load();
}

Handle OpenTcp()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? kInvalid : fd;
}

void Close(Handle socket)
{
    if (socket == kInvalid)
        return;
    // This has to come before the close: once closed, the same number can be handed to a new
    // socket in another thread, and forgetting it then would hit that socket instead.
    ForgetHeldBack(socket);
    ::close(socket);
}

void ShutdownSend(Handle socket)
{
    if (socket != kInvalid)
        ::shutdown(socket, SHUT_WR);
}

bool SetNoDelay(Handle socket)
{
    return SetFlagOption(socket, IPPROTO_TCP, TCP_NODELAY);
}

bool SetKeepAlive(Handle socket)
{
    return SetFlagOption(socket, SOL_SOCKET, SO_KEEPALIVE);
}

bool BindAndListen(Handle socket, uint16_t port)
{
    Address local;
    // With port 0 the number the system picked can be read back through GetLocalAddress.
    local.mIp = GetListenAddress();
    local.mPort = port;
    const sockaddr_in in = ToSockaddr(local);
    // Connections of an earlier listener on the port may linger in
    // TIME_WAIT; without this a server stopped and started again could not
    // bind. Two listeners on one port are still refused.
    SetFlagOption(socket, SOL_SOCKET, SO_REUSEADDR);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0)
        return false;
    return ::listen(socket, SOMAXCONN) == 0;
}

Handle Accept(Handle listener, Address* remote)
{
    sockaddr_in in{};
    socklen_t length = sizeof in;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
    // are given again here.
    const int fd =
        ::accept4(listener, reinterpret_cast<sockaddr*>(&in), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return kInvalid;
    if (remote != nullptr)
        *remote = FromSockaddr(in);
    return fd;
}

ConnectStart StartConnect(Handle socket, const Address& remote)
{
    // A connect the recording takes over never reaches the system, yet the caller goes on to
    // PollConnected as usual.
    if (RecordedConnect(socket, remote))
        return ConnectStart::kInProgress;
    const sockaddr_in in = ToSockaddr(remote);
    // errno is looked at only after connect has failed; on success it may hold an old value.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 || errno == EINPROGRESS)
        return ConnectStart::kInProgress;
    return ConnectStart::kFailed;
}

PollState PollReadable(Handle socket, int timeoutMs)
{
    pollfd entry{socket, POLLIN, 0};
    const int n = ::poll(&entry, 1, timeoutMs);
    if (n < 0)
        return errno == EINTR ? PollState::kNothing : PollState::kFailed;
    if (n == 0)
        return PollState::kNothing;
    if ((entry.revents & POLLNVAL) != 0)
        return PollState::kFailed;
    // Errors and hang-ups count as ready too: the Receive that follows returns at once and tells
    // which it was.
    return PollState::kReady;
}

PollState PollConnected(Handle socket)
{
    // Asked before the system, so a held-back socket stays at kNothing whatever its real state is.
    if (IsHeldBack(socket))
        return PollState::kNothing;
    pollfd entry{socket, POLLOUT, 0};
    const int n = ::poll(&entry, 1, 0);
    if (n < 0)
        return errno == EINTR ? PollState::kNothing : PollState::kFailed;
    if (n == 0)
        return PollState::kNothing;
    if ((entry.revents & POLLNVAL) != 0)
        return PollState::kFailed;
    // A finished connect makes the socket writable even when it failed, so SO_ERROR has to decide.
    // Reading it also clears the pending error.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return PollState::kFailed;
    if (error != 0 || (entry.revents & (POLLERR | POLLHUP)) != 0)
        return PollState::kError;
    return (entry.revents & POLLOUT) != 0 ? PollState::kReady : PollState::kNothing;
}

bool GetLocalAddress(Handle socket, Address* out)
{
    sockaddr_in in{};
    socklen_t length = sizeof in;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&in), &length) != 0 || in.sin_family != AF_INET)
        return false;
    *out = FromSockaddr(in);
    return true;
}

bool ParseDotted(const char* text, uint32_t* ip)
{
    if (text == nullptr)
        return false;
    in_addr parsed{};
    // inet_pton wants all four decimal parts, so "127.1" is refused. On failure *ip is left as it
    // was.
    if (::inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    *ip = ntohl(parsed.s_addr);
    return true;
}

bool LookUpFirst(const char* name, uint32_t* ip)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    bool answered = false;
    // The return value says whether the recording handles this name, `answered` whether it has an
    // address for it. A handled name without an address therefore fails here and does not fall
    // through to the system.
    if (RecordedLookUp(name, ip, &answered))
        return answered;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo would list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    bool ok = false;
    for (addrinfo* at = found; at != nullptr && !ok; at = at->ai_next)
    {
        if (at->ai_family == AF_INET && at->ai_addr != nullptr)
        {
            *ip = ntohl(reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr.s_addr);
            ok = true;
        }
    }
    ::freeaddrinfo(found);
    return ok;
}

std::string FormatDotted(uint32_t ip)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (ip >> 24) & 0xFFu, (ip >> 16) & 0xFFu, (ip >> 8) & 0xFFu,
                  ip & 0xFFu);
    return text;
}

long SendGather(Handle socket, const IoPiece* pieces, int count)
{
    // Pieces past the limit are simply not sent in this call. The caller learns that from the byte
    // count, just as with a partial write.
    if (count > MaxGatherPieces())
        count = MaxGatherPieces();
    iovec vectors[IOV_MAX];
    for (int i = 0; i < count; ++i)
    {
        // iovec has no const form; sendmsg only reads through the pointer.
        vectors[i].iov_base = const_cast<void*>(pieces[i].mData);
        vectors[i].iov_len = pieces[i].mLength;
    }
    msghdr message{};
    message.msg_iov = vectors;
    message.msg_iovlen = static_cast<size_t>(count);
    for (;;)
    {
        const ssize_t n = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0)
            return static_cast<long>(n);
        // A call interrupted by a signal has moved no bytes, so repeating it sends nothing twice.
        if (errno == EINTR)
            continue;
        return IsWouldBlock(errno) ? kWouldBlock : kError;
    }
}

long Receive(Handle socket, void* buffer, size_t length)
{
    for (;;)
    {
        const ssize_t n = ::recv(socket, buffer, length, MSG_DONTWAIT);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        return IsWouldBlock(errno) ? kWouldBlock : kError;
    }
}

int MaxGatherPieces()
{
    return IOV_MAX;
}

} // namespace sock
