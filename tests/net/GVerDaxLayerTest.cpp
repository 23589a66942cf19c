// The HTTP query client against a loopback stub: the exact request bytes,
// hosts with and without a port, the answer's evaluation, refused and
// silent servers (every wait ends), replies in pieces and replies too long
// for the buffer, and URLs that would add lines to a request.

#include "net/GVerDaxLayer.h"
#include "ge_baselib/ConsoleCapture.h"
#include "net/NetAppHooks.h"
#include "platform/sockets/SockDatagram.h"
#include "support/HttpStub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

using nettest::HttpStub;

class GVerDaxLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetNetAppHooks().coreTime = [this] { return mNow; };
    }
    void TearDown() override { GetNetAppHooks() = NetAppHooks(); }

    // Updates until the request is done (a real deadline only against a
    // hang); the core time stays where the test put it.
    bool Collect()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!mLayer.IsDone() && std::chrono::steady_clock::now() < end)
        {
            mLayer.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return mLayer.IsDone();
    }

    static HttpStub::Responder Body(const std::string& body)
    {
        return HttpStub::Serving([body](const std::string&) { return body; });
    }

    vxtest::ConsoleCapture mConsole;
    double mNow = 100.0;
    GVerDaxLayer mLayer;
};

TEST_F(GVerDaxLayerTest, SendsHeadThenGetWithThePathAndHost)
{
    HttpStub stub(Body("ACK:1,5\r\n"));
    ASSERT_TRUE(mLayer.MakeRequest(("//" + stub.Host() + "/verDax.php?x=1").c_str()));
    EXPECT_TRUE(mLayer.IsBusy());
    EXPECT_FALSE(mLayer.IsDone());
    EXPECT_EQ(std::string(mLayer.GetHost().GetText()), stub.Host());
    ASSERT_TRUE(Collect());

    const auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "HEAD /verDax.php?x=1 HTTP/1.1\r\nHost: " + stub.Host() + "\r\n\r\n");
    EXPECT_EQ(requests[1], "GET /verDax.php?x=1 HTTP/1.1\r\nHost: " + stub.Host() + "\r\n\r\n");
    EXPECT_TRUE(mLayer.IsAcknowledged());
    EXPECT_EQ(std::string(mLayer.GetReplyText().GetText()), "1,5");
    EXPECT_FALSE(mLayer.IsBusy());
    EXPECT_TRUE(mLayer.GetUrl().IsEmpty());
    EXPECT_TRUE(mLayer.GetHost().IsEmpty());
}

TEST_F(GVerDaxLayerTest, AHostWithoutAPathIsAskedForTheRoot)
{
    HttpStub stub(Body("ACK:x"));
    ASSERT_TRUE(mLayer.MakeRequest(stub.Host().c_str()));
    ASSERT_TRUE(Collect());
    const auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "HEAD / HTTP/1.1\r\nHost: " + stub.Host() + "\r\n\r\n");
}

TEST_F(GVerDaxLayerTest, AHostWithoutAPortIsConnectedOnPort80)
{
    // held back by the sockets' recording mode: nothing leaves the machine
    sock::StartRecording();
    sock::TakeRecordedConnects();
    EXPECT_FALSE(mLayer.MakeRequest("//192.0.2.7/verDax.php?x=1"));
    const auto connects = sock::TakeRecordedConnects();
    sock::StopRecording();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].mIp, 0xC0000207u);
    EXPECT_EQ(connects[0].mPort, 80);
    EXPECT_TRUE(mConsole.Has("?GVerDaxLayer::MakeRequest(): connection refused by '192.0.2.7'"));
    EXPECT_FALSE(mLayer.IsDone());
}

