/*
 * Carries framed messages over one TCP socket. A send is queued as a job, becomes a request whose
 * pieces point into the message's blocks, and is written as far as the socket takes it; the rest
 * waits until the socket is writable. Receiving is a small state machine: a read is armed for the
 * header or for one block, and its completion arms the next, until the finished message goes into
 * the back queue for Drain. Nothing is read before the start-receive job has run, and when
 * receiving ends a null record follows the last message.
 */
#include "net/NetLink.h"

#include "ge_baselib/LockedBlockPool.h"
#include "net/NetBitStream.h"
#include "net/NetClock.h"
#include "net/NetIoThread.h"
#include "net/NetObjectPool.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr size_t kJobPoolCount = 128;
constexpr size_t kSendRequestPoolCount = 128;
constexpr size_t kReceivedPoolCount = 512;
// Reads one wake-up of a link may do before the others get their turn.
constexpr int kReadsPerWake = 256;

// Never destroyed: an I/O thread may still return records while static
// objects are being destroyed.
NetObjectPool<NetIoJob>& JobPool()
{
    static auto* pool = new NetObjectPool<NetIoJob>(kJobPoolCount);
    return *pool;
}

NetObjectPool<NetSendRequest>& SendRequestPool()
{
    static auto* pool = new NetObjectPool<NetSendRequest>(kSendRequestPoolCount);
    return *pool;
}

NetObjectPool<NetReceivedMessage>& ReceivedPool()
{
    static auto* pool = new NetObjectPool<NetReceivedMessage>(kReceivedPoolCount);
    return *pool;
}

void PutBigEndian(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

uint32_t GetBigEndian(const uint8_t* in)
{
    // Widened before the shift: a uint8_t would promote to int, where a top byte of 0x80 or more
    // does not fit after a shift by 24.
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]);
}

uint32_t BytesFor(uint32_t bits)
{
    // Rounds up without adding to bits first, since bits + 7 would wrap near the top of the range.
    // 300 bits give 37 + 1 = 38 bytes.
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

void DeleteRecord(NetReceivedMessage* record)
{
    // The end marker is a null record, and ClearReceivedQueues may meet it.
    if (record == nullptr)
        return;
    delete record->mMessage;
    record->mMessage = nullptr;
    ReceivedPool().Return(record);
}

} // namespace

NetIoJob* NetTakeJob(NetIoJob::Kind kind, NetLink* target, NetBitStream* message, bool probe)
{
    NetIoJob* job = JobPool().Take();
    // Jobs are reused, so every field is set here; one left out would keep the value of an earlier
    // job.
    job->mKind = kind;
    job->mTarget = target;
    job->mMessage = message;
    job->mProbe = probe;
    job->mPooled = true;
    return job;
}

void NetReturnJob(NetIoJob* job)
{
    // A link's own close and start-receive jobs are members of the link: they must not enter the
    // pool, and can be queued again as they are.
    if (job == nullptr || !job->mPooled)
        return;
    delete job->mMessage;
    job->mMessage = nullptr;
    JobPool().Return(job);
}

NetLink::NetLink()
{
    mCloseJob.mKind = NetIoJob::kClose;
    mCloseJob.mTarget = this;
    mStartReceiveJob.mKind = NetIoJob::kStartReceive;
    mStartReceiveJob.mTarget = this;
}

NetLink::~NetLink()
{
    CloseSocketNow();
    ReturnReceiveBlocks();
    DropQueuedSends();
    ClearReceivedQueues();
}

bool NetLink::GetAddresses(NetAddressInfo* info) const
{
    if (info == nullptr || mSocket.load() == sock::kInvalid)
        return false;
    info->mLocalAddress = sock::FormatDotted(mLocal.mIp).c_str();
    info->mLocalPort = mLocal.mPort;
    info->mRemoteAddress = sock::FormatDotted(mRemote.mIp).c_str();
    info->mRemotePort = mRemote.mPort;
    return true;
}

// ---------------------------------------------------------------------------
// main thread

