// The version check against loopback stubs: the endpoint walk (list file,
// then the four endpoint settings, an empty entry ending the search), the
// query's text, the version comparison, the endpoint list saved from an
// answer and asked first at the next start, the matchmaking server, the
// redirect's prefix and the states that Start and MarkNoticed change.

#include "net/EVersionCheck.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/GVerDaxLayer.h"
#include "net/NetAppHooks.h"
#include "platform/sockets/SockDatagram.h"
#include "support/HttpStub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace
{

using nettest::HttpStub;

std::string Text(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The command of a request line ("...&cmd=NAME HTTP/1.1").
std::string CommandOf(const std::string& request)
{
    const size_t at = request.find("&cmd=");
    if (at == std::string::npos)
        return "";
    const size_t end = request.find(' ', at);
    return request.substr(at + 5, end - at - 5);
}

// Answers each command with the text given for it ("ACK:..." or "NACK:...");
// a command without an entry gets "NACK:unknown".
HttpStub::Responder Answers(std::map<std::string, std::string> answers)
{
    return HttpStub::Serving(
        [answers](const std::string& request)
        {
            const auto found = answers.find(CommandOf(request));
            return found != answers.end() ? found->second + "\r\n" : std::string("NACK:unknown\r\n");
        });
}

std::vector<std::string> GetCommands(const HttpStub& stub)
{
    std::vector<std::string> commands;
    for (const std::string& request : stub.Requests())
    {
        if (request.rfind("GET ", 0) == 0)
            commands.push_back(CommandOf(request));
    }
    return commands;
}

class EVersionCheckTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
        mGuid = Text(s_appguid.GetText());
        s_appguid.SetText("0123ABCD-4567-89ab-cdef-0123456789AB");
        SetWide(s_language, "en");
        GetNetAppHooks().coreTime = [] { return 0.0; };
        GVerDaxLayer::Create();
    }
    void TearDown() override
    {
        GVerDaxLayer::Destroy();
        GetNetAppHooks() = NetAppHooks();
        for (ConsoleVar* var : Endpoints())
            var->SetText("");
        s_appguid.SetText(mGuid.c_str());
        FileSystemTest::TearDown();
    }

    static std::vector<ConsoleVar*> Endpoints()
    {
        return {&version_check_endpoint1, &version_check_endpoint2, &version_check_endpoint3,
                &version_check_endpoint4};
    }

    // Steps until the check has finished (a real deadline only against a
    // hang); the number of steps.
    static int RunToEnd(EVersionCheck& check)
    {
        int steps = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (check.IsRunning() && std::chrono::steady_clock::now() < end)
        {
            check.Update();
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return steps;
    }

    void WriteList(const std::string& bytes) { ASSERT_TRUE(WriteUrl(EVersionCheck::kListFile, bytes)); }

    ConsoleVar mMajor{"k7_ver_major", 1};
    ConsoleVar mMinor{"k7_ver_minor", 4};
    ConsoleVar mType{"k7_ver_type", "f"};
    std::string mGuid;
};

TEST_F(EVersionCheckTest, EachRefusingBuiltInEndpointIsTriedOnceThenTheCheckFinishes)
{
    WriteList("");
    std::vector<std::string> hosts;
    for (ConsoleVar* var : Endpoints())
    {
        hosts.push_back("127.0.0.1:" + std::to_string(nettest::ClosedPort()));
        var->SetText((hosts.back() + "/verDax.php").c_str());
    }
    EVersionCheck check;
    EXPECT_EQ(check.Start(), EVersionCheck::kNotStarted);
    RunToEnd(check);
    EXPECT_EQ(check.GetState(), EVersionCheck::kFinished);
    size_t refusals = 0;
    for (const std::string& line : mConsole->Lines())
        refusals += line.find("connection refused by") != std::string::npos;
    EXPECT_EQ(refusals, 4u);
    for (const std::string& host : hosts)
        EXPECT_TRUE(mConsole->Has("connection refused by '" + host + "'")) << host;
    EXPECT_FALSE(check.HasNewerVersion());
    EXPECT_FALSE(check.HasMatchmakingServer());
    EXPECT_FALSE(check.HasUpdateRedirect());
}

TEST_F(EVersionCheckTest, WithoutEndpointsNothingIsSent)
{
    EVersionCheck check;
    check.Start();
    EXPECT_EQ(RunToEnd(check), 2) << "the list, then no endpoint";
    EXPECT_EQ(check.GetState(), EVersionCheck::kFinished);
    EXPECT_FALSE(mConsole->Has("GVerDaxLayer"));
}

TEST_F(EVersionCheckTest, TheQueryNamesTheProductVersionAndCommand)
{
    HttpStub stub(Answers({{"recentversion", "NACK:no"}}));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    const auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], "GET /verDax.php?guid={0123ABCD-4567-89ab-cdef-0123456789AB}&product=vantorix4100"
                           "&esd=yes&lang=en&ver=1,4,f&cmd=recentversion HTTP/1.1\r\nHost: " +
                               stub.Host() + "\r\n\r\n");
    EXPECT_TRUE(check.GetVersionReply().IsEmpty());
}