TEST_F(GVerDaxLayerTest, TheReplyIsEvaluatedByItsFirstMarker)
{
    struct Case
    {
        const char* body;
        bool acknowledged;
        const char* reply;
        bool illegal;
    };
    const Case cases[] = {
        {"NACK: unknown\r\n", false, " unknown", false},
        {"ACK:1,5", true, "1,5", false},
        {"ACK:first\r\nNACK:later\r\n", false, "later", false},
        {"x ACK:a\r\nACK:b\r\n", true, "a", false},
        {"ACK:\r\n", true, "", false},
        {"ACK:one\ntwo\r\nthree", true, "one\ntwo", false},
        {"hello", false, "", true},
        {"ack:lower", false, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        mConsole.Forget();
        HttpStub stub(Body(c.body));
        ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/q").c_str()));
        ASSERT_TRUE(Collect());
        EXPECT_EQ(mLayer.IsAcknowledged(), c.acknowledged);
        EXPECT_EQ(std::string(mLayer.GetReplyText().GetText() ? mLayer.GetReplyText().GetText() : ""),
                  c.reply);
        EXPECT_EQ(mConsole.Has("transfer error (illegal return code) from '" + stub.Host() + "'"), c.illegal);
    }
}

TEST_F(GVerDaxLayerTest, HeadAnswersOtherThan200EndTheRequestWithoutAGet)
{
    for (const char* status : {"HTTP/1.1 404 Not Found\r\n\r\n", "HTTP/1.1 302 Found\r\n\r\n", "garbage",
                               "HTTP/1.1  200 OK\r\n\r\n"})
    {
        SCOPED_TRACE(status);
        mConsole.Forget();
        HttpStub stub([status](const std::string&, int) { return HttpStub::Answer{{status}, false}; });
        EXPECT_FALSE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
        EXPECT_TRUE(mConsole.Has("?GVerDaxLayer::MakeRequest(): file not found on '" + stub.Host() + "'"));
        EXPECT_EQ(stub.Requests().size(), 1u);
        EXPECT_FALSE(mLayer.IsDone());
        EXPECT_FALSE(mLayer.IsBusy());
    }
}

TEST_F(GVerDaxLayerTest, ARefusedConnectionFailsAtOnce)
{
    const std::string host = "127.0.0.1:" + std::to_string(nettest::ClosedPort());
    EXPECT_FALSE(mLayer.MakeRequest((host + "/verDax.php").c_str()));
    EXPECT_TRUE(mConsole.Has("?GVerDaxLayer::MakeRequest(): connection refused by '" + host + "'"));
    EXPECT_FALSE(mLayer.IsDone());
}

TEST_F(GVerDaxLayerTest, UrlsWithBlanksOrControlCharactersAreRefusedBeforeAnythingIsSent)
{
    HttpStub stub(Body("ACK:x"));
    for (const std::string tail : {"/a b", "/a\r\nX-Injected: 1", "/a\tb", "/a\x7f"})
    {
        SCOPED_TRACE(tail);
        mConsole.Forget();
        EXPECT_FALSE(mLayer.MakeRequest((stub.Host() + tail).c_str()));
        EXPECT_TRUE(mConsole.Has("connection refused by '" + stub.Host() + "'"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(stub.Requests().empty());
}

TEST_F(GVerDaxLayerTest, AServerThatNeverAnswersTheHeadIsLeftAfterItsLimit)
{
    HttpStub stub([](const std::string&, int) { return HttpStub::Answer{{}, true}; });
    EXPECT_FALSE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    EXPECT_TRUE(mConsole.Has("?GVerDaxLayer::MakeRequest(): head request ignored by '" + stub.Host() + "'"));
    EXPECT_EQ(stub.Requests().size(), 1u);
}

TEST_F(GVerDaxLayerTest, AGetThatIsNeverAnsweredIsAbortedAfterFiveSecondsWithoutActivity)
{
    HttpStub stub(
        [](const std::string& request, int)
        {
            if (request.rfind("HEAD ", 0) == 0)
                return HttpStub::Answer{{"HTTP/1.1 200 OK\r\n\r\n"}, false};
            return HttpStub::Answer{{}, true};
        });
    ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    for (int i = 0; i < 5; ++i)
    {
        mNow += 1.0;
        mLayer.Update();
    }
    EXPECT_TRUE(mLayer.IsBusy()) << "five seconds are allowed";
    mNow += 0.5;
    mLayer.Update();
    EXPECT_FALSE(mLayer.IsBusy());
    EXPECT_TRUE(mLayer.IsDone());
    EXPECT_FALSE(mLayer.IsAcknowledged());
    EXPECT_TRUE(mLayer.GetReplyText().IsEmpty());
    EXPECT_TRUE(mLayer.GetHost().IsEmpty());
    EXPECT_EQ(mConsole.CountStartingWith('?'), 0u) << "an abort prints nothing";
}

TEST_F(GVerDaxLayerTest, AReplyInSeveralPiecesIsCollectedWhole)
{
    HttpStub stub(
        [](const std::string& request, int)
        {
            if (request.rfind("HEAD ", 0) == 0)
                return HttpStub::Answer{{"HTTP/1.1 200 OK\r\n\r\n"}, false};
            return HttpStub::Answer{
                {"HTTP/1.1 200 OK\r\n\r\nAC", "K:192.0.2.1/x.php 192", ".0.2.2/y.php\r\n"}, false};
        });
    ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    ASSERT_TRUE(Collect());
    EXPECT_TRUE(mLayer.IsAcknowledged());
    EXPECT_EQ(std::string(mLayer.GetReplyText().GetText()), "192.0.2.1/x.php 192.0.2.2/y.php");
}

TEST_F(GVerDaxLayerTest, RepliesOfTheBufferSizeOrMoreFail)
{
    const std::string head = "HTTP/1.1 200 OK\r\n\r\nACK:";
    struct Case
    {
        std::vector<std::string> pieces;
        bool fails;
    };
    const Case cases[] = {
        {{head + std::string(1023 - head.size(), 'a')}, false},
        {{head + std::string(1024 - head.size(), 'a')}, true},
        // a piece that cannot fit at all: the buffer must not start over
        // and read the tail alone as the answer
        {{head + std::string(600, 'a'), std::string(600, 'b') + "\r\nACK:tail\r\n"}, true},
        {{std::string(1500, 'x') + "ACK:tail"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pieces.size());
        mConsole.Forget();
        HttpStub stub(
            [&c](const std::string& request, int)
            {
                if (request.rfind("HEAD ", 0) == 0)
                    return HttpStub::Answer{{"HTTP/1.1 200 OK\r\n\r\n"}, false};
                return HttpStub::Answer{c.pieces, false};
            });
        ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
        ASSERT_TRUE(Collect());
        EXPECT_EQ(mConsole.Has("?GVerDaxLayer::Update(): transfer error (data) from '" + stub.Host() + "'"),
                  c.fails);
        EXPECT_EQ(mLayer.IsAcknowledged(), !c.fails);
        if (c.fails)
            EXPECT_TRUE(mLayer.GetReplyText().IsEmpty());
        else
            EXPECT_EQ(mLayer.GetReplyText().Length(), static_cast<int32_t>(1023 - head.size()));
    }
}

TEST_F(GVerDaxLayerTest, AnEmptyReplyIsADataError)
{
    HttpStub stub(
        [](const std::string& request, int)
        {
            if (request.rfind("HEAD ", 0) == 0)
                return HttpStub::Answer{{"HTTP/1.1 200 OK\r\n\r\n"}, false};
            return HttpStub::Answer{{}, false};
        });
    ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    ASSERT_TRUE(Collect());
    EXPECT_TRUE(
        mConsole.Has("?GVerDaxLayer::MakeRequest(): transfer error (data) from '" + stub.Host() + "'"));
    EXPECT_FALSE(mLayer.IsAcknowledged());
}

TEST_F(GVerDaxLayerTest, ANewRequestAfterAFinishedOneStartsClean)
{
    HttpStub stub(Body("ACK:first"));
    ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    ASSERT_TRUE(Collect());
    ASSERT_TRUE(mLayer.IsAcknowledged());
    const std::string refused = "127.0.0.1:" + std::to_string(nettest::ClosedPort());
    EXPECT_FALSE(mLayer.MakeRequest((refused + "/a").c_str()));
    EXPECT_FALSE(mLayer.IsDone());
    EXPECT_FALSE(mLayer.IsAcknowledged());
    EXPECT_TRUE(mLayer.GetReplyText().IsEmpty());
}

} // namespace

namespace
{

TEST_F(GVerDaxLayerTest, ANewRequestDropsOneStillCollecting)
{
    HttpStub stub(
        [](const std::string& request, int)
        {
            if (request.rfind("HEAD ", 0) == 0)
                return HttpStub::Answer{{"HTTP/1.1 200 OK\r\n\r\n"}, false};
            return HttpStub::Answer{{}, true};
        });
    ASSERT_TRUE(mLayer.MakeRequest((stub.Host() + "/a").c_str()));
    ASSERT_TRUE(mLayer.IsBusy());
    const std::string refused = "127.0.0.1:" + std::to_string(nettest::ClosedPort());
    EXPECT_FALSE(mLayer.MakeRequest((refused + "/b").c_str()));
    EXPECT_FALSE(mLayer.IsBusy());
    mNow += 10.0;
    mLayer.Update();
    EXPECT_FALSE(mLayer.IsDone()) << "the failed request stays not done";
}

} // namespace