bool NetLink::QueueSend(const NetBitStream* message)
{
    if (message == nullptr || message->GetBitLength() == 0 || mSocket.load() == sock::kInvalid)
        return false;
    // The job gets a copy, because the caller keeps its message and may change or delete it while
    // the I/O thread is still writing.
    GetIoThread()->Queue(NetTakeJob(NetIoJob::kSend, this, CopyStream(*message)));
    return true;
}

void NetLink::QueueProbeRequest()
{
    GetIoThread()->Queue(NetTakeJob(NetIoJob::kSend, this, nullptr, true));
}

void NetLink::QueueStartReceive()
{
    GetIoThread()->Queue(&mStartReceiveJob);
}

void NetLink::QueueClose()
{
    GetIoThread()->Queue(&mCloseJob);
}

bool NetLink::Drain()
{
    {
        std::lock_guard<std::mutex> hold(mQueueLock);
        std::vector<NetReceivedMessage*>& front = mQueues[1 - mBack];
        std::vector<NetReceivedMessage*>& back = mQueues[mBack];
        // The queues are swapped only when the front one is read to its end. With 5 records in
        // front, 2 of them read, and 3 in back, front grows to 8 instead and reading goes on at
        // index 2.
        if (mFrontRead >= front.size())
        {
            front.clear();
            mFrontRead = 0;
            mBack = 1 - mBack;
        }
        else
        {
            // A drain that stopped early (a callback drained the link
            // itself) left records in front: they come first.
            front.insert(front.end(), back.begin(), back.end());
            back.clear();
        }
    }
    // The front queue is looked up afresh each time: a callback may drain
    // this link again and swap the queues meanwhile.
    for (;;)
    {
        std::vector<NetReceivedMessage*>& front = mQueues[1 - mBack];
        if (mFrontRead >= front.size())
            break;
        // Advanced before the callback runs, so that a nested Drain starts at the next record and
        // does not deliver this one twice.
        NetReceivedMessage* record = front[mFrontRead++];
        if (record == nullptr)
        {
            OnClosed();
            return false;
        }
        OnMessage(record->mMessage, record->mSequence);
        // The message is deleted here, once the callback is back; an OnMessage that needs it
        // longer has to copy it.
        DeleteRecord(record);
    }
    mQueues[1 - mBack].clear();
    mFrontRead = 0;
    return true;
}

void NetLink::ResetLink(sock::Handle socket, const sock::Address& remote, uint32_t bandwidth)
{
    // Leftovers of the previous connection go first, or Drain would deliver them as messages of
    // the new one. mBack can stay as it is, since both queues are empty afterwards.
    ReturnReceiveBlocks();
    DropQueuedSends();
    ClearReceivedQueues();
    mSocket.store(socket);
    mRemote = remote;
    mLocal = sock::Address();
    mReceiveState = 0;
    mReceiveArmed = false;
    std::memset(mHeader, 0, sizeof mHeader);
    mHeaderSequence = 0;
    mHeaderBits = 0;
    mBytesToRead = 0;
    mReadAt = nullptr;
    mReadLeft = 0;
    mLastReceivedSequence = 0;
    mSendSequence = 0;
    mProbeSendTime = 0;
    mLastRoundTrip = 0.0f;
    mBandwidth.store(bandwidth);
    mBytesInFlight.store(0);
}

void NetLink::CloseSocketNow()
{
    // The exchange leaves kInvalid behind, so a later call, such as the destructor's, does not
    // close the same handle again.
    const sock::Handle socket = mSocket.exchange(sock::kInvalid);
    sock::Close(socket);
}

void NetLink::ReturnReceiveBlocks()
{
    LockedBlockPool& pool = GetDataBlockPool();
    for (uint8_t* block : mBlocks)
        pool.Release(block);
    mBlocks.clear();
    pool.Release(mCurrentBlock);
    mCurrentBlock = nullptr;
}

void NetLink::ClearReceivedQueues()
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    const size_t front = static_cast<size_t>(1 - mBack);
    // Starts at mFrontRead because the records before it have been taken by Drain, which returns
    // them itself.
    for (size_t i = mFrontRead; i < mQueues[front].size(); ++i)
        DeleteRecord(mQueues[front][i]);
    for (NetReceivedMessage* record : mQueues[mBack])
        DeleteRecord(record);
    mQueues[0].clear();
    mQueues[1].clear();
    mFrontRead = 0;
}

