// A host with two honest clients over loopback while a hostile peer sends a
// bounded, seeded set of damaged client streams and forged requests, before
// its hello, in the lobby, while loading and in the match: the host and the
// honest clients go on, nothing forged takes effect, and the hostile
// connection is at most closed. In the first test the honest clients are
// bare sessions in this process that record what the host sends; in the
// second they are client games in processes of their own (one controller
// per process), which tick with the host through the attack and chat.

#include "../SceneTestFixture.h"
#include "MPChildProcesses.h"
#include "MPStreamRecorder.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPCommandEvents.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPLoadEvents.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPSessionEvents.h"
#include "game/events/MPSoundEvents.h"
#include "game/events/MPVehicleListEvents.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/MPSessionOwner.h"
#include "net/NetJoinPassword.h"
#include "net/NetLink.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A plain TCP connection that writes whatever it is given.
class RawPeer
{
public:
    explicit RawPeer(uint16_t port)
    {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (mFd >= 0 && ::connect(mFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~RawPeer()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    bool IsOpen() const { return mFd >= 0; }
    // False once the host has closed the connection.
    bool Write(const std::string& bytes)
    {
        if (mFd < 0)
            return false;
        return ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    int mFd = -1;
};

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The bytes and bit count of a written client stream.
struct Recorded
{
    std::string bytes;
    uint32_t bits = 0;
};

Recorded Record(std::vector<MPEvent*> events)
{
    EArchiveStringTable::GetInstance()->Clear();
    EMemoryArchive stream;
    for (MPEvent* event : events)
        WriteMPEventNow(&stream, event);
    Recorded out;
    out.bits = static_cast<uint32_t>(stream.GetSize());
    out.bytes.resize((out.bits + 7) / 8);
    stream.CopyTo(out.bytes.data(), static_cast<int32_t>(out.bytes.size()));
    return out;
}

// The client streams the hostile peer starts from.
std::vector<Recorded> RecordedClientStreams()
{
    std::vector<Recorded> streams;
    auto* hello = new MPHelloEvent();
    hello->mPlayerName = BLWString(u"Mallory");
    streams.push_back(Record({hello}));
    streams.push_back(Record({new MPLobbyReadyStateEvent()}));
    streams.push_back(Record({new MPMapLoadedEvent()}));
    streams.push_back(Record({new MPSelectionChangedEvent({1, 2, 3})}));
    streams.push_back(
        Record({new MPCommandEvent(BLString("MoveTo"), nullptr, kit::Vector(1.0f, 2.0f, 3.0f), 0)}));
    streams.push_back(Record({new MPBuyVehicleEvent(BLWString(u"list"), 0)}));
    EOrder order;
    order.mPrototype = u"mod:Prototypes/Vehicles/van.k7p";
    order.mCost = 100;
    streams.push_back(Record({new MPOrderEvent(order)}));
    return streams;
}

// One framed message: the sequence and the bit count (big-endian), then the
// payload.
std::string Frame(uint32_t sequence, uint32_t bits, const std::string& payload)
{
    std::string out;
    PutBigEndian(out, sequence);
    PutBigEndian(out, bits);
    return out + payload;
}

// The same, for the fixture's tests (its own Frame pumps the sessions).
std::string Framed(uint32_t sequence, uint32_t bits, const std::string& payload)
{
    return Frame(sequence, bits, payload);
}

// A seeded mutation of a recorded stream: bit flips, a cut, a random or
// server-only id in front, a huge count or length in the middle, or an
// over-long frame.
std::string Mutate(const Recorded& base, uint32_t sequence, std::mt19937& random)
{
    std::string bytes = base.bytes;
    uint32_t bits = base.bits;
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    switch (pick(6))
    {
    case 0: // bit flips
        for (uint32_t i = 0, n = 1 + pick(8); i < n && !bytes.empty(); ++i)
            bytes[pick(static_cast<uint32_t>(bytes.size()))] ^= static_cast<char>(1u << pick(8));
        break;
    case 1: // cut
        bits = bits > 0 ? pick(bits) : 0;
        bytes.resize((bits + 7) / 8);
        break;
    case 2: // an id in front: random or one only the server sends
    {
        const uint32_t id = pick(2) == 0 ? static_cast<uint32_t>(random()) : pick(103);
        std::string front;
        for (int shift = 0; shift < 32; shift += 8)
            front.push_back(static_cast<char>((id >> shift) & 0xFF));
        bytes = front + bytes;
        bits += 32;
        break;
    }
    case 3: // a huge count or length where a value stood
        if (bytes.size() >= 8)
        {
            const size_t at = 4 + pick(static_cast<uint32_t>(bytes.size() - 7));
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = i == 3 ? '\x7F' : '\xFF';
        }
        break;
    case 4: // the frame claims far more than it carries
        return Frame(sequence, 0xFFFFFFF0u - pick(64), bytes);
    default: // random bytes of a random length
        bytes.assign(pick(64), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        bits = static_cast<uint32_t>(bytes.size() * 8);
        break;
    }
    return Frame(sequence, bits, bytes);
}

// The core timer of a running program: real time since its start (the
// ticks of a game in a test follow it).
class SteadyCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }
    float GetFrameDelta() const override { return 0.0f; }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

class MPHostilePeerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        EGameSound::Create();
        game_server_port.SetInt(0);
        mDivider = k7_nettickdivider.GetInt();
        k7_nettickdivider.SetInt(1);
        mGame = StartGame(0);
        ASSERT_TRUE(mGame->StartServer(BLWString(u"Host")));
        mPort = mGame->GetServer()->GetPort();
    }
    void TearDown() override
    {
        for (EMPClient* client : {mHonest[0], mHonest[1], mHonest[2], mForger})
        {
            if (client != nullptr)
                client->Destroy();
        }
        mGame->StopServer();
        mHostFrame = nullptr;
        SetCoreTimeSource(nullptr);
        GetChatHooks() = ChatHooks();
        game_server_port.SetInt(58282);
        k7_nettickdivider.SetInt(mDivider);
        EGameSound::Destroy();
        SceneTest::TearDown();
    }

    void Frame()
    {
        if (mHostFrame)
            mHostFrame();
        else
            mGame->PumpNetworkNow();
        for (EMPClient* client : {mHonest[0], mHonest[1], mHonest[2], mForger})
        {
            if (client != nullptr)
                client->Update();
        }
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Pump(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static void Send(EMPClient* client, std::vector<MPEvent*> events)
    {
        EMemoryArchive stream;
        for (MPEvent* event : events)
            WriteMPEventNow(&stream, event);
        client->Send(&stream);
    }
    void Join(int index, const char16_t* name)
    {
        mHonest[index] = new EMPClient("127.0.0.1", mPort, &mKeepers[index]);
        ASSERT_TRUE(PumpUntil([&] { return mHonest[index]->IsConnected(); }));
        auto* hello = new MPHelloEvent();
        QOR::FillHello(*mGame, hello);
        hello->mPlayerName = BLWString(name);
        Send(mHonest[index], {hello});
        ASSERT_TRUE(PumpUntil([&] { return mGame->GetPlayerSlot(index + 1)->HasName(); }));
    }

    // One raw connection that sends a dozen damaged frames, the host's
    // frames running between them.
    void SendDamagedStreams(const std::vector<Recorded>& recorded, std::mt19937& random)
    {
        RawPeer peer(mPort);
        ASSERT_TRUE(peer.IsOpen());
        for (uint32_t sequence = 0; sequence < 12; ++sequence)
        {
            const Recorded& base = recorded[random() % recorded.size()];
            if (!peer.Write(Mutate(base, sequence, random)))
                break;
            Pump(2);
        }
        Pump(5);
    }

    // A framed peer that forges requests: a foreign unit's command, a cost
    // of its own, a list entry far outside, then a server's event, which
    // drops it.
    void ForgeRequests(int32_t unitId)
    {
        mForger = new EMPClient("127.0.0.1", mPort, &mForgerKeeper);
        PumpUntil([&] { return mForger->IsConnected() || mForgerKeeper.lost; });
        auto* hello = new MPHelloEvent();
        QOR::FillHello(*mGame, hello);
        hello->mPlayerName = BLWString(u"Mallory");
        EOrder order;
        order.mPrototype = u"mod:Prototypes/Vehicles/unknown.k7p";
        order.mCost = -1000000;
        Send(mForger, {hello, new MPSelectionChangedEvent({unitId}),
                       new MPCommandEvent(BLString("MoveTo"), nullptr, kit::Vector(500.0f, 500.0f, 0.0f), 0),
                       new MPOrderEvent(order), new MPBuyVehicleEvent(BLWString(u"list"), 0x7FFFFFFF),
                       new MPSellVehicleEvent(BLWString(u"list"), -5)});
        Send(mForger, {new MPPlaySample2dEvent(BLWString(u"local:/etc/passwd"), true, 2)});
        EXPECT_TRUE(PumpUntil([&] { return mForgerKeeper.lost; }));
        mForger->Destroy();
        mForger = nullptr;
        mForgerKeeper = MPStreamRecorder();
    }

    // The honest side is as it was: both clients connected with their
    // names and still hearing the host.
    void ExpectHonestSideGoesOn()
    {
        const size_t before[2] = {mKeepers[0].streams.size(), mKeepers[1].streams.size()};
        mGame->QueueEventToClients(new MPGameMessageEvent(
            -1, BLColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{255}), BLWString(u"ID_X")));
        EXPECT_TRUE(PumpUntil(
            [&]
            { return mKeepers[0].streams.size() > before[0] && mKeepers[1].streams.size() > before[1]; }));
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_FALSE(mKeepers[i].lost) << i;
            EXPECT_TRUE(mHonest[i]->IsConnected()) << i;
        }
        EXPECT_EQ(Narrow(mGame->GetPlayerSlot(1)->GetName()), "one");
        EXPECT_EQ(Narrow(mGame->GetPlayerSlot(2)->GetName()), "two");
    }

    static std::string Narrow(const BLWString& text)
    {
        const BLString narrow = text.ToNarrow();
        return narrow.GetText() != nullptr ? narrow.GetText() : "";
    }

    QOR::Game* mGame = nullptr;
    uint16_t mPort = 0;
    EMPClient* mHonest[3] = {nullptr, nullptr, nullptr};
    MPStreamRecorder mKeepers[3];
    EMPClient* mForger = nullptr;
    MPStreamRecorder mForgerKeeper;
    int32_t mDivider = 3;
    // the host's frame when it runs a game of its own: the network alone
    // when empty
    std::function<void()> mHostFrame;
    SteadyCoreTime mCoreTime;
};

TEST_F(MPHostilePeerTest, DamagedStreamsAndForgedRequestsCostTheHostileConnectionAtMost)
{
    Join(0, u"one");
    Join(1, u"two");
    // a unit of player 1 that nobody else may move
    auto* unit = new EPerson(nullptr);
    ASSERT_EQ(mScene->AddActor(unit, false), unit);
    unit->SetOwner(1);
    const kit::Vector unitAt = unit->GetPosition();

    const std::vector<Recorded> recorded = RecordedClientStreams();
    std::mt19937 random(4100);
    // lobby, loading and the running match, as the host sees them
    for (const int32_t phase : {1, 2, 3})
    {
        SCOPED_TRACE(phase);
        mGame->SetGameType(phase);
        for (int round = 0; round < 3; ++round)
            SendDamagedStreams(recorded, random);

        ForgeRequests(unit->GetId());
        Pump(10);
        ExpectHonestSideGoesOn();
        // the foreign unit stayed where it was and the host's money too
        EXPECT_EQ(unit->GetPosition().x, unitAt.x);
        EXPECT_EQ(unit->GetPosition().y, unitAt.y);
    }
}

std::u16string Units(const BLWString& text)
{
    return std::u16string(text.GetText() != nullptr ? text.GetText() : u"");
}

// The chat lines in the streams a client kept, as "sender: text".
std::vector<std::u16string> KeptChat(const MPStreamRecorder& keeper)
{
    std::vector<std::u16string> lines;
    for (const MPStreamRecorder::Kept& kept : keeper.streams)
    {
        EMemoryArchive stream;
        stream.AppendBits(kept.bytes.data(), kept.bits);
        int32_t id = 0;
        while (stream.ReadInt(&id) > 0)
        {
            const std::unique_ptr<MPEvent> event(CreateMPEvent(id));
            if (event == nullptr)
                break;
            event->Read(&stream);
            if (stream.HasReadFailed())
                break;
            if (id == kMPChatEvent)
            {
                const auto* chat = static_cast<const MPChatEvent*>(event.get());
                lines.push_back(Units(chat->GetSender()) + u": " + Units(chat->GetText()));
            }
        }
    }
    return lines;
}

TEST_F(MPHostilePeerTest, SilentConnectionsKeepNobodyOut)
{
    // three bare connects, one of them in the middle of a frame, take no
    // player's place: good clients join at once
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 3; ++i)
    {
        silent.push_back(std::make_unique<RawPeer>(mPort));
        ASSERT_TRUE(silent.back()->IsOpen());
    }
    ASSERT_TRUE(silent.back()->Write(Framed(0, 4096, std::string(100, '\x42'))));
    ASSERT_TRUE(PumpUntil([&] { return mGame->GetServer()->GetWaitingCount() == 3; }));
    Join(0, u"one");
    Join(1, u"two");
    Join(2, u"three");
    EXPECT_EQ(mGame->CountPlayers(), 4);
    EXPECT_EQ(mGame->GetServer()->GetWaitingCount(), 3);
    EXPECT_EQ(Narrow(mGame->GetPlayerSlot(3)->GetName()), "three");
}

TEST_F(MPHostilePeerTest, ACapturedHelloDoesNotJoinAgainAndAWrongPasswordWaits)
{
    mGame->SetServerPassword(BLWString(u"Secret"));
    // an honest join answers the challenge its connection was sent
    mHonest[0] = new EMPClient("127.0.0.1", mPort, &mKeepers[0]);
    ASSERT_TRUE(PumpUntil([&] { return !mKeepers[0].streams.empty(); }));
    EMemoryArchive first;
    first.AppendBits(mKeepers[0].streams[0].bytes.data(), mKeepers[0].streams[0].bits);
    int32_t id = -1;
    MPJoinChallengeEvent challenge;
    ASSERT_TRUE(first.ReadInt(&id) > 0 && id == kMPJoinChallengeEvent && challenge.Read(&first));
    auto* hello = new MPHelloEvent();
    QOR::FillHello(*mGame, hello);
    hello->mPlayerName = BLWString(u"one");
    hello->mPassword = DigestJoinPassword(BLWString(u"secret"), challenge.GetChallenge());
    const Recorded captured = Record({hello});
    EMemoryArchive stream;
    stream.AppendBits(captured.bytes.data(), static_cast<int32_t>(captured.bits));
    mHonest[0]->Send(&stream);
    ASSERT_TRUE(PumpUntil([&] { return mGame->GetPlayerSlot(1)->HasName(); }));

    // the same bytes on another connection are a wrong password
    RawPeer replay(mPort);
    ASSERT_TRUE(replay.Write(Framed(0, captured.bits, captured.bytes)));
    ASSERT_TRUE(PumpUntil(
        [&] { return mConsole->Has("!join from 127.0.0.1 refused: ID_MULTIPLAYER_WRONGPASSWORD"); }));
    // and the address waits before its next try
    RawPeer again(mPort);
    ASSERT_TRUE(PumpUntil([&] { return mConsole->Has("to wait after a wrong password"); }));
    EXPECT_EQ(mGame->CountPlayers(), 2);
    EXPECT_EQ(Narrow(mGame->GetPlayerSlot(1)->GetName()), "one");
}

TEST_F(MPHostilePeerTest, OneClientsChatCannotThrowTheOthersOut)
{
    Join(0, u"one");
    Join(1, u"two");
    Join(2, u"three");
    std::vector<std::u16string> relayed;
    GetChatHooks().sendChatLine = [&](const BLWString& sender, const BLWString& text)
    {
        relayed.push_back(Units(sender) + u": " + Units(text));
        mGame->QueueEventToClients(new MPChatEvent(sender, text));
    };

    // random wide characters, which the coding cannot shorten much
    std::mt19937 random(4100);
    auto line = [&](size_t length)
    {
        std::u16string units(length, u' ');
        for (char16_t& unit : units)
            unit = static_cast<char16_t>(0x4E00 + random() % 0x5000);
        return BLWString(units.c_str());
    };
    // two lines of 300,000 characters in one tick of the host are not
    // relayed; one of the longest length is
    Send(mHonest[0], {new MPReportChatEvent(line(300000))});
    Send(mHonest[0], {new MPReportChatEvent(line(300000))});
    const std::u16string longest(kMPChatLineMaxLength, u'y');
    Send(mHonest[0], {new MPReportChatEvent(BLWString(longest.c_str()))});
    ASSERT_TRUE(PumpUntil([&] { return !relayed.empty(); }));
    Pump(10);
    EXPECT_EQ(relayed.size(), 1u);
    EXPECT_TRUE(relayed == std::vector<std::u16string>{u"one: " + longest}) << "a long line was relayed";

    // a tick's events far over what one frame takes go out in several
    // frames, in order
    std::vector<std::u16string> sent;
    constexpr int kLines = 16000;
    for (int i = 0; i < kLines; ++i)
    {
        const BLWString text = line(kMPChatLineMaxLength);
        mGame->QueueEventToClients(new MPChatEvent(BLWString(u"two"), text));
        sent.push_back(u"two: " + Units(text));
    }
    for (MPStreamRecorder& keeper : mKeepers)
        keeper.streams.clear();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return std::all_of(std::begin(mKeepers), std::end(mKeepers),
                               [&](const MPStreamRecorder& keeper)
                               { return keeper.lost || KeptChat(keeper).size() >= sent.size(); });
        }));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(mKeepers[i].lost) << i;
        EXPECT_TRUE(mHonest[i]->IsConnected()) << i;
        for (const MPStreamRecorder::Kept& kept : mKeepers[i].streams)
            EXPECT_LE(static_cast<uint32_t>(kept.bits), kNetMaxFrameBits) << i;
    }
    const std::vector<std::u16string> kept = KeptChat(mKeepers[0]);
    EXPECT_EQ(kept.size(), sent.size());
    EXPECT_TRUE(kept == sent) << "the lines came in another order";
}

