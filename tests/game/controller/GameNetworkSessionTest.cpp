// The controller's network sessions over real connections on 127.0.0.1:
// the host is this process's game controller, started through its lobby;
// each joining machine is a bare client session that records what the host
// tells it and sends the hellos a test writes. Every wait is bounded.

#include "../SceneTestFixture.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/InputHooks.h"
#include "game/controller/QueryHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPControllerEvents.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/NetClock.h"
#include "net/NetJoinPassword.h"
#include "render/GameClock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Keeps the low byte of each unit. ASCII names come out unchanged; others are shortened in the
// same way on both sides of a comparison, so they can still be matched.
std::string SessionText(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

// The transports' clock, moved by the test: a second is 1000 counts.
class FakeNetClock
{
public:
    // The count is set before the clock is installed, so its first reading is already 1000000,
    // which is 1000 seconds. The frequency is refreshed after each swap, here and in the
    // destructor, so that it belongs to the clock now in use.
    FakeNetClock()
    {
        Ticks().store(1000000);
        NetSetClock(&Now, 1000);
        NetClockRefreshFrequency();
    }
    ~FakeNetClock()
    {
        NetSetClock(nullptr, 0);
        NetClockRefreshFrequency();
    }
    // Not copyable: the destructor of a copy would take the clock away while the other object
    // still counts on it.
    FakeNetClock(const FakeNetClock&) = delete;
    FakeNetClock& operator=(const FakeNetClock&) = delete;
    // Const because the count is not in the object. 0.2 seconds add 200 counts; anything below a
    // millisecond is cut off.
    void Advance(double seconds) const { Ticks().fetch_add(static_cast<uint64_t>(seconds * 1000.0)); }

private:
    // The clock is installed as a plain function without an object, so the count has to be static.
    // It is atomic, so a read from another thread gets a whole value.
    static std::atomic<uint64_t>& Ticks()
    {
        static std::atomic<uint64_t> ticks{0};
        return ticks;
    }
    static uint64_t Now() { return Ticks().load(); }
};

// A joining machine: what the host tells it, one line per event.
class Joiner : public IMPSessionOwner
{
public:
    // Type 8 is what the game itself has after StartClient, so the session presents itself as a
    // joining client.
    int32_t GetSessionGameType() const override { return 8; }
    int32_t CountSessionPlayers() const override { return 1; }
    int32_t GetSessionMaxPlayers() const override { return 4; }
    void WriteDisconnectionReason(const char*, EMemoryArchive*) override {}
    int32_t GetBandwidthAdaptionMethod() const override { return 1; }
    bool IsNetCompressionOn() const override { return true; }
    void OnClientConnected(int32_t) override {}
    void OnClientDisconnected(int32_t) override {}
    void OnMessageFromClient(int32_t, EMemoryArchive*) override {}
    void WriteJoinChallenge(const JoinChallenge&, EMemoryArchive*) override {}
    // A joiner never hosts, so a request to join it is refused.
    MPJoinAnswer OnJoinRequest(const char*, const JoinChallenge&, EMemoryArchive*, const char**) override
    {
        return MPJoinAnswer::kRefuse;
    }
    void OnConnectedToServer(bool success) override { connected = success; }
    void OnMessageFromServer(EMemoryArchive* stream) override
    {
        // A message can hold several events, each an integer id followed by the event's own data;
        // the loop ends when no further id can be read. The challenge is stored but not logged, so
        // the log stays empty until the host says something else. Pings and syncs are left out
        // because they arrive at times no test can foresee.
        for (;;)
        {
            int32_t id = -1;
            if (stream->ReadInt(&id) <= 0)
                return;
            std::unique_ptr<MPEvent> event(CreateMPEvent(id));
            // After an unknown id or a failed read the start of the next event is not known, so
            // the rest of the message is dropped. The logged line makes a test that compares the
            // log fail visibly.
            if (event == nullptr || !event->Read(stream))
            {
                log.push_back("unreadable " + std::to_string(id));
                return;
            }
            if (auto* c = dynamic_cast<MPJoinChallengeEvent*>(event.get()))
            {
                challenge = c->GetChallenge();
                challenged = true;
            }
            else if (auto* e = dynamic_cast<MPSetClientIdEvent*>(event.get()))
                log.push_back("id " + std::to_string(e->GetPlayer()));
            else if (auto* r = dynamic_cast<MPDisconnectionReasonEvent*>(event.get()))
                log.push_back(std::string("reason ") + r->GetReason().GetText());
            else if (auto* n = dynamic_cast<MPLobbyServerNameEvent*>(event.get()))
                log.push_back("server " + SessionText(n->GetServerName()));
            else if (auto* a = dynamic_cast<MPLobbyAnnouncementEvent*>(event.get()))
                log.push_back("row " + std::to_string(a->GetRow()) + " " +
                              (a->GetRecord().mInUse ? SessionText(a->GetRecord().mName) +
                                                           (a->GetRecord().mReady ? " ready" : "")
                                                     : std::string("-")));
            else if (auto* d = dynamic_cast<MPOnPlayerDisconnectedEvent*>(event.get()))
                log.push_back(std::string("left ") + std::to_string(d->GetPlayer()) + " " +
                              d->GetTextId().GetText());
            else if (id != kMPPingEvent && id != kMPSyncEvent)
                log.push_back("event " + std::to_string(id));
        }
    }
    void OnServerConnectionLost() override { log.push_back("lost"); }

    // Only a whole line counts: "row 1 Anna" is not heard when the log has "row 1 Anna ready".
    bool Heard(const std::string& line) const
    {
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }

    bool connected = false;
    // what the host's first stream asked the hello to answer
    bool challenged = false;
    // Goes into the password digest of this connection's hello, so Hello can be called only after
    // it has arrived.
    JoinChallenge challenge{};
    std::vector<std::string> log;
};

// Joins a client session with the owner that records for it. The owner is a member of the same
// object, so it lives as long as the client that points to it.
struct JoinerSession
{
    Joiner owner;
    EMPClient* client = nullptr;
    // Runs before the members are destroyed, so the owner can still take a callback while the
    // client closes. After Leave the pointer is null and nothing is left to do.
    ~JoinerSession()
    {
        if (client != nullptr)
            client->Destroy();
    }
    // Sends one event as a message of its own. The event is handed over: callers pass a new one
    // and do not use it afterwards.
    void Send(MPEvent* event) const
    {
        EMemoryArchive stream;
        WriteMPEventNow(&stream, event);
        client->Send(&stream);
    }
    void Leave()
    {
        client->Destroy();
        // Null marks the joiner as gone: Frame then skips it and the destructor does not destroy
        // the client twice.
        client = nullptr;
    }
};

// Runs the real host in this process next to any number of joiners, all on one thread. Nothing
// moves between them unless a test calls Frame, directly or through PumpUntil or PumpFor.
class GameNetworkSessionTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // With the string table empty a text id is shown as itself, which is why the tests can
        // expect ids such as ID_MULTIPLAYER_LEAVELOBBY in the chat.
        EArchiveStringTable::Create()->Clear();
        mGame = StartGame(0);
        // Port 0 lets the system choose, so tests do not collide with each other or with a running
        // game. Joiners take the real number from the server.
        game_server_port.SetInt(0);
        match_making_port.SetInt(0);
        // A sender that begins with the unit U+0001 marks a system line; player lines keep the
        // sender's name.
        GetInputHooks().showChatLine = [this](const BLWString& sender, const BLWString& text)
        {
            mChat.push_back((sender.GetAt(0) == u'\u0001' ? "system: " : SessionText(sender) + ": ") +
                            SessionText(text));
        };
        GetQueryHooks().showMessageBox = [this](const char* id) { mNotices.push_back(id); };
        mTimeout = ConfigManager::GetInstance()->FindVar("k7_mptimeout");
    }

    void TearDown() override
    {
        // The clients are destroyed first, while the game they talk to still exists; the lobby and
        // the session follow.
        mJoiners.clear();
        CQorLobby::Destroy();
        mGame->LeaveGame(true);
        // Takes back the fixed step that several tests set, so the next test's clock does not
        // start with it.
        GameClock::Instance()->SetFixedStep(0.0);
        // This hook and the query hooks capture the fixture and must not outlive it.
        GetInputHooks().showChatLine = nullptr;
        GetQueryHooks() = QueryHooks();
        game_server_port.SetInt(58282);
        match_making_port.SetInt(12345);
        if (mTimeout != nullptr)
            mTimeout->SetFloat(15.0f);
        k7_gamespeed.SetFloat(1.0f);
        SceneTest::TearDown();
    }

    // The host's lobby with the server running, as the frame drives it.
    void Host(const char16_t* password = u"Secret")
    {
        // The values here are what the tests compare with: the password "Secret" is answered by a
        // digest over "secret", and the content starts with 11, which the admission compares.
        LobbyHostSettings settings;
        settings.mPlayerName = BLWString(u"Host");
        settings.mServerName = BLWString(u"Fire station");
        settings.mPassword = BLWString(password);
        settings.mLanOnly = true;
        settings.mMapName = BLWString(u"city.k7m");
        settings.mContent = {11, 22, 33};
        CQorLobby* lobby = CQorLobby::Create();
        ASSERT_TRUE(lobby->OpenAsHost(settings));
        // The server is started by the lobby's update and not by OpenAsHost itself, so a few
        // frames are allowed for it.
        for (int i = 0; i < 5 && !mGame->HasServer(); ++i)
            Frame();
        ASSERT_TRUE(mGame->HasServer());
        ASSERT_EQ(mGame->GetGameType(), 7);
    }

    // One frame of the host: its lobby, then the network.
    void Frame()
    {
        // Some tests run without a lobby, so it is looked up in each frame.
        if (CQorLobby* lobby = CQorLobby::GetInstance())
            lobby->Update();
        mGame->PumpNetworkNow();
        // Joiners are updated after the host, so what the host sends in this frame may already
        // arrive in it. Those that left have no client any more.
        for (const auto& joiner : mJoiners)
            if (joiner->client != nullptr)
                joiner->client->Update();
    }

    bool PumpUntil(const std::function<bool()>& done)
    {
        // At most 5000 frames, about 5 seconds at the least, so a condition that never comes fails
        // the test instead of hanging it.
        for (int i = 0; i < 5000 && !done(); ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void PumpFor(int frames)
    {
        // Used to show that something does not happen: the frames give it the time it would need.
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A new connection with its challenge, before its hello.
    JoinerSession* Connect()
    {
        // Each joiner has its own allocation, so the pointer returned here, and the client's
        // pointer to its owner, stay valid when the vector grows.
        mJoiners.push_back(std::make_unique<JoinerSession>());
        JoinerSession* joiner = mJoiners.back().get();
        joiner->client = new EMPClient("127.0.0.1", mGame->GetServer()->GetPort(), &joiner->owner);
        // The host sends the challenge first, unasked. Waiting for it here lets every caller build
        // a digest right away.
        EXPECT_TRUE(PumpUntil([&] { return joiner->owner.challenged; }));
        return joiner;
    }

    // The hello the host would accept from the joiner under that name.
    MPHelloEvent* Hello(const JoinerSession* joiner, const char16_t* name,
                        const char16_t* password = u"secret") const
    {
        auto* hello = new MPHelloEvent();
        // Takes version, modification and content from the game that is also the host, so the
        // hello matches by default and a test changes only what it wants refused.
        QOR::FillHello(*mGame, hello);
        hello->mPlayerName = BLWString(name);
        // The digest is made with this connection's challenge, so a hello built for one joiner is
        // not valid from another.
        hello->mPassword = DigestJoinPassword(BLWString(password), joiner->owner.challenge);
        return hello;
    }

    JoinerSession* Admit(const char16_t* name, const char16_t* password = u"secret")
    {
        JoinerSession* joiner = Connect();
        joiner->Send(Hello(joiner, name, password));
        const std::string line = "server Fire station";
        // The server name is sent only to admitted clients, so hearing it proves the admission.
        // The lobby's rows may still be on their way.
        EXPECT_TRUE(PumpUntil([&] { return joiner->owner.Heard(line); }));
        return joiner;
    }

    static void AdvanceClock(double seconds)
    {
        GameClock* clock = GameClock::Instance();
        // The step is given as a rate per second, so 1 / seconds makes the next single Advance
        // cover the whole span: 100 seconds are a rate of 0.01. The rate stays set after the call.
        clock->SetFixedStep(1.0 / seconds);
        clock->Advance();
    }

    QOR::Game* mGame = nullptr;
    ConsoleVar* mTimeout = nullptr;
    std::vector<std::unique_ptr<JoinerSession>> mJoiners;
    // Chat lines in the order shown, system lines with "system: " in front.
    std::vector<std::string> mChat;
    // The text ids of the message boxes the game asked for.
    std::vector<std::string> mNotices;
};

TEST_F(GameNetworkSessionTest, ClientsGetTheirNumbersInHelloOrderAndAreAnnouncedOnceAdmitted)
{
    Host();
    JoinerSession* first = Connect();
    JoinerSession* second = Connect();
    // before its hello a connection is nobody: no number, no player
    PumpFor(20);
    EXPECT_TRUE(first->owner.log.empty());
    EXPECT_TRUE(second->owner.log.empty());
    EXPECT_EQ(mGame->CountPlayers(), 1);

    // the number comes first, then the session
    second->Send(Hello(second, u"Anna"));
    // The second connection speaks first and becomes player 1, so numbers follow the hellos and
    // not the connections.
    ASSERT_TRUE(PumpUntil([&] { return second->owner.Heard("row 1 Anna"); }));
    // Compares the first three lines exactly: the client must know its own number before it is
    // told about the lobby's rows.
    EXPECT_EQ(std::vector<std::string>(second->owner.log.begin(), second->owner.log.begin() + 3),
              (std::vector<std::string>{"id 1", "server Fire station", "row 0 Host ready"}));
    // The console counts seated clients from 0 while player numbers start at 1, so client[0] is
    // player 1.
    EXPECT_TRUE(mConsole->Has("client[0] from 127.0.0.1:"));
    EXPECT_EQ(SessionText(mGame->GetPlayerSlot(1)->GetName()), "Anna");
    EXPECT_EQ(mGame->CountPlayers(), 2);
    // the first has not said hello: it hears nothing of the session
    PumpFor(20);
    EXPECT_TRUE(first->owner.log.empty());
    first->Send(Hello(first, u"Berta"));
    ASSERT_TRUE(PumpUntil([&] { return first->owner.Heard("row 2 Berta"); }));
    // The number must be the very first thing the late joiner hears, although the lobby was
    // already running.
    EXPECT_EQ(first->owner.log.front(), "id 2");

    // a second hello changes nothing
    second->Send(Hello(second, u"Clara"));
    PumpFor(20);
    // Clara's hello came over a connection that already has a player, so the name stays and the
    // connection is not dropped either.
    EXPECT_EQ(SessionText(mGame->GetPlayerSlot(1)->GetName()), "Anna");
    EXPECT_FALSE(second->owner.Heard("lost"));
}

TEST_F(GameNetworkSessionTest, TheAdmissionRefusesEachFaultWithItsTextInOrder)
{
    // Each case starts from a hello the host would accept, and change spoils one or two things in
    // it. A null reason means the hello must still be admitted.
    struct Case
    {
        const char* what;
        std::function<void(MPHelloEvent*, const JoinChallenge&)> change;
        const char* reason; // null: admitted
    };
    // Rows with two faults fix the order of the checks: version before modification, and content
    // before password. Other rows mark limits: 32 units are a valid name and 33 are not, and a
    // surrogate pair passes where a lone surrogate fails.
    const Case cases[] = {
        {"all as the host's", [](MPHelloEvent*, const JoinChallenge&) {}, nullptr},
        {"version type in other case",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mVersionType.ToUpper(); }, nullptr},
        {"another major version",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mVersionMajor = BLString("9"); },
         "ID_MULTIPLAYER_WRONGVERSION"},
        {"another minor version and mod",
         [](MPHelloEvent* h, const JoinChallenge&)
         {
             h->mVersionMinor = BLString("7");
             // The modification is wrong too, but the version is looked at first and decides the
             // reason.
             h->mModName = BLWString(u"other");
         },
         "ID_MULTIPLAYER_WRONGVERSION"},
        {"an older client's hello, without the join version",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mJoinVersion = 0; }, "ID_MULTIPLAYER_WRONGVERSION"},
        {"another mod", [](MPHelloEvent* h, const JoinChallenge&) { h->mModName = BLWString(u"other"); },
         "ID_MULTIPLAYER_WRONGMOD"},
        {"the compared content value", [](MPHelloEvent* h, const JoinChallenge&) { h->mContent[0] = 12; },
         "ID_MULTIPLAYER_CONTENTMISMATCH"},
        {"a content value not compared", [](MPHelloEvent* h, const JoinChallenge&) { h->mContent[2] = 99; },
         nullptr},
        {"content and password",
         [](MPHelloEvent* h, const JoinChallenge&)
         {
             // The host has 11 here, so 12 is a mismatch; together with the missing password it
             // shows which of the two is reported.
             h->mContent[0] = 12;
             h->mPassword = BLWString();
         },
         "ID_MULTIPLAYER_CONTENTMISMATCH"},
        {"password in other case",
         [](MPHelloEvent* h, const JoinChallenge& sent)
         { h->mPassword = DigestJoinPassword(BLWString(u"SECRET"), sent); },
         nullptr},
        {"wrong password",
         [](MPHelloEvent* h, const JoinChallenge& sent)
         { h->mPassword = DigestJoinPassword(BLWString(u"guess"), sent); },
         "ID_MULTIPLAYER_WRONGPASSWORD"},
        {"a digest over another connection's challenge",
         [](MPHelloEvent* h, const JoinChallenge& sent)
         {
             JoinChallenge other = sent;
             // One flipped bit makes it a different challenge. The password is right, yet the
             // digest must be refused, so a digest cannot be used again on another connection.
             other[0] ^= 1;
             h->mPassword = DigestJoinPassword(BLWString(u"secret"), other);
         },
         "ID_MULTIPLAYER_WRONGPASSWORD"},
        {"password in clear",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPassword = BLWString(u"Secret"); },
         "ID_MULTIPLAYER_WRONGPASSWORD"},
        {"empty name", [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name with ';'",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"a;alive=0"); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name with a control unit",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"\u0001Host"); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name of 33 units",
         [](MPHelloEvent* h, const JoinChallenge&)
         { h->mPlayerName = BLWString(std::u16string(33, u'n').c_str()); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name of 32 units",
         [](MPHelloEvent* h, const JoinChallenge&)
         { h->mPlayerName = BLWString(std::u16string(32, u'n').c_str()); },
         nullptr},
        {"name with a right-to-left override",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"Ann\u202Ea"); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name with a C1 control",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"Ann\u0085a"); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name with a lone surrogate",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"Ann\xD83D"); },
         "ID_MULTIPLAYER_INVALIDNAME"},
        {"name with a surrogate pair",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"Ann\U0001F692"); },
         nullptr},
        {"the host's name",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"Host"); },
         "ID_MULTIPLAYER_DUPLICATE_NAME"},
        {"the host's name in other case",
         [](MPHelloEvent* h, const JoinChallenge&) { h->mPlayerName = BLWString(u"host"); }, nullptr},
    };
    // a refused password makes the address wait: the cases come later
    const FakeNetClock clock;
    Host();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JoinerSession* joiner = Connect();
        MPHelloEvent* hello = Hello(joiner, u"Guest");
        c.change(hello, joiner->owner.challenge);
        // Read before Send, which hands the event over.
        const std::string name = SessionText(hello->mPlayerName);
        joiner->Send(hello);
        if (c.reason != nullptr)
        {
            ASSERT_TRUE(PumpUntil([&] { return joiner->owner.Heard("lost"); }));
            // The log must hold exactly these two lines: a refused client gets no number and
            // learns nothing of the lobby.
            EXPECT_EQ(joiner->owner.log,
                      (std::vector<std::string>{std::string("reason ") + c.reason, "lost"}));
            EXPECT_EQ(mGame->CountPlayers(), 1);
        }
        else
        {
            // Always row 1, because the case before has freed that slot again.
            ASSERT_TRUE(PumpUntil([&] { return joiner->owner.Heard("row 1 " + name); }));
            EXPECT_EQ(SessionText(mGame->GetPlayerSlot(1)->GetName()), name);
            joiner->Leave();
        }
        // The next case joins as Guest too, so it must wait until this player is gone; otherwise
        // it would be refused as a duplicate or seated in another slot.
        ASSERT_TRUE(PumpUntil([&] { return mGame->CountPlayers() == 1; }));
        // Moves the transport's clock past the longest wait a refused password can cause, so the
        // next joiner from the same address is answered at once.
        clock.Advance(EMPServer::kLongestPasswordWaitSeconds);
    }
}

