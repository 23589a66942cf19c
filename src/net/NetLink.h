#pragma once
// The core that an accepted connection (NetConnection) and an outgoing
// client (NetTcpClient) share: one TCP socket, the frames sent and received
// on it, the probe round trips and the bandwidth estimate.
//
// Frame, the only thing on the wire, frames following each other without
// gaps:
//   u32 big-endian  sequence
//   u32 big-endian  payload length in bits (the header not counted)
//   ceil(bits / 8)  payload: the message's bytes in stream order
// A data frame (length > 0) takes its sequence from the sender's counter of
// that link, 0 for the first and wrapping. A probe request (sequence 0,
// length 0) is answered at once with a probe answer (sequence 0xFFFFFFFF,
// length 0); probes leave the counter alone and never reach a listener. A
// zero-length frame with any other sequence is answered with a probe
// request.
//
// Threads: all socket work runs on the transport's I/O thread, as jobs the
// main thread queues (NetIoThread) and as reactions to the socket being
// ready. Received messages travel to the main thread through two queues:
// the I/O thread appends to the back one under the link's lock, the main
// thread swaps them under that lock in Drain and reads the front one alone.
// A null record is the end marker: the link is gone, and nothing follows it.
//
// Limits that keep a peer from growing this side's memory: a frame
// announcing more than 1 MiB of payload, and more than 4 MiB waiting to be
// sent, end the link as a receive error does.

#include "net/NetTcpTypes.h"
#include "platform/sockets/SockSocket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class NetIoThread;
class NetLink;

constexpr uint32_t kNetProbeRequestSequence = 0;
constexpr uint32_t kNetProbeAnswerSequence = 0xFFFFFFFFu;
constexpr uint32_t kNetFrameHeaderBytes = 8;
// No stream of this program comes near these.
constexpr uint32_t kNetMaxFrameBits = 8388608;      // 1 MiB of payload
constexpr uint64_t kNetMaxUnsentBytes = 4ull << 20; // per link
constexpr uint32_t kNetPieceBytes = 32;             // one data block

// A piece of socket work for an I/O thread. Pooled jobs go back to their
// pool when they have run; a link's own start-receive and close jobs are
// part of the link.
struct NetIoJob
{
    enum Kind : uint8_t
    {
        kSend,         // the message, or a probe (request when mProbe is set)
        kStartReceive, // arm the header receive
        kClose,        // close the socket
        kRelease,      // the link is done with: hand it back to its pool
    };

    Kind mKind = kSend;
    bool mProbe = false;
    bool mPooled = false;
    NetLink* mTarget = nullptr;
    NetBitStream* mMessage = nullptr; // owned
};

// One frame being written.
struct NetSendRequest
{
    uint8_t mHeader[kNetFrameHeaderBytes] = {};
    // The header, then up to 32 bytes of each block of the message.
    std::vector<sock::IoPiece> mPieces;
    NetBitStream* mMessage = nullptr; // owned; null for a probe
    size_t mPiece = 0;                // first piece not completely written
    size_t mPieceOffset = 0;          // bytes of it written
    size_t mLeft = 0;                 // bytes not yet written
};

struct NetReceivedMessage
{
    NetBitStream* mMessage = nullptr; // owned
    uint32_t mSequence = 0;
};

// Pooled jobs, shared by every transport.
NetIoJob* NetTakeJob(NetIoJob::Kind kind, NetLink* target, NetBitStream* message = nullptr,
                     bool probe = false);
// Deletes the message the job still holds.
void NetReturnJob(NetIoJob* job);

class NetLink
{
public:
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    // Written by the I/O thread, read by anyone without a lock.
    uint32_t GetBandwidth() const { return mBandwidth.load(std::memory_order_relaxed); }
    int32_t GetBytesInFlight() const { return mBytesInFlight.load(std::memory_order_relaxed); }
    // False without a socket.
    bool GetAddresses(NetAddressInfo* info) const;

protected:
    NetLink();
    // Returns whatever the link still holds: blocks, queued frames and
    // received messages; closes a socket left open.
    virtual ~NetLink();

    virtual NetIoThread* GetIoThread() const = 0;
    virtual void OnMessage(NetBitStream* message, uint32_t sequence) = 0;
    virtual void OnClosed() = 0;
    // The release job has run: every job queued for the link before it has
    // run too. The default does nothing.
    virtual void IoRelease() {}

    // Main thread. False for a null or empty message and without a socket;
    // else a copy goes to the I/O thread.
    bool QueueSend(const NetBitStream* message);
    void QueueProbeRequest();
    void QueueStartReceive();
    void QueueClose();
    // Delivers what arrived, in order; false (after OnClosed) at the end
    // marker.
    bool Drain();

    // Main thread, while no I/O thread serves the link: a fresh connection.
    void ResetLink(sock::Handle socket, const sock::Address& remote, uint32_t bandwidth);
    void SetBandwidth(uint32_t bandwidth) { mBandwidth.store(bandwidth, std::memory_order_relaxed); }
    void SetLocalAddress(const sock::Address& local) { mLocal = local; }
    sock::Handle GetSocketHandle() const { return mSocket.load(); }
    // Main thread, while no I/O thread serves the link.
    void CloseSocketNow();

private:
    friend class NetIoThread;

    // I/O thread.
    void IoSend(NetBitStream* message, bool probeRequest);
    void IoStartReceive();
    void IoCloseSocket();
    // What the link waits for; false when it waits for nothing.
    bool IoWants(bool* read, bool* write) const;
    void IoOnReady(bool readable, bool writable, bool broken);

    void IoFlushSends();
    void IoFinishSend(NetSendRequest* request);
    void IoReceiveSome();
    void IoPostReceive(uint8_t* buffer, size_t length);
    void IoOnReceiveComplete(size_t bytes);
    void IoOnHeader();
    void IoOnPayloadPiece();
    void IoReadNextPiece();
    void IoEndReceive();
    void IoMeasureRoundTrip();
    void ReturnReceiveBlocks();
    void ClearReceivedQueues();
    void DropQueuedSends();

    // Set by the main thread before the I/O thread first sees the link,
    // then closed by the I/O thread.
    std::atomic<sock::Handle> mSocket{sock::kInvalid};
    // main thread
    sock::Address mRemote;
    sock::Address mLocal;
    size_t mFrontRead = 0;

    NetIoJob mCloseJob;
    NetIoJob mStartReceiveJob;

    // I/O thread: the receive in progress
    int mReceiveState = 0; // 0 header, 1 payload piece, 2 closed
    bool mReceiveArmed = false;
    uint8_t mHeader[kNetFrameHeaderBytes] = {};
    uint32_t mHeaderSequence = 0;
    uint32_t mHeaderBits = 0;
    uint8_t* mCurrentBlock = nullptr;
    std::vector<uint8_t*> mBlocks;
    uint32_t mBytesToRead = 0;
    uint8_t* mReadAt = nullptr;
    size_t mReadLeft = 0;
    uint32_t mLastReceivedSequence = 0;
    // I/O thread: sending and probing
    uint32_t mSendSequence = 0;
    uint64_t mProbeSendTime = 0;
    float mLastRoundTrip = 0.0f;
    std::deque<NetSendRequest*> mSendQueue;
    uint64_t mUnsentBytes = 0;
    std::vector<sock::IoPiece> mGather;

    // shared
    std::atomic<uint32_t> mBandwidth{0};
    std::atomic<int32_t> mBytesInFlight{0};
    std::mutex mQueueLock;
    std::vector<NetReceivedMessage*> mQueues[2];
    int mBack = 0; // written by the main thread under the lock
};
