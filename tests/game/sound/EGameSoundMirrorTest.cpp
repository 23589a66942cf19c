// The sound front end on the sample channels: the category guards, the
// handles it hands out, what a serving host mirrors to its clients and what
// a client plays of the host's events.

#include "SoundTestFixture.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPSoundEvents.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Tests call Start themselves, because the game type decides what is mirrored and one test goes on
// after its game is destroyed.
class EGameSoundMirrorTest : public soundgame::SoundGameTest
{
protected:
    void SetUp() override
    {
        SoundGameTest::SetUp();
        WriteSound("Audio/FX/bell.wav");
        WriteSound("Audio/FX/loop.wav");
        // The table is shared by the whole process and remembers the strings already written. An
        // entry left from another test would turn a first url into an index and change the
        // stream's size.
        EArchiveStringTable::Create()->Clear();
    }
    void TearDown() override
    {
        EArchiveStringTable::Destroy();
        SoundGameTest::TearDown();
    }

    QOR::Game* Start(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    // Lists the wire ids in queue order and leaves the events in place, so a test can still
    // inspect or flush them. It needs a live game, as the instance is used without a check.
    static std::vector<int32_t> QueuedIds()
    {
        std::vector<int32_t> ids;
        const MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            ids.push_back(queue.GetAt(i)->GetWireId());
        return ids;
    }

    EGameSound& Sound() { return *EGameSound::GetInstance(); }
    AHelper& Channels() { return *AHelper::GetInstance(); }

    const BLWString mBell{u"mod:Audio/FX/bell.wav"};
    const BLWString mLoop{u"mod:Audio/FX/loop.wav"};
};

// With n as the counter before the call, a networked call returns 2n and a local one 2n + 1, and
// both move the counter on by one. From 1 this gives 2, then 2 * 2 + 1 = 5, then 2 * 3 = 6, so the
// two kinds can never share a handle.
TEST_F(EGameSoundMirrorTest, HandlesAlternateEvenAndOddOnOneCounterAndTheChannelsCountFromMinus1000)
{
    Start(3);
    EXPECT_EQ(Channels().GetNextHandle(), AHelper::kHandleCounterReset);
    EXPECT_EQ(Sound().PlaySample2D(mBell, false), 2);
    EXPECT_EQ(Sound().PlaySample2DLocal(mBell, false), 5);
    EXPECT_EQ(Sound().PlaySample3D(mBell, 1.0f, 2.0f, 3.0f, false), 6);
    EXPECT_TRUE(Channels().IsSampleActive(2));
    EXPECT_TRUE(Channels().IsSampleActive(5));
    EXPECT_TRUE(Channels().IsSampleActive(6));

    // the channels' own handles stay negative after a reset
    Sound().Reset();
    // The three plays had moved the counter to 4; after the reset the next networked handle would
    // be 2 again.
    EXPECT_EQ(Sound().GetCounter(), 1);
    EXPECT_EQ(Channels().LoadSample(mBell), AHelper::kHandleCounterReset + 1);
}

// The mute is checked before a handle is taken, so a refused networked call returns 0 and leaves
// the counter alone. Only the local call moves it, from 1 to 2.
TEST_F(EGameSoundMirrorTest, AMutedCategoryTakesNoHandleAndSendsNothingWhileTheLocalCallStillPlays)
{
    Start(3);
    Channels().Set2DVolume(0.0f, false);
    EXPECT_EQ(Sound().PlaySample2D(mBell, false), 0);
    EXPECT_EQ(Sound().GetCounter(), 1);
    // the local call takes its handle; the channels refuse the muted sound
    Sound().PlaySample2DLocal(mBell, false);
    EXPECT_EQ(Sound().GetCounter(), 2);
    Channels().Set2DVolume(1.0f, false);

    // a host with muted 3-D sound sends no 3-D events at all
    Channels().Set3DVolume(0.0f, false);
    EXPECT_EQ(Sound().PlaySample3D(mBell, 1.0f, 2.0f, 3.0f, false), 0);
    EXPECT_EQ(Sound().PlaySample3DAt(mBell, kit::Vector(1.0f, 2.0f, 3.0f)), 0);
    EXPECT_FALSE(Sound().ReplaySample3D(2, 0.0f, 0.0f, 0.0f, false));
    EXPECT_EQ(Sound().GetCounter(), 2);
    EXPECT_TRUE(QueuedIds().empty());
}

// The handles are 2, 4, 7 and 8, in the order of the calls. Parity alone tells later whether a
// sound is known to the clients: replaying or stopping 7 stays on the host, while the same calls
// for 4 and 2 are queued.
TEST_F(EGameSoundMirrorTest, AServingHostMirrorsEachSuccessfulCallAndOnlyEvenReplaysAndStops)
{
    Start(3);
    const int32_t twoD = Sound().PlaySample2D(mBell, true);
    const int32_t threeD = Sound().PlaySample3D(mLoop, 5.0f, 6.0f, 7.0f, false);
    const int32_t local = Sound().PlaySample3DLocal(mBell, 0.0f, 0.0f, 0.0f, false);
    const int32_t chained = Sound().PlaySample3DAndReplace(mBell, mLoop, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Sound().ReplaySample3D(threeD, 8.0f, 9.0f, 10.0f, true));
    EXPECT_TRUE(Sound().ReplaySample3D(local, 1.0f, 1.0f, 1.0f, false));
    Sound().StopSample(local);
    Sound().StopSample(twoD);
    // a file that does not load plays nothing and tells nobody
    EXPECT_EQ(Sound().PlaySample2D(BLWString(u"mod:Audio/FX/missing.wav"), false), 0);

    // Nine calls leave five events. The local play, its replay, its stop and the file that does
    // not load are the four that add nothing.
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPPlaySample2dEvent, kMPPlaySample3dEvent,
                                                 kMPPlaySample3dAndReplaceEvent, kMPPlaySample3dByRefEvent,
                                                 kMPStopSampleEvent}));
    const MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
    const auto* played = static_cast<const MPPlaySample2dEvent*>(queue.GetAt(0));
    EXPECT_EQ(played->mHandle, twoD);
    EXPECT_TRUE(played->mLoop);
    EXPECT_TRUE(played->mUrl == mBell);
    const auto* placed = static_cast<const MPPlaySample3dEvent*>(queue.GetAt(1));
    EXPECT_EQ(placed->mHandle, threeD);
    EXPECT_EQ(placed->mPosition.y, 6.0f);
    const auto* replaced = static_cast<const MPPlaySample3dAndReplaceEvent*>(queue.GetAt(2));
    EXPECT_EQ(replaced->mHandle, chained);
    EXPECT_TRUE(replaced->mFollowUrl == mLoop);
    const auto* replayed = static_cast<const MPPlaySample3dByRefEvent*>(queue.GetAt(3));
    EXPECT_EQ(replayed->mHandle, threeD);
    EXPECT_TRUE(replayed->mLoop);
    EXPECT_EQ(static_cast<const MPStopSampleEvent*>(queue.GetAt(4))->mHandle, twoD);
    // Stopping the local sound queued no event but did take effect on the host's own channels.
    EXPECT_FALSE(Channels().IsSampleActive(local));
}