TEST_F(GameNetworkSessionTest, NamesThatDifferOnlyInCaseAreTwoPlayersAndAnExactCopyIsRefused)
{
    // No password on the host, so the joiners send digests over an empty text.
    Host(u"");
    Admit(u"Anna", u"");
    JoinerSession* other = Connect();
    other->Send(Hello(other, u"anna", u""));
    // "anna" is seated next to "Anna" as player 2; only an exact copy of a name counts as a
    // duplicate.
    ASSERT_TRUE(PumpUntil([&] { return other->owner.Heard("row 2 anna"); }));
    JoinerSession* copy = Connect();
    copy->Send(Hello(copy, u"Anna", u""));
    ASSERT_TRUE(PumpUntil([&] { return copy->owner.Heard("lost"); }));
    EXPECT_TRUE(copy->owner.Heard("reason ID_MULTIPLAYER_DUPLICATE_NAME"));
}

TEST_F(GameNetworkSessionTest, AConnectionThatNeverSaysHelloIsDroppedAtTheHelloDeadline)
{
    // Two clocks are at work: this one drives the connections and the hello deadline, while
    // GameClock drives the time-out in a match. The test moves each on its own.
    const FakeNetClock clock;
    Host();
    // Far shorter than the 100 seconds that pass on the game's clock, so the admitted player would
    // be dropped if the time-out applied in the lobby.
    mTimeout->SetFloat(0.5f);
    GameClock::Instance()->SetFixedStep(1000.0);
    JoinerSession* silent = Connect();
    JoinerSession* admitted = Admit(u"Anna");
    // the game's time-out does not count for it; the session's deadline does
    AdvanceClock(100.0);
    // Stops 0.1 seconds before the deadline, where the connection must still stand; the 0.2 added
    // later carry it 0.1 beyond.
    clock.Advance(EMPServer::kHelloDeadlineSeconds - 0.1);
    PumpFor(30);
    EXPECT_FALSE(silent->owner.Heard("lost"));
    clock.Advance(0.2);
    ASSERT_TRUE(PumpUntil([&] { return silent->owner.Heard("lost"); }));
    // No number and no lobby line: the host gives the reason and closes, nothing else.
    EXPECT_EQ(silent->owner.log,
              (std::vector<std::string>{"reason ID_MULTIPLAYER_CONNECTION_BROKEN", "lost"}));
    // outside a match the admitted player does not time out
    PumpFor(30);
    EXPECT_FALSE(admitted->owner.Heard("lost"));
    EXPECT_TRUE(mGame->GetPlayerSlot(1)->IsConnected());
}

