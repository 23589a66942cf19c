/*
 * Wraps POSIX IPv4 sockets in calls that turn system results into the module's own codes, and can
 * stand in for the network while recording is on. Sends, name look-ups and connects consult one
 * shared recording state under its lock before any system call is made. A connect that is held
 * back leaves its handle in a set, which both wait functions check before they poll. That set
 * follows the handle's life, not the recording session, so an entry stays until ForgetHeldBack
 * removes it.
 */
#include "platform/sockets/SockDatagram.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace sock
{

namespace
{

struct Recording
{
    // Guards every field below. It is not recursive, so code holding it must not call IsRecording
    // or IsHeldBack, which take it themselves.
    std::mutex mLock;
    bool mOn = false;
    std::map<std::string, uint32_t> mNames;
    std::vector<RecordedDatagram> mDatagrams;
    std::vector<std::string> mLookUps;
    std::vector<Address> mConnects;
    std::set<Handle> mHeldBack;
};

Recording& GetRecording()
{
    // Allocated once and never deleted, so the state stays usable for calls made while static
    // objects are being destroyed at exit.
    static Recording* recording = new Recording;
    return *recording;
}

bool IsLoopback(uint32_t ip)
{
    return (ip >> 24) == 127u;
}

sockaddr_in ToSockaddr(const Address& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.mPort);
    out.sin_addr.s_addr = htonl(address.mIp);
    return out;
}

bool SetFlag(Handle socket, int level, int name, bool on)
{
    const int value = on ? 1 : 0;
    return ::setsockopt(socket, level, name, &value, sizeof value) == 0;
}

long Result(ssize_t n)
{
    // Zero is a success here: an empty datagram, or the end of a stream. For a negative count
    // errno must still be that of the failed call, so nothing may run in between.
    if (n >= 0)
        return static_cast<long>(n);
    return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : kError;
}

int ToIovecs(const IoPiece* pieces, int count, iovec* out)
{
    // Callers pass arrays of IOV_MAX entries, so the cap keeps the writes inside them.
    if (count > IOV_MAX)
        count = IOV_MAX;
    for (int i = 0; i < count; ++i)
    {
        // iovec has a single non-const pointer for both directions; sendmsg only reads through it.
        out[i].iov_base = const_cast<void*>(pieces[i].mData);
        out[i].iov_len = pieces[i].mLength;
    }
    return count;
}

} // namespace

Handle OpenUdp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return fd < 0 ? kInvalid : fd;
}

Handle OpenBlockingTcp()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? kInvalid : fd;
}

