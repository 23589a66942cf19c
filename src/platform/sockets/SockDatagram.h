#pragma once
// UDP sockets over POSIX for the network layer's discovery, and the few
// calls of the plain synchronous socket: IPv4 only, addresses and ports in
// host order, never SIGPIPE.
//
// Recording mode (tests): from StartRecording until StopRecording nothing
// leaves the machine and no resolver is asked. A datagram to an address
// outside 127.0.0.0/8 (the broadcast address included) is recorded and
// counts as sent; a name look-up answers only the names given with
// RecordName (others fail) and is recorded; a connect to an address outside
// loopback is recorded and never completes, and a wait for it answers
// "nothing ready" at once, whatever its time-out.

#include "platform/sockets/SockSocket.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sock
{

constexpr uint32_t kAnyAddress = 0;
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

// A new UDP socket (blocking unless SetBlocking says otherwise), or
// kInvalid.
Handle OpenUdp();
// A new blocking TCP socket, or kInvalid.
Handle OpenBlockingTcp();
bool SetBlocking(Handle socket, bool blocking);
bool SetBroadcast(Handle socket, bool on);
bool SetReuseAddress(Handle socket, bool on);
// Binds to the address as given (kAnyAddress: any).
bool Bind(Handle socket, const Address& local);
// Listens with the system's maximum backlog.
bool Listen(Handle socket);

// The last error of the calling thread's socket calls (errno).
int LastError();

// Results of the datagram calls besides a byte count (kWouldBlock and
// kError as in SockSocket.h).
constexpr long kTooLong = -3;

// Sends one datagram made of the pieces: its length, kWouldBlock or
// kError.
long SendTo(Handle socket, const Address& to, const IoPiece* pieces, int count);
// Copies the start of the waiting datagram without taking it: the bytes
// copied (up to `length`; a longer datagram is not an error), kWouldBlock
// or kError. Never waits.
long Peek(Handle socket, void* buffer, size_t length);
// Takes the waiting datagram into the pieces in order: the bytes received,
// kTooLong when it did not fit (it is gone then), kWouldBlock or kError.
// Never waits.
long ReceiveFrom(Handle socket, const IoPiece* pieces, int count, Address* from);
// Blocking receive for the plain socket (waits when the socket blocks).
long ReceiveWait(Handle socket, void* buffer, size_t length);
// Blocking send for the plain socket.
long SendWait(Handle socket, const void* data, size_t length);

// The host name the system's resolver gives for the address (a name is
// required; up to 1023 characters). Recording mode answers false.
bool ReverseLookUp(uint32_t ip, std::string* name);

// Ready bits of PollBits.
constexpr int kReadable = 1;
constexpr int kWritable = 2;
constexpr int kErrorSet = 4;
// One wait on the socket for reading, writing and errors, up to the given
// microseconds (0: not at all): the bits that are ready, 0 for none; -1 when
// the wait itself failed.
int PollBits(Handle socket, long microseconds);
// Waits up to the milliseconds for a started connect: kReady connected,
// kError failed (the socket's error in *error), kNothing time out, kFailed
// the wait failed.
PollState WaitConnected(Handle socket, int timeoutMs, int* error);

// ---- recording mode
struct RecordedDatagram
{
    Address mTo;
    std::string mBytes;
};
void StartRecording();
void StopRecording();
bool IsRecording();
// The address a recorded look-up of the name answers.
void RecordName(const std::string& name, uint32_t ip);
std::vector<RecordedDatagram> TakeRecordedDatagrams();
std::vector<std::string> TakeRecordedLookUps();
std::vector<Address> TakeRecordedConnects();

// ---- used by SockSocket.cpp
// Whether recording mode answers the look-up (then *answered tells
// whether the name was found).
bool RecordedLookUp(const char* name, uint32_t* ip, bool* answered);
// Whether recording mode holds back the connect.
bool RecordedConnect(Handle socket, const Address& remote);
bool IsHeldBack(Handle socket);
void ForgetHeldBack(Handle socket);

} // namespace sock