TEST_F(GameNetworkSessionTest, InAMatchSilenceCountsAfterTheFirstMinuteAndNotWhilePaused)
{
    struct Case
    {
        double sinceStart;
        double silence;
        bool paused;
        bool dropped;
    };
    // The time-out is set to 0.5 seconds, yet 1.9 seconds of silence are accepted and 2.0 are not,
    // so 2 seconds are the least that counts. In the first row even 30 seconds do no harm, because
    // only 59 have passed since the start.
    const Case cases[] = {
        {59.0, 30.0, false, false}, // the first minute: nobody times out
        {120.0, 1.9, false, false},
        {120.0, 2.0, false, true},
        {120.0, 30.0, true, false}, // a network-paused player is exempt
    };
    Host();
    mTimeout->SetFloat(0.5f);
    GameClock* clock = GameClock::Instance();
    clock->SetFixedStep(1000.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sinceStart) + " " + std::to_string(c.silence));
        JoinerSession* joiner = Admit(u"Anna");
        // The time-out applies in a match only, so the type is changed after the joiner was
        // admitted in the lobby.
        mGame->SetGameType(3);
        EPlayerInfo* player = mGame->GetPlayerSlot(1);
        if (c.paused)
            player->SetNetworkPaused();
        // the match began `sinceStart` seconds ago, the last message came
        // `silence` seconds ago
        mGame->BeginPlay();
        // BeginPlay takes the start time from the clock, so the clock moves after it. The last
        // message is then dated back from the new time: 120 seconds in, a silence of 2 puts it at
        // 118.
        AdvanceClock(c.sinceStart);
        player->SetLastHeard(clock->GetTime() - c.silence);
        // Checked at once, before a frame can receive a message from the joiner and renew the time
        // it was last heard.
        mGame->NetworkReceive();
        // The result of the wait is not needed here; the comparison below also fails if the client
        // was never dropped.
        if (c.dropped)
            PumpUntil([&] { return joiner->owner.Heard("lost"); });
        else
            PumpFor(50);
        EXPECT_EQ(joiner->owner.Heard("reason ID_MULTIPLAYER_CONNECTION_BROKEN"), c.dropped);
        if (!c.dropped)
            joiner->Leave();
        // The slot has to be free before the next case, which expects Anna in slot 1 again.
        ASSERT_TRUE(PumpUntil([&] { return mGame->CountPlayers() == 1; }));
        // Back to the lobby, where the next case's joiner is admitted.
        mGame->SetGameType(7);
    }
}

