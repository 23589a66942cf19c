#pragma once
// NetSocket: a thin synchronous wrapper around one socket, for clients that
// talk to a server one request at a time (the HTTP query client). Failures
// answer false or -1 and print one console line naming the operation; it
// never retries. No thread, no lock.

#include "net/NetAddress.h"

#include <cstdint>

class NetMessageBuffer;

class NetSocket
{
public:
    enum Kind : int
    {
        kTcp = 1,
        kUdp = 2,
    };
    // Poll bits.
    enum : int
    {
        kPollReadable = 1,
        kPollWritable = 2,
        kPollError = 4,
    };

    NetSocket() = default;
    virtual ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // Kind 1 TCP, 2 UDP; other kinds answer false.
    virtual bool Create(int kind);
    virtual void Close();
    virtual bool Bind(const NetAddress& address);
    // Starts the connect; a non-blocking socket asked to wait waits up to
    // `seconds` for it to finish.
    virtual bool Connect(const NetAddress& address, bool wait, int seconds);
    virtual bool Listen();
    virtual bool Accept(NetSocket& socket, NetAddress& address);

    // One datagram: its length and sender; -1 on error or when it does not
    // fit.
    int ReceiveFrom(NetAddress& address, void* buffer, int size);
    // Bytes received, 0 when the peer closed, -1 on error.
    int Receive(void* buffer, int size);
    // True on success and on would-block.
    bool SendTo(const NetAddress& address, const void* data, int length);
    // True on success (sent = bytes sent) and on would-block (sent = 0).
    bool Send(const void* data, int length, int& sent);
    // The would-block form: true on success and on would-block, which it
    // reports in the flag.
    bool SendReportingBlock(const void* data, int length, bool& wouldBlock);
    // One wait for reading, writing and errors: the bits above, 0 when
    // nothing is ready, 4 when the wait itself fails.
    int Poll(long microseconds);
    bool SetBlocking(bool blocking);
    bool SetBroadcast(bool on);
    // Clears the buffer and receives into its capacity: true with the
    // length received (0 when the peer closed), false on error.
    bool ReceiveBuffer(NetMessageBuffer& buffer);
    // Compacts the buffer and receives into its free space: true also when
    // the peer closed; false on would-block and on errors.
    bool ReceiveAppend(NetMessageBuffer& buffer);
    // Sends the buffer's written bytes; true on success and on would-block.
    bool SendBuffer(const NetMessageBuffer& buffer);

    int GetHandle() const { return mSocket; }
    int GetKind() const { return mKind; }
    bool IsBlocking() const { return mBlocking; }

private:
    int mSocket = -1;
    int mKind = 0;
    bool mBlocking = false;
    bool mReuseAddress = false;
};