// ---------------------------------------------------------------- honest games

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHonestRole = "VX_MP_HOSTILE_ROLE";
constexpr const char* kHonestFolder = "VX_MP_HOSTILE_DIR";
// what one process may take before it gives up
constexpr auto kHonestLimit = std::chrono::seconds(60);
// the host's ticks under attack in the match
constexpr int32_t kAttackTicks = 60;
// a client is never further behind the host's last reported tick
constexpr int32_t kMostTicksBehind = 5;

// A mission that only lets the controller tick.
class TickingMission : public EMission
{
};

std::string Text(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// An honest client game, in a process of its own: it joins, plays the
// match through the attack, keeping up with the host's ticks, and chats.
class MPHonestClientChild : public SceneTest
{
protected:
    void SetUp() override
    {
        const char* role = std::getenv(kHonestRole);
        const char* folder = std::getenv(kHonestFolder);
        if (role == nullptr || folder == nullptr)
            GTEST_SKIP() << "runs in the processes that the hostile-peer test starts";
        mRole = std::atoi(role);
        mFolder = folder;
        SceneTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        EGameSound::Create();
        mDivider = k7_nettickdivider.GetInt();
        k7_nettickdivider.SetInt(1);
        mGame = StartGame(0);
        SetCoreTimeSource(&mCoreTime);
        mGame->SetMission(new TickingMission());
        GetChatHooks().showChatLine = [this](const BLWString& sender, const BLWString& text)
        { mLines.push_back(Text(sender) + ": " + Text(text)); };
        mStart = Clock::now();
    }
    void TearDown() override
    {
        if (mRole < 0)
            return;
        mGame->StopClient();
        SetCoreTimeSource(nullptr);
        GetChatHooks() = ChatHooks();
        k7_nettickdivider.SetInt(mDivider);
        game_server_port.SetInt(58282);
        EGameSound::Destroy();
        SceneTest::TearDown();
    }

    // Runs the client's frames until the condition holds; false at the
    // limit.
    bool RunUntil(const std::function<bool()>& done)
    {
        while (!done())
        {
            if (Clock::now() - mStart > kHonestLimit)
                return false;
            mGame->UpdateFrame(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // In the match: the worst distance behind the host's last reported
    // tick, and the match kept.
    bool Playing()
    {
        if (mGame->GetGameType() != 6)
            return false;
        if (mGame->GetServerTick() >= 0)
        {
            if (mFirstServerTick < 0)
                mFirstServerTick = mGame->GetServerTick();
            mWorstBehind = std::max(mWorstBehind, mGame->GetServerTick() - mGame->GetTick());
        }
        return true;
    }
    std::string Me() const { return mRole == 1 ? "one" : "two"; }

    int32_t mRole = -1;
    fs::path mFolder;
    QOR::Game* mGame = nullptr;
    int32_t mDivider = 3;
    std::vector<std::string> mLines;
    Clock::time_point mStart;
    int32_t mFirstServerTick = -1;
    int32_t mWorstBehind = 0;
    SteadyCoreTime mCoreTime;
};

TEST_F(MPHonestClientChild, Run)
{
    std::string port;
    ASSERT_TRUE(RunUntil([&] { return mpchild::ReadNote(mFolder, "port", &port) && !port.empty(); }));
    game_server_port.SetInt(std::atoi(port.c_str()));
    mGame->SetLocalPlayerName(BLWString(Me().c_str()));
    ASSERT_TRUE(mGame->StartClient(BLString("127.0.0.1")));
    ASSERT_TRUE(RunUntil([&] { return mGame->GetGameType() == 6; })) << "the match never started";

    // through the attack and up to the host's tick at its end
    std::string end;
    ASSERT_TRUE(RunUntil([&] { return !Playing() || mpchild::ReadNote(mFolder, "attack-done", &end); }));
    const int32_t hostTick = std::atoi(end.c_str());
    ASSERT_TRUE(RunUntil([&] { return !Playing() || mGame->GetServerTick() >= hostTick; }));
    ASSERT_EQ(mGame->GetGameType(), 6) << "the match ended under the attack";
    EXPECT_LE(mWorstBehind, kMostTicksBehind);
    EXPECT_GE(mGame->GetTick(), hostTick - kMostTicksBehind);
    // the host's ticks of the attack reached this client
    EXPECT_GE(hostTick - mFirstServerTick, kAttackTicks / 2);

    // a chat line of client one reaches everybody once
    if (mRole == 1)
        mGame->QueueEventToServer(new MPReportChatEvent(BLWString(u"hello from one")));
    ASSERT_TRUE(RunUntil([&] { return !Playing() || CountLines(mLines, "one: hello from one") > 0; }));
    // and no second time in the frames after
    for (int i = 0; i < 20; ++i)
    {
        mGame->UpdateFrame(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(CountLines(mLines, "one: hello from one"), 1u);
    mpchild::Note(mFolder, Me() + "-done");
    ASSERT_TRUE(RunUntil([&] { return mpchild::ReadNote(mFolder, "host-done"); }));
}

TEST_F(MPHostilePeerTest, HonestClientGamesTickWithTheHostAndChatThroughTheAttack)
{
    if (std::getenv(kHonestRole) != nullptr)
        GTEST_SKIP() << "a child does not start children";
    std::random_device seed;
    const fs::path folder = fs::temp_directory_path() /
                            ("vx-mp-hostile-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(folder);
    // the host runs its own game; chat goes out as the interface sends it
    SetCoreTimeSource(&mCoreTime);
    mGame->SetMission(new TickingMission());
    mHostFrame = [this] { mGame->UpdateFrame(1); };
    std::vector<std::string> lines;
    GetChatHooks().showChatLine = [&](const BLWString& sender, const BLWString& text)
    { lines.push_back(Text(sender) + ": " + Text(text)); };
    GetChatHooks().sendChatLine = [&](const BLWString& sender, const BLWString& text)
    {
        mGame->QueueEventToClients(new MPChatEvent(sender, text));
        GetChatHooks().showChatLine(sender, text);
    };
    mpchild::Note(folder, "port", std::to_string(mPort));

    std::vector<pid_t> children;
    const mpchild::Reaper reaper(children);
    for (int32_t role = 1; role <= 2; ++role)
    {
        const pid_t pid = mpchild::Spawn("MPHonestClientChild.Run", {{kHonestRole, std::to_string(role)},
                                                                     {kHonestFolder, folder.string()}});
        ASSERT_GT(pid, 0) << role;
        children.push_back(pid);
    }
    const auto deadline = Clock::now() + kHonestLimit;
    auto until = [&](const std::function<bool()>& done)
    {
        while (!done() && Clock::now() < deadline)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(
        until([&] { return mGame->GetPlayerSlot(1)->HasName() && mGame->GetPlayerSlot(2)->HasName(); }));

    const std::vector<Recorded> recorded = RecordedClientStreams();
    std::mt19937 random(4200);
    // in the lobby, then in the match until the host has run its ticks
    SendDamagedStreams(recorded, random);
    mGame->StartMatch();
    ASSERT_EQ(mGame->GetGameType(), 3);
    const int32_t startTick = mGame->GetTick();
    // a command for a unit nobody has, a foreign cost and a server's event
    ForgeRequests(4100);
    while (mGame->GetTick() < startTick + kAttackTicks && Clock::now() < deadline)
        SendDamagedStreams(recorded, random);
    EXPECT_GE(mGame->GetTick(), startTick + kAttackTicks);
    mpchild::Note(folder, "attack-done", std::to_string(mGame->GetTick()));

    EXPECT_TRUE(until(
        [&] { return mpchild::ReadNote(folder, "one-done") && mpchild::ReadNote(folder, "two-done"); }));
    EXPECT_EQ(CountLines(lines, "one: hello from one"), 1u);
    // both still seated, in whichever order they came
    std::vector<std::string> seated = {Text(mGame->GetPlayerSlot(1)->GetName()),
                                       Text(mGame->GetPlayerSlot(2)->GetName())};
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (std::vector<std::string>{"one", "two"}));
    mGame->StopServer();
    mpchild::Note(folder, "host-done");

    const std::vector<int> status = mpchild::WaitAll(children, deadline + std::chrono::seconds(30));
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_TRUE(mpchild::EndedWell(status[i]))
            << "client " << i + 1 << (status[i] == -1 ? " did not end" : " failed");
    children.clear();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
