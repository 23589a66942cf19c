/*
 * Wraps one platform socket handle for TCP or UDP and turns the platform layer's results into
 * plain booleans and counts. Create or another socket's Accept supplies the handle, the remaining
 * calls work on it, and Close or the destructor gives it up. The buffer calls at the end receive
 * straight into a NetMessageBuffer's storage and then set its length. A call that would block is
 * not an error when sending, but it is a failed receive.
 */
#include "net/NetSocket.h"

#include "ge_baselib/BLConsole.h"
#include "net/NetMessageBuffer.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"

#include <cerrno>

namespace
{

sock::Address ToSock(const NetAddress& address)
{
    sock::Address out;
    out.mIp = address.GetIp();
    out.mPort = address.GetPort();
    return out;
}

} // namespace

NetSocket::~NetSocket()
{
    Close();
}

bool NetSocket::Create(int kind)
{
    // An earlier handle is closed first, so after a failed Create the object holds no socket.
    Close();
    if (kind == kTcp)
        mSocket = sock::OpenBlockingTcp();
    else if (kind == kUdp)
        mSocket = sock::OpenUdp();
    else
        return false;
    if (mSocket == sock::kInvalid)
    {
        ConsolePrintf("NetSocket::Create socket with type %d returned INVALID_SOCKET", kind);
        return false;
    }
    mKind = kind;
    return true;
}

void NetSocket::Close()
{
    if (mSocket != sock::kInvalid)
        sock::Close(mSocket);
    // Makes a repeated Close do nothing, such as the destructor's after an explicit one; otherwise
    // the same handle would be closed twice.
    mSocket = sock::kInvalid;
}

bool NetSocket::Bind(const NetAddress& address)
{
    if (sock::Bind(mSocket, ToSock(address)))
        return true;
    ConsolePrintf("NetSocket::Bind - bind returned INVALID_SOCKET errorcode: %d", sock::LastError());
    return false;
}

bool NetSocket::Connect(const NetAddress& address, bool wait, int seconds)
{
    if (mSocket == sock::kInvalid ||
        sock::StartConnect(mSocket, ToSock(address)) != sock::ConnectStart::kInProgress)
    {
        ConsolePrintf("!NetSocket::Connect(): connect failed, error = %d\n", sock::LastError());
        return false;
    }
    // True here means only that the connection attempt has started; its outcome is not checked.
    if (mBlocking || !wait)
        return true;
    int error = 0;
    // Capped because seconds * 1000 overflows a 32-bit int above 2147483 seconds: 5 gives 5000 ms,
    // 3000000 gives 2000000000 ms, and zero or less gives no waiting time.
    const int timeoutMs = seconds <= 0 ? 0 : (seconds > 2000000 ? 2000000000 : seconds * 1000);
    switch (sock::WaitConnected(mSocket, timeoutMs, &error))
    {
    case sock::PollState::kReady:
        return true;
    case sock::PollState::kNothing:
        ConsolePrintf("!NetSocket::Connect(): time out\n");
        return false;
    case sock::PollState::kError:
        ConsolePrintf("!NetSocket::Connect(): socket error set, error = %d\n", error);
        return false;
    case sock::PollState::kFailed:
    default:
        ConsolePrintf("!NetSocket::Connect(): select failed, error = %d\n", error);
        return false;
    }
}

bool NetSocket::Listen()
{
    if (sock::Listen(mSocket))
        return true;
    ConsolePrintf("NetSocket::Listen() - listen returned SOCKET_ERROR");
    return false;
}

bool NetSocket::Accept(NetSocket& socket, NetAddress& address)
{
    sock::Address remote;
    const sock::Handle accepted = sock::Accept(mSocket, &remote);
    if (accepted == sock::kInvalid)
    {
        ConsolePrintf("NetSocket::Accept - accept returned SOCKET_ERROR");
        return false;
    }
    // the platform hands accepted sockets out non-blocking
    sock::SetBlocking(accepted, true);
    // The target may still own a handle, which would leak if it were overwritten without this
    // Close.
    socket.Close();
    socket.mSocket = accepted;
    socket.mKind = mKind;
    socket.mBlocking = false;
    address = NetAddress(remote.mIp, remote.mPort);
    return true;
}

