// A host and three clients over loopback: the samples the host plays reach
// every client under the host's even handles, its local samples reach
// nobody, and a ticker line for player 2 is shown by player 2 alone. Each
// client's streams are recorded and then run as that client's machine runs
// them, with a string table of its own.

#include "../events/MPStreamRecorder.h"
#include "SoundTestFixture.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/MPSessionOwner.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

class MPSoundLoopbackTest : public soundgame::SoundGameTest
{
protected:
    void SetUp() override
    {
        SoundGameTest::SetUp();
        WriteSound("Audio/FX/bell.wav");
        WriteSound("Audio/FX/loop.wav");
        EArchiveStringTable::Create()->Clear();
        game_server_port.SetInt(0);
        mDivider = k7_nettickdivider.GetInt();
        k7_nettickdivider.SetInt(1);
        mGame = QOR::Game::Create();
    }
    void TearDown() override
    {
        for (EMPClient* client : mClients)
        {
            if (client != nullptr)
                client->Destroy();
        }
        mGame->StopServer();
        game_server_port.SetInt(58282);
        k7_nettickdivider.SetInt(mDivider);
        GetMPEventHooks() = MPEventHooks();
        EArchiveStringTable::Destroy();
        SoundGameTest::TearDown();
    }

    void Frame()
    {
        mGame->PumpNetworkNow();
        for (EMPClient* client : mClients)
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

    bool PumpUntilQuiet()
    {
        size_t seen = 0;
        int quietFrames = 0;
        for (int i = 0; i < 5000 && quietFrames < 300; ++i)
        {
            Frame();
            size_t now = 0;
            for (const MPStreamRecorder& recorder : mRecorders)
                now += recorder.streams.size();
            quietFrames = now == seen ? quietFrames + 1 : 0;
            seen = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return quietFrames >= 300;
    }

    QOR::Game* mGame = nullptr;
    EMPClient* mClients[3] = {nullptr, nullptr, nullptr};
    MPStreamRecorder mRecorders[3];
    int32_t mDivider = 3;
};

TEST_F(MPSoundLoopbackTest, TheHostsSamplesReachEveryClientUnderTheSameEvenHandles)
{
    ASSERT_TRUE(mGame->StartServer(BLWString(u"Host")));
    const uint16_t port = mGame->GetServer()->GetPort();
    const char16_t* names[3] = {u"one", u"two", u"three"};
    for (int i = 0; i < 3; ++i)
    {
        mClients[i] = new EMPClient("127.0.0.1", port, &mRecorders[i]);
        ASSERT_TRUE(PumpUntil([&] { return mClients[i]->IsConnected(); }));
        auto* hello = new MPHelloEvent();
        QOR::FillHello(*mGame, hello);
        hello->mPlayerName = BLWString(names[i]);
        EMemoryArchive stream;
        WriteMPEventNow(&stream, hello);
        mClients[i]->Send(&stream);
        ASSERT_TRUE(PumpUntil([&] { return mGame->GetPlayerSlot(i + 1)->HasName(); }));
    }

    // the match: the host plays, stops, plays locally and posts a line
    mGame->SetGameType(3);
    EGameSound& sound = *EGameSound::GetInstance();
    const BLWString bell(u"mod:Audio/FX/bell.wav");
    const BLWString loop(u"mod:Audio/FX/loop.wav");
    const int32_t stopped = sound.PlaySample2D(bell, false);
    const int32_t looping = sound.PlaySample3D(loop, 30.0f, 40.0f, 0.0f, true);
    const int32_t local = sound.PlaySample2DLocal(bell, false);
    sound.StopSample(stopped);
    PostTickerMessage(BLWString(u"ID_FOR_TWO"), 1.0f, 1.0f, 1.0f, 2);
    ASSERT_GT(looping, 0);
    EXPECT_EQ(looping % 2, 0);
    EXPECT_EQ(local % 2, 1);
    size_t before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = mRecorders[i].streams.size();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                if (mRecorders[i].streams.size() <= before[i])
                    return false;
            }
            return true;
        }));
    // The host may send a late joiner's welcome and the match's events in
    // separate streams, so one new stream per client is not yet all of it:
    // go on until no client has received anything for a while.
    ASSERT_TRUE(PumpUntilQuiet());
    mGame->StopServer();

    // each client's machine runs what it received
    std::vector<std::string> lines;
    GetMPEventHooks().showTickerMessage = [&](const BLWString& id, float, float, float)
    { lines.push_back(std::string(id.ToNarrow().GetText())); };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i + 1);
        AHelper::GetInstance()->ReleaseAll();
        EGameSound::GetInstance()->Reset();
        mGame->SetGameType(8);
        mGame->SetLocalPlayerIndex(i + 1);
        lines.clear();
        EArchiveStringTable::GetInstance()->Clear();
        for (const MPStreamRecorder::Kept& kept : mRecorders[i].streams)
        {
            EMemoryArchive stream;
            stream.AppendBits(kept.bytes.data(), kept.bits);
            EXPECT_EQ(ExecuteMPEventStream(&stream, -1), MPStreamResult::kDone);
        }
        const AHelper::Soundsample* channel = AHelper::GetInstance()->GetChannel(looping);
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->GetUrl() == loop);
        EXPECT_EQ(AHelper::GetInstance()->GetSamplePosition(looping).x, 30.0f);
        EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(stopped));
        EXPECT_EQ(AHelper::GetInstance()->GetChannel(local), nullptr);
        EXPECT_EQ(lines, i + 1 == 2 ? std::vector<std::string>{"ID_FOR_TWO"} : std::vector<std::string>{});
    }
}

} // namespace
