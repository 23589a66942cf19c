/*
 * Runs one HTTP query in two phases that share the socket, the buffers and the state flags.
 * MakeRequest does the waiting part in a single call: it splits the URL, connects, checks the
 * resource and leaves the socket non-blocking with mBusy set. Update then takes at most one
 * received piece per call and appends it to mReplyBuffer, until an empty receive leads to Finish
 * or an error or the time limit leads to Abort. Both go through End, so mDone says only that the
 * request is over; mAcknowledged and mReplyText tell how.
 */
#include "net/GVerDaxLayer.h"

#include "ge_baselib/BLConsole.h"
#include "net/NetAddress.h"
#include "net/NetAppHooks.h"
#include "net/NetClock.h"
#include "platform/sockets/SockSocket.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// A null text becomes "", since building a std::string from a null pointer is undefined.
std::string TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// A blank or a control character would end the request line early or add
// lines of its own.
bool IsSafeUrl(const std::string& url)
{
    for (const char c : url)
    {
        // Plain char may be signed: without the cast a byte such as 0xE9 would be negative, fall
        // under the limit of 32 and be refused.
        const auto unit = static_cast<unsigned char>(c);
        if (unit <= 32 || unit == 127)
            return false;
    }
    return true;
}

// Send may take fewer bytes than it was offered, so the loop goes on from the offset reached: if
// 60 of 100 bytes go out, the next call offers the other 40. A send that takes nothing counts as a
// failure, otherwise the loop could spin.
bool SendAll(NetSocket& socket, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        int sent = 0;
        if (!socket.Send(bytes.data() + done, static_cast<int>(bytes.size() - done), sent) || sent <= 0)
            return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// The number between the first and the second blank of the status line.
int StatusCode(const NetMessageBuffer& buffer)
{
    // The received bytes need not end in a zero, so the scan is bounded by the buffer's length.
    // For "HTTP/1.1 200 OK" the blanks are at 8 and 12, and the three characters from 9 on give
    // 200.
    const std::string text(
        reinterpret_cast<const char*>(buffer.GetData()),
        strnlen(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength())));
    const size_t first = text.find(' ');
    if (first == std::string::npos)
        return 0;
    const size_t second = text.find(' ', first + 1);
    const std::string code =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Text that is not a number gives 0, which the caller's comparison with 200 rejects.
    return std::atoi(code.c_str());
}

