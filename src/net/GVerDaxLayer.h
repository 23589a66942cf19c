#pragma once
// The HTTP query client of the version service and the online high scores.
// A request asks a web script one question: a blocking HEAD checks that the
// resource is there, then a GET goes out on a new connection and its reply
// is collected without blocking, frame by frame, by Update, until the
// server closes the connection. The reply's first "NACK:" line (else its
// first "ACK:" line) is the answer: the text after the marker up to CR LF.
// One request at a time.
//
// Every wait is bounded: the connects (5 s for the HEAD, 10 s for the GET),
// the HEAD's answer (5 s) and the GET's reply (5 s after it was sent, checked
// in every Update). A URL that holds a control character or a blank is
// refused before anything is sent, so nothing can add lines to a request.
// Failures print one console line naming the host.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "net/NetMessageBuffer.h"
#include "net/NetSocket.h"

#include <cstdint>
#include <string>

class GVerDaxLayer : public BLSingleton<GVerDaxLayer>
{
public:
    static constexpr int32_t kHeadBufferSize = 2048;
    static constexpr int32_t kReplyBufferSize = 1024;
    static constexpr int kConnectSeconds = 5;
    static constexpr int kHeadAnswerSeconds = 5;
    static constexpr int kReconnectSeconds = 10;
    static constexpr double kReplySeconds = 5.0;

    enum class Answer
    {
        kNone,
        kAck,
        kNack,
    };

    GVerDaxLayer();
    virtual ~GVerDaxLayer() = default;

    // The answer of a collected reply (its bytes up to the first 0): the
    // line of its first "NACK:", else of its first "ACK:", from after the
    // marker up to CR LF or the end; kNone, with an empty text, for neither.
    static Answer EvaluateReply(const uint8_t* bytes, int32_t length, BLString& reply);

    // Starts a request for "host[:port]/path?query" (a leading "//" is
    // dropped; port 80 when none is given). True when the GET went out; the
    // answer arrives through Update. False when a step failed: the failure
    // is logged and IsDone stays false.
    bool MakeRequest(const BLString& url);
    // Collects the reply of the request in progress; nothing when none.
    void Update();

    bool IsDone() const { return mDone; }
    bool IsBusy() const { return mBusy; }
    bool IsAcknowledged() const { return mAcknowledged; }
    const BLString& GetReplyText() const { return mReplyText; }
    const BLString& GetUrl() const { return mUrl; }
    const BLString& GetHost() const { return mHost; }

    // The seconds that bound the GET's reply: the application's core time,
    // else the transports' steady clock (SteadySeconds).
    static double Now();
    static double SteadySeconds();

private:
    bool Fail(const char* format);
    void Abort();
    void Finish();
    // Ends the request: socket closed, not busy, done.
    void End();

    NetSocket mSocket;
    NetMessageBuffer mHeadBuffer;
    BLString mUrl;
    BLString mHost;
    bool mAcknowledged = false;
    BLString mReplyText;
    bool mDone = false;
    NetMessageBuffer mReplyBuffer;
    bool mBusy = false;
    double mRequestTime = 0.0;
};