void NetLink::DropQueuedSends()
{
    for (NetSendRequest* request : mSendQueue)
    {
        delete request->mMessage;
        request->mMessage = nullptr;
        SendRequestPool().Return(request);
    }
    mSendQueue.clear();
    mUnsentBytes = 0;
}

// ---------------------------------------------------------------------------
// I/O thread: sending

void NetLink::IoSend(NetBitStream* message, bool probeRequest)
{
    NetSendRequest* request = SendRequestPool().Take();
    size_t total = kNetFrameHeaderBytes;
    // The pieces point at the header inside the request and into the message's blocks, so the
    // request must keep both until the frame is written or dropped.
    request->mPieces.push_back(sock::IoPiece{request->mHeader, kNetFrameHeaderBytes});
    if (message == nullptr)
    {
        PutBigEndian(request->mHeader, probeRequest ? kNetProbeRequestSequence : kNetProbeAnswerSequence);
        PutBigEndian(request->mHeader + 4, 0);
        // Taken when the frame is built, so time spent in the send queue counts as round trip.
        // There is one such time per link: a second request before the answer overwrites it.
        if (probeRequest)
            mProbeSendTime = NetClockNow();
    }
    else
    {
        const uint32_t bits = message->GetBitLength();
        PutBigEndian(request->mHeader, mSendSequence++);
        PutBigEndian(request->mHeader + 4, bits);
        // A message of 300 bits has 38 payload bytes: the pieces are 8, 32 and 6 bytes long and
        // total is 46.
        uint32_t left = BytesFor(bits);
        total += left;
        for (uint8_t* block : message->GetBlocks())
        {
            if (left == 0)
                break;
            const uint32_t piece = std::min(kNetPieceBytes, left);
            request->mPieces.push_back(sock::IoPiece{block, piece});
            left -= piece;
        }
        request->mMessage = message;
    }
    request->mLeft = total;
    mBytesInFlight.fetch_add(static_cast<int32_t>(total), std::memory_order_relaxed);

    if (mSocket.load() == sock::kInvalid)
    {
        // posting failed: the frame is dropped
        IoFinishSend(request);
        return;
    }
    mSendQueue.push_back(request);
    mUnsentBytes += total;
    // Written at once where possible, so the limit below counts just what the socket did not take.
    IoFlushSends();
    // A peer that stops reading must not grow this side's memory.
    if (mUnsentBytes > kNetMaxUnsentBytes)
        IoCloseSocket();
}

void NetLink::IoFinishSend(NetSendRequest* request)
{
    delete request->mMessage;
    request->mMessage = nullptr;
    SendRequestPool().Return(request);
}

void NetLink::IoFlushSends()
{
    const sock::Handle socket = mSocket.load();
    while (!mSendQueue.empty())
    {
        NetSendRequest* request = mSendQueue.front();
        mGather.clear();
        // A long message can have more pieces than one gather call accepts; the outer loop then
        // writes the frame in several calls.
        const size_t maxPieces = static_cast<size_t>(sock::MaxGatherPieces());
        for (size_t i = request->mPiece; i < request->mPieces.size() && mGather.size() < maxPieces; ++i)
        {
            sock::IoPiece piece = request->mPieces[i];
            // Only the first piece can be partly written; the ones after it go out whole.
            if (i == request->mPiece)
            {
                piece.mData = static_cast<const uint8_t*>(piece.mData) + request->mPieceOffset;
                piece.mLength -= request->mPieceOffset;
            }
            mGather.push_back(piece);
        }
        const long written = sock::SendGather(socket, mGather.data(), static_cast<int>(mGather.size()));
        // The request stays in front with its position kept. IoWants asks for writability while
        // the queue is not empty, and the next call resumes at that byte.
        if (written == sock::kWouldBlock || written == 0)
            return;
        if (written < 0)
        {
            // a failed send drops its message; the link's end shows on the
            // receiving side
            mUnsentBytes -= request->mLeft;
            mSendQueue.pop_front();
            IoFinishSend(request);
            continue;
        }
        size_t n = static_cast<size_t>(written);
        request->mLeft -= n;
        mUnsentBytes -= n;
        mBytesInFlight.fetch_sub(static_cast<int32_t>(n), std::memory_order_relaxed);
        // Moves the position past the bytes written. With pieces of 8, 32 and 6 bytes and 20
        // written, the first piece is used up, mPiece becomes 1, mPieceOffset 12, and mLeft has
        // gone from 46 to 26.
        while (n > 0 && request->mPiece < request->mPieces.size())
        {
            const size_t rest = request->mPieces[request->mPiece].mLength - request->mPieceOffset;
            if (n < rest)
            {
                request->mPieceOffset += n;
                n = 0;
            }
            else
            {
                n -= rest;
                ++request->mPiece;
                request->mPieceOffset = 0;
            }
        }
        if (request->mLeft == 0)
        {
            mSendQueue.pop_front();
            IoFinishSend(request);
        }
    }
}