// The first event carries the url's characters and the second only the index the table gave them,
// so the sizes depend on the table being empty at the start.
TEST_F(EGameSoundMirrorTest, AUrlsCharactersTravelOncePerSession)
{
    QOR::Game* game = Start(3);
    Sound().PlaySample2D(mBell, false);
    Sound().PlaySample2D(mBell, true);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 2);
    EMemoryArchive stream;
    game->GetEventsToClients().Flush(&stream);
    // id, new-string flag, the characters and their zero, loop, handle; then
    // id, flag, the table index, loop, handle
    const int32_t first = 32 + 1 + 8 * (mBell.Length() + 1) + 1 + 32;
    // The url has 21 characters, so the first event takes 32 + 1 + 8 * 22 + 1 + 32 = 242 bits and
    // this one 98, together 340.
    const int32_t second = 32 + 1 + 32 + 1 + 32;
    EXPECT_EQ(stream.GetSize(), first + second);
}

// Each type still plays and hands out handles; only the queue differs. A serving type holds three
// events at the end of a turn: the two plays and the stop.
TEST_F(EGameSoundMirrorTest, OnlyTheServingGameTypesSendAndNoneWithoutAController)
{
    struct Case
    {
        int32_t type;
        bool sends;
    };
    // 0 single player, 1 and 2 host set-up, 6 and 8 clients, 3 7 9 12 serving
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {6, false},
                          {7, true},  {8, false}, {9, true},  {12, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Start(c.type);
        EXPECT_GT(Sound().PlaySample2D(mBell, false), 0);
        EXPECT_GT(Sound().PlaySample3D(mBell, 0.0f, 0.0f, 0.0f, false), 0);
        // 2 is the handle of the 2-D sound just played. That holds on each turn only because the
        // loop ends with a reset of the counter to 1.
        Sound().StopSample(2);
        EXPECT_EQ(QueuedIds().size(), c.sends ? 3u : 0u);
        // Destroying the game drops its queue with it, so the next type is counted from zero.
        // After the last turn no controller is left, which the checks below the loop rely on.
        QOR::Game::Destroy();
        Sound().Reset();
        Channels().ReleaseAll();
    }
    // no controller: nothing is played, taken or sent
    EXPECT_EQ(Sound().PlaySample2D(mBell, false), 0);
    EXPECT_EQ(Sound().PlaySample3DAndReplace(mBell, mLoop, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(Sound().GetCounter(), 1);
}

// A client numbers its own sounds 2 and 4 from its own counter, while a sound from the host keeps
// the handle in the event. Running the host's events must therefore leave the client's counter at
// 3.
TEST_F(EGameSoundMirrorTest, AClientPlaysItsOwnSoundsSilentlyAndTheHostsUnderTheHostsHandles)
{
    QOR::Game* game = Start(8);
    EXPECT_EQ(Sound().PlaySample2D(mBell, false), 2);
    EXPECT_EQ(Sound().PlaySample3D(mBell, 1.0f, 1.0f, 1.0f, false), 4);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    EXPECT_EQ(game->GetEventsToServer().GetCount(), 0);

    // the host's stream: a sound under its handle 40, its replay and stop
    EArchiveStringTable::GetInstance()->Clear();
    EMemoryArchive stream;
    WriteMPEventNow(&stream, new MPPlaySample3dEvent(mLoop, kit::Vector(3.0f, 4.0f, 5.0f), true, 40));
    WriteMPEventNow(&stream, new MPPlaySample3dByRefEvent(40, kit::Vector(6.0f, 7.0f, 8.0f), true));
    // Writer and reader share one table in this process. Clearing it in between makes the reader
    // start empty, as a client's own table would, and learn the url from the stream.
    EArchiveStringTable::GetInstance()->Clear();
    EMemoryArchive reader(*stream.GetStream());
    EXPECT_EQ(ExecuteMPEventStream(&reader, -1), MPStreamResult::kDone);
    EXPECT_TRUE(Channels().IsSampleActive(40));
    // The play event put the sound at x = 3 and the replay moved it to 6, so this shows that both
    // ran, in order.
    EXPECT_EQ(Channels().GetSamplePosition(40).x, 6.0f);
    // the client's own counter did not move, and it sent nothing back
    EXPECT_EQ(Sound().GetCounter(), 3);
    EXPECT_EQ(game->GetEventsToServer().GetCount(), 0);

    MPStopSampleEvent(40).Execute();
    EXPECT_FALSE(Channels().IsSampleActive(40));
}

// A url is accepted by its prefix, compared with case: mod: passes with or without a slash after
// it, MOD: does not. A bare mod: with no path behind it is refused as well.
TEST_F(EGameSoundMirrorTest, AClientPlaysOnlyGameDataPathsFromTheHost)
{
    Start(8);
    struct Case
    {
        const char16_t* url;
        bool plays;
    };
    const Case cases[] = {
        {u"mod:Audio/FX/bell.wav", true},
        {u"mod:/Audio/FX/bell.wav", true},
        {u"base:../data/Audio/FX/bell.wav", true},
        {u"local:/etc/passwd", false},
        {u"save:Audio/FX/bell.wav", false},
        {u"/tmp/Audio/FX/bell.wav", false},
        {u"unknown:Audio/FX/bell.wav", false},
        {u"MOD:Audio/FX/bell.wav", false},
        {u"mod:", false},
        {u"", false},
    };
    int32_t handle = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BLWString(c.url).ToNarrow().GetText());
        EXPECT_EQ(IsGameDataUrl(BLWString(c.url)), c.plays);
        const size_t logged = AManager::GetInstance()->GetPlayedSamples().size();
        // Even handles, as a host would send: 102 on the first turn, 104 on the next. Adding 1000
        // below keeps the second event's channel apart from the first's.
        handle += 2;
        MPPlaySample2dEvent(BLWString(c.url), false, handle).Execute();
        // The log length is taken anew on each turn, just before the event, so whatever earlier
        // turns played does not count.
        EXPECT_EQ(AManager::GetInstance()->GetPlayedSamples().size(), c.plays ? logged + 1 : logged);
        // a follow-up name is held to the same rule before anything plays
        MPPlaySample3dAndReplaceEvent(mBell, BLWString(c.url), kit::Vector(), handle + 1000).Execute();
        // The first url is good in each case, so a missing channel shows that a refused follow-up
        // name holds back the whole event.
        EXPECT_EQ(Channels().GetChannel(handle + 1000) != nullptr, c.plays);
        Channels().ReleaseAll();
    }
}

} // namespace
