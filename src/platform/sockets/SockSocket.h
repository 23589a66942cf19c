#pragma once
// TCP sockets over POSIX for the network layer: IPv4 only, addresses and
// ports in host order. Nothing above this layer calls the socket API.
//
// Sockets are handed out non-blocking; no call here ever waits except the
// name look-up and a poll given a time-out. Sends never raise SIGPIPE: a
// peer's close shows up as an error result instead.
//
// Listeners bind to the listen address, which is any address unless the
// process set another one (tests set 127.0.0.1 so that nothing they open is
// reachable from outside the machine).

#include <cstddef>
#include <cstdint>
#include <string>

namespace sock
{

using Handle = int;
constexpr Handle kInvalid = -1;

struct Address
{
    uint32_t mIp = 0; // host order
    uint16_t mPort = 0;
};

constexpr uint32_t kLoopback = 0x7F000001u;

// Where listeners bind from now on; 0 is any address (the default).
void SetListenAddress(uint32_t ip);
uint32_t GetListenAddress();

// A new non-blocking TCP socket, or kInvalid.
Handle OpenTcp();
// Nothing for kInvalid.
void Close(Handle socket);
// Ends the sending direction; the peer reads end of stream after the data.
void ShutdownSend(Handle socket);

bool SetNoDelay(Handle socket);
bool SetKeepAlive(Handle socket);

// Binds to the listen address and `port` (0: the system picks one) and
// listens with the system's maximum backlog. A port whose earlier
// connections still linger can be bound again; one that another listener
// holds cannot.
bool BindAndListen(Handle socket, uint16_t port);

// A pending connection as a new non-blocking socket with its peer's
// address, or kInvalid (nothing pending counts as a failure too).
Handle Accept(Handle listener, Address* remote);

enum class ConnectStart
{
    kFailed,
    kInProgress, // also when it completed at once: the next poll tells
};
ConnectStart StartConnect(Handle socket, const Address& remote);

enum class PollState
{
    kFailed,
    kNothing,
    kReady,
    kError, // an error is pending on the socket (a refused connect)
};
// Waits up to timeoutMs (0: not at all) until the socket can be read.
PollState PollReadable(Handle socket, int timeoutMs);
// Whether a connect started with StartConnect has finished: kReady when it
// succeeded, kError when it failed.
PollState PollConnected(Handle socket);

bool GetLocalAddress(Handle socket, Address* out);

// "a.b.c.d" only; false for anything else.
bool ParseDotted(const char* text, uint32_t* ip);
// The first IPv4 address the system's name look-up gives for the name.
// Blocks while the look-up runs. (Recording mode answers instead: see
// SockDatagram.h.)
bool LookUpFirst(const char* name, uint32_t* ip);
std::string FormatDotted(uint32_t ip);

// One piece of a gather write.
struct IoPiece
{
    const void* mData = nullptr;
    size_t mLength = 0;
};

// Results of Send and Receive besides a byte count.
constexpr long kWouldBlock = -2;
constexpr long kError = -1;

// Writes as much of the pieces, in order, as the socket takes at once:
// the number of bytes written, kWouldBlock or kError.
long SendGather(Handle socket, const IoPiece* pieces, int count);
// Reads up to `length` bytes: the number read, 0 at the end of the stream,
// kWouldBlock or kError.
long Receive(Handle socket, void* buffer, size_t length);

// The most pieces one SendGather call takes.
int MaxGatherPieces();

} // namespace sock