TEST_F(EVersionCheckTest, ANewerVersionIsOneWithAGreaterMajorOrAGreaterMinorOfTheSameMajor)
{
    struct Case
    {
        int major;
        int minor;
        const char* answer;
        bool newer;
    };
    const Case cases[] = {
        {1, 4, "1,5", true},  {1, 5, "1,5", false}, {1, 6, "1,5", false}, {0, 9, "1,0", true},
        {2, 0, "1,9", false}, {1, 4, "2", true},    {1, 0, "1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " asked, " + c.answer);
        mMajor.SetInt(c.major);
        mMinor.SetInt(c.minor);
        HttpStub stub(Answers({{"recentversion", std::string("ACK:") + c.answer}}));
        version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
        EVersionCheck check;
        check.Start();
        RunToEnd(check);
        EXPECT_EQ(check.HasNewerVersion(), c.newer);
        EXPECT_EQ(Text(check.GetVersionReply()), c.answer);
        const std::vector<std::string> expected =
            c.newer ? std::vector<std::string>{"recentversion", "verdaxlist", "matchmakingserver",
                                               "recentredirect"}
                    : std::vector<std::string>{"recentversion", "verdaxlist", "matchmakingserver"};
        EXPECT_EQ(GetCommands(stub), expected);
    }
}

TEST_F(EVersionCheckTest, TheAnsweredEndpointListIsSavedAndAskedFirstAtTheNextStart)
{
    HttpStub second(Answers({{"recentversion", "ACK:1,4"}}));
    const std::string other = "127.0.0.1:" + std::to_string(nettest::ClosedPort());
    HttpStub first(Answers({{"recentversion", "ACK:1,4"},
                            {"verdaxlist", "ACK:" + second.Host() + "/x.php " + other + "/y.php"},
                            {"matchmakingserver", "ACK:127.0.0.9"}}));
    version_check_endpoint1.SetText((first.Host() + "/verDax.php").c_str());
    {
        EVersionCheck check;
        check.Start();
        RunToEnd(check);
        EXPECT_EQ(Text(check.GetMatchmakingServer()), "127.0.0.9");
        ASSERT_EQ(check.GetEndpointList().GetSize(), 2);
    }
    EXPECT_EQ(ReadUrl(EVersionCheck::kListFile).value_or("(none)"),
              second.Host() + "/x.php\n" + other + "/y.php\n");
    EXPECT_TRUE(GetCommands(second).empty());

    EVersionCheck next;
    next.Start();
    RunToEnd(next);
    ASSERT_FALSE(GetCommands(second).empty());
    EXPECT_EQ(GetCommands(second)[0], "recentversion");
    EXPECT_EQ(second.Requests()[1].rfind("GET /x.php?", 0), 0u);
    EXPECT_EQ(Text(next.GetCurrentEndpoint()), second.Host() + "/x.php");
}

TEST_F(EVersionCheckTest, ListEntriesThatWouldAddToARequestAreNotSaved)
{
    HttpStub stub(
        Answers({{"recentversion", "ACK:1,4"}, {"verdaxlist", "ACK:a/x.php b\tc/y.php d/z.php\x01"}}));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    EXPECT_EQ(ReadUrl(EVersionCheck::kListFile).value_or("(none)"), "a/x.php\n");
}

TEST_F(EVersionCheckTest, ALeadingBlankOfTheListAnswerDoesNotSplit)
{
    HttpStub stub(Answers({{"recentversion", "ACK:1,4"}, {"verdaxlist", "ACK: a/x.php  b/y.php"}}));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    EXPECT_EQ(ReadUrl(EVersionCheck::kListFile).value_or("(none)"), " a/x.php\n\nb/y.php\n");
}

TEST_F(EVersionCheckTest, TheListFileIsWalkedInOrderAndAnEmptyEntryEndsTheSearch)
{
    HttpStub nack(Answers({}));
    HttpStub never(Answers({{"recentversion", "ACK:1,4"}}));
    const std::string refused = "127.0.0.1:" + std::to_string(nettest::ClosedPort());
    WriteList(refused + "/a.php\n" + nack.Host() + "/b.php\n\n" + never.Host() + "/c.php\n");
    version_check_endpoint1.SetText((never.Host() + "/d.php").c_str());
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    EXPECT_EQ(check.GetState(), EVersionCheck::kFinished);
    EXPECT_TRUE(mConsole->Has("connection refused by '" + refused + "'"));
    EXPECT_EQ(GetCommands(nack), std::vector<std::string>{"recentversion"});
    EXPECT_TRUE(never.Requests().empty());
}

TEST_F(EVersionCheckTest, TheShippedSampleListIsReadAsItsLines)
{
    const std::string sample = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/records/UpdateNotify");
    ASSERT_FALSE(sample.empty());
    WriteList(sample);
    // the sample's hosts are documentation addresses: held back, never asked
    sock::StartRecording();
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    const auto connects = sock::TakeRecordedConnects();
    sock::StopRecording();
    ASSERT_EQ(check.GetEndpointList().GetSize(), 3);
    EXPECT_EQ(Text(check.GetEndpointList()[0]), "192.0.2.1/x.php");
    EXPECT_EQ(Text(check.GetEndpointList()[1]), "192.0.2.2/y.php");
    EXPECT_TRUE(check.GetEndpointList()[2].IsEmpty());
    EXPECT_EQ(connects.size(), 2u);
}

TEST_F(EVersionCheckTest, AnOversizedListFileIsIgnored)
{
    WriteList(std::string(100000, 'a'));
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    EXPECT_EQ(check.GetEndpointList().GetSize(), 0);
    EXPECT_TRUE(mConsole->Has("is not an endpoint list"));
    EXPECT_EQ(check.GetState(), EVersionCheck::kFinished);
}

TEST_F(EVersionCheckTest, TheRedirectGetsTheSchemeUnlessItStartsWithExactlyIt)
{
    struct Case
    {
        const char* answer;
        const char* stored;
    };
    const Case cases[] = {
        {"192.0.2.9/patch", "http://192.0.2.9/patch"},
        {"http://192.0.2.9/patch", "http://192.0.2.9/patch"},
        {"HTTP://192.0.2.9/patch", "http://HTTP://192.0.2.9/patch"},
        {"https://192.0.2.9/patch", "http://https://192.0.2.9/patch"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        HttpStub stub(
            Answers({{"recentversion", "ACK:1,5"}, {"recentredirect", std::string("ACK:") + c.answer}}));
        version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
        EVersionCheck check;
        check.Start();
        RunToEnd(check);
        EXPECT_TRUE(check.HasUpdateRedirect());
        EXPECT_EQ(Text(check.GetRedirectUrl()), c.stored);
        check.MarkNoticed();
        EXPECT_TRUE(check.IsNoticed());
        EXPECT_FALSE(check.HasUpdateRedirect());
        EXPECT_EQ(check.Start(), EVersionCheck::kNoticed);
        EXPECT_EQ(check.GetState(), EVersionCheck::kFinished);
        EXPECT_TRUE(check.HasUpdateRedirect());
    }
}

TEST_F(EVersionCheckTest, StartChangesOnlyANotStartedOrNoticedCheck)
{
    HttpStub stub(Answers({{"recentversion", "ACK:1,4"}, {"verdaxlist", "NACK:none"}}));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    EVersionCheck check;
    check.MarkNoticed();
    EXPECT_EQ(check.GetState(), EVersionCheck::kNotStarted) << "only a finished check is noticed";
    EXPECT_EQ(check.Start(), EVersionCheck::kNotStarted);
    EXPECT_EQ(check.Start(), 0);
    bool sawFive = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (check.IsRunning() && std::chrono::steady_clock::now() < end)
    {
        check.Update();
        if (check.GetState() == 5)
        {
            sawFive = true;
            EXPECT_EQ(check.Start(), 5);
            EXPECT_EQ(check.GetState(), 5);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(sawFive);
    EXPECT_EQ(check.Start(), EVersionCheck::kFinished);
    EXPECT_EQ(check.GetState(), EVersionCheck::kFinished) << "a finished check never runs again";
}

TEST_F(EVersionCheckTest, TheMatchmakingServerIsKeptUntilCleared)
{
    HttpStub stub(Answers({{"recentversion", "ACK:1,4"}, {"matchmakingserver", "ACK:127.0.0.7:58283"}}));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    EVersionCheck check;
    check.Start();
    RunToEnd(check);
    ASSERT_TRUE(check.HasMatchmakingServer());
    EXPECT_EQ(Text(check.GetMatchmakingServer()), "127.0.0.7:58283");
    check.ClearMatchmakingServer();
    EXPECT_FALSE(check.HasMatchmakingServer());
}

} // namespace