TEST_F(GameNetworkSessionTest, LeavingShowsTheLobbyOrMatchTextToEveryoneAndPassesTheTurn)
{
    Host();
    JoinerSession* anna = Admit(u"Anna");
    JoinerSession* berta = Admit(u"Berta");
    JoinerSession* clara = Admit(u"Clara");
    // In the lobby, type 7, the leaving text is ID_MULTIPLAYER_LEAVELOBBY; after the change to
    // type 3 below it is ID_MULTIPLAY_LEAVE.
    anna->Leave();
    ASSERT_TRUE(PumpUntil([&] { return berta->owner.Heard("left 1 ID_MULTIPLAYER_LEAVELOBBY"); }));
    EXPECT_EQ(mChat, std::vector<std::string>{"system: ID_MULTIPLAYER_LEAVELOBBY"});
    EXPECT_FALSE(mGame->GetPlayerSlot(1)->IsConnected());

    // in the match Berta holds the turn and leaves: the next in use gets it
    mGame->SetGameType(3);
    mGame->SetActivePlayer(2);
    berta->Leave();
    ASSERT_TRUE(PumpUntil([&] { return clara->owner.Heard("left 2 ID_MULTIPLAY_LEAVE"); }));
    EXPECT_EQ(mChat.back(), "system: ID_MULTIPLAY_LEAVE");
    // The search goes on from slot 2 and finds Clara in slot 3; slot 1 has been empty since Anna
    // left.
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 3);
    EXPECT_TRUE(mConsole->Has("client[1] disconnected"));
}