int NetSocket::ReceiveFrom(NetAddress& address, void* buffer, int size)
{
    if (size < 0)
        return -1;
    const sock::IoPiece piece{buffer, static_cast<size_t>(size)};
    sock::Address from;
    const long n = sock::ReceiveFrom(mSocket, &piece, 1, &from);
    if (n >= 0)
    {
        address = NetAddress(from.mIp, from.mPort);
        return static_cast<int>(n);
    }
    const int error = sock::LastError();
    // These cases answer -1 without a log line. On a UDP socket a reset or refused error can stem
    // from an earlier datagram that reached a closed port, so it does not mean that this socket is
    // broken.
    if (n != sock::kTooLong && n != sock::kWouldBlock && error != ECONNRESET && error != ECONNREFUSED)
        ConsolePrintf("Net::%s", "NetSocket::ReceiveFrom(): socket error");
    return -1;
}

int NetSocket::Receive(void* buffer, int size)
{
    if (size < 0)
        return -1;
    const long n = sock::ReceiveWait(mSocket, buffer, static_cast<size_t>(size));
    return n >= 0 ? static_cast<int>(n) : -1;
}

bool NetSocket::SendTo(const NetAddress& address, const void* data, int length)
{
    if (length < 0)
        return false;
    const sock::IoPiece piece{data, static_cast<size_t>(length)};
    const long n = sock::SendTo(mSocket, ToSock(address), &piece, 1);
    // A send that would block counts as success, so true does not prove that the datagram left.
    if (n >= 0 || n == sock::kWouldBlock)
        return true;
    ConsolePrintf("NetSocket::SendTo(): socket error 0x%08x sending to %s",
                  static_cast<unsigned>(sock::LastError()), address.ToText().c_str());
    return false;
}

bool NetSocket::Send(const void* data, int length, int& sent)
{
    sent = 0;
    if (length < 0)
        return false;
    const long n = sock::SendWait(mSocket, data, static_cast<size_t>(length));
    if (n >= 0)
        sent = static_cast<int>(n);
    // Would-block answers true with sent still 0, and a partial send answers true as well, so the
    // caller has to compare sent with length to know what remains.
    return n >= 0 || n == sock::kWouldBlock;
}

bool NetSocket::SendReportingBlock(const void* data, int length, bool& wouldBlock)
{
    wouldBlock = false;
    if (length < 0)
        return false;
    const long n = sock::SendWait(mSocket, data, static_cast<size_t>(length));
    wouldBlock = n == sock::kWouldBlock;
    return n >= 0 || wouldBlock;
}

int NetSocket::Poll(long microseconds)
{
    const int bits = sock::PollBits(mSocket, microseconds);
    return bits < 0 ? kPollError : bits;
}

bool NetSocket::SetBlocking(bool blocking)
{
    if (!sock::SetBlocking(mSocket, blocking))
        return false;
    // Stored only after the platform accepted the change, since Connect uses mBlocking to decide
    // whether to wait.
    mBlocking = blocking;
    return true;
}

bool NetSocket::SetBroadcast(bool on)
{
    return sock::SetBroadcast(mSocket, on);
}

bool NetSocket::ReceiveBuffer(NetMessageBuffer& buffer)
{
    buffer.Clear();
    const int n = Receive(buffer.GetData(), buffer.GetCapacity());
    if (n < 0)
        return false;
    // The bytes went directly into the storage, so the length has to be set by hand. A receive of
    // 0 bytes also ends here, with an empty buffer and true.
    buffer.SetLength(n);
    return true;
}

bool NetSocket::ReceiveAppend(NetMessageBuffer& buffer)
{
    // Moves unread bytes to the front so that the free space is one piece at the end. With
    // capacity 2048, length 100 and read position 60, 40 bytes remain and up to 2008 can be
    // received after them.
    buffer.Compact();
    const int free = buffer.GetCapacity() - buffer.GetLength();
    const long n =
        sock::ReceiveWait(mSocket, buffer.GetData() + buffer.GetLength(), static_cast<size_t>(free));
    if (n < 0)
        return false;
    buffer.SetLength(buffer.GetLength() + static_cast<int32_t>(n));
    return true;
}

bool NetSocket::SendBuffer(const NetMessageBuffer& buffer)
{
    int sent = 0;
    return Send(buffer.GetData(), buffer.GetLength(), sent);
}