// ---------------------------------------------------------------------------
// I/O thread: receiving

void NetLink::IoStartReceive()
{
    mReceiveState = 0;
    std::memset(mHeader, 0, sizeof mHeader);
    IoPostReceive(mHeader, kNetFrameHeaderBytes);
}

// Only arms the read; IoReceiveSome does the reading. The length never reaches past the current
// header or block, so bytes of the next frame stay in the socket.
void NetLink::IoPostReceive(uint8_t* buffer, size_t length)
{
    mReadAt = buffer;
    mReadLeft = length;
    if (mSocket.load() == sock::kInvalid)
    {
        // posting failed
        IoOnReceiveComplete(0);
        return;
    }
    mReceiveArmed = true;
}

void NetLink::IoReceiveSome()
{
    // A read brings at most 32 bytes, so one turn takes at most 8 KiB. The loop goes on because
    // each completion arms the next read, and it stops early once receiving has ended.
    for (int i = 0; i < kReadsPerWake && mReceiveArmed; ++i)
    {
        const long n = sock::Receive(mSocket.load(), mReadAt, mReadLeft);
        if (n == sock::kWouldBlock)
            return;
        // End of stream and errors both become 0, which ends the receiving.
        IoOnReceiveComplete(n > 0 ? static_cast<size_t>(n) : 0);
    }
}

void NetLink::IoOnReceiveComplete(size_t bytes)
{
    mReceiveArmed = false;
    if (bytes == 0)
    {
        IoEndReceive();
        return;
    }
    if (bytes < mReadLeft)
    {
        // partial reads are completed before anything is interpreted
        IoPostReceive(mReadAt + bytes, mReadLeft - bytes);
        return;
    }
    if (mReceiveState == 0)
        IoOnHeader();
    else
        IoOnPayloadPiece();
}

void NetLink::IoOnHeader()
{
    const uint32_t sequence = GetBigEndian(mHeader);
    const uint32_t bits = GetBigEndian(mHeader + 4);
    if (bits > 0)
    {
        // Tested before a block is acquired. Exactly 8388608 bits still pass: 1048576 bytes in
        // 32768 blocks.
        if (bits > kNetMaxFrameBits)
        {
            IoEndReceive();
            return;
        }
        mLastReceivedSequence = sequence;
        mHeaderSequence = sequence;
        mHeaderBits = bits;
        mReceiveState = 1;
        mBytesToRead = BytesFor(bits);
        IoReadNextPiece();
        return;
    }

    // a probe frame
    bool request = true;
    // A request gets an answer; an answer is timed and followed by a new request. Once one side
    // has sent a request, the probes therefore keep going back and forth by themselves.
    if (sequence == kNetProbeRequestSequence)
    {
        request = false;
    }
    else if (sequence == kNetProbeAnswerSequence)
    {
        IoMeasureRoundTrip();
    }
    // Goes through the queue although this is the I/O thread already. Queue takes the thread's
    // lock, so this must not be reached with that lock held.
    GetIoThread()->Queue(NetTakeJob(NetIoJob::kSend, this, nullptr, request));
    IoStartReceive();
}