TEST_F(GameNetworkSessionTest, StoppingTheServerTellsEveryClientWhyAndEndsTheSession)
{
    Host();
    JoinerSession* anna = Admit(u"Anna");
    JoinerSession* berta = Admit(u"Berta");
    // Drops what the joining may have written, so the empty chat at the end speaks for the stop
    // alone.
    mChat.clear();
    mGame->StopServer();
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_FALSE(mGame->HasServer());
    EXPECT_EQ(mGame->CountPlayers(), 0);
    for (JoinerSession* joiner : {anna, berta})
    {
        // The host's server is already gone here. The joiners still read what was sent before the
        // close, so the reason must reach them ahead of the loss.
        ASSERT_TRUE(PumpUntil([&] { return joiner->owner.Heard("lost"); }));
        EXPECT_TRUE(joiner->owner.Heard("reason ID_MULTIPLAYER_SERVERCLOSED"));
    }
    // nobody left: the session ended
    EXPECT_TRUE(mChat.empty());
}

TEST_F(GameNetworkSessionTest, ABusyPortOrABadNameLeavesNoServer)
{
    // A second server on a free port occupies it, so that the game's own start on the same number
    // has to fail.
    EMPServer* other = new EMPServer(0, mGame);
    ASSERT_TRUE(other->IsListening());
    game_server_port.SetInt(other->GetPort());
    EXPECT_FALSE(mGame->StartServer(BLWString(u"Host")));
    // A failed start must undo everything: type 0, no server, and the host's own slot not left
    // connected.
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_FALSE(mGame->HasServer());
    EXPECT_EQ(mGame->CountPlayers(), 0);
    EXPECT_TRUE(mConsole->Has("?game server could not open port " + std::to_string(other->GetPort())));
    other->Destroy();

    // Back to a port the system chooses, so the failures below can come only from the name.
    game_server_port.SetInt(0);
    // '=' and ';' have a meaning in the game information's text, and the other two names contain
    // control characters. Each must be refused before a server exists.
    for (const char16_t* name : {u"a=b", u"semi;colon", u"line\nbreak", u"\u001b(10)red"})
    {
        mNotices.clear();
        EXPECT_FALSE(mGame->StartServer(BLWString(name)));
        EXPECT_FALSE(mGame->HasServer());
        EXPECT_EQ(mNotices, std::vector<std::string>{"ID_MULTIPLAYER_INVALIDNAME"});
    }
}

TEST_F(GameNetworkSessionTest, OnlyTheTurnHolderPassesTheTurnOn)
{
    Host();
    Admit(u"Anna");
    Admit(u"Berta");
    mGame->SetGameType(3);
    mGame->SetActivePlayer(1);
    // Starting with player 1 active: sender 2 is ignored, -1 is ignored, 1 passes to 2, and 2
    // passes on past the empty slot 3 to 0.
    struct Case
    {
        int32_t sender;
        int32_t active;
    };
    // Berta (2) does not hold the turn; then Anna does and passes it on
    for (const Case& c : {Case{2, 1}, Case{-1, 1}, Case{1, 2}, Case{2, 0}})
    {
        // Executed directly with a sender set by hand, so no client has to send it.
        MPNextActivePlayerEvent next;
        next.SetSender(c.sender);
        next.Execute();
        EXPECT_EQ(mGame->GetActivePlayerIndex(), c.active) << c.sender;
    }
}