bool SetBlocking(Handle socket, bool blocking)
{
    // Reads the current flags first so that only O_NONBLOCK changes and the other status flags
    // survive.
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return false;
    return ::fcntl(socket, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

bool SetBroadcast(Handle socket, bool on)
{
    return SetFlag(socket, SOL_SOCKET, SO_BROADCAST, on);
}

bool SetReuseAddress(Handle socket, bool on)
{
    return SetFlag(socket, SOL_SOCKET, SO_REUSEADDR, on);
}

bool Bind(Handle socket, const Address& local)
{
    const sockaddr_in in = ToSockaddr(local);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0;
}

bool Listen(Handle socket)
{
    return ::listen(socket, SOMAXCONN) == 0;
}

int LastError()
{
    return errno;
}

long SendTo(Handle socket, const Address& to, const IoPiece* pieces, int count)
{
    // Loopback traffic skips the recording and uses the real socket even while recording is on, so
    // local peers can still talk to each other.
    if (!IsLoopback(to.mIp))
    {
        Recording& recording = GetRecording();
        std::lock_guard<std::mutex> hold(recording.mLock);
        if (recording.mOn)
        {
            RecordedDatagram datagram;
            datagram.mTo = to;
            // Joins the pieces into one string, as the kernel would into one datagram: pieces of 4
            // and 10 bytes are recorded as 14 bytes, and 14 is returned.
            for (int i = 0; i < count; ++i)
                datagram.mBytes.append(static_cast<const char*>(pieces[i].mData), pieces[i].mLength);
            recording.mDatagrams.push_back(datagram);
            return static_cast<long>(datagram.mBytes.size());
        }
    }
    iovec vectors[IOV_MAX];
    sockaddr_in in = ToSockaddr(to);
    msghdr message{};
    message.msg_name = &in;
    message.msg_namelen = sizeof in;
    message.msg_iov = vectors;
    message.msg_iovlen = static_cast<size_t>(ToIovecs(pieces, count, vectors));
    for (;;)
    {
        // MSG_DONTWAIT applies to this call alone, so a full send buffer gives kWouldBlock even on
        // a blocking socket.
        const ssize_t n = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        return Result(n);
    }
}

long Peek(Handle socket, void* buffer, size_t length)
{
    for (;;)
    {
        const ssize_t n = ::recv(socket, buffer, length, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        return Result(n);
    }
}

long ReceiveFrom(Handle socket, const IoPiece* pieces, int count, Address* from)
{
    iovec vectors[IOV_MAX];
    sockaddr_in in{};
    msghdr message{};
    message.msg_name = &in;
    message.msg_namelen = sizeof in;
    message.msg_iov = vectors;
    message.msg_iovlen = static_cast<size_t>(ToIovecs(pieces, count, vectors));
    for (;;)
    {
        const ssize_t n = ::recvmsg(socket, &message, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n >= 0 && from != nullptr)
        {
            from->mIp = ntohl(in.sin_addr.s_addr);
            from->mPort = ntohs(in.sin_port);
        }
        // The kernel sets MSG_TRUNC when the datagram was larger than the pieces: 1500 bytes into
        // 1000 bytes of room returns n = 1000 with the flag set. The sender's address has already
        // been filled in by then.
        if (n >= 0 && (message.msg_flags & MSG_TRUNC) != 0)
            return kTooLong;
        return Result(n);
    }
}

long ReceiveWait(Handle socket, void* buffer, size_t length)
{
    for (;;)
    {
        const ssize_t n = ::recv(socket, buffer, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return Result(n);
    }
}

long SendWait(Handle socket, const void* data, size_t length)
{
    for (;;)
    {
        const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return Result(n);
    }
}

bool ReverseLookUp(uint32_t ip, std::string* name)
{
    // The lock is released again before the resolver runs, so a slow look-up does not block other
    // users of the recording state.
    if (IsRecording())
        return false;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(ip);
    char found[1024];
    // Without NI_NAMEREQD an address that has no name would succeed with its numeric text.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof in, found, sizeof found, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return false;
    *name = found;
    return true;
}

int PollBits(Handle socket, long microseconds)
{
    if (IsHeldBack(socket))
        return 0;
    pollfd entry{socket, POLLIN | POLLOUT, 0};
    // Rounds up to poll's milliseconds: 1 gives 1 ms and 1001 gives 2 ms. Rounding down would turn
    // a wait shorter than a millisecond into no wait at all.
    const long ms = microseconds <= 0 ? 0 : (microseconds + 999) / 1000;
    const int n = ::poll(&entry, 1, static_cast<int>(ms > INT_MAX ? INT_MAX : ms));
    if (n < 0 || (n > 0 && (entry.revents & POLLNVAL) != 0))
        return -1;
    int bits = 0;
    // A hang-up counts as readable because a receive then returns at once, letting the caller see
    // the end of the stream.
    if ((entry.revents & (POLLIN | POLLHUP)) != 0)
        bits |= kReadable;
    if ((entry.revents & POLLOUT) != 0)
        bits |= kWritable;
    if ((entry.revents & POLLERR) != 0)
        bits |= kErrorSet;
    return bits;
}

PollState WaitConnected(Handle socket, int timeoutMs, int* error)
{
    if (error != nullptr)
        *error = 0;
    if (IsHeldBack(socket))
        return PollState::kNothing;
    pollfd entry{socket, POLLOUT, 0};
    int n = 0;
    do
        n = ::poll(&entry, 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    if (n < 0 || (entry.revents & POLLNVAL) != 0)
    {
        // POLLNVAL comes with a successful poll, which does not set errno, so the bad handle is
        // reported as EBADF.
        if (error != nullptr)
            *error = n < 0 ? errno : EBADF;
        return PollState::kFailed;
    }
    if (n == 0)
        return PollState::kNothing;
    // A socket turns writable when its connect fails as well as when it succeeds; SO_ERROR tells
    // the two apart, and reading it clears the pending error.
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
        pending = errno;
    if (pending != 0 || (entry.revents & (POLLERR | POLLHUP)) != 0)
    {
        if (error != nullptr)
            *error = pending;
        return PollState::kError;
    }
    return PollState::kReady;
}

// Starts with empty lists and no names, so RecordName has to be called after this. Handles held
// back earlier stay held.
void StartRecording()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    recording.mOn = true;
    recording.mNames.clear();
    recording.mDatagrams.clear();
    recording.mLookUps.clear();
    recording.mConnects.clear();
}

// Only the names are dropped; datagrams, look-ups and connects recorded so far can still be taken
// afterwards.
void StopRecording()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    recording.mOn = false;
    recording.mNames.clear();
}

bool IsRecording()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    return recording.mOn;
}

void RecordName(const std::string& name, uint32_t ip)
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    recording.mNames[name] = ip;
}

std::vector<RecordedDatagram> TakeRecordedDatagrams()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    std::vector<RecordedDatagram> out;
    // Swapping with an empty vector hands over the records and clears the list under one lock, so
    // no record is lost or returned twice.
    out.swap(recording.mDatagrams);
    return out;
}

std::vector<std::string> TakeRecordedLookUps()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    std::vector<std::string> out;
    out.swap(recording.mLookUps);
    return out;
}

std::vector<Address> TakeRecordedConnects()
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    std::vector<Address> out;
    out.swap(recording.mConnects);
    return out;
}

// A false return means recording is off and the outputs are untouched. On true, *ip is written
// only if the name was found.
bool RecordedLookUp(const char* name, uint32_t* ip, bool* answered)
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    if (!recording.mOn)
        return false;
    const std::string key = name != nullptr ? name : "";
    recording.mLookUps.push_back(key);
    const auto found = recording.mNames.find(key);
    *answered = found != recording.mNames.end();
    if (*answered)
        *ip = found->second;
    return true;
}

bool RecordedConnect(Handle socket, const Address& remote)
{
    if (IsLoopback(remote.mIp))
        return false;
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    if (!recording.mOn)
        return false;
    recording.mConnects.push_back(remote);
    // Each attempt adds to the list of connects, but the handle is in the set only once, so a
    // single ForgetHeldBack releases it.
    recording.mHeldBack.insert(socket);
    return true;
}

bool IsHeldBack(Handle socket)
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    return recording.mHeldBack.count(socket) != 0;
}

// The system reuses handle numbers, so an entry left behind after a close would make waits on a
// new socket with the same number report nothing ready. Erasing an absent handle does nothing.
void ForgetHeldBack(Handle socket)
{
    Recording& recording = GetRecording();
    std::lock_guard<std::mutex> hold(recording.mLock);
    recording.mHeldBack.erase(socket);
}

} // namespace sock