void NetLink::IoMeasureRoundTrip()
{
    const uint64_t ticks = NetClockNow() - mProbeSendTime;
    const uint64_t frequency = NetClockFrequency();
    const float r = static_cast<float>(static_cast<double>(ticks) / static_cast<double>(frequency));
    const float r0 = mLastRoundTrip;
    // A round trip measured as 0 s says nothing; a scaled estimate beyond
    // 32 bits is held at the top.
    if (r0 != 0.0f && r != 0.0f)
    {
        // The estimate moves inversely to the round trip: at 10000, a change from 0.1 s to 0.2 s
        // gives 10000 / 2 = 5000.
        const double scaled = static_cast<double>(GetBandwidth()) / (static_cast<double>(r) / r0);
        const uint32_t estimate = scaled >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(scaled);
        mBandwidth.store(estimate, std::memory_order_relaxed);
    }
    // Stored even when it is 0, in which case the next measurement has nothing to compare with and
    // leaves the estimate alone too.
    mLastRoundTrip = r;
}

void NetLink::IoReadNextPiece()
{
    mCurrentBlock = static_cast<uint8_t*>(GetDataBlockPool().Acquire());
    const uint32_t piece = std::min(kNetPieceBytes, mBytesToRead);
    // Counts bytes not yet asked for, so it is already 0 while the last piece is being read. A
    // payload of 38 bytes is read as 32, leaving 6, then 6, leaving 0.
    mBytesToRead -= piece;
    IoPostReceive(mCurrentBlock, piece);
}

void NetLink::IoOnPayloadPiece()
{
    mBlocks.push_back(mCurrentBlock);
    // The block is in mBlocks now; kept here as well, ReturnReceiveBlocks would release it twice.
    mCurrentBlock = nullptr;
    if (mBytesToRead > 0)
    {
        IoReadNextPiece();
        return;
    }
    NetReceivedMessage* record = ReceivedPool().Take();
    record->mMessage = CreateStreamFromBlocks(mBlocks, mHeaderBits);
    record->mSequence = mHeaderSequence;
    {
        std::lock_guard<std::mutex> hold(mQueueLock);
        mQueues[mBack].push_back(record);
    }
    ReturnReceiveBlocks();
    mHeaderSequence = 0;
    mHeaderBits = 0;
    IoStartReceive();
}

// Gives up a half-received message and puts the end marker behind the complete ones, so Drain
// still delivers those before OnClosed. The socket stays open here; IoCloseSocket closes it.
void NetLink::IoEndReceive()
{
    mReceiveArmed = false;
    ReturnReceiveBlocks();
    mReceiveState = 2;
    std::lock_guard<std::mutex> hold(mQueueLock);
    mQueues[mBack].push_back(nullptr);
}

// Closing twice does nothing the second time. The end marker is added only while a read is armed,
// so a link whose receiving has already ended gets no second one; if receiving has not started
// yet, a later start-receive job finds no socket and adds it.
void NetLink::IoCloseSocket()
{
    const sock::Handle socket = mSocket.load();
    if (socket == sock::kInvalid)
        return;
    // what the socket takes now still goes out ahead of the end of stream
    IoFlushSends();
    sock::ShutdownSend(socket);
    sock::Close(socket);
    mSocket.store(sock::kInvalid);
    DropQueuedSends();
    // the receive in progress fails
    if (mReceiveArmed)
        IoEndReceive();
}

// A link with nothing to send and no armed read is left out of the poll. Without a socket the two
// outputs are not written, so the caller must look at the result first.
bool NetLink::IoWants(bool* read, bool* write) const
{
    if (mSocket.load() == sock::kInvalid)
        return false;
    *read = mReceiveArmed;
    *write = !mSendQueue.empty();
    return *read || *write;
}

void NetLink::IoOnReady(bool readable, bool writable, bool broken)
{
    // A broken socket counts as ready for both directions: the calls then meet the error
    // themselves, and the read turns it into the end marker.
    if (!mSendQueue.empty() && (writable || broken))
        IoFlushSends();
    if (mReceiveArmed && (readable || broken))
        IoReceiveSome();
}