TEST_F(GameNetworkSessionTest, ReassignedUnitsAreDealtInTurnAndCrewsFollowTheirVehicle)
{
    // players 0 and 3 remain; 2 has left (its record is reset first)
    mGame->GetPlayerSlot(0)->SetConnected(true);
    mGame->GetPlayerSlot(3)->SetConnected(true);
    auto vehicle = [&](int32_t owner)
    {
        // Actors are dealt in the order they are added here, so that order is part of what is
        // expected below.
        auto* v = static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
        v->SetOwner(owner);
        return v;
    };
    auto person = [&](int32_t owner, const EVehicle* in)
    {
        auto* p = static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        p->SetOwner(owner);
        p->SetVehicle(in);
        return p;
    };
    EVehicle* a = vehicle(2);
    EVehicle* other = vehicle(0);
    EVehicle* b = vehicle(2);
    EVehicle* c = vehicle(2);
    EPerson* inC = person(2, c);
    EPerson* inA = person(2, a);
    EPerson* free1 = person(2, nullptr);
    EPerson* free2 = person(2, nullptr);
    EPerson* stranger = person(0, b);
    // Vehicles of player 2 go to 3, 0 and 3 in turn. The vehicle of player 0 between them uses up
    // no turn; otherwise b would go to 3.
    QOR::ReassignUnits(*mGame, 2);
    // vehicles in turn from the player after 2: 3, 0, 3
    EXPECT_EQ(a->GetOwner(), 3);
    EXPECT_EQ(b->GetOwner(), 0);
    EXPECT_EQ(c->GetOwner(), 3);
    EXPECT_EQ(other->GetOwner(), 0);
    // Both crew members end with the owner of the vehicle they sit in, c and a, so no vehicle is
    // split from its crew.
    EXPECT_EQ(inC->GetOwner(), 3);
    EXPECT_EQ(inA->GetOwner(), 3);
    // the deal went on with each person: 3, 0, then 3 again
    EXPECT_EQ(free1->GetOwner(), 0);
    EXPECT_EQ(free2->GetOwner(), 3);
    // This person belonged to player 0 from the start and is not part of the deal.
    EXPECT_EQ(stranger->GetOwner(), 0);
}

TEST_F(GameNetworkSessionTest, TheStartEventLeavesInTheFrameOfTheMatchsStart)
{
    Host();
    JoinerSession* anna = Admit(u"Anna");
    // Lets the lobby's remaining rows arrive before the log is emptied.
    PumpFor(10);
    anna->owner.log.clear();
    mGame->SetGameType(1);
    // Any value other than 0 will do, to show that StartMatch sets the tick back.
    mGame->SetTick(40);
    mGame->StartMatch();
    EXPECT_EQ(mGame->GetGameType(), 3);
    EXPECT_EQ(mGame->GetTick(), 0);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 0);
    // Event 73 is the match's start and 51 the turn. The joiner has no own line for them and logs
    // the bare id.
    ASSERT_TRUE(PumpUntil([&] { return anna->owner.Heard("event 51"); }));
    // the start first, then the turn (lobby rows may still be on their way)
    const std::vector<std::string>& log = anna->owner.log;
    const auto start = std::find(log.begin(), log.end(), "event 73");
    const auto turn = std::find(log.begin(), log.end(), "event 51");
    // A start that never arrived would leave its iterator at the end of the log, which is not
    // before turn, so that case fails as well.
    EXPECT_TRUE(start < turn);
}

TEST_F(GameNetworkSessionTest, AClientStartsItsMatchOnTheHostsWordAndReportsOnlyAMapThatLoaded)
{
    std::vector<std::string> calls;
    SessionHooks& hooks = GetSessionHooks();
    // The hooks hold references to calls, a local of this test, so they are emptied in its last
    // line.
    hooks.setLoadingFinished = [&] { calls.push_back("loaded"); };
    hooks.closeLoadingScreen = [&] { calls.push_back("closed"); };
    mGame->SetGameType(8);
    // The name leads out of the map folder and is not loaded, so no report may be queued for the
    // server.
    MPLoadMapEvent(2, 3, BLWString(u"../outside")).Execute();
    EXPECT_EQ(mGame->GetEventsToServer().GetCount(), 0);
    calls.clear();
    // Type 4 becomes 6 with the host's start event, the tick returns to 0, and the loading screen
    // is first finished and then closed.
    mGame->SetGameType(4);
    mGame->SetTick(12);
    MPStartMatchEvent().Execute();
    EXPECT_EQ(mGame->GetGameType(), 6);
    EXPECT_EQ(mGame->GetTick(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "closed"}));
    // a host does not take the client's events
    mGame->SetGameType(3);
    // On a host, type 3, the same event changes nothing.
    MPStartMatchEvent().Execute();
    EXPECT_EQ(mGame->GetGameType(), 3);
    GetSessionHooks() = SessionHooks();
}

TEST_F(GameNetworkSessionTest, APlayersViewSquareMarksTheActorsItOverlaps)
{
    struct Case
    {
        float minX, minY, maxX, maxY;
        bool seen;
    };
    // the view at (1000, 1000): the square from -3000 to 5000 on both axes
    const Case cases[] = {
        {100, 100, 200, 200, true},          // inside
        {4900, 0, 5100, 50, true},           // across an edge
        {5000, 0, 5200, 50, true},           // touching an edge
        {5001, 0, 5200, 50, false},          // just beyond
        {-3100, -3100, -3001, -3001, false}, // beyond a corner
        {0, -9000, 10, -3000, true},         // touching from below, longer than the square
        {-9000, -9000, 9000, 9000, true},    // around the whole square
    };
    std::vector<EActor*> actors;
    for (const Case& c : cases)
    {
        EActor* actor = mScene->AddActor(new EVehicle(), false);
        // Emptied first, so that the box is exactly the span of the two corners given next.
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(kit::Vector(c.minX, c.minY, 0.0f), kit::Vector(c.maxX, c.maxY, 100.0f));
        actors.push_back(actor);
    }
    // The view reaches 4000 units to each side: 1000 - 4000 = -3000 and 1000 + 4000 = 5000. A box
    // that only touches the border is still seen.
    mGame->SetPlayerView(kit::Vector(1000.0f, 1000.0f, 0.0f, 1.0f), 2);
    for (size_t k = 0; k < actors.size(); ++k)
    {
        // Each player has one bit, so player 2's is bit 2 with the value 4. The check after this
        // one makes sure that no other bit was set.
        EXPECT_EQ((actors[k]->GetNetInterest() >> 2) & 1, cases[k].seen ? 1 : 0) << k;
        EXPECT_EQ(actors[k]->GetNetInterest() & ~4, 0) << "another player's bit " << k;
    }
    EXPECT_EQ(mGame->GetPlayerCamera(2).x, 0.0f) << "the command position stays apart";
    // the view moves away: every bit of player 2 goes
    mGame->SetPlayerView(kit::Vector(100000.0f, 100000.0f, 0.0f, 1.0f), 2);
    for (EActor* actor : actors)
        EXPECT_EQ(actor->GetNetInterest(), 0);
}