// The rest of the line after the marker, up to CR LF or the end.
std::string LineAfter(const std::string& text, size_t marker, size_t markerLength)
{
    const size_t start = marker + markerLength;
    const size_t end = text.find("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

// mHeadBuffer takes the answer to the HEAD and later each received piece of the GET's reply;
// mReplyBuffer gathers those pieces.
GVerDaxLayer::GVerDaxLayer() : mHeadBuffer(kHeadBufferSize), mReplyBuffer(kReplyBufferSize) {}

double GVerDaxLayer::Now()
{
    const NetAppHooks& hooks = GetNetAppHooks();
    return hooks.coreTime ? hooks.coreTime() : SteadySeconds();
}

double GVerDaxLayer::SteadySeconds()
{
    // A frequency of zero gives 0.0 instead of a division by zero.
    const uint64_t frequency = NetClockFrequency();
    return frequency != 0 ? static_cast<double>(NetClockNow()) / static_cast<double>(frequency) : 0.0;
}

// The host is passed for every format; printf rules ignore an argument that the format does not
// use. Returning false lets each step of MakeRequest close the socket, log and leave in one
// statement.
bool GVerDaxLayer::Fail(const char* format)
{
    ConsolePrintf(format, TextOf(mHost).c_str());
    mSocket.Close();
    return false;
}

bool GVerDaxLayer::MakeRequest(const BLString& url)
{
    mReplyText = BLString();
    mAcknowledged = false;
    mDone = false;
    // a request still collecting is dropped with its socket
    mBusy = false;

    std::string rest = TextOf(url);
    if (rest.rfind("//", 0) == 0)
        rest.erase(0, 2);
    // "//host:8080/a?b" gives the host "host:8080" and the path "a?b". The path loses its leading
    // slash here because the request lines add one; without any slash it is empty and "/" is asked
    // for.
    const size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    // Set before the first possible failure, because Fail prints mHost.
    mHost = BLString(host.c_str());
    if (!IsSafeUrl(rest))
        return Fail("?GVerDaxLayer::MakeRequest(): connection refused by '%s'");

    if (!mSocket.Create(NetSocket::kTcp))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to create socket");
    if (!mSocket.SetBlocking(false))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to set socket blocking flag");
    if (!mSocket.Bind(NetAddress("0.0.0.0:0")))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to bind socket");
    const NetAddress destination(host.find(':') == std::string::npos ? host + ":80" : host);
    if (!destination.IsValid() || destination.IsZero() ||
        !mSocket.Connect(destination, true, kConnectSeconds))
        return Fail("?GVerDaxLayer::MakeRequest(): connection refused by '%s'");
    // Non-blocking mode was needed for the timed connect only. SendAll treats a send that takes
    // nothing as an error, so sending wants a socket that waits for room.
    if (!mSocket.SetBlocking(true))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to set socket blocking flag");

    if (!SendAll(mSocket, "HEAD /" + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n"))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to send head request to '%s'");
    // the answer is awaited for a bounded time: a server that accepts and
    // never answers must not hold the frame
    if (sock::PollReadable(mSocket.GetHandle(), kHeadAnswerSeconds * 1000) != sock::PollState::kReady ||
        !mSocket.ReceiveBuffer(mHeadBuffer))
        return Fail("?GVerDaxLayer::MakeRequest(): head request ignored by '%s'");
    // Any other status ends the request, a redirect such as 301 included.
    if (StatusCode(mHeadBuffer) != 200)
        return Fail("?GVerDaxLayer::MakeRequest(): file not found on '%s'");

    // the GET goes out on a new connection; its connect waits 10 seconds at
    // most (a blocking connect would wait for the system's own limit)
    mSocket.Close();
    // The resolved destination is used again, so the name is not looked up twice. The steps stop
    // at the first that fails, and all share one message.
    if (!mSocket.Create(NetSocket::kTcp) || !mSocket.SetBlocking(false) ||
        !mSocket.Bind(NetAddress("0.0.0.0:0")) || !mSocket.Connect(destination, true, kReconnectSeconds) ||
        !mSocket.SetBlocking(true))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to reconnect to '%s'");
    if (!SendAll(mSocket, "GET /" + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n"))
        return Fail("?GVerDaxLayer::MakeRequest(): failed to send get request to '%s'");

    mSocket.SetBlocking(false);
    // Pieces left from an earlier request would otherwise stand in front of this reply.
    mReplyBuffer.Clear();
    mUrl = url;
    mBusy = true;
    mRequestTime = Now();
    return true;
}

// The time limit runs from mRequestTime and is not extended by arriving data, so a server that
// sends a little at a time is cut off as well.
void GVerDaxLayer::Update()
{
    if (!mBusy)
        return;
    const int ready = mSocket.Poll(0);
    if ((ready & NetSocket::kPollError) != 0)
    {
        // Logged before Abort, which empties mHost; the other error branches keep the same order.
        ConsolePrintf("?GVerDaxLayer::Update(): transfer error (poll) from '%s'", TextOf(mHost).c_str());
        Abort();
        return;
    }
    if ((ready & NetSocket::kPollReadable) != 0)
    {
        if (!mSocket.ReceiveBuffer(mHeadBuffer))
        {
            ConsolePrintf("?GVerDaxLayer::Update(): transfer error (receive) from '%s'",
                          TextOf(mHost).c_str());
            Abort();
            return;
        }
        // Readable with nothing to read means that the server closed its side, which marks the end
        // of the reply.
        if (mHeadBuffer.GetLength() == 0)
        {
            Finish();
            return;
        }
        // a piece that does not fit ends the request: the buffer would start
        // over and its tail alone be read as the answer
        mReplyBuffer.Append(mHeadBuffer);
        // The test is >=, so a reply of exactly 1024 bytes is refused too; 1023 is the longest
        // that passes.
        if (mReplyBuffer.HasWriteError() || mReplyBuffer.GetLength() >= kReplyBufferSize)
        {
            ConsolePrintf("?GVerDaxLayer::Update(): transfer error (data) from '%s'", TextOf(mHost).c_str());
            Abort();
            return;
        }
    }
    // the limit holds whether or not anything arrived
    if (Now() - mRequestTime > kReplySeconds)
        Abort();
}

GVerDaxLayer::Answer GVerDaxLayer::EvaluateReply(const uint8_t* bytes, int32_t length, BLString& reply)
{
    reply = BLString();
    if (bytes == nullptr || length <= 0)
        return Answer::kNone;
    const char* chars = reinterpret_cast<const char*>(bytes);
    const std::string text(chars, strnlen(chars, static_cast<size_t>(length)));
    // NACK has to be looked for first: "NACK:" contains "ACK:" at its second character, so the
    // other order would read a refusal as an acknowledgement.
    const size_t nack = text.find("NACK:");
    if (nack != std::string::npos)
    {
        reply = BLString(LineAfter(text, nack, 5).c_str());
        return Answer::kNack;
    }
    const size_t ack = text.find("ACK:");
    if (ack != std::string::npos)
    {
        reply = BLString(LineAfter(text, ack, 4).c_str());
        return Answer::kAck;
    }
    return Answer::kNone;
}

// Leaves mReplyBuffer, mUrl and mHost alone, because Finish still needs the collected bytes and
// the host name afterwards.
void GVerDaxLayer::End()
{
    mSocket.Close();
    mBusy = false;
    mAcknowledged = false;
    mDone = true;
    mReplyText = BLString();
}

void GVerDaxLayer::Abort()
{
    End();
    mUrl = BLString();
    mHost = BLString();
}

void GVerDaxLayer::Finish()
{
    // Comes first because End clears mReplyText and mAcknowledged, which the evaluation below
    // fills in.
    End();
    if (mReplyBuffer.GetLength() == 0)
    {
        ConsolePrintf("?GVerDaxLayer::MakeRequest(): transfer error (data) from '%s'", TextOf(mHost).c_str());
        mUrl = BLString();
        mHost = BLString();
        return;
    }
    const Answer answer = EvaluateReply(mReplyBuffer.GetData(), mReplyBuffer.GetLength(), mReplyText);
    // A NACK leaves this false but keeps its text in mReplyText; a reply with neither marker
    // leaves the text empty.
    mAcknowledged = answer == Answer::kAck;
    if (answer == Answer::kNone)
        ConsolePrintf("?GVerDaxLayer::MakeRequest(): transfer error (illegal return code) from '%s'",
                      TextOf(mHost).c_str());
    mUrl = BLString();
    mHost = BLString();
}