TEST_F(GameNetworkSessionTest, TheSkipRuleSendsEveryThirdTickInAMatchAndEveryTickOtherwise)
{
    struct Case
    {
        int32_t type;
        float speed;
        std::vector<int32_t> ticks;
        std::vector<int32_t> sent;
    };
    // In a match at normal speed a send needs three ticks since the last one; at speed 0.25 every
    // tick sends. In the row that jumps back, 3 is sent and 4 skipped, 1 lies before 3 and is sent
    // at once, 2 is skipped, and 4 is three after 1 and is sent. Type 6, the client in a match,
    // follows the same rule as the host.
    const Case cases[] = {
        {3, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 3, 6}},
        {3, 0.25f, {0, 1, 2, 3}, {0, 1, 2, 3}},
        // a tick that jumps back (a loaded game) sends at once
        {3, 1.0f, {0, 3, 4, 1, 2, 4}, {0, 3, 1, 4}},
        // outside a match every frame sends
        {1, 1.0f, {0, 1, 2}, {0, 1, 2}},
        {6, 1.0f, {0, 1, 2, 3, 4}, {0, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.speed));
        mGame->SetGameType(c.type);
        k7_gamespeed.SetFloat(c.speed);
        // a send empties the side's queue; a skipped tick leaves the marker
        MPEventQueue& queue = mGame->IsHost() ? mGame->GetEventsToClients() : mGame->GetEventsToServer();
        std::vector<int32_t> sent;
        for (int32_t tick : c.ticks)
        {
            // Exactly one marker is in the queue before each tick, so an empty queue afterwards
            // means that this tick sent.
            queue.Clear();
            if (mGame->IsHost())
                queue.Push(new MPDummyEvent(tick));
            else
                queue.Push(new MPDummyEvent2(tick));
            mGame->SetTick(tick);
            mGame->NetworkTick();
            if (queue.GetCount() == 0)
                sent.push_back(tick);
        }
        // Removes a marker a skipped tick left behind. The next row begins at tick 0 again, behind
        // the last tick sent, so it starts with a send whatever the row before did.
        queue.Clear();
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(GameNetworkSessionTest, AnswersFromTheFutureAndBackwardSpeedsAreIgnored)
{
    mGame->SetGameType(3);
    mGame->GetPlayerSlot(1)->SetConnected(true);
    // A known value, so that an ignored answer can be told from one that was counted.
    mGame->SetPlayerPing(40.0f, 1);
    const double now = GameClock::Instance()->GetTime();
    // A time stamp ahead of the clock would give a negative round trip, so the old ping of 40 has
    // to stay.
    MPAckPingEvent future(now + 5.0);
    future.SetSender(1);
    future.Execute();
    EXPECT_EQ(mGame->GetPlayerPing(1), 40.0f);
    MPAckPingEvent past(now - 0.25);
    past.SetSender(1);
    past.Execute();
    // The answer is 0.25 seconds old, which is 250 ms; the clock may have moved on a little, so a
    // larger value is accepted.
    EXPECT_GE(mGame->GetPlayerPing(1), 250.0f);

    mGame->SetGameType(6);
    k7_gamespeed.SetFloat(2.0f);
    // A negative speed is ignored and 2.0 stays, while the 0.5 that follows is taken over.
    MPChangeSpeedEvent(-1.0f).Execute();
    EXPECT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    MPChangeSpeedEvent(0.5f).Execute();
    EXPECT_EQ(k7_gamespeed.GetFloat(), 0.5f);
}

TEST_F(GameNetworkSessionTest, ASystemLineNeverUsesATextIdFromTheWireAsAFormat)
{
    mGame->SetGameType(6);
    mGame->GetPlayerSlot(2)->SetConnected(true);
    mGame->GetPlayerSlot(2)->SetName(BLWString(u"Anna"));
    // Used as a format, this text would read arguments that do not exist and %n would write
    // through one. It must appear in the chat letter for letter.
    MPOnPlayerDisconnectedEvent(BLString("%s%n%s"), 2).Execute();
    EXPECT_EQ(mChat, std::vector<std::string>{"system: %s%n%s"});
    EXPECT_FALSE(mGame->GetPlayerSlot(2)->IsConnected());
    // a player outside 0 to 3 is nobody
    MPOnPlayerDisconnectedEvent(BLString("ID_MULTIPLAY_LEAVE"), 4).Execute();
    MPOnPlayerDisconnectedEvent(BLString("ID_MULTIPLAY_LEAVE"), -1).Execute();
    EXPECT_EQ(mChat.size(), 1u);
}

// The game as the joining side, against a bare host session.
class FakeHost : public IMPSessionOwner
{
public:
    int32_t GetSessionGameType() const override { return 7; }
    int32_t CountSessionPlayers() const override { return 1; }
    int32_t GetSessionMaxPlayers() const override { return 4; }
    void WriteDisconnectionReason(const char* reason, EMemoryArchive* stream) override
    {
        // Written in the form the real host uses, so the game reads it as the reason of its
        // disconnection.
        WriteMPEventNow(stream, new MPDisconnectionReasonEvent(BLString(reason)));
    }
    int32_t GetBandwidthAdaptionMethod() const override { return 1; }
    bool IsNetCompressionOn() const override { return true; }
    void OnClientConnected(int32_t) override { ++connections; }
    void OnClientDisconnected(int32_t) override { --connections; }
    void OnMessageFromClient(int32_t, EMemoryArchive* stream) override
    {
        int32_t id = -1;
        // Reads event after event like the joiner does and stops at the first one it cannot read,
        // since what follows has no known start.
        while (stream->ReadInt(&id) > 0)
        {
            std::unique_ptr<MPEvent> event(CreateMPEvent(id));
            if (event == nullptr || !event->Read(stream))
                return;
            // Only hellos are kept: release passes the object on to the list, and any other event
            // is freed at the end of its round. The cast's check comes first, so the static cast
            // always meets a real hello.
            if (dynamic_cast<MPHelloEvent*>(event.get()) != nullptr)
                hellos.emplace_back(static_cast<MPHelloEvent*>(event.release()));
        }
    }
    // the challenge as the game's host sends it
    void WriteJoinChallenge(const JoinChallenge& challenge, EMemoryArchive* stream) override
    {
        WriteMPEventNow(stream, new MPJoinChallengeEvent(challenge));
        // Kept so that a test can compute the digest the client should have answered with.
        challenges.push_back(challenge);
    }
    // every connection that says anything is seated
    MPJoinAnswer OnJoinRequest(const char*, const JoinChallenge&, EMemoryArchive* stream,
                               const char**) override
    {
        // The hello arrives with the join request and not as a later message, so it is read here;
        // -1 stands for a client that has no number yet.
        OnMessageFromClient(-1, stream);
        return MPJoinAnswer::kSeat;
    }
    void OnConnectedToServer(bool) override {}
    void OnMessageFromServer(EMemoryArchive*) override {}
    void OnServerConnectionLost() override {}

    int32_t connections = 0;
    std::vector<JoinChallenge> challenges;
    std::vector<std::unique_ptr<MPHelloEvent>> hellos;
};

TEST_F(GameNetworkSessionTest, AJoiningClientSaysHelloWithTheDigestAndLeavesOnTheHostsReason)
{
    FakeHost owner;
    auto* host = new EMPServer(0, &owner);
    ASSERT_TRUE(host->IsListening());
    // The client's port comes from the same console variable as the host's, so it is pointed at
    // the bare server.
    game_server_port.SetInt(host->GetPort());
    mGame->SetLocalPlayerName(BLWString(u"Anna"));
    // Entered with a capital letter; the digest expected below is made from "secret", so the
    // client's digest must not depend on letter case.
    mGame->SetServerPassword(BLWString(u"Secret"));
    mGame->SetMapVersions(1, 2, 3);
    ASSERT_TRUE(mGame->StartClient(BLString("127.0.0.1")));
    EXPECT_EQ(mGame->GetGameType(), 8);
    // Both ends run on this thread; without the host's Update the client would get neither its
    // challenge nor an answer.
    const auto step = [&]
    {
        host->Update();
        mGame->PumpNetworkNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 5000 && owner.hellos.empty(); ++i)
        step();
    ASSERT_EQ(owner.hellos.size(), 1u);
    const MPHelloEvent& hello = *owner.hellos[0];
    EXPECT_EQ(SessionText(hello.mPlayerName), "Anna");
    // the digest answers the challenge this connection was sent
    ASSERT_EQ(owner.challenges.size(), 1u);
    EXPECT_EQ(SessionText(hello.mPassword),
              SessionText(DigestJoinPassword(BLWString(u"secret"), owner.challenges[0])));
    EXPECT_EQ(hello.mJoinVersion, kMPJoinWireVersion);
    // These are the three map versions set before the start, in the same order.
    EXPECT_EQ(hello.mContent, (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_TRUE(mConsole->Has("connected to server at 127.0.0.1:" + std::to_string(host->GetPort())));

    // the host refuses: the client leaves and shows why, once
    EMemoryArchive reason;
    owner.WriteDisconnectionReason("ID_MULTIPLAYER_WRONGPASSWORD", &reason);
    // The reason goes out before the disconnect, otherwise the client would learn only that the
    // connection was lost.
    host->SendToClient(0, &reason);
    host->DisconnectClient(0);
    for (int i = 0; i < 5000 && mGame->GetGameType() != 0; ++i)
        step();
    // More steps after the client has left, to show that the closed connection does not bring a
    // second notice.
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_TRUE(mConsole->Has("disconnected because ID_MULTIPLAYER_WRONGPASSWORD"));
    EXPECT_EQ(mNotices, std::vector<std::string>{"ID_MULTIPLAYER_WRONGPASSWORD"});
    EXPECT_TRUE(mGame->IsSessionEnded());
    host->Destroy();
}

// A host of the older handshake: its first word numbers the client.
class OlderHost : public FakeHost
{
public:
    void WriteJoinChallenge(const JoinChallenge&, EMemoryArchive* stream) override
    {
        // Sends a client number where the current handshake sends a challenge. The client must
        // take that as another version and not wait for a challenge.
        WriteMPEventNow(stream, new MPSetClientIdEvent(1));
    }
};

TEST_F(GameNetworkSessionTest, AClientOfAnOlderHostLeavesWithTheWrongVersionNotice)
{
    OlderHost owner;
    auto* host = new EMPServer(0, &owner);
    ASSERT_TRUE(host->IsListening());
    game_server_port.SetInt(host->GetPort());
    mGame->SetLocalPlayerName(BLWString(u"Anna"));
    ASSERT_TRUE(mGame->StartClient(BLString("127.0.0.1")));
    for (int i = 0; i < 5000 && mGame->GetGameType() != 0; ++i)
    {
        host->Update();
        mGame->PumpNetworkNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_EQ(mNotices, std::vector<std::string>{"ID_MULTIPLAYER_WRONGVERSION"});
    // Without a challenge there is nothing to answer, so the client must leave without saying
    // hello.
    EXPECT_TRUE(owner.hellos.empty());
    host->Destroy();
}

TEST_F(GameNetworkSessionTest, AClientWhoseServerFallsSilentLeavesWithTheBrokenConnectionNotice)
{
    // No connection is needed: type 6 and the clock alone decide whether the server counts as
    // silent.
    mGame->SetGameType(6);
    mTimeout->SetFloat(0.5f);
    GameClock::Instance()->SetFixedStep(1000.0);
    mGame->BeginPlay();
    // the first minute counts as heard, then 2 seconds of silence at least
    AdvanceClock(59.0);
    // At 59 seconds the first minute still holds, so this call counts as hearing from the server.
    // Silence is measured from here: 1.9 seconds are accepted, and the 0.1 added later reach the 2
    // seconds that end the session.
    mGame->NetworkReceive();
    AdvanceClock(1.9);
    mGame->NetworkReceive();
    EXPECT_FALSE(mGame->IsSessionEnded());
    EXPECT_TRUE(mNotices.empty());
    AdvanceClock(0.1);
    mGame->NetworkReceive();
    EXPECT_TRUE(mGame->IsSessionEnded());
    EXPECT_EQ(mNotices, std::vector<std::string>{"ID_MULTIPLAYER_CONNECTION_BROKEN"});
}

} // namespace
